// The background picture: BMP files of every supported kind and the damaged ones, the six storage forms,
// the samplers' arithmetic, and the name and rectangle setters.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "bmp_fix.h"
#include "graphics/grafik.h"
#include "graphics/hgr.h"
#include "platform/blocks.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "shell/startup.h"
#include "support/test_util.h"

namespace {

std::vector<uint16_t> gBoxes;  // help ids of the boxes shown
// Takes the place of the real message box, so no test waits for a click. It notes the help id and
// answers as if OK had been pressed.
int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gBoxes.push_back(helpId);
  return MSG_OK;
}

// Counts bytes rather than blocks, so a test can see that a large pixel store has really gone.
int32_t LiveBytes() {
  int32_t bytes = 0;
  MemStatus(nullptr, nullptr, nullptr, &bytes, nullptr, nullptr);
  return bytes;
}

const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Points the layouts folder at a temporary one, so that names given to SetHgrName are found there,
// and records message boxes instead of showing them. Name, mode, shown flag and folder are global
// state of the program, so SetUp sets known values and TearDown puts them back for the tests that
// follow.
class Hgr : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // The process id keeps test runs at the same time from sharing a folder. The closing backslash
    // lets file names be appended directly.
    dir_ = std::wstring(base) + L"zorvhgr" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    // Must come before SetDirPath, since TearDown restores this value.
    GetDirPath(DIR_LAYOUTS, saved_, FILE_PATH_MAX);
    SetDirPath(DIR_LAYOUTS, dir_.c_str());
    SetMsgBoxHooks(RecordBox, nullptr);
    gBoxes.clear();
    SetHgrMode(HGR_MODE_32);
    SetHgrShown(1);
  }
  void TearDown() override {
    // Loading with an empty name frees the picture, so its memory does not carry over into the
    // next test.
    SetHgrName(L"");
    LoadHgrBitmap();
    SetHgrMode(HGR_MODE_32);
    InstallLayerHooks();
    SetDirPath(DIR_LAYOUTS, saved_);
    // RemoveDirectoryW removes only an empty folder, so the files go first.
    for (const std::wstring& n : FolderNames(dir_)) DeleteFileW((dir_ + n).c_str());
    RemoveDirectoryW(dir_.c_str());
  }
  /** Writes the picture as a.bmp and loads it in a display mode; the loader's result. */
  int Load(const BmpSpec& s, int mode = HGR_MODE_32) {
    WriteFileBytes(dir_ + L"a.bmp", MakeBmp(s));
    // The mode decides in which form the pixels are stored, so it has to be set before loading.
    SetHgrMode(mode);
    SetHgrName(L"a.bmp");
    return LoadHgrBitmap();
  }
  /** The loaded picture's pixels, read back. */
  static std::vector<uint32_t> Pixels() {
    // Needs a loaded picture: without one both sizes read -1, and their product is 1, not 0. The
    // pixels come top row first, whichever way the file stores its rows.
    int pw, ph;
    GetHgrInfo(nullptr, nullptr, nullptr, nullptr, &pw, &ph, nullptr);
    std::vector<uint32_t> out;
    for (int64_t i = 0; i < (int64_t)pw * ph; i++) out.push_back(GetHgrPixel(i));
    return out;
  }
  std::wstring dir_;
  wchar_t saved_[FILE_PATH_MAX];
};

// Pixels are 0xRRGGBB, listed top row first. A negative height makes a top-down file; the list
// stays the same, since only the order in the file changes.
BmpSpec Direct(int bits, int32_t height, std::vector<uint32_t> px, int32_t width = 2) {
  BmpSpec s;
  s.width = width, s.height = height, s.bits = bits, s.pixels = std::move(px);
  return s;
}

// As Direct, but the pixels are indexes into the palette, whose length may differ from what the
// bit depth allows.
BmpSpec Indexed(int bits, int32_t width, int32_t height, std::vector<uint32_t> palette, std::vector<uint32_t> idx) {
  BmpSpec s;
  s.width = width, s.height = height, s.bits = bits, s.palette = std::move(palette), s.pixels = std::move(idx);
  return s;
}

