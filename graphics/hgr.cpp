/**
 * @file hgr.cpp The background picture: the layout names a BMP file in its folder and the cell rectangle
 * it is stretched over; the picture is held in one of six storage forms and sampled under empty cells.
 */
#include "graphics/hgr.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "platform/blocks.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/text.h"

namespace {

const int kNameMax = 259;  // characters without the terminator
const uint32_t kTransparent = 0x80010000u;
// The file is outside input: a picture above this many pixels is refused as too large (4) before any
// store is allocated, so that no size can wrap and no damaged header asks for gigabytes.
const int64_t kMaxPixels = int64_t(1) << 26;
const uint32_t kMinInfoHeader = 40;
const uint32_t kMaxInfoHeader = 0x10000;  // larger is damage, not a header

const int kMsgHeading = 5510;
struct HgrReport {
  int rc;
  MsgNo msg;
  TextId text;
};
const HgrReport kReports[] = {
    {HGR_NO_FILE, 625, 5511},
    {HGR_SHORT, 626, 5512},
    {HGR_UNSUPPORTED, 627, 5513},
    {HGR_NO_MEMORY, 628, 8005},
};

struct HgrRec {
  wchar_t name[kNameMax + 1];
  int x, y, w, h;                    // covered cells
  int pictureWidth, pictureHeight;   // pixels of the loaded picture
  int bits;                          // of the loaded file; -1 after the name was cleared
  int mode;                          // `HgrMode`
  int form;                          // `HgrForm`
  uint8_t* pixels;                   // top row first, in the storage form
  uint32_t* palette;                 // forms 4..6: 256, 16 or 2 entries 0x00RRGGBB
};
HgrRec gHgr = {L"", 0, 0, 0, 0, -1, -1, -1, HGR_MODE_32, HGR_FORM_RGB32, nullptr, nullptr};
HgrRec gAside = {};
bool gAsideHeld = false;
int gShown = 0;

/** Palette entries a form keeps (0 for the direct forms). */
int PaletteSize(int form) { return form == HGR_FORM_PAL8 ? 256 : form == HGR_FORM_PAL4 ? 16 : form == HGR_FORM_PAL1 ? 2 : 0; }

/** Bytes of the pixel store of a form for n pixels. */
int64_t StoreBytes(int form, int64_t n) {
  switch (form) {
    case HGR_FORM_RGB32: return 4 * n;
    case HGR_FORM_RGB24: return 3 * n;
    case HGR_FORM_RGB16: return 2 * n;
    case HGR_FORM_PAL8: return n;
    case HGR_FORM_PAL4: return (n + 1) / 2;
    default: return (n + 7) / 8;
  }
}

int FormOf(int mode, int bits) {
  switch (mode) {
    case HGR_MODE_24: return HGR_FORM_RGB24;
    case HGR_MODE_16: return HGR_FORM_RGB16;
    case HGR_MODE_DT:
      return bits == 1 ? HGR_FORM_PAL1 : bits == 4 ? HGR_FORM_PAL4 : bits == 8 ? HGR_FORM_PAL8
                                                                                : bits == 24 ? HGR_FORM_RGB24 : HGR_FORM_RGB32;
    default: return HGR_FORM_RGB32;
  }
}

/** Stores pixel i: the colour in the direct forms, the index in the palette forms. */
void PutPixel(int64_t i, uint32_t rgb, uint32_t index) {
  uint8_t* p = gHgr.pixels;
  switch (gHgr.form) {
    case HGR_FORM_RGB32: ((uint32_t*)p)[i] = rgb; break;
    case HGR_FORM_RGB24:
      p[3 * i] = (uint8_t)(rgb >> 16), p[3 * i + 1] = (uint8_t)(rgb >> 8), p[3 * i + 2] = (uint8_t)rgb;
      break;
    case HGR_FORM_RGB16:
      ((uint16_t*)p)[i] = (uint16_t)((((rgb >> 16) & 0xFF) >> 3) << 11 | (((rgb >> 8) & 0xFF) >> 2) << 5 | (rgb & 0xFF) >> 3);
      break;
    case HGR_FORM_PAL8: p[i] = (uint8_t)index; break;
    case HGR_FORM_PAL4:
      if (i & 1) p[i / 2] = (uint8_t)((p[i / 2] & 0x0F) | (index & 15) << 4);
      else p[i / 2] = (uint8_t)((p[i / 2] & 0xF0) | (index & 15));
      break;
    default:
      if (index & 1) p[i / 8] |= (uint8_t)(1 << (i & 7));
      else p[i / 8] &= (uint8_t)~(1 << (i & 7));
      break;
  }
}

uint32_t LE32(const uint8_t* b) { return b[0] | b[1] << 8 | b[2] << 16 | (uint32_t)b[3] << 24; }
uint16_t LE16(const uint8_t* b) { return (uint16_t)(b[0] | b[1] << 8); }

/** Skips n bytes of the file by reading them (a gap runs out at the end of the file: 2). */
int SkipBytes(int64_t n) {
  uint8_t b;
  for (; n > 0; n--)
    if (FileReadByte(&b)) return HGR_SHORT;
  return 0;
}

/** The bytes of one row of pixels in the file, padded to a multiple of 4. */
int64_t FileRowBytes(int width, int bits) {
  const int64_t n = bits >= 8 ? (int64_t)width * bits / 8 : (((int64_t)width + 7) / 8) * bits;
  return (n + 3) / 4 * 4;
}

/** Reads the pixel rows; colours holds count entries 0x00RRGGBB. */
int ReadRows(int width, int32_t height, int bits, const uint32_t* colours, int count) {
  const int rows = height < 0 ? -height : height;
  const int64_t rowBytes = FileRowBytes(width, bits);
  for (int r = 0; r < rows; r++) {
    const int64_t target = height > 0 ? rows - 1 - r : r;
    int64_t taken = 0;
    uint8_t cur = 0;
    for (int col = 0; col < width; col++) {
      uint32_t rgb = 0, index = 0;
      if (bits >= 24) {
        uint8_t px[4];
        const int n = bits / 8;
        if (FileReadBytes(px, n) != n) return HGR_SHORT;
        taken += n;
        rgb = (uint32_t)px[2] << 16 | px[1] << 8 | px[0];
      } else {
        const int perByte = 8 / bits;
        if (col % perByte == 0) {
          if (FileReadByte(&cur)) return HGR_SHORT;
          taken++;
        }
        const int shift = 8 - bits * (col % perByte + 1);  // most significant bits first
        index = (cur >> shift) & ((1u << bits) - 1);
        rgb = (int)index < count ? colours[index] : 0;
      }
      PutPixel(target * width + col, rgb, index);
    }
    if (int rc = SkipBytes(rowBytes - taken)) return rc;
  }
  return 0;
}

void ReportLoad(int rc) {
  for (const auto& r : kReports) {
    if (r.rc != rc) continue;
    wchar_t text[FILE_PATH_MAX + 400];
    // A blank after the colon, as in every other message that names a file.
    swprintf(text, sizeof text / sizeof text[0], L"%ls %ls: \"%ls\"", GetText(kMsgHeading), GetText(r.text), gHgr.name);
    NoteBoxText(r.msg, text);
    return;
  }
}

void FreeStores(HgrRec& h) {
  if (h.pixels) MemFree(h.pixels);
  if (h.palette) MemFree(h.palette);
  h.pixels = nullptr;
  h.palette = nullptr;
}

/**
 * The picture pixel under sub-pixel (u, t) of the cell at offset (dx, dy) in the rectangle, each cell spanX by
 * spanY sub-pixels; false beyond the picture. 64 bits: offsets up to 65535 times spans up to 128 times sizes.
 */
bool PictureAt(int64_t dx, int64_t dy, int64_t u, int64_t t, int64_t spanX, int64_t spanY, int64_t* i) {
  const int64_t row = (dy * spanY + t) * gHgr.pictureHeight / ((int64_t)gHgr.h * spanY);
  const int64_t col = (dx * spanX + u) * gHgr.pictureWidth / ((int64_t)gHgr.w * spanX);
  if (row >= gHgr.pictureHeight || col >= gHgr.pictureWidth) return false;
  *i = row * gHgr.pictureWidth + col;
  return true;
}

/** Whether cell (cx, cy) lies under a shown picture; its offset in the rectangle. */
bool Covered(int cx, int cy, int64_t* dx, int64_t* dy) {
  if (!gHgr.pixels || !gShown) return false;
  *dx = (int64_t)cx - gHgr.x;
  *dy = (int64_t)cy - gHgr.y;
  return *dx >= 0 && *dx < gHgr.w && *dy >= 0 && *dy < gHgr.h;
}

/** Lays the picture under a cell over the top-left spanX by spanY pixels of a tile through put(u, t, colour). */
template <typename Put>
void SampleSquare(int cx, int cy, int spanX, int spanY, Put put) {
  int64_t dx, dy;
  if (!Covered(cx, cy, &dx, &dy)) return;
  for (int t = 0; t < spanY; t++)
    for (int u = 0; u < spanX; u++) {
      int64_t i;
      if (PictureAt(dx, dy, u, t, spanX, spanY, &i)) put(u, t, GetHgrPixel(i));
    }
}

}  // namespace

