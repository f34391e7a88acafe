// Tweens of interface values: anchored positions, sizes, alpha of graphics and canvas groups,
// colours and fill amounts. Each is bound to its component's lifetime (see engine/tween).
#pragma once

#include "engine/base/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class RectTransform;
class Graphic;
class CanvasGroup;
class Image;

class UiTweens {
public:
    static Tween AnchoredMove(RectTransform& rect, Vec2 end, float duration);
    static Tween AnchoredMoveX(RectTransform& rect, float end, float duration);
    static Tween AnchoredMoveY(RectTransform& rect, float end, float duration);
    static Tween SizeDelta(RectTransform& rect, Vec2 end, float duration);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween ColorTo(Graphic& graphic, Color end, float duration);
    static Tween FillAmount(Image& image, float end, float duration);
};

} // namespace engine
