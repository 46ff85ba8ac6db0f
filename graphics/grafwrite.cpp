/**
 * @file grafwrite.cpp Writing the graphic editor's picture to its file (a GZG symbol picture, a vehicle
 * zoom picture, or the editor's own zoom-1 vehicle file) and reading it back into the graphics library.
 *
 * The file writer puts a new file in place of the old one only at a successful close, so a save that
 * fails on the way leaves the previous picture as it was.
 */
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "graphics/fzg.h"
#include "graphics/fzgzoom.h"
#include "graphics/grafedit.h"
#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/symfile.h"
#include "graphics/symtab.h"
#include "platform/chunkstream.h"
#include "platform/charconv.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "viewer/viewer.h"

namespace {

const int kFzgWorkWords = 2048 * 56;  // the largest vehicle section

/** The result of a write that cannot go on: the unfinished file is dropped, the old one stays. */
int Abort(int rc) {
  FileAbortWrite();
  return rc;
}

/**
 * The free text header ended by 0x1A: the kind's line, the zoom and the program line. The viewer names
 * itself there (text 810), as in its options file and log files, where the main program writes text 800.
 */
int WriteTextHeader(const wchar_t* fmt, uint32_t kindText, int zoom) {
  wchar_t text[512];
  _snwprintf(text, 511, fmt, GetText(13355), zoom, GetText(kindText), GetText(13357), GetText(IsViewer ? 810 : 800));
  text[511] = 0;
  char ansi[1024];
  const int n = WideToAnsi(text, ansi, sizeof ansi);
  const int len = n > 0 ? (int)strlen(ansi) : 0;
  if (int rc = FileWriteBytes(ansi, len)) return rc;
  return FileWriteByte(0x1A);
}

int WriteU16BE(uint32_t v) {
  const uint8_t b[2] = {(uint8_t)(v >> 8), (uint8_t)v};
  return FileWriteBytes(b, 2);
}

/** The mark of little-endian UTF-16, then the text with its 0, low byte first. */
int WriteWide(const wchar_t* text) {
  const uint8_t mark[2] = {0xFE, 0xFF};
  if (int rc = FileWriteBytes(mark, 2)) return rc;
  for (const wchar_t* p = text;; ++p) {
    if (int rc = FileWriteU16((uint16_t)*p)) return rc;
    if (!*p) return 0;
  }
}

/** n pixels packed as one section: u32 word count, then the words. */
int WriteSection(const uint32_t* pixels, int n, uint32_t* packed) {
  const int words = PackPixels(packed, pixels, n);
  if (words < 0) return 12;  // a pixel run coding cannot hold
  if (int rc = FileWriteU32((uint32_t)words)) return rc;
  for (int i = 0; i < words; ++i)
    if (int rc = FileWriteU32(packed[i])) return rc;
  return 0;
}

bool PlaneUsed(int p) { return !IsEditPlaneEmpty(p); }

/** The settled attributes and the block of records up to the part count (steps 4 .. 9 of the image). */
int WriteAttributes(int sub, int zoom, int s) {
  GrafEditState& g = GrafEdit;
  uint32_t flags = g.symFlags;
  if (zoom == 1 && g.category[0] != -1) {
    flags |= 0x08;
    if (g.category[1] == -1) g.category[1] = g.category[0] ^ 1;
  } else {
    flags &= ~0x08u;
  }
  flags = zoom == 1 && g.extraColor != EDIT_NOPAINT ? flags | 0x20 : flags & ~0x20u;
  if (zoom == 1 && g.attrCount >= 1) {
    if (g.attrCount > 8) g.attrCount = 8;
    flags |= 0x10;
  } else {
    flags &= ~0x10u;
  }
  g.symFlags = flags;
  int rc = FileWriteU32((flags | 0x200) & 0x23F);
  if (!rc && (flags & 3)) {
    for (int32_t v : {g.particleX / s, g.particleY / s, g.particleLen / s})
      if (!rc) rc = FileWriteU32((uint32_t)v);
  }
  if (!rc && (flags & 4)) {
    const uint32_t c = GetEditPlanePixel(g.clockPlane == 3 ? 1 : 0, g.clockCx, g.clockCy);
    g.clockColor[0] = g.clockColor[1] = c;
    const uint32_t v[10] = {1,          g.clockStyle,       (uint32_t)(g.clockCx / s), (uint32_t)(g.clockCy / s),
                            (uint32_t)g.clockPlane, (uint32_t)(g.clockW / s), (uint32_t)(g.clockH / s), c, c, c};
    for (uint32_t x : v)
      if (!rc) rc = FileWriteU32(x);
  }
  if (!rc && (flags & 8)) rc = FileWriteU32((uint32_t)g.category[0]) || FileWriteU32((uint32_t)g.category[1]) ? 1 : 0;
  if (!rc && (flags & 0x20)) rc = FileWriteU32(g.extraColor) || FileWriteU32(EDIT_EMPTY) ? 1 : 0;
  if (!rc && (flags & 0x10)) {
    rc = FileWriteU32((uint32_t)g.attrCount);
    for (int i = 0; i < g.attrCount && !rc; ++i) {
      uint32_t io;
      if (sub == 5) {
        if (g.attrIn[i] > 7 || g.attrOut[i] > 7) return 12;
        io = ((uint32_t)g.attrOut[i] << 4 | (uint32_t)g.attrIn[i]) & 0xFF;
      } else {
        io = ((uint32_t)g.attrOut[i] << 8 | (uint32_t)g.attrIn[i]) & 0xFFFF;
      }
      rc = FileWriteU32((uint32_t)g.attrDirs[i] & 0xFF) || FileWriteU32((uint32_t)g.attrKind[i] & 0xFF) ||
                   FileWriteU32(io)
               ? 1
               : 0;
    }
  }
  return rc;
}

/** The pixels of a vehicle section, in the order the readers expect. */
struct Section {
  int view, door, x0, y0, cols, rows;
  bool byColumn;
};

int WriteVehicleSection(const Section& sec, int s, uint32_t* work1, uint32_t* work2) {
  int n = 0;
  if (sec.byColumn) {
    for (int c = 0; c < sec.cols; ++c)
      for (int r = 0; r < sec.rows; ++r) work1[n++] = GetEditPixel(sec.view, sec.x0 + c * s, sec.y0 + r * s, sec.door);
  } else {
    for (int r = 0; r < sec.rows; ++r)
      for (int c = 0; c < sec.cols; ++c) work1[n++] = GetEditPixel(sec.view, sec.x0 + c * s, sec.y0 + r * s, sec.door);
  }
  return WriteSection(work1, n, work2);
}

/** Whether a side view's door picture is its own: it differs from the normal picture and is not empty. */
bool HasDoorPicture(int view, int s) {
  bool differs = false, empty = true;
  for (int y = 56 - GrafEdit.height; y <= 55; y += s)
    for (int x = 0; x < GrafEdit.length; x += s) {
      const uint32_t d = GetEditPixel(view, x, y, 1);
      if (d != GetEditPixel(view, x, y, 0)) differs = true;
      if (d != EDIT_EMPTY) empty = false;
    }
  return differs && !empty;
}

}  // namespace

