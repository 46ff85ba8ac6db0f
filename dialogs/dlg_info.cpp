/** @file dlg_info.cpp The long-text editor and the log point dialogs. */
#include "dialogs/dlg_info.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "dialogs/optdlg.h"
#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "network/netz.h"
#include "objects/info.h"
#include "objects/log.h"
#include "platform/clipbrd.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "views/plancell.h"
#include "views/redraw.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

static_assert(LONG_TEXT_MAX == INFO_TEXT_MAX, "the editor holds exactly one info text");

namespace {

const int kTextEdit = 140, kCharsLeft = 191, kCopy = 104, kPaste = 105;
const int kCondMax = 1500;        // words of a line-condition list
const int kCondTextMax = 4001;    // characters of edit 143 with the 0

/** The descriptor of the running dialog 51 (it never opens inside itself). */
DlgDesc* gInfoDesc = nullptr;

int EditCapacity(DlgDesc* desc) {
  const uint8_t* item = desc ? DlgFindItem(desc, kTextEdit) : nullptr;
  return item ? DlgItemAs<DlgEditItem>(item).capacity : LONG_TEXT_MAX;
}

/** Dialog 51 with its caption and help; focus -1 leaves the focus to the dialog. */
int RunLongTextDialog(wchar_t* buf, uint32_t caption, uint16_t help, int focus, uint16_t note) {
  OptDesc d;
  d.Caption(caption, help, focus);
  d.Static(190, note);
  d.StaticStr(kCharsLeft, L"");
  d.Edit(kTextEdit, buf, LONG_TEXT_MAX);
  d.EditFlags(kTextEdit, DLG_EDIT_FIXED, 0, 0);
  d.OkHelpCancel();
  d.TextOn(kCopy, 2211);
  d.TextOn(kPaste, 2210);
  return RunOptDialog(nullptr, 51, DlgF_EditInfo, d.get());
}

void CopyInfoText(HWND hwnd) {
  int cap = EditCapacity(gInfoDesc);
  std::vector<wchar_t> text(cap > 0 ? cap : 1);
  NuGetDlgItemText(hwnd, kTextEdit, text.data(), (int)text.size());
  if (StartCopy(1) != 0 || PutCopyLine(text.data()) != 0) {
    ClearCopy(1);
    return;
  }
  if (EndCopy() == 0) EnableWindow(GetDlgItem(hwnd, kPaste), TRUE);
}

void PasteInfoText(HWND hwnd) {
  if (StartPaste(nullptr, 0) > 0) {
    // Read beside the item's buffer: a paste followed by Cancel must leave the caller's text alone.
    std::vector<wchar_t> text(EditCapacity(gInfoDesc));
    ReadPasteText(text.data(), (int)text.size());
    NuSetDlgItemText(hwnd, kTextEdit, text.data());
    EndPaste();
  }
  ShowCharsLeft(hwnd, gInfoDesc, kTextEdit, kCharsLeft);
}

}  // namespace

INT_PTR CALLBACK DlgF_EditInfo(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      gInfoDesc = reinterpret_cast<DlgDesc*>(lp);
      int r = DlgInit(hwnd, gInfoDesc);
      ShowCharsLeft(hwnd, gInfoDesc, kTextEdit, kCharsLeft);
      return r;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kCopy && HIWORD(wp) == BN_CLICKED) {
        CopyInfoText(hwnd);
        return TRUE;
      }
      if (LOWORD(wp) == kPaste && HIWORD(wp) == BN_CLICKED) {
        PasteInfoText(hwnd);
        return TRUE;
      }
      if (LOWORD(wp) == kTextEdit && HIWORD(wp) == EN_CHANGE) ShowCharsLeft(hwnd, gInfoDesc, kTextEdit, kCharsLeft);
      break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

int ReadPasteText(wchar_t* buf, int size) {
  if (!buf || size < 1) return -1;
  buf[0] = 0;
  int rc = GetPasteLine(size, buf);
  if (rc != 0 && rc != 1) {
    buf[0] = 0;
    return 1;
  }
  int used = 0, chars = 0;
  for (;;) {
    int n = (int)wcslen(buf + used);
    used += n;
    chars += n;
    if (rc == 1 || size - 1 - used < 2) break;  // a cut line, or no room for the line break
    buf[used++] = L'\r';
    buf[used++] = L'\n';
    buf[used] = 0;
    rc = GetPasteLine(size - used, buf + used);
    if (rc != 0 && rc != 1) {
      buf[used] = 0;
      break;
    }
  }
  return 1 + chars;
}

