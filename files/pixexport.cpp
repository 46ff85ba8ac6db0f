/** @file pixexport.cpp The picture export as PCX (rows top-down, run-length coded) or BMP (rows bottom-up). */
#include "files/pixexport.h"

#include <algorithm>

#include "files/exportopt.h"
#include "files/listexport.h"
#include "graphics/farben.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "views/blockmark.h"
#include "views/pixmap.h"

namespace {

/** What one export writes: the cells, the picture's size and form. */
struct Picture {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the cells of the area
  int cpp = 1;                          // cells per pixel
  int width = 1, height = 1;            // pixels
  bool mono = false;                    // 1 bit per pixel, else 8
  int rowBytes = 1;                     // bytes of one row's pixels
};

/** The area, the size and the form by the options; the pixel map is set to the export's settings. */
Picture Plan(int block) {
  Picture p;
  int z1 = 0, z2 = 0;
  bool fromBlock = false;
  if (block) {
    GetBlock(&p.x1, &p.y1, &z1, &p.x2, &p.y2, &z2);
    fromBlock = std::max(z1, z2) >= 0;
  }
  // A raster without cells gives one empty pixel at the origin.
  if (!fromBlock && GetLayoutExtent(&p.x1, &p.y1, &z1, &p.x2, &p.y2, &z2, 0)) p.x1 = p.y1 = p.x2 = p.y2 = 0;
  const int mode = GetPixExportOpt(&p.cpp);
  p.cpp = std::max(1, p.cpp);
  p.width = (p.x2 - p.x1 + p.cpp) / p.cpp;
  p.height = (p.y2 - p.y1 + p.cpp) / p.cpp;
  // Neither monochrome nor 256 colours (never stored by the options dialog): 8 bits with the colour table.
  p.mono = (mode & PX_MONO) != 0;
  p.rowBytes = p.mono ? (p.width + 7) / 8 : p.width;
  SetPixExportOptions(mode, p.cpp);
  return p;
}

/** The pixels of the picture row at cell row y: colour classes, or packed bits when mono. */
void SampleRow(const Picture& p, int y, std::vector<uint8_t>* cls, std::vector<uint8_t>* row) {
  if (p.cpp == 1) {
    // Absent tiles are skipped whole: their cells are empty ground.
    std::fill(cls->begin(), cls->end(), uint8_t(PIXC_EMPTY0));
    for (int x = p.x1; x <= p.x2;) {
      const int cx = x;
      const CellCode code = NetzScanCell(&x, y, 0);
      if (code != CC_EMPTY) (*cls)[size_t(cx - p.x1)] = uint8_t(ExportPixClass(code, cx, y));
    }
  } else {
    for (int i = 0; i < p.width; i++) (*cls)[size_t(i)] = uint8_t(ExportPixAt(p.x1 + i * p.cpp, y));
  }
  if (!p.mono) {
    std::copy(cls->begin(), cls->end(), row->begin());
    return;
  }
  // The leftmost pixel in bit 7; pixels beyond the right edge are 1 (white).
  std::fill(row->begin(), row->begin() + p.rowBytes, uint8_t(0));
  for (int i = 0; i < p.rowBytes * 8; i++)
    if (i >= p.width || (*cls)[size_t(i)] == PIXC_EMPTY0) (*row)[size_t(i / 8)] |= uint8_t(0x80 >> (i % 8));
}

void Le16(std::vector<uint8_t>* b, uint32_t v) {
  b->push_back(uint8_t(v));
  b->push_back(uint8_t(v >> 8));
}
void Le32(std::vector<uint8_t>* b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}

int Write(const std::vector<uint8_t>& b) { return FileWriteBytes(b.data(), int(b.size())); }

/** Red, green and blue of palette entry i: the colour table's entries 0..227, black above. */
void PaletteRgb(int i, uint8_t rgb[3]) {
  const COLORREF c = i < 228 ? GetFarbeTN(i) : 0;
  rgb[0] = GetRValue(c), rgb[1] = GetGValue(c), rgb[2] = GetBValue(c);
}

//--- PCX

int WritePcx(const Picture& p) {
  // The format wants an even number of bytes per line; the pad byte is beyond the right edge. An odd
  // width taken as it stands gives a file that readers of the format skew line by line.
  const int lineBytes = (p.rowBytes + 1) & ~1;
  std::vector<uint8_t> h = {0x0A, 5, 1, uint8_t(p.mono ? 1 : 8)};
  Le16(&h, 0), Le16(&h, 0), Le16(&h, uint32_t(p.width - 1)), Le16(&h, uint32_t(p.height - 1));
  Le16(&h, uint32_t(p.width)), Le16(&h, uint32_t(p.height));
  for (int i = 0; i < 16; i++) {
    uint8_t rgb[3] = {0, 0, 0};
    if (!p.mono) PaletteRgb(i, rgb);
    else if (i == 1) rgb[0] = rgb[1] = rgb[2] = 255;
    h.insert(h.end(), rgb, rgb + 3);
  }
  h.push_back(0);
  h.push_back(1);
  Le16(&h, uint32_t(lineBytes));
  Le16(&h, p.mono ? 0 : 1);
  h.resize(128, 0);
  int rc = Write(h);

  std::vector<uint8_t> cls(size_t(p.width)), row(size_t(lineBytes), p.mono ? 0xFF : 0), coded;
  for (int i = 0; i < p.height && !rc; i++) {
    SampleRow(p, p.y1 + i * p.cpp, &cls, &row);
    coded.clear();
    PcxCodeRow(row.data(), lineBytes, &coded);
    rc = Write(coded);
  }
  if (rc || p.mono) return rc;
  std::vector<uint8_t> pal = {12};
  for (int i = 0; i < 256; i++) {
    uint8_t rgb[3];
    PaletteRgb(i, rgb);
    pal.insert(pal.end(), rgb, rgb + 3);
  }
  return Write(pal);
}

//--- BMP

const uint32_t BMP_HEADERS = 14 + 40;

int WriteBmp(const Picture& p, uint32_t stride, uint32_t colours) {
  const uint32_t offset = BMP_HEADERS + 4 * colours;
  const uint32_t imageSize = uint32_t(p.height) * stride;
  std::vector<uint8_t> h = {'B', 'M'};
  Le32(&h, offset + imageSize), Le32(&h, 0), Le32(&h, offset);
  Le32(&h, 40), Le32(&h, uint32_t(p.width)), Le32(&h, uint32_t(p.height));
  Le16(&h, 1), Le16(&h, p.mono ? 1 : 8);
  Le32(&h, 0), Le32(&h, imageSize), Le32(&h, 0), Le32(&h, 0), Le32(&h, colours), Le32(&h, colours);
  for (uint32_t i = 0; i < colours; i++) {
    uint8_t rgb[3] = {0, 0, 0};
    if (!p.mono) PaletteRgb(int(i), rgb);
    else if (i == 1) rgb[0] = rgb[1] = rgb[2] = 255;
    h.insert(h.end(), {rgb[2], rgb[1], rgb[0], 0});
  }
  int rc = Write(h);

  std::vector<uint8_t> cls(size_t(p.width)), row(stride, 0);
  // The rows of the PCX picture, bottom row first. Rows counted up from y2 would differ from them
  // when h - 1 is no multiple of the scale: they would reach below the area and lose its top cells.
  for (int i = 0; i < p.height && !rc; i++) {
    SampleRow(p, p.y1 + (p.height - 1 - i) * p.cpp, &cls, &row);
    rc = Write(row);  // the bytes after the pixels stay 0
  }
  return rc;
}

}  // namespace

