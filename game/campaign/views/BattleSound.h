// The battle's sounds through the audio manager, when one exists (tests run without it).
#pragma once

// Battle sound n: the audio manager's CutPlay(n).
void PlayBattleSound(int index);
// Stops the sound effect that is playing.
void StopBattleSounds();
