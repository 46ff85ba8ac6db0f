// Trains and signals in the started program: a train held by a signal at the foot of a ramp goes on once the user
// clears the signal; and trains bound for a depot track meet signal elements whose depot-track lists let them
// through or hold them, ahead of a crossing as at the signal. Read back from the screen and the event list.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "network/dep.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/sig.h"
#include "platform/text.h"
#include "sim/zug.h"
#include "smoke/smoke_eventlist.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const CellCode kWE = 0x0000, kNS = 0x0001;
const CellCode kCross = 0x0020;        // a crossing of the two straight lines
const CellCode kRampDownN = 0x00D0;    // going down a level for trains moving north
const CellCode kRampUpS = 0x00B9;      // its lower end, leading back up for trains moving south
const CellCode kDepotWE = 0x0088;      // a depot track's entry on west-east track
const uint32_t kVehicle = 0x18701;

/** A main signal showing stop for trains moving in direction index dir (0 north .. 3 east). */
CellCode MainStop(int dir) { return CellCode(56 * 8 + dir); }

/** A part of the edit window at zoom 1 (32 x 16 pixels a cell): w x h cells from cell (x, y), as shown now. */
std::vector<uint32_t> Cells(HWND edit, int x, int y, int w, int h) { return ScreenRect(edit, 32 * x, 16 * y, 32 * w, 16 * h); }

/** Line 1's train number, found in the layout being built. */
ZugRec* Train(uint32_t number) {
  int found = 0;
  ZugRec* t = FindZugPos((uint32_t)FindLinByName(L"1"), number, &found);
  return found ? t : nullptr;
}

/** The event list's rows as its copy button gives them; the list stays open. */
std::wstring CopiedRows(HWND list) {
  PutClipboardText(L"-");
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(list, WM_COMMAND, MAKEWPARAM(104, BN_CLICKED), (LPARAM)GetDlgItem(list, 104), SMTO_NORMAL,
                           20000, &answer))
    return L"";
  std::wstring text;
  WaitFor([&] { return (text = ClipboardText()).find(L"\r\n") != std::wstring::npos; });
  return text;
}

//--- A signal at the foot of a ramp

const int kRampX = 5, kRampY = 6, kSignalY = 5;

/**
 * A north-south line at level 0 that goes down a ramp at (5, 6) to level -1, where a main signal at (5, 5) shows stop
 * while its installation is occupied; the track at level -1 ends at (5, 1). A one-cell train runs north towards the
 * ramp and reports once it has waited two seconds.
 */
void RampLayout() {
  for (int y = kRampY + 1; y <= 12; y++) SetNetz(kRampX, y, 0, kNS);
  SetNetz(kRampX, kRampY, 0, kRampDownN);
  SetNetz(kRampX, kRampY, -1, kRampUpS);
  for (int y = 1; y < kSignalY; y++) SetNetz(kRampX, y, -1, kNS);
  SigAnlData a{};
  a.name = L"Ramp";
  a.max = a.threshold = a.count = 1;
  uint32_t nr = 0;
  ASSERT_EQ(SetSigAnl(0, &a, &nr), 0);
  SetNetz(kRampX, kSignalY, -1, MainStop(0));
  ASSERT_EQ(NewSigElem(kRampX, kSignalY, -1, 0, MainStop(0)), 0);
  const uint32_t whenFree[] = {nr};  // proceed while the installation is free
  SigElemData d{};
  d.name = L"Foot";
  d.type = 1;
  d.tokenCount = 1, d.tokens = whenFree;
  ASSERT_EQ(SetSigElemData(kRampX, kSignalY, -1, &d), 0);
  AddTrain(1, 1, kRampX, 10, 0, 0, -1, kNS, kVehicle);
  ZugRec* t = Train(1);
  ASSERT_NE(t, nullptr);
  t->maxWait = 2;
}

// The train stands on the ramp before the red signal below it; the user goes down a level, puts the cursor on the
// signal and switches its installation with F4: the signal clears and the train runs on to the end of the track.
TEST(RampSignal, TheTrainHeldAtTheFootOfARampGoesOnWhenTheSignalClears) {
  SaveLayout(Folder(L"r2_ramp_signal\\"), L"ramp.nt3", RampLayout);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r2_ramp_signal\\", L"ramp.nt3 /Q");
  ASSERT_TRUE(p.Ok());
  // Held long enough to have tried the signal more than once: its longest wait is in the event list.
  std::wstring caption;
  HWND list = EventListWith(p, 1, &caption);
  ASSERT_NE(list, nullptr) << "the event list should hold the train's long wait alone, and reads \"" << Narrow(caption)
                           << "\"";
  const std::wstring rows = CopiedRows(list);
  EXPECT_NE(rows.find(GetText(4517)), std::wstring::npos) << Narrow(rows);
  ASSERT_TRUE(Press(list, IDCANCEL));

  p.Command(p.edit, 342);  // one level down
  KeyPresses(p.edit, VK_RIGHT, kRampX), KeyPresses(p.edit, VK_DOWN, kSignalY);
  const std::vector<COLORREF> end = Settled(p.edit, 32 * kRampX, 16, 32, 32);  // the last two cells of the track
  WriteScreenPicture(L"r2_ramp_signal_held.bmp");
  KeyPresses(p.edit, VK_F4, 1);
  const bool arrived = WaitFor([&] {
    const std::vector<uint32_t> now = Cells(p.edit, kRampX, 1, 1, 2);
    return std::vector<COLORREF>(now.begin(), now.end()) != end;
  });
  WriteScreenPicture(L"r2_ramp_signal_cleared.bmp");
  EXPECT_TRUE(arrived) << "the train did not go on when the signal cleared";
}

