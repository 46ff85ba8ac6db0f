// The special symbols: the scenery the palette's special rows place (buildings with window lights,
// trees and hedges, water and banks, roads and paths, platforms, walls, bridges, signs, lamps), in the
// four style groups; symbols with a plume or a clock; animated symbols with their phases; and the
// symbols the program itself draws (the info and log markers, the glyphs of characters 24..31).
// The animation definitions of the animated ones are the program's zorv.znm.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/symgen/tracks.h"

namespace symgen {

/** Every special-symbol picture: the markers, the glyphs, then the scenery by code and variant. */
std::vector<SymEntry> SceneryEntries();

/** An animated symbol: its code and the phases (variants) its steps show, in order. */
struct AnimSym {
  uint32_t code;
  std::vector<int> phases;
};
/** The animated special symbols. */
std::vector<AnimSym> AnimatedSymbols();

/** The text of zorv.znm: a definition for every animated symbol, CRLF lines, ending with END. */
std::string AnimDefinitions();

}  // namespace symgen
