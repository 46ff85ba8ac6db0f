/** @file frame.cpp One frame of an edit window and its passes, drawn from the window's snapshot. */
#include "views/frame.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "network/netz.h"
#include "objects/strings.h"
#include "platform/blocks.h"
#include "platform/nu.h"
#include "platform/nulock.h"
#include "ui/wndslots.h"
#include "network/dispflags.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "views/elemlabel.h"
#include "views/pixcolor.h"
#include "views/redraw.h"
#include "views/viewrec.h"

namespace {

/** A window's two snapshots: the render thread reads the front one under lock A. */
struct SnapPair {
  FrameSnap buf[2];
  int front = 0;
  int pending = 0;  // a built snapshot could not be swapped in: build again at the next call
  int stale = 0;    // what the front one shows may have changed since it was built: built anew soon
  DWORD built = 0;  // tick count when the front one was built
};

// A snapshot waits at most this long for a frame to take it before it is built anew for what changed since.
const DWORD SNAP_REBUILD_MS = 5;
SnapPair gSnaps[EDIT_SLOTS];
// Layout work under way (a load, a paste, a block operation): its modules may be half filled, and a box it
// shows runs the pump, which must gather nothing from them.
int gSnapHolds = 0;
// Buffer copies per window, counted by the render threads: a copy means the buffer was written since.
volatile LONG gCopies[EDIT_SLOTS] = {};

int SetBitsReal(EditWin* e) {
  return SetDIBits(e->wndDC, e->bitmap, 0, (UINT)e->clientH, e->dibCopy, reinterpret_cast<BITMAPINFO*>(&e->bmi),
                   DIB_RGB_COLORS);
}
int BlitReal(EditWin* e) { return BitBlt(e->wndDC, 0, 0, e->clientW, e->clientH, e->memDC, 0, 0, SRCCOPY) ? 1 : 0; }
const FrameGdi kRealGdi = {SetBitsReal, BlitReal};
FrameGdi gGdi = kRealGdi;

FrameKey MakeKey(int w, const EditWin& e) {
  FrameKey k;
  memset(&k, 0, sizeof k);
  const EditView& v = *e.view;
  k.viewMode = v.viewMode, k.zoom = v.zoom > 0 ? v.zoom : 1;
  k.originX = v.originX, k.originY = v.originY, k.subX = v.subX, k.subY = v.subY;
  k.cellsX = v.cellsX, k.cellsY = v.cellsY, k.level = v.level, k.cursorX = v.cursorX, k.cursorY = v.cursorY;
  k.active = GetActiveView() == w;
  k.followWnd = GetZugFollowWnd() == w;
  k.followState = GetFollowState();
  k.showTexts = GetShowTxte();
  k.simDisplay = GetSimDisplay();
  k.objFlags = GetObjTxte(&k.objLen);
  k.zugFlags = GetZugTxte(&k.zugLen);
  k.tagNachtOpt = GetTagNachtOpt();
  TagNachtRec tn;
  GetTagNacht(&tn);
  k.tagNacht = tn.state, k.tagNachtMin = (uint32_t)tn.minutes;
  k.zugGen = ZugCellGen();
  k.zugStamp = ZugLabelStamp();
  k.copies = (uint32_t)gCopies[w];
  return k;
}

/** The day/night transform of one pass: on or off, its flags and the phase. */
struct DayNight {
  bool on;
  int flags, minutes, length;
  COLORREF Gdi(PixColor v) const { return (COLORREF)QuadToRgb(on ? DayNightColor(v, flags, minutes, length) : v); }
};

/** The text pass's transform: below ground always on, on the ground with the layout's day/night setting. */
DayNight TextDayNight(int level) {
  TagNachtRec tn;
  GetTagNacht(&tn);
  int opt = GetTagNachtOpt();
  if (level < 0) return {true, (opt & TN_DARK_BELOW) ? 121 : 120, tn.minutes, tn.length};
  return {(opt & TN_DAYNIGHT) != 0, (int)tn.state, tn.minutes, tn.length};
}

FrameText MakeText(int px, int py, const StringCell& c, const DayNight& dn) {
  FrameText t;
  memset(&t, 0, sizeof t);
  t.px = px, t.py = py;
  t.count = std::clamp(c.count, 0, 4);
  for (int i = 0; i < 4; i++) t.ch[i] = c.ch[i];
  t.first = (c.flags & SCELL_FIRST) != 0, t.last = (c.flags & SCELL_LAST) != 0;
  PixColor text = c.style1 == PIX_NONE ? GetFarbe(105) : c.style1;
  t.textColour = dn.Gdi(text);
  t.hasBack = c.style2 != PIX_NONE;
  if (t.hasBack) t.backColour = dn.Gdi(c.style2);
  t.hasFrame = c.style3 != STRING_NO_FRAME;
  if (t.hasFrame) {
    if (c.style3 == PIX_NONE) t.frameColour = t.textColour;
    else t.frameColour = dn.Gdi(c.style3 == PIX_SYMBOLIC + 0x16 ? GetFarbe(105) : c.style3);
  }
  return t;
}

FrameLabel MakeLabel(int px, int py, int ox, int oy, const LabelRec& l) {
  FrameLabel f;
  memset(&f, 0, sizeof f);
  f.px = px, f.py = py, f.ox = ox, f.oy = oy;
  memcpy(f.text, l.text, sizeof f.text);
  f.text[LABEL_TEXT_MAX] = 0;
  f.textColour = GetFarbeTN(l.textColour);
  f.fillColour = GetFarbeTN(l.fillColour);
  f.frameColour = l.frameColour == -1 ? RGB(0, 0, 0) : GetFarbeTN(l.frameColour);
  return f;
}

/** The cursor part of a snapshot. */
void SnapCursor(int w, const FrameKey& k, FrameSnap* s) {
  if (!k.active) s->cursorResult = CPASS_NOT_ACTIVE;
  else if (k.followWnd && k.followState == 1) s->cursorResult = CPASS_FOLLOWED;
  else if (k.cursorX == -1 || k.cursorY == -1) s->cursorResult = CPASS_NO_CURSOR;
  else s->cursorResult = CPASS_DRAWN;
  if (s->cursorResult != CPASS_DRAWN) return;
  const int z = k.zoom;
  if (k.viewMode == 3) {
    int cx = (k.cursorX - k.originX) / z, cy = (k.cursorY - k.originY) / z;
    s->cursorKind = FCUR_CROSS;
    s->cursorColour = GetFarbeTN(107);
    s->cursorLeft = std::max(0, cx - 5), s->cursorRight = std::min((65535 - k.originX) / z, cx + 5);
    s->cursorTop = cy;
    s->cursorTop2 = std::max(0, cy - 5), s->cursorBottom = std::min((65535 - k.originY) / z, cy + 5);
    s->cursorLeft2 = cx;
    return;
  }
  POINT p = {k.cursorX, k.cursorY};
  GridToPixel(w, &p);
  s->cursorLeft = p.x, s->cursorTop = p.y;
  if (k.viewMode == 2) {
    s->cursorKind = FCUR_PLAN;
    s->cursorColour = GetFarbeTN(106);
    s->cursorRight = p.x + 16 / z - 1, s->cursorBottom = p.y + 16 / z - 1;
    return;
  }
  TagNachtRec tn;
  GetTagNacht(&tn);
  int flags = 0;
  if (k.level < 0) flags = (k.tagNachtOpt & TN_DARK_BELOW) ? 1 : 0;
  else if (k.tagNachtOpt & TN_DAYNIGHT) flags = (int)tn.state;
  s->cursorKind = FCUR_CELL;
  s->cursorColour = (COLORREF)QuadToRgb(DayNightColor(GetFarbe(106), flags, tn.minutes, tn.length));
  s->cursorRight = p.x + 32 * z - 1, s->cursorBottom = p.y + 16 * z - 1;
}

/** The top-left pixel of cell (x, y) in the view of k, as `GridToPixel` gives it. */
POINT CellPixel(const FrameKey& k, int x, int y) {
  const int z = k.zoom;
  if (k.viewMode == 2) return {((x - k.originX) * 16 + k.subX) / z, ((y - k.originY) * 16 + k.subY) / z};
  if (k.viewMode == 3) return {(x - k.originX) / z, (y - k.originY) / z};
  return {((x - k.originX) * 32 + k.subX) * z, ((y - k.originY) * 16 + k.subY) * z};
}

/** GUI thread: what the passes of window w draw now, into s. */
void BuildSnap(int w, const FrameKey& k, FrameSnap* s) {
  s->valid = 0;
  s->key = k;
  s->texts.clear();
  s->elemLabels.clear();
  s->zugLabels.clear();
  const int z = k.zoom, mode = k.viewMode;
  s->zoom = z;
  s->textPass = k.showTexts && mode == 1;
  s->elemPass = (k.objFlags & 0x77F3F) && (((k.objFlags & 64) && mode == 1) || ((k.objFlags & 128) && mode == 2));
  s->zugPass = k.simDisplay && (k.zugFlags & 35) && (((k.zugFlags & 8) && mode == 1) || ((k.zugFlags & 16) && mode == 2));
  s->elemFrames = !(k.objFlags & 0x8000);
  s->zugFrames = !(k.zugFlags & 4);
  s->hasGlyphs = 0;
  s->textFont = GetHFontGSym0(z);
  s->labelFont = GetHFontGSymZ();
  SnapCursor(w, k, s);
  if (s->textPass || s->elemPass || s->zugPass) {
    const DayNight dn = TextDayNight(k.level);
    const int x0 = k.originX - (k.subX >= 1 && k.originX >= 1 ? 1 : 0);
    const int y0 = k.originY - (k.subY >= 1 && k.originY >= 1 ? 1 : 0);
    const int x1 = std::min(65535, k.originX + k.cellsX), y1 = std::min(65535, k.originY + k.cellsY);
    bool glyphs = false;
    for (int y = y0; y <= y1; y++)
      for (int x = x0, next = x0; x <= x1; x = next) {
        // Without texts only cells of the raster carry labels: a tile the raster lacks is passed over whole,
        // which keeps a wide track plan (a million cells and more in view) from scanning every empty cell.
        NetzScanCell(&next, y, k.level);
        if (!s->textPass && next != x + 1) continue;
        next = x + 1;
        int v = k.level;
        while (v > NETZ_Z_MIN) {
          CellCode c = GetNetz(x, y, v);  // a train's marker is never see-through
          if (c != CC_SEE1 && c != CC_SEE2) break;
          v--;
        }
        const POINT p = CellPixel(k, x, y);
        StringCell sc;
        if (s->textPass && !GetStringCell(x, y, v, &sc)) {
          DayNight cdn = dn;
          if (v < k.level) cdn.on = true, cdn.flags |= 24;  // a lower level seen through is drawn darker
          s->texts.push_back(MakeText(p.x, p.y, sc, cdn));
          for (int i = 0; i < 4; i++) glyphs |= sc.ch[i] >= 24 && sc.ch[i] <= 31;
        }
        LabelRec l;
        if (s->elemPass && GetElemLabel(x, y, v, &l) && l.xOffset != LABEL_NONE) {
          CutLabelText(&l, k.objLen);
          // Element labels sit on the cell's middle; the record's x offset only says whether there is one.
          s->elemLabels.push_back(mode == 1 ? MakeLabel(p.x, p.y, 16 * z, l.yOffset * z, l) : MakeLabel(p.x, p.y, 8 / z, 0, l));
        }
        if (s->zugPass && GetZugLabel(x, y, v, &l) && l.xOffset != LABEL_NONE) {
          CutLabelText(&l, k.zugLen);
          s->zugLabels.push_back(mode == 1 ? MakeLabel(p.x, p.y, l.xOffset * z, l.yOffset * z, l) : MakeLabel(p.x, p.y, 8 / z, 0, l));
        }
      }
    if (glyphs) {
      GetSpecialGlyphs(z, &s->glyphs);
      s->hasGlyphs = 1;
    }
  }
  s->valid = 1;
}

/** Whether two snapshots draw the same over the pixels: the same passes, texts, labels and cursor. */
bool SameDrawing(const FrameSnap& a, const FrameSnap& b) {
  auto same = [](const auto& x, const auto& y) {
    return x.size() == y.size() && (x.empty() || !memcmp(x.data(), y.data(), x.size() * sizeof x[0]));
  };
  return a.valid == b.valid && a.zoom == b.zoom && a.textPass == b.textPass && a.elemPass == b.elemPass &&
         a.zugPass == b.zugPass && a.elemFrames == b.elemFrames && a.zugFrames == b.zugFrames &&
         a.cursorResult == b.cursorResult && a.cursorKind == b.cursorKind && a.cursorLeft == b.cursorLeft &&
         a.cursorTop == b.cursorTop && a.cursorRight == b.cursorRight && a.cursorBottom == b.cursorBottom &&
         a.cursorLeft2 == b.cursorLeft2 && a.cursorTop2 == b.cursorTop2 && a.cursorColour == b.cursorColour &&
         a.textFont == b.textFont && a.labelFont == b.labelFont && a.hasGlyphs == b.hasGlyphs &&
         same(a.texts, b.texts) && same(a.elemLabels, b.elemLabels) && same(a.zugLabels, b.zugLabels) &&
         (!a.hasGlyphs || !memcmp(&a.glyphs, &b.glyphs, sizeof a.glyphs));
}

/** The window and snapshot a pass draws with; false when there is nothing to draw into. */
bool PassTarget(int w, const FrameSnap** s, HDC* dc) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd || !e->memDC || !gSnaps[w].buf[gSnaps[w].front & 1].valid) return false;
  *s = &gSnaps[w].buf[gSnaps[w].front & 1];
  *dc = e->memDC;
  return true;
}

