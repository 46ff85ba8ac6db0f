// The palette bar painted in the main window: the slots' fill, and the frame of the selected slot that
// only the placing mode shows.
#include <gtest/gtest.h>

#include "graphics/farben.h"
#include "platform/cursors.h"
#include "shell/command.h"
#include "views/palette.h"
#include "wnd_setup.h"

namespace {

/** Pixel (x, y) of the main window's client area as it is on the screen. */
COLORREF ScreenPixel(int x, int y) {
  HDC dc = GetDC(hMainWnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hMainWnd, dc);
  return c;
}

TEST(PaletteBar, SelectedSlotFramedInPlacingMode) {
  ASSERT_NE(TestMainWindow(), nullptr);
  SetMousePresentFn([] { return 1; });
  ASSERT_EQ(InitCursor(), 0);  // the placing mode needs the pointers
  ASSERT_EQ(SetPaletteRow(0, 0, 1, 0), 0);
  const COLORREF frame = GetPalColor(15) & 0xFFFFFF, fill = GetFarbeTN(32);
  ASSERT_NE(frame, fill);
  const int slot3 = 192 + 3 * 36;  // field 0 starts at 192, a slot is 36 wide
  // A click in field 0 starts the placing mode and selects the slot under the mouse.
  NuSendMessage(hMainWnd, WM_LBUTTONUP, 0, MAKELPARAM(slot3 + 5, 10));
  PumpMessages(20);
  ASSERT_EQ(IsCursorModeOn(), 1);
  EXPECT_EQ(GetPaletteSlot(), 3);
  DrawPaletteBar(nullptr);
  GdiFlush();
  // The frame's bottom edge is the field's last row; its sides are the slot's columns 0 and 31.
  EXPECT_EQ(ScreenPixel(slot3 + 16, 63), frame);
  EXPECT_EQ(ScreenPixel(slot3, 60), frame);
  EXPECT_EQ(ScreenPixel(slot3 + 31, 60), frame);
  EXPECT_EQ(ScreenPixel(slot3 + 33, 60), fill);
  EXPECT_EQ(ScreenPixel(slot3 - 36 + 16, 63), fill);  // slot 2 has none
  // Another slot takes the frame along.
  SelectPaletteSlot(5);
  EXPECT_EQ(ScreenPixel(slot3 + 16, 63), fill);
  EXPECT_EQ(ScreenPixel(192 + 5 * 36 + 16, 63), frame);
  // Out of the placing mode no slot is framed.
  KeepCursorMode(0);
  PumpMessages(20);
  DrawPaletteBar(nullptr);
  EXPECT_EQ(ScreenPixel(192 + 5 * 36 + 16, 63), fill);
  SelectPaletteSlot(0);
  ExitCursor();
  SetMousePresentFn(nullptr);
}

}  // namespace
