/**
 * @file dlgitems.cpp The dialog engine's item functions: spin fields stepped by the arrow and page keys
 * or their scroll bars (number ranges with wrap-around and the named kinds stepped by their owning
 * modules), and the preview bar. GUI thread only.
 *
 * A long spin field is read whole, up to its capacity, so that stepping one token never loses the rest
 * of the expression.
 */
#include "ui/dlgitems.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "network/lin.h"
#include "network/sig.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/tp.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/zeittxt.h"

namespace {


const int kTokenMax = 20;      // characters of a stepped token
const int kNumberWidthMax = 13;  // a number is right-aligned in at most this many characters
const uint32_t kOptionLetters = 21700;  // the condition language's option letters
const uint32_t kWeekdayNames = 17020;   // + 1..7
/** Note box and text when a list box refuses an entry. */
const int kMsgListFull = 770;
const uint32_t kTextListFull = 8140;

bool IsDelim(wchar_t c) { return c && wcschr(L",:()&|!", c) != nullptr; }

/** Leading and trailing blanks removed. */
std::wstring Trimmed(const std::wstring& s) {
  size_t a = s.find_first_not_of(L' '), b = s.find_last_not_of(L' ');
  return a == std::wstring::npos ? std::wstring() : s.substr(a, b - a + 1);
}

/** A decimal number with an optional sign and blanks around it; false when there is none. */
bool ReadNumber(const std::wstring& s, long long* v) {
  std::wstring t = Trimmed(s);
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == L'-' || t[i] == L'+')) neg = t[i++] == L'-';
  if (i >= t.size()) return false;
  long long n = 0;
  for (; i < t.size(); i++) {
    if (t[i] < L'0' || t[i] > L'9') return false;
    if (n < 1000000000000LL) n = n * 10 + (t[i] - L'0');
  }
  *v = neg ? -n : n;
  return true;
}

/** The key's step: arrows 1, page keys 10 (or page); 0 for other keys. */
int KeyStep(int key, int page) {
  switch (key) {
    case VK_UP: return 1;
    case VK_DOWN: return -1;
    case VK_PRIOR: return page;
    case VK_NEXT: return -page;
    default: return 0;
  }
}
bool IsPageKey(int key) { return key == VK_PRIOR || key == VK_NEXT; }

/**
 * v + step within lo..hi, a step past one end going to the other end itself, never to a remainder: Page Down
 * on 0 in 0..59 gives 59, as every step past an end does.
 */
long long Wrap(long long v, int step, long long lo, long long hi) {
  v += step;
  if (v > hi) return lo;
  if (v < lo) return hi;
  return v;
}

/** What a token is stepped as: a number range, a named kind, or nothing. */
struct SpinKind {
  int kind;  // 0 a number range, else a `DlgSpinKind`; -1 nothing to step
  long long lo, hi;
};

/** Kind 3 by the delimiter before the token (0 none), tail the text from the token on. */
SpinKind ConditionKind(wchar_t delim, const wchar_t* tail) {
  const wchar_t* letters = GetText(kOptionLetters);
  auto letter = [letters](int i) {
    for (int k = 0; letters && letters[k]; k++)
      if (k == i) return (wchar_t)towupper(letters[k]);
    return (wchar_t)0;
  };
  const wchar_t d = (wchar_t)towupper(delim);
  if (!delim || (d == letter(1) && d)) return {SPIN_LINE, 0, 0};
  if (d == letter(0)) return {0, 0, 23};
  if (delim == L':') return {0, 0, 59};
  if (d == letter(2)) return {0, 1, 960};
  if (d == letter(3)) return {SPIN_NONE, 0, 0};
  if (delim == L',') {
    for (const wchar_t* p = tail; *p && !wcschr(L"()!&|", *p); p++)
      if (*p == L':') return {0, 0, 23};
    return {SPIN_LINE, 0, 0};
  }
  return {-1, 0, 0};
}

