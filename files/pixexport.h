/**
 * @file pixexport.h The picture export: the ground level of the layout, or the marked block, as a PCX
 * or BMP picture in the pictures folder, one pixel per cell or per square of cells, its value the colour
 * class of the pixel map.
 */
#pragma once
#include <cstdint>
#include <vector>

/** The bits of the picture options ("P"). */
enum PixExportBits {
  PX_MONO = 1,       // 1 bit per pixel: 1 empty ground, 0 anything else
  PX_COLOURS = 2,    // 8 bits per pixel with the colour table's palette
  PX_NO_SYMBOLS = 4, // the classes as with the symbols hidden
  PX_ZUG_TRACK = 8,  // a train pixel as the track under it
};

/**
 * Writes the picture into name in the pictures folder; block 1 exports the marked block when its
 * levels reach level 0, else (and with block 0) the extent of the raster. 0 done; 3 the file cannot
 * be created (also when the picture is too large for the format); 1 or 2 a write error; the close
 * result + 3. A failed export leaves a former file of that name as it was; its info box is closed
 * on return.
 */
int ExportPcx(const wchar_t* name, int block);
int ExportBmp(const wchar_t* name, int block);

/** One picture row run-length coded as PCX codes it, appended to out. */
void PcxCodeRow(const uint8_t* row, int n, std::vector<uint8_t>* out);
