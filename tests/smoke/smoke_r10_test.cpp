// In the started program: the new train's home depot field holds its depot reference once after the
// composition dialog has come and gone.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

std::wstring FieldText(HWND dlg, int id) {
  wchar_t buf[128] = L"";
  GetDlgItemTextW(dlg, id, buf, 128);
  return buf;
}

}  // namespace

TEST(NewTrainHomeDepot, KeptWholeAfterTheComposition) {
  Folder(L"r10_homedepot\\");
  Program p(L"r10_homedepot\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  HWND train = DialogOf(pid, p.main, 368);  // Trains > New train
  ASSERT_NE(train, nullptr);
  ASSERT_NE(GetDlgItem(train, 142), nullptr);
  const std::wstring before = FieldText(train, 142);
  ASSERT_FALSE(before.empty()) << "the new train offers no home depot";
  for (int round = 0; round < 2; round++) {
    ASSERT_TRUE(Press(train, 121)) << "Composition...";
    HWND compose = DialogWith(pid, 288);
    ASSERT_NE(compose, nullptr) << "no composition dialog";
    ASSERT_TRUE(Press(compose, IDCANCEL));
    train = DialogWith(pid, 143);
    ASSERT_NE(train, nullptr) << "the train dialog did not come back";
    EXPECT_EQ(Narrow(FieldText(train, 142)), Narrow(before)) << "round " << round;
  }
  WriteScreenPicture(L"r10_new_train.bmp");
  ASSERT_TRUE(Press(train, IDCANCEL));
}

// Options > Files: the autosave interval as the user types it over the shown one: Ctrl+A takes the whole text,
// and the typed time replaces it.
TEST(AutosaveInterval, CtrlATakesTheWholeFieldAndTypingReplacesIt) {
  Folder(L"r10_autosave\\");
  Program p(L"r10_autosave\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  HWND dlg = DialogOf(p.pi.dwProcessId, p.main, 391);
  ASSERT_NE(dlg, nullptr);
  HWND field = GetDlgItem(dlg, 144);
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(IsWindowEnabled(field));
  ASSERT_TRUE(Foreground(dlg));
  // The field as the user's click leaves it: focused, the caret in the middle of its text.
  DWORD_PTR r = 0;
  SendMessageTimeoutW(dlg, WM_NEXTDLGCTL, (WPARAM)field, TRUE, SMTO_NORMAL, kWaitMs, &r);
  SendMessageTimeoutW(field, EM_SETSEL, 2, 2, SMTO_NORMAL, kWaitMs, &r);
  const std::wstring shown = FieldText(dlg, 144);
  Key(VK_CONTROL, true, false);
  Key('A');
  Key(VK_CONTROL, false, true);
  for (wchar_t c : std::wstring(L"0:05:00")) {
    const SHORT vk = VkKeyScanW(c);
    ASSERT_NE(vk, -1);
    if (vk & 0x100) Key(VK_SHIFT, true, false);
    Key((WORD)(vk & 0xFF));
    if (vk & 0x100) Key(VK_SHIFT, false, true);
  }
  std::wstring now;
  EXPECT_TRUE(WaitFor([&] { return (now = FieldText(dlg, 144)) == L"0:05:00"; }, 10000))
      << "shown \"" << Narrow(shown) << "\", after Ctrl+A and typing \"" << Narrow(now) << "\"";
  WriteScreenPicture(L"r10_autosave.bmp");
  ASSERT_TRUE(Press(dlg, IDCANCEL));
}
