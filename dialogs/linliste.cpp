/**
 * @file linliste.cpp The line dialogs: the line list with its counts (16), new line (14), rename or move
 * (15), the references of a line (17); the description goes to the long-text editor.
 */
#include "dialogs/linliste.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <new>
#include <vector>

#include "dialogs/dlg_info.h"
#include "dialogs/optdlg.h"
#include "dialogs/zugtab.h"
#include "graphics/farben.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/rp.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/log.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "network/dispflags.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "views/redraw.h"
#include "views/statusbar.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

const int kList = 590;
const int kRowHeight = 16;
const wchar_t kHilite = 2, kInfoTile = 4, kPosCode = 6;
const int kLinNameCap = 15;  // 14 characters and the 0
const int kLinIdMax = 5005;
const int kFixedRefBuf = 5000;  // when the reference buffer cannot be had: 57 rows

LinListState gState = {0, 0, 0, 0, 0, -1, 0, 0};
DlgDesc* gListDesc = nullptr;
DlgDesc* gRefDesc = nullptr;
int gRefRows = 0;  // rows of the running reference list
wchar_t* gRefBuf = nullptr;

/** The five counts of a line's row: its trains, ..., column 1 + column 4 - column 3 - column 2. */
void LinCounts(uint32_t lin, int c[5]) {
  uint32_t homed = 0, inDepot = 0, foreign = 0, elsewhere = 0;
  CountLinZug(lin, &homed, &inDepot, &foreign, &elsewhere);
  c[0] = (int)homed;
  c[1] = (int)inDepot;
  c[2] = (int)elsewhere;
  c[3] = (int)foreign;
  c[4] = c[0] + c[3] - c[2] - c[1];
}

int LinRefCount(uint32_t lin, int stopAtFirst) {
  if (!lin) return 0;
  int id = (int)lin, n = 0;
  CountLinRefs(&id, 1, &n, 0, 0, NETZ_Z_MIN, NETZ_XY_MAX, NETZ_XY_MAX, NETZ_Z_MAX, stopAtFirst);
  return n;
}

HWND ListOf(HWND dlg) { return NuGetDlgItem(dlg, kList); }

uint32_t RowLin(HWND list, int row) {
  if (row < 0) return 0;
  const LRESULT data = NuSendMessage(list, LB_GETITEMDATA, (WPARAM)row, 0);
  return data == LB_ERR ? 0 : (uint32_t)data;
}

/** Row, top and current line from the list as it stands (no selection: all 0). */
void RememberRow(HWND dlg) {
  HWND list = ListOf(dlg);
  const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
  if (sel < 0) {
    gState.row = gState.top = 0;
    gState.lin = 0;
    return;
  }
  gState.row = sel;
  gState.top = (int)NuSendMessage(list, LB_GETTOPINDEX, 0, 0);
  gState.lin = RowLin(list, sel);
}

/** References and delete depend on the line: 126 when something names it, 124 when no train runs on it. */
void UpdateLinButtons(HWND dlg) {
  int c[5] = {};
  if (gState.lin) LinCounts(gState.lin, c);
  NuEnableWindow(NuGetDlgItem(dlg, 126), gState.lin && LinRefCount(gState.lin, 1) > 0);
  NuEnableWindow(NuGetDlgItem(dlg, 124), gState.lin && c[0] + c[3] == 0);
}

/** Selects the remembered row (row 0 when it is gone) and scrolls the remembered top into place. */
void SelectRemembered(HWND dlg) {
  HWND list = ListOf(dlg);
  if (NuSendMessage(list, LB_SETCURSEL, (WPARAM)gState.row, 0) == LB_ERR) {
    NuSendMessage(list, LB_SETCURSEL, 0, 0);
    gState.row = gState.top = 0;
  }
  const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
  // The buttons act on the row shown selected: after the fall-back to row 0 that is row 0's line, not a line
  // remembered from before (gone, or 0 after the list was left), which the user cannot see.
  gState.lin = RowLin(list, sel);
  NuSendMessage(list, LB_SETTOPINDEX, (WPARAM)(gState.top <= gState.row ? gState.top : gState.row), 0);
  UpdateLinButtons(dlg);
}

// --- New line, rename or move

/** A line field: 0 for empty, the id, or -1 after the name message. */
int ResolveLinField(const wchar_t* text) {
  const int id = FindLinByName(text);
  if (id > 0 || id == -1) return id > 0 ? id : 0;
  LinNameError(id, text, 0);
  return -1;
}

