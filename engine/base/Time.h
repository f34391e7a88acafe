// The game clock: seconds since start and the frame delta, advanced once per frame by the loop.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of game time since start (float, as the game's timers expect).
    static float time();
    // Seconds the current frame covers.
    static float deltaTime();
    // Frames begun since start; the first frame is 1.
    static int64_t frameCount();

    // In fixed-step mode every frame covers exactly `seconds`, whatever the real time was;
    // 0 switches back to real time.
    static void SetFixedStep(float seconds);
    static float FixedStep();

    // Called by the main loop at the start of a frame with the real seconds since the last one.
    static void BeginFrame(double realSeconds);

    // Back to time 0 and frame 0 (tests and restarts).
    static void Reset();
};

} // namespace engine
