/** @file msgloop.cpp The message loop of the GUI thread. */
#include "shell/msgloop.h"

#include "platform/help.h"
#include "platform/nu.h"
#include "shell/closegate.h"
#include "shell/editwnd.h"
#include "shell/hotkeys.h"
#include "shell/pump.h"

namespace {

/** An Alt combination offered to the hot-key routing; non-zero when it took the key. */
int AltHotKey(int vk) {
  return HotKey(vk, HK_ALT | HeldModifiers(), GetActiveEditWnd() >= 0 ? 1 : 0);
}

bool IsAltKey(WPARAM vk) { return vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU; }

// Set while the Alt key that a hot key took is still held.
bool gAltTaken = false;

}  // namespace

int TakeAltKey(const MSG* m) {
  switch (m->message) {
    case WM_SYSKEYDOWN:
      // A fresh press of Alt starts anew: its release alone still opens the menu bar.
      if (IsAltKey(m->wParam) && !(m->lParam & (1 << 30))) gAltTaken = false;
      if ((m->lParam & (1 << 29)) && AltHotKey((int)m->wParam)) {
        gAltTaken = true;
        return 1;
      }
      // A key that goes its own way (Alt and a menu's letter) takes its character and Alt's release with it.
      if (!IsAltKey(m->wParam)) gAltTaken = false;
      return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
    case WM_SYSCHAR:
      // The rest of a taken combination: its key's release, its character and the release of Alt, which would
      // otherwise put the keyboard into the menu bar.
      if (!gAltTaken || (m->message == WM_KEYUP && !IsAltKey(m->wParam))) return 0;
      if (m->message != WM_SYSCHAR && IsAltKey(m->wParam)) gAltTaken = false;
      return 1;
  }
  return 0;
}

int RunMessageLoop() {
  MSG m;
  for (;;) {
    // Flat out: steps while nothing waits; the pump message does nothing meanwhile. A look at the queue is a
    // round trip to the window system that costs several steps, so it is taken once the tick count moved on
    // (a millisecond or a few), which keeps input as prompt as before.
    DWORD looked = NuGetTickCount() - 1;
    while (PumpIdleStepping()) {
      {
        WorkScope work;
        PumpStep();
      }
      const DWORD now = NuGetTickCount();
      if (now == looked) continue;
      looked = now;
      if (NuPeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
    }
    BOOL r = NuGetMessage(&m, nullptr, 0, 0);
    if (r == 0) return (int)m.wParam;
    if (r == -1) return 0;
    {
      WorkScope work;
      // The help windows' own keys go to the help control first.
      if (HilfePreTranslate(&m)) continue;
      // Alt combinations reach the hot keys before any window sees them.
      if (TakeAltKey(&m)) continue;
    }
    TranslateMessage(&m);
    NuDispatchMessage(&m);
  }
}
