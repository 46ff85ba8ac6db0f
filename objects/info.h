/** @file info.h Info texts: the escaped text lines that carry free texts in the sections of the block text. */
#pragma once

/** Most characters, the final 0 included, of a text written or read as escaped lines. */
const int INFO_TEXT_MAX = 10001;

/**
 * Writes the n characters of text (character n - 1 is written as the final 0) as escaped lines to the
 * copy buffer: characters below 32, U+2028, U+2029 and the backslash as a backslash and four lowercase
 * hexadecimal digits. 0, the line error, or 5 for n outside 1..10001 or no text.
 */
int EscapeText(const wchar_t* text, int n);
/**
 * Reads escaped lines from the paste buffer until n characters are collected into out (n characters;
 * out[n - 1] is set to 0). 0, or 2 on a read or format error (also for n outside 1..10001).
 */
int UnescapeText(wchar_t* out, int n);
