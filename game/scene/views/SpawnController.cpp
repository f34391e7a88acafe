// The town's crowd, boss actors, taps on bosses and the automatic flashes.
#include "game/scene/views/SpawnController.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/core/Boss.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/views/GameCamera.h"
#include "game/core/views/GameController.h"
#include "game/core/views/UIRectPosition.h"
#include "game/core/views/UtilsCoordinates.h"
#include "game/scene/views/BossController.h"
#include "game/scene/views/SonController.h"

#include <algorithm>

namespace {
// Out of the town camera's view, while the spawn panel is hidden.
constexpr engine::Vec3 kHiddenPosition{100.0f, 0.0f, 0.0f};

// Runs the town's crowd and its boss actors. Followers pass between three lists: sceneSonList
// while they walk the road, leavingSonList while they walk out or die, and sonPool once RemoveSon
// has switched them off for CeateSon to reuse. Initialze has to come before followers are made,
// since it finds the gameController that each new one receives; OnActive then lets Update drive
// the lists and connects house clicks to OnSonUpdate. Bosses get actors through OnSpawnBoss or,
// for those from an earlier run, SpawnCountSon, and taps on them go to GameMgr as attacks.
template <class T>
bool Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}
} // namespace

// Lists, subscription flags and the found controller stay at their defaults, so a copy subscribes
// for itself and shares no followers with its source.
SpawnController::SpawnController(const SpawnController& other)
    : Component(other), maxSize(other.maxSize), sonPrefab(other.sonPrefab),
      bossPrefab(other.bossPrefab), flashEffect(other.flashEffect), flashBolt(other.flashBolt) {}

void SpawnController::RemapReferences(const engine::CloneMap& map) {
    flashEffect = map.Remap(flashEffect);
    flashBolt = map.Remap(flashBolt);
}

void SpawnController::Awake() {
    // Held from Awake to OnDestroy, unlike the click event, so a boss gets its actor while the
    // town is hidden too.
    GameMgr::instance().events().SpawnBossEvent.Subscribe<&SpawnController::OnSpawnBoss>(this);
    subscribed_ = true;
    // The lists never grow past the road, the dying and the pool together.
    const auto cap = static_cast<size_t>(std::max(maxSize, 0)) * 2 + 8;
    sceneSonList.reserve(cap);
    leavingSonList.reserve(cap);
    sonPool.reserve(cap);
}

void SpawnController::OnDestroy() {
    // The manager outlives the scene: no handler may point at a destroyed controller.
    if (GameMgr* mgr = GameMgr::existingInstance()) {
        GameEvents& e = mgr->events();
        if (subscribed_) {
            e.SpawnBossEvent.Unsubscribe<&SpawnController::OnSpawnBoss>(this);
        }
        if (clickSubscribed_) {
            e.ClickHouseEvent.Unsubscribe<&SpawnController::OnSonUpdate>(this);
        }
    }
    subscribed_ = false;
    clickSubscribed_ = false;
}

void SpawnController::Initialze(engine::Canvas* canvas, UIRectPosition* previewRect,
                                engine::Vec2 roadCenter, engine::Vec2 forward) {
    rootCanvas = engine::Handle<engine::Canvas>(canvas);
    preview = engine::Handle<UIRectPosition>(previewRect);
    sceneSonList.clear();
    leavingSonList.clear();
    sonPool.clear();
    gameController = engine::SceneManager::FindObjectOfType<GameController>();
    if (gameController != nullptr) {
        gameController->SetRoadInfo(roadCenter, forward);
    } else {
        engine::Log::Error("SpawnController: no GameController in the scene; no road");
    }
    const PlayerVo* player = GameMgr::instance().playerVo();
    const int64_t sons = player ? player->sonsCount : 0;
    // Clamped as a 64-bit value before it is narrowed: five billion sons with maxSize 30 give 30.
    // The inner max keeps the upper limit from falling below the lower one, which clamp does not
    // allow.
    const int count = static_cast<int>(std::clamp<int64_t>(sons, 0, std::max(maxSize, 0)));
    StartCoroutine(SpawnCountSon(count));
    // Despite its name this holds a layer mask, which TapBoss passes to its hit test.
    bossLayer = static_cast<int>(engine::Layers::GetMask({kBossLayerName}));
}

