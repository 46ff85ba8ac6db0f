/** @file fzgliste.cpp The vehicle list: vehicles with their use counts, preview and information. */
#include "dialogs/fzgliste.h"

#include <cwchar>
#include <cwctype>

#include "dialogs/dlg_grafed.h"
#include "dialogs/optdlg.h"
#include "dialogs/zugcompose.h"
#include "graphics/farben.h"
#include "graphics/fzg.h"
#include "graphics/grafik.h"
#include "network/lin.h"
#include "platform/cursors.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "sim/zugopt.h"
#include "sim/zugstat.h"
#include "views/statusbar.h"

namespace {

const int E = FZG_LISTE_ENTRY;
// Size in words of the static buffer that FzgListe falls back on when MemAlloc fails: (4000 - 2) /
// 19 gives room for 210 entries.
const int kFallback = 4000;
const int kLenMax = 256;  // longest placeholder

// The vehicle last given to ShowFzgDetails. It outlives the window: FzgListe returns it or opens
// it in the editor after the dialog has ended.
uint32_t gCurrent = 0;
// Selected row and top row, kept between runs so that a rebuilt list opens where it was left; gPos
// is -1 until a row has been selected.
int gPos = -1, gTop = 0;
// Points to FzgListe's buffer while the dialog runs and is null otherwise; the dialog procedure
// reads its rows from here.
wchar_t* gList = nullptr;
int gEntries = 0;
int gMode = 0;
// The train dialog's line and number for the caption of mode -1.
uint32_t gZugLine = 0, gZugNumber = 0;

// Joins the two halves stored by MakeFzgListEntry: 0x3456 in word 1 and 0x0012 in word 2 give
// 0x00123456.
uint32_t EntryId(const wchar_t* e) { return (uint32_t)(uint16_t)e[1] | (uint32_t)(uint16_t)e[2] << 16; }

bool IsPlaceholder(uint32_t id) { return (id & FZG_PLACEHOLDER) != 0; }

// FzgListe sizes its buffer with this number, so range and test must stay the same as in the
// placeholder loop of FillFzgListe.
int PlaceholderLengthsInUse() {
  int n = 0;
  for (int len = 1; len <= kLenMax; len++)
    if (CountFzgLenUse(len) > 0) n++;
  return n;
}

// Takes over the list box's selection: remembers the position for the next run and paints the
// details at once, without waiting for WM_PAINT. Without a valid selection nothing changes.
void SelectRow(HWND hwnd) {
  HWND list = GetDlgItem(hwnd, 590);
  const int s = list ? (int)NuSendMessage(list, LB_GETCURSEL, 0, 0) : -1;
  if (s < 0 || s >= gEntries) return;
  gPos = s;
  gTop = (int)NuSendMessage(list, LB_GETTOPINDEX, 0, 0);
  HDC dc = GetDC(hwnd);
  ShowFzgDetails(dc, hwnd, EntryId(gList + s * E));
  if (dc) ReleaseDC(hwnd, dc);
}

}  // namespace

// The id is stored twice, in words 1 and 2 and again in 5 and 6, and the count is text in words 8
// to 12. The zero in word 7 is therefore not the end of the entry; readers step by 15 words.
int MakeFzgListEntry(wchar_t* at, uint32_t vehicle, int count) {
  at[0] = 3;
  at[1] = (wchar_t)(vehicle & 0xFFFF);
  at[2] = (wchar_t)(vehicle >> 16);
  at[3] = 3;
  at[4] = 2;
  at[5] = at[1];
  at[6] = at[2];
  at[7] = 0;
  wchar_t n[8];
  // Both forms are exactly five characters, as the copy below needs: 42 gives three blanks and
  // "42", 9999 still fits, and 10000 becomes ">9999". Negative counts are shown as 0.
  if (count > 9999) wcscpy(n, L">9999");
  else swprintf(n, 8, L" %4d", count < 0 ? 0 : count);
  for (int i = 0; i < 5; i++) at[8 + i] = n[i];
  at[13] = 2;
  at[14] = 0;
  return E;
}

