/**
 * @file inifile.cpp The options file: located at start, read once, written at shut-down and on
 * command 399. The file is untrusted input: every value is bounded before it reaches its owner, and a
 * damaged file reads as malformed, never as a crash.
 */
#include "files/inifile.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "dialogs/bereich.h"
#include "dialogs/dlg_bau.h"
#include "dialogs/dlg_dwx.h"
#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_rp.h"
#include "dialogs/dlg_sigelem.h"
#include "dialogs/dlg_suche.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/dlg_wei.h"
#include "files/colours.h"
#include "files/datafiles.h"
#include "files/exportopt.h"
#include "files/filecmd.h"
#include "files/filedlg.h"
#include "graphics/farbdata.h"
#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "graphics/hgr.h"
#include "network/condtxt.h"
#include "network/sig.h"
#include "objects/log.h"
#include "objects/sound.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/cursors.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "ui/wndslots.h"
#include "network/dispflags.h"
#include "network/edflags.h"
#include "sim/event.h"
#include "sim/uhr.h"
#include "sim/zugdraw.h"
#include "sim/zugopt.h"
#include "viewer/viewer.h"
#include "views/anim.h"
#include "views/blockmark.h"
#include "views/dcdraw.h"
#include "views/palette.h"
#include "views/redraw.h"
#include "views/vehras.h"
#include "views/viewrec.h"

namespace {

//--- State of the file module's own options

wchar_t gIniName[FILE_PATH_MAX] = L"zorv.ini";
int gSecondInstance = 0;
int gOnExit = 1;
int gWarnBlank = 1;
int gAddOnList = 2;
int gRecentCount = 20;
int gRecentTest = 0;
int gAutoOpts = 3;
int gAutoInterval = 0;
int gZoom = 4;  // the zoom asked for, kept when no graphics are loaded (tests)
IniAppHooks gHooks = {};

const wchar_t kSection[] = L"ZORV_387";
// Newest first: the first that holds a key is read; the oldest is taken without a test.
const wchar_t* const kSections[] = {L"ZORV_387", L"ZORV_386", L"ZORV_385", L"ZORV_384", L"ZORV_383", L"ZORV_381",
                                    L"ZORV_380", L"ZORV_375", L"ZORV_370", L"ZORV_359", L"ZORV_358"};
const int RECENT_MAX = 32;
const long kFileMax = 1 << 20;  // an options file is a few kilobytes; anything far larger is no options file
const int MALFORMED = 3;

/** The folder the file lives in: the options folder when set, else the program folder. */
int IniDirId() {
  wchar_t f[FILE_PATH_MAX];
  return GetDirPath(DIR_OPTIONS, f, FILE_PATH_MAX) == 0 && f[0] ? DIR_OPTIONS : DIR_PROGRAM;
}

//--- Values

std::wstring Trim(const std::wstring& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == L' ' || s[a] == L'\t')) a++;
  while (b > a && (s[b - 1] == L' ' || s[b - 1] == L'\t')) b--;
  return s.substr(a, b - a);
}

/** A decimal integer with optional sign, nothing else but blanks around it. */
bool ParseInt(const std::wstring& text, long long* out) {
  std::wstring s = Trim(text);
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == L'-' || s[i] == L'+')) neg = s[i++] == L'-';
  if (i == s.size() || s.size() - i > 10) return false;
  long long v = 0;
  for (; i < s.size(); i++) {
    if (s[i] < L'0' || s[i] > L'9') return false;
    v = v * 10 + (s[i] - L'0');
  }
  v = neg ? -v : v;
  if (v < -2147483648LL || v > 4294967295LL) return false;
  *out = v;
  return true;
}

/** Hexadecimal digits only (at most eight), blanks around them allowed. */
bool ParseHex(const std::wstring& text, unsigned long* out) {
  std::wstring s = Trim(text);
  if (s.empty() || s.size() > 8) return false;
  unsigned long v = 0;
  for (wchar_t c : s) {
    if (!iswxdigit(c) || c > 0x7F) return false;
    v = v * 16 + (c <= L'9' ? c - L'0' : (towupper(c) - L'A' + 10));
  }
  *out = v;
  return true;
}

/** Comma-separated integers: exactly n of them. */
bool ParseInts(const std::wstring& text, long long* out, int n) {
  size_t pos = 0;
  for (int i = 0; i < n; i++) {
    size_t comma = text.find(L',', pos);
    if ((comma == std::wstring::npos) != (i == n - 1)) return false;
    if (!ParseInt(text.substr(pos, comma == std::wstring::npos ? std::wstring::npos : comma - pos), &out[i]))
      return false;
    pos = comma + 1;
  }
  return true;
}

/** Character at position i (0-based), 0 past the end. */
wchar_t At(const std::wstring& s, size_t i) { return i < s.size() ? s[i] : 0; }

/** The value without a leading double quote (folders, language, help and recent files). */
std::wstring NoQuote(const std::wstring& s) { return !s.empty() && s[0] == L'"' ? s.substr(1) : s; }

//--- Letter strings: per position the letters and the bits each stands for

struct LetterPos {
  wchar_t on[3];   // letters that set their bits, first = the one written
  unsigned bits[3];
  wchar_t off;     // written when none applies; clears the bits when they are in the start value
};

/** The letters of a bit word: each position the first letter whose bits are all set, else its off letter. */
std::wstring WriteLetters(const LetterPos* pos, int n, unsigned v) {
  std::wstring s;
  for (int i = 0; i < n; i++) {
    wchar_t c = pos[i].off;
    for (int k = 0; k < 3 && pos[i].on[k]; k++) {
      if ((v & pos[i].bits[k]) == pos[i].bits[k]) {
        c = pos[i].on[k];
        break;
      }
    }
    s += c;
  }
  return s;
}

/** The bit word of letters from start: set letters add their bits, the off letter clears bits of the start. */
unsigned ReadLetters(const LetterPos* pos, int n, const std::wstring& s, unsigned start) {
  unsigned v = start;
  for (int i = 0; i < n; i++) {
    wchar_t c = At(s, i);
    if (!c) break;
    bool hit = false;
    for (int k = 0; k < 3 && pos[i].on[k]; k++) {
      if (c == pos[i].on[k]) {
        v |= pos[i].bits[k];
        hit = true;
      }
    }
    if (!hit && c == pos[i].off) v &= ~(pos[i].bits[0] & start);
  }
  return v;
}

const LetterPos kLogOpt[] = {{{L'P'}, {1}, L'0'}, {{L'D'}, {2}, L'1'}, {{L'U', L'A', L'8'}, {8, 4, 32}, L'2'},
                             {{L'V'}, {16}, L'3'}};
const LetterPos kAutoOpt[] = {{{L'E'}, {1}, L'i'}, {{L'S'}, {2}, L'u'}};
const LetterPos kEventFlags[] = {{{L'S', L'X'}, {1, 2}, L'0'}, {{L'V'}, {4}, L'0'}};
const LetterPos kFollow[] = {{{L'L'}, {1}, L'D'}, {{L'M'}, {2}, L's'}, {{L'E'}, {4}, L'v'}};
const LetterPos kSuchText[] = {{{L'T', L'I'}, {1, 2}, L'T'}, {{L'A'}, {4}, L'P'}, {{L'G'}, {8}, L'g'},
                               {{L'D'}, {16}, L'd'}, {{L'W'}, {32}, L'w'}};
const LetterPos kFzgSuch[] = {{{L'N'}, {1}, L'a'}, {{L'T'}, {2}, L'a'}, {{L'2'}, {4}, L'n'}, {{L'N'}, {64}, L's'},
                              {{L'G'}, {8}, L'g'},  {{L'D'}, {16}, L'd'}, {{L'W'}, {32}, L'w'}, {{L'4'}, {128}, L'n'}};
const LetterPos kZugTxte[] = {{{L'Z'}, {1}, L'N'}, {{L'K'}, {2}, L'N'},  {{L'T'}, {4}, L'H'},
                              {{L'n'}, {8}, L'-'}, {{L'a'}, {16}, L'-'}, {{L'F'}, {32}, L'N'}};
const LetterPos kObjTxte[] = {{{L't'}, {0x8000}, L'h'},
                              {{L'B', L'W', L'T'}, {0x101, 1, 0x100}, L'n'},
                              {{L'K', L'S'}, {2, 2 | 0x4000 | 0x10000 | 0x40000}, L'n'},
                              {{L'T'}, {4}, L'n'},
                              {{L'D', L'd'}, {8, 0x20000}, L'n'},
                              {{L'B'}, {16}, L'n'},
                              {{L'L'}, {32}, L'n'},
                              {{L'n'}, {64}, L'-'},
                              {{L'a'}, {128}, L'-'},
                              {{L'H'}, {0x200}, L'n'},
                              {{L'L'}, {0x400}, L'n'},
                              {{L'R'}, {0x800}, L'n'},
                              {{L'S'}, {0x1000}, L'n'},
                              {{L'W'}, {0x2000}, L'n'},
                              {{L'w'}, {0x4000}, L'n'},
                              {{L'g'}, {0x10000}, L'n'},
                              {{L'k'}, {0x40000}, L'n'}};
const LetterPos kRadau[] = {{{L'H'}, {1}, L'-'},  {{L'T'}, {2}, L'-'},  {{L'Z', L'V'}, {4, 64}, L'-'},
                            {{L'A'}, {8}, L'-'},  {{L'B'}, {16}, L'-'}, {{L'S'}, {32}, L'-'}};
const wchar_t kAnimaOn[] = L"RPFUS";
const wchar_t kAnimaOff[] = L"rpfus";
const wchar_t kEventLetters[] = L"jBC";  // reaction 0 ignore, 1 log, 2 log and stop

template <size_t N>
std::wstring Letters(const LetterPos (&pos)[N], unsigned v) {
  return WriteLetters(pos, (int)N, v);
}
template <size_t N>
unsigned FromLetters(const LetterPos (&pos)[N], const std::wstring& s, unsigned start) {
  return ReadLetters(pos, (int)N, s, start);
}

/** Letters that are valid at each position (for the keys whose other letters are malformed). */
template <size_t N>
bool OnlyLetters(const LetterPos (&pos)[N], const std::wstring& s, size_t need) {
  for (size_t i = 0; i < N; i++) {
    wchar_t c = At(s, i);
    if (!c) return i >= need;
    bool ok = c == pos[i].off && c;
    for (int k = 0; k < 3 && pos[i].on[k]; k++) ok = ok || c == pos[i].on[k];
    if (!ok) return false;
  }
  return true;
}

