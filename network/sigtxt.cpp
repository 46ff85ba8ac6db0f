/** @file sigtxt.cpp Signal installation lists and signal conditions as text; the installation name reader. */
#include "network/sigtxt.h"

#include <cwchar>
#include <string>
#include <vector>

#include "network/condtxt.h"
#include "network/sig.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"

namespace {

int AskNo(const wchar_t*) { return 0; }
SigAnlCreateAskFn gAsk = AskNo;
void KeepValues(int32_t*, int32_t*) {}
SigAnlNewValuesFn gNewValues = KeepValues;

/** "%s: \"%s\"" of a text and a name, as the name messages show it. */
int NameMsg(MsgNo number, int textId, const wchar_t* name, int maxLen = -1) {
  std::wstring s = GetText(textId);
  s += L": \"";
  std::wstring n = name ? name : L"";
  if (maxLen >= 0 && n.size() > size_t(maxLen)) n.resize(size_t(maxLen));
  s += n + L"\"";
  ErrorBoxText(number, s.c_str());
  return 0;
}

int Skip(const wchar_t* t, int i) {
  while (IsBlankCh(t[i])) i++;
  return i;
}

/**
 * The installation of a name that `FindSigName` answered with nr: nr itself for an installation; for an
 * element's name 0 after its message; for an unknown name the new installation when the user has it made,
 * else 0 (after a message when making it failed).
 */
int32_t KnownOrCreated(const wchar_t* name, int32_t nr) {
  if (nr < 0) return NameMsg(957, 22019, name);
  if (nr > 0) return nr;
  if (gAsk(name) != 1) return 0;
  uint32_t fresh = NewSigAnl(0, 0);
  SigAnlData d{};
  if (!fresh || !GetSigAnl(int32_t(fresh), &d)) {
    ErrorBox(959, 8005);
    return 0;
  }
  d.name = name;
  gNewValues(&d.max, &d.threshold);
  d.descLen = 0;
  d.desc = nullptr;
  d.schedLen = 0;
  d.sched = nullptr;
  if (SetSigAnl(fresh, &d) != 0) {
    DeleteSigAnl(fresh);  // a nameless installation would be left behind
    ErrorBox(959, 8005);
    return 0;
  }
  return int32_t(fresh);
}

/**
 * The syntax pass of a condition text, before any name is looked up: names (quoted ones too with quoted)
 * and the five condition operators only, parentheses balanced. 0, or 1 after message 967 or 940.
 */
int SigCondSyntax(const wchar_t* text, bool quoted) {
  int depth = 0, i = 0;
  bool bad = false;
  while (text[i]) {
    i = Skip(text, i);
    if (!text[i]) break;
    if (quoted && text[i] == L'"') {
      for (i++; text[i] && text[i] != L'"'; i++) {
      }
      if (text[i]) i++;
      continue;
    }
    if (IsNameChar(text[i])) {
      i++;
      continue;
    }
    int used = 0;
    uint32_t op = ParseOpToken(text + i, &used);
    if (op < SIGT_OR || op > SIGT_CLOSE) {
      bad = true;
      break;
    }
    if (op == SIGT_OPEN) depth++;
    if (op == SIGT_CLOSE && --depth < 0) break;
    i += used;
  }
  // A wrong character is named as such even inside parentheses, where the pass stops with a depth
  // above 0: the user's fault is the character, not the brackets.
  if (bad) {
    ErrorBox(967, 22017);
    return 1;
  }
  if (depth != 0) {
    ErrorBox(940, 22024);
    return 1;
  }
  return 0;
}

}  // namespace

uint32_t ParseOpToken(const wchar_t* text, int* pos) {
  if (!text) {
    if (pos) *pos = 0;
    return SIGT_NONE;
  }
  int i = Skip(text, 0), n = 1;
  uint32_t op = SIGT_NONE;
  switch (text[i]) {
    case L'!': op = SIGT_NOT; break;
    case L'#': op = SIGT_NE; break;
    case L'%': op = SIGT_MOD; break;
    case L'&': op = SIGT_AND; break;
    case L'(': op = SIGT_OPEN; break;
    case L')': op = SIGT_CLOSE; break;
    case L'*': op = SIGT_MUL; break;
    case L'+': op = SIGT_ADD; break;
    case L'<': op = text[i + 1] == L'=' ? (n = 2, SIGT_LE) : SIGT_LT; break;
    case L'=': op = SIGT_EQ; break;
    case L'>': op = text[i + 1] == L'=' ? (n = 2, SIGT_GE) : SIGT_GT; break;
    case L'|': op = SIGT_OR; break;
    default: n = 0; break;
  }
  if (pos) *pos = i + n;
  return op;
}