/** The token stepped by its kind into out; false when it stays as it is. */
bool StepToken(const SpinKind& k, const std::wstring& token, int key, int width, std::wstring* out) {
  const int step = KeyStep(key, 10);
  wchar_t buf[64] = {};
  std::wstring name = Trimmed(token);
  switch (k.kind) {
    case 0: {
      long long v;
      v = ReadNumber(token, &v) ? Wrap(v, step, k.lo, k.hi) : k.lo;
      swprintf(buf, 64, L"%*lld", std::max(0, std::min(width, kNumberWidthMax)), v);
      break;
    }
    case SPIN_DEPOT_TRACK: {
      std::vector<wchar_t> in(name.begin(), name.end());
      in.push_back(0);
      if (StepDepName(in.data(), buf, step)) return false;
      break;
    }
    case SPIN_LINE:
      if (StepLinName(name.c_str(), buf, step)) return false;
      break;
    case SPIN_TP:
      if (StepTpName(name.c_str(), buf, step)) return false;
      break;
    case SPIN_DWX:
      if (StepDwxName(name.c_str(), buf, step)) return false;
      break;
    case SPIN_SIG_ANL:
      if (CycleSigAnlName(name.c_str(), buf, step)) return false;
      break;
    case SPIN_SIG_ELEM:
      if (CycleSigElemName(name.c_str(), buf, step)) return false;
      break;
    case SPIN_HUNDREDTHS: {
      int v = ParseCenti(name.c_str());
      v = v < 0 ? 5 : (int)Wrap(v, step, 5, 300);
      FormatCenti(buf, v);
      break;
    }
    case SPIN_THOUSANDTHS: {
      int v = ParseMilli(name.c_str());
      v = v < 0 ? 1 : (int)Wrap(v, IsPageKey(key) ? step * 100 : step, 1, 600000);
      FormatMilli(buf, v);
      break;
    }
    case SPIN_WEEKDAY: {
      int d = ParseWochentag(name.c_str(), 0);
      d = d < 1 || d > 7 ? 1 : (int)Wrap(d, IsPageKey(key) ? step / 5 : step, 1, 7);
      const wchar_t* t = GetText(kWeekdayNames + d);
      swprintf(buf, 64, L"%.60ls", t ? t : L"");
      break;
    }
    default:  // kind 4 and unknown kinds: the engine defines no stepping
      return false;
  }
  *out = buf;
  return true;
}

//--- Previews and cell samples

DlgPaintHooks gPaint = {};

/** One preview (types 14..16) or cell sample (17) into dc, as the views draw it. */
void PaintItem(HWND hwnd, HDC dc, const uint8_t* item) {
  if (gPaint.item) gPaint.item(hwnd, dc, item);
}

bool IsPaintedItem(int type) { return type >= DLG_PREVIEW && type <= DLG_CELL; }

/** Repaints one item at once through the window's device context. */
void DlgPaintItemNow(HWND hwnd, const uint8_t* item) {
  HDC dc = NuGetDC(hwnd);
  if (!dc) return;
  PaintItem(hwnd, dc, item);
  NuReleaseDC(hwnd, dc);
}

}  // namespace

void DlgSetPaintHooks(const DlgPaintHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gPaint = hooks ? *hooks : DlgPaintHooks{};
}

void DlgCodedText(HDC dc, int x, int y, const wchar_t* text, COLORREF colour, COLORREF hiColour, COLORREF bg, int n,
                  int fieldW, int rowH) {
  if (gPaint.codedText) gPaint.codedText(dc, x, y, text, colour, hiColour, bg, n, fieldW, rowH);
}

