// The HTML help: the remap table, page names, what each help request asks of the help control.
#include <gtest/gtest.h>

#include <windows.h>
#include <htmlhelp.h>

#include <string>

#include "platform/files.h"
#include "platform/help.h"
#include "support/test_util.h"

namespace {

/** One call of the help control as the recorder saw it. */
struct HelpCall {
  HWND hwnd;
  std::wstring file;  // "(null)" for none
  UINT command;
  std::wstring text;  // the data as a text for the commands that pass one
  DWORD_PTR data;
};
std::vector<HelpCall> gCalls;

HWND Recorder(HWND hwnd, const wchar_t* file, UINT command, DWORD_PTR data) {
  HelpCall c = {hwnd, file ? file : L"(null)", command, L"", data};
  if ((command == HH_DISPLAY_TOPIC || command == HH_DISPLAY_INDEX) && data) c.text = (const wchar_t*)data;
  if (command == HH_INITIALIZE && data) *(DWORD_PTR*)data = 0x5A17;  // the control's cookie
  gCalls.push_back(c);
  return (HWND)1;
}

int gMenuHelp = 0;

class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t dir[FILE_PATH_MAX];
    if (GetDirPath(DIR_PROGRAM, dir, FILE_PATH_MAX)) dir[0] = 0;
    savedDir_ = dir;
    SetDirPath(DIR_PROGRAM, L"C:\\zorv\\");
    old_ = SetHtmlHelpFn(Recorder);
    static const HilfeHooks kHooks = {[] { return (HWND)0x4242; }, [] { return gMenuHelp; }};
    SetHilfeHooks(&kHooks);
    gCalls.clear();
    gMenuHelp = 0;
  }
  void TearDown() override {
    SetHtmlHelpFn(old_);
    SetHilfeHooks(nullptr);
    SetDirPath(DIR_PROGRAM, savedDir_.c_str());
  }
  std::wstring savedDir_;
  HtmlHelpFn old_ = nullptr;
};

TEST(HelpMap, NumbersGoToTheirSharedPage) {
  const struct {
    int n, page;
  } kCases[] = {
      {50106, 50105}, {40050, 21051}, {50107, 50107}, {7, 7},         {40054, 7130},
      {50977, 50957}, {50622, 50116}, {50520, 50203}, {0, 0},         {65535, 65535},
  };
  for (const auto& c : kCases) EXPECT_EQ(MapHilfeId(c.n), c.page) << c.n;
}

TEST(HelpMap, TableRisesEndsWithZeroAndNeverChains) {
  int pairs = 0;
  for (int i = 0; i + 1 < HILFE_MAP_PAIRS; i++) {
    ASSERT_NE(kHilfeMap[i].from, 0) << i;
    if (i > 0) {
      EXPECT_LT(kHilfeMap[i - 1].from, kHilfeMap[i].from) << i;
    }
    // A shared page is a page of its own: remapping once is enough.
    EXPECT_EQ(MapHilfeId(kHilfeMap[i].to), kHilfeMap[i].to) << kHilfeMap[i].from;
    pairs++;
  }
  EXPECT_EQ(pairs, 193);
  EXPECT_EQ(kHilfeMap[HILFE_MAP_PAIRS - 1].from, 0);
}

TEST(HelpMap, PageNames) {
  wchar_t buf[32];
  EXPECT_EQ(HilfePageName(7, buf, 32), 15);
  EXPECT_STREQ(buf, L"html\\00007.html");
  HilfePageName(50105, buf, 32);
  EXPECT_STREQ(buf, L"html\\50105.html");
  HilfePageName(123456, buf, 32);
  EXPECT_STREQ(buf, L"html\\123456.html");
  // Too small a buffer gives an empty name, never a cut one.
  EXPECT_EQ(HilfePageName(7, buf, 10), 0);
  EXPECT_STREQ(buf, L"");
}

