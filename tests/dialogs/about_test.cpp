// The About box: the ticker's counters and lines, its texts made readable, and the real box under the
// display with its picture, the ticker started by Ctrl+F11 and stopped by a click.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dlg_about.h"
#include "dlg_fix.h"
#include "graphics/titel.h"
#include "support/test_util.h"
#include "views/statusbar.h"

namespace {

using namespace dlgfix;

TEST(AboutTicker, NewLineEveryEightStepsTextAndEmptyAlternating) {
  int step = 0, line = 0;
  std::vector<int> lines;  // what each new line is: -1 empty, else the entry
  for (int s = 1; s <= 8 * 34; s++) {
    int r = AboutTickerCount(&step, &line);
    if (s % 8) {
      EXPECT_EQ(r, -2) << s;
      EXPECT_EQ(step, 2 * (s % 8)) << s;
    } else {
      EXPECT_EQ(step, 0);
      lines.push_back(r);
    }
  }
  ASSERT_EQ(lines.size(), 34u);
  for (size_t i = 0; i < lines.size(); i++) {
    if (i % 2) {
      EXPECT_EQ(lines[i], -1) << i;  // every second line is empty
    } else {
      EXPECT_EQ(lines[i], (int)(i / 2) % ABOUT_TICKER_ENTRIES) << i;  // entry 14 is followed by 0
    }
  }
}

TEST(AboutTicker, TextsReadableAndLinesCentredAndCut) {
  wchar_t buf[200];
  int n = AboutTickerText(0, buf, 200);
  EXPECT_STREQ(buf, L"-----+++-----");
  EXPECT_EQ(n, 13);
  for (int e : {2, 3, 4, 6, 7, 8, 9, 11, 12, 13}) {
    AboutTickerText(e, buf, 200);
    ASSERT_GT(wcslen(buf), 0u) << e;
    EXPECT_NE(buf[0], L'\t') << e;
    for (const wchar_t* p = buf; *p; p++) EXPECT_TRUE(*p >= 32 && *p < 127) << e;
  }
  EXPECT_STREQ((AboutUnscramble(L"\tMBEI 8", -1, buf, 200), buf), L"ZORV 3");
  EXPECT_STREQ((AboutUnscramble(L"plain", -1, buf, 200), buf), L"plain");
  // The tiles entry keeps its words past the symbol code's zero high word.
  n = AboutTickerText(5, buf, 200);
  EXPECT_EQ(n, 11);
  EXPECT_EQ(MeasureCodedText(buf, nullptr), 8 * 11);
  EXPECT_EQ(AboutTickerText(15, buf, 200), 0);

  wchar_t line[200];
  AboutTickerLine(L"abcd", 4, 400, line, 200);  // (400 - 32) / 16 - 1 = 22 blanks
  EXPECT_EQ(std::wstring(line), std::wstring(22, L' ') + L"abcd");
  AboutTickerLine(L"abcd", 4, 40, line, 200);  // no room to centre: column 0
  EXPECT_STREQ(line, L"abcd");
  std::wstring wide(120, L'x');
  AboutTickerLine(wide.c_str(), 120, 400, line, 200);  // wider than the box: cut to the line's columns
  EXPECT_EQ(std::wstring(line), std::wstring(ABOUT_LINE_COLS, L'x'));
  AboutTickerLine(wide.c_str(), 120, 400, line, 10);  // and to the buffer
  EXPECT_EQ(std::wstring(line), std::wstring(9, L'x'));
  AboutTickerLine(L"abcd", 4, 4000, line, 200);  // never further in than the line is long
  EXPECT_EQ(std::wstring(line), std::wstring(ABOUT_LINE_COLS, L' '));
  // A symbol code whose low word is 0 is copied whole, as the table's reader keeps it.
  const wchar_t tile[] = {1, 0, 1, 1, L'a', L'b', 0};
  AboutTickerLine(tile, 6, 40, line, 200);
  EXPECT_EQ(std::wstring(line, 6), std::wstring(tile, 6));
  EXPECT_EQ(line[6], 0);
}

class AboutBox : public OptDlgTest {};

/** A sum over every fourth pixel of the rectangle as the window shows it. */
uint64_t Sample(HWND dlg, const RECT& r) {
  HDC dc = GetDC(dlg);
  uint64_t sum = 0;
  for (int y = r.top; y < r.bottom; y += 4)
    for (int x = r.left; x < r.right; x += 4) sum = sum * 31 + GetPixel(dc, x, y);
  ReleaseDC(dlg, dc);
  return sum;
}

/** Ctrl+F11 as the keyboard filter hands it to the box. */
void CtrlF11(HWND dlg) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(dlg, WM_USER + 2, VK_F11, 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
}

TEST_F(AboutBox, PictureDrawnTickerRunsAndAClickStopsIt) {
  SetOptDlgRunner(WndRunner);
  int loaded = LoadTitelBild(-1);
  ASSERT_GE(loaded, 0);
  bool sawPicture = false, ran = false, scrolled = false, stopped = false, repainted = false;
  std::wstring name;
  gWndScript = [&](HWND dlg) {
    ShowWindow(dlg, SW_SHOW);
    RECT r;
    HWND pic = GetDlgItem(dlg, 281);
    ASSERT_NE(pic, nullptr);
    GetWindowRect(pic, &r);
    MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
    InvalidateRect(dlg, nullptr, TRUE);
    UpdateWindow(dlg);
    HDC dc = GetDC(dlg);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    int differing = 0;
    for (int y = r.top; y < r.bottom; y += 7)
      for (int x = r.left; x < r.right; x += 7)
        if (GetPixel(dc, x, y) != face) differing++;
    ReleaseDC(dlg, dc);
    sawPicture = differing > 20;
    const uint64_t before = Sample(dlg, r);
    wchar_t t[100];
    GetDlgItemTextW(dlg, 190, t, 100);
    name = t;
    CtrlF11(dlg);
    ran = AboutTickerRunning() == 1 && GetCapture() == dlg;
    PumpMessages(700);  // about nine steps of 75 ms: the box has moved up
    scrolled = Sample(dlg, r) != before;
    SendMessageW(dlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    stopped = AboutTickerRunning() == 0 && GetCapture() != dlg;
    repainted = Sample(dlg, r) == before;
    SendMessageW(dlg, WM_COMMAND, IDOK, 0);
  };
  CmdAbout();
  FreeTitelBild();
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 67);
  EXPECT_EQ(name, L"ZORV network simulator");
  EXPECT_TRUE(sawPicture);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(scrolled);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(repainted);
  EXPECT_EQ(AboutTickerRunning(), 0);
}

// The keyboard filter hands a dialog its keys as WM_USER+2, but Up, Down, PgUp and PgDn as WM_USER+3 (spin
// steps), and F1 and Ctrl+F1 as the commands 100 and 99: every one of them stops the ticker and gives the mouse back.
TEST_F(AboutBox, EveryForwardedKeyStopsTheTicker) {
  SetOptDlgRunner(WndRunner);
  DlgHelpFn old = DlgSetHelpHandler([](int) { return 1; });
  const struct {
    UINT msg;
    WPARAM key;
  } kKeys[] = {{WM_USER + 2, VK_F5},   {WM_USER + 3, VK_UP}, {WM_USER + 3, VK_DOWN}, {WM_USER + 3, VK_PRIOR},
               {WM_USER + 3, VK_NEXT}, {WM_COMMAND, 100},    {WM_COMMAND, 99}};
  std::vector<std::string> running;
  gWndScript = [&](HWND dlg) {
    for (const auto& k : kKeys) {
      CtrlF11(dlg);
      if (AboutTickerRunning() != 1) running.push_back("not started before key " + std::to_string(k.key));
      SendMessageW(dlg, k.msg, k.key, 0);
      if (AboutTickerRunning() || GetCapture() == dlg) running.push_back("runs on after key " + std::to_string(k.key));
    }
    SendMessageW(dlg, WM_COMMAND, IDOK, 0);
  };
  CmdAbout();
  DlgSetHelpHandler(old);
  EXPECT_EQ(running, std::vector<std::string>{});
}

TEST_F(AboutBox, HelpButtonsOpenTheirTopics) {
  SetOptDlgRunner(WndRunner);
  static std::vector<int> helps;
  helps.clear();
  DlgHelpFn old = DlgSetHelpHandler([](int n) {
    helps.push_back(n);
    return 1;
  });
  gWndScript = [](HWND dlg) {
    for (int id = 120; id <= 124; id++) SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    SendMessageW(dlg, WM_COMMAND, IDOK, 0);
  };
  CmdAbout();
  DlgSetHelpHandler(old);
  EXPECT_EQ(helps, (std::vector<int>{40052, 40051, 40054, 40053, 40055}));
}

}  // namespace
