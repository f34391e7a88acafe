// The second form of the consent window, for a screen that shows it by itself (no window type
// opens it; the loading screen shows it on a first start): before consent it hides the consented
// view only and leaves the consent controls as its template shows them; it logs the consent flag
// on entering and on consenting. Refusing leads to the think-again dialog.
#pragma once

#include "game/ui/views/Dialog.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

class Privacylog : public Dialog {
public:
    engine::Handle<engine::GameObject> Ga;
    engine::Handle<engine::GameObject> Ga1;
    engine::Handle<engine::GameObject> Ga2;
    engine::Handle<engine::Button> policyBtn;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "Privacylog"; }

    void Consent();
    void Disagree();
    void OnPolicy();
    // Closes the form: the top window of the stack, or the form its screen shows by itself.
    void Close();

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
