// A day's work with the real program as a user does it: the composition's vehicle-set chooser by kind, also after
// File > New; an Alt hot key followed by another key; "Copy block" of the context menu on a marked block; a key
// assigned in the hot-key dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "smoke_win.h"

namespace {

/** The shown dialog or box of process pid once it answers; 0 when none comes within ms. */
HWND AnyDialog(DWORD pid, DWORD ms = kWaitMs) {
  HWND dlg = nullptr;
  WaitFor([&] {
    dlg = FindWindowOf(pid, L"#32770", 0, true);
    return dlg && WaitAnswering(dlg);
  }, ms);
  return dlg;
}

/** Posts a button's click to a dialog, as the user's click gives it. */
void Click(HWND dlg, int id) { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id)); }

/** The text of a list row of a window of another process. */
std::wstring RowText(HWND list, int row) {
  DWORD_PTR len = 0;
  if (!SendMessageTimeoutW(list, LB_GETTEXTLEN, row, 0, SMTO_NORMAL, kWaitMs, &len) || len > 1000) return L"";
  std::wstring text(len + 1, L'\0');
  DWORD_PTR r = 0;
  SendMessageTimeoutW(list, LB_GETTEXT, row, (LPARAM)&text[0], SMTO_NORMAL, kWaitMs, &r);
  text.resize(wcslen(text.c_str()));
  return text;
}

/** The set names of the vehicle-set list (dialog 111): each row's entry read from the program's memory. */
std::vector<std::wstring> SetNames(HANDLE process, HWND list) {
  std::vector<std::wstring> names;
  const LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; i++) {
    const LRESULT at = SendMessageW(list, LB_GETITEMDATA, (WPARAM)i, 0);
    wchar_t entry[45] = {};
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, (LPCVOID)at, entry, sizeof entry, &got) || got != sizeof entry) {
      names.push_back(L"?");
      continue;
    }
    std::wstring name(entry + 4, 32);  // words 4..35: the name in 32 columns
    names.push_back(name.substr(0, name.find_last_not_of(L' ') + 1));
  }
  return names;
}

/** Ends the program as a user who keeps nothing; its exit code must be 0. */
void CloseKeepingNothing(Session& s) {
  CloseWithoutSaving(s.pi.dwProcessId, s.main);
  EXPECT_EQ(AnswerBoxesAndWait(s.pi), 0u);
  EmptyFolder(s.dir);
}

/** File > New as a user gives it: the event log's question goes on, the save question gets No, the scale OK. */
void FileNew(const Session& s) {
  PostMessageW(s.main, WM_COMMAND, MAKEWPARAM(256, 0), 0);
  ASSERT_TRUE(WaitFor([&] {
    HWND d = AnyDialog(s.pi.dwProcessId, 0);
    if (!d) return false;
    if (CaptionEndsWith(d, L"298")) return !Press(d, 120);
    if (CaptionEndsWith(d, L"299")) return !Press(d, IDNO);
    return Press(d, IDOK);  // the layout's scale
  })) << "File > New does not end";
}

/** Trains > New train, then its Composition button: the first dialog or box that shows after it. */
HWND CompositionOfANewTrain(const Session& s, HWND* train) {
  *train = DialogOf(s.pi.dwProcessId, s.main, 368);
  if (!*train || !GetDlgItem(*train, 121)) return nullptr;
  Click(*train, 121);
  if (!WaitGone(*train)) return nullptr;
  return AnyDialog(s.pi.dwProcessId);
}

/** Cancels dialogs until the new train's dialog has gone too. */
void CancelBackToTheEditor(const Session& s) {
  EXPECT_TRUE(WaitFor([&] {
    HWND d = AnyDialog(s.pi.dwProcessId, 2000);
    if (!d) return WaitAnswering(s.main) && !FindWindowOf(s.pi.dwProcessId, L"#32770", 0, true);
    Press(d, IDCANCEL);
    return false;
  }));
}

