/**
 * @file titel.cpp The title picture. "zorv.tbd" holds several pictures behind a table of distances;
 * one is decoded into a plain pixel array and only then into the bitmap of a memory device context,
 * which the title screen and the About box copy into their picture area.
 */
#include "graphics/titel.h"

#include <cstdio>
#include <cstring>

#include "graphics/farben.h"
#include "graphics/gzg.h"
#include "platform/blocks.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/nu.h"
#include "platform/numtime.h"

namespace {

const wchar_t kTitelFile[] = L"zorv.tbd";

// The one loaded picture.
struct TitelBild {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ oldBitmap;  // what the device context held before, put back before it is deleted
  int width, height;
} gTitel = {};

uint16_t U16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | (uint32_t)U16(p + 2) << 16; }

/** A palette colour as a plain system colour value (the class bits mean something else to the system). */
uint32_t PalSys(int index) { return GetPalColor(index) & 0xFFFFFF; }

// Palette runs ('8'), rows from the bottom up. A run never reaches past the row it starts in: the
// remainder is dropped, as drawing into the bitmap would drop it, instead of spilling into the next row.
int DecodePalRuns(const uint8_t* data, int32_t length, int32_t pos, TitelPixels* t) {
  for (int row = 0; row < t->height; ++row) {
    uint32_t* line = t->pixels + (size_t)row * (size_t)t->width;
    for (int x = 0; x < t->width;) {
      if (pos >= length) return TITEL_BAD_FILE;
      const uint8_t c = data[pos++];
      int run = (c >> 6) + 1;
      if ((c & 0xC0) == 0xC0) {
        if (pos >= length) return TITEL_BAD_FILE;
        run = data[pos++] + 4;
      }
      const uint32_t colour = PalSys(c & 63);
      const int n = run < t->width - x ? run : t->width - x;
      if (colour != t->background) FillDw(line + x, colour, n);  // a background run only advances
      x += run;
    }
  }
  return 0;
}

// Pixel values one at a time in the older symbol-picture run coding ('9'), each turned into a system colour.
int DecodePixelRuns(const uint8_t* data, int32_t length, int32_t pos, TitelPixels* t) {
  const size_t n = (size_t)t->width * (size_t)t->height;
  int rc = 0;
  ReadPixelRun(nullptr, nullptr, nullptr, 0);
  for (size_t i = 0; i < n && !rc; ++i) {
    uint32_t v;
    if (ReadPixelRun(&v, data, &pos, length))
      rc = TITEL_BAD_FILE;
    else
      t->pixels[i] = QuadToRgb(v);
  }
  ReadPixelRun(nullptr, nullptr, nullptr, 0);
  return rc;
}

/** The whole title file in a new block (free with `MemFree`); its length, -1 when it does not open, -2 unreadable. */
int32_t ReadTitelFile(uint8_t** data) {
  wchar_t path[FILE_PATH_MAX];
  if (BuildFilePath(DIR_PROGRAM, kTitelFile, path, FILE_PATH_MAX) != 0) return TITEL_NO_FILE;
  FILE* f = NuFOpen(path, L"rb");
  if (!f) return TITEL_NO_FILE;
  int32_t result = TITEL_BAD_FILE;
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  if (size > 0 && size <= TITEL_FILE_MAX && fseek(f, 0, SEEK_SET) == 0) {
    auto* buf = static_cast<uint8_t*>(MemAlloc((int32_t)size));
    if (buf && fread(buf, 1, (size_t)size, f) == (size_t)size) {
      *data = buf;
      result = (int32_t)size;
    } else if (buf) {
      MemFree(buf);
    }
  }
  fclose(f);
  return result;
}

/** Puts the decoded pixels into a new memory device context with a bitmap of their size. */
int MakeBitmap(const TitelPixels& t, TitelBild* out) {
  HDC screen = NuGetDC(nullptr);
  HDC dc = NuCreateCompatibleDC(screen);
  if (!dc) {
    if (screen) NuReleaseDC(nullptr, screen);
    return TITEL_NO_DC;
  }
  HBITMAP bm = screen ? NuCreateCompatibleBitmap(screen, t.width, t.height) : nullptr;
  if (screen) NuReleaseDC(nullptr, screen);
  if (!bm) {
    NuDeleteDC(dc);
    return TITEL_NO_BITMAP;
  }
  const size_t n = (size_t)t.width * (size_t)t.height;
  auto* bits = static_cast<uint32_t*>(MemAlloc((int32_t)(n * 4)));
  if (!bits) {
    NuDeleteObject(bm);
    NuDeleteDC(dc);
    return TITEL_NO_BITMAP;
  }
  for (size_t i = 0; i < n; ++i) bits[i] = RgbToQuad(t.pixels[i]);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = t.width;
  bi.bmiHeader.biHeight = t.height;  // positive: rows from the bottom up, as decoded
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  out->oldBitmap = NuSelectObject(dc, bm);
  NuSetDIBitsToDevice(dc, 0, 0, (DWORD)t.width, (DWORD)t.height, 0, 0, 0, (UINT)t.height, bits, &bi,
                      DIB_RGB_COLORS);
  MemFree(bits);
  out->dc = dc;
  out->bitmap = bm;
  out->width = t.width;
  out->height = t.height;
  return 0;
}

}  // namespace

