// The vehicle library with the nine default vehicle sets, drawn by code: zorv.fzg (the sets with their
// zoom-1 pictures), the bundles zorv.fz2 and zorv.fz4 (the same vehicles drawn at zoom 2 and 4), the
// sets' and vehicles' texts for the second language file, and a review sheet per zoom.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FzgGenFile {
  std::string name;
  std::vector<unsigned char> bytes;
};

/**
 * Set kinds of the library (set flags): the bits the vehicle-set selection's sources ask for, so that each
 * source lists the sets of its own kind.
 */
enum : uint32_t {
  FZK_DIESEL_LOCOS = 0x2,
  FZK_ELECTRIC_LOCOS = 0x4,
  FZK_RAILCARS = 0x8,
  FZK_ELECTRIC_UNITS = 0x10,
  FZK_TRAMS = 0x40,
  FZK_COACHES = 0x80,
  FZK_WAGONS = 0x200,
  FZK_BUSES = 0x2000,
};

/** Picture bits of a vehicle's flags as the library stores them. */
enum : uint32_t {
  FZV_SAME_ENDS = 1u << 7,      // both ends look alike: no reversed end-view second halves needed
  FZV_END_REVERSED = 1u << 8,   // slots 6 and 7
  FZV_SECTIONS = 1u << 9,       // pictures in packed sections
  FZV_REVERSED = 1u << 10,      // slots 8..11
  FZV_DOORS1 = 1u << 11,        // slots 12 (and 13)
  FZV_DOORS2 = 1u << 12,        // slots 14 (and 15)
};

/** A vehicle that can head a train (its own drive or a driver's cab), as the library stores it. */
const uint32_t FZV_HEAD = 1u << 15;

/** What the library holds of one generated vehicle. */
struct FzgGenVehicle {
  uint32_t id;                       // set id | index
  int length, height, width, depth;  // at zoom 1
  uint32_t fileFlags;                // FZV_* bits and FZV_HEAD
  int markStart, markKind, markLen;  // one marked range, kind 0 none
  std::wstring texts[5];
};

/** A generated set: its number, kinds, name and vehicles. */
struct FzgGenSet {
  uint32_t number;
  uint32_t kinds;
  uint32_t textNr;  // as stored: looked up at number + 65536
  std::wstring name;
  std::vector<FzgGenVehicle> vehicles;
};

/** The nine default sets in the library's key order. */
std::vector<FzgGenSet> FzgGenSets();
/**
 * The pixels of picture slot s (0..15) of a vehicle at zoom 1, 2 or 4, rows top first as the program
 * holds them; empty when the vehicle stores no picture of its own in that slot.
 */
std::vector<uint32_t> FzgGenPicture(uint32_t id, int zoom, int slot);
/** zorv.fzg, zorv.fz2 and zorv.fz4. */
std::vector<FzgGenFile> GenerateFzgFiles();
/** One BMP per zoom (vehicles1.bmp, vehicles2.bmp, vehicles4.bmp) with every vehicle's pictures. */
std::vector<FzgGenFile> GenerateFzgReviewSheets();
/** The second language file's bytes with the library's texts put in, in place of earlier texts of their numbers. */
std::vector<unsigned char> MergeFzgTexts(const std::vector<unsigned char>& lnv);
