/** @file clipbrd.cpp Copy and paste buffers of the block and clipboard texts. */
#include "platform/clipbrd.h"

#include <cstring>
#include <cwchar>

#include "platform/mem.h"
#include "platform/msgbox.h"

namespace {

const int kGrowStep = 8192;  // characters a copy buffer grows by at least
// The buffers are counted memory; a text beyond this many characters is refused as out of memory.
const int kMaxChars = 0x3FFFFFFF / int(sizeof(wchar_t));

wchar_t* gCopy = nullptr;
int gCopyLen = 0;  // characters with the final 0; 0 = empty
int gCopyCap = 0;

wchar_t* gPaste = nullptr;
int gPastePos = -1;  // -1: no paste buffer

// The letters of the data types 1..9.
const wchar_t kTypeLetters[] = L"PTDAVRXNG";

void FreeCopy() {
  if (gCopy) MemFree(gCopy);
  gCopy = nullptr;
  gCopyLen = gCopyCap = 0;
}

// Appends a line; 1 when the buffer cannot grow (what it held stays).
int AppendLine(const wchar_t* text) {
  size_t len = wcslen(text);
  if (len >= size_t(kMaxChars) - size_t(gCopyLen) - 2) return 1;
  int n = int(len) + 1;
  if (!gCopy) {
    int cap = n > kGrowStep ? n : kGrowStep;
    gCopy = static_cast<wchar_t*>(MemAlloc(int32_t(sizeof(wchar_t)) * cap));
    if (!gCopy) return 1;
    gCopyCap = cap;
    memcpy(gCopy, text, sizeof(wchar_t) * size_t(n));
    gCopyLen = n;
    return 0;
  }
  int need = gCopyLen + n + 1;
  if (need > gCopyCap) {
    int cap = gCopyLen + kGrowStep;
    if (cap < need || cap > kMaxChars) cap = need;
    auto* p = static_cast<wchar_t*>(MemReAlloc(gCopy, int32_t(sizeof(wchar_t)) * cap));
    if (!p) return 1;
    gCopy = p;
    gCopyCap = cap;
  }
  // The old final 0 becomes CR, LF behind it, then the line with its 0.
  gCopy[gCopyLen - 1] = L'\r';
  gCopy[gCopyLen] = L'\n';
  memcpy(gCopy + gCopyLen + 1, text, sizeof(wchar_t) * size_t(n));
  gCopyLen += n + 1;
  return 0;
}

}  // namespace

int ClearCopy(int) {
  FreeCopy();
  EndPaste();
  return 0;
}

void CopyExit() { ClearCopy(0); }

int StartCopy(int type) {
  if (type < 1 || type > 9) return -1;
  ClearCopy(0);
  if (type == 1) return 0;
  wchar_t head[64];
  _snwprintf(head, 63, L"%ls%04d-%04d %ls%lc", L"QKZORV_COPY v=", 3871, 0, L"dtyp=", (wint_t)kTypeLetters[type - 1]);
  head[63] = 0;
  return PutCopyLine(head);
}

int PutCopyLine(const wchar_t* text) {
  if (AppendLine(text ? text : L"") == 0) return 0;
  ErrorBox(610, 8601);
  return 1;
}

const wchar_t* GetCopyText() { return gCopy ? gCopy : L""; }

int SetPasteText(const wchar_t* text) {
  if (!text) return 5;
  EndPaste();
  size_t len = wcslen(text);
  if (len >= size_t(kMaxChars)) return 4;
  gPaste = static_cast<wchar_t*>(MemAlloc(int32_t(sizeof(wchar_t) * (len + 1))));
  if (!gPaste) return 4;
  memcpy(gPaste, text, sizeof(wchar_t) * (len + 1));
  gPastePos = 0;
  if (len == 0) EndPaste();  // nothing to hand out
  return 0;
}

int GetPasteLine(int max, wchar_t* buf) {
  if (max < 1 || !buf) return 5;
  buf[0] = 0;
  if (!gPaste || gPastePos < 0) return 3;
  const wchar_t* p = gPaste + gPastePos;
  int n = 0;
  while (p[n] && p[n] != L'\r') n++;  // a lone LF does not end a line
  int rc = 0, take = n;
  if (n >= max) {
    take = max - 1;
    rc = 1;
  }
  memcpy(buf, p, sizeof(wchar_t) * size_t(take));
  buf[take] = 0;
  int next = gPastePos + n;
  if (gPaste[next] == L'\r') {
    next++;
    if (gPaste[next] == L'\n') next++;
  }
  gPastePos = next;
  if (gPaste[next] == 0) EndPaste();  // an empty last line behind a final CR LF is never handed out
  return rc;
}

int EndPaste() {
  if (!gPaste) {
    gPastePos = -1;
    return 3;
  }
  MemFree(gPaste);
  gPaste = nullptr;
  gPastePos = -1;
  return 0;
}
