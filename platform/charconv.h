/** @file charconv.h Conversions between UTF-16, the ANSI code page and UTF-8. */
#pragma once
#include <cstddef>

/** Code page for ANSI to UTF-16 (-1: the system's ANSI page). */
extern int CP_AnsiUni;
/** Code page for UTF-16 to ANSI (-1: the system's ANSI page). */
extern int CP_UniAnsi;

/**
 * UTF-16 to ANSI with `CP_UniAnsi` into a of cap bytes. Writes whole characters only
 * (a double-byte character is never cut in half) and always terminates.
 * Returns the bytes written including the terminator; a null w or a writes nothing
 * and returns the length of w plus 1.
 */
int WideToAnsi(const wchar_t* w, char* a, int cap);
/** The bytes `WideToAnsi` writes for all of w, terminator included (1 for a null or empty w). */
int WideToAnsiSize(const wchar_t* w);
/** ANSI to UTF-16 with `CP_AnsiUni` into w of cap characters, terminated; returns the characters written with the terminator. */
int AnsiToWide(const char* a, wchar_t* w, int cap);
/** Text of the OEM code page (the oldest files) to ANSI and on to UTF-16, as `AnsiToWide`. */
int OemToWide(const char* o, wchar_t* w, int cap);
/** UTF-16 to UTF-8 into out of cap bytes; out null and cap 0 asks for the size. 0 on failure or when it does not fit. */
int WideToUtf8(const wchar_t* w, char* out, int cap);
/** UTF-8 to UTF-16 into out of cap characters; out null and cap 0 asks for the size. 0 on failure or when it does not fit. */
int Utf8ToWide(const char* u, wchar_t* out, int cap);
/** Number of continuation bytes that a UTF-8 lead byte announces. */
int Utf8TrailCount(unsigned char b);
/** True for the pages the converters leave alone (65000, 65001, 50000 and up). */
bool CodePageNotConverted(int cp);
