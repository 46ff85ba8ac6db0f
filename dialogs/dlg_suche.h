/** @file dlg_suche.h Finding layout texts and elements (menu commands 325, 326, 327). */
#pragma once

/** Finds a text: 1 asks for it (dialog 18), 2 searches again for history entry 0. Needs an active edit window. */
void SucheText(int mode);
/** Finds a cell holding one of the palette keys' symbols: 1 asks (dialog 20), 2 searches again. */
void SucheElement(int mode);
/** Find next (menu command 327): repeats the last kind of search from the cursor; nothing before any search. */
void SucheWeiter();

/** Entries of the search history. */
const int SUCH_HIST_MAX = 20;
/** History entry n (0 newest .. 19); null outside that range, empty when unused. */
const wchar_t* GetSuchText(int n);
/** Puts a text on top of the history (leading characters 1..32 dropped, cut to 32); null empties it. */
void AddSuchText(const wchar_t* text);
/** The element search option word (key "SuchSym", default 1): key bits 0..9 and the `FindNextSym` flags. */
unsigned GetSuchElemOpt();
void SetSuchElemOpt(unsigned word);
/** Bits of the text search option word. */
enum SuchTextOpt {
  STO_LAYOUT = 1,      // layout texts (clear: info texts)
  STO_FROM_START = 4,  // start at the beginning of the layout
  STO_CASE = 8,        // match case
  STO_EQUIV = 16,      // equivalent characters are equal
  STO_WORDS = 32,      // whole words only
};
/** The text search option bits (key "E", default 1). */
unsigned GetSuchTextOpt();
void SetSuchTextOpt(unsigned bits);
/** The kind of the last search: 0 none yet, 1 text, 2 element. */
int GetSuchKind();
