// In the started program: the alarm dialog refuses a count below 0 with a message whose number is its own, so
// that the box's Help opens the alarm's page and not the stop dialog's; the new-line dialog's name fields take a
// 12-character name between double quotes whole. Read back from the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/text.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const wchar_t* Fresh(const wchar_t* folder) {
  Folder(folder);
  return folder;
}

/**
 * The demo standing still, in a fresh folder of its own, with the dialog that a menu command opened in it once it
 * answers (0 when none holding control came).
 */
struct DemoDialog : Program {
  HWND dlg = nullptr;
  DemoDialog(const wchar_t* folder, int command, int control) : Program(Fresh(folder), L"/Q /STOP") {
    if (Ok()) dlg = DialogOf(pi.dwProcessId, main, command);
    if (dlg && !GetDlgItem(dlg, control)) dlg = nullptr;
  }
};

}  // namespace

TEST(AlarmCount, ARefusedCountShowsAMessageNumberOfItsOwn) {
  DemoDialog p(L"r8_alarm\\", 387, 143);  // Simulation, Alarm: 6:15 every day, to pass -1 times
  HWND dlg = p.dlg;
  ASSERT_NE(dlg, nullptr) << "no alarm dialog";
  const DWORD pid = p.pi.dwProcessId;
  SetDlgItemTextW(dlg, 140, L"6");
  SetDlgItemTextW(dlg, 141, L"15");
  SetDlgItemTextW(dlg, 142, L"");
  SetDlgItemTextW(dlg, 143, L"-1");
  ASSERT_TRUE(Press(dlg, IDOK));

  HWND box = FindWindowOf(pid, L"#32770", kWaitMs, true);
  ASSERT_NE(box, nullptr) << "no message for the count";
  ASSERT_TRUE(WaitAnswering(box));
  WriteScreenPicture(L"r8_alarm_count_message.bmp");
  EXPECT_TRUE(CaptionEndsWith(box, L"366")) << Narrow(Caption(box));
  EXPECT_NE(ChildTexts(box).find(GetText(18487)), std::wstring::npos) << Narrow(ChildTexts(box));
  ASSERT_TRUE(Press(box, IDOK));

  // The dialog comes again with the count as typed; Cancel leaves the alarm as it was (none).
  dlg = DialogWith(pid, 143);
  ASSERT_NE(dlg, nullptr) << "the alarm dialog does not come again";
  wchar_t count[16] = L"";
  SendDlgItemMessageW(dlg, 143, WM_GETTEXT, 16, (LPARAM)count);
  EXPECT_STREQ(count, L"-1");
  ASSERT_TRUE(Press(dlg, IDCANCEL));
}

// Lines, New: the field "insert after" takes the 14 characters of a 12-character name between double quotes.
TEST(LineNameFields, TakeAQuotedFullLengthName) {
  DemoDialog p(L"r8_lines\\", 305, 590);
  HWND list = p.dlg;
  ASSERT_NE(list, nullptr) << "no line list";
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(Press(list, 123));
  HWND neu = DialogWith(pid, 142);
  ASSERT_NE(neu, nullptr) << "no new-line dialog";
  const std::wstring quoted = L"\"ABCDEFGHIJKL\"";
  HWND after = GetDlgItem(neu, 141);
  SetWindowTextW(after, L"");
  for (wchar_t c : quoted) SendMessageW(after, WM_CHAR, c, 1);
  wchar_t back[32] = L"";
  SendMessageW(after, WM_GETTEXT, 32, (LPARAM)back);  // a control of another program answers only the message
  StillPicture(neu);  // drawn whole before the picture is taken
  WriteScreenPicture(L"r8_new_line_quoted_name.bmp");
  EXPECT_EQ(std::wstring(back), quoted);
  ASSERT_TRUE(Press(neu, IDCANCEL));
  list = DialogWith(pid, 590);
  ASSERT_NE(list, nullptr) << "the line list does not come again";
  ASSERT_TRUE(Press(list, 8));
}

