/**
 * @file userbank.h The layout's own pictures: user-symbol banks, graphic-symbol sets and user
 * element-graphic files, loaded from the files the data-file tables name.
 */
#pragma once

/** Result codes of the loaders. */
enum UserBankResult {
  UB_OK = 0,
  UB_MISSING = 3,     // empty name, nothing loaded, or the file cannot be opened
  UB_OUT_OF_MEMORY = 5,
  UB_BAD_FILE = 6,     // an older bank file without its text header's end mark, or unreadable
  UB_READER_BUSY = 9,  // the reader was already open
  UB_BAD_NUMBER = 11,
  UB_NOT_UZ1 = 12,    // sets and element graphics come only as "uz1" files
};

/** (Re)loads user-symbol bank n (0..109) from the named file in the layouts folder; UserBankResult. */
int LoadUserBank(int n, const wchar_t* name);
/** (Re)loads graphic-symbol set n (1..20); 0, 3, 11 or 12. */
int LoadGrSymSet(int n, const wchar_t* name);
/** (Re)loads user element-graphic file n (1..60); 0, 3, 11 or 12. */
int LoadUserElemSet(int n, const wchar_t* name);

/** Empties bank n, or all 110 banks for n below 0. */
void FreeUserBank(int n);
/** Empties set n (1..20), or all for -1: 0, or 1 for another n. */
int FreeGrSymSet(int n);
/** Empties file n (1..60), or all for -1: 0, or 2 for another n. */
int FreeUserElem(int n);
