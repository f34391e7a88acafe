// The formation spawner of the battle map.
#include "game/campaign/views/SonFormatSpawn.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/campaign/views/SonFormat.h"

#include <string>

namespace {
// Room for the formations a fast auto-attack keeps on the road at once, so the pools and lists
// do not grow during play.
constexpr size_t kReserve = 32;
} // namespace

// Sends formations toward a target line and keeps particle fire burning there while they march.
// SpawnFormat picks a kind, CreateFormat takes a formation of that kind from its pool or clones a
// template, and Update marches it until it is used up and returns to the pool. The kind, 0 for
// quick and 1 for slow, indexes both the pools and the active lists, so a formation comes back to
// where it belongs. UpdateTarget and UpdateFirePosition set the line that marching and fire share.
SonFormatSpawn::SonFormatSpawn(const SonFormatSpawn& other)
    : engine::Component(other), quickSonFormats(other.quickSonFormats),
      slowSonFormats(other.slowSonFormats), points(other.points), fire(other.fire),
      firePoints(other.firePoints), _targetPosY(other._targetPosY) {}

void SonFormatSpawn::Awake() {
    for (int k = 0; k < 2; ++k) {
        sonFormatPools[k].reserve(kReserve);
        activeSonFormatList[k].reserve(kReserve);
    }
    CollectFire();
}

// Keeps plain pointers to the particle systems below fire, so it has to run again if fire is
// replaced or its children change.
void SonFormatSpawn::CollectFire() {
    fireSystems_.clear();
    if (fire) {
        fire->GetComponentsInChildren(fireSystems_, true);
    }
}

// The fire moves to the same height at which the sons vanish.
void SonFormatSpawn::UpdateTarget(float target) {
    _targetPosY = target;
    if (fire) {
        fire->transform().SetLocalPosition({0.0f, target, 0.0f});
    }
}

void SonFormatSpawn::UpdateFirePosition(engine::Vec2 xRange) {
    // A range of exactly (0, 0) means there is no line to burn, and SpawnFormat then stops the
    // fire.
    isFire = !(xRange.x == 0.0f && xRange.y == 0.0f);
    if (!isFire) {
        return;
    }
    const size_t m = firePoints.size();
    if (m < 2) {
        // One point cannot spread over a line; it stands in the middle.
        if (m == 1 && firePoints[0]) {
            firePoints[0]->transform().SetLocalPosition({(xRange.x + xRange.y) * 0.5f, 0, 0});
        }
        return;
    }
    for (size_t i = 0; i < m; ++i) {
        // Spreads the points evenly with one on each end: three points over -2 to 2 stand at -2, 0
        // and 2. The early return above keeps m - 1 from being zero.
        const float x =
            xRange.x + (xRange.y - xRange.x) / static_cast<float>(m - 1) * static_cast<float>(i);
        if (firePoints[i]) {
            firePoints[i]->transform().SetLocalPosition({x, 0.0f, 0.0f});
        }
    }
}

// Picks one fire point at random and gives its world position, or the spawner's own when there are
// no points or the picked one is empty.
engine::Vec3 SonFormatSpawn::GetLineRangePoint() const {
    if (firePoints.empty()) {
        return transform().position();
    }
    const auto& p = firePoints[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(firePoints.size())))];
    return p ? p->transform().position() : transform().position();
}

void SonFormatSpawn::SpawnFormat() {
    const float now = engine::Time::time();
    // A pause longer than kQuickGap since the last spawn picks the slow kind, a shorter one the
    // quick kind. lastSpawnTime may change only after this comparison.
    const int kind = now - lastSpawnTime > kQuickGap ? 1 : 0;
    lastSpawnTime = now;
    CreateFormat(kind);
    if (!isFire) {
        StopFire();
    } else if (!IsFirePlaying()) {
        PlayFire();
    }
}

