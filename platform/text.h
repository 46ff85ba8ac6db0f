/** @file text.h Language texts by number, the language files, the info-text slots and the start-up texts. */
#pragma once
#include <cstdint>

/** The number of a user-interface text: below 40000 the main table answers, from 40000 up the second. */
typedef uint32_t TextId;

/** First number of the second table (zorv.lnv). */
const TextId TEXT_SECOND_FIRST = 40000;
/** Characters a language-file line keeps after its escapes. */
const int LANG_LINE_MAX = 249;
/** Capacity of a remembered language-file name, in characters with the terminator. */
const int TEXT_NAME_CAP = 512;
/** Lengths of the three info-text slots, without terminator. */
const int ALLG_SHORT_LEN = 80;
const int ALLG_LONG_LEN = 20000;

/** Allocates the info-text slots and clears the lookup caches; 1 when memory runs out, else 0. */
int TextInit();
/** Frees the slots, both text tables and the character table. */
void TextExit();

/**
 * Loads a language file from the program folder into the main table (main = 1) or the second (main = 0),
 * replacing it only after a complete load. 0 loaded; 1 cannot open (other open results passed on);
 * 2 read error or missing end line; 3 content error (its note box shown); 4 out of memory.
 */
int LoadTextFile(const wchar_t* name, int main);
/** The name the table was loaded from ("" before the first load). */
const wchar_t* GetTextFileName(int main);
/** Sets the remembered name of a table (the start-up puts the default name back after a failed load). */
void SetTextFileName(int main, const wchar_t* name);

/** The text of a number, or the marker "?@F<number>" when the tables lack it. */
const wchar_t* GetText(TextId id);
/** Length of the text including its terminator; 0 when missing. */
int GetTextLen(TextId id);
/** The text in the ANSI code page (static buffer, overwritten by the next call), or the marker. */
const char* GetTextAnsi(TextId id);

/** Copies info-text slot 0 or 1 (81 characters) or 2 (20,001) into buf; 1 for another slot, else 0. */
int GetAllgInfo(int slot, wchar_t* buf);
/** Sets a slot from text, reading no further than its terminator and cutting at the slot's length; 1 bad slot. */
int SetAllgInfo(int slot, const wchar_t* text);

/** Built-in start-up text n (0..12) in language lang (0 English, 1 German, 2 French, 3 Dutch, 4 Polish, 5 Spanish). */
const wchar_t* GetStartMsg(int lang, int n);

/**
 * One line of a language-type file from the open reader, with '#' escapes applied and comments and empty
 * lines skipped; at most min(cap - 1, 249) characters. 0 line ended by a control character; 1 end of file
 * before a line; 2 read error or cap below 2; 3 line ended by the end of the file.
 */
int ReadLangLine(wchar_t* line, int cap);

/**
 * The next line of a language-type file's body, read as ReadLangLine does: 0 a line; 1 the end line "."
 * (which must itself be ended by a line break); 2 the file is damaged (read error, or its end came
 * before a whole end line).
 */
int ReadLangBodyLine(wchar_t* line, int cap);

/**
 * Formats a text from the language file with up to n unsigned numbers into buf of cap
 * characters. The text is not trusted as a format: only integer conversions (flags, a width of
 * up to two digits, 'l') and "%%" are expanded, each as an unsigned number; any other '%' stands.
 */
void FormatUnsigned(wchar_t* buf, int cap, const wchar_t* fmt, const unsigned* values, int n);
/**
 * A language text with integers. The text is not trusted as a format: only d, i and u (with flags, a
 * width of up to two digits and 'l') take a value (u as unsigned 32 bits) and "%%" gives '%'; any other
 * '%', and a conversion past the n values, stands as it is.
 */
void FormatInts(wchar_t* buf, int cap, const wchar_t* fmt, const long long* values, int n);
