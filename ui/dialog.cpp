/**
 * @file dialog.cpp The dialog engine: descriptor walking, `RunDialog` with its nesting levels,
 * `DlgF_Einfach`, filling the controls, the dialog colours and the read-back of edited values.
 *
 * Edited values reach the caller only when a dialog ends with anything but Cancel: the values read
 * when the dialog window goes are held with its nesting level and written when `RunDialog` knows
 * how the dialog ended. A text that does not fit its field is cut where the user sees it, or the
 * ending is refused with a note, never cut silently on the way back.
 *
 * A field the user leaves as it was filled gives back nothing: the caller's buffer keeps the stored text
 * exactly, also one longer than the field's capacity (a value from an older file or a block text), so
 * that an OK changes only what the user changed.
 */
#include "ui/dialog.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/help.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/classes.h"
#include "ui/dlgitems.h"
#include "ui/wndslots.h"

namespace {

/** Sizes of the item types 0..22, from the item structures (pointer fields follow the architecture). */
const uint8_t kItemSize[23] = {
    sizeof(DlgCaptionItem),    sizeof(DlgCaptionItem), sizeof(DlgTextIdItem),  sizeof(DlgTextStrItem),
    sizeof(DlgTextIdItem),     sizeof(DlgTextIdItem),  1,                      1,
    1,                         1,                      1,                      1,
    1,                         1,                      sizeof(DlgPreviewItem), sizeof(DlgPreviewValItem),
    sizeof(DlgPreviewSelItem), sizeof(DlgCellItem),    sizeof(DlgListItem),    sizeof(DlgEditItem),
    sizeof(DlgComboItem),      sizeof(DlgButtonItem),  sizeof(DlgButtonItem)};

/** The standard buttons of types 6..13: control, text, disabled. */
struct StdButton {
  int control;
  uint32_t text;
  bool off;
};
const StdButton kStdButton[8] = {{1, 8100, false}, {1, 8107, false}, {1, 8107, true},  {2, 8101, false},
                                 {8, 8105, false}, {6, 8102, false}, {7, 8103, false}, {100, 8104, false}};

/** Message and text of the note that refuses a text longer than its field. */
const int kMsgTooLong = 778;
const uint32_t kTextTooLong = 8141;

/** One value read from a control, waiting to be written into the descriptor or the caller's buffer. */
struct Pending {
  uint8_t* item;
  std::wstring text;  // edit and combo texts
  bool hasText;
  int32_t selection;  // list and combo
  uint8_t flags;      // radio and check box
};

/** What an edit or combo field was filled with: the caller's text, the text shown and the field's limit. */
struct Filled {
  uint8_t* item;
  std::wstring stored;  // the buffer as the caller filled it
  std::wstring shown;   // the control's text after the fill (trimmed, escaped)
  int limit;            // characters the field takes: never fewer than it was filled with
};

struct Level {
  HWND wnd;
  DlgDesc* desc;
  std::vector<Pending> pending;  // values of the ended dialog, until RunDialog knows the ending
  std::vector<Filled> filled;    // the fields as filled, until the dialog ends
};

Level g_level[DLG_MAX_LEVELS];
int g_depth = -1;  // innermost level, -1 none

/** Shared brushes of colour-table entries 0, 18, 11, 73 and 9. */
enum { BR_DIALOG, BR_LIST, BR_EDIT, BR_SPIN, BR_STATIC, BR_COUNT };
const int kBrushEntry[BR_COUNT] = {0, 18, 11, 73, 9};
HBRUSH g_brush[BR_COUNT];

DlgHelpFn g_helpFn = nullptr;
DlgColourFn g_colourFn = nullptr;
DlgFontFn g_fontFn = nullptr;

//--- Items

bool HasControl(int type) { return (type >= 2 && type <= 5) || (type >= 14 && type <= 16) || (type >= 18 && type <= 22); }

// Every item that names a control keeps it right after its type and one pad byte.
static_assert(offsetof(DlgTextIdItem, control) == 2 && offsetof(DlgTextStrItem, control) == 2 &&
                  offsetof(DlgPreviewItem, control) == 2 && offsetof(DlgPreviewValItem, control) == 2 &&
                  offsetof(DlgPreviewSelItem, control) == 2 && offsetof(DlgListItem, control) == 2 &&
                  offsetof(DlgEditItem, control) == 2 && offsetof(DlgComboItem, control) == 2 &&
                  offsetof(DlgButtonItem, control) == 2,
              "one control field for all item types");
int ItemControl(const uint8_t* item) { return DlgItemAs<DlgTextIdItem>(item).control; }

//--- Texts

/** Leading blanks removed. */
void TrimLeft(std::wstring& s) {
  std::vector<wchar_t> buf(s.begin(), s.end());
  buf.push_back(0);
  StrTrimLeft(buf.data());
  s.assign(buf.data());
}

/** Control characters shown as escape sequences (at most six characters each). */
std::wstring EscapeText(const std::wstring& s) {
  std::vector<wchar_t> buf(6 * s.size() + 1);
  wmemcpy(buf.data(), s.c_str(), s.size() + 1);
  EscCtlChars(buf.data(), (int)buf.size());
  return buf.data();
}

/** Escape sequences turned back into characters. */
void UnescapeText(std::wstring& s) {
  std::vector<wchar_t> buf(s.begin(), s.end());
  buf.push_back(0);
  UnescapeCtrl(buf.data());
  s.assign(buf.data());
}

/** The whole text of a control. */
std::wstring ControlText(HWND ctl) {
  if (!ctl) return std::wstring();
  int n = (int)NuSendMessage(ctl, WM_GETTEXTLENGTH, 0, 0);
  if (n < 0) n = 0;
  std::vector<wchar_t> buf(n + 2);
  int got = NuGetWindowText(ctl, buf.data(), n + 2);
  if (got < 0) got = 0;
  return std::wstring(buf.data(), wcsnlen(buf.data(), n + 1));
}

/** The text as it would be stored in the caller's buffer (trimmed, un-escaped). */
std::wstring StoredText(HWND ctl, uint8_t flags, bool edit) {
  std::wstring s = ControlText(ctl);
  if (edit && (flags & DLG_EDIT_TRIM)) TrimLeft(s);
  if (edit && (flags & DLG_EDIT_ESC)) UnescapeText(s);
  return s;
}

/** Length of s cut to at most n characters without splitting a surrogate pair. */
size_t CutLength(const std::wstring& s, size_t n) {
  if (s.size() <= n) return s.size();
  if (n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) n--;
  return n;
}

/** Copies text into a caller's buffer of cap characters (terminator included). */
void CopyOut(wchar_t* buf, int cap, const std::wstring& s) {
  if (!buf || cap < 1) return;
  size_t n = CutLength(s, (size_t)cap - 1);
  wmemcpy(buf, s.data(), n);
  buf[n] = 0;
}

//--- Levels

Level* LevelOf(HWND hwnd) {
  for (int i = g_depth; i >= 0; i--)
    if (g_level[i].wnd == hwnd && hwnd) return &g_level[i];
  // A dialog whose procedure did not pass its start to the engine takes the innermost level.
  if (g_depth >= 0 && !g_level[g_depth].wnd && g_level[g_depth].desc) {
    g_level[g_depth].wnd = hwnd;
    return &g_level[g_depth];
  }
  return nullptr;
}

COLORREF DefaultColour(int entry) {
  switch (entry) {
    case 8:
    case 72:
      return GetSysColor(COLOR_BTNTEXT);
    case 10:
    case 16:
      return GetSysColor(COLOR_WINDOWTEXT);
    case 17:
      return GetSysColor(COLOR_GRAYTEXT);
    case 11:
    case 18:
    case 73:
      return GetSysColor(COLOR_WINDOW);
    default:
      return GetSysColor(COLOR_BTNFACE);
  }
}

void MakeBrushes() {
  for (int i = 0; i < BR_COUNT; i++) g_brush[i] = NuCreateSolidBrush(DlgColour(kBrushEntry[i]));
}

void FreeBrushes() {
  for (HBRUSH& b : g_brush) {
    if (b) NuDeleteObject(b);
    b = nullptr;
  }
}

HFONT Font(int which) { return g_fontFn ? g_fontFn(which) : nullptr; }

void SetFont(HWND ctl, HFONT f) {
  if (ctl && f) NuSendMessage(ctl, WM_SETFONT, (WPARAM)f, 0);
}

//--- Placeholders

/** A text "#n" (n above 0, digits only) gives n, else 0. */
uint32_t PlaceholderNumber(const wchar_t* s) {
  if (s[0] != L'#' || !s[1]) return 0;
  uint32_t n = 0;
  for (const wchar_t* p = s + 1; *p; p++) {
    if (*p < L'0' || *p > L'9' || n > 99999) return 0;
    n = n * 10 + (*p - L'0');
  }
  return n;
}

void ReplacePlaceholder(HWND hwnd) {
  wchar_t buf[16];
  if (NuSendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0) >= 15) return;
  buf[0] = 0;
  NuGetWindowText(hwnd, buf, 16);
  uint32_t n = PlaceholderNumber(buf);
  if (n) NuSetWindowText(hwnd, GetText(n));
}

