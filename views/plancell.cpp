/**
 * @file plancell.cpp Track-plan cells: connection bits by code, the drawing of one plan cell into the
 * plan square of `CellTile2` (top-left, 24 pixels at most), and the track-plan area redraw.
 */
#include "views/plancell.h"

#include <algorithm>

#include "graphics/farben.h"
#include "graphics/hgr.h"
#include "graphics/sympic.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/tp.h"
#include "network/rp.h"
#include "ui/wndslots.h"
#include "sim/zug.h"
#include "views/celltile.h"
#include "views/linewalk.h"
#include "views/pixcolor.h"
#include "views/pixmap.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"

namespace {

/** Rows of the track code table: the bits of kinds first .. first + count - 1. */
struct KindRow {
  int first, count;
  uint32_t bits[16];
};
const KindRow kKindBits[] = {
    {0, 4, {0xC, 0x3, 0x30, 0xC0}},
    {8, 4, {0x6, 0x5, 0x9, 0xA}},
    {12, 12, {0x6000033, 0x90000C3, 0x50003C, 0xA000CC, 0x4000033, 0x2000033, 0x80000C3, 0x10000C3, 0x10003C,
              0x40003C, 0x8000CC, 0x2000CC}},
    {24, 8, {0x22, 0x41, 0x11, 0x82, 0x14, 0x84, 0x28, 0x48}},
    {32, 2, {0xF, 0xF0}},
    {39, 9, {0x33, 0xC3, 0x3C, 0xCC, 0xF3, 0xFC, 0x3F, 0xCF, 0xFF}},
    {80, 8, {0x4000C, 0x2000C, 0x8000C, 0x1000C, 0x10003, 0x40003, 0x20003, 0x80003}},
    {136, 4, {0x50000C0C, 0x50000303, 0x50003030, 0x5000C0C0}},
    {168, 8, {0x2, 0x1, 0x8, 0x4, 0x20, 0x10, 0x80, 0x40}},
    {272, 16, {0x2E, 0x8E, 0x1D, 0x4D, 0x4B, 0x2B, 0x87, 0x17, 0xB2, 0xB4, 0x71, 0x78, 0xD4, 0xD1, 0xE8, 0xE2}},
    {288, 16, {0x4200000, 0x8400000, 0x2800000, 0x1100000, 0x4800000, 0x1400000, 0x2200000, 0x8100000, 0x5000000,
               0xA000000, 0x900000, 0x600000, 0x2400000, 0x4100000, 0x8800000, 0x1200000}},
};

bool IsSwitchKind(int k) { return (k >= 48 && k <= 79) || (k >= 88 && k <= 95) || (k >= 472 && k <= 495); }

/** The kind a code is drawn as: depot tracks, platform forms and variants fold onto the basic kinds. */
int NormalKind(uint32_t code) {
  int k = (int)(code & CC_KIND_MASK);
  if (IsDepGlSym(code) && k >= 140) return 136 + (k & 3);
  if (k >= 160 && k <= 167) {
    int t = k - 160, n = t >> 1;
    return t < 4 ? 1 - n : n;
  }
  if (k >= 256 && k <= 259) return k - 256;
  if ((k >= 260 && k <= 263) || (k >= 208 && k <= 210)) return 1;
  if (k >= 184 && k <= 191) return k - 16;
  if (k >= 496 && k <= 503) return k - 472;
  if (k >= 504) return k - 480;
  return k;
}

/** The mark kind of an element on straight track: 1 stop or Tp point, 2 slow-speed spot, 3 Rp, 4 signal type 10, 6 Dwx. */
uint32_t MarkKind(uint32_t code) {
  if (IsHstSym(code, nullptr, nullptr) || IsTpSym(code, nullptr, nullptr)) return 1;
  if (IsLfstSym(code, nullptr, nullptr)) return 2;
  if (IsRpSym(code, nullptr, nullptr)) return 3;
  if (IsDwxSym(code, nullptr, nullptr)) return 6;
  if (code <= 0xFFFF && SigElemType((CellCode)code) == 10) return 4;
  return 0;
}

/** The half-lines of a graphic symbol's connections: each adds its exit side and its entry side. */
uint32_t SymConnBits(uint32_t code) {
  uint8_t in[8], out[8];
  int n = GetSymAttrs(code, in, out);
  uint32_t bits = 0;
  for (int i = 0; i < n; i++) {
    // An entry without one of its directions adds only the half it has.
    if (out[i] < 8) bits |= 1u << (out[i] ^ 1);
    if (in[i] < 8) bits |= 1u << in[i];
  }
  return bits;
}

//--- The plan square

/** The geometry of a plan cell (tile pixels, y downward). */
struct Geo {
  int S, C, E, O;  // size, centre, last line pixel, inset
  int a, b, d, f;  // mark sizes
  bool window;
  int zoom;        // the window's zoom, 0 for a pseudo-window
};

Geo GeoOf(int w, int z) {
  if (w >= 0 && w < EDIT_SLOTS) {
    const EditView* v = GetEditView(w);
    int zoom = v && v->zoom >= 8 ? 8 : v && v->zoom >= 4 ? 4 : v && v->zoom >= 2 ? 2 : 1;
    (void)z;
    switch (zoom) {
      case 1: return {16, 8, 15, 0, 6, 2, 2, 4, true, 1};
      case 2: return {8, 4, 7, 0, 4, 1, 2, 2, true, 2};
      case 4: return {4, 2, 3, 0, 2, 0, 2, 0, true, 4};
      default: return {2, 1, 1, 0, 0, 0, 1, 0, true, 8};
    }
  }
  if (w == 7) return {24, 12, 21, 2, 0, 0, 0, 0, false, 0};
  return {16, 8, 13, 2, 0, 0, 0, 0, false, 0};
}

/** One pixel of the plan square; nothing outside the cell. */
void Plot(const Geo& g, int u, int t, PixColor c) {
  if (u >= 0 && u < g.S && t >= 0 && t < g.S) TilePlot(u, t, c, 2);
}

/** A one-pixel line, or with the two-pixel pen of the diagonals a second pixel to the right of each. */
void Line(const Geo& g, int u0, int t0, int u1, int t1, PixColor c, bool wide) {
  WalkLine(u0, t0, u1, t1, 1, [&](int u, int t) {
    Plot(g, u, t, c);
    if (wide) Plot(g, u + 1, t, c);
  });
}

/** The lines of the connection bits. */
void DrawConnLines(const Geo& g, uint32_t bits, PixColor c) {
  const int C = g.C, E = g.E, O = g.O;
  const struct { uint32_t bit; int u0, t0, u1, t1; } kLines[] = {
      {0x01, C, O, C, C - 1},         {0x02, C, C, C, E},
      {0x04, O, C, C - 1, C},         {0x08, C, C, E, C},
      {0x10, C, C, E, E},             {0x20, O, O, C - 1, C - 1},
      {0x40, O, E, C - 1, C},         {0x80, C, C - 1, E, O},
      {0x10000, C, E, E, C},          {0x20000, O, C - 1, C - 1, O},
      {0x40000, O, C, C - 1, E},      {0x80000, C, O, E, C - 1},
      {0x100000, O, C, E - 1, E - 1}, {0x200000, O, C, E - 1, O},
      {0x400000, E, C, O, O},         {0x800000, E, C, O + 1, E},
      {0x1000000, C, O, O + 1, E - 1}, {0x2000000, C, O, E - 1, E - 1},
      {0x4000000, C, E, O, O},        {0x8000000, C + 1, E, E, O + 1},
  };
  for (const auto& l : kLines)
    if (bits & l.bit) Line(g, l.u0, l.t0, l.u1, l.t1, c, l.bit > 0x08);
}

void FillSquare(const Geo& g, int u0, int t0, int u1, int t1, PixColor c) {
  for (int t = t0; t <= t1; t++)
    for (int u = u0; u <= u1; u++) Plot(g, u, t, c);
}

/** The mark of kind 1..6 in the line colour. */
void DrawMark(const Geo& g, int kind, uint32_t bits, PixColor c) {
  const int C = g.C, a = g.a, b = g.b, d = g.d, f = g.f;
  const bool upRight = (bits & 0xC0) != 0;
  switch (kind) {
    case 1:  // stop or Tp point: a filled square
      FillSquare(g, C - 1, C - 1, C + d - 1, C + d - 1, c);
      break;
    case 2: {  // slow-speed spot: a bar across the track
      int h = d - 1;
      if (bits & 0x03)
        Line(g, C - h, C, C + h, C, c, false);
      else if (bits & 0x0C)
        Line(g, C, C - h, C, C + h, c, false);
      else if (bits & 0x30)
        Line(g, C - h, C + h, C + h, C - h, c, false);
      else
        Line(g, C - h, C - h, C + h, C + h, c, false);
      break;
    }
    case 4: {  // signal element of type 10: a square outline with open corners
      int h = f / 2, m = upRight ? C - 1 : C;
      Line(g, C - h, m - 1 - h, C + h - 1, m - 1 - h, c, false);
      Line(g, C - h, m + h, C + h - 1, m + h, c, false);
      Line(g, C - 1 - h, m - h, C - 1 - h, m + h - 1, c, false);
      Line(g, C + h, m - h, C + h, m + h - 1, c, false);
      break;
    }
    case 3:  // Rp point: a diagonal cross on straight track, else a plus
      if (bits & 0x0F) {
        Line(g, C - a, C - a, C + a, C + a, c, false);
        Line(g, C - a, C + a, C + a, C - a, c, false);
      } else {
        int m = upRight ? C - 1 : C;
        Line(g, C - a, m, C + a, m, c, false);
        Line(g, C, C - a, C, C + a, c, false);
      }
      break;
    case 5: {  // depot track: a rectangle outline
      int edge = b == 0 ? 2 * C - 1 : 2 * C - b;
      int right = upRight ? edge - 1 : edge;
      Line(g, b, b, right, b, c, false);
      Line(g, b, edge, right, edge, c, false);
      Line(g, b, b, b, edge, c, false);
      Line(g, right, b, right, edge, c, false);
      break;
    }
    case 6:  // Dwx point: a downward triangle
      Line(g, C - 1 - f, C - 1 - f, C + f + 1, C - 1 - f, c, false);
      Line(g, C - 1 - f, C - 1 - f, C, C + f, c, false);
      Line(g, C + f + 1, C - 1 - f, C, C + f, c, false);
      break;
    default: break;
  }
}

/** The signal dot beside the centre, moved by its direction and coloured by its aspect bits. */
void DrawDot(const Geo& g, int dot) {
  const int C = g.C, f = g.f;
  int colour = (dot & 0x80) ? 150 : (dot & 0x100) ? 158 : (dot & 0x200) ? 151 : 222;
  static const int kDx[8] = {1, -1, 0, 0, -1, 1, -1, 1};  // +1: by f, -1: by f + 1
  static const int kDy[8] = {0, 0, -1, 1, 1, -1, -1, 1};
  int k = dot & 7;
  auto shift = [f](int s) { return s > 0 ? f : s < 0 ? -(f + 1) : 0; };
  int u = C + shift(kDx[k]), t = C + shift(kDy[k]);
  int n = g.d > 1 ? 2 : 1;
  FillSquare(g, u, t, u + n - 1, t + n - 1, GetFarbe(colour));
}

/** Direction ticks of a preview, each at the end of the track it belongs to. */
void DrawTicks(const Geo& g, uint32_t bits, PixColor c) {
  const int C = g.C, E = g.E, O = g.O;
  const struct { uint32_t tick, line; int u, t; uint32_t other; int u2, t2; } kTicks[] = {
      {0x400, 0x04, O, C, 0x08, C, C},  {0x800, 0x08, E, C, 0x04, C, C},
      {0x100, 0x01, C, O, 0x02, C, C},  {0x200, 0x02, C, E, 0x01, C, C},
      {0x2000, 0x20, O, O, 0x10, C, C}, {0x4000, 0x40, O, E, 0x80, C, C - 1},
      {0x8000, 0x80, E, O, 0x40, C - 1, C}, {0x1000, 0x10, E, E, 0x20, C, C},
  };
  for (const auto& k : kTicks) {
    if (!(bits & k.tick)) continue;
    if (bits & k.line)
      TileDirTicks(k.u, k.t, (int)k.tick, c);
    else if (bits & k.other)
      TileDirTicks(k.u2, k.t2, (int)k.tick, c);
  }
}

/** The background of an element code by its range (4096..6142 keep the one given). */
uint32_t ElemBackground(uint32_t plain, uint32_t bg) {
  if (plain <= 4095) return GetFarbe(92);
  if (plain <= 6142) return bg;
  if (plain == 6143) return GetFarbe(132);
  if (plain <= 8191) return GetFarbe(90);
  if (plain <= 12287) return GetFarbe(92);
  return GetFarbe(95);
}

/** The redraw-request body: the plan cell and its grid and block marks. */
void PlanCellBody(int w, int px, int py, int v, int x, int y, uint32_t bg, uint32_t colour, int sigState,
                  CellCode code) {
  DrawPlanCell(nullptr, w, px, py, code, sigState, colour, bg, x, y, v);
  DrawGridMarks(w, x, y, v, px, py);
}

bool IsSeeThrough(CellCode c) { return c == CC_SEE1 || c == CC_SEE2; }

}  // namespace

