// The GZG picture decoder, the run coding of pixel words and the queries on symbol pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/sympic.h"
#include "graphics/symtab.h"
#include "gzg_image.h"
#include "platform/mem.h"
#include "views/pixcolor.h"

namespace {

// Pixel words come in two shapes here: plain colours such as A and B with a zero top byte, and
// special colours with the top bit set, such as T and S0 + n for symbolic colour n. Words whose
// top byte is 0xC0 are run words, so no pixel may look like one.
const uint32_t T = 0x80000001;  // transparent
const uint32_t S0 = 0x80000100; // symbolic colour 0
const uint32_t A = 0x00123456, B = 0x00ABCDEF;
const uint32_t kSpecial = 0xC100;  // a special symbol (from 14600 up): variant given by the caller
const uint32_t kGrSet = 12805;     // a graphic-set symbol
const uint32_t kHst = 264;         // a stop

// Asks MemStatus for the block count alone. Tests compare the count before and after an action, so
// a picture that is left behind or freed too few times shows up as a difference.
int32_t LiveBlocks() {
  int32_t blocks = 0;
  MemStatus(nullptr, nullptr, nullptr, nullptr, &blocks, nullptr);
  return blocks;
}

// Gives the packer one word more than there are pixels, then cuts the vector to the count it
// returns. A refusal (negative count) becomes an empty vector and looks like the coding of no
// pixels, so tests of refusals call PackPixels directly.
std::vector<uint32_t> Pack(const std::vector<uint32_t>& px) {
  std::vector<uint32_t> out(px.size() + 1);
  int n = PackPixels(out.data(), px.data(), (int)px.size());
  out.resize(n < 0 ? 0 : n);
  return out;
}

// Gives each test a fresh symbol table and two zeroed work buffers. A test builds an image in
// memory, sends it through Decode or Load into the table, and then looks at the result with Rec
// and Picture or through the public queries. Several images may go to the same code within one
// test, so what the earlier ones stored is still there when the next arrives.
class Gzg : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test works without a table.
    ASSERT_EQ(AllocSymTab(), 0);
    work1_.assign(SYM_WORK_BYTES, 0);
    work2_.assign(SYM_WORK_BYTES, 0);
  }
  void TearDown() override { FreeSymTab(); }

  // Note that the order of the optional arguments is not that of DecodeSymGrafik: here block, zoom
  // and variant come before state. A negative len stands for the whole image, because 0 is a real
  // length that the truncation test uses.
  int Decode(const std::vector<uint8_t>& img, uint32_t code = kSpecial, int block = 0, int zoom = 1, int variant = 0,
             int state = 0, int32_t len = -1) {
    return DecodeSymGrafik(code, state, block, work1_.data(), work2_.data(), 0, len < 0 ? (int32_t)img.size() : len,
                           img.data(), zoom, variant);
  }
  // Goes through LoadSymGrafikData with state 0 and always passes the full image length. Unlike
  // the calls through Decode, a block of -1 is used here to fill all blocks of a variant at once.
  int Load(const std::vector<uint8_t>& img, uint32_t code, int block, int zoom = 1, int variant = 0) {
    return LoadSymGrafikData(code, 0, block, work1_.data(), work2_.data(), 0, (int32_t)img.size(), img.data(), zoom,
                             variant);
  }
  // Codes from 14600 up have their own index function; lower ones are looked up with state 0. The
  // result is null both for a code without a slot and for a slot that is still empty. The stop
  // test asks for a slot with another state and therefore indexes SymTab itself.
  static SymRec* Rec(uint32_t code) {
    int slot = code >= 14600 ? GrSymCodeToIndex(code) : SymCodeToIndex(code, 0);
    return slot < 0 ? nullptr : SymTab[slot];
  }
  // Unpacks a stored part to width * height pixels, top row first. zi is the zoom index, 0, 1 or 2
  // for zoom 1, 2 or 4. A part without a picture comes back as zeros of the right size, so check
  // the pointer itself where absence matters.
  static std::vector<uint32_t> Picture(const SymBlock& b, int part, int zi) {
    const SymPartPos& p = b.pos[part][zi];
    std::vector<uint32_t> px((size_t)p.width * p.height);
    if (b.pic[part][zi]) UnpackPixels(px.data(), (int)px.size(), b.pic[part][zi]);
    return px;
  }

  std::vector<uint8_t> work1_, work2_;
};

