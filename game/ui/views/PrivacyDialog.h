// The privacy consent. Before consent it shows the terms with the consent and refusal buttons
// (Ga1, Ga2); once given, only the view of a player who has consented (Ga) with its close
// button. Consenting sets the player's Kai and closes; refusing closes and opens the think-again
// dialog, which opens it again.
#pragma once

#include "game/ui/views/Dialog.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

class PrivacyDialog : public Dialog {
public:
    engine::Handle<engine::GameObject> Ga;
    engine::Handle<engine::GameObject> Ga1;
    engine::Handle<engine::GameObject> Ga2;
    engine::Handle<engine::Button> policyBtn;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "PrivacyDialog"; }

    void Exit();
    void Consent();
    void Disagree();

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
