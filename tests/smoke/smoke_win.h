/**
 * @file smoke_win.h What the tests that drive the started programs share: starting a program, finding its
 * windows, answering its boxes, giving menu commands and file names as a user does, reading window pixels.
 */
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "network/netz.h"
#include "platform/text.h"
#include "support/dibcanvas.h"
#include "support/test_util.h"
#include "ui/classes.h"

struct Found {
  DWORD pid;
  const wchar_t* cls;
  bool visible;  // only a visible window counts
  HWND hwnd;
  int child;  // not 0: only a window with this control counts
};

inline BOOL CALLBACK FindTop(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<Found*>(lp);
  wchar_t cls[64];
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == f->pid && GetClassNameW(hwnd, cls, 64) && wcscmp(cls, f->cls) == 0 &&
      (!f->visible || IsWindowVisible(hwnd)) && (!f->child || GetDlgItem(hwnd, f->child))) {
    f->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

/** A top-level window of class cls in process pid, waiting up to ms; 0 when none shows. */
inline HWND FindWindowOf(DWORD pid, const wchar_t* cls, DWORD ms, bool visible = false) {
  Found f{pid, cls, visible, nullptr, 0};
  WaitFor([&] {
    EnumWindows(FindTop, (LPARAM)&f);
    return f.hwnd != nullptr;
  }, ms);
  return f.hwnd;
}

inline std::wstring Caption(HWND hwnd) {
  wchar_t buf[256] = L"";
  GetWindowTextW(hwnd, buf, 256);
  return buf;
}

/** Starts a program of the program folder with args, in the folder cwd (the program folder when empty). */
inline PROCESS_INFORMATION Start(const wchar_t* exe, const wchar_t* args, const std::wstring& cwd = L"") {
  std::wstring cmd = L"\"" + ProgramDir() + exe + L"\" " + args;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  const std::wstring dir = cwd.empty() ? ProgramDir() : cwd;
  EXPECT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
      << "cannot start " << std::string(cmd.begin(), cmd.end());
  return pi;
}

/**
 * Waits for the process to end, answering its message boxes (the closing message, the usage
 * box) with OK. Returns the exit code; a process that does not end is killed and gives 99.
 */
inline DWORD AnswerBoxesAndWait(PROCESS_INFORMATION& pi, int* boxes = nullptr) {
  HWND last = nullptr;
  WaitFor([&] {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) return true;
    if (HWND box = FindWindowOf(pi.dwProcessId, L"#32770", 0, true)) {
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      if (boxes && box != last) ++*boxes;
      last = box;
      WaitGone(box);
    }
    return false;
  });
  DWORD code = 99;
  if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the program does not end";
    TerminateProcess(pi.hProcess, 99);
  } else {
    GetExitCodeProcess(pi.hProcess, &code);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  pi.hThread = pi.hProcess = nullptr;
  return code;
}