struct LinForm {
  wchar_t name[kLinNameCap], after[kLinNameCap], copy[kLinNameCap];
};

/** A line-name field of 14 characters: a name of 12 between double quotes fits whole. */
void LinField(OptDesc& d, int control, wchar_t* buf) {
  d.Edit(control, buf, kLinNameCap, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_LINE, SPIN_LINE);
}

void RunLinNeu() {
  LinForm f = {};
  if (gState.lin) GetLinName(gState.lin, f.after, 0);
  for (;;) {
    OptDesc d;
    d.Caption(18300, 41024, 140);
    d.Static(190, 18075);
    LinField(d, 140, f.name);
    d.Static(191, 18078);
    LinField(d, 141, f.after);
    d.Static(192, 18081);
    LinField(d, 142, f.copy);
    d.OkHelpCancel();
    if (RunOptDialog(nullptr, 14, DlgF_LinNeu, d.get()) != 2) return;
    const int after = ResolveLinField(f.after);
    if (after < 0) continue;
    const int copy = ResolveLinField(f.copy);
    if (copy < 0) continue;
    const int rc = AddLin(f.name, (uint32_t)after, (uint32_t)copy);
    switch (rc) {
      case 0:
      case 10:
        gState.lin = (uint32_t)FindLinByName(f.name);
        if (rc == 10) NoteBox(379, 18015);
        return;
      case 1:
        ErrorBox(380, 18029);
        return;
      case 2:
        ErrorBox(381, 18032);
        continue;
      default:
        LinNameError(2 - rc, f.name, 0);
        continue;
    }
  }
}

/**
 * The new name as the rename is given it. The rename counts the characters of the text it gets (12 at
 * most), the new line only those of its token; so that a name the new-line dialog takes is not "too
 * long" here, the text loses its trailing blanks (the field trims only its leading ones) and a quoted
 * name that reads the same without them its quotes. A text that does not read as a name is left as it
 * is, for the rename to refuse.
 */
void RenameText(const wchar_t* typed, wchar_t* out) {
  wcscpy(out, typed);
  int n = (int)wcslen(out);
  while (n > 0 && IsBlankCh(out[n - 1])) out[--n] = 0;
  if (n < 3 || out[0] != L'"' || out[n - 1] != L'"') return;
  wchar_t bare[kLinNameCap], tok[LIN_NAME_MAX + 1];
  wcsncpy(bare, out + 1, (size_t)(n - 2));
  bare[n - 2] = 0;
  if (ParseToken(bare, tok, nullptr, nullptr, LIN_NAME_MAX) == 0 && wcscmp(tok, bare) == 0) wcscpy(out, bare);
}

void RunLinRename() {
  wchar_t old[kLinNameCap] = L"";
  GetLinName(gState.lin, old, 0);
  wchar_t name[kLinNameCap] = L"", place[kLinNameCap] = L"";
  for (;;) {
    OptDesc d;
    d.Caption(18340, 41026, 141);
    d.Static(190, 18076);
    d.StaticStr(193, old);
    d.Static(191, 18077);
    LinField(d, 141, name);
    d.Static(192, 18078);
    LinField(d, 142, place);
    d.OkHelpCancel();
    if (RunOptDialog(nullptr, 15, DlgF_LinRename, d.get()) != 2) return;
    const int behind = ResolveLinField(place);
    if (behind < 0) continue;
    wchar_t given[kLinNameCap];
    RenameText(name, given);
    const int rc = RenameLin(gState.lin, given, behind);
    if (rc == 0) {
      if (GetZugTxte(nullptr) & 1) RedrawWindows(12);
      return;
    }
    if (rc == 2) {
      wchar_t other[kLinNameCap] = L"", msg[160];
      const int id = FindLinByName(name);
      if (id >= 1 && id <= kLinIdMax) GetLinName((uint32_t)id, other, 0);
      swprintf(msg, 160, L"%ls: \"%ls\" = \"%ls\"", GetText(18032), other, name);
      ErrorBoxText(384, msg);
      continue;
    }
    LinNameError(1 - rc, name, 0);
  }
}

void EditLinDescription() {
  // The editor writes back up to its full capacity, whatever the old text's length.
  const int len = GetLinText(gState.lin, nullptr);
  if (len < 0) return;
  std::vector<wchar_t> buf;
  try {
    buf.assign((size_t)(len > LONG_TEXT_MAX ? len : LONG_TEXT_MAX), 0);
  } catch (const std::bad_alloc&) {
    ErrorBox(387, 8005);
    return;
  }
  if (len > 0) GetLinText(gState.lin, buf.data());
  if (!EditLongText(len, buf.data(), 3)) return;
  if (SetLinText(gState.lin, buf.data()) != 0)
    ErrorBox(387, 8005);
  else
    SetModified();
}

