/** @file numscan.h Reading and writing the comma-separated number lines of the text formats quickly. */
#pragma once
#include <cstdarg>

/**
 * As swscanf(text, format, ...), for formats made only of the conversions %x, %u, %d and %i and single
 * commas between or around them. A line in the plain form the writers produce (digits only, a minus
 * for %d and %i, no blanks, signs on %x and %u, base prefixes, leading zeros on %i or digit runs too long
 * to be sure of the value) is read here; any other line, and any other format, goes to swscanf, so that
 * exactly the same lines are accepted and refused and the same values come back.
 */
int ScanNumbers(const wchar_t* text, const wchar_t* format, ...);

/**
 * Whether the numbers of a line that `ScanNumbers` reads with the same format hold their values: swscanf
 * gives the largest value for a digit run too long for its field, so a damaged text with "ffffffffff" would
 * read as a plain number. 1 when every field read fits (%x and %u 32 bits, counting a minus as swscanf does,
 * %d and %i the int range), 0 when one does not. Fields it cannot read are left to `ScanNumbers`' count.
 */
int NumbersFit(const wchar_t* text, const wchar_t* format);

/**
 * As `ScanNumbers`, for a record line of a pasted text: a line one of whose numbers does not fit its field
 * (`NumbersFit`) is a damaged record and reads as none, 0, so that the reader refuses it as it refuses any line
 * that is no record.
 */
int ScanRecordNumbers(const wchar_t* text, const wchar_t* format, ...);

/**
 * As _vsnwprintf(out, cap, format, ap), for formats made only of the conversions %x, %u, %d and %i
 * (no flags, widths or sizes) and characters other than '%': at most cap characters, a final 0 only when
 * there is room, the length or -1 when the text was cut. Any other format goes to _vsnwprintf.
 */
int VFormatNumbers(wchar_t* out, int cap, const wchar_t* format, va_list ap);
/** As _snwprintf(out, cap, format, ...), by `VFormatNumbers`. */
int FormatNumbers(wchar_t* out, int cap, const wchar_t* format, ...);
