/**
 * @file compose.cpp Cell composition: one plane of one cell's picture into the cell tiles, the element
 * state that picks the picture, the markers and the placeholder of a missing picture. GUI thread only.
 */
#include "views/compose.h"

#include <algorithm>

#include "graphics/farben.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/blocks.h"
#include "platform/numtime.h"
#include "views/anim.h"
#include "views/celltile.h"
#include "views/tiledraw.h"

namespace {

const uint32_t CODE_EMPTY = 0xC000, CODE_SEE_THROUGH = 0xC001;
const uint32_t CODE_MARK_INFO = 0xC003, CODE_MARK_LOG1 = 0xC004, CODE_MARK_LOG2 = 0xC005;
const uint32_t LAST_GRSET_CODE = 0x3907;  // graphic sets end here; later codes go through GrSymCodeToIndex
const uint32_t FIRST_GRAPHIC = 12800, LAST_FLAGGED = 30983;
const uint32_t USER_FIRST = 0xD900, USER_LAST = 0xFFAB;

PixColor gScratch1[SYM_SCRATCH1_PIXELS];  // unpacked zoom-1 parts

/** A part's picture into a tile of cols x rows, rows counted upward. */
void PutPart(PixColor* tile, int cols, int rows, PixColor* buf, int cap, const uint32_t* pic, int x, int y,
             int width, int height, int left, int top, int ground) {
  if (!pic || !buf || width <= 0 || height <= 0) return;
  int u0 = x - left, t0 = y - top;
  if (u0 >= cols || u0 + width <= 0 || t0 >= rows || t0 + height <= 0) return;
  // A picture larger than its buffer keeps only the rows that fit (rows are stored top first).
  int keepRows = std::min(height, cap / width);
  if (keepRows <= 0 || UnpackPixels(buf, keepRows * width, pic) < 0) return;
  for (int k = 0; k < keepRows; k++) {
    int t = t0 + height - 1 - k;
    if (t < 0 || t >= rows) continue;
    const PixColor* src = buf + k * width;
    for (int c = std::max(0, -u0), cEnd = std::min(width, cols - u0); c < cEnd; c++)
      PutTilePixel(&tile[t * cols + u0 + c], src[c], ground, 0);
  }
}

/** The slot's record, null when there is none. */
const SymRec* SlotRec(int index) {
  if (!SymTab || index < 0 || index >= SYMTAB_SLOTS) return nullptr;
  return SymTab[index];
}

/** A coordinate of a picture of zoom `zoom` at scale s (zoom 2 halves the product, truncating). */
int ScaleField(int v, int zoom, int s) { return zoom == 1 ? v * s : zoom == 2 ? v * s / 2 : v; }

/** The window of the tile in part coordinates of scale s. */
struct Window {
  int left, right, top, bottom;
  bool Meets(int x, int y, int w, int h) const {
    return x <= right && x + w - 1 >= left && y <= bottom && y + h - 1 >= top;
  }
};

/** Draws one part of the chosen zoom (index zi 0/1/2) at scale s, enlarging smaller pictures. */
void DrawPartAtScale(const uint32_t* pic, const SymPartPos& p, int zi, int s, const Window& win, int ground) {
  if (s == 1) {
    DrawSymPart1(pic, p.x, p.y, p.width, p.height, win.left, win.top, ground);
  } else if (s == 2 && zi == 1) {
    DrawSymPart2(pic, p.x, p.y, p.width, p.height, win.left, win.top, ground);
  } else if (s == 2) {
    ClearTile1();
    DrawSymPart1(pic, p.x, p.y, p.width, p.height, win.left / 2, win.top / 2, ground);
    EnlargeTile1to2();
  } else if (zi == 2) {
    DrawSymPart4(pic, p.x, p.y, p.width, p.height, win.left, win.top, ground);
  } else {
    ClearTile2();
    if (zi == 1) {
      DrawSymPart2(pic, p.x, p.y, p.width, p.height, win.left / 2, win.top / 2, ground);
    } else {
      ClearTile1();
      DrawSymPart1(pic, p.x, p.y, p.width, p.height, win.left / 4, win.top / 4, ground);
      EnlargeTile1to2();
    }
    EnlargeTile2to4();
  }
}

/** The placeholder glyphs, rows top first. */
struct Glyph {
  int number;
  const char* rows;
};
const Glyph kGlyphs[] = {
    {0, ".##./#..#/#..#/#..#/#..#/#..#/.##."},
    {1, "...#/..##/.#.#/...#/...#/...#/...#"},
    {2, ".##./#..#/...#/..#./.#../#.../####"},
    {3, ".##./#..#/...#/..#./...#/#..#/.##."},
    {4, "..#./.##./.##./#.#./####/..#./..#."},
    {5, "####/#.../###./...#/...#/#..#/.##."},
    {6, ".##./#..#/#.../###./#..#/#..#/.##."},
    {7, "####/...#/...#/..#./.#../.#../.#.."},
    {8, ".##./#..#/#..#/.##./#..#/#..#/.##."},
    {9, ".##./#..#/#..#/.###/...#/#..#/.##."},
    {16, "..#../.###./#.#.#/..#../..#../..#.."},
    {17, "..#../..#../..#../#.#.#/.###./..#.."},
    {18, "..#.../.#..../######/.#..../..#..."},
    {19, "...#../....#./######/....#./...#.."},
    {20, "#...../.#..../..#.../...#.#/....##/...###"},
    {21, "###.../##..../#.#.../...#../....#./.....#"},
    {22, ".....#/....#./...#../#.#.../##..../###..."},
    {23, "...###/....##/...#.#/..#.../.#..../#....."},
    {35, ".#.#./.#.#./#####/.#.#./#####/.#.#./.#.#."},
    {46, "#"},
    {85, "#..#/#..#/#..#/#..#/#..#/#..#/#..#/.##."},
    {111, "../##/##"},
};

/** Digits of v, units first, right to left from column x with a step of 5. */
void DrawDigits(int v, int count, int x, int y, PixColor colour) {
  for (int i = 0; i < count; i++, v /= 10) DrawTileGlyph(x - 5 * i, y, v % 10, colour);
}

/** A bank or set symbol's placeholder: its kind glyph, then "set.index" (90 symbols a set). */
void DrawSetIndexGlyphs(uint32_t offset, int glyph, PixColor colour) {
  int n = (int)(offset / 90), index = (int)(offset % 90);
  DrawTileGlyph(1, 4, glyph, colour);
  int x0 = n >= 100 ? 27 : 25;
  DrawDigits(index, 2, x0, 4, 0xC8FAFA);
  DrawTileGlyph(x0 - 7, 7, 46, 0x00E6E6);
  DrawDigits(n, n >= 100 ? 3 : 2, x0 - 12, 4, 0xFAFAC8);
}

/** The placeholder's glyphs into `CellTile1`. */
void DrawPlaceholderGlyphs(uint32_t code, int p1) {
  const uint32_t plain = code & ~0x4000u;
  if (code >= USER_FIRST && code <= USER_LAST) {
    DrawSetIndexGlyphs(code - USER_FIRST, 85, 0x00E6E6);
    return;
  }
  if (plain >= FIRST_GRAPHIC && plain <= LAST_FLAGGED) {
    DrawSetIndexGlyphs(plain - FIRST_GRAPHIC, 35, 0xF0F00A);
    return;
  }
  if (plain < FIRST_GRAPHIC) {
    // Signal elements: the kind's lamp layout, the element number from the state, the direction.
    int kind = (int)(plain & 0x1FF), layout = 0, n = -1;
    if (kind >= 440 && kind <= 455 && p1 >= 72 && p1 <= 191) layout = 1, n = (p1 - 72) / 6;
    else if (kind >= 424 && kind <= 439 && p1 >= 66 && p1 <= 185) layout = 2, n = (p1 - 66) / 6;
    else if (kind >= 400 && kind <= 423 && p1 >= 54 && p1 <= 173) layout = 3, n = (p1 - 54) / 6;
    if (layout) {
      int aspect = SigCodeAspect((CellCode)plain);
      PixColor c = GetFarbe(aspect == 2 ? 150 : aspect == 3 ? 151 : aspect == 4 ? 158 : 222);
      DrawTileGlyph(1, 4, 85, c);
      if (layout == 1) {
        DrawTileGlyph(7, 4, 111, GetFarbe(150));
        DrawTileGlyph(7, 6, 111, GetFarbe(151));
      } else if (layout == 2) {
        DrawTileGlyph(7, 6, 111, GetFarbe(151));
        DrawTileGlyph(7, 4, 111, GetFarbe(158));
      } else {
        DrawTileGlyph(7, 4, 111, GetFarbe(150));
        DrawTileGlyph(7, 6, 111, GetFarbe(158));
        DrawTileGlyph(7, 8, 111, GetFarbe(151));
      }
      DrawDigits(n, 2, 17, 4, c);
      DrawTileGlyph(23, 4, 16 + (int)(code & 7), c);
      return;
    }
  }
  DrawDigits((int)(code % 100000), 5, 23, 4, 0xE6E664);
}

}  // namespace

