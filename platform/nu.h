/**
 * @file nu.h The system-call layer: every system call that passes text goes through one wrapper here.
 * Calls that pass no text may be made directly: the wide or ANSI choice only matters where text passes.
 */
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <cstdio>
#include <io.h>

/** 1 = wide system calls (NT family), 0 = ANSI calls with code-page conversion (Windows 95..Me). */
extern int UnicodeMode;

/** Limits of the ANSI-mode conversion buffers, in characters (a text must be shorter). */
enum NuLimit {
  NU_NAME_MAX = 260,     // names and paths
  NU_TEXT_MAX = 32000,   // window and list texts
  NU_MSGBOX_MAX = 520,   // message-box texts are cut to 519
  NU_LOCALE_MAX = 1000,  // locale answers
  NU_PROFILE_MAX = 521,  // profile answers (buffer size must stay below)
  NU_FACE_MAX = 32,      // font face names
  NU_MODE_MAX = 20,      // file-open modes, default extensions
};

/** MCI's error for an unsupported function: the answer to every refused MCI call. */
const MCIERROR NU_MCI_REFUSED = 274;

/** Sets `UnicodeMode` from a version code of `GetWinVersion` (1..3 ANSI, 4 and above wide, 0 ANSI). */
void NuSetMode(int winVersionCode);
/** Start of the layer: creates the global lock of the emulated `NuLock` in ANSI mode. */
void NuInit();
/** End of the layer: deletes the global lock. */
void NuExit();

//--- System
DWORD NuGetLastError();
void NuGetSystemInfo(SYSTEM_INFO* si);
int NuGetSystemMetrics(int index);
int NuMulDiv(int a, int b, int c);
/** The command line, always in the wide form. */
const wchar_t* NuGetCommandLine();
/** In ANSI mode only SPI_GETWORKAREA is passed on; every other action returns 0. */
BOOL NuSystemParametersInfo(UINT action, UINT param, void* pv, UINT winIni);

//--- Window classes and windows
ATOM NuRegisterClassEx(const WNDCLASSEXW* wc);
HWND NuCreateWindow(const wchar_t* cls, const wchar_t* title, DWORD style, int x, int y, int w, int h,
                    HWND parent, HMENU menu, HINSTANCE inst, void* param);
HWND NuCreateWindowEx(DWORD exStyle, const wchar_t* cls, const wchar_t* title, DWORD style, int x, int y,
                      int w, int h, HWND parent, HMENU menu, HINSTANCE inst, void* param);
BOOL NuSetWindowText(HWND hwnd, const wchar_t* text);
int NuGetWindowText(HWND hwnd, wchar_t* buf, int cap);
LRESULT NuDefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
BOOL NuPostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
BOOL NuDestroyWindow(HWND hwnd);
BOOL NuShowWindow(HWND hwnd, int cmd);
BOOL NuUpdateWindow(HWND hwnd);
BOOL NuBringWindowToTop(HWND hwnd);
BOOL NuEnableWindow(HWND hwnd, BOOL enable);
BOOL NuIsWindowEnabled(HWND hwnd);
BOOL NuGetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
BOOL NuGetClientRect(HWND hwnd, RECT* r);
BOOL NuGetWindowRect(HWND hwnd, RECT* r);
BOOL NuMoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
BOOL NuClientToScreen(HWND hwnd, POINT* p);
BOOL NuScreenToClient(HWND hwnd, POINT* p);
HWND NuGetDesktopWindow();
HWND NuGetActiveWindow();
HWND NuSetActiveWindow(HWND hwnd);
HWND NuGetFocus();
HWND NuSetFocus(HWND hwnd);
BOOL NuInvalidateRect(HWND hwnd, const RECT* r, BOOL erase);
BOOL NuValidateRect(HWND hwnd, const RECT* r);
void NuPostQuitMessage(int code);
/** Always the ANSI form (window data words carry no text). */
LONG NuGetWindowLong(HWND hwnd, int index);
LONG NuSetWindowLong(HWND hwnd, int index, LONG value);

