/** @file zugtab.cpp The train table: filter dialog 108, table dialog 109 with its two row layouts, and the export. */
#include "dialogs/zugtab.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

#include "dialogs/dlg_zug.h"
#include "dialogs/optdlg.h"
#include "graphics/farben.h"
#include "graphics/fzg.h"
#include "network/lin.h"
#include "network/listout.h"
#include "network/dep.h"
#include "platform/chunkstream.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "ui/dlgitems.h"
#include "views/viewrec.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "sim/zugopt.h"
#include "views/preview.h"
#include "views/statusbar.h"
#include "views/viewnav.h"

namespace {

// Selects trains by depot, track, line pattern, weekdays and vehicle, and lists them in an
// owner-drawn table or writes the whole train list to the export. CmdZugTabelle turns the filter
// dialog's fields into ids and masks and hands them to ZugTabelle, which stores them in the
// file-level filter variables and reopens the table after each edit. Filling the list runs through
// NextZugTabRow, so the filter must be set before the dialog opens. Rows hold a train's index plus
// one, and painting fetches the record again through it. The option word carries both the row
// layout (bits 1 and 2) and the line match (bits 4 and 8).
const UINT kDlgKey = WM_USER + 2;  // keys the keyboard filter forwards to the running dialog
const int kHelpFilter = 43007;
const int kHelpTable = 43008;
const uint16_t kStartFlag = 0x8000;  // timetable track: the train starts there

wchar_t gPattern[13] = L"           *";
// A depot, track or vehicle of 0 switches that filter off; in the mask bit 0 is day 1, so 127 is
// the whole week.
uint32_t gDepot = 0, gTrack = 0, gMask = 127, gVehicle = 0;
// The place of the filter's depot track, or -1 in all three when no depot and track were given or
// the lookup failed.
int gPosX = -1, gPosY = -1, gPosZ = -1;
// gSelIndex is the chosen train's index in the train list, gSelPos the row in the list box; the
// two differ as soon as the filter leaves a train out.
int gSelIndex = -1, gSelPos = 0;
wchar_t gDepText[20] = L"?", gTrackText[8] = L"?", gDayText[80] = L"";

// Walks the linked list from its head, so the cost grows with the index. An index past the end
// gives null, and so does a negative one.
ZugRec* ZugAt(int index) {
  ZugRec* z = GetZugList();
  for (int i = 0; z && i < index; i++) z = z->next;
  return index >= 0 ? z : nullptr;
}

// Bit 0x8000 of a timetable track is the start flag and has to be masked off, or a starting entry
// would not match its own track number.
bool TrackMatches(uint32_t track) { return gTrack == 0 || (track & 0x7FFF) == gTrack; }

// A train passes on the first link it has to the depot: home, present position, destination, or
// one of its six departure and six trip entries. A filter track must match in the same link as the
// depot, not in another one.
bool PassesDepot(const ZugRec* z) {
  if (gDepot == 0) return true;
  if (z->homeDepot == gDepot && TrackMatches(z->homeTrack)) return true;
  // A parked train is compared by the position of its first cell, since this test needs no depot
  // id in the record. It applies only when both depot and track were given and resolved.
  if ((z->flags & ZF_IN_DEPOT) && gPosX >= 0) {
    const ZugCell& c = ZugCells(z)[0];
    if ((int)c.x == gPosX && (int)c.y == gPosY && c.z == gPosZ) return true;
  }
  if ((z->flags & ZF_TO_DEPOT) && z->destDepot == gDepot && TrackMatches(z->destTrack)) return true;
  for (int i = 0; i < 6; i++) {
    if (z->tripDepot[i] == gDepot && TrackMatches(z->tripTrack[i])) return true;
    if (z->depDepot[i] == gDepot && TrackMatches(z->depTrack[i])) return true;
  }
  return false;
}

// LinNameMatch returns 0 for a match, like a string comparison.
bool LineMatches(uint32_t line) {
  wchar_t name[16];
  GetLinName(line, name, 1);
  return LinNameMatch(gPattern, name) == 0;
}

// Option bit 4 tests the home line, bit 8 the current line, and with both set one match is enough.
// With neither set no train passes, which is why CmdZugTabelle keeps at least one of them on.
bool PassesLine(const ZugRec* z) {
  const int opt = GetZugTabOpt();
  return ((opt & 4) && LineMatches(z->homeLine)) || ((opt & 8) && LineMatches(z->curLine));
}

bool PassesVehicle(const ZugRec* z) {
  if (!gVehicle) return true;
  for (uint32_t i = 0; i < z->vehicleCount; i++)
    if (ZugFzgExchangeId(z->vehicles[i]) == gVehicle) return true;  // the vehicle list names placeholders so
  return false;
}

// A WeekTime holds the weekday bits from bit 24 up, the hour in bits 16 to 23 and the minute in
// bits 8 to 15.
int Hour(WeekTime t) { return (int)(t >> 16 & 0xFF); }
int Minute(WeekTime t) { return (int)(t >> 8 & 0xFF); }

//--- Table dialog

int HeaderX(HWND dlg, int control) {
  // GetCtlRect returns 0 on success. The result is relative to the list box, so that row painting
  // can add it to the row's left edge and stay under the header control; a missing control gives
  // 0.
  RECT r;
  if (GetCtlRect(dlg, control, &r)) return 0;
  HWND list = GetDlgItem(dlg, 590);
  RECT lr;
  if (list && GetCtlRect(dlg, 590, &lr) == 0) return r.left - lr.left;
  return r.left;
}

void Text(HDC dc, int x, int y, const wchar_t* s, COLORREF c) {
  SetTextColor(dc, c);
  NuTextOut(dc, x, y, s, (int)wcslen(s));
}

// Slot i stands under header 211 + i, so unused slots leave a gap and later entries keep their
// column. The row calls this twice, for departures and, 18 pixels lower, for trips.
void DrawEntries(HDC dc, HWND dlg, int left, int y, const WeekTime* times, const uint16_t* deps, const uint16_t* tracks) {
  for (int i = 0; i < 6; i++) {
    if (!deps[i]) continue;
    const int x = left + HeaderX(dlg, 211 + i);
    wchar_t buf[24];
    swprintf(buf, 24, L"%2d:%02d", Hour(times[i]), Minute(times[i]));
    Text(dc, x + 6, y, buf, GetFarbeTN(47));
    wchar_t name[24], shortName[8];
    SetTextColor(dc, GetFarbeTN(55));
    if (GetDepName(deps[i], 0, name, shortName) == 0) {
      swprintf(buf, 24, L"%4ls", shortName);
      DrawNarrowText(dc, x + 38, y, buf, (int)wcslen(buf));
      swprintf(buf, 24, L"%lc%2d", L':', tracks[i] & 0x7FFF);
      DrawFixedText(dc, x + 69, y, buf, (int)wcslen(buf));
    } else {
      Text(dc, x + 38, y, L"?", GetFarbeTN(55));
    }
  }
}

}  // namespace

