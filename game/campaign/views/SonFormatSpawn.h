// Sends a formation of sons up the battle map for every attack (quick formations for attacks in
// quick succession, slow ones after a pause), keeps the fire burning along the front line while
// formations march, and pools the formations: only an empty pool makes a new one.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine
class SonFormat;

class SonFormatSpawn : public engine::Component {
public:
    // Formation templates (inactive objects of the view's tree), copied when a pool is empty.
    std::vector<engine::Handle<SonFormat>> quickSonFormats;
    std::vector<engine::Handle<SonFormat>> slowSonFormats;
    // Where formations start (local positions in the spawner).
    std::vector<engine::Handle<engine::GameObject>> points;
    // The fire along the front line: every particle system in this object's tree burns together.
    engine::Handle<engine::GameObject> fire;
    // Points along the front where damage numbers start and fire burns (at least two).
    std::vector<engine::Handle<engine::GameObject>> firePoints;

    // Idle and marching formations by kind: 0 quick, 1 slow.
    std::array<std::vector<engine::Handle<SonFormat>>, 2> sonFormatPools;
    std::array<std::vector<engine::Handle<SonFormat>>, 2> activeSonFormatList;
    float lastSpawnTime = -999.0f;
    float _targetPosY = 0.0f;
    bool isFire = false;

    // A formation follows an earlier one within this many seconds: a quick one.
    static constexpr float kQuickGap = 0.25f;

    SonFormatSpawn() = default;
    SonFormatSpawn(const SonFormatSpawn& other);

    void SpawnFormat();
    void UpdateTarget(float target);
    // Spreads the fire points evenly over the front line, in local x (zero: no fire).
    void UpdateFirePosition(engine::Vec2 xRange);
    // The world position of a random fire point.
    engine::Vec3 GetLineRangePoint() const;
    void ClearAllFormat();

    bool IsFirePlaying() const;
    int ActiveCount(int kind) const { return static_cast<int>(activeSonFormatList[kind].size()); }
    int PoolCount(int kind) const { return static_cast<int>(sonFormatPools[kind].size()); }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void CreateFormat(int kind);
    void PlayFire();
    void StopFire();
    void CollectFire();

    std::vector<engine::ParticleSystem*> fireSystems_;
};