/** Ends the program when a failed check leaves the test with it still running: it would disturb the next tests. */
struct EndAtScopeExit {
  PROCESS_INFORMATION& pi;
  ~EndAtScopeExit() {
    if (pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
  }
};

/**
 * The visible main window of process pid, waiting up to ms, while answering with OK the boxes the
 * start may show (the notes of a machine without a mouse or with too few colours). 0 when no main
 * window shows. The boxes that come after the main window has shown (the title screen) are the caller's.
 */
inline HWND MainWindowAnsweringBoxes(DWORD pid, DWORD ms = kWaitMs) {
  HWND main = nullptr;
  WaitFor([&] {
    if ((main = FindWindowOf(pid, ZORV_CLASS_STATUS, 0, true)) != nullptr) return true;
    if (HWND box = FindWindowOf(pid, L"#32770", 0, true)) {
      // The main window may have shown since it was looked for, and the box be the title screen that follows it.
      if ((main = FindWindowOf(pid, ZORV_CLASS_STATUS, 0, true)) != nullptr) return true;
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      WaitGone(box);
    }
    return false;
  }, ms);
  return main;
}

/** Every file of a folder with its bytes, by name. */
inline std::map<std::wstring, std::vector<unsigned char>> FolderBytes(const std::wstring& dir) {
  std::map<std::wstring, std::vector<unsigned char>> out;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out[fd.cFileName] = ReadFileBytes(dir + fd.cFileName);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return out;
}

inline void EmptyFolder(const std::wstring& dir) {
  for (const auto& f : FolderBytes(dir)) DeleteFileW((dir + f.first).c_str());
  RemoveDirectoryW(dir.c_str());
}

/**
 * Sends a menu command (WM_CLOSE for id 0, nothing for -1) and answers, with OK, the boxes it shows until none is left;
 * their captions are kept. The program makes no dialog window but its boxes (a box may have a hidden one of its own),
 * so a dialog window of the process, shown or not yet, is a box on its way; the command is done when the main
 * window's thread, asked twice, has read its messages with none there, or when the program has ended.
 */
inline void CommandAnsweringBoxes(DWORD pid, HWND main, int id, std::vector<std::wstring>* captions) {
  // Sent, not posted: the thread takes a sent message before any later one of ours, so once it answers
  // the command has begun (and shows its first box); a posted command could still wait in its queue.
  if (id > 0) SendNotifyMessageW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  else if (id == 0) SendNotifyMessageW(main, WM_CLOSE, 0, 0);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  HWND last = nullptr;
  int quiet = 0;
  const bool done = WaitFor([&] {
    HWND box = FindWindowOf(pid, L"#32770", 0, true);
    if (!box) {
      if (!process || WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return true;
      if (FindWindowOf(pid, L"#32770", 0)) {  // one on its way
        quiet = 0;
        return false;
      }
      if (!IsWindow(main) || !WaitAnswering(main)) return false;  // closing: boxes may still come
      if (FindWindowOf(pid, L"#32770", 0)) quiet = 0;
      else quiet++;
      return quiet >= 2;
    }
    quiet = 0;
    if (!WaitAnswering(box)) return false;
    const std::wstring c = Caption(box);
    if (box != last) captions->push_back(c);
    last = box;
    // The event-log question (298) goes on with its button 120; every other box takes OK.
    const bool events = c.size() >= 3 && c.compare(c.size() - 3, 3, L"298") == 0;
    PostMessageW(box, WM_COMMAND, events ? 120 : IDOK, 0);
    WaitGone(box);
    return false;
  });
  EXPECT_TRUE(done) << "the boxes of command " << id << " do not end";
  if (process) CloseHandle(process);
}

/** A rectangle of a window's client area as the screen shows it (rows top-down, 0xRRGGBB); empty when unreadable. */
inline std::vector<uint32_t> ScreenRect(HWND hwnd, int left, int top, int w, int h) {
  POINT at = {left, top};
  if (w <= 0 || h <= 0 || !ClientToScreen(hwnd, &at)) return {};
  DibCanvas canvas(w, h, 0);
  HDC screen = GetDC(nullptr);
  const bool ok = canvas.ok() && BitBlt(canvas.dc(), 0, 0, w, h, screen, at.x, at.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  return ok ? canvas.Rect(0, 0, w, h) : std::vector<uint32_t>{};
}

/**
 * The real mouse moved to a point of a window's client area (absolute, so that the move itself is an input); the
 * desktop window's client area is the screen.
 */
inline void MouseTo(HWND wnd, int x, int y) {
  POINT at = {x, y};
  ClientToScreen(wnd, &at);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
}

/** The real left mouse button pressed or released where the mouse is. */
inline void LeftButton(bool down) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &in, sizeof in);
}

/** How many of the pixels read from the screen have the colour c (0xRRGGBB). */
inline size_t CountOf(const std::vector<uint32_t>& px, uint32_t c) {
  size_t n = 0;
  for (uint32_t v : px) n += (v & 0xFFFFFF) == c;
  return n;
}

/** The client pixels of a shown window, read from the screen; empty when they cannot be read. */
inline std::vector<COLORREF> ClientPixels(HWND hwnd, int* w, int* h) {
  RECT r;
  if (!GetClientRect(hwnd, &r) || r.right <= 0 || r.bottom <= 0) return {};
  *w = r.right, *h = r.bottom;
  const std::vector<uint32_t> px = ScreenRect(hwnd, 0, 0, *w, *h);
  return std::vector<COLORREF>(px.begin(), px.end());
}

/** The share (0..1) of the client pixels that differ from the most common one: what is drawn on the background. */
inline double DrawnShare(HWND hwnd) {
  int w = 0, h = 0;
  const std::vector<COLORREF> px = ClientPixels(hwnd, &w, &h);
  if (px.empty()) return -1;
  std::map<COLORREF, size_t> counts;
  size_t most = 0;
  for (COLORREF c : px) most = std::max(most, ++counts[c]);
  return double(px.size() - most) / double(px.size());
}

/** Waits up to ms for the drawn share of hwnd to satisfy ok; the last share seen. */
template <class Ok>
inline double WaitDrawn(HWND hwnd, DWORD ms, Ok ok) {
  double share = -1;
  WaitFor([&] { return ok(share = DrawnShare(hwnd)); }, ms);
  return share;
}

/** The client area of a window as the screen shows it. */
inline std::vector<uint32_t> ClientNow(HWND hwnd) {
  RECT r;
  return GetClientRect(hwnd, &r) ? ScreenRect(hwnd, 0, 0, r.right, r.bottom) : std::vector<uint32_t>{};
}

/** The client picture once it stands still (two readings alike). */
inline std::vector<uint32_t> StillPicture(HWND hwnd) {
  std::vector<uint32_t> last, now;
  WaitFor([&] {
    now = ClientNow(hwnd);
    const bool same = !now.empty() && now == last;
    last = now;
    return same;
  });
  return now;
}

/**
 * The client picture once it has held still for ms (up to kWaitMs): a frame the program has drawn but not yet shown,
 * or a part of the window left over from a dialog that has just gone, changes it within that time. Two readings alike
 * in a row tell much less on a busy machine, where a frame can come long after the window was read twice.
 */
inline std::vector<uint32_t> HeldStill(HWND hwnd, DWORD ms = 500) {
  std::vector<uint32_t> last = ClientNow(hwnd);
  DWORD since = GetTickCount();
  WaitFor([&] {
    std::vector<uint32_t> now = ClientNow(hwnd);
    if (now.empty() || now != last) {
      last.swap(now);
      since = GetTickCount();
      return false;
    }
    return GetTickCount() - since >= ms;
  });
  return last;
}

/** The window that holds the mouse capture in the thread of window w; 0 when none does or it cannot be read. */
inline HWND CaptureOf(HWND w) {
  GUITHREADINFO gti = {};
  gti.cbSize = sizeof gti;
  return GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &gti) ? gti.hwndCapture : nullptr;
}

