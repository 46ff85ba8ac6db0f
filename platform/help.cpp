/** @file help.cpp The HTML help: page names, the remap table, the help windows and the help control. */
#include "platform/help.h"

#include <htmlhelp.h>

#include <cwchar>

#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"

// Many dialogs and messages share a help page: their numbers are sent to the shared page.
const HilfeMapPair kHilfeMap[HILFE_MAP_PAIRS] = {
    {40050, 21051}, {40051, 7140}, {40052, 7150}, {40053, 7175}, {40054, 7130}, {40055, 7160},
    {40056, 11000}, {50106, 50105}, {50111, 50105}, {50115, 50112}, {50117, 50105}, {50118, 50112},
    {50121, 50112}, {50122, 50116}, {50126, 50112}, {50129, 50112}, {50132, 50112}, {50135, 50112},
    {50138, 50112}, {50141, 50112}, {50144, 50112}, {50147, 50112}, {50148, 50105}, {50150, 50116},
    {50153, 50112}, {50154, 50116}, {50155, 50116}, {50158, 50112}, {50159, 50116}, {50160, 50116},
    {50163, 50112}, {50164, 50116}, {50165, 50116}, {50168, 50112}, {50169, 50116}, {50170, 50116},
    {50171, 50116}, {50172, 50116}, {50173, 50112}, {50174, 50116}, {50177, 50110}, {50178, 50112},
    {50179, 50112}, {50180, 50116}, {50181, 50112}, {50182, 50116}, {50183, 50112}, {50184, 50116},
    {50185, 50105}, {50186, 50105}, {50187, 50105}, {50191, 50190}, {50194, 50193}, {50196, 50192},
    {50198, 50116}, {50199, 50116}, {50221, 50201}, {50222, 50202}, {50224, 50204}, {50225, 50205},
    {50228, 50208}, {50229, 50209}, {50234, 50233}, {50235, 50233}, {50244, 50204}, {50245, 50205},
    {50248, 50208}, {50249, 50209}, {50261, 50260}, {50263, 50262}, {50264, 50262}, {50265, 50262},
    {50267, 50262}, {50269, 50268}, {50272, 50271}, {50273, 50271}, {50274, 50271}, {50293, 50292},
    {50300, 50290}, {50304, 50290}, {50321, 50290}, {50327, 50314}, {50331, 50291}, {50333, 50291},
    {50338, 50291}, {50359, 50358}, {50362, 50314}, {50371, 50291}, {50384, 50381}, {50387, 50368},
    {50414, 50314}, {50415, 50314}, {50418, 50314}, {50419, 50416}, {50426, 50291}, {50431, 50422},
    {50432, 50423}, {50439, 50437}, {50442, 50422}, {50443, 50423}, {50448, 50435}, {50451, 50450},
    {50452, 50402}, {50453, 50403}, {50454, 50423}, {50457, 50456}, {50462, 50422}, {50463, 50423},
    {50479, 50478}, {50489, 50290}, {50492, 50491}, {50494, 50493}, {50498, 50493}, {50499, 50493},
    {50520, 50203}, {50561, 50554}, {50562, 50557}, {50567, 50554}, {50568, 50557}, {50581, 50580},
    {50582, 50580}, {50584, 50583}, {50611, 50610}, {50613, 50612}, {50615, 50614}, {50617, 50612},
    {50618, 50610}, {50619, 50614}, {50622, 50116}, {50624, 50623}, {50627, 50626}, {50681, 50202},
    {50682, 50204}, {50683, 50209}, {50685, 50204}, {50686, 50204}, {50687, 50208}, {50723, 50493},
    {50726, 50493}, {50727, 50493}, {50746, 50314}, {50770, 50750}, {50780, 50348}, {50783, 50314},
    {50786, 50355}, {50794, 50450}, {50802, 50486}, {50809, 50808}, {50810, 50291}, {50812, 50314},
    {50822, 50801}, {50823, 50758}, {50825, 50314}, {50831, 50801}, {50832, 50773}, {50833, 50291},
    {50835, 50801}, {50836, 50291}, {50838, 50801}, {50839, 50829}, {50844, 50840}, {50862, 50344},
    {50864, 50343}, {50866, 50801}, {50867, 50828}, {50870, 50291}, {50871, 50808}, {50874, 50873},
    {50876, 50486}, {50882, 50811}, {50883, 50314}, {50893, 50291}, {50899, 50801}, {50901, 50291},
    {50902, 50372}, {50908, 50291}, {50911, 50291}, {50914, 50291}, {50921, 50291}, {50925, 50924},
    {50930, 50563}, {50932, 50291}, {50946, 50945}, {50948, 50945}, {50953, 50944}, {50956, 50314},
    {50959, 50944}, {50960, 50291}, {50961, 50291}, {50962, 50291}, {50971, 50291}, {50976, 50957},
    {50977, 50957}, {0, 0},
};

