/*
 * Builds tweens for interface components by giving Tweens::To a target, the number of animated
 * channels, a getter, a setter, an end value and a duration. Nothing is stored here: the getter
 * and setter capture a plain pointer to the component, and the same pointer is passed as the
 * target. Positions are written through SetAnchoredPosition, while sizes, colours, alpha and fill
 * are written straight to their members.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween UiTweens::AnchoredMove(RectTransform& r, Vec2 end, float duration) {
    RectTransform* p = &r;
    return Tweens::To(
        p, 2, [p] { return TweenValue::Of(p->anchoredPosition()); },
        [p](const TweenValue& v) { p->SetAnchoredPosition(v.AsVec2()); }, TweenValue::Of(end),
        duration);
}

// The setter reads the current y at every step instead of remembering it from the start, so a move
// along y can run on the same rectangle at the same time without either undoing the other.
Tween UiTweens::AnchoredMoveX(RectTransform& r, float end, float duration) {
    RectTransform* p = &r;
    return Tweens::To(
        p, 1, [p] { return TweenValue::Of(p->anchoredPosition().x); },
        [p](const TweenValue& v) {
            p->SetAnchoredPosition({v.v[0], p->anchoredPosition().y});
        },
        TweenValue::Of(end), duration);
}

Tween UiTweens::AnchoredMoveY(RectTransform& r, float end, float duration) {
    RectTransform* p = &r;
    return Tweens::To(
        p, 1, [p] { return TweenValue::Of(p->anchoredPosition().y); },
        [p](const TweenValue& v) {
            p->SetAnchoredPosition({p->anchoredPosition().x, v.v[0]});
        },
        TweenValue::Of(end), duration);
}

Tween UiTweens::SizeDelta(RectTransform& r, Vec2 end, float duration) {
    RectTransform* p = &r;
    return Tweens::To(
        p, 2, [p] { return TweenValue::Of(p->sizeDelta); },
        [p](const TweenValue& v) { p->sizeDelta = v.AsVec2(); }, TweenValue::Of(end), duration);
}

// Touches the alpha channel alone, so red, green and blue can be changed elsewhere during the
// fade.
Tween UiTweens::Fade(Graphic& g, float alpha, float duration) {
    Graphic* p = &g;
    return Tweens::To(
        p, 1, [p] { return TweenValue::Of(p->color.a); },
        [p](const TweenValue& v) { p->color.a = v.v[0]; }, TweenValue::Of(alpha), duration);
}

Tween UiTweens::Fade(CanvasGroup& g, float alpha, float duration) {
    CanvasGroup* p = &g;
    return Tweens::To(
        p, 1, [p] { return TweenValue::Of(p->alpha); },
        [p](const TweenValue& v) { p->alpha = v.v[0]; }, TweenValue::Of(alpha), duration);
}

// Animates four channels including alpha, so running it together with Fade on one graphic makes
// both write alpha.
Tween UiTweens::ColorTo(Graphic& g, Color end, float duration) {
    Graphic* p = &g;
    return Tweens::To(
        p, 4, [p] { return TweenValue::Of(p->color); },
        [p](const TweenValue& v) { p->color = v.AsColor(); }, TweenValue::Of(end), duration);
}

Tween UiTweens::FillAmount(Image& image, float end, float duration) {
    Image* p = &image;
    return Tweens::To(
        p, 1, [p] { return TweenValue::Of(p->fillAmount); },
        [p](const TweenValue& v) { p->fillAmount = v.v[0]; }, TweenValue::Of(end), duration);
}

} // namespace engine