//--- Messages
/** SendMessage; in ANSI mode converts the texts of the text, tooltip and list messages. */
LRESULT NuSendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

//--- Processes and libraries
/** Starts a program from its command line only: no application name, inheritance, environment or folder. */
BOOL NuCreateProcess(wchar_t* cmdLine, DWORD flags, STARTUPINFOW* si, PROCESS_INFORMATION* pi);
BOOL NuGetExitCodeProcess(HANDLE h, DWORD* code);
void NuInitCommonControls();
HACCEL NuLoadAccelerators(HINSTANCE inst, const wchar_t* name);
HMODULE NuLoadLibrary(const wchar_t* name);
/** GetModuleHandle: null names the program's own module (its resources). */
HMODULE NuGetModuleHandle(const wchar_t* name);
BOOL NuFreeLibrary(HMODULE h);
/** The procedure name comes in UTF-16 and is always converted: the system has only the ANSI form. */
FARPROC NuGetProcAddress(HMODULE h, const wchar_t* name);
/** The last visible window without parent among the windows of a thread, 0 when there is none. */
HWND FindThreadTopWindow(DWORD threadId);

//--- Common dialogs
BOOL NuChooseColor(CHOOSECOLORW* cc);
BOOL NuChooseFont(CHOOSEFONTW* cf);
/** Open (save = 0) or save (save = 1) file dialog; the wide call only in Unicode mode with OFN_EXPLORER. */
BOOL NuGetFileName(OPENFILENAMEW* ofn, int save);

//--- Locale and code pages
LANGID NuGetUserDefaultLangID();
LCID NuGetUserDefaultLCID();
/** A buffer of more than 1,000 characters fails with last error 122 in ANSI mode. */
int NuGetLocaleInfo(LCID lcid, LCTYPE type, wchar_t* buf, int cap);
/** 0 page rejected by the system, 2 a page this layer does not convert (65000, 65001, 50000 up), 1 otherwise. */
int CodePageClass(int cp);

//--- Profile strings
DWORD NuGetProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* def, wchar_t* buf, DWORD cap);
DWORD NuGetPrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* def, wchar_t* buf,
                                DWORD cap, const wchar_t* file);
UINT NuGetPrivateProfileInt(const wchar_t* section, const wchar_t* key, INT def, const wchar_t* file);

//--- Keyboard and input
BOOL NuGetInputState();
DWORD NuGetQueueStatus(UINT flags);
SHORT NuGetKeyState(int vk);
SHORT NuGetAsyncKeyState(int vk);
BOOL NuIsTextUnicode(const void* buf, int size, int* result);
/** The character of a virtual key in the calling thread's layout; '?' when there is none. */
wchar_t NuKeyToChar(UINT vk);
/** The virtual key producing ch (0: none); mods gets 2 Shift, 1 Ctrl, 4 Alt, +128 when not A..Z or 0..9. */
UINT NuCharToKey(wchar_t ch, int* mods);
/** The text a key produces in the current keyboard state; returns the system's count. */
int NuKeyToText(UINT vk, wchar_t* buf, int cap);

//--- Dialogs and boxes
/** Text and caption longer than 519 characters are cut in ANSI mode; null becomes an empty text. */
int NuMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
/** Dialog from a template given by number. */
INT_PTR NuDialogBoxParam(HINSTANCE inst, int templ, HWND parent, DLGPROC proc, LPARAM lp);
LRESULT NuSendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp);
BOOL NuSetDlgItemText(HWND dlg, int id, const wchar_t* text);
UINT NuGetDlgItemText(HWND dlg, int id, wchar_t* buf, int cap);
BOOL NuEndDialog(HWND dlg, INT_PTR result);
HWND NuGetDlgItem(HWND dlg, int id);
int NuGetDlgCtrlID(HWND hwnd);
HWND NuGetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
BOOL NuSetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned);
UINT NuGetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL isSigned);
BOOL NuCheckRadioButton(HWND dlg, int first, int last, int check);
BOOL NuCheckDlgButton(HWND dlg, int id, UINT check);
UINT NuIsDlgButtonChecked(HWND dlg, int id);
BOOL NuMapDialogRect(HWND dlg, RECT* r);
BOOL NuMessageBeep(UINT type);

