// The plain closable dialog: its close button closes the top window with a sound.
#pragma once

#include "game/ui/views/BaseWindows.h"

#include <functional>
#include <string>

namespace engine {
class Button;
}

class Dialog : public BaseWindows {
public:
    // The close button, wired to OnClickCloseBtn at registration (optional).
    engine::Handle<engine::Button> closeBtn;

    void Register() override;
    // Closes the top window (no data) and plays sound effect 1.
    void OnClickCloseBtn();
    std::string_view ClassName() const override { return "Dialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

// The back button's "quit the game?" question: its confirm button ends the run (the archive is
// saved on the way out), its close button keeps playing.
class ExitGameDialog : public Dialog {
public:
    engine::Handle<engine::Button> sureBtn;
    // What quitting does; empty: asks the running application to stop.
    static inline std::function<void()> quitGame;

    void Register() override;
    void OnClickSureBtn();
    std::string_view ClassName() const override { return "ExitGameDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

// A window whose own content a later part of the game fills in; it carries the class name its
// template gives, so the manager's "same window on top" check treats it as that window.
class PlaceholderWindow : public Dialog {
public:
    std::string windowClass;
    std::string_view ClassName() const override { return windowClass; }
};