void DrawZugTabRow(HWND dlg, const DRAWITEMSTRUCT* d) {
  RECT r = d->rcItem;
  // A focus change alone redraws just the frame; the row's content is already there.
  if (d->itemAction == ODA_FOCUS) {
    DrawFocusFrame(d->hDC, &r);
    return;
  }
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  const COLORREF bg = selected ? (COLORREF)(GetPalColor(250) & 0xFFFFFF) : GetFarbeTN(18);
  HBRUSH b = CreateSolidBrush(bg);
  FillRect(d->hDC, &r, b);
  DeleteObject(b);
  ZugRec rec;
  uint32_t pairs[40] = {};
  // The item data is the train's index plus one. A train that can no longer be fetched leaves an
  // empty row with its background painted. The 40 words of pairs hold the 20 vehicles asked for.
  if (!GetZugDat((int)d->itemData - 1, nullptr, nullptr, nullptr, nullptr, pairs, &rec, 20, 1)) return;
  HDC dc = d->hDC;
  SetBkMode(dc, TRANSPARENT);
  const int x0 = r.left, y = r.top + 1;
  wchar_t buf[64], name[24], shortName[8];
  GetLinName(rec.homeLine, name, 1);
  Text(dc, x0 + 1, y, name, GetFarbeTN(47));
  swprintf(buf, 64, L"%3d", (int)rec.number);
  Text(dc, x0 + HeaderX(dlg, 200) + 20, y, buf, GetFarbeTN(47));
  const int xd = x0 + HeaderX(dlg, 193);
  SetTextColor(dc, GetFarbeTN(55));
  if (rec.homeDepot && GetDepName(rec.homeDepot, 0, name, shortName) == 0) {
    swprintf(buf, 64, L"%4ls", shortName);
    DrawNarrowText(dc, xd + 20, y, buf, (int)wcslen(buf));
    swprintf(buf, 64, L"%lc%2d", L':', rec.homeTrack & 0x7FFF);
    DrawFixedText(dc, xd + 51, y, buf, (int)wcslen(buf));
  } else {
    Text(dc, xd + 20, y, L"?", GetFarbeTN(55));
  }
  if (GetZugTabOpt() & 2) {
    DrawEntries(dc, dlg, x0, y, rec.depTime, rec.depDepot, rec.depTrack);
    DrawEntries(dc, dlg, x0, y + 18, rec.tripTime, rec.tripDepot, rec.tripTrack);
    // The results -1 and -2 as well as 0 show as dashes; 605 minutes show as " 10:05".
    const int m = ZugWeekMinutes(&rec, gMask);
    if (m > 0) swprintf(buf, 64, L"%3u:%02u", (unsigned)m / 60, (unsigned)m % 60);
    else wcscpy(buf, L"---:--");
    Text(dc, x0 + HeaderX(dlg, 220) + 2, y + 18, buf, GetFarbeTN(47));
  } else {
    GetLinName(rec.curLine, name, 1);
    Text(dc, x0 + HeaderX(dlg, 201), y, name, GetFarbeTN(47));
    Text(dc, x0 + HeaderX(dlg, 194) + 14, y, GetTrackSysText(rec.trackSystems), GetFarbeTN(47));
    swprintf(buf, 64, L"%lc%lc/%lc%lc", ZugArtChar(rec.homeKind), ZugKatChar(rec.homeCategory), ZugArtChar(rec.kind),
             ZugKatChar(rec.category));
    Text(dc, x0 + HeaderX(dlg, 195) - 5, y, buf, GetFarbeTN(47));
    wchar_t l1 = L' ', l2 = L' ';
    int c1 = -1, c2 = -1;
    // A colour left at -1 means the status gives none, and palette entry 0 is used instead.
    GetZugStatusChars(rec.flags, &l1, &c1, &l2, &c2);
    const int xs = x0 + HeaderX(dlg, 196);
    wchar_t one[2] = {l1, 0};
    Text(dc, xs + 6, y, one, c1 < 0 ? (COLORREF)(GetPalColor(0) & 0xFFFFFF) : GetFarbeTN(c1));
    one[0] = l2;
    Text(dc, xs + 14, y, one, c2 < 0 ? (COLORREF)(GetPalColor(0) & 0xFFFFFF) : GetFarbeTN(c2));
    const wchar_t* noteMark = GetText(19710);
    // Text 19710 supplies two marks: the first for a train with a note (noteLen of 2 or more), the
    // second for one without. A text shorter than two characters gives a blank instead of a read
    // past its end.
    one[0] = wcslen(noteMark) >= 2 ? noteMark[rec.noteLen >= 2 ? 0 : 1] : L' ';
    Text(dc, xs + 30, y, one, GetFarbeTN(153));
    const int xv = x0 + HeaderX(dlg, 197);
    swprintf(buf, 64, L"%3u", rec.maxSpeed / 1000);
    Text(dc, xv + 4, y, buf, GetFarbeTN(47));
    swprintf(buf, 64, L"%3u", rec.speed / 1000);
    Text(dc, xv + 36, y, buf, GetFarbeTN(47));
    const int xa = x0 + HeaderX(dlg, 217);
    if (rec.accel) FormatCenti(buf, (int)rec.accel);
    else wcscpy(buf, L"----");
    Text(dc, xa + 2, y, buf, GetFarbeTN(47));
    if (rec.brake) FormatCenti(buf, (int)rec.brake);
    else wcscpy(buf, L"----");
    Text(dc, xa + 38, y, buf, GetFarbeTN(47));
    const int xw = x0 + HeaderX(dlg, 198);
    swprintf(buf, 64, L"%3u", rec.dwellMin);
    Text(dc, xw + 4, y, buf, GetFarbeTN(47));
    swprintf(buf, 64, L"%3u", rec.dwellMax);
    Text(dc, xw + 32, y, buf, GetFarbeTN(47));
    // One element more than the 20 vehicles copied, so the id list always ends with a 0.
    uint32_t ids[21] = {}, flags[21] = {};
    uint32_t length = 0;
    for (int i = 0; i < 20 && pairs[2 * i]; i++) {
      ids[i] = pairs[2 * i];
      flags[i] = 8 | (pairs[2 * i + 1] & 0x8000);
      length += GetFzgLen(ids[i]);
    }
    // Only the cells the vehicles take, and no more than the row shows: a row laid from its far end
    // would put them out of sight behind empty cells.
    const int xf = x0 + HeaderX(dlg, 199) - 16;
    // Lengths are in 1/32 cell and round up: 100 gives (100 + 31) / 32 = 4 cells. A column
    // starting beyond the row's right edge gives 0 cells rather than a negative count.
    const int cells = std::min({(int)((length + 31) / 32), 20, std::max(0, (int)(r.right - xf) / 32)});
    DrawFzgRow(dc, xf, r.top, cells, 0, ids, flags);
  }
  if (d->itemState & ODS_FOCUS) DrawFocusFrame(dc, &r);
}

