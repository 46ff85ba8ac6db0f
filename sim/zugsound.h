/** @file zugsound.h Train sounds: when a train's sounds are due and whether it can be heard. */
#pragma once
#include <cstdint>

struct ZugRec;

/** 1 when the train may sound now: drawing on, sound on, option bits, and all trains or the followed one. */
int ZugMaySound(const ZugRec* t);
/** 0 not audible, 1 in a cells window at its level, 2 only near one. */
int ZugAudible(const ZugRec* t);
/** Posts sound s of the train (start, pre-departure, arrival) when it may sound and can be heard; 1 posted. */
int RequestZugSound(const ZugRec* t, int32_t s);
/** The sound point at the cell the train is about to enter (behaviour 13). */
void ZugSoundPoint(ZugRec* t, int x, int y, int z);
/** Every 10 ticks: the point-sound countdowns and the repeating running sounds of the running trains. */
void ZugSoundTick();
/** 1 when a running sound due at due (system milliseconds) is due at now; wraps with the tick count. */
int ZugSoundDue(uint32_t now, int32_t due);
