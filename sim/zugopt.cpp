/** @file zugopt.cpp Options of the train table and the vehicle-set choosers; their dialogs read them. */
#include "sim/zugopt.h"

#include <cwchar>

#include "platform/str.h"
#include "platform/text.h"
#include "sim/zug.h"

namespace {
// The default 5 sets bits 0 and 2, so it passes the test in SetZugTabOpt.
int gZugTabOpt = 5;
int gFilterBits = 1;
wchar_t gFilter[3][FZG_FILTER_TEXT_MAX + 1];
int gListFlag = 1;
int gHiddenFlag = 1;
}  // namespace

int ZugArtFromChar(wchar_t ch) {
  for (uint32_t k = 1; k <= 3; k++)
    if (ChUpper(ZugArtChar(k)) == ChUpper(ch)) return (int)k;
  return 0;
}

int ZugKatFromChar(wchar_t ch) {
  for (uint32_t c = 1; c <= 10; c++)
    if (ZugKatChar(c) == ch) return (int)c;
  return 0;
}

const wchar_t* GetTrackSysText(uint32_t trackSystems) {
  // Lower bits win: 6 gives text 19702, though bit 4 is set too.
  if (trackSystems & 1) return GetText(19701);
  if (trackSystems & 2) return GetText(19702);
  if (trackSystems & 4) return GetText(19703);
  return GetText(19700);
}

int GetZugTabOpt() { return gZugTabOpt; }
int SetZugTabOpt(int value) {
  // Both layout bits together give 3 and are refused: 7 fails, 6 passes.
  int layout = value & 3;
  if ((layout != 1 && layout != 2) || !(value & 12)) return 1;
  gZugTabOpt = value & 0xFF;
  return 0;
}

int GetFzgSatzFilter(wchar_t texts[3][FZG_FILTER_TEXT_MAX + 1]) {
  if (texts)
    for (int i = 0; i < 3; i++) wcscpy(texts[i], gFilter[i]);
  return gFilterBits;
}

void SetFzgSatzFilter(int bits, const wchar_t* t1, const wchar_t* t2, const wchar_t* t3) {
  gFilterBits = bits;
  const wchar_t* t[3] = {t1, t2, t3};
  for (int i = 0; i < 3; i++) {
    // wcsncat appends, so the text must be emptied first; it adds the terminating 0 even after a
    // cut, which the extra character holds.
    gFilter[i][0] = 0;
    if (t[i]) wcsncat(gFilter[i], t[i], FZG_FILTER_TEXT_MAX);
  }
}

int FzgListeOpt(int v) {
  if (v == 1 || v == 3) gListFlag = 1;
  else if (v == 2) gListFlag = 0;
  // The answer can be passed back in to restore the state: 3 sets the flag, 2 clears it.
  return gListFlag ? 3 : 2;
}

int FzgSatzWahlOpt(int v) {
  if (v == 1 || v == 2) gHiddenFlag = 1;
  else if (v == 3) gHiddenFlag = 0;
  // Here 2 means set and 3 clear, the reverse of FzgListeOpt, so the two answers must not be
  // mixed.
  return gHiddenFlag ? 2 : 3;
}