// Pins the exact words. In a pattern run the low byte is the number of copies less 2 and the next
// byte the pattern length less 1: 0xC0000194 is a pattern of 2 with 0x94 + 2 = 150 copies. Runs of
// special colours need no pattern word: 0xC0010001 is 1 + 2 = 3 transparent pixels, 0xC0040303 is
// 5 pixels of symbolic colour 3. The packer picks the best run at the current place, not the
// shortest whole: 300 transparent pixels would also fit two words, 257 and 43.
TEST(GzgPack, GoldenCases) {
  static const struct {
    const char* what;
    std::vector<uint32_t> px;
    std::vector<uint32_t> words;
  } kCases[] = {
      {"300 transparent: a pair repeated 150 times beats 257 singles", std::vector<uint32_t>(300, T),
       {0xC0000194, T, T}},
      {"3 transparent", {T, T, T}, {0xC0010001}},
      {"5 of symbolic colour 3", {S0 + 3, S0 + 3, S0 + 3, S0 + 3, S0 + 3}, {0xC0040303}},
      {"A B A B A B", {A, B, A, B, A, B}, {0xC0000101, A, B}},
      {"A A", {A, A}, {0xC0000000, A}},
      {"single A", {A}, {A}},
      {"nothing", {}, {}},
      {"258 of A: a pair 129 times outscores 257 singles", std::vector<uint32_t>(258, A), {0xC000017F, A, A}},
      {"259 of A: the pair again, then a literal", std::vector<uint32_t>(259, A), {0xC000017F, A, A, A}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Pack(c.px), c.words) << c.what;
}

// The arguments are the pixels, their number n and the pattern length L. A pattern that occurs
// only once counts as 0, not 1, because a run needs at least two copies.
TEST(GzgPack, RepeatsCountWholeCopies) {
  const std::vector<uint32_t> px = {A, B, A, B, A};
  EXPECT_EQ(CountPixelRepeats(px.data(), 5, 2), 2);  // the third copy is cut off
  EXPECT_EQ(CountPixelRepeats(px.data(), 5, 1), 0);
  EXPECT_EQ(CountPixelRepeats(px.data(), 5, 3), 0);  // 2L above n
  std::vector<uint32_t> many(600, A);
  // 257 is the most one run word can hold: a low byte of 0xFF plus 2.
  EXPECT_EQ(CountPixelRepeats(many.data(), 600, 1), 257);
}

// The second pixel would be read back as a run word for 5 + 2 = 7 copies of the word behind it, so
// the packer must refuse the whole picture instead of writing it. A missing output and a negative
// count give the same -1.
TEST(GzgPack, RefusesWhatWouldReadBackAsARunWord) {
  const uint32_t px[] = {A, 0xC0000005, B};
  uint32_t out[3];
  EXPECT_EQ(PackPixels(out, px, 3), -1);
  EXPECT_EQ(PackPixels(nullptr, px, 3), -1);
  EXPECT_EQ(PackPixels(out, px, -1), -1);
}

// Packs random pictures and unpacks them with both unpackers. The seed is fixed, so the round
// printed on failure can be repeated.
TEST(GzgPack, RandomRoundTrip) {
  std::mt19937 rng(42);
  // Besides ordinary colours this holds values close to the special ones: 0xBFFFFFFF and
  // 0xC1000000 lie just outside the range of run words and must pass as literals.
  const uint32_t alphabet[] = {T, S0, S0 + 22, A, B, 0x80000000, 0x80010000, 0xBFFFFFFF, 0xC1000000};
  for (int round = 0; round < 200; ++round) {
    std::vector<uint32_t> px;
    const int n = (int)(rng() % 700);
    while ((int)px.size() < n) {
      const uint32_t v = alphabet[rng() % 9];
      // About one draw in three asks for a run of 1 to 300 pixels, which goes past the limit of
      // 257 copies for a single run word.
      const int run = rng() % 3 == 0 ? (int)(rng() % 300) + 1 : 1;
      // About a quarter of the pixels are drawn anew, which breaks up long runs and leaves short
      // patterns and literals between them.
      for (int i = 0; i < run && (int)px.size() < n; ++i) px.push_back(rng() % 4 == 0 ? alphabet[rng() % 9] : v);
    }
    std::vector<uint32_t> words = Pack(px);
    // Packing may not need more words than there are pixels, so a buffer of the picture's size is
    // enough.
    ASSERT_LE(words.size(), px.size());
    std::vector<uint32_t> back(px.size(), 0), back2(px.size(), 0);
    UnpackPixels(back.data(), (int)px.size(), words.data());
    ASSERT_EQ(back, px) << "round " << round;
    // The bounded unpacker also gets the number of words and returns 0 when they suffice for all
    // pixels. It has to agree with the plain one, which is told only how many pixels to make.
    ASSERT_EQ(UnpackPixelsBounded(back2.data(), (int)px.size(), words.data(), (int)words.size()), 0);
    ASSERT_EQ(back2, px);
    if (!words.empty()) {  // one word short: the pixels cannot all be made
      EXPECT_EQ(UnpackPixelsBounded(back2.data(), (int)px.size(), words.data(), (int)words.size() - 1), 1);
    }
  }
}

// SymPicPixels unpacks a picture once and then hands out the same pixels for the same word
// address. The test therefore puts a second picture at the address of the first, which is the case
// where pixels kept too long would be wrong.
TEST(GzgPack, KeptPixelsAreThePicturesUntilItIsForgotten) {
  const std::vector<uint32_t> px = {A, A, A, A, B, T, T, S0};
  std::vector<uint32_t> words(px.size() + 1);  // room for either picture's words at the same place
  const std::vector<uint32_t> first = Pack(px);
  std::copy(first.begin(), first.end(), words.begin());
  const uint32_t* kept = SymPicPixels(words.data(), (int)px.size());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::vector<uint32_t>(kept, kept + px.size()), px);
  EXPECT_EQ(SymPicPixels(words.data(), 4), kept) << "asked again, fewer pixels: the same kept pixels";
  EXPECT_EQ(SymPicPixels(nullptr, 4), nullptr);
  // A picture its owner changes or frees is forgotten first: then the words are read again.
  const std::vector<uint32_t> other = Pack({B, B, B, B, A, T, T, S0});
  // Guards the copy below: the second picture must fit in the buffer, since a reallocation would
  // change the address and defeat the test.
  ASSERT_LE(other.size(), words.size());
  std::copy(other.begin(), other.end(), words.begin());
  ForgetSymPic(words.data());
  kept = SymPicPixels(words.data(), (int)px.size());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept[0], B);
  EXPECT_EQ(kept[4], A);
  // The buffer dies with this test and its address may be used again, so the kept pixels have to
  // be dropped first.
  ForgetSymPic(words.data());
}

