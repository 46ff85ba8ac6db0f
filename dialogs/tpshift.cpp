/** @file tpshift.cpp Moving every time of a day's hour rows by an offset, and the dialog that asks for it. */
#include "dialogs/tpshift.h"

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/optdlg.h"
#include "network/timetab.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "platform/weektime.h"

namespace {

/** One output row: its texts and the times they stand for, kept in rising order. */
struct OutRow {
  std::vector<int> secs;  // minute * 60 + second
  std::vector<std::wstring> texts;
  size_t len = 0;  // characters including the commas
};

struct ShiftState {
  int offset;
  OutRow rows[DAY_ROWS];
  int fullHour;  // -1 while everything fits
};

void ShiftOne(void* ctx, int hour, int minute, int second, int toB) {
  ShiftState* st = static_cast<ShiftState*>(ctx);
  if (st->fullHour >= 0) return;
  int t = hour * 3600 + minute * 60 + second + st->offset;
  if (t < 0) t += DAY_SECONDS;
  else if (t >= DAY_SECONDS) t -= DAY_SECONDS;
  const int nh = t / 3600, within = t % 3600;
  wchar_t entry[16];
  DayRowEntry(within / 60, within % 60, toB, entry);
  OutRow& r = st->rows[nh];
  // The comma counts as well: the row and its terminator must fit the DAY_ROW_CAP characters of a row.
  const size_t add = wcslen(entry) + (r.texts.empty() ? 0 : 1);
  if (r.len + add >= (size_t)DAY_ROW_CAP) {
    st->fullHour = nh;
    return;
  }
  size_t at = 0;
  while (at < r.secs.size() && r.secs[at] <= within) at++;
  r.secs.insert(r.secs.begin() + at, within);
  r.texts.insert(r.texts.begin() + at, entry);
  r.len += add;
}

const TextId kCaptionTp = 21540, kCaptionOther = 21550;
const int kHelpShift = 41344;

}  // namespace

int ShiftDayRows(DayRow* rows, int offset) {
  if (offset == 0 || offset < -DAY_SECONDS || offset > DAY_SECONDS) return 1;
  std::vector<unsigned char> day(SAZEIT_SLOT);
  int bad = 0;
  if (ParseDayRows(rows, &bad, day.data(), 1, nullptr)) return 10 + bad;
  std::vector<ShiftState> st(1);  // the output rows are large for the stack
  st[0].offset = offset;
  st[0].fullHour = -1;
  ForEachDayMoment(day.data(), ShiftOne, &st[0]);
  if (st[0].fullHour >= 0) return 30 + st[0].fullHour;
  for (int h = 0; h < DAY_ROWS; h++) {
    std::wstring row;
    for (const std::wstring& t : st[0].rows[h].texts) row += (row.empty() ? L"" : L",") + t;
    wcscpy(rows[h], row.c_str());
  }
  return 0;
}

int ShiftDayTimes(DayRow* rows, int forTp) {
  // Kept for the whole process: the next shift starts from the last one typed.
  static wchar_t hours[4] = L"0", minutes[4] = L"1", seconds[4] = L"0";
  // The direction is not kept between uses: each opening starts at "later", only a retry keeps the choice.
  bool later = true;
  int focus = -1;
  for (;;) {
    const uint8_t kSpin = DLG_EDIT_SPIN | DLG_EDIT_TRIM;
    OptDesc d;
    d.Caption(forTp ? kCaptionTp : kCaptionOther, kHelpShift, focus);
    d.Static(190, 21541);
    d.Edit(140, hours, 3, kSpin, 0, 23);
    d.Static(191, 21542);
    d.Edit(141, minutes, 3, kSpin, 0, 59);
    d.Static(192, 21543);
    d.Edit(142, seconds, 3, kSpin, 0, 59);
    d.Static(193, 21544);
    d.Button(DLG_RADIO, 400, 21545, !later);
    d.Button(DLG_RADIO, 401, 21546, later);
    d.OkHelpCancel();
    if (RunOptDialog(nullptr, 44, DlgF_Einfach, d.get()) != 2) return 0;
    later = d.Checked(401) || !d.Checked(400);
    unsigned v[3] = {0, 0, 0};
    const wchar_t* fields[3] = {hours, minutes, seconds};
    for (int i = 0; i < 3; i++)
      if (swscanf(fields[i], L"%u", &v[i]) != 1) v[i] = 0;
    const unsigned kMax[3] = {23, 59, 59};
    focus = -1;
    for (int i = 0; i < 3 && focus < 0; i++)
      if (v[i] > kMax[i]) focus = 140 + i;
    if (focus >= 0) {
      ErrorBox(774, 21076);
      continue;
    }
    int offset = (int)(v[0] * 3600 + v[1] * 60 + v[2]);
    if (offset == 0) return 0;
    if (!later) offset = -offset;
    int rc = ShiftDayRows(rows, offset);
    if (rc == 0) return 0;
    if (rc >= 30) {
      ErrorBox(775, 8005);
      return rc - 29;
    }
    return rc - 9;
  }
}
