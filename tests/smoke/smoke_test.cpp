// Starts both programs, finds each one's main window by its class, closes it and sees a clean exit;
// a second instance marks its caption; a wrong command line ends with the usage box; runs with a step
// log show the start-up and shut-down order and what each start switch does; what a user meets first
// (the alarm field, following a train through a zoom, the mouse options, Exit after help) works as it says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "smoke/smoke_win.h"
#include "ui/classes.h"
#include "views/statusbar.h"
#include "support/contrast.h"
#include "support/dibcanvas.h"
#include "support/inkruns.h"
#include "support/test_util.h"

namespace {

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

/** What a logged run waits for between its start and its close. */
enum class Before {
  kClose,      // nothing: closed at once
  kStill,      // a second and a half, in which a running clock would have moved
  kTrainOut,   // the demo's train wholly out of its depot (followed, on the simulation's own time)
};

/**
 * Runs the main program with args and its step log, waits once its start is done as before asks, closes it
 * and gives the log: every start-up step, the state after the start, the state at closing, every shut-down
 * step. With title the title screen must show; it is answered with "go on" (122) or with choice.
 */
std::vector<std::string> RunLogged(const wchar_t* args, Before before, bool title = false, int choice = 122) {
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
    if (before == Before::kStill) Sleep(1500);  // no wait can tell a clock that stands from one not yet moved
    if (before == Before::kTrainOut) {
      // The train leaves at the simulation's pace, which a busy machine slows: followed until it is out.
      HWND edit = FindWindowOf(pi.dwProcessId, ZORV_CLASS_EDIT, kWaitMs, true);
      EXPECT_NE(edit, nullptr) << "no edit window";
      if (edit) {
        EXPECT_TRUE(FollowOutOfTheDepot(pi.dwProcessId, main, edit)) << "the demo's train does not leave its depot";
      }
    }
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
  const std::vector<std::string> log = RunLogged(L"", Before::kTrainOut, true);
  const std::vector<std::string> want = {
      // start-up
      "hooks", "mutex", "common controls", "main window", "language", "key filter", "workers", "tooltip",
      "command line", "folders", "modules",
      // the modules' start
      "colours", "fonts", "cpu", "start time", "memory", "file", "text", "zorv.lng", "zorv.lnv", "netz", "grafik",
      "zug", "string", "dep", "wei", "rp", "sig", "tp", "dwx", "edit slots", "hilfe", "cursor", "event reactions",
      "hot keys", "options", "option main language", "char table", "option second language", "layout defaults", "low colour note", "no mouse note", "copy", "hst", "lfst", "lin", "info",
      "log", "prell", "anim", "soundp", "skf",
      "show main window", "demo layout", "demo train", "edit window", "title screen",
      // shut-down
      "suspend workers", "clock window", "help windows", "edit windows", "tooltip", "key filter", "stop workers",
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
  const std::vector<std::string> log = RunLogged(L"/N", Before::kClose, true, 124);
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

// The switches and a layout named on the command line, one start each: one case per start, so that a
// sharded run spreads the starts over its pieces.
struct StartCase {
  const wchar_t* args;
  bool demo, open, stop;
  const char* run;
  const char* trains;
};
const StartCase kStartCases[] = {
    {L"/N", false, false, false, "1", "0"},
    {L"-Q", true, false, false, "1", "1"},
    {L"/N /Q", false, false, false, "1", "0"},
    {L"start69.nt3", false, true, false, "1", "0"},
    {L"/STOP", true, false, true, "0", "1"},
};
class StartSwitches : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartSwitches, ShowWhatTheyAskFor) {
  const StartCase& c = GetParam();
  SCOPED_TRACE(std::string(c.args, c.args + wcslen(c.args)));
  const std::wstring layout = ProgramDir() + L"start69.nt3";
  if (c.open) {  // a layout beside the program
    const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
    std::wstring data = d ? d : L"";
    if (!data.empty() && data.back() != L'\\' && data.back() != L'/') data += L'\\';
    const std::vector<unsigned char> file = ReadFileBytes(data + L"files\\new_3862.nt3");
    ASSERT_FALSE(file.empty());
    WriteFileBytes(layout, file);
  }
  // Only a start without a layout and without switch Q shows the title screen.
  const bool title = !wcschr(c.args, L'Q') && !c.open;
  const std::vector<std::string> log = RunLogged(c.args, c.stop ? Before::kStill : Before::kClose, title);
  if (c.open) DeleteFileW(layout.c_str());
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
INSTANTIATE_TEST_SUITE_P(StartRun, StartSwitches, ::testing::ValuesIn(kStartCases));

}  // namespace

namespace {

// Each program carries a large (2) and a small (11) icon, and the viewer's large picture is not the editor's.
TEST(Viewer, CarriesItsOwnIcon) {
  std::vector<unsigned char> large[2];
  int i = 0;
  for (const wchar_t* exe : {L"zorvview.exe", L"zorvsim.exe"}) {
    HMODULE m = LoadLibraryExW((ProgramDir() + exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m, nullptr);
    for (int id : {2, 11}) {
      HRSRC group = FindResourceW(m, MAKEINTRESOURCEW(id), RT_GROUP_ICON);
      ASSERT_NE(group, nullptr) << Narrow(exe) << " has no icon " << id;
      if (id != 2) continue;
      const int pic = LookupIconIdFromDirectoryEx(static_cast<BYTE*>(LockResource(LoadResource(m, group))), TRUE, 32,
                                                  32, 0);
      HRSRC icon = FindResourceW(m, MAKEINTRESOURCEW(pic), RT_ICON);
      ASSERT_NE(icon, nullptr) << Narrow(exe);
      const unsigned char* b = static_cast<const unsigned char*>(LockResource(LoadResource(m, icon)));
      large[i].assign(b, b + SizeofResource(m, icon));
    }
    FreeLibrary(m);
    i++;
  }
  EXPECT_NE(large[0], large[1]) << "the viewer shows the editor's icon";
}

}  // namespace

namespace {

/** A UTF-16 options file's text with its characters cut to bytes (enough to look for ASCII words). */
std::string FileText(const std::wstring& path) {
  const std::vector<unsigned char> b = ReadFileBytes(path);
  std::string out;
  for (size_t i = 2; i + 1 < b.size(); i += 2) out += (char)b[i];
  return out;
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

//--- Dialogs driven as a user drives them

void Type(HWND dlg, int id, const wchar_t* text) { SetWindowTextW(GetDlgItem(dlg, id), text); }
/** Types each text into its field of the dialog. */
void Fill(HWND dlg, std::initializer_list<std::pair<int, const wchar_t*>> fields) {
  for (const auto& f : fields) Type(dlg, f.first, f.second);
}
/** The text of a control of another process (an edit keeps its own: the window text is not enough). */
std::wstring FieldText(HWND dlg, int id) {
  wchar_t buf[256] = L"";
  DWORD_PTR got = 0;
  SendMessageTimeoutW(GetDlgItem(dlg, id), WM_GETTEXT, 256, (LPARAM)buf, SMTO_ABORTIFHUNG, kWaitMs, &got);
  return buf;
}

/** The digits of a text, in order. */
std::wstring Digits(const std::wstring& t) {
  std::wstring d;
  for (wchar_t c : t)
    if (c >= L'0' && c <= L'9') d += c;
  return d;
}

/** A folder of the program's own for one test, with an options file that only sets the section. */
std::wstring TestFolder(const wchar_t* name) {
  const std::wstring dir = ProgramDir() + name + L"\\";
  EmptyFolder(dir);
  EXPECT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  const std::string ini = "[ZORV_387]\r\n";
  WriteFileBytes(dir + L"zorv.ini", std::vector<unsigned char>(ini.begin(), ini.end()));
  return dir;
}

/** Edit train (command 372) for line 1 and the number: the train dialog, or 0. */
HWND OpenTrainDialog(DWORD pid, HWND main, const wchar_t* number) {
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(372, 0), 0);
  HWND ask = DialogWith(pid, 141);
  if (!ask) return nullptr;
  Fill(ask, {{140, L"1"}, {141, number}});
  if (!Press(ask, IDOK)) return nullptr;
  return DialogWith(pid, 127);
}

/**
 * Go to position (x, y at level 0), then Edit > Properties of the element under the cursor: its dialog, known by
 * a control child, or 0.
 */
HWND PropertiesAt(DWORD pid, HWND main, const wchar_t* x, const wchar_t* y, int child) {
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(312, 0), 0);
  HWND go = DialogWith(pid, 142);
  if (!go) return nullptr;
  Fill(go, {{140, x}, {141, y}, {142, L"0"}});
  if (!Press(go, IDOK)) return nullptr;
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(501, 0), 0);
  return DialogWith(pid, child);
}

/**
 * Runs zorvsim with the demo and the given switches in a folder of its own, hands its main window to the user's
 * steps, then closes it without saving and sees a clean exit.
 */
template <class Steps>
void WithDemo(const wchar_t* folder, const wchar_t* switches, Steps steps) {
  const std::wstring dir = TestFolder(folder);
  PROCESS_INFORMATION pi = Start(L"zorvsim.exe", (std::wstring(switches) + L" /I=\"" + dir + L"zorv.ini\"").c_str(), dir);
  EndAtScopeExit endMain{pi};
  HWND main = MainWindowAnsweringBoxes(pi.dwProcessId);
  EXPECT_NE(main, nullptr);
  if (main) {
    steps(pi.dwProcessId, main);
    CloseWithoutSaving(pi.dwProcessId, main);
  }
  EXPECT_EQ(AnswerBoxesAndWait(pi), 0u);
  EmptyFolder(dir);
}

// The demo's train of three vehicles, out on its loop, split one vehicle from its tail through the train dialog's
// separation button: the rear vehicle stays as train 1 waiting to be coupled, the front two run on as a new train.
TEST(DialogRun, TrainSplitFromTheTail) {
  WithDemo(L"split137", L"/Q", [](DWORD pid, HWND main) {
    // The separation button is offered once the train has left its depot. While the cell ahead of its head
    // takes no part (a buffer stop, a depot track: message 482) the user tries again as the train moves on.
    HWND sep = nullptr;
    bool split = false;
    ASSERT_TRUE(WaitFor([&] {
      HWND train = OpenTrainDialog(pid, main, L"1");
      if (!train) return true;
      if (!IsWindowEnabled(GetDlgItem(train, 127))) return !Press(train, IDCANCEL);
      if (!Press(train, 127) || !(sep = DialogWith(pid, 196))) return true;
      EXPECT_EQ(Digits(FieldText(sep, 191)), L"12");  // "1 to 2": a train of three vehicles
      Type(sep, 140, L"-1");
      WriteReviewPicture(sep, L"split_from_tail.bmp");
      if (!Press(sep, IDOK) || !WaitAnswering(main)) return true;
      // Split at once, or a box on its way (shown or not yet).
      if (!FindWindowOf(pid, L"#32770", 0)) return split = true;
      HWND box = FindWindowOf(pid, L"#32770", kWaitMs, true);
      if (!CaptionEndsWith(box, L"482")) return true;  // any other answer ends the test
      Press(box, IDOK);
      return !(sep = DialogWith(pid, 196)) || !Press(sep, IDCANCEL);
    }, 3 * kWaitMs));
    if (!split) {
      const std::wstring c = Caption(FindWindowOf(pid, L"#32770", 0, true));
      FAIL() << "not split; a box: " << std::string(c.begin(), c.end());
    }
    std::vector<std::wstring> boxes;
    CommandAnsweringBoxes(pid, main, -1, &boxes);
    for (const std::wstring& c : boxes) ADD_FAILURE() << "a box: " << std::string(c.begin(), c.end());

    // The front part runs on as train 99999 with two vehicles.
    HWND train = OpenTrainDialog(pid, main, L"99999");
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(FieldText(train, 140), L"99999");
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(train, 127)));
    ASSERT_TRUE(Press(train, 127));
    sep = DialogWith(pid, 196);
    ASSERT_NE(sep, nullptr);
    EXPECT_EQ(Digits(FieldText(sep, 191)), L"11");  // "1 to 1"
    ASSERT_TRUE(Press(sep, IDCANCEL));
    // The rear vehicle kept number 1 and waits to be coupled: nothing left to split.
    train = OpenTrainDialog(pid, main, L"1");
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(FieldText(train, 140), L"1");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(train, 127)));
    WriteReviewPicture(train, L"split_rear_part.bmp");
    ASSERT_TRUE(Press(train, IDCANCEL));
  });
}

