// Builds GZG picture images for the decoder's tests.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/gzg.h"

/** One part: geometry and its pixels, top row first. */
struct GzgPartSpec {
  int16_t plane, x, y, w, h;
  std::vector<uint32_t> pixels;
};

/** Everything an image says; the optional records are written when their flag bits ask. */
struct GzgSpec {
  int zoom = 1;
  uint8_t version[4] = {0x03, 0x84, 0, 7};
  uint32_t flags = 0x200;
  int32_t particle[3] = {0, 0, 0};
  int32_t clock[10] = {};
  int32_t category[2] = {0, 0};
  uint32_t extraColor = 0;
  std::vector<std::array<uint32_t, 3>> attrs;  // direction mask, kind, in/out word
  int attrCount = -1;                         // -1: attrs.size()
  int partCount = -1;                         // -1: parts.size()
  std::vector<uint8_t> name = {0};            // the name bytes as written
  std::vector<GzgPartSpec> parts;
};

inline void PutU32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back((uint8_t)(v >> (8 * i)));
}
inline void PutU16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back((uint8_t)v);
  o.push_back((uint8_t)(v >> 8));
}

/** The image's bytes. Subversions 5 and 7 pack the pixels; older ones write each pixel as a literal word. */
inline std::vector<uint8_t> BuildGzg(const GzgSpec& s) {
  static const char kText[] = "test picture\r\n\x1A";
  std::vector<uint8_t> o(kText, kText + sizeof kText - 1);
  o.push_back('G'), o.push_back('Z'), o.push_back('G'), o.push_back((uint8_t)('0' + s.zoom));
  o.insert(o.end(), s.version, s.version + 4);
  PutU32(o, s.flags);
  if (s.flags & 3)
    for (int32_t v : s.particle) PutU32(o, (uint32_t)v);
  if (s.flags & 4)
    for (int32_t v : s.clock) PutU32(o, (uint32_t)v);
  if (s.flags & 8)
    for (int32_t v : s.category) PutU32(o, (uint32_t)v);
  if (s.flags & 0x20) PutU32(o, s.extraColor), PutU32(o, 0);
  if (s.flags & 0x10) {
    PutU32(o, (uint32_t)(s.attrCount >= 0 ? s.attrCount : (int)s.attrs.size()));
    for (const auto& a : s.attrs)
      for (uint32_t v : a) PutU32(o, v);
  }
  PutU16(o, (uint32_t)(s.partCount >= 0 ? s.partCount : (int)s.parts.size()));
  o.insert(o.end(), s.name.begin(), s.name.end());
  const int sub = s.version[2] * 256 + s.version[3];
  for (const GzgPartSpec& p : s.parts) {
    for (int16_t v : {p.plane, p.x, p.y, p.w, p.h}) PutU16(o, (uint16_t)v);
    std::vector<uint32_t> rows;  // the file holds the bottom row first
    for (int r = p.h - 1; r >= 0; --r)
      rows.insert(rows.end(), p.pixels.begin() + r * p.w, p.pixels.begin() + (r + 1) * p.w);
    if (sub >= 5) {
      std::vector<uint32_t> words(rows.size() + 1);
      const int n = PackPixels(words.data(), rows.data(), (int)rows.size());
      PutU32(o, (uint32_t)n);
      for (int i = 0; i < n; ++i) PutU32(o, words[i]);
    } else {
      for (uint32_t v : rows) PutU32(o, v);
    }
  }
  return o;
}

/** A part of w x h pixels, every pixel distinct and none a marker. */
inline GzgPartSpec DistinctPart(int16_t plane, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t seed = 0) {
  GzgPartSpec p{plane, x, y, w, h, {}};
  for (int i = 0; i < w * h; ++i) p.pixels.push_back(0x00100000u * seed + (uint32_t)i);
  return p;
}
