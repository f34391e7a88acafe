// Template registrations of the town scene's (followers, bosses, rooms, spawn panel) components.
#include "game/scene/views/SceneTemplates.h"

#include "engine/anim/AnimLoaders.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/views/UIRectPosition.h"
#include "game/platform/ResourceMgr.h"
#include "game/scene/views/AvatarController.h"
#include "game/scene/views/Boosdie.h"
#include "game/scene/views/BossAniController.h"
#include "game/scene/views/BossController.h"
#include "game/scene/views/HouseClickTextSpwan.h"
#include "game/scene/views/RoleTextController.h"
#include "game/scene/views/RoomController.h"
#include "game/scene/views/SonController.h"
#include "game/scene/views/SpawnController.h"
#include "game/scene/views/SpawnPanel.h"
#include "game/scene/views/StungunDialog.h"
#include "game/scene/views/TapParticle.h"
#include "game/ui/views/CustomButton.h"
#include "game/ui/views/CustomDotButton.h"
#include "game/ui/views/RedBlink.h"

#include <map>
#include <string>
#include <utility>

using engine::ComponentRegistry;
using engine::TemplateFields;
using Json = nlohmann::json;

namespace {

// Tells the template system which component types of the town scene exist by name and which of
// their fields a template may set. RegisterSceneTemplates registers a type under a string, then
// ties field names to member pointers under that same string. Fields whose JSON value has to
// become loaded assets go through a setter instead: SetBossControllers for animation sets,
// SetAvatarList for textures. A setter gets the component, the value and a context; it reports an
// unusable value through the context and returns false. WindowFields adds the two fields shared by
// the window types.
template <class T>
void WindowFields(const char* type) {
    // T must have accessible canvas and canvasGroup members, its own or inherited, or the call
    // does not compile. The type string is not compared with T by the compiler; it has to be the
    // name T is registered under.
    TemplateFields::Member(type, "canvas", &T::canvas);
    TemplateFields::Member(type, "canvasGroup", &T::canvasGroup);
}

// "controllers": ["anim/boss/boss1.json", ...], one animation set per boss kind, each file loaded
// once and shared by every boss of that kind.
bool SetBossControllers(engine::Component& c, const Json& j, engine::TemplateContext& ctx) {
    // Kept until the program ends, so the sets stay loaded even when no boss uses them. If ten
    // bosses list the same three paths, three files are read and thirty pointers handed out. A
    // failed load is not stored, so the next boss naming that path tries the file again.
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>>
        cache;
    auto* boss = dynamic_cast<BossController*>(&c);
    if (boss == nullptr || !j.is_array()) {
        ctx.Error("controllers must be a list of animation set paths");
        return false;
    }
    // Applying the field again replaces the list instead of appending to it. An error further down
    // returns with the entries read so far still in place: if the third path is bad, the list
    // holds two sets.
    boss->controllers.clear();
    for (const Json& entry : j) {
        if (!entry.is_string()) {
            ctx.Error("controllers must be a list of animation set paths");
            return false;
        }
        // get_ref throws on a type mismatch, so the string check above must come first. The
        // reference points into the JSON value and saves a copy for each lookup.
        const std::string& path = entry.get_ref<const std::string&>();
        auto it = cache.find(path);
        if (it == cache.end()) {
            engine::AnimatorControllerLoad load = engine::LoadAnimatorControllerAsset(path);
            if (!load) {
                ctx.Error(load.error);
                return false;
            }
            // Taking the iterator out of emplace's result makes a fresh load and a cache hit look
            // the same to the line that appends. Template order and repeated paths are therefore
            // kept in the list.
            it = cache.emplace(path, load.controller).first;
        }
        boss->controllers.push_back(it->second);
    }
    return true;
}

// "AvatarList": ["Mia_head", ...], the portraits by texture key, one per house.
bool SetAvatarList(engine::Component& c, const Json& j, engine::TemplateContext& ctx) {
    auto* avatar = dynamic_cast<AvatarController*>(&c);
    if (avatar == nullptr || !j.is_array()) {
        ctx.Error("AvatarList must be a list of texture keys");
        return false;
    }
    avatar->AvatarList.clear();
    for (const Json& entry : j) {
        if (!entry.is_string()) {
            ctx.Error("AvatarList must be a list of texture keys");
            return false;
        }
        auto texture = ResourceMgr::instance().LoadResourceFromAddressables<engine::Texture>(
            entry.get_ref<const std::string&>());
        // Checked before the move below, which hands the texture over to the list. dump writes the
        // entry as JSON, so the message shows the key in its quotes.
        if (!texture) {
            ctx.Error("no portrait texture " + entry.dump());
            return false;
        }
        avatar->AvatarList.push_back(std::move(texture));
    }
    return true;
}

} // namespace

