/** @file nu.cpp The system-call layer: the ANSI/wide fork of every text-passing system call. */
#include "platform/nu.h"

#include <htmlhelp.h>
#include <direct.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/charconv.h"
#include "platform/nulock.h"

// Passes the program's calls to Windows and the run-time library on, and for calls with text picks
// between the wide and the ANSI form by UnicodeMode. In Unicode mode arguments go straight
// through. In ANSI mode AText and WideToAnsi make stack copies of the texts going in, structures
// are copied field by field or as a block, and AnsiToWide brings the answers back. Texts over a
// fixed limit are either refused with the call's failure value or cut, depending on the call.
// NuSetMode has to run before NuInit, since the lock support is started in ANSI mode only and many
// calls read the flag anew each time.
int UnicodeMode = 1;

namespace {

// Windows lets a resource number or class atom stand in a text pointer: a value below 65536 is a
// number, not an address. Reading it as a text would touch invalid memory, so callers test it
// before conversion. Null is not counted as a number here and keeps its own meaning.
bool IsAtom(const wchar_t* p) { return p && IS_INTRESOURCE(p); }

/** Length of w, looking at no more than limit characters (limit means "too long"). */
int BoundedLen(const wchar_t* w, int limit) {
  // The limit is tested before the character is read, so a text without a terminator is never read
  // past limit characters. With limit 4, "abc" gives 3 and fits, while "abcd" gives 4, which
  // callers take as too long because the terminator would find no room.
  int n = 0;
  while (n < limit && w[n]) n++;
  return n;
}

/**
 * ANSI copy of one text argument on the caller's stack. N is the limit in characters:
 * a longer text is refused (ok() false). Resource numbers pass unchanged when allowed.
 * The buffer holds two bytes a character so that double-byte pages fit whole.
 */
template <int N>
class AText {
 public:
  // Null leaves get() null with ok() true, so optional arguments stay optional. A caller that
  // needs a text must therefore test get() as well as ok(). With cut set, a long text is shortened
  // instead of refused, and ok() stays true.
  explicit AText(const wchar_t* w, bool atomOk = false, bool cut = false) {
    if (!w) return;
    if (atomOk && IsAtom(w)) {
      p_ = reinterpret_cast<const char*>(w);
      return;
    }
    int n = BoundedLen(w, N);
    // With N = 4, "ABC" has length 3 and passes whole. "ABCD" reaches the limit: without cut it is
    // refused, with cut n drops to 3 and "ABC" is converted.
    if (n >= N && !cut) {
      ok_ = false;
      return;
    }
    if (n >= N) n = N - 1;
    // Convert at most n characters: copy them into a terminated wide buffer only when cut.
    if (w[n] != 0) {
      // WideToAnsi is given no length and reads up to the terminator, so a cut text needs a
      // terminated copy of its own. The block from _alloca lives until the constructor returns,
      // which is long enough as the result lands in buf_; its size is bounded by N characters.
      wchar_t* tmp = static_cast<wchar_t*>(_alloca((n + 1) * sizeof(wchar_t)));
      wmemcpy(tmp, w, n);
      tmp[n] = 0;
      WideToAnsi(tmp, buf_, sizeof buf_);
    } else {
      WideToAnsi(w, buf_, sizeof buf_);
    }
    p_ = buf_;
  }
  bool ok() const { return ok_; }
  const char* get() const { return p_; }
  // For system structures and calls that take a non-const pointer. After an atom the pointer is
  // really a number, so it must not be written through.
  char* mut() { return const_cast<char*>(p_); }

 private:
  // At most N - 1 characters are converted. At two bytes each plus the terminator that is 2 * N -
  // 1 bytes, one less than the buffer.
  char buf_[2 * N];
  // Points into this object's own buf_ after a conversion. The object must stay in scope until the
  // system call has returned, and a copied object would still point into the buffer of the first.
  const char* p_ = nullptr;
  bool ok_ = true;
};

/** Converts an ANSI answer into the caller's wide buffer of cap characters. */
void ToWide(const char* a, wchar_t* w, int cap) {
  if (w && cap > 0) AnsiToWide(a, w, cap);
}

// Combo boxes and list boxes use different style bits for the same property, so the caller has to
// say which kind the window is. True means that the control stores the bare lp value of an added
// item, which must then not be read as a text.
bool OwnerDrawnNoStrings(HWND hwnd, bool combo) {
  LONG st = GetWindowLongA(hwnd, GWL_STYLE);
  if (combo) return (st & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) && !(st & CBS_HASSTRINGS);
  return (st & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) && !(st & LBS_HASSTRINGS);
}

}  // namespace

//--- Start of the layer

void NuSetMode(int winVersionCode) { UnicodeMode = winVersionCode >= 4 ? 1 : 0; }

// The mode must be settled before this call, and it must not change before NuExit, or the lock
// support would be started without being ended, or the reverse.
void NuInit() {
  if (!UnicodeMode) NuGlobalLockInit();
}

// Tests the same flag as NuInit, so the two stay paired as long as the mode is unchanged.
void NuExit() {
  if (!UnicodeMode) NuGlobalLockExit();
}

//--- System

DWORD NuGetLastError() { return GetLastError(); }
void NuGetSystemInfo(SYSTEM_INFO* si) { GetSystemInfo(si); }
int NuGetSystemMetrics(int index) { return GetSystemMetrics(index); }
int NuMulDiv(int a, int b, int c) { return MulDiv(a, b, c); }
// The wide command line is available on the ANSI systems too, so no fork is needed. The text
// belongs to the system and must not be freed.
const wchar_t* NuGetCommandLine() { return GetCommandLineW(); }

// In ANSI mode the work area is the one action let through: its answer is a RECT, which is the
// same in both forms. Other actions might carry a text in pv, which would need converting, so they
// answer 0.
BOOL NuSystemParametersInfo(UINT action, UINT param, void* pv, UINT winIni) {
  if (UnicodeMode) return SystemParametersInfoW(action, param, pv, winIni);
  if (action != SPI_GETWORKAREA) return 0;
  return SystemParametersInfoA(action, param, pv, winIni);
}

// The ANSI structure copies below rely on the ANSI and wide forms sharing one layout; their sizes
// differ by architecture because they hold pointers and handles.
#define NU_BY_ARCH(size32, size64) (sizeof(void*) == 8 ? (size64) : (size32))

//--- Window classes and windows

ATOM NuRegisterClassEx(const WNDCLASSEXW* wc) {
  if (UnicodeMode) return RegisterClassExW(wc);
  AText<NU_NAME_MAX> menu(wc->lpszMenuName, true), cls(wc->lpszClassName, true);
  WNDCLASSEXA a;
  // The block copy is valid only while both forms have the same size. On 32 bits there are twelve
  // fields of 4 bytes, 48 in all. On 64 bits four of them stay at 4 bytes and eight grow to 8,
  // giving 16 + 64 = 80.
  static_assert(sizeof a == NU_BY_ARCH(48, 80) && sizeof a == sizeof *wc, "the class structures share one layout");
  memcpy(&a, wc, sizeof a);  // same layout, the text pointers follow
  a.cbSize = sizeof a;
  // The copied structure still holds the wide pointers at this point, so both must be replaced
  // before the call. A menu name over the limit becomes null and the class has no default menu; a
  // class name over the limit reaches the system as null.
  a.lpszMenuName = menu.ok() ? menu.get() : nullptr;
  a.lpszClassName = cls.ok() ? cls.get() : nullptr;
  return RegisterClassExA(&a);
}

// In ANSI mode a class name or title that is too long fails the call with null instead of being
// cut. A null title is allowed and passed on as null.
HWND NuCreateWindowEx(DWORD exStyle, const wchar_t* cls, const wchar_t* title, DWORD style, int x, int y, int w,
                      int h, HWND parent, HMENU menu, HINSTANCE inst, void* param) {
  if (UnicodeMode) return CreateWindowExW(exStyle, cls, title, style, x, y, w, h, parent, menu, inst, param);
  if (!cls || IsAtom(cls)) return nullptr;  // a class atom is not accepted in ANSI mode
  AText<NU_NAME_MAX> c(cls), t(title);
  if (!c.ok() || !t.ok()) return nullptr;
  return CreateWindowExA(exStyle, c.get(), t.get(), style, x, y, w, h, parent, menu, inst, param);
}

HWND NuCreateWindow(const wchar_t* cls, const wchar_t* title, DWORD style, int x, int y, int w, int h,
                    HWND parent, HMENU menu, HINSTANCE inst, void* param) {
  return NuCreateWindowEx(0, cls, title, style, x, y, w, h, parent, menu, inst, param);
}

BOOL NuSetWindowText(HWND hwnd, const wchar_t* text) {
  if (UnicodeMode) return SetWindowTextW(hwnd, text);
  if (!text) return 0;
  // Goes through NuSendMessage so that the conversion and the cutting of long texts happen in one
  // place, the WM_SETTEXT case there.
  return (BOOL)NuSendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)text);
}

int NuGetWindowText(HWND hwnd, wchar_t* buf, int cap) {
  if (UnicodeMode) return GetWindowTextW(hwnd, buf, cap);
  return (int)NuSendMessage(hwnd, WM_GETTEXT, (WPARAM)cap, (LPARAM)buf);
}

