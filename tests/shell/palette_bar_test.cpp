// The palette bar painted in the main window: the slots' fill, the frame of the selected slot that only
// the placing mode shows, and the digit labels clear of the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "graphics/grafik.h"
#include "network/dispflags.h"
#include "platform/cursors.h"
#include "platform/files.h"
#include "shell/command.h"
#include "shell/hotkeys.h"
#include "support/dibcanvas.h"
#include "views/palette.h"
#include "views/paltab.h"
#include "views/statusbar.h"
#include "wnd_setup.h"

namespace {

/** Pixel (x, y) of the main window's client area as it is on the screen. */
COLORREF ScreenPixel(int x, int y) {
  HDC dc = GetDC(hMainWnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hMainWnd, dc);
  return c;
}

TEST(PaletteBar, SelectedSlotFramedInPlacingMode) {
  ASSERT_NE(TestMainWindow(), nullptr);
  SetMousePresentFn([] { return 1; });
  ASSERT_EQ(InitCursor(), 0);  // the placing mode needs the pointers
  ASSERT_EQ(SetPaletteRow(0, 0, 1, 0), 0);
  const COLORREF frame = GetPalColor(15) & 0xFFFFFF, fill = GetFarbeTN(32);
  ASSERT_NE(frame, fill);
  const int slot3 = 192 + 3 * 36;  // field 0 starts at 192, a slot is 36 wide
  // A click in field 0 starts the placing mode and selects the slot under the mouse.
  NuSendMessage(hMainWnd, WM_LBUTTONUP, 0, MAKELPARAM(slot3 + 5, 10));
  PumpMessages(20);
  ASSERT_EQ(IsCursorModeOn(), 1);
  EXPECT_EQ(GetPaletteSlot(), 3);
  DrawPaletteBar(nullptr);
  GdiFlush();
  // The frame's bottom edge is the field's last row; its sides are the slot's columns 0 and 31.
  EXPECT_EQ(ScreenPixel(slot3 + 16, 63), frame);
  EXPECT_EQ(ScreenPixel(slot3, 60), frame);
  EXPECT_EQ(ScreenPixel(slot3 + 31, 60), frame);
  EXPECT_EQ(ScreenPixel(slot3 + 33, 60), fill);
  EXPECT_EQ(ScreenPixel(slot3 - 36 + 16, 63), fill);  // slot 2 has none
  // Another slot takes the frame along.
  SelectPaletteSlot(5);
  EXPECT_EQ(ScreenPixel(slot3 + 16, 63), fill);
  EXPECT_EQ(ScreenPixel(192 + 5 * 36 + 16, 63), frame);
  // Out of the placing mode no slot is framed.
  KeepCursorMode(0);
  PumpMessages(20);
  DrawPaletteBar(nullptr);
  EXPECT_EQ(ScreenPixel(192 + 5 * 36 + 16, 63), fill);
  SelectPaletteSlot(0);
  ExitCursor();
  SetMousePresentFn(nullptr);
}

/**
 * Where slot k's digit label stands over a picture: a pixel inside the digit's box that stays when the
 * field's background and the digit's colour change (the digit and its edges blended into the background
 * change with them, a picture does not). Empty when the digit is clear.
 */
std::string DigitOverPicture(int k) {
  const uint32_t fieldWas = GetFarbe(32), digitWas = GetFarbe(33);
  const uint32_t field[2] = {0xE0D0C0, 0x102030}, digit[2] = {0x2040F0, 0xF0E010};
  const int left = 192 + 36 * k, w = 44;  // the slot with the 8 pixels left of it
  std::vector<uint32_t> px[2];
  for (int pass = 0; pass < 2; pass++) {
    SetFarbe(32, field[pass]);
    SetFarbe(33, digit[pass]);
    DibCanvas cv(800, 64, 0);
    DrawPaletteSlot(cv.dc(), k);
    px[pass] = cv.Rect(left - 8, 0, w, 64);
  }
  SetFarbe(32, fieldWas);
  SetFarbe(33, digitWas);
  // The digit's pixels: nearer its colour than the background's in both drawings (its edges are blends).
  auto dist = [](uint32_t a, uint32_t b) {
    int d = 0;
    for (int sh = 0; sh < 24; sh += 8) d += abs((int)(a >> sh & 0xFF) - (int)(b >> sh & 0xFF));
    return d;
  };
  int x0 = w, x1 = -1, y0 = 64, y1 = -1;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < w; x++) {
      bool mine = px[0][(size_t)y * w + x] != px[1][(size_t)y * w + x];  // a picture's pixel stays
      for (int pass = 0; pass < 2; pass++) {
        const uint32_t c = px[pass][(size_t)y * w + x];
        mine = mine && dist(c, digit[pass]) < dist(c, field[pass]);
      }
      if (mine) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  if (x1 < 0) return "no digit";
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++)
      if (px[0][(size_t)y * w + x] == px[1][(size_t)y * w + x])
        return "the picture under its digit at (" + std::to_string(x - 8) + ", " + std::to_string(y) + ")";
  return "";
}

