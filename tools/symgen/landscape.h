// The landscape symbols: every special symbol from 0xC514 on (palette group 2, the line tool's area
// pieces, the random scatter's categories), drawn by families from parameters: elevated-track
// structures, ground and water pieces, trees, conifers and low plants, fields and ground cover,
// buildings, station and railway furniture, roads, lamps, signs, people, paving, hedges and fences.
// Each even code and the odd code after it (the variant the palette's variant flag gives) are one
// design; the odd one is its second form (mirrored, or the other piece of a pair).
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "tools/symgen/tracks.h"

namespace symgen {

/** The landscape pictures, by code, leaving out the codes in `taken` (drawn elsewhere). */
std::vector<SymEntry> LandscapeEntries(const std::set<uint32_t>& taken);

/** The first code of each landscape range, for review sheets of one range each. */
std::vector<uint32_t> LandscapeRangeStarts();

}  // namespace symgen
