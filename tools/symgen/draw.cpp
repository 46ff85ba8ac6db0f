// The drawing core of the picture generator (see draw.h).
#include "tools/symgen/draw.h"

#include <algorithm>
#include <map>

#include "graphics/gzg.h"
#include "tools/genfiles.h"

namespace symgen {

namespace {
// Bit 31 marks clear, shade and the symbolic colours, so a symbolic colour is not opaque here: it
// is never darkened or lightened and casts no drop shadow.
bool Opaque(uint32_t v) { return (v & 0x80000000u) == 0; }

// Shifts each component on its own and clamps it to 0..255, keeping the top byte so that a light
// keeps its class and index. With +40 on all three, 0x4C5058 becomes 0x747880.
uint32_t Adjust(uint32_t v, int dr, int dg, int db) {
  if (!Opaque(v)) return v;
  auto comp = [](int c, int d) { return std::min(255, std::max(0, c + d)); };
  const int r = comp((int)(v >> 16 & 0xFF), dr), g = comp((int)(v >> 8 & 0xFF), dg), b = comp((int)(v & 0xFF), db);
  return (v & 0xFF000000u) | (uint32_t)r << 16 | (uint32_t)g << 8 | (uint32_t)b;
}
}  // namespace

uint32_t Darker(uint32_t v, int amount) { return Adjust(v, -amount, -amount, -amount); }
uint32_t Lighter(uint32_t v, int amount) { return Adjust(v, amount, amount, amount); }

// Mod keeps negative coordinates inside the tile: with h = 4, row -1 reads row 3. v must hold w *
// h values.
uint32_t Pattern::At(int x, int y) const { return v[(size_t)(Mod(y, h) * w + Mod(x, w))]; }

Pattern Solid(uint32_t v) {
  Pattern p;
  p.v.assign(1, v);
  return p;
}

// The rows start one cell below the cell. Zoom 2 with one row above gives 64 x 96 pixels, y
// running from -32 to 63.
Canvas::Canvas(int zoom, int rowsAbove) : z_(zoom), w_(32 * zoom), h_((32 + 16 * rowsAbove) * zoom) {
  for (auto& p : planes_) p.assign((size_t)w_ * h_, kClear);
}

// Plane numbers start at 1 and the array at 0. Anything outside reads as clear, so callers may
// probe past the border.
uint32_t Canvas::Get(int plane, int x, int y) const {
  if (plane < 1 || plane > kPlaneCount || !Inside(x, y)) return kClear;
  return planes_[plane - 1][(size_t)Index(x, y)];
}

void Canvas::Set(int plane, int x, int y, uint32_t v) {
  if (plane < 1 || plane > kPlaneCount || !Inside(x, y)) return;
  planes_[plane - 1][(size_t)Index(x, y)] = v;
}

void Canvas::Put(int plane, int x, int y, uint32_t v) {
  if (v == kClear || plane < 1 || plane > kPlaneCount || !Inside(x, y)) return;
  uint32_t& d = planes_[plane - 1][(size_t)Index(x, y)];
  // Shading an opaque pixel twice darkens it twice, while a pixel already holding shade or a
  // symbolic colour stays as it is.
  if (v == kShade) {
    // The same darkening the composition gives a shaded pixel.
    d = Opaque(d) ? Adjust(d, -70, -50, -35) : d == kClear ? kShade : d;
    return;
  }
  d = v;
}

// The corners may come in either order. The pattern is read at canvas coordinates, not from the
// corner, so adjoining rectangles continue one pattern without a seam.
void Canvas::FillRect(int plane, int x0, int y0, int x1, int y1, const Pattern& p) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) Put(plane, x, y, p.At(x, y));
}

void Canvas::Line(int plane, int x0, int y0, int x1, int y1, uint32_t v) {
  // dy is kept negative, so err balances both axes. From (0, 0) to (3, 1) err starts at 2 and the
  // pixels are (0,0), (1,0), (2,1), (3,1).
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Put(plane, x0, y0, v);
    if (x0 == x1 && y0 == y1) break;
    // Both tests need the error from before either step, since a diagonal move takes both.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Canvas::Polygon(int plane, const std::vector<int>& xy, const Pattern& p) {
  const size_t n = xy.size() / 2;
  // Also keeps n - 1 below from wrapping round when the list is empty.
  if (n < 3) return;
  for (int y = Bottom(); y < Top(); y++)
    for (int x = 0; x < w_; x++) {
      // Pixel centre (x + 1/2, y + 1/2) in doubled coordinates.
      const int64_t px = 2 * x + 1, py = 2 * y + 1;
      bool in = false;
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const int64_t xi = 2 * xy[2 * i], yi = 2 * xy[2 * i + 1], xj = 2 * xy[2 * j], yj = 2 * xy[2 * j + 1];
        // Doubled vertices are even and centres odd, so a centre never lies level with a vertex.
        // Horizontal edges are skipped here, which keeps the divisor yj - yi implied below from
        // being zero.
        if ((yi > py) == (yj > py)) continue;
        const int64_t lhs = (px - xi) * (yj - yi), rhs = (py - yi) * (xj - xi);
        // Asks whether the centre lies left of where the edge crosses its row, multiplied out to
        // avoid division; a falling edge has a negative factor, which turns the comparison round.
        // The square (0,0), (4,0), (4,4), (0,4) fills 0..3 both ways.
        if (yj > yi ? lhs < rhs : lhs > rhs) in = !in;
      }
      if (in) Put(plane, x, y, p.At(x, y));
    }
}