BOOL CALLBACK ReplaceChildPlaceholder(HWND hwnd, LPARAM) {
  ReplacePlaceholder(hwnd);
  return TRUE;
}

//--- Filling

/** The level whose dialog is being filled, null outside a running descriptor dialog. */
Level* FillingLevel(HWND dlg) {
  for (int i = g_depth; i >= 0; i--)
    if (g_level[i].wnd == dlg && dlg) return &g_level[i];
  return nullptr;
}

/** The caller's text in a field's buffer, whole: a text longer than the capacity is shown, not cut. */
std::wstring BufferText(const wchar_t* buf, int32_t cap) {
  if (!buf || cap < 1) return std::wstring();
  return std::wstring(buf);
}

/** Remembers what a field was filled with (a second fill of the same field replaces the first). */
void RememberFill(Level* lv, uint8_t* item, const std::wstring& stored, const std::wstring& shown, int limit) {
  if (!lv) return;
  for (Filled& f : lv->filled) {
    if (f.item != item) continue;
    f.stored = stored, f.shown = shown, f.limit = limit;
    return;
  }
  lv->filled.push_back(Filled{item, stored, shown, limit});
}

const Filled* FillOf(HWND dlg, const uint8_t* item) {
  Level* lv = FillingLevel(dlg);
  if (!lv) return nullptr;
  for (const Filled& f : lv->filled)
    if (f.item == item) return &f;
  return nullptr;
}