// A type and its fields are joined only by the repeated type string. The compiler checks each
// member pointer but neither string, so renaming a member leaves its template key as it was, and a
// misspelt type string still builds.
void RegisterSceneTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;

    ComponentRegistry::Register<SonController>("SonController");
    // The copy constructor copies exactly these three fields and RemapReferences redirects the two
    // handles. A field added here needs the same treatment there, or a copy falls back to its
    // default value.
    TemplateFields::Member("SonController", "moveSpeed", &SonController::moveSpeed);
    TemplateFields::Member("SonController", "ani", &SonController::ani);
    TemplateFields::Member("SonController", "spriteRenderer", &SonController::spriteRenderer);

    ComponentRegistry::Register<SpawnController>("SpawnController");
    TemplateFields::Member("SpawnController", "maxSize", &SpawnController::maxSize);
    TemplateFields::Member("SpawnController", "sonPrefab", &SpawnController::sonPrefab);
    TemplateFields::Member("SpawnController", "bossPrefab", &SpawnController::bossPrefab);
    TemplateFields::Member("SpawnController", "flashEffect", &SpawnController::flashEffect);
    TemplateFields::Member("SpawnController", "flashBolt", &SpawnController::flashBolt);

    ComponentRegistry::Register<BossController>("BossController");
    // Template strings have to become loaded animation sets, so this field goes through a setter,
    // while the ones below are bound straight to their members.
    TemplateFields::Add("BossController", "controllers", SetBossControllers);
    TemplateFields::Member("BossController", "ani", &BossController::ani);
    TemplateFields::Member("BossController", "render", &BossController::render);
    TemplateFields::Member("BossController", "hpRender", &BossController::hpRender);
    TemplateFields::Member("BossController", "killSonEffect", &BossController::killSonEffect);
    TemplateFields::Member("BossController", "killAni", &BossController::killAni);
    TemplateFields::Member("BossController", "hpText", &BossController::hpText);

    ComponentRegistry::Register<BossAniController>("BossAniController");
    TemplateFields::Member("BossAniController", "state", &BossAniController::state);
    // Registered without fields: a template can add this component but finds nothing here to set
    // on it.
    ComponentRegistry::Register<Boosdie>("Boosdie");

    ComponentRegistry::Register<TapParticle>("TapParticle");
    TemplateFields::Member("TapParticle", "tapParticle", &TapParticle::tapParticle);

    ComponentRegistry::Register<SpawnPanel>("SpawnPanel");
    WindowFields<SpawnPanel>("SpawnPanel");
    TemplateFields::Member("SpawnPanel", "SonButton", &SpawnPanel::SonButton);
    TemplateFields::Member("SpawnPanel", "electricBtnButton", &SpawnPanel::electricBtnButton);
    TemplateFields::Member("SpawnPanel", "Flashcounttext", &SpawnPanel::Flashcounttext);
    TemplateFields::Member("SpawnPanel", "controllerPrefab", &SpawnPanel::controllerPrefab);
    TemplateFields::Member("SpawnPanel", "roomPrefab", &SpawnPanel::roomPrefab);
    TemplateFields::Member("SpawnPanel", "roadCenter", &SpawnPanel::roadCenter);
    TemplateFields::Member("SpawnPanel", "previewImg", &SpawnPanel::previewImg);
    TemplateFields::Member("SpawnPanel", "houseBtn", &SpawnPanel::houseBtn);
    TemplateFields::Member("SpawnPanel", "oneHouseBtn", &SpawnPanel::oneHouseBtn);
    TemplateFields::Member("SpawnPanel", "backSceneBtn", &SpawnPanel::backSceneBtn);
    TemplateFields::Member("SpawnPanel", "electricBtn", &SpawnPanel::electricBtn);
    TemplateFields::Member("SpawnPanel", "houseLayer", &SpawnPanel::houseLayer);
    TemplateFields::Member("SpawnPanel", "bossReward", &SpawnPanel::bossReward);
    TemplateFields::Member("SpawnPanel", "rewardText", &SpawnPanel::rewardText);
    TemplateFields::Member("SpawnPanel", "giftBox", &SpawnPanel::giftBox);

    ComponentRegistry::Register<StungunDialog>("StungunDialog");
    WindowFields<StungunDialog>("StungunDialog");
    TemplateFields::Member("StungunDialog", "closeBtn", &StungunDialog::closeBtn);
    TemplateFields::Member("StungunDialog", "payBtn", &StungunDialog::payBtn);
    TemplateFields::Member("StungunDialog", "des", &StungunDialog::des);
    TemplateFields::Member("StungunDialog", "redBlink", &StungunDialog::redBlink);
    TemplateFields::Member("StungunDialog", "maxtip", &StungunDialog::maxtip);
    TemplateFields::Member("StungunDialog", "flashNeedCount", &StungunDialog::flashNeedCount);

    ComponentRegistry::Register<RoomController>("RoomController");
    // A braced list needs one element type. The pairs qualify because each literal decays to a
    // const char pointer whatever its length and the four icons share one handle type; a member of
    // another type cannot join this loop.
    for (const auto& [field, member] : {std::pair{"firstFloor", &RoomController::firstFloor},
                                        std::pair{"carthLaer", &RoomController::carthLaer},
                                        std::pair{"secondFkoor", &RoomController::secondFkoor},
                                        std::pair{"thirdLaer", &RoomController::thirdLaer}}) {
        TemplateFields::Member("RoomController", field, member);
    }
    // The first four names differ from the icons above only in the case of the first letter:
    // firstFloor is the town icon, FirstFloor the room view. Exchanging member pointers between
    // the loops would not compile, because the handle types differ, but exchanging the strings
    // would.
    for (const auto& [field, member] :
         {std::pair{"FirstFloor", &RoomController::FirstFloor},
          std::pair{"CarthLaer", &RoomController::CarthLaer},
          std::pair{"SecondFkoor", &RoomController::SecondFkoor},
          std::pair{"ThirdLaer", &RoomController::ThirdLaer},
          std::pair{"switchEntrance", &RoomController::switchEntrance},
          std::pair{"SmogImage", &RoomController::SmogImage},
          std::pair{"special", &RoomController::special}}) {
        TemplateFields::Member("RoomController", field, member);
    }
    TemplateFields::Member("RoomController", "houseSpawn", &RoomController::houseSpawn);
    // Again told apart by case: SmogImage above holds a GameObject, smogImage an Image. The raw
    // skeleton pointers such as firstFloorUA get no field here.
    TemplateFields::Member("RoomController", "smogImage", &RoomController::smogImage);
    TemplateFields::Member("RoomController", "avatar", &RoomController::avatar);
    TemplateFields::Member("RoomController", "roleText", &RoomController::roleText);
    TemplateFields::Member("RoomController", "tapSurface", &RoomController::tapSurface);
    TemplateFields::Member("RoomController", "backBtn", &RoomController::backBtn);

    ComponentRegistry::Register<HouseClickTextSpwan>("HouseClickTextSpwan");
    TemplateFields::Member("HouseClickTextSpwan", "clickText", &HouseClickTextSpwan::clickText);

    ComponentRegistry::Register<AvatarController>("AvatarController");
    TemplateFields::Member("AvatarController", "raw", &AvatarController::raw);
    TemplateFields::Member("AvatarController", "avater", &AvatarController::avater);
    TemplateFields::Member("AvatarController", "languageBox", &AvatarController::languageBox);
    TemplateFields::Member("AvatarController", "avaterText", &AvatarController::avaterText);
    TemplateFields::Member("AvatarController", "exit", &AvatarController::exit);
    TemplateFields::Member("AvatarController", "rate", &AvatarController::rate);
    // The template gives texture keys and the member holds loaded textures, hence the setter.
    TemplateFields::Add("AvatarController", "AvatarList", SetAvatarList);

    ComponentRegistry::Register<RoleTextController>("RoleTextController");
    TemplateFields::Member("RoleTextController", "raw", &RoleTextController::raw);
    TemplateFields::Member("RoleTextController", "mText", &RoleTextController::mText);
    TemplateFields::Member("RoleTextController", "rate", &RoleTextController::rate);
}