// The simplest image, followed through the record, the stored block and the queries, to show which
// values a zoom 1 image sets and which stay as a new block has them.
TEST_F(Gzg, Zoom1PlainImage) {
  GzgSpec s;
  s.parts.push_back(DistinctPart(1, 0, 0, 32, 16));
  const std::wstring name = L"Bahnsteig";
  // FF FE marks the name as UTF-16, low byte first; the characters and a 16-bit zero follow.
  s.name = {0xFF, 0xFE};
  for (wchar_t ch : name) PutU16(s.name, ch);
  PutU16(s.name, 0);
  ASSERT_EQ(Decode(BuildGzg(s)), GZG_OK);
  SymRec* rec = Rec(kSpecial);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->variantCount, 1);
  EXPECT_EQ(rec->variants[0].blockCount, 1);
  const SymBlock& b = rec->variants[0].blocks[0];
  EXPECT_EQ(b.partCount[0], 1);
  // The image leaves 0 in the entry of its own zoom, while the entries of zoom 2 and 4 keep the -1
  // of a new block. So a zoom that no image has touched can be told from one whose image has no
  // clock.
  EXPECT_EQ(b.clockGeom[0][2], 0);
  EXPECT_EQ(b.clockGeom[1][2], -1);
  EXPECT_EQ(b.clockGeom[2][2], -1);
  EXPECT_EQ(b.clockPlane, 2);
  EXPECT_EQ(b.flags, 0u);  // 0x200 is not kept
  EXPECT_EQ(b.pos[0][0].plane, 1);
  EXPECT_EQ(b.pos[0][0].width, 32);
  EXPECT_EQ(b.pos[0][0].height, 16);
  EXPECT_EQ(Picture(b, 0, 0), s.parts[0].pixels);  // rows back top row first
  EXPECT_EQ(std::wstring(GetSymText(kSpecial, 0, 0, 0, 1, 0)), name);
  EXPECT_EQ(GetSymVariantCount(kSpecial), 1);
  // A variant with a single block is reported as 0 although its blockCount is 1. Only a divided
  // symbol reports a real number, such as 4 in BlocksAndFreeingAZoom.
  EXPECT_EQ(GetSymBlockCount(kSpecial, 0), 0);
}

// Decodes a zoom 1 and then a zoom 2 image into the same block. Categories, attributes, extra
// colour and flag bits 3 to 5 stay as zoom 1 set them; particle values, clock and flag bits 0 to 2
// come from the later image.
TEST_F(Gzg, Zoom2KeepsWhatZoom1OwnsAndDerivesTheClock) {
  GzgSpec z1;
  z1.flags = 0x200 | 0x08 | 0x01 | 0x10;
  z1.particle[0] = 10, z1.particle[2] = 7;
  z1.category[0] = 3, z1.category[1] = 9;  // 9 is no category: stored as 0
  z1.attrs.push_back({0x01, 2, 0x0401});
  z1.parts.push_back(DistinctPart(2, 0, 0, 4, 4));
  ASSERT_EQ(Decode(BuildGzg(z1), kGrSet), GZG_OK);

  GzgSpec z2;
  z2.zoom = 2;
  z2.flags = 0x200 | 0x04 | 0x02 | 0x10 | 0x20;
  z2.particle[0] = 20, z2.particle[1] = 5, z2.particle[2] = 14;
  z2.clock[1] = 9, z2.clock[2] = 30, z2.clock[3] = 12, z2.clock[4] = 3, z2.clock[5] = 16, z2.clock[6] = 10;
  // Flag 0x10 puts these entries in the image, so the decoder must read past them to reach the
  // parts. The attribute count below stays at zoom 1's 1.
  z2.attrs = {{0xFF, 1, 0x0012}, {0xFF, 1, 0x0013}};  // read and skipped
  z2.parts.push_back(DistinctPart(3, -64, -32, 8, 6));
  ASSERT_EQ(Decode(BuildGzg(z2), kGrSet, 0, 2), GZG_OK);

  const SymBlock& b = Rec(kGrSet)->variants[0].blocks[0];
  // Zoom 1 brought 0x19 and zoom 2 brings 0x36. Bits 0x08 and 0x10 stay, 0x01 gives way to 0x02
  // and 0x04, and 0x20 is ignored, which makes 0x1E.
  EXPECT_EQ(b.flags, 0x08u | 0x10u | 0x04u | 0x02u) << std::hex << b.flags;
  EXPECT_EQ(GetSymCategory(kGrSet, 0), 3);
  EXPECT_EQ(GetSymCategory(kGrSet, 1), 0);
  EXPECT_EQ(b.attrCount, 1);
  EXPECT_EQ(b.particleX, 10);  // 20 / zoom 2
  // 5 / 2 in integers is 2. Particle values are stored in zoom 1 units, so images of different
  // zooms can write the same fields.
  EXPECT_EQ(b.particleY, 2);
  EXPECT_EQ(b.particleLen, 7);
  EXPECT_EQ(b.clockStyle, 9u);
  EXPECT_EQ(b.clockPlane, 3);
  // Fields 2, 3, 5 and 6 of the image's clock form the zoom 2 entry. The zoom 4 entry is derived
  // from it: the first two values are doubled (30 to 60, 12 to 24), the last two become 2n - 1 (16
  // to 31, 10 to 19).
  const int16_t z2clock[4] = {30, 12, 16, 10}, z4clock[4] = {60, 24, 31, 19};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.clockGeom[1][i], z2clock[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.clockGeom[2][i], z4clock[i]);
  EXPECT_EQ(b.clockGeom[0][2], 0);  // zoom 1's stays
  EXPECT_EQ(b.partCount[0], 1);
  EXPECT_EQ(b.partCount[1], 1);
  EXPECT_EQ(Picture(b, 0, 1), z2.parts[0].pixels);
  EXPECT_EQ(GetSymExtraColor(kGrSet), T);  // bit 5 only from zoom 1
}

