// Template registrations of the guide panel's components.
#include "game/guide/views/GuideTemplates.h"

void RegisterGuideTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
}
