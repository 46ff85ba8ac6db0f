/** @file lincondtxt.cpp Line conditions as text: the parser and the formatter of the condition language. */
#include "network/lincondtxt.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "network/weekwin.h"
#include "network/zugkind.h"
#include "network/lin.h"
#include "network/lincond.h"
#include "network/lincondchk.h"
#include "network/sigtxt.h"
#include "platform/msgbox.h"
#include "platform/numtime.h"
#include "platform/str.h"
#include "platform/text.h"

namespace {

// Language texts of the condition language: option letters, value letters, keywords, the marker.
const int kLetters = 21700;     // one option letter per part, in the order of kLetterFlags
// Three letters whose positions stand for the setting words 1, 4 and 2; ParseLcSetting and the
// formatter both depend on that order.
const int kSettingLetters = 21701;
const int kClearLetter = 21702;
// Three letters for the hold words 0, 1 and 3, in this order; the depot letters below map to the
// same three values.
const int kHoldLetters = 21703;
const int kDepotLetters = 21704;
const int kKeywordLow = 21705;  // number keyword: lowest free number from n
const int kKeywordHigh = 21706; // number keyword: highest free number below n
// Character 0 separates the items, characters 1 to 4 are the item letters that ParseLcStateMask
// and StateText look up by position.
const int kStateLetters = 21707;
const int kMarker = 19000;
// Appended by FormatLinCond to a text that had to be cut or whose list was damaged.
const int kCutMark = 21024;

// Size of both tables below and of Entry::part. Both tables must hold the same flags: PartIndex
// finds no storage position for a flag that has a letter but is absent from kStorageOrder.
const int kParts = 26;
/** The part that each position of the option-letter text selects. */
const uint32_t kLetterFlags[kParts] = {
    LCF_TIMES,      LCF_NEXT_LIN,   LCF_LEN_RANGE,  LCF_CAT,        LCF_NUMBER,  LCF_SETTING,   LCF_RATE1,
    LCF_RATE2,      LCF_SWITCH08,   LCF_SWITCH04,   LCF_DEPARTURES, LCF_TRIPS,   LCF_VMAX,      LCF_SIGNED,
    LCF_KIND,       LCF_HOLD,       LCF_VALUES,     LCF_DEPOT,      LCF_STOP_WAIT, LCF_KIND_MASK, LCF_CAT_MASK,
    LCF_STATE_MASK, LCF_CHANCE,     LCF_COUNT_CMP,  LCF_LEN_CMP,    LCF_DECISION};
/** The parts in the order an entry stores them (the setting before the number). */
const uint32_t kStorageOrder[kParts] = {
    LCF_TIMES,    LCF_CHANCE,  LCF_VALUES,   LCF_KIND_MASK, LCF_CAT_MASK,   LCF_STATE_MASK, LCF_COUNT_CMP,
    LCF_LEN_CMP,  LCF_NEXT_LIN, LCF_LEN_RANGE, LCF_KIND,    LCF_CAT,        LCF_SETTING,    LCF_NUMBER,
    LCF_RATE1,    LCF_RATE2,   LCF_SWITCH08, LCF_SWITCH04,  LCF_DEPARTURES, LCF_TRIPS,      LCF_VMAX,
    LCF_SIGNED,   LCF_STOP_WAIT, LCF_HOLD,   LCF_DEPOT,     LCF_DECISION};

// Stands between the two ends of a range in a value list: "10-20+30" is stored as 4, 10, mark, 20,
// 30. It cannot be mistaken for a value, since those end at 99999.
const uint32_t kRangeMark = 0xFFFFFFFFu;
// Bit 15 of the track word in a timed group records the marker character; the track number itself
// has the 15 bits below it.
const uint32_t kMarkBit = 0x8000;
const int kRefMax = 41;  // characters of a depot-track reference handed to the chooser

// Both hooks stay null until SetLinCondDepotRefs sets them, so their users test them before the
// call.
LcDepNameFn gDepName = nullptr;
LcDepPickFn gDepPick = nullptr;

int Skip(const wchar_t* t, int i) {
  while (IsBlankCh(t[i])) i++;
  return i;
}

// Longer texts are cut at TEXT_MSG_CAP - 1 characters; the last place is set to 0 because
// _vsnwprintf leaves a full buffer without a terminator.
std::wstring Fmt(const wchar_t* fmt, ...) {
  wchar_t buf[TEXT_MSG_CAP];
  va_list ap;
  va_start(ap, fmt);
  _vsnwprintf(buf, TEXT_MSG_CAP, fmt, ap);
  va_end(ap);
  buf[TEXT_MSG_CAP - 1] = 0;
  return buf;
}

/** A character shown inside a message: the end of the text shows as a blank. */
wint_t Shown(wchar_t c) { return c ? c : L' '; }

/** Character k of a language text, 0 when the text is shorter. */
wchar_t TextChar(int id, int k) {
  const wchar_t* t = GetText(id);
  // Testing each character before k keeps the final access inside the text: at worst it reads the
  // terminator and returns 0.
  for (int i = 0; i < k; i++)
    if (!t[i]) return 0;
  return t[k];
}

/** Index 0..n-1 of the upper-cased character in the first n characters of a text, -1 when not there. */
int LetterIndex(int id, wchar_t c, int n) {
  if (!c) return -1;
  // Only c is upper-cased, so the language text has to hold capitals for a letter to be found.
  wchar_t u = ChUpper(c);
  const wchar_t* t = GetText(id);
  for (int k = 0; k < n && t[k]; k++)
    if (t[k] == u) return k;
  return -1;
}

// Moves every weekday bit on by one day, with bit 6 wrapping round to bit 0: 0x41 becomes 0x03.
uint32_t RotateDays(uint32_t mask) { return ((mask << 1) | (mask >> 6)) & 0x7F; }
// Clearing the lowest set bit leaves 0 for exactly one day; an empty mask is not a single day.
bool SingleDay(uint32_t mask) { return mask && !(mask & (mask - 1)); }

// ---- messages

/** A value reader's message, kept or shown in both modes. */
int Msg(LcParseCtx* c, int code, int no, const wchar_t* at, const std::wstring& text) {
  // The position is counted from the start of the whole condition text, so at has to point into
  // the text that c->base begins.
  ReportTextMsg(c->msg, no, int(at - c->base), text.c_str());
  return code;
}
int Msg(LcParseCtx* c, int code, int no, const wchar_t* at, int textId) {
  return Msg(c, code, no, at, std::wstring(GetText(textId)));
}

/** A message of the parser itself: quiet reading leaves it out. */
int Own(LcParseCtx* c, int code, int no, const wchar_t* at, const std::wstring& text) {
  // The code is returned in quiet reading too, so a syntax error still ends the parse, just
  // without a message.
  if (!c->quiet) ReportTextMsg(c->msg, no, int(at - c->base), text.c_str());
  return code;
}
int Own(LcParseCtx* c, int code, int no, const wchar_t* at, int textId) {
  return Own(c, code, no, at, std::wstring(GetText(textId)));
}

/** A quiet reader gives up on its value: the entry is dropped, reading goes on at the next ',' or ')'. */
int Drop(const wchar_t* text, LcParseCtx* c) {
  // ReadOptions sees the flag, marks the entry as dropped and moves on by the returned length,
  // which stops in front of the ',' or ')'.
  c->drop = 1;
  int p = 0;
  while (text[p] && text[p] != L',' && text[p] != L')') p++;
  return p;
}

/** Whether an option starts at t: its letter, a slot digit after a timed letter, blanks and an operator. */
bool OptionAt(const wchar_t* t) {
  uint32_t flag = LinCondFlagOfLetter(t[0]);
  if (!flag) return false;
  int i = 1;
  // A digit belongs to the option only behind the two timed letters; behind other letters it means
  // that no operator follows, so no option starts here.
  if ((flag & (LCF_DEPARTURES | LCF_TRIPS)) && t[i] >= L'0' && t[i] <= L'6') i++;
  uint32_t op = ParseOpToken(t + i, nullptr);
  // The range test relies on the six operator codes lying together between LCOP_EQ and LCOP_GE.
  return op >= LCOP_EQ && op <= LCOP_GE;
}

/**
 * Whether a value ends before t: blanks, then the end, ',' or ')', or the next option. Commas between options
 * are optional, and no time or depot track holds an operator, so a letter with one behind it starts an option.
 */
bool ValueEndsAt(const wchar_t* t) {
  int i = Skip(t, 0);
  return !t[i] || t[i] == L',' || t[i] == L')' || OptionAt(t + i);
}

/** The characters of the value at t at most: up to the next option written after a blank, else all. */
int ValueLimit(const wchar_t* t) {
  if (!t[0]) return 0;
  // Starting at 1 leaves out an option at t itself, and the break needs a blank in front of the
  // option: letters in the middle of a word do not end the value.
  int i = 1;
  for (; t[i]; i++)
    if (IsBlankCh(t[i - 1]) && !IsBlankCh(t[i]) && OptionAt(t + i)) break;
  return i;
}

/**
 * The time reader at t over its first len characters (the weekday reader would take the next option for a
 * wrong weekday), its messages kept or shown and counted in the whole text.
 */
int ReadTime(const wchar_t* t, int len, LcParseCtx* c, int withSec, uint32_t* time, int* raw) {
  // The copy ends where the value may end at most, which makes that limit the end of the text for
  // ParseZeitEx. A negative length gives an empty text.
  const std::wstring part(t, size_t(len > 0 ? len : 0));
  int had = c->msg ? c->msg->no : 0;
  int r = ParseZeitEx(part.c_str(), nullptr, nullptr, withSec, 1, nullptr, time, c->msg, raw);
  // The time reader counts positions from t. The shift to the whole text applies only to a message
  // that came from this call; one kept earlier already has its final position.
  if (c->msg && !had && c->msg->no && c->msg->pos >= 0) c->msg->pos += int(t - c->base);
  return r;
}

/** The text of a line name as far as it goes: what a name message quotes. */
std::wstring NameAt(const wchar_t* t) {
  int n = 0;
  if (t[0] == L'"') {
    // The opening quotation mark is part of the result, the closing one is not; 40 characters are
    // the limit in both forms.
    for (n = 1; n < 40 && t[n] && t[n] != L'"'; n++) {
    }
  } else {
    while (n < 40 && t[n] > 32 && !wcschr(L",+()", t[n])) n++;
  }
  return std::wstring(t, size_t(n));
}

/** Shows (or keeps) the line table's message for a name-check code. */
void NameMsg(LcParseCtx* c, int code, const wchar_t* at) {
  std::wstring name = NameAt(at);
  // Without a message store the line table shows its own message; with one, the text is only built
  // here and kept together with its position.
  if (!c->msg) {
    LinNameError(code, name.c_str(), 0);
    return;
  }
  wchar_t text[400];
  int no = LinNameErrorText(code, name.c_str(), 0, text, 400);
  if (no) ReportTextMsg(c->msg, no, int(at - c->base), text);
}

/** Offers an unknown line for creation: its new id, or 0 when it was not created (kept questions count as No). */
uint32_t OfferLin(LcParseCtx* c, const std::wstring& name, const wchar_t* at) {
  if (!c->msg) return LinNameError(0, name.c_str(), 1);
  wchar_t text[400];
  int had = c->msg->no;
  int no = LinNameErrorText(0, name.c_str(), 1, text, 400);
  ReportTextMsg(c->msg, no, int(at - c->base), text);
  // The mark is set only when no message was kept before, because an earlier message is not the
  // question asked here.
  if (!had) c->msg->question = 1;
  return 0;
}

/**
 * One line name at t (blanks already skipped): the characters consumed with *id and *name; 0 when no name
 * starts there; below 0 the name-check code (-1 empty, -2 invalid, -3 too long, -5 quotation not closed).
 */
int ReadName(const wchar_t* t, uint32_t* id, std::wstring* name) {
  wchar_t c = t[0];
  // Tells "no name here" apart from a faulty name, so that callers can give their own message for
  // it.
  if (!(IsNameChar(c) || c == L'*' || c == L'"')) return 0;
  int n = ParseLinName(t, id);
  // ParseLinName reports an empty name as 0, which already means "no name starts here" for the
  // callers, hence the separate code -1.
  if (n == 0) return -1;
  if (n < 0) return n;
  wchar_t tok[LIN_NAME_MAX + 1];
  ParseToken(t, tok, nullptr, nullptr, LIN_NAME_MAX);
  *name = tok;
  return n;
}

// Inverse of ParseOpToken for the six operators; a stored code outside them shows as "?".
const wchar_t* OpText(uint32_t op) {
  switch (op) {
    case LCOP_EQ: return L"=";
    case LCOP_NE: return L"#";
    case LCOP_LT: return L"<";
    case LCOP_LE: return L"<=";
    case LCOP_GT: return L">";
    case LCOP_GE: return L">=";
    default: return L"?";
  }
}

/** A decimal number with at most one decimal separator of the user locale, at most max characters. */
std::wstring NumberSpan(const wchar_t* t, int* p, int max) {
  wchar_t dec = GetDecimalSep();
  int i = Skip(t, *p), start = i;
  bool sepSeen = false;
  // A second separator ends the number, as does the length limit. *p moves over the leading blanks
  // even when no digit follows, and the result is then empty.
  while (i - start < max && (IsDigitCh(t[i]) || (t[i] == dec && !sepSeen))) {
    if (t[i] == dec) sepSeen = true;
    i++;
  }
  *p = i;
  return std::wstring(t + start, size_t(i - start));
}

// Leaving out b, or passing 0, tests for one kind only.
bool KindAllows(const LcParseCtx* c, int a, int b = 0) { return c->kind == a || (b && c->kind == b); }

/**
 * A depot-track reference at t, up to one of the stop characters: resolved by the depot chooser (or refused
 * without one). Returns the depot above 0, or 0 after a failure; *track the track word, *len the characters.
 */
uint32_t ReadDepRef(const wchar_t* t, const wchar_t* stops, LcParseCtx* c, int badMsg, int emptyMsg, uint32_t* track,
                    int* len) {
  int n = 0;
  while (t[n] && !wcschr(stops, t[n])) n++;
  // The track number ends the reference: an option written after it without a comma is the next option,
  // not something the chooser would pass over.
  for (int i = 0; i < n; i++) {
    // Only the first ':' counts, since the loop ends after it whether or not the text was
    // shortened.
    if (t[i] != L':') continue;
    int j = Skip(t, i + 1);
    while (j < n && IsDigitCh(t[j])) j++;
    // Shortens the reference only if digits follow the ':' and something other than blanks follows
    // them before the stop character. For "A:3 B" the length becomes 3; for "A:3 " it stays 4 and
    // the callers trim the blank.
    if (j > i + 1 && IsDigitCh(t[j - 1]) && Skip(t, j) < n) n = j;
    break;
  }
  *len = n;
  wchar_t ref[kRefMax + 1];
  // Only the copy for the chooser is limited to kRefMax characters; *len keeps the full length, so
  // the caller moves past the whole reference.
  int k = n < kRefMax ? n : kRefMax;
  wmemcpy(ref, t, size_t(k));
  ref[k] = 0;
  // Neither a quiet read nor one that keeps its message may open a message box.
  bool silent = c->quiet || c->msg;
  uint32_t tr = 0, rangeEnd = 0;
  int r;
  if (gDepPick) {
    r = gDepPick(ref, silent ? 33 : 1, badMsg, emptyMsg, &tr, &rangeEnd);
  } else {
    // No depot module: no depot track exists.
    r = -1;
    if (!silent) {
      int i = Skip(ref, 0);
      if (!ref[i])
        ErrorBox(emptyMsg, 18018);
      else
        ErrorBoxText(309, Fmt(L"%ls \"%.16ls\"", GetText(18021), ref + i).c_str());
    }
  }
  // A result of 0 or below counts as failure. The message is kept here, in the name of badMsg,
  // because the chooser was called silently in that case.
  if (r <= 0) {
    if (c->msg && !c->quiet) Msg(c, 0, badMsg, t, Fmt(L"%ls \"%ls\"", GetText(18021), ref));
    return 0;
  }
  *track = tr;
  return uint32_t(r);
}

}  // namespace