const wchar_t* HgrModeText(int mode) {
  static const wchar_t* const kTexts[] = {L"32", L"24", L"16", L"DT"};
  return mode >= 1 && mode <= 4 ? kTexts[mode - 1] : kTexts[0];
}

int HgrModeOfText(const wchar_t* text) {
  switch (text ? text[0] : 0) {
    case L'2': return HGR_MODE_24;
    case L'1': return HGR_MODE_16;
    case L'D': return HGR_MODE_DT;
    default: return HGR_MODE_32;
  }
}

int SetHgrName(const wchar_t* name) {
  if (!name || wcsnlen(name, kNameMax + 1) > kNameMax) return 1;
  while (*name >= 1 && *name <= 32) name++;
  wcscpy(gHgr.name, name);
  if (!gHgr.name[0]) {
    gHgr.x = gHgr.y = 0;
    gHgr.w = gHgr.h = 1;
    gHgr.bits = -1;
  }
  return 0;
}

int SetHgrPos(int x, int y, int w, int h) {
  if (x < 0 || x > 65535 || y < 0 || y > 65535 || w < 1 || h < 1) return 1;
  gHgr.x = x, gHgr.y = y, gHgr.w = w, gHgr.h = h;
  return 0;
}

const wchar_t* GetHgrInfo(int* x, int* y, int* w, int* h, int* pictureWidth, int* pictureHeight, int* bits) {
  const bool none = !gHgr.name[0];
  if (x) *x = gHgr.x;
  if (y) *y = gHgr.y;
  if (w) *w = gHgr.w;
  if (h) *h = gHgr.h;
  if (pictureWidth) *pictureWidth = none ? -1 : gHgr.pictureWidth;
  if (pictureHeight) *pictureHeight = none ? -1 : gHgr.pictureHeight;
  if (bits) *bits = none ? -1 : gHgr.bits;
  return gHgr.name;
}

