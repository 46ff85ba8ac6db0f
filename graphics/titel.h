/** @file titel.h The title picture: the file "zorv.tbd", its decoding and the bitmap the title screen draws. */
#pragma once
#include <windows.h>

#include <cstdint>

/** Results of `LoadTitelBild` below 0 (at or above 0 it is the number of the picture loaded). */
enum TitelResult {
  TITEL_NO_FILE = -1,    // the file cannot be opened
  TITEL_BAD_FILE = -2,   // format or read error, or a damaged file
  TITEL_BAD_ARGS = -3,   // which is -3, or bad arguments
  TITEL_NO_DC = -4,      // no memory device context
  TITEL_NO_BITMAP = -5,  // no bitmap (or no memory for the pixels)
};

/** Largest width and height accepted, so that a damaged header cannot ask for a huge bitmap. */
const int TITEL_MAX_SIDE = 2048;
/** Largest title file read. */
const int32_t TITEL_FILE_MAX = 16 * 1024 * 1024;

/** A decoded picture: system colour values (red in the low byte), rows from the bottom up as stored. */
struct TitelPixels {
  int width, height;
  uint32_t background;  // system colour value
  uint32_t* pixels;     // width * height values from `MemAlloc`; free with `FreeTitelPixels`
};

/**
 * The picture that which asks for among count pictures: -1 a random one of 0 .. count - 2 (`RandomN`),
 * -2 the last, a number below count - 1 that one, any other number 0.
 */
int TitelChoice(int which, uint32_t count);
/**
 * Decodes the picture that which chooses from the bytes of a title file (text header included) into
 * out, which is empty on failure. The picture's number, -2 for a damaged or foreign file, -3 for bad
 * arguments, -5 when there is no memory for the pixels.
 */
int DecodeTitelBild(const uint8_t* data, int32_t length, int which, TitelPixels* out);
/** Frees the pixels of a decoded picture; empty pictures are passed over. */
void FreeTitelPixels(TitelPixels* p);

/**
 * Loads a picture of "zorv.tbd" in the program folder into a bitmap in a memory device context; an
 * earlier picture is replaced once the new one is made. The picture's number or a `TitelResult`.
 */
int LoadTitelBild(int which);
/**
 * Copies the loaded picture to (x, y) in dc, centred in a target that is wider or higher than it.
 * 0; -1 no dc; -2 no picture loaded.
 */
int DrawTitelBild(HDC dc, int x, int y, int targetHeight, int targetWidth);
/** Deletes the loaded picture's bitmap and device context: 0, or -1 when none is loaded. */
int FreeTitelBild();
