/** @file bereichcmd.cpp Region commands and their dialogs 83, 84, 85, 86 and 156. */
#include "files/bereichcmd.h"

#include <algorithm>
#include <cwchar>

#include "dialogs/optdlg.h"
#include "files/blockmove.h"
#include "files/blocktext.h"
#include "files/filecmd.h"
#include "network/netz.h"
#include "network/dep.h"
#include "platform/clipbrd.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"
#include "views/blockmark.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

/** A box of cells, lows first. */
struct Region {
  int x1, y1, z1, x2, y2, z2;
  bool Empty() const { return x1 > x2 || y1 > y2 || z1 > z2; }
};

// Enlarge ratios: x numerator, x denominator, y numerator, y denominator; kept across uses.
int gRatio[4] = {2, 1, 2, 1};

// Paste warning bit -> message and text.
const struct {
  int16_t msg;
  uint16_t text;
} kWarn[23] = {{990, 20022}, {991, 20023}, {992, 20024}, {993, 20025}, {994, 20026}, {995, 20027},
               {996, 20028}, {997, 20029}, {998, 20030}, {999, 20031}, {988, 20032}, {989, 20033},
               {987, 20045}, {986, 20046}, {984, 20047}, {985, 20048}, {982, 20049}, {983, 20050},
               {981, 20051}, {936, 20053}, {980, 20052}, {575, 20057}, {576, 20058}};

// An operation that failed for want of memory changed nothing (910, 919, 935).
const uint32_t TXT_NOTHING_CHANGED = 20059;
// A train crosses the edge of the region: the train check's message.
const int MSG_TRAIN_ACROSS = 559;
const uint32_t TXT_TRAIN_ACROSS = 20018;

EditView* ActiveEditView(int* w) {
  *w = GetActiveView();
  return *w < 0 ? nullptr : GetEditView(*w);
}

/** The layout's extent with its layout texts, or the whole raster when that can't be had. */
Region LayoutRegion() {
  Region r = {0, 0, NETZ_Z_MIN, NETZ_XY_MAX, NETZ_XY_MAX, NETZ_Z_MAX};
  GetLayoutExtent(&r.x1, &r.y1, &r.z1, &r.x2, &r.y2, &r.z2, 1);
  return r;
}

Region BlockRegion() {
  Region r;
  GetBlock(&r.x1, &r.y1, &r.z1, &r.x2, &r.y2, &r.z2);
  return r;
}

/** The block cut down to the layout: only the part that can hold anything is moved or enlarged. */
Region CutToLayout(const Region& b) {
  const Region l = LayoutRegion();
  return {std::max(b.x1, l.x1), std::max(b.y1, l.y1), std::max(b.z1, l.z1),
          std::min(b.x2, l.x2), std::min(b.y2, l.y2), std::min(b.z2, l.z2)};
}

/** Shows an error of a dialog's fields and puts the focus on the field for the dialog's next opening. */
void FieldError(OptDesc& d, int msg, uint32_t textId, int field) {
  ErrorBox(msg, textId);
  d.SetFocus(field);
}

/** The size line "text w x h x d text" of dialogs 83 and 156. */
void SizeLine(wchar_t* buf, int cap, const Region& r) {
  swprintf(buf, cap, L"%ls %i x %i x %i %ls", GetText(20151), r.x2 - r.x1 + 1, r.y2 - r.y1 + 1, r.z2 - r.z1 + 1,
           GetText(20152));
}

/**
 * The region to move or enlarge, or false when the command ends here (messages shown): the cut-down
 * block must hold something and no train may cross its edge.
 */
bool TakeRegion(int block, int emptyMsg, uint32_t emptyText, Region* r) {
  if (!block) {
    *r = LayoutRegion();
    return true;
  }
  *r = CutToLayout(BlockRegion());
  if (r->Empty()) {
    NoteBox(emptyMsg, emptyText);
    return false;
  }
  return TestZugInBereich(r->x1, r->y1, r->z1, 0, r->x2, r->y2, r->z2) != 2;
}

/** The confirmation dialogs 84 and 86: caption "Question", the statics from first on; true for Yes. */
bool Confirm(int templ, uint16_t help, int statics, uint16_t firstText) {
  OptDesc d;
  d.Caption(8010, help, -1);
  for (int i = 0; i < statics; i++) d.Static(190 + i, (uint16_t)(firstText + i));
  d.StdButton(DLG_YES), d.StdButton(DLG_NO), d.StdButton(DLG_HELP);
  return RunOptDialog(nullptr, templ, DlgF_Einfach, d.get()) == MSG_YES;
}

}  // namespace

