// The program's sounds, made by code: short wave files (clicks, chimes, bells, hums, whistles) and the
// catalogue "zorv.skf" that lists them. Integer arithmetic only, so that every build writes the same bytes.
#pragma once
#include <string>
#include <vector>

struct GenFile {
  std::string name;                  // file name inside the sound folder
  std::vector<unsigned char> bytes;  // its whole content
};

/** Every file of the sound folder, the catalogue last. */
std::vector<GenFile> GenerateSounds();
