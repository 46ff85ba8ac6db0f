/** @file text.cpp Language texts: the two text tables, their files, lookup by number and the info-text slots. */
#include "platform/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "platform/charconv.h"
#include "platform/chartab.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/str.h"

#include "platform/starttext.inc"

namespace {

const int32_t kBlockStep = 4096;
const int32_t kRecHead = 8;  // id and length, two u32

/** One text table: records {id u32, len u32, len UTF-16 characters} back to back, ids rising. */
struct TextTable {
  uint8_t* block = nullptr;
  int32_t size = 0;   // bytes allocated
  int32_t used = 0;   // bytes holding records
  int32_t count = 0;  // records
  wchar_t name[TEXT_NAME_CAP] = {0};
  // Cache of the last record found: rising lookups continue from there.
  bool cacheValid = false;
  uint32_t cacheId = 0;
  int32_t cacheOff = 0;
  int32_t cacheLen = 0;
};

TextTable gMain, gSecond;
// Missing-text markers and ANSI answers rotate through a few buffers, so that two answers used in
// one expression (a caption and a text) do not overwrite each other.
const int kRing = 4;
wchar_t gMissing[kRing][16];
char gAnsi[kRing][2 * (LANG_LINE_MAX + 1) + 2];  // room for a double-byte form of the longest text
int gMissingNext = 0, gAnsiNext = 0;
wchar_t* gSlot[3] = {nullptr, nullptr, nullptr};

int SlotLen(int slot) { return slot == 2 ? ALLG_LONG_LEN : ALLG_SHORT_LEN; }

TextTable& TableOf(TextId id) { return id < TEXT_SECOND_FIRST ? gMain : gSecond; }

uint32_t RecU32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}

void ClearCaches() {
  gMain.cacheValid = false;
  gSecond.cacheValid = false;
}

/** Formats into buf of cap characters; a longer result is cut, never overflowing. */
void FormatCut(wchar_t* buf, int cap, const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  _vsnwprintf(buf, cap - 1, fmt, ap);
  va_end(ap);
  buf[cap - 1] = 0;
}

void CopyCut(wchar_t* dst, int cap, const wchar_t* src) {
  int n = 0;
  if (src)
    for (; n < cap - 1 && src[n]; n++) dst[n] = src[n];
  dst[n] = 0;
}

/** Byte offset of the record holding id, -1 when the table lacks it; fills the cache on a hit. */
int32_t FindRecord(TextTable& t, TextId id, int32_t* len) {
  if (!t.block || t.count == 0) return -1;
  if (t.cacheValid && t.cacheId == id) {
    *len = t.cacheLen;
    return t.cacheOff;
  }
  int32_t off = (t.cacheValid && id > t.cacheId) ? t.cacheOff : 0;
  while (off + kRecHead <= t.used) {
    uint32_t rid = RecU32(t.block + off);
    int32_t rlen = (int32_t)RecU32(t.block + off + 4);
    if (rid == id) {
      t.cacheValid = true;
      t.cacheId = id;
      t.cacheOff = off;
      t.cacheLen = rlen;
      *len = rlen;
      return off;
    }
    if (rid > id) break;  // ids rise: it is not there
    off += kRecHead + 2 * rlen;
  }
  return -1;
}

/** A table under construction. */
struct Builder {
  uint8_t* block = nullptr;
  int32_t size = 0, used = 0, count = 0;
  ~Builder() {
    if (block) MemFree(block);
  }
  bool Append(uint32_t id, const wchar_t* text) {
    uint32_t len = (uint32_t)wcslen(text) + 1;
    int32_t need = kRecHead + 2 * (int32_t)len;
    if (!block) {
      block = static_cast<uint8_t*>(MemAlloc(kBlockStep));
      if (!block) return false;
      size = kBlockStep;
    }
    while (used + need > size) {
      void* p = MemReAlloc(block, size + kBlockStep);
      if (!p) return false;
      block = static_cast<uint8_t*>(p);
      size += kBlockStep;
    }
    memcpy(block + used, &id, 4);
    memcpy(block + used + 4, &len, 4);
    memcpy(block + used + kRecHead, text, 2 * len);
    used += need;
    count++;
    return true;
  }
};

