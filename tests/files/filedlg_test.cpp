// The file dialog wrapper: the path logic through a stand-in dialog and folder check (given names, the
// dialog's start, locked folders, relative folders, missing folders, blanks), the data-file chooser, and
// real dialogs of both styles found on the screen and cancelled.
#include <gtest/gtest.h>

#include <process.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "files/filedlg.h"
#include "files/inifile.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "shell/startup.h"
#include "support/boxprobe.h"
#include "support/test_util.h"

namespace {

// --- The stand-ins: the dialog answers from a script and records how it was opened.

struct Opened {
  std::wstring initial, file, title, filter;
  DWORD flags = 0, index = 0;
  LPCWSTR templ = nullptr;
  int save = -1;
  int foldersFlags = -1, extraType = -1;  // the descriptor's folder list and extra button
};
struct Box {
  int number;
  std::wstring text;
};

std::vector<Opened> gOpened;
const wchar_t* gChoice = nullptr;  // null: the user cancels
DWORD gChosenIndex = 0;            // 0: the index stays
std::set<std::wstring> gMissing;   // folders that do not exist
std::vector<Box> gBoxes;

BOOL FakeRun(OPENFILENAMEW* ofn, int save) {
  Opened o;
  o.initial = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : L"";
  o.file = ofn->lpstrFile;
  o.title = ofn->lpstrTitle ? ofn->lpstrTitle : L"";
  o.filter = ofn->lpstrFilter ? ofn->lpstrFilter : L"";  // the first part
  o.flags = ofn->Flags;
  o.index = ofn->nFilterIndex;
  o.templ = ofn->lpTemplateName;
  auto* desc = reinterpret_cast<DlgDesc*>(ofn->lCustData);
  if (const uint8_t* list = DlgFindItem(desc, FILEDLG_FOLDER_LIST))
    o.foldersFlags = reinterpret_cast<const DlgListItem*>(list)->flags;
  if (const uint8_t* extra = DlgFindItem(desc, FILEDLG_EXTRA_BUTTON)) o.extraType = extra[0];
  o.save = save;
  gOpened.push_back(o);
  if (!gChoice) return FALSE;
  wcscpy(ofn->lpstrFile, gChoice);
  if (gChosenIndex) ofn->nFilterIndex = gChosenIndex;
  return TRUE;
}

int FakeMissing(const wchar_t* folder) { return gMissing.count(folder) ? 1 : 0; }

int RecordBox(HWND, const wchar_t* text, const wchar_t*, uint16_t helpId, int) {
  gBoxes.push_back({helpId - 50000, text ? text : L""});
  return MSG_OK;
}

std::wstring Base() {
  wchar_t b[FILE_PATH_MAX];
  GetDirPath(DIR_LAYOUTS, b, FILE_PATH_MAX);
  return b;
}

class FileDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDirPath(DIR_LAYOUTS, saved_, FILE_PATH_MAX);
    SetDirPath(DIR_LAYOUTS, L"X:\\Lay\\Out");
    gOpened.clear();
    gBoxes.clear();
    gMissing.clear();
    gChoice = nullptr;
    gChosenIndex = 0;
    SetFileDlgSeams(FakeRun, FakeMissing);
    SetMsgBoxHooks(RecordBox, nullptr);
    SetFileDlgStyle('N');
    OptWarnBlank(1);
  }
  void TearDown() override {
    SetFileDlgSeams(nullptr, nullptr);
    InstallLayerHooks();
    SetFileDlgStyle('N');
    OptWarnBlank(1);
    SetDirPath(DIR_LAYOUTS, saved_);
  }
  /** An open dialog of the layouts folder with default extension nt3 and the given name. */
  int Open(const wchar_t* given, MsgNo lock = 0, FileDlgExtraFn extra = nullptr) {
    name_[0] = 0;
    exists_ = -1;
    return FileDialog(11202, 8100, 42016, 11663, &index_, L"nt3", name_, &exists_, given, DIR_LAYOUTS, extra, lock, 0);
  }
  wchar_t saved_[FILE_PATH_MAX];
  wchar_t name_[FILE_PATH_MAX];
  int exists_ = -1;
  int index_ = 0;
};

