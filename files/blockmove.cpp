/** @file blockmove.cpp Block move, stretch and delete, the target test and the train check. */
#include "files/blockmove.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <utility>

#include "files/blocktext.h"
#include "files/genl.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/netzhold.h"
#include "network/dep.h"
#include "objects/info.h"
#include "objects/log.h"
#include "objects/strings.h"
#include "platform/cursors.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "network/edflags.h"
#include "sim/steptab.h"
#include "sim/zug.h"
#include "sim/zugres.h"
#include "sim/zugstat.h"
#include "views/blockmark.h"
#include "views/frame.h"
#include "views/posmark.h"
#include "views/redraw.h"
#include "views/viewrec.h"
#include "views/viewnav.h"

namespace {

enum : TextId {
  TXT_MOVE_COLUMN = 3140,
  TXT_MOVE_TITLE = 3141,
  TXT_TEST_ROW = 3160,
  TXT_TEST_TITLE = 3161,
  TXT_ROW = 3181,
  TXT_DEL_TITLE = 3183,
  TXT_STRETCH_TITLE = 3200,
  TXT_STRETCH_ROW = 3201,
  TXT_STRETCH_FILL = 3202,
  TXT_TRAIN_ACROSS = 20018,
  TXT_TRAIN_INSIDE = 20036,
};

const MsgNo MSG_TRAIN_ACROSS = 559;
const MsgNo MSG_TRAIN_INSIDE = 560;

BlockTileFn gTileFn = NetzEnsureTile;

/** A box with sorted corners. */
struct Box {
  int x1, y1, z1, x2, y2, z2;
  bool Has(int x, int y, int z) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2 && z >= z1 && z <= z2; }
  bool InRaster() const {
    return x1 >= 0 && x2 <= NETZ_XY_MAX && y1 >= 0 && y2 <= NETZ_XY_MAX && z1 >= NETZ_Z_MIN && z2 <= NETZ_Z_MAX;
  }
};

Box Sorted(int x1, int y1, int z1, int x2, int y2, int z2) {
  return {std::min(x1, x2), std::min(y1, y2), std::min(z1, z2), std::max(x1, x2), std::max(y1, y2), std::max(z1, z2)};
}

int Clamp(int64_t v, int lo, int hi) { return (int)std::min<int64_t>(std::max<int64_t>(v, lo), hi); }

/** The progress box and the busy pointer of one operation. */
class Busy {
 public:
  Busy(TextId title, int extra)
      : box_(InfoBoxOpen(L" ", GetText(title), extra, 0) >= 0), last_(NuGetTickCount() - kEvery) {
    SetCursorMode(42);
  }
  ~Busy() { End(); }
  void Show(TextId text, int n) {
    if (!box_ || !Due()) return;
    wchar_t buf[80];
    swprintf(buf, 80, L"%ls %i", GetText(text), n);
    InfoBoxSetText(buf);
  }
  void Show(TextId text, int z, int y) {
    if (!box_ || !Due()) return;
    wchar_t buf[80];
    swprintf(buf, 80, L"%ls %i,%i", GetText(text), z, y);
    InfoBoxSetText(buf);
  }
  void End() {
    if (ended_) return;
    ended_ = true;
    SetCursorMode(43);
    if (box_) InfoBoxClose();
    hold_.End();
  }

 private:
  // The text is drawn at most every 40 ms: drawing it costs more than thousands of cells, and a text that
  // changes faster cannot be read anyway.
  static const DWORD kEvery = 40;
  bool Due() {
    const DWORD now = NuGetTickCount();
    if (now - last_ < kEvery) return false;
    last_ = now;
    return true;
  }

  FrameSnapHold hold_;  // the cells and records stand half moved until the end
  bool box_;
  DWORD last_;
  bool ended_ = false;
};

/** The common end of a move or delete; the progress box closes before the windows redraw. */
void Finish(Busy& busy) {
  UpdNetzExtent(0, 0, 0, 0);
  busy.End();
  SetModified();
  StampZugMarks(0);
  RefreshBlockAnim();
  RedrawWindows(2);
}