//--- The folder keys, in writing order

struct FolderKey {
  const wchar_t* key;
  int dirId;
};
const FolderKey kFolders[] = {{L"Pfad_nt3", DIR_LAYOUTS}, {L"Pfad_pcx", DIR_PICTURES}, {L"Pfad_dat", DIR_DATA},
                              {L"Pfad_log", DIR_LOGS},    {L"Pfad_zna", DIR_IMPORT}};

//--- Writing

void Line(std::wstring* out, const wchar_t* key, const std::wstring& value) {
  *out += key;
  *out += L'=';
  *out += value;
  *out += L'\n';
}
std::wstring Num(long long v) { return std::to_wstring(v); }
std::wstring Hex(unsigned long v, bool upper, int width = 0) {
  wchar_t b[16];
  swprintf(b, 16, upper ? L"%0*lX" : L"%0*lx", width, v);
  return b;
}
std::wstring Quoted(const wchar_t* s) { return std::wstring(L"\"") + (s ? s : L"") + L"\""; }
std::wstring Ch(wchar_t c) { return std::wstring(1, c); }

//--- Reading

/** The chosen section of one parsed file. */
struct Reader {
  const IniDoc& doc;
  const wchar_t* section;
  int version;  // the number in the section's name: older sections are converted while read
  bool Get(const wchar_t* key, std::wstring* v) const { return IniGet(doc, section, key, v) != 0; }
  /** Integer key: absent gives def; 1 when present but no integer. */
  bool Int(const wchar_t* key, long long def, long long* out) const {
    std::wstring v;
    *out = def;
    return !Get(key, &v) || ParseInt(v, out);
  }
};

/** The older key "A": flags at position 1, then one letter per event kind; 'A' and 'i' stand for a kind's usual reaction. */
int ReadOldEvents(const Reader& r) {
  std::wstring v;
  if (!r.Get(L"A", &v)) return 0;
  SetEventFlags(At(v, 0) == L'S' ? 1 : 0);
  for (int k = 1; k <= EVENT_KINDS && k < (int)v.size(); k++) {
    wchar_t c = v[k];
    if (c == L'A') c = k == 9 ? L'j' : L'B';
    else if (c == L'i') c = k >= 18 && k <= 24 ? L'B' : L'j';
    if (c != L'B' && c != L'j') return MALFORMED;
    SetEventReaction(k, c == L'B' ? 1 : 0);
  }
  return 0;
}

int ReadEvents(const Reader& r) {
  std::wstring v;
  if (r.Get(L"DispNAllg", &v)) {
    if (!OnlyLetters(kEventFlags, v, 0)) return MALFORMED;
    SetEventFlags((int)FromLetters(kEventFlags, v, 0));
    r.Get(L"DispNn", &v);
    for (int k = 0; k < EVENT_KINDS && k < (int)v.size(); k++) {
      const wchar_t* p = wcschr(kEventLetters, v[k]);
      if (!v[k] || !p) return MALFORMED;
      SetEventReaction(k + 1, (int)(p - kEventLetters));
    }
  } else {
    if (ReadOldEvents(r)) return MALFORMED;
    if (r.version < 375) {  // these two kinds came later and are logged
      SetEventReaction(28, 1);
      SetEventReaction(29, 1);
    }
  }
  // Kinds that versions up to 384 could not log are logged from now on (a 384 section is converted too).
  if (r.version <= 384)
    for (int k : {3, 4, 5, 11, 17}) SetEventReaction(k, 1);
  return 0;
}

int ReadFolders(const Reader& r) {
  std::wstring v;
  wchar_t layouts[FILE_PATH_MAX] = L"";
  static const wchar_t* const kOldKeys[] = {L"D", L"X", L"Y"};  // before 375: layouts, pictures, data
  for (const FolderKey& f : kFolders) {
    size_t i = &f - kFolders;
    bool has = r.Get(r.version < 375 && i < 3 ? kOldKeys[i] : f.key, &v);
    v = NoQuote(v);
    if (has && !v.empty()) {
      if (SetDirPath(f.dirId, v.c_str())) return MALFORMED;
    } else if (f.dirId == DIR_LOGS || f.dirId == DIR_IMPORT) {
      if (GetDirPath(DIR_LAYOUTS, layouts, FILE_PATH_MAX) == 0 && layouts[0]) SetDirPath(f.dirId, layouts);
    }
  }
  return 0;
}

int ReadSearch(const Reader& r) {
  std::wstring v;
  if (!r.Get(L"E", &v)) v = L"TP";
  wchar_t c1 = At(v, 0), c2 = At(v, 1);
  if ((c1 != L'T' && c1 != L'I') || (c2 != L'A' && c2 != L'P')) return MALFORMED;
  SetSuchTextOpt(FromLetters(kSuchText, v, 0));
  for (int i = 0; i < SUCH_HIST_MAX; i++) {
    wchar_t key[16];
    swprintf(key, 16, L"SuchText%d", i);
    if (!r.Get(key, &v)) break;
    AddSuchText(v.c_str());
  }
  long long bits = 1;
  if (r.Get(L"FzgSuchOpt", &v)) bits = FromLetters(kFzgSuch, v, 0);
  std::wstring t[3];
  for (int i = 0; i < 3; i++) {
    wchar_t key[16];
    swprintf(key, 16, L"FzgSuchTxt%d", i);
    r.Get(key, &t[i]);
    if (t[i].size() > (size_t)FZG_FILTER_TEXT_MAX) t[i].resize(FZG_FILTER_TEXT_MAX);
  }
  SetFzgSatzFilter((int)bits, t[0].c_str(), t[1].c_str(), t[2].c_str());
  if (!r.Get(L"FzgListOpt", &v)) v = L"n";
  FzgListeOpt(At(v, 0) == L'a' ? 2 : 3);
  if (!r.Get(L"FzgVeraltOpt", &v)) v = L"a";
  FzgSatzWahlOpt(At(v, 0) == L'o' ? 3 : 2);
  if (!r.Get(L"F", &v)) v = L"Text";
  if (At(v, 0) != L'G' && At(v, 0) != L'T') return MALFORMED;
  SetPalPreview(At(v, 0) == L'G' ? 1 : 0);
  return 0;
}

/** Key "H": several owners in one value; keys RadauOpt, KrawallOpt and Anima that follow override parts. */
int ReadH(const Reader& r) {
  std::wstring v;
  if (!r.Get(L"H", &v)) return 0;
  wchar_t c1 = At(v, 0);
  if (c1 != L'K' && c1 != L'0') return MALFORMED;
  SetShowSigElemK(c1 == L'K');
  if (At(v, 2) == L'A') SetAnimSetting(ANIM_ALL);
  else if (At(v, 2) == L'2') SetAnimSetting(0);
  struct { wchar_t c; int bits, on; } const kSound[] = {{L'B', 35, 1}, {L'H', 33, 1}, {L'T', 2, 1}, {L'4', 0, 0}};
  for (const auto& s : kSound) {
    if (At(v, 4) == s.c) {
      SoundOpt(SOUNDOPT_SET_BITS, s.bits);
      SoundOpt(SOUNDOPT_SET_ON, s.on);
    }
  }
  int word = (At(v, 5) == L'D' ? 2 : 1) + (At(v, 6) == L'b' ? 12 : At(v, 6) == L'a' ? 8 : 4);
  if (SetZugTabOpt(word)) return MALFORMED;
  SetSymCatMode(At(v, 7) == L'i' ? 1 : 0);
  return 0;
}

std::wstring WriteH() {
  std::wstring s = L"01234567";
  if (GetShowSigElemK()) s[0] = L'K';
  int word = GetZugTabOpt();
  if (word & 2) s[5] = L'D';
  if ((word & 12) == 12) s[6] = L'b';
  else if (word & 8) s[6] = L'a';
  if (GetSymCatMode() == 1) s[7] = L'i';
  return s;
}

//--- Colours and fonts

/** The colour keys' values, gathered from the older keys and "Farbe%d", then stored in one go. */
struct ColourSet {
  uint32_t value[FARB_COUNT];
  bool has[FARB_COUNT] = {};
  void Put(int slot, uint32_t v) {
    value[slot] = v;
    has[slot] = true;
  }
};

/** A pixel value (blue in the low byte) of red, green and blue. */
uint32_t Pixel(unsigned red, unsigned green, unsigned blue) { return red << 16 | green << 8 | blue; }

/** One value of a "Farbe%d" key: "R,G,B" in hexadecimal, or a palette index 0..62 in decimal; false leaves the slot. */
bool ParseColour(const std::wstring& v, uint32_t* out) {
  long long index;
  if (v.find(L',') == std::wstring::npos) {
    if (!ParseInt(v, &index) || index < 0 || index > 62) return false;
    *out = GetPalColorDib((int)index);
    return true;
  }
  unsigned long rgb[3];
  size_t pos = 0;
  for (int i = 0; i < 3; i++) {
    size_t comma = v.find(L',', pos);
    if ((comma == std::wstring::npos) != (i == 2)) return false;
    std::wstring part = v.substr(pos, comma == std::wstring::npos ? std::wstring::npos : comma - pos);
    if (!ParseHex(part, &rgb[i]) || rgb[i] > 0xFF) return false;
    pos = comma + 1;
  }
  *out = Pixel(rgb[0], rgb[1], rgb[2]);
  return true;
}

/**
 * The colours: "B", "G", "R" (sections before 382), "C" (before 375), "T", then "Farbe%d", later keys
 * overriding earlier ones. "T" is read before the colour keys that replaced it, so that they win.
 */
