/** @file dlg_netz.h The layout scale and raster grid dialog (65). */
#pragma once

/**
 * Where the dialog reads and writes the layout's scale, and how it redraws. The scale lives with the
 * layout file's settings, a layer above the dialogs, so start-up puts its functions here.
 */
struct NetParamHooks {
  int (*getScale)();            // cells per kilometre
  int (*setScale)(int scale);   // sets the speed constant and retimes the trains; 0 done
  void (*redraw)(int flags);    // `RedrawWindows`
};
/** Replaces the hooks (null: scale from the trains' speed constant, `RedrawWindows`). */
void SetNetParamHooks(const NetParamHooks* hooks);

/** Edits the layout's scale and raster grid (menu 388 and the end of the new-layout command). */
void EditNetzParam();
