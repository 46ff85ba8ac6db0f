/** @file lin.h The line table: names, stable ids, descriptions; the "LIND" chunk and the line fan-outs. */
#pragma once
#include <cstdint>

/** Most lines a layout holds. */
const int LIN_MAX = 5000;
/** Ids are handed out cyclically over 1..LIN_ID_MAX. */
const uint32_t LIN_ID_MAX = 5005;
/** Most characters of a line name. */
const int LIN_NAME_MAX = 12;
/** Most characters of a description, its final 0 included. */
const int LIN_TEXT_MAX = 10001;
/** Id that `ParseLinName` gives a name not in the table. */
const uint32_t LIN_ID_UNKNOWN = 65535;

/** One line of the table. */
struct LinRec {
  uint32_t id;                    ///< 1..5005, unique in the table
  wchar_t name[LIN_NAME_MAX + 1]; ///< at most 12 name characters and a 0
  uint32_t textLen;               ///< characters of the description with its 0; 0 = none
  wchar_t* text;                  ///< the description (counted memory), or null
};

/** Allocates the table and clears it; 1 ready, 0 out of memory. */
int LinInit();
/** Clears and frees the table. */
void LinExit();
/** Frees every description; no lines. The id counter runs on. */
void LinClear();
/** Writes the "LIND" chunk; 0 or the first stream error. */
int SaveLin();
/**
 * Reads the line chunk of file version fv into the cleared table: 0; 1 short read; 2 the data ended before
 * an old-form name; 3 wrong tag or a value out of range; 4 out of memory for a description.
 */
int LoadLin(uint16_t fv);
/** The save's check of every line: 0, or the code the reader would answer with *rec the line's place. */
int CheckLinRecords(int* rec);
/**
 * Writes the text section "LIN_A" ... "LIN_E" with the lines referenced inside the box (by the element modules
 * or the trains there), each with its description; 0, 1 out of memory, or the first line error.
 */
int ExportLin(int x1, int y1, int z1, int x2, int y2, int z2);
/**
 * Reads the text section "LIN_A" ... "LIN_E", creating the lines the layout lacks when the user agrees: 0;
 * 1 the table became full; 2 format error; 3 a description could not be stored.
 */
int ImportLin();

/** (5000 << 16) + the number of lines. */
uint32_t GetLinCount();
/** Id of the line in row index, 0 past the end. */
uint32_t GetLinId(int index);
/**
 * Adds a line behind line after (0: at the end), copying the references of line copyFrom (0: none):
 * 0 added; 1 table full; 2 the name exists; 3 empty; 4 invalid character or the lone '*'; 5 longer than
 * 12 characters; 7 quotation not closed; 10 added, but copying the references failed in some module.
 */
int AddLin(const wchar_t* name, uint32_t after, uint32_t copyFrom);
/** 0 deleted; 1 unknown id; 2 trains run on the line; 3 trains change to the line. */
int DelLin(uint32_t id);
/**
 * Renames (newName null or empty: keeps the name) and moves (0 stays, -1 one row up, -2 one row down,
 * a line id: behind that line) a line: 0 done; 1 unknown id; 2 the name belongs to another line;
 * 3 invalid name; 4 longer than 12 characters.
 */
int RenameLin(uint32_t id, const wchar_t* newName, int move);
/** Id of the line named by the first token of text; 0 not found; -1 empty, -2 invalid, -3 too long, -5 open quote. */
int FindLinByName(const wchar_t* text);
/**
 * Reads one line token: the characters consumed, with *id the line (0 for '*', 65535 for a name not in the
 * table); 0 for an empty text (id untouched); -2 invalid character; -3 too long; -5 quotation not closed.
 */
int ParseLinName(const wchar_t* text, uint32_t* id);
/**
 * The name of a line into out (13 characters): 0 and the name; 1 and "?" for an unknown id; 2 and "*" for
 * id 0. With rightAlign the text is padded with leading blanks to 12 characters.
 */
int GetLinName(uint32_t id, wchar_t* out, int rightAlign);
/** The name of the line step rows from the one text names (the first line when none), wrapping; 1 no lines. */
int StepLinName(const wchar_t* text, wchar_t* out, int step);
/** 0 when the name matches the pattern ('?' one character, '*' any run), 1 when not, -1 missing or too long. */
int LinNameMatch(const wchar_t* pattern, const wchar_t* name);
/** 1 when line a comes before line b in the table, 0 same row, 2 after; 11 when either is unknown. */
int CompareLin(uint32_t a, uint32_t b);
/** Length of the description with its 0 (0 none), copied to out when out is given; -1 unknown id. */
int GetLinText(uint32_t id, wchar_t* out);
/** Replaces the description (null or blank removes it): 0; -1 unknown id; -2 out of memory (the old one stays). */
int SetLinText(uint32_t id, const wchar_t* text);

/** Writes the line list into the open list file, with descriptions when asked; 0 or the stream error. */
int ExportLinList(wchar_t sep, int withTexts);

/**
 * Counts the references to the lines ids[0..n-1] in the element modules inside the box into counters
 * (never cleared); with stopAtFirst (n must be 1) it ends once the counter is above 0. 0, or -1.
 */
int CountLinRefs(const int* ids, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2,
                 int stopAtFirst);

// Line-name messages: what the readers of typed line names tell the user.

/**
 * The message of a line-name check code (-1 empty, -2 invalid character, -3 too long, -5 quotation not closed,
 * 0 unknown name; offer: the unknown name is to be offered for creation) into text (cap characters). Returns its
 * number (663, 664, 665, 660 the question, 662), 0 for another code (text empty).
 */
int LinNameErrorText(int code, const wchar_t* name, int offer, wchar_t* text, int cap);
/**
 * Shows the message of a line-name check code; with offer an unknown name is offered for creation. Returns the
 * id of a line created on the user's request, else 0.
 */
uint32_t LinNameError(int code, const wchar_t* name, int offer);

/** Answers of the line import question. */
enum LinAskAnswer {
  LINASK_SKIP_CLOSED = 1,  ///< the dialog was closed another way: skip
  LINASK_CREATE = 120,
  LINASK_CREATE_ALL = 121,
  LINASK_SKIP = 122,
  LINASK_SKIP_ALL = 123,
};

/**
 * The line import question: create a line that pasted text names but the layout lacks? Answers as
 * above. Without a hook every such line is skipped.
 */
typedef int (*LinImportAskFn)(const wchar_t* name);
/** Sets the question (null: skip); returns the former hook. */
LinImportAskFn SetLinImportAskHook(LinImportAskFn fn);
