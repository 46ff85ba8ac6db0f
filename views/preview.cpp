/**
 * @file preview.cpp Symbol and vehicle previews for dialogs, the palette and the status strip: the cell
 * composition at a dummy position, blitted through the pseudo-windows into a device context, and the
 * pixel extent of a symbol's picture. GUI thread only.
 */
#include "views/preview.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/fzg.h"
#include "graphics/grafik.h"
#include "graphics/hgr.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "network/dispflags.h"
#include "sim/zugdraw.h"
#include "views/celltile.h"
#include "views/compose.h"
#include "views/pixcolor.h"
#include "views/vehras.h"
#include "views/viewrec.h"

namespace {

const uint32_t CODE_EMPTY = 0xC000, CODE_SEE1 = 0xC001, CODE_SEE2 = 0xC002;
const uint32_t LAST_FLAG_CODE = 0x7907;  // element codes up to here may carry flag 0x4000
const uint32_t LAST_GRSET_CODE = 0x3907;  // codes with an alternative (base) picture
const uint32_t FIRST_GRAPHIC_SLOTTED = 14600;  // from here codes go through `GrSymCodeToIndex`
const int DUMMY_XY = -4;                 // previews compose off the layout
const int ICON_ROWS_MAX = 12;            // rows of a symbol icon without a height limit

/**
 * What a preview changes and puts back on every return path: the background picture always, for symbol
 * icons also the type-10 signal elements, the Dwx points and both colour marks.
 */
class PreviewSwitches {
 public:
  explicit PreviewSwitches(bool icon) : icon_(icon) {
    hgr_ = GetHgrShown();
    SetHgrShown(0);
    if (!icon_) return;
    sigK_ = GetShowSigElemK(), lwx_ = GetShowLwx();
    mark0_ = GetFwH2O(), mark1_ = GetFwBus();
    SetShowSigElemK(1);
    SetShowLwx(1);
    SetFwH2O(1);
    SetFwBus(1);
  }
  ~PreviewSwitches() {
    if (icon_) {
      SetFwBus(mark1_);
      SetFwH2O(mark0_);
      SetShowLwx(lwx_);
      SetShowSigElemK(sigK_);
    }
    SetHgrShown(hgr_);
  }
  PreviewSwitches(const PreviewSwitches&) = delete;
  PreviewSwitches& operator=(const PreviewSwitches&) = delete;

 private:
  bool icon_;
  int hgr_ = 0, sigK_ = 0, lwx_ = 0, mark0_ = 0, mark1_ = 0;
};

/** The code a preview draws: none above 16 bits, element codes without their flag, see-through as empty. */
uint32_t PreviewCode(uint32_t code, bool pseudo) {
  if (code > 0xFFFF) return CODE_EMPTY;
  if (code <= LAST_FLAG_CODE) code &= ~0x4000u;
  if (pseudo && (code == CODE_SEE1 || code == CODE_SEE2)) return CODE_EMPTY;
  return code;
}

/** How a tile is composed for window w: scale, level and hiding; false when w is no window. */
struct TileLook {
  int s, z, hide;
};
bool LookOf(int w, TileLook* out) {
  int zoom;
  if (w >= PSEUDO_WND_FIRST && w <= PSEUDO_WND_LAST) {
    zoom = w == PSEUDO_WND_FIRST ? 1 : 2;
    out->z = 0, out->hide = 0;
  } else {
    const EditView* v = w >= 0 ? GetEditView(w) : nullptr;
    if (!v) return false;
    zoom = v->zoom;
    out->z = v->level, out->hide = v->symbolsShown ? 0 : 1;
  }
  zoom = std::min(zoom, std::max(1, GetMaxZoom()));
  out->s = zoom >= 4 ? 4 : zoom >= 2 ? 2 : 1;
  return true;
}

/** The finished tile of scale s to dc (pseudo-windows) or window w's buffer. */
void Blit(HDC dc, int x, int y, int w, int s, int markerFlags) {
  if (s == 1) BlitTile1(dc, x, y, w, markerFlags, 0);
  else if (s == 2) BlitTile2(dc, x, y, w, markerFlags, 0);
  else BlitTile4(dc, x, y, w, markerFlags, 0);
}

/** One tile being composed: the look, and the code with the one above it and their overlays. */
struct SymTileJob {
  TileLook look;
  CellLook cell, up;

