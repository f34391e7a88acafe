// Input: the SDL translation and the frame's event list (a fixed array: no allocation).
#include "engine/render/Input.h"

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <array>

namespace engine {
namespace {

constexpr int MaxEvents = 256; // per frame; more are dropped (a frame never sees that many)

// The events and the back flag last for one frame; the held state, positions and finger table
// carry over between frames. An entry in finger means something only while its fingerUsed flag is
// set.
struct State {
    std::array<PointerEvent, MaxEvents> events{};
    int count = 0;
    bool back = false;
    bool multiTouch = false;
    std::array<bool, Input::MaxPointers> down{};
    std::array<Vec2, Input::MaxPointers> position{};
    std::array<SDL_FingerID, Input::MaxPointers> finger{};
    std::array<bool, Input::MaxPointers> fingerUsed{};
};

State& S() {
    static State state;
    return state;
}

// Mouse, touch and injected events all pass through here. The held state and position are updated
// before the capacity check, so an Up that no longer fits in the list still releases its pointer.
// Ids out of range are ignored.
void Push(PointerPhase phase, Vec2 p, int id) {
    State& s = S();
    if (id < 0 || id >= Input::MaxPointers) {
        return;
    }
    if (phase == PointerPhase::Down) {
        s.down[static_cast<size_t>(id)] = true;
    } else if (phase == PointerPhase::Up) {
        s.down[static_cast<size_t>(id)] = false;
    }
    s.position[static_cast<size_t>(id)] = p;
    if (s.count < MaxEvents) {
        s.events[static_cast<size_t>(s.count++)] = {phase, id, p};
    }
}

// Returns -1 for a finger that holds no pointer, so its motion and release are ignored.
int PointerOfFinger(SDL_FingerID finger) {
    State& s = S();
    for (int i = 0; i < Input::MaxPointers; ++i) {
        if (s.fingerUsed[static_cast<size_t>(i)] && s.finger[static_cast<size_t>(i)] == finger) {
            return i;
        }
    }
    return -1;
}

Vec2 FingerToCanvas(const SDL_TouchFingerEvent& e, const Renderer& r) {
    // Finger positions are normalised to the window; the output covers the same area.
    const Vec2 out{e.x * static_cast<float>(r.outputWidth()),
                   e.y * static_cast<float>(r.outputHeight())};
    // Removes the canvas's offset, then its scale: x 0.5 on an output 1080 wide, with offset 0 and
    // scale 1.5, is 540 and then 360.
    return {(out.x - r.canvasOffset().x) / r.canvasScale(),
            (out.y - r.canvasOffset().y) / r.canvasScale()};
}

} // namespace

void Input::BeginFrame() {
    // Only the count is reset; old entries stay in the array and are overwritten by later pushes.
    S().count = 0;
    S().back = false;
}

void Input::HandleEvent(const SDL_Event& e, const Renderer& renderer) {
    State& s = S();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also report touches as mouse events; skipping those keeps a tap from counting
        // twice. The comparison with down[0] lets through only a change of state, so a second
        // press without a release adds nothing.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            (e.type == SDL_MOUSEBUTTONDOWN) != s.down[0]) {
            Push(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                 renderer.WindowToCanvas(
                     {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}),
                 0);
        }
        break;
    case SDL_MOUSEMOTION:
        // Mouse motion counts only as a drag, so hovering adds no events, and the mouse cannot
        // move pointer 0 while a finger holds it.
        if (e.motion.which != SDL_TOUCH_MOUSEID && s.down[0] && !s.fingerUsed[0]) {
            Push(PointerPhase::Move,
                 renderer.WindowToCanvas(
                     {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}),
                 0);
        }
        break;
    case SDL_FINGERDOWN: {
        int id = -1;
        for (int i = 0; i < MaxPointers; ++i) {
            // Both flags must be clear: a pointer can be down without a finger when the mouse or
            // an injected press holds it.
            if (!s.fingerUsed[static_cast<size_t>(i)] && !s.down[static_cast<size_t>(i)]) {
                id = i;
                break;
            }
            if (!s.multiTouch) {
                break; // one finger: only pointer 0, and only when it is free
            }
        }
        if (id >= 0) {
            s.fingerUsed[static_cast<size_t>(id)] = true;
            s.finger[static_cast<size_t>(id)] = e.tfinger.fingerId;
            Push(PointerPhase::Down, FingerToCanvas(e.tfinger, renderer), id);
        }
        break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int id = PointerOfFinger(e.tfinger.fingerId);
        if (id >= 0) {
            const bool up = e.type == SDL_FINGERUP;
            Push(up ? PointerPhase::Up : PointerPhase::Move, FingerToCanvas(e.tfinger, renderer),
                 id);
            // Push has already cleared the held state; freeing the finger entry as well makes the
            // pointer available to the next touch.
            if (up) {
                s.fingerUsed[static_cast<size_t>(id)] = false;
            }
        }
        break;
    }
    case SDL_KEYDOWN:
        // Key repeats are skipped, so holding the key down gives a single back press.
        if (!e.key.repeat &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
            s.back = true;
        }
        break;
    default:
        break;
    }
}

// Must come after the frame's BeginFrame, which would otherwise drop the event from the list while
// the held state stayed changed.
void Input::InjectPointer(PointerPhase phase, Vec2 p, int pointerId) {
    Push(phase, p, pointerId);
}
void Input::InjectBack() {
    S().back = true;
}

// A view into the shared array, not a copy: its length is fixed when it is taken, so events pushed
// later need a new call.
std::span<const PointerEvent> Input::Events() {
    return {S().events.data(), static_cast<size_t>(S().count)};
}
bool Input::BackPressed() {
    return S().back;
}

bool Input::IsPointerDown(int id) {
    return id >= 0 && id < MaxPointers && S().down[static_cast<size_t>(id)];
}
Vec2 Input::PointerPosition(int id) {
    return id >= 0 && id < MaxPointers ? S().position[static_cast<size_t>(id)] : Vec2{};
}

bool Input::PrimaryDownThisFrame() {
    // Searches the events rather than the held state, so a press and release within one frame are
    // both seen.
    for (const PointerEvent& e : Events()) {
        if (e.pointerId == 0 && e.phase == PointerPhase::Down) {
            return true;
        }
    }
    return false;
}

bool Input::PrimaryUpThisFrame() {
    for (const PointerEvent& e : Events()) {
        if (e.pointerId == 0 && e.phase == PointerPhase::Up) {
            return true;
        }
    }
    return false;
}

void Input::SetMultiTouch(bool enabled) {
    // Affects only later touches; fingers already holding a pointer keep it.
    S().multiTouch = enabled;
}
bool Input::MultiTouch() {
    return S().multiTouch;
}

void Input::Reset() {
    // Also turns multi-touch off and releases held pointers without adding Up events.
    S() = State{};
}

} // namespace engine
