// The pooled floating numbers of house taps.
#include "game/scene/views/HouseClickTextSpwan.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"

#include <string>

// Only the template handle needs redirecting: the copy constructor leaves both pools empty, so a
// cloned spawner builds its own texts.
void HouseClickTextSpwan::RemapReferences(const engine::CloneMap& map) {
    clickText = map.Remap(clickText);
}

void HouseClickTextSpwan::CreateClickText() {
    engine::Text* text = nullptr;
    engine::CanvasGroup* group = nullptr;
    // The two lists are parallel, so both are popped together. A handle whose text has since been
    // destroyed yields null and is dropped, and the loop goes on until a live text or an empty
    // cache.
    while (!cache.empty() && text == nullptr) {
        text = cache.back().Get();
        group = canvasCache.back().Get();
        cache.pop_back();
        canvasCache.pop_back();
    }
    if (text != nullptr) {
        text->gameObject().SetActive(true);
    } else {
        if (!clickText) {
            return;
        }
        engine::GameObject& copy = engine::Instantiate(clickText->gameObject(), &gameObject());
        copy.SetActive(true);
        text = copy.GetComponent<engine::Text>();
        group = copy.GetComponent<engine::CanvasGroup>();
        ++created_;
        if (text == nullptr) {
            return;
        }
    }
    const PlayerVo* p = GameMgr::instance().playerVo();
    text->SetText("+" + std::to_string(p ? p->clickAddCount : 0));
    engine::Transform& t = text->transform();
    // A reused text still stands where its last flight ended, at (300, 150), so it must be put
    // back first.
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (group != nullptr) {
        group->alpha = 1.0f;
        engine::UiTweens::Fade(*group, 0.0f, kFlightSeconds);
    }
    // The two eases differ on purpose of shape: x starts slowly and y starts fast, so the number
    // climbs first and then swings right.
    engine::Tweens::LocalMoveX(t, 300.0f, kFlightSeconds).SetEase(engine::Ease::InCirc);
    // The flight can outlast the spawner or the text, so the callback holds handles and checks
    // them instead of keeping raw pointers.
    engine::Handle<HouseClickTextSpwan> self(this);
    engine::Handle<engine::Text> textHandle(text);
    engine::Handle<engine::CanvasGroup> groupHandle(group);
    engine::Tweens::LocalMoveY(t, 150.0f, kFlightSeconds)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([self, textHandle, groupHandle] {
            HouseClickTextSpwan* spawner = self.Get();
            engine::Text* done = textHandle.Get();
            if (spawner == nullptr || done == nullptr) {
                return;
            }
            // The group handle is stored even when empty, which keeps both lists the same length.
            spawner->cache.push_back(textHandle);
            spawner->canvasCache.push_back(groupHandle);
            done->gameObject().SetActive(false);
        });
}
