// Stand-in edit windows of the views tests, and golden pictures: where they live and a window's picture
// in their form. A missing golden file is written by the test on its first run (delete it to refresh)
// and compared from then on.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "network/netz.h"
#include "platform/nulock.h"
#include "ui/wndslots.h"
#include "support/test_util.h"
#include "views/blockmark.h"
#include "views/poshist.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"

/** Gives slot w a window: a hidden static control, both locks and, when buffer is set, a zeroed buffer; ready. */
inline EditWin* OpenTestWin(int w, int width, int height, bool buffer = true) {
  EditWin* e = GetEditWin(w);
  e->hwnd = CreateWindowW(L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  NuInitLock(&e->lockA);
  NuInitLock(&e->lockB);
  e->clientW = width;
  e->clientH = height;
  if (buffer) {
    e->pixCount = width * height;
    e->pixBuf = new uint32_t[e->pixCount]();
  }
  e->ready = 1;
  return e;
}

/**
 * Slot w as the active cell view the placing and editing tests work in: 40 x 30 cells at zoom 1 from
 * (100, 100), the cursor at (x, y) on level 0, and a position history of its own (the caller frees it).
 */
inline EditView& OpenCursorView(int w, int x, int y) {
  EditView& v = *OpenTestWin(w, 40 * 32, 30 * 16)->view;
  v.viewMode = 1, v.zoom = 1, v.cellsX = 40, v.cellsY = 30;
  v.originX = v.originY = 100;
  v.cursorX = x, v.cursorY = y, v.level = 0;
  v.subX = v.subY = 0;
  v.history = new uint32_t[3 * POSHIST_ENTRIES]();
  v.histIndex = v.histEnd = 0;
  SetActiveView(w);
  return v;
}

/** Undoes `OpenTestWin` and gives the slot its view back; nothing for a slot without a window. */
inline void CloseTestWin(int w, const EditView& saved) {
  EditWin* e = GetEditWin(w);
  if (!e->hwnd) return;
  DestroyWindow(e->hwnd);
  delete[] e->pixBuf;
  NuDeleteLock(&e->lockA);
  NuDeleteLock(&e->lockB);
  EditView* v = e->view;
  *v = saved;
  *e = EditWin{};
  e->view = v;
}

/**
 * What a views test changes, kept and given back: the raster grid (hidden meanwhile), the block mark
 * (hidden), the views with their stand-in windows, and the raster (cleared at both ends).
 */
class KeptViews {
 public:
  void Keep() {
    NetzClear();
    GetRasterGrid(&grid_);
    RasterGrid off = grid_;
    off.shown = 0;
    SetRasterGrid(&off);
    GetBlockCorners(&b_[0], &b_[1], &b_[2], &b_[3], &b_[4], &b_[5]);
    blockShown_ = BlockMode(3) == 1;
    BlockMode(4);
    for (int w = 0; w < EDIT_SLOTS; w++) saved_[w] = *GetEditView(w);
  }
  void Restore() {
    for (int w = 0; w < EDIT_SLOTS; w++) {
      CloseTestWin(w, saved_[w]);
      *GetEditView(w) = saved_[w];
    }
    NetzClear();
    SetRasterGrid(&grid_);
    SetBlock(b_[0], b_[1], b_[2], b_[3], b_[4], b_[5], 0);
    BlockMode(blockShown_ ? 5 : 4);
  }

 private:
  EditView saved_[EDIT_SLOTS];
  RasterGrid grid_{};
  int b_[6] = {};
  bool blockShown_ = false;
};

/** Pixel (x, y) of window w's buffer (rows stored bottom-up). */
inline uint32_t WinPixel(int w, int x, int y) {
  EditWin* e = GetEditWin(w);
  return e->pixBuf[(e->clientH - 1 - y) * e->clientW + x];
}

/** tests/data/views/<name> under ZORV_TEST_DATA. */
inline std::wstring ViewGoldenPath(const std::wstring& name) {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  std::wstring s = d ? d : L"";
  if (!s.empty() && s.back() != L'\\' && s.back() != L'/') s += L'\\';
  return s + L"views\\" + name;
}

/** The window's picture as a binary PPM (top row first, red, green, blue). */
inline std::vector<unsigned char> WindowPpm(int w) {
  EditWin* e = GetEditWin(w);
  char head[40];
  int n = snprintf(head, sizeof head, "P6\n%d %d\n255\n", e->clientW, e->clientH);
  std::vector<unsigned char> out(head, head + n);
  for (int y = 0; y < e->clientH; y++)
    for (int x = 0; x < e->clientW; x++) {
      uint32_t p = e->pixBuf[(e->clientH - 1 - y) * e->clientW + x];
      out.push_back((unsigned char)(p >> 16));
      out.push_back((unsigned char)(p >> 8));
      out.push_back((unsigned char)p);
    }
  return out;
}

/**
 * Compares window w's picture with the golden file of that name; a missing file is written from the
 * picture (first run) and counts as a match.
 */
inline bool MatchesGolden(int w, const std::wstring& name) {
  std::vector<unsigned char> got = WindowPpm(w);
  std::vector<unsigned char> want = ReadFileBytes(ViewGoldenPath(name));
  if (!want.empty()) return want == got;
  WriteFileBytes(ViewGoldenPath(name), got);
  std::printf("golden picture written\n");
  return true;
}
