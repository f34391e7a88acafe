// Floats the damage of each attack up from the front line as "-N": larger and coloured for a
// critical hit (with the crit icon) or while the attack-up buff runs, white otherwise. Texts
// and icons are pooled; only an empty pool makes a new one.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class WorldText;
} // namespace engine

class HurtTextSpawn : public engine::Component {
public:
    // Templates (inactive objects of the view's tree).
    engine::Handle<engine::WorldText> hurtPrefab;
    engine::Handle<engine::GameObject> critIcon;
    engine::Color critColor{1.0f, 0.85f, 0.2f, 1.0f};
    engine::Color attackUpColor{1.0f, 0.45f, 0.35f, 1.0f};
    engine::Color whiteColor = engine::Color::White();
    // Idle texts and icons.
    std::vector<engine::Handle<engine::WorldText>> hurts;
    std::vector<engine::Handle<engine::GameObject>> critIcons;

    static constexpr int kCritFontSize = 44;
    static constexpr int kNormalFontSize = 37;
    // Battle sounds of a critical and of a plain hit.
    static constexpr int kCritSound = 0;
    static constexpr int kHitSound = 1;

    HurtTextSpawn() = default;
    HurtTextSpawn(const HurtTextSpawn& other);

    void SpawnDamageHurtText(int64_t damage, bool isCrit, bool isAttackUp, engine::Vec3 pos);

    // Texts made so far (pooled or flying), for tests and benchmarks.
    int createdCount() const { return created_; }

protected:
    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void AttachCritIcon(engine::WorldText& text);
    void OnRiseComplete(engine::WorldText& text);

    int created_ = 0;
};