  /** Plane n of a code shifted by (dx, dy) zoom-1 pixels (dy 16 k: the code lies k rows below the tile). */
  void Plane(uint32_t code, int p1, int p2, int dx, int dy, int n) const {
    DrawSymPlane(code, p1, p2, dx, dy, n, look.hide, DUMMY_XY, DUMMY_XY, look.z, look.s, nullptr);
  }
  void Overlay(uint32_t ov, int dx, int dy, int n) const {
    if (ov != CODE_EMPTY) Plane(ov, 0, 0, dx, dy, n);
  }
  /** Base plane n of the code above: its element's alternative picture. */
  void BaseAbove(int n) const {
    if (up.code <= LAST_GRSET_CODE)
      DrawSymPlane(up.code, up.p1, 0, 0, -16, n, 0, DUMMY_XY, DUMMY_XY, 0, -look.s, nullptr);
  }
  /** The tile's start: the fill of an empty cell and what the cells above and below bring into it. */
  int Base(const CellLook& cell0, const CellLook& above, const CellLook& below) const {
    return ComposeCellBase(cell0, above, below, look.hide, DUMMY_XY, DUMMY_XY, look.z, look.s);
  }
};

bool SetUpSymTile(int w, uint32_t code, int p1, int p2, uint32_t codeAbove, int p1Above, int p2Above,
                  SymTileJob* job) {
  if (!LookOf(w, &job->look)) return false;
  const bool pseudo = w >= PSEUDO_WND_FIRST;
  code = PreviewCode(code, pseudo), codeAbove = PreviewCode(codeAbove, pseudo);
  job->cell = CellLook{code, p1, p2, GetOverlayCode(code, p1)};
  job->up = CellLook{codeAbove, p1Above, p2Above, GetOverlayCode(codeAbove, p1Above)};
  return true;
}

const CellLook kEmptyLook{CODE_EMPTY, 0, 0, CODE_EMPTY};

/** A scale of 1, 2, 4 or 8 as pseudo-window; -1 for any other. */
int PseudoOfScale(int s) {
  switch (s) {
    case 1: return PSEUDO_WND_FIRST;
    case 2: return PSEUDO_WND_FIRST + 1;
    case 4: return PSEUDO_WND_FIRST + 2;
    case 8: return PSEUDO_WND_FIRST + 3;
    default: return -1;
  }
}

/** An empty cell at scale 1 or 2 with vehicle pieces over it, or (rising) an end view coming up from below. */
struct VehTile {
  ZugDrawInfo info{};
  void Add(uint32_t id, uint32_t dir, int first, int last, int start) {
    if (info.count >= ZUG_DRAW_PIECES) return;  // as in a train's cell: a ninth piece is not drawn
    const int k = info.count++;
    info.codes[k] = id;
    info.dirs[k] = dir;
    info.pos[k] = ZugPiecePos{first, last, start};
  }
  void Draw(HDC dc, int x, int y, int sc) {
    info.codes[info.count] = 0;
    DrawFzgTile(dc, x, y, info.codes, info.flags, info.dirs, info.pos, sc);
  }
};

/** An empty cell with the rising end view of units x0..x1 at offset dx. */
void DrawRisingEnd(HDC dc, int x, int y, int sc, uint32_t id, uint32_t dir, int x0, int x1, int dx) {
  ComposeCellBase(kEmptyLook, kEmptyLook, kEmptyLook, 0, DUMMY_XY, DUMMY_XY, 0, sc);
  if (sc == 2) DrawVehEndUp2(id, dir, x0, x1, dx, 0);
  else DrawVehEndUp1(id, dir, x0, x1, dx, 0);
  Blit(dc, x, y, sc == 2 ? PSEUDO_WND_FIRST + 1 : PSEUDO_WND_FIRST, sc, 0);
}

/** An empty cell as icon of scale sc. */
void DrawEmptyCell(HDC dc, int x, int y, int sc) { DrawSymIcon(dc, x, y, 0, CODE_EMPTY, 0, sc, 0); }

/** The side-view direction word of preview flags: 8 or 4 with the reversed bit; 0 without a side flag. */
uint32_t SideDir(uint32_t flags) {
  const uint32_t side = (flags & 8) ? 8u : (flags & 4) ? 4u : 0u;
  return side ? side | (flags & 0x8000u) : 0u;
}

//--- Extents

/** The slot and variant of the picture asked for; false when there is none. */
const SymBlock* FirstBlock(uint32_t code, int state, int* zoom) {
  int index, variant = 0;
  if (code >= FIRST_GRAPHIC_SLOTTED) {
    if (code == CODE_EMPTY || code == CODE_SEE1 || code > 0xFFFF) return nullptr;
    index = GrSymCodeToIndex(code);
    *zoom = std::abs(*zoom);
  } else if (*zoom >= 0) {
    index = SymCodeToIndex(code, state);
    variant = GetSymVariant(code, state, nullptr);
  } else {
    index = SymCodeToIndexAlt(code);
    variant = (int)(code >> 9);
    *zoom = -*zoom;
  }
  if (!SymTab || index < 0 || index >= SYMTAB_SLOTS || !SymTab[index]) return nullptr;
  const SymRec* rec = SymTab[index];
  if (!rec->variants || rec->variantCount < 1) return nullptr;
  if (variant < 0 || variant >= rec->variantCount) variant = 0;
  const SymBlock& b = rec->variants[variant].blocks[0];
  return b.partCount[0] > 0 ? &b : nullptr;
}

/** The box of a rectangle united with another. */
struct Box {
  int x0, x1, y0, y1;
  bool any;
  void Add(int ax0, int ax1, int ay0, int ay1) {
    if (!any) {
      x0 = ax0, x1 = ax1, y0 = ay0, y1 = ay1, any = true;
      return;
    }
    x0 = std::min(x0, ax0), x1 = std::max(x1, ax1), y0 = std::min(y0, ay0), y1 = std::max(y1, ay1);
  }
};

}  // namespace

