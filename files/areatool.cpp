/** @file areatool.cpp Area drawing tools: track lines, random scatter, code replacement, variant changes. */
#include "files/areatool.h"

#include <cstdio>
#include <cwchar>

#include "files/blocktext.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/cursors.h"
#include "platform/numtime.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "views/anim.h"
#include "views/place.h"
#include "views/redraw.h"

namespace {

//--- Line types

const int NONE = -1;  // a piece that places nothing

/** Base code and direction-table row of a line type; row NONE for the erase type. */
struct LineTypeRow {
  uint16_t base;
  int row;
};
const LineTypeRow kLineTypes[LT_LAST] = {
    {0x1000, 0}, {0x1200, 0}, {0x1400, 0}, {0x1600, 0},  // 1..4    T0..T3
    {0x0200, 0}, {0x0600, 0}, {0x0A00, 0}, {0x0E00, 0},  // 5..8    R0..R3
    {0xC100, 1}, {0xC200, 1}, {0xC300, 1}, {0xC400, 1},  // 9..12   N0..N3
    {0xC100, 2}, {0xC200, 2}, {0xC300, 2}, {0xC400, 2},  // 13..16  M0..M3
    {0xD700, 4},                                         // 17      P0
    {0xC600, 3},                                         // 18      W1
    {0, NONE},                                           // 19      DE
    {0x1E00, 0},                                         // 20      W0
    {0x2200, 0}, {0x2600, 0}, {0x2A00, 0}, {0x2E00, 0},  // 21..24  B0..B3
    {0x3000, 0},                                         // 25      P1
};

/** Offsets of the piece of each direction per row (the groups 0, 16, 32, 48, 64). */
const int kDirTable[5][LD_COUNT] = {
    {0x00, 0x01, 0x02, 0x03, 0x1E, 0x1C, 0x1F, 0x1D, 0x1A, 0x18, 0x1B, 0x19, NONE, NONE, NONE, NONE},  // 0
    {0x0A, 0x0B, 0x40, 0x41, 0x0A, 0x40, 0x41, 0x0A, 0x42, 0x40, 0x41, 0x43, NONE, NONE, NONE, NONE},  // 16
    {0x00, 0x02, 0x48, 0x49, 0x00, 0x48, 0x49, 0x00, 0x02, 0x48, 0x49, 0x02, 0x4E, 0x4F, NONE, NONE},  // 32
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x05, 0x02, 0x03},  // 48
    {0x00, 0x02, 0x0A, 0x0B, 0x00, 0x0A, 0x0B, 0x00, 0x0C, 0x04, 0x05, 0x0D, NONE, NONE, NONE, NONE},  // 64
};

/** The pieces a walk uses, by the line's slant. */
struct PieceSet {
  int straight, diagonal;
  int after, before;    // transitions after and before a step of the minor coordinate
  int filler1, filler2;
};
//                          straight diagonal after before filler1 filler2
const PieceSet kFlatDown  = {0, 2, 4, 5, 12, 14};
const PieceSet kFlatUp    = {0, 3, 6, 7, 15, 13};
const PieceSet kSteepDown = {1, 2, 9, 8, 14, 12};  // x grows along the line
const PieceSet kSteepUp   = {1, 3, 10, 11, 15, 13};

bool IsEmptyCode(CellCode c) { return c == CC_EMPTY || c == CC_SEE1 || c == CC_SEE2; }
bool InRaster(int x, int y, int z) {
  return x >= 0 && x <= NETZ_XY_MAX && y >= 0 && y <= NETZ_XY_MAX && z >= NETZ_Z_MIN && z <= NETZ_Z_MAX;
}

/** Whether any element module keeps a record at the cell (the erase type must leave such a cell). */
bool HasElementRecord(int x, int y, int z) {
  int track;
  return HasHst(x, y, z) || HasLfst(x, y, z) || HasPrell(x, y, z) || FindSoundP(x, y, z) || FindRp(x, y, z) ||
         GetTpNr(x, y, z) >= 0 || !IsDwxFree(x, y, z) || FindWeiAt(x, y, z, -1) || FindSigElemAt(x, y, z) ||
         FindDepAtPos(x, y, z, &track);
}

/**
 * The progress text of a tool's box, drawn at most every 40 ms: drawing it costs more than thousands of
 * cells, and a text that changes faster cannot be read anyway.
 */