int ReadColours(const Reader& r) {
  ColourSet c;
  std::wstring v;
  if (r.version < 382) {
    static const struct { const wchar_t* key; int def; } kBgr[] = {{L"B", 0}, {L"G", 28}, {L"R", 0}};
    long long bgr[3];
    for (int i = 0; i < 3; i++)
      if (!r.Int(kBgr[i].key, kBgr[i].def, &bgr[i]) || bgr[i] < 0 || bgr[i] > 63) return MALFORMED;
    uint32_t bg = Pixel((unsigned)bgr[2] * 4, (unsigned)bgr[1] * 4, (unsigned)bgr[0] * 4);
    c.Put(131, bg);
    c.Put(132, bg);
  }
  if (r.version < 375 && r.Get(L"C", &v)) {
    size_t pos = 0;
    for (int slot = 0; slot < FARB_COUNT && pos <= v.size(); slot++) {
      size_t comma = v.find(L',', pos);
      long long index;
      if (!ParseInt(v.substr(pos, comma == std::wstring::npos ? std::wstring::npos : comma - pos), &index) ||
          index < 0)
        break;  // an empty or non-numeric entry ends the list
      if (index > 62) return MALFORMED;
      c.Put(slot, GetPalColorDib((int)index));
      if (comma == std::wstring::npos) break;
      pos = comma + 1;
    }
  }
  long long t;
  if (r.Int(L"T", 16, &t) && (t == 15 || t == 0)) {
    c.Put(105, GetPalColorDib((int)t));
    c.Put(106, GetPalColorDib((int)t));
  }
  for (int slot = 0; slot < FARB_COUNT; slot++) {
    wchar_t key[16];
    swprintf(key, 16, L"Farbe%d", slot);
    uint32_t value;
    if (r.Get(key, &v) && ParseColour(v, &value)) c.Put(slot, value);
  }
  SetFarben(c.value, c.has);
  return 0;
}

/** The colours as the table holds them: the day/night phase never darkens what is stored. */
void WriteColours(std::wstring* out) {
  for (int slot = 0; slot < FARB_COUNT; slot++) {
    COLORREF rgb = GetFarbeTN(slot);
    wchar_t key[16], value[16];
    swprintf(key, 16, L"Farbe%d", slot);
    swprintf(value, 16, L"%02X,%02X,%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    Line(out, key, value);
  }
}

/** One font setting: its key stem ("N" the face, "W" the numbers follow), its setter and getter. */
struct FontKey {
  const wchar_t* stem;
  int (*set)(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily, int charSet,
             int weight);
  void (*get)(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily, int* charSet);
};
const FontKey kFontKeys[] = {
    {L"FontGSym0", SetFontGSym0, GetFontGSym0}, {L"FontGSymZ", SetFontGSymZ, GetFontGSymZ},
    {L"FontFixS", SetFontFixS, GetFontFixS},    {L"FontVarS", SetFontVarS, GetFontVarS},
    {L"FontVarE", SetFontVarE, GetFontVarE},    {L"FontFixE", SetFontFixE, GetFontFixE},
    {L"FontFixDlg", SetFontFixDlg, GetFontFixDlg}, {L"FontVar0", SetFontVar0, GetFontVar0},
};

/** A setting is taken only with a face and all six numbers; otherwise it keeps what it has. */
int ReadFonts(const Reader& r) {
  for (const FontKey& f : kFontKeys) {
    std::wstring face, nums;
    long long n[6];
    if (!r.Get((std::wstring(f.stem) + L"N").c_str(), &face) || face.empty()) continue;
    if (!r.Get((std::wstring(f.stem) + L"W").c_str(), &nums) || !ParseInts(nums, n, 6)) continue;
    bool fits = true;
    for (long long x : n) fits = fits && x >= -2147483647LL - 1 && x <= 2147483647LL;
    if (!fits) continue;
    // A face the system does not have still gives a font; a failed handle is the fonts' own report.
    f.set(1, (int)n[0], (int)n[1], face.c_str(), (int)n[5], (int)n[4], (int)n[3], (int)n[2]);
  }
  return 0;
}

void WriteFonts(std::wstring* out) {
  for (const FontKey& f : kFontKeys) {
    int height, width, weight, italic, pitch, charSet;
    wchar_t face[FONT_FACE_CAP] = L"";
    f.get(&height, &width, &weight, face, &italic, &pitch, &charSet);
    Line(out, (std::wstring(f.stem) + L"N").c_str(), face);
    Line(out, (std::wstring(f.stem) + L"W").c_str(),
         Num(height) + L"," + Num(width) + L"," + Num(weight) + L"," + Num(charSet) + L"," + Num(pitch) + L"," +
             Num(italic));
  }
}

void DefaultFonts() {
  for (const FontKey& f : kFontKeys) f.set(0, 0, 0, nullptr, 0, 0, 0, 0);
}

//--- Windows

const int MAIN_NARROW_WIDTH = 800;  // the main window without the full-width option
const wchar_t kModeLetters[] = L"NAK";   // view modes 1, 2, 3
const wchar_t kFlagLetters[] = L"HMGL";  // bit 1 symbols shown, bit 2 scroll bars shown
// The main window's place when there is no window to ask (or it is minimised).
int gMainX = 0, gMainY = 0;

/** A decimal integer that fits an int. */
bool ParseInt32(const std::wstring& text, int* out) {
  long long v;
  if (!ParseInt(text, &v) || v < -2147483647LL - 1 || v > 2147483647LL) return false;
  *out = (int)v;
  return true;
}

/** The comma-separated fields of a text, trimmed; separators and blanks at its end are dropped. */
std::vector<std::wstring> Fields(const std::wstring& text) {
  std::wstring t = Trim(text);
  while (!t.empty() && (t.back() == L',' || t.back() == L' ')) t.pop_back();
  std::vector<std::wstring> out;
  if (t.empty()) return out;
  size_t pos = 0;
  for (;;) {
    size_t comma = t.find(L',', pos);
    out.push_back(Trim(t.substr(pos, comma == std::wstring::npos ? std::wstring::npos : comma - pos)));
    if (comma == std::wstring::npos) return out;
    pos = comma + 1;
  }
}

/** The index of a one-letter field in letters, -1 when it is none of them. */
int LetterIndex(const std::wstring& field, const wchar_t* letters) {
  const wchar_t* p = field.size() == 1 ? wcschr(letters, field[0]) : nullptr;
  return p && *p ? (int)(p - letters) : -1;
}

/** Moves the main window: the full-width option, or 800 pixels wide; centreNarrow keeps a narrow one on the work area. */
void PlaceMainWindow(int full, int x, int y, bool centreNarrow) {
  FullWidthOpt = full ? 1 : 0;
  gMainX = x;
  gMainY = y;
  if (!hMainWnd) return;
  RECT wa = {0, 0, NuGetSystemMetrics(SM_CXSCREEN), NuGetSystemMetrics(SM_CYSCREEN)};
  NuSystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0);
  int areaW = wa.right - wa.left + 1;
  int width = full ? std::max(areaW, MAIN_NARROW_WIDTH) : MAIN_NARROW_WIDTH;
  if (!full && centreNarrow && x + width > wa.right) x = wa.left + std::max(0, (areaW - MAIN_NARROW_WIDTH) / 2);
  int height = NuGetSystemMetrics(SM_CYCAPTION) + 2 * NuGetSystemMetrics(SM_CYFIXEDFRAME) + 80;
  NuMoveWindow(hMainWnd, x, y, width, height, TRUE);
}

/** One edit window as stored: rectangle, view mode, zoom and the two view flags. */
struct WinRec {
  RECT rect;
  int mode, zoom, flags;
};

/** Seven fields: left, top, right, bottom, mode letter, zoom, flags letter. */
bool ParseWinRec(const std::wstring* f, WinRec* w) {
  int n[4];
  for (int i = 0; i < 4; i++)
    if (!ParseInt32(f[i], &n[i])) return false;
  w->rect = RECT{n[0], n[1], n[2], n[3]};
  w->mode = LetterIndex(f[4], kModeLetters) + 1;
  w->flags = LetterIndex(f[6], kFlagLetters);
  if (w->mode < 1 || w->flags < 0 || !ParseInt32(f[5], &w->zoom)) return false;
  if (!ViewZoomValid(w->mode, w->zoom)) w->zoom = 1;  // a zoom the mode lacks can't be drawn: the window opens at 1
  return true;
}

/** Gives a slot its stored place and view; an open window keeps its own. */
void SetWinRec(int slot, const WinRec& w) {
  EditWin* e = GetEditWin(slot);
  if (!e || e->hwnd || !e->view) return;
  e->normRect = w.rect;
  e->view->viewMode = w.mode;
  e->view->zoom = w.zoom;
  e->view->symbolsShown = w.flags & 1;
  e->scrollBarsShown = w.flags >> 1 & 1;
}

/** The older key "W": the main window and the edit windows in one value ("F" before each window). */
int ReadOldWindows(const Reader& r) {
  std::wstring v;
  if (!r.Get(L"W", &v)) return 0;
  wchar_t wide = At(v, 1);
  if (wide != L'0' && wide != L'B') return MALFORMED;
  size_t f = v.find(L'F', 3);
  std::vector<std::wstring> main = Fields(v.size() > 3 ? v.substr(3, f == std::wstring::npos ? f : f - 3) : L"");
  int x, y;
  if (main.size() != 2 || !ParseInt32(main[0], &x) || !ParseInt32(main[1], &y)) return MALFORMED;
  PlaceMainWindow(wide == L'B', x, y, true);
  for (int next = 1; f != std::wstring::npos; next++) {
    size_t end = v.find(L'F', f + 1);
    std::vector<std::wstring> w = Fields(v.substr(f + 1, end == std::wstring::npos ? end : end - f - 1));
    int nr;
    WinRec rec;
    if (next > EDIT_SLOTS || w.size() != 8 || !ParseInt32(w[0], &nr) || nr != next || !ParseWinRec(&w[1], &rec))
      return MALFORMED;
    SetWinRec(next - 1, rec);
    f = end;
  }
  return 0;
}

