// The layout password: checking a typed text, the one-way stored form, the question and the password
// command through scripted dialogs, a protected layout through save and load, and dialog 161 on screen.
#include <gtest/gtest.h>

#include <process.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "dialogs/dlg_netpw.h"
#include "netfile_fix.h"
#include "platform/msgbox.h"
#include "shell/command.h"
#include "shell/startup.h"
#include "ui/wndslots.h"

namespace {

// --- The scripted seam: each dialog takes the next answer and records how it was opened.

struct Answer {
  int result;         // 2 OK, 1 Cancel
  const wchar_t* text;
};
struct Opened {
  int templ, focus;
  std::wstring start;  // what the field held when the dialog opened
};
std::vector<Answer> gAnswers;
std::vector<Opened> gOpened;
std::vector<int> gBoxes;  // numbers of the boxes shown

int ScriptedDialog(int templ, int focus, wchar_t* text, int cap) {
  gOpened.push_back({templ, focus, text});
  EXPECT_EQ(cap, NETPW_TEXT_MAX + 1);
  if (gOpened.size() > gAnswers.size()) return 1;  // the script ran out: cancel
  const Answer& a = gAnswers[gOpened.size() - 1];
  wcsncpy(text, a.text, (size_t)cap - 1);
  text[cap - 1] = 0;
  return a.result;
}

int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gBoxes.push_back(helpId - 50000);
  return MSG_OK;
}

class NetPw : public ::testing::Test {
 protected:
  void SetUp() override {
    NewLayout();
    SetNetPwFlag(0);
    ClearNetPwForm();
    ClearNetPwEntered();
    ClearModified();
    gAnswers.clear();
    gOpened.clear();
    gBoxes.clear();
    SetNetPwDialogHook(ScriptedDialog);
    SetMsgBoxHooks(RecordBox, nullptr);
  }
  void TearDown() override {
    SetNetPwDialogHook(nullptr);
    InstallLayerHooks();
    NewLayout();
  }
  void Script(std::vector<Answer> answers) {
    gAnswers = std::move(answers);
    gOpened.clear();
    gBoxes.clear();
  }
  static std::string Form() {
    std::string s;
    for (int i = 0; GetNetPwByte(i); i++) s += (char)GetNetPwByte(i);
    return s;
  }
  LayoutsFolder folder_;
};

TEST(NetPwText, CheckedAfterTrimmingAndUpperCasing) {
  struct Case {
    const wchar_t* typed;
    int rc;
    const wchar_t* checked;  // the text after the check (when valid)
  } cases[] = {
      {L"abcd1234", NETPW_OK, L"ABCD1234"},
      {L"  Zz09aAbB  ", NETPW_OK, L"ZZ09AABB"},
      {L"0123456789ABCDEF", NETPW_OK, L"0123456789ABCDEF"},
      {L"ABCDEFG", NETPW_SHORT, nullptr},
      {L"", NETPW_SHORT, nullptr},
      {L"        ", NETPW_SHORT, nullptr},
      {L"0123456789ABCDEFG", NETPW_LONG, nullptr},
      {L"ABCD-EFGH", NETPW_BAD_CHAR, nullptr},
      {L"ABCD EFGH", NETPW_BAD_CHAR, nullptr},
      {L"\u00c4BCDEFGH", NETPW_BAD_CHAR, nullptr},  // only A..Z count as letters
      {L"\u0131BCDEFGH", NETPW_BAD_CHAR, nullptr},  // a dotless i does not become I
  };
  for (const Case& c : cases) {
    wchar_t buf[40];
    wcscpy(buf, c.typed);
    EXPECT_EQ(CheckNetPwText(buf), c.rc) << ::testing::PrintToString(std::wstring(c.typed));
    if (c.checked) {
      EXPECT_STREQ(buf, c.checked);
    }
  }
}