/** Makes every tile the moved cells will land in (the raster holds its tiles); false when one cannot be made. */
bool SecureTargets(const Box& b, int dx, int dy, int dz) {
  int lastTx = -1, lastTy = -1, lastZ = 0;  // the tile made last: a row of cells mostly lands in one
  for (int z = b.z1; z <= b.z2; z++)
    for (int y = b.y1; y <= b.y2; y++)
      for (int x = b.x1; x <= b.x2;) {
        const int at = x;
        if (NetzScanCell(&x, y, z) == CC_EMPTY) continue;
        const int tx = (at + dx) / NETZ_TILE, ty = (y + dy) / NETZ_TILE;
        if (tx == lastTx && ty == lastTy && z + dz == lastZ) continue;
        if (!gTileFn(at + dx, y + dy, z + dz)) return false;
        lastTx = tx, lastTy = ty, lastZ = z + dz;
      }
  return true;
}

/**
 * Moves the cells so that none is overwritten before it moved: each axis from the side the offset points to.
 * The columns go in strips of one tile's width, each strip row by row, so that a row of a strip stays in
 * one tile; the strips and the columns in them keep the order of x, so a target cell has always moved first.
 */
void MoveCells(const Box& b, int dx, int dy, int dz, Busy& busy) {
  const int xs = dx < 0 ? 1 : -1, ys = dy < 0 ? 1 : -1, zs = dz < 0 ? 1 : -1;
  const int xa = dx < 0 ? b.x1 : b.x2, ya = dy < 0 ? b.y1 : b.y2, za = dz < 0 ? b.z1 : b.z2;
  const int ny = b.y2 - b.y1 + 1, nz = b.z2 - b.z1 + 1;
  for (int sx = xa; sx >= b.x1 && sx <= b.x2;) {
    const int tile = sx / NETZ_TILE * NETZ_TILE;
    const int ex = xs > 0 ? std::min(b.x2, tile + NETZ_TILE - 1) : std::max(b.x1, tile);
    busy.Show(TXT_MOVE_COLUMN, sx);
    for (int j = 0, y = ya; j < ny; j++, y += ys)
      for (int x = sx;; x += xs) {
        for (int k = 0, z = za; k < nz; k++, z += zs) {
          const CellCode c = GetNetz(x, y, z);  // raw: a reserved cell keeps its flag
          if (c == CC_EMPTY) continue;
          ClrNetz(x, y, z);
          SetNetz(x + dx, y + dy, z + dz, c);  // its tile was made beforehand and is held
        }
        if (x == ex) break;
      }
    sx = ex + xs;
  }
}

/** The enlarging of a stretch: a coordinate mapped about the box's low corner, in 64 bits. */
struct Scale {
  int x1, y1, xNum, xDen, yNum, yDen;
  int64_t X(int p) const { return x1 + (int64_t)(p - x1) * xNum / xDen; }
  int64_t Y(int p) const { return y1 + (int64_t)(p - y1) * yNum / yDen; }
};

/** The area pieces of the line types: they fill a stretched gap both ways. */
bool IsAreaPiece(CellCode c) {
  static const CellCode kArea[] = {0xC600, 0xC601, 0xC10A, 0xC10B, 0xC20A, 0xC20B, 0xC30A, 0xC30B, 0xC40A, 0xC40B};
  return std::find(std::begin(kArea), std::end(kArea), c) != std::end(kArea);
}

/** How far the image of code c at the mapped cell of (x, y) reaches (exclusive), clipped to the enlarged box. */
void ImageEnd(CellCode c, int x, int y, const Scale& s, int bigX2, int bigY2, int* ex, int* ey) {
  int64_t xe = s.X(x) + 1, ye = s.Y(y) + 1;
  if (c <= 14599 && (c & 0x1FF) == 0) xe = s.X(x + 1);
  if (c <= 14599 && (c & 0x1FF) == 1) ye = s.Y(y + 1);
  if (IsAreaPiece(c)) xe = s.X(x + 1), ye = s.Y(y + 1);
  *ex = (int)std::min<int64_t>(std::max<int64_t>(xe, s.X(x) + 1), (int64_t)bigX2 + 1);
  *ey = (int)std::min<int64_t>(std::max<int64_t>(ye, s.Y(y) + 1), (int64_t)bigY2 + 1);
}

/** Where the stretch puts the cell (x, y, z): outside the box it stays. */
std::pair<int, int> NewPlace(const Box& b, const Scale& s, int x, int y, int z) {
  if (!b.Has(x, y, z)) return {x, y};
  return {(int)s.X(x), (int)s.Y(y)};
}