void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  RECT r = {left, top, right + 1, bottom + 1};
  FillRect(dc, &r, b);
  DeleteObject(b);
}

/** The label procedure that element and train labels share. */
void DrawLabels(HDC dc, const std::vector<FrameLabel>& labels, int frames, bool stockPen, HFONT font) {
  if (labels.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  for (const FrameLabel& l : labels) {
    int len = (int)wcsnlen(l.text, LABEL_TEXT_MAX);
    SIZE sz = {0, 0};
    NuGetTextExtentPoint32(dc, l.text, len, &sz);
    int W = std::max(sz.cx, sz.cy);
    int left = l.px + l.ox - (W - 1) / 2, top = l.py + l.oy;
    int right = left + W + 1, bottom = top + sz.cy - 1;
    if (frames) {
      HBRUSH brush = CreateSolidBrush(l.fillColour);
      HPEN pen = CreatePen(PS_SOLID, 1, l.frameColour);
      HGDIOBJ oldPen = stockPen ? SelectObject(dc, GetStockObject(BLACK_PEN)) : nullptr;
      HGDIOBJ p0 = SelectObject(dc, pen);
      if (!oldPen) oldPen = p0;
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      Rectangle(dc, left - 1, top, right + 1, bottom + 1);
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      DeleteObject(brush);
      DeleteObject(pen);
    }
    SetTextColor(dc, l.textColour);
    NuTextOut(dc, l.px + l.ox + 2, top, l.text, len);
  }
  if (oldFont) SelectObject(dc, oldFont);
}

}  // namespace