namespace {

int ListSel(HWND dlg) {
  const int s = (int)NuSendDlgItemMessage(dlg, 590, LB_GETCURSEL, 0, 0);
  return s < 0 ? -1 : s;
}

// The selection must be read before EndDialog, because the list box goes away with the dialog and
// ZugTabelle acts on gSelIndex afterwards. Without a selection the index becomes -1 and the row 0.
void EndWithSelection(HWND dlg, int id) {
  const int s = ListSel(dlg);
  gSelPos = s < 0 ? 0 : s;
  gSelIndex = s < 0 ? -1 : (int)NuSendDlgItemMessage(dlg, 590, LB_GETITEMDATA, (WPARAM)s, 0) - 1;
  EndDialog(dlg, id);
}

}  // namespace

// Each day gets a balance of arrival minutes minus departure minutes. Departing at 08:00 and
// arriving at 17:30 gives 1050 - 480 = 570. A negative balance means the trip runs past midnight
// and is completed by 1440: leaving on day 1 at 22:00 and arriving on day 2 at 06:00 gives -1320 +
// 1440 = 120 and 360, together 480.
int ZugWeekMinutes(const ZugRec* z, uint32_t weekdayMask) {
  // Indexed by day 1 to 7; element 0 stays unused.
  int balance[8] = {};
  int deps = 0, trips = 0;
  for (int d = 1; d <= 7; d++) {
    const uint32_t bit = 1u << (24 + d - 1);
    for (int i = 0; i < 6; i++) {
      const WeekTime dt = z->depTime[i];
      if (dt && (dt & bit)) {
        balance[d] -= Hour(dt) * 60 + Minute(dt);
        deps++;
      }
      const WeekTime tt = z->tripTime[i];
      if (tt && (tt & bit)) {
        const int m = Hour(tt) * 60 + Minute(tt);
        // A trip at midnight ends the previous day's service.
        if (m == 0) balance[d == 1 ? 7 : d - 1] += 1440;
        else balance[d] += m;
        trips++;
      }
    }
  }
  if (deps + trips == 0) return -1;
  int total = 0;
  for (int d = 1; d <= 7; d++) {
    if (!(weekdayMask & (1u << (d - 1)))) continue;
    if (balance[d] > 0) {
      total += balance[d];
    } else if (balance[d] < 0) {
      total += balance[d] + 1440;
    } else {
      // A day without entries lies inside a trip that began earlier when the last earlier balance is negative.
      int p = d;
      // Looks back over the other six days, wrapping from day 1 to day 7, for the nearest one with
      // a balance. If that one is negative the train is still under way and the whole day counts:
      // leaving on day 1 at 22:00 and arriving on day 3 at 06:00 gives 120 + 1440 + 360 = 1920
      // minutes.
      for (int k = 0; k < 6; k++) {
        p = p == 1 ? 7 : p - 1;
        if (balance[p] != 0) {
          if (balance[p] < 0) total += 1440;
          break;
        }
      }
    }
  }
  // Unequal numbers of departures and trips return 0 instead, so such a train stays in the table.
  // With the whole week selected -2 is not returned either.
  if (total == 0 && deps == trips && (weekdayMask & 127) != 127) return -2;
  return total;
}