// The same word is split in different ways. Subversion 7 takes whole bytes: 0x0305 gives in 5 and
// out 3. The older ones tested take the two halves of the low byte and ignore the high byte:
// 0x0961 gives in 1 and out 6. Under subversion 7 that word gives 0x61 and 9, both out of range
// and stored as 0xFF; 8 is out of range as well.
TEST_F(Gzg, AttributeBytesBySubversion) {
  static const struct {
    uint8_t sub;
    uint32_t io;
    int in, out;  // -1: 0xFF
  } kCases[] = {
      {7, 0x0305, 5, 3}, {7, 0x0961, -1, -1}, {7, 0x0008, -1, 0},
      {5, 0x0961, 1, 6}, {3, 0x0961, 1, 6},   {0, 0x0035, 5, 3},
  };
  // All cases go to the same code, so an image must also replace the attributes left by the one
  // before.
  for (const auto& c : kCases) {
    GzgSpec s;
    s.version[3] = c.sub;
    s.flags = 0x200 | 0x10;
    s.attrs = {{0x06, 0x42, c.io}};
    s.parts.push_back(DistinctPart(1, 0, 0, 2, 2));
    ASSERT_EQ(Decode(BuildGzg(s), kGrSet), GZG_OK) << (int)c.sub;
    const SymBlock& b = Rec(kGrSet)->variants[0].blocks[0];
    EXPECT_EQ(b.attrIn[0], c.in < 0 ? 0xFF : c.in) << (int)c.sub << " " << std::hex << c.io;
    EXPECT_EQ(b.attrOut[0], c.out < 0 ? 0xFF : c.out) << (int)c.sub << " " << std::hex << c.io;
    EXPECT_EQ(b.attrDirs[0], 0x06);
    EXPECT_EQ(b.attrKind[0], 0x42);
  }
}

// A query matches an entry when the mask shares a bit with its directions and the in value is
// equal. The first match wins: mask 0x05 with in 2 fits the first two entries and gives 3 and kind
// 7.
TEST_F(Gzg, FindSymAttr) {
  GzgSpec s;
  s.flags = 0x200 | 0x10 | 0x20 | 0x08;
  s.extraColor = 0x00C0FFEE;
  s.category[1] = 6;
  s.attrs = {{0x01, 7, 0x0302}, {0x06, 9, 0x0402}, {0x08, 5, 0xFF01}};
  s.parts.push_back(DistinctPart(1, 0, 0, 2, 2));
  ASSERT_EQ(Decode(BuildGzg(s), kGrSet), GZG_OK);
  static const struct {
    int mask, in, result, kind;
  } kCases[] = {
      {0x01, 2, 3, 7}, {0x04, 2, 4, 9}, {0x05, 2, 3, 7}, {0x02, 3, -1, -1},
      {0x10, 2, -1, -1}, {0x08, 1, -1, 5},  // an entry without out direction gives none
  };
  for (const auto& c : kCases) {
    // Starts at -1 so that the two reasons for a result of -1 can be told apart: without a
    // matching entry kind is still -1, while an entry without an out direction reports its kind.
    int kind = -1;
    EXPECT_EQ(FindSymAttr(kGrSet, c.mask, c.in, &kind), c.result) << c.mask << " " << c.in;
    EXPECT_EQ(kind, c.kind) << c.mask << " " << c.in;
  }
  EXPECT_EQ(FindSymAttr(kGrSet, 1, 2, nullptr), 3);
  EXPECT_EQ(FindSymAttr(kGrSet + 1, 1, 2, nullptr), -1);  // empty slot
  EXPECT_EQ(GetSymExtraColor(kGrSet), 0x00C0FFEEu);
  EXPECT_EQ(GetSymCategory(kGrSet, 1), 6);
  EXPECT_EQ(GetSymFlags(kGrSet), 0x38u);
}