// In modes 0 and 1, m doubles as the smallest use count that gets listed. The buffer needs
// maxEntries * 15 + 2 words, because the end mark comes on top of the entries. With a null buffer
// nothing is written and shown gets 0, but the total is still right.
int FillFzgListe(wchar_t* buffer, int maxEntries, int withPlaceholders, int* shown, int m) {
  int written = 0, total = 0;
  auto add = [&](uint32_t id, int count) {
    if (written < maxEntries && buffer) MakeFzgListEntry(buffer + written * E, id, count), written++;
  };
  if (m == -1) {
    const Composition* c = GetDlgComposition();
    for (int i = 0; i < c->count; i++) {
      const uint32_t id = c->pairs[2 * i];
      bool seen = false;
      // A vehicle is listed at its first place in the train and counted from there on: A, B, A
      // gives A with 2 and B with 1, two entries and a total of 3.
      for (int k = 0; k < i && !seen; k++) seen = c->pairs[2 * k] == id;
      if (seen) continue;
      int n = 0;
      for (int k = i; k < c->count; k++)
        if (c->pairs[2 * k] == id) n++;
      add(id, n);
    }
    total = c->count;
  } else if (m >= 0 && (GetFirstFzgSatz() || withPlaceholders)) {
    for (uint32_t set = GetFirstFzgSatz(); set;) {
      int count = 0;
      uint32_t next = 0;
      wchar_t name[33];
      if (!GetFzgSatzInfo(set, &count, &next, name)) break;
      for (int i = 0; i < count; i++) {
        const uint32_t id = GetFzgIdByIndex(set, i);
        if (!id) continue;
        const int uses = CountFzgUse(id);
        if (uses < m) continue;
        add(id, uses);
        total += uses;
      }
      set = next;
    }
    // Every placeholder length in use, the short ones too: a train may carry one below 8 units.
    if (withPlaceholders) {
      for (int len = 1; len <= kLenMax; len++) {
        const int uses = CountFzgLenUse(len);
        if (uses <= 0) continue;
        add(FZG_PLACEHOLDER | (uint32_t)len, uses);
        total += uses;
      }
    }
  }
  if (buffer) {
    buffer[written * E] = 0;
    buffer[written * E + 1] = 0;
  }
  if (shown) *shown = written;
  return total;
}

// A null dc updates just gCurrent and the buttons, which is enough in WM_INITDIALOG because
// WM_PAINT draws the rest. Button 122 needs a zoom of at least 2 and a real vehicle; 123 needs
// zoom 4 as well.
void ShowFzgDetails(HDC dc, HWND dlg, uint32_t vehicle) {
  gCurrent = vehicle;
  if (dc) {
    DrawFzgPreview(dc, dlg, vehicle, 2, 0);
    DrawFzgInfo(dc, dlg, vehicle);
  }
  // The train's own list keeps 121 disabled, as it opened: a used vehicle would enable it otherwise.
  if (GetDlgItem(dlg, 470) && gMode >= 0) EnableWindow(GetDlgItem(dlg, 121), CountFzgUse(vehicle) > 0);
  const int zoom = GetMaxZoom();
  const bool pictures = zoom >= 2 && !IsPlaceholder(vehicle);
  EnableWindow(GetDlgItem(dlg, 122), pictures);
  EnableWindow(GetDlgItem(dlg, 123), pictures && zoom == 4);
}

