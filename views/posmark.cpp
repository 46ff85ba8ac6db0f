/** @file posmark.cpp Position marks: the table of 200 marks (the alarms, dialogs and block hooks join it later). */
#include "views/posmark.h"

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
  if (x < 0 || x > 65535 || y < 0 || y > 65535 || z < -4 || z > 0) return 1;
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
