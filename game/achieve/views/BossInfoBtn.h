// One of the achievement panel's recent bosses: its avatar and the local time it was chased
// away ("MM/dd HH:mm"). A press puts the followers it scared off into the localization parameter
// "bossKillInfo" and opens the boss information dialog.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/Boss.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
class Text;
} // namespace engine

class BossInfoBtn : public engine::Component {
public:
    engine::Handle<engine::Text> time;
    engine::Handle<engine::Image> avator;
    // Avatars by boss id - 1.
    std::vector<std::shared_ptr<engine::Sprite>> bossAvators;
    Boss data;

    // None hides the button.
    void SetData(const Boss* boss);
    void OnClickSelf();

    // "MM/dd HH:mm" of Unix seconds in local time; "0" when the stamp is not above 0.
    static std::string KillTimeText(int64_t unixSeconds);

protected:
    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool hasData_ = false;
};