/** Dialog 17 for the line; 1 when the list is to reopen. */
int LinRefs() {
  const int count = LinRefCount(gState.lin, 0);
  if (count <= 0) return 1;
  static wchar_t fixed[kFixedRefBuf];
  std::vector<wchar_t> rows;
  wchar_t* buf = fixed;
  int size = kFixedRefBuf;
  try {
    rows.resize((size_t)count * LIN_REF_ROW + 10);
    buf = rows.data();
    size = (int)rows.size();
  } catch (const std::bad_alloc&) {
  }
  return ShowLinRefs(gState.lin, count, buf, size);
}

/** The reference row's kind letter: a character of text 18710. */
wchar_t KindLetter(int index) {
  const wchar_t* t = GetText(18710);
  for (int i = 0; t && t[i]; i++)
    if (i == index) return t[i];
  return L'?';
}

// The Rp module answers a found row with 2.
int FindNextRpRefRow(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z) {
  return FindNextRpByLin(lin, x1, y1, z1, x2, y2, z2, name, x, y, z) == 2 ? 1 : 0;
}

typedef int (*ByLinFn)(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z);
enum Extra { EX_NONE, EX_NAME, EX_WEI_NR };
struct RefModule {
  ByLinFn next;
  int letter;
  Extra extra;
  int width;
};
const RefModule kRefModules[] = {
    {FindNextTpByLin, 0, EX_NAME, 16},  {FindNextDwxByLin, 1, EX_NAME, 16},   {FindNextHstByLin, 2, EX_NONE, 0},
    {FindNextLfstByLin, 3, EX_NONE, 0}, {FindNextWeiByLin, 4, EX_WEI_NR, 0}, {FindNextRpRefRow, 5, EX_NONE, 0},
    {FindNextSigByLin, 6, EX_NAME, 20}, {FindNextSoundPByLin, 8, EX_NONE, 0}, {FindNextLogByLin, 9, EX_NAME, 32},
};

/** A signal entry is of type 10 when the cell's type-10 element is the one found (names are unique). */
bool IsType10Elem(int x, int y, int z, const wchar_t* name) {
  const SigElemRec* e = FindSigElemIn(1, x, y, z);
  return e && wcscmp(e->name, name) == 0;
}

void PutRefRow(wchar_t* row, const RefModule& m, int x, int y, int z, const wchar_t* name) {
  for (int i = 0; i < LIN_REF_ROW - 1; i++) row[i] = L' ';
  row[LIN_REF_ROW - 1] = 0;
  int letter = m.letter;
  if (m.next == FindNextSigByLin && IsType10Elem(x, y, z, name)) letter = 7;
  row[0] = kPosCode;
  row[1] = (wchar_t)(x & 0xFFFF);
  row[2] = (wchar_t)(y & 0xFFFF);
  row[3] = (wchar_t)(((x >> 16) & 0xFF) | (((y >> 16) & 0xFF) << 8));
  row[4] = (wchar_t)(uint16_t)(int16_t)z;
  row[5] = 0;
  wchar_t part[96];
  int p = 6;
  auto put = [&](const wchar_t* s, int n) {
    for (int i = 0; s[i] && i < n && p < LIN_REF_ROW - 1; i++) row[p++] = s[i];
  };
  swprintf(part, 96, L"%lc  %5d %5d %+d ", (wint_t)KindLetter(letter), x, y, z);
  put(part, 96);
  if (p < LIN_REF_ROW - 1) row[p++] = kPosCode;
  if (m.extra == EX_NAME) {
    put(name, m.width);  // over a blank field of its width: a longer name is cut
  } else if (m.extra == EX_WEI_NR) {
    swprintf(part, 96, L" %6d", (int)wcstol(name, nullptr, 10));  // the hook names a switch by its number
    put(part, 96);
  }
}

}  // namespace

LinListState* GetLinListState() { return &gState; }

