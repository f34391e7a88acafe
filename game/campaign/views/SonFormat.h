// One small formation of sons marching up the battle map toward the front line. The sons vanish
// one at a time, front-most first, as they cross the line; the formation is used up when the
// last one has gone and goes back to its spawner's pool.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

class SonFormat : public engine::Component {
public:
    // The son figures, back-most first (the last one is the front of the formation).
    std::vector<engine::Handle<engine::GameObject>> battleSons;
    // The front-most son still shown; -1 when all are gone.
    int indexCount = -1;

    // Marching speed, world units per second.
    static constexpr float kSpeed = 3.0f;

    // Shows every son and starts its "Attack" animation.
    void Init();
    // One frame of marching toward `target` (local height of the front line in the spawner);
    // true when the formation is used up.
    bool CheckUpdate(float target);
    void HideAll();

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
