/**
 * @file grafedtool.cpp The graphic editor's pixel tools: paint values and colour classes, painting,
 * picking, the selection, colour replacement, mirroring and fitting the planes, the undo list, and
 * copying and pasting pixel blocks through the clipboard as text or from a bitmap.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

#include "graphics/grafedit.h"
#include "platform/clipbrd.h"
#include "platform/mem.h"

namespace {

const uint32_t kMarkerByte = 0x80;
const int kPerLine = 50;       // pixel values per clipboard line
const int kPasteLineMax = 451;  // a clipboard line of 50 values (450 characters) and its 0
const int kButtonUndo = 123, kButtonRedo = 124, kButtonCopy = 104, kButtonMirror = 125;

/** One undo record: a pixel rectangle of a view or the six plane rectangles. */
struct UndoRec {
  UndoRec* next;
  UndoRec* prev;
  int kind;             // view id, or EV_PLANES
  int x0, y0, x1, y1;   // inclusive
  int door;             // the pixels are those of the door pictures
  int32_t planes[EDIT_PLANES][4];
  uint32_t pixels[1];   // (x1 - x0 + 1) x (y1 - y0 + 1), row by row from y0
};
UndoRec* gHead = nullptr;
UndoRec* gCur = nullptr;  // the last record in effect; null: none (all undone)

void FreeFrom(UndoRec* r) {
  while (r) {
    UndoRec* n = r->next;
    MemFree(r);
    r = n;
  }
}

bool IsMarker(uint32_t v) { return v >> 24 == kMarkerByte; }

int CurDoor() { return GrafEdit.kind && GrafEdit.doorMode == 1 ? 1 : 0; }

int StepS() { return GrafEdit.halfPixel / 2 > 0 ? GrafEdit.halfPixel / 2 : 1; }

bool InContent(int view, int x, int y) {
  int x0, x1, y0, y1;
  GetEditContentExtent(view, &x0, &x1, &y0, &y1);
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

/** The selection clipped to its view's extent; false when it is not valid or nothing is left. */
bool ClippedSelection(int* view, int* x0, int* y0, int* x1, int* y1) {
  const GrafEditState& g = GrafEdit;
  if (g.selStart < 0 || g.selStart != g.selEnd) return false;
  int ex0, ex1, ey0, ey1;
  if (GetEditViewExtent(g.kind, g.selStart, &ex0, &ex1, &ey0, &ey1)) return false;
  *view = g.selStart;
  *x0 = g.selX1 > ex0 ? g.selX1 : ex0;
  *x1 = g.selX2 < ex1 ? g.selX2 : ex1;
  *y0 = g.selY1 > ey0 ? g.selY1 : ey0;
  *y1 = g.selY2 < ey1 ? g.selY2 : ey1;
  return *x0 <= *x1 && *y0 <= *y1;
}

void Exchange(UndoRec* r) {
  if (r->kind == EV_PLANES) {
    int32_t t[EDIT_PLANES][4];
    memcpy(t, GrafEdit.plane, sizeof t);
    memcpy(GrafEdit.plane, r->planes, sizeof t);
    memcpy(r->planes, t, sizeof t);
    return;
  }
  const int w = r->x1 - r->x0 + 1;
  for (int y = r->y0; y <= r->y1; ++y)
    for (int x = r->x0; x <= r->x1; ++x)
      if (uint32_t* p = GetEditPixelPtr(r->kind, x, y, r->door)) {  // the picture they came from
        uint32_t& s = r->pixels[(y - r->y0) * w + x - r->x0];
        const uint32_t t = *p;
        *p = s;
        s = t;
      }
}

/** The rows of a paste: first (top) row, how many, and the step from one to the next. */
struct PasteRows {
  int first, count, step;
};

/**
 * Rows of a block yd high placed at the anchor (vehicle: top row, downward; symbol: top row, y counts up).
 * A symbol block stands on the view's bottom row at the lowest: one taller than the view starts above
 * it, and its rows there are read and dropped, so that the view holds the block's bottom rows.
 */
PasteRows RowsOf(int view, int anchor, int yd) {
  int x0, x1, y0, y1;
  GetEditViewExtent(GrafEdit.kind, view, &x0, &x1, &y0, &y1);
  if (GrafEdit.kind) {
    const int last = yd - 1 < y1 - anchor ? anchor + yd - 1 : y1;
    return PasteRows{anchor, last - anchor + 1, 1};
  }
  const int bottom = yd - 1 < anchor - y0 ? anchor - yd + 1 : y0;
  return PasteRows{bottom + yd - 1, yd, -1};
}

/** The rows of r inside the view, as its undo record covers them. */
void PushRows(HWND window, int view, int x1, int xd, const PasteRows& r) {
  int ex0, ex1, ey0, ey1;
  GetEditViewExtent(GrafEdit.kind, view, &ex0, &ex1, &ey0, &ey1);
  // The pasted columns; the one after them stays as is. The width is bounded by the view before it is added:
  // a block text may give any width, and x1 + xd would overflow.
  const int right = xd - 1 < ex1 - x1 ? x1 + xd - 1 : ex1;
  const int last = r.first + (r.count - 1) * r.step;
  const int top = std::min(std::max(r.first, last), ey1), bottom = std::max(std::min(r.first, last), ey0);
  PushEditUndo(window, view, x1, top, right, bottom);
}

bool AnchorOutside(int view, int x1, int anchor) {
  int ex0, ex1, ey0, ey1;
  if (GetEditViewExtent(GrafEdit.kind, view, &ex0, &ex1, &ey0, &ey1)) return true;
  // Before the view's start counts too: such a paste would change pixels no undo record could cover.
  return x1 > ex1 || anchor > ey1 || x1 < ex0 || anchor < ey0;
}

}  // namespace

