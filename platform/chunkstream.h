/** @file chunkstream.h The one file reader and the one file writer: 16 KB buffers, run-length coded mode, text. */
#pragma once
#include <cstdint>

/** Reader open flags. */
enum FileReadFlags {
  FR_SKIP_TO_EOF_MARK = 1,  // skip everything up to and including the first character 26
  FR_PROGRESS = 2,          // show the bytes read in the topmost info box
  FR_NEED_BOM = 4,          // require and consume a byte-order mark
};

/** Writer open flags (the first encoding present in the order ANSI, LE, BE, UTF-8 wins). */
enum FileWriteFlags {
  FW_UTF16LE = 4,
  FW_UTF16BE = 8,
  FW_ANSI = 16,
  FW_BOM = 32,
  FW_UTF8 = 64,
  FW_KEEP = 128,  // a failed write ends the writer with what reached the file in the named one's place
};

/** Size of each of the two buffers. */
const int FILE_BUF_SIZE = 16384;

/** Shows text 10000 formatted with the byte count in the topmost info box. */
typedef void (*FileProgressShowFn)(long bytes);
/** Closes the topmost info box. */
typedef void (*FileProgressCloseFn)();
/**
 * Sets the two progress hooks (the info box sets them when it starts); null = nothing shown.
 * The reader calls them when opened with FR_PROGRESS, the writer on every buffer write and at close.
 */
void FileSetProgressHooks(FileProgressShowFn show, FileProgressCloseFn close);
/** Shows a progress text in the topmost info box (what a text section is busy with). */
typedef void (*FileProgressTextFn)(const wchar_t* text);
/** Sets the progress-text hook (the info box sets it when it starts); null = nothing shown. */
void FileSetProgressTextHook(FileProgressTextFn fn);
/** Shows a progress text through the hook. */
void FileProgressText(const wchar_t* text);
/** 1 when the user pressed the abort key of the topmost info box. */
typedef int (*FileAbortPollFn)();
/** Sets the abort-key hook (the info box sets it when it starts); null = never pressed. */
void FileSetAbortPollHook(FileAbortPollFn fn);
/** Asks the hook whether the user aborts a long search; 0 without a hook. */
int FilePollAbort();

/** Allocates the two buffers; 0, or 1 when out of memory. */
int FileInit();
/** Closes whatever is still open (an unfinished written file is dropped) and frees the buffers. */
void FileExit();

/**
 * Opens the reader on the folder of dirId plus name, raw mode, single-byte text.
 * 0 ok; 1 empty name, bad path or cannot open; 2 no byte-order mark / no character 26 (reader closed again);
 * 3 the reader is already open.
 */
int FileOpenRead(const wchar_t* name, int flags, int dirId);
/**
 * Opens the writer on a new file that replaces the named one at a successful close (the old file stays
 * untouched until the new one is complete). 0 ok; 1 bad path or cannot create; 3 the writer is already open.
 */
int FileOpenWrite(const wchar_t* name, int flags, int dirId);
/**
 * Opens the writer on a new file of its own, named from beside as `FileCreateTemp` names its files; its
 * path comes out in path (FILE_PATH_MAX). The file is the one written: it stays at a good close and is
 * removed when the write fails. 0 ok; 1 cannot create; 3 the writer is already open.
 */
int FileOpenWriteNew(const wchar_t* beside, int flags, wchar_t* path);
/** Sets the writer's text encoding from writer flags (none: UTF-16 LE in Unicode mode, else ANSI). */
void FileSetWriteEnc(int flags);
/** The first two bytes of a text as a big-endian value: 0xFFFE LE, 0xFEFF BE, else single byte. */
void FileSetReadEnc(unsigned firstTwo);
/** Switches the reader to the coded mode (run state empty). */
void FileCodedRead();
/** Switches the writer to the coded mode (run state empty; a run still pending is written first); 0 or its error. */
int FileCodedWrite();
/** 0, 1 close error, 3 not open. */
int FileCloseRead();
/** Writes what is pending and puts the file in place; 0, 1 write, close or replace error, 2 short write, 3 not open. */
int FileCloseWrite();

/** Next byte (decoded in coded mode); 0, 1 end of file, 2 read error or a coded token cut off by the end. */
int FileReadByte(uint8_t* b);
/** 0, 1 write error, 2 short write. */
int FileWriteByte(uint8_t b);
/** Two bytes, little-endian; the first error (the value is 0 then). */
int FileReadU16(uint16_t* v);
/** Four bytes, little-endian; the first error (the value is 0 then). */
int FileReadU32(uint32_t* v);
/** Two bytes, little-endian; 0 or the first error. */
int FileWriteU16(uint16_t v);
/** Four bytes, little-endian; 0 or the first error. */
int FileWriteU32(uint32_t v);
/** Reads up to n bytes; the number read (less at the first error). */
int FileReadBytes(void* buf, int n);
/** 0 or the first error. */
int FileWriteBytes(const void* buf, int n);
/**
 * The decoded bytes that follow, as they stand in the reader's buffer: up to max of them with no run and no
 * escape among them, their address in *p. 0 when the next byte must come through the other calls (a run
 * or an escape comes next, the buffer is used up, the reader is closed). They stay unread until
 * `FilePlainTaken` takes them: a parser reads many small values without a call for each.
 */
int FileReadPlain(const uint8_t** p, int max);
/** Takes the first n of the bytes `FileReadPlain` gave. */
void FilePlainTaken(int n);
/**
 * One UTF-16 character in the reader's encoding (single-byte text through the ANSI code page, a UTF-8
 * character outside the basic plane as two calls: its surrogate pair). Codes as `FileReadByte`; a damaged
 * character (bad UTF-8, half a UTF-16 unit or double-byte character at the end) closes the reader with 2.
 */
int FileReadChar(wchar_t* ch);
/**
 * One character in the writer's encoding; every byte of an ANSI character is written, a surrogate pair
 * waits for its second half. 0, or the first error; 1 also for a lone surrogate in UTF-8.
 */
int FileWriteChar(wchar_t ch);
/** A line: skips characters below 33, stops at the first below 32; 0, 1 end of file with nothing read, 2 error or cap below 2. */
int FileReadLine(wchar_t* buf, int cap);
/** The characters of a text, each line end written as CR LF. */
int FileWriteStr(const wchar_t* text);
/** CR LF. */
int FileWriteNL();
/** CR LF, 60 characters '-', CR LF. */
int FileWriteRule();
/** The bytes of the file the raw reader has not handed out yet; -1 when no reader is open, or it decodes. */
int64_t FileReadRemaining();
/**
 * The bytes the writer has put into its file so far, those still in its buffer included; -1 when no writer is open.
 * A run the coded mode still holds is not counted: `FileCodedWrite` puts it out, and the coded bytes from that
 * offset on decode from an empty run state.
 */
int64_t FileWriteOffset();
/** Moves the reader n bytes (negative: back) from its logical position in the file; 0, 2 seek error (reader closed), 3 not open. */
int FileSkip(int32_t n);

//--- Layout file: dropping an unfinished file
/** Drops the file being written: the named file stays as it was. 0, or 3 when the writer is not open. */
int FileAbortWrite();