// Each file must load without a message and give the listed pixels, whether they are converted
// (HGR_MODE_32) or kept as in the file (HGR_MODE_DT).
TEST_F(Hgr, ReadsEveryKindOfFile) {
  const std::vector<uint32_t> four = {kRed, kGreen, kBlue, kWhite};
  // Only three entries have a colour, so a mix-up of the two halves of a byte would show. The
  // width of 3 leaves half a byte unused at the end of a row's pixels.
  std::vector<uint32_t> pal16(16, 0);
  pal16[1] = kRed, pal16[7] = kGreen, pal16[15] = kBlue;
  std::vector<uint32_t> pal256(256, 0x123456);
  pal256[0] = kBlue, pal256[1] = kWhite;
  BmpSpec v5 = Direct(24, 2, four);
  v5.headerSize = 124, v5.gap = 6;
  BmpSpec manyColours = Indexed(8, 2, 1, {kRed, kGreen}, {1, 0});
  // The file has two entries but claims 2^31. The data offset still tells where the pixels are, so
  // the loader can use the entries present. The same claim without an offset is refused in
  // RefusedFilesFreeTheStoresAndSayWhy.
  manyColours.coloursUsed = 0x80000000u;
  BmpSpec oneBit256 = Indexed(1, 10, 2, pal256, {1, 0, 0, 1, 1, 0, 1, 0, 0, 1, /**/ 0, 1, 1, 1, 1, 1, 1, 1, 1, 0});
  // Without a data offset the pixels stand behind the whole colour table, unused entries included.
  BmpSpec oneBit256NoOffset = oneBit256;
  oneBit256NoOffset.noOffset = true;
  BmpSpec directWithTable = Direct(24, 2, four);
  // A 24-bit picture does not use a table, but its 3 * 4 = 12 bytes still stand before the pixels.
  // A loader that ignored them would read green entries as pixels.
  directWithTable.palette = {kGreen, kGreen, kGreen}, directWithTable.noOffset = true;
  // Indexes 2 and 255 have no palette entry and must come out as black.
  BmpSpec eightNoOffset = Indexed(8, 3, 1, {kRed, kGreen}, {1, 2, 255});
  eightNoOffset.noOffset = true;
  struct Case {
    const char* what;
    BmpSpec spec;
    int mode;
    int width, height, bits;
    std::vector<uint32_t> pixels;
  } cases[] = {
      {"24 bits bottom-up", Direct(24, 2, four), HGR_MODE_32, 2, 2, 24, four},
      {"24 bits top-down", Direct(24, -2, four), HGR_MODE_32, 2, 2, 24, four},
      {"32 bits", Direct(32, 2, four), HGR_MODE_32, 2, 2, 32, four},
      {"124-byte header, gap before the pixels", v5, HGR_MODE_32, 2, 2, 24, four},
      {"4 bits 3 wide", Indexed(4, 3, 2, pal16, {1, 7, 15, 15, 1, 0}), HGR_MODE_32, 3, 2, 4,
       {kRed, kGreen, kBlue, kBlue, kRed, 0}},
      {"4 bits 3 wide, top-down", Indexed(4, 3, -2, pal16, {1, 7, 15, 15, 1, 0}), HGR_MODE_DT, 3, 2, 4,
       {kRed, kGreen, kBlue, kBlue, kRed, 0}},
      {"1 bit 10 wide", Indexed(1, 10, 1, {kBlue, kWhite}, {1, 0, 0, 1, 1, 0, 1, 0, 0, 1}), HGR_MODE_32, 10, 1, 1,
       {kWhite, kBlue, kBlue, kWhite, kWhite, kBlue, kWhite, kBlue, kBlue, kWhite}},
      {"1 bit, 256 colours used", oneBit256, HGR_MODE_DT, 10, 2, 1,
       {kWhite, kBlue, kBlue, kWhite, kWhite, kBlue, kWhite, kBlue, kBlue, kWhite, kBlue, kWhite, kWhite, kWhite,
        kWhite, kWhite, kWhite, kWhite, kWhite, kBlue}},
      {"8 bits, index past the palette", Indexed(8, 3, 1, {kRed, kGreen}, {1, 2, 255}), HGR_MODE_32, 3, 1, 8,
       {kGreen, 0, 0}},
      {"8 bits, index past the palette, as the file", Indexed(8, 3, 1, {kRed, kGreen}, {1, 2, 255}), HGR_MODE_DT, 3, 1,
       8, {kGreen, 0, 0}},
      {"2^31 colours used: the entries there are", manyColours, HGR_MODE_DT, 2, 1, 8, {kGreen, kRed}},
      {"1 bit, 256 colours used, no data offset", oneBit256NoOffset, HGR_MODE_DT, 10, 2, 1,
       {kWhite, kBlue, kBlue, kWhite, kWhite, kBlue, kWhite, kBlue, kBlue, kWhite, kBlue, kWhite, kWhite, kWhite,
        kWhite, kWhite, kWhite, kWhite, kWhite, kBlue}},
      {"24 bits with a colour table, no data offset", directWithTable, HGR_MODE_32, 2, 2, 24, four},
      {"8 bits, no data offset", eightNoOffset, HGR_MODE_32, 3, 1, 8, {kGreen, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.spec, c.mode), 0) << c.what;
    int pw, ph, bits;
    GetHgrInfo(nullptr, nullptr, nullptr, nullptr, &pw, &ph, &bits);
    // The bit depth reported is that of the file, even when the pixels are stored in another form:
    // an 8-bit file loaded as 32 bits still reports 8.
    EXPECT_EQ(std::vector<int>({pw, ph, bits}), std::vector<int>({c.width, c.height, c.bits})) << c.what;
    EXPECT_EQ(Pixels(), c.pixels) << c.what;
  }
  EXPECT_TRUE(gBoxes.empty());
}

