// Sound helpers of the interface.
#include "game/ui/views/UiSound.h"

#include "game/platform/AudioManager.h"

// Both helpers look the manager up on each call and pass the index on unchecked; without a manager
// they do nothing.
void PlayUiSound(int index) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->DataPlay(index);
    }
}

void PlayUiMusic(int index) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->BackGroudPlay(index);
    }
}
