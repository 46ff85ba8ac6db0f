/** @file depliste.cpp The depot list (dialog 68) and the depot reference error with its pick offer (dialog 69). */
#include "dialogs/depliste.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <new>
#include <vector>

#include "dialogs/optdlg.h"
#include "network/sig.h"
#include "network/dep.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

// Turns the depot tracks into fixed-width text rows, shows them in an owner-drawn list and returns
// the picked track. `DepotListeCmd` owns the row buffer and lends it to the dialog through
// `gRows`; the list items are pointers into it, so it must outlive the dialog. While the dialog
// runs, each command stores the selected row in `gPickedDep` and `gPickedTrack`, which
// `DepotListeCmd` reads after the close. `DepRefPickDlg` uses the same list without the jump and
// turns the pick into a text.
const int kList = 590;
const int kRowHeight = 16;
const int kRowX = 8;  // where `DrawListRow` starts a row's text

// The columns of a row (see PutRow) under their headings: names, track and value, the installation, the
// day's four counts under the day's heading, the week's two.
const DlgColHeading kHeadings[] = {
    {190, 0, 16, 0},  {191, 17, 21, 0}, {192, 23, 26, 0}, {193, 28, 31, 0}, {194, 33, 53, 0}, {195, 54, 58, 0},
    {196, 59, 63, 0}, {197, 64, 68, 0}, {198, 69, 73, 0}, {199, 74, 78, 0}, {200, 79, 83, 0}, {201, 54, 73, 0},
};
const wchar_t kHilite = 2;

uint32_t gPickedDep = 0, gPickedTrack = 0;  // the row selected when the list last handled a command
// Set on WM_INITDIALOG and cleared after the dialog has closed; while it is null no row is drawn.
DlgDesc* gDesc = nullptr;
wchar_t* gRows = nullptr;
int gRowCount = 0;

// A weekday outside 1..7 counts as 1, so that the shift by weekday - 1 in `PutRow` stays within
// 0..6.
int Weekday() {
  UhrState u;
  GetUhrState(&u);
  return u.weekday >= 1 && u.weekday <= 7 ? u.weekday : 1;
}

/**
 * The installation column: the one installation the track names in its departure condition, leave list and
 * arrive list together (as the signal-state command on a depot track reads them), "several", or none.
 */
void SigColumn(int dep, int track, wchar_t* out, int cap) {
  const int one = GetDepGlSigAnl(dep, track);
  wchar_t name[SIG_NAME_MAX + 2] = L"";
  if (one == -2)
    wcsncpy(name, GetText(17740), SIG_NAME_MAX);
  else if (one <= 0 || GetSigAnlName((uint32_t)one, name) == 0 || !FindSigAnl((uint32_t)one))
    wcscpy(name, L"-----");
  // wcsncpy writes no 0 when the text fills all SIG_NAME_MAX characters, so the end is set here.
  name[SIG_NAME_MAX] = 0;
  swprintf(out, (size_t)cap, L"%20ls", name);
}

/** Copies s over the blank field of width at out (a longer text is cut). */
void Over(wchar_t* out, const wchar_t* s, int width) {
  // The 0 of s is not copied: the blanks behind a short text stay and the row keeps its width.
  for (int i = 0; i < width && s && s[i]; i++) out[i] = s[i];
}

// Words 0..3 are the opening highlight code, which also carries depot and track for `DepotRowRef`;
// the text starts at word 4, and word 30 closes the highlight. Neither code takes a column, so
// heading column c lies at word c + 4 before word 30 and at c + 5 after it: the value's column 28
// is word 33. A field that moves needs its entry in `kHeadings` moved too.
void PutRow(wchar_t* row, int dep, int track, bool firstOfDepot, int weekday) {
  for (int i = 0; i < DEP_ROW_CHARS - 1; i++) row[i] = L' ';
  row[DEP_ROW_CHARS - 1] = 0;
  row[0] = kHilite;
  row[1] = (wchar_t)dep;
  row[2] = (wchar_t)(track & 0xFF);
  row[3] = 0;
  if (firstOfDepot) {
    wchar_t name[24] = L"", shortName[8] = L"";
    GetDepName(dep, 0, name, shortName);
    Over(row + 4, name, 16);
    Over(row + 21, shortName, 4);
  }
  wchar_t part[64];
  swprintf(part, 64, L" %2i", track);
  Over(row + 27, part, 3);
  row[30] = kHilite;
  int x = 0, y = 0, z = 0, value = 0;
  GetDepGlDat(dep, track, &x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &value, nullptr);
  // Whole thousands, the rest dropped: 12500 shows 12 and 999 shows 0. Only a value of 0 becomes
  // dashes.
  if (value)
    swprintf(part, 64, L"%3i ", value / 1000);
  else
    wcscpy(part, L"--- ");
  Over(row + 33, part, 4);
  SigColumn(dep, track, part, 64);
  Over(row + 38, part, 20);
  uint32_t standing = 0, dep1 = 0, trips1 = 0, toDepot = 0;
  // The mask has one bit per weekday, bit 0 for day 1, so day 3 gives 1 << 2 = 4. The later call
  // passes 127, all seven bits, for the week.
  const uint32_t homed = CountDepotUse(dep, track, x, y, z, 1 << (weekday - 1), &standing, &dep1, &trips1, &toDepot);
  swprintf(part, 64, L" %4i %4i %4i %4i", (int)homed, (int)standing, (int)dep1, (int)trips1);
  Over(row + 58, part, 20);
  uint32_t depW = 0, tripsW = 0;
  CountDepotUse(dep, track, x, y, z, 127, &standing, &depW, &tripsW, &toDepot);
  swprintf(part, 64, L" %4d %4d", (int)depW, (int)tripsW);
  Over(row + 78, part, 10);
}

