// Builds vehicle library and set-directory files for the vehicle tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/gzg.h"

struct ByteOut {
  std::vector<uint8_t> b;
  void u8(uint32_t v) { b.push_back((uint8_t)v); }
  void u16(uint32_t v) { u8(v), u8(v >> 8); }
  void u32(uint32_t v) { u16(v), u16(v >> 16); }
  void add(const std::vector<uint8_t>& o) { b.insert(b.end(), o.begin(), o.end()); }
};

struct Mark {
  uint32_t start, kind, len;
};

struct Veh {
  uint32_t index = 0, len = 8, h = 2, w = 4, d = 2;
  uint32_t flags = 1u << 9;  // pictures in sections
  std::vector<Mark> marks;
};

constexpr uint32_t kEndRev = 1u << 8, kRev = 1u << 10, kDoors1 = 1u << 11, kDoors2 = 1u << 12;

/** The pixel p of slot s of a vehicle, as the tests expect it in memory (row by row). */
inline uint32_t Px(int s, int p) { return 0x00100000u * (uint32_t)(s + 1) + (uint32_t)p; }

inline bool HalfSlot(int s) { return s == 2 || s == 4 || s == 10 || s == 11; }

/** The slots present for the flags, in file order. */
inline std::vector<int> Present(uint32_t f) {
  std::vector<int> v = {0, 1, 2, 3, 4, 5};
  if (f & kEndRev) v.insert(v.end(), {6, 7});
  if (f & kRev) v.insert(v.end(), {8, 9, 10, 11});
  if (f & kDoors1) {
    v.push_back(12);
    if (f & kRev) v.push_back(13);
  }
  if (f & kDoors2) {
    v.push_back(14);
    if (f & kRev) v.push_back(15);
  }
  return v;
}

/** Columns x rows of a slot. */
inline void SlotDims(const Veh& v, int s, int* cols, int* rows) {
  if (s == 0 || s == 1 || s == 8 || s == 9 || s >= 12) *cols = v.len, *rows = v.h;
  else if (HalfSlot(s)) *cols = v.w, *rows = v.len / 2;
  else *cols = v.w, *rows = v.d;
}

/** The packed picture sections of a vehicle's geometry (zoomed geometry for zoomed images). */
inline void WriteSections(ByteOut& o, const Veh& v) {
  for (int s : Present(v.flags)) {
    int cols, rows;
    SlotDims(v, s, &cols, &rows);
    std::vector<uint32_t> px(cols * rows);
    for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++)
        // front halves go column by column into the file
        px[HalfSlot(s) ? c * rows + r : r * cols + c] = Px(s, r * cols + c);
    std::vector<uint32_t> packed(px.size() + 1);
    int n = PackPixels(packed.data(), px.data(), (int)px.size());
    o.u32(n);
    for (int i = 0; i < n; i++) o.u32(packed[i]);
  }
}

/** Writes a vehicle record of version 0x3855 (packed pictures of format 902). */
inline void WriteVeh(ByteOut& o, const Veh& v, bool lib) {
  o.u8(v.index);
  o.u16(v.len), o.u16(v.h), o.u16(v.w), o.u16(v.d);
  o.u32(v.flags);
  o.u16(902), o.u16(0);
  o.u8((uint32_t)v.marks.size());
  for (const Mark& m : v.marks) o.u16(m.start), o.u16(m.kind), o.u16(m.len);
  if (lib)
    for (int t = 0; t < 5; t++) o.u32(100 + t);
  WriteSections(o, v);
}

struct SetSpec {
  uint32_t key;
  bool lib = true;
  uint32_t flags = 1;
  int stringsDelta = 0;  // strings more or fewer than a user set needs
  std::vector<Veh> vehs = {Veh{}};
};

inline std::vector<uint8_t> SetRecord(const SetSpec& s) {
  ByteOut o;
  o.u16(s.key);
  o.u16((uint32_t)s.vehs.size());
  o.u32(s.flags);
  if (s.lib) {
    o.u32(77);
  } else {
    std::u16string t = u"Set name";
    t.push_back(0);
    int strings = 5 * (int)s.vehs.size() + s.stringsDelta;
    for (int i = 0; i < strings; i++) t += u"Text", t.push_back(0);
    o.u32((uint32_t)t.size());
    for (char16_t c : t) o.u16(c);
  }
  for (const Veh& v : s.vehs) WriteVeh(o, v, s.lib);
  return o.b;
}

/** A whole vehicle file of version 0x3855: header, magic, index, records. */
inline std::vector<uint8_t> FzgFileBytes(const std::vector<std::vector<uint8_t>>& recs) {
  ByteOut o;
  for (char c : std::string("ZORV vehicles\r\n")) o.u8((uint8_t)c);
  o.u8(0x1A);
  o.u8(0x46), o.u8(0x5A), o.u8(0xC7), o.u8(0x38), o.u8(0x55);
  size_t indexEnd = o.b.size() + recs.size() * 6 + 2;
  size_t at = indexEnd;
  for (size_t i = 0; i < recs.size(); i++) {
    o.u16((uint32_t)(recs[i][0] | recs[i][1] << 8));
    o.u32((uint32_t)(at - (o.b.size() + 4)));
    at += recs[i].size();
  }
  o.u16(0);
  for (const auto& r : recs) o.add(r);
  return o.b;
}
