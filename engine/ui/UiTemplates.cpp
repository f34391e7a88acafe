// Template registrations of the interface components.
#include "engine/ui/UiTemplates.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutTemplates.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SkeletonGraphicTemplates.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <map>
#include <tuple>

namespace engine {
namespace {

using Json = nlohmann::json;

// Entries are keyed by path, requested width, requested height and renderer serial, so one file
// asked for at two sizes has two entries. The map is created on first use and shares ownership of
// its sprites, so a sprite outlives the images that showed it until ClearUiSpriteCache runs.
std::map<std::tuple<std::string, int, int, uint64_t>, std::shared_ptr<Sprite>>& SpriteCache() {
    static std::map<std::tuple<std::string, int, int, uint64_t>, std::shared_ptr<Sprite>> c;
    return c;
}

// Reads "path" or {"file", "width", "height"}; the size defaults to `fallback`.
bool ArtSpec(const Json& j, std::string& file, int& w, int& h, Vec2 fallback) {
    // The outputs are written before the JSON is looked at, so w and h hold the rounded fallback
    // even when the result is false. A fallback of 200.4 by 80.5 gives 200 by 81.
    w = static_cast<int>(std::lround(fallback.x));
    h = static_cast<int>(std::lround(fallback.y));
    if (j.is_string()) {
        file = j.get<std::string>();
        return true;
    }
    // An object counts only when "file" is a string; any other shape returns false and leaves the
    // error message to the calling handler.
    if (j.is_object() && j.contains("file") && j["file"].is_string()) {
        file = j["file"].get<std::string>();
        if (j.contains("width") && j["width"].is_number()) {
            w = j["width"].get<int>();
            // A lone width must not be paired with the fallback's height, which could distort the
            // art. With a 200 by 100 fallback, {"width": 64} gives 64 by 0, and adding "height":
            // 32 gives 64 by 32.
            h = 0;
        }
        if (j.contains("height") && j["height"].is_number()) {
            h = j["height"].get<int>();
            if (!j.contains("width")) {
                // Mirror case: a height given alone clears the fallback width, so {"height": 32}
                // ends as 0 by 32.
                w = 0;
            }
        }
        return true;
    }
    return false;
}

// Registers the fields that Button, Toggle and Slider have in common. The handlers cast the
// component to T without a check, so `type` must be the name under which that same T was
// registered; a mismatched pair would write into an object of another class.
template <class T>
void SelectableFields(std::string_view type) {
    TemplateFields::Member(type, "targetGraphic", &T::targetGraphic);
    TemplateFields::Member(type, "pressedScale", &T::pressedScale);
    // Goes through SetInteractable instead of binding a member, so the setter's own work also
    // happens for values that come from a template.
    TemplateFields::Add(type, "interactable",
                        [](Component& c, const Json& j, TemplateContext& ctx) {
                            bool on = true;
                            if (!ReadJson(j, on)) {
                                ctx.Error("interactable must be true or false");
                                return false;
                            }
                            static_cast<T&>(c).SetInteractable(on);
                            return true;
                        });
    // The order must match `slots` in the handler below, because only the position links a name to
    // its colour: entry 2 is "pressedColor" and slots[2] is pressedColor.
    static const char* const kColors[] = {"normalColor", "highlightedColor", "pressedColor",
                                          "disabledColor"};
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the handler runs after the loop has ended, when a
        // reference to i would dangle.
        TemplateFields::Add(type, kColors[i],
                            [i](Component& c, const Json& j, TemplateContext& ctx) {
                                // Parsed into a local first, so a bad value leaves the component's
                                // present colour untouched.
                                Color col;
                                if (!ReadJson(j, col)) {
                                    ctx.Error("bad colour " + j.dump());
                                    return false;
                                }
                                auto& b = static_cast<T&>(c).colors;
                                Color* slots[] = {&b.normalColor, &b.highlightedColor,
                                                  &b.pressedColor, &b.disabledColor};
                                *slots[i] = col;
                                return true;
                            });
    }
}

// Registers the two fields shared by Image, RawImage and Text. Both are bound straight to data
// members, so no setter runs when a template fills them.
template <class T>
void GraphicFields(std::string_view type) {
    TemplateFields::Member(type, "color", &T::color);
    TemplateFields::Member(type, "raycastTarget", &T::raycastTarget);
}

} // namespace

