/** @file dlg_dwx.cpp The Dwx point dialog. */
#include "dialogs/dlg_dwx.h"

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_info.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/optdlg.h"
#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/timetab.h"
#include "objects/dwx.h"
#include "objects/info.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "views/palette.h"

namespace {

int gDefVar = 0;

const int kHelpDwx = 41343;
const int kCondCap = 4001;
const int kRowCap = 303;

// Legend rows: three text numbers each (0 leaves the column empty), -2 an empty row, -1 the end.
const int kLegend1[] = {21902, 21903, 21904, 0, 21905, 21906, 0, 21907, 21908, 0, 21909, 21910, -2,
                        21916, 21917, 21918, -2, 21920, 21921, 21922, -2, 21923, 21924, 21925, -2,
                        21930, 21931, 21932, 0, 21933, 21934, 0, 21935, 21936, -2,
                        21940, 21941, 21942, 0, 21943, 21944, 0, 21945, 21946, -2,
                        21950, 21951, 21952, 0, 21943, 21953, 0, 21945, 21954, -2,
                        21960, 21961, 21962, 21963, 21964, 21965, -2, -1};
const int kLegend2[] = {21607, 21608, 21609, -2, 21660, 21661, 21662, -2, 21610, 21611, 21612, -2,
                        21613, 21614, 21615, -2, 21616, 21617, 21618, -2, 21619, 21620, 21621, -2,
                        21622, 21623, 21624, -2, 21625, 21626, 21627, -2, 21628, 21629, 21630, -2,
                        21631, 21632, 21633, -2, 21634, 21635, 21636, 21637, 21638, 21639, 0, 21640, 0,
                        21641, 21642, 21643, -2, 21644, 21645, 21646, -2, 21647, 21648, 21649, -2,
                        21675, 21676, 21677, -2, 21663, 21664, 21665, -2, 21666, 21667, 21668,
                        0, 21669, 21670, -2, 21680, 21681, 21682, -2, -1};

int FillLegend(HWND dlg, int list, const int* t) {
  for (int i = 0; t[i] != -1;) {
    wchar_t row[kRowCap] = L"";
    if (t[i] < 0) {
      i++;
    } else {
      size_t len = 0;
      for (int col = 0; col < 3; col++, i++) {
        if (col > 0 && len + 1 < (size_t)kRowCap) row[len++] = L'\t', row[len] = 0;
        if (t[i] == 0) continue;
        const wchar_t* s = GetText((TextId)t[i]);
        const size_t n = wcslen(s);
        if (len + n + 1 < (size_t)kRowCap) {
          wcscpy(row + len, s);
          len += n;
        }
      }
    }
    const LRESULT r = NuSendDlgItemMessage(dlg, list, LB_ADDSTRING, 0, (LPARAM)row);
    if (r == LB_ERR || r == LB_ERRSPACE) return -2;
  }
  return 0;
}

// The legends' columns, in dialog units; their headings stand at the same places in the template.
const int kStops[3] = {0, 88, 290};

/** A legend whose rows reach past its right edge scrolls sideways to them: the meanings outrun the third column. */
void ScrollWideRows(HWND dlg, int list) {
  HWND l = NuGetDlgItem(dlg, list);
  if (!l) return;
  RECT stops = {kStops[1], 0, kStops[2], 0};
  NuMapDialogRect(dlg, &stops);
  const int at[3] = {0, (int)stops.left, (int)stops.right};
  int widest = 0;
  const int n = (int)NuSendMessage(l, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < n; i++) {
    if (NuSendMessage(l, LB_GETTEXTLEN, i, 0) >= kRowCap) continue;
    wchar_t row[kRowCap] = L"";
    NuSendMessage(l, LB_GETTEXT, i, (LPARAM)row);
    int col = 0;
    for (const wchar_t* c = row; col < 3;) {
      const wchar_t* tab = wcschr(c, L'\t');
      const int len = tab ? (int)(tab - c) : (int)wcslen(c);
      if (len > 0) {
        const int right = at[col] + CtlTextWidth(l, c, len);
        if (right > widest) widest = right;
      }
      if (!tab) break;
      c = tab + 1, col++;
    }
  }
  NuSendMessage(l, LB_SETHORIZONTALEXTENT, (WPARAM)(widest + 4), 0);
}

/**
 * The note under the legends is one sentence in three texts: each follows the one before with a blank between,
 * on the next line when the line is full, so that no gap opens where a text is shorter than its box.
 */
void FlowNote(HWND dlg) {
  HWND first = NuGetDlgItem(dlg, 270), last = NuGetDlgItem(dlg, 272);
  if (!first || !last) return;
  RECT a, b;
  NuGetWindowRect(first, &a);
  NuGetWindowRect(last, &b);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&a), 2);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&b), 2);
  const int left = a.left, right = b.right, h = a.bottom - a.top, blank = CtlTextWidth(first, L" ", 1);
  int x = left, y = a.top;
  for (int id = 270; id <= 272; id++) {
    HWND t = NuGetDlgItem(dlg, id);
    wchar_t text[kRowCap] = L"";
    NuGetWindowText(t, text, kRowCap);
    int w = CtlTextWidth(t, text, (int)wcslen(text)) + 2;
    if (w > right - left) w = right - left;
    if (x > left && x + w > right) x = left, y += h;
    NuMoveWindow(t, x, y, w, h, TRUE);
    x += w + blank;
  }
}

