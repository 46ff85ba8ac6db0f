// Steps a user meets in the started program: the switch question of a train followed by a window on another level
// (the window shows the switch while it asks, then goes back; answered "follow without manual control" the train runs
// on without asking again), a click in the layout after a list dialog and another dialog, and the display options'
// random-colour and colour-mark checks, which change the drawing and the indicators and are kept after a restart.
// Read back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "network/netz.h"
#include "objects/dwx.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "views/statusbar.h"

namespace {

/** The pixels of a whole client area from the screen, once they have held still (drawn whole). */
std::vector<COLORREF> Still(HWND hwnd) {
  const std::vector<uint32_t> px = HeldStill(hwnd);
  return std::vector<COLORREF>(px.begin(), px.end());
}

/** Waits for the whole client area to show want: a window drawn anew is read only once it shows it. */
bool Shows(HWND hwnd, const std::vector<COLORREF>& want) {
  return WaitFor([&] {
    const std::vector<uint32_t> px = ClientNow(hwnd);
    return std::vector<COLORREF>(px.begin(), px.end()) == want;
  });
}

/** A status field of the main window as the screen shows it. */
std::vector<COLORREF> Field(const Program& p, int f) {
  const RECT r = StatusFieldRect(f);
  const std::vector<uint32_t> px = ScreenRect(p.main, r.left, r.top, r.right - r.left, r.bottom - r.top);
  return std::vector<COLORREF>(px.begin(), px.end());
}

//--- The switch question of a train followed on another level

/**
 * The share (0..1) of a window's client pixels, outside the window over (when given), that differ from the most
 * common one: how much of the layout it shows. -1 when unreadable.
 */
double ShownShare(HWND hwnd, HWND over) {
  int w = 0, h = 0;
  const std::vector<COLORREF> px = ClientPixels(hwnd, &w, &h);
  RECT hide = {0, 0, 0, 0};
  if (over && GetWindowRect(over, &hide)) MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&hide), 2);
  std::map<COLORREF, size_t> counts;
  size_t seen = 0, most = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      if (x >= hide.left && x < hide.right && y >= hide.top && y < hide.bottom) continue;
      most = std::max(most, ++counts[px[(size_t)y * w + x]]);
      seen++;
    }
  return seen ? double(seen - most) / double(seen) : -1;
}

/** Waits up to ms for the shown share to satisfy ok; the last share seen. */
template <class Ok>
double WaitShown(HWND hwnd, HWND over, Ok ok) {
  double share = -1;
  WaitFor([&] { return ok(share = ShownShare(hwnd, over)); }, kWaitMs);
  return share;
}