TEST_F(FileDlg, GivenNameNeedsNoDialog) {
  static const struct {
    const wchar_t* given;
    const wchar_t* name;
    const wchar_t* base;  // the base folder afterwards
  } kCases[] = {
      {L"a.nt3", L"a.nt3", L"X:\\Lay\\Out\\"},        // the base folder's drive and folder
      {L"a", L"a.nt3", L"X:\\Lay\\Out\\"},            // the default extension added
      {L"b.txt", L"b.txt", L"X:\\Lay\\Out\\"},        // an extension of its own kept
      {L"\\Other\\c.nt3", L"c.nt3", L"X:\\Other\\"},  // a folder from the root of the base's drive
      {L"Y:\\Z\\d", L"d.nt3", L"Y:\\Z\\"},            // drive and folder as given
  };
  for (const auto& c : kCases) {
    SetDirPath(DIR_LAYOUTS, L"X:\\Lay\\Out\\");
    EXPECT_EQ(Open(c.given), 2) << c.given;
    EXPECT_STREQ(name_, c.name) << c.given;
    EXPECT_EQ(exists_, 0) << c.given;
    EXPECT_EQ(Base(), c.base) << c.given;
  }
  EXPECT_TRUE(gOpened.empty());
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(FileDlg, GivenRelativeFolderIsBelowTheDrivesCurrentFolder) {
  wchar_t cwd[FILE_PATH_MAX];
  ASSERT_TRUE(_wgetdcwd(3, cwd, FILE_PATH_MAX));  // drive C:
  std::wstring expect = cwd;
  if (expect.back() != L'\\') expect += L'\\';
  SetDirPath(DIR_LAYOUTS, L"C:\\lay\\");
  EXPECT_EQ(Open(L"sub\\e"), 2);
  EXPECT_STREQ(name_, L"e.nt3");
  EXPECT_EQ(Base(), expect + L"sub\\");
  EXPECT_TRUE(gOpened.empty());
}

TEST_F(FileDlg, WildcardOpensTheDialogInItsFolder) {
  static const struct {
    const wchar_t* given;  // null: no name given
    int style;
    const wchar_t* initial;
  } kCases[] = {
      {L"*.nt3", 'N', L"X:\\Lay\\Out"},  // no folder in the pattern: the base folder
      {nullptr, 'N', L"X:\\Lay\\Out"},
      {L"Q:\\dir\\*.txt", 'N', L"Q:\\dir"},
      {L"Q:\\*.txt", 'X', L"Q:\\"},  // a root keeps its backslash
  };
  for (const auto& c : kCases) {
    gOpened.clear();
    SetFileDlgStyle(c.style);
    index_ = 0;
    EXPECT_EQ(Open(c.given), 1);  // the stand-in cancels
    ASSERT_EQ(gOpened.size(), 1u);
    const Opened& o = gOpened[0];
    EXPECT_EQ(o.initial, c.initial);
    EXPECT_EQ(o.file, L"*.nt3");
    EXPECT_EQ(o.title, GetText(11202));
    EXPECT_EQ(o.index, 1u);  // a remembered index below 1 counts as 1
    EXPECT_EQ(o.save, 0);
    DWORD must = OFN_ENABLEHOOK | OFN_SHOWHELP | OFN_NONETWORKBUTTON | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 OFN_NOCHANGEDIR | OFN_LONGNAMES;
    EXPECT_EQ(o.flags & must, must);
    if (c.style == 'X') {
      EXPECT_TRUE(o.flags & OFN_EXPLORER);
      EXPECT_FALSE(o.flags & OFN_ENABLETEMPLATE);
    } else {
      EXPECT_FALSE(o.flags & OFN_EXPLORER);
      EXPECT_TRUE(o.flags & OFN_ENABLETEMPLATE);
      EXPECT_EQ(o.templ, MAKEINTRESOURCEW(FILEDLG_TEMPLATE));
    }
    EXPECT_EQ(Base(), L"X:\\Lay\\Out\\");  // a cancelled dialog moves nothing
  }
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(FileDlg, ChoiceElsewhereMovesAFreeFolder) {
  gChoice = L"X:\\Else\\f.nt3";
  gChosenIndex = 2;
  EXPECT_EQ(Open(L"*.nt3"), 2);
  EXPECT_STREQ(name_, L"f.nt3");
  EXPECT_EQ(index_, 2);
  EXPECT_EQ(Base(), L"X:\\Else\\");
  // The next dialog of the same folder opens there.
  gChoice = nullptr;
  Open(nullptr);
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].initial, L"X:\\Else");
  EXPECT_EQ(gOpened[1].index, 2u);
}

