/** @file dlg_uhr.cpp The clock speed, clock time and day-phase dialogs. */
#include "dialogs/dlg_uhr.h"

#include <cwchar>

#include "network/weekwin.h"
#include "dialogs/optdlg.h"
#include "graphics/farben.h"
#include "network/sig.h"
#include "objects/tp.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "views/redraw.h"

namespace {

// The paint hook is fetched at each call, so one installed later is still used; with none
// installed nothing is painted.
void PaintClockAll() {
  UhrHooks h;
  GetUhrHooks(&h);
  if (h.paint) h.paint(UHR_PAINT_ALL);
}

// The entries fill UhrSyncHooks by position, so their order must match the struct's fields.
const UhrSyncHooks kDefaults = {PaintClockAll,  CalcTagNacht,    RedrawWindows,
                                CalcTpDueTimes, SigSaZeitRecalc, MarkFollowUpdate};
UhrSyncHooks gSync = kDefaults;

const uint8_t kSpin = DLG_EDIT_SPIN | DLG_EDIT_TRIM;

// The day-phase rows begin with dawn (dawn, day, dusk, night); the clock keeps the times from the start of
// the day on (day, dusk, night, dawn), the order of the layout file and of the lighting.
const int kPhaseSlot[4] = {3, 0, 1, 2};

// A whole number that the field holds alone, else false.
bool ReadInt(const wchar_t* text, int* v) { return ReadFieldInt(text, v); }

}  // namespace

// The struct is copied, so the caller's need not outlive the call. The dialogs call its pointers
// unchecked, so a non-null struct must fill each one they use.
void SetUhrSyncHooks(const UhrSyncHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gSync = hooks ? *hooks : kDefaults;
}

void EditUhrSpeed() {
  UhrState u;
  GetUhrState(&u);
  // Room for any stored number: a field is never narrower than the text it shows.
  wchar_t speed[12], step[12];
  swprintf(speed, 12, L"%2u", (unsigned)u.speed);
  swprintf(step, 12, L"%2u", (unsigned)GetUhrStep());
  OptDesc d;
  d.Caption(18420, 41008, -1);
  d.Static(190, 18421);
  d.Static(191, 18422);
  d.Edit(140, speed, FieldCapFor(speed, 3), kSpin, 1, 20);
  d.Edit(141, step, FieldCapFor(step, 5), kSpin, 1, 5000);
  d.Button(DLG_CHECK, 470, 18423, u.pacingMode == 0);
  d.OkHelpCancel();
  for (;;) {
    if (RunOptDialog(nullptr, 60, DlgF_Einfach, d.get()) != 2) return;
    int v = 0;
    // Read signed and checked here: the setters take negative values as step commands.
    if (!ReadInt(speed, &v)) {
      ErrorBox(331, 8006);
      d.SetFocus(140);
      continue;
    }
    // The setter runs only once the range test has passed, and its refusal is reported like a
    // value out of range.
    if (v < 1 || v > 20 || SetUhrSpeed(v) != 0) {
      ErrorBox(332, 18052);
      d.SetFocus(140);
      continue;
    }
    if (!ReadInt(step, &v)) {
      ErrorBox(333, 8006);
      d.SetFocus(141);
      continue;
    }
    if (v < 1 || v > 5000 || SetUhrStep(v) != 0) {
      ErrorBox(334, 18005);
      d.SetFocus(141);
      continue;
    }
    break;
  }
  // The setters have run since u was read. Writing that older copy back would restore the old
  // speed, so the state is read again before the pacing mode is changed.
  GetUhrState(&u);
  u.pacingMode = d.Checked(470) ? 0 : 1;
  SetUhrState(&u);
}

void EditUhrzeit() {
  UhrState u;
  GetUhrState(&u);
  wchar_t hour[4], minute[4], second[4], day[8] = L"";
  swprintf(hour, 4, L"%2d", u.hour);
  swprintf(minute, 4, L"%02d", u.minute);
  swprintf(second, 4, L"%02d", u.second);
  // A weekday outside 1..7 leaves the field empty. At most 7 characters go into the zeroed buffer
  // of 8, so the text stays terminated.
  if (u.weekday >= 1 && u.weekday <= 7) wcsncpy(day, GetText(17020 + u.weekday), 7);
  OptDesc d;
  d.Caption(18460, 41010, -1);
  d.Static(190, 18461);
  d.Static(191, 18462);
  d.Static(192, 18465);
  d.Static(193, 18466);
  d.Edit(140, hour, 3, kSpin, 0, 23);
  d.Edit(141, minute, 3, kSpin, 0, 59);
  d.Edit(142, second, 3, kSpin, 0, 59);
  d.Edit(143, day, 4, kSpin, SPIN_WEEKDAY, SPIN_WEEKDAY);
  d.Button(DLG_CHECK, 470, 18467, u.weekdayFrozen != 0);
  d.Static(194, 18463);
  d.Static(195, 18464);
  d.OkHelpCancel();
  uint32_t t = 0;
  int weekday = 0;
  for (;;) {
    // Nothing is stored before the loop ends, so any result but 2 drops the input. A rejected
    // entry reopens the dialog with the typed texts.
    if (RunOptDialog(nullptr, 61, DlgF_Einfach, d.get()) != 2) return;
    int rc = ParseZeit(hour, minute, second, 1, 1, nullptr, &t);
    // A positive rc counts the faulty field from 1, so 139 + rc is its control: 2, the minute,
    // gives 141.
    if (rc > 0) {
      d.SetFocus(139 + rc);
      continue;
    }
    weekday = ParseWochentag(day, 1);
    if (weekday == 0) {
      d.SetFocus(143);
      continue;
    }
    break;
  }
  // Read afresh after the dialog, so that fields not edited here keep their current values.
  GetUhrState(&u);
  u.weekdayFrozen = d.Checked(470) ? 1 : 0;
  u.weekday = (uint8_t)weekday;
  // The time is packed as hour, minute and second from bit 16 down: 13:05:30 is 0x0D051E, and the
  // casts cut out 13, 5 and 30.
  u.hour = (uint8_t)(t >> 16), u.minute = (uint8_t)(t >> 8), u.second = (uint8_t)t;
  u.hundredths = 0;
  SetUhrState(&u);
  // The hooks are not handed the new time, so the state has to be stored before they run.
  gSync.paintClock();
  gSync.calcTagNacht();
  gSync.redraw(4);
  gSync.tpDueTimes();
  gSync.sigSchedules();
  gSync.followScroll();
}

