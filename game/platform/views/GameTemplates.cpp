// The one list of the subsystems' template registrations.
#include "game/platform/views/GameTemplates.h"

#include "game/achieve/views/AchieveTemplates.h"
#include "game/campaign/views/CampaignTemplates.h"
#include "game/core/views/CoreTemplates.h"
#include "game/guide/views/GuideTemplates.h"
#include "game/roles/views/RolesTemplates.h"
#include "game/scene/views/SceneTemplates.h"
#include "game/shop/views/ShopTemplates.h"
#include "game/ui/views/GameUiTemplates.h"
#include "game/ui/views/SettingsTemplates.h"

void RegisterGameTemplates() {
    // The engine's world objects, the layer names and the game scene's core components first.
    RegisterCoreTemplates();
    // The interface shell next: the subsystems' windows derive from its window types.
    RegisterGameUiTemplates();
    RegisterSettingsTemplates();
    RegisterSceneTemplates();
    RegisterCampaignTemplates();
    RegisterShopTemplates();
    RegisterRolesTemplates();
    RegisterAchieveTemplates();
    RegisterGuideTemplates();
}
