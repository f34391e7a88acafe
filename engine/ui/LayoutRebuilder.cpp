// The layout pass: the controllers' registry, dirty checks, roots and the four-step rebuild.
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {
namespace {

// Raw pointers to the controllers that Run examines. They join in OnEnable and leave in OnDisable
// or the destructor.
std::vector<LayoutController*> g_controllers;
uint32_t g_controllerSerial = 0;
// Scratch list of Run, kept between calls so that its buffer is reused.
std::vector<RectTransform*> g_roots;
int g_rebuilds = 0;
// Passes over the dirty roots in one Run before it gives up (a layout that never settles,
// such as a fitter fighting a group over the same size, must not hang the frame).
constexpr int kMaxPasses = 4;

// Returns the first match that is enabled and not being destroyed, so a disabled component doesn't
// hide an enabled one after it.
template <class T>
T* EnabledComponent(const GameObject& go) {
    for (int i = 0; i < go.componentCount(); ++i) {
        Component& c = go.GetComponentAt(i);
        if (auto* t = dynamic_cast<T*>(&c); t && c.enabled() && !c.IsDestroying()) {
            return t;
        }
    }
    return nullptr;
}

bool HasActiveGroup(const GameObject& go) {
    if (!go.activeInHierarchy()) {
        return false;
    }
    return EnabledComponent<LayoutGroup>(go) != nullptr;
}

// The top of the chain of rectangles whose parents carry layout groups.
RectTransform* FindRoot(RectTransform& rect) {
    RectTransform* root = &rect;
    // Climbs while each parent has an active group. For an entry in a list inside a plain panel
    // the root is the list; a rectangle whose parent has no group is its own root.
    for (Transform* p = rect.transform().parent(); p != nullptr; p = p->parent()) {
        if (!HasActiveGroup(p->gameObject())) {
            break;
        }
        RectTransform* r = p->gameObject().GetComponent<RectTransform>();
        if (r == nullptr) {
            break;
        }
        root = r;
    }
    return root;
}

// Counts the ancestors, 0 for a top-level object; Run sorts roots by it.
int Depth(const RectTransform* r) {
    int d = 0;
    for (const Transform* p = r->transform().parent(); p != nullptr; p = p->parent()) {
        ++d;
    }
    return d;
}

} // namespace

// Calls the protected steps of the controllers of one object: self controllers first, then
// groups; then the children.
struct LayoutControlStep {
    // Bottom-up: children of a group first, then the group.
    static void Calculate(GameObject& go, int axis) {
        // Without a group nothing below can affect this object's sizes: they come from its own
        // text and layout element, so the descent ends.
        LayoutGroup* group = EnabledComponent<LayoutGroup>(go);
        if (group == nullptr) {
            return;
        }
        Transform& t = go.transform();
        for (int i = 0; i < t.childCount(); ++i) {
            GameObject& child = t.GetChild(i).gameObject();
            if (!LayoutUtility::Ignored(child)) {
                Calculate(child, axis);
            }
        }
        // After the children, because the group adds up the totals they have just computed for
        // this axis.
        group->CalculateLayout(axis);
    }
    static void Control(GameObject& go, int axis) {
        if (!go.activeInHierarchy()) {
            return;
        }
        bool any = false;
        // Pass 0 runs the self controllers and pass 1 the groups, since a group distributes the
        // size a fitter may have just set.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < go.componentCount(); ++i) {
                Component& c = go.GetComponentAt(i);
                auto* lc = dynamic_cast<LayoutController*>(&c);
                if (lc == nullptr || !c.enabled() || c.IsDestroying() ||
                    lc->selfController_ != (pass == 0)) {
                    continue;
                }
                any = true;
                lc->SetLayout(axis);
                // The layout is complete only after the vertical step, so the flag stays set
                // through the horizontal one.
                if (axis == 1) {
                    lc->dirty_ = false;
                }
            }
        }
        // No controller here means that nothing places the children; a group further down has a
        // root of its own.
        if (!any) {
            return;
        }
        Transform& t = go.transform();
        for (int i = 0; i < t.childCount(); ++i) {
            Control(t.GetChild(i).gameObject(), axis);
        }
    }
    // The flag is tested first: it saves the comparison, and covers a controller that has not
    // recorded any inputs yet.
    static bool NeedsLayout(const LayoutController& c) { return c.dirty_ || c.InputsChanged(); }
};