// A clear pixel turns to shade when the pixel at (x - dx, y - dy) is opaque, so (z, -z) throws the
// shadow right and down. Unlike Put, this does not check the plane, which must be 1..5.
void Canvas::DropShadow(int plane, int dx, int dy) {
  std::vector<uint32_t>& pl = planes_[plane - 1];
  const std::vector<uint32_t> before = pl;
  for (int y = Bottom(); y < Top(); y++)
    for (int x = 0; x < w_; x++) {
      if (!Inside(x - dx, y - dy) || before[(size_t)Index(x, y)] != kClear) continue;
      if (Opaque(before[(size_t)Index(x - dx, y - dy)])) pl[(size_t)Index(x, y)] = kShade;
    }
}

void Canvas::Spill(int plane, int above, int below) {
  std::vector<uint32_t>& pl = planes_[plane - 1];
  for (int y = Bottom(); y < Top(); y++) {
    if (y >= 0 && y < 16 * z_) continue;
    const int to = y < 0 ? below : above;
    for (int x = 0; x < w_; x++) {
      uint32_t& v = pl[(size_t)Index(x, y)];
      if (v == kClear) continue;
      // Put lays the pixel over what the target plane holds, and shade darkens it. The source is
      // cleared afterwards, so a target equal to the source plane, or outside 1..5, would lose the
      // pixel.
      Put(to, x, y, v);
      v = kClear;
    }
  }
}

void Canvas::CropToCell(int plane) {
  std::vector<uint32_t>& pl = planes_[plane - 1];
  for (int y = Bottom(); y < Top(); y++)
    if (y < 0 || y >= 16 * z_)
      for (int x = 0; x < w_; x++) pl[(size_t)Index(x, y)] = kClear;
}

// The width is a multiple of 32, so the halves swap with no middle column left over. Shadows
// already drawn change sides too.
void Canvas::MirrorX() {
  for (auto& pl : planes_)
    for (int y = Bottom(); y < Top(); y++)
      for (int x = 0; x < w_ / 2; x++) std::swap(pl[(size_t)Index(x, y)], pl[(size_t)Index(w_ - 1 - x, y)]);
}

std::vector<Part> Canvas::Parts() const {
  std::vector<Part> parts;
  for (int plane = 1; plane <= kPlaneCount; plane++) {
    const std::vector<uint32_t>& pl = planes_[plane - 1];
    // The box starts inside out, so x1 stays -1 exactly when the plane is empty. Shade counts as
    // covered.
    int x0 = w_, x1 = -1, y0 = Top(), y1 = Bottom() - 1;
    for (int y = Bottom(); y < Top(); y++)
      for (int x = 0; x < w_; x++)
        if (pl[(size_t)Index(x, y)] != kClear) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 < 0) continue;
    Part p{plane, x0, y0, x1 - x0 + 1, y1 - y0 + 1, {}};
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) p.pixels.push_back(pl[(size_t)Index(x, y)]);
    parts.push_back(std::move(p));
  }
  return parts;
}

namespace {

// Packs into a scratch buffer only to learn the size; the packed words are dropped.
int PackedWords(const Part& p) {
  std::vector<uint32_t> out(p.pixels.size() + 1);
  return PackPixels(out.data(), p.pixels.data(), (int)p.pixels.size());
}

/** The part cropped to its covered pixels; empty pixels when it covers none. */
Part Cropped(const Part& p) {
  int x0 = p.w, x1 = -1, y0 = p.h, y1 = -1;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++)
      if (p.pixels[(size_t)(y * p.w + x)] != kClear) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  // The origin moves by the trimmed margin, so the remaining pixels keep their place in the
  // picture.
  Part c{p.plane, p.x + std::max(0, x0), p.y + std::max(0, y0), 0, 0, {}};
  if (x1 < 0) return c;
  c.w = x1 - x0 + 1, c.h = y1 - y0 + 1;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) c.pixels.push_back(p.pixels[(size_t)(y * p.w + x)]);
  return c;
}

/**
 * Splits a part into a silhouette in its most common colour, drawn first, and what differs from it,
 * drawn over it: long runs of one colour pack into a few words. False when that packs no smaller.
 */
