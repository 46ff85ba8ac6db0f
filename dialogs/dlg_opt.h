/** @file dlg_opt.h The option dialogs: mouse (70), editing (71), display (72), sound (182) and file options (183). */
#pragma once
#include <windows.h>

/** Mouse and pointer options (menu 393). Returns the dialog's result (2 OK). */
int EditMausOpt();
/** Editing options, the time separator and the block level mode (menu 390). Returns the dialog's result. */
int EditEditorOpt();
/**
 * The file options dialog (183; menu 391, and the extra button of the layout file dialogs); parent may
 * be 0. Returns the result of setting the autosave (0), or the dialog's result when it was not OK.
 */
int EditDateiOpt(HWND parent);
/** The file dialogs' extra button: `EditDateiOpt` over that dialog. */
void DateiOptButton(HWND dlg);
/** Sound options (menu 397); afterwards every train's running sound is assigned anew. */
int EditSoundOpt();
/** Display options, train and element labels, frame rate and loaded zoom (menu 340). */
int EditAnzeigeOpt();

/** The procedure of dialog 183: Ctrl+F2..F5 set the trace level; everything else as `DlgF_Einfach`. */
INT_PTR CALLBACK DlgF_DateiOpt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/**
 * What the option and hot-key dialogs need of the layers above them: the file module's options, the
 * frame rate and the hot-key table (the functions of the same names). A null member reads as 0 or off
 * and sets nothing; the hot-key table then has no bindings and refuses every change.
 */
struct OptAppHooks {
  int (*getIniOnExit)();
  void (*setIniOnExit)(int on);
  int (*getFileDlgStyle)();
  int (*setFileDlgStyle)(int c);
  int (*optWarnBlank)(int mode);
  int (*optAddOnList)(int mode);
  int (*netEmbedFiles)(int mode);
  int (*optRecentFiles)(int count, int test);
  int (*getBackupCount)();
  int (*setBackupCount)(int n);
  int (*getAutoSave)(int* interval);
  int (*setAutoSave)(int options, int interval);
  int (*setFrameRate)(int value);
  int (*getHotKey)(int entry, int* mods1, int* key1, int* key2, int* mods2);
  int (*setHotKey)(int entry, int first, int mods, int key);
  int (*hotKeyText)(int mods, int key, wchar_t* buf, int longForm, int cap);
  const wchar_t* (*keyName)(int vk, int longForm);
};
/** Sets the hooks (copied; null: none). */
void SetOptAppHooks(const OptAppHooks* hooks);
/** The hooks in force. */
const OptAppHooks& GetOptAppHooks();

/** Redraws after an option changed (`RedrawWindows`); a test records them instead. Null puts it back. */
typedef void (*OptRedrawFn)(int flags);
OptRedrawFn SetOptRedrawHook(OptRedrawFn fn);
