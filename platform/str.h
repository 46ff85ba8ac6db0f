/** @file str.h String and character helpers. */
#pragma once

/** One character upper-cased by the system. */
wchar_t ChUpper(wchar_t ch);
/** One character lower-cased by the system. */
wchar_t ChLower(wchar_t ch);
/** Single-byte upper-case through the system. */
char ChUpperA(char ch);
/** Whether the system counts the character as upper case. */
int IsChUpper(wchar_t ch);
