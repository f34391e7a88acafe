// The back button.
#include "game/ui/views/BackButton.h"

#include "engine/base/Log.h"
#include "engine/render/Input.h"
#include "game/guide/GuideManager.h"
#include "game/ui/PopUpDialog.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/UIMgr.h"

namespace {

bool IsPanel(std::string_view name) {
    for (WindowsType t :
         {WindowsType::MainPanel, WindowsType::SpawnPanel, WindowsType::FigurePanel,
          WindowsType::ShopPanel, WindowsType::AchievePanel, WindowsType::BattlePanel}) {
        if (WindowsTypeName(t) == name) {
            return true;
        }
    }
    return false;
}

} // namespace

void BackButton::Update() {
    if (engine::Input::BackPressed()) {
        OnBack();
    }
}

void BackButton::OnBack() {
    // A guide step holds every input but its highlighted control: the back button too.
    if (GuideManager::instance().isGuiding) {
        engine::Log::Info("back: held while a guide step shows");
        return;
    }
    UIMgr& ui = UIMgr::instance();
    BaseWindows* top = ui.Top();
    if (top == nullptr || dynamic_cast<PopUpDialog*>(top) != nullptr) {
        return;
    }
    if (IsPanel(top->ClassName())) {
        ui.OpenWindows(WindowsType::ExitGameDialog);
    } else {
        ui.CloseWindows();
    }
}
