// Pointer routing for the interface: each frame the event system turns the input module's
// pointer events into calls on the handlers of the objects under the pointer.
//
//   down   the top-most ray-cast target is hit; the first object from it upwards that has a
//          pointer-down handler (or else a click handler) becomes the pressed object; a rapid
//          second press of the same object counts up clickCount.
//   move   enter/exit follow the object under the pointer; once the pointer has moved more than
//          dragThreshold canvas units from where it went down, the first object upwards with a
//          drag handler begins a drag, and if that is not the pressed object the press is
//          released without a click (a drag in a list scrolls, it does not tap).
//   up     pointer-up to the pressed object, then a click when the pointer is still over it and
//          no drag took the press, then end of drag.
//
// A persistent EventSystem component (made with the first canvas) does this in its Update.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Camera;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;      // canvas (screen) point
    Vec2 pressPosition; // where the pointer went down
    Vec2 delta;         // since the last event
    int clickCount = 0;
    float clickTime = 0.0f;
    bool dragging = false;
    bool eligibleForClick = false;
    const Camera* eventCamera = nullptr;
    Handle<GameObject> pointerPress;
    Handle<GameObject> pointerDrag;
    Handle<GameObject> pointerEnter;
    Handle<GameObject> lastPress;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct ISubmitHandler {
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

class EventSystem : public Component {
public:
    // Canvas units a pointer must travel before a press becomes a drag.
    static inline float dragThreshold = 10.0f;
    // Seconds within which a second press of the same object counts as a repeated tap.
    static inline float multiClickTime = 0.3f;

    // The event system, created when missing (a persistent object).
    static EventSystem& Current();
    // Routes one pointer event now (the component does this for Input's events each frame).
    static void ProcessPointer(int phase, Vec2 position, int pointerId);
    // Whether the pointer is over an interface ray-cast target.
    static bool IsPointerOverUI(int pointerId = 0);
    static bool IsPointerOverUI(Vec2 screenPoint);
    // Sends a submit (keyboard or controller confirm) to the object's handlers.
    static bool Submit(GameObject& object);
    // Forgets every pointer's state (tests).
    static void Reset();

protected:
    void Update() override;
};

} // namespace engine
