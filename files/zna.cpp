/** @file zna.cpp The ZNA drawing import, its line-error dialog 160 and the file-menu command 260. */
#include "files/zna.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "dialogs/optdlg.h"
#include "files/areatool.h"
#include "files/blocktext.h"
#include "files/filecmd.h"
#include "files/filedlg.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/info.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/strings.h"
#include "objects/tp.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/cursors.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "network/edflags.h"
#include "views/frame.h"
#include "views/place.h"
#include "views/redraw.h"

namespace {

enum Keyword {
  KW_NONE, KW_VERSION, KW_END, KW_ORIGIN, KW_SETPOSABS, KW_LINEABS, KW_WIDTH, KW_SETPOSREL, KW_LINEREL,
  KW_LINEMODE, KW_TEXT, KW_INFOTEXT, KW_INFOTEXTFILE, KW_SYMBOL, KW_COUNT
};
const wchar_t* const kKeywords[KW_COUNT] = {L"???",      L"ZNAFILEVERSION", L"END",       L"ORIGIN",   L"SETPOSABS",
                                            L"LINEABS",  L"WIDTH",          L"SETPOSREL", L"LINEREL",  L"LINEMODE",
                                            L"TEXT",     L"INFOTEXT",       L"INFOTEXTFILE", L"SYMBOL"};

/** Versions the import knows; an unknown or missing one is read as the newest. */
enum ZnaVersion { ZV_FIRST = 0x3750, ZV_WITH_LEVEL = 0x3840, ZV_NEWEST = 0x3870 };

// The LINEMODE codes in line-type order 1..25.
const wchar_t kLineCodes[25][3] = {L"T0", L"T1", L"T2", L"T3", L"R0", L"R1", L"R2", L"R3", L"N0",
                                   L"N1", L"N2", L"N3", L"M0", L"M1", L"M2", L"M3", L"P0", L"W1",
                                   L"DE", L"W0", L"B0", L"B1", L"B2", L"B3", L"P1"};

const int kInfoFileMax = 10000;     // bytes of an info text file read
const int TXT_NOT_PLACEABLE = 23030; // a symbol that would need an element record or is a train

int gZnaFilter = 1;     // the import dialog's remembered filter
bool gQuiet = false;    // "go on without messages" chosen in this import

/** The state of one import. */
struct Zna {
  int version = 0;
  int ox = 0, oy = 0, oz = 0;  // origin in raster coordinates
  int cx = 0, cy = 0, cz = 0;  // current position relative to the origin
  int width = 1;
  int type = 2;
  int lineNo = 0;
  int answer = 0;  // the last `ZnaLineError` answer of the current line (1 stop)
  int kw = 0;
};

/** A line message: the text of a number, or that text with a name after it. */
void Tell(Zna& s, uint32_t textId, const wchar_t* name = nullptr) {
  wchar_t msg[ZNA_LINE_MAX + 300];
  if (name)
    swprintf(msg, sizeof msg / sizeof msg[0], L"%ls: \"%ls\"", GetText(textId), name);
  else
    swprintf(msg, sizeof msg / sizeof msg[0], L"%ls", GetText(textId));
  s.answer = ZnaLineError(s.lineNo, s.kw, msg);
}

/** Numbers separated by commas, blanks allowed before each; how many were read. */
int ReadNumbers(const wchar_t* arg, long long* v, int n) {
  const int read = n == 3 ? swscanf(arg, L"%lld,%lld,%lld", &v[0], &v[1], &v[2]) : swscanf(arg, L"%lld,%lld", &v[0], &v[1]);
  // Far beyond the raster either way, and no sum with the origin can overflow.
  const long long kFar = 1LL << 40;
  for (int i = 0; i < read && i < n; i++) v[i] = v[i] < -kFar ? -kFar : v[i] > kFar ? kFar : v[i];
  return read;
}

bool InXY(long long v) { return v >= 0 && v <= NETZ_XY_MAX; }

/** ORIGIN, SETPOSABS and SETPOSREL. */
void DoPosition(Zna& s, const wchar_t* arg) {
  long long v[3] = {0, 0, 0};
  if (s.version >= ZV_WITH_LEVEL) {
    if (ReadNumbers(arg, v, 3) != 3) return Tell(s, 23028);
  } else if (ReadNumbers(arg, v, 2) != 2) {
    return Tell(s, 23007);
  }
  if (s.version < ZV_WITH_LEVEL) v[2] = 0;
  long long base[3] = {0, 0, 0};
  if (s.kw == KW_SETPOSABS) base[0] = s.ox, base[1] = s.oy, base[2] = s.oz;
  if (s.kw == KW_SETPOSREL) base[0] = s.ox + s.cx, base[1] = s.oy + s.cy, base[2] = s.oz + s.cz;
  const long long ax = base[0] + v[0], ay = base[1] + v[1], az = base[2] + v[2];
  if (!InXY(ax)) return Tell(s, 23008);
  if (!InXY(ay)) return Tell(s, 23009);
  if (az < NETZ_Z_MIN || az > NETZ_Z_MAX) return Tell(s, 23029);
  if (s.kw == KW_ORIGIN) {
    s.ox = (int)ax, s.oy = (int)ay, s.oz = (int)az;
    s.cx = s.cy = s.cz = 0;
  } else {
    s.cx = (int)(ax - s.ox), s.cy = (int)(ay - s.oy), s.cz = (int)(az - s.oz);
  }
}

/** LINEABS and LINEREL. */
void DoLine(Zna& s, const wchar_t* arg) {
  long long v[2];
  if (ReadNumbers(arg, v, 2) != 2) return Tell(s, 23007);
  const long long bx = s.kw == KW_LINEREL ? s.ox + s.cx : s.ox, by = s.kw == KW_LINEREL ? s.oy + s.cy : s.oy;
  const long long ex = bx + v[0], ey = by + v[1];
  if (!InXY(ex)) return Tell(s, 23008);
  if (!InXY(ey)) return Tell(s, 23009);
  const int rc = DrawTrackLine(s.ox + s.cx, s.oy + s.cy, (int)ex, (int)ey, s.oz + s.cz, s.width, s.type | LT_QUIET);
  if (rc == 1) Tell(s, 23012);
  else if (rc == 2) Tell(s, 23013);
  else if (rc == 3) Tell(s, 8005);
  s.cx = (int)(ex - s.ox), s.cy = (int)(ey - s.oy);
}

/** TEXT: four characters a cell, centred on the current position, in the default style. */
void DoText(Zna& s, const wchar_t* arg) {
  const int n = arg ? (int)wcslen(arg) : 0;
  if (!n) return Tell(s, 23017);  // an empty text would write no cell: told as missing, not passed over in silence
  const int cells = (n + 3) / 4;
  int x = s.ox + s.cx - cells / 2;
  if (x < 0) x = 0;
  if (x + cells > NETZ_XY_MAX + 1) x = NETZ_XY_MAX + 1 - cells;
  for (int i = 0; i < cells; i++) {
    StringCell c{};
    const int k = n - 4 * i < 4 ? n - 4 * i : 4;
    wmemcpy(c.ch, arg + 4 * i, (size_t)k);
    c.count = k;
    c.style1 = 0x80000001u, c.style2 = 0x80000001u, c.style3 = 0x80000100u;
    if (SetStringCell(x + i, s.oy + s.cy, s.oz + s.cz, &c) == SSET_NOMEM) return Tell(s, 8005);
  }
}

/** Sets the info text at the current position (an empty one removes it). */
void StoreInfo(Zna& s, const wchar_t* text, int chars) {
  const int x = s.ox + s.cx, y = s.oy + s.cy, z = s.oz + s.cz;
  if (SetInfo(x, y, z, chars + 1)) return Tell(s, 8005);
  PutInfoText(x, y, z, text);
}

/**
 * The bytes of an info text file as text: UTF-16 when the system's tests say so (either order, or a
 * big-endian mark), else ANSI; a leading mark is dropped.
 */
std::wstring DecodeInfoBytes(const unsigned char* b, int n) {
  std::wstring w;
  int tests = IS_TEXT_UNICODE_UNICODE_MASK;
  const bool le = n >= 2 && NuIsTextUnicode(b, n, &tests);
  // Reversed text makes the system answer false: it tells of it only in the flags it hands back.
  tests = IS_TEXT_UNICODE_REVERSE_MASK;
  const bool be = !le && n >= 2 && (NuIsTextUnicode(b, n, &tests) || (tests & IS_TEXT_UNICODE_REVERSE_MASK) ||
                                    (b[0] == 0xFE && b[1] == 0xFF));
  if (le || be) {
    for (int i = 0; i + 1 < n; i += 2) w += (wchar_t)(le ? b[i] | b[i + 1] << 8 : b[i] << 8 | b[i + 1]);
  } else {
    std::vector<char> a(b, b + n);
    a.push_back(0);
    std::vector<wchar_t> out((size_t)n + 1);
    AnsiToWide(a.data(), out.data(), n + 1);
    w = out.data();
  }
  if (!w.empty() && (w[0] == 0xFEFF || w[0] == 0xFFFE)) w.erase(0, 1);
  // The info text ends at its first 0, as the module keeps it.
  const size_t nul = w.find(L'\0');
  if (nul != std::wstring::npos) w.resize(nul);
  return w;
}

/** INFOTEXTFILE: only a file inside the import folder is read, so a drawing can't carry other files off. */
void DoInfoFile(Zna& s, const wchar_t* arg) {
  if (!arg || !*arg) return Tell(s, 23024);
  wchar_t path[FILE_PATH_MAX];
  const int rc = BuildFilePath(DIR_IMPORT, arg, path, FILE_PATH_MAX);
  if (rc == 2) return Tell(s, 23025, arg);  // the path did not fit, so the name as written stands for it
  FILE* f = rc == 0 ? NuFOpen(path, L"rb") : nullptr;
  if (!f) return Tell(s, 23026, rc == 0 ? path : arg);
  std::vector<unsigned char> buf(kInfoFileMax);
  const int n = (int)fread(buf.data(), 1, buf.size(), f);
  NuFClose(f);
  if (n >= kInfoFileMax) Tell(s, 23027, path);
  const std::wstring text = DecodeInfoBytes(buf.data(), n);
  // The length in characters of the text as decoded: the byte count is twice that for UTF-16 text.
  StoreInfo(s, text.c_str(), (int)text.size());
}

/** Whether a symbol may be set without an element record: trains and elements of the modules need theirs. */
bool Placeable(long long code) {
  if (code < 0 || code > 0xFFFF) return false;
  const uint32_t c = (uint32_t)code;
  if (c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST) return false;
  if (c < CC_FLAG_LIMIT && (c & CC_FLAG)) return false;
  const CellCode cc = (CellCode)c;
  return !SigElemType(cc) && !IsTpSym(c, nullptr, nullptr) && !IsDwxSym(c, nullptr, nullptr) && !WeiCodeKind(cc) &&
         !IsRpSym(c, nullptr, nullptr) && !IsHstSym(c, nullptr, nullptr) && !IsLfstSym(c, nullptr, nullptr) &&
         !IsPrellSym(c, nullptr, nullptr) && !IsSoundPSym(c, nullptr, nullptr) && !IsDepGlSym(c);
}

/** SYMBOL: a letter and a number. */
void DoSymbol(Zna& s, const wchar_t* arg) {
  const wchar_t letter = arg ? arg[0] : 0;
  long long num = 0;
  if (!letter || swscanf(arg + 1, letter == L'X' ? L"%llx" : L"%lld", &num) != 1) return Tell(s, 23014);
  long long code;
  switch (letter) {
    case L'D':
    case L'X': code = num; break;
    case L'N':
      if (num != 0) return Tell(s, 23020);
      code = 0xC800 + RandomN(0x90);
      break;
    case L'I':
      if (num != 0) return Tell(s, 23021);
      code = 0xCB00 + RandomN(0x6E);
      break;
    case L'R':
      if (num != 0 && num != 1) return Tell(s, 23022);
      code = num ? 0xD200 + RandomN(0x5A) : 0xD100 + RandomN(0x66);
      break;
    default: return Tell(s, 23018);
  }
  if (s.answer == 1) return;  // an earlier message of this line was answered with stop
  if (!Placeable(code)) return Tell(s, TXT_NOT_PLACEABLE);
  const int x = s.ox + s.cx, y = s.oy + s.cy, z = s.oz + s.cz;
  if (GetNetz(x, y, z) != CC_EMPTY) return Tell(s, 23023);
  if (!SetCellSym(x, y, z, 0, (uint32_t)code)) Tell(s, 8005);
}

void DoVersion(Zna& s, const wchar_t* arg) {
  if (s.version) return Tell(s, 23004);
  unsigned v = 0;
  s.version = ZV_NEWEST;
  if (!arg || swscanf(arg, L"%x", &v) != 1) return Tell(s, 23005);
  if (v < ZV_FIRST || v > ZV_NEWEST) return Tell(s, 23006);
  s.version = (int)v;
}

/** One line with content; 1 when the import ends with it (END). */
int DoKeywordLine(Zna& s, wchar_t* line) {
  wchar_t whole[ZNA_LINE_MAX + 1];
  wcscpy(whole, line);
  int at = 0;
  s.kw = ZnaKeyword(line, &at);
  const wchar_t* arg = at ? line + at : nullptr;
  if (!s.kw) {
    Tell(s, 23010, whole);
    return 0;
  }
  if (!s.version && s.kw != KW_VERSION) {
    const int kw = s.kw;
    s.kw = KW_VERSION;
    Tell(s, 23003);
    s.kw = kw;
    s.version = ZV_NEWEST;
  }
  switch (s.kw) {
    case KW_VERSION: DoVersion(s, arg); break;
    case KW_END: return 1;
    case KW_ORIGIN:
    case KW_SETPOSABS:
    case KW_SETPOSREL: DoPosition(s, arg ? arg : L""); break;
    case KW_LINEABS:
    case KW_LINEREL: DoLine(s, arg ? arg : L""); break;
    case KW_WIDTH: {
      int w = 0;
      if (!arg || swscanf(arg, L"%d", &w) != 1) Tell(s, 23014);
      else if (w < 1 || w > 9) Tell(s, 23015);
      else s.width = w;
      break;
    }
    case KW_LINEMODE: {
      const int t = arg ? ZnaLineType(arg) : 0;
      s.type = t ? t : 1;
      if (!t) Tell(s, 23016);
      break;
    }
    case KW_TEXT: DoText(s, arg); break;
    case KW_INFOTEXT:
      if (!arg) Tell(s, 23017);
      else StoreInfo(s, arg, (int)wcslen(arg));
      break;
    case KW_INFOTEXTFILE: DoInfoFile(s, arg); break;
    case KW_SYMBOL: DoSymbol(s, arg); break;
    default: break;
  }
  return 0;
}

}  // namespace