TEST_F(FileDlg, LockedFolder) {
  // Elsewhere: the caller's message, the name "*", the folder stays.
  gChoice = L"X:\\Else\\g.nt3";
  EXPECT_EQ(Open(L"*.nt3", 189), 2);
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_EQ(gBoxes[0].number, 189);
  EXPECT_EQ(gBoxes[0].text, GetText(11127));
  EXPECT_STREQ(name_, L"*");
  EXPECT_EQ(exists_, 0);
  EXPECT_EQ(Base(), L"X:\\Lay\\Out\\");
  // The same folder in other letter case is no other folder.
  gBoxes.clear();
  gChoice = L"x:\\lay\\OUT\\g.nt3";
  EXPECT_EQ(Open(L"*.nt3", 189), 2);
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_STREQ(name_, L"g.nt3");
  EXPECT_EQ(Base(), L"X:\\Lay\\Out\\");
  // The template's folder list is off and the extra button without a procedure too.
  EXPECT_EQ(gOpened.back().foldersFlags, DLG_LIST_OWNFILL | DLG_LIST_OFF);
  EXPECT_EQ(gOpened.back().extraType, DLG_TEXT_OFF);
}

void NoExtra(HWND) {}

TEST_F(FileDlg, FreeFolderAndExtraButtonInTheDescriptor) {
  Open(L"*.nt3", 0, NoExtra);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].foldersFlags, DLG_LIST_OWNFILL);
  EXPECT_EQ(gOpened[0].extraType, DLG_TEXT_ON);
}

TEST_F(FileDlg, RelativeChoiceIsResolvedAgainstTheStartFolder) {
  static const struct {
    const wchar_t* choice;
    const wchar_t* base;
  } kCases[] = {
      {L"..\\x\\h.nt3", L"X:\\a\\x\\"},
      {L"..\\..\\h.nt3", L"X:\\"},
      {L"..\\..\\..\\h.nt3", L"X:\\"},  // never above the root
      {L"sub\\h.nt3", L"X:\\a\\b\\sub\\"},
  };
  for (const auto& c : kCases) {
    SetDirPath(DIR_LAYOUTS, L"X:\\a\\b\\");
    gChoice = c.choice;
    EXPECT_EQ(Open(L"*.nt3"), 2) << c.choice;
    EXPECT_STREQ(name_, L"h.nt3") << c.choice;
    EXPECT_EQ(Base(), c.base) << c.choice;
  }
}

TEST_F(FileDlg, MissingFolderIsReportedAndCancels) {
  gMissing.insert(L"X:\\Gone\\");
  gChoice = L"X:\\Gone\\k.nt3";
  EXPECT_EQ(Open(L"*.nt3"), 1);
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_EQ(gBoxes[0].number, 192);
  EXPECT_EQ(gBoxes[0].text, std::wstring(GetText(11118)) + L": \"X:\\Gone\\\"");
  EXPECT_STREQ(name_, L"");
  EXPECT_EQ(Base(), L"X:\\Lay\\Out\\");
  // A given name into a missing folder the same.
  gBoxes.clear();
  EXPECT_EQ(Open(L"X:\\Gone\\k"), 1);
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_EQ(gBoxes[0].number, 192);
}

TEST_F(FileDlg, BlankInTheNameIsNotedWhenAsked) {
  for (int warn : {1, 2}) {
    OptWarnBlank(warn);
    gBoxes.clear();
    gChoice = L"X:\\Lay\\Out\\my file.nt3";
    EXPECT_EQ(Open(L"*.nt3"), 2);
    EXPECT_STREQ(name_, L"my file.nt3");  // the choice goes on
    if (warn == 1) {
      ASSERT_EQ(gBoxes.size(), 1u);
      EXPECT_EQ(gBoxes[0].number, 210);
      EXPECT_EQ(gBoxes[0].text, GetText(11144));
    } else {
      EXPECT_TRUE(gBoxes.empty());
    }
  }
}

