// The picture export: PCX and BMP bytes of small layouts, the run coding, the area, and a BMP read back
// by the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/exportopt.h"
#include "files/filecmd.h"
#include "files/filedlg.h"
#include "files/pixexport.h"
#include "files/netfile_fix.h"
#include "network/lin.h"
#include "sim/zug.h"
#include "ui/infobox.h"
#include "shell/startup.h"

namespace {

const int kColours[2] = {1, 97};  // the colour-table entries the tests set

class PixExport : public ::testing::Test {
 protected:
  void SetUp() override {
    NewLayout();
    keptMode_ = GetPixExportOpt(&keptCells_);
    keptLevels_ = GetBlockLevels();
    for (int i = 0; i < 2; i++) keptColour_[i] = GetFarbe(kColours[i]);
    // Colours no default has, so that the palettes show where they come from.
    ASSERT_EQ(SetFarbe(kColours[0], 0x123456), 0);
    ASSERT_EQ(SetFarbe(kColours[1], 0xA1B2C3), 0);
  }
  void TearDown() override {
    for (int i = 0; i < 2; i++) SetFarbe(kColours[i], keptColour_[i]);
    SetPixExportOpt(keptMode_, keptCells_);
    SetBlockLevels(keptLevels_, 0);
    NewLayout();
  }

  /** Exports with the options as PCX or BMP; the result, and the file's bytes in *out. */
  int Export(bool bmp, int mode, int cells, Bytes* out, int block = 0) {
    EXPECT_EQ(SetPixExportOpt(mode, cells), 0);
    int rc = bmp ? ExportBmp(L"p.pic", block) : ExportPcx(L"p.pic", block);
    *out = folder_.Get(L"p.pic");
    EXPECT_EQ(InfoBoxLevel(), -1);
    return rc;
  }

  static void Track(int x, int y) {
    SetNetz(x, y, 0, 0x0101);
    UpdNetzExtent(0, 65535, 65535, 0);
  }

