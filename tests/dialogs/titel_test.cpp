// The title screen: the recent layout's button, what each choice does, and the real dialog centred in
// the work area with its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dlg_titel.h"
#include "dlg_fix.h"
#include "graphics/titel.h"

namespace {

using namespace dlgfix;

// Drives ShowTitleScreen with its outside effects replaced by hooks that read and fill the globals
// here. Two tests answer the dialog through gDescScript, which inspects the descriptor and returns
// the button to act on, so no click is needed. The last one runs a real window and measures its
// position and painted pixels. SetUp clears the globals before each test, so a test that wants a
// recent layout must set gRecent before it calls ShowTitleScreen.
const wchar_t* gRecent = nullptr;
std::vector<std::wstring> gOpenedNames;
std::vector<int> gHelps;

class TitleScreen : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    // The hooks are lambdas without captures, which is why their inputs and records live in
    // globals; static storage keeps the table valid after SetUp returns.
    static const TitleHooks kHooks = {
        [](wchar_t* buf, int command) {
          // A result of 1 means no recent name and leaves the buffer untouched; 0 means the path
          // was copied.
          if (command != 272 || !gRecent) return 1;
          wcscpy(buf, gRecent);
          return 0;
        },
        [](const wchar_t* name) { gOpenedNames.push_back(name ? name : L"(dialog)"); }};
    SetTitleHooks(&kHooks);
    gRecent = nullptr;
    gOpenedNames.clear();
    gHelps.clear();
    oldHelp_ = DlgSetHelpHandler([](int n) {
      gHelps.push_back(n);
      return 1;
    });
  }
  void TearDown() override {
    DlgSetHelpHandler(oldHelp_);
    OptDlgTest::TearDown();
  }
  DlgHelpFn oldHelp_ = nullptr;
};

TEST_F(TitleScreen, WithoutRecentFileTheFirstButtonIsOff) {
  uint8_t type = 0;
  // The start value differs from the expected empty text, so a descriptor without item 192 fails
  // the test instead of passing by chance.
  std::wstring path = L"?";
  gDescScript = [&](int, DlgDesc* d) {
    const uint8_t* item = DlgFindItem(d, 120);
    type = item ? item[0] : 0xFF;
    if (const uint8_t* s = DlgFindItem(d, 192)) {
      const wchar_t* t = DlgItemAs<DlgTextStrItem>(s).text;
      path = t ? t : L"";
    }
    return 124;
  };
  EXPECT_EQ(ShowTitleScreen(-1), 1);  // quit
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 139);
  EXPECT_EQ(type, DLG_TEXT_OFF);
  EXPECT_EQ(path, L"");
  EXPECT_TRUE(gOpenedNames.empty());
}

TEST_F(TitleScreen, EachChoice) {
  gRecent = L"C:\\Layouts\\last.nt3";
  // Button 121 passes a null name, which the hook records as "(dialog)". Only 124 yields 1; 122
  // and 1 both yield 0 with nothing opened and no help.
  const struct {
    int button;
    int result;
    const wchar_t* opened;  // null: nothing
    int help;
  } kCases[] = {
      {120, 0, L"C:\\Layouts\\last.nt3", 0}, {121, 0, L"(dialog)", 0}, {122, 0, nullptr, 0},
      {123, 0, nullptr, 40056},              {124, 1, nullptr, 0},        {1, 0, nullptr, 0},
  };
  for (const auto& c : kCases) {
    gOpenedNames.clear();
    gHelps.clear();
    uint8_t type = 0;
    gDescScript = [&](int, DlgDesc* d) {
      type = DlgFindItem(d, 120)[0];
      return c.button;
    };
    EXPECT_EQ(ShowTitleScreen(2), c.result) << c.button;
    EXPECT_EQ(type, DLG_TEXT_ON);
    EXPECT_EQ(gOpenedNames, c.opened ? std::vector<std::wstring>{c.opened} : std::vector<std::wstring>{}) << c.button;
    EXPECT_EQ(gHelps, c.help ? std::vector<int>{c.help} : std::vector<int>{}) << c.button;
  }
}

TEST_F(TitleScreen, CentredInTheWorkAreaWithItsPicture) {
  SetOptDlgRunner(WndRunner);
  RECT got = {}, work = {};
  int differing = 0;
  bool recentOn = true;
  gWndScript = [&](HWND dlg) {
    ShowWindow(dlg, SW_SHOW);
    GetWindowRect(dlg, &got);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    recentOn = IsWindowEnabled(GetDlgItem(dlg, 120)) != 0;
    RECT r;
    GetWindowRect(GetDlgItem(dlg, 281), &r);
    MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
    // Repainting is forced here because GetPixel below reads what is already on the screen.
    InvalidateRect(dlg, nullptr, TRUE);
    UpdateWindow(dlg);
    HDC dc = GetDC(dlg);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Sampling every seventh pixel keeps this quick: a 210 by 140 control gives 30 * 20 = 600
    // samples.
    for (int y = r.top; y < r.bottom; y += 7)
      for (int x = r.left; x < r.right; x += 7)
        if (GetPixel(dc, x, y) != face) differing++;
    ReleaseDC(dlg, dc);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(122, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 122));
  };
  EXPECT_EQ(ShowTitleScreen(-1), 0);
  const int w = got.right - got.left, h = got.bottom - got.top;
  EXPECT_GT(w, 0);
  EXPECT_EQ(got.left, ((work.right - work.left) - w) / 2);
  EXPECT_EQ(got.top, ((work.bottom - work.top) - h) / 2);
  EXPECT_FALSE(recentOn);
  EXPECT_GT(differing, 20);  // the title picture
}

}  // namespace