// Checks the path, then looks in the cache, and only on a miss reads the file and wraps the whole
// texture in a sprite. Callers asking for the same path and size under the same renderer share one
// Sprite object, so changing it changes it for all of them.
std::shared_ptr<Sprite> LoadUiSprite(std::string_view path, int width, int height) {
    // This has to come before the join with the assets folder below: std::filesystem drops the
    // left side when the right side is an absolute path, so such a path would leave the folder
    // altogether.
    if (!IsSafeRelativePath(path)) {
        Log::Error("ui: refusing art path \"" + std::string(path) + "\"");
        return nullptr;
    }
    // With the serial in the key, a sprite loaded under one renderer is not handed out under a
    // renderer with another serial. Without a current renderer the key uses 0.
    const uint64_t renderer = Renderer::Current() ? Renderer::Current()->serial() : 0;
    const auto key = std::make_tuple(std::string(path), width, height, renderer);
    auto& cache = SpriteCache();
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    auto texture = Texture::LoadFile(Paths::AssetsDir() / std::string(path), width, height);
    // A failed load is not cached, so the next request for the same art tries the file again.
    if (!texture) {
        return nullptr;
    }
    auto sprite = Sprite::Create(texture);
    cache.emplace(key, sprite);
    return sprite;
}

// Drops only the cache's own references. Sprites still held by images live on, while the next
// LoadUiSprite call for the same art reads the file again and yields a different object.
void ClearUiSpriteCache() {
    SpriteCache().clear();
}

