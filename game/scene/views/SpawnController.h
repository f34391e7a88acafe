// The town scene's crowd and its bosses: creates follower actors from their template, keeps at
// most maxSize of them on the road (a picture of the population, not a count of it), recycles
// them through a pool, drives every follower once per frame, turns taps on a boss into strikes
// and fires the player's stun charges (flashes) at bosses one after another.
//
// The controller sits under the town camera at local (0, 0, 0) while the spawn panel shows the
// scene and at (100, 0, 0), out of the camera's view, while it is hidden; it and its actors keep
// their state either way. Follower actors are children of the controller and are never
// destroyed, so the raw pointers in the lists stay valid for the controller's life.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

#include <cstdint>
#include <vector>

namespace engine {
class Canvas;
class ParticleSystem;
} // namespace engine
struct Boss;
class BossController;
class GameController;
class SonController;
class UIRectPosition;

class SpawnController : public engine::Component {
public:
    // The layer of the bosses' colliders, the only one a tap on the scene looks at.
    static constexpr const char* kBossLayerName = "Boss";
    static constexpr int kDefaultMaxSize = 30;

    int maxSize = kDefaultMaxSize;
    engine::TemplateRef sonPrefab;              // a follower actor
    engine::TemplateRef bossPrefab;             // a boss actor
    std::vector<SonController*> sceneSonList;   // on the road, in order of arrival
    std::vector<SonController*> leavingSonList; // dying or walking out
    std::vector<SonController*> sonPool;        // inactive, last in first out
    GameController* gameController = nullptr;
    // The stun-charge flash; a charge is fired only while it is not playing.
    engine::Handle<engine::ParticleSystem> flashEffect;
    // The bolt that strikes with the flash (a child of it, so it goes where the flash goes).
    engine::Handle<engine::ParticleSystem> flashBolt;
    bool isActive = false;
    engine::Handle<engine::Canvas> rootCanvas;
    engine::Handle<UIRectPosition> preview;
    int bossLayer = 0; // mask with the one bit of the "Boss" layer
    bool isPause = false;

    SpawnController() = default;
    SpawnController(const SpawnController& other);

    // One-time set-up by the spawn panel: the road runs through `roadCenter` along `forward`.
    void Initialze(engine::Canvas* canvas, UIRectPosition* previewRect, engine::Vec2 roadCenter,
                   engine::Vec2 forward);
    void OnActive();
    void OnDisactive();

    // A random free follower (none taken by a boss yet) for a boss to hunt; nullptr when none
    // is free. The position has no influence on the choice.
    SonController* GetNearliestSon(engine::Vec3 pos);
    engine::Vec2 GetSceneRandomPosition() const;
    // One boss strike on a follower; the tenth strike of its boss kills it and a new follower
    // takes its place on the road.
    void AttackSon(SonController& son);
    // Plays the flash on the boss.
    void UseFlashToKillBoss(BossController& boss);
    // Asks the rules for the tutorial's boss.
    void CreateGuideBoss();

    void OnSpawnBoss(Boss& data);
    // A house tap: one more follower while fewer than maxSize walk.
    void OnSonUpdate();
    void AddSon();
    // The oldest follower walks out of the scene (no rule of the game asks for it).
    void LeaveSon();
    void RemoveSon(SonController& son);

    // Bosses on the scene, alive or dying (tests, the benchmark).
    int bossActorCount() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine SpawnCountSon(int count);
    SonController* CeateSon();
    BossController* CreateBossActor(Boss& data);
    bool HasActor(const Boss& data) const;
    void TapBoss();
    bool subscribed_ = false;
    bool clickSubscribed_ = false;
};