// The default procedure must match the form the window class was registered in, as text messages
// such as WM_SETTEXT carry pointers of that form. NuRegisterClassEx chooses by the same flag, so
// the two agree.
LRESULT NuDefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return UnicodeMode ? DefWindowProcW(hwnd, msg, wp, lp) : DefWindowProcA(hwnd, msg, wp, lp);
}
BOOL NuPostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return UnicodeMode ? PostMessageW(hwnd, msg, wp, lp) : PostMessageA(hwnd, msg, wp, lp);
}
BOOL NuDestroyWindow(HWND hwnd) { return DestroyWindow(hwnd); }
BOOL NuShowWindow(HWND hwnd, int cmd) { return ShowWindow(hwnd, cmd); }
BOOL NuUpdateWindow(HWND hwnd) { return UpdateWindow(hwnd); }
BOOL NuBringWindowToTop(HWND hwnd) { return BringWindowToTop(hwnd); }
BOOL NuEnableWindow(HWND hwnd, BOOL enable) { return EnableWindow(hwnd, enable); }
BOOL NuIsWindowEnabled(HWND hwnd) { return IsWindowEnabled(hwnd); }
BOOL NuGetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) { return GetWindowPlacement(hwnd, wp); }
BOOL NuGetClientRect(HWND hwnd, RECT* r) { return GetClientRect(hwnd, r); }
BOOL NuGetWindowRect(HWND hwnd, RECT* r) { return GetWindowRect(hwnd, r); }
BOOL NuMoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint) { return MoveWindow(hwnd, x, y, w, h, repaint); }
BOOL NuClientToScreen(HWND hwnd, POINT* p) { return ClientToScreen(hwnd, p); }
BOOL NuScreenToClient(HWND hwnd, POINT* p) { return ScreenToClient(hwnd, p); }
HWND NuGetDesktopWindow() { return GetDesktopWindow(); }
HWND NuGetActiveWindow() { return GetActiveWindow(); }
HWND NuSetActiveWindow(HWND hwnd) { return SetActiveWindow(hwnd); }
HWND NuGetFocus() { return GetFocus(); }
HWND NuSetFocus(HWND hwnd) { return SetFocus(hwnd); }
BOOL NuInvalidateRect(HWND hwnd, const RECT* r, BOOL erase) { return InvalidateRect(hwnd, r, erase); }
BOOL NuValidateRect(HWND hwnd, const RECT* r) { return ValidateRect(hwnd, r); }
void NuPostQuitMessage(int code) { PostQuitMessage(code); }
LONG NuGetWindowLong(HWND hwnd, int index) { return GetWindowLongA(hwnd, index); }
LONG NuSetWindowLong(HWND hwnd, int index, LONG value) { return SetWindowLongA(hwnd, index, value); }

//--- Messages

static LRESULT AnsiGetText(HWND hwnd, WPARAM wp, LPARAM lp) {
  int cap = (int)wp;
  wchar_t* out = reinterpret_cast<wchar_t*>(lp);
  // Nothing can be written without a buffer or room for the terminator, so the window is not asked
  // at all.
  if (cap <= 0 || !out) return 0;
  // Bounds the request by the stack buffer below, which has two bytes for each character asked
  // for.
  if (cap > NU_TEXT_MAX) cap = NU_TEXT_MAX;
  char a[2 * NU_TEXT_MAX];
  int n = (int)SendMessageA(hwnd, WM_GETTEXT, (WPARAM)cap, (LPARAM)a);
  if (n < 1) {
    out[0] = 0;
    return 0;
  }
  // Keeps the terminator inside the asked capacity even when the window procedure answers a length
  // larger than it was allowed to write.
  if (n > cap - 1) n = cap - 1;
  a[n] = 0;
  AnsiToWide(a, out, cap);  // at most cap characters with the terminator
  return n;
}

static LRESULT AnsiToolMessage(HWND hwnd, UINT msg, LPARAM lp) {
  const TTTOOLINFOW* w = reinterpret_cast<const TTTOOLINFOW*>(lp);
  // A null block is passed on as null under the ANSI message number, so the control itself decides
  // on the answer.
  if (!w) return SendMessageA(hwnd, msg == TTM_ADDTOOLW ? TTM_ADDTOOLA : TTM_DELTOOLA, 0, 0);
  // Filled field by field from zeros, because the ANSI control is given the older, shorter
  // structure size and the fields after that size must not be counted in.
  TTTOOLINFOA a = {};
  a.cbSize = TTTOOLINFOA_V1_SIZE;  // the 44-byte form
  a.uFlags = w->uFlags;
  a.hwnd = w->hwnd;
  a.uId = w->uId;
  a.rect = w->rect;
  a.hinst = w->hinst;
  a.lpszText = nullptr;
  // A tool is identified by its window and id, so deleting one needs no text. Leaving here avoids
  // converting, or refusing, a text that does not matter.
  if (msg == TTM_DELTOOLW) return SendMessageA(hwnd, TTM_DELTOOLA, 0, (LPARAM)&a);
  // The callback marker is the pointer value -1, meaning that the control asks for the text when
  // it needs it. It is no atom and no readable address, so it must be recognised before the
  // conversion and exchanged for the ANSI marker.
  if (w->lpszText == LPSTR_TEXTCALLBACKW) return SendMessageA(hwnd, TTM_ADDTOOLA, 0, ((a.lpszText = LPSTR_TEXTCALLBACKA), (LPARAM)&a));
  if (w->lpszText && IsAtom(w->lpszText)) {
    a.lpszText = reinterpret_cast<LPSTR>(w->lpszText);  // a string resource number
    return SendMessageA(hwnd, TTM_ADDTOOLA, 0, (LPARAM)&a);
  }
  AText<NU_TEXT_MAX> t(w->lpszText);
  // Unlike a window title, a tool text over the limit is refused and the tool is not added.
  if (!t.ok()) return 0;
  a.lpszText = t.mut();
  return SendMessageA(hwnd, TTM_ADDTOOLA, 0, (LPARAM)&a);
}

LRESULT NuSendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (UnicodeMode) return SendMessageW(hwnd, msg, wp, lp);
  // The window, list and combo messages have one number for both forms, and SendMessageA alone
  // makes the system read lp as ANSI, so texts must be converted here. The tooltip messages have
  // separate A and W numbers, so their number changes as well.
  switch (msg) {
    case WM_SETTEXT: {
      // A null text is refused with 0, whereas the list and combo messages further down turn null
      // into an empty text.
      if (!lp) return 0;
      AText<NU_TEXT_MAX> t(reinterpret_cast<const wchar_t*>(lp), false, true);
      return SendMessageA(hwnd, WM_SETTEXT, wp, (LPARAM)t.get());
    }
    case WM_GETTEXT:
      return AnsiGetText(hwnd, wp, lp);
    case TTM_ADDTOOLW:
    case TTM_DELTOOLW:
      return AnsiToolMessage(hwnd, msg, lp);
    case CB_ADDSTRING:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_SELECTSTRING:
    case LB_DIR:
    case LB_FINDSTRING:
    case LB_ADDFILE:
    case LB_FINDSTRINGEXACT: {
      // Owner-drawn lists without strings carry item data here, not a text.
      if (msg != LB_DIR && msg != LB_ADDFILE && OwnerDrawnNoStrings(hwnd, msg == CB_ADDSTRING))
        return SendMessageA(hwnd, msg, wp, lp);
      // The conversion cuts long entries instead of refusing them. A search for a text beyond the
      // limit therefore compares with the shortened text, which is also what adding the same text
      // has stored.
      const wchar_t* w = lp ? reinterpret_cast<const wchar_t*>(lp) : L"";
      AText<NU_TEXT_MAX> t(w, false, true);
      return SendMessageA(hwnd, msg, wp, (LPARAM)t.get());
    }
    case LB_GETTEXT:
      return 0;  // list texts are not read back in ANSI mode
    default:
      return SendMessageA(hwnd, msg, wp, lp);
  }
}

//--- Processes and libraries