void DrawSymTile(HDC dc, int x, int y, uint32_t code, int p1, int p2, int dy, int markerFlags, uint32_t codeAbove,
                 int p1Above, int p2Above, int w) {
  PreviewSwitches sw(false);
  SymTileJob j;
  if (!SetUpSymTile(w, code, p1, p2, codeAbove, p1Above, p2Above, &j)) return;
  const CellLook& c = j.cell;
  const CellLook& u = j.up;

  if (dy <= 0) {
    const int t = j.Base(c, u, kEmptyLook);
    if (t == 1 && dy == -16) {
      j.BaseAbove(3);
      j.Overlay(u.ov, 0, -16, 3);
      j.Plane(u.code, u.p1, u.p2, 0, -16, 3);
      j.BaseAbove(2);
    }
    if (t) {
      j.Overlay(u.ov, 0, -16, 2);
      j.Plane(u.code, u.p1, u.p2, 0, -16, 2);
    }
  } else if (dy == 16) {
    j.Base(kEmptyLook, kEmptyLook, c);  // its planes 1 and 4 rise into this row
  } else {
    j.Base(kEmptyLook, kEmptyLook, kEmptyLook);
  }

  j.Overlay(c.ov, 0, dy, 1);
  if (dy == 16) {
    j.Plane(c.code, c.p1, c.p2, 0, 16, 1);
    j.Plane(c.code, c.p1, c.p2, 0, 16, 4);
  }
  if (dy >= 16) {
    j.Overlay(c.ov, 0, dy, 3);
    j.Plane(c.code, c.p1, c.p2, 0, dy, 3);
  }
  j.Plane(c.code, c.p1, c.p2, 0, dy, 2);
  j.Overlay(u.ov, 0, -16, 2);
  j.Plane(u.code, u.p1, u.p2, 0, -16, 2);
  if (dy < 0) j.Plane(u.code, u.p1, u.p2, 0, -16, 5);
  else if (dy == 0) j.Plane(c.code, c.p1, c.p2, 0, 0, 5);
  Blit(dc, x, y, w, j.look.s, markerFlags);
}