int ReadWindows(const Reader& r) {
  if (ReadOldWindows(r)) return MALFORMED;
  std::wstring v;
  if (r.Get(L"Fenster0", &v)) {
    wchar_t c = At(v, 0);
    std::vector<std::wstring> f = Fields(v.size() > 2 ? v.substr(2) : L"");
    int x, y;
    if ((c != L'S' && c != L'B') || f.size() != 2 || !ParseInt32(f[0], &x) || !ParseInt32(f[1], &y))
      return MALFORMED;
    PlaceMainWindow(c == L'B', x, y, false);
  }
  for (int w = 0; w < EDIT_SLOTS; w++) {
    wchar_t key[16];
    swprintf(key, 16, L"Fenster%d", w + 1);
    if (!r.Get(key, &v)) continue;
    std::vector<std::wstring> f = Fields(v);
    WinRec rec;
    if (f.size() != 7 || !ParseWinRec(f.data(), &rec)) return MALFORMED;
    SetWinRec(w, rec);
  }
  if (r.Get(L"FensterU", &v)) {
    std::vector<std::wstring> f = Fields(v.size() > 2 ? v.substr(2) : L"");
    int n[4] = {0, 0, -1, -1};  // without a size the clock window takes its own
    if (f.size() != 2 && f.size() != 4) return MALFORMED;
    for (size_t i = 0; i < f.size(); i++)
      if (!ParseInt32(f[i], &n[i])) return MALFORMED;
    if (gHooks.uhrWndCtl) {
      gHooks.uhrWndCtl(5, &n[0], &n[1], &n[3], &n[2]);
      if (At(v, 0) == L'E') gHooks.uhrWndCtl(3, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return 0;
}

void WriteWindows(std::wstring* out) {
  int x = gMainX, y = gMainY;
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof wp;
  RECT r;
  if (hMainWnd && NuGetWindowPlacement(hMainWnd, &wp) && wp.showCmd != SW_SHOWMINIMIZED && NuGetWindowRect(hMainWnd, &r)) {
    x = r.left;
    y = r.top;
  }
  Line(out, L"Fenster0", Ch(FullWidthOpt ? L'B' : L'S') + L"," + Num(x) + L"," + Num(y));
  for (int w = 0; w < EDIT_SLOTS; w++) {
    const EditWin* e = GetEditWin(w);
    const RECT& n = e->normRect;
    int mode = e->view && e->view->viewMode >= 1 && e->view->viewMode <= 3 ? e->view->viewMode : 1;
    int zoom = e->view ? e->view->zoom : 1;
    int flags = (!e->view || e->view->symbolsShown ? 1 : 0) | (e->scrollBarsShown ? 2 : 0);
    wchar_t key[16], value[80];
    swprintf(key, 16, L"Fenster%d", w + 1);
    swprintf(value, 80, L"%d,%d,%d,%d,%lc,%d,%lc", (int)n.left, (int)n.top, (int)n.right, (int)n.bottom,
             kModeLetters[mode - 1], zoom, kFlagLetters[flags]);
    Line(out, key, value);
  }
  if (gHooks.uhrWndCtl) {
    int ux, uy, uh, uw;
    int state = gHooks.uhrWndCtl(0, &ux, &uy, &uh, &uw);
    Line(out, L"FensterU", Ch(state == 3 ? L'E' : L'A') + L"," + Num(ux) + L"," + Num(uy) + L"," + Num(uw) + L"," + Num(uh));
  } else {
    Line(out, L"FensterU", L"A,-1,-1");
  }
}

void DefaultWindows() {
  FullWidthOpt = 0;
  gMainX = gMainY = 0;
  for (int w = 0; w < EDIT_SLOTS; w++) SetWinRec(w, WinRec{RECT{0, 0, 0, 0}, 1, 1, 3});
  if (gHooks.uhrWndCtl) {
    int x = -1, y = -1, height = -1, width = -1;
    gHooks.uhrWndCtl(1, nullptr, nullptr, nullptr, nullptr);
    gHooks.uhrWndCtl(5, &x, &y, &height, &width);
  }
}

//--- Hot keys

const int HOTKEY_SCAN_MAX = 1024;  // beyond the table's entries: the table's own functions end the scan

int ReadHotKeys(const Reader& r) {
  if (!gHooks.formatHotKeyOpt || !gHooks.parseHotKeyOpt || !gHooks.setHotKey) return 0;
  for (int e = 0; e < HOTKEY_SCAN_MAX; e++) {
    for (int b = 1; b <= 2; b++) {
      wchar_t key[32], value[64];
      if (gHooks.formatHotKeyOpt(e, b, key, 32, value, 64) == -1) return 0;
      std::wstring v;
      bool has = r.Get(key, &v);
      if (!has && b == 1) {
        swprintf(key, 32, L"HtK_%03d", e);
        has = r.Get(key, &v);
      }
      int entry, binding, mods, vk;
      // A value of another form is passed over: the binding keeps its default.
      if (!has || gHooks.parseHotKeyOpt(key, v.c_str(), &entry, &binding, &mods, &vk) != 0 || entry != e ||
          binding != b)
        continue;
      gHooks.setHotKey(e, b == 1, mods, vk);  // refused when another entry has the key: ignored
    }
  }
  return 0;
}

void WriteHotKeys(std::wstring* out) {
  if (!gHooks.formatHotKeyOpt || !gHooks.getHotKey) return;
  for (int e = 0; e < HOTKEY_SCAN_MAX; e++) {
    int cmd = gHooks.getHotKey(e, nullptr, nullptr, nullptr, nullptr);
    if (cmd < 0) return;
    if (cmd == 0) continue;  // an entry without a command has nothing to keep
    for (int b = 1; b <= 2; b++) {
      wchar_t key[32], value[64];
      if (gHooks.formatHotKeyOpt(e, b, key, 32, value, 64) == 0) Line(out, key, value);
    }
  }
}

int ReadSoundAnim(const Reader& r) {
  std::wstring v;
  if (r.Get(L"HgrBmpOpt", &v)) {
    wchar_t c = At(v, 0);
    SetHgrMode(c == L'2' ? 2 : c == L'1' ? 3 : c == L'D' ? 4 : 1);
  }
  if (r.Get(L"RadauOpt", &v)) SoundOpt(SOUNDOPT_SET_BITS, (int)FromLetters(kRadau, v, 0));
  if (!r.Get(L"KrawallOpt", &v)) v = L"1";
  SoundOpt(SOUNDOPT_SET_ON, At(v, 0) == L'1');
  if (r.Get(L"Anima", &v)) {
    int bits = GetAnimSetting();
    for (int i = 0; i < 5 && i < (int)v.size(); i++) {
      if (v[i] == kAnimaOn[i]) bits |= 1 << i;
      else if (v[i] == kAnimaOff[i]) bits &= ~(1 << i);
    }
    SetAnimSetting(bits);
  }
  if (!r.Get(L"Tueren", &v)) v = L"a";
  SetVehDoorsOff(At(v, 0) == L'z');
  if (!r.Get(L"WarnUeb", &v)) v = L"J";
  ConfirmMode(At(v, 0) == L'J' ? 1 : 2);
  if (!r.Get(L"WarnDatN", &v)) v = L"J";
  OptWarnBlank(At(v, 0) == L'J' ? 1 : 2);
  return 0;
}

/** A log separator or comment character: hexadecimal code, else the first character itself. */
unsigned LogChar(const std::wstring& v, unsigned def) {
  unsigned long code;
  if (ParseHex(v, &code)) return code <= 0xFFFF ? (unsigned)code : def;
  return v.empty() ? def : v[0];
}

int ReadMarksAndLog(const Reader& r) {
  std::wstring v;
  if (!r.Get(L"I", &v)) v = L"Mark";
  SetInfoMarkersOn(At(v, 0) == L'M');
  if (!r.Get(L"Log_P", &v)) v = L"M";
  SetLogMarkersOn(At(v, 0) == L'M');
  if (!r.Get(L"Log_Opt", &v)) v = L"PD23";
  unsigned bits = FromLetters(kLogOpt, v, 0);
  unsigned sep = L',', comment = L';';
  if (r.Get(L"Log_Sep", &v)) sep = LogChar(v, L',');
  if (sep < 32 && sep != 9) sep = L',';
  if (r.Get(L"Log_Comm", &v)) comment = LogChar(v, L';');
  if (comment < 32) comment = L';';
  if (SetLogOpt(bits, sep, comment)) return MALFORMED;
  if (!r.Get(L"Store_Hst", &v)) v = L"H";
  SetStoreHst(At(v, 0) == L'H');
  if (!r.Get(L"Store_SigA", &v)) v = L"S";
  SetStoreSigA(At(v, 0) == L'S');
  r.Get(L"Edit_SigA", &v);
  SetCurSigAnl(At(v, 0) == L'E', 0);
  if (r.Get(L"J", &v)) {
    if (v.compare(0, 3, L"QWK") != 0) return MALFORMED;
    SetPlaceUnderZug(1);
  }
  return 0;
}

int ReadLangHelp(const Reader& r) {
  std::wstring v;
  // An empty name names no file: the default stays, as for a language file that is not there.
  if (r.Get(L"Sprache_P", &v) && !NoQuote(v).empty()) SetTextFileName(1, NoQuote(v).c_str());
  if (r.Get(L"Sprache_F", &v) && !NoQuote(v).empty()) SetTextFileName(0, NoQuote(v).c_str());
  if (r.Get(L"Hilfe", &v)) SetHilfeName(NoQuote(v).c_str());  // taken only when the file is there
  return 0;
}

int ReadBau(const Reader& r, int* zoom) {
  std::wstring v;
  long long p[BAU_PARAM_COUNT];
  int cur[BAU_PARAM_COUNT];
  cur[0] = GetBauParam(&cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &cur[6], &cur[7], &cur[8], &cur[9], &cur[10], &cur[11],
              &cur[12], &cur[13], &cur[14], &cur[15]);
  for (int i = 0; i < BAU_PARAM_COUNT; i++) p[i] = cur[i];
  bool any = false;
  if (r.Get(L"L", &v)) {  // all but the continue flag, which it did not have yet
    long long l[BAU_PARAM_COUNT - 1];
    if (!ParseInts(v, l, BAU_PARAM_COUNT - 1)) return MALFORMED;
    for (int i = 0; i < BAU_PARAM_COUNT - 1; i++) p[i < 2 ? i : i + 1] = l[i];
    any = true;
  }
  if (r.Get(L"BauStrecke", &v)) {
    if (!ParseInts(v, p, 3)) return MALFORMED;
    any = true;
  }
  if (r.Get(L"BauFlaeche", &v)) {
    if (!ParseInts(v, p + 3, 13)) return MALFORMED;
    any = true;
  }
  for (long long x : p)
    if (x < -2147483648LL || x > 2147483647LL) return MALFORMED;
  if (any && SetBauParam((int)p[0], (int)p[1], (int)p[2], (int)p[3], (int)p[4], (int)p[5], (int)p[6], (int)p[7],
                         (int)p[8], (int)p[9], (int)p[10], (int)p[11], (int)p[12], (int)p[13], (int)p[14], (int)p[15]))
    return MALFORMED;
  if (r.Get(L"StrUmb", &v)) {
    long long s[3];
    if (!ParseInts(v, s, 3) || s[2] < -2147483648LL || s[2] > 2147483647LL) return MALFORMED;
    if (SetBereichVar((int)s[0], (int)s[1], (int)s[2])) return MALFORMED;
  }
  r.Get(L"MarkZOpt", &v);
  wchar_t m = At(v, 0);
  if (SetBlockLevels(m == L'A' ? 1 : m == L'M' ? 2 : 0, 0) == 2) return MALFORMED;
  if (!r.Get(L"Zoom2", &v)) v = L"4";
  *zoom = At(v, 0) == L'E' ? 2 : At(v, 0) == L'4' ? 4 : 1;
  return 0;
}

/** The variant remembered for new elements of each kind: its owner's get and set (which refuses out of range), and default. */
struct Bauform {
  const wchar_t* key;
  int (*get)();
  int (*set)(int);
  int def;
};
const Bauform kBauform[] = {
    {L"BauformHst", GetHstDlgVar, SetHstDlgVar, 2},         {L"BauformLfst", GetLfstDlgVar, SetLfstDlgVar, 0},
    {L"BauformSoundP", GetSoundPDlgVar, SetSoundPDlgVar, 0}, {L"BauformPrell", GetPrellDlgVar, SetPrellDlgVar, 0},
    {L"BauformRp", GetRpDefVar, SetRpDefVar, 0},            {L"BauformDwx", GetDwxDefVar, SetDwxDefVar, 0},
    {L"BauformTp", GetTpDefVar, SetTpDefVar, 2},            {L"BauformWei", GetWeiDefVar, SetWeiDefVar, 0},
    {L"BauformTunn", GetBauformTunn, SetBauformTunn, 1},    {L"BauformHSig", GetSigElemDefVar1, SetSigElemDefVar1, 0},
    {L"BauformVSig", GetSigElemDefVar2, SetSigElemDefVar2, 0},
    {L"BauformKSig", GetSigElemDefVar3, SetSigElemDefVar3, 0},
    {L"BauformBUESig", GetSigElemDefVar4, SetSigElemDefVar4, 0},
    {L"BauformSK", GetSigElemDefVar10, SetSigElemDefVar10, 0},
};

int ReadBauform(const Reader& r) {
  for (const Bauform& b : kBauform) {
    std::wstring v;
    if (!r.Get(b.key, &v)) continue;
    long long x;
    if (!ParseInt(v, &x) || x < -2147483648LL || x > 2147483647LL || b.set((int)x)) return MALFORMED;
  }
  return 0;
}

/** The older key "M": the mouse option word by one letter, then the pointer style. */
int ReadOldMouse(const Reader& r) {
  std::wstring v;
  if (!r.Get(L"M", &v)) return 0;
  wchar_t c = (wchar_t)towupper(At(v, 0));
  int bits = GetMausOpt();
  if (c == L'0') bits = 0;
  else if (c == L'N' || c == L'R' || c == L'S') bits = 1;
  else if (c) return MALFORMED;
  SetMausOpt(bits | 8);
  c = At(v, 1);
  if (c == 0 || c == L' ' || c == L'M') SetCursorStyle(CUR_STYLE_OWN);
  else if (c == L'1') SetCursorStyle(CUR_STYLE_SYSTEM);
  else return MALFORMED;
  return 0;
}

int ReadMouse(const Reader& r) {
  if (ReadOldMouse(r)) return MALFORMED;
  std::wstring v;
  int bits = GetMausOpt();
  if (r.Get(L"MausRR", &v)) {
    wchar_t c = (wchar_t)towupper(At(v, 0));
    if (c == L'R') bits |= 1;
    else if (c == L'0') bits &= ~1;
  }
  if (r.Get(L"MausRD", &v)) {
    if (At(v, 0) == L'L') bits |= 8;
    else if (At(v, 0) == L'0') bits &= ~8;
  }
  if (r.Get(L"MausRE", &v)) {
    bits &= ~48;
    if (At(v, 0) == L'L') bits |= 48;
    else if (At(v, 0) == L'R') bits |= 16;
  }
  SetMausOpt(bits);
  if (r.Get(L"MausCs", &v)) {
    wchar_t c = (wchar_t)towupper(At(v, 0));
    if (c == L'M') SetCursorStyle(CUR_STYLE_OWN);
    else if (c == L'P') SetCursorStyle(CUR_STYLE_SYSTEM);
  }
  long long ms;
  if (!r.Int(L"MausRBr", -1, &ms) || ms < -1 || ms > 100 || SetScrollDelay((int)ms)) return MALFORMED;
  return 0;
}

int ReadPaletteAndFile(const Reader& r) {
  std::wstring v;
  if (r.Get(L"N", &v)) {
    long long n[3] = {0, 0, 1};
    wchar_t variant = L'k';
    size_t c3 = std::wstring::npos;
    int commas = 0;
    for (size_t i = 0; i < v.size(); i++)
      if (v[i] == L',') commas++, c3 = i;
    unsigned long mask = 1;
    if (commas == 3) {
      size_t c2 = v.rfind(L',', c3 - 1);
      if (!ParseInts(v.substr(0, c2), n, 2) || !ParseHex(v.substr(c2 + 1, c3 - c2 - 1), &mask)) return MALFORMED;
      variant = At(Trim(v.substr(c3 + 1)), 0);
    } else if (commas != 0 || !ParseInt(v, &n[0])) {
      return MALFORMED;
    } else {
      n[0] = 0;
    }
    if (n[0] < 0 || n[0] > 0xFFFF || n[1] < 0 || n[1] > 0xFFFF) return MALFORMED;
    SetPaletteRow((int)n[0], (int)n[1], (int)mask, variant == L'S');
  }
  long long o, interval, p, q;
  if (!r.Int(L"O", 1, &o) || (o != 0 && o != 1)) return MALFORMED;
  gOnExit = (int)o;
  if (!IsViewer) {
    if (!r.Int(L"AutoSpNtDiff", 0, &interval)) return MALFORMED;
    if (!r.Get(L"AutoSpNtOpt", &v)) v = Letters(kAutoOpt, GetAutoSave(nullptr));
    // An interval beyond the integer range is refused like any other out of range.
    if (interval < -2147483648LL || interval > 2147483647LL) return MALFORMED;
    if (SetAutoSave((int)FromLetters(kAutoOpt, v, 0), (int)interval)) return MALFORMED;
  }
  if (!r.Int(L"P", 1, &p) || !r.Int(L"Q", 1, &q)) return MALFORMED;
  if (p == 0 || q < 1 || q > 16 || SetPixExportOpt((int)(p & 0xFFFF), (int)q)) return MALFORMED;
  unsigned long stat = LISTEXP_DEFAULT;
  if (!r.Get(L"Stat_Opt", &v) || !ParseHex(v, &stat)) {
    long long old;  // the older key, where bit 7 also stood for what is now bit 9
    if (!r.Int(L"S", LISTEXP_DEFAULT, &old) || old <= 0 || old > 0xFFFFFFFFLL) return MALFORMED;
    stat = (unsigned long)old;
    if (stat & 0x80) stat |= 0x200;
  }
  wchar_t sep;
  GetListExportOpt(&sep);
  // The value is written between double quotes, which the reader takes off: a separator that is itself a
  // double quote comes back alone, and is taken, not skipped for the character behind it.
  if (r.Get(L"Stat_Sep", &v)) sep = At(v, 0) == L'"' && v.size() > 1 ? At(v, 1) : At(v, 0);
  SetListExportOpt((int)stat, sep);
  return 0;
}

int ReadProgram(const Reader& r) {
  std::wstring v;
  long long rate, backup;
  if (r.Int(L"FrameRate", 0, &rate) && rate >= 1 && rate <= 60 && gHooks.frameRate) gHooks.frameRate((int)rate);
  if (r.Get(L"EndeF", &v) && gHooks.setEndeF) {
    if (At(v, 0) == L'E') gHooks.setEndeF(1);
    else if (At(v, 0) == L'q') gHooks.setEndeF(0);
  }
  std::wstring none;
  if (r.Get(L"Backup", &none)) {
    if (!r.Int(L"Backup", GetBackupCount(), &backup)) return MALFORMED;
  } else {  // the older key, where 1 stood for the default
    if (!r.Int(L"U", 10, &backup)) return MALFORMED;
    if (backup == 1) backup = 10;
  }
  if (backup < 0 || backup > 1000) return MALFORMED;
  SetBackupCount((int)backup);
  long long cp;
  int* pages[2] = {&CP_AnsiUni, &CP_UniAnsi};
  const wchar_t* keys[2] = {L"CP_AnsiUni", L"CP_UniAnsi"};
  long long def = -1;
  if (!r.Int(L"Unicode", -1, &def)) def = -1;  // the older key: the default of both
  for (int i = 0; i < 2; i++) {
    if (!r.Int(keys[i], def, &cp) || cp < -1 || cp > 65535) cp = -1;
    if (cp != -1 && CodePageClass((int)cp) == 0) cp = -1;  // a page this system does not know
    *pages[i] = (int)cp;
    def = cp;
  }
  if (r.Get(L"V", &v)) {
    if (v.empty() || !OnlyLetters(kFollow, v, 1)) return MALFORMED;
    SetFollowOpt(GetFollowOpt() | FromLetters(kFollow, v, 0));
  }
  unsigned long hex = 0;
  if (r.Get(L"SuchSym", &v) && !ParseHex(v, &hex)) return MALFORMED;
  SetSuchElemOpt((unsigned)hex);  // absent: 0
  if (r.Get(L"ZeitTrenn", &v)) {
    if (!ParseHex(v, &hex) || hex > 0xFFFF) return MALFORMED;
    SetZeitTrennz((wchar_t)hex);
  }
  return 0;
}

/** A one-letter switch: off letter clears, on letter sets (keep: leaves it), anything else malformed. */
int Switch(const Reader& r, const wchar_t* key, const wchar_t* absent, wchar_t on, bool onKeeps, wchar_t off,
           bool offKeeps, int (*get)(), void (*set)(int)) {
  std::wstring v;
  if (!r.Get(key, &v)) v = absent;
  wchar_t c = At(v, 0);
  if (c == on) set(onKeeps ? get() : 1);
  else if (c == off) set(offKeeps ? get() : 0);
  else return MALFORMED;
  return 0;
}

int ReadDisplay(const Reader& r) {
  struct SwitchKey {
    const wchar_t* key;
    const wchar_t* absent;
    wchar_t on;
    bool onKeeps;
    wchar_t off;
    bool offKeeps;
    int (*get)();
    void (*set)(int);
  };
  static const SwitchKey kSwitches[] = {
      {L"Schotter", L"Z", L'Z', true, L'G', false, GetSchotter, SetSchotter},
      {L"FwH2O", L"Z", L'Z', false, L'G', false, GetFwH2O, SetFwH2O},
      {L"FwBus", L"Z", L'Z', false, L'G', false, GetFwBus, SetFwBus},
      {L"Rangp", L"R", L'R', false, L'N', true, GetShowRangp, SetShowRangp},
      {L"Lwx", L"L", L'L', true, L'N', false, GetShowLwx, SetShowLwx},
      {L"Lfst", L"S", L'A', false, L'S', true, GetShowLfst, SetShowLfst},
      {L"Sige", L"S", L'A', false, L'S', true, GetShowSige, SetShowSige},
      {L"AnzHst", L"S", L'A', false, L'S', true, GetShowAnzHst, SetShowAnzHst},
      {L"Txte", L"T", L'T', true, L'N', false, GetShowTxte, SetShowTxte},
  };
  for (const SwitchKey& s : kSwitches)
    if (Switch(r, s.key, s.absent, s.on, s.onKeeps, s.off, s.offKeeps, s.get, s.set)) return MALFORMED;
  std::wstring v;
  int lines;
  long long n;
  GetZugTxte(&lines);
  if (!r.Get(L"ZugTxte", &v)) v = L"N.....";
  if (At(v, 0) != L'Z' && At(v, 0) != L'N') return MALFORMED;
  unsigned zug = FromLetters(kZugTxte, v, 24);
  if (!r.Int(L"ZugTxteZei", lines, &n) || n < -2147483648LL || n > 2147483647LL) return MALFORMED;
  SetZugTxte(zug, (int)n);
  GetObjTxte(&lines);
  if (!r.Get(L"ObjTxte", &v)) v = L"n";
  unsigned obj = FromLetters(kObjTxte, v, 192);
  if (!r.Int(L"ObjTxteZei", lines, &n) || n < -2147483648LL || n > 2147483647LL) return MALFORMED;
  SetObjTxte(obj, (int)n);
  if (!r.Get(L"DateiDlg", &v)) v = L"N";
  if (SetFileDlgStyle(At(v, 0))) return MALFORMED;
  if (!r.Int(L"BremsF", GetUhrStep(), &n) || SetUhrStep((int)(n & 0xFFFF))) return MALFORMED;
  if (!r.Get(L"ViaTimer", &v)) v = L"T";
  if (At(v, 0) != L'V' && At(v, 0) != L'T') return MALFORMED;
  UhrState st;
  GetUhrState(&st);
  st.pacingMode = At(v, 0) == L'V' ? 1 : 0;
  SetUhrState(&st);
  return 0;
}

int ReadRecent(const Reader& r) {
  std::wstring v;
  long long count;
  if (!r.Int(L"DateiZahl", 20, &count) || count < 0 || count > RECENT_MAX) return MALFORMED;
  r.Get(L"DateiTest", &v);
  int test = At(v, 0) == L'J';
  OptRecentFiles((int)count, test);
  for (int i = RECENT_MAX - 1; i >= 0; i--) {
    wchar_t key[16];
    swprintf(key, 16, L"DName%d", i);
    if (!r.Get(key, &v)) continue;
    v = NoQuote(v);
    if (v.empty() || v.size() >= (size_t)FILE_PATH_MAX) continue;
    if (test && !FileExists(v.c_str(), DIR_NONE)) continue;
    if (gHooks.addRecentFile) gHooks.addRecentFile(v.c_str());
  }
  r.Get(L"DateiAddOnL", &v);
  OptAddOnList(At(v, 0) == L'a' ? 1 : 2);
  if (!r.Get(L"Gfx_Eig", &v)) v = L"DV";
  InitDevCaps(At(v, 0) == L'D' ? 1 : 0);
  if (r.Get(L"LinTxt_Eig", &v)) {
    if (At(v, 0) == L'T') LinCondTextOpt(1);
    else if (At(v, 0) == L'n') LinCondTextOpt(2);
  }
  return 0;
}

/** Reads the whole file into memory; 0, 1 missing or unreadable, 3 too large to be an options file. */
int LoadIniBytes(int dirId, std::vector<unsigned char>* bytes) {
  long size = FileGetSize(gIniName, dirId);
  if (size < 0) return 1;
  if (size > kFileMax) return MALFORMED;
  if (FileOpenRead(gIniName, 0, dirId)) return 1;
  bytes->resize((size_t)size);
  int got = size ? FileReadBytes(bytes->data(), (int)size) : 0;
  FileCloseRead();
  if (got != size) return MALFORMED;  // shortened while we read it
  return 0;
}

/** Keeps a damaged file beside it under the backup name, so that no setting is lost without a trace. */
void KeepDamagedCopy(int dirId) {
  wchar_t path[FILE_PATH_MAX], copy[FILE_PATH_MAX];
  if (BuildFilePath(dirId, gIniName, path, FILE_PATH_MAX)) return;
  wcscpy(copy, path);
  PathCutExt(copy);
  if (wcslen(copy) + 4 >= (size_t)FILE_PATH_MAX) return;
  wcscat(copy, L".bak");
  if (_wcsicmp(copy, path) != 0) FileCopy(path, copy);
}

/** Makes the options folder named by switch I= when it does not exist yet, each missing level. */
void MakeOptionsFolder() {
  wchar_t dir[FILE_PATH_MAX];
  if (GetDirPath(DIR_OPTIONS, dir, FILE_PATH_MAX) || !dir[0] || NuAccess(dir, 0) == 0) return;
  for (int i = 0; dir[i]; i++) {
    if ((dir[i] == L'\\' || dir[i] == L'/') && i > 0 && dir[i - 1] != L':') {
      wchar_t c = dir[i];
      dir[i] = 0;
      NuMkdir(dir);
      dir[i] = c;
    }
  }
}

const wchar_t* const kEarlierIni[] = {L"C:\\ZORV375\\ZORV.INI", L"C:\\ZORV370\\ZORV.INI", L"C:\\ZORV359\\ZORV.INI"};
const wchar_t* const* gEarlierIni = kEarlierIni;
int gEarlierCount = sizeof kEarlierIni / sizeof kEarlierIni[0];

/** A first start: the options file of an earlier installation is offered and, on Yes, copied in. */
void OfferEarlierIni() {
  for (int i = 0; i < gEarlierCount; i++) {
    const wchar_t* path = gEarlierIni[i];
    if (!path || !FileExists(path, DIR_NONE)) continue;
    wchar_t text[FILE_PATH_MAX + 600];
    swprintf(text, sizeof text / sizeof text[0], L"%ls (\"%ls\")", GetText(11801), path);
    if (MsgDialog(text, GetText(11800), 214, MSG_NO_NUMBER | 2 | MSG_QUESTION) != MSG_YES) return;
    wchar_t target[FILE_PATH_MAX];
    if (BuildFilePath(DIR_PROGRAM, gIniName, target, FILE_PATH_MAX) || FileCopy(path, target)) NoteBox(215, 11802);
    return;
  }
}

void HotKeyDefaults() {
  if (gHooks.hotKeyDefaults) gHooks.hotKeyDefaults();
}

}  // namespace

//--- The reader of the profile format

void IniParseText(const wchar_t* text, size_t len, IniDoc* doc) {
  std::wstring section;
  size_t i = 0;
  while (i < len) {
    size_t e = i;
    while (e < len && text[e] != L'\n' && text[e] != L'\r') e++;
    std::wstring line = Trim(std::wstring(text + i, e - i));
    i = e + 1;
    if (line.empty() || line[0] == L';') continue;
    if (line[0] == L'[') {
      size_t close = line.find(L']');
      section = Trim(line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
      continue;
    }
    size_t eq = line.find(L'=');
    if (eq == std::wstring::npos || section.empty()) continue;
    doc->entries.push_back({section, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))});
  }
}

void IniParseBytes(const unsigned char* bytes, size_t n, IniDoc* doc) {
  std::wstring text;
  if (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    if (n % 2) doc->damaged = true;  // a UTF-16 file cut in the middle of a character
    for (size_t i = 2; i + 1 < n; i += 2) text += (wchar_t)(bytes[i] | bytes[i + 1] << 8);
  } else if (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    std::string u((const char*)bytes + 3, n - 3);
    int len = Utf8ToWide(u.c_str(), nullptr, 0);
    if (len <= 0 && !u.empty()) doc->damaged = true;
    text.resize(len > 0 ? len : 0);
    if (len > 0) Utf8ToWide(u.c_str(), &text[0], len);
  } else {
    // The conversion stops at a NUL byte, so a binary file would read as its text up to the first one.
    if (n && memchr(bytes, 0, n)) doc->damaged = true;
    std::string a((const char*)bytes, n);
    text.resize(n + 1);
    int len = n ? AnsiToWide(a.c_str(), &text[0], (int)n + 1) : 1;
    text.resize(len > 0 ? len - 1 : 0);
  }
  // A profile text has no NUL characters: such bytes are a binary or damaged file.
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == 0) {
      doc->damaged = true;
      text.resize(i);
      break;
    }
  }
  IniParseText(text.data(), text.size(), doc);
}

