// Template registrations of the role cards' and figure panel's components.
#include "game/roles/views/RolesTemplates.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/roles/views/FigurePanel.h"
#include "game/roles/views/HIntDialog.h"
#include "game/roles/views/ModelDialogs.h"
#include "game/roles/views/RoleController.h"
#include "game/ui/views/RedBlink.h"

#include <array>
#include <string>
#include <vector>

using engine::ComponentRegistry;
using engine::TemplateFields;

namespace {

// Ties template JSON to the role screens' components. RegisterRolesTemplates registers each
// component type by name, then pairs its JSON field keys with members. Single references go
// straight through TemplateFields::Member, while the helpers below cover the fields that several
// types share, the arrays and lists of references, and the ad settings. The array and list helpers
// pass their elements to BindElement, which gives the template context a callback that stores the
// reference once the target object is found. Malformed JSON is reported through the context and
// makes the field's reader return false.
template <class T>
void WindowFields(const char* type) {
    TemplateFields::Member(type, "canvas", &T::canvas);
    TemplateFields::Member(type, "canvasGroup", &T::canvasGroup);
}

// Builds on WindowFields, so T needs canvas, canvasGroup and closeBtn members; a type lacking one
// of them does not compile here.
template <class T>
void DialogFields(const char* type) {
    WindowFields<T>(type);
    TemplateFields::Member(type, "closeBtn", &T::closeBtn);
}

// Binds element `i` of a list field to the object at "@path".
template <class C, class Target, class Store>
bool BindElement(C& self, Store store, size_t i, const nlohmann::json& j,
                 engine::TemplateContext& ctx, const std::string& name) {
    // The type test has to come first: get_ref throws when the JSON value is not a string.
    if (!j.is_string() || !j.get_ref<const std::string&>().starts_with("@")) {
        ctx.Error("field \"" + name + "\" needs bindings \"@path\"");
        return false;
    }
    // The callback keeps a handle instead of a reference, so it can tell that the component is
    // gone and return false rather than write into a dead object.
    engine::Handle<C> owner(&self);
    // substr(1) drops the "@" marker: "@Box/Label" is bound as "Box/Label", together with the
    // component's own object.
    ctx.Bind(name, j.get<std::string>().substr(1), &self.gameObject(),
             [owner, store, i](engine::GameObject* target) -> bool {
                 C* o = owner.Get();
                 if (o == nullptr || target == nullptr) {
                     return false;
                 }
                 // A GameObject target is stored as found. Any other Target is a component that
                 // must sit on that very object; when it is missing, an empty handle is stored and
                 // the binding fails.
                 if constexpr (std::is_same_v<Target, engine::GameObject>) {
                     store(*o, i, engine::Handle<Target>(target));
                     return true;
                 } else {
                     Target* t = target->GetComponent<Target>();
                     store(*o, i, engine::Handle<Target>(t));
                     return t != nullptr;
                 }
             });
    // True here means that the text was well formed and the binding was handed over. Whether the
    // object and its component were found is told by the callback's own result.
    return true;
}

// A fixed-size array of references, from a JSON list of "@path" bindings.
template <class C, class Target, size_t N>
void HandleArray(const char* type, const char* field,
                 std::array<engine::Handle<Target>, N> C::*member) {
    // The reader below captures this copy, so its error texts do not depend on the caller's
    // pointer.
    std::string name(field);
    TemplateFields::Add(
        type, field,
        [member, name](engine::Component& c, const nlohmann::json& j,
                       engine::TemplateContext& ctx) -> bool {
            C* self = dynamic_cast<C*>(&c);
            // The count must match exactly: costSonTexts holds 3 handles, so a JSON list of 2 or 4
            // is refused before any element is bound.
            if (!self || !j.is_array() || j.size() != N) {
                ctx.Error("field \"" + name + "\" needs " + std::to_string(N) + " bindings");
                return false;
            }
            bool ok = true;
            for (size_t i = 0; i < N; ++i) {
                // BindElement stands to the left of && so that it runs for the remaining elements
                // even after one has failed. With the operands swapped, the first bad element
                // would leave the later ones unbound and unreported.
                ok = BindElement<C, Target>(
                         *self,
                         [member](C& o, size_t k, engine::Handle<Target> h) { (o.*member)[k] = h; },
                         i, j[i], ctx, name) &&
                     ok;
            }
            return ok;
        });
}

// A list of references of any length.
template <class C, class Target>
void HandleList(const char* type, const char* field,
                std::vector<engine::Handle<Target>> C::*member) {
    std::string name(field);
    TemplateFields::Add(
        type, field,
        [member, name](engine::Component& c, const nlohmann::json& j,
                       engine::TemplateContext& ctx) -> bool {
            C* self = dynamic_cast<C*>(&c);
            // Only the JSON type is checked, not the length; an empty list is accepted and leaves
            // the vector empty.
            if (!self || !j.is_array()) {
                ctx.Error("field \"" + name + "\" needs a list of bindings");
                return false;
            }
            (self->*member).assign(j.size(), {});
            // The vector already has its full length of empty handles at this point, because the
            // store function writes by index and does not append. An element that fails to bind
            // keeps its place, so later elements do not shift.
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i) {
                ok = BindElement<C, Target>(
                         *self,
                         [member](C& o, size_t k, engine::Handle<Target> h) { (o.*member)[k] = h; },
                         i, j[i], ctx, name) &&
                     ok;
            }
            return ok;
        });
}

