// Golden pictures of the cells view: a small layout built in code, drawn with the shipped symbol
// pictures into a window's pixel buffer at every zoom and compared pixel for pixel (tolerance zero) with
// the BMP files in tests/data/golden; a second layout shows every signal kind in each aspect, in both
// its pictures (rail and tram), and a sample of the special symbols of the palette. A changed
// picture is refreshed on purpose and looked at in review:
//   test_views.exe --gtest_also_run_disabled_tests --gtest_filter='*WriteCellGoldens'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/farben.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/dispflags.h"
#include "sim/zug.h"
#include "support/cell_layout.h"
#include "views/compose.h"
#include "views/render.h"
#include "views/testwin.h"

namespace {

/** What each golden shows: zoom, the cells from the layout's top-left corner, and how many. */
struct GoldenView {
  int zoom, dx, dy, cols, rows;
};
const GoldenView kViews[] = {
    {1, 0, 0, kCellLayoutCols, kCellLayoutRows},
    {2, 0, 0, kCellLayoutCols, kCellLayoutRows},
    {4, 2, 1, 3, 3},  // the larger zooms: the switch, the ramp and the cells seen through
    {6, 3, 2, 2, 2},
    {8, 3, 2, 2, 2},
};

/** The signal layout's views: all of it at zooms 1 and 2, the main signals and level crossings at zoom 4. */
const GoldenView kSignalViews[] = {
    {1, 0, 0, 8, 12},
    {2, 0, 0, 8, 12},
    {4, 0, 5, 4, 5},
};

std::wstring GoldenPath(int zoom, const wchar_t* name = L"cells") {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  return std::wstring(d ? d : L"") + L"\\golden\\" + name + L"_z" + std::to_wstring(zoom) + L".bmp";
}

/** Compares a drawn view with its golden picture. */
void ExpectGolden(std::vector<uint32_t> got, int w, int h, const std::wstring& path) {
  int gw = 0, gh = 0;
  for (uint32_t& p : got) p &= 0xFFFFFF;  // a BMP keeps the colour only
  std::vector<uint32_t> want = ReadBmp24(ReadFileBytes(path), &gw, &gh);
  ASSERT_FALSE(want.empty()) << "no golden picture: write it with the refresh test named at the file's top";
  ASSERT_EQ(gw, w);
  ASSERT_EQ(gh, h);
  int differ = 0;
  for (size_t i = 0; i < got.size(); i++) differ += got[i] != want[i];
  EXPECT_EQ(differ, 0) << "pixels that differ from the golden picture";
}

const int kSigX = 200, kSigY = 200;

/**
 * Rows 0..9: the signal groups 49..58 on straight track (helper markers; combined signals stopping,
 * clear and at caution; distant signals clear and at caution; main signals clear and stopping; level
 * crossings open and closed), each in two of its forms (state groups), in the rail picture and, but for
 * level crossings, which have none, the tram picture. Rows 10 and 11: special symbols of the palette
 * (water, buildings, platform, road, sign, lamp, trees, people, field, hedge, pier, station, works, ground).
 */
void BuildSignalLayout() {
  for (int row = 0; row < 10; row++) {
    const int kind = 8 * (49 + row) + 3;  // along the row, towards the right
    for (int tram = 0; tram < 2; tram++) {
      const CellCode bed = (CellCode)(tram ? 14 * 512 : 0), code = (CellCode)(kind + (tram ? 7168 : 0));
      int lo = 0, hi = 0;
      const int type = SigElemType(code, &lo, &hi);
      if (tram && type == 4) continue;
      for (int form = 0; form < 2; form++) {
        const int x = kSigX + 4 * tram + 2 * form, y = kSigY + row;
        SetNetz(x, y, 0, bed);
        SetNetz(x + 1, y, 0, code);
        EXPECT_EQ(NewSigElem(x + 1, y, 0, lo + form * (type == 4 ? 2 : 3), code), 0) << kind << " " << tram;
      }
    }
  }
  static const CellCode kSpecials[2][8] = {
      {0xC700, 0xD400, 0xD50C, 0xCD04, 0xCF00, 0xCA00, 0xC900, 0xD108},
      {0xD304, 0xD000, 0xCB00, 0xD800, 0xC514, 0xCE00, 0xD604, 0xC602},
  };
  for (int row = 0; row < 2; row++)
    for (int col = 0; col < 8; col++) SetNetz(kSigX + col, kSigY + 10 + row, 0, kSpecials[row][col]);
}

class CellGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(nullptr, _wgetenv(L"ZORV_TEST_DATA")) << "ZORV_TEST_DATA is not set";
    ASSERT_EQ(0, NetzInit());
    kept_.Keep();
    sim_ = GetSimDisplay();
    SetSimDisplay(0);
    dayNight_ = GetTagNachtOpt();
    SetTagNachtOpt(0);
    InstallCellBodies();
    BuildCellLayout();
  }
  void TearDown() override {
    kept_.Restore();
    SetSimDisplay(sim_);
    SetTagNachtOpt(dayNight_);
  }

  /** The view drawn into slot 0's buffer (bottom row first), from the cell (x0, y0) on. */
  std::vector<uint32_t> Draw(const GoldenView& g, int* width, int* height, int x0 = kCellLayoutX, int y0 = kCellLayoutY) {
    CloseTestWin(0, *GetEditView(0));
    *width = 32 * g.zoom * g.cols, *height = 16 * g.zoom * g.rows;
    EditWin* e = OpenTestWin(0, *width, *height);
    EditView& v = *e->view;
    v.viewMode = 1;
    v.zoom = g.zoom;
    v.originX = x0 + g.dx, v.originY = y0 + g.dy;
    v.subX = v.subY = 0;
    v.cellsX = g.cols, v.cellsY = g.rows;
    v.level = 0;
    v.symbolsShown = 1;
    RedrawArea(0, 0, 0, *width - 1, *height - 1);
    return std::vector<uint32_t>(e->pixBuf, e->pixBuf + e->pixCount);
  }

  KeptViews kept_;
  int sim_ = 0, dayNight_ = 0;
};

