/**
 * @file dlg_sigelem.cpp The signal element dialogs (90 type 10, 91 type 1, 92 type 4, 93 type 2, 94 type 3),
 * their variant chooser, and the variants, aspect indexes and texts remembered between openings.
 */
#include "dialogs/dlg_sigelem.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dialogs/deplists.h"
#include "dialogs/dlg_info.h"
#include "dialogs/dlg_siganl.h"
#include "dialogs/optdlg.h"
#include "dialogs/sigaliste.h"
#include "graphics/sympic.h"
#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "network/sigtxt.h"
#include "network/depref.h"
#include "objects/info.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "views/palette.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {
// The variant last stored for each element type, shared by all elements of that type. A new
// element opens with it, and `EditSigElem` updates it after OK.
int gVar1 = 0, gVar2 = 0, gVar3 = 0, gVar4 = 0, gVar10 = 0;

// `hi` is itself allowed. A value outside 0..hi returns 1 and leaves the former value in place, so
// the remembered variants stay within their type's range.
int Store(int* to, int v, int hi) {
  if (v < 0 || v > hi) return 1;
  *to = v;
  return 0;
}
}  // namespace

// The bound is checked before the cast, so `SigElemType` sees nothing at or above `CC_GRAFIK`. The
// result is remembered per type, not per code, so it can lie outside the range of this code;
// `EditSigElem` clamps it to first..last.
int GetSigElemDefVar(uint32_t code) {
  if (code >= CC_GRAFIK) return 0;
  switch (SigElemType((CellCode)code)) {
    case 1: return gVar1;
    case 2: return gVar2;
    case 3: return gVar3;
    case 4: return gVar4;
    case 10: return gVar10;
    default: return 0;
  }
}
// The upper limits here are the last variants of the types and must agree with the ranges in
// `SigVariantTexts`: 191 for type 1, 185 for type 2, 173 for type 3, 23 for type 4.
int SetSigElemDefVar1(int v) { return Store(&gVar1, v, 191); }
int SetSigElemDefVar2(int v) { return Store(&gVar2, v, 185); }
int SetSigElemDefVar3(int v) { return Store(&gVar3, v, 173); }
int SetSigElemDefVar4(int v) { return Store(&gVar4, v, 23); }
int SetSigElemDefVar10(int v) { return Store(&gVar10, v, 11); }
int GetSigElemDefVar1() { return gVar1; }
int GetSigElemDefVar2() { return gVar2; }
int GetSigElemDefVar3() { return gVar3; }
int GetSigElemDefVar4() { return gVar4; }
int GetSigElemDefVar10() { return gVar10; }

namespace {
// While this is 1, a new element keeps the edit texts of the last opening and takes some flags
// from `gFlagMemo`; while 0 it starts with empty fields.
int gStoreSigA = 0;
// Indexed by the type number itself, hence 11 places for types up to 10. The values 0..2 stand for
// the radio buttons 410..412.
int gAspectIdx[11] = {};  // by element type
uint32_t gFlagMemo = 0;
// Null means that `StoreSigElem` calls `SetSigElemData` directly.
SigElemStoreFn gStoreFn = nullptr;

// Returns 1 for a type without a remembered variant, the same result as for a value out of range.
int SetDefVarOfType(int type, int v) {
  switch (type) {
    case 1: return SetSigElemDefVar1(v);
    case 2: return SetSigElemDefVar2(v);
    case 3: return SetSigElemDefVar3(v);
    case 4: return SetSigElemDefVar4(v);
    case 10: return SetSigElemDefVar10(v);
    default: return 1;
  }
}
}  // namespace

int GetStoreSigA() { return gStoreSigA; }
void SetStoreSigA(int on) { gStoreSigA = on ? 1 : 0; }

int GetSigElemAspectIdx(int type) { return type >= 0 && type <= 10 ? gAspectIdx[type] : 0; }
// A type or index out of range is ignored without a message, so `BuildSigVariantList` can rely on
// an index of 0..2.
void SetSigElemAspectIdx(int type, int idx) {
  if (type >= 0 && type <= 10 && idx >= 0 && idx <= 2) gAspectIdx[type] = idx;
}
uint32_t GetSigElemFlagMemo() { return gFlagMemo; }
void SetSigElemFlagMemo(uint32_t flags) { gFlagMemo = flags; }
// Returns the former hook so that the caller can put it back afterwards; null restores the normal
// store.
SigElemStoreFn SetSigElemStoreHook(SigElemStoreFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  SigElemStoreFn old = gStoreFn;
  gStoreFn = fn;
  return old;
}

//--- The variant chooser

namespace {

// Bases of the variant groups in chooser order; the rest of each type's range follows in steps of 3.
const uint8_t kOrder1[24] = {0, 3, 60, 63, 6, 9, 12, 15, 18, 21, 30, 33, 24, 27, 54, 57, 36, 39, 66, 69, 42, 45, 48, 51};
// Each of the three tables is a permutation of the multiples of 3 below three times its length
// (72, or 48 for type 3). A missing or doubled base would drop a group from the chooser or show it
// twice.
const uint8_t kOrder2[24] = {0, 3, 6, 9, 12, 15, 18, 21, 30, 33, 24, 27, 54, 57, 36, 39, 60, 63, 42, 45, 48, 51, 66, 69};
const uint8_t kOrder3[16] = {0, 3, 6, 9, 12, 15, 18, 21, 30, 33, 24, 27, 42, 45, 36, 39};

// Gives the base variant of the k-th group for types 1 to 3. For type 1, k = 2 gives 60 from the
// table, while k = 24 is past its end and gives 72, the first variant the table does not cover.
int GroupBase(int type, int k) {
  const uint8_t* table = type == 1 ? kOrder1 : type == 2 ? kOrder2 : kOrder3;
  const int fixed = type == 3 ? 16 : 24;
  return k < fixed ? table[k] : 3 * k;  // after the table the groups follow in plain order
}

}  // namespace

