/**
 * @file anim.cpp Animated symbols: the definitions read from "zorv.znm" and the user-symbol sets' files,
 * and the list of animated cells, kept only for what the cells views show.
 */
#include "views/anim.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cwchar>

#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "network/cellhash.h"
#include "network/netz.h"
#include "objects/sound.h"
#include "objects/soundp.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/numtime.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "sim/event.h"
#include "sim/zug.h"
#include "sim/zugdraw.h"
#include "views/compose.h"
#include "views/redraw.h"
#include "views/viewrec.h"

namespace {

int gAnimSetting = ANIM_ALL;
int gEnabled = 0;
AnimDef* gDefs = nullptr;
// By the list's order, so that the first cell of a bucket at a cell is the first of the list there.
struct NewerFirst {
  static bool Before(const AnimCell* a, const AnimCell* b) { return a->age > b->age; }
};
CellHash<AnimCell, 256, CellKeyXY, NewerFirst> gCells;
uint64_t gAge = 0;
AnimSetFileFn gSetFile = nullptr;

const wchar_t kMainFile[] = L"zorv.znm";
const int kSetCount = 110;
const int kSetSize = 90;
const int kEventAnimMemory = 9;
const int kLineCap = 1024;

enum : int { kBoxMissing = 545, kBoxBadDef = 546, kBoxBadStep = 547 };
enum : TextId { kTextMissing = 6800, kTextBadDef = 6801, kTextLine = 6802, kTextBadStep = 6803 };

bool IsUserSetCode(int32_t code) { return code >= CC_USER_FIRST && code <= CC_USER_LAST; }
bool IsZugMarker(CellCode c) { return c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST; }
bool IsSeeThrough(CellCode c) { return c == CC_SEE1 || c == CC_SEE2; }

//--- Lists

void FreeCells() {
  gCells.Clear([](AnimCell* c) { MemFree(c); });
}

/** Frees every definition, or only those of the user-symbol sets; the cells must be gone already. */
void FreeDefs(bool userSetsOnly) {
  for (AnimDef** at = &gDefs; *at;) {
    AnimDef* d = *at;
    if (userSetsOnly && !IsUserSetCode(d->code)) {
      at = &d->next;
      continue;
    }
    *at = d->next;
    MemFree(d);
  }
}

AnimCell* FindCell(int x, int y, int z) { return gCells.Find(x, y, z); }

/** Unlinks and frees every cell for which drop(cell) holds. */
template <class Pred>
void DropCells(Pred drop) {
  gCells.DropIf([&](const AnimCell* c) { return drop(*c); }, [](AnimCell* c) { MemFree(c); });
}

/** A new cell at the head of the list; null (and event kind 9 at the cell) when out of memory. */
AnimCell* NewCell(int x, int y, int z, const AnimDef* def, int step, int timer, int period) {
  AnimCell* c = static_cast<AnimCell*>(MemAlloc((int32_t)sizeof(AnimCell)));
  if (!c) {
    AddEvent(kEventAnimMemory, x, y, z, 0, 0, 0, 0);
    return nullptr;
  }
  *c = AnimCell{nullptr, nullptr, ++gAge, x, y, z, def, step, timer, period, 0};
  gCells.LinkAfter(c, nullptr);
  return c;
}

/** A train cell: its speckles change every six ticks, starting anywhere in them. */
AnimCell* NewZugCell(int x, int y, int z) { return NewCell(x, y, z, nullptr, 0, RandomN(6), 6); }

/** A period of step s: its minimum, or a random length up to its maximum. */
int StepPeriod(const AnimStep& s) {
  if (s.maximum <= s.minimum) return s.minimum;
  return s.minimum + RandomN((int)std::min<int64_t>((int64_t)s.maximum - s.minimum + 1, INT_MAX));
}

//--- The cells views

/** The view of slot w when it is an open cells view, else null. */
const EditView* CellsView(int w) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd || !e->view || e->view->viewMode != 1) return nullptr;
  return e->view;
}

/** Whether a cells view shows the cell for a start: three rows below the view count, as pictures rise. */
bool ShownForStart(int x, int y, int z) {
  for (int w = 0; w < EDIT_SLOTS; w++) {
    const EditView* v = CellsView(w);
    if (!v) continue;
    if (x < v->originX || x >= v->originX + v->cellsX || y < v->originY || y > v->originY + v->cellsY + 2) continue;
    if (NetzViewLevel(w, x, y, z) != -5) return true;
  }
  return false;
}