// ---- letters

wchar_t LinCondLetter(uint32_t flags) {
  // With several bits in flags, the first one in the order of kLetterFlags decides. A language
  // text that is too short yields "?" instead of a read past its end.
  const wchar_t* t = GetText(kLetters);
  int len = int(wcslen(t));
  for (int k = 0; k < kParts; k++)
    if (kLetterFlags[k] & flags) return k < len ? t[k] : L'?';
  return L'?';
}

// The comparison is exact, so an option letter in the other case is not recognised. The end of the
// text yields 0, which lets callers pass any character they stand on.
uint32_t LinCondFlagOfLetter(wchar_t ch) {
  if (!ch) return 0;
  const wchar_t* t = GetText(kLetters);
  for (int k = 0; k < kParts && t[k]; k++)
    if (t[k] == ch) return kLetterFlags[k];
  return 0;
}

// Either function may be null: without pick every depot reference is refused, without name the
// formatter writes "?" in place of the depot.
void SetLinCondDepotRefs(LcDepNameFn name, LcDepPickFn pick) {
  gDepName = name;
  gDepPick = pick;
}

// ---- value readers

int ParseLcTimes(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  // out receives the window count, then three words per window: start, end and repetition. A time
  // word has its weekday mask in the top byte and the time of day in the 24 bits below.
  uint32_t* wins = out + 1;
  int count = 0, p = 0;
  // Found once for the whole value, so that a weekday reader working on a later window cannot run
  // into the next option either.
  const int lim = ValueLimit(text);
  for (;;) {
    p = Skip(text, p);
    const wchar_t* winAt = text + p;
    if (count == LINCOND_MAX_ITEMS) return Msg(c, LCP_TIMES, 763, winAt, 21032);
    uint32_t from = 0, to = 0, rep = 0;
    int raw = 0;
    int r = ReadTime(text + p, lim - p, c, 1, &from, &raw);
    // Results above 0 are errors that ReadTime has already reported; -1 means that weekdays were
    // given without a time.
    if (r > 0) return LCP_TIMES;
    p += raw;
    p = Skip(text, p);
    if (text[p] == L'-') p++;
    uint32_t fromDays = from >> 24;
    if (r == -1 && fromDays != 127) {
      // Weekdays alone: the whole day(s), up to midnight after the last.
      int q = Skip(text, p);
      // After weekdays alone nothing but another window or the end of the value may follow;
      // anything else is an unreadable time.
      if (text[q] != L'+' && !ValueEndsAt(text + q)) return Msg(c, LCP_TIMES, 745, text + q, 21003);
      // The end is midnight at the start of the following day: days 0x03 give the end word
      // 0x06000000.
      to = RotateDays(fromDays) << 24;
    } else {
      p = Skip(text, p);
      if (ReadTime(text + p, lim - p, c, 1, &to, &raw) > 0) return LCP_TIMES;
      p += raw;
      uint32_t toDays = to >> 24;
      // Brings the end days into one form. A start on all days gives an end on all days, several
      // start days give 0, and a single start day needs a single end day. If that is not given, it
      // is the same day when the end is later, else the next: 22:00 to 02:00 on day 0x01 ends on
      // 0x02.
      if (fromDays == 127)
        toDays = 127;
      else if (!SingleDay(fromDays))
        toDays = 0;
      else if (!SingleDay(toDays))
        toDays = (to & 0xFFFFFF) > (from & 0xFFFFFF) ? fromDays : RotateDays(fromDays);
      to = toDays << 24 | (to & 0xFFFFFF);

      int q = Skip(text, p);
      // An optional repetition "(period, duration)" in minutes divides the window into
      // sub-windows. ok carries the first failure through all steps, so one test at the end covers
      // them.
      if (text[q] == L'(') {
        int k = q + 1, period = 0, duration = 0;
        bool ok = StrReadInt(text, k, period);
        k = Skip(text, k);
        ok = ok && text[k] == L',';
        if (ok) k++;
        ok = ok && StrReadInt(text, k, duration);
        if (ok) k = Skip(text, k);
        if (!ok || text[k] != L')') return Msg(c, LCP_TIMES, 749, text + q, 21069);
        // The duration has to stay below the period, which leaves a gap between sub-windows. The
        // upper limit of 360 minutes gives 21600 seconds, small enough for the 16 bits it gets
        // below.
        if (period < 1 || period > 360 || duration < 1 || duration > 359 || duration >= period)
          return Msg(c, LCP_TIMES, 748, text + q, 21068);
        p = k + 1;
        period *= 60;
        duration *= 60;
        uint32_t last = 0;
        int rc = LastStepTime(from, to, period, &last);
        if (rc == 4) {
          // Shorter than one period: the one sub-window is the window.
          to = AddWeekSeconds(SingleDay(fromDays) || fromDays == 127 ? from : from & 0xFFFFFF, duration);
        } else if (rc == 0) {
          // Period in the upper, duration in the lower half, both in seconds: (20, 5) becomes 1200
          // and 300.
          rep = uint32_t(period) << 16 | uint32_t(duration);
          // The end moves to the time found by LastStepTime. Only a single start day takes over
          // its weekday; otherwise the day byte set above is kept.
          to = SingleDay(fromDays) ? last : (to & 0xFF000000u) | (last & 0xFFFFFF);
        } else {
          return Msg(c, LCP_TIMES, 748, text + q, 21068);
        }
      }
    }
    // Equal words describe a window without a length; this also catches an end that the repetition
    // has moved.
    if (from == to) return Msg(c, LCP_TIMES, 843, winAt, 21012);
    for (int k = 0; k < count; k++) {
      // Each stored window is tested on its own, so that the message can name the pair that
      // overlaps.
      if (!RangeOverlapsAny(from, to, rep, wins + 3 * k, 1, nullptr, nullptr, nullptr, nullptr)) continue;
      wchar_t a[4][256];
      uint32_t times[4] = {wins[3 * k], wins[3 * k + 1], from, to};
      // A time that cannot be written leaves its place in the message empty.
      for (int i = 0; i < 4; i++)
        if (TimeMaskText(times[i], a[i], 256, 0)) a[i][0] = 0;
      return Msg(c, LCP_TIMES, 762, winAt, Fmt(L"%ls: %ls-%ls, %ls-%ls", GetText(21027), a[0], a[1], a[2], a[3]));
    }
    // A window is stored only after all its tests, so the stored ones are free of overlaps among
    // themselves.
    wins[3 * count] = from;
    wins[3 * count + 1] = to;
    wins[3 * count + 2] = rep;
    count++;
    int q = Skip(text, p);
    // p stays behind the last window and does not take in the blanks after it; ReadOptions skips
    // those.
    if (text[q] != L'+') break;
    p = q + 1;
  }
  out[0] = uint32_t(count);
  return p;
}

