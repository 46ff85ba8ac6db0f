/** @file statwnd.cpp The main window: the low status strip with its fields, spin bars and tooltips. */
#include "shell/statwnd.h"
#include "shell/uhrwnd.h"

#include <cstdint>
#include <cwchar>

#include "files/filecmd.h"
#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "network/netz.h"
#include "objects/sound.h"
#include "platform/charconv.h"
#include "platform/cursors.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/classes.h"
#include "shell/closegate.h"
#include "shell/command.h"
#include "ui/dialog.h"
#include "shell/editwnd.h"
#include "shell/hotkeys.h"
#include "shell/pump.h"
#include "shell/startup.h"
#include "ui/wndslots.h"
#include "sim/zug.h"
#include "views/palette.h"
#include "views/statusbar.h"
#include "views/viewnav.h"

// Taken once in WM_CREATE and kept. The class style CS_OWNDC gives the window one lasting context,
// so fields can be drawn outside paint messages too.
HDC hMainDC = nullptr;
HWND hSpinBar[3] = {nullptr, nullptr, nullptr};
HWND hTipWnd = nullptr;

namespace {
// The command a click on each field runs (0 none).
const uint16_t kFieldCmd[STATUS_FIELDS] = {
    592, 607, 608, 0,   593, 594, 595, 596, 534, 549, 550, 551, 537, 552, 553,
    554, 540, 536, 535, 539, 538, 556, 312, 582, 385, 386, 384, 387, 430, 599,
    600, 601, 602, 603, 604, 541, 545, 555, 548, 341, 342, 340, 546, 547,
};

// The tooltip text handed to the tooltip window must outlive the notification.
const int kTipCap = 200;
// Each request overwrites these two buffers. The narrow one has twice the room because a character
// can take two bytes in a double-byte code page.
wchar_t gTipW[kTipCap];
char gTipA[2 * kTipCap];

// Spin bar k sits on this field, doubled in this direction.
struct SpinPlace {
  // The upper or left field of the pair that the bar covers: 4 stands for 4 and 5, 7 for 7 and 6
  // (7 lies to the left), 39 for 39 and 40.
  int field;
  bool vertical;
};
const SpinPlace kSpin[3] = {{4, true}, {7, false}, {39, true}};

/** The tooltip window: our own, else the one the start-up made. */
HWND TipWnd() { return hTipWnd ? hTipWnd : GetToolTipWnd(); }

/** The field under a client point, -1 none; edges belong to their field. */
int FieldAt(int x, int y) {
  // The first match in table order wins. A field at x 10 with width 36 takes 10 to 45.
  for (int f = 0; f < STATUS_FIELDS; f++) {
    int fy, fw, fh;
    int fx = GetStatusField(f, &fy, &fw, &fh);
    if (x >= fx && x <= fx + fw - 1 && y >= fy && y <= fy + fh - 1) return f;
  }
  return -1;
}

/** The field a spin-bar tool stands for, from the pointer's place on the strip. */
int SpinToolField(HWND tool) {
  POINT p = {0, 0};
  NuGetCursorPos(&p);
  NuScreenToClient(hMainWnd, &p);
  return SpinToolFieldAt(tool, p);
}

/** Answers a tooltip's request for a tool's text. */
void TipNotify(NMHDR* hdr) {
  bool wide = hdr->code == TTN_GETDISPINFOW;
  if (wide != (UnicodeMode != 0)) {
    // The form we did not register the tools in.
    if (wide) reinterpret_cast<NMTTDISPINFOW*>(hdr)->lpszText = const_cast<wchar_t*>(L"?");
    else reinterpret_cast<NMTTDISPINFOA*>(hdr)->lpszText = const_cast<char*>("?");
    return;
  }
  UINT flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(hdr)->uFlags : reinterpret_cast<NMTTDISPINFOA*>(hdr)->uFlags;
  // Spin bars are registered by window handle and the other tools by field number, so idFrom has
  // to be read according to this flag. A bar covers two fields, and only the pointer tells which
  // one is meant.
  int field = (flags & TTF_IDISHWND) ? SpinToolField(reinterpret_cast<HWND>(hdr->idFrom)) : (int)hdr->idFrom;
  gTipW[0] = 0;
  // On -1 the buffer is left untouched, hence the clearing before it and the "!" here. On -2 the
  // tip stays empty, and on -3 it already holds the field text and is shown without its key.
  if (FieldTipText(field, gTipW, kTipCap) == -1) wcscpy(gTipW, L"!");
  if (wide) {
    reinterpret_cast<NMTTDISPINFOW*>(hdr)->lpszText = gTipW;
  } else {
    WideToAnsi(gTipW, gTipA, sizeof gTipA);
    reinterpret_cast<NMTTDISPINFOA*>(hdr)->lpszText = gTipA;
  }
}

/** A scroll message of one of the spin bars. */
void SpinScroll(UINT msg, int code, HWND bar) {
  if (msg == WM_HSCROLL && bar == hSpinBar[1]) {
    if (code == SB_LINELEFT) PaletteCmd(596);
    else if (code == SB_LINERIGHT) PaletteCmd(595);
  } else if (msg == WM_VSCROLL && bar == hSpinBar[0]) {
    if (code == SB_LINEUP) PaletteCmd(593);
    else if (code == SB_LINEDOWN) PaletteCmd(594);
  } else if (msg == WM_VSCROLL && bar == hSpinBar[2]) {
    int last = GetLastEditWnd();
    EditWin* w = GetEditWin(last);
    // The code must be checked here: a scroll bar also sends SB_ENDSCROLL when the button is
    // released, and the plain else below would take that as another step down.
    if (!w || !w->hwnd || (code != SB_LINEUP && code != SB_LINEDOWN)) return;
    if (code == SB_LINEUP) LevelUp(last);
    else LevelDown(last);
    ActivateEditWnd(-4);
  }
}
}  // namespace

