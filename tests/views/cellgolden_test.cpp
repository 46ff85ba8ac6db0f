// Golden pictures of the cells view: a small layout built in code, drawn with the shipped symbol
// pictures into a window's pixel buffer at every zoom and compared pixel for pixel (tolerance zero) with
// the BMP files in tests/data/golden. A changed picture is refreshed on purpose and looked at in review:
//   test_views.exe --gtest_also_run_disabled_tests --gtest_filter='*WriteCellGoldens'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/farben.h"
#include "network/netz.h"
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

std::wstring GoldenPath(int zoom) {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  return std::wstring(d ? d : L"") + L"\\golden\\cells_z" + std::to_wstring(zoom) + L".bmp";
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

  /** The view drawn into slot 0's buffer (bottom row first). */
  std::vector<uint32_t> Draw(const GoldenView& g, int* width, int* height) {
    CloseTestWin(0, *GetEditView(0));
    *width = 32 * g.zoom * g.cols, *height = 16 * g.zoom * g.rows;
    EditWin* e = OpenTestWin(0, *width, *height);
    EditView& v = *e->view;
    v.viewMode = 1;
    v.zoom = g.zoom;
    v.originX = kCellLayoutX + g.dx, v.originY = kCellLayoutY + g.dy;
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
    int w = 0, h = 0, gw = 0, gh = 0;
    std::vector<uint32_t> got = Draw(g, &w, &h);
    for (uint32_t& p : got) p &= 0xFFFFFF;  // a BMP keeps the colour only
    std::vector<uint32_t> want = ReadBmp24(ReadFileBytes(GoldenPath(g.zoom)), &gw, &gh);
    ASSERT_FALSE(want.empty()) << "no golden picture: write it with the refresh test named at the file's top";
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    int differ = 0;
    for (size_t i = 0; i < got.size(); i++) differ += got[i] != want[i];
    EXPECT_EQ(differ, 0) << "pixels that differ from the golden picture";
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

}  // namespace
