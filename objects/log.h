/**
 * @file log.h Log points and log files: named points on cells in position order (y, then x, then
 * descending z) in a list and 32 buckets by x; their chunk "LOGP", section "LOG_A", block and line hooks;
 * the log options; and the log file that trains passing the points, train events and the event log write.
 */
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

struct ZugRec;

/** Name characters of a log point (without the final 0). */
const int LOG_NAME_MAX = 32;

/** Flags of a log point. */
enum : uint32_t {
  LOGF_ENTER = 0x01,     // trains entering the cell
  LOGF_LEAVE = 0x02,     // trains leaving the cell
  LOGF_EV_ODD = 0x04,    // train events of kinds 1, 3 and 5
  LOGF_EV_EVEN = 0x08,   // train events of kinds 0, 2, 4 and 6
  LOGF_INACTIVE = 0x10,  // logs nothing
  LOGF_SELECT = 0x20,    // only trains the condition matches
  LOGF_EXEMPT = 0x40,    // only trains it does not match
};

/** Bits of the log options. */
enum : uint32_t {
  LOGO_POINTS = 0x01,  // log-point lines
  LOGO_EVENTS = 0x02,  // event-log lines
  LOGO_ANSI = 0x04,    // the file in the ANSI code page
  LOGO_UTF16 = 0x08,   // in UTF-16 LE
  LOGO_FOLLOW = 0x10,  // lines of the followed train
  LOGO_UTF8 = 0x20,    // in UTF-8
};

/** A log point; also the template `CreateLog` copies (cond then points to the caller's words). */
struct LogRec {
  LogRec* next;
  LogRec* nextBucket;
  int32_t x, y, z;
  uint32_t dirs;      // bit d: trains travelling in direction d; 255 every direction
  uint32_t flags;
  int32_t condLen;    // words of cond, 0 none; at most 1500
  uint32_t* cond;     // owned by the record once stored
  wchar_t name[LOG_NAME_MAX + 1];
};

//--- Protocol steps

/** Empties the buckets; 0. */
int LogInit();
void LogExit();
/** Ends a log file being written, then frees every point. */
void LogClear();
/** Chunk "LOGP"; 0 or the first stream error. */
int SaveLog();
/** Reads the chunk of file version fv; 0, the stream error, 3 tag, reserved word or a damaged record, 4 not stored. */
int LoadLog(uint16_t fv);
/** The save's check of every log point: 0, or the code the reader would answer with *rec its place. */
int CheckLogRecords(int* rec);
/** Section "LOG_A" of the points inside the box; 0 or the line error. */
int ExportLog(int x1, int y1, int z1, int x2, int y2, int z2);
/** Reads the section back shifted by the offset; 0, 1 a point not stored, 2 format error. */
int ImportLog(int dx, int dy, int dz);
int MoveLogBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
int StretchLogBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
int DelLogBlock(int x1, int y1, int z1, int x2, int y2, int z2);
/** 2 when a point inside the source box lies outside the target box, 1 when some lie inside it, 0 none. */
int TestLogBlock(int sx1, int sy1, int sz1, int sx2, int sy2, int sz2, int tx1, int ty1, int tz1, int tx2, int ty2,
                 int tz2);
int FindNextLogByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z);
int CountLogLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
/** 0; 1 some list could not be grown. */
int CopyLogLin(int srcLin, int newLin);
void DelLogLins(int lin);

//--- Store

/** The point at the cell, null when none. */
LogRec* FindLog(int x, int y, int z);
/** The flags (0 when there is no point) and the outs that are given; cond has room for 1500 words. */
uint32_t GetLogPunkt(int x, int y, int z, int* condLen, uint32_t* cond, uint32_t* dirs, wchar_t* name);
/** Replaces the point at the cell (name trimmed in place, at most 32 characters); 0, 1 out of memory. */
int SetLogPunkt(int x, int y, int z, int condLen, const uint32_t* cond, uint32_t dirs, wchar_t* name, uint32_t flags);
/** 0 deleted; 1 none. */
int DelLogPunkt(int x, int y, int z);
/** Stores a copy of the template in order; 0, 1 out of memory or a condition above 1500 words. */
int CreateLog(const LogRec* tmpl);
/** Unlinks and frees the point. */
void FreeLog(LogRec* r);
int GetLogCount();
int CountInactiveLogs();
/**
 * The log point after (x, y, z) in position order: 1 and its position; with wrap the first of all when
 * none follows; with exactly one point, that one. 0 when there is none.
 */
int NextLogPunkt(int* x, int* y, int* z, int wrap);
/** 0 and the bounding box of every point (maxima in reverse order); 1 none. */
int GetLogExtent(int* minX, int* minY, int* minZ, int* maxZ, int* maxY, int* maxX);

//--- Options

/** The outs that are given (number of inactive points last); the number of log points. */
int GetLogOpt(uint32_t* bits, uint32_t* sep, uint32_t* comment, int* inactive);
/**
 * 0 stored (a file being written ends first); 1 no bit other than 0x04 and 0x08 set; 2 separator
 * neither tab nor 32..65535; 3 comment character outside 32..65535.
 */
int SetLogOpt(uint32_t bits, uint32_t sep, uint32_t comment);

//--- Log file

/** What the log file needs of the windows above it. */
struct LogHooks {
  void (*titles)();                                 // refresh the window captions; null nothing
  const wchar_t* (*layoutPath)();                   // path of the layout in hand; null: empty
  int (*errorBox)(MsgNo number, const wchar_t* text);  // null: `ErrorBoxText`
  int (*followDistance)();                          // distance run by the followed train; null or -1: none
};
/** Sets the hooks (null: all defaults). */
void SetLogHooks(const LogHooks* h);

/** Starts a new log file; failures show a box. */
void StartLogFile();
/** The language text naming the program in the log file's header (800, the viewer 810); set at start-up. */
void SetLogProgramText(uint32_t textId);
/** Writes the closing lines and ends logging; nothing when no file is being written. */
void StopLogFile();
/** 1 while a log file is being written. */
int IsLogFileOpen();
/** The name of the file being written, null when none. */
const wchar_t* GetLogFileName();
/** Appends one line; 0 done, 1 failed or not written (a failure ends logging). */
int WriteLogLine(const wchar_t* text);
/** Lines for log points and for the followed train at a step from (x, y, z) to (x2, y2, z2). */
void LogZugMove(int x, int y, int z, int x2, int y2, int z2, uint32_t dir, uint32_t homeLine, uint32_t curLine,
                uint32_t number, uint32_t state, uint32_t kind, uint32_t category, uint32_t speed, uint32_t slowLimit,
                uint32_t fzgFlags, uint32_t length, uint32_t count, uint32_t attrs);
/**
 * The lines of a train event at (x, y, z): kind 0 departure after a stop, 1 dwell start at a stop, 2
 * departure from a Tp waiting place, 3 start of waiting at a Tp, 4 departure from a Tp or after a turn, 5
 * dwell start at a Tp, 6 departure with a recorded Tp value (time, seconds; -1 none); (x2, y2, z2) the Tp's cell.
 */
void LogZugEvent(int x, int y, int z, int32_t time, int kind, const ZugRec* t, int x2, int y2, int z2);
/** The line of an event-log entry (train may be null: the line id names the line). */
void LogEventEntry(int x, int y, int z, const wchar_t* text, const wchar_t* closing, uint32_t lineId,
                   const ZugRec* t);
/** The log-point part of the list export (with info, each cell's info text); 0 or the first write error. */
int ListLog(int info);
