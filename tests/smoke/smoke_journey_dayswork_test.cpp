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

  // The shipped library's sets by kind: the list's count line says how many are listed.
  const struct {
    int button;
    int sets;  // none: note 490
  } kKinds[] = {
      {120, 0},  // Steam locomotives
      {121, 1},  // Diesel locomotives: "Diesel locomotives"
      {122, 2},  // Electric locomotives: "Demo train", "Electric locomotives"
      {123, 1},  // Railcars: "Multiple units"
      {125, 1},  // Electric multiple units: "Multiple units"
      {126, 2},  // Passenger coaches: "Demo train", "Passenger coaches"
      {127, 1},  // Goods wagons: "Freight wagons"
      {129, 1},  // Trams: "Trams"
      {133, 2},  // Buses: "City buses", "Regional and touring buses"
  };
  for (const auto& k : kKinds) {
    SCOPED_TRACE(k.button);
    HWND chooser = AnyDialog(pid);
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(GetDlgItem(chooser, 137), nullptr) << "not the chooser: " << Narrow(Caption(chooser));
    ASSERT_TRUE(Press(chooser, k.button));
    HWND shown = AnyDialog(pid);
    ASSERT_NE(shown, nullptr);
    if (!k.sets) {
      EXPECT_TRUE(CaptionEndsWith(shown, L"490")) << Narrow(Caption(shown));
      ASSERT_TRUE(Press(shown, IDOK));
      continue;
    }
    ASSERT_NE(GetDlgItem(shown, 590), nullptr) << "no set list: " << Narrow(Caption(shown));
    wchar_t count[200] = L"";
    GetDlgItemTextW(shown, 190, count, 200);
    // The count stands wherever the language puts it in the line ("Sets not loaded yet: 2").
    const wchar_t* digits = wcspbrk(count, L"0123456789");
    EXPECT_EQ(digits ? _wtoi(digits) : -1, k.sets) << Narrow(count);
    EXPECT_EQ(SendMessageW(GetDlgItem(shown, 590), LB_GETCOUNT, 0, 0), k.sets);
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
  KeyPresses(s.edit, VK_RIGHT, 2), KeyPresses(s.edit, VK_DOWN, 1);
  ASSERT_TRUE(choose('2'));  // Block corner 2 here
  // A text of no lines first, so that what an earlier test of this program copied cannot pass for the block.
  ASSERT_TRUE(PutClipboardText(L"-"));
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

// Options > Hot keys: a key assigned to a row without one shows in that row at once, and the row's button changes from
// assigning to changing.
TEST(DaysWork, AnAssignedHotKeyShowsInItsRowAtOnce) {
  Session s(L"dayswork_keys\\", L"zorvsim.exe", L"/N /Q");
  ASSERT_NE(s.edit, nullptr);
  const DWORD pid = s.pi.dwProcessId;
  HWND keys = DialogOf(pid, s.main, 398);
  ASSERT_NE(keys, nullptr);
  HWND list = GetDlgItem(keys, 590), button = GetDlgItem(keys, 120);
  ASSERT_NE(list, nullptr);
  // Row 0, selected at the first opening: "  1: New" without a key.
  const std::wstring before = RowText(list, 0);
  ASSERT_NE(before.find(L"\u2014\u2014"), std::wstring::npos) << Narrow(before);
  ASSERT_EQ(Caption(button), L"Assign key...");
  Click(keys, 120);
  HWND edit = DialogWith(pid, 470);
  ASSERT_NE(edit, nullptr) << "no binding dialog";
  // F20 (item 56 of the key list) with Shift.
  HWND keyList = GetDlgItem(edit, 590);
  SendMessageW(keyList, LB_SETCURSEL, 56, 0);
  SendMessageW(edit, WM_COMMAND, MAKEWPARAM(590, LBN_SELCHANGE), (LPARAM)keyList);
  SendMessageW(GetDlgItem(edit, 470), BM_CLICK, 0, 0);
  ASSERT_TRUE(Press(edit, IDOK));
  ASSERT_TRUE(WaitAnswering(keys));
  std::wstring after;
  EXPECT_TRUE(WaitFor([&] { return (after = RowText(list, 0)).find(L"F20") != std::wstring::npos; }))
      << "the row still reads " << Narrow(after);
  EXPECT_EQ(after.find(L"\u2014\u2014"), std::wstring::npos) << Narrow(after);
  EXPECT_EQ(Caption(button), L"Change key...");
  WriteReviewPicture(keys, L"dayswork_hot_keys.bmp");
  ASSERT_TRUE(Press(keys, 8));
  CloseKeepingNothing(s);
}

}  // namespace
