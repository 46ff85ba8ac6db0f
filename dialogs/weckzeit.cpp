/** @file weckzeit.cpp The alarm of the simulated clock: its dialog, its status field and its message. */
#include "dialogs/weckzeit.h"

#include <cwchar>

#include "dialogs/optdlg.h"
#include "objects/sound.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "views/statusbar.h"

namespace {

const int kField = 27;
const uint8_t kSpin = DLG_EDIT_SPIN | DLG_EDIT_TRIM;

const wchar_t* DayName(int day) { return day >= 1 && day <= 7 ? GetText(17020 + day) : L""; }

}  // namespace

void EditWeckzeit() {
  UhrState u;
  GetUhrState(&u);
  wchar_t hour[4] = L"", minute[4] = L"", day[8] = L"", count[12] = L"";
  int countCap = 4;
  if (u.alarmHour < 255) {
    swprintf(hour, 4, L"%2d", u.alarmHour);
    swprintf(minute, 4, L"%02d", u.alarmMinute);
    wcsncpy(day, DayName(u.alarmDay), 7);
    if (u.alarmRepeat) swprintf(count, 12, L"%3d", u.alarmRepeat);
    // A layout file may hold a longer count: it is shown whole, not cut to three digits.
    countCap = FieldCapFor(count, countCap);
  }
  OptDesc d;
  d.Caption(18480, 41031, -1);
  d.Static(190, 18461);
  d.Edit(140, hour, 3, kSpin, 0, 23);
  d.Static(191, 18462);
  d.Edit(141, minute, 3, kSpin, 0, 59);
  d.Static(192, 18466);
  d.Edit(142, day, 4, kSpin, SPIN_WEEKDAY, SPIN_WEEKDAY);
  d.Static(193, 18484);
  d.Edit(143, count, countCap, kSpin, 0, 999);
  d.Static(194, 18483);
  d.Static(195, 18485);
  d.OkHelpCancel();
  uint32_t t = 0;
  int weekday = 0, repeat = 0;
  for (;;) {
    if (RunOptDialog(nullptr, 62, DlgF_Einfach, d.get()) != 2) return;
    int v = 0;
    if (swscanf(hour, L"%d", &v) != 1) {
      GetUhrState(&u);
      u.alarmHour = u.alarmMinute = 255;
      SetUhrState(&u);
      PaintWeckzeit(nullptr);
      return;
    }
    int rc = ParseZeit(hour, minute, nullptr, 0, 1, nullptr, &t);
    if (rc > 0) {
      d.SetFocus(139 + rc);
      continue;
    }
    const wchar_t* s = day;
    while (*s == L' ') s++;
    weekday = 0;
    if (*s && (weekday = ParseWochentag(s, 1)) == 0) {
      d.SetFocus(142);
      continue;
    }
    // A count outside the field's range is refused: a negative one would never fire. Its message has a
    // number of its own, so that its help is not the stop dialog's.
    repeat = 0;
    if (swscanf(count, L"%d", &repeat) != 1) repeat = 0;
    if (repeat < 0 || repeat > 999) {
      ErrorBox(366, 18487);
      d.SetFocus(143);
      continue;
    }
    break;
  }
  GetUhrState(&u);
  u.alarmHour = (uint8_t)(t >> 16), u.alarmMinute = (uint8_t)(t >> 8);
  u.alarmDay = (uint8_t)weekday;
  u.alarmRepeat = repeat;
  SetUhrState(&u);
  PaintWeckzeit(nullptr);
}

void WeckzeitText(wchar_t* buf, int cap) {
  if (!GetRunMode()) {
    swprintf(buf, cap, L"%ls", GetText(18486));
    return;
  }
  UhrState u;
  GetUhrState(&u);
  if (u.alarmHour >= 24) {
    swprintf(buf, cap, L"%ls", L"---:---:--:--");
    return;
  }
  wchar_t count[8] = L"---";
  if (u.alarmRepeat >= 1) swprintf(count, 8, L"%3d", u.alarmRepeat);
  wchar_t day[4] = L"";
  wcsncpy(day, DayName(u.alarmDay), 3);
  swprintf(buf, cap, L"%ls:%3ls:%2d:%02d", count, day, u.alarmHour, u.alarmMinute);
}

void PaintWeckzeit(HDC dc) {
  wchar_t text[64];
  WeckzeitText(text, 64);
  PaintFieldText(dc, kField, text);
}

void WeckAlarm() {
  PaintWeckzeit(nullptr);
  // Stopped first, so that the simulation stands while the question is open.
  SetRunMode(1);
  if (SoundOpt(SOUNDOPT_GET_ON, 0) && (SoundOpt(SOUNDOPT_GET_BITS, 0) & SOUNDOPT_ALARM))
    PostSoundRequest(SLOT_ALARM, SNDREQ_SLOT);
  UhrState u;
  GetUhrState(&u);
  // The language text gives the hour and the minute only: it is never used as a free format.
  unsigned v[2] = {u.alarmHour, u.alarmMinute};
  wchar_t text[256];
  FormatUnsigned(text, 256, GetText(18491), v, 2);
  if (MsgDialog(text, GetText(18490), 346, MSG_NO_NUMBER | 2 | MSG_QUESTION) == 3) EditWeckzeit();
}
