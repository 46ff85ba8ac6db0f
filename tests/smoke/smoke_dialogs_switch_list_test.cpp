// A train standing on a multi-part switch: the switch list, opened from the menu, still counts that switch among
// the multi-part switches of its symbol's class. Read back from the dialog's fields and the screen.
#include <gtest/gtest.h>

#include <string>

#include "network/netz.h"
#include "network/wei.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const CellCode kNS = 0x0001;   // straight track north to south
const CellCode kMulti = 0x0010;  // a multi-part switch symbol of class 3 (kind 16)
const int kX = 5, kY = 4;

/** The text of a dialog field. */
std::wstring FieldText(HWND dlg, int id) {
  wchar_t t[64] = L"";
  GetDlgItemTextW(dlg, id, t, 64);
  return t;
}

TEST(SwitchList, CountsTheMultiPartSwitchATrainStandsOn) {
  SaveLayout(Folder(L"r2_multi\\"), L"multi.nt3", [] {
    for (int y = 1; y <= 8; y++) SetNetz(kX, y, 0, y == kY ? kMulti : kNS);
    // The four parts as the symbol's geometry gives them: north to south-east, south to north-west.
    const uint32_t N = 1, S = 2, SE = 16, NW = 32;
    const uint32_t dirs[4][4] = {{N, SE, S, NW}, {S, NW, N, SE}, {N, S, SE, 0}, {S, N, NW, 0}};
    for (int p = 1; p <= 4; p++)
      ASSERT_EQ(AddWei(kX, kY, 0, 0, dirs[p - 1][0], dirs[p - 1][1], dirs[p - 1][2], dirs[p - 1][3], 1, 2, p), 0);
    AddTrain(1, 1, kX, kY, 0, 0, 1, kMulti, 0x18701);  // one cell, standing on the switch
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r2_multi\\", L"multi.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(427, 0), 0);  // Lists, switches
  HWND list = DialogWith(p.pi.dwProcessId, 219);
  ASSERT_NE(list, nullptr) << "no switch list";
  ASSERT_TRUE(WaitFor([&] { return !FieldText(list, 208).empty(); })) << "the counts are not filled";
  RECT rc;
  GetClientRect(list, &rc);
  Settled(list, 0, 0, rc.right, rc.bottom);  // the dialog drawn whole
  WriteScreenPicture(L"r2_switch_list.bmp");
  EXPECT_EQ(FieldText(list, 202), L"0");  // manual switches
  EXPECT_EQ(FieldText(list, 203), L"4");  // fixed switches: the four parts
  EXPECT_EQ(FieldText(list, 219), L"1") << "the multi-part switch under the train is not counted in its class";
  EXPECT_EQ(FieldText(list, 221), L"1") << "the sum of the switches by shape leaves it out";
  ASSERT_TRUE(Press(list, IDCANCEL));
  EXPECT_TRUE(WaitGone(list));
}

}  // namespace