int SigCondTokenText(uint32_t code, wchar_t* text) {
  static const wchar_t* const kTexts[] = {L"|", L"&", L"!", L"(", L")", L"=", L"#", L"<", L"<=",
                                          L">", L">=", L"+", L"-", L"*", L"/", L"%", L"+", L"-"};
  if (code < SIGT_OR || code > SIGT_MINUS) {
    if (text) text[0] = 0;
    return -1;
  }
  const wchar_t* t = kTexts[code - SIGT_OR];
  if (text) wcscpy(text, t);
  return int(wcslen(t));
}

SigAnlCreateAskFn SetSigAnlCreateAskHook(SigAnlCreateAskFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  SigAnlCreateAskFn old = gAsk;
  gAsk = fn ? fn : AskNo;
  return old;
}

SigAnlNewValuesFn SetSigAnlNewValuesHook(SigAnlNewValuesFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  SigAnlNewValuesFn old = gNewValues;
  gNewValues = fn ? fn : KeepValues;
  return old;
}

int32_t ResolveSigAnlName(const wchar_t* s, wchar_t* name, int* end, int create) {
  int stop = 0;
  wchar_t bad = 0;
  switch (ParseToken(s, name, &stop, &bad, SIG_NAME_MAX)) {
    case 0: break;
    case 1:
      if (create) return -1;
      ErrorBox(954, 22000);
      return 0;
    case 3: return NameMsg(955, 22001, s, 23);
    default: return NameMsg(956, 22002, s);
  }
  int32_t nr = FindSigName(name);
  if (nr == 0 && !create) return -1;
  nr = KnownOrCreated(name, nr);
  if (nr == 0) return 0;
  if (end) *end = stop;
  return nr;
}

int SigAnlListToText(wchar_t* target, int size, const int32_t* list, int count) {
  std::vector<std::wstring> pieces;
  wchar_t name[SIG_NAME_MAX + 2];
  for (int i = 0; list && i < count; i++) {
    uint32_t nr = uint32_t(list[i] < 0 ? -int64_t(list[i]) : list[i]);
    const SigAnlRec* a = FindSigAnl(nr);
    if (!a) continue;
    wcsncpy(name, a->name, SIG_NAME_MAX + 1);
    name[SIG_NAME_MAX + 1] = 0;
    std::wstring p = pieces.empty() ? L"" : L",";
    p += name;
    if (list[i] > 0) p += L"+";
    pieces.push_back(p);
  }
  return PutTextPieces(target, size, pieces);
}

int ParseSigAnlList(const wchar_t* text, int32_t* list) {
  if (!text) return 0;
  int count = 0, p = 0;
  wchar_t name[SIG_NAME_MAX + 1];
  for (;;) {
    int end = 0;
    int32_t nr = ResolveSigAnlName(text + p, name, &end, 1);
    if (nr == -1) return count;
    if (nr == 0) return -1;
    if (count >= SIG_LIST_MAX) {
      ErrorBox(950, 22010);
      return -1;
    }
    p = Skip(text, p + end);
    int32_t v = -nr;
    if (text[p] == L'+') {
      p++;
      v = nr;
    }
    for (int i = 0; i < count; i++)
      if (list[i] == -v) {
        NameMsg(951, 22011, name);
        return -1;
      }
    list[count++] = v;
  }
}

int SigCondToText(wchar_t* target, int size, const uint32_t* tokens, int count) {
  std::vector<std::wstring> pieces;
  for (int i = 0; tokens && i < count; i++) {
    wchar_t t[SIG_NAME_MAX + 2];
    if (SigCondTokenText(tokens[i], t) > 0) {
      pieces.push_back(t);
    } else if (const SigAnlRec* a = tokens[i] <= SIG_NR_MAX ? FindSigAnl(tokens[i]) : nullptr) {
      pieces.push_back(a->name);
    }
  }
  return PutTextPieces(target, size, pieces);
}

int ParseSigCond(const wchar_t* text, uint32_t* tokens) {
  if (!text) return 0;
  if (SigCondSyntax(text, false)) return -1;
  // Token pass.
  int count = 0, p = 0;
  wchar_t name[SIG_NAME_MAX + 1];
  for (;;) {
    p = Skip(text, p);
    if (!text[p]) break;
    int used = 0;
    uint32_t tok = ParseOpToken(text + p, &used);
    if (tok == SIGT_NONE) {
      int32_t nr = ResolveSigAnlName(text + p, name, &used, 1);
      if (nr == -1) return count;
      if (nr == 0) return -1;
      tok = uint32_t(nr);
    }
    if (count >= SIG_TOKENS_MAX) {
      ErrorBox(968, 22018);
      return -1;
    }
    tokens[count++] = tok;
    p += used;
  }
  if (SigCondEval(count, tokens) == 0) {
    ErrorBox(967, 22017);
    return -1;
  }
  return count;
}

