// Template registrations of the animation components.
#include "engine/anim/AnimTemplates.h"

#include "engine/anim/AnimLoaders.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonDataCache.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"

#include <map>
#include <string>

namespace engine {
namespace {

using Json = nlohmann::json;

// Data shared by every object that names the same file. Failures are not kept, so a fixed file
// loads on the next try.
template <class T, class Load>
std::shared_ptr<const T> Shared(const std::string& path, TemplateContext& ctx, Load load) {
    // A static inside a template exists once per instantiation, so each data type has its own map,
    // and each lambda passed as `load` does too. Nothing erases entries, so data that has loaded
    // stays in memory even when no object uses it any more.
    static std::map<std::string, std::shared_ptr<const T>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    auto result = load(path);
    if (!result.error.empty()) {
        ctx.Error(result.error);
        return nullptr;
    }
    std::shared_ptr<const T> data;
    // The two result types name their pointer differently. The branch must be chosen at compile
    // time, because the other one would not compile for the given type.
    if constexpr (std::is_same_v<T, AnimatorController>) {
        data = result.controller;
    } else {
        data = result.data;
    }
    cache.emplace(path, data);
    return data;
}

bool ReadPath(const Json& j, std::string& out, const char* field, TemplateContext& ctx) {
    // An empty string is valid JSON text but names no file, so it is rejected along with values of
    // the wrong type. `out` is only meaningful when this returns true.
    if (!ReadJson(j, out) || out.empty()) {
        ctx.Error(std::string(field) + " must be an asset path");
        return false;
    }
    return true;
}

} // namespace

void RegisterAnimTemplates() {
    ComponentRegistry::Register<Animator>("Animator");
    TemplateFields::Add(
        "Animator", "controller", [](Component& c, const Json& j, TemplateContext& ctx) {
            std::string path;
            if (!ReadPath(j, path, "controller", ctx)) {
                return false;
            }
            auto data = Shared<AnimatorController>(
                path, ctx, [](const std::string& p) { return LoadAnimatorControllerAsset(p); });
            // The cast is unchecked and relies on this handler being registered under the name
            // that creates an Animator. After a failed load the error is already reported, the
            // controller is set to null and the field returns false.
            static_cast<Animator&>(c).SetController(data);
            return data != nullptr;
        });
    TemplateFields::Add("Animator", "speed", [](Component& c, const Json& j, TemplateContext& ctx) {
        float speed = 1.0f;
        // On a bad value the handler returns before the setter, so the component keeps the speed
        // it had.
        if (!ReadJson(j, speed)) {
            ctx.Error("speed must be a number");
            return false;
        }
        static_cast<Animator&>(c).SetSpeed(speed);
        return true;
    });

    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
    TemplateFields::Add("SkeletonAnimation", "skeleton",
                        [](Component& c, const Json& j, TemplateContext& ctx) {
                            std::string path;
                            if (!ReadPath(j, path, "skeleton", ctx)) {
                                return false;
                            }
                            // Skeletons are shared through SkeletonDataCache rather than the map
                            // in Shared, so their lifetime follows that cache's rules.
                            SkeletonDataLoad load = SkeletonDataCache::Get(path);
                            if (!load) {
                                ctx.Error(load.error);
                            }
                            // Runs after a failed load as well; the handler's result depends only
                            // on whether there is data.
                            static_cast<SkeletonAnimation&>(c).SetData(load.data);
                            return load.data != nullptr;
                        });
    TemplateFields::Add("SkeletonAnimation", "timeScale",
                        [](Component& c, const Json& j, TemplateContext& ctx) {
                            float scale = 1.0f;
                            if (!ReadJson(j, scale)) {
                                ctx.Error("timeScale must be a number");
                                return false;
                            }
                            // Goes through a setter, which is why this field has a handler of its
                            // own, while the ones below are bound directly to data members.
                            static_cast<SkeletonAnimation&>(c).SetTimeScale(scale);
                            return true;
                        });
    TemplateFields::Member("SkeletonAnimation", "startAnimation",
                           &SkeletonAnimation::startAnimation);
    TemplateFields::Member("SkeletonAnimation", "startLoop", &SkeletonAnimation::startLoop);
    TemplateFields::Member("SkeletonAnimation", "color", &SkeletonAnimation::color);
    TemplateFields::Member("SkeletonAnimation", "rasterScale", &SkeletonAnimation::rasterScale);
    TemplateFields::Member("SkeletonAnimation", "sortingOrder", &SkeletonAnimation::sortingOrder);
}

} // namespace engine
