// One plane of a cell's picture drawn into the cell tiles, from synthetic symbol records: clipping to
// the tile's window, enlargement of smaller pictures, the block chosen by parity, the markers and the
// placeholder of a missing picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/farben.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "network/sig.h"
#include "platform/blocks.h"
#include "views/celltile.h"
#include "views/compose.h"
#include "views/fakesym.h"

namespace {

// A view onto one of the shared cell tiles, not a copy: writing through pix changes the global
// tile. Rows are stored bottom first, so pix[0] is the bottom left pixel.
struct TileRef {
  PixColor* pix;
  int cols, rows;
  PixColor& At(int u, int t) const { return pix[t * cols + u]; }  // t upward from the bottom row
};
// Scales other than 1 and 2 fall through to the scale 4 tile, so callers pass only 1, 2 or 4.
TileRef Tile(int s) {
  return s == 1 ? TileRef{CellTile1, 32, 16} : s == 2 ? TileRef{CellTile2, 64, 32} : TileRef{CellTile4, 128, 64};
}

class Compose : public ::testing::Test {
 protected:
  // The tiles are globals that keep the pixels of the test before, so all three are cleared here.
  // held_ is a member and therefore outlives the FakeSym and SlotCleared objects local to a test
  // body.
  void SetUp() override {
    ASSERT_TRUE(held_.ok());
    for (int s : {1, 2, 4}) FillTile(PIX_TRANSPARENT, s);
  }
  SymTabHeld held_;
};

const uint32_t USER0 = 0xD900;

// Each pixel's colour carries its own column and row, so a part drawn one pixel off fails the
// comparison. TallPix(3, 39) is 0x100327, and the leading 1 or 2 tells the tall part from the wide
// one.
PixColor TallPix(int c, int r) { return 0x100000u | (uint32_t)c << 8 | (uint32_t)r; }
PixColor WidePix(int c, int r) { return 0x200000u | (uint32_t)c << 8 | (uint32_t)r; }
PixColor OtherPlanePix(int, int) { return 0x00FF0000; }

TEST_F(Compose, PartsReachOtherCellsThroughTheShiftAndAreClippedToTheWindow) {
  FakeSym sym(GrSymCodeToIndex(USER0 + 5), 1);
  const PartSpec parts[] = {
      {0, 0, 0, 0, 0, 4, 40, 2, TallPix},        // rises two and a half cells
      {0, 1, 0, 28, 0, 8, 4, 2, WidePix},        // reaches into the cell to the right
      {0, 2, 0, 0, 0, 32, 16, 3, OtherPlanePix},  // another plane: never drawn here
  };
  for (const PartSpec& p : parts) sym.Add(0, p);
  // dx and dy name the part coordinate shown at the tile's bottom left pixel, and drawn is the
  // number of parts that touch the tile. With dy 32 the tile shows rows 32 to 47, of which the
  // tall part fills 32 to 39; with dx 32 the wide part fills columns 32 to 35. With dy 48 or dx
  // -32 both parts lie outside.
  const struct {
    int dx, dy, drawn;
  } cases[] = {{0, 0, 2}, {0, 32, 1}, {32, 0, 1}, {0, 48, 0}, {-32, 0, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "dx " << k.dx << " dy " << k.dy);
    FillTile(PIX_TRANSPARENT, 1);
    EXPECT_EQ(DrawSymPlane(USER0 + 5, 0, 1, k.dx, k.dy, 2, 0, 7, 9, 0, 1, nullptr), k.drawn);
    for (int t = 0; t < 16; t++)
      for (int u = 0; u < 32; u++) {
        int c = u + k.dx, r = t + k.dy;  // the part coordinates this tile pixel shows
        PixColor want = PIX_TRANSPARENT;
        if (c >= 0 && c < 4 && r >= 0 && r < 40) want = TallPix(c, r);
        if (c >= 28 && c < 36 && r >= 0 && r < 4) want = WidePix(c - 28, r);
        ASSERT_EQ(Tile(1).At(u, t), want) << "u " << u << " t " << t;
      }
  }
}

// Spreads shade, transparent and plain pixels over the picture so that they meet in both
// directions: (0, 0) and (3, 1) are shade, (1, 0) is transparent and (2, 0) is 0x300200.
PixColor MixedPix(int c, int r) {
  int m = (c + 2 * r) % 5;
  return m == 0 ? PIX_SHADE : m == 1 ? PIX_TRANSPARENT : 0x300000u | (uint32_t)c << 8 | (uint32_t)r;
}

TEST_F(Compose, LargerScalesEnlargeAZoom1PictureShadeIncluded) {
  FakeSym sym(GrSymCodeToIndex(USER0 + 6), 1);
  sym.Add(0, {0, 0, 0, 0, 0, 32, 16, 2, MixedPix});
  const PixColor bg = 0x00445566;
  for (int s : {2, 4}) {
    SCOPED_TRACE(s);
    FillTile(bg, s);
    EXPECT_EQ(DrawSymPlane(USER0 + 6, 0, 1, 0, 0, 2, 0, 0, 0, 0, s, nullptr), 1);
    TileRef t = Tile(s);
    for (int r = 0; r < t.rows; r++)
      for (int c = 0; c < t.cols; c++) {
        // Each source pixel covers s x s tile pixels, hence the division. Shade keeps the colour
        // below and sets its top bit, so 0x00445566 becomes 0x80445566; a transparent pixel leaves
        // the background as it was.
        PixColor v = MixedPix(c / s, r / s);
        PixColor want = v == PIX_SHADE ? bg | 0x80000000u : v == PIX_TRANSPARENT ? bg : v;
        ASSERT_EQ(t.At(c, r), want) << "c " << c << " r " << r;
      }
  }
}

PixColor ColourA(int, int) { return 0x0000AA00; }
PixColor ColourB(int, int) { return 0x00BB0000; }
PixColor ColourC(int, int) { return 0x000000CC; }

// Both pictures cover the whole cell at their own size, so one colour must fill the tile and no
// clearing is needed between cases. At scale 4 the 64 x 32 picture has to reach all 128 x 64
// pixels.
TEST_F(Compose, TheLargestPictureUpToTheScaleIsUsed) {
  FakeSym sym(GrSymCodeToIndex(USER0 + 8), 1);
  sym.Add(0, {0, 0, 0, 0, 0, 32, 16, 2, ColourA});
  sym.Add(0, {0, 0, 1, 0, 0, 64, 32, 2, ColourB});
  const struct {
    int s;
    PixColor want;
  } cases[] = {{1, 0x0000AA00}, {2, 0x00BB0000}, {4, 0x00BB0000}};  // no zoom-4 picture: zoom 2 doubled
  for (const auto& k : cases) {
    SCOPED_TRACE(k.s);
    EXPECT_EQ(DrawSymPlane(USER0 + 8, 0, 1, 0, 0, 2, 0, 0, 0, 0, k.s, nullptr), 1);
    TileRef t = Tile(k.s);
    for (int i = 0; i < t.cols * t.rows; i++) ASSERT_EQ(t.pix[i], k.want) << i;
  }
}

TEST_F(Compose, GraphicSymbolBlocksFollowTheCellParity) {
  FakeSym two(GrSymCodeToIndex(USER0 + 10), 1), one(GrSymCodeToIndex(USER0 + 11), 1);
  two.Add(0, {0, 0, 0, 0, 0, 32, 16, 2, ColourA});
  two.Add(0, {1, 0, 0, 0, 0, 32, 16, 2, ColourB});
  one.Add(0, {0, 0, 0, 0, 0, 32, 16, 2, ColourC});
  // With two blocks the result is 1 where x + y is even and 2 where it is odd. For 0xC000 the two
  // cases fit 1 + (x odd) + 2 * (y odd): 3 at (0, 1) and 4 at (1, 1). A result of 0 means that
  // there is no choice by parity, as for the symbol with a single block.
  const struct {
    int x, y;
    uint32_t code;
    int want;
  } cases[] = {
      {0, 0, USER0 + 10, 1}, {1, 0, USER0 + 10, 2}, {0, 1, USER0 + 10, 2}, {1, 1, USER0 + 10, 1},
      {1, 1, 0xC000, 4},     {0, 1, 0xC000, 3},     {1, 1, USER0 + 11, 0}, {1, 1, 14599, 0},
      {1, 1, 0x10000, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.x << "," << k.y << " code " << k.code);
    EXPECT_EQ(GetSymOrient(k.x, k.y, k.code), k.want);
    if (k.code != USER0 + 10) continue;
    // The third argument is 0 here, unlike in the other tests, which leaves the choice of block to
    // the cell's x and y. The picture fills the tile, so its first pixel is enough to tell which
    // block was drawn.
    DrawSymPlane(k.code, 0, 0, 0, 0, 2, 0, k.x, k.y, 0, 1, nullptr);
    EXPECT_EQ(CellTile1[0], k.want == 1 ? 0x0000AA00u : 0x00BB0000u);
  }
}

PixColor Dot(int, int) { return 0x00123456; }

// Each fake marker is a 2 x 2 dot at column 15, row 7. Alone it stays there; with flag 1 and
// another flag set, the first moves 8 columns left to 7 and the other 8 right to 23.
TEST_F(Compose, MarkersStandAloneInPlaceAndSideBySideTogether) {
  PixColor (*const colour[3])(int, int) = {ColourA, ColourB, ColourC};
  std::vector<std::unique_ptr<FakeSym>> marks;
  for (int i = 0; i < 3; i++) {
    marks.push_back(std::make_unique<FakeSym>(GrSymCodeToIndex(0xC003 + i), 1));
    marks.back()->Add(0, {0, 0, 0, 15, 7, 2, 2, 3, colour[i]});
  }
  const struct {
    int flags;
    int info, log;      // column of the marker's left pixel; -1 none
    PixColor logColour;
  } cases[] = {{1, 15, -1, 0}, {2, -1, 15, 0x00BB0000}, {4, -1, 15, 0x000000CC}, {3, 7, 23, 0x00BB0000},
               {5, 7, 23, 0x000000CC}};
  for (int s : {1, 2})
    for (const auto& k : cases) {
      SCOPED_TRACE(::testing::Message() << "flags " << k.flags << " s " << s);
      FillTile(PIX_TRANSPARENT, s);
      DrawCellMarkers(k.flags, s);
      TileRef t = Tile(s);
      int drawn = 0;
      for (int i = 0; i < t.cols * t.rows; i++) drawn += t.pix[i] != PIX_TRANSPARENT;
      // The count rules out stray or clipped pixels, so one corner of each marker is enough to
      // check below. Two markers at scale 2 give 2 * 4 * 2 * 2 = 32 pixels.
      EXPECT_EQ(drawn, ((k.info >= 0) + (k.log >= 0)) * 4 * s * s);
      if (k.info >= 0) {
        EXPECT_EQ(t.At(k.info * s, 7 * s), 0x0000AA00u);
      }
      if (k.log >= 0) {
        EXPECT_EQ(t.At((k.log + 1) * s, 8 * s), k.logColour);
      }
    }
}

/** The placeholders: the golden shows rows 3..12 from the top; letters stand for colours. */
struct Placeholder {
  const char* name;
  uint32_t code;
  int p1;
  const char* rows[10];
};
// The letters draw the digits of the number shown: 0xC123 is 49443 in decimal, and p1 = 72 + 6 * 5
// appears as 05.
const Placeholder kPlaceholders[] = {
    {"user set 3 index 7",
     USER0 + 180 + 7,
     0,
     {"................................", ".U..U....nn...nn.....ii..iiii...", ".U..U...n..n.n..n...i..i....i...",
      ".U..U...n..n....n...i..i....i...", ".U..U...n..n...n..U.i..i...i....", ".U..U...n..n..n.....i..i..i.....",
      ".U..U...n..n.n......i..i..i.....", ".U..U....nn..nnnn....ii...i.....", "..UU............................",
      "................................"}},
    {"signal element 5 of the first kind",
     440,
     72 + 6 * 5,
     {"................................", ".A..A........AA..AAAA....A......", ".A..A..RR...A..A.A......AAA.....",
      ".A..A..RR...A..A.AAA...A.A.A....", ".A..A..GG...A..A....A....A......", ".A..A..GG...A..A....A....A......",
      ".A..A.......A..A.A..A....A......", ".A..A........AA...AA............", "..AA............................",
      "................................"}},
    {"plain code 49443",
     0xC123,
     0,
     {"................................", ".....c...cc....c....c...cc......", "....cc..c..c..cc...cc..c..c.....",
      "....cc..c..c..cc...cc.....c.....", "...c.c...ccc.c.c..c.c....c......", "...cccc....c.cccc.cccc....c.....",
      ".....c..c..c...c....c..c..c.....", ".....c...cc....c....c...cc......", "................................",
      "................................"}},
};

// The colour of A depends on the aspect of the code, while the other letters have fixed colours. A
// dot falls to the default and must stay transparent.
PixColor LetterColour(char ch, uint32_t code) {
  int aspect = SigCodeAspect((CellCode)code);
  switch (ch) {
    case 'U': return 0x00E6E6;
    case 'i': return 0xC8FAFA;
    case 'n': return 0xFAFAC8;
    case 'c': return 0xE6E664;
    case 'R': return GetFarbe(150);
    case 'G': return GetFarbe(151);
    case 'A': return GetFarbe(aspect == 2 ? 150 : aspect == 3 ? 151 : aspect == 4 ? 158 : 222);
    default: return PIX_TRANSPARENT;
  }
}

TEST_F(Compose, MissingPicturesShowTheirPlaceholderInPlane2OfTheCellOnly) {
  for (const Placeholder& k : kPlaceholders) {
    SCOPED_TRACE(k.name);
    // The two kinds of code have separate index functions: codes above 0x3907 need no p1, while
    // the signal code 440 finds its slot only together with p1.
    const int slot = k.code > 0x3907 ? GrSymCodeToIndex(k.code) : SymCodeToIndex(k.code, k.p1);
    ASSERT_GE(slot, 0);
    SlotCleared empty(slot);
    for (int s : {1, 2}) {
      FillTile(PIX_TRANSPARENT, s);
      // The return value counts parts of a real picture, so it is 0 although the placeholder does
      // leave pixels in the tile.
      EXPECT_EQ(DrawSymPlane(k.code, k.p1, 1, 0, 0, 2, 0, 0, 0, 0, s, nullptr), 0);
      TileRef t = Tile(s);
      for (int r = 0; r < t.rows; r++)
        for (int c = 0; c < t.cols; c++) {
          // Tile rows count upward and the text rows downward. At scale 2 tile rows 24 and 25 are
          // both row 3 from the top, which is rows[0].
          int top = 15 - r / s, u = c / s;  // golden row from the top
          char ch = top >= 3 && top < 13 ? k.rows[top - 3][u] : '.';
          ASSERT_EQ(t.At(c, r), LetterColour(ch, k.code)) << "s " << s << " u " << u << " row " << top;
        }
      // Another plane or a neighbour's call draws nothing.
      FillTile(PIX_TRANSPARENT, s);
      // The tile is not cleared between these three calls, so a pixel left by any one of them
      // fails the loop below.
      DrawSymPlane(k.code, k.p1, 1, 0, 0, 3, 0, 0, 0, 0, s, nullptr);
      DrawSymPlane(k.code, k.p1, 1, -32, 0, 2, 0, 0, 0, 0, s, nullptr);
      DrawSymPlane(k.code, k.p1, 1, 0, 16, 2, 0, 0, 0, 0, s, nullptr);
      for (int i = 0; i < t.cols * t.rows; i++) ASSERT_EQ(t.pix[i], PIX_TRANSPARENT) << i;
    }
  }
}

// Bit n - 1 of the mask stands for block n, so the parts added to blocks 0 and 2 (counted from 0)
// give 1 + 4 = 5.
TEST_F(Compose, SignalPartMaskTellsWhichBlocksHaveAPicture) {
  const uint32_t code = 440;
  const int p = 102;
  const int variant = GetSymVariant(code, p, nullptr);
  ASSERT_GE(variant, 0);
  const int slot = SymCodeToIndex(code, p);
  ASSERT_GE(slot, 0);
  {
    // The inner scope ends this object before the FakeSym below takes over the same slot.
    SlotCleared empty(slot);
    EXPECT_EQ(GetSymPartMask(code, p), 0u);  // no record in the slot
  }
  {
    // With variant + 1 variants, the one that p selects is the last, so p + 3 asks for one past
    // the end. That yields 1, unlike the 0 of an empty slot.
    FakeSym sym(slot, variant + 1);
    sym.Add(variant, {0, 0, 0, 0, 0, 2, 2, 2, ColourA});
    sym.Add(variant, {2, 0, 0, 0, 0, 2, 2, 2, ColourB});
    EXPECT_EQ(GetSymPartMask(code, p), 5u);             // blocks 1 and 3
    EXPECT_EQ(GetSymPartMask(code, p + 3), 1u);         // the next variant does not exist
    EXPECT_EQ(GetSymPartMask(code | 0x4000, p), 5u);   // the element flag is no part of the kind
    EXPECT_EQ(GetSymPartMask(USER0 + 5, p), 0u);       // no signal
  }
}

}  // namespace
