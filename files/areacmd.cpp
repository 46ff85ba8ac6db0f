/** @file areacmd.cpp The area tool commands and their dialogs 80, 81 and 88. */
#include "files/areacmd.h"

#include <cwchar>

#include "dialogs/bereich.h"
#include "dialogs/dlg_bau.h"
#include "dialogs/optdlg.h"
#include "files/areatool.h"
#include "network/netz.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "views/blockmark.h"
#include "views/posmark.h"
#include "views/viewrec.h"

namespace {

// Indexed by radio position, not by type number: the parameter BP_TYPE keeps the position counted
// from 1, and `BauLineType` turns it into the type. Position 9, for example, is entry 8 and gives
// type 21. Reordering the entries changes what a stored position means.
const int kLineTypes[25] = {1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23, 24, 9, 10, 11, 12, 13, 14, 15, 16, 25, 17, 20, 18, 19};
// The index is the radio offset in both groups of dialog 88 and also the value stored through
// `SetBereichVar`, so the order here must match `VarRadioText`.
const uint32_t kVarCodes[14] = {0x1001, 0x1201, 0x1401, 0x1601, 0x0001, 0x0401, 0x0801,
                                0x0C01, 0x2000, 0x2400, 0x2800, 0x2C00, 0x3000, 0x1C00};

/** The active edit window's view; null when none is active (the commands then do nothing). */
EditView* ActiveEditView() {
  const int w = GetActiveView();
  return w < 0 ? nullptr : GetEditView(w);
}

// Both -1 and -2 stand for a coordinate that is not set.
bool NoPoint(int v) { return v == -1 || v == -2; }
int Sign(int v) { return (v > 0) - (v < 0); }

/** The index of the ticked radio of first..last, counted from 0; -1 when none is. */
int TickedRadio(OptDesc& d, int first, int last) {
  for (int r = first; r <= last; r++)
    if (d.Checked(r)) return r - first;
  // Callers that count from 1 add 1 to the result, so "none ticked" becomes 0 and they keep the
  // stored choice.
  return -1;
}

/** A field read as "%i" does, the number alone; false when it holds no number. */
bool ReadInt(const wchar_t* text, int* v) { return ReadFieldIntAuto(text, v); }

/** Shows an error of a dialog's fields and puts the focus on the field for the dialog's next opening. */
void FieldError(OptDesc& d, int msg, uint32_t textId, int field) {
  ErrorBox(msg, textId);
  d.SetFocus(field);
}

//--- Line (dialog 80)

const int kLineRadio = 400, kLinePreview = 540, kContinue = 470;

/** Radio text of each line radio 400..424. */
uint16_t LineRadioText(int i) {
  // The first four radios have a text each, the next sixteen share one per row of four, and the
  // last five come from the table. Radio 13 gives 20104 + 9 / 4 = 20106.
  static const uint16_t kLast[5] = {20123, 20108, 20119, 20109, 20110};
  if (i < 4) return (uint16_t)(20115 + i);
  if (i < 20) return (uint16_t)(20104 + (i - 4) / 4);
  return kLast[i - 20];
}

/** Places of the line radios' previews: five rows of four and a last row of five (dialog units). */
void LinePreviewPlace(int i, int* x, int* y) {
  // Radio 22 falls in the last row: row 5, column 2, so x = 208 and y = 98.
  const int row = i < 20 ? i / 4 : 5, col = i < 20 ? i % 4 : i - 20;
  *x = 8 + col * 100, *y = 18 + row * 16;
}

// The descriptor works on the caller's buffers f, which `CheckLineFields` reads after the dialog
// closes, so f must live as long as d. type is the radio position counted from 1.
void BuildLineDialog(OptDesc& d, wchar_t (*f)[8], int type, int cont) {
  d.Caption(20100, 41201, -1);
  static const uint16_t kStatics[10] = {20101, 20112, 20113, 20111, 20120, 20121, 20124, 20114, 20102, 20103};
  for (int i = 0; i < 10; i++) d.Static(190 + i, kStatics[i]);
  for (int i = 0; i < 25; i++) {
    d.Button(DLG_RADIO, kLineRadio + i, LineRadioText(i), i + 1 == type);
    int x, y;
    LinePreviewPlace(i, &x, &y);
    d.Preview(kLinePreview + i, x, y, LinePieceCode(kLineTypes[i], LD_STRAIGHT_X));
  }
  for (int i = 0; i < 4; i++) d.EditSpin(140 + i, f[i], 6, 0, 65535);
  d.EditSpin(144, f[4], 3, -4, 0);
  d.Button(DLG_CHECK, kContinue, 20122, cont != 0);
  d.EditSpin(145, f[5], 2, 1, 9);
  d.OkHelpCancel();
}

/** Checks the six fields of dialog 80 in their order; 0 and the values, or the message shown. */
int CheckLineFields(OptDesc& d, wchar_t (*f)[8], int* v) {
  // All six fields are parsed before any range is checked, so text without a number in the last
  // field is reported ahead of a coordinate out of range in the first.
  for (int i = 0; i < 6; i++)
    if (!ReadInt(f[i], &v[i])) return FieldError(d, 901, 8006, 140 + i), 901;
  for (int i = 0; i < 4; i++)
    if (v[i] < 0 || v[i] > 65535) return FieldError(d, 902, 20001, 140 + i), 902;
  if (v[4] < -4 || v[4] > 0) return FieldError(d, 918, 20008, 144), 918;
  if (v[5] < 1 || v[5] > 9) return FieldError(d, 906, 20002, 145), 906;
  return 0;
}

//--- Variant change (dialog 88)

const int kFindRadio = 400, kNewRadio = 414, kVarPreview = 540;

uint16_t VarRadioText(int i) {
  if (i < 4) return (uint16_t)(20243 + i);
  if (i < 8) return 20247;
  if (i < 12) return 20248;
  return i == 12 ? 20258 : 20249;
}

//--- Scatter (dialog 81)

const int kAreaRadio = 400, kPatchEdit = 140, kRegionEdit = 141;

/** The fixed squares of area choices 2..8 around the layout's centre, x and y alike. */
const int kSquares[7][2] = {{0x7F00, 0x80FF}, {0x7E00, 0x81FF}, {0x7C00, 0x83FF}, {0x7800, 0x87FF},
                            {0x7000, 0x8FFF}, {0x6000, 0x9FFF}, {0x4000, 0xBFFF}};

/**
 * The region of area choice 1..10 and the checks of dialog 81; 0 when they hold (the patch count of
 * choice 1 is one patch), else the message shown.
 */
int AreaRegion(OptDesc& d, wchar_t (*f)[8], int choice, const int* p, int* r, int* count) {
  const int w = p[BP_PATCH_W], h = p[BP_PATCH_H];
  // The region lies around the cursor, or around 32768 without an active view. With w = 4 and the
  // cursor at 100 it runs from 98 to 102. The patch count field is not read here, so bad text in
  // it does not matter.
  if (choice == 1) {
    const EditView* v = ActiveEditView();
    const int cx = v ? v->cursorX : 32768, cy = v ? v->cursorY : 32768;
    r[0] = cx - (w + 1) / 2, r[1] = cy - (h + 1) / 2, r[2] = cx + w / 2, r[3] = cy + h / 2;
    *count = 1;
    return 0;
  }
  if (choice <= 8) {
    // Choice 2 takes entry 0, 0x7F00 to 0x80FF, which is 512 cells a side. These squares skip the
    // patch fit check below.
    r[0] = r[1] = kSquares[choice - 2][0];
    r[2] = r[3] = kSquares[choice - 2][1];
  } else if (choice == 9) {
    // The block must be on before its corners are fetched. The levels are passed as null because
    // the region has only x and y.
    if (BlockMode(3) != 1) BlockMode(1);
    GetBlock(&r[0], &r[1], nullptr, &r[2], &r[3], nullptr);
  } else {
    for (int i = 0; i < 4; i++)
      if (!ReadInt(f[1 + i], &r[i])) return FieldError(d, 911, 8006, kRegionEdit + i), 911;
    for (int i = 0; i < 4; i++)
      if (r[i] < 0 || r[i] > 65535) return FieldError(d, 912, 20001, kRegionEdit + i), 912;
  }
  if (choice >= 9) {
    // Both bounds are inclusive: a patch 5 wide starting at 10 needs a right edge of at least 14.
    // For patch sizes of 1 or more this also rejects corners given in reverse order.
    const bool narrow = r[0] + w - 1 > r[2], low = r[1] + h - 1 > r[3];
    if (narrow || low) {
      ErrorBox(913, 20010);
      // Fields 143 and 144 hold the right and lower edge. With a block the fields play no part, so
      // the focus stays as it is.
      if (choice == 10) d.SetFocus(narrow ? 143 : 144);
      return 913;
    }
  }
  unsigned n = 0;
  if (!ReadFieldUnsigned(f[0], &n)) return FieldError(d, 914, 8006, kPatchEdit), 914;
  if (n == 0 || n > 5000) return FieldError(d, 915, 20011, kPatchEdit), 915;
  *count = (int)n;
  return 0;
}

}  // namespace

