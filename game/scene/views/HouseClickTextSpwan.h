// The floating number of a house tap: "+" and the sons one tap gives, rising to the right and
// fading over 0.8 seconds. Texts are pooled: one is made only when none waits in the cache, so
// at most as many exist as fly at once (three for a held press).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class CanvasGroup;
class Text;
} // namespace engine

class HouseClickTextSpwan : public engine::Component {
public:
    static constexpr float kFlightSeconds = 0.8f;

    // The template text (with a canvas group), kept inactive.
    engine::Handle<engine::Text> clickText;
    std::vector<engine::Handle<engine::Text>> cache;
    std::vector<engine::Handle<engine::CanvasGroup>> canvasCache;

    HouseClickTextSpwan() = default;
    HouseClickTextSpwan(const HouseClickTextSpwan& other)
        : engine::Component(other), clickText(other.clickText) {}

    void CreateClickText();
    // Texts made so far (tests: the pool's size).
    int created() const { return created_; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    int created_ = 0;
};
