// Starts both programs, finds each one's main window by its class, closes it and sees a clean exit;
// a second instance marks its caption; a wrong command line ends with the usage box; runs with a step
// log show the start-up and shut-down order and what each start switch does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/classes.h"
#include "support/inkruns.h"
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
HWND FindWindowOf(DWORD pid, const wchar_t* cls, DWORD ms, bool visible = false) {
  Found f{pid, cls, visible, nullptr};
  WaitFor([&] {
    EnumWindows(FindTop, (LPARAM)&f);
    return f.hwnd != nullptr;
  }, ms);
  return f.hwnd;
}

std::wstring Caption(HWND hwnd) {
  wchar_t buf[256] = L"";
  GetWindowTextW(hwnd, buf, 256);
  return buf;
}

/** Starts a program of the program folder with args, in the folder cwd (the program folder when empty). */
PROCESS_INFORMATION Start(const wchar_t* exe, const wchar_t* args, const std::wstring& cwd = L"") {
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
DWORD AnswerBoxesAndWait(PROCESS_INFORMATION& pi, int* boxes = nullptr) {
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
 * window shows.
 */
HWND MainWindowAnsweringBoxes(DWORD pid, DWORD ms = kWaitMs) {
  HWND main = nullptr;
  WaitFor([&] {
    if ((main = FindWindowOf(pid, ZORV_CLASS_STATUS, 0, true)) != nullptr) return true;
    if (HWND box = FindWindowOf(pid, L"#32770", 0, true)) {
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      WaitGone(box);
    }
    return false;
  }, ms);
  return main;
}

void StartFindClose(const wchar_t* exe) {
  PROCESS_INFORMATION pi = Start(exe, L"/N /Q");
  if (!pi.hProcess) return;
  HWND main = MainWindowAnsweringBoxes(pi.dwProcessId);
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
  EndAtScopeExit endFirst{first};
  HWND main1 = FindWindowOf(first.dwProcessId, ZORV_CLASS_STATUS, kWaitMs);
  ASSERT_NE(main1, nullptr);
  PROCESS_INFORMATION second = Start(L"zorvview.exe", L"-n -q");  // the viewer shares the mutex
  HWND main2 = FindWindowOf(second.dwProcessId, ZORV_CLASS_STATUS, kWaitMs);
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
  HWND box = FindWindowOf(pi.dwProcessId, L"#32770", kWaitMs, true);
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
  HWND box = FindWindowOf(pi.dwProcessId, L"#32770", kWaitMs, true);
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
HWND TitleScreenOf(DWORD pid, DWORD ms) {
  HWND box = nullptr;
  WaitFor([&] {
    box = FindWindowOf(pid, L"#32770", 0, true);
    return box && GetDlgItem(box, 124) && GetDlgItem(box, 281);
  }, ms);
  return box && GetDlgItem(box, 124) && GetDlgItem(box, 281) ? box : nullptr;
}

/**
 * Runs the main program with args and its step log, leaves it running for ms once its start is done (the
 * simulation runs on the real clock), closes it and gives the log: every start-up step, the state after
 * the start, the state at closing, every shut-down step.
 * With title the title screen must show; it is answered with "go on" (122) or with choice.
 */
std::vector<std::string> RunLogged(const wchar_t* args, int ms, bool title = false, int choice = 122) {
  const std::wstring log = ProgramDir() + L"steplog69.txt";
  DeleteFileW(log.c_str());
  SetEnvironmentVariableW(L"ZORV_STEPLOG", log.c_str());
  PROCESS_INFORMATION pi = Start(L"zorvsim.exe", args);
  SetEnvironmentVariableW(L"ZORV_STEPLOG", nullptr);
  if (!pi.hProcess) return {};
  HWND main = MainWindowAnsweringBoxes(pi.dwProcessId);
  EXPECT_NE(main, nullptr);
  if (main && title) {
    HWND screen = TitleScreenOf(pi.dwProcessId, kWaitMs);
    EXPECT_NE(screen, nullptr) << "no title screen";
    if (screen) PostMessageW(screen, WM_COMMAND, MAKEWPARAM(choice, BN_CLICKED), 0);
  }
  if (main && choice != 124) {
    EXPECT_TRUE(WaitFor([&] {
      for (const std::string& l : LogLines(log))
        if (l.rfind("state started ", 0) == 0) return true;
      return false;
    })) << "the start is not done";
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
  // Every hook of the wiring table's start-up rows is still installed once the start is done.
  EXPECT_EQ(StateValue(log, "hooks", "unset"), "none");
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

namespace {

/** Every file of a folder with its bytes, by name. */
std::map<std::wstring, std::vector<unsigned char>> FolderBytes(const std::wstring& dir) {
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

void EmptyFolder(const std::wstring& dir) {
  for (const auto& f : FolderBytes(dir)) DeleteFileW((dir + f.first).c_str());
  RemoveDirectoryW(dir.c_str());
}

/** A UTF-16 options file's text with its characters cut to bytes (enough to look for ASCII words). */
std::string FileText(const std::wstring& path) {
  const std::vector<unsigned char> b = ReadFileBytes(path);
  std::string out;
  for (size_t i = 2; i + 1 < b.size(); i += 2) out += (char)b[i];
  return out;
}

/**
 * Sends a menu command (WM_CLOSE for id 0, nothing for -1) and answers, with OK, the boxes it shows until none is left;
 * their captions are kept. The program makes no dialog window but its boxes (a box may have a hidden one of its own),
 * so a dialog window of the process, shown or not yet, is a box on its way; the command is done when the main
 * window's thread, asked twice, has read its messages with none there, or when the program has ended.
 */
void CommandAnsweringBoxes(DWORD pid, HWND main, int id, std::vector<std::wstring>* captions) {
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

// The viewer runs the demo until its train has changed the layout, then tries every way a user has of
// storing it: the layouts folder keeps every byte and the viewer asks no save question.
TEST(Viewer, NothingAUserCanReachStoresALayout) {
  const std::wstring dir = ProgramDir() + L"viewer_layouts\\";
  const std::wstring opts = ProgramDir() + L"viewer_opts\\";
  EmptyFolder(dir);
  EmptyFolder(opts);
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(opts.c_str(), nullptr));
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  std::wstring data = d ? d : L"";
  if (!data.empty() && data.back() != L'\\' && data.back() != L'/') data += L'\\';
  const std::vector<unsigned char> layout = ReadFileBytes(data + L"files\\new_3862.nt3");
  ASSERT_FALSE(layout.empty());
  WriteFileBytes(dir + L"kept.nt3", layout);
  std::vector<unsigned char> damaged(layout.begin(), layout.begin() + layout.size() / 2);
  WriteFileBytes(dir + L"damaged.nt3", damaged);

  // A main-program options file given by I=: the viewer takes it, writing its own kind of file.
  PROCESS_INFORMATION pm = Start(L"zorvsim.exe", (L"/N /Q /I=\"" + opts + L"main.ini\"").c_str(), dir);
  EndAtScopeExit endMain{pm};
  HWND mainSim = MainWindowAnsweringBoxes(pm.dwProcessId);
  ASSERT_NE(mainSim, nullptr);
  PostMessageW(mainSim, WM_COMMAND, MAKEWPARAM(399, 0), 0);  // write the options now
  EXPECT_TRUE(WaitFor([&] { return FileText(opts + L"main.ini").find("AutoSpNtDiff") != std::string::npos; }));
  PostMessageW(mainSim, WM_CLOSE, 0, 0);
  EXPECT_EQ(AnswerBoxesAndWait(pm), 0u);
  ASSERT_NE(FileText(opts + L"main.ini").find("AutoSpNtDiff"), std::string::npos) << "the main program's own keys";
  const auto before = FolderBytes(dir);

  for (const bool given : {false, true}) {
    SCOPED_TRACE(given ? "I= names the main program's file" : "the viewer's own options file");
    const std::wstring ini = given ? opts + L"main.ini" : ProgramDir() + L"zorvview.ini";
    if (!given) DeleteFileW(ini.c_str());
    const std::wstring args = given ? L"/Q /I=\"" + ini + L"\"" : L"/Q";
    PROCESS_INFORMATION pi = Start(L"zorvview.exe", args.c_str(), dir);
    EndAtScopeExit endViewer{pi};
    HWND main = MainWindowAnsweringBoxes(pi.dwProcessId);
    ASSERT_NE(main, nullptr);
    // A digit key places the palette's symbol at the edit window's cursor: the layout is changed.
    HWND edit = FindWindowOf(pi.dwProcessId, ZORV_CLASS_EDIT, kWaitMs, true);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(WaitAnswering(main)) << "the start does not end";
    bool changed = false;
    for (int k = 0; k < 5 && !changed; k++) {
      PostMessageW(edit, WM_KEYDOWN, '1' + k, 0);
      PostMessageW(edit, WM_KEYUP, '1' + k, 0xC0000000);
      changed = WaitFor([&] { return Caption(main).find(L"(changed)") != std::wstring::npos; }, kWaitMs / 5);
    }
    EXPECT_TRUE(changed) << "the layout never became changed";
    std::vector<std::wstring> boxes;
    for (int id : {258, 259, 265}) CommandAnsweringBoxes(pi.dwProcessId, main, id, &boxes);
    EXPECT_EQ(boxes.size(), 3u) << "one note each for save, save as and the password";
    for (const std::wstring& c : boxes) EXPECT_EQ(c.find(L"?"), std::wstring::npos);
    if (!given) {
      // The file options: the backup and autosave fields show empty and disabled.
      PostMessageW(main, WM_COMMAND, MAKEWPARAM(391, 0), 0);
      HWND dlg = FindWindowOf(pi.dwProcessId, L"#32770", kWaitMs, true);
      ASSERT_NE(dlg, nullptr);
      ASSERT_TRUE(WaitAnswering(dlg));
      for (int id : {140, 144, 400, 401, 402, 403, 404}) {
        HWND c = GetDlgItem(dlg, id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_FALSE(IsWindowEnabled(c)) << id;
        if (id >= 400) {
          EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_UNCHECKED) << id;
        } else {
          EXPECT_EQ(GetWindowTextLengthW(c), 0) << id;
        }
      }
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 141))) << "the recent-files count stays";
      PostMessageW(dlg, WM_COMMAND, IDOK, 0);
      EXPECT_TRUE(WaitGone(dlg)) << "OK takes the dialog without the disabled fields";
    }
    if (!given) {
      // Open of a damaged layout: the load fails, and the layout in hand stays (no longer marked
      // changed: the viewer's save question only clears the flag).
      std::wstring shown = Caption(main);
      const size_t mark = shown.find(L"(changed)");
      if (mark != std::wstring::npos) shown.erase(mark, 9);
      PostMessageW(main, WM_COMMAND, MAKEWPARAM(257, 0), 0);
      // The file dialog: the window with the name field (combo box or edit).
      HWND open = nullptr;
      WaitFor([&] {
        open = FindWindowOf(pi.dwProcessId, L"#32770", 0, true);
        return open && (GetDlgItem(open, 1148) || GetDlgItem(open, 1152));
      });
      ASSERT_TRUE(open && (GetDlgItem(open, 1148) || GetDlgItem(open, 1152))) << "no file dialog";
      ASSERT_TRUE(WaitAnswering(open));
      for (int id : {1148, 1152})
        if (HWND f = GetDlgItem(open, id)) SetWindowTextW(f, L"damaged.nt3");
      PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(open, IDOK));
      EXPECT_TRUE(WaitGone(open)) << "the file dialog took the name";
      boxes.clear();
      CommandAnsweringBoxes(pi.dwProcessId, main, -1, &boxes);  // the load's messages
      EXPECT_GE(boxes.size(), 1u) << "the failed load says so";
      EXPECT_EQ(Caption(main), shown) << "the layout in hand was kept";
    }
    boxes.clear();
    CommandAnsweringBoxes(pi.dwProcessId, main, 256, &boxes);  // New: the event log's question, the parameters
    for (const std::wstring& c : boxes) EXPECT_EQ(c.find(L"299"), std::wstring::npos) << "no save question";
    boxes.clear();
    CommandAnsweringBoxes(pi.dwProcessId, main, 0, &boxes);  // exit
    for (const std::wstring& c : boxes) EXPECT_EQ(c.find(L"299"), std::wstring::npos) << "no save question";
    ASSERT_FALSE(boxes.empty()) << "no closing message";
    EXPECT_EQ(boxes.back(), L"ZORV") << "the closing message";
    EXPECT_EQ(AnswerBoxesAndWait(pi), 0u);
    EXPECT_EQ(FolderBytes(dir), before) << "the layouts folder changed";
    const std::string text = FileText(ini);
    EXPECT_NE(text.find("ZORV viewer"), std::string::npos) << "text 810 heads the options file";
    EXPECT_EQ(text.find("AutoSpNt"), std::string::npos) << "no autosave keys";
  }
  DeleteFileW((ProgramDir() + L"zorvview.ini").c_str());
  EmptyFolder(dir);
  EmptyFolder(opts);
}

}  // namespace

namespace {

// A first start beside an earlier installation: the viewer offers its options file and, on Yes, takes
// it as its own file, written back in the viewer's kind.
TEST(Viewer, TakesAnEarlierInstallationsOptionsAsItsOwn) {
  const std::wstring own = ProgramDir() + L"zorvview.ini";
  DeleteFileW(own.c_str());
  CreateDirectoryW(L"C:\\ZORV375", nullptr);
  const std::string earlier = "[ZORV_387]\r\nAutoSpNtDiff=600\r\nAutoSpNtOpt=E\r\nBackup=3\r\n";
  WriteFileBytes(L"C:\\ZORV375\\ZORV.INI", std::vector<unsigned char>(earlier.begin(), earlier.end()));
  PROCESS_INFORMATION pi = Start(L"zorvview.exe", L"/N /Q");
  EndAtScopeExit endViewer{pi};
  HWND box = FindWindowOf(pi.dwProcessId, L"#32770", kWaitMs, true);
  ASSERT_NE(box, nullptr) << "no question about the earlier options";
  PostMessageW(box, WM_COMMAND, IDYES, 0);
  HWND main = MainWindowAnsweringBoxes(pi.dwProcessId);
  ASSERT_NE(main, nullptr);
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pi.dwProcessId, main, 0, &boxes);
  EXPECT_EQ(AnswerBoxesAndWait(pi), 0u);
  const std::string text = FileText(own);
  EXPECT_NE(text.find("ZORV viewer"), std::string::npos) << "the copy became the viewer's own file";
  EXPECT_NE(text.find("Backup=3"), std::string::npos) << "read from the earlier file";
  EXPECT_EQ(text.find("AutoSpNt"), std::string::npos);
  const std::vector<unsigned char> after = ReadFileBytes(L"C:\\ZORV375\\ZORV.INI");
  EXPECT_EQ(std::string(after.begin(), after.end()), earlier) << "the earlier installation's file is untouched";
  DeleteFileW(L"C:\\ZORV375\\ZORV.INI");
  RemoveDirectoryW(L"C:\\ZORV375");
  DeleteFileW(own.c_str());
}

}  // namespace

namespace {

/** The client pixels of a shown window, read from the screen; empty when they cannot be read. */
std::vector<COLORREF> ClientPixels(HWND hwnd, int* w, int* h) {
  RECT r;
  if (!GetClientRect(hwnd, &r) || r.right <= 0 || r.bottom <= 0) return {};
  POINT at = {0, 0};
  ClientToScreen(hwnd, &at);
  *w = r.right, *h = r.bottom;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = *w;
  bi.bmiHeader.biHeight = -*h;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<COLORREF> out;
  if (bmp) {
    HGDIOBJ old = SelectObject(mem, bmp);
    if (BitBlt(mem, 0, 0, *w, *h, screen, at.x, at.y, SRCCOPY)) {
      GdiFlush();
      const DWORD* p = (const DWORD*)bits;
      out.assign(p, p + (size_t)*w * *h);
      for (COLORREF& c : out) c &= 0xFFFFFF;
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
  }
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return out;
}

/** The share (0..1) of the client pixels that differ from the most common one: what is drawn on the background. */
double DrawnShare(HWND hwnd) {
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
double WaitDrawn(HWND hwnd, DWORD ms, Ok ok) {
  double share = -1;
  WaitFor([&] { return ok(share = DrawnShare(hwnd)); }, ms);
  return share;
}

/** Waits up to ms for the caption of hwnd to name name (a load names its layout when it is done). */
bool CaptionNames(HWND hwnd, const wchar_t* name, DWORD ms) {
  return WaitFor([&] { return Caption(hwnd).find(name) != std::wstring::npos; }, ms);
}

/**
 * A file command as a user gives it (257 open, 259 save as): the command, the name typed into the file
 * dialog, OK. No box may follow.
 */
void FileThroughTheMenu(DWORD pid, HWND main, int id, const wchar_t* name) {
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  HWND open = FindWindowOf(pid, L"#32770", kWaitMs, true);
  ASSERT_NE(open, nullptr) << "no file dialog";
  WaitFor([open] { return GetDlgItem(open, 1148) || GetDlgItem(open, 1152); });
  WaitAnswering(open);
  for (int id : {1148, 1152})  // the name field: combo box or edit
    if (HWND f = GetDlgItem(open, id)) SetWindowTextW(f, name);
  PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(open, IDOK));
  ASSERT_TRUE(WaitGone(open)) << "the file dialog did not take the name";
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pid, main, -1, &boxes);
  for (const std::wstring& c : boxes) ADD_FAILURE() << "a box: " << std::string(c.begin(), c.end());
}

// A layout opened through File > Open stands whole in the edit window at once: first an empty one over the
// demo (nothing of the demo may stay), then the demo again over the empty one (drawn whole, not cell by cell).
TEST(OpenRun, FileOpenDrawsTheOpenedLayoutWhole) {
  const std::wstring dir = ProgramDir() + L"open125\\";
  EmptyFolder(dir);
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  std::wstring data = d ? d : L"";
  if (!data.empty() && data.back() != L'\\' && data.back() != L'/') data += L'\\';
  const std::vector<unsigned char> empty = ReadFileBytes(data + L"files\\new_3862.nt3");
  ASSERT_FALSE(empty.empty());
  WriteFileBytes(dir + L"empty.nt3", empty);
  // An options file of its own, so that no folder remembered by another run steers the file dialogs.
  const std::string ini = "[ZORV_387]\r\n";
  WriteFileBytes(dir + L"zorv.ini", std::vector<unsigned char>(ini.begin(), ini.end()));
  // The demo, standing still so that only the loads change the picture.
  PROCESS_INFORMATION pi = Start(L"zorvsim.exe", (L"/Q /STOP /I=\"" + dir + L"zorv.ini\"").c_str(), dir);
  EndAtScopeExit endMain{pi};
  [&] {
    HWND main = MainWindowAnsweringBoxes(pi.dwProcessId);
    ASSERT_NE(main, nullptr);
    HWND edit = FindWindowOf(pi.dwProcessId, ZORV_CLASS_EDIT, kWaitMs, true);
    ASSERT_NE(edit, nullptr);
    const auto drawn = [](double s) { return s > 0.005; };
    // The demo as it stands once its window is drawn: two readings alike.
    double demoShare = -1, last = -2;
    for (int i = 0; i < 300 && !(drawn(demoShare) && demoShare == last); i++) {
      last = demoShare;
      demoShare = WaitDrawn(edit, kWaitMs, drawn);
      Sleep(200);
    }
    ASSERT_TRUE(drawn(demoShare)) << "the demo layout is not shown (or the screen cannot be read)";
    FileThroughTheMenu(pi.dwProcessId, main, 259, L"demo.nt3");
    // The save runs on the program's one thread: the next command waits for it, so the file only has to begin.
    WaitFor([&] { return !ReadFileBytes(dir + L"demo.nt3").empty(); });
    ASSERT_FALSE(ReadFileBytes(dir + L"demo.nt3").empty()) << "the demo was not saved";

    FileThroughTheMenu(pi.dwProcessId, main, 257, L"empty.nt3");
    ASSERT_TRUE(CaptionNames(main, L"empty.nt3", kWaitMs)) << "the empty layout was not loaded";
    // An empty layout: the background and the cursor frame only.
    const double none = WaitDrawn(edit, kWaitMs, [](double s) { return s >= 0 && s < 0.001; });
    EXPECT_LT(none, 0.001) << "the demo still shows after an empty layout was opened";

    FileThroughTheMenu(pi.dwProcessId, main, 257, L"demo.nt3");
    ASSERT_TRUE(CaptionNames(main, L"demo.nt3", kWaitMs)) << "the demo was not loaded";
    // Drawn whole at once: as much of the window as at the start (what animates may differ cell by cell).
    const auto whole = [&](double s) { return s > demoShare * 0.8 && s < demoShare * 1.25; };
    const double share = WaitDrawn(edit, kWaitMs, whole);
    EXPECT_TRUE(whole(share))
        << "the reopened demo is not drawn whole: " << share << " of the window, " << demoShare << " at the start";

    std::vector<std::wstring> boxes;
    CommandAnsweringBoxes(pi.dwProcessId, main, 0, &boxes);
  }();
  EXPECT_EQ(AnswerBoxesAndWait(pi), 0u);
  EmptyFolder(dir);
}

/** The visible dialog window of process pid that has a control with id, waiting up to ms; 0 when none shows. */
HWND DialogWith(DWORD pid, int id, DWORD ms = kWaitMs) {
  struct Want {
    DWORD pid;
    int id;
    HWND found;
  } want{pid, id, nullptr};
  WaitFor([&] {
    EnumWindows([](HWND h, LPARAM lp) -> BOOL {
      auto* w = reinterpret_cast<Want*>(lp);
      wchar_t cls[16] = L"";
      DWORD p = 0;
      GetWindowThreadProcessId(h, &p);
      if (p == w->pid && IsWindowVisible(h) && GetClassNameW(h, cls, 16) && !wcscmp(cls, L"#32770") &&
          GetDlgItem(h, w->id)) {
        w->found = h;
        return FALSE;
      }
      return TRUE;
    }, (LPARAM)&want);
    return want.found && WaitAnswering(want.found);
  }, ms);
  return want.found;
}

void Click(HWND dlg, int id) { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id)); }

