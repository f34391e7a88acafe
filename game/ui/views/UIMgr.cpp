// The window stack.
#include "game/ui/views/UIMgr.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "game/ui/PopUpDialog.h"
#include "game/ui/views/BaseWindows.h"

#include <memory>
#include <string>

namespace {
// Keeps the open windows in windowsStock, top at the back, and the built instances in windowsDict
// for reuse. OpenWindows finds or creates an instance, pauses the old top and enters the new one;
// CloseWindows exits the top and resumes the one beneath. Both containers hold handles that can go
// empty, so stack operations call Prune before they use an entry.
std::unique_ptr<UIMgr>& Slot() {
    static std::unique_ptr<UIMgr> slot;
    return slot;
}
} // namespace

UIMgr& UIMgr::instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new UIMgr());
    }
    return *slot;
}

void UIMgr::ResetForTests() {
    Slot().reset();
}

void UIMgr::Prune() {
    std::erase_if(windowsStock, [](const engine::Handle<BaseWindows>& w) { return !w; });
    std::erase_if(windowsDict, [](const auto& entry) { return !entry.second; });
}

engine::GameObject* UIMgr::Canvas() {
    // Looked up again only when the handle is empty.
    if (!canvas) {
        canvas = engine::Handle<engine::GameObject>(engine::SceneManager::Find("Canvas"));
    }
    return canvas.Get();
}

BaseWindows* UIMgr::Find(WindowsType type) {
    auto it = windowsDict.find(type);
    return it == windowsDict.end() ? nullptr : it->second.Get();
}

BaseWindows* UIMgr::Top() {
    Prune();
    return windowsStock.empty() ? nullptr : windowsStock.back().Get();
}

int UIMgr::Count() {
    Prune();
    return static_cast<int>(windowsStock.size());
}

BaseWindows* UIMgr::Create(WindowsType type) {
    const std::string key = WindowsTemplateKey(type);
    auto tmpl = engine::Templates::Load(key);
    if (!tmpl) {
        engine::Log::Error("UIMgr: no window template " + key);
        return nullptr;
    }
    const engine::Template::Result built = tmpl->Instantiate(Canvas());
    BaseWindows* window = built.root ? built.root->GetComponent<BaseWindows>() : nullptr;
    if (window == nullptr) {
        engine::Log::Error("UIMgr: the template " + key + " has no window component");
        // Without this the unusable object would stay under the canvas.
        if (built.root) {
            engine::Destroy(*built.root);
        }
        return nullptr;
    }
    // Runs once per created instance, so reopening does not add listeners twice; OnEnter runs at
    // each opening.
    window->Register();
    windowsDict[type] = engine::Handle<BaseWindows>(window);
    return window;
}

void UIMgr::OpenWindows(WindowsType type, std::string_view data) {
    Prune();
    BaseWindows* window = Find(type);
    if (window == nullptr) {
        window = Create(type);
        if (window == nullptr) {
            return;
        }
    }
    // The depth before the push: the first window gets 0, the third gets 2.
    const int order = static_cast<int>(windowsStock.size());
    if (!windowsStock.empty()) {
        BaseWindows* top = windowsStock.back().Get();
        // The request is dropped, not queued, when this type is already on top or the top is a
        // pop-up such as TextTipDialog.
        if (top->ClassName() == WindowsTypeName(type) ||
            dynamic_cast<PopUpDialog*>(top) != nullptr) {
            return;
        }
        top->OnPause();
    }
    windowsStock.push_back(engine::Handle<BaseWindows>(window));
    window->OnEnter(order, data);
}

void UIMgr::CloseWindows(std::string_view data) {
    Prune();
    if (windowsStock.empty()) {
        engine::Log::Warning("no enough windows");
        return;
    }
    BaseWindows* top = windowsStock.back().Get();
    // Popped before OnExit, so calls made from there see the stack without this window.
    windowsStock.pop_back();
    top->OnExit();
    if (!windowsStock.empty()) {
        windowsStock.back()->OnResume(data);
    }
}

void UIMgr::JumpToPanel(WindowsType type, std::string_view data) {
    Prune();
    BaseWindows* window = Find(type);
    // Already on top: it is not entered again and data is not delivered.
    if (window != nullptr && !windowsStock.empty() && windowsStock.back().Get() == window) {
        return;
    }
    // Leaves the bottom window in place and, unlike CloseWindows, resumes none of those uncovered.
    // From three windows, the third and second exit and the new one enters at order 1.
    while (windowsStock.size() > 1) {
        BaseWindows* top = windowsStock.back().Get();
        windowsStock.pop_back();
        top->OnExit();
    }
    OpenWindows(type, data);
}

void UIMgr::RegisterWindows(WindowsType type, BaseWindows& windows) {
    // Takes in a window that already exists; it is not pushed until OpenWindows asks for its type.
    windows.Register();
    windowsDict[type] = engine::Handle<BaseWindows>(&windows);
}
