// The element pictures: what stands on or beside a track cell whose element a module keeps (signal
// elements of every type, level-crossing signals, stops, Tp, Rp and Dwx points, slow-speed spots, sound
// points, depot tracks), one picture for every state group the symbol table tells apart. The track under
// them is the bed the base plane draws; lamps are light pixels, so they shine at night.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/symgen/tracks.h"

namespace symgen {

/** Every element picture, by code and state (the first state of its variant). */
std::vector<SymEntry> ElementEntries();

/** The picture of an element code in a state. */
void DrawElement(Canvas* c, uint32_t code, int state);
/** The second blink phase (block 4) of an element code in a state. */
void DrawBlinkPhase(Canvas* c, uint32_t code, int state);

/**
 * The states an element code's pictures cover: the module's range for the code, for signal elements of
 * types 1..3 without the states that belong to a layout's user element graphics. False for other codes.
 */
bool ElementStates(uint32_t code, int* lo, int* hi);

/** The track bed kind drawn under an element of a code (a straight track along its direction). */
uint32_t ElementBedCode(uint32_t code);

}  // namespace symgen
