/** @file dlg_rp.cpp The Rp point dialog (39) and its parameters (40). */
#include "dialogs/dlg_rp.h"

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_info.h"
#include "dialogs/dlg_weilin.h"
#include "dialogs/dlg_weityp.h"
#include "dialogs/optdlg.h"
#include "network/condtxt.h"
#include "network/rp.h"
#include "network/wei.h"
#include "objects/info.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "ui/dlgitems.h"
#include "views/palette.h"

namespace {

int gDefVar = 0;
RpDataFn gDataWriter = nullptr;

const int kInfoBtn = 103, kCopyBtn = 104, kPasteBtn = 105, kParamBtn = 120;
const uint8_t kPattern = 4;
// Option word bits that dialog 40 sets; a pasted word keeps only these.
const uint32_t kOptBits = 2 | 4 | 8 | 16 | 32 | 64 | 128 | 0x100 | 0x200;
const int kWord2Lo = -199, kWord2Hi = 199, kTimeHi = 960;

int WriteData(int x, int y, int z, const uint32_t* words, uint32_t flags, int32_t t1, int32_t t3, int32_t t2,
              int32_t wait, int32_t count, uint32_t action, int d2, int d1, int l2, int l1) {
  return gDataWriter ? gDataWriter(x, y, z, words, flags, t1, t3, t2, wait, count, action, d2, d1, l2, l1)
                     : SetRpData(x, y, z, words, flags, t1, t3, t2, wait, count, action, d2, d1, l2, l1);
}

void Radio(OptDesc& d, int control, uint16_t textId, bool checked) {
  d.Add(DlgButtonItem{DLG_RADIO, 0, (uint16_t)control, textId, (uint8_t)(checked ? DLG_BTN_CHECKED : 0), 0});
}

/** Puts the cell's Rp point back as noted before the dialog wrote it (none: the new point goes). */
void RestoreRp(const WeiUndo& u, int x, int y, int z) {
  DelRpAt(x, y, z);
  if (!u.rpType) return;
  if (SetRp(x, y, z, u.rpKind, u.rpDirs, u.rpType)) return;
  SetRpData(x, y, z, u.rpWords.data(), u.rpFlags, u.rpTime1, u.rpTime3, u.rpTime2, u.rpWait, u.rpCount, u.rpAction,
            u.rpLens[3], u.rpLens[2], u.rpLens[1], u.rpLens[0]);
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

/** A stored list and the text it was shown as: its words stand in for the field while the field shows that text. */
struct KeptList {
  bool kept = false;
  std::vector<uint32_t> words;
  std::wstring text;
};

/**
 * Notes the lists L1, L2, D1, D2 that were loaded into the texts (from a line-condition switch at the cell, else from
 * the Rp point). Each line list is kept: an OK with its text as shown stores what was loaded, for the typed language
 * does not read back everything a list may hold (an old file's splitting point has an entry for any line that only
 * hands the number over, which a typed list 2 must not have); a changed list is read and checked as typed. A depot
 * list reads back to its words, so only one too long for its field is kept.
 */
void NoteKeptLists(int x, int y, int z, wchar_t* const* texts, KeptList* kept) {
  static const int kRpWhich[4] = {RP_L1, RP_L2, RP_D1, RP_D2};
  static const int kWeiWhich[4] = {1, 2, 4, 5};
  const WeiRec* r = FindWeiAt(x, y, z, 0);
  if (r && !WeiIsLinTyp(r->typ)) return;
  std::vector<wchar_t> scratch(COND_TEXT_CAP);
  for (int i = 0; i < 4; i++) {
    const uint32_t* list = nullptr;
    const int len = r ? GetWeiLinList(x, y, z, 0, kWeiWhich[i], &list)
                      : GetRpData(x, y, z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, kRpWhich[i]);
    if (len < 1 || !list) continue;
    if (i >= 2 && !LinNrListToText(scratch.data(), COND_TEXT_CAP, list, 1, len)) continue;
    kept[i].kept = true;
    kept[i].words.assign(list, list + len);
    kept[i].text = texts[i];
  }
}

/** Whether the point as noted in u already holds what the dialog would write (lists L1, L2, D1, D2 one after another). */
bool SameAsStored(const WeiUndo& u, int variant, uint32_t dirs, int type, uint32_t flags, const uint32_t* words,
                  const int lens[4], int32_t t1, int32_t t3, int32_t t2, int32_t wait, int32_t count, uint32_t action) {
  if (!u.rpType || u.rpType != type || u.rpKind != variant || u.rpDirs != dirs || u.rpFlags != flags ||
      u.rpTime1 != t1 || u.rpTime3 != t3 || u.rpTime2 != t2 || u.rpWait != wait || u.rpCount != count ||
      u.rpAction != action)
    return false;
  return WeiUndoSameLists(u.rpLens, u.rpWords, 4, lens, words);
}

}  // namespace

int GetRpDefVar() { return gDefVar; }
int SetRpDefVar(int v) { return v < 0 || v > 3 ? 1 : (gDefVar = v, 0); }

RpDataFn SetRpDataWriter(RpDataFn fn) {
  RpDataFn old = gDataWriter;
  gDataWriter = fn;
  return old;
}

//--- Dialog 40

uint32_t EditRpParam(uint32_t w1, int32_t* w2, int32_t* w6, int32_t* w3, int32_t* w5, int32_t* w4) {
  bool c470 = w1 & 64, c471 = w1 & 128, c473 = w1 & 2, c474 = w1 & 4;
  int mode = !(w1 & 0x100) ? 400 : (w1 & 0x200) ? 402 : 401;
  bool r405 = w1 & 8, r407 = w1 & 16, r409 = w1 & 32;
  // The numbers in the order of edits 140..144.
  int v[5] = {*w2, *w4, *w5, *w3, *w6};
  // Room for any stored number: one beyond its field's range (an older or damaged file, a block text) is shown
  // whole and meets the field's check, instead of coming back cut and passing it.
  wchar_t text[5][16];
  int focus = -1;
  for (;;) {
    for (int i = 0; i < 5; i++) swprintf(text[i], 16, L"%3i", v[i]);
    OptDesc d;
    d.Caption(21400, 41315, focus);
    d.Static(190, 21401);
    d.Button(DLG_CHECK, 470, 21402, c470);
    d.Button(DLG_CHECK, 471, 21403, c471);
    d.Static(191, 21404);
    for (int i = 0; i < 3; i++) Radio(d, 400 + i, uint16_t(21421 + i), mode == 400 + i);
    d.Button(DLG_CHECK, 473, 21405, c473);
    d.Button(DLG_CHECK, 474, 21406, c474);
    d.Static(192, 21407);
    Radio(d, 405, 21408, r405);
    Radio(d, 406, 21409, !r405);
    d.Static(193, 21415);
    Radio(d, 407, 21416, r407);
    Radio(d, 408, 21417, !r407);
    d.Static(194, 21418);
    Radio(d, 409, 21419, r409);
    Radio(d, 410, 21420, !r409);
    d.Static(200, 21410);
    d.EditSpin(140, text[0], FieldCapFor(text[0], 5), kWord2Lo, kWord2Hi);
    for (int i = 0; i < 4; i++) d.Static(201 + i, uint16_t(21411 + i));
    for (int i = 1; i < 5; i++) d.EditSpin(140 + i, text[i], FieldCapFor(text[i], 4), 0, kTimeHi);
    d.OkHelpCancel();
    const int rc = RunOptDialog(nullptr, 40, DlgF_Einfach, d.get());
    if (rc != 2) return w1;
    c470 = d.Checked(470), c471 = d.Checked(471), c473 = d.Checked(473), c474 = d.Checked(474);
    mode = d.Checked(402) ? 402 : d.Checked(401) ? 401 : 400;
    r405 = d.Checked(405), r407 = d.Checked(407), r409 = d.Checked(409);
    uint32_t w = (c470 ? 64 : 0) | (c471 ? 128 : 0) | (c473 ? 2 : 0) | (c474 ? 4 : 0) | (r405 ? 8 : 0) |
                 (r407 ? 16 : 0) | (r409 ? 32 : 0) | (mode == 401 ? 0x100 : mode == 402 ? 0x300 : 0);
    if (!(w & 64)) {
      if (!(w & 128)) w |= 0x100;
      if (w & (2 | 4)) NoteBox(891, 21430);
    }
    focus = -1;
    for (int i = 0; i < 5 && focus < 0; i++) {
      int n = 0;
      if (ReadFieldInt(text[i], &n)) v[i] = n;
      else focus = 140 + i;
    }
    if (focus >= 0) {
      ErrorBox(893, 8006);
      continue;
    }
    if (!InRange(v[0], kWord2Lo, kWord2Hi)) {
      ErrorBox(892, 21022);
      focus = 140;
      continue;
    }
    for (int i = 1; i < 5; i++)
      if (!InRange(v[i], 0, kTimeHi)) focus = 140 + i;
    if (focus >= 0) {
      ErrorBox(898, 21038);
      continue;
    }
    *w2 = v[0], *w4 = v[1], *w5 = v[2], *w3 = v[3], *w6 = v[4];
    return w;
  }
}

//--- Dialog 39

int EditRp(int x, int y, int z, uint32_t code) {
  const uint32_t b1 = 1u << (code & 7), b2 = (b1 & 0x55) ? b1 << 1 : b1 >> 1, both = b1 | b2;
  auto pict = [&](uint32_t hi) { return (both & 0xFF) | (hi & 0xFF) << 8; };
  int rx = x, ry = y, rz = z;
  uint32_t flags = 0, dirs = 0;
  int type = IterRp(&rx, &ry, &rz, &flags, &dirs);
  int variant = type ? GetRpKind(x, y, z, 1) : gDefVar;
  int dirRadio = (dirs & b2) && !(dirs & b1) ? 403 : (dirs & b1) && (dirs & b2) ? 404 : 402;
  std::vector<wchar_t> l1(COND_TEXT_CAP), l2(COND_TEXT_CAP), d1(COND_TEXT_CAP), d2(COND_TEXT_CAP);
  int32_t w2 = 0, w3 = 30, w4 = 15, w5 = 15, w6 = 0;
  uint32_t w1 = 0;
  LoadCondTexts(x, y, z, nullptr, d2.data(), d1.data(), nullptr, l2.data(), l1.data(), &w3, &w5, &w4, &w6, &w2, &w1, 0);
  KeptList kept[4];
  {
    wchar_t* const texts[4] = {l1.data(), l2.data(), d1.data(), d2.data()};
    NoteKeptLists(x, y, z, texts, kept);
  }
  int lo = 0, hi = 0;
  IsRpSym(code, &lo, &hi);
  variant = variant < lo ? lo : variant > hi ? hi : variant;
  std::vector<uint32_t> buf(COND_PARSE_WORDS);
  WeiUndo undo;
  bool stored = false;  // SetRp has written the point while its data could not be stored
  int focus = -1;
  static const int kListPics[4][3] = {{1, 100, 0}, {1, 126, 1}, {1, 166, 0}, {1, 180, 1}};
  for (;;) {
    OptDesc d;
    d.Caption(21380, 41314, focus);
    d.Static(190, 21381);
    d.Cell(80, 4, pict(b1), kPattern);
    d.Cell(80, 18, pict(both), kPattern);
    Radio(d, 400, 21382, type != 32);
    Radio(d, 401, 21383, type == 32);
    d.Static(191, 21384);
    for (int i = 0; i < 3; i++) Radio(d, 402 + i, 0, dirRadio == 402 + i);
    d.Cell(292, 2, code, 0);
    d.Cell(292, 12, pict(b2), kPattern);
    d.Cell(292, 22, pict(both), kPattern);
    d.Static(192, 21385);
    d.ValueBar(396, 12, 48, code, variant, lo, hi);
    d.Button(DLG_CHECK, 471, 21386, flags & 1);
    d.Static(193, 21366);
    d.Static(194, 21367);
    d.Static(195, 21368);
    d.Static(196, 21387);
    d.Edit(140, l1.data(), COND_TEXT_CAP, DLG_EDIT_TRIM);
    d.Edit(141, l2.data(), COND_TEXT_CAP, DLG_EDIT_TRIM);
    d.Edit(142, d1.data(), COND_TEXT_CAP, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_DEPOT_TRACK, SPIN_DEPOT_TRACK);
    d.Edit(143, d2.data(), COND_TEXT_CAP, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_DEPOT_TRACK, SPIN_DEPOT_TRACK);
    d.Static(197, 21369);
    d.Static(198, 21370);
    d.OkHelpCancel();
    d.TextOn(kCopyBtn, 2211);
    d.TextOn(kPasteBtn, 2210);
    d.TextOn(kParamBtn, 21390);
    d.TextOn(kInfoBtn, GetInfoLen(x, y, z) > 0 ? 2200 : 2201);
    for (const auto& p : kListPics) d.Cell(p[0], p[1], pict(p[2] ? both : b1), kPattern);
    const int rc = RunOptDialog(nullptr, 39, DlgF_Einfach, d.get());
    if (rc == 1) {
      // Cancel after the point was written without its data: the cell gets back what it held.
      if (stored) RestoreRp(undo, x, y, z);
      return 1;
    }
    type = d.Checked(400) ? 31 : 32;
    dirRadio = d.Checked(403) ? 403 : d.Checked(404) ? 404 : 402;
    dirs = dirRadio == 402 ? b1 : dirRadio == 403 ? b2 : both;
    flags = (flags & ~1u) | (d.Checked(471) ? 1u : 0u);
    if (const uint8_t* item = DlgFindItem(d.get(), 340)) variant = DlgItemAs<DlgPreviewValItem>(item).value;
    focus = -1;
    if (rc == kPasteBtn) {
      // Pasted into copies, so that a failed paste leaves the fields as they were.
      std::vector<wchar_t> p1 = l1, p2 = l2, q1 = d1, q2 = d2;
      wchar_t opt[11] = L"", param[44] = L"";
      int pasted = 0;
      if (PasteCondTexts(p1.data(), p2.data(), opt, 1, &pasted, param, q2.data(), q1.data()) == 0) {
        l1.swap(p1), l2.swap(p2), d1.swap(q1), d2.swap(q2);
        if (pasted == 31 || pasted == 32) type = pasted;
        int o = 0;
        // Only the bits dialog 40 can set: a pasted text brings no others into the record.
        w1 = swscanf(opt, L"%d", &o) == 1 ? uint32_t(o) & kOptBits : 0;
        int a[5];
        if (swscanf(param, L"%d,%d,%d,%d,%d", &a[0], &a[1], &a[2], &a[3], &a[4]) == 5) {
          // Each number passes the checks of dialog 40; one out of range keeps its value.
          if (InRange(a[0], kWord2Lo, kWord2Hi)) w2 = a[0];
          if (InRange(a[1], 0, kTimeHi)) w6 = a[1];
          if (InRange(a[2], 0, kTimeHi)) w4 = a[2];
          if (InRange(a[3], 0, kTimeHi)) w5 = a[3];
          if (InRange(a[4], 0, kTimeHi)) w3 = a[4];
        } else {
          w2 = 1, w6 = 0, w4 = 15, w5 = 15, w3 = 30;
        }
      }
      continue;
    }
    if (rc == kParamBtn) {
      w1 = EditRpParam(w1, &w2, &w6, &w3, &w5, &w4);
      continue;
    }
    if (rc == kCopyBtn) {
      wchar_t opt[16], param[64];
      swprintf(opt, 16, L"%u", w1);
      swprintf(param, 64, L"%i,%u,%u,%u,%u", int(w2), unsigned(w6), unsigned(w4), unsigned(w5), unsigned(w3));
      CopyCondTexts(l1.data(), l2.data(), opt, type, param, d2.data(), d1.data());
      continue;
    }
    if (rc == kInfoBtn) {
      EditInfoAtPos(x, y, z, 1);
      continue;
    }
    if (rc != 2) continue;
    // A list left as loaded keeps its stored words; its text is not read.
    wchar_t* texts[6] = {l1.data(), l2.data(), nullptr, d1.data(), d2.data(), nullptr};
    CondKeptList keep[6];
    static const int kField[4] = {0, 1, 3, 4};
    for (int i = 0; i < 4; i++)
      if (kept[i].kept && kept[i].text == texts[kField[i]])
        keep[kField[i]] = CondKeptList{kept[i].words.data(), int(kept[i].words.size())};
    int c[6] = {};
    if (const int bad = ParseCondTextsKept(1, texts, keep, buf.data(), c)) {
      focus = bad == 1 ? 140 : bad == 2 ? 141 : bad == 4 ? 142 : 143;
      continue;
    }
    const uint32_t* words = buf.data();
    if (variant != gDefVar && SetRpDefVar(variant) == 0) DrawPaletteBar(nullptr);
    if (!stored) {
      WeiUndoSave(&undo, x, y, z, 0);
      // Writing back what the point holds would only mark the layout changed.
      const int lens[4] = {c[0], c[1], c[3], c[4]};
      if (SameAsStored(undo, variant, dirs, type, flags, words, lens, w3, w5, w4, w6, w2, w1)) return 0;
    }
    if (SetRp(x, y, z, variant, dirs, type)) {
      RestoreRp(undo, x, y, z);
      ErrorBox(820, 8005);
      return 2;
    }
    stored = true;
    if (WriteData(x, y, z, words, flags, w3, w5, w4, w6, w2, w1, c[4], c[3], c[1], c[0]) == 0) return 0;
    ErrorBox(758, 21028);
    focus = 140;
  }
}
