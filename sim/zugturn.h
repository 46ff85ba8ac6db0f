/** @file zugturn.h Turning, splitting and coupling of trains: what the movement engine asks of them. */
#pragma once
#include <cstdint>

struct ZugRec;

/** Turns the train round (placeHead: the new head where the tail was); 0 turned, 1 not possible. */
int TurnZug(ZugRec* t, int placeHead, int keepOrder);
/** Splits the train as the action asks; the result code (0 split). */
int SplitZug(ZugRec* t, uint32_t action, uint32_t newLine, int fromCommand, int turnWait, int parkWait, int rearWait,
             int frontWait, int count, uint32_t number);
/** Couples the arriving train to the parked one; 0 coupled, otherwise a reason code. */
int CoupleZug(ZugRec* parked, ZugRec* arriving, int headToHead);
/** Bit 0x10000 of every vehicle: clear 1 clears it, 0 sets it; -1 for no train, no vehicles or another value. */
int SetFzgStateBit(ZugRec* t, int clear);

/**
 * Asks which part of a split train the follow view and the manual control stay with (followed: the number
 * followed before; A the front part, B the rear part, each shown by a vehicle): that number, 0 none.
 */
typedef uint32_t (*ZugHandTrennenFn)(uint32_t followed, uint32_t numberA, uint32_t numberB, uint32_t vehicleA,
                                     uint32_t vehicleB);
/** Sets the question (null: the view stays with the number it followed). */
void SetZugHandTrennenHook(ZugHandTrennenFn fn);
