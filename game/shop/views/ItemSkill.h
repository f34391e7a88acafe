// One skill entry of the shop: the skill's picture, name and level, the lock marker of a skill
// not reached yet and the marker of one that can be bought now. A tap opens the information
// window for a locked skill (not while the tutorial shows a step) and the purchase confirmation
// otherwise.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace engine {
class GameObject;
class Text;
} // namespace engine
struct SkillVo;

class ItemSkill : public engine::Component {
public:
    // The skill number, set on the layout (named so beside the object id every component has).
    int32_t skillId = 1;
    engine::Handle<engine::GameObject> tipImage;
    engine::Handle<engine::GameObject> lockImage;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::GameObject> levelPill;
    SkillVo* data = nullptr;

    ItemSkill() = default;
    ItemSkill(const ItemSkill& other);

    void OnClickBtn();
    void UpdateData();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnRefreshSkill(int32_t skill);
    bool subscribed_ = false;
    bool wired_ = false;
};
