/** @file cmdline.cpp The program's command line: a layout name and the start switches. */
#include "shell/cmdline.h"

#include <cwchar>

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

wchar_t Upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; }

/** 1 when the first n characters of s equal the ASCII word w, ignoring case. */
bool SameStart(const wchar_t* s, int n, const wchar_t* w) {
  int i = 0;
  for (; w[i]; i++)
    if (i >= n || Upper(s[i]) != w[i]) return false;
  return true;
}

bool SameWord(const wchar_t* s, int n, const wchar_t* w) { return (int)wcslen(w) == n && SameStart(s, n, w); }

/** Copies n characters into a name buffer; false when they do not fit. */
bool CopyName(wchar_t* dst, const wchar_t* s, int n) {
  if (n > CMDLINE_NAME_MAX) return false;
  wmemcpy(dst, s, n);
  dst[n] = 0;
  return true;
}

/** The switches seen so far. */
struct Seen {
  bool q = false, n = false, tnr = false, lang = false, stop = false, view = false, ini = false;
};

/** One switch word (without its sign); false when it is unknown, repeated or badly formed. */
bool TakeSwitch(const wchar_t* s, int n, Seen& seen, int& bits, CmdLineArgs* out) {
  static const struct {
    const wchar_t* word;
    int lang;
  } kLangs[] = {{L"LE", 0}, {L"LD", 1}, {L"LES", 5}, {L"LFR", 2}, {L"LNL", 3}, {L"LPL", 4}};

  if (SameWord(s, n, L"Q")) {
    if (seen.q || seen.tnr) return false;
    seen.q = true;
    bits |= CL_NOTITLE;
    return true;
  }
  if (SameWord(s, n, L"N")) {
    if (seen.n) return false;
    seen.n = true;
    bits |= CL_NODEMO;
    return true;
  }
  // A number fills the rest of its word: a slip such as TNR=2x or Z=N12 shows the usage box, not a guess.
  if (SameStart(s, n, L"TNR=")) {
    if (seen.q || seen.tnr) return false;
    int digits = n - 4;
    if (digits < 1 || digits > 9) return false;  // nine digits keep the number inside 32 bits
    int v = 0;
    for (int i = 4; i < n; i++) {
      if (s[i] < L'0' || s[i] > L'9') return false;
      v = v * 10 + (s[i] - L'0');
    }
    seen.tnr = true;
    out->titlePic = v;
    bits |= CL_TNR;
    return true;
  }
  for (const auto& l : kLangs) {
    if (SameWord(s, n, l.word)) {
      if (seen.lang) return false;
      seen.lang = true;
      out->lang = l.lang;
      return true;
    }
  }
  if (SameWord(s, n, L"STOP")) {
    if (seen.stop) return false;
    seen.stop = true;
    bits |= CL_STOP;
    return true;
  }
  if (SameStart(s, n, L"Z=N")) {
    if (seen.view || n != 4 || (s[3] != L'1' && s[3] != L'2')) return false;
    seen.view = true;
    out->view = s[3] - L'0';
    bits |= CL_VIEW;
    return true;
  }
  if (SameStart(s, n, L"I=\"")) {
    if (seen.ini) return false;
    int i = 3;
    while (i < n && IsBlank(s[i])) i++;
    int start = i;
    while (i < n && s[i] != L'"') i++;
    // The name must close inside the word, and the word must end with the quote.
    if (i >= n || i + 1 != n) return false;
    if (!CopyName(out->ini, s + start, i - start)) return false;
    seen.ini = true;
    bits |= CL_INI;
    return true;
  }
  return false;
}

}  // namespace

int ParseCmdLine(const wchar_t* line, CmdLineArgs* out) {
  *out = CmdLineArgs{};
  out->titlePic = -1;
  out->lang = -1;
  if (!line) line = L"";
  while (IsBlank(*line)) line++;
  // A longer line is refused rather than cut: a cut name would load some other file.
  if (wcsnlen(line, CMDLINE_MAX + 1) > (size_t)CMDLINE_MAX) return CL_ERROR;

  const wchar_t* p = line;
  const wchar_t* s;
  if (*p == L'"') {
    s = ++p;
    while (*p && *p != L'"') p++;
  } else {
    s = p;
    while (*p && !IsBlank(*p)) p++;
  }
  bool err = !CopyName(out->program, s, (int)(p - s));
  if (*p == L'"') p++;

  Seen seen;
  bool haveFile = false;
  int bits = 0;
  for (;;) {
    while (IsBlank(*p)) p++;
    if (!*p) break;
    if (*p != L'/' && *p != L'-') {
      int n;
      if (*p == L'"') {
        s = ++p;
        while (*p && *p != L'"') p++;
        if (!*p) {  // unclosed quote: nothing after it can be read
          err = true;
          break;
        }
        n = (int)(p - s);
        p++;
      } else {
        s = p;
        while (*p && !IsBlank(*p)) p++;
        n = (int)(p - s);
      }
      // An empty name ("") names no layout: the usage box says so, rather than an open that must fail.
      if (haveFile || n == 0 || !CopyName(out->layout, s, n)) err = true;
      haveFile = true;
      continue;
    }
    p++;
    while (IsBlank(*p)) p++;
    s = p;
    while (*p && !IsBlank(*p)) p++;
    // Reading goes on after a wrong switch, so that a language switch anywhere picks the usage box's language.
    if (!TakeSwitch(s, (int)(p - s), seen, bits, out)) err = true;
  }
  if (err) return CL_ERROR;
  if (haveFile) bits |= CL_FILE | CL_NODEMO | CL_NOTITLE;
  return bits;
}

int LangFromLangId(unsigned langId) {
  switch (langId & 0x3FF) {
    case 7: return 1;   // German
    case 12: return 2;  // French
    case 19: return 3;  // Dutch
    case 21: return 4;  // Polish
    case 10: return 5;  // Spanish
    default: return 0;  // English
  }
}
