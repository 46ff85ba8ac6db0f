/**
 * @file cursors.cpp Mouse pointers: the pointer set, the pointer mode with its busy nesting, the
 * pointer of each window and area, the mouse option bits and the edge auto-scroll interval.
 */
#include "platform/cursors.h"

#include "platform/hookwire.h"
#include "platform/nu.h"

namespace {

// The edge strips of the current edit window where the view scrolls by itself, in pixels.
const int kEdgeX = 16;
const int kEdgeY = 12;
// How near a block edge the pointer grabs it, in pixels.
const int kBlockGrip = 3;
const int kDefaultDelay = 55;

HCURSOR gSet[CUR_COUNT];
int gLoaded = 0;      // 0: no mouse, or not loaded; the pointer operations then do nothing
int gMode = CUR_NORMAL;
int gBusy = 0;        // open busy sections
int gStyleIndex = CUR_OWN_ARROW;
int gCurIndex = CUR_OWN_ARROW;
int gMausOpt = 9;
int gScrollDelay = kDefaultDelay;
CursorHooks gHooks = {};
MousePresentFn gMousePresent = nullptr;

/** The pointer outside special areas: the busy pointer while a busy section is open, so no window takes it away. */
int ShownIndex() { return gBusy > 0 ? CUR_BUSY_PTR : gCurIndex; }

INT_PTR Show(int index) { return (INT_PTR)NuSetCursor(gSet[index]); }

/** The scroll pointer of an edge code (1 left, 2 right, 4 up, 8 down, sums for corners); -1 none. */
int ScrollIndex(int code) {
  switch (code) {
    case 1: return CUR_SCROLL_LEFT;
    case 2: return CUR_SCROLL_RIGHT;
    case 4: return CUR_SCROLL_UP;
    case 8: return CUR_SCROLL_DOWN;
    case 5: return CUR_SCROLL_UP_LEFT;
    case 6: return CUR_SCROLL_UP_RIGHT;
    case 9: return CUR_SCROLL_DOWN_LEFT;
    case 10: return CUR_SCROLL_DOWN_RIGHT;
  }
  return -1;
}

int Near(int a, int b) { return a - b < kBlockGrip && b - a < kBlockGrip; }

}  // namespace

int InitCursor() {
  int mouse = gMousePresent ? gMousePresent() : NuGetSystemMetrics(SM_MOUSEPRESENT);
  if (!mouse) {
    gLoaded = 0;
    return 2;
  }
  HMODULE own = NuGetModuleHandle(nullptr);
  HCURSOR arrow = NuLoadCursor(nullptr, IDC_ARROW);
  static const int kOwn[CUR_OWN_COUNT] = {CUR_OWN_ARROW,    CUR_PICK_PTR,          CUR_BUSY_PTR,        CUR_SCROLL_LEFT,
                                          CUR_SCROLL_RIGHT, CUR_SCROLL_UP,         CUR_SCROLL_DOWN,     CUR_SCROLL_UP_LEFT,
                                          CUR_SCROLL_DOWN_RIGHT, CUR_SCROLL_DOWN_LEFT, CUR_SCROLL_UP_RIGHT};
  for (int i = 0; i < CUR_OWN_COUNT; i++) {
    HCURSOR c = NuLoadCursor(own, MAKEINTRESOURCEW(i + 1));
    // A pointer missing from the program would hide the mouse: the system arrow stands in.
    gSet[kOwn[i]] = c ? c : arrow;
  }
  gSet[CUR_SYS_ARROW] = arrow;
  gSet[CUR_SIZE_WE] = NuLoadCursor(nullptr, IDC_SIZEWE);
  gSet[CUR_SIZE_NS] = NuLoadCursor(nullptr, IDC_SIZENS);
  gSet[CUR_NO] = NuLoadCursor(nullptr, IDC_NO);
  gLoaded = 1;
  gBusy = 0;
  gMode = CUR_NORMAL;
  SetCursorMode(CUR_NORMAL);
  return 0;
}

void ExitCursor() {
  if (!gLoaded) return;
  gLoaded = 0;
  for (int i = 0; i < CUR_COUNT; i++) {
    bool own = i != CUR_SYS_ARROW && i < CUR_SIZE_WE;
    if (own && gSet[i] != gSet[CUR_SYS_ARROW]) NuDestroyCursor(gSet[i]);
    gSet[i] = nullptr;
  }
}