uint32_t TrackConnBits(uint32_t code) {
  if (code > 29183) return 0;
  if ((code & ~(uint32_t)CC_FLAG) >= 12800) return SymConnBits(code);
  int k = (int)(code & CC_KIND_MASK);
  if (IsSwitchKind(k)) {
    uint32_t r[4] = {0, 0, 0, 0};
    WeiCodeDirs((CellCode)code, &r[0], &r[1], &r[2], &r[3]);
    return r[0] | r[1] | r[2] | r[3];
  }
  k = NormalKind(code);
  for (const KindRow& row : kKindBits)
    if (k >= row.first && k < row.first + row.count) return row.bits[k - row.first];
  uint32_t d = (uint32_t)k & 7;
  return (0x100u << d) | (1u << d) | (1u << (d ^ 1)) | (MarkKind(code) << 28);
}

uint32_t GetCellDirMask(uint32_t code) { return TrackConnBits(code) & 0xFF; }

void DrawPlanCell(HDC dc, int w, int px, int py, CellCode code, int sigState, uint32_t lineColour, uint32_t bg,
                  int x, int y, int z) {
  const bool window = w >= 0 && w < EDIT_SLOTS;
  int hide = 0;
  if (window) {
    const EditView* v = GetEditView(w);
    bg = PIX_TRANSPARENT;
    hide = v && !v->symbolsShown ? 1 : 0;
  }
  if ((code >= CC_EMPTY && code <= CC_SEE2) || (code >= CC_EMPTY && hide)) {
    DrawTrackCell(dc, w, px, py, 0, PLAN_NO_DOT, lineColour, bg, x, y, z);
    return;
  }
  if (code < 0x7200) {
    uint32_t bits = TrackConnBits(code);
    uint32_t plain = code & ~(uint32_t)CC_FLAG;
    if (!hide) bg = plain > 12799 ? GetFarbe(96) : ElemBackground(plain, bg);
    int dot = PLAN_NO_DOT;
    int type = SigElemType(code);
    if (window && type >= 1 && type <= 4) {
      dot = code & 7;
      if (SigAspect(type, sigState) & 2) dot ^= 1;
      if (GetSimDisplay()) {
        int cls = SigCodeAspect(code);
        dot |= cls == 2 ? 0x80 : cls == 4 ? 0x100 : 0x200;
      }
    }
    if (!window) bits &= 0x8FFFFFFF;  // previews show no marks
    DrawTrackCell(dc, w, px, py, bits, dot, lineColour, bg, x, y, z);
    return;
  }
  uint32_t pixBg = GetFarbe(CodePixClass(code, hide, z == 0 ? 1 : 0));
  DrawTrackCell(dc, w, px, py, 0, PLAN_NO_DOT, 0, pixBg, x, y, z);
}

