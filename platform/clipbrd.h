/**
 * @file clipbrd.h Copy and paste buffers of the block and clipboard texts: writers append lines to the copy
 * buffer, readers take lines from the paste buffer. The hand-over to and from the Windows clipboard joins later.
 */
#pragma once

/** Frees both buffers. The flag that also empties the Windows clipboard is not served yet; 0. */
int ClearCopy(int emptyClipboard);
/** Frees both buffers (at shut-down). */
void CopyExit();
/**
 * Starts a copy of data type 1..9 from an empty buffer; types 2..9 get their header line
 * ("QKZORV_COPY v=3871-0000 dtyp=" and the type's letter). 0, -1 for a type without letter, or the
 * `PutCopyLine` result of the header line.
 */
int StartCopy(int type);
/** Appends one line (lines are separated by CR LF, none behind the last); 0, or 1 out of memory (message 610). */
int PutCopyLine(const wchar_t* text);
/** The text in the copy buffer, lines separated by CR LF; an empty text when there is none. */
const wchar_t* GetCopyText();
/**
 * Takes a copy of text as the paste buffer, read from its start (the reading of the Windows clipboard
 * ends here); 0, 4 out of memory, 5 no text.
 */
int SetPasteText(const wchar_t* text);
/**
 * The next line of the paste buffer (up to CR; one LF behind it is skipped) into buf of max characters
 * with its 0: 0 read, 1 cut to max - 1 characters (the rest of the line is skipped), 3 no line left,
 * 5 bad arguments. The buffer is freed after its last line.
 */
int GetPasteLine(int max, wchar_t* buf);
/** Frees the paste buffer; 0, 3 when there was none. */
int EndPaste();