// The chooser of the composition lists by each kind only the sets of that kind. After File > New the default sets are
// loaded again, as at the start; once they are unloaded, the composition asks to choose sets, and each kind button
// lists its own (a kind without sets says so with note 490).
TEST(DaysWork, TheSetChooserListsEachKindsOwnSetsAlsoAfterNew) {
  Session s(L"dayswork_sets\\", L"zorvsim.exe", L"/N /Q /STOP");
  ASSERT_NE(s.edit, nullptr);
  const DWORD pid = s.pi.dwProcessId;
  FileNew(s);

  // A new train's composition offers the vehicles of the default sets at once.
  HWND train = nullptr;
  HWND first = CompositionOfANewTrain(s, &train);
  ASSERT_NE(first, nullptr) << "no composition after the train dialog";
  EXPECT_FALSE(CaptionEndsWith(first, L"429")) << "after New no vehicle set counts as loaded";
  EXPECT_NE(GetDlgItem(first, 288), nullptr) << "not the composition dialog: " << Narrow(Caption(first));
  CancelBackToTheEditor(s);

  // Trains > Delete vehicle sets: every set that no train uses (all of them: there is no train).
  HWND del = DialogOf(pid, s.main, 376);
  ASSERT_NE(del, nullptr);
  ASSERT_NE(GetDlgItem(del, 121), nullptr) << Narrow(Caption(del));
  ASSERT_TRUE(Press(del, 121));
  CancelBackToTheEditor(s);

  HWND ask = CompositionOfANewTrain(s, &train);
  ASSERT_NE(ask, nullptr);
  ASSERT_TRUE(CaptionEndsWith(ask, L"429")) << Narrow(Caption(ask));
  ASSERT_TRUE(Press(ask, IDYES));

  const struct {
    int button;
    std::vector<std::wstring> sets;  // in the list's order (by name); none: note 490
  } kKinds[] = {
      {120, {}},                                              // Steam locomotives
      {121, {L"Diesel locomotives"}},                         // Diesel locomotives
      {122, {L"Demo train", L"Electric locomotives"}},        // Electric locomotives
      {123, {L"Multiple units"}},                             // Railcars
      {125, {L"Multiple units"}},                             // Electric multiple units
      {126, {L"Demo train", L"Passenger coaches"}},           // Passenger coaches
      {127, {L"Freight wagons"}},                             // Goods wagons
      {129, {L"Trams"}},                                      // Trams
      {133, {L"City buses", L"Regional and touring buses"}},  // Buses
  };
  for (const auto& k : kKinds) {
    SCOPED_TRACE(k.button);
    HWND chooser = AnyDialog(pid);
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(GetDlgItem(chooser, 137), nullptr) << "not the chooser: " << Narrow(Caption(chooser));
    ASSERT_TRUE(Press(chooser, k.button));
    HWND shown = AnyDialog(pid);
    ASSERT_NE(shown, nullptr);
    if (k.sets.empty()) {
      EXPECT_TRUE(CaptionEndsWith(shown, L"490")) << Narrow(Caption(shown));
      ASSERT_TRUE(Press(shown, IDOK));
      continue;
    }
    HWND list = GetDlgItem(shown, 590);
    ASSERT_NE(list, nullptr) << "no set list: " << Narrow(Caption(shown));
    EXPECT_EQ(SetNames(s.pi.hProcess, list), k.sets);
    if (k.button == 122) WriteReviewPicture(shown, L"dayswork_electric_sets.bmp");
    ASSERT_TRUE(Press(shown, IDCANCEL));
  }
  CancelBackToTheEditor(s);
  CloseKeepingNothing(s);
}

// Alt+S runs or stops the clock and is done with, whichever key the user lets go first: no menu of the edit window is
// entered, and the next F3 opens a layout as F3 does.
TEST(DaysWork, AnAltHotKeyLeavesTheKeyboardToTheNextKey) {
  Session s(L"dayswork_alt\\", L"zorvsim.exe", L"/N /Q");
  ASSERT_NE(s.edit, nullptr);
  for (bool altFirst : {false, true}) {
    SCOPED_TRACE(altFirst ? "Alt let go first" : "S let go first");
    ASSERT_TRUE(Foreground(s.edit));
    Key(VK_MENU, true, false);
    Key('S', true, false);
    if (altFirst) Key(VK_MENU, false, true);
    Key('S', false, true);
    if (!altFirst) Key(VK_MENU, false, true);
    ASSERT_TRUE(WaitAnswering(s.edit));
    GUITHREADINFO gui = {sizeof gui};
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(s.edit, nullptr), &gui));
    EXPECT_EQ(gui.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE), 0u) << "the keyboard is in the menu bar";
    if (altFirst) WriteReviewPicture(GetDesktopWindow(), L"dayswork_after_alt_s.bmp");  // the edit window's menu bar
    Key(VK_F3);
    HWND open = FileDialogOf(s.pi.dwProcessId);
    ASSERT_NE(open, nullptr) << "F3 after Alt+S opens no layout";
    ASSERT_TRUE(Press(open, IDCANCEL));
  }
  CloseKeepingNothing(s);
}

