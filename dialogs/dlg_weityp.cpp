/** @file dlg_weityp.cpp The switch type dialogs of counters, weights, selection and signal conditions. */
#include "dialogs/dlg_weityp.h"

#include <cstring>
#include <cwchar>

#include "dialogs/dlg_info.h"
#include "dialogs/dlg_wei.h"
#include "dialogs/optdlg.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "network/rp.h"
#include "network/sigtxt.h"
#include "objects/info.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/zeittxt.h"

namespace {

const int kInfoBtn = 103;
// A cell sample drawing a connection pictogram, small: the pictograms stand one to a radio row.
const uint8_t kPattern = DLG_CELL_MASK | DLG_CELL_SMALL;
const uint32_t kAllCats = 1023;
const int kCondChars = 4200;

bool ThreeBranches(const uint32_t* dirs) { return dirs[3] != 0; }

/** Caption from a ready text, with the dialog's help topic and the control focused first. */
void CaptionText(OptDesc& d, const wchar_t* text, uint16_t help, int focus) {
  DlgCaptionItem c = {};
  c.type = DLG_CAPTION_STR;
  c.text = text;
  c.help = help;
  c.focus = focus;
  d.Add(c);
}

/** A radio without text; off disables it. */
void Radio(OptDesc& d, int control, bool checked, bool off) {
  d.Add(DlgButtonItem{DLG_RADIO, 0, (uint16_t)control, 0,
                      (uint8_t)((checked ? DLG_BTN_CHECKED : 0) | (off ? DLG_BTN_OFF : 0)), 0});
}

/** Branch pictograms 1..3 at the places given, then the text of the info-text button. */
void BranchPictograms(OptDesc& d, const uint32_t* dirs, const int (*at)[2], int count) {
  for (int i = 0; i < count; i++) d.Cell(at[i][0], at[i][1], WeiBranchPictogram(dirs, i % 3 + 1), kPattern);
}
void InfoButton(OptDesc& d, int x, int y, int z) { d.TextOn(kInfoBtn, GetInfoLen(x, y, z) > 0 ? 2200 : 2201); }

/**
 * Ends the descriptor of a type dialog (buttons, info-text button, branch pictograms) and runs the template;
 * the info-text button edits the cell's info text before the caller reopens. The dialog's result.
 */
int RunTyp(OptDesc& d, int templ, int x, int y, int z, const uint32_t* dirs, const int (*pics)[2], int count) {
  d.OkHelpCancel();
  InfoButton(d, x, y, z);
  BranchPictograms(d, dirs, pics, count);
  const int rc = RunOptDialog(nullptr, templ, DlgF_Einfach, d.get());
  if (rc == kInfoBtn) EditInfoAtPos(x, y, z, 1);
  return rc;
}

/** One "%u" number as the whole text (an empty text has none). */
bool ReadU(const wchar_t* text, unsigned* v) { return ReadFieldUnsigned(text, v); }

/**
 * The rule of counts and weights: two of three non-zero, each at most 99. The field in error (140..142),
 * else 0.
 */
int CountsField(unsigned c1, unsigned c2, unsigned c3) {
  if ((c1 == 0 && c2 == 0) || (c1 == 0 && c3 == 0) || c1 > 99) return 140;
  if ((c2 == 0 && c3 == 0) || c2 > 99) return 141;
  if (c3 > 99) return 142;
  return 0;
}

/** Writes a number in the format into a field buffer. */
template <size_t N>
void Put(wchar_t (&buf)[N], const wchar_t* fmt, unsigned v) {
  swprintf(buf, N, fmt, v);
}

/**
 * Notes what the cell holds, then creates the switch of the type: 0, or 2 after error box box. A switch of this
 * type, number and directions stands already: it keeps its record (kept set), and only its type data are written,
 * for made anew it would mark the layout changed when the dialog changed nothing.
 */
int CreateTyped(WeiUndo* undo, int x, int y, int z, const uint32_t* dirs, int32_t nr, int typ, int part, int box,
                bool* kept = nullptr) {
  WeiUndoSave(undo, x, y, z, part);
  const WeiRec& r = undo->rec;
  const bool same = undo->had && r.typ == typ && r.Nr == nr && r.Ri0 == dirs[0] && r.Ri1 == dirs[1] &&
                    r.Ri2 == dirs[2] && r.Ri3 == dirs[3];
  if (kept) *kept = same;
  if (same) return 0;
  if (AddWei(x, y, z, GetWeiDefVar(), dirs[0], dirs[1], dirs[2], dirs[3], nr, typ, part) == 0) return 0;
  ErrorBox(box, 8005);
  return 2;
}

/** Whether the type-15 switch part holds these conditions and this option word. */
bool SameConditions(int x, int y, int z, int part, const int* lens, const uint32_t* const* toks, uint32_t option) {
  int ol[3];
  uint32_t ot[3][WEI_COND_MAX], oo = 0;
  if (GetWeiTyp15Dat(x, y, z, part, ol, ot, &oo) != 0 || oo != (option & 0xFF)) return false;
  for (int i = 0; i < 3; i++)
    if (ol[i] != lens[i] || (lens[i] > 0 && memcmp(ot[i], toks[i], sizeof(uint32_t) * (size_t)lens[i]) != 0))
      return false;
  return true;
}

/** The data of a type dialog after AddWei: when it is refused, the cell is put back and the failure shown. */
int Refused(const WeiUndo& undo, int x, int y, int z, int part, int box) {
  WeiUndoRestore(&undo, x, y, z, part);
  ErrorBox(box, 8005);
  return 140;
}

}  // namespace

