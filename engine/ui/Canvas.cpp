// Canvas drawing (hierarchy order, groups and masks) and pointer ray casts (the reverse order).
#include "engine/ui/Canvas.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// Drawing and ray casting walk the interface tree with one shared step, Enter, which folds an
// object's groups and masks into a state passed by value, so a branch affects its descendants but
// never its siblings. Canvas::Draw updates the layout, checks that the list belongs to the
// interface camera and recurses through DrawTree. UiRaycast updates the layout, orders the root
// canvases front to back and recurses through HitTree until one reports a hit. Canvases join
// g_canvases in Awake and leave it in their destructor, and one camera handle serves them all.
std::vector<Canvas*> g_canvases;
uint32_t g_canvasSerial = 0;
Handle<Camera> g_uiCamera;
// Scratch list for UiRaycast, refilled on each call that finds a camera; it is kept between calls
// to reuse its storage, and its pointers mean nothing outside the call.
std::vector<Canvas*> g_sorted;

// Rectangles that do not overlap give a zero size, never a negative one: x spans 0 to 100 and 150
// to 200 give x0 = 150, x1 = 100 and a width of max(0, -50) = 0.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What an object inherits from its ancestors. The clip rectangle is in world space and has meaning
// only while clipped is true.
struct TreeState {
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

// The interface components of one object, gathered in one pass over its components.
struct ObjectParts {
    RectTransform* rect = nullptr;
    // Graphics past the eighth enabled one on an object are neither drawn nor hit.
    Graphic* graphics[8] = {};
    int graphicCount = 0;
};

// Gathers the object's parts and applies its own canvas group and mask to the inherited state.
TreeState Enter(const GameObject& go, TreeState s, ObjectParts& parts) {
    bool masked = false;
    for (int i = 0; i < go.componentCount(); ++i) {
        Component& c = go.GetComponentAt(i);
        if (c.IsDestroying()) {
            continue;
        }
        auto* ui = dynamic_cast<UiBehaviour*>(&c);
        if (ui == nullptr) {
            // The rectangle is picked up before the enabled check below, so it counts whether or
            // not it is enabled.
            if (parts.rect == nullptr) {
                parts.rect = dynamic_cast<RectTransform*>(&c);
            }
            continue;
        }
        if (!c.enabled()) {
            continue;
        }
        switch (ui->uiKind()) {
        case UiBehaviour::Kind::Graphic:
            if (parts.graphicCount < 8) {
                parts.graphics[parts.graphicCount++] = static_cast<Graphic*>(ui);
            }
            break;
        case UiBehaviour::Kind::Group: {
            const auto* g = static_cast<CanvasGroup*>(ui);
            // A group that ignores its parents replaces the inherited values, others combine with
            // them: under an alpha of 0.5, a group of 0.5 gives 0.25 when combining and 0.5 when
            // ignoring. The clip is left alone either way, so such a group stays inside the masks
            // above it.
            if (g->ignoreParentGroups) {
                s.alpha = g->alpha;
                s.blocks = g->blocksRaycasts;
            } else {
                s.alpha *= g->alpha;
                s.blocks = s.blocks && g->blocksRaycasts;
            }
            break;
        }
        case UiBehaviour::Kind::Mask:
            masked = true;
            break;
        }
    }
    // Applied after the loop because the mask may come before the rectangle in component order.
    // Nested masks can only shrink the clip; a mask without a rectangle clips nothing.
    if (masked && parts.rect != nullptr) {
        const Rect r = parts.rect->WorldRect();
        s.clip = s.clipped ? Intersect(s.clip, r) : r;
        s.clipped = true;
    }
    return s;
}

void DrawTree(GameObject& go, TreeState s, DrawList& list) {
    if (!go.activeInHierarchy()) {
        return;
    }
    ObjectParts parts;
    s = Enter(go, s, parts);
    // Top-down, so each rectangle's parent is already in place.
    if (parts.rect != nullptr) {
        parts.rect->ReconcileSelf();
    }
    // Full transparency skips only this object's own graphics. The children are still visited,
    // since a group below that ignores its parents can bring the alpha back.
    if (s.alpha > 0.0f && parts.graphicCount > 0) {
        UiMesh mesh;
        mesh.list = &list;
        mesh.localToWorld = go.transform().localToWorldMatrix();
        mesh.alpha = s.alpha;
        mesh.clipped = s.clipped;
        mesh.clip = s.clip;
        for (int i = 0; i < parts.graphicCount; ++i) {
            parts.graphics[i]->Populate(mesh);
        }
    }
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        DrawTree(t.GetChild(i).gameObject(), s, list);
    }
}

// One enabled filter that refuses the point is enough to reject it; an object without filters
// accepts.
bool Accepts(GameObject& go, Vec2 screen, const Camera* camera) {
    for (int i = 0; i < go.componentCount(); ++i) {
        if (auto* f = dynamic_cast<RaycastFilter*>(&go.GetComponentAt(i))) {
            if (go.GetComponentAt(i).enabled() && !f->IsRaycastLocationValid(screen, camera)) {
                return false;
            }
        }
    }
    return true;
}

