// Flashes a rich-text label red when the player cannot pay: red 0.2 s, normal 0.2 s, red
// 0.2 s, then normal again. The red version replaces every "white" colour name of the label's
// text by "red"; a label that names no white colour turns red as a whole. A blink asked for
// while one runs changes nothing.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class Text;
}

class RedBlink : public engine::Component {
public:
    engine::Handle<engine::Text> text;
    int times = 0;
    std::string content;

    void Blink();

protected:
    void Awake() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    // The rich-text colour "red", so both kinds of label blink alike.
    static constexpr uint32_t kRed = 0xFF3B30FF;

    engine::Routine Steps();
    void Show(bool red);
    std::string red_;
    bool tint_ = false;
    engine::Color color_{};
};
