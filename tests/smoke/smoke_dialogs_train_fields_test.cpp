// The train dialogs in the started program: a dwell or a split position typed with a letter is refused with its
// message, not taken as a number.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

// The edit-train dialog of the demo's train made a goods train (its dwell may be out of range, then 1): a dwell of
// "20s" is refused with its message, not taken as 1. The new-train dialog refuses a split position of "2x" (out of
// range alone would give 0).
TEST(TrainFieldsWithALetter, ADwellOrSplitWithALetterIsRefused) {
  Folder(L"r79_fields\\");
  Program p(L"r79_fields\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  HWND edit = EditTrain(p, L"1");
  ASSERT_NE(edit, nullptr) << "no edit-train dialog";
  SendMessageW(GetDlgItem(edit, 404), BM_CLICK, 0, 0);  // current kind: goods train
  SetDlgItemTextW(edit, 170, L"20s");
  PostMessageW(edit, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(edit, IDOK));
  HWND box = BoxNumbered(pid, L"437");
  ASSERT_NE(box, nullptr) << "the dwell is taken without a word";
  WriteReviewPicture(GetDesktopWindow(), L"r79_dwell_20s.bmp");
  ASSERT_TRUE(Press(box, IDOK));
  edit = DialogWith(pid, 127);
  ASSERT_NE(edit, nullptr) << "the dialog does not come again";
  ASSERT_TRUE(Press(edit, IDCANCEL));  // the train unchanged; its composition stays for the new train

  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(368, 0), 0);
  HWND neu = DialogWith(pid, 121);
  ASSERT_NE(neu, nullptr) << "no new-train dialog";
  SetDlgItemTextW(neu, 170, L"20");  // the fields keep what was typed last
  SetDlgItemTextW(neu, 172, L"2x");
  PostMessageW(neu, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(neu, IDOK));
  box = BoxNumbered(pid, L"449");
  ASSERT_NE(box, nullptr) << "the split position is taken without a word";
  ASSERT_TRUE(Press(box, IDOK));
  neu = DialogWith(pid, 121);
  ASSERT_NE(neu, nullptr);
  ASSERT_TRUE(Press(neu, IDCANCEL));
}
