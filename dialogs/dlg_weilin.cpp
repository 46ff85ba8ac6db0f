/** @file dlg_weilin.cpp The line-condition switch dialog and the condition texts of switches and Rp points. */
#include "dialogs/dlg_weilin.h"

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/deplists.h"
#include "dialogs/dlg_info.h"
#include "dialogs/dlg_wei.h"
#include "dialogs/dlg_weityp.h"
#include "dialogs/optdlg.h"
#include "ui/dlgitems.h"
#include "network/condtxt.h"
#include "network/lincondchk.h"
#include "network/lincondtxt.h"
#include "network/rp.h"
#include "network/wei.h"
#include "objects/info.h"
#include "platform/clipbrd.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "views/palette.h"

namespace {

const int kListWords = 1500;
const int kCopyBtn = 104, kPasteBtn = 105, kInfoBtn = 103;
/** The clipboard data types of a switch's and an Rp point's condition set. */
const int kClipWei = 5, kClipRp = 6;

WeiLinListsFn gListsWriter = nullptr;

/** The stored lists as texts; a bit (1 << (k - 1)) for each list k whose text did not fit. */
int ListsToTexts(int x, int y, int z, wchar_t* const* lines, wchar_t* const* deps, int32_t* w3, int32_t* w5,
                 int32_t* w4, int32_t* w6, int32_t* w2, uint32_t* w1, int part) {
  for (int k = 0; k < 3; k++) {
    if (lines[k]) lines[k][0] = 0;
    if (deps[k]) deps[k][0] = 0;
  }
  if (w1) *w1 = 0;
  if (w2) *w2 = 0;
  if (w3) *w3 = 30;
  if (w4) *w4 = 15;
  if (w5) *w5 = 15;
  if (w6) *w6 = 0;
  const uint32_t* lists[6] = {};
  int lens[6] = {};
  const WeiRec* r = FindWeiAt(x, y, z, part);
  int type = r ? r->typ : 0;
  if (!r) {
    int rx = x, ry = y, rz = z;
    type = IterRp(&rx, &ry, &rz, nullptr, nullptr);
  }
  if (type < 21) return 0;
  if (r) {
    for (int k = 0; k < 6; k++) lens[k] = GetWeiLinList(x, y, z, part, k + 1, &lists[k]);
  } else {
    static const int kWhich[4] = {RP_L1, RP_L2, RP_D1, RP_D2};
    static const int kSlot[4] = {0, 1, 3, 4};
    for (int i = 0; i < 4; i++)
      lens[kSlot[i]] = GetRpData(x, y, z, w3, w5, w4, w6, w2, w1, &lists[kSlot[i]], kWhich[i]);
  }
  const int opt = LinCondTextOpt(0);
  int cut = 0;
  for (int k = 0; k < 6; k++) {
    wchar_t* text = k < 3 ? lines[k] : deps[k - 3];
    if (!text || lens[k] < 1 || !lists[k]) continue;
    const int rc = k < 3 ? LinCondToText(text, COND_TEXT_CAP, lists[k], opt, 0, lens[k])
                         : LinNrListToText(text, COND_TEXT_CAP, lists[k], 1, lens[k]);
    if (rc) cut |= 1 << k;
  }
  return cut;
}

int FirstOf(int mask) {
  for (int k = 0; k < 6; k++)
    if (mask & (1 << k)) return k + 1;
  return 0;
}

}  // namespace

