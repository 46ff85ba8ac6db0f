// The picture generator's drawing core: a canvas per zoom with the five composition planes, pixel values
// with their class bits and symbolic colours, and the drawing operations the symbol pictures are made
// of (pixels, lines, rectangles, polygons, patterns, shade). Integer arithmetic only, so that every
// build draws the same pixels.
#pragma once
#include <cstdint>
#include <vector>

namespace symgen {

//--- Pixel values

const uint32_t kClear = 0x80000001;  // transparent: the part does not cover the pixel
const uint32_t kShade = 0x80000000;  // darkens what lies below

/** Symbolic colour n (0..22): 0 the cell background, 12..16 the colour marks, 17..21 random colours. */
inline uint32_t Symbolic(int n) { return 0x80000100u + (uint32_t)n; }
/** An ordinary colour 0xRRGGBB, turned grey at night like the landscape. */
inline uint32_t Rgb(uint32_t rrggbb) { return rrggbb & 0xFFFFFF; }
/** A colour the day/night transform never touches. */
inline uint32_t Fixed(uint32_t rrggbb) { return (rrggbb & 0xFFFFFF) | 0x40000000u; }
/** A light: its own colour by day, light colour index (0..4) when the lights are on. */
inline uint32_t Light(uint32_t rrggbb, int index) { return (rrggbb & 0xFFFFFF) | 0x50000000u | (uint32_t)(index & 15) << 24; }
/** A window light of group 0..3 (3 never lights) and kind 0 (warm) or 1 (cool). */
inline uint32_t WindowLight(uint32_t rrggbb, int group, int kind) {
  return (rrggbb & 0xFFFFFF) | 0x60000000u | (uint32_t)(group & 3) << 24 | (uint32_t)(kind & 3) << 26;
}
/** A colour darkened by an amount (0..255 per component). */
uint32_t Darker(uint32_t v, int amount);
/** A colour lightened by an amount. */
uint32_t Lighter(uint32_t v, int amount);

/** A small repeating tile of values, anchored at canvas (0, 0): pattern pixel (x mod w, y mod h). */
struct Pattern {
  int w = 1, h = 1;
  std::vector<uint32_t> v;  // rows from the bottom up
  uint32_t At(int x, int y) const;
};
/** A pattern of one value. */
Pattern Solid(uint32_t v);

//--- Canvas

const int kPlaneCount = 5;  // composition planes 1..5

/** The optional records of a picture: a particle area (plume) and a clock, in zoom-1 pixels. */
struct SymAttrs {
  uint32_t flags = 0;          // 1 or 2: particle area; 4: clock
  int plumeX = 0, plumeY = 0, plumeLength = 0;
  int clockStyle = 0;          // bit 0 digital, bit 1 24-hour, bit 3 with seconds
  int clockX = 0, clockY = 0, clockW = 0, clockH = 0, clockPlane = 2;
  uint32_t clockColor1 = 0, clockColor2 = 0;
};

/** One part of a picture as the GZG image stores it: placed at (x, y) from the cell's bottom left, rows bottom first. */
struct Part {
  int plane, x, y, w, h;
  std::vector<uint32_t> pixels;  // w * h values, the bottom row first
};

/**
 * The drawing area of one picture at one zoom: the cell (32 z by 16 z pixels) with one cell of room
 * above and below it, for each of the planes 1..5. x runs right from the cell's left edge, y up from
 * its bottom edge; pixels outside the area are dropped.
 */
class Canvas {
 public:
  /** rowsAbove: how many cell rows above the cell the picture may rise into. */
  explicit Canvas(int zoom, int rowsAbove = 1);
  int variant = 0;  // the symbol variant being drawn (the phase of an animated symbol)
  int block = 1;    // the block being drawn (1..4)
  bool exactParts = false;  // stored plane by plane as drawn, never split (pictures read by column)
  SymAttrs attrs;   // the records the picture's image carries besides its parts
  int zoom() const { return z_; }
  int Width() const { return w_; }
  int Bottom() const { return -16 * z_; }  // lowest row
  int Top() const { return Bottom() + h_; }  // one past the highest row
  uint32_t Get(int plane, int x, int y) const;
  /** Stores v (whatever it is) at a pixel. */
  void Set(int plane, int x, int y, uint32_t v);
  /** Puts v over a pixel: clear draws nothing, shade darkens an opaque pixel or is kept over nothing. */
  void Put(int plane, int x, int y, uint32_t v);
  void FillRect(int plane, int x0, int y0, int x1, int y1, const Pattern& p);  // inclusive corners
  void Line(int plane, int x0, int y0, int x1, int y1, uint32_t v);            // Bresenham, both ends
  /** A filled polygon (vertices in pixel corners, even-odd rule over pixel centres). */
  void Polygon(int plane, const std::vector<int>& xy, const Pattern& p);
  /** Shade pixels just outside the opaque pixels of a plane, on the side (dx, dy) of them. */
  void DropShadow(int plane, int dx, int dy);
  /**
   * Moves what a plane holds above the cell into plane `above` and below it into plane `below`, so that
   * the composition draws it with the cell above (its lowest plane) and the cell below (its plane 3).
   */
  void Spill(int plane, int above, int below);
  /** Clears what a plane holds outside the cell (ground pieces that must not reach into their neighbours). */
  void CropToCell(int plane);
  /** Mirrors every plane left to right about the cell's middle (the second form of a symbol). */
  void MirrorX();
  /** The non-empty planes as parts cropped to what they cover, plane by plane; at most 4 are allowed. */
  std::vector<Part> Parts() const;
  /**
   * The parts, a part split where that packs smaller into a silhouette in its commonest colour and the
   * rest drawn over it (same plane, in drawing order); at most 4 parts.
   */
  std::vector<Part> PackedParts() const;
  /** Whether nothing is drawn. */
  bool Empty() const;

 private:
  int Index(int x, int y) const { return (y - Bottom()) * w_ + x; }
  bool Inside(int x, int y) const { return x >= 0 && x < w_ && y >= Bottom() && y < Top(); }
  int z_, w_, h_;
  std::vector<uint32_t> planes_[kPlaneCount];
};

//--- Integer helpers

/** The integer square root (floor) of v >= 0. */
int64_t ISqrt(int64_t v);
/** v mod m in 0..m-1 for any sign of v (m > 0). */
inline int64_t Mod(int64_t v, int64_t m) { return ((v % m) + m) % m; }
/** A stable pseudo-random value 0..n-1 of a position and a salt. */
int Hash(int x, int y, int salt, int n);

/** A 24-bit BMP file of w x h colours 0xRRGGBB, the top row first (for the review sheets). */
std::vector<unsigned char> BmpBytes(int w, int h, const std::vector<uint32_t>& px);

}  // namespace symgen