/** The distance the followed train has run, as the edit window's caption gives it; empty when none is followed. */
inline std::wstring Distance(HWND edit) {
  const std::wstring key = std::wstring(GetText(16008)) + L"=", c = Caption(edit);
  const size_t at = c.find(key);
  return at == std::wstring::npos ? std::wstring() : c.substr(at + key.size());
}

/**
 * Follows the demo's train (378: train 1 of line 1, without its dialog) until it is wholly out of its depot,
 * its three cells and one more on (a cell is 1/64 km); false when it never gets there.
 */
inline bool FollowOutOfTheDepot(DWORD pid, HWND main, HWND edit) {
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(378, 0), 0);
  return WaitFor([&] {
    if (HWND box = FindWindowOf(pid, L"#32770", 0, true)) PostMessageW(box, WM_COMMAND, IDOK, 0);
    return _wtof(Distance(edit).c_str()) >= 0.0625;
  }, 2 * kWaitMs);
}

/** Waits up to ms for the caption of hwnd to name name (a load names its layout when it is done). */
inline bool CaptionNames(HWND hwnd, const wchar_t* name, DWORD ms) {
  return WaitFor([&] { return Caption(hwnd).find(name) != std::wstring::npos; }, ms);
}

/** The file dialog of process pid once it shows and waits for input; 0 when none shows. */
inline HWND FileDialogOf(DWORD pid) {
  HWND open = nullptr;
  WaitFor([&] {
    open = FindWindowOf(pid, L"#32770", 0, true);
    return open && (GetDlgItem(open, 1148) || GetDlgItem(open, 1152));
  });
  return open && WaitAnswering(open) ? open : nullptr;
}