INT_PTR CALLBACK DlgF_Fahrzeugliste(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      SetCursorMode(CUR_BUSY_BEGIN);
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      HWND list = GetDlgItem(hwnd, 590);
      if (list && gEntries > 0) {
        // The rows are empty strings that merely give the list box its row count; WM_DRAWITEM
        // takes the contents from gList.
        for (int i = 0; i < gEntries; i++) NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)L"");
        int pos = gPos < 0 ? 0 : gPos;
        // The list may have become shorter since the last run, for instance after a change from
        // all vehicles to the used ones.
        if (pos >= gEntries) pos = gEntries - 1;
        NuSendMessage(list, LB_SETCURSEL, (WPARAM)pos, 0);
        NuSendMessage(list, LB_SETTOPINDEX, (WPARAM)gTop, 0);
        gPos = pos;
        ShowFzgDetails(nullptr, hwnd, EntryId(gList + pos * E));
      } else {
        ShowFzgDetails(nullptr, hwnd, gCurrent);
      }
      SetCursorMode(CUR_BUSY_END);
      return r;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp), code = HIWORD(wp);
      if (id == 590) {
        if (code == LBN_SELCHANGE) SelectRow(hwnd);
        else if (code == LBN_DBLCLK && CountFzgUse(gCurrent) > 0) EndDialog(hwnd, 590);
        return TRUE;
      }
      // The check box does not refill the list here. It ends the dialog with 120, and FzgListe
      // flips the mode and runs the dialog again.
      if (id == 470 && code == BN_CLICKED) {
        EndDialog(hwnd, 120);
        return TRUE;
      }
      if (id >= 121 && id <= 123 && code == BN_CLICKED) {
        EndDialog(hwnd, id);
        return TRUE;
      }
      break;
    }
    case WM_CHARTOITEM: {
      HWND list = GetDlgItem(hwnd, 590);
      if ((HWND)lp != list || gEntries <= 0) break;
      const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
      // Type-ahead works on the count column: the first character that is not blank is compared,
      // so typing 4 can reach a row with 42 uses.
      const int row = NextRowByLetter(gEntries, sel, (wchar_t)LOWORD(wp), [](int r) {
        const wchar_t* e = gList + r * E + 8;
        int i = 0;
        while (i < 5 && e[i] == L' ') i++;
        return i < 5 ? e[i] : L'\0';
      });
      if (row >= 0) {
        NuSendMessage(list, LB_SETCURSEL, (WPARAM)row, 0);
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the details have to be updated by hand.
        SelectRow(hwnd);
      }
      // -2 tells the list box that the key has been dealt with and that it should not move the
      // selection itself.
      return (INT_PTR)-2;
    }
    case WM_PAINT: {
      // The standard painting comes first, so that preview and information are drawn over it.
      DlgF_Einfach(hwnd, msg, wp, lp);
      HDC dc = GetDC(hwnd);
      ShowFzgDetails(dc, hwnd, gCurrent);
      if (dc) ReleaseDC(hwnd, dc);
      return TRUE;
    }
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (mi && mi->CtlID == 590) {
        mi->itemHeight = 17;
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (!d || d->CtlID != 590) break;
      const int w = d->rcItem.right - d->rcItem.left - 8;
      DrawCodedRow(d, (int)d->itemID < gEntries ? gList + d->itemID * E : nullptr, 4, w >= 8 ? w / 8 : 0, w);
      return TRUE;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

// Runs the dialog again after a mode change or an edit, with freshly counted entries each time,
// until 121 or a double-click picks a vehicle or another ending returns 0. With nothing to list it
// returns 0 without opening the dialog.
uint32_t FzgListe(int m) {
  for (;;) {
    gMode = m;
    int entries = 0, vehicles = 0, sets = 0, setsInUse = 0, vehiclesInUse = 0;
    SetCursorMode(CUR_BUSY_BEGIN);
    if (m >= 0) {
      vehicles = CountFzgSaetze(&sets, &setsInUse, &vehiclesInUse);
      entries = vehicles + PlaceholderLengthsInUse();
    } else {
      CountFzgSaetze(&sets, &setsInUse, &vehiclesInUse);
      entries = GetDlgComposition()->count;
    }
    if (entries <= 0) {
      SetCursorMode(CUR_BUSY_END);
      return 0;
    }
    wchar_t* buf = static_cast<wchar_t*>(MemAlloc((int32_t)(((size_t)entries * 19 + 2) * sizeof(wchar_t))));
    static wchar_t own[kFallback];
    int maxEntries = entries;
    if (!buf) {
      buf = own;
      // Entries past this limit are missing from the list after the note, but FillFzgListe still
      // counts their uses in the total.
      maxEntries = (kFallback - 2) / 19;
      if (entries > maxEntries) NoteBox(491, 8005);
      else maxEntries = entries;
    }
    int shown = 0;
    const int total = FillFzgListe(buf, maxEntries, m >= 0, &shown, m);
    wchar_t s191[120], s192[120], s193[120], s194[120], caption[200];
    swprintf(s191, 120, L"%ls %d", GetText(19545), m == -1 ? shown : m == 1 ? vehiclesInUse : vehicles);
    swprintf(s192, 120, L"%ls %d", GetText(19546), total);
    swprintf(s193, 120, L"%ls %d", GetText(19547), sets);
    swprintf(s194, 120, L"%ls %d", GetText(19548), setsInUse);
    SetCursorMode(CUR_BUSY_END);
    OptDesc d;
    if (m == -1) {
      wchar_t line[16];
      GetLinName(gZugLine, line, 0);
      swprintf(caption, 200, L"%ls (%ls %ls %ls %u)", GetText(19540), GetText(19552), line, GetText(19553),
               (unsigned)gZugNumber);
      d.CaptionStr(caption, 43014, 590);
    } else {
      swprintf(caption, 200, L"%ls %ls", GetText(19540), GetText(m < 1 ? 19550 : 19551));
      d.CaptionStr(caption, 43015, 590);
    }
    d.Static(190, 19541);
    d.StaticStr(191, s191);
    d.StaticStr(192, s192);
    d.StaticStr(193, s193);
    d.StaticStr(194, s194);
    d.TextOn(122, 19542);
    d.TextOn(123, 19543);
    if (m == -1) d.TextOff(121, 19544);
    else d.TextOn(121, 19544);
    DlgButtonItem check{DLG_CHECK, 0, 470, 19549,
                        (uint8_t)((m == -1 || m == 1 ? DLG_BTN_CHECKED : 0) | (m == -1 ? DLG_BTN_OFF : 0)), 0};
    d.Add(check);
    d.StdButton(DLG_HELP);
    d.StdButton(DLG_CLOSE);
    gList = buf;
    gEntries = shown;
    int r = RunOptDialog(nullptr, 114, DlgF_Fahrzeugliste, d.get());
    // Cleared before the buffer is freed, so that no pointer to released memory remains.
    gList = nullptr;
    gEntries = 0;
    if (buf != own) MemFree(buf);
    // A double-click counts as button 121, except in the train's own list, where it just closes
    // the dialog and the result is 0.
    if (r == 590) r = m == -1 ? 8 : 121;
    if (r == 120) {
      if (m >= 0) {
        m = m == 0 ? 1 : 0;
        FzgListeOpt(m ? 1 : 2);
      }
      continue;
    }
    if (r == 122 || r == 123) {
      if (!IsPlaceholder(gCurrent)) EditFzgGrafik(gCurrent, r == 122 ? 2 : 4);
      continue;
    }
    if (r == 121) return gCurrent;
    return 0;
  }
}

// Has to be called before FzgListe(-1), which reads both values when it builds the caption.
void SetFzgListeZug(uint32_t line, uint32_t number) {
  gZugLine = line;
  gZugNumber = number;
}
