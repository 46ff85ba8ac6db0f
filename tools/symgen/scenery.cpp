// The special symbols (see scenery.h). Drawn in zoom-1 units scaled by the zoom, so the three zooms show
// the same picture; ground pieces (water, roads, fields) go to plane 3, what stands on the ground to
// plane 2, and what rises above the cell to the cell above (plane 1) by the canvas' spill.
#include "tools/symgen/scenery.h"

#include <algorithm>
#include <cstdio>

#include "tools/symgen/shapes.h"

namespace symgen {

namespace {

//--- Style groups: styles 1-2, 3-4, 5-6, 7-8 add 0, 256, 512, 768 to the code

int Group(uint32_t code) { return (int)((code >> 8) - 0xC1) & 3; }

const uint32_t kWalls[4] = {0xC8B49A, 0xB05A40, 0xD8D4C8, 0x8C8C88};
const uint32_t kRoofs[4] = {0xA04030, 0x5A4A48, 0x486070, 0x6A6A6A};
const uint32_t kLeaves[4] = {0x3A7A2A, 0x2E6A34, 0x4A8A30, 0x8A7A2A};

uint32_t Wall(uint32_t code) { return Rgb(kWalls[Group(code)]); }
uint32_t Roof(uint32_t code) { return Rgb(kRoofs[Group(code)]); }
uint32_t Leaf(uint32_t code, int x, int y) {
  const uint32_t v = Rgb(kLeaves[Group(code)]);
  const int k = Hash(x, y, (int)code, 5);
  return k == 0 ? Lighter(v, 40) : k == 1 ? Darker(v, 30) : v;
}

/** A building: walls from x0 to x1 over floors of floorH, a roof of roofH (0 flat), windows and shadow. */
void Building(Canvas* c, uint32_t code, int x0, int x1, int y0, int floors, int floorH, int roofH, int salt) {
  const int top = y0 + floors * floorH;
  Box(c, 2, x0, y0, x1, top - 1, Wall(code));
  Box(c, 2, x0, y0, x1, y0, Darker(Wall(code), 40));  // the plinth
  if (roofH > 0) Poly(c, 2, {x0 - 1, top, x1 + 2, top, x1 - 2, top + roofH, x0 + 3, top + roofH}, Roof(code));
  else Box(c, 2, x0 - 1, top, x1 + 1, top, Darker(Wall(code), 50));
  Fronts(c, x0, x1, y0 + 1, floors, floorH, salt + (int)code);
}


//--- The scenery

void DrawHouse(Canvas* c, uint32_t code, int) {
  Building(c, code, 8, 23, 3, 1, 5, 5, 1);
  Finish(c);
}

void DrawTwoFloors(Canvas* c, uint32_t code, int) {
  Building(c, code, 6, 25, 2, 2, 5, 4, 2);
  Finish(c);
}

void DrawTownHouses(Canvas* c, uint32_t code, int) {
  Building(c, code, 1, 15, 2, 3, 5, 3, 3);
  Building(c, code + 0x100, 16, 30, 2, 4, 5, 0, 4);
  Finish(c);
}

void DrawTower(Canvas* c, uint32_t code, int) {  // rises two rows above its cell
  Building(c, code, 8, 23, 2, 8, 5, 0, 5);
  LampAt(c, 15, 43, 0xF02010, LAMP_RED);  // the obstruction light on the roof
  Finish(c);
}

void DrawStation(Canvas* c, uint32_t code, int) {
  Building(c, code, 2, 29, 2, 2, 6, 4, 6);
  // A dial over the door; the clock record draws the hands.
  Blob(c, 2, 16, 17, 3, 3, [](int, int) { return Rgb(0xF4F4EC); });
  c->attrs.flags |= 4, c->attrs.clockStyle = 0, c->attrs.clockX = 16, c->attrs.clockY = 17;
  c->attrs.clockW = 5, c->attrs.clockH = 5, c->attrs.clockPlane = 2;
  c->attrs.clockColor1 = 0x202020, c->attrs.clockColor2 = 0xC02020;
  Finish(c);
}

void DrawTree(Canvas* c, uint32_t code, int) {
  Box(c, 2, 15, 2, 16, 8, Rgb(0x5A4028));
  Blob(c, 2, 16, 13, 7, 7, [&](int x, int y) { return Leaf(code, x, y); });
  Finish(c);
}

void DrawConifer(Canvas* c, uint32_t code, int) {
  Box(c, 2, 15, 2, 16, 5, Rgb(0x5A4028));
  const uint32_t v = Darker(Rgb(kLeaves[Group(code)]), 25);
  Poly(c, 2, {8, 5, 24, 5, 16, 15}, v);
  Poly(c, 2, {10, 11, 22, 11, 16, 21}, Lighter(v, 15));
  Finish(c);
}

void DrawHedge(Canvas* c, uint32_t code, int) {
  Box(c, 2, 0, 3, 31, 7, Rgb(kLeaves[Group(code)]));
  for (int x = 1; x < 31; x += 5) Blob(c, 2, x + 2, 8, 3, 2, [&](int px, int py) { return Leaf(code, px, py); });
  Finish(c);
}

void DrawBushes(Canvas* c, uint32_t code, int) {
  for (int i = 0; i < 3; i++)
    Blob(c, 2, 7 + 9 * i, 5 + (i & 1) * 3, 4, 3, [&](int x, int y) { return Leaf(code, x, y); });
  Finish(c);
}


void DrawWaterArea(Canvas* c, uint32_t, int) { Box(c, 3, 0, 0, 31, 15, Water()); }

void DrawMeadowArea(Canvas* c, uint32_t code, int) {
  Pattern p;
  p.w = 5, p.h = 3;
  const uint32_t v = Lighter(Rgb(kLeaves[Group(code)]), 30);
  for (int i = 0; i < 15; i++) p.v.push_back(i == 7 ? Lighter(v, 40) : v);
  Box(c, 3, 0, 0, 31, 15, p);
}

void DrawBank(Canvas* c, uint32_t, int) {
  Box(c, 3, 0, 0, 31, 8, Water());
  Box(c, 3, 0, 9, 31, 10, Rgb(0xB8A878));  // the sand of the shore
  Box(c, 3, 0, 11, 31, 11, Rgb(0x8A7A50));
}

void DrawRoad(Canvas* c, uint32_t code, int) {
  Box(c, 3, 0, 2, 31, 13, Rgb(Group(code) == 3 ? 0x8A8478 : 0x606264));
  Box(c, 3, 0, 2, 31, 2, Rgb(0xA0A0A0));
  Box(c, 3, 0, 13, 31, 13, Rgb(0xA0A0A0));
  for (int x = 2; x < 32; x += 8) Box(c, 3, x, 7, x + 3, 7, Rgb(0xF0F0F0));
}

void DrawPath(Canvas* c, uint32_t, int) {
  Box(c, 3, 0, 6, 31, 9, Rgb(0xC0A878));
  for (int x = 1; x < 32; x += 6) Box(c, 3, x, 7, x, 7, Rgb(0xA08858));
}

void DrawPlatform(Canvas* c, uint32_t code, int) {
  Box(c, 3, 0, 3, 31, 12, Rgb(Group(code) & 1 ? 0x9C9890 : 0xB8B0A0));
  Box(c, 3, 0, 3, 31, 3, Rgb(0xE8E8E0));  // the safety line by the track
  Box(c, 2, 0, 2, 31, 2, Darker(Rgb(0xB8B0A0), 60));
}

void DrawWall(Canvas* c, uint32_t code, int) {
  Pattern brick;
  brick.w = 4, brick.h = 2;
  const uint32_t v = Group(code) == 1 ? Rgb(0xA85038) : Rgb(0x9A948A), j = Darker(v, 40);
  brick.v = {j, v, v, v, v, v, j, v};
  Box(c, 2, 0, 4, 31, 9, brick);
  Box(c, 2, 0, 10, 31, 10, Lighter(v, 30));
  Finish(c);
}

void DrawBridge(Canvas* c, uint32_t code, int) {
  Box(c, 2, 4, 0, 6, 5, Wall(code));  // the piers
  Box(c, 2, 25, 0, 27, 5, Wall(code));
  Box(c, 2, 0, 6, 31, 8, Darker(Wall(code), 30));  // the deck
  Box(c, 2, 0, 12, 31, 12, Rgb(0x505458));          // the railing
  for (int x = 0; x < 32; x += 4) Box(c, 2, x, 9, x, 11, Rgb(0x505458));
  Finish(c);
}

void DrawSign(Canvas* c, uint32_t code, int) {
  static const uint32_t kPlates[4] = {0x2060C0, 0x20A050, 0xE8C820, 0xC03030};
  Box(c, 2, 15, 2, 15, 9, Rgb(0x707478));
  Box(c, 2, 11, 10, 20, 15, Rgb(0xF0F0E8));
  Box(c, 2, 12, 11, 19, 14, Rgb(kPlates[Group(code)]));
  Finish(c);
}

void DrawStreetLamp(Canvas* c, uint32_t, int) {
  Box(c, 2, 15, 2, 15, 15, Rgb(0x404448));
  Box(c, 2, 15, 16, 18, 16, Rgb(0x404448));
  LampAt(c, 18, 15, 0xFFF0C0, LAMP_YELLOW);
  Finish(c);
}

void DrawFence(Canvas* c, uint32_t code, int) {
  const uint32_t v = Group(code) & 1 ? Rgb(0x7A5A38) : Rgb(0x808890);
  Box(c, 2, 0, 6, 31, 6, v);
  Box(c, 2, 0, 9, 31, 9, v);
  for (int x = 1; x < 32; x += 5) Box(c, 2, x, 3, x, 10, v);
  Finish(c);
}

/**
 * A chimney of a width with its top at (x .. x + w - 1, top); the plume rises from it. The composition
 * draws a plume only into its own cell's tile, so the top stays inside the cell.
 */
void Chimney(Canvas* c, int x, int w, int top) {
  Box(c, 2, x, 2, x + w - 1, top, Rgb(0x8A4A38));
  Box(c, 2, x, top, x + w - 1, top, Rgb(0x303030));
  c->attrs.flags |= 1, c->attrs.plumeX = x, c->attrs.plumeY = top + 1, c->attrs.plumeLength = w;
}

void DrawFactory(Canvas* c, uint32_t code, int) {
  Building(c, code, 2, 21, 2, 2, 5, 0, 7);
  for (int x = 2; x < 22; x += 5) Poly(c, 2, {x, 12, x + 5, 12, x + 5, 15}, Roof(code));  // the saw-tooth roof
  Chimney(c, 25, 3, 11);
  Finish(c);
}

void DrawChimney(Canvas* c, uint32_t, int) {
  Chimney(c, 14, 4, 10);
  Finish(c);
}

/** A clock on a post: a face, and the clock record that draws the time on it (digital or hands). */
void ClockPost(Canvas* c, bool digital) {
  Box(c, 2, 15, 2, 16, 12, Rgb(0x404448));
  if (digital) Box(c, 2, 9, 13, 22, 18, Rgb(0x181818));
  else Blob(c, 2, 16, 16, 4, 4, [](int, int) { return Rgb(0xF4F4EC); });
  c->attrs.flags |= 4, c->attrs.clockStyle = digital ? 1 | 2 : 0;
  c->attrs.clockX = 16, c->attrs.clockY = digital ? 16 : 16, c->attrs.clockW = digital ? 13 : 7;
  c->attrs.clockH = digital ? 5 : 7, c->attrs.clockPlane = 2;
  c->attrs.clockColor1 = digital ? 0xF0A020 : 0x202020, c->attrs.clockColor2 = 0xC02020;
}

void DrawDigitalClock(Canvas* c, uint32_t, int) {
  ClockPost(c, true);
  Finish(c);
}

void DrawDialClock(Canvas* c, uint32_t, int) {
  ClockPost(c, false);
  Finish(c);
}

/** Level-crossing warning lights; phase 0 dark, 1 the left lamp lit, 2 the right one. */
void DrawCrossingLights(Canvas* c, uint32_t, int) {
  const int phase = c->variant;
  Box(c, 2, 15, 2, 16, 14, Rgb(0x505458));
  Poly(c, 2, {10, 15, 22, 19, 22, 17, 10, 13}, Rgb(0xF0F0F0));  // the cross
  Poly(c, 2, {10, 17, 22, 13, 22, 15, 10, 19}, Rgb(0xD02020));
  Box(c, 2, 10, 9, 21, 11, Rgb(0x202224));
  Box(c, 2, 11, 10, 12, 10, phase == 1 ? Light(0xF02010, LAMP_RED) : Rgb(0x582020));
  Box(c, 2, 19, 10, 20, 10, phase == 2 ? Light(0xF02010, LAMP_RED) : Rgb(0x582020));
  Finish(c);
}

/** A mill wheel on a house: four sails turned by 0, 22, 45 and 67 degrees in phases 0..3. */
void DrawMill(Canvas* c, uint32_t code, int) {
  Poly(c, 2, {10, 2, 22, 2, 19, 16, 13, 16}, Wall(code));
  Box(c, 2, 15, 3, 16, 6, Rgb(0x4A3020));
  // Sail ends of the four phases, as offsets of one sail (the others turned by 90 degrees).
  static const int kEnd[4][2] = {{0, 10}, {4, 9}, {7, 7}, {9, 4}};
  const int ex = kEnd[c->variant & 3][0], ey = kEnd[c->variant & 3][1], z = c->zoom();
  const int cx = 16 * z, cy = 16 * z;
  for (int q = 0; q < 4; q++) {
    int dx = ex, dy = ey;
    for (int t = 0; t < q; t++) std::swap(dx, dy), dy = -dy;  // a quarter turn
    for (int w = 0; w < std::max(1, z); w++) c->Line(2, cx + w, cy, cx + w + dx * z, cy + dy * z, Rgb(0xE8E0D0));
  }
  Box(c, 2, 15, 15, 16, 16, Rgb(0x303030));
  Finish(c);
}

/** A flag on a mast, its cloth waving in phases 0..2. */
void DrawFlag(Canvas* c, uint32_t code, int) {
  static const uint32_t kCloth[4] = {0xC02020, 0x2050C0, 0x20A040, 0xE8C020};
  Box(c, 2, 10, 2, 10, 26, Rgb(0x909498));
  const int phase = c->variant % 3;
  for (int i = 0; i < 10; i++) {
    const int wave = (i + phase * 2) % 6 < 3 ? 0 : 1;
    Box(c, 2, 11 + i, 20 - wave, 11 + i, 25 - wave, Rgb(kCloth[Group(code)]));
  }
  Finish(c);
}

void DrawKiosk(Canvas* c, uint32_t code, int) {
  Building(c, code, 11, 20, 2, 1, 6, 0, 8);
  Box(c, 2, 10, 8, 21, 9, Rgb(0x2050A0));  // the awning
  LampAt(c, 15, 10, 0xFFF0C0, LAMP_WHITE);
  Finish(c);
}

void DrawField(Canvas* c, uint32_t code, int) {
  static const uint32_t kCrop[4] = {0xC8B050, 0x7A9A40, 0x8A6A40, 0xD0C080};
  Box(c, 3, 0, 0, 31, 15, Rgb(kCrop[Group(code)]));
  for (int y = 1; y < 16; y += 3) Box(c, 3, 0, y, 31, y, Darker(Rgb(kCrop[Group(code)]), 40));
}

void DrawPond(Canvas* c, uint32_t, int) {
  const Pattern w = Water();
  Blob(c, 3, 16, 8, 13, 6, [&](int x, int y) { return w.At(x, y); });
  Finish(c);
}

void DrawParking(Canvas* c, uint32_t, int) {
  Box(c, 3, 0, 1, 31, 14, Rgb(0x5A5C60));
  for (int x = 0; x < 32; x += 6) Box(c, 3, x, 2, x, 13, Rgb(0xE0E0E0));
  Box(c, 2, 27, 9, 30, 14, Rgb(0x2050C0));  // the sign
  Box(c, 2, 28, 10, 29, 13, Rgb(0xF0F0F0));
  Finish(c);
}

void DrawBench(Canvas* c, uint32_t, int) {
  Box(c, 2, 10, 5, 21, 5, Rgb(0x8A6038));
  Box(c, 2, 10, 7, 21, 8, Rgb(0x8A6038));
  Box(c, 2, 11, 2, 11, 4, Rgb(0x404040));
  Box(c, 2, 20, 2, 20, 4, Rgb(0x404040));
  Finish(c);
}

void DrawShelter(Canvas* c, uint32_t code, int) {
  Box(c, 2, 6, 2, 25, 11, Rgb(0xA8C8D8));  // glass
  Box(c, 2, 4, 12, 27, 13, Roof(code));
  Box(c, 2, 6, 2, 6, 11, Rgb(0x505458));
  Box(c, 2, 25, 2, 25, 11, Rgb(0x505458));
  LampAt(c, 16, 11, 0xFFF0C0, LAMP_WHITE);
  Finish(c);
}

void DrawWarehouse(Canvas* c, uint32_t code, int) {
  Building(c, code, 1, 30, 2, 2, 5, 3, 9);
  Box(c, 2, 4, 2, 9, 7, Rgb(0x6A6A60));  // loading doors
  Box(c, 2, 22, 2, 27, 7, Rgb(0x6A6A60));
  Finish(c);
}

void DrawWaterTower(Canvas* c, uint32_t code, int) {  // rises two rows above its cell
  for (int x : {11, 20}) Box(c, 2, x, 2, x, 28, Rgb(0x606468));
  Box(c, 2, 9, 28, 22, 38, Wall(code));
  Poly(c, 2, {8, 39, 23, 39, 16, 44}, Roof(code));
  LampAt(c, 15, 44, 0xF02010, LAMP_RED);
  Finish(c);
}

void DrawChurch(Canvas* c, uint32_t code, int) {  // its steeple rises two rows above the cell
  Building(c, code, 2, 19, 2, 2, 5, 5, 10);
  Box(c, 2, 21, 2, 27, 30, Wall(code));
  Poly(c, 2, {20, 31, 29, 31, 24, 42}, Roof(code));
  Fronts(c, 21, 27, 6, 3, 7, 11 + (int)code);
  Finish(c);
}

/**
 * The slots of a style group that no palette row offers but old layouts' cells become: buildings of
 * several widths, floors and roofs in the group's colours, so that a converted layout shows houses.
 */
void DrawStyledHouse(Canvas* c, uint32_t code, int) {
  const int k = (int)(code & 0xFF), half = 5 + k % 6 * 2, floors = 1 + k / 3 % 3;
  Building(c, code, 16 - half, 15 + half, 2, floors, 5, k % 2 ? 0 : 4, 20 + k);
  Finish(c);
}

/** A see-through cell of the second kind: nothing to show, but a picture, so that no placeholder is drawn. */
void DrawNothing(Canvas*, uint32_t, int) {}

//--- The program's own symbols

/** The info marker: a white i on a blue disc. */
void DrawInfoMarker(Canvas* c, uint32_t, int) {
  Blob(c, 3, 16, 8, 4, 4, [](int, int) { return Rgb(0x2050C0); });
  Box(c, 3, 16, 5, 16, 8, Rgb(0xFFFFFF));
  Box(c, 3, 16, 10, 16, 10, Rgb(0xFFFFFF));
}

/** A log point: a pen on a sheet, yellow for the first marker and orange for the second. */
void DrawLogMarker(Canvas* c, uint32_t code, int) {
  Box(c, 3, 12, 3, 19, 13, Rgb(0xF4F4EC));
  for (int y = 5; y < 12; y += 2) Box(c, 3, 13, y, 18, y, Rgb(0x808080));
  const uint32_t pen = Rgb(code == 0xC005 ? 0xE07010 : 0xE0C020);
  Poly(c, 3, {17, 4, 21, 10, 20, 11, 16, 5}, pen);
}

/** The glyphs of characters 28..31 (block 1) and 24..27 (block 2), 8 x 8, the top row first. */
const char* const kGlyphs[8][8] = {
    // 24: arrow up, 25: arrow down, 26: arrow left, 27: arrow right
    {"...##...", "..####..", ".######.", "...##...", "...##...", "...##...", "...##...", "........"},
    {"...##...", "...##...", "...##...", "...##...", ".######.", "..####..", "...##...", "........"},
    {"..#.....", ".##.....", "#######.", "#######.", ".##.....", "..#.....", "........", "........"},
    {".....#..", ".....##.", ".#######", ".#######", ".....##.", ".....#..", "........", "........"},
    // 28: bell, 29: clock, 30: lock, 31: flash
    {"...##...", "..####..", ".######.", ".######.", ".######.", "########", "...##...", "........"},
    {"..####..", ".#..#..#", "#...#..#", "#...###.", "#......#", ".#....#.", "..####..", "........"},
    {"..####..", ".#....#.", ".#....#.", "########", "###..###", "###..###", "########", "........"},
    {"....##..", "...##...", "..##....", ".######.", "....##..", "...##...", "..##....", "........"},
};

void DrawGlyphs(Canvas* c, uint32_t, int) {
  // Read by column (glyph g from column 8g), so the picture is one part covering all four glyphs.
  c->exactParts = true;
  const int first = c->block == 2 ? 0 : 4;
  Box(c, 3, 0, 0, 31, 7, Symbolic(0));
  for (int g = 0; g < 4; g++)
    for (int r = 0; r < 8; r++)
      for (int col = 0; col < 8; col++)
        if (kGlyphs[first + g][r][col] == '#') Box(c, 3, 8 * g + col, 7 - r, 8 * g + col, 7 - r, Symbolic(4));
}

//--- The table

struct Scenery {
  int offset;  // code - 0xC100 in the first style group
  void (*draw)(Canvas*, uint32_t, int);
  int rows;     // cell rows above the cell
  int phases;   // variants (animated symbols), 1 otherwise
};

const Scenery kScenery[] = {
    {0x00, DrawHouse, 1, 1},         {0x02, DrawTwoFloors, 1, 1},   {0x03, DrawTownHouses, 1, 1},
    {0x04, DrawTower, 2, 1},         {0x05, DrawStation, 1, 1},     {0x06, DrawTree, 1, 1},
    {0x07, DrawConifer, 1, 1},       {0x08, DrawHedge, 1, 1},       {0x09, DrawBushes, 1, 1},
    {0x0A, DrawWaterArea, 1, 1},     {0x0B, DrawMeadowArea, 1, 1},  {0x0C, DrawBank, 1, 1},
    {0x0E, DrawRoad, 1, 1},          {0x0F, DrawPath, 1, 1},        {0x10, DrawPlatform, 1, 1},
    {0x11, DrawWall, 1, 1},          {0x12, DrawBridge, 1, 1},      {0x13, DrawSign, 1, 1},
    {0x14, DrawStreetLamp, 1, 1},    {0x15, DrawFence, 1, 1},       {0x40, DrawFactory, 1, 1},
    {0x41, DrawChimney, 1, 1},       {0x42, DrawDigitalClock, 1, 1}, {0x43, DrawDialClock, 1, 1},
    {0x44, DrawCrossingLights, 1, 3}, {0x45, DrawMill, 1, 4},       {0x46, DrawFlag, 1, 3},
    {0x47, DrawKiosk, 1, 1},         {0x48, DrawField, 1, 1},       {0x49, DrawPond, 1, 1},
    {0x4A, DrawParking, 1, 1},       {0x4B, DrawBench, 1, 1},       {0x4C, DrawShelter, 1, 1},
    {0x4D, DrawWarehouse, 1, 1},     {0x4E, DrawWaterTower, 2, 1},  {0x4F, DrawChurch, 2, 1},
};

/** The scenery of the demo layout a fresh start shows, by code: trees, two houses, a pond, bushes. */
struct DemoScenery {
  uint32_t code;
  void (*draw)(Canvas*, uint32_t, int);
};
const DemoScenery kDemoScenery[] = {
    {0xC80A, DrawTree}, {0xC80C, DrawHouse}, {0xC810, DrawTwoFloors},
    {0xC816, DrawPond}, {0xD200, DrawBushes}, {0xD304, DrawConifer},
};

}  // namespace

std::vector<SymEntry> SceneryEntries() {
  std::vector<SymEntry> out;
  out.push_back({BUNDLE_SPECIAL, 0xC003, 0, 0, DrawInfoMarker});
  out.push_back({BUNDLE_SPECIAL, 0xC004, 0, 0, DrawLogMarker});
  out.push_back({BUNDLE_SPECIAL, 0xC005, 0, 0, DrawLogMarker});
  out.push_back({BUNDLE_SPECIAL, 0xC007, 0, 0, DrawGlyphs, 1});
  out.push_back({BUNDLE_SPECIAL, 0xC007, 0, 0, DrawGlyphs, 2});
  for (int g = 0; g < 4; g++)
    for (const Scenery& s : kScenery)
      for (int v = 0; v < s.phases; v++)
        out.push_back({BUNDLE_SPECIAL, 0xC100u + 0x100u * (uint32_t)g + (uint32_t)s.offset, 0, v, s.draw, 1, s.rows});
  for (const DemoScenery& d : kDemoScenery) out.push_back({BUNDLE_SPECIAL, d.code, 0, 0, d.draw});
  // The style groups' remaining slots.
  for (int g = 0; g < 4; g++)
    for (int k = 0; k < 0x50; k++) {
      bool taken = false;
      for (const Scenery& sc : kScenery) taken |= sc.offset == k;
      if (!taken) out.push_back({BUNDLE_SPECIAL, 0xC100u + 0x100u * (uint32_t)g + (uint32_t)k, 0, 0, DrawStyledHouse});
    }
  out.push_back({BUNDLE_SPECIAL, 0xC002, 0, 0, DrawNothing});
  return out;
}

std::vector<AnimSym> AnimatedSymbols() {
  std::vector<AnimSym> out;
  for (int g = 0; g < 4; g++) {
    const uint32_t base = 0xC100u + 0x100u * (uint32_t)g;
    out.push_back({base + 0x44, {1, 2}});
    out.push_back({base + 0x45, {0, 1, 2, 3}});
    out.push_back({base + 0x46, {0, 1, 2, 1}});
  }
  return out;
}

std::string AnimDefinitions() {
  // Ticks of 50 ms. The crossing lights ring the level-crossing bell (sound 11 of zorv.skf) as the
  // left lamp lights; the mill turns evenly; the flag waves at an uneven pace.
  std::string t = "; ZORV animated symbols: the phases (variants) each shows, in ticks of 50 ms.\r\n"
                  "; Written by tools/symgen (scripts/gen-data); edit the generator, not this file.\r\n";
  char line[96];
  for (const AnimSym& a : AnimatedSymbols()) {
    std::snprintf(line, sizeof line, "xd=0,b=1,yd=0,h=2,st=%d,sym=%u\r\n", (int)a.phases.size(), (unsigned)a.code);
    t += line;
    const int kind = (int)(a.code & 0xFF);
    for (size_t i = 0; i < a.phases.size(); i++) {
      const int p = a.phases[i];
      if (kind == 0x44) std::snprintf(line, sizeof line, "%d,10,10,%d\r\n", p, i == 0 ? 11 : -1);
      else if (kind == 0x45) std::snprintf(line, sizeof line, "%d,4,4,-1\r\n", p);
      else std::snprintf(line, sizeof line, "%d,%d,%d,-1\r\n", p, p == 1 ? 4 : 6, p == 1 ? 8 : 14);
      t += line;
    }
  }
  return t + "END\r\n";
}

}  // namespace symgen
