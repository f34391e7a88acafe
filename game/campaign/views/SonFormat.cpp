// A marching formation.
#include "game/campaign/views/SonFormat.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"

#include <string>

// Moves a group of figures upward and hides them one by one as they pass a target height. Init
// shows them all and sets indexCount to the last one; CheckUpdate then moves the group and steps
// the index down until it reports true. Init has to run again before a used-up formation can march
// once more.
void SonFormat::Init() {
    indexCount = static_cast<int>(battleSons.size()) - 1;
    for (const auto& son : battleSons) {
        if (!son) {
            continue;
        }
        son->SetActive(true);
        if (auto* animator = son->GetComponentInChildren<engine::Animator>()) {
            animator->Play("Attack");
        }
    }
}

bool SonFormat::CheckUpdate(float target) {
    engine::Transform& t = transform();
    engine::Vec3 p = t.localPosition();
    p.y += engine::Time::deltaTime() * kSpeed;
    t.SetLocalPosition(p);
    // An empty formation, or one already used up, reports true at once and never reaches the
    // vector access below.
    if (indexCount < 0) {
        engine::Log::Info(std::to_string(indexCount));
        return true;
    }
    engine::GameObject* front = battleSons[static_cast<size_t>(indexCount)].Get();
    const float frontY = front ? front->transform().localPosition().y : 0.0f;
    // A son's height is the formation's y plus his own offset: 4 + 1.5 = 5.5 passes a target of 5.
    // At most one son goes per call. A missing son counts with offset 0 and is stepped over, so he
    // cannot hold up the rest.
    if (p.y + frontY > target) {
        if (front) {
            front->SetActive(false);
        }
        --indexCount;
        return indexCount < 0;
    }
    return false;
}

void SonFormat::HideAll() {
    // Sons above indexCount are hidden already.
    for (int i = 0; i <= indexCount && i < static_cast<int>(battleSons.size()); ++i) {
        if (auto* son = battleSons[static_cast<size_t>(i)].Get()) {
            son->SetActive(false);
        }
    }
}

void SonFormat::RemapReferences(const engine::CloneMap& map) {
    for (auto& son : battleSons) {
        son = map.Remap(son);
    }
}
