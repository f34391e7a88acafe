// The game clock.
#include "engine/base/Time.h"

namespace engine {
namespace {

// Time is summed in double so that a long session keeps sub-millisecond steps exact.
double g_time = 0.0;
float g_delta = 0.0f;
float g_fixedStep = 0.0f;
int64_t g_frames = 0;

} // namespace

float Time::time() {
    return static_cast<float>(g_time);
}
float Time::deltaTime() {
    return g_delta;
}
int64_t Time::frameCount() {
    return g_frames;
}

void Time::SetFixedStep(float seconds) {
    g_fixedStep = seconds > 0.0f ? seconds : 0.0f;
}
float Time::FixedStep() {
    return g_fixedStep;
}

void Time::BeginFrame(double realSeconds) {
    const double dt = g_fixedStep > 0.0f ? g_fixedStep : (realSeconds > 0.0 ? realSeconds : 0.0);
    g_delta = static_cast<float>(dt);
    g_time += dt;
    ++g_frames;
}

void Time::Reset() {
    g_time = 0.0;
    g_delta = 0.0f;
    g_frames = 0;
}

} // namespace engine