// Fixed modes convert the file to their own form, while HGR_MODE_DT picks the form that matches
// the file's depth. With 16 bits the low bits are lost: white reads back as 0xF8FCF8, but 0x102030
// survives since it has none of those bits set.
TEST_F(Hgr, EveryStorageFormReadsBack) {
  const std::vector<uint32_t> four = {kRed, kGreen, kBlue, 0x102030};
  struct Case {
    BmpSpec spec;
    int mode, form;
    std::vector<uint32_t> pixels;
  } cases[] = {
      {Direct(24, 2, four), HGR_MODE_32, HGR_FORM_RGB32, four},
      {Direct(32, 2, four), HGR_MODE_24, HGR_FORM_RGB24, four},
      {Direct(24, 1, {kWhite, 0x102030}), HGR_MODE_16, HGR_FORM_RGB16, {0xF8FCF8, 0x102030}},
      {Direct(32, 2, four), HGR_MODE_DT, HGR_FORM_RGB32, four},
      {Direct(24, 2, four), HGR_MODE_DT, HGR_FORM_RGB24, four},
      {Indexed(8, 3, 1, {kRed, kGreen, kBlue}, {2, 0, 1}), HGR_MODE_DT, HGR_FORM_PAL8, {kBlue, kRed, kGreen}},
      {Indexed(4, 3, 1, {kRed, kGreen, kBlue}, {2, 0, 1}), HGR_MODE_DT, HGR_FORM_PAL4, {kBlue, kRed, kGreen}},
      {Indexed(1, 9, 1, {kRed, kGreen}, {1, 0, 0, 1, 1, 1, 0, 1, 1}), HGR_MODE_DT, HGR_FORM_PAL1,
       {kGreen, kRed, kRed, kGreen, kGreen, kGreen, kRed, kGreen, kGreen}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Load(c.spec, c.mode), 0) << c.form;
    EXPECT_EQ(GetHgrForm(), c.form);
    EXPECT_EQ(Pixels(), c.pixels) << c.form;
  }
}