/** The shipped symbol pictures loaded for a test and put away again at its end (with the font handles their exit takes). */
struct ShippedGraphics {
  ShippedGraphics() {
    GetDirPath(DIR_PROGRAM, savedDir, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
    const int grafik = GrafikInit();
    ok = grafik == GI_OK || grafik == GI_LOW_COLOR;
  }
  ~ShippedGraphics() {
    GrafikExit();
    FontsInit();
    SetDirPath(DIR_PROGRAM, savedDir);
  }
  wchar_t savedDir[FILE_PATH_MAX] = {};
  bool ok = false;
};

TEST(PaletteBar, DigitsStayClearOfThePictures) {
  ASSERT_NE(TestMainWindow(), nullptr);
  ShippedGraphics graphics;
  ASSERT_TRUE(graphics.ok);
  const int sigK = GetShowSigElemK(), lwx = GetShowLwx();
  int row = 0, style = 0, variant = 0;
  const int group = GetPaletteRow(&row, &style, &variant);
  std::vector<std::string> faults;
  // Every built-in row, with the display options that give signal elements of type 10 and Dwx points
  // their symbols and without them: an icon is drawn with them whatever the options say.
  for (int shown = 0; shown < 2; shown++) {
    SetShowSigElemK(shown);
    SetShowLwx(shown);
    for (int g = 0; g < 3; g++)
      for (int r = 0; r < BuiltinPaletteRowCount(g); r++) {
        const uint32_t styles = BuiltinPaletteRow(g, r)->styleMask & PAL_STYLES;
        ASSERT_EQ(SetPaletteRow(g, r, styles ? (int)(styles & (0 - styles)) : 1, 0), 0);  // its first style
        for (int k = 0; k < PAL_KEYS; k++) {
          if (PaletteCode(-1, -1, k) == 0xC000) continue;
          const std::string why = DigitOverPicture(k);
          if (!why.empty())
            faults.push_back("options " + std::to_string(shown) + ", group " + std::to_string(g) + " row " +
                             std::to_string(r) + " slot " + std::to_string(k) + ": " + why);
        }
      }
  }
  SetShowSigElemK(sigK);
  SetShowLwx(lwx);
  SetPaletteRow(group, row, style, variant);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// With the preview option the title field shows the row's own table codes as track-plan cells, the same in
// every style: a styled code would leave the band of kinds and show coloured squares.
TEST(PaletteBar, TitlePreviewShowsTheRowsTableCodesInEveryStyle) {
  ASSERT_NE(TestMainWindow(), nullptr);
  ShippedGraphics graphics;
  ASSERT_TRUE(graphics.ok);
  int row = 0, style = 0, variant = 0;
  const int group = GetPaletteRow(&row, &style, &variant), preview = GetPalPreview();
  ASSERT_EQ(SetPalPreview(1), 0);
  const RECT f1 = StatusFieldRect(1);
  auto field = [&](int s) {
    EXPECT_EQ(SetPaletteRow(0, 0, 1 << (s - 1), 0), 0);
    DibCanvas cv(f1.right + 8, f1.bottom + 16, 0);
    DrawPaletteBar(cv.dc());
    return cv.Rect(f1.left, f1.top, f1.right - f1.left, 16);
  };
  const std::vector<uint32_t> plain = field(1);
  const COLORREF f = GetFarbeTN(32);
  const uint32_t fill = (uint32_t)GetRValue(f) << 16 | GetGValue(f) << 8 | GetBValue(f);
  int lines = 0;
  for (uint32_t p : plain) lines += p != fill;
  EXPECT_GT(lines, 40) << "the row's cells drawn";
  for (int s : {2, 5, 9, 13, 23}) EXPECT_EQ(field(s), plain) << "style " << s;
  SetPalPreview(preview);
  SetPaletteRow(group, row, style, variant);
}

/** Where the hot-key field's text reaches the field's first or last column (a text cut there), for every row. */
std::vector<std::string> CutKeyTexts(const std::string& font) {
  std::vector<std::string> faults;
  const RECT f2 = StatusFieldRect(2);
  const COLORREF f = GetFarbeTN(32);
  const uint32_t fill = (uint32_t)GetRValue(f) << 16 | GetGValue(f) << 8 | GetBValue(f);
  for (int g = 0; g < PAL_GROUPS; g++)
    for (int r = 0; r < (g < 3 ? BuiltinPaletteRowCount(g) : 1); r++) {
      const uint32_t styles = g < 3 ? BuiltinPaletteRow(g, r)->styleMask & PAL_STYLES : 0;
      EXPECT_EQ(SetPaletteRow(g, r, styles ? (int)(styles & (0 - styles)) : 1, 0), 0);
      DibCanvas cv(f2.right + 8, f2.bottom + 8, 0);
      DrawPaletteBar(cv.dc());
      int ink = 0;
      for (int y = f2.top; y < f2.bottom; y++) ink += (cv.At(f2.left, y) != fill) + (cv.At(f2.right - 1, y) != fill);
      if (ink) faults.push_back(font + ", group " + std::to_string(g) + " row " + std::to_string(r) + ": the key text is cut");
    }
  return faults;
}

// The hot-key field shows its text whole for every row with no key bound (the field then says so), in the
// status font as shipped and as 8 points come out on a screen of 120 dots an inch.
TEST(PaletteBar, HotKeyTextsStayInsideTheirField) {
  ASSERT_NE(TestMainWindow(), nullptr);
  LoadShippedTexts();
  FontsInit();  // the shipped fonts, whatever a test before left
  HotKeyClear();
  int row = 0, style = 0, variant = 0;
  const int group = GetPaletteRow(&row, &style, &variant);
  std::vector<std::string> faults = CutKeyTexts("shipped font");
  LOGFONTW lf = {};
  ASSERT_TRUE(GetObjectW(GetHFontVarS(), sizeof lf, &lf));
  ASSERT_EQ(SetFontVarS(1, -(8 * 120 + 36) / 72, 0, lf.lfFaceName, 0, lf.lfPitchAndFamily, lf.lfCharSet, 700), 0);
  for (const std::string& f : CutKeyTexts("8 points at 120 dots an inch")) faults.push_back(f);
  FontsInit();
  SetPaletteRow(group, row, style, variant);
  ApplyHotKeyDefaults();
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