void SetZugTabFilter(const wchar_t* pattern, uint32_t depot, uint32_t track, uint32_t weekdayMask, uint32_t vehicle) {
  gDepot = depot;
  gTrack = track;
  gVehicle = vehicle;
  // A mask without any weekday bit would hide trains with balanced entries, so it is widened to
  // the whole week.
  gMask = (weekdayMask & 127) ? weekdayMask & 127 : 127;
  if (!pattern) pattern = L"*";
  while (*pattern == L' ') pattern++;
  int n = 0;
  while (n < 12 && pattern[n] && pattern[n] != L' ') n++;
  // Keeps the first word of the pattern, at most 12 characters, and pads it on the left: "S1" is
  // stored as ten blanks and "S1".
  for (int i = 0; i < 12; i++) gPattern[i] = L' ';
  for (int i = 0; i < n; i++) gPattern[12 - n + i] = pattern[i];
  gPattern[12] = 0;
  wchar_t name[24], shortName[8];
  if (depot && GetDepName((int)depot, 0, name, shortName) == 0) {
    wcsncpy(gDepText, name, 17);
    gDepText[17] = 0;
  } else {
    wcscpy(gDepText, L"?");
  }
  int x = -1, y = -1, zz = -1;
  // On failure all three are reset together, so that PassesDepot can rely on testing gPosX alone.
  if (!depot || !track || GetDepGlDat((int)depot, (int)track, &x, &y, &zz, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr) != 0)
    x = y = zz = -1;
  gPosX = x, gPosY = y, gPosZ = zz;
  if (track) swprintf(gTrackText, 8, L"%d", (int)track);
  else wcscpy(gTrackText, L"?");
  // The whole week, or a mask that cannot be put into words, is described by text 19246.
  if (gMask == 127 || WochentageText(gMask, gDayText, 80)) {
    wcsncpy(gDayText, GetText(19246), 79);
    gDayText[79] = 0;
  }
}

