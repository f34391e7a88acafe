// ParticleSystem: emission, simulation and quads.
#include "engine/render/ParticleSystem.h"

#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Live particles fill the front of a pool, [0, alive_), so emission appends at alive_ and a death
// shrinks it. Play sizes the pool and restarts the emission clock, and until it has run Emit finds
// no room and adds nothing. Each Update passes the frame time to Simulate, which ages and moves
// the live particles before emitting new ones, and Draw turns the live range into quads.
void ParticleSystem::Awake() {
    if (playOnAwake) {
        Play();
        if (prewarm > 0.0f) {
            Advance(prewarm);
        }
    }
}

void ParticleSystem::Play() {
    // The pool is resized only here, so a changed maxParticles takes effect at the next Play.
    if (static_cast<int>(particles_.size()) != maxParticles) {
        particles_.resize(static_cast<size_t>(std::max(maxParticles, 0)));
        alive_ = std::min(alive_, maxParticles);
    }
    emitting_ = true;
    time_ = 0.0f;
    pending_ = 0.0f;
    Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        alive_ = 0;
    }
}

void ParticleSystem::Emit(int count) {
    const Vec2 origin = transform().position().xy();
    for (int i = 0; i < count && alive_ < static_cast<int>(particles_.size()); ++i) {
        const float deg = directionDegrees + Random::Range(-0.5f, 0.5f) * spreadDegrees;
        const float rad = deg * 0.017453292519943295f;
        const Vec2 start = origin + Vec2{Random::Range(-0.5f, 0.5f) * emitBox.x,
                                         Random::Range(-0.5f, 0.5f) * emitBox.y};
        // Speed and lifetime are stored at birth, so changing the fields later affects only new
        // particles.
        particles_[static_cast<size_t>(alive_++)] = {
            start, Vec2{std::cos(rad), std::sin(rad)} * speed, 0.0f, lifetime};
    }
}

void ParticleSystem::Simulate(float dt) {
    for (int i = 0; i < alive_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // The last live particle fills the gap and i stays put, so the moved one still gets
            // its own step. Order in the pool is not kept.
            p = particles_[static_cast<size_t>(--alive_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) {
        return;
    }
    time_ += dt;
    // The fraction left over is carried to later steps. At 20 per second and steps of 1/60 s, a
    // third of a particle is added each time, so about every third step emits one.
    pending_ += emissionRate * dt;
    const int count = static_cast<int>(pending_);
    pending_ -= static_cast<float>(count);
    Emit(count);
    if (time_ >= duration) {
        if (loop) {
            // Subtracting keeps the overshoot, so cycles do not drift. The burst is not repeated,
            // as only Play emits it.
            time_ -= duration;
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::Advance(float seconds) {
    // A request for 0.05 s runs as one step of 1/30 s and one of about 1/60 s.
    while (seconds > 0.0f) {
        const float step = std::min(seconds, 1.0f / 30.0f);
        Simulate(step);
        seconds -= step;
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Draw(DrawList& list) {
    SDL_Texture* tex = sprite && sprite->texture ? sprite->texture->sdl() : nullptr;
    // Corners run from bottom left counter-clockwise, matching world below; v grows downwards in
    // the texture, so the bottom corners have the larger v.
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    if (tex) {
        const float tw = static_cast<float>(sprite->texture->width());
        const float th = static_cast<float>(sprite->texture->height());
        const Rect r = sprite->rect;
        uv[0] = {r.x / tw, (r.y + r.height) / th};
        uv[1] = {(r.x + r.width) / tw, (r.y + r.height) / th};
        uv[2] = {(r.x + r.width) / tw, r.y / th};
        uv[3] = {r.x / tw, r.y / th};
    }
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        const float t = p.life > 0.0f ? p.age / p.life : 1.0f;
        const float h = (startSize + (endSize - startSize) * t) * 0.5f;
        const Color c{startColor.r + (endColor.r - startColor.r) * t,
                      startColor.g + (endColor.g - startColor.g) * t,
                      startColor.b + (endColor.b - startColor.b) * t,
                      startColor.a + (endColor.a - startColor.a) * t};
        const Vec2 world[4] = {p.position + Vec2{-h, -h}, p.position + Vec2{h, -h},
                               p.position + Vec2{h, h}, p.position + Vec2{-h, h}};
        list.AddQuad(tex, world, uv, ToSdlColor(c));
    }
}

} // namespace engine
