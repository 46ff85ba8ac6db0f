/**
 * @file infobox.cpp The info box: nested progress popups over the current edit window.
 *
 * The progress text is drawn only by `InfoBoxSetText`, straight through the box's device context;
 * a repaint shows the fixed text and the abort hint but not the last progress text.
 */
#include "ui/infobox.h"

#include <climits>
#include <cwchar>

#include "platform/chunkstream.h"
#include "platform/cursors.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/classes.h"
#include "ui/dialog.h"
#include "ui/dlgitems.h"
#include "ui/wndslots.h"

namespace {

const int kTextMax = 99;        // characters of the fixed text
const int kColumn = 8;          // pixels per character column
const uint32_t kTextHint = 8060;

struct Box {
  HWND wnd;
  wchar_t text[kTextMax + 1];
  int hint;
  int progressX;     // x of the progress text
  int progressCols;  // width of the progress field in columns
};

Box g_box[INFOBOX_MAX_LEVELS];
int g_top = -1;
bool g_registered = false;

Box* BoxOf(HWND hwnd) {
  for (int i = 0; i <= g_top; i++)
    if (g_box[i].wnd == hwnd) return &g_box[i];
  return nullptr;
}

int TextY(const Box& b) { return b.hint ? 16 : 24; }

/**
 * A box text in colour 8 on 9 over cols 8-pixel columns, by the coded-text drawing: the texts may carry
 * drawing codes (symbols, highlighted runs), which a plain font would show as raw characters.
 */
void DrawText(HDC dc, int x, int y, const wchar_t* text, int cols) {
  DlgCodedText(dc, x, y, text, DlgColour(8), DlgColour(8), DlgColour(9), cols, 0, 16);
}

void Paint(HWND hwnd, HDC dc) {
  Box* b = BoxOf(hwnd);
  RECT r;
  NuGetClientRect(hwnd, &r);
  HBRUSH br = NuCreateSolidBrush(DlgColour(0));
  NuFillRect(dc, &r, br);
  NuDeleteObject(br);
  if (!b) return;
  if (b->hint) {
    const wchar_t* hint = GetText(kTextHint);
    DrawText(dc, 16, 44, hint, (int)wcslen(hint));
  }
  DrawText(dc, 16, TextY(*b), b->text, (int)wcslen(b->text));
}

/** The window the box is centred on and owned by. */
HWND Anchor() {
  return DlgOwnerWnd(0);
}

/**
 * Text 10000 with the byte count in place of its number conversion (%d, %i, %u, %ld, %li, %lu);
 * any other '%' stays as it is, so that a language text cannot upset the formatting.
 */
void FormatCount(const wchar_t* pattern, long n, wchar_t* buf, int cap) {
  int k = 0;
  bool done = false;
  for (const wchar_t* p = pattern; *p && k < cap - 1; p++) {
    if (p[0] == L'%' && p[1] == L'%') {
      buf[k++] = L'%';
      p++;
      continue;
    }
    const wchar_t* q = p + 1;
    if (p[0] == L'%' && *q == L'l') q++;
    if (!done && p[0] == L'%' && (*q == L'd' || *q == L'i' || *q == L'u')) {
      wchar_t num[24];
      swprintf(num, 24, L"%ld", n);
      for (const wchar_t* d = num; *d && k < cap - 1; d++) buf[k++] = *d;
      p = q;
      done = true;
      continue;
    }
    buf[k++] = *p;
  }
  buf[k] = 0;
}

void ShowFileProgress(long bytes) {
  wchar_t buf[160];
  FormatCount(GetText(10000), bytes, buf, 160);
  InfoBoxSetText(buf);
}

void CloseFileProgress() { InfoBoxClose(); }

}  // namespace

int RegisterInfoBoxClass(HINSTANCE inst) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_SAVEBITS | CS_NOCLOSE | CS_OWNDC;
  wc.lpfnWndProc = InfoBoxWndProc;
  wc.hInstance = inst;
  wc.hIcon = NuLoadIcon(inst, MAKEINTRESOURCEW(2));
  wc.hIconSm = NuLoadIcon(inst, MAKEINTRESOURCEW(11));
  wc.lpszClassName = ZORV_CLASS_INFOBOX;
  if (NuRegisterClassEx(&wc)) return 1;
  return NuGetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}