TEST_F(FileDlg, NoFreeDialogLevelCancels) {
  int entered = 0;
  while (DlgEnter() >= 0) entered++;
  gChoice = L"X:\\Lay\\Out\\m.nt3";
  EXPECT_EQ(Open(L"*.nt3"), 1);
  while (entered--) DlgLeave();
  EXPECT_TRUE(gOpened.empty());
  EXPECT_EQ(DlgLevel(), -1);
}

TEST_F(FileDlg, ChooseDataFileKinds) {
  SetDirPath(DIR_LAYOUTS, L"X:\\Lay\\Out\\");
  static const struct {
    int kind;
    const wchar_t* pattern;
    uint32_t filter;
  } kCases[] = {{0, L"*.uz1", 11662}, {1, L"*.nfz", 11663}, {2, L"*.uz1", 11664}, {3, L"*.uz1", 11665}};
  wchar_t name[FILE_PATH_MAX];
  for (const auto& c : kCases) {
    gOpened.clear();
    gChoice = L"X:\\Lay\\Out\\set.dat";
    name[0] = 0;
    EXPECT_EQ(ChooseDataFile(name, c.kind), 0);
    EXPECT_STREQ(name, L"set.dat");
    ASSERT_EQ(gOpened.size(), 1u);
    EXPECT_EQ(gOpened[0].file, c.pattern);
    EXPECT_EQ(gOpened[0].title, GetText(11660));
    std::wstring first = GetText(c.filter);
    EXPECT_EQ(gOpened[0].filter, first.substr(0, first.find(L'|')));  // '|' became the parts' end
  }
  // Locked to the layouts folder with message 189.
  gChoice = L"X:\\Else\\set.dat";
  EXPECT_EQ(ChooseDataFile(name, 1), 0);
  EXPECT_STREQ(name, L"*");
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_EQ(gBoxes[0].number, 189);
  EXPECT_EQ(Base(), L"X:\\Lay\\Out\\");
  // Cancelled, and bad kinds without a dialog.
  gChoice = nullptr;
  EXPECT_EQ(ChooseDataFile(name, 0), 1);
  gOpened.clear();
  EXPECT_EQ(ChooseDataFile(name, -1), 1);
  EXPECT_EQ(ChooseDataFile(name, 4), 1);
  EXPECT_TRUE(gOpened.empty());
}

TEST_F(FileDlg, StyleOption) {
  EXPECT_EQ(GetFileDlgStyle(), 'N');
  EXPECT_EQ(SetFileDlgStyle('X'), 0);
  EXPECT_EQ(GetFileDlgStyle(), 'X');
  EXPECT_EQ(SetFileDlgStyle('x'), 1);
  EXPECT_EQ(SetFileDlgStyle(0), 1);
  EXPECT_EQ(GetFileDlgStyle(), 'X');
}

// --- Real dialogs on the screen, found by a probe and cancelled

struct Probe {
  HANDLE stop = nullptr;
  std::atomic<bool> found{false};
  HWND dlg = nullptr;
  std::wstring caption, label;
  bool hasExtra = false, extraOn = false, foldersOn = true;
  bool pressExtra = false, pressHelp = false;
  const wchar_t* picture = nullptr;  // the review picture's name, none when null
};

/** Reads the first file dialog it finds and presses its buttons; cancels every dialog until stopped. */
unsigned __stdcall RunProbe(void* arg) {
  auto* p = static_cast<Probe*>(arg);
  while (WaitForSingleObject(p->stop, 20) == WAIT_TIMEOUT) {
    HWND dlg = nullptr;
    EnumWindows(BoxWatcher::FindBox, (LPARAM)&dlg);
    if (!dlg) continue;
    if (!p->found) {
      WaitAnswering(dlg);  // the dialog and its hook have run their start
      if (p->picture) WriteReviewPicture(dlg, p->picture);
      wchar_t buf[512];
      GetWindowTextW(dlg, buf, 512);
      p->caption = buf;
      p->dlg = dlg;
      buf[0] = 0;
      GetDlgItemTextW(dlg, 190, buf, 512);
      p->label = buf;
      HWND extra = GetDlgItem(dlg, FILEDLG_EXTRA_BUTTON);
      p->hasExtra = extra != nullptr;
      p->extraOn = extra && IsWindowEnabled(extra);
      HWND folders = GetDlgItem(dlg, FILEDLG_FOLDER_LIST);
      p->foldersOn = folders && IsWindowEnabled(folders);
      if (p->pressExtra) SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(FILEDLG_EXTRA_BUTTON, BN_CLICKED), (LPARAM)extra);
      if (p->pressHelp && GetDlgItem(dlg, 100)) {
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 100));
      } else if (p->pressHelp) {
        // The explorer style tells its hook (a child dialog) of the help button by a notification.
        HWND hook = FindWindowExW(dlg, nullptr, L"#32770", nullptr);
        OFNOTIFYW n = {};
        n.hdr.hwndFrom = dlg;
        n.hdr.code = CDN_HELP;
        if (hook) SendMessageW(hook, WM_NOTIFY, 0, (LPARAM)&n);
      }
      p->found = true;
    }
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDCANCEL));
    WaitGone(dlg);
  }
  return 0;
}