/** The pixels of a window's client area as the screen shows them (row by row, 0xRRGGBB). */
std::vector<uint32_t> ScreenPixels(HWND wnd, const RECT& r) {
  POINT o = {r.left, r.top};
  ClientToScreen(wnd, &o);
  std::vector<uint32_t> px;
  HDC screen = GetDC(nullptr);
  for (int y = 0; y < r.bottom - r.top; y++)
    for (int x = 0; x < r.right - r.left; x++) {
      const COLORREF c = GetPixel(screen, o.x + x, o.y + y);
      px.push_back((uint32_t)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)));
    }
  ReleaseDC(nullptr, screen);
  return px;
}

// The demo as a user meets it: a new train made of the demo locomotive needs no question about a head
// vehicle (the locomotive is one), and the depot list explains each count once, its headings over their
// values.
TEST(DialogRun, DemoLocomotiveHeadsATrainAndTheDepotListReadsRight) {
  const std::wstring dir = ProgramDir() + L"dlgrun136\\";
  EmptyFolder(dir);
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  const std::string ini = "[ZORV_387]\r\n";
  WriteFileBytes(dir + L"zorv.ini", std::vector<unsigned char>(ini.begin(), ini.end()));
  PROCESS_INFORMATION pi = Start(L"zorvsim.exe", (L"/Q /STOP /I=\"" + dir + L"zorv.ini\"").c_str(), dir);
  EndAtScopeExit endMain{pi};
  [&] {
    HWND main = MainWindowAnsweringBoxes(pi.dwProcessId);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(FindWindowOf(pi.dwProcessId, ZORV_CLASS_EDIT, kWaitMs, true), nullptr);

    // Trains > New train, Composition..., the first vehicle (the demo locomotive) appended, OK.
    SendNotifyMessageW(main, WM_COMMAND, MAKEWPARAM(368, 0), 0);
    HWND train = DialogWith(pi.dwProcessId, 143);  // the maximum speed's field
    ASSERT_NE(train, nullptr) << "no new-train dialog";
    Click(train, 121);
    HWND compose = DialogWith(pi.dwProcessId, 590);  // the list of vehicles
    ASSERT_NE(compose, nullptr) << "no composition dialog";
    ASSERT_NE(GetDlgItem(compose, 122), nullptr);
    Click(compose, 122);
    ASSERT_TRUE(WaitAnswering(compose));
    Click(compose, IDOK);
    ASSERT_TRUE(WaitGone(compose));
    // Back in the train dialog, no question on the way (a question box has Yes and No).
    HWND next = DialogWith(pi.dwProcessId, 143, 5000);
    HWND question = DialogWith(pi.dwProcessId, IDYES, 100);
    const std::wstring text = question ? Caption(GetDlgItem(question, 190)) : L"";
    EXPECT_EQ(question, nullptr) << "a question before the composition was taken: \""
                                 << (question ? std::string(text.begin(), text.end()) : "") << "\"";
    if (question) Click(question, IDYES);
    if (!next) next = DialogWith(pi.dwProcessId, 143);
    ASSERT_NE(next, nullptr);
    Click(next, IDCANCEL);
    ASSERT_TRUE(WaitGone(next));

    // Edit > Depot tracks: the legend's lines are all different, the headings stand over the first row.
    SendNotifyMessageW(main, WM_COMMAND, MAKEWPARAM(421, 0), 0);
    HWND depots = DialogWith(pi.dwProcessId, 206);
    ASSERT_NE(depots, nullptr) << "no depot list";
    std::set<std::wstring> legend;
    for (int c = 202; c <= 206; c++) legend.insert(Caption(GetDlgItem(depots, c)));
    EXPECT_EQ(legend.size(), 5u) << "a legend line twice";
    HWND list = GetDlgItem(depots, 590);
    RECT row;
    SendMessageW(list, LB_GETITEMRECT, 0, (LPARAM)&row);
    const std::vector<uint32_t> px = ScreenPixels(list, row);
    const int w = row.right - row.left, h = row.bottom - row.top;
    // Inside the focus frame of the selected row.
    std::vector<std::pair<int, int>> runs = InkRuns(px, w, h, px[(size_t)(h / 2) * w + w - 4], 2, w - 2);
    // Name, short name, track, value, installation and the six counts under 190..200.
    ASSERT_EQ(runs.size(), 11u);
    for (int i = 0; i < 11; i++) {
      RECT head;
      GetWindowRect(GetDlgItem(depots, 190 + i), &head);
      MapWindowPoints(nullptr, list, (POINT*)&head, 2);
      EXPECT_TRUE(runs[i].first >= head.left - 2 && runs[i].second < head.right + 2)
          << "heading " << 190 + i << " spans " << head.left << ".." << head.right << ", its value " << runs[i].first
          << ".." << runs[i].second;
    }
    Click(depots, IDCANCEL);
    ASSERT_TRUE(WaitGone(depots));
    std::vector<std::wstring> boxes;
    CommandAnsweringBoxes(pi.dwProcessId, main, 0, &boxes);
  }();
  EXPECT_EQ(AnswerBoxesAndWait(pi), 0u);
  EmptyFolder(dir);
}

}  // namespace
