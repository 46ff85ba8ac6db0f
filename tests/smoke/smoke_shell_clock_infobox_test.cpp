// The shell's own windows as a user meets them: the clock window's close box, and the pointer over the info box
// of a load that stands behind a question.
#include <gtest/gtest.h>

#include <string>

#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "ui/classes.h"

namespace {

/** A screen point of the window's caption that the window calls its close box; false when it has none. */
bool CloseBoxPoint(HWND w, POINT* at) {
  RECT r;
  GetWindowRect(w, &r);
  for (int y = r.top; y < r.top + 40 && y < r.bottom; y++)
    for (int x = r.right - 1; x >= r.left; x--) {
      DWORD_PTR hit = 0;
      if (SendMessageTimeoutW(w, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, kWaitMs, &hit) && hit == HTCLOSE) {
        *at = {x, y};
        return true;
      }
    }
  return false;
}

/** A left click of the real mouse at a screen point. */
void ClickAt(POINT p) {
  SetCursorPos(p.x, p.y);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

TEST(ShellWindows, TheClockWindowClosesAtItsCloseBoxAndOpensAgain) {
  Folder(L"r1_clock\\");
  Program p(L"r1_clock\\", L"/Q");
  ASSERT_TRUE(p.Ok());
  p.Command(p.main, 406);  // Window > Show clock
  HWND uhr = FindWindowOf(p.pi.dwProcessId, ZORV_CLASS_UHR, kWaitMs, true);
  ASSERT_NE(uhr, nullptr) << "no clock window";
  ASSERT_TRUE(WaitAnswering(uhr));
  WriteReviewPicture(GetDesktopWindow(), L"r1_clock_open.bmp");
  POINT box;
  ASSERT_TRUE(CloseBoxPoint(uhr, &box)) << "the clock window has no close box";
  ASSERT_TRUE(Foreground(uhr));
  ClickAt(box);
  EXPECT_TRUE(WaitGone(uhr)) << "the close box does not close the clock";
  // Closed for good: the command opens it again (it would close one that stayed open).
  p.Command(p.main, 406);
  EXPECT_NE(FindWindowOf(p.pi.dwProcessId, ZORV_CLASS_UHR, kWaitMs, true), nullptr) << "the clock does not open again";
}

TEST(ShellWindows, ThePointerOverALoadsInfoBoxSaysTheProgramAsks) {
  Folder(L"r1_infobox\\");
  SaveLayout(ProgramDir() + L"r1_infobox\\", L"missing.nt3", [] { PlaceholderTrain(false); });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r1_infobox\\", L"/Q");
  ASSERT_TRUE(p.Ok());
  // The note that the vehicle set is not there stands in the middle of the load, over its info box.
  HWND note = OpenUntilNote(p, L"missing.nt3", L"624");
  ASSERT_NE(note, nullptr);
  HWND info = FindWindowOf(p.pi.dwProcessId, ZORV_CLASS_INFOBOX, kWaitMs, true);
  ASSERT_NE(info, nullptr) << "no info box under the note";
  RECT r;
  GetWindowRect(info, &r);
  // The user drags the note off the box below it.
  SetWindowPos(note, nullptr, r.left, r.bottom + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT n;
  ASSERT_TRUE(WaitFor([&] { return GetWindowRect(note, &n) && n.top >= r.bottom; })) << "the note stays on the box";
  const POINT at = {r.left + 20, r.bottom - 12};  // in the box's client area
  // While the program asks, every window of it shows the prohibition pointer: the edit window's is the one to
  // match. (The pointer moves a pixel to and fro, as a user's hand does, so that the window under it hears.)
  int moves = 0;
  auto pointerAt = [&](POINT q) {
    HCURSOR shown = nullptr;
    WaitFor([&] {
      SetCursorPos(q.x + (moves++ & 1), q.y);
      CURSORINFO ci = {};
      ci.cbSize = sizeof ci;
      const bool same = GetCursorInfo(&ci) && ci.hCursor && ci.hCursor == shown;
      shown = ci.hCursor;
      return same && moves > 4;
    });
    return shown;
  };
  RECT e;
  GetWindowRect(p.edit, &e);
  const HCURSOR asking = pointerAt({e.left + 40, e.bottom - 40});
  ASSERT_NE(asking, nullptr);
  EXPECT_TRUE(WaitFor([&] { return pointerAt(at) == asking; })) << "the pointer over the info box is not the asking one";
  WriteReviewPicture(GetDesktopWindow(), L"r1_infobox_note.bmp");
  EXPECT_TRUE(Press(note, IDOK));
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(p.pi.dwProcessId, p.main, -1, &boxes);
}

}  // namespace
