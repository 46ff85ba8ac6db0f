// Starting a train its depot track cannot take: a tram made in the demo's depot. Both ways of starting it say why it
// stays, and the start dialog names the train the new-train dialog made. Read back from the dialogs' fields and the
// message boxes' captions.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"

namespace {

std::wstring FieldText(HWND dlg, int id) {
  wchar_t buf[64] = L"";
  GetDlgItemTextW(dlg, id, buf, 64);
  return buf;
}

/** Presses OK of message box number (its caption's end); false when none comes. */
bool Acknowledge(DWORD pid, const wchar_t* number) {
  HWND box = BoxNumbered(pid, number);
  return box && Press(box, IDOK);
}

}  // namespace

TEST(TrainStartRefused, ATramInARailDepotSaysWhyItDoesNotLeave) {
  Folder(L"r16_tram\\");
  Program p(L"r16_tram\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  // The demo train's composition for the new one: its edit dialog (Trains, Edit trains, 1/1) opened and cancelled.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(372, 0), 0);
  HWND ask = DialogWith(pid, 141);
  ASSERT_NE(ask, nullptr) << "no edit trains dialog";
  SetDlgItemTextW(ask, 140, L"1");
  SetDlgItemTextW(ask, 141, L"1");
  ASSERT_TRUE(Press(ask, IDOK));
  HWND edit = DialogWith(pid, 127);
  ASSERT_NE(edit, nullptr) << "no edit-train dialog";
  ASSERT_TRUE(Press(edit, IDCANCEL));

  // Trains, New train: a tram (Track system: Tramway), Create and start.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(368, 0), 0);
  HWND neu = DialogWith(pid, 121);
  ASSERT_NE(neu, nullptr) << "no new-train dialog";
  const std::wstring number = FieldText(neu, 140);
  ASSERT_FALSE(number.empty());
  SendMessageW(GetDlgItem(neu, 427), BM_CLICK, 0, 0);
  ASSERT_TRUE(Press(neu, 120));
  EXPECT_TRUE(Acknowledge(pid, L"469")) << "Create and start says nothing";

  // Trains, Start trains names that train without typing; OK says why it stays, and the dialog comes again.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(369, 0), 0);
  HWND start = DialogWith(pid, 470);
  ASSERT_NE(start, nullptr) << "no start dialog";
  EXPECT_EQ(FieldText(start, 140), L"1");
  EXPECT_EQ(FieldText(start, 141), number);
  SetDlgItemTextW(start, 141, number.c_str());
  ASSERT_TRUE(Press(start, IDOK));
  EXPECT_TRUE(Acknowledge(pid, L"469")) << "the start command does not say why";
  HWND again = DialogWith(pid, 470);
  ASSERT_NE(again, nullptr) << "the start dialog does not come again";
  ASSERT_TRUE(Press(again, IDCANCEL));
}