// Walks along both sides of the limits, which grow with the zoom z. x runs from -32z to 64z - 1
// and the width goes up to 96z; y runs from -16z to 192z - 1, and a part starting at the bottom
// may be 208z high, since -16 + 208 = 192.
TEST_F(Gzg, Limits) {
  struct Case {
    const char* what;
    int zoom;
    GzgPartSpec part;
    uint32_t flags;
    // The first two bytes form the version, high byte first: 3 and 0x84 make 0x384 = 900, the only
    // one accepted of those tried. The last two form the subversion, so {1, 0} is 256 and not 1. A
    // zero first byte has its own result, apart from a version that is too low.
    uint8_t version[4];
    int result;
  };
  const std::vector<Case> kCases = {
      {"x at the left edge, width 96z", 1, DistinctPart(1, -32, 0, 96, 1), 0x200, {3, 0x84, 0, 7}, GZG_OK},
      {"width 96z + 1", 1, DistinctPart(1, -32, 0, 97, 1), 0x200, {3, 0x84, 0, 7}, GZG_BAD_WIDTH},
      {"zoom 4 left edge", 4, DistinctPart(1, -128, 0, 384, 1), 0x200, {3, 0x84, 0, 7}, GZG_OK},
      {"zoom 4 width 96z + 1", 4, DistinctPart(1, -128, 0, 385, 1), 0x200, {3, 0x84, 0, 7}, GZG_BAD_WIDTH},
      {"x below the left edge", 1, DistinctPart(1, -33, 0, 4, 1), 0x200, {3, 0x84, 0, 7}, GZG_BAD_X},
      {"x at the right edge", 1, DistinctPart(1, 64, 0, 1, 1), 0x200, {3, 0x84, 0, 7}, GZG_BAD_X},
      {"last column", 1, DistinctPart(1, 63, 0, 1, 1), 0x200, {3, 0x84, 0, 7}, GZG_OK},
      {"width 0", 1, DistinctPart(1, 0, 0, 0, 1), 0x200, {3, 0x84, 0, 7}, GZG_BAD_WIDTH},
      {"y below", 1, DistinctPart(1, 0, -17, 1, 1), 0x200, {3, 0x84, 0, 7}, GZG_BAD_Y},
      {"y top", 2, DistinctPart(1, 0, 384, 1, 1), 0x200, {3, 0x84, 0, 7}, GZG_BAD_Y},
      {"full height", 1, DistinctPart(1, 0, -16, 1, 208), 0x200, {3, 0x84, 0, 7}, GZG_OK},
      {"height past the top", 1, DistinctPart(1, 0, -16, 1, 209), 0x200, {3, 0x84, 0, 7}, GZG_BAD_HEIGHT},
      {"height 0", 1, DistinctPart(1, 0, 0, 1, 0), 0x200, {3, 0x84, 0, 7}, GZG_BAD_HEIGHT},
      {"largest part at zoom 4", 4, DistinctPart(5, -128, -64, 384, 832), 0x200, {3, 0x84, 0, 5}, GZG_OK},
      {"plane 0", 1, DistinctPart(0, 0, 0, 1, 1), 0x200, {3, 0x84, 0, 7}, GZG_BAD_PLANE},
      {"plane 6", 1, DistinctPart(6, 0, 0, 1, 1), 0x200, {3, 0x84, 0, 7}, GZG_BAD_PLANE},
      {"flag 0x200 missing", 1, DistinctPart(1, 0, 0, 1, 1), 0x3F, {3, 0x84, 0, 7}, GZG_NO_FLAG200},
      {"first version byte 0", 1, DistinctPart(1, 0, 0, 1, 1), 0x200, {0, 0x84, 0, 7}, GZG_VERSION_ZERO},
      {"version 899", 1, DistinctPart(1, 0, 0, 1, 1), 0x200, {3, 0x83, 0, 7}, GZG_VERSION_LOW},
      {"version 901", 1, DistinctPart(1, 0, 0, 1, 1), 0x200, {3, 0x85, 0, 7}, GZG_VERSION_HIGH},
      {"subversion 4", 1, DistinctPart(1, 0, 0, 1, 1), 0x200, {3, 0x84, 0, 4}, GZG_BAD_SUBVERSION},
      {"subversion 8", 1, DistinctPart(1, 0, 0, 1, 1), 0x200, {3, 0x84, 0, 8}, GZG_SUBVERSION_HIGH},
      {"subversion 256", 1, DistinctPart(1, 0, 0, 1, 1), 0x200, {3, 0x84, 1, 0}, GZG_SUBVERSION_HIGH},
      {"subversion 3", 1, DistinctPart(1, 0, 0, 2, 2), 0x200, {3, 0x84, 0, 3}, GZG_OK},
  };
  for (const Case& c : kCases) {
    GzgSpec s;
    s.zoom = c.zoom;
    s.flags = c.flags;
    memcpy(s.version, c.version, 4);
    s.parts.push_back(c.part);
    EXPECT_EQ(Decode(BuildGzg(s), kSpecial, 0, c.zoom), c.result) << c.what;
    // All cases share one block, so after a refusal it may still hold the picture of an earlier
    // case. Pixels are compared only where this case stored them.
    if (c.result == GZG_OK) {
      const SymBlock& b = Rec(kSpecial)->variants[0].blocks[0];
      const int zi = c.zoom == 1 ? 0 : c.zoom == 2 ? 1 : 2;
      EXPECT_EQ(Picture(b, 0, zi), c.part.pixels) << c.what;
    }
  }
}

// Faults in the call and in the header, all found before anything is stored. The count of variants
// at the end proves that no record was begun.
TEST_F(Gzg, HeaderAndArgumentFaults) {
  GzgSpec good;
  good.parts.push_back(DistinctPart(1, 0, 0, 2, 2));
  std::vector<uint8_t> img = BuildGzg(good);
  EXPECT_EQ(Decode(img, kSpecial, 0, 2), GZG_BAD_MAGIC);  // zoom digit 1 read as zoom 2
  EXPECT_EQ(Decode(img, kSpecial, 5), GZG_BAD_BLOCK);
  EXPECT_EQ(Decode(img, kSpecial, 0, 1, 100), GZG_BAD_VARIANT);
  EXPECT_EQ(Decode(img, kSpecial, 0, 3), GZG_BAD_ARGS);
  EXPECT_EQ(Decode(img, kGrSet, 0, 1, 0, 1), GZG_BAD_ARGS);  // a state for a code from 12800 up
  EXPECT_EQ(Decode(img, 0xBF00), GZG_BAD_ARGS);
  EXPECT_EQ(DecodeSymGrafik(kSpecial, 0, 0, nullptr, work2_.data(), 0, (int32_t)img.size(), img.data(), 1, 0),
            GZG_BAD_ARGS);
  std::vector<uint8_t> bad = img;
  bad[std::find(bad.begin(), bad.end(), 0x1A) - bad.begin() + 1] = 'X';  // the magic's first byte
  EXPECT_EQ(Decode(bad), GZG_BAD_MAGIC);

  // partCount sets the number written in the header independently of the parts that follow, so the
  // count can be wrong while the rest of the image is good.
  GzgSpec parts0 = good;
  parts0.partCount = 0;
  EXPECT_EQ(Decode(BuildGzg(parts0)), GZG_BAD_PARTS);
  GzgSpec parts5 = good;
  parts5.partCount = 5;
  EXPECT_EQ(Decode(BuildGzg(parts5)), GZG_BAD_PARTS);
  // With flag 0x10 set, the attribute count must lie in its range: 9 is too many, and 0 is refused
  // as well.
  GzgSpec attrs9 = good;
  attrs9.flags |= 0x10;
  attrs9.attrCount = 9;
  EXPECT_EQ(Decode(BuildGzg(attrs9)), GZG_BAD_ATTRS);
  attrs9.attrCount = 0;
  EXPECT_EQ(Decode(BuildGzg(attrs9)), GZG_BAD_ATTRS);
  EXPECT_EQ(GetSymVariantCount(kSpecial), 0);  // refused headers store nothing
}