uint32_t WeiBranchPictogram(const uint32_t* dirs, int branch) {
  if (branch < 1 || branch > 3 || !dirs[branch]) return 0;
  return ((dirs[0] | dirs[1] | dirs[2] | dirs[3]) & 0xFF) | (dirs[branch] & 0xFF) << 8;
}

std::wstring WeiNrCaption(int textId, int32_t nr) {
  const wchar_t* fmt = GetText(textId);
  std::wstring out;
  bool done = false;
  for (const wchar_t* p = fmt ? fmt : L""; *p; p++) {
    if (p[0] == L'%' && p[1] == L'%') {
      out += L'%';
      p++;
    } else if (!done && p[0] == L'%' && (p[1] == L'i' || p[1] == L'u' || p[1] == L'd')) {
      out += std::to_wstring(nr);
      done = true;
      p++;
    } else {
      out += *p;
    }
  }
  return out;
}

//--- Undo

namespace {
size_t FixedDataSize(int typ) {
  switch (typ) {
    case 11: return sizeof(WeiTyp11);
    case 12: return sizeof(WeiTyp12);
    case 14: return sizeof(WeiTyp14);
    case 15: return sizeof(WeiTyp15);
    default: return 0;
  }
}
}  // namespace

void WeiUndoSave(WeiUndo* u, int x, int y, int z, int part) {
  *u = WeiUndo();
  if (const WeiRec* r = FindWeiAt(x, y, z, part)) {
    u->had = true;
    u->rec = *r;
    const uint8_t* data = (const uint8_t*)WeiData(r);
    u->data.assign(data, data + FixedDataSize(r->typ));
    if (WeiIsLinTyp(r->typ)) {
      const WeiTypLin* h = WeiTLin(r);
      u->decision = h->decision;
      int total = 0;
      for (int i = 0; i < 6; i++) total += u->lens[i] = h->len[i];
      u->words.assign(WeiLinWords(r), WeiLinWords(r) + total);
    }
  }
  int rx = x, ry = y, rz = z;
  uint32_t flags = 0, dirs = 0;
  u->rpType = IterRp(&rx, &ry, &rz, &flags, &dirs);
  if (u->rpType) {
    u->rpFlags = flags, u->rpDirs = dirs;
    u->rpKind = GetRpKind(x, y, z, 1);
    static const int kWhich[4] = {RP_L1, RP_L2, RP_D1, RP_D2};
    for (int i = 0; i < 4; i++) {
      const uint32_t* list = nullptr;
      u->rpLens[i] = GetRpData(x, y, z, &u->rpTime1, &u->rpTime3, &u->rpTime2, &u->rpWait, &u->rpCount, &u->rpAction,
                               &list, kWhich[i]);
      if (u->rpLens[i] > 0 && list) u->rpWords.insert(u->rpWords.end(), list, list + u->rpLens[i]);
      else u->rpLens[i] = 0;
    }
  }
}

