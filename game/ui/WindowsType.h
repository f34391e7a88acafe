// The windows the window manager knows. A window's name is also its template's file name
// ("Assets/Res/Windows/<name>.prefab") and, for most windows, the name of its class.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class WindowsType : int32_t {
    CofirmDialog = 0,
    MainPanel = 1,
    SpawnPanel = 2,
    FigurePanel = 3,
    ShopPanel = 4,
    AchievePanel = 5,
    CoinDialog = 6,
    SetDialog = 7,
    HIntDialog = 8,
    FigureDialog = 9,
    PrivacyDialog = 10,
    SureBuyDialog = 11,
    ShopTipDialog = 12,
    ShareDialog = 13,
    BuyCoinDialog = 14,
    BattlePanel = 15,
    AdAccelerateProductionDialog = 16,
    DoubleRewardDialog = 17,
    ThinkDialog = 18,
    StungunDialog = 19,
    CastingDialog = 20,
    TextTipDialog = 21,
    ResetSkillDialog = 22,
    ExitBattleDialog = 23,
    BossInfoDialog = 24,
    DoublePeopleDialog = 25,
    GuidePanel = 26,
    PassLevelDialog = 27,
    OfflineRewardDialog = 28,
    GiftDialog = 29,
    UnlockSexModelDialog = 30,
    UnlockDoubleModelDialog = 31,
    UnlockDoubleModelTipDialog = 32,
    // The desktop and phone back button's "quit the game?" question; an addition of this
    // program, after the windows of the original list.
    ExitGameDialog = 33,
    Count = 34,
};

// The window's name ("MainPanel"); "" for a value outside the list.
std::string_view WindowsTypeName(WindowsType type);
std::optional<WindowsType> WindowsTypeFromName(std::string_view name);
// "Assets/Res/Windows/" + name + ".prefab".
std::string WindowsTemplateKey(WindowsType type);
