// In the started program, what a user meets with its windows: the layout stays drawn in the edit window behind the
// train dialogs, a new window opens below the status strip, and the closing message comes to the front while a
// new start counts as a first one. Read back from the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "ui/classes.h"

namespace {

const wchar_t* Fresh(const wchar_t* folder) {
  Folder(folder);
  return folder;
}

/** The share (0..1) of the pixels of the window's client area, outside the screen rectangle cover, equal in a and b. */
double SameOutside(HWND hwnd, const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int w, const RECT& cover) {
  if (a.empty() || a.size() != b.size()) return 0;
  POINT o = {0, 0};
  ClientToScreen(hwnd, &o);
  size_t n = 0, same = 0;
  for (size_t i = 0; i < a.size(); i++) {
    const int x = o.x + int(i % w), y = o.y + int(i / w);
    if (x >= cover.left && x < cover.right && y >= cover.top && y < cover.bottom) continue;
    n++;
    same += a[i] == b[i];
  }
  return n ? double(same) / double(n) : 0;
}

/**
 * The layout's pixels in before (those other than its most common colour, the ground) in the band of the window's
 * client area from its top down to the bottom edge of the screen rectangle cover, outside cover: their count into
 * drawn, and the share of them that now shows something other than the ground too.
 */
double LayoutKeptInBand(HWND hwnd, const std::vector<COLORREF>& before, const std::vector<COLORREF>& now, int w,
                        const RECT& cover, size_t* drawn) {
  *drawn = 0;
  if (before.empty() || before.size() != now.size()) return 0;
  std::map<COLORREF, size_t> counts;
  for (COLORREF c : before) counts[c]++;
  COLORREF ground = before[0];
  for (const auto& [c, n] : counts)
    if (n > counts[ground]) ground = c;
  POINT o = {0, 0};
  ClientToScreen(hwnd, &o);
  size_t kept = 0;
  for (size_t i = 0; i < before.size(); i++) {
    const int x = o.x + int(i % w), y = o.y + int(i / w);
    if (y >= cover.bottom || (x >= cover.left && x < cover.right && y >= cover.top) || before[i] == ground) continue;
    ++*drawn;
    kept += now[i] != ground;
  }
  return *drawn ? double(kept) / double(*drawn) : 0;
}

struct EditLook {
  DWORD pid;
  HWND known, found;
};

/** A named callback: the window walk calls it with the system's convention, which a lambda lacks on 32-bit x86. */
BOOL CALLBACK LookForEditWindow(HWND h, LPARAM lp) {
  auto* l = reinterpret_cast<EditLook*>(lp);
  wchar_t cls[64];
  DWORD p = 0;
  GetWindowThreadProcessId(h, &p);
  if (p == l->pid && h != l->known && IsWindowVisible(h) && GetClassNameW(h, cls, 64) && wcscmp(cls, ZORV_CLASS_EDIT) == 0)
    l->found = h;
  return l->found ? FALSE : TRUE;
}

/** Another top-level edit window of the process than known, once shown; 0 when none comes. */
HWND OtherEditWindow(DWORD pid, HWND known) {
  EditLook look{pid, known, nullptr};
  WaitFor([&] {
    EnumWindows(LookForEditWindow, (LPARAM)&look);
    return look.found != nullptr;
  });
  return look.found;
}

}  // namespace