int ParseCondTextsKept(int mode, wchar_t* const* texts, const CondKeptList* kept, uint32_t* buf, int* counts) {
  int n[6] = {};
  int at = 0;
  bool lineRead = false;  // a line list before was read from its text
  for (int k = 0; k < 6; k++) {
    if (mode == 1 && (k == 2 || k == 5)) continue;
    const int depStart = n[0] + n[1] + n[2];
    int rc;
    if (kept && kept[k].words) {
      rc = kept[k].len;
      std::copy(kept[k].words, kept[k].words + rc, buf + at);
      // Taken as stored, but a line list typed anew before it must not select a train it selects: the check
      // the reader makes between a list and those before it.
      if (k < 3 && lineRead && at > 0 && CheckLinCondConflicts(buf, at, buf + at, rc)) return k + 1;
    } else if (!texts[k]) {
      rc = 0;
    } else if (k < 3) {
      // Each condition is checked against those before it, so that no train matches two branches.
      const int kind = mode == 1 && k == 1 ? 4 : 1;
      rc = ParseLinCond(texts[k], buf + at, kind, 0, at, buf);
      lineRead = true;
    } else {
      rc = ParseDepGlListMsg(texts[k], COND_TEXT_CAP, buf + at, buf + depStart, at - depStart);
    }
    if (rc < 0) return k + 1;
    n[k] = rc;
    at += rc;
  }
  for (int k = 0; k < 6; k++) counts[k] = n[k];
  return 0;
}

int CondListsToTexts(int x, int y, int z, wchar_t* d3, wchar_t* d2, wchar_t* d1, wchar_t* l3, wchar_t* l2,
                     wchar_t* l1, int32_t* w3, int32_t* w5, int32_t* w4, int32_t* w6, int32_t* w2, uint32_t* w1,
                     int part) {
  wchar_t* const lines[3] = {l1, l2, l3};
  wchar_t* const deps[3] = {d1, d2, d3};
  return FirstOf(ListsToTexts(x, y, z, lines, deps, w3, w5, w4, w6, w2, w1, part));
}

int LoadCondTexts(int x, int y, int z, wchar_t* d3, wchar_t* d2, wchar_t* d1, wchar_t* l3, wchar_t* l2, wchar_t* l1,
                  int32_t* w3, int32_t* w5, int32_t* w4, int32_t* w6, int32_t* w2, uint32_t* w1, int part) {
  const int rc = CondListsToTexts(x, y, z, d3, d2, d1, l3, l2, l1, w3, w5, w4, w6, w2, w1, part);
  if (rc) NoteBox(828, 21023);
  return rc;
}

int ParseCondTexts(int mode, wchar_t* l1, wchar_t* l2, int* c6, int* c5, int* c4, int* c3, int* c2, int* c1,
                   uint32_t* buf, wchar_t* d3, wchar_t* d2, wchar_t* d1, wchar_t* l3) {
  wchar_t* const texts[6] = {l1, l2, l3, d1, d2, d3};
  int n[6] = {};
  int* const counts[6] = {c1, c2, c3, c4, c5, c6};
  const int rc = ParseCondTextsKept(mode, texts, nullptr, buf, n);
  if (rc) return rc;
  for (int k = 0; k < 6; k++)
    if (counts[k] && !(mode == 1 && (k == 2 || k == 5))) *counts[k] = n[k];
  return 0;
}

int CopyCondTexts(const wchar_t* l1, const wchar_t* l2, const wchar_t* l3, int type, const wchar_t* d3,
                  const wchar_t* d2, const wchar_t* d1) {
  const int clip = type >= 21 && type <= 23 ? kClipWei : type == 31 || type == 32 ? kClipRp : 0;
  if (!clip) return 0;
  if (StartCopy(clip)) return 1;
  const wchar_t* const lines[6] = {l1, l2, l3, d1, d2, d3};
  for (const wchar_t* line : lines)
    if (line && PutCopyLineFlat(line)) return 1;
  if (PutCopyLineF(20, L"%d", type)) return 1;
  return EndCopy() ? 1 : 0;
}