// The ad rules' recharge and uses, set from the template.
template <class C>
void AwardFields(const char* type) {
    // T needs an `award` member with cd, maxTimes and currentTime. Both keys are registered on
    // their own, so a template may set one and leave the other at the component's default.
    TemplateFields::Add(
        type, "adCd",
        [](engine::Component& c, const nlohmann::json& j, engine::TemplateContext& ctx) -> bool {
            C* self = dynamic_cast<C*>(&c);
            if (!self || !engine::ReadJson(j, self->award.cd)) {
                ctx.Error("adCd must be a number");
                return false;
            }
            return true;
        });
    TemplateFields::Add(
        type, "adMaxTimes",
        [](engine::Component& c, const nlohmann::json& j, engine::TemplateContext& ctx) -> bool {
            C* self = dynamic_cast<C*>(&c);
            int v = 0;
            // The count is read into a local first, so a refused value such as 0 leaves the
            // award's numbers as they were.
            if (!self || !engine::ReadJson(j, v) || v < 1) {
                ctx.Error("adMaxTimes must be a count of 1 or more");
                return false;
            }
            self->award.maxTimes = v;
            // The remaining uses start full: an adMaxTimes of 3 sets both maxTimes and currentTime
            // to 3. Setting the maximum alone would leave currentTime at its old value.
            self->award.currentTime = v;
            return true;
        });
}

} // namespace

void RegisterRolesTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;

    // The name given here and the one passed with each field must be the same string, since it is
    // what links the fields to the type. The key strings are what templates write, so renaming a
    // member does not require a new key, but changing a key breaks the templates that use it.
    ComponentRegistry::Register<RoleController>("RoleController");
    const char* rc = "RoleController";
    TemplateFields::Member(rc, "roleBox", &RoleController::roleBox);
    TemplateFields::Member(rc, "speedText", &RoleController::speedText);
    TemplateFields::Member(rc, "valueCountText", &RoleController::valueCountText);
    TemplateFields::Member(rc, "nameText", &RoleController::nameText);
    TemplateFields::Member(rc, "valuePercentText", &RoleController::valuePercentText);
    TemplateFields::Member(rc, "valueProcess", &RoleController::valueProcess);
    TemplateFields::Member(rc, "backGround", &RoleController::backGround);
    TemplateFields::Member(rc, "sexObj", &RoleController::sexObj);
    TemplateFields::Member(rc, "doubleObj", &RoleController::doubleObj);
    TemplateFields::Member(rc, "needSonCountText", &RoleController::needSonCountText);
    TemplateFields::Member(rc, "sonEnoughObj", &RoleController::sonEnoughObj);
    TemplateFields::Member(rc, "sonNotEnoughObj", &RoleController::sonNotEnoughObj);
    TemplateFields::Member(rc, "likeTipText", &RoleController::likeTipText);
    TemplateFields::Member(rc, "likeTipBg", &RoleController::likeTipBg);
    // The length 3 is deduced from the member's type, so resizing the array in the class also
    // changes how many bindings a template must list.
    HandleArray(rc, "costSonTexts", &RoleController::costSonTexts);
    TemplateFields::Member(rc, "leftObj", &RoleController::leftObj);
    TemplateFields::Member(rc, "selfBtn", &RoleController::selfBtn);
    TemplateFields::Member(rc, "sexBtn", &RoleController::sexBtn);
    TemplateFields::Member(rc, "doubleBtn", &RoleController::doubleBtn);

    ComponentRegistry::Register<FigurePanel>("FigurePanel");
    const char* fp = "FigurePanel";
    WindowFields<FigurePanel>(fp);
    TemplateFields::Member(fp, "Content", &FigurePanel::Content);
    // Special is a vector, so each template decides how many entries it has.
    HandleList(fp, "Special", &FigurePanel::Special);
    TemplateFields::Member(fp, "view", &FigurePanel::view);
    TemplateFields::Member(fp, "figure", &FigurePanel::figure);
    TemplateFields::Member(fp, "figurePrefab", &FigurePanel::figurePrefab);
    TemplateFields::Member(fp, "black", &FigurePanel::black);
    TemplateFields::Member(fp, "tapTop", &FigurePanel::tapTop);
    TemplateFields::Member(fp, "tapBottom", &FigurePanel::tapBottom);

    ComponentRegistry::Register<HIntDialog>("HIntDialog");
    const char* hd = "HIntDialog";
    // This type registers exitBtn and no closeBtn, hence the window fields alone and not
    // DialogFields.
    WindowFields<HIntDialog>(hd);
    TemplateFields::Member(hd, "jumpBattle", &HIntDialog::jumpBattle);
    TemplateFields::Member(hd, "immediately", &HIntDialog::immediately);
    TemplateFields::Member(hd, "exitBtn", &HIntDialog::exitBtn);
    TemplateFields::Member(hd, "Tittle", &HIntDialog::Tittle);
    TemplateFields::Member(hd, "Hittext", &HIntDialog::Hittext);
    TemplateFields::Member(hd, "paymentText", &HIntDialog::paymentText);
    TemplateFields::Member(hd, "priceBlink", &HIntDialog::priceBlink);

    ComponentRegistry::Register<UnlockDoubleModelTipDialog>("UnlockDoubleModelTipDialog");
    // The type has to be spelled out as a template argument, since the name string tells the
    // compiler nothing about T.
    DialogFields<UnlockDoubleModelTipDialog>("UnlockDoubleModelTipDialog");
    TemplateFields::Member("UnlockDoubleModelTipDialog", "content",
                           &UnlockDoubleModelTipDialog::content);

    ComponentRegistry::Register<UnlockSexModelDialog>("UnlockSexModelDialog");
    DialogFields<UnlockSexModelDialog>("UnlockSexModelDialog");
    TemplateFields::Member("UnlockSexModelDialog", "adBtn", &UnlockSexModelDialog::adBtn);
    // Adds the adCd and adMaxTimes keys, which write into the dialog's own award.
    AwardFields<UnlockSexModelDialog>("UnlockSexModelDialog");

    ComponentRegistry::Register<UnlockDoubleModelDialog>("UnlockDoubleModelDialog");
    const char* dd = "UnlockDoubleModelDialog";
    DialogFields<UnlockDoubleModelDialog>(dd);
    HandleArray(dd, "doubleUnlockTexts", &UnlockDoubleModelDialog::doubleUnlockTexts);
    TemplateFields::Member(dd, "adBtn", &UnlockDoubleModelDialog::adBtn);
    TemplateFields::Member(dd, "coinBtn", &UnlockDoubleModelDialog::coinBtn);
    TemplateFields::Member(dd, "buyBtn", &UnlockDoubleModelDialog::buyBtn);
    AwardFields<UnlockDoubleModelDialog>(dd);
}