// Lists one variant from each group of the code's range, the member being picked by the remembered
// aspect index, and packs it as variant << 16 | code. `index` receives the entry whose group
// contains v, or 0 if no group does. For type 1 with aspect index 0 and v = 61, where the order
// table applies, the group 60..62 is third, so index is 2 and that entry holds variant 60.
int BuildSigVariantList(uint32_t code, int v, uint32_t* entries, int* index) {
  if (index) *index = 0;
  int first = 0, last = 0;
  const int type = code < CC_GRAFIK ? SigElemType((CellCode)code, &first, &last) : 0;
  if (!type || !entries) return 0;
  const int n = last - first + 1;
  const int r = GetSigElemAspectIdx(type);
  const uint32_t low = code & 0xFFFF;
  int count = 0, at = 0;
  // Entries beyond `SIG_VARIANT_ENTRIES_MAX` are dropped, which keeps the caller's array from
  // overflowing. The group bounds are passed separately because v may be another member of the
  // group than the one listed.
  auto add = [&](int variant, int groupLo, int groupLen) {
    if (count >= SIG_VARIANT_ENTRIES_MAX) return;
    if (groupLo <= v && v < groupLo + groupLen) at = count;
    entries[count++] = (uint32_t)variant << 16 | low;
  };
  if (type == 10) {
    // Here the aspect index is the place within the group of three: with first = 0 and index 2 the
    // list is 2, 5, 8 and so on.
    for (int k = 0; k < n / 3; k++) add(first + 3 * k + r, first + 3 * k, 3);
  } else if (type == 4) {
    // For type 4, index 0 lists every second variant: 0, 2, 4 and so on when first is 0.
    if (r == 0) {
      for (int k = 0; k < n / 2; k++) add(first + 2 * k, first + 2 * k, 2);
    } else {
      // Indexes 1 and 2 take one variant in four: 1, 5, 9 or 3, 7, 11 when first is 0. With index
      // 1, v = 8 falls in the group 5..8 and selects the second entry; v = 0 lies before the first
      // group, so the selection stays at entry 0.
      const int off = r == 1 ? 1 : 3;
      for (int k = 0; k < n / 4; k++) add(first + off + 4 * k, first + off + 4 * k, 4);
    }
  } else {
    const bool plain = GetCodeKlasse(code) == 2;
    for (int k = 0; k < n / 3; k++) {
      const int base = plain ? first + 3 * k : GroupBase(type, k);
      // The two members after the base can stand in either order, so aspect bit 4 decides which
      // one belongs to index 1; index 2 takes the other. This keeps one radio button tied to one
      // aspect across the groups.
      const bool phase1 = (SigAspect(type, base + 1) & 4) != 0;
      const int variant = r == 0 ? base : r == 1 ? (phase1 ? base + 1 : base + 2) : (phase1 ? base + 2 : base + 1);
      add(variant, base, 3);
    }
  }
  if (index) *index = at;
  return count;
}

// Each buffer must hold `cap` characters. All three are written whenever cap is at least 1, so a
// type 10 variant or an unknown code empties the statics instead of leaving the former texts.
void SigVariantTexts(uint32_t entry, wchar_t* t193, wchar_t* t194, wchar_t* t195, int cap) {
  if (cap < 1) return;
  std::wstring s[3];  // statics 193, 194, 195
  const uint32_t code = entry & 0xFFFF;
  const int v = (int)(entry >> 16);
  const int t = code < CC_GRAFIK ? SigElemType((CellCode)code) : 0;
  if (t != 0 && t != 10) {
    const int a = SigAspect(t, v);
    s[2] = GetText((a & 2) ? 22071 : 22070);
    auto in = [&](int lo, int hi) { return v >= lo && v <= hi; };
    // For the numbered variants at the end of a range. Two groups of three share a number, counted
    // from 0: for type 1 with from = 72, variants 72..77 give 0 and 78..83 give 1. It sets the
    // texts itself and leaves `id` at 0. Without a symbol name, text 22064 stands in.
    auto numbered = [&](TextId id, int from) {
      const wchar_t* name = GetSymText(code, v, 0, 0, 1, 0);
      s[1] = name && name[0] ? name : GetText(22064);
      s[0] = std::wstring(GetText(id)) + L" " + std::to_wstring(((v - from) / 3) / 2);
    };
    TextId id = 0;
    if (t == 4) {
      // The range is cut into blocks of four, and every second block takes the other text.
      id = (in(4, 7) || in(12, 15) || in(20, 23)) ? 22052 : 22051;
    } else if (code >= 0x1C00 && code <= 0x1FFF) {
      // This code range goes before the type tests below, so its variants get one common text
      // whatever their number.
      id = 22050;
    } else if (t == 1) {
      if (v <= 11 || in(24, 41) || in(54, 59) || in(66, 71)) id = 22053;
      else if (in(12, 20)) id = 22054;
      else if (in(21, 23)) id = 22056;
      else if (in(42, 47)) id = 22057;
      else if (in(48, 53)) id = 22058;
      else if (in(60, 65)) id = 22059;
      else if (in(72, 191)) numbered(22061, 72);
    } else if (t == 2) {
      if (v <= 11 || in(24, 41) || in(54, 65)) id = 22053;
      else if (in(12, 20)) id = 22054;
      else if (in(21, 23)) id = 22056;
      else if (in(42, 47)) id = 22057;
      else if (in(48, 53)) id = 22058;
      else if (in(66, 185)) numbered(22062, 66);
    } else if (t == 3) {
      if (v <= 11 || in(24, 53)) id = 22053;
      else if (in(12, 20)) id = 22054;
      else if (in(21, 23)) id = 22056;
      else if (in(54, 173)) numbered(22063, 54);
    }
    // An `id` of 0 means `numbered` has already filled s[1], which must not be overwritten.
    if (id) s[1] = GetText(id);
  }
  wchar_t* out[3] = {t193, t194, t195};
  for (int i = 0; i < 3; i++) {
    // A longer text is cut to cap - 1 characters; `copy` writes no terminator, so the 0 is set
    // separately.
    const size_t n = s[i].size() < (size_t)cap - 1 ? s[i].size() : (size_t)cap - 1;
    s[i].copy(out[i], n);
    out[i][n] = 0;
  }
}