class BoxText {
 public:
  explicit BoxText(bool shown) : shown_(shown), last_(NuGetTickCount() - kEvery) {}
  void Put(const wchar_t* format, long value) {
    if (!shown_) return;
    const DWORD now = NuGetTickCount();
    if (now - last_ < kEvery) return;
    last_ = now;
    wchar_t t[24];
    swprintf(t, 24, format, value);
    InfoBoxSetText(t);
  }

 private:
  static const DWORD kEvery = 40;
  bool shown_;
  DWORD last_;
};

/** The walk's progress: the box's text every n / 100 cells; the F12 stop of flat lines is asked there too. */
struct Progress {
  int every, left, percent;
  BoxText text;
  explicit Progress(int n, bool show) : every(n < 100 ? 1 : n / 100), left(every), percent(0), text(show) {}
  /** One cell done; true when F12 asks the walk to stop (flat lines only). */
  bool Step(bool flat) {
    if (--left > 0) return false;
    left = every;
    if (percent < 100) percent++;
    text.Put(L"%3ld%%", percent);
    return flat && PollAbortKey();
  }
};
bool gLineProgress = false;  // set while `DrawTrackLine` shows its box

//--- Scatter categories

/** A category as ranges of codes, drawn as one number over all of them. */
struct CodeRange {
  uint16_t first, last;
};
struct Category {
  CodeRange ranges[3];
  int count;
};
const Category kCategories[5] = {
    {{{0xD100, 0xD165}, {0xD200, 0xD259}}, 2},                      // A
    {{{0xD300, 0xD3A1}}, 1},                                        // B
    {{{0xD400, 0xD491}, {0xD500, 0xD5B9}, {0xD600, 0xD62F}}, 3},    // C: a draw of 0..379
    {{{0xCB00, 0xCB6D}, {0xCC00, 0xCC45}}, 2},                      // D: a draw of 0..179
    {{{0xC800, 0xC88F}}, 1},                                        // E
};
/** Category A's codes that are drawn again (pieces that make no sense alone). */
bool RedrawnInA(uint32_t code) { return code == 0xD10A || code == 0xD10B || (code >= 0xD154 && code <= 0xD157); }

void ClampRegion(int* x1, int* y1, int* x2, int* y2) {
  if (*x1 < 0) *x1 = 0;
  if (*y1 < 0) *y1 = 0;
  if (*x2 > NETZ_XY_MAX) *x2 = NETZ_XY_MAX;
  if (*y2 > NETZ_XY_MAX) *y2 = NETZ_XY_MAX;
}

/** A patch start along one axis: random inside lo..hi, moved off a 32-cell tile boundary when it crosses one. */
int PatchStart(int lo, int hi, int size) {
  const int span = hi - lo - size + 1;
  int p = lo + (span > 0 ? RandomN(span) : 0);
  if (p / NETZ_TILE != (p + size) / NETZ_TILE) {
    p -= (p + size) % NETZ_TILE;
    if (p < lo) p += NETZ_TILE;
    if (p + size - 1 >= hi) p = lo;
  }
  return p;
}

/** Sorts a box's corners and cuts it to the raster; false when nothing of it lies in the raster. */
bool NormBox(int* x1, int* y1, int* z1, int* x2, int* y2, int* z2) {
  auto order = [](int* a, int* b) {
    if (*a > *b) {
      int t = *a;
      *a = *b;
      *b = t;
    }
  };
  order(x1, x2), order(y1, y2), order(z1, z2);
  ClampRegion(x1, y1, x2, y2);
  if (*z1 < NETZ_Z_MIN) *z1 = NETZ_Z_MIN;
  if (*z2 > NETZ_Z_MAX) *z2 = NETZ_Z_MAX;
  return *x1 <= *x2 && *y1 <= *y2 && *z1 <= *z2;
}

/** The cell's symbol as the variant and replace tools see it. */
struct CellRead {
  CellCode raw;     // what the raster holds
  CellCode code;    // the symbol: under a train the train's saved code, else without the flag
  bool underTrain;
  bool flagged;     // the flag 0x4000 was taken off
};
CellRead ReadCell(int x, int y, int z) {
  CellRead r{GetNetz(x, y, z), 0, false, false};
  r.code = r.raw;
  if (r.raw >= CC_ZUG_FIRST && r.raw <= CC_ZUG_LAST) {
    r.code = GetZugCellCode(x, y, z, r.raw);
    r.underTrain = true;
  } else if (r.raw < CC_FLAG_LIMIT && (r.raw & CC_FLAG)) {
    r.code = r.raw & ~CC_FLAG;
    r.flagged = true;
  }
  return r;
}