uint32_t MixEditColors(uint32_t a, uint32_t b) {
  if (IsMarker(a) || IsMarker(b)) return EDIT_NOPAINT;
  uint32_t v = 0;
  for (int shift = 0; shift < 24; shift += 8) v |= (((a >> shift & 0xFF) + (b >> shift & 0xFF)) / 2) << shift;
  return v;
}

uint32_t EditColorClass(int index) {
  static const uint32_t kClass[15] = {0,          0x80000001, 0x80000000, 0x40000000, 0x50000000,
                                      0x52000000, 0x51000000, 0x53000000, 0x54000000, 0x60000000,
                                      0x61000000, 0x62000000, 0x64000000, 0x65000000, 0x66000000};
  if (index >= 0 && index < 15) return kClass[index];
  if (index >= 15 && index <= 37 && !GrafEdit.kind) return 0x80000100u + (uint32_t)(index - 15);
  return 0;
}

uint32_t EditPaintValue(int button) {
  const GrafEditState& g = GrafEdit;
  auto value = [](uint32_t cls, uint32_t rgb) { return IsMarker(cls) ? cls : cls | (rgb & 0xFFFFFF); };
  if (button == 0) return value(g.leftClass, g.leftRgb);
  if (button == 1) return value(g.rightClass, g.rightRgb);
  return MixEditColors(g.leftClass | (g.leftRgb & 0xFFFFFF), g.rightClass | (g.rightRgb & 0xFFFFFF));
}

int SetEditPixel(HWND window, int view, int x, int doorPicture, uint32_t value, int y) {
  uint32_t* p = GetEditPixelPtr(view, x, y, doorPicture);
  if (!p) return 2;
  if (*p == value) return 1;
  *p = value;
  if (window) {
    if (!GrafEdit.modified && InContent(view, x, y)) EditModified(window, 1);
    EditRedrawPixel(window, view, x, y);
  }
  return 0;
}

int ReplaceEditColor(HWND window, int view, uint32_t oldValue, int doorPicture, uint32_t newValue) {
  if (oldValue == newValue) return 0;
  int x0, x1, y0, y1;
  if (GetEditViewExtent(GrafEdit.kind, view, &x0, &x1, &y0, &y1)) return 0;
  const GrafEditState& g = GrafEdit;
  if (g.selStart == view && g.selEnd == view) {
    x0 = g.selX1 > x0 ? g.selX1 : x0, x1 = g.selX2 < x1 ? g.selX2 : x1;
    y0 = g.selY1 > y0 ? g.selY1 : y0, y1 = g.selY2 < y1 ? g.selY2 : y1;
  }
  const int saved = GrafEdit.doorMode;
  if (GrafEdit.kind && doorPicture) GrafEdit.doorMode = 1;  // the record saves the pixels replaced
  PushEditUndo(window, view, x0, y1, x1, y0);
  GrafEdit.doorMode = saved;
  int changed = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      uint32_t* p = GetEditPixelPtr(view, x, y, doorPicture);
      if (p && *p == oldValue) *p = newValue, changed = 1;
    }
  return changed;
}