int TitelChoice(int which, uint32_t count) {
  if (count < 1) return 0;
  if (which == -1) return RandomN(count - 1 > 0x7FFFFFFF ? 0x7FFFFFFF : (int)(count - 1));
  if (which == -2) return (int)(count - 1);
  return which >= 0 && (uint32_t)which < count - 1 ? which : 0;
}

int DecodeTitelBild(const uint8_t* data, int32_t length, int which, TitelPixels* out) {
  if (!out) return TITEL_BAD_ARGS;
  *out = TitelPixels{};
  if (!data || length < 1) return TITEL_BAD_ARGS;
  const auto* eof = static_cast<const uint8_t*>(memchr(data, 0x1A, (size_t)length));
  if (!eof) return TITEL_BAD_FILE;
  int32_t pos = (int32_t)(eof - data) + 1;
  if (length - pos < 4 || data[pos] != 'T' || data[pos + 1] != 0xC2 || data[pos + 2] != 'D') return TITEL_BAD_FILE;
  const uint8_t format = data[pos + 3];
  if (format != '8' && format != '9') return TITEL_BAD_FILE;
  pos += 4;
  const int32_t countBytes = format == '8' ? 2 : 4;
  if (length - pos < countBytes) return TITEL_BAD_FILE;
  const uint32_t count = format == '8' ? U16(data + pos) : U32(data + pos);
  pos += countBytes;
  // The table and every picture it points to must lie inside the file, even the ones not picked: a damaged
  // file is refused at every start, not only when chance picks the damaged picture.
  const int32_t head = format == '8' ? 6 : 8;  // width, height, background
  if (count < 1 || count > (uint32_t)(length - pos) / 4) return TITEL_BAD_FILE;
  for (uint32_t i = 0; i < count; ++i) {
    const int64_t start = (int64_t)pos + 4 * ((int64_t)i + 1) + U32(data + pos + 4 * i);
    if (start + head > length) return TITEL_BAD_FILE;
  }
  const int pick = TitelChoice(which, count);
  pos = (int32_t)(pos + 4 * (pick + 1) + U32(data + pos + 4 * pick));
  TitelPixels t = {U16(data + pos), U16(data + pos + 2), 0, nullptr};
  if (t.width < 1 || t.height < 1 || t.width > TITEL_MAX_SIDE || t.height > TITEL_MAX_SIDE) return TITEL_BAD_FILE;
  if (format == '8') {
    if (data[pos + 5] != 0) return TITEL_BAD_FILE;
    t.background = PalSys(data[pos + 4]);
  } else {
    t.background = U32(data + pos + 4) & 0xFFFFFF;
  }
  pos += head;
  const int n = t.width * t.height;
  t.pixels = static_cast<uint32_t*>(MemAlloc(n * 4));
  if (!t.pixels) return TITEL_NO_BITMAP;
  FillDw(t.pixels, t.background, n);
  const int rc = format == '8' ? DecodePalRuns(data, length, pos, &t) : DecodePixelRuns(data, length, pos, &t);
  if (rc) {
    FreeTitelPixels(&t);
    return rc;
  }
  *out = t;
  return pick;
}

void FreeTitelPixels(TitelPixels* p) {
  if (!p) return;
  if (p->pixels) MemFree(p->pixels);
  *p = TitelPixels{};
}

int LoadTitelBild(int which) {
  if (which == -3) return TITEL_BAD_ARGS;
  uint8_t* data = nullptr;
  const int32_t length = ReadTitelFile(&data);
  if (length < 0) return length;
  TitelPixels t;
  const int pick = DecodeTitelBild(data, length, which, &t);
  MemFree(data);
  if (pick < 0) return pick;
  TitelBild made = {};
  const int rc = MakeBitmap(t, &made);
  FreeTitelPixels(&t);
  if (rc) return rc;
  FreeTitelBild();
  gTitel = made;
  return pick;
}

int DrawTitelBild(HDC dc, int x, int y, int targetHeight, int targetWidth) {
  if (!dc) return -1;
  if (!gTitel.dc) return -2;
  if (targetWidth > gTitel.width) x += (targetWidth - gTitel.width) / 2;
  if (targetHeight > gTitel.height) y += (targetHeight - gTitel.height) / 2;
  NuBitBlt(dc, x, y, gTitel.width, gTitel.height, gTitel.dc, 0, 0, SRCCOPY);
  return 0;
}

int FreeTitelBild() {
  if (!gTitel.dc) return -1;
  NuSelectObject(gTitel.dc, gTitel.oldBitmap);  // a bitmap still selected into a context is not deleted
  NuDeleteObject(gTitel.bitmap);
  NuDeleteDC(gTitel.dc);
  gTitel = TitelBild{};
  return 0;
}
