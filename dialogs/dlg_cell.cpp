/** @file dlg_cell.cpp The cell dialogs of the edit windows: symbol cells, track forms, empty and other cells. */
#include "dialogs/dlg_cell.h"

#include <cwchar>
#include <cwctype>

#include "dialogs/dlg_info.h"
#include "dialogs/dlg_replace.h"
#include "dialogs/optdlg.h"
#include "graphics/symfile.h"
#include "network/netz.h"
#include "objects/info.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "views/anim.h"
#include "views/palette.h"
#include "views/place.h"
#include "views/redraw.h"

namespace {
const uint32_t kGrFirst = CC_GRAFIK, kGrLast = 0x38F7;  // graphic symbols the dialog edits
const int kSetSize = 90;                                 // symbols of one set
const uint32_t kTrackFlagLimit = 0x7200;                 // track codes with their flag stay below
const uint16_t kNameText = 2383, kBadText = 2384;        // no file; a set or index out of range
const int kNameCap = 260;                                // a file or picture name with its 0

const CellDlgHooks kDialogs = {EditInfoAtPos, WaehleElementIEE};
CellDlgHooks gHooks = kDialogs;

/** A cell's code as the dialogs edit it: without the flag and, under a train, the code under it. */
struct Cell {
  int x, y, z;
  uint32_t code;   // without the flag
  CellCode marker;  // the train marker when a train stands there, else CC_EMPTY
  bool reserved;
};

/** The cell's code; the flag is taken off codes below flagLimit and kept aside. */
Cell ReadCell(int x, int y, int z, uint32_t flagLimit) {
  Cell c = {x, y, z, GetNetz(x, y, z), CC_EMPTY, false};
  if (c.code >= CC_ZUG_FIRST && c.code <= CC_ZUG_LAST) {
    c.marker = (CellCode)c.code;
    c.code = GetZugCellCode(x, y, z, c.marker);
  }
  if (c.code < flagLimit && (c.code & CC_FLAG)) {
    c.code &= ~(uint32_t)CC_FLAG;
    c.reserved = true;
  }
  return c;
}

/** Stores a new code in the cell's place: under the train, or in the raster with the cell's flag again. */
void StoreCell(const Cell& c, uint32_t code) {
  // The reservation belongs to the cell, not to the symbol: it survives the change, under a train too.
  const CellCode v = (CellCode)(code | (c.reserved ? CC_FLAG : 0));
  if (c.marker != CC_EMPTY) SetZugCellCode(c.x, c.y, c.z, v, c.marker);
  else SetNetz(c.x, c.y, c.z, v);
  SetModified();
}

/** The info button's text: add a text, or edit the one the cell has. */
uint16_t InfoButtonText(int x, int y, int z) { return GetInfoLen(x, y, z) < 1 ? 2201 : 2200; }

/** What buttons 103 and 120 open once their dialog has ended. */
void OpenFromButton(int result, int x, int y, int z) {
  if (result == 103) gHooks.info(x, y, z, 1);
  else if (result == 120) gHooks.replace();
}

/**
 * One of the forms (the cell's own preselected, else the first) in dialog templ; true and the choice on OK,
 * else false after opening what the ending button asks for.
 */
bool ChooseForm(const Cell& c, int templ, uint32_t caption, uint16_t help, const uint32_t* list, int n,
                uint32_t* chosen) {
  int index = 0;
  for (int i = 0; i < n; ++i)
    if (list[i] == c.code) index = i;
  OptDesc d;
  d.Caption(caption, help, 340);
  d.PreviewSel(340, 14, 24, 0, list, n, index, 1);
  d.TextOn(103, InfoButtonText(c.x, c.y, c.z));
  d.OkHelpCancel();
  const int r = RunOptDialog(nullptr, templ, DlgF_Einfach, d.get());
  if (r != 2) {
    OpenFromButton(r, c.x, c.y, c.z);
    return false;
  }
  const uint8_t* item = DlgFindItem(d.get(), 340);
  const int i = item ? DlgItemAs<DlgPreviewSelItem>(item).index : 0;
  *chosen = list[i >= 0 && i < n ? i : 0];
  return true;
}

//--- Symbol cells

bool IsUserSym(uint32_t code) { return code >= CC_USER_FIRST && code <= CC_USER_LAST; }
bool IsEditableGraphic(uint32_t code) { return code >= kGrFirst && code <= kGrLast; }

/** The set's file and the picture's name; without a file both read the no-file text. */
void SymNames(bool graphic, uint32_t code, wchar_t* file, wchar_t* picture) {
  const uint32_t base = graphic ? kGrFirst : CC_USER_FIRST;
  const int set = (int)((code - base) / kSetSize);
  const int r = PaletteSymFile(graphic ? 4 : 3, set + 1, file) == 0
                    ? MakeSymGrafikName(code, 0, 0, 0, 1, picture, 0)
                    : 3;
  if (r == 0 || r == 1) return;
  swprintf(file, kNameCap, L"%ls", GetText(kNameText));
  swprintf(picture, kNameCap, L"%ls", GetText(kNameText));
}

/** 1 and the number when the control holds a whole number (blanks around it allowed). */
bool ReadNumber(HWND hwnd, int control, int* value) {
  wchar_t buf[16] = L"";
  NuGetDlgItemText(hwnd, control, buf, 16);
  wchar_t* end = nullptr;
  const long v = wcstol(buf, &end, 10);
  if (end == buf) return false;
  while (iswspace(*end)) end++;
  if (*end || v < 0 || v > 100000) return false;
  *value = (int)v;
  return true;
}

/**
 * After an edit of set or index: the code both fields give now replaces the preview's, the names follow;
 * a field out of range shows the out-of-range text and the empty code, which OK does not store.
 */
void ShowFields(HWND hwnd, DlgDesc* desc) {
  uint8_t* preview = DlgFindItem(desc, CELLDLG_PREVIEW);
  if (!preview || desc[0] != DLG_CAPTION_ID) return;
  const bool graphic = DlgItemAs<DlgCaptionItem>(desc).textId == 2381;
  const uint32_t base = graphic ? kGrFirst : CC_USER_FIRST;
  int set = -1, index = -1;
  // Both fields together give the code: once one was wrong, putting it right brings the symbol back.
  const bool ok = ReadNumber(hwnd, CELLDLG_SET, &set) && ReadNumber(hwnd, CELLDLG_INDEX, &index) &&
                  set <= (graphic ? 19 : 109) && index < kSetSize;
  uint32_t code = ok ? base + (uint32_t)(set * kSetSize + index) : CC_EMPTY;
  if (graphic ? !IsEditableGraphic(code) : !IsUserSym(code)) code = CC_EMPTY;
  DlgPutField(preview, offsetof(DlgPreviewItem, code), code);
  wchar_t file[kNameCap], picture[kNameCap];
  if (code == CC_EMPTY) {
    swprintf(file, kNameCap, L"%ls", GetText(kBadText));
    swprintf(picture, kNameCap, L"%ls", GetText(kBadText));
  } else {
    SymNames(graphic, code, file, picture);
  }
  NuSetDlgItemText(hwnd, CELLDLG_FILE, file);
  NuSetDlgItemText(hwnd, CELLDLG_PICTURE, picture);
  DlgPaintNow(hwnd, desc);
}

/** The palette shows the row and variant of the symbol last edited. */
void PaletteFollows(uint32_t code, bool graphic) {
  const uint32_t base = graphic ? kGrFirst : CC_USER_FIRST;
  const int group = graphic ? 4 : 3, row = (int)((code - base) / 2 / 9), variant = (int)(code & 1);
  int curRow = 0, style = 1, curVariant = 0;
  const int curGroup = GetPaletteRow(&curRow, &style, &curVariant);
  // The group counts too: row r of the user symbols is not row r of the graphic symbols.
  if (curGroup == group && curRow == row && curVariant == variant) return;
  SetPaletteRow(group, row, style, variant);
  DrawPaletteBar(nullptr);
}

//--- The choices of the form dialogs

/** The forms of an elevated track: five, and the three end forms when its direction bits allow them. */
int ElevChoices(uint32_t code, uint32_t* out) {
  const int cls = GetElevClass(code);
  if (cls != 1 && cls != 2) return 0;
  const uint32_t base = (code & ~(uint32_t)(cls == 1 ? 0x1F8 : 0x1FF)) + 216;
  int n = 0;
  for (uint32_t k = 0; k <= 32; k += 8) out[n++] = base + k;
  if (((base + 40) & 7) == 0)
    for (uint32_t k = 208; k <= 210; ++k) out[n++] = (code & ~(uint32_t)CC_KIND_MASK) + k;
  return n;
}

/** The elevated-track form of a code: 0..4 for the kinds 216.., -1..-3 for the ends 208..210. */
int ElevFormOf(uint32_t code) {
  const int k = (int)(code & CC_KIND_MASK);
  return k >= 216 ? (k - 216) / 8 : -(k - 208) - 1;
}

/** The forms of a track end or crossing: three, four or eight; 0 for other codes. */
int TrackChoices(uint32_t code, uint32_t* out) {
  if (code >= CC_GRAFIK) return 0;
  const uint32_t t = code & CC_KIND_MASK, top = code & ~(uint32_t)CC_KIND_MASK;
  if ((t >= 24 && t <= 31) || t >= 496) {
    const uint32_t base = code & ~(uint32_t)0x1F8;
    out[0] = base + 24, out[1] = base + 496, out[2] = base + 504;
    return 3;
  }
  static const uint32_t kCrossBase[4] = {1, 0, 2, 3};  // by the crossing pair: the base's low bits
  uint32_t base;
  if (t <= 3 || (t >= 256 && t <= 259)) base = code & ~(uint32_t)0x1FC;
  else if (t >= 260 && t <= 263) base = top + 1;
  else if (t >= 160 && t <= 167) base = top + kCrossBase[(t - 160) / 2];
  else return 0;
  static const int kStep[4] = {2, -1, 2, 3};  // by base's low two bits: to the crossing pair
  const uint32_t cross = base + 160 + kStep[base & 3];
  int n = 0;
  out[n++] = base, out[n++] = cross, out[n++] = cross + 1, out[n++] = base + 256;
  if ((base & CC_KIND_MASK) == 1)
    for (uint32_t k = 259; k <= 262; ++k) out[n++] = base + k;
  return n;
}
}  // namespace

