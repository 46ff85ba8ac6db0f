/** @file timetab.cpp Weekly timetables as hour rows, schedule lists and the property copy. */
#include "network/timetab.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "network/condtxt.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "platform/weektime.h"
#include "platform/zeittxt.h"

namespace {

typedef unsigned char Byte;

const Byte kHourEnd = 254;
const Byte kDayEnd = 255;
const TextId kTxtNoTimes = 21720;
// A row stops taking entries here, so that the longest entry, its marker and a comma still fit.
const int kRowStopSeconds = 493;
const int kRowStopMinute = 496;
// Lines of the property copy read without a target of their own.
const int kScratchLine = COND_EXPORT_BUF;
// Hour rows of the seven days of a property copy.
const int kWeekRows = 7 * DAY_ROWS;

/** Second bytes (and the range byte behind an hour) have bit 7 set and are neither end byte. */
bool IsHighByte(Byte b) { return b >= 0x80 && b < kHourEnd; }

/** One hour entry h1..h2 of a day group; its entry bytes lie in [begin, end). */
struct HourSpan {
  int h1, h2;
  size_t begin, end;
};

/**
 * Reads the hour entry at pos, within limit bytes, and moves pos behind its 254; false at the end of the
 * group (255) or when the bytes run out first.
 */
bool NextHour(const Byte* s, size_t limit, size_t* pos, HourSpan* out) {
  size_t p = *pos;
  if (p >= limit || s[p] == kDayEnd) return false;
  out->h1 = s[p++];
  out->h2 = out->h1;
  if (p < limit && IsHighByte(s[p])) out->h2 = s[p++] & 0x7F;
  out->begin = p;
  while (p < limit && s[p] != kHourEnd) p++;
  if (p >= limit) return false;
  out->end = p;
  *pos = p + 1;
  return true;
}

/**
 * Calls fn(minute, second, toB, secondByte) for each switching moment of an hour entry: a minute byte
 * alone is one moment at second 0, else each of its second bytes is one.
 */
template <class Fn>
void ForEachMoment(const Byte* s, const HourSpan& e, Fn fn) {
  for (size_t q = e.begin; q < e.end;) {
    int minute = s[q] & 0x3F;
    size_t r = q + 1;
    if (r < e.end && IsHighByte(s[r])) {
      for (; r < e.end && IsHighByte(s[r]); r++) fn(minute, s[r] & 0x3F, (s[r] & 0x40) != 0, true);
    } else {
      fn(minute, 0, (s[q] & 0x40) != 0, false);
    }
    q = r;
  }
}

std::wstring RowEntry(int minute, int second, bool toB) {
  wchar_t buf[16];
  DayRowEntry(minute, second, toB, buf);
  return buf;
}

/** A text and a line end to the list-export file: 0 or the first error. */
int WriteListLine(const wchar_t* text) {
  if (int rc = FileWriteStr(text)) return rc;
  return FileWriteNL();
}

const Byte* Slot(const unsigned char* slots, int day) { return slots + size_t(day - 1) * SAZEIT_SLOT; }

}  // namespace

void DayRowEntry(int minute, int second, int toB, wchar_t out[16]) {
  wchar_t sep = GetZeitTrennz();
  if (second == 0)
    swprintf(out, 16, L"%u", unsigned(minute));
  else if (sep)
    swprintf(out, 16, L"%u%lc%02u", unsigned(minute), wint_t(sep), unsigned(second));
  else
    swprintf(out, 16, L"%02u%02u", unsigned(minute), unsigned(second));
  if (toB) {
    size_t n = wcslen(out);
    out[n] = ListSepChar();
    out[n + 1] = 0;
  }
}

void ForEachDayMoment(const unsigned char* day, void (*fn)(void* ctx, int hour, int minute, int second, int toB),
                      void* ctx) {
  size_t pos = 1;
  HourSpan e{};
  while (NextHour(day, SAZEIT_SLOT, &pos, &e))
    for (int h = e.h1; h <= e.h2; h++)
      ForEachMoment(day, e, [&](int minute, int second, bool toB, bool) { fn(ctx, h, minute, second, toB); });
}

int UnpackDayTimetable(const unsigned char* slots, int day, DayRow* rows) {
  for (int h = 0; h < DAY_ROWS; h++) rows[h][0] = 0;
  if (!slots || day < 1 || day > 7) return 0;
  const Byte* s = Slot(slots, day);
  size_t pos = 1;
  HourSpan e{};
  bool have = NextHour(s, SAZEIT_SLOT, &pos, &e);
  int count = 0;
  for (int h = 0; h < DAY_ROWS; h++) {
    while (have && e.h2 < h) have = NextHour(s, SAZEIT_SLOT, &pos, &e);
    if (!have || h < e.h1) continue;
    std::wstring row;
    bool full = false;
    ForEachMoment(s, e, [&](int minute, int second, bool toB, bool) {
      if (full || int(row.size()) >= (second ? kRowStopSeconds : kRowStopMinute)) {
        full = true;
        return;
      }
      row += RowEntry(minute, second, toB) + L",";
      count++;
    });
    if (!row.empty()) row.pop_back();
    wcscpy(rows[h], row.c_str());
  }
  return count;
}

int PackDayTimetable(const DayRow* rows, int mask, int* badRow, int markerMode, unsigned char* slots) {
  mask &= 0x7F;
  if (mask == 0) return 0;
  std::vector<Byte> day(SAZEIT_SLOT);
  int n = 0;
  if (int rc = ParseDayRows(rows, badRow, day.data(), markerMode, &n)) return rc;
  for (int d = 1; d <= 7; d++) {
    if (!(mask & (1 << (d - 1)))) continue;
    Byte* slot = slots + size_t(d - 1) * SAZEIT_SLOT;
    memcpy(slot, day.data(), size_t(n));
    slot[0] = Byte(1 << (d - 1));
  }
  return 0;
}

