/**
 * @file logfile.cpp The log file: its name and encoding, the header and closing lines, the 14-field line
 * of the three sources (log points at a train step, train events, event-log entries), and the list export
 * of the log points.
 */
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "network/uhrstate.h"
#include "network/condtxt.h"
#include "network/lin.h"
#include "network/lincond.h"
#include "network/listout.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "objects/dwx.h"
#include "objects/lfst.h"
#include "objects/log.h"
#include "objects/tp.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/datefmt.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "sim/zug.h"
#include "sim/zugstep.h"

namespace {
// Appends lines to a log file for as long as gActive is set. `StartLogFile` picks a free name and
// fixes the encoding and the start day; `StopLogFile` adds the closing lines. In between,
// `LogZugMove`, `LogZugEvent` and `LogEventEntry` check the options, build their fields and send
// them through `WriteFields` to `WriteLogLine`, which opens and closes the file for each line. A
// failed open or write shows an error box and ends logging, so a caller with more lines to write
// stops at the first non-zero result.
uint32_t gProgramText = 800;  // the program named in the header

enum Enc { ENC_ANSI, ENC_UTF16, ENC_UTF8 };

// Longest lines the single-byte encodings take (characters without the terminator).
const int kAnsiMax = 1079;
// A UTF-16 unit takes at most 3 bytes in UTF-8, so 359 units need at most 1077 bytes and fit with
// the terminator.
const int kUtf8Max = 359;
const int kUtf8Bytes = 1080;

// Each hook may be null and has a fallback where it is used: the plain error box, no title
// refresh, an empty layout path, a zero distance.
LogHooks gHooks = {};
int gActive = 0;
wchar_t gName[32] = L"";
int gStartDay = 0;
// Fixed when the file is started, so changing the encoding option during logging cannot mix
// encodings within one file.
Enc gEnc = ENC_UTF16;

// The separator (which 1) or the comment character (2) of the options.
wchar_t OptChar(int which) {
  // Read afresh for each line, so unlike the encoding, a changed separator applies from the next
  // line on.
  uint32_t sep, comment;
  GetLogOpt(nullptr, &sep, &comment, nullptr);
  return (wchar_t)(which == 2 ? comment : sep);
}

int ShowError(MsgNo number, const wchar_t* text) {
  return gHooks.errorBox ? gHooks.errorBox(number, text) : ErrorBoxText(number, text);
}

// Box number with "%s %s" of the text and the file name.
void ErrorWithName(MsgNo number, TextId text) {
  // Takes the name from gName directly, because `GetLogFileName` answers null while logging is
  // off, as it is when starting fails.
  std::wstring s = GetText(text);
  s += L' ';
  s += gName;
  ShowError(number, s.c_str());
}

void Titles() {
  if (gHooks.titles) gHooks.titles();
}

void EndLogging() {
  // Cleared before the titles are refreshed, so that a hook asking `GetLogFileName` already sees
  // logging as ended. Nothing is written here, which lets `WriteLogLine` call it after a failure.
  gActive = 0;
  Titles();
}

const wchar_t* LayoutPath() {
  const wchar_t* p = gHooks.layoutPath ? gHooks.layoutPath() : nullptr;
  // A null path must not reach the std::wstring built from it, so it becomes an empty text.
  return p ? p : L"";
}

std::wstring Clock(int h, int m, int s) {
  wchar_t buf[CLOCK_TEXT_MAX];
  FormatClock(h, m, s, buf);
  return buf;
}

std::wstring SimClock() {
  UhrState u;
  GetUhrState(&u);
  return Clock(u.hour, u.minute, u.second);
}

// Today's date and time of day of the computer.
void Today(std::wstring* date, std::wstring* time) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  wchar_t buf[DATE_TEXT_MAX];
  FormatDate(t.wDay, t.wMonth, t.wYear, buf);
  *date = buf;
  *time = Clock(t.wHour, t.wMinute, t.wSecond);
}

// Language texts joined by blanks behind the comment character.
int WriteHeader(std::initializer_list<std::wstring> parts) {
  // The first part follows the comment character directly; blanks stand only between parts.
  std::wstring s(1, OptChar(2));
  bool first = true;
  for (const std::wstring& p : parts) {
    if (!first) s += L' ';
    s += p;
    first = false;
  }
  return WriteLogLine(s.c_str());
}

std::wstring T(int id) { return GetText(TextId(id)); }

//--- The line

/** The train's fields 5 to 9 and whether it is followed. */
struct ZugVals {
  // Lets `LogZugMove`, which gets loose values, and the callers holding a ZugRec share
  // `WriteZugLine`.
  uint32_t home, cur, number, state, kind, category, speed;
};