namespace {

template <class T>
T* Live(const Handle<T>& h) {
    T* t = h.Get();
    return t != nullptr && t->enabled() && !t->IsDestroying() ? t : nullptr;
}

// A handle that never referred to anything has no id and isn't stale; one that did, and now yields
// null, has lost its component.
template <class T>
bool Stale(const Handle<T>& h) {
    return h.id() && h.Get() == nullptr;
}

// The order matters: text can only raise the group's preferred size, while the layout element
// replaces values, downwards too. A text of 80 with an element preferring 50 gives 50.
LayoutSizes SizesOf(LayoutGroup* group, Text* text, LayoutElement* e, int axis) {
    LayoutSizes s;
    if (group != nullptr) {
        s = group->totals(axis);
    }
    if (text != nullptr) {
        const Vec2 p = text->preferredSize();
        s.preferred = std::max(s.preferred, axis == 0 ? p.x : p.y);
    }
    if (e != nullptr) {
        const float min = axis == 0 ? e->minWidth : e->minHeight;
        const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (min >= 0.0f) {
            s.min = min;
        }
        if (preferred >= 0.0f) {
            s.preferred = preferred;
        }
        if (flexible >= 0.0f) {
            s.flexible = flexible;
        }
    }
    // Callers clamp between the two, so preferred may not be below min. A text of 80 with minWidth
    // 100 ends with both at 100.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

} // namespace

// Disabled components are stored as well. Whether one counts is decided at each read by Live, so
// toggling it shows up as changed sizes without a new search.
void LayoutParts::Find(const GameObject& go) {
    rect = Handle<RectTransform>(go.GetComponent<RectTransform>());
    element = Handle<LayoutElement>(go.GetComponent<LayoutElement>());
    group = Handle<LayoutGroup>(go.GetComponent<LayoutGroup>());
    text = Handle<Text>(go.GetComponent<Text>());
    componentCount = go.componentCount();
}

// The count catches plain additions and removals; the stale checks catch a found component that
// was removed while another was added.
bool LayoutParts::Current(const GameObject& go) const {
    return componentCount == go.componentCount() && !Stale(rect) && !Stale(element) &&
           !Stale(group) && !Stale(text);
}

LayoutSizes LayoutParts::Sizes(int axis) const {
    return SizesOf(Live(group), Live(text), Live(element), axis);
}

// Needs Find first, as an empty rect handle means ignored. Only the object's own active flag is
// looked at, not its ancestors'.
bool LayoutParts::Ignored(const GameObject& go) const {
    if (!go.activeSelf() || go.IsDestroying() || rect.Get() == nullptr) {
        return true;
    }
    const LayoutElement* e = Live(element);
    return e != nullptr && e->ignoreLayout;
}

LayoutSizes LayoutUtility::Sizes(const RectTransform& rect, int axis) {
    const GameObject& go = rect.gameObject();
    return SizesOf(EnabledComponent<LayoutGroup>(go), EnabledComponent<Text>(go),
                   EnabledComponent<LayoutElement>(go), axis);
}

bool LayoutUtility::Ignored(const GameObject& go) {
    if (!go.activeSelf() || go.IsDestroying() || go.GetComponent<RectTransform>() == nullptr) {
        return true;
    }
    const LayoutElement* e = EnabledComponent<LayoutElement>(go);
    return e != nullptr && e->ignoreLayout;
}

// Solves size = parent * anchor span + sizeDelta for sizeDelta: 120 wanted in a parent of 200 with
// anchors 0 to 0.5 gives 20. Without a parent rectangle sizeDelta is the size itself.
void LayoutUtility::SetSizeAlongAxis(RectTransform& rect, int axis, float size) {
    const RectTransform* parent = rect.parentRect();
    const Vec2 ps = parent ? parent->size() : Vec2{};
    if (axis == 0) {
        rect.sizeDelta.x = size - ps.x * (rect.anchorMax.x - rect.anchorMin.x);
    } else {
        rect.sizeDelta.y = size - ps.y * (rect.anchorMax.y - rect.anchorMin.y);
    }
}

// Run dereferences the registered pointers, so a controller must be out of the list before its
// memory goes.
LayoutController::~LayoutController() {
    slot_.Leave(g_controllers, [](LayoutController& c) -> ListSlot& { return c.slot_; });
}

// Adds a rect transform if the object has none, so despite being const this can change the
// object's components. Later calls use the cached handle.
RectTransform& LayoutController::rectTransform() const {
    if (RectTransform* cached = rect_.Get()) {
        return *cached;
    }
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = &gameObject().AddComponent<RectTransform>();
    }
    rect_ = Handle<RectTransform>(rt);
    return *rt;
}

