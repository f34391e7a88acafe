// Sources over OpenAL: one voice for the assigned clip and a fixed pool of voices for one-shots.
// On the null device every voice keeps time by the steady clock instead.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::AudioSource() {
    AudioDevice::Open();
    generation_ = AudioDevice::Generation();
    oneShots_.resize(MaxOneShots);
}

AudioSource::~AudioSource() {
    const bool live = generation_ == AudioDevice::Generation() && !AudioDevice::IsNull();
    auto release = [&](Voice& v) {
        if (v.source != 0 && live) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        v.source = 0;
    };
    release(main_);
    for (Voice& v : oneShots_) {
        release(v);
    }
}

void AudioSource::EnsureSource(Voice& voice) {
    if (generation_ != AudioDevice::Generation()) {
        // The device was reopened: ids from the old one mean nothing now.
        main_.source = 0;
        main_.attached = 0;
        for (Voice& v : oneShots_) {
            v.source = 0;
            v.attached = 0;
        }
        generation_ = AudioDevice::Generation();
    }
    if (voice.source != 0 || AudioDevice::IsNull()) {
        return;
    }
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        return;
    }
    // A flat, non-positional source: heard the same whatever the listener does.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    voice.source = id;
}

void AudioSource::ApplyGain(Voice& voice) const {
    if (voice.source != 0) {
        alSourcef(voice.source, AL_GAIN, volume_ * voice.volumeScale);
    }
}

void AudioSource::StartVoice(Voice& voice, const std::shared_ptr<AudioClip>& what, float scale,
                             bool looping) {
    StopVoice(voice);
    if (!what || what->samples() == 0) {
        return;
    }
    EnsureSource(voice);
    const unsigned buffer = voice.source != 0 ? what->Buffer() : 0;
    if (voice.source != 0 && buffer == 0) {
        return; // the clip could not be uploaded: nothing plays
    }
    // The old clip's buffer is detached before the voice lets go of that clip.
    if (voice.source != 0 && voice.attached != buffer) {
        alSourcei(voice.source, AL_BUFFER, ALint(buffer));
        voice.attached = buffer;
    }
    voice.clip = what;
    voice.volumeScale = scale;
    voice.looping = looping;
    voice.started = std::chrono::steady_clock::now();
    voice.playedBefore = 0.0;
    voice.active = true;
    if (voice.source == 0) {
        return; // null device: the clock alone says when it ends
    }
    alSourcei(voice.source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    alSourcef(voice.source, AL_PITCH, pitch_);
    ApplyGain(voice);
    alSourcePlay(voice.source);
}

void AudioSource::StopVoice(Voice& voice) {
    // The clip stays attached for the next start (see Voice::clip).
    if (voice.source != 0 && generation_ == AudioDevice::Generation()) {
        alSourceStop(voice.source);
    }
    voice.active = false;
}

bool AudioSource::VoicePlaying(const Voice& voice) const {
    if (!voice.active) {
        return false;
    }
    if (voice.source != 0 && generation_ == AudioDevice::Generation()) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    if (voice.looping) {
        return true;
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - voice.started).count();
    return voice.playedBefore + elapsed * pitch_ < voice.clip->length();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain(main_);
    for (Voice& v : oneShots_) {
        ApplyGain(v);
    }
}

void AudioSource::SetPitch(float pitch) {
    const float next = std::max(pitch, 0.01f);
    const auto now = std::chrono::steady_clock::now();
    auto apply = [&](Voice& v) {
        if (v.active) {
            v.playedBefore += std::chrono::duration<double>(now - v.started).count() * pitch_;
            v.started = now;
        }
        if (v.source != 0) {
            alSourcef(v.source, AL_PITCH, next);
        }
    };
    apply(main_);
    for (Voice& v : oneShots_) {
        apply(v);
    }
    pitch_ = next;
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    main_.looping = loop && main_.active;
    if (main_.source != 0) {
        alSourcei(main_.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void AudioSource::Play() {
    StartVoice(main_, clip, 1.0f, loop_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    // A free voice that last played this clip (nothing to attach), else a free voice, else the
    // one that started longest ago.
    Voice* pick = nullptr;
    Voice* oldest = nullptr;
    for (Voice& v : oneShots_) {
        if (!VoicePlaying(v)) {
            if (v.clip == oneShot) {
                pick = &v;
                break;
            }
            pick = pick != nullptr ? pick : &v;
        } else if (oldest == nullptr || v.started < oldest->started) {
            oldest = &v;
        }
    }
    pick = pick != nullptr ? pick : oldest;
    StartVoice(*pick, oneShot, std::max(volumeScale, 0.0f), false);
}

void AudioSource::Stop() {
    StopVoice(main_);
    for (Voice& v : oneShots_) {
        StopVoice(v);
    }
}

float AudioSource::time() const {
    if (!VoicePlaying(main_)) {
        return 0.0f;
    }
    if (main_.source != 0 && generation_ == AudioDevice::Generation()) {
        ALfloat offset = 0.0f;
        alGetSourcef(main_.source, AL_SEC_OFFSET, &offset);
        return offset;
    }
    const double elapsed =
        main_.playedBefore +
        std::chrono::duration<double>(std::chrono::steady_clock::now() - main_.started).count() *
            pitch_;
    const double length = main_.clip->length();
    return float(length > 0 ? std::fmod(elapsed, length) : 0.0);
}

int AudioSource::oneShotsPlaying() const {
    return int(std::count_if(oneShots_.begin(), oneShots_.end(),
                             [&](const Voice& v) { return VoicePlaying(v); }));
}

bool AudioSource::isPlaying() const {
    if (VoicePlaying(main_)) {
        return true;
    }
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const Voice& v) { return VoicePlaying(v); });
}

} // namespace engine
