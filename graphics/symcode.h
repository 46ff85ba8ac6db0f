/** @file symcode.h From a cell code and an element state to a symbol slot, a variant and an overlay symbol. */
#pragma once
#include <cstdint>

/** The slot of an element or graphic-set code (below 14600) in the given state; -1 when it has none. */
int SymCodeToIndex(uint32_t code, int state);
/** The slot of the alternative graphic of an element code (below 12800); -1 when it has none. */
int SymCodeToIndexAlt(uint32_t code);
/** The slot of a special, graphic-set or user code from 0xC000 up; -1 outside the ranges. */
int GrSymCodeToIndex(uint32_t code);
/** The variant that shows the state; normState (may be null) gets the first state sharing it. */
int GetSymVariant(uint32_t code, int state, int* normState);
/** The symbol drawn over the element in this state; 0xC000 when none. */
uint32_t GetOverlayCode(uint32_t code, int state);
/** The class row of the element table for the code's kind: 0..3, -1 below kind 96. */
int GetSymKlasse(uint32_t code);