const wchar_t* GetZugTabPattern() { return gPattern; }

// A train with -1, without any timed entry, is still returned; only -2 leaves it out. To continue,
// call again with the returned index plus one; each call walks the train list from its head.
int NextZugTabRow(int from, int* minutes) {
  int i = from < 0 ? 0 : from;
  for (ZugRec* z = ZugAt(i); z; z = z->next, i++) {
    if (!PassesDepot(z) || !PassesLine(z) || !PassesVehicle(z)) continue;
    const int m = ZugWeekMinutes(z, gMask);
    if (m == -2) continue;
    if (minutes) *minutes = m;
    return i;
  }
  return -1;
}

// Works without the list box too, in which case it just counts and totals.
int FillZugTabelle(HWND dlg) {
  HWND list = GetDlgItem(dlg, 590);
  if (list) NuSendMessage(list, LB_RESETCONTENT, 0, 0);
  unsigned count = 0, total = 0;
  int m = 0;
  for (int i = NextZugTabRow(0, &m); i >= 0; i = NextZugTabRow(i + 1, &m)) {
    if (list) {
      const LRESULT at = NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)L"");
      // A negative result is a list box error; filling stops there, and the totals cover just the
      // rows that were added.
      if (at < 0) {
        NoteBox(489, 19303);
        break;
      }
      // Stored plus one so that 0 can mean "no train", which WM_DRAWITEM tests before painting.
      NuSendMessage(list, LB_SETITEMDATA, (WPARAM)at, (LPARAM)(i + 1));
    }
    count++;
    // Unscheduled trains report -1 and must not reduce the sum.
    if (m > 0) total += (unsigned)m;
  }
  wchar_t buf[120];
  swprintf(buf, 120, L"%ls %u", GetText(19670), count);
  NuSetDlgItemText(dlg, 223, buf);
  swprintf(buf, 120, L"%ls %u:%02u", GetText(19671), total / 60, total % 60);
  NuSetDlgItemText(dlg, 224, buf);
  return (int)count;
}

