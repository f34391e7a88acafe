// Template registrations of the achievement panel's components.
#include "game/achieve/views/AchieveTemplates.h"

void RegisterAchieveTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
}