//--- Snapshots

namespace {

/**
 * `PublishFrameSnap`; at once: no step follows soon to publish what is left, so every change is built now and a
 * frame that holds lock A is waited for (it holds it for one frame and never waits for this thread).
 */
int Publish(int w, bool atOnce) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd || !e->view) return FPUB_NOWIN;
  SnapPair& p = gSnaps[w];
  if (gSnapHolds > 0) {
    p.pending = 1;  // built from the whole layout once the work has ended
    return FPUB_BUSY;
  }
  const FrameKey k = MakeKey(w, *e);
  const FrameSnap& f = p.buf[p.front & 1];
  // What the frame shows besides the buffer changed: the view, the cursor or a display setting. (The copy
  // count changes with every frame drawn, so it cannot ask for one; the trains ask below.)
  FrameKey was = f.key, now = k;
  was.copies = now.copies = was.zugGen = now.zugGen = was.zugStamp = now.zugStamp = 0;
  const bool moved = !f.valid || memcmp(&was, &now, sizeof now) != 0;
  // Trains change what a frame draws only through their labels.
  const bool trains = f.zugPass && (f.key.zugGen != k.zugGen || f.key.zugStamp != k.zugStamp);
  if (!moved && !p.pending) {
    // Dirty: the buffer was written since the last frame, so cells, texts or labels may have changed.
    if (!trains && !e->dirty && !p.stale && f.key.copies == k.copies) return FPUB_DONE;
    // A frame is on its way and has not taken the front snapshot yet: building another at every step (the
    // simulation steps many times a frame) is work no frame shows. It is built once that frame has taken the
    // front one, or a few milliseconds after the front one was built, whichever comes first.
    if (!atOnce && e->dirty && f.key.copies == k.copies && NuGetTickCount() - p.built < SNAP_REBUILD_MS) {
      p.stale = 1;
      return FPUB_DONE;
    }
  }
  FrameSnap& back = p.buf[(p.front & 1) ^ 1];
  try {
    BuildSnap(w, k, &back);
  } catch (const std::bad_alloc&) {
    back.valid = 0;
    p.pending = 1;
    return FPUB_NOMEM;
  }
  if (atOnce) {
    NuEnterLock(&e->lockA);
  } else if (!NuTryEnterLock(&e->lockA)) {
    p.pending = 1;
    return FPUB_BUSY;
  }
  // A cursor that moved without a buffer write (a symbol placed, then the cursor stepped on) still wants
  // a frame: else the window keeps showing the frame where the cursor was when the pixels were last shown.
  // So do labels and texts that changed (a train's label moves or counts down).
  const bool differs = moved || !SameDrawing(back, f);
  p.front = (p.front & 1) ^ 1;
  p.pending = 0;
  p.stale = 0;
  p.built = NuGetTickCount();
  if (differs) e->dirty = 1;
  NuLeaveLock(&e->lockA);
  return FPUB_DONE;
}