  LayoutsFolder folder_{DIR_PICTURES};
  int keptMode_ = 1, keptCells_ = 1, keptLevels_ = 0;
  uint32_t keptColour_[2] = {};
};

Bytes Le16(int v) { return {uint8_t(v), uint8_t(v >> 8)}; }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

/** The 256 colours as red, green, blue (PCX) or blue, green, red, 0 (BMP). */
Bytes Palette(bool bmp) {
  Bytes b;
  for (int i = 0; i < 256; i++) {
    COLORREF c = i < 228 ? GetFarbeTN(i) : 0;
    if (bmp) b.insert(b.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    else b.insert(b.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
  }
  return b;
}

// A layout of 10 x 5 cells at 2 cells per pixel: 5 x 3 pixels, track (class 97) in the top-left and
// the bottom-right pixel, empty ground (133 = 0x85) elsewhere.
TEST_F(PixExport, ColourPicturesOfASmallLayout) {
  Track(100, 50);
  Track(109, 54);
  Bytes pcx, bmp, other;
  ASSERT_EQ(Export(false, 2, 2, &pcx), 0);
  const Bytes palette = Palette(false);
  Bytes head = Cat({{0x0A, 5, 1, 8}, Le16(0), Le16(0), Le16(4), Le16(2), Le16(5), Le16(3)});
  head.insert(head.end(), palette.begin(), palette.begin() + 48);
  head = Cat({head, {0, 1}, Le16(6), Le16(1)});  // 6 bytes per line: the format wants an even count
  head.resize(128, 0);
  EXPECT_EQ(Bytes(head.begin() + 19, head.begin() + 22), Bytes({0x12, 0x34, 0x56}));  // colour 1
  const Bytes rows = {0x61, 0xC4, 0x85, 0x00, /**/ 0xC5, 0x85, 0x00, /**/ 0xC4, 0x85, 0x61, 0x00};
  EXPECT_EQ(pcx, Cat({head, rows, {12}, palette}));
  EXPECT_EQ(Bytes(pcx.end() - 768 + 97 * 3, pcx.end() - 768 + 98 * 3), Bytes({0xA1, 0xB2, 0xC3}));

  ASSERT_EQ(Export(true, 2, 2, &bmp), 0);
  const uint32_t size = 54 + 1024 + 3 * 8;
  Bytes bhead = Cat({{'B', 'M'}, Le16(size), Le16(0), Le16(0), Le16(0), Le16(54 + 1024), Le16(0), Le16(40), Le16(0),
                     Le16(5), Le16(0), Le16(3), Le16(0), Le16(1), Le16(8), Le16(0), Le16(0), Le16(24), Le16(0)});
  bhead.resize(46, 0);
  bhead = Cat({bhead, Le16(256), Le16(0), Le16(256), Le16(0), Palette(true)});
  const Bytes brows = {0x85, 0x85, 0x85, 0x85, 0x61, 0, 0, 0,   // bottom row first
                       0x85, 0x85, 0x85, 0x85, 0x85, 0, 0, 0,
                       0x61, 0x85, 0x85, 0x85, 0x85, 0, 0, 0};
  EXPECT_EQ(bmp, Cat({bhead, brows}));

  // Neither monochrome nor 256 colours: 8 bits with the palette all the same.
  ASSERT_EQ(Export(false, 4, 2, &other), 0);
  ASSERT_EQ(Export(false, 6, 2, &pcx), 0);
  EXPECT_EQ(other, pcx);
}

// Ten cells in a row, the outer two drawn: black (0) there, white (1) between and beyond the edge.
TEST_F(PixExport, MonochromePictureTenPixelsWide) {
  Track(200, 7);
  Track(209, 7);
  Bytes pcx, bmp;
  ASSERT_EQ(Export(false, 1, 1, &pcx), 0);
  Bytes head = Cat({{0x0A, 5, 1, 1}, Le16(0), Le16(0), Le16(9), Le16(0), Le16(10), Le16(1), {0, 0, 0, 255, 255, 255}});
  head.resize(64, 0);
  head = Cat({head, {0, 1}, Le16(2), Le16(0)});
  head.resize(128, 0);
  EXPECT_EQ(pcx, Cat({head, {0x7F, 0xBF}}));

  ASSERT_EQ(Export(true, 5, 1, &bmp), 0);
  Bytes bhead = Cat({{'B', 'M'}, Le16(66), Le16(0), Le16(0), Le16(0), Le16(62), Le16(0), Le16(40), Le16(0), Le16(10),
                     Le16(0), Le16(1), Le16(0), Le16(1), Le16(1), Le16(0), Le16(0), Le16(4), Le16(0)});
  bhead.resize(46, 0);
  bhead = Cat({bhead, Le16(2), Le16(0), Le16(2), Le16(0), {0, 0, 0, 0, 255, 255, 255, 0}});
  EXPECT_EQ(bmp, Cat({bhead, {0x7F, 0xBF, 0, 0}}));  // the stride is 4
}

// The picture shows the ground level: a see-through cell over a track on a lower level is empty ground
// whether a pixel holds one cell or a square of cells.
TEST_F(PixExport, SeeThroughCellsAreGroundAtEveryScale) {
  Track(100, 50);
  Track(105, 53);
  ASSERT_EQ(SetNetz(102, 50, 0, CC_SEE1), 1);
  ASSERT_EQ(SetNetz(102, 50, -1, 0x0101), 1);
  ASSERT_EQ(SetNetz(103, 52, 0, CC_SEE2), 1);
  ASSERT_EQ(SetNetz(103, 52, -1, CC_SEE1), 1);
  ASSERT_EQ(SetNetz(103, 52, -2, 0x1001), 1);
  UpdNetzExtent(0, 0, 0, 0);
  for (int cells : {1, 2}) {
    Bytes bmp;
    ASSERT_EQ(Export(true, 2, cells, &bmp), 0);
    const int width = 6 / cells, height = 4 / cells, stride = (width + 3) & ~3;
    ASSERT_EQ(bmp.size(), size_t(54 + 1024 + height * stride)) << cells;
    // The byte of the pixel holding cell (x, y); BMP rows run bottom-up, the area's rows are 50..53.
    auto at = [&](int x, int y) { return bmp[size_t(54 + 1024 + (53 - y) / cells * stride + (x - 100) / cells)]; };
    EXPECT_EQ(at(100, 50), 97) << cells;
    EXPECT_EQ(at(102, 50), 133) << cells;
    EXPECT_EQ(at(103, 52), 133) << cells;
  }
}

// A square of cells per pixel begins at the area's first cell, wherever the area lies: an area of
// 2 x 2 squares with track in its top-left and bottom-right corner cells shows both in PCX and BMP.
TEST_F(PixExport, SquaresBeginAtTheAreasFirstCell) {
  const struct {
    int cells, x1, y1;
  } kCases[] = {{2, 100, 50}, {2, 101, 51}, {2, 101, 50}, {4, 103, 50}, {4, 100, 49}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells per pixel from " + std::to_string(c.x1) + ", " +
                 std::to_string(c.y1));
    NewLayout();
    const int x2 = c.x1 + 2 * c.cells - 1, y2 = c.y1 + 2 * c.cells - 1;
    Track(c.x1, c.y1);
    Track(x2, y2);
    Bytes pcx, bmp;
    ASSERT_EQ(Export(false, 2, c.cells, &pcx), 0);
    // Rows top-down in PCX, bottom-up in BMP; 97 track, 133 empty ground.
    EXPECT_EQ(Bytes(pcx.begin() + 8, pcx.begin() + 12), Cat({Le16(1), Le16(1)}));
    EXPECT_EQ(Bytes(pcx.begin() + 128, pcx.begin() + 132), Bytes({97, 133, 133, 97}));
    ASSERT_EQ(Export(true, 2, c.cells, &bmp), 0);
    EXPECT_EQ(Bytes(bmp.begin() + 54 + 1024, bmp.end()), Bytes({133, 97, 0, 0, 97, 133, 0, 0}));
  }
}

// Trains as track: a pixel of several cells takes the class of the track under its train, though the
// pixel's first cell is not the train's. Track 0x0101 on cells 100..111, a train on 105..107.
TEST_F(PixExport, TrainsAsTrackByTheTrackUnderThem) {
  for (int x = 100; x < 112; x++) Track(x, 50);
  ASSERT_EQ(AddLin(L"A", 0, 0), 0);
  ZugRec* t = AllocZug(3, 1, 107, 50, 0);
  ASSERT_NE(t, nullptr);
  t->homeLine = t->curLine = GetLinId(int(GetLinCount() & 0xFFFF) - 1);
  t->number = 1;
  t->flags = 0;  // out of its depot: running
  for (int i = 0; i <= 3; i++) {
    ZugCells(t)[i].x = uint32_t(107 - i);
    if (i < 3) ZugCells(t)[i].saved = 1;  // the stamp reads what lies under it
  }
  ASSERT_EQ(InsertZug(t), 0);
  SetZugCount(GetZugCount() + 1);
  StampZugMarks(1);
  ASSERT_EQ(GetNetz(106, 50, 0), t->marker);
  const struct {
    int mode, cells;
    Bytes row;
  } kCases[] = {{2, 4, {97, 99, 97}}, {10, 4, {97, 97, 97}}, {10, 1, Bytes(12, 97)}};
  for (const auto& c : kCases) {
    Bytes bmp;
    ASSERT_EQ(Export(true, c.mode, c.cells, &bmp), 0);
    EXPECT_EQ(Bytes(bmp.begin() + 54 + 1024, bmp.begin() + 54 + 1024 + c.row.size()), c.row) << c.mode << " " << c.cells;
  }
}

TEST(PixExportRuns, RowsAreRunCoded) {
  struct Case {
    const char* what;
    Bytes row, coded;
  };
  const Case cases[] = {
      {"70 equal pixels: runs of 63 and 7", Bytes(70, 5), {0xFF, 5, 0xC7, 5}},
      {"a single 200", {200}, {0xC1, 200}},
      {"a single 0xC0", {0xC0}, {0xC1, 0xC0}},
      {"single small values alone", {1, 2, 0xBF}, {1, 2, 0xBF}},
      {"two equal: a run", {7, 7, 8}, {0xC2, 7, 8}},
      {"exactly 63", Bytes(63, 0xC9), {0xFF, 0xC9}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    PcxCodeRow(c.row.data(), int(c.row.size()), &out);
    EXPECT_EQ(Bytes(out.begin(), out.end()), c.coded) << c.what;
  }
}

TEST_F(PixExport, TheBlockOnlyWhenItReachesLevelZero) {
  Track(10, 10);
  Track(41, 20);
  SetBlockLevels(2, 0);  // the stored levels
  Bytes whole, got;
  ASSERT_EQ(Export(false, 2, 1, &whole), 0);
  EXPECT_EQ(Bytes(whole.begin() + 8, whole.begin() + 12), Cat({Le16(31), Le16(10)}));
  ASSERT_EQ(SetBlock(12, 11, -3, 15, 13, -1, 0), 0);  // below ground only
  ASSERT_EQ(Export(false, 2, 1, &got, 1), 0);
  EXPECT_EQ(got, whole);
  ASSERT_EQ(SetBlock(15, 13, -3, 12, 11, 0, 0), 0);
  ASSERT_EQ(Export(true, 2, 1, &got, 1), 0);
  EXPECT_EQ(Bytes(got.begin() + 18, got.begin() + 26), Cat({Le16(4), Le16(0), Le16(3), Le16(0)}));
}

TEST_F(PixExport, TheSystemReadsTheBitmapBack) {
  // Track in a diagonal and a column, 81 x 9 cells: rows with padding, and absent tiles between.
  for (int i = 0; i < 9; i++) Track(60 + i, 30 + i);
  for (int y = 30; y < 39; y += 2) Track(140, y);
  Bytes got;
  for (int mode : {1, 2}) {
    ASSERT_EQ(Export(true, mode, 1, &got), 0);
    HBITMAP bm = HBITMAP(LoadImageW(nullptr, folder_.Path(L"p.pic").c_str(), IMAGE_BITMAP, 0, 0,
                                    LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(bm, nullptr);
    BITMAP info = {};
    GetObjectW(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 81);
    EXPECT_EQ(info.bmHeight, 9);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    for (int y = 0; y < 9; y++) {
      for (int x = 0; x < 81; x++) {
        const bool drawn = x == y || (x == 80 && y % 2 == 0);
        const COLORREF want = mode == 1 ? (drawn ? RGB(0, 0, 0) : RGB(255, 255, 255)) : GetFarbeTN(drawn ? 97 : 133);
        EXPECT_EQ(GetPixel(dc, x, y), want) << "mode " << mode << " at " << x << ", " << y;
      }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
  }
}

// The file-menu command: nothing without cells, the replace question, the form by the extension, the
// message of a failure.
std::vector<int> gBoxes;
int gAnswer = MSG_NO;
int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gBoxes.push_back(helpId - 50000);
  return gAnswer;
}
const wchar_t* gChoice = L"";
int gDialogs = 0;
BOOL FakeRun(OPENFILENAMEW* ofn, int) {
  gDialogs++;
  wcscpy(ofn->lpstrFile, gChoice);
  return TRUE;
}
int NotMissing(const wchar_t*) { return 0; }

TEST_F(PixExport, TheCommandAsksAndReports) {
  SetMsgBoxHooks(RecordBox, nullptr);
  SetFileDlgSeams(FakeRun, NotMissing);
  ASSERT_EQ(SetPixExportOpt(1, 1), 0);
  gBoxes.clear();
  gDialogs = 0;
  CmdExportPicture();
  EXPECT_EQ(gDialogs, 0);  // an empty layout has no picture

  Track(3, 3);
  const Bytes old = {'o', 'l', 'd'};
  folder_.Put(L"a.BMP", old);
  gChoice = L"a.BMP";
  gAnswer = MSG_NO;
  CmdExportPicture();
  EXPECT_EQ(gBoxes, std::vector<int>({221}));
  EXPECT_EQ(folder_.Get(L"a.BMP"), old);
  gAnswer = MSG_YES;
  CmdExportPicture();
  EXPECT_EQ(folder_.Get(L"a.BMP")[0], 'B');
  gChoice = L"b.img";
  CmdExportPicture();
  EXPECT_EQ(folder_.Get(L"b.img")[0], 0x0A);  // any other extension: PCX
  SetFileAttributesW(folder_.Path(L"b.img").c_str(), FILE_ATTRIBUTE_READONLY);
  gBoxes.clear();
  CmdExportPicture();
  EXPECT_EQ(gBoxes, std::vector<int>({221, 222}));
  EXPECT_EQ(InfoBoxLevel(), -1);
  SetFileAttributesW(folder_.Path(L"b.img").c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileDlgSeams(nullptr, nullptr);
  InstallLayerHooks();
}

}  // namespace