int IniGet(const IniDoc& doc, const wchar_t* section, const wchar_t* key, std::wstring* value) {
  value->clear();
  for (const IniDoc::Entry& e : doc.entries) {
    if (_wcsicmp(e.section.c_str(), section) != 0 || _wcsicmp(e.key.c_str(), key) != 0) continue;
    std::wstring v = e.value;
    if (v.size() >= 2 && v[0] == L'"' && v.back() == L'"') v = v.substr(1, v.size() - 2);
    if (v.size() > (size_t)INI_VALUE_MAX) v.resize(INI_VALUE_MAX);
    *value = v;
    return 1;
  }
  return 0;
}

int IniSectionHasKeys(const IniDoc& doc, const wchar_t* section) {
  for (const IniDoc::Entry& e : doc.entries)
    if (_wcsicmp(e.section.c_str(), section) == 0) return 1;
  return 0;
}

//--- Reading and writing every key

int IniApply(const IniDoc& doc, int* zoom) {
  int z = 0;
  if (zoom) *zoom = 0;
  const wchar_t* section = kSections[sizeof kSections / sizeof kSections[0] - 1];
  for (const wchar_t* s : kSections) {
    if (IniSectionHasKeys(doc, s)) {
      section = s;
      break;
    }
  }
  // Bytes that are no profile text are no options file. Text without any section of ours reads as the
  // oldest section, whose keys it lacks: the options take that version's defaults.
  if (doc.damaged) return MALFORMED;
  Reader r{doc, section, _wtoi(section + 5)};
  int rc = ReadEvents(r);
  if (!rc) rc = ReadColours(r);
  if (!rc) rc = ReadFolders(r);
  if (!rc) rc = ReadSearch(r);
  if (!rc) rc = ReadH(r);
  if (!rc) rc = ReadSoundAnim(r);
  if (!rc) rc = ReadMarksAndLog(r);
  if (!rc) rc = ReadLangHelp(r);
  if (!rc) rc = ReadBau(r, &z);
  if (!rc && zoom) *zoom = z;
  if (!rc) rc = ReadBauform(r);
  if (!rc) rc = ReadMouse(r);
  if (!rc) rc = ReadPaletteAndFile(r);
  if (!rc) rc = ReadProgram(r);
  if (!rc) rc = ReadDisplay(r);
  if (!rc) rc = ReadWindows(r);
  if (!rc) rc = ReadFonts(r);
  if (!rc) rc = ReadRecent(r);
  if (!rc) rc = ReadHotKeys(r);
  return rc;
}

