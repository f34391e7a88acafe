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
    text->SetText(red_);
    StartCoroutine(Steps());
}

engine::Routine RedBlink::Steps() {
    while (times > 0) {
        co_await engine::WaitForSeconds{0.2f};
        --times;
        if (!text) {
            times = 0;
            co_return;
        }
        if (times == 0) {
            text->SetText(content);
        } else {
            text->SetText(times % 2 == 0 ? red_ : content);
        }
    }
}

void RedBlink::OnDisable() {
    // The routine stops with the component: leave the label as it was.
    if (times > 0 && text) {
        text->SetText(content);
    }
    times = 0;
}

void RedBlink::RemapReferences(const engine::CloneMap& map) {
    text = map.Remap(text);
}
