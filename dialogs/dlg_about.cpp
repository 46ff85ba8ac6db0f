/** @file dlg_about.cpp The About box with its title picture and ticker. */
#include "dialogs/dlg_about.h"

#include <cwchar>

#include "dialogs/optdlg.h"
#include "graphics/farben.h"
#include "graphics/titel.h"
#include "platform/help.h"
#include "ui/dlgitems.h"
#include "viewer/viewer.h"
#include "views/statusbar.h"

namespace {
const int kPicture = 281;
const UINT kDlgKey = WM_USER + 2;   // a key the keyboard filter hands to the active dialog
const UINT kSpinKey = WM_USER + 3;  // Up, Down, PgUp and PgDn, which it hands over as spin steps
const UINT_PTR kTimer = 25;
const int kStepMs = 75;

struct {
  int running;
  int step;  // pixels scrolled since the last line, 0..16
  int line;  // lines begun; odd ones carry text
} gTicker;

/**
 * The ticker table. Text lines are kept scrambled (a leading tab; letters turned by 13, digits by 5)
 * so that they do not stand in the program file as plain text.
 */
// A symbol code's high word is 0, so the entries carry their length in words.
struct TickerEntry {
  const wchar_t* text;
  int words;
};
#define TICKER(s) {s, (int)(sizeof(s) / sizeof(wchar_t)) - 1}
const TickerEntry kTickerTable[ABOUT_TICKER_ENTRIES] = {
    TICKER(L"-----+++-----"),                                      // 0
    TICKER(L"\x0002\x0001\x0001\x0001ZORV\x0002"),                 // 1: highlighted title
    TICKER(L"\tEnvy, genz naq ohf argjbexf"),                      // 2
    TICKER(L"\tqenja pryy ol pryy"),                               // 3
    TICKER(L"\tnaq eha va erny gvzr"),                             // 4
    TICKER(L"\x0001\x11B8\x0000\x0001   \x0001\x21D0\x0000\x0001"),  // 5: two symbol tiles
    TICKER(L"\tYvarf, fgbcf naq fvtanyf"),                         // 6
    TICKER(L"\tgvzrgnoyrf naq qrcbgf"),                            // 7
    TICKER(L"\tgenvaf gung svaq gurve jnl"),                       // 8
    TICKER(L"\tnyy ba bar qrfxgbc"),                               // 9
    TICKER(L"-----+++-----"),                                      // 10
    TICKER(L"\tGunax lbh sbe evqvat nybat"),                       // 11
    TICKER(L"\tjvgu MBEI"),                                        // 12
    TICKER(L"\tUnir n tbbq wbhearl!"),                             // 13
    TICKER(L"\x0001\x11B8\x0000\x0001   \x0001\x21D0\x0000\x0001"),  // 14
};

// The box's own texts, scrambled as the table's.
const wchar_t* const kNameSim = L"\tMBEI argjbex fvzhyngbe";
const wchar_t* const kNameView = L"\tMBEI ivrjre";
const wchar_t* const kVersion = L"\tIrefvba 8.3.2.6";
const wchar_t* const kLine1 = L"\tEnvy, genz naq ohf argjbexf ba lbhe qrfxgbc";
const wchar_t* const kLine2 = L"\tZnqr ol gur MBEI grnz";

struct {
  int button;
  int help;
} const kHelpButtons[] = {{120, 40052}, {121, 40051}, {122, 40054}, {123, 40053}, {124, 40055}};

void StopTicker(HWND hwnd) {
  gTicker.running = 0;
  ReleaseCapture();
  KillTimer(hwnd, kTimer);
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

void StartTicker(HWND hwnd) {
  if (!SetTimer(hwnd, kTimer, kStepMs, nullptr)) return;
  gTicker.running = 1;
  SetCapture(hwnd);
  SetFocus(hwnd);
  AboutTickerStep(nullptr);
}
}  // namespace

int AboutUnscramble(const wchar_t* in, int words, wchar_t* out, int cap) {
  if (!out || cap < 1) return 0;
  int n = 0;
  if (!in) in = L"", words = 0;
  if (words < 0) words = (int)wcslen(in);
  const bool scrambled = words > 0 && in[0] == L'\t';
  for (int i = scrambled ? 1 : 0; i < words && n < cap - 1; i++) {
    wchar_t c = in[i];
    if (scrambled) {
      if (c >= L'a' && c <= L'z') c = L'a' + (c - L'a' + 13) % 26;
      else if (c >= L'A' && c <= L'Z') c = L'A' + (c - L'A' + 13) % 26;
      else if (c >= L'0' && c <= L'9') c = L'0' + (c - L'0' + 5) % 10;
    }
    out[n++] = c;
  }
  out[n] = 0;
  return n;
}

int AboutTickerCount(int* step, int* line) {
  *step += 2;
  if (*step <= 14) return -2;
  *step = 0;
  ++*line;
  if (!(*line & 1)) return -1;
  if (*line / 2 >= ABOUT_TICKER_ENTRIES) *line = 1;  // past the last entry: the first again
  return *line / 2;
}

int AboutTickerText(int n, wchar_t* buf, int cap) {
  if (!buf || cap < 1) return 0;
  buf[0] = 0;
  if (n < 0 || n >= ABOUT_TICKER_ENTRIES) return 0;
  return AboutUnscramble(kTickerTable[n].text, kTickerTable[n].words, buf, cap);
}

void AboutTickerLine(const wchar_t* text, int len, int clientWidth, wchar_t* buf, int cap) {
  if (!buf || cap < 1) return;
  if (!text) text = L"", len = 0;
  int col = (clientWidth - MeasureCodedText(text, nullptr)) / 16 - 1;
  if (col < 1) col = 0;
  if (col > ABOUT_LINE_COLS) col = ABOUT_LINE_COLS;
  int n = 0;
  for (; n < col && n < cap - 1; n++) buf[n] = L' ';
  // Copy whole entries (an inline code with its words) while they fit the line's columns and the buffer.
  int cols = col;
  bool hilite = false;
  for (int i = 0; i < len && text[i];) {
    int words = 1, w = 1;
    switch (text[i]) {
      case 1: words = 4, w = 4; break;
      case 2: words = hilite ? 1 : 4, w = 0; break;
      case 3: words = 4, w = 17; break;
      case 4: words = 1, w = 4; break;
      case 5: words = 5, w = 4; break;
      case 6: words = hilite ? 1 : 6, w = 0; break;
    }
    if (i + words > len) break;  // a code cut short by the text's end (its words may be 0: the length bounds it)
    if (cols + w > ABOUT_LINE_COLS || n + words > cap - 1) break;
    if (text[i] == 2 || text[i] == 6) hilite = !hilite;
    for (int k = 0; k < words; k++) buf[n++] = text[i + k];
    cols += w;
    i += words;
  }
  buf[n] = 0;
}

void AboutTickerStep(HWND hwnd) {
  if (!hwnd) {
    gTicker.step = gTicker.line = 0;
    return;
  }
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  RECT from = rc;
  from.top += 1;
  ScrollDC(dc, 0, -2, &from, &rc, nullptr, nullptr);
  RECT bottom = {rc.left, rc.bottom - 2, rc.right, rc.bottom};
  HBRUSH b = CreateSolidBrush(GetFarbeTN(0));
  FillRect(dc, &bottom, b);
  DeleteObject(b);
  int entry = AboutTickerCount(&gTicker.step, &gTicker.line);
  if (entry != -2) {
    wchar_t text[160], line[160];
    text[0] = 0;
    int len = entry >= 0 ? AboutTickerText(entry, text, 160) : 0;
    const int width = rc.right - rc.left;
    AboutTickerLine(text, len, width, line, 160);
    COLORREF fg = GetFarbeTN(9), bg = GetFarbeTN(8);
    COLORREF pal15 = GetPalColor(15) & 0xFFFFFF, pal0 = GetPalColor(0) & 0xFFFFFF;
    int hi = 143;
    if (fg == pal15) hi = bg != pal0 ? 128 : 132;
    int cols = width / 8 - 2;
    if (cols > 0) DrawCodedText(dc, rc.left + 8, rc.bottom - 16, line, fg, GetPalColor(hi) & 0xFFFFFF, bg, cols, 0, 16);
  }
  ReleaseDC(hwnd, dc);
}

int AboutTickerRunning() { return gTicker.running; }

void PaintAboutBild(HWND hwnd, HDC dc) {
  RECT r;
  if (GetCtlRect(hwnd, kPicture, &r)) return;
  // A picture larger than the area is cut at its edges, so that it never runs under the texts below it.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  DrawTitelBild(dc, r.left, r.top, r.bottom - r.top, r.right - r.left);
  RestoreDC(dc, saved);
}

INT_PTR CALLBACK DlgF_About(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Every key the filter hands over stops it: the four it sends as spin steps, and F1 and Ctrl+F1, which come as
  // the commands 100 and 99 (the box has no button of those numbers that a click could press while it runs).
  const bool f1 = msg == WM_COMMAND && (LOWORD(wp) == 99 || LOWORD(wp) == 100);
  if (gTicker.running && (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == kDlgKey ||
                          msg == kSpinKey || f1 || msg == WM_DESTROY))
    StopTicker(hwnd);
  switch (msg) {
    case WM_TIMER:
      if (wp != kTimer) break;
      if (gTicker.running) AboutTickerStep(hwnd);
      return TRUE;
    case kDlgKey:
      if (wp == VK_F11 && (GetKeyState(VK_CONTROL) & 0x8000)) StartTicker(hwnd);
      return TRUE;
    case WM_COMMAND:
      for (const auto& b : kHelpButtons)
        if (LOWORD(wp) == b.button) {
          DlgShowHelp(b.help);  // ShowHilfe unless a test listens
          return TRUE;
        }
      break;
    case WM_PAINT: {
      if (gTicker.running) {
        ValidateRect(hwnd, nullptr);  // the ticker owns the box's face
        return TRUE;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintAboutBild(hwnd, dc);
      EndPaint(hwnd, &ps);
      return TRUE;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void CmdAbout() {
  wchar_t name[64], version[64], line1[96], line2[96];
  AboutUnscramble(IsViewer ? kNameView : kNameSim, -1, name, 64);
  AboutUnscramble(kVersion, -1, version, 64);
  AboutUnscramble(kLine1, -1, line1, 96);
  AboutUnscramble(kLine2, -1, line2, 96);
  OptDesc d;
  d.CaptionStr(name, 40050, -1);
  d.StaticStr(190, name);
  d.StaticStr(191, version);
  d.StaticStr(192, line1);
  d.StaticStr(193, line2);
  for (int i = 0; i < 5; i++) d.TextOn(kHelpButtons[i].button, (uint16_t)(18410 + i));
  d.StdButton(DLG_OK);
  LoadTitelBild(-1);  // the box paints a title picture of its own, dropped when it closes
  RunOptDialog(nullptr, 67, DlgF_About, d.get());
  FreeTitelBild();
}