/**
 * Whether a field stands as it was filled: the control shows the filled text and the caller's buffer still
 * holds what it was filled from. Such a field gives back nothing, so that the buffer keeps the stored text
 * exactly, whatever its length, trimming or escapes.
 */
bool Untouched(HWND dlg, const uint8_t* item, HWND ctl, const wchar_t* buf) {
  const Filled* f = FillOf(dlg, item);
  return f && buf && ControlText(ctl) == f->shown && f->stored == buf;
}

/** The number of characters a field takes (its limit), at least capacity - 1. */
int FieldLimit(HWND dlg, const uint8_t* item, int32_t cap) {
  const Filled* f = FillOf(dlg, item);
  const int base = cap > 1 ? cap - 1 : 1;
  return f && f->limit > base ? f->limit : base;
}

void FillEdit(HWND dlg, uint8_t* item) {
  const DlgEditItem it = DlgItemAs<DlgEditItem>(item);
  HWND ctl = NuGetDlgItem(dlg, it.control);
  uint8_t flags = it.flags;
  wchar_t* buf = it.buffer;
  int32_t cap = it.capacity;
  SetFont(ctl, Font((flags & DLG_EDIT_FIXED) ? 1 : 2));
  if (!ctl) return;
  // Trimming and escaping work on a copy: the caller's buffer changes only when the dialog is accepted.
  const std::wstring stored = BufferText(buf, cap);
  std::wstring shown = stored;
  if (flags & DLG_EDIT_TRIM) TrimLeft(shown);
  if (flags & DLG_EDIT_ESC) shown = EscapeText(shown);
  // A field never takes fewer characters than it was filled with: a stored text longer than the field (1500
  // in a field of three) would else be shown and given back cut, and an OK would store another value. Escapes
  // take more characters on screen than in the buffer; the length is checked at the end. The limit is known
  // before the text is set: the change notice of the fill must not cut it.
  int limit = cap > 1 ? cap - 1 : 1;
  if ((int)shown.size() > limit) limit = (int)shown.size();
  Level* lv = FillingLevel(dlg);
  RememberFill(lv, item, stored, shown, limit);
  NuSendMessage(ctl, EM_LIMITTEXT, (WPARAM)limit, 0);
  NuSetWindowText(ctl, shown.c_str());
  RememberFill(lv, item, stored, ControlText(ctl), limit);  // as the control holds it
  if (flags & DLG_EDIT_OFF) NuEnableWindow(ctl, FALSE);
}

void FillCombo(HWND dlg, uint8_t* item) {
  const DlgComboItem it = DlgItemAs<DlgComboItem>(item);
  HWND ctl = NuGetDlgItem(dlg, it.control);
  uint8_t flags = it.flags;
  wchar_t* buf = it.buffer;
  int32_t cap = it.capacity;
  int32_t count = it.count, sel = it.selection;
  if (!(flags & DLG_COMBO_VALUES)) SetFont(ctl, Font(2));
  if (!ctl) return;
  if (flags & DLG_COMBO_OFF) NuEnableWindow(ctl, FALSE);
  const std::wstring stored = BufferText(buf, cap);
  if (buf && cap > 0) NuSetWindowText(ctl, stored.c_str());
  for (int32_t i = 0; it.entries && i < count; i++) {
    if (flags & DLG_COMBO_TEXTIDS) {
      NuSendMessage(ctl, CB_ADDSTRING, 0, (LPARAM)GetText(it.entries[i]));
    } else if (flags & DLG_COMBO_VALUES) {
      LRESULT row = NuSendMessage(ctl, CB_ADDSTRING, 0, (LPARAM)L"");
      if (row >= 0) NuSendMessage(ctl, CB_SETITEMDATA, (WPARAM)row, (LPARAM)it.entries[i]);
    } else {
      const wchar_t* t = it.texts[i];
      NuSendMessage(ctl, CB_ADDSTRING, 0, (LPARAM)(t ? t : L""));
    }
  }
  if (sel >= 0 && sel < count) NuSendMessage(ctl, CB_SETCURSEL, (WPARAM)sel, 0);
  if (buf && cap > 0) {
    int limit = cap > 1 ? cap - 1 : 1;
    if ((int)stored.size() > limit) limit = (int)stored.size();  // as for an edit field
    NuSendMessage(ctl, CB_LIMITTEXT, (WPARAM)limit, 0);
    RememberFill(FillingLevel(dlg), item, stored, ControlText(ctl), limit);
  }
  NuSendMessage(ctl, CB_SETEXTENDEDUI, TRUE, 0);
}

