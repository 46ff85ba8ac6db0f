// Answers the message boxes of this process from a second thread and records what they showed.
#pragma once
#include <windows.h>
#include <process.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/test_util.h"

/** What one box showed. */
struct BoxSeen {
  std::wstring title;
  std::wstring text;
  HWND owner = nullptr;
  bool ok = false, cancel = false, yes = false, no = false, help = false;
};

/**
 * While alive, every system box (class #32770, this process, visible) is read and answered with the
 * control id `answer` (IDOK, IDYES, IDNO, IDCANCEL, or 0 for WM_CLOSE).
 */
class BoxWatcher {
 public:
  explicit BoxWatcher(int answer = IDOK) : answer_(answer) {
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = (HANDLE)_beginthreadex(nullptr, 0, Run, this, 0, nullptr);
  }
  ~BoxWatcher() {
    SetEvent(stop_);
    WaitForSingleObject(thread_, 2 * kWaitMs);
    CloseHandle(thread_);
    CloseHandle(stop_);
  }
  std::vector<BoxSeen> Seen() {
    std::lock_guard<std::mutex> g(m_);
    return seen_;
  }

  /** For EnumWindows: puts the first visible dialog window of this process into *(HWND*)lp. */
  static BOOL CALLBACK FindBox(HWND hwnd, LPARAM lp) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[16];
    if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && GetClassNameW(hwnd, cls, 16) &&
        lstrcmpW(cls, L"#32770") == 0) {
      *reinterpret_cast<HWND*>(lp) = hwnd;
      return FALSE;
    }
    return TRUE;
  }

  /**
   * Waits for a visible dialog window of this process other than `other` and until it has run its
   * start (it answers messages); nullptr when none showed within ms.
   */
  static HWND WaitBox(HWND other = nullptr, DWORD ms = kWaitMs) {
    HWND box = nullptr;
    WaitFor([&] {
      box = nullptr;
      EnumWindows(FindBox, (LPARAM)&box);
      return box && box != other;
    }, ms);
    if (!box || box == other || !WaitAnswering(box)) return nullptr;
    return box;
  }

 private:
  static unsigned __stdcall Run(void* arg) {
    auto* self = static_cast<BoxWatcher*>(arg);
    while (WaitForSingleObject(self->stop_, 20) == WAIT_TIMEOUT) {
      HWND box = nullptr;
      EnumWindows(FindBox, (LPARAM)&box);
      if (!box) continue;
      WaitAnswering(box);  // its start has run: title, text and buttons are in place
      BoxSeen s;
      wchar_t buf[4096];
      GetWindowTextW(box, buf, 4096);
      s.title = buf;
      buf[0] = 0;
      // The message text: static 190 of the box templates, or that of a plain system box.
      GetDlgItemTextW(box, GetDlgItem(box, 190) ? 190 : 0xFFFF, buf, 4096);
      s.text = buf;
      s.owner = GetWindow(box, GW_OWNER);
      s.ok = GetDlgItem(box, IDOK) != nullptr;
      s.cancel = GetDlgItem(box, IDCANCEL) != nullptr;
      s.yes = GetDlgItem(box, IDYES) != nullptr;
      s.no = GetDlgItem(box, IDNO) != nullptr;
      s.help = GetDlgItem(box, 100) != nullptr || GetDlgItem(box, IDHELP) != nullptr;
      {
        std::lock_guard<std::mutex> g(self->m_);
        self->seen_.push_back(s);
      }
      if (self->answer_)
        PostMessageW(box, WM_COMMAND, self->answer_, 0);
      else
        PostMessageW(box, WM_CLOSE, 0, 0);
      WaitGone(box);
    }
    return 0;
  }

  int answer_;
  HANDLE stop_, thread_;
  std::mutex m_;
  std::vector<BoxSeen> seen_;
};
