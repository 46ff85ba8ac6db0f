/** @file msgloop.cpp The message loop of the GUI thread. */
#include "shell/msgloop.h"

#include "platform/help.h"
#include "platform/nu.h"
#include "shell/pump.h"

int RunMessageLoop() {
  MSG m;
  for (;;) {
    // Flat out: one step whenever nothing waits; the pump message does nothing meanwhile.
    while (PumpIdleStepping()) {
      PumpStep();
      if (NuPeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
    }
    BOOL r = NuGetMessage(&m, nullptr, 0, 0);
    if (r == 0) return (int)m.wParam;
    if (r == -1) return 0;
    // The help windows' own keys go to the help control first.
    if (HilfePreTranslate(&m)) continue;
    // The Alt-key routing of the hot keys comes here once the keyboard module is part of the program.
    TranslateMessage(&m);
    NuDispatchMessage(&m);
  }
}
