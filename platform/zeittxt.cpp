/** @file zeittxt.cpp Typed times of day and weekday sets: reading and writing them in the one form all dialogs use. */
#include "platform/zeittxt.h"

#include <climits>
#include <cwchar>
#include <string>

#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"

namespace {

// Text numbers: day names for reading and for day-masked times, the second accepted set, the long names.
const int kDayShort = 17020;  // + day: names of `TimeMaskText`, first set read
const int kDayAlt = 17030;    // + day: second set read
const int kDayLong = 17000;   // + day: names of `WochentageText`
const int kEveryDayLong = 17008;
const int kEveryDayShort = 17028;
const int kDayWordMax = 49;


/**
 * Where a day name ends: '-', '+', ')', ',', a blank, the end; a digit without a separator, else the separator;
 * and any other sign of the basic character set that no day name holds (a ';' between two names).
 */
bool DayWordEnd(wchar_t c, wchar_t sep) {
  if (c == 0 || c == L'-' || c == L'+' || c == L')' || c == L',' || IsBlankCh(c)) return true;
  if (sep ? c == sep : IsDigitCh(c)) return true;
  return c < 128 && !IsDigitCh(c) && !(c >= L'A' && c <= L'Z') && !(c >= L'a' && c <= L'z') && c != L'.';
}

/** A message of a nested reader is counted from that reader's start: move it to the caller's text. */
void ShiftNew(TextMsg* msg, int hadNo, int offset) {
  if (msg && !hadNo && msg->no && msg->pos >= 0) msg->pos += offset;
}

/** "%s: \"%s\"" of a text number and a quoted text. */
std::wstring Quoted(int textId, const std::wstring& what) {
  return std::wstring(GetText(textId)) + L": \"" + what + L"\"";
}

/** One day bit 0..6 on by one day, day 7 to day 1. */
uint32_t RotateDays(uint32_t mask) { return ((mask << 1) | (mask >> 6)) & 0x7F; }

/**
 * The names of a weekday set joined as the dialogs show them: single days and pairs by '+', runs of three or
 * more as the first day, '-' and the last. fits (may be null) is asked before each name with the length the
 * text would reach (its terminator and one separator counted); false stops with an empty answer.
 */
template <class Fits>
bool DayNames(uint32_t set, int base, std::wstring* out, Fits fits) {
  out->clear();
  int runStart = 0;
  for (int d = 1; d <= 7; d++) {
    bool in = set & (1u << (d - 1));
    bool nextIn = d < 7 && (set & (1u << d));
    if (!in) {
      runStart = 0;
      continue;
    }
    const wchar_t* name = GetText(base + d);
    if (!runStart) {
      if (!fits(out->size() + wcslen(name) + 2)) return false;
      if (!out->empty()) *out += L'+';
      *out += name;
      runStart = d;
    } else if (!nextIn) {
      if (!fits(out->size() + wcslen(name) + 2)) return false;
      *out += d == runStart + 1 ? L'+' : L'-';
      *out += name;
    }
  }
  return true;
}

}  // namespace

void ClearTextMsg(TextMsg* msg) {
  if (!msg) return;
  msg->no = 0;
  msg->pos = -1;
  msg->question = 0;
  msg->text[0] = 0;
}

int ReportTextMsg(TextMsg* msg, int no, int pos, const wchar_t* text) {
  if (!msg) {
    ErrorBoxText(no, text ? text : L"");
    return 0;
  }
  if (msg->no) return 0;  // the first fault is the one the user is told about
  msg->no = no;
  msg->pos = pos;
  msg->question = 0;
  int n = 0;
  if (text)
    for (; n < TEXT_MSG_CAP - 1 && text[n]; n++) msg->text[n] = text[n];
  msg->text[n] = 0;
  return 0;
}

int ShowTextMsg(const TextMsg* msg) {
  if (!msg || !msg->no) return 0;
  if (msg->question) return AskBox(msg->no, msg->text, 0);
  return ErrorBoxText(msg->no, msg->text);
}