bool SplitOnce(const Part& p, int words, Part* under, Part* over, int* saved) {
  std::map<uint32_t, int> count;
  for (uint32_t v : p.pixels)
    if ((v & 0x80000000u) == 0) count[v]++;
  if (count.empty()) return false;
  // The map is ordered and only a larger count replaces the choice, so a tie goes to the lowest
  // value and the result is repeatable.
  uint32_t common = count.begin()->first;
  for (const auto& c : count)
    if (c.second > count[common]) common = c.first;
  *under = p, *over = p;
  for (size_t i = 0; i < p.pixels.size(); i++) {
    const uint32_t v = p.pixels[i];
    // A shade pixel over nothing must stay over nothing; any other covered pixel gets the common colour.
    under->pixels[i] = v == kClear || v == kShade ? kClear : common;
    over->pixels[i] = v == common ? kClear : v;
  }
  *under = Cropped(*under), *over = Cropped(*over);
  // A part of a single colour leaves nothing to draw over it. This also stops a silhouette from
  // being split again.
  if (over->pixels.empty()) return false;
  *saved = words - PackedWords(*under) - PackedWords(*over) - 6;
  // The split must win by more than the flat 6: 100 words split into 40 and 50 save 4.
  return *saved > 0;
}

}  // namespace

std::vector<Part> Canvas::PackedParts() const {
  std::vector<Part> parts = Parts();
  std::vector<int> words, gain;  // gain: what splitting the part saves, -1 not yet worked out
  for (const Part& p : parts) words.push_back(PackedWords(p)), gain.push_back(-1);
  std::vector<Part> unders(parts.size()), overs(parts.size());
  // Split the part whose split saves most, while there is room for another part.
  while (parts.size() < 4) {
    int best = -1;
    for (size_t i = 0; i < parts.size(); i++) {
      // Gains are kept between rounds, so only the two halves of the last split are worked out
      // again.
      if (gain[i] < 0) {
        int s = 0;
        gain[i] = SplitOnce(parts[i], words[i], &unders[i], &overs[i], &s) ? s : 0;
      }
      if (gain[i] > 0 && (best < 0 || gain[i] > gain[(size_t)best])) best = (int)i;
    }
    if (best < 0) break;
    const size_t b = (size_t)best;
    const Part under = unders[b], over = overs[b];
    parts[b] = under, words[b] = PackedWords(under), gain[b] = -1;
    // The rest goes directly behind its silhouette to be drawn over it: A, B, C becomes A, B
    // under, B over, C. All five lists must grow at the same index.
    parts.insert(parts.begin() + best + 1, over);
    words.insert(words.begin() + best + 1, PackedWords(over));
    gain.insert(gain.begin() + best + 1, -1);
    unders.insert(unders.begin() + best + 1, Part()), overs.insert(overs.begin() + best + 1, Part());
  }
  return parts;
}

bool Canvas::Empty() const {
  for (const auto& pl : planes_)
    for (uint32_t v : pl)
      if (v != kClear) return false;
  return true;
}

int64_t ISqrt(int64_t v) {
  if (v <= 0) return 0;
  // Finds the root bit by bit, with bit always a power of four. For 10, bit 4 leaves v = 6 and r =
  // 4, then bit 1 leaves v = 1 and r = 3.
  int64_t r = 0, bit = (int64_t)1 << 62;
  while (bit > v) bit >>= 2;
  while (bit) {
    if (v >= r + bit) v -= r + bit, r = (r >> 1) + bit;
    else r >>= 1;
    bit >>= 2;
  }
  return r;
}

// Unsigned arithmetic wraps the same way everywhere, negative positions included. n must be
// positive, and changing a constant changes the pictures drawn with it.
int Hash(int x, int y, int salt, int n) {
  uint32_t h = (uint32_t)x * 0x9E3779B1u ^ (uint32_t)y * 0x85EBCA77u ^ (uint32_t)salt * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return (int)(h % (uint32_t)n);
}

std::vector<unsigned char> BmpBytes(int w, int h, const std::vector<uint32_t>& px) {
  // BMP rows are padded to a multiple of four bytes: w = 5 needs 15 bytes and takes 16.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<unsigned char> b;
  b.push_back('B'), b.push_back('M');
  Put32(&b, (uint32_t)(54 + stride * h));
  Put32(&b, 0);
  Put32(&b, 54);
  Put32(&b, 40);
  Put32(&b, (uint32_t)w);
  Put32(&b, (uint32_t)h);
  Put16(&b, 1);
  Put16(&b, 24);
  for (int i = 0; i < 6; i++) Put32(&b, 0);
  // A positive height in the header means rows stored bottom first, so the last input row is
  // written first.
  for (int y = h - 1; y >= 0; y--) {
    for (int x = 0; x < w; x++) {
      const uint32_t c = px[(size_t)y * w + x];
      // Bytes go out blue, green, red; the top byte with the class bits is dropped.
      b.push_back((unsigned char)(c & 0xFF)), b.push_back((unsigned char)(c >> 8 & 0xFF)),
          b.push_back((unsigned char)(c >> 16 & 0xFF));
    }
    for (int i = w * 3; i < stride; i++) b.push_back(0);
  }
  return b;
}

}  // namespace symgen
