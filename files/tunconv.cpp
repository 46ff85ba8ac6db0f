/**
 * @file tunconv.cpp The conversion of old layouts. Before 0x383C a tunnel lay on the ground level: a
 * run of level-0 cells that starts at a portal symbol (one that puts a companion symbol into the level
 * below). The run is rebuilt below ground, shorter tunnels first so that they take the upper levels.
 */
#include "files/tunconv.h"

#include <cstdio>

#include "network/netz.h"
#include "platform/clipbrd.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "sim/zugstep.h"
#include "views/place.h"

namespace {

const int DEPTH_MAX = 4;           // the lowest level a tunnel may take is -4
const uint16_t PORTAL_MAX = 0x7907;  // codes above are no symbols
const uint16_t KIND_MASK = 0x1FF;
const int ROW_STEP = 64;           // the progress text follows every 64th row

/** The directions a portal may face: its step and the kind of its straight track. */
struct PortalDir {
  int dx, dy;
  uint16_t straight;
};
// By the portal code's low 3 bits; 0, 2, 5 and 7 face no handled direction.
const PortalDir kDirs[8] = {
    {0, 0, 0xFFFF}, {0, 1, 1}, {0, 0, 0xFFFF}, {1, 0, 0}, {1, 1, 2}, {0, 0, 0xFFFF}, {-1, 1, 3}, {0, 0, 0xFFFF},
};

// The passes by length in cells: [0, 2), [2, 4), ... [8, 10), then 10 or more.
const int kPassEnd[6] = {2, 4, 6, 8, 10, 65536};

struct Conv {
  int failed = 0;  // tunnels that failed
  int built = 0;   // tunnels rebuilt so far
};

/** Lists a failed tunnel; the first failure empties the copy buffer and the clipboard. */
void ListFailure(Conv& c, int x, int y, int z) {
  if (c.failed++ == 0) ClearCopy(1);
  wchar_t line[48];
  swprintf(line, 48, L"%d,%d,%d", x, y, z);
  PutCopyLine(line);
}

/**
 * The level of the tunnel from (x, y) with len cells in steps (dx, dy): 1..4, or 0 when it finds none;
 * *reached gets the cell and level where the search stopped.
 */
int FindDepth(int x, int y, int dx, int dy, int len, int* rx, int* ry, int* rz) {
  int nearX = x, nearY = y, farX = x + dx * (len - 1), farY = y + dy * (len - 1);
  int inner = len - 2;
  for (int d = 1;; d++) {
    *rx = nearX, *ry = nearY, *rz = -d;
    if (GetNetz(nearX, nearY, -d) != CC_EMPTY || GetNetz(farX, farY, -d) != CC_EMPTY) return 0;
    int taken = -1;
    for (int i = 1; i <= inner && taken < 0; i++)
      if (GetNetz(nearX + dx * i, nearY + dy * i, -d) != CC_EMPTY) taken = i;
    if (taken < 0) return d;
    if (taken == 1 || taken == inner) return 0;
    if (d >= DEPTH_MAX || inner - 2 < 2) return 0;
    nearX += dx, nearY += dy, farX -= dx, farY -= dy;
    inner -= 2;
  }
}

/** Stores code at a cell; test: only into an empty cell (else *bad is set). -1 out of memory, else 0. */
int Put(int x, int y, int z, uint16_t code, bool test, bool* bad, int* bx, int* by, int* bz) {
  if (test && GetNetz(x, y, z) != CC_EMPTY) {
    if (!*bad) *bx = x, *by = y, *bz = z;
    *bad = true;
    return 0;
  }
  return SetNetz(x, y, z, code) ? 0 : -1;
}

/** The track follower asks the elevation classes through a hook, which start-up may have left unset. */
struct ElevHookScope {
  ZugElevFn kept;
  ElevHookScope() : kept(SetZugElevHook(nullptr)) { SetZugElevHook(kept ? kept : GetCellElevClass); }
  ~ElevHookScope() { SetZugElevHook(kept); }
};

/** Rebuilds the tunnel from the portal at (x, y) when its length lies in [lenMin, lenEnd); -1 out of memory. */
int ConvertAt(Conv& c, int x, int y, int lenMin, int lenEnd) {
  const uint16_t raw = GetNetz(x, y, 0);
  if (raw > PORTAL_MAX) return 0;
  const uint16_t portal = raw & ~CC_FLAG;
  if (GetElevClass(portal) == 0) return 0;
  const PortalDir& pd = kDirs[portal & 7];
  if (pd.straight == 0xFFFF) return 0;
  int ex = x, ey = y, steps = 0;
  const int status = FindTunnelEnd(&ex, &ey, &steps, 1u << (portal & 7));
  if (status != 0 && status != 1) return 0;
  const int len = steps + 1;  // cells from the portal to the far end, both included
  if (len < lenMin || len >= lenEnd) return 0;
  const uint16_t flag = status == 1 ? (raw & CC_FLAG) : 0;
  int fx, fy, fz;
  const int depth = FindDepth(x, y, pd.dx, pd.dy, len, &fx, &fy, &fz);
  if (!depth) {
    ListFailure(c, fx, fy, fz);
    return 0;
  }
  const uint16_t farCode = GetNetz(ex, ey, 0) & ~CC_FLAG;
  const uint16_t down = (uint16_t)ElevCompanionCode(portal), up = (uint16_t)ElevCompanionCode(farCode);
  const uint16_t straight = (uint16_t)((portal & ~KIND_MASK) | pd.straight | flag);
  bool bad = false;
  int bx = 0, by = 0, bz = 0, z = 0, rc = 0;
  for (int i = 0; i < len && !rc; i++) {
    const int cx = x + pd.dx * i, cy = y + pd.dy * i;
    if (i < depth) {
      rc = Put(cx, cy, z, (uint16_t)(portal | (z ? flag : raw & CC_FLAG)), z != 0, &bad, &bx, &by, &bz);
      z--;
      if (!rc) rc = Put(cx, cy, z, down, true, &bad, &bx, &by, &bz);
    } else if (i < len - depth) {
      rc = Put(cx, cy, z, straight, true, &bad, &bx, &by, &bz);
    } else {
      rc = Put(cx, cy, z, up, true, &bad, &bx, &by, &bz);
      z++;
      // The far end's code goes back with the portal's noted flag, on the ground level too, without a test.
      if (!rc) rc = Put(cx, cy, z, (uint16_t)(farCode | (z ? flag : raw & CC_FLAG)), z != 0, &bad, &bx, &by, &bz);
    }
  }
  if (rc) return -1;
  c.built++;
  if (bad) ListFailure(c, bx, by, bz);
  return 0;
}

}  // namespace