void GetStretchRatios(int* r) { std::copy(gRatio, gRatio + 4, r); }
void SetStretchRatios(const int* r) { std::copy(r, r + 4, gRatio); }

int PasteWarnMsg(int bit) { return bit >= 0 && bit < 23 ? kWarn[bit].msg : 0; }

void ShowPasteWarnings(uint32_t result) {
  for (int bit = 0; bit < 23; bit++)
    if (result & (1u << bit)) NoteBox(kWarn[bit].msg, kWarn[bit].text);
}

void MoveBereichCmd(int block) {
  int w;
  EditView* v = ActiveEditView(&w);
  if (!v) return;
  if (NetzIsEmpty()) {
    ErrorBox(907, 20006);
    return;
  }
  Region r;
  if (!TakeRegion(block, 926, 20017, &r)) return;
  // The offset is counted from the block as marked, so a cursor on the target corner gives it.
  const Region ref = block ? BlockRegion() : r;
  const int lo[3] = {-r.x1, -r.y1, -r.z1 - 4}, hi[3] = {NETZ_XY_MAX - r.x2, NETZ_XY_MAX - r.y2, -r.z2};
  const int start[3] = {v->cursorX - ref.x1, v->cursorY - ref.y1, v->level - ref.z2};
  wchar_t f[3][8], range[3][32], size[160];
  for (int i = 0; i < 3; i++) {
    const int s = start[i] < lo[i] || start[i] > hi[i] ? 0 : start[i];
    swprintf(f[i], 8, i < 2 ? L"%6i" : L"%+i", s);
    swprintf(range[i], 32, i < 2 ? L"%6i..%i" : L"%+i..%+i", lo[i], hi[i]);
  }
  SizeLine(size, 160, r);
  OptDesc d;
  if (block)
    d.Caption(r.z1 == r.z2 ? 20150 : 20149, 41208, -1);
  else
    d.Caption(20140, 41203, -1);
  d.StaticStr(196, size);
  d.Static(190, 20141), d.Static(191, 20142), d.Static(192, 20148);
  for (int i = 0; i < 3; i++) d.EditSpin(140 + i, f[i], 7, lo[i], hi[i]);
  for (int i = 0; i < 3; i++) d.StaticStr(193 + i, range[i]);
  d.OkHelpCancel();
  int off[3];
  for (;;) {
    if (RunOptDialog(nullptr, 83, DlgF_Einfach, d.get()) != MSG_OK) return;
    int bad = -1;
    for (int i = 0; i < 3 && bad < 0; i++)
      if (!ReadFieldInt(f[i], &off[i])) bad = i;
    if (bad >= 0) {
      FieldError(d, 908, 8006, 140 + bad);
      continue;
    }
    for (int i = 0; i < 3 && bad < 0; i++)
      if (off[i] < lo[i] || off[i] > hi[i]) bad = i;
    if (bad < 0) break;
    FieldError(d, 909, 20007, 140 + bad);
  }
  const int dx = off[0], dy = off[1], dz = off[2];
  if (!dx && !dy && !dz) return;
  if (block && TestTargetEmpty(r.x1, r.y1, r.z1, r.x2, r.y2, r.z2, r.x1 + dx, r.y1 + dy, r.z1 + dz, r.x2 + dx,
                               r.y2 + dy, r.z2 + dz)) {
    ErrorBox(928, 20019);
    return;
  }
  if (!Confirm(84, 41204, 5, 20143)) return;
  const int rc = MoveBlock(r.x1, r.y1, r.z1, r.x2, r.y2, r.z2, dx, dy, dz);
  if (rc == MOVE_NO_MEMORY) {
    ErrorBox(910, TXT_NOTHING_CHANGED);
    return;
  }
  // Refused before anything moved: the ranges above keep the region in the raster, so a train moved with it would
  // have left it (its cells or the step behind it outside the region); said rather than passed over.
  if (rc == MOVE_OUTSIDE) {
    ErrorBox(MSG_TRAIN_ACROSS, TXT_TRAIN_ACROSS);
    return;
  }
  v = GetEditView(w);
  const bool onTarget = v->cursorX == ref.x1 + dx && v->cursorY == ref.y1 + dy && v->level == ref.z2 + dz;
  if (!(block && onTarget))
    GotoPos(w, std::clamp(v->cursorX + dx, 0, NETZ_XY_MAX), std::clamp(v->cursorY + dy, 0, NETZ_XY_MAX),
            std::clamp(v->level + dz, NETZ_Z_MIN, NETZ_Z_MAX));
  if (rc == MOVE_STRINGS) NoteBox(929, 20020);
}

