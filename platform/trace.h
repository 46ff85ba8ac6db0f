/** @file trace.h The diagnostic trace file "ZorvTrace.000" and the trace level. */
#pragma once

/** The trace file, in the current folder: UTF-16 LE with byte-order mark, lines ended by CR LF. */
extern const wchar_t* const TRACE_FILE_NAME;

/**
 * Appends text as one line to the trace file; a null text restarts the file with its mark and the
 * header line "QK ZORV Trace=<level>". 0 written, 1 error.
 */
int Trace(const wchar_t* text);
/** A printf-formatted line (at most 199 characters) through `Trace`, written only when trace is at least level. */
void TraceAt(int trace, int level, const wchar_t* fmt, ...);
/** Sets the trace level when n is 0..3; any other n only reads it. Returns the level. */
int TraceLevel(int n);
