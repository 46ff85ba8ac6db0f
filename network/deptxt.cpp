/** @file deptxt.cpp Depots: the "DEP_A" section of the block text and the stretch hook. */
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "network/condtxt.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/sigtxt.h"
#include "network/depint.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numscan.h"
#include "platform/str.h"
#include "platform/text.h"
#include "network/stretchpos.h"

using namespace depint;

namespace {

const TextId kTextProgress = 7120;
// Longest lines of the section; every reader takes at least what the writer can write, so that a valid copy
// always pastes: the record line stays below 200 characters; a condition is at most 200 installation names;
// an installation list at most 100 names, each with its sign and a ",".
const int kLine = 200;
const int kCondLine = DEP_COND_MAX * (SIG_NAME_MAX + 1) + 1;
const int kListLine = DEP_LIST_MAX * (SIG_NAME_MAX + 2) + 1;

int PutRecord(const Depot& d, const DepotGleisRec& g) {
  wchar_t line[kLine + 1];
  _snwprintf(line, kLine, L"%x,%x,%d,%d,%x,%d,%x,%d,%d,%d,%d,\"%ls\",\"%ls\"", unsigned(g.x), unsigned(g.y), g.z,
             g.track, unsigned(g.dir), g.exitSpeed, unsigned(g.flags), g.condLen, g.leaveLen, g.arriveLen, d.nr,
             d.name, d.shortName);
  line[kLine] = 0;
  return PutCopyLine(line);
}

// The quoted text at *p (at most max characters) into out; false when a quote is missing or it is longer.
bool ReadQuoted(const wchar_t*& p, wchar_t* out, int max) {
  if (*p != L'"') return false;
  p++;
  int n = 0;
  for (; *p && *p != L'"'; p++) {
    if (n >= max) return false;
    out[n++] = *p;
  }
  out[n] = 0;
  if (*p != L'"') return false;
  p++;
  return true;
}

}  // namespace

int ExportDep(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextProgress));
  int rc = PutCopyLine(L"DEP_A");
  for (const Depot& d : gDeps)
    for (const DepotGleisRec& g : d.tracks) {
      if (rc) return rc;
      if (!InBox3D(g.x, g.y, g.z, x1, y1, z1, x2, y2, z2)) continue;
      rc = PutRecord(d, g);
      if (!rc && g.condLen > 0) rc = PutCopyLineFlat(SigCondLine(g.cond, g.condLen).c_str());
      if (!rc && g.leaveLen > 0) rc = PutCopyLineFlat(SigAnlListLine(g.leave, g.leaveLen).c_str());
      if (!rc && g.arriveLen > 0) rc = PutCopyLineFlat(SigAnlListLine(g.arrive, g.arriveLen).c_str());
    }
  return rc ? rc : PutCopyLine(L"DEP_E");
}

int ImportDep(int dx, int dy, int dz) {
  FileProgressText(GetText(kTextProgress));
  wchar_t line[kLine + 1];
  int rc = GetPasteLine(kLine + 1, line);
  if (rc != 0 && rc != 1) return 4;
  std::vector<wchar_t> lists[3] = {std::vector<wchar_t>(kCondLine), std::vector<wchar_t>(kListLine),
                                   std::vector<wchar_t>(kListLine)};
  static DepotGleisRec g;  // 1.6 KB, kept off the stack
  int result = 0;
  for (;;) {
    if (GetPasteLine(kLine + 1, line) > 1) return 4;
    unsigned ux = 0, uy = 0, dir = 0, flags = 0;
    int z = 0, track = 0, speed = 0, condLen = 0, leaveLen = 0, arriveLen = 0, nr = 0, end = 0;
    // A record whose numbers do not fit their fields is damaged: it ends the section as any line that is no record.
    if (ScanRecordNumbers(line, L"%x,%x,%d,%d,%x,%d,%x,%d,%d,%d,%d,%n", &ux, &uy, &z, &track, &dir, &speed, &flags,
                          &condLen, &leaveLen, &arriveLen, &nr, &end) < 11 ||
        end == 0)
      break;
    wchar_t name[DEP_NAME_MAX + 1], shortName[DEP_SHORT_MAX + 1];
    const wchar_t* p = line + end;
    if (!ReadQuoted(p, name, DEP_NAME_MAX) || *p++ != L',' || !ReadQuoted(p, shortName, DEP_SHORT_MAX)) return 4;

    // The list lines belong to the record whether or not its track is stored: read them all first.
    const int lens[3] = {condLen, leaveLen, arriveLen};
    bool have[3] = {false, false, false};
    for (int i = 0; i < 3; i++) {
      if (lens[i] < 1) continue;
      int lr = GetPasteLine(i == 0 ? kCondLine : kListLine, lists[i].data());
      if (lr > 1) return 4;  // a missing line: the section is cut off (4, which aborts; 2 is the clash warning)
      have[i] = lr == 0;     // a cut line is longer than any we write: no list
    }

    long long x = (long long)ux + dx, y = (long long)uy + dy, nz = (long long)z + dz;
    if (!CellInPasteBox(x, y, nz)) {
      result |= 1;
      continue;
    }
    if (FindDepAtPos(int(x), int(y), int(nz), nullptr)) {
      result |= 2;  // a cell holds at most one depot track
      continue;
    }
    // The depot is the one of that name or short name; the number in the line belongs to the copied layout.
    wchar_t byName[DEP_NAME_MAX + 1], byShort[DEP_SHORT_MAX + 1];
    StrCpy(byName, name);
    StrCpy(byShort, shortName);
    int a = FindDepByName(byName, 0), b = shortName[0] ? FindDepByName(byShort, 0) : 0;
    int dep;
    if (a <= 0 && b <= 0) {
      dep = FreeDepNr();
      if (dep == 0) {
        result |= 1;
        continue;
      }
      if (!shortName[0]) MakeDepShortName(name, shortName);  // as every new depot gets one
    } else {
      if ((a > 0 && FindTrack(FindDepRec(a), track)) || (b > 0 && FindTrack(FindDepRec(b), track))) {
        result |= 2;
        continue;
      }
      dep = a > 0 ? a : b;
    }
    g = DepotGleisRec{};
    // An unparsable list stays empty.
    if (have[0]) g.condLen = std::max(0, ParseSigCondLine(lists[0].data(), g.cond));
    if (have[1]) g.leaveLen = std::max(0, ParseSigAnlListLine(lists[1].data(), g.leave));
    if (have[2]) g.arriveLen = std::max(0, ParseSigAnlListLine(lists[2].data(), g.arrive));
    g.x = int(x), g.y = int(y), g.z = int(nz);
    g.track = track;
    g.dir = dir;
    g.exitSpeed = speed;
    g.flags = flags;
    // The store passes over a track it finds invalid (number, name) with 0: such a track is not stored either.
    if (AddDepGl(dep, name, shortName, g) || FindDepAtPos(g.x, g.y, g.z, nullptr) != dep) result |= 1;
  }
  return wcscmp(line, L"DEP_E") == 0 ? result : 4;
}

int StretchDepBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  for (Depot& d : gDeps)
    for (DepotGleisRec& g : d.tracks) {
      if (!InBox3D(g.x, g.y, g.z, x1, y1, z1, x2, y2, z2)) continue;
      int nx = g.x, ny = g.y;
      StretchCellPos(x1, y1, g.x, &ny, &nx, yDen, yNum, xDen, xNum, g.z, g.y);
      g.x = nx;
      g.y = ny;
    }
  return 0;
}
