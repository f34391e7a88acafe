// The audio output: the default OpenAL device, or the null device when there is none.
#include "engine/audio/AudioDevice.h"

#include "engine/base/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <atomic>

namespace engine {
namespace {

// Keeps the process's single OpenAL device and context, opened on demand, with a number that tells
// holders of OpenAL ids whether those ids still belong to the open device. The null device is just
// a null context, so callers test for it and skip their OpenAL calls. Only the generation is
// atomic; the other fields have no lock, so Open and Close must not overlap.
struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool tried = false;
    // Read by a clip freed on the decoder thread too.
    std::atomic<uint64_t> generation{0};
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

} // namespace

bool AudioDevice::Open() {
    DeviceState& s = State();
    if (s.context != nullptr) {
        return true;
    }
    if (s.tried) {
        return false;
    }
    // Set before the attempt, so a failed open is not repeated on every call; Close clears it and
    // allows another try.
    s.tried = true;
    s.device = alcOpenDevice(nullptr);
    if (s.device == nullptr) {
        Log::Warning("audio: no sound device, playing on the null device");
        return false;
    }
    s.context = alcCreateContext(s.device, nullptr);
    if (s.context == nullptr || alcMakeContextCurrent(s.context) == ALC_FALSE) {
        Log::Warning("audio: the sound device did not start, playing on the null device");
        // The context goes before its device, because OpenAL refuses to close a device that still
        // has one.
        if (s.context != nullptr) {
            alcDestroyContext(s.context);
            s.context = nullptr;
        }
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    // From 0, a first open gives 1, Close 2 and a reopen 3; a failed open changes nothing.
    ++s.generation;
    return true;
}

bool AudioDevice::IsNull() {
    return State().context == nullptr;
}

std::string AudioDevice::Name() {
    DeviceState& s = State();
    if (s.device == nullptr) {
        return "null";
    }
    const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    return name != nullptr ? name : "";
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (s.context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device != nullptr) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    s.tried = false;
    ++s.generation;
}

uint64_t AudioDevice::Generation() {
    return State().generation.load();
}

} // namespace engine
