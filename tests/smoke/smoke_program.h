/**
 * @file smoke_program.h The started zorvsim as the tests of a user's first steps drive it: a program in a folder of its
 * own, parts of its windows read until they hold still, and the demo's train followed out of its depot.
 */
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/netfile_fix.h"
#include "platform/text.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

/**
 * The program started with args in a folder of its own (made afresh before the test builds its layouts in
 * it), its windows kept above the other tests' windows, whose pixels share the screen; it ends as a user who
 * keeps nothing closes it, and its folder goes with it.
 */
struct Program : Session {
  Program(const wchar_t* folder, const std::wstring& args) : Session(folder, L"zorvsim.exe", args, true) {
    if (!main || !edit) return;
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(GetAncestor(edit, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ~Program() {
    if (pi.hProcess && main) CloseWithoutSaving(pi.dwProcessId, main);
    if (pi.hProcess) AnswerBoxesAndWait(pi);
    if (!keepFolder) EmptyFolder(dir);
  }
  bool Ok() const { return main && edit; }
  bool keepFolder = false;  // for a program started again in the folder, with the options this one wrote
};

/**
 * The program started by hand in a folder the test has filled (its options file, a layout), for a test that answers
 * the first boxes itself; it ends as a user who keeps nothing closes it, and the folder goes with it.
 */
struct HandStarted {
  PROCESS_INFORMATION pi = {};
  std::wstring dir;
  HandStarted(const std::wstring& folder, const std::wstring& args) : dir(folder) {
    pi = Start(L"zorvsim.exe", (args + L" /I=\"" + dir + L"zorv.ini\"").c_str(), dir);
  }
  ~HandStarted() {
    if (!pi.hProcess) return;
    if (HWND main = FindWindowOf(pi.dwProcessId, ZORV_CLASS_STATUS, 0)) CloseWithoutSaving(pi.dwProcessId, main);
    AnswerBoxesAndWait(pi);
    EmptyFolder(dir);
  }
};

/** The first box of process pid that is(box) picks, once it takes input; every other box before it gets OK. */
template <class Is>
HWND BoxAnsweringOthers(DWORD pid, Is is) {
  HWND found = nullptr;
  WaitFor([&] {
    HWND b = FindWindowOf(pid, L"#32770", 0, true);
    if (!b || !WaitAnswering(b)) return false;
    if (is(b)) return (found = b) != nullptr;
    Press(b, IDOK);
    return false;
  });
  return found;
}

/**
 * Waits until the file at path has been written times times (its last-write time changed) or a box of process pid
 * shows: the caption of that box, empty when none came; *writes counts the writes seen.
 */
inline std::wstring BoxWhileWritten(DWORD pid, const std::wstring& path, int times, int* writes) {
  FILETIME stamp = {};
  const auto written = [&] {
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a)) return false;
    const bool changed = CompareFileTime(&a.ftLastWriteTime, &stamp) != 0;
    stamp = a.ftLastWriteTime;
    return changed;
  };
  written();
  std::wstring box;
  *writes = 0;
  WaitFor([&] {
    if (HWND b = FindWindowOf(pid, L"#32770", 0, true)) {
      box = Caption(b);
      return true;
    }
    if (written()) ++*writes;
    return *writes >= times;
  });
  return box;
}

/** The folder of a test's program, made afresh with an options file of its own. */
inline std::wstring Folder(const wchar_t* name) {
  const std::wstring dir = ProgramDir() + name;
  FreshFolderWithOptions(dir);
  return dir;
}

inline bool Varied(const std::vector<COLORREF>& px) {
  return std::any_of(px.begin(), px.end(), [&](COLORREF v) { return v != px[0]; });
}

/**
 * Waits for a part of a window to show a picture that holds still (two readings alike), something drawn
 * in it, and when given other than other.
 */
inline std::vector<COLORREF> Settled(HWND hwnd, int x, int y, int w, int h, const std::vector<COLORREF>* other = nullptr) {
  std::vector<COLORREF> last, now;
  WaitFor([&] {
    const std::vector<uint32_t> px = ScreenRect(hwnd, x, y, w, h);
    now.assign(px.begin(), px.end());
    const bool done = !now.empty() && now == last && Varied(now) && (!other || now != *other);
    last = now;
    return done;
  });
  return now;
}

/**
 * Follows the demo's train (378: train 1 of line 1, without its dialog) until it is wholly out of its depot,
 * its three cells and one more on (a cell is 1/64 km); false when it never gets there.
 */
inline bool FollowOutOfTheDepot(const Program& p) { return FollowOutOfTheDepot(p.pi.dwProcessId, p.main, p.edit); }


/**
 * Opens the follow dialog (Trains, Follow train: line 1, train 1) with "driven by hand" chosen; the dialog, for the
 * caller to set more and take with OK, or 0 when none shows.
 */
inline HWND FollowDialogDrivenByHand(const Program& p) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(373, 0), 0);
  HWND follow = DialogWith(p.pi.dwProcessId, 401);
  if (follow) SendMessageW(GetDlgItem(follow, 401), BM_CLICK, 0, 0);
  return follow;
}