// A new installation stored through its properties (maximum 5, threshold 3), then a name no installation has yet
// typed into a depot track's departure condition and created at the question: the new one has 5 and 3 as well.
TEST(DialogRun, InstallationCreatedFromAConditionTakesTheRememberedValues) {
  WithDemo(L"siga137", L"/Q /STOP", [](DWORD pid, HWND main) {
    ASSERT_NE(FindWindowOf(pid, ZORV_CLASS_EDIT, kWaitMs, true), nullptr);
    // Installations > New: the properties dialog.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(425, 0), 0);
    HWND list = DialogWith(pid, 590);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Press(list, 122));
    HWND props = DialogWith(pid, 171);
    ASSERT_NE(props, nullptr);
    Fill(props, {{170, L"Erst"}, {171, L"5"}, {172, L"3"}});
    ASSERT_TRUE(Press(props, IDOK));
    list = DialogWith(pid, 590);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Press(list, IDCANCEL));
    // The cursor onto the demo's depot track, and its properties.
    HWND track = PropertiesAt(pid, main, L"32763", L"32770", 143);
    ASSERT_NE(track, nullptr);
    Type(track, 143, L"Neu");
    ASSERT_TRUE(Press(track, IDOK));
    HWND ask = BoxNumbered(pid, L"958");
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(Press(ask, IDYES));
    std::vector<std::wstring> boxes;
    CommandAnsweringBoxes(pid, main, -1, &boxes);
    for (const std::wstring& c : boxes) ADD_FAILURE() << "a box: " << std::string(c.begin(), c.end());
    // Installations > Find "Neu": its properties.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(328, 0), 0);
    HWND find = DialogWith(pid, 140);
    ASSERT_NE(find, nullptr);
    Type(find, 140, L"Neu");
    ASSERT_TRUE(Press(find, IDOK));
    props = DialogWith(pid, 171);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(Digits(FieldText(props, 171)), L"5");
    EXPECT_EQ(Digits(FieldText(props, 172)), L"3");
    EXPECT_EQ(Digits(FieldText(props, 173)), L"0");
    EXPECT_EQ(Digits(FieldText(props, 228)), L"1");  // named by the depot track
    WriteReviewPicture(props, L"installation_from_condition.bmp");
    ASSERT_TRUE(Press(props, IDCANCEL));
  });
}

}  // namespace