int EditInfoAtPos(int x, int y, int z, int focus) {
  std::vector<wchar_t> buf(LONG_TEXT_MAX, 0);
  int len = GetInfoLen(x, y, z);
  if (len > 0) GetInfoText(x, y, z, LONG_TEXT_MAX, buf.data());
  // A longer text (only a layout file brings one) opens cut; it is written back only when changed.
  const bool cut = len > LONG_TEXT_MAX;
  const std::wstring shown(buf.data());
  int first = focus ? kTextEdit : 2;
  for (;;) {
    int r = RunLongTextDialog(buf.data(), 18760, 41032, first, cut ? 18768 : 18761);
    first = -1;
    // A text confirmed as it opened is not stored again: the store would mark the layout changed.
    if (r != 2 || shown == buf.data()) {
      RedrawAt(x, y, z, 1);
      return 0;
    }
    int n = (int)wcslen(buf.data()) + 1;
    if (SetInfo(x, y, z, n) != 0) {
      ErrorBox(368, 8005);
      continue;
    }
    if (n >= 2) PutInfoText(x, y, z, buf.data());
    RedrawAt(x, y, z, 1);
    return 1;
  }
}

int EditLongText(int len, wchar_t* text, int mode) {
  static const struct {
    uint32_t caption;
    uint16_t help;
  } kUse[] = {{18765, 41019}, {18766, 41020}, {18767, 41025}};
  const auto& use = kUse[mode == 1 ? 0 : mode == 2 ? 1 : 2];
  std::vector<wchar_t> buf(LONG_TEXT_MAX, 0);
  // Never read past the editor's own room, whatever length the caller names.
  if (text && len > 0) {
    int n = len < LONG_TEXT_MAX ? len : LONG_TEXT_MAX;
    wmemcpy(buf.data(), text, n);
    buf[n - 1] = 0;
  }
  const std::wstring before(buf.data());
  if (RunLongTextDialog(buf.data(), use.caption, use.help, kTextEdit, 18761) != 2 || !text) return 0;
  // Compared as texts: an empty text given as length 0 or 1 stays unchanged when confirmed empty.
  if (before == buf.data()) return 0;
  wmemcpy(text, buf.data(), wcslen(buf.data()) + 1);
  return 1;
}

// --- Log points

namespace {

const int kName = 140, kCond = 143, kInfoBtn = 103;
const int kExtra = 470, kFirstKind = 471, kInverse = 475, kFirstDir = 478;
const uint32_t kKindBits[] = {LOGF_ENTER, LOGF_LEAVE, LOGF_EV_ODD, LOGF_EV_EVEN};

/** The preview of one direction bit: the pair of its axis with the bit itself marked. */
uint32_t DirPreview(int k) {
  uint32_t b = 1u << k;
  return (k & 1) ? (b | b >> 1 | b << 8) : (b | b << 1 | b << 8);
}

/** What the dialog shows of a point; kept between openings. */
struct LogForm {
  wchar_t name[LOG_NAME_MAX + 1];
  std::vector<wchar_t> cond = std::vector<wchar_t>(kCondTextMax, 0);
  uint32_t flags, dirs;
};

int RunLogDialog(LogForm& f, int x, int y, int z, int focus) {
  OptDesc d;
  d.Caption(18780, 41015, focus);
  d.Static(190, 18781);
  d.Static(191, 18782);
  d.Static(192, 18788);
  d.Static(193, 18790);
  d.Edit(kName, f.name, LOG_NAME_MAX + 1);
  d.Edit(kCond, f.cond.data(), kCondTextMax);
  d.EditFlags(kCond, DLG_EDIT_SPIN, SPIN_CONDITION, SPIN_CONDITION);
  d.Button(DLG_CHECK, kExtra, 18787, f.flags & LOGF_INACTIVE);
  for (int k = 0; k < 4; k++) d.Button(DLG_CHECK, kFirstKind + k, (uint16_t)(18783 + k), f.flags & kKindBits[k]);
  d.Button(DLG_CHECK, kInverse, 18791, f.flags & LOGF_EXEMPT);
  for (int k = 0; k < 8; k++) {
    d.Button(DLG_CHECK, kFirstDir + k, 0, f.dirs & (1u << k));
    d.Cell((k & 1) ? 96 : 36, 132 + 12 * (k / 2), DirPreview(k), DLG_CELL_MASK | DLG_CELL_SMALL);
  }
  d.TextOn(kInfoBtn, GetInfoLen(x, y, z) > 0 ? 2200 : 2201);
  d.OkHelpCancel();
  int r = RunOptDialog(nullptr, 52, DlgF_Einfach, d.get());
  if (r == 1) return r;
  // Keep the ticks for the next opening.
  uint32_t flags = d.Checked(kExtra) ? LOGF_INACTIVE : 0;
  for (int k = 0; k < 4; k++)
    if (d.Checked(kFirstKind + k)) flags |= kKindBits[k];
  if (d.Checked(kInverse)) flags |= LOGF_EXEMPT;
  f.flags = flags;
  f.dirs = 0;
  for (int k = 0; k < 8; k++)
    if (d.Checked(kFirstDir + k)) f.dirs |= 1u << k;
  return r;
}

}  // namespace

