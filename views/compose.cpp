/**
 * @file compose.cpp Cell composition: one plane of one cell's picture into the cell tiles, the element
 * state that picks the picture, the markers and the placeholder of a missing picture. GUI thread only.
 */
#include "views/compose.h"

#include <algorithm>
#include <vector>

#include "graphics/farben.h"
#include "graphics/grafik.h"
#include "graphics/hgr.h"
#include "graphics/symcode.h"
#include "graphics/sympic.h"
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
#include "platform/hookwire.h"
#include "platform/numtime.h"
#include "sim/zugdraw.h"
#include "views/anim.h"
#include "views/celltile.h"
#include "views/tiledraw.h"
#include "views/vehras.h"
#include "views/viewrec.h"

namespace {

const uint32_t CODE_EMPTY = 0xC000, CODE_SEE_THROUGH = 0xC001;
const uint32_t CODE_MARK_INFO = 0xC003, CODE_MARK_LOG1 = 0xC004, CODE_MARK_LOG2 = 0xC005;
const uint32_t LAST_GRSET_CODE = 0x3907;  // graphic sets end here; later codes go through GrSymCodeToIndex
const uint32_t FIRST_GRAPHIC = 12800, LAST_FLAGGED = 30983;
const uint32_t USER_FIRST = 0xD900, USER_LAST = 0xFFAB;

int gMissingCount = 0;                      // placeholders drawn since the last reset
TileBgFn gTileBg = TileBgSample;

/**
 * A part's picture into a tile of cols x rows, rows counted upward. A picture larger than the scratch buffer of
 * cap pixels that its scale unpacks into keeps only the rows that fit (rows are stored top first).
 */
void PutPart(PixColor* tile, int cols, int rows, int cap, const uint32_t* pic, int x, int y, int width, int height,
             int left, int top, int ground) {
  if (!pic || width <= 0 || height <= 0) return;
  int u0 = x - left, t0 = y - top;
  if (u0 >= cols || u0 + width <= 0 || t0 >= rows || t0 + height <= 0) return;
  const int keepRows = std::min(height, cap / width);
  if (keepRows <= 0) return;
  // Picture row k lands on tile row t0 + height - 1 - k: only the rows inside the tile are read.
  const int kFirst = std::max(0, t0 + height - rows), kEnd = std::min(keepRows, t0 + height);
  if (kFirst >= kEnd) return;
  const PixColor* px = SymPicPixels(pic, keepRows * width);
  if (!px) return;
  const int cFirst = std::max(0, -u0), cEnd = std::min(width, cols - u0);
  for (int k = kFirst; k < kEnd; k++) {
    const PixColor* src = px + k * width;
    PixColor* dest = tile + (t0 + height - 1 - k) * cols + u0;
    for (int c = cFirst; c < cEnd; c++) PutTilePixelInline(dest + c, src[c], ground, 0);
  }
}

/** The slot's record, null when there is none. */
const SymRec* SlotRec(int index) {
  if (!SymTab || index < 0 || index >= SYMTAB_SLOTS) return nullptr;
  return SymTab[index];
}

/** `GetSymOrient` of a graphic or user symbol (codes from 14600, not 0xC000) whose slot's record is rec. */
int OrientOf(int x, int y, const SymRec* rec) {
  if (!rec || !rec->variants || rec->variantCount < 1) return 0;
  const int n = rec->variants[0].blockCount;
  if (n < 2) return 0;
  const int k = (x & 1) ? ((y & 1) ? 4 : 2) : ((y & 1) ? 3 : 1);
  return k <= n ? k : 5 - k;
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
  PutPart(CellTile1, 32, 16, SYM_SCRATCH1_PIXELS, pic, x, y, width, height, left, top, ground);
}
void DrawSymPart2(const uint32_t* pic, int x, int y, int width, int height, int left, int top, int ground) {
  if (!GetSymScratch()) return;  // drawn only while the graphics stand
  PutPart(CellTile2, 64, 32, SYM_SCRATCH_BYTES / 4, pic, x, y, width, height, left, top, ground);
}
void DrawSymPart4(const uint32_t* pic, int x, int y, int width, int height, int left, int top, int ground) {
  if (!GetSymScratch()) return;
  PutPart(CellTile4, 128, 64, SYM_SCRATCH_BYTES / 4, pic, x, y, width, height, left, top, ground);
}

namespace {

//--- What a composition's cells and pictures resolve to, worked out once for it
//
// A cell's composition reads about fifty cells around it and asks for about a hundred planes, most of them of
// the same few codes and most of them reaching nowhere near the cell; an area's cells read the same cells again.
// While a composition runs nothing changes the layout, the pictures or the settings, so what each cell's code,
// state and overlay are and what a code, state and block draw (the block, its pictures' zoom, the box each plane
// can cover) are worked out once for the composition (an area counts as one). Outside one, every call works
// them out anew.

/** What a code, state and block of a cell resolve to at a scale: nothing, the placeholder, or a block to draw. */
struct SymDraw {
  enum Kind : int8_t { NONE, MISSING, BLOCK };
  Kind kind;
  int8_t zi;  // the pictures drawn: 0 zoom 1, 1 zoom 2, 2 zoom 4
  int8_t s;   // the scale, base mode's sign dropped
  int8_t parts;
  int32_t p1;  // the state, as the placeholder shows it
  const SymBlock* blk;
  // For each plane 1..5 the box (at scale s, part coordinates) that its parts, plume and clock can cover;
  // a plane that covers nothing has x0 > x1.
  struct Box {
    int16_t x0, x1, y0, y1;
  } reach[6];
};

/** Unites a rectangle (at scale s) into a plane's box. */
void Reach(SymDraw::Box& b, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  if (b.x0 > b.x1) {
    b = {(int16_t)x, (int16_t)(x + w - 1), (int16_t)y, (int16_t)(y + h - 1)};
    return;
  }
  b.x0 = (int16_t)std::min<int>(b.x0, x), b.x1 = (int16_t)std::max<int>(b.x1, x + w - 1);
  b.y0 = (int16_t)std::min<int>(b.y0, y), b.y1 = (int16_t)std::max<int>(b.y1, y + h - 1);
}

/** The slot and variant found: the block of a state with the boxes of its planes, or the placeholder. */
SymDraw FromSlot(int index, int variant, int block, int p1, int s) {
  SymDraw d{};
  d.kind = SymDraw::MISSING;
  d.s = (int8_t)s;
  d.p1 = p1;
  for (SymDraw::Box& b : d.reach) b = {1, 0, 1, 0};
  const SymRec* rec = SlotRec(index);
  if (!rec || !rec->variants || variant < 0 || variant >= rec->variantCount) return d;
  const SymVariant& var = rec->variants[variant];
  const int blockCount = std::min<int>(var.blockCount, SYM_BLOCKS);
  const SymBlock& blk = var.blocks[block >= 1 && block <= blockCount ? block - 1 : 0];
  if (blk.partCount[0] <= 0) return d;
  int zi = 0;
  if (s == 4 && blk.pic[0][2]) zi = 2;
  else if (s > 1 && blk.pic[0][1]) zi = 1;
  d.kind = SymDraw::BLOCK;
  d.blk = &blk;
  d.zi = (int8_t)zi;
  d.parts = (int8_t)std::max(0, std::min<int>(blk.partCount[zi], SYM_PARTS));
  const int zoom = 1 << zi;
  for (int i = 0; i < d.parts; i++) {
    const SymPartPos& p = blk.pos[i][zi];
    if (p.plane < 1 || p.plane > 5) continue;
    Reach(d.reach[p.plane], ScaleField(p.x, zoom, s), ScaleField(p.y, zoom, s), ScaleField(p.width, zoom, s),
          ScaleField(p.height, zoom, s));
  }
  if (blk.flags & 3) Reach(d.reach[2], blk.particleX * s, blk.particleY * s, blk.particleLen * s, 5 * s);
  const int16_t* clock = blk.clockGeom[zi];
  if ((blk.flags & 4) && blk.clockPlane >= 1 && blk.clockPlane <= 5 && clock[2] > 0)
    Reach(d.reach[blk.clockPlane], ScaleField(clock[0] - clock[2] / 2, zoom, s),
          ScaleField(clock[1] - clock[3] / 2, zoom, s), ScaleField(clock[2], zoom, s), ScaleField(clock[3], zoom, s));
  return d;
}

/**
 * The first steps of `DrawSymPlane`: what (code, p1, block) of cell (x, y, z) draws at scale s (negative: base
 * mode). variant and block come back as the step that picks them left them (a graphic symbol's animation phase,
 * its block by the cell's parity as 8 + the parity's number); mode 0 graphic, 1 base, 2 element; -1 nothing.
 */
int PickSym(uint32_t code, int* p1, int* block, int hide, int x, int y, int z, int* s, int* variant, int* counter) {
  *counter = 0;
  *variant = 0;
  int mode;
  if (code > LAST_GRSET_CODE) {
    if (hide || code == CODE_EMPTY || code == CODE_SEE_THROUGH || code > 0xFFFF) return -1;
    *variant = AnimSymPhase(x, y, z, code, counter);
    if (*block == 0) *block = 8 + ((x & 1) ? ((y & 1) ? 4 : 2) : ((y & 1) ? 3 : 1));
    mode = 0;
  } else if (*s < 0) {  // base mode: the element's alternative graphic
    *variant = (int)(code >> 9);
    *p1 = 0;
    *s = -*s;
    mode = 1;
  } else {
    mode = 2;
  }
  return *s == 1 || *s == 2 || *s == 4 ? mode : -1;
}

/** The rest of the resolution: the slot and the block. */
SymDraw ResolvePicked(int mode, uint32_t code, int p1, int block, int variant, int x, int y, int s) {
  int index;
  if (mode == 0) {
    index = GrSymCodeToIndex(code);
    if (block >= 8) block = OrientOf(x, y, SlotRec(index));
  } else if (mode == 1) {
    index = SymCodeToIndexAlt(code);
  } else {
    index = SymCodeToIndex(code, p1);
    variant = GetSymVariant(code, p1, nullptr);
  }
  if (index < 0) return SymDraw{};
  return FromSlot(index, variant, block, p1, s);
}

int gMemoDepth = 0;     // compositions running (an area's cells run inside one)
uint64_t gMemoGen = 1;  // what another generation left is stale

// The resolutions of the running composition (the first one is nothing), found again by what they came from.
std::vector<SymDraw> gDraws;
struct DrawKey {
  uint64_t gen, key;
  int32_t index;
};
const int DRAW_KEY_BITS = 10;
DrawKey gDrawKeys[1 << DRAW_KEY_BITS];

// A reference into gDraws is good only while the list does not move; every adding may move it. The moves are
// counted, and a span that holds a reference counts as a fault any move that happened under it.
uint32_t gDrawMoves = 0;
int gMovesUnderHold = 0;
struct DrawHold {
  const uint32_t moves = gDrawMoves;
  ~DrawHold() {
    if (gDrawMoves != moves) gMovesUnderHold++;
  }
};

/** Adds a resolution to gDraws; its index. */
int AddDraw(const SymDraw& d) {
  const SymDraw* was = gDraws.data();
  gDraws.push_back(d);
  if (gDraws.data() != was) gDrawMoves++;
  return (int)gDraws.size() - 1;
}

/** Inside a composition: the index in gDraws of what (code, p1, block) of cell (x, y, z) draws at scale s. */
int DrawIndex(uint32_t code, int p1, int block, int hide, int x, int y, int z, int s, int* counter) {
  int variant;
  const int mode = PickSym(code, &p1, &block, hide, x, y, z, &s, &variant, counter);
  if (mode < 0) return 0;
  const bool keyed = variant >= 0 && variant < 256 && block >= 0 && block < 16 && p1 >= 0 && p1 < (1 << 30);
  const uint64_t key = (uint64_t)code | (uint64_t)mode << 16 | (uint64_t)s << 18 | (uint64_t)block << 21 |
                       (uint64_t)variant << 25 | (uint64_t)p1 << 33;
  DrawKey& k = gDrawKeys[(key * 0x9E3779B97F4A7C15ull) >> (64 - DRAW_KEY_BITS)];
  if (keyed && k.gen == gMemoGen && k.key == key) return k.index;
  const int index = AddDraw(ResolvePicked(mode, code, p1, block, variant, x, y, s));
  if (keyed) k = {gMemoGen, key, index};
  return index;
}

/** A cell of the composition's region: its drawn code, look and resolutions, each worked out when first asked for. */
struct GridCell {
  uint64_t gen;
  uint32_t drawCode;
  int32_t flat, own;  // its code with state 0, and its look (own state and block): indexes in gDraws, -1 not yet
  int32_t flatCounter, ownCounter;
  int32_t hasLook;
  CellLook look;
};
/** The cells a composition reads: columns x0 .., rows y0 .., levels z0 .. (w x h x levels). */
struct Grid {
  int x0, y0, z0, w, h, levels;
  std::vector<GridCell> cells;
};
Grid gGrid;

/** The cell's entry when it lies in the running composition's region, else null. */
GridCell* GridAt(int x, int y, int z) {
  if (!gMemoDepth) return nullptr;
  const unsigned u = (unsigned)(x - gGrid.x0), v = (unsigned)(y - gGrid.y0), l = (unsigned)(z - gGrid.z0);
  if (u >= (unsigned)gGrid.w || v >= (unsigned)gGrid.h || l >= (unsigned)gGrid.levels) return nullptr;
  GridCell& g = gGrid.cells[((size_t)l * gGrid.h + v) * gGrid.w + u];
  if (g.gen != gMemoGen) {
    g.gen = gMemoGen;
    g.drawCode = GetDrawCode(x, y, z);
    g.flat = g.own = -1;
    g.hasLook = 0;
  }
  return &g;
}

/** Whether a plane's box meets the window. */
bool Meets(const SymDraw::Box& b, const Window& w) {
  return b.x0 <= b.x1 && b.x0 <= w.right && b.x1 >= w.left && b.y0 <= w.bottom && b.y1 >= w.top;
}

/** The rest of `DrawSymPlane` once resolved: the placeholder, or the parts of the plane that meet the window. */
int DrawResolved(const SymDraw& d, int counter, uint32_t code, int dx, int dy, int plane, int x, int y, int z,
                 uint32_t* flagsOut) {
  if (flagsOut) *flagsOut = 0;
  if (d.kind == SymDraw::NONE) return 0;
  const int s = d.s;
  if (d.kind == SymDraw::MISSING) {
    DrawMissingSym(code, d.p1, dx, dy, plane, s);
    return 0;
  }
  const SymBlock& blk = *d.blk;
  const int zi = d.zi, zoom = 1 << zi, parts = d.parts;
  if (flagsOut) *flagsOut = blk.flags;
  RandLcg(-(x ^ (y * 8)));
  const Window win = {dx * s, 32 * s + dx * s - 1, dy * s, 16 * s + dy * s - 1};
  // Most planes asked for have nothing that reaches this cell's tile.
  if (plane < 1 || plane > 5 || !Meets(d.reach[plane], win)) return 0;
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

}  // namespace

int DrawSymPlane(uint32_t code, int p1, int block, int dx, int dy, int plane, int hide, int x, int y, int z, int s,
                 uint32_t* flagsOut) {
  int counter;
  if (gMemoDepth) {
    const int index = DrawIndex(code, p1, block, hide, x, y, z, s, &counter);
    const DrawHold hold;
    return DrawResolved(gDraws[index], counter, code, dx, dy, plane, x, y, z, flagsOut);
  }
  int variant;
  const int mode = PickSym(code, &p1, &block, hide, x, y, z, &s, &variant, &counter);
  const SymDraw d = mode < 0 ? SymDraw{} : ResolvePicked(mode, code, p1, block, variant, x, y, s);
  return DrawResolved(d, counter, code, dx, dy, plane, x, y, z, flagsOut);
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
  gMissingCount++;
  if (s > 1) ClearTile1();
  DrawPlaceholderGlyphs(code, p1);
  if (s == 1) return;
  if (s == 4) ClearTile2();
  EnlargeTile1to2();
  if (s == 4) EnlargeTile2to4();
}

void DrawTileGlyph(int x, int y, int glyph, PixColor colour) {
  // The glyphs as rows of bits (bit c for column c), read from their pictures once.
  struct Bits {
    int rows = 0;
    uint8_t row[8] = {};
  };
  static const std::vector<Bits> kBits = [] {
    std::vector<Bits> bits(128);
    for (const Glyph& g : kGlyphs) {
      Bits& b = bits[g.number];
      int dx = 0;
      b.rows = 1;
      for (const char* r = g.rows; *r; r++) {
        if (*r == '/') {
          b.rows++, dx = 0;
          continue;
        }
        if (*r == '#') b.row[b.rows - 1] |= (uint8_t)(1 << dx);
        dx++;
      }
    }
    return bits;
  }();
  if (glyph < 0 || glyph >= (int)kBits.size()) return;
  const Bits& b = kBits[glyph];
  for (int dy = 0; dy < b.rows; dy++) {
    const int t = y + dy;
    if (t < 0 || t >= 16) continue;
    for (unsigned bits = b.row[dy]; bits; bits &= bits - 1) {
      const int u = x + __builtin_ctz(bits);
      if (u >= 0 && u < 32) CellTile1[(15 - t) * 32 + u] = colour;
    }
  }
}

//--- A whole cell: the planes of its levels in their fixed order

namespace {

const uint32_t LAST_ELEM_CODE = 12799;
const int PLANE4_BRIDGE_BELOW = 0x2000, PLANE4_ROOF_ABOVE = 0x1000;  // plane 4 asks for the other order
const uint32_t SYM_NO_ZUG_ABOVE = 0x4000;  // vehicles of a train on this code do not rise into the cell above
const int RISE_ROWS = 12;                   // a picture rises at most this many rows above its cell

bool IsZugMarker(uint32_t c) { return c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST; }

/** The look of the cell (x, y, z) whose drawn code is `code`. */
CellLook LookAt(int x, int y, int z, uint32_t code) {
  CellLook l{code, 0, 0, CODE_EMPTY};
  l.p1 = GetElemState(x, y, z, code, &l.p2);
  l.ov = GetOverlayCode(code, l.p1);
  return l;
}

/** The drawn look of a cell: through `GetDrawCode`, so a train shows the code under it. */
CellLook DrawnLookAt(int x, int y, int z) {
  GridCell* g = GridAt(x, y, z);
  if (!g) return LookAt(x, y, z, GetDrawCode(x, y, z));
  if (!g->hasLook) {
    g->look = LookAt(x, y, z, g->drawCode);
    g->hasLook = 1;
  }
  return g->look;
}

/** The resolution of a cell of the region: own false its drawn code with state 0, true its look. */
int CellDraw(GridCell* g, int x, int y, int z, int hide, int s, bool own) {
  if (own && !g->hasLook) {
    g->look = LookAt(x, y, z, g->drawCode);
    g->hasLook = 1;
  }
  int32_t& index = own ? g->own : g->flat;
  if (index < 0) {
    int c;
    index = own ? DrawIndex(g->look.code, g->look.p1, g->look.p2, hide, x, y, z, s, &c)
                : DrawIndex(g->drawCode, 0, 0, hide, x, y, z, s, &c);
    (own ? g->ownCounter : g->flatCounter) = c;
  }
  return index;
}

/**
 * Plane n of the cell (x, y, z), drawn with the shift (dx, dy): own false its drawn code with state 0, own true
 * its look (the code with its state and block).
 */
int CellPlane(int x, int y, int z, int dx, int dy, int n, int hide, int s, bool own) {
  GridCell* g = GridAt(x, y, z);
  if (!g) {
    const CellLook l = own ? DrawnLookAt(x, y, z) : CellLook{GetDrawCode(x, y, z), 0, 0, CODE_EMPTY};
    return DrawSymPlane(l.code, l.p1, l.p2, dx, dy, n, hide, x, y, z, s, nullptr);
  }
  const int index = CellDraw(g, x, y, z, hide, s, own);
  const DrawHold hold;
  return DrawResolved(gDraws[index], own ? g->ownCounter : g->flatCounter, own ? g->look.code : g->drawCode, dx, dy,
                      n, x, y, z, nullptr);
}

/** Whether plane 2 or 3 of a resolution, shifted by (dx, dy), reaches into the tile. */
bool Reaches23(const SymDraw& d, int dx, int dy) {
  if (d.kind != SymDraw::BLOCK) return false;
  const int s = d.s;
  const Window win = {dx * s, 32 * s + dx * s - 1, dy * s, 16 * s + dy * s - 1};
  return Meets(d.reach[2], win) || Meets(d.reach[3], win);
}

/** Index 0, 1, 2 of the member of scale 1, 2, 4 in the families below. */
int Member(int s) { return s == 1 ? 0 : s == 2 ? 1 : 2; }

typedef void (*VehFn)(uint32_t, uint32_t, int, int, int, int, int);
typedef void (*VehEndFn)(uint32_t, uint32_t, int, int, int, int);
const VehFn kSide[] = {DrawVehSide1, DrawVehSide2, DrawVehSide4};
const VehFn kDiagA[] = {DrawVehDiagA1, DrawVehDiagA2, DrawVehDiagA4};
const VehFn kDiagB[] = {DrawVehDiagB1, DrawVehDiagB2, DrawVehDiagB4};
const VehEndFn kEnd[] = {DrawVehEnd1, DrawVehEnd2, DrawVehEnd4};
const VehFn kSideUp[] = {DrawVehSideUp1, DrawVehSideUp2, DrawVehSideUp4};
const VehFn kDiagAUp[] = {DrawVehDiagAUp1, DrawVehDiagAUp2, DrawVehDiagAUp4};
const VehFn kDiagBUp[] = {DrawVehDiagBUp1, DrawVehDiagBUp2, DrawVehDiagBUp4};
const VehEndFn kEndUp[] = {DrawVehEndUp1, DrawVehEndUp2, DrawVehEndUp4};

/** The pieces of a cell, at most ZUG_DRAW_PIECES. */
int PieceCount(const ZugDrawInfo& p) { return std::max(0, std::min<int>(p.count, ZUG_DRAW_PIECES)); }
int Plain(const ZugDrawInfo& p, int k) { return (p.flags[k] & 0x10000) ? 1 : 0; }

/** One level of the cell (x, y) being composed, with the looks of the cell and of the cells above and below. */
struct Level {
  const CellLook& cell;
  const CellLook& above;
  const CellLook& below;
  int hide, x, y, z, s;

