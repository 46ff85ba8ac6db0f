// The small cells-view layout in a real edit window: what its render thread draws is the
// composed pixel buffer, and a screenshot goes to build/<arch>/review/cells_window.bmp for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/farben.h"
#include "network/netz.h"
#include "platform/nulock.h"
#include "support/cell_layout.h"
#include "views/render.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

TEST(CellView, LayoutInARealEditWindowShowsItsComposedBuffer) {
  ASSERT_EQ(0, NetzInit());
  NetzClear();
  BuildCellLayout();
  ShippedPictures pictures;
  ASSERT_TRUE(pictures.ok());
  const int dayNight = GetTagNachtOpt();
  SetTagNachtOpt(0);
  {
    TestEditWnd win;
    ASSERT_NE(win.get(), nullptr);
    const int w = win.slot();
    EditWin* e = GetEditWin(w);
    EditView& v = *e->view;
    v.viewMode = 1;
    v.zoom = 2;
    v.originX = kCellLayoutX - 1, v.originY = kCellLayoutY - 1;
    v.subX = v.subY = 0;
    v.cursorX = v.cursorY = -1;
    v.level = 0;
    v.symbolsShown = 1;
    RedrawWinArea(w, 0, 0, e->clientW - 1, e->clientH - 1);
    ASSERT_TRUE(PumpUntil([e] { return !e->dirty; })) << "no frame shown";

    // What the render thread made of the buffer: its frame bitmap, read under lock A (other test programs'
    // windows on the same display may cover the screen).
    const int W = e->clientW, H = e->clientH;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = H;  // bottom-up, as the buffer
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    NuEnterLock(&e->lockA);
    BitBlt(mem, 0, 0, W, H, e->memDC, 0, 0, SRCCOPY);
    NuLeaveLock(&e->lockA);
    GdiFlush();
    const uint32_t* frame = static_cast<const uint32_t*>(bits);
    const int x0 = 32 * 2, y0 = 16 * 2, x1 = std::min(W, x0 + 32 * 2 * kCellLayoutCols),
              y1 = std::min(H, y0 + 16 * 2 * kCellLayoutRows);
    int same = 0, all = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++, all++) {
        const size_t at = (size_t)(H - 1 - y) * W + x;
        same += (frame[at] & 0xFFFFFF) == (e->pixBuf[at] & 0xFFFFFF);
      }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ASSERT_GT(all, 0);
    // Overlay passes (labels, marks) may add a few pixels over the composed cells.
    EXPECT_GT(same * 10, all * 9) << same << " of " << all << " pixels as composed";

    // The screenshot for review, the window brought to the top first.
    SetWindowPos(win.get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    PumpMessages(100);
    RECT size;
    std::vector<COLORREF> shown = CaptureClient(win.get(), &size);
    std::vector<uint32_t> bottomUp;
    for (int y = size.bottom - 1; y >= 0; y--)
      for (int x = 0; x < size.right; x++) {
        COLORREF c = shown[(size_t)y * size.right + x];
        bottomUp.push_back((uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c));
      }
    const std::wstring dir = ProgramDir() + L"..\\review\\";
    CreateDirectoryW(dir.c_str(), nullptr);
    WriteFileBytes(dir + L"cells_window.bmp", Bmp24(bottomUp.data(), size.right, size.bottom));
  }
  SetTagNachtOpt(dayNight);
  NetzClear();
}

}  // namespace
