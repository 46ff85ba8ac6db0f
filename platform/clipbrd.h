/**
 * @file clipbrd.h Clipboard transport: writers append lines to the copy buffer and hand it to the
 * Windows clipboard in one block; readers take the clipboard text once into the paste buffer, have
 * its typed header line recognised and take it line by line. Also the copy of a clipboard bitmap.
 *
 * Typed texts (data types 2..9) start with the header line "QKZORV_COPY v=3871-0000 dtyp=" and the
 * type's letter; plain text (type 1) has none. Lines are separated by CR LF, none behind the last.
 */
#pragma once
#include <windows.h>

/** The window that owns the clipboard calls (the main window), null when there is none. */
typedef HWND (*ClipOwnerFn)();
/** Sets where the clipboard owner comes from; null: no owner, so nothing is copied or pasted. */
void SetClipOwnerHook(ClipOwnerFn fn);

/** Start step of the module: nothing to set up. */
void CopyInit();
/** Exit step: frees both buffers, leaves the clipboard alone. */
void CopyExit();
/**
 * Frees both buffers; with the flag also empties the Windows clipboard: then 0 done, 1 no main window
 * or the clipboard can't be opened. Without the flag 0.
 */
int ClearCopy(int emptyClipboard);
/**
 * Starts a copy of data type 1..9 from empty buffers; types 2..9 get their header line. 0, -1 for a
 * type without letter (nothing shown), or the `PutCopyLine` result of the header line.
 */
int StartCopy(int type);
/** Appends one line; 0, or 1 out of memory (message 610; what was appended before stays). */
int PutCopyLine(const wchar_t* text);
/** Appends one formatted line, cut to cap characters (at most COPY_FMT_MAX); as `PutCopyLine`. */
int PutCopyLineF(int cap, const wchar_t* fmt, ...);
enum { COPY_FMT_MAX = 1024 };
/**
 * Hands the copy buffer to the clipboard (CF_UNICODETEXT, or CF_TEXT converted to the ANSI code page
 * in ANSI mode) and frees it: 0 done or nothing to copy, 1 no memory (611), 2 the clipboard can't be
 * opened (612), 3 the clipboard refused the data (613), 5 no main window (614). On failure the copy
 * buffer stays.
 */
int EndCopy();
/**
 * Reads the clipboard text into the paste buffer and recognises its header line. accepted lists the
 * data types the caller takes (count entries); null with count 0 takes every type, a list with count 0
 * none. The data type found, -1 after a message (both buffers are then empty), -2 bad arguments.
 * The header line of a known type is skipped; any other text is plain text (type 1) from its first line.
 */
int StartPaste(const int* accepted, int count);
/**
 * The next line of the paste buffer (up to CR; one LF behind it is skipped) into buf of max characters
 * with its 0: 0 read, 1 cut to max - 1 characters (the rest of the line is skipped), 3 no line left,
 * 5 bad arguments. The buffer is freed after its last line.
 */
int GetPasteLine(int max, wchar_t* buf);
/** Frees the paste buffer; 0, 3 when there was none. */
int EndPaste();
/**
 * Puts a list of status texts on the clipboard as plain text, one line each and an empty line at the
 * end. The list is a run of 0-terminated texts ended by an empty text; the style codes 2 and 6 are
 * dropped with their parameter characters. 0, 3 a line of 255 or more characters (message 615), or a
 * `StartCopy`, `PutCopyLine` or `EndCopy` result.
 */
int CopyCodedText(const wchar_t* list);
/**
 * A copy of the clipboard's device-independent bitmap in counted memory (the caller frees it with
 * `MemFree`): a 40-byte header, the colour table (bit-field masks first) and the pixel rows.
 * 0 done, 2 no main window or the clipboard can't be opened, 3 no bitmap on the clipboard or one that
 * does not fit its block, 4 no memory. *dib is null unless 0.
 */
int ReadClipDib(void** dib);

//--- In-memory seam (tests, and readers of a text already in hand)

/** The text in the copy buffer, lines separated by CR LF; an empty text when there is none. */
const wchar_t* GetCopyText();
/** Takes a copy of text as the paste buffer, read from its start, no header scan; 0, 4 out of memory, 5 no text. */
int SetPasteText(const wchar_t* text);
