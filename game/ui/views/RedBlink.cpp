// The blinking price label.
#include "game/ui/views/RedBlink.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void RedBlink::Awake() {
    if (!text) {
        text = engine::Handle<engine::Text>(GetComponent<engine::Text>());
    }
}

void RedBlink::Blink() {
    if (times > 0 || !text) {
        return;
    }
    times = 4;
    content = text->text();
    red_.clear();
    for (size_t i = 0; i < content.size();) {
        if (content.compare(i, 5, "white") == 0) {
            red_ += "red";
            i += 5;
        } else {
            red_ += content[i++];
        }
    }
    // A label that names no white colour (a plain text in the label's own colour) blinks by
    // its colour instead.
    tint_ = red_ == content;
    if (tint_) {
        color_ = text->color;
    }
    Show(true);
    StartCoroutine(Steps());
}

void RedBlink::Show(bool red) {
    if (tint_) {
        text->color = red ? engine::Color::Hex(kRed) : color_;
    } else {
        text->SetText(red ? red_ : content);
    }
}

engine::Routine RedBlink::Steps() {
    while (times > 0) {
        co_await engine::WaitForSeconds{0.2f};
        --times;
        if (!text) {
            times = 0;
            co_return;
        }
        Show(times != 0 && times % 2 == 0);
    }
}

void RedBlink::OnDisable() {
    // The routine stops with the component: leave the label as it was.
    if (times > 0 && text) {
        Show(false);
    }
    times = 0;
}

void RedBlink::RemapReferences(const engine::CloneMap& map) {
    text = map.Remap(text);
}