//--- Signals with depot-track lists

const int kLetThroughY = 3, kHeldY = 8;
const int kCrossX = 6, kSignalX = 8, kDepotX = 12;

/**
 * Two rows, each a three-cell train of line 1 bound for a depot track at the row's end, running east over a
 * crossing to a main signal showing stop: on the upper row the element's depot-track list lets the train's track
 * through; on the lower row it stops trains bound for that track (and lets the others through). Neither train has
 * the track in its timetable, so entering it is in the event list, and each reports once it has waited two seconds.
 */
void DepotSignalLayout() {
  const struct {
    int y, track;
    uint32_t flags;
  } kRows[] = {{kLetThroughY, 1, SEF_DEP_EXCLUDE}, {kHeldY, 2, SEF_DEP_SELECT | SEF_LIN_EXCLUDE}};
  uint32_t number = 1;
  for (const auto& r : kRows) {
    for (int x = 1; x < kDepotX; x++) SetNetz(x, r.y, 0, x == kCrossX ? kCross : kWE);
    SetNetz(kDepotX, r.y, 0, kDepotWE);
    DepotGleisRec g{};
    g.x = kDepotX, g.y = r.y, g.track = r.track, g.dir = 8;
    ASSERT_EQ(AddDepGl(1, L"East", L"E", g), 0);
    SetNetz(kSignalX, r.y, 0, MainStop(3));
    ASSERT_EQ(NewSigElem(kSignalX, r.y, 0, 0, MainStop(3)), 0);
    const uint32_t pairs[] = {1, (uint32_t)r.track};
    SigElemData d{};
    d.type = 1;
    d.flags = r.flags;
    d.pairCount = 2, d.pairs = pairs;
    ASSERT_EQ(SetSigElemData(kSignalX, r.y, 0, &d), 0);
    SetNetz(kSignalX, r.y, 0, MainStop(3));  // stop, whatever its own condition would show
    AddTrain(number, 3, kCrossX - 1, r.y, 0, 1, 0, kWE, kVehicle);
    ZugRec* t = Train(number++);
    ASSERT_NE(t, nullptr);
    t->flags |= ZF_TO_DEPOT;
    t->destDepot = 1;
    t->destTrack = (uint16_t)r.track;
    t->maxWait = 2;
  }
}

// The train whose track the list lets through reserves over the crossing, passes the red signal and enters its
// depot track; the one the list holds waits before the crossing without reserving it, so its cells beyond look as
// the other row's do.
TEST(DepotTrackSignal, TheListLetsOneTrainThroughAndHoldsTheOtherBeforeTheCrossing) {
  SaveLayout(Folder(L"r2_depot_signal\\"), L"depot.nt3", DepotSignalLayout);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r2_depot_signal\\", L"depot.nt3 /Q");
  ASSERT_TRUE(p.Ok());
  std::wstring caption;
  HWND list = EventListWith(p, 2, &caption);
  ASSERT_NE(list, nullptr) << "the event list reads \"" << Narrow(caption) << "\"";
  WriteReviewPicture(list, L"r2_depot_signal_events.bmp");
  const std::wstring rows = CopiedRows(list);
  ASSERT_TRUE(Press(list, IDCANCEL));
  EXPECT_NE(rows.find(GetText(4510)), std::wstring::npos) << "the train let through never entered its depot track: "
                                                          << Narrow(rows);
  // The crossing, the cell after it and the signal, on the row the train left and on the row held before them.
  const int w = kSignalX - kCrossX + 1;
  std::vector<uint32_t> passed, held;
  const bool alike = WaitFor([&] {
    passed = Cells(p.edit, kCrossX, kLetThroughY, w, 1);
    held = Cells(p.edit, kCrossX, kHeldY, w, 1);
    return passed == held && Varied(std::vector<COLORREF>(passed.begin(), passed.end()));
  });
  WriteScreenPicture(L"r2_depot_signal_run.bmp");
  EXPECT_TRUE(alike) << "the held train went past the crossing";
}

}  // namespace
