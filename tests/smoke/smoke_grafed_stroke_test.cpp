// The graphic editor in the started program: a paint stroke whose pointer leaves the view over its scroll bar ends
// there and goes on where the pointer comes back.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const CellCode kWE = 0x0000;

}  // namespace

// The graphic editor of a track cell: the user presses the left button at the symbol view's right edge, leaves the
// view over its scroll bar, runs down along the bar and comes back into the view lower down with the button still
// held. Two blocks are painted, where the pointer was in the view, and no line along the edge where it never went.
TEST(GraphicEditorStroke, AStrokeEndsWhereThePointerLeavesTheViewOverItsScrollBar) {
  SaveLayout(Folder(L"r79_stroke\\"), L"stroke.nt3", [] {
    for (int x = 0; x <= 5; x++) SetNetz(x, 0, 0, kWE);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r79_stroke\\", L"stroke.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(497, 0), 0);  // the cell graphic at the cursor, a track
  HWND dlg = DialogWith(p.pi.dwProcessId, 282);
  ASSERT_NE(dlg, nullptr) << "the graphic editor does not open";
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_TRUE(Foreground(dlg));
  const RECT v = ControlRect(dlg, 282), bar = ControlRect(dlg, 292);
  ASSERT_GT(bar.left, v.right - 1) << "the scroll bar is not right of the view";
  const int w = v.right - v.left, h = v.bottom - v.top;
  const auto view = [&] { return ScreenRect(dlg, v.left, v.top, w, h); };
  const auto heldStill = [&](const std::vector<uint32_t>& from) {
    std::vector<uint32_t> last, now;
    WaitFor([&] {
      now = view();
      const bool done = !now.empty() && now == last && now != from;
      last = now;
      return done;
    });
    return now;
  };
  const uint32_t kWhite = 0xFFFFFF;  // the left colour at program start
  const std::vector<uint32_t> before = heldStill({});
  const size_t white0 = CountOf(before, kWhite);
  const int x = v.right - 6, barX = (bar.left + bar.right) / 2;  // the last grid column (the frame takes 2)
  MouseTo(dlg, x, v.top + 40);
  LeftButton(true);
  const std::vector<uint32_t> pressed = heldStill(before);
  const size_t block = CountOf(pressed, kWhite) - white0;
  ASSERT_GT(block, 0u) << "the press at the view's edge paints nothing";
  // Along the bar; each move reaches the program before the next (a key between them keeps the two apart).
  for (int y : {v.top + 60, v.top + 120, v.top + 180}) {
    MouseTo(dlg, barX, y);
    Key(VK_F24);
  }
  MouseTo(dlg, x, v.top + 200);
  const std::vector<uint32_t> back = heldStill(pressed);
  LeftButton(false);
  WriteReviewPicture(dlg, L"r79_stroke_over_the_bar.bmp");
  const size_t painted = CountOf(back, kWhite) - white0;
  EXPECT_EQ(painted, 2 * block) << "painted beyond the two blocks: a line along the edge";
  // Closed without keeping the picture.
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  WaitFor([&] {
    if (!IsWindow(dlg)) return true;
    HWND b = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    if (b && b != dlg && WaitAnswering(b)) Press(b, IDNO);
    return false;
  });
}
