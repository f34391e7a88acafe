// The role's own speech in a room: one of the role tips (rows 9 to 17 of the role text table)
// in a bubble above the role, on her left or right at random (the bubble mirrored, its text
// not), shown for `rate` seconds and faded out over two.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
} // namespace engine

class RoleTextController : public engine::Component {
public:
    static constexpr int32_t kFirstLine = 9;
    static constexpr int32_t kLastLine = 17;

    engine::Handle<engine::Image> raw;
    engine::Handle<engine::Text> mText;
    int32_t ids = 0;
    bool isOn = false;
    float nextTime = 0.0f;
    float rate = 2.0f;

    RoleTextController() = default;
    RoleTextController(const RoleTextController& other)
        : engine::Component(other), raw(other.raw), mText(other.mText), rate(other.rate) {}

    // A role picture's tap; the id is not used.
    void OnTapTime(int32_t id);
    void OnClear();

protected:
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Tween fadeRaw_;
    engine::Tween fadeText_;
};