// Result 2 means the file is too short, 3 a kind that is not supported, 4 a picture that is too
// large. Each refusal must free the previous picture, show exactly one message and leave the
// samplers without a background.
TEST_F(Hgr, RefusedFilesFreeTheStoresAndSayWhy) {
  BmpSpec rle = Direct(24, 1, {kRed, kRed});
  rle.bits = 8, rle.compression = 1, rle.palette = {kRed};
  BmpSpec negative = Direct(24, 1, {});
  negative.width = -2;
  BmpSpec huge = Direct(24, 65536, {});
  // 65536 * 65536 is 2^32 and becomes 0 in 32 bits, so the product must be formed in a wider type.
  // The file holds no pixels, yet 4 is expected and not 2: the size limit comes before the check
  // of the file's length.
  huge.width = 65536;
  BmpSpec planes = Direct(24, 1, {kRed, kRed});
  planes.planes = 2;
  BmpSpec bits16 = Direct(24, 1, {});
  bits16.bits = 16;
  // 16 pixels give 64 bytes behind the header, so the file is long enough and is refused for its
  // kind.
  BmpSpec core = Direct(24, 8, std::vector<uint32_t>(16, kRed));
  core.headerSize = 12;  // the old core header: the fields beyond it are pixels
  BmpSpec cut = Direct(24, 2, {kRed, kRed, kRed, kRed});
  BmpSpec claims = Direct(24, 5000, {}, 10000);  // 50 M pixels in a file of 74 bytes
  // A row of 10000 bits takes 1252 bytes with its padding, so 5000 rows need 6,260,000 bytes that
  // the file does not have.
  BmpSpec claimsIndexed = Indexed(1, 10000, 5000, {kRed, kGreen}, {});
  BmpSpec claimsTable = Indexed(8, 2, 1, {kRed, kGreen}, {1, 0});
  // The pixels would start behind 2^31 entries of 4 bytes, that is 2^33 bytes, which also becomes
  // 0 in 32 bits.
  claimsTable.coloursUsed = 0x80000000u, claimsTable.noOffset = true;
  struct Case {
    const char* what;
    std::vector<unsigned char> file;
    int rc;
  } cases[] = {
      {"RLE", MakeBmp(rle), 3},
      {"negative width", MakeBmp(negative), 3},
      {"two planes", MakeBmp(planes), 3},
      {"16 bits", MakeBmp(bits16), 3},
      {"12-byte header", MakeBmp(core), 3},
      {"65536 x 65536 pixels", MakeBmp(huge), 4},
      {"pixels cut short", [&] { auto b = MakeBmp(cut); b.resize(b.size() - 3); return b; }(), 2},
      {"header cut short", [&] { auto b = MakeBmp(cut); b.resize(40); return b; }(), 2},
      // Refused by the file's size before the picture's store is made.
      {"50 M pixels claimed by 74 bytes", [&] { auto b = MakeBmp(claims); b.resize(74, 0); return b; }(), 2},
      {"a 1-bit picture longer than its file", MakeBmp(claimsIndexed), 2},
      {"2^31 colours used, no data offset: the table runs past the end", MakeBmp(claimsTable), 2},
  };
  // Indexed by the loader's result; entry 0 is unused because success shows no box.
  const MsgNo kMsg[] = {0, 625, 626, 627, 628};
  for (const Case& c : cases) {
    // A good picture is loaded first, so that there is a store to free and before includes it.
    ASSERT_EQ(Load(Direct(24, 1, {kRed, kGreen})), 0);
    const int32_t before = LiveBytes();
    // Overwrites the file under the name that is already set, so the next load meets the damaged
    // file.
    WriteFileBytes(dir_ + L"a.bmp", c.file);
    gBoxes.clear();
    EXPECT_EQ(LoadHgrBitmap(), c.rc) << c.what;
    EXPECT_EQ(gBoxes, std::vector<uint16_t>({MsgHelpId(kMsg[c.rc])})) << c.what;
    EXPECT_LT(LiveBytes(), before) << c.what;  // the stores are gone, nothing large was kept
    EXPECT_EQ(GetHgrShownRect(nullptr, nullptr, nullptr, nullptr), 0) << c.what;
    EXPECT_EQ(PixBgSample(0, 0), 0x80010000u) << c.what;
  }
}