/** The redraw extent of a cell with one cell of margin: columns l..r, rows t..b. */
void CellExtent(const AnimCell& c, int* l, int* t, int* r, int* b) {
  if (c.def) {
    *l = c.x + c.def->xOffset - 1;
    *r = *l + c.def->width;
    *t = c.y + c.def->top - 1;
    *b = *t + c.def->height;
  } else {
    *l = *r = c.x;
    *t = c.y - 1;
    *b = c.y;
  }
}

/** Whether some cells view shows a cell of the cell's extent at the cell's level. */
bool StillShown(const AnimCell& c) {
  int l, t, r, b;
  CellExtent(c, &l, &t, &r, &b);
  for (int w = 0; w < EDIT_SLOTS; w++) {
    const EditView* v = CellsView(w);
    if (!v) continue;
    if (r < v->originX || l >= v->originX + v->cellsX || b < v->originY || t >= v->originY + v->cellsY) continue;
    for (int y = std::max(t, 0); y <= std::min(b, NETZ_XY_MAX); y++)
      for (int x = std::max(l, 0); x <= std::min(r, NETZ_XY_MAX); x++)
        if (NetzViewLevel(w, x, y, c.z) != -5) return true;
  }
  return false;
}

/**
 * Calls fn(x, y, z, code) for every drawn cell of columns x1..x2 and rows y1..y2 from level z down, going
 * one level lower only when the level looked at held a see-through cell; fn answers 0 to go on, else stops
 * the scan with its answer.
 */
template <class Fn>
int ScanLevels(int z, int x1, int y1, int x2, int y2, Fn fn) {
  for (; z >= NETZ_Z_MIN; z--) {
    bool seeThrough = false;
    for (int y = y1; y <= y2; y++) {
      for (int x = x1; x <= x2;) {
        int cx = x;
        CellCode code = NetzScanCell(&x, y, z);
        if (x <= cx) x = cx + 1;  // never stand still
        if (code == CC_EMPTY) continue;
        if (IsSeeThrough(code)) {
          seeThrough = true;
          continue;
        }
        if (int rc = fn(cx, y, z, code)) return rc;
      }
    }
    if (!seeThrough) break;
  }
  return 0;
}

int Clamp(int v) { return std::max(0, std::min(v, NETZ_XY_MAX)); }

//--- Reading the definition files

struct DefReader {
  const wchar_t* file;
  int set;     // 0 "zorv.znm", else the user-symbol set 1..110
  int lineNo;  // non-blank lines read, comments included

  /** The next line that is no comment; false at the end of the file or a read error. */
  bool Next(wchar_t* buf) {
    for (;;) {
      if (FileReadLine(buf, kLineCap) != 0) return false;
      if (!buf[0]) return false;
      lineNo++;
      if (buf[0] != L';') return true;
    }
  }

  void Note(MsgNo box, TextId what) const {
    wchar_t text[FILE_PATH_MAX + 400];
    swprintf(text, sizeof text / sizeof *text, L"%ls: \"%ls\" %ls %i", GetText(what), file, GetText(kTextLine), lineNo);
    NoteBoxText(box, text);
  }
};

/** Blanks and control characters removed in place. */
void RemoveBlanks(wchar_t* s) {
  wchar_t* d = s;
  for (; *s; s++)
    if (*s > 32) *d++ = *s;
  *d = 0;
}

/** The definition line's values when they pass every check; false for a bad line. */
bool ParseDefLine(const wchar_t* line, int set, AnimDef* out) {
  int xd, b, yd, h, st, sym;
  wchar_t letter = 0;
  int n = swscanf(line, L"xd=%d,b=%d,yd=%d,h=%d,st=%d,sym=%d%lc", &xd, &b, &yd, &h, &st, &sym, &letter);
  if (n < 6) return false;
  int k = 0;
  if (n == 7) {
    k = (int)ChUpper(letter) - 64;
    if (k < 1 || k > 4) return false;
  }
  // A step count past ANIM_STEPS_MAX is a slip: its allocation would overflow the 32-bit byte count.
  if (b < 1 || h < 1 || st < 1 || st > ANIM_STEPS_MAX || xd < -1 || yd < -1) return false;
  if ((int64_t)xd + b >= 3 || (int64_t)yd + h >= 13) return false;
  int32_t code;
  if (set == 0) {
    if (sym < CC_EMPTY || sym > 0xFFFF) return false;
    code = sym;
  } else {
    if (sym < 0 || sym >= kSetSize) return false;
    code = CC_USER_FIRST + (set - 1) * kSetSize + sym;
  }
  out->top = 1 - (yd + h);
  out->height = h;
  out->xOffset = xd;
  out->width = b;
  out->stepCount = st;
  out->code = code;
  out->letter = k;
  return true;
}