void PublishAll(bool atOnce) {
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = GetEditWin(w);
    if (e->hwnd && e->showState != 2) Publish(w, atOnce);
  }
}

}  // namespace

int PublishFrameSnap(int w) { return Publish(w, false); }

void PublishFrameSnaps() { PublishAll(false); }

void PublishFrameSnapsNow() { PublishAll(true); }

void HoldFrameSnaps(int hold) {
  if (hold) gSnapHolds++;
  else if (gSnapHolds > 0) gSnapHolds--;
}

int FrameSnapsHeld() { return gSnapHolds > 0; }

void FreeFrameSnaps(int w) {
  if (w < 0 || w >= EDIT_SLOTS) return;
  for (FrameSnap& s : gSnaps[w].buf) s = FrameSnap{};
  gSnaps[w].front = gSnaps[w].pending = gSnaps[w].stale = 0;
  gSnaps[w].built = 0;
}

const FrameSnap* FrontFrameSnap(int w) {
  if (w < 0 || w >= EDIT_SLOTS) return nullptr;
  return &gSnaps[w].buf[gSnaps[w].front & 1];
}

//--- The frame

int EditFrameWanted(const EditWin* e) { return e->hwnd && e->showState != 2 && e->pixBuf && e->dirty && e->ready; }

void EditFrameCopy(EditWin* e) {
  if (!e->pixBuf || !e->dibCopy || e->pixCount < 1) return;  // detached while the locks were tried
  memcpy(e->dibCopy, e->pixBuf, (size_t)e->pixCount * 4);
  InterlockedExchange(&e->dirty, 0);
  int w = EditWinIndex(e);
  if (w >= 0) InterlockedIncrement(&gCopies[w]);
}

