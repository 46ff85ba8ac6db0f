// The tests' own opening of the clipboard: apart from test_util.cpp, which the fuzz programs link
// without the test framework.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "support/test_util.h"

// The answer is a snapshot: the holder may let go between a failed open and this query.
std::string ClipboardHolder() {
  HWND w = GetOpenClipboardWindow();
  if (!w) return "a thread that opened it without a window (or nobody, now)";
  DWORD pid = 0, tid = GetWindowThreadProcessId(w, &pid);
  char cls[128] = "", exe[MAX_PATH] = "?", text[512];
  GetClassNameA(w, cls, sizeof cls);
  // Limited query access is enough for the image path; if even that is refused, exe stays "?".
  if (HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
    DWORD n = sizeof exe;
    if (!QueryFullProcessImageNameA(p, 0, exe, &n)) strcpy(exe, "?");
    CloseHandle(p);
  }
  snprintf(text, sizeof text, "window %p of class \"%s\", thread %lu of process %lu (%s%s)", (void*)w, cls,
           tid, pid, exe, pid == GetCurrentProcessId() ? ", this test program" : "");
  return text;
}

// Retries because only one window at a time can have the clipboard open. After true the caller
// must call CloseClipboard; false has already recorded a non-fatal failure, so the caller must
// stop by itself.
bool OpenClipboardWaiting(HWND owner, DWORD ms) {
  if (WaitFor([&] { return OpenClipboard(owner) != 0; }, ms)) return true;
  ADD_FAILURE() << "the clipboard did not open within " << ms / 1000.0 << " s; it is held by " << ClipboardHolder();
  return false;
}