BOOL NuCreateProcess(wchar_t* cmdLine, DWORD flags, STARTUPINFOW* si, PROCESS_INFORMATION* pi) {
  if (UnicodeMode) return CreateProcessW(nullptr, cmdLine, nullptr, nullptr, FALSE, flags, nullptr, nullptr, si, pi);
  // The block is copied as it stands, so its three text pointers would still point to wide texts.
  // They are required to be null, which means the same in both forms.
  if (!si || si->lpReserved || si->lpDesktop || si->lpTitle) return 0;
  AText<NU_NAME_MAX> c(cmdLine);
  if (!c.ok() || !c.get()) return 0;
  STARTUPINFOA a;
  memcpy(&a, si, sizeof a);
  a.cb = sizeof a;
  // The command line handed over lies in the writable buffer of c, not in the caller's text. The
  // caller's buffer thus stays unchanged in ANSI mode.
  return CreateProcessA(nullptr, c.mut(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &a, pi);
}

BOOL NuGetExitCodeProcess(HANDLE h, DWORD* code) { return GetExitCodeProcess(h, code); }
void NuInitCommonControls() { InitCommonControls(); }

HACCEL NuLoadAccelerators(HINSTANCE inst, const wchar_t* name) {
  if (UnicodeMode) return LoadAcceleratorsW(inst, name);
  AText<NU_NAME_MAX> n(name, true);
  return n.ok() ? LoadAcceleratorsA(inst, n.get()) : nullptr;
}

HMODULE NuLoadLibrary(const wchar_t* name) {
  if (UnicodeMode) return LoadLibraryW(name);
  AText<NU_NAME_MAX> n(name);
  return n.ok() && n.get() ? LoadLibraryA(n.get()) : nullptr;
}

HMODULE NuGetModuleHandle(const wchar_t* name) {
  if (UnicodeMode) return GetModuleHandleW(name);
  // Null asks for the module of the running program itself. It must not go through the test below,
  // where a null pointer counts as a failed name.
  if (!name) return GetModuleHandleA(nullptr);
  AText<NU_NAME_MAX> n(name);
  return n.ok() && n.get() ? GetModuleHandleA(n.get()) : nullptr;
}

BOOL NuFreeLibrary(HMODULE h) { return FreeLibrary(h); }

// Export names are ANSI in both modes, as the system has no wide form of this call; hence no test
// of UnicodeMode. A value below 65536 is an export's ordinal and passes unconverted. A null or
// overlong name answers null.
FARPROC NuGetProcAddress(HMODULE h, const wchar_t* name) {
  if (IsAtom(name)) return GetProcAddress(h, reinterpret_cast<const char*>(name));
  AText<NU_NAME_MAX> n(name);
  return n.ok() && n.get() ? GetProcAddress(h, n.get()) : nullptr;
}

// Returning TRUE keeps the enumeration going, so each match overwrites the one before and the last
// one enumerated remains. Child and owned windows are skipped because GetParent answers a window
// for them.
static BOOL CALLBACK CollectTopWindow(HWND hwnd, LPARAM lp) {
  // Hidden helper windows (the input-method window every GUI thread gets) are not the program's window.
  if (!GetParent(hwnd) && IsWindowVisible(hwnd)) *reinterpret_cast<HWND*>(lp) = hwnd;
  return TRUE;
}

// Answers null when the thread has no visible window without parent or owner; callers have to
// expect that.
HWND FindThreadTopWindow(DWORD threadId) {
  HWND last = nullptr;
  EnumThreadWindows(threadId, CollectTopWindow, (LPARAM)&last);
  return last;
}

//--- Common dialogs

BOOL NuChooseColor(CHOOSECOLORW* cc) {
  if (UnicodeMode) return ChooseColorW(cc);
  CHOOSECOLORA a;
  static_assert(sizeof a == NU_BY_ARCH(36, 72) && sizeof a == sizeof *cc, "the colour structures share one layout");
  memcpy(&a, cc, sizeof a);
  a.lStructSize = sizeof a;
  // A template given by number needs no conversion and is taken over as it is. Only a real name
  // under CC_ENABLETEMPLATE is converted; otherwise AText receives null and stays ok.
  bool named = (cc->Flags & CC_ENABLETEMPLATE) && cc->lpTemplateName && !IsAtom(cc->lpTemplateName);
  AText<NU_NAME_MAX> templ(named ? cc->lpTemplateName : nullptr);
  if (!templ.ok()) return 0;
  a.lpTemplateName = named ? templ.get() : reinterpret_cast<LPCSTR>(cc->lpTemplateName);
  BOOL r = ChooseColorA(&a);
  // The chosen colour is stored in the copy and must be carried back. The custom colours need no
  // such step: both structures point to the same caller's array, which the dialog updates in
  // place. After a cancel rgbResult is left as it was.
  if (r) cc->rgbResult = a.rgbResult;
  return r;
}

BOOL NuChooseFont(CHOOSEFONTW* cf) {
  if (UnicodeMode) return ChooseFontW(cf);
  // The font description is both the input and the place of the answer here, so the ANSI path
  // refuses to run without it.
  if (!cf->lpLogFont) return 0;
  const LOGFONTW& lw = *cf->lpLogFont;
  if (BoundedLen(lw.lfFaceName, LF_FACESIZE) >= NU_FACE_MAX) return 0;
  LOGFONTA la;
  // Copies what stands before the face name: five LONGs and eight single bytes, 28 bytes, equal in
  // both forms. The face name differs in character size and is converted separately.
  memcpy(&la, &lw, offsetof(LOGFONTA, lfFaceName));
  WideToAnsi(lw.lfFaceName, la.lfFaceName, sizeof la.lfFaceName);
  CHOOSEFONTA a;
  static_assert(sizeof a == NU_BY_ARCH(60, 104) && sizeof a == sizeof *cf, "the font structures share one layout");
  memcpy(&a, cf, sizeof a);
  a.lStructSize = sizeof a;
  a.lpLogFont = &la;
  char templBuf[2 * NU_NAME_MAX];
  if ((cf->Flags & CF_ENABLETEMPLATE) && cf->lpTemplateName && !IsAtom(cf->lpTemplateName)) {
    if (BoundedLen(cf->lpTemplateName, NU_NAME_MAX) >= NU_NAME_MAX) return 0;
    WideToAnsi(cf->lpTemplateName, templBuf, sizeof templBuf);
    a.lpTemplateName = templBuf;
  }
  // The style text travels both ways when CF_USESTYLE is set: converted into this buffer before
  // the call, and read back from it afterwards. Without the flag the pointer is cleared, so that
  // no wide text reaches the ANSI dialog.
  char style[2 * NU_NAME_MAX];
  if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle) {
    if (BoundedLen(cf->lpszStyle, NU_NAME_MAX) >= NU_NAME_MAX) return 0;
    WideToAnsi(cf->lpszStyle, style, sizeof style);
    a.lpszStyle = style;
  } else {
    a.lpszStyle = nullptr;
  }
  BOOL r = ChooseFontA(&a);
  // Leaves before anything is written back, so a cancelled or failed dialog changes none of the
  // caller's fields.
  if (!r) return 0;
  // The style comes back with a capacity of LF_FACESIZE characters, so the caller's style buffer
  // must have at least that size, whatever the length of the text it held before.
  if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle) AnsiToWide(style, cf->lpszStyle, LF_FACESIZE);
  cf->iPointSize = a.iPointSize;
  cf->rgbColors = a.rgbColors;
  cf->nFontType = a.nFontType;
  LOGFONTW& out = *cf->lpLogFont;
  memcpy(&out, &la, offsetof(LOGFONTA, lfFaceName));  // the numeric fields
  AnsiToWide(la.lfFaceName, out.lfFaceName, LF_FACESIZE);
  return 1;
}

/** Offsets of the name and the extension inside a wide path, as the dialog reports them. */
static void NameOffsets(const wchar_t* path, WORD* nameOff, WORD* extOff) {
  // For "C:\a.b\plan.txt" the name starts at offset 7 and the extension at 12, just behind the
  // dot.
  const wchar_t* name = path;
  for (const wchar_t* p = path; *p; p++)
    if (*p == L'\\' || *p == L'/' || *p == L':') name = p + 1;
  // Searching from the name on keeps a dot in a folder out of it: "C:\a.b\plan" has no extension,
  // and its extension offset is the length of the path, 11.
  const wchar_t* dot = wcsrchr(name, L'.');
  *nameOff = (WORD)(name - path);
  *extOff = (WORD)(dot ? dot + 1 - path : wcslen(path));
}

// The ANSI path is also taken in Unicode mode when OFN_EXPLORER is not set. Changes to the
// conversions below therefore affect both modes. Answers 1 with the name filled in, or 0 for
// cancel, failure or a refused argument.
BOOL NuGetFileName(OPENFILENAMEW* ofn, int save) {
  if (UnicodeMode && (ofn->Flags & OFN_EXPLORER)) return save ? GetSaveFileNameW(ofn) : GetOpenFileNameW(ofn);
  OPENFILENAMEA a = {};
  a.lStructSize = OPENFILENAME_SIZE_VERSION_400A;  // the 76-byte form
  // The filter: zero-terminated parts up to the empty one, together under 260 characters.
  char filter[2 * NU_NAME_MAX + 2];
  if (ofn->lpstrFilter) {
    int total = 0;
    const wchar_t* p = ofn->lpstrFilter;
    while (*p) {
      // The length is bounded and the total is tested before p moves on. A part that reaches the
      // limit makes the total at least one more than the limit, so the function leaves before p
      // could step past a text that was never terminated.
      int n = BoundedLen(p, NU_NAME_MAX);
      total += n + 1;
      if (total >= NU_NAME_MAX) return 0;
      p += n + 1;
    }
    int pos = 0;
    // The count from WideToAnsi includes the terminator, so pos lands on the start of the next
    // part and the zeros between the parts are kept. The capacity leaves out one byte, which the
    // closing empty part needs.
    for (p = ofn->lpstrFilter; *p; p += wcslen(p) + 1)
      pos += WideToAnsi(p, filter + pos, (int)sizeof filter - 1 - pos);
    filter[pos] = 0;
    a.lpstrFilter = filter;
  }
  // The dialog always gets a buffer for the name, even when the caller gave none. It starts empty,
  // because the dialog takes its content as the proposed name.
  char file[NU_NAME_MAX];
  file[0] = 0;
  if (ofn->lpstrFile) {
    if (BoundedLen(ofn->lpstrFile, NU_NAME_MAX) >= NU_NAME_MAX) return 0;
    WideToAnsi(ofn->lpstrFile, file, sizeof file);
  }
  a.lpstrFile = file;
  a.nMaxFile = sizeof file;
  AText<NU_NAME_MAX> dir(ofn->lpstrInitialDir), title(ofn->lpstrTitle);
  AText<NU_MODE_MAX> ext(ofn->lpstrDefExt);
  // A folder, title or default extension over its limit is dropped and the dialog opens without
  // it. The file name, the filter and the template name are treated more strictly: there the whole
  // call is refused.
  a.lpstrInitialDir = dir.ok() ? dir.get() : nullptr;
  a.lpstrTitle = title.ok() ? title.get() : nullptr;
  a.lpstrDefExt = ext.ok() ? ext.get() : nullptr;
  bool named = (ofn->Flags & OFN_ENABLETEMPLATE) && ofn->lpTemplateName && !IsAtom(ofn->lpTemplateName);
  AText<NU_NAME_MAX> templ(named ? ofn->lpTemplateName : nullptr);
  if (!templ.ok()) return 0;
  if (ofn->Flags & OFN_ENABLETEMPLATE)
    a.lpTemplateName = named ? templ.get() : reinterpret_cast<LPCSTR>(ofn->lpTemplateName);
  a.hwndOwner = ofn->hwndOwner;
  a.hInstance = ofn->hInstance;
  a.nFilterIndex = ofn->nFilterIndex;
  a.Flags = ofn->Flags;
  a.lCustData = ofn->lCustData;
  a.lpfnHook = ofn->lpfnHook;
  BOOL r = save ? GetSaveFileNameA(&a) : GetOpenFileNameA(&a);
  if (!r) return 0;
  // A caller without a name buffer still learns from the result that a file was chosen, but gets
  // neither name nor offsets.
  if (ofn->lpstrFile && ofn->nMaxFile > 0) {
    AnsiToWide(file, ofn->lpstrFile, (int)ofn->nMaxFile);
    // Offsets in characters of the wide name, not bytes of the ANSI one.
    NameOffsets(ofn->lpstrFile, &ofn->nFileOffset, &ofn->nFileExtension);
  }
  ofn->nFilterIndex = a.nFilterIndex;
  return 1;
}