// Reads values and ranges joined by '+', each from 1 to 99999. A range takes two passes of the
// loop: the first stores its start and sets pending, the second adds the mark and the end.
int ParseLcValues(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  int p = 0, words = 0, rangeStart = 0;
  bool pending = false;
  // Whether v equals a stored value or lies strictly inside a stored range (items before word upto).
  auto clashes = [&](int v, int upto) {
    for (int i = 1; i <= upto;) {
      uint32_t lo = out[i], hi = lo;
      // The mark behind a word identifies it as the start of a range; the bound upto keeps the
      // look-ahead inside the words already stored.
      if (i + 2 <= upto && out[i + 1] == kRangeMark) {
        hi = out[i + 2];
        i += 3;
      } else {
        i++;
      }
      if (uint32_t(v) == lo || uint32_t(v) == hi || (uint32_t(v) > lo && uint32_t(v) < hi)) return true;
    }
    return false;
  };
  for (;;) {
    int start = Skip(text, p), q = start, v = 0;
    if (!StrReadInt(text, q, v) || v < 1 || v > 99999)
      return Msg(c, LCP_VALUES, 753, text + start, Fmt(L"%ls: \"%.10ls...\"", GetText(21090), text + start));
    if (pending) {
      // A range has to rise: "5-5" is refused just like "7-5".
      if (v <= rangeStart)
        return Msg(c, LCP_VALUES, 754, text + start, Fmt(L"%ls: %d >= %d", GetText(21091), rangeStart, v));
      // The last stored word is the start of this very range, so it is left out of the comparison.
      if (clashes(v, words - 1)) return Msg(c, LCP_VALUES, 755, text + start, 21092);
      out[1 + words++] = kRangeMark;
      out[1 + words++] = uint32_t(v);
      pending = false;
    } else {
      if (clashes(v, words)) return Msg(c, LCP_VALUES, 755, text + start, 21092);
      int next = Skip(text, q);
      bool range = text[next] == L'-';
      // The limit counts words, and a range needs three. All three are checked at its start, which
      // is why the pass that stores the end has no check of its own.
      if (words + (range ? 3 : 1) > LINCOND_MAX_ITEMS) return Msg(c, LCP_VALUES, 756, text + start, 21093);
      out[1 + words++] = uint32_t(v);
      if (range) {
        pending = true;
        rangeStart = v;
        q = next + 1;
      }
    }
    p = q;
    // The end of a range follows its '-' directly, so no '+' is looked for in between.
    if (pending) continue;
    int next = Skip(text, p);
    if (text[next] != L'+') break;
    p = next + 1;
  }
  out[0] = uint32_t(words);
  return p;
}

namespace {

/** Kind or category mask: letters up to ',', ')' or the end. */
int ParseMask(const wchar_t* text, uint32_t* out, LcParseCtx* c, int n, wchar_t (*letter)(uint32_t), int code,
              int no, int textId) {
  uint32_t mask = 0;
  int p = 0;
  for (;; p++) {
    wchar_t ch = text[p];
    if (IsBlankCh(ch)) continue;
    if (ch == 0 || ch == L',' || ch == L')') break;
    wchar_t u = ChUpper(ch);
    int k = 1;
    while (k <= n && letter(uint32_t(k)) != u) k++;
    if (k > n) {
      std::wstring valid;
      // The message lists every letter that would have been accepted.
      for (int j = 1; j <= n; j++) valid += letter(uint32_t(j));
      return Msg(c, code, no, text + p,
                 Fmt(L"%ls: \"%lc=%lc\", ", GetText(textId), (wint_t)c->letter, (wint_t)ch) +
                     Fmt(L"%ls: \"%ls\"", GetText(21005), valid.c_str()));
    }
    mask |= 1u << (k - 1);
  }
  // A value without letters is accepted and gives the mask 0.
  out[0] = mask;
  return p;
}

/** Both compares: a, or a '-' b with '=' and '#'; scale 1 for counts, 32 for lengths (a and b in cells). */
int ParseCmp(const wchar_t* text, uint32_t* out, LcParseCtx* c, uint32_t scale, int code, int no, int textId) {
  int p = 0, a = 0, b = 0;
  int start = Skip(text, 0);
  bool ok = StrReadInt(text, p, a);
  if (ok) {
    int q = Skip(text, p);
    if (text[q] == L'-') {
      q++;
      ok = StrReadInt(text, q, b);
      p = q;
      // A range makes sense only with "equal" or "not equal", must rise and must end below 200. If
      // it fails, the whole value is refused.
      ok = ok && (c->op == LCOP_EQ || c->op == LCOP_NE) && b > a && b < 200;
    }
  }
  if (!ok || a < 1 || a > 199) return Msg(c, code, no, text + start, textId);
  out[0] = c->op;
  // The upper half is 0 for a single number. "3-5" as a length gives 160 and 96, that is
  // 0x00A00060; the largest value, 199 * 32 = 6368, fits its half.
  out[1] = (uint32_t(b) * scale) << 16 | uint32_t(a) * scale;
  return p;
}

/** '1' or '0' after blanks: its value, or -1. */
int ReadBit(const wchar_t* text, int* p) {
  int i = Skip(text, 0);
  // On failure *p is left unchanged; callers skip the blanks again to find the place for their
  // message.
  if (text[i] != L'0' && text[i] != L'1') return -1;
  *p = i + 1;
  return text[i] - L'0';
}

}  // namespace

int ParseLcKindMask(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  return ParseMask(text, out, c, 3, ZugArtChar, LCP_KIND_MASK, 858, 21057);
}

int ParseLcCatMask(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  return ParseMask(text, out, c, 10, ZugKatChar, LCP_CAT_MASK, 859, 21082);
}