/** The working copy of one `EditDwx` call. */
struct DwxWork {
  wchar_t name[DWX_NAME_MAX + 1] = L"";
  wchar_t cond[kCondCap] = L"";
  wchar_t condShown[kCondCap] = L"";  // the condition as shown when it did not fit its field
  bool condCut = false;
  std::vector<uint32_t> words;
  int wordCount = 0;
  uint32_t dirs = 0;
  int value = 0;
  int focus = -1;
  bool changed = false;
  uint32_t previews[3] = {};
};

/** Whether the point at the cell already holds what w would store. */
bool SameAsStored(const DwxWork* w, int x, int y, int z) {
  const uint32_t* items = nullptr;
  int count = 0;
  uint32_t dirs = 0;
  wchar_t name[DWX_NAME_MAX + 1] = L"", typed[DWX_NAME_MAX + 1] = L"";
  if (IsDwxFree(x, y, z) || GetDwx(x, y, z, &items, &count, &dirs, name) != 0) return false;
  if (ParseToken(w->name, typed, nullptr, nullptr, DWX_NAME_MAX) != 0) return false;
  return wcscmp(name, typed) == 0 && dirs == w->dirs && GetDwxVal(x, y, z) == w->value &&
         count == w->wordCount && (count == 0 || memcmp(items, w->words.data(), sizeof(uint32_t) * (size_t)count) == 0);
}

/** The OK steps: 2 stored (or nothing to store), 0 show the dialog again. */
int ConfirmDwx(DwxWork* w, OptDesc* d, int x, int y, int z, uint32_t code) {
  int radio = 400;
  for (int r = 400; r <= 402; r++)
    if (d->Checked(r)) radio = r;
  w->dirs = DirBitsOfRadio(code, radio);
  // A condition longer than its field stays as stored unless the field was edited.
  if (!(w->condCut && wcscmp(w->cond, w->condShown) == 0)) {
    int bad = 0;
    if (CheckCondAndRows(w->cond, nullptr, 0, &w->wordCount, w->words.data(), nullptr, &bad)) {
      w->focus = 141;
      return 0;
    }
  }
  w->value = DlgItemAs<DlgPreviewValItem>(DlgFindItem(d->get(), 340)).value;
  if (w->value != gDefVar) {
    gDefVar = w->value;
    DrawPaletteBar(nullptr);
  }
  // Storing what the point holds would only mark the layout changed.
  if (SameAsStored(w, x, y, z)) return 2;
  if (SetDwxMsg(x, y, z, w->value, w->dirs, w->name)) {
    w->focus = 140;
    return 0;
  }
  w->changed = true;
  SetModified();
  if (StoreCondAndSched(x, y, z, nullptr, w->wordCount, w->words.data())) {
    w->focus = 141;
    return 0;
  }
  return 2;
}

}  // namespace

int GetDwxDefVar() { return gDefVar; }
int SetDwxDefVar(int v) { return v < 0 || v > 1 ? 1 : (gDefVar = v, 0); }

int FillDwxLegends(HWND dlg) {
  if (!dlg) return -1;
  if (int rc = FillLegend(dlg, 590, kLegend1)) return rc;
  return FillLegend(dlg, 591, kLegend2);
}

INT_PTR CALLBACK DlgF_EditDwx(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_INITDIALOG) return DlgF_Einfach(hwnd, msg, wp, lp);
  const INT_PTR r = DlgInit(hwnd, reinterpret_cast<DlgDesc*>(lp));
  NuSendDlgItemMessage(hwnd, 590, LB_SETTABSTOPS, 3, (LPARAM)kStops);
  NuSendDlgItemMessage(hwnd, 591, LB_SETTABSTOPS, 3, (LPARAM)kStops);
  FillDwxLegends(hwnd);
  for (int list : {590, 591}) ScrollWideRows(hwnd, list);
  FlowNote(hwnd);
  return r;
}

