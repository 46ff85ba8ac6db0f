/** @file smoke_eventlist.h The event list of the started program, opened once it holds the entries a test waits for. */
#pragma once
#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/text.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

/**
 * Opens the event list (command 430) until its caption counts count entries (an empty list shows a note
 * instead, and a shorter one is closed again); the dialog, or 0 with the last caption seen in *caption.
 */
inline HWND EventListWith(const Program& p, unsigned count, std::wstring* caption) {
  wchar_t want[64];
  swprintf(want, 64, GetText(4200), count);
  HWND list = nullptr;
  WaitFor([&] {
    PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(430, 0), 0);
    HWND box = FindWindowOf(p.pi.dwProcessId, L"#32770", kWaitMs, true);
    if (!box || !WaitAnswering(box)) return false;
    *caption = Caption(box);
    if (*caption == want) return (list = box) != nullptr;
    Press(box, GetDlgItem(box, 590) ? IDCANCEL : IDOK);
    return false;
  });
  return list;
}