void SetZugTabLayout(HWND dlg, int toggle) {
  int opt = GetZugTabOpt();
  if (toggle) {
    // Bits 1 and 2 are opposite switches, the attribute and the timetable layout. Flipping both
    // turns 1 into 2 and 2 into 1; painting tests bit 2 while this method tests bit 1, so they
    // must stay opposite.
    opt ^= 3;
    SetZugTabOpt(opt);
    opt = GetZugTabOpt();
  }
  const bool attr = (opt & 1) != 0;
  // "Tracks" (194) heads a column of the attribute layout only: left shown, it would stand over the timetable's headings.
  static const int kAttr[] = {194, 195, 196, 197, 198, 199, 201, 202, 203, 204, 205, 217, 218, 219};
  static const int kTime[] = {210, 211, 212, 213, 214, 215, 216, 220, 221};
  for (int c : kAttr) ShowWindow(GetDlgItem(dlg, c), attr ? SW_SHOW : SW_HIDE);
  for (int c : kTime) ShowWindow(GetDlgItem(dlg, c), attr ? SW_HIDE : SW_SHOW);
  HWND list = GetDlgItem(dlg, 590);
  int pos = gSelPos;
  if (toggle) {
    // The current row has to be read before FillZugTabelle empties the list. On opening, gSelPos
    // from the previous run is used instead, which brings the user back to the same row.
    const int s = list ? (int)NuSendMessage(list, LB_GETCURSEL, 0, 0) : -1;
    pos = s < 0 ? 0 : s;
  }
  // The heights must agree with those in WM_MEASUREITEM: 18 for one line, 36 for the two lines of
  // the timetable layout.
  if (list) NuSendMessage(list, LB_SETITEMHEIGHT, 0, attr ? 18 : 36);
  const int rows = FillZugTabelle(dlg);
  if (!list || rows <= 0) return;
  // After an edit the list may be shorter than before, so the remembered row is moved to the last
  // one.
  if (pos >= rows) pos = rows - 1;
  if (pos < 0) pos = 0;
  if (NuSendMessage(list, LB_SETCURSEL, (WPARAM)pos, 0) == LB_ERR) NuSendMessage(list, LB_SETCURSEL, 0, 0);
  gSelPos = pos;
}

