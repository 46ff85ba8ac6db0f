// The viewer's icon on a 32 x 32 grid: a blue tile, two rails on their sleepers across the lower half
// and a wide-open eye above them; written as a 4-bit icon file with its transparency mask.
#include "icongen.h"

#include <cstdint>

#include "tools/genfiles.h"

namespace {

const int kSize = 32;
// Indices of the standard sixteen-colour palette.
enum Colour : uint8_t {
  BLACK = 0, DARK_RED = 1, DARK_GREEN = 2, OLIVE = 3, NAVY = 4, PURPLE = 5, TEAL = 6, SILVER = 7,
  GREY = 8, RED = 9, GREEN = 10, YELLOW = 11, BLUE = 12, MAGENTA = 13, CYAN = 14, WHITE = 15,
};
const uint32_t kPalette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
                               0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

struct Picture {
  uint8_t px[kSize][kSize] = {};  // [y][x] colour
  bool clear[kSize][kSize] = {};  // transparent pixels
};

void Fill(Picture* p, int x0, int y0, int x1, int y1, uint8_t c) {
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) p->px[y][x] = c;
}

/** Squared distance of pixel centre (x, y) from the centre (cx2, cy2) given in half pixels, in quarter pixels. */
int Dist2(int x, int y, int cx2, int cy2) {
  const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
  return dx * dx + dy * dy;
}

Picture Viewer() {
  Picture p;
  // The tile with cut corners.
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) {
      const int ex = x < 3 ? 3 - x : x > 28 ? x - 28 : 0, ey = y < 3 ? 3 - y : y > 28 ? y - 28 : 0;
      if (ex * ex + ey * ey > 9) p.clear[y][x] = true;
      else p.px[y][x] = NAVY;
    }
  // Sleepers, then the two rails over them.
  for (int x = 3; x < 29; x += 4) Fill(&p, x, 20, x + 1, 28, OLIVE);
  Fill(&p, 2, 22, 29, 23, SILVER);
  Fill(&p, 2, 26, 29, 27, SILVER);
  // The eye: the overlap of two discs gives the almond, then the iris and the pupil with a light spot.
  const int cx2 = 32, cy2 = 22;  // centre (16, 11)
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < kSize; x++) {
      const bool almond = Dist2(x, y, cx2, cy2 - 28) <= 36 * 36 && Dist2(x, y, cx2, cy2 + 28) <= 36 * 36;
      if (!almond) continue;
      const int d = Dist2(x, y, cx2, cy2);
      p.px[y][x] = d <= 4 * 4 ? BLACK : d <= 10 * 10 ? TEAL : WHITE;
    }
  p.px[9][14] = WHITE;
  p.px[9][15] = WHITE;
  return p;
}

/** An icon file of one 32 x 32 picture in sixteen colours: directory, header, palette, colours, mask. */
std::vector<unsigned char> IcoBytes(const Picture& p) {
  const uint32_t colourBytes = kSize * kSize / 2, maskBytes = kSize / 8 * kSize;
  const uint32_t imageBytes = 40 + 16 * 4 + colourBytes + maskBytes;
  std::vector<unsigned char> b;
  Put16(&b, 0);  // reserved
  Put16(&b, 1);  // an icon
  Put16(&b, 1);  // one image
  b.push_back(kSize);
  b.push_back(kSize);
  b.push_back(16);  // colour count
  b.push_back(0);   // reserved
  Put16(&b, 1);     // planes
  Put16(&b, 4);     // bits per pixel
  Put32(&b, imageBytes);
  Put32(&b, 22);  // the image follows the directory
  Put32(&b, 40);
  Put32(&b, kSize);
  Put32(&b, 2 * kSize);  // colours and mask
  Put16(&b, 1);
  Put16(&b, 4);
  Put32(&b, 0);  // no compression
  Put32(&b, colourBytes + maskBytes);
  Put32(&b, 0);
  Put32(&b, 0);
  Put32(&b, 16);
  Put32(&b, 0);
  for (uint32_t c : kPalette) Put32(&b, c);
  for (int y = kSize - 1; y >= 0; y--)
    for (int x = 0; x < kSize; x += 2)
      b.push_back((unsigned char)((p.clear[y][x] ? 0 : p.px[y][x]) << 4 | (p.clear[y][x + 1] ? 0 : p.px[y][x + 1])));
  for (int y = kSize - 1; y >= 0; y--)
    for (int x0 = 0; x0 < kSize; x0 += 8) {
      unsigned char byte = 0;
      for (int i = 0; i < 8; i++)
        if (p.clear[y][x0 + i]) byte |= (unsigned char)(0x80 >> i);
      b.push_back(byte);
    }
  return b;
}

}  // namespace

std::vector<IconFile> GenerateIcons() { return {{"zorvview.ico", IcoBytes(Viewer())}}; }
