/** @file trace.cpp The diagnostic trace file: one UTF-16 line per call, appended. */
#include "platform/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/nu.h"

const wchar_t* const TRACE_FILE_NAME = L"ZorvTrace.000";

namespace {

int gLevel = 0;

/** Writes bytes to the trace file opened in mode; 0, or 1 when opening, writing or closing fails. */
int WriteTrace(const wchar_t* mode, const std::string& bytes) {
  FILE* f = NuFOpen(TRACE_FILE_NAME, mode);
  if (!f) return 1;
  bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (NuFClose(f) != 0) ok = false;
  return ok ? 0 : 1;
}

/** The line as UTF-16 little-endian bytes, ended by CR LF. */
std::string LineBytes(const wchar_t* text) {
  std::string b;
  for (const wchar_t* p = text; *p; p++) {
    b.push_back((char)(*p & 0xFF));
    b.push_back((char)((*p >> 8) & 0xFF));
  }
  b.append("\r\0\n\0", 4);
  return b;
}

}  // namespace

int Trace(const wchar_t* text) {
  if (text) return WriteTrace(L"ab", LineBytes(text));
  if (WriteTrace(L"wb", std::string("\xFF\xFE", 2))) return 1;
  wchar_t head[40];
  _snwprintf(head, 39, L"QK ZORV Trace=%d", gLevel);
  head[39] = 0;
  return WriteTrace(L"ab", LineBytes(head));
}

void TraceAt(int trace, int level, const wchar_t* fmt, ...) {
  if (trace < level) return;
  wchar_t buf[200];
  va_list ap;
  va_start(ap, fmt);
  _vsnwprintf(buf, 199, fmt, ap);
  va_end(ap);
  buf[199] = 0;
  Trace(buf);
}

int TraceLevel(int n) {
  if (n >= 0 && n <= 3) gLevel = n;
  return gLevel;
}
