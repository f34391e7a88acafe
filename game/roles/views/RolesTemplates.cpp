// Template registrations of the role cards' and figure panel's components.
#include "game/roles/views/RolesTemplates.h"

void RegisterRolesTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
}