int DlgSpinStep(const DlgEditItem& it, std::wstring* text, int* caret, int key) {
  if (!text || !caret || !KeyStep(key, 10)) return 0;
  if (!(it.flags & DLG_EDIT_SPIN) || (it.flags & DLG_EDIT_OFF) || it.capacity < 2) return 0;
  SpinKind k{0, it.lowest, it.highest};
  if (it.lowest == it.highest) {
    k.kind = it.lowest;
    if (k.kind < SPIN_DEPOT_TRACK || k.kind > SPIN_SIG_ELEM) return 0;
  } else if (it.lowest > it.highest) {
    return 0;
  }
  const int width = it.capacity - 1;
  std::wstring& s = *text;

  if (it.capacity < DLG_SPIN_LONG) {
    if (k.kind == SPIN_CONDITION) k = ConditionKind(0, s.c_str());
    std::wstring out;
    if (k.kind < 0 || !StepToken(k, s.substr(0, kTokenMax), key, width, &out)) return 0;
    if (it.flags & DLG_EDIT_TRIM) out = Trimmed(out);
    if ((int)out.size() > width) return 0;
    s = out;
    *caret = 0;
    return 1;
  }

  // A long field: the token under the caret and the nearest delimiter before it, which chooses the kind
  // of a condition's number. The token is the run of name characters there, so an option letter with
  // its operator in front of a number stays as it is.
  const int len = (int)s.size();
  const int p = std::max(0, std::min(*caret, len));
  if (p < len && IsDelim(s[p])) return 0;
  const bool depot = k.kind == SPIN_DEPOT_TRACK;  // a depot reference keeps its ':' in the token
  auto inToken = [depot](wchar_t c) { return IsNameChar(c) || (depot && c == L':'); };
  wchar_t delim = 0;
  for (int i = p - 1; i >= 0 && !delim; i--)
    if (wcschr(L",(:&|!", s[i]) && !(depot && s[i] == L':')) delim = s[i];
  int start = p;
  while (start > 0 && inToken(s[start - 1])) start--;
  if (k.kind == SPIN_CONDITION) k = ConditionKind(delim, s.c_str() + start);
  if (k.kind < 0) return 0;
  int oldEnd = start;
  while (oldEnd < len && inToken(s[oldEnd])) oldEnd++;
  std::wstring out;
  if (!StepToken(k, s.substr(start, std::min(oldEnd - start, kTokenMax)), key, width, &out)) return 0;
  out.erase(0, std::min(out.size(), out.find_first_not_of(L' ')));
  if (len - (oldEnd - start) + (int)out.size() > width) return 0;
  s.replace(start, oldEnd - start, out);
  int at = start;
  if (it.flags & DLG_EDIT_TRIM) {
    size_t lead = std::min(s.size(), s.find_first_not_of(L' '));
    s.erase(0, lead);
    at = std::max(0, at - (int)lead);
  }
  *caret = at;
  return 1;
}

int DlgSpinKey(DlgDesc* desc, int key) {
  HWND f = GetFocus();
  if (!desc || !f) return 0;
  const int id = NuGetDlgCtrlID(f);
  if (id < 140 || id > 189) return 0;
  const uint8_t* item = DlgFindItem(desc, id);
  if (!item || item[0] != DLG_EDIT) return 0;
  const DlgEditItem it = DlgItemAs<DlgEditItem>(item);
  // The whole text: a long field holds an expression of up to its capacity, all of which goes back.
  int n = (int)NuSendMessage(f, WM_GETTEXTLENGTH, 0, 0);
  std::vector<wchar_t> buf((size_t)std::max(0, n) + 2);
  NuGetWindowText(f, buf.data(), (int)buf.size());
  std::wstring text(buf.data(), wcsnlen(buf.data(), buf.size()));
  DWORD selStart = 0, selEnd = 0;
  NuSendMessage(f, EM_GETSEL, (WPARAM)&selStart, (LPARAM)&selEnd);
  int caret = (int)selStart;
  if (!DlgSpinStep(it, &text, &caret, key)) return 0;
  NuSetWindowText(f, text.c_str());
  NuSendMessage(f, EM_SETSEL, (WPARAM)caret, (LPARAM)caret);
  return 1;
}

bool DlgSpinRange(const uint8_t* item, int* lo, int* hi) {
  if (!item || item[0] != DLG_EDIT) return false;
  const DlgEditItem it = DlgItemAs<DlgEditItem>(item);
  *lo = 0, *hi = 100;
  if (!(it.flags & DLG_EDIT_SPIN)) return true;
  if (it.lowest != it.highest) {
    *lo = it.lowest, *hi = it.highest;
    return *hi > *lo;
  }
  int count = -1;  // a kind over the records of a module: 0 .. count - 1
  switch (it.lowest) {
    case SPIN_DEPOT_TRACK: {
      int state = 0;
      count = 0;
      while (EnumDepGl(&state) && count < 1000000) count++;
      break;
    }
    case SPIN_LINE: count = (int)GetLinCount(); break;
    case SPIN_SIG_ANL: count = GetSigAnlCount(); break;
    case SPIN_SIG_ELEM: count = GetSigElemCount(); break;
    case SPIN_TP: count = GetTpAnz(); break;
    case SPIN_DWX: count = GetDwxAnz(); break;
    case SPIN_NONE: *lo = 1, *hi = 10; break;
    case SPIN_HUNDREDTHS: *hi = 300; break;
    case SPIN_THOUSANDTHS: *hi = 600000; break;
    case SPIN_WEEKDAY: *lo = 1, *hi = 7; break;
    default: break;  // conditions and the kinds without a count: 0..100
  }
  if (count >= 0) *hi = count - 1;
  return *hi > *lo;
}

