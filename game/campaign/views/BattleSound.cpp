// Sound helpers of the battle screens.
#include "game/campaign/views/BattleSound.h"

#include "game/platform/AudioManager.h"

// Both helpers look the audio manager up on each call, so a missing instance just means silence.
void PlayBattleSound(int index) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->CutPlay(index);
    }
}

void StopBattleSounds() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopSound();
    }
}