int GetGzgSubVersion(int zoom) {
  if (GrafEdit.kind) return -1;
  const int s = 4 / zoom;
  for (int p = 0; p < EDIT_PLANES; ++p) {
    const int32_t* r = GrafEdit.plane[p];
    if (PlaneUsed(p) && r[1] / s + (r[3] + s - 1) / s > 96 * zoom) return 7;
  }
  if ((GrafEdit.symFlags & 0x10) && zoom == 1)
    for (int i = 0; i < GrafEdit.attrCount && i < 8; ++i)
      if (GrafEdit.attrIn[i] > 7 || GrafEdit.attrOut[i] > 7) return 7;
  return 5;
}

int WriteGzgPicture(uint32_t code, int state, int block, int subversion, int version, uint32_t* work1,
                    uint32_t* work2, int zoom, int variant) {
  if (version != 900 || (subversion != 5 && subversion != 7) || !work1 || !work2) return 11;
  const int alternative = GrafEdit.alternative;
  int slot;
  if (code <= 0x3907) {
    if (alternative) {
      slot = SymCodeToIndexAlt(code);
      variant = (int)(code >> 9);
    } else {
      int norm = state;
      const int v = GetSymVariant(code, state, &norm);
      if (norm != state) return 7;
      slot = SymCodeToIndex(code, state);
      variant = v;
    }
  } else {
    slot = GrSymCodeToIndex(code);
    state = 0;
  }
  if (slot < 0) return 1;
  if (zoom != 1 && zoom != 2 && zoom != 4) return 3;
  const int s = 4 / zoom;
  wchar_t name[FILE_PATH_MAX];
  const int kind = MakeSymGrafikName(code, state, block, alternative, zoom, name, variant);
  if (kind != 0 && kind != 1) return 3;
  const int dir = GetSymDirId(code, kind, zoom, alternative);
  int used = 0;
  for (int p = 0; p < EDIT_PLANES; ++p) used += PlaneUsed(p);
  if (used == 0) return 5;
  if (used > 4) return 6;

  MakeProgramSubDir(dir);  // a folder it cannot make lets the open fail
  if (FileOpenWrite(name, FW_ANSI, dir)) return 3;
  int rc = WriteTextHeader(L"%ls%d%ls\r\n  %ls %ls\r\n", 13358, zoom);
  const uint8_t magic[8] = {'G', 'Z', 'G', (uint8_t)('0' + zoom), 0x03, 0x84, 0x00, (uint8_t)subversion};
  if (!rc) rc = FileWriteBytes(magic, 8);
  if (!rc) rc = WriteAttributes(subversion, zoom, s);
  if (!rc) rc = FileWriteU16((uint16_t)used);
  if (!rc) rc = WriteWide(GrafEdit.desc);
  for (int p = 0; p < EDIT_PLANES && !rc; ++p) {
    if (!PlaneUsed(p)) continue;
    const int32_t* r = GrafEdit.plane[p];
    const int x = r[0] / s, y = r[1] / s, w = (r[2] + s - 1) / s, h = (r[3] + s - 1) / s;
    if (subversion == 5 && y + h > 96 * zoom) rc = 12;
    for (int v : {EditPlaneNumber(p), x, y, w, h})
      if (!rc) rc = FileWriteU16((uint16_t)v);
    if (rc) break;
    if ((int64_t)w * h > SYM_WORK_BYTES / 4) {
      rc = 12;
      break;
    }
    int n = 0;
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) work1[n++] = GetEditPlanePixel(p, (x + col) * s, (y + row) * s);
    rc = WriteSection(work1, n, work2);
  }
  if (rc) return Abort(rc);
  if (FileCloseWrite()) return 2;  // the old file stays unless the new one is complete

  uint8_t* data = nullptr;
  const int32_t length = ReadSymGrafikFile(name, code, kind, &data, alternative);
  int result = 4;
  if (length > 0) {
    void* s1 = MemAlloc(SYM_WORK_BYTES);
    void* s2 = MemAlloc(SYM_WORK_BYTES);
    if (s1 && s2 && LoadSymGrafikData(code, state, block, s1, s2, alternative, length, data, zoom, variant) == 0)
      result = 0;
    if (s1) MemFree(s1);
    if (s2) MemFree(s2);
  }
  if (data) MemFree(data);
  return result;
}