// A file that cannot be opened returns 1 and leaves the picture alone, unlike a file that is
// opened and then refused. Only an empty name or GrafikClear removes it on purpose.
TEST_F(Hgr, AMissingFileKeepsThePreviousPicture) {
  ASSERT_EQ(Load(Direct(24, 1, {kRed, kGreen})), 0);
  SetHgrName(L"missing.bmp");
  EXPECT_EQ(LoadHgrBitmap(), 1);
  EXPECT_EQ(gBoxes, std::vector<uint16_t>({MsgHelpId(625)}));
  EXPECT_EQ(Pixels(), std::vector<uint32_t>({kRed, kGreen}));
  // An empty name frees the picture and hides the background.
  SetHgrName(L"");
  EXPECT_EQ(LoadHgrBitmap(), 0);
  EXPECT_EQ(GetHgrShown(), 0);
  // Clearing the graphics for a new layout empties the name and the stores.
  ASSERT_EQ(Load(Direct(24, 1, {kRed, kGreen})), 0);
  // Loading the empty name above cleared the shown flag. It is set again so that the 0 below is
  // the work of GrafikClear.
  SetHgrShown(1);
  GrafikClear();
  EXPECT_STREQ(GetHgrInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), L"");
  EXPECT_EQ(GetHgrShownRect(nullptr, nullptr, nullptr, nullptr), 0);
}

/** 100 x 2 pixels, each colour row << 16 | column. */
BmpSpec Ruler() {
  // The row lands in the red byte and the column in the blue one, so a sampled value tells which
  // pixel it came from: 1 << 16 | 99 is row 1, column 99.
  std::vector<uint32_t> px;
  for (uint32_t r = 0; r < 2; r++)
    for (uint32_t c = 0; c < 100; c++) px.push_back(r << 16 | c);
  return Direct(24, 2, px, 100);
}

// Checks the scaling of the three samplers at the edges, where rounding would first reach past the
// picture or miss its last row and column.
TEST_F(Hgr, SamplersMapTheRectangleOntoThePicture) {
  ASSERT_EQ(Load(Ruler()), 0);
  // 10 x 1 cells for 100 x 2 pixels: a cell covers 10 columns and both rows.
  ASSERT_EQ(SetHgrPos(100, 200, 10, 1), 0);
  const uint32_t kNone = 0x80010000u;
  // The pixel map samples each cell at the start of its span.
  EXPECT_EQ(PixBgSample(100, 200), 0u);
  // (109 - 100) * 100 / 10 = 90, in row 0.
  EXPECT_EQ(PixBgSample(109, 200), 90u);
  for (auto xy : {std::make_pair(99, 200), std::make_pair(110, 200), std::make_pair(100, 199), std::make_pair(100, 201)})
    EXPECT_EQ(PixBgSample(xy.first, xy.second), kNone) << xy.first << "," << xy.second;

  // The cells view: the bottom-right tile pixel of the last cell shows the last row and column.
  FillDw(CellTile1, 7, 32 * 16);
  TileBgSample(109, 200, 1);
  // Column (9 * 32 + 31) * 100 / 320 = 99 and row 15 * 2 / 16 = 1, both rounded down.
  EXPECT_EQ(CellTile1[0 * 32 + 31], 1u << 16 | 99);  // (31, 15): rows are stored bottom-up
  EXPECT_EQ(CellTile1[15 * 32 + 0], 90u);            // (0, 0)
  FillDw(CellTile4, 7, 128 * 64);
  // Zoom 8 fills the same 128 x 64 tile as zoom 4.
  TileBgSample(109, 200, 8);
  EXPECT_EQ(CellTile4[0 * 128 + 127], 1u << 16 | 99);
  FillDw(CellTile1, 7, 32 * 16);
  TileBgSample(110, 200, 1);  // just outside: the tile stays
  EXPECT_EQ(CellTile1[0], 7u);

  // The track plan: the top-left 8 x 8 square of CellTile2 at zoom 2, the rest untouched.
  FillDw(CellTile2, 7, 64 * 32);
  PlanTileBgSample(109, 200, 2);
  EXPECT_EQ(CellTile2[31 * 64 + 0], 90u);               // (0, 0)
  EXPECT_EQ(CellTile2[24 * 64 + 7], 1u << 16 | 98);     // (7, 7): (9 * 8 + 7) * 100 / 80
  EXPECT_EQ(CellTile2[23 * 64 + 0], 7u);                // (0, 8)
  EXPECT_EQ(CellTile2[31 * 64 + 8], 7u);                // (8, 0)

  // The last cell of the largest rectangle still shows the last row and column.
  ASSERT_EQ(SetHgrPos(0, 0, 65535, 65535), 0);
  FillDw(CellTile4, 7, 128 * 64);
  TileBgSample(65534, 65534, 4);
  EXPECT_EQ(CellTile4[0 * 128 + 127], 1u << 16 | 99);

  int x = 0;
  EXPECT_EQ(GetHgrShownRect(&x, nullptr, nullptr, nullptr), 1);
  SetHgrShown(0);
  EXPECT_EQ(GetHgrShownRect(nullptr, nullptr, nullptr, nullptr), 0);
  // Cell (0, 0) lies inside the rectangle, so it is the shown flag alone that empties it.
  EXPECT_EQ(PixBgSample(0, 0), kNone);
}

