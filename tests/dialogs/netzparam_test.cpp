// The layout scale and raster grid dialog through the scripted seam: which field each refusal names,
// what an accepted answer stores, marks and redraws.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_netz.h"
#include "dlg_fix.h"
#include "network/edflags.h"
#include "views/tiledraw.h"

namespace {

using namespace dlgfix;

// The layout scale as the fake hooks keep it: the dialog reads it through the first hook and
// stores it through the second.
int gScale = 64;
// One entry per hook call, so an empty vector shows that the dialog did not store a scale or ask
// for a redraw.
std::vector<int> gScaleSets, gRedraws;

class NetzParam : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    GetRasterGrid(&grid_);
    modified_ = IsModified();
    gScale = 64;
    gScaleSets.clear();
    gRedraws.clear();
    // Static, so that the table behind the pointer outlives SetUp; TearDown takes it out again by
    // passing null.
    static const NetParamHooks kFake = {[] { return gScale; },
                                        [](int s) {
                                          gScale = s;
                                          gScaleSets.push_back(s);
                                          return 0;
                                        },
                                        [](int f) { gRedraws.push_back(f); }};
    SetNetParamHooks(&kFake);
    RasterGrid g = {0, 0, 64, 64, 16, 16, 0};
    SetRasterGrid(&g);
    // Last, so that a test starts unmarked whatever setting the grid did to the mark.
    ClearModified();
  }
  void TearDown() override {
    SetNetParamHooks(nullptr);
    SetRasterGrid(&grid_);
    if (modified_) SetModified(); else ClearModified();
    OptDlgTest::TearDown();
  }
  RasterGrid grid_{};
  int modified_ = 0;
};

// Fills the seven fields 140..146 with the texts; the next opening answers OK, later ones Cancel.
void AnswerOnce(const std::vector<std::wstring>& texts, bool grid) {
  // The script's n counts openings from 0 in step with gOpened, so its present size is the index
  // of the next opening. After one earlier dialog first is 1: opening 1 gets the texts and opening
  // 2, shown after a refusal, is cancelled.
  const int first = (int)gOpened.size();
  gDescScript = [texts, grid, first](int n, DlgDesc* d) {
    if (n > first) return 1;
    for (int i = 0; i < 7; i++) wcscpy(EditBuf(d, 140 + i), texts[i].c_str());
    Tick(d, 470, grid);
    return 2;
  };
}

// Fields are checked from 140 upwards and the first bad one gets the focus: in the first row both
// 141 and 146 are no numbers, and 141 is named; in the seventh 144 and 146 are out of range, and
// 144 is named.
TEST_F(NetzParam, RefusalsNameTheirField) {
  const struct {
    std::vector<std::wstring> texts;
    int box, focus;
  } kCases[] = {
      {{L"64", L"", L"0", L"64", L"64", L"16", L"x"}, 338, 141},
      {{L"1", L"0", L"0", L"64", L"64", L"16", L"16"}, 339, 140},
      {{L"91", L"0", L"0", L"64", L"64", L"16", L"16"}, 339, 140},
      {{L"64", L"-1", L"0", L"64", L"64", L"16", L"16"}, 336, 141},
      {{L"64", L"0", L"65536", L"64", L"64", L"16", L"16"}, 336, 142},
      {{L"64", L"0", L"-1", L"64", L"64", L"16", L"16"}, 336, 142},
      {{L"64", L"0", L"0", L"64", L"1", L"16", L"513"}, 337, 144},
      {{L"64", L"0", L"0", L"64", L"64", L"16", L"513"}, 337, 146},
  };
  for (const auto& c : kCases) {
    // Must come before AnswerOnce, which takes the size of gOpened as the index of the opening to
    // answer.
    gOpened.clear();
    gBoxes.clear();
    AnswerOnce(c.texts, false);
    EditNetzParam();
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[0].templ, 65);
    EXPECT_EQ(gOpened[1].focus, c.focus) << c.box;
    EXPECT_EQ(gBoxes, std::vector<int>{c.box});
    RasterGrid g;
    GetRasterGrid(&g);
    EXPECT_EQ(g.majorX, 64);  // the refused answer stored nothing
  }
  EXPECT_TRUE(gScaleSets.empty());
  EXPECT_FALSE(IsModified());
}

