/**
 * @file grafedit.cpp The graphic editor's working model: state, the working buffer of views on the
 * zoom-4 grid, its pixel and extent helpers, the zoom expansion and loading vehicle and symbol pictures.
 */
#include "graphics/grafedit.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "graphics/fzg.h"
#include "graphics/fzgzoom.h"
#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/sympic.h"
#include "graphics/symtab.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/text.h"

// Keeps one vehicle or symbol picture as 32-bit pixels on a grid where a zoom-4 pixel takes one
// unit, a zoom-2 pixel 2x2 and a zoom-1 pixel 4x4. A loader writes source pixels at block corners,
// and the expansion then copies each corner over its block. Pixel helpers check coordinates
// against the view extents, which depend on GrafEdit, so a loader sets the reversal flags and
// geometry before it copies. AllocEditBuffer has to come first: without a block the helpers return
// null and a load stores no pixels.
GrafEditState GrafEdit;

namespace {

// 2048 columns are two halves of 1024; 56 rows are 14 picture rows at 4 units each.
const int kSideW = 2048, kSideH = 56;  // side views: the picture and its second half
const int kEndW = 64, kHalfH = 1024, kEndH = 56;
const int kSymX0 = -128, kSymY0 = -64;
// Two editor planes share number 3, so mapping a number back to an index finds index 1 first;
// LoadEditSym sends later parts to index 2 itself.
const int kPlaneNumber[EDIT_PLANES] = {2, 3, 3, 4, 1, 5};
const int32_t kFz1Max = 0x400000;  // bytes of an editor zoom-1 file read whole: far above the largest

/** The working buffer: one block, every view, half and door picture with storage of its own. */
struct EditBuffer {
  // The one owned allocation. The pointers below lead into it and must not be freed on their own.
  uint32_t* block = nullptr;
  int kind = -1;
  uint32_t* side[2][2];  // [283, 282][normal, door]
  uint32_t* half[2];     // 284, 285
  // Kept in id order, because GetEditPixelPtr indexes this array with view - EV_END2.
  uint32_t* end[4];      // 286 .. 289
  uint32_t* plane[EDIT_PLANES];
};
EditBuffer gBuf;
GrafEditHooks gHooks;

/** The program-start values of the kept fields. */
struct StartValues {
  // Runs during static initialisation, so nonzero defaults such as the -1 selection are set before
  // an editor opens.
  StartValues() { ResetGrafEditState(); }
} gStart;

// Counts 32-bit words, not bytes: 604160 for a vehicle, 6 * 384 * 832 = 1916928 for a symbol. It
// must equal what AllocEditBuffer hands out to the views.
int32_t BufferWords(int kind) {
  return kind ? 4 * kSideW * kSideH + 2 * kEndW * kHalfH + 4 * kEndW * kEndH : EDIT_PLANES * EDIT_SYM_W * EDIT_SYM_H;
}

void Fill(uint32_t* p, int32_t n, uint32_t v) {
  for (int32_t i = 0; i < n; ++i) p[i] = v;
}

// Inverts halfPixel = 8 / zoom: 2 gives 4, 4 gives 2, and other values, 8 among them, give 1.
int EditZoom() { return GrafEdit.halfPixel == 2 ? 4 : GrafEdit.halfPixel == 4 ? 2 : 1; }

// Symbol coordinates may be negative, so they are shifted to zero-based first: (0, 0) lies at word
// 64 * 384 + 128 = 24704 of its plane. Null for a vehicle buffer or a position outside.
uint32_t* PlanePtr(int p, int x, int y) {
  if (!gBuf.block || gBuf.kind != 0 || p < 0 || p >= EDIT_PLANES) return nullptr;
  x -= kSymX0, y -= kSymY0;
  if (x < 0 || x >= EDIT_SYM_W || y < 0 || y >= EDIT_SYM_H) return nullptr;
  return gBuf.plane[p] + y * EDIT_SYM_W + x;
}

/** Grid units per picture pixel of a zoom. */
int StepOf(int zoom) { return 4 / zoom; }

/** A vehicle picture block's pixels (zoom-z geometry h, w, d; L the zoom-1 length) into the buffer. */
void CopyPicsToBuffer(const FzgPics& pics, int zoom, int L, int h, int w, int d) {
  // Side views stand on the bottom row: with h = 10 at zoom 1, rows0 is 4 and the picture starts
  // at grid row 16. An odd length loses its last half pixel: L = 25 at zoom 1 gives 12 half rows.
  const int s = StepOf(zoom), Lz = L * zoom, rows0 = 14 * zoom - h, halfRows = Lz / 2;
  // Writes one grid pixel per picture pixel, the corner of its block; the caller must expand the
  // views afterwards.
  auto side = [&](int slot, int view, int door, int xoff) {
    const uint32_t* px = pics.slot[slot];
    if (!px) return;
    for (int i = 0; i < h; ++i)
      for (int c = 0; c < Lz; ++c)
        if (uint32_t* t = GetEditPixelPtr(view, xoff + c * s, (rows0 + i) * s, door)) *t = px[i * Lz + c];
  };
  auto rows = [&](int slot, int view, int n, int yoff) {
    const uint32_t* px = pics.slot[slot];
    if (!px) return;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < w; ++c)
        if (uint32_t* t = GetEditPixelPtr(view, c * s, yoff + r * s, 0)) *t = px[r * w + c];
  };
  side(0, EV_SIDE1, 0, 0);
  side(1, EV_SIDE2, 0, 0);
  rows(2, EV_HALF2, halfRows, 0);
  rows(3, EV_END2, d, 0);
  rows(4, EV_HALF1, halfRows, 0);
  rows(5, EV_END1, d, 0);
  if (GrafEdit.reversedEnds) {
    rows(6, EV_REV1, d, 0);
    rows(7, EV_REV2, d, 0);
  }
  // GrafEdit.length is already in grid units, so SetGeometry must have run. y2 uses the rounded
  // half: L = 25 at zoom 1 gives 48, not 50.
  const int x2 = GrafEdit.length, y2 = halfRows * s;
  if (GrafEdit.reversed) {
    side(8, EV_SIDE1, 0, x2);
    side(9, EV_SIDE2, 0, x2);
    rows(10, EV_HALF2, halfRows, y2);
    rows(11, EV_HALF1, halfRows, y2);
  }
  // Slots a block does not have stand for their normal pictures, so a door array then copies them.
  side(12, EV_SIDE1, 1, 0);
  side(14, EV_SIDE2, 1, 0);
  if (GrafEdit.reversed) {
    side(13, EV_SIDE1, 1, x2);
    side(15, EV_SIDE2, 1, x2);
  }
}