void FillButton(HWND dlg, uint8_t* item) {
  const DlgButtonItem it = DlgItemAs<DlgButtonItem>(item);
  HWND ctl = NuGetDlgItem(dlg, it.control);
  uint16_t text = it.textId;
  uint8_t flags = it.flags;
  SetFont(ctl, Font(0));
  if (!ctl) return;
  NuSetWindowText(ctl, text ? GetText(text) : L"      ");
  if (item[0] == DLG_RADIO) {
    if (flags & DLG_BTN_CHECKED) NuSendMessage(ctl, BM_SETCHECK, BST_CHECKED, 0);
  } else {
    NuSendMessage(ctl, BM_SETCHECK, (flags & DLG_BTN_CHECKED) ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  if (flags & DLG_BTN_OFF) NuEnableWindow(ctl, FALSE);
}

bool IsScrollBar(HWND hwnd) {
  wchar_t cls[32];
  return hwnd && NuGetClassName(hwnd, cls, 32) && _wcsicmp(cls, L"ScrollBar") == 0;
}

void SetSpinBars(HWND dlg, DlgDesc* desc) {
  for (int bar = 290; bar <= 329; bar++) {
    // Only scroll bars: other controls may carry these numbers (radio buttons 300 and up).
    HWND hb = NuGetDlgItem(dlg, bar);
    if (!IsScrollBar(hb)) continue;
    int lo = 0, hi = -1;
    if (DlgSpinRange(DlgFindItem(desc, bar - 150), &lo, &hi))
      NuSetScrollRange(hb, SB_CTL, lo, hi, TRUE);
    else
      NuEnableWindow(hb, FALSE);
  }
}

void SetPreviewBar(HWND dlg, DlgDesc* desc) {
  HWND hb = NuGetDlgItem(dlg, 340);
  uint8_t* item = DlgFindItem(desc, 340);
  if (!IsScrollBar(hb) || !item || (item[0] != DLG_PREVIEW_VAL && item[0] != DLG_PREVIEW_SEL)) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  si.nPage = 1;
  if (item[0] == DLG_PREVIEW_SEL) {
    const DlgPreviewSelItem it = DlgItemAs<DlgPreviewSelItem>(item);
    si.nMin = 0;
    si.nMax = it.count - 1;
    si.nPos = it.index;
  } else {
    const DlgPreviewValItem it = DlgItemAs<DlgPreviewValItem>(item);
    si.nMin = it.lowest;
    si.nMax = it.highest;
    si.nPos = it.value;
  }
  if (si.nMax <= si.nMin) {
    NuEnableWindow(hb, FALSE);
    return;
  }
  NuSetScrollInfo(hb, SB_CTL, &si, TRUE);
}

/** Focus at the start: the control, else the next one in tab order when it is disabled. */
bool SetStartFocus(HWND dlg, int control) {
  if (control == -1) return false;
  HWND ctl = NuGetDlgItem(dlg, control);
  if (!ctl) return false;
  if (!NuIsWindowEnabled(ctl)) ctl = NuGetNextDlgTabItem(dlg, ctl, FALSE);
  if (!ctl) return false;
  NuSendMessage(dlg, WM_NEXTDLGCTL, (WPARAM)ctl, TRUE);
  if (NuSendMessage(ctl, WM_GETDLGCODE, 0, 0) & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON))
    NuSendMessage(dlg, DM_SETDEFID, (WPARAM)NuGetDlgCtrlID(ctl), 0);
  return true;
}

//--- Reading back

void Capture(HWND dlg, DlgDesc* desc, std::vector<Pending>* out) {
  for (uint8_t* item = desc; item; item = DlgNextItem(item)) {
    int type = item[0];
    if (type < DLG_LIST || type > DLG_CHECK) continue;
    HWND ctl = NuGetDlgItem(dlg, ItemControl(item));
    if (!ctl) continue;
    Pending p{item, std::wstring(), false, 0, 0};
    switch (type) {
      case DLG_LIST: {
        LRESULT sel = NuSendMessage(ctl, LB_GETCURSEL, 0, 0);
        p.selection = sel < 0 ? 0 : (int32_t)sel;
        break;
      }
      case DLG_EDIT: {
        const DlgEditItem it = DlgItemAs<DlgEditItem>(item);
        if (!it.buffer || it.capacity < 1 || Untouched(dlg, item, ctl, it.buffer)) continue;
        p.text = StoredText(ctl, it.flags, true);
        p.hasText = true;
        break;
      }
      case DLG_COMBO: {
        const DlgComboItem it = DlgItemAs<DlgComboItem>(item);
        if (it.buffer && it.capacity > 0 && !Untouched(dlg, item, ctl, it.buffer)) {
          p.text = ControlText(ctl);
          p.hasText = true;
        }
        LRESULT sel = NuSendMessage(ctl, CB_GETCURSEL, 0, 0);
        p.selection = sel < 0 ? -1 : (int32_t)sel;
        break;
      }
      default:  // radio and check box
        p.flags = (uint8_t)((NuIsWindowEnabled(ctl) ? 0 : DLG_BTN_OFF) |
                            (NuSendMessage(ctl, BM_GETCHECK, 0, 0) == BST_CHECKED ? DLG_BTN_CHECKED : 0));
        break;
    }
    out->push_back(std::move(p));
  }
}

void Commit(const std::vector<Pending>& values) {
  for (const Pending& p : values) {
    uint8_t* item = p.item;
    switch (item[0]) {
      case DLG_LIST:
        DlgPutField(item, offsetof(DlgListItem, selection), p.selection);
        break;
      case DLG_EDIT: {
        const DlgEditItem it = DlgItemAs<DlgEditItem>(item);
        CopyOut(it.buffer, it.capacity, p.text);
        break;
      }
      case DLG_COMBO: {
        const DlgComboItem it = DlgItemAs<DlgComboItem>(item);
        if (p.hasText) CopyOut(it.buffer, it.capacity, p.text);
        DlgPutField(item, offsetof(DlgComboItem, selection), p.selection);
        break;
      }
      default:
        DlgPutField(item, offsetof(DlgButtonItem, flags), p.flags);
        break;
    }
  }
}

/** Cuts an edit field's text to its capacity on screen when something put a longer text there. */
void KeepWithinCapacity(HWND dlg, DlgDesc* desc, int control) {
  uint8_t* item = DlgFindItem(desc, control);
  if (!item || item[0] != DLG_EDIT || (DlgItemAs<DlgEditItem>(item).flags & DLG_EDIT_ESC)) return;
  int32_t cap = DlgItemAs<DlgEditItem>(item).capacity;
  HWND ctl = NuGetDlgItem(dlg, control);
  if (!ctl || cap < 1) return;
  std::wstring s = ControlText(ctl);
  const int limit = FieldLimit(dlg, item, cap);
  if ((int)s.size() <= limit) return;
  s.resize(CutLength(s, (size_t)limit));
  NuSetWindowText(ctl, s.c_str());
  NuSendMessage(ctl, EM_SETSEL, s.size(), s.size());
  NuMessageBeep(MB_OK);
}

/** Before an accepting ending: every text must fit its buffer; else a note and the field gets the focus. */
bool TextsFit(HWND dlg, DlgDesc* desc) {
  for (uint8_t* item = desc; item; item = DlgNextItem(item)) {
    bool edit = item[0] == DLG_EDIT;
    if (!edit && item[0] != DLG_COMBO) continue;
    int32_t cap;
    const wchar_t* buf;
    uint8_t flags;
    if (edit) {
      const DlgEditItem it = DlgItemAs<DlgEditItem>(item);
      cap = it.capacity, buf = it.buffer, flags = it.flags;
    } else {
      const DlgComboItem it = DlgItemAs<DlgComboItem>(item);
      cap = it.capacity, buf = it.buffer, flags = it.flags;
    }
    HWND ctl = NuGetDlgItem(dlg, ItemControl(item));
    if (!ctl || !buf || cap < 1 || Untouched(dlg, item, ctl, buf)) continue;  // given back as it was stored
    std::wstring s = StoredText(ctl, flags, edit);
    if ((int32_t)s.size() <= cap - 1) continue;
    wchar_t msg[400];
    swprintf(msg, 400, L"%.300ls %d", GetText(kTextTooLong), (int)(cap - 1));
    NoteBoxText(kMsgTooLong, msg);
    NuSendMessage(dlg, WM_NEXTDLGCTL, (WPARAM)ctl, TRUE);
    return false;
  }
  return true;
}

bool EndsDialog(int id) {
  return id == 1 || id == 2 || id == 6 || id == 7 || id == 8 || (id >= 103 && id <= 105) || (id >= 120 && id <= 137);
}

/** Help number of the dialog: that of the first item when it is a caption item. */
int HelpNumber(const DlgDesc* desc) {
  if (!desc || desc[0] > DLG_CAPTION_STR) return 0;
  return DlgItemAs<DlgCaptionItem>(desc).help;
}

}  // namespace