/** Brings the element records at the cell into the ranges that the symbol code allows. */
void ClampElementRecords(int x, int y, int z, uint32_t code) {
  int lo, hi, v;
  if (IsHstSym(code, &lo, &hi) && HasHst(x, y, z)) {
    v = GetHstKind(x, y, z, 1);
    if (v < lo || v > hi) SetHstKind(x, y, z, lo);
  }
  if (IsTpSym(code, &lo, &hi) && GetTpNr(x, y, z) >= 0) {
    v = GetTpPosVal(x, y, z);
    if (v < lo || v > hi) SetTpPosVal(x, y, z, lo);
  }
  if (IsRpSym(code, &lo, &hi) && FindRp(x, y, z)) {
    v = GetRpKind(x, y, z, 1);
    if (v < lo || v > hi) SetRpKind(x, y, z, lo);
  }
  if (IsDwxSym(code, &lo, &hi) && !IsDwxFree(x, y, z)) {
    v = GetDwxVal(x, y, z);
    if (v < lo || v > hi) SetDwxVal(x, y, z, lo);
  }
  if (IsLfstSym(code, &lo, &hi) && HasLfst(x, y, z)) {
    v = GetLfstKind(x, y, z, 1);
    if (v < lo || v > hi) SetLfstKind(x, y, z, lo);
  }
  if (IsPrellSym(code, &lo, &hi) && HasPrell(x, y, z)) {
    v = GetPrellKind(x, y, z);
    if (v < lo || v > hi) SetPrellKind(x, y, z, lo);
  }
  if (IsSoundPSym(code, &lo, &hi) && FindSoundP(x, y, z)) {
    v = GetSoundPKind(x, y, z);
    if (v < lo || v > hi) SetSoundPKind(x, y, z, lo);
  }
  if (SigElemType((CellCode)code, &lo, &hi)) {
    if (SigElemRec* e = FindSigElemAt(x, y, z))
      if (e->state < lo || e->state > hi) SetSigElemAspect(x, y, z, lo);
  }
}

}  // namespace

//--- Track lines

uint32_t LinePieceCode(int type, int dir) {
  if (type < 1 || type > LT_LAST || dir < 0 || dir >= LD_COUNT) return 0;
  const LineTypeRow& t = kLineTypes[type - 1];
  if (t.row == NONE || kDirTable[t.row][dir] == NONE) return 0;
  return t.base + kDirTable[t.row][dir];
}

int PlaceLinePiece(int type, int x, int y, int dir, int z) {
  if (!InRaster(x, y, z)) return 1;
  if (type < 1 || type > LT_LAST) return 2;
  const CellCode cell = GetNetz(x, y, z);
  if (type == LT_ERASE) {
    if (cell == CC_EMPTY) return 0;
    if (cell >= 0x3908 && cell <= CC_ZUG_LAST) return 1;  // flagged symbols and trains stay
    // A symbol with a record stays: emptying it would leave the record behind without its cell.
    if (cell < CC_GRAFIK && HasElementRecord(x, y, z)) return 1;
    ClrNetz(x, y, z);
    return 0;
  }
  const uint32_t code = LinePieceCode(type, dir);
  if (!code) return 0;
  const bool overwrites = (type == LT_W1 || type == LT_W0) && cell >= 0xC600 && cell <= 0xC6FF;
  if (!IsEmptyCode(cell) && !overwrites) return 1;
  return SetCellSym(x, y, z, 0, code) ? 0 : 2;
}

