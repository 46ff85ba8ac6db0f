// The program's own mouse pointers, drawn by code on a 32 x 32 grid: outlined shapes (a white inside
// with a black edge) and solid black parts, written as monochrome cursor files. Integer arithmetic
// only, so that the 32-bit and the 64-bit builds (and any compiler) write the same bytes.
#include "cursorgen.h"

#include <cstdint>

#include "tools/genfiles.h"

namespace {

const int kSize = 32;
enum Pixel : uint8_t { CLEAR = 0, BLACK = 1, WHITE = 2 };

/** A vertex in half pixels: pixel corners are even, pixel centres odd. */
struct Pt {
  int x, y;
};
/** A vertex on a pixel corner. */
Pt C(int x, int y) { return {2 * x, 2 * y}; }

struct Picture {
  int hotX, hotY;               // the pointer's hot spot
  Pixel px[kSize][kSize] = {};  // [y][x]
};

/** Whether the centre of pixel (x, y) lies inside the polygon (even-odd rule). */
bool Inside(const std::vector<Pt>& poly, int x, int y) {
  const int64_t px = 2 * x + 1, py = 2 * y + 1;
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const int64_t xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
    if ((yi > py) == (yj > py)) continue;
    // The edge crosses the pixel row; count it when the crossing lies right of the centre.
    int64_t lhs = (px - xi) * (yj - yi), rhs = (py - yi) * (xj - xi);
    if (yj > yi ? lhs < rhs : lhs > rhs) in = !in;
  }
  return in;
}

/** The polygon's pixels as a mask. */
void Mask(const std::vector<Pt>& poly, bool (&m)[kSize][kSize]) {
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) m[y][x] = Inside(poly, x, y);
}

/** An outlined shape: its edge pixels black, the rest of it white. */
void Outlined(Picture* p, const std::vector<Pt>& poly) {
  bool m[kSize][kSize];
  Mask(poly, m);
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) {
      if (!m[y][x]) continue;
      bool edge = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1 || !m[y][x - 1] || !m[y][x + 1] ||
                  !m[y - 1][x] || !m[y + 1][x];
      p->px[y][x] = edge ? BLACK : WHITE;
    }
}

/** A solid shape in one colour. */
void Solid(Picture* p, const std::vector<Pt>& poly, Pixel v) {
  bool m[kSize][kSize];
  Mask(poly, m);
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++)
      if (m[y][x]) p->px[y][x] = v;
}

/** The rectangle of pixels x0..x1, y0..y1 as a polygon. */
std::vector<Pt> Box(int x0, int y0, int x1, int y1) { return {C(x0, y0), C(x1 + 1, y0), C(x1 + 1, y1 + 1), C(x0, y1 + 1)}; }

Picture MirrorX(const Picture& s) {
  Picture d = {kSize - 1 - s.hotX, s.hotY};
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) d.px[y][x] = s.px[y][kSize - 1 - x];
  return d;
}

Picture MirrorY(const Picture& s) {
  Picture d = {s.hotX, kSize - 1 - s.hotY};
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) d.px[y][x] = s.px[kSize - 1 - y][x];
  return d;
}

Picture Transpose(const Picture& s) {
  Picture d = {s.hotY, s.hotX};
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) d.px[y][x] = s.px[x][y];
  return d;
}

/** The normal pointer: a slim arrow leaning left, tip at the top left. */
Picture Arrow() {
  Picture p = {1, 1};
  Outlined(&p, {C(1, 1), C(14, 14), C(9, 14), C(12, 22), C(9, 23), C(6, 15), C(1, 19)});
  return p;
}

/** The pick pointer: a cross hair with an open centre and a small cell beside it. */
Picture Pick() {
  Picture p = {15, 15};
  Outlined(&p, {C(14, 2), C(17, 2), C(17, 14), C(29, 14), C(29, 17), C(17, 17), C(17, 29), C(14, 29), C(14, 17),
                C(2, 17), C(2, 14), C(14, 14)});
  Solid(&p, Box(15, 15, 15, 15), CLEAR);  // the pointed-at pixel stays visible
  Outlined(&p, Box(20, 21, 28, 25));
  return p;
}