namespace {

/** The share (0..1) of pixels that differ between two pictures of one window; 1 when they cannot be compared. */
double ChangedShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.empty() || a.size() != b.size()) return 1;
  size_t n = 0;
  for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
  return double(n) / double(a.size());
}

/** The right mouse button pressed (and released unless held) at a client point of a window, as a user does it. */
void RightButtonAt(HWND hwnd, int x, int y, bool release) {
  POINT p = {x, y};
  ClientToScreen(hwnd, &p);
  SetCursorPos(p.x, p.y);
  mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
  if (release) mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
}

std::wstring ItemText(HWND dlg, int id) {
  wchar_t buf[256] = L"";
  GetDlgItemTextW(dlg, id, buf, 256);
  return buf;
}


// The alarm field (status field 27) as the user reads it: "STOP" while the simulation stands, the
// alarm (none: dashes and colons) while it runs. Told apart by the rows the text inks: the letters
// reach the full height of the line, dashes and colons only a few rows.
struct AlarmField {
  HWND main;
  int x, y, w, h;
  explicit AlarmField(HWND m) : main(m) {
    x = GetStatusField(27, &y, &w, &h);
    // The pixels are read from the screen, which the other tests' windows share: none may cover these.
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  int InkRows() const {
    const std::vector<uint32_t> px = ScreenRect(main, x, y, w, h);
    if (px.empty()) return -1;
    std::map<uint32_t, int> n;
    uint32_t bg = px[0];
    for (uint32_t c : px)
      if (++n[c] > n[bg]) bg = c;
    int rows = 0;
    for (int r = 0; r < h; r++) {
      bool ink = false;
      for (int c = 0; c < w && !ink; c++) ink = px[(size_t)r * w + c] != bg;
      rows += ink;
    }
    return rows;
  }
  bool ShowsStop() const { return InkRows() >= 8; }
  bool ShowsRunning() const {
    const int r = InkRows();
    return r > 0 && r <= 6;
  }
};

// Run and stop, File > Open and a start with a layout: the alarm field shows STOP exactly while the
// simulation stands, at once, without waiting for the next repaint of the status strip.
TEST(UserRun, AlarmFieldShowsWhetherTheSimulationRuns) {
  {
    Session s(L"alarm136\\", L"zorvsim.exe", L"/Q");
    ASSERT_NE(s.edit, nullptr);
    [&] {
      const AlarmField field(s.main);
      ASSERT_TRUE(WaitFor([&] { return field.ShowsRunning(); })) << "the demo runs: " << field.InkRows() << " rows";
      PostMessageW(s.main, WM_COMMAND, MAKEWPARAM(384, 0), 0);  // Alt+S: stop
      EXPECT_TRUE(WaitFor([&] { return field.ShowsStop(); })) << "stopped, but " << field.InkRows() << " rows";
      PostMessageW(s.main, WM_COMMAND, MAKEWPARAM(384, 0), 0);  // run again
      EXPECT_TRUE(WaitFor([&] { return field.ShowsRunning(); })) << "running, but " << field.InkRows() << " rows";

      FileThroughTheMenu(s.pi.dwProcessId, s.main, 259, L"demo.nt3");
      WaitFor([&] { return !ReadFileBytes(s.dir + L"demo.nt3").empty(); });
      FileThroughTheMenu(s.pi.dwProcessId, s.main, 257, L"demo.nt3");
      EXPECT_TRUE(CaptionNames(s.main, L"demo.nt3", kWaitMs));
      EXPECT_TRUE(WaitFor([&] { return field.ShowsRunning(); })) << "opened and running: " << field.InkRows() << " rows";
      PostMessageW(s.main, WM_COMMAND, MAKEWPARAM(384, 0), 0);
      EXPECT_TRUE(WaitFor([&] { return field.ShowsStop(); })) << "stopped, but " << field.InkRows() << " rows";
    }();
    EXPECT_EQ(s.Close(), 0u);
  }
  // The viewer started with the layout runs it, and says so.
  Session v(L"alarm136\\", L"zorvview.exe", L"demo.nt3", true);
  ASSERT_NE(v.main, nullptr);
  EXPECT_TRUE(CaptionNames(v.main, L"demo.nt3", kWaitMs));
  const AlarmField field(v.main);
  EXPECT_TRUE(WaitFor([&] { return field.ShowsRunning(); })) << "the viewer runs: " << field.InkRows() << " rows";
  EXPECT_EQ(v.Close(), 0u);
  EmptyFolder(v.dir);
}

// View > Pixel map: the edit window's clock stands in its menu-bar row, twelve 8-pixel columns ending at
// the client's right end, in the menu's text colour on the menu colour.
TEST(UserRun, PixelMapShowsItsClockInTheMenuColours) {
  Session s(L"clock136\\", L"zorvsim.exe", L"/Q");
  ASSERT_NE(s.edit, nullptr);
  [&] {
    HWND edit = s.edit;
    SetWindowPos(GetAncestor(edit, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    s.Command(s.main, 353);  // View > Pixel map 1:1
    RECT wr, cr;
    ASSERT_TRUE(GetWindowRect(edit, &wr) && GetClientRect(edit, &cr));
    const int y = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYFRAME) +
                  (GetSystemMetrics(SM_CYMENU) - 16) / 2;
    const COLORREF text = GetSysColor(COLOR_MENUTEXT), back = GetSysColor(COLOR_MENU);
    int ink = 0, ground = 0;
    // The font's edges may be smoothed: the menu colour fills most of the field, the text colour shows.
    const bool shown = WaitFor([&] {
      HDC screen = GetDC(nullptr);
      ink = ground = 0;
      for (int row = 0; row < 16; row++)
        for (int x = cr.right - 96; x < cr.right; x++) {
          const COLORREF c = GetPixel(screen, wr.left + x, wr.top + y + row);
          ink += c == text;
          ground += c == back;
        }
      ReleaseDC(nullptr, screen);
      return ink > 20 && ground > 96 * 16 / 2;
    });
    EXPECT_TRUE(shown) << ink << " pixels of text, " << ground << " of the menu colour";
    // For review: the right end of the window's top rows, caption and menu bar with the clock (a 24-bit BMP).
    const int w = 320, h = y + 24;
    HDC screen = GetDC(nullptr);
    std::vector<unsigned char> bmp(54 + (size_t)w * 3 * h);
    for (int row = 0; row < h; row++)
      for (int x = 0; x < w; x++) {
        const COLORREF c = GetPixel(screen, wr.right - w + x, wr.top + row);
        unsigned char* p = &bmp[54 + ((size_t)(h - 1 - row) * w + x) * 3];
        p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
      }
    ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER fh = {0x4D42, (DWORD)bmp.size(), 0, 0, 54};
    BITMAPINFOHEADER ih = {sizeof ih, w, h, 1, 24, BI_RGB};
    memcpy(&bmp[0], &fh, sizeof fh);
    memcpy(&bmp[sizeof fh], &ih, sizeof ih);
    CreateDirectoryW((ProgramDir() + L"..\\review").c_str(), nullptr);
    WriteFileBytes(ProgramDir() + L"..\\review\\pixel_map_clock.bmp", bmp);
  }();
  EXPECT_EQ(s.Close(), 0u);
  EmptyFolder(s.dir);
}

// Started with words it does not know (no slashes), the program shows its usage box; the session ending
// meanwhile closes its main window. It ends without a closing message (its texts are not loaded) and
// leaves the options file it never read as it was.
TEST(Smoke, ClosedAtTheUsageBoxEndsWithoutAClosingMessage) {
  const std::wstring dir = ProgramDir() + L"usage136\\";
  const std::wstring ini = FreshFolderWithOptions(dir);
  const std::vector<unsigned char> before = ReadFileBytes(ini);
  PROCESS_INFORMATION pi = Start(L"zorvsim.exe", L"N Q", dir);
  EndAtScopeExit endMain{pi};
  HWND usage = FindWindowOf(pi.dwProcessId, L"#32770", kWaitMs, true);
  ASSERT_NE(usage, nullptr) << "no usage box";
  HWND main = FindWindowOf(pi.dwProcessId, ZORV_CLASS_STATUS, kWaitMs);
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_CLOSE, 0, 0);
  // Whatever comes up besides the usage box is a closing message.
  std::vector<std::wstring> others;
  WaitFor([&] {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) return true;
    HWND box = FindWindowOf(pi.dwProcessId, L"#32770", 0, true);
    if (box && box != usage) {
      others.push_back(Caption(box));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      WaitGone(box);
      return false;
    }
    // Once the main window is gone the usage box may go too.
    if (box == usage && !IsWindow(main)) PostMessageW(usage, WM_COMMAND, IDOK, 0);
    return false;
  });
  for (const std::wstring& c : others) ADD_FAILURE() << "a box after the usage box: " << Narrow(c);
  EXPECT_EQ(AnswerBoxesAndWait(pi), 0u);
  EXPECT_EQ(ReadFileBytes(ini), before) << "the options file was written";
  EmptyFolder(dir);
}

