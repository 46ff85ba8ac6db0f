// In the started program: a field of a slow-speed spot's table that holds text behind its number is refused with
// the speed message and shown again on that field, and the spot is stored once the field is put right.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"

namespace {

const int kSlowSpeedCommand = 618;  // the palette row of slow-speed symbols
const int kTableButton = 121, kRow2Kind1 = 143, kLastField = 169;

/** The control that has the focus in the dialog's thread, 0 when none. */
int FocusedControl(HWND dlg) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &info) || !info.hwndFocus) return 0;
  return GetDlgCtrlID(info.hwndFocus);
}

std::wstring FieldText(HWND dlg, int id) {
  wchar_t buf[16] = L"";
  GetDlgItemTextW(dlg, id, buf, 16);
  return buf;
}

TEST(SlowSpeedTable, TableFieldWithTextBehindItsNumberIsRefusedOnItself) {
  Folder(L"r28_slow\\");
  Program p(L"r28_slow\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  // An empty cell right of the demo's cursor cell; a new spot opens the simple form, whose button leads to the table.
  KeyPresses(p.edit, VK_RIGHT, 20);
  p.Command(p.main, kSlowSpeedCommand);
  HWND simple = PlaceAskingBox(p, 1);
  ASSERT_NE(simple, nullptr) << "no dialog for the new slow-speed spot";
  ASSERT_NE(GetDlgItem(simple, kTableButton), nullptr) << Narrow(ChildTexts(simple));
  ASSERT_TRUE(Press(simple, kTableButton));
  HWND table = DialogWith(p.pi.dwProcessId, kLastField);
  ASSERT_NE(table, nullptr) << "no table form";

  SetDlgItemTextW(table, kRow2Kind1, L"40k");
  ASSERT_TRUE(Press(table, IDOK));
  HWND box = BoxNumbered(p.pi.dwProcessId, L"377");
  WriteScreenPicture(L"r28_slow_speed_refused.bmp");
  ASSERT_NE(box, nullptr) << "the field with text behind its number was taken";
  ASSERT_TRUE(Press(box, IDOK));

  // Shown again with what was typed, on that field.
  table = DialogWith(p.pi.dwProcessId, kLastField);
  ASSERT_NE(table, nullptr) << "the table was not shown again";
  EXPECT_EQ(FieldText(table, kRow2Kind1), L"40k");
  EXPECT_TRUE(WaitFor([&] { return FocusedControl(table) == kRow2Kind1; }, kWaitMs)) << FocusedControl(table);
  RECT area = {};
  GetClientRect(table, &area);
  Settled(table, 0, 0, area.right, area.bottom);
  WriteScreenPicture(L"r28_slow_speed_again.bmp");

  // Put right, the spot is stored: the dialog goes without a box.
  SetDlgItemTextW(table, kRow2Kind1, L"40");
  ASSERT_TRUE(Press(table, IDOK));
  ASSERT_TRUE(WaitAnswering(p.main));
  HWND after = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
  EXPECT_EQ(after, nullptr) << Narrow(Caption(after));
}

}  // namespace
