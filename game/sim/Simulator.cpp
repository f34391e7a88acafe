// The simulated player.
#include "game/sim/Simulator.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "game/achieve/AchievementSystem.h"
#include "game/core/AchieveConfigs.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/Boss.h"
#include "game/core/EnhancementConfig.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GiftConfig.h"
#include "game/core/GuideConfig.h"
#include "game/core/ItemVo.h"
#include "game/core/LevelVo.h"
#include "game/core/PayType.h"
#include "game/core/PlayerVo.h"
#include "game/core/ProductionClock.h"
#include "game/core/SkillConfig.h"
#include "game/core/SkillVo.h"
#include "game/guide/GuideDriver.h"
#include "game/guide/GuideManager.h"
#include "game/roles/RoleRoster.h"
#include "game/scene/BossStrikeTimer.h"
#include "game/scene/StungunRules.h"
#include "game/shop/AwardRules.h"
#include "game/shop/ShopListener.h"
#include "game/shop/Skill.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <unistd.h>

namespace sim {
namespace {

// 2024-01-01 09:00:00 UTC: the first session starts in the morning.
constexpr int64_t kStartMs = 1'704'099'600'000;
// Roles are numbered from 101 here, so array index i belongs to role 101 + i.
constexpr int32_t kRoleCount = GameMgr::RoleCount;

GameMgr& Mgr() {
    return GameMgr::instance();
}

// Dereferenced without a check, so it may be used only after Start has handed the loaded data to
// GameMgr and before Stop resets it.
PlayerVo& Player() {
    return *GameMgr::instance().playerVo();
}

// The recharge time and number of uses of a rewarded-ad button, as its window's layout sets
// them; the fallback when the layout cannot be read.
AwardRules AwardOf(const char* window, AwardType type, float cd, int32_t maxTimes) {
    // For "BuyCoinDialog" this is layouts/windows/BuyCoinDialog.json under the assets directory.
    const std::filesystem::path file =
        engine::Paths::AssetsDir() / "layouts" / "windows" / (std::string(window) + ".json");
    std::ifstream in(file);
    // Exceptions are switched off, so a missing or malformed file gives a discarded document and
    // the fallback numbers are used.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const std::string name(AwardTypeName(type));
    // A depth-first search for the first object whose awardType is the wanted name. It is a
    // std::function because the lambda calls itself. The pointer it returns leads into doc, which
    // has to outlive it.
    std::function<const nlohmann::json*(const nlohmann::json&)> find =
        [&](const nlohmann::json& j) -> const nlohmann::json* {
        if (j.is_object()) {
            if (auto it = j.find("awardType"); it != j.end() && *it == name) {
                return &j;
            }
            for (const auto& [key, value] : j.items()) {
                if (const nlohmann::json* hit = find(value)) {
                    return hit;
                }
            }
        } else if (j.is_array()) {
            for (const auto& value : j) {
                if (const nlohmann::json* hit = find(value)) {
                    return hit;
                }
            }
        }
        return nullptr;
    };
    if (const nlohmann::json* award = doc.is_discarded() ? nullptr : find(doc)) {
        // Each key falls back by itself: a layout that has cd but no maxTimes keeps the maxTimes
        // passed in.
        cd = award->value("cd", cd);
        maxTimes = award->value("maxTimes", maxTimes);
    }
    AwardRules rules(type, cd, maxTimes);
    return rules;
}

// The process id keeps parallel processes apart and the counter keeps runs within one process
// apart. Removing the directory first clears what an earlier process with the same id may have
// left, so the run starts without a save.
std::filesystem::path NewDataDir() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("sons-simulate-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Stands in for the panels whose reports the rules expect: the battle panel's guide reports on
// a passed level, the town's tutorial boss, the boss reward collected by a tap.
struct PanelStandIns {
    void OnPassLevel() {
        GuideManager& g = GuideManager::instance();
        const int32_t level = Mgr().levelVo()->currentLevel;
        if (level == GameMgr::kMaxLevel) {
            // On the last level guide 6 is the only one tried; the return skips the guide 1
            // reports below.
            g.GuideEnterTrigger("PassLastLevel", 6);
            return;
        }
        if (level == 3) {
            g.GuideEnterTrigger("PassThreeLevel", 2);
        }
        if (g.currentGuideId == 1) {
            // The tutorial step waiting for a won battle is ended before PassOneLevel is reported,
            // so the report finds the guide already past it.
            g.RaiseGuideOverTriggerEvent("AttackMap", 1);
        }
        g.GuideEnterTrigger("PassOneLevel", 1);
    }
    void OnHighlight(std::string_view name) {
        if (name == "BossPos") {
            Mgr().CreateBoss();
        }
    }
    // The town's boss leaves its reward where it died; the player taps it.
    void OnBossDie(Boss& boss) {
        (void)boss;
        // There is no scene, so the position is a dummy. OnBossReward ignores it too and credits
        // the coins at once, in place of the tap.
        Mgr().CreateBossReward({0.0f, 0.0f, 0.0f});
    }
    void OnBossReward(int32_t coins, engine::Vec3) { Mgr().AddCoin(coins, false); }
};

// Plays one complete run on the game's real managers. Play calls Start, then Session for each
// visit; Session repeats Frame, and Frame calls Decide once per played second. The managers are
// process-wide, so two players must not exist at the same time. Other objects hold its address
// through subscriptions and hooks, so it must not be moved after Start.
class SimPlayer {
public:
    // Both members are references into the caller's Options, which must outlive the player.
    explicit SimPlayer(const Options& o) : options_(o), strategy_(o.strategy) {}

    Result Play();

private:
    void Start();
    void Stop();
    void Session(double seconds);
    void Frame();
    void Decide();
    void PlayGuide1();
    bool AdvanceGuide1();

    void Fight();
    bool CanClearLevel() const;
    double ExpectedMultiplier() const;
    void CastSkills();
    void LeaveBattle();

    void ReceiveAchievements();
    void SpendCoins();
    void SpendSons();
    void WatchAds();
    void Buy();
    void FightBosses(double taps);

    Boss* LivingBoss() const;
    void Record(bool force);
    void Mark(const std::string& name);
    void CheckRoles();
    Sample Now() const;

    const Options& options_;
    const Strategy& strategy_;
    Result result_;

    // Held by pointer so that Start can create them once the save is loaded and Stop can destroy
    // them in a chosen order.
    std::unique_ptr<ShopListener> shop_;
    std::unique_ptr<AchievementSystem> achieve_;
    std::unique_ptr<GuideDriver> driver_;
    std::unique_ptr<ProductionClock> clock_;
    PanelStandIns standIns_;
    RoleRoster roster_;
    std::map<const Boss*, BossStrikeTimer> strikes_;

    // Empty until Start fills them; the frame loop dereferences all five without a check.
    std::optional<AwardRules> speedAd_, coinAd_, offlineAd_, achieveAd_, doubleModelAd_;

    double play_ = 0;     // seconds played
    double calendar_ = 0; // seconds since the first start
    double sessionStart_ = 0;
    // The play time at which the next decision falls due; nextSample_ does the same for samples.
    double nextDecision_ = 0;
    double nextSample_ = 0;
    // The fraction of a tap carried to the next second. At 2.5 taps a second the decisions tap 2,
    // 3, 2, 3 times. fightCarry_ does the same for attacks.
    double tapCarry_ = 0;
    double fightCarry_ = 0;
    double guideWait_ = 0;
    bool inBattle_ = false;
    // Attacks made on the current level, set back to 0 when it falls or the battle ends.
    int32_t battleAttacks_ = 0;
    int32_t adsWatched_ = 0;
    // Ads in this session, checked against the strategy's limit, while adsWatched_ counts the
    // whole run.
    int32_t sessionAds_ = 0;
    int32_t levelsMarked_ = 0;
    bool roleMarked_[kRoleCount] = {};
    bool tutorialMarked_ = false;
    double lastBaseSpeed_ = 0;
};

void SimPlayer::Start() {
    engine::Time::Reset();
    // With a fixed step, game time moves by frameSeconds per frame however fast the loop really
    // runs.
    engine::Time::SetFixedStep(options_.frameSeconds);
    ArchiveMgr& archive = ArchiveMgr::instance();
    GameMgr& m = Mgr();
    // Has to be in place before LoadGame, whose callback passes the data to SetGameData. The
    // lookup gives a role's unlock level, or nothing for an unknown key.
    m.SetMigrationConfig({GameConfig::globalConfig.initSonCount, [](const std::string& key) {
                              const Role* r = GameConfig::Find(GameConfig::role, key);
                              return r ? std::optional<int32_t>(r->unlockLevelId) : std::nullopt;
                          }});
    archive.LoadGame([&m](GameData& data) { m.SetGameData(data); });
    GuideManager::instance().ConnectArchive(archive);
    GuideManager& g = GuideManager::instance();
    g.MarkHighlightRectEvent.Subscribe<&PanelStandIns::OnHighlight>(&standIns_);
    GameEvents& e = m.events();
    e.PassLevelEvent.Subscribe<&PanelStandIns::OnPassLevel>(&standIns_);
    e.BossDieEvent.Subscribe<&PanelStandIns::OnBossDie>(&standIns_);
    e.BossRewardItemSpawnEvent.Subscribe<&PanelStandIns::OnBossReward>(&standIns_);
    // The game-scene start: the trackers, then the guide controller.
    shop_ = std::make_unique<ShopListener>();
    shop_->Init();
    achieve_ = std::make_unique<AchievementSystem>();
    achieve_->Init();
    driver_ = std::make_unique<GuideDriver>();
    clock_ = std::make_unique<ProductionClock>();
    // The result of the save is handed back to the clock, which asked for it.
    clock_->saveGame = [this] { clock_->ReportSave(ArchiveMgr::instance().SaveGame()); };
    clock_->createBoss = [] { GameMgr::instance().CreateBoss(); };
    e.BossHurtEvent.Subscribe<&ProductionClock::OnBossHurt>(clock_.get());
    GuideManager::instance().ResumeAtStart({[] {}, [] {}});
    // CastSkills looks the skills up by these same six numbers.
    for (int32_t n = 1; n <= 6; ++n) {
        m.AddSkill(n);
    }
    const auto hooks = [this](AwardRules& rules) {
        // An ad counts as watched to the end at once: completed runs before OnClickAwardBtn
        // returns. Session relies on this when it reads sessionAds_ right after the click.
        rules.hooks.showRewardAd = [this](std::function<void()> completed) {
            // A limit of 0 or less means no limit. With a limit of 2 the third ad of a session is
            // skipped, and since completed is not called there is no reward.
            if (strategy_.adsPerSession > 0 && sessionAds_ >= strategy_.adsPerSession) {
                return; // the player skips this one
            }
            ++adsWatched_;
            ++sessionAds_;
            completed();
        };
        rules.hooks.openTip = [](std::string_view) {};
        rules.hooks.closeTopWindow = [] {};
        rules.hooks.reportEvent = [](const std::string&) {};
    };
    // The numbers are fallbacks for keys the layout does not provide.
    speedAd_ = AwardOf("AdAccelerateProductionDialog", AwardType::AddSpawnSpeed, 60, 5);
    coinAd_ = AwardOf("BuyCoinDialog", AwardType::AddCoin, 300, 3);
    offlineAd_ = AwardOf("OfflineRewardDialog", AwardType::OfflineDoubleReward, 0, 1);
    achieveAd_ = AwardOf("DoubleRewardDialog", AwardType::AchieveDoubleReward, 300, 3);
    doubleModelAd_ = AwardRules(AwardType::UnlockDoubleModel, 0, 1);
    // The hooks are installed after the assignments above, because assigning a new AwardRules
    // would replace them.
    for (auto* rules : {&*speedAd_, &*coinAd_, &*offlineAd_, &*achieveAd_, &*doubleModelAd_}) {
        hooks(*rules);
    }
}

void SimPlayer::Stop() {
    // The managers go first: the trackers never unsubscribe from a live manager.
    GameMgr::ResetForTests();
    GuideManager::ResetForTests();
    ArchiveMgr::ResetForTests();
    driver_.reset();
    achieve_.reset();
    shop_.reset();
    clock_.reset();
    // Reset once more now that the trackers are gone, so the next run starts clean even if one of
    // their destructors reached for a manager.
    GameMgr::ResetForTests();
    GuideManager::ResetForTests();
}

Sample SimPlayer::Now() const {
    Sample s;
    s.playSeconds = play_;
    s.calendarSeconds = calendar_;
    const LevelVo* lv = Mgr().levelVo();
    // currentLevel is the level being fought, so one less has been passed: at level 1 the sample
    // says 0. The clamp keeps the figure within the campaign after the last level.
    s.level = std::clamp(lv->currentLevel - 1, 0, GameMgr::kMaxLevel);
    s.sons = Player().sonsCount;
    s.coins = Player().coin;
    s.speed = Mgr().baseSpeed();
    for (const auto& g : *Player().girls) {
        // A negative value marks a locked role; 0 is unlocked but not yet teased, and counts.
        s.roles += g && g->value >= 0 ? 1 : 0;
    }
    s.taps = Player().clickHouseCount;
    s.bossKills = Player().killBossCount;
    s.adsWatched = adsWatched_;
    return s;
}

void SimPlayer::Mark(const std::string& name) {
    result_.milestones.push_back({name, play_, calendar_});
}

void SimPlayer::CheckRoles() {
    const auto& girls = *Player().girls;
    // Bounded by the list as well as by kRoleCount, since loaded data may hold fewer entries.
    for (int32_t i = 0; i < kRoleCount && static_cast<size_t>(i) < girls.size(); ++i) {
        if (!roleMarked_[i] && girls[static_cast<size_t>(i)]->value >= 0) {
            roleMarked_[i] = true;
            Mark("role " + std::to_string(101 + i));
            result_.roleUnlocks.emplace_back(101 + i, Now());
        }
    }
    if (!tutorialMarked_) {
        const auto& finished = Player().finishGuideIds;
        if (finished && std::find(finished->begin(), finished->end(), 1) != finished->end()) {
            tutorialMarked_ = true;
            Mark("tutorial");
        }
    }
    const int32_t passed = Mgr().levelVo()->currentLevel - 1;
    // Several levels can fall between two calls, so the loop steps through each one. Going from 8
    // to 12 passed levels still marks "level 10", once.
    while (levelsMarked_ < passed) {
        ++levelsMarked_;
        if (levelsMarked_ == 1 || levelsMarked_ % 10 == 0) {
            Mark("level " + std::to_string(levelsMarked_));
        }
    }
}

void SimPlayer::Record(bool force) {
    const Sample s = Now();
    // The checks run on each call, also when no sample is stored. countsSane is not set back to
    // true, and countsProblem keeps the latest problem found.
    if (s.sons < 0 || s.coins < 0) {
        result_.countsSane = false;
        result_.countsProblem = "negative counts at " + PlayTime(play_);
    }
    // Production only grows: every bonus is permanent (buffs are not counted).
    if (s.speed + 1e-9 * std::fabs(lastBaseSpeed_) < lastBaseSpeed_) {
        // The comparison allows a relative error of 1e-9, so that rounding is not taken for a
        // loss: at a speed of 1,000,000 a drop of up to 0.001 passes.
        result_.countsSane = false;
        result_.countsProblem = "production fell at " + PlayTime(play_);
    }
    lastBaseSpeed_ = s.speed;
    // A forced sample moves the schedule as well: with 60 seconds between samples, one forced at
    // 130 puts the next at 190.
    if (force || play_ >= nextSample_) {
        result_.samples.push_back(s);
        nextSample_ = play_ + options_.sampleSeconds;
    }
}

// ---- the tutorial ----------------------------------------------------------------------------

// Plays the current step of guide 1 with the game operation that ends it; false when guide 1 is
// over.
bool SimPlayer::AdvanceGuide1() {
    const auto& finished = Player().finishGuideIds;
    if (finished && std::find(finished->begin(), finished->end(), 1) != finished->end()) {
        return false;
    }
    GuideManager& g = GuideManager::instance();
    // 0 when no guide is active, which falls through to the default case and does nothing.
    const int32_t step = g.guideConfig ? g.guideConfig->guideId : 0;
    const bool showing = g.isGuiding;
    switch (step) {
    case 1001:
    case 1002:
    case 1016:
        g.GuideOverTrigger(GuideOverEventEnum::Click, 1);
        break;
    case 1004:
    case 1006:
        // Tried only while the step is on screen; otherwise it stays pending until a later call.
        if (showing) {
            g.GuideOverTrigger(step == 1004 ? GuideOverEventEnum::Click
                                            : GuideOverEventEnum::ClickBackSceneBtn,
                               1);
        }
        break;
    case 1007:
        g.GuideOverTrigger(GuideOverEventEnum::OpenBattlePanel, 1);
        break;
    case 1009:
        if (showing) {
            // The level just passed is one below currentLevel. Its reward is collected before the
            // event that ends the step, as a player would do it.
            Mgr().GetRewardByLevel(Mgr().levelVo()->currentLevel - 1);
            g.RaiseGuideOverTriggerEvent("ReceiveReward", 1);
        }
        break;
    case 1010:
        g.GuideOverTrigger(GuideOverEventEnum::GetFirstGirl, 1);
        break;
    case 1011:
        // Waits for enough sons to pay for the tease; the house taps in Decide bring them in.
        if (Player().sonsCount >= Mgr().ConsumeSon(101)) {
            roster_.OnHitClick(101);
        }
        break;
    case 1012:
        g.GuideOverTrigger(GuideOverEventEnum::OpenSpawnPanel, 1);
        break;
    case 1013:
        // A living boss is not doubled by the next call. Killing it is left to FightBosses.
        if (!LivingBoss()) {
            Mgr().CreateBoss();
        }
        break;
    case 1014:
        g.GuideOverTrigger(GuideOverEventEnum::ClickGuideDesc, 1);
        break;
    case 1015:
        g.GuideOverTrigger(GuideOverEventEnum::ClickFlashBtn, 1);
        break;
    default:
        // Steps ended by taps on the house (1003, 1005) or by a passed level (1008) follow the
        // player's taps and attacks.
        break;
    }
    // True says that the guide is not over yet, even if this call did nothing, so Decide pauses
    // before the next try.
    return true;
}

// ---- battle ------------------------------------------------------------------------------------

double SimPlayer::ExpectedMultiplier() const {
    const PlayerVo& p = Player();
    const GlobalConfig& g = GameConfig::globalConfig;
    // The rate is clamped because it serves as a probability. With an attack bonus of 0.5, a crit
    // rate of 0.2, crit damage 2 and no crit bonus, the result is 1.5 * (1 + 0.2 * 1) = 1.8.
    const double crit = std::clamp(static_cast<double>(g.critRate), 0.0, 1.0);
    return (1.0 + p.rewardAttackMul) * (1.0 + crit * (g.critDamage + p.rewardCritDamageMul - 1.0));
}

// The sons held can clear the current level: attacks that take a tenth each spend nine tenths of
// them in about twenty taps.
bool SimPlayer::CanClearLevel() const {
    const LevelVo& lv = *Mgr().levelVo();
    const LevelConfig* level = GameConfig::FindLevel(lv.currentLevel);
    if (!level || lv.currentLevel > GameMgr::kMaxLevel) {
        return false;
    }
    const double remaining = static_cast<double>(level->needSonCount - lv.currentLevelDamage);
    // With 900 damage left and a multiplier of 1.5, 667 sons are enough: 667 * 0.9 * 1.5 is about
    // 900.5. GetDamage must also be at least 1, or Fight would leave the battle straight away.
    return static_cast<double>(Player().sonsCount) * 0.9 * ExpectedMultiplier() >= remaining &&
           Mgr().GetDamage() >= 1;
}

void SimPlayer::CastSkills() {
    if (!strategy_.skills) {
        return;
    }
    // The doubling skill first (it doubles the next cast), the reset skill last (it ends the
    // cooldown of the skill cast before it).
    for (int32_t n : {5, 1, 2, 3, 4, 6}) {
        Skill* skill = Mgr().GetSkill(n);
        const SkillVo* vo = Mgr().GetSkillVo(n);
        // A level of 0 or below means the skill is not owned yet.
        if (skill && vo && vo->level > 0 && skill->canCast()) {
            Mgr().UseSkill(*skill);
        }
    }
}

void SimPlayer::LeaveBattle() {
    inBattle_ = false;
    // Frame advances buffs only during a battle, so one left active here would not run down in the
    // town.
    Mgr().EndAllBuffs();
}

// One decision of a fight: attack taps this second while the level can still fall.
void SimPlayer::Fight() {
    LevelVo& lv = *Mgr().levelVo();
    const int32_t level = lv.currentLevel;
    const double taps = strategy_.fightTapsPerSecond + fightCarry_;
    const auto n = static_cast<int32_t>(taps);
    fightCarry_ = taps - n;
    // Stops as soon as the level falls, so the rest of this second's taps are not spent on the
    // next level before it has been judged. lv is a reference and shows the change at once.
    for (int32_t i = 0; i < n && lv.currentLevel == level; ++i) {
        Mgr().AttackMap();
        ++battleAttacks_;
    }
    if (lv.currentLevel > level) {
        // Uses the number saved before the attacks, since currentLevel has already moved on.
        Mgr().GetRewardByLevel(level);
        battleAttacks_ = 0;
        // The next level straight away when the sons can take it too.
        if (CanClearLevel()) {
            // The player stays in battle, and the next decision starts attacking with the skills
            // already cast.
            CastSkills();
        } else {
            LeaveBattle();
        }
        return;
    }
    // Out of sons for this level (a tenth of them no longer makes an attack, or the level took
    // more than expected): back to the town.
    if (Mgr().GetDamage() < 1 || battleAttacks_ > 80) {
        battleAttacks_ = 0;
        LeaveBattle();
    }
}

// ---- bosses ------------------------------------------------------------------------------------

Boss* SimPlayer::LivingBoss() const {
    // The first living boss in the list is the target. The list keeps ownership, so the pointer is
    // good only until the list changes.
    auto& recent = Player().recentBoss;
    if (!recent) {
        return nullptr;
    }
    for (auto& b : *recent) {
        if (b && b->IsLiving() && b->hp > 0.0f) {
            return b.get();
        }
    }
    return nullptr;
}

void SimPlayer::FightBosses(double taps) {
    Boss* boss = LivingBoss();
    if (!boss) {
        return;
    }
    PlayerVo& p = Player();
    // A stun charge for a boss that would take more than ten seconds of taps.
    if (p.flashCount > 0 && boss->hp > 10.0f * strategy_.fightTapsPerSecond) {
        // At 5 fight taps a second this applies to a boss with more than 50 hp. The charge takes
        // the place of this second's taps.
        Mgr().UseFlashKillBoss();
        return;
    }
    // The boss is looked up again before each tap: when one dies the remaining taps go to the
    // next, and the loop ends when none is left.
    for (int32_t i = 0; i < static_cast<int32_t>(taps) && (boss = LivingBoss()); ++i) {
        Mgr().AttackBoss(BossAttackType::ClickAtt, *boss);
    }
}

// ---- spending ----------------------------------------------------------------------------------

void SimPlayer::ReceiveAchievements() {
    auto& states = Player().achieveStates;
    // The red count spares the walk through all achievements when nothing is waiting.
    if (!states || Mgr().achieveRedCount() <= 0) {
        return;
    }
    for (int32_t id = 1; static_cast<size_t>(id) <= states->size(); ++id) {
        const AchieveConfigs* cfg = GameConfig::FindAchieve(id);
        for (int32_t index = 0;; ++index) {
            // Read afresh for each index, because receiving an achievement may change the lists.
            // Achievement ids start at 1, so id 1 is entry 0.
            const IntList& list = (*Player().achieveStates)[static_cast<size_t>(id - 1)];
            if (!cfg || !list || static_cast<size_t>(index) >= list->size()) {
                break;
            }
            // 0 is the state that can be collected; the others are passed over.
            if ((*list)[static_cast<size_t>(index)] != 0) {
                continue;
            }
            Mgr().ReceiveAchieve(id, index, false);
            // A coin reward can be doubled by an ad.
            if (strategy_.ads && cfg->rewardType == 0) {
                // The parameter joins id and index with a dot, so achievement 3, index 1 is "3.1".
                // It must be set before the click, which acts on it.
                achieveAd_->SetParams(std::to_string(id) + "." + std::to_string(index));
                achieveAd_->OnClickAwardBtn();
            }
        }
    }
}

void SimPlayer::SpendCoins() {
    GameMgr& m = Mgr();
    PlayerVo& p = Player();
    // The options are built anew each round, since a purchase can open others or change their
    // price. The cap bounds one decision to 50 purchases.
    for (int32_t round = 0; round < 50; ++round) {
        // The cheapest useful purchase, as long as coins last.
        struct Option {
            int32_t price;
            std::function<void()> buy;
        };
        std::vector<Option> options;
        for (int32_t id : m.waitBuyItemIds()) {
            // Both kinds share this list: ids below 1000 are skills, the rest shop items.
            if (id < 1000) {
                if (!strategy_.skills) {
                    continue;
                }
                const SkillVo* vo = m.GetSkillVo(id);
                const SkillConfig* next = vo ? GameConfig::FindSkill(id, vo->level + 1) : nullptr;
                // A negative level is a locked skill. At level 0 the record of level 1 is the
                // offer, and a skill at its last level has no next record and is left out.
                if (vo && vo->level >= 0 && next &&
                    next->payType == static_cast<int32_t>(PayType::Coin)) {
                    // The purchase is stored as a function and run after the search, so the list
                    // of ids is not changed while it is being walked. The empty callbacks are
                    // enough because the coins are compared afterwards.
                    options.push_back({next->price, [&m, id] { m.UpgradeSkill(id, {}, {}); }});
                }
                continue;
            }
            const EnhancementConfig* cfg = GameConfig::FindEnhancement(id);
            if (cfg && cfg->payType == static_cast<int32_t>(PayType::Coin)) {
                options.push_back({cfg->price, [&m, id] { m.BuyItem(id, {}, {}); }});
            }
        }
        const int32_t current = m.levelVo()->currentLevel;
        // The last role is left out of the coin offers.
        for (int32_t i = 0; i < kRoleCount - 1; ++i) {
            const int32_t roleId = 101 + i;
            const Role* r = GameConfig::FindRole(roleId);
            const girl* g = m.GetGirl(roleId);
            const girl* previous = i > 0 ? m.GetGirl(roleId - 1) : nullptr;
            if (!r || !g) {
                continue;
            }
            // The unlock hint's coin offer: the role's level is passed and the role before it
            // is teased enough.
            if (g->value < 0 && r->UnlockType > 0 && r->unlockLevelId < current &&
                (!previous || static_cast<float>(previous->value) >= r->needLastRoleLikeCount)) {
                // UnlockType serves as the price in coins, which is why 0 or less means no such
                // offer.
                options.push_back(
                    {r->UnlockType, [this, roleId] { roster_.CoinImmediately(roleId); }});
            }
            // Type 2 is the double model paid in coins. WatchAds handles type 1 and Buy type 3.
            if (r->doubleUnlockType == 2 && m.CheckCanDoubleModel(roleId) &&
                !m.CheckIsDoubleModel(roleId)) {
                options.push_back({static_cast<int32_t>(r->doubleUnlockCount),
                                   [&m, roleId] { m.UnlockDoubleModel(roleId, 2); }});
            }
        }
        auto best =
            std::min_element(options.begin(), options.end(),
                             [](const Option& a, const Option& b) { return a.price < b.price; });
        // If the cheapest option is too dear, so are all the others.
        if (best == options.end() || best->price > p.coin) {
            return;
        }
        const int32_t before = p.coin;
        best->buy();
        // Without this check a refused purchase would be picked again in each remaining round.
        if (p.coin == before) {
            return; // refused: nothing more to buy this time
        }
    }
}

void SimPlayer::SpendSons() {
    GameMgr& m = Mgr();
    PlayerVo& p = Player();
    // The bonus factors shared by the gains below, so that those are in sons per second like
    // baseSpeed.
    const double achieve = 1.0 + p.achiveRewardSpeedMul;
    const double base = p.baseSpeedMul;
    for (int32_t round = 0; round < 200; ++round) {
        const double speed = m.baseSpeed();
        // Seconds until the sons held clear the current level.
        double wait = 0.0;
        const LevelVo& lv = *m.levelVo();
        const LevelConfig* level = GameConfig::FindLevel(lv.currentLevel);
        const bool campaign = level && lv.currentLevel <= GameMgr::kMaxLevel;
        if (campaign) {
            // The sons still missing for the level. With 900 damage left, a multiplier of 1 and
            // 400 sons held, that is 900 / 0.9 - 400 = 600, or 30 seconds at 20 sons a second.
            const double need = static_cast<double>(level->needSonCount - lv.currentLevelDamage) /
                                    (0.9 * ExpectedMultiplier()) -
                                static_cast<double>(p.sonsCount);
            // Enough sons already means no wait, and no production means an endless one, which
            // also avoids dividing by zero.
            wait =
                speed > 0.0 ? std::max(need, 0.0) / speed : std::numeric_limits<double>::infinity();
        }
        // The option that pays its price back soonest: a tease or a son-priced item.
        double bestPayback = std::numeric_limits<double>::infinity();
        int64_t bestCost = 0;
        std::function<void()> bestBuy;
        for (int32_t i = 0; i < kRoleCount - 1; ++i) {
            const int32_t roleId = 101 + i;
            const girl* g = m.GetGirl(roleId);
            const Role* r = GameConfig::FindRole(roleId);
            const girl* previous = i > 0 ? m.GetGirl(roleId - 1) : nullptr;
            if (!g || !r || g->value < 0) {
                continue;
            }
            // Applies to the first tease only; once a role has been teased the one before it no
            // longer matters.
            if (g->value == 0 && previous && previous->value < RoleRoster::kPreviousRoleTeases) {
                continue; // the card cannot be tapped yet
            }
            // What one more tease adds per second, doubled when value2 is 0 or more. A tease
            // costing 300 sons that adds 2 a second pays back in 150 seconds.
            const double gain = static_cast<double>(g->speedMul) * r->needSonSpeed *
                                (g->value2 >= 0 ? 2.0 : 1.0) * base * achieve;
            const int64_t cost = m.ConsumeSon(roleId);
            if (gain > 0.0 && static_cast<double>(cost) / gain < bestPayback) {
                bestPayback = static_cast<double>(cost) / gain;
                bestCost = cost;
                bestBuy = [this, roleId] { roster_.OnHitClick(roleId); };
            }
        }
        for (int32_t id : m.waitBuyItemIds()) {
            const EnhancementConfig* cfg = id >= 1000 ? GameConfig::FindEnhancement(id) : nullptr;
            if (!cfg || cfg->payType != static_cast<int32_t>(PayType::Son) || cfg->effect.empty() ||
                id < 3000) {
                continue;
            }
            // For the items left by the filter above, ids from 3000 paid in sons, unlockType holds
            // the id of the role they improve.
            const int32_t roleId = cfg->unlockType;
            const girl* g = m.GetGirl(roleId);
            const Role* r = GameConfig::FindRole(roleId);
            if (!g || !r) {
                continue;
            }
            // The effect replaces the role's speedMul, so the difference counts, for each tease
            // already made and for at least one. From 1 to 2 with needSonSpeed 0.5 and 10 teases
            // this is 5 before the other factors.
            const double gain = (cfg->effect[0] - g->speedMul) * r->needSonSpeed *
                                std::max(g->value, 1) * (g->value2 >= 0 ? 2.0 : 1.0) * base *
                                achieve;
            if (gain > 0.0 && cfg->price / gain < bestPayback) {
                bestPayback = cfg->price / gain;
                bestCost = cfg->price;
                bestBuy = [&m, id] { m.BuyItem(id, {}, {}); };
            }
        }
        // When the best option is out of reach the player saves for it and does not take a worse
        // one.
        if (!bestBuy || bestCost > p.sonsCount) {
            break;
        }
        // Saving for the level is better while it comes sooner than the option pays back.
        if (campaign && speed > 0.0 && bestPayback > wait) {
            break;
        }
        const int64_t before = p.sonsCount;
        bestBuy();
        // A refusal ends the round as in SpendCoins. A free option leaves the sons unchanged even
        // when it works, so it is exempt and the cap of 200 rounds bounds it.
        if (p.sonsCount == before && bestCost > 0) {
            break;
        }
    }
    // Role 111 is cheered for free once role 110 has ten cheers and the last level is passed.
    const girl* last = m.GetGirl(111);
    const girl* previous = m.GetGirl(110);
    // Handled apart because the loop above leaves out the last role. The test for a value below 1
    // makes it a single cheer.
    if (last && previous && last->value < 1 && previous->value >= RoleRoster::kPreviousRoleTeases &&
        m.levelVo()->currentLevel > GameMgr::kMaxLevel) {
        roster_.OnHitClick(111);
    }
    // A stun charge costs 10^(n+1) sons; one is worth a hundredth of the sons held.
    if (StungunRules::CanHoldMore() &&
        StungunRules::FlashPrice(p.flashCount) * 100 <= p.sonsCount) {
        // With two charges held the next costs 1000 sons, so it is bought from 100,000 sons
        // upwards. One decision buys at most one.
        StungunRules::Topay({});
    }
}

void SimPlayer::WatchAds() {
    if (!strategy_.ads) {
        return;
    }
    GameMgr& m = Mgr();
    // No ad is spent on the speed boost while one is still running.
    if (!m.globalSpeedBuff) {
        speedAd_->OnClickAwardBtn();
    }
    // Clicked at each decision in the town; the waiting time and the number of uses are left to
    // AwardRules.
    coinAd_->OnClickAwardBtn();
    // The double models unlocked by ads, one ad at a time.
    for (int32_t roleId = 101; roleId < 101 + kRoleCount; ++roleId) {
        const Role* r = GameConfig::FindRole(roleId);
        if (r && r->doubleUnlockType == 1 && m.CheckCanDoubleModel(roleId) &&
            !m.CheckIsDoubleModel(roleId)) {
            // One rules object serves all roles, so the role must be set just before the click.
            // Leaving the loop after the first match keeps that parameter from being overwritten
            // in the same decision.
            doubleModelAd_->SetParams(std::to_string(roleId));
            doubleModelAd_->OnClickAwardBtn();
            break;
        }
    }
}

void SimPlayer::Buy() {
    if (!strategy_.purchases) {
        return;
    }
    GameMgr& m = Mgr();
    for (int32_t giftId : GameConfig::giftIds) {
        const GiftConfig* gift = GameConfig::FindGift(giftId);
        // The offers are tried again at each decision, so a gift is bought as soon as its level is
        // reached.
        if (gift && m.levelVo()->currentLevel >= gift->levelCondition) {
            m.BuyGift(gift->productName); // a gift pays once
        }
    }
    for (int32_t roleId = 101; roleId < 101 + kRoleCount; ++roleId) {
        const Role* r = GameConfig::FindRole(roleId);
        if (r && r->doubleUnlockType == 3 && m.CheckCanDoubleModel(roleId) &&
            !m.CheckIsDoubleModel(roleId)) {
            m.UnlockDoubleModel(roleId, 3);
        }
    }
}

// ---- the clock ---------------------------------------------------------------------------------

void SimPlayer::Frame() {
    const float dt = options_.frameSeconds;
    engine::Time::BeginFrame(0.0);
    // Both clocks move before any rule runs, so production, cooldowns and strikes in this frame
    // see the same new time.
    engine::WallClock::Advance(dt);
    play_ += dt;
    calendar_ += dt;
    clock_->Frame();
    // Living bosses strike every two seconds.
    if (auto& recent = Player().recentBoss) {
        for (auto& b : *recent) {
            if (b && b->IsLiving()) {
                // A boss seen for the first time gets a fresh timer through the map's default
                // entry.
                strikes_[b.get()].Update(*b, dt);
            }
        }
    }
    if (inBattle_) {
        Mgr().UpdateBuffs(dt);
    }
    for (auto* rules : {&*speedAd_, &*coinAd_, &*offlineAd_, &*achieveAd_, &*doubleModelAd_}) {
        rules->Update();
    }
    if (play_ >= nextDecision_) {
        // Adding to the due time, and not to play_, keeps the average at one decision a second
        // when the frame length does not divide a second evenly.
        nextDecision_ += 1.0;
        Decide();
    }
}

// One second's worth of the player's choices.
void SimPlayer::Decide() {
    // Measured over the whole run, since play_ is not reset between sessions.
    const bool early = play_ < strategy_.earlyTapMinutes * 60.0;
    // A step at second 10 sets the wait to 3; seconds 11, 12 and 13 count it down to 0 and the
    // next step is tried at 14.
    if (guideWait_ <= 0.0) {
        if (AdvanceGuide1()) {
            guideWait_ = 3.0; // reading the tutorial's next bubble
        }
    } else {
        guideWait_ -= 1.0;
    }
    // One activity per second: a running battle comes before a boss, and a boss before tapping the
    // house.
    if (inBattle_) {
        Fight();
    } else if (LivingBoss()) {
        FightBosses(strategy_.fightTapsPerSecond);
    } else {
        const double taps =
            (early ? strategy_.earlyTapsPerSecond : strategy_.tapsPerSecond) + tapCarry_;
        const auto n = static_cast<int32_t>(taps);
        tapCarry_ = taps - n;
        for (int32_t i = 0; i < n; ++i) {
            Mgr().ClickHouse();
        }
        // The battle waits for the tutorial to open it.
        const auto& finished = Player().finishGuideIds;
        const bool tutorialOver =
            finished && std::find(finished->begin(), finished->end(), 1) != finished->end();
        const GuideManager& g = GuideManager::instance();
        const int32_t step = g.guideConfig ? g.guideConfig->guideId : 0;
        // Before the tutorial is over, step 1008 has to let the battle through because a passed
        // level is what ends it, and 1009 does so while its bubble is not showing.
        if ((tutorialOver || step == 1008 || (step == 1009 && !g.isGuiding)) && CanClearLevel()) {
            inBattle_ = true;
            battleAttacks_ = 0;
            // Skills are cast before the first attack, so their buffs already count for it.
            CastSkills();
            Fight();
        }
    }
    // Levels passed by the auto-attack skill between two taps: their rewards are collected too.
    if (const auto& datas = Mgr().levelVo()->levelDatas) {
        for (size_t i = 0; i < datas->size(); ++i) {
            // Entry i belongs to level i + 1. Fight has collected its own level already, so this
            // picks up the remaining ones.
            if (!(*Mgr().levelVo()->levelDatas)[i].isRewarded) {
                Mgr().GetRewardByLevel(static_cast<int32_t>(i) + 1);
            }
        }
    }
    if (!inBattle_) {
        // Achievements come first so that their coins can be spent in the same decision.
        ReceiveAchievements();
        SpendCoins();
        SpendSons();
        WatchAds();
        Buy();
    }
    CheckRoles();
    // Last, so that a sample shows the state after this second's spending.
    Record(false);
}

void SimPlayer::Session(double seconds) {
    sessionStart_ = play_;
    // Must be zeroed before the offline reward, where 0 is read as "no ad was shown".
    sessionAds_ = 0;
    // The offline reward of the time away, doubled by an ad when the player watches ads.
    if (Mgr().CheckOutlineReward()) {
        if (strategy_.ads) {
            offlineAd_->OnClickAwardBtn();
        }
        // If the rules or the session limit refused the ad, the reward is still collected
        // undoubled and is not lost.
        if (!strategy_.ads || sessionAds_ == 0) {
            Mgr().ReceiveOutlineReward(false);
        }
    }
    // Makes the first frame of the session decide at once.
    nextDecision_ = play_;
    const double end = play_ + seconds;
    // The small margin absorbs the rounding of many added steps, which could otherwise cost one
    // extra frame.
    while (play_ < end - 1e-6) {
        Frame();
    }
    if (inBattle_) {
        // A battle does not carry over into the next session, so it ends before the save.
        LeaveBattle();
    }
    // Leaving the game saves it, as the pause and quit do.
    clock_->OnSaveGame();
    Record(true);
}

Result SimPlayer::Play() {
    Start();
    Record(true);
    const Schedule& s = options_.schedule;
    Session(s.firstSessionMinutes * 60.0);
    const double day = 86400.0;
    const double perDay = std::max(s.sessionsPerDay, 1);
    // The gap between the end of one session and the start of the next. Four sessions of 15
    // minutes a day give 86400 / 4 - 900 = 20700 seconds.
    const double away = day / perDay - s.sessionMinutes * 60.0;
    // Ends when the next session would start after the scheduled days, or once the last level is
    // passed.
    while (calendar_ + away < s.days * day && Mgr().levelVo()->currentLevel <= GameMgr::kMaxLevel) {
        // Only the wall clock and calendar_ move while the player is away; play_ stands still.
        // This jump is the absence that the next session's offline reward is based on.
        engine::WallClock::Advance(away);
        calendar_ += away;
        Session(s.sessionMinutes * 60.0);
    }
    // Taken before Stop, which destroys the managers it reads.
    result_.final = Now();
    Stop();
    // result_ is a member, so it is copied unless moved explicitly. It is empty afterwards, and a
    // player can therefore play once.
    return std::move(result_);
}

} // namespace

// Takes over process-wide state for the length of the run: log sink, data directory,
// configuration, clocks and random seed. Runs must therefore follow one another and must not
// overlap with a live game in the same process. A configuration that does not load is returned as
// an error text, with no samples.
Result Run(const Options& options) {
    std::atomic<int64_t> problems{0};
    // Counts each message above or beside Info. The sink refers to a local variable, so it has to
    // be removed before the function returns.
    engine::Log::SetSink([&problems](engine::LogLevel level, std::string_view) {
        if (level != engine::LogLevel::Info) {
            ++problems;
        }
    });
    // A directory given by the caller is used as it is, including a save in it, and is kept; a
    // temporary one is deleted at the end.
    const std::filesystem::path dir = options.dataDir.empty() ? NewDataDir() : options.dataDir;
    std::filesystem::create_directories(dir);
    const std::filesystem::path oldDataDir = engine::Paths::DataDir();
    engine::Paths::SetDataDir(dir);
    GameConfig::Clear();
    Result result;
    const ConfigLoadResult loaded = GameConfig::LoadConfig();
    if (!loaded.ok) {
        result.error = "the configuration does not load: " + loaded.error;
    } else {
        engine::WallClock::Freeze(kStartMs, 0);
        // With the frozen clock and this seed, equal options starting without a save play the same
        // run.
        engine::Random::InitState(options.seed);
        // The inner scope destroys the player before the configuration it reads is cleared.
        SimPlayer player(options);
        result = player.Play();
        engine::WallClock::Unfreeze();
    }
    GameConfig::Clear();
    engine::Time::SetFixedStep(0.0f);
    engine::Time::Reset();
    engine::Log::SetSink({});
    engine::Paths::SetDataDir(oldDataDir);
    if (options.dataDir.empty()) {
        std::error_code ec;
        // The error code version does not throw, so a directory that cannot be deleted does not
        // cost the result.
        std::filesystem::remove_all(dir, ec);
    }
    result.loggedProblems = problems;
    return result;
}

std::string PlayTime(double seconds) {
    char buf[32];
    // Below an hour in minutes and seconds, fractions cut off: 125 gives "2m05s". From there in
    // hours: 5400 gives "1.5h".
    if (seconds < 3600.0) {
        const auto s = static_cast<int64_t>(seconds);
        std::snprintf(buf, sizeof buf, "%lldm%02llds", static_cast<long long>(s / 60),
                      static_cast<long long>(s % 60));
    } else {
        std::snprintf(buf, sizeof buf, "%.1fh", seconds / 3600.0);
    }
    return buf;
}

int32_t Day(double calendarSeconds) {
    // Days count from 1: second 86399 is still day 1 and 86400 is day 2. A negative time counts as
    // day 1.
    return static_cast<int32_t>(std::floor(std::max(calendarSeconds, 0.0) / 86400.0)) + 1;
}

std::string Csv(const Result& result) {
    std::string out = "play_seconds,calendar_seconds,day,level,sons,coins,production_per_second,"
                      "roles,house_taps,boss_kills,ads_watched\n";
    char buf[256];
    for (const Sample& s : result.samples) {
        // The eleven values follow the order of the header line above; a new column has to be
        // added to both.
        std::snprintf(buf, sizeof buf, "%.1f,%.1f,%d,%d,%lld,%d,%.6g,%d,%lld,%d,%d\n",
                      s.playSeconds, s.calendarSeconds, Day(s.calendarSeconds), s.level,
                      static_cast<long long>(s.sons), s.coins, s.speed, s.roles,
                      static_cast<long long>(s.taps), s.bossKills, s.adsWatched);
        out += buf;
    }
    return out;
}

std::string Summary(const Result& result, const Options& options) {
    const Schedule& s = options.schedule;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "Pacing (%.0f-min first session, then %d x %.0f min a day; ads %s, purchases "
                  "%s; seed %u)\n",
                  s.firstSessionMinutes, s.sessionsPerDay, s.sessionMinutes,
                  options.strategy.ads ? "on" : "off", options.strategy.purchases ? "on" : "off",
                  options.seed);
    std::string out = buf;
    // After a failed start there are no samples or milestones, so the heading and the error are
    // the whole summary.
    if (!result.error.empty()) {
        return out + "  " + result.error + "\n";
    }
    for (const Milestone& m : result.milestones) {
        std::snprintf(buf, sizeof buf, "  %-12s play %-8s day %d\n", m.name.c_str(),
                      PlayTime(m.playSeconds).c_str(), Day(m.calendarSeconds));
        out += buf;
    }
    const Sample& f = result.final;
    // level counts passed levels, so reaching kMaxLevel means the campaign is finished and this
    // line is left out.
    if (f.level < GameMgr::kMaxLevel) {
        std::snprintf(buf, sizeof buf, "  campaign not finished after %d days: %d levels\n", s.days,
                      f.level);
        out += buf;
    }
    std::snprintf(buf, sizeof buf,
                  "  end: play %s, day %d, production %.3g/s, %lld sons, %d coins, %d roles, %d "
                  "bosses, %d ads\n",
                  PlayTime(f.playSeconds).c_str(), Day(f.calendarSeconds), f.speed,
                  static_cast<long long>(f.sons), f.coins, f.roles, f.bossKills, f.adsWatched);
    out += buf;
    if (!result.countsSane) {
        out += "  COUNTS NOT SANE: " + result.countsProblem + "\n";
    }
    return out;
}

} // namespace sim
