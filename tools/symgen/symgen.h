// The program's symbol picture bundles, drawn by code: zorv.fx (special symbols), zorv.fw (element
// symbols) and zorv.fm (the track beds, stored as alternative pictures), each for zoom 1, 2 and 4, and a
// review sheet per zoom with every track picture for looking at them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/symgen/draw.h"

struct SymGenFile {
  std::string name;
  std::vector<unsigned char> bytes;
};

/** The nine bundles: zorv.fx1, zorv.fx2, zorv.fx4, zorv.fw1 .. zorv.fm4. */
std::vector<SymGenFile> GenerateSymBundles();
/** One BMP per zoom (tracks1.bmp, tracks2.bmp, tracks4.bmp) showing the track pictures over the ground. */
std::vector<SymGenFile> GenerateReviewSheets();
/** A GZG picture image of the parts at a zoom (no name, no optional records). */
std::vector<unsigned char> GzgImage(const std::vector<symgen::Part>& parts, int zoom);