// L is in zoom-1 pixels at every zoom, hence the fixed 4; the other sizes are in the picture's own
// pixels and take s. At zoom 2, L = 100 gives 400 and h = 20 gives 40.
void SetGeometry(int L, int h, int w, int d, int s) {
  GrafEdit.length = 4 * L;
  GrafEdit.height = h * s;
  GrafEdit.width = w * s;
  GrafEdit.depth = d * s;
}

void SetDesc(const wchar_t* t) {
  // wcsncpy leaves no terminator when the text has EDIT_DESC_MAX characters or more, so the last
  // element is set separately.
  wcsncpy(GrafEdit.desc, t ? t : L"", EDIT_DESC_MAX);
  GrafEdit.desc[EDIT_DESC_MAX] = 0;
}

// High byte first. On a short input it returns false and leaves the position where it was.
bool GetU16BE(FzgBytes* in, uint32_t* v) {
  if (in->len - in->pos < 2) return false;
  *v = (uint32_t)in->data[in->pos] << 8 | in->data[in->pos + 1];
  in->pos += 2;
  return true;
}

/** The whole file into bytes; 0, 3 cannot open, 8 read error or beyond the bound. */
int ReadWholeFile(const wchar_t* name, int dir, std::vector<uint8_t>* out) {
  const long size = FileGetSize(name, dir);
  if (size < 0 || FileOpenRead(name, 0, dir)) return 3;
  if (size > kFz1Max) {
    FileCloseRead();
    return 8;
  }
  out->resize((size_t)size);
  // An empty file counts as read successfully and yields no bytes; ReadEditFz1 then fails with 8
  // at the first field.
  const int n = size ? FileReadBytes(out->data(), (int)size) : 0;
  FileCloseRead();
  return n == size ? 0 : 8;
}

}  // namespace

void SetGrafEditHooks(const GrafEditHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  if (hooks)
    gHooks = *hooks;
  else
    memset(&gHooks, 0, sizeof gHooks);
}

void EditRedrawView(HWND window, int view) {
  if (window && gHooks.redrawView) gHooks.redrawView(window, view);
}

void EditEnableItem(HWND window, int id, int on) {
  if (window && gHooks.enableItem) gHooks.enableItem(window, id, on);
}

void EditRedrawPixel(HWND window, int view, int x, int y) {
  if (window && gHooks.redrawPixel) gHooks.redrawPixel(window, view, x, y);
}

void EditShowSelection(HWND window, int show) {
  if (window && gHooks.drawSelection) gHooks.drawSelection(window, show);
}

