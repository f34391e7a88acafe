// The rising, fading text.
#include "game/ui/views/RewardShow.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Plays a floating text: Show sets the words, kills the two tweens of an earlier call and starts
// the fade and the rise afresh, so a call in mid-flight restarts the effect instead of leaving two
// tweens on one value.
void RewardShow::Show(std::string_view content) {
    if (contentText) {
        contentText->SetText(content);
    }
    fade_.Kill();
    rise_.Kill();
    if (canvasGroup) {
        engine::CanvasGroup* group = canvasGroup.Get();
        group->alpha = 1.0f;
        fade_ = engine::Tweens::To(
            group, 1, [group] { return engine::TweenValue::Of(group->alpha); },
            [group](const engine::TweenValue& v) { group->alpha = v.v[0]; },
            engine::TweenValue::Of(0.0f), 1.0f);
    }
    // Starts at local y 0, however far an interrupted rise had come.
    rise_ = engine::Tweens::LocalMoveY(transform(), 200.0f, 1.0f).From(0.0f);
}

void RewardShow::RemapReferences(const engine::CloneMap& map) {
    contentText = map.Remap(contentText);
    icon = map.Remap(icon);
    canvasGroup = map.Remap(canvasGroup);
}
