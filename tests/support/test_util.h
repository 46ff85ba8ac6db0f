// Helpers shared by the test programs.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "platform/nu.h"

/** Sets `UnicodeMode` for the life of one test and restores it afterwards. */
class ModeScope {
 public:
  explicit ModeScope(int mode) : saved_(UnicodeMode) { UnicodeMode = mode; }
  ~ModeScope() { UnicodeMode = saved_; }

 private:
  int saved_;
};

/** The folder of the running test program, with a trailing backslash. */
std::wstring ProgramDir();

/** Pumps the calling thread's messages for about ms milliseconds. */
void PumpMessages(DWORD ms);

/**
 * Loads data/zorv.lng and data/zorv.lnv (copied beside the program) into fresh text tables, as the
 * start-up does; every test program does this before its first test. Tests that load other language
 * files call it again when they are done. False (and a test failure) when a file does not load.
 */
bool LoadShippedTexts();

/**
 * True while a window of this process has the display's focus. Programs run beside the tests may
 * take it; checks of focus and activation hold only while this is true.
 */
bool OursInForeground();

/**
 * The upper bound of a wait for something the code under test must do. Generous: the tests run on busy
 * machines and under a CPU emulator, and a wait that holds returns as soon as its condition does.
 */
constexpr DWORD kWaitMs = 60000;

/** Waits until cond holds (asked every 5 ms), up to ms; false when it never did. */
template <class F>
bool WaitFor(F cond, DWORD ms = kWaitMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (cond()) return true;
    if (GetTickCount() - start >= ms) return false;
    Sleep(5);
  }
}

/** Pumps the calling thread's messages until cond holds (asked every 5 ms), up to ms; false when it never did. */
template <class F>
bool PumpUntil(F cond, DWORD ms = kWaitMs) {
  return WaitFor([&] {
    PumpMessages(0);
    return cond();
  }, ms);
}

/**
 * Opens the clipboard for owner, trying again for up to ms: another program (under Wine the display's
 * clipboard manager) may hold it for a moment, as it may the program's, and on a busy machine that moment
 * lasts. False, with a test failure naming the holder, when it never opened.
 */
bool OpenClipboardWaiting(HWND owner, DWORD ms = kWaitMs);

/** Who holds the clipboard open: its window, class, process and thread, for a failure's message. */
std::string ClipboardHolder();

/**
 * Waits until the thread of window w reads its messages again (a message sent to it comes back): a
 * dialog that answers has run its start and waits for input. False when w is gone or never answered.
 */
bool WaitAnswering(HWND w, DWORD ms = kWaitMs);

/** Waits until window w is gone; false when it is still there after ms. */
bool WaitGone(HWND w, DWORD ms = kWaitMs);

/** The whole content of a file, empty when it cannot be read (a program may still be writing it). */
std::vector<unsigned char> ReadFileBytes(const std::wstring& path);
/** Replaces a file with the given bytes (by the system's own calls, not through the code under test). */
void WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes);
/** The names in a folder (with trailing backslash): files and subfolders, without "." and "..". */
std::vector<std::wstring> FolderNames(const std::wstring& dir);

/** A window as it stands on the screen (brought to the top first), as a 24-bit BMP named name in
 * build/<arch>/review/, for review. */
void WriteReviewPicture(HWND wnd, const std::wstring& name);
/** Pixels already read (rows top-down, 0xRRGGBB, w by h) as such a BMP: a window a program draws by itself, which
 * a redraw asked for from outside would catch half drawn. */
void WriteReviewPixels(const std::vector<uint32_t>& px, int w, int h, const std::wstring& name);