//--- Descriptor walking

int DlgItemSize(int type) { return type >= 0 && type <= 22 ? kItemSize[type] : 1; }

uint8_t* DlgNextItem(uint8_t* item) {
  if (!item || item[0] > DLG_CHECK) return nullptr;
  return item + kItemSize[item[0]];
}

uint8_t* DlgFindItem(DlgDesc* desc, int control) {
  for (uint8_t* item = desc; item && item[0] <= DLG_CHECK; item = DlgNextItem(item))
    if (HasControl(item[0]) && ItemControl(item) == control) return item;
  return nullptr;
}

int DlgMapResult(INT_PTR ending) {
  switch (ending) {
    case 1:
      return 2;
    case 6:
      return 3;
    case 7:
      return 4;
    case 590:
    case 591:
      return (int)ending;
  }
  if ((ending >= 103 && ending <= 105) || (ending >= 120 && ending <= 137)) return (int)ending;
  return 1;
}

//--- Nesting levels

int DlgEnter() {
  if (g_depth >= DLG_MAX_LEVELS - 1) return -1;
  g_depth++;
  if (g_depth == 0) MakeBrushes();
  g_level[g_depth].wnd = nullptr;
  g_level[g_depth].desc = nullptr;
  g_level[g_depth].pending.clear();
  g_level[g_depth].filled.clear();
  return g_depth;
}

