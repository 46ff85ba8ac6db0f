// The program's own mouse pointers, drawn by code: a normal arrow, a pick pointer, a busy hourglass and
// eight scroll arrows, each a 32 x 32 monochrome cursor file. Integer arithmetic only, so that every
// build writes the same bytes.
#pragma once
#include <string>
#include <vector>

struct CursorFile {
  int resource;                      // the cursor's resource number (1..11)
  std::string name;                  // file name inside the cursor folder
  std::vector<unsigned char> bytes;  // its whole content
};

/** The eleven pointer files in resource order. */
std::vector<CursorFile> GenerateCursors();
