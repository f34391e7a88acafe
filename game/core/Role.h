// One role (id 101 to 111): what unlocking and teasing her costs, her names and her backdrop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One row of the role table. Every member has a default, so a fresh Role holds zeros and empty
// texts until a visitor fills it.
struct Role {
    int32_t id = 0;
    std::vector<float> needSonCounts;
    float needSonSpeed = 0; // sons per second per tease point
    float hNeedLikeCount = 0;
    float needLastRoleLikeCount = 0;
    int32_t UnlockType = 0;
    float UnlockCount = 0;
    std::string womanName;
    std::string woman2Name;
    int32_t unlockLevelId = 0;
    std::string bgName;
    int32_t doubleNeedlikeCount = 0;
    int32_t doubleUnlockType = 0;
    float doubleUnlockCount = 0;

    // Returns a reference to the member, so the result must not outlive this Role. The same name
    // keys RoleMusic.
    const std::string& GetName() const { return womanName; }
};

// Hands each member to the visitor by non-const reference under its exact member spelling, mixed
// capitals included. A member missing here is never visited.
template <class Visitor>
void Fields(Visitor&& v, Role& c) {
    v("id", c.id);
    v("needSonCounts", c.needSonCounts);
    v("needSonSpeed", c.needSonSpeed);
    v("hNeedLikeCount", c.hNeedLikeCount);
    v("needLastRoleLikeCount", c.needLastRoleLikeCount);
    v("UnlockType", c.UnlockType);
    v("UnlockCount", c.UnlockCount);
    v("womanName", c.womanName);
    v("woman2Name", c.woman2Name);
    v("unlockLevelId", c.unlockLevelId);
    v("bgName", c.bgName);
    v("doubleNeedlikeCount", c.doubleNeedlikeCount);
    v("doubleUnlockType", c.doubleUnlockType);
    v("doubleUnlockCount", c.doubleUnlockCount);
}