namespace {
// The entry the chooser stands on, or 0 when there is no chooser or it is empty. An index outside
// the list is pulled to the nearest end, so the array is not read out of bounds.
uint32_t CurrentEntry(DlgDesc* desc) {
  const uint8_t* item = DlgFindItem(desc, 340);
  if (!item || item[0] != DLG_PREVIEW_SEL) return 0;
  const DlgPreviewSelItem bar = DlgItemAs<DlgPreviewSelItem>(item);
  if (!bar.entries || bar.count < 1) return 0;
  const int i = bar.index < 0 ? 0 : bar.index >= bar.count ? bar.count - 1 : bar.index;
  return bar.entries[i];
}
}  // namespace

// Reads the selection from the descriptor, so call it after the chooser's index or entries have
// changed.
void DescribeSigVariant(HWND dlg, DlgDesc* desc) {
  const int cap = 200;
  wchar_t t[3][cap];
  SigVariantTexts(CurrentEntry(desc), t[0], t[1], t[2], cap);
  for (int i = 0; i < 3; i++) NuSetDlgItemText(dlg, 193 + i, t[i]);
}

//--- The element dialog

namespace {

const UINT kDlgKey = WM_USER + 2;  // keys the keyboard filter forwards to the running dialog
const int kNameCap = SIG_NAME_MAX + 1;
const int kLinkCap = SIG_NAME_MAX + 1;
const int kCondCap = 4200;
// The longest list: 100 names of 20 characters, each with its "+" and its ",".
const int kListCap = SIG_LIST_MAX * (SIG_NAME_MAX + 2) + 1;
const int kLinCap = 4001, kPairCap = 4001;
const int kSecCap = 5, kDelayCap = 6;

// The edit texts kept between openings (a new element takes them while "Store_SigA" is on).
wchar_t gCond[kCondCap] = L"", gList1[kListCap] = L"", gList2[kListCap] = L"";
// Hold and link time are kept as text in seconds; `CheckSigElem` turns them into milliseconds.
wchar_t gHold[kSecCap] = L"0", gLink[kLinkCap] = L"", gLinkTime[kSecCap] = L"";
wchar_t gDelay1[kDelayCap] = L"", gDelay2[kDelayCap] = L"";

/** A text shown cut in its field, and the stored words it stands for while left unchanged. */
struct CutText {
  bool cut = false;
  std::vector<wchar_t> shown;
  // Call this right after the conversion to text, with the very buffer the field edits, so that a
  // later comparison detects a change by the user.
  void Take(bool isCut, const wchar_t* text) {
    cut = isCut;
    shown.assign(text, text + wcslen(text) + 1);
  }
  // `cut` must be tested first: before `Take` the vector is empty and its data is no string. A
  // text that was not cut gives false and is simply parsed again.
  bool Unchanged(const wchar_t* text) const { return cut && wcscmp(text, shown.data()) == 0; }
};

/** The working copy of one `EditSigElem` call. */
struct SigElemWork {
  int x = 0, y = 0, z = 0, type = 0, first = 0, last = 0;
  uint32_t code = 0, nr = 0;
  bool exists = false;
  wchar_t name[kNameCap + 1] = L"";
  // The dialog edits these buffers in place, as it does the shared texts above, so the working
  // copy must outlive the descriptor.
  wchar_t lin[kLinCap] = L"", pairsText[kPairCap] = L"";
  CutText condCut, list1Cut, list2Cut, linCut, pairCut;
  // The stored values as loaded.
  std::vector<uint32_t> oldTokens, oldLin, oldPairs;
  // Own copies, because the other dialogs opened from this one can change the stored element in
  // between.
  std::vector<int32_t> oldList1, oldList2;
  // The link as stored, not as typed: buttons 120 and 127 go by it, so an unconfirmed change in
  // field 160 has no effect on them.
  uint32_t link = 0;
  // The values of the OK checks.
  uint32_t tokens[SIG_TOKENS_MAX] = {};
  // `StoreSigElem` passes pointers to these arrays, and the matching counts are in
  // `SigElemResult`.
  int32_t list1[SIG_LIST_MAX] = {}, list2[SIG_LIST_MAX] = {};
  uint32_t linWords[LINCOND_MAX] = {}, pairs[DEP_PAIR_LIST_MAX] = {};
  uint32_t entries[SIG_VARIANT_ENTRIES_MAX] = {};
  int count = 0;
  DlgDesc* desc = nullptr;
};

// Set for the time of one dialog run and then put back to its former value, so a nested run does
// not leave the outer one without its working copy.
SigElemWork* gRun = nullptr;  // the working copy of the running dialog, for its procedure

void Put(wchar_t* buf, int cap, const wchar_t* fmt, int v) { swprintf(buf, (size_t)cap, fmt, v); }

template <class T>
std::vector<T> Copy(const T* from, int n, int max) {
  // A null pointer or a count of 0 or less gives an empty vector. Longer input is cut to `max`, so
  // the copy fits the fixed arrays it is later written back to.
  if (!from || n <= 0) return {};
  if (n > max) n = max;
  return std::vector<T>(from, from + n);
}

/** "%s: \"%s\"" of a text and a name, as the name messages show it. */
void NameBox(MsgNo number, TextId text, const wchar_t* name) {
  wchar_t msg[300];
  swprintf(msg, 300, L"%ls: \"%ls\"", GetText(text), name);
  ErrorBoxText(number, msg);
}

/** An integer field as "%i" reads it, the number alone; empty or unreadable gives false (and 0). */
bool ReadInt(const wchar_t* text, int* v) {
  *v = 0;
  return ReadFieldIntAuto(text, v);
}

/** Condition and lists of the stored element into the working copy and fields 141..143. */
void LoadLists(SigElemWork* w) {
  // Without stored data the fields keep their contents. Otherwise the words, the shared texts and
  // the cut marks are renewed together, since `Unchanged` is right only if all three come from the
  // same state. Unconfirmed edits in fields 141..143 are replaced.
  SigElemData d{};
  uint32_t nr = 0;
  if (!GetSigElemData(w->x, w->y, w->z, &d, &nr)) return;
  w->oldTokens = Copy(d.tokens, d.tokenCount, SIG_TOKENS_MAX);
  w->oldList1 = Copy(d.listA, d.listACount, SIG_LIST_MAX);
  w->oldList2 = Copy(d.listB, d.listBCount, SIG_LIST_MAX);
  w->list2Cut.Take(SigAnlListToText(gList2, kListCap, w->oldList2.data(), (int)w->oldList2.size()) != 0, gList2);
  w->list1Cut.Take(SigAnlListToText(gList1, kListCap, w->oldList1.data(), (int)w->oldList1.size()) != 0, gList1);
  w->condCut.Take(SigCondToText(gCond, kCondCap, w->oldTokens.data(), (int)w->oldTokens.size()) != 0, gCond);
}

/** The installations button 120 lists: of the condition, both lists and the linked element's; ended by 0. */
std::vector<int32_t> Collect(const SigElemWork* w) {
  std::vector<int32_t> out;
  auto tokens = [&](const uint32_t* t, int n) {
    // A condition also holds tokens that are not installation numbers; those outside
    // 1..`SIG_NR_MAX` are skipped.
    for (int i = 0; t && i < n; i++)
      if (t[i] >= 1 && t[i] <= SIG_NR_MAX) out.push_back((int32_t)t[i]);
  };
  auto list = [&](const int32_t* l, int n) {
    // List entries can be negative; the list wants the bare number, so -5 is collected as 5.
    for (int i = 0; l && i < n; i++)
      if (l[i] != 0) out.push_back(l[i] < 0 ? -l[i] : l[i]);
  };
  tokens(w->oldTokens.data(), (int)w->oldTokens.size());
  list(w->oldList1.data(), (int)w->oldList1.size());
  list(w->oldList2.data(), (int)w->oldList2.size());
  int lx = 0, ly = 0, lz = 0;
  SigElemData d{};
  if (w->link && GetSigElemPos(w->link, &lx, &ly, &lz) == 0 && GetSigElemData(lx, ly, lz, &d)) {
    tokens(d.tokens, d.tokenCount);
    list(d.listA, d.listACount);
    list(d.listB, d.listBCount);
  }
  // The closing 0 is added only to a list with content, so that `empty()` still tells
  // `EditSigElem` whether button 120 has something to show.
  if (!out.empty()) out.push_back(0);
  return out;
}

// Describes the items of all five templates in one list and switches off fields by type. It also
// has side effects: it sets the type's aspect index and can clear the delay texts.
void BuildDesc(OptDesc* d, SigElemWork* w, uint32_t flags, int variant, uint16_t caption, uint16_t help) {
  const int t = w->type;
  const bool t13 = t == 1 || t == 3, t1310 = t13 || t == 10;
  const uint8_t spin = DLG_EDIT_SPIN | DLG_EDIT_TRIM;
  d->Caption(caption, help, -1);
  d->Static(190, 22310);
  d->Edit(140, w->name, kNameCap, spin, SPIN_SIG_ELEM, SPIN_SIG_ELEM);
  d->Static(203, 22311);
  // The aspect of the current variant picks which member of each group the chooser lists.
  const int a = SigAspect(t, variant);
  const int i = (a & 4) ? 1 : (a & 8) ? 2 : 0;
  // Must come before `BuildSigVariantList`, which reads this index. Aspect bit 4 gives 1, bit 8
  // gives 2, neither gives 0, and the same number checks one of the radio buttons 410..412.
  SetSigElemAspectIdx(t, i);
  int index = 0;
  w->count = BuildSigVariantList(w->code, variant, w->entries, &index);
  d->PreviewSel(340, 70, 20, 48, w->entries, w->count, index, 10);  // three rows: a signal with its mast
  d->Preview(0, 120, 20, w->code);
  d->Static(204, 22312);
  for (int r = 0; r < 3; r++) d->Button(DLG_RADIO, 410 + r, (uint16_t)(22313 + r), r == i);
  d->Static(192, 22316);
  d->StaticStr(193, nullptr);
  d->StaticStr(194, nullptr);
  d->StaticStr(195, nullptr);
  DlgButtonItem b478{DLG_CHECK, 0, 478, 22317, 0, 0};
  b478.flags = (uint8_t)((t >= 1 && t <= 3 ? 0 : DLG_BTN_OFF) | ((t >= 1 && t <= 3 && (flags & SEF_SUBSTITUTE)) ? DLG_BTN_CHECKED : 0));
  d->Add(b478);
  d->Static(196, 22328);
  d->Edit(141, gCond, kCondCap, DLG_EDIT_SPIN | (t == 10 ? DLG_EDIT_OFF : 0), SPIN_SIG_ANL, SPIN_SIG_ANL);
  d->Button(DLG_CHECK, 470, 22329, (flags & SEF_BLINK_SWAP) != 0);
  d->Static(197, 22330);
  d->Static(198, 22331);
  d->Static(199, 22333);
  const uint8_t noList = (t == 2 || t == 4) ? DLG_EDIT_OFF : 0;
  // The delay buffers are shared by all types, so a value kept from another element would
  // otherwise stand in the switched-off fields.
  if (noList) gDelay1[0] = gDelay2[0] = 0;
  d->Edit(142, gList1, kListCap, DLG_EDIT_SPIN | noList, SPIN_SIG_ANL, SPIN_SIG_ANL);
  d->Static(220, 22336);
  d->Edit(170, gDelay1, kDelayCap, spin | noList, 0, 36000);
  d->Static(221, 22337);
  d->Static(200, 22334);
  d->Edit(143, gList2, kListCap, DLG_EDIT_SPIN | noList, SPIN_SIG_ANL, SPIN_SIG_ANL);
  d->Static(222, 22338);
  d->Edit(171, gDelay2, kDelayCap, spin | noList, 0, 36000);
  d->Static(223, 22337);
  d->Static(224, 22320);
  // Types 2 and 4 get 0, which matches none of the buttons 400..402. If both flags are set,
  // `SEF_COUNTED` wins.
  const int radio = !t1310 ? 0 : (flags & SEF_COUNTED) ? 402 : (flags & SEF_RESTRICTED) ? 401 : 400;
  for (int r = 400; r <= 402; r++) d->Button(DLG_RADIO, r, (uint16_t)(22321 + r - 400), r == radio);
  d->Static(207, 22340);
  d->Static(208, 22341);
  d->Edit(147, gHold, kSecCap, spin, 1, 600);
  d->Static(209, 22342);
  d->Static(210, 22345);
  d->Edit(160, gLink, kLinkCap, spin, SPIN_SIG_ELEM, SPIN_SIG_ELEM);
  d->TextOn(127, 22347);
  d->Static(211, 22346);
  d->Edit(161, gLinkTime, kSecCap, spin, 1, 600);
  d->Static(212, 22342);
  d->Static(205, 22350);
  d->Edit(145, w->lin, kLinCap, DLG_EDIT_SPIN, SPIN_CONDITION, SPIN_CONDITION);
  d->Button(DLG_CHECK, 472, 22351, (flags & SEF_LIN_EXCLUDE) != 0);
  d->Static(206, 22355);
  d->Edit(146, w->pairsText, kPairCap, DLG_EDIT_SPIN, SPIN_DEPOT_TRACK, SPIN_DEPOT_TRACK);
  d->Button(DLG_CHECK, 473, 22356, (flags & SEF_DEP_EXCLUDE) != 0);
  d->OkHelpCancel();
  d->TextOn(103, 2201);
  d->Static(213, 22360);
  d->TextOn(120, 22362);
  d->TextOn(121, 22363);
  d->TextOn(122, 22364);
}

/** The values of a confirmed dialog. */
struct SigElemResult {
  // The counts belong to the arrays in `SigElemWork`. `hold` and `linkTime` are in milliseconds,
  // while the delays keep the number typed.
  int tokenCount = 0, list1Count = 0, list2Count = 0, linLen = 0, pairCount = 0;
  int32_t hold = 0, linkTime = 0, delay1 = 0, delay2 = 0;
  uint32_t link = 0, flags = 0;
  int variant = 0;
};

/** The OK checks in their order; 0 when all passed, else the control to focus. */
int CheckSigElem(SigElemWork* w, DlgDesc* d, SigElemResult* r) {
  const int t = w->type;
  const bool t13 = t == 1 || t == 3, t1310 = t13 || t == 10, t134_10 = t1310 || t == 4;
  *r = SigElemResult();
  wchar_t name[kNameCap + 1] = L"";
  if (ParseToken(w->name, name, nullptr, nullptr, SIG_NAME_MAX) != 0) {
    ErrorBox(975, 22020);
    return 140;
  }
  if (t13 || t == 4) {
    // A cut text lacks its end, so parsing it would shorten the stored condition. If the user left
    // it alone, the stored tokens are taken instead. The lists, the linear condition and the pairs
    // below follow the same rule.
    if (w->condCut.Unchanged(gCond)) {
      r->tokenCount = (int)w->oldTokens.size();
      std::copy(w->oldTokens.begin(), w->oldTokens.end(), w->tokens);
    } else {
      r->tokenCount = ParseSigCond(gCond, w->tokens);
      if (r->tokenCount < 0) return 141;
    }
  }
  if ((t == 2 || t == 3) && gLink[0]) {
    wchar_t link[kLinkCap + 1] = L"";
    // If the text is no valid name it is taken as typed, so that the message can show it.
    if (ParseToken(gLink, link, nullptr, nullptr, SIG_NAME_MAX) != 0) wcsncpy(link, gLink, kLinkCap);
    const int32_t n = FindSigName(link);
    // `FindSigName` gives a negative number for a signal element. The element's own name meets
    // neither branch and leaves the link at 0.
    if (n < 0 && (uint32_t)-n != w->nr) {
      int lx = 0, ly = 0, lz = 0;
      const int lt = GetSigElemPos((uint32_t)-n, &lx, &ly, &lz) == 0 ? GetSigElemTypeNr((uint32_t)-n) : 0;
      // Only types 1, 3 and 4 can be linked to; an element whose position is not found counts as
      // type 0 and is refused too.
      if (lt != 1 && lt != 3 && lt != 4) {
        NameBox(979, 22022, link);
        return 160;
      }
      r->link = (uint32_t)-n;
    } else if (n >= 0) {
      NameBox(978, 22021, link);
      return 160;
    }
  }
  if (t13) {
    int n = 0;
    const bool read = ReadInt(gHold, &n);
    // An empty field or 0 means no hold time and passes without a note. "5" is stored as 5000;
    // "700" brings note 939 and leaves the hold time at 0.
    if (read && n != 0) {
      if (n < 1 || n > 600) NoteBox(939, 22025);
      else r->hold = n * 1000;
    } else if (!read && gHold[0] && !IsBlankCh(gHold[0])) {
      NoteBox(939, 22025);
    }
  }
  if (t == 2 || t == 3) {
    int n = 0;
    ReadInt(gLinkTime, &n);
    // Without a link an empty or zero time is no time at all; a given one must lie in range.
    if ((r->link || n != 0) && (n < 1 || n > 600)) {
      ErrorBox(949, 22007);
      return 161;
    }
    r->linkTime = n * 1000;
  }
  if (t1310) {
    if (w->list1Cut.Unchanged(gList1)) {
      r->list1Count = (int)w->oldList1.size();
      std::copy(w->oldList1.begin(), w->oldList1.end(), w->list1);
    } else {
      r->list1Count = ParseSigAnlList(gList1, w->list1);
      if (r->list1Count < 0) return 142;
    }
    if (w->list2Cut.Unchanged(gList2)) {
      r->list2Count = (int)w->oldList2.size();
      std::copy(w->oldList2.begin(), w->oldList2.end(), w->list2);
    } else {
      r->list2Count = ParseSigAnlList(gList2, w->list2);
      if (r->list2Count < 0) return 143;
    }
  }
  // The name must be free or already this element's own. A positive result means the name belongs
  // to something other than a signal element.
  const int32_t found = FindSigName(name);
  if (found > 0) {
    NameBox(976, 22005, name);
    return 140;
  }
  if (found < 0 && (uint32_t)-found != w->nr) {
    NameBox(977, 22019, name);
    return 140;
  }
  // The working copy takes the parsed name only now, so a refused one is still in the field as
  // typed.
  wcscpy(w->name, name);
  if (r->hold) r->flags |= SEF_EXTRA;
  if (t == 4 && DlgTicked(d, 470)) r->flags |= SEF_BLINK_SWAP;
  if (t >= 1 && t <= 3 && DlgTicked(d, 478)) r->flags |= SEF_SUBSTITUTE;
  if (t1310) {
    bool outOfRange = false, noList = false;
    // Gives 0 for an empty or zero field, and also when the value is out of range or its list is
    // empty. "40000" with a filled list sets `outOfRange`; "20" with an empty list sets `noList`.
    // The notes follow after both fields, so each appears at most once.
    auto delay = [&](const wchar_t* text, int listCount) {
      int v = 0;
      if (swscanf(text, L"%d", &v) != 1 || v == 0) return 0;
      if (v < 1 || v > 36000) {
        outOfRange = true;
        return 0;
      }
      if (listCount == 0) {
        noList = true;
        return 0;
      }
      return v;
    };
    r->delay1 = delay(gDelay1, r->list1Count);
    r->delay2 = delay(gDelay2, r->list2Count);
    if (r->delay1 || r->delay2) r->flags |= SEF_DELAYED;
    if (outOfRange) NoteBox(973, 22004);
    if (noList) NoteBox(974, 22009);
  }
  if (t134_10) {
    if (w->linCut.Unchanged(w->lin)) {
      r->linLen = (int)w->oldLin.size();
      std::copy(w->oldLin.begin(), w->oldLin.end(), w->linWords);
    } else {
      r->linLen = ParseLinCond(w->lin, w->linWords, 1, 0, 0, nullptr);
      if (r->linLen < 0) return 145;
    }
    // The exclude tick is kept even with an empty condition; the select flag needs at least one
    // word. The pairs below are treated alike.
    if (DlgTicked(d, 472)) r->flags |= SEF_LIN_EXCLUDE;
    else if (r->linLen > 0) r->flags |= SEF_LIN_SELECT;
    if (w->pairCut.Unchanged(w->pairsText)) {
      r->pairCount = (int)w->oldPairs.size();
      std::copy(w->oldPairs.begin(), w->oldPairs.end(), w->pairs);
    } else {
      r->pairCount = ParseDepGlListMsg(w->pairsText, kPairCap, w->pairs, nullptr, 0);
      if (r->pairCount < 0) return 146;
    }
    if (DlgTicked(d, 473)) r->flags |= SEF_DEP_EXCLUDE;
    else if (r->pairCount > 0) r->flags |= SEF_DEP_SELECT;
  }
  if (t1310) {
    if (DlgTicked(d, 402)) r->flags |= SEF_COUNTED;
    else if (DlgTicked(d, 401)) r->flags |= SEF_RESTRICTED;
  }
  // The upper half of an entry is the variant, the lower half the code.
  r->variant = (int)(CurrentEntry(d) >> 16);
  return 0;
}

template <class T>
bool SameWords(const T* a, int na, const T* b, int nb) {
  // Two empty lists are equal without a look at the pointers, which may be null then.
  return na == nb && (na <= 0 || memcmp(a, b, sizeof(T) * (size_t)na) == 0);
}

/** Whether d and the variant are what the element at the cell already holds, so that storing would change nothing. */
bool SameAsStored(const SigElemWork* w, const SigElemData& d, int variant) {
  const SigElemRec* e = FindSigElemAt(w->x, w->y, w->z);
  SigElemData o{};
  if (!e || !GetSigElemData(w->x, w->y, w->z, &o)) return false;
  // Without a select or exclude flag the words are compared as an empty list, and `extraValue`
  // likewise counts as 0 without `SEF_EXTRA`.
  const bool lc = d.flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE), dep = d.flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE);
  return e->state == variant && wcscmp(o.name, d.name) == 0 && o.flags == d.flags && o.type == d.type &&
         o.delayA == d.delayA && o.delayB == d.delayB && o.value == d.value &&
         o.extraValue == ((d.flags & SEF_EXTRA) ? d.extraValue : 0) && o.link == d.link &&
         o.pasteKey == d.pasteKey && o.pasteLinkKey == d.pasteLinkKey &&
         SameWords(o.linCond, o.linCondLen, d.linCond, lc ? d.linCondLen : 0) &&
         SameWords(o.pairs, o.pairCount, d.pairs, dep ? d.pairCount : 0) &&
         SameWords(o.tokens, o.tokenCount, d.tokens, d.tokenCount) &&
         SameWords(o.listA, o.listACount, d.listA, d.listACount) &&
         SameWords(o.listB, o.listBCount, d.listB, d.listBCount);
}