/**
 * The directions (bits by direction index) in which the track of code c leaves its cell, as the trains' step
 * table has it; 0 for a code without track on its level (ramps lead to another).
 */
int TrackExits(CellCode c) {
  if (c >= 0x3200) return 0;
  const int row = kKindRow[c & 0x1FF];
  if (!row || (row >= 124 && row <= 131) || (row >= 228 && row <= 235)) return 0;
  static const int kColumnDir[8] = {2, 3, 0, 1, 5, 6, 7, 4};  // W, E, N, S, NW, SW, NE, SE
  int exits = 0;
  for (int k = 0; k < 8; k++) {
    const int e = kStepTab[row][k] & 0xFF;
    if (e == 9) continue;
    exits |= 1 << (kColumnDir[k] ^ 1) | 1 << (e == 8 ? kColumnDir[k] : e);
  }
  return exits;
}

/**
 * Joins a cell to its neighbours towards east, south, south-east and north-east again where the enlarging drew
 * them apart: the cells between take the plain straight piece of that way (of the cell's track variant), so that
 * runs through signals, stops, depot tracks and other elements, curves and diagonals stay joined. A diagonal gap
 * is filled only where it runs at 45 degrees (equal ratios); the other ways (west, north, ...) are the neighbours'.
 */
void JoinNeighbours(const Box& b, const Scale& s, const Box& big, int x, int y, int z) {
  const std::pair<int, int> a = NewPlace(b, s, x, y, z);
  const CellCode c = GetCellCode(a.first, a.second, z);  // a reserved cell outside the box: its code
  const int exits = TrackExits(c);
  static const struct {
    int dir, dx, dy;
    CellCode kind;
  } kWays[] = {{3, 1, 0, 0}, {1, 0, 1, 1}, {4, 1, 1, 2}, {7, 1, -1, 3}};
  for (const auto& w : kWays) {
    if (!(exits & 1 << w.dir)) continue;
    const std::pair<int, int> n = NewPlace(b, s, x + w.dx, y + w.dy, z);
    const int steps = n.first - a.first;
    if (w.dx == 0 ? n.first != a.first || n.second - a.second < 2
                  : steps < 2 || n.second - a.second != w.dy * steps)
      continue;
    const CellCode nc = GetCellCode(n.first, n.second, z);
    if (!(TrackExits(nc) & 1 << (w.dir ^ 1))) continue;  // no track comes back
    const int k = w.dx ? steps : n.second - a.second;
    // The piece of a plain neighbour or of the cell itself when it is that piece, else of the cell's variant.
    const CellCode piece = (nc & 0x1FF) == w.kind ? nc : (c & 0x1FF) == w.kind ? c : (CellCode)((c & 0x3E00) | w.kind);
    for (int i = 1; i < k; i++) {
      const int fx = a.first + i * w.dx, fy = a.second + i * w.dy;
      if (fx < big.x1 || fx > big.x2 || fy < big.y1 || fy > big.y2) continue;
      if (GetNetz(fx, fy, z) == CC_EMPTY) SetNetz(fx, fy, z, piece);
    }
  }
}

/** Makes the tiles of a rectangle of cells on one level; false when one cannot be made. */
bool EnsureRect(int xa, int ya, int xe, int ye, int z) {
  for (int y = ya; y < ye; y++)
    for (int x = xa; x < xe; x++)
      if (!gTileFn(x, y, z)) return false;
  return true;
}

// What securing the trains' new places answers: a move and a stretch share the codes.
const int SECURE_NO_MEMORY = MOVE_NO_MEMORY, SECURE_OUTSIDE = MOVE_OUTSIDE;
static_assert(SECURE_NO_MEMORY == (int)STRETCH_NO_MEMORY && SECURE_OUTSIDE == (int)STRETCH_OUTSIDE, "one code for both");

/**
 * The trains a move carries (those whose head lies in the box) keep their shape: every entry goes by the offset, a
 * train's in its depot too (`MoveZugBlock`). Each new place of an entry that covers a cell must lie in the raster
 * (3: it would wrap round) and its tile is made, so that the train takes up the code lying there (1 when it cannot be
 * made); *reach grows to take them in. Entries that cover nothing are no cells of the raster and may lie anywhere, as
 * the train file takes them: those of a train in its depot (all on its track's cell, which moves with the block) and
 * a tail still inside its depot (lying virtually behind the depot track's cell, and so past the raster's edge at a
 * west or north border).
 */
