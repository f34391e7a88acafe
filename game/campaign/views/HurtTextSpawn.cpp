// The damage numbers of the battle map.
#include "game/campaign/views/HurtTextSpawn.h"

#include "engine/base/Random.h"
#include "engine/render/WorldText.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/campaign/views/BattleSound.h"
#include "game/core/Utils.h"

namespace {

// Room set aside in each pool so that returning objects rarely reallocates; it is not a cap on the
// pool.
constexpr size_t kReserve = 48;

// Animates only the alpha. The text is the tween's target, so Kill on the text ends the fade.
engine::Tween FadeText(engine::WorldText& text, float alpha, float duration) {
    engine::WorldText* p = &text;
    return engine::Tweens::To(
        p, 1, [p] { return engine::TweenValue::Of(p->color.a); },
        [p](const engine::TweenValue& v) { p->color.a = v.v[0]; }, engine::TweenValue::Of(alpha),
        duration);
}
} // namespace

// The pools and the count start empty in a copy, so two spawners never hand out the same idle
// text.
HurtTextSpawn::HurtTextSpawn(const HurtTextSpawn& other)
    : engine::Component(other), hurtPrefab(other.hurtPrefab), critIcon(other.critIcon),
      critColor(other.critColor), attackUpColor(other.attackUpColor), whiteColor(other.whiteColor) {
}

void HurtTextSpawn::Awake() {
    hurts.reserve(kReserve);
    critIcons.reserve(kReserve);
}

void HurtTextSpawn::SpawnDamageHurtText(int64_t damage, bool isCrit, bool isAttackUp,
                                        engine::Vec3 pos) {
    engine::WorldText* text = nullptr;
    // A pooled handle may have lost its object, so empty ones are dropped until a live text turns
    // up.
    while (!hurts.empty() && text == nullptr) {
        text = hurts.back().Get();
        hurts.pop_back();
    }
    if (text == nullptr) {
        if (!hurtPrefab) {
            return;
        }
        engine::GameObject& copy = engine::Instantiate(hurtPrefab->gameObject(), &gameObject());
        text = copy.GetComponent<engine::WorldText>();
        ++created_;
        if (text == nullptr) {
            return;
        }
    }
    engine::Transform& t = text->transform();
    t.SetPosition(pos);
    // A critical hit wins over the attack-up look when both flags are set.
    if (isCrit) {
        AttachCritIcon(*text);
        text->color = critColor;
        text->SetPixelSize(kCritFontSize);
        PlayBattleSound(kCritSound);
    } else {
        if (isAttackUp) {
            text->color = attackUpColor;
            text->SetPixelSize(kCritFontSize);
        } else {
            text->color = whiteColor;
            text->SetPixelSize(kNormalFontSize);
        }
        StopBattleSounds();
        PlayBattleSound(kHitSound);
    }
    text->SetText(Utils::Concat("-", Utils::SetStringToShort(damage)));

    // A reused text may still carry tweens from its last flight, which would fight the new ones.
    // The fade is tied to the text and the movement to its object, hence two kills.
    engine::Tweens::Kill(*text);
    engine::Tweens::Kill(t.gameObject());
    t.SetLocalScale({0.0f, 0.0f});
    engine::Tweens::Scale(t, 0.2f, 0.2f);
    engine::WorldText* self = text;
    engine::Tweens::LocalMoveY(t, 2.5f, 0.3f)
        .SetRelative()
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([this, self] { OnRiseComplete(*self); });
    // A draw of 0 drifts right by 1, otherwise left by 3. The 0.6 seconds cover the rise and the
    // fall, 0.3 each.
    engine::Tweens::LocalMoveX(t, engine::Random::Range(0, 2) == 0 ? 1.0f : -3.0f, 0.6f)
        .SetRelative()
        .SetEase(engine::Ease::OutCirc);
    text->gameObject().SetActive(true);
}

void HurtTextSpawn::AttachCritIcon(engine::WorldText& text) {
    engine::GameObject* icon = nullptr;
    while (!critIcons.empty() && icon == nullptr) {
        icon = critIcons.back().Get();
        critIcons.pop_back();
    }
    if (icon != nullptr) {
        icon->transform().SetParent(&text.transform(), false);
        icon->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        icon->SetActive(true);
        return;
    }
    if (critIcon) {
        engine::GameObject& copy = engine::Instantiate(*critIcon.Get(), &text.gameObject());
        copy.SetActive(true);
    }
}

void HurtTextSpawn::OnRiseComplete(engine::WorldText& text) {
    engine::Transform& t = text.transform();
    // The icon goes back before the text is pooled; otherwise a later plain hit could reuse the
    // text with the crit icon still attached.
    if (t.childCount() > 0) {
        engine::GameObject& icon = t.GetChild(0).gameObject();
        icon.transform().SetParent(&transform(), false);
        icon.SetActive(false);
        critIcons.emplace_back(&icon);
    }
    engine::WorldText* self = &text;
    // Rising 2.5 and falling 1.5 leaves the text 1 above its start. It joins the pool only when
    // the fall ends, and the next spawn's colour restores the faded alpha.
    engine::Tweens::LocalMoveY(t, -1.5f, 0.3f)
        .SetRelative()
        .SetEase(engine::Ease::InCubic)
        .OnComplete([this, self] {
            self->gameObject().SetActive(false);
            hurts.emplace_back(self);
        });
    FadeText(text, 0.0f, 0.3f);
}

void HurtTextSpawn::RemapReferences(const engine::CloneMap& map) {
    hurtPrefab = map.Remap(hurtPrefab);
    critIcon = map.Remap(critIcon);
}
