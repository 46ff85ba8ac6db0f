// Menus: entry texts with hot keys, the popup labels of the menu bar, the recent-file list and its
// menu entries, and the window captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "shell/editwnd.h"
#include "shell/menus.h"
#include "shell/statwnd.h"
#include "shell/uhrwnd.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "support/test_util.h"

namespace {

// Yields an empty string both for an entry without text and for one that does not exist, because
// the buffer starts zeroed. Popups of a menu bar have no command number, so they are asked for
// with MF_BYPOSITION.
std::wstring ItemText(HMENU m, UINT id, UINT how = MF_BYCOMMAND) {
  wchar_t buf[600] = {};
  GetMenuStringW(m, id, buf, 600, how);
  return buf;
}

// The caption texts a window was sent.
int gTextsSent = 0;
// The procedure CountTexts replaced; it must be set back before the window goes.
WNDPROC gStaticProc = nullptr;
// Counts and then forwards, so the caption really changes and can still be read back from the
// window.
LRESULT CALLBACK CountTexts(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SETTEXT) gTextsSent++;
  return CallWindowProcW(gStaticProc, h, m, wp, lp);
}

// Newest first. The walk ends at the first empty entry, so anything behind a gap would not be
// seen.
std::vector<std::wstring> RecentList() {
  std::vector<std::wstring> v;
  for (int i = 0; i < RECENT_FILES && GetRecentEntry(i)[0]; i++) v.push_back(GetRecentEntry(i));
  return v;
}

// The list is shared by the whole process: a null path empties it, and the tests here do that at
// their start and end so that none sees another's entries.
TEST(RecentFiles, OrderAndLength) {
  AddRecentFile(nullptr);
  EXPECT_TRUE(RecentList().empty());
  AddRecentFile(L"A");
  AddRecentFile(L"B");
  AddRecentFile(L"A");
  EXPECT_EQ(RecentList(), (std::vector<std::wstring>{L"A", L"B"}));
  AddRecentFile(L"  b");  // the same file, ignoring case and leading blanks: moves to the top
  EXPECT_EQ(RecentList(), (std::vector<std::wstring>{L"  b", L"A"}));

  AddRecentFile(nullptr);
  // 33 names, f0 to f32, leave the 32 entries f32 to f1.
  for (int i = 0; i < 33; i++) AddRecentFile((L"C:\\net\\f" + std::to_wstring(i) + L".nt3").c_str());
  std::vector<std::wstring> v = RecentList();
  ASSERT_EQ(v.size(), (size_t)RECENT_FILES);
  EXPECT_EQ(v.front(), L"C:\\net\\f32.nt3");
  EXPECT_EQ(v.back(), L"C:\\net\\f1.nt3");  // the oldest one was dropped

  // Re-adding the one in the middle moves only the newer ones down.
  AddRecentFile(L"c:\\NET\\f20.nt3");
  v = RecentList();
  ASSERT_EQ(v.size(), (size_t)RECENT_FILES);
  EXPECT_EQ(v[0], L"c:\\NET\\f20.nt3");
  EXPECT_EQ(v[1], L"C:\\net\\f32.nt3");
  // Before the move fN stood at index 32 - N, so f20 was at 12. f21 slides from 11 to 12, while
  // f19 stays at 13.
  EXPECT_EQ(v[12], L"C:\\net\\f21.nt3");
  EXPECT_EQ(v[13], L"C:\\net\\f19.nt3");
  EXPECT_EQ(v.back(), L"C:\\net\\f1.nt3");

  // A path of 260 characters is refused with 1, and the list keeps its former top entry.
  std::wstring tooLong(260, L'x');
  EXPECT_EQ(AddRecentFile(tooLong.c_str()), 1);
  EXPECT_EQ(RecentList()[0], L"c:\\NET\\f20.nt3");
  AddRecentFile(nullptr);
}