int BauLineType(int index) { return index >= 1 && index <= 25 ? kLineTypes[index - 1] : 0; }

uint32_t BereichVarCode(int index) { return index >= 0 && index <= 13 ? kVarCodes[index] : 0; }

// Draws one line from the dialog's values. The start offered is the stored end of the last line,
// or position mark 0 when no end is stored; the target offered is the cursor. Field errors and
// result 2 open the dialog again with the text typed so far, while results 0, 1 and 3 end the
// command.
void BauStreckeCmd() {
  const EditView* view = ActiveEditView();
  if (!view) return;
  int ly, lx = GetBauLinieParam(&ly);
  const bool lineSet = !NoPoint(lx) && !NoPoint(ly);
  int sx = lx, sy = ly;
  if (!lineSet) GetPosMark(0, &sx, &sy, nullptr, nullptr, nullptr);
  int p[BAU_PARAM_COUNT];
  GetBauParams(p);
  wchar_t f[6][8];
  swprintf(f[0], 8, L"%5i", sx), swprintf(f[1], 8, L"%5i", sy);
  swprintf(f[2], 8, L"%5i", view->cursorX), swprintf(f[3], 8, L"%5i", view->cursorY);
  swprintf(f[4], 8, L"%+i", view->level), swprintf(f[5], 8, L"%i", p[BP_WIDTH]);
  OptDesc d;
  BuildLineDialog(d, f, p[BP_TYPE], p[BP_CONT]);
  for (;;) {
    if (RunOptDialog(nullptr, 80, DlgF_Einfach, d.get()) != 2) return;
    int v[6];
    if (CheckLineFields(d, f, v)) continue;
    const int index = TickedRadio(d, kLineRadio, kLineRadio + 24) + 1;
    // Fetched again after the dialog, so that the entries not set here are written back as they
    // stand now.
    GetBauParams(p);
    p[BP_WIDTH] = v[5];
    p[BP_CONT] = d.Checked(kContinue) ? 1 : 0;
    if (index > 0) p[BP_TYPE] = index;
    SetBauParams(p);
    // Going on from the last line's end: its last cell is drawn already.
    int x1 = v[0], y1 = v[1];
    ly = 0, lx = GetBauLinieParam(&ly);
    // With the last end at (100, 50) and the target at (110, 50) the line starts at (101, 50). A
    // target equal to the start gives no step.
    if (p[BP_CONT] && x1 == lx && y1 == ly) x1 += Sign(v[2] - x1), y1 += Sign(v[3] - y1);
    const int rc = DrawTrackLine(x1, y1, v[2], v[3], v[4], v[5], BauLineType(p[BP_TYPE]));
    if (p[BP_CONT]) SetBauLinieParam(v[2], v[3]);
    switch (rc) {
      case 0: return;
      case 1: NoteBox(904, 20004); return;
      case 2: ErrorBox(905, 20005); break;
      case 3:
        ErrorBox(903, 20003);
        NoteBox(904, 20004);
        return;
      default: break;
    }
  }
}

