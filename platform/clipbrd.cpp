/** @file clipbrd.cpp Clipboard transport: copy and paste buffers, header line, clipboard text and bitmap. */
#include "platform/clipbrd.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "platform/charconv.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/numscan.h"

namespace {

const int kGrowStep = 8192;  // characters a copy buffer grows by at least
// The buffers are counted memory; a text beyond this many characters is refused as out of memory.
const int kMaxChars = 0x3FFFFFFF / int(sizeof(wchar_t));
const int kCodedLineMax = 255;  // slots of a coded-text line, its 0 included, is one more

wchar_t* gCopy = nullptr;
int gCopyLen = 0;  // characters with the final 0; 0 = empty
int gCopyCap = 0;

wchar_t* gPaste = nullptr;
int gPastePos = -1;  // -1: no paste buffer

ClipOwnerFn gOwner = nullptr;

// The letters of the data types 1..9.
const wchar_t kTypeLetters[] = L"PTDAVRXNG";
const wchar_t kHeadWord[] = L"QKZORV_COPY v=";
const wchar_t kTypeWord[] = L"dtyp=";
const int kCopyVersion = 3871;  // format version of every typed text, with sub-version 0

// What reading the clipboard text found.
enum ReadResult { RD_OK = 0, RD_NO_TEXT = 1, RD_NO_OPEN = 2, RD_NO_MEMORY = 4, RD_NO_OWNER = 5, RD_OTHER_VERSION = 6 };

HWND Owner() { return gOwner ? gOwner() : nullptr; }

// Another program may hold the clipboard for a moment (a clipboard viewer or history, a remote session,
// the display's clipboard manager): try again for about half a second before giving up.
const DWORD kOpenTryMs = 500;
const DWORD kOpenPauseMs = 10;

BOOL OpenClip(HWND owner) {
  DWORD start = GetTickCount();
  for (;;) {
    if (NuOpenClipboard(owner)) return TRUE;
    if (GetTickCount() - start >= kOpenTryMs) return FALSE;
    Sleep(kOpenPauseMs);
  }
}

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
    // The buffer grows by half of what it holds, so a large copy is not moved again for every step; when
    // that much cannot be had, by as little as before.
    int cap = gCopyLen + std::max(kGrowStep, gCopyLen / 2);
    if (cap < need || cap > kMaxChars) cap = need;
    auto* p = static_cast<wchar_t*>(MemReAlloc(gCopy, int32_t(sizeof(wchar_t)) * cap));
    if (!p && cap > gCopyLen + kGrowStep) {
      cap = gCopyLen + kGrowStep;
      if (cap < need || cap > kMaxChars) cap = need;
      p = static_cast<wchar_t*>(MemReAlloc(gCopy, int32_t(sizeof(wchar_t)) * cap));
    }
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

// The copy buffer onto the clipboard; results as `EndCopy`, no message.
int HandOver() {
  if (gCopyLen < 1) return 0;
  HWND owner = Owner();
  if (!owner) return 5;
  // ANSI mode sizes the block by the converted text: a double-byte code page needs more than one
  // byte a character.
  int bytes = UnicodeMode ? gCopyLen * int(sizeof(wchar_t)) : WideToAnsiSize(gCopy);
  void* block = MemAllocShared(bytes);
  if (!block) return 1;
  if (UnicodeMode)
    memcpy(block, gCopy, size_t(bytes));
  else
    WideToAnsi(gCopy, static_cast<char*>(block), bytes);
  if (!OpenClip(owner)) {
    MemFreeShared(block);
    return 2;
  }
  HGLOBAL h = NuGlobalHandle(block);
  NuGlobalUnlock(h);
  if (!NuEmptyClipboard() || !NuSetClipboardData(UnicodeMode ? CF_UNICODETEXT : CF_TEXT, h)) {
    NuGlobalFree(h);  // still ours: the clipboard did not take it
    NuCloseClipboard();
    return 3;
  }
  NuCloseClipboard();
  FreeCopy();
  return 0;
}

// Makes text (counted memory, terminated) the paste buffer. A text that is only its 0 is one empty
// line: the reader gets it once, then 3.
void TakePaste(wchar_t* text) {
  EndPaste();
  gPaste = text;
  gPastePos = 0;
}

// A wide copy of the clipboard's text block of size bytes, terminated; null when out of memory.
// The block is outside input: nothing behind its size is read, whether or not it holds a 0.
wchar_t* CopyClipText(const void* data, SIZE_T size) {
  if (UnicodeMode) {
    SIZE_T chars = size / sizeof(wchar_t);
    if (chars >= SIZE_T(kMaxChars)) return nullptr;
    auto* w = static_cast<wchar_t*>(MemAlloc(int32_t((chars + 1) * sizeof(wchar_t))));
    if (!w) return nullptr;
    memcpy(w, data, chars * sizeof(wchar_t));
    w[chars] = 0;
    return w;
  }
  if (size >= SIZE_T(kMaxChars)) return nullptr;
  auto* a = static_cast<char*>(MemAlloc(int32_t(size + 1)));
  auto* w = static_cast<wchar_t*>(MemAlloc(int32_t((size + 1) * sizeof(wchar_t))));
  if (a && w) {
    memcpy(a, data, size);
    a[size] = 0;
    AnsiToWide(a, w, int(size + 1));  // never more characters than bytes
  } else if (w) {
    MemFree(w);
    w = nullptr;
  }
  if (a) MemFree(a);
  return w;
}

// A number as a scan's %d reads it: blanks, a sign, digits. Large values stay large (never 3871).
bool ScanNumber(const wchar_t*& p, long* out) {
  while (iswspace(*p)) p++;
  bool minus = *p == L'-';
  if (*p == L'-' || *p == L'+') p++;
  if (*p < L'0' || *p > L'9') return false;
  long v = 0;
  for (; *p >= L'0' && *p <= L'9'; p++)
    if (v < 100000000) v = v * 10 + (*p - L'0');
  *out = minus ? -v : v;
  return true;
}

// Matches the literal word at p as a scan format matches it: a blank in the word takes any run of
// blanks in the text, none included; every other character itself. Moves p behind the match.
bool ScanWord(const wchar_t*& p, const wchar_t* word) {
  const wchar_t* q = p;
  for (; *word; word++) {
    if (iswspace(*word)) {
      while (iswspace(*q)) q++;
    } else if (*q++ != *word) {
      return false;
    }
  }
  p = q;
  return true;
}

/**
 * The fields of a header line at the start of text: version, sub-version and letter, read as the
 * scan format "QKZORV_COPY v=%d-%d dtyp=%C" reads them (a blank matches any run of blanks).
 * Returns the number of fields read.
 */
int ScanHeader(const wchar_t* p, long* version, long* sub, wchar_t* letter) {
  if (!ScanWord(p, kHeadWord)) return 0;
  if (!ScanNumber(p, version)) return 0;
  if (*p++ != L'-' || !ScanNumber(p, sub)) return 1;
  if (!ScanWord(p, L" ") || !ScanWord(p, kTypeWord) || !*p) return 2;
  *letter = *p;
  return 3;
}

int TypeOfLetter(wchar_t letter) {
  for (int i = 0; i < 9; i++)
    if (kTypeLetters[i] == letter) return i + 1;
  return 0;
}

// Reads the clipboard text into the paste buffer and recognises its header: the type into *type.
int ReadClipText(int* type) {
  *type = 1;
  HWND owner = Owner();
  if (!owner) return RD_NO_OWNER;
  if (!OpenClip(owner)) return RD_NO_OPEN;
  HANDLE h = NuGetClipboardData(UnicodeMode ? CF_UNICODETEXT : CF_TEXT);
  SIZE_T size = h ? NuGlobalSize(h) : 0;
  const void* data = size ? NuGlobalLock(h) : nullptr;
  if (!data) {
    NuCloseClipboard();
    return RD_NO_TEXT;
  }
  wchar_t* text = CopyClipText(data, size);
  NuGlobalUnlock(h);
  NuCloseClipboard();
  if (!text) return RD_NO_MEMORY;
  long version = 0, sub = 0;
  wchar_t letter = 0;
  bool typed = ScanHeader(text, &version, &sub, &letter) == 3;
  TakePaste(text);
  if (!typed) return RD_OK;
  if (version != kCopyVersion || sub != 0) return RD_OTHER_VERSION;
  int t = TypeOfLetter(letter);
  if (t == 0) return RD_OK;  // an unknown letter: plain text, header line and all
  *type = t;
  wchar_t skip[1];
  GetPasteLine(1, skip);
  return RD_OK;
}

bool Accepts(const int* accepted, int count, int type) {
  if (!accepted) return true;
  for (int i = 0; i < count; i++)
    if (accepted[i] == type) return true;
  return false;
}

// The parts of a clipboard bitmap, measured against its block.
struct DibParts {
  BITMAPINFOHEADER head;  // the first 40 bytes of the header
  bool masks;             // three bit-field masks lead the colour table of the copy
  size_t maskAt;          // where the masks are in the block (in a longer header, or behind a 40-byte one)
  size_t tableAt;         // where the colour table starts in the block
  size_t rest;            // bytes of colour table and rows
};

// Checks a bitmap block of size bytes: header, colour table and rows must lie inside it.
bool MeasureDib(const BYTE* src, SIZE_T size, DibParts* d) {
  if (size < sizeof(BITMAPINFOHEADER)) return false;
  memcpy(&d->head, src, sizeof(BITMAPINFOHEADER));
  const BITMAPINFOHEADER& h = d->head;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size || h.biWidth < 0) return false;
  int bits = h.biBitCount;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  uint64_t colours = h.biClrUsed;
  if (bits <= 8) {
    uint64_t full = uint64_t(1) << bits;
    // 0 means the full table at these depths: the copy holds it, as the picture paste reads it there, or the
    // copy would end short of its rows.
    if (colours == 0) colours = full;
    if (colours > full) return false;
    d->head.biClrUsed = DWORD(colours);  // the copy says how many entries it holds
  }
  d->masks = h.biCompression == BI_BITFIELDS;
  const size_t kMaskBytes = 3 * sizeof(DWORD);
  bool masksInHeader = d->masks && h.biSize >= sizeof(BITMAPINFOHEADER) + kMaskBytes;
  d->maskAt = masksInHeader ? sizeof(BITMAPINFOHEADER) : h.biSize;
  d->tableAt = h.biSize + (d->masks && !masksInHeader ? kMaskBytes : 0);
  if (d->tableAt > size || colours * 4 > size - d->tableAt) return false;
  uint64_t width = uint64_t(h.biWidth);
  uint64_t rowBytes = bits >= 8 ? uint64_t(bits) * width / 8 : (width + 7) / 8 * uint64_t(bits);
  uint64_t stride = (rowBytes + 3) / 4 * 4;
  uint64_t rows = h.biHeight < 0 ? uint64_t(-int64_t(h.biHeight)) : uint64_t(h.biHeight);
  uint64_t left = size - d->tableAt - colours * 4;
  if (stride && rows > left / stride) return false;  // more rows than the block holds
  d->rest = size_t(colours * 4 + rows * stride);
  uint64_t total = sizeof(BITMAPINFOHEADER) + (d->masks ? kMaskBytes : 0) + d->rest;
  return total <= 0x7FFFFFFF;
}

}  // namespace

