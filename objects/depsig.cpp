/** @file depsig.cpp Depot tracks' references to signal installations, and the depot list. */
#include <cstdlib>
#include <cwchar>

#include "objects/depint.h"
#include "objects/info.h"
#include "platform/chunkstream.h"
#include "platform/str.h"
#include "platform/text.h"

using namespace depint;

namespace {

// Answers which depot tracks refer to a signal installation, removes such references, and writes
// the depot list. A track can name an installation in three places: as a token of its condition,
// and as a signed entry of its leave and arrive lists. The queries, the deletion and the list walk
// the shared gDeps, or look up one track in it, and work on the records in place.
const uint32_t kMaxAnlNr = 0x3FFFF;  // condition tokens above are operators

// Drops every entry of absolute value n, keeping the others in order; the new length.
int32_t DropEntries(int32_t* list, int32_t len, uint32_t n) {
  int32_t k = 0;
  // The write index k never passes the read index i, so the list can be packed in place.
  for (int32_t i = 0; i < len; i++)
    if ((uint32_t)std::abs(list[i]) != n) list[k++] = list[i];
  return k;
}

bool ListHas(const int32_t* list, int32_t len, uint32_t n) {
  for (int32_t i = 0; i < len; i++)
    if ((uint32_t)std::abs(list[i]) == n) return true;
  return false;
}

}  // namespace

// Condition tokens are compared as they stand, the other two lists by absolute value: for n = 12
// the entries 12 and -12 both count.
int DepGlHasSigAnl(const DepotGleisRec& g, uint32_t n) {
  for (int32_t i = 0; i < g.condLen; i++)
    if (g.cond[i] == n) return 1;
  return ListHas(g.leave, g.leaveLen, n) || ListHas(g.arrive, g.arriveLen, n) ? 1 : 0;
}

int IsDepGlSigAnl(int dep, int track, uint32_t n) {
  const DepotGleisRec* g = FindTrack(FindDepRec(dep), track);
  return g ? DepGlHasSigAnl(*g, n) : 0;
}

int FindDepSigAnlInBlock(uint32_t n, int x1, int y1, int z1, int x2, int y2, int z2) {
  for (const Depot& d : gDeps)
    for (const DepotGleisRec& g : d.tracks)
      if (InBox3D(g.x, g.y, g.z, x1, y1, z1, x2, y2, z2) && DepGlHasSigAnl(g, n)) return 1;
  return 0;
}

// Counts tracks, not mentions: a track that names n in its condition and twice in its leave list
// adds 1.
int CountDepSigAnl(uint32_t n) {
  int count = 0;
  for (const Depot& d : gDeps)
    for (const DepotGleisRec& g : d.tracks) count += DepGlHasSigAnl(g, n);
  return count;
}

// Gives -1 when there is no such track, 0 when it names no installation, -2 when it names
// different ones, else the single number they share.
int GetDepGlSigAnl(int dep, int track) {
  const DepotGleisRec* g = FindTrack(FindDepRec(dep), track);
  if (!g) return -1;
  uint32_t found = 0;
  // The first number seen is kept and later ones must equal it: condition 12 with leave entry -12
  // gives 12, but a further arrive entry 15 gives -2.
  auto see = [&](uint32_t v) {
    if (found == 0) found = v;
    return found == v;
  };
  for (int32_t i = 0; i < g->condLen; i++)
    if (g->cond[i] >= 1 && g->cond[i] <= kMaxAnlNr && !see(g->cond[i])) return -2;
  for (int32_t i = 0; i < g->leaveLen; i++)
    if (!see((uint32_t)std::abs(g->leave[i]))) return -2;
  for (int32_t i = 0; i < g->arriveLen; i++)
    if (!see((uint32_t)std::abs(g->arrive[i]))) return -2;
  return (int)found;
}

void DelDepSigAnl(uint32_t n) {
  for (Depot& d : gDeps)
    for (DepotGleisRec& g : d.tracks) {
      // One hit drops the whole condition, since taking out a single token would leave its
      // operators without an operand. The leave and arrive lists have no operators and lose just
      // the matching entries.
      for (int32_t i = 0; i < g.condLen; i++)
        if (g.cond[i] == n) {
          g.condLen = 0;
          break;
        }
      g.leaveLen = DropEntries(g.leave, g.leaveLen, n);
      g.arriveLen = DropEntries(g.arrive, g.arriveLen, n);
    }
}

// Looks at the first condition token alone; n further back in the condition does not set the flag.
void MarkDepSigAnlFlag(uint32_t n) {
  for (Depot& d : gDeps)
    for (DepotGleisRec& g : d.tracks)
      if (g.condLen > 0 && g.cond[0] == n) g.flags |= DGF_COUNTED;
}

int ListDep(wchar_t sep, int infoTexts) {
  wchar_t line[LANG_LINE_MAX + 128];
  const int cap = int(sizeof line / sizeof line[0]);
  int tracks = 0, rc;
  int deps = GetDepAnz(&tracks);
  _snwprintf(line, cap - 1, L"\n%ls\n %ls %u %ls %u\n", GetText(7100), GetText(7101), (unsigned)deps, GetText(7102),
             (unsigned)tracks);
  // _snwprintf writes no terminator when the text fills the space it was given, so the last unit
  // is set by hand.
  line[cap - 1] = 0;
  if ((rc = FileWriteStr(line)) || (rc = FileWriteStr(GetText(7111))) || (rc = FileWriteStr(GetText(7112)))) return rc;
  for (const Depot& d : gDeps)
    for (const DepotGleisRec& g : d.tracks) {
      wchar_t name[DEP_NAME_MAX + 4] = L"", shortName[DEP_SHORT_MAX + 1] = L"";
      GetDepName(d.nr, g.track, name, nullptr);
      GetDepName(d.nr, 0, nullptr, shortName);
      uint32_t standing = 0, departures = 0, trips = 0, toDepot = 0;
      uint32_t homed = DepTrackUse(d.nr, g.track, g.x, g.y, g.z, 127, &standing, &departures, &trips, &toDepot);
      if (infoTexts && (rc = WriteInfoToList(g.x, g.y, g.z))) return rc;
      const wchar_t* marker = g.condLen > 0 || g.leaveLen > 0 || g.arriveLen > 0 ? L"-xx-" : L"----";
      wchar_t speed[16] = L"---";
      // The stored speed is a thousand times the printed one: 40000 shows as 40, and 0 keeps the
      // dashes.
      if (g.exitSpeed != 0) _snwprintf(speed, 15, L"%3u", (unsigned)g.exitSpeed / 1000);
      speed[15] = 0;
      const wint_t s = (wint_t)sep;
      _snwprintf(line, cap - 1, L"%19ls%lc%4ls%lc%5i%lc%5i%lc%+i%lc%3ls%lc%20ls%lc %5i%lc  %5i%lc  %5i%lc  %5i", name, s,
                 shortName, s, g.x, s, g.y, s, g.z, s, speed, s, marker, s, (int)homed, s, (int)standing, s,
                 (int)departures, s, (int)trips);
      line[cap - 1] = 0;
      if ((rc = FileWriteStr(line)) || (rc = FileWriteNL())) return rc;
    }
  return FileWriteRule();
}