// Works on the marked block if there is one, else on the layout's extent; the caption tells which.
// The region is fixed before the dialog opens.
void ChangeVarBereichCmd() {
  if (!ActiveEditView()) return;
  int x1 = 0, y1 = 0, z1 = -4, x2 = 65535, y2 = 65535, z2 = 0;
  const bool block = BlockMode(3) == 1;
  if (block) GetBlock(&x1, &y1, &z1, &x2, &y2, &z2);
  else GetLayoutExtent(&x1, &y1, &z1, &x2, &y2, &z2, 0);
  int from = 0, to = 1;
  const int flags = GetBereichVar(&from, &to);
  OptDesc d;
  d.Caption(block ? 20240 : 20257, 41207, -1);
  d.Static(190, 20241);
  for (int i = 0; i < 14; i++) {
    d.Button(DLG_RADIO, kFindRadio + i, VarRadioText(i), i == from);
    d.Preview(kVarPreview + i, 8 + i % 4 * 82, 18 + i / 4 * 16, kVarCodes[i]);
  }
  d.Static(191, 20242);
  for (int i = 0; i < 14; i++) d.Button(DLG_RADIO, kNewRadio + i, VarRadioText(i), i == to);
  d.Static(192, 20250);
  // Bits 1 and 2 choose the radio for the elements searched, bits 4 and 8 the one for the new
  // elements; neither bit set means the third radio. Flags 6 tick 429 and 431.
  const int have = flags & 1 ? 0 : flags & 2 ? 1 : 2, give = flags & 4 ? 0 : flags & 8 ? 1 : 2;
  for (int i = 0; i < 3; i++) d.Button(DLG_RADIO, 428 + i, (uint16_t)(20251 + i), i == have);
  for (int i = 0; i < 3; i++) d.Button(DLG_RADIO, 431 + i, (uint16_t)(20254 + i), i == give);
  d.OkHelpCancel();
  if (RunOptDialog(nullptr, 88, DlgF_Einfach, d.get()) != 2) return;
  const int f = TickedRadio(d, kFindRadio, kFindRadio + 13), t = TickedRadio(d, kNewRadio, kNewRadio + 13);
  const int nf = (d.Checked(428) ? VF_ONLY_WITHOUT : d.Checked(429) ? VF_ONLY_WITH : 0) |
                 (d.Checked(431) ? VF_NEW_WITHOUT : d.Checked(432) ? VF_NEW_WITH : 0);
  SetBereichVar(f < 0 ? from : f, t < 0 ? to : t, nf);
  // Read back so that the change runs with the pair as stored.
  GetBereichVar(&from, &to);
  if (ChangeVariantBox(x1, y1, z1, x2, y2, z2, CodeVariant(kVarCodes[from]), CodeVariant(kVarCodes[to]), nf) == 1)
    NoteBox(900, 20021);
}

