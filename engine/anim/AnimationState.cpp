// Tracks of skeletal animations: timing, queues, completion callbacks and posing.
#include "engine/anim/AnimationState.h"

#include "engine/base/Log.h"

#include <cassert>
#include <cmath>
#include <string>

namespace engine {

// Keeps a fixed set of tracks, each with a current entry and a queue of followers. SetAnimation
// and AddAnimation turn a name into an index and build an entry; Update moves the times on, runs
// callbacks through Complete and hands over to the queue; Apply only reads the times, so a
// skeleton shows an update once Apply has run after it. The current entry's nextAt holds the
// handover time and has meaning only while the queue is not empty. The track list keeps its size,
// so a reference to a track survives a callback, though the entry in it may be a new one.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), tracks_(MaxTracks) {
    assert(data_ && "an animation state needs skeleton data");
    // Room for the usual "one action, then back to idle" queue without allocating later.
    for (auto& t : tracks_) {
        t.queue.reserve(4);
    }
}

bool AnimationState::ValidTrack(int track) const {
    if (track < 0 || track >= MaxTracks) {
        Log::Warning("AnimationState: no track " + std::to_string(track) + " (0 to " +
                     std::to_string(MaxTracks - 1) + ")");
        return false;
    }
    return true;
}

int AnimationState::AnimationIndex(std::string_view name) const {
    const int i = data_->FindAnimation(name);
    if (i < 0) {
        Log::Warning("AnimationState: no animation \"" + std::string(name) + "\" in " +
                     data_->name);
    }
    return i;
}

// Needs an entry with a resolved animation; a cleared track's entry holds index -1, so callers
// check that the track is active first.
float AnimationState::Duration(const Entry& e) const {
    return data_->animations[static_cast<size_t>(e.animation)].duration;
}

// For a loop this is the next multiple of the duration above the current time: at 5 s of a 2 s
// loop, floor(2.5) + 1 = 3 passes, so 6 s. A time still below zero, during a start delay, counts
// as 0. A loop of no length answers with its current time, so a follower without delay can start
// at the next update.
float AnimationState::PassEnd(const Entry& e) const {
    const float d = Duration(e);
    if (!e.loop) {
        return d;
    }
    if (d <= 0.0f) {
        return e.time;
    }
    const float t = e.time > 0.0f ? e.time : 0.0f;
    return (std::floor(t / d) + 1.0f) * d;
}

// The time may be negative (a delay still to run) or positive (time left over from the entry
// before). The handover time is set here only if something is already queued; otherwise
// AddAnimation sets it when the first follower arrives.
void AnimationState::StartEntry(Track& track, Entry entry, float time) {
    track.active = true;
    track.current = std::move(entry);
    track.current.time = time;
    track.current.passes = 0;
    track.current.completed = false;
    if (!track.queue.empty()) {
        track.current.nextAt = PassEnd(track.current) + track.queue.front().delay;
    }
}

bool AnimationState::SetAnimation(int track, std::string_view name, bool loop,
                                  Completion onComplete) {
    // Track and name are both checked before anything is touched, so a failed call leaves the
    // track playing as it was.
    if (!ValidTrack(track)) {
        return false;
    }
    const int a = AnimationIndex(name);
    if (a < 0) {
        return false;
    }
    Track& t = tracks_[static_cast<size_t>(track)];
    t.queue.clear();
    Entry e;
    e.animation = a;
    e.loop = loop;
    // The serial tells entries apart even when the same animation is set again, which is how
    // Complete notices a replacement.
    e.serial = nextSerial_++;
    e.onComplete = std::move(onComplete);
    StartEntry(t, std::move(e), 0.0f);
    return true;
}

bool AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay,
                                  Completion onComplete) {
    if (!ValidTrack(track)) {
        return false;
    }
    const int a = AnimationIndex(name);
    if (a < 0) {
        return false;
    }
    Track& t = tracks_[static_cast<size_t>(track)];
    Entry e;
    e.animation = a;
    e.loop = loop;
    e.delay = delay > 0.0f ? delay : 0.0f;
    e.serial = nextSerial_++;
    e.onComplete = std::move(onComplete);
    if (!t.active) {
        // Nothing to follow: start now, after the delay (the track time counts up from -delay).
        const float start = -e.delay;
        // With a delay of 0.5 the entry starts at -0.5. It counts as playing from now on, and
        // Apply shows its first frame until the time passes zero.
        StartEntry(t, std::move(e), start);
        return true;
    }
    if (t.queue.empty()) {
        // Only the first follower sets the handover time; later ones get theirs when the entry
        // before them starts. With a 2 s loop at 3 s and a delay of 0.5, the follower starts at
        // 4.5.
        t.current.nextAt = PassEnd(t.current) + e.delay;
    }
    t.queue.push_back(std::move(e));
    return true;
}

