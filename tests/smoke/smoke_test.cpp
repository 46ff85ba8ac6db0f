// Starts both programs, finds each one's main window by its class, closes it and sees a clean exit;
// a second instance marks its caption; a wrong command line ends with the usage box.
#include <gtest/gtest.h>

#include <string>

#include "shell/classes.h"
#include "support/test_util.h"

namespace {

struct Found {
  DWORD pid;
  const wchar_t* cls;
  bool visible;  // only a visible window counts
  HWND hwnd;
};

BOOL CALLBACK FindTop(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<Found*>(lp);
  wchar_t cls[64];
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == f->pid && GetClassNameW(hwnd, cls, 64) && wcscmp(cls, f->cls) == 0 &&
      (!f->visible || IsWindowVisible(hwnd))) {
    f->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

/** A top-level window of class cls in process pid, waiting up to ms; 0 when none shows. */
HWND FindWindowOf(DWORD pid, const wchar_t* cls, int ms, bool visible = false) {
  Found f{pid, cls, visible, nullptr};
  for (int waited = 0;; waited += 50) {
    EnumWindows(FindTop, (LPARAM)&f);
    if (f.hwnd || waited >= ms) return f.hwnd;
    Sleep(50);
  }
}

std::wstring Caption(HWND hwnd) {
  wchar_t buf[256] = L"";
  GetWindowTextW(hwnd, buf, 256);
  return buf;
}

PROCESS_INFORMATION Start(const wchar_t* exe, const wchar_t* args) {
  std::wstring cmd = L"\"" + ProgramDir() + exe + L"\" " + args;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  EXPECT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, ProgramDir().c_str(), &si, &pi))
      << "cannot start " << std::string(cmd.begin(), cmd.end());
  return pi;
}

/**
 * Waits for the process to end, answering its message boxes (the closing message, the usage
 * box) with OK. Returns the exit code; a process that does not end is killed and gives 99.
 */
DWORD AnswerBoxesAndWait(PROCESS_INFORMATION& pi, int* boxes = nullptr) {
  HWND last = nullptr;
  for (int i = 0; i < 300; i++) {
    if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) break;
    if (HWND box = FindWindowOf(pi.dwProcessId, L"#32770", 0, true)) {
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      if (boxes && box != last) ++*boxes;
      last = box;
      Sleep(200);
    }
  }
  DWORD code = 99;
  if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the program does not end";
    TerminateProcess(pi.hProcess, 99);
  } else {
    GetExitCodeProcess(pi.hProcess, &code);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

/**
 * The visible main window of process pid, waiting up to ms, while answering with OK the boxes the
 * start may show (the notes of a machine without a mouse or with too few colours). 0 when no main
 * window shows.
 */
HWND MainWindowAnsweringBoxes(DWORD pid, int ms) {
  for (int waited = 0; waited < ms; waited += 100) {
    if (HWND main = FindWindowOf(pid, ZORV_CLASS_STATUS, 0, true)) return main;
    if (HWND box = FindWindowOf(pid, L"#32770", 0, true)) PostMessageW(box, WM_COMMAND, IDOK, 0);
    Sleep(100);
  }
  return nullptr;
}

void StartFindClose(const wchar_t* exe) {
  PROCESS_INFORMATION pi = Start(exe, L"/N /Q");
  if (!pi.hProcess) return;
  HWND main = MainWindowAnsweringBoxes(pi.dwProcessId, 30000);
  EXPECT_NE(main, nullptr) << "no main window of class QK_ZORVW32_3871_Status";
  if (main) {
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_TRUE(IsWindowVisible(main));
    PostMessageW(main, WM_CLOSE, 0, 0);
  }
  EXPECT_EQ(AnswerBoxesAndWait(pi), 0u);
}

TEST(Smoke, MainProgramStartsAndCloses) { StartFindClose(L"zorvsim.exe"); }
TEST(Smoke, ViewerStartsAndCloses) { StartFindClose(L"zorvview.exe"); }

TEST(Smoke, SecondInstanceMarksItsCaption) {
  PROCESS_INFORMATION first = Start(L"zorvsim.exe", L"/N /Q");
  HWND main1 = FindWindowOf(first.dwProcessId, ZORV_CLASS_STATUS, 30000);
  ASSERT_NE(main1, nullptr);
  PROCESS_INFORMATION second = Start(L"zorvview.exe", L"-n -q");  // the viewer shares the mutex
  HWND main2 = FindWindowOf(second.dwProcessId, ZORV_CLASS_STATUS, 30000);
  EXPECT_NE(main2, nullptr);
  if (main2) {
    std::wstring c2 = Caption(main2);
    // The caption is relabelled once the start-up is done: the mark stands in either form.
    EXPECT_NE(c2.find(L"(2)"), std::wstring::npos) << std::string(c2.begin(), c2.end());
    PostMessageW(main2, WM_CLOSE, 0, 0);
  }
  std::wstring c1 = Caption(main1);
  EXPECT_EQ(c1.find(L"(2)"), std::wstring::npos) << std::string(c1.begin(), c1.end());
  EXPECT_EQ(AnswerBoxesAndWait(second), 0u);
  PostMessageW(main1, WM_CLOSE, 0, 0);
  EXPECT_EQ(AnswerBoxesAndWait(first), 0u);
}

TEST(Smoke, WrongCommandLineShowsTheUsageBoxAndEnds) {
  PROCESS_INFORMATION pi = Start(L"zorvsim.exe", L"/LE /N /X");
  HWND box = FindWindowOf(pi.dwProcessId, L"#32770", 30000, true);
  EXPECT_NE(box, nullptr) << "no usage box";
  if (box) {
    std::wstring c = Caption(box);
    EXPECT_EQ(c, L"Wrong parameters");
  }
  HWND main = FindWindowOf(pi.dwProcessId, ZORV_CLASS_STATUS, 0);
  EXPECT_FALSE(main && IsWindowVisible(main)) << "the main window is shown";
  int boxes = 0;
  EXPECT_EQ(AnswerBoxesAndWait(pi, &boxes), 0u);
  EXPECT_EQ(boxes, 1);
}

TEST(Smoke, MissingLanguageFileIsAStartError) {
  // The program alone in a folder of its own: its language files are not beside it.
  std::wstring dir = ProgramDir() + L"smoke_nodata\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  std::wstring exe = dir + L"zorvsim.exe";
  ASSERT_TRUE(CopyFileW((ProgramDir() + L"zorvsim.exe").c_str(), exe.c_str(), FALSE));
  PROCESS_INFORMATION pi = Start(L"smoke_nodata\\zorvsim.exe", L"/LE /N /Q");
  HWND box = FindWindowOf(pi.dwProcessId, L"#32770", 30000, true);
  EXPECT_NE(box, nullptr) << "no start error box";
  if (box) {
    EXPECT_EQ(Caption(box), L"Initialization error #71:");
  }
  HWND main = FindWindowOf(pi.dwProcessId, ZORV_CLASS_STATUS, 0);
  EXPECT_FALSE(main && IsWindowVisible(main)) << "the main window is shown";
  int boxes = 0;
  EXPECT_EQ(AnswerBoxesAndWait(pi, &boxes), 0u);
  EXPECT_EQ(boxes, 1);
  DeleteFileW(exe.c_str());
  RemoveDirectoryW(dir.c_str());
}

}  // namespace