bool ParseStepLine(const wchar_t* line, AnimStep* out) {
  int phase, lo, hi, sound;
  if (swscanf(line, L"%d,%d,%d,%d", &phase, &lo, &hi, &sound) != 4) return false;
  if (phase < 0 || phase > 99 || lo < 1 || hi < lo) return false;
  *out = AnimStep{phase, lo, hi, sound >= 1 && sound <= 9999 ? sound : -1};
  return true;
}

/** Reads the open file's definitions; 0, or 3 out of memory. The caller closes the file. */
int ReadDefs(DefReader& r) {
  wchar_t line[kLineCap];
  for (;;) {
    if (!r.Next(line)) {
      r.Note(kBoxBadDef, kTextBadDef);  // the end where a definition line belongs
      return 0;
    }
    RemoveBlanks(line);
    AnimDef head{};
    if (!ParseDefLine(line, r.set, &head)) {
      if (wcscmp(line, L"END") != 0) r.Note(kBoxBadDef, kTextBadDef);
      return 0;
    }
    size_t bytes = offsetof(AnimDef, steps) + sizeof(AnimStep) * (size_t)head.stepCount;
    AnimDef* d = static_cast<AnimDef*>(MemAlloc((int32_t)bytes));
    if (!d) return ANIM_LOAD_NO_MEMORY;
    *d = head;
    for (int i = 0; i < head.stepCount; i++) d->steps[i] = AnimStep{0, 60, 60, -1};
    d->next = gDefs;
    gDefs = d;
    for (int i = 0; i < head.stepCount; i++) {
      if (!r.Next(line) || !ParseStepLine(line, &d->steps[i])) {
        r.Note(kBoxBadStep, kTextBadStep);
        break;
      }
    }
  }
}

/** Opens a text file with or without a byte-order mark; 0 open. */
int OpenText(const wchar_t* name, int dirId) {
  int rc = FileOpenRead(name, FR_NEED_BOM, dirId);
  if (rc == 2) rc = FileOpenRead(name, 0, dirId);  // no mark: single-byte text
  return rc;
}

int ReadFile(const wchar_t* name, int dirId, int set) {
  DefReader r{name, set, 0};
  int rc = ReadDefs(r);
  FileCloseRead();
  return rc;
}

}  // namespace

int GetAnimSetting() { return gAnimSetting; }
void SetAnimSetting(int bits) { gAnimSetting = bits & ANIM_ALL; }
void SetAnimSetFileHook(AnimSetFileFn fn) { HookNoteSet(__func__, fn != nullptr); gSetFile = fn; }

const AnimDef* FirstAnimDef() { return gDefs; }
const AnimCell* FirstAnimCell() { return gCells.head; }
int GetAnimCellCount() { return gCells.count; }

int AnimInit() {
  gEnabled = 1;
  FreeCells();
  FreeDefs(false);
  LoadAnim(0);
  return 0;
}

void AnimExit() {
  gEnabled = 0;
  FreeCells();
  FreeDefs(false);
}

void ResetAnim() {
  FreeCells();
  FreeDefs(true);
}

int LoadAnim(int which) {
  if (!gEnabled) return ANIM_LOAD_OK;
  FreeCells();
  FreeDefs(which != 0);
  if (which == 0) {
    if (OpenText(kMainFile, DIR_PROGRAM)) {
      wchar_t text[400];
      swprintf(text, 400, L"%ls: \"%ls\"", GetText(kTextMissing), kMainFile);
      NoteBoxText(kBoxMissing, text);
      return ANIM_LOAD_NO_FILE;
    }
    return ReadFile(kMainFile, DIR_PROGRAM, 0);
  }
  for (int n = 1; n <= kSetCount && gSetFile; n++) {
    wchar_t name[FILE_PATH_MAX + 8] = L"";
    if (gSetFile(n, name) || !name[0]) continue;
    PathCutExt(name);
    if (PathAddExt(name, L"znm", FILE_PATH_MAX)) continue;
    if (OpenText(name, DIR_LAYOUTS)) continue;  // a set without definitions
    if (int rc = ReadFile(name, DIR_LAYOUTS, n)) return rc;
  }
  return ANIM_LOAD_OK;
}

