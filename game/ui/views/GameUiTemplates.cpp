// Template registrations of the game's windows and widgets.
#include "game/ui/views/GameUiTemplates.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "game/ui/views/BackButton.h"
#include "game/ui/views/CustomButton.h"
#include "game/ui/views/CustomDotButton.h"
#include "game/ui/views/CustomImage.h"
#include "game/ui/views/Dialog.h"
#include "game/ui/views/MainPanel.h"
#include "game/ui/views/RedBlink.h"
#include "game/ui/views/RewardShow.h"
#include "game/ui/views/TextTipDialog.h"

#include <initializer_list>

using engine::ComponentRegistry;
using engine::TemplateFields;

namespace {

// Setters are filed under a type name, so every window type below calls this under its own name to
// make the two shared canvas fields settable from its template.
template <class T>
void WindowFields(const char* type) {
    TemplateFields::Member(type, "canvas", &T::canvas);
    TemplateFields::Member(type, "canvasGroup", &T::canvasGroup);
}

// Gives `to` the setters that `from` has for these fields (a subclass takes its base's fields).
void Alias(std::string_view from, std::string_view to, std::initializer_list<const char*> fields) {
    // A field that the source type has no setter for is skipped silently, so a misspelled name
    // shows up only as a template value without effect. The source type must be registered before
    // this runs.
    for (const char* f : fields) {
        if (const TemplateFields::Setter* setter = TemplateFields::Find(from, f)) {
            TemplateFields::Add(to, f, *setter);
        }
    }
}

} // namespace

void RegisterGameUiTemplates() {
    // The flag lives as long as the program, so a second call returns before it touches the
    // registries.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // The engine's own types have to come first: the Alias calls below copy setters from "Button"
    // and "Image", and would find none if this ran later.
    engine::RegisterUiTemplates();

    ComponentRegistry::Register<Dialog>("Dialog");
    WindowFields<Dialog>("Dialog");
    TemplateFields::Member("Dialog", "closeBtn", &Dialog::closeBtn);

    ComponentRegistry::Register<ExitGameDialog>("ExitGameDialog");
    WindowFields<ExitGameDialog>("ExitGameDialog");
    TemplateFields::Member("ExitGameDialog", "closeBtn", &ExitGameDialog::closeBtn);
    TemplateFields::Member("ExitGameDialog", "sureBtn", &ExitGameDialog::sureBtn);

    // MainPanel derives from BaseWindows and not from Dialog, so there is no closeBtn here. The
    // references listed are the same ones that its copy constructor and RemapReferences handle; a
    // new one has to be added in all three places.
    ComponentRegistry::Register<MainPanel>("MainPanel");
    WindowFields<MainPanel>("MainPanel");
    TemplateFields::Member("MainPanel", "sonCountText", &MainPanel::sonCountText);
    TemplateFields::Member("MainPanel", "speedText", &MainPanel::speedText);
    TemplateFields::Member("MainPanel", "coinText", &MainPanel::coinText);
    TemplateFields::Member("MainPanel", "shopRedDot", &MainPanel::shopRedDot);
    TemplateFields::Member("MainPanel", "achieveRedDot", &MainPanel::achieveRedDot);
    TemplateFields::Member("MainPanel", "figureRedDot", &MainPanel::figureRedDot);
    TemplateFields::Member("MainPanel", "achieveRedCountText", &MainPanel::achieveRedCountText);
    TemplateFields::Member("MainPanel", "bossBtnAni", &MainPanel::bossBtnAni);
    TemplateFields::Member("MainPanel", "bossAni", &MainPanel::bossAni);
    TemplateFields::Member("MainPanel", "selectBg", &MainPanel::selectBg);
    TemplateFields::Member("MainPanel", "btnBox", &MainPanel::btnBox);
    TemplateFields::Member("MainPanel", "rankText", &MainPanel::rankText);
    TemplateFields::Member("MainPanel", "rank", &MainPanel::rank);
    TemplateFields::Member("MainPanel", "coin", &MainPanel::coin);
    TemplateFields::Member("MainPanel", "myList", &MainPanel::myList);
    TemplateFields::Member("MainPanel", "myListFather", &MainPanel::myListFather);
    TemplateFields::Member("MainPanel", "numberShow", &MainPanel::numberShow);
    TemplateFields::Member("MainPanel", "setBtn", &MainPanel::setBtn);
    TemplateFields::Member("MainPanel", "coinBtn", &MainPanel::coinBtn);

    ComponentRegistry::Register<BackButton>("BackButton");

    ComponentRegistry::Register<CustomButton>("CustomButton");
    // The new type name starts without fields. Naming them here lets a template switch from
    // "Button" to "CustomButton" and keep these values.
    Alias("Button", "CustomButton",
          {"targetGraphic", "pressedScale", "interactable", "normalColor", "highlightedColor",
           "pressedColor", "disabledColor", "longPressTime"});

    ComponentRegistry::Register<CustomDotButton>("CustomDotButton");
    // This control derives from Selectable and not from Button, so it takes just two of the
    // button's fields. Its long press time is a member of its own, registered separately below.
    Alias("Button", "CustomDotButton", {"targetGraphic", "pressedScale"});
    TemplateFields::Member("CustomDotButton", "my_longPressTime",
                           &CustomDotButton::my_longPressTime);

    ComponentRegistry::Register<CustomImage>("CustomImage");
    // The polygon is not a field: CustomImage finds the collider on its own object at the first
    // touch test, so the template needs to give that object one.
    Alias("Image", "CustomImage",
          {"color", "raycastTarget", "sprite", "imageType", "fillMethod", "fillOrigin",
           "fillClockwise", "fillAmount", "preserveAspect", "border",
           "alphaHitTestMinimumThreshold"});

    ComponentRegistry::Register<RewardShow>("RewardShow");
    TemplateFields::Member("RewardShow", "contentText", &RewardShow::contentText);
    TemplateFields::Member("RewardShow", "icon", &RewardShow::icon);
    TemplateFields::Member("RewardShow", "canvasGroup", &RewardShow::canvasGroup);

    ComponentRegistry::Register<RedBlink>("RedBlink");
    TemplateFields::Member("RedBlink", "text", &RedBlink::text);

    ComponentRegistry::Register<PlaceholderWindow>("PlaceholderWindow");
    WindowFields<PlaceholderWindow>("PlaceholderWindow");
    TemplateFields::Member("PlaceholderWindow", "closeBtn", &PlaceholderWindow::closeBtn);
    // ClassName returns a view into this string, so the template's value directly becomes the name
    // that the window reports.
    TemplateFields::Member("PlaceholderWindow", "windowClass", &PlaceholderWindow::windowClass);

    ComponentRegistry::Register<TextTipDialog>("TextTipDialog");
    WindowFields<TextTipDialog>("TextTipDialog");
    TemplateFields::Member("TextTipDialog", "tipContent", &TextTipDialog::tipContent);
    TemplateFields::Member("TextTipDialog", "content", &TextTipDialog::content);
}

// Only passes the choice of template source on to the engine. The component types still need
// RegisterGameUiTemplates.
void UseGameTemplates() {
    engine::UseAssetCatalogForTemplates();
}
