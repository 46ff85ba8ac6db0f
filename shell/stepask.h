/**
 * @file stepask.h The step-question function: every question asked during a simulation step runs through
 * it, so that while it is open nothing can change the layout or the trains under the step.
 */
#pragma once
#include <cstdint>

#include "network/rp.h"
#include "network/wei.h"

/**
 * Runs ask(ctx) modal to the whole program: no simulation step runs (the pump is closed) and every window of
 * the program (main, edit and status windows) is disabled, so they take no input and no command or edit
 * runs; all is put back afterwards. What the frames draw over the pixels is published first, as no step
 * publishes it meanwhile. Returns what ask returned.
 */
int RunStepQuestion(int (*ask)(void* ctx), void* ctx);

/**
 * The question of a switch under manual control on template 120, through the step-question function:
 * the button that ended it (120..125), 0 when closed. 123 ends following the train here, 124 turns it into
 * plain following. A window following the train on another level shows the switch's cell and level while
 * it asks (and goes back to its level afterwards when the follow options keep the window's level).
 */
int AskWeiStep(const WeiAskInfo* info);

/**
 * The question of an Rp point to a train under manual control on template 120, through the step-question
 * function: the button that ended it (120..125), 0 when closed. 123 ends following the train here, 124
 * turns it into plain following. The following window shows the point as for a switch.
 */
int AskRpStep(const RpAskInfo* info);

/**
 * The question which part of a split followed train stays followed (`AskZugHandTrennen`), through the
 * step-question function: that part's number, 0 none.
 */
uint32_t AskZugHandStep(uint32_t followed, uint32_t numberA, uint32_t numberB, uint32_t vehicleA, uint32_t vehicleB);

/** The info text of a cell that the followed train enters, shown through the step-question function. */
void AskInfoStep(int x, int y, int z);
