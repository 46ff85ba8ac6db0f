/**
 * @file condtxt.h Text services around line conditions and depot-track pair lists: the dialog and export
 * wrappers of the formatter, the quiet reader of the text-block importers, and the flat clipboard line.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

/** Characters of the buffers of the list-export writers, terminator included. */
const int COND_EXPORT_BUF = 8002;
/**
 * Characters of a block-text line that holds a line condition or a depot-track pair list, terminator
 * included: more than the longest such list writes, so that the block text never cuts one.
 */
const int COND_LINE_MAX = 65536;

/**
 * Copies the pieces into target of size characters: 0 when all fit; else 1, the text then ending after the
 * last whole piece that leaves room for the cut mark (text 21024), and never written past size.
 */
int PutTextPieces(wchar_t* target, int size, const std::vector<std::wstring>& pieces);

/** `FormatLinCond` of the list; when it did not fit and note is set, note 867 says so. */
int LinCondToText(wchar_t* buf, int size, const uint32_t* list, int lineBreaks, int note, int len);
/** The line-condition layout option (1 broken, 0 compact): request 1 sets it, 2 or 3 clear it, 0 reads. */
int LinCondTextOpt(int request);
/** The list in the compact layout as one line of the list-export file: 0, or the first write error. */
int WriteLinCondText(const uint32_t* list, int len);
/** `ParseLinCond` of the text in quiet mode, without a second list. */
int ParseLinCondQuiet(const wchar_t* text, int kind, uint32_t* target);
/**
 * Depot-track pairs (len words) as references joined by ", " into buf of size characters; with join the
 * following tracks of one depot that go on by one are written as a run "-<last>". 1 when cut, else 0.
 */
int LinNrListToText(wchar_t* buf, int size, const uint32_t* pairs, int join, int len);
/** The pairs, runs joined, as one line of the list-export file: 0, or the first write error. */
int WriteDepGlListText(const uint32_t* pairs, int len);
/** The depot-track list reader without messages (faulty entries dropped): the number of words written. */
int ParseDepGlListQuiet(const wchar_t* text, uint32_t* target);
/** `PutCopyLine` of the text with every character below 32 removed. */
int PutCopyLineFlat(const wchar_t* text);