void DrawSymTileSide(HDC dc, int x, int y, uint32_t code, int p1, int p2, int dx, int dy, int markerFlags,
                     uint32_t codeAbove, int p1Above, int p2Above, int w) {
  PreviewSwitches sw(false);
  SymTileJob j;
  if (!SetUpSymTile(w, code, p1, p2, codeAbove, p1Above, p2Above, &j)) return;
  const CellLook& c = j.cell;
  const CellLook& u = j.up;
  j.Base(kEmptyLook, kEmptyLook, kEmptyLook);
  if (dy == 16) j.Plane(c.code, c.p1, c.p2, dx, dy, 1);
  j.Plane(c.code, c.p1, c.p2, dx, dy, 3);
  j.Plane(c.code, c.p1, c.p2, dx, dy, 2);
  j.Plane(u.code, u.p1, u.p2, dx, -16, 2);
  if (dy == 0) j.Plane(c.code, c.p1, c.p2, dx, 0, 5);
  else if (dy < 0) j.Plane(u.code, u.p1, u.p2, dx, -16, 5);
  Blit(dc, x, y, w, j.look.s, markerFlags);
}

void DrawSymIcon(HDC dc, int x, int y, int heightPx, uint32_t code, int p, int s, int sides) {
  const int w = PseudoOfScale(s);
  if (w < 0) return;
  PreviewSwitches sw(true);
  const int rows = heightPx > 0 ? heightPx / 16 - 1 : ICON_ROWS_MAX;
  if (rows < 1) return;
  int h = GetSymIconHeight(code, p, s) / s;
  const bool below = h < 0;
  if (below) h = -16 - h;
  const int n = std::min(h / 16, rows);
  const int cs = 16 * s;  // one cell row in the device context

  auto side = [&](int cx, int dx) {
    if (below) DrawSymTileSide(dc, cx, y + cs, CODE_EMPTY, 0, 0, dx, -16, 0, code, p, 0, w);
    for (int k = 0; k < n; k++) DrawSymTileSide(dc, cx, y - cs * k, code, p, 0, dx, 16 * k, 0, CODE_EMPTY, 0, 0, w);
  };
  if (sides) {
    side(x, -32);
    x += 2 * cs;
  }
  if (below) DrawSymTile(dc, x, y + cs, CODE_EMPTY, 0, 0, -16, 0, code, p, 0, w);
  for (int k = 0; k < n; k++) DrawSymTile(dc, x, y - cs * k, code, p, 0, 16 * k, 0, CODE_EMPTY, 0, 0, w);
  if (sides) side(x + 2 * cs, 32);
}

int GetSymIconHeight(uint32_t code, int p, int s) {
  // The height of the icon as DrawSymIcon draws it: with the icons' display switches, whatever the
  // display options (a type-10 signal element drawn taller than the options show it would reach over
  // what its caller put above it).
  PreviewSwitches sw(true);
  int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  GetSymExtentAll(code, p, s, &xMin, &xMax, &yMin, &yMax);
  const int cell = 16 * s;
  if (cell <= 0) return 0;
  const int base = yMin >= 0 ? 0 : -cell;
  int n = yMax - base + 1;
  n = (n + cell - 1) / cell * cell;
  return yMin < 0 ? -n : n;
}

