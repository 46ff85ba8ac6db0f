/** @file dlg_suche.h Finding layout texts and elements. */
#pragma once

/** Finds a layout text: 1 asks for it (dialog 18), 2 searches again for the last one. */
void SucheText(int mode);

/** Entries of the search history. */
const int SUCH_HIST_MAX = 20;
/** History entry n (0 newest .. 19); null outside that range, empty when unused. */
const wchar_t* GetSuchText(int n);
/** Puts a text on top of the history (leading characters 1..32 dropped, cut to 32); null empties it. */
void AddSuchText(const wchar_t* text);
/** The element search option word (key "SuchSym", default 1). */
unsigned GetSuchElemOpt();
void SetSuchElemOpt(unsigned word);
/** The text search option bits (key "E", default 1). */
unsigned GetSuchTextOpt();
void SetSuchTextOpt(unsigned bits);
