/** @file pixcolor.cpp Pixel values and symbolic colours. */
#include "views/pixcolor.h"

#include <climits>

#include "network/dispflags.h"
#include "graphics/farbdata.h"
#include "graphics/farben.h"
#include "graphics/gzg.h"
#include "platform/numtime.h"

namespace {

uint8_t Red(uint32_t v) { return (v >> 16) & 0xFF; }
uint8_t Green(uint32_t v) { return (v >> 8) & 0xFF; }
uint8_t Blue(uint32_t v) { return v & 0xFF; }
uint32_t Rgb(int r, int g, int b) { return (uint32_t)r << 16 | (uint32_t)g << 8 | (uint32_t)b; }

}  // namespace

// Each call resolves afresh, so the random entries can give a different colour every time. An
// entry whose display flag is off gives PIX_NONE, which PutTilePixelInline takes as leaving the
// pixel alone.
PixColor ResolveColor(PixColor v, int ground) {
  if (v < PIX_SYMBOLIC || v >= PIX_SYMBOLIC + PIX_SYMBOLIC_COUNT) return v;
  int n = (int)(v - PIX_SYMBOLIC);
  if (n == 0) return GetFarbe(ground ? 131 : 177);
  // The offsets differ by range: n 1..3 gives entries 82..84, 4..11 gives 74..81 and 12..15 gives
  // 86..89.
  if (n <= 3) return GetFarbe(81 + n);
  if (n <= 11) return GetFarbe(70 + n);
  if (n <= 15) return GetFwBus() ? GetFarbe(74 + n) : PIX_NONE;
  switch (n) {
    case 16: return GetFwH2O() ? GetFarbe(85) : PIX_NONE;
    case 17: return GetSchotter() ? GetFarbe(110 + RandLcg(15)) : PIX_NONE;
    case 18: return GetSchotter() ? GetPalColorDib(kRandPal[RandLcg(RAND_PAL_COUNT)]) : PIX_NONE;
    case 19: return kRandGreen[RandLcg(RAND_GREEN_COUNT)];
    case 20: return kRandPlant[RandLcg(RAND_PLANT_COUNT)];
    case 21: return Rgb(168, 121 + RandLcg(31), 0);
    default: return GetShowTxte() ? GetFarbe(105) : PIX_NONE;  // 22
  }
}

// The inline rule writes through dest unchecked, so the null test has to be here.
void PutTilePixel(PixColor* dest, PixColor v, int ground, int clearClass) {
  if (dest) PutTilePixelInline(dest, v, ground, clearClass);
}

PixColor ResolveShade(PixColor v) {
  // Bit 31 alone selects darkening. A tile pixel still holding PIX_TRANSPARENT has it set and
  // comes out black, as its channels clamp to 0.
  if (!(v & 0x80000000u)) return v;
  int r = Red(v) - 70, g = Green(v) - 50, b = Blue(v) - 35;
  return Rgb(r < 0 ? 0 : r, g < 0 ? 0 : g, b < 0 ? 0 : b);
}

// The order of tests matters: class 4 is never transformed, and lit lights return before the phase
// can grey them. Unlit classes 5 and 6 fall through and are greyed like other colours.
PixColor DayNightColor(PixColor v, int flags, int m, int d) {
  uint32_t c = v & 0xFFFFFF, bit31 = v & 0x80000000u;
  int cls = (v >> 28) & 7;
  if (cls == 4 || flags == 0) return c | bit31;
  if (cls == 5 && (flags & 8)) {
    int idx = (v >> 24) & 15;
    return (idx < LIGHT_COLOURS ? kLightColour[idx] : 0) | bit31;
  }
  if (cls == 6) {
    int group = (v >> 24) & 3;
    static const int kGroupFlag[4] = {16, 32, 64, 0};  // group 3 never lights
    if (flags & kGroupFlag[group]) return (((v >> 26) & 3) == 0 ? Rgb(176, 144, 0) : Rgb(160, 172, 156)) | bit31;
  }
  if (!(flags & 7)) return c | bit31;
  uint32_t kept = (cls == 5 || cls == 6) ? bit31 : v & 0xFF000000u;
  // Dividing by 8, not 3, makes the grey darker than the average: (200, 100, 60) gives 45.
  int grey = (Red(v) + Green(v) + Blue(v)) / 8;
  if (flags & 1) return Rgb(grey, grey, grey) | kept;
  // A phase of no length is at its end; minutes outside the phase are held to it.
  if (m < 0) m = 0;
  if (m > d) m = d;
  int k[3] = {Red(v), Green(v), Blue(v)};
  for (int& x : k) {
    // With red 200, grey 45 and m 15 of d 60, delta is 38: dawn gives 83, dusk 162.
    int delta = d > 0 ? (x - grey) * m / d : x - grey;
    x = (flags & 2) ? grey + delta : x - delta;
    if (x < 0) x = 0;
    if (x > 255) x = 255;
  }
  return Rgb(k[0], k[1], k[2]) | kept;
}

int UnpackPixels(PixColor* dest, int n, const uint32_t* source) {
  if (!dest || !source) return -1;
  // The caller vouches that the words hold all n pixels.
  UnpackPixelsBounded(dest, n, source, INT_MAX);
  return n;
}
