// The options of a Tp point in the started program: a reset time on single days with seconds shows whole in its
// field, and OK keeps it, so that opening the options again shows it still.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "objects/tp.h"
#include "platform/weektime.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const CellCode kTpCell = 152;  // a Tp symbol
const int kX = 6, kY = 4;

void TpWithAResetTime() {
  SetNetz(kX, kY, 0, kTpCell);
  TpDat d{};
  d.name = L"T1";
  d.form = 2;
  d.dirs = 1;
  d.flags = 0x101;
  // Monday, Wednesday and Friday at 12:30:45: the days stay single, joined by '+'.
  d.reset[0] = (1u | 4u | 16u) << 24 | 12u << 16 | 30u << 8 | 45u;
  ASSERT_EQ(SetTpDat(kX, kY, 0, &d), 0);
}

std::wstring Shown(HWND dlg, int id) {
  wchar_t buf[128] = L"";
  DWORD_PTR got = 0;
  return SendMessageTimeoutW(GetDlgItem(dlg, id), WM_GETTEXT, 128, (LPARAM)buf, SMTO_ABORTIFHUNG, kWaitMs, &got)
             ? buf
             : L"?";
}

/** The Tp dialog (its mode radios, 403, are its own) and from it the options dialog; the options or 0. */
HWND OptionsFrom(const Program& p, HWND tp) {
  if (!tp || !Press(tp, 120)) return nullptr;
  return DialogWith(p.pi.dwProcessId, 148);
}

TEST(TpOptions, AResetTimeOfSingleDaysShowsWholeAndStays) {
  SaveLayout(Folder(L"r49_tp\\"), L"tp.nt3", TpWithAResetTime);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r49_tp\\", L"tp.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());

  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(312, 0), 0);
  HWND go = DialogWith(p.pi.dwProcessId, 142);
  ASSERT_NE(go, nullptr);
  SetWindowTextW(GetDlgItem(go, 140), std::to_wstring(kX).c_str());
  SetWindowTextW(GetDlgItem(go, 141), std::to_wstring(kY).c_str());
  SetWindowTextW(GetDlgItem(go, 142), L"0");
  ASSERT_TRUE(Press(go, IDOK));
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(501, 0), 0);

  HWND opt = OptionsFrom(p, DialogWith(p.pi.dwProcessId, 403));
  ASSERT_NE(opt, nullptr) << "no Tp options dialog";
  EXPECT_EQ(Shown(opt, 142), L"Mon+Wed+Fri:12:30:45");
  ASSERT_TRUE(Press(opt, IDOK));

  opt = OptionsFrom(p, DialogWith(p.pi.dwProcessId, 403));
  ASSERT_NE(opt, nullptr) << "no Tp options dialog the second time";
  EXPECT_EQ(Shown(opt, 142), L"Mon+Wed+Fri:12:30:45") << "OK kept the reset time";
  ASSERT_TRUE(Press(opt, IDCANCEL));
  HWND tp = DialogWith(p.pi.dwProcessId, 403);
  ASSERT_NE(tp, nullptr);
  EXPECT_TRUE(Press(tp, IDCANCEL));
}

}  // namespace
