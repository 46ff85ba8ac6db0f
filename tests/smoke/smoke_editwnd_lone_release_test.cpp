// In the started program on the demo: the stop's dialog opened by a double click on the stop and closed by Esc, then a
// double click on the edit window's title maximises it, and the release of that double click, which lands in the
// larger client area, leaves the cursor on the stop.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const int kStopX = 32773, kStopY = 32763;  // the demo's stop on the loop's east side

/** The real mouse moved to a screen point, once the system has it there. */
bool PointerAt(POINT at) {
  MouseTo(GetDesktopWindow(), at.x, at.y);
  return WaitFor([&] {
    POINT now;
    return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
  });
}

/** A double click of the real left button at a screen point. */
bool DoubleClickAt(POINT at) {
  if (!PointerAt(at)) return false;
  for (bool down : {true, false, true, false}) LeftButton(down);
  return true;
}

}  // namespace

TEST(EditWindowLoneRelease, MaximisingByTheTitleAfterTheStopsDialogKeepsTheCursor) {
  Folder(L"lone_release\\");
  Program p(L"lone_release\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  // Cells at zoom 1; from the raster's corner the jump to the stop puts it one cell left and up of the view's middle
  // column and row.
  p.Command(p.edit, 348);
  ASSERT_TRUE(GoToCell(p, 0, 0));
  ASSERT_TRUE(GoToCell(p, kStopX, kStopY));
  const std::wstring stop = std::to_wstring(kStopX) + L"," + std::to_wstring(kStopY);
  ASSERT_EQ(CursorCell(p), stop);
  RECT client;
  GetClientRect(p.edit, &client);
  POINT at = {((client.right + 31) / 32 / 2 - 1) * 32 + 16, ((client.bottom + 15) / 16 / 2 - 1) * 16 + 8};
  ClientToScreen(p.edit, &at);

  ASSERT_TRUE(Foreground(GetAncestor(p.edit, GA_ROOT)));
  ASSERT_TRUE(DoubleClickAt(at));
  HWND dlg = DialogWith(pid, 479);
  ASSERT_NE(dlg, nullptr) << "the double click on the stop opened no stop dialog";
  ASSERT_TRUE(Foreground(dlg));
  Key(VK_ESCAPE);
  ASSERT_TRUE(WaitGone(dlg)) << "Esc left the stop's dialog open";

  const POINT title = CaptionPoint(p.edit, HTCAPTION);
  ASSERT_GE(title.x, 0) << "no title";
  ASSERT_TRUE(Foreground(GetAncestor(p.edit, GA_ROOT)));
  ASSERT_TRUE(DoubleClickAt(title));
  ASSERT_TRUE(WaitFor([&] { return IsZoomed(p.edit) != FALSE; })) << "the title's double click did not maximise";
  HeldStill(p.edit);
  WriteScreenPicture(L"lone_release_maximised.bmp");
  RECT shown;
  GetClientRect(p.edit, &shown);
  POINT inside = title;
  ScreenToClient(p.edit, &inside);
  ASSERT_TRUE(PtInRect(&shown, inside)) << "the release did not land in the client area: the test shows nothing";
  EXPECT_EQ(CursorCell(p), stop) << "the release of the title's double click moved the cursor";
}