/**
 * Creates (a new element) and stores; 0, else the store failed and nothing is left of a new element. An element
 * given back what it holds is left alone (-1): the store would mark the layout changed and restart its delays.
 */
int StoreSigElem(SigElemWork* w, const SigElemResult& r) {
  bool made = false;
  // Remembers whether this call made the record, since on failure only such a record may be
  // deleted; an element that was there before must stay.
  if (!FindSigElemAt(w->x, w->y, w->z)) {
    if (NewSigElem(w->x, w->y, w->z, r.variant, (CellCode)w->code) != 0) return 1;
    made = true;
  }
  SigElemData d{};
  d.name = w->name;
  d.flags = r.flags;
  d.type = w->type;
  d.delayA = r.delay1, d.delayB = r.delay2;
  d.value = r.linkTime, d.extraValue = r.hold;
  // An empty list is passed as null with length 0. `d` only points into the working copy, which
  // therefore has to live until the store returns.
  d.linCondLen = r.linLen, d.linCond = r.linLen ? w->linWords : nullptr;
  d.pairCount = r.pairCount, d.pairs = r.pairCount ? w->pairs : nullptr;
  d.tokenCount = r.tokenCount, d.tokens = r.tokenCount ? w->tokens : nullptr;
  d.link = r.link;
  d.listACount = r.list1Count, d.listA = r.list1Count ? w->list1 : nullptr;
  d.listBCount = r.list2Count, d.listB = r.list2Count ? w->list2 : nullptr;
  // A record just made is stored in any case, even if its values happen to equal the defaults.
  if (!made && SameAsStored(w, d, r.variant)) return -1;
  const int rc = gStoreFn ? gStoreFn(w->x, w->y, w->z, &d) : SetSigElemData(w->x, w->y, w->z, &d);
  if (rc != 0) {
    // A record the dialog made stays only with its data: no signal record without its symbol.
    if (made) DeleteSigElem(w->x, w->y, w->z);
    return 1;
  }
  return 0;
}

