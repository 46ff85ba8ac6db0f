/** @file uhrpaint.cpp The clock's fields in the status strip and the clocks in the pixel-map windows' title bars. */
#include "views/uhrpaint.h"

#include <cwchar>

#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "views/statusbar.h"
#include "views/viewrec.h"

namespace {

/** Where a field's text goes: status field, span from its left edge, the text's anchor and alignment. */
struct UhrSpan {
  int field, from, to, at, align, opaque;
};
enum { UHR_LEFT = TA_LEFT, UHR_CENTRE = TA_CENTER, UHR_RIGHT = TA_RIGHT };
const UhrSpan kDay = {25, 64, 95, 80, UHR_CENTRE, 0};
const UhrSpan kSpeed = {24, 72, 87, 72, UHR_LEFT, 0};
// Hour, minute and second read as one time: the hour stands against the minute's span, the minute and the
// second each start where the text before them ends. Centred in spans as wide as three characters of a fixed
// font, the narrower digits of the status font left gaps ("1 :08 :05").
const int kHourEnd = 120, kSecEnd = 167;
const UhrSpan kHour = {25, 104, kHourEnd - 1, kHourEnd, UHR_RIGHT, 0};

/** Pixels of ":00" in the status font (its digits are all as wide), at most the minute span's 24. */
int MinuteWidth(HDC d) {
  HGDIOBJ old = NuSelectObject(d, GetHFontVarS());
  SIZE sz = {24, 0};
  if (!NuGetTextExtentPoint32(d, L":00", 3, &sz)) sz.cx = 24;
  if (old) NuSelectObject(d, old);
  return sz.cx > 0 && sz.cx < 24 ? (int)sz.cx : 24;
}
UhrSpan MinSpan(HDC d) { return UhrSpan{25, kHourEnd, kHourEnd + MinuteWidth(d) - 1, kHourEnd, UHR_LEFT, 1}; }
UhrSpan SecSpan(HDC d) {
  const int from = kHourEnd + MinuteWidth(d);
  return UhrSpan{25, from, kSecEnd, from, UHR_LEFT, 1};
}

/** Fills the span (made for the device context) with the strip's colour and draws text (null: only the fill) clipped to it. */
void PaintSpan(HDC dc, UhrSpan (*span)(HDC), const wchar_t* text) {
  if (!hMainWnd) return;
  HDC own = dc ? nullptr : NuGetDC(hMainWnd);
  HDC d = dc ? dc : own;
  if (!d) return;
  const UhrSpan s = span(d);
  int y, w, h;
  int x = GetStatusField(s.field, &y, &w, &h);
  RECT r = {x + s.from, y, x + s.to + 1, y + h};
  HBRUSH b = NuCreateSolidBrush(GetFarbeTN(32));
  NuFillRect(d, &r, b);
  NuDeleteObject(b);
  if (text) {
    NuSetBkMode(d, s.opaque ? OPAQUE : TRANSPARENT);
    NuSetBkColor(d, GetFarbeTN(32));
    NuSetTextColor(d, GetFarbeTN(34));
    HGDIOBJ oldFont = NuSelectObject(d, GetHFontVarS());
    NuSetTextAlign(d, (UINT)s.align | TA_TOP);
    NuExtTextOut(d, x + s.at, y, ETO_CLIPPED | (s.opaque ? ETO_OPAQUE : 0), &r, text, (UINT)wcslen(text));
    if (oldFont) NuSelectObject(d, oldFont);
  }
  // The device context taken here is given back at once.
  if (own) NuReleaseDC(hMainWnd, own);
}

UhrState Clock() {
  UhrState u;
  GetUhrState(&u);
  return u;
}

/** At level 15 and above the running clock shows no seconds: they change too fast to read. */
bool SecondsHidden(const UhrState& u) { return u.speed >= 15 && GetRunMode(); }

}  // namespace

void UhrDayText(int weekday, wchar_t* buf) {
  buf[0] = 0;
  if (weekday < 1 || weekday > 7) return;
  // Cut to three characters, as the clock window cuts it: the span and the title clocks hold no more.
  wchar_t d[4] = {};
  wcsncpy(d, GetText(17020 + weekday), 3);
  swprintf(buf, 4, L"%3ls", d);
}

void PaintUhrDay(HDC dc) {
  wchar_t t[4];
  UhrDayText(Clock().weekday, t);
  PaintSpan(dc, [](HDC) { return kDay; }, t);
}

void PaintUhrHour(HDC dc) {
  wchar_t t[8];
  swprintf(t, 8, L"%2d", Clock().hour);
  PaintSpan(dc, [](HDC) { return kHour; }, t);
}

void PaintUhrMin(HDC dc) {
  wchar_t t[8];
  swprintf(t, 8, L":%02i", Clock().minute);
  PaintSpan(dc, MinSpan, t);
}

void PaintUhrSec(HDC dc) {
  UhrState u = Clock();
  wchar_t t[8];
  swprintf(t, 8, L":%02d", u.second);
  PaintSpan(dc, SecSpan, SecondsHidden(u) ? nullptr : t);
}

void PaintUhrSpeed(HDC dc) {
  wchar_t t[8];
  swprintf(t, 8, L"%2i", Clock().speed);
  PaintSpan(dc, [](HDC) { return kSpeed; }, t);
}

void PaintUhrTitles() {
  UhrState u = Clock();
  wchar_t day[4], text[32];
  UhrDayText(u.weekday, day);  // three characters: the whole text would push the seconds out of the twelve columns
  if (SecondsHidden(u)) swprintf(text, 32, L"%ls:%2d:%02d   ", day, u.hour, u.minute);
  else swprintf(text, 32, L"%ls:%2d:%02d:%02d", day, u.hour, u.minute, u.second);
  int y = NuGetSystemMetrics(SM_CYCAPTION) - NuGetSystemMetrics(SM_CYBORDER) + NuGetSystemMetrics(SM_CYFRAME) +
          (NuGetSystemMetrics(SM_CYMENU) - 16) / 2;
  // Menu-text colour on the menu colour: the clock stands in the menu bar's row.
  const COLORREF fg = GetPalColor(251) & 0xFFFFFF, bg = GetPalColor(252) & 0xFFFFFF;
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = GetEditWin(w);
    if (!e || !e->hwnd || !e->view || e->view->viewMode != 3) continue;
    HDC dc = NuGetWindowDC(e->hwnd);
    if (!dc) continue;
    // Twelve columns at the menu bar's height, 96 pixels left of the client's right end.
    DrawCodedText(dc, e->clientW - 96, y, text, fg, fg, bg, 12, 0, 16);
    NuReleaseDC(e->hwnd, dc);
  }
}
