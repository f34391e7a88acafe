// Asked after refusing the privacy terms: leave the game, or read the terms again (the consent
// window opens again with its consent controls).
#pragma once

#include "game/ui/views/Dialog.h"

#include <functional>

namespace engine {
class Button;
}

class ThinkDialog : public Dialog {
public:
    engine::Handle<engine::Button> exitBtn;
    engine::Handle<engine::Button> thinkBtn;
    // What leaving does; empty: asks the running application to stop (tests replace it).
    static inline std::function<void()> quitGame;

    void Register() override;
    std::string_view ClassName() const override { return "ThinkDialog"; }

    void Exit();
    void Thinks();

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