ZugVals ValsOf(const ZugRec* t) {
  return ZugVals{t->homeLine, t->curLine, t->number, t->flags, t->kind, t->category, t->speed};
}

std::wstring LinField(uint32_t id) {
  wchar_t buf[16];
  GetLinName(id, buf, 1);
  return buf;
}

std::wstring DayField() {
  // Days count from the start of logging, so the first day is 0. If the clock's day is set back
  // before it, or 999 is passed, the field shows question marks at the same width.
  const int d = GetDayNr() - gStartDay;
  return d >= 0 && d <= 999 ? ListFmt(L"%3u", (unsigned)d) : std::wstring(L"???");
}

std::wstring DistanceField(uint32_t state) {
  // The hook takes no train, so its distance is used only for a train marked as followed.
  const int d = (state & ZF_FOLLOWED) && gHooks.followDistance ? gHooks.followDistance() : -1;
  if (d < 0) return L"    0.000";
  // 12345678 gives 12345.678. The remainder keeps the field at nine characters: 100000123 starts
  // over as 0.123.
  return ListFmt(L"%5i.%03i", (d / 1000) % 100000, d % 1000);
}

/** The 14 fields joined by the separator. */
int WriteFields(const std::wstring& event, const std::wstring& second, const std::wstring* train, int x, int y, int z,
                const std::wstring& distance, const std::wstring& name) {
  // train must point to five texts. With event, day, clock, second time, the three coordinates,
  // distance and name they make up the 14 fields; the format below brings the separators on both
  // sides of the coordinates itself.
  const wchar_t s = OptChar(1);
  std::wstring line = event;
  for (const std::wstring& f : {DayField(), SimClock(), second, train[0], train[1], train[2], train[3], train[4]}) {
    line += s;
    line += f;
  }
  line += ListFmt(L"%lc%5d%lc%5d%lc%+d%lc", s, x, s, y, s, z, s);
  line += distance;
  line += s;
  line += name;
  return WriteLogLine(line.c_str());
}

int WriteZugLine(int eventText, const std::wstring& second, const ZugVals& v, int x, int y, int z,
                 const std::wstring& name) {
  // Speed is divided by 1000 and cut, not rounded: 80500 shows as 80.
  const std::wstring train[5] = {LinField(v.home), LinField(v.cur), ListFmt(L"%5d", (int)v.number),
                                 ListFmt(L" %lc%lc", ZugArtChar(v.kind), ZugKatChar(v.category)),
                                 ListFmt(L" %3d", (int)(v.speed / 1000))};
  return WriteFields(T(eventText), second, train, x, y, z, DistanceField(v.state), name);
}

// As wide as a time such as 01:02:05, so the column keeps its width when there is no second time.
const std::wstring kBlank8(8, L' ');

/** What `FindLinCond` reads of the train. */
struct CondVals {
  uint32_t lin, fzgFlags, length, count, state, attrs, category, kind, number;
};

// Whether the point's condition lets the train through.
bool Passes(const LogRec* r, const CondVals& c) {
  // A point with neither flag, or with an empty condition, logs whichever train comes.
  if (!(r->flags & (LOGF_SELECT | LOGF_EXEMPT)) || r->condLen < 1) return true;
  const int match = FindLinCond(r->cond, r->condLen, c.lin, nullptr, c.fzgFlags, c.length, c.count, c.state, c.attrs,
                                c.category, c.kind, c.number) == 1;
  // LOGF_SELECT logs the trains that match, LOGF_EXEMPT those that do not; with both set,
  // LOGF_SELECT decides.
  return (r->flags & LOGF_SELECT) ? match : !match;
}

// The active point at the cell that logs a train in direction bit dir with one of flags, null when none.
const LogRec* PointFor(int x, int y, int z, uint32_t dir, uint32_t flags, const CondVals& c) {
  // The cheap tests on the point come first, so the condition is searched only for a point that
  // would otherwise log.
  const LogRec* r = FindLog(x, y, z);
  if (!r || (r->flags & LOGF_INACTIVE) || !(r->dirs & dir) || !(r->flags & flags)) return nullptr;
  return Passes(r, c) ? r : nullptr;
}

int Sign(int v) { return (v > 0) - (v < 0); }

// 0 shows as dashes, while a small value such as 500 still shows as 0.
std::wstring Speed3(int32_t v) { return v ? ListFmt(L"%3d", (int)(v / 1000)) : std::wstring(L"---"); }