// Four letters give eight bits in pairs. The first two letters choose their second bit by a marker
// behind them, the last two by a '-' in front: letter 1 with marker is 0x02, '-' with letter 3 is
// 0x20.
int ParseLcStateMask(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  wchar_t sep = TextChar(kStateLetters, 0), s[4];
  for (int k = 0; k < 4; k++) s[k] = TextChar(kStateLetters, k + 1);
  wchar_t mark = GetText(kMarker)[0];
  uint32_t mask = 0;
  int p = 0;
  for (;;) {
    wchar_t ch = text[p];
    if (IsBlankCh(ch)) {
      p++;
      continue;
    }
    if (ch == 0 || ch == L',' || ch == L')') break;
    // Separators are skipped wherever they stand, so items may also follow one another directly.
    if (ch == sep) {
      p++;
      continue;
    }
    // Kept so that a faulty item is reported from its '-' on, not from the letter behind it.
    int start = p;
    bool neg = ch == L'-';
    if (neg) p++;
    wchar_t u = text[p] ? ChUpper(text[p]) : 0;
    if (!u) {
      // nothing after a '-': falls to the message below
    } else if (!neg && u == s[0]) {
      // The marker test also requires a character to be there, since an empty marker text would
      // otherwise match the end of the text.
      p++;
      if (text[p] && text[p] == mark) {
        mask |= 0x02;
        p++;
      } else {
        mask |= 0x01;
      }
      continue;
    } else if (!neg && u == s[1]) {
      p++;
      if (text[p] && text[p] == mark) {
        mask |= 0x08;
        p++;
      } else {
        mask |= 0x04;
      }
      continue;
    } else if (u == s[2]) {
      p++;
      mask |= neg ? 0x20 : 0x10;
      continue;
    } else if (u == s[3]) {
      p++;
      mask |= neg ? 0x80 : 0x40;
      continue;
    }
    return Msg(c, LCP_STATE_MASK, 847, text + start,
               Fmt(L"%ls: \"%lc=%lc%lc\"", GetText(21067), (wint_t)c->letter, Shown(text[start]),
                   Shown(text[start + 1])));
  }
  out[0] = mask;
  return p;
}

// Two notations lead to the same pair: "1:4" is stored as 4 and 1, "25%" as 100 and 25. The base
// comes first in the entry.
int ParseLcChance(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  int start = Skip(text, 0), i = 0, p = 0, q = 0;
  bool ok = StrReadInt(text, i, p);
  if (ok) {
    int j = Skip(text, i);
    if (text[j] == L':') {
      j++;
      ok = StrReadInt(text, j, q);
      i = j;
    } else if (text[j] == L'%') {
      q = 100;
      i = j + 1;
    } else {
      ok = false;
    }
  }
  if (!ok) return Msg(c, LCP_CHANCE, 895, text + start, 21101);
  // The first number has to stay below the second, so a chance of 0 or of certainty cannot be
  // entered.
  if (q < 2 || q > 1000 || p < 1 || p >= q) return Msg(c, LCP_CHANCE, 896, text + start, 21102);
  out[0] = uint32_t(q);
  out[1] = uint32_t(p);
  return i;
}

int ParseLcCountCmp(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  return ParseCmp(text, out, c, 1, LCP_COUNT_CMP, 784, 21105);
}

int ParseLcLengthCmp(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  // Lengths are stored multiplied by 32; CmpText has to divide by the same number.
  return ParseCmp(text, out, c, 32, LCP_LEN_CMP, 785, 21106);
}

// In quiet reading each failure here drops the entry instead of ending the parse, so one line that
// no longer exists does not cost the rest of the list.
int ParseLcNextLine(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (c->kind == LCK_PLAIN) return c->quiet ? Drop(text, c) : Msg(c, LCP_NEXT_LIN, 845, text, 21013);
  int p = Skip(text, 0);
  uint32_t id = 0;
  std::wstring name;
  int r = ReadName(text + p, &id, &name);
  if (r == 0) return c->quiet ? Drop(text, c) : Msg(c, LCP_NEXT_LIN, 846, text + p, 21014);
  // "*" (id 0) is kept: the engine reads a next line of 0 as the train's home line, so "L=*" sends it back.
  if (r < 0) {
    if (c->quiet) return Drop(text, c);
    NameMsg(c, r, text + p);
    return LCP_NEXT_LIN;
  }
  // The name is well formed but no line has it. Interactive reading offers to create the line and
  // goes on with its new id; without one the parse ends.
  if (id == LIN_ID_UNKNOWN) {
    if (c->quiet) return Drop(text, c);
    id = OfferLin(c, name, text + p);
    if (!id) return LCP_NEXT_LIN;
  }
  for (int k = 0; k < c->nLins; k++)
    if (c->lins[k] && c->lins[k] == id) {
      if (c->quiet) return Drop(text, c);
      return Msg(c, LCP_NEXT_LIN, 848, text + p, Fmt(L"%ls: \"%ls\"", GetText(21015), name.c_str()));
    }
  out[0] = id;
  return p + r;
}

int ParseLcLenRange(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (!KindAllows(c, LCK_TP, LCK_DWX)) return Msg(c, LCP_LEN_RANGE, 803, text, 21049);
  int start = Skip(text, 0), p = 0, from = 0, to = 0;
  bool ok = StrReadInt(text, p, from);
  if (ok) {
    p = Skip(text, p);
    ok = text[p] == L'-';
    if (ok) p++;
    ok = ok && StrReadInt(text, p, to);
  }
  if (!ok) return Msg(c, LCP_LEN_RANGE, 804, text + start, 21050);
  if (from < 1 || from > 960 || to < 1 || to > 960) return Msg(c, LCP_LEN_RANGE, 806, text + start, 21052);
  if (to < from) return Msg(c, LCP_LEN_RANGE, 807, text + start, 21053);
  // "5-120" becomes 120 in the upper and 5 in the lower half; equal ends are allowed.
  out[0] = uint32_t(to) << 16 | uint32_t(from);
  return p;
}

namespace {

// Stores the letter's number counted from 1, or 0 for '*', and consumes exactly one character
// after the blanks.
int ParseLetterValue(const wchar_t* text, uint32_t* out, LcParseCtx* c, int n, wchar_t (*letter)(uint32_t),
                     int kindNo, int kindText, int no, int textId) {
  if (!KindAllows(c, LCK_TP, LCK_DWX)) return Msg(c, LCP_KIND, kindNo, text, kindText);
  int p = Skip(text, 0);
  if (text[p] == L'*') {
    out[0] = 0;
    return p + 1;
  }
  wchar_t u = text[p] ? ChUpper(text[p]) : 0;
  for (int k = 1; u && k <= n; k++)
    if (letter(uint32_t(k)) == u) {
      out[0] = uint32_t(k);
      return p + 1;
    }
  return Msg(c, LCP_KIND, no, text + p, textId);
}

/** One of three letters of a text, mapped to its value. */
int ParseChoice(const wchar_t* text, uint32_t* out, LcParseCtx* c, int lettersId, const uint32_t values[3], int code,
                int no, int textId) {
  int p = Skip(text, 0);
  // The position of the letter in its language text picks the stored value, so a translation may
  // change the letters but not their order.
  int k = LetterIndex(lettersId, text[p], 3);
  if (k < 0) return Msg(c, code, no, text + p, textId);
  out[0] = values[k];
  return p + 1;
}

}  // namespace

int ParseLcKind(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  return ParseLetterValue(text, out, c, 3, ZugArtChar, 894, 21054, 897, 21057);
}

int ParseLcCat(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  return ParseLetterValue(text, out, c, 10, ZugKatChar, 766, 21081, 767, 21082);
}

// Stores either a plain number from 1 to 99999 or a keyword with an optional ":n". The keyword
// form is told by a high bit that is added to n. Without ":n" the low keyword starts at 1 and the
// high one at 99999.
int ParseLcNumber(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (!KindAllows(c, LCK_TP, LCK_DWX) && c->kind != LCK_RP) return Msg(c, LCP_NUMBER, 797, text, 21055);
  int p = Skip(text, 0);
  auto bad = [&] { return Msg(c, LCP_NUMBER, 798, text + p, 21065); };
  int v = 0;
  if (IsDigitCh(text[p])) {
    int q = p;
    StrReadInt(text, q, v);
    if (v < 1 || v > 99999) return bad();
    out[0] = uint32_t(v);
    return q;
  }
  int lo = int(wcslen(GetText(kKeywordLow))), hi = int(wcslen(GetText(kKeywordHigh)));
  // Leaves ten characters beyond the longer keyword for the ':' and the number; the text up to the
  // next ',' or ')' must not be longer.
  int max = (lo > hi ? lo : hi) + 10;
  if (max > 99) max = 99;
  int span = 0;
  while (text[p + span] && text[p + span] != L')' && text[p + span] != L',') span++;
  if (span > max) return bad();
  int k = 0;
  while (k < span && text[p + k] != L':' && !IsBlankCh(text[p + k])) k++;
  std::wstring word(text + p, size_t(k));
  uint32_t form, n;
  if (k && StrCmpEx(word.c_str(), GetText(kKeywordLow), SCMP_NOCASE) == 0) {
    form = 0x40000000, n = 1;
  } else if (k && StrCmpEx(word.c_str(), GetText(kKeywordHigh), SCMP_NOCASE) == 0) {
    form = 0x20000000, n = 99999;
  } else {
    return bad();
  }
  int q = Skip(text, p + k);
  if (text[q] == L':') {
    q++;
    if (!StrReadInt(text, q, v) || v < 1 || v > 99999) return bad();
    n = uint32_t(v);
  } else {
    // Without a ':' the value ends directly behind the keyword, and the blanks skipped in the
    // search are given back.
    q = p + k;
  }
  // n stays below 0x20000000, so adding cannot disturb the form bit: the low keyword with ":500"
  // gives 0x400001F4.
  out[0] = form + n;
  return q;
}

int ParseLcSetting(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (!KindAllows(c, LCK_TP, LCK_DWX)) return Msg(c, LCP_SETTING, 795, text, 21055);
  // The bits for the first, second and third letter; PartTexts tests them to find the letter
  // again.
  static const uint32_t kValues[3] = {1, 4, 2};
  return ParseChoice(text, out, c, kSettingLetters, kValues, LCP_SETTING, 796, 21064);
}

