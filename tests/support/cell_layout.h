// The small layout that the cells-view pictures show (golden images and the real window's screenshot),
// the shipped symbol pictures it is drawn with, and pictures as 24-bit BMP files.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/grafik.h"
#include "graphics/symfile.h"
#include "graphics/symtab.h"
#include "network/netz.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "ui/dialog.h"
#include "support/test_util.h"
#include "views/celltile.h"

/** The layout's top-left cell and its size in cells. */
const int kCellLayoutX = 100, kCellLayoutY = 100, kCellLayoutCols = 7, kCellLayoutRows = 6;

/**
 * Track in several directions and styles, a switch, a signal, a stop, a depot track, a ramp down to level
 * -1 with see-through cells above the track it leads to, and a graphic symbol over the rows above it.
 */
inline void BuildCellLayout() {
  const int X = kCellLayoutX, Y = kCellLayoutY;
  for (int x = X; x < X + 7; x++) SetNetz(x, Y + 1, 0, 0x0000);   // horizontal
  for (int x = X; x < X + 7; x++) SetNetz(x, Y + 5, 0, 16 * 512);  // a road below
  SetNetz(X + 3, Y + 1, 0, 48);                                    // a switch
  SetNetz(X + 5, Y + 1, 0, 266);                                   // a stop
  for (int y = Y + 2; y < Y + 5; y++) SetNetz(X + 1, y, 0, 0x0001 + 14 * 512);  // tram, vertical
  SetNetz(X + 1, Y + 3, 0, 432 + 14 * 512);                        // a signal element
  SetNetz(X, Y + 3, 0, 136);                                       // a depot track
  SetNetz(X + 4, Y + 2, 0, 0x0002);                                // diagonals
  SetNetz(X + 5, Y + 3, 0, 0x0002);
  SetNetz(X + 6, Y + 4, 0, 26);                                    // a curve
  SetNetz(X + 3, Y + 2, 0, 208);                                   // a ramp going down
  for (int y = Y + 3; y < Y + 5; y++) {
    SetNetz(X + 3, y, -1, 0x0001);                                 // track on level -1
    SetNetz(X + 3, y, 0, CC_SEE1);                                 // seen from level 0
  }
  SetNetz(X + 6, Y + 2, 0, 0x3200 + 7);                            // a graphic symbol
}

/** Answers numbered boxes without showing them. */
inline int SilentBox(HWND, const wchar_t*, const wchar_t*, uint16_t, int) { return MSG_OK; }

/** The shipped symbol pictures of all three zooms, loaded while alive (the table made when missing). */
class ShippedPictures {
 public:
  ShippedPictures() {
    SetMsgBoxHooks(SilentBox, nullptr);
    GetDirPath(DIR_PROGRAM, saved_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
    if (!SymTab) {
      ownTab_ = true;
      AllocSymTab();
    }
    if (!GetSymScratch()) {
      ownTiles_ = true;
      InitTileDCs();
    }
    keptZoom_ = GetMaxZoom();
    if (keptZoom_ > 1) SetMaxZoom(1, 0);
    ok_ = SymTab && GetSymScratch() && LoadSymGrafiken(1, -1, 0, 0, 0) == 0 && SetMaxZoom(4, 0) == 0;
  }
  ~ShippedPictures() {
    SetMaxZoom(keptZoom_, 0);
    if (ownTab_) FreeSymTab();
    if (ownTiles_) FreeTileDCs();
    SetDirPath(DIR_PROGRAM, saved_);
    DlgInstallMsgBox();  // the boxes as start-up has them
  }
  bool ok() const { return ok_; }

 private:
  wchar_t saved_[FILE_PATH_MAX] = {};
  bool ownTab_ = false, ownTiles_ = false, ok_ = false;
  int keptZoom_ = 1;
};

/** A 24-bit BMP of width x height pixels given bottom row first (pixel values: blue in the low byte). */
inline std::vector<unsigned char> Bmp24(const uint32_t* bottomUp, int width, int height) {
  const int stride = (width * 3 + 3) & ~3;
  const uint32_t image = (uint32_t)(stride * height), size = 54 + image;
  std::vector<unsigned char> out(54, 0);
  auto put32 = [&](int at, uint32_t v) {
    for (int k = 0; k < 4; k++) out[(size_t)(at + k)] = (unsigned char)(v >> (8 * k));
  };
  out[0] = 'B', out[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)width);
  put32(22, (uint32_t)height);
  out[26] = 1, out[28] = 24;
  put32(34, image);
  for (int r = 0; r < height; r++) {
    for (int c = 0; c < width; c++) {
      const uint32_t p = bottomUp[(size_t)r * width + c];
      out.push_back((unsigned char)p);
      out.push_back((unsigned char)(p >> 8));
      out.push_back((unsigned char)(p >> 16));
    }
    out.resize(out.size() + (size_t)(stride - width * 3), 0);
  }
  return out;
}

/**
 * The pixels of a 24-bit BMP written by `Bmp24`, bottom row first (0xRRGGBB), with its size; empty when
 * the bytes are no such file.
 */
inline std::vector<uint32_t> ReadBmp24(const std::vector<unsigned char>& b, int* width, int* height) {
  auto get32 = [&](size_t at) {
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
  };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 24) return {};
  const int w = (int)get32(18), h = (int)get32(22), stride = (w * 3 + 3) & ~3;
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || b.size() < 54 + (size_t)stride * h) return {};
  std::vector<uint32_t> px;
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) {
      const size_t at = 54 + (size_t)r * stride + (size_t)c * 3;
      px.push_back((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16);
    }
  *width = w, *height = h;
  return px;
}
