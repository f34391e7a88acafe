// The receive burst.
#include "game/achieve/views/ReceiveEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

#include <cmath>
#include <numbers>

// Plays a burst of sparks over a target: Play moves the effect under the target as its last child,
// centres it and starts a move and a fade on each usable spark. The effect deactivates itself when
// the last spark's fade completes, which also clears playing_.
void ReceiveEffect::Play(engine::RectTransform& target) {
    gameObject().transform().SetParent(&target.gameObject().transform(), false);
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) {
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->SetAnchoredPosition({0, 0});
    }
    gameObject().transform().SetAsLastSibling();
    gameObject().SetActive(true);
    playing_ = true;
    const size_t n = sparks.size();
    for (size_t i = 0; i < n; ++i) {
        engine::Image* spark = sparks[i].Get();
        if (spark == nullptr) {
            continue;
        }
        auto* rt = spark->GetComponent<engine::RectTransform>();
        if (rt == nullptr) {
            continue;
        }
        // Tweens left from a running burst would keep moving and fading the spark against the new
        // ones.
        engine::Tweens::Kill(*rt);
        engine::Tweens::Kill(*spark);
        // Spreads the sparks evenly over a full turn: with 8 sparks, index 2 gets a quarter turn
        // and flies to (0, radius).
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                        static_cast<float>(std::max<size_t>(n, 1));
        rt->SetAnchoredPosition({0, 0});
        spark->color.a = 1.0f;
        engine::UiTweens::AnchoredMove(*rt, {std::cos(a) * radius, std::sin(a) * radius}, duration)
            .SetEase(engine::Ease::OutQuad);
        auto fade = engine::UiTweens::Fade(*spark, 0.0f, duration).SetEase(engine::Ease::InQuad);
        // The fades share one duration, so the last spark's end stands for the whole burst. The
        // handle is resolved again at that moment, in case the effect is gone by then.
        if (i + 1 == n) {
            const engine::Handle<ReceiveEffect> self(this);
            fade.OnComplete([self] {
                if (ReceiveEffect* e = self.Get()) {
                    e->playing_ = false;
                    e->gameObject().SetActive(false);
                }
            });
        }
    }
}

void ReceiveEffect::RemapReferences(const engine::CloneMap& map) {
    engine::Component::RemapReferences(map);
    for (auto& s : sparks) {
        s = map.Remap(s);
    }
}