INT_PTR CALLBACK DlgF_ZugTabelle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      // The standard handler sets up the controls first; the layout then hides headings and fills
      // the list.
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      SetZugTabLayout(hwnd, 0);
      return r;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp), code = HIWORD(wp);
      if (id == 590) {
        if (code == LBN_DBLCLK) EndWithSelection(hwnd, 590);
        return TRUE;
      }
      if (id == 120) {
        SetZugTabLayout(hwnd, 1);
        return TRUE;
      }
      if (id >= 121 && id <= 123) {
        EndWithSelection(hwnd, id);
        return TRUE;
      }
      // Closing and "new train" (124) leave without reading the list, so gSelPos keeps its earlier
      // value.
      if (id == 124 || id == 1 || id == 2 || id == 8) {
        EndDialog(hwnd, id);
        return TRUE;
      }
      break;
    }
    case kDlgKey:
      if (wp == VK_INSERT) SetZugTabLayout(hwnd, 1);
      return TRUE;
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (m && m->CtlID == 590) {
        // Windows asks for the height while the list box is being created, before WM_INITDIALOG,
        // so it comes from the stored option.
        m->itemHeight = (GetZugTabOpt() & 2) ? 36 : 18;
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (d && d->CtlID == 590) {
        // Windows sends item -1 for an empty list that gets the focus; there is no row to paint
        // then.
        if (d->itemID != (UINT)-1 && d->itemData) DrawZugTabRow(hwnd, d);
        return TRUE;
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void ZugTabelle(const wchar_t* pattern, uint32_t depot, uint32_t track, uint32_t weekdayMask, uint32_t vehicle) {
  // Has to come before the caption, which is put together from the texts derived here.
  SetZugTabFilter(pattern, depot, track, weekdayMask, vehicle);
  wchar_t caption[300];
  swprintf(caption, 300, L"%ls (%ls: %ls  %ls: %ls  %ls: %ls  %ls)", GetText(19620), GetText(19672), gPattern,
           GetText(19673), gDepText, GetText(19674), gTrackText, gDayText);
  gSelIndex = -1;
  gSelPos = 0;
  // Each pass opens the table anew and refills it, so the result of an edit or a new train shows
  // at once. Going to a train, following one or closing leaves the loop.
  for (;;) {
    OptDesc d;
    d.CaptionStr(caption, kHelpTable, 590);
    static const int kHead[][2] = {{192, 19630}, {193, 19631}, {200, 19632}, {194, 19640}, {195, 19641},
                                   {196, 19642}, {197, 19643}, {198, 19644}, {199, 19645}, {201, 19646},
                                   {202, 19647}, {203, 19648}, {204, 19649}, {205, 19650}, {217, 19651},
                                   {218, 19652}, {219, 19653}, {210, 19660}, {211, 19661}, {212, 19661},
                                   {213, 19661}, {214, 19661}, {215, 19661}, {216, 19661}, {220, 19663},
                                   {221, 19664}, {225, 19621}, {226, 19622}, {227, 19623}, {228, 19624}};
    for (const auto& h : kHead) d.Static(h[0], (uint16_t)h[1]);
    for (int b = 120; b <= 124; b++) d.TextOn(b, (uint16_t)(19684 + b - 120));
    d.StdButton(DLG_HELP);
    d.StdButton(DLG_CLOSE);
    const int r = RunOptDialog(nullptr, 109, DlgF_ZugTabelle, d.get());
    if (r == 121 || r == 590) {
      if (gSelIndex < 0) return;
      EditZug(gSelIndex);
      continue;
    }
    if (r == 122 || r == 123) {
      const int w = GetActiveView();
      int x = 0, y = 0, z = 0;
      ZugRec rec;
      // Without a selected train, an active view or a record that can be fetched, the table simply
      // opens again.
      if (gSelIndex < 0 || w < 0 || !GetZugDat(gSelIndex, &x, &y, &z, nullptr, nullptr, &rec, 0, 1)) continue;
      if (r == 122) {
        GotoPos(w, x, y, z);
        return;
      }
      const int mode = AskFollowMode();
      // A negative answer means no mode was chosen, and the user returns to the table.
      if (mode < 0) continue;
      FollowZug(rec.homeLine, rec.number, mode == 1 ? 1 : 0, 1, -1);
      return;
    }
    if (r == 124) {
      CmdNewZug();
      continue;
    }
    return;
  }
}

void CmdZugTabelle(uint32_t lineId) {
  wchar_t pattern[14] = L"", depot[21] = L"?", day[11] = L"";
  if (lineId == 0 || GetLinName(lineId, pattern, 0) != 0) {
    const wchar_t* p = gPattern;
    while (*p == L' ') p++;
    wcsncpy(pattern, p, 13);
    pattern[13] = 0;
  }
  if (gMask != 0 && gMask != 127) {
    // The field holds a single day, so a mask with several shows its lowest: mask 4 gives dd = 3
    // and text 17023.
    int dd = 1;
    while (!(gMask & (1u << (dd - 1)))) dd++;
    wcsncpy(day, GetText((uint32_t)(17020 + dd)), 10);
    day[10] = 0;
  }
  const int opt = GetZugTabOpt();
  // 400 is the home line, 401 the current line, 402 both; the same mapping is undone after the
  // dialog.
  const int radio = !(opt & 4) ? 401 : (opt & 8) ? 402 : 400;
  OptDesc d;
  d.Caption(19240, kHelpFilter, 140);
  static const int kLabels[][2] = {{190, 19241}, {191, 19242}, {192, 19243}, {193, 19244}, {194, 19245},
                                   {195, 19247}, {196, 19248}, {197, 19249}, {198, 19250}};
  for (const auto& l : kLabels) d.Static(l[0], (uint16_t)l[1]);
  d.Edit(140, pattern, 14, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_LINE, SPIN_LINE);
  d.Edit(141, depot, 21, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_DEPOT_TRACK, SPIN_DEPOT_TRACK);
  d.Edit(142, day, 11, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_WEEKDAY, SPIN_WEEKDAY);
  for (int i = 0; i < 3; i++) d.Button(DLG_RADIO, 400 + i, (uint16_t)(19251 + i), radio == 400 + i);
  d.OkHelpCancel();
  int wd = 0;
  for (;;) {
    if (RunOptDialog(nullptr, 108, DlgF_Einfach, d.get()) != 2) return;
    // An empty weekday field is every day; a text that names no day is refused, as everywhere else.
    if (StrRestBlank(day) || (wd = ParseWochentag(day, 1)) != 0) break;
    d.SetFocus(142);
  }
  // Clears the two match bits and keeps the rest, among them the row layout.
  int newOpt = opt & ~12;
  if (d.Checked(400) || d.Checked(402)) newOpt |= 4;
  if (d.Checked(401) || d.Checked(402)) newOpt |= 8;
  // With no radio ticked the word still keeps one of its two match bits: a table that matches no line is empty.
  if (!(newOpt & 12)) newOpt |= 4;
  SetZugTabOpt(newOpt);
  uint32_t dep = 0, track = 0;
  wchar_t* colon = wcschr(depot, L':');
  // "ABC: 5" is cut at the colon, leaving "ABC" for the name search and 5 as the track. A number
  // outside 1 to 99 leaves the track at 0, which matches any track.
  if (colon) {
    *colon = 0;
    const wchar_t* t = colon + 1;
    while (*t == L' ') t++;
    int n = 0;
    if (swscanf(t, L"%d", &n) == 1 && n >= 1 && n <= 99) track = (uint32_t)n;
  }
  const int found = FindDepByName(depot, (int)track);
  // A depot that is not found drops the track as well, and the table is then not filtered by
  // depot.
  if (found < 1) track = 0;
  else dep = (uint32_t)found;
  // Day 3 becomes mask 1 << 2 = 4; an empty day field left wd at 0 and gives the whole week.
  ZugTabelle(pattern, dep, track, wd >= 1 && wd <= 7 ? 1u << (wd - 1) : 127, 0);
}

// Exports the full train list without regard to the table's filter. The first error of the writer
// stops all further output and is returned.
int ExportZugTabelle(wchar_t sep, int withNotes) {
  int rc = ListPut(ListFmt(L"\r\n%ls %d\r\n", GetText(19280), GetZugCount()));
  // The two heading texts are single lines in the language file: each ends its line here, else they and the
  // first train would run together on one line.
  if (!rc) rc = ListPutText(19281);
  if (!rc) rc = FileWriteNL();
  if (!rc) rc = ListPutText(19282);
  if (!rc) rc = FileWriteNL();
  for (int i = 0; !rc; i++) {
    ZugRec z;
    if (!GetZugDat(i, nullptr, nullptr, nullptr, nullptr, nullptr, &z, 0, 1)) break;
    wchar_t home[16], cur[16], depRef[24], name[24], shortName[8];
    GetLinName(z.homeLine, home, 1);
    GetLinName(z.curLine, cur, 1);
    if (!z.homeDepot || GetDepName(z.homeDepot, z.homeTrack & 0x7FFF, depRef, shortName) != 0)
      wcscpy(depRef, L"--:--");
    wchar_t l1 = L' ', l2 = L' ';
    GetZugStatusChars(z.flags, &l1, nullptr, &l2, nullptr);
    rc = ListPut(ListFmt(L"%12ls%lc%5d.%lc%8ls%lc%19ls%lc%5ls%lc %lc%lc%lc%lc%lc%lc %lc%lc%lc %3u%lc %3u%lc ", home, sep, (int)z.number,
                         sep, cur, sep, depRef, sep, GetTrackSysText(z.trackSystems), sep, ZugArtChar(z.homeKind),
                         ZugKatChar(z.homeCategory), sep, ZugArtChar(z.kind), ZugKatChar(z.category), sep, l1, l2, sep,
                         z.maxSpeed / 1000, sep, z.speed / 1000, sep));
    // Two lines per train: the departures follow the train's data, the trips come on the next line
    // behind blanks.
    for (int pass = 0; pass < 2 && !rc; pass++) {
      const WeekTime* times = pass ? z.tripTime : z.depTime;
      const uint16_t* deps = pass ? z.tripDepot : z.depDepot;
      const uint16_t* tracks = pass ? z.tripTrack : z.depTrack;
      if (pass) rc = ListPut(std::wstring(81, L' '));
      for (int e = 0; e < 6 && !rc; e++) {
        if (times[e] == 0) {
          // An unused slot still writes both its fields with their separators, so the number of
          // columns stays the same for a program reading the export.
          rc = ListPut(ListFmt(L"           ---%lc ----:--%lc", sep, sep));
          continue;
        }
        wchar_t t[40] = L"";
        TimeMaskText(times[e], t, 40, TMT_NO_SECONDS | TMT_TWO_DIGIT | TMT_EVERY_DAY);
        wchar_t ref[24];
        if (deps[e] && GetDepName(deps[e], 0, name, shortName) == 0)
          swprintf(ref, 24, L"%ls:%2d", shortName, tracks[e] & ~kStartFlag);
        else wcscpy(ref, L"?");
        rc = ListPut(ListFmt(L"%15ls%lc%7ls%lc", t, sep, ref, sep));
      }
      if (!rc) rc = FileWriteNL();
    }
    if (!rc && withNotes && z.noteLen >= 2) {
      // The record z was filled without its note text being used, so the text is taken from the
      // live train at the same index, and checked for null first.
      ZugRec* live = ZugAt(i);
      if (live && live->note) {
        rc = ListPutText(19284);
        if (!rc) rc = FileWriteStr(live->note);
        if (!rc) rc = FileWriteNL();
      }
    }
  }
  return rc ? rc : FileWriteRule();
}