  const CellLook& Look(int j) const { return j == 0 ? cell : j < 0 ? above : below; }
  /** Plane n of the cell i columns right and j rows below; the cell and the rows just above and below with their states. */
  int Plane(int i, int j, int n, uint32_t* flags = nullptr) const {
    if (i == 0 && j >= -1 && j <= 1) {
      const CellLook& l = Look(j);
      return DrawSymPlane(l.code, l.p1, l.p2, 0, 16 * j, n, hide, x, y + j, z, s, flags);
    }
    if (flags) *flags = 0;  // asked for only of the cell and the rows beside it
    return CellPlane(x + i, y + j, z, -32 * i, 16 * j, n, hide, s, false);
  }
  /** Plane n of a code of row j with state 0 (the stateless look of a cell). */
  int PlaneOf(uint32_t code, int j, int n) const {
    return DrawSymPlane(code, 0, 0, 0, 16 * j, n, hide, x, y + j, z, s, nullptr);
  }
  /** Plane n of the overlay of row j's cell, when it has one. */
  void Overlay(int j, int n) const {
    const CellLook& l = Look(j);
    if (l.ov != CODE_EMPTY) PlaneOf(l.ov, j, n);
  }
  /**
   * Base plane n of row j's cell: the element's alternative picture, drawn as on the ground level and
   * with symbols shown. atOrigin passes the position (0, 0), which only seeds the generator.
   */
  void Base(int j, int n, bool atOrigin = false) const {
    const CellLook& l = Look(j);
    if (l.code > LAST_GRSET_CODE) return;
    DrawSymPlane(l.code, j < 0 ? l.p1 : 0, 0, 0, 16 * j, n, 0, atOrigin ? 0 : x, atOrigin ? 0 : y + j, 0, -s, nullptr);
  }
  /** The level's empty fill and the background under the cell. */
  void Fill(bool keepLower) const {
    if (!keepLower) FillTile(GetFarbe(z == 0 ? 131 : 177), s);
    gTileBg(x, y, s);
  }
  /** What a plane-4 reorder left out: t 1 the cell above's planes 3 and 2 now, t 2 the cell below's planes 1 and 2. */
  void Reordered(int t) const {
    if (t & 2) Base(1, 1), Overlay(1, 1), Plane(0, 1, 1);
    if (t & 1) Base(-1, 3), Overlay(-1, 3), Plane(0, -1, 3);
    if (t & 2) Base(1, 2);
    if (t & 1) Base(-1, 2);
  }
};

/** The end views of the pieces: those running N first to last, then those running S last to first. */
void EndPieces(const ZugDrawInfo& p, int s) {
  const int n = PieceCount(p), m = Member(s);
  for (int k = 0; k < n; k++)
    if (p.dirs[k] & 0x01) kEnd[m](p.codes[k], p.dirs[k], p.pos[k].first, p.pos[k].last, p.pos[k].start, Plain(p, k));
  for (int k = n - 1; k >= 0; k--)
    if (p.dirs[k] & 0x02) kEnd[m](p.codes[k], p.dirs[k], p.pos[k].first, p.pos[k].last, p.pos[k].start, Plain(p, k));
}

/** The vehicles of the train on the cell below where they rise into this cell, with their speckles. */
void RisingPieces(const ZugDrawInfo& p, int s, int counter) {
  const int n = PieceCount(p), m = Member(s);
  for (int k = 0; k < n; k++) {
    const uint32_t d = p.dirs[k];
    const int x0 = p.pos[k].first, x1 = p.pos[k].last, dx = p.pos[k].start, plain = Plain(p, k);
    if (d & 0x20) kDiagAUp[m](p.codes[k], d, x0, x1, dx, plain, p.flagB);
    else if (d & 0x80) kDiagBUp[m](p.codes[k], d, x0, x1, dx, plain, p.flagB);
    else if (d & 0x0C) kSideUp[m](p.codes[k], d, x0, x1, dx, plain, p.flagB);
    else if (d & 0x01) kEndUp[m](p.codes[k], d, x0, x1, dx, plain);
  }
  for (int k = n - 1; k >= 0; k--) {
    const uint32_t d = p.dirs[k];
    const int x0 = p.pos[k].first, x1 = p.pos[k].last, dx = p.pos[k].start, plain = Plain(p, k);
    if (d & 0x02) kEndUp[m](p.codes[k], d, x0, x1, dx, plain);
    else if (d & 0x10) kDiagAUp[m](p.codes[k], d, x0, x1, dx, plain, p.flagB);
    else if (d & 0x40) kDiagBUp[m](p.codes[k], d, x0, x1, dx, plain, p.flagB);
  }
  if (p.flagA)
    for (int k = 0; k < n; k++)
      DrawVehSpeckle(p.codes[k], p.dirs[k], p.pos[k].first, p.pos[k].last, p.pos[k].start, 1, s, counter);
}

}  // namespace

void ComposeElemBase(const CellLook& cell, const CellLook& above, const CellLook& below, int hide, int x, int y, int z,
                     int s) {
  const Level L{cell, above, below, hide, x, y, z, s};
  L.Fill(false);
  L.Base(1, 1);
  if (below.code != CODE_EMPTY) L.Plane(0, 1, 1);
  L.Overlay(1, 1);
  L.Base(-1, 3);
  L.Overlay(-1, 3);
  L.Plane(0, -1, 3);
  DrawSymPlane(cell.code, 0, 0, 0, 0, 3, hide, x, y, z, -s, nullptr);
  DrawSymPlane(cell.code, 0, 0, 0, 0, 2, hide, x, y, z, -s, nullptr);
}

int ComposeCellBase(const CellLook& cell, const CellLook& above, const CellLook& below, int hide, int x, int y, int z,
                    int s) {
  const Level L{cell, above, below, hide, x, y, z, s};
  if (cell.code <= LAST_ELEM_CODE) {
    if (SlotRec(SymCodeToIndexAlt(cell.code & CC_KIND_MASK)))
      ComposeElemBase(cell, above, below, hide, x, y, z, s);
    else
      L.Fill(false);  // else the tile would still show the cell composed before
  } else {
    const bool seeThrough = (cell.code == CC_SEE1 || cell.code == CC_SEE2) && z > NETZ_Z_MIN;
    L.Fill(seeThrough);
    L.Base(1, 1);
    L.Overlay(1, 1);
    L.Plane(0, 1, 1);
    L.PlaneOf(below.code, 1, 4);
    L.Base(-1, 3);
    L.Overlay(-1, 3);
    L.Plane(0, -1, 3);
  }
  L.Overlay(0, 3);
  L.Plane(0, 0, 3);
  uint32_t flags = 0;
  if (L.Plane(0, 0, 4, &flags) > 0) {
    if (flags & PLANE4_ROOF_ABOVE) return 1;
    if (flags & PLANE4_BRIDGE_BELOW) return 2;
  }
  L.Base(1, 2, true);
  L.Base(-1, 2, true);
  L.Overlay(-1, 2);
  L.Plane(0, -1, 2);
  L.Plane(1, -1, 2);
  L.Plane(-1, -1, 2);
  L.Plane(1, 0, 3);
  L.Plane(-1, 0, 3);
  L.Overlay(0, 2);
  L.Plane(0, 0, 2);
  return 0;
}

void ComposeTrainCell(const CellLook& cell, const CellLook& above, const CellLook& below, const ZugDrawInfo& p,
                      int counter, int hide, int x, int y, int z, int s) {
  const Level L{cell, above, below, hide, x, y, z, s};
  const int t = ComposeCellBase(cell, above, below, hide, x, y, z, s);
  const int n = PieceCount(p), m = Member(s);
  const bool endsFirst = n > 0 && ((p.dirs[0] & 0x01) || (p.dirs[n - 1] & 0x02));
  if (endsFirst) EndPieces(p, s);
  for (int k = 0; k < n; k++) {
    const uint32_t d = p.dirs[k];
    const int x0 = p.pos[k].first, x1 = p.pos[k].last, dx = p.pos[k].start, plain = Plain(p, k);
    if (d & 0x0C) {
      if (cell.code != CODE_EMPTY) kSide[m](p.codes[k], d, x0, x1, dx, plain, p.flagB);
      else if (s == 1) DrawVehSideLow1(p.codes[k], d, x0, x1, dx);
      else if (s == 2) DrawVehSideLow2(p.codes[k], d, x0, x1, dx);
      // Zoom 4 has a low member of its own, the zoom-2 picture enlarged: the zoom-2 member drawn here would
      // fill half of the 128-pixel tile and leave the vehicle at half size over no track.
      else DrawVehSideLow4(p.codes[k], d, x0, x1, dx);
    } else if (d & 0x30) {
      kDiagA[m](p.codes[k], d, x0, x1, dx, plain, p.flagB);
    } else if (d & 0xC0) {
      kDiagB[m](p.codes[k], d, x0, x1, dx, plain, p.flagB);
    }
  }
  if (!endsFirst) EndPieces(p, s);
  if (p.flagA)
    for (int k = 0; k < n; k++)
      DrawVehSpeckle(p.codes[k], p.dirs[k], p.pos[k].first, p.pos[k].last, p.pos[k].start, 0, s, counter);
  if (t) {
    L.Plane(0, 0, 4);
    L.Reordered(t);
  }
}

void BeginCompose(int x1, int y1, int x2, int y2, int z1, int z2) {
  if (gMemoDepth++ > 0) return;
  // The cells composed read one column beside them, the row above and the rows below that pictures rise from.
  gGrid.x0 = x1 - 1, gGrid.y0 = y1 - 1, gGrid.z0 = z1;
  gGrid.w = std::max(0, x2 - x1 + 3), gGrid.h = std::max(0, y2 - y1 + 2 + RISE_ROWS);
  gGrid.levels = std::max(0, z2 - z1 + 1);
  const size_t n = (size_t)gGrid.w * gGrid.h * gGrid.levels;
  if (gGrid.cells.size() < n) gGrid.cells.resize(n);  // each cell is filled when first read
  gMemoGen++;
  gDraws.clear();
  AddDraw(SymDraw{});  // index 0: nothing to draw
}

void EndCompose() {
  if (gMemoDepth > 0) gMemoDepth--;
}

void ComposeCell(HDC dc, int px, int py, int x, int y, int zTo, int zFrom, int markerFlags, int w) {
  const EditView* v = GetEditView(w);
  if (!v) return;
  BeginCompose(x, y, x, y, std::min(zFrom, zTo), zTo);
  struct End {
    ~End() { EndCompose(); }
  } end;
  const int hide = v->symbolsShown ? 0 : 1;
  const int zs = std::min(v->zoom, GetMaxZoom());
  const int s = zs >= 4 ? 4 : zs >= 2 ? 2 : 1;
  if (zFrom < zTo) markerFlags |= 16;  // seen through cells above: the blit shows the night lights

  for (int z = zFrom; z <= zTo; z++) {
    CellLook below = DrawnLookAt(x, y + 1, z);
    const CellLook above = DrawnLookAt(x, y - 1, z);
    CellLook cell{CODE_EMPTY, 0, 0, CODE_EMPTY};
    const Level L{cell, above, below, hide, x, y, z, s};
    uint32_t c = GetNetz(x, y, z);
    if (!IsZugMarker(c)) {
      if (c <= LAST_FLAGGED) c &= ~0x4000u;
      cell = LookAt(x, y, z, c);
      const int t = ComposeCellBase(cell, above, below, hide, x, y, z, s);
      if (t) {
        L.Reordered(t);
        L.Overlay(-1, 2);
        L.Plane(0, -1, 2);
        L.Plane(1, -1, 2);
        L.Plane(-1, -1, 2);
      }
    } else {
      ZugDrawInfo pieces;
      c = GetZugDrawRec(x, y, z, &pieces, (CellCode)c);
      int counter = 0;
      AnimSymPhase(x, y, z, c, &counter);
      cell = LookAt(x, y, z, c);
      ComposeTrainCell(cell, above, below, pieces, counter, hide, x, y, z, s);
    }
    L.Plane(0, 0, 2);
    L.Plane(1, 0, 2);
    L.Plane(-1, 0, 2);
    L.Plane(1, 1, 3);
    L.Plane(-1, 1, 3);
    L.Overlay(1, 3);
    L.Plane(0, 1, 3);

    if (y < NETZ_XY_MAX && IsZugMarker(GetNetz(x, y + 1, z))) {
      ZugDrawInfo pieces;
      const CellCode under = GetZugDrawRec(x, y + 1, z, &pieces, GetNetz(x, y + 1, z));
      if (!(GetSymFlags(under) & SYM_NO_ZUG_ABOVE)) {
        int counter = 0;  // the speckles of that train go with its own cell's counter
        AnimSymPhase(x, y + 1, z, under, &counter);
        RisingPieces(pieces, s, counter);
      }
      if (L.PlaneOf(under, 1, 4) > 0) {
        L.Base(-1, 3);
        L.Overlay(-1, 3);
        L.Plane(0, -1, 3);
        L.Plane(0, 0, 3);
        L.Plane(0, 0, 2);
        L.Plane(1, 0, 2);
        L.Plane(-1, 0, 2);
        L.Base(-1, 2);
      }
    }

    L.Plane(1, -1, 5);
    L.Plane(-1, -1, 5);
    L.Plane(0, -1, 5);
    L.Plane(1, 0, 5);
    L.Plane(-1, 0, 5);
    L.Plane(0, 0, 5);

    below = DrawnLookAt(x, y + 1, z);
    L.Plane(1, 1, 2);
    L.Plane(-1, 1, 2);
    L.Plane(0, 1, 2);

    // Pictures rise from the rows below, most of them not this far. A row whose three cells have nothing that
    // reaches this tile draws nothing: of its calls only the generator's seeding counts, and of that only the
    // last seeding of the rows, which stands when the loop ends.
    int seedX = 0, seedY = 0;
    bool seedDue = false;
    for (int j = 2; j <= RISE_ROWS && y + j <= NETZ_XY_MAX; j++) {
      GridCell *gr = GridAt(x + 1, y + j, z), *gl = GridAt(x - 1, y + j, z), *gc = GridAt(x, y + j, z);
      if (gr && gl && gc) {
        // Each lookup may add to the list and move it: the references are taken once all three are done.
        const int ir = CellDraw(gr, x + 1, y + j, z, hide, s, false);
        const int il = CellDraw(gl, x - 1, y + j, z, hide, s, false);
        const int ic = CellDraw(gc, x, y + j, z, hide, s, true);
        const DrawHold hold;
        const SymDraw &dr = gDraws[ir], &dl = gDraws[il], &dc = gDraws[ic];
        // The row's last call that seeds: the cell's own, else the left neighbour's, else the right one's.
        const bool seeds = dc.kind == SymDraw::BLOCK || dl.kind == SymDraw::BLOCK || dr.kind == SymDraw::BLOCK;
        const int sx = dc.kind == SymDraw::BLOCK ? x : dl.kind == SymDraw::BLOCK ? x - 1 : x + 1;
        if (!Reaches23(dr, -32, 16 * j) && !Reaches23(dl, 32, 16 * j) && !Reaches23(dc, 0, 16 * j)) {
          if (seeds) seedX = sx, seedY = y + j, seedDue = true;
          continue;
        }
        if (seeds) seedDue = false;  // the row's own calls seed
      }
      for (int n : {3, 2}) {
        L.Plane(1, j, n);
        L.Plane(-1, j, n);
        CellPlane(x, y + j, z, 0, 16 * j, n, hide, s, true);
      }
    }
    if (seedDue) RandLcg(-(seedX ^ (seedY * 8)));
  }

  const int bits = GridMarkBits(x, y, zFrom);
  if (s == 1) BlitTile1(dc, px, py, w, markerFlags, bits);
  else if (s == 2) BlitTile2(dc, px, py, w, markerFlags, bits);
  else BlitTile4(dc, px, py, w, markerFlags, bits);
}

void SetTileBgHook(TileBgFn fn) { HookNoteSet(__func__, fn != nullptr); gTileBg = fn ? fn : TileBgSample; }

int GetDrawMovesUnderHold() { return gMovesUnderHold; }

void ResetDrawHoldCheck() {
  gMovesUnderHold = 0;
  if (!gMemoDepth) std::vector<SymDraw>().swap(gDraws);  // the next composition grows the list from nothing
}

int GetMissingSymCount() { return gMissingCount; }
void ResetMissingSymCount() { gMissingCount = 0; }