int DlgPreviewBarStep(const uint8_t* item, int code, int thumb) {
  if (!item) return 0;
  if (item[0] == DLG_PREVIEW_SEL) {
    const DlgPreviewSelItem it = DlgItemAs<DlgPreviewSelItem>(item);
    const int count = std::max(1, (int)it.count), last = count - 1, page = std::max(1, (int)it.page);
    const int i = std::max(0, std::min((int)it.index, last));
    switch (code) {
      case SB_LINEUP: return i == 0 ? last : i - 1;
      case SB_LINEDOWN: return i == last ? 0 : i + 1;
      case SB_PAGEUP: return i == 0 ? last : std::max(0, i - page);
      case SB_PAGEDOWN: return i == last ? 0 : std::min(last, i + page);
      case SB_THUMBTRACK: return std::max(0, std::min(thumb, last));
      case SB_TOP: return 0;
      case SB_BOTTOM: return last;
      default: return i;
    }
  }
  if (item[0] != DLG_PREVIEW_VAL) return 0;
  const DlgPreviewValItem it = DlgItemAs<DlgPreviewValItem>(item);
  const int lo = it.lowest, hi = std::max<int>(it.lowest, it.highest), v = std::max(lo, std::min<int>(it.value, hi));
  switch (code) {
    case SB_LINEUP: return v == lo ? hi : v - 1;
    case SB_LINEDOWN: return v == hi ? lo : v + 1;
    case SB_PAGEUP:
    case SB_TOP: return lo;
    case SB_PAGEDOWN:
    case SB_BOTTOM: return hi;
    case SB_THUMBTRACK: return std::max(lo, std::min(thumb, hi));
    default: return v;
  }
}

void DlgSpinScroll(HWND hwnd, DlgDesc* desc, HWND bar, int code, int pos) {
  if (!hwnd || !desc || !bar || GetActiveWindow() != hwnd) return;
  const int id = NuGetDlgCtrlID(bar);
  if (id >= 290 && id <= 329) {
    HWND field = NuGetDlgItem(hwnd, id - 150);
    if (!field || !NuIsWindowEnabled(field)) return;
    NuSendMessage(hwnd, WM_NEXTDLGCTL, (WPARAM)field, TRUE);
    int key = 0;
    switch (code) {
      case SB_LINEUP: key = VK_UP; break;
      case SB_LINEDOWN: key = VK_DOWN; break;
      case SB_PAGEUP:
      case SB_TOP: key = VK_PRIOR; break;
      case SB_PAGEDOWN:
      case SB_BOTTOM: key = VK_NEXT; break;
      default: return;
    }
    DlgSpinKey(desc, key);
    return;
  }
  if (id != 340) return;
  uint8_t* item = DlgFindItem(desc, 340);
  if (!item || (item[0] != DLG_PREVIEW_VAL && item[0] != DLG_PREVIEW_SEL)) return;
  const int v = DlgPreviewBarStep(item, code, pos);
  if (item[0] == DLG_PREVIEW_SEL) DlgPutField(item, offsetof(DlgPreviewSelItem, index), (int32_t)v);
  else DlgPutField(item, offsetof(DlgPreviewValItem, value), (uint8_t)v);
  DlgPaintItemNow(hwnd, item);
  NuSetScrollPos(bar, SB_CTL, v, TRUE);
}

void DlgPaintItems(HWND hwnd, HDC dc, DlgDesc* desc) {
  if (!dc) return;
  for (uint8_t* item = desc; item; item = DlgNextItem(item))
    if (IsPaintedItem(item[0])) PaintItem(hwnd, dc, item);
}

