// The gender choice.
#include "game/ui/views/CastingDialog.h"

#include "engine/ui/Selectable.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

// Connects three buttons to one path: each handler passes its digit to Choose, which hands it to
// the confirmation window as text. A button the template leaves unset is skipped.
void CastingDialog::Register() {
    Dialog::Register();
    if (manBtn) {
        manBtn->onClick.AddListener([this] { ManButton(); });
    }
    if (womanBtn) {
        womanBtn->onClick.AddListener([this] { WomanButton(); });
    }
    if (neutralBtn) {
        neutralBtn->onClick.AddListener([this] { NeutralButton(); });
    }
}

// Closes first, while this window is on top; the other order would close the confirmation just
// opened.
void CastingDialog::Choose(std::string_view sex) {
    UIMgr::instance().CloseWindows();
    UIMgr::instance().OpenWindows(WindowsType::CofirmDialog, sex);
    PlayUiSound(0);
}

void CastingDialog::ManButton() {
    Choose("1");
}

void CastingDialog::WomanButton() {
    Choose("2");
}

void CastingDialog::NeutralButton() {
    Choose("0");
}

void CastingDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    manBtn = map.Remap(manBtn);
    womanBtn = map.Remap(womanBtn);
    neutralBtn = map.Remap(neutralBtn);
}