int SetDwxMsg(int x, int y, int z, int value, uint32_t dirs, const wchar_t* name) {
  switch (CreateDwxChecked(x, y, z, value, dirs, name)) {
    case 0: return 0;
    case 2: ErrorBox(811, 21040); break;
    case 3: {
      wchar_t tok[DWX_NAME_MAX + 2], bad = L'?', text[200];
      ParseToken(name, tok, nullptr, &bad, DWX_NAME_MAX + 1);
      swprintf(text, 200, L"%ls \"%lc\"", GetText(21041), (wint_t)bad);
      ErrorBoxText(812, text);
      break;
    }
    case 10: ErrorBox(813, 21044); break;
    case 12: ErrorBox(815, 21045); break;
    default: ErrorBox(814, 8005); break;
  }
  return 1;
}

int EditDwx(int x, int y, int z, uint32_t code) {
  int lo = 0, hi = 1;
  // A code that is no Dwx symbol has no value range: there is nothing to edit, and nothing is placed.
  if (!IsDwxSym(code, &lo, &hi)) return 1;
  std::unique_ptr<DwxWork> w(new (std::nothrow) DwxWork);
  if (!w) return 1;
  try {
    w->words.assign(LINCOND_MAX, 0);
  } catch (...) {
    return 1;
  }
  if (IsDwxFree(x, y, z)) {
    NewDwxName(w->name);
    w->value = gDefVar;
  } else {
    const uint32_t* items = nullptr;
    GetDwx(x, y, z, &items, &w->wordCount, &w->dirs, w->name);
    if (w->wordCount > LINCOND_MAX) w->words.resize((size_t)w->wordCount);
    for (int i = 0; i < w->wordCount && items; i++) w->words[(size_t)i] = items[i];
    w->value = GetDwxVal(x, y, z);
    w->condCut = LinCondToText(w->cond, kCondCap, w->words.data(), LinCondTextOpt(0), 1, w->wordCount) != 0;
    if (w->condCut) wcscpy(w->condShown, w->cond);
    w->focus = 141;
  }
  if (w->value < lo) w->value = lo;
  if (w->value > hi) w->value = hi;
  std::unique_ptr<OptDesc> d(new (std::nothrow) OptDesc);
  if (!d) return 1;
  d->Caption(21600, kHelpDwx, -1);
  d->Static(190, 21601);
  d->Edit(140, w->name, DWX_NAME_MAX + 1, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_DWX, SPIN_DWX);
  d->Static(191, 21658);
  // Radios, a pictogram beside each, level with the radios of our template (y 4, 14, 24) as in the Tp dialog.
  AddDirChoice(d.get(), 400, code, w->dirs, 340, 4, w->previews);
  d->Static(192, 21659);
  d->ValueBar(340, 36, 32, code, w->value, lo, hi);  // two rows, clear of the direction previews above
  d->Static(193, 21602);
  d->Edit(141, w->cond, kCondCap, DLG_EDIT_TRIM);
  const int kHeads[] = {194, 21603, 250, 21900, 251, 21901, 252, 21606};
  for (int i = 0; i < 8; i += 2) d->Static(kHeads[i], (uint16_t)kHeads[i + 1]);
  d->List(590, DLG_LIST_OWNFILL, -1);
  for (int i = 0; i < 3; i++) d->Static(195 + i, (uint16_t)(21604 + i));
  d->List(591, DLG_LIST_OWNFILL, -1);
  for (int i = 0; i < 3; i++) d->Static(270 + i, (uint16_t)(21653 + i));
  d->OkHelpCancel();
  d->TextOn(104, 2211);
  d->TextOn(105, 2210);
  d->TextOn(103, 2201);
  for (;;) {
    uint8_t* info = DlgFindItem(d->get(), 103);
    DlgPutField(info, offsetof(DlgTextIdItem, textId), (uint16_t)(GetInfoLen(x, y, z) > 0 ? 2200 : 2201));
    d->SetFocus(w->focus);
    w->focus = -1;
    switch (RunOptDialog(nullptr, 41, DlgF_EditDwx, d->get())) {
      case 103:
        EditInfoAtPos(x, y, z, 1);
        break;
      case 104:
        CopyObjProps(PROPS_DWX, w->name, w->cond, nullptr, nullptr);
        break;
      case 105:
        PasteObjProps(PROPS_DWX, w->name, DWX_NAME_MAX + 1, 0, nullptr, nullptr, kCondCap, w->cond);
        break;
      case 2:
        if (ConfirmDwx(w.get(), d.get(), x, y, z, code) == 2) return 2;
        break;
      default:
        return w->changed ? 2 : 1;
    }
  }
}
