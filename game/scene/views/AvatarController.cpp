// The room's speech bubble with its portrait.
#include "game/scene/views/AvatarController.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/ConfigText.h"
#include "game/core/GameConfig.h"
#include "game/core/RoleTextTable.h"

#include <string>

// Runs a speech bubble of five graphics that share one alpha, with the exit control's alpha
// serving as the test for whether it shows. OnTapTime picks a line and starts the clock, Update
// begins the fade when time is up, and OnExit hides the bubble and blocks taps until OnClear.
// Copies take over bindings and settings but start with fresh state, so each one wires its own
// button.
AvatarController::AvatarController(const AvatarController& other)
    : engine::Component(other), raw(other.raw), avater(other.avater),
      languageBox(other.languageBox), avaterText(other.avaterText), exit(other.exit),
      AvatarList(other.AvatarList), rate(other.rate) {}

void AvatarController::RemapReferences(const engine::CloneMap& map) {
    raw = map.Remap(raw);
    avater = map.Remap(avater);
    languageBox = map.Remap(languageBox);
    avaterText = map.Remap(avaterText);
    exit = map.Remap(exit);
}

std::array<engine::Graphic*, 5> AvatarController::Parts() const {
    return {raw.Get(), avater.Get(), languageBox.Get(), avaterText.Get(), exit.Get()};
}

void AvatarController::SetAlpha(float alpha) {
    // A fade still running would go on overwriting the alpha set below.
    for (auto& fade : fades_) {
        fade.Kill();
    }
    for (engine::Graphic* g : Parts()) {
        if (g != nullptr) {
            g->color.a = alpha;
        }
    }
    // A hidden bubble lets taps through to the room.
    if (exit) {
        exit->raycastTarget = alpha > 0.0f;
    }
}

float AvatarController::exitAlpha() const {
    return exit ? exit->color.a : 0.0f;
}

void AvatarController::Start() {
    if (!wired_) {
        wired_ = true;
        if (auto* button = exit ? exit->GetComponent<engine::Button>() : nullptr) {
            engine::Handle<AvatarController> self(this);
            button->onClick.AddListener([self] {
                if (AvatarController* a = self.Get()) {
                    a->OnExit();
                }
            });
        }
    }
    // A bubble already opened by a tap before Start is left showing.
    if (!isOn && exitAlpha() <= 0.0f) {
        SetAlpha(0.0f);
    }
}

void AvatarController::OnShowText(int32_t houseId) {
    this->houseId = houseId;
    // House 1001 gives index 0 and 1003 gives 2; an index outside the list keeps the previous
    // portrait.
    const int32_t index = houseId % 1000 - 1;
    if (avater && index >= 0 && static_cast<size_t>(index) < AvatarList.size()) {
        avater->texture = AvatarList[static_cast<size_t>(index)];
    }
    engine::Log::Info("玩家id" + std::to_string(houseId));
}

void AvatarController::OnTapTime() {
    // The bubble must be fully hidden, so a tap during the fade is ignored too.
    if (isExit || exitAlpha() != 0.0f) {
        return;
    }
    // The upper bound is exclusive, so the + 1 lets the last line be drawn.
    ids = engine::Random::Range(kFirstLine, kLastLine + 1);
    const auto& table = GameConfig::roleTextTable;
    if (avaterText && static_cast<size_t>(ids) < table.size()) {
        avaterText->SetText(table[static_cast<size_t>(ids)].GetText(ConfigText::CurrentLanguage()));
    }
    SetAlpha(1.0f);
    if (!isOn) {
        isOn = true;
        nextTime = engine::Time::time() + rate;
    }
}

void AvatarController::Update() {
    if (!isOn || engine::Time::time() <= nextTime) {
        return;
    }
    engine::Log::Info("透明度" + std::to_string(exitAlpha()));
    if (!isExit && exitAlpha() == 1.0f) {
        const auto parts = Parts();
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i] != nullptr) {
                fades_[i] = engine::UiTweens::Fade(*parts[i], 0.0f, 0.5f);
            }
        }
        if (exit) {
            exit->raycastTarget = false;
        }
    }
    // Cleared even when no fade was started, so this step runs once per showing.
    isOn = false;
}

void AvatarController::OnClear() {
    SetAlpha(0.0f);
    isOn = false;
    isExit = false;
}

void AvatarController::OnExit() {
    if (exitAlpha() >= 0.3f) {
        // OnClear also resets isExit, so the flag has to be set after it.
        OnClear();
        isExit = true;
    }
}
