// The landscape symbols (see landscape.h). Drawn in zoom-1 units with the shared shapes: ground pieces
// (water, fields, roads, paving) lie in plane 3 and fill the cell to its edges where a neighbour of the
// same kind joins them; what stands on the ground is drawn in plane 2, gets its shadow and gives what
// rises above the cell to the cell above. A family draws design d (the code's offset in its range / 2)
// from parameters; `alt` is the odd code of the pair.
#include "tools/symgen/landscape.h"

#include <algorithm>

#include "tools/symgen/shapes.h"

namespace symgen {

namespace {

/** The i-th of an array's colours, wrapping. */
template <size_t N>
uint32_t Pick(const uint32_t (&a)[N], int i) {
  return Rgb(a[(size_t)Mod(i, (int64_t)N)]);
}

/** A ground pattern of two colours: the second at the pixels a stable hash picks (one in `every`). */
Pattern Speckled(uint32_t base, uint32_t dot, int every, int salt) {
  Pattern p;
  p.w = 8, p.h = 8;
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) p.v.push_back(Hash(x, y, salt, every) == 0 ? dot : base);
  return p;
}
/** Lines of a second colour every `period` rows (vertical: columns). */
Pattern Rows(uint32_t base, uint32_t line, int period, bool vertical) {
  Pattern p;
  p.w = vertical ? period : 1, p.h = vertical ? 1 : period;
  for (int i = 0; i < period; i++) p.v.push_back(i == 0 ? line : base);
  return p;
}
/** Paving stones: joints in a darker colour, rows offset by half a stone. */
Pattern Stones(uint32_t stone, int w, int h) {
  Pattern p;
  p.w = 2 * w, p.h = 2 * h;
  const uint32_t joint = Darker(stone, 45);
  for (int y = 0; y < 2 * h; y++)
    for (int x = 0; x < 2 * w; x++) {
      const int sx = y >= h ? (x + w / 2) % w : x % w;
      p.v.push_back(y % h == 0 || sx == 0 ? joint : stone);
    }
  return p;
}

const uint32_t kGrass = 0x5E9A3C, kEarth = 0x8A7048, kSand = 0xC8B07A, kAsphalt = 0x56585C;

//--- Plants

const uint32_t kLeafColours[] = {0x3A7A2A, 0x2E6A34, 0x4A8A30, 0x5A8A28, 0x3E7040, 0x6A9A38};
const uint32_t kNeedleColours[] = {0x245A30, 0x1E4A2A, 0x2C6238, 0x345A3A};

enum TreeKind { ROUND, POPLAR, CONIFER, BIRCH, FRUIT, AUTUMN, WILLOW, DEAD };

/** A tree standing at x (its foot on row 2), of size 0..2, a kind and a leaf colour. */
void Tree(Canvas* c, int x, int size, TreeKind kind, uint32_t leaf, int salt) {
  const int r = 3 + 2 * size, trunkH = 3 + size;
  const uint32_t trunk = kind == BIRCH ? Rgb(0xE8E8E0) : Rgb(0x5A4028);
  auto shaded = [&](int px, int py) {
    const int k = Hash(px, py, salt, 6);
    return k == 0 ? Lighter(leaf, 35) : k == 1 ? Darker(leaf, 30) : leaf;
  };
  switch (kind) {
    case CONIFER: {
      Box(c, 2, x, 2, x, 3, trunk);
      const int h = 8 + 4 * size, w = 3 + 2 * size;
      for (int t = 0; t < 3; t++) {  // three tiers, each narrower
        const int base = 3 + t * h / 4, ww = w - t * w / 3;
        Poly(c, 2, {x - ww, base, x + ww + 1, base, x + 1, base + h / 2 + 1, x, base + h / 2 + 1}, t == 1 ? Lighter(leaf, 12) : leaf);
      }
      break;
    }
    case POPLAR:
      Box(c, 2, x, 2, x, 2 + trunkH, trunk);
      Blob(c, 2, x, 4 + trunkH + r, std::max(2, r / 2), r + 2, shaded);
      break;
    case DEAD:
      Box(c, 2, x, 2, x, 8 + 2 * size, trunk);
      c->Line(2, x * c->zoom(), (5 + size) * c->zoom(), (x - 3) * c->zoom(), (9 + size) * c->zoom(), trunk);
      c->Line(2, x * c->zoom(), (7 + size) * c->zoom(), (x + 3) * c->zoom(), (11 + size) * c->zoom(), trunk);
      break;
    case WILLOW:
      Box(c, 2, x, 2, x, 2 + trunkH, trunk);
      Blob(c, 2, x, 3 + trunkH + r / 2, r + 1, r, shaded);
      for (int dx = -r; dx <= r; dx += 2) Box(c, 2, x + dx, 2 + trunkH - 1, x + dx, 3 + trunkH + r / 2, Darker(leaf, 15));
      break;
    default: {
      Box(c, 2, x, 2, x, 2 + trunkH, trunk);
      const uint32_t crown = kind == AUTUMN ? Rgb(0xC07828) : leaf;
      Blob(c, 2, x, 2 + trunkH + r, r, r, [&](int px, int py) { return kind == AUTUMN ? (Hash(px, py, salt, 4) ? crown : Rgb(0xA04818)) : shaded(px, py); });
      if (kind == FRUIT)
        for (int i = 0; i < 5; i++) Box(c, 2, x - r + 1 + Hash(i, size, salt, 2 * r - 1), 3 + trunkH + Hash(i, 7, salt, 2 * r - 1), x - r + 1 + Hash(i, size, salt, 2 * r - 1), 3 + trunkH + Hash(i, 7, salt, 2 * r - 1), Rgb(0xC82818));
    }
  }
}

/** Trees and plants of a park: kind d % 8, one to three trees, three sizes. */
void DrawPark(Canvas* c, int d, int) {
  const TreeKind kind = (TreeKind)(d % 8);
  const int count = 1 + d / 8 % 3, size = d / 24 % 3;
  static const int kAt[3][3] = {{16, 0, 0}, {10, 23, 0}, {6, 16, 26}};
  for (int i = 0; i < count; i++) Tree(c, kAt[count - 1][i], count == 3 ? std::min(size, 1) : size, kind, Pick(kLeafColours, d + i), d * 3 + i);
}

/** Deciduous trees in groups. */
void DrawDeciduous(Canvas* c, int d, int) {
  static const TreeKind kKinds[6] = {ROUND, POPLAR, BIRCH, FRUIT, AUTUMN, WILLOW};
  const int count = 1 + d / 6 % 3, size = d / 18 % 3;
  static const int kAt[3][3] = {{16, 0, 0}, {9, 23, 0}, {6, 15, 25}};
  for (int i = 0; i < count; i++)
    Tree(c, kAt[count - 1][i], count == 3 ? std::min(size, 1) : size, kKinds[(d + i * (d / 18)) % 6], Pick(kLeafColours, d / 6 + i), d * 5 + i);
}

/** Conifers: one to four, three sizes, four shades; the larger designs stand in undergrowth. */
void DrawConifers(Canvas* c, int d, int) {
  const int count = 1 + d % 4, size = d / 4 % 3;
  if (d >= 48) Box(c, 3, 0, 1, 31, 6, Speckled(Rgb(0x4A6A30), Rgb(0x6A8A3A), 3, d));  // forest floor
  static const int kAt[4][4] = {{16, 0, 0, 0}, {10, 22, 0, 0}, {6, 16, 26, 0}, {4, 12, 20, 28}};
  for (int i = 0; i < count; i++)
    Tree(c, kAt[count - 1][i], count >= 3 ? std::min(size, 1) : size, CONIFER, Pick(kNeedleColours, d / 12 + i), d * 7 + i);
}

/** Low plants and stones: bushes, hedges, flower beds, rocks, tall grass, reeds, stumps. */
void DrawLowPlants(Canvas* c, int d, int) {
  static const uint32_t kFlowers[] = {0xE03030, 0xF0D020, 0xE070C0, 0xF0F0F0, 0x8050D0};
  const uint32_t leaf = Pick(kLeafColours, d / 9);
  auto leafy = [&](int x, int y) { return Hash(x, y, d, 4) == 0 ? Lighter(leaf, 30) : leaf; };
  switch (d % 9) {
    case 0: Blob(c, 2, 16, 6, 6, 4, leafy); break;
    case 1:
      for (int i = 0; i < 3; i++) Blob(c, 2, 7 + 9 * i, 5 + (i & 1) * 2, 4, 3, leafy);
      break;
    case 2: Box(c, 2, 2, 3, 29, 8, leaf), Blob(c, 2, 16, 8, 14, 2, leafy); break;
    case 3:
      Box(c, 3, 4, 3, 27, 12, Rgb(0x6A4A30));
      Box(c, 3, 5, 4, 26, 11, Speckled(leaf, Pick(kFlowers, d / 9), 3, d));
      break;
    case 4: Blob(c, 2, 16, 5, 6, 3, [&](int x, int y) { return Hash(x, y, d, 5) ? Rgb(0x8A8680) : Rgb(0xB0ACA4); }); break;
    case 5:
      for (int i = 0; i < 4; i++) Disc(c, 2, 6 + 7 * i, 4 + (i & 1) * 4, 2 + (i & 1), 2, Rgb(i & 1 ? 0x9A968E : 0x7A7670));
      break;
    case 6:
      for (int x = 3; x < 30; x += 2) Box(c, 2, x, 2 + (x & 3 ? 0 : 2), x, 7 + Hash(x, 0, d, 4), Hash(x, 1, d, 3) ? Rgb(0x8AA040) : Rgb(0xB0B050));
      break;
    case 7:
      for (int x = 4; x < 28; x += 3) {
        Box(c, 2, x, 2, x, 10 + Hash(x, 2, d, 4), Rgb(0x6A8040));
        Box(c, 2, x, 9 + Hash(x, 2, d, 4), x, 10 + Hash(x, 2, d, 4), Rgb(0x7A4A28));  // the reed heads
      }
      break;
    default:
      Disc(c, 2, 16, 4, 4, 2, Rgb(0x6A4A30));
      Disc(c, 2, 16, 5, 3, 1, Rgb(0xC8A870));  // the cut
  }
}

//--- Ground, water and ground cover

/** Fills a piece of the cell in plane 3: 0 whole, 1..4 the triangles lower left, upper right, upper left, lower right, 5..8 the halves bottom, top, left, right. */
void GroundPiece(Canvas* c, int piece, const Pattern& p) {
  switch (piece) {
    case 1: Poly(c, 3, {0, 0, 32, 0, 0, 16}, p); break;
    case 2: Poly(c, 3, {32, 0, 32, 16, 0, 16}, p); break;
    case 3: Poly(c, 3, {0, 0, 32, 16, 0, 16}, p); break;
    case 4: Poly(c, 3, {0, 0, 32, 0, 32, 16}, p); break;
    case 5: Box(c, 3, 0, 0, 31, 7, p); break;
    case 6: Box(c, 3, 0, 8, 31, 15, p); break;
    case 7: Box(c, 3, 0, 0, 15, 15, p); break;
    case 8: Box(c, 3, 16, 0, 31, 15, p); break;
    default: Box(c, 3, 0, 0, 31, 15, p);
  }
}

/** Ground laid over the marks: grass, or dry earth in the second form; whole cells and the pieces lines need. */
void DrawGround(Canvas* c, int d, int alt) {
  const Pattern grass = Speckled(Rgb(kGrass), Rgb(0x7AB04A), 4, 11), earth = Speckled(Rgb(kEarth), Rgb(0x9A8058), 4, 12);
  // d 1 and 2: the four triangles the line tool puts beside diagonal steps (0xC602..0xC605).
  static const int kPieces[7][2] = {{0, 0}, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {0, 0}, {0, 0}};
  if (d == 5) Disc(c, 3, 16, 8, 12, 6, alt ? earth.At(0, 0) : Rgb(kGrass));
  else if (d == 6) Box(c, 3, alt ? 10 : 0, alt ? 0 : 5, alt ? 21 : 31, alt ? 15 : 10, d == 6 && alt ? earth : grass);
  else GroundPiece(c, kPieces[d][alt], d == 0 && alt ? earth : grass);
}

/** A bank between water and land: sand along the waterline, the water on one side of a shape. */
void DrawWater(Canvas* c, int d, int alt) {
  const Pattern water = Water(), deep = Rows(Rgb(0x2A5A98), Rgb(0x3A6AB0), 3, false);
  const uint32_t sand = Rgb(kSand);
  switch (d) {
    case 0: Box(c, 3, 0, 0, 31, 15, alt ? deep : water); return;
    case 1: Box(c, 3, 0, alt ? 6 : 0, 31, alt ? 15 : 9, water), Box(c, 3, 0, alt ? 4 : 10, 31, alt ? 5 : 11, sand); return;
    case 2: Box(c, 3, 0, 0, 17, 15, water), Box(c, 3, 18, 0, 19, 15, sand); break;
    case 3: Disc(c, 3, 0, 0, 19, 10, sand), Disc(c, 3, 0, 0, 17, 9, water.At(0, 0)); break;
    case 4: Disc(c, 3, 0, 16, 19, 10, sand), Disc(c, 3, 0, 16, 17, 9, water.At(0, 0)); break;
    case 5:
      Box(c, 3, 0, 0, 31, 15, water), Disc(c, 3, 0, 0, 14, 7, sand), Disc(c, 3, 0, 0, 12, 6, Rgb(kGrass));
      break;
    case 6:
      Box(c, 3, 0, 0, 31, 15, water), Disc(c, 3, 0, 16, 14, 7, sand), Disc(c, 3, 0, 16, 12, 6, Rgb(kGrass));
      break;
    case 7: GroundPiece(c, 1, water), c->Line(3, 0, 16 * c->zoom() - 1, 32 * c->zoom() - 1, 0, sand); break;
    case 8: GroundPiece(c, 3, water), c->Line(3, 0, 0, 32 * c->zoom() - 1, 16 * c->zoom() - 1, sand); break;
    case 9: Disc(c, 3, 16, 8, 13, 6, sand), Disc(c, 3, 16, 8, 11, 5, water.At(0, 0)); break;
    case 10:
      Box(c, 3, 0, 0, 31, 15, water);
      for (int x = 3; x < 30; x += 3) Box(c, 2, x, 3 + (x & 1), x, 9 + Hash(x, 3, d, 3), Rgb(0x6A8040));
      break;
    case 11: Box(c, 3, 0, 0, 31, 15, water), Box(c, 2, 10, 2, 21, 15, Rgb(0x8A6A44)), Box(c, 2, 10, 2, 10, 15, Rgb(0x6A4A2A)); break;
    case 12:
      Box(c, 3, 0, 0, 31, 15, water);
      Poly(c, 2, {8, 6, 24, 6, 21, 3, 11, 3}, Rgb(0x9A5A30)), Box(c, 2, 11, 6, 21, 6, Rgb(0xC89A60));
      break;
    case 13:
      if (alt) Box(c, 3, 8, 0, 23, 15, water), Box(c, 3, 7, 0, 7, 15, sand), Box(c, 3, 24, 0, 24, 15, sand);
      else Box(c, 3, 0, 4, 31, 11, water), Box(c, 3, 0, 3, 31, 3, sand), Box(c, 3, 0, 12, 31, 12, sand);
      return;
    case 14:
      if (alt) Box(c, 3, 13, 0, 18, 15, water);
      else Box(c, 3, 0, 6, 31, 9, water);
      return;
    case 15:
      Box(c, 3, 0, 0, 31, 15, water);
      for (int i = 0; i < 5; i++) Disc(c, 2, 5 + 5 * i, 4 + Hash(i, 0, d, 8), 2, 1, Rgb(0x4A9A3A));
      LampAt(c, 15, 8, 0xF0F0F0, LAMP_WHITE);  // a water lily's flower
      break;
    case 16: Box(c, 3, 0, 0, 31, 15, water), Disc(c, 3, 16, 8, 9, 4, sand), Tree(c, 16, 0, ROUND, Rgb(kLeafColours[0]), d); break;
    case 17:
      Box(c, 3, 0, 0, 31, 15, water);
      for (int i = 0; i < 4; i++) Disc(c, 2, 6 + 7 * i, 4 + Hash(i, 1, d, 7), 2, 1, Rgb(0x8A8680));
      break;
    default:
      Box(c, 3, 0, 0, 31, 15, water), Box(c, 2, 0, 6, 31, 8, Rgb(0x9A968E));
      Box(c, 2, 0, 3, 31, 5, Rgb(0xE0ECF4));  // the foam below the weir
  }
  c->CropToCell(3);  // shores and corners end at the cell's edges, where the next piece goes on
  if (alt) c->MirrorX();
}

/** Fields and ground cover, rows of crops in many colours, meadows, gardens, orchards, vineyards. */
void DrawFields(Canvas* c, int d, int alt) {
  static const uint32_t kCrops[] = {0xC8B050, 0x7A9A40, 0x8A6A40, 0xD0C080, 0x98B048, 0xB8A040, 0x6A8A50};
  const uint32_t crop = Pick(kCrops, d / 11), line = Darker(crop, 35);
  switch (d % 11) {
    case 0: Box(c, 3, 0, 0, 31, 15, Rows(crop, line, 3, alt != 0)); break;
    case 1: Box(c, 3, 0, 0, 31, 15, Speckled(Rgb(kGrass), Rgb(0xF0E060), 5, d)); break;
    case 2:
      Box(c, 3, 0, 0, 31, 15, Rgb(0x6A4A30));
      for (int y = 1; y < 16; y += 4) Box(c, 3, 1, y, 30, y + 2, Speckled(Rgb(0x4A8A30), Rgb(0xE04040), 4, d + y));
      break;
    case 3:
      Box(c, 3, 0, 0, 31, 15, Speckled(Rgb(kGrass), Rgb(0x7AB04A), 4, d));
      for (int x = 6; x < 32; x += 10) Tree(c, x, 0, FRUIT, Rgb(kLeafColours[2]), d + x);
      break;
    case 4: Box(c, 3, 0, 0, 31, 15, Rows(Rgb(0x7A5A38), Rgb(0x5A3E24), 2, alt != 0)); break;
    case 5:
      Box(c, 3, 0, 0, 31, 15, Rgb(0x8A6A44));
      for (int y = 2; y < 15; y += 4) Box(c, 2, 1, y, 30, y + 1, Rgb(0x4A7A30));  // vines on their wires
      break;
    case 6:
      for (int i = 0; i < 4; i++) Box(c, 3, (i % 2) * 16, (i / 2) * 8, (i % 2) * 16 + 15, (i / 2) * 8 + 7, Rows(Pick(kCrops, d + i), Darker(Pick(kCrops, d + i), 30), 2, i & 1));
      break;
    case 7: Box(c, 3, 0, 0, 31, 15, Speckled(Rgb(0x8A7A50), Rgb(0xA07AA0), 3, d)); break;  // heath
    case 8: Box(c, 3, 0, 0, 31, 15, Speckled(Rgb(0xD8C890), Rgb(0xC0B078), 3, d)); break;  // stubble
    case 9:
      Box(c, 3, 0, 0, 31, 15, Speckled(Rgb(kGrass), Rgb(0x7AB04A), 4, d));
      for (int i = 0; i < 3; i++) Disc(c, 2, 7 + 9 * i, 6, 3, 2, Rgb(0xE8E0C8));  // hay bales
      break;
    default: Box(c, 3, 0, 0, 31, 15, Speckled(Rgb(0x7A9A40), Rgb(0x5A7A30), 2, d));
  }
}

/** Bare ground: sand, gravel, rock, scree, mud, snow, each in a few shades. */
void DrawBareGround(Canvas* c, int d, int alt) {
  static const uint32_t kBases[7][2] = {{0xD0B880, 0xE0C890}, {0x9A968C, 0x7A766C}, {0x7A7670, 0x9A968E},
                                        {0xA8A49A, 0x6A665E}, {0x6A5438, 0x5A4428}, {0xF0F4F8, 0xD0DCE8},
                                        {0xB89A60, 0xA08048}};
  const int k = d % 7, shade = d / 7;
  const uint32_t base = Lighter(Rgb(kBases[k][0]), 8 * (shade % 3)), dot = Rgb(kBases[k][1]);
  Box(c, 3, 0, 0, 31, 15, Speckled(base, dot, k == 1 || k == 3 ? 2 : 4, d * 2 + alt));
  if (k == 2)
    for (int i = 0; i < 3; i++) Disc(c, 2, 6 + 10 * i, 5 + Hash(i, 2, d, 5), 4, 3, Rgb(0x8A8680));
}

//--- Buildings

const uint32_t kWallColours[] = {0xE0D4B8, 0xC8B49A, 0xB05A40, 0xD8D4C8, 0xE8E0A0, 0xA8B8C0, 0xC89A78, 0x9A8C80};
const uint32_t kRoofColours[] = {0xA04030, 0x5A4A48, 0x486070, 0x6A6A6A, 0x8A3A28, 0x3A4A3A};

enum Roof { GABLE, HIP, FLAT, SHED };

/** A building from x0 to x1 over `floors` floors of floorH rows, a roof of a kind and height, windows and shadow. */
void House(Canvas* c, int x0, int x1, int floors, int floorH, Roof roof, int roofH, uint32_t wall, uint32_t roofC, int salt) {
  const int top = 2 + floors * floorH;
  Box(c, 2, x0, 2, x1, top - 1, wall);
  Box(c, 2, x0, 2, x1, 2, Darker(wall, 40));  // the plinth
  switch (roof) {
    case GABLE: Poly(c, 2, {x0 - 1, top, x1 + 2, top, (x0 + x1 + 1) / 2 + 1, top + roofH, (x0 + x1 + 1) / 2, top + roofH}, roofC); break;
    case HIP: Poly(c, 2, {x0 - 1, top, x1 + 2, top, x1 - roofH + 1, top + roofH, x0 + roofH, top + roofH}, roofC); break;
    case SHED: Poly(c, 2, {x0 - 1, top, x1 + 2, top, x1 + 2, top + roofH, x0 - 1, top + 1}, roofC); break;
    default: Box(c, 2, x0 - 1, top, x1 + 1, top, Darker(wall, 50));
  }
  Fronts(c, x0, x1, 3, floors, floorH, salt);
}

/** Houses of a village: four widths, one or two floors, three roofs, eight walls, six roofs. */
void DrawHouses(Canvas* c, int d, int) {
  const int w = 12 + d % 4 * 4, floors = 1 + d / 4 % 2;
  const Roof roof = (Roof)(d / 8 % 3);
  House(c, 16 - w / 2, 15 + w / 2, floors, 5, roof, roof == FLAT ? 0 : 4 + d % 2, Pick(kWallColours, d / 24 + d), Pick(kRoofColours, d), d);
}

/** Buildings of a town: two to five floors, wide fronts, shops with awnings on the ground floor. */
void DrawTownBuildings(Canvas* c, int d, int) {
  const int floors = 2 + d % 4, w = 20 + d / 4 % 3 * 5;
  const Roof roof = d / 12 % 3 == 0 ? GABLE : d / 12 % 3 == 1 ? FLAT : HIP;
  const int x0 = 16 - w / 2, x1 = 15 + w / 2;
  House(c, x0, x1, floors, 5, roof, roof == FLAT ? 0 : 3, Pick(kWallColours, d + d / 4), Pick(kRoofColours, d / 3), d + 100);
  if (d / 36 % 2) Box(c, 2, x0, 6, x1, 7, Pick(kRoofColours, d + 2));  // a shop's awning
}

/** Farm and works: barns, silos, tanks, sheds, glasshouses, a works hall with a chimney. */
void DrawFarmsAndWorks(Canvas* c, int d, int) {
  const uint32_t wall = Pick(kWallColours, d + 3), roofC = Pick(kRoofColours, d);
  switch (d % 6) {
    case 0: House(c, 4, 27, 1, 8, GABLE, 7, Rgb(0x8A4A30), roofC, d), Box(c, 2, 13, 2, 18, 8, Rgb(0x5A3020)); break;
    case 1:
      Box(c, 2, 10, 2, 21, 26, Rgb(0xB8B8B0)), Box(c, 2, 10, 2, 11, 26, Rgb(0xD8D8D0));
      Disc(c, 2, 16, 26, 6, 2, Rgb(0x8A8A84));
      break;
    case 2:
      for (int i = 0; i < 2; i++) Box(c, 2, 3 + 14 * i, 2, 14 + 14 * i, 11, Rgb(0xD8D8D0)), Disc(c, 2, 9 + 14 * i, 11, 6, 2, Rgb(0xB0B0A8));
      break;
    case 3: House(c, 6, 25, 1, 6, SHED, 3, wall, roofC, d); break;
    case 4:
      Box(c, 2, 3, 2, 28, 9, Rgb(0xB8D8E0));
      for (int x = 3; x <= 28; x += 5) Box(c, 2, x, 2, x, 9, Rgb(0x707880));
      Poly(c, 2, {2, 10, 30, 10, 16, 14, 15, 14}, Rgb(0xC8E0E8));
      break;
    default:
      House(c, 2, 22, 2, 5, FLAT, 0, wall, roofC, d);
      Box(c, 2, 25, 2, 27, 14, Rgb(0x8A4A38)), Box(c, 2, 25, 14, 27, 14, Rgb(0x303030));
  }
}

//--- Railway, station and roads

const uint32_t kPlatformColours[] = {0xB8B0A0, 0x9C9890, 0xC8BCA8, 0xA8A8A8, 0xB8A088};

/** The platform surface in plane 3 with the white safety line along the edge (bottom 0, top 1, none 2). */
void Platform(Canvas* c, int edge, uint32_t surface) {
  Box(c, 3, 0, 0, 31, 15, Stones(surface, 8, 4));
  if (edge == 0) Box(c, 3, 0, 1, 31, 1, Rgb(0xF0F0E8)), Box(c, 3, 0, 0, 31, 0, Darker(surface, 60));
  if (edge == 1) Box(c, 3, 0, 14, 31, 14, Rgb(0xF0F0E8)), Box(c, 3, 0, 15, 31, 15, Darker(surface, 60));
}

/** Station and railway furniture: platforms, canopies, benches, lamps, signs, fences, masts, cabinets. */
void DrawRailway(Canvas* c, int d, int) {
  const uint32_t surface = Pick(kPlatformColours, d / 10);
  switch (d % 10) {
    case 0: Platform(c, 0, surface); break;
    case 1: Platform(c, 1, surface); break;
    case 2: Platform(c, 2, surface); break;  // the plain platform the stop rows place beside a stop
    case 3:
      Platform(c, 2, surface);
      for (int x : {5, 26}) Box(c, 2, x, 2, x, 13, Rgb(0x505458));
      Box(c, 2, 1, 14, 30, 16, Pick(kRoofColours, d / 10)), Box(c, 2, 1, 14, 30, 14, Darker(Pick(kRoofColours, d / 10), 40));
      LampAt(c, 15, 13, 0xFFF0C0, LAMP_WHITE);
      break;
    case 4:
      Platform(c, 2, surface);
      Box(c, 2, 9, 5, 22, 5, Rgb(0x8A6038)), Box(c, 2, 9, 7, 22, 8, Rgb(0x8A6038));
      Box(c, 2, 10, 2, 10, 4, Rgb(0x404040)), Box(c, 2, 21, 2, 21, 4, Rgb(0x404040));
      break;
    case 5:
      Platform(c, 2, surface);
      Box(c, 2, 15, 2, 15, 16, Rgb(0x404448)), Box(c, 2, 14, 16, 17, 17, Rgb(0x404448));
      LampAt(c, 15, 15, 0xFFF0C0, LAMP_YELLOW), LampAt(c, 16, 15, 0xFFF0C0, LAMP_YELLOW);
      break;
    case 6:
      Platform(c, 2, surface);
      Box(c, 2, 8, 2, 8, 10, Rgb(0x707478)), Box(c, 2, 23, 2, 23, 10, Rgb(0x707478));
      Box(c, 2, 6, 10, 25, 15, Rgb(0x2050A0)), Box(c, 2, 8, 12, 23, 13, Rgb(0xF0F0F0));  // the name board
      break;
    case 7:
      for (int x = 1; x < 32; x += 5) Box(c, 2, x, 3, x, 10, Rgb(0x606870));
      Box(c, 2, 0, 6, 31, 6, Rgb(0x808890)), Box(c, 2, 0, 9, 31, 9, Rgb(0x808890));
      break;
    case 8:
      Box(c, 2, 4, 2, 5, 28, Rgb(0x5A6068)), Box(c, 2, 4, 24, 28, 25, Rgb(0x5A6068));  // the catenary mast
      Box(c, 2, 26, 20, 26, 24, Rgb(0x303438)), Box(c, 2, 0, 20, 31, 20, Rgb(0x202428));
      break;
    default:
      Box(c, 2, 12, 2, 19, 10, Rgb(0x8A9490)), Box(c, 2, 12, 10, 19, 10, Rgb(0x6A7470));
      LampAt(c, 18, 8, 0x60E060, LAMP_COOL);
  }
}

/** Station buildings: a ticket hall, stairs down, a lift, a footbridge, a shelter, a signal box. */
void DrawStationBuildings(Canvas* c, int d, int) {
  const uint32_t wall = Pick(kWallColours, d + 1), roofC = Pick(kRoofColours, d + 2);
  switch (d % 6) {
    case 0:
      House(c, 3, 28, 1, 8, HIP, 5, wall, roofC, d);
      Disc(c, 2, 16, 12, 2, 2, Rgb(0xF4F4EC));  // the clock over the door
      break;
    case 1:
      Box(c, 3, 8, 2, 23, 13, Rgb(0x505458));
      for (int y = 3; y < 13; y += 2) Box(c, 3, 9, y, 22, y, Rgb(0xA8A49C));  // steps down
      Box(c, 2, 7, 2, 7, 13, Rgb(0x808890)), Box(c, 2, 24, 2, 24, 13, Rgb(0x808890));
      break;
    case 2: Box(c, 2, 11, 2, 20, 24, Rgb(0xA8C8D8)), Box(c, 2, 11, 24, 20, 26, Rgb(0x505458)), Box(c, 2, 11, 2, 11, 24, Rgb(0x505458)); break;
    case 3:
      for (int x : {3, 28}) Box(c, 2, x, 2, x + 1, 20, Rgb(0x707478));
      Box(c, 2, 0, 20, 31, 24, Rgb(0x8A9098)), Box(c, 2, 0, 25, 31, 25, Rgb(0x505458));
      break;
    case 4:
      Box(c, 2, 6, 2, 25, 11, Rgb(0xA8C8D8)), Box(c, 2, 4, 12, 27, 13, roofC);
      Box(c, 2, 6, 2, 6, 11, Rgb(0x505458)), Box(c, 2, 25, 2, 25, 11, Rgb(0x505458));
      break;
    default:
      House(c, 8, 23, 1, 6, FLAT, 0, Rgb(0xB05A40), roofC, d);
      Box(c, 2, 7, 8, 24, 14, Rgb(0xA8C8D8)), Box(c, 2, 6, 15, 25, 17, roofC);  // the glazed upper floor
      Fronts(c, 8, 23, 9, 1, 6, d + 7);
  }
}

/** Roads and their markings: straight pieces both ways, junctions, crossings, parking, bus bays, paths. */
void DrawRoads(Canvas* c, int d, int alt) {
  static const uint32_t kSurfaces[] = {kAsphalt, 0x6A6C70, 0x8C8A84, 0x4A4C52};
  const uint32_t tar = Pick(kSurfaces, d / 12), white = Rgb(0xF0F0F0), kerb = Rgb(0xA8A8A0);
  auto alongX = [&]() {
    Box(c, 3, 0, 2, 31, 13, tar), Box(c, 3, 0, 1, 31, 1, kerb), Box(c, 3, 0, 14, 31, 14, kerb);
  };
  auto alongY = [&]() { Box(c, 3, 6, 0, 25, 15, tar), Box(c, 3, 5, 0, 5, 15, kerb), Box(c, 3, 26, 0, 26, 15, kerb); };
  switch (d % 12) {
    case 0: alongX(); for (int x = 2; x < 32; x += 8) Box(c, 3, x, 7, x + 3, 7, white); break;
    case 1: alongY(); for (int y = 1; y < 16; y += 6) Box(c, 3, 15, y, 16, y + 2, white); break;
    case 2: alongX(), Box(c, 3, 6, 0, 25, 15, tar); break;
    case 3: alongX(), Box(c, 3, 6, 8, 25, 15, tar); break;
    case 4: alongX(); for (int x = 4; x < 28; x += 4) Box(c, 3, x, 3, x + 1, 12, white); break;  // zebra crossing
    case 5:
      Box(c, 3, 0, 1, 31, 14, Rgb(0x5A5C60));
      for (int x = 0; x < 32; x += 6) Box(c, 3, x, 2, x, 13, white);
      break;
    case 6: alongX(), Box(c, 3, 4, 3, 27, 5, Rgb(0xE8C820)), Box(c, 2, 28, 2, 28, 12, Rgb(0x707478)), Box(c, 2, 26, 12, 30, 15, Rgb(0x20A050)); break;
    case 7: alongX(), Box(c, 3, 8, 7, 21, 8, white), Poly(c, 3, {22, 5, 26, 8, 22, 11}, white); break;
    case 8: Box(c, 3, 0, 5, 31, 10, Rgb(0xC0A878)); break;        // a footpath
    case 9: Box(c, 3, 0, 5, 31, 10, Rgb(0xA04838)), Box(c, 3, 0, 7, 31, 8, Rgb(0xB85848)); break;  // a cycle path
    case 10: Disc(c, 3, 16, 8, 15, 8, tar), Disc(c, 3, 16, 8, 7, 4, Rgb(kGrass)); break;   // a roundabout
    default: Box(c, 3, 0, 0, 31, 15, Stones(Rgb(0x8A8478), 4, 2)); break;                    // cobbles
  }
  if (alt) c->MirrorX();
}

//--- Small things

/** Street lamps: a single arm, a double arm, a floodlight mast, a bollard light. */
void DrawLamps(Canvas* c, int d, int) {
  const uint32_t post = Rgb(0x404448);
  switch (d % 4) {
    case 0: Box(c, 2, 15, 2, 15, 15, post), Box(c, 2, 15, 16, 18, 16, post), LampAt(c, 18, 15, 0xFFF0C0, LAMP_YELLOW); break;
    case 1:
      Box(c, 2, 15, 2, 15, 16, post), Box(c, 2, 12, 16, 19, 16, post);
      LampAt(c, 12, 15, 0xFFF0C0, LAMP_YELLOW), LampAt(c, 19, 15, 0xFFF0C0, LAMP_YELLOW);
      break;
    case 2:
      Box(c, 2, 15, 2, 16, 28, post), Box(c, 2, 12, 28, 19, 30, Rgb(0x303438));
      for (int x = 13; x <= 18; x++) LampAt(c, x, 29, 0xF0F8FF, LAMP_WHITE);
      break;
    default:
      for (int x : {8, 16, 24}) Box(c, 2, x, 2, x + 1, 5, post), LampAt(c, x, 5, 0xFFF0C0, LAMP_YELLOW);
  }
}

/** Road signs on a post: stop, give way, speed limit, no entry, information. */
void DrawSigns(Canvas* c, int d, int) {
  Box(c, 2, 15, 2, 15, 9, Rgb(0x707478));
  switch (d % 5) {
    case 0:
      Poly(c, 2, {13, 9, 18, 9, 20, 11, 20, 15, 18, 17, 13, 17, 11, 15, 11, 11}, Rgb(0xC82020));
      Box(c, 2, 13, 13, 18, 13, Rgb(0xF0F0F0));
      break;
    case 1: Poly(c, 2, {10, 17, 22, 17, 16, 9}, Rgb(0xC82020)), Poly(c, 2, {12, 16, 20, 16, 16, 11}, Rgb(0xF0F0F0)); break;
    case 2: Disc(c, 2, 16, 13, 5, 4, Rgb(0xC82020)), Disc(c, 2, 16, 13, 3, 3, Rgb(0xF0F0F0)), Box(c, 2, 15, 12, 16, 14, Rgb(0x202020)); break;
    case 3: Disc(c, 2, 16, 13, 5, 4, Rgb(0xC82020)), Box(c, 2, 13, 13, 19, 13, Rgb(0xF0F0F0)); break;
    default: Box(c, 2, 11, 9, 20, 16, Rgb(0x2050C0)), Box(c, 2, 15, 10, 16, 13, Rgb(0xF0F0F0)), Box(c, 2, 15, 15, 16, 15, Rgb(0xF0F0F0));
  }
}

/** A standing person at x, of a coat colour. */
void Person(Canvas* c, int x, uint32_t coat) {
  Box(c, 2, x, 2, x, 4, Rgb(0x303040)), Box(c, 2, x + 1, 2, x + 1, 4, Rgb(0x303040));
  Box(c, 2, x, 5, x + 1, 8, coat);
  Box(c, 2, x, 9, x + 1, 10, Rgb(0xE0B898));
}

/** People: one waiting, a pair, a group. */
void DrawPeople(Canvas* c, int d, int) {
  static const uint32_t kCoats[] = {0xC03030, 0x3050A0, 0x40A050, 0xE0A020, 0x806040};
  const int n = 1 + d;
  for (int i = 0; i < n; i++) Person(c, 16 - 3 * n + 6 * i + 1, Pick(kCoats, d + 2 * i));
}

/** Paving: whole cells for the line tool's straight pieces, the shapes of its diagonal and transition pieces. */
void DrawPaving(Canvas* c, int d, int) {
  static const uint32_t kStones[] = {0xB8B4AC, 0xA89880, 0xC0B8A8};
  const Pattern p = Stones(Pick(kStones, d), 6, 3);
  switch (d) {
    case 2: Poly(c, 3, {0, 0, 32, 0, 32, 16, 16, 16, 0, 8}, p); break;  // a transition beside a step
    case 5: Poly(c, 3, {0, 0, 16, 0, 32, 16, 16, 16}, p); break;         // diagonal
    case 6: Poly(c, 3, {0, 0, 32, 0, 32, 8, 16, 16, 0, 16}, p); break;
    default: Box(c, 3, 0, 0, 31, 15, p);
  }
  if (d == 3) Disc(c, 3, 16, 8, 3, 2, Rgb(0x505458));  // a manhole
  if (d == 4)
    for (int x : {6, 16, 26}) Box(c, 2, x, 2, x + 1, 5, Rgb(0x606468));  // bollards
  if (d == 7) Box(c, 2, 11, 2, 20, 5, Rgb(0x8A6A44)), Blob(c, 2, 16, 8, 5, 3, [](int, int) { return Rgb(0x4A8A30); });
}

/** Hedges, fences and walls along both ways, and a gate. */
void DrawHedgesAndFences(Canvas* c, int d, int) {
  const uint32_t leaf = Rgb(kLeafColours[1]), wood = Rgb(0x7A5A38), stone = Rgb(0x9A948A);
  auto leafy = [&](int x, int y) { return Hash(x, y, d, 4) == 0 ? Lighter(leaf, 30) : leaf; };
  switch (d) {
    case 0: Box(c, 2, 0, 3, 31, 7, leaf), Blob(c, 2, 16, 8, 16, 2, leafy); break;
    case 1: Box(c, 2, 13, 0, 18, 15, leaf), Box(c, 2, 13, 15, 18, 19, leafy(0, 0)); break;
    case 2: Box(c, 2, 0, 3, 18, 7, leaf), Box(c, 2, 13, 3, 18, 15, leaf); break;
    case 3: Box(c, 2, 0, 6, 31, 6, wood), Box(c, 2, 0, 9, 31, 9, wood); for (int x = 1; x < 32; x += 5) Box(c, 2, x, 3, x, 10, wood); break;
    case 4: Box(c, 2, 15, 0, 16, 15, wood); for (int y = 1; y < 16; y += 4) Box(c, 2, 14, y, 17, y + 6, wood); break;
    case 5: for (int x = 1; x < 32; x += 3) Box(c, 2, x, 3, x + 1, 9, Rgb(0xF0F0E8)); Box(c, 2, 0, 6, 31, 6, Rgb(0xD8D8D0)); break;
    case 6: Box(c, 2, 0, 3, 31, 8, Stones(stone, 4, 2)), Box(c, 2, 0, 9, 31, 9, Lighter(stone, 30)); break;
    case 7: Box(c, 2, 13, 0, 18, 15, Stones(stone, 3, 2)), Box(c, 2, 13, 15, 18, 17, Lighter(stone, 30)); break;
    default:
      Box(c, 2, 2, 3, 4, 12, stone), Box(c, 2, 27, 3, 29, 12, stone);
      for (int x = 6; x < 26; x += 3) Box(c, 2, x, 4, x, 10, Rgb(0x303438));
      Box(c, 2, 5, 10, 26, 10, Rgb(0x303438));
  }
}

/** Structures of elevated track: piers, an arch, abutments, stairs, railings and a noise wall. */
void DrawElevated(Canvas* c, int d, int) {
  const uint32_t concrete = Rgb(0xA8A49C), dark = Rgb(0x86827A);
  switch (d) {
    case 0: Box(c, 2, 13, 2, 18, 14, concrete), Box(c, 2, 17, 2, 18, 14, dark), Box(c, 2, 11, 14, 20, 15, Rgb(0xC4C0B8)); break;
    case 1:
      for (int x : {5, 22}) Box(c, 2, x, 2, x + 4, 13, concrete), Box(c, 2, x + 3, 2, x + 4, 13, dark);
      Box(c, 2, 3, 13, 28, 15, Rgb(0xC4C0B8));
      break;
    case 2:
      Box(c, 2, 0, 2, 31, 15, Stones(Rgb(0xB07050), 4, 2));
      Box(c, 2, 9, 2, 22, 8, Rgb(0x3A3430));  // the arch's opening
      Disc(c, 2, 16, 8, 7, 4, Rgb(0x3A3430));
      break;
    case 3: Poly(c, 2, {0, 2, 32, 2, 32, 15, 0, 15}, Stones(concrete, 8, 4)), Box(c, 2, 0, 15, 31, 15, Rgb(0xC4C0B8)); break;
    case 4: Box(c, 2, 9, 0, 22, 15, Stones(concrete, 4, 4)), Box(c, 2, 20, 0, 22, 15, dark); break;
    case 5:
      for (int s = 0; s < 6; s++) Box(c, 2, 6 + 3 * s, 2, 25, 3 + 2 * s, s & 1 ? concrete : dark);
      break;
    case 6: Box(c, 2, 0, 12, 31, 12, Rgb(0x505458)); for (int x = 0; x < 32; x += 4) Box(c, 2, x, 8, x, 12, Rgb(0x505458)); break;
    case 7: Box(c, 2, 15, 0, 15, 15, Rgb(0x505458)), Box(c, 2, 16, 0, 16, 15, Rgb(0x707478)); break;
    default:
      Box(c, 2, 0, 2, 31, 20, Rgb(0x6A8A70));
      for (int x = 0; x < 32; x += 8) Box(c, 2, x, 2, x, 20, Rgb(0x4A5A50));
  }
}

//--- The ranges

struct Range {
  uint32_t first, last;
  void (*draw)(Canvas* c, int design, int alt);
  int rows;     // cell rows above the cell the pictures rise into
  bool mirror;  // the odd code of a pair is the even one mirrored
};

const Range kRanges[] = {
    {0xC514, 0xC525, DrawElevated, 1, true},       {0xC600, 0xC60D, DrawGround, 1, false},
    {0xC700, 0xC725, DrawWater, 1, false},          {0xC800, 0xC88F, DrawPark, 1, true},
    {0xC900, 0xC907, DrawLamps, 1, true},           {0xCA00, 0xCA09, DrawSigns, 1, true},
    {0xCB00, 0xCB6D, DrawFields, 1, false},         {0xCC00, 0xCC45, DrawBareGround, 1, false},
    {0xCD00, 0xCDC7, DrawRailway, 1, true},         {0xCE00, 0xCE19, DrawStationBuildings, 1, true},
    {0xCF00, 0xCF49, DrawRoads, 1, false},          {0xD000, 0xD005, DrawPeople, 1, true},
    {0xD100, 0xD165, DrawDeciduous, 1, true},       {0xD200, 0xD259, DrawLowPlants, 1, true},
    {0xD300, 0xD3A1, DrawConifers, 1, true},        {0xD400, 0xD491, DrawHouses, 1, true},
    {0xD500, 0xD5B9, DrawTownBuildings, 1, true},   {0xD600, 0xD62F, DrawFarmsAndWorks, 1, true},
    {0xD700, 0xD711, DrawPaving, 1, true},          {0xD800, 0xD811, DrawHedgesAndFences, 1, true},
};

const Range* RangeOf(uint32_t code) {
  for (const Range& r : kRanges)
    if (code >= r.first && code <= r.last) return &r;
  return nullptr;
}

void DrawLandscape(Canvas* c, uint32_t code, int) {
  const Range* r = RangeOf(code);
  if (!r) return;
  const int d = (int)(code - r->first) / 2, alt = (int)(code - r->first) & 1;
  r->draw(c, d, alt);
  if (alt && r->mirror) c->MirrorX();
  Finish(c);
}

}  // namespace

std::vector<SymEntry> LandscapeEntries(const std::set<uint32_t>& taken) {
  std::vector<SymEntry> out;
  for (const Range& r : kRanges)
    for (uint32_t code = r.first; code <= r.last; code++)
      if (!taken.count(code)) out.push_back({BUNDLE_SPECIAL, code, 0, 0, DrawLandscape, 1, r.rows});
  return out;
}

std::vector<uint32_t> LandscapeRangeStarts() {
  std::vector<uint32_t> out;
  for (const Range& r : kRanges) out.push_back(r.first);
  return out;
}

}  // namespace symgen