void DrawFzgTile(HDC dc, int x, int y, const uint32_t* pieceCodes, const uint32_t* pieceFlags,
                 const uint32_t* pieceWords, const ZugPiecePos* positions, int s) {
  PreviewSwitches sw(false);
  const int sc = s == 2 ? 2 : 1;
  ZugDrawInfo info{};
  for (int k = 0; pieceCodes && pieceWords && positions && k < ZUG_DRAW_PIECES && pieceCodes[k]; k++) {
    info.codes[k] = pieceCodes[k];
    info.flags[k] = pieceFlags ? pieceFlags[k] : 0;
    info.dirs[k] = pieceWords[k];
    info.pos[k] = positions[k];
    info.count = k + 1;
  }
  ComposeTrainCell(kEmptyLook, kEmptyLook, kEmptyLook, info, 0, 0, DUMMY_XY, DUMMY_XY, 0, sc);
  Blit(dc, x, y, sc == 2 ? PSEUDO_WND_FIRST + 1 : PSEUDO_WND_FIRST, sc, 0);
}

int DrawFzgIcon(HDC dc, int x, int y, int cells, int s, uint32_t id, int flags) {
  PreviewSwitches sw(false);
  const int L = (int)std::min<uint32_t>(GetFzgLen(id), 0x7FFFFFFF);
  if (L == 0) return 0;
  const uint32_t dir = SideDir((uint32_t)flags);
  if (!dir) return 0;
  const int sc = s == 2 ? 2 : 1, step = 32 * sc;
  int cx = (dir & 8) ? x + (32 * cells - 32) * sc : x;
  const int dcx = (dir & 8) ? -step : step;
  int done = 0;
  for (int i = 0; i < cells; i++, cx += dcx) {
    if (done >= L) {
      DrawEmptyCell(dc, cx, y, sc);
      continue;
    }
    const int n = std::min(32, L - done);
    VehTile t;
    t.Add(id, dir, done, done + n - 1, 0);
    t.Draw(dc, cx, y, sc);
    done += n;
  }
  return L;
}

void DrawFzgRow(HDC dc, int x, int y, int cells, int e, const uint32_t* ids, const uint32_t* flags) {
  if (!ids || !flags || !ids[0] || cells < 1) return;
  PreviewSwitches sw(false);
  const uint32_t first = SideDir(flags[0]);
  if (!first) return;
  const int sc = e == 1 ? 2 : 1;
  int cx = (first & 8) ? x + 32 * cells - 32 : x;
  const int dcx = (first & 8) ? -32 : 32;

  int v = 0, used = 0;  // the vehicle being laid and its units already drawn
  int L = (int)std::min<uint32_t>(GetFzgLen(ids[0]), 0x7FFFFFFF);
  bool ended = L == 0;
  for (int i = 0; i < cells; i++, cx += dcx) {
    if (ended) {
      DrawEmptyCell(dc, cx, y, sc);
      continue;
    }
    VehTile t;
    for (int pos = 0; pos < 32 && !ended;) {
      const int n = std::min(32 - pos, L - used);
      t.Add(ids[v], (flags[v] & 0x0F) | (flags[v] & 0x8000u), used, used + n - 1, pos);
      pos += n, used += n;
      if (used < L) continue;
      v++, used = 0;
      L = ids[v] ? (int)std::min<uint32_t>(GetFzgLen(ids[v]), 0x7FFFFFFF) : 0;
      ended = L == 0;
    }
    t.Draw(dc, cx, y, sc);
  }
}