//--- Locale and code pages

LANGID NuGetUserDefaultLangID() { return GetUserDefaultLangID(); }
LCID NuGetUserDefaultLCID() { return GetUserDefaultLCID(); }

int NuGetLocaleInfo(LCID lcid, LCTYPE type, wchar_t* buf, int cap) {
  if (UnicodeMode) return GetLocaleInfoW(lcid, type, buf, cap);
  // Larger requests are refused even if the answer would have fitted. The error code is the one
  // the system sets for a short buffer, so callers that look at NuGetLastError see a familiar
  // reason.
  if (cap > NU_LOCALE_MAX) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  char a[2 * NU_LOCALE_MAX + 1];
  // Capacity 0 is the question for the needed size: the system then gets no buffer and its count
  // is answered as it is, without conversion.
  int n = GetLocaleInfoA(lcid, type, cap ? a : nullptr, cap ? (int)sizeof a : 0);
  if (n <= 0 || cap == 0) return n;
  // Counts the wide characters, terminator included, before converting. An answer that is too long
  // for the caller fails as a whole instead of arriving cut. When no convertible page is set in
  // CP_AnsiUni, the system's ANSI page is used for the count.
  int w = MultiByteToWideChar(CodePageNotConverted(CP_AnsiUni) || CP_AnsiUni == -1 ? CP_ACP : CP_AnsiUni, 0, a, -1,
                              nullptr, 0);
  if (w > cap) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return AnsiToWide(a, buf, cap);
}

// Answers 0 for a page the system does not accept, 2 for one that CodePageNotConverted singles
// out, and 1 for the rest. The validity test comes first, so an invalid page never gives 2.
int CodePageClass(int cp) {
  if (!IsValidCodePage((UINT)cp)) return 0;
  return CodePageNotConverted(cp) ? 2 : 1;
}

//--- Profile strings

static bool ProfileArgsOk(const wchar_t* section, const wchar_t* key, const wchar_t* def, DWORD cap) {
  // The capacity limit protects the callers' stack buffers, which are sized by NU_PROFILE_MAX.
  // Section and key may be null, which the system takes as a request for a list of names, but a
  // default text is required.
  if (cap >= NU_PROFILE_MAX || !def) return false;
  if (section && BoundedLen(section, NU_NAME_MAX) >= NU_NAME_MAX) return false;
  if (key && BoundedLen(key, NU_NAME_MAX) >= NU_NAME_MAX) return false;
  return BoundedLen(def, NU_NAME_MAX) < NU_NAME_MAX;
}

DWORD NuGetProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* def, wchar_t* buf, DWORD cap) {
  if (UnicodeMode) return GetProfileStringW(section, key, def, buf, cap);
  if (!ProfileArgsOk(section, key, def, cap) || !buf) return 0;
  // The three texts have passed ProfileArgsOk with the same limit that AText uses, so their ok()
  // need not be asked again.
  AText<NU_NAME_MAX> s(section), k(key), d(def);
  char a[2 * NU_PROFILE_MAX];
  DWORD n = GetProfileStringA(s.get(), k.get(), d.get(), a, cap);
  ToWide(a, buf, (int)cap);
  return n;
}

DWORD NuGetPrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* def, wchar_t* buf,
                                DWORD cap, const wchar_t* file) {
  if (UnicodeMode) return GetPrivateProfileStringW(section, key, def, buf, cap, file);
  if (!ProfileArgsOk(section, key, def, cap) || !buf || !file) return 0;
  AText<NU_NAME_MAX> s(section), k(key), d(def), f(file);
  // Only the file name is tested here, as ProfileArgsOk has covered the other three texts.
  if (!f.ok()) return 0;
  char a[2 * NU_PROFILE_MAX];
  DWORD n = GetPrivateProfileStringA(s.get(), k.get(), d.get(), a, cap, f.get());
  ToWide(a, buf, (int)cap);
  return n;
}

UINT NuGetPrivateProfileInt(const wchar_t* section, const wchar_t* key, INT def, const wchar_t* file) {
  if (UnicodeMode) return GetPrivateProfileIntW(section, key, def, file);
  if (!file) return 0;
  AText<NU_NAME_MAX> s(section), k(key), f(file);
  // A refused argument answers 0 and not def, so callers cannot tell it from a stored 0.
  if (!s.ok() || !k.ok() || !f.ok()) return 0;
  return GetPrivateProfileIntA(s.get(), k.get(), def, f.get());
}

//--- Keyboard and input

BOOL NuGetInputState() { return GetInputState(); }
DWORD NuGetQueueStatus(UINT flags) { return GetQueueStatus(flags); }
SHORT NuGetKeyState(int vk) { return GetKeyState(vk); }
SHORT NuGetAsyncKeyState(int vk) { return GetAsyncKeyState(vk); }
BOOL NuIsTextUnicode(const void* buf, int size, int* result) { return IsTextUnicode(buf, size, result); }

// Asks for the unshifted character of the key in the calling thread's keyboard layout. Dead keys
// are marked in the highest bit of the system's answer, and the masks remove that mark so that the
// accent itself remains. Keys without a character give '?'.
wchar_t NuKeyToChar(UINT vk) {
  HKL layout = GetKeyboardLayout(0);
  wchar_t ch;
  if (UnicodeMode) {
    ch = (wchar_t)(MapVirtualKeyExW(vk, MAPVK_VK_TO_CHAR, layout) & 0xFFFF);
  } else {
    char a[2] = {(char)(MapVirtualKeyExA(vk, MAPVK_VK_TO_CHAR, layout) & 0xFF), 0};
    wchar_t w[2] = {0, 0};
    AnsiToWide(a, w, 2);
    ch = w[0];
  }
  return ch ? ch : L'?';
}

// Finds the key and the modifiers that type ch in the current layout. The modifier bits are the
// program's own: 1 Ctrl, 2 Shift, 4 Alt, and 128 for a key that is neither a letter nor a digit.
// On a US layout 'A' gives key 0x41 with modifiers 2, and '?' gives key 0xBF with 2 + 128 = 130.
UINT NuCharToKey(wchar_t ch, int* mods) {
  HKL layout = GetKeyboardLayout(0);
  SHORT r;
  if (UnicodeMode) {
    r = VkKeyScanExW(ch, layout);
  } else {
    wchar_t w[2] = {ch, 0};
    char a[4];
    WideToAnsi(w, a, sizeof a);
    r = VkKeyScanExA(a[0], layout);
  }
  // -1 means that no key of the layout types the character. It must be tested before the bytes are
  // split, or it would pass as key 0xFF with all modifiers.
  if (r == -1) {
    if (mods) *mods = 0;
    return 0;
  }
  UINT vk = r & 0xFF;
  int sys = (r >> 8) & 0xFF;
  int m = 0;
  // The system numbers Shift 1 and Ctrl 2, the result the other way round, so the two bits are
  // exchanged; Alt has the value 4 in both.
  if (sys & 1) m |= 2;  // Shift
  if (sys & 2) m |= 1;  // Ctrl
  if (sys & 4) m |= 4;  // Alt
  // Key codes of letters and digits equal their ASCII characters, so a comparison with 'A'..'Z'
  // and '0'..'9' is enough to tell them from the rest.
  if (!((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) m |= 128;
  if (mods) *mods = m;
  return vk;
}

// Translates a key under the present keyboard state, Shift and the other modifiers included.
// Answers the system's count: negative for a dead key, 0 for no character, else the number of
// characters. The count can be larger than what buf holds, so use the terminated text and not the
// count for its length.
int NuKeyToText(UINT vk, wchar_t* buf, int cap) {
  if (!buf || cap < 1) return 0;
  buf[0] = 0;
  BYTE state[256];
  if (!GetKeyboardState(state)) return 0;
  UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  if (UnicodeMode) {
    int n = ToUnicode(vk, scan, state, buf, cap, 0);
    if (n < 1) {
      buf[0] = 0;
    } else {
      // ToUnicode does not promise a terminator, so one is set here. When the answer fills the
      // buffer, its last character gives way: with cap 2 and n 2, buf[1] becomes 0 and one
      // character is left.
      buf[n < cap ? n : cap - 1] = 0;
    }
    return n;
  }
  WORD two = 0;
  int n = ToAscii(vk, scan, state, &two, 0);
  if (n >= 1 && n < cap) {
    // ToAscii packs up to two characters into one word, the first in the low byte. The terminator
    // set at position n then drops the second byte when only one is valid.
    char a[3] = {(char)(two & 0xFF), (char)(two >> 8), 0};
    a[n] = 0;
    AnsiToWide(a, buf, cap);
  }
  return n;
}

//--- Dialogs and boxes

int NuMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  if (UnicodeMode) return MessageBoxW(owner, text, caption, type);
  // Both texts are cut when too long and null becomes empty, so the ANSI box is shown in these
  // cases too and the user's answer is not lost to a refused text.
  AText<NU_MSGBOX_MAX> t(text ? text : L"", false, true), c(caption ? caption : L"", false, true);
  return MessageBoxA(owner, t.get(), c.get(), type);
}

INT_PTR NuDialogBoxParam(HINSTANCE inst, int templ, HWND parent, DLGPROC proc, LPARAM lp) {
  if (UnicodeMode) return DialogBoxParamW(inst, MAKEINTRESOURCEW(templ), parent, proc, lp);
  return DialogBoxParamA(inst, MAKEINTRESOURCEA(templ), parent, proc, lp);
}

LRESULT NuSendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
  if (UnicodeMode) return SendDlgItemMessageW(dlg, id, msg, wp, lp);
  // The control is looked up first so that the message can go through NuSendMessage, which
  // converts texts. Passing it to the system's ANSI dialog call directly would skip that
  // conversion.
  HWND ctl = GetDlgItem(dlg, id);
  return ctl ? NuSendMessage(ctl, msg, wp, lp) : 0;
}