int DlgLeave() {
  if (g_depth < 0) return -1;
  Level& lv = g_level[g_depth];
  lv.wnd = nullptr;
  lv.desc = nullptr;
  lv.pending.clear();
  lv.filled.clear();
  if (g_depth == 0) FreeBrushes();
  g_depth--;
  return 0;
}

HWND GetActiveDlg() {
  for (int i = g_depth; i >= 0; i--)
    if (g_level[i].wnd) return g_level[i].wnd;
  return nullptr;
}

int IsModal() { return g_depth >= 0 ? 1 : 0; }
int DlgLevel() { return g_depth; }

HWND DlgOwnerWnd(int fromDialog) {
  HWND owner = fromDialog ? GetActiveDlg() : nullptr;
  if (!owner) owner = CurrentEditWnd();
  if (!owner && hMainWnd && IsWindow(hMainWnd)) owner = hMainWnd;
  return owner;
}

//--- Running a dialog

int RunDialog(HWND parent, int templ, DLGPROC proc, DlgDesc* desc) {
  if (!templ || !proc) return 1;
  HWND owner = parent ? parent : DlgOwnerWnd(0);
  if (!owner) return 1;
  int lv = DlgEnter();
  if (lv < 0) return 1;
  g_level[lv].desc = desc;
  // A press in an edit window (the double click that opens this dialog) has its release in the dialog or none;
  // a release the edit window meets after the dialog is the end of another click (one on its title).
  ForgetLeftPresses();
  INT_PTR ending = NuDialogBoxParam(NuGetModuleHandle(nullptr), templ, owner, proc, (LPARAM)desc);
  ForgetLeftPresses();
  std::vector<Pending> values;
  values.swap(g_level[lv].pending);
  DlgLeave();
  int result = DlgMapResult(ending);
  // A cancelled or closed dialog leaves the caller's buffers and items as they were: what the user typed
  // and then abandoned must not reach data that the caller keeps or redraws from.
  if (result != 1) Commit(values);
  // A dialog ended from one of its lists by a click: the edit window under it must not take the
  // rest of that click as its own. Any other ending leaves no such click behind, so a flag left from an
  // earlier list would swallow the user's next real click.
  if (ending == 590 || ending == 591) SwallowNextClick(1);
  else ClearClickFlags();
  return result;
}

int DlgInit(HWND hwnd, DlgDesc* desc) {
  if (g_depth >= 0 && (!g_level[g_depth].wnd || g_level[g_depth].wnd == hwnd)) {
    g_level[g_depth].wnd = hwnd;
    g_level[g_depth].desc = desc;
  }
  // Template texts of the form "#n" come from the language file.
  ReplacePlaceholder(hwnd);
  EnumChildWindows(hwnd, ReplaceChildPlaceholder, 0);
  if (!desc) return 1;
  int focus = -1;
  HFONT dlgFont = Font(0);
  for (uint8_t* item = desc;; item = DlgNextItem(item)) {
    int type = item[0];
    if (type > DLG_CHECK) break;
    switch (type) {
      case DLG_CAPTION_ID:
      case DLG_CAPTION_STR: {
        const DlgCaptionItem it = DlgItemAs<DlgCaptionItem>(item);
        const wchar_t* t = type == DLG_CAPTION_ID ? GetText(it.textId) : it.text;
        NuSetWindowText(hwnd, t ? t : L"");
        focus = it.focus;
        break;
      }
      case DLG_STATIC_ID:
      case DLG_STATIC_STR:
      case DLG_TEXT_ON:
      case DLG_TEXT_OFF: {
        HWND ctl = NuGetDlgItem(hwnd, ItemControl(item));
        SetFont(ctl, dlgFont);
        if (!ctl) break;
        const wchar_t* t;
        if (type == DLG_STATIC_STR) {
          t = DlgItemAs<DlgTextStrItem>(item).text;
        } else {
          uint16_t id = DlgItemAs<DlgTextIdItem>(item).textId;
          t = id || type != DLG_STATIC_ID ? GetText(id) : nullptr;
        }
        NuSetWindowText(ctl, t ? t : L"");
        if (type == DLG_TEXT_ON) NuEnableWindow(ctl, TRUE);
        if (type == DLG_TEXT_OFF) NuEnableWindow(ctl, FALSE);
        break;
      }
      case DLG_PREVIEW_SEL: {
        const DlgPreviewSelItem it = DlgItemAs<DlgPreviewSelItem>(item);
        int32_t count = it.count, index = it.index, page = it.page;
        if (index > count - 1) index = count - 1;
        if (index < 0) index = 0;
        if (page < 1 || page >= count) page = 1;
        DlgPutField(item, offsetof(DlgPreviewSelItem, index), index);
        DlgPutField(item, offsetof(DlgPreviewSelItem, page), page);
        break;
      }
      case DLG_LIST: {
        const DlgListItem it = DlgItemAs<DlgListItem>(item);
        HWND ctl = NuGetDlgItem(hwnd, it.control);
        SetFont(ctl, dlgFont);
        if (!ctl) break;
        if (it.flags & DLG_LIST_OFF) NuEnableWindow(ctl, FALSE);
        if (it.flags & DLG_LIST_OWNFILL) break;  // the font only: the dialog procedure fills it
        if (it.flags & DLG_LIST_SORT) DlgListSort(item);
        DlgListFill(hwnd, item);
        break;
      }
      case DLG_EDIT:
        FillEdit(hwnd, item);
        break;
      case DLG_COMBO:
        FillCombo(hwnd, item);
        break;
      case DLG_RADIO:
      case DLG_CHECK:
        FillButton(hwnd, item);
        break;
      default:
        if (type >= DLG_OK && type <= DLG_HELP) {
          const StdButton& b = kStdButton[type - DLG_OK];
          HWND ctl = NuGetDlgItem(hwnd, b.control);
          SetFont(ctl, dlgFont);
          if (ctl) NuSetWindowText(ctl, GetText(b.text));
          if (ctl && b.off) NuEnableWindow(ctl, FALSE);
        }
        break;  // previews and cell samples are painted later
    }
  }
  int result = SetStartFocus(hwnd, focus) ? 0 : 1;
  SetSpinBars(hwnd, desc);
  SetPreviewBar(hwnd, desc);
  return result;
}