TEST(RecentFiles, GetByCommand) {
  AddRecentFile(nullptr);
  AddRecentFile(L"D:\\one.nt3");
  wchar_t buf[RECENT_PATH];
  // Command 272 stands for entry 0, so 304 = 272 + 32 is the first number behind the list and 271
  // the last before it. Both are refused just like an empty entry.
  EXPECT_EQ(GetRecentFile(buf, 272), 0);
  EXPECT_STREQ(buf, L"D:\\one.nt3");
  EXPECT_EQ(GetRecentFile(buf, 273), 1);  // empty entry
  EXPECT_EQ(GetRecentFile(buf, 271), 1);
  EXPECT_EQ(GetRecentFile(buf, 304), 1);
  AddRecentFile(nullptr);
}

TEST(RecentFiles, MenuEntries) {
  AddRecentFile(nullptr);
  // Added from 11 down to 0, so the number in each name equals its index in the list.
  for (int i = 11; i >= 0; i--) AddRecentFile((L"E:\\a&b" + std::to_wstring(i) + L".nt3").c_str());
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 256, L"New");
  // 280 lies in the range of the recent entries (index 8). Filling must remove it even though only
  // five entries are shown, or the count below would be 7.
  AppendMenuW(m, MF_STRING, 280, L"stale recent entry");

  SetRecentFileCount(5);
  FillRecentMenu(m);
  EXPECT_EQ(GetMenuItemCount(m), 1 + 5);
  // 276 - 272 = 4 gives the label. The path's own ampersand is doubled, since a single one would
  // be taken as the mark of an access key.
  EXPECT_EQ(ItemText(m, 276), L"&4 E:\\a&&b4.nt3");
  EXPECT_EQ(ItemText(m, 277), L"");

  SetRecentFileCount(32);
  FillRecentMenu(m);
  // The limit of 32 is above the 12 stored names, so the stored ones decide.
  EXPECT_EQ(GetMenuItemCount(m), 1 + 12);
  EXPECT_EQ(ItemText(m, 272), L"&0 E:\\a&&b0.nt3");
  // From index 10 on the label has two digits and no access key.
  EXPECT_EQ(ItemText(m, 282), L"10 E:\\a&&b10.nt3");
  EXPECT_EQ(ItemText(m, 256), L"New");
  DestroyMenu(m);
  SetRecentFileCount(20);
  AddRecentFile(nullptr);
}

// Hot-key source for the test: 0 with the key's text for command 257, 1 for a command without a
// key.
int KeyOfCommand(int command, wchar_t* buf, int cap) {
  if (command != 257) return 1;
  wcsncpy(buf, L"Ctrl+O", cap);
  return 0;
}

TEST(MenuEntries, TextHotKeyAndState) {
  LoadShippedTexts();
  for (int mode : {1, 0}) {
    ModeScope scope(mode);
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, 256, L"#1001");
    AppendMenuW(m, MF_STRING, 257, L"#1002");
    // Greyed and checked first, so that the state read after SetMenuText shows that setting the
    // text resets both.
    EnableMenu(m, 257, 0);
    CheckMenu(m, 257, 1);
    EXPECT_EQ(GetMenuState(m, 257, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), (UINT)(MF_GRAYED | MF_CHECKED));

    SetMenuHotKeySource(KeyOfCommand);
    SetMenuText(m, 256, 1001);
    SetMenuText(m, 257, 1002);
    SetMenuHotKeySource(nullptr);
    EXPECT_EQ(ItemText(m, 256), std::wstring(GetText(1001)));
    // The tab puts the key into the menu's right-hand column; entry 256 has no key and gets no
    // tab.
    EXPECT_EQ(ItemText(m, 257), std::wstring(GetText(1002)) + L"\tCtrl+O");
    EXPECT_EQ(GetMenuState(m, 257, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);  // plain, enabled, unchecked

    EnableMenu(nullptr, 257, 0);  // a null menu is left alone
    CheckMenu(nullptr, 257, 1);
    DestroyMenu(m);
  }
}

