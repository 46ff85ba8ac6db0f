// The program icons, each a 4-bit icon file with its transparency mask. The viewer's, on a 32 x 32 grid: a
// blue tile, two rails on their sleepers across the lower half and a wide-open eye above them. The editor's,
// large (32 x 32) and small (16 x 16, drawn for its size rather than shrunk): a green tile and a red train
// coming head-on along its track.
#include "icongen.h"

#include <cstdint>

#include "tools/genfiles.h"

namespace {

const int kSize = 32;
// Indices of the standard sixteen-colour palette, whose values are colour values 0x00BBGGRR.
enum Colour : uint8_t {
  BLACK = 0, DARK_RED = 1, DARK_GREEN = 2, OLIVE = 3, NAVY = 4, PURPLE = 5, TEAL = 6, SILVER = 7,
  GREY = 8, RED = 9, GREEN = 10, YELLOW = 11, BLUE = 12, MAGENTA = 13, CYAN = 14, WHITE = 15,
};
const uint32_t kPalette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
                               0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

struct Picture {
  int size = kSize;               // width and height in pixels, at most kSize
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

/** A tile of the picture's size in colour c whose corners are cut round with radius r. */
void Tile(Picture* p, int r, uint8_t c) {
  const int n = p->size;
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      const int ex = x < r ? r - x : x > n - 1 - r ? x - (n - 1 - r) : 0;
      const int ey = y < r ? r - y : y > n - 1 - r ? y - (n - 1 - r) : 0;
      if (ex * ex + ey * ey > r * r) p->clear[y][x] = true;
      else p->px[y][x] = c;
    }
}

Picture Viewer() {
  Picture p;
  Tile(&p, 3, NAVY);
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

Picture Editor() {
  Picture p;
  Tile(&p, 3, DARK_GREEN);
  // The track: sleepers across, the two rails running towards the viewer, wider apart as they come.
  for (int y = 26; y < 31; y += 3) Fill(&p, 3, y, 28, y + 1, OLIVE);
  Fill(&p, 8, 25, 9, 27, SILVER);
  Fill(&p, 7, 28, 8, 30, SILVER);
  Fill(&p, 22, 25, 23, 27, SILVER);
  Fill(&p, 23, 28, 24, 30, SILVER);
  // The train's front: the body with a rounded roof, the dark destination board, the windscreen with its
  // centre post, the two headlights and the buffer beam.
  Fill(&p, 7, 5, 24, 23, RED);
  Fill(&p, 9, 3, 22, 4, RED);
  p.px[5][7] = p.px[5][24] = DARK_GREEN;
  Fill(&p, 11, 6, 20, 7, BLACK);
  Fill(&p, 13, 6, 18, 6, YELLOW);
  Fill(&p, 9, 9, 22, 14, BLACK);
  Fill(&p, 10, 10, 14, 13, CYAN);
  Fill(&p, 17, 10, 21, 13, CYAN);
  Fill(&p, 9, 18, 11, 20, YELLOW);
  Fill(&p, 20, 18, 22, 20, YELLOW);
  Fill(&p, 7, 22, 24, 24, BLACK);
  Fill(&p, 12, 23, 19, 23, GREY);
  return p;
}

Picture EditorSmall() {
  Picture p;
  p.size = 16;
  Tile(&p, 2, DARK_GREEN);
  Fill(&p, 2, 14, 13, 14, OLIVE);
  Fill(&p, 4, 13, 4, 15, SILVER);
  Fill(&p, 11, 13, 11, 15, SILVER);
  Fill(&p, 3, 2, 12, 11, RED);
  Fill(&p, 4, 1, 11, 1, RED);
  Fill(&p, 4, 4, 11, 6, BLACK);
  Fill(&p, 5, 4, 10, 5, CYAN);
  p.px[9][4] = p.px[9][11] = YELLOW;
  Fill(&p, 3, 11, 12, 12, BLACK);
  return p;
}

/** An icon file of one square picture in sixteen colours: directory, header, palette, colours, mask. */
std::vector<unsigned char> IcoBytes(const Picture& p) {
  const int n = p.size;
  const uint32_t maskRow = (n + 31) / 32 * 4;  // rows of the mask are whole 32-bit words
  const uint32_t colourBytes = n * n / 2, maskBytes = maskRow * n;
  const uint32_t imageBytes = 40 + 16 * 4 + colourBytes + maskBytes;
  std::vector<unsigned char> b;
  Put16(&b, 0);  // reserved
  Put16(&b, 1);  // an icon
  Put16(&b, 1);  // one image
  b.push_back((unsigned char)n);
  b.push_back((unsigned char)n);
  b.push_back(16);  // colour count
  b.push_back(0);   // reserved
  Put16(&b, 1);     // planes
  Put16(&b, 4);     // bits per pixel
  Put32(&b, imageBytes);
  Put32(&b, 22);  // the image follows the directory
  Put32(&b, 40);
  Put32(&b, n);
  Put32(&b, 2 * n);  // colours and mask
  Put16(&b, 1);
  Put16(&b, 4);
  Put32(&b, 0);  // no compression
  Put32(&b, colourBytes + maskBytes);
  Put32(&b, 0);
  Put32(&b, 0);
  Put32(&b, 16);
  Put32(&b, 0);
  // The palette holds colour values (red in the low byte); an icon's colour table is blue, green, red.
  for (uint32_t c : kPalette) Put32(&b, (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
  for (int y = n - 1; y >= 0; y--)
    for (int x = 0; x < n; x += 2)
      b.push_back((unsigned char)((p.clear[y][x] ? 0 : p.px[y][x]) << 4 | (p.clear[y][x + 1] ? 0 : p.px[y][x + 1])));
  for (int y = n - 1; y >= 0; y--)
    for (uint32_t x0 = 0; x0 < maskRow * 8; x0 += 8) {
      unsigned char byte = 0;
      for (int i = 0; i < 8; i++)
        if ((int)x0 + i >= n || p.clear[y][x0 + i]) byte |= (unsigned char)(0x80 >> i);
      b.push_back(byte);
    }
  return b;
}

}  // namespace

std::vector<IconFile> GenerateIcons() {
  return {{"zorvsim.ico", IcoBytes(Editor())}, {"zorvsim16.ico", IcoBytes(EditorSmall())},
          {"zorvview.ico", IcoBytes(Viewer())}};
}