int ParseLcRate(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  // Both rate letters share this reader, so the letter in the context decides which error code is
  // returned.
  int code = LinCondFlagOfLetter(c->letter) == LCF_RATE2 ? LCP_RATE2 : LCP_RATE1;
  if (!KindAllows(c, LCK_TP, LCK_DWX)) return Msg(c, code, 793, text, 21055);
  int p = 0, start = Skip(text, 0);
  std::wstring num = NumberSpan(text, &p, 10);
  int v = num.empty() ? -1 : ParseCenti(num.c_str());
  // 0 is allowed as a value of its own; otherwise the result of ParseCenti must lie between 5 and
  // 300. An empty number becomes -1 and fails here too.
  if (v != 0 && (v < 5 || v > 300)) return Msg(c, code, 794, text + start, 21063);
  out[0] = uint32_t(v);
  return p;
}

int ParseLcSwitchB8(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (!KindAllows(c, LCK_TP, LCK_DWX)) return Msg(c, LCP_SWITCH08, 791, text, 21055);
  int p = 0, v = ReadBit(text, &p);
  if (v < 0) return Msg(c, LCP_SWITCH08, 792, text + Skip(text, 0), 21051);
  out[0] = uint32_t(v);
  return p;
}

int ParseLcSwitchB4(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (!KindAllows(c, LCK_TP, LCK_DWX)) return Msg(c, LCP_SWITCH04, 789, text, 21055);
  int p = 0, v = ReadBit(text, &p);
  if (v < 0) return Msg(c, LCP_SWITCH04, 790, text + Skip(text, 0), 21056);
  out[0] = uint32_t(v);
  return p;
}

// Writes one group of four words: time, depot, track and slot. ReadOptions collects the groups of
// one letter, and Entry::Write puts their number in front.
int ParseLcTimed(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  int code = LinCondFlagOfLetter(c->letter) == LCF_TRIPS ? LCP_TRIPS : LCP_DEPARTURES;
  if (!KindAllows(c, LCK_TP, LCK_DWX)) return c->quiet ? Drop(text, c) : Msg(c, code, 779, text, 21071);
  int p = Skip(text, 0);
  wchar_t clear = GetText(kClearLetter)[0];
  // The clear letter alone is the value; followed by more it may begin a weekday name.
  if (text[p] && ChUpper(text[p]) == clear && ValueEndsAt(text + p + 1)) {
    // 24 in the hour byte, an hour that no time of day has, marks the clearing group; TimedGroup
    // recognises it by that value.
    out[0] = 24u << 16;
    out[1] = out[2] = 0;
    out[3] = uint32_t(c->slot);
    return p + 1;
  }
  // Slot 0 is accepted with the clear letter only; a time needs one of the slots 1 to 6.
  if (c->slot == 0) return c->quiet ? Drop(text, c) : Msg(c, code, 764, text + p, 21085);
  uint32_t time = 0;
  int raw = 0;
  if (ReadTime(text + p, ValueLimit(text) - p, c, 0, &time, &raw) > 0) return c->quiet ? Drop(text, c) : code;
  // The low byte, the seconds, is cleared so that it cannot reach the stored word.
  time &= ~0xFFu;
  p += raw;
  int q = Skip(text, p);
  uint32_t depot = 0, track = 0;
  wchar_t mark = GetText(kMarker)[0];
  if (text[q] == L':') {
    q = Skip(text, q + 1);
    // The marker ends the reference too, so it is not taken for a part of the depot's name. With
    // an empty marker text the list simply ends one place earlier.
    wchar_t stops[4] = {L')', L',', mark, 0};
    int len = 0;
    depot = ReadDepRef(text + q, stops, c, 782, 783, &track, &len);
    if (!depot) return c->quiet ? Drop(text, c) : LCP_DEPOT;
    // The bit must come from the marker character alone, so whatever the chooser returned in it is
    // removed.
    track &= ~kMarkBit;
    p = q + len;
    while (p > q && IsBlankCh(text[p - 1])) p--;
    q = Skip(text, p);
  }
  // p moves on only when a marker is found; blanks in front of something else stay unread.
  if (mark && text[q] == mark) {
    track |= kMarkBit;
    p = q + 1;
  }
  out[0] = time;
  out[1] = depot;
  out[2] = track;
  out[3] = uint32_t(c->slot);
  return p;
}

int ParseLcSpeed(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (!KindAllows(c, LCK_TP, LCK_DWX)) return Msg(c, LCP_VMAX, 776, text, 21073);
  int p = 0, start = Skip(text, 0);
  std::wstring num = NumberSpan(text, &p, 10);
  int v = num.empty() ? -1 : ParseMilli(num.c_str());
  // The limits apply to the result of ParseMilli; a missing number becomes -1 and is refused with
  // the same message.
  if (v < 1 || v > 600000) return Msg(c, LCP_VMAX, 777, text + start, 21075);
  out[0] = uint32_t(v);
  return p;
}

int ParseLcSigned(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (!KindAllows(c, LCK_TP, LCK_DWX)) return Msg(c, LCP_SIGNED, 771, text, 21025);
  int start = Skip(text, 0);
  wchar_t* end = nullptr;
  long v = wcstol(text + start, &end, 0);  // "%i": decimal, 0x hexadecimal, 0 octal
  if (end == text + start || v < -199 || v > 199) return Msg(c, LCP_SIGNED, 772, text + start, 21026);
  // Negative values are stored in two's complement, and the formatter casts the word back to
  // int32_t.
  out[0] = uint32_t(int32_t(v));
  return int(end - text);
}

int ParseLcWait(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (!KindAllows(c, LCK_TP, LCK_DWX)) return Msg(c, LCP_STOP_WAIT, 742, text, 21097);
  int start = Skip(text, 0), used = 0;
  // StrToTime is called only on a digit. Otherwise used stays 0, which marks the value as missing;
  // 86400 seconds, one full day, is still allowed.
  int v = IsDigitCh(text[start]) ? StrToTime(text + start, &used) : 0;
  if (used == 0 || v < 0 || v > 86400) return Msg(c, LCP_STOP_WAIT, 743, text + start, 21098);
  out[0] = uint32_t(v);
  return start + used;
}

int ParseLcHold(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (c->kind != LCK_DWX) return Msg(c, LCP_HOLD, 768, text, 21055);
  static const uint32_t kValues[3] = {0, 1, 3};
  return ParseChoice(text, out, c, kHoldLetters, kValues, LCP_HOLD, 769, 21079);
}

int ParseLcDepot(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  // Quiet reading leaves out the message here, but the negative code still ends the whole parse,
  // unlike the entries dropped by ParseLcTimed.
  if (c->kind != LCK_DWX) return c->quiet ? LCP_DEPOT_SETTING : Msg(c, LCP_DEPOT_SETTING, 751, text, 21055);
  int p = Skip(text, 0);
  int k = LetterIndex(kDepotLetters, text[p], 3);
  if (k < 0) return c->quiet ? LCP_DEPOT_SETTING : Msg(c, LCP_DEPOT_SETTING, 752, text + p, 21095);
  static const uint32_t kValues[3] = {0, 1, 3};
  uint32_t w = kValues[k];
  p++;
  out[0] = w;
  int q = Skip(text, p);
  // Only the second and third letters can name a depot track; behind the first one a ':' is left
  // unread.
  if (k > 0 && text[q] == L':') {
    q = Skip(text, q + 1);
    int len = 0;
    uint32_t track = 0;
    uint32_t depot = ReadDepRef(text + q, L"),", c, 746, 747, &track, &len);
    p = q + len;
    while (p > q && IsBlankCh(text[p - 1])) p--;
    if (depot) {
      out[0] = w | 4;
      out[1] = depot;
      out[2] = track & ~kMarkBit;
    } else if (!c->quiet) {
      return LCP_DEPOT;
    }
  }
  return p;
}

int ParseLcDecision(const wchar_t* text, uint32_t* out, LcParseCtx* c) {
  if (c->kind != LCK_DWX) return Msg(c, LCP_DECISION, 740, text, 21107);
  int p = 0, v = ReadBit(text, &p);
  if (v < 0) return Msg(c, LCP_DECISION, 741, text + Skip(text, 0), 21108);
  // The first word is fixed at 1, the decision is in the second; the formatter uses the second
  // word only behind a 1.
  out[0] = 1;
  out[1] = uint32_t(v);
  return p;
}

// ---- the parser

