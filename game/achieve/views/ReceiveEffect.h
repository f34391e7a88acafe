// The burst of stars over a stage button when its reward is received: the effect moves onto the
// button and its sparks fly out and fade. Replaying cuts the running burst short.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class Image;
class RectTransform;
} // namespace engine

class ReceiveEffect : public engine::Component {
public:
    // The sparks: the effect's images, thrown out evenly around it.
    std::vector<engine::Handle<engine::Image>> sparks;
    float radius = 120.0f;
    float duration = 0.6f;

    // Moves the effect into `target` (at its centre) and plays it.
    void Play(engine::RectTransform& target);
    bool isPlaying() const { return playing_; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool playing_ = false;
};
