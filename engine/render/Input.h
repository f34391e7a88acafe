// Pointer input for the frame: mouse and touch become pointer events in canvas coordinates
// (x right, y down, 0..720 x 0..1280), and Escape (or the phone's back key) is the back button.
// Main thread only. The application loop calls BeginFrame, then HandleEvent for each SDL event;
// tests and scripts add events with the Inject functions.
//
// One finger: unless multi-touch is on, only the first finger down is followed until it lifts,
// and it is pointer 0, as the left mouse button is. With multi-touch each finger gets the lowest
// free pointer id.
#pragma once

#include "engine/base/Math.h"

#include <span>

union SDL_Event;

namespace engine {

class Renderer;

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;
    int pointerId;
    Vec2 position; // canvas coordinates
};

class Input {
public:
    static constexpr int MaxPointers = 10;

    // Starts a frame: forgets last frame's events and back press.
    static void BeginFrame();
    // Translates one SDL event (window coordinates are mapped through the renderer's letterbox).
    static void HandleEvent(const SDL_Event& event, const Renderer& renderer);

    static void InjectPointer(PointerPhase phase, Vec2 canvasPosition, int pointerId = 0);
    static void InjectBack();

    // This frame's pointer events, in arrival order.
    static std::span<const PointerEvent> Events();
    static bool BackPressed();

    // Whether a pointer is held down, and where it is (its last known position).
    static bool IsPointerDown(int pointerId = 0);
    static Vec2 PointerPosition(int pointerId = 0);
    // Whether pointer 0 went down or up during this frame.
    static bool PrimaryDownThisFrame();
    static bool PrimaryUpThisFrame();

    static void SetMultiTouch(bool enabled);
    static bool MultiTouch();

    // Everything back to the start (tests).
    static void Reset();
};

} // namespace engine
