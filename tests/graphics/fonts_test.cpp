// The font settings and their handles: defaults, the handle table, replacing one setting, long faces.
#include <gtest/gtest.h>

#include <string>

#include "graphics/fonts.h"
#include "platform/nu.h"

namespace {

/** The twelve handles in a fixed order. */
struct Handles {
  // The index is the contract here: 0 to 4 hold the symbol font at multiples 1, 2, 4, 6 and 8, and
  // 5 to 11 the fonts with one handle each. The case table of
  // ReplacingOneSettingReplacesOnlyItsOwnHandles counts on this order, so change both together.
  HFONT h[12];
  static Handles Now() {
    return {{GetHFontGSym0(1), GetHFontGSym0(2), GetHFontGSym0(4), GetHFontGSym0(6), GetHFontGSym0(8),
             GetHFontGSymZ(), GetHFontFixE(), GetHFontVarE(), GetHFontFixS(), GetHFontVarS(), GetHFontVar0(),
             GetHFontFixDlg()}};
  }
};

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(FontsInit(), 0); }
  void TearDown() override {
    // Undoes what single tests leave behind: AFaceOf32CharactersGivesNoHandle sets the mode to 0
    // and ExitDeletesAllTwelve drops the handles. The following tests start from defaults again.
    UnicodeMode = 1;
    FontsInit();
  }
};

TEST_F(Fonts, SymbolFontOnlyAtItsFiveMultiples) {
  for (int k : {1, 2, 4, 6, 8}) EXPECT_NE(GetHFontGSym0(k), nullptr) << "k " << k;
  for (int k : {0, 3, 5, 7, 9, -1}) EXPECT_EQ(GetHFontGSym0(k), nullptr) << "k " << k;
}

TEST_F(Fonts, DefaultsOfTheTable) {
  int h, w, weight, italic, pitch, cs;
  wchar_t face[FONT_FACE_CAP];
  GetFontGSym0(&h, &w, &weight, face, &italic, &pitch, &cs);
  EXPECT_EQ(h, -14);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(weight, 100);
  EXPECT_EQ(pitch, 49);
  wchar_t fixedFace[FONT_FACE_CAP];
  GetFontFixS(&h, &w, &weight, fixedFace, &italic, &pitch, &cs);
  EXPECT_EQ(h, -12);
  EXPECT_EQ(weight, 500);
  EXPECT_STREQ(face, fixedFace) << "one fixed-pitch default face";
  EXPECT_GT(wcslen(face), 0u);
  // 8 points: -8 x pixels per inch / 72 rounded, from the screen.
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  GetFontVarS(&h, &w, &weight, face, &italic, &pitch, &cs);
  // Adding 36, half of 72, before the integer division rounds to the nearest pixel. At 96 pixels
  // per inch: (768 + 36) / 72 = 11, so the height is -11.
  EXPECT_EQ(h, -((8 * dpi + 36) / 72));
  EXPECT_EQ(weight, 700);
  EXPECT_EQ(pitch, 32);
}

TEST_F(Fonts, ReplacingOneSettingReplacesOnlyItsOwnHandles) {
  struct Case {
    int first, count;  // its handles in the table of Handles
    int (*set)(int, int, int, const wchar_t*, int, int, int, int);
  } cases[] = {{0, 5, SetFontGSym0}, {5, 1, SetFontGSymZ}, {9, 1, SetFontVarS}, {11, 1, SetFontFixDlg}};
  for (const Case& c : cases) {
    // Taken anew for each case, because the replacements of the earlier cases stay in force.
    Handles before = Handles::Now();
    ASSERT_EQ(c.set(1, -20, 0, L"Arial", 0, 32, 0, 400), 0) << "first " << c.first;
    Handles after = Handles::Now();
    for (int i = 0; i < 12; i++) {
      bool own = i >= c.first && i < c.first + c.count;
      EXPECT_NE(after.h[i], nullptr) << "first " << c.first << " handle " << i;
      if (!own) {
        // A setting that was not touched must keep the very same handle, not get an equal new one.
        // For the replaced ones only a non-null handle is asked.
        EXPECT_EQ(after.h[i], before.h[i]) << "first " << c.first << " handle " << i;
      }
    }
  }
  int h, w, weight;
  wchar_t face[FONT_FACE_CAP];
  GetFontVarS(&h, &w, &weight, face, nullptr, nullptr, nullptr);
  EXPECT_EQ(h, -20);
  EXPECT_EQ(weight, 400);
  EXPECT_STREQ(face, L"Arial");
}

TEST_F(Fonts, SymbolFontHandlesScaleWithTheMultiple) {
  ASSERT_EQ(SetFontGSym0(1, -10, 5, L"Courier New", 0, 49, 0, 400), 0);
  for (int k : {1, 2, 8}) {
    LOGFONTW lf = {};
    ASSERT_TRUE(GetObjectW(GetHFontGSym0(k), sizeof lf, &lf)) << "k " << k;
    // Height and width are both multiplied: at k = 8 the setting -10 by 5 gives -80 by 40. The
    // sign stays negative, which in a LOGFONTW means character height instead of cell height.
    EXPECT_EQ(lf.lfHeight, -10 * k) << "k " << k;
    EXPECT_EQ(lf.lfWidth, 5 * k) << "k " << k;
  }
}

TEST_F(Fonts, AFaceOf32CharactersGivesNoHandle) {
  const std::wstring longFace(32, L'X');
  UnicodeMode = 0;
  HFONT other = GetHFontVarS();
  // LOGFONTW has room for 32 characters including the terminating zero, so a face of 32 does not
  // fit. The call fails, yet it still replaces the setting: the old handle is gone and the cut
  // name is stored.
  EXPECT_EQ(SetFontFixE(1, -12, 0, longFace.c_str(), 0, 1, 0, 500), 1);
  EXPECT_EQ(GetHFontFixE(), nullptr);
  EXPECT_EQ(GetHFontVarS(), other);
  wchar_t face[FONT_FACE_CAP];
  GetFontFixE(nullptr, nullptr, nullptr, face, nullptr, nullptr, nullptr);
  EXPECT_EQ(wcslen(face), 31u) << "the stored face is cut to its field";
  // 31 characters still fit.
  EXPECT_EQ(SetFontFixE(1, -12, 0, longFace.substr(0, 31).c_str(), 0, 1, 0, 500), 0);
  EXPECT_NE(GetHFontFixE(), nullptr);
}

TEST_F(Fonts, ExitDeletesAllTwelve) {
  FontsExit();
  Handles h = Handles::Now();
  for (HFONT f : h.h) EXPECT_EQ(f, nullptr);
}

TEST(ScreenInfo, ColourDepthAndSize) {
  int monitors = 0, w = 0, h = 0;
  int bits = GetScreenInfo(&monitors, &w, &h);
  EXPECT_GE(bits, 8);
  EXPECT_GE(monitors, 1);
  // SM_CXSCREEN and SM_CYSCREEN measure the primary monitor only, so with several monitors the
  // reported size may be larger.
  EXPECT_GE(w, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_GE(h, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(GetScreenInfo(nullptr, nullptr, nullptr), bits);
}

}  // namespace