/** The first number present in one table and not in the other; 0 when both hold the same numbers. */
uint32_t CompareIds(const uint8_t* a, int32_t aUsed, const uint8_t* b, int32_t bUsed) {
  int32_t ia = 0, ib = 0;
  for (;;) {
    bool endA = ia + kRecHead > aUsed, endB = ib + kRecHead > bUsed;
    if (endA && endB) return 0;
    if (endA) return RecU32(b + ib);
    if (endB) return RecU32(a + ia);
    uint32_t x = RecU32(a + ia), y = RecU32(b + ib);
    if (x != y) return x < y ? x : y;
    ia += kRecHead + 2 * (int32_t)RecU32(a + ia + 4);
    ib += kRecHead + 2 * (int32_t)RecU32(b + ib + 4);
  }
}

/** An unsigned decimal, blanks allowed around it; false for anything else or a value past 32 bits. */
bool ScanNumber(const wchar_t* s, uint32_t* out) {
  while (*s == L' ') s++;
  if (*s < L'0' || *s > L'9') return false;
  uint64_t v = 0;
  while (*s >= L'0' && *s <= L'9') {
    v = v * 10 + (uint32_t)(*s - L'0');
    if (v > 0xFFFFFFFFull) return false;
    s++;
  }
  while (*s == L' ') s++;
  if (*s) return false;
  *out = (uint32_t)v;
  return true;
}

}  // namespace

int ReadLangLine(wchar_t* line, int cap) {
  if (!line || cap < 2) return 2;
  line[0] = 0;
  const int max = cap - 1 < LANG_LINE_MAX ? cap - 1 : LANG_LINE_MAX;
  wchar_t c;
  int r;
  // Line breaks, empty lines and comment lines before the line.
  for (;;) {
    do {
      if ((r = FileReadChar(&c)) != 0) return r == 1 ? 1 : 2;
    } while (c < 32);
    if (c != L';') break;
    do {
      if ((r = FileReadChar(&c)) != 0) return r == 1 ? 1 : 2;
    } while (c >= 32);
  }
  int n = 0;
  // Ends the line: 0 at a line break, 3 at the end of the file, 2 (line emptied) on a read error.
  auto finish = [&](int code) {
    if (code == 2) n = 0;
    line[n] = 0;
    return code;
  };
  for (;;) {
    if (c < 32 || n >= max) return finish(0);  // the line break, or the character past the limit, is dropped
    if (c != L'#') {
      line[n++] = c;
    } else {
      if ((r = FileReadChar(&c)) != 0) {
        if (r != 1) return finish(2);
        line[n++] = L'?';
        return finish(3);
      }
      switch (c) {
        case L'#': line[n++] = L'#'; break;
        case L'H': line[n++] = L'&'; break;
        case L'0': line[n++] = 0; break;  // the text ends here
        case L'1': line[n++] = L' '; break;
        case L'2':
          line[n++] = L' ';
          if (n < max) line[n++] = L' ';
          break;
        case L'n':
          if (n + 1 < max) {
            line[n++] = L'\r';
            line[n++] = L'\n';
          } else {
            line[n++] = L' ';
          }
          break;
        case L't': line[n++] = L'\t'; break;
        case L'U': {
          unsigned v = 0;
          bool ok = true;
          for (int i = 0; i < 4; i++) {
            if ((r = FileReadChar(&c)) != 0) {
              if (r != 1) return finish(2);
              line[n++] = L'?';
              return finish(3);
            }
            if (c < 32) {  // the line ended inside the code
              line[n++] = L'?';
              return finish(0);
            }
            int d = HexDigitCh(c);
            if (d < 0) ok = false;
            v = v * 16 + (unsigned)(d < 0 ? 0 : d);
          }
          line[n++] = ok ? (wchar_t)v : L'?';
          break;
        }
        default:
          line[n++] = L'?';
          if (c < 32) return finish(0);  // '#' at the end of a line
          break;
      }
    }
    if ((r = FileReadChar(&c)) != 0) return finish(r == 1 ? 3 : 2);
  }
}

