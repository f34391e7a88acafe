// One of the battle panel's six skill buttons: casts its skill on a tap, shows the cast time and
// the cooldown as fills, shows the skill's description while held (a long press casts nothing),
// and offers the cooldown reset for skills 1 to 4 when tapped during their cooldown.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
class Skill;

class SkillBtn : public engine::Component {
public:
    Skill* skill = nullptr;
    // The skill number, 1 to 6, set on the layout (its field "id"; the engine objects own id()).
    int32_t skillId = 0;
    // The cast-time fill (inside its frame object) and the cooldown fill.
    engine::Handle<engine::Image> timeSlider;
    engine::Handle<engine::Image> cdSlider;
    engine::Handle<engine::GameObject> lockObj;
    // Inside their frame objects.
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> des;
    int32_t level = 0;
    bool isCasting = false;
    bool isCd = false;
    float downTime = -1.0f;

    static constexpr float kLongPress = 0.5f;

    SkillBtn() = default;
    SkillBtn(const SkillBtn& other);

    void OnClickSkillBtn();
    void OnDown();
    void OnUp();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    static void ShowFrame(engine::Component* inFrame, bool show);
    void ShowDescription();

    engine::Button* button_ = nullptr;
};
