// Names and template keys of the window types.
#include "game/ui/WindowsType.h"

#include <array>
#include <string>

namespace {

// Ties each window type to its name through one table whose index is the enum's value. Both
// lookups and the template key read this table, so its order must follow the enum and its
// spellings must match the template file names, odd ones included.
constexpr std::array<std::string_view, static_cast<size_t>(WindowsType::Count)> kNames = {
    "CofirmDialog",
    "MainPanel",
    "SpawnPanel",
    "FigurePanel",
    "ShopPanel",
    "AchievePanel",
    "CoinDialog",
    "SetDialog",
    "HIntDialog",
    "FigureDialog",
    "PrivacyDialog",
    "SureBuyDialog",
    "ShopTipDialog",
    "ShareDialog",
    "BuyCoinDialog",
    "BattlePanel",
    "AdAccelerateProductionDialog",
    "DoubleRewardDialog",
    "ThinkDialog",
    "StungunDialog",
    "CastingDialog",
    "TextTipDialog",
    "ResetSkillDialog",
    "ExitBattleDialog",
    "BossInfoDialog",
    "DoublePeopleDialog",
    "GuidePanel",
    "PassLevelDialog",
    "OfflineRewardDialog",
    "GiftDialog",
    "UnlockSexModelDialog",
    "UnlockDoubleModelDialog",
    "UnlockDoubleModelTipDialog",
    "ExitGameDialog",
};

} // namespace

// A negative value becomes a huge size_t, so the one comparison rejects it as well as Count and
// above.
std::string_view WindowsTypeName(WindowsType type) {
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<WindowsType> WindowsTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<WindowsType>(i);
        }
    }
    return std::nullopt;
}

// A type outside the list adds no name and gives "Assets/Res/Windows/.prefab".
std::string WindowsTemplateKey(WindowsType type) {
    std::string key = "Assets/Res/Windows/";
    key += WindowsTypeName(type);
    key += ".prefab";
    return key;
}