int GetHgrMode() { return gHgr.mode; }

int SetHgrMode(int m) {
  if (m < HGR_MODE_32 || m > HGR_MODE_DT) return 1;
  gHgr.mode = m;
  return 0;
}

int GetHgrForm() { return gHgr.form; }

int GetHgrShown() { return gShown; }
void SetHgrShown(int shown) { gShown = shown ? 1 : 0; }

void FreeHgrStores() { FreeStores(gHgr); }

int LoadHgrBitmap() {
  if (!gHgr.name[0]) {
    gShown = 0;
    FreeStores(gHgr);
    return HGR_OK;
  }
  if (FileOpenRead(gHgr.name, 0, DIR_LAYOUTS)) {
    ReportLoad(HGR_NO_FILE);
    return HGR_NO_FILE;
  }
  const int rc = ReadHgrBmp();
  FileCloseRead();
  if (rc) {
    FreeStores(gHgr);
    ReportLoad(rc);
  }
  return rc;
}

int LoadHgrBitmapAs(const wchar_t* name) {
  HgrRec before = gHgr;
  // The picture in hand stays whole aside until the new one has loaded.
  gHgr.pixels = nullptr;
  gHgr.palette = nullptr;
  int rc = SetHgrName(name) || !gHgr.name[0] ? HGR_NO_FILE : LoadHgrBitmap();
  if (rc) {
    FreeStores(gHgr);
    gHgr = before;
    return rc;
  }
  FreeStores(before);
  return HGR_OK;
}

