// Pointer routing: presses, clicks and repeated taps, enter/exit, drags.
#include "engine/ui/EventSystem.h"

#include "engine/base/Time.h"
#include "engine/render/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"

#include <array>

namespace engine {
namespace {

// Turns pointer events into handler calls, keeping one PointerEventData and one down flag per
// pointer id in file-wide arrays. Each event is ray-cast first; then Down chooses the pressed and
// dragged objects, Move updates hover and drag, and Up finishes both. Objects are held through
// handles between events, because a handler may destroy them.
Handle<EventSystem> g_current;
std::array<PointerEventData, Input::MaxPointers> g_pointers;
std::array<bool, Input::MaxPointers> g_down{};

// The first object from `go` upwards with an active, enabled component of type T.
template <class T>
GameObject* HandlerOf(GameObject* go) {
    for (; go != nullptr;
         go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
        // An inactive object is passed over, but the walk goes on to its parents.
        if (!go->activeInHierarchy()) {
            continue;
        }
        for (int i = 0; i < go->componentCount(); ++i) {
            Component& c = go->GetComponentAt(i);
            if (dynamic_cast<T*>(&c) != nullptr && c.isActiveAndEnabled() && !c.IsDestroying()) {
                return go;
            }
        }
    }
    return nullptr;
}

// Calls `fn` on every handler of type T of one object. Handlers may destroy or deactivate
// anything: the object is re-checked through its handle between calls.
template <class T, class Fn>
void Execute(GameObject* go, Fn&& fn) {
    if (go == nullptr) {
        return;
    }
    Handle<GameObject> h(go);
    // The handle is tested before go is touched, and the component count is read afresh each
    // round, since the previous call may have removed either.
    for (int i = 0; h.Get() != nullptr && i < go->componentCount(); ++i) {
        Component& c = go->GetComponentAt(i);
        if (auto* t = dynamic_cast<T*>(&c); t && c.isActiveAndEnabled() && !c.IsDestroying()) {
            fn(*t);
        }
    }
}

// Moves the hover from one object to another by walking both branches up to their common ancestor.
// Going from button A to button B in the same panel exits A and enters B, while the panel gets no
// call. A null target exits the whole old branch.
void SetEnter(PointerEventData& d, GameObject* now) {
    GameObject* before = d.pointerEnter.Get();
    if (before == now) {
        return;
    }
    // Exit the objects of the old branch that are not ancestors of the new one, then enter.
    for (GameObject* o = before; o != nullptr;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (now != nullptr && (now == o || now->transform().IsChildOf(o->transform()))) {
            break;
        }
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    // Stored between the two walks, so exit handlers still see the old object in pointerEnter and
    // enter handlers see the new one.
    d.pointerEnter = Handle<GameObject>(now);
    for (GameObject* o = now; o != nullptr;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (before != nullptr && (before == o || before->transform().IsChildOf(o->transform()))) {
            break;
        }
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

} // namespace

EventSystem& EventSystem::Current() {
    if (EventSystem* e = g_current.Get()) {
        return *e;
    }
    GameObject& go = GameObject::Create("[EventSystem]");
    auto& es = go.AddComponent<EventSystem>();
    DontDestroyOnLoad(go);
    g_current = Handle<EventSystem>(&es);
    return es;
}

void EventSystem::Reset() {
    g_pointers = {};
    g_down = {};
}

void EventSystem::Update() {
    for (const PointerEvent& e : Input::Events()) {
        ProcessPointer(static_cast<int>(e.phase), e.position, e.pointerId);
    }
}

// The phase arrives as the integer value of PointerPhase; whatever is neither Down nor Move is
// handled as a release. Ids outside the arrays are ignored.
void EventSystem::ProcessPointer(int phaseValue, Vec2 position, int pointerId) {
    if (pointerId < 0 || pointerId >= Input::MaxPointers) {
        return;
    }
    const auto phase = static_cast<PointerPhase>(phaseValue);
    PointerEventData& d = g_pointers[static_cast<size_t>(pointerId)];
    d.pointerId = pointerId;
    d.delta = position - d.position;
    d.position = position;
    const UiHit hit = UiRaycast(position);
    d.eventCamera = hit.canvas ? hit.canvas->worldCamera() : nullptr;

    if (phase == PointerPhase::Down) {
        g_down[static_cast<size_t>(pointerId)] = true;
        // The distance from the pointer's previous position is no movement of this press, so it is
        // cleared.
        d.delta = {};
        d.pressPosition = position;
        d.eligibleForClick = true;
        d.dragging = false;
        SetEnter(d, hit.object);
        GameObject* press = HandlerOf<IPointerDownHandler>(hit.object);
        if (press == nullptr) {
            press = HandlerOf<IPointerClickHandler>(hit.object);
        }
        const float now = Time::time();
        // The time is measured from the previous press, not from the first of the series. Presses
        // on one object at 1.0, 1.2 and 1.4 s count 1, 2 and 3, though the first and last are 0.4
        // s apart.
        if (press != nullptr && press == d.lastPress.Get() && now - d.clickTime < multiClickTime) {
            ++d.clickCount;
        } else {
            d.clickCount = 1;
        }
        d.clickTime = now;
        d.lastPress = Handle<GameObject>(press);
        d.pointerPress = Handle<GameObject>(press);
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // Searched from the hit object independently of the press, so a button inside a list can
        // be pressed while the list is the one to be dragged.
        GameObject* drag = HandlerOf<IDragHandler>(hit.object);
        d.pointerDrag = Handle<GameObject>(drag);
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
        return;
    }

    if (phase == PointerPhase::Move) {
        SetEnter(d, hit.object);
        // A pointer that is not down only hovers, so enter and exit are all it causes.
        if (!g_down[static_cast<size_t>(pointerId)]) {
            return;
        }
        GameObject* drag = d.pointerDrag.Get();
        if (drag != nullptr && !d.dragging &&
            (position - d.pressPosition).Length() >= dragThreshold) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
            GameObject* press = d.pointerPress.Get();
            // When the drag belongs to another object, the pressed one is released now and loses
            // its click. When one object handles both, it keeps the press and can still be clicked
            // on release.
            if (press != nullptr && press != drag) {
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                d.pointerPress.Reset();
            }
        }
        // The handle is read again because OnBeginDrag may have destroyed the object. The event
        // that starts a drag also delivers its first OnDrag.
        if (d.dragging && (drag = d.pointerDrag.Get()) != nullptr) {
            Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
        }
        return;
    }

    // Up.
    if (!g_down[static_cast<size_t>(pointerId)]) {
        return;
    }
    g_down[static_cast<size_t>(pointerId)] = false;
    GameObject* press = d.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // OnPointerUp may have destroyed the pressed object, so the handle is read again before the
    // click.
    press = d.pointerPress.Get();
    // The handler is looked up from the object now under the pointer, so releasing over a child of
    // the pressed button still clicks it.
    if (press != nullptr && d.eligibleForClick &&
        HandlerOf<IPointerClickHandler>(hit.object) == press) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (GameObject* drag = d.pointerDrag.Get(); drag != nullptr && d.dragging) {
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
    d.dragging = false;
    d.eligibleForClick = false;
    // A finger that lifts leaves whatever it was over.
    SetEnter(d, nullptr);
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    return static_cast<bool>(UiRaycast(Input::PointerPosition(pointerId)));
}

bool EventSystem::IsPointerOverUI(Vec2 screenPoint) {
    return static_cast<bool>(UiRaycast(screenPoint));
}

// Goes to the nearest object, from the given one upwards, with an active submit handler; the
// result tells whether one was found.
bool EventSystem::Submit(GameObject& object) {
    GameObject* target = HandlerOf<ISubmitHandler>(&object);
    Execute<ISubmitHandler>(target, [](ISubmitHandler& h) { h.OnSubmit(); });
    return target != nullptr;
}

} // namespace engine