int ZnaLineType(const wchar_t* code) {
  if (!code || !code[0] || !code[1]) return 0;
  for (int i = 0; i < 25; i++)
    if (code[0] == kLineCodes[i][0] && code[1] == kLineCodes[i][1]) return i + 1;
  return 0;
}

int ZnaKeyword(wchar_t* line, int* arg) {
  int from = 0;
  while (line[from] >= 1 && line[from] <= 32) from++;
  if (from) wmemmove(line, line + from, wcslen(line + from) + 1);
  *arg = 0;
  if (wchar_t* blank = wcschr(line, L' ')) {
    *blank = 0;
    *arg = (int)(blank - line) + 1;
  }
  for (wchar_t* p = line; *p; p++) *p = (wchar_t)towupper(*p);
  for (int i = 1; i < KW_COUNT; i++)
    if (wcscmp(line, kKeywords[i]) == 0) return i;
  return 0;
}

int ReadZnaLine(wchar_t* line) {
  wchar_t ch = 0;
  int rc;
  do {
    rc = FileReadChar(&ch);
    if (rc) return rc == 1 ? ZNA_EOF : ZNA_READ_ERROR;
  } while (ch < 32);
  int n = 0;
  bool quoted = false, comment = false, tooLong = false;
  for (;;) {
    if (ch == L'"') {
      quoted = !quoted;
    } else if (ch == L';' && !quoted) {
      comment = true;
    } else if (!comment) {
      if (n < ZNA_LINE_MAX) line[n++] = ch;
      else tooLong = true;
    }
    rc = FileReadChar(&ch);
    if (rc == 2) return ZNA_READ_ERROR;
    // A last line without its line break counts: many editors save so, and dropping a final "END" would
    // report a whole file as cut short (23000) after drawing all of it.
    if (rc == 1 || ch < 32) break;
  }
  line[n] = 0;
  return tooLong ? ZNA_TOO_LONG : ZNA_LINE;
}

