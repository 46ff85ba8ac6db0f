// A 32-bit top-down DIB section in a memory device context, for tests that draw into a device context
// and read the pixels back.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

class DibCanvas {
 public:
  DibCanvas(int w, int h, uint32_t fill) : w_(w), h_(h), fill_(fill) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    dib_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    prev_ = SelectObject(dc_, dib_);
    bits_ = static_cast<uint32_t*>(bits);
    if (bits_) std::fill(bits_, bits_ + w * h, fill);
  }
  ~DibCanvas() {
    SelectObject(dc_, prev_);
    DeleteObject(dib_);
    DeleteDC(dc_);
  }
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  HDC dc() const { return dc_; }
  bool ok() const { return bits_ != nullptr; }
  /** Pixel (x, y) in pixel order without the top byte. */
  uint32_t At(int x, int y) const {
    GdiFlush();
    return bits_[y * w_ + x] & 0xFFFFFF;
  }
  /** The pixels of the rectangle, row by row. */
  std::vector<uint32_t> Rect(int x, int y, int w, int h) const {
    std::vector<uint32_t> v;
    for (int r = y; r < y + h; r++)
      for (int c = x; c < x + w; c++) v.push_back(At(c, r));
    return v;
  }
  /** Every pixel still the fill. */
  bool Untouched() const { return Rect(0, 0, w_, h_) == std::vector<uint32_t>((size_t)w_ * h_, fill_ & 0xFFFFFF); }

 private:
  int w_, h_;
  uint32_t fill_;
  HDC dc_;
  HBITMAP dib_;
  HGDIOBJ prev_;
  uint32_t* bits_ = nullptr;
};
