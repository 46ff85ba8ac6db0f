// In the started program, as the user types: Ctrl+A in a dialog's field takes its whole text, so that a typed
// home depot (after the composition dialog) or autosave interval replaces the old text instead of joining it.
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

/** Types text as the user's keys give it, into the focused window of the foreground dialog. */
void Type(const std::wstring& text) {
  for (wchar_t c : text) {
    const SHORT vk = VkKeyScanW(c);
    if (vk == -1) continue;
    if (vk & 0x100) Key(VK_SHIFT, true, false);
    Key((WORD)(vk & 0xFF));
    if (vk & 0x100) Key(VK_SHIFT, false, true);
  }
}

/** Ctrl+A as the user presses it. */
void CtrlA() {
  Key(VK_CONTROL, true, false);
  Key('A');
  Key(VK_CONTROL, false, true);
}

/** Puts the focus into a dialog's field with the caret at its start, as a click there leaves it. */
void ClickInto(HWND dlg, int id) {
  DWORD_PTR r = 0;
  SendMessageTimeoutW(dlg, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dlg, id), TRUE, SMTO_NORMAL, kWaitMs, &r);
  SendMessageTimeoutW(GetDlgItem(dlg, id), EM_SETSEL, 0, 0, SMTO_NORMAL, kWaitMs, &r);
}

}  // namespace

// Trains > New train, Composition... and back: the home depot the user types over the offered one (Ctrl+A, then
// the reference) is the typed reference alone, not joined to the old text.
TEST(NewTrainHomeDepot, TypedOverAfterTheCompositionHoldsTheReferenceOnce) {
  Folder(L"r10_homedepot\\");
  Program p(L"r10_homedepot\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  HWND train = DialogOf(pid, p.main, 368);
  ASSERT_NE(train, nullptr);
  ASSERT_NE(GetDlgItem(train, 142), nullptr);
  const std::wstring offered = FieldText(train, 142);
  ASSERT_FALSE(offered.empty()) << "the new train offers no home depot";
  ASSERT_TRUE(Press(train, 121)) << "Composition...";
  HWND compose = DialogWith(pid, 288);
  ASSERT_NE(compose, nullptr) << "no composition dialog";
  ASSERT_TRUE(Press(compose, IDCANCEL));
  train = DialogWith(pid, 143);
  ASSERT_NE(train, nullptr) << "the train dialog did not come back";
  EXPECT_EQ(Narrow(FieldText(train, 142)), Narrow(offered));
  ASSERT_TRUE(Foreground(train));
  ClickInto(train, 142);
  CtrlA();
  Type(L"Dep:1");
  std::wstring now;
  EXPECT_TRUE(WaitFor([&] { return (now = FieldText(train, 142)) == L"Dep:1"; }))
      << "typed \"Dep:1\" over \"" << Narrow(offered) << "\": \"" << Narrow(now) << "\"";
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
  // The field as the user's click leaves it: focused, the caret at its start.
  ClickInto(dlg, 144);
  const std::wstring shown = FieldText(dlg, 144);
  CtrlA();
  Type(L"0:05:00");
  std::wstring now;
  EXPECT_TRUE(WaitFor([&] { return (now = FieldText(dlg, 144)) == L"0:05:00"; }))
      << "shown \"" << Narrow(shown) << "\", after Ctrl+A and typing \"" << Narrow(now) << "\"";
  WriteScreenPicture(L"r10_autosave.bmp");
  ASSERT_TRUE(Press(dlg, IDCANCEL));
}