namespace {

// A reader gets the text behind the operator, writes its words to the buffer and returns the
// characters consumed, or a code below 0 that ends the parse.
typedef int (*LcReader)(const wchar_t*, uint32_t*, LcParseCtx*);

int PartIndex(uint32_t flag) {
  for (int k = 0; k < kParts; k++)
    if (kStorageOrder[k] == flag) return k;
  return -1;
}

// ReadOptions calls the result without a null test, so every flag in kLetterFlags needs a case
// here.
LcReader ReaderOf(uint32_t flag) {
  switch (flag) {
    case LCF_TIMES: return ParseLcTimes;
    case LCF_CHANCE: return ParseLcChance;
    case LCF_VALUES: return ParseLcValues;
    case LCF_KIND_MASK: return ParseLcKindMask;
    case LCF_CAT_MASK: return ParseLcCatMask;
    case LCF_STATE_MASK: return ParseLcStateMask;
    case LCF_COUNT_CMP: return ParseLcCountCmp;
    case LCF_LEN_CMP: return ParseLcLengthCmp;
    case LCF_NEXT_LIN: return ParseLcNextLine;
    case LCF_LEN_RANGE: return ParseLcLenRange;
    case LCF_KIND: return ParseLcKind;
    case LCF_CAT: return ParseLcCat;
    case LCF_SETTING: return ParseLcSetting;
    case LCF_NUMBER: return ParseLcNumber;
    case LCF_RATE1:
    case LCF_RATE2: return ParseLcRate;
    case LCF_SWITCH08: return ParseLcSwitchB8;
    case LCF_SWITCH04: return ParseLcSwitchB4;
    case LCF_DEPARTURES:
    case LCF_TRIPS: return ParseLcTimed;
    case LCF_VMAX: return ParseLcSpeed;
    case LCF_SIGNED: return ParseLcSigned;
    case LCF_STOP_WAIT: return ParseLcWait;
    case LCF_HOLD: return ParseLcHold;
    case LCF_DEPOT: return ParseLcDepot;
    case LCF_DECISION: return ParseLcDecision;
    default: return nullptr;
  }
}

/** Words a reader wrote for its part (a timed group counts its four words). */
int PartWords(uint32_t flag, const uint32_t* w) {
  // Has to agree with what the readers write: too small a count would cut the part, too large a
  // one would store words that nobody set.
  switch (flag) {
    case LCF_TIMES: return 1 + 3 * int(w[0]);
    case LCF_VALUES: return 1 + int(w[0]);
    case LCF_CHANCE:
    case LCF_COUNT_CMP:
    case LCF_LEN_CMP:
    case LCF_DECISION: return 2;
    case LCF_DEPARTURES:
    case LCF_TRIPS: return 4;
    // The depot and track words exist only when bit 4 is set.
    case LCF_DEPOT: return (w[0] & 4) ? 3 : 1;
    default: return 1;
  }
}

/** Message and text of a selection part given twice. */
void RepeatedSel(uint32_t flag, int* no, int* textId) {
  switch (flag) {
    case LCF_TIMES: *no = 857, *textId = 21033; break;
    case LCF_VALUES: *no = 757, *textId = 21089; break;
    case LCF_KIND_MASK: *no = 787, *textId = 21034; break;
    case LCF_CAT_MASK: *no = 788, *textId = 21035; break;
    case LCF_STATE_MASK: *no = 805, *textId = 21036; break;
    case LCF_CHANCE: *no = 886, *textId = 21100; break;
    case LCF_COUNT_CMP: *no = 827, *textId = 21103; break;
    default: *no = 830, *textId = 21104; break;
  }
}

/** One entry as it is read: its lines, flags and part words by storage position. */
struct Entry {
  std::vector<uint32_t> lins;
  uint32_t flags = 0;
  // Indexed like kStorageOrder, so Write stores the parts in the fixed order however the options
  // were ordered in the text.
  std::vector<uint32_t> part[kParts];
  // Set while the entry is still being read; it is then read to its end but not written.
  bool drop = false;

  int Size() const {
    // The 2 covers the line count and the flag word. One line with a plain number takes 4 words:
    // 1, the line, the flags and the number.
    int n = 2 + int(lins.size());
    for (int k = 0; k < kParts; k++)
      if (flags & kStorageOrder[k])
        n += int(part[k].size()) + ((kStorageOrder[k] & (LCF_DEPARTURES | LCF_TRIPS)) ? 1 : 0);
    return n;
  }
  // Needs room for Size() words at the target. Both functions have to change together, since the
  // caller checks the space with Size() alone.
  void Write(uint32_t* at) const {
    *at++ = uint32_t(lins.size());
    for (uint32_t l : lins) *at++ = l;
    *at++ = flags;
    for (int k = 0; k < kParts; k++) {
      if (!(flags & kStorageOrder[k])) continue;
      // Timed parts are collected as bare groups; their number is written in front because the
      // groups themselves do not show where they end.
      if (kStorageOrder[k] & (LCF_DEPARTURES | LCF_TRIPS)) *at++ = uint32_t(part[k].size() / 4);
      for (uint32_t w : part[k]) *at++ = w;
    }
  }
};

/** Reads the options of one entry from after its '('; the position behind ')' or a code below 0. */
int ReadOptions(const wchar_t* text, int pos, Entry* e, LcParseCtx* c) {
  for (;;) {
    pos = Skip(text, pos);
    // The comma between options may be missing, and a closing ')' may follow it.
    if (text[pos] == L',') pos = Skip(text, pos + 1);
    if (text[pos] == L')') return pos + 1;
    const wchar_t* at = text + pos;
    wchar_t letter = text[pos];
    uint32_t flag = LinCondFlagOfLetter(letter);
    // The end of the text has no flag either, so a missing ')' is reported here and the loop
    // cannot run past the text.
    if (!flag)
      return Own(c, LCP_SYNTAX, 849, at, Fmt(L"%ls: \"%6ls...\"", GetText(21031), at));
    pos++;
    bool timed = flag & (LCF_DEPARTURES | LCF_TRIPS);
    if ((flag & LCF_SELECTION) && (e->flags & flag)) {
      int no, textId;
      RepeatedSel(flag, &no, &textId);
      return Own(c, LCP_REPEATED_SEL, no, at, textId);
    }
    // Hold and depot options exclude each other, and each may stand only once, so either order of
    // the two is refused.
    if (flag == LCF_HOLD && (e->flags & (LCF_HOLD | LCF_DEPOT))) return Own(c, LCP_HOLD, 770, at, 21094);
    if (flag == LCF_DEPOT && (e->flags & (LCF_HOLD | LCF_DEPOT)))
      return Own(c, LCP_DEPOT_SETTING, 750, at, 21094);
    // Noted now but reported after the operator: when that is missing as well, the missing
    // operator is the message given.
    bool repeated = (flag & LCF_ACTIONS) && !timed && (e->flags & flag);
    // A timed letter without a digit means slot 1.
    int slot = 1;
    if (timed && text[pos] >= L'0' && text[pos] <= L'6') slot = text[pos++] - L'0';
    pos = Skip(text, pos);
    const wchar_t* opAt = text + pos;
    int used = 0;
    uint32_t op = ParseOpToken(text + pos, &used);
    if (op == SIGT_NONE) return Own(c, LCP_NO_OP, 799, opAt, 21066);
    if (repeated) return Own(c, LCP_REPEATED_ACTION, 850, at, Fmt(L"%ls: \"%lc=\"", GetText(21000), (wint_t)letter));
    pos += used;

    c->letter = letter;
    c->op = op;
    c->slot = slot;
    // The pointer stays valid during the options because all lines of the entry were read before
    // them.
    c->lins = e->lins.data();
    c->nLins = int(e->lins.size());
    c->drop = 0;
    // Large enough for the longest value, a full list of time windows with its count.
    uint32_t w[1 + 3 * LINCOND_MAX_ITEMS + 4];
    int r = ReaderOf(flag)(text + pos, w, c);
    if (r < 0) return r;
    bool compare = flag & (LCF_COUNT_CMP | LCF_LEN_CMP);
    // The operator is judged after the value, so a faulty value gets its own message first. Only
    // the two compares take more than '='.
    bool opOk = op == LCOP_EQ || (compare && (op == LCOP_NE || op == LCOP_LT || op == LCOP_LE || op == LCOP_GT ||
                                              op == LCOP_GE));
    if (!opOk) return Own(c, LCP_WRONG_OP, 826, opAt, 21078);
    pos += r;
    // The part is not stored, but the remaining options are still read, so a syntax error behind
    // it still ends the parse.
    if (c->drop) {
      e->drop = true;
      continue;
    }
    std::vector<uint32_t>& part = e->part[PartIndex(flag)];
    if (timed) {
      // A slot may occur once per letter, and slot 0 tolerates no other group beside it: 1 with 2
      // is fine, 0 with 2 is refused.
      for (size_t g = 0; g + 3 < part.size(); g += 4)
        if (part[g + 3] == w[3] || part[g + 3] == 0 || w[3] == 0)
          return Own(c, LCP_REPEATED_ACTION, flag == LCF_DEPARTURES ? 841 : 842, at,
                     flag == LCF_DEPARTURES ? 21010 : 21011);
      part.insert(part.end(), w, w + 4);
    } else {
      // The buffer does not say how many words were written, so PartWords works it out from the
      // words.
      part.assign(w, w + PartWords(flag, w));
    }
    e->flags |= flag;
  }
}

}  // namespace

