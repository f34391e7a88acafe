// Graphic base and the clipped quad every graphic draws with.
#include "engine/ui/Graphic.h"

#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void UiMesh::Quad(SDL_Texture* texture, Rect local, Vec2 uv0, Vec2 uv1, Color color) {
    if (local.width <= 0.0f || local.height <= 0.0f || color.a <= 0.0f) {
        return;
    }
    const Affine2D& m = localToWorld;
    if (clipped && m.b == 0.0f && m.c == 0.0f && m.a != 0.0f && m.d != 0.0f) {
        // Axis-aligned: cut the quad to the mask in local space and the texture with it.
        const Affine2D inv = m.Inverse();
        const Vec2 p0 = inv.Apply({clip.x, clip.y});
        const Vec2 p1 = inv.Apply({clip.x + clip.width, clip.y + clip.height});
        const float cx0 = std::max(local.x, std::min(p0.x, p1.x));
        const float cx1 = std::min(local.x + local.width, std::max(p0.x, p1.x));
        const float cy0 = std::max(local.y, std::min(p0.y, p1.y));
        const float cy1 = std::min(local.y + local.height, std::max(p0.y, p1.y));
        if (cx1 <= cx0 || cy1 <= cy0) {
            return;
        }
        // Clamped: float rounding can put an uncut edge a hair past 1, and a texture coordinate
        // outside 0..1 makes the software renderer drop the quad.
        const float fx0 = std::clamp((cx0 - local.x) / local.width, 0.0f, 1.0f);
        const float fx1 = std::clamp((cx1 - local.x) / local.width, 0.0f, 1.0f);
        const float fy0 = std::clamp((cy0 - local.y) / local.height, 0.0f, 1.0f); // from the bottom
        const float fy1 = std::clamp((cy1 - local.y) / local.height, 0.0f, 1.0f);
        const Vec2 n0{uv0.x + (uv1.x - uv0.x) * fx0, uv1.y + (uv0.y - uv1.y) * fy1};
        const Vec2 n1{uv0.x + (uv1.x - uv0.x) * fx1, uv1.y + (uv0.y - uv1.y) * fy0};
        local = {cx0, cy0, cx1 - cx0, cy1 - cy0};
        uv0 = n0;
        uv1 = n1;
    }
    const Vec2 world[4] = {
        m.Apply({local.x, local.y + local.height}),
        m.Apply({local.x + local.width, local.y + local.height}),
        m.Apply({local.x + local.width, local.y}),
        m.Apply({local.x, local.y}),
    };
    const Vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    list->AddQuad(texture, world, uv, ToSdlColor(color));
}

RectTransform& Graphic::rectTransform() const {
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

void Graphic::Awake() {
    rectTransform();
}

bool Graphic::HitLocal(Vec2 local) const {
    return rectTransform().rect().Contains(local);
}

} // namespace engine