void DlgPaint(HWND hwnd, DlgDesc* desc) {
  PAINTSTRUCT ps;
  HDC dc = NuBeginPaint(hwnd, &ps);
  if (!dc) return;
  DlgPaintItems(hwnd, dc, desc);
  NuEndPaint(hwnd, &ps);
}

void DlgPaintNow(HWND hwnd, DlgDesc* desc) {
  HDC dc = NuGetDC(hwnd);
  if (!dc) return;
  DlgPaintItems(hwnd, dc, desc);
  NuReleaseDC(hwnd, dc);
}

//--- Packed lists

namespace {

/** The entries of a packed list (each with its u16 prefix when the list has heights). */
struct PackedEntry {
  wchar_t* at;  // the entry's first character (its prefix with heights)
  int units;    // characters up to and with its terminator
};
std::vector<PackedEntry> ListEntries(wchar_t* list, bool heights) {
  std::vector<PackedEntry> out;
  for (wchar_t* p = list; p;) {
    wchar_t* entry = p;
    if (heights) {
      if (!*p) break;  // a height of 0 ends the list
      p++;
    }
    if (!*p) break;  // an empty entry ends it
    p += wcslen(p) + 1;
    out.push_back(PackedEntry{entry, (int)(p - entry)});
  }
  return out;
}

/** What a row shows first: after its prefix, up to two drawing codes with their words, and blanks. */
const wchar_t* VisibleStart(const wchar_t* entry, bool heights) {
  const wchar_t* p = entry + (heights ? 1 : 0);
  for (int k = 0; k < 2; k++) {
    int skip = 0;
    if (*p == 2 || *p == 3) skip = 4;
    else if (*p == 5) skip = 5;
    else if (*p == 6) skip = 6;
    if (!skip) break;
    for (int i = 0; i < skip && *p; i++) p++;  // a code cut short by the end stops at the end
  }
  while (*p == L' ') p++;
  return p;
}

/** Sort key of an entry: from its seventh character on. */
const wchar_t* SortKey(const std::wstring& e) { return e.size() > 6 ? e.c_str() + 6 : L""; }

/** Stable merge sort that copes with any answer of the comparison (a failed one counts as "not less"). */
void MergeSort(std::vector<std::wstring>& v, size_t lo, size_t hi, std::vector<std::wstring>& tmp) {
  if (hi - lo < 2) return;
  size_t mid = lo + (hi - lo) / 2;
  MergeSort(v, lo, mid, tmp);
  MergeSort(v, mid, hi, tmp);
  size_t i = lo, j = mid, k = lo;
  while (i < mid && j < hi) {
    const bool takeRight = StrCmpEx(SortKey(v[j]), SortKey(v[i]), SCMP_NOCASE | SCMP_SKIPBLANKS) == -1;
    tmp[k++] = std::move(takeRight ? v[j++] : v[i++]);
  }
  while (i < mid) tmp[k++] = std::move(v[i++]);
  while (j < hi) tmp[k++] = std::move(v[j++]);
  for (size_t m = lo; m < hi; m++) v[m] = std::move(tmp[m]);
}

/** The longest entry the list sort moves. */
const size_t kSortMoveMax = 203;

/** Passes of neighbour swaps until one swaps nothing, or until a swap would move an entry too long to move. */
void SwapSortUntilLong(std::vector<std::wstring>& v) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < v.size(); i++) {
      if (StrCmpEx(SortKey(v[i]), SortKey(v[i + 1]), SCMP_NOCASE | SCMP_SKIPBLANKS) != 1) continue;
      if (v[i].size() > kSortMoveMax || v[i + 1].size() > kSortMoveMax) return;
      std::swap(v[i], v[i + 1]);
      swapped = true;
    }
  }
}

}  // namespace

