/** @file depint.h Inside the depot module: the depot list shared by its source files. */
#pragma once
#include <vector>

#include "network/dep.h"

namespace depint {

/** One depot: its header and its tracks sorted by track number. */
struct Depot {
  int nr = 0;
  wchar_t name[DEP_NAME_MAX + 1] = {};
  wchar_t shortName[DEP_SHORT_MAX + 1] = {};
  std::vector<DepotGleisRec> tracks;
};

extern std::vector<Depot> gDeps;  // in name order

/** The depot with the number, null when none or out of range. */
Depot* FindDepRec(int nr);
/** The depot's track with the number, null when none. */
DepotGleisRec* FindTrack(Depot* d, int track);
/** Normalises a name in place (long: at most 16, else 4 characters): 0, 1 empty, 2 bad character, 3 too long. */
int ParseDepName(wchar_t* text, int longName);

}  // namespace depint
