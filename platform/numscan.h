/** @file numscan.h Reading the comma-separated number lines of the text formats quickly. */
#pragma once

/**
 * As swscanf(text, format, ...), for formats made only of the conversions %x, %u, %d and %i and single
 * commas between or around them. A line in the plain form the writers produce (digits only, a minus
 * for %d and %i, no blanks, signs on %x and %u, base prefixes, leading zeros on %i or digit runs too long
 * to be sure of the value) is read here; any other line, and any other format, goes to swscanf, so that
 * exactly the same lines are accepted and refused and the same values come back.
 */
int ScanNumbers(const wchar_t* text, const wchar_t* format, ...);