int ParseWochentagEx(const wchar_t* text, int message, TextMsg* msg) {
  if (!text) return 0;
  wchar_t sep = GetZeitTrennz();
  int i = 0;
  while (IsBlankCh(text[i])) i++;
  int j = i;
  while (!DayWordEnd(text[j], sep)) j++;
  std::wstring word(text + i, size_t(j - i));
  if (word.size() <= size_t(kDayWordMax)) {
    for (int base : {kDayShort, kDayAlt})
      for (int d = 1; d <= 7; d++)
        if (StrCmpEx(word.c_str(), GetText(base + d), SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) return d;
  } else {
    word.resize(kDayWordMax);
  }
  if (message) ReportTextMsg(msg, 819, i, Quoted(21083, word).c_str());
  return 0;
}

int ParseWochentag(const wchar_t* text, int message) { return ParseWochentagEx(text, message, nullptr); }

int ParseWochentageEx(const wchar_t* text, int* consumed, int message, TextMsg* msg) {
  if (consumed) *consumed = 0;
  if (!text) return 0;
  wchar_t sep = GetZeitTrennz();
  int pos = 0, rangeStart = 0;
  uint32_t set = 0;
  for (;;) {
    while (IsBlankCh(text[pos])) pos++;
    int had = msg ? msg->no : 0;
    int d = ParseWochentagEx(text + pos, message, msg);
    ShiftNew(msg, had, pos);
    if (!d) return 0;
    if (rangeStart) {
      for (int k = rangeStart;; k = k % 7 + 1) {
        set |= 1u << (k - 1);
        if (k == d) break;
      }
    } else {
      set |= 1u << (d - 1);
    }
    while (IsBlankCh(text[pos])) pos++;
    while (!DayWordEnd(text[pos], sep)) pos++;
    while (IsBlankCh(text[pos])) pos++;
    wchar_t c = text[pos];
    if (c == 0 || c == L',' || c == L')' || (sep ? c == sep : IsDigitCh(c))) break;
    if (c == L'+') {
      pos++;
      rangeStart = 0;
    } else if (c == L'-') {
      pos++;
      rangeStart = d;
    } else {
      // A time after the days without the separator ("Mon-Fri 1:30") lacks the separator, not a join.
      const int why = sep && IsDigitCh(c) ? 21096 : 21084;
      if (message) ReportTextMsg(msg, 875, pos, Quoted(why, text + pos).c_str());
      return 0;
    }
  }
  if (consumed) *consumed = pos;
  return int(set);
}

int ParseWochentage(const wchar_t* text, int* consumed, int message) {
  return ParseWochentageEx(text, consumed, message, nullptr);
}

int ParseZeitEx(const wchar_t* text, const wchar_t* minField, const wchar_t* secField, int withSec, int messages,
                int* end, uint32_t* time, TextMsg* msg, int* rawEnd) {
  if (!text) text = L"";
  auto fail = [&](int code, int no, int pos, int textId) {
    if (messages) ReportTextMsg(msg, no, pos, GetText(textId));
    return code;
  };
  wchar_t sep = GetZeitTrennz();
  int h = 0, m = 0, s = 0, result = 0, timeStart = 0, timeEnd = 0;
  uint32_t mask = 127;

  if (minField) {
    // Each field holds its number alone: "1x" is no hour.
    int k = 0;
    if (!StrReadInt(text, k, h) || !StrRestBlank(text + k)) return fail(1, 341, 0, 8006);
    timeEnd = k;
    int j = 0;
    if (!StrReadInt(minField, j, m) || !StrRestBlank(minField + j)) return fail(2, 343, 0, 8006);
    j = 0;
    if (!secField || !StrReadInt(secField, j, s)) s = 0;
  } else {
    int i = 0;
    while (IsBlankCh(text[i])) i++;
    bool daysOnly = false;
    if (!IsDigitCh(text[i])) {
      int used = 0, had = msg ? msg->no : 0;
      int set = ParseWochentageEx(text + i, &used, messages, msg);
      ShiftNew(msg, had, i);
      if (!set) return 1;  // the weekday reader has told why
      mask = uint32_t(set);
      int k = i + used;
      while (k > i && IsBlankCh(text[k - 1])) k--;
      timeEnd = k;
      i += used;
      while (IsBlankCh(text[i])) i++;
      if (sep) {
        if (text[i] == sep)
          i++;
        else
          daysOnly = true;
      }
    }
    timeStart = i;
    if (!daysOnly) {
      int n = ParseTimeParts(text + i, &h, &m, withSec ? &s : nullptr);
      if (n == 0) {
        if (mask == 127) return fail(1, 356, i, 18028);
        daysOnly = true;
      } else {
        timeEnd = i + n;
      }
    }
    if (daysOnly) {
      h = m = s = 0;
      result = -1;
    }
  }

  if (h < 0 || h > 24) return fail(1, 342, timeStart, 18012);
  if (m < 0 || m > 59) return fail(2, 344, timeStart, 18011);
  if (s < 0 || s > 59) return fail(3, 348, timeStart, 18042);
  if (h == 24) {
    if (m != 0 || s != 0) return fail(2, 345, timeStart, 18013);
    h = 0;
    if (mask != 127) mask = RotateDays(mask);
  }
  if (time) *time = mask << 24 | uint32_t(h) << 16 | uint32_t(m) << 8 | uint32_t(s);
  if (rawEnd) *rawEnd = timeEnd;
  if (end) {
    wchar_t mark = GetText(19000)[0];
    int e = timeEnd;
    for (wchar_t c; (c = text[e]) != 0; e++)
      if (c == L',' || c == L'-' || c == L':' || (sep && c == sep) || c == mark || c == L'+' || c == L'[' ||
          c == L'(' || c == L')')
        break;
    *end = e;
  }
  return result;
}

int ParseZeit(const wchar_t* text, const wchar_t* minField, const wchar_t* secField, int withSec, int messages,
              int* end, uint32_t* time) {
  return ParseZeitEx(text, minField, secField, withSec, messages, end, time, nullptr, nullptr);
}

int WochentageText(uint32_t set, wchar_t* buf, int size) {
  if (!buf || size < 1) return 1;
  buf[0] = 0;
  if (size < 2) return 1;
  set &= 0x7F;
  if (set == 0) return 0;
  if (set == 127) {
    const wchar_t* all = GetText(kEveryDayLong);
    if (int(wcslen(all)) + 1 >= size) return 1;
    wcscpy(buf, all);
    return 0;
  }
  std::wstring out;
  if (!DayNames(set, kDayLong, &out, [&](size_t need) { return need <= size_t(size); })) return 1;
  wcscpy(buf, out.c_str());
  return 0;
}

int TimeMaskText(uint32_t time, wchar_t* buf, int size, int flags) {
  if (!buf || size < 1) return 1;
  wchar_t sep = GetZeitTrennz();
  int8_t dayByte = int8_t(time >> 24);
  std::wstring day;
  if (dayByte == 127) {
    if (flags & TMT_EVERY_DAY) day = GetText(kEveryDayShort);
  } else if (dayByte != 0) {
    DayNames(uint32_t(dayByte) & 0x7F, kDayShort, &day, [](size_t) { return true; });
  }
  // The separator parts the day names from the time; the day part alone carries none. The every-day
  // word always has it.
  if (!day.empty() && sep && (dayByte == 127 || !(flags & TMT_DAYS_ONLY))) day += sep;

  wchar_t hm[48] = L"", sec[16] = L"";
  if (!(flags & TMT_DAYS_ONLY)) {
    unsigned h = (time >> 16) & 0xFF, m = (time >> 8) & 0xFF, s = time & 0xFF;
    if (!(flags & TMT_NO_SECONDS) && s != 0) {
      if (sep)
        swprintf(sec, 16, L"%lc%02u", (wint_t)sep, s);
      else
        swprintf(sec, 16, L"%02u", s);
    }
    if (!sep)
      swprintf(hm, 48, L"%02u%02u", h, m);
    else if (flags & TMT_TWO_DIGIT)
      swprintf(hm, 48, L"%02u%lc%02u", h, (wint_t)sep, m);
    else
      swprintf(hm, 48, L"%u%lc%02u", h, (wint_t)sep, m);
  }
  if (day.size() + wcslen(hm) + wcslen(sec) + 6 > size_t(size)) return 1;
  std::wstring all = day + hm + sec;
  wcscpy(buf, all.c_str());
  return 0;
}