// Resets the state alone; the working buffer and the undo list are not touched.
void ResetGrafEditState() {
  memset(&GrafEdit, 0, sizeof GrafEdit);
  GrafEdit.fzgZoom = 2;
  GrafEdit.symZoom = 2;
  GrafEdit.halfPixel = 4;
  GrafEdit.symScrollY = 640;
  GrafEdit.leftRgb = 0xFFFFFF;
  // View ids are positive, so -1 means that no corner is set; a selection is valid once both name
  // the same view.
  GrafEdit.selStart = GrafEdit.selEnd = -1;
  GrafEdit.pasteSkip = EDIT_EMPTY;
  GrafEdit.category[0] = GrafEdit.category[1] = -1;
  GrafEdit.extraColor = EDIT_EMPTY;
  for (int i = 0; i < 8; ++i) GrafEdit.attrIn[i] = GrafEdit.attrOut[i] = -1;
  for (auto& r : GrafEdit.plane) r[0] = 0, r[1] = 0, r[2] = 128, r[3] = 64;
}

int AllocEditBuffer(int kind) {
  // The old buffer goes first, so a failed allocation leaves no buffer at all, while GrafEdit.kind
  // keeps its former value.
  FreeEditBuffer();
  kind = kind ? 1 : 0;
  auto* b = (uint32_t*)MemAlloc(BufferWords(kind) * 4);
  if (!b) return 1;
  gBuf.block = b;
  gBuf.kind = kind;
  if (kind) {
    for (auto& v : gBuf.side)
      for (auto& a : v) a = b, b += kSideW * kSideH;
    for (auto& a : gBuf.half) a = b, b += kEndW * kHalfH;
    for (auto& a : gBuf.end) a = b, b += kEndW * kEndH;
  } else {
    for (auto& a : gBuf.plane) a = b, b += EDIT_SYM_W * EDIT_SYM_H;
  }
  GrafEdit.kind = kind;
  ClearEditBuffer();
  return 0;
}

void FreeEditBuffer() {
  if (gBuf.block) MemFree(gBuf.block);
  // Value initialisation also nulls the view pointers, so none is left pointing into the freed
  // block, and kind returns to -1.
  gBuf = EditBuffer();
}

void ClearEditBuffer() {
  if (gBuf.block) Fill(gBuf.block, BufferWords(gBuf.kind), EDIT_EMPTY);
}

int EditPlaneNumber(int plane) { return plane >= 0 && plane < EDIT_PLANES ? kPlaneNumber[plane] : 0; }

int EditHalfRows() {
  // The pictures store half the length in picture pixels, rounded down at the zoom being edited.
  const int z = EditZoom(), s = StepOf(z);
  // Length 100 (L = 25) gives 12 * 4 = 48 rows at zoom 1, but 25 * 2 = 50 at zoom 2. The result
  // therefore changes with halfPixel.
  return (GrafEdit.length / 4 * z / 2) * s;
}

uint32_t* GetEditPixelPtr(int view, int x, int y, int doorPicture) {
  if (!gBuf.block) return nullptr;
  // A symbol pixel is taken from the current plane, so code that walks the planes has to switch
  // curPlane and restore it.
  if (gBuf.kind == 0) return view == EV_SIDE2 ? PlanePtr(GrafEdit.curPlane, x, y) : nullptr;
  int x0, x1, y0, y1;
  // While reversed is off, the second halves lie outside the extent and cannot be reached here,
  // though the buffer has room for them.
  if (GetEditViewExtent(1, view, &x0, &x1, &y0, &y1) || x < x0 || x > x1 || y < y0 || y > y1) return nullptr;
  switch (view) {
    case EV_SIDE1:
    case EV_SIDE2:
      return gBuf.side[view == EV_SIDE1 ? 0 : 1][doorPicture ? 1 : 0] + y * kSideW + x;
    case EV_HALF2:
    case EV_HALF1:
      return gBuf.half[view == EV_HALF2 ? 0 : 1] + y * kEndW + x;
    default:
      return gBuf.end[view - EV_END2] + y * kEndW + x;
  }
}

uint32_t GetEditPixel(int view, int x, int y, int doorPicture) {
  const uint32_t* p = GetEditPixelPtr(view, x, y, doorPicture);
  return p ? *p : EDIT_EMPTY;
}

uint32_t GetEditPlanePixel(int p, int x, int y) {
  const uint32_t* q = PlanePtr(p, x, y);
  return q ? *q : EDIT_EMPTY;
}