void DlgListFill(HWND hwnd, const uint8_t* item) {
  if (!item || item[0] != DLG_LIST) return;
  const DlgListItem it = DlgItemAs<DlgListItem>(item);
  HWND ctl = NuGetDlgItem(hwnd, it.control);
  if (!ctl) return;
  const bool heights = (it.flags & DLG_LIST_HEIGHTS) != 0;
  NuSendMessage(ctl, LB_RESETCONTENT, 0, 0);
  int rows = 0;
  for (const PackedEntry& e : ListEntries(it.list, heights)) {
    LRESULT row = NuSendMessage(ctl, LB_ADDSTRING, 0, (LPARAM)L"");
    if (row < 0) {
      NoteBox(kMsgListFull, kTextListFull);
      break;
    }
    NuSendMessage(ctl, LB_SETITEMDATA, (WPARAM)row, (LPARAM)e.at);
    if (heights) NuSendMessage(ctl, LB_SETITEMHEIGHT, (WPARAM)row, (LPARAM)(uint16_t)e.at[0]);
    rows++;
  }
  int32_t sel = it.selection;
  if (sel >= rows && rows > 0) sel = 0;
  if (sel >= 0 && sel < rows) NuSendMessage(ctl, LB_SETCURSEL, (WPARAM)sel, 0);
}

void DlgListSort(const uint8_t* item) {
  if (!item || item[0] != DLG_LIST) return;
  const DlgListItem it = DlgItemAs<DlgListItem>(item);
  if (!it.list || (it.flags & DLG_LIST_HEIGHTS)) return;
  std::vector<PackedEntry> entries = ListEntries(it.list, false);
  std::vector<std::wstring> texts, tmp(entries.size());
  for (const PackedEntry& e : entries) texts.emplace_back(e.at, e.units - 1);
  // An entry longer than 203 characters is never moved: the sort stops at the first swap that would move
  // one and leaves the rows as far as they got. Without such an entry the merge sort gives the same order
  // as the neighbour swaps, in far fewer compares.
  bool hasLong = false;
  for (const std::wstring& t : texts) hasLong = hasLong || t.size() > kSortMoveMax;
  if (hasLong)
    SwapSortUntilLong(texts);
  else
    MergeSort(texts, 0, texts.size(), tmp);
  wchar_t* p = it.list;  // the same entries in another order take the same room
  for (const std::wstring& t : texts) {
    wmemcpy(p, t.c_str(), t.size() + 1);
    p += t.size() + 1;
  }
}

wchar_t* DlgListEntry(const uint8_t* item, int n) {
  if (!item || item[0] != DLG_LIST || n < 0) return nullptr;
  const DlgListItem it = DlgItemAs<DlgListItem>(item);
  std::vector<PackedEntry> entries = ListEntries(it.list, (it.flags & DLG_LIST_HEIGHTS) != 0);
  return n < (int)entries.size() ? entries[n].at : nullptr;
}

int DlgListDelete(const uint8_t* item, int n) {
  if (!item || item[0] != DLG_LIST || n < 0) return 1;
  const DlgListItem it = DlgItemAs<DlgListItem>(item);
  const bool heights = (it.flags & DLG_LIST_HEIGHTS) != 0;
  std::vector<PackedEntry> entries = ListEntries(it.list, heights);
  if (n >= (int)entries.size()) return 1;
  // Everything after the entry moves down, the list's closing entry included.
  wchar_t* from = entries[n].at + entries[n].units;
  const PackedEntry& last = entries.back();
  wchar_t* end = last.at + last.units + 1;  // past the closing empty text (or zero height)
  wmemmove(entries[n].at, from, (size_t)(end - from));
  return 0;
}

const wchar_t* DlgListVisibleStart(const wchar_t* entry, int heights) {
  return entry ? VisibleStart(entry, heights != 0) : L"";
}

void DlgListSelChar(HWND hwnd, const uint8_t* item, int ch) {
  if (!item || item[0] != DLG_LIST) return;
  const DlgListItem it = DlgItemAs<DlgListItem>(item);
  HWND ctl = NuGetDlgItem(hwnd, it.control);
  if (!ctl) return;
  const int rows = (int)NuSendMessage(ctl, LB_GETCOUNT, 0, 0);
  const int sel = (int)NuSendMessage(ctl, LB_GETCURSEL, 0, 0);
  if (rows <= 0 || sel < 0 || sel >= rows) return;
  const wchar_t want = (wchar_t)towupper((wchar_t)ch);
  const bool heights = (it.flags & DLG_LIST_HEIGHTS) != 0;
  for (int k = 1; k <= rows; k++) {
    const int row = (sel + k) % rows;
    const LRESULT data = NuSendMessage(ctl, LB_GETITEMDATA, (WPARAM)row, 0);
    const wchar_t* e = reinterpret_cast<const wchar_t*>(data);
    if (!e || data == LB_ERR) continue;
    if ((wchar_t)towupper(*VisibleStart(e, heights)) != want) continue;
    NuSendMessage(ctl, LB_SETCURSEL, (WPARAM)row, 0);
    return;
  }
}

