// The boss animation sets' hook on their death state: when the animator leaves "Dead" (its
// clip has played out), the boss actor is removed, which pays its reward. Sits on the object of
// the boss's animator, below the actor.
#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

class BossController;

class BossAniController : public engine::Component {
public:
    // The state that carries the hook.
    std::string state = "Dead";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    BossController* boss_ = nullptr;
    uint32_t hook_ = 0;
};