// A block marked with the context menu's corner commands, then its "Copy block": the clipboard holds that block, three
// cells wide and two high, not the one cell at the cursor.
TEST(DaysWork, CopyBlockOfTheContextMenuCopiesTheMarkedBlock) {
  Session s(L"dayswork_copy\\", L"zorvsim.exe", L"/Q /STOP");  // the demo, standing still
  ASSERT_NE(s.edit, nullptr);
  ASSERT_TRUE(Foreground(s.edit));
  const DWORD pid = s.pi.dwProcessId;
  // The context menu at the cursor as the menu key opens it, an item chosen by its underlined letter.
  const auto choose = [&](WORD letter) {
    PostMessageW(s.edit, WM_CONTEXTMENU, (WPARAM)s.edit, (LPARAM)-1);
    HWND menu = FindWindowOf(pid, L"#32768", kWaitMs, true);
    if (!menu) return false;
    if (letter == 'C') WriteReviewPicture(menu, L"dayswork_context_menu.bmp");
    Key(letter);
    return WaitGone(menu) && WaitAnswering(s.edit);
  };
  ASSERT_TRUE(choose('1')) << "no context menu";  // Block corner 1 here
  for (WORD k : {VK_RIGHT, VK_RIGHT, VK_DOWN}) Key(k);
  ASSERT_TRUE(choose('2'));  // Block corner 2 here
  ASSERT_TRUE(choose('C'));  // Copy block

  std::wstring text;
  ASSERT_TRUE(WaitFor([&] { return (text = ClipboardText()).find(L"\r\n") != std::wstring::npos; })) << "nothing copied";
  const size_t at = text.find(L"\r\n") + 2;
  const std::wstring corners = text.substr(at, text.find(L"\r\n", at) - at);
  int x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  ASSERT_EQ(swscanf(corners.c_str(), L"%d,%d,%d,%d,%d,%d", &x1, &y1, &z1, &x2, &y2, &z2), 6) << Narrow(corners);
  EXPECT_EQ(x2 - x1, 2) << Narrow(corners);
  EXPECT_EQ(y2 - y1, 1) << Narrow(corners);
  CloseKeepingNothing(s);
}

/** A double click of the left mouse button on row n of a list of another process, as a user gives it. */
void DoubleClickRow(HWND list, int n) {
  DWORD_PTR h = 0, top = 0;
  SendMessageTimeoutW(list, LB_GETITEMHEIGHT, 0, 0, SMTO_NORMAL, kWaitMs, &h);
  SendMessageTimeoutW(list, LB_GETTOPINDEX, 0, 0, SMTO_NORMAL, kWaitMs, &top);
  POINT at = {24, (int)((n - (int)top) * (int)h + (int)h / 2)};
  ClientToScreen(list, &at);
  SetCursorPos(at.x, at.y);
  for (int i = 0; i < 2; i++) {
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  }
}

// Options > Hot keys: a key assigned to a row without one (the row and the key each double-clicked) shows in that row at
// once, and the row's button changes from assigning to changing.
TEST(DaysWork, AnAssignedHotKeyShowsInItsRowAtOnce) {
  Session s(L"dayswork_keys\\", L"zorvsim.exe", L"/N /Q");
  ASSERT_NE(s.edit, nullptr);
  const DWORD pid = s.pi.dwProcessId;
  HWND keys = DialogOf(pid, s.main, 398);
  ASSERT_NE(keys, nullptr);
  ASSERT_TRUE(Foreground(keys));
  HWND list = GetDlgItem(keys, 590), button = GetDlgItem(keys, 120);
  ASSERT_NE(list, nullptr);
  // Row 0, selected at the first opening: "  1: New" without a key.
  const std::wstring before = RowText(list, 0);
  ASSERT_NE(before.find(L"\u2014\u2014"), std::wstring::npos) << Narrow(before);
  ASSERT_EQ(Caption(button), L"Assign key...");
  DoubleClickRow(list, 0);
  HWND edit = DialogWith(pid, 470);
  ASSERT_NE(edit, nullptr) << "no binding dialog";
  // Shift, then F20 (item 56 of the key list) double-clicked.
  SendMessageW(GetDlgItem(edit, 470), BM_CLICK, 0, 0);
  HWND keyList = GetDlgItem(edit, 590);
  SendMessageW(keyList, LB_SETTOPINDEX, 56, 0);
  DoubleClickRow(keyList, 56);
  ASSERT_TRUE(WaitGone(edit));
  ASSERT_TRUE(WaitAnswering(keys));
  std::wstring after;
  EXPECT_TRUE(WaitFor([&] { return (after = RowText(list, 0)).find(L"F20") != std::wstring::npos; }, 10000))
      << "the row still reads " << Narrow(after);
  EXPECT_EQ(after.find(L"\u2014\u2014"), std::wstring::npos) << Narrow(after);
  EXPECT_EQ(Caption(button), L"Change key...");
  WriteReviewPicture(keys, L"dayswork_hot_keys.bmp");
  ASSERT_TRUE(Press(keys, 8));
  CloseKeepingNothing(s);
}

}  // namespace