// The followed train's text at the cell it enters; empty for no line.
std::wstring FollowText(int x, int y, int z, uint32_t dir, const CondVals& c, uint32_t slowLimit) {
  // The tests run in a fixed order and the first that fits the cell's code decides, so one step
  // gives at most one text.
  const CellCode code = GetCellCode(x, y, z);
  if (WeiCodeKind(code)) return ListFmt(L"%ls %d", GetText(6093), (int)GetWeiNr(x, y, z));
  if (SigElemType(code)) {
    SigElemData d{};
    uint32_t nr = 0;
    wchar_t name[SIG_NAME_MAX + 2] = L"?";
    // The name is asked for by the number the first call fills in, so the order matters; if either
    // call fails, a question mark stands for the name.
    if (!GetSigElemData(x, y, z, &d, &nr) || GetSigElemName(nr, name)) wcscpy(name, L"?");
    return T(6094) + L' ' + name;
  }
  if (IsDwxSym(code, nullptr, nullptr)) {
    wchar_t name[DWX_NAME_MAX + 1] = L"";
    if (GetDwx(x, y, z, nullptr, nullptr, nullptr, name)) wcscpy(name, L"?");
    return T(6092) + L' ' + name;
  }
  if (IsLfstSym(code, nullptr, nullptr)) {
    const LfstZug t = {c.lin, c.number, c.state, c.kind, c.category, c.attrs, c.fzgFlags, c.length, c.count};
    const int32_t v = CheckLfstForZug(x, y, z, dir, &t);
    // A negative answer gives the empty text, for which `LogZugMove` writes no line.
    if (v < 0) return L"";
    // Shows the limit the caller passed in first, then the one found at this cell, for example 80
    // and 40 for 80000 and 40000.
    return ListFmt(L"%ls=%ls %ls=%ls", GetText(6095), Speed3((int32_t)slowLimit).c_str(), GetText(6096),
                   Speed3(v).c_str());
  }
  return L"";
}

}  // namespace

// The struct is copied, so the caller need not keep it; null brings all the fallbacks back at
// once.
void SetLogHooks(const LogHooks* h) { HookNoteSet(__func__, h != nullptr); gHooks = h ? *h : LogHooks{}; }

int IsLogFileOpen() { return gActive; }

const wchar_t* GetLogFileName() { return gActive ? gName : nullptr; }

void StartLogFile() {
  // The old file gets its closing lines before gName is overwritten, as they are written to the
  // file gName names.
  if (gActive) StopLogFile();
  int n = 0;
  for (; n < 100; n++) {
    _snwprintf(gName, 31, L"zorv_%02d.log", n);
    // _snwprintf sets no terminator when the text fills the room given.
    gName[31] = 0;
    // Existence, not readability: a locked or unreadable log file is never overwritten.
    wchar_t path[FILE_PATH_MAX];
    // The lowest free number wins: with 00, 01 and 05 present, 02 is taken. A number whose path
    // cannot be built is passed over.
    if (BuildFilePath(DIR_LOGS, gName, path, FILE_PATH_MAX)) continue;
    if (NuAccess(path, 0) != 0) break;
  }
  if (n == 100) {
    ShowError(680, GetText(6000));
    return;
  }
  uint32_t opt;
  GetLogOpt(&opt, nullptr, nullptr, nullptr);
  int flags;
  // If several encoding bits are set the first tested wins; with none, UnicodeMode chooses between
  // UTF-16 and ANSI.
  if (opt & LOGO_ANSI) gEnc = ENC_ANSI, flags = FW_ANSI;
  else if (opt & LOGO_UTF16) gEnc = ENC_UTF16, flags = FW_UTF16LE | FW_BOM;
  else if (opt & LOGO_UTF8) gEnc = ENC_UTF8, flags = FW_UTF8 | FW_BOM;
  else gEnc = UnicodeMode ? ENC_UTF16 : ENC_ANSI, flags = FW_BOM;
  if (FileOpenWrite(gName, flags, DIR_LOGS)) {
    ErrorWithName(681, 6001);
    return;
  }
  // The file is only created here and closed at once, since `WriteLogLine` opens it again to
  // append.
  const int rc = FileCloseWrite();
  if (rc) {
    ErrorWithName(rc == 1 ? 682 : 683, rc == 1 ? 6002 : 6003);
    return;
  }
  // Has to be set before the header, because `WriteLogLine` refuses text while logging is off. The
  // start day likewise has to stand before the first line with a day field.
  gActive = 1;
  gStartDay = GetDayNr();
  Titles();
  std::wstring date, time;
  Today(&date, &time);
  const int bit[3] = {LOGO_POINTS, LOGO_EVENTS, LOGO_FOLLOW};
  std::wstring on[3];
  // States for each of the three sources whether it is on at the start. The header lines are then
  // chained with ||, so the first failure skips the rest.
  for (int i = 0; i < 3; i++) on[i] = T(opt & bit[i] ? 6129 : 6130);
  (void)(WriteHeader({T(6120)}) || WriteHeader({T(6121), T(gProgramText), L"(" + T(804) + L")", T(805)}) ||
      WriteHeader({T(6122), date, T(6123), time}) || WriteHeader({T(6124), LayoutPath(), T(6125), SimClock()}) ||
      WriteHeader({T(6126), T(6127), on[0], T(6128), on[1], T(6135), on[2]}) || WriteHeader({T(6131)}));
}