int TextInit() {
  ClearCaches();
  for (int i = 0; i < 3; i++) {
    if (!gSlot[i]) gSlot[i] = static_cast<wchar_t*>(MemAlloc((SlotLen(i) + 1) * (int32_t)sizeof(wchar_t)));
    if (!gSlot[i]) {
      for (auto& s : gSlot)
        if (s) {
          MemFree(s);
          s = nullptr;
        }
      return 1;
    }
    gSlot[i][0] = 0;
    gSlot[i][SlotLen(i)] = 0;
  }
  return 0;
}

void TextExit() {
  ClearCaches();
  for (auto& s : gSlot)
    if (s) {
      MemFree(s);
      s = nullptr;
    }
  for (TextTable* t : {&gMain, &gSecond}) {
    if (t->block) MemFree(t->block);
    t->block = nullptr;
    t->size = t->used = t->count = 0;
  }
  CharTableFree();
}

int ReadLangBodyLine(wchar_t* line, int cap) {
  int lr = ReadLangLine(line, cap);
  if (lr == 1 || lr == 2) return 2;
  if (line[0] == L'.') return lr == 3 ? 2 : 1;
  return 0;
}

int LoadTextFile(const wchar_t* name, int main) {
  ClearCaches();
  int r = FileOpenRead(name, FR_NEED_BOM, 0);
  if (r == 2) r = FileOpenRead(name, 0, 0);  // no mark: single-byte text
  if (r) return r;

  Builder nb;
  uint32_t last = 0, bad = 0;
  int res = 0;
  wchar_t line[LANG_LINE_MAX + 1];
  for (;;) {
    int lr = ReadLangBodyLine(line, LANG_LINE_MAX + 1);
    if (lr) {
      res = lr == 1 ? 0 : 2;
      break;
    }
    uint32_t id;
    if (!ScanNumber(line, &id)) {
      res = 3;
      break;
    }
    if (id <= last) {
      bad = id;
      res = 4;
      break;
    }
    if (main ? id >= TEXT_SECOND_FIRST : id < TEXT_SECOND_FIRST) {
      res = 3;
      break;
    }
    lr = ReadLangLine(line, LANG_LINE_MAX + 1);
    if (lr == 1 || lr == 2) {
      res = 2;
      break;
    }
    if (!nb.Append(id, line)) {
      res = 1;
      break;
    }
    last = id;
  }
  FileCloseRead();

  wchar_t msg[LANG_LINE_MAX + 40];
  if (res == 3) {
    FormatCut(msg, (int)(sizeof msg / sizeof msg[0]), L"%ls %u", GetText(3601), last);
    NoteBoxText(581, msg);
    return 3;
  }
  if (res == 4) {
    FormatCut(msg, (int)(sizeof msg / sizeof msg[0]), L"%ls %u,%u", GetText(3602), last, bad);
    NoteBoxText(582, msg);
    return 3;
  }
  if (res == 1) return 4;
  if (res) return res;

  TextTable& t = main ? gMain : gSecond;
  bool hadOld = t.block != nullptr;
  uint32_t diff = hadOld ? CompareIds(t.block, t.used, nb.block, nb.used) : 0;
  if (t.block) MemFree(t.block);
  t.block = nb.block;
  t.size = nb.size;
  t.used = nb.used;
  t.count = nb.count;
  nb.block = nullptr;
  if (!t.block) {  // a file with no record at all: an empty table all the same
    t.block = static_cast<uint8_t*>(MemAlloc(kBlockStep));
    t.size = t.block ? kBlockStep : 0;
  }
  CopyCut(t.name, TEXT_NAME_CAP, name);
  ClearCaches();
  if (diff > 0) {
    FormatCut(msg, (int)(sizeof msg / sizeof msg[0]), L"%ls %u", GetText(3600), diff);
    NoteBoxText(580, msg);
  }
  return 0;
}

const wchar_t* GetTextFileName(int main) { return main ? gMain.name : gSecond.name; }

void SetTextFileName(int main, const wchar_t* name) { CopyCut(main ? gMain.name : gSecond.name, TEXT_NAME_CAP, name); }