// Covers the setters' rules without loading a picture: what they refuse, and that a refusal
// changes nothing.
TEST_F(Hgr, NameAndRectangle) {
  ASSERT_EQ(SetHgrName(L"pic.bmp"), 0);
  ASSERT_EQ(SetHgrPos(10, 20, 30, 40), 0);
  // x and y may go from 0 to 65535, and width and height must be at least 1. The last case is
  // accepted although its far edge is at 65536.
  struct PosCase {
    int x, y, w, h, rc;
  } pos[] = {
      {1, 2, 0, 4, 1}, {1, 2, 3, 0, 1}, {65536, 2, 3, 4, 1}, {1, 65536, 3, 4, 1}, {-1, 2, 3, 4, 1}, {65535, 65535, 1, 1, 0},
  };
  for (const PosCase& c : pos) {
    int x, y, w, h;
    GetHgrInfo(&x, &y, &w, &h, nullptr, nullptr, nullptr);
    const std::vector<int> old = {x, y, w, h};
    EXPECT_EQ(SetHgrPos(c.x, c.y, c.w, c.h), c.rc);
    GetHgrInfo(&x, &y, &w, &h, nullptr, nullptr, nullptr);
    // After a refusal all four old values must still stand, so a bad width may not let x and y
    // through.
    EXPECT_EQ(std::vector<int>({x, y, w, h}), c.rc ? old : std::vector<int>({c.x, c.y, c.w, c.h}));
  }
  EXPECT_EQ(SetHgrName(L"  \t pic.bmp"), 0);
  EXPECT_STREQ(GetHgrInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), L"pic.bmp");
  EXPECT_EQ(SetHgrName(nullptr), 1);
  EXPECT_EQ(SetHgrName(std::wstring(260, L'a').c_str()), 1);
  // A name of blanks counts as empty. It also resets the rectangle to one cell at (0, 0), and the
  // picture sizes read -1 because nothing is loaded.
  EXPECT_EQ(SetHgrName(L"   "), 0);
  int x, y, w, h, pw, ph, bits;
  EXPECT_STREQ(GetHgrInfo(&x, &y, &w, &h, &pw, &ph, &bits), L"");
  EXPECT_EQ(std::vector<int>({x, y, w, h, pw, ph, bits}), std::vector<int>({0, 0, 1, 1, -1, -1, -1}));

  EXPECT_EQ(SetHgrMode(5), 1);
  EXPECT_EQ(SetHgrMode(0), 1);
  // The refused modes 5 and 0 left the current mode in place.
  EXPECT_EQ(GetHgrMode(), HGR_MODE_32);
  const wchar_t* texts[] = {L"32", L"24", L"16", L"DT"};
  // The texts are listed in the order of modes 1 to 4, and the conversion must work both ways. An
  // unknown text falls back to HGR_MODE_32.
  for (int m = 1; m <= 4; m++) {
    EXPECT_STREQ(HgrModeText(m), texts[m - 1]);
    EXPECT_EQ(HgrModeOfText(texts[m - 1]), m);
  }
  EXPECT_EQ(HgrModeOfText(L"x"), HGR_MODE_32);
}

}  // namespace
