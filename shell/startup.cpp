/** @file startup.cpp Start-up and shut-down of both programs. */
#include <windows.h>

#include "platform/nu.h"
#include "platform/winver.h"
#include "shell/statwnd.h"
#include "viewer/viewer.h"

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  int code = WV_LATER;
  GetWinVersion(&code, nullptr);
  NuSetMode(code);
  if (code == WV_WIN32S) {
    NuMessageBox(nullptr, L"At least Windows95 or NT needed", L"Init Error #85", MB_ICONSTOP);
    return 0;
  }
  NuInit();
  if (!RegisterStatusClass(inst)) return 1;
  if (!CreateStatusWindow(inst, IsViewer ? L"ZORV Viewer" : L"ZORV")) return 1;
  NuShowWindow(hMainWnd, show);
  NuUpdateWindow(hMainWnd);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  NuExit();
  return (int)m.wParam;
}
