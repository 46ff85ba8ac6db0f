// Closing the program, or one of its windows, while a command is in the middle of its work with a box or a
// dialog up: the load at the start and through File > Open, Save as, New, a paste, a train command. The
// close waits until the command has ended; then the program ends as a close always ends it (its save
// question, its closing message, exit code 0), or only the closed window goes.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/text.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** How the close comes while the command's box or dialog is up. */
enum class Close {
  Main,        // WM_CLOSE to the main window (the user, or the session ending)
  LastEdit,    // WM_CLOSE to the only edit window
  SecondEdit,  // WM_CLOSE to a second edit window opened before the command: only that window goes
  QueryEnd,    // WM_QUERYENDSESSION to the main window: the session is told to wait
};

/** The started program as a row's command sees it. */
struct Program {
  DWORD pid;
  HWND main, edit;
  void Command(int id) const {
    DWORD_PTR r;
    SendMessageTimeoutW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, kWaitMs, &r);
  }
};

typedef HWND (*BeginFn)(const Program&);
typedef void (*AnswerFn)(HWND);

struct Row {
  const char* name;
  // Gives the command and returns its box or dialog, waiting for input. None: the layout is given on the
  // command line, and its load's note comes before the first edit window.
  BeginFn begin;
  Close close;
  AnswerFn answer;     // answers the box or dialog so that the command goes on to its end
  const wchar_t* kept;  // a file the command saves, there after the close; nullptr: none
};

const wchar_t kFolder[] = L"close_under_a_box\\";
const wchar_t kMissing[] = L"missing.nt3";

/** A visible box or dialog of the process that waits for input and satisfies ok; 0 when none comes. */
template <class Ok>
HWND BoxOf(DWORD pid, Ok ok) {
  HWND box = nullptr;
  WaitFor([&] {
    box = FindWindowOf(pid, L"#32770", 0, true);
    return box && ok(box) && WaitAnswering(box);
  });
  return box;
}

/** The first note of a load that meets the missing vehicle set (624). */
HWND Note624(DWORD pid) {
  return BoxOf(pid, [](HWND b) { return CaptionEndsWith(b, L"624"); });
}

/** File > Open of the layout with the missing vehicle set; the load's first note. */
HWND OpenMissing(const Program& p) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(257, 0), 0);
  HWND open = FileDialogOf(p.pid);
  return open && TypeFileName(open, kMissing) ? Note624(p.pid) : nullptr;
}

HWND SaveAs(const Program& p) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(259, 0), 0);
  return FileDialogOf(p.pid);
}

/** The box or dialog a command shows first. */
HWND FirstBox(const Program& p, int id) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return BoxOf(p.pid, [](HWND) { return true; });
}
HWND New(const Program& p) { return FirstBox(p, 256); }
HWND NewTrain(const Program& p) { return FirstBox(p, 368); }

/** The whole demo marked and copied, then pasted beside it; the paste's first note, in the middle of its work. */
HWND PasteDemo(const Program& p) {
  KeyPresses(p.edit, VK_LEFT, 5), KeyPresses(p.edit, VK_UP, 9);
  p.Command(506);
  KeyPresses(p.edit, VK_RIGHT, 10), KeyPresses(p.edit, VK_DOWN, 17);
  p.Command(507);
  p.Command(322);
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(323, 0), 0);
  HWND dlg = BoxOf(p.pid, [](HWND b) { return GetDlgItem(b, 140) != nullptr; });
  if (!dlg) return nullptr;
  SetDlgItemTextW(dlg, 140, L"32780");
  SetDlgItemTextW(dlg, 141, L"32759");
  if (!Press(dlg, IDOK)) return nullptr;
  // The note that the pasted depot track is there already.
  return BoxOf(p.pid, [](HWND b) { return GetDlgItem(b, 140) == nullptr; });
}

void Ok(HWND box) { Press(box, IDOK); }
void Cancel(HWND box) { Press(box, IDCANCEL); }
void SavedName(HWND open) { TypeFileName(open, L"saved.nt3"); }

const Row kRows[] = {
    {"the load at the start, its note; the main window", nullptr, Close::Main, Ok, nullptr},
    {"File > Open, the load's note; the main window", OpenMissing, Close::Main, Ok, nullptr},
    {"File > Open, the load's note; the last edit window", OpenMissing, Close::LastEdit, Ok, nullptr},
    {"File > Open, the load's note; a second edit window", OpenMissing, Close::SecondEdit, Ok, nullptr},
    {"File > Open, the load's note; the session ends", OpenMissing, Close::QueryEnd, Ok, nullptr},
    {"File > Save as, its file dialog; the main window", SaveAs, Close::Main, SavedName, L"saved.nt3"},
    {"File > New, its scale dialog; the main window", New, Close::Main, Ok, nullptr},
    {"Edit > Paste, its note; the main window", PasteDemo, Close::Main, Ok, nullptr},
    {"Edit > Paste, its note; a second edit window", PasteDemo, Close::SecondEdit, Ok, nullptr},
    {"Trains > New train, its dialog; the last edit window", NewTrain, Close::LastEdit, Cancel, nullptr},
};