TEST(NetPwForm, OneWaySaltedAndFreeOfZeroBytes) {
  const int seed = GetRandomSeed();
  SetRandomSeed(99);  // the passwords; the salts come from the system
  const uint8_t saltA[NETPW_SALT_BYTES] = {1, 2, 3, 4, 5, 255};
  const uint8_t saltB[NETPW_SALT_BYTES] = {1, 2, 3, 4, 5, 254};
  char a[NETPW_FORM_MAX + 1], b[NETPW_FORM_MAX + 1], c[NETPW_FORM_MAX + 1];
  MakeNetPwForm(L"ABCD1234", saltA, a);
  MakeNetPwForm(L"ABCD1234", saltA, b);
  EXPECT_EQ(std::string(a), std::string(b));  // the same text and salt: the same form
  EXPECT_EQ(memcmp(a, saltA, NETPW_SALT_BYTES), 0);
  MakeNetPwForm(L"ABCD1234", saltB, c);
  EXPECT_NE(std::string(a), std::string(c));  // another salt: another form
  MakeNetPwForm(L"ABCD1235", saltA, c);
  EXPECT_NE(std::string(a), std::string(c));

  // Many random passwords set as a layout's: 16 bytes, none 0, no trace of the text, only the
  // same text matches.
  const wchar_t kChars[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::string> forms;
  for (int n = 0; n < 16; n++) {
    std::wstring pw;
    int len = NETPW_TEXT_MIN + RandomN(NETPW_TEXT_MAX - NETPW_TEXT_MIN + 1);
    for (int i = 0; i < len; i++) pw += kChars[RandomN(36)];
    SetNetPwText(pw.c_str());
    EXPECT_EQ(GetNetPwFlag(), 1);
    EXPECT_EQ(IsNetPwEntered(), 1);
    std::string form;
    for (int i = 0; i < NETPW_FORM_MAX; i++) {
      EXPECT_NE(GetNetPwByte(i), 0) << "byte " << i << " of the form of " << ::testing::PrintToString(pw);
      form += (char)GetNetPwByte(i);
    }
    EXPECT_EQ(GetNetPwByte(NETPW_FORM_MAX), 0);
    std::string ascii(pw.begin(), pw.end());
    EXPECT_EQ(form.find(ascii.substr(0, 4)), std::string::npos);
    forms.push_back(form);
    EXPECT_EQ(NetPwMatches(pw.c_str()), 1);
    if (n < 4) {
      pw[0] = pw[0] == L'0' ? L'1' : L'0';
      EXPECT_EQ(NetPwMatches(pw.c_str()), 0);
    }
  }
  std::sort(forms.begin(), forms.end());
  EXPECT_EQ(std::unique(forms.begin(), forms.end()), forms.end());
  SetNetPwFlag(0);
  ClearNetPwForm();
  ClearNetPwEntered();
  SetRandomSeed(seed);
}

TEST_F(NetPw, FormOfAnotherLengthNeverMatches) {
  // A damaged file (or another program's form) gives a short form: nothing typed opens it.
  SetNetPwFlag(1);
  const char* shortForm = "ABCDEFGH";
  for (int i = 0; shortForm[i]; i++) SetNetPwByte(i, (uint8_t)shortForm[i]);
  EXPECT_EQ(NetPwMatches(L"ABCDEFGH"), 0);
  Script({{2, L"ABCDEFGH"}, {1, L""}});
  EXPECT_EQ(AskNetPassword(), 1);
  EXPECT_EQ(gBoxes, std::vector<int>({274}));
}

TEST_F(NetPw, QuestionRefusesUntilTheRightPasswordThenAsksNoMore) {
  EXPECT_EQ(AskNetPassword(), 0);  // no password: no question
  EXPECT_TRUE(gOpened.empty());

  SetNetPwText(L"SECRET123");
  EXPECT_EQ(AskNetPassword(), 0);  // set in this run: entered
  EXPECT_TRUE(gOpened.empty());

  ClearNetPwEntered();
  Script({{2, L"secret1"}, {2, L"secret12!"}, {2, L"WRONGPASS1"}, {2, L"secret123"}});
  EXPECT_EQ(AskNetPassword(), 0);
  EXPECT_EQ(gBoxes, std::vector<int>({271, 273, 274}));
  ASSERT_EQ(gOpened.size(), 4u);
  for (size_t i = 0; i < gOpened.size(); i++) {
    EXPECT_EQ(gOpened[i].templ, NETPW_DLG_ASK);
    EXPECT_EQ(gOpened[i].focus, i == 0 ? -1 : NETPW_FIELD) << i;  // after an error: the field
    EXPECT_EQ(gOpened[i].start, L"") << i;  // nothing typed is kept
  }
  EXPECT_EQ(IsNetPwEntered(), 1);
  Script({});
  EXPECT_EQ(AskNetPassword(), 0);
  EXPECT_TRUE(gOpened.empty());

  ClearNetPwEntered();
  Script({{2, L"WRONGPASS1"}, {1, L"secret123"}});
  EXPECT_EQ(AskNetPassword(), 1);  // cancelled: what the field held does not count
  EXPECT_EQ(IsNetPwEntered(), 0);
  EXPECT_EQ(gBoxes, std::vector<int>({274}));
}

TEST_F(NetPw, CommandSetsChangesKeepsAndRemoves) {
  // Set: invalid entries first, each with its error and the focus on the field.
  Script({{2, L"abc"}, {2, L"abcdefgh?"}, {2, L"newpass12"}});
  CmdNetPassword();
  EXPECT_EQ(gBoxes, std::vector<int>({275, 277}));
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[0].templ, NETPW_DLG_CHANGE);
  EXPECT_EQ(gOpened[0].focus, -1);
  EXPECT_EQ(gOpened[2].focus, NETPW_FIELD);
  EXPECT_EQ(GetNetPwFlag(), 1);
  EXPECT_EQ(IsModified(), 1);
  EXPECT_EQ(NetPwMatches(L"NEWPASS12"), 1);
  const std::string first = Form();

  // The same password again (in other case): nothing changes, the layout stays unmodified.
  ClearModified();
  Script({{2, L"NewPass12"}});
  CmdNetPassword();
  EXPECT_EQ(gOpened.size(), 1u);  // entered already: no question first
  EXPECT_EQ(gOpened[0].start, NETPW_STAND_IN);  // a stand-in: the password cannot be shown
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(Form(), first);

  // Cancel changes nothing.
  Script({{1, L"OTHERPASS1"}});
  CmdNetPassword();
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(Form(), first);

  // Another password.
  Script({{2, L"OTHERPASS1"}});
  CmdNetPassword();
  EXPECT_EQ(IsModified(), 1);
  EXPECT_NE(Form(), first);
  EXPECT_EQ(NetPwMatches(L"OTHERPASS1"), 1);

  // After a load the password is asked for before it can be changed; cancelling there stops.
  ClearNetPwEntered();
  ClearModified();
  Script({{1, L""}});
  CmdNetPassword();
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, NETPW_DLG_ASK);
  EXPECT_EQ(GetNetPwFlag(), 1);

  // An empty field removes it.
  Script({{2, L"otherpass1"}, {2, L"   "}});
  CmdNetPassword();
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].templ, NETPW_DLG_CHANGE);
  EXPECT_EQ(GetNetPwFlag(), 0);
  EXPECT_EQ(GetNetPwByte(0), 0);
  EXPECT_EQ(IsModified(), 1);
  EXPECT_TRUE(gBoxes.empty());

  // Empty without a password: nothing to remove, not modified.
  ClearModified();
  Script({{2, L""}});
  CmdNetPassword();
  EXPECT_EQ(IsModified(), 0);
}