bool WeiUndoSameLists(const int* notedLens, const std::vector<uint32_t>& noted, int count, const int* lens,
                      const uint32_t* words) {
  size_t n = 0;
  for (int i = 0; i < count; i++) {
    if (notedLens[i] != lens[i]) return false;
    n += (size_t)lens[i];
  }
  return n == noted.size() && (n == 0 || memcmp(words, noted.data(), sizeof(uint32_t) * n) == 0);
}

int WeiUndoRestore(const WeiUndo* u, int x, int y, int z, int part) {
  int rc = 0;
  if (u->had) {
    const WeiRec& o = u->rec;
    if (AddWei(x, y, z, o.pos, o.Ri0, o.Ri1, o.Ri2, o.Ri3, o.Nr, o.typ, part)) return 1;
    WeiRec* r = FindWeiAt(x, y, z, part);
    if (!r) return 1;
    r->pos = o.pos;
    memcpy(r->limit, o.limit, sizeof o.limit);
    if (!u->data.empty()) memcpy(WeiData(r), u->data.data(), u->data.size());
    if (WeiIsLinTyp(o.typ) &&
        !SetWeiDat(r, u->decision, u->lens[0], u->lens[1], u->lens[2], u->lens[3], u->lens[4], u->lens[5],
                   u->words.data()))
      rc = 1;
  } else {
    DelWei(x, y, z, part);
  }
  int rx = x, ry = y, rz = z;
  if (u->rpType && !IterRp(&rx, &ry, &rz, nullptr, nullptr)) {
    if (SetRp(x, y, z, u->rpKind, u->rpDirs, u->rpType) ||
        SetRpData(x, y, z, u->rpWords.data(), u->rpFlags, u->rpTime1, u->rpTime3, u->rpTime2, u->rpWait, u->rpCount,
                  u->rpAction, u->rpLens[3], u->rpLens[2], u->rpLens[1], u->rpLens[0]))
      rc = 1;
  }
  return rc;
}

//--- Type 11: counter

namespace {

/** What dialog 33 shows; kept as typed between openings. */
// A reset-time field: seven day names, a time and room to spare. Several single days ("Mon+Wed+Fri+Sun:6:00")
// did not fit 25 characters; shown empty, the entry was deleted by the next OK.
const int kResetCap = 64;

// Room for any stored number: a value beyond its field's range (an older or damaged file, a block text) is
// shown whole and meets the field's check, instead of coming back cut and passing it.
const int kNumberRoom = 12;

struct Typ11Form {
  wchar_t count[3][kNumberRoom];
  wchar_t pos[kNumberRoom];
  wchar_t time[3][kResetCap];
  wchar_t value[3][kNumberRoom];
};

/** The checks of OK: 0 and the values, or the first field in error (after its message). */
int CheckTyp11(const Typ11Form& f, bool three, int* c, int* p, uint32_t* t, int* v) {
  unsigned u[4];
  const wchar_t* nums[4] = {f.count[0], f.count[1], f.count[2], f.pos};
  for (int i = 0; i < 4; i++)
    if (!ReadU(nums[i], &u[i])) {
      ErrorBox(836, 8006);
      return 140 + i;
    }
  if (!three) u[2] = 0;
  if (int field = CountsField(u[0], u[1], u[2])) {
    ErrorBox(837, 21021);
    return field;
  }
  const unsigned sum = u[0] + u[1] + u[2];
  if (u[3] >= sum) {
    ErrorBox(873, 21058);
    return 143;
  }
  int err = 0;
  for (int k = 0; k < 3; k++) {
    t[k] = 0, v[k] = 0;
    const wchar_t* s = f.time[k];
    while (*s == L' ' || *s == L'\t') s++;
    if (!*s) continue;
    uint32_t time = 0;
    int end = 0;
    // Each time is read with its own message, also after an earlier entry failed.
    if (ParseZeit(f.time[k], nullptr, nullptr, 1, 1, &end, &time) > 0) {
      if (!err) err = 144 + 2 * k;
      continue;
    }
    t[k] = time & ~0xFFu;  // the seconds do not count
    if (!err) {
      int value = 0;
      // A reset position outside the cycle would leave the counter without a branch.
      if (!ReadFieldIntAuto(f.value[k], &value) || value < 0 || unsigned(value) >= sum) {
        ErrorBox(874, 21059);
        err = 145 + 2 * k;
        continue;
      }
      v[k] = value;
    }
    for (int j = 0; j < k; j++)
      if (t[j] != 0 && t[j] == t[k]) {
        t[k] = 0, v[k] = 0;
        break;
      }
  }
  if (err) return err;
  c[0] = int(u[0]), c[1] = int(u[1]), c[2] = int(u[2]);
  *p = int(u[3]);
  return 0;
}

}  // namespace

