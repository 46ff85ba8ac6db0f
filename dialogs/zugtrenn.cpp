/**
 * @file zugtrenn.cpp The train separation dialogs. Not built yet: the question which part stays followed is
 * answered as if it was closed.
 */
#include "dialogs/zugtrenn.h"

uint32_t AskZugHandTrennen(uint32_t followedNumber, uint32_t, uint32_t, uint32_t, uint32_t) { return followedNumber; }