void ZnaFatal(int lineNo, int keyword, const wchar_t* text) {
  const wchar_t* name = kKeywords[keyword >= 0 && keyword < KW_COUNT ? keyword : 0];
  wchar_t msg[ZNA_LINE_MAX + 400];
  swprintf(msg, sizeof msg / sizeof msg[0], L"%ls %d: %ls %ls: %ls", GetText(23101), lineNo, GetText(23102), name,
           text ? text : L"");
  ErrorBoxText(700, msg);
}

int ZnaLineError(int lineNo, int keyword, const wchar_t* text) {
  if (gQuiet) return 0;
  const wchar_t* name = kKeywords[keyword >= 0 && keyword < KW_COUNT ? keyword : 0];
  wchar_t caption[MSG_TITLE_CAP], where[80], which[80];
  swprintf(caption, MSG_TITLE_CAP, L"%ls %ls%d", GetText(8020), GetText(8040), 701);
  swprintf(where, 80, L"%ls %d:", GetText(23101), lineNo);
  swprintf(which, 80, L"%ls %ls", GetText(23102), name);
  OptDesc d;
  d.CaptionStr(caption, 50701, -1);
  d.StaticStr(190, where);
  d.StaticStr(191, which);
  d.StaticStr(192, text);
  d.TextOn(120, 23103);
  d.TextOn(121, 23104);
  d.StdButton(DLG_HELP);
  d.StdButton(DLG_CANCEL);
  const int rc = RunOptDialog(nullptr, 160, DlgF_Einfach, d.get());
  if (rc == 121) gQuiet = true;
  return rc == 120 || rc == 121 ? 0 : 1;
}