/** The distance the followed train has run, from the edit window's caption ("Distance=1.163 km"); -1 when none. */
double FollowedDistance(HWND edit) {
  const std::wstring c = Caption(edit);
  const size_t at = c.find(L"Distance=");
  if (at == std::wstring::npos || c.find(L"Train followed") == std::wstring::npos) return -1;
  return wcstod(c.c_str() + at + 9, nullptr);
}

// A train is followed; the user opens the View menu with Alt+V and chooses Cells 4:1 with the keys. The
// window keeps following: the caption's distance goes on, and the view goes after the train in a round of
// the demo loop, which is larger than the window at that zoom.
TEST(UserRun, FollowingGoesOnThroughAZoomChosenInTheMenu) {
  Session s(L"follow136\\", L"zorvsim.exe", L"/Q");
  ASSERT_NE(s.edit, nullptr);
  [&] {
    HWND edit = s.edit;
    SetWindowPos(edit, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND dlg = DialogOf(s.pi.dwProcessId, edit, 373);  // Trains > Follow train: line 1, train 1
    ASSERT_NE(dlg, nullptr);
    PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitGone(dlg));
    ASSERT_TRUE(WaitFor([&] { return FollowedDistance(edit) >= 0; })) << "not followed: " << Narrow(Caption(edit));

    ASSERT_TRUE(Foreground(edit));
    Key(VK_MENU, true, false);
    Key('V');
    Key(VK_MENU, false, true);
    ASSERT_NE(FindWindowOf(s.pi.dwProcessId, L"#32768", kWaitMs, true), nullptr) << "no View menu";
    for (int i = 0; i < 9; i++) Key(VK_DOWN);  // Zoom in .. Level down, then Cells 8:1, 6:1, 4:1
    Key(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return Caption(edit).find(L"Scale 4:1") != std::wstring::npos; })) << Narrow(Caption(edit));

    // A running train changes a few cells of the picture; the view going after it shifts the whole window.
    const double start = FollowedDistance(edit);
    std::vector<uint32_t> last = ClientNow(edit);
    int moves = 0;
    const bool ran = WaitFor([&] {
      std::vector<uint32_t> now = ClientNow(edit);
      if (ChangedShare(last, now) > 0.06) moves++;  // the train alone: up to 3 %, a shifted view: 9 % and more
      last.swap(now);
      return FollowedDistance(edit) >= start + 1.0;
    });
    EXPECT_TRUE(ran) << "the caption's distance stands: " << Narrow(Caption(edit));
    // A round of the loop, larger than the window both ways at 4:1, makes the view go after it more than once.
    EXPECT_GE(moves, 2) << "the view stood while the train ran a round";
  }();
  EXPECT_EQ(s.Close(), 0u);
  EmptyFolder(s.dir);
}