int DrawLineCells(int x1, int y1, int x2, int y2, int z, int width, int type) {
  if (x1 == x2 && y1 == y2) return 2;
  if (type < 1 || type > LT_LAST) return 3;
  if (width < 1) width = 1;
  if (width > NETZ_XY_MAX + 1) width = NETZ_XY_MAX + 1;
  const int adx = x2 > x1 ? x2 - x1 : x1 - x2, ady = y2 > y1 ? y2 - y1 : y1 - y2;
  const bool flat = adx >= ady;
  // Walk along the major axis from its lower end: (maj, cur) are the major and minor coordinates.
  int maj1 = flat ? x1 : y1, min1 = flat ? y1 : x1, maj2 = flat ? x2 : y2, min2 = flat ? y2 : x2;
  if (maj2 < maj1) {
    int t = maj1;
    maj1 = maj2, maj2 = t;
    t = min1, min1 = min2, min2 = t;
  }
  const bool down = min2 > min1;
  const PieceSet& ps = flat ? (down ? kFlatDown : kFlatUp) : (down ? kSteepDown : kSteepUp);
  const int n = maj2 - maj1 + 1, dMinor = down ? min2 - min1 : min1 - min2;

  bool anyLeft = false;
  auto place = [&](int maj, int mnr, int dir) {  // false: a store failed
    int rc = flat ? PlaceLinePiece(type, maj, mnr, dir, z) : PlaceLinePiece(type, mnr, maj, dir, z);
    if (rc == 1) anyLeft = true;
    return rc != 2;
  };
  auto band = [&](int maj, int cur, int dir) {  // width copies toward lower minor coordinates
    for (int k = 0; k < width; k++)
      if (!place(maj, cur - k, dir)) return false;
    return true;
  };

  int cur = min1;
  if (!band(maj1, cur, ps.straight)) return 3;
  Progress progress(n, gLineProgress);
  bool stepped = false;
  int e = 0;
  for (int maj = maj1 + 1; maj < maj2; maj++) {
    if (progress.Step(flat)) return 1;
    e -= dMinor;
    int dir;
    if (e < 0) {
      e += n - 2;
      if (type > 4) {
        const bool ok = down ? place(maj, cur + 1, ps.filler1) && place(maj + 1, cur - width + 1, ps.filler2)
                             : place(maj, cur - width, ps.filler1) && place(maj + 1, cur, ps.filler2);
        if (!ok) return 3;
      }
      dir = stepped ? ps.diagonal : ps.before;
      if (!band(maj, cur, dir)) return 3;
      cur += down ? 1 : -1;
      stepped = true;
    } else {
      dir = stepped ? ps.after : ps.straight;
      if (!band(maj, cur, dir)) return 3;
      stepped = false;
    }
  }
  if (!band(maj2, cur, stepped ? ps.after : ps.straight)) return 3;
  return anyLeft ? 1 : 0;
}

int DrawTrackLine(int x1, int y1, int x2, int y2, int z, int width, int type) {
  const bool quiet = (type & LT_QUIET) != 0;
  type &= ~LT_QUIET;
  bool box = false;
  if (!quiet) box = InfoBoxOpen(GetText(3100), GetText(3101), 4, 1) >= 0;
  SetCursorMode(CUR_BUSY_BEGIN);
  gLineProgress = box;
  const int rc = DrawLineCells(x1, y1, x2, y2, z, width, type);
  gLineProgress = false;
  UpdNetzExtent(0, 0, 0, 0);
  SetCursorMode(CUR_BUSY_END);
  if (!quiet) {
    if (box) InfoBoxClose();
    RebuildAnim(6, -1, 0, 0, 0);
    RedrawWindows(2);
  }
  return rc;
}

//--- Scatter

uint32_t ScatterCode(int category) {
  if (category < 0 || category > 4) category = 4;
  const Category& cat = kCategories[category];
  int total = 0;
  for (int i = 0; i < cat.count; i++) total += cat.ranges[i].last - cat.ranges[i].first + 1;
  // A's few unusable codes come up rarely; the bound only guards against a generator stuck on them.
  for (int tries = 0;; tries++) {
    int r = RandomN(total);
    uint32_t code = 0;
    for (int i = 0; i < cat.count; i++) {
      const int size = cat.ranges[i].last - cat.ranges[i].first + 1;
      if (r < size) {
        code = cat.ranges[i].first + r;
        break;
      }
      r -= size;
    }
    if (category != 0 || !RedrawnInA(code)) return code;
    if (tries >= 1000) return cat.ranges[0].first;
  }
}

