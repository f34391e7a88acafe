// A minimal particle emitter: particles leave the object's position in a cone, age, move under
// gravity, shrink or grow and fade from a start to an end colour. Particles live in world space
// (they stay where they were emitted when the object moves). At most maxParticles live at once;
// the pool is allocated once, when the system first plays.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace engine {

class ParticleSystem : public Drawable {
public:
    std::shared_ptr<Sprite> sprite; // none: plain squares of the colour
    float duration = 1.0f;          // seconds of emission per cycle
    bool loop = false;
    bool playOnAwake = false;
    // Seconds simulated at once when playing on awake, so an effect shows its running look on
    // its first frame (ambient effects, screenshots).
    float prewarm = 0.0f;
    float emissionRate = 20.0f; // particles per second
    int burst = 0;              // particles emitted at once when playing starts
    int maxParticles = 100;
    float lifetime = 1.0f;
    float speed = 2.0f;
    float directionDegrees = 90.0f; // centre of the cone, counter-clockwise from +x
    float spreadDegrees = 360.0f;   // full width of the cone
    float startSize = 0.2f;         // world units
    float endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor = Color{1, 1, 1, 0};
    Vec2 gravity{0.0f, 0.0f};
    // Particles start at random points of a box of this size centred on the object (world
    // units, unrotated); zero: all from the object's position.
    Vec2 emitBox{0.0f, 0.0f};

    // Starts (or restarts) emission; live particles are kept.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    // True while emitting or while particles are alive.
    bool IsPlaying() const { return emitting_ || alive_ > 0; }
    bool IsEmitting() const { return emitting_; }
    int particleCount() const { return alive_; }
    // Runs the simulation forward in steps of at most 1/30 s (pre-warming an effect, tests).
    void Advance(float seconds);

    void Draw(DrawList& list) override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age;
        float life;
    };
    void Emit(int count);
    void Simulate(float dt);

    std::vector<Particle> particles_; // live ones first: [0, alive_)
    int alive_ = 0;
    bool emitting_ = false;
    float time_ = 0.0f;
    float pending_ = 0.0f; // fractional particles owed to the rate
};

} // namespace engine