engine::Routine SpawnController::SpawnCountSon(int count) {
    // One follower per frame: a full crowd takes maxSize frames to walk in.
    if (count > 0) {
        co_await engine::NextFrame{};
        for (int k = 0; k < count; ++k) {
            AddSon();
            if (k + 1 < count) {
                co_await engine::NextFrame{};
            }
        }
    }
    // Every boss still alive from an earlier run comes back.
    PlayerVo* player = GameMgr::instance().playerVo();
    if (player == nullptr || !player->recentBoss) {
        co_return;
    }
    for (const auto& boss : *player->recentBoss) {
        // A boss that came while the crowd was walking in has its actor already.
        if (boss && boss->time <= 0 && !HasActor(*boss)) {
            CreateBossActor(*boss);
        }
    }
}

void SpawnController::OnSpawnBoss(Boss& data) {
    engine::Log::Info("OnSpawnBoss");
    CreateBossActor(data);
}

BossController* SpawnController::CreateBossActor(Boss& data) {
    auto* boss = bossPrefab.InstantiateWith<BossController>(&gameObject());
    if (boss == nullptr) {
        engine::Log::Error("SpawnController: no boss template \"" + bossPrefab.key() + "\"");
        return nullptr;
    }
    boss->Init(data, *this);
    return boss;
}

// Takes from the pool first. A reused follower keeps the gameController and callback it got when
// it was created, so only new ones are wired here; AddSon resets what belongs to a single life.
SonController* SpawnController::CeateSon() {
    if (!sonPool.empty()) {
        SonController* son = sonPool.back();
        sonPool.pop_back();
        son->gameObject().SetActive(true);
        return son;
    }
    auto* son = sonPrefab.InstantiateWith<SonController>(&gameObject());
    if (son == nullptr) {
        engine::Log::Error("SpawnController: no follower template \"" + sonPrefab.key() + "\"");
        return nullptr;
    }
    son->gameController = gameController;
    son->hurtCount = 0;
    son->ExitSceneEvent = [this](SonController& s) { RemoveSon(s); };
    return son;
}

void SpawnController::AddSon() {
    SonController* son = CeateSon();
    if (son == nullptr) {
        return;
    }
    // A pooled follower may have died with hurtCount 11 and isDead set. With the old count
    // GetNearliestSon would skip it, and with the old flag it would wait out a death instead of
    // walking off.
    son->hurtCount = 0;
    son->isDead = false;
    son->SwitchState(SonState::Entering);
    sceneSonList.push_back(son);
}

void SpawnController::OnSonUpdate() {
    if (static_cast<int>(sceneSonList.size()) < maxSize) {
        AddSon();
    }
}

void SpawnController::AttackSon(SonController& son) {
    son.hurtCount += 1;
    // A boss takes a follower with 1, so the tenth strike brings the count from 10 to 11 and kills
    // it; earlier strikes end here.
    if (son.hurtCount < SonController::kDeadHurtCount) {
        return;
    }
    Erase(sceneSonList, &son);
    // Dead sets isDead and zeroes idleTime, which makes the Exiting state wait out the death
    // instead of walking to the exit.
    son.Dead();
    // It stays where it fell for its death, then leaves (see SonController).
    son.SwitchState(SonState::Exiting);
    leavingSonList.push_back(&son);
    if (static_cast<int>(sceneSonList.size()) < maxSize) {
        AddSon();
    }
}

// Picks at random among the free followers; the position is not used. One pass counts them, the
// second walks to the chosen one. With hurt counts 0, 3, 0 and pick 1, the first lowers pick to 0,
// the struck one is skipped without touching pick, and the third is returned. With none free the
// answer is null.
SonController* SpawnController::GetNearliestSon(engine::Vec3 /*pos*/) {
    int free = 0;
    for (const SonController* s : sceneSonList) {
        free += s->hurtCount == 0 ? 1 : 0;
    }
    if (free == 0) {
        return nullptr;
    }
    int pick = engine::Random::Range(0, free);
    for (SonController* s : sceneSonList) {
        if (s->hurtCount == 0 && pick-- == 0) {
            return s;
        }
    }
    return nullptr;
}

engine::Vec2 SpawnController::GetSceneRandomPosition() const {
    return gameController ? gameController->GetSceneRandomPosition() : engine::Vec2{};
}

void SpawnController::RemoveSon(SonController& son) {
    // Being in the leaving list is the condition for entering the pool: a second call for the same
    // follower finds nothing and returns, so it is not pooled twice.
    if (!Erase(leavingSonList, &son)) {
        engine::Log::Warning("leavelist not contain this son");
        return;
    }
    sonPool.push_back(&son);
    son.gameObject().SetActive(false);
}