INT_PTR SetCursorMode(int mode) {
  if (!gLoaded) return mode;
  switch (mode) {
    case CUR_NORMAL: {
      int was = gMode;
      gMode = CUR_NORMAL;
      gCurIndex = gStyleIndex;
      INT_PTR prev = Show(gCurIndex);
      if (was == CUR_PICK && gHooks.paletteRepaint) gHooks.paletteRepaint();
      return prev;
    }
    case CUR_PICK:
      gMode = CUR_PICK;
      gCurIndex = CUR_PICK_PTR;
      return Show(gCurIndex);
    case CUR_BUSY_BEGIN:
      // Only the outermost section changes the pointer; an inner one sets nothing and answers 0.
      return gBusy++ == 0 ? Show(CUR_BUSY_PTR) : 0;
    case CUR_BUSY_END:
      // An end without its begin must not take the count below 0: the next begin would then show nothing.
      if (gBusy > 0) gBusy--;
      if (gBusy > 0) return gBusy;
      gCurIndex = gMode == CUR_PICK ? CUR_PICK_PTR : gStyleIndex;
      return Show(gCurIndex);
  }
  return mode;
}

int GetCursorMode() { return gMode; }

void SetCursorStyle(int style) {
  if (!gLoaded || (style != CUR_STYLE_OWN && style != CUR_STYLE_SYSTEM)) return;
  gStyleIndex = style == CUR_STYLE_OWN ? CUR_OWN_ARROW : CUR_SYS_ARROW;
  if (gMode == CUR_NORMAL) gCurIndex = gStyleIndex;
}

int GetCursorStyle() { return gStyleIndex == CUR_SYS_ARROW ? CUR_STYLE_SYSTEM : CUR_STYLE_OWN; }

int ChooseWndCursor(const WndCursorFacts& f, int* index) {
  *index = -1;
  if (f.dialogOpen) {
    *index = CUR_NO;
    return 0;
  }
  if (f.area == 2 || f.area == 3) {
    *index = CUR_SIZE_WE;
    return f.area;
  }
  if (f.area == 4 || f.area == 5) {
    *index = CUR_SIZE_NS;
    return f.area;
  }
  const int x = f.pt.x, y = f.pt.y;
  if (f.isCurEdit && (f.mausOpt & 1) && x >= 0 && y >= 0 && x < f.client.cx && y < f.client.cy) {
    int code = x < kEdgeX ? 1 : x >= f.client.cx - kEdgeX ? 2 : 0;
    code += y < kEdgeY ? 4 : y >= f.client.cy - kEdgeY ? 8 : 0;
    int s = ScrollIndex(code);
    if (s >= 0) {
      *index = s;
      return 1;
    }
  }
  if (f.isCurEdit && f.hasBlock) {
    const RECT& b = f.block;
    if (x > b.left - kBlockGrip && x < b.right + kBlockGrip && y > b.top - kBlockGrip && y < b.bottom + kBlockGrip) {
      int edge = Near(x, b.left) ? 2 : Near(x, b.right) ? 3 : Near(y, b.top) ? 4 : Near(y, b.bottom) ? 5 : 0;
      if (edge) {
        *index = edge <= 3 ? CUR_SIZE_WE : CUR_SIZE_NS;
        return edge;
      }
    }
  }
  return 0;
}

int SetWndCursor(HWND hwnd, int area) {
  if (!gLoaded) return 0;
  WndCursorFacts f = {};
  f.dialogOpen = gHooks.dialogOpen ? gHooks.dialogOpen() : 0;
  f.area = area;
  HWND cur = gHooks.currentEditWnd ? gHooks.currentEditWnd() : nullptr;
  f.isCurEdit = cur && cur == hwnd;
  f.mausOpt = gMausOpt;
  if (f.isCurEdit && !f.dialogOpen && !(area >= 2 && area <= 5)) {
    RECT rc = {};
    POINT pt = {};
    if (NuGetClientRect(hwnd, &rc) && NuGetCursorPos(&pt) && NuScreenToClient(hwnd, &pt)) {
      f.pt = pt;
      f.client = {rc.right - rc.left, rc.bottom - rc.top};
    } else {
      f.isCurEdit = 0;
    }
    f.hasBlock = f.isCurEdit && gHooks.blockRect && gHooks.blockRect(hwnd, &f.block);
  }
  int index;
  int result = ChooseWndCursor(f, &index);
  Show(index >= 0 ? index : ShownIndex());
  return result;
}

int GetMausOpt() { return gMausOpt; }
void SetMausOpt(int bits) { gMausOpt = bits; }

int GetScrollDelay() { return gScrollDelay; }

int SetScrollDelay(int ms) {
  if (ms == -1) ms = kDefaultDelay;
  if (ms < 10 || ms > 100) return 1;
  gScrollDelay = ms;
  return 0;
}

void SetCursorHooks(const CursorHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : CursorHooks{};
}
void SetMousePresentFn(MousePresentFn fn) { gMousePresent = fn; }
