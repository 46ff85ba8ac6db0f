// The status strip's own drawing: coded texts measured and drawn (read back from a memory bitmap), the
// plain text loops, the cursor text and the indicator table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "objects/sound.h"
#include "platform/text.h"
#include "shell/statwnd.h"
#include "support/boxprobe.h"
#include "support/test_util.h"
#include "views/anim.h"
#include "network/dispflags.h"
#include "views/pixcolor.h"
#include "views/statusbar.h"
#include "views/uhrpaint.h"
#include "graphics/farben.h"
#include "ui/wndslots.h"
#include "views/viewrec.h"
#include "network/uhrstate.h"
#include "support/dibcanvas.h"

namespace {

const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF RED = RGB(255, 0, 0);

/** A white 32-bit memory bitmap to draw into, read back pixel by pixel. */
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    dc_ = CreateCompatibleDC(nullptr);
    bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bm_);
    for (int i = 0; i < w * h; i++) bits_[i] = 0xFFFFFF;
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const {
    GdiFlush();
    uint32_t v = bits_[y * w_ + x];
    return RGB(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
  }
  /** Pixels of columns x0..x1 - 1 (all rows) that have colour c. */
  int Count(int x0, int x1, COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h_; y++)
      for (int x = x0; x < x1; x++) n += At(x, y) == c;
    return n;
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bm_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

/** A coded text with its terminator (inline codes carry 0 words, so no string literal). */
std::vector<wchar_t> Coded(std::initializer_list<int> words) {
  std::vector<wchar_t> t;
  for (int w : words) t.push_back((wchar_t)w);
  t.push_back(0);
  return t;
}

TEST(CodedText, Measure) {
  struct Case {
    std::vector<wchar_t> text;
    int px, words;
  } cases[] = {
      {Coded({'a', 'b', 4}), 48, 4},
      {Coded({}), 0, 1},
      {Coded({1, 0x1001, 0, 1, 'x'}), 40, 6},                          // symbol tile
      {Coded({3, 5, 0x4000, 3}), 136, 5},                              // vehicle pair
      {Coded({5, 0xC820, 0, 2, 1}), 32, 6},                            // symbol icon
      {Coded({5, 0, 0, 0, 1, 'x'}), 40, 7},                            // the icon of symbol 0 goes on
      {Coded({'a', 2, 7, 7, 7, 'b', 2, 'c'}), 24, 9},                  // code 2 on (4 words), off (1)
      {Coded({6, 1, 2, 3, 4, 5, 'x', 6, 'y'}), 16, 10},                // code 6 on (6 words), off (1)
      {Coded({2, 9, 9, 9, 2, 2, 9, 9, 9, 'z'}), 8, 11},                // on, off, on again
      {Coded({3, 5, 0x4000, 3, 2, 5, 0x4000, 0, '1', 2}), 144, 11},    // a vehicle-list entry
      // An entry is whole whatever its words hold: a 0 among them is data, not the end.
      {Coded({3, 0, 0x8000, 3, 'x'}), 144, 6},                         // user set 0's first vehicle
      {Coded({3, 0, 0x8000, 3, 2, 0, 0x8000, 0, '1', 2, ' ', 'a'}), 160, 13},  // its vehicle-list entry
      {Coded({2, 0, 0, 0, 'a', 2, 'b'}), 16, 8},                       // highlight carrying id 0
      {Coded({6, 0, 5, 0, 0, 0, 'L', 6, 'x'}), 16, 10},                // a line reference at x = 0
      {Coded({1, 0, 0, 1, 'x'}), 40, 6},                               // the tile of symbol 0
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    int words = -1;
    EXPECT_EQ(MeasureCodedText(cases[i].text.data(), &words), cases[i].px) << "case " << i;
    EXPECT_EQ(words, cases[i].words) << "case " << i;
  }
  EXPECT_EQ(MeasureCodedText(L"abc", nullptr), 24);
}

TEST(CodedText, ColumnsRunningOutInAVehicleEndTheLoop) {
  // 'A' (1 column), a vehicle (17 columns: the blank cell between its two pictures is at 72..79),
  // then "BB". With 12 columns the vehicle takes the count below 1: nothing after it, no blanks.
  std::vector<wchar_t> text = Coded({'A', 3, 5, 0x4000, 3, 'B', 'B'});
  {
    Canvas c(200, 16);
    DrawCodedText(c.dc(), 0, 0, text.data(), 0, 0, RED, 12, 96, 16);
    EXPECT_EQ(c.Count(72, 80, RED), 8 * 16) << "the blank between the vehicle pictures";
    EXPECT_EQ(c.Count(80, 200, RED), 0) << "no blanks after the loop ended";
  }
  {
    Canvas c(200, 16);
    DrawCodedText(c.dc(), 0, 0, text.data(), 0, 0, RED, 20, 0, 16);
    EXPECT_GT(c.Count(144, 160, RED), 0) << "with room the letters after the vehicle are drawn";
    EXPECT_EQ(c.Count(160, 200, RED), 0);
  }
}

TEST(CodedText, BlanksFillTheFieldAndStretchToItsWidth) {
  Canvas c(100, 16);
  SetFwH2O(0);
  SetFwBus(1);
  DrawCodedText(c.dc(), 4, 0, L"", 0, 0, RED, 4, 64, 16);
  // Column k at 4 + 8k x 64 / 32: cells at 4, 20, 36, 52, each 8 wide.
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(c.Count(4 + 16 * k, 12 + 16 * k, RED), 8 * 16) << "column " << k;
    EXPECT_EQ(c.Count(12 + 16 * k, 20 + 16 * k, RED), 0) << "gap after column " << k;
  }
  EXPECT_EQ(GetFwH2O(), 0) << "the colour-mark switches are put back";
  EXPECT_EQ(GetFwBus(), 1);
  SetFwBus(0);
}

