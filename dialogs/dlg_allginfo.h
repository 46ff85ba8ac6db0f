/**
 * @file dlg_allginfo.h The layout's three general information texts (menu 307, dialog 24): two lines of
 * up to 80 characters and a free text of up to 20000, with characters left, copy and paste.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** Most characters of the free text (slot 2), without its 0. */
const int ALLG_TEXT_MAX = 20000;

/** Records slot 2's length plus one for the layout file's general chunk (a layer above); start-up sets it. */
typedef void (*AllgInfoLenFn)(uint32_t len);
void SetAllgInfoLenHook(AllgInfoLenFn fn);

/** Dialog procedure of dialog 24: characters left of edit 142, copy 104 and paste 105 as three lines. */
INT_PTR CALLBACK DlgF_EditAllgInfo(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/**
 * Menu 307. OK stores slots 0 and 2 and marks the layout modified; a changed slot 1 is stored without
 * a question while it holds its default (text 11062), else only after Yes to question 318.
 */
void EditAllgInfo();