// The demo's train followed with manual control by a window that keeps its own level, one level below the train:
// at the switch the window shows the switch's level while it asks, and afterwards its own level again. Answered with
// "follow without manual control" the train runs on through the demo's further switches without asking again.
TEST(Steps, SwitchQuestionOnAnotherLevelThenPlainFollowing) {
  Folder(L"steps_ask\\");
  Program p(L"steps_ask\\", L"/Q");  // the demo, its train running
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(FollowOutOfTheDepot(p)) << "the train does not leave its depot";
  p.Command(p.main, 384);  // the clock stops while the following is set up
  HWND follow = FollowDialogDrivenByHand(p);
  ASSERT_NE(follow, nullptr) << "no follow dialog";
  SendMessageW(GetDlgItem(follow, 472), BM_SETCHECK, BST_CHECKED, 0);  // the window keeps its level
  ASSERT_TRUE(Press(follow, IDOK));
  // Each share is read once the window has held still: on a busy machine the place where the dialog stood, or a
  // frame not yet shown, can stand on the screen a good while, and a share read then would set the measures wrong.
  HeldStill(p.edit);
  const double trainShare = ShownShare(p.edit, nullptr);
  p.Command(p.edit, 342);  // one level down, where the demo has less near the train
  // The share of drawn pixels tells the levels apart: the demo's track is sparse, and below it lies nothing.
  const double half = trainShare / 2;
  WaitShown(p.edit, nullptr, [&](double s) { return s >= 0 && s < half; });
  HeldStill(p.edit);
  const double belowShare = ShownShare(p.edit, nullptr);
  WriteScreenPicture(L"steps_below.bmp");
  ASSERT_GT(trainShare, 0) << "nothing drawn on the train's level";
  ASSERT_LT(belowShare, half) << "the window does not show the level below: " << belowShare << " of its pixels drawn, "
                              << trainShare << " on the train's level";
  p.Command(p.main, 384);  // on again

  HWND ask = DialogWith(pid, 125, 2 * kWaitMs);
  ASSERT_NE(ask, nullptr) << "the train never asked at its switch";
  // While it asks, the window shows the switch's level, where the track is (around the question, which covers the
  // switch itself).
  const double some = belowShare + trainShare / 10;
  const double asking = WaitShown(p.edit, ask, [&](double s) { return s > some; });
  WriteScreenPicture(L"steps_switch_level.bmp");
  EXPECT_GT(asking, some) << "the window does not show the switch's level while it asks: " << asking
                          << " of its pixels drawn around the question, " << belowShare << " on the level below, "
                          << trainShare << " on the train's level";
  const std::wstring before = Distance(p.edit);
  ASSERT_TRUE(Press(ask, 124)) << "the answer was not taken";  // follow without manual control
  // Back on its own level, as the follow options ask.
  const double after = WaitShown(p.edit, nullptr, [&](double s) { return s >= 0 && s < half; });
  EXPECT_LT(after, half) << "the window did not go back to its level";
  WriteScreenPicture(L"steps_back_below.bmp");

  // The train runs on a long way (2 km, through the demo's further switches) without another question.
  const double from = _wtof(before.c_str());
  HWND again = nullptr;
  WaitFor([&] {
    again = FindWindowOf(pid, L"#32770", 0, true);
    return again || _wtof(Distance(p.edit).c_str()) >= from + 2.0;
  }, 4 * kWaitMs);
  EXPECT_EQ(again, nullptr) << "the train asked again";
  EXPECT_GE(_wtof(Distance(p.edit).c_str()), from + 2.0) << "the train did not run on, or is no longer followed";
}

//--- A click after a list dialog

