/** @file winver.cpp Classification of the Windows version. */
#include "platform/winver.h"

#include <windows.h>
#include <cwchar>

#include "platform/charconv.h"

// Turns the system's platform id and version numbers into one code. `GetWinVersion` asks the wide
// call first, falls back to the single-byte one, and passes either answer through
// `ClassifyWinVersion`, which keeps no state. NT 6.1, for example, gives WV_VISTA + 1 = WV_W7 and
// is returned as 0x60001.
int ClassifyWinVersion(unsigned platformId, unsigned major, unsigned minor) {
  switch (platformId) {
    case VER_PLATFORM_WIN32s:
      return WV_WIN32S;
    case VER_PLATFORM_WIN32_WINDOWS:
      if (minor < 10) return WV_WIN95;
      if (minor < 90) return WV_WIN98;
      return WV_WINME;
    case VER_PLATFORM_WIN32_NT:
      if (major < 5) return WV_NT4;
      if (major == 5) return minor == 0 ? WV_W2000 : minor == 2 ? WV_W2003 : WV_WXP;
      if (major == 6 && minor <= 2) return WV_VISTA + (int)minor;
      return WV_LATER;
    default:
      return WV_LATER;
  }
}

int GetWinVersion(int* code, wchar_t* sp) {
  if (sp) sp[0] = 0;
  OSVERSIONINFOW w = {};
  w.dwOSVersionInfoSize = sizeof w;
  if (GetVersionExW(&w)) {
    if (code) *code = ClassifyWinVersion(w.dwPlatformId, w.dwMajorVersion, w.dwMinorVersion);
    // `wcsncpy` leaves out the terminator when the source fills the count, so the last of the 64
    // places is set by hand.
    if (sp) wcsncpy(sp, w.szCSDVersion, 63), sp[63] = 0;
    return (int)(w.dwMajorVersion << 16 | w.dwMinorVersion);
  }
  // Windows 95 to Me answer only the single-byte form.
  OSVERSIONINFOA a = {};
  a.dwOSVersionInfoSize = sizeof a;
  if (!GetVersionExA(&a)) {
    if (code) *code = WV_LATER;
    return 0;
  }
  if (code) *code = ClassifyWinVersion(a.dwPlatformId, a.dwMajorVersion, a.dwMinorVersion);
  if (sp) AnsiToWide(a.szCSDVersion, sp, 64);
  return (int)(a.dwMajorVersion << 16 | a.dwMinorVersion);
}