int EditWeiTyp11(int x, int y, int z, const uint32_t* dirs, int32_t nr, int part) {
  const bool three = ThreeBranches(dirs);
  int c[3] = {1, 1, three ? 1 : 0}, p = 0, v[3] = {0, 0, 0};
  uint32_t t[3] = {0, 0, 0};
  const WeiRec* old = FindWeiAt(x, y, z, part);
  if (old && old->typ == 11) GetWeiTyp11Dat(x, y, z, part, &c[0], &c[1], &c[2], &p, &t[0], &t[1], &t[2], &v[0], &v[1], &v[2]);
  if (!three) c[2] = 0;
  Typ11Form f = {};
  for (int k = 0; k < 3; k++) {
    Put(f.count[k], L"%2u", unsigned(c[k]));
    if (t[k]) {
      TimeMaskText(t[k], f.time[k], kResetCap, 0);
      Put(f.value[k], L"%u", unsigned(v[k]));
    }
  }
  Put(f.pos, L"%u", unsigned(p));
  wchar_t caption[128];
  swprintf(caption, 128, L"%ls %u)", GetText(21340), unsigned(nr));
  static const int kPics[3][2] = {{14, 30}, {92, 30}, {172, 30}};
  const uint8_t spin = DLG_EDIT_SPIN | DLG_EDIT_TRIM;
  int focus = -1;
  for (;;) {
    OptDesc d;
    CaptionText(d, caption, 41312, focus);
    for (int i = 0; i < 4; i++) d.Static(190 + i, uint16_t(21341 + i));
    d.Edit(140, f.count[0], FieldCapFor(f.count[0], 3), spin, 1, 99);
    d.Edit(141, f.count[1], FieldCapFor(f.count[1], 3), spin, 1, 99);
    d.Edit(142, f.count[2], FieldCapFor(f.count[2], 3), spin | (three ? 0 : DLG_EDIT_OFF), 1, 99);
    d.Static(194, 21345);
    d.Edit(143, f.pos, FieldCapFor(f.pos, 4), spin, 0, 297);
    for (int i = 0; i < 6; i++) d.Static(195 + i, uint16_t(21346 + i));
    static const uint16_t kValueText[3] = {21353, 21356, 21359};
    for (int k = 0; k < 3; k++) {
      if (k > 0) d.Static(201 + 2 * k - 1, uint16_t(kValueText[k - 1] + 1));
      d.Edit(144 + 2 * k, f.time[k], kResetCap, DLG_EDIT_TRIM);
      d.Static(201 + 2 * k, kValueText[k]);
      d.EditSpin(145 + 2 * k, f.value[k], FieldCapFor(f.value[k], 4), 0, 297);
    }
    const int rc = RunTyp(d, 33, x, y, z, dirs, kPics, 3);
    if (rc == kInfoBtn) {
      focus = -1;
      continue;
    }
    if (rc != 2) return 1;
    if ((focus = CheckTyp11(f, three, c, &p, t, v)) != 0) continue;
    WeiUndo undo;
    bool kept = false;
    int oc[3], op, ov[3];
    uint32_t ot[3];
    if (CreateTyped(&undo, x, y, z, dirs, nr, 11, part, 838, &kept)) return 2;
    const bool same = kept && GetWeiTyp11Dat(x, y, z, part, &oc[0], &oc[1], &oc[2], &op, &ot[0], &ot[1], &ot[2], &ov[0],
                                             &ov[1], &ov[2]) == 0 &&
                      memcmp(oc, c, sizeof oc) == 0 && op == p && memcmp(ot, t, sizeof ot) == 0 &&
                      memcmp(ov, v, sizeof ov) == 0;
    if (same) return 0;
    if (SetWeiTyp11Dat(x, y, z, part, c[0], c[1], c[2], p, t[0], t[1], t[2], v[0], v[1], v[2]) == 0) {
      if (kept) SetModified();  // this store marks nothing of itself
      return 0;
    }
    focus = Refused(undo, x, y, z, part, 838);
  }
}