int LinListRowText(uint32_t lin, wchar_t* out, int cap) {
  if (!out || cap < 64) return 0;
  int c[5] = {};
  LinCounts(lin, c);
  wchar_t name[kLinNameCap] = L"";
  GetLinName(lin, name, 1);
  const wchar_t* marks = GetText(18690);
  wchar_t refMark = L'*', noMark = L' ';
  if (marks && marks[0]) {
    refMark = marks[0];
    if (marks[1]) noMark = marks[1];
  }
  wchar_t tail[96];
  swprintf(tail, 96, L" %4d %4d %4d %4d %4d    %lc   ", c[0], c[1], c[2], c[3], c[4],
           (wint_t)(LinRefCount(lin, 1) > 0 ? refMark : noMark));
  int p = 0;
  out[p++] = kHilite;
  out[p++] = (wchar_t)(lin & 0xFFFF);
  out[p++] = (wchar_t)(lin >> 16);
  out[p++] = 0;
  for (int i = 0; name[i] && p < cap - 1; i++) out[p++] = name[i];
  out[p++] = kHilite;
  for (int i = 0; tail[i] && p < cap - 1; i++) out[p++] = tail[i];
  if (GetLinText(lin, nullptr) > 0) {
    out[p++] = kInfoTile;
  } else {
    for (int i = 0; i < 4 && p < cap - 1; i++) out[p++] = L' ';
  }
  if (p < cap - 1) out[p++] = L' ';
  out[p] = 0;
  return p;
}

void FillLinList(HWND hwnd, int listId) {
  HWND list = NuGetDlgItem(hwnd, listId);
  if (!list) return;
  NuSendMessage(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0;; i++) {
    const uint32_t id = GetLinId(i);
    if (!id) break;
    const LRESULT row = NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)id);
    if (row < 0) break;
    if (id == gState.lin) gState.row = (int)row;
  }
}

void DrawLinListRow(const DRAWITEMSTRUCT* d) {
  if (!d || d->itemID == (UINT)-1) return;
  wchar_t text[128];
  LinListRowText((uint32_t)d->itemData, text, 128);
  const int w = CodedRowWidth(d, 8);
  DrawCodedRow(d, text, 8, w >= 8 ? w / 8 : 0, w);
}

INT_PTR CALLBACK DlgF_LinListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      gListDesc = reinterpret_cast<DlgDesc*>(lp);
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      FillLinList(hwnd, kList);
      SelectRemembered(hwnd);
      return r;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != (UINT)kList) break;
      mi->itemHeight = kRowHeight;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != (UINT)kList) break;
      DrawLinListRow(di);
      return TRUE;
    }
    case WM_VKEYTOITEM:
      return -1;
    case WM_CHARTOITEM: {
      HWND list = ListOf(hwnd);
      if ((HWND)lp != list) break;
      const int rows = (int)NuSendMessage(list, LB_GETCOUNT, 0, 0);
      const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
      const int row = NextRowByLetter(rows, sel, (wchar_t)LOWORD(wp), [list](int r) {
        wchar_t name[kLinNameCap] = L"";
        GetLinName(RowLin(list, r), name, 0);
        return name[0];
      });
      if (row >= 0 && row != sel) {
        NuSendMessage(list, LB_SETCURSEL, (WPARAM)row, 0);
        RememberRow(hwnd);
        UpdateLinButtons(hwnd);
      }
      return -2;
    }
    case WM_USER + 2:  // a key the keyboard filter forwards: F7 edits the description
      if (wp == VK_F7) {
        RememberRow(hwnd);
        NuEndDialog(hwnd, 125);
      }
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wp), code = HIWORD(wp);
      if (id == 1 || id == 2 || id == 8) {
        RememberRow(hwnd);
        gState.lin = 0;
        if (id == 8) {
          NuEndDialog(hwnd, 8);
          return TRUE;
        }
        break;
      }
      const bool button = id >= 120 && id <= 137;
      if (id == kList && code != LBN_SELCHANGE && code != LBN_DBLCLK) return TRUE;
      if (!button && id != kList) break;
      RememberRow(hwnd);
      if (id == 121 || id == 122) {
        if (gState.lin) {
          RenameLin(gState.lin, nullptr, id == 121 ? -1 : -2);
          FillLinList(hwnd, kList);
          SelectRemembered(hwnd);
        }
        return TRUE;
      }
      if (id == kList && code == LBN_SELCHANGE) {
        UpdateLinButtons(hwnd);
        return TRUE;
      }
      NuEndDialog(hwnd, id);
      return TRUE;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

