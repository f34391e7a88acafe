// Template registrations of layout groups, content-size fitters and layout elements.
#include "engine/ui/LayoutTemplates.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Tries the accepted forms in turn: a single number, an array, then an object. Anything else, such
// as an array of three numbers, falls through to the final false, which the caller turns into an
// error message.
bool ReadPadding(const Json& j, RectOffset& out) {
    float all = 0.0f;
    if (ReadJson(j, all)) {
        // A plain 8 becomes 8 on all four sides.
        out = {all, all, all, all};
        return true;
    }
    // The order is left, right, top, bottom, so [16, 16, 24, 24] gives 16 at both sides and 24
    // above and below. It is not the clockwise order known from CSS.
    if (j.is_array() && j.size() == 4) {
        return ReadJson(j[0], out.left) && ReadJson(j[1], out.right) && ReadJson(j[2], out.top) &&
               ReadJson(j[3], out.bottom);
    }
    if (j.is_object()) {
        // Sides are gathered in a local value and copied out only once every key has been read, so
        // a bad object leaves out as it was. A side the object does not name takes what a new
        // RectOffset holds, not the value out had before.
        RectOffset r;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Maps the key to the side it sets. A key that is none of the four yields nullptr and
            // rejects the whole object, so a misspelt "botom" is reported instead of being
            // silently ignored.
            float* slot = it.key() == "left"     ? &r.left
                          : it.key() == "right"  ? &r.right
                          : it.key() == "top"    ? &r.top
                          : it.key() == "bottom" ? &r.bottom
                                                 : nullptr;
            if (slot == nullptr || !ReadJson(it.value(), *slot)) {
                return false;
            }
        }
        out = r;
        return true;
    }
    return false;
}

// Row by row from the top, left to right within a row. The list is built during static
// initialization, so RegisterLayoutTemplates must not be called from another file's static
// initializer, which might run before it exists.
const std::vector<std::string> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};

// Adds the fields that come from LayoutGroup itself, under the name of a concrete type. LineFields
// and the grid registration both build on it.
void GroupFields(std::string_view type) {
    TemplateFields::Add(type, "padding", [](Component& c, const Json& j, TemplateContext& ctx) {
        // The cast is unchecked: it holds only while the type name passed in belongs to a class
        // derived from LayoutGroup.
        if (!ReadPadding(j, static_cast<LayoutGroup&>(c).padding)) {
            ctx.Error("padding must be a number, [left, right, top, bottom] or an object of "
                      "those names");
            return false;
        }
        return true;
    });
    TemplateFields::Enum(type, "childAlignment", &LayoutGroup::childAlignment, kAnchors);
}

// The member pointers name the common base of the horizontal and vertical groups, so one function
// serves both. The grid does not come through here, because it has its own spacing member.
void LineFields(std::string_view type) {
    using G = HorizontalOrVerticalLayoutGroup;
    GroupFields(type);
    TemplateFields::Member(type, "spacing", &G::spacing);
    TemplateFields::Member(type, "childControlWidth", &G::childControlWidth);
    TemplateFields::Member(type, "childControlHeight", &G::childControlHeight);
    TemplateFields::Member(type, "childForceExpandWidth", &G::childForceExpandWidth);
    TemplateFields::Member(type, "childForceExpandHeight", &G::childForceExpandHeight);
    TemplateFields::Member(type, "reverseArrangement", &G::reverseArrangement);
}

} // namespace

// Component types and their fields are tied together only by the name strings, which the compiler
// does not check against each other. A renamed component needs the same change in each call that
// mentions it.
void RegisterLayoutTemplates() {
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");

    LineFields("HorizontalLayoutGroup");
    LineFields("VerticalLayoutGroup");

    GroupFields("GridLayoutGroup");
    TemplateFields::Member("GridLayoutGroup", "cellSize", &GridLayoutGroup::cellSize);
    TemplateFields::Member("GridLayoutGroup", "spacing", &GridLayoutGroup::spacing);
    TemplateFields::Enum("GridLayoutGroup", "startCorner", &GridLayoutGroup::startCorner,
                         {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
    TemplateFields::Enum("GridLayoutGroup", "startAxis", &GridLayoutGroup::startAxis,
                         {"Horizontal", "Vertical"});
    TemplateFields::Enum("GridLayoutGroup", "constraint", &GridLayoutGroup::constraint,
                         {"Flexible", "FixedColumnCount", "FixedRowCount"});
    TemplateFields::Member("GridLayoutGroup", "constraintCount", &GridLayoutGroup::constraintCount);

    const std::vector<std::string> fits = {"Unconstrained", "MinSize", "PreferredSize"};
    TemplateFields::Enum("ContentSizeFitter", "horizontalFit", &ContentSizeFitter::horizontalFit,
                         fits);
    TemplateFields::Enum("ContentSizeFitter", "verticalFit", &ContentSizeFitter::verticalFit, fits);

    TemplateFields::Member("LayoutElement", "ignoreLayout", &LayoutElement::ignoreLayout);
    TemplateFields::Member("LayoutElement", "minWidth", &LayoutElement::minWidth);
    TemplateFields::Member("LayoutElement", "minHeight", &LayoutElement::minHeight);
    TemplateFields::Member("LayoutElement", "preferredWidth", &LayoutElement::preferredWidth);
    TemplateFields::Member("LayoutElement", "preferredHeight", &LayoutElement::preferredHeight);
    TemplateFields::Member("LayoutElement", "flexibleWidth", &LayoutElement::flexibleWidth);
    TemplateFields::Member("LayoutElement", "flexibleHeight", &LayoutElement::flexibleHeight);
}

} // namespace engine
