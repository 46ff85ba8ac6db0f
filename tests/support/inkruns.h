// Runs of drawn pixels across a row of coded text or pictures, as the checks of list headings read them.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

/**
 * Runs of drawn pixels (not bg) across the middle lines of a block of w x h pixels (row by row), as
 * (first, last) x within x0..x1 - 1 (x1 < 0: the block's width). Two runs are apart where a whole
 * character cell (8 pixels) or more is blank between them: the rows draw a character every 8 pixels or
 * more, so a field's characters stay one run whatever the font draws in their cells, and two fields, a
 * blank cell apart at least, never merge.
 */
inline std::vector<std::pair<int, int>> InkRuns(const std::vector<uint32_t>& px, int w, int h, uint32_t bg, int x0 = 0,
                                                int x1 = -1) {
  std::vector<std::pair<int, int>> runs;
  if (x1 < 0) x1 = w;
  int start = -1, last = -100;
  for (int x = x0; x < x1; x++) {
    bool ink = false;
    for (int y = 2; y < h - 2 && !ink; y++) ink = px[(size_t)y * w + x] != bg;
    if (!ink) continue;
    if (x - last > 8) {
      if (start >= 0) runs.push_back({start, last});
      start = x;
    }
    last = x;
  }
  if (start >= 0) runs.push_back({start, last});
  return runs;
}