// Runs on every command, so that the selection is read while the list still exists. Without a
// selection the earlier pick stays.
void Remember(HWND dlg) {
  HWND list = NuGetDlgItem(dlg, kList);
  const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
  if (sel < 0) return;
  const LRESULT data = NuSendMessage(list, LB_GETITEMDATA, (WPARAM)sel, 0);
  if (data == LB_ERR || !data) return;
  DepotRowRef((const wchar_t*)data, &gPickedDep, &gPickedTrack);
}

}  // namespace

int DepotRowRef(const wchar_t* row, uint32_t* depot, uint32_t* track) {
  // Without the highlight code or with depot 0 the outputs are left untouched.
  if (!row || row[0] != kHilite || !row[1]) return 1;
  if (depot) *depot = (uint16_t)row[1];
  if (track) *track = (uint16_t)row[2] & 0xFF;
  return 0;
}

int BuildDepotRows(wchar_t* buf, int size) {
  if (!buf || size < 2) return -1;
  const int weekday = Weekday();
  int p = 0, rows = 0, state = 0, lastDep = 0;
  // `state` is the enumeration's position and also the depot number of the track returned. A
  // change against `lastDep` marks a depot's first row, the only one to show its names.
  for (int track = EnumDepGl(&state); track; track = EnumDepGl(&state)) {
    // With size 180 the second row starts at 89 and has exactly the 91 words it needs; with 179
    // only one row is written.
    if (size - p < DEP_ROW_CHARS + 2) break;  // a row and the list's end must fit
    PutRow(buf + p, state, track, state != lastDep, weekday);
    lastDep = state;
    p += DEP_ROW_CHARS;
    rows++;
  }
  buf[p] = 0;
  buf[p + 1] = 0;
  return rows;
}

INT_PTR CALLBACK DlgF_DepotListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      gDesc = reinterpret_cast<DlgDesc*>(lp);
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      // The rows carry 0 words in their opening code: they are added by their fixed width.
      HWND list = NuGetDlgItem(hwnd, kList);
      // Starts from an empty list, so that item i is row i of `gRows`.
      NuSendMessage(list, LB_RESETCONTENT, 0, 0);
      for (int i = 0; i < gRowCount; i++) NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)(gRows + i * DEP_ROW_CHARS));
      if (gRowCount > 0) NuSendMessage(list, LB_SETCURSEL, 0, 0);
      const int w = ListRowWidth(hwnd, kList, kRowX);
      PlaceListHeadings(hwnd, kList, kRowX, w / 8, w, kHeadings, sizeof kHeadings / sizeof kHeadings[0]);
      return r;
    }
    // Windows asks for the height of a fixed-height owner-drawn list before WM_INITDIALOG, so this
    // case must not depend on `gDesc`.
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != (UINT)kList) break;
      mi->itemHeight = kRowHeight;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != (UINT)kList || !gDesc) break;
      DrawListRow(di, DlgFindItem(gDesc, kList));
      return TRUE;
    }
    case WM_VKEYTOITEM:
      return -1;
    // Returning -2 tells the list box that the key is dealt with; the -1 above leaves other keys
    // to its default action.
    case WM_CHARTOITEM: {
      HWND list = NuGetDlgItem(hwnd, kList);
      if ((HWND)lp != list) break;
      const int rows = (int)NuSendMessage(list, LB_GETCOUNT, 0, 0);
      const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
      if (sel < 0) return -2;
      // A row is found by its first character that is not blank. In a row without depot names that
      // is the first digit of the track, which also ends the blank-skipping loop.
      const int row = NextRowByLetter(rows, sel, (wchar_t)LOWORD(wp), [list](int r) {
        const LRESULT data = NuSendMessage(list, LB_GETITEMDATA, (WPARAM)r, 0);
        if (data == LB_ERR || !data) return L'\0';
        const wchar_t* t = (const wchar_t*)data + 4;
        while (*t == L' ') t++;
        return *t;
      });
      if (row >= 0) NuSendMessage(list, LB_SETCURSEL, (WPARAM)row, 0);
      return -2;
    }
    case WM_COMMAND:
      // Comes before `DlgF_Einfach`, which may close the dialog on this very command.
      Remember(hwnd);
      if (LOWORD(wp) == kList) {
        if (HIWORD(wp) == LBN_DBLCLK) NuEndDialog(hwnd, kList);
        return TRUE;
      }
      break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