//--- Owner-drawn rows and small helpers

void DrawFocusFrame(HDC dc, const RECT* r) {
  if (!dc || !r || r->right <= r->left || r->bottom <= r->top) return;
  auto flip = [dc](int x, int y) { NuSetPixelV(dc, x, y, NuGetPixel(dc, x, y) ^ 0xFFFFFF); };
  for (int x = r->left; x < r->right; x += 2) {
    flip(x, r->top);
    if (r->bottom - 1 > r->top) flip(x, r->bottom - 1);
  }
  for (int y = r->top + 2; y < r->bottom - 1; y += 2) {
    flip(r->left, y);
    if (r->right - 1 > r->left) flip(r->right - 1, y);
  }
}

void DrawCodedRow(const DRAWITEMSTRUCT* d, const wchar_t* text, int x, int cols, int width) {
  if (!d || d->itemID == (UINT)-1) return;
  RECT r = d->rcItem;
  if (d->itemAction == ODA_FOCUS) {
    DrawFocusFrame(d->hDC, &r);
    return;
  }
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  const COLORREF bg = selected ? GetSysColor(COLOR_HIGHLIGHT) : DlgColour(18);
  const COLORREF fg = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : DlgColour(16);
  const COLORREF hi = selected ? fg : DlgColour(17);
  HBRUSH b = NuCreateSolidBrush(bg);
  NuFillRect(d->hDC, &r, b);
  NuDeleteObject(b);
  if (text && cols > 0 && gPaint.codedText)
    gPaint.codedText(d->hDC, r.left + x, r.top, text, fg, hi, bg, cols, width, r.bottom - r.top);
  if (d->itemState & ODS_FOCUS) DrawFocusFrame(d->hDC, &r);
}

int CodedRowWidth(const DRAWITEMSTRUCT* d, int x) {
  return d->rcItem.right - d->rcItem.left - x - GetSystemMetrics(SM_CXVSCROLL);
}

void DrawListRow(const DRAWITEMSTRUCT* d, const uint8_t* item) {
  if (!d || !item || item[0] != DLG_LIST || d->itemID == (UINT)-1) return;
  const DlgListItem it = DlgItemAs<DlgListItem>(item);
  const wchar_t* e = reinterpret_cast<const wchar_t*>(d->itemData);
  const wchar_t* text = e ? e + ((it.flags & DLG_LIST_HEIGHTS) ? 1 : 0) : nullptr;
  if (it.flags & DLG_LIST_INDENT) {
    DrawCodedRow(d, text, 16, text ? (int)wcslen(text) : 0, 0);
  } else {
    const int w = CodedRowWidth(d, 8);
    DrawCodedRow(d, text, 8, w >= 8 ? w / 8 : 0, w);
  }
}

int CodedColumnX(int c, int cols, int fieldW) {
  const int full = 8 * cols;
  if (full <= 0) return 8 * c;
  const int wide = fieldW > full ? fieldW : full;
  return (int)((int64_t)8 * c * wide / full);
}

int CtlTextWidth(HWND w, const wchar_t* text, int n) {
  SIZE sz = {0, 0};
  HDC dc = NuGetDC(w);
  if (!dc) return 0;
  HGDIOBJ old = NuSelectObject(dc, (HFONT)NuSendMessage(w, WM_GETFONT, 0, 0));
  NuGetTextExtentPoint32(dc, text, n, &sz);
  NuSelectObject(dc, old);
  NuReleaseDC(w, dc);
  return (int)sz.cx;
}

