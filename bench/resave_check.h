/**
 * @file resave_check.h The random-use driver's check of a layout opened and saved again at once: the records of the
 * two files compared, with the one difference that the load itself makes.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "files/netfile.h"
#include "graphics/grafik.h"
#include "network/modules.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "sim/zug.h"

/** The records of a layout file: its decoded body from the chunk after the general one (which holds the session). */
inline std::vector<uint8_t> LayoutRecords(const std::wstring& path) {
  std::vector<uint8_t> body;
  if (FileOpenRead(path.c_str(), FR_SKIP_TO_EOF_MARK, DIR_NONE)) return body;
  uint16_t version = 0;
  if (ReadNetHeader(&version) == 0) {
    FileCodedRead();
    uint8_t b;
    while (FileReadByte(&b) == 0) body.push_back(b);
  }
  FileCloseRead();
  static const char kRaster[] = "NETZ";
  return std::vector<uint8_t>(std::search(body.begin(), body.end(), kRaster, kRaster + 4), body.end());
}

namespace resave {

/** Reads the records' values in order, as the newest form writes them; ok turns false past their end. */
struct Reader {
  const std::vector<uint8_t>& b;
  size_t p = 0;
  bool ok = true;

  bool Has(uint64_t n) {
    if (ok && n > b.size() - p) ok = false;
    return ok;
  }
  void Skip(uint64_t n) {
    if (Has(n)) p += (size_t)n;
  }
  uint8_t U8() { return Has(1) ? b[p++] : 0; }
  uint32_t U32() {
    if (!Has(4)) return 0;
    const uint32_t v = b[p] | b[p + 1] << 8 | b[p + 2] << 16 | (uint32_t)b[p + 3] << 24;
    p += 4;
    return v;
  }
  bool TagHere(uint32_t tag) const {
    return b.size() - p >= 4 && (b[p] | b[p + 1] << 8 | b[p + 2] << 16 | (uint32_t)b[p + 3] << 24) == tag;
  }
};

/** Reads past the raster chunk: its head, then per tile its position and the runs that fill its 32 x 32 cells. */
inline void SkipRaster(Reader& r) {
  if (r.U32() != ChunkTag('N', 'E', 'T', 'Z')) r.ok = false;
  r.Skip(4 * 4);  // the form, the tile's two sides and the levels
  const uint32_t tiles = r.U32();
  for (uint32_t k = 0; k < tiles && r.ok; k++) {
    r.Skip(7);
    for (int cells = 0; r.ok && cells < 32 * 32;) {
      const uint8_t run = r.U8();
      if (run >= 32) {
        cells += run - 31;  // empty cells
      } else {
        cells += run + 1;  // cells of the code that follows
        r.Skip(2);
      }
    }
  }
}

/** The vehicle sets the trains' vehicles name (a placeholder names none), read from the train chunk. */
inline std::set<uint32_t> TrainSets(Reader& r) {
  std::set<uint32_t> sets;
  if (r.U32() != ChunkTag('Z', 'U', 'G', 'D')) r.ok = false;
  const uint32_t count = r.U32();
  for (uint32_t i = 0; i < count && r.ok; i++) {
    if (r.U32() != i) r.ok = false;
    r.Skip(3 * 4);  // lines and number
    const uint32_t cells = r.U32();
    r.Skip(4);  // the split position
    const uint32_t vehicles = r.U32();
    r.Skip(2 * 4);  // the home depot and track
    const uint32_t flags = r.U32();
    if (flags & ZF_TO_DEPOT) r.Skip(2 * 4);
    r.Skip((36 + 6 + 4 + 2 + 1 + 1 + 6) * 4);  // timetable, speeds, steps, dwell, queue seconds, Tp time, kinds
    if (flags & ZF_RESERVED) r.Skip(4);
    r.Skip((2 + 3) * 4);  // position in the cell, length, heading
    r.Skip(2 * (uint64_t)r.U32());  // the note
    const uint32_t maxWait = r.U32();
    if ((flags & (ZF_DWELL | ZF_DEPARTING | ZF_BLOCKED)) && maxWait >= 1) r.Skip(4);
    r.Skip(2 * 4);  // the sounds
    r.Skip(((uint64_t)cells + 1) * (7 + 2));
    for (uint32_t v = 0; v < vehicles && r.ok; v++) {
      const uint32_t set = r.U32();
      r.Skip(4 + 2 + 4 + 4);
      const uint32_t id = (set & 0x7FFFFFFFu) << 4 | (set & 0x80000000u);
      if (!(id & 0x40000000u)) sets.insert(id);
    }
  }
  return sets;
}

/**
 * Whether now is was with the vehicle-set list at g grown by sets of named: both hold the graphics block's list there,
 * now's ids are was's in their order with new ones among them, each named, and what follows the lists is equal.
 */
inline bool ListGrownAt(const std::vector<uint8_t>& was, const std::vector<uint8_t>& now, size_t g,
                        const std::set<uint32_t>& named) {
  Reader w{was, g}, n{now, g};
  auto tag = [](Reader& r) { return r.Has(2) && (r.b[r.p] | r.b[r.p + 1] << 8) == GRAFIK_TAG; };
  if (!tag(w) || !tag(n)) return false;
  w.p += 2, n.p += 2;
  const uint32_t cw = w.U32(), cn = n.U32();
  if (!w.Has(4 * (uint64_t)cw) || !n.Has(4 * (uint64_t)cn) || cn <= cw) return false;
  std::vector<uint32_t> ids(cw);
  for (uint32_t& id : ids) id = w.U32();
  const std::set<uint32_t> had(ids.begin(), ids.end());
  size_t i = 0;
  for (uint32_t k = 0; k < cn; k++) {
    const uint32_t id = n.U32();
    if (i < ids.size() && ids[i] == id) i++;
    else if (had.count(id) || !named.count(id)) return false;
  }
  return i == ids.size() && std::equal(was.begin() + (std::ptrdiff_t)w.p, was.end(), now.begin() + (std::ptrdiff_t)n.p, now.end());
}

}  // namespace resave

/** How the records of a layout saved again at once compare with those it was opened from. */
enum ResaveResult {
  RESAVE_EQUAL,
  // Only the vehicle-set list grew, by sets the trains' vehicles name: the load loads the set of a vehicle that no
  // loaded set holds (a layout saved after its trains' set was removed), and the next save lists it.
  RESAVE_SETS_LOADED,
  RESAVE_CHANGED,
};

/** The records was of a layout and now of its save again at once compared; at: the first byte that differs. */
inline ResaveResult CompareResaved(const std::vector<uint8_t>& was, const std::vector<uint8_t>& now, size_t* at) {
  const size_t n = std::min(was.size(), now.size());
  const size_t first = (size_t)(std::mismatch(was.begin(), was.begin() + (std::ptrdiff_t)n, now.begin()).first - was.begin());
  if (at) *at = first;
  if (first == n && was.size() == now.size()) return RESAVE_EQUAL;
  // The trains follow the raster (after three bytes of a layout password); the records must agree past them.
  resave::Reader r{now};
  resave::SkipRaster(r);
  if (r.ok && !r.TagHere(ChunkTag('Z', 'U', 'G', 'D'))) r.Skip(3);
  const std::set<uint32_t> named = resave::TrainSets(r);
  if (!r.ok || named.empty() || r.p > first) return RESAVE_CHANGED;
  // The list lies at or before the first difference, in a chunk after the trains.
  for (size_t g = first + 1; g-- > r.p;)
    if (resave::ListGrownAt(was, now, g, named)) return RESAVE_SETS_LOADED;
  return RESAVE_CHANGED;
}