/** Types name into a file dialog's name field and presses OK; true when the dialog has gone. */
inline bool TypeFileName(HWND open, const wchar_t* name) {
  for (int id : {1148, 1152})  // the name field: combo box or edit
    if (HWND f = GetDlgItem(open, id)) SetWindowTextW(f, name);
  PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(open, IDOK));
  return WaitGone(open);
}

/**
 * A file command as a user gives it (257 open, 259 save as): the command, the name typed into the file
 * dialog, OK. No box may follow.
 */
inline void FileThroughTheMenu(DWORD pid, HWND main, int id, const wchar_t* name) {
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  HWND open = FileDialogOf(pid);
  ASSERT_NE(open, nullptr) << "no file dialog";
  ASSERT_TRUE(TypeFileName(open, name)) << "the file dialog did not take the name";
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pid, main, -1, &boxes);
  for (const std::wstring& c : boxes) ADD_FAILURE() << "a box: " << std::string(c.begin(), c.end());
}

/** Sends a key to a window as its press and release, times over; done when this returns. */
inline void KeyPresses(HWND to, int vk, int times) {
  DWORD_PTR r;
  for (int i = 0; i < times; i++) {
    SendMessageTimeoutW(to, WM_KEYDOWN, (WPARAM)vk, 0, SMTO_NORMAL, kWaitMs, &r);
    SendMessageTimeoutW(to, WM_KEYUP, (WPARAM)vk, 0xC0000000, SMTO_NORMAL, kWaitMs, &r);
  }
}

inline bool CaptionEndsWith(HWND w, const wchar_t* end) {
  const std::wstring c = w ? Caption(w) : L"";
  const size_t n = wcslen(end);
  return c.size() >= n && c.compare(c.size() - n, n, end) == 0;
}


/** The shown dialog of process pid that has a control child, once it takes input; 0 when none comes within ms. */
inline HWND DialogWith(DWORD pid, int child, DWORD ms = kWaitMs) {
  Found f{pid, L"#32770", true, nullptr, child};
  WaitFor([&] {
    EnumWindows(FindTop, (LPARAM)&f);
    return f.hwnd != nullptr;
  }, ms);
  if (f.hwnd) WaitAnswering(f.hwnd);
  return f.hwnd;
}

/** A shown message box of process pid whose caption ends with its number; 0 when none comes. */
inline HWND BoxNumbered(DWORD pid, const wchar_t* number) {
  HWND box = nullptr;
  WaitFor([&] {
    HWND b = FindWindowOf(pid, L"#32770", 0, true);
    if (CaptionEndsWith(b, number)) box = b;
    return box != nullptr;
  });
  if (box) WaitAnswering(box);
  return box;
}

/** Presses button id of the dialog and waits until the dialog has gone. */
inline bool Press(HWND dlg, int id) {
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id));
  return WaitGone(dlg);
}

/**
 * Closes the program as a user who keeps nothing: the event-log question (298) goes on with its button 120 and the
 * save question (299) gets No. Any other box (the closing message) is left to the caller.
 */