void LayoutController::OnEnable() {
    // SIZE_MAX marks a controller that is not in the list; the test prevents a second entry.
    if (slot_.index == SIZE_MAX) {
        slot_.Join(g_controllers, this, g_controllerSerial);
    }
    dirty_ = true;
    // Called for its effect: the handle is filled now, before InputsChanged asks for the rectangle
    // and so that OnDisable can find it.
    rectTransform();
}

// Reads the cached handle instead of calling rectTransform(), so that disabling can't add a
// component.
void LayoutController::OnDisable() {
    slot_.Leave(g_controllers, [](LayoutController& c) -> ListSlot& { return c.slot_; });
    // The layout this controller took part in is laid out again without it.
    if (RectTransform* r = rect_.Get()) {
        LayoutRebuilder::MarkForRebuild(*r);
    }
}

// Each pass collects the roots afresh, because laying one out can change the inputs of another
// controller. It ends when no root is left or after kMaxPasses; whatever still differs is picked
// up by the next call.
void LayoutRebuilder::Run() {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        g_roots.clear();
        for (LayoutController* c : g_controllers) {
            if (!c->isActiveAndEnabled() || c->IsDestroying() ||
                !LayoutControlStep::NeedsLayout(*c)) {
                continue;
            }
            RectTransform* root = FindRoot(c->rectTransform());
            // Several changed controllers often share a root, which needs only one layout per
            // pass.
            if (std::find(g_roots.begin(), g_roots.end(), root) == g_roots.end()) {
                g_roots.push_back(root);
            }
        }
        if (g_roots.empty()) {
            return;
        }
        // Outer layouts first: an inner root's size may come from an outer one.
        std::sort(
            g_roots.begin(), g_roots.end(),
            [](const RectTransform* a, const RectTransform* b) { return Depth(a) < Depth(b); });
        for (size_t i = 0; i < g_roots.size(); ++i) {
            Rebuild(*g_roots[i]);
        }
    }
}

// The horizontal axis must be finished before the vertical one starts: a wrapped text's height
// depends on its final width, and groups gather their children only on axis 0.
void LayoutRebuilder::Rebuild(RectTransform& root) {
    ++g_rebuilds;
    GameObject& go = root.gameObject();
    for (int axis = 0; axis < 2; ++axis) {
        LayoutControlStep::Calculate(go, axis);
        LayoutControlStep::Control(go, axis);
    }
}

// Makes no dirty check: the whole chain from its root down is laid out even if nothing changed.
void LayoutRebuilder::ForceRebuild(RectTransform& rect) {
    Rebuild(*FindRoot(rect));
}

// Only sets flags, so repeated calls before a pass cost little. Marking the direct parent is
// enough, as Run climbs from there to the root.
void LayoutRebuilder::MarkForRebuild(RectTransform& rect) {
    // The parent's group (whose children changed) and this object's own controllers.
    if (Transform* p = rect.transform().parent()) {
        if (auto* g = EnabledComponent<LayoutGroup>(p->gameObject())) {
            g->SetDirty();
        }
    }
    const GameObject& go = rect.gameObject();
    for (int i = 0; i < go.componentCount(); ++i) {
        // Disabled controllers are marked too; Run skips them until they are enabled.
        if (auto* lc = dynamic_cast<LayoutController*>(&go.GetComponentAt(i))) {
            lc->SetDirty();
        }
    }
}

// Forced layouts and repeated passes within one Run count as well, so compare two readings instead
// of expecting one per frame.
int LayoutRebuilder::rebuildCount() {
    return g_rebuilds;
}

} // namespace engine