void SetClipOwnerHook(ClipOwnerFn fn) { HookNoteSet(__func__, fn != nullptr); gOwner = fn; }

void CopyInit() {}

void CopyExit() { ClearCopy(0); }

int ClearCopy(int emptyClipboard) {
  FreeCopy();
  EndPaste();
  if (!emptyClipboard) return 0;
  HWND owner = Owner();
  if (!owner || !OpenClip(owner)) return 1;
  NuEmptyClipboard();
  NuCloseClipboard();
  return 0;
}

int StartCopy(int type) {
  if (type < 1 || type > 9) return -1;
  ClearCopy(0);
  if (type == 1) return 0;
  wchar_t head[64];
  _snwprintf(head, 63, L"%ls%04d-%04d %ls%lc", kHeadWord, kCopyVersion, 0, kTypeWord,
             (wint_t)kTypeLetters[type - 1]);
  head[63] = 0;
  return PutCopyLine(head);
}

int PutCopyLine(const wchar_t* text) {
  if (AppendLine(text ? text : L"") == 0) return 0;
  ErrorBox(610, 8601);
  return 1;
}

int PutCopyLineF(int cap, const wchar_t* fmt, ...) {
  wchar_t line[COPY_FMT_MAX + 1];
  if (cap < 0) cap = 0;
  if (cap > COPY_FMT_MAX) cap = COPY_FMT_MAX;
  va_list ap;
  va_start(ap, fmt);
  VFormatNumbers(line, cap, fmt, ap);
  va_end(ap);
  line[cap] = 0;
  return PutCopyLine(line);
}

