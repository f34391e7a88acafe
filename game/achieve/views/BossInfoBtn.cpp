// A recent boss of the achievement panel.
#include "game/achieve/views/BossInfoBtn.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "game/achieve/views/BossInfoDialog.h"
#include "game/core/GlobalParamsMgr.h"
#include "game/core/Utils.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <cstdio>

namespace {

// Boss avatars under ui/achieve/, one per boss of the configuration.
constexpr int kBossCount = 3;

} // namespace

// Shows one boss record on a button and answers its press. Awake loads the avatars into an empty
// list and hooks the press to OnClickSelf. SetData keeps its own copy of the record, so a later
// press does not depend on the caller's Boss still existing. The press first stores the
// localization parameter and the dialog's static boss id, then opens the window, which uses both
// as it enters.
void BossInfoBtn::Awake() {
    if (bossAvators.empty()) {
        for (int i = 1; i <= kBossCount; ++i) {
            bossAvators.push_back(
                engine::LoadUiSprite("ui/achieve/boss" + std::to_string(i) + ".svg", 128, 128));
        }
    }
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { OnClickSelf(); });
    }
}

void BossInfoBtn::SetData(const Boss* boss) {
    if (boss == nullptr) {
        hasData_ = false;
        gameObject().SetActive(false);
        return;
    }
    data = *boss;
    hasData_ = true;
    gameObject().SetActive(true);
    if (time) {
        time->SetText(KillTimeText(boss->time));
    }
    if (avator) {
        const int32_t i = boss->id - 1;
        // Ids 1 to 3 map to indices 0 to 2 of the loaded list. An id outside the list leaves the
        // previous picture in place.
        if (i >= 0 && static_cast<size_t>(i) < bossAvators.size()) {
            avator->sprite = bossAvators[static_cast<size_t>(i)];
        }
    }
}

std::string BossInfoBtn::KillTimeText(int64_t unixSeconds) {
    if (unixSeconds <= 0) {
        return "0";
    }
    const engine::DateTime local = Utils::TimeStamp2DateTime(unixSeconds, 0, true);
    // Civil date of the local clock reading (days since 1970 to year, month, day).
    const int64_t seconds = local.ClockUnixSeconds();
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so a reading before 1970 leaves a negative rest: -1 gives
    // day 0 and rest -1, corrected here to day -1 and 86399, which is 23:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Moves day 0 to 1 March of year 0, so a leap day comes last in its year. For days = 0, era is
    // 4, yoe 369, doy 306 and mp 10, which gives day 1 and month 1.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", static_cast<int>(month),
                  static_cast<int>(day), static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60));
    return text;
}

void BossInfoBtn::OnClickSelf() {
    if (!hasData_) {
        return;
    }
    // Without a manager instance the parameter goes straight to the localization, so the dialog
    // still gets its number.
    if (GlobalParamsMgr* params = GlobalParamsMgr::instacne.Get()) {
        params->SetValue(ParamsType::bossKillInfo, Utils::SetStringToShort(data.count));
    } else {
        engine::Localization::SetParameter("bossKillInfo", Utils::SetStringToShort(data.count));
    }
    PlayUiSound(0);
    BossInfoDialog::bossId = data.id;
    UIMgr::instance().OpenWindows(WindowsType::BossInfoDialog);
}

void BossInfoBtn::RemapReferences(const engine::CloneMap& map) {
    engine::Component::RemapReferences(map);
    time = map.Remap(time);
    avator = map.Remap(avator);
}