int SecureTrainPlaces(const Box& b, int dx, int dy, int dz, Box* reach) {
  for (const ZugRec* t = GetZugList(); t; t = t->next) {
    const ZugCell* c = ZugCells(t);
    if (!b.Has((int)c[0].x, (int)c[0].y, c[0].z)) continue;
    for (uint32_t i = 0, n = (t->flags & ZF_IN_DEPOT) ? 1 : t->cellCount + 1; i < n; i++) {
      if (c[i].saved == CC_EMPTY) continue;
      const int64_t nx = (int64_t)(int)c[i].x + dx, ny = (int64_t)(int)c[i].y + dy, nz = (int64_t)c[i].z + dz;
      if (nx < 0 || nx > NETZ_XY_MAX || ny < 0 || ny > NETZ_XY_MAX || nz < NETZ_Z_MIN || nz > NETZ_Z_MAX)
        return SECURE_OUTSIDE;
      const int x = (int)nx, y = (int)ny, z = (int)nz;
      if (!gTileFn(x, y, z)) return SECURE_NO_MEMORY;
      *reach = Sorted(std::min(reach->x1, x), std::min(reach->y1, y), std::min(reach->z1, z), std::max(reach->x2, x),
                      std::max(reach->y2, y), std::max(reach->z2, z));
    }
  }
  return 0;
}

/**
 * Before any cell of a move changes: every tile a moved cell or a moved train's covered cell lands in is made and
 * held (1 when one cannot be made), and every moved train must stay in the raster (3); the tiles made so far are
 * given back on failure. 0 when the move can no longer fail half-way; *reach is then the area that holds every
 * tile made.
 */
int SecureMove(const Box& b, int dx, int dy, int dz, const Box& both, Box* reach) {
  NetzHoldTiles(1, 0, 0, 0, 0, 0, 0);
  *reach = both;
  int fail = SecureTargets(b, dx, dy, dz) ? 0 : MOVE_NO_MEMORY;
  if (!fail) fail = SecureTrainPlaces(b, dx, dy, dz, reach);
  if (fail) NetzHoldTiles(0, reach->x1, reach->y1, reach->z1, reach->x2, reach->y2, reach->z2);
  return fail;
}

/**
 * Before any cell of a stretch moves: every tile a moved cell or a gap filling will land in is made and held (1
 * when one cannot be made, the tiles made so far given back). A train is laid on those cells and needs none of its
 * own. 0 when the stretch can no longer fail half-way; *reach is then the area that holds every tile made.
 */
int SecureStretch(const Box& b, const Scale& s, const Box& big, Box* reach) {
  NetzHoldTiles(1, 0, 0, 0, 0, 0, 0);
  *reach = big;
  int fail = 0;
  for (int z = b.z1; z <= b.z2 && !fail; z++)
    for (int y = b.y1; y <= b.y2 && !fail; y++)
      for (int x = b.x1; x <= b.x2 && !fail; x++) {
        const CellCode c = GetNetz(x, y, z);
        int ex, ey;
        if (c != CC_EMPTY) {
          ImageEnd(c, x, y, s, big.x2, big.y2, &ex, &ey);
          if (!EnsureRect((int)s.X(x), (int)s.Y(y), ex, ey, z)) fail = STRETCH_NO_MEMORY;
          // The joins to the neighbours: up to the next column's image, a row's image up and down.
          const int jx = (int)std::min<int64_t>(s.X(x + 1) + 1, (int64_t)big.x2 + 1);
          const int jy1 = (int)std::max<int64_t>(y > b.y1 ? s.Y(y - 1) : s.Y(y), big.y1);
          const int jy2 = (int)std::min<int64_t>(s.Y(y + 1) + 1, (int64_t)big.y2 + 1);
          if (!fail && !EnsureRect((int)s.X(x), jy1, jx, jy2, z)) fail = STRETCH_NO_MEMORY;
        }
        // A cell already at the mapped place that stays (outside the box) fills its gap too.
        const int mx = (int)s.X(x), my = (int)s.Y(y);
        const CellCode there = b.Has(mx, my, z) ? CC_EMPTY : GetNetz(mx, my, z);
        if (!fail && there != CC_EMPTY) {
          ImageEnd(there, x, y, s, big.x2, big.y2, &ex, &ey);
          if (!EnsureRect(mx, my, ex, ey, z)) fail = STRETCH_NO_MEMORY;
        }
      }
  if (fail) NetzHoldTiles(0, reach->x1, reach->y1, reach->z1, reach->x2, reach->y2, reach->z2);
  return fail;
}