//--- Multimedia
MCIERROR NuMciSendCommand(MCIDEVICEID dev, UINT msg, DWORD_PTR flags, DWORD_PTR param);

//--- Menus
HMENU NuLoadMenu(HINSTANCE inst, const wchar_t* name);
BOOL NuModifyMenu(HMENU menu, UINT pos, UINT flags, UINT_PTR id, const wchar_t* item);
BOOL NuAppendMenu(HMENU menu, UINT flags, UINT_PTR id, const wchar_t* item);
BOOL NuSetMenuItemInfo(HMENU menu, UINT item, BOOL byPos, const MENUITEMINFOW* mii);
BOOL NuDestroyMenu(HMENU menu);
BOOL NuRemoveMenu(HMENU menu, UINT pos, UINT flags);
HMENU NuGetMenu(HWND hwnd);
HMENU NuGetSubMenu(HMENU menu, int pos);
int NuGetMenuItemCount(HMENU menu);
UINT NuGetMenuItemID(HMENU menu, int pos);
DWORD NuCheckMenuItem(HMENU menu, UINT id, UINT check);
BOOL NuEnableMenuItem(HMENU menu, UINT id, UINT enable);
BOOL NuTrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, TPMPARAMS* tpm);
BOOL NuDrawMenuBar(HWND hwnd);

//--- Cursors and scroll bars
HCURSOR NuLoadCursor(HINSTANCE inst, const wchar_t* name);
BOOL NuDestroyCursor(HCURSOR c);
HCURSOR NuSetCursor(HCURSOR c);
BOOL NuGetCursorPos(POINT* p);
BOOL NuSetScrollRange(HWND hwnd, int bar, int lo, int hi, BOOL redraw);
int NuSetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* si, BOOL redraw);
int NuSetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
BOOL NuShowScrollBar(HWND hwnd, int bar, BOOL show);

//--- Time, hooks, timers
void NuGetLocalTime(SYSTEMTIME* st);
DWORD NuGetTickCount();
BOOL NuQueryPerformanceCounter(LARGE_INTEGER* c);
BOOL NuQueryPerformanceFrequency(LARGE_INTEGER* f);
UINT_PTR NuSetTimer(HWND hwnd, UINT_PTR id, UINT ms);
BOOL NuKillTimer(HWND hwnd, UINT_PTR id);
HWND NuSetCapture(HWND hwnd);
BOOL NuReleaseCapture();
/** Always the ANSI form. */
HHOOK NuSetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE mod, DWORD threadId);
BOOL NuUnhookWindowsHookEx(HHOOK hook);
LRESULT NuCallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp);

//--- HTML help
/** HtmlHelp; the help control is loaded on first use. 0 when it cannot be loaded. */
HWND NuHtmlHelp(HWND hwnd, const wchar_t* file, UINT command, DWORD_PTR data);

//--- Drawing
int NuGetDeviceCaps(HDC dc, int index);
HDC NuGetDC(HWND hwnd);
int NuReleaseDC(HWND hwnd, HDC dc);
HDC NuBeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL NuEndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC NuCreateCompatibleDC(HDC dc);
BOOL NuDeleteDC(HDC dc);
HDC NuGetWindowDC(HWND hwnd);
HBITMAP NuCreateCompatibleBitmap(HDC dc, int w, int h);
BOOL NuStretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL NuBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
int NuSetStretchBltMode(HDC dc, int mode);
int NuSetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines,
                        const void* bits, const BITMAPINFO* bmi, UINT usage);