BOOL NuSetDlgItemText(HWND dlg, int id, const wchar_t* text) {
  if (UnicodeMode) return SetDlgItemTextW(dlg, id, text);
  HWND ctl = GetDlgItem(dlg, id);
  // A missing control and a null text both answer 0. To empty a control, pass an empty text.
  if (!ctl || !text) return 0;
  return (BOOL)NuSendMessage(ctl, WM_SETTEXT, 0, (LPARAM)text);
}

UINT NuGetDlgItemText(HWND dlg, int id, wchar_t* buf, int cap) {
  if (UnicodeMode) return GetDlgItemTextW(dlg, id, buf, cap);
  HWND ctl = GetDlgItem(dlg, id);
  if (!ctl || !buf) return 0;
  return (UINT)NuSendMessage(ctl, WM_GETTEXT, (WPARAM)cap, (LPARAM)buf);
}

BOOL NuEndDialog(HWND dlg, INT_PTR result) { return EndDialog(dlg, result); }
HWND NuGetDlgItem(HWND dlg, int id) { return GetDlgItem(dlg, id); }
int NuGetDlgCtrlID(HWND hwnd) { return GetDlgCtrlID(hwnd); }
HWND NuGetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) { return GetNextDlgTabItem(dlg, ctl, previous); }
BOOL NuSetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) { return SetDlgItemInt(dlg, id, value, isSigned); }
UINT NuGetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL isSigned) { return GetDlgItemInt(dlg, id, ok, isSigned); }
BOOL NuCheckRadioButton(HWND dlg, int first, int last, int check) { return CheckRadioButton(dlg, first, last, check); }
BOOL NuCheckDlgButton(HWND dlg, int id, UINT check) { return CheckDlgButton(dlg, id, check); }
UINT NuIsDlgButtonChecked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id); }
BOOL NuMapDialogRect(HWND dlg, RECT* r) { return MapDialogRect(dlg, r); }
BOOL NuMessageBeep(UINT type) { return MessageBeep(type); }

//--- Multimedia

/** One open-block text: a number when the id flag is set, else converted. False when too long. */
static bool MciOpenText(DWORD_PTR flags, DWORD textFlag, DWORD idFlag, const wchar_t* w, LPCSTR* out, char* buf) {
  // A field whose flag is not set may hold garbage, so it is not looked at; the caller's zeroed
  // block keeps null there. With the id flag the field holds a number in place of a pointer and is
  // taken over unconverted.
  if (!(flags & textFlag)) return true;
  if (flags & idFlag) {
    *out = reinterpret_cast<LPCSTR>(w);
    return true;
  }
  if (!w) {
    *out = nullptr;
    return true;
  }
  // The refusal comes before the conversion, so buf needs just 2 * NU_NAME_MAX bytes, which is
  // what the caller provides for each text.
  if (BoundedLen(w, NU_NAME_MAX) >= NU_NAME_MAX) return false;
  WideToAnsi(w, buf, 2 * NU_NAME_MAX);
  *out = buf;
  return true;
}

MCIERROR NuMciSendCommand(MCIDEVICEID dev, UINT msg, DWORD_PTR flags, DWORD_PTR param) {
  if (UnicodeMode) return mciSendCommandW(dev, msg, flags, param);
  // Commands without a parameter block, and MCI_PLAY, whose block holds positions but no texts,
  // can be passed on untouched. Of the other commands only MCI_OPEN is converted; the rest are
  // refused, as their blocks might carry wide texts.
  if (!param || msg == MCI_PLAY) return mciSendCommandA(dev, msg, flags, param);
  if (msg != MCI_OPEN) return NU_MCI_REFUSED;
  MCI_OPEN_PARMSW* w = reinterpret_cast<MCI_OPEN_PARMSW*>(param);
  MCI_OPEN_PARMSA a = {};
  a.dwCallback = w->dwCallback;
  char type[2 * NU_NAME_MAX], elem[2 * NU_NAME_MAX], alias[2 * NU_NAME_MAX];
  if (!MciOpenText(flags, MCI_OPEN_TYPE, MCI_OPEN_TYPE_ID, w->lpstrDeviceType, &a.lpstrDeviceType, type) ||
      !MciOpenText(flags, MCI_OPEN_ELEMENT, MCI_OPEN_ELEMENT_ID, w->lpstrElementName, &a.lpstrElementName, elem) ||
      !MciOpenText(flags, MCI_OPEN_ALIAS, 0, w->lpstrAlias, &a.lpstrAlias, alias))
    return NU_MCI_REFUSED;
  MCIERROR r = mciSendCommandA(dev, MCI_OPEN, flags, (DWORD_PTR)&a);
  // The open command answers the new device's id in the parameter block. It must be copied from
  // the ANSI block into the caller's, because later commands address the device by it.
  w->wDeviceID = a.wDeviceID;
  return r;
}

//--- Menus

HMENU NuLoadMenu(HINSTANCE inst, const wchar_t* name) {
  if (UnicodeMode) return LoadMenuW(inst, name);
  AText<NU_NAME_MAX> n(name, true);
  return n.ok() ? LoadMenuA(inst, n.get()) : nullptr;
}

/** Menu items are texts unless they are bitmaps, owner-drawn or separators (a separator's null item is no error). */
static bool MenuItemIsText(UINT flags) { return !(flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)); }

BOOL NuModifyMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, const wchar_t* item) {
  if (UnicodeMode) return ModifyMenuW(menu, pos, flags, id, item);
  // For bitmaps, owner-drawn items and separators the item argument is a handle, a data value or
  // nothing, so it is passed on as it is. Reading it as a text would follow a pointer that is
  // none.
  if (!MenuItemIsText(flags)) return ModifyMenuA(menu, pos, flags, id, reinterpret_cast<LPCSTR>(item));
  AText<NU_NAME_MAX> t(item);
  // In ANSI mode a text item needs a text: null is refused like an overlong one, and the menu
  // stays unchanged.
  if (!item || !t.ok()) return 0;
  return ModifyMenuA(menu, pos, flags, id, t.get());
}

BOOL NuAppendMenu(HMENU menu, UINT flags, UINT_PTR id, const wchar_t* item) {
  if (UnicodeMode) return AppendMenuW(menu, flags, id, item);
  if (!MenuItemIsText(flags)) return AppendMenuA(menu, flags, id, reinterpret_cast<LPCSTR>(item));
  AText<NU_NAME_MAX> t(item);
  // Same rule as in NuModifyMenu: no item is added for a null or overlong text.
  if (!item || !t.ok()) return 0;
  return AppendMenuA(menu, flags, id, t.get());
}

BOOL NuSetMenuItemInfo(HMENU menu, UINT item, BOOL byPos, const MENUITEMINFOW* mii) {
  if (UnicodeMode) return SetMenuItemInfoW(menu, item, byPos, mii);
  MENUITEMINFOA a;
  // Guards the block copy below: 48 bytes on 32-bit systems and 80 on 64-bit ones, equal for both
  // forms. If one form changed its size, the build would stop here.
  static_assert(sizeof a == NU_BY_ARCH(48, 80) && sizeof a == sizeof *mii, "the menu item structures share one layout");
  memcpy(&a, mii, sizeof a);
  a.cbSize = sizeof a;
  // Type data that the mask does not name is never read, so it is neither converted nor refused.
  bool hasText = (mii->fMask & (MIIM_TYPE | MIIM_STRING)) && mii->dwTypeData &&
                 !(mii->fType & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR));
  // Without a text AText gets null, stays ok and is not used; dwTypeData then keeps the value
  // copied from the caller, which may be a bitmap handle or item data.
  AText<NU_NAME_MAX> t(hasText ? mii->dwTypeData : nullptr);
  if (hasText) {
    if (!t.ok()) return 0;
    a.dwTypeData = t.mut();
    // The length has to be that of the converted text, as on a double-byte page the number of
    // bytes can exceed the number of wide characters.
    a.cch = (UINT)strlen(t.get());
  }
  return SetMenuItemInfoA(menu, item, byPos, &a);
}

BOOL NuDestroyMenu(HMENU menu) { return DestroyMenu(menu); }
BOOL NuRemoveMenu(HMENU menu, UINT pos, UINT flags) { return RemoveMenu(menu, pos, flags); }
HMENU NuGetMenu(HWND hwnd) { return GetMenu(hwnd); }
HMENU NuGetSubMenu(HMENU menu, int pos) { return GetSubMenu(menu, pos); }
int NuGetMenuItemCount(HMENU menu) { return GetMenuItemCount(menu); }
UINT NuGetMenuItemID(HMENU menu, int pos) { return GetMenuItemID(menu, pos); }
DWORD NuCheckMenuItem(HMENU menu, UINT id, UINT check) { return CheckMenuItem(menu, id, check); }
BOOL NuEnableMenuItem(HMENU menu, UINT id, UINT enable) { return EnableMenuItem(menu, id, enable); }
BOOL NuTrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, TPMPARAMS* tpm) {
  return TrackPopupMenuEx(menu, flags, x, y, hwnd, tpm);
}
BOOL NuDrawMenuBar(HWND hwnd) { return DrawMenuBar(hwnd); }

//--- Cursors and scroll bars

