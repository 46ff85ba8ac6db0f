/** @file str_pending.cpp Stand-ins until the language-text and character-table modules land. */
#include <windows.h>

#include "platform/nu.h"
#include "platform/str.h"

wchar_t FoldChar(wchar_t ch, int upper) { return upper ? ChUpper(ch) : ch; }

const wchar_t* GetText(int id) { return id == 8300 ? L"\\ABCDEFGHU" : L"?@F"; }

void TraceBox(const wchar_t* text) { NuMessageBox(nullptr, text, L"Trace", MB_ICONINFORMATION); }