int ScatterSymbols(int x1, int y1, int x2, int y2, int a, int b, int c, int d, int e) {
  ClampRegion(&x1, &y1, &x2, &y2);
  if (x1 >= x2 || y1 >= y2) return 3;
  const int counts[5] = {a > 0 ? a : 0, b > 0 ? b : 0, c > 0 ? c : 0, d > 0 ? d : 0, e > 0 ? e : 0};
  const int w = x2 - x1, h = y2 - y1;
  int category = 0, leftInCategory = counts[0];
  const long long total = (long long)counts[0] + counts[1] + counts[2] + counts[3] + counts[4];
  for (long long k = 0; k < total; k++) {
    while (leftInCategory == 0 && category < 4) leftInCategory = counts[++category];
    leftInCategory--;
    int x = -1, y = -1;
    for (int tries = 0; tries < 10; tries++) {
      // Rows near the top and bottom are narrowed, so that a patch comes out with rounded corners.
      const int r = RandomN(h + 1);
      const int m = r < 7 ? 6 - r : r > h - 5 ? r - h + 5 : 0;
      const int span = w + 1 - m;  // a narrow rectangle leaves no room for the margin: take its middle
      const int cx = span > 0 ? x1 + RandomN(span) + m / 2 : x1 + w / 2;
      if (IsEmptyCode(GetNetz(cx, y1 + r, 0))) {
        x = cx, y = y1 + r;
        break;
      }
    }
    for (int sy = y1; x < 0 && sy <= y2; sy++)
      for (int sx = x1; sx <= x2; sx++)
        if (IsEmptyCode(GetNetz(sx, sy, 0))) {
          x = sx, y = sy;
          break;
        }
    if (x < 0) return 2;
    if (!SetCellSym(x, y, 0, 0, ScatterCode(category))) return 1;
  }
  return 0;
}

int ScatterPatches(int x1, int y1, int x2, int y2, int count, int patchW, int patchH, int a, int b, int c, int d,
                   int e) {
  ClampRegion(&x1, &y1, &x2, &y2);
  if (patchW < 15 || patchW > 30 || patchH < 15 || patchH > 30 || x1 + patchW - 1 > x2 || y1 + patchH - 1 > y2)
    return 3;
  const bool box = InfoBoxOpen(GetText(3120), GetText(3121), 6, 0) >= 0;
  SetCursorMode(CUR_BUSY_BEGIN);
  BoxText text(box);
  int rc = 0;
  for (int i = 0; i < count; i++) {
    const int px = PatchStart(x1, x2, patchW);
    const int py = PatchStart(y1, y2, patchH);
    if (ScatterSymbols(px, py, px + patchW - 1, py + patchH - 1, a, b, c, d, e) == 1) {
      rc = 1;
      break;
    }
    text.Put(L"%ld", i);
  }
  UpdNetzExtent(0, 0, 0, 0);
  SetCursorMode(CUR_BUSY_END);
  if (box) InfoBoxClose();
  RebuildAnim(6, -1, 0, 0, 0);
  RedrawWindows(2);
  return rc;
}

//--- Code replacement

int ReplaceCodes(int x1, int y1, int z1, int x2, int y2, int z2, uint32_t find, uint32_t repl, int flags) {
  if (!((find >= CC_EMPTY && find <= 0xFFFF) || (find >= CC_GRAFIK && find <= 0x3907))) return 2;
  // A train marker or a code of the flagged range written into a cell would be read as something else.
  if (repl > 0xFFFF || (repl >= 0x3908 && repl <= CC_ZUG_LAST)) return 2;
  const bool pairs = (flags & RC_PAIRS) != 0;
  const bool findsEmpty = (pairs ? find & ~1u : find) == CC_EMPTY;
  int written = 0;
  const bool box = InfoBoxOpen(GetText(3220), GetText(3221), 6, 1) >= 0;
  BoxText text(box);
  if (NormBox(&x1, &y1, &z1, &x2, &y2, &z2)) {
    for (int z = z1; z <= z2; z++)
      for (int y = y1; y <= y2; y++) {
        text.Put(L" %ld", y);
        for (int x = x1; x <= x2;) {
          const int cx = x;
          // Looking for empty cells visits every cell; else tiles that do not exist are stepped over.
          if (findsEmpty) x++;
          else if (NetzScanCell(&x, y, z) == CC_EMPTY) continue;
          const CellRead c = ReadCell(cx, y, z);
          const bool match = pairs ? (c.code & ~1u) == (find & ~1u) : c.code == find;
          if (!match) continue;
          const uint32_t code = pairs ? (repl & ~1u) | (c.code & 1u) : repl;
          // Cells under a train or carrying the flag are left as they are, and so not counted.
          if (code == c.code || c.underTrain || c.flagged) continue;
          if (code == CC_EMPTY) ClrNetz(cx, y, z);
          else SetNetz(cx, y, z, (CellCode)code);
          written++;
        }
      }
  }
  if (box) InfoBoxClose();
  UpdNetzExtent(0, 0, 0, 0);
  RefreshBlockAnim();
  RedrawWindows(2);
  if (!written) return 1;
  SetModified();
  return 0;
}

//--- Variants

