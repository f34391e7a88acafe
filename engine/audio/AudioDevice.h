// The process's one audio output. Opens the default OpenAL device on first use; a machine with no
// sound device (or a library that fails to start) gets a null device that plays nothing but still
// keeps time, so the game never fails for want of sound.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioDevice {
public:
    // Opens the device if it is not open yet. Returns false when running on the null device.
    static bool Open();
    // True when no real output is open (after Open failed, or before it was called).
    static bool IsNull();
    // The OpenAL device name, or "null".
    static std::string Name();
    // Closes the output (tests, shutdown). Every AudioSource must have been destroyed first; clips
    // may live on and are uploaded again to the next device.
    static void Close();
    // Changes every time a device is opened, so buffers of an old device are never reused.
    static uint64_t Generation();
};

} // namespace engine