//--- Type 12: weights

int EditWeiTyp12(int x, int y, int z, const uint32_t* dirs, int32_t nr, int part) {
  const bool three = ThreeBranches(dirs);
  int w[3] = {1, 1, three ? 1 : 0};
  const WeiRec* old = FindWeiAt(x, y, z, part);
  if (old && old->typ == 12) GetWeiTyp12Dat(x, y, z, part, &w[0], &w[1], &w[2]);
  if (!three) w[2] = 0;
  wchar_t text[3][kNumberRoom];
  for (int k = 0; k < 3; k++) Put(text[k], L"%2u", unsigned(w[k]));
  const std::wstring caption = WeiNrCaption(21440, nr);
  static const int kPics[3][2] = {{8, 34}, {78, 34}, {150, 34}};
  const uint8_t spin = DLG_EDIT_SPIN | DLG_EDIT_TRIM;
  int focus = -1;
  for (;;) {
    OptDesc d;
    CaptionText(d, caption.c_str(), 41317, focus);
    for (int i = 0; i < 4; i++) d.Static(190 + i, uint16_t(21441 + i));
    for (int k = 0; k < 3; k++)
      d.Edit(140 + k, text[k], FieldCapFor(text[k], 3), spin | (k == 2 && !three ? DLG_EDIT_OFF : 0), 1, 99);
    const int rc = RunTyp(d, 34, x, y, z, dirs, kPics, 3);
    if (rc == kInfoBtn) {
      focus = -1;
      continue;
    }
    if (rc != 2) return 1;
    unsigned u[3];
    focus = 0;
    for (int k = 0; k < 3 && !focus; k++)
      if (!ReadU(text[k], &u[k])) {
        ErrorBox(833, 8006);
        focus = 140 + k;
      }
    if (focus) continue;
    if (!three) u[2] = 0;
    if ((focus = CountsField(u[0], u[1], u[2])) != 0) {
      ErrorBox(834, 21021);
      continue;
    }
    WeiUndo undo;
    if (CreateTyped(&undo, x, y, z, dirs, nr, 12, part, 835)) return 2;
    if (SetWeiTyp12Dat(x, y, z, part, int(u[0]), int(u[1]), int(u[2])) == 0) return 0;
    focus = Refused(undo, x, y, z, part, 835);
  }
}

//--- Type 14: selection

namespace {

/** Rows of the state bits in the dialog, top down. */
const uint32_t kStateBits[4] = {4, 8, 1, 2};

/** K(b, g) in the twelve words. */
uint32_t& Mask(uint32_t* w, int b, int g) { return w[(b - 1) * 4 + (g - 1)]; }
uint32_t& StateMask(uint32_t* w, int b) { return w[(b - 1) * 4 + 3]; }

/** The radio offset of kind group g: 0 none, 1..3 a branch, 4 individual. */
int GroupChoice(uint32_t* w, int g, bool three) {
  const uint32_t k1 = Mask(w, 1, g) & kAllCats, k2 = Mask(w, 2, g) & kAllCats,
                 k3 = three ? Mask(w, 3, g) & kAllCats : 0;
  if (k1 == kAllCats) return 1;
  if (k2 == kAllCats) return 2;
  if (k3 == kAllCats) return 3;
  return (k1 | k2 | k3) ? 4 : 0;
}

/** The branch 1..3 of a state row, 0 none. */
int StateChoice(uint32_t* w, uint32_t bit, bool three) {
  for (int b = 1; b <= 3; b++)
    if ((b < 3 || three) && (StateMask(w, b) & bit)) return b;
  return 0;
}

}  // namespace

