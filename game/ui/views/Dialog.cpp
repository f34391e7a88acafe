// The plain dialog and the quit question.
#include "game/ui/views/Dialog.h"

#include "engine/render/Application.h"
#include "engine/ui/Selectable.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

// Wires the optional buttons to their handlers at registration and moves the handles over to the
// copies when a window is cloned. Each override calls its base first, so the quit question also
// gets a working close button.
void Dialog::Register() {
    BaseWindows::Register();
    if (closeBtn) {
        closeBtn->onClick.AddListener([this] { OnClickCloseBtn(); });
    }
}

void Dialog::OnClickCloseBtn() {
    UIMgr::instance().CloseWindows();
    PlayUiSound(1);
}

void Dialog::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    closeBtn = map.Remap(closeBtn);
}

void ExitGameDialog::Register() {
    Dialog::Register();
    if (sureBtn) {
        sureBtn->onClick.AddListener([this] { OnClickSureBtn(); });
    }
}

void ExitGameDialog::OnClickSureBtn() {
    PlayUiSound(0);
    // A set quitGame replaces the default completely; with neither it nor a running application,
    // the click gives just the sound.
    if (quitGame) {
        quitGame();
    } else if (engine::Application* app = engine::Application::Current()) {
        app->Quit();
    }
}

void ExitGameDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    sureBtn = map.Remap(sureBtn);
}
