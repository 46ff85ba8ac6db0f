/** @file zugstep.cpp The movement engine's steps. Until the engine is built, no train moves by itself. */
#include "sim/zugstep.h"

int ZugCellStep(ZugRec*) { return 1; }

void StepZugList() {}