inline void CloseWithoutSaving(DWORD pid, HWND main) {
  SendNotifyMessageW(main, WM_CLOSE, 0, 0);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  WaitFor([&] {
    if (!process || WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return true;
    HWND b = FindWindowOf(pid, L"#32770", 0, true);
    if (!b || !WaitAnswering(b)) return false;
    if (CaptionEndsWith(b, L"298")) return !Press(b, 120);
    if (CaptionEndsWith(b, L"299")) Press(b, IDNO);
    return true;
  });
  if (process) CloseHandle(process);
}

/** A key as a user presses it: down, then up (or only one of them). */
inline void Key(WORD vk, bool down = true, bool up = true) {
  if (down) keybd_event((BYTE)vk, 0, 0, 0);
  if (up) keybd_event((BYTE)vk, 0, KEYEVENTF_KEYUP, 0);
}

/** Brings a window of the program to the front, as the user's click would; false when it does not come. */
inline bool Foreground(HWND hwnd) {
  return WaitFor([&] {
    if (GetForegroundWindow() == hwnd) return true;
    SetForegroundWindow(hwnd);
    return false;
  });
}

/** The dialog box that a command posted to wnd opens in process pid, once it answers; 0 when none comes. */
inline HWND DialogOf(DWORD pid, HWND wnd, int id) {
  PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  HWND dlg = FindWindowOf(pid, L"#32770", kWaitMs, true);
  if (dlg) WaitAnswering(dlg);
  return dlg;
}

inline std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// A named callback: the 32-bit build needs the system's calling convention, which a lambda does not have.
inline BOOL CALLBACK AddChildText(HWND child, LPARAM lp) {
  wchar_t buf[1024] = L"";
  GetWindowTextW(child, buf, 1024);
  *reinterpret_cast<std::wstring*>(lp) += std::wstring(buf) + L"\n";
  return TRUE;
}

/** The texts of a window's children, one after the other, each ending with a line break. */
inline std::wstring ChildTexts(HWND hwnd) {
  std::wstring all;
  EnumChildWindows(hwnd, AddChildText, (LPARAM)&all);
  return all;
}

/** The text on the clipboard; empty when there is none. */
inline std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboardWaiting(nullptr)) return text;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (const wchar_t* t = static_cast<const wchar_t*>(GlobalLock(h))) text = t;
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}

