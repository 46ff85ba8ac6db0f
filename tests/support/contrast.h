// How well a text stands out from its background, read from its pixels, as the checks of disabled fields
// read it.
#pragma once
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

/** WCAG contrast ratio of two colours 0xRRGGBB. */
inline double Contrast(uint32_t a, uint32_t b) {
  auto lum = [](uint32_t c) {
    double v[3];
    for (int i = 0; i < 3; i++) {
      const double x = ((c >> (16 - 8 * i)) & 0xFF) / 255.0;
      v[i] = x <= 0.03928 ? x / 12.92 : pow((x + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
  };
  double la = lum(a), lb = lum(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

/** The best contrast of any pixel (0xRRGGBB) against the most common colour, the field's background. */
inline double TextContrast(const std::vector<uint32_t>& px) {
  std::map<uint32_t, int> count;
  for (uint32_t p : px) count[p & 0xFFFFFF]++;
  if (count.empty()) return 1;
  uint32_t bg = count.begin()->first;
  for (const auto& [colour, n] : count)
    if (n > count[bg]) bg = colour;
  double best = 1;
  for (const auto& [colour, n] : count) best = std::max(best, Contrast(colour, bg));
  return best;
}

/** What a disabled field's text must reach: nearly the contrast of the system's own grey text on a window. */
inline double ReadableContrast() {
  auto rgb = [](COLORREF c) { return (uint32_t)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); };
  return 0.85 * Contrast(rgb(GetSysColor(COLOR_GRAYTEXT)), rgb(GetSysColor(COLOR_WINDOW)));
}
