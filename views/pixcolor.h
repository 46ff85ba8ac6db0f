/**
 * @file pixcolor.h Pixel values: colours with class bits, the marker values, the symbolic colours, the
 * rule that puts a pixel onto a tile, the shade, the day/night transform and the run-coded pixel words.
 */
#pragma once
#include <cstdint>

/** A pixel: blue in bits 0..7, green 8..15, red 16..23, class detail 24..27, class 28..30, marker 31. */
typedef uint32_t PixColor;

/** Marker values. */
const PixColor PIX_TRANSPARENT = 0x80010000;  // drawing it changes nothing; a cleared tile holds it
const PixColor PIX_SHADE = 0x80000000;        // darkens what lies below
const PixColor PIX_NONE = 0x80000001;         // no colour: text background, a switched-off symbolic colour
const PixColor PIX_SYMBOLIC = 0x80000100;     // + 0..22: the symbolic colours
const int PIX_SYMBOLIC_COUNT = 23;

/**
 * A symbolic colour resolved; other values unchanged. ground: 1 on the ground level, 0 below it. The random and
 * colour-mark colours follow the display flags `GetSchotter`, `GetFwH2O` and `GetFwBus`.
 */
PixColor ResolveColor(PixColor v, int ground);
/** Puts v onto a tile pixel by the combination rule; clearClass removes class bits 28..30 of a colour. */
void PutTilePixel(PixColor* dest, PixColor v, int ground, int clearClass);
/** `PutTilePixel` inline, for the pixels of pictures put row by row (dest not null). */
inline void PutTilePixelInline(PixColor* dest, PixColor v, int ground, int clearClass) {
  if (!(v & 0x80000000u)) {
    *dest = clearClass ? v & ~0x70000000u : v;
  } else if (v == PIX_SHADE) {
    *dest = *dest == PIX_TRANSPARENT ? PIX_SHADE : *dest | 0x80000000u;
  } else if (v - PIX_SYMBOLIC < (PixColor)PIX_SYMBOLIC_COUNT) {
    const PixColor r = ResolveColor(v, ground);
    if (r != PIX_NONE) *dest = r;
  }
  // Any other marker (transparent, no colour) leaves the pixel alone.
}
/** A finished tile's pixel: shaded colours darkened (red 70, green 50, blue 35), the top byte cleared. */
PixColor ResolveShade(PixColor v);
/**
 * The day/night transform. flags: 1 grey, 2 dawn, 4 dusk, 8 lights, 16/32/64 window lights of groups
 * 0/1/2; m minutes into the phase of length d.
 */
PixColor DayNightColor(PixColor v, int flags, int m, int d);
/** Decodes n pixels of run-coded words; n, or -1 when a pointer is null. */
int UnpackPixels(PixColor* dest, int n, const uint32_t* source);