// Registers the component types first, then their fields, then the layout and skeleton groups. The
// static flag makes later calls return at once, so a type or field added here is registered a
// single time per run.
void RegisterUiTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;

    // These strings are the names that the field registrations below repeat. Renaming one means
    // changing it in both places, and in the templates that use it.
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<RawImage>("RawImage");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<LocalizedText>("LocalizedText");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");

    // Member ties a JSON key directly to a data member. Add is used where a value needs a setter,
    // a check of its own or a file load.
    TemplateFields::Member("RectTransform", "anchorMin", &RectTransform::anchorMin);
    TemplateFields::Member("RectTransform", "anchorMax", &RectTransform::anchorMax);
    TemplateFields::Member("RectTransform", "pivot", &RectTransform::pivot);
    TemplateFields::Member("RectTransform", "sizeDelta", &RectTransform::sizeDelta);
    // Position is applied through SetAnchoredPosition after the whole pair has been read, so a
    // malformed value moves nothing.
    TemplateFields::Add("RectTransform", "anchoredPosition",
                        [](Component& c, const Json& j, TemplateContext& ctx) {
                            Vec2 p;
                            if (!ReadJson(j, p)) {
                                ctx.Error("anchoredPosition must be [x, y]");
                                return false;
                            }
                            static_cast<RectTransform&>(c).SetAnchoredPosition(p);
                            return true;
                        });
    // Works as a switch: true calls Stretch, while false or a value of another type changes
    // nothing and is still accepted.
    TemplateFields::Add("RectTransform", "stretch",
                        [](Component& c, const Json& j, TemplateContext&) {
                            if (j.is_boolean() && j.get<bool>()) {
                                static_cast<RectTransform&>(c).Stretch();
                            }
                            return true;
                        });

    TemplateFields::Member("Canvas", "referenceResolution", &Canvas::referenceResolution);
    TemplateFields::Member("Canvas", "sortingOrder", &Canvas::sortingOrder);

    GraphicFields<Image>("Image");
    // The list holds names without values, so position alone ties a name to its enumerator. Keep
    // the names in the order of the enum, here and in the other Enum calls.
    TemplateFields::Enum("Image", "imageType", &Image::type, {"Simple", "Sliced", "Filled"});
    TemplateFields::Enum("Image", "fillMethod", &Image::fillMethod,
                         {"Horizontal", "Vertical", "Radial360"});
    TemplateFields::Member("Image", "fillOrigin", &Image::fillOrigin);
    TemplateFields::Member("Image", "fillClockwise", &Image::fillClockwise);
    TemplateFields::Member("Image", "fillAmount", &Image::fillAmount);
    TemplateFields::Member("Image", "preserveAspect", &Image::preserveAspect);
    TemplateFields::Member("Image", "alphaHitTestMinimumThreshold",
                           &Image::alphaHitTestMinimumThreshold);
    // Needs exactly four entries in the order left, bottom, right, top. They are written one at a
    // time: [4, 8, "x", 2] stores 4 and 8, then reports the third and returns false.
    TemplateFields::Add("Image", "border", [](Component& c, const Json& j, TemplateContext& ctx) {
        if (!j.is_array() || j.size() != 4) {
            ctx.Error("border must be [left, bottom, right, top]");
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            if (!ReadJson(j[static_cast<size_t>(i)], static_cast<Image&>(c).border[i])) {
                ctx.Error("border must hold numbers");
                return false;
            }
        }
        return true;
    });
    // The size to rasterise at is taken from the image's state at this moment, so the image type
    // and the rectangle must have been set before this handler runs for the default size to be
    // right.
    TemplateFields::Add("Image", "sprite", [](Component& c, const Json& j, TemplateContext& ctx) {
        auto& image = static_cast<Image&>(c);
        std::string file;
        int w = 0, h = 0;
        // Sliced art keeps its own size (its borders are in its pixels).
        const Vec2 fallback =
            image.type == Image::Type::Sliced ? Vec2{} : image.rectTransform().size();
        // For a simple image of 120 by 40, a plain path loads at 120 by 40; a sliced one passes a
        // zero fallback. A width or height in the JSON overrides the fallback in both cases.
        if (!ArtSpec(j, file, w, h, fallback)) {
            ctx.Error("sprite must be a path or {\"file\": ...}");
            return false;
        }
        // Assigned before the check, so a failed load leaves the image without a sprite instead of
        // with its former one.
        image.sprite = LoadUiSprite(file, w, h);
        if (!image.sprite) {
            ctx.Error("cannot load sprite " + file);
            return false;
        }
        return true;
    });

    GraphicFields<RawImage>("RawImage");
    // Loads through the same sprite cache as Image and keeps just the texture, so a RawImage and
    // an Image naming the same file at the same size share it. The rectangle size is the default
    // here, with no exception for sliced art.
    TemplateFields::Add("RawImage", "texture",
                        [](Component& c, const Json& j, TemplateContext& ctx) {
                            auto& raw = static_cast<RawImage&>(c);
                            std::string file;
                            int w = 0, h = 0;
                            if (!ArtSpec(j, file, w, h, raw.rectTransform().size())) {
                                ctx.Error("texture must be a path or {\"file\": ...}");
                                return false;
                            }
                            auto sprite = LoadUiSprite(file, w, h);
                            // The sprite is null after a failed load, so it is tested before its
                            // texture is read.
                            raw.texture = sprite ? sprite->texture : nullptr;
                            if (!raw.texture) {
                                ctx.Error("cannot load texture " + file);
                                return false;
                            }
                            return true;
                        });

    GraphicFields<Text>("Text");
    // Accepts JSON strings alone: 5 is an error where "5" is text. SetText is used so that the
    // change passes through the component.
    TemplateFields::Add("Text", "text", [](Component& c, const Json& j, TemplateContext& ctx) {
        if (!j.is_string()) {
            ctx.Error("text must be a string");
            return false;
        }
        static_cast<Text&>(c).SetText(j.get<std::string>());
        return true;
    });
    TemplateFields::Member("Text", "fontSize", &Text::fontSize);
    // Nine names, row by row from the top, and left to right within each row.
    TemplateFields::Enum("Text", "alignment", &Text::alignment,
                         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    TemplateFields::Member("Text", "wrap", &Text::wrap);
    TemplateFields::Member("Text", "richText", &Text::richText);
    TemplateFields::Member("Text", "bestFit", &Text::bestFit);
    TemplateFields::Member("Text", "minSize", &Text::minSize);
    TemplateFields::Member("Text", "lineSpacing", &Text::lineSpacing);

    TemplateFields::Member("LocalizedText", "term", &LocalizedText::term);
    TemplateFields::Member("LocalizedText", "target", &LocalizedText::target);

    TemplateFields::Member("CanvasGroup", "alpha", &CanvasGroup::alpha);
    TemplateFields::Member("CanvasGroup", "interactable", &CanvasGroup::interactable);
    TemplateFields::Member("CanvasGroup", "blocksRaycasts", &CanvasGroup::blocksRaycasts);
    TemplateFields::Member("CanvasGroup", "ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    SelectableFields<Button>("Button");
    TemplateFields::Member("Button", "longPressTime", &Button::longPressTime);

    SelectableFields<Toggle>("Toggle");
    TemplateFields::Member("Toggle", "graphic", &Toggle::graphic);
    TemplateFields::Member("Toggle", "group", &Toggle::group);
    // The state is applied through SetIsOn instead of being written to a field, and anything but a
    // boolean is reported without touching the toggle.
    TemplateFields::Add("Toggle", "isOn", [](Component& c, const Json& j, TemplateContext& ctx) {
        bool on = false;
        if (!ReadJson(j, on)) {
            ctx.Error("isOn must be true or false");
            return false;
        }
        static_cast<Toggle&>(c).SetIsOn(on, false);
        return true;
    });
    TemplateFields::Member("ToggleGroup", "allowSwitchOff", &ToggleGroup::allowSwitchOff);

    SelectableFields<Slider>("Slider");
    TemplateFields::Member("Slider", "fillRect", &Slider::fillRect);
    TemplateFields::Member("Slider", "handleRect", &Slider::handleRect);
    TemplateFields::Enum("Slider", "direction", &Slider::direction,
                         {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    TemplateFields::Member("Slider", "minValue", &Slider::minValue);
    TemplateFields::Member("Slider", "maxValue", &Slider::maxValue);
    TemplateFields::Member("Slider", "wholeNumbers", &Slider::wholeNumbers);
    // The number is read into a local and handed to SetValue, so a value that cannot be read
    // leaves the slider as it was.
    TemplateFields::Add("Slider", "value", [](Component& c, const Json& j, TemplateContext& ctx) {
        float v = 0;
        if (!ReadJson(j, v)) {
            ctx.Error("value must be a number");
            return false;
        }
        static_cast<Slider&>(c).SetValue(v, false);
        return true;
    });

    TemplateFields::Member("ScrollRect", "content", &ScrollRect::content);
    TemplateFields::Member("ScrollRect", "viewport", &ScrollRect::viewport);
    TemplateFields::Member("ScrollRect", "horizontal", &ScrollRect::horizontal);
    TemplateFields::Member("ScrollRect", "vertical", &ScrollRect::vertical);
    TemplateFields::Enum("ScrollRect", "movementType", &ScrollRect::movementType,
                         {"Unrestricted", "Elastic", "Clamped"});
    TemplateFields::Member("ScrollRect", "elasticity", &ScrollRect::elasticity);
    TemplateFields::Member("ScrollRect", "inertia", &ScrollRect::inertia);
    TemplateFields::Member("ScrollRect", "decelerationRate", &ScrollRect::decelerationRate);

    // These sit behind the same once-only flag, so one call to RegisterUiTemplates covers the
    // layout and skeleton components too.
    RegisterLayoutTemplates();
    RegisterSkeletonGraphicTemplates();
}

// Installs a resolver that asks the catalog on each lookup, so the catalog is not captured at the
// time of this call. RegisterUiTemplates does not do this; it has to be called separately.
void UseAssetCatalogForTemplates() {
    Templates::SetResolver([](std::string_view key) -> std::optional<std::filesystem::path> {
        // The pointer-like result is tested before its type is read. An address that exists but
        // names another kind of asset is treated like an unknown one and goes to the default
        // resolver.
        if (auto file = Assets::Catalog().ResolveAddress(key); file && file->type == "template") {
            return file->path;
        }
        return Templates::DefaultResolve(key);
    });
}

} // namespace engine
