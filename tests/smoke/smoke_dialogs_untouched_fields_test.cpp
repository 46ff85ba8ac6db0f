// In the started program, dialogs the user opens to look at and leaves with OK change nothing: a Tp point whose file
// holds a wait of 1,500,000 (past what its field takes) keeps it through its options dialog, and a protected layout
// keeps its password through the password dialog, whose masked field stands for the password it cannot show.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "files/netpw.h"
#include "objects/tp.h"
#include "objects/tpint.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const int kTpX = 4, kTpY = 3;
const CellCode kTpCode = 152;
const int32_t kWait = 1500000;  // 1500 units: more than the options dialog's field of three takes
const wchar_t kPassword[] = L"TRACK2DEPOT9";

/** The real mouse's click on a control of a dialog. */
void ClickControl(HWND dlg, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dlg, id), &r);
  MouseTo(GetDesktopWindow(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  LeftButton(true);
  LeftButton(false);
}

/** The text of a field of another process's dialog (asked of the field itself, as the system does not). */
std::wstring FieldText(HWND dlg, int id) {
  wchar_t t[64] = L"";
  DWORD_PTR r = 0;
  SendMessageTimeoutW(GetDlgItem(dlg, id), WM_GETTEXT, 64, (LPARAM)t, SMTO_NORMAL, kWaitMs, &r);
  return t;
}

int FieldLength(HWND dlg, int id) {
  DWORD_PTR r = 0;
  SendMessageTimeoutW(GetDlgItem(dlg, id), WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kWaitMs, &r);
  return (int)r;
}

bool Changed(const Program& p) { return Caption(p.main).find(L"(changed)") != std::wstring::npos; }

/**
 * The options dialog of the Tp point, opened from the Tp point's dialog with the real mouse (its button ends that
 * dialog, which comes back after the options); 0 when either does not come.
 */
HWND TpOptions(const Program& p) {
  HWND tp = PropertiesAt(p, kTpX, kTpY, 124);
  if (!tp || !Foreground(tp)) return nullptr;
  ClickControl(tp, 120);
  if (!WaitGone(tp)) return nullptr;
  return DialogWith(p.pi.dwProcessId, 148);
}

}  // namespace

TEST(UntouchedFields, TpWaitPastItsFieldStaysThroughTheOptionsDialog) {
  const std::wstring dir = Folder(L"untouched_tp\\");
  SaveLayout(dir, L"tpwait.nt3", [] {
    for (int x = 1; x <= 8; x++) SetNetz(x, kTpY, 0, 0x0000);
    SetNetz(kTpX, kTpY, 0, kTpCode);
    TpDat d{};
    d.speed = 500000;
    d.reset[0] = 0x7F030000;
    d.dirs = 1;  // as the dialog's first direction radio makes it for this symbol
    d.flags = 0x101 | TPF_SPEED;
    d.name = L"TPWAIT";
    ASSERT_EQ(SetTpDat(kTpX, kTpY, 0, &d), 0);
    // As an older file or a block text brings it: the loader keeps a wait past the dialog's range.
    tpint::TpRec* t = tpint::FindTpAtPos(kTpX, kTpY, 0, nullptr);
    ASSERT_NE(t, nullptr);
    t->speed = kWait;
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"untouched_tp\\", L"tpwait.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_FALSE(Changed(p));

  HWND opt = TpOptions(p);
  ASSERT_NE(opt, nullptr) << "no Tp options dialog";
  HeldStill(opt, 300);  // shorter than the caret's blink
  WriteScreenPicture(L"untouched_tp_options.bmp");
  EXPECT_EQ(FieldText(opt, 148), L"1500") << "the wait is not shown whole";
  ASSERT_TRUE(Foreground(opt));
  Key(VK_RETURN);  // OK, nothing touched
  ASSERT_TRUE(WaitGone(opt));
  HWND tp = DialogWith(p.pi.dwProcessId, 124);
  ASSERT_NE(tp, nullptr) << "the Tp point's dialog does not come back";
  ASSERT_TRUE(Foreground(tp));
  ClickControl(tp, IDOK);
  ASSERT_TRUE(WaitGone(tp));
  EXPECT_FALSE(Changed(p)) << "an OK that touched nothing marked the layout";

  opt = TpOptions(p);
  ASSERT_NE(opt, nullptr) << "the Tp options dialog does not open again";
  EXPECT_EQ(FieldText(opt, 148), L"1500") << "the stored wait changed";
  ASSERT_TRUE(Press(opt, IDCANCEL));
  tp = DialogWith(p.pi.dwProcessId, 124);
  ASSERT_NE(tp, nullptr);
  ASSERT_TRUE(Press(tp, IDCANCEL));
  HeldStill(p.edit, 300);
  WriteScreenPicture(L"untouched_tp_end.bmp");
  EXPECT_FALSE(Changed(p)) << "the layout is marked changed";  // by now the caption shows any mark
}

TEST(UntouchedFields, PasswordStaysThroughThePasswordDialog) {
  const std::wstring dir = Folder(L"untouched_pw\\");
  SaveLayout(dir, L"guarded.nt3", [] { SetNetPwText(kPassword); });
  ClearNetPwForm();
  SetNetPwFlag(0);
  ClearNetPwEntered();
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"untouched_pw\\", L"guarded.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;

  // Layout password: first the question for it (no static 194), typed with the keys.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(265, 0), 0);
  HWND ask = DialogWith(pid, 140);
  ASSERT_NE(ask, nullptr) << "no password question";
  ASSERT_EQ(GetDlgItem(ask, 194), nullptr) << "the change dialog came without the question";
  ASSERT_TRUE(Foreground(ask));
  ClickControl(ask, 140);  // the question opens with the focus on no field
  ASSERT_TRUE(WaitFor([&] { return GetFocus() == GetDlgItem(ask, 140) || GetForegroundWindow() == ask; }));
  for (const wchar_t* c = kPassword; *c; c++) Key((WORD)*c);
  ASSERT_TRUE(WaitFor([&] { return FieldLength(ask, 140) == (int)wcslen(kPassword); })) << "the password is not typed";
  Key(VK_RETURN);
  ASSERT_TRUE(WaitGone(ask));

  HWND change = DialogWith(pid, 194);
  ASSERT_NE(change, nullptr) << "no password dialog after the right password";
  HeldStill(change, 300);
  WriteScreenPicture(L"untouched_pw_change.bmp");
  EXPECT_GT(FieldLength(change, 140), 0) << "the field starts empty: OK would remove the password";
  ASSERT_TRUE(Foreground(change));
  Key(VK_RETURN);  // OK, nothing touched
  ASSERT_TRUE(WaitGone(change));
  EXPECT_FALSE(Changed(p)) << "an OK that touched nothing changed the password";

  // Entered now: the change dialog comes at once, and still stands for a password.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(265, 0), 0);
  change = DialogWith(pid, 194);
  ASSERT_NE(change, nullptr) << "the password dialog does not open again";
  EXPECT_GT(FieldLength(change, 140), 0) << "the password is gone";
  ASSERT_TRUE(Press(change, IDCANCEL));
  EXPECT_FALSE(Changed(p));
}