// Returns the number of words written to target, 0 for an empty text, or a code below 0. The
// target needs room for LINCOND_MAX words, and after an error it may already hold entries read
// before it.
int ParseLinCondEx(const wchar_t* text, uint32_t* target, int kind, int quiet, int len2, const uint32_t* list2,
                   TextMsg* msg) {
  if (!text) return 0;
  if (!target) return LCP_FULL;
  LcParseCtx ctx = {text, kind, quiet, msg, 0, 0, 1, nullptr, 0, 0};
  LcParseCtx* c = &ctx;
  int total = 0, pos = 0;
  // Both grow together, one element per written entry, so a word position can be turned back into
  // a text position for a message.
  std::vector<int> entryWord, entryPos;  // where each written entry starts in the words and in the text

  for (;;) {
    while (IsBlankCh(text[pos]) || text[pos] == L',') pos++;
    if (!text[pos]) break;
    const wchar_t* entryAt = text + pos;
    Entry e;

    // Line names joined by '+'.
    for (;;) {
      pos = Skip(text, pos);
      const wchar_t* at = text + pos;
      uint32_t id = 0;
      std::wstring name;
      int r = ReadName(at, &id, &name);
      if (r == 0) return Own(c, LCP_SYNTAX, 856, at, Fmt(L"%ls: \"%6ls...\"", GetText(21031), at));
      if (r < 0) {
        if (!quiet) NameMsg(c, r, at);
        return LCP_SYNTAX;
      }
      // In quiet reading the unknown id still goes into the list so that reading can continue;
      // drop keeps the entry from being written.
      if (id == LIN_ID_UNKNOWN) {
        if (quiet) {
          e.drop = true;
        } else {
          id = OfferLin(c, name, at);
          if (!id) return LCP_SYNTAX;
        }
      }
      e.lins.push_back(id);
      pos = Skip(text, pos + r);
      if (text[pos] != L'+') break;
      // Tested at the '+', so exactly LINCOND_MAX_ITEMS lines are accepted and one more is refused
      // before it is read.
      if (int(e.lins.size()) >= LINCOND_MAX_ITEMS) return Own(c, LCP_TOO_MANY_LINS, 759, text + pos, 21086);
      pos++;
    }
    if (!quiet && e.lins.size() >= 2) {
      for (size_t i = 0; i < e.lins.size(); i++) {
        if (e.lins[i] == 0) return Own(c, LCP_LIN_COMBINATION, 760, entryAt, 21087);
        for (size_t j = 0; j < i; j++)
          if (e.lins[j] == e.lins[i]) {
            wchar_t name[LIN_NAME_MAX + 1];
            GetLinName(e.lins[i], name, 0);
            return Own(c, LCP_LIN_COMBINATION, 761, entryAt, Fmt(L"%ls: \"%ls\"", GetText(21088), name));
          }
      }
    }

    pos = Skip(text, pos);
    if (text[pos] == L'(') {
      pos = ReadOptions(text, pos + 1, &e, c);
      if (pos < 0) return pos;
    }

    if (!quiet) {
      uint32_t last = e.lins.back();
      bool sel = e.flags & LCF_SELECTION;
      if (kind == LCK_DWX && !(e.flags & LCF_ACTIONS)) return Own(c, LCP_NO_ACTION, 852, entryAt, 21037);
      if ((kind == LCK_PLAIN || (kind == LCK_RP && !(e.flags & LCF_NEXT_LIN))) && last == 0 && !sel)
        return Own(c, LCP_ANY_NO_SEL, 868, entryAt, 21030);
      if (kind == LCK_TP && last == 0 && e.flags == 0) return Own(c, LCP_EMPTY_TP, 855, entryAt, 21048);
    }
    if (!e.drop) {
      int size = e.Size();
      // The space is checked before writing, so an entry is stored whole or not at all.
      if (total + size > LINCOND_MAX) return Own(c, LCP_FULL, 851, entryAt, 21016);
      e.Write(target + total);
      entryWord.push_back(total);
      entryPos.push_back(int(entryAt - text));
      total += size;
    }
  }

  if (quiet || total == 0) return total;
  // Entries that would select the same trains as an earlier list or as each other.
  auto check = [&](const uint32_t* l1, int n1, int from2) {
    // had tells whether a message was kept before this check; the position of such an older
    // message must not be changed.
    int had = msg ? msg->no : 0, at2 = -1;
    int r = CheckLinCondConflictsEx(l1, n1, target + from2, total - from2, msg, &at2);
    if (r && msg && !had && msg->no && at2 >= 0) {
      // at2 counts from from2, while entryWord counts from the start of target: with from2 4 and
      // at2 3 the entry that starts at word 7 is looked for.
      for (size_t i = 0; i < entryWord.size(); i++)
        if (entryWord[i] == from2 + at2) msg->pos = entryPos[i];
    }
    return r;
  };
  if (len2 > 0 && list2) {
    // The caller's list goes first, so an entry for any line in it collides with new entries for
    // particular lines, but not the other way round.
    int r = check(list2, len2, 0);
    if (r) return r;
  }
  if (kind != LCK_PLAIN) {
    // Compares each entry with all later ones. Since the earlier entry plays list 1, "*" before a
    // particular line can conflict, while "*" behind it serves as the remainder.
    for (size_t i = 0; i + 1 < entryWord.size(); i++) {
      int r = check(target + entryWord[i], entryWord[i + 1] - entryWord[i], entryWord[i + 1]);
      if (r) return r;
    }
  }
  return total;
}

int ParseLinCond(const wchar_t* text, uint32_t* target, int kind, int quiet, int len2, const uint32_t* list2) {
  return ParseLinCondEx(text, target, kind, quiet, len2, list2, nullptr);
}

// ---- the formatter

