/** @file sound.cpp Sound playback. Until the sound catalogue is built no request plays. */
#include "objects/sound.h"

void PlayWav(WPARAM, LPARAM) {}
void CloseSoundDevice(UINT) {}
int GetSoundLen(int) { return 0; }
