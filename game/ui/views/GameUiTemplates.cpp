// Template registrations of the game's windows and widgets.
#include "game/ui/views/GameUiTemplates.h"

#include "engine/assets/Assets.h"
#include "engine/base/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "game/ui/views/Dialog.h"
#include "game/ui/views/TextTipDialog.h"

using engine::ComponentRegistry;
using engine::TemplateFields;

namespace {

template <class T>
void WindowFields(const char* type) {
    TemplateFields::Member(type, "canvas", &T::canvas);
    TemplateFields::Member(type, "canvasGroup", &T::canvasGroup);
}

} // namespace

void RegisterGameUiTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterUiTemplates();

    ComponentRegistry::Register<Dialog>("Dialog");
    WindowFields<Dialog>("Dialog");

    ComponentRegistry::Register<PlaceholderWindow>("PlaceholderWindow");
    WindowFields<PlaceholderWindow>("PlaceholderWindow");
    TemplateFields::Member("PlaceholderWindow", "windowClass", &PlaceholderWindow::windowClass);

    ComponentRegistry::Register<TextTipDialog>("TextTipDialog");
    WindowFields<TextTipDialog>("TextTipDialog");
    TemplateFields::Member("TextTipDialog", "tipContent", &TextTipDialog::tipContent);
    TemplateFields::Member("TextTipDialog", "content", &TextTipDialog::content);
}

std::optional<std::filesystem::path> ResolveGameTemplate(std::string_view key) {
    constexpr std::string_view kWindows = "Assets/Res/Windows/";
    constexpr std::string_view kPrefab = ".prefab";
    if (key.starts_with(kWindows) && key.ends_with(kPrefab)) {
        const std::string_view name =
            key.substr(kWindows.size(), key.size() - kWindows.size() - kPrefab.size());
        bool plain = !name.empty();
        for (char c : name) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '_';
            plain = plain && ok;
        }
        if (!plain) {
            return std::nullopt;
        }
        std::filesystem::path file =
            engine::Paths::AssetsDir() / "windows" / (std::string(name) + ".json");
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            return file;
        }
    }
    if (auto file = engine::Assets::Catalog().ResolveAddress(key);
        file && file->type == "template") {
        return file->path;
    }
    return engine::Templates::DefaultResolve(key);
}

void UseGameTemplates() {
    engine::Templates::SetResolver(&ResolveGameTemplate);
}