// Compares the point only with the edge where the bar's second field begins, so a point outside
// the bar still yields one of its two fields. With field 5 starting at y 20, y 19 gives 4 and y 20
// gives 5.
int SpinToolFieldAt(HWND tool, POINT p) {
  int top, w, h;
  if (tool == hSpinBar[0]) {
    GetStatusField(5, &top, &w, &h);
    return p.y < top ? 4 : 5;
  }
  if (tool == hSpinBar[1]) return p.x < GetStatusField(6, nullptr, nullptr, nullptr) ? 7 : 6;
  if (tool == hSpinBar[2]) {
    GetStatusField(40, &top, &w, &h);
    return p.y < top ? 39 : 40;
  }
  return -1;
}

int RegisterStatusClass(HINSTANCE inst) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  // CS_OWNDC is what keeps hMainDC valid between messages. The redraw styles repaint the whole
  // strip on a size change, since the fields move with its width.
  wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = StatusWndProc;
  wc.hInstance = inst;
  wc.hIcon = NuLoadIcon(inst, MAKEINTRESOURCEW(2));
  wc.hIconSm = NuLoadIcon(inst, MAKEINTRESOURCEW(11));
  wc.lpszClassName = ZORV_CLASS_STATUS;
  return NuRegisterClassEx(&wc) != 0;
}

void PlaceSpinBars() {
  for (int k = 0; k < 3; k++) {
    // WM_SIZE can call this before the bars exist, so missing ones are skipped.
    if (!hSpinBar[k]) continue;
    int y, w, h;
    int x = GetStatusField(kSpin[k].field, &y, &w, &h);
    if (kSpin[k].vertical) h *= 2;
    else w *= 2;
    NuMoveWindow(hSpinBar[k], x, y, w, h, TRUE);
  }
}