// Gives the room a view has, not the area its picture covers. Bounds are inclusive, and for an
// unknown view the outputs stay unset.
int GetEditViewExtent(int kind, int view, int* x0, int* x1, int* y0, int* y1) {
  if (!kind) {
    if (view != EV_SIDE2) return 1;
    *x0 = kSymX0, *x1 = kSymX0 + EDIT_SYM_W - 1, *y0 = kSymY0, *y1 = kSymY0 + EDIT_SYM_H - 1;
    return 0;
  }
  const int r = GrafEdit.reversed ? 2 : 1;
  switch (view) {
    case EV_SIDE1:
    case EV_SIDE2:
      *x0 = 0, *x1 = 1024 * r - 1, *y0 = 0, *y1 = kSideH - 1;
      return 0;
    case EV_HALF2:
    case EV_HALF1:
      *x0 = 0, *x1 = kEndW - 1, *y0 = 0, *y1 = 512 * r - 1;
      return 0;
    case EV_END2:
    case EV_END1:
    case EV_REV1:
    case EV_REV2:
      *x0 = 0, *x1 = kEndW - 1, *y0 = 0, *y1 = kEndH - 1;
      return 0;
    default:
      return 1;
  }
}

// Gives the area the picture itself covers, with inclusive bounds. The empty range is stored
// first, so each early return reports no content.
void GetEditContentExtent(int view, int* x0, int* x1, int* y0, int* y1) {
  *x0 = 0, *x1 = -1, *y0 = 0, *y1 = -1;
  const GrafEditState& g = GrafEdit;
  if (!g.kind) {
    if (view != EV_SIDE2) return;
    const int32_t* r = g.plane[g.curPlane];
    *x0 = r[0], *x1 = r[0] + r[2] - 1, *y0 = r[1], *y1 = r[1] + r[3] - 1;
    return;
  }
  const int r = g.reversed ? 2 : 1;
  switch (view) {
    case EV_SIDE1:
    case EV_SIDE2:
      *x1 = r * g.length - 1, *y0 = kSideH - g.height, *y1 = kSideH - 1;
      return;
    case EV_HALF2:
    case EV_HALF1:
      *x1 = g.width - 1, *y1 = (g.reversed ? g.length : g.length / 2) - 1;
      return;
    case EV_REV1:
    case EV_REV2:
      // Without reversed ends of their own, or with an unknown vehicle, these two views keep the
      // empty range.
      if (!g.reversedEnds || !FindFzg(g.fzgId)) return;
      [[fallthrough]];
    case EV_END2:
    case EV_END1:
      *x1 = g.width - 1, *y1 = g.depth - 1;
      return;
    default:
      return;
  }
}

// Copies the corner pixel of each s x s block over the rest of the block, empty corners included,
// so whatever else stood in the block is lost.
void ExpandEditView(int kind, int view, int s, int doorPicture) {
  if (s != 2 && s != 4) return;
  if (!kind && doorPicture) return;
  int x0, x1, y0, y1;
  if (GetEditViewExtent(kind, view, &x0, &x1, &y0, &y1)) return;
  // Blocks never reach across the boundary between a reversed picture's halves.
  int bx = -1, by = -1;
  if (kind && GrafEdit.reversed) {
    if (view == EV_SIDE1 || view == EV_SIDE2) bx = GrafEdit.length;
    // This boundary depends on halfPixel, so a loader sets halfPixel to the loaded picture's zoom
    // before expanding.
    if (view == EV_HALF1 || view == EV_HALF2) by = EditHalfRows();
  }
  const int saved = GrafEdit.curPlane;
  for (int p = 0; p < (kind ? 1 : EDIT_PLANES); ++p) {
    if (!kind) GrafEdit.curPlane = p;
    for (int y = y0; y <= y1; ++y) {
      // The mask finds block corners for negative rows too: -64 & 3 is 0, while -62 & 3 is 2 and
      // is skipped. It needs s to be a power of two.
      if (y & (s - 1)) continue;
      for (int x = x0; x <= x1; ++x) {
        if (x & (s - 1)) continue;
        const uint32_t v = GetEditPixel(view, x, y, doorPicture);
        for (int j = 0; j < s; ++j)
          for (int i = 0; i < s; ++i) {
            if (!i && !j) continue;
            if (bx >= 0 && (x < bx) != (x + i < bx)) continue;
            // With a boundary at 50 and s = 4, the block at y = 48 fills rows 48 and 49 and leaves
            // 50 and 51 alone.
            if (by >= 0 && (y < by) != (y + j < by)) continue;
            if (uint32_t* t = GetEditPixelPtr(view, x + i, y + j, doorPicture)) *t = v;
          }
      }
    }
  }
  GrafEdit.curPlane = saved;
}