TEST(CodedText, TransparentBlanksDrawNothing) {
  Canvas c(40, 16);
  DrawCodedText(c.dc(), 0, 0, L"  ", 0, 0, CELL_BG_NONE, 4, 0, 16);
  EXPECT_EQ(c.Count(0, 40, WHITE), 40 * 16);
}

// The clock in a pixel-map window's menu-bar row: twelve 8-pixel columns ending at the client's right end,
// menu text on the menu colour, read back from the shown window.
TEST(TitleClock, TwelveColumnsInTheMenuColours) {
  const int slot = EDIT_SLOTS - 1;
  EditWin* e = GetEditWin(slot);
  ASSERT_NE(e->view, nullptr);
  const EditWin keptWin = *e;
  const EditView keptView = *e->view;
  HMENU menu = CreateMenu();
  AppendMenuW(menu, MF_STRING, 1, L"File");
  e->hwnd = CreateWindowW(L"STATIC", L"pixel map", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 420, 200, nullptr,
                          menu, nullptr, nullptr);
  ASSERT_NE(e->hwnd, nullptr);
  RECT cr;
  GetClientRect(e->hwnd, &cr);
  e->clientW = cr.right;
  e->view->viewMode = 3;
  const COLORREF fg = GetPalColor(251) & 0xFFFFFF, bg = GetPalColor(252) & 0xFFFFFF;
  ASSERT_NE(fg, bg);
  const int y = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYFRAME) +
                (GetSystemMetrics(SM_CYMENU) - 16) / 2;
  int nFg = 0, nBg = 0, other = 0;
  ASSERT_TRUE(PumpUntil([&] {
    PaintUhrTitles();
    HDC dc = GetWindowDC(e->hwnd);
    nFg = nBg = other = 0;
    for (int row = y; row < y + 16; row++)
      for (int x = e->clientW - 96; x < e->clientW; x++) {
        const COLORREF c = GetPixel(dc, x, row);
        nFg += c == fg;
        nBg += c == bg;
        other += c != fg && c != bg;
      }
    ReleaseDC(e->hwnd, dc);
    // The font's edges may be smoothed: the menu colour fills most of the field, the text colour shows.
    return nFg > 0 && nBg > 96 * 16 / 2;
  })) << "text " << nFg << " background " << nBg << " other " << other;
  DestroyWindow(e->hwnd);
  *e->view = keptView;
  *e = keptWin;
}

// The status strip's clock reads as one time: between the hour, the minute and the second no wider gap of
// background than between two glyphs of the same text (before, the centred parts stood apart as "1 :08 :05").
TEST(StatusClock, HourMinuteAndSecondReadAsOneTime) {
  const HWND keptMain = hMainWnd;
  hMainWnd = CreateWindowW(L"STATIC", L"strip", WS_POPUP, 0, 0, 800, 100, nullptr, nullptr, nullptr, nullptr);
  UhrState kept, u;
  GetUhrState(&kept);
  u = kept;
  u.weekday = 1, u.hour = 1, u.minute = 8, u.second = 5, u.speed = 1;
  ASSERT_EQ(SetUhrState(&u), 0);
  int y = 0, w = 0, h = 0;
  const int x = GetStatusField(25, &y, &w, &h);
  DibCanvas cv(x + 200, y + h, 0x123456);
  PaintUhrHour(cv.dc());
  PaintUhrMin(cv.dc());
  PaintUhrSec(cv.dc());
  const uint32_t back = cv.At(x + 104, y);
  std::vector<bool> ink;
  for (int cx = x + 104; cx <= x + 167; cx++) {
    bool any = false;
    for (int cy = y; cy < y + h; cy++) any = any || cv.At(cx, cy) != back;
    ink.push_back(any);
  }
  int first = -1, last = -1, widest = 0, gap = 0;
  for (int i = 0; i < (int)ink.size(); i++) {
    if (!ink[i]) {
      gap++;
      continue;
    }
    if (first >= 0) widest = std::max(widest, gap);
    if (first < 0) first = i;
    last = i, gap = 0;
  }
  SetUhrState(&kept);
  DestroyWindow(hMainWnd);
  hMainWnd = keptMain;
  ASSERT_GE(first, 0) << "no clock drawn";
  EXPECT_GT(last - first, 20) << "hour, minute and second all drawn";
  EXPECT_LE(widest, 3) << "a gap of " << widest << " pixels inside \" 1:08:05\"";
}