int EditFramePresent(EditWin* e) {
  if (!e->bitmap || !e->dibCopy) return FPRES_NO_BITMAP;
  if (gGdi.setBits(e) < e->clientH) {
    InterlockedExchange(&e->dirty, 1);  // shown at the next frame
    return FPRES_BITS_FAILED;
  }
  int w = EditWinIndex(e);
  if (const FrameSnap* s = FrontFrameSnap(w); s && s->valid) {
    if (s->textPass) DrawTextsPass(w);
    if (s->elemPass) DrawElemLabelsPass(w);
    if (s->zugPass) DrawTrainLabelsPass(w);
  }
  DrawCursorPass(w);
  if (!gGdi.blit(e)) {
    InterlockedExchange(&e->dirty, 1);
    return FPRES_COPY_FAILED;
  }
  return FPRES_SHOWN;
}

void SetFrameGdi(const FrameGdi* gdi) {
  gGdi = kRealGdi;
  if (gdi && gdi->setBits) gGdi.setBits = gdi->setBits;
  if (gdi && gdi->blit) gGdi.blit = gdi->blit;
}

//--- The passes

void DrawTextsPass(int w) {
  const FrameSnap* s;
  HDC dc;
  if (!PassTarget(w, &s, &dc) || s->texts.empty()) return;
  const int z = s->zoom;
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  HGDIOBJ oldFont = s->textFont ? SelectObject(dc, s->textFont) : nullptr;
  for (const FrameText& t : s->texts) {
    const int right = t.px + 8 * t.count * z - 1, bottom = t.py + 16 * z - 1;
    if (t.hasBack && t.count > 0) FillBox(dc, t.px, t.py, right, bottom, t.backColour);
    if (t.hasFrame && t.count > 0) {
      FillBox(dc, t.px, t.py, right, t.py, t.frameColour);
      FillBox(dc, t.px, bottom, right, bottom, t.frameColour);
      if (t.first) FillBox(dc, t.px, t.py, t.px, bottom, t.frameColour);
      if (t.last) FillBox(dc, right, t.py, right, bottom, t.frameColour);
    }
    SetTextColor(dc, t.textColour);
    for (int i = 0; i < 4; i++) {
      const wchar_t c = t.ch[i];
      const int cx = t.px + 4 * z + 8 * z * i;
      if (c > 32) NuTextOut(dc, cx, t.py, &c, 1);
      else if (c >= 24 && c <= 31 && s->hasGlyphs) DrawSpecialGlyphFrom(dc, cx, t.py, c, t.textColour, &s->glyphs);
    }
  }
  if (oldFont) SelectObject(dc, oldFont);
}