std::wstring IniComposeText() {
  std::wstring out;
  wchar_t comment[600];
  swprintf(comment, 600, L";%ls %ls\n", GetText(IsViewer ? 810 : 800), GetText(11041));
  out += comment;
  out += L"[";
  out += kSection;
  out += L"]\n";
  Line(&out, L"FrameRate", Num(gHooks.frameRate ? gHooks.frameRate(-1) : 25));
  Line(&out, L"EndeF", Ch(!gHooks.getEndeF || gHooks.getEndeF() ? L'E' : L'q'));
  Line(&out, L"Backup", Num(GetBackupCount()));
  Line(&out, L"CP_AnsiUni", Num(CP_AnsiUni));
  Line(&out, L"CP_UniAnsi", Num(CP_UniAnsi));
  Line(&out, L"O", Num(gOnExit));
  if (!IsViewer) {
    int interval;
    int opts = GetAutoSave(&interval);
    Line(&out, L"AutoSpNtDiff", Num(interval));
    Line(&out, L"AutoSpNtOpt", Letters(kAutoOpt, opts));
  }
  int cells;
  Line(&out, L"P", Num(GetPixExportOpt(&cells)));
  Line(&out, L"Q", Num(cells));
  wchar_t sep;
  Line(&out, L"Stat_Opt", Hex(GetListExportOpt(&sep), true));
  Line(&out, L"Stat_Sep", Quoted(Ch(sep).c_str()));
  Line(&out, L"F", GetPalPreview() ? L"Graph" : L"Text");
  int row, style, variant;
  int group = GetPaletteRow(&row, &style, &variant);
  Line(&out, L"N", Num(group) + L"," + Num(row) + L"," + Hex(style, true) + L"," + Ch(variant ? L'S' : L'k'));
  // Folders are written whole however long they are: a long one left empty would not come back at the next start.
  for (const FolderKey& f : kFolders) {
    wchar_t path[FILE_PATH_MAX] = L"";
    if (GetDirPath(f.dirId, path, FILE_PATH_MAX)) path[0] = 0;
    Line(&out, f.key, Quoted(path));
  }
  Line(&out, L"I", GetInfoMarkersOn() ? L"Mark" : L"NMark");
  Line(&out, L"Log_P", Ch(GetLogMarkersOn() ? L'M' : L'0'));
  uint32_t logBits, logSep, logComm;
  GetLogOpt(&logBits, &logSep, &logComm, nullptr);
  Line(&out, L"Log_Opt", Letters(kLogOpt, logBits));
  Line(&out, L"Log_Sep", Hex(logSep, false, 4));
  Line(&out, L"Log_Comm", Hex(logComm, false, 4));
  Line(&out, L"Store_Hst", Ch(GetStoreHst() ? L'H' : L'0'));
  Line(&out, L"Store_SigA", Ch(GetStoreSigA() ? L'S' : L'0'));
  Line(&out, L"Edit_SigA", Ch(GetCurSigAnl(nullptr) ? L'E' : L'V'));
  int maus = GetMausOpt();
  Line(&out, L"MausRR", Ch(maus & 1 ? L'R' : L'0'));
  Line(&out, L"MausRD", Ch(maus & 8 ? L'L' : L'0'));
  Line(&out, L"MausRE", Ch(maus & 32 ? L'L' : maus & 16 ? L'R' : L'0'));
  Line(&out, L"MausCs", Ch(GetCursorStyle() == CUR_STYLE_SYSTEM ? L'P' : L'M'));
  Line(&out, L"MausRBr", Num(GetScrollDelay()));
  int flags = GetEventFlags();
  Line(&out, L"DispNAllg", Letters(kEventFlags, flags));
  std::wstring events;
  for (int k = 1; k <= EVENT_KINDS; k++) {
    int reaction = GetEventReaction(k);
    events += kEventLetters[reaction >= 0 && reaction <= 2 ? reaction : 1];
  }
  Line(&out, L"DispNn", events);
  Line(&out, L"V", Letters(kFollow, GetFollowOpt()));
  WriteFonts(&out);
  WriteColours(&out);
  Line(&out, L"E", Letters(kSuchText, GetSuchTextOpt()));
  int oldest = SUCH_HIST_MAX - 1;
  while (oldest >= 0 && !GetSuchText(oldest)[0]) oldest--;
  for (int i = oldest, n = 0; i >= 0; i--, n++) {
    wchar_t key[16];
    swprintf(key, 16, L"SuchText%d", n);
    Line(&out, key, GetSuchText(i));
  }
  Line(&out, L"SuchSym", Hex(GetSuchElemOpt(), true));
  wchar_t filter[3][FZG_FILTER_TEXT_MAX + 1];
  Line(&out, L"FzgSuchOpt", Letters(kFzgSuch, GetFzgSatzFilter(filter)));
  for (int i = 0; i < 3; i++) {
    wchar_t key[16];
    swprintf(key, 16, L"FzgSuchTxt%d", i);
    Line(&out, key, filter[i]);
  }
  Line(&out, L"FzgListOpt", Ch(FzgListeOpt(0) == 2 ? L'a' : L'n'));
  Line(&out, L"FzgVeraltOpt", Ch(FzgSatzWahlOpt(0) == 2 ? L'a' : L'o'));
  Line(&out, L"ZeitTrenn", Hex(GetZeitTrennz(), false));
  Line(&out, L"Schotter", Ch(GetSchotter() ? L'Z' : L'G'));
  Line(&out, L"Rangp", Ch(GetShowRangp() ? L'R' : L'N'));
  Line(&out, L"Lwx", Ch(GetShowLwx() ? L'L' : L'N'));
  Line(&out, L"Lfst", Ch(GetShowLfst() ? L'A' : L'S'));
  Line(&out, L"Sige", Ch(GetShowSige() ? L'A' : L'S'));
  Line(&out, L"AnzHst", Ch(GetShowAnzHst() ? L'A' : L'S'));
  Line(&out, L"Txte", Ch(GetShowTxte() ? L'T' : L'N'));
  int lines;
  unsigned zug = GetZugTxte(&lines);
  Line(&out, L"ZugTxte", Letters(kZugTxte, zug));
  Line(&out, L"ZugTxteZei", Num(lines));
  unsigned obj = GetObjTxte(&lines);
  Line(&out, L"ObjTxte", Letters(kObjTxte, obj));
  Line(&out, L"ObjTxteZei", Num(lines));
  Line(&out, L"FwH2O", Ch(GetFwH2O() ? L'Z' : L'G'));
  Line(&out, L"FwBus", Ch(GetFwBus() ? L'Z' : L'G'));
  Line(&out, L"DateiDlg", Ch(GetFileDlgStyle()));
  Line(&out, L"BremsF", Num(GetUhrStep()));
  UhrState st;
  GetUhrState(&st);
  Line(&out, L"ViaTimer", Ch(st.pacingMode ? L'V' : L'T'));
  Line(&out, L"H", WriteH());
  static const wchar_t* const kHgr[] = {L"32", L"32", L"24", L"16", L"DT"};
  int hgr = GetHgrMode();
  Line(&out, L"HgrBmpOpt", kHgr[hgr >= 1 && hgr <= 4 ? hgr : 1]);
  Line(&out, L"RadauOpt", Letters(kRadau, SoundOpt(SOUNDOPT_GET_BITS, 0)));
  Line(&out, L"KrawallOpt", SoundOpt(SOUNDOPT_GET_ON, 0) ? L"1" : L"0");
  std::wstring anima;
  int anim = GetAnimSetting();
  for (int i = 0; i < 5; i++) anima += anim & (1 << i) ? kAnimaOn[i] : kAnimaOff[i];
  Line(&out, L"Anima", anima);
  Line(&out, L"WarnUeb", Ch(ConfirmMode(0) == 1 ? L'J' : L'N'));
  Line(&out, L"Tueren", GetVehDoorsOff() ? L"z" : L"a");
  Line(&out, L"WarnDatN", Ch(OptWarnBlank(0) == 1 ? L'J' : L'N'));
  int b[BAU_PARAM_COUNT];
  b[0] = GetBauParam(&b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &b[8], &b[9], &b[10], &b[11], &b[12], &b[13],
                     &b[14], &b[15]);
  std::wstring bau;
  for (int i = 0; i < BAU_PARAM_COUNT; i++) {
    bau += Num(b[i]);
    if (i == 2) {
      Line(&out, L"BauStrecke", bau);
      bau.clear();
    } else if (i < BAU_PARAM_COUNT - 1) {
      bau += L',';
    }
  }
  Line(&out, L"BauFlaeche", bau);
  int from, to;
  int varFlags = GetBereichVar(&from, &to);
  Line(&out, L"StrUmb", Num(from) + L"," + Num(to) + L"," + Num(varFlags));
  static const wchar_t kLevels[] = L"KAM";
  int levels = GetBlockLevels();
  Line(&out, L"MarkZOpt", Ch(kLevels[levels >= 0 && levels <= 2 ? levels : 0]));
  int zoom = gHooks.maxZoom ? gHooks.maxZoom(0) : gZoom;
  Line(&out, L"Zoom2", zoom == 2 ? L"E" : zoom == 4 ? L"4" : L"a");
  for (const Bauform& b : kBauform) Line(&out, b.key, Num(b.get()));
  WriteWindows(&out);
  Line(&out, L"Sprache_P", Quoted(GetTextFileName(1)[0] ? GetTextFileName(1) : L"zorv.lng"));
  Line(&out, L"Sprache_F", Quoted(GetTextFileName(0)[0] ? GetTextFileName(0) : L"zorv.lnv"));
  Line(&out, L"Hilfe", Quoted(GetHilfeName()));
  Line(&out, L"DateiZahl", Num(gRecentCount));
  Line(&out, L"DateiTest", Ch(gRecentTest ? L'J' : L'n'));
  for (int i = 0; i < RECENT_MAX && gHooks.getRecentEntry; i++) {
    const wchar_t* e = gHooks.getRecentEntry(i);
    if (!e || !e[0]) continue;
    wchar_t key[16];
    swprintf(key, 16, L"DName%d", i);
    Line(&out, key, Quoted(e));
  }
  Line(&out, L"DateiAddOnL", Ch(gAddOnList == 1 ? L'a' : L'n'));
  // The user's permission, not this display's answer: a display without the capability keeps the choice.
  Line(&out, L"Gfx_Eig", std::wstring(1, GetDevCapsAllow() ? L'D' : L'x') + L"x");
  Line(&out, L"LinTxt_Eig", Ch(LinCondTextOpt(0) ? L'T' : L'n'));
  WriteHotKeys(&out);
  // The hidden switch has no key of its own: without this line the next write would lose it.
  if (GetPlaceUnderZug()) Line(&out, L"J", L"QWK");
  return out;
}