HWND CreateStatusWindow(HINSTANCE inst, const wchar_t* caption) {
  // The outer height that leaves 80 pixels of client area: with a caption of 22 and a frame of 3
  // it is 22 + 6 + 80 = 108.
  int h = NuGetSystemMetrics(SM_CYCAPTION) + 2 * NuGetSystemMetrics(SM_CYDLGFRAME) + 80;
  HWND hwnd = NuCreateWindowEx(0, ZORV_CLASS_STATUS, caption ? caption : L"",
                               WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT, CW_USEDEFAULT,
                               MAIN_WINDOW_WIDTH, h, nullptr, nullptr, inst, nullptr);
  if (!hwnd) return nullptr;
  hMainWnd = hwnd;
  for (int k = 0; k < 3; k++) {
    // Created with no size; PlaceSpinBars gives the bars their place once all three exist.
    hSpinBar[k] = NuCreateWindowEx(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | (kSpin[k].vertical ? SBS_VERT : SBS_HORZ),
                                   0, 0, 0, 0, hwnd, nullptr, inst, nullptr);
    if (!hSpinBar[k]) {
      // Not a program yet: no shut-down for this window.
      hMainWnd = nullptr;
      // WM_DESTROY arrives during this call and runs ShutDown only for hMainWnd, so that handle
      // must be cleared first. Bars already made are children and go with the window; only their
      // handles are left to reset.
      NuDestroyWindow(hwnd);
      hSpinBar[0] = hSpinBar[1] = hSpinBar[2] = nullptr;
      return nullptr;
    }
  }
  PlaceSpinBars();
  return hwnd;
}

HWND CreateFieldTipWindow(HINSTANCE inst) {
  hTipWnd = NuCreateWindowEx(0, TOOLTIPS_CLASSW, L"", TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, inst, nullptr);
  return hTipWnd;
}

// The range check lets callers pass on the -1 of FieldAt or SpinToolFieldAt unchecked; it comes
// back as 0, no command.
int FieldCommand(int field) {
  if (field < 0 || field >= STATUS_FIELDS) return 0;
  return kFieldCmd[field];
}

// Joins the language text 1420 + field with the hot key of the field's command, as in "Text
// [key]". Field 5, for example, uses text 1425 and the key of command 594. A missing text counts
// as empty.
int FieldTipText(int field, wchar_t* buf, int cap) {
  int cmd = FieldCommand(field);
  if (!cmd) return -1;
  if (!buf || cap < 10) return -2;
  buf[0] = 0;
  const wchar_t* text = GetText(1420 + field);
  if (!text) text = L"";
  size_t n = wcslen(text);
  if (n >= (size_t)cap) return -2;
  wcscpy(buf, text);
  int entry = FindHotKeyCmd(cmd);
  int m1 = 0, k1 = 0, k2 = 0, m2 = 0;
  // A command without a hot key is no error: the plain text stands.
  if (entry < 0 || GetHotKey(entry, &m1, &k1, &k2, &m2) < 1 || k1 <= 0) return 0;
  wchar_t key[kTipCap];
  if (HotKeyText(m1, k1, key, 1, kTipCap) != 0) return -3;
  // The 3 counts the space and both brackets, and >= keeps room for the terminator. With cap 200
  // and a text of 190, a key of 6 characters fits (199) and one of 7 does not.
  if (n + 3 + wcslen(key) >= (size_t)cap) return -3;
  wcscat(buf, L" [");
  wcscat(buf, key);
  wcscat(buf, L"]");
  return 0;
}