void DrawTrackCell(HDC dc, int w, int px, int py, uint32_t bits, int dot, uint32_t lineColour, uint32_t bg, int x,
                   int y, int z) {
  const Geo g = GeoOf(w, z);
  if (bg == PIX_TRANSPARENT) {
    TileFillRows2(0, 0, g.S - 1, g.S - 1, GetFarbe(g.window && z != 0 ? 178 : 132));
    if (g.window && GetHgrShownRect(nullptr, nullptr, nullptr, nullptr)) PlanTileBgSample(x, y, g.zoom);
  } else {
    TileFillRows2(0, 0, g.S - 1, g.S - 1, bg);
  }
  if (bits) {
    DrawConnLines(g, bits, lineColour);
    int kind = (int)(bits >> 28) & 7;
    // The smaller marks need room: none at zoom 8, and previews have no mark sizes.
    bool roomy = g.window && g.zoom < 8;
    if (kind == 1 || (kind >= 2 && kind <= 6 && roomy))
      DrawMark(g, kind, bits, lineColour);
    else if ((kind == 0 || kind == 7) && dot != PLAN_NO_DOT)
      DrawDot(g, dot);
  }
  if (!g.window && (bits & 0xFF00)) DrawTicks(g, bits, lineColour);
  BlitPlanTile(dc, px, py, w);
}