int SaveEditSym(uint32_t code, int state, int block, int zoom, int variant) {
  auto* w1 = (uint32_t*)MemAlloc(SYM_WORK_BYTES);
  auto* w2 = (uint32_t*)MemAlloc(SYM_WORK_BYTES);
  int rc = 11;
  if (w1 && w2) {
    const int sub = GetGzgSubVersion(zoom);
    rc = sub < 0 ? 12 : WriteGzgPicture(code, state, block, sub, 900, w1, w2, zoom, variant);
    // A symbol is drawn only when it has a zoom-1 picture, and a bank or set loads its zoom-1 files first: a
    // symbol painted at a higher zoom alone (a new user symbol) gets its zoom-1 picture as well, or it would
    // never show, neither now nor after the next start.
    const SymBlock* b = FindEditSymBlock(code, state, GrafEdit.alternative, variant, block);
    if (rc == 0 && zoom != 1 && (!b || b->partCount[0] < 1 || !b->pic[0][0]))
      rc = WriteGzgPicture(code, state, block, GetGzgSubVersion(1), 900, w1, w2, 1, variant);
  }
  if (w1) MemFree(w1);
  if (w2) MemFree(w2);
  if (rc == 0) return 0;
  if (rc == 5)
    NoteBox(591, 13006);
  else if (rc == 6)
    ErrorBox(592, 13007);
  else
    ErrorBox(594, 13004);
  return 1;
}