void SonFormatSpawn::CreateFormat(int kind) {
    SonFormat* format = nullptr;
    auto& pool = sonFormatPools[kind];
    // A template is cloned only while the pool of this kind is empty. Otherwise a random pooled
    // formation is used again, so the number of clones follows the most that were on the road
    // together.
    if (pool.empty()) {
        const auto& templates = kind == 1 ? slowSonFormats : quickSonFormats;
        if (templates.empty()) {
            return;
        }
        const SonFormat* original = templates[static_cast<size_t>(engine::Random::Range(
                                                  0, static_cast<int>(templates.size())))]
                                        .Get();
        if (original == nullptr) {
            return;
        }
        engine::GameObject& copy = engine::Instantiate(original->gameObject(), &gameObject());
        copy.SetActive(true);
        format = copy.GetComponent<SonFormat>();
    } else {
        const size_t i =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
        format = pool[i].Get();
        // Taken out of the pool at once, or the same formation could be handed out again while it
        // marches.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        if (format != nullptr) {
            format->transform().SetAsLastSibling();
        }
    }
    // A pooled handle may have gone empty. This spawn is then dropped, and the dead entry has
    // already left the pool.
    if (format == nullptr) {
        return;
    }
    if (!points.empty()) {
        const auto& p =
            points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
        if (p) {
            format->transform().SetLocalPosition(p->transform().localPosition());
        }
    }
    // A pooled formation comes back with its sons hidden and its index run down. Init shows them
    // again, and it has to do so before Update first sees the formation in the active list.
    format->Init();
    activeSonFormatList[kind].emplace_back(format);
}

void SonFormatSpawn::Update() {
    bool marching = false;
    for (int kind = 0; kind < 2; ++kind) {
        auto& active = activeSonFormatList[kind];
        for (size_t i = 0; i < active.size();) {
            SonFormat* f = active[i].Get();
            if (f == nullptr) {
                // Erasing moves the next formation into slot i, so i goes up only when one stays.
                // Otherwise the neighbour would miss a frame of marching.
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (!f->CheckUpdate(_targetPosY)) {
                marching = true;
                ++i;
                continue;
            }
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
            sonFormatPools[kind].emplace_back(f);
        }
    }
    // Formations that finished in this very frame no longer count, so the fire stops together with
    // the last one.
    if (!marching) {
        StopFire();
    }
}

// Ends all marches early: the sons still shown are hidden and the formations go back to their
// pools, ready for a later Init. Disabling the spawner takes this way too, so none is left
// standing half-way.
void SonFormatSpawn::ClearAllFormat() {
    for (int kind = 0; kind < 2; ++kind) {
        for (auto& h : activeSonFormatList[kind]) {
            if (SonFormat* f = h.Get()) {
                f->HideAll();
                sonFormatPools[kind].push_back(h);
            }
        }
        activeSonFormatList[kind].clear();
    }
    StopFire();
}

void SonFormatSpawn::OnDisable() {
    ClearAllFormat();
}

bool SonFormatSpawn::IsFirePlaying() const {
    for (const engine::ParticleSystem* p : fireSystems_) {
        if (p->IsEmitting()) {
            return true;
        }
    }
    return false;
}

void SonFormatSpawn::PlayFire() {
    for (engine::ParticleSystem* p : fireSystems_) {
        p->Play();
    }
}

void SonFormatSpawn::StopFire() {
    for (engine::ParticleSystem* p : fireSystems_) {
        // Update comes here on every frame without a march, so systems that have stopped emitting
        // are not told to stop again.
        if (p->IsEmitting()) {
            p->Stop();
        }
    }
}

// The pools, active lists and particle pointers are absent here because a copy starts without them
// and gathers its own.
void SonFormatSpawn::RemapReferences(const engine::CloneMap& map) {
    for (auto& h : quickSonFormats) {
        h = map.Remap(h);
    }
    for (auto& h : slowSonFormats) {
        h = map.Remap(h);
    }
    for (auto& h : points) {
        h = map.Remap(h);
    }
    fire = map.Remap(fire);
    for (auto& h : firePoints) {
        h = map.Remap(h);
    }
}
