// The viewer's program icon, drawn by code: an eye watching over a stretch of track, one 32 x 32
// picture in the sixteen standard colours. Integer arithmetic only, so that every build writes the
// same bytes.
#pragma once
#include <string>
#include <vector>

struct IconFile {
  std::string name;                  // file name inside the icon folder
  std::vector<unsigned char> bytes;  // its whole content
};

/** The icon files in name order. */
std::vector<IconFile> GenerateIcons();
