// Template registration of SkeletonGraphic.
#include "engine/ui/SkeletonGraphicTemplates.h"

#include "engine/anim/SkeletonDataCache.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/SkeletonGraphic.h"

namespace engine {

// The type is registered first, then its fields under the same name. The skeleton and timeScale
// fields need lambdas because they live in the private player and are reached through setters; the
// others are public members bound by pointer.
void RegisterSkeletonGraphicTemplates() {
    using Json = nlohmann::json;
    ComponentRegistry::Register<SkeletonGraphic>("SkeletonGraphic");
    TemplateFields::Add("SkeletonGraphic", "skeleton",
                        [](Component& c, const Json& j, TemplateContext& ctx) {
                            std::string path;
                            // An empty path is refused like a value that is not a string, before
                            // the cache is asked for anything.
                            if (!ReadJson(j, path) || path.empty()) {
                                ctx.Error("skeleton must be an asset path");
                                return false;
                            }
                            SkeletonDataLoad load = SkeletonDataCache::Get(path);
                            if (!load) {
                                ctx.Error(load.error);
                            }
                            // The result rests on load.data alone: a null pointer still reaches
                            // SetData, which removes the data, and the field then counts as
                            // failed.
                            static_cast<SkeletonGraphic&>(c).SetData(load.data);
                            return load.data != nullptr;
                        });
    TemplateFields::Add("SkeletonGraphic", "timeScale",
                        [](Component& c, const Json& j, TemplateContext& ctx) {
                            float scale = 1.0f;
                            if (!ReadJson(j, scale)) {
                                ctx.Error("timeScale must be a number");
                                return false;
                            }
                            static_cast<SkeletonGraphic&>(c).SetTimeScale(scale);
                            return true;
                        });
    TemplateFields::Member("SkeletonGraphic", "startAnimation", &SkeletonGraphic::startAnimation);
    TemplateFields::Member("SkeletonGraphic", "startLoop", &SkeletonGraphic::startLoop);
    TemplateFields::Member("SkeletonGraphic", "skeletonScale", &SkeletonGraphic::skeletonScale);
    // The names follow the order of HitTest (Rect 0, Bounds 1, Images 2); keep both in step.
    TemplateFields::Enum("SkeletonGraphic", "hitTest", &SkeletonGraphic::hitTest,
                         {"Rect", "Bounds", "Images"});
    // Inherited members are listed here too, under this type's own name.
    TemplateFields::Member("SkeletonGraphic", "color", &SkeletonGraphic::color);
    TemplateFields::Member("SkeletonGraphic", "raycastTarget", &SkeletonGraphic::raycastTarget);
}

} // namespace engine
