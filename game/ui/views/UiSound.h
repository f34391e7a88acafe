// The interface's sounds through the audio manager, when one exists (tests run without it).
#pragma once

// Sound effect n: the audio manager's DataPlay(n). Effect 0 is the click.
void PlayUiSound(int index);
// Music n: the audio manager's BackGroudPlay(n).
void PlayUiMusic(int index);