int InfoBoxOpen(const wchar_t* text, const wchar_t* title, int extra, int abortHint) {
  if (g_top >= INFOBOX_MAX_LEVELS - 1) return -1;
  if (!g_registered) {
    g_registered = RegisterInfoBoxClass(NuGetModuleHandle(nullptr)) != 0;
    InfoBoxHookFileProgress();
  }
  Box& b = g_box[++g_top];
  b.wnd = nullptr;
  size_t len = text ? wcsnlen(text, kTextMax) : 0;
  if (len) wmemcpy(b.text, text, len);
  b.text[len] = 0;
  if (extra < 0) extra = 0;
  b.hint = abortHint ? 1 : 0;
  b.progressX = kColumn * (int)len + 48;
  b.progressCols = extra;

  int width = ((int)len + extra + 11) * kColumn;
  if (b.hint) {
    int hintWidth = (int)wcslen(GetText(kTextHint)) * kColumn + 64;
    if (width < hintWidth) width = hintWidth;
  }
  int screen = NuGetSystemMetrics(SM_CXSCREEN);
  if (width > screen - 48) width = screen - 48;

  HWND anchor = Anchor();
  RECT r;
  if (anchor) {
    NuGetWindowRect(anchor, &r);
  } else {
    r = {0, 0, screen, NuGetSystemMetrics(SM_CYSCREEN)};
  }
  int x = r.left + ((r.right - r.left) - width) / 2;
  if (x < 0) x = 0;
  int y = r.top + ((r.bottom - r.top) - INFOBOX_HEIGHT) / 2;

  // The level is raised before the window exists, so that WM_CREATE finds its box.
  b.wnd = NuCreateWindowEx(0, ZORV_CLASS_INFOBOX, title ? title : L"",
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, width, INFOBOX_HEIGHT,
                           anchor, nullptr, NuGetModuleHandle(nullptr), nullptr);
  if (!b.wnd) {
    g_top--;
    return -2;
  }
  NuShowWindow(b.wnd, SW_SHOW);
  NuUpdateWindow(b.wnd);
  return g_top;
}

int InfoBoxSetText(const wchar_t* text) {
  if (g_top < 0) return -1;
  Box& b = g_box[g_top];
  if (!b.wnd) return 0;
  HDC dc = NuGetDC(b.wnd);
  if (!dc) return 0;
  // The columns the text leaves get blanks, so that a shorter text leaves nothing of the last one.
  DrawText(dc, b.progressX, TextY(b), text ? text : L"", b.progressCols);
  NuReleaseDC(b.wnd, dc);
  return 0;
}

int InfoBoxClose() {
  if (g_top < 0) return -1;
  // The window that gets the focus back is chosen before the box goes: its destruction may move
  // the activation elsewhere.
  HWND focus = DlgOwnerWnd(0);
  HWND wnd = g_box[g_top].wnd;
  g_box[g_top].wnd = nullptr;
  g_top--;
  if (wnd) NuDestroyWindow(wnd);
  if (g_top >= 0 && g_box[g_top].wnd) {
    NuInvalidateRect(g_box[g_top].wnd, nullptr, TRUE);
    NuUpdateWindow(g_box[g_top].wnd);
  }
  if (focus) NuSetFocus(focus);
  return 0;
}

int PollAbortKey() {
  if (g_top < 0 || !g_box[g_top].hint) return 0;
  return (NuGetAsyncKeyState(VK_F12) & 0x8000) ? 1 : 0;
}

int InfoBoxLevel() { return g_top; }

HWND InfoBoxWnd(int level) { return level >= 0 && level <= g_top ? g_box[level].wnd : nullptr; }

LRESULT CALLBACK InfoBoxWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      NuSetFocus(hwnd);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) NuSetFocus(hwnd);
      return 0;
    case WM_SETFOCUS:
    case WM_DESTROY:
    case WM_SIZE:
      return 0;
    case WM_ERASEBKGND:
      Paint(hwnd, (HDC)wp);
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = NuBeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc);
      NuEndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
      // The pointer of the moment: busy while the long operation behind the box runs.
      SetWndCursor(hwnd, 0);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
      return 0;
  }
  return NuDefWindowProc(hwnd, msg, wp, lp);
}

void InfoBoxHookFileProgress() {
  FileSetProgressHooks(ShowFileProgress, CloseFileProgress);
  FileSetProgressTextHook([](const wchar_t* text) { InfoBoxSetText(text); });
  FileSetAbortPollHook(PollAbortKey);
}

int InfoBoxFormatProgress(long bytes, wchar_t* buf, int cap) {
  if (!buf || cap < 1) return 0;
  FormatCount(GetText(10000), bytes, buf, cap);
  return (int)wcslen(buf);
}

int InfoBoxFileProgressCols(int least) {
  wchar_t buf[160];
  const int n = InfoBoxFormatProgress(LONG_MAX, buf, 160);
  return n > least ? n : least;
}