void AnimationState::ClearTrack(int track) {
    if (!ValidTrack(track)) {
        return;
    }
    Track& t = tracks_[static_cast<size_t>(track)];
    t.active = false;
    t.current = Entry{};
    t.queue.clear();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < MaxTracks; ++i) {
        ClearTrack(i);
    }
}

// A finished single animation still counts here while something waits behind it, for instance
// during the follower's delay. The lookup by name below does not count it then.
bool AnimationState::IsTrackPlaying(int track) const {
    if (track < 0 || track >= MaxTracks) {
        return false;
    }
    const Track& t = tracks_[static_cast<size_t>(track)];
    return t.active && (t.current.loop || !t.current.completed || !t.queue.empty());
}

bool AnimationState::IsPlaying() const {
    for (int i = 0; i < MaxTracks; ++i) {
        if (IsTrackPlaying(i)) {
            return true;
        }
    }
    return false;
}

bool AnimationState::IsPlaying(std::string_view animation) const {
    for (int i = 0; i < MaxTracks; ++i) {
        const Track& t = tracks_[static_cast<size_t>(i)];
        if (t.active && (t.current.loop || !t.current.completed) &&
            CurrentAnimation(i) == animation) {
            return true;
        }
    }
    return false;
}

std::string_view AnimationState::CurrentAnimation(int track) const {
    if (track < 0 || track >= MaxTracks || !tracks_[static_cast<size_t>(track)].active) {
        return {};
    }
    const Entry& e = tracks_[static_cast<size_t>(track)].current;
    return data_->animations[static_cast<size_t>(e.animation)].name;
}

float AnimationState::TrackTime(int track) const {
    if (track < 0 || track >= MaxTracks || !tracks_[static_cast<size_t>(track)].active) {
        return 0.0f;
    }
    return tracks_[static_cast<size_t>(track)].current.time;
}

int AnimationState::QueuedCount(int track) const {
    if (track < 0 || track >= MaxTracks) {
        return 0;
    }
    return static_cast<int>(tracks_[static_cast<size_t>(track)].queue.size());
}

// Returns false also when the callback cleared the track. The caller must then leave the track
// alone, since the times it worked out belong to an entry that is gone.
bool AnimationState::Complete(int track) {
    Entry& e = tracks_[static_cast<size_t>(track)].current;
    if (!e.onComplete) {
        return true;
    }
    const uint32_t serial = e.serial;
    // The callable is moved out while it runs: a callback that replaces its own entry would
    // otherwise destroy the function it is running in.
    Completion fn = std::move(e.onComplete);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly for the
    // test after the call.
    e.onComplete = nullptr;
    fn();
    Track& t = tracks_[static_cast<size_t>(track)];
    if (t.active && t.current.serial == serial) {
        if (!t.current.onComplete) {
            // The callback goes back into its entry because a loop needs it again at its next pass
            // end.
            t.current.onComplete = std::move(fn);
        }
        return true;
    }
    return false;
}