void DrawSymPart1(const uint32_t* pic, int x, int y, int width, int height, int left, int top, int ground) {
  PutPart(CellTile1, 32, 16, gScratch1, SYM_SCRATCH1_PIXELS, pic, x, y, width, height, left, top, ground);
}
void DrawSymPart2(const uint32_t* pic, int x, int y, int width, int height, int left, int top, int ground) {
  PutPart(CellTile2, 64, 32, GetSymScratch(), SYM_SCRATCH_BYTES / 4, pic, x, y, width, height, left, top, ground);
}
void DrawSymPart4(const uint32_t* pic, int x, int y, int width, int height, int left, int top, int ground) {
  PutPart(CellTile4, 128, 64, GetSymScratch(), SYM_SCRATCH_BYTES / 4, pic, x, y, width, height, left, top, ground);
}

int DrawSymPlane(uint32_t code, int p1, int block, int dx, int dy, int plane, int hide, int x, int y, int z, int s,
                 uint32_t* flagsOut) {
  if (flagsOut) *flagsOut = 0;
  int index, variant, counter = 0;
  if (code > LAST_GRSET_CODE) {
    if (hide || code == CODE_EMPTY || code == CODE_SEE_THROUGH || code > 0xFFFF) return 0;
    index = GrSymCodeToIndex(code);
    variant = AnimSymPhase(x, y, z, code, &counter);
    if (block == 0) block = GetSymOrient(x, y, code);
  } else if (s < 0) {  // base mode: the element's alternative graphic
    variant = (int)(code >> 9);
    index = SymCodeToIndexAlt(code);
    p1 = 0;
    s = -s;
  } else {
    index = SymCodeToIndex(code, p1);
    variant = GetSymVariant(code, p1, nullptr);
  }
  if (index < 0 || (s != 1 && s != 2 && s != 4)) return 0;
  const Window win = {dx * s, 32 * s + dx * s - 1, dy * s, 16 * s + dy * s - 1};

  const SymRec* rec = SlotRec(index);
  if (!rec || !rec->variants || variant < 0 || variant >= rec->variantCount) {
    DrawMissingSym(code, p1, dx, dy, plane, s);
    return 0;
  }
  const SymVariant& var = rec->variants[variant];
  const int blockCount = std::min<int>(var.blockCount, SYM_BLOCKS);
  const SymBlock& blk = var.blocks[block >= 1 && block <= blockCount ? block - 1 : 0];
  if (blk.partCount[0] <= 0) {
    DrawMissingSym(code, p1, dx, dy, plane, s);
    return 0;
  }

  int zi = 0;  // 0 zoom 1, 1 zoom 2, 2 zoom 4
  if (s == 4 && blk.pic[0][2]) zi = 2;
  else if (s > 1 && blk.pic[0][1]) zi = 1;
  const int zoom = 1 << zi;
  const int parts = std::max(0, std::min<int>(blk.partCount[zi], SYM_PARTS));

  if (flagsOut) *flagsOut = blk.flags;
  RandLcg(-(x ^ (y * 8)));
  const int ground = z == 0;

  int drawn = 0;
  for (int i = 0; i < parts; i++) {
    const SymPartPos& p = blk.pos[i][zi];
    if (p.plane != plane) continue;
    const uint32_t* pic = blk.pic[i][zi];
    if (!pic) break;
    if (!win.Meets(ScaleField(p.x, zoom, s), ScaleField(p.y, zoom, s), ScaleField(p.width, zoom, s),
                   ScaleField(p.height, zoom, s)))
      continue;
    DrawPartAtScale(pic, p, zi, s, win, ground);
    drawn++;
  }

  if (plane == 2 && (blk.flags & 3)) {
    int px = blk.particleX * s, py = blk.particleY * s, len = blk.particleLen * s;
    if (win.Meets(px, py, len, 5 * s)) {
      if (s == 1) DrawPlume1((int)blk.flags, px - win.left, py - win.top, len, counter);
      else if (s == 2) DrawPlume2((int)blk.flags, px - win.left, py - win.top, len, counter);
      else DrawPlume4((int)blk.flags, px - win.left, py - win.top, len, counter);
    }
  }

  const int16_t* clock = blk.clockGeom[zi];
  if ((blk.flags & 4) && plane == blk.clockPlane && clock[2] > 0) {
    int cw = ScaleField(clock[2], zoom, s), ch = ScaleField(clock[3], zoom, s);
    int cx = ScaleField(clock[0] - clock[2] / 2, zoom, s), cy = ScaleField(clock[1] - clock[3] / 2, zoom, s);
    if (win.Meets(cx, cy, cw, ch)) {
      if (blk.clockStyle & 1)
        DrawClockDigits((int)blk.clockStyle, cx - win.left, cy - win.top, cw, blk.clockColor[0], s);
      else
        DrawClockHands((int)blk.clockStyle, cx - win.left, cy - win.top, cw, blk.clockColor[0], blk.clockColor[0],
                       blk.clockColor[1], s);
    }
  }
  return drawn;
}

