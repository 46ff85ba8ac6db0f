// What users met in the started program: the colour list back on the entry last looked at after a Cancel, and the
// new-train dialog keeping a choice over the composition dialog but remembering it for later only by OK.
#include <gtest/gtest.h>

#include <windows.h>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

int ListRow(HWND dlg) { return (int)SendDlgItemMessageW(dlg, 590, LB_GETCURSEL, 0, 0); }
bool Ticked(HWND dlg, int id) { return SendDlgItemMessageW(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

/** The dialog a menu command opens, known by one of its controls; 0 when none comes. */
HWND Opened(const Program& p, int command, int control) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return DialogWith(p.pi.dwProcessId, control);
}

}  // namespace

// The colours dialog: the user walks down the list with the arrow key, looks at an entry and cancels; the dialog
// opened again stands on that entry.
TEST(ColourListAfterCancel, TheListStandsOnTheEntryLookedAtAfterCancel) {
  Folder(L"r89_colours\\");
  Program p(L"r89_colours\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  HWND dlg = Opened(p, 432, 281);
  ASSERT_NE(dlg, nullptr) << "no colours dialog";
  const int first = ListRow(dlg);
  ASSERT_TRUE(Foreground(dlg));  // the dialog opens with the focus in its list
  for (int i = 0; i < 7; i++) Key(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return ListRow(dlg) == first + 7; })) << "the arrow key does not walk the list";
  HeldStill(dlg);
  WriteScreenPicture(L"r89_colours_walked.bmp");
  Key(VK_ESCAPE);
  ASSERT_TRUE(WaitGone(dlg)) << "Escape does not cancel the dialog";
  dlg = Opened(p, 432, 281);
  ASSERT_NE(dlg, nullptr) << "the colours dialog does not open again";
  HeldStill(dlg);
  WriteScreenPicture(L"r89_colours_again.bmp");
  EXPECT_EQ(ListRow(dlg), first + 7);
  ASSERT_TRUE(Press(dlg, IDCANCEL));
}

// The new-train dialog: the user makes it a service train that may never be split, looks at the composition and
// comes back to the choices made; cancelled, the next new train starts from the choices remembered before.
TEST(NewTrainChoices, ChoicesKeptOverTheCompositionAreRememberedOnlyByOk) {
  Folder(L"r89_newtrain\\");
  Program p(L"r89_newtrain\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  HWND neu = Opened(p, 368, 404);
  ASSERT_NE(neu, nullptr) << "no new-train dialog";
  const bool kindBefore = Ticked(neu, 402), splitBefore = Ticked(neu, 473);
  ASSERT_FALSE(kindBefore);
  SendDlgItemMessageW(neu, 402, BM_CLICK, 0, 0);
  SendDlgItemMessageW(neu, 473, BM_CLICK, 0, 0);
  ASSERT_TRUE(Ticked(neu, 402));
  ASSERT_TRUE(Press(neu, 121));
  HWND comp = DialogWith(pid, 125);
  ASSERT_NE(comp, nullptr) << "no composition dialog";
  ASSERT_TRUE(Press(comp, IDCANCEL));
  neu = DialogWith(pid, 404);
  ASSERT_NE(neu, nullptr) << "the new-train dialog does not come back";
  HeldStill(neu, 300);  // shorter than the caret's blink
  WriteScreenPicture(L"r89_newtrain_back.bmp");
  EXPECT_TRUE(Ticked(neu, 402)) << "the choice is lost over the composition";
  EXPECT_NE(Ticked(neu, 473), splitBefore);
  ASSERT_TRUE(Press(neu, IDCANCEL));
  neu = Opened(p, 368, 404);
  ASSERT_NE(neu, nullptr) << "the new-train dialog does not open again";
  HeldStill(neu, 300);  // shorter than the caret's blink
  WriteScreenPicture(L"r89_newtrain_again.bmp");
  EXPECT_EQ(Ticked(neu, 402), kindBefore) << "a cancelled choice is remembered";
  EXPECT_EQ(Ticked(neu, 473), splitBefore);
  ASSERT_TRUE(Press(neu, IDCANCEL));
}
