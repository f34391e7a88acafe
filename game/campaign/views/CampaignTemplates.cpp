// Template registrations of the battle map's and battle panel's components.
#include "game/campaign/views/CampaignTemplates.h"

void RegisterCampaignTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
}