const wchar_t* GetText(TextId id) {
  TextTable& t = TableOf(id);
  int32_t len;
  int32_t off = FindRecord(t, id, &len);
  if (off >= 0) return reinterpret_cast<const wchar_t*>(t.block + off + kRecHead);
  wchar_t* m = gMissing[gMissingNext];
  gMissingNext = (gMissingNext + 1) % kRing;
  FormatCut(m, 16, L"?@F%u", id);
  return m;
}

int GetTextLen(TextId id) {
  int32_t len;
  return FindRecord(TableOf(id), id, &len) >= 0 ? len : 0;
}

const char* GetTextAnsi(TextId id) {
  TextTable& t = TableOf(id);
  int32_t len;
  int32_t off = FindRecord(t, id, &len);
  char* a = gAnsi[gAnsiNext];
  gAnsiNext = (gAnsiNext + 1) % kRing;
  if (off >= 0)
    WideToAnsi(reinterpret_cast<const wchar_t*>(t.block + off + kRecHead), a, (int)sizeof gAnsi[0]);
  else
    snprintf(a, sizeof gAnsi[0], "?@F%u", id);
  return a;
}

int GetAllgInfo(int slot, wchar_t* buf) {
  if (slot < 0 || slot > 2 || !buf) return 1;
  int len = SlotLen(slot);
  if (!gSlot[slot]) {
    buf[0] = 0;
    return 1;
  }
  int n = 0;
  for (; n < len && gSlot[slot][n]; n++) buf[n] = gSlot[slot][n];
  buf[n] = 0;
  return 0;
}

int SetAllgInfo(int slot, const wchar_t* text) {
  if (slot < 0 || slot > 2 || !gSlot[slot]) return 1;
  CopyCut(gSlot[slot], SlotLen(slot) + 1, text);
  return 0;
}

const wchar_t* GetStartMsg(int lang, int n) {
  if (n < 0 || n > 12) return L"";
  if (lang < 0 || lang > 5) lang = 0;
  return kStartTexts[lang][n];
}

namespace {
/** Appends src to dst of cap characters, cut to fit. */
void AppendText(wchar_t* dst, const wchar_t* src, int cap) {
  int n = (int)wcsnlen(dst, cap);
  for (; *src && n < cap - 1; n++) dst[n] = *src++;
  if (n < cap) dst[n] = 0;
}
}  // namespace

void FormatInts(wchar_t* buf, int cap, const wchar_t* fmt, const long long* v, int nv) {
  int used = 0, taken = 0;
  auto put = [&](const wchar_t* s) {
    for (; *s && used < cap - 1; s++) buf[used++] = *s;
  };
  for (const wchar_t* p = fmt ? fmt : L""; *p;) {
    wchar_t bit[64] = {*p, 0};
    const wchar_t* q = p + 1;
    if (*p == L'%' && *q == L'%') {
      q++;
    } else if (*p == L'%') {
      wchar_t conv[16] = L"%";
      int n = 1;
      while (*q && wcschr(L"-+ 0#", *q) && n < 6) conv[n++] = *q++;
      for (int digits = 0; *q >= L'0' && *q <= L'9' && digits < 2; digits++) conv[n++] = *q++;
      if (*q == L'l') q++;
      if ((*q == L'u' || *q == L'd' || *q == L'i') && taken < nv) {
        conv[n++] = L'l', conv[n++] = L'l', conv[n++] = *q == L'u' ? L'u' : L'd';
        conv[n] = 0;
        long long x = v[taken++];
        if (*q == L'u') x = (long long)(unsigned)x;
        swprintf(bit, 64, conv, x);
        q++;
      } else {
        q = p + 1;
      }
    }
    put(bit);
    p = q;
  }
  buf[used < cap ? used : cap - 1] = 0;
}

void FormatUnsigned(wchar_t* buf, int cap, const wchar_t* fmt, const unsigned* v, int nv) {
  long long w[16];
  if (nv > 16) nv = 16;
  for (int i = 0; i < nv; i++) w[i] = v[i];
  FormatInts(buf, cap, fmt, w, nv);
}