void PcxCodeRow(const uint8_t* row, int n, std::vector<uint8_t>* out) {
  for (int i = 0; i < n;) {
    int run = 1;
    while (i + run < n && run < 63 && row[i + run] == row[i]) run++;
    if (run > 1 || row[i] >= 0xC0) out->push_back(uint8_t(0xC0 + run));
    out->push_back(row[i]);
    i += run;
  }
}

int ExportPcx(const wchar_t* name, int block) {
  const Picture p = Plan(block);
  // The header's fields have 16 bits.
  if (p.width > 0xFFFF || p.height > 0xFFFF || ((p.rowBytes + 1) & ~1) > 0xFFFF) return 3;
  int rc = ExportFileOpen(name, FW_ANSI, DIR_PICTURES);
  return rc ? rc : ExportFileClose(WritePcx(p));
}

int ExportBmp(const wchar_t* name, int block) {
  const Picture p = Plan(block);
  const uint32_t stride = uint32_t(p.rowBytes + 3) & ~3u;
  const uint32_t colours = p.mono ? 2 : 256;
  // The file's size has 32 bits.
  if (uint64_t(p.height) * stride + BMP_HEADERS + 4 * colours > 0xFFFFFFFFu) return 3;
  int rc = ExportFileOpen(name, FW_ANSI, DIR_PICTURES);
  return rc ? rc : ExportFileClose(WriteBmp(p, stride, colours));
}
