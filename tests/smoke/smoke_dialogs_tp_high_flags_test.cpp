// In the started program, a Tp point whose flags have bit 31 (as a file or a block text brings them) is looked at
// in its dialog and left with OK: the layout stays unmarked, so Close does not ask to save what nobody changed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "objects/tp.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const int kTpX = 5, kTpY = 3;
const CellCode kTpCode = 152;

bool Changed(const Program& p) { return Caption(p.main).find(L"(changed)") != std::wstring::npos; }

}  // namespace

TEST(TpHighFlags, AnUntouchedOkLeavesTheLayoutUnmarked) {
  const std::wstring dir = Folder(L"tp_high_flags\\");
  SaveLayout(dir, L"tpflags.nt3", [] {
    for (int x = 1; x <= 9; x++) SetNetz(x, kTpY, 0, 0x0000);
    SetNetz(kTpX, kTpY, 0, kTpCode);
    TpDat d{};
    d.dirs = 1;  // as the dialog's first direction radio makes it for this symbol
    d.flags = 0x80000101u;
    d.name = L"HIGH";
    ASSERT_EQ(SetTpDat(kTpX, kTpY, 0, &d), 0);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"tp_high_flags\\", L"tpflags.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_FALSE(Changed(p));

  HWND tp = PropertiesAt(p, kTpX, kTpY, 124);
  ASSERT_NE(tp, nullptr) << "no Tp point dialog";
  ASSERT_TRUE(Foreground(tp));
  HeldStill(tp, 300);
  WriteScreenPicture(L"tp_high_flags_dialog.bmp");
  Key(VK_RETURN);  // OK, nothing touched
  ASSERT_TRUE(WaitGone(tp));
  HeldStill(p.edit, 300);
  WriteScreenPicture(L"tp_high_flags_after.bmp");
  EXPECT_FALSE(Changed(p)) << "an OK that touched nothing marked the layout";
}
