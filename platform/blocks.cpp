/** @file blocks.cpp Word fill, copy and move, colour-order swaps, and pixel setters of the three cell tiles. */
#include "platform/blocks.h"

alignas(16) PixColor CellTile1[32 * 16];
alignas(16) PixColor CellTile2[64 * 32];
alignas(16) PixColor CellTile4[128 * 64];

void FillDw(void* dst, uint32_t value, int n) {
  uint32_t* d = static_cast<uint32_t*>(dst);
  for (int i = 0; i < n; i++) d[i] = value;
}

void CopyDw(void* dst, const void* src, int n) {
  uint32_t* d = static_cast<uint32_t*>(dst);
  const uint32_t* s = static_cast<const uint32_t*>(src);
  for (int i = 0; i < n; i++) d[i] = s[i];
}

void MoveDw(void* dst, const void* src, int n) {
  uint32_t* d = static_cast<uint32_t*>(dst);
  const uint32_t* s = static_cast<const uint32_t*>(src);
  if (d >= s) {
    for (int i = n - 1; i >= 0; i--) d[i] = s[i];  // upwards: from the high end, so nothing is read after it is written
  } else {
    for (int i = 0; i < n; i++) d[i] = s[i];
  }
}

uint32_t RgbToQuad(uint32_t rgb) { return (rgb & 0x0000FF00u) | (rgb & 0xFFu) << 16 | (rgb >> 16 & 0xFFu); }

uint32_t QuadToRgb(uint32_t pix) { return RgbToQuad(pix); }

void SetPix32x16(int x, int y, PixColor p) { CellTile1[(15 - y) * 32 + x] = p; }
void SetPix64x32(int x, int y, PixColor p) { CellTile2[(31 - y) * 64 + x] = p; }
void SetPix128x64(int x, int y, PixColor p) { CellTile4[(63 - y) * 128 + x] = p; }