int EditWeiTyp14(int x, int y, int z, const uint32_t* dirs, int32_t nr, int part) {
  const bool three = ThreeBranches(dirs);
  uint32_t w[12] = {kAllCats, kAllCats, kAllCats};
  const WeiRec* old = FindWeiAt(x, y, z, part);
  if (old && old->typ == 14) GetWeiTyp14Dat(x, y, z, part, w);
  wchar_t caption[128];
  swprintf(caption, 128, L"%ls%i)", GetText(21480), int(nr));
  // Beside the rows of branches 1..3 of the kind groups and of the state rows (the rows of "none" come first).
  // The state rows start low (branch 1 at 172): below the state section's heading and the state columns'
  // headings, which take two lines so that their texts show whole.
  static const int kPics[6][2] = {{44, 50}, {44, 64}, {44, 78}, {44, 172}, {44, 186}, {44, 200}};
  for (;;) {
    OptDesc d;
    CaptionText(d, caption, 41320, -1);
    d.Static(190, 21481);
    d.Static(191, 21483);
    d.Static(192, 21484);
    for (int i = 0; i < 6; i++) d.Static(196 + i, uint16_t(21491 + i));
    // Every opening shows the masks as they are: choices not confirmed with OK are not kept.
    for (int g = 1; g <= 3; g++) {
      const int choice = GroupChoice(w, g, three);
      for (int i = 0; i < 5; i++) Radio(d, 400 + 5 * (g - 1) + i, i == choice, i == 3 && !three);
    }
    d.Static(202, 21488);
    for (int g = 0; g < 3; g++) d.TextOn(120 + g, uint16_t(21485 + g));
    d.Static(193, 21482);
    for (int i = 0; i < 8; i++) d.Static(203 + i, uint16_t(21497 + i));
    for (int row = 0; row < 4; row++) {
      const int choice = StateChoice(w, kStateBits[row], three);
      for (int i = 0; i < 4; i++) Radio(d, 415 + 4 * row + i, i == choice, i == 3 && !three);
    }
    const int rc = RunTyp(d, 36, x, y, z, dirs, kPics, 6);
    if (rc >= 120 && rc <= 122) {
      const int g = rc - 119;
      EditWeiTyp14Sel(x, y, z, &Mask(w, 3, g), &Mask(w, 2, g), &Mask(w, 1, g), g, dirs, nr);
      continue;
    }
    if (rc == kInfoBtn) continue;
    if (rc != 2) return 1;
    uint32_t n[12];
    memcpy(n, w, sizeof n);
    for (int g = 1; g <= 3; g++) {
      int choice = 0;
      for (int i = 0; i < 5; i++)
        if (d.Checked(400 + 5 * (g - 1) + i)) choice = i;
      if (choice == 4) continue;  // individual: the masks as they are
      for (int b = 1; b <= 3; b++) Mask(n, b, g) = b == choice ? kAllCats : 0;
    }
    for (int b = 1; b <= 3; b++) StateMask(n, b) = 0;
    for (int row = 0; row < 4; row++)
      for (int b = 1; b <= 3; b++)
        if (d.Checked(415 + 4 * row + b)) StateMask(n, b) |= kStateBits[row];
    WeiUndo undo;
    if (CreateTyped(&undo, x, y, z, dirs, nr, 14, part, 831)) return 2;
    if (SetWeiTyp14Dat(x, y, z, part, n) == 0) return 0;
    Refused(undo, x, y, z, part, 831);
  }
}

int EditWeiTyp14Sel(int x, int y, int z, uint32_t* k3, uint32_t* k2, uint32_t* k1, int g, const uint32_t* dirs,
                    int32_t nr) {
  const bool three = ThreeBranches(dirs);
  int rows[10];
  for (int r = 0; r < 10; r++) {
    const uint32_t bit = 1u << r;
    rows[r] = (*k1 & bit) ? 1 : (*k2 & bit) ? 2 : (three && (*k3 & bit)) ? 3 : 0;
  }
  wchar_t caption[160];
  swprintf(caption, 160, L"%ls %u %ls %ls", GetText(21560), unsigned(nr), GetText(21561), GetText(21561 + g));
  // Beside the branch rows, right of their labels: the labels are wide enough for their texts to show whole,
  // so the pictograms stand at x 44, clear of the labels' ends.
  static const int kPics[6][2] = {{44, 51}, {44, 65}, {44, 79}, {44, 131}, {44, 145}, {44, 159}};
  for (;;) {
    OptDesc d;
    CaptionText(d, caption, 41321, -1);
    d.Static(211, 21565);
    d.Static(212, 21565);
    for (int i = 0; i <= 20; i++) d.Static(190 + i, uint16_t(21566 + i));
    for (int r = 0; r < 10; r++)
      for (int i = 0; i < 4; i++) Radio(d, 400 + 4 * r + i, rows[r] == i, i == 3 && !three);
    const int rc = RunTyp(d, 37, x, y, z, dirs, kPics, 6);
    if (rc != 2 && rc != kInfoBtn) return 1;
    for (int r = 0; r < 10; r++)
      for (int i = 0; i < 4; i++)
        if (d.Checked(400 + 4 * r + i)) rows[r] = i;
    if (rc == kInfoBtn) continue;
    uint32_t m[4] = {0, 0, 0, 0};
    for (int r = 0; r < 10; r++) m[rows[r]] |= 1u << r;
    *k1 = m[1], *k2 = m[2], *k3 = m[3];
    return 0;
  }
}