/**
 * Presses the digit of a palette slot in the edit window, as placing a symbol at the cursor does, and waits for
 * the box it brings up (such as the question for a new signal installation); the box once it takes input, or 0.
 */
inline HWND PlaceAskingBox(const Program& p, int slot) {
  PostMessageW(p.edit, WM_KEYDOWN, '0' + slot, 0);
  PostMessageW(p.edit, WM_KEYUP, '0' + slot, 0xC0000000);
  HWND box = nullptr;
  WaitFor([&] {
    box = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    return box && WaitAnswering(box);
  });
  return box && WaitAnswering(box) ? box : nullptr;
}

/** Edit > Go to the cell (x, y, 0); false when its dialog does not come or go. */
inline bool GoToCell(const Program& p, int x, int y) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(312, 0), 0);
  HWND go = DialogWith(p.pi.dwProcessId, 142);
  if (!go) return false;
  SetWindowTextW(GetDlgItem(go, 140), std::to_wstring(x).c_str());
  SetWindowTextW(GetDlgItem(go, 141), std::to_wstring(y).c_str());
  SetWindowTextW(GetDlgItem(go, 142), L"0");
  return Press(go, IDOK);
}

/** The box (x0, y0)-(x1, y1) of level 0 marked as the block: the cursor to each corner, taken as that corner. */
inline void MarkBox(const Program& p, int x0, int y0, int x1, int y1) {
  ASSERT_TRUE(GoToCell(p, x0, y0));
  p.Command(p.main, 506);
  ASSERT_TRUE(GoToCell(p, x1, y1));
  p.Command(p.main, 507);
}

/** The code of the cell (x, y, 0) as a block copy (Edit > Copy) gives it; 0xFFFFFFFF when the copy brings none. */
inline unsigned CellCopied(const Program& p, int x, int y) {
  MarkBox(p, x, y, x, y);
  p.Command(p.main, 322);
  const auto cells = BlockCells();
  const auto it = cells.find({x, y});
  return it == cells.end() ? 0xFFFFFFFFu : it->second;
}

/**
 * Edit > Go to the cell (x, y, 0), then the properties of the cell at the cursor: the dialog that shows, known by its
 * control, or 0.
 */
inline HWND PropertiesAt(const Program& p, int x, int y, int control) {
  if (!GoToCell(p, x, y)) return nullptr;
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(501, 0), 0);
  return DialogWith(p.pi.dwProcessId, control);
}

/** The depot track dialog of the cell (x, y, 0) (known by its counted-requests box), or 0. */
inline HWND DepotTrackDialogAt(const Program& p, int x, int y) { return PropertiesAt(p, x, y, 474); }

/**
 * A small train dialog of the Trains menu (command, known by its control) with line 1 and the train number typed in;
 * 0 when it does not come.
 */
inline HWND AskTrain(const Program& p, int command, int control, const wchar_t* number) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  HWND ask = DialogWith(p.pi.dwProcessId, control);
  if (!ask) return nullptr;
  SetDlgItemTextW(ask, 140, L"1");
  SetDlgItemTextW(ask, 141, number);
  return ask;
}