TEST(PlainText, NarrowAndFixedAdvances) {
  Canvas c(100, 16);
  EXPECT_EQ(DrawNarrowText(c.dc(), 10, 0, L"12:34", 5), 10 + 28);
  EXPECT_EQ(DrawNarrowText(c.dc(), 0, 0, L"12:34", 2), 12);
  EXPECT_EQ(DrawNarrowText(c.dc(), 0, 0, L"1", 5), 6) << "stops at the terminator";
  EXPECT_EQ(DrawFixedText(c.dc(), 0, 0, L"abc", 10), 24);
  EXPECT_EQ(DrawFixedText(c.dc(), 0, 0, L"abc", 2), 16);
}

TEST(CursorField, Text) {
  EditView* v = GetEditView(2);
  ASSERT_NE(v, nullptr);
  EditView saved = *v;
  v->cursorX = 65535;
  v->cursorY = 0;
  v->level = -4;
  wchar_t buf[48];
  CursorPosText(2, buf, 48);
  EXPECT_STREQ(buf, L"65535     0 -4[3]");
  v->level = 0;
  v->cursorY = 12;
  CursorPosText(2, buf, 48);
  EXPECT_STREQ(buf, L"65535    12 +0[3]");
  CursorPosText(-1, buf, 48);
  EXPECT_STREQ(buf, L"----- ----- [0]");
  *v = saved;
}

/** Loads a language file of the given texts for the life of fn. */
template <class F>
void WithTexts(const std::vector<std::pair<int, const char*>>& texts, F fn) {
  std::string lng = "\xEF\xBB\xBF";
  for (auto& t : texts) lng += std::to_string(t.first) + "\r\n" + t.second + "\r\n";
  lng += ".\r\n";
  std::wstring path = ProgramDir() + L"t_status.lng";
  WriteFileBytes(path, std::vector<unsigned char>(lng.begin(), lng.end()));
  TextExit();
  ASSERT_EQ(TextInit(), 0);
  {
    BoxWatcher w;
    ASSERT_EQ(LoadTextFile(L"t_status.lng", 1), 0);
  }
  fn();
  LoadShippedTexts();
  DeleteFileW(path.c_str());
}

TEST(Indicators, TableOrderFieldsAndCommands) {
  const int kFields[INDICATOR_COUNT] = {8, 9, 10, 11, 12, 13, 14, 15, 16, 37, 35, 36, 42, 43, 17, 18, 19, 20, 21, 38};
  const int kCmds[INDICATOR_COUNT] = {534, 549, 550, 551, 537, 552, 553, 554, 540, 555,
                                      541, 545, 546, 547, 536, 535, 539, 538, 556, 548};
  for (int r = 0; r < INDICATOR_COUNT; r++) {
    int field = -1, text = -1;
    EXPECT_GE(GetIndicator(r, &field, &text, nullptr), 0);
    EXPECT_EQ(field, kFields[r]) << "row " << r;
    EXPECT_EQ(FieldCommand(field), kCmds[r]) << "a click runs the row's command, row " << r;
    EXPECT_EQ(GetTextLen(text), 3) << "shipped text " << text << " has two characters";
  }
  EXPECT_EQ(GetIndicator(-1, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(GetIndicator(INDICATOR_COUNT, nullptr, nullptr, nullptr), -1);
}

TEST(Indicators, OnAndOffCharacters) {
  int anim = GetAnimSetting();
  int sound = SoundOpt(SOUNDOPT_GET_ON, 0);
  WithTexts({{2340, "A"}, {2352, "Ss"}}, [] {
    int on = -1;
    SetAnimSetting(ANIM_CLOCKS);
    EXPECT_EQ(GetIndicator(0, nullptr, nullptr, &on), L'A');
    EXPECT_EQ(on, 1);
    SetAnimSetting(0);
    EXPECT_EQ(GetIndicator(0, nullptr, nullptr, &on), 0) << "a one-character text shows nothing when off";
    EXPECT_EQ(on, 0);
    SoundOpt(SOUNDOPT_SET_ON, 1);
    EXPECT_EQ(GetIndicator(18, nullptr, nullptr, nullptr), L'S');
    SoundOpt(SOUNDOPT_SET_ON, 0);
    EXPECT_EQ(GetIndicator(18, nullptr, nullptr, nullptr), L's');
    // A missing text shows the first two characters of the missing-text marker.
    const wchar_t* marker = GetText(2341);
    int ch = GetIndicator(1, nullptr, nullptr, &on);
    EXPECT_EQ(ch, on ? marker[0] : marker[1]);
  });
  SetAnimSetting(anim);
  SoundOpt(SOUNDOPT_SET_ON, sound);
}

}  // namespace