void SpawnController::LeaveSon() {
    if (sceneSonList.empty()) {
        return;
    }
    // New followers join at the back, so the front one has been on the road longest.
    SonController* son = sceneSonList.front();
    sceneSonList.erase(sceneSonList.begin());
    son->SwitchState(SonState::Exiting);
    leavingSonList.push_back(son);
}

void SpawnController::UseFlashToKillBoss(BossController& boss) {
    if (!flashEffect) {
        return;
    }
    flashEffect->transform().SetLocalPosition(boss.transform().localPosition());
    flashEffect->Play();
    if (flashBolt) {
        flashBolt->Play();
    }
}

void SpawnController::CreateGuideBoss() {
    GameMgr::instance().CreateBoss();
}

void SpawnController::OnActive() {
    isActive = true;
    transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (!clickSubscribed_) {
        GameMgr::instance().events().ClickHouseEvent.Subscribe<&SpawnController::OnSonUpdate>(this);
        clickSubscribed_ = true;
    }
}

void SpawnController::OnDisactive() {
    isActive = false;
    // Moved away rather than deactivated: the followers stop being updated, but Update can still
    // spend flashes and new bosses still get actors.
    transform().SetLocalPosition(kHiddenPosition);
    if (clickSubscribed_) {
        GameMgr::instance().events().ClickHouseEvent.Unsubscribe<&SpawnController::OnSonUpdate>(
            this);
        clickSubscribed_ = false;
    }
}

bool SpawnController::HasActor(const Boss& data) const {
    const engine::Transform& t = transform();
    for (int k = 0; k < t.childCount(); ++k) {
        const auto* boss = t.GetChild(k).gameObject().GetComponent<BossController>();
        // Compares addresses, so two bosses with equal values count as different. The initialized
        // test comes first so that data is not asked of an actor that has not had its Init.
        if (boss != nullptr && boss->initialized() && &boss->data() == &data) {
            return true;
        }
    }
    return false;
}

int SpawnController::bossActorCount() const {
    int n = 0;
    const engine::Transform& t = transform();
    for (int k = 0; k < t.childCount(); ++k) {
        const engine::GameObject& child = t.GetChild(k).gameObject();
        if (!child.IsDestroying() && child.GetComponent<BossController>() != nullptr) {
            ++n;
        }
    }
    return n;
}

void SpawnController::Update() {
    if (isActive) {
        // Only the Exiting state raises the exit event, and followers are moved to the other list
        // when they enter it, so this loop's list does not change under it.
        for (SonController* son : sceneSonList) {
            son->SonUpdate();
        }
        // A follower that finishes leaving takes itself out of this list while it updates.
        for (size_t k = 0; k < leavingSonList.size();) {
            SonController* son = leavingSonList[k];
            son->SonUpdate();
            // If B leaves from A, B, C at index 1, C slides into its slot; the index stays at 1
            // and C still gets its update this frame.
            if (k < leavingSonList.size() && leavingSonList[k] == son) {
                ++k;
            }
        }
    }
    GameMgr& mgr = GameMgr::instance();
    if (mgr.liveBossCount <= 0) {
        return;
    }
    if (engine::Input::PrimaryUpThisFrame() && !isPause && isActive) {
        TapBoss();
    }
    const PlayerVo* player = mgr.playerVo();
    // While the effect is playing no further flash is spent, so several saved flashes go off one
    // after another.
    if (player != nullptr && player->flashCount > 0 && !(flashEffect && flashEffect->IsPlaying())) {
        mgr.UseFlashKillBoss();
    }
}

// The pointer is tested through the preview rectangle and the town camera, so this needs the
// canvas and preview from Initialze and a camera from the game controller; with one of them
// missing the tap is dropped.
void SpawnController::TapBoss() {
    if (!rootCanvas || !preview || gameController == nullptr ||
        gameController->gameCamera == nullptr || gameController->gameCamera->cam == nullptr) {
        return;
    }
    const engine::Vec2 p = engine::Input::PointerPosition();
    engine::GameObject* hit = UtilsCoordinates::GetRenderTextureHit(
        *rootCanvas.Get(), {p.x, p.y, 0.0f}, *preview.Get(), *gameController->gameCamera->cam,
        rootCanvas->worldCamera(), bossLayer, false);
    if (hit == nullptr) {
        return;
    }
    BossController* boss = hit->GetComponent<BossController>();
    // A dying boss's record may already be gone from the list; it takes no more taps.
    if (boss != nullptr && !boss->isDying()) {
        GameMgr::instance().AttackBoss(BossAttackType::ClickAtt, boss->data());
    }
}