const AnimDef* FindAnimDef(uint32_t code, int k, int* stepOut, int* timerOut, int* periodOut) {
  const AnimDef* d = gDefs;
  while (d && !((uint32_t)d->code == code && (k == 0 || d->letter == 0 || d->letter == k))) d = d->next;
  if (!d) return nullptr;
  int step = 0, timer, period;
  if (stepOut) {
    int64_t total = 0;
    for (int i = 0; i < d->stepCount; i++) total += d->steps[i].minimum;
    int rest = RandomN((int)std::min<int64_t>(total, INT_MAX));
    while (step < d->stepCount - 1 && rest - d->steps[step].minimum > 0) rest -= d->steps[step++].minimum;
    timer = rest;
    period = d->steps[step].minimum;
    *stepOut = step;
  } else {
    period = StepPeriod(d->steps[0]);
    timer = RandomN(period);
  }
  if (timerOut) *timerOut = timer;
  if (periodOut) *periodOut = period;
  return d;
}

int AnimSymPhase(int x, int y, int z, uint32_t code, int* counterOut) {
  const AnimCell* c = gCells.head ? FindCell(x, y, z) : nullptr;
  if (counterOut) *counterOut = c ? c->counter : 0;
  if (!c || !c->def || code == CC_EMPTY) return 0;
  return c->def->steps[c->step].phase;
}

void DelAnimCell(int x, int y, int z) {
  DropCells([&](const AnimCell& c) { return c.x == x && c.y == y && c.z == z; });
}

int AddAnimCell(int x, int y, int z, uint32_t code) {
  if (!(gAnimSetting & (ANIM_R | ANIM_P))) return 0;
  DelAnimCell(x, y, z);
  int timer, period;
  const AnimDef* d = FindAnimDef(code, GetSymOrient(x, y, code), nullptr, &timer, &period);
  if (!d || !ShownForStart(x, y, z)) return 0;
  return NewCell(x, y, z, d, 0, timer, period) ? 0 : 1;
}

int TriggerAnimCell(int oldX, int oldY, int oldZ, int x, int y, int z) {
  // Only a train cell travels with the train; a symbol's own animation stays where the symbol is.
  auto zugCellAt = [](int cx, int cy, int cz) {
    return gCells.FindIf(cx, cy, cz,
                         [=](const AnimCell* c) { return !c->def && c->x == cx && c->y == cy && c->z == cz; });
  };
  AnimCell* old = oldX >= 0 ? zugCellAt(oldX, oldY, oldZ) : nullptr;
  const bool taken = zugCellAt(x, y, z) != nullptr;  // one train cell a cell: a second would only redraw it again
  if (!ShownForStart(x, y, z) || taken) {
    if (old) {
      gCells.Unlink(old);
      MemFree(old);
    }
    return 0;
  }
  if (old) {
    gCells.BucketRemove(old);
    old->x = x, old->y = y, old->z = z;
    gCells.BucketAdd(old);
    return 0;
  }
  return NewZugCell(x, y, z) ? 0 : 1;
}

int GetTrainDrawKind(int x, int y, int z, uint32_t code) {
  if (!GetSimDisplay() || !IsZugMarker((CellCode)code) || code > 0xFFFF) return 0;
  ZugDrawInfo info{};
  if (GetZugDrawRec(x, y, z, &info, (CellCode)code) == CC_EMPTY) return 0;
  return info.flagA ? 2 : 1;
}

int GetClockCellExtent(uint32_t code, int k, int* x0, int* y0, int* w, int* h) {
  if (code < CC_SPECIAL || code > 0xFFFF || !SymTab) return 0;
  int index = GrSymCodeToIndex(code);
  if (index < 0 || index >= SYMTAB_SLOTS) return 0;
  const SymRec* rec = SymTab[index];
  if (!rec || !rec->variants || rec->variantCount < 1) return 0;
  const SymVariant& var = rec->variants[0];
  int blocks = std::min<int>(var.blockCount, SYM_BLOCKS);
  const SymBlock& blk = var.blocks[k >= 1 && k <= blocks ? k - 1 : 0];
  const int16_t* g = blk.clockGeom[0];
  if (!(blk.flags & SYMF_CLOCK) || g[2] <= 0) return 0;
  const int cw = g[2], ch = g[3];
  const int left = g[0] - cw / 2, bottom = g[1] - ch / 2;
  const int cx0 = (left + 32) / 32 - 1;
  const int r0 = (bottom + 16) / 16 - 1;
  *x0 = cx0;
  *w = (left + cw + 32) / 32 - cx0;
  *h = (bottom + ch + 16) / 16 - r0;
  *y0 = -r0;
  return 1;
}