int ReadHgrBmp() {
  uint8_t fh[14], ih[40];
  if (FileReadBytes(fh, 14) != 14) return HGR_SHORT;
  if (FileReadBytes(ih, 40) != 40) return HGR_SHORT;
  // The header says its own size: the 108- and 124-byte forms carry fields this reader does not need.
  const uint32_t headerSize = LE32(ih);
  if (headerSize < kMinInfoHeader || headerSize > kMaxInfoHeader) return HGR_UNSUPPORTED;
  const int32_t width = (int32_t)LE32(ih + 4);
  const int32_t height = (int32_t)LE32(ih + 8);
  const int planes = LE16(ih + 12), bits = LE16(ih + 14);
  const uint32_t compression = LE32(ih + 16), coloursUsed = LE32(ih + 32);
  if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) || compression != 0)
    return HGR_UNSUPPORTED;
  if (width < 1 || height == 0) return HGR_UNSUPPORTED;
  const int64_t rows = height < 0 ? -(int64_t)height : height;
  if ((int64_t)width * rows > kMaxPixels) return HGR_NO_MEMORY;
  // The colour table holds the entries the header claims (any bits may carry one); a picture uses at most
  // 1 << bits of them, and direct colours none.
  const int64_t entries = coloursUsed == 0 && bits < 16 ? int64_t(1) << bits : (int64_t)coloursUsed;
  int count = bits < 16 ? (int)std::min<int64_t>(entries, int64_t(1) << bits) : 0;
  // The pixels start at the file header's data offset (0 there: right behind the colour table), and the
  // colour table cannot reach into them.
  const int64_t tableStart = 14 + (int64_t)headerSize;
  const int64_t offset = LE32(fh + 10);
  if (offset != 0 && offset < tableStart) return HGR_UNSUPPORTED;
  if (offset) count = (int)std::min<int64_t>(count, (offset - tableStart) / 4);
  // A file shorter than the picture it claims ends inside its pixels: refused before anything is allocated.
  const int64_t needed = (offset ? offset - 14 - kMinInfoHeader : (int64_t)headerSize - kMinInfoHeader + 4 * entries) +
                         FileRowBytes(width, bits) * rows;
  const int64_t remaining = FileReadRemaining();
  if (remaining >= 0 && needed > remaining) return HGR_SHORT;

  FreeStores(gHgr);
  gHgr.bits = bits;
  gHgr.pictureWidth = width;
  gHgr.pictureHeight = (int)rows;
  gHgr.form = FormOf(gHgr.mode, bits);
  const int64_t bytes = StoreBytes(gHgr.form, (int64_t)width * rows);
  gHgr.pixels = (uint8_t*)MemAlloc((int32_t)bytes);
  const int palSize = PaletteSize(gHgr.form);
  if (palSize) gHgr.palette = (uint32_t*)MemAlloc(palSize * 4);
  if (!gHgr.pixels || (palSize && !gHgr.palette)) return HGR_NO_MEMORY;
  std::fill_n(gHgr.pixels, bytes, 0);  // the index forms share bytes between pixels

  if (int rc = SkipBytes((int64_t)headerSize - kMinInfoHeader)) return rc;
  uint32_t colours[256] = {};
  for (int k = 0; k < count; k++) {
    uint8_t q[4];
    if (FileReadBytes(q, 4) != 4) return HGR_SHORT;
    colours[k] = (uint32_t)q[2] << 16 | q[1] << 8 | q[0];
  }
  // Without a data offset the pixels follow the whole table, the entries not used included.
  const int64_t gap = offset ? offset - tableStart - 4 * (int64_t)count : 4 * (entries - count);
  if (int rc = SkipBytes(gap)) return rc;
  if (int rc = ReadRows(width, height, bits, colours, count)) return rc;
  for (int k = 0; k < palSize; k++) gHgr.palette[k] = k < count ? colours[k] : 0;
  return HGR_OK;
}