struct SeekEdit {
  DWORD pid;
  std::vector<HWND> found;
};

// A named callback, not a lambda: the 32-bit build's callbacks are stdcall.
BOOL CALLBACK CollectEditWindow(HWND w, LPARAM lp) {
  auto* k = reinterpret_cast<SeekEdit*>(lp);
  wchar_t cls[64];
  DWORD p = 0;
  GetWindowThreadProcessId(w, &p);
  if (p == k->pid && GetClassNameW(w, cls, 64) && wcscmp(cls, ZORV_CLASS_EDIT) == 0) k->found.push_back(w);
  return TRUE;
}

/** The edit windows of process pid. */
std::vector<HWND> EditWindowsOf(DWORD pid) {
  SeekEdit seek{pid, {}};
  EnumWindows(CollectEditWindow, (LPARAM)&seek);
  return seek.found;
}

/**
 * Waits for the process to end, answering its boxes as a user who keeps nothing (the save question No, the
 * event-log question its button 120, every other box OK); their captions in order. The exit code.
 */
DWORD EndAnswering(PROCESS_INFORMATION& pi, std::vector<std::wstring>* captions) {
  HWND last = nullptr;
  WaitFor([&] {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) return true;
    HWND b = FindWindowOf(pi.dwProcessId, L"#32770", 0, true);
    if (!b || !WaitAnswering(b)) return false;
    if (b != last) captions->push_back(Caption(b));
    last = b;
    Press(b, CaptionEndsWith(b, L"299") ? IDNO : CaptionEndsWith(b, L"298") ? 120 : IDOK);
    return false;
  });
  return AnswerBoxesAndWait(pi);
}

/** Whether the shut-down wrote the options file of folder dir: it was given the bare section line only. */
bool OptionsWritten(const std::wstring& dir) {
  const std::vector<unsigned char> b = ReadFileBytes(dir + L"zorv.ini");
  std::string text;
  for (size_t i = 0; i < b.size(); i++)
    if (b[i]) text += (char)b[i];  // the file is written in UTF-16
  return text.find("AutoSpNtDiff") != std::string::npos;
}

/** One row: the program started, the command given, the close taken under its box, the box answered, the end. */
void RunRow(const Row& row) {
  const std::wstring dir = ProgramDir() + kFolder;
  FreshFolderWithOptions(dir);
  SaveLayout(dir, kMissing, [] { PlaceholderTrain(false); });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  PROCESS_INFORMATION pi = {};
  EndAtScopeExit end{pi};
  Program p = {};
  HWND box = nullptr;
  if (!row.begin) {
    pi = Start(L"zorvsim.exe", (std::wstring(kMissing) + L" /Q /STOP /I=\"" + dir + L"zorv.ini\"").c_str(), dir);
    ASSERT_NE(pi.hProcess, nullptr);
    p.pid = pi.dwProcessId;
    box = Note624(p.pid);
    p.main = FindWindowOf(p.pid, ZORV_CLASS_STATUS, 0);
  } else {
    Session s(kFolder, L"zorvsim.exe", L"/Q /STOP", true);
    std::swap(pi, s.pi);  // the process is this row's from here on
    p = {pi.dwProcessId, s.main, s.edit};
    ASSERT_TRUE(p.main && p.edit);
  }
  HWND second = nullptr;
  if (row.close == Close::SecondEdit) {
    p.Command(400);
    const std::vector<HWND> edits = EditWindowsOf(p.pid);
    ASSERT_EQ(edits.size(), 2u);
    second = edits[0] == p.edit ? edits[1] : edits[0];
  }
  if (row.begin) box = row.begin(p);
  ASSERT_NE(box, nullptr) << "the command shows no box";
  ASSERT_NE(p.main, nullptr);

  // The close, taken while the box is up: it comes back at once and leaves everything standing.
  HWND to = row.close == Close::LastEdit ? p.edit : row.close == Close::SecondEdit ? second : p.main;
  const UINT msg = row.close == Close::QueryEnd ? WM_QUERYENDSESSION : WM_CLOSE;
  DWORD_PTR answer = 1;
  ASSERT_TRUE(SendMessageTimeoutW(to, msg, 0, 0, SMTO_NORMAL, 15000, &answer))
      << "the close did not come back: it ran under the command";
  if (msg == WM_QUERYENDSESSION) {
    EXPECT_EQ(answer, (DWORD_PTR)FALSE) << "the session may end under the command";
  }
  EXPECT_TRUE(IsWindow(p.main) && IsWindow(to)) << "a window went under the command";
  EXPECT_TRUE(IsWindowVisible(box)) << "the command's box went";

  // The command goes on to its end; then the close follows.
  row.answer(box);
  if (row.close == Close::SecondEdit) {
    std::vector<std::wstring> boxes;
    CommandAnsweringBoxes(p.pid, p.main, -1, &boxes);
    EXPECT_TRUE(WaitGone(second)) << "the second edit window stays";
    EXPECT_TRUE(IsWindow(p.main) && IsWindow(p.edit)) << "more than the second edit window went";
    CloseWithoutSaving(p.pid, p.main);
    AnswerBoxesAndWait(pi);
    return;
  }
  std::vector<std::wstring> captions;
  EXPECT_EQ(EndAnswering(pi, &captions), 0u) << "the program did not end cleanly";
  ASSERT_FALSE(captions.empty()) << "no closing message";
  EXPECT_EQ(captions.back(), std::wstring(GetText(1362))) << "the last box is not the closing message";
  EXPECT_TRUE(OptionsWritten(dir)) << "the shut-down did not write the options";
  if (row.kept) {
    EXPECT_FALSE(ReadFileBytes(dir + row.kept).empty()) << "the save was lost";
  }
}

