// Template registrations of the world components: sprites, particles, world texts, cameras and
// colliders (the animation components register in AnimTemplates).
#include "engine/anim/WorldTemplates.h"

#include "engine/anim/AnimSprites.h"
#include "engine/anim/AnimTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetFile.h"
#include "engine/assets/Assets.h"
#include "engine/base/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PolygonCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace engine {
namespace {

using Json = nlohmann::json;

// Catalog sprites by address (and atlas sprite name), for the renderer they were made for.
std::shared_ptr<Sprite> CatalogSprite(const std::string& key, const std::string& atlasName) {
    // The renderer's serial is part of the key, so a sprite made under one renderer is not
    // returned under another. Serial 0 stands for having no renderer.
    static std::map<std::tuple<std::string, std::string, uint64_t>, std::shared_ptr<Sprite>> cache;
    const uint64_t serial = Renderer::Current() ? Renderer::Current()->serial() : 0;
    const auto id = std::make_tuple(key, atlasName, serial);
    if (auto it = cache.find(id); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<Sprite> sprite;
    // An empty atlas name means that key addresses the sprite itself. Otherwise key addresses an
    // atlas and the sprite is looked up inside it; if the atlas does not load, sprite stays null
    // and the caller reports the error.
    if (atlasName.empty()) {
        sprite = Assets::LoadAddress<Sprite>(key);
    } else if (auto atlas = Assets::LoadAddress<SpriteAtlas>(key)) {
        sprite = atlas->Get(atlasName);
    }
    // Failures are not kept: a key that appears with new content loads on the next try.
    if (sprite) {
        cache.emplace(id, sprite);
    }
    return sprite;
}

// A sprite named in one of the four forms of WorldTemplates.h; nullptr with the error in `ctx`.
std::shared_ptr<Sprite> ReadSprite(const Json& j, TemplateContext& ctx) {
    if (j.is_string()) {
        const std::string& file = j.get_ref<const std::string&>();
        // The path is checked before the loader sees it. A rejected path and a failed load both
        // end as nullptr and share one error message.
        auto sprite = IsSafeRelativePath(file) ? AnimSprites::Get(file) : nullptr;
        if (!sprite) {
            ctx.Error("cannot load sprite " + j.dump());
        }
        return sprite;
    }
    // The shape is tested from the outside in, because operator[] on a const JSON object must not
    // be used with a missing key. The forms are tried in order, so an object with both "file" and
    // "key" is read as a file.
    if (j.is_object() && j.contains("file") && j["file"].is_string()) {
        const std::string& file = j["file"].get_ref<const std::string&>();
        // Width stays 0 when the template leaves it out, and that 0 is passed on to AnimSprites. A
        // width that is present but unreadable fails the whole sprite rather than falling back to
        // 0.
        int width = 0;
        if (j.contains("width") && !ReadJson(j["width"], width)) {
            ctx.Error("sprite width must be a whole number of pixels");
            return nullptr;
        }
        auto sprite = IsSafeRelativePath(file) ? AnimSprites::Get(file, width) : nullptr;
        if (!sprite) {
            ctx.Error("cannot load sprite " + j.dump());
        }
        return sprite;
    }
    if (j.is_object() && j.contains("key") && j["key"].is_string()) {
        auto sprite = CatalogSprite(j["key"].get<std::string>(), "");
        if (!sprite) {
            ctx.Error("no sprite at address " + j["key"].dump());
        }
        return sprite;
    }
    // Both names must be strings. An object such as {"atlas": "redmap"} without "name" matches
    // none of the forms and reaches the general error at the end.
    if (j.is_object() && j.contains("atlas") && j["atlas"].is_string() && j.contains("name") &&
        j["name"].is_string()) {
        auto sprite = CatalogSprite(j["atlas"].get<std::string>(), j["name"].get<std::string>());
        if (!sprite) {
            ctx.Error("no sprite " + j["name"].dump() + " in the atlas " + j["atlas"].dump());
        }
        return sprite;
    }
    ctx.Error(
        "a sprite is a path, {\"file\", \"width\"}, {\"key\"} or {\"atlas\", \"name\"}, not " +
        j.dump());
    return nullptr;
}

// Adds the draw order fields that the drawable component types share. The setter casts the
// component to T without a check, so `type` must be the name of the component type T.
template <class T>
void DrawableFields(std::string_view type) {
    TemplateFields::Member(type, "sortingOrder", &T::sortingOrder);
    TemplateFields::Add(type, "sortingLayer",
                        [](Component& c, const Json& j, TemplateContext& ctx) {
                            std::string error;
                            // The layer is written straight into the component, and the reader's
                            // own message is passed on to the template context when it fails.
                            if (!ReadSortingLayer(j, static_cast<T&>(c).sortingLayer, &error)) {
                                ctx.Error(error);
                                return false;
                            }
                            return true;
                        });
}

// Adds the "sprite" field for a component type T that has a sprite member; as in DrawableFields,
// the name and T must belong together.
template <class T>
void SpriteField(std::string_view type) {
    TemplateFields::Add(type, "sprite", [](Component& c, const Json& j, TemplateContext& ctx) {
        auto sprite = ReadSprite(j, ctx);
        // Assigned even when reading failed, so a bad value leaves the component with no sprite.
        // ReadSprite has already recorded the error, so only the result is returned here.
        static_cast<T&>(c).sprite = sprite;
        return sprite != nullptr;
    });
}

// Reads an outline of three or more points. Input that is not an array, or is too short, leaves
// `out` untouched, but a bad point stops the loop after `out` was cleared and partly filled: with
// a bad third entry it holds two points. Treat `out` as an outline only when the result is true.
bool ReadPoints(const Json& j, std::vector<Vec2>& out) {
    if (!j.is_array() || j.size() < 3) {
        return false;
    }
    out.clear();
    for (const Json& p : j) {
        Vec2 v;
        if (!ReadJson(p, v)) {
            return false;
        }
        out.push_back(v);
    }
    return true;
}

// Registers the component type and then its fields under the same name. Plain members are bound by
// pointer; only the sprite and the sorting layer need setters of their own, which come from the
// two templates above.
void RegisterSpriteRenderer() {
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    DrawableFields<SpriteRenderer>("SpriteRenderer");
    SpriteField<SpriteRenderer>("SpriteRenderer");
    TemplateFields::Member("SpriteRenderer", "color", &SpriteRenderer::color);
    TemplateFields::Member("SpriteRenderer", "flipX", &SpriteRenderer::flipX);
    TemplateFields::Member("SpriteRenderer", "flipY", &SpriteRenderer::flipY);
    TemplateFields::Member("SpriteRenderer", "maskEnabled", &SpriteRenderer::maskEnabled);
    TemplateFields::Member("SpriteRenderer", "maskOffset", &SpriteRenderer::maskOffset);
    TemplateFields::Member("SpriteRenderer", "maskEdge", &SpriteRenderer::maskEdge);
}

void RegisterParticleSystem() {
    using P = ParticleSystem;
    // One name serves the type and its fields, so they cannot drift apart. It is copied to a
    // string only for the component registry.
    const std::string_view t = "ParticleSystem";
    ComponentRegistry::Register<P>(std::string(t));
    DrawableFields<P>(t);
    SpriteField<P>(t);
    TemplateFields::Member(t, "duration", &P::duration);
    TemplateFields::Member(t, "loop", &P::loop);
    TemplateFields::Member(t, "playOnAwake", &P::playOnAwake);
    TemplateFields::Member(t, "prewarm", &P::prewarm);
    TemplateFields::Member(t, "emissionRate", &P::emissionRate);
    TemplateFields::Member(t, "burst", &P::burst);
    TemplateFields::Member(t, "maxParticles", &P::maxParticles);
    TemplateFields::Member(t, "lifetime", &P::lifetime);
    TemplateFields::Member(t, "speed", &P::speed);
    TemplateFields::Member(t, "directionDegrees", &P::directionDegrees);
    TemplateFields::Member(t, "spreadDegrees", &P::spreadDegrees);
    TemplateFields::Member(t, "startSize", &P::startSize);
    TemplateFields::Member(t, "endSize", &P::endSize);
    TemplateFields::Member(t, "startColor", &P::startColor);
    TemplateFields::Member(t, "endColor", &P::endColor);
    TemplateFields::Member(t, "gravity", &P::gravity);
    TemplateFields::Member(t, "emitBox", &P::emitBox);
}

// Text and font go through the component's setters instead of member pointers, because they are
// changed by SetText and SetFont. The remaining fields are bound directly.
void RegisterWorldText() {
    ComponentRegistry::Register<WorldText>("WorldText");
    DrawableFields<WorldText>("WorldText");
    TemplateFields::Member("WorldText", "color", &WorldText::color);
    TemplateFields::Member("WorldText", "characterSize", &WorldText::characterSize);
    TemplateFields::Member("WorldText", "anchor", &WorldText::anchor);
    TemplateFields::Add("WorldText", "text", [](Component& c, const Json& j, TemplateContext& ctx) {
        std::string text;
        if (!ReadJson(j, text)) {
            ctx.Error("text must be a string");
            return false;
        }
        static_cast<WorldText&>(c).SetText(std::move(text));
        return true;
    });
    TemplateFields::Add("WorldText", "font", [](Component& c, const Json& j, TemplateContext& ctx) {
        std::string file;
        if (!ReadJson(j, file) || !IsSafeRelativePath(file)) {
            ctx.Error("font must be a font file under the assets folder, not " + j.dump());
            return false;
        }
        auto& text = static_cast<WorldText&>(c);
        // SetFont takes file and size together, so this setter passes the current size back in,
        // and "fontSize" below does the same with the current file. Each field thus changes its
        // own half, and a template may list them in either order.
        text.SetFont((Paths::AssetsDir() / file).string(), text.pixelSize());
        return true;
    });
    TemplateFields::Add("WorldText", "fontSize",
                        [](Component& c, const Json& j, TemplateContext& ctx) {
                            int size = 0;
                            // Both ends are allowed: 1 and 512 pass, 0 and 513 fail. The component
                            // is not touched on failure.
                            if (!ReadJson(j, size) || size <= 0 || size > 512) {
                                ctx.Error("fontSize must be 1 to 512 pixels");
                                return false;
                            }
                            auto& text = static_cast<WorldText&>(c);
                            text.SetFont(text.fontFile(), size);
                            return true;
                        });
}

void RegisterCamera() {
    ComponentRegistry::Register<Camera>("Camera");
    TemplateFields::Member("Camera", "orthographicSize", &Camera::orthographicSize);
    TemplateFields::Member("Camera", "cullingMask", &Camera::cullingMask);
    TemplateFields::Member("Camera", "clearColor", &Camera::clearColor);
    TemplateFields::Member("Camera", "backgroundColor", &Camera::backgroundColor);
    TemplateFields::Member("Camera", "depth", &Camera::depth);
    TemplateFields::Add(
        "Camera", "renderTexture", [](Component& c, const Json& j, TemplateContext& ctx) {
            Vec2 size;
            // The size is read as a pair of floats and checked before the casts below, which drop
            // any fraction: [720.5, 471] becomes a 720 by 471 texture. The check keeps both sides
            // within 1 to 4096 after the cast.
            if (!ReadJson(j, size) || size.x < 1 || size.y < 1 || size.x > 4096 || size.y > 4096) {
                ctx.Error("renderTexture must be [width, height], 1 to 4096");
                return false;
            }
            // Without a renderer (logic tests) the camera has no target.
            if (Renderer::Current()) {
                static_cast<Camera&>(c).targetTexture = Texture::CreateRenderTexture(
                    static_cast<int>(size.x), static_cast<int>(size.y));
            }
            // A valid size counts as success even when no texture was made, so the same template
            // loads with and without a renderer.
            return true;
        });
}

// Offers three ways to give the collider its shape: explicit points, a box, or the sprite of a
// neighbouring renderer. The offset is a separate member.
void RegisterCollider() {
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    TemplateFields::Member("PolygonCollider2D", "offset", &PolygonCollider2D::offset);
    TemplateFields::Add("PolygonCollider2D", "points",
                        [](Component& c, const Json& j, TemplateContext& ctx) {
                            if (!ReadPoints(j, static_cast<PolygonCollider2D&>(c).points)) {
                                ctx.Error("points must be at least three [x, y]");
                                return false;
                            }
                            return true;
                        });
    TemplateFields::Add(
        "PolygonCollider2D", "box", [](Component& c, const Json& j, TemplateContext& ctx) {
            Vec2 size;
            Vec2 center;
            // The plain pair is tried first, then the object form. "size" is required there; a
            // missing "center" leaves the default-made center, while one that is present but
            // unreadable rejects the whole box.
            const bool ok = ReadJson(j, size) ||
                            (j.is_object() && j.contains("size") && ReadJson(j["size"], size) &&
                             (!j.contains("center") || ReadJson(j["center"], center)));
            if (!ok) {
                ctx.Error("box must be [w, h] or {\"size\", \"center\"}");
                return false;
            }
            static_cast<PolygonCollider2D&>(c).SetBox(size, center);
            return true;
        });
    TemplateFields::Add(
        "PolygonCollider2D", "fromSprite", [](Component& c, const Json& j, TemplateContext& ctx) {
            bool on = false;
            if (!ReadJson(j, on)) {
                ctx.Error("fromSprite must be true or false");
                return false;
            }
            // False is a valid value that leaves the collider's current shape alone, and it needs
            // no sprite renderer.
            if (!on) {
                return true;
            }
            // The renderer is looked up while the template is being applied, so it must already be
            // on the object with its sprite set. That is why the order of components in the
            // template matters.
            const auto* renderer = c.GetComponent<SpriteRenderer>();
            if (renderer == nullptr || !renderer->sprite) {
                ctx.Error("fromSprite needs a SpriteRenderer with a sprite listed before it");
                return false;
            }
            static_cast<PolygonCollider2D&>(c).SetFromSprite(*renderer->sprite);
            return true;
        });
}

// Adds fields to two animation components without registering the types themselves, since
// RegisterAnimTemplates does that.
void RegisterAnimatorExtras() {
    TemplateFields::Add("Animator", "bools", [](Component& c, const Json& j, TemplateContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("bools must be {\"name\": true or false, ...}");
            return false;
        }
        auto& animator = static_cast<Animator&>(c);
        // The template's list replaces earlier start values instead of adding to them.
        // {"isMoving": false} leaves exactly one pair, ("isMoving", false). A value that is not a
        // bool stops the loop, and the pairs read before it stay.
        animator.startBools.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool value = false;
            if (!ReadJson(it.value(), value)) {
                ctx.Error("bool \"" + it.key() + "\" must be true or false");
                return false;
            }
            animator.startBools.emplace_back(it.key(), value);
        }
        return true;
    });
    // Gives skeletal figures the same sorting fields as sprites, particles and world texts.
    DrawableFields<SkeletonAnimation>("SkeletonAnimation");
}

} // namespace

void RegisterWorldTemplates() {
    // Remembers across calls that the registrations were made, so later calls return without
    // repeating them. The flag has no lock, so the first call must not overlap another.
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the work starts, so a nested call during registration would return at once.
    done = true;
    // The animation components come first, and RegisterAnimatorExtras, which extends them, runs
    // last.
    RegisterAnimTemplates();
    RegisterSpriteRenderer();
    RegisterParticleSystem();
    RegisterWorldText();
    RegisterCamera();
    RegisterCollider();
    RegisterAnimatorExtras();
}

} // namespace engine
