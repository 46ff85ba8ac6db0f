/**
 * @file sigtxt.h Signal installation lists and signal conditions as text, the operator tokens they share
 * with the line-condition language, and the installation name reader.
 */
#pragma once
#include <cstdint>
#include <string>

/** `ParseOpToken` when the text does not start with an operator. */
const uint32_t SIGT_NONE = 0x1000013;

/**
 * The operator at the start of text (blanks skipped): its code, or SIGT_NONE. "-" and "/" are not read.
 * pos (may be null) gets the index just behind the operator, blanks before it counted.
 */
uint32_t ParseOpToken(const wchar_t* text, int* pos);
/** The text of an operator code into text (room for 3): its length 1 or 2, or -1 (text empty) for no operator. */
int SigCondTokenText(uint32_t code, wchar_t* text);

/**
 * The installation named at the start of s into name (21 characters): its number (above 0); -1 at the end
 * of the text when create is set, or for an unknown name when it is clear; 0 after a message. With create
 * an unknown name is offered for creation (question 958). end (may be null) gets the index behind the name.
 */
int32_t ResolveSigAnlName(const wchar_t* s, wchar_t* name, int* end, int create);
/** Answers the creation question for the name: 1 yes (create), 0 no. */
typedef int (*SigAnlCreateAskFn)(const wchar_t* name);
/** Sets the creation question (null: the default, which answers no); returns the former one. */
SigAnlCreateAskFn SetSigAnlCreateAskHook(SigAnlCreateAskFn fn);
/** May replace the maximum and threshold (1 and 1) an installation created by its name starts with. */
typedef void (*SigAnlNewValuesFn)(int32_t* max, int32_t* threshold);
/** Sets the values' source (null: the default, which keeps 1 and 1); returns the former one. */
SigAnlNewValuesFn SetSigAnlNewValuesHook(SigAnlNewValuesFn fn);

/**
 * Writes an installation list (negative: plain, positive: with "+") as names joined by "," into target of
 * size characters. Numbers without an installation are left out. Returns 0, or 1 when the text was cut
 * after a whole entry and ends with the cut mark.
 */
int SigAnlListToText(wchar_t* target, int size, const int32_t* list, int count);
/** Reads an installation list (room for 100) from text: the count, or -1 after a message. */
int ParseSigAnlList(const wchar_t* text, int32_t* list);
/** Writes condition tokens without separators into target of size characters; 0, or 1 cut as above. */
int SigCondToText(wchar_t* target, int size, const uint32_t* tokens, int count);
/** Reads a signal condition (room for 200 tokens) from text: the token count, or -1 after a message. */
int ParseSigCond(const wchar_t* text, uint32_t* tokens);

//--- Lines of the block text: conditions and lists as stored, names quoted where needed

/** The condition as one line: operators and installation names, a name that is no plain token quoted. */
std::wstring SigCondLine(const uint32_t* tokens, int count);
/** The list as one line: names joined by ",", "+" behind a positive entry, quoted as above. */
std::wstring SigAnlListLine(const int32_t* list, int count);
/**
 * Reads a line of `SigCondLine` (room for 200 tokens): the count, or -1 after the message `ParseSigCond` shows
 * for the fault. An unknown name is offered for creation as there.
 */
int ParseSigCondLine(const wchar_t* text, uint32_t* tokens);
/**
 * Reads a line of `SigAnlListLine` (room for 100): the count, or -1 after the message `ParseSigAnlList` shows
 * for the fault (a bad separator as a bad name). The same name twice with the same sign is kept twice.
 */
int ParseSigAnlListLine(const wchar_t* text, int32_t* list);
