// Template registrations of the settings window and the consent and gender dialogs.
#include "game/ui/views/SettingsTemplates.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/views/CastingDialog.h"
#include "game/ui/views/CofirmDialog.h"
#include "game/ui/views/PrivacyDialog.h"
#include "game/ui/views/Privacylog.h"
#include "game/ui/views/SetDialog.h"
#include "game/ui/views/ThinkDialog.h"

using engine::ComponentRegistry;
using engine::TemplateFields;

namespace {

// Ties the type and field names used by window templates to the C++ classes and members of the
// settings, consent, think-again and gender windows. DialogFields registers a class under its type
// name along with the three fields the dialogs have in common, and RegisterSettingsTemplates then
// adds the fields particular to each class. Windows are built from their templates, so this
// belongs before the first of them is opened.
template <class T>
void DialogFields(const char* type) {
    ComponentRegistry::Register<T>(type);
    // Named through T, so a class without one of these three members fails to compile.
    TemplateFields::Member(type, "canvas", &T::canvas);
    TemplateFields::Member(type, "canvasGroup", &T::canvasGroup);
    TemplateFields::Member(type, "closeBtn", &T::closeBtn);
}

} // namespace

// The first call registers everything and later calls return at once, so it may be called from
// more than one place.
void RegisterSettingsTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;

    // Comes before the Member calls, as it registers the type name they refer to.
    DialogFields<SetDialog>("SetDialog");
    // The compiler checks the member pointer but not the quoted names: a misspelt string still
    // compiles. Renaming a member therefore does not rename it for the templates.
    TemplateFields::Member("SetDialog", "slider", &SetDialog::slider);
    TemplateFields::Member("SetDialog", "slider1", &SetDialog::slider1);
    TemplateFields::Member("SetDialog", "languageText", &SetDialog::languageText);
    TemplateFields::Member("SetDialog", "leftBtn", &SetDialog::leftBtn);
    TemplateFields::Member("SetDialog", "rightBtn", &SetDialog::rightBtn);
    TemplateFields::Member("SetDialog", "policyBtn", &SetDialog::policyBtn);
    TemplateFields::Member("SetDialog", "moreGameBtn", &SetDialog::moreGameBtn);
    // _currentIndex has no entry because Start works it out at run time.
    TemplateFields::Member("SetDialog", "genderBtn", &SetDialog::genderBtn);

    DialogFields<PrivacyDialog>("PrivacyDialog");
    TemplateFields::Member("PrivacyDialog", "Ga", &PrivacyDialog::Ga);
    TemplateFields::Member("PrivacyDialog", "Ga1", &PrivacyDialog::Ga1);
    TemplateFields::Member("PrivacyDialog", "Ga2", &PrivacyDialog::Ga2);
    TemplateFields::Member("PrivacyDialog", "policyBtn", &PrivacyDialog::policyBtn);

    // Has the same field names as PrivacyDialog but is a separate class, so it needs its own
    // entries under its own type name.
    DialogFields<Privacylog>("Privacylog");
    TemplateFields::Member("Privacylog", "Ga", &Privacylog::Ga);
    TemplateFields::Member("Privacylog", "Ga1", &Privacylog::Ga1);
    TemplateFields::Member("Privacylog", "Ga2", &Privacylog::Ga2);
    TemplateFields::Member("Privacylog", "policyBtn", &Privacylog::policyBtn);

    // quitGame is left out: it is a static function hook, not a reference to an object in the
    // template.
    DialogFields<ThinkDialog>("ThinkDialog");
    TemplateFields::Member("ThinkDialog", "exitBtn", &ThinkDialog::exitBtn);
    TemplateFields::Member("ThinkDialog", "thinkBtn", &ThinkDialog::thinkBtn);

    DialogFields<CastingDialog>("CastingDialog");
    TemplateFields::Member("CastingDialog", "manBtn", &CastingDialog::manBtn);
    TemplateFields::Member("CastingDialog", "womanBtn", &CastingDialog::womanBtn);
    TemplateFields::Member("CastingDialog", "neutralBtn", &CastingDialog::neutralBtn);

    // The class is spelled this way too; the type string must be the same in each call of this
    // group.
    DialogFields<CofirmDialog>("CofirmDialog");
    TemplateFields::Member("CofirmDialog", "anewBtn", &CofirmDialog::anewBtn);
    TemplateFields::Member("CofirmDialog", "affirmBtn", &CofirmDialog::affirmBtn);
    TemplateFields::Member("CofirmDialog", "sexText", &CofirmDialog::sexText);
    TemplateFields::Member("CofirmDialog", "sexIcons", &CofirmDialog::sexIcons);
}