void DrawElemLabelsPass(int w) {
  const FrameSnap* s;
  HDC dc;
  if (PassTarget(w, &s, &dc)) DrawLabels(dc, s->elemLabels, s->elemFrames, false, s->labelFont);
}

void DrawTrainLabelsPass(int w) {
  const FrameSnap* s;
  HDC dc;
  if (PassTarget(w, &s, &dc)) DrawLabels(dc, s->zugLabels, s->zugFrames, true, s->labelFont);
}

int DrawCursorPass(int w) {
  // The index and the window are checked first: every other answer reads the window's slot and snapshot.
  if (w < 0 || w >= EDIT_SLOTS) return CPASS_BAD_INDEX;
  EditWin* e = GetEditWin(w);
  const FrameSnap& s = gSnaps[w].buf[gSnaps[w].front & 1];
  if (!e->hwnd || !s.valid) return CPASS_NO_WINDOW;
  if (s.cursorResult == CPASS_NOT_ACTIVE || s.cursorResult == CPASS_FOLLOWED) return s.cursorResult;
  if (!e->ready) return CPASS_NOT_READY;
  if (s.cursorResult != CPASS_DRAWN) return s.cursorResult;
  if (!e->memDC) return CPASS_NO_DC;
  HDC dc = e->memDC;
  if (s.cursorKind == FCUR_CROSS) {
    FillBox(dc, s.cursorLeft, s.cursorTop, s.cursorRight, s.cursorTop, s.cursorColour);
    FillBox(dc, s.cursorLeft2, s.cursorTop2, s.cursorLeft2, s.cursorBottom, s.cursorColour);
  } else {
    HBRUSH b = CreateSolidBrush(s.cursorColour);
    RECT r = {s.cursorLeft, s.cursorTop, s.cursorRight + 1, s.cursorBottom + 1};
    FrameRect(dc, &r, b);
    DeleteObject(b);
  }
  return CPASS_DRAWN;
}