void AnimationState::Update(float seconds) {
    const float step = seconds * timeScale_;
    // Tracks run in ascending order, so an entry that a callback sets on a higher track is
    // advanced within this same update, while one set on a lower track waits for the next.
    for (int ti = 0; ti < MaxTracks; ++ti) {
        if (!tracks_[static_cast<size_t>(ti)].active) {
            continue;
        }
        Entry& e = tracks_[static_cast<size_t>(ti)].current;
        e.time += step;
        const float duration = Duration(e);
        bool replaced = false;
        if (e.loop) {
            // A looping animation of no length never completes a pass (it would complete
            // endlessly).
            if (duration > 0.0f && e.time > 0.0f) {
                const double total = std::floor(static_cast<double>(e.time) / duration);
                // The cap comes before the cast because converting a double beyond int's range is
                // undefined. At 1.7 s of a 0.5 s loop this gives 3 passes.
                const int passes = total > 1e9 ? 1000000000 : static_cast<int>(total);
                // A long step, or a very short animation, crosses many pass ends at once: run
                // the callback for the last few and count the others as done.
                constexpr int kMaxCompletionsPerUpdate = 64;
                if (passes - e.passes > kMaxCompletionsPerUpdate) {
                    // With 1000 passes outstanding from zero, 936 are skipped and the last 64 run
                    // their callbacks.
                    e.passes = passes - kMaxCompletionsPerUpdate;
                }
                while (!replaced && tracks_[static_cast<size_t>(ti)].current.passes < passes) {
                    // The pass is counted before its callback runs. The loop stops at a
                    // replacement, because the total was worked out for the old entry.
                    ++tracks_[static_cast<size_t>(ti)].current.passes;
                    replaced = !Complete(ti);
                }
            }
        } else if (!e.completed && e.time >= duration) {
            // Set before the callback, so that a callback asking IsPlaying by name no longer finds
            // this entry.
            e.completed = true;
            replaced = !Complete(ti);
        }
        if (replaced) {
            continue;
        }
        Track& t = tracks_[static_cast<size_t>(ti)];
        // The queue is looked at after the callbacks, so a follower they added can start right
        // away. At most one handover happens per track and update.
        if (t.active && !t.queue.empty() && t.current.time >= t.current.nextAt) {
            // The time past the handover carries over and keeps sequences in step: due at 2.0 and
            // reached at 2.1, the follower starts at 0.1.
            const float leftover = t.current.time - t.current.nextAt;
            Entry next = std::move(t.queue.front());
            // Erased before StartEntry, which reads the queue's front to time the entry after this
            // one.
            t.queue.erase(t.queue.begin());
            StartEntry(t, std::move(next), leftover);
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    assert(&skeleton.data() == data_.get() && "the skeleton must share this state's data");
    // Starting from the set-up pose each time returns bones and images that no track keys any more
    // to their rest values.
    skeleton.SetToSetupPose();
    for (const Track& t : tracks_) {
        if (!t.active) {
            continue;
        }
        const SkeletonClip& clip = data_->animations[static_cast<size_t>(t.current.animation)];
        float time = t.current.time > 0.0f ? t.current.time : 0.0f;
        if (t.current.loop) {
            // Wrapping puts a loop that is exactly at its duration back on its first frame, while
            // a single animation is held at its last.
            time = clip.duration > 0.0f ? std::fmod(time, clip.duration) : 0.0f;
        } else if (time > clip.duration) {
            time = clip.duration;
        }
        for (const BoneTimeline& bt : clip.bones) {
            Skeleton::BonePose& p = skeleton.bone(bt.bone);
            const BoneData& b = data_->bones[static_cast<size_t>(bt.bone)];
            if (!bt.translate.empty()) {
                const Curve::Value v = bt.translate.Sample(time);
                // Keys are offsets from the set-up pose, not from what lower tracks wrote, so a
                // higher track replaces a value instead of adding to it. With a set-up x of 10,
                // keys of 3 and then 5 give 15, not 18. Scale multiplies the set-up value in the
                // same way.
                p.position = {b.position.x + v[0], b.position.y + v[1]};
            }
            if (!bt.rotate.empty()) {
                p.rotation = b.rotation + bt.rotate.Sample1(time);
            }
            if (!bt.scale.empty()) {
                const Curve::Value v = bt.scale.Sample(time);
                p.scale = {b.scale.x * v[0], b.scale.y * v[1]};
            }
        }
        for (const ImageTimeline& it : clip.images) {
            Skeleton::ImagePose& p = skeleton.image(it.image);
            if (!it.visible.empty()) {
                p.visible = it.visible.Sample1(time) >= 0.5f;
            }
            if (!it.color.empty()) {
                const Curve::Value v = it.color.Sample(time);
                p.color = {v[0], v[1], v[2], v[3]};
            }
        }
    }
    // Done once at the end, as the world transforms depend on the local poses that all tracks
    // together have produced.
    skeleton.UpdateWorldTransform();
}

} // namespace engine