uint32_t DepotListeCmd(int mode) {
  int tracks = 0;
  const int depots = GetDepAnz(&tracks);
  if (GetActiveView() < 0 || depots <= 0) return 0;
  const int weekday = Weekday();
  wchar_t dayHead[64];
  swprintf(dayHead, 64, L"%ls (%ls)", GetText(17730), GetText((uint32_t)(17020 + weekday)));
  std::vector<wchar_t> rows;
  try {
    // At 101 words per depot and track there is room for 89 per track and the two closing 0 words:
    // one depot with two tracks gets 303 and needs 180.
    rows.assign((size_t)(depots + tracks) * DEP_ROW_ROOM, 0);
  } catch (const std::bad_alloc&) {
    ErrorBox(300, 8005);
    return 0;
  }
  gRowCount = BuildDepotRows(rows.data(), (int)rows.size());
  gRows = rows.data();
  wchar_t caption[160];
  swprintf(caption, 160, L"%ls (%ls %u %ls %u)", GetText(17700), GetText(17701), (unsigned)depots, GetText(17702),
           (unsigned)tracks);
  OptDesc d;
  d.CaptionStr(caption, mode == 1 ? 41045 : 41046, kList);
  static const uint16_t kHeads[] = {17710, 17711, 17712, 17715, 17716, 17717, 17720, 17721, 17725, 17726, 17727};
  for (int i = 0; i < 11; i++) d.Static(190 + i, kHeads[i]);
  d.StaticStr(201, dayHead);
  // The day's two counts and the week's two, each explained once.
  static const uint16_t kLegend[] = {17731, 17735, 17736, 17737, 17738};
  for (int i = 0; i < 5; i++) d.Static(202 + i, kLegend[i]);
  d.List(kList, DLG_LIST_OWNFILL, 0);
  // The list field points into `rows` as `gRows` does, so the vector must not be resized until the
  // dialog is done.
  DlgPutField(DlgFindItem(d.get(), kList), offsetof(DlgListItem, list), rows.data());
  d.StdButton(mode == 1 ? DLG_OK_ALT : DLG_OK);
  d.StdButton(DLG_HELP);
  d.StdButton(DLG_CANCEL);
  // Clears the pick of an earlier run, which would otherwise be returned when nothing is selected
  // now.
  gPickedDep = gPickedTrack = 0;
  int r = RunOptDialog(nullptr, 68, DlgF_DepotListe, d.get());
  gDesc = nullptr;
  gRows = nullptr;
  // A double click ends the dialog with the list's own number and counts as OK.
  if (r == kList) r = 2;
  if (r != 2) return 0;
  // Without the dialog's own procedure (a scripted run) the selection read back names the row.
  if (!gPickedDep) {
    const int sel = d.Selection(kList);
    if (sel >= 0 && sel < gRowCount) DepotRowRef(rows.data() + sel * DEP_ROW_CHARS, &gPickedDep, &gPickedTrack);
  }
  if (!gPickedDep) return 0;
  if (mode == 1) {
    int x = 0, y = 0, z = 0;
    const int w = GetActiveView();
    if (w >= 0 &&
        GetDepGlDat((int)gPickedDep, (int)gPickedTrack, &x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr) == 0)
      GotoPos(w, x, y, z);
  }
  // Depot 5 with track 2 gives 5 + 2 * 65536 = 131077.
  return gPickedDep | gPickedTrack << 16;
}

void DepRefPickDlg(int number, const wchar_t* message, wchar_t* text) {
  wchar_t caption[96];
  swprintf(caption, 96, L"%ls %ls%d", GetText(8000), GetText(8040), number);
  OptDesc d;
  d.CaptionStr(caption, (uint16_t)(50000 + number), 120);
  d.StaticStr(190, message);
  d.TextOn(120, 18580);
  d.StdButton(DLG_HELP);
  d.StdButton(DLG_CANCEL);
  if (RunOptDialog(nullptr, 69, DlgF_Einfach, d.get()) != 120) return;
  // Mode 0 leaves the view where it is. A cancelled list returns 0, and the text stays as typed.
  const uint32_t picked = DepotListeCmd(0);
  if (!picked || !text) return;
  wchar_t name[24] = L"";
  // A positive track comes right-aligned to two digits.
  if (GetDepName((int)(picked & 0xFFFF), (int)((picked >> 16) & 0xFF), name, nullptr) == 0) {
    // Limits the result to 19 characters, so text needs room for 20 with the 0.
    name[19] = 0;
    wcscpy(text, name);
  }
}
