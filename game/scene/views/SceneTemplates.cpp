// Template registrations of the town scene's (followers, bosses, rooms, spawn panel) components.
#include "game/scene/views/SceneTemplates.h"

void RegisterSceneTemplates() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
}