/** The cell codes of the block text on the clipboard, by (x, y) on its top level; empty when there is none. */
inline std::map<std::pair<int, int>, unsigned> BlockCells() {
  std::map<std::pair<int, int>, unsigned> cells;
  const std::wstring text = ClipboardText();
  std::vector<std::wstring> lines;
  for (size_t at = 0, end; (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  int b[6];
  if (lines.size() < 3 || swscanf(lines[1].c_str(), L"%d,%d,%d,%d,%d,%d", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
    return cells;
  std::vector<unsigned> codes;
  for (size_t i = 2; i < lines.size() && lines[i] != L"LIN_A"; i++)
    for (size_t at = 0; at < lines[i].size();) {
      size_t end = lines[i].find(L',', at);
      if (end == std::wstring::npos) end = lines[i].size();
      const std::wstring e = lines[i].substr(at, end - at);
      unsigned n = 1, code = 0;
      if (e[0] == L'L') n = (unsigned)wcstoul(e.c_str() + 1, nullptr, 16), code = CC_EMPTY;
      else if (e[0] == L'K') swscanf(e.c_str() + 1, L"%x-%x", &n, &code);
      else code = (unsigned)wcstoul(e.c_str(), nullptr, 16);
      codes.insert(codes.end(), n, code);
      at = end + 1;
    }
  const int w = b[3] - b[0] + 1, h = b[4] - b[1] + 1;
  const size_t top = (size_t)(b[5] - b[2]) * w * h;  // the levels come lowest first
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (top + (size_t)y * w + x < codes.size()) cells[{b[0] + x, b[1] + y}] = codes[top + (size_t)y * w + x];
  return cells;
}

/** A folder of the program folder, emptied, with an options file of its own in it; the file's full name. */
inline std::wstring FreshFolderWithOptions(const std::wstring& dir) {
  EmptyFolder(dir);
  CreateDirectoryW(dir.c_str(), nullptr);
  const std::string ini = "[ZORV_387]\r\n";
  WriteFileBytes(dir + L"zorv.ini", std::vector<unsigned char>(ini.begin(), ini.end()));
  return dir + L"zorv.ini";
}

/**
 * The main and the first edit window of a started program, once it takes input; the notes of the start and of a
 * layout's load (a vehicle set not found) take OK until the edit window shows.
 */
inline void MainAndEditAnsweringNotes(DWORD pid, HWND* main, HWND* edit) {
  WaitFor([&] {
    if (HWND box = FindWindowOf(pid, L"#32770", 0, true)) {
      if (WaitAnswering(box)) PostMessageW(box, WM_COMMAND, IDOK, 0);
      WaitGone(box);
    }
    *main = FindWindowOf(pid, ZORV_CLASS_STATUS, 0, true);
    *edit = FindWindowOf(pid, ZORV_CLASS_EDIT, 0, true);
    return *main && *edit && WaitAnswering(*main) && !FindWindowOf(pid, L"#32770", 0, true);
  });
}

/**
 * A program started in a folder of the program folder with an options file of its own there (the folder
 * made afresh unless kept), with its main and first edit window; ended when the test ends.
 */
struct Session {
  std::wstring dir, ini;
  PROCESS_INFORMATION pi = {};
  HWND main = nullptr, edit = nullptr;
  EndAtScopeExit end{pi};
  Session(const wchar_t* folder, const wchar_t* exe, const std::wstring& args, bool keep = false)
      : dir(ProgramDir() + folder), ini(keep ? dir + L"zorv.ini" : FreshFolderWithOptions(dir)) {
    pi = Start(exe, (args + L" /I=\"" + ini + L"\"").c_str(), dir);
    if (!pi.hProcess) return;
    MainAndEditAnsweringNotes(pi.dwProcessId, &main, &edit);
  }
  /** A command of a menu as its item gives it to window to (the main or an edit window); done when this returns. */
  void Command(HWND to, int id) const {
    DWORD_PTR r;
    SendMessageTimeoutW(to, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, kWaitMs, &r);
  }
  /** Closes the main window as a user does, answering the boxes; the exit code. */
  DWORD Close() {
    std::vector<std::wstring> boxes;
    if (HWND m = FindWindowOf(pi.dwProcessId, ZORV_CLASS_STATUS, 0)) CommandAnsweringBoxes(pi.dwProcessId, m, 0, &boxes);
    return AnswerBoxesAndWait(pi);
  }
};


/** The whole demo marked: the cursor from the layout's centre to its corners, each taken as a corner. */
inline void MarkTheDemo(const Session& p) {
  KeyPresses(p.edit, VK_LEFT, 5), KeyPresses(p.edit, VK_UP, 9);
  p.Command(p.main, 506);
  KeyPresses(p.edit, VK_RIGHT, 10), KeyPresses(p.edit, VK_DOWN, 17);
  p.Command(p.main, 507);
}

/**
 * Edit > Enlarge (the block shown, or the whole layout when none is) by 2:1 both ways, its question answered Yes; no
 * box may follow.
 */
inline void EnlargeTwoToOne(const Session& p) {
  const DWORD pid = p.pi.dwProcessId;
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(320, 0), 0);
  HWND ratios = DialogWith(pid, 143);
  ASSERT_NE(ratios, nullptr) << "no enlarge dialog";
  for (int id = 140; id <= 143; id++) SetDlgItemTextW(ratios, id, id % 2 ? L"1" : L"2");
  ASSERT_TRUE(Press(ratios, IDOK));
  HWND yes = DialogWith(pid, IDYES);
  ASSERT_TRUE(yes && Press(yes, IDYES)) << "no question before the enlarging";
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pid, p.main, -1, &boxes);
  for (const std::wstring& c : boxes) ADD_FAILURE() << "a box after the enlarging: " << Narrow(c);
}

/** Edit > Paste beside the demo, through the paste dialog; the captions of the boxes that follow, each taken OK. */
inline std::vector<std::wstring> PasteBesideTheDemo(const Session& p) {
  std::vector<std::wstring> boxes;
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(323, 0), 0);
  HWND dlg = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    dlg = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    return dlg && GetDlgItem(dlg, 140) && WaitAnswering(dlg);
  })) << "no paste dialog";
  if (!dlg) return boxes;
  SetDlgItemTextW(dlg, 140, L"32780");
  SetDlgItemTextW(dlg, 141, L"32759");
  PostMessageW(dlg, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitGone(dlg));
  CommandAnsweringBoxes(p.pi.dwProcessId, p.main, -1, &boxes);
  return boxes;
}