// A value kept beyond its field (the loader keeps spacings up to 65535; a scale above 90 from the speed
// constant) is shown whole in the real dialog, so that OK meets the field's check instead of taking it cut:
// a spacing of 1000 came back as 100, a scale of 100 as 10, and both passed.
TEST_F(NetzParam, StoredValueLongerThanItsFieldIsShownWhole) {
  SetOptDlgRunner(WndRunner);
  const struct {
    int scale, majorX, field, box;
    std::wstring shown;
  } kCases[] = {
      {64, 1000, 143, 337, L"1000"},
      {100, 64, 140, 339, L"100"},
  };
  for (const auto& c : kCases) {
    gScale = c.scale;
    RasterGrid g = {0, 0, c.majorX, 64, 16, 16, 0};
    // The store itself takes a spacing of 1000; it is the dialog that refuses it, with box 337.
    ASSERT_EQ(SetRasterGrid(&g), 0);
    gBoxes.clear();
    std::vector<std::wstring> shown;
    gWndScript = OkAsOpenedThenCancel(c.field, &shown);
    EditNetzParam();
    // Two equal texts: the field as first opened and as shown again after the refusal.
    EXPECT_EQ(shown, (std::vector<std::wstring>{c.shown, c.shown}));
    EXPECT_EQ(gBoxes, std::vector<int>{c.box});
    GetRasterGrid(&g);
    EXPECT_EQ(g.majorX, c.majorX);
  }
  EXPECT_TRUE(gScaleSets.empty());
  EXPECT_FALSE(IsModified());
}

TEST_F(NetzParam, ScaleChangeMarksAndRetimesGridChangeDoesNot) {
  AnswerOnce({L"64", L"10", L"20", L"32", L"48", L"8", L"12"}, false);
  EditNetzParam();
  RasterGrid g;
  GetRasterGrid(&g);
  EXPECT_EQ(g.originX, 10);
  EXPECT_EQ(g.originY, 20);
  EXPECT_EQ(g.majorY, 48);
  EXPECT_EQ(g.minorY, 12);
  EXPECT_FALSE(IsModified());
  EXPECT_TRUE(gScaleSets.empty());

  // The grid texts repeat the stored ones, so the mark and the single hook call come from the
  // scale going from 64 to 90.
  AnswerOnce({L"90", L"10", L"20", L"32", L"48", L"8", L"12"}, false);
  EditNetzParam();
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(gScaleSets, std::vector<int>{90});
}

TEST_F(NetzParam, DefaultScaleHookSetsTheSpeedConstant) {
  SetNetParamHooks(nullptr);
  // 2 and 90 are the ends of the accepted range; 1 and 91 are refused with box 339 above.
  const int kScales[] = {2, 90, 64};
  for (int s : kScales) {
    AnswerOnce({std::to_wstring(s), L"0", L"0", L"64", L"64", L"16", L"16"}, false);
    EditNetzParam();
    // A second opening reads the scale back through the default hooks and cancels. The field pads
    // to two places, so 2 is shown as a blank and the digit.
    gDescScript = [s](int, DlgDesc* d) {
      EXPECT_EQ(std::wstring(EditBuf(d, 140)), (s < 10 ? L" " : L"") + std::to_wstring(s));
      return 1;
    };
    EditNetzParam();
  }
}

// A redraw is due if the grid was shown before or is shown after, even when nothing changed (true,
// true); with it hidden both times there is nothing to draw.
TEST_F(NetzParam, RedrawsOnlyWhenTheGridIsShownOrToggled) {
  const struct {
    bool before, after;
    size_t redraws;
  } kCases[] = {{false, false, 0}, {false, true, 1}, {true, true, 1}, {true, false, 1}};
  for (const auto& c : kCases) {
    RasterGrid g = {0, 0, 64, 64, 16, 16, c.before ? 1 : 0};
    SetRasterGrid(&g);
    gRedraws.clear();
    AnswerOnce({L"64", L"0", L"0", L"64", L"64", L"16", L"16"}, c.after);
    EditNetzParam();
    EXPECT_EQ(gRedraws.size(), c.redraws) << c.before << c.after;
    for (int f : gRedraws) EXPECT_EQ(f, 2);
    GetRasterGrid(&g);
    EXPECT_EQ(g.shown, c.after ? 1 : 0);
  }
}

}  // namespace
