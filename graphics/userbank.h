/**
 * @file userbank.h The layout's own pictures: user-symbol banks, graphic-symbol sets and user
 * element-graphic files, loaded from the files the data-file tables name.
 */
#pragma once
#include <cstdint>

/** Result codes of the loaders. */
enum UserBankResult {
  UB_OK = 0,
  UB_MISSING = 3,     // empty name, nothing loaded, or the file cannot be opened
  UB_OUT_OF_MEMORY = 5,
  UB_BAD_FILE = 6,     // an older bank file without its text header's end mark, or unreadable; or a file
                       // none of whose pictures could be read
  UB_READER_BUSY = 9,  // the reader was already open
  UB_BAD_NUMBER = 11,
  UB_NOT_UZ1 = 12,    // sets and element graphics come only as "uz1" files
};

/** (Re)loads user-symbol bank n (0..109) from the named file in the layouts folder; UserBankResult. */
int LoadUserBank(int n, const wchar_t* name);
/** (Re)loads graphic-symbol set n (1..20); 0, 3, 6 (nothing of it readable), 11 or 12. */
int LoadGrSymSet(int n, const wchar_t* name);
/** (Re)loads user element-graphic file n (1..60); 0, 3, 6 (nothing of it readable), 11 or 12. */
int LoadUserElemSet(int n, const wchar_t* name);

/** Empties bank n, or all 110 banks for n below 0. */
void FreeUserBank(int n);
/** Empties set n (1..20), or all for -1: 0, or 1 for another n. */
int FreeGrSymSet(int n);
/** Empties file n (1..60), or all for -1: 0, or 2 for another n. */
int FreeUserElem(int n);

/**
 * While a layout load runs, the pictures of the banks, sets and user element files in hand are moved aside
 * (not freed), so that a load that fails after reloading them gives them back as they were.
 */
void UserGraphicsKeepAside();
/** Frees the pictures in hand and puts the kept ones back; nothing when none are kept. */
void UserGraphicsPutBack();
/** Frees the kept pictures once the load succeeded. */
void UserGraphicsDropAside();

/**
 * Reads an older user-bank file from the open reader (text header skipped) into bank n's slots.
 * 0; 1 format error; 2 out of memory. On failure the bank is empty.
 */
int ReadOldUserBank(int n);
/**
 * One quarter q (0..3) of tile t of the bank being read: mode 0 five-byte rows (bit planes and mask),
 * 1 four-byte rows, 3 one byte per pixel, 2 the filler columns. 0, or 1 on a read error.
 */
int ReadOldUserTileQuarter(int tile, int q, int mode);

//--- Name files ("uzz") of the oldest-format vehicle sets

/** Shows a name-file message (number, the line "text: \"file\""); the default is an error box. */
typedef void (*UzzReportFn)(int msg, const wchar_t* line);
/** Sets the hook; null restores the error box. */
// A test seam: the default error box is the program's own report; start-up sets none.
void SetUzzReportHook(UzzReportFn fn);
/** Lets every name-file message show once more (a new program run). */
void ResetUzzReports();
/**
 * Opens the name file of set-directory file f on the reader (text header and magic read). 0 open;
 * 1 cannot open; 2 fewer than three bytes; 3 bad magic; 4 the set-directory file has no name.
 * Each failure's message is shown once per run.
 */
int OpenUzz(int f);
/**
 * The texts and vehicle flag words of an oldest-format user set from its name file: *texts (free
 * with `MemFree`) holds 5 x count + 1 strings, the set name in 32 columns first; flags[16]; *count.
 * 0; 4 not a user set or number beyond 50999; 5 no name file; 2 not in the index; 3 record key differs
 * or its second word is 0; 1 read error (also a record that does not fit the file).
 */
int ReadUzzTexts(uint32_t setId, uint32_t flags[16], wchar_t** texts, int* count);
/**
 * The name (33 characters) of set number 50000..50999 from its name file. 0 found (may be empty);
 * 1 number out of range or name file not opened; 3 the set-directory file has no name; 2 read
 * error; 4 not found.
 */
int GetUzzName(wchar_t name[33], int number);