void ExpandEditZoom(int kind, int s) {
  if (!kind) {
    ExpandEditView(0, EV_SIDE2, s, 0);
    return;
  }
  for (int v : {EV_SIDE1, EV_SIDE2, EV_HALF2, EV_END2, EV_HALF1, EV_END1, EV_REV1, EV_REV2}) ExpandEditView(1, v, s, 0);
  ExpandEditView(1, EV_SIDE1, s, 1);
  ExpandEditView(1, EV_SIDE2, s, 1);
}

// Looks at the plane's rectangle only; pixels outside it do not count. A vehicle reports 0, an
// invalid plane number 1.
int IsEditPlaneEmpty(int plane) {
  if (GrafEdit.kind) return 0;
  if (plane < 0 || plane >= EDIT_PLANES) return 1;
  const int32_t* r = GrafEdit.plane[plane];
  for (int y = r[1]; y < r[1] + r[3]; ++y)
    for (int x = r[0]; x < r[0] + r[2]; ++x) {
      const uint32_t* p = PlanePtr(plane, x, y);
      if (p && *p != EDIT_EMPTY) return 0;
    }
  return 1;
}

int EditModified(HWND window, int op) {
  const int before = GrafEdit.modified;
  if (op == 1) GrafEdit.modified = 1;
  if (op == 2) GrafEdit.modified = 0;
  // The title hook runs only when the flag really changes, so setting it repeatedly while painting
  // costs no title updates.
  if (GrafEdit.modified != before && window && gHooks.setTitle) gHooks.setTitle(window);
  return GrafEdit.modified;
}

int SetFzgReversedEnds(uint32_t id, int on) {
  if (!FindFzg(id)) return 1;
  if (gBuf.block && gBuf.kind == 1) {
    if (on) {
      // EV_REV1 starts as a copy of EV_END2, and EV_REV2 of EV_END1. The loaders pair slot 6 with
      // 3 and 7 with 5 in the same way.
      memcpy(gBuf.end[2], gBuf.end[0], kEndW * kEndH * 4);
      memcpy(gBuf.end[3], gBuf.end[1], kEndW * kEndH * 4);
    } else {
      Fill(gBuf.end[2], kEndW * kEndH, EDIT_EMPTY);
      Fill(gBuf.end[3], kEndW * kEndH, EDIT_EMPTY);
    }
  }
  GrafEdit.reversedEnds = on ? 1 : 0;
  return 0;
}

int SetFzgReversed(uint32_t id, int on) {
  if (!FindFzg(id)) return 1;
  GrafEdit.reversed = on ? 1 : 0;  // the second halves are part of the views from here on
  if (!gBuf.block || gBuf.kind != 1) return 0;
  const int L = GrafEdit.length, H = EditHalfRows();
  // With L = 400, columns 400 to 799 copy 0 to 399 and the rest become empty; switching off
  // empties everything from 400. Door mode 2 has no separate door pictures, so those buffers are
  // left alone.
  for (int door = 0; door < (GrafEdit.doorMode == 2 ? 1 : 2); ++door)
    for (uint32_t* a : {gBuf.side[0][door], gBuf.side[1][door]})
      for (int y = 0; y < kSideH; ++y)
        for (int x = L; x < kSideW; ++x) a[y * kSideW + x] = on && x - L < L ? a[y * kSideW + x - L] : EDIT_EMPTY;
  for (uint32_t* a : gBuf.half)
    for (int y = H; y < kHalfH; ++y)
      for (int x = 0; x < kEndW; ++x) a[y * kEndW + x] = on && y - H < H ? a[(y - H) * kEndW + x] : EDIT_EMPTY;
  return 0;
}

