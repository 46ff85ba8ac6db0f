// What a user meets on the first day with the demo's train: the counting switch's hint gives a reset time the field
// takes; a train split from its tail runs on with its front part while the rear part waits to be coupled, and the
// event list says so; a train created and started leaves its depot; commands that cannot act say why. Read back from
// the dialogs' fields, their captions and message boxes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/text.h"
#include "network/netz.h"
#include "network/wei.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

std::wstring Field(HWND dlg, int id) {
  wchar_t buf[256] = L"";
  SendDlgItemMessageW(dlg, id, WM_GETTEXT, 256, (LPARAM)buf);
  return buf;
}

}  // namespace

// Split from its tail (Edit train, Separate, -1) while followed, and neither part followed on: the front part, with the
// line's highest free number, runs on; the rear part waits to be coupled, and the event list tells why it stands.
TEST(FirstDay, ATrainSplitFromItsTailRunsOnWithItsFrontPart) {
  Folder(L"r8_split\\");
  Program p(L"r8_split\\", L"/Q");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(FollowOutOfTheDepot(p)) << "the train does not leave its depot";
  // Well out on the loop, past the switch beside the depot, where nothing ahead refuses a split.
  ASSERT_TRUE(WaitFor([&] { return _wtof(Distance(p.edit).c_str()) >= 0.25; }, 2 * kWaitMs));
  HWND edit = EditTrain(p, L"1");
  ASSERT_NE(edit, nullptr) << "no edit-train dialog";
  ASSERT_TRUE(Press(edit, 127));
  HWND sep = DialogWith(pid, 140);
  ASSERT_NE(sep, nullptr) << "no separation dialog";
  SetDlgItemTextW(sep, 140, L"-1");
  ASSERT_TRUE(Press(sep, IDOK));
  HWND which = DialogWith(pid, 122);
  HWND box = which ? nullptr : FindWindowOf(pid, L"#32770", 0, true);
  ASSERT_NE(which, nullptr) << "no question which part to follow; shown: " << Narrow(box ? Caption(box) : L"");
  ASSERT_TRUE(Press(which, 122));  // neither

  ASSERT_TRUE(FollowTrain(p, L"99999")) << "no front part numbered 99999";
  const std::wstring from = Distance(p.edit);
  EXPECT_TRUE(WaitFor([&] { return Distance(p.edit) != from; }, 2 * kWaitMs)) << "the front part does not move";
  // Round the loop it comes onto the rear part, which waits for it, and the two run on as one train, number 1.
  EXPECT_TRUE(WaitFor([&] { return Distance(p.edit).empty(); }, 8 * kWaitMs)) << "the front part was not coupled";
  ASSERT_TRUE(FollowTrain(p, L"1")) << "no train 1";
  const std::wstring joint = Distance(p.edit);
  EXPECT_TRUE(WaitFor([&] { return Distance(p.edit) != joint; }, 2 * kWaitMs)) << "the coupled train does not move";
}

namespace {

/**
 * The demo's north-west corner at the raster's top left: a row running west onto two curve pieces and on south. On
 * the lower curve piece stands a one-car train waiting to be coupled, its way turned within its cell (it came from
 * the upper piece); train 2 runs west along the row towards it.
 */
void CornerLayout() {
  for (int x = 6; x <= 11; x++) SetNetz(x, 4, 0, 0x0000);
  SetNetz(5, 4, 0, 0x021F);
  SetNetz(4, 5, 0, 0x021B);
  for (int y = 6; y <= 12; y++) SetNetz(4, y, 0, 0x0001);
  AddTrain(1, 1, 4, 5, 0, 0, 1, 0x021B, 0x18701);
  AddTrain(2, 2, 7, 4, 0, -1, 0, 0x0000, 0x18701);
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    if (t->number != 1) continue;
    t->flags |= ZF_COUPLE_WAIT;
    ZugCells(t)[1].x = 5, ZugCells(t)[1].y = 4;
  }
}

}  // namespace

// Where a split leaves a one-car part on a curve, the other part coming round meets it from behind: the two are
// coupled and run on as train 1 (they stood for good before, the arriving one polling behind without a word).
TEST(FirstDay, ATrainWaitingToBeCoupledOnACurveIsCoupledFromBehind) {
  SaveLayout(Folder(L"r8_corner\\"), L"corner.nt3", CornerLayout);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r8_corner\\", L"corner.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(FollowTrain(p, L"2")) << "train 2 cannot be followed";
  EXPECT_NE(Caption(p.edit).find(L" 1/2. "), std::wstring::npos) << Narrow(Caption(p.edit));
  p.Command(p.main, 384);  // Simulation, Start/Stop
  EXPECT_TRUE(WaitFor([&] { return Caption(p.edit).find(L" 1/1. ") != std::wstring::npos; }, 2 * kWaitMs))
      << "not coupled: " << Narrow(Caption(p.edit));
}

namespace {

/** Opens the switch at the cursor (Edit object) and chooses the counting type: the counting switch's dialog. */
HWND CountingSwitchDialog(const Program& p) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(501, 0), 0);
  HWND typ = DialogWith(p.pi.dwProcessId, 125);
  if (!typ || !Press(typ, 125)) return nullptr;  // the type buttons' sixth: counting
  return DialogWith(p.pi.dwProcessId, 144);
}

}  // namespace

