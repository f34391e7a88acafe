// One place sound comes from: a clip that it plays (optionally looping) and one-shots that overlap
// it, all under the source's volume and pitch.
#pragma once

#include "engine/audio/AudioClip.h"

#include <chrono>
#include <memory>
#include <vector>

namespace engine {

class AudioSource {
public:
    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // The clip that Play starts; changing it does not stop what is playing.
    std::shared_ptr<AudioClip> clip;

    float volume() const { return volume_; }
    // Clamped to [0, 1]; applies at once to everything the source is playing.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Playback rate (1 = as recorded); applies at once. Values below 0.01 are raised to 0.01.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Plays `clip` from its start, replacing what Play started before (one-shots go on).
    void Play();
    // Plays `clip` once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // True while the clip or any one-shot is still sounding.
    bool isPlaying() const;
    // Seconds into `clip` of what Play started (0 when it is not playing).
    float time() const;
    // One-shots still sounding.
    int oneShotsPlaying() const;

    // At most this many one-shots sound at once; a further one replaces the oldest.
    static constexpr size_t MaxOneShots = 8;

private:
    struct Voice {
        unsigned source = 0; // OpenAL source, 0 on the null device
        // The clip last started; kept (with its buffer attached to the source) after the voice
        // stops, so that starting the same clip again attaches nothing: OpenAL allocates on
        // every buffer attachment.
        std::shared_ptr<AudioClip> clip;
        unsigned attached = 0; // the OpenAL buffer attached to source, 0 for none
        float volumeScale = 1.0f;
        bool looping = false;
        // Null device: when the voice started and how many clip-seconds it had played before the
        // last pitch change, so that it ends when a real device would.
        std::chrono::steady_clock::time_point started{};
        double playedBefore = 0.0;
        bool active = false;
    };

    void StartVoice(Voice& voice, const std::shared_ptr<AudioClip>& what, float scale,
                    bool looping);
    void StopVoice(Voice& voice);
    bool VoicePlaying(const Voice& voice) const;
    void ApplyGain(Voice& voice) const;
    void EnsureSource(Voice& voice);

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    Voice main_;
    std::vector<Voice> oneShots_; // reserved to MaxOneShots, never reallocated
    uint64_t generation_ = 0;
};

} // namespace engine
