// Things a canvas draws: the base of images, raw images and texts. A graphic fills its
// RectTransform's rectangle; it is a ray-cast target (takes pointer input) unless raycastTarget
// is off. Selectables tint their target graphic through `tint`.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>

struct SDL_Texture;

namespace engine {

class DrawList;
class RectTransform;
class Camera;

// Where and how a graphic draws this frame: the draw list, the object's local-to-world matrix,
// the inherited alpha of canvas groups and the clipping rectangle of masks (world space).
struct UiMesh {
    DrawList* list = nullptr;
    Affine2D localToWorld;
    float alpha = 1.0f;
    bool clipped = false;
    Rect clip; // world space, when clipped

    // A quad over `local` (local space, y up) showing `uv` (texture coordinates, v down: the
    // top-left corner and the bottom-right corner). Clipped when the matrix has no rotation.
    void Quad(SDL_Texture* texture, Rect local, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color);
};

// Answers whether a screen point may hit a graphic on the same object (shaped buttons and
// images): any component of the object that implements it can veto a hit.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) = 0;
};

// The base of the components the canvas looks at when it walks its tree (graphics, canvas
// groups, masks): one type check per component tells them apart, which keeps the per-frame walk
// cheap.
class UiBehaviour : public Component {
public:
    enum class Kind : uint8_t { Graphic, Group, Mask };
    Kind uiKind() const { return kind_; }

protected:
    explicit UiBehaviour(Kind kind) : kind_(kind) {}
    UiBehaviour(const UiBehaviour&) = default;

private:
    Kind kind_;
};

class Graphic : public UiBehaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into the colour; set by selectables' press transitions.
    Color tint = Color::White();

    RectTransform& rectTransform() const;

    // Appends the graphic's geometry.
    virtual void Populate(UiMesh& mesh) = 0;
    // Whether a point of the graphic's local space hits it (the rectangle, by default).
    virtual bool HitLocal(Vec2 local) const;

protected:
    Graphic() : UiBehaviour(Kind::Graphic) {}
    void Awake() override;

    // Copies look the rectangle up again on their own object.
    Graphic(const Graphic& other)
        : UiBehaviour(other), color(other.color), raycastTarget(other.raycastTarget),
          tint(other.tint) {}

    Color FinalColor(float alpha) const {
        Color c = color * tint;
        c.a *= alpha;
        return c;
    }

private:
    mutable Handle<RectTransform> rect_; // found on first use
};

} // namespace engine