int NuSetBkMode(HDC dc, int mode);
UINT NuSetTextAlign(HDC dc, UINT align);
COLORREF NuSetTextColor(HDC dc, COLORREF c);
COLORREF NuSetBkColor(HDC dc, COLORREF c);
HBRUSH NuCreateSolidBrush(COLORREF c);
HPEN NuCreatePen(int style, int width, COLORREF c);
HGDIOBJ NuSelectObject(HDC dc, HGDIOBJ obj);
HGDIOBJ NuGetStockObject(int index);
BOOL NuDeleteObject(HGDIOBJ obj);
int NuFrameRect(HDC dc, const RECT* r, HBRUSH b);
int NuFillRect(HDC dc, const RECT* r, HBRUSH b);
BOOL NuRectangle(HDC dc, int l, int t, int r, int b);
BOOL NuRoundRect(HDC dc, int l, int t, int r, int b, int w, int h);
BOOL NuEllipse(HDC dc, int l, int t, int r, int b);
BOOL NuSetPixelV(HDC dc, int x, int y, COLORREF c);
COLORREF NuGetPixel(HDC dc, int x, int y);
int NuScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                     UINT flags);
/** Always the wide forms, which Windows 95 to Me offer too. */
BOOL NuTextOut(HDC dc, int x, int y, const wchar_t* text, int n);
BOOL NuExtTextOut(HDC dc, int x, int y, UINT opts, const RECT* r, const wchar_t* text, UINT n);
BOOL NuGetTextExtentPoint32(HDC dc, const wchar_t* text, int n, SIZE* sz);
/** Ellipse(x - r, y - r, x + r, y + r). */
BOOL NuCircle(HDC dc, int x, int y, int r);
/** The face name must be under 32 characters. */
HFONT NuCreateFont(int h, int w, int esc, int orient, int weight, DWORD italic, DWORD underline, DWORD strike,
                   DWORD charset, DWORD outPrec, DWORD clipPrec, DWORD quality, DWORD pitch, const wchar_t* face);

//--- Clipboard and global memory
BOOL NuOpenClipboard(HWND hwnd);
BOOL NuCloseClipboard();
BOOL NuEmptyClipboard();
HANDLE NuGetClipboardData(UINT fmt);
HANDLE NuSetClipboardData(UINT fmt, HANDLE h);
void* NuGlobalLock(HGLOBAL h);
BOOL NuGlobalUnlock(HGLOBAL h);
HGLOBAL NuGlobalHandle(const void* p);
SIZE_T NuGlobalSize(HGLOBAL h);
/** Frees a global block the clipboard did not take; null when freed. */
HGLOBAL NuGlobalFree(HGLOBAL h);
void NuGlobalMemoryStatus(MEMORYSTATUS* ms);

//--- Run-time file functions (paths under 260 characters, else -1 or null)
/** The find-file block in its wide form. */
typedef struct _wfinddata_t NuFindData;
wchar_t* NuGetCwd(wchar_t* buf, int cap);
wchar_t* NuGetDCwd(int drive, wchar_t* buf, int cap);
wchar_t* NuFullPath(wchar_t* abs, const wchar_t* rel, int cap);
// Which parts a split path has.
const int NU_FNS_WILDCARDS = 1, NU_FNS_EXTENSION = 2, NU_FNS_FILENAME = 4, NU_FNS_DIRECTORY = 8, NU_FNS_DRIVE = 16;
/**
 * Splits a path; the parts given are filled (each part buffer of at least 260 characters). Answers the
 * `NU_FNS_*` bits of the parts found, -1 for a path of 260 characters or more.
 */