int LoadEditFzg(HWND window, uint32_t id, int zoom) {
  FzgRec* f = FindFzg(id);
  if (!f || (zoom != 1 && zoom != 2 && zoom != 4)) return 1;
  // At zoom 1 the editor's own file is preferred. If reading it fails, the library's pictures are
  // used, and the code below sets again the state the attempt may have changed.
  if (zoom == 1 && ReadEditFz1(window, id) == 0) return 0;
  const int zi = zoom == 1 ? 0 : zoom == 2 ? 1 : 2, s = StepOf(zoom);
  const FzgPics& pics = f->pics[zi];
  if (!pics.slot[0]) return 1;
  const FzgGeom& g = f->geom[zi];
  GrafEdit.fzgId = id;
  // A zoom-1 depth of 0 is shown as 2, giving the end views 8 grid rows to draw in; the copy below
  // still uses the true depth and writes none.
  SetGeometry(f->length, g.height, g.width, zoom == 1 && g.depth == 0 ? 2 : g.depth, s);
  // Undo records hold pixels of the previous picture and would write them into this one.
  FreeEditUndo(window);
  ClearEditBuffer();
  // A picture the block lacks shares the pointer of its normal picture, so a different pointer
  // means one of its own.
  GrafEdit.reversedEnds = pics.slot[6] != pics.slot[3] || pics.slot[7] != pics.slot[5];
  // Must be set before copying: the extents leave out the second halves while it is 0.
  GrafEdit.reversed = pics.slot[8] != pics.slot[0];
  if (pics.slot[12] == pics.slot[0] && pics.slot[14] == pics.slot[1])
    GrafEdit.doorMode = 2;
  else if (GrafEdit.doorMode == 2)
    GrafEdit.doorMode = 0;
  const int saved = GrafEdit.halfPixel;
  GrafEdit.halfPixel = 8 / zoom;  // the half boundary of the loaded picture
  CopyPicsToBuffer(pics, zoom, f->length, g.height, g.width, g.depth);
  if (s > 1) ExpandEditZoom(1, s);
  GrafEdit.halfPixel = saved;
  SetDesc(zoom == 1 ? nullptr : GetFzgZoomInfo(id, zoom));
  return 0;
}

// Returns 0 when loaded, 1 for an unknown vehicle, 2 without a file name, 3 if the file cannot be
// opened, 4 for a length that differs from the library's, 8 for short or invalid data, 9 for a
// wrong magic and 10 for a wrong version. Buffer and undo list are already cleared when most of
// these are returned.
int ReadEditFz1(HWND window, uint32_t id) {
  FzgRec* f = FindFzg(id);
  if (!f) return 1;
  FreeEditUndo(window);
  ClearEditBuffer();
  wchar_t name[FILE_PATH_MAX];
  if (MakeFzgGrafikName(id, name, 1) == 2) return 2;
  std::vector<uint8_t> bytes;
  if (int rc = ReadWholeFile(name, DIR_ZOOM_FIRST, &bytes)) return rc;
  FzgBytes in{bytes.data(), 0, (int32_t)bytes.size()};
  uint32_t magic, version, flags = 0;
  if (!GetU16BE(&in, &magic)) return 8;
  if (magic != 901 && magic != 899) return 9;
  // The version takes two bytes after 901 but one after 899.
  if (magic == 901 ? !GetU16BE(&in, &version) : !FzgGetU8(&in, &version)) return 8;
  if (magic == 901 ? version != 0 && version != 3 && version != 5 : version != 3) return 10;
  // An 899 file carries no flags, so the reversal bits come from the zoom-1 pictures already
  // loaded for this vehicle.
  if (magic == 899) {
    const FzgPics& p = f->pics[0];
    flags = (p.slot[6] != p.slot[3] || p.slot[7] != p.slot[5] ? 0x100 : 0) | (p.slot[8] != p.slot[0] ? 0x400 : 0);
  } else if (!FzgGetU32(&in, &flags)) {
    return 8;
  }
  GrafEdit.reversedEnds = (flags & 0x100) != 0;
  GrafEdit.reversed = (flags & 0x400) != 0;
  GrafEdit.doorMode = flags & 0x1800 ? 0 : 2;
  if (window && gHooks.setTitle) gHooks.setTitle(window);
  uint32_t len, h, w, d;
  if (!FzgGetU16(&in, &len) || !FzgGetU16(&in, &h) || !FzgGetU16(&in, &w) || !FzgGetU16(&in, &d)) return 8;
  if ((int32_t)len != f->length) return 4;
  // The views hold at most 14 rows of side view, 16 columns and 14 rows of end view.
  if (h < 1 || h > 14 || w < 1 || w > 16 || d > 14) return 8;
  // A 901 file has a list of words ended by 0 before its pictures. It is skipped, and a file that
  // ends inside it is rejected.
  if (magic == 901) {
    for (;;) {
      uint32_t c;
      if (!FzgGetU16(&in, &c)) return 8;
      if (c == 0) break;
    }
  }
  FzgPics pics;
  // Zeroed so that slot 0 tells, after a failed read, whether there is a block to free.
  memset(&pics, 0, sizeof pics);
  if (ReadFzgPictures((int)magic, (int)version, &pics, nullptr, (flags & 0x1000) != 0, (flags & 0x800) != 0,
                      GrafEdit.reversed, GrafEdit.reversedEnds, (int)d, (int)w, (int)h, (int)len, 1, &in)) {
    if (pics.slot[0]) MemFree(pics.slot[0]);
    return 8;
  }
  GrafEdit.fzgId = id;
  SetGeometry((int)len, (int)h, (int)w, d ? (int)d : 2, 4);
  const int saved = GrafEdit.halfPixel;
  // The views' extents and the half boundary of the zoom-1 picture, whatever zoom the editor works at: the
  // expansion must not cut its blocks at the boundary of another zoom's halves.
  GrafEdit.halfPixel = 8;
  CopyPicsToBuffer(pics, 1, (int)len, (int)h, (int)w, (int)d);
  // Can go now, since the pixels were copied one by one into the working buffer.
  MemFree(pics.slot[0]);
  ExpandEditZoom(1, 4);
  GrafEdit.halfPixel = saved;
  SetDesc(GetText(13001));
  return 0;
}

