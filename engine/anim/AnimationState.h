// Plays a skeleton's named animations on numbered tracks. Each track has a current entry and a
// queue: SetAnimation replaces the current entry (and drops the queue), AddAnimation appends to
// the queue; a queued entry starts when the one before it completes (a single animation at its
// end, a looping one at the end of the pass under way), after its delay. Tracks apply in
// order, a higher track overriding what it keys.
//
// Completion: an entry's callback runs when a single animation reaches its end, and at the end
// of every pass of a looping one. A callback may set or add animations on any track; if it
// replaces its own entry, nothing more happens on that track in this update.
//
// A single animation that has completed holds its last pose until something else is set; it
// no longer counts as playing.
#pragma once

#include "engine/anim/Skeleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AnimationState {
public:
    using Completion = std::function<void()>;
    // Tracks are 0 to MaxTracks - 1.
    static constexpr int MaxTracks = 8;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Unknown names and tracks are logged and change nothing; they return false.
    bool SetAnimation(int track, std::string_view name, bool loop, Completion onComplete = {});
    bool AddAnimation(int track, std::string_view name, bool loop, float delay = 0.0f,
                      Completion onComplete = {});
    void ClearTrack(int track);
    void ClearTracks();

    // A track plays while it has a looping entry or a single one not yet at its end.
    bool IsPlaying() const;
    bool IsPlaying(std::string_view animation) const;
    bool IsTrackPlaying(int track) const;
    // The current entry's animation name; "" for an empty track.
    std::string_view CurrentAnimation(int track) const;
    // Seconds the current entry has played (scaled by the time scale); 0 for an empty track.
    float TrackTime(int track) const;
    int QueuedCount(int track) const;

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    // Advances every track; runs completion callbacks. Never allocates by itself.
    void Update(float seconds);
    // Poses the skeleton: set-up pose, then every track in order, then world transforms.
    void Apply(Skeleton& skeleton) const;

private:
    struct Entry {
        int animation = -1;
        bool loop = false;
        float delay = 0.0f;
        float time = 0.0f;
        float nextAt = 0.0f; // track time at which the first queued entry starts
        int passes = 0;      // completed passes
        bool completed = false;
        uint32_t serial = 0;
        Completion onComplete;
    };
    struct Track {
        bool active = false;
        Entry current;
        std::vector<Entry> queue;
    };

    bool ValidTrack(int track) const;
    int AnimationIndex(std::string_view name) const;
    float Duration(const Entry& e) const;
    // The end of the pass under way (single: the duration).
    float PassEnd(const Entry& e) const;
    void StartEntry(Track& track, Entry entry, float time);
    // Runs the current entry's callback; false when the callback replaced that entry.
    bool Complete(int track);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1.0f;
    uint32_t nextSerial_ = 1;
};

} // namespace engine