int NuFnSplit(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* name, wchar_t* ext);
intptr_t NuFindFirst(const wchar_t* spec, NuFindData* fd);
int NuFindNext(intptr_t h, NuFindData* fd);
int NuFindClose(intptr_t h);
FILE* NuFOpen(const wchar_t* name, const wchar_t* mode);
int NuFClose(FILE* f);
int NuRemove(const wchar_t* name);
int NuAccess(const wchar_t* name, int mode);
int NuRename(const wchar_t* from, const wchar_t* to);
/** Makes one folder (`_wmkdir`); 0 made, -1 failed (also when it exists). */
int NuMkdir(const wchar_t* name);
int NuOpen(const wchar_t* name, int flags, int pmode);
int NuCreat(const wchar_t* name, int pmode);
int NuClose(int fd);
long NuLSeek(int fd, long off, int origin);
long NuFileLength(int fd);
int NuGetFTime(int fd, FILETIME* write);
int NuSetFTime(int fd, const FILETIME* write);

//--- File stream and file helpers (chunkstream, files)
/** Reads up to n bytes from a run-time file handle; the count read, 0 at end, -1 on error. */
int NuRead(int fd, void* buf, unsigned n);
/** Writes n bytes to a run-time file handle; the count written, -1 on error. */
int NuWrite(int fd, const void* buf, unsigned n);
/** MoveFileEx: moves or renames a file; non-zero on success (both paths under 260 characters). */
BOOL NuMoveFileEx(const wchar_t* from, const wchar_t* to, DWORD flags);

//--- String module (str): case conversion and comparison
/** Limit of the ANSI-mode comparison in characters: a text must be shorter. */
const int NU_CMP_MAX = 361;
/** CharUpperBuff: the wide call in Unicode mode, else character by character through the single-byte call. */
DWORD NuCharUpperBuff(wchar_t* s, DWORD n);
/** CharLowerBuff, in the same two forms as `NuCharUpperBuff`. */
DWORD NuCharLowerBuff(wchar_t* s, DWORD n);
/** IsCharUpper; in ANSI mode a character without a single-byte form is not upper case. */
BOOL NuIsCharUpper(wchar_t ch);
/**
 * lstrcmp (ignoreCase 0) or lstrcmpi. In ANSI mode both texts are converted first; a text of
 * `NU_CMP_MAX` characters or more is refused: refused gets 1 (first text) or 2 (second) and the
 * answer is 0. refused gets 0 otherwise. A null text counts as empty.
 */
int NuLstrcmp(const wchar_t* a, const wchar_t* b, int ignoreCase, int* refused);

//--- Shell: the message loop
/** GetMessage in the form of the text mode, so that typed characters outside the ANSI code page survive. */
BOOL NuGetMessage(MSG* m, HWND hwnd, UINT first, UINT last);
/** PeekMessage in the form of the text mode. */
BOOL NuPeekMessage(MSG* m, HWND hwnd, UINT first, UINT last, UINT remove);
/** DispatchMessage in the form of the text mode. */
LRESULT NuDispatchMessage(const MSG* m);
/** The path of the running program's file; 0 when it does not fit into cap characters. */
DWORD NuGetModuleFileName(wchar_t* buf, int cap);

//--- Main, clock and edit windows (shell/statwnd, shell/uhrwnd, shell/editwnd)
/** LoadIcon; a resource number or a name. */
HICON NuLoadIcon(HINSTANCE inst, const wchar_t* name);

//--- Dialog engine, info box and menus
/** The class name of a window; the length copied, 0 on failure. */
int NuGetClassName(HWND hwnd, wchar_t* buf, int cap);

//--- Layout file: the safety copy of a layout during a load
/** GetTempPath: the temporary folder with its trailing backslash; 0 when it does not fit into cap characters. */
DWORD NuGetTempPath(wchar_t* buf, int cap);
/** GetSystemDirectory: the system folder without a trailing backslash; 0 when it does not fit into cap characters. */
DWORD NuGetSystemDirectory(wchar_t* buf, int cap);
