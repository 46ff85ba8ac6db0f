// The track pictures: the track beds that the base plane draws for every element code (its alternative
// picture, one per variant) and the pictures of the track symbols that have a slot of their own (elevated
// track and its ramps and supports, track ends, the route marks drawn over switches).
#pragma once
#include <cstdint>
#include <vector>

#include "tools/symgen/draw.h"

namespace symgen {

/** Which program bundle a picture goes into. */
enum Bundle : int { BUNDLE_SPECIAL = 0, BUNDLE_ELEMENT = 1, BUNDLE_ALTERNATIVE = 2 };

/** One picture to generate: the bundle entry (code, state, variant) and what draws it. */
struct SymEntry {
  Bundle bundle;
  uint32_t code;
  int state;
  int variant;
  void (*draw)(Canvas* c, uint32_t code, int state);
  int block = 1;  // the picture's block: 1, or 4 for the second phase of a blinking element
  int rows = 1;   // cell rows above the cell the picture rises into
};

/** Every track picture, in bundle order and, within a bundle, by code, state and variant. */
std::vector<SymEntry> TrackEntries();

/** The track bed of an element code in its variant (code >> 9): the alternative picture. */
void DrawTrackBed(Canvas* c, uint32_t code, int state);
/** The picture of a track symbol with a slot of its own, in a state. */
void DrawTrackSymbol(Canvas* c, uint32_t code, int state);
/** The special symbol over a track end in its last state. */
void DrawEndLamp(Canvas* c, uint32_t code, int state);

}  // namespace symgen
