/**
 * @file zna.h The drawing import: a ZNA file of keyword lines (origin, position, lines of a line type,
 * layout texts, info texts, single symbols) drawn into the open layout.
 */
#pragma once

/** Characters a line holds (its buffer has one more for the 0). */
const int ZNA_LINE_MAX = 256;

/** Results of `ImportZna`. */
enum ZnaResult {
  ZNA_DONE = 0,       // END reached, the user stopped after a message, or a read error was reported
  ZNA_NO_FILE = 1,    // the file can't be opened (message shown)
  ZNA_NO_END = 2,     // the file ended without END (message shown)
};

/** Results of `ReadZnaLine`. */
enum ZnaReadResult {
  ZNA_LINE = 0,
  ZNA_READ_ERROR = 1,
  ZNA_EOF = 2,
  ZNA_TOO_LONG = 3,
};

/** Menu 260: asks for a ZNA file in the import folder and draws it into the layout. */
void CmdImportZna();

/** Imports the file (a name in the ZNA import folder); a `ZnaResult`. Every problem is reported on the way. */
int ImportZna(const wchar_t* name);
/**
 * The next line with content of the open reader into line (ZNA_LINE_MAX + 1 characters): quotes dropped,
 * the comment cut; a `ZnaReadResult`. A last line without a line break is a line.
 */
int ReadZnaLine(wchar_t* line);
/** Strips the line's leading blanks and cuts it at its first blank; the keyword index 0..13, *arg the argument's offset (0 without a blank). */
int ZnaKeyword(wchar_t* line, int* arg);
/** Error box 700 of a line: its number, the keyword (index) and the message. */
void ZnaFatal(int lineNo, int keyword, const wchar_t* text);
/** Dialog 160 of a line's problem unless messages are off: 0 go on, 1 stop. */
int ZnaLineError(int lineNo, int keyword, const wchar_t* text);
/** The line type of a LINEMODE code (two characters, case counts); 0 for none. */
int ZnaLineType(const wchar_t* code);