int EditPointerAction(HWND window, int view, int x, int y, int fineX, int fineY, int button, int keys) {
  GrafEditState& g = GrafEdit;
  const int s = StepS(), door = CurDoor();
  if (keys & EK_CTRL) {
    if (button == 2) return 0;
    const uint32_t v = GetEditPixel(view, fineX, fineY, door);
    uint32_t& cls = button == 0 ? g.leftClass : g.rightClass;
    uint32_t& rgb = button == 0 ? g.leftRgb : g.rightRgb;
    if (IsMarker(v)) {
      cls = v;
    } else {
      cls = v & 0xFF000000u;
      rgb = v & 0xFFFFFF;
    }
    EditRedrawView(window, button == 0 ? 280 : 281);
    return 0;
  }
  if (keys & EK_SHIFT) {
    EditShowSelection(window, 0);
    if (button == 0) {
      g.selStart = view, g.selX1 = x;
      if (g.kind) g.selY1 = y; else g.selY2 = y + s - 1;
    } else if (button == 1) {
      g.selEnd = view, g.selX2 = x + s - 1;
      if (g.kind) g.selY2 = y + s - 1; else g.selY1 = y;
    }
    const bool valid = g.selStart >= 0 && g.selStart == g.selEnd;
    if (valid) {
      if (g.selX1 > g.selX2) std::swap(g.selX1, g.selX2);
      if (g.selY1 > g.selY2) std::swap(g.selY1, g.selY2);
    }
    EditEnableItem(window, kButtonCopy, valid);
    EditEnableItem(window, kButtonMirror, valid);
    EditShowSelection(window, 1);
    return 0;
  }
  const uint32_t paint = EditPaintValue(button);
  if (paint == EDIT_NOPAINT) return 0;
  if (keys & EK_ALT) {
    if (!ReplaceEditColor(window, view, GetEditPixel(view, x, y, door), door, paint)) return 0;
    EditModified(window, 1);
    EditRedrawView(window, view);
    return 1;
  }
  if (!GetEditPixelPtr(view, x, y, door) || GetEditPixel(view, x, y, door) == paint) return 0;
  PushEditUndo(window, view, x, y + s - 1, x + s - 1, y);
  for (int j = 0; j < s; ++j)
    for (int i = 0; i < s; ++i) SetEditPixel(window, view, x + i, door, paint, y + j);
  return 1;
}

int EditPaintStroke(HWND window, int view, int fromX, int fromY, int x, int y, int button) {
  const int s = StepS();
  // Block steps of a straight line (Bresenham), the first block left out: it was painted before.
  const int bx0 = fromX / s, by0 = fromY / s, bx1 = x / s, by1 = y / s;
  const int dx = std::abs(bx1 - bx0), dy = -std::abs(by1 - by0);
  const int sx = bx0 < bx1 ? 1 : -1, sy = by0 < by1 ? 1 : -1;
  int bx = bx0, by = by0, err = dx + dy, changed = 0;
  while (bx != bx1 || by != by1) {
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, bx += sx;
    if (e2 <= dx) err += dx, by += sy;
    changed += EditPointerAction(window, view, bx * s, by * s, bx * s, by * s, button, 0);
  }
  return changed;
}

//--- Undo