//--- The file module's own options

int OptWarnBlank(int mode) {
  if (mode == 1 || mode == 2) gWarnBlank = mode == 1;
  return gWarnBlank ? 1 : 2;
}

int OptAddOnList(int mode) {
  if (mode == 1 || mode == 2) gAddOnList = mode;
  return gAddOnList;
}

int OptRecentFiles(int count, int test) {
  if (count >= 0 && count <= RECENT_MAX) {
    gRecentCount = count;
    gRecentTest = test ? 1 : 0;
    if (gHooks.setRecentCount) gHooks.setRecentCount(count);
  }
  return gRecentCount | (gRecentTest ? (int)0x80000000u : 0);
}

int GetAutoSave(int* interval) {
  if (interval) *interval = gAutoInterval;
  return gAutoOpts;
}

int SetAutoSave(int options, int interval) {
  if (interval != 0 && (interval < 1 || interval > 86399)) return 1;
  gAutoOpts = options;
  gAutoInterval = interval;
  if (gHooks.autoSaveRestart) gHooks.autoSaveRestart(interval);
  return 0;
}

void SetIniFileName(const wchar_t* name) {
  if (!name || !name[0] || wcslen(name) >= (size_t)FILE_PATH_MAX) return;
  wcscpy(gIniName, name);
}
const wchar_t* GetIniFileName() { return gIniName; }
void SetIniSecondInstance(int on) { gSecondInstance = on ? 1 : 0; }
int GetIniOnExit() { return gOnExit; }
void SetIniOnExit(int on) { gOnExit = on ? 1 : 0; }
void SetEarlierIniPaths(const wchar_t* const* paths, int n) {
  bool given = paths && n > 0;
  gEarlierIni = given ? paths : kEarlierIni;
  gEarlierCount = given ? n : (int)(sizeof kEarlierIni / sizeof kEarlierIni[0]);
}
void SetIniAppHooks(const IniAppHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : IniAppHooks{};
}
void GetIniAppHooks(IniAppHooks* out) { *out = gHooks; }