int PasteCondTexts(wchar_t* l1, wchar_t* l2, wchar_t* l3, int mode, int* type, wchar_t* d3, wchar_t* d2,
                   wchar_t* d1) {
  static const int kAccepted[2] = {kClipWei, kClipRp};
  const int found = StartPaste(kAccepted, 2);
  if (found != kClipWei && found != kClipRp) return found;
  wchar_t* const lines[6] = {l1, l2, l3, d1, d2, d3};
  std::vector<wchar_t> dropped(COND_TEXT_CAP);
  for (int i = 0; i < 6; i++) {
    // The Rp point's option and parameter fields are short.
    const int max = mode == 1 && i == 2 ? 11 : mode == 1 && i == 5 ? 44 : COND_TEXT_CAP;
    const int rc = GetPasteLine(max, lines[i] ? lines[i] : dropped.data());
    if (rc > 1) {
      EndPaste();
      return rc;
    }
  }
  wchar_t last[20];
  const int rc = GetPasteLine(20, last);
  if (rc > 1) {
    EndPaste();
    return rc;
  }
  int t = 0;
  if (type) *type = swscanf(last, L"%d", &t) == 1 ? t : 0;
  EndPaste();
  return 0;
}

WeiLinListsFn SetWeiLinListsWriter(WeiLinListsFn fn) {
  WeiLinListsFn old = gListsWriter;
  gListsWriter = fn;
  return old;
}

//--- Dialog 38

namespace {

/** The six fields of dialog 38 (line conditions of branches 1..3, then their depot-track lists). */
struct LinForm {
  std::vector<wchar_t> text[6];
  // A list too long for its field keeps its stored words while its text is as loaded.
  std::vector<uint32_t> keptWords[6];
  std::wstring keptText[6];
  bool kept[6] = {};
};

/**
 * Which field each stored list goes to (index 1..3), so that a list stays with the branch of the same
 * direction: new from the symbol placed, stored from the switch or Rp point there.
 */
void ListTargets(const uint32_t* now, const uint32_t* stored, int* target) {
  for (int k = 0; k < 4; k++) target[k] = k;
  if (now[1] == stored[2]) std::swap(target[1], target[2]);
  else if (now[1] == stored[3]) std::swap(target[1], target[3]);
  if (now[2] == stored[3] || now[3] == stored[2]) std::swap(target[2], target[3]);
}

/** Fills the form from the cell; shows note 828 when a list did not fit. */
void LoadForm(LinForm& f, int x, int y, int z, int part, const uint32_t* dirs) {
  uint32_t stored[4] = {0, 0, 0, 0};
  const uint32_t* lists[6] = {};
  int lens[6] = {};
  if (const WeiRec* r = FindWeiAt(x, y, z, part)) {
    stored[1] = r->Ri1, stored[2] = r->Ri2, stored[3] = r->Ri3;
    for (int k = 0; k < 6; k++) lens[k] = GetWeiLinList(x, y, z, part, k + 1, &lists[k]);
  } else {
    int rx = x, ry = y, rz = z;
    uint32_t rd = 0;
    if (IterRp(&rx, &ry, &rz, nullptr, &rd)) {
      stored[1] = rd;
      static const int kWhich[4] = {RP_L1, RP_L2, RP_D1, RP_D2};
      static const int kSlot[4] = {0, 1, 3, 4};
      for (int i = 0; i < 4; i++)
        lens[kSlot[i]] = GetRpData(x, y, z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &lists[kSlot[i]],
                                   kWhich[i]);
    }
  }
  int target[4];
  ListTargets(dirs, stored, target);
  wchar_t* line[3];
  wchar_t* dep[3];
  for (int k = 1; k <= 3; k++) {
    line[k - 1] = f.text[target[k] - 1].data();
    dep[k - 1] = f.text[3 + target[k] - 1].data();
  }
  const int cut = ListsToTexts(x, y, z, line, dep, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, part);
  if (cut) NoteBox(828, 21023);
  for (int k = 0; k < 6; k++) {
    const int field = (k < 3 ? 0 : 3) + target[k % 3 + 1] - 1;
    if (!(cut & (1 << k)) || lens[k] < 1 || !lists[k]) continue;
    f.kept[field] = true;
    f.keptWords[field].assign(lists[k], lists[k] + lens[k]);
    f.keptText[field] = f.text[field].data();
  }
  if (!dirs[3])
    for (int field : {2, 5}) {
      f.text[field][0] = 0;
      f.kept[field] = false;
    }
}

/** Whether the switch part as noted in u is of this type, number, variant and directions and holds these lists. */
bool SameAsStored(const WeiUndo& u, int variant, const uint32_t* dirs, int number, int type, const uint32_t* words,
                  const int* lens) {
  const WeiRec& r = u.rec;
  if (!u.had || r.typ != type || r.Nr != number || r.pos != uint32_t(variant) || r.Ri0 != dirs[0] ||
      r.Ri1 != dirs[1] || r.Ri2 != dirs[2] || r.Ri3 != dirs[3])
    return false;
  return WeiUndoSameLists(u.lens, u.words, 6, lens, words);
}

int WriteLists(int x, int y, int z, int part, const uint32_t* const* lists, const int* lens) {
  return gListsWriter ? gListsWriter(x, y, z, part, lists, lens) : SetWeiLinLists(x, y, z, part, lists, lens);
}

/** A radio with its text; off disables it. */
void TextRadio(OptDesc& d, int control, uint16_t textId, bool checked, bool off) {
  d.Add(DlgButtonItem{DLG_RADIO, 0, (uint16_t)control, textId,
                      (uint8_t)((checked ? DLG_BTN_CHECKED : 0) | (off ? DLG_BTN_OFF : 0)), 0});
}

}  // namespace