// Trains, New train and Trains, Train table: while the dialog asks, the edit window behind it keeps the layout
// as it showed it before (not a window filled with the background colour), beside and above the dialog where
// it opened, and all of it once the user moves the dialog aside.
TEST(WindowsBehindTrainDialogs, KeepTheLayoutDrawn) {
  for (int command : {368, 374}) {
    SCOPED_TRACE(command);
    Program p(Fresh(L"r11_behind\\"), L"/Q");
    ASSERT_TRUE(p.Ok());
    int w = 0, h = 0;
    ClientPixels(p.edit, &w, &h);
    // The demo's ring, small and in the window's middle, lies wholly under a dialog centred on the screen: the
    // view is moved so that it lies at the window's top left, partly beside and above the dialog.
    ASSERT_TRUE(GoToCell(p, 32768 + 14, 32768 + 20));
    const std::vector<COLORREF> before = Settled(p.edit, 0, 0, w, h);
    HWND dlg = DialogOf(p.pi.dwProcessId, p.main, command);
    ASSERT_NE(dlg, nullptr) << "no dialog";
    if (command == 374) {  // the table itself, of every train: its chooser taken as it comes
      PostMessageW(dlg, WM_COMMAND, IDOK, 0);
      WaitGone(dlg);
      dlg = FindWindowOf(p.pi.dwProcessId, L"#32770", kWaitMs, true);
      ASSERT_NE(dlg, nullptr) << "no train table";
      WaitAnswering(dlg);
    }
    RECT cover;
    GetWindowRect(dlg, &cover);
    const std::vector<COLORREF> inPlace = Settled(p.edit, 0, 0, w, h);
    WriteScreenPicture(command == 368 ? L"r11_band_new_train.bmp" : L"r11_band_train_table.bmp");
    size_t drawn = 0;
    const double kept = LayoutKeptInBand(p.edit, before, inPlace, w, cover, &drawn);
    EXPECT_GT(drawn, 1000u) << "the layout does not reach beside or above the dialog";
    EXPECT_GT(kept, 0.9) << "the layout beside and above the dialog is gone while it asks";
    // The user moves the dialog aside to see the layout it covered.
    RECT er;
    GetWindowRect(p.edit, &er);
    SetWindowPos(dlg, nullptr, er.right - (cover.right - cover.left) / 3, cover.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(dlg, &cover);
    const std::vector<COLORREF> during = Settled(p.edit, 0, 0, w, h);
    WriteScreenPicture(command == 368 ? L"r11_behind_new_train.bmp" : L"r11_behind_train_table.bmp");
    EXPECT_TRUE(Press(dlg, IDCANCEL));
    const std::vector<COLORREF> after = Settled(p.edit, 0, 0, w, h);
    EXPECT_GT(SameOutside(p.edit, after, during, w, cover), 0.9) << "the window behind the dialog showed another picture";
  }
}

// Window, New window: the second window opens below the status strip of the main window, not over it.
TEST(NewEditWindow, OpensBelowTheStatusStrip) {
  Program p(Fresh(L"r11_newwnd\\"), L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(400, 0), 0);
  HWND second = OtherEditWindow(p.pi.dwProcessId, p.edit);
  ASSERT_NE(second, nullptr) << "no second edit window";
  RECT m, r;
  GetWindowRect(p.main, &m);
  WaitFor([&] {  // the window is placed once it shows
    GetWindowRect(second, &r);
    return r.top >= m.bottom;
  });
  WriteScreenPicture(L"r11_new_window.bmp");
  RECT both;
  EXPECT_FALSE(IntersectRect(&both, &m, &r)) << "the new window covers the strip: " << r.left << "," << r.top << " "
                                              << r.right << "," << r.bottom << " strip bottom " << m.bottom;
}

// File, Exit: the closing message stands in front of the other windows, and the program started again while it
// waits is a first instance (no "(2)" in its caption, its options kept).
TEST(ClosingMessage, ComesToTheFrontAndLetsANewStartBeTheFirst) {
  Program p(Fresh(L"r11_closing\\"), L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  // The user's other work: a window of another program over the whole screen, in front when the program ends.
  wchar_t cmd[] = L"notepad.exe";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION work = {};
  ASSERT_TRUE(CreateProcessW(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &work));
  EndAtScopeExit endWork{work};
  HWND other = FindWindowOf(work.dwProcessId, L"Notepad", kWaitMs, true);
  ASSERT_NE(other, nullptr);
  SetWindowPos(other, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0);
  Foreground(other);
  CloseWithoutSaving(p.pi.dwProcessId, p.main);
  HWND box = FindWindowOf(p.pi.dwProcessId, L"#32770", kWaitMs, true);
  ASSERT_NE(box, nullptr) << "no closing message";
  ASSERT_TRUE(WaitAnswering(box));
  // In front: always on top, and the screen shows the box (its text and button), not the other window's face.
  EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
  bool inFront = false;
  WaitFor([&] {
    RECT c;
    GetClientRect(box, &c);
    const std::vector<uint32_t> px = ScreenRect(box, 0, 0, c.right, c.bottom);
    return inFront = Varied(std::vector<COLORREF>(px.begin(), px.end()));
  });
  WriteScreenPicture(L"r11_closing_message.bmp");
  EXPECT_TRUE(inFront) << "the closing message stands behind another window";

  PROCESS_INFORMATION again = Start(L"zorvsim.exe", (L"/N /Q /I=\"" + p.ini + L"\"").c_str(), p.dir);
  EndAtScopeExit endAgain{again};
  HWND main2 = MainWindowAnsweringBoxes(again.dwProcessId);
  ASSERT_NE(main2, nullptr);
  WaitFor([&] { return !Caption(main2).empty(); });
  EXPECT_EQ(Caption(main2).find(L"(2)"), std::wstring::npos) << Narrow(Caption(main2));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  AnswerBoxesAndWait(p.pi);
  TerminateProcess(work.hProcess, 0);
  CloseHandle(work.hThread);
  CloseHandle(work.hProcess);
  work.hProcess = nullptr;
  CloseWithoutSaving(again.dwProcessId, main2);
  AnswerBoxesAndWait(again);
}

namespace {

/** A menu text as the menu shows it: without its hot-key mark and its "...". */
std::wstring MenuWords(int textId) {
  std::wstring t = GetText(textId);
  for (size_t at; (at = t.find(L"#H")) != std::wstring::npos;) t.erase(at, 2);
  for (size_t at; (at = t.find(L'&')) != std::wstring::npos;) t.erase(at, 1);
  if (t.size() > 3 && t.compare(t.size() - 3, 3, L"...") == 0) t.resize(t.size() - 3);
  return t;
}

}  // namespace

// Where drawing refuses or asks, the box says what to do next: pasting a larger block at the cursor names the
// Edit menu's paste, and the question for a new signal installation says how to join one that exists.
TEST(DrawingBoxes, SayWhatToDoNext) {
  const std::wstring dir = ProgramDir() + L"r11_boxes\\";
  const std::string options = "[ZORV_387]\r\nEdit_SigA=E\r\n";  // new signal elements join the current installation
  WriteFileBytes(FreshFolderWithOptions(dir), std::vector<unsigned char>(options.begin(), options.end()));
  Program p(L"r11_boxes\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());

  MarkTheDemo(p);
  p.Command(p.main, 508);  // context menu: Copy block
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(509, 0), 0);  // context menu: Paste one cell here
  HWND note = FindWindowOf(p.pi.dwProcessId, L"#32770", kWaitMs, true);
  ASSERT_NE(note, nullptr) << "no note for the larger block";
  ASSERT_TRUE(WaitAnswering(note));
  WriteScreenPicture(L"r11_paste_one_cell.bmp");
  EXPECT_TRUE(CaptionEndsWith(note, L"574")) << Narrow(Caption(note));
  EXPECT_NE(ChildTexts(note).find(MenuWords(1035)), std::wstring::npos)
      << Narrow(MenuWords(1035)) << " not in " << Narrow(ChildTexts(note));
  ASSERT_TRUE(Press(note, IDOK));

  // A main signal placed on the empty cell right of the demo's cursor cell, with no current installation.
  KeyPresses(p.edit, VK_RIGHT, 20);
  p.Command(p.main, 614);  // the main-signal row of the palette
  HWND ask = PlaceAskingBox(p, 1);
  ASSERT_NE(ask, nullptr) << "no question for the new installation";
  WriteScreenPicture(L"r11_new_installation.bmp");
  EXPECT_TRUE(CaptionEndsWith(ask, L"506")) << Narrow(Caption(ask));
  EXPECT_NE(ChildTexts(ask).find(L"Enter"), std::wstring::npos) << Narrow(ChildTexts(ask));
  ASSERT_TRUE(Press(ask, IDNO));
  p.Command(p.main, 615);  // the depot-track row: its title in the palette bar says that Enter names the depot
  WriteScreenPicture(L"r11_depot_row.bmp");
}