void EditTagNacht() {
  UhrState u;
  GetUhrState(&u);
  const int opt = GetTagNachtOpt();
  // A damaged file may hold a byte of three digits: it is shown whole, not cut to two.
  wchar_t text[8][4];
  int cap[8];
  for (int r = 0; r < 4; r++) {
    // A phase time holds the hour in the high byte and the minute in the low one: 6:30 is 0x061E.
    // Row 0, dawn, comes from slot 3.
    swprintf(text[2 * r], 4, L"%2d", u.dayPhaseTimes[kPhaseSlot[r]] >> 8);
    swprintf(text[2 * r + 1], 4, L"%02d", u.dayPhaseTimes[kPhaseSlot[r]] & 0xFF);
  }
  for (int i = 0; i < 8; i++) cap[i] = FieldCapFor(text[i], 3);
  OptDesc d;
  d.Caption(18200, 41001, -1);
  d.Button(DLG_CHECK, 470, 18207, (opt & TN_DAYNIGHT) != 0);
  d.Static(190, 18201);
  d.Static(191, 18202);
  for (int r = 0; r < 4; r++) {
    d.Static(192 + r, (uint16_t)(18203 + r));
    d.Edit(140 + 2 * r, text[2 * r], cap[2 * r], kSpin, 0, 23);
    d.Edit(141 + 2 * r, text[2 * r + 1], cap[2 * r + 1], kSpin, 0, 59);
  }
  d.Button(DLG_CHECK, 471, 18208, (opt & TN_DARK_BELOW) != 0);
  d.OkHelpCancel();
  uint16_t times[4];
  for (;;) {
    if (RunOptDialog(nullptr, 66, DlgF_Einfach, d.get()) != 2) return;
    int failed = 0;
    for (int r = 0; r < 4 && !failed; r++) {
      uint32_t t = 0;
      int rc = ParseZeit(text[2 * r], text[2 * r + 1], nullptr, 0, 1, nullptr, &t);
      // Each row has two controls starting at 140, and rc is 1 for the hour or 2 for the minute. A
      // bad minute in row 2 gives 137 + 6 + 2 = 145.
      if (rc > 0) failed = 137 + 2 * (r + 1) + rc;
      times[r] = (uint16_t)((t >> 16 & 0xFF) << 8 | (t >> 8 & 0xFF));
    }
    if (failed) {
      d.SetFocus(failed);
      continue;
    }
    WeekTime w[4];
    // All four times get the same day mask, so only the time of day decides the comparison.
    for (int r = 0; r < 4; r++) w[r] = MakeWeekTime(0x7F, times[r] >> 8, times[r] & 0xFF, 0);
    bool distinct = true;
    for (int a = 0; a < 4; a++)
      for (int b = a + 1; b < 4; b++) distinct = distinct && times[a] != times[b];
    // Day, dusk and night must each lie between their neighbours, the last range running from dusk
    // round to dawn. 5:00, 7:00, 19:00, 21:00 passes; with day and dusk swapped, 19:00 is not
    // within 5:00 to 7:00 and message 340 appears.
    if (!distinct || !InTimeRange(w[1], w[0], w[2]) || !InTimeRange(w[2], w[1], w[3]) ||
        !InTimeRange(w[3], w[2], w[0])) {
      ErrorBox(340, 18001);
      d.SetFocus(140);
      continue;
    }
    break;
  }
  GetUhrState(&u);
  bool changed = false;
  for (int r = 0; r < 4; r++) changed = changed || u.dayPhaseTimes[kPhaseSlot[r]] != times[r];
  // Unchanged times neither mark the file modified nor rewrite the clock state.
  if (changed) {
    SetModified();
    for (int r = 0; r < 4; r++) u.dayPhaseTimes[kPhaseSlot[r]] = times[r];
    SetUhrState(&u);
  }
  SetTagNachtOpt((d.Checked(470) ? TN_DAYNIGHT : 0) | (d.Checked(471) ? TN_DARK_BELOW : 0));
  // This runs even when the times are unchanged, because the two check boxes may have altered the
  // lighting.
  gSync.calcTagNacht();
  gSync.redraw(4);
}
