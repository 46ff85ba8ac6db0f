// The program's symbol picture bundles, drawn by code: zorv.fx (special symbols), zorv.fw (element
// symbols) and zorv.fm (the track beds, stored as alternative pictures), each for zoom 1, 2 and 4, and
// review sheets per zoom for looking at them: the track pictures, and the element pictures by day and night.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/symgen/draw.h"
#include "tools/symgen/tracks.h"

struct SymGenFile {
  std::string name;
  std::vector<unsigned char> bytes;
};

/** The nine bundles: zorv.fx1, zorv.fx2, zorv.fx4, zorv.fw1 .. zorv.fm4. */
std::vector<SymGenFile> GenerateSymBundles();
constexpr int kSymBundleCount = 9;
/** Bundle i (0 .. 8) of those, alone. */
SymGenFile GenerateSymBundle(int i);
/**
 * The BMPs of each zoom: tracks1.bmp .. tracks4.bmp the track pictures over the ground, elements1.bmp ..
 * elements4.bmp and elements1-night.bmp .. the element pictures over their track beds by day and at night.
 */
std::vector<SymGenFile> GenerateReviewSheets();
/** Every picture of the bundles: the track pictures, the element pictures, the scenery, the landscape. */
std::vector<symgen::SymEntry> AllEntries();
/** A GZG picture image of the parts at a zoom (no name; the particle area and clock records of attrs when given). */
std::vector<unsigned char> GzgImage(const std::vector<symgen::Part>& parts, int zoom, const symgen::SymAttrs* attrs = nullptr);