void PushEditUndo(HWND window, int kind, int x0, int y1, int x1, int y0) {
  int n = 0;
  if (kind != EV_PLANES) {
    int ex0, ex1, ey0, ey1;
    if (GetEditViewExtent(GrafEdit.kind, kind, &ex0, &ex1, &ey0, &ey1)) return;
    if (x0 > x1 || y0 > y1 || x0 < ex0 || x1 > ex1 || y0 < ey0 || y1 > ey1) return;
    n = (x1 - x0 + 1) * (y1 - y0 + 1);
  }
  if (gCur) {
    FreeFrom(gCur->next);
    gCur->next = nullptr;
  } else {
    FreeFrom(gHead);
    gHead = nullptr;
  }
  auto* r = (UndoRec*)MemAlloc((int32_t)(offsetof(UndoRec, pixels) + (size_t)(n ? n : 1) * 4));
  if (!r) return;  // the change goes ahead without a record
  memset(r, 0, offsetof(UndoRec, pixels));
  // The door mode goes with the record: undone after a switch, the pixels still go back where they came from.
  r->kind = kind, r->x0 = x0, r->y0 = y0, r->x1 = x1, r->y1 = y1, r->door = CurDoor();
  if (kind == EV_PLANES) {
    memcpy(r->planes, GrafEdit.plane, sizeof r->planes);
  } else {
    int i = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) r->pixels[i++] = GetEditPixel(kind, x, y, r->door);
  }
  r->prev = gCur;
  if (gCur)
    gCur->next = r;
  else
    gHead = r;
  gCur = r;
  EditEnableItem(window, kButtonUndo, 1);
  EditEnableItem(window, kButtonRedo, 0);
}

void EditUndo(HWND window) {
  if (!gCur) return;
  Exchange(gCur);
  EditRedrawView(window, gCur->kind == EV_PLANES ? EV_SIDE2 : gCur->kind);
  gCur = gCur->prev;
  if (!gCur) EditEnableItem(window, kButtonUndo, 0);
  EditEnableItem(window, kButtonRedo, 1);
}

void EditRedo(HWND window) {
  UndoRec* r = gCur ? gCur->next : gHead;
  if (!r) return;
  Exchange(r);
  EditRedrawView(window, r->kind == EV_PLANES ? EV_SIDE2 : r->kind);
  gCur = r;
  if (!r->next) EditEnableItem(window, kButtonRedo, 0);
  EditEnableItem(window, kButtonUndo, 1);
}

void FreeEditUndo(HWND window) {
  FreeFrom(gHead);
  gHead = gCur = nullptr;
  EditEnableItem(window, kButtonUndo, 0);
  EditEnableItem(window, kButtonRedo, 0);
}

int CountEditUndo(int* inEffect) {
  int n = 0, in = 0;
  bool past = !gCur;
  for (UndoRec* r = gHead; r; r = r->next) {
    ++n;
    if (!past) ++in;
    if (r == gCur) past = true;
  }
  if (inEffect) *inEffect = in;
  return n;
}

//--- Clipboard

int CopyEditBlock() {
  int view, x0, y0, x1, y1;
  if (!ClippedSelection(&view, &x0, &y0, &x1, &y1)) return 1;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1, door = CurDoor();
  if (StartCopy(9) || PutCopyLineF(64, L"xd=%d yd=%d", w, h)) {
    ClearCopy(0);
    return 2;
  }
  wchar_t line[kPerLine * 9 + 1];
  int n = 0;
  const int total = w * h;
  for (int i = 0; i < total; ++i) {
    const int row = i / w, col = i % w;
    const int y = GrafEdit.kind ? y0 + row : y1 - row;  // both start with the top row
    swprintf(line + n * 9, 10, L"%08x,", GetEditPixel(view, x0 + col, y, door));
    if (++n == kPerLine || i == total - 1) {
      if (n < kPerLine) line[n * 9 - 1] = 0;
      if (PutCopyLine(line)) {
        ClearCopy(0);
        return 2;
      }
      n = 0;
    }
  }
  return EndCopy() ? 2 : 0;
}

int PasteEditText(HWND window, int view, int x1, uint32_t skipValue, int anchorY) {
  if (AnchorOutside(view, x1, anchorY)) return 1;
  static const int kTypes[] = {9};
  if (StartPaste(kTypes, 1) != 9) return 2;
  return PasteEditTextLines(window, view, x1, skipValue, anchorY);
}