int EditWeiLinCond(int x, int y, int z, int variant, const uint32_t* dirs, int32_t nr, uint32_t code, int part) {
  const bool three = dirs[3] != 0;
  LinForm f;
  for (auto& t : f.text) t.assign(COND_TEXT_CAP, 0);
  int type = 0;
  if (const WeiRec* r = FindWeiAt(x, y, z, part)) {
    type = r->typ;
  } else {
    int rx = x, ry = y, rz = z;
    type = IterRp(&rx, &ry, &rz, nullptr, nullptr);
  }
  LoadForm(f, x, y, z, part, dirs);
  swprintf(WeiNrText(), WEI_NR_TEXT_CAP, L"%i", int(nr < 1 ? NewWeiNr() : nr));
  int lo = 0, hi = 0;
  WeiCodeKind((CellCode)code, &lo, &hi);
  if (variant > hi) variant = hi;
  if (variant < lo) variant = lo;
  std::vector<uint32_t> buf(COND_PARSE_WORDS);
  bool written = false;
  int focus = -1;
  // Small connection pictograms, one to a row: beside the type radios 400..402 and beside the fields.
  const uint8_t kBranchPic = DLG_CELL_MASK | DLG_CELL_SMALL;
  // The radios stand below their heading, whose text takes two lines: their pictograms go down with them.
  static const int kRadioPics[3][2] = {{92, 24}, {92, 38}, {92, 52}};
  static const int kFieldPics[6][2] = {{1, 96}, {1, 122}, {1, 148}, {1, 186}, {1, 200}, {1, 214}};
  for (;;) {
    OptDesc d;
    d.Caption(21360, 41313, focus);
    d.Static(190, 21362);
    const int radio = type == 22 ? 401 : type == 23 ? (three ? 402 : 401) : 400;
    for (int i = 0; i < 3; i++) TextRadio(d, 400 + i, uint16_t(21363 + i), radio == 400 + i, i == 2 && !three);
    for (int i = 0; i < 3; i++) d.Static(191 + i, uint16_t(21366 + i));
    for (int i = 0; i < 3; i++) d.Cell(kRadioPics[i][0], kRadioPics[i][1], WeiBranchPictogram(dirs, i + 1), kBranchPic);
    d.Cell(224, 20, code, 2);
    d.Static(196, 21361);
    d.ValueBar(276, 14, 48, code, variant, lo, hi);
    d.Static(200, 21371);
    d.EditSpin(150, WeiNrText(), WEI_NR_TEXT_CAP, 1, WEI_NR_MAX);
    for (int k = 0; k < 3; k++)
      d.Edit(140 + k, f.text[k].data(), COND_TEXT_CAP, DLG_EDIT_TRIM | (k == 2 && !three ? DLG_EDIT_OFF : 0));
    for (int k = 0; k < 3; k++)
      d.Edit(143 + k, f.text[3 + k].data(), COND_TEXT_CAP,
             DLG_EDIT_SPIN | DLG_EDIT_TRIM | (k == 2 && !three ? DLG_EDIT_OFF : 0), SPIN_DEPOT_TRACK, SPIN_DEPOT_TRACK);
    d.Static(194, 21369);
    d.Static(195, 21370);
    d.OkHelpCancel();
    d.TextOn(kCopyBtn, 2211);
    d.TextOn(kPasteBtn, 2210);
    d.TextOn(kInfoBtn, GetInfoLen(x, y, z) > 0 ? 2200 : 2201);
    for (int i = 0; i < 6; i++) d.Cell(kFieldPics[i][0], kFieldPics[i][1], WeiBranchPictogram(dirs, i % 3 + 1), kBranchPic);
    const int rc = RunOptDialog(nullptr, 38, DlgF_Einfach, d.get());
    if (rc == 1) return written ? 0 : 1;
    type = d.Checked(400) ? 21 : d.Checked(401) ? 22 : 23;
    if (const uint8_t* item = DlgFindItem(d.get(), 340)) variant = DlgItemAs<DlgPreviewValItem>(item).value;
    focus = -1;
    wchar_t* t[6];
    for (int k = 0; k < 6; k++) t[k] = f.text[k].data();
    if (rc == kInfoBtn) {
      EditInfoAtPos(x, y, z, 1);
      continue;
    }
    if (rc == kCopyBtn) {
      CopyCondTexts(t[0], t[1], t[2], type, t[5], t[4], t[3]);
      continue;
    }
    if (rc == kPasteBtn) {
      int pasted = 0;
      if (PasteCondTexts(t[0], t[1], three ? t[2] : nullptr, 0, &pasted, three ? t[5] : nullptr, t[4], t[3]) == 0 &&
          pasted >= 21 && pasted <= 23)
        type = pasted;
      continue;
    }
    if (rc != 2) return written ? 0 : 1;
    CondKeptList kept[6];
    for (int k = 0; k < 6; k++)
      if (f.kept[k] && f.keptText[k] == t[k])
        kept[k] = CondKeptList{f.keptWords[k].data(), int(f.keptWords[k].size())};
    int counts[6];
    if (int bad = ParseCondTextsKept(0, t, kept, buf.data(), counts)) {
      focus = 139 + bad;
      continue;
    }
    const int number = ParseWeiNrField(WeiNrText(), x, y, z);
    if (number < 0) {
      focus = 150;
      continue;
    }
    WeiUndo undo;
    WeiUndoSave(&undo, x, y, z, part);
    // Written back as it stands, the switch would only be made anew and mark the layout changed; the variant
    // chosen here still becomes the default of new switches, as after a write.
    if (SameAsStored(undo, variant, dirs, number, type, buf.data(), counts)) {
      if (variant != GetWeiDefVar() && SetWeiDefVar(variant) == 0) DrawPaletteBar(nullptr);
      return 0;
    }
    if (AddWei(x, y, z, uint32_t(variant), dirs[0], dirs[1], dirs[2], dirs[3], number, type, part)) {
      ErrorBox(822, 8005);
      return 2;
    }
    const uint32_t* lists[6];
    for (int k = 0, at = 0; k < 6; at += counts[k++]) lists[k] = buf.data() + at;
    if (WriteLists(x, y, z, part, lists, counts) == 0) {
      // New switches take the variant chosen here, only once the switch stands: a failed list write puts the
      // cell back as it was (below), so no switch was made with the variant and the default stays as it was.
      if (variant != GetWeiDefVar() && SetWeiDefVar(variant) == 0) DrawPaletteBar(nullptr);
      return 0;
    }
    // The cell gets back what it held, so that no condition is lost and Cancel leaves it as it was.
    if (WeiUndoRestore(&undo, x, y, z, part)) written = true;
    ErrorBox(823, 21028);
    focus = 140;
  }
}
