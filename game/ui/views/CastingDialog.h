// The gender choice: man, woman or neutral; each closes the window and asks for confirmation.
#pragma once

#include "game/ui/views/Dialog.h"

namespace engine {
class Button;
}

class CastingDialog : public Dialog {
public:
    engine::Handle<engine::Button> manBtn;
    engine::Handle<engine::Button> womanBtn;
    engine::Handle<engine::Button> neutralBtn;

    void Register() override;
    std::string_view ClassName() const override { return "CastingDialog"; }

    void ManButton();
    void WomanButton();
    void NeutralButton();

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Choose(std::string_view sex);
};
