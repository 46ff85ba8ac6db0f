/**
 * @file hgr.h The layout's background picture: its name and place, the BMP reader and the picture store,
 * and how the three view modes sample it under empty cells.
 */
#pragma once
#include <cstdint>

/** Display modes the user chooses; the options file keeps them by their texts ("32", "24", "16", "DT"). */
enum HgrMode : int {
  HGR_MODE_32 = 1,  // 4 bytes per pixel
  HGR_MODE_24 = 2,  // 3 bytes per pixel
  HGR_MODE_16 = 3,  // 2 bytes per pixel, 5-6-5 bits
  HGR_MODE_DT = 4,  // as the file: palette indices stay indices
};

/** How the picture pixels are stored; chosen at load from the display mode and the file's bits. */
enum HgrForm : int {
  HGR_FORM_RGB32 = 1,  // u32 0x00RRGGBB
  HGR_FORM_RGB24 = 2,  // bytes red, green, blue
  HGR_FORM_RGB16 = 3,  // u16 5-6-5
  HGR_FORM_PAL8 = 4,   // byte index, 256 palette entries
  HGR_FORM_PAL4 = 5,   // half byte index (even pixel low), 16 entries
  HGR_FORM_PAL1 = 6,   // bit index (bit 0 first), 2 entries
};

/** Results of `LoadHgrBitmap` and `ReadHgrBmp`. */
enum HgrLoadResult : int {
  HGR_OK = 0,
  HGR_NO_FILE = 1,      // cannot be opened; a picture loaded before stays
  HGR_SHORT = 2,        // header, colour table or pixel data cut short
  HGR_UNSUPPORTED = 3,  // planes, bits, compression, size or layout this reader does not take
  HGR_NO_MEMORY = 4,    // the stores do not fit (or the picture is larger than any store may be)
};

/** The option text of a display mode ("32", "24", "16", "DT"); "32" for a value out of range. */
const wchar_t* HgrModeText(int mode);
/** The display mode of an option text by its first character; anything unknown reads as 1. */
int HgrModeOfText(const wchar_t* text);

/**
 * Sets the background file name (in the layouts folder); leading characters 1..32 are removed, an empty
 * name puts the picture at (0, 0) over 1 x 1 cells. 0, or 1 for null or 260 characters or more (nothing
 * changed). Does not load.
 */
int SetHgrName(const wchar_t* name);
/** Sets the covered cell rectangle; 0, or 1 unless x and y lie in 0..65535 and w, h are at least 1. */
int SetHgrPos(int x, int y, int w, int h);
/** The file name; the rectangle and the picture's size and bits (-1 while the name is empty). Outs may be null. */
const wchar_t* GetHgrInfo(int* x, int* y, int* w, int* h, int* pictureWidth, int* pictureHeight, int* bits);
/** The display mode, 1..4. */
int GetHgrMode();
/** 0, or 1 when m is not 1..4 (mode unchanged); the new mode takes effect at the next load. */
int SetHgrMode(int m);
/** The storage form of the loaded picture (1..6). */
int GetHgrForm();

/** Whether the background is drawn (the layout keeps the flag in its general chunk). */
int GetHgrShown();
void SetHgrShown(int shown);

/**
 * Loads the named file into the stores (an empty name frees them and hides the background); reports a
 * failure in a note box (messages 625..628). `HgrLoadResult`.
 */
int LoadHgrBitmap();
/**
 * Loads another file in place of the picture in hand (a choice in the background dialog): 0 when it loaded,
 * name and picture then taken; otherwise `LoadHgrBitmap`'s result (its note shown) or 1 for a name that
 * cannot be one, and the name and picture in hand stay as they were.
 */
int LoadHgrBitmapAs(const wchar_t* name);
/** Reads a BMP from the file reader already open on it into the stores. `HgrLoadResult` without 1. */
int ReadHgrBmp();
/** Frees the pixel and palette stores. */
void FreeHgrStores();
/** The colour 0x00RRGGBB of picture pixel i (the caller keeps 0 <= i < width x height). */
uint32_t GetHgrPixel(int64_t i);

/**
 * 1 and the cell rectangle (x, y, width, height) the picture covers while one is loaded and shown;
 * 0 (outs unchanged) otherwise. Any out may be null.
 */
int GetHgrShownRect(int* x, int* y, int* w, int* h);
/** The colour shown under cell (x, y) in the pixel map, or the transparent marker 0x80010000. */
uint32_t PixBgSample(int x, int y);
/**
 * Lays the picture under cell (cx, cy) over the cell tile of a zoom (`CellTile1` below 2, `CellTile2` at 2,
 * `CellTile4` above); tile pixels beyond the picture stay as they were.
 */
void TileBgSample(int cx, int cy, int zoom);
/** Lays the picture's pixels under cell (cx, cy) over the top-left plan square (16 / zoom pixels) of `CellTile2`. */
void PlanTileBgSample(int cx, int cy, int zoom);

/** While a layout load runs the background in hand (picture included) is kept aside; the shown flag stays. */
void HgrKeepAside();
/** Frees the background in hand and puts the kept one back. */
void HgrPutBack();
/** Frees the kept background once the load succeeded. */
void HgrDropAside();
