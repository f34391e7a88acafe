// The settings window: music and effect volumes (applied at once and kept in the archive's audio
// data), the display language stepped with two arrows through the six languages (every visible
// text switches), the privacy policy and more games in the browser, and the gender choice.
#pragma once

#include "game/ui/views/Dialog.h"

#include <cstdint>

namespace engine {
class Button;
class Slider;
class Text;
} // namespace engine

class SetDialog : public Dialog {
public:
    engine::Handle<engine::Slider> slider;  // music volume
    engine::Handle<engine::Slider> slider1; // effect volume
    engine::Handle<engine::Text> languageText;
    engine::Handle<engine::Button> leftBtn;
    engine::Handle<engine::Button> rightBtn;
    engine::Handle<engine::Button> policyBtn;
    engine::Handle<engine::Button> moreGameBtn;
    engine::Handle<engine::Button> genderBtn;
    // The language shown (a LanguageType value).
    int32_t _currentIndex = 0;

    void Register() override;
    std::string_view ClassName() const override { return "SetDialog"; }

    void Exit();
    void OnClick(int dir);
    void OnPolicy();
    void MusicVolume(float value);
    void PrivacyVolume(float value);
    void MoreGame();
    // Opens the gender choice.
    void OnGender();

    // Each language's name in that language, as the arrows show it.
    static std::string_view LanguageLabel(int32_t index);

protected:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowLanguage();
};