// Can be called repeatedly, as WM_SIZE does, because each tool is removed before it is added
// again. The texts are not stored in the tools but requested through WM_NOTIFY when a tip is
// shown, so they follow the current language and hot keys.
int SetupFieldTips() {
  HWND tips = TipWnd();
  if (!tips || !hMainWnd) return 1;
  int failed = 0;
  for (int f = 0; f < STATUS_FIELDS; f++) {
    TTTOOLINFOW ti = {};
    // The short structure size is accepted by old and new common controls alike; older ones refuse
    // the full size.
    ti.cbSize = TTTOOLINFOW_V1_SIZE;
    ti.hwnd = hMainWnd;
    ti.uFlags = TTF_SUBCLASS;
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    // Both fields of a pair register the same bar, the second replacing the first. If the bar is
    // missing, the field falls back to its own rectangle.
    HWND bar = (f == 4 || f == 5) ? hSpinBar[0] : (f == 6 || f == 7) ? hSpinBar[1] : (f == 39 || f == 40) ? hSpinBar[2]
                                                                                                      : nullptr;
    if (bar) {
      ti.uFlags |= TTF_IDISHWND;
      ti.uId = reinterpret_cast<UINT_PTR>(bar);
    } else {
      int y, w, h;
      int x = GetStatusField(f, &y, &w, &h);
      ti.uId = (UINT_PTR)f;
      ti.rect = {x, y, x + w - 1, y + h - 1};
    }
    // Tools are identified by hwnd and uId, so this removes the one from an earlier call; if there
    // is none, nothing happens.
    NuSendMessage(tips, TTM_DELTOOLW, 0, (LPARAM)&ti);
    if (!NuSendMessage(tips, TTM_ADDTOOLW, 0, (LPARAM)&ti)) failed = 1;
  }
  return failed;
}

void PaintFrameRate(HDC dc) {
  if (!hMainDC) return;
  if (!dc) dc = hMainDC;
  int y, w, h;
  int x = GetStatusField(41, &y, &w, &h);
  RECT r = {x, y, x + w, y + h};
  wchar_t text[64];
  const wchar_t* unit = GetText(1500);
  // At least two digits, so 5 shows as "05" followed by the unit text.
  swprintf(text, 64, L"%02i%ls", SetFrameRate(-1), unit ? unit : L"");
  HBRUSH b = NuCreateSolidBrush(GetFarbeTN(32));
  NuFillRect(dc, &r, b);
  NuDeleteObject(b);
  NuSetBkMode(dc, TRANSPARENT);
  NuSetTextColor(dc, GetFarbeTN(34));
  HGDIOBJ oldFont = NuSelectObject(dc, GetHFontVarS());
  NuSetTextAlign(dc, TA_LEFT | TA_TOP);
  NuExtTextOut(dc, x, y, ETO_CLIPPED, &r, text, (UINT)wcslen(text));
  if (oldFont) NuSelectObject(dc, oldFont);
}

// Commands run when the left button is released; pressing it does nothing. Either right-button
// message only resets the cursor mode, and a modal state blocks everything.
void StatusClick(UINT msg, int x, int y) {
  if (IsModal()) return;
  if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) {
    KeepCursorMode(0);
    return;
  }
  if (msg != WM_LBUTTONUP) return;
  int field = FieldAt(x, y);
  int cmd = FieldCommand(field);
  if (!cmd) return;
  if (cmd == 592) StartCursorMode();
  else KeepCursorMode(cmd);
  if (cmd == 592) {
    // The field is divided into slots 36 pixels wide: a click 80 pixels from its left edge selects
    // slot 2.
    SelectPaletteSlot((x - GetStatusField(field, nullptr, nullptr, nullptr)) / 36);
  } else if (cmd >= 599 && cmd <= 604) {
    int row = 0, style = 0, variant = 0;
    GetPaletteRow(&row, &style, &variant);
    static const int kStyle[4] = {1, 256, 16384, 4096};
    // Commands 599 to 602 choose row 0 with the style from the table (601 gives 16384) and keep
    // the variant. 603 and 604 choose rows 2 and 3 and keep the style as well.
    if (cmd <= 602) SetPaletteRow(0, -1, kStyle[cmd - 599], variant);
    else SetPaletteRow(cmd == 603 ? 2 : 3, -1, style, variant);
    DrawPaletteBar(nullptr);
  } else {
    DoMenuCommand(cmd);
  }
  RefreshZugPtrs();
  ShowIndicators(0);
}

