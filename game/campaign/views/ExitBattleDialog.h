// Asks before leaving the battle while a skill buff runs: leaving ends every buff.
#pragma once

#include "game/ui/views/BaseWindows.h"

namespace engine {
class Button;
}

class ExitBattleDialog : public BaseWindows {
public:
    engine::Handle<engine::Button> closeBtn;
    engine::Handle<engine::Button> sureBtn;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "ExitBattleDialog"; }

    void OnClickCloseBtn();
    void OnClickSureExitBtn();

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool wired_ = false;
};
