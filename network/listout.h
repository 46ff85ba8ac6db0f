/** @file listout.h Small writers of the list-export sections: formatted lines and counted texts. */
#pragma once
#include <cstdarg>
#include <cwchar>
#include <string>

#include "platform/chunkstream.h"
#include "platform/text.h"

/** The text formatted with printf rules (at most 511 characters). */
inline std::wstring ListFmt(const wchar_t* fmt, ...) {
  wchar_t buf[512];
  va_list ap;
  va_start(ap, fmt);
  _vsnwprintf(buf, 511, fmt, ap);
  va_end(ap);
  buf[511] = 0;
  return buf;
}

/** Language text textId used as a format for one unsigned value. */
inline std::wstring ListCounted(int textId, unsigned value) {
  wchar_t buf[LANG_LINE_MAX + 64];
  FormatUnsigned(buf, LANG_LINE_MAX + 64, GetText(TextId(textId)), &value, 1);
  return buf;
}

/** Writes the text into the open list file; 0 or the stream error. */
inline int ListPut(const std::wstring& s) { return FileWriteStr(s.c_str()); }
/** Writes language text textId into the open list file. */
inline int ListPutText(int textId) { return FileWriteStr(GetText(TextId(textId))); }

/** Writes what the list adds after an element at the cell (its info text); 0 or the stream error. */
typedef int (*ListCellTextFn)(int x, int y, int z);
/** The info texts live above the network: start-up sets their writer here; without one an element gets nothing. */
void SetListCellTextHook(ListCellTextFn fn);
/** The cell's text through the hook; 0 without one. */
int ListCellText(int x, int y, int z);