int NextVariant(uint32_t v, int step) {
  if (v > 0x3000 || (v & 0x1FF)) return -1;
  if (step >= 0) {
    if (v == 0x1600) return 0x1C00;
    if (v == 0x3000) return 0;
    return (int)v + 0x200;
  }
  if (v == 0) return 0x3000;
  if (v >= 0x1800 && v <= 0x1C00) return (int)v - 0x600;
  return (int)v - 0x200;
}

int SetCellVariant(int x, int y, int z, uint32_t from, uint32_t to, int flags) {
  if (!InRaster(x, y, z)) return 1;
  const CellRead c = ReadCell(x, y, z);
  if (!c.underTrain && c.raw >= CC_FLAG_LIMIT) return 1;
  if (c.underTrain && c.code >= CC_FLAG_LIMIT) return 1;  // no train there after all, or no variant symbol
  const uint32_t code = c.code;
  from = CodeVariant(from), to = CodeVariant(to);
  uint32_t variant = CodeVariant(code);
  if (VariantHasPairBit(code)) {
    if ((flags & VF_ONLY_WITHOUT) && (code & 0x200)) return 1;
    if ((flags & VF_ONLY_WITH) && !(code & 0x200)) return 1;
    variant &= ~0x200u, from &= ~0x200u;
  }
  if (variant != from) return 1;
  uint32_t nc = (code & CC_KIND_MASK) | to;
  if (VariantHasPairBit(nc)) {
    nc &= ~0x200u;
    if (flags & VF_NEW_WITH) nc |= 0x200;
    else if (!(flags & VF_NEW_WITHOUT)) nc |= code & 0x200;
  }
  // Past 0x3907 a code would read as another symbol (with the flag back on, as an unflagged one).
  if (nc == code || nc >= 0x3908) return 1;
  const uint32_t kind = nc & CC_KIND_MASK;
  if (nc >= 7168 && nc <= 8191 && kind >= 456 && kind <= 471) return 1;
  if (kind >= 472 && kind <= 495 && CodeVariant(nc) >= 4096) return 1;
  ClampElementRecords(x, y, z, nc);
  if (c.underTrain) SetZugCellCode(x, y, z, (CellCode)nc, c.raw);
  else SetNetz(x, y, z, (CellCode)(nc | (c.flagged ? CC_FLAG : 0)));
  SetModified();
  return 0;
}

int ChangeVariantBox(int x1, int y1, int z1, int x2, int y2, int z2, uint32_t from, uint32_t to, int flags) {
  from = CodeVariant(from), to = CodeVariant(to);
  if (from > 14599 || to > 14599) return 2;
  if (VariantHasPairBit(from)) from &= ~0x200u;
  int changed = 0;
  if (NormBox(&x1, &y1, &z1, &x2, &y2, &z2)) {
    for (int z = z1; z <= z2; z++)
      for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2;) {
          const int cx = x;
          if (NetzScanCell(&x, y, z) == CC_EMPTY) continue;  // also steps over absent tiles
          if (SetCellVariant(cx, y, z, from, to, flags) == 0) changed++;
        }
  }
  if (!changed) return 1;
  SetModified();
  RedrawWindows(2);
  return 0;
}

int StepCellVariant(int x, int y, int z, int step) {
  if (!InRaster(x, y, z)) return 1;
  const uint32_t code = GetCellCode(x, y, z);
  if (code <= 14599) {
    const uint32_t v = CodeVariant(code);
    const int next = NextVariant(v, step);
    if (next < 0) return 1;
    // The pair bit is part of the cycle's variants: let it follow the step.
    const int flags = (v & 0x200 ? VF_ONLY_WITH : VF_ONLY_WITHOUT) | (next & 0x200 ? VF_NEW_WITH : VF_NEW_WITHOUT);
    if (SetCellVariant(x, y, z, v, (uint32_t)next, flags)) return 1;
    RedrawAround(x, y, z);
    return 0;
  }
  if (code >= 0xC600 && code <= 0xFFFF) {
    const CellCode nc = (CellCode)(code ^ 1);
    const CellCode raw = GetNetz(x, y, z);
    if (raw >= CC_ZUG_FIRST && raw <= CC_ZUG_LAST) SetZugCellCode(x, y, z, nc, raw);  // the train keeps its marker
    else SetNetz(x, y, z, nc);
    AddAnimCell(x, y, z, nc);
    RedrawAround(x, y, z);
    SetModified();
    return 0;
  }
  return 1;
}