void SetLogProgramText(uint32_t textId) { gProgramText = textId; }

void StopLogFile() {
  if (!gActive) return;
  std::wstring date, time;
  Today(&date, &time);
  if (WriteHeader({T(6132), date, T(6123), time}) || WriteHeader({T(6124), LayoutPath(), T(6125), SimClock()}))
    return;  // the failing line has ended logging
  // Reached only if both closing lines were written.
  EndLogging();
}

int WriteLogLine(const wchar_t* text) {
  // The result 1 covers three cases: logging is off or text is null, the line is too long or
  // cannot be converted, or the file failed. Only the last shows a box and ends logging.
  if (!gActive || !text) return 1;
  const size_t len = wcslen(text);
  std::vector<char> bytes;
  const void* data = text;
  size_t size = len * sizeof(wchar_t);
  if (gEnc == ENC_ANSI) {
    if (len > (size_t)kAnsiMax) return 1;
    // Two bytes are reserved per character, for code pages with double-byte characters.
    bytes.resize(2 * (kAnsiMax + 1));
    WideToAnsi(text, bytes.data(), (int)bytes.size());
    data = bytes.data();
    size = strlen(bytes.data());
  } else if (gEnc == ENC_UTF8) {
    if (len > (size_t)kUtf8Max) return 1;
    bytes.resize(kUtf8Bytes + 1);
    // An empty text skips the conversion, where a result of 0 means failure, and is written as a
    // bare line end.
    if (len && !WideToUtf8(text, bytes.data(), (int)bytes.size())) return 1;
    if (!len) bytes[0] = 0;
    data = bytes.data();
    size = strlen(bytes.data());
  }
  wchar_t path[FILE_PATH_MAX];
  // Opened and closed for each line, so a finished line does not wait in a buffer for the next
  // one.
  FILE* f = BuildFilePath(DIR_LOGS, gName, path, FILE_PATH_MAX) ? nullptr : NuFOpen(path, L"ab");
  if (!f) {
    ErrorWithName(684, 6004);
    EndLogging();
    return 1;
  }
  static const wchar_t kNlWide[] = L"\r\n";
  static const char kNl[] = "\r\n";
  // Binary mode translates no line ends, so they are written out: 4 bytes in UTF-16, 2 otherwise.
  const bool wide = gEnc == ENC_UTF16;
  MsgNo failed = 0;
  if (size && fwrite(data, 1, size, f) != size) failed = 685;
  else if (fwrite(wide ? (const void*)kNlWide : kNl, 1, wide ? 4 : 2, f) != (wide ? 4u : 2u)) failed = 686;
  if (failed) {
    // Closed before the box appears, so the file is not held open while the box waits. The close
    // result adds nothing to the error already found.
    fclose(f);
    ErrorWithName(failed, 6002);
    EndLogging();
    return 1;
  }
  // Buffered bytes may be written only at the close, so a failure here counts as a failed line.
  if (NuFClose(f)) {
    ErrorWithName(687, 6005);
    EndLogging();
    return 1;
  }
  return 0;
}