int DrawFzgEndIcon(HDC dc, int x, int y, int s, uint32_t id, int flags) {
  PreviewSwitches sw(false);
  const int sc = s == 2 ? 2 : 1, up = y - 16 * sc;
  const int L = (int)std::min<uint32_t>(GetFzgLen(id), 0x7FFFFFFF);
  if (L == 0) return 0;
  const int n = std::min(L, 32);
  const uint32_t rev = (uint32_t)flags & 0x8000u;
  if (flags & 2) {
    const uint32_t dir = 2 | rev;
    VehTile low;
    low.Add(id, dir, 0, n - 1, 0);
    low.Draw(dc, x, y, sc);
    if (L > 32) {
      VehTile high;
      const int last = (L & ~1) - 1;
      if (last >= 32) high.Add(id, dir, 32, last, 0);
      high.Draw(dc, x, up, sc);
    } else {
      DrawRisingEnd(dc, x, up, sc, id, dir, 0, L - 1, 0);
    }
    return L;
  }
  if (flags & 1) {
    const uint32_t dir = 1 | rev;
    if (L > 32) {
      VehTile high, low;
      high.Add(id, dir, std::max(0, L - 64), L - 33, std::max(0, 64 - L));
      high.Draw(dc, x, up, sc);
      low.Add(id, dir, L - 32, L - 1, 0);
      low.Draw(dc, x, y, sc);
    } else {
      VehTile low;
      low.Add(id, dir, 0, L - 1, 32 - L);
      low.Draw(dc, x, y, sc);
      DrawRisingEnd(dc, x, up, sc, id, dir, 0, L - 1, 32 - L);
    }
    return L;
  }
  return 0;
}

int GetSymExtent(uint32_t code, int state, int zoom, int* xMin, int* xMax, int* yMin, int* yMax) {
  const SymBlock* b = FirstBlock(code, state, &zoom);
  if (!b || (zoom != 1 && zoom != 2 && zoom != 4 && zoom != 8)) return 1;
  // The largest picture zoom up to the one asked that has parts, enlarged by the rest. Part counts stay
  // when a lower graphics zoom frees the larger pictures, so the pictures themselves must be there too.
  auto has = [b](int i) { return b->partCount[i] > 0 && b->pic[0][i]; };
  int zi = 0;
  if (zoom >= 4 && has(2)) zi = 2;
  else if (zoom >= 2 && has(1)) zi = 1;
  const int picZoom = 1 << zi, factor = zoom / picZoom;
  const int parts = std::min<int>(b->partCount[zi], SYM_PARTS);
  const int cellH = 16 * picZoom;
  Box box{0, 0, 0, 0, false};
  for (int i = 0; i < parts; i++) {
    const SymPartPos& p = b->pos[i][zi];
    if (!b->pic[i][zi] || p.width <= 0 || p.height <= 0) continue;
    int y0 = p.y, y1 = p.y + p.height - 1;
    // Plane 1 shows only in the row above the cell, plane 5 only in the cell's own row.
    if (p.plane == 1) y0 = std::max(y0, cellH), y1 = std::min(y1, 2 * cellH - 1);
    if (p.plane == 5) y1 = std::min(y1, cellH - 1);
    if (y0 > y1) continue;  // nothing of it is ever drawn
    box.Add(p.x, p.x + p.width - 1, y0, y1);
  }
  if (!box.any) return 1;
  *xMin = box.x0 * factor, *xMax = box.x1 * factor, *yMin = box.y0 * factor, *yMax = box.y1 * factor;
  return 0;
}

int GetSymExtentAll(uint32_t code, int state, int zoom, int* xMin, int* xMax, int* yMin, int* yMax) {
  int x0, x1, y0, y1;
  Box box{0, 0, 0, 0, false};
  if (GetSymExtent(code, state, zoom, &x0, &x1, &y0, &y1) == 0) box.Add(x0, x1, y0, y1);
  else box.Add(0, 32 * zoom - 1, 0, 16 * zoom - 1);
  if (code < FIRST_GRAPHIC_SLOTTED) {
    const uint32_t ov = GetOverlayCode(code, state);
    if (ov != CODE_EMPTY && GetSymExtent(ov, 0, zoom, &x0, &x1, &y0, &y1) == 0) box.Add(x0, x1, y0, y1);
    if (GetSymExtent(code, state, -zoom, &x0, &x1, &y0, &y1) == 0) box.Add(x0, x1, y0, y1);
  }
  *xMin = box.x0, *xMax = box.x1, *yMin = box.y0, *yMax = box.y1;
  return 0;
}