INT_PTR CALLBACK DlgF_LinNeu(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DlgF_Einfach(hwnd, msg, wp, lp); }
INT_PTR CALLBACK DlgF_LinRename(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void LinListeCmd() {
  for (;;) {
    const int lines = (int)(GetLinCount() & 0xFFFF);
    wchar_t caption[128];
    swprintf(caption, 128, L"%ls %d)", GetText(18660), lines);
    OptDesc d;
    d.CaptionStr(caption, 41027, kList);
    d.Static(190, 18661);
    d.Static(191, 18662);
    for (int i = 0; i < 6; i++) d.Static(192 + i, (uint16_t)(18670 + i));
    d.Static(198, 18679);
    d.List(kList, DLG_LIST_OWNFILL, gState.row);
    static const struct {
      int control, text, minLines;
    } kButtons[] = {{120, 18680, 1}, {121, 18681, 2}, {122, 18682, 2}, {123, 18683, 0},
                    {124, 18684, 1}, {126, 18686, 0}, {127, 18687, 0}, {125, 18685, 0}};
    for (const auto& b : kButtons) {
      if (lines >= b.minLines)
        d.TextOn(b.control, (uint16_t)b.text);
      else
        d.TextOff(b.control, (uint16_t)b.text);
    }
    d.StdButton(DLG_HELP);
    d.StdButton(DLG_CLOSE);
    const int r = RunOptDialog(nullptr, 16, DlgF_LinListe, d.get());
    gListDesc = nullptr;
    switch (r) {
      case 120:
      case kList:
        if (gState.lin) RunLinRename();
        break;
      case 123:
        RunLinNeu();
        break;
      case 124:
        if (gState.lin) {
          if (gState.row > 0) gState.row--;
          DelLin(gState.lin);
        }
        break;
      case 125:
        if (gState.lin) EditLinDescription();
        break;
      case 126:
        if (gState.lin && LinRefs() == 0) return;
        break;
      case 127:
        if (gState.lin) CmdZugTabelle(gState.lin);
        break;
      default:
        return;
    }
  }
}

int BuildLinRefRows(uint32_t lin, wchar_t* buf, int size) {
  if (!buf) return 1;
  if (size < LIN_REF_ROW) {
    if (size >= 1) buf[0] = 0;
    if (size >= 2) buf[1] = 0;
    return 1;
  }
  int p = 0;
  for (const RefModule& m : kRefModules) {
    for (int first = 1;; first = 0) {
      wchar_t name[64] = L"";
      int x = 0, y = 0, z = 0;
      if (!m.next((int)lin, first ? 0 : -1, 0, NETZ_Z_MIN, NETZ_XY_MAX, NETZ_XY_MAX, NETZ_Z_MAX, name, &x, &y, &z))
        break;
      // A row and the list's closing entry must fit, else the list ends here.
      if (size - p < LIN_REF_ROW + 1) {
        buf[p] = 0;
        if (p + 1 < size) buf[p + 1] = 0;
        return 1;
      }
      name[63] = 0;
      PutRefRow(buf + p, m, x, y, z, name);
      p += LIN_REF_ROW;
    }
  }
  buf[p] = 0;
  return 0;
}

int DecodeLinRefPos(const wchar_t* row, int* x, int* y, int* z) {
  if (!row || row[0] != kPosCode) return 1;
  const uint16_t hi = (uint16_t)row[3];
  if (x) *x = (int)((uint32_t)(hi & 0xFF) << 16 | (uint16_t)row[1]);
  if (y) *y = (int)((uint32_t)(hi >> 8) << 16 | (uint16_t)row[2]);
  if (z) *z = (int16_t)(uint16_t)row[4];
  return 0;
}

namespace {

int RefRowCount(const wchar_t* buf) {
  int n = 0;
  for (const wchar_t* p = buf; p && p[0]; p += LIN_REF_ROW) n++;
  return n;
}

void RememberRefRow(HWND dlg) {
  HWND list = ListOf(dlg);
  const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
  gState.refRow = sel < 0 ? 0 : sel;
  gState.refTop = sel < 0 ? 0 : (int)NuSendMessage(list, LB_GETTOPINDEX, 0, 0);
}

/** The visible start of a row: behind its opening code and payload, then blanks. */
const wchar_t* RefRowText(const wchar_t* row) {
  const wchar_t* p = row + 6;
  while (*p == L' ') p++;
  return p;
}

}  // namespace

INT_PTR CALLBACK DlgF_LinRefListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      gRefDesc = reinterpret_cast<DlgDesc*>(lp);
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      // The rows carry 0 words in their codes: they are added by their fixed width, not as packed texts.
      HWND list = ListOf(hwnd);
      NuSendMessage(list, LB_RESETCONTENT, 0, 0);
      for (int i = 0; i < gRefRows; i++) NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)(gRefBuf + i * LIN_REF_ROW));
      if (NuSendMessage(list, LB_SETCURSEL, (WPARAM)gState.refRow, 0) == LB_ERR) {
        NuSendMessage(list, LB_SETCURSEL, 0, 0);
        gState.refRow = gState.refTop = 0;
      }
      NuSendMessage(list, LB_SETTOPINDEX,
                    (WPARAM)(gState.refTop <= gState.refRow ? gState.refTop : gState.refRow), 0);
      return r;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != (UINT)kList) break;
      mi->itemHeight = kRowHeight;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != (UINT)kList || !gRefDesc) break;
      DrawListRow(di, DlgFindItem(gRefDesc, kList));
      return TRUE;
    }
    case WM_VKEYTOITEM:
      return -1;
    case WM_CHARTOITEM: {
      HWND list = ListOf(hwnd);
      if ((HWND)lp != list) break;
      const int rows = (int)NuSendMessage(list, LB_GETCOUNT, 0, 0);
      const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
      if (sel < 0) return -2;
      const int row = NextRowByLetter(rows, sel, (wchar_t)LOWORD(wp), [list](int r) {
        const LRESULT data = NuSendMessage(list, LB_GETITEMDATA, (WPARAM)r, 0);
        return data == LB_ERR || !data ? L'\0' : *RefRowText((const wchar_t*)data);
      });
      if (row >= 0) NuSendMessage(list, LB_SETCURSEL, (WPARAM)row, 0);
      return -2;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp), code = HIWORD(wp);
      if (id == kList && code != LBN_DBLCLK) return TRUE;
      if (id == 1 || id == kList) {
        RememberRefRow(hwnd);
        HWND list = ListOf(hwnd);
        const LRESULT data = NuSendMessage(list, LB_GETITEMDATA, (WPARAM)gState.refRow, 0);
        gState.jumpX = -1;
        if (data != LB_ERR && data)
          DecodeLinRefPos((const wchar_t*)data, &gState.jumpX, &gState.jumpY, &gState.jumpZ);
        if (id == kList) {
          NuEndDialog(hwnd, kList);
          return TRUE;
        }
        break;
      }
      if (id == 2 || id == 8) {
        RememberRefRow(hwnd);
        gState.jumpX = -1;
        if (id == 8) {
          NuEndDialog(hwnd, 8);
          return TRUE;
        }
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

int ShowLinRefs(uint32_t lin, int count, wchar_t* buf, int size) {
  if (BuildLinRefRows(lin, buf, size)) NoteBox(304, 8005);
  if (!buf || size < 1) return 1;
  wchar_t name[kLinNameCap] = L"", caption[160];
  GetLinName(lin, name, 0);
  swprintf(caption, 160, L"%ls \"%ls\" (%d %ls)", GetText(18700), name, count, GetText(18701));
  OptDesc d;
  d.CaptionStr(caption, 41014, kList);
  for (int i = 0; i < 4; i++) d.Static(190 + i, (uint16_t)(18703 + i));
  d.List(kList, DLG_LIST_OWNFILL, gState.refRow);
  DlgPutField(DlgFindItem(d.get(), kList), offsetof(DlgListItem, list), buf);
  for (int i = 0; i < 5; i++) d.Static(194 + i, (uint16_t)(18711 + i));
  d.StdButton(DLG_OK_ALT);
  d.StdButton(DLG_HELP);
  d.StdButton(DLG_CANCEL);
  gRefBuf = buf;
  gRefRows = RefRowCount(buf);
  gState.jumpX = -1;
  const int r = RunOptDialog(nullptr, 17, DlgF_LinRefListe, d.get());
  gRefDesc = nullptr;
  if (r != 2 && r != kList) return 1;
  // Without the dialog's own procedure (a scripted run) the selection read back names the row.
  if (gState.jumpX == -1) {
    const int sel = d.Selection(kList);
    if (sel >= 0 && sel < gRefRows) DecodeLinRefPos(buf + sel * LIN_REF_ROW, &gState.jumpX, &gState.jumpY, &gState.jumpZ);
  }
  const int w = GetActiveView();
  if (gState.jumpX != -1 && w >= 0) GotoPos(w, gState.jumpX, gState.jumpY, gState.jumpZ);
  return 0;
}