void LogZugMove(int x, int y, int z, int x2, int y2, int z2, uint32_t dir, uint32_t homeLine, uint32_t curLine,
                uint32_t number, uint32_t state, uint32_t kind, uint32_t category, uint32_t speed, uint32_t slowLimit,
                uint32_t fzgFlags, uint32_t length, uint32_t count, uint32_t attrs) {
  uint32_t opt;
  GetLogOpt(&opt, nullptr, nullptr, nullptr);
  if (!gActive || !(opt & (LOGO_POINTS | LOGO_FOLLOW))) return;
  const CondVals c = {curLine, fzgFlags, length, count, state, attrs, category, kind, number};
  const ZugVals v = {homeLine, curLine, number, state, kind, category, speed};
  if (opt & LOGO_POINTS) {
    // The leaving side is matched against the direction of the step itself, the entering side
    // against the dir passed in. A step from (10,5) to (11,4) gives DirBit(1, -1). The leave line
    // comes before the enter line.
    const uint32_t step = DirBit(Sign(x2 - x), Sign(y2 - y));
    // A failed line has ended logging (these lines stay far below the length limits): the rest is not tried.
    if (const LogRec* r = PointFor(x, y, z, step, LOGF_LEAVE, c))
      if (WriteZugLine(6050, kBlank8, v, x, y, z, r->name)) return;
    if (const LogRec* r = PointFor(x2, y2, z2, dir, LOGF_ENTER, c))
      if (WriteZugLine(6051, kBlank8, v, x2, y2, z2, r->name)) return;
  }
  // Independent of log points: a train can cause both a point line and a follow line for the same
  // cell.
  if ((opt & LOGO_FOLLOW) && (state & ZF_FOLLOWED)) {
    const std::wstring text = FollowText(x2, y2, z2, dir, c, slowLimit);
    if (!text.empty()) WriteZugLine(6080, kBlank8, v, x2, y2, z2, text);
  }
}

void LogZugEvent(int x, int y, int z, int32_t time, int kind, const ZugRec* t, int x2, int y2, int z2) {
  uint32_t opt;
  GetLogOpt(&opt, nullptr, nullptr, nullptr);
  if (!gActive || !t || !(opt & (LOGO_POINTS | LOGO_FOLLOW)) || kind < 0 || kind > 6) return;
  // Even and odd kinds are matched against separate point flags and, for a followed train, get
  // separate event texts.
  const bool even = kind % 2 == 0;
  std::wstring second = kBlank8;
  // Kind 2 shows the present clock, kind 6 the time passed in, 3725 as 01:02:05, unless it is -1;
  // the other kinds leave the field blank.
  if (kind == 2) second = SimClock();
  else if (kind == 6 && time != -1) second = ListFmt(L"%02d:%02d:%02d", time / 3600, (time % 3600) / 60, time % 60);
  const ZugVals v = ValsOf(t);
  if (opt & LOGO_POINTS) {
    const CondVals c = {t->curLine, t->vehicles[0].flags, t->length, t->vehicleCount, t->flags, t->attrs,
                        t->category, t->kind, t->number};
    // Indexed by kind, which was checked for 0..6 above; kinds 4 and 6 share a text.
    static const int kText[7] = {6052, 6053, 6055, 6056, 6057, 6058, 6057};
    if (const LogRec* r = PointFor(x, y, z, DirBit(t->dirX, t->dirY), even ? LOGF_EV_EVEN : LOGF_EV_ODD, c))
      if (WriteZugLine(kText[kind], second, v, x, y, z, r->name)) return;  // logging has ended, as above
  }
  if ((opt & LOGO_FOLLOW) && (t->flags & ZF_FOLLOWED)) {
    std::wstring name = T(6090);
    // From kind 2 on, the line names the Tp point at the second position, while its coordinates
    // remain those of the first.
    if (kind > 1) {
      wchar_t tp[TP_NAME_MAX + 1] = L"";
      if (GetTp(x2, y2, z2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, tp) == -1)
        wcscpy(tp, L"?");
      name = T(6091) + L' ' + tp;
    }
    WriteZugLine(even ? 6081 : 6082, second, v, x, y, z, name);
  }
}

void LogEventEntry(int x, int y, int z, const wchar_t* text, const wchar_t* closing, uint32_t lineId,
                   const ZugRec* t) {
  uint32_t opt;
  GetLogOpt(&opt, nullptr, nullptr, nullptr);
  if (!gActive || !(opt & LOGO_EVENTS)) return;
  // An empty text is treated like null, so events without a departure time keep the column blank.
  const std::wstring second = text && *text ? std::wstring(text) : kBlank8;
  if (t) {
    ZugVals v = ValsOf(t);
    // Changes the local copy only; the train itself remains followed.
    v.state &= ~ZF_FOLLOWED;  // an event line carries no distance
    WriteZugLine(6054, second, v, x, y, z, closing ? closing : L"");
    return;
  }
  // Without a train only the home line can be named. The last three fillers are 5, 3 and 4
  // characters wide, like the number, kind and speed fields of a train line.
  const std::wstring dashes(12, L'-');
  const std::wstring train[5] = {lineId ? LinField(lineId) : dashes, dashes, L"-----", L"   ", L"    "};
  WriteFields(T(6054), second, train, x, y, z, L"    0.000", closing ? closing : L"");
}
