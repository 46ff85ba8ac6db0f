/** @file dlg_netpw.h The two dialogs of the layout password: the question (161) and the change (162). */
#pragma once

/** Templates of the dialogs. */
const int NETPW_DLG_ASK = 161;
const int NETPW_DLG_CHANGE = 162;
/** The password field of both dialogs. */
const int NETPW_FIELD = 140;

/**
 * Runs dialog templ (161 or 162) on `DlgF_Einfach`. text (cap characters, terminator included) is the
 * field's start and, after OK, what was typed, blanks trimmed; focus is the control focused at the
 * start, -1 none. Returns 2 OK, 1 for any other ending (also when the template is neither).
 */
int RunNetPwDialog(int templ, int focus, wchar_t* text, int cap);