HCURSOR NuLoadCursor(HINSTANCE inst, const wchar_t* name) {
  if (UnicodeMode) return LoadCursorW(inst, name);
  // Without a module the system's own cursors are meant, which are named by number. Such numbers
  // go through unconverted; only a name in a module's resources is converted.
  if (!inst || IsAtom(name)) return LoadCursorA(inst, reinterpret_cast<LPCSTR>(name));
  AText<NU_NAME_MAX> n(name);
  return n.ok() && n.get() ? LoadCursorA(inst, n.get()) : nullptr;
}

BOOL NuDestroyCursor(HCURSOR c) { return DestroyCursor(c); }
HCURSOR NuSetCursor(HCURSOR c) { return SetCursor(c); }
BOOL NuGetCursorPos(POINT* p) { return GetCursorPos(p); }
BOOL NuSetScrollRange(HWND hwnd, int bar, int lo, int hi, BOOL redraw) { return SetScrollRange(hwnd, bar, lo, hi, redraw); }
int NuSetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* si, BOOL redraw) { return SetScrollInfo(hwnd, bar, si, redraw); }
int NuSetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) { return SetScrollPos(hwnd, bar, pos, redraw); }
BOOL NuShowScrollBar(HWND hwnd, int bar, BOOL show) { return ShowScrollBar(hwnd, bar, show); }

//--- Time, hooks, timers

void NuGetLocalTime(SYSTEMTIME* st) { GetLocalTime(st); }
DWORD NuGetTickCount() { return GetTickCount(); }
BOOL NuQueryPerformanceCounter(LARGE_INTEGER* c) { return QueryPerformanceCounter(c); }
BOOL NuQueryPerformanceFrequency(LARGE_INTEGER* f) { return QueryPerformanceFrequency(f); }
// No callback is given, so the timer reports through WM_TIMER messages and fires only while the
// message loop runs.
UINT_PTR NuSetTimer(HWND hwnd, UINT_PTR id, UINT ms) { return SetTimer(hwnd, id, ms, nullptr); }
BOOL NuKillTimer(HWND hwnd, UINT_PTR id) { return KillTimer(hwnd, id); }
HWND NuSetCapture(HWND hwnd) { return SetCapture(hwnd); }
BOOL NuReleaseCapture() { return ReleaseCapture(); }
HHOOK NuSetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE mod, DWORD threadId) {
  return SetWindowsHookExA(idHook, proc, mod, threadId);
}
BOOL NuUnhookWindowsHookEx(HHOOK hook) { return UnhookWindowsHookEx(hook); }
LRESULT NuCallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp) { return CallNextHookEx(hook, code, wp, lp); }

//--- HTML help

typedef HWND(WINAPI* HtmlHelpWFn)(HWND, LPCWSTR, UINT, DWORD_PTR);
typedef HWND(WINAPI* HtmlHelpAFn)(HWND, LPCSTR, UINT, DWORD_PTR);

/** The help control, loaded on first use (thread-safe static initialisation). */
static HMODULE HelpControl() {
  // The library is loaded once and stays loaded until the process ends, so the entry points kept
  // below remain valid. A failed load is remembered as well and not tried again.
  static HMODULE h = NuLoadLibrary(L"hhctrl.ocx");  // the ANSI form on Windows 95 to Me
  return h;
}

// The message loop offers every message to the help control: its entry points are looked up once.
static HtmlHelpWFn HelpW() {
  // If the control or its entry point is missing, null is kept and NuHtmlHelp answers null from
  // then on. The program thus runs without help instead of failing to start.
  static HtmlHelpWFn fn = HelpControl() ? reinterpret_cast<HtmlHelpWFn>(GetProcAddress(HelpControl(), "HtmlHelpW")) : nullptr;
  return fn;
}
static HtmlHelpAFn HelpA() {
  static HtmlHelpAFn fn = HelpControl() ? reinterpret_cast<HtmlHelpAFn>(GetProcAddress(HelpControl(), "HtmlHelpA")) : nullptr;
  return fn;
}

// Answers what the help control answers, and null when it could not be loaded or an argument was
// refused. In ANSI mode the call depends on the file name even for commands that do not need one.
HWND NuHtmlHelp(HWND hwnd, const wchar_t* file, UINT command, DWORD_PTR data) {
  if (UnicodeMode) {
    HtmlHelpWFn fn = HelpW();
    return fn ? fn(hwnd, file, command, data) : nullptr;
  }
  // Without a file name nothing is called: initialisation and pre-translation are skipped.
  if (!file) return nullptr;
  AText<NU_NAME_MAX> f(file);
  if (!f.ok()) return nullptr;
  char buf[2 * NU_NAME_MAX];
  DWORD_PTR d = data;
  // The meaning of data depends on the command. For these five it may be a text and is converted;
  // for the others it is a number or a structure and passes unchanged. A new command with a text
  // in data has to be added here, or the ANSI control would read wide characters.
  bool textData = command == HH_DISPLAY_TOPIC || command == HH_DISPLAY_TOC || command == HH_DISPLAY_INDEX ||
                  command == HH_GET_WIN_HANDLE || command == HH_SYNC;
  if (textData && data) {
    const wchar_t* w = reinterpret_cast<const wchar_t*>(data);
    if (BoundedLen(w, NU_NAME_MAX) >= NU_NAME_MAX) return nullptr;
    WideToAnsi(w, buf, sizeof buf);
    d = (DWORD_PTR)buf;
  }
  HtmlHelpAFn fn = HelpA();
  return fn ? fn(hwnd, f.get(), command, d) : nullptr;
}

//--- Drawing

int NuGetDeviceCaps(HDC dc, int index) { return GetDeviceCaps(dc, index); }
HDC NuGetDC(HWND hwnd) { return GetDC(hwnd); }
int NuReleaseDC(HWND hwnd, HDC dc) { return ReleaseDC(hwnd, dc); }
HDC NuBeginPaint(HWND hwnd, PAINTSTRUCT* ps) { return BeginPaint(hwnd, ps); }
BOOL NuEndPaint(HWND hwnd, const PAINTSTRUCT* ps) { return EndPaint(hwnd, ps); }
HDC NuCreateCompatibleDC(HDC dc) { return CreateCompatibleDC(dc); }
BOOL NuDeleteDC(HDC dc) { return DeleteDC(dc); }
HDC NuGetWindowDC(HWND hwnd) { return GetWindowDC(hwnd); }
HBITMAP NuCreateCompatibleBitmap(HDC dc, int w, int h) { return CreateCompatibleBitmap(dc, w, h); }
BOOL NuStretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  return StretchBlt(dst, x, y, w, h, src, sx, sy, sw, sh, rop);
}
BOOL NuBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return BitBlt(dst, x, y, w, h, src, sx, sy, rop);
}
int NuSetStretchBltMode(HDC dc, int mode) { return SetStretchBltMode(dc, mode); }
int NuSetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines,
                        const void* bits, const BITMAPINFO* bmi, UINT usage) {
  return SetDIBitsToDevice(dc, x, y, w, h, sx, sy, start, lines, bits, bmi, usage);
}
int NuSetBkMode(HDC dc, int mode) { return SetBkMode(dc, mode); }
UINT NuSetTextAlign(HDC dc, UINT align) { return SetTextAlign(dc, align); }
COLORREF NuSetTextColor(HDC dc, COLORREF c) { return SetTextColor(dc, c); }
COLORREF NuSetBkColor(HDC dc, COLORREF c) { return SetBkColor(dc, c); }
HBRUSH NuCreateSolidBrush(COLORREF c) { return CreateSolidBrush(c); }
HPEN NuCreatePen(int style, int width, COLORREF c) { return CreatePen(style, width, c); }
HGDIOBJ NuSelectObject(HDC dc, HGDIOBJ obj) { return SelectObject(dc, obj); }
HGDIOBJ NuGetStockObject(int index) { return GetStockObject(index); }
BOOL NuDeleteObject(HGDIOBJ obj) { return DeleteObject(obj); }
int NuFrameRect(HDC dc, const RECT* r, HBRUSH b) { return FrameRect(dc, r, b); }
int NuFillRect(HDC dc, const RECT* r, HBRUSH b) { return FillRect(dc, r, b); }
BOOL NuRectangle(HDC dc, int l, int t, int r, int b) { return Rectangle(dc, l, t, r, b); }
BOOL NuRoundRect(HDC dc, int l, int t, int r, int b, int w, int h) { return RoundRect(dc, l, t, r, b, w, h); }
BOOL NuEllipse(HDC dc, int l, int t, int r, int b) { return Ellipse(dc, l, t, r, b); }
BOOL NuSetPixelV(HDC dc, int x, int y, COLORREF c) { return SetPixelV(dc, x, y, c); }
COLORREF NuGetPixel(HDC dc, int x, int y) { return GetPixel(dc, x, y); }
int NuScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                     UINT flags) {
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, update, updateRect, flags);
}
// Text drawing and measuring use the wide calls in both modes, as the ANSI systems support these
// few themselves. No text is converted, so drawn and measured widths belong to the same
// characters.
BOOL NuTextOut(HDC dc, int x, int y, const wchar_t* text, int n) { return TextOutW(dc, x, y, text, n); }
BOOL NuExtTextOut(HDC dc, int x, int y, UINT opts, const RECT* r, const wchar_t* text, UINT n) {
  return ExtTextOutW(dc, x, y, opts, r, text, n, nullptr);
}
BOOL NuGetTextExtentPoint32(HDC dc, const wchar_t* text, int n, SIZE* sz) {
  return GetTextExtentPoint32W(dc, text, n, sz);
}
// Ellipse takes the bounding box, so the centre is widened by r to each side: x = 10 with r = 5
// spans 5 to 15. The pen's drawing leaves out the right and bottom edge of that box, as usual in
// GDI.
BOOL NuCircle(HDC dc, int x, int y, int r) { return Ellipse(dc, x - r, y - r, x + r, y + r); }

