// The gender confirmation: shows the chosen gender; "again" goes back to the choice, "confirm"
// stores it in the player record and sends the analytics event "SelectSex<n>".
#pragma once

#include "game/ui/views/Dialog.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
class LocalizedText;
} // namespace engine

class CofirmDialog : public Dialog {
public:
    engine::Handle<engine::Button> anewBtn;
    engine::Handle<engine::Button> affirmBtn;
    // The chosen gender's icon and name (term "Sex0" to "Sex2").
    engine::Handle<engine::LocalizedText> sexText;
    std::vector<engine::Handle<engine::GameObject>> sexIcons;
    int32_t sex = 0;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "CofirmDialog"; }

    void Anew();
    void Affirm();

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
