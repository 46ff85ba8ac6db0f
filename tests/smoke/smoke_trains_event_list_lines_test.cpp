// The event list in the started program: a train that runs on a line other than its own stops at the end of
// its track, and the list names its own line first and the line it runs on second. Read back through the
// list's copy button, and its picture kept for review.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "network/lin.h"
#include "network/netz.h"
#include "platform/text.h"
#include "sim/zug.h"
#include "smoke/smoke_eventlist.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** Line 1's train 1, sent on line 2, on a straight piece of track that ends four cells ahead of it. */
void LineTrainLayout() {
  for (int x = 1; x <= 8; x++) SetNetz(x, 3, 0, 0x0000);
  AddTrain(1, 1, 4, 3, 0, 1, 0, 0x0000, 0x18701);
  ASSERT_EQ(AddLin(L"2", 0, 0), 0);
  int found = 0;
  ZugRec* t = FindZugPos((uint32_t)FindLinByName(L"1"), 1, &found);
  ASSERT_TRUE(found);
  t->curLine = (uint32_t)FindLinByName(L"2");
}

/** A line name as the list's columns show it: right-aligned in twelve places. */
std::wstring Column(const wchar_t* name) {
  std::wstring s(12 - wcslen(name), L' ');
  return s + name;
}

TEST(EventListLines, OwnLineFirstThenTheLineTheTrainRunsOn) {
  SaveLayout(Folder(L"event_lines\\"), L"lines.nt3", LineTrainLayout);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"event_lines\\", L"lines.nt3 /Q");
  ASSERT_TRUE(p.Ok());
  // The event list (command 430) counts its entries in its caption; while it is empty a note comes instead.
  std::wstring caption;
  HWND list = EventListWith(p, 1, &caption);
  ASSERT_NE(list, nullptr) << "the event list reads \"" << Narrow(caption) << "\"";
  WriteReviewPicture(list, L"event_list_lines.bmp");
  // Copy (104): the rows as the list shows them, one a line. Sent, not posted: the clipboard is read only once
  // the copy is done, so that the program never finds it held open by this test.
  PutClipboardText(L"-");
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(list, WM_COMMAND, MAKEWPARAM(104, BN_CLICKED), (LPARAM)GetDlgItem(list, 104),
                                  SMTO_NORMAL, 20000, &answer));
  std::wstring text;
  ASSERT_TRUE(WaitFor([&] { return (text = ClipboardText()).find(L"\r\n") != std::wstring::npos; })) << "nothing copied";
  EXPECT_NE(text.find(Column(L"1") + L" " + Column(L"2") + L" "), std::wstring::npos) << Narrow(text);
  EXPECT_TRUE(Press(list, IDCANCEL));
}

}  // namespace