/** Moves the cells outward from the far corner, so none is overwritten before it moved. */
void StretchCells(const Box& b, const Scale& s, Busy& busy) {
  for (int z = b.z2; z >= b.z1; z--)
    for (int y = b.y2; y >= b.y1; y--) {
      busy.Show(TXT_STRETCH_ROW, z, y);
      for (int x = b.x2; x >= b.x1; x--) {
        const CellCode c = GetNetz(x, y, z);
        if (c == CC_EMPTY) continue;
        const int nx = (int)s.X(x), ny = (int)s.Y(y);
        if (nx == x && ny == y) continue;
        ClrNetz(x, y, z);
        SetNetz(nx, ny, z, c);  // its tile was made beforehand and is held
      }
    }
}

/**
 * Fills the empty cells the enlarging opened inside each mapped cell's image, then joins the track of every cell
 * to its neighbours.
 */
void FillGaps(const Box& b, const Scale& s, const Box& big, Busy& busy) {
  for (int z = b.z1; z <= b.z2; z++)
    for (int y = b.y1; y <= b.y2; y++) {
      busy.Show(TXT_STRETCH_FILL, z, y);
      for (int x = b.x1; x <= b.x2; x++) {
        const int mx = (int)s.X(x), my = (int)s.Y(y);
        const CellCode c = GetNetz(mx, my, z);
        if (c == CC_EMPTY) continue;
        int ex, ey;
        ImageEnd(c, x, y, s, big.x2, big.y2, &ex, &ey);
        for (int fy = my; fy < ey; fy++)
          for (int fx = mx; fx < ex; fx++)
            if (GetNetz(fx, fy, z) == CC_EMPTY) SetNetz(fx, fy, z, c);
        JoinNeighbours(b, s, big, x, y, z);
      }
    }
}

}  // namespace

BlockTileFn SetBlockTileFn(BlockTileFn fn) {
  BlockTileFn old = gTileFn;
  gTileFn = fn ? fn : NetzEnsureTile;
  return old;
}

int MoveBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  const Box b = Sorted(x1, y1, z1, x2, y2, z2);
  // The callers keep the moved box in the raster; an offset that does not would drop cells.
  if (!b.InRaster() || (int64_t)b.x1 + dx < 0 || (int64_t)b.x2 + dx > NETZ_XY_MAX || (int64_t)b.y1 + dy < 0 ||
      (int64_t)b.y2 + dy > NETZ_XY_MAX || (int64_t)b.z1 + dz < NETZ_Z_MIN || (int64_t)b.z2 + dz > NETZ_Z_MAX)
    return MOVE_OUTSIDE;
  const Box t = {b.x1 + dx, b.y1 + dy, b.z1 + dz, b.x2 + dx, b.y2 + dy, b.z2 + dz};
  const Box both = Sorted(std::min(b.x1, t.x1), std::min(b.y1, t.y1), std::min(b.z1, t.z1), std::max(b.x2, t.x2),
                          std::max(b.y2, t.y2), std::max(b.z2, t.z2));

  Busy busy(TXT_MOVE_TITLE, 60);
  // Without memory for a tile, or with a train carried off the raster, nothing may have changed yet: no reservation
  // freed, no cell moved.
  Box reach;
  if (int rc = SecureMove(b, dx, dy, dz, both, &reach)) return rc;
  ZugFreeAheadInBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, 0);
  // As in a stretch, the layout moves as it is without the trains, and the trains moved whole stamp again what lies
  // at their new cells: marks carried with the cells left a train crossing the box's edge with stray marks behind it
  // and cells of its own that lost their codes.
  UnstampZugMarks();
  MoveCells(b, dx, dy, dz, busy);

  const int strings = ModMoveBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, dx, dy, dz);
  MovePosMarks(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, dx, dy, dz);

  int hx, hy, hz;
  GetStartPos(&hx, &hy, &hz);
  // Tested on the box as sorted: corners given in the other order would leave a home inside the box behind.
  if (b.Has(hx, hy, hz))
    SetStartPos(Clamp(hx + dx, 0, NETZ_XY_MAX), Clamp(hy + dy, 0, NETZ_XY_MAX), Clamp(hz + dz, NETZ_Z_MIN, NETZ_Z_MAX));
  int m[6];
  GetBlockCorners(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5]);
  SetBlock(Clamp(m[0] + dx, 0, NETZ_XY_MAX), Clamp(m[1] + dy, 0, NETZ_XY_MAX), Clamp(m[2] + dz, NETZ_Z_MIN, NETZ_Z_MAX),
           Clamp(m[3] + dx, 0, NETZ_XY_MAX), Clamp(m[4] + dy, 0, NETZ_XY_MAX), Clamp(m[5] + dz, NETZ_Z_MIN, NETZ_Z_MAX),
           0);
  StampZugMarks(1);
  NetzHoldTiles(0, reach.x1, reach.y1, reach.z1, reach.x2, reach.y2, reach.z2);
  Finish(busy);
  return strings ? MOVE_STRINGS : MOVE_OK;
}

int StretchBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  const Box b = Sorted(x1, y1, z1, x2, y2, z2);
  if (xDen == 0 || yDen == 0) return STRETCH_RATIO;
  const Scale s = {b.x1, b.y1, xNum, xDen, yNum, yDen};
  if (!b.InRaster() || s.X(b.x2) > NETZ_XY_MAX || s.Y(b.y2) > NETZ_XY_MAX) return STRETCH_OUTSIDE;
  if (!(1 <= xDen && xDen <= xNum && 1 <= yDen && yDen <= yNum) || (xNum == xDen && yNum == yDen))
    return STRETCH_RATIO;
  const Box big = {b.x1, b.y1, b.z1, (int)s.X(b.x2), (int)s.Y(b.y2), b.z2};

  Busy busy(TXT_STRETCH_TITLE, 60);
  // Nothing may have changed yet when a tile cannot be made.
  Box reach;
  if (int rc = SecureStretch(b, s, big, &reach)) return rc;
  ZugFreeAheadInBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, 1);
  // A stretch with trains on the layout, in one rule: the layout is enlarged as it is without the trains, and
  // every train is laid anew on the enlarged track from its head.
  // - The cells under the trains hold their own codes while the raster is enlarged and its gaps are filled, and
  //   every record (stop, Tp and Dwx point, signal element, switch, depot track...) is mapped plainly; so the track
  //   comes out joined as the same stretch makes it without the trains, and saves and opens as such.
  // - A train's head goes to the mapped cell of its head, so it stands on what it stood at (its stop, its Tp, the
  //   switch or the signal element under it), and nothing ahead of it lies anywhere but ahead: it goes on as it
  //   would have, meeting nothing twice. Its body follows the track back from there for its length; what lay under
  //   its rear and now lies behind its tail it has left, and the triggers it owed there fire
  //   (`StretchZugBlock`). Its reservation ahead was given up above and is made again as it runs on.
  // - Then the trains stamp the cells they stand on.
  // (A train moved whole with the cells under it left the track cut where those met the enlarged cells; a train
  // moved whole over the plainly mapped records lost its stop, Tp or signal to a cell beside its head.)
  UnstampZugMarks();
  StretchCells(b, s, busy);

  const int strings = ModStretchBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, xNum, xDen, yNum, yDen);
  StretchPosMarks(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, xNum, xDen, yNum, yDen);

  int hx, hy, hz;
  GetStartPos(&hx, &hy, &hz);
  if (b.Has(hx, hy, hz)) SetStartPos(Clamp(s.X(hx), 0, NETZ_XY_MAX), Clamp(s.Y(hy), 0, NETZ_XY_MAX), hz);
  const int w = GetActiveView();
  if (const EditView* v = w >= 0 ? GetEditView(w) : nullptr) {
    if (b.Has(v->cursorX, v->cursorY, v->level))
      GotoPos(w, Clamp(s.X(v->cursorX), 0, NETZ_XY_MAX), Clamp(s.Y(v->cursorY), 0, NETZ_XY_MAX), v->level);
  }
  int m[6];
  GetBlockCorners(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5]);
  SetBlock(Clamp(s.X(m[0]), 0, NETZ_XY_MAX), Clamp(s.Y(m[1]), 0, NETZ_XY_MAX), m[2], Clamp(s.X(m[3]), 0, NETZ_XY_MAX),
           Clamp(s.Y(m[4]), 0, NETZ_XY_MAX), m[5], 0);

  FillGaps(b, s, big, busy);
  StampZugMarks(1);
  NetzHoldTiles(0, reach.x1, reach.y1, reach.z1, reach.x2, reach.y2, reach.z2);
  Finish(busy);
  return strings ? STRETCH_STRINGS : STRETCH_OK;
}

