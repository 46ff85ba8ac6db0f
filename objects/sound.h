/** @file sound.h Sound playback: the main window's queue of play requests and the devices in use. */
#pragma once
#include <windows.h>

/** Plays a sound request of the main window's queue. */
void PlayWav(WPARAM wp, LPARAM lp);
/** Closes a sound device after its end notification. */
void CloseSoundDevice(UINT device);
/** Length in milliseconds of a sound of the catalogue, 0 when it is unknown or sounds are off. */
int GetSoundLen(int id);