// Options > Mouse options says what its choices do, and they do it: the right button pressed at the edge of
// the active edit window scrolls the view while it is held (and opens no context menu), or, chosen so, opens
// the context menu there as anywhere else.
TEST(UserRun, MouseOptionsSayWhatTheRightButtonDoesAtTheEdge) {
  Session s(L"mouse136\\", L"zorvsim.exe", L"/Q /STOP");  // standing still: only the view changes the picture
  ASSERT_NE(s.edit, nullptr);
  [&] {
    HWND edit = s.edit;
    const DWORD pid = s.pi.dwProcessId;
    SetWindowPos(edit, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND dlg = DialogOf(pid, edit, 393);
    ASSERT_NE(dlg, nullptr);
    // The right button's group names the window edge, the two-button group the level it changes.
    EXPECT_NE(ItemText(dlg, 190).find(L"edge"), std::wstring::npos) << Narrow(ItemText(dlg, 190));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 401), BST_CHECKED) << "scrolling at the edge is the first choice";
    EXPECT_NE(ItemText(dlg, 194).find(L"button"), std::wstring::npos) << Narrow(ItemText(dlg, 194));
    for (int id : {405, 406}) EXPECT_NE(ItemText(dlg, id).find(L"level"), std::wstring::npos) << Narrow(ItemText(dlg, id));
    PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitGone(dlg));

    RECT rc;
    GetClientRect(edit, &rc);
    ASSERT_TRUE(Foreground(edit));
    // The cursor well away from the layout's left border first: scrolling stops there, and a busy machine may
    // take longer to see the first step than the steps take to reach it.
    KeyPresses(edit, VK_RIGHT, 200);
    const std::vector<uint32_t> before = HeldStill(edit);
    RightButtonAt(edit, 5, rc.bottom / 2, false);  // held inside the left edge
    // The press begins the scrolling, which holds the mouse for the window until the release.
    ASSERT_TRUE(WaitFor([&] { return CaptureOf(edit) == edit; })) << "the edit window did not take the right button";
    // Each step moves the cursor, which first walks across the view to its margin before the view scrolls;
    // on a slow machine that walk alone can outlast a wait, so the wait runs out only when nothing moves.
    bool scrolled = false;
    std::vector<uint32_t> last = before;
    const DWORD holding = GetTickCount();
    for (int steps = 0; steps < 5000 && !scrolled && GetTickCount() - holding < 4 * kWaitMs; steps++) {
      std::vector<uint32_t> now;
      if (!WaitFor([&] { return (now = ClientNow(edit)) != last; })) break;
      scrolled = ChangedShare(before, now) > 0.01;
      last.swap(now);
    }
    EXPECT_TRUE(scrolled) << "the view does not scroll";
    const std::vector<uint32_t> moved = ClientNow(edit);
    EXPECT_TRUE(WaitFor([&] { return ClientNow(edit) != moved; })) << "the view stops while the button is held";
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    // Only once the program has taken the release (it gives the mouse back) may the view no longer move; a step made
    // before it is shown with the next frame, which a busy machine may draw a good while later.
    EXPECT_TRUE(WaitFor([&] { return CaptureOf(edit) != edit; })) << "the program did not take the release";
    const std::vector<uint32_t> released = HeldStill(edit);
    EXPECT_FALSE(WaitFor([&] { return ClientNow(edit) != released; }, 1000)) << "the view goes on after the release";
    EXPECT_EQ(FindWindowOf(pid, L"#32768", 0, true), nullptr) << "a context menu after scrolling";

    dlg = DialogOf(pid, edit, 393);
    ASSERT_NE(dlg, nullptr);
    SendMessageW(GetDlgItem(dlg, 400), BM_CLICK, 0, 0);  // the right button opens the context menu
    PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitGone(dlg));
    ASSERT_TRUE(Foreground(edit));
    RightButtonAt(edit, 5, rc.bottom / 2, true);
    HWND menu = FindWindowOf(pid, L"#32768", kWaitMs, true);
    EXPECT_NE(menu, nullptr) << "no context menu at the edge";
    if (menu) {
      Key(VK_ESCAPE);
      WaitGone(menu);
    }
  }();
  EXPECT_EQ(s.Close(), 0u);
  EmptyFolder(s.dir);
}