HWND gExtraWnd = nullptr;
int gExtraCalls = 0;
std::vector<int> gHelp;

void ExtraProc(HWND dlg) {
  gExtraWnd = dlg;
  gExtraCalls++;
}
int RecordHelp(int help) {
  gHelp.push_back(help);
  return 0;
}

class FileDlgOnScreen : public FileDlg {
 protected:
  void SetUp() override {
    FileDlg::SetUp();
    SetFileDlgSeams(nullptr, nullptr);  // the system's dialog and folders
    SetDirPath(DIR_LAYOUTS, folder_.c_str());
    gExtraWnd = nullptr;
    gExtraCalls = 0;
    gHelp.clear();
    oldHelp_ = DlgSetHelpHandler(RecordHelp);
  }
  void TearDown() override {
    DlgSetHelpHandler(oldHelp_);
    FileDlg::TearDown();
  }
  /** Runs one dialog with the probe beside it; the dialog's result. */
  int RunWithProbe(Probe* p, MsgNo lock, FileDlgExtraFn extra, int save) {
    p->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = (HANDLE)_beginthreadex(nullptr, 0, RunProbe, p, 0, nullptr);
    name_[0] = 0;
    int rc = FileDialog(11202, 8100, 42016, 11663, &index_, L"nt3", name_, &exists_, nullptr, DIR_LAYOUTS, extra, lock,
                        save);
    SetEvent(p->stop);
    WaitForSingleObject(t, 2 * kWaitMs);
    CloseHandle(t);
    CloseHandle(p->stop);
    return rc;
  }
  std::wstring folder_ = ProgramDir();
  DlgHelpFn oldHelp_ = nullptr;
};

TEST_F(FileDlgOnScreen, TemplateDialogWithHook) {
  Probe p;
  p.pressExtra = p.pressHelp = true;
  p.picture = L"filedialog_locked.bmp";
  EXPECT_EQ(RunWithProbe(&p, 189, ExtraProc, 0), 1);
  ASSERT_TRUE(p.found);
  EXPECT_EQ(p.caption, GetText(11202));
  EXPECT_EQ(p.label, GetText(11380));
  EXPECT_TRUE(p.hasExtra);
  EXPECT_TRUE(p.extraOn);
  EXPECT_FALSE(p.foldersOn);  // locked
  EXPECT_EQ(gExtraCalls, 1);
  EXPECT_EQ(gExtraWnd, p.dlg);  // called with the dialog's window
  EXPECT_EQ(gHelp, std::vector<int>({42016}));
  EXPECT_EQ(Base(), folder_);
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(DlgLevel(), -1);
}

TEST_F(FileDlgOnScreen, ExplorerDialogHasNoExtraButton) {
  SetFileDlgStyle('X');
  Probe p;
  p.pressHelp = true;
  EXPECT_EQ(RunWithProbe(&p, 0, ExtraProc, 1), 1);
  ASSERT_TRUE(p.found);
  EXPECT_EQ(p.caption, GetText(11202));
  EXPECT_FALSE(p.hasExtra);
  EXPECT_EQ(gExtraCalls, 0);
  EXPECT_EQ(gHelp, std::vector<int>({42016}));
  EXPECT_EQ(Base(), folder_);
  EXPECT_EQ(DlgLevel(), -1);
}

}  // namespace