//--- Type 15: signal conditions

int EditWeiTyp15(int x, int y, int z, const uint32_t* dirs, int32_t nr, int part) {
  const bool three = ThreeBranches(dirs);
  int lens[3] = {0, 0, 0};
  uint32_t toks[3][WEI_COND_MAX];
  uint32_t option = 0;
  const WeiRec* old = FindWeiAt(x, y, z, part);
  if (!old || old->typ != 15 || GetWeiTyp15Dat(x, y, z, part, lens, toks, &option)) lens[0] = lens[1] = lens[2] = 0;
  std::vector<wchar_t> text[3];
  for (int k = 0; k < 3; k++) {
    text[k].assign(kCondChars, 0);
    if (lens[k] > 0 && (k < 2 || three)) SigCondToText(text[k].data(), kCondChars, toks[k], lens[k]);
  }
  // The preferences are set once; later openings show them as chosen.
  int first = (option & 1) ? 1 : (option & 2) ? 2 : (three && (option & 4)) ? 3 : 0;
  int second = !three ? 0 : (option & 16) ? 1 : (option & 32) ? 2 : (option & 64) ? 3 : 0;
  const std::wstring caption = WeiNrCaption(21460, nr);
  static const int kPics[6][2] = {{0, 15}, {0, 40}, {0, 65}, {76, 124}, {76, 138}, {76, 152}};
  const uint8_t cond = DLG_EDIT_SPIN | DLG_EDIT_TRIM;
  int focus = -1;
  for (;;) {
    OptDesc d;
    CaptionText(d, caption.c_str(), 41319, focus);
    for (int k = 0; k < 3; k++) {
      d.Static(190 + k, uint16_t(21461 + k));
      d.Edit(140 + k, text[k].data(), kCondChars, cond | (k == 2 && !three ? DLG_EDIT_OFF : 0), SPIN_SIG_ANL,
             SPIN_SIG_ANL);
    }
    for (int i = 0; i < 4; i++) Radio(d, 400 + i, first == i, i == 3 && !three);
    for (int i = 0; i < 4; i++) Radio(d, 404 + i, second == i, !three);
    d.Static(193, 21468);
    d.Static(194, 21467);
    d.Static(195, 21465);
    d.Static(196, 21466);
    const int rc = RunTyp(d, 35, x, y, z, dirs, kPics, 6);
    if (rc != 2 && rc != kInfoBtn) return 1;
    for (int i = 0; i < 4; i++) {
      if (d.Checked(400 + i)) first = i;
      if (d.Checked(404 + i)) second = i;
    }
    if (rc == kInfoBtn) {
      focus = -1;
      continue;
    }
    focus = 0;
    for (int k = 0; k < 3 && !focus; k++) {
      if (k == 2 && !three) {
        lens[k] = 0;
        text[k][0] = 0;
        continue;
      }
      const int n = ParseSigCond(text[k].data(), toks[k]);
      if (n < 0) focus = 140 + k;
      else lens[k] = n;
    }
    if (focus) continue;
    WeiUndo undo;
    bool kept = false;
    if (CreateTyped(&undo, x, y, z, dirs, nr, 15, part, 866, &kept)) return 2;
    static const uint32_t kFirst[4] = {0, 1, 2, 4};
    uint32_t word = kFirst[first];
    if (three && first && second && second != first) word += kFirst[second] << 4;
    const uint32_t* lists[3] = {toks[0], toks[1], toks[2]};
    // The store takes a condition left empty (a switch of two branches has one) for a change: compared here.
    if (kept && SameConditions(x, y, z, part, lens, lists, word)) return 0;
    if (SetWeiTyp15Dat(x, y, z, part, lens, lists, word) == 0) return 0;
    focus = Refused(undo, x, y, z, part, 866);
  }
}