// Help opened with F1, then File > Exit: after the closing message the process ends.
TEST(UserRun, ExitAfterHelpEndsTheProgram) {
  Session s(L"help136\\", L"zorvsim.exe", L"/Q /STOP");
  ASSERT_NE(s.edit, nullptr);
  ASSERT_TRUE(Foreground(s.edit));
  Key(VK_F1);
  ASSERT_NE(FindWindowOf(s.pi.dwProcessId, L"HH Parent", kWaitMs, true), nullptr) << "no help window";
  PostMessageW(s.edit, WM_COMMAND, MAKEWPARAM(266, 0), 0);  // File > Exit
  int boxes = 0;
  EXPECT_EQ(AnswerBoxesAndWait(s.pi, &boxes), 0u);
  EXPECT_EQ(boxes, 1) << "the closing message, and nothing else";
  EmptyFolder(s.dir);
}

// The demo as a user meets it: a new train made of the demo locomotive needs no question about a head
// vehicle (the locomotive is one), and the depot list explains each count once, its headings over their values.
TEST(DialogRun, DemoLocomotiveHeadsATrainAndTheDepotListReadsRight) {
  WithDemo(L"dlgrun136", L"/Q /STOP", [](DWORD pid, HWND main) {
    const auto shown = [pid](int child) {
      Found f{pid, L"#32770", true, nullptr, child};
      EnumWindows(FindTop, (LPARAM)&f);
      return f.hwnd;
    };
    // Trains > New train, Composition..., the first vehicle (the demo locomotive) appended, OK.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(368, 0), 0);
    HWND train = DialogWith(pid, 143);  // the maximum speed's field
    ASSERT_NE(train, nullptr) << "no new-train dialog";
    ASSERT_TRUE(Press(train, 121));
    HWND compose = DialogWith(pid, 590);  // the vehicles of the loaded sets
    ASSERT_NE(compose, nullptr) << "no composition dialog";
    PostMessageW(compose, WM_COMMAND, MAKEWPARAM(122, BN_CLICKED), (LPARAM)GetDlgItem(compose, 122));
    ASSERT_TRUE(WaitAnswering(compose));
    ASSERT_TRUE(Press(compose, IDOK));
    // The train dialog again, without a question on the way (a question has Yes and No).
    HWND next = nullptr, question = nullptr;
    WaitFor([&] { return (next = shown(143)) != nullptr || (question = shown(IDYES)) != nullptr; });
    if (question) {
      WaitAnswering(question);
      const std::wstring text = Caption(GetDlgItem(question, 190));
      ADD_FAILURE() << "a question before the composition was taken: \"" << std::string(text.begin(), text.end()) << "\"";
      ASSERT_TRUE(Press(question, IDYES));
      next = DialogWith(pid, 143);
    }
    ASSERT_NE(next, nullptr);
    WaitAnswering(next);
    ASSERT_TRUE(Press(next, IDCANCEL));

    // Edit > Depot tracks: the legend's lines all differ, the headings stand over the first row.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(421, 0), 0);
    HWND depots = DialogWith(pid, 206);
    ASSERT_NE(depots, nullptr) << "no depot list";
    std::set<std::wstring> legend;
    for (int c = 202; c <= 206; c++) legend.insert(Caption(GetDlgItem(depots, c)));
    EXPECT_EQ(legend.size(), 5u) << "a legend line twice";
    HWND list = GetDlgItem(depots, 590);
    RECT row;
    SendMessageW(list, LB_GETITEMRECT, 0, (LPARAM)&row);
    const int w = row.right - row.left, h = row.bottom - row.top;
    // Read once nothing covers the row (the programs of other tests show their windows on the same screen).
    POINT corner[2] = {{row.left, row.top}, {row.right - 1, row.bottom - 1}};
    MapWindowPoints(list, nullptr, corner, 2);
    EXPECT_TRUE(WaitFor([&] {
      SetWindowPos(depots, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return WindowFromPoint(corner[0]) == list && WindowFromPoint(corner[1]) == list;
    })) << "the depot list stays covered by another window";
    // Inside the focus frame of the selected row, once drawn: name, short name, track, value, installation, six counts.
    std::vector<std::pair<int, int>> runs;
    WaitFor([&] {
      const std::vector<uint32_t> px = ScreenRect(list, row.left, row.top, w, h);
      if (px.size() == (size_t)w * h) runs = InkRuns(px, w, h, px[(size_t)(h / 2) * w + w - 4], 2, w - 2);
      return runs.size() == 11;
    });
    SetWindowPos(depots, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(runs.size(), 11u);
    for (int i = 0; i < 11; i++) {
      RECT head;
      GetWindowRect(GetDlgItem(depots, 190 + i), &head);
      MapWindowPoints(nullptr, list, (POINT*)&head, 2);
      EXPECT_TRUE(runs[i].first >= head.left - 2 && runs[i].second < head.right + 2)
          << "heading " << 190 + i << " spans " << head.left << ".." << head.right << ", its value " << runs[i].first
          << ".." << runs[i].second;
    }
    WriteReviewPicture(depots, L"depot_list.bmp");
    ASSERT_TRUE(Press(depots, IDCANCEL));
  });
}

/**
 * How well the text of a disabled field of another process's dialog stands out as the screen shows it,
 * once the field has drawn itself (the best of what it shows within the wait).
 */
double DisabledFieldContrast(HWND dlg, int id) {
  HWND field = GetDlgItem(dlg, id);
  EXPECT_FALSE(IsWindowEnabled(field)) << "field " << id << " is not disabled";
  RECT r;
  GetClientRect(field, &r);
  double best = 1;
  WaitFor([&] {
    InvalidateRect(field, nullptr, TRUE);
    UpdateWindow(field);
    best = std::max(best, TextContrast(ScreenRect(field, 1, 1, r.right - 2, r.bottom - 2)));
    return best >= ReadableContrast();
  });
  return best;
}

// Disabled fields as the program paints them are readable: the scatter dialog's number and region while one
// patch at the cursor is chosen, and the third branch of a two-branch switch by line conditions when it holds
// a text (as a paste may give it).
TEST(DialogRun, DisabledFieldsCanBeRead) {
  WithDemo(L"disabled136", L"/Q /STOP", [](DWORD pid, HWND main) {
    ASSERT_NE(FindWindowOf(pid, ZORV_CLASS_EDIT, kWaitMs, true), nullptr);
    // Edit > Scatter scenery: one patch at the cursor, the other fields disabled with their values.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(317, 0), 0);
    HWND scatter = DialogWith(pid, 409);
    ASSERT_NE(scatter, nullptr) << "no scatter dialog";
    for (int id = 140; id <= 144; id++) {
      const std::wstring text = FieldText(scatter, id);
      ASSERT_FALSE(text.empty()) << id;
      const double c = DisabledFieldContrast(scatter, id);
      EXPECT_GE(c, ReadableContrast()) << "scatter field " << id << " \"" << std::string(text.begin(), text.end())
                                       << "\" stands out only " << c << ":1";
    }
    WriteReviewPicture(scatter, L"disabled_scatter.bmp");
    ASSERT_TRUE(Press(scatter, IDCANCEL));

    // The cursor onto the demo's switch, its properties, the type by line conditions.
    HWND type = PropertiesAt(pid, main, L"32764", L"32766", 128);
    ASSERT_NE(type, nullptr) << "no switch type dialog";
    ASSERT_TRUE(Press(type, 124));
    HWND lines = DialogWith(pid, 145);
    ASSERT_NE(lines, nullptr) << "no line-condition dialog";
    for (int id : {142, 145}) {
      Type(lines, id, L"12 13 14");
      const double c = DisabledFieldContrast(lines, id);
      EXPECT_GE(c, ReadableContrast()) << "third branch field " << id << " stands out only " << c << ":1";
    }
    WriteReviewPicture(lines, L"disabled_third_branch.bmp");
    ASSERT_TRUE(Press(lines, IDCANCEL));
  });
}

/**
 * Where the digit label of palette slot k stands over its picture, read from the main window as the screen
 * shows it; empty when it is clear. The picture's top is where its cell colour starts in the slot's edge
 * column; above it, the digit's ink and the picture need a row of the bar's own colour between them.
 */
std::string DigitOverPicture(const std::vector<uint32_t>& bar, int w, int h, int k) {
  const RECT f = StatusFieldRect(0);
  const int left = f.left + 36 * k;
  auto at = [&](int x, int y) { return bar[(size_t)y * w + x]; };
  std::map<uint32_t, int> count;  // the bar's own colour: the commonest along the field's top row
  for (int x = f.left; x < f.right && x < w; x++) count[at(x, f.top)]++;
  uint32_t field = count.begin()->first;
  for (const auto& [colour, n] : count)
    if (n > count[field]) field = colour;
  int top = f.top + 64;  // the picture's top row
  for (int y = f.top; y < f.top + 64 && y < h; y++)
    if (at(left + 1, y) != field) {
      top = y;
      break;
    }
  int ink = -1;  // the digit's first row
  for (int y = f.top; y < top && ink < 0; y++)
    for (int x = left + 2; x < left + 30; x++)
      if (at(x, y) != field) ink = y;
  if (ink < 0) return top > f.top ? "no digit above its picture" : "";  // a picture the whole height has it beside
  for (int y = ink + 1; y < top; y++) {
    bool blank = true;
    for (int x = left + 2; x < left + 30 && blank; x++) blank = at(x, y) == field;
    if (blank) return "";
  }
  return "the digit runs into its picture at row " + std::to_string(top - f.top);
}

// The palette bar's digit labels stand clear of the pictures in every row of the first group, with the display
// options of type-10 signal elements and Dwx points as the program starts and switched off (their markers then
// draw smaller on the layout, not in the palette).
TEST(UserRun, PaletteDigitsStandClearOfThePictures) {
  WithDemo(L"palette136", L"/Q /STOP", [](DWORD pid, HWND main) {
    ASSERT_NE(FindWindowOf(pid, ZORV_CLASS_EDIT, kWaitMs, true), nullptr);
    RECT client;
    GetClientRect(main, &client);
    const int w = client.right, h = std::min<int>(client.bottom, 70);
    ASSERT_GE(w, 560);
    for (int pass = 0; pass < 2; pass++) {
      if (pass == 1) {
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(549, 0), 0);  // type-10 signal elements
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(540, 0), 0);  // Dwx points
      }
      for (int row = 0;; row++) {
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(304, 0), 0);
        HWND chooser = DialogWith(pid, 590);
        ASSERT_NE(chooser, nullptr) << "no palette chooser";
        HWND list = GetDlgItem(chooser, 590);
        if (row >= 38 || row >= (int)SendMessageW(list, LB_GETCOUNT, 0, 0)) {
          ASSERT_TRUE(Press(chooser, IDCANCEL));
          break;
        }
        SendMessageW(list, LB_SETCURSEL, row, 0);
        ASSERT_TRUE(Press(chooser, IDOK));
        // The bar as drawn once the choice has settled: two readings alike.
        std::vector<uint32_t> bar, again;
        WaitFor([&] {
          bar = again;
          again = ScreenRect(main, 0, 0, w, h);
          return !again.empty() && bar == again;
        }, kWaitMs);
        ASSERT_EQ(bar.size(), (size_t)w * h) << "the palette bar cannot be read";
        for (int k = 0; k < 10; k++) {
          const std::string why = DigitOverPicture(bar, w, h, k);
          EXPECT_TRUE(why.empty()) << "pass " << pass << ", row " << row << ", slot " << k << ": " << why;
        }
      }
    }
  });
}

}  // namespace