/** Puts text on the clipboard, owned by a window of the test for as long as the clipboard keeps it. */
inline bool PutClipboardText(const std::wstring& text) {
  static HWND owner = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (!h || !OpenClipboardWaiting(owner)) return false;
  memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(h);
  const bool put = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, h);
  CloseClipboard();
  return put;
}

/** Pixels of a window's client rectangle from the screen, row by row (0x00RRGGBB). */
struct Shot {
  int w = 0, h = 0;
  std::vector<COLORREF> px;
  COLORREF At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? px[(size_t)y * w + x] : 0xFFFFFFFF; }
};
inline Shot Take(HWND hwnd) {
  Shot s;
  s.px = ClientPixels(hwnd, &s.w, &s.h);
  return s;
}

/** The box round every pixel of the shot that differs from its most common one; empty when none does. */
inline RECT DrawnBox(const Shot& s) {
  std::map<COLORREF, size_t> counts;
  COLORREF back = 0;
  size_t most = 0;
  for (COLORREF c : s.px)
    if (++counts[c] > most) most = counts[c], back = c;
  RECT r = {s.w, s.h, -1, -1};
  for (int y = 0; y < s.h; y++)
    for (int x = 0; x < s.w; x++)
      if (s.At(x, y) != back) r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x), std::max<LONG>(r.bottom, y)};
  return r;
}

/**
 * File > New, its scale dialog left open out of the way: the edit window under it shows the new, empty layout
 * (the cursor frame at most) while it asks, kept as a review picture when given one; then the dialog takes OK.
 */
inline void NewShowsAnEmptyWindowWhileItsScaleDialogAsks(const Session& p, const wchar_t* picture = nullptr) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(256, 0), 0);
  HWND scale = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    scale = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    if (!scale || !WaitAnswering(scale)) return false;
    if (Caption(scale).find(L"298") == std::wstring::npos) return true;
    PostMessageW(scale, WM_COMMAND, 120, 0);  // the event log's question goes on
    WaitGone(scale);
    return false;
  })) << "no scale dialog";
  // Out of the way of the pixels read: the window under it shows the new, empty layout now, while it asks.
  SetWindowPos(scale, nullptr, 4000, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT box = {};
  const bool empty = WaitFor([&] {
    box = DrawnBox(Take(p.edit));
    return box.right - box.left < 40 && box.bottom - box.top < 24;  // the cursor frame at most
  });
  EXPECT_TRUE(empty) << "the old layout still shows: drawn from " << box.left << "," << box.top << " to " << box.right
                     << "," << box.bottom;
  if (picture) WriteReviewPicture(GetDesktopWindow(), picture);
  PostMessageW(scale, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitGone(scale));
}

/**
 * Save As name, New (the new layout stopped, so that the opened one stands as it was saved), then Open name: the
 * layout in hand has made the whole round through its file.
 */
inline void SaveAsNewAndOpen(const Session& p, const wchar_t* name) {
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, name);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  NewShowsAnEmptyWindowWhileItsScaleDialogAsks(p);
  p.Command(p.main, 384);
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 257, name);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_TRUE(CaptionNames(p.main, name, kWaitMs)) << "the saved layout was not opened";
}

/**
 * File > Open of name through the file dialog, in a load that stops at a note: that note (its caption ends in
 * number), once it takes input; 0 (after a failure) when the dialog or the note does not come.
 */
inline HWND OpenUntilNote(const Session& p, const wchar_t* name, const wchar_t* number) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(257, 0), 0);
  HWND open = FileDialogOf(p.pi.dwProcessId);
  EXPECT_NE(open, nullptr) << "no file dialog";
  if (!open || !TypeFileName(open, name)) return nullptr;
  HWND note = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    note = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    return note && CaptionEndsWith(note, number) && WaitAnswering(note);
  })) << "no note " << Narrow(number) << " in the load";
  return note && CaptionEndsWith(note, number) ? note : nullptr;
}

/** A control's rectangle in its dialog's client coordinates. */
inline RECT ControlRect(HWND dlg, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dlg, id), &r);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}
