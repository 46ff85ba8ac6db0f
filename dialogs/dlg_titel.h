/**
 * @file dlg_titel.h The title screen (dialog 139) shown once at start-up: the title picture and the
 * choices to open the most recent layout, open another, go on, read the help or quit.
 */
#pragma once
#include <windows.h>

/** What the title screen needs from the layers above it; start-up sets them. */
struct TitleHooks {
  int (*recentFile)(wchar_t* buf, int command);  // `GetRecentFile`: 0 and the path of entry 272
  void (*open)(const wchar_t* name);             // `CmdOpen`; null name: the open dialog
};
/** Replaces the hooks (null: no recent file, nothing opened). */
void SetTitleHooks(const TitleHooks* hooks);

/**
 * Shows the title screen with title picture n (the number of switch TNR=, -1 the default) and does the
 * choice: 1 the user chose to quit, else 0.
 */
int ShowTitleScreen(int n);
/** Dialog procedure of dialog 139: centred in the work area, the title picture in control 281. */
INT_PTR CALLBACK DlgF_StartBild(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
