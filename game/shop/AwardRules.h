// The rules of a rewarded-ad button without the button: stored uses that recharge one per `cd`
// seconds of game clock since the last completed ad, the checks before an ad is shown, and the
// reward granted one frame after the ad completes. The Award component on a window's button owns
// one, calls OnClickAwardBtn on a click and Update every frame.
#pragma once

#include "game/shop/AwardType.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AwardRules {
public:
    // The platform and window services the rules use; empty ones fall back to the SDK facade
    // (ads, analytics) or do nothing (windows).
    struct Hooks {
        // Shows a rewarded ad; runs the action only when it was watched to the end.
        std::function<void(std::function<void()> completed)> showRewardAd;
        // Opens the text tip window with a localization key.
        std::function<void(std::string_view key)> openTip;
        // Closes the window on top.
        std::function<void()> closeTopWindow;
        std::function<void(const std::string& name)> reportEvent;
    };

    AwardRules(AwardType awardType, float cd, int32_t maxTimes);

    AwardType awardType;
    float cd;
    int32_t maxTimes;
    std::string data;
    int32_t currentTime; // uses available
    float lastAdTime = 0.0f;
    Hooks hooks;

    void SetParams(std::string value) { data = std::move(value); }
    void OnClickAwardBtn();
    // Once per frame: runs the success routine of each ad completed in an earlier frame.
    void Update();

    size_t PendingCount() const { return pending_.size(); }

private:
    void OnAdCompleted();
    void Success();
    void Grant();
    void OpenTip(std::string_view key) const;
    void CloseTopWindow() const;

    std::vector<int64_t> pending_; // frames in which ads completed
};