void DlgReadBack(HWND hwnd, DlgDesc* desc) {
  if (!desc) return;
  std::vector<Pending> values;
  Capture(hwnd, desc, &values);
  for (int i = g_depth; i >= 0; i--) {
    if (g_level[i].wnd == hwnd && hwnd) {
      // Held until RunDialog knows whether the dialog was accepted.
      g_level[i].pending = std::move(values);
      return;
    }
  }
  Commit(values);
}

INT_PTR CALLBACK DlgF_Einfach(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) return DlgInit(hwnd, reinterpret_cast<DlgDesc*>(lp));
  // A list that asks for its keys and has no letter search of its own keeps its own handling of them, letters
  // too: an answer of 0 would select row 0. Dialogs with a search answer these before they get here.
  if (msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM) return -1;
  Level* lv = LevelOf(hwnd);
  if (!lv || !lv->desc) return 0;
  DlgDesc* desc = lv->desc;
  switch (msg) {
    case WM_PAINT:
      DlgPaint(hwnd, desc);
      return 1;
    case WM_VSCROLL:
      DlgSpinScroll(hwnd, desc, (HWND)lp, LOWORD(wp), (short)HIWORD(wp));
      return 0;
    case WM_USER + 3: {
      // The keyboard hook eats the key only when it stepped a field: lists and combos keep their arrows.
      const int stepped = DlgSpinKey(desc, (int)wp);
      SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, stepped);
      return 1;
    }
    case WM_DESTROY:
      DlgReadBack(hwnd, desc);
      return 0;
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID < 600 || di->CtlID > 639) return 0;
      uint8_t* item = DlgFindItem(desc, (int)di->CtlID);
      if (!item || item[0] != DLG_COMBO || !(DlgItemAs<DlgComboItem>(item).flags & DLG_COMBO_VALUES)) return 0;
      DrawTrackRow(di, item);
      return 1;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID < 600 || mi->CtlID > 639) return 0;
      uint8_t* item = DlgFindItem(desc, (int)mi->CtlID);
      if (!item || item[0] != DLG_COMBO || !(DlgItemAs<DlgComboItem>(item).flags & DLG_COMBO_VALUES)) return 0;
      mi->itemWidth = 16;
      mi->itemHeight = 16;
      return 1;
    }
    case WM_HELP:
      DlgShowHelp(HelpNumber(desc));
      return 1;
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(wp);
      if (code == EN_CHANGE && lp) {
        KeepWithinCapacity(hwnd, desc, id);
        return 0;
      }
      if (code != BN_CLICKED) return 0;
      if (id == 100) {
        DlgShowHelp(HelpNumber(desc));
        return 1;
      }
      if (!EndsDialog(id)) return 0;
      if (DlgMapResult(id) != 1 && !TextsFit(hwnd, desc)) return 1;
      NuEndDialog(hwnd, id);
      return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return (INT_PTR)DlgCtlColor((HDC)wp, msg, (HWND)lp);
  }
  return 0;
}

//--- Colours

COLORREF DlgColour(int entry) { return g_colourFn ? g_colourFn(entry) : DefaultColour(entry); }

void DlgSetLook(DlgColourFn colour, DlgFontFn font) {
  HookNoteSet(__func__, colour != nullptr);
  g_colourFn = colour;
  g_fontFn = font;
  if (g_depth >= 0) {  // brushes follow the new colours
    FreeBrushes();
    MakeBrushes();
  }
}