const SymBlock* FindEditSymBlock(uint32_t code, int state, int alternative, int variant, int block) {
  int slot;
  if (code > 14599) {
    slot = GrSymCodeToIndex(code);
  } else if (alternative) {
    // For an alternative graphic the variant passed in is replaced by the code's upper bits: code
    // 1030 gives 1030 >> 9 = 2.
    slot = SymCodeToIndexAlt(code);
    variant = (int)(code >> 9);
  } else {
    variant = GetSymVariant(code, state, nullptr);
    slot = SymCodeToIndex(code, state);
  }
  const SymRec* rec = slot >= 0 && SymTab ? SymTab[slot] : nullptr;
  if (!rec || variant < 0 || variant >= rec->variantCount || block < 0 || block > 4 ||
      block > rec->variants[variant].blockCount)
    return nullptr;
  // Blocks 0 and 1 both mean the first entry; 2 gives index 1 and 4 gives index 3.
  return &rec->variants[variant].blocks[block >= 2 ? block - 1 : 0];
}

int LoadEditSym(HWND window, uint32_t code, int state, int alternative, int zoom, int variant, int block) {
  FreeEditUndo(window);
  // Taken before the clearing, so running out of memory leaves the pixels in place, though the
  // undo list is already gone.
  auto* scratch = (uint32_t*)MemAlloc(EDIT_SYM_W * EDIT_SYM_H * 4);
  if (!scratch) return 2;
  ClearEditBuffer();
  GrafEditState& g = GrafEdit;
  g.attrCount = 0;
  for (int i = 0; i < 8; ++i) g.attrDirs[i] = g.attrKind[i] = 0, g.attrIn[i] = g.attrOut[i] = -1;
  g.symFlags = 0;
  SetDesc(GetText(13000));

  if (code > 14599) state = 0;
  const SymBlock* found = FindEditSymBlock(code, state, alternative, variant, block);
  if (!found) {
    MemFree(scratch);
    return 1;
  }
  const SymBlock& b = *found;

  int loaded = zoom == 4 ? 4 : zoom == 2 ? 2 : 1;
  const wchar_t* fallback = nullptr;
  if (loaded == 2 && !b.pic[0][1]) loaded = 1, fallback = GetText(13001);
  // Zoom 4 falls back to the zoom-2 picture, then to zoom 1; the description then holds the
  // fallback text instead of the symbol's own.
  if (loaded == 4 && !b.pic[0][2]) {
    if (b.pic[0][1])
      loaded = 2, fallback = GetText(13002);
    else
      loaded = 1, fallback = GetText(13001);
  }
  const int zi = loaded == 1 ? 0 : loaded == 2 ? 1 : 2, f = StepOf(loaded);

  g.symFlags = b.flags;
  const bool particle = (b.flags & SYMF_PARTICLE) != 0;
  // Particle values are scaled by 4 whatever picture was loaded, while the clock geometry is
  // stored per zoom and takes f.
  g.particleX = particle ? b.particleX * 4 : 0;
  g.particleY = particle ? b.particleY * 4 : 0;
  g.particleLen = particle ? b.particleLen * 4 : 0;
  if (b.flags & SYMF_CLOCK) {
    g.clockColor[0] = b.clockColor[0], g.clockColor[1] = b.clockColor[1];
    g.clockStyle = b.clockStyle;
    const int16_t* c = b.clockGeom[zi];
    g.clockCx = c[0] * f, g.clockCy = c[1] * f, g.clockW = c[2] * f, g.clockH = c[3] * f;
    g.clockPlane = b.clockPlane;
  } else {
    g.clockColor[0] = g.clockColor[1] = 0;
    g.clockStyle = 4;
    g.clockCx = 64, g.clockCy = 48, g.clockW = g.clockH = 12, g.clockPlane = 2;
  }
  g.category[0] = b.flags & SYMF_CATEGORY ? b.category[0] : -1;
  g.category[1] = b.flags & SYMF_CATEGORY ? b.category[1] : -1;
  g.extraColor = b.flags & SYMF_EXTRA_COLOR ? b.extraColor : EDIT_EMPTY;
  if (b.flags & SYMF_ATTRS) {
    // The attribute arrays hold 8 entries, so a larger count is cut to 8.
    g.attrCount = b.attrCount > 8 ? 8 : b.attrCount;
    for (int i = 0; i < 8; ++i) {
      g.attrDirs[i] = b.attrDirs[i], g.attrKind[i] = b.attrKind[i];
      g.attrIn[i] = b.attrIn[i] == 0xFF ? -1 : b.attrIn[i];
      g.attrOut[i] = b.attrOut[i] == 0xFF ? -1 : b.attrOut[i];
    }
  }
  const wchar_t* text = GetSymText(code, state, block, alternative, zoom, variant);
  SetDesc(fallback ? fallback : text);

  for (int p = 0; p < EDIT_PLANES; ++p) {
    int32_t* r = g.plane[p];
    r[0] = 0, r[1] = 0, r[2] = 128, r[3] = 64;
  }
  // Every part goes into the plane of its plane number, in drawing order. A picture may hold more parts of
  // one plane number than the editor has planes for it (a track bed drawn as its ballast, then its rails over
  // it): such a part is laid over the plane's earlier part, as drawing lays it, so that nothing of the
  // picture is left out and lost when it is saved. One value per pixel is all a plane holds: where such a part
  // has a marker (a symbolic colour, drawn as nothing in the layout) over a colour, the colour stays.
  bool filled[EDIT_PLANES] = {};
  int seen3 = 0;
  // The first part without a picture at this zoom ends the list.
  for (int k = 0; k < SYM_PARTS && b.pic[k][zi]; ++k) {
    const SymPartPos& pos = b.pos[k][zi];
    int p = -1;
    for (int q = 0; q < EDIT_PLANES && p < 0; ++q)
      if (kPlaneNumber[q] == pos.plane) p = q;
    if (p < 0) continue;
    if (pos.plane == 3 && seen3++ >= 1) p = 2;  // the second and later parts of plane number 3
    const int n = pos.width * pos.height;
    // Checked before unpacking, because scratch holds exactly one plane's worth of pixels.
    if (pos.width < 1 || pos.height < 1 || n > EDIT_SYM_W * EDIT_SYM_H) continue;
    // Pictures in memory were packed from exactly n pixels, so n words bound the read.
    if (UnpackPixelsBounded(scratch, n, b.pic[k][zi], n)) continue;
    for (int row = 0; row < pos.height; ++row) {
      const int y = (pos.y + row) * f;
      // Grid rows count upward but the stored rows start at the top: with height 10, row 0 reads
      // stored row 9.
      const uint32_t* src = scratch + (pos.height - 1 - row) * pos.width;
      for (int c = 0; c < pos.width; ++c) {
        // Empty pixels are skipped so that an earlier part on the same plane shows through.
        if (src[c] == EDIT_EMPTY) continue;
        const int x = (pos.x + c) * f;
        // A zoom-1 pixel covers 4x4 units but the expansion below works in 2x2 blocks, so four
        // corners are written, at offsets 0 and 2 in both directions.
        for (int d = 0; d < (loaded == 1 ? 4 : 1); ++d)
          if (uint32_t* t = PlanePtr(p, x + (d & 1) * 2, y + (d >> 1) * 2))
            if (!(src[c] & 0x80000000u) || (*t & 0x80000000u)) *t = src[c];
      }
    }
    int32_t* r = g.plane[p];
    const int x0 = pos.x * f, y0 = pos.y * f, x1 = x0 + pos.width * f, y1 = y0 + pos.height * f;
    if (!filled[p]) {
      r[0] = x0, r[1] = y0, r[2] = x1 - x0, r[3] = y1 - y0;
      filled[p] = true;
    } else {
      // Grows the rectangle to hold both parts: x 0 with width 40 joined with -8 to 20 gives x -8
      // and width 48. The sizes are worked out before r[0] and r[1] change, since they need the
      // old origin.
      const int ux0 = std::min(r[0], x0), uy0 = std::min(r[1], y0);
      r[2] = std::max(r[0] + r[2], x1) - ux0, r[3] = std::max(r[1] + r[3], y1) - uy0;
      r[0] = ux0, r[1] = uy0;
    }
  }
  // A zoom-4 picture already fills every grid unit and needs no expansion.
  if (loaded < 4) ExpandEditZoom(0, 2);
  MemFree(scratch);
  return 0;
}