int FindDayGroup(const unsigned char* slots, int masks[7], int day) {
  int open = 0x7F;
  for (int d = 1; d <= 7; d++) {
    masks[d - 1] = 0;
    if (!(open & (1 << (d - 1)))) continue;
    masks[d - 1] = DayGroupMask(slots, d) & open;
    open &= ~masks[d - 1];
  }
  if (day < 1 || day > 7) return -1;
  for (int i = 0; i < 7; i++)
    if (masks[i] & (1 << (day - 1))) return i;
  return -1;
}

int SaZeitToList(const unsigned char* schedule) {
  if (!schedule) return 0;
  const Byte* s = schedule;
  size_t limit = size_t(SaZeitLen(s));
  size_t pos = 0;
  while (pos < limit && s[pos]) {
    wchar_t days[160];
    WochentageText(s[pos++], days, 160);
    if (int rc = WriteListLine(days)) return rc;
    HourSpan e{};
    bool any = false;
    while (NextHour(s, limit, &pos, &e)) {
      any = true;
      wchar_t head[16];
      if (e.h2 != e.h1)
        swprintf(head, 16, L"%2u-%2u: ", unsigned(e.h1), unsigned(e.h2));
      else
        swprintf(head, 16, L"   %2u: ", unsigned(e.h1));
      std::wstring line = head;
      bool first = true;
      ForEachMoment(s, e, [&](int minute, int second, bool toB, bool secondByte) {
        wchar_t t[16];
        if (secondByte)
          swprintf(t, 16, L"%02u:%02u", unsigned(minute), unsigned(second));
        else
          swprintf(t, 16, L"%02u", unsigned(minute));
        if (!first) line += L",";
        first = false;
        line += t;
        if (toB) line += ListSepChar();
      });
      if (int rc = WriteListLine(line.c_str())) return rc;
    }
    if (!any)
      if (int rc = WriteListLine(GetText(kTxtNoTimes))) return rc;
    while (pos < limit && s[pos] != kDayEnd) pos++;
    pos++;
  }
  return 0;
}

int CopyObjProps(int type, const wchar_t* name, const wchar_t* cond, const wchar_t* prop, const unsigned char* slots) {
  if (type < PROPS_TP || type > PROPS_SIGANL) return 1;
  if (StartCopy(type)) return 1;
  auto failed = [] {
    ClearCopy(0);  // no half text left for the next copy
    return 1;
  };
  if (PutCopyLineFlat(name) || PutCopyLineFlat(cond) || PutCopyLineFlat(prop)) return failed();
  if (slots && type != PROPS_DWX) {
    std::unique_ptr<DayRow[]> rows(new DayRow[DAY_ROWS]);
    for (int d = 1; d <= 7; d++) {
      UnpackDayTimetable(slots, d, rows.get());
      for (int h = 0; h < DAY_ROWS; h++)
        if (PutCopyLine(rows[h])) return failed();
    }
  }
  if (PutCopyLine(L"")) return failed();
  return EndCopy();
}

int ReadObjProps(int kind, wchar_t* name, int nameSize, int propSize, wchar_t* prop, unsigned char* slots,
                 int condSize, wchar_t* cond) {
  // Only a property copy is taken: the clipboard module tells the user what it found instead (plain text,
  // a block, a copy of another version). The timetable is not emptied beforehand: a paste that fails or
  // brings no rows leaves the user's entries as they are.
  static const int kAccepted[] = {PROPS_TP, PROPS_DWX, PROPS_SIGANL};
  const int type = StartPaste(kAccepted, 3);
  if (type < PROPS_TP || type > PROPS_SIGANL) return -1;
  bool takeName = type == kind && name && nameSize >= 1;
  bool takeProp = type == kind && prop && propSize >= 1;
  bool takeCond = cond && condSize >= 1;
  bool takeRows = slots && type != PROPS_DWX;

  // Everything is read before anything is stored: a text cut short changes nothing.
  std::vector<wchar_t> n(size_t(takeName ? nameSize : kScratchLine));
  std::vector<wchar_t> c(size_t(takeCond ? condSize : kScratchLine));
  std::vector<wchar_t> p(size_t(takeProp ? propSize : kScratchLine));
  if (GetPasteLine(int(n.size()), n.data()) > 1 || GetPasteLine(int(c.size()), c.data()) > 1 ||
      GetPasteLine(int(p.size()), p.data()) > 1)
    return -1;
  std::unique_ptr<DayRow[]> rows;
  if (takeRows) {
    rows.reset(new DayRow[kWeekRows]);
    for (int i = 0; i < kWeekRows; i++)
      if (GetPasteLine(DAY_ROW_CAP, rows[i]) > 1) return -1;
  }

  if (takeName) wcscpy(name, n.data());
  if (takeCond) wcscpy(cond, c.data());
  if (takeProp) wcscpy(prop, p.data());
  if (takeRows) {
    for (int d = 1; d <= 7; d++) {
      int bad = 0;
      // A day whose rows do not parse keeps its entries; the parser has shown why.
      PackDayTimetable(&rows[size_t(d - 1) * DAY_ROWS], 1 << (d - 1), &bad, kind == PROPS_TP ? 1 : -1, slots);
    }
  }
  return 0;
}

int PasteObjProps(int kind, wchar_t* name, int nameSize, int propSize, wchar_t* prop, unsigned char* slots,
                  int condSize, wchar_t* cond) {
  int rc = ReadObjProps(kind, name, nameSize, propSize, prop, slots, condSize, cond);
  EndPaste();
  return rc;
}
