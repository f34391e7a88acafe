// The battle map view: shows the selected level's continent, unconquered below and conquered
// above, with the conquered picture revealed from the bottom as damage accumulates; turns a tap
// on the map into an attack on the current level, and shows each attack's feedback (marching
// formations, fire along the front, a short shake, the damage number) at most every 0.15 s.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace engine {
class SpriteRenderer;
}
class SonFormatSpawn;
class HurtTextSpawn;

class BattleController : public engine::Component {
public:
    // Shows the unconquered picture ("redmap" + level from the "redmap" atlas).
    engine::Handle<engine::SpriteRenderer> map;
    // Shows the conquered picture ("map" + level) under the reveal mask; its sprite gives the
    // map's size and the outline of the front line.
    engine::Handle<engine::SpriteRenderer> maskMap;
    engine::Handle<SonFormatSpawn> sonFormatSpawn;
    engine::Handle<HurtTextSpawn> hurtTextSpawn;
    float lastAttackTime = -999.0f;
    int32_t _level = 0;
    // The reveal mask's texture offset; only y changes.
    engine::Vec2 maskUV{0.0f, 0.0f};
    engine::Vec2 mapSize{0.0f, 0.0f};

    // Feedback is shown at most this often; the attacks themselves always count.
    static constexpr float kFeedbackGap = 0.15f;

    BattleController() = default;
    BattleController(const BattleController& other);
    ~BattleController() override;

    void OnActive();
    void OnDisActive();
    void OnClickMap();

    void OnSelectLevel(int32_t level);
    void OnAttackComplete(int64_t damage, bool isCrit, bool isAttackUp);
    void OnPasslevel();

    // The mask offset of a conquered ratio: 0.9 - max(r, 0.1).
    static float MaskOffsetFor(float ratio);
    void ApplyMask(float ratio);
    // The horizontal extent of the outline at height v (0..1) of the conquered picture, in map
    // widths centred on the map; (0, 0) when the row is empty.
    engine::Vec2 GetMapXRange(float v) const;

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowLevelMap();
    void Unsubscribe();

    bool subscribed_ = false;
};