/** Opens the edit-train dialog of train number of line 1 (Trains, Edit trains); 0 when it does not come. */
inline HWND EditTrain(const Program& p, const wchar_t* number) {
  HWND ask = AskTrain(p, 372, 141, number);
  if (!ask || !Press(ask, IDOK)) return nullptr;
  return DialogWith(p.pi.dwProcessId, 127);
}

/** Follows train number of line 1 (Trains, Follow train); true when the window follows it. */
inline bool FollowTrain(const Program& p, const wchar_t* number) {
  HWND f = AskTrain(p, 373, 401, number);
  if (!f) return false;
  SendMessageW(GetDlgItem(f, 400), BM_CLICK, 0, 0);
  return Press(f, IDOK) && WaitFor([&] { return !Distance(p.edit).empty(); });
}

/** The followed train's distance in cells (1/64 km each). */
inline double CellsRun(HWND edit) { return _wtof(Distance(edit).c_str()) * 64.0; }

/** The followed train's distance in cells once the caption has shown the same for a second (it follows late). */
inline double SettledCellsRun(HWND edit) {
  std::wstring last = Distance(edit);
  DWORD since = GetTickCount();
  WaitFor([&] {
    const std::wstring now = Distance(edit);
    if (now != last) last = now, since = GetTickCount();
    return GetTickCount() - since >= 1000;
  });
  return CellsRun(edit);
}

/** Simulation > Speed: the clock set to speed n. */
inline void ClockSpeed(const Program& p, int n) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(385, 0), 0);
  HWND speed = DialogWith(p.pi.dwProcessId, 141);
  ASSERT_NE(speed, nullptr) << "no speed dialog";
  SetDlgItemTextW(speed, 140, std::to_wstring(n).c_str());
  ASSERT_TRUE(Press(speed, IDOK));
}

/**
 * Writes the whole screen as the test's display shows it into the review folder (as `WriteReviewPicture` does for
 * one window): what a user would see at this step.
 */
inline void WriteScreenPicture(const std::wstring& name) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  const std::vector<uint32_t> px = ScreenRect(GetDesktopWindow(), 0, 0, w, h);
  if (px.empty()) return;
  BITMAPINFOHEADER bi = {};
  bi.biSize = sizeof bi;
  bi.biWidth = w, bi.biHeight = -h;  // rows top-down, as read
  bi.biPlanes = 1, bi.biBitCount = 32, bi.biCompression = BI_RGB;
  std::vector<unsigned char> file(54 + px.size() * 4);
  BITMAPFILEHEADER fh = {0x4D42, (DWORD)file.size(), 0, 0, 54};
  memcpy(file.data(), &fh, 14);
  memcpy(file.data() + 14, &bi, 40);
  memcpy(file.data() + 54, px.data(), px.size() * 4);
  const std::wstring dir = ProgramDir() + L"..\\review\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  WriteFileBytes(dir + name, file);
}

/** The body of a layout file after its general chunk (which holds the view, the cursor and the block mark). */
inline std::vector<unsigned char> AfterGeneralChunk(const std::wstring& path) {
  const std::vector<unsigned char> body = DecodeNetFile(path).body;
  static const char kNext[] = "NETZ";
  const auto at = std::search(body.begin(), body.end(), kNext, kNext + 4);
  return std::vector<unsigned char>(at, body.end());
}

/** A screen point of a window's caption row where its hit test answers hit, scanning from the right; (-1, -1) none. */
inline POINT CaptionPoint(HWND wnd, LRESULT hit) {
  RECT r;
  GetWindowRect(wnd, &r);
  const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  for (int x = r.right - 1; x > r.left; x--)
    if (SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hit) return {hit == HTCAPTION ? x - 40 : x - 4, y};
  return {-1, -1};
}

/** The cursor cell "x,y" as Edit > Go to shows it in its fields (the dialog then cancelled); empty when none comes. */
inline std::wstring CursorCell(const Program& p) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(312, 0), 0);
  HWND go = DialogWith(p.pi.dwProcessId, 142);
  if (!go) return L"";
  wchar_t x[16] = {}, y[16] = {};
  GetDlgItemTextW(go, 140, x, 16);
  GetDlgItemTextW(go, 141, y, 16);
  Press(go, IDCANCEL);
  return std::wstring(x) + L"," + y;
}
