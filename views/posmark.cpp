/** @file posmark.cpp Position marks: the table of 200 marks, their block hooks and their alarms. */
#include "views/posmark.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/hookwire.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

struct PosMark {
  int32_t x;
  int32_t y;
  int32_t z;
  wchar_t name[POSMARK_NAME_MAX + 2];  // 64 characters, the terminator and one spare
  uint32_t alarm;                      // WeekTime without seconds; 0 none
};

// A fresh program holds every mark on the middle of the raster, as a new layout does.
struct MarkTable {
  PosMark m[POSMARK_COUNT];
  MarkTable() {
    for (PosMark& p : m) p = PosMark{32768, 32768, 0, {0}, 0};
  }
} gMarks;

PosMarkAlarmHooks gHooks = {};

bool Valid(int x, int y, int z) { return x >= 0 && x <= 65535 && y >= 0 && y <= 65535 && z >= -4 && z <= 0; }

bool Inside(const PosMark& m, int x1, int y1, int z1, int x2, int y2, int z2) {
  return m.x >= std::min(x1, x2) && m.x <= std::max(x1, x2) && m.y >= std::min(y1, y2) && m.y <= std::max(y1, y2) &&
         m.z >= std::min(z1, z2) && m.z <= std::max(z1, z2);
}

int ClampXY(int64_t v) { return (int)std::clamp<int64_t>(v, 0, 65535); }

/** v mapped from the low corner by n / d in 64 bits; unchanged for d = 0. */
int64_t Stretch(int64_t v, int64_t low, int64_t n, int64_t d) { return d ? low + (v - low) * n / d : v; }

/** Whether mark m's alarm falls on the clock's weekday, hour and minute. */
bool AlarmDue(const PosMark& m, const UhrState& u) {
  if (!m.alarm || u.weekday < 1 || u.weekday > 7) return false;
  uint32_t days = m.alarm >> 24, hour = m.alarm >> 16 & 0xFF, minute = m.alarm >> 8 & 0xFF;
  return (days & (1u << (u.weekday - 1))) && hour == u.hour && minute == u.minute;
}

/** Dialog 163 for mark i until it is answered otherwise than by the saved-positions button. */
void ShowAlarm(int i) {
  wchar_t line[128];
  swprintf(line, 128, L"%ls%d", GetText(2421), i);
  wchar_t name[POSMARK_NAME_MAX + 1];
  GetPosMark(i, nullptr, nullptr, nullptr, name, nullptr);
  for (;;) {
    struct {
      DlgCaptionItem caption;
      DlgTextStrItem first;
      DlgTextIdItem second;
      DlgTextStrItem third;
      uint8_t buttons[3];
    } desc = {};
    desc.caption.type = DLG_CAPTION_ID;
    desc.caption.textId = 2420;
    desc.caption.help = 46010;
    desc.caption.focus = -1;
    desc.first = {DLG_STATIC_STR, 0, 190, line};
    desc.second = {DLG_STATIC_ID, 0, 191, 2422};
    desc.third = {DLG_STATIC_STR, 0, 192, name};
    desc.buttons[0] = DLG_OK;
    desc.buttons[1] = DLG_HELP;
    desc.buttons[2] = DLG_END;
    int rc = RunDialog(DlgOwnerWnd(1), POSMARK_ALARM_DLG, DlgF_Einfach, reinterpret_cast<DlgDesc*>(&desc));
    if (rc != POSMARK_ALARM_LIST) return;
    if (gHooks.positionsDialog) gHooks.positionsDialog();
  }
}

}  // namespace

int GetPosMark(int i, int* x, int* y, int* z, wchar_t* name, uint32_t* alarm) {
  if (i < 0 || i >= POSMARK_COUNT) return 1;
  const PosMark& m = gMarks.m[i];
  if (x) *x = m.x;
  if (y) *y = m.y;
  if (z) *z = m.z;
  if (alarm) *alarm = m.alarm;
  if (name) {
    int n = 0;
    for (; n < POSMARK_NAME_MAX && m.name[n]; n++) name[n] = m.name[n];
    name[n] = 0;
  }
  return 0;
}

int SetPosMark(int i, int x, int y, int z, const wchar_t* name, uint32_t alarm) {
  if (i < 0 || i >= POSMARK_COUNT) return 1;
  // A mark lies in the raster, as the layout file's reader requires of every mark it reads.
  if (!Valid(x, y, z)) return 1;
  PosMark& m = gMarks.m[i];
  m.x = x;
  m.y = y;
  m.z = z;
  m.alarm = alarm;
  if (name) {
    int n = 0;
    while (n <= POSMARK_NAME_MAX && name[n]) n++;
    if (n <= POSMARK_NAME_MAX) {
      for (int k = 0; k < n; k++) m.name[k] = name[k];
      m.name[n] = 0;
    }
  }
  return 0;
}

int InsertPosMark(int i, int x, int y, int z) {
  if (i < 0 || i >= POSMARK_COUNT || !Valid(x, y, z)) return 1;
  PosMark* m = gMarks.m;
  std::copy_backward(m + i, m + POSMARK_COUNT - 1, m + POSMARK_COUNT);
  m[i] = PosMark{x, y, z, {0}, 0};
  SetModified();
  return 0;
}

int MovePosMark(int from, int to) {
  if (from < 0 || from >= POSMARK_COUNT || to < 0 || to >= POSMARK_COUNT || from == to) return 1;
  PosMark* m = gMarks.m;
  if (from < to) std::rotate(m + from, m + from + 1, m + to + 1);
  else std::rotate(m + to, m + from, m + from + 1);
  SetModified();
  return 0;
}

void MovePosMarks(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  for (PosMark& m : gMarks.m) {
    if (!Inside(m, x1, y1, z1, x2, y2, z2)) continue;
    m.x = ClampXY((int64_t)m.x + dx);
    m.y = ClampXY((int64_t)m.y + dy);
    m.z = (int)std::clamp<int64_t>((int64_t)m.z + dz, -4, 0);
  }
}

void StretchPosMarks(int x1, int y1, int z1, int x2, int y2, int z2, int nx, int dx, int ny, int dy) {
  int lowX = std::min(x1, x2), lowY = std::min(y1, y2);
  for (PosMark& m : gMarks.m) {
    if (!Inside(m, x1, y1, z1, x2, y2, z2)) continue;
    // In 64 bits no ratio overflows; a zero denominator leaves the axis as it is.
    m.x = ClampXY(Stretch(m.x, lowX, nx, dx));
    m.y = ClampXY(Stretch(m.y, lowY, ny, dy));
  }
}

void PosMarkAlarmTick() {
  for (int i = 0; i < POSMARK_COUNT; i++) {
    UhrState u;
    GetUhrState(&u);
    if (!AlarmDue(gMarks.m[i], u)) continue;
    SetRunMode(1);
    if (GetActiveView() < 0 && gHooks.activateWindow) gHooks.activateWindow();
    const PosMark& m = gMarks.m[i];
    int w = GetActiveView();
    if (w >= 0) GotoPos(w, m.x, m.y, m.z);
    ShowAlarm(i);
  }
}

void SetPosMarkAlarmHooks(const PosMarkAlarmHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : PosMarkAlarmHooks{};
}
