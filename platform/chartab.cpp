/** @file chartab.cpp The character-equivalence table read from zorv.lnx and the folding of characters. */
#include "platform/chartab.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/chunkstream.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"

namespace {

const int32_t kBlockStep = 4096;

/** Records {base u32 (lower case), n u32, n UTF-16 characters: the equivalents upper-cased, then 0}. */
struct CharTable {
  uint8_t* block = nullptr;
  int32_t size = 0;
  int32_t used = 0;
  int32_t count = 0;
};

CharTable gTable;
// Upper-cased character -> base of the first record that lists it (0: none). Built from the block
// at load, so that folding, which the string comparisons call for every character, is one look-up.
std::vector<wchar_t> gFold;

/**
 * One line "base : equivalents"; false when it holds no record. Blanks are the characters 1..32 throughout:
 * a TAB ("#t") separates as a space does.
 */
bool ParseLine(const wchar_t* s, wchar_t* base, std::wstring* chars) {
  s += SkipBlanks(s);
  if (!*s) return false;
  *base = ChLower(*s++);
  s += SkipBlanks(s);
  if (*s != L':') return false;
  s++;
  s += SkipBlanks(s);
  if (*s < 33 || *s == L',') return false;
  chars->clear();
  while (*s) {
    if (*s < 33 || *s == L',') {
      s++;
      s += SkipBlanks(s);
      continue;
    }
    chars->push_back(ChUpper(*s++));
  }
  return true;
}

bool Append(CharTable* t, wchar_t base, const std::wstring& chars) {
  uint32_t b = base, n = (uint32_t)chars.size() + 1;
  int32_t need = 8 + 2 * (int32_t)n;
  if (!t->block) {
    t->block = static_cast<uint8_t*>(MemAlloc(kBlockStep));
    if (!t->block) return false;
    t->size = kBlockStep;
  }
  while (t->used + need > t->size) {
    void* p = MemReAlloc(t->block, t->size + kBlockStep);
    if (!p) return false;
    t->block = static_cast<uint8_t*>(p);
    t->size += kBlockStep;
  }
  uint8_t* r = t->block + t->used;
  memcpy(r, &b, 4);
  memcpy(r + 4, &n, 4);
  memcpy(r + 8, chars.c_str(), 2 * n);
  t->used += need;
  t->count++;
  return true;
}

void BuildFoldIndex() {
  gFold.assign(gTable.count ? 0x10000 : 0, 0);
  int32_t off = 0;
  for (int32_t i = 0; i < gTable.count; i++) {
    uint32_t base, n;
    memcpy(&base, gTable.block + off, 4);
    memcpy(&n, gTable.block + off + 4, 4);
    const uint8_t* p = gTable.block + off + 8;
    for (uint32_t k = 0; k + 1 < n; k++) {
      uint16_t ch;
      memcpy(&ch, p + 2 * k, 2);
      if (!gFold[ch]) gFold[ch] = (wchar_t)base;  // the first record in file order wins
    }
    off += 8 + 2 * (int32_t)n;
  }
}

void CharBox(int msgNo, const wchar_t* head, const wchar_t* name) {
  const int cap = LANG_LINE_MAX + 300;
  wchar_t msg[cap];
  _snwprintf(msg, cap - 1, L"%ls: \"%ls\"", head, name ? name : L"");
  msg[cap - 1] = 0;  // a longer name is cut
  NoteBoxText(msgNo, msg);
}

}  // namespace

int LoadCharTableFile(const wchar_t* name, int dirId) {
  if (FileOpenRead(name, FR_NEED_BOM, dirId) != 0) {
    CharBox(583, GetText(3613), name);
    return 1;
  }
  CharTable nt;
  std::wstring chars;
  wchar_t line[LANG_LINE_MAX + 1];
  int res;
  for (;;) {
    int lr = ReadLangBodyLine(line, LANG_LINE_MAX + 1);
    if (lr) {
      res = lr == 1 ? 0 : 2;
      break;
    }
    wchar_t base;
    if (ParseLine(line, &base, &chars) && !Append(&nt, base, chars)) {
      res = 2;
      break;
    }
  }
  FileCloseRead();
  if (res) {
    if (nt.block) MemFree(nt.block);
    CharBox(584, GetText(3614), name);
    return 2;
  }
  CharTableFree();
  gTable = nt;
  BuildFoldIndex();
  return 0;
}

int LoadCharTable() { return LoadCharTableFile(L"zorv.lnx", 0); }

wchar_t FoldChar(wchar_t ch, int upper) {
  wchar_t u = ChUpper(ch);
  wchar_t b = gFold.empty() ? 0 : gFold[(uint16_t)u];
  if (!b) return upper ? u : ch;
  return (upper || IsChUpper(ch)) ? ChUpper(b) : b;
}

void CharTableFree() {
  if (gTable.block) MemFree(gTable.block);
  gTable = CharTable();
  gFold.clear();
  gFold.shrink_to_fit();
}