void EditLogPunkt(int x, int y, int z) {
  LogForm f{};
  std::vector<uint32_t> oldCond(kCondMax), cond(kCondMax);
  int oldLen = 0;
  uint32_t oldDirs = 0;
  wchar_t oldName[LOG_NAME_MAX + 1] = {};
  const bool exists = FindLog(x, y, z) != nullptr;
  uint32_t oldFlags = GetLogPunkt(x, y, z, &oldLen, oldCond.data(), &oldDirs, oldName);
  bool condCut = false;
  if (exists) {
    wcscpy(f.name, oldName + SkipBlanks(oldName));
    if ((oldFlags & (LOGF_SELECT | LOGF_EXEMPT)) && oldLen > 0)
      // The field is one line: the broken layout of the multi-line fields would show its breaks as glyphs.
      condCut = LinCondToText(f.cond.data(), kCondTextMax, oldCond.data(), 0, 1, oldLen) != 0;
    f.flags = oldFlags;
    f.dirs = oldDirs;
  } else {
    f.flags = LOGF_ENTER | LOGF_LEAVE | LOGF_EV_ODD | LOGF_EV_EVEN;
    f.dirs = GetCellDirMask(GetCellCode(x, y, z));
    if (!f.dirs) f.dirs = 0xFF;
  }
  const std::wstring condShown(f.cond.data());
  int focus = -1;
  for (;;) {
    int r = RunLogDialog(f, x, y, z, focus);
    if (r == kInfoBtn) {
      EditInfoAtPos(x, y, z, 1);
      focus = -1;
      continue;
    }
    if (r != 2) {
      RedrawAt(x, y, z, 1);
      return;
    }
    wchar_t name[LOG_NAME_MAX + 1] = {};
    wchar_t bad = 0;
    int tok = ParseToken(f.name, name, nullptr, &bad, LOG_NAME_MAX);
    // Only a blank field deletes: the reader also answers "empty" when it passed over nothing but
    // characters that cannot stand in a name, and those are a typing error, not a wish to delete.
    if (tok == 1 && !f.name[SkipBlanks(f.name)]) {
      DelLogPunkt(x, y, z);
      RedrawAt(x, y, z, 1);
      return;
    }
    if (tok != 0) {
      wchar_t text[160];
      swprintf(text, 160, L"%ls \"%lc\"", GetText(18002), bad ? bad : f.name[SkipBlanks(f.name)]);
      ErrorBoxText(362, text);
      focus = kName;
      continue;
    }
    if (!(f.dirs & 0xFF)) {
      ErrorBox(360, 18040);
      focus = kInverse;
      continue;
    }
    if (!(f.flags & (LOGF_ENTER | LOGF_LEAVE | LOGF_EV_ODD | LOGF_EV_EVEN))) {
      ErrorBox(365, 18010);
      focus = kExtra;
      continue;
    }
    int len;
    if (condCut && condShown == f.cond.data()) {
      // The field holds only the start of the stored list: untouched, the list stays whole.
      len = oldLen;
      cond = oldCond;
    } else {
      len = ParseLinCond(f.cond.data(), cond.data(), LCK_PLAIN, 0, 0, nullptr);
      if (len < 0) {
        focus = kCond;
        continue;
      }
    }
    uint32_t flags = f.flags & ~(LOGF_SELECT | LOGF_EXEMPT);
    if (len > 0) flags |= (f.flags & LOGF_EXEMPT) ? LOGF_EXEMPT : LOGF_SELECT;
    if (exists && flags == oldFlags && f.dirs == oldDirs && len == oldLen &&
        std::equal(cond.begin(), cond.begin() + len, oldCond.begin()) &&
        StrCmpEx(name, oldName, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0)
      return;
    if (SetLogPunkt(x, y, z, len, cond.data(), f.dirs, name, flags) != 0) ErrorBox(363, 8005);
    RedrawAt(x, y, z, 1);
    return;
  }
}

// --- The log point list

namespace {

const int kLogList = 590;
const int kNameField = 32;
const wchar_t kHilite = 2;  // the highlight code: on with three data words, off alone
/** The number picked in the running list dialog, 0 none. */
int gPickedLog = 0;
DlgDesc* gLogDesc = nullptr;

/** The marks of the four event kinds: '-' off, 'X' on, '+' on at an inactive point. */
void PutKindMarks(wchar_t* p, uint32_t flags) {
  *p++ = L' ';
  for (int k = 0; k < 4; k++) {
    if (k) *p++ = L' ', *p++ = L' ';
    *p++ = !(flags & kKindBits[k]) ? L'-' : (flags & LOGF_INACTIVE) ? L'+' : L'X';
  }
}

/** The number of the list's selected row, 0 without one. */
int SelectedLogNumber(HWND hwnd) {
  HWND list = GetDlgItem(hwnd, kLogList);
  const LRESULT sel = list ? NuSendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
  if (sel == LB_ERR) return 0;
  const LRESULT data = NuSendMessage(list, LB_GETITEMDATA, (WPARAM)sel, 0);
  return data == LB_ERR ? 0 : LogRowNumber(reinterpret_cast<const wchar_t*>(data));
}

/**
 * Orders the rows by name (letter case and leading blanks ignored), equal names in position order. The list's
 * own sort compares from the seventh character, which in these rows lies inside the name (after the row's
 * number field): it would order by the name less its first three letters.
 */
void SortLogRows(wchar_t* rows, int count) {
  std::vector<std::wstring> v;
  for (int i = 0; i < count; i++) v.emplace_back(rows + i * LOG_ROW_CHARS, LOG_ROW_CHARS - 1);
  std::stable_sort(v.begin(), v.end(), [](const std::wstring& a, const std::wstring& b) {
    return StrCmpEx(a.substr(4, kNameField).c_str(), b.substr(4, kNameField).c_str(), SCMP_NOCASE | SCMP_SKIPBLANKS) < 0;
  });
  for (int i = 0; i < count; i++) wmemcpy(rows + i * LOG_ROW_CHARS, v[i].c_str(), LOG_ROW_CHARS);
}

}  // namespace

int BuildLogRows(wchar_t* buf, int size) {
  const int count = GetLogCount();
  if (!buf || size < count * LOG_ROW_CHARS + 2) return -1;
  int x = -1, y = 0, z = 0, rows = 0;
  wchar_t* p = buf;
  // At most one row per point: the walk returns a lone point again and again.
  while (rows < count && NextLogPunkt(&x, &y, &z, 0)) {
    wchar_t name[LOG_NAME_MAX + 1] = {};
    const uint32_t flags = GetLogPunkt(x, y, z, nullptr, nullptr, nullptr, name);
    const int n = ++rows;
    // The number goes in 15-bit halves plus one: no data word may be 0, that would end the row.
    *p++ = kHilite;
    *p++ = (wchar_t)(1 + (n & 0x7FFF));
    *p++ = (wchar_t)(1 + (n >> 15));
    *p++ = 1;
    const wchar_t* s = name + SkipBlanks(name);
    for (int i = 0; i < kNameField; i++) *p++ = *s ? *s++ : L' ';
    *p++ = kHilite;
    PutKindMarks(p, flags);
    p += 11;
    *p++ = 0;
  }
  *p++ = 0;
  *p = 0;
  return rows;
}

int LogRowNumber(const wchar_t* row) {
  if (!row || row[0] != kHilite || !row[1] || !row[2] || row[3] != 1) return 0;
  return (int)((uint16_t)row[1] - 1) | (int)((uint16_t)row[2] - 1) << 15;
}

INT_PTR CALLBACK DlgF_LogPunktListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      gLogDesc = reinterpret_cast<DlgDesc*>(lp);
      break;
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != (UINT)kLogList) break;
      mi->itemHeight = 16;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != (UINT)kLogList) break;
      DrawListRow(di, gLogDesc ? DlgFindItem(gLogDesc, kLogList) : nullptr);
      return TRUE;
    }
    case WM_VKEYTOITEM:
      return -1;  // the list's own key handling
    case WM_CHARTOITEM:
      if ((HWND)lp != GetDlgItem(hwnd, kLogList) || !gLogDesc) break;
      DlgListSelChar(hwnd, DlgFindItem(gLogDesc, kLogList), LOWORD(wp));
      return -2;
    case WM_COMMAND:
      gPickedLog = SelectedLogNumber(hwnd);
      if (LOWORD(wp) == kLogList) {
        if (HIWORD(wp) == LBN_DBLCLK) EndDialog(hwnd, kLogList);
        return TRUE;
      }
      break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void LogPunktListeCmd() {
  const int w = GetActiveView();
  if (w < 0) return;
  int inactive = 0;
  const int count = GetLogOpt(nullptr, nullptr, nullptr, &inactive);
  if (count <= 0) return;
  std::vector<wchar_t> rows;
  try {
    rows.resize((size_t)count * 62);
  } catch (const std::bad_alloc&) {
    ErrorBox(321, 8005);
    return;
  }
  const int n = BuildLogRows(rows.data(), (int)rows.size());
  if (n < 0) return;
  SortLogRows(rows.data(), n);
  wchar_t heads[4][4] = {};
  for (int k = 0; k < 4; k++) wcsncpy(heads[k], GetText((uint32_t)(18903 + k)), 3);
  wchar_t caption[256];
  swprintf(caption, 256, L"%ls %d %ls %d %ls", GetText(18900), count, GetText(18907), inactive, GetText(18908));

  OptDesc d;
  d.Caption(0, 41017, kLogList);
  DlgPutField(d.get(), offsetof(DlgCaptionItem, type), (uint8_t)DLG_CAPTION_STR);
  DlgPutField(d.get(), offsetof(DlgCaptionItem, text), (const wchar_t*)caption);
  d.Static(190, 18901);
  for (int k = 0; k < 4; k++) d.StaticStr(191 + k, heads[k]);
  d.List(kLogList, 0, 0);
  DlgPutField(DlgFindItem(d.get(), kLogList), offsetof(DlgListItem, list), rows.data());
  d.Static(195, 18902);
  for (int k = 0; k < 4; k++) d.Static(196 + k, (uint16_t)(18903 + k));
  d.StdButton(DLG_OK_ALT);
  d.StdButton(DLG_HELP);
  d.StdButton(DLG_CANCEL);
  gPickedLog = 0;
  const int r = RunOptDialog(nullptr, 158, DlgF_LogPunktListe, d.get());
  int picked = gPickedLog;
  if (!picked) picked = LogRowNumber(DlgListEntry(DlgFindItem(d.get(), kLogList), d.Selection(kLogList)));
  if ((r != 2 && r != kLogList) || picked <= 0) return;
  int x = -1, y = 0, z = 0;
  for (int i = 0; i < picked; i++)
    if (!NextLogPunkt(&x, &y, &z, 0)) return;
  GotoPos(w, x, y, z);
}
