/** @file winver.h Classification of the Windows version. */
#pragma once

/** Version codes: 0 Win32s, 1..3 Windows 95/98/Me, 4..11 the NT family. */
enum WinVersionCode {
  WV_WIN32S = 0, WV_WIN95 = 1, WV_WIN98 = 2, WV_WINME = 3,
  WV_NT4 = 4, WV_W2000 = 5, WV_WXP = 6, WV_W2003 = 7, WV_VISTA = 8, WV_W7 = 9, WV_W8 = 10, WV_LATER = 11,
};

/**
 * Classifies the system. code gets the version code, sp (64 characters at least, may be null)
 * the service-pack text. Returns major << 16 | minor, 0 when the system does not answer.
 */
int GetWinVersion(int* code, wchar_t* sp);
/** The table behind `GetWinVersion`, for any platform id and version numbers. */
int ClassifyWinVersion(unsigned platformId, unsigned major, unsigned minor);