namespace {

// In an HtmlHelp path, the text after '>' names a window type defined inside the help file. Topic
// pages open with the first type, the keyword index with the second.
const wchar_t kTypePage[] = L">ViewerIndexOff";
const wchar_t kTypeIndex[] = L">ViewerIndexOn";
// A help path and its window type together stay below this many characters.
const int kTypedPathMax = 259;

wchar_t gName[HILFE_NAME_CAP] = L"zorv.chm";
// Filled by the control during HH_INITIALIZE and handed back by value at HH_UNINITIALIZE, so it
// must keep its value between the two calls.
DWORD_PTR gCookie = 0;
int gStarted = 0;  // a start error before the help started ends nothing
// Each hook may be null, so it is tested before use.
HilfeHooks gHooks = {};
// Every call to the help control goes through this pointer, which is never null: `SetHtmlHelpFn`
// puts `NuHtmlHelp` back when given null.
HtmlHelpFn gCall = NuHtmlHelp;

/** The help window's owner: the innermost dialog, the current edit window, the main window, the desktop. */
HWND HelpOwner() {
  HWND owner = MsgOwner();
  return owner ? owner : NuGetDesktopWindow();
}

/** The help file's path with the window type appended when both fit; 0 when the path cannot be made. */
int HelpPath(const wchar_t* type, wchar_t* out, int cap) {
  if (BuildFilePath(DIR_PROGRAM, gName, out, cap) != 0) return 0;
  size_t n = wcslen(out), t = wcslen(type);
  // The 15 characters of kTypePage are appended to a path of at most 243 (243 + 15 = 258). A
  // longer path goes out without a type and still counts as success, so the help opens in its
  // default window.
  if (n + t < (size_t)kTypedPathMax && n + t < (size_t)cap) wcscpy(out + n, type);
  return 1;
}

}  // namespace

int InitHilfe() {
  gCookie = 0;
  gStarted = 1;
  // The control gets the address of gCookie here, not its value. Its answer is not checked.
  gCall(gHooks.mainWnd ? gHooks.mainWnd() : nullptr, nullptr, HH_INITIALIZE, (DWORD_PTR)&gCookie);
  return 1;
}

void ExitHilfe() {
  // Clearing the flag first makes a second call do nothing, so the cookie is given back once per
  // start.
  if (!gStarted) return;
  gStarted = 0;
  gCall(nullptr, nullptr, HH_UNINITIALIZE, gCookie);
}

int MapHilfeId(int n) {
  // The pair with from 0 ends the table, so it must stay last. The result is not looked up again:
  // a new entry has to name the final page directly.
  for (const HilfeMapPair* p = kHilfeMap; p->from; p++)
    if (p->from == n) return p->to;
  return n;
}

int HilfePageName(int n, wchar_t* buf, int cap) {
  if (!buf || cap < 1) return 0;
  // Numbers are padded to five digits: 7140 gives "html\07140.html", 15 characters.
  int len = _snwprintf(buf, cap, L"html\\%05i.html", n);
  // _snwprintf answers a negative value when the text is cut, and exactly cap when it fits without
  // its terminator. Both leave buf unterminated, so it is emptied.
  if (len < 0 || len >= cap) {
    buf[0] = 0;
    return 0;
  }
  return len;
}

// Numbers 1, 3, 5 and 6 are commands; any other number is a page number that goes through
// `MapHilfeId`.
int ShowHilfe(int n) {
  // The control answers a window handle, which does not fit an int on x86-64: 1 tells that one came.
  switch (n) {
    case 6:
      return gCall(nullptr, nullptr, HH_CLOSE_ALL, 0) ? 1 : 0;
    case 3:
      return TraceBox(L"HLP F11?");
    case 1: {
      wchar_t path[FILE_PATH_MAX];
      if (!HelpPath(kTypeIndex, path, FILE_PATH_MAX)) return 0;
      return gCall(HelpOwner(), path, HH_DISPLAY_INDEX, (DWORD_PTR)L"") ? 1 : 0;
    }
    case 5:
      n = gHooks.menuHelpId ? gHooks.menuHelpId() : 0;
      // Without a menu hook, or when it answers 0, 40050 is used, which the table maps to 21051:
      // page "html\21051.html".
      if (n == 0) n = 40050;
      break;
  }
  // 32 characters hold any int (11 characters at most, plus 10 of fixed text), so the result of
  // `HilfePageName` needs no check.
  wchar_t path[FILE_PATH_MAX], page[32];
  if (!HelpPath(kTypePage, path, FILE_PATH_MAX)) return 0;
  HilfePageName(MapHilfeId(n), page, 32);
  return gCall(HelpOwner(), path, HH_DISPLAY_TOPIC, (DWORD_PTR)page) ? 1 : 0;
}

// 1 means the control has used up the message, and the message loop must not translate or dispatch
// it again.
int HilfePreTranslate(MSG* m) { return gCall(nullptr, nullptr, HH_PRETRANSLATEMESSAGE, (DWORD_PTR)m) ? 1 : 0; }

const wchar_t* GetHilfeName() { return gName; }

int SetHilfeName(const wchar_t* name) {
  // The length must leave room for the terminator in gName. On any refusal the previous name stays
  // in force.
  if (!name || !name[0] || wcslen(name) >= (size_t)HILFE_NAME_CAP) return 1;
  if (!FileExists(name, DIR_PROGRAM)) return 1;
  wcscpy(gName, name);
  return 0;
}

void SetHilfeHooks(const HilfeHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  // The structure is copied, so the caller's own may go away afterwards; null clears all hooks.
  gHooks = hooks ? *hooks : HilfeHooks{};
}

// Returns the previous function so that the caller can restore it later.
HtmlHelpFn SetHtmlHelpFn(HtmlHelpFn fn) {
  HtmlHelpFn old = gCall;
  gCall = fn ? fn : NuHtmlHelp;
  return old;
}