namespace {

/** The text being written, with the places where it may be cut: after every name, part and separator. */
struct Out {
  std::wstring text;
  // Starts with 0, so that in the smallest case the cut mark can stand alone.
  std::vector<size_t> cuts{0};
  void Put(const std::wstring& s) {
    text += s;
    cuts.push_back(text.size());
  }
};

std::wstring TimeText(uint32_t t, int flags) {
  wchar_t buf[2048];
  // A time that cannot be written becomes "?", so the text around it stays complete.
  if (TimeMaskText(t, buf, 2048, flags)) return L"?";
  return buf;
}

/** A depot-track reference (name, ':' and the track without padding); "?" when the depot cannot be named. */
std::wstring DepRef(uint32_t depot, uint32_t track) {
  wchar_t name[128] = L"";
  // The name function takes the track as a negative number, without the marker bit in bit 15.
  int t = -int(track & 0x7FFF);
  if (gDepName && gDepName(depot, t, name, nullptr) == 0) {
    name[127] = 0;
    // Drops the leading blanks of the name, so the reference follows its ':' directly.
    return name + SkipBlanks(name);
  }
  return track ? Fmt(L"?:%u", track & 0x7FFF) : std::wstring(L"?");
}

std::wstring Letter(uint32_t flag) { return std::wstring(1, LinCondLetter(flag)); }

/** Time windows, each from-to with its repetition; a last window of whole days by its day names alone. */
std::wstring TimesText(const uint32_t* part) {
  uint32_t c = part[0];
  const uint32_t* w = part + 1;
  std::wstring s = Letter(LCF_TIMES) + L"=";
  for (uint32_t i = 0; i < c; i++) {
    if (i) s += L" +";
    // Whole days read back from their names only as the last window: the names would take in a '+' after them.
    uint32_t from = w[3 * i], days = from >> 24;
    // The counterpart of the weekday form in ParseLcTimes: start at midnight, no repetition, and
    // an end at midnight after the last day, such as 0x03000000 to 0x06000000. Masks 0 and 127 are
    // written with times instead.
    bool wholeDays = (from & 0xFFFFFF) == 0 && w[3 * i + 2] == 0 && days != 0 && days != 127 &&
                     w[3 * i + 1] == RotateDays(days) << 24;
    if (wholeDays && i + 1 == c) {
      s += TimeText(w[3 * i], TMT_DAYS_ONLY);
      continue;
    }
    s += TimeText(w[3 * i], 0) + L"-" + TimeText(w[3 * i + 1], 0);
    uint32_t rep = w[3 * i + 2];
    // Back from seconds to the minutes of the notation: 1200 and 300 give "(20, 5)".
    if (rep) s += Fmt(L"(%d, %d)", int(rep >> 16) / 60, int(rep & 0xFFFF) / 60);
  }
  return s;
}

std::wstring ValuesText(const uint32_t* part) {
  uint32_t c = part[0];
  std::wstring s = Letter(LCF_VALUES) + L"=";
  // Moves on by three words for a range and by one for a value, matching the form ParseLcValues
  // stores.
  for (uint32_t i = 1; i <= c;) {
    if (i > 1) s += L"+";
    if (i + 2 <= c && part[i + 1] == kRangeMark) {
      s += Fmt(L"%u-%u", part[i], part[i + 2]);
      i += 3;
    } else {
      s += Fmt(L"%u", part[i]);
      i++;
    }
  }
  return s;
}

std::wstring MaskText(uint32_t flag, uint32_t mask, int n, wchar_t (*letter)(uint32_t)) {
  std::wstring s = Letter(flag) + L"=";
  for (int k = 1; k <= n; k++)
    if (mask & (1u << (k - 1))) s += letter(uint32_t(k));
  return s;
}

std::wstring StateText(uint32_t mask) {
  wchar_t sep = TextChar(kStateLetters, 0), mark = GetText(kMarker)[0];
  std::wstring items[8];
  int n = 0;
  // The index k counts from 1 because character 0 of the language text is the separator.
  auto item = [&](bool neg, int k, bool marked) {
    std::wstring s;
    if (neg) s += L'-';
    s += TextChar(kStateLetters, k);
    if (marked) s += mark;
    items[n++] = s;
  };
  if (mask & 0x01) item(false, 1, false);
  if (mask & 0x02) item(false, 1, true);
  if (mask & 0x04) item(false, 2, false);
  if (mask & 0x08) item(false, 2, true);
  if (mask & 0x10) item(false, 3, false);
  if (mask & 0x20) item(true, 3, false);
  if (mask & 0x40) item(false, 4, false);
  if (mask & 0x80) item(true, 4, false);
  // A mask of 0 still writes "S=" with no items: leaving the part out, as the plain rule would, reads back
  // as an entry without it, so the entry's flag for the part and its word are lost on the way round.
  std::wstring s = Letter(LCF_STATE_MASK) + L"=";
  for (int i = 0; i < n; i++) {
    // The separator is left out when the language text is empty; the parser reads the items
    // without it too.
    if (i && sep) s += sep;
    s += items[i];
  }
  return s;
}

std::wstring CmpText(uint32_t flag, const uint32_t* cmp, uint32_t scale) {
  // An upper half of 0 means a single number: 0x00A00060 with scale 32 gives "3-5", 0x60 gives
  // "3".
  uint32_t a = (cmp[1] & 0xFFFF) / scale, b = (cmp[1] >> 16) / scale;
  std::wstring s = Letter(flag) + OpText(cmp[0]) + Fmt(L"%u", a);
  if (b) s += Fmt(L"-%u", b);
  return s;
}

std::wstring NumberText(uint32_t w) {
  std::wstring s = Letter(LCF_NUMBER) + L"=";
  if (w & 0x40000000) {
    uint32_t n = w - 0x40000000;
    // The start value the parser assumes without ":n" is left out, so 0x40000001 is written as the
    // keyword alone.
    s += n == 1 ? std::wstring(GetText(kKeywordLow)) : Fmt(L"%ls:%u", GetText(kKeywordLow), n);
  } else if (w & 0x20000000) {
    uint32_t n = w - 0x20000000;
    s += n == 99999 ? std::wstring(GetText(kKeywordHigh)) : Fmt(L"%ls:%u", GetText(kKeywordHigh), n);
  } else {
    s += Fmt(L"%u", w);
  }
  return s;
}

std::wstring ChoiceText(uint32_t flag, int lettersId, int k) {
  wchar_t ch = TextChar(lettersId, k);
  return Letter(flag) + L"=" + std::wstring(1, ch ? ch : L'?');
}

std::wstring TimedGroup(uint32_t flag, const uint32_t* g) {
  // The slot is written even if it is 1, although the parser would assume that value.
  std::wstring s = Letter(flag) + Fmt(L"%u=", g[3]);
  if (((g[0] >> 16) & 0xFF) == 24) return s + std::wstring(1, GetText(kClearLetter)[0]);
  s += TimeText(g[0], 0);
  // Depot 0 means that no reference was given; the marker below does not depend on it.
  if (g[1]) s += L":" + DepRef(g[1], g[2]);
  if (g[2] & kMarkBit) s += GetText(kMarker)[0];
  return s;
}

/** The parts of one entry in the formatter's order; noBlank marks the parts no blank follows. */
void PartTexts(const uint32_t* e, const LinCondParts& p, std::vector<std::wstring>* parts, std::vector<bool>* noBlank) {
  // Keeps both lists the same length; FormatLinCond reads them with one index.
  auto add = [&](const std::wstring& s, bool tight = false) {
    parts->push_back(s);
    noBlank->push_back(tight);
  };
  wchar_t buf[32];
  if (p.times >= 0) add(TimesText(e + p.times));
  if (p.chance >= 0) {
    uint32_t q = e[p.chance], pp = e[p.chance + 1];
    // A base of 100 is written as a percentage, which the parser turns back into the same two
    // words.
    add(Letter(LCF_CHANCE) + (q == 100 ? Fmt(L"=%u%%", pp) : Fmt(L"=%u:%u", pp, q)));
  }
  if (p.values >= 0) add(ValuesText(e + p.values));
  if (p.kindMask >= 0) add(MaskText(LCF_KIND_MASK, e[p.kindMask], 3, ZugArtChar));
  if (p.catMask >= 0) add(MaskText(LCF_CAT_MASK, e[p.catMask], 10, ZugKatChar));
  if (p.stateMask >= 0) add(StateText(e[p.stateMask]));
  if (p.countCmp >= 0) add(CmpText(LCF_COUNT_CMP, e + p.countCmp, 1));
  if (p.lenCmp >= 0) add(CmpText(LCF_LEN_CMP, e + p.lenCmp, 32));

  if (p.nextLin >= 0) {
    wchar_t name[LIN_NAME_MAX + 1];
    GetLinName(e[p.nextLin], name, 0);
    add(Letter(LCF_NEXT_LIN) + L"=" + name);
  }
  if (p.lenRange >= 0) add(Letter(LCF_LEN_RANGE) + Fmt(L"=%u-%u", e[p.lenRange] & 0xFFFF, e[p.lenRange] >> 16));
  if (p.kind >= 0) add(Letter(LCF_KIND) + L"=" + std::wstring(1, ZugArtChar(e[p.kind])));
  if (p.cat >= 0) add(Letter(LCF_CAT) + L"=" + std::wstring(1, ZugKatChar(e[p.cat])));
  // The text has the number before the setting although the entry stores them the other way round;
  // the offsets in p make the order here independent of the storage.
  if (p.number >= 0) add(NumberText(e[p.number]));
  if (p.setting >= 0) {
    uint32_t w = e[p.setting];
    // Reverses the 1, 4, 2 of ParseLcSetting. Bit 1 wins over bit 4, and everything else shows as
    // the third letter.
    add(ChoiceText(LCF_SETTING, kSettingLetters, (w & 1) ? 0 : (w & 4) ? 1 : 2));
  }
  if (p.rate1 >= 0) {
    FormatCenti(buf, int(e[p.rate1]));
    add(Letter(LCF_RATE1) + L"=" + buf);
  }
  if (p.rate2 >= 0) {
    FormatCenti(buf, int(e[p.rate2]));
    add(Letter(LCF_RATE2) + L"=" + buf);
  }
  if (p.sw08 >= 0) add(Letter(LCF_SWITCH08) + Fmt(L"=%d", int(e[p.sw08])));
  if (p.sw04 >= 0) add(Letter(LCF_SWITCH04) + Fmt(L"=%d", int(e[p.sw04])));
  for (uint32_t flag : {LCF_DEPARTURES, LCF_TRIPS}) {
    int at = flag == LCF_DEPARTURES ? p.departures : p.trips;
    if (at < 0) continue;
    // Each group becomes an option of its own with the letter repeated; group g starts 1 + 4 * g
    // words behind the count.
    for (uint32_t g = 0; g < e[at]; g++) add(TimedGroup(flag, e + at + 1 + 4 * g));
  }
  if (p.vmax >= 0) {
    FormatMilli(buf, int(e[p.vmax]));
    add(Letter(LCF_VMAX) + L"=" + buf);
  }
  if (p.signedV >= 0) add(Letter(LCF_SIGNED) + Fmt(L"=%d", int32_t(e[p.signedV])), true);
  if (p.stopWait >= 0) {
    TimeToStr(buf, int(e[p.stopWait]));
    add(Letter(LCF_STOP_WAIT) + L"=" + buf, true);
  }
  if (p.hold >= 0) {
    uint32_t w = e[p.hold];
    add(ChoiceText(LCF_HOLD, kHoldLetters, w == 0 ? 0 : w == 1 ? 1 : 2));
  }
  if (p.depot >= 0) {
    // The low two bits are the setting; bit 4 only tells that a reference follows.
    uint32_t w = e[p.depot], base = w & 3;
    std::wstring s = ChoiceText(LCF_DEPOT, kDepotLetters, base == 0 ? 0 : base == 1 ? 1 : 2);
    if ((w & 4) && e[p.depot + 1]) s += L":" + DepRef(e[p.depot + 1], e[p.depot + 2]);
    add(s);
  }
  if (p.decision >= 0) {
    // A first word other than 1 is shown as decision 1, without looking at the second word.
    uint32_t v = e[p.decision] != 1 ? 1 : e[p.decision + 1];
    add(Letter(LCF_DECISION) + (v ? L"=1" : L"=0"));
  }
}

}  // namespace

// Builds the whole text first and then fits it into the buffer. Returns 0 when all of it was
// written, 1 for an unusable buffer or a text that had to be cut, and 2 for a damaged list; size
// counts the terminator.
int FormatLinCond(wchar_t* buf, int size, const uint32_t* list, int lineBreaks, int len) {
  if (!buf || size < 1) return 1;
  buf[0] = 0;
  if (len < 1 || !list) return 0;
  Out out;
  int result = 0;
  for (int i = 0; i < len;) {
    const uint32_t* e = list + i;
    LinCondParts p;
    int size1 = LinCondLayout(e, len - i, NV_CURRENT, 1, &p);
    if (size1 < 0) {
      result = 2;  // a damaged rest: say so rather than end as if the list ended here
      break;
    }
    bool last = i + size1 >= len;
    for (int k = 0; k < p.n; k++) {
      wchar_t name[LIN_NAME_MAX + 1];
      GetLinName(e[1 + k], name, 0);
      out.Put((k ? L"+" : L"") + std::wstring(name));
    }
    // An entry without flags is written as its line names alone, without brackets.
    if (p.flags) {
      std::vector<std::wstring> parts;
      std::vector<bool> noBlank;
      PartTexts(e, p, &parts, &noBlank);
      out.Put(L"(");
      for (size_t k = 0; k < parts.size(); k++) {
        bool closing = k + 1 == parts.size();
        // Each piece includes the separator behind it, so a cut falls between options. The blank
        // after the comma appears only with line breaks, and not behind the parts marked in
        // noBlank.
        out.Put(parts[k] + (closing ? L")" : lineBreaks && !noBlank[k] ? L", " : L","));
      }
      // Closes the bracket when flags were set but none of them produced a text.
      if (parts.empty()) out.Put(L")");
    }
    if (!last)
      out.Put(lineBreaks ? L",\r\n" : L", ");
    else if (lineBreaks)
      out.Put(L"\r\n");
    i += size1;
  }

  if (result == 0 && out.text.size() < size_t(size)) {
    wmemcpy(buf, out.text.c_str(), out.text.size() + 1);
    return 0;
  }
  // Cut at the last place where the text and the cut mark still fit. The mark shows that something is missing
  // and does not read back, so a field holding the cut text is refused instead of storing a shorter list.
  if (result == 0) result = 1;
  std::wstring mark = GetText(kCutMark);
  // The cut places rise, so going backwards finds the longest beginning that fits. For a damaged
  // list the first try is everything written so far.
  for (size_t k = out.cuts.size(); k-- > 0;) {
    size_t at = out.cuts[k];
    if (at > out.text.size()) continue;
    std::wstring head = out.text.substr(0, at);
    // Sets the mark apart with a blank unless the beginning is empty or already ends with one.
    if (!head.empty() && !IsBlankCh(head.back())) head += L' ';
    head += mark;
    if (head.size() < size_t(size)) {
      wmemcpy(buf, head.c_str(), head.size() + 1);
      return result;
    }
  }
  return result;  // not even the mark fits: the text stays empty
}
