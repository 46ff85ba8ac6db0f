/** @file statwnd.cpp The main (status) window. */
#include "shell/statwnd.h"

#include "platform/nu.h"
#include "shell/classes.h"

HWND hMainWnd = nullptr;

LRESULT CALLBACK StatusWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      NuDestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      if (hwnd == hMainWnd) hMainWnd = nullptr;
      NuPostQuitMessage(0);
      return 0;
  }
  return NuDefWindowProc(hwnd, msg, wp, lp);
}

int RegisterStatusClass(HINSTANCE inst) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = StatusWndProc;
  wc.hInstance = inst;
  wc.hCursor = NuLoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = ZORV_CLASS_STATUS;
  return NuRegisterClassEx(&wc) != 0;
}

HWND CreateStatusWindow(HINSTANCE inst, const wchar_t* caption) {
  int h = NuGetSystemMetrics(SM_CYCAPTION) + 2 * NuGetSystemMetrics(SM_CYFRAME) + 48;
  hMainWnd = NuCreateWindowEx(0, ZORV_CLASS_STATUS, caption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                              0, 0, MAIN_WINDOW_WIDTH, h, nullptr, nullptr, inst, nullptr);
  return hMainWnd;
}
