// Starts both programs, finds each one's main window by its class, closes it and sees a clean exit;
// a second instance marks its caption; a wrong command line ends with the usage box; runs with a step
// log show the start-up and shut-down order and what each start switch does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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

namespace {

/** The lines of a step log. */
std::vector<std::string> LogLines(const std::wstring& path) {
  std::vector<std::string> out;
  std::string cur;
  for (unsigned char c : ReadFileBytes(path)) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += (char)c;
    }
  }
  return out;
}

/** The value of key in a state line ("state <when> key=value ..."), empty when absent. */
std::string StateValue(const std::vector<std::string>& log, const std::string& when, const std::string& key) {
  for (const std::string& l : log) {
    if (l.rfind("state " + when + " ", 0) != 0) continue;
    size_t at = l.find(" " + key + "=");
    if (at == std::string::npos) return "";
    at += key.size() + 2;
    size_t end = key == "layout" ? l.size() : l.find(' ', at);
    return l.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return "";
}

/** The title screen of process pid (the dialog with the quit button 124), waiting up to ms; 0 when none shows. */
HWND TitleScreenOf(DWORD pid, int ms) {
  for (int waited = 0; waited <= ms; waited += 100) {
    HWND box = FindWindowOf(pid, L"#32770", 0, true);
    if (box && GetDlgItem(box, 124) && GetDlgItem(box, 281)) return box;
    Sleep(100);
  }
  return nullptr;
}

/**
 * Runs the main program with args and its step log, leaves it running for ms, closes it and gives the
 * log: every start-up step, the state after the start, the state at closing, every shut-down step.
 * With title the title screen must show; it is answered with "go on" (122) or with choice.
 */
std::vector<std::string> RunLogged(const wchar_t* args, int ms, bool title = false, int choice = 122) {
  const std::wstring log = ProgramDir() + L"steplog69.txt";
  DeleteFileW(log.c_str());
  SetEnvironmentVariableW(L"ZORV_STEPLOG", log.c_str());
  PROCESS_INFORMATION pi = Start(L"zorvsim.exe", args);
  SetEnvironmentVariableW(L"ZORV_STEPLOG", nullptr);
  if (!pi.hProcess) return {};
  HWND main = MainWindowAnsweringBoxes(pi.dwProcessId, 30000);
  EXPECT_NE(main, nullptr);
  if (main && title) {
    HWND screen = TitleScreenOf(pi.dwProcessId, 20000);
    EXPECT_NE(screen, nullptr) << "no title screen";
    if (screen) PostMessageW(screen, WM_COMMAND, MAKEWPARAM(choice, BN_CLICKED), 0);
  }
  if (main && choice != 124) {
    Sleep((DWORD)ms);
    PostMessageW(main, WM_CLOSE, 0, 0);
  }
  EXPECT_EQ(AnswerBoxesAndWait(pi), 0u);
  std::vector<std::string> lines = LogLines(log);
  DeleteFileW(log.c_str());
  return lines;
}

std::vector<std::string> Steps(const std::vector<std::string>& log) {
  std::vector<std::string> s;
  for (const std::string& l : log)
    if (l.rfind("state ", 0) != 0) s.push_back(l);
  return s;
}

bool Has(const std::vector<std::string>& log, const char* step) {
  for (const std::string& l : log)
    if (l == step) return true;
  return false;
}

TEST(StartRun, WithoutSwitchesTheDemoRunsAndEveryStepComesInItsOrder) {
  const std::vector<std::string> log = RunLogged(L"", 4000, true);
  const std::vector<std::string> want = {
      // start-up
      "hooks", "mutex", "common controls", "main window", "language", "key filter", "workers", "tooltip",
      "command line", "folders", "modules",
      // the modules' start
      "colours", "fonts", "cpu", "start time", "memory", "file", "text", "zorv.lng", "zorv.lnv", "netz", "grafik",
      "zug", "string", "dep", "wei", "rp", "sig", "tp", "dwx", "edit slots", "hilfe", "cursor", "hot keys",
      "options", "option languages", "char table", "layout defaults", "low colour note", "no mouse note", "copy", "hst", "lfst", "lin", "info",
      "log", "prell", "anim", "soundp", "skf",
      "show main window", "demo layout", "demo train", "edit window", "title screen",
      // shut-down
      "suspend workers", "clock window", "edit windows", "tooltip", "key filter", "help windows", "stop workers",
      "closing message", "free modules",
      // the modules' exit
      "hot keys", "soundp", "prell", "log", "netz", "file", "grafik", "zug", "string", "dep", "wei", "rp", "sig",
      "tp", "dwx", "hilfe", "cursor", "copy", "hst", "lfst", "lin", "info", "event", "anim", "text", "memory",
      "nu exit", "quit"};
  EXPECT_EQ(Steps(log), want);
  EXPECT_EQ(StateValue(log, "started", "run"), "1");
  EXPECT_EQ(StateValue(log, "started", "trains"), "1");
  EXPECT_EQ(StateValue(log, "closing", "run"), "1");
  EXPECT_EQ(StateValue(log, "closing", "out"), "1");  // the demo train has left its depot
  EXPECT_NE(StateValue(log, "started", "clock"), StateValue(log, "closing", "clock"));
}

TEST(StartRun, QuitOnTheTitleScreenEndsBeforeTheStartIsDone) {
  const std::vector<std::string> log = RunLogged(L"/N", 0, true, 124);
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(Has(log, "title screen"));
  EXPECT_EQ(StateValue(log, "started", "run"), "");  // never started
  // Every module's exit ran after the title screen.
  std::vector<std::string> steps = Steps(log);
  auto at = std::find(steps.begin(), steps.end(), std::string("title screen"));
  ASSERT_NE(at, steps.end());
  const std::vector<std::string> after(at + 1, steps.end());
  EXPECT_NE(std::find(after.begin(), after.end(), std::string("memory")), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), std::string("text")), after.end());
}

