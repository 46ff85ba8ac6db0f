/** @file dlg_tp.cpp The Tp point dialog, its options and the condition and timetable checks it shares with the Dwx point dialog. */
#include "dialogs/dlg_tp.h"

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_info.h"
#include "dialogs/optdlg.h"
#include "dialogs/tpshift.h"
#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "network/sig.h"
#include "network/timetab.h"
#include "objects/dwx.h"
#include "objects/info.h"
#include "objects/tp.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "views/palette.h"

namespace {

int gDefVar = 2;

const UINT kDlgKey = WM_USER + 2;  // keys the keyboard filter forwards to the running dialog
const int kHelpTp = 41341, kHelpTpOpt = 41342, kHelpScope = 41345;
const int kCondCap = 4001;
const int kPropCap = 145;
const int kSigNameCap = 21;
const int kResetCap = 64;  // a reset-time field: seven day names, a time and room to spare
const uint32_t kNewFlags = TPF_PASS3 | TPF_ARRIVAL;
const uint32_t kModeBits = TPF_PASS3 | TPF_PASS4 | TPF_PASS5 | TPF_MARK;
// The order in which the value bar offers the values of most Tp symbols.
const int kValueOrder[19] = {0, 1, 14, 15, 10, 2, 11, 3, 12, 4, 13, 5, 6, 7, 8, 9, 16, 17, 18};

int FirstDayIndex(int mask) {
  for (int i = 0; i < 7; i++)
    if (mask & (1 << i)) return i;
  return -1;
}

/** The working copy of one `EditTp` call. */
struct TpWork {
  wchar_t name[TP_NAME_MAX + 1] = L"", oldName[TP_NAME_MAX + 1] = L"";
  wchar_t cond[kCondCap] = L"";
  wchar_t condShown[kCondCap] = L"";  // the condition as it was shown when it did not fit its field
  bool condCut = false;
  std::vector<uint32_t> words;
  int wordCount = 0;
  uint32_t flags = kNewFlags;
  int aCount = 0, capacity = 0;
  WeekTime reset[6] = {};
  int32_t wait = 0;
  uint32_t sigElem = 0, dirs = 0;
  int value = 0;
  std::vector<unsigned char> slots;
  int masks[7] = {};
  int cur = 0;
  DayRow rows[DAY_ROWS];
  bool rowsLoaded = false;
  int posCount = 0, entryCount = 0;
  int focus = -1;
  bool changed = false;
  uint32_t barEntries[19] = {};
  uint32_t previews[3] = {};
  wchar_t caption[200] = L"";
};

/** Puts a group at its index; a different group that sat there moves to a free index, so no day gets lost. */
void PlaceGroup(int masks[7], int mask, int at) {
  int displaced = masks[at] & ~mask;
  masks[at] = mask;
  if (!displaced) return;
  int to = FirstDayIndex(displaced);
  if (masks[to] != 0) {
    for (to = 0; to < 7 && masks[to] != 0; to++) {
    }
  }
  if (to < 7) masks[to] = displaced;
}

/** The shown group became the days ticked: the days taken out form a group of their own. */
void Regroup(TpWork* w, int newMask) {
  const int old = w->masks[w->cur];
  if (newMask == old) return;
  const int removed = old & ~newMask;
  w->masks[w->cur] = 0;
  for (int& m : w->masks) m &= ~newMask;
  if (removed) PlaceGroup(w->masks, removed, FirstDayIndex(removed));
  if (newMask) {
    w->cur = FirstDayIndex(newMask);
    PlaceGroup(w->masks, newMask, w->cur);
  }
}

int CheckedRadio(DlgDesc* d, int first, int last) {
  for (int r = first; r <= last; r++)
    if (DlgTicked(d, r)) return r;
  return first;
}

int ModeRadio(uint32_t flags) {
  if (flags & TPF_MARK) return 407;
  if (flags & TPF_PASS3) return 403;
  if (flags & TPF_PASS4) return 404;
  if (flags & TPF_PASS5) return 405;
  return 406;
}
uint32_t ModeFlags(int radio) {
  switch (radio) {
    case 407: return TPF_MARK | TPF_PASS3;
    case 403: return TPF_PASS3;
    case 404: return TPF_PASS4;
    case 405: return TPF_PASS5;
  }
  return 0;
}

/** The name of the linked signal element into name; an element that no longer exists is unlinked. */
void SigElemNameOf(uint32_t* sigElem, wchar_t* name) {
  name[0] = 0;
  if (*sigElem && GetSigElemName(*sigElem, name) != 0) {
    name[0] = 0;
    *sigElem = 0;
  }
}

/** A signal element that a Tp may consult, by name: its number, 0 when the name names none of types. */
uint32_t FindTpSigElem(const wchar_t* name, int withType2) {
  int32_t n = FindSigName(name);
  if (n >= 0) return 0;
  int type = GetSigElemTypeNr((uint32_t)-n);
  if (type == 1 || type == 3 || type == 4 || (withType2 && type == 2)) return (uint32_t)-n;
  return 0;
}

/** A reset time from outside brought into range: no days means every day, 24:00 is 0:00, the rest out of range is none. */
WeekTime NormPastedTime(uint32_t t) {
  if (t == 0) return 0;
  // Bits 0..6 of the day byte are the weekdays; bit 7 names no day and is dropped, so that a pasted time is
  // the same word as the same time typed into the options dialog, which compares reset times word by word
  // (a repeated time becomes 0) as the dialog compares its working copy with the stored point.
  unsigned day = t >> 24 & 0x7F, h = t >> 16 & 0xFF, m = t >> 8 & 0xFF, s = t & 0xFF;
  if (day == 0) day = 127;
  if (h == 24 && m == 0) h = 0;
  if (h > 23 || m > 59 || s > 59) return 0;
  return MakeWeekTime(day, h, m, s);
}

/** The fields of a pasted property line; only the fields it holds change the working copy. */
void ApplyPastedProps(TpWork* w, const wchar_t* prop) {
  unsigned f = 0, t[6] = {};
  int count = 0, cap = 0, wait = 0;
  int n = swscanf(prop, L"%x,%i,%i,%x,%x,%x,%x,%x,%x,%i,", &f, &count, &cap, &t[0], &t[1], &t[2], &t[3], &t[4],
                  &t[5], &wait);
  if (n >= 1) {
    w->flags &= ~0x2EDu;
    if (f & TPF_PASS3) w->flags |= TPF_PASS3;
    else if (f & TPF_PASS4) w->flags |= TPF_PASS4;
    else if (f & TPF_PASS5) w->flags |= TPF_PASS5;
    w->flags |= f & (TPF_NO_EVENT | TPF_A_NO32 | TPF_A_NO3);
  }
  // Compared unsigned: a negative capacity or count keeps the old one.
  if (n >= 3 && (unsigned)cap <= TP_A_MAX) w->capacity = cap;
  if (n >= 2 && (unsigned)count <= (unsigned)w->capacity) w->aCount = count;
  if (w->aCount > w->capacity) w->aCount = w->capacity;  // a smaller capacity never leaves a count it cannot hold
  for (int i = 0; i < 6; i++)
    if (n >= 4 + i) w->reset[i] = NormPastedTime(t[i]);
  if (n >= 10) {
    if (wait == -1) {
      w->flags &= ~(uint32_t)TPF_SPEED;
      w->wait = 0;
    } else {
      w->flags |= TPF_SPEED;
      w->wait = wait >= 1 && wait <= TP_SPEED_MAX ? wait : 0;
    }
  }
  const wchar_t* q1 = wcschr(prop, L'"');
  const wchar_t* q2 = q1 ? wcschr(q1 + 1, L'"') : nullptr;
  if (q2) {
    wchar_t sig[kPropCap];
    size_t len = (size_t)(q2 - q1 - 1);
    wcsncpy(sig, q1 + 1, len);
    sig[len] = 0;
    w->sigElem = FindTpSigElem(sig, 1);
  }
}

/** Packs the shown rows into the days of mask; on a fault the focus goes to the row. */
bool PackRows(TpWork* w, int mask) {
  int bad = 0;
  if (PackDayTimetable(w->rows, mask, &bad, 1, w->slots.data()) == 0) return true;
  w->focus = 142 + (bad >= 0 && bad < DAY_ROWS ? bad : 0);
  return false;
}

/** The day groups anew from the timetable, today's group shown. */
void RebuildGroups(TpWork* w) {
  UhrState u;
  GetUhrState(&u);
  w->cur = FindDayGroup(w->slots.data(), w->masks, u.weekday);
  if (w->cur < 0) w->cur = 0;
  w->rowsLoaded = false;
}

/** The property line of the clipboard copy. */
void PropLine(TpWork* w, wchar_t* prop) {
  wchar_t sig[kSigNameCap];
  SigElemNameOf(&w->sigElem, sig);
  swprintf(prop, kPropCap, L"%x,%u,%u,%x,%x,%x,%x,%x,%x,%i,\"%ls\"", w->flags, (unsigned)w->aCount,
           (unsigned)w->capacity, w->reset[0], w->reset[1], w->reset[2], w->reset[3], w->reset[4], w->reset[5],
           (w->flags & TPF_SPEED) ? w->wait : -1, sig);
}

/** Dialog 45: 120 the whole Tp takes the name, 121 this position only, anything else back to dialog 42. */
int AskNameScope() {
  OptDesc d;
  d.Caption(21870, kHelpScope, -1);
  d.Static(190, 21871);
  d.Static(191, 21872);
  d.TextOn(120, 21873);
  d.TextOn(121, 21874);
  d.Put((uint8_t)DLG_HELP);
  d.Put((uint8_t)DLG_CANCEL);
  return RunOptDialog(nullptr, 45, DlgF_Einfach, d.get());
}

enum Apply { APPLY_NO, APPLY_YES, APPLY_BACK };

/** Whether this dialog's condition and timetable go with the new name. */
Apply DecideApply(const TpWork* w, int x, int y, int z, bool whole) {
  if (StrCmpEx(w->name, w->oldName, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) return APPLY_YES;
  int px = 0, py = 0, pz = 0;
  if (GetTpPosByName(w->name, &px, &py, &pz) != 0) return APPLY_YES;
  if (px == x && py == y && pz == z) return APPLY_YES;
  if (whole) {
    ErrorBox(888, 21854);
    return APPLY_BACK;
  }
  wchar_t text[400];
  FormatNames(text, 400, GetText(21855), w->name, nullptr);
  if (MsgDialog(text, GetText(21856), 889, 131) != MSG_YES) return APPLY_BACK;
  const wchar_t* old = w->oldName;
  while (IsBlankCh(*old)) old++;
  FormatNames(text, 400, GetText(21857), old, w->name);
  switch (MsgDialog(text, GetText(21858), 890, 131)) {
    case MSG_YES: return APPLY_YES;
    case MSG_NO: return APPLY_NO;
  }
  return APPLY_BACK;
}

/** The name field after OK: 0 read into the name, else its message was shown. */
int TakeName(TpWork* w) {
  wchar_t tok[TP_NAME_MAX + 1], bad = 0;
  int rc = ParseToken(w->name, tok, nullptr, &bad, TP_NAME_MAX);
  if (rc == 0) {
    wcscpy(w->name, tok);
    return 0;
  }
  if (rc == 1) {
    ErrorBox(882, 21040);
  } else if (rc == 2) {
    wchar_t text[200];
    swprintf(text, 200, L"%ls \"%lc\"", GetText(21041), (wint_t)bad);
    ErrorBoxText(883, text);
  } else if (rc == 3) {
    ErrorBox(884, 21042);
  } else {
    ErrorBox(885, 21043);
  }
  return 1;
}

/** Builds the descriptor of dialog 42 on the working copy (the items that change are set before each showing). */
void BuildTpDesc(OptDesc* d, TpWork* w, uint32_t code, int lo, int hi) {
  DlgCaptionItem c = {};
  c.type = DLG_CAPTION_STR;
  c.text = w->caption;
  c.help = kHelpTp;
  c.focus = -1;
  d->Put(c);
  d->Static(190, 21821);
  d->Edit(140, w->name, TP_NAME_MAX + 1, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_TP, SPIN_TP);
  d->Static(217, 21838);
  // The direction radios with a pictogram beside each (a cell code, then the two direction masks).
  // Level with the radios of template 42 (y 4, 14, 24), so that each pictogram stands beside its own radio.
  AddDirChoice(d, 400, code, w->dirs, 280, 4, w->previews);
  d->Static(221, 21829);
  const int count = hi - lo + 1;
  int index = 0;
  for (int i = 0; i < count; i++) {
    const int v = (code >= 0x1C00 && code <= 0x1FFF) ? lo + i : kValueOrder[i];
    w->barEntries[i] = (uint32_t)v << 16 | (code & 0xFFFF);
    if (v == w->value) index = i;
  }
  DlgPreviewSelItem bar = {};
  bar.type = DLG_PREVIEW_SEL;
  bar.control = 340;
  // Two rows high, between the direction previews above and the condition field below.
  bar.x = 280;
  bar.y = 38;
  bar.height = 32;
  bar.count = count;
  bar.index = index;
  bar.page = 5;
  bar.entries = w->barEntries;
  bar.flags = 1;
  d->Put(bar);
  d->Static(191, 21822);
  d->Edit(141, w->cond, kCondCap, DLG_EDIT_TRIM);
  for (int i = 0; i < 7; i++) d->Button(DLG_CHECK, 470 + i, (uint16_t)(17021 + i), false);
  d->TextOn(124, 21830);
  d->TextOn(125, 21831);
  d->Static(192, 21823);
  d->Static(220, 21824);
  for (int h = 0; h < DAY_ROWS; h++) d->Static(193 + h, (uint16_t)(18100 + h));
  for (int h = 0; h < DAY_ROWS; h++) d->EditSpin(142 + h, w->rows[h], DAY_ROW_CAP, 0, 59);
  d->Static(218, 21842);
  d->Static(219, 21843);
  for (int r = 403; r <= 407; r++) d->Button(DLG_RADIO, r, (uint16_t)(21844 + r - 403), false);
  d->TextOn(120, 21850);
  d->TextOn(121, 21851);
  d->TextOn(103, 2201);
  d->OkHelpCancel();
  d->TextOn(104, 2211);
  d->TextOn(105, 2210);
}

/** Opens the working copy from the position at the cell, or as a new position. */
bool LoadWork(TpWork* w, int x, int y, int z) {
  try {
    w->slots.assign((size_t)7 * SAZEIT_SLOT, 0);
    w->words.assign(LINCOND_MAX, 0);
  } catch (...) {
    return false;
  }
  if (GetTpNr(x, y, z) < 0) {
    MakeTpName(w->name);
    w->value = gDefVar;
    w->reset[0] = MakeWeekTime(127, 3, 0, 0);
    for (int d = 0; d < 7; d++) {
      unsigned char* s = &w->slots[(size_t)d * SAZEIT_SLOT];
      s[0] = (unsigned char)(1 << d), s[1] = 255, s[2] = 0;
    }
  } else {
    int len = 0;
    GetTp(x, y, z, nullptr, nullptr, &len, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, nullptr);
    if (len > LINCOND_MAX) w->words.resize((size_t)len);
    int posM1 = 0, nr = 0;
    GetTp(x, y, z, w->slots.data(), w->words.data(), &w->wordCount, &posM1, &nr, &w->sigElem, &w->wait, w->reset,
          &w->capacity, &w->aCount, &w->dirs, &w->flags, w->name);
    w->posCount = posM1 + 1;
    w->value = GetTpPosVal(x, y, z);
    // A condition longer than its field stays as stored unless the field is edited.
    w->condCut = LinCondToText(w->cond, kCondCap, w->words.data(), LinCondTextOpt(0), 1, w->wordCount) != 0;
    if (w->condCut) wcscpy(w->condShown, w->cond);
  }
  wcscpy(w->oldName, w->name);
  return true;
}

/** Whether the position at the cell already holds what w would store (with its condition and timetable when asked). */
bool SameAsStored(const TpWork* w, int x, int y, int z, bool withCondAndSched) {
  // Asked whether the position is there: flags with bit 31 (a file, a block text) read negative.
  if (GetTpNr(x, y, z) < 0) return false;
  int len = 0;
  GetTp(x, y, z, nullptr, nullptr, &len, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr);
  std::vector<unsigned char> slots;
  std::vector<uint32_t> words;
  try {
    slots.assign((size_t)7 * SAZEIT_SLOT, 0);
    words.assign((size_t)(len > 0 ? len : 1), 0);
  } catch (...) {
    return false;
  }
  uint32_t sigElem = 0, dirs = 0, flags = 0;
  int32_t wait = 0;
  WeekTime reset[6] = {};
  int capacity = 0, aCount = 0;
  wchar_t name[TP_NAME_MAX + 1] = L"";
  GetTp(x, y, z, slots.data(), words.data(), &len, nullptr, nullptr, &sigElem, &wait, reset, &capacity, &aCount, &dirs,
        &flags, name);
  if (sigElem != w->sigElem || wait != w->wait || memcmp(reset, w->reset, sizeof reset) != 0 ||
      capacity != w->capacity || aCount != w->aCount || dirs != w->dirs || flags != w->flags ||
      GetTpPosVal(x, y, z) != w->value || wcscmp(name, w->name) != 0)
    return false;
  if (!withCondAndSched) return true;
  if (len != w->wordCount || (len > 0 && memcmp(words.data(), w->words.data(), sizeof(uint32_t) * (size_t)len) != 0))
    return false;
  // Days that differ only in the days grouped with them store the same timetable.
  for (int d = 0; d < 7; d++)
    if (SaZeitCmpDay(&slots[(size_t)d * SAZEIT_SLOT], &w->slots[(size_t)d * SAZEIT_SLOT]) > 1) return false;
  return true;
}

/** The OK steps: 2 stored (or nothing to store), 0 show the dialog again. */
int ConfirmTp(TpWork* w, DlgDesc* d, int x, int y, int z, uint32_t code, int newMask) {
  w->dirs = DirBitsOfRadio(code, CheckedRadio(d, 400, 402));
  const DlgPreviewSelItem bar = DlgItemAs<DlgPreviewSelItem>(DlgFindItem(d, 340));
  const int index = bar.index >= 0 && bar.index < bar.count ? bar.index : 0;
  w->value = (int)(w->barEntries[index] >> 16);
  if (w->value != gDefVar) {
    gDefVar = w->value;
    DrawPaletteBar(nullptr);
  }
  if (TakeName(w)) {
    w->focus = 140;
    return 0;
  }
  bool whole = false;
  const bool caseOnly = StrCmpEx(w->name, w->oldName, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0 &&
                        StrCmpEx(w->name, w->oldName, SCMP_SKIPBLANKS) != 0;
  if (w->posCount > 1 && !caseOnly && StrCmpEx(w->name, w->oldName, SCMP_NOCASE | SCMP_SKIPBLANKS) != 0) {
    const int r = AskNameScope();
    if (r == 120) whole = true;
    else if (r != 121) return 0;
  }
  // Names are found regardless of letter case: a case-only change is a rename of the whole Tp, even of a single position.
  if (caseOnly && w->posCount > 0) whole = true;
  const Apply apply = DecideApply(w, x, y, z, whole);
  if (apply == APPLY_BACK) return 0;
  if (apply == APPLY_YES) {
    int bad = 0, rc;
    if (w->condCut && wcscmp(w->cond, w->condShown) == 0)
      rc = PackDayTimetable(w->rows, newMask, &bad, 1, w->slots.data());
    else
      rc = CheckCondAndRows(w->cond, w->rows, newMask, &w->wordCount, w->words.data(), w->slots.data(), &bad);
    if (rc) {
      w->focus = bad > 23 ? 141 : 142 + bad;
      return 0;
    }
  }
  // Storing what the position holds would only mark the layout changed.
  if (!whole && SameAsStored(w, x, y, z, apply == APPLY_YES)) return 2;
  auto store = whole ? RenameTpMsg : SetTpPosMsg;
  if (store(x, y, z, w->sigElem, w->wait, w->reset, w->capacity, w->aCount, w->value, w->dirs, w->flags, w->name)) {
    w->focus = 140;
    return 0;
  }
  w->changed = true;
  SetModified();
  if (apply == APPLY_YES && StoreCondAndSched(x, y, z, w->slots.data(), w->wordCount, w->words.data())) {
    w->focus = 140;
    return 0;
  }
  SetModified();
  return 2;
}

}  // namespace

int GetTpDefVar() { return gDefVar; }
int SetTpDefVar(int v) { return v < 0 || v > 18 ? 1 : (gDefVar = v, 0); }

int DirRadio(uint32_t code, uint32_t dirs) {
  const uint32_t a = 1u << (code & 7), b = 1u << ((code & 7) ^ 1);
  if ((dirs & a) && (dirs & b)) return 402;
  if (dirs & b) return (dirs & a) ? 402 : 401;
  return 400;
}

uint32_t DirBitsOfRadio(uint32_t code, int radio) {
  const uint32_t a = 1u << (code & 7), b = 1u << ((code & 7) ^ 1);
  return radio == 401 ? b : radio == 402 ? (a | b) : a;
}

void FormatNames(wchar_t* out, int size, const wchar_t* fmt, const wchar_t* a, const wchar_t* b) {
  if (size < 1) return;
  const wchar_t* args[2] = {a, b};
  int used = 0, next = 0;
  auto put = [&](wchar_t ch) {
    if (used < size - 1) out[used++] = ch;
  };
  for (const wchar_t* p = fmt ? fmt : L""; *p; p++) {
    if (p[0] == L'%' && p[1] == L's' && next < 2 && args[next]) {
      for (const wchar_t* s = args[next]; *s; s++) put(*s);
      next++;
      p++;
    } else {
      put(*p);
    }
  }
  out[used] = 0;
}

INT_PTR CALLBACK DlgF_EditTp(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kDlgKey) {
    if (wp >= VK_F2 && wp <= VK_F8) NuEndDialog(hwnd, (INT_PTR)(131 + (wp - VK_F2)));
    return TRUE;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

int CheckCondAndRows(const wchar_t* cond, const DayRow* rows, int mask, int* count, uint32_t* words,
                     unsigned char* slots, int* badRow) {
  const int n = ParseLinCond(cond, words, slots ? 2 : 3, 0, 0, nullptr);
  if (n < 0) {
    if (badRow) *badRow = 24;
    return 9;
  }
  *count = n;
  if (slots) return PackDayTimetable(rows, mask, badRow, 1, slots);
  return 0;
}

int StoreCondAndSched(int x, int y, int z, unsigned char* slots, int count, const uint32_t* words) {
  const int rc = slots ? SetTpLinSchedSlots(x, y, z, slots, words, count) : DwxSetItems(x, y, z, words, count);
  if (rc == 0) return 0;
  ErrorBox(860, 8005);
  return 8;
}

namespace {
TpDat MakeDat(uint32_t sigElem, int32_t wait, const WeekTime reset[6], int capacity, int aCount, int value,
              uint32_t dirs, uint32_t flags, const wchar_t* name) {
  TpDat d{};
  d.sigElem = sigElem;
  d.speed = wait;
  for (int i = 0; i < 6; i++) d.reset[i] = reset[i];
  d.maxA = capacity;
  d.aCount = aCount;
  d.form = value;
  d.dirs = dirs;
  d.flags = flags;
  d.name = name;
  return d;
}
}  // namespace

int SetTpPosMsg(int x, int y, int z, uint32_t sigElem, int32_t wait, const WeekTime reset[6], int capacity,
                int aCount, int value, uint32_t dirs, uint32_t flags, const wchar_t* name) {
  TpDat d = MakeDat(sigElem, wait, reset, capacity, aCount, value, dirs, flags, name);
  switch (SetTpDat(x, y, z, &d)) {
    case 0: return 0;
    case 10: ErrorBox(816, 21046); break;
    case 15: ErrorBox(818, 21047); break;
    default: ErrorBox(817, 8005); break;
  }
  return 1;
}

int RenameTpMsg(int x, int y, int z, uint32_t sigElem, int32_t wait, const WeekTime reset[6], int capacity,
                int aCount, int value, uint32_t dirs, uint32_t flags, const wchar_t* name) {
  TpDat d = MakeDat(sigElem, wait, reset, capacity, aCount, value, dirs, flags, name);
  if (SetTpAll(x, y, z, &d) == 0) return 0;
  ErrorBoxText(876, L"???");
  return 1;
}

int EditTpOptionen(uint32_t* flags, int* aCount, int* capacity, uint32_t* sigElem, int32_t* wait, WeekTime reset[6]) {
  // A reset time with several single days and seconds ("Mon+Wed+Fri:12:30:45") does not fit a 25-character
  // field: shown empty, it would be deleted by the next OK. The fields are wide enough for any day set, and the
  // number fields for any stored number.
  wchar_t count[12], cap[12], times[6][kResetCap], waitText[12] = L"", waitShown[12], sig[kSigNameCap];
  swprintf(count, 12, L"%d", *aCount);
  swprintf(cap, 12, L"%d", *capacity);
  for (int i = 0; i < 6; i++) {
    times[i][0] = 0;
    if (reset[i]) TimeMaskText(reset[i], times[i], kResetCap, 0);
  }
  if (*flags & TPF_SPEED) swprintf(waitText, 12, L"%d", *wait / 1000);
  wcscpy(waitShown, waitText);
  uint32_t sigNow = *sigElem;
  SigElemNameOf(&sigNow, sig);
  const uint8_t kSpin = DLG_EDIT_SPIN | DLG_EDIT_TRIM;
  OptDesc d;
  d.Caption(21220, kHelpTpOpt, -1);
  d.Static(190, 21221);
  d.Edit(140, count, FieldCapFor(count, 3), DLG_EDIT_SPIN, 0, TP_A_MAX);
  d.Static(191, 21222);
  d.Edit(141, cap, FieldCapFor(cap, 3), DLG_EDIT_SPIN, 0, TP_A_MAX);
  for (int i = 0; i < 3; i++) d.Static(192 + i, (uint16_t)(21223 + i));
  for (int i = 0; i < 6; i++) d.Edit(142 + i, times[i], kResetCap, DLG_EDIT_TRIM);
  const bool ticked[6] = {!(*flags & TPF_NO_EVENT), !(*flags & TPF_A_NO32), !(*flags & TPF_A_NO3),
                          (*flags & TPF_ARRIVAL) != 0, !(*flags & TPF_NO_SIDE), (*flags & TPF_TURN) != 0};
  for (int i = 0; i < 6; i++) d.Button(DLG_CHECK, 470 + i, (uint16_t)(21227 + i), ticked[i]);
  for (int i = 0; i < 3; i++) d.Static(200 + i, (uint16_t)(21233 + i));
  d.Edit(148, waitText, FieldCapFor(waitText, 4), kSpin, 0, 600);
  d.Static(205, 21236);
  d.Edit(155, sig, kSigNameCap, kSpin, SPIN_SIG_ELEM, SPIN_SIG_ELEM);
  d.OkHelpCancel();
  int focus = -1;
  for (;;) {
    d.SetFocus(focus);
    if (RunOptDialog(nullptr, 43, DlgF_Einfach, d.get()) != 2) return 1;
    focus = -1;
    int c = 0, k = 0;
    // The count, capacity and wait fields must each hold the number alone: "5x" gets the field's message, not 5.
    if (!ReadFieldInt(count, &c)) focus = 140;
    else if (!ReadFieldInt(cap, &k) || (unsigned)k > TP_A_MAX) focus = 141;
    else if ((unsigned)c > (unsigned)k) focus = 140;
    if (focus == 140) ErrorBox(877, 21060);
    if (focus == 141) ErrorBox(878, 21061);
    if (focus >= 0) continue;
    WeekTime t[6] = {};
    for (int i = 0; i < 6; i++) {
      if (!times[i][0]) continue;
      uint32_t v = 0;
      if (ParseZeit(times[i], nullptr, nullptr, 1, 1, nullptr, &v) > 0) focus = 142 + i;
      t[i] = v;
      for (int j = 0; j < i; j++)
        if (t[j] && t[j] == t[i]) t[i] = 0;
    }
    if (focus >= 0) continue;
    // The wait shows whole units: a stored wait of 12,500 or one beyond 600 units (a block text) stands while
    // its field is left as it was.
    const bool waitKept = FieldAsFilled(waitText, waitShown);
    bool waitOn = waitKept && (*flags & TPF_SPEED);
    int w = 0;
    if (!waitKept && waitText[0]) {
      if (!ReadFieldInt(waitText, &w) || w < 0 || w > TP_SPEED_MAX / 1000) {
        ErrorBox(786, 18038);
        focus = 148;
        continue;
      }
      waitOn = true;
    }
    uint32_t s = 0;
    if (sig[0] && (s = FindTpSigElem(sig, 0)) == 0) {
      wchar_t text[200];
      swprintf(text, 200, L"%ls: \"%ls\"", GetText(21039), sig);
      ErrorBoxText(881, text);
      focus = 155;
      continue;
    }
    *aCount = c;
    *capacity = k;
    for (int i = 0; i < 6; i++) reset[i] = t[i];
    uint32_t f = *flags & ~(uint32_t)(TPF_NO_EVENT | TPF_A_NO32 | TPF_A_NO3 | TPF_ARRIVAL | TPF_NO_SIDE | TPF_TURN |
                                       TPF_SPEED);
    if (!d.Checked(470)) f |= TPF_NO_EVENT;
    if (!d.Checked(471)) f |= TPF_A_NO32;
    if (!d.Checked(472)) f |= TPF_A_NO3;
    if (d.Checked(473)) f |= TPF_ARRIVAL;
    if (!d.Checked(474)) f |= TPF_NO_SIDE;
    if (d.Checked(475)) f |= TPF_TURN;
    if (waitOn) f |= TPF_SPEED;
    *flags = f;
    if (!waitKept) *wait = waitOn ? w * 1000 : 0;
    *sigElem = s;
    return 0;
  }
}

int EditTp(int x, int y, int z, uint32_t code) {
  int lo = 0, hi = 18;
  if (!IsTpSym(code, &lo, &hi)) return 1;
  std::unique_ptr<TpWork> w(new (std::nothrow) TpWork);
  if (!w || !LoadWork(w.get(), x, y, z)) return 1;
  RebuildGroups(w.get());
  std::unique_ptr<OptDesc> d(new (std::nothrow) OptDesc);
  if (!d) return 1;
  BuildTpDesc(d.get(), w.get(), code, lo, hi);
  for (;;) {
    if (!w->rowsLoaded) {
      w->entryCount = UnpackDayTimetable(w->slots.data(), FirstDayIndex(w->masks[w->cur]) + 1, w->rows);
      w->rowsLoaded = true;
    }
    for (int i = 0; i < 7; i++) DlgSetTicked(d->get(), 470 + i, (w->masks[w->cur] & (1 << i)) != 0);
    const int mode = ModeRadio(w->flags);
    for (int r = 403; r <= 407; r++) DlgSetTicked(d->get(), r, r == mode);
    DlgSetTextId(d->get(), 103, GetInfoLen(x, y, z) > 0 ? 2200 : 2201);
    swprintf(w->caption, 200, L"%ls (%ls %d, %ls %d, %ls %d%ls %d)", GetText(21810), GetText(21811), w->posCount,
             GetText(21812), w->entryCount, GetText(21813), w->aCount, GetText(21814), w->capacity);
    d->SetFocus(w->focus);
    w->focus = -1;
    const int r = RunOptDialog(nullptr, 42, DlgF_EditTp, d->get());
    w->flags &= ~kModeBits;
    w->flags |= ModeFlags(CheckedRadio(d->get(), 403, 407));
    int newMask = 0;
    for (int i = 0; i < 7; i++)
      if (DlgTicked(d->get(), 470 + i)) newMask |= 1 << i;
    Regroup(w.get(), newMask);
    switch (r) {
      case 103:
        EditInfoAtPos(x, y, z, 1);
        break;
      case 104: {
        if (!PackRows(w.get(), newMask)) break;
        wchar_t prop[kPropCap];
        PropLine(w.get(), prop);
        CopyObjProps(PROPS_TP, w->name, w->cond, prop, w->slots.data());
        break;
      }
      case 105: {
        wchar_t prop[kPropCap] = L"";
        if (PasteObjProps(PROPS_TP, w->name, TP_NAME_MAX + 1, kPropCap, prop, w->slots.data(), kCondCap, w->cond))
          break;
        ApplyPastedProps(w.get(), prop);
        RebuildGroups(w.get());
        break;
      }
      case 120:
        EditTpOptionen(&w->flags, &w->aCount, &w->capacity, &w->sigElem, &w->wait, w->reset);
        break;
      case 121:
        if (!PackRows(w.get(), newMask)) break;
        if (ShiftDayTimes(w->rows, 1) == 0 && PackRows(w.get(), newMask)) w->rowsLoaded = false;
        break;
      case 124:
      case 125:
        if (!PackRows(w.get(), newMask)) break;
        if (w->masks[w->cur] != 127) {
          for (int step = 0; step < 7; step++) {
            w->cur = r == 124 ? (w->cur + 1) % 7 : (w->cur + 6) % 7;
            if (w->masks[w->cur]) break;
          }
        }
        w->rowsLoaded = false;
        break;
      case 2:
        if (ConfirmTp(w.get(), d->get(), x, y, z, code, newMask) == 2) return 2;
        break;
      default:
        if (r >= 131 && r <= 137) {
          const int bit = 1 << (r - 131);
          if (newMask & bit) break;
          if (!PackRows(w.get(), newMask)) break;
          for (int i = 0; i < 7; i++)
            if (w->masks[i] & bit) w->cur = i;
          w->rowsLoaded = false;
          break;
        }
        return w->changed ? 2 : 1;
    }
  }
}