void FillTile(PixColor v, int s) {
  if (s == 1) FillDw(CellTile1, v, 32 * 16);
  else if (s == 2) FillDw(CellTile2, v, 64 * 32);
  else if (s == 4) FillDw(CellTile4, v, 128 * 64);
}

int GetElemState(int x, int y, int z, uint32_t code, int* blockOut) {
  if (blockOut) *blockOut = 0;
  if (code >= LAST_FLAGGED) return 0;
  if (blockOut) *blockOut = 1;
  const uint32_t c = code & ~0x4000u;
  if (c >= FIRST_GRAPHIC) return 0;
  // The order matters where kinds share ranges: the first module that claims the code answers.
  if (IsHstSym(c, nullptr, nullptr)) return GetHstKind(x, y, z, 0);
  if (IsTpSym(c, nullptr, nullptr)) return GetTpPosVal(x, y, z);
  if (IsRpSym(c, nullptr, nullptr)) return GetRpKind(x, y, z, 0);
  if (IsDwxSym(c, nullptr, nullptr)) return GetDwxVal(x, y, z);
  if (IsLfstSym(c, nullptr, nullptr)) return GetLfstKind(x, y, z, 0);
  if (WeiCodeKind((CellCode)c)) return (int)GetWeiState(x, y, z);
  if (IsPrellSym(c, nullptr, nullptr)) return GetPrellKind(x, y, z);
  if (IsSoundPSym(c, nullptr, nullptr)) return GetSoundPKind(x, y, z);
  if (SigElemType((CellCode)c) == 10) return GetSigElemState10(x, y, z);
  if (IsSigElemCode((CellCode)c)) return GetSigElemState(x, y, z, blockOut, 0);
  return 0;
}