int RebuildAnim(int w, int x1, int y1, int x2, int y2) {
  // A damaged layout is not scanned: its animations stand still, and its cells may be half loaded.
  if (!gEnabled || IsNetDamaged()) return 0;
  if (!gAnimSetting) {
    FreeCells();
    return 0;
  }
  DropCells([](const AnimCell& c) { return !StillShown(c); });
  for (int v = 0; v < EDIT_SLOTS; v++) {
    if (w <= 5 && v != w) continue;
    const EditView* view = CellsView(v);
    if (!view) continue;
    int cx1 = view->originX, cy1 = view->originY;
    int cx2 = view->originX + view->cellsX, cy2 = view->originY + view->cellsY;
    if (x1 != -1) {
      cx1 = std::max(cx1, x1), cx2 = std::min(cx2, x2);
      cy1 = std::max(cy1, y1), cy2 = std::min(cy2, y2);
    }
    cx1 = Clamp(cx1 - 1), cx2 = Clamp(cx2 + 1), cy1 = Clamp(cy1 - 1), cy2 = Clamp(cy2 + 12);
    int rc = ScanLevels(view->level, cx1, cy1, cx2, cy2, [](int x, int y, int z, CellCode code) {
      if (!IsZugMarker(code) && code < CC_EMPTY) return 0;
      if (FindCell(x, y, z)) return 0;
      if (IsZugMarker(code)) return NewZugCell(x, y, z) ? 0 : 1;
      int step = 0, timer, period;
      const AnimDef* d = FindAnimDef(code, GetSymOrient(x, y, code), &step, &timer, &period);
      if (!d) return 0;
      return NewCell(x, y, z, d, step, timer, period) ? 0 : 1;
    });
    if (rc) return 1;
  }
  return 0;
}

void AnimTick() {
  if (!gEnabled || IsNetDamaged()) return;
  const bool sound = SoundOpt(SOUNDOPT_GET_ON, 0) && (SoundOpt(SOUNDOPT_GET_BITS, 0) & SOUNDOPT_A);
  for (AnimCell* c = gCells.head; c; c = c->next) {
    // A timer at or past its period runs out, so that a damaged period cannot stop the cell.
    if (c->timer++ < c->period) continue;
    c->counter++;
    c->timer = 0;
    if (const AnimDef* d = c->def) {
      c->step = (c->step + 1) % d->stepCount;
      const AnimStep& s = d->steps[c->step];
      c->period = StepPeriod(s);
      for (int r = c->y + d->top; r < c->y + d->top + d->height; r++)
        for (int col = c->x + d->xOffset; col < c->x + d->xOffset + d->width; col++)
          if (r >= 0 && r <= NETZ_XY_MAX && col >= 0 && col <= NETZ_XY_MAX) RedrawAt(col, r, c->z, RD_CELLS);
      if (sound && s.sound > 0 && IsCellAudible(c->x, c->y + d->top, c->z) == 1) PostSoundRequest(s.sound, 0);
    } else {
      CellCode code = GetNetz(c->x, c->y, c->z);
      if (GetSimDisplay() && IsZugMarker(code) && GetTrainDrawKind(c->x, c->y, c->z, code) == 2) {
        RedrawAt(c->x, c->y, c->z, RD_CELLS);
        if (c->y > 0) RedrawAt(c->x, c->y - 1, c->z, RD_CELLS);
      }
    }
  }
}

void RedrawClockSyms() {
  if (!gEnabled || IsNetDamaged()) return;
  for (int v = 0; v < EDIT_SLOTS; v++) {
    const EditView* view = CellsView(v);
    if (!view) continue;
    int cx1 = std::max(view->originX - 1, 0), cx2 = std::min(view->originX + view->cellsX, NETZ_XY_MAX - 1);
    int cy1 = std::max(view->originY - 1, 0), cy2 = std::min(view->originY + view->cellsY + 12, NETZ_XY_MAX);
    ScanLevels(view->level, cx1, cy1, cx2, cy2, [](int x, int y, int z, CellCode code) {
      int x0, y0, w, h;
      if (code < CC_EMPTY || !GetClockCellExtent(code, GetSymOrient(x, y, code), &x0, &y0, &w, &h)) return 0;
      for (int i = 0; i < h; i++) {
        int r = y + y0 - i;
        for (int col = x + x0; col < x + x0 + w; col++)
          if (r >= 0 && r <= NETZ_XY_MAX && col >= 0 && col <= NETZ_XY_MAX) RedrawAt(col, r, z, RD_CELLS);
      }
      return 0;
    });
  }
}