int WriteFzgPicture(uint32_t id, int zoom, uint32_t* work1, uint32_t* work2) {
  const FzgRec* f = FindFzg(id);
  if (!f || (zoom != 1 && zoom != 2 && zoom != 4) || !work1 || !work2) return 3;
  const GrafEditState& g = GrafEdit;
  const int s = 4 / zoom, L = g.length;
  const int H = zoom == 1 ? f->length / 2 * 4 : L / 2;
  wchar_t name[FILE_PATH_MAX];
  const int kind = MakeFzgGrafikName(id, name, zoom);
  if (kind != 0 && kind != 1) return 1;
  const int dir = kind == 0 ? (zoom == 1 ? DIR_ZOOM_FIRST : zoom == 2 ? FZG_DIR_ZOOM2 : FZG_DIR_ZOOM4)
                            : (zoom == 1 ? DIR_ZOOM_FIRST : DIR_LAYOUTS);
  uint32_t flags = 0x200 | (g.reversedEnds ? 0x100 : 0) | (g.reversed ? 0x400 : 0);
  if (g.doorMode != 2) {
    if (HasDoorPicture(EV_SIDE1, s)) flags |= 0x800;
    if (HasDoorPicture(EV_SIDE2, s)) flags |= 0x1000;
  }
  MakeProgramSubDir(dir);
  if (FileOpenWrite(name, FW_ANSI, dir)) return 3;
  int rc = 0;
  if (zoom != 1) {
    rc = WriteTextHeader(L"%ls%i%ls\r\n  %ls %ls\r\n", 13356, zoom);
    const uint8_t magic[4] = {'F', 'Z', 'G', (uint8_t)('0' + zoom)};
    if (!rc) rc = FileWriteBytes(magic, 4);
  }
  if (!rc) rc = WriteU16BE(901) || WriteU16BE(5) ? 1 : 0;
  if (!rc) rc = FileWriteU32(flags);
  for (int v : {L / s, g.height / s, g.width / s, g.depth / s})
    if (!rc) rc = FileWriteU16((uint16_t)v);
  if (!rc) rc = WriteWide(zoom == 1 ? L"" : g.desc);

  const int top = 56 - g.height;
  const Section side1{EV_SIDE1, 0, 0, top, L / s, g.height / s, false};
  const Section side2{EV_SIDE2, 0, 0, top, L / s, g.height / s, false};
  const Section half2{EV_HALF2, 0, 0, 0, g.width / s, H / s, true};
  const Section half1{EV_HALF1, 0, 0, 0, g.width / s, H / s, true};
  auto end = [&](int view) { return Section{view, 0, 0, 0, g.width / s, g.depth / s, false}; };
  auto second = [&](Section sec) {
    if (sec.byColumn)
      sec.y0 = H;
    else
      sec.x0 = L;
    return sec;
  };
  auto door = [](Section sec) {
    sec.door = 1;
    return sec;
  };
  Section list[16];
  int n = 0;
  for (const Section& sec : {side1, side2, half2, end(EV_END2), half1, end(EV_END1)}) list[n++] = sec;
  if (flags & 0x100) list[n++] = end(EV_REV1), list[n++] = end(EV_REV2);
  if (flags & 0x400)
    for (const Section& sec : {side1, side2, half2, half1}) list[n++] = second(sec);
  if (flags & 0x800) {
    list[n++] = door(side1);
    if (flags & 0x400) list[n++] = door(second(side1));
  }
  if (flags & 0x1000) {
    list[n++] = door(side2);
    if (flags & 0x400) list[n++] = door(second(side2));
  }
  for (int i = 0; i < n && !rc; ++i) rc = WriteVehicleSection(list[i], s, work1, work2);
  if (rc) return Abort(rc);
  if (int c = FileCloseWrite()) return c;  // the old file stays unless the new one is complete
  if (zoom != 1 && LoadFzgZoomOne(id, zoom)) return 4;
  return 0;
}

int SaveEditFzg(uint32_t id, int zoom) {
  auto* w1 = (uint32_t*)MemAlloc(kFzgWorkWords * 4);
  auto* w2 = (uint32_t*)MemAlloc(kFzgWorkWords * 4);
  int rc = 11;
  if (w1 && w2) rc = WriteFzgPicture(id, zoom, w1, w2);
  if (w1) MemFree(w1);
  if (w2) MemFree(w2);
  if (rc == 0) return 0;
  ErrorBox(596, 13004);
  return 1;
}