int GetSymOrient(int x, int y, uint32_t code) {
  int k = (x & 1) ? ((y & 1) ? 4 : 2) : ((y & 1) ? 3 : 1);
  if (code < 14600 || code > 0xFFFF) return 0;
  if (code == CODE_EMPTY) return k;
  const SymRec* rec = SlotRec(GrSymCodeToIndex(code));
  if (!rec || !rec->variants || rec->variantCount < 1) return 0;
  int n = rec->variants[0].blockCount;
  if (n < 2) return 0;
  return k <= n ? k : 5 - k;
}

uint32_t GetSymPartMask(uint32_t code, int p) {
  const uint32_t c = code & ~0x4000u, kind = c & 0x1FF;
  if (c >= FIRST_GRAPHIC || kind < 400 || kind > 471) return 0;
  const SymRec* rec = SlotRec(SymCodeToIndex(code, p));
  if (!rec) return 0;
  int variant = GetSymVariant(code, p, nullptr);
  if (!rec->variants || variant < 0 || variant >= rec->variantCount) return 1;
  const SymVariant& var = rec->variants[variant];
  uint32_t mask = 0;
  for (int i = 0; i < std::min<int>(var.blockCount, SYM_BLOCKS); i++)
    if (var.blocks[i].partCount[0] > 0) mask |= 1u << i;
  return mask;
}

void DrawCellMarkers(int flags, int s) {
  const bool info = flags & 1;
  const uint32_t log = (flags & 2) ? CODE_MARK_LOG1 : (flags & 4) ? CODE_MARK_LOG2 : 0;
  // Both markers stand side by side: the log marker 8 pixels right, the info marker 8 pixels left.
  const int shift = info && log ? 8 : 0;
  if (log) DrawSymPlane(log, 0, 0, -shift, 0, 3, 0, 0, 0, 0, s, nullptr);
  if (info) DrawSymPlane(CODE_MARK_INFO, 0, 0, shift, 0, 3, 0, 0, 0, 0, s, nullptr);
}

void DrawMissingSym(uint32_t code, int p1, int dx, int dy, int plane, int s) {
  if (plane != 2 || dx < 0 || dx >= 32 || dy < 0 || dy >= 16 || (s != 1 && s != 2 && s != 4)) return;
  if (s > 1) ClearTile1();
  DrawPlaceholderGlyphs(code, p1);
  if (s == 1) return;
  if (s == 4) ClearTile2();
  EnlargeTile1to2();
  if (s == 4) EnlargeTile2to4();
}

void DrawTileGlyph(int x, int y, int glyph, PixColor colour) {
  for (const Glyph& g : kGlyphs) {
    if (g.number != glyph) continue;
    int dy = 0, dx = 0;
    for (const char* r = g.rows; *r; r++) {
      if (*r == '/') {
        dy++, dx = 0;
        continue;
      }
      int u = x + dx++, t = y + dy;
      if (*r == '#' && u >= 0 && u < 32 && t >= 0 && t < 16) CellTile1[(15 - t) * 32 + u] = colour;
    }
    return;
  }
}
