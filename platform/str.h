/** @file str.h String and character helpers. */
#pragma once

/** Flags of `StrCmpEx`. */
enum StrCmpFlags {
  SCMP_NOCASE = 1,      // ignore letter case
  SCMP_FOLD = 2,        // compare through the character-equivalence table
  SCMP_SKIPBLANKS = 8,  // start both texts at their first non-blank character
  SCMP_WILDCARD = 16,   // '?' in either text matches any character
};

/** Flags of `StrStr2`. */
enum StrStrFlags {
  SSTR_NOCASE = 1,  // ignore letter case
  SSTR_FOLD = 2,    // compare through the character-equivalence table
  SSTR_WORD = 4,    // match whole words only
};

/** Answer of `StrCmpAW` and `StrCmpEx` when the texts could not be compared: never "equal". */
const int STR_CMP_FAILED = 2;

/** Number of characters before the 0. */
int StrLen(const wchar_t* s);
/** Copies s into d; returns d. */
wchar_t* StrCpy(wchar_t* d, const wchar_t* s);
/** Appends s to d; returns d. */
wchar_t* StrCat(wchar_t* d, const wchar_t* s);
/** Single-byte copy; returns d. */
char* StrCpyA(char* d, const char* s);
/** Appends one character (a null text is left alone). */
void StrAddCh(wchar_t* s, wchar_t ch);
/** First occurrence of ch in s, or null. */
wchar_t* StrChr(const wchar_t* s, wchar_t ch);
/** Compares n bytes: below 0, 0, above 0; 0 for n below 1. */
int MemCmp(const void* a, const void* b, int n);
/** Compares n unsigned 32-bit words: -1, 0, 1; 0 for n below 1. */
int MemCmpDw(const void* a, const void* b, int n);
/** 1 when the text holds no character above 32. */
int IsBlankStr(const wchar_t* s);
/** Number of leading blanks (characters 1..32). */
int SkipBlanks(const wchar_t* s);
/** Single-byte: number of leading spaces. */
int SkipSpacesA(const char* s);
/** Removes the leading blanks in place; returns how many went. */
int StrTrimLeft(wchar_t* s);
/** Removes every space together with the blanks that follow it; returns how many characters went. */
int StrRemoveBlanks(wchar_t* s);

/** One character upper-cased by the system. */
wchar_t ChUpper(wchar_t ch);
/** One character lower-cased by the system. */
wchar_t ChLower(wchar_t ch);
/** Single-byte upper-case through the system. */
char ChUpperA(char ch);
/** Whether the system counts the character as upper case. */
int IsChUpper(wchar_t ch);
/** Upper-cases the whole text in place. */
void StrUpper(wchar_t* s);
/** Lower-cases the whole text in place. */
void StrLower(wchar_t* s);
/** Swaps the two bytes of every character up to the 0. */
void StrSwapBytes(wchar_t* s);
/** Single-byte case-insensitive comparison after each side's leading spaces. */
int StrCmpIA(const char* a, const char* b);

/** 1 when left <= x <= right and top <= y <= bottom. */
int InRect(int x, int y, int left, int top, int right, int bottom);
/** 1 when (x, y, z) lies in the box of the lower corner (x1, y1, z1) and the upper corner (x2, y2, z2), edges included. */
int InBox3D(int x, int y, int z, int x1, int y1, int z1, int x2, int y2, int z2);

/**
 * Compares two texts with `StrCmpFlags`: -1, 0 or 1; `STR_CMP_FAILED` when the system comparison
 * refused the texts.
 */
int StrCmpEx(const wchar_t* a, const wchar_t* b, int flags);
/**
 * The system's comparison, case-insensitive when ignoreCase is set: below 0, 0, above 0. In ANSI mode a
 * text of 361 characters or more shows the trace box and answers `STR_CMP_FAILED`.
 */
int StrCmpAW(const wchar_t* a, const wchar_t* b, int ignoreCase);
/** Index of the first match of pattern (patLen characters) in text (textLen characters) with `StrStrFlags`, or -1. */
int StrStr2(const wchar_t* text, const wchar_t* pattern, int textLen, int flags, int patLen);

/** The escape character of edit fields: character 0 of text 8300. */
wchar_t GetEscChar();
/** Turns the escape sequences that users type into edit fields back into characters, in place. */
void UnescapeCtrl(wchar_t* text);
/**
 * Writes the control characters of text as escape sequences, in place within size characters
 * (terminator included). Returns 0, or 1 when the text had to be cut (never inside a sequence).
 */
int EscCtlChars(wchar_t* text, int size);

/** 1 for a character that may stand in a name, 0 otherwise. */
int IsNameChar(wchar_t ch);
/**
 * Reads one name token of at most max characters into dst (max + 1 characters). end (may be null) gets
 * the index where reading stopped, bad (may be null) the offending character. Returns 0 token read,
 * 1 empty, 2 invalid character, 3 longer than max, 4 the lone wildcard '*', 5 quotation not closed.
 */
int ParseToken(const wchar_t* src, wchar_t* dst, int* end, wchar_t* bad, int max);

/** A blank: any character from 1 to 32. */
inline bool IsBlankCh(wchar_t c) { return c >= 1 && c <= 32; }
/** A decimal digit 0..9. */
inline bool IsDigitCh(wchar_t c) { return c >= L'0' && c <= L'9'; }
/** The value of a hexadecimal digit (either case), -1 for another character. */
inline int HexDigitCh(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}
/**
 * Reads an integer as "%d" does: blanks, an optional sign, at least one digit. i advances past it
 * on success; values beyond the int range saturate; negative (may be null) tells whether a minus was read.
 */
bool StrReadInt(const wchar_t* t, int& i, int& value, bool* negative = nullptr);
/** Whether only blanks (or nothing) follow in the text from t on. */
bool StrRestBlank(const wchar_t* t);

/**
 * The number typed into a dialog field, read as "%d" reads it but taking the whole field: blanks may stand
 * around the number, anything else makes it no number ("1x2" is none, where "%d" alone would take 1).
 * False, and value unchanged, when the field holds no number.
 */
bool ReadFieldInt(const wchar_t* text, int* value);
/** The same as "%u" reads it (a minus wraps round, as there). */
bool ReadFieldUnsigned(const wchar_t* text, unsigned* value);
/** The same as "%i" reads it (a 0x prefix hexadecimal, a leading 0 octal). */
bool ReadFieldIntAuto(const wchar_t* text, int* value);
