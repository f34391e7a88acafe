// The doubled achievement reward: data "<achievement id>.<stage index>.<mode>". Mode "0" offers
// an ad (the Award button gets the whole data), any other mode a share; either receives the
// stage again as an ad reward.
#pragma once

#include "game/ui/views/Dialog.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class LocalizedText;
} // namespace engine
class Award;

class DoubleRewardDialog : public Dialog {
public:
    engine::Handle<Award> award;
    engine::Handle<engine::Button> shareBtn;
    engine::Handle<engine::LocalizedText> titleText;
    engine::Handle<engine::LocalizedText> contentText;
    int32_t achieveId = 0;
    int32_t stageIndex = 0;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnClickShareBtn();
    std::string_view ClassName() const override { return "DoubleRewardDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