// The counting switch's dialog hints how a reset time carries weekdays: typed as the hint shows it, the time is taken
// without a message and shown back alike.
TEST(FirstDay, TheCountingSwitchTakesTheResetTimeItsHintShows) {
  SaveLayout(Folder(L"r8_counting\\"), L"counting.nt3", [] {
    SetNetz(0, 0, 0, 0x0036);
    ASSERT_EQ(AddWei(0, 0, 0, 0, 1, 2, 0x40, 0, 1, 11, 0), 0);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r8_counting\\", L"counting.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  HWND dlg = CountingSwitchDialog(p);
  ASSERT_NE(dlg, nullptr) << "no counting switch dialog";
  const std::wstring hint = Field(dlg, 197);
  const size_t at = hint.find(L"e.g. ");
  ASSERT_NE(at, std::wstring::npos) << Narrow(hint);
  std::wstring example = hint.substr(at + 5);
  while (!example.empty() && example.back() == L'.') example.pop_back();
  SetDlgItemTextW(dlg, 140, L"2");
  SetDlgItemTextW(dlg, 141, L"1");
  SetDlgItemTextW(dlg, 143, L"0");
  SetDlgItemTextW(dlg, 144, example.c_str());
  SetDlgItemTextW(dlg, 145, L"1");
  ASSERT_TRUE(Press(dlg, IDOK));
  HWND box = FindWindowOf(p.pi.dwProcessId, L"#32770", 2000, true);
  if (box && !GetDlgItem(box, 144)) {
    ADD_FAILURE() << "\"" << Narrow(example) << "\" refused: " << Narrow(Caption(box));
    Press(box, IDOK);
    if (HWND again = DialogWith(p.pi.dwProcessId, 144)) Press(again, IDCANCEL);
    return;
  }
  dlg = CountingSwitchDialog(p);
  ASSERT_NE(dlg, nullptr) << "the counting switch dialog does not come again";
  EXPECT_EQ(Field(dlg, 144), example);
  ASSERT_TRUE(Press(dlg, IDCANCEL));
}

namespace {

/**
 * Trains, New train, with the demo train's composition (the dialog keeps the last one it showed: the edit dialog of
 * train 1 opened and cancelled first), Create and start; the new train's number.
 */
std::wstring CreateAndStart(const Program& p) {
  HWND edit = EditTrain(p, L"1");
  if (!edit || !Press(edit, IDCANCEL)) return L"";
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(368, 0), 0);
  HWND neu = DialogWith(p.pi.dwProcessId, 121);
  if (!neu) return L"";
  const std::wstring number = Field(neu, 140);
  if (!Press(neu, 120)) return L"";
  return number;
}

/** The two status letters of train number of line 1 as its edit dialog shows them; empty when it does not open. */
std::wstring Status(const Program& p, const std::wstring& number) {
  HWND e = EditTrain(p, number.c_str());
  if (!e) return L"";
  const std::wstring s = Field(e, 195);
  Press(e, IDCANCEL);
  return s;
}

}  // namespace

// Create and start: the new train leaves its depot and runs, no further command needed.
TEST(FirstDay, ANewTrainCreatedAndStartedLeavesItsDepot) {
  Folder(L"r8_create\\");
  Program p(L"r8_create\\", L"/Q");
  ASSERT_TRUE(p.Ok());
  const std::wstring number = CreateAndStart(p);
  ASSERT_FALSE(number.empty()) << "no new train";
  HWND box = FindWindowOf(p.pi.dwProcessId, L"#32770", 2000, true);
  ASSERT_EQ(box, nullptr) << Narrow(Caption(box));
  const wchar_t running = GetText(19011)[0];
  std::wstring s;
  EXPECT_TRUE(WaitFor([&] { return (s = Status(p, number)).size() == 2 && s[0] == running; }, 2 * kWaitMs))
      << "the new train does not run: " << Narrow(s);
}

// With the clock stopped, a train created and started waits on its depot track: Turn says why it cannot turn it,
// and To the depot sends it home (its status shows it), which it reaches once the clock runs; there it stays.
TEST(FirstDay, ATrainOnItsDepotTrackSaysWhyItDoesNotTurn) {
  Folder(L"r8_depottrack\\");
  Program p(L"r8_depottrack\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  const std::wstring number = CreateAndStart(p);
  ASSERT_FALSE(number.empty()) << "no new train";
  HWND edit = EditTrain(p, number.c_str());
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(Press(edit, 124));  // Turn
  HWND box = FindWindowOf(pid, L"#32770", kWaitMs, true);
  ASSERT_NE(box, nullptr) << "Turn says nothing";
  ASSERT_TRUE(WaitAnswering(box));
  EXPECT_TRUE(CaptionEndsWith(box, L"477")) << Narrow(Caption(box));
  ASSERT_TRUE(Press(box, IDOK));

  edit = EditTrain(p, number.c_str());
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(Press(edit, 122));  // To the depot
  const std::wstring heading = GetText(19010);
  std::wstring s = Status(p, number);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_TRUE(s[1] == heading[0] || s[1] == heading[1]) << "not heading for its depot: " << Narrow(s);
  // A Start now is refused: the train is not in its depot yet.
  HWND start = AskTrain(p, 369, 470, number.c_str());
  ASSERT_NE(start, nullptr) << "no start dialog";
  ASSERT_TRUE(Press(start, IDOK));
  box = FindWindowOf(pid, L"#32770", kWaitMs, true);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(WaitAnswering(box));
  EXPECT_TRUE(CaptionEndsWith(box, L"424")) << Narrow(Caption(box));
  ASSERT_TRUE(Press(box, IDOK));
  if (HWND again = DialogWith(pid, 470)) Press(again, IDCANCEL);
  // The clock runs (Simulation, Start/Stop): the train runs home and stays in its depot.
  p.Command(p.main, 384);
  const wchar_t depot = GetText(19012)[0];
  EXPECT_TRUE(WaitFor([&] { return (s = Status(p, number)).size() == 2 && s[0] == depot; }, 4 * kWaitMs))
      << "the train does not reach its depot: " << Narrow(s);
}