TEST(MenuEntries, PopupLabelsOfTheMenuBar) {
  LoadShippedTexts();
  HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  ASSERT_NE(bar, nullptr);
  // The window owns the bar from here on, and DestroyWindow frees both.
  HWND wnd = CreateWindowW(L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, bar, nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  SetPopupTextsOf(wnd);
  // In the order of the bar's positions, which is not that of the text numbers: 903 is the sixth
  // popup.
  const uint32_t barTexts[7] = {901, 902, 907, 904, 905, 903, 906};
  for (int i = 0; i < 7; i++) EXPECT_EQ(ItemText(bar, i, MF_BYPOSITION), std::wstring(GetText(barTexts[i]))) << i;
  // Menu and item count from 1: {5, 15} is position 14 in the popup at position 4.
  struct Sub {
    int menu, item;
    uint32_t text;
  } subs[] = {{2, 3, 1022}, {5, 7, 1308}, {5, 15, 1316}, {5, 16, 1317}, {1, 8, 1007}};
  for (const Sub& s : subs) {
    HMENU m = GetSubMenu(bar, s.menu - 1);
    EXPECT_EQ(ItemText(m, s.item - 1, MF_BYPOSITION), std::wstring(GetText(s.text))) << s.menu << "/" << s.item;
    EXPECT_NE(GetSubMenu(m, s.item - 1), nullptr) << "the entry keeps its submenu";
  }
  DestroyWindow(wnd);
}

// --- Captions

HWND g_main, g_uhr, g_edit[6];
// What TestTitleState hands out: a test changes this and calls SetWndTitles to see the effect.
WndTitleState g_state;

void TestTitleState(WndTitleState* st) { *st = g_state; }

std::wstring Caption(HWND h) {
  wchar_t buf[600] = {};
  GetWindowTextW(h, buf, 600);
  return buf;
}

/** A text as a string of its own (the marker of a missing text lives in one shared buffer). */
std::wstring T(uint32_t id) { return GetText(id); }

TEST(Captions, Formats) {
  LoadShippedTexts();
  WndTitleState st = {};
  st.layoutPath = L"C:\\net\\demo.nt3";
  st.followSlot = -1;
  wchar_t buf[600];
  FormatMainTitle(&st, buf, 600);
  // The mark for a modified layout is empty here, but the blanks around it stay, hence two at the
  // end.
  EXPECT_EQ(std::wstring(buf), L"ZORV " + T(8120) + L" C:\\net\\demo.nt3  ");
  st.modified = 1;
  st.logFile = L"zorv_01.log";
  FormatMainTitle(&st, buf, 600);
  EXPECT_EQ(std::wstring(buf), L"ZORV " + T(8120) + L" C:\\net\\demo.nt3 " + T(8123) + L" " +
                                   T(8124) + L"zorv_01.log");

  // Mode 1 enlarges (zoom 8 is 8:1). Modes 2 and 3 reduce, starting at 1:2 and 1:32, with the zoom
  // multiplying the second number: mode 2 at zoom 4 gives 1:8.
  struct Scale {
    int mode, zoom;
    const wchar_t* text;
  } scales[] = {{1, 1, L"1:1"}, {1, 2, L"2:1"}, {1, 8, L"8:1"}, {2, 1, L"1:2"}, {2, 4, L"1:8"}, {3, 1, L"1:32"}, {3, 2, L"1:64"}};
  for (const Scale& s : scales) {
    st.viewMode[2] = s.mode;
    st.zoom[2] = s.zoom;
    FormatEditTitle(&st, 2, buf, 600);
    // Slots count from 0 and captions from 1, so slot 2 reads 3.
    EXPECT_EQ(std::wstring(buf), L"ZORV " + T(8121) + L"3 C:\\net\\demo.nt3 " + T(8122) + L" " +
                                     s.text + L" ")
        << s.mode << "/" << s.zoom;
  }
  st.followSlot = 2;
  st.followText = L"Line 5/12";
  FormatEditTitle(&st, 2, buf, 600);
  EXPECT_EQ(std::wstring(buf).substr(std::wstring(buf).size() - 9), L"Line 5/12");

  st.secondInstance = 1;
  FormatUhrTitle(&st, buf, 600);
  EXPECT_EQ(std::wstring(buf), L"ZORV(2) " + T(8125));
  FormatMainTitle(&st, buf, 600);
  EXPECT_EQ(std::wstring(buf).substr(0, 8), L"ZORV(2) ");
  FormatEditTitle(&st, 0, buf, 600);
  EXPECT_EQ(std::wstring(buf).substr(0, 8), L"ZORV(2) ");

  // A caption longer than the buffer is cut at the buffer, never past it.
  wchar_t small[10];
  // The result counts the characters without the terminating null: 9 of the 10 places.
  EXPECT_EQ(FormatMainTitle(&st, small, 10), 9);
}

TEST(Captions, WhichWindowsChange) {
  auto make = []() {
    return CreateWindowW(L"STATIC", L"old", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  };
  g_state = WndTitleState{};
  g_state.mainWnd = g_main = make();
  g_state.uhrWnd = g_uhr = make();
  for (int k = 0; k < 6; k++) {
    g_state.editWnd[k] = g_edit[k] = make();
    g_state.viewMode[k] = 1;
    g_state.zoom[k] = 1;
  }
  g_state.layoutPath = L"x.nt3";
  g_state.followSlot = -1;
  SetWndTitleSource(TestTitleState);
  auto reset = []() {
    for (HWND h : {g_main, g_uhr, g_edit[0], g_edit[1], g_edit[2], g_edit[3], g_edit[4], g_edit[5]}) SetWindowTextW(h, L"old");
  };
  // Uses the numbering of SetWndTitles: 0 main window, -2 the uhr window, 1 to 6 the edit windows.
  // The expected lists must keep this order, as vectors are compared element by element.
  auto changed = []() {
    std::vector<int> v;
    if (Caption(g_main) != L"old") v.push_back(0);
    if (Caption(g_uhr) != L"old") v.push_back(-2);
    for (int k = 0; k < 6; k++)
      if (Caption(g_edit[k]) != L"old") v.push_back(k + 1);
    return v;
  };
  // -1 means all the windows; 7 is past the last edit window and changes none.
  struct Case {
    int which;
    std::vector<int> changed;
  } cases[] = {{3, {3}}, {0, {0}}, {-2, {-2}}, {6, {6}}, {-1, {0, -2, 1, 2, 3, 4, 5, 6}}, {7, {}}};
  for (const Case& c : cases) {
    reset();
    SetWndTitles(c.which);
    EXPECT_EQ(changed(), c.changed) << "which " << c.which;
  }
  // A caption is set only when it changes (setting one repaints the window's frame).
  SetWndTitles(-1);
  // Hooked only after the captions are up to date, so the count starts from a settled state. Only
  // edit window 0 is counted, which makes one new path exactly one message.
  gStaticProc = (WNDPROC)SetWindowLongPtrW(g_edit[0], GWLP_WNDPROC, (LONG_PTR)CountTexts);
  gTextsSent = 0;
  SetWndTitles(-1);
  EXPECT_EQ(gTextsSent, 0) << "the same caption again";
  g_state.layoutPath = L"y.nt3";
  SetWndTitles(-1);
  EXPECT_EQ(gTextsSent, 1);
  EXPECT_NE(Caption(g_edit[0]).find(L"y.nt3"), std::wstring::npos);
  SetWindowLongPtrW(g_edit[0], GWLP_WNDPROC, (LONG_PTR)gStaticProc);
  // Detached before the windows are destroyed, because g_state still holds their handles.
  SetWndTitleSource(nullptr);
  for (HWND h : {g_main, g_uhr, g_edit[0], g_edit[1], g_edit[2], g_edit[3], g_edit[4], g_edit[5]}) DestroyWindow(h);
}

TEST(Captions, StateFromTheShell) {
  // Without a source of its own the state comes from the shell's windows and its modified flag. st
  // is left unset, so the values checked must come from the call.
  SetWndTitleSource(nullptr);
  WndTitleState st;
  SetModified();
  GetWndTitleState(&st);
  EXPECT_EQ(st.modified, 1);
  EXPECT_EQ(st.mainWnd, hMainWnd);
  EXPECT_EQ(st.uhrWnd, hUhrWnd);
  ClearModified();
  GetWndTitleState(&st);
  EXPECT_EQ(st.modified, 0);
  for (int k = 0; k < 6; k++) EXPECT_EQ(st.editWnd[k], GetEditWin(k)->hwnd);
}

TEST(MenuHelp, NumberIsKept) {
  EXPECT_EQ(GetMenuHelpId(), 0);
  SetMenuHelpId(40014);
  EXPECT_EQ(GetMenuHelpId(), 40014);
  // The number outlives the test, and the first check above expects 0.
  SetMenuHelpId(0);
}

}  // namespace