TEST_F(CellGolden, LayoutAtEveryZoomMatchesItsGolden) {
  ShippedPictures pictures;
  ASSERT_TRUE(pictures.ok());
  for (const GoldenView& g : kViews) {
    SCOPED_TRACE(::testing::Message() << "zoom " << g.zoom);
    int w = 0, h = 0;
    std::vector<uint32_t> got = Draw(g, &w, &h);
    ExpectGolden(got, w, h, GoldenPath(g.zoom));
  }
}

/** The signal layout with the helper markers shown, and the element records cleared after. */
class SignalGolden : public CellGolden {
 protected:
  void SetUp() override {
    CellGolden::SetUp();
    NetzClear();
    SigClear();
    markers_ = GetShowSigElemK();
    SetShowSigElemK(1);
    BuildSignalLayout();
  }
  void TearDown() override {
    SetShowSigElemK(markers_);
    SigClear();
    CellGolden::TearDown();
  }
  int markers_ = 0;
};

TEST_F(SignalGolden, EverySignalKindAndSpecialSampleMatchesItsGolden) {
  ShippedPictures pictures;
  ASSERT_TRUE(pictures.ok());
  for (const GoldenView& g : kSignalViews) {
    SCOPED_TRACE(::testing::Message() << "zoom " << g.zoom);
    int w = 0, h = 0;
    ResetMissingSymCount();
    std::vector<uint32_t> got = Draw(g, &w, &h, kSigX, kSigY);
    EXPECT_EQ(GetMissingSymCount(), 0);
    ExpectGolden(got, w, h, GoldenPath(g.zoom, L"signals"));
  }
}

TEST_F(CellGolden, DISABLED_WriteCellGoldens) {
  ShippedPictures pictures;
  ASSERT_TRUE(pictures.ok());
  for (const GoldenView& g : kViews) {
    int w = 0, h = 0;
    std::vector<uint32_t> px = Draw(g, &w, &h);
    WriteFileBytes(GoldenPath(g.zoom), Bmp24(px.data(), w, h));
  }
}

TEST_F(SignalGolden, DISABLED_WriteCellGoldens) {
  ShippedPictures pictures;
  ASSERT_TRUE(pictures.ok());
  for (const GoldenView& g : kSignalViews) {
    int w = 0, h = 0;
    std::vector<uint32_t> px = Draw(g, &w, &h, kSigX, kSigY);
    WriteFileBytes(GoldenPath(g.zoom, L"signals"), Bmp24(px.data(), w, h));
  }
}

}  // namespace