// A case that returns has answered its message; one that breaks leaves it to the default procedure
// at the end.
LRESULT CALLBACK StatusWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WorkScope work;
  switch (msg) {
    case WM_CREATE:
      NuSetFocus(hwnd);
      hMainDC = NuGetDC(hwnd);
      return 0;
    case WM_SIZE:
      // The field positions scale with the strip's width: wherever it was placed from (tiling, the
      // options of the last session, a change of the full-width option), the bars and tips follow.
      PlaceSpinBars();
      SetupFieldTips();
      return 0;
    case WM_PAINT:
      PaintStatusBar();  // every field, the clock and frame rate through their hooks
      // The bars are child windows with their own painting, so they are asked to redraw after the
      // fields beneath them.
      for (HWND bar : hSpinBar)
        if (bar) NuInvalidateRect(bar, nullptr, TRUE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_ACTIVE || LOWORD(wp) == WA_CLICKACTIVE) {
        MainWndActivated();
        NuSetFocus(hwnd);
        ShowCursorPos(0);
      }
      return 0;
    case WM_CLOSE:
      // The order matters: while closing must wait, the user is not asked about saving, and the
      // window goes only after both tests agree.
      if (!CloseMustWait(hwnd) && AskSaveChanges()) NuDestroyWindow(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
      // A command under way: the session waits, and the program closes (asking as ever) once it has ended.
      if (CloseMustWait(hwnd)) return FALSE;
      return AskSaveAtSessionEnd() ? TRUE : FALSE;
    case WM_ENDSESSION:
      // Asked and answered already: the program shuts down as when its window closes.
      if (wp && !CloseMustWait(hwnd)) NuDestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      if (hwnd == hMainWnd) ShutDown();
      return 0;
    case WM_SETCURSOR:
      // Outside the client area the default procedure sets the frame cursors, except in a modal
      // state, when the cursor is set here everywhere.
      if (LOWORD(lp) != HTCLIENT && !IsModal()) break;
      SetWndCursor(hwnd, GetDragArea());
      return 1;
    case WM_MOUSEACTIVATE:
      if (IsModal()) {
        NuMessageBeep(MB_OK);
        // Refuses activation and also discards the click, so it does not reach StatusClick.
        return MA_NOACTIVATEANDEAT;
      }
      return MA_ACTIVATE;
    case WM_NOTIFY: {
      // Only our tooltip windows register tools on the strip, so the sender needs no check.
      NMHDR* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr && (hdr->code == TTN_GETDISPINFOW || hdr->code == TTN_GETDISPINFOA)) {
        TipNotify(hdr);
        return 0;
      }
      break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A positive result passes the key on to the default procedure, which system keys such as
      // Alt+F4 need.
      if (KeyDown(hwnd, msg, wp) > 0) break;
      return 0;
    case WM_CHAR:
      return 0;
    case WM_COMMAND:
      DoMenuCommand(LOWORD(wp));
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      SpinScroll(msg, LOWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_MOUSEMOVE:
      SetWndCursor(hwnd, 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      // The casts keep the sign: coordinates can be negative on a screen to the left of or above
      // the main one.
      StatusClick(msg, (short)LOWORD(lp), (short)HIWORD(lp));
      return 0;
    case WM_USER + 1:
      return ForwardedKey(wp, lp);
    case WM_USER + 4:
      PumpOnTimer();
      return 0;
    case WM_SOUND_REQUEST:
      HandleSoundRequest(wp, lp);
      return 0;
    case MM_MCINOTIFY:
      CloseSoundDevice((UINT)lp);
      return 0;
  }
  return NuDefWindowProc(hwnd, msg, wp, lp);
}
