// The back button.
#include "game/ui/views/BackButton.h"

#include "engine/base/Log.h"
#include "engine/render/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/guide/GuideManager.h"
#include "game/ui/PopUpDialog.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/UIMgr.h"

#include <algorithm>
#include <utility>
#include <vector>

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

struct ViewHandler {
    engine::Handle<engine::Component> view;
    BackButton::Handler handler;
};

// Oldest first; views are held by handle, so a destroyed view's entry reads as empty.
std::vector<ViewHandler>& Handlers() {
    static std::vector<ViewHandler> handlers;
    return handlers;
}

void DropStale() {
    auto& all = Handlers();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const ViewHandler& h) { return !h.view || !h.handler; }),
              all.end());
}

// Offers the press to the handlers of the views inside `window`, newest first.
bool OfferToViews(const BaseWindows& window) {
    DropStale();
    // A copy: a handler may add or remove handlers while it runs.
    const std::vector<ViewHandler> handlers = Handlers();
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        engine::Component* view = it->view.Get();
        if (view == nullptr || !view->enabled() || !view->gameObject().activeInHierarchy() ||
            !view->transform().IsChildOf(window.transform())) {
            continue;
        }
        if (it->handler()) {
            return true;
        }
    }
    return false;
}

} // namespace

void BackButton::AddHandler(engine::Component& view, Handler handler) {
    RemoveHandler(view);
    Handlers().push_back({engine::Handle<engine::Component>(&view), std::move(handler)});
}

void BackButton::RemoveHandler(const engine::Component& view) {
    auto& all = Handlers();
    const engine::ObjectId id = view.id();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [id](const ViewHandler& h) { return h.view.id() == id; }),
              all.end());
    DropStale();
}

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
    if (OfferToViews(*top)) {
        return;
    }
    if (IsPanel(top->ClassName())) {
        ui.OpenWindows(WindowsType::ExitGameDialog);
    } else {
        ui.CloseWindows();
    }
}