int TestZugInBereich(int x1, int y1, int z1, int mode, int x2, int y2, int z2) {
  int x = 0, y = 0, z = 0;
  const int rc = TestZugBlock(x1, y1, z1, x2, y2, z2, mode ? 1 : 0, &x, &y, &z);
  MsgNo msg = 0;
  TextId text = 0;
  if (rc == 2) {
    msg = MSG_TRAIN_ACROSS, text = TXT_TRAIN_ACROSS;
  } else if (rc == 1 && mode == 1) {
    msg = MSG_TRAIN_INSIDE, text = TXT_TRAIN_INSIDE;
  }
  if (msg) {
    wchar_t buf[300];
    swprintf(buf, 300, L"%ls: %i,%i,%i", GetText(text), x, y, z);
    const int w = GetActiveView();
    if (ErrorBoxText(msg, buf) == MSG_OK && w >= 0) GotoPos(w, x, y, z);
  }
  return rc;
}

int DeleteBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  const Box b = Sorted(x1, y1, z1, x2, y2, z2);
  if (!b.InRaster()) return DEL_OUTSIDE;
  if (TestZugInBereich(b.x1, b.y1, b.z1, 1, b.x2, b.y2, b.z2)) return DEL_TRAIN;
  if (TestDepInBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2) > 0) return DEL_DEPOT;
  if (TestBoxEmpty(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2) == 0) return DEL_NOTHING;

  Busy busy(TXT_DEL_TITLE, 40);
  ZugFreeAheadInBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, 1);
  const int strings = ModDelBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2);
  for (int z = b.z1; z <= b.z2; z++)
    for (int y = b.y1; y <= b.y2; y++) {
      busy.Show(TXT_ROW, y);
      for (int x = b.x1; x <= b.x2;) {
        const int at = x;
        if (NetzScanCell(&x, y, z) != CC_EMPTY) ClrNetz(at, y, z);
      }
    }
  Finish(busy);
  return strings ? DEL_STRINGS : DEL_OK;
}

int TestTargetEmpty(int sx1, int sy1, int sz1, int sx2, int sy2, int sz2, int tx1, int ty1, int tz1, int tx2,
                    int ty2, int tz2) {
  const Box s = Sorted(sx1, sy1, sz1, sx2, sy2, sz2);
  const Box t = Sorted(tx1, ty1, tz1, tx2, ty2, tz2);
  {
    Busy busy(TXT_TEST_TITLE, 40);
    for (int z = t.z1; z <= t.z2; z++)
      for (int y = t.y1; y <= t.y2; y++) {
        busy.Show(TXT_TEST_ROW, y);
        for (int x = t.x1; x <= t.x2;) {
          const int at = x;
          const CellCode c = NetzScanCell(&x, y, z);
          if (s.Has(at, y, z) || c == CC_EMPTY || c == CC_SEE1 || c == CC_SEE2) continue;
          return 1;
        }
      }
  }
  // The target first: a text cell of the target area that lies outside the source box.
  if (TestStringBlock(t.x1, t.y1, t.z1, t.x2, t.y2, t.z2, s.x1, s.y1, s.z1, s.x2, s.y2, s.z2) == 2) return 1;
  if (TestInfoBlock(t.x1, t.y1, t.z1, t.x2, t.y2, t.z2, s.x1, s.y1, s.z1, s.x2, s.y2, s.z2) == 2 ||
      TestLogBlock(t.x1, t.y1, t.z1, t.x2, t.y2, t.z2, s.x1, s.y1, s.z1, s.x2, s.y2, s.z2) == 2)
    return 2;
  return 0;
}