void SetCellDlgHooks(const CellDlgHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : kDialogs;
}

INT_PTR CALLBACK DlgF_ShowUserSym(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, DWLP_USER, lp);
  } else if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE &&
             (LOWORD(wp) == CELLDLG_SET || LOWORD(wp) == CELLDLG_INDEX)) {
    const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
    ShowFields(hwnd, reinterpret_cast<DlgDesc*>(GetWindowLongPtrW(hwnd, DWLP_USER)));
    return r;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void EditSymCell(int x, int y, int z) {
  Cell c = {x, y, z, GetNetz(x, y, z), CC_EMPTY, false};
  if (!IsUserSym(c.code)) {
    c = ReadCell(x, y, z, CC_FLAG_LIMIT);
    if (!IsEditableGraphic(c.code)) return;
  }
  const bool graphic = !IsUserSym(c.code);
  const uint32_t base = graphic ? kGrFirst : CC_USER_FIRST;
  // A symbol under a train or on a reserved cell keeps its set: only its picture may be looked at.
  const bool locked = c.marker != CC_EMPTY || c.reserved;
  wchar_t set[8], index[8], file[kNameCap], picture[kNameCap];
  swprintf(set, 8, L"%d", (int)((c.code - base) / kSetSize));
  swprintf(index, 8, L"%d", (int)((c.code - base) % kSetSize));
  SymNames(graphic, c.code, file, picture);

  OptDesc d;
  d.Caption(graphic ? 2381 : 2380, graphic ? 46034 : 46035, CELLDLG_SET);
  d.EditSpin(CELLDLG_SET, set, 8, 0, graphic ? 19 : 109);
  d.EditSpin(CELLDLG_INDEX, index, 8, 0, kSetSize - 1);
  if (locked) {
    d.EditFlags(CELLDLG_SET, DLG_EDIT_SPIN | DLG_EDIT_OFF, 0, graphic ? 19 : 109);
    d.EditFlags(CELLDLG_INDEX, DLG_EDIT_SPIN | DLG_EDIT_OFF, 0, kSetSize - 1);
    d.SetFocus(1);
  }
  d.StaticStr(CELLDLG_FILE, file);
  d.StaticStr(CELLDLG_PICTURE, picture);
  d.Preview(CELLDLG_PREVIEW, 14, 64, c.code);
  d.TextOn(103, InfoButtonText(x, y, z));
  d.OkHelpCancel();
  const int r = RunOptDialog(nullptr, 6, DlgF_ShowUserSym, d.get());
  if (r != 2) {
    OpenFromButton(r, x, y, z);
    return;
  }
  const uint8_t* preview = DlgFindItem(d.get(), CELLDLG_PREVIEW);
  const uint32_t chosen = preview ? DlgItemAs<DlgPreviewItem>(preview).code : CC_EMPTY;
  if (chosen == CC_EMPTY) return;
  if (chosen != c.code) {
    DelAnimCell(x, y, z);
    StoreCell(c, chosen);
    AddAnimCell(x, y, z, chosen);
  }
  PaletteFollows(chosen, graphic);
}

void EditElevForm(int x, int y, int z) {
  const Cell c = ReadCell(x, y, z, kTrackFlagLimit);
  uint32_t list[8];
  const int n = ElevChoices(c.code, list);
  uint32_t chosen;
  if (!n || !ChooseForm(c, 8, 2390, 46036, list, n, &chosen)) return;
  const int form = ElevFormOf(chosen);
  if (form != GetBauformTunn()) {
    SetBauformTunn(form);
    DrawPaletteBar(nullptr);
  }
  if (chosen != c.code) StoreCell(c, chosen);
}

int EditTrackForm(int x, int y, int z) {
  const Cell c = ReadCell(x, y, z, kTrackFlagLimit);
  uint32_t list[8];
  const int n = TrackChoices(c.code, list);
  if (!n) return 0;
  uint32_t chosen;
  if (!ChooseForm(c, 9, 2391, 46038, list, n, &chosen) || chosen == c.code) return 1;
  DrawPaletteBar(nullptr);
  StoreCell(c, chosen);
  RedrawAround(x, y, z);
  return 1;
}

int EditEmptyCell(int x, int y, int z) {
  const uint32_t code = GetNetz(x, y, z);
  static const uint32_t kCodes[3] = {CC_EMPTY, CC_SEE2, CC_SEE1};  // radios 400, 401, 402
  int chosen = -1;
  for (int i = 0; i < 3; ++i)
    if (kCodes[i] == code) chosen = i;
  if (chosen < 0) return 0;
  for (;;) {
    OptDesc d;
    d.Caption(2392, 46040, CELLDLG_EMPTY + chosen);
    for (int i = 0; i < 3; ++i) d.Button(DLG_RADIO, CELLDLG_EMPTY + i, (uint16_t)(2395 + i), i == chosen);
    d.TextOn(103, InfoButtonText(x, y, z));
    d.OkHelpCancel();
    const int r = RunOptDialog(nullptr, 10, DlgF_Einfach, d.get());
    if (r == 1) return 1;
    for (int i = 0; i < 3; ++i)
      if (d.Checked(CELLDLG_EMPTY + i)) chosen = i;
    if (r == 103) gHooks.info(x, y, z, 1);
    if (r == 2) break;
  }
  if (kCodes[chosen] == code) return 1;
  if (kCodes[chosen] == CC_EMPTY) ClearCellSym(x, y, z, 1);
  else if (!SetCellSym(x, y, z, 0, kCodes[chosen])) ErrorBox(510, 2106);
  return 1;
}

void EditPlainCell(int x, int y, int z, uint32_t code) {
  if (EditTrackForm(x, y, z) || EditEmptyCell(x, y, z)) return;
  const uint32_t k = code & CC_KIND_MASK;
  uint32_t caption = 2403, preview = code;
  uint16_t help = 46039;
  if (IsElevCompanion(code) == 1) caption = 2402, help = 46041;
  else if (code >= CC_GRAFIK) caption = 2401, help = 46037, preview = CC_EMPTY;
  else if (k >= 32 && k <= 47) caption = 2405;
  else if (k >= 272 && k <= 287) caption = 2406;
  else if (k >= 288 && k <= 303) caption = 2407;
  OptDesc d;
  d.Caption(caption, help, 1);
  d.Preview(CELLDLG_PREVIEW, 14, 24, preview);
  d.TextOn(103, InfoButtonText(x, y, z));
  d.OkHelpCancel();
  OpenFromButton(RunOptDialog(nullptr, 7, DlgF_Einfach, d.get()), x, y, z);
}