void StretchBereichCmd(int block) {
  int w;
  if (!ActiveEditView(&w)) return;
  if (NetzIsEmpty()) {
    ErrorBox(570, 20006);
    return;
  }
  Region r;
  if (!TakeRegion(block, 558, 20009, &r)) return;
  wchar_t f[4][6];
  for (int i = 0; i < 4; i++) swprintf(f[i], 6, L"%i", gRatio[i]);
  OptDesc d;
  if (block)
    d.Caption(20350, 41209, -1);
  else
    d.Caption(20340, 41210, -1);
  static const int kStatic[8] = {194, 190, 191, 196, 197, 195, 192, 193};
  static const uint16_t kText[8] = {20345, 20341, 20342, 20343, 20344, 20346, 20347, 20348};
  for (int i = 0; i < 8; i++) d.Static(kStatic[i], kText[i]);
  // Three digits: the field's length is the ratios' only upper bound.
  for (int i = 0; i < 4; i++) d.EditSpin(140 + i, f[i], 4, i % 2 ? 1 : 2, 999);
  d.OkHelpCancel();
  int dx, dy;
  for (;;) {
    if (RunOptDialog(nullptr, 85, DlgF_Einfach, d.get()) != MSG_OK) return;
    int n[4];
    for (int i = 0; i < 4; i++)
      if (!ReadFieldIntAuto(f[i], &n[i])) n[i] = 0;
    std::copy(n, n + 4, gRatio);  // the dialog shows what was typed next time, valid or not
    const bool badX = n[0] < 1 || n[0] < n[1] || (n[0] == n[1] && n[2] == n[3]);
    const int bad = badX ? 140 : n[1] < 1 ? 141 : n[2] < 1 || n[2] < n[3] ? 142 : n[3] < 1 ? 143 : 0;
    if (bad) {
      FieldError(d, 571, 20054, bad);
      continue;
    }
    dx = (int)((long long)(r.x2 - r.x1) * n[0] / n[1]);
    dy = (int)((long long)(r.y2 - r.y1) * n[2] / n[3]);
    if (r.x2 + dx <= NETZ_XY_MAX && r.y2 + dy <= NETZ_XY_MAX) break;
    FieldError(d, 572, 20055, 140);
  }
  // Every level of the region is enlarged, so every level of the target must be free.
  if (block && TestTargetEmpty(r.x1, r.y1, r.z1, r.x2, r.y2, r.z2, r.x1, r.y1, r.z1, r.x1 + dx, r.y1 + dy, r.z2)) {
    ErrorBox(573, 20019);
    return;
  }
  if (!Confirm(86, 41211, 7, 20353)) return;
  switch (StretchBlock(r.x1, r.y1, r.z1, r.x2, r.y2, r.z2, gRatio[0], gRatio[1], gRatio[2], gRatio[3])) {
    case STRETCH_NO_MEMORY: ErrorBox(919, TXT_NOTHING_CHANGED); break;
    case STRETCH_STRINGS: NoteBox(920, 20020); break;
    // Not met from here: the bound on the ratios above (the far edge plus the new width) is stricter than the
    // enlargement's own (the low corner plus it). Should it come, nothing changed, and that is said rather than
    // passed over.
    case STRETCH_OUTSIDE: ErrorBox(572, 20055); break;
    default: break;
  }
}

void CopyBereichCmd() {
  int w;
  if (!ActiveEditView(&w) || BlockMode(3) != 1) return;
  if (NetzIsEmpty()) {
    ErrorBox(550, 20006);
    return;
  }
  const Region b = BlockRegion();
  CopyBlockToClip(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2);
}

void CopyMarkedBlock(int x, int y, int z) {
  if (BlockMode(3) == 1) CopyBereichCmd();
  else CopyCellToClip(x, y, z);
}

void CutBereichCmd() {
  int w;
  if (!ActiveEditView(&w) || BlockMode(3) != 1) return;
  const Region b = BlockRegion();
  if (TestZugInBereich(b.x1, b.y1, b.z1, 1, b.x2, b.y2, b.z2)) return;
  if (TestDepInBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2) > 0) {
    ErrorBox(554, 20037);
    return;
  }
  if (CopyBlockToClip(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2)) return;
  if (DeleteBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2) == DEL_STRINGS) NoteBox(557, 20038);
}