void RebuildChooser(HWND hwnd, SigElemWork* w, int aspectIdx) {
  uint8_t* item = DlgFindItem(w->desc, 340);
  // Must be read before the rebuild, because `BuildSigVariantList` overwrites the same entries
  // array. The old variant then serves to find its group again, so the user stays on the same
  // signal while the aspect changes.
  const uint32_t entry = CurrentEntry(w->desc);
  if (!item || !entry) return;
  const uint32_t code = entry & 0xFFFF;
  SetSigElemAspectIdx(SigElemType((CellCode)code), aspectIdx);
  int index = 0;
  w->count = BuildSigVariantList(code, (int)(entry >> 16), w->entries, &index);
  // The descriptor already points to `w->entries`, so only count and index have to be put into the
  // item.
  DlgPutField(item, offsetof(DlgPreviewSelItem, count), (int32_t)w->count);
  DlgPutField(item, offsetof(DlgPreviewSelItem, index), (int32_t)index);
  HWND bar = NuGetDlgItem(hwnd, 340);
  if (bar) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    // With a page of 1 the thumb can reach nMax: 64 entries give the positions 0..63.
    si.nPage = 1;
    si.nMin = 0;
    si.nMax = w->count - 1;
    si.nPos = index;
    NuSetScrollInfo(bar, SB_CTL, &si, TRUE);
  }
  DescribeSigVariant(hwnd, w->desc);
  InvalidateRect(hwnd, nullptr, FALSE);
}

}  // namespace

