// The role's speech bubble.
#include "game/scene/views/RoleTextController.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/ConfigText.h"
#include "game/core/GameConfig.h"
#include "game/core/RoleTextTable.h"

#include <string>

void RoleTextController::RemapReferences(const engine::CloneMap& map) {
    raw = map.Remap(raw);
    mText = map.Remap(mText);
}

// Clearing sets the text's alpha to 0, the value OnTapTime demands before it accepts a tap.
void RoleTextController::Start() {
    if (!isOn) {
        OnClear();
    }
}

void RoleTextController::OnTapTime(int32_t /*id*/) {
    // A tap counts only at alpha exactly 0, so taps during the showing and during the fade are
    // ignored and the line does not change while being read.
    if (!mText || mText->color.a != 0.0f) {
        return;
    }
    // The upper bound is exclusive, hence the + 1: Range(9, 18) gives rows 9 to 17.
    ids = engine::Random::Range(kFirstLine, kLastLine + 1);
    const auto& table = GameConfig::roleTextTable;
    if (static_cast<size_t>(ids) < table.size()) {
        // The player's language, like the avatar lines: a tip the player cannot read says nothing.
        mText->SetText(table[static_cast<size_t>(ids)].GetText(ConfigText::CurrentLanguage()));
    }
    // A fade still running would pull the alpha down again after it is set to 1 below.
    fadeRaw_.Kill();
    fadeText_.Kill();
    if (raw) {
        raw->color.a = 1.0f;
    }
    mText->color.a = 1.0f;
    if (!isOn) {
        isOn = true;
        nextTime = engine::Time::time() + rate;
    }
    // Left or right of the role: the bubble is mirrored on the right, and its text mirrored
    // back so that it reads normally.
    const bool right = engine::Random::Range(0, 2) == 0;
    engine::Transform& bubble = transform();
    bubble.SetLocalPosition(right ? engine::Vec3{50.0f, 320.0f, 0.0f}
                                  : engine::Vec3{-25.0f, 320.0f, 0.0f});
    if (raw) {
        raw->transform().SetLocalScale({right ? -1.0f : 1.0f, 1.0f});
    }
    mText->transform().SetLocalScale({right ? -1.0f : 1.0f, 1.0f});
}

// With rate 2, a tap at time 10 sets nextTime to 12; the first frame after that starts the fades,
// and the bubble is gone at about 14.
void RoleTextController::Update() {
    if (!isOn || engine::Time::time() <= nextTime) {
        return;
    }
    engine::Log::Info("透明度" + std::to_string(mText ? mText->color.a : 0.0f));
    if (mText && mText->color.a == 1.0f) {
        if (raw) {
            fadeRaw_ = engine::UiTweens::Fade(*raw.Get(), 0.0f, 2.0f);
        }
        fadeText_ = engine::UiTweens::Fade(*mText.Get(), 0.0f, 2.0f);
    }
    // Dropped as soon as the fades start, so they start once; the text's alpha, not this flag,
    // keeps new taps out until the fade ends.
    isOn = false;
}

// Hides the bubble at once. The fades are killed first, since they write the same alpha values.
void RoleTextController::OnClear() {
    fadeRaw_.Kill();
    fadeText_.Kill();
    if (raw) {
        raw->color.a = 0.0f;
    }
    if (mText) {
        mText->color.a = 0.0f;
    }
    isOn = false;
}