int ConvertOldTunnels() {
  InfoBoxOpen(L"", GetText(11860), 50, 0);
  ElevHookScope elev;
  if (NetzIsEmpty()) return 0;
  // Only the cells present are visited: the work follows what the file holds, not the extent it claims.
  struct Pass {
    Conv* c;
    int lenMin, lenEnd;
    int band;  // the last band of 64 rows named in the progress text
  };
  Conv c;
  for (int pass = 0; pass < 6; pass++) {
    Pass p{&c, pass == 0 ? 0 : kPassEnd[pass - 1], kPassEnd[pass], -1};
    const int rc = NetzWalkCells(
        0,
        [](int x, int y, CellCode, void* v) {
          Pass& p = *static_cast<Pass*>(v);
          if (y / ROW_STEP != p.band) {
            p.band = y / ROW_STEP;
            wchar_t text[300];
            swprintf(text, 300, L"%ls %i %ls %i %ls %i", GetText(11861), p.lenEnd, GetText(11862), p.band * ROW_STEP,
                     GetText(11863), p.c->built);
            InfoBoxSetText(text);
          }
          return ConvertAt(*p.c, x, y, p.lenMin, p.lenEnd);
        },
        &p);
    if (rc) return -1;
  }
  if (c.failed) EndCopy();
  return c.failed;
}