INT_PTR CALLBACK DlgF_EditSigElem(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      // The descriptor arrives in lp. The statics 193..195 have no text in it, so they are filled
      // right after `DlgInit`.
      const int r = DlgInit(hwnd, reinterpret_cast<DlgDesc*>(lp));
      DescribeSigVariant(hwnd, reinterpret_cast<DlgDesc*>(lp));
      return r;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (id >= 410 && id <= 412 && HIWORD(wp) == BN_CLICKED && gRun && gRun->desc) {
        RebuildChooser(hwnd, gRun, id - 410);
        return 1;
      }
      break;
    }
    case WM_VSCROLL: {
      // The general procedure handles the scrolling first; the texts are then taken from the index
      // in the descriptor.
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      if (gRun && gRun->desc) DescribeSigVariant(hwnd, gRun->desc);
      return r;
    }
    case kDlgKey:
      // F7 ends the dialog with the same code as button 103, so both lead to the information
      // editor.
      if (wp == VK_F7) {
        NuEndDialog(hwnd, 103);
        return 1;
      }
      break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

// Loads the element or the defaults into the fields, then runs the dialog again and again until it
// is confirmed, cancelled or left by a jump. Side dialogs and failed checks return to the loop
// with the edit buffers intact. Returns 0 after OK, even when nothing had changed, and after the
// jump to the linked element; 1 for a code that is no signal element, lack of memory, cancel, or
// the list of linked elements.
int EditSigElem(int x, int y, int z, uint32_t code) {
  int first = 0, last = 0;
  const int type = code < CC_GRAFIK ? SigElemType((CellCode)code, &first, &last) : 0;
  if (!type) return 1;
  int templ = 91;
  uint16_t caption = 22301, help = 41109;
  switch (type) {
    case 10: templ = 90, caption = 22303, help = 41104; break;
    case 4: templ = 92, caption = 22300, help = 41105; break;
    case 2: templ = 93, caption = 22302, help = 41106; break;
    case 3: templ = 94, caption = 22304, help = 41110; break;
    default: break;
  }
  // Both objects hold large fixed buffers and therefore live on the heap; a failed allocation ends
  // in message 941 rather than an exception.
  std::unique_ptr<SigElemWork> w(new (std::nothrow) SigElemWork);
  std::unique_ptr<OptDesc> d(new (std::nothrow) OptDesc);
  if (!w || !d) {
    ErrorBox(941, 8005);
    return 1;
  }
  w->x = x, w->y = y, w->z = z, w->type = type, w->first = first, w->last = last, w->code = code;
  // Needed because the remembered variant belongs to the type, while first..last belong to this
  // code.
  auto clamp = [&](int v) { return v < first ? first : v > last ? last : v; };
  const bool t13 = type == 1 || type == 3, t1310 = t13 || type == 10;
  SigElemData cur{};
  const int cellType = GetSigElemData(x, y, z, &cur, &w->nr);
  w->exists = cellType != 0;
  uint32_t flags = 0;
  int variant = 0;
  if (w->exists) {
    flags = cur.flags;
    // Delays count only with `SEF_DELAYED`; otherwise the fields show 0.
    const bool delayed = (cur.flags & SEF_DELAYED) != 0;
    Put(gDelay1, kDelayCap, L"%d", delayed ? cur.delayA : 0);
    Put(gDelay2, kDelayCap, L"%d", delayed ? cur.delayB : 0);
    w->oldLin = Copy(cur.linCond, cur.linCondLen, LINCOND_MAX);
    w->oldPairs = Copy(cur.pairs, cur.pairCount, DEP_PAIR_LIST_MAX);
    w->lin[0] = w->pairsText[0] = 0;
    if (!w->oldLin.empty())
      w->linCut.Take(LinCondToText(w->lin, kLinCap, w->oldLin.data(), LinCondTextOpt(0), 1, (int)w->oldLin.size()) != 0,
                     w->lin);
    if (!w->oldPairs.empty())
      w->pairCut.Take(LinNrListToText(w->pairsText, kPairCap, w->oldPairs.data(), 1, (int)w->oldPairs.size()) != 0,
                      w->pairsText);
    if (type == 2 || type == 3) {
      w->link = cur.link;
      gLink[0] = 0;
      wchar_t link[SIG_NAME_MAX + 2] = L"";
      if (cur.link && GetSigElemName(cur.link, link) == 0) wcsncpy(gLink, link, kLinkCap - 1);
      gLink[kLinkCap - 1] = 0;
      // Stored milliseconds are shown as whole seconds: 5000 becomes "5", and 0 or less becomes
      // "0".
      Put(gLinkTime, kSecCap, L"%d", cur.value > 0 ? cur.value / 1000 : 0);
    }
    if (t13) Put(gHold, kSecCap, L"%i", (cur.flags & SEF_EXTRA) && cur.extraValue > 0 ? cur.extraValue / 1000 : 0);
    wcsncpy(w->name, cur.name ? cur.name : L"", kNameCap);
    w->name[kNameCap] = 0;
    // An element of type 10 has its own state query. If just one of the old and the new type is
    // 10, the old state does not fit the new range, so the remembered variant is used.
    if (type == 10 && cellType == 10) variant = clamp(GetSigElemState10(x, y, z));
    else if (type == 10 || cellType == 10) variant = clamp(GetSigElemDefVar(code));
    else variant = clamp(GetSigElemState(x, y, z, nullptr, 1));
    gFlagMemo = cur.flags;
  } else {
    if (gStoreSigA) {
      // Only the flags named here carry over to a new element, and only where its type has the
      // matching field.
      if (t1310) flags |= gFlagMemo & (SEF_COUNTED | SEF_DELAYED);
      if (t13) flags |= gFlagMemo & SEF_EXTRA;
    } else {
      gCond[0] = gList1[0] = gList2[0] = gLink[0] = gLinkTime[0] = gDelay1[0] = gDelay2[0] = 0;
      wcscpy(gHold, L"0");
    }
    wchar_t name[SIG_NAME_MAX + 2] = L"";
    MakeSigElemName(name, type);
    wcsncpy(w->name, name, kNameCap);
    w->name[kNameCap] = 0;
    variant = clamp(GetSigElemDefVar(code));
  }
  const uint32_t openFlags = flags;
  BuildDesc(d.get(), w.get(), flags, variant, caption, help);
  w->desc = d->get();
  // An existing element needs its lists loaded for the first run; a new one has nothing stored
  // yet.
  bool reload = w->exists;
  int focus = -1;
  for (;;) {
    // Set again for every run, because the information may have been added or removed since the
    // last one.
    DlgSetTextId(d->get(), 103, GetInfoLen(x, y, z) > 0 ? 2200 : 2201);
    // The installation lists may have changed what the texts show, so they are loaded again after
    // a visit there, provided the element still exists.
    if (reload && FindSigElemAt(x, y, z)) LoadLists(w.get());
    reload = false;
    const std::vector<int32_t> collected = Collect(w.get());
    DlgEnableText(d->get(), 120, !collected.empty());
    // Offered for types 1 and 3, once the element is stored and at least one other links to it.
    DlgEnableText(d->get(), 122, t13 && w->nr && FindSigElem(w->nr) && CountSigElemLinks(w->nr) >= 1);
    DlgEnableText(d->get(), 127, w->link != 0);
    d->SetFocus(focus);
    focus = -1;
    SigElemWork* outer = gRun;
    gRun = w.get();
    const int rc = RunOptDialog(nullptr, templ, DlgF_EditSigElem, d->get());
    // Restored before the result is handled, since several branches below open further dialogs.
    gRun = outer;
    switch (rc) {
      case 1: return 1;
      case 103: EditInfoAtPos(x, y, z, 1); continue;
      case 120:
        if (!collected.empty()) {
          SigAnlListCmd(collected.data(), w->nr);
          reload = true;
        }
        continue;
      case 121:
        SigAnlListCmd(nullptr, 0);
        reload = true;
        continue;
      // Leaves the dialog for good; edits not confirmed by then are not stored.
      case 122: ShowSigaElemente(-(int32_t)w->nr); return 1;
      case 127: {
        int lx = 0, ly = 0, lz = 0;
        const int view = GetActiveView();
        // The jump needs an active view and a linked element that still has a position; otherwise
        // the dialog just opens again.
        if (w->link && view >= 0 && GetSigElemPos(w->link, &lx, &ly, &lz) == 0) {
          GotoPos(view, lx, ly, lz);
          return 0;
        }
        continue;
      }
      // Result 2 is OK: it leaves the switch and goes on to the checks below. Unknown results
      // reopen the dialog.
      case 2: break;
      default: continue;
    }
    SigElemResult r;
    // A control number other than 0 becomes the focus of the next run, where the user finds the
    // texts as typed.
    focus = CheckSigElem(w.get(), d->get(), &r);
    if (focus) continue;
    const int stored = StoreSigElem(w.get(), r);
    // -1, nothing changed, is no error and goes on below.
    if (stored > 0) {
      ErrorBox(941, 8005);
      focus = 141;
      continue;
    }
    // Skipped for an unchanged element, whose variant is already the one chosen.
    if (stored == 0) SetSigElemAspect(x, y, z, r.variant);
    if (r.variant != GetSigElemDefVar(code)) SetDefVarOfType(type, r.variant);
    DrawPaletteBar(nullptr);
    gFlagMemo = openFlags;
    return 0;
  }
}