TEST(StartRun, SwitchesNQLayoutAndStop) {
  // A layout beside the program, named on the command line.
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  std::wstring data = d ? d : L"";
  if (!data.empty() && data.back() != L'\\' && data.back() != L'/') data += L'\\';
  const std::vector<unsigned char> file = ReadFileBytes(data + L"files\\new_3862.nt3");
  ASSERT_FALSE(file.empty());
  WriteFileBytes(ProgramDir() + L"start69.nt3", file);

  const struct {
    const wchar_t* args;
    bool demo, open, stop;
    const char* run;
    const char* trains;
  } kCases[] = {
      {L"/N", false, false, false, "1", "0"},
      {L"-Q", true, false, false, "1", "1"},
      {L"/N /Q", false, false, false, "1", "0"},
      {L"start69.nt3", false, true, false, "1", "0"},
      {L"/STOP", true, false, true, "0", "1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.args, c.args + wcslen(c.args)));
    // Only a start without a layout and without switch Q shows the title screen.
    const bool title = !wcschr(c.args, L'Q') && !c.open;
    const std::vector<std::string> log = RunLogged(c.args, 1500, title);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(Has(log, "demo layout"), c.demo);
    EXPECT_EQ(Has(log, "demo train"), c.demo);
    EXPECT_EQ(Has(log, "open layout"), c.open);
    EXPECT_EQ(Has(log, "stop"), c.stop);
    EXPECT_TRUE(Has(log, "edit window"));
    EXPECT_EQ(Has(log, "title screen"), title);
    EXPECT_EQ(StateValue(log, "started", "run"), c.run);
    EXPECT_EQ(StateValue(log, "started", "trains"), c.trains);
    if (c.open) {
      EXPECT_EQ(StateValue(log, "started", "layout"), "start69.nt3");
    }
    if (c.stop) {
      // The clock stands: it shows at closing what it showed after the start.
      EXPECT_EQ(StateValue(log, "closing", "run"), "0");
      EXPECT_EQ(StateValue(log, "started", "clock"), StateValue(log, "closing", "clock"));
    }
  }
  DeleteFileW((ProgramDir() + L"start69.nt3").c_str());
}

}  // namespace

namespace {

TEST(Viewer, CarriesItsOwnIcon) {
  for (const wchar_t* exe : {L"zorvview.exe", L"zorvsim.exe"}) {
    HMODULE m = LoadLibraryExW((ProgramDir() + exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m, nullptr);
    const bool has = FindResourceW(m, MAKEINTRESOURCEW(2), RT_GROUP_ICON) != nullptr;
    EXPECT_EQ(has, exe[4] == L'v') << "only the viewer has a program icon of its own";
    FreeLibrary(m);
  }
}

}  // namespace
