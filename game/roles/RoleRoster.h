// The roster's rules: a tap on a role card (tease, unlock role 111, or the unlock gate), the
// unlock gate, the tease itself and the coin unlock asked for from the unlock hint. The figure
// panel and the unlock hint apply them; the windows they open are reached through the hooks.
#pragma once

#include <cstdint>
#include <functional>

class RoleRoster {
public:
    // Opens the unlock hint window (HIntDialog) with the role id as its data.
    std::function<void(int32_t roleId)> openUnlockHint;
    // Lets the roster scroll vertically again (the guide switches it off while pointing at a role).
    std::function<void()> enableScroll;

    // The previous role's tease value from which the next role card can be tapped.
    static constexpr int32_t kPreviousRoleTeases = 10;

    void OnHitClick(int32_t roleId);
    void UnlockTap(int32_t roleId);
    void Comfort(int32_t roleId);
    // The coin unlock; true when the role was paid for (the hint then closes).
    bool CoinImmediately(int32_t roleId);

private:
    void OpenHint(int32_t roleId) const;
};