UiHit HitTree(GameObject& go, TreeState s, Vec2 screen, Vec2 world, const Camera* camera) {
    if (!go.activeInHierarchy()) {
        return {};
    }
    ObjectParts parts;
    s = Enter(go, s, parts);
    if (s.clipped && !s.clip.Contains(world)) {
        // Nothing under a mask reaches outside it.
        return {};
    }
    Transform& t = go.transform();
    // Children go before the object's own graphics, and last before first, because whatever is
    // drawn later lies on top.
    for (int i = t.childCount() - 1; i >= 0; --i) {
        if (UiHit hit = HitTree(t.GetChild(i).gameObject(), s, screen, world, camera)) {
            return hit;
        }
    }
    // Tested after the children, as a group further down that ignores its parents may block again.
    // Alpha plays no part here, so a fully transparent graphic can still be hit.
    if (!s.blocks) {
        return {};
    }
    for (int i = parts.graphicCount - 1; i >= 0; --i) {
        Graphic* g = parts.graphics[i];
        if (!g->raycastTarget) {
            continue;
        }
        g->rectTransform().Reconcile();
        const Vec2 local = go.transform().InverseTransformPoint(world);
        if (g->HitLocal(local) && Accepts(go, screen, camera)) {
            // The canvas stays null here; UiRaycast fills it in.
            return {&go, g, nullptr};
        }
    }
    return {};
}

} // namespace

// The list slot is not copied: the copy is not in g_canvases until its own Awake joins it.
Canvas::Canvas(const Canvas& other)
    : Drawable(other), referenceResolution(other.referenceResolution) {}

Canvas::~Canvas() {
    canvasSlot_.Leave(g_canvases, [](Canvas& c) -> ListSlot& { return c.canvasSlot_; });
}

void Canvas::Awake() {
    canvasSlot_.Join(g_canvases, this, g_canvasSerial);
    gameObject().SetLayer(kUiLayer);
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = &gameObject().AddComponent<RectTransform>();
    }
    // Only a root has its rectangle overwritten; a nested canvas keeps the anchors, pivot and size
    // it was given.
    if (isRootCanvas()) {
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = referenceResolution;
        UiCamera();
        EventSystem::Current();
    }
}

// Looks at ancestors on every call, so the answer follows reparenting. A disabled canvas above
// still counts.
bool Canvas::isRootCanvas() const {
    for (Transform* p = transform().parent(); p != nullptr; p = p->parent()) {
        if (p->gameObject().GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

// Keeps walking past the first canvas found, so the result is the outermost one, or this canvas if
// there is none above.
Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform().parent(); p != nullptr; p = p->parent()) {
        if (auto* c = p->gameObject().GetComponent<Canvas>()) {
            root = c;
        }
    }
    return *root;
}

Camera* Canvas::worldCamera() const {
    return g_uiCamera.Get();
}

// Dereferences without a check, relying on Awake having added the component.
RectTransform& Canvas::rectTransform() {
    return *gameObject().GetComponent<RectTransform>();
}

Camera& Canvas::UiCamera() {
    if (Camera* c = g_uiCamera.Get()) {
        return *c;
    }
    GameObject& go = GameObject::Create("[UICamera]");
    auto& cam = go.AddComponent<Camera>();
    // Half the visible height: 640 shows 1280 units, the default reference height.
    cam.orthographicSize = 640.0f;
    cam.cullingMask = 1u << kUiLayer;
    // Leaves the picture already drawn in place beneath the interface.
    cam.clearColor = false;
    cam.depth = 100;
    DontDestroyOnLoad(go);
    g_uiCamera = Handle<Camera>(&cam);
    return cam;
}

const std::vector<Canvas*>& Canvas::All() {
    return g_canvases;
}

void Canvas::Draw(DrawList& list) {
    if (!isRootCanvas()) {
        return;
    }
    LayoutRebuilder::Run();
    rectTransform().Reconcile();
    // Only through the interface camera: a world camera whose culling mask forgot the
    // interface layer would otherwise draw the canvas again at its own scale.
    const Camera& ui = UiCamera();
    Affine2D expected = ui.WorldToTargetMatrix();
    if (Renderer* r = Renderer::Current(); r != nullptr && ui.targetTexture == nullptr) {
        expected = r->CanvasToOutput() * expected;
    }
    const Affine2D& m = list.worldToTarget();
    // Exact float comparison, without tolerance: it holds only while the list's matrix is built
    // from the same factors in the same order as above. The output step is left out when the
    // camera renders to a texture.
    if (m.a != expected.a || m.b != expected.b || m.c != expected.c || m.d != expected.d ||
        m.tx != expected.tx || m.ty != expected.ty) {
        return;
    }
    DrawTree(gameObject(), TreeState{}, list);
}

UiHit UiRaycast(Vec2 screenPoint) {
    Camera* camera = Canvas::All().empty() ? nullptr : Canvas::All().front()->worldCamera();
    if (camera == nullptr) {
        return {};
    }
    // Hits land where the player sees things: on the current layout.
    LayoutRebuilder::Run();
    g_sorted.clear();
    for (Canvas* c : Canvas::All()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) {
            g_sorted.push_back(c);
        }
    }
    // Top-most first: the reverse of the drawing order.
    std::sort(g_sorted.begin(), g_sorted.end(), [](const Canvas* a, const Canvas* b) {
        // Higher sorting order first, then smaller z, then the later created. With orders 0 and
        // 10, the canvas at 10 is tried first whatever its z. The serial settles remaining ties,
        // which std::sort would otherwise leave in unspecified order.
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder > b->sortingOrder;
        }
        const float za = a->transform().position().z;
        const float zb = b->transform().position().z;
        if (za != zb) {
            return za < zb;
        }
        return a->creationSerial() > b->creationSerial();
    });
    // Masks and graphics are tested with the world point, while ray-cast filters receive the
    // original screen point.
    const Vec2 world = camera->TargetToWorldPoint(screenPoint);
    for (Canvas* c : g_sorted) {
        if (UiHit hit = HitTree(c->gameObject(), TreeState{}, screenPoint, world, camera)) {
            hit.canvas = c;
            return hit;
        }
    }
    return {};
}

bool UiGroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) {
            // Checked before the stop below, so a group that is not interactable refuses even when
            // it ignores its parents. The walk starts at the object itself and skips disabled
            // groups.
            if (!g->interactable) {
                return false;
            }
            if (g->ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

} // namespace engine