HFONT NuCreateFont(int h, int w, int esc, int orient, int weight, DWORD italic, DWORD underline, DWORD strike,
                   DWORD charset, DWORD outPrec, DWORD clipPrec, DWORD quality, DWORD pitch, const wchar_t* face) {
  if (UnicodeMode)
    return CreateFontW(h, w, esc, orient, weight, italic, underline, strike, charset, outPrec, clipPrec, quality,
                       pitch, face);
  // Only the converted face needs room in the ANSI font description.
  if (face && BoundedLen(face, NU_FACE_MAX) >= NU_FACE_MAX) return nullptr;
  AText<NU_FACE_MAX> f(face);
  return CreateFontA(h, w, esc, orient, weight, italic, underline, strike, charset, outPrec, clipPrec, quality, pitch,
                     f.get());
}

//--- Clipboard and global memory

BOOL NuOpenClipboard(HWND hwnd) { return OpenClipboard(hwnd); }
BOOL NuCloseClipboard() { return CloseClipboard(); }
BOOL NuEmptyClipboard() { return EmptyClipboard(); }
HANDLE NuGetClipboardData(UINT fmt) { return GetClipboardData(fmt); }
// After success the memory belongs to the system and the caller must not free it; after a failure
// it still belongs to the caller.
HANDLE NuSetClipboardData(UINT fmt, HANDLE h) { return SetClipboardData(fmt, h); }
void* NuGlobalLock(HGLOBAL h) { return GlobalLock(h); }
BOOL NuGlobalUnlock(HGLOBAL h) { return GlobalUnlock(h); }
HGLOBAL NuGlobalHandle(const void* p) { return GlobalHandle(p); }
SIZE_T NuGlobalSize(HGLOBAL h) { return GlobalSize(h); }
// Null means that the block was freed; on failure the handle itself comes back.
HGLOBAL NuGlobalFree(HGLOBAL h) { return GlobalFree(h); }
void NuGlobalMemoryStatus(MEMORYSTATUS* ms) { GlobalMemoryStatus(ms); }

//--- Run-time file functions

/** A path argument: under 260 characters. */
static bool PathOk(const wchar_t* p) { return p && BoundedLen(p, NU_NAME_MAX) < NU_NAME_MAX; }

/** An ANSI path answer back in the caller's buffer; null when it does not fit whole, as the wide call answers. */
static wchar_t* PathBack(const char* a, wchar_t* buf, int cap) {
  // Converted first into a buffer of full size, so that the caller's buffer stays untouched when
  // the path does not fit. The count includes the terminator: a path of 9 characters gives n = 10
  // and needs cap 10.
  wchar_t w[2 * NU_NAME_MAX];
  int n = AnsiToWide(a, w, 2 * NU_NAME_MAX);
  if (n < 1 || n > cap) return nullptr;
  wmemcpy(buf, w, n);
  return buf;
}

wchar_t* NuGetCwd(wchar_t* buf, int cap) {
  // The limits are tested before the fork, so a capacity above NU_NAME_MAX is refused in both
  // modes alike.
  if (!buf || cap < 1 || cap > NU_NAME_MAX) return nullptr;
  if (UnicodeMode) return _wgetcwd(buf, cap);
  char a[2 * NU_NAME_MAX];
  if (!_getcwd(a, sizeof a)) return nullptr;
  return PathBack(a, buf, cap);
}

wchar_t* NuGetDCwd(int drive, wchar_t* buf, int cap) {
  if (!buf || cap < 1 || cap > NU_NAME_MAX) return nullptr;
  if (UnicodeMode) return _wgetdcwd(drive, buf, cap);
  char a[2 * NU_NAME_MAX];
  if (!_getdcwd(drive, a, sizeof a)) return nullptr;
  return PathBack(a, buf, cap);
}

// Makes rel absolute against the current folder and answers abs, or null when an argument is out
// of range or the result does not fit. The file need not exist.
wchar_t* NuFullPath(wchar_t* abs, const wchar_t* rel, int cap) {
  if (!abs || !PathOk(rel) || cap < 1 || cap > NU_NAME_MAX) return nullptr;
  if (UnicodeMode) return _wfullpath(abs, rel, cap);
  AText<NU_NAME_MAX> r(rel);
  char a[2 * NU_NAME_MAX];
  if (!_fullpath(a, r.get(), sizeof a)) return nullptr;
  return PathBack(a, abs, cap);
}

// Splits a path into the parts the caller wants and answers a flag for each part present, or -1
// for a null or overlong path. Every out may be null. No capacities are passed, so the buffers
// must have room: 3 characters for a drive such as "C:", and up to NU_NAME_MAX for each of the
// others.
int NuFnSplit(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* name, wchar_t* ext) {
  if (!PathOk(path)) return -1;
  // The parts are split into buffers of our own, so that the flags can tell which parts exist even
  // where the caller asked for some of them only.
  wchar_t d[8] = L"", di[NU_NAME_MAX] = L"", n[NU_NAME_MAX] = L"", e[NU_NAME_MAX] = L"";
  if (UnicodeMode) {
    _wsplitpath(path, d, di, n, e);
  } else {
    AText<NU_NAME_MAX> p(path);
    char ad[8], adi[2 * NU_NAME_MAX], an[2 * NU_NAME_MAX], ae[2 * NU_NAME_MAX];
    _splitpath(p.get(), ad, adi, an, ae);
    AnsiToWide(ad, d, 3);
    AnsiToWide(adi, di, NU_NAME_MAX);
    AnsiToWide(an, n, NU_NAME_MAX);
    AnsiToWide(ae, e, NU_NAME_MAX);
  }
  if (drive) wcscpy(drive, d);
  if (dir) wcscpy(dir, di);
  if (name) wcscpy(name, n);
  if (ext) wcscpy(ext, e);
  int flags = 0;
  // Wildcards are looked for in the whole path, not just in the name. "C:\lay\*.txt" gives all
  // five flags: wildcards, extension, file name, directory and drive.
  if (wcspbrk(path, L"*?")) flags |= NU_FNS_WILDCARDS;
  if (e[0]) flags |= NU_FNS_EXTENSION;
  if (n[0]) flags |= NU_FNS_FILENAME;
  if (di[0]) flags |= NU_FNS_DIRECTORY;
  if (d[0]) flags |= NU_FNS_DRIVE;
  return flags;
}

/** The run-time's find block carries three times and no packed date or reserved word: those go back. */
static void FindToWide(const struct _finddata_t& a, NuFindData* w) {
  // The two structures are not copied as a block, because the name in them differs in character
  // size. Only the name needs converting.
  w->attrib = a.attrib;
  w->time_create = a.time_create;
  w->time_access = a.time_access;
  w->time_write = a.time_write;
  w->size = a.size;
  AnsiToWide(a.name, w->name, (int)(sizeof w->name / sizeof w->name[0]));
}

// Answers a search handle or -1. A handle other than -1 has to be given back with NuFindClose,
// even when NuFindNext has reported the end.
intptr_t NuFindFirst(const wchar_t* spec, NuFindData* fd) {
  if (!PathOk(spec) || !fd) return -1;
  if (UnicodeMode) return _wfindfirst(spec, fd);
  AText<NU_NAME_MAX> s(spec);
  struct _finddata_t a;
  intptr_t h = _findfirst(s.get(), &a);
  // The block is filled only after success; otherwise the run-time has left a undefined and fd
  // keeps its former content.
  if (h != -1) FindToWide(a, fd);
  return h;
}

int NuFindNext(intptr_t h, NuFindData* fd) {
  if (!fd) return -1;
  if (UnicodeMode) return _wfindnext(h, fd);
  struct _finddata_t a;
  int r = _findnext(h, &a);
  if (r == 0) FindToWide(a, fd);
  return r;
}

int NuFindClose(intptr_t h) { return _findclose(h); }

FILE* NuFOpen(const wchar_t* name, const wchar_t* mode) {
  // Name and mode are checked before the fork, so ok() of both copies below is certain. A refused
  // argument answers null like a file that cannot be opened.
  if (!PathOk(name) || !mode || BoundedLen(mode, NU_MODE_MAX) >= NU_MODE_MAX) return nullptr;
  if (UnicodeMode) return _wfopen(name, mode);
  AText<NU_NAME_MAX> n(name);
  AText<NU_MODE_MAX> m(mode);
  return fopen(n.get(), m.get());
}

int NuFClose(FILE* f) { return fclose(f); }

int NuRemove(const wchar_t* name) {
  // A refused path answers -1 as a failed deletion does, but errno is not set. Callers that report
  // errno after a failure would show an older reason; the other path calls here behave the same
  // way.
  if (!PathOk(name)) return -1;
  if (UnicodeMode) return _wremove(name);
  AText<NU_NAME_MAX> n(name);
  return remove(n.get());
}

int NuAccess(const wchar_t* name, int mode) {
  if (!PathOk(name)) return -1;
  if (UnicodeMode) return _waccess(name, mode);
  AText<NU_NAME_MAX> n(name);
  return _access(n.get(), mode);
}

int NuMkdir(const wchar_t* name) {
  if (!PathOk(name)) return -1;
  if (UnicodeMode) return _wmkdir(name);
  AText<NU_NAME_MAX> n(name);
  return _mkdir(n.get());
}

int NuRename(const wchar_t* from, const wchar_t* to) {
  if (!PathOk(from) || !PathOk(to)) return -1;
  if (UnicodeMode) return _wrename(from, to);
  AText<NU_NAME_MAX> f(from), t(to);
  return rename(f.get(), t.get());
}

int NuOpen(const wchar_t* name, int flags, int pmode) {
  if (!PathOk(name)) return -1;
  if (UnicodeMode) return _wopen(name, flags, pmode);
  AText<NU_NAME_MAX> n(name);
  return _open(n.get(), flags, pmode);
}