// The cursor position as the main window's cursor field shows it, once it holds still.
std::vector<COLORREF> CursorField(const Program& p) {
  const RECT r = StatusFieldRect(23);
  return Settled(p.main, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A list dialog ended from its list by a double click on a row (the list of Dwx points, which goes to the point),
// then another dialog ended with OK: the next press of the button in the layout moves the cursor there, as every
// press does.
TEST(Steps, AClickAfterAListDialogAndAnotherDialogReachesTheLayout) {
  const std::wstring dir = Folder(L"steps_click\\");
  SaveLayout(dir, L"click.nt3", [] {
    for (int x = 0; x <= 12; x++) SetNetz(x, 5, 0, 0x0000);
    ASSERT_EQ(DwxCreate(8, 5, 0, 0, 0x3, L"A"), 0);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"steps_click\\", L"click.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  const std::vector<COLORREF> start = CursorField(p);
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(424, 0), 0);  // Lists, Dwx points
  HWND list = DialogWith(pid, 590);
  ASSERT_NE(list, nullptr) << "no list of Dwx points";
  HWND rows = GetDlgItem(list, 590);
  SendMessageW(rows, LB_SETCURSEL, 0, 0);
  PostMessageW(list, WM_COMMAND, MAKEWPARAM(590, LBN_DBLCLK), (LPARAM)rows);  // as a double click on the row
  ASSERT_TRUE(WaitGone(list)) << "the row did not end the list";
  EXPECT_TRUE(WaitFor([&] { return CursorField(p) != start; }, kWaitMs)) << "the cursor did not go to the point";

  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(340, 0), 0);  // Options, display
  HWND options = DialogWith(pid, 480);
  ASSERT_NE(options, nullptr) << "no display options";
  ASSERT_TRUE(Press(options, IDOK));

  const std::vector<COLORREF> before = CursorField(p);
  RECT rc;
  GetClientRect(p.edit, &rc);
  const LPARAM at = MAKELPARAM(rc.right / 4, rc.bottom / 4);  // a cell away from the cursor in the middle
  // The press itself puts the cursor there (and would place the palette's symbol in cursor mode): it is read while
  // the button is held, before the release, which sets the cursor too.
  PostMessageW(p.edit, WM_LBUTTONDOWN, MK_LBUTTON, at);
  const bool moved = WaitFor([&] { return CursorField(p) != before; }, kWaitMs);
  WriteScreenPicture(L"steps_click.bmp");
  EXPECT_TRUE(moved) << "the press did not reach the layout";
  PostMessageW(p.edit, WM_LBUTTONUP, 0, at);
}

//--- The display options' colour checks

/** Opens the display options, sets the random-colour and colour-mark checks (480..482) and takes OK; their states before. */
std::vector<bool> SetColourChecks(const Program& p, bool on) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(340, 0), 0);  // Options, display
  HWND d = DialogWith(p.pi.dwProcessId, 480);
  std::vector<bool> was;
  if (!d) {
    ADD_FAILURE() << "no display options";
    return was;
  }
  for (int id = 480; id <= 482; id++) {
    was.push_back(SendMessageW(GetDlgItem(d, id), BM_GETCHECK, 0, 0) == BST_CHECKED);
    SendMessageW(GetDlgItem(d, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  EXPECT_TRUE(Press(d, IDOK));
  return was;
}

std::vector<std::vector<COLORREF>> Indicators(const Program& p) {
  std::vector<std::vector<COLORREF>> f;
  for (int field = 13; field <= 15; field++) f.push_back(Field(p, field));
  return f;
}

// The random colours and the two colour marks are on in a new program; switched off in the display options the
// layout is drawn without them and their indicators say so, and a program started again keeps them off.
TEST(Steps, ColourChecksChangeTheDrawingAndAreKept) {
  Folder(L"steps_colours\\");
  std::vector<COLORREF> with, without;
  std::vector<std::vector<COLORREF>> onFields, offFields;
  {
    Program p(L"steps_colours\\", L"/Q /STOP");  // the demo, standing still
    ASSERT_TRUE(p.Ok());
    p.keepFolder = true;
    with = Still(p.edit);
    onFields = Indicators(p);
    EXPECT_EQ(SetColourChecks(p, false), std::vector<bool>(3, true)) << "not on in a new program";
    RECT rc;
    GetClientRect(p.edit, &rc);
    Settled(p.edit, 0, 0, rc.right, rc.bottom, &with);
    without = Still(p.edit);
    EXPECT_NE(without, with) << "the drawing did not change";
    WaitFor([&] { return Indicators(p) != onFields; }, kWaitMs);
    offFields = Indicators(p);
    for (int i = 0; i < 3; i++) EXPECT_NE(offFields[i], onFields[i]) << "indicator " << 6 + i;
    WriteScreenPicture(L"steps_colours_off.bmp");
  }
  Program p(L"steps_colours\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  EXPECT_TRUE(Shows(p.edit, without)) << "started again, the layout is drawn with the colours";
  EXPECT_TRUE(WaitFor([&] { return Indicators(p) == offFields; })) << "started again, the indicators say otherwise";
  WriteScreenPicture(L"steps_colours_kept.bmp");
  EXPECT_EQ(SetColourChecks(p, true), std::vector<bool>(3, false)) << "the checks were not kept";
  EXPECT_TRUE(Shows(p.edit, with)) << "switched on again, not the first picture";
}

}  // namespace
