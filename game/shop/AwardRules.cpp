// Rewarded-ad uses, checks and rewards.
#include "game/shop/AwardRules.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/platform/SdkManager.h"
#include "game/shop/Buffs.h"
#include "game/shop/Skill.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace {

// Carries a rewarded-ad button from click to reward. A click first recharges uses and checks the
// limits, then shows the ad. Completion only queues the current frame number, and Update, in a
// later frame, runs Success, which spends the use, reports the event and calls Grant. Grant reads
// the data string according to the award type, so SetParams has to come before the grant for types
// that need data. Without Update calls a completed ad pays nothing.
constexpr std::array<std::string_view, 10> kNames = {
    "AddCoin",           "AddSpawnSpeed",       "AddChargeTime", "RefreshSkill",
    "LevelDoubleReward", "AchieveDoubleReward", "AddSon",        "OfflineDoubleReward",
    "UnlockSexModel",    "UnlockDoubleModel",
};

// The whole text as a decimal number; nothing when it is not one (or does not fit).
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    // from_chars stops at the first character it can't use, so the end pointer must reach the end
    // of the text: "12" gives 12, while "12a", " 12" and "+12" give nothing. A minus sign is
    // accepted.
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string_view AwardTypeName(AwardType type) {
    // The enum's number is the index, so kNames must keep the order of AwardType: 3 gives
    // "RefreshSkill". A negative value turns into a huge index and also ends in the empty name.
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// The button starts with all its uses, so the first click doesn't depend on lastAdTime.
AwardRules::AwardRules(AwardType type, float cdSeconds, int32_t max)
    : awardType(type), cd(cdSeconds), maxTimes(max), currentTime(max) {}

void AwardRules::OpenTip(std::string_view key) const {
    if (hooks.openTip) {
        hooks.openTip(key);
    }
}

void AwardRules::CloseTopWindow() const {
    if (hooks.closeTopWindow) {
        hooks.closeTopWindow();
    }
}

void AwardRules::OnClickAwardBtn() {
    // Recharge, counted from the last completed ad each time; lastAdTime stays.
    // A recharge time of 0 (or less) brings every use back at once.
    if (cd > 0.0f) {
        // With cd 60 and 130 seconds since the last ad, k is about 2.17, which counts as 2 uses;
        // with 1 use left and maxTimes 3 the button is full again.
        const float k = (engine::Time::time() - lastAdTime) / cd;
        // The clamp needs maxTimes to be 0 or more, since its upper bound may not lie below the
        // lower one.
        const int64_t uses = std::clamp<int64_t>(countmath::TruncToInt64(k), 0, maxTimes);
        currentTime = static_cast<int32_t>(std::min<int64_t>(maxTimes, currentTime + uses));
    } else {
        currentTime = maxTimes;
    }
    if (currentTime <= 0) {
        OpenTip("MaxAdCountTip");
        return;
    }
    // Full charges are refused before the ad, because Grant would then have nothing to add.
    if (awardType == AwardType::AddChargeTime) {
        const PlayerVo& p = *GameMgr::instance().playerVo();
        if (p.flashCount >= p.flashMaxCount) {
            OpenTip("MaxFlashCountTip");
            return;
        }
    }
    // The action holds this object's address, so the object must stay alive and in place until the
    // ad is over.
    auto completed = [this] { OnAdCompleted(); };
    if (hooks.showRewardAd) {
        hooks.showRewardAd(completed);
    } else {
        SdkManager::instance().ShowRewardAd(completed);
    }
}

void AwardRules::OnAdCompleted() {
    pending_.push_back(engine::Time::frameCount());
}

void AwardRules::Update() {
    if (pending_.empty()) {
        return;
    }
    const int64_t frame = engine::Time::frameCount();
    size_t done = 0;
    // Entries are added in frame order, so the scan can stop at the first one from the current
    // frame. At frame 11, {10, 10, 11} gives done = 2 and leaves {11}.
    while (done < pending_.size() && pending_[done] < frame) {
        ++done;
    }
    // Removed before the rewards run, so an ad that completes during Success is simply appended
    // and waits for a later frame.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
    for (size_t i = 0; i < done; ++i) {
        Success();
    }
}

void AwardRules::Success() {
    // The recharge clock restarts and the use is spent only here, so an ad that was not completed
    // costs nothing.
    lastAdTime = engine::Time::time();
    currentTime -= 1;
    const std::string name = "ad_award" + std::string(AwardTypeName(awardType));
    if (hooks.reportEvent) {
        hooks.reportEvent(name);
    } else {
        SdkManager::instance().ReportEvent(name);
    }
    Grant();
    // AddChargeTime closes its window through the action Grant passes to AddFlashCount; the two
    // others leave the window as it is.
    if (awardType != AwardType::AddChargeTime && awardType != AwardType::LevelDoubleReward &&
        awardType != AwardType::UnlockDoubleModel) {
        CloseTopWindow();
    }
}

void AwardRules::Grant() {
    GameMgr& mgr = GameMgr::instance();
    PlayerVo& p = *mgr.playerVo();
    const auto badData = [this] {
        engine::Log::Error("award " + std::string(AwardTypeName(awardType)) + ": bad data \"" +
                           data + "\"");
    };
    switch (awardType) {
    case AwardType::AddCoin:
        if (const CoinConfig* coin = GameConfig::FindAdRewardCoin()) {
            mgr.AddCoin(coin->count, true);
        }
        break;
    case AwardType::AddSpawnSpeed: {
        // Replaces a buff that is still running, so the minute starts over instead of adding up.
        mgr.globalSpeedBuff = std::make_unique<AdSpawnSpeedBuff>();
        mgr.globalSpeedBuff->Activate(nullptr);
        break;
    }
    case AwardType::AddChargeTime:
        // Adds just the missing charges: with 2 of 5 held, 3.
        mgr.AddFlashCount(p.flashMaxCount - p.flashCount, [this] { CloseTopWindow(); });
        break;
    case AwardType::RefreshSkill:
        if (const auto skill = ParseNumber<int32_t>(data)) {
            // A well-formed number without a matching skill is passed over with no log entry; only
            // unreadable data is reported.
            if (Skill* s = mgr.GetSkill(*skill)) {
                s->ResetCd();
            }
        } else {
            badData();
        }
        break;
    case AwardType::LevelDoubleReward:
        if (const auto level = ParseNumber<int32_t>(data)) {
            mgr.GetLevelAdReward(*level);
        } else {
            badData();
        }
        break;
    case AwardType::AchieveDoubleReward: {
        const std::string_view text = data;
        const size_t dot = text.find('.');
        // For "12.3.9" the dots are at 2 and 4, giving id 12 and index 3. For "12.3" there is no
        // second dot, and the oversized length is cut at the end of the text. "12" has no index
        // and counts as bad data.
        const size_t dot2 = dot == std::string_view::npos ? dot : text.find('.', dot + 1);
        const auto id = ParseNumber<int32_t>(text.substr(0, dot));
        const auto index = dot == std::string_view::npos
                               ? std::nullopt
                               : ParseNumber<int32_t>(text.substr(dot + 1, dot2 - dot - 1));
        if (id && index) {
            mgr.ReceiveAchieve(*id, *index, true);
        } else {
            badData();
        }
        break;
    }
    case AwardType::AddSon:
        if (const auto count = ParseNumber<int64_t>(data)) {
            mgr.AddSon(*count);
        } else {
            badData();
        }
        break;
    case AwardType::OfflineDoubleReward:
        mgr.ReceiveOutlineReward(true);
        break;
    case AwardType::UnlockSexModel:
        if (const auto role = ParseNumber<int32_t>(data)) {
            mgr.UnlockSexModel(*role);
        } else {
            badData();
        }
        break;
    case AwardType::UnlockDoubleModel:
        engine::Log::Info("roldId" + data);
        if (const auto role = ParseNumber<int32_t>(data)) {
            mgr.UnlockDoubleModel(*role, 1);
        } else {
            badData();
        }
        break;
    }
}