/** The busy pointer: an hourglass between two plates, sand running into the lower bulb. */
Picture Busy() {
  Picture p = {15, 15};
  Outlined(&p, {C(9, 5), C(23, 5), C(23, 8), C(17, 15), C(17, 17), C(23, 24), C(23, 27), C(9, 27), C(9, 24), C(15, 17),
                C(15, 15), C(9, 8)});
  Solid(&p, Box(6, 2, 25, 5), BLACK);
  Solid(&p, Box(6, 26, 25, 29), BLACK);
  Solid(&p, {C(12, 8), C(20, 8), C(16, 12)}, BLACK);   // what is left above
  Solid(&p, Box(16, 12, 16, 21), BLACK);               // the running stream
  Solid(&p, {C(11, 26), C(21, 26), C(16, 21)}, BLACK);  // the heap below
  return p;
}

/** The scroll arrow to the right: a broad shaft and a wide head. */
Picture ScrollRight() {
  Picture p = {16, 16};
  Outlined(&p, {C(3, 12), C(17, 12), C(17, 5), C(29, 16), C(17, 27), C(17, 20), C(3, 20)});
  return p;
}

/** The scroll arrow down and to the right. */
Picture ScrollDownRight() {
  Picture p = {16, 16};
  Outlined(&p, {C(8, 4), C(20, 16), C(24, 12), C(27, 27), C(12, 24), C(16, 20), C(4, 8)});
  return p;
}

/**
 * A cursor file of one 32 x 32 monochrome image: the directory, the bitmap header (double height
 * for the two masks), black and white, the XOR mask and the AND mask, rows bottom-up.
 */
std::vector<unsigned char> CurBytes(const Picture& p) {
  const uint32_t rowBytes = kSize / 8, maskBytes = rowBytes * kSize;
  const uint32_t imageBytes = 40 + 8 + 2 * maskBytes;
  std::vector<unsigned char> b;
  Put16(&b, 0);  // reserved
  Put16(&b, 2);  // a cursor
  Put16(&b, 1);  // one image
  b.push_back(kSize);
  b.push_back(kSize);
  b.push_back(0);  // colour count
  b.push_back(0);  // reserved
  Put16(&b, (unsigned)p.hotX);
  Put16(&b, (unsigned)p.hotY);
  Put32(&b, imageBytes);
  Put32(&b, 22);  // the image follows the directory
  Put32(&b, 40);
  Put32(&b, kSize);
  Put32(&b, 2 * kSize);
  Put16(&b, 1);  // planes
  Put16(&b, 1);  // bits per pixel
  Put32(&b, 0);  // no compression
  Put32(&b, 2 * maskBytes);
  Put32(&b, 0);
  Put32(&b, 0);
  Put32(&b, 0);
  Put32(&b, 0);
  Put32(&b, 0x00000000);  // colour 0 black
  Put32(&b, 0x00FFFFFF);  // colour 1 white
  // Black: AND 0, XOR 0; white: AND 0, XOR 1; clear: AND 1, XOR 0.
  for (int mask = 0; mask < 2; mask++)
    for (int y = kSize - 1; y >= 0; y--)
      for (int x0 = 0; x0 < kSize; x0 += 8) {
        unsigned char byte = 0;
        for (int i = 0; i < 8; i++) {
          Pixel v = p.px[y][x0 + i];
          bool bit = mask == 0 ? v == WHITE : v == CLEAR;
          if (bit) byte |= (unsigned char)(0x80 >> i);
        }
        b.push_back(byte);
      }
  return b;
}

}  // namespace

std::vector<CursorFile> GenerateCursors() {
  const Picture right = ScrollRight(), down = Transpose(right), downRight = ScrollDownRight();
  const struct {
    const char* name;
    Picture pic;
  } kFiles[] = {
      {"arrow.cur", Arrow()},
      {"pick.cur", Pick()},
      {"busy.cur", Busy()},
      {"scroll_left.cur", MirrorX(right)},
      {"scroll_right.cur", right},
      {"scroll_up.cur", MirrorY(down)},
      {"scroll_down.cur", down},
      {"scroll_upleft.cur", MirrorX(MirrorY(downRight))},
      {"scroll_downright.cur", downRight},
      {"scroll_downleft.cur", MirrorX(downRight)},
      {"scroll_upright.cur", MirrorY(downRight)},
  };
  std::vector<CursorFile> out;
  int resource = 1;
  for (const auto& f : kFiles) out.push_back({resource++, f.name, CurBytes(f.pic)});
  return out;
}