//--- Lines of the block text

namespace {

// A name in a condition or list line: quoted unless it reads back as one plain name, so that a name with a
// blank or a sign comes back whole.
std::wstring LineName(const wchar_t* name) {
  bool plain = name[0] != 0;
  for (const wchar_t* p = name; *p && plain; p++) plain = IsNameChar(*p) != 0;
  return plain ? std::wstring(name) : L"\"" + std::wstring(name) + L"\"";
}

int SkipBlanksAt(const wchar_t* t, int p) {
  while (IsBlankCh(t[p])) p++;
  return p;
}

// The installation named at p (quoted or plain) into *nr: the position behind the name, -1 after the
// name reader's message (or the user's no to making an unknown name).
int ReadLineAnl(const wchar_t* t, int p, uint32_t* nr) {
  wchar_t name[SIG_NAME_MAX + 1];
  const int from = p;
  int n = 0;
  const bool quoted = t[p] == L'"';
  for (p += quoted ? 1 : 0; quoted ? t[p] && t[p] != L'"' : IsNameChar(t[p]) != 0; p++) {
    if (n >= SIG_NAME_MAX) return NameMsg(955, 22001, t + from, 23) - 1;
    name[n++] = t[p];
  }
  if (quoted && t[p++] != L'"') return NameMsg(956, 22002, t + from) - 1;
  name[n] = 0;
  if (!n) return NameMsg(956, 22002, t + from) - 1;
  const int32_t found = KnownOrCreated(name, FindSigName(name));
  if (found <= 0) return -1;
  *nr = uint32_t(found);
  return p;
}

}  // namespace

std::wstring SigCondLine(const uint32_t* tokens, int count) {
  std::wstring t;
  for (int i = 0; i < count; i++) {
    wchar_t op[8];
    if (SigCondTokenText(tokens[i], op) > 0) {
      t += op;
    } else if (const SigAnlRec* a = tokens[i] <= SIG_NR_MAX ? FindSigAnl(tokens[i]) : nullptr) {
      t += LineName(a->name);
    }
  }
  return t;
}

std::wstring SigAnlListLine(const int32_t* list, int count) {
  std::wstring t;
  for (int i = 0; i < count; i++) {
    const uint32_t nr = uint32_t(list[i] < 0 ? -int64_t(list[i]) : list[i]);
    const SigAnlRec* a = FindSigAnl(nr);
    if (!a) continue;
    if (!t.empty()) t += L',';
    t += LineName(a->name);
    if (list[i] > 0) t += L'+';
  }
  return t;
}

int ParseSigCondLine(const wchar_t* t, uint32_t* tokens) {
  if (SigCondSyntax(t, true)) return -1;
  int count = 0;
  for (int p = SkipBlanksAt(t, 0); t[p]; p = SkipBlanksAt(t, p)) {
    if (count >= SIG_TOKENS_MAX) {
      ErrorBox(968, 22018);
      return -1;
    }
    int used = 0;
    const uint32_t op = ParseOpToken(t + p, &used);
    if (op != SIGT_NONE) {
      tokens[count++] = op;
      p += used;
      continue;
    }
    uint32_t nr = 0;
    if ((p = ReadLineAnl(t, p, &nr)) < 0) return -1;
    tokens[count++] = nr;
  }
  if (count > 0 && SigCondEval(count, tokens) == 0) {
    ErrorBox(967, 22017);
    return -1;
  }
  return count;
}

int ParseSigAnlListLine(const wchar_t* t, int32_t* list) {
  int count = 0;
  for (int p = SkipBlanksAt(t, 0); t[p]; p = SkipBlanksAt(t, p)) {
    if (count > 0) {
      if (t[p] != L',') return NameMsg(956, 22002, t + p) - 1;
      p = SkipBlanksAt(t, p + 1);
    }
    uint32_t nr = 0;
    if ((p = ReadLineAnl(t, p, &nr)) < 0) return -1;
    if (count >= SIG_LIST_MAX) {
      ErrorBox(950, 22010);
      return -1;
    }
    p = SkipBlanksAt(t, p);
    int32_t v = -int32_t(nr);
    if (t[p] == L'+') {
      p++;
      v = int32_t(nr);
    }
    for (int i = 0; i < count; i++)
      if (list[i] == -v) {
        const SigAnlRec* a = FindSigAnl(nr);
        return NameMsg(951, 22011, a ? a->name : L"") - 1;
      }
    list[count++] = v;
  }
  return count;
}