int ImportZna(const wchar_t* name) {
  const FrameSnapHold hold;  // the importer's own messages show while the drawing is half placed
  gQuiet = false;
  int rc = FileOpenRead(name, FR_NEED_BOM, DIR_IMPORT);
  if (rc == 2) rc = FileOpenRead(name, 0, DIR_IMPORT);
  if (rc) {
    ZnaFatal(0, 0, GetText(23000));
    return ZNA_NO_FILE;
  }
  Zna s;
  wchar_t line[ZNA_LINE_MAX + 1];
  for (;;) {
    s.answer = 0;
    rc = ReadZnaLine(line);
    // A read error names the line it stopped in; the end of the file names the last line there was.
    if (rc == ZNA_READ_ERROR) {
      ZnaFatal(s.lineNo + 1, KW_END, GetText(23001));
      FileCloseRead();
      return ZNA_DONE;
    }
    if (rc == ZNA_EOF) {
      ZnaFatal(s.lineNo, 0, GetText(23000));
      FileCloseRead();
      return ZNA_NO_END;
    }
    s.lineNo++;
    if (rc == ZNA_TOO_LONG) {
      s.kw = 0;
      Tell(s, 23002);
    } else if (line[0] && DoKeywordLine(s, line)) {
      FileCloseRead();
      return ZNA_DONE;
    }
    if (s.answer == 1) {
      FileCloseRead();
      return ZNA_DONE;
    }
  }
}

void CmdImportZna() {
  wchar_t chosen[FILE_PATH_MAX];
  if (FileDialog(11740, 11201, 42007, 11743, &gZnaFilter, L"zna", chosen, nullptr, nullptr, DIR_IMPORT, nullptr, 0,
                 0) != 2)
    return;
  if (!FileExists(chosen, DIR_IMPORT)) {
    wchar_t text[FILE_PATH_MAX + 300];
    swprintf(text, sizeof text / sizeof text[0], L"%ls%ls\"", GetText(11107), chosen);
    ErrorBoxText(102, text);
    return;
  }
  SetCursorMode(42);
  const bool box = InfoBoxOpen(GetText(3100), GetText(3101), 4, 1) >= 0;
  const int wasRunning = SwapRunFlag(0);
  FileCmdSuspendWorkers(0);
  ClearEditWnds();
  ImportZna(chosen);
  UpdNetzExtent(0, 0, 0, 0);
  ClearEditWnds();
  FileCmdSuspendWorkers(1);
  if (wasRunning) SetRunMode(2);
  if (box) InfoBoxClose();
  SetCursorMode(43);
  RefreshBlockAnim();
  RedrawWindows(3);
}
