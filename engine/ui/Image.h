// Images: a sprite drawn simple (stretched), sliced (nine patches, borders kept at their pixel
// size) or filled (a fraction shown, horizontally, vertically or radially: bars, cooldowns).
// Without a sprite an image is a plain rectangle of its colour. RawImage shows any texture,
// render textures included.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
    // 3 left (where the filled part starts).
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    // Sliced borders in sprite pixels: left, bottom, right, top.
    float border[4] = {0, 0, 0, 0};
    bool preserveAspect = false;
    // Pointer hits need at least this sprite alpha (0: the whole rectangle hits).
    float alphaHitTestMinimumThreshold = 0.0f;

    void Populate(UiMesh& mesh) override;
    bool HitLocal(Vec2 local) const override;

private:
    void PopulateRadial(UiMesh& mesh, Rect r, Color c, SDL_Texture* tex, Vec2 uv0, Vec2 uv1);
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    // The part of the texture shown: x, y from the bottom-left, in 0..1.
    Rect uvRect{0, 0, 1, 1};

    void Populate(UiMesh& mesh) override;
};

// Multiplies the alpha of everything under it; can make its tree non-interactable and let
// pointers through.
class CanvasGroup : public UiBehaviour {
public:
    CanvasGroup() : UiBehaviour(Kind::Group) {}

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips everything under it to its rectangle, for drawing and pointer hits (scroll views).
class RectMask2D : public UiBehaviour {
public:
    RectMask2D() : UiBehaviour(Kind::Mask) {}
};

} // namespace engine
