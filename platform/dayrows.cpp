/** @file dayrows.cpp One day of a weekly timetable as 24 hour rows of text. */
#include "platform/dayrows.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/numtime.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/weektime.h"

namespace {

typedef unsigned char Byte;

const Byte kDayMask = 127;
const Byte kHourEnd = 254;
const Byte kDayEnd = 255;
const Byte kFlagB = 0x40;
const Byte kSecondByte = 0x80;

const TextId kTxtHour = 21001;
const TextId kTxtRef = 21006;
const TextId kTxtMinute = 21007;
const TextId kTxtOrder = 21008;
const TextId kTxtMarker = 21009;
const TextId kTxtSecond = 21072;
const TextId kTxtNumber = 8006;
const TextId kTxtMarkerChar = 21825;

/** One time of an hour row. */
struct Entry {
  int minute, second, toB;
};

/** Hours h1..h2 sharing one row's bytes. */
struct HourSpan {
  int h1, h2;
  std::vector<Byte> bytes;
};

/** The row's text within its capacity, even when the caller left it unterminated. */
std::wstring RowText(const DayRow& row) { return std::wstring(row, wcsnlen(row, DAY_ROW_CAP - 1)); }

size_t SkipBlanks(const std::wstring& t, size_t i) {
  while (i < t.size() && IsBlankCh(t[i])) i++;
  return i;
}

/** The row whose entries row h stands for, following '*' and '#'; -1 when that reaches above row 0. */
int ResolveRow(const DayRow* rows, int h) {
  int r = h;
  for (;;) {
    std::wstring t = RowText(rows[r]);
    size_t i = SkipBlanks(t, 0);
    wchar_t c = i < t.size() ? t[i] : 0;
    int back = c == L'*' ? 1 : c == L'#' ? 2 : 0;
    if (back == 0) return r;
    if (r < back) return -1;
    r -= back;
  }
}

/** Shows a row fault with the hour's label: "<hour> <h>: <what>: <detail>". */
void RowFault(MsgNo no, int h, TextId what, const wchar_t* detail) {
  std::wstring msg = std::wstring(GetText(kTxtHour)) + L" " + std::to_wstring(h) + L": " + GetText(what) + L": " + detail;
  ErrorBoxText(no, msg.c_str());
}

/**
 * Reads the entries of one row; 0 or a fault after its message. The marker is a row character like any
 * other, so it is looked for only behind a time.
 */
int ReadEntries(const std::wstring& t, int h, int markerMode, std::vector<Entry>* out) {
  const wchar_t marker = ListSepChar();
  size_t i = SkipBlanks(t, 0);
  while (i < t.size()) {
    int minute = 0, second = 0;
    int n = ParseTimeParts(t.c_str() + i, nullptr, &minute, &second);
    wchar_t detail[DAY_ROW_CAP + 16];
    if (n == 0) {
      swprintf(detail, DAY_ROW_CAP + 16, L"\"%6ls\"", t.c_str() + i);
      RowFault(864, h, kTxtNumber, detail);
      return DRF_NO_TIME;
    }
    // A sign read before a number with the separator set is no time of the hour either.
    if (minute < 0 || minute > 59) {
      swprintf(detail, 32, L"\"%d\"", minute);
      RowFault(862, h, kTxtMinute, detail);
      return DRF_MINUTE;
    }
    if (second < 0 || second > 59) {
      swprintf(detail, 32, L"\"%d:%02d\"", minute, second);
      RowFault(780, h, kTxtSecond, detail);
      return DRF_SECOND;
    }
    if (!out->empty()) {
      const Entry& prev = out->back();
      if (minute < prev.minute || (minute == prev.minute && second <= prev.second)) {
        swprintf(detail, 32, L"\"%d,%d\"", prev.minute, minute);
        RowFault(863, h, kTxtOrder, detail);
        return DRF_ORDER;
      }
    }
    i = SkipBlanks(t, i + size_t(n));
    int toB = 0;
    if (i < t.size() && t[i] == marker) {
      if (markerMode == 0) {
        swprintf(detail, 32, L"\"%d:%02d\"", minute, second);
        RowFault(865, h, kTxtMarker, detail);
        return DRF_MARKER;
      }
      toB = markerMode == 1;
      i = SkipBlanks(t, i + 1);
    }
    if (i < t.size() && t[i] == L',') i++;
    out->push_back(Entry{minute, second, toB});
  }
  return 0;
}

/**
 * The entry bytes of one row. A minute with one time at second 0 is its minute byte alone (flag on it);
 * several times in a minute, or one with seconds, follow a plain minute byte as second bytes.
 */
std::vector<Byte> EntryBytes(const std::vector<Entry>& entries) {
  std::vector<Byte> b;
  for (size_t k = 0; k < entries.size();) {
    size_t end = k;
    while (end < entries.size() && entries[end].minute == entries[k].minute) end++;
    const Entry& e = entries[k];
    if (end - k == 1 && e.second == 0) {
      b.push_back(Byte(e.minute | (e.toB ? kFlagB : 0)));
    } else {
      b.push_back(Byte(e.minute));
      for (size_t j = k; j < end; j++) b.push_back(Byte(kSecondByte | entries[j].second | (entries[j].toB ? kFlagB : 0)));
    }
    k = end;
  }
  return b;
}

}  // namespace

wchar_t ListSepChar() {
  const wchar_t* t = GetTextLen(kTxtMarkerChar) > 1 ? GetText(kTxtMarkerChar) : nullptr;
  return t && t[0] ? t[0] : L'?';
}

int ParseDayRows(const DayRow* rows, int* badRow, unsigned char* out, int markerMode, int* count) {
  std::vector<HourSpan> spans;
  bool aboveWritten = false;
  for (int h = 0; h < DAY_ROWS; h++) {
    if (badRow) *badRow = h;
    int r = ResolveRow(rows, h);
    if (r < 0) {
      ErrorBox(861, kTxtRef);
      return DRF_REF;
    }
    std::vector<Entry> entries;
    if (int rc = ReadEntries(RowText(rows[r]), h, markerMode, &entries)) return rc;
    if (entries.empty()) {
      aboveWritten = false;
      continue;
    }
    std::vector<Byte> bytes = EntryBytes(entries);
    // A row equal to the one directly above widens that hour entry instead of starting its own.
    if (aboveWritten && spans.back().bytes == bytes) {
      spans.back().h2 = h;
    } else {
      spans.push_back(HourSpan{h, h, bytes});
    }
    aboveWritten = true;
  }
  // 24 rows of at most 60 minutes with 60 seconds each stay within a slot (see SAZEIT_SLOT).
  int n = 0;
  out[n++] = kDayMask;
  for (const HourSpan& s : spans) {
    out[n++] = Byte(s.h1);
    if (s.h2 > s.h1) out[n++] = Byte(kSecondByte | s.h2);
    memcpy(out + n, s.bytes.data(), s.bytes.size());
    n += int(s.bytes.size());
    out[n++] = kHourEnd;
  }
  out[n++] = kDayEnd;
  out[n++] = 0;
  if (count) *count = n;
  return 0;
}

int DayGroupMask(const unsigned char* slots, int day) {
  if (!slots || day < 1 || day > 7) return 0;
  const unsigned char* own = slots + size_t(day - 1) * SAZEIT_SLOT;
  int mask = 1 << (day - 1);
  for (int d = 1; d <= 7; d++)
    if (d != day && SaZeitCmpDay(own, slots + size_t(d - 1) * SAZEIT_SLOT) < 2) mask |= 1 << (d - 1);
  return mask;
}
