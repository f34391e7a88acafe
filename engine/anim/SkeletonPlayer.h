// The runtime of one skeletal figure, shared by the figure in the world (SkeletonAnimation) and
// the figure inside the interface (SkeletonGraphic): its pose, its tracks with their queues and
// completion callbacks, data changes asked for from a callback, and the sprites of its images.
// The components own one each and decide where and how the quads are drawn.
#pragma once

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct SDL_Texture;

namespace engine {

class SkeletonPlayer {
public:
    // One visible image ready to draw: corners in skeleton space (lower-left, lower-right,
    // upper-right, upper-left), their texture coordinates (v down) and the tint.
    struct ImageQuad {
        Vec2 corners[4];
        Vec2 uv[4];
        SDL_Texture* texture = nullptr;
        Color color;
    };

    SkeletonPlayer() = default;
    // A copy starts from the same data in the set-up pose with empty tracks: callbacks of the
    // original's entries belong to the original.
    SkeletonPlayer(const SkeletonPlayer& other);
    SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

    // Gives the figure its data, in the set-up pose with empty tracks. nullptr removes it.
    // Asked from a completion callback, the change waits until the tracks' update is over.
    void SetData(std::shared_ptr<const SkeletonData> data);
    bool hasData() const { return skeleton_.has_value(); }
    // Available only with data.
    Skeleton& skeleton() { return *skeleton_; }
    const Skeleton& skeleton() const { return *skeleton_; }
    AnimationState& state() { return *state_; }
    const AnimationState& state() const { return *state_; }

    bool IsPlaying() const { return state_ && state_->IsPlaying(); }
    bool IsPlaying(std::string_view animation) const {
        return state_ && state_->IsPlaying(animation);
    }
    float timeScale() const { return state_ ? state_->timeScale() : timeScale_; }
    void SetTimeScale(float scale);

    // Advances the tracks by `seconds` (callbacks run here) and poses the skeleton. Never
    // allocates by itself.
    void Advance(float seconds);
    // Sets `animation` on track 0 and poses the figure when nothing was set before (what a
    // component does when it starts). Nothing for an empty name.
    void StartIfIdle(std::string_view animation, bool loop);

    // The quad of image `image` in the current pose, its sprite loaded at `rasterScale` pixels
    // per skeleton unit on first use (again when the scale changes); false when the image is
    // hidden, fully transparent under `tint`, or has no sprite.
    bool ImageQuadAt(int image, Color tint, float rasterScale, ImageQuad& out);

private:
    std::optional<Skeleton> skeleton_;
    std::optional<AnimationState> state_;
    float timeScale_ = 1.0f;
    bool updating_ = false; // the tracks are running callbacks
    bool dataDeferred_ = false;
    std::shared_ptr<const SkeletonData> deferredData_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    float spritesScale_ = -1.0f; // the raster scale sprites_ were loaded at; < 0: not yet
};

} // namespace engine