//--- Defaults, reading, writing

void SetDefOptions() {
  if (gHooks.frameRate) gHooks.frameRate(25);
  if (gHooks.setEndeF) gHooks.setEndeF(1);
  SetBackupCount(10);
  CP_AnsiUni = CP_UniAnsi = -1;
  gOnExit = 1;
  if (!IsViewer) SetAutoSave(3, 0);
  SetPixExportOpt(1, 1);
  SetListExportOpt(LISTEXP_DEFAULT, L' ');
  SetPaletteRow(0, 0, 1, 0);
  SetPalPreview(0);
  SetInfoMarkersOn(1);
  SetLogMarkersOn(1);
  SetLogOpt(3, L',', L';');
  SetStoreHst(0);
  SetStoreSigA(0);
  SetCurSigAnl(1, 0);
  SetMausOpt(9);
  SetCursorStyle(CUR_STYLE_OWN);
  SetScrollDelay(-1);
  SetEventFlags(0);
  static const int kLogged[] = {3, 4, 5, 6, 7, 10, 11, 12, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 28, 29};
  for (int k = 1; k <= EVENT_KINDS; k++) SetEventReaction(k, 0);
  for (int k : kLogged) SetEventReaction(k, 1);
  SetFollowOpt(0);
  SetSuchTextOpt(1);
  AddSuchText(nullptr);
  SetSuchElemOpt(1);
  SetFzgSatzFilter(1, nullptr, nullptr, nullptr);
  FzgListeOpt(3);
  FzgSatzWahlOpt(2);
  SetZeitTrennz(L':');
  SetSchotter(1);
  SetShowRangp(0);
  SetShowLwx(1);
  SetShowLfst(0);
  SetShowSige(0);
  SetShowAnzHst(0);
  SetShowTxte(1);
  SetZugTxte(24, 0);
  SetObjTxte(192, 0);
  SetFwH2O(1);
  SetFwBus(1);
  SetFileDlgStyle(L'N');
  SetUhrStep(450);
  UhrState st;
  GetUhrState(&st);
  st.pacingMode = 0;
  SetUhrState(&st);
  SetShowSigElemK(1);
  SetZugTabOpt(5);
  SetSymCatMode(0);
  SetHgrMode(1);
  SoundOpt(SOUNDOPT_SET_BITS, 33);
  SoundOpt(SOUNDOPT_SET_ON, 1);
  SetAnimSetting(ANIM_ALL);
  ConfirmMode(1);
  SetVehDoorsOff(0);
  OptWarnBlank(1);
  SetBauParam(1, 2, 1, 10, 10, 10, 10, 10, 1, 10, 20, 20, 0, 0, 65535, 65535);
  SetBereichVar(0, 0, -1);
  SetBlockLevels(0, 0);
  for (const Bauform& b : kBauform) b.set(b.def);
  SetTextFileName(1, L"zorv.lng");
  SetTextFileName(0, L"zorv.lnv");
  SetHilfeName(L"zorv.chm");
  OptRecentFiles(20, 0);
  if (gHooks.addRecentFile) gHooks.addRecentFile(nullptr);
  OptAddOnList(2);
  InitDevCaps(1);
  LinCondTextOpt(2);
  SetDefColours();
  DefaultFonts();
  DefaultWindows();
  SetPlaceUnderZug(0);
  if (gHooks.hotKeyClear) gHooks.hotKeyClear();  // the file's bindings, then the defaults fill the rest
}

int ReadIniFile(int* zoom) {
  if (zoom) *zoom = 0;
  int dirId = IniDirId();
  if (!FileExists(gIniName, dirId)) return 1;
  // The ANSI profile form cannot hold UTF-16 text: such a file is converted first.
  if (!UnicodeMode && FileHasBom(gIniName, dirId) && FileToAnsi(gIniName, dirId)) return 1;
  std::vector<unsigned char> bytes;
  int rc = LoadIniBytes(dirId, &bytes);
  if (rc) return rc;
  IniDoc doc;
  IniParseBytes(bytes.data(), bytes.size(), &doc);
  return IniApply(doc, zoom);
}

int WriteIniFile() {
  if (gSecondInstance) return 3;
  std::wstring text = IniComposeText();
  MakeOptionsFolder();
  int rc = FileOpenWrite(gIniName, UnicodeMode ? FW_UTF16LE | FW_BOM : FW_ANSI, IniDirId());
  if (rc == 3) return 4;  // the writer is busy: a write error, not a second instance
  if (rc) return rc;
  rc = FileWriteStr(text.c_str());
  if (rc) {
    FileAbortWrite();  // the file that was there stays whole
    return rc;
  }
  return FileCloseWrite();
}

void SaveIniNow() {
  int rc = WriteIniFile();
  if (rc == 0) return;
  if (rc == 3) {
    NoteBox(211, 11143);
    return;
  }
  wchar_t folder[FILE_PATH_MAX] = L"";
  GetDirPath(IniDirId(), folder, FILE_PATH_MAX);
  wchar_t text[800];
  swprintf(text, 800, L"%ls: \"%ls%ls\"", GetText(11120), folder, gIniName);
  ErrorBoxText(213, text);
  // Nothing is deleted after the failure: the writer replaces the file only once the new one is whole, so
  // the file in place is the last good one and keeps the user's settings for the next start.
}

/** A write the user did not ask for (the defaults of a first start): a second instance leaves it out silently. */
static void SaveIniUnasked() {
  if (!gSecondInstance) SaveIniNow();
}

void InitIniFile() {
  SetDefOptions();
  int dirId = IniDirId();
  bool expected = dirId == DIR_OPTIONS || FileExists(gIniName, DIR_PROGRAM);
  if (!expected) OfferEarlierIni();
  int zoom = 0;
  int rc = ReadIniFile(&zoom);
  HotKeyDefaults();
  gZoom = zoom ? zoom : 4;
  if (gHooks.maxZoom) gHooks.maxZoom(gZoom);
  if (rc == 0) return;
  if (rc == 1 && !expected) {  // a first start: the defaults are written silently
    SetDefOptions();
    HotKeyDefaults();
    SaveIniUnasked();
    return;
  }
  wchar_t path[FILE_PATH_MAX] = L"";
  if (BuildFilePath(dirId, gIniName, path, FILE_PATH_MAX)) wcsncpy(path, gIniName, FILE_PATH_MAX - 1);
  wchar_t text[800];
  swprintf(text, 800, L"%ls: \"%ls\"", GetText(11119), path);
  ErrorBoxText(212, text);
  if (rc == MALFORMED) KeepDamagedCopy(dirId);
  SetDefOptions();
  HotKeyDefaults();
  SaveIniUnasked();
}

void FileModInit() {
  ClearDataFileTables();
  InitIniFile();
}