int EndCopy() {
  int rc = HandOver();
  switch (rc) {
    case 0: break;
    case 1: ErrorBox(611, 8601); break;
    case 2: ErrorBox(612, 8602); break;
    case 3: ErrorBox(613, 8602); break;
    default: ErrorBox(614, 8604); break;
  }
  return rc;
}

int StartPaste(const int* accepted, int count) {
  if (count < 0 || (!accepted && count > 0)) return -2;
  ClearCopy(0);
  int type = 1;
  int rc = ReadClipText(&type);
  if (rc == RD_OK && Accepts(accepted, count, type)) return type;
  if (rc == RD_OTHER_VERSION && Accepts(accepted, count, 1)) return 1;  // plain text, header line and all
  // Every refusal leaves both buffers empty.
  ClearCopy(0);
  switch (rc) {
    case RD_OK:
    case RD_NO_TEXT: NoteBox(616, 8603); break;
    case RD_NO_OPEN: ErrorBox(617, 8601); break;
    case RD_NO_MEMORY: ErrorBox(618, 8601); break;
    case RD_OTHER_VERSION: NoteBox(609, 8606); break;
    default: ErrorBox(619, 8604); break;
  }
  return -1;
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

int CopyCodedText(const wchar_t* list) {
  int rc = StartCopy(1);
  if (rc) return rc;
  for (const wchar_t* t = list ? list : L""; *t; t += wcslen(t) + 1) {
    wchar_t line[kCodedLineMax + 1];
    int n = 0;
    bool open = false;  // inside a coded stretch
    for (const wchar_t* p = t; *p;) {
      wchar_t c = *p++;
      if (c == 2 || c == 6) {
        // An opening code carries 3 (after 2) or 5 (after 6) parameter characters; the character
        // behind a code is taken as it is, even when it is a code.
        for (int skip = open ? 0 : (c == 2 ? 3 : 5); skip > 0 && *p; skip--) p++;
        open = !open;
        if (!*p) break;
        c = *p++;
      }
      line[n++] = c;
      if (n >= kCodedLineMax) {
        ErrorBox(615, 8605);
        return 3;
      }
    }
    line[n] = 0;
    rc = PutCopyLine(line);
    if (rc) return rc;
  }
  rc = PutCopyLine(L"");
  return rc ? rc : EndCopy();
}

int ReadClipDib(void** dib) {
  if (!dib) return 3;
  *dib = nullptr;
  HWND owner = Owner();
  if (!owner || !OpenClip(owner)) return 2;
  HANDLE h = NuGetClipboardData(CF_DIB);
  SIZE_T size = h ? NuGlobalSize(h) : 0;
  const BYTE* src = size ? static_cast<const BYTE*>(NuGlobalLock(h)) : nullptr;
  if (!src) {
    NuCloseClipboard();
    return 3;
  }
  int rc = 3;
  DibParts d;
  if (MeasureDib(src, size, &d)) {
    // The copy always has a 40-byte header: a longer header's extra fields are left out and its
    // bit-field masks move behind it, where a 40-byte header keeps them.
    size_t masks = d.masks ? 3 * sizeof(DWORD) : 0;
    size_t total = sizeof(BITMAPINFOHEADER) + masks + d.rest;
    auto* out = static_cast<BYTE*>(MemAlloc(int32_t(total)));
    if (out) {
      d.head.biSize = sizeof(BITMAPINFOHEADER);
      memcpy(out, &d.head, sizeof(BITMAPINFOHEADER));
      memcpy(out + sizeof(BITMAPINFOHEADER), src + d.maskAt, masks);
      memcpy(out + sizeof(BITMAPINFOHEADER) + masks, src + d.tableAt, d.rest);
      *dib = out;
      rc = 0;
    } else {
      rc = 4;
    }
  }
  NuGlobalUnlock(h);
  NuCloseClipboard();
  return rc;
}

const wchar_t* GetCopyText() { return gCopy ? gCopy : L""; }

int SetPasteText(const wchar_t* text) {
  if (!text) return 5;
  EndPaste();
  size_t len = wcslen(text);
  if (len >= size_t(kMaxChars)) return 4;
  auto* copy = static_cast<wchar_t*>(MemAlloc(int32_t(sizeof(wchar_t) * (len + 1))));
  if (!copy) return 4;
  memcpy(copy, text, sizeof(wchar_t) * (len + 1));
  TakePaste(copy);
  return 0;
}