void PlaceHeading(HWND dlg, int control, int left, int right) {
  HWND h = NuGetDlgItem(dlg, control);
  if (!h) return;
  RECT r;
  if (!NuGetWindowRect(h, &r)) return;
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  // The text's widest line in the heading's own font.
  wchar_t text[256] = L"";
  NuGetWindowText(h, text, 256);
  int tw = 0;
  for (const wchar_t* line = text; *line;) {
    const wchar_t* end = wcschr(line, L'\n');
    int n = end ? (int)(end - line) : (int)wcslen(line);
    if (n && line[n - 1] == L'\r') n--;
    const int w = n ? CtlTextWidth(h, line, n) : 0;
    if (w && w + 2 > tw) tw = w + 2;
    line = end ? end + 1 : line + wcslen(line);
  }
  const LONG type = NuGetWindowLong(h, GWL_STYLE) & SS_TYPEMASK;
  int l = left, w = right - left;
  if (tw > w) {
    if (type == SS_RIGHT) l = right - tw;
    else if (type == SS_CENTER) l = left - (tw - w) / 2;
    w = tw;
  }
  NuMoveWindow(h, l, r.top, w, r.bottom - r.top, TRUE);
}

void PlaceListHeadings(HWND dlg, int list, int x, int cols, int fieldW, const DlgColHeading* h, int n) {
  HWND l = NuGetDlgItem(dlg, list);
  if (!l) return;
  POINT origin = {0, 0};  // the rows' left edge: the list's client area
  MapWindowPoints(l, dlg, &origin, 1);
  const int left = origin.x + x;
  for (int i = 0; i < n; i++) {
    // A stretched row spreads its characters: the last one ends 8 pixels after it starts.
    const int x0 = left + CodedColumnX(h[i].first, cols, fieldW);
    PlaceHeading(dlg, h[i].control, x0,
                 h[i].pixels > 0 ? x0 + h[i].pixels : left + CodedColumnX(h[i].end - 1, cols, fieldW) + 8);
  }
}

int ListRowWidth(HWND dlg, int list, int x) {
  RECT r;
  HWND l = NuGetDlgItem(dlg, list);
  if (!l || !NuGetClientRect(l, &r)) return 0;
  return r.right - x - GetSystemMetrics(SM_CXVSCROLL);
}

void DrawTrackRow(const DRAWITEMSTRUCT* d, const uint8_t* item) {
  if (!d || !item || item[0] != DLG_COMBO) return;
  const DlgComboItem it = DlgItemAs<DlgComboItem>(item);
  if (!(it.flags & DLG_COMBO_VALUES)) return;
  const bool selected = (d->itemState & ODS_SELECTED) != 0, edit = (d->itemState & ODS_COMBOBOXEDIT) != 0;
  const COLORREF bg = selected ? GetSysColor(COLOR_HIGHLIGHT) : DlgColour(edit ? 11 : 18);
  const COLORREF fg = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : DlgColour(edit ? 10 : 16);
  RECT r = d->rcItem;
  HBRUSH b = NuCreateSolidBrush(bg);
  NuFillRect(d->hDC, &r, b);
  NuDeleteObject(b);
  if (d->itemID == (UINT)-1 || !it.entries || (int)d->itemID >= it.count || !gPaint.trackCell) return;
  gPaint.trackCell(d->hDC, r.left, r.top, it.entries[d->itemID], fg, bg);
}

void ShowCharsLeft(HWND hwnd, DlgDesc* desc, int edit, int stat) {
  const uint8_t* item = DlgFindItem(desc, edit);
  HWND e = NuGetDlgItem(hwnd, edit), st = NuGetDlgItem(hwnd, stat);
  if (!item || item[0] != DLG_EDIT || !e || !st) return;
  const wchar_t *a = GetText(8202), *z = GetText(8203);
  if (!a || !z || wcslen(a) + wcslen(z) > 110) return;
  const int left = DlgItemAs<DlgEditItem>(item).capacity - (int)NuSendMessage(e, WM_GETTEXTLENGTH, 0, 0) - 1;
  wchar_t buf[160];
  swprintf(buf, 160, L"%ls %d %ls", a, left, z);
  NuSetWindowText(st, buf);
}

int GetCtlRect(HWND hwnd, int control, RECT* r) {
  HWND ctl = NuGetDlgItem(hwnd, control);
  if (!r || !ctl || !GetWindowRect(ctl, r)) return 1;
  // Relative to the client area as the window system maps it, whatever frame the dialog has.
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(r), 2);
  return 0;
}
