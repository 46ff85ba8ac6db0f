/**
 * @file listexport.h The list export: the layout's general data and the chosen module lists in one
 * text file of the data folder; and the export file steps it shares with the picture export.
 */
#pragma once
#include <windows.h>

/** The bits of the list-export options ("Stat_Opt"). */
enum ListExportBits {
  LX_GENERAL = 0x0001,
  LX_LIN = 0x0002,
  LX_DEP = 0x0004,
  LX_ZUG = 0x0008,
  LX_TP = 0x0010,
  LX_WEI = 0x0020,
  LX_RP = 0x0040,
  LX_SIGANL = 0x0080,
  LX_DWX = 0x0100,
  LX_SIGELEM = 0x0200,
  LX_DETAIL = 0x0400,   // passed to every list
  LX_HST = 0x0800,
  LX_LFST = 0x1000,
  LX_UTF16 = 0x2000,    // UTF-16 LE with byte-order mark
  LX_ANSI = 0x4000,     // ANSI without mark (before UTF-16)
  LX_LOG = 0x8000,
  LX_UTF8 = 0x10000,    // UTF-8 with byte-order mark (after the other two)
};

/**
 * Writes the lists the options select into name in the data folder: 0 done; 3 the file cannot be
 * created; a list's non-zero result (1 write error, 2 short write); the close result + 3. A failed
 * export leaves a former file of that name as it was. The export's info box is closed on return.
 */
int ExportLists(const wchar_t* name);

/** The general section (names, info texts, clock, extent and scale) to the open writer: 0 or the first write error. */
int ListGeneral();

/** One module's list: (separator, detail flag); 0 or its write error. */
typedef int (*ListExportFn)(wchar_t sep, int detail);
/** Replaces the list of the option bit (null: the module's own); returns the former. For tests. */
ListExportFn SetListExportFn(int bit, ListExportFn fn);

//--- The steps every export shares

/**
 * Opens the export's info box (texts 11000, 11001) and the writer on name in folder dirId with the
 * writer flags: 0, or 3 the file cannot be created (the box is closed again).
 */
int ExportFileOpen(const wchar_t* name, int flags, int dirId);
/**
 * Ends the export opened by `ExportFileOpen` with rc so far: the file is closed holding what was written;
 * with rc 0 a close error gives its error + 3. The box is closed either way; the result is the export's.
 */
int ExportFileClose(int rc);