void BauFlaecheCmd() {
  if (!ActiveEditView()) return;
  int p[BAU_PARAM_COUNT];
  GetBauParams(p);
  wchar_t f[5][8];
  swprintf(f[0], 8, L"%4d", p[BP_PATCHES]);
  for (int i = 0; i < 4; i++) swprintf(f[1 + i], 8, L"%5d", p[BP_X1 + i]);
  OptDesc d;
  d.Caption(20160, 41202, -1);
  d.Static(190, 20161);
  static const uint16_t kChoiceText[10] = {20162, 20163, 20164, 20165, 20166, 20167, 20168, 20169, 20177, 20178};
  for (int i = 0; i < 10; i++) d.Button(DLG_RADIO, kAreaRadio + i, kChoiceText[i], i + 1 == p[BP_AREA]);
  d.Static(191, 20170);
  d.EditSpin(kPatchEdit, f[0], 5, 1, 5000);
  for (int i = 0; i < 5; i++) d.Static(192 + i, (uint16_t)(20171 + i));
  for (int i = 0; i < 4; i++) d.EditSpin(kRegionEdit + i, f[1 + i], 6, 0, 65535);
  d.TextOn(120, 20176);
  d.OkHelpCancel();
  for (;;) {
    if (RunOptDialog(nullptr, 81, DlgF_BauFlaeche, d.get()) != 2) return;
    GetBauParams(p);  // dialog 82 may have changed the counts and the patch size
    const int choice = TickedRadio(d, kAreaRadio, kAreaRadio + 9) + 1;
    if (choice > 0) p[BP_AREA] = choice;
    int r[4], count = 0;
    if (AreaRegion(d, f, p[BP_AREA], p, r, &count)) continue;
    // The typed corners are kept for choice 10 alone; other choices leave the stored ones
    // untouched.
    if (p[BP_AREA] == 10) p[BP_X1] = r[0], p[BP_Y1] = r[1], p[BP_X2] = r[2], p[BP_Y2] = r[3];
    // Choice 1 always places one patch, and saving that would overwrite the user's count.
    if (p[BP_AREA] >= 2) p[BP_PATCHES] = count;
    SetBauParams(p);
    // Unlike the line command, this one ends after the attempt whatever the result; only field and
    // region errors reopen the dialog.
    const int rc = ScatterPatches(r[0], r[1], r[2], r[3], count, p[BP_PATCH_W], p[BP_PATCH_H], p[BP_A], p[BP_B],
                                  p[BP_C], p[BP_D], p[BP_E]);
    if (rc == 1) ErrorBox(916, 20003);
    else if (rc == 3) ErrorBox(917, 20012);
    return;
  }
}
