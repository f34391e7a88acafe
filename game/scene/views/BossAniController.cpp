// The death-state hook of the boss animation sets.
#include "game/scene/views/BossAniController.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/scene/views/BossController.h"

void BossAniController::Awake() {
    // The actor is the animator's object or one of its ancestors; looked up once.
    for (engine::Transform* t = &transform(); t != nullptr && boss_ == nullptr; t = t->parent()) {
        boss_ = t->gameObject().GetComponent<BossController>();
    }
    auto* animator = GetComponent<engine::Animator>();
    if (animator == nullptr || boss_ == nullptr) {
        return;
    }
    BossController* boss = boss_;
    hook_ = animator->OnStateExit(
        state, [boss](engine::Animator&, std::string_view) { boss->DisAppear(); });
}

void BossAniController::OnDestroy() {
    if (hook_ != 0) {
        if (auto* animator = GetComponent<engine::Animator>()) {
            animator->RemoveHook(hook_);
        }
    }
    hook_ = 0;
}