TEST_F(Help, RequestsReachTheControl) {
  const std::wstring page = L"C:\\zorv\\zorv.chm>ViewerIndexOff";
  const struct {
    int n, menu;
    UINT command;
    std::wstring file, text;
  } kCases[] = {
      {7, 0, HH_DISPLAY_TOPIC, page, L"html\\00007.html"},
      {50106, 0, HH_DISPLAY_TOPIC, page, L"html\\50105.html"},
      {50107, 0, HH_DISPLAY_TOPIC, page, L"html\\50107.html"},
      {5, 0, HH_DISPLAY_TOPIC, page, L"html\\21051.html"},      // no menu open: 40050, sent on
      {5, 40054, HH_DISPLAY_TOPIC, page, L"html\\07130.html"},  // the open menu's page
      {1, 0, HH_DISPLAY_INDEX, L"C:\\zorv\\zorv.chm>ViewerIndexOn", L""},
      {6, 0, HH_CLOSE_ALL, L"(null)", L""},
  };
  for (const auto& c : kCases) {
    gCalls.clear();
    gMenuHelp = c.menu;
    EXPECT_EQ(ShowHilfe(c.n), 1) << c.n;
    ASSERT_EQ(gCalls.size(), 1u) << c.n;
    EXPECT_EQ(gCalls[0].command, c.command) << c.n;
    EXPECT_EQ(gCalls[0].file, c.file) << c.n;
    EXPECT_EQ(gCalls[0].text, c.text) << c.n;
    // No dialog, no edit window, no main window here: the desktop owns help windows; closing names none.
    EXPECT_EQ(gCalls[0].hwnd, c.n == 6 ? nullptr : GetDesktopWindow()) << c.n;
  }
}

TEST_F(Help, WindowTypeOnlyWhileThePathStaysShort) {
  // Folder + "zorv.chm" + ">ViewerIndexOff" (15) must stay below 259 characters.
  for (int len : {243, 244}) {
    std::wstring dir = L"C:\\" + std::wstring(len - 8 - 4, L'd') + L"\\";
    ASSERT_EQ(SetDirPath(DIR_PROGRAM, dir.c_str()), 0);
    ASSERT_EQ((int)(dir + L"zorv.chm").size(), len);
    gCalls.clear();
    ShowHilfe(7);
    ASSERT_EQ(gCalls.size(), 1u);
    std::wstring want = dir + L"zorv.chm" + (len == 243 ? L">ViewerIndexOff" : L"");
    EXPECT_EQ(gCalls[0].file, want) << len;
  }
}

TEST_F(Help, StartEndAndPreTranslation) {
  EXPECT_EQ(InitHilfe(), 1);
  ExitHilfe();
  MSG m = {};
  HilfePreTranslate(&m);
  ASSERT_EQ(gCalls.size(), 3u);
  EXPECT_EQ(gCalls[0].command, (UINT)HH_INITIALIZE);
  EXPECT_EQ(gCalls[0].hwnd, (HWND)0x4242);  // the main window
  EXPECT_EQ(gCalls[1].command, (UINT)HH_UNINITIALIZE);
  EXPECT_EQ(gCalls[1].data, (DWORD_PTR)0x5A17);  // the cookie the start gave
  EXPECT_EQ(gCalls[2].command, (UINT)HH_PRETRANSLATEMESSAGE);
  EXPECT_EQ(gCalls[2].data, (DWORD_PTR)&m);
  for (const HelpCall& c : gCalls) EXPECT_EQ(c.file, L"(null)");
}

TEST_F(Help, FileNameTakenOnlyWhenItExists) {
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  std::wstring dir = tmp;
  ASSERT_EQ(SetDirPath(DIR_PROGRAM, dir.c_str()), 0);
  WriteFileBytes(dir + L"zorvhelp_t.chm", {1});
  EXPECT_EQ(SetHilfeName(L"missing_t.chm"), 1);
  EXPECT_STREQ(GetHilfeName(), L"zorv.chm");
  EXPECT_EQ(SetHilfeName(L"..\\zorvhelp_t.chm"), 1);
  EXPECT_EQ(SetHilfeName(L""), 1);
  EXPECT_EQ(SetHilfeName(L"zorvhelp_t.chm"), 0);
  EXPECT_STREQ(GetHilfeName(), L"zorvhelp_t.chm");
  ShowHilfe(7);
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].file, dir + L"zorvhelp_t.chm>ViewerIndexOff");
  WriteFileBytes(dir + L"zorv.chm", {1});
  EXPECT_EQ(SetHilfeName(L"zorv.chm"), 0);
  DeleteFileW((dir + L"zorvhelp_t.chm").c_str());
  DeleteFileW((dir + L"zorv.chm").c_str());
}

}  // namespace