class CloseUnderABox : public ::testing::TestWithParam<Row> {};

TEST_P(CloseUnderABox, TheCloseWaitsForTheCommand) {
  SCOPED_TRACE(GetParam().name);
  RunRow(GetParam());
  EmptyFolder(ProgramDir() + kFolder);
}

INSTANTIATE_TEST_SUITE_P(Paths, CloseUnderABox, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::to_string(info.index); });

//--- The session's end when no command runs: asked as a close is, then the program's own shut-down

/** A message sent on a thread of its own, so that the test can answer the boxes its handling shows. */
struct SentAside {
  HWND to;
  UINT msg;
  DWORD_PTR answer = 0;
  BOOL done = FALSE;
  HANDLE thread = nullptr;
  SentAside(HWND w, UINT m) : to(w), msg(m) {
    thread = CreateThread(nullptr, 0, Send, this, 0, nullptr);
  }
  static DWORD WINAPI Send(LPVOID p) {
    auto* s = static_cast<SentAside*>(p);
    s->done = SendMessageTimeoutW(s->to, s->msg, 0, 0, SMTO_NORMAL, kWaitMs, &s->answer) != 0;
    return 0;
  }
  bool Wait() { return thread && WaitForSingleObject(thread, kWaitMs) == WAIT_OBJECT_0 && done; }
  ~SentAside() {
    if (thread) {
      WaitForSingleObject(thread, kWaitMs);
      CloseHandle(thread);
    }
  }
};

TEST(SessionEnd, AskedAsACloseThenShutDown) {
  const std::wstring dir = ProgramDir() + kFolder;
  FreshFolderWithOptions(dir);
  Session s(kFolder, L"zorvsim.exe", L"/Q /STOP", true);
  ASSERT_TRUE(s.main && s.edit);
  // A digit key places the palette's symbol at the cursor: the layout is changed.
  bool changed = false;
  for (int k = 0; k < 5 && !changed; k++) {
    KeyPresses(s.edit, '1' + k, 1);
    changed = WaitFor([&] { return Caption(s.main).find(L"(changed)") != std::wstring::npos; }, kWaitMs / 5);
  }
  ASSERT_TRUE(changed);
  // Cancel at the save question keeps the program and holds the session; No lets it end.
  for (const int button : {IDCANCEL, IDNO}) {
    SCOPED_TRACE(button == IDCANCEL ? "Cancel" : "No");
    SentAside query(s.main, WM_QUERYENDSESSION);
    HWND ask = BoxOf(s.pi.dwProcessId, [](HWND b) { return CaptionEndsWith(b, L"299"); });
    ASSERT_NE(ask, nullptr) << "no save question";
    Press(ask, button);
    ASSERT_TRUE(query.Wait());
    EXPECT_EQ(query.answer, (DWORD_PTR)(button == IDNO)) << "the session's answer";
    EXPECT_TRUE(IsWindow(s.main));
  }
  SendNotifyMessageW(s.main, WM_ENDSESSION, TRUE, 0);
  std::vector<std::wstring> captions;
  EXPECT_EQ(EndAnswering(s.pi, &captions), 0u);
  ASSERT_FALSE(captions.empty()) << "no closing message";
  EXPECT_EQ(captions.back(), std::wstring(GetText(1362)));
  for (const std::wstring& c : captions) EXPECT_EQ(c.find(L"299"), std::wstring::npos) << "asked again";
  EXPECT_TRUE(OptionsWritten(dir)) << "the shut-down did not write the options";
  EmptyFolder(dir);
}

}  // namespace
