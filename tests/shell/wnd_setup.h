// Shared set-up of the window tests: the classes registered and one main window for the whole program.
#pragma once
#include <windows.h>
#include <process.h>

#include <cstdio>

#include <vector>

#include "platform/nu.h"
#include "shell/editwnd.h"
#include "shell/statwnd.h"
#include "shell/uhrwnd.h"
#include "ui/wndslots.h"
#include "support/test_util.h"

inline HINSTANCE TestInst() { return GetModuleHandleW(nullptr); }

/** The main window with its spin bars and tooltips, made once and kept for the whole test program. */
inline HWND TestMainWindow() {
  static bool classes = [] {
    NuInitCommonControls();
    // Another test file may have registered them already.
    RegisterStatusClass(TestInst());
    RegisterEditClass(TestInst());
    RegisterUhrClass(TestInst());
    InitEditSlots();
    return true;
  }();
  (void)classes;
  if (!hMainWnd) {
    CreateStatusWindow(TestInst(), L"ZORV test");
    if (!hTipWnd) CreateFieldTipWindow(TestInst());
    NuShowWindow(hMainWnd, SW_SHOWNORMAL);
    SetupFieldTips();
    PumpMessages(50);
  }
  return hMainWnd;
}

/** Closes every edit window and lets the messages settle. */
inline void CloseAllEditWindows() {
  for (int w = 0; w < EDIT_SLOTS; w++) CloseEditWnd(w);
  PumpMessages(20);
}

/** A real edit window, active (when the display lets it be), closed with every other one at the end. */
class TestEditWnd {
 public:
  TestEditWnd() {
    TestMainWindow();
    if (CreateEditWnd(0) == 0) {
      for (int w = 0; w < EDIT_SLOTS && !wnd_; w++)
        if (GetEditWin(w)->hwnd) slot_ = w, wnd_ = GetEditWin(w)->hwnd;
      SetForegroundWindow(wnd_);
      ActivateEditWnd(slot_);
    }
  }
  ~TestEditWnd() { CloseAllEditWindows(); }
  HWND get() const { return wnd_; }
  int slot() const { return slot_; }

 private:
  HWND wnd_ = nullptr;
  int slot_ = -1;
};

/** A rectangle relative to the main window's client area. */
inline RECT ClientRectOf(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, hMainWnd, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

/** The client area as it shows on the screen, one colour per pixel, rows top down; size gets its rectangle. */
inline std::vector<COLORREF> CaptureClient(HWND hwnd, RECT* size) {
  GetClientRect(hwnd, size);
  HDC wdc = GetDC(hwnd);
  HDC mem = CreateCompatibleDC(wdc);
  HBITMAP bm = CreateCompatibleBitmap(wdc, size->right, size->bottom);
  HGDIOBJ old = SelectObject(mem, bm);
  BitBlt(mem, 0, 0, size->right, size->bottom, wdc, 0, 0, SRCCOPY);
  std::vector<COLORREF> px;
  for (int y = 0; y < size->bottom; y++)
    for (int x = 0; x < size->right; x++) px.push_back(GetPixel(mem, x, y));
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  ReleaseDC(hwnd, wdc);
  return px;
}

/** Ends the whole test program when a step hangs, instead of waiting for the test runner's time-out. */
class Watchdog {
 public:
  Watchdog(DWORD ms, const char* what) : ms_(ms), what_(what) {
    done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = (HANDLE)_beginthreadex(nullptr, 0, Run, this, 0, nullptr);
  }
  ~Watchdog() {
    SetEvent(done_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(done_);
  }

 private:
  static unsigned __stdcall Run(void* p) {
    auto* w = static_cast<Watchdog*>(p);
    if (WaitForSingleObject(w->done_, w->ms_) == WAIT_TIMEOUT) {
      fprintf(stderr, "HANG: %s\n", w->what_);
      fflush(stderr);
      TerminateProcess(GetCurrentProcess(), 3);
    }
    return 0;
  }
  DWORD ms_;
  const char* what_;
  HANDLE done_, thread_;
};
