/**
 * @file dlg_hgr.h The background picture dialog (menu 389, dialog 180): the picture chosen from the
 * layouts folder, its place and size in cells, how it is stored, and whether it is shown.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** The file dialog the picture is chosen with: `FileDialog` of the layout-file layer (same arguments). */
typedef int (*HgrFileDlgFn)(uint32_t title, uint32_t okText, int help, uint32_t filter, int* filterIndex,
                            const wchar_t* defExt, wchar_t* nameOut, int* existsOut, const wchar_t* given, int dirId,
                            void (*extra)(HWND), int lockMsg, int save);
/** What the dialog needs from the layers above it; start-up sets them. */
struct HgrDlgHooks {
  HgrFileDlgFn fileDialog;   // null: no picture can be chosen
  int (*scale)();            // cells per kilometre of the layout; null: no kilometre texts
  void (*redraw)(int flags);  // `RedrawWindows`; null: that one
};
/** Replaces the hooks (null: all entries null). */
void SetHgrDlgHooks(const HgrDlgHooks* hooks);

/** Menu 389: runs dialog 180 until it is closed; a real change marks the layout modified and redraws. */
void CmdBackground();
/** Dialog procedure of dialog 180: the kilometre texts and the coupled width and height. */
INT_PTR CALLBACK DlgF_SetHgrBitmap(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/**
 * Memory of a picture of w x h pixels stored in display mode 1..4 (4: its own depth bits) in hundredths
 * of a megabyte, rounded to the nearest; -1 for a picture without size or depth. 64-bit throughout.
 */
int64_t HgrMemHundredths(int64_t w, int64_t h, int mode, int bits);
/** "%d%c%02d" of hundredths with the separator into buf (cap characters); "---" below 0. */
void FormatHundredths(int64_t hundredths, wchar_t sep, wchar_t* buf, int cap);
/**
 * "= %s %s" of cells at scale cells per kilometre, in kilometres with three decimals and the separator,
 * and the unit text; "---" when scale is below 1.
 */
void HgrKmText(int cells, int scale, wchar_t sep, wchar_t* buf, int cap);
/** The other side of a kept proportion: value x (num / den), 0 when den is below 1. */
int HgrCoupled(int value, int num, int den);