void DeleteBereichCmd() {
  int w;
  if (!ActiveEditView(&w) || BlockMode(3) != 1) return;
  if (AskBox(565, GetText(20042), 0) != MSG_YES) return;
  const Region b = BlockRegion();
  switch (DeleteBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2)) {
    case DEL_DEPOT: ErrorBox(567, 20037); break;
    case DEL_STRINGS: NoteBox(568, 20038); break;
    case DEL_NOTHING: NoteBox(569, 20043); break;
    default: break;
  }
}

void PasteBereichCmd(int atCursor) {
  int w;
  EditView* v = ActiveEditView(&w);
  if (!v) return;
  static const int kBlockType[1] = {8};
  if (StartPaste(kBlockType, 1) != 8) return;  // the clipboard module has said what it found
  wchar_t line[201];
  Region c = {};
  const int rc = GetPasteLine(201, line);
  const int bad = rc != 0 || ParseBlockHeader(line, &c.x1, &c.y1, &c.z1, &c.x2, &c.y2, &c.z2) != 0;
  EndPaste();
  if (bad) {
    ErrorBox(930, 20039);
    return;
  }
  const int bw = c.x2 - c.x1 + 1, bh = c.y2 - c.y1 + 1, bd = c.z2 - c.z1 + 1;
  int x = v->cursorX, y = v->cursorY, z = v->level;
  if (atCursor) {
    if (bw != 1 || bh != 1 || bd != 1) {
      NoteBox(574, 20056);
      return;
    }
    if (x < 0 || y < 0) return;  // a window without a cursor has no cell to paste into
  } else {
    const int lo[3] = {0, 0, bd - 5}, hi[3] = {65536 - bw, 65536 - bh, 0}, cur[3] = {x, y, z};
    wchar_t f[3][7], range[3][32], size[160];
    for (int i = 0; i < 3; i++) {
      swprintf(f[i], 7, i < 2 ? L"%5i" : L"%+i", std::clamp(cur[i], lo[i], hi[i]));
      swprintf(range[i], 32, i < 2 ? L"%5i..%i" : L"%+i..%+i", lo[i], hi[i]);
    }
    SizeLine(size, 160, c);
    OptDesc d;
    d.Caption(20220, 41206, 140);
    d.StaticStr(197, size);
    d.Static(196, 20221), d.Static(190, 20222), d.Static(191, 20223), d.Static(192, 20224);
    for (int i = 0; i < 3; i++) d.EditSpin(140 + i, f[i], 6, lo[i], hi[i]);
    for (int i = 0; i < 3; i++) d.StaticStr(193 + i, range[i]);
    d.OkHelpCancel();
    int t[3];
    for (;;) {
      if (RunOptDialog(nullptr, 156, DlgF_Einfach, d.get()) != MSG_OK) return;
      int badField = -1;
      for (int i = 0; i < 3 && badField < 0; i++)
        if (!ReadFieldIntAuto(f[i], &t[i])) badField = i;
      if (badField >= 0) {
        FieldError(d, 932, 8006, 140 + badField);
        continue;
      }
      for (int i = 0; i < 3 && badField < 0; i++)
        if (t[i] < lo[i] || t[i] > hi[i]) badField = i;
      if (badField < 0) break;
      FieldError(d, 933, 20007, 140 + badField);
    }
    x = t[0], y = t[1], z = t[2];
  }
  if (TestBoxEmpty(x, y, z - bd + 1, x + bw - 1, y + bh - 1, z)) {
    if (MsgDialog(GetText(20040), GetText(8020), 934, 3) != MSG_YES) return;
    switch (DeleteBlock(x, y, z - bd + 1, x + bw - 1, y + bh - 1, z)) {
      case DEL_TRAIN: return;
      case DEL_DEPOT: ErrorBox(561, 20037); return;
      case DEL_STRINGS: ErrorBox(562, 20038); return;
      default: break;
    }
  }
  uint32_t res;
  if (atCursor) {
    res = PasteOneCell(x, y, z);
  } else {
    FileCmdSuspendWorkers(0);
    res = PasteBlock(x, y, z);
    FileCmdSuspendWorkers(1);
  }
  if (res & PASTE_WARNED) {
    ShowPasteWarnings(res);
    return;
  }
  switch (res) {
    case PASTE_OK:
      if (!atCursor) BlockMode(1);
      break;
    case PASTE_NO_MEMORY: ErrorBox(935, TXT_NOTHING_CHANGED); break;
    case PASTE_NO_BLOCK: ErrorBox(563, 20039); break;
    case PASTE_BAD_DATA: ErrorBox(564, 20041); break;
    default: break;
  }
}
