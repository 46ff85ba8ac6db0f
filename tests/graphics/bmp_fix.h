// BMP files made in the tests: any bits, header size, palette and gap before the pixels.
#pragma once
#include <cstdint>
#include <vector>

struct BmpSpec {
  int32_t width = 1, height = 1;   // height below 0: rows top-down in the file
  int bits = 24;
  std::vector<uint32_t> palette;   // 0x00RRGGBB, written as its entries
  int64_t coloursUsed = -1;        // the header's field; -1: the palette's size
  uint32_t headerSize = 40;
  uint32_t compression = 0;
  int planes = 1;
  int gap = 0;                     // bytes between the colour table and the pixels
  bool noOffset = false;           // the file header's data offset written as 0
  std::vector<uint32_t> pixels;    // picture order (top row first): colours, or indices below 16 bits
};

inline std::vector<unsigned char> MakeBmp(const BmpSpec& s) {
  std::vector<unsigned char> b;
  auto u16 = [&](uint32_t v) { b.push_back((unsigned char)v), b.push_back((unsigned char)(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  const int rows = s.height < 0 ? -s.height : s.height;
  const int64_t rowBits = (int64_t)s.width * s.bits;
  const int64_t rowBytes = (rowBits + 31) / 32 * 4;
  const uint32_t offset = 14 + s.headerSize + 4 * (uint32_t)s.palette.size() + (uint32_t)s.gap;
  b.push_back('B'), b.push_back('M');
  u32(offset + (uint32_t)(rowBytes * rows));
  u32(0);
  u32(s.noOffset ? 0 : offset);
  u32(s.headerSize);
  u32((uint32_t)s.width), u32((uint32_t)s.height);
  u16((uint32_t)s.planes), u16((uint32_t)s.bits);
  u32(s.compression);
  u32(0), u32(2835), u32(2835);
  u32(s.coloursUsed < 0 ? (uint32_t)s.palette.size() : (uint32_t)s.coloursUsed);
  u32(0);
  b.resize(14 + s.headerSize, 0);
  for (uint32_t c : s.palette) u32(c & 0xFFFFFF);
  b.resize(offset, 0xEE);
  for (int r = 0; r < rows && !s.pixels.empty(); r++) {
    const int row = s.height > 0 ? rows - 1 - r : r;  // picture row of this file row
    std::vector<unsigned char> line((size_t)rowBytes, 0);
    for (int c = 0; c < s.width; c++) {
      const uint32_t v = s.pixels[(size_t)row * s.width + c];
      if (s.bits >= 24) {
        for (int k = 0; k < s.bits / 8; k++) line[(size_t)c * (s.bits / 8) + k] = k < 3 ? (unsigned char)(v >> (8 * k)) : 0;
      } else {
        const int64_t bit = (int64_t)c * s.bits;  // most significant bits first
        line[(size_t)(bit / 8)] |= (unsigned char)(v << (8 - s.bits - bit % 8));
      }
    }
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}
