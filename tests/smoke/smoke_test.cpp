// Starts both programs, finds each one's main window by its class, closes it and sees a clean exit.
#include <gtest/gtest.h>

#include <string>

#include "shell/classes.h"
#include "support/test_util.h"

namespace {

struct Found {
  DWORD pid;
  HWND hwnd;
};

BOOL CALLBACK FindMain(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<Found*>(lp);
  wchar_t cls[64];
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == f->pid && GetClassNameW(hwnd, cls, 64) && wcscmp(cls, ZORV_CLASS_STATUS) == 0) {
    f->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

void StartFindClose(const wchar_t* exe) {
  std::wstring cmd = L"\"" + ProgramDir() + exe + L"\" N Q";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, ProgramDir().c_str(), &si, &pi))
      << "cannot start " << exe;
  Found f{pi.dwProcessId, nullptr};
  for (int i = 0; i < 600 && !f.hwnd; i++) {
    EnumWindows(FindMain, (LPARAM)&f);
    if (!f.hwnd) Sleep(50);
  }
  EXPECT_NE(f.hwnd, nullptr) << "no main window of class QK_ZORVW32_3871_Status";
  if (f.hwnd) {
    RECT r;
    GetWindowRect(f.hwnd, &r);
    EXPECT_EQ(r.right - r.left, 800);
    PostMessageW(f.hwnd, WM_CLOSE, 0, 0);
  }
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0) << "no exit after WM_CLOSE";
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  if (code == STILL_ACTIVE) TerminateProcess(pi.hProcess, 1);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

TEST(Smoke, MainProgramStartsAndCloses) { StartFindClose(L"zorvsim.exe"); }
TEST(Smoke, ViewerStartsAndCloses) { StartFindClose(L"zorvview.exe"); }

}  // namespace