int PasteEditTextLines(HWND window, int view, int x1, uint32_t skipValue, int anchorY) {
  if (AnchorOutside(view, x1, anchorY)) {
    EndPaste();
    return 1;
  }
  wchar_t line[kPasteLineMax];
  int xd = 0, yd = 0;
  if (GetPasteLine(kPasteLineMax, line) != 0) {
    EndPaste();
    return 2;
  }
  if (swscanf(line, L"xd=%d yd=%d", &xd, &yd) != 2 || xd < 1 || yd < 1) {
    EndPaste();
    return 3;
  }
  const PasteRows rows = RowsOf(view, anchorY, yd);
  PushRows(window, view, x1, xd, rows);
  const int door = CurDoor();
  int counter = 0, rc = 0;
  bool changed = false;
  for (int r = 0; r < rows.count && !rc; ++r) {
    const int y = rows.first + r * rows.step;
    for (int c = 0; c < xd; ++c) {
      if (counter == 0 && GetPasteLine(kPasteLineMax, line) != 0) {
        rc = 2;
        break;
      }
      unsigned v;
      if ((int)wcslen(line) < 9 * counter || swscanf(line + 9 * counter, L"%x", &v) != 1) {
        rc = 2;
        break;
      }
      counter = (counter + 1) % kPerLine;
      if (v == skipValue) continue;
      // A run word cannot be stored in a picture: it would corrupt the file it is saved to.
      if (v >> 24 == 0xC0) {
        rc = 2;
        break;
      }
      if (SetEditPixel(nullptr, view, x1 + c, door, v, y) == 0 && InContent(view, x1 + c, y)) changed = true;
    }
  }
  EndPaste();
  if (changed) EditModified(window, 1);
  EditRedrawView(window, view);
  return rc;
}

int PasteEditDibData(HWND window, int view, int x1, int anchorY, const uint8_t* dib, size_t size) {
  if (AnchorOutside(view, x1, anchorY)) return 1;
  BITMAPINFOHEADER h;
  if (!dib || size < sizeof h) return 6;
  memcpy(&h, dib, sizeof h);
  if (h.biWidth < 1 || h.biHeight == 0) return 6;
  const int bits = h.biBitCount;
  if (h.biPlanes != 1 || (bits != 4 && bits != 8 && bits != 24 && bits != 32) || h.biCompression != BI_RGB) return 7;
  uint64_t colours = h.biClrUsed;
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  if (bits <= 8 && colours > (1u << bits)) return 7;
  const uint64_t width = (uint64_t)h.biWidth;
  const uint64_t rowsN = h.biHeight < 0 ? (uint64_t)(-(int64_t)h.biHeight) : (uint64_t)h.biHeight;
  const uint64_t stride = ((width * bits + 7) / 8 + 3) & ~(uint64_t)3;
  const uint64_t tableAt = h.biSize >= sizeof h ? h.biSize : sizeof h;
  const uint8_t* table = dib + tableAt;
  if (tableAt + colours * 4 > size || rowsN > (size - tableAt - colours * 4) / (stride ? stride : 1)) return 6;
  const uint8_t* rows = table + colours * 4;
  auto index = [&](uint64_t row, uint64_t col) -> uint32_t {
    const uint8_t* p = rows + row * stride;
    if (bits == 8) return p[col];
    const uint8_t b = p[col / 2];
    return col % 2 ? b & 0x0F : b >> 4;
  };
  if (bits <= 8) {  // every index is looked at before anything changes
    for (uint64_t r = 0; r < rowsN; ++r)
      for (uint64_t c = 0; c < width; ++c)
        if (index(r, c) >= colours) return 7;
  }
  // The image's top row goes to the anchor's top row; rows the view cannot hold are left out.
  const int yd = rowsN > 0x7FFFFFF ? 0x7FFFFFF : (int)rowsN;
  const int xd = width > 0x7FFFFFF ? 0x7FFFFFF : (int)width;
  const PasteRows pr = RowsOf(view, anchorY, yd);
  PushRows(window, view, x1, xd, pr);
  const int door = CurDoor();
  int ex0, ex1, ey0, ey1;
  GetEditViewExtent(GrafEdit.kind, view, &ex0, &ex1, &ey0, &ey1);
  bool changed = false;
  for (int r = 0; r < pr.count; ++r) {
    const int y = pr.first + r * pr.step;
    if (y > ey1) continue;  // a row above the view
    const uint64_t imageRow = h.biHeight < 0 ? (uint64_t)r : rowsN - 1 - (uint64_t)r;
    for (int c = 0; c < xd && x1 + c <= ex1; ++c) {
      uint32_t v;
      const uint8_t* p = rows + imageRow * stride;
      if (bits >= 24) {
        const uint8_t* q = p + (size_t)c * (bits / 8);
        v = (uint32_t)q[2] << 16 | (uint32_t)q[1] << 8 | q[0];
      } else {
        const uint8_t* q = table + index(imageRow, (uint64_t)c) * 4;
        v = (uint32_t)q[2] << 16 | (uint32_t)q[1] << 8 | q[0];
      }
      if (SetEditPixel(nullptr, view, x1 + c, door, v, y) == 0 && InContent(view, x1 + c, y)) changed = true;
    }
  }
  if (changed) EditModified(window, 1);
  EditRedrawView(window, view);
  return 0;
}