uint32_t GetHgrPixel(int64_t i) {
  const uint8_t* p = gHgr.pixels;
  switch (gHgr.form) {
    case HGR_FORM_RGB32: return ((const uint32_t*)p)[i];
    case HGR_FORM_RGB24: return (uint32_t)p[3 * i] << 16 | p[3 * i + 1] << 8 | p[3 * i + 2];
    case HGR_FORM_RGB16: {
      const uint32_t v = ((const uint16_t*)p)[i];
      return ((v >> 11) << 3) << 16 | ((v >> 5) & 63) << 10 | (v & 31) << 3;
    }
    case HGR_FORM_PAL8: return gHgr.palette[p[i]];
    case HGR_FORM_PAL4: return gHgr.palette[(i & 1) ? p[i / 2] >> 4 : p[i / 2] & 15];
    default: return gHgr.palette[(p[i / 8] >> (i & 7)) & 1];
  }
}

int GetHgrShownRect(int* x, int* y, int* w, int* h) {
  if (!gHgr.pixels || !gShown) return 0;
  if (x) *x = gHgr.x;
  if (y) *y = gHgr.y;
  if (w) *w = gHgr.w;
  if (h) *h = gHgr.h;
  return 1;
}

uint32_t PixBgSample(int x, int y) {
  int64_t dx, dy, i;
  if (!Covered(x, y, &dx, &dy) || !PictureAt(dx, dy, 0, 0, 1, 1, &i)) return kTransparent;
  return GetHgrPixel(i);
}

void TileBgSample(int cx, int cy, int zoom) {
  const int s = zoom < 2 ? 1 : zoom == 2 ? 2 : 4;
  auto put = [s](int u, int t, uint32_t rgb) {
    if (s == 1) SetPix32x16(u, t, rgb);
    else if (s == 2) SetPix64x32(u, t, rgb);
    else SetPix128x64(u, t, rgb);
  };
  SampleSquare(cx, cy, 32 * s, 16 * s, put);
}

void PlanTileBgSample(int cx, int cy, int zoom) {
  const int s = 16 / std::max(1, std::min(zoom, 16));
  SampleSquare(cx, cy, s, s, [](int u, int t, uint32_t rgb) { SetPix64x32(u, t, rgb); });
}

void HgrKeepAside() {
  HgrDropAside();
  gAside = gHgr;
  gAsideHeld = true;
  gHgr.pixels = nullptr;
  gHgr.palette = nullptr;
  SetHgrName(L"");
}

void HgrPutBack() {
  if (!gAsideHeld) return;
  FreeStores(gHgr);
  const int mode = gHgr.mode;  // a choice of the user, not of the layout
  gHgr = gAside;
  gHgr.mode = mode;
  gAside = HgrRec{};
  gAsideHeld = false;
}

void HgrDropAside() {
  if (!gAsideHeld) return;
  FreeStores(gAside);
  gAside = HgrRec{};
  gAsideHeld = false;
}
