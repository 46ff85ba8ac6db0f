/** @file lin.cpp The line table: names, stable ids, descriptions; the "LIND" chunk and the line fan-outs. */
#include "network/lin.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_set>
#include <vector>

#include "network/esclines.h"
#include "network/modules.h"
#include "network/netver.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"
#include "network/edflags.h"

namespace {

int SkipImport(const wchar_t*) { return LINASK_SKIP_CLOSED; }
LinImportAskFn gAskImport = SkipImport;


const uint32_t kTagLind = ChunkTag('L', 'I', 'N', 'D');
const uint16_t kOldTag = 0x494C;  // the letters L I

LinRec* gLin = nullptr;  // LIN_MAX rows, the first gCount in use, in the user's order
int gCount = 0;
uint32_t gNextId = 1;    // not reset by clear: ids go round 1..5005

int IndexOf(uint32_t id) {
  if (id == 0) return -1;
  for (int i = 0; i < gCount; i++)
    if (gLin[i].id == id) return i;
  return -1;
}

// Names compare ignoring case and leading blanks.
int IndexOfName(const wchar_t* name) {
  for (int i = 0; i < gCount; i++)
    if (StrCmpEx(gLin[i].name, name, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) return i;
  return -1;
}

uint32_t NewLinId() {
  // At most 5000 lines hold ids: a free one turns up within one round.
  for (uint32_t k = 0; k < LIN_ID_MAX; k++) {
    if (gNextId < 1 || gNextId > LIN_ID_MAX) gNextId = 1;
    bool used = false;
    for (int i = 0; i < gCount && !used; i++) used = gLin[i].id == gNextId;
    if (!used) return gNextId;
    gNextId++;
  }
  return 0;
}

void FreeText(LinRec& r) {
  if (r.text) MemFree(r.text);
  r.text = nullptr;
  r.textLen = 0;
}

void InsertRow(int at, const LinRec& r) {
  memmove(gLin + at + 1, gLin + at, sizeof(LinRec) * size_t(gCount - at));
  gLin[at] = r;
  gCount++;
}

LinRec TakeRow(int at) {
  LinRec r = gLin[at];
  memmove(gLin + at, gLin + at + 1, sizeof(LinRec) * size_t(gCount - at - 1));
  gCount--;
  return r;
}

void SetName(LinRec& r, const wchar_t* name) {
  int n = 0;
  while (name[n] && n < LIN_NAME_MAX) {
    r.name[n] = name[n];
    n++;
  }
  r.name[n] = 0;
}

// Whether a name read from a file is one that AddLin would have taken: a single token of name
// characters (no blanks, separators or control characters, not the lone '*'), of no other line.
// A name the line table would refuse could not be written back into a line condition as itself.
/**
 * The lines a chunk load has read, for its checks of a repeated name or id. The system's comparison of
 * names (which a locale may loosen) is asked only where a name holds more than ASCII letters and digits:
 * two names of those alone are equal exactly when they are equal ignoring ASCII case. Comparing each
 * name with every other through the system made reading a thousand lines take longer than the raster.
 */
class LoadedLins {
 public:
  LoadedLins() : ids_(LIN_ID_MAX + 1, false) {}
  bool IdTaken(uint32_t id) const { return id >= 1 && id <= uint32_t(LIN_ID_MAX) && ids_[id]; }
  bool NameTaken(const wchar_t* name) const {
    std::wstring key;
    if (!Plain(name, &key)) {
      // Only the rows read so far count: the save's check walks a table that holds the later ones too.
      const int at = IndexOfName(name);
      return at >= 0 && at < added_;
    }
    if (plain_.count(key)) return true;
    for (int i : other_)
      if (StrCmpEx(gLin[i].name, name, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) return true;
    return false;
  }
  /** Row i was read. */
  void Add(int i) {
    added_ = i + 1;
    ids_[gLin[i].id] = true;
    std::wstring key;
    if (Plain(gLin[i].name, &key)) plain_.insert(key);
    else other_.push_back(i);
  }

 private:
  static bool Plain(const wchar_t* name, std::wstring* key) {
    for (const wchar_t* c = name; *c; c++) {
      if (*c >= L'a' && *c <= L'z') key->push_back(wchar_t(*c - 32));
      else if ((*c >= L'A' && *c <= L'Z') || (*c >= L'0' && *c <= L'9')) key->push_back(*c);
      else return false;
    }
    return true;
  }
  std::vector<bool> ids_;
  std::unordered_set<std::wstring> plain_;
  std::vector<int> other_;
  int added_ = 0;  // rows 0 .. added_ - 1 were read
};

/** A name read from a file: one valid token, nothing around it, not the name of a line read before. */
bool NameFromFileOk(const wchar_t* name, const LoadedLins& read) {
  wchar_t tok[LIN_NAME_MAX + 1];
  int end = 0;
  if (ParseToken(name, tok, &end, nullptr, LIN_NAME_MAX) != 0) return false;
  return name[end] == 0 && wcscmp(tok, name) == 0 && !read.NameTaken(tok);
}

// A stored text with its 0 as a counted block; null when out of memory.
wchar_t* CopyText(const wchar_t* text, int len) {
  wchar_t* t = static_cast<wchar_t*>(MemAlloc(int32_t(sizeof(wchar_t)) * len));
  if (!t) return nullptr;
  memcpy(t, text, sizeof(wchar_t) * size_t(len - 1));
  t[len - 1] = 0;
  return t;
}

// One old single-byte name: n characters, converted from the ANSI code page, leading blanks removed.
int ReadOldName(LinRec& r, int skip, int n, const LoadedLins& read) {
  char raw[16] = {};
  if (skip && FileSkip(skip)) return 2;
  if (FileReadBytes(raw, n) != n) return 2;
  raw[n] = 0;
  wchar_t w[LIN_NAME_MAX + 8] = {};
  AnsiToWide(raw, w, LIN_NAME_MAX + 8);
  // Right-aligned names of the oldest files lose their leading blanks like every other, and the
  // fixed-width fields their padding behind.
  int len = (int)wcslen(w);
  while (len > 0 && w[len - 1] == L' ') w[--len] = 0;
  SetName(r, w + SkipBlanks(w));
  return NameFromFileOk(r.name, read) ? 0 : 3;
}

// A language text copied out, so that two of them can stand in one message.
struct Txt {
  explicit Txt(TextId id) {
    const wchar_t* t = GetText(id);
    int n = 0;
    for (; t && t[n] && n < LANG_LINE_MAX; n++) s[n] = t[n];
    s[n] = 0;
  }
  wchar_t s[LANG_LINE_MAX + 1];
};

int LoadLinOld(uint16_t fv) {
  uint16_t tag, count;
  int rc;
  if ((rc = FileReadU16(&tag))) return rc;
  if (tag != kOldTag) return 3;
  if ((rc = FileReadU16(&count))) return rc;
  if (count > LIN_MAX) return 3;
  LoadedLins read;
  for (int i = 0; i < count; i++) {
    LinRec r = {};
    rc = fv >= NV_LIN_NAME12 ? ReadOldName(r, 4, 12, read) : ReadOldName(r, 0, 6, read);
    if (rc) return rc;
    uint16_t id;
    if ((rc = FileReadU16(&id))) return rc;
    if (id < 1 || id > LIN_ID_MAX || read.IdTaken(id)) return 3;
    r.id = id;
    gLin[gCount++] = r;
    read.Add(gCount - 1);
  }
  return 0;
}

// The rule for a line as it is read, after the lines before it: a name AddLin takes and an id in range,
// neither used by an earlier line; 0, else 3.
int CheckLinRead(const LinRec& r, const LoadedLins& read) {
  if (!NameFromFileOk(r.name, read)) return 3;
  return r.id < 1 || r.id > LIN_ID_MAX || read.IdTaken(r.id) ? 3 : 0;
}

int LoadLinU32(uint16_t fv) {
  uint32_t tag, count;
  int rc;
  if ((rc = FileReadU32(&tag))) return rc;
  if (tag != kTagLind) return 3;
  if ((rc = FileReadU32(&count))) return rc;
  if (count > uint32_t(LIN_MAX)) return 3;
  static wchar_t text[LIN_TEXT_MAX];
  LoadedLins read;
  for (uint32_t i = 0; i < count; i++) {
    LinRec r = {};
    int n = 0;
    for (;;) {
      uint16_t ch;
      if ((rc = FileReadU16(&ch))) return rc;
      if (ch == 0) break;
      if (n >= LIN_NAME_MAX) return 3;  // no 0 within 13 characters
      r.name[n++] = wchar_t(ch);
    }
    r.name[n] = 0;
    if ((rc = FileReadU32(&r.id))) return rc;
    if ((rc = CheckLinRead(r, read))) return rc;
    if (fv >= NV_LIN_TEXT) {
      uint32_t len;
      if ((rc = FileReadU32(&len))) return rc;
      // Longer than the 10,000 characters the editor and the block text carry: no version writes one, so it
      // marks a damaged chunk (SetLinText keeps the same bound).
      if (len > uint32_t(LIN_TEXT_MAX)) return 3;
      for (uint32_t k = 0; k < len; k++) {
        uint16_t ch;
        if ((rc = FileReadU16(&ch))) return rc;
        text[k] = wchar_t(ch);
      }
      if (len > 0) {
        r.text = CopyText(text, int(len));
        if (!r.text) return 4;  // the lines read so far stay
        r.textLen = len;
      }
    }
    gLin[gCount++] = r;
    read.Add(gCount - 1);
  }
  return 0;
}

}  // namespace

int LinInit() {
  if (gLin) {  // a second init keeps the table and frees what it held
    LinClear();
    return 1;
  }
  gLin = static_cast<LinRec*>(MemAlloc(int32_t(sizeof(LinRec)) * LIN_MAX));
  if (!gLin) return 0;
  gCount = 0;
  return 1;
}

void LinExit() {
  LinClear();
  if (gLin) MemFree(gLin);
  gLin = nullptr;
}

void LinClear() {
  for (int i = 0; i < gCount; i++) FreeText(gLin[i]);
  gCount = 0;
}

int SaveLin() {
  int rc;
  if ((rc = FileWriteU32(kTagLind)) || (rc = FileWriteU32(uint32_t(gCount)))) return rc;
  for (int i = 0; i < gCount; i++) {
    const LinRec& r = gLin[i];
    // The texts go out whole (UTF-16 little-endian, as wchar_t is here): a load's safety copy writes
    // every line's description.
    static_assert(sizeof(wchar_t) == 2, "line texts are written as they are held");
    if ((rc = FileWriteBytes(r.name, 2 * (int)wcslen(r.name))) || (rc = FileWriteU16(0)) ||
        (rc = FileWriteU32(r.id)) || (rc = FileWriteU32(r.textLen)))
      return rc;
    if (r.textLen && ((rc = FileWriteBytes(r.text, 2 * (int)(r.textLen - 1))) || (rc = FileWriteU16(0)))) return rc;
  }
  return 0;
}

int CheckLinRecords(int* rec) {
  if (gCount > LIN_MAX) return *rec = LIN_MAX, 3;
  LoadedLins read;
  for (int i = 0; i < gCount; i++) {
    const LinRec& r = gLin[i];
    int rc = wcsnlen(r.name, LIN_NAME_MAX + 1) > LIN_NAME_MAX || r.textLen > uint32_t(LIN_TEXT_MAX) ? 3 : 0;
    if (!rc) rc = CheckLinRead(r, read);
    if (rc) return *rec = i, rc;
    read.Add(i);
  }
  return 0;
}

int LoadLin(uint16_t fv) {
  LinClear();
  if (!gLin) return 4;
  // Lines count only once read completely: a failing chunk leaves no half-read row behind.
  int rc = fv >= NV_U32_TAGS ? LoadLinU32(fv) : LoadLinOld(fv);
  return rc;
}

uint32_t GetLinCount() { return uint32_t(LIN_MAX) << 16 | uint32_t(gCount); }

uint32_t GetLinId(int index) { return index >= 0 && index < gCount ? gLin[index].id : 0; }

int AddLin(const wchar_t* name, uint32_t after, uint32_t copyFrom) {
  if (!gLin || gCount >= LIN_MAX) return 1;
  wchar_t tok[LIN_NAME_MAX + 1];
  int rc = ParseToken(name, tok, nullptr, nullptr, LIN_NAME_MAX);
  if (rc == 4) return 4;  // the lone '*' counts as an invalid character
  if (rc) return rc + 2;
  if (IndexOfName(tok) >= 0) return 2;
  LinRec r = {};
  r.id = NewLinId();
  SetName(r, tok);
  int at = after ? IndexOf(after) + 1 : gCount;
  if (at <= 0) at = gCount;  // a line not in the table: at the end
  InsertRow(at, r);
  int rc2 = copyFrom && ModCopyLin(int(copyFrom), int(r.id)) != 0 ? 10 : 0;
  SetModified();
  return rc2;
}

int DelLin(uint32_t id) {
  int i = IndexOf(id);
  if (i < 0) return 1;
  uint32_t homed = 0, inDepot = 0, foreign = 0, elsewhere = 0;
  ModCountLinTrains(id, &homed, &inDepot, &foreign, &elsewhere);
  if (homed) return 2;
  if (foreign) return 3;
  ModDelLins(int(id));
  SetModified();  // the hooks have dropped the references already
  i = IndexOf(id);  // the hooks do not touch the table, but look again rather than trust the row
  if (i < 0) return 0;
  FreeText(gLin[i]);
  TakeRow(i);
  return 0;
}

int RenameLin(uint32_t id, const wchar_t* newName, int move) {
  int i = IndexOf(id);
  if (i < 0) return 1;
  wchar_t tok[LIN_NAME_MAX + 1] = {};
  bool rename = false;
  if (newName) {
    if (StrLen(newName) > LIN_NAME_MAX) return 4;
    int rc = ParseToken(newName, tok, nullptr, nullptr, LIN_NAME_MAX);
    if (rc == 3) return 4;
    if (rc == 2 || rc == 4 || rc == 5) return 3;
    rename = rc == 0;
    if (rename) {
      int other = IndexOfName(tok);
      if (other >= 0 && other != i) return 2;  // its own name in other letters is fine
    }
  }
  // Where the row goes: computed before anything changes.
  int to = i;
  if (move == -1) {
    to = i == 0 ? gCount - 1 : i - 1;
  } else if (move == -2) {
    to = i == gCount - 1 ? 0 : i + 1;
  } else if (move > 0) {
    int behind = IndexOf(uint32_t(move));
    if (behind >= 0 && behind != i) to = behind < i ? behind + 1 : behind;  // counting the row's own removal
  }
  if (!rename && to == i) return 0;
  if (rename) SetName(gLin[i], tok);
  if (to != i) {
    LinRec r = TakeRow(i);
    InsertRow(to, r);
  }
  SetModified();
  ModLinsChanged(to != i);
  return 0;
}

int FindLinByName(const wchar_t* text) {
  wchar_t tok[LIN_NAME_MAX + 1];
  switch (ParseToken(text, tok, nullptr, nullptr, LIN_NAME_MAX)) {
    case 0: break;
    case 1: return -1;
    case 3: return -3;
    case 5: return -5;
    default: return -2;  // invalid character or the lone '*'
  }
  int i = IndexOfName(tok);
  return i < 0 ? 0 : int(gLin[i].id);
}

int ParseLinName(const wchar_t* text, uint32_t* id) {
  if (!text) return 0;
  wchar_t tok[LIN_NAME_MAX + 1];
  int end = 0;
  int rc = ParseToken(text, tok, &end, nullptr, LIN_NAME_MAX);
  int used = text[end] == L'"' ? end + 1 : end;  // a quoted token takes its closing quote
  switch (rc) {
    case 0: {
      int i = IndexOfName(tok);
      if (id) *id = i < 0 ? LIN_ID_UNKNOWN : gLin[i].id;
      return used;
    }
    case 4:
      if (id) *id = 0;
      return used;
    case 1: return 0;
    case 3: return -3;
    case 5: return -5;  // an unclosed quotation, named as FindLinByName names it, so its message fits
    default: return -2;
  }
}

int GetLinName(uint32_t id, wchar_t* out, int rightAlign) {
  if (!out) return id == 0 ? 2 : IndexOf(id) < 0 ? 1 : 0;
  int rc = 0;
  const wchar_t* s;
  if (id == 0) {
    s = L"*", rc = 2;
  } else {
    int i = IndexOf(id);
    if (i < 0)
      s = L"?", rc = 1;
    else
      s = gLin[i].name;
  }
  int len = StrLen(s), pad = rightAlign && len < LIN_NAME_MAX ? LIN_NAME_MAX - len : 0;
  for (int k = 0; k < pad; k++) out[k] = L' ';
  StrCpy(out + pad, s);
  return rc;
}

int StepLinName(const wchar_t* text, wchar_t* out, int step) {
  if (gCount == 0) return 1;
  int found = text ? FindLinByName(text) : 0;
  int i = found > 0 ? IndexOf(uint32_t(found)) : -1;
  if (i < 0) {
    i = 0;
  } else {
    i = (i + step) % gCount;
    if (i < 0) i += gCount;
  }
  if (out) StrCpy(out, gLin[i].name);
  return 0;
}

int LinNameMatch(const wchar_t* pattern, const wchar_t* name) {
  if (!pattern || !name) return -1;
  pattern += SkipBlanks(pattern);
  name += SkipBlanks(name);
  if (StrLen(pattern) > LIN_NAME_MAX || StrLen(name) > LIN_NAME_MAX) return -1;
  if (!StrChr(pattern, L'*')) return StrCmpEx(pattern, name, SCMP_NOCASE | SCMP_WILDCARD) == 0 ? 0 : 1;
  // '*' stands for any run of characters, '?' for one, letter case ignored. Walked with one backtrack
  // point instead of putting 0, 1, 2, ... '?' in place of each '*' in turn, which grows steeply with the
  // stars. The answers are the same for names up to 11 characters, not at 12: that recursion answers 1
  // once its pattern has reached 12 characters, so no pattern with a '*' matched a 12-character name,
  // not even '*' alone. Here it does: a pattern meant for all lines (the send-home pattern starts as
  // '*') must take every line, those with the longest names too.
  auto same = [](wchar_t a, wchar_t b) { return a == L'?' || b == L'?' || ChUpper(a) == ChUpper(b); };
  const wchar_t* p = pattern;
  const wchar_t* n = name;
  const wchar_t* starP = nullptr;
  const wchar_t* starN = nullptr;
  while (*n) {
    if (*p == L'*') {
      starP = p++;
      starN = n;
    } else if (*p && same(*p, *n)) {
      p++;
      n++;
    } else if (starP) {
      p = starP + 1;
      n = ++starN;
    } else {
      return 1;
    }
  }
  while (*p == L'*') p++;
  return *p ? 1 : 0;
}

int CompareLin(uint32_t a, uint32_t b) {
  int ia = IndexOf(a), ib = IndexOf(b);
  if (ia < 0 || ib < 0) return 11;
  return ia < ib ? 1 : ia == ib ? 0 : 2;
}

int GetLinText(uint32_t id, wchar_t* out) {
  int i = IndexOf(id);
  if (i < 0) return -1;
  const LinRec& r = gLin[i];
  if (out && r.textLen > 0) memcpy(out, r.text, sizeof(wchar_t) * r.textLen);
  return int(r.textLen);
}

int SetLinText(uint32_t id, const wchar_t* text) {
  int i = IndexOf(id);
  if (i < 0) return -1;
  LinRec& r = gLin[i];
  if (!text || IsBlankStr(text)) {
    FreeText(r);
    return 0;
  }
  int len = StrLen(text) + 1;
  // What a description holds, as the loader and the block text take it; the editor and the paste never give more.
  if (len > LIN_TEXT_MAX) len = LIN_TEXT_MAX;
  wchar_t* t = CopyText(text, len);
  if (!t) return -2;
  FreeText(r);
  r.text = t;
  r.textLen = uint32_t(len);
  return 0;
}

// The text section of the block text.

namespace {

const int kSectLineMax = 100;  // characters of a section line read back
wchar_t gSectText[LIN_TEXT_MAX];  // one description read back

// Reads the number behind the name: blanks, a decimal count, blanks; -1 when it is not one or is out of range.
int ParseTextLen(const wchar_t* s) {
  s += SkipBlanks(s);
  if (*s < L'0' || *s > L'9') return -1;
  int v = 0;
  while (*s >= L'0' && *s <= L'9') {
    v = v * 10 + (*s++ - L'0');
    if (v > LIN_TEXT_MAX) return -1;
  }
  return IsBlankStr(s) ? v : -1;
}

// One line record of the section: 0 done, else the import result it gives (2 ends the import at once).
int ImportLinRecord(const wchar_t* line, bool* createAll, bool* skipAll) {
  const wchar_t* close = StrChr(line + 1, L'"');
  if (!close || close[1] != L',') return 2;
  wchar_t name[kSectLineMax + 1];
  int nameLen = int(close - line) - 1;
  for (int k = 0; k < nameLen; k++) name[k] = line[1 + k];
  name[nameLen] = 0;
  int len = ParseTextLen(close + 2);
  if (len < 0) return 2;
  // The description comes next whether or not the line is taken.
  if (len > 0 && UnescapeText(gSectText, len) != 0) return 2;
  uint32_t id = 0;
  int used = ParseLinName(name, &id);
  // No name, not one name, or the lone '*': '*' stands for any line, never a line of the table, so no copy
  // writes it and the name check refuses it as an invalid name; the text is damaged.
  if (used <= 0 || !IsBlankStr(name + used) || id == 0) return 2;
  if (id != LIN_ID_UNKNOWN) return 0;  // a line the layout has keeps its description
  if (*skipAll) return 0;
  if (gCount >= LIN_MAX) return 1;
  if (!*createAll) {
    switch (gAskImport(name)) {
      case LINASK_CREATE: break;
      case LINASK_CREATE_ALL: *createAll = true; break;
      case LINASK_SKIP_ALL: *skipAll = true; return 0;
      default: return 0;
    }
  }
  int rc = AddLin(name, 0, 0);
  if (rc == 1) return 1;
  if (rc != 0) return 2;
  if (len > 0 && SetLinText(gLin[gCount - 1].id, gSectText) != 0) return 3;
  return 0;
}

}  // namespace

int ExportLin(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(12007));
  int rc = PutCopyLine(L"LIN_A");
  if (rc) return rc;
  int n = gCount;
  if (n > 0) {
    int* ids = static_cast<int*>(MemAlloc(int32_t(sizeof(int)) * n));
    int* counts = static_cast<int*>(MemAlloc(int32_t(sizeof(int)) * n));
    if (!ids || !counts) {
      if (ids) MemFree(ids);
      if (counts) MemFree(counts);
      return 1;
    }
    for (int i = 0; i < n; i++) {
      ids[i] = int(gLin[i].id);
      counts[i] = 0;
    }
    CountLinRefs(ids, n, counts, x1, y1, z1, x2, y2, z2, 0);
    ModCountLinTrainsBox(ids, n, counts, x1, y1, z1, x2, y2, z2);
    for (int i = 0; i < n && rc == 0; i++) {
      if (counts[i] <= 0) continue;
      const LinRec& r = gLin[i];
      wchar_t line[LIN_NAME_MAX + 24];
      _snwprintf(line, LIN_NAME_MAX + 23, L"\"%ls\",%d", r.name + SkipBlanks(r.name), int(r.textLen));
      line[LIN_NAME_MAX + 23] = 0;
      rc = PutCopyLine(line);
      if (rc == 0 && r.textLen > 0) rc = EscapeText(r.text, int(r.textLen));
    }
    MemFree(ids);
    MemFree(counts);
    if (rc) return rc;
  }
  return PutCopyLine(L"LIN_E");
}

int ImportLin() {
  FileProgressText(GetText(12007));
  wchar_t line[kSectLineMax + 1];
  if (GetPasteLine(kSectLineMax + 1, line) != 0 || wcscmp(line, L"LIN_A") != 0) return 2;
  bool createAll = false, skipAll = false;
  int result = 0;
  for (;;) {
    // A cut line is no line of this section: a name line is far shorter.
    if (GetPasteLine(kSectLineMax + 1, line) != 0) return 2;
    if (wcscmp(line, L"LIN_E") == 0) return result;
    // The first line that is no record must be the end: another one means a damaged text (a record that
    // lost its quote), whose line would otherwise be dropped without a word.
    if (line[0] != L'"') return 2;
    int rc = ImportLinRecord(line, &createAll, &skipAll);
    if (rc == 2) return 2;
    if (rc && !result) result = rc;  // the first warning is kept; the section is read to its end
  }
}

int CountLinRefs(const int* ids, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2,
                 int stopAtFirst) {
  return ModCountLinRefs(ids, n, counters, x1, y1, z1, x2, y2, z2, stopAtFirst);
}

// Line-name messages: what the readers of typed line names tell the user.

int LinNameErrorText(int code, const wchar_t* name, int offer, wchar_t* text, int cap) {
  if (!text || cap < 1) return 0;
  text[0] = 0;
  if (!name) name = L"";
  int no = 0;
  switch (code) {
    case -1:
      no = 663;
      _snwprintf(text, cap, L"%ls", GetText(12003));
      break;
    case -2: {
      wchar_t tok[LIN_NAME_MAX + 1], bad = 0;
      ParseToken(name, tok, nullptr, &bad, LIN_NAME_MAX);
      // A token holding '*' is refused for the '*', whatever character ended it (the end, a blank).
      if (wcschr(tok, L'*')) bad = L'*';
      if (!bad) bad = name[SkipBlanks(name)];
      no = 664;
      _snwprintf(text, cap, L"%ls \"%lc\": \"%.3ls..\"", GetText(12004), (wint_t)(bad ? bad : L'?'), name);
      break;
    }
    case -3:
    case -5:
      no = 665;
      _snwprintf(text, cap, L"%ls: \"%ls...\"", GetText(12005), name);
      break;
    case 0:
      if (offer) {
        no = 660;
        // The statement ends before the question that follows it.
        _snwprintf(text, cap, L"%ls: \"%ls\". %ls", GetText(12002), name, GetText(12001));
      } else {
        no = 662;
        _snwprintf(text, cap, L"%ls: \"%ls\"", GetText(12002), name);
      }
      break;
    default:
      return 0;
  }
  text[cap - 1] = 0;
  return no;
}

uint32_t LinNameError(int code, const wchar_t* name, int offer) {
  wchar_t text[400];
  int no = LinNameErrorText(code, name, offer, text, 400);
  if (no == 0) return 0;
  if (no != 660) {
    ErrorBoxText(no, text);
    return 0;
  }
  // Titled as every question box is (text 8010), not as a note: the box asks Yes or No.
  std::wstring caption = GetText(8010);
  if (MsgDialog(text, caption.c_str(), 660, MSG_QUESTION) != MSG_YES) return 0;
  int rc = AddLin(name, 0, 0);
  if (rc != 0 && rc != 10) {
    ErrorBox(661, 12006);
    return 0;
  }
  int id = FindLinByName(name);
  return id > 0 ? uint32_t(id) : 0;
}

int ExportLinList(wchar_t sep, int withTexts) {
  wchar_t line[LANG_LINE_MAX + 128];
  const int cap = int(sizeof line / sizeof line[0]);
  int rc;
  _snwprintf(line, cap - 1, L"\n%ls %d\n", Txt(12100).s, gCount);
  line[cap - 1] = 0;
  if ((rc = FileWriteStr(line)) || (rc = FileWriteStr(GetText(12101))) || (rc = FileWriteNL())) return rc;
  for (int i = 0; i < gCount; i++) {
    const LinRec& r = gLin[i];
    wchar_t name[LIN_NAME_MAX + 1];
    GetLinName(r.id, name, 1);
    uint32_t homed = 0, inDepot = 0, foreign = 0, elsewhere = 0;
    ModCountLinTrains(r.id, &homed, &inDepot, &foreign, &elsewhere);
    // The last column can fall below 0: written signed, not as a wrapped unsigned number.
    int balance = int(homed) + int(inDepot) - int(foreign) - int(elsewhere);
    _snwprintf(line, cap - 1, L"%8ls%lc   %4u%lc   %4u%lc   %4u%lc   %4u%lc   %4d", name, (wint_t)sep, homed,
               (wint_t)sep, elsewhere, (wint_t)sep, foreign, (wint_t)sep, inDepot, (wint_t)sep, balance);
    line[cap - 1] = 0;
    if ((rc = FileWriteStr(line)) || (rc = FileWriteNL())) return rc;
    if (withTexts && r.textLen > 1) {
      if ((rc = FileWriteStr(GetText(12102))) || (rc = FileWriteStr(r.text)) || (rc = FileWriteNL())) return rc;
    }
  }
  return FileWriteRule();
}

LinImportAskFn SetLinImportAskHook(LinImportAskFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  LinImportAskFn old = gAskImport;
  gAskImport = fn ? fn : SkipImport;
  return old;
}