// A name is ANSI with a zero byte at its end, up to 80 characters, or UTF-16 behind a mark, up to
// 120. A longer one refuses the image; it is not cut. The single character matters because its
// terminator stands where the second byte of a mark would be.
TEST_F(Gzg, Names) {
  static const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int result;
    std::wstring name;
  } kCases[] = {
      {"none", {0}, GZG_OK, L""},
      {"one ANSI character", {'K', 0}, GZG_OK, L"K"},
      {"ANSI", {'A', 'b', 'c', 0}, GZG_OK, L"Abc"},
      {"80 ANSI characters", [] { std::vector<uint8_t> v(80, 'x'); v.push_back(0); return v; }(), GZG_OK,
       std::wstring(80, L'x')},
      {"81 ANSI characters", [] { std::vector<uint8_t> v(81, 'x'); v.push_back(0); return v; }(), GZG_NAME_LONG,
       L""},
      {"UTF-16 behind FEFF read little-endian too", {0xFE, 0xFF, 0x41, 0x01, 0, 0}, GZG_OK, L"\x0141"},
      {"120 UTF-16 characters",
       [] { std::vector<uint8_t> v = {0xFF, 0xFE}; for (int i = 0; i < 120; ++i) PutU16(v, 0x3042); PutU16(v, 0);
            return v; }(),
       GZG_OK, std::wstring(120, L'\x3042')},
      {"121 UTF-16 characters",
       [] { std::vector<uint8_t> v = {0xFF, 0xFE}; for (int i = 0; i < 121; ++i) PutU16(v, 0x3042); PutU16(v, 0);
            return v; }(),
       GZG_NAME_LONG, L""},
  };
  for (const auto& c : kCases) {
    GzgSpec s;
    s.name = c.bytes;
    s.parts.push_back(DistinctPart(1, 0, 0, 1, 1));
    ASSERT_EQ(Decode(BuildGzg(s)), c.result) << c.what;
    if (c.result == GZG_OK) {
      // Asks for block 1, whereas Zoom1PlainImage asks for block 0. Both numbers mean the first
      // block.
      EXPECT_EQ(std::wstring(GetSymText(kSpecial, 0, 1, 0, 1, 0)), c.name) << c.what;
    }
  }
}

// The number of words in front of a part's pixels is changed by hand, to check it against the
// bytes left in the image as well as against the pixels needed.
TEST_F(Gzg, WordCounts) {
  GzgSpec s;
  s.parts.push_back(DistinctPart(1, 0, 0, 2, 2));
  std::vector<uint8_t> img = BuildGzg(s);
  // The four pixels differ, so they are not coded as runs and take 16 bytes at the very end, with
  // the 4-byte count just before them.
  const size_t countAt = img.size() - 4 * 4 - 4;  // four literal words follow the count
  std::vector<uint8_t> more = img;
  more[countAt] = 5;  // one more word than the image holds
  EXPECT_EQ(Decode(more), GZG_SHORT);
  // Makes the count 0x7F0000FF. Four times that does not fit in 32 bits, so a length check with
  // wrapped arithmetic could let it pass.
  more[countAt] = 0xFF, more[countAt + 3] = 0x7F;
  EXPECT_EQ(Decode(more), GZG_SHORT);
  std::vector<uint8_t> fewer = img;
  fewer[countAt] = 3;  // the words run out before the pixels
  EXPECT_EQ(Decode(fewer), GZG_SHORT);
  std::vector<uint8_t> extra = img;
  extra[countAt] = 5;
  PutU32(extra, 0xC0FFFFFF);  // ignored
  EXPECT_EQ(Decode(extra), GZG_OK);
  EXPECT_EQ(Picture(Rec(kSpecial)->variants[0].blocks[0], 0, 0), s.parts[0].pixels);

  // A pattern word that carries the run tag cannot be stored as a pixel.
  std::vector<uint8_t> tagged = img;
  const uint32_t words[] = {0xC0000002, 0xC0000000};  // pattern of one, 4 times: a run word as pixel
  // Cuts the image off before its count and writes a new count of 2 with the two words.
  tagged.resize(countAt);
  PutU32(tagged, 2);
  for (uint32_t w : words) PutU32(tagged, w);
  EXPECT_EQ(Decode(tagged), GZG_BAD_MAGIC);
}

// Cuts two images at every possible length. Each cut must be reported as too short, and no memory
// may remain once the slot is freed. The two subversions store their fields and pixels
// differently, so both layouts are covered.
TEST_F(Gzg, EveryTruncationEndsEarly) {
  GzgSpec rich;
  rich.version[3] = 7;
  // Turns on all optional fields, so that cuts also fall inside them.
  rich.flags = 0x200 | 0x3F;
  rich.particle[0] = 4, rich.clock[5] = 8, rich.category[0] = 2, rich.extraColor = 0x00FF00FF;
  rich.attrs = {{1, 2, 0x0102}, {2, 3, 0x0203}};
  rich.name = {'N', 'a', 'm', 'e', 0};
  rich.parts.push_back(DistinctPart(1, 0, 0, 3, 2));
  GzgPartSpec runs{4, -4, -2, 24, 20, std::vector<uint32_t>(24 * 20, T)};
  // Two single pixels interrupt the transparent area, so this part mixes runs with literals and
  // some cuts fall between them.
  runs.pixels[5] = S0, runs.pixels[30] = A;
  rich.parts.push_back(runs);
  GzgSpec old = rich;
  old.version[3] = 3;
  for (const GzgSpec& s : {rich, old}) {
    const std::vector<uint8_t> img = BuildGzg(s);
    const int32_t start = LiveBlocks();
    for (int32_t len = 0; len < (int32_t)img.size(); ++len) {
      ASSERT_EQ(Decode(img, kSpecial, 0, 1, 0, 0, len), GZG_SHORT) << "length " << len;
      // A decode that fails late may already have made the record. Freeing the slot brings the
      // count back to start, unless something was left outside the record.
      FreeSymSlot(GrSymCodeToIndex(kSpecial));
      ASSERT_EQ(LiveBlocks(), start) << "length " << len;
    }
    // The full length must succeed; otherwise the failures above could have had another cause than
    // the cut.
    ASSERT_EQ(Decode(img), GZG_OK);
    const SymBlock& b = Rec(kSpecial)->variants[0].blocks[0];
    EXPECT_EQ(Picture(b, 1, 0), runs.pixels);
    FreeSymSlot(GrSymCodeToIndex(kSpecial));
    EXPECT_EQ(LiveBlocks(), start);
  }
}

