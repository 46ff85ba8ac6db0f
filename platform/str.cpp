/** @file str.cpp String and character helpers. */
#include "platform/str.h"

#include <windows.h>
#include <climits>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/chartab.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"

namespace {

/** The control characters that letters 1..8 of the escape text stand for. */
const wchar_t ESC_CODES[8] = {31, 30, 28, 29, 24, 25, 26, 27};


/** The escape character and letters 1..9 of the escape text (0 where the text is too short). */
struct EscText {
  // Stays 0 when the text is missing or empty; both users of this type then treat no character as
  // an escape.
  wchar_t esc = 0;
  wchar_t letter[10] = {};
  EscText() {
    // Text 8300: the escape character, then the letters 1..9.
    const wchar_t* t = GetText(8300);
    if (!t || !t[0]) return;
    esc = t[0];
    // Index 0 stays unused so that `Find` can answer 0 for "no letter".
    for (int k = 1; k <= 9 && t[k]; k++) letter[k] = t[k];
  }
  /** The letter number 1..9 that ch stands for (compared upper-cased), 0 for none. */
  int Find(wchar_t ch) const {
    wchar_t u = ChUpper(ch);
    for (int k = 1; k <= 9; k++)
      if (letter[k] && ChUpper(letter[k]) == u) return k;
    return 0;
  }
};

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Reducing a result to -1, 0 or 1 keeps an ordinary "greater" from being mistaken for
// `STR_CMP_FAILED`, which is 2.
int Sign(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }

}  // namespace

int StrLen(const wchar_t* s) { return s ? (int)wcslen(s) : 0; }

wchar_t* StrCpy(wchar_t* d, const wchar_t* s) { return wcscpy(d, s); }

wchar_t* StrCat(wchar_t* d, const wchar_t* s) { return wcscat(d, s); }

char* StrCpyA(char* d, const char* s) { return strcpy(d, s); }

// The buffer must have room for one more character behind the present terminator.
void StrAddCh(wchar_t* s, wchar_t ch) {
  if (!s) return;
  size_t n = wcslen(s);
  s[n] = ch;
  s[n + 1] = 0;
}

wchar_t* StrChr(const wchar_t* s, wchar_t ch) { return s ? const_cast<wchar_t*>(wcschr(s, ch)) : nullptr; }

int MemCmp(const void* a, const void* b, int n) { return n < 1 ? 0 : Sign(memcmp(a, b, (size_t)n)); }