int NuCreat(const wchar_t* name, int pmode) {
  if (!PathOk(name)) return -1;
  if (UnicodeMode) return _wcreat(name, pmode);
  AText<NU_NAME_MAX> n(name);
  return _creat(n.get(), pmode);
}

int NuClose(int fd) { return _close(fd); }
long NuLSeek(int fd, long off, int origin) { return _lseek(fd, off, origin); }
long NuFileLength(int fd) { return _filelength(fd); }

int NuGetFTime(int fd, FILETIME* write) {
  // Takes the system's handle behind the run-time descriptor. It still belongs to fd and must not
  // be closed separately.
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE || !write) return -1;
  return GetFileTime(h, nullptr, nullptr, write) ? 0 : -1;
}

int NuSetFTime(int fd, const FILETIME* write) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE || !write) return -1;
  // Only the time of the last write is set, the null arguments leave the other two alone. The file
  // must have been opened for writing, or the system refuses the change.
  return SetFileTime(h, nullptr, nullptr, write) ? 0 : -1;
}

//--- File stream and file helpers (chunkstream, files)

int NuRead(int fd, void* buf, unsigned n) { return _read(fd, buf, n); }
int NuWrite(int fd, const void* buf, unsigned n) { return _write(fd, buf, n); }

BOOL NuMoveFileEx(const wchar_t* from, const wchar_t* to, DWORD flags) {
  if (!PathOk(from) || !PathOk(to)) return FALSE;
  if (UnicodeMode) return MoveFileExW(from, to, flags);
  AText<NU_NAME_MAX> f(from), t(to);
  return MoveFileExA(f.get(), t.get(), flags);
}

//--- String module (str): case conversion and comparison

namespace {

/**
 * One character through a single-byte case call. Characters that do not survive the trip
 * to the ANSI page and back unchanged are left alone.
 */
wchar_t AnsiCaseChar(wchar_t ch, bool upper) {
  wchar_t w[2] = {ch, 0};
  char a[4];
  // The count without the terminator: 1 for a single-byte character, 2 for a double-byte one. The
  // zero character gives 0 and is returned unchanged below.
  int n = WideToAnsi(w, a, sizeof a) - 1;
  if (n < 1) return ch;
  wchar_t back[4];
  // A count of 2 means one character plus the terminator. A character that is missing in the ANSI
  // page turns into a substitute such as '?' and comes back different, so the original is kept
  // instead of being replaced by that substitute.
  if (AnsiToWide(a, back, 4) != 2 || back[0] != ch) return ch;
  if (upper)
    CharUpperBuffA(a, n);
  else
    CharLowerBuffA(a, n);
  if (AnsiToWide(a, back, 4) != 2) return ch;
  return back[0];
}

DWORD AnsiCaseBuff(wchar_t* s, DWORD n, bool upper) {
  if (!s) return 0;
  // Works in place and character by character, so the length never changes, and zero characters
  // inside the range do not stop it.
  for (DWORD i = 0; i < n; i++) s[i] = AnsiCaseChar(s[i], upper);
  return n;
}

}  // namespace

DWORD NuCharUpperBuff(wchar_t* s, DWORD n) {
  if (UnicodeMode) return CharUpperBuffW(s, n);
  return AnsiCaseBuff(s, n, true);
}

DWORD NuCharLowerBuff(wchar_t* s, DWORD n) {
  if (UnicodeMode) return CharLowerBuffW(s, n);
  return AnsiCaseBuff(s, n, false);
}

BOOL NuIsCharUpper(wchar_t ch) {
  if (UnicodeMode) return IsCharUpperW(ch);
  wchar_t w[2] = {ch, 0};
  char a[4];
  // Needs exactly one byte plus the terminator, as IsCharUpperA looks at a single byte. Characters
  // that take two bytes in the page count as not upper case.
  if (WideToAnsi(w, a, sizeof a) != 2) return FALSE;
  wchar_t back[4];
  if (AnsiToWide(a, back, 4) != 2 || back[0] != ch) return FALSE;
  return IsCharUpperA(a[0]);
}

// Compares by the user's locale and not by character codes, with null taken as an empty text. In
// ANSI mode an overlong text gives 0, which looks like equality, so a caller who must tell the two
// apart has to pass refused.
int NuLstrcmp(const wchar_t* a, const wchar_t* b, int ignoreCase, int* refused) {
  if (refused) *refused = 0;
  if (!a) a = L"";
  if (!b) b = L"";
  if (UnicodeMode) return ignoreCase ? lstrcmpiW(a, b) : lstrcmpW(a, b);
  AText<NU_CMP_MAX> ta(a), tb(b);
  if (!ta.ok() || !tb.ok()) {
    // Names the argument that was too long, 1 for a and 2 for b; when both are, the answer is 1.
    if (refused) *refused = ta.ok() ? 2 : 1;
    return 0;
  }
  return ignoreCase ? lstrcmpiA(ta.get(), tb.get()) : lstrcmpA(ta.get(), tb.get());
}

//--- Shell: the message loop

// Get, peek and dispatch take the wide forms in Unicode mode: the ANSI loop would turn every typed character
// outside the code page into '?'.
BOOL NuGetMessage(MSG* m, HWND hwnd, UINT first, UINT last) {
  return UnicodeMode ? GetMessageW(m, hwnd, first, last) : GetMessageA(m, hwnd, first, last);
}

BOOL NuPeekMessage(MSG* m, HWND hwnd, UINT first, UINT last, UINT remove) {
  return UnicodeMode ? PeekMessageW(m, hwnd, first, last, remove) : PeekMessageA(m, hwnd, first, last, remove);
}

LRESULT NuDispatchMessage(const MSG* m) { return UnicodeMode ? DispatchMessageW(m) : DispatchMessageA(m); }

DWORD NuGetModuleFileName(wchar_t* buf, int cap) {
  if (!buf || cap < 1) return 0;
  buf[0] = 0;
  if (UnicodeMode) {
    DWORD n = GetModuleFileNameW(nullptr, buf, (DWORD)cap);
    // The system cuts a path that does not fit and then answers the full capacity, so n equal to
    // cap already means a cut path. The text is emptied and 0 answered, so nobody opens a file
    // under half a name.
    if (n == 0 || n >= (DWORD)cap) return buf[0] = 0, 0;
    return n;
  }
  char a[2 * NU_NAME_MAX];
  DWORD n = GetModuleFileNameA(nullptr, a, sizeof a);
  // Two limits are tested: the ANSI path must fit into a, and its wide form with the terminator
  // into cap. buf was emptied at the start and stays empty on failure.
  if (n == 0 || n >= sizeof a || MultiByteToWideChar(CP_ACP, 0, a, -1, nullptr, 0) > cap) return 0;
  AnsiToWide(a, buf, cap);
  return (DWORD)wcslen(buf);
}

namespace {
/** A system folder asked in the mode's form: its length, or 0 (and an empty text) when it does not fit into cap. */
template <class Wide, class Ansi>
DWORD SystemFolder(wchar_t* buf, int cap, Wide wide, Ansi ansi) {
  if (!buf || cap < 1) return 0;
  buf[0] = 0;
  if (UnicodeMode) {
    DWORD n = wide(buf, (DWORD)cap);
    // When the folder does not fit, these system calls answer the size they need, which is at
    // least cap. Both that and a plain failure end with an empty text and 0.
    if (n == 0 || n >= (DWORD)cap) return buf[0] = 0, 0;
    return n;
  }
  char a[2 * NU_NAME_MAX];
  DWORD n = ansi(a, (DWORD)sizeof a);
  if (n == 0 || n >= sizeof a || MultiByteToWideChar(CP_ACP, 0, a, -1, nullptr, 0) > cap) return 0;
  AnsiToWide(a, buf, cap);
  return (DWORD)wcslen(buf);
}
}  // namespace

DWORD NuGetSystemDirectory(wchar_t* buf, int cap) {
  // The lambdas bring the system calls into one argument order, buffer before size, so that
  // SystemFolder can serve both this folder and the temporary one.
  return SystemFolder(buf, cap, [](wchar_t* b, DWORD n) { return (DWORD)GetSystemDirectoryW(b, n); },
                      [](char* b, DWORD n) { return (DWORD)GetSystemDirectoryA(b, n); });
}

//--- Main, clock and edit windows (shell/statwnd, shell/uhrwnd, shell/editwnd)

HICON NuLoadIcon(HINSTANCE inst, const wchar_t* name) {
  if (UnicodeMode) return LoadIconW(inst, name);
  // Same rule as in NuLoadCursor: the system's own icons and numbered resources pass unconverted,
  // and only a name inside a module is converted.
  if (!inst || IsAtom(name)) return LoadIconA(inst, reinterpret_cast<LPCSTR>(name));
  AText<NU_NAME_MAX> n(name);
  return n.ok() && n.get() ? LoadIconA(inst, n.get()) : nullptr;
}

//--- Dialog engine, info box and menus

int NuGetClassName(HWND hwnd, wchar_t* buf, int cap) {
  if (!buf || cap < 1) return 0;
  if (UnicodeMode) return GetClassNameW(hwnd, buf, cap);
  char a[2 * NU_NAME_MAX];
  int n = GetClassNameA(hwnd, a, sizeof a);
  if (n < 1) {
    buf[0] = 0;
    return 0;
  }
  ToWide(a, buf, cap);
  // The length is counted anew in wide characters, as the ANSI answer counted bytes and the
  // conversion may have cut the name to cap.
  return (int)wcslen(buf);
}

//--- Layout file: the safety copy of a layout during a load

DWORD NuGetTempPath(wchar_t* buf, int cap) {
  // GetTempPath takes the size before the buffer, the reverse of the system folder call, so the
  // lambdas swap the two arguments.
  return SystemFolder(buf, cap, [](wchar_t* b, DWORD n) { return GetTempPathW(n, b); },
                      [](char* b, DWORD n) { return GetTempPathA(n, b); });
}