TEST_F(NetPw, ProtectedLayoutThroughSaveAndLoad) {
  Script({{2, L"Track2Depot9"}});
  CmdNetPassword();
  const std::string form = Form();
  SetCurNetFileName(L"pw.nt3");
  ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
  // Neither the password nor a case variant of it is in the file, raw or decoded.
  Bytes raw = folder_.Get(L"pw.nt3"), body = DecodeNetFile(folder_.Path(L"pw.nt3")).body;
  for (const Bytes* b : {&raw, &body}) {
    std::string s(b->begin(), b->end());
    std::transform(s.begin(), s.end(), s.begin(), [](char ch) { return (char)toupper((unsigned char)ch); });
    EXPECT_EQ(s.find("TRACK2DEPOT9"), std::string::npos);
    EXPECT_EQ(s.find("TRACK2"), std::string::npos);
  }

  NewLayout();
  SetNetPwText(L"ZZZZZZZZ");  // another password, entered for this layout: a load must forget both
  ASSERT_EQ(DoLoadNetFile(L"pw.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetNetPwFlag(), 1);
  EXPECT_EQ(IsNetPwEntered(), 0);
  EXPECT_EQ(Form(), form);

  // The save asks once, refuses a wrong answer with 274 and goes on after the right one.
  Script({{2, L"track2depot8"}, {2, L"track2depot9"}});
  EXPECT_EQ(CheckNetSave(), 0);
  EXPECT_EQ(gBoxes, std::vector<int>({274}));
  EXPECT_EQ(gOpened.size(), 2u);
  Script({});
  EXPECT_EQ(CheckNetSave(), 0);
  EXPECT_TRUE(gOpened.empty());
  ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
  EXPECT_EQ(Form(), form);  // saved again with the same stored form
  const size_t withPw = DecodeNetFile(folder_.Path(L"pw.nt3")).body.size();

  // Removed: the next save writes none of the 29 password bytes, and a load finds no password.
  Script({{2, L""}});
  CmdNetPassword();
  ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
  EXPECT_EQ(DecodeNetFile(folder_.Path(L"pw.nt3")).body.size() + 29, withPw);
  SetNetPwText(L"ZZZZZZZZ");
  ASSERT_EQ(DoLoadNetFile(L"pw.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetNetPwFlag(), 0);
  EXPECT_EQ(GetNetPwByte(0), 0);
  EXPECT_EQ(CheckNetSave(), 0);

  // A new layout forgets it all.
  SetNetPwText(L"ZZZZZZZZ");
  NewLayoutDefaults();
  EXPECT_EQ(GetNetPwFlag(), 0);
  EXPECT_EQ(GetNetPwByte(0), 0);
  EXPECT_EQ(IsNetPwEntered(), 0);
}

TEST_F(NetPw, CommandIsEnteredForMenu265) {
  InstallCommands();
  CommandFn fn = SetCommandHandler(265, nullptr);
  ASSERT_NE(fn, nullptr);
  Script({{1, L""}});
  fn(265);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, NETPW_DLG_CHANGE);
  // The viewer's command only shows its note.
  Script({});
  EXPECT_EQ(ViewerCmdNetPassword(), MSG_OK);
  EXPECT_EQ(gBoxes, std::vector<int>({235}));
  EXPECT_TRUE(gOpened.empty());
}

// --- Dialog 161 on the screen

struct SeenDialog {
  std::wstring caption, t190, t191, t192;
  int limit = 0;
  bool found = false;
};

/** A visible dialog of this process with the password field. */
BOOL CALLBACK FindQuestion(HWND hwnd, LPARAM lp) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[16];
  if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && GetClassNameW(hwnd, cls, 16) &&
      lstrcmpW(cls, L"#32770") == 0 && GetDlgItem(hwnd, NETPW_FIELD)) {
    *reinterpret_cast<HWND*>(lp) = hwnd;
    return FALSE;
  }
  return TRUE;
}

/** The password dialog once it is on the screen and answers messages; null when it never came. */
HWND WaitPasswordDialog() {
  HWND dlg = nullptr;
  WaitFor([&] {
    EnumWindows(FindQuestion, (LPARAM)&dlg);
    return dlg != nullptr;
  });
  return dlg && WaitAnswering(dlg) ? dlg : nullptr;
}

/** Finds the password question, records it, types a lower-case password and presses OK. */
unsigned __stdcall AnswerQuestion(void* arg) {
  auto* seen = static_cast<SeenDialog*>(arg);
  HWND dlg = WaitPasswordDialog();
  if (!dlg) return 0;
  wchar_t buf[512];
  GetWindowTextW(dlg, buf, 512);
  seen->caption = buf;
  GetDlgItemTextW(dlg, 190, buf, 512), seen->t190 = buf;
  GetDlgItemTextW(dlg, 191, buf, 512), seen->t191 = buf;
  GetDlgItemTextW(dlg, 192, buf, 512), seen->t192 = buf;
  seen->limit = (int)SendDlgItemMessageW(dlg, NETPW_FIELD, EM_GETLIMITTEXT, 0, 0);
  seen->found = true;
  SetDlgItemTextW(dlg, NETPW_FIELD, L" secret123 ");
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
  return 0;
}

TEST_F(NetPw, QuestionOnScreen) {
  SetNetPwDialogHook(nullptr);
  SetNetPwText(L"SECRET123");
  ClearNetPwEntered();
  HWND main = CreateWindowW(L"STATIC", L"main", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  HWND savedMain = hMainWnd;
  hMainWnd = main;
  SeenDialog seen;
  HANDLE t = (HANDLE)_beginthreadex(nullptr, 0, AnswerQuestion, &seen, 0, nullptr);
  int rc = AskNetPassword();
  WaitForSingleObject(t, 2 * kWaitMs);
  CloseHandle(t);
  hMainWnd = savedMain;
  DestroyWindow(main);
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(IsNetPwEntered(), 1);
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(seen.caption, GetText(11760));
  EXPECT_EQ(seen.t190, GetText(11761));
  EXPECT_EQ(seen.t191, GetText(11762));
  EXPECT_EQ(seen.t192, GetText(11684));
  EXPECT_EQ(seen.limit, NETPW_TEXT_MAX);  // a 17th character cannot be typed
}

// --- Both dialogs on the screen: what is typed into the password field is never shown in the clear.

struct SeenField {
  bool found = false;
  LONG style = 0;
  WCHAR echo = 0;
};

unsigned __stdcall LookAndCancel(void* arg) {
  auto* seen = static_cast<SeenField*>(arg);
  HWND dlg = WaitPasswordDialog();
  if (!dlg) return 0;
  seen->style = GetWindowLongW(GetDlgItem(dlg, NETPW_FIELD), GWL_STYLE);
  seen->echo = (WCHAR)SendDlgItemMessageW(dlg, NETPW_FIELD, EM_GETPASSWORDCHAR, 0, 0);
  seen->found = true;
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDCANCEL));
  return 0;
}

TEST_F(NetPw, PasswordFieldsAreMasked) {
  HWND main = CreateWindowW(L"STATIC", L"main", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  HWND savedMain = hMainWnd;
  hMainWnd = main;
  for (int templ : {NETPW_DLG_ASK, NETPW_DLG_CHANGE}) {
    SCOPED_TRACE(templ);
    SeenField seen;
    wchar_t text[NETPW_TEXT_MAX + 1] = L"";
    HANDLE t = (HANDLE)_beginthreadex(nullptr, 0, LookAndCancel, &seen, 0, nullptr);
    EXPECT_EQ(RunNetPwDialog(templ, -1, text, NETPW_TEXT_MAX + 1), 1);
    WaitForSingleObject(t, 2 * kWaitMs);
    CloseHandle(t);
    ASSERT_TRUE(seen.found);
    EXPECT_NE(seen.style & ES_PASSWORD, 0);
    EXPECT_NE(seen.echo, 0);
  }
  hMainWnd = savedMain;
  DestroyWindow(main);
}

}  // namespace
