// The think-again dialog.
#include "game/ui/views/ThinkDialog.h"

#include "engine/render/Application.h"
#include "engine/ui/Selectable.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

// Offers two ways on from a refusal: Exit runs quitGame if one is set and otherwise asks the
// current application to quit, while Thinks goes back to the consent window.
void ThinkDialog::Register() {
    Dialog::Register();
    if (exitBtn) {
        exitBtn->onClick.AddListener([this] { Exit(); });
    }
    if (thinkBtn) {
        thinkBtn->onClick.AddListener([this] { Thinks(); });
    }
}

void ThinkDialog::Exit() {
    PlayUiSound(0);
    if (quitGame) {
        quitGame();
    } else if (engine::Application* app = engine::Application::Current()) {
        app->Quit();
    }
}

void ThinkDialog::Thinks() {
    PlayUiSound(0);
    // Closing comes first, since CloseWindows would otherwise pop the consent window just opened.
    UIMgr::instance().CloseWindows();
    UIMgr::instance().OpenWindows(WindowsType::PrivacyDialog);
}

void ThinkDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    exitBtn = map.Remap(exitBtn);
    thinkBtn = map.Remap(thinkBtn);
}