int MemCmpDw(const void* a, const void* b, int n) {
  const unsigned* x = static_cast<const unsigned*>(a);
  const unsigned* y = static_cast<const unsigned*>(b);
  for (int i = 0; i < n; i++)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

int IsBlankStr(const wchar_t* s) {
  for (; s && *s; s++)
    if (*s > 32) return 0;
  return 1;
}

int SkipBlanks(const wchar_t* s) {
  int n = 0;
  while (s && IsBlankCh(s[n])) n++;
  return n;
}

int SkipSpacesA(const char* s) {
  int n = 0;
  while (s && s[n] == ' ') n++;
  return n;
}

int StrTrimLeft(wchar_t* s) {
  int n = SkipBlanks(s);
  // The extra 1 moves the terminator along. A null text gives n = 0 and does not get here.
  if (n) wmemmove(s, s + n, wcslen(s + n) + 1);
  return n;
}

// Compacts in place with a read and a write index. Only a space starts a removal, so a tab goes
// when it follows a space but stays between letters: "a", space, tab, "b", tab, "c" becomes "ab",
// tab, "c" and the answer is 2.
int StrRemoveBlanks(wchar_t* s) {
  if (!s) return 0;
  int r = 0, w = 0;
  while (s[r]) {
    if (s[r] == L' ') {
      r++;
      while (IsBlankCh(s[r])) r++;
    } else {
      s[w++] = s[r++];
    }
  }
  s[w] = 0;
  return r - w;
}

wchar_t ChUpper(wchar_t ch) {
  wchar_t s[2] = {ch, 0};
  NuCharUpperBuff(s, 1);
  return s[0];
}

wchar_t ChLower(wchar_t ch) {
  wchar_t s[2] = {ch, 0};
  NuCharLowerBuff(s, 1);
  return s[0];
}

char ChUpperA(char ch) {
  char s[2] = {ch, 0};
  CharUpperBuffA(s, 1);
  return s[0];
}

int IsChUpper(wchar_t ch) { return NuIsCharUpper(ch) ? 1 : 0; }

void StrUpper(wchar_t* s) {
  if (s) NuCharUpperBuff(s, (DWORD)wcslen(s));
}

void StrLower(wchar_t* s) {
  if (s) NuCharLowerBuff(s, (DWORD)wcslen(s));
}

void StrSwapBytes(wchar_t* s) {
  for (; s && *s; s++) *s = (wchar_t)((*s >> 8) | (*s << 8));
}

int StrCmpIA(const char* a, const char* b) {
  a += SkipSpacesA(a);
  b += SkipSpacesA(b);
  return lstrcmpiA(a, b);
}

int InRect(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

int InBox3D(int x, int y, int z, int x1, int y1, int z1, int x2, int y2, int z2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2 && z >= z1 && z <= z2;
}

int StrCmpAW(const wchar_t* a, const wchar_t* b, int ignoreCase) {
  int refused;
  int r = NuLstrcmp(a, b, ignoreCase, &refused);
  if (refused) {
    TraceBox(refused == 1 ? L"Non-Unicode Support Error: lstrcmpi (1)" : L"Non-Unicode Support Error: lstrcmpi (2)");
    return STR_CMP_FAILED;
  }
  return Sign(r);
}

// Null counts as an empty text. Without folding or wildcards the whole texts go to the system
// comparison, the one path that can answer `STR_CMP_FAILED`; otherwise characters are compared one
// by one, by code value.
int StrCmpEx(const wchar_t* a, const wchar_t* b, int flags) {
  if (!a) a = L"";
  if (!b) b = L"";
  if (flags & SCMP_SKIPBLANKS) {
    a += SkipBlanks(a);
    b += SkipBlanks(b);
  }
  if (!(flags & (SCMP_FOLD | SCMP_WILDCARD))) return StrCmpAW(a, b, flags & SCMP_NOCASE);
  int upper = flags & SCMP_NOCASE;
  for (;; a++, b++) {
    // The ends are tested before the wildcard, so '?' needs a real character opposite it: "ab?"
    // against "ab" gives 1, not 0.
    if (!*a) return *b ? -1 : 0;
    if (!*b) return 1;
    if ((flags & SCMP_WILDCARD) && (*a == L'?' || *b == L'?')) continue;
    wchar_t ca, cb;
    if (flags & SCMP_FOLD) {
      ca = FoldChar(*a, upper);
      cb = FoldChar(*b, upper);
    } else {
      ca = ChUpper(*a);
      cb = ChUpper(*b);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
}

int StrStr2(const wchar_t* text, const wchar_t* pattern, int textLen, int flags, int patLen) {
  if (!text || !pattern || patLen < 1 || patLen > textLen) return -1;
  int upper = flags & SSTR_NOCASE;
  bool fold = flags & SSTR_FOLD, word = flags & SSTR_WORD;

  // Pattern and text are brought into their compared forms once; word bounds come from the text itself.
  std::wstring pat(pattern, (size_t)patLen), txt;
  const wchar_t* t = text;
  if (fold) {
    if (patLen > 300) {
      TraceBox(L"MISC.StrStr2().Bufsize error");
      return -1;
    }
    for (wchar_t& c : pat) c = FoldChar(c, upper);
    // Conversion is character for character, so an index into the converted copy is also valid in
    // text, where the word bounds are checked and which the answer refers to.
    txt.assign(text, (size_t)textLen);
    for (wchar_t& c : txt) c = FoldChar(c, upper);
    t = txt.c_str();
  } else if (upper) {
    NuCharUpperBuff(&pat[0], (DWORD)patLen);
    txt.assign(text, (size_t)textLen);
    NuCharUpperBuff(&txt[0], (DWORD)textLen);
    t = txt.c_str();
  }

  int i = 0;
  // In word mode, attempts start at word beginnings only: leading blanks are skipped, and after a
  // failure the rest of the word is passed over. Searching "cat" in "concat cat" fails at 0, moves
  // on to 7 and matches there.
  for (;;) {
    if (word)
      while (i < textLen && IsBlankCh(text[i])) i++;
    // Ends the search and also keeps the comparison below inside the text.
    if (textLen - i < patLen) return -1;
    int k = 0;
    while (k < patLen && t[i + k] == pat[(size_t)k]) k++;
    if (k == patLen && (!word || i + patLen == textLen || text[i + patLen] < 33)) return i;
    i++;
    if (word)
      while (i < textLen && text[i] > 32) i++;
  }
}

wchar_t GetEscChar() {
  const wchar_t* t = GetText(8300);
  return t ? t[0] : 0;
}

// Can work in place because each sequence shrinks to one character, so the write index never
// overtakes the read index.
void UnescapeCtrl(wchar_t* text) {
  if (!text) return;
  EscText e;
  int r = 0, w = 0;
  while (wchar_t c = text[r]) {
    // An escape character at the very end has nothing to introduce and is copied as ordinary text.
    if (e.esc && c == e.esc && text[r + 1]) {
      wchar_t n = text[r + 1];
      if (n == e.esc) {
        text[w++] = e.esc;
        r += 2;
        continue;
      }
      int k = e.Find(n);
      if (k >= 1 && k <= 8) {
        text[w++] = ESC_CODES[k - 1];
        r += 2;
        continue;
      }
      if (k == 9) {
        r += 2;
        int v = 0;
        // Takes up to four hexadecimal digits and stops early at any other character, the
        // terminator included. "0041" gives 'A', and a fifth digit would remain as text. Values
        // below 32 become a space, so no 0 can end the text early.
        for (int d = 0; d < 4 && HexValue(text[r]) >= 0; d++) v = v * 16 + HexValue(text[r++]);
        text[w++] = v < 32 ? L' ' : (wchar_t)v;
        continue;
      }
      // The letter is unknown: the escape character is kept, and the next pass handles the letter
      // as ordinary text.
      text[w++] = c;
      r++;
      continue;
    }
    text[w++] = c < 32 ? L' ' : c;
    r++;
  }
  text[w] = 0;
}

// Sequences are longer than the characters they replace, so the result is built separately and
// copied back at the end; writing directly would overwrite text not yet read.
int EscCtlChars(wchar_t* text, int size) {
  if (!text || size < 1) return text && *text ? 1 : 0;
  EscText e;
  std::wstring out;
  int cut = 0;
  for (const wchar_t* p = text; *p; p++) {
    wchar_t c = *p;
    std::wstring seq;
    if (e.esc && c == e.esc) {
      seq = {e.esc, e.esc};
    } else if (c < 32) {
      int k = 0;
      for (int j = 0; j < 8; j++)
        if (ESC_CODES[j] == c) k = j + 1;
      if (e.esc && k && e.letter[k]) {
        seq = {e.esc, e.letter[k]};
      } else if (e.esc && e.letter[9]) {
        wchar_t hex[8];
        swprintf(hex, 8, L"%04x", (unsigned)c);
        seq = {e.esc, e.letter[9]};
        seq += hex;
      } else {
        seq = L" ";  // no way to write it: the reader would make a space of it too
      }
    } else {
      seq = c;
    }
    // One place is reserved for the terminator. With size 5 and "abc" already written, a
    // two-character sequence would make 5, more than the 4 allowed, so it is left out whole.
    if (out.size() + seq.size() > (size_t)size - 1) {
      cut = 1;
      break;
    }
    out += seq;
  }
  wmemcpy(text, out.c_str(), out.size() + 1);
  return cut;
}

// Works by exclusion: from '-' (45) upwards, whatever is not listed is accepted. '*' (42) lies
// below that, which is why `ParseToken` admits it separately.
int IsNameChar(wchar_t ch) {
  if (ch < 45) return 0;
  switch (ch) {
    case 58: case 59: case 60: case 61: case 62: case 63: case 64:
    case 91: case 92: case 93: case 94: case 96:
    case 123: case 124: case 125: case 126: case 127:
    case 0x2039: case 0x203A: case 0x2028: case 0x2029:
    case 0xFEFF: case 0xFFFE: case 0xFFFF:
      return 0;
    default:
      return ch >= 0x2018 && ch <= 0x201F ? 0 : 1;
  }
}

int ParseToken(const wchar_t* src, wchar_t* dst, int* end, wchar_t* bad, int max) {
  if (end) *end = 0;
  if (bad) *bad = 0;
  if (dst) dst[0] = 0;
  if (!src || !dst) return 1;
  if (max < 0) max = 0;
  int i = 0;
  while (src[i] && !IsNameChar(src[i]) && src[i] != L'*' && src[i] != L'"') i++;
  bool quoted = src[i] == L'"';
  if (quoted) i++;

  int len = 0, rc = 0;
  bool star = false;
  wchar_t badCh = 0;
  for (;; i++) {
    wchar_t c = src[i];
    if (quoted) {
      if (c == 0) {
        rc = 5, badCh = L'"';
        break;
      }
      // The index stays on the closing quote, so end points at it and not past it.
      if (c == L'"' || c < 32) break;
    } else if (c < 33 || wcschr(L",+&|!()", c)) {
      break;
    }
    // Quotes change what ends a token, not what it may hold: a space or comma inside them gives 2.
    if (!IsNameChar(c) && c != L'*') {
      rc = 2, badCh = c;
      break;
    }
    // Tested after the end conditions, so a token of exactly max characters passes: with max 3,
    // "abc" gives 0, while "abcd" gives 3 and leaves "abc" in dst.
    if (len >= max) {
      rc = 3;
      break;
    }
    dst[len++] = c;
    if (c == L'*') star = true;
  }
  dst[len] = 0;
  if (end) *end = i;
  if (!rc) {
    if (len == 0) {
      rc = 1;
    } else if (star) {
      rc = len == 1 ? 4 : 2;
      if (rc == 2) badCh = src[i];
    }
  }
  if (bad) *bad = badCh;
  return rc;
}

bool StrRestBlank(const wchar_t* t) {
  while (IsBlankCh(*t)) t++;
  return *t == 0;
}

namespace {

/** One number of the format (its one conversion followed by %n) that the whole field holds. */
template <class T>
bool ReadField(const wchar_t* text, const wchar_t* format, T* value) {
  if (!text) return false;
  T v{};
  int used = -1;
  // The %n is not counted in the result, so one conversion is success, and it tells where the
  // number ended: for "12x" used is 2 and the 'x' makes the field fail. The caller's value is
  // written only after these tests.
  if (swscanf(text, format, &v, &used) != 1 || used < 0 || !StrRestBlank(text + used)) return false;
  *value = v;
  return true;
}

}  // namespace

bool ReadFieldInt(const wchar_t* text, int* value) { return ReadField(text, L"%d%n", value); }
bool ReadFieldUnsigned(const wchar_t* text, unsigned* value) { return ReadField(text, L"%u%n", value); }
bool ReadFieldIntAuto(const wchar_t* text, int* value) { return ReadField(text, L"%i%n", value); }

// Scans with its own index, so i and value are untouched on failure. The sign is reported apart
// from the value because "-0" yields 0, and `ParseFixed` needs the minus for a text such as
// "-0,5".
bool StrReadInt(const wchar_t* t, int& i, int& value, bool* negative) {
  int k = i;
  while (IsBlankCh(t[k])) k++;
  bool neg = false;
  if (t[k] == L'-' || t[k] == L'+') neg = t[k++] == L'-';
  if (!IsDigitCh(t[k])) return false;
  long long v = 0;
  // Once v exceeds INT_MAX, further digits are consumed but not added, so v cannot overflow and i
  // still passes the whole number. "99999999999" gives 2147483647, and with a minus -2147483647.
  for (; IsDigitCh(t[k]); k++)
    if (v <= INT_MAX) v = v * 10 + (t[k] - L'0');
  if (v > INT_MAX) v = INT_MAX;
  value = neg ? -(int)v : (int)v;
  if (negative) *negative = neg;
  i = k;
  return true;
}