void RedrawPlanArea(int w, int left, int top, int right, int bottom) {
  EditWin* e = GetEditWin(w);
  const EditView* v = GetEditView(w);
  if (!e || !v || w >= EDIT_SLOTS) return;
  const int zoom = v->zoom >= 1 ? v->zoom : 1;
  const int cell = 16 / zoom;
  if (cell < 1) return;
  // Cells past the client area are clipped anyway; bounding the rectangle by it keeps the loops short.
  right = std::min(right, e->clientW);
  bottom = std::min(bottom, e->clientH);
  auto first = [&](int origin, int lo, int sub) {
    int64_t c = origin + (int64_t)zoom * lo / 16 - 1 - (sub ? 1 : 0);
    return (int)std::max<int64_t>(c, 0);
  };
  auto last = [&](int origin, int hi) { return (int)std::min<int64_t>(origin + (int64_t)zoom * hi / 16, NETZ_XY_MAX); };
  const int c1 = first(v->originX, left, v->subX), c2 = last(v->originX, right);
  const int r1 = first(v->originY, top, v->subY), r2 = last(v->originY, bottom);
  const int L = v->level;
  uint32_t colour = 0;
  int py = ((r1 - v->originY) * 16 + v->subY) / zoom;
  for (int r = r1; r <= r2; r++, py += cell) {
    int px = ((c1 - v->originX) * 16 + v->subX) / zoom;
    for (int c = c1; c <= c2; c++, px += cell) {
      int lv = L;
      while (lv > NETZ_Z_MIN && IsSeeThrough(GetNetz(c, r, lv))) lv--;
      CellCode code = GetNetz(c, r, lv);
      int sig = 0;
      colour = PlanCellLook(c, r, lv, &code, &sig, colour);
      PlanCellBody(w, px, py, lv, c, r, PIX_TRANSPARENT, colour, sig, code);
    }
  }
}

void InstallPlanBodies() {
  RedrawBodies b;
  GetRedrawBodies(&b);
  b.planArea = RedrawPlanArea;
  b.planCell = PlanCellBody;
  SetRedrawBodies(&b);
}