TEST_F(Gzg, OldRunsRestartWithEachPart) {
  // Subversion 3: the first part of 3 pixels is coded as a run of 5; the rest of that run must not
  // spill into the second part.
  GzgSpec s;
  s.version[3] = 3;
  // Announces two parts but supplies none, so the image ends with its header and the parts can be
  // written by hand below.
  s.partCount = 2;
  std::vector<uint8_t> img = BuildGzg(s);
  // Plane, x, y, width and height. In this subversion the pixel words follow directly, without a
  // count.
  for (int16_t v : {1, 0, 0, 3, 1}) PutU16(img, (uint16_t)v);
  PutU32(img, 0xC0010003);  // five transparent pixels
  for (int16_t v : {2, 0, 0, 2, 1}) PutU16(img, (uint16_t)v);
  PutU32(img, 0xC0000100);  // pattern A B twice: two pixels too many
  PutU32(img, A), PutU32(img, B);
  ASSERT_EQ(Decode(img), GZG_OK);
  const SymBlock& b = Rec(kSpecial)->variants[0].blocks[0];
  EXPECT_EQ(Picture(b, 0, 0), (std::vector<uint32_t>{T, T, T}));
  // If the two leftover transparent pixels of the first run were carried over, this part would
  // read T, T.
  EXPECT_EQ(Picture(b, 1, 0), (std::vector<uint32_t>{A, B}));
}

// The reader keeps its place inside a run between calls, and a call with null pointers resets it.
// The words give one literal, then A B four times (2 + 2 copies), then two transparent pixels: 1 +
// 8 + 2 = 11 pixels.
TEST(GzgRun, ReadsFromMemoryWithinItsLength) {
  const uint32_t words[] = {A, 0xC0000102, A, B, 0xC0010000};
  const uint8_t* data = (const uint8_t*)words;
  ReadPixelRun(nullptr, nullptr, nullptr, 0);
  std::vector<uint32_t> got;
  int32_t used = 0;
  // The limit of 20 pixels in the loop below ends the test even if the reader never reports the
  // end of the data.
  uint32_t px;
  while (ReadPixelRun(&px, data, &used, (int32_t)sizeof words) == 0 && got.size() < 20) got.push_back(px);
  EXPECT_EQ(got, (std::vector<uint32_t>{A, A, B, A, B, A, B, A, B, T, T}));
  EXPECT_EQ(used, (int32_t)sizeof words);
  // Drops any state of the first pass, so that the next call begins at a run word.
  ReadPixelRun(nullptr, nullptr, nullptr, 0);
  used = 0;
  // The 8 bytes hold the run word and A, but a pattern of two needs 12.
  EXPECT_EQ(ReadPixelRun(&px, data + 4, &used, 8), 1);  // the pattern is cut off
}

// Symbolic colour 0 in column 16 of a plane 4 part sets flags by its height in the cell: 0 gives
// 0x2000, 15 gives 0x1000 and 0x4000, 16 gives 0x4000. Plane 3 gives none. The cases reuse one
// code, so the marks of the previous image must disappear as well.
TEST_F(Gzg, EdgeMarksFromColumn16OfPlane4) {
  static const struct {
    int16_t plane, y, h;
    std::vector<int> heights;  // heights above the cell's bottom with symbolic colour 0 in column 16
    uint32_t flags;
  } kCases[] = {
      {4, 0, 17, {0}, 0x2000},       {4, 0, 17, {15}, 0x5000},     {4, 0, 17, {16}, 0x4000},
      {4, 0, 17, {0, 15, 16}, 0x7000}, {3, 0, 17, {0, 15, 16}, 0},  {4, 1, 15, {0, 15}, 0x5000},
      {4, -2, 4, {0}, 0x2000},
  };
  for (const auto& c : kCases) {
    GzgSpec s;
    GzgPartSpec p = DistinctPart(c.plane, 10, c.y, 8, c.h);
    for (int h : c.heights) {
      const int fromBottom = h - c.y;
      // Pixels are stored top row first, so the row is counted back from the bottom. The part
      // starts at x 10, which makes column 16 its column 6. With y -2 and h 4, height 0 is 2 rows
      // from the bottom and lands in row 1. Heights outside the part are skipped.
      if (fromBottom >= 0 && fromBottom < c.h) p.pixels[(c.h - 1 - fromBottom) * 8 + 6] = S0;
    }
    s.parts.push_back(p);
    ASSERT_EQ(Decode(BuildGzg(s)), GZG_OK);
    EXPECT_EQ(GetSymFlags(kSpecial), c.flags) << c.plane << " y " << c.y << " h " << c.h;
  }
}

// Stop states are grouped into variants that share a slot. Only the first state of a group stores
// the image; for the others the decoder reports success and leaves the slot as it was.
TEST_F(Gzg, StopStateThatIsNotItsGroupsFirstStoresNothing) {
  GzgSpec s;
  s.parts.push_back(DistinctPart(1, 0, 0, 2, 2));
  const std::vector<uint8_t> img = BuildGzg(s);
  const int slot = SymCodeToIndex(kHst, 11);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(Decode(img, kHst, 1, 1, 0, 11), GZG_OK);
  EXPECT_EQ(SymTab[slot], nullptr);
  EXPECT_EQ(Decode(img, kHst, 1, 1, 0, 3), GZG_OK);  // state 3 begins variant 2
  ASSERT_NE(SymTab[slot], nullptr);
  // Storing variant 2 also creates variants 0 and 1, so the count is 3 and the lower two hold
  // blocks without parts.
  EXPECT_EQ(SymTab[slot]->variantCount, 3);
  EXPECT_EQ(SymTab[slot]->variants[2].blocks[0].partCount[0], 1);
  EXPECT_EQ(SymTab[slot]->variants[0].blocks[0].partCount[0], 0);
  EXPECT_EQ(SymTab[slot]->variants[0].blocks[0].clockGeom[0][2], -1);  // a new block has no clock
}

