// Template registrations of the game scene's core components.
#include "game/core/views/CoreTemplates.h"

#include "engine/anim/WorldTemplates.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "game/core/views/GameCamera.h"
#include "game/core/views/GameController.h"
#include "game/core/views/GameLayers.h"
#include "game/core/views/UIRectPosition.h"
#include "game/core/views/WorldPreview.h"

using engine::ComponentRegistry;
using engine::TemplateFields;

// Makes the core components known to the engine's template system, so that templates can create
// them and fill their fields. The engine's world objects and the layer names come first, then each
// component is registered ahead of its fields. Plain members are set through member pointers; the
// controller's camera takes a custom reader, since the template gives only a path, which Bind
// turns into an object. The static flag lets the body run once.
void RegisterCoreTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterWorldTemplates();
    RegisterGameLayers();

    ComponentRegistry::Register<GameCamera>("GameCamera");
    TemplateFields::Member("GameCamera", "worldWidth", &GameCamera::worldWidth);

    ComponentRegistry::Register<GameController>("GameController");
    TemplateFields::Add(
        "GameController", "gameCamera",
        [](engine::Component& c, const nlohmann::json& j, engine::TemplateContext& ctx) {
            if (!j.is_string() || !j.get_ref<const std::string&>().starts_with("@")) {
                ctx.Error("field \"gameCamera\" needs a binding \"@path\"");
                return false;
            }
            // The callback captures a handle, not a raw pointer, so a controller that is gone when
            // the binding resolves is skipped.
            engine::Handle<GameController> owner(static_cast<GameController*>(&c));
            ctx.Bind("gameCamera", j.get<std::string>().substr(1), &c.gameObject(),
                     [owner](engine::GameObject* target) {
                         GameController* o = owner.Get();
                         GameCamera* cam = target ? target->GetComponent<GameCamera>() : nullptr;
                         if (o != nullptr) {
                             o->gameCamera = cam;
                         }
                         // A missing object, or one without a GameCamera, yields false and leaves
                         // the field null; GameController::Start then falls back to the main
                         // camera.
                         return cam != nullptr;
                     });
            return true;
        });

    ComponentRegistry::Register<UIRectPosition>("UIRectPosition");

    ComponentRegistry::Register<WorldPreview>("WorldPreview");
    TemplateFields::Member("WorldPreview", "camera", &WorldPreview::camera);
    TemplateFields::Member("WorldPreview", "hitMask", &WorldPreview::hitMask);
    TemplateFields::Member("WorldPreview", "isStatic", &WorldPreview::isStatic);
}
