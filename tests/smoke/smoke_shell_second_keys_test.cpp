// The two-key commands in the started program: a function key after Ctrl K is no letter. F7 (0x76, the code of
// a lower-case v) once moved the marked block; now Ctrl K clicks at it and the key does its own work. Read back
// from the main window's palette bar and the program's windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

// Ctrl held through both keys, as a user types ^K^F7: after the click F7 comes as Ctrl F7, which takes the
// palette to its next group. Ctrl is released once the program has answered, with the bar or a dialog.
TEST(TwoKeyCommands, F7AfterCtrlKMovesNoBlock) {
  Folder(L"r65_second_keys\\");
  Program p(L"r65_second_keys\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  const std::vector<COLORREF> bar = Settled(p.main, 192, 0, 356, 64);
  ASSERT_FALSE(bar.empty());

  ASSERT_TRUE(Foreground(p.edit));
  Key(VK_CONTROL, true, false);
  Key('K');
  Key(VK_F7);
  HWND dialog = nullptr;
  std::vector<COLORREF> now;
  const bool answered = WaitFor([&] {
    dialog = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    const std::vector<uint32_t> px = ScreenRect(p.main, 192, 0, 356, 64);
    now.assign(px.begin(), px.end());
    return dialog || now != bar;
  });
  Key(VK_CONTROL, false, true);
  WriteScreenPicture(L"r65_ctrl_k_f7.bmp");
  EXPECT_EQ(dialog, nullptr) << "a dialog opened: the block move";
  EXPECT_TRUE(answered && now != bar) << "Ctrl F7 did not take the palette to its next group";
}