TEST_F(Gzg, BlocksAndFreeingAZoom) {
  GzgSpec s1;
  s1.name = {'z', '1', 0};
  s1.parts.push_back(DistinctPart(1, 0, 0, 2, 2));
  GzgSpec s2 = s1;
  s2.zoom = 2;
  s2.name = {'z', '2', 0};
  s2.parts = {DistinctPart(1, 0, 0, 4, 4), DistinctPart(2, 0, 0, 4, 4, 1)};
  // Block -1 puts the picture into all four blocks, and variant 3 makes four variants. Variants 0
  // to 2 keep a single block without a picture, which is why variant 0 reports 0 blocks.
  ASSERT_EQ(Load(BuildGzg(s1), kSpecial, -1, 1, 3), GZG_OK);
  ASSERT_EQ(Load(BuildGzg(s2), kSpecial, -1, 2, 3), GZG_OK);
  EXPECT_EQ(GetSymVariantCount(kSpecial), 4);
  EXPECT_EQ(GetSymBlockCount(kSpecial, 3), 4);
  EXPECT_EQ(GetSymBlockCount(kSpecial, 0), 0);
  EXPECT_EQ(std::wstring(GetSymText(kSpecial, 0, 4, 0, 2, 3)), L"z2");
  EXPECT_EQ(std::wstring(GetSymText(kSpecial, 0, 0, 0, 1, 3)), L"z1");
  EXPECT_EQ(GetSymText(kSpecial, 0, 5, 0, 1, 3), nullptr);
  EXPECT_EQ(GetSymText(kSpecial, 0, 2, 0, 1, 0), nullptr);  // variant 0 has one block
  EXPECT_EQ(GetSymText(kSpecial, 0, 1, 0, 1, 4), nullptr);

  ASSERT_EQ(Load(BuildGzg(s1), kSpecial + 1, 2, 1, 0), GZG_OK);
  EXPECT_EQ(GetSymBlockCount(kSpecial + 1, 0), 2);
  EXPECT_EQ(GetSymText(kSpecial + 1, 0, 3, 0, 1, 0), nullptr);  // above the block count: no name

  EXPECT_EQ(Load(BuildGzg(s1), kGrSet, 0, 1, 2), GZG_OK);
  EXPECT_EQ(std::wstring(GetSymText(kGrSet, 2, 0, 0, 1, 0)), L"z1");  // a graphic-set code's state is its variant
  EXPECT_EQ(GetSymText(kGrSet, 3, 0, 0, 1, 0), nullptr);
  EXPECT_EQ(LoadSymGrafikData(kGrSet, 1, 0, work1_.data(), work2_.data(), 0, 1, nullptr, 1, 0), GZG_BAD_ARGS);
  EXPECT_EQ(LoadSymGrafikData(kGrSet, 0, 0, work1_.data(), work2_.data(), 1, 1, nullptr, 1, 0), GZG_BAD_ARGS);
  // 3 is the loader's own result for a code that has no place in the table.
  EXPECT_EQ(Load(BuildGzg(s1), 0xC450, 0), 3);  // no slot

  // Taken after all loads, so the difference below is due to FreeSymZoom alone. The drop of 8 also
  // shows that each block owns its own copy of the picture.
  const int32_t before = LiveBlocks();
  FreeSymZoom(2);
  EXPECT_EQ(LiveBlocks(), before - 8);  // two zoom-2 parts in each of four blocks
  const SymBlock& b = Rec(kSpecial)->variants[3].blocks[0];
  EXPECT_EQ(b.pic[0][1], nullptr);
  EXPECT_NE(b.pic[0][0], nullptr);
  // The part count outlives the pictures, so code that walks the parts must check each picture
  // pointer for null, as Picture does.
  EXPECT_EQ(b.partCount[1], 2);
  // A block that exists but has no name at this zoom gives an empty text; null is kept for blocks
  // and variants that do not exist.
  EXPECT_EQ(std::wstring(GetSymText(kSpecial, 0, 1, 0, 2, 3)), L"");
  EXPECT_EQ(std::wstring(GetSymText(kSpecial, 0, 1, 0, 1, 3)), L"z1");
  FreeSymZoom(4);  // nothing at zoom 4
  EXPECT_EQ(LiveBlocks(), before - 8);
}

// Runs without the fixture, so no table exists. Each query must return its neutral value (0, -1, T
// or null) instead of reaching into the table.
TEST(GzgQueries, NoTableNoSlot) {
  FreeSymTab();
  EXPECT_EQ(GetSymVariantCount(kSpecial), 0);
  EXPECT_EQ(GetSymFlags(kSpecial), 0u);
  EXPECT_EQ(GetSymCategory(kGrSet, 0), -1);
  EXPECT_EQ(GetSymExtraColor(kGrSet), T);
  EXPECT_EQ(FindSymAttr(kGrSet, 0xFF, 0, nullptr), -1);
  EXPECT_EQ(GetSymText(kSpecial, 0, 0, 0, 1, 0), nullptr);
  FreeSymZoom(6);
  std::vector<uint8_t> w(16);
  // With a table, a length of 0 gives GZG_SHORT, as EveryTruncationEndsEarly shows; here the call
  // is refused as such.
  EXPECT_EQ(DecodeSymGrafik(kSpecial, 0, 0, w.data(), w.data(), 0, 0, w.data(), 1, 0), GZG_BAD_ARGS);
}

}  // namespace
