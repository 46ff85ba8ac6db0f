// The program icons, drawn by code in the sixteen standard colours: the editor's large (32 x 32) and
// small (16 x 16) train on its track, the viewer's eye watching over a stretch of track (32 x 32).
// Integer arithmetic only, so that every build writes the same bytes.
#pragma once
#include <string>
#include <vector>

struct IconFile {
  std::string name;                  // file name inside the icon folder
  std::vector<unsigned char> bytes;  // its whole content
};

/** The icon files in name order. */
std::vector<IconFile> GenerateIcons();