int PasteEditDib(HWND window, int view, int x1, int anchorY) {
  if (AnchorOutside(view, x1, anchorY)) return 1;
  void* dib = nullptr;
  const int rc = ReadClipDib(&dib);
  if (rc) return rc;
  // The copy is complete: its header, colour table and rows, as its reader measured them.
  BITMAPINFOHEADER h;
  memcpy(&h, dib, sizeof h);
  const uint64_t rowsN = h.biHeight < 0 ? (uint64_t)(-(int64_t)h.biHeight) : (uint64_t)h.biHeight;
  const uint64_t stride = (((uint64_t)(h.biWidth > 0 ? h.biWidth : 0) * h.biBitCount + 7) / 8 + 3) & ~(uint64_t)3;
  const uint64_t masks = h.biCompression == BI_BITFIELDS ? 12 : 0;
  const uint64_t size = sizeof h + masks + (uint64_t)h.biClrUsed * 4 + rowsN * stride;
  const int r = PasteEditDibData(window, view, x1, anchorY, (const uint8_t*)dib, (size_t)size);
  MemFree(dib);
  return r;
}

int MirrorEditBlock(HWND window) {
  int view, x0, y0, x1, y1;
  if (!ClippedSelection(&view, &x0, &y0, &x1, &y1)) return 1;
  PushEditUndo(window, view, x0, y1, x1, y0);
  const int door = CurDoor();
  bool inside = false, any = false;
  for (int y = y0; y <= y1; ++y)
    for (int i = 0; i <= (x1 - x0) / 2; ++i) {
      uint32_t* a = GetEditPixelPtr(view, x0 + i, y, door);
      uint32_t* b = GetEditPixelPtr(view, x1 - i, y, door);
      if (!a || !b || *a == *b) continue;
      std::swap(*a, *b);
      any = true;
      if (InContent(view, x0 + i, y) || InContent(view, x1 - i, y)) inside = true;
    }
  EditRedrawView(window, view);
  return inside ? 0 : any ? 2 : 3;
}

int FitEditPlanes(HWND window) {
  if (GrafEdit.kind) return 0;
  PushEditUndo(window, EV_PLANES, 0, 0, 0, 0);
  int x0, x1, y0, y1;
  GetEditViewExtent(0, EV_SIDE2, &x0, &x1, &y0, &y1);
  const int saved = GrafEdit.curPlane;
  int changed = 0;
  for (int p = 0; p < EDIT_PLANES; ++p) {
    GrafEdit.curPlane = p;
    int bx0 = x1 + 1, bx1 = x0 - 1, by0 = y1 + 1, by1 = y0 - 1;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (GetEditPixel(EV_SIDE2, x, y, 0) != EDIT_EMPTY) {
          if (x < bx0) bx0 = x;
          if (x > bx1) bx1 = x;
          if (y < by0) by0 = y;
          if (y > by1) by1 = y;
        }
    if (bx0 > bx1) continue;
    int32_t* r = GrafEdit.plane[p];
    const int32_t box[4] = {bx0, by0, bx1 - bx0 + 1, by1 - by0 + 1};
    if (memcmp(r, box, sizeof box) != 0) {
      memcpy(r, box, sizeof box);
      changed = 1;
    }
  }
  GrafEdit.curPlane = saved;
  if (changed) EditRedrawView(window, EV_SIDE2);
  return changed;
}