namespace {
bool IsEditField(HWND ctl) {
  wchar_t cls[16] = L"";
  return NuGetClassName(ctl, cls, 16) > 0 && !_wcsicmp(cls, L"Edit");
}
}  // namespace

HBRUSH DlgCtlColor(HDC dc, UINT msg, HWND ctl) {
  int text = -1, back = -1, brush = -1;
  int id = ctl ? NuGetDlgCtrlID(ctl) : 0;
  auto in = [id](int a, int b) { return id >= a && id <= b; };
  switch (msg) {
    case WM_CTLCOLORDLG:
      brush = BR_DIALOG;
      break;
    case WM_CTLCOLORSTATIC:
      if (in(190, 279) || in(400, 519) || in(1040, 1071) || in(1076, 1079) || in(1088, 1119)) {
        text = 8;
        brush = BR_STATIC;
      } else if (in(140, 189) || in(1152, 1167)) {
        text = 72;
        brush = BR_SPIN;
      } else if (in(1120, 1151)) {
        text = 16;
        brush = BR_LIST;
      }
      break;
    case WM_CTLCOLORLISTBOX:
      text = 16;
      brush = BR_LIST;
      break;
    case WM_CTLCOLOREDIT:
      text = 10;
      brush = BR_EDIT;
      break;
    case WM_CTLCOLORMSGBOX:
      brush = BR_EDIT;
      break;
    case WM_CTLCOLORBTN:
      text = 8;
      brush = BR_STATIC;
      break;
  }
  // A disabled list or edit field writes its text in the system's grey whatever colour it is given, which the
  // list colour may equal and the spin fields' yellow swallows. A list gets the system's window colour under it;
  // an edit field the system's look of a disabled field, its face colour, so that it does not look like the
  // fields that take input (the window colour).
  if (ctl && !NuIsWindowEnabled(ctl) && (brush == BR_LIST || (msg == WM_CTLCOLORSTATIC && IsEditField(ctl)))) {
    const int under = brush == BR_LIST ? COLOR_WINDOW : COLOR_BTNFACE;
    if (dc) {
      if (under == COLOR_BTNFACE) NuSetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      NuSetBkColor(dc, GetSysColor(under));
    }
    return GetSysColorBrush(under);
  }
  if (brush < 0 || !g_brush[brush]) return nullptr;
  back = kBrushEntry[brush];
  if (dc) {
    if (text >= 0) NuSetTextColor(dc, DlgColour(text));
    NuSetBkColor(dc, DlgColour(back));
  }
  return g_brush[brush];
}

//--- Help

int DlgHelpTopic(int help, wchar_t* buf, int cap) { return HilfePageName(help, buf, cap); }

int DlgShowHelp(int help) { return g_helpFn ? g_helpFn(help) : ShowHilfe(help); }

DlgHelpFn DlgSetHelpHandler(DlgHelpFn fn) {
  DlgHelpFn old = g_helpFn;
  g_helpFn = fn;
  return old;
}

//--- Numbered message boxes on the engine

namespace {

/** Templates of the two boxes: 1 the note box (OK, Help), 2 the question box (Yes, No, Help, Cancel). */
const int kNoteTemplate = 1;
const int kQuestionTemplate = 2;

#pragma pack(push, 1)
/** The descriptor of a box: caption with the help id, the text in static 190, the buttons. */
struct BoxDesc {
  DlgCaptionItem caption;
  DlgTextStrItem text;
  DlgByteItem buttons[4];
  DlgByteItem end;
};
#pragma pack(pop)

/**
 * The one place that puts a numbered box on the screen: the note template (OK, Help) or the question
 * template (Yes, No, Help, Cancel) run by the dialog engine, whose help button and F1 open the help page
 * of the help id. Answers in dialog-engine codes (a box that cannot be shown counts as Cancel).
 */
int ShowBox(HWND owner, const wchar_t* text, const wchar_t* title, uint16_t helpId, int question) {
  BoxDesc d = {};
  d.caption.type = DLG_CAPTION_STR;
  d.caption.text = title;
  d.caption.help = helpId;
  d.caption.focus = -1;
  d.text.type = DLG_STATIC_STR;
  d.text.control = 190;
  d.text.text = text ? text : L"";
  const uint8_t note[4] = {DLG_OK, DLG_HELP, DLG_END, DLG_END};
  const uint8_t ask[4] = {DLG_YES, DLG_NO, DLG_HELP, DLG_CANCEL};
  for (int i = 0; i < 4; i++) d.buttons[i].type = question ? ask[i] : note[i];
  d.end.type = DLG_END;
  return RunDialog(owner ? owner : NuGetDesktopWindow(), question ? kQuestionTemplate : kNoteTemplate, DlgF_Einfach,
                   reinterpret_cast<DlgDesc*>(&d));
}


HWND BoxOwner() { return DlgOwnerWnd(1); }

}  // namespace

void DlgInstallMsgBox() { SetMsgBoxHooks(ShowBox, BoxOwner); }
