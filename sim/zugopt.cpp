/** @file zugopt.cpp Options of the train table and the vehicle-set choosers; their dialogs read them. */
#include "sim/zugopt.h"

#include <cwchar>

namespace {
int gZugTabOpt = 5;
int gFilterBits = 1;
wchar_t gFilter[3][FZG_FILTER_TEXT_MAX + 1];
int gListFlag = 1;
int gHiddenFlag = 1;
}  // namespace

int GetZugTabOpt() { return gZugTabOpt; }
int SetZugTabOpt(int value) {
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
    gFilter[i][0] = 0;
    if (t[i]) wcsncat(gFilter[i], t[i], FZG_FILTER_TEXT_MAX);
  }
}

int FzgListeOpt(int v) {
  if (v == 1 || v == 3) gListFlag = 1;
  else if (v == 2) gListFlag = 0;
  return gListFlag ? 3 : 2;
}

int FzgSatzWahlOpt(int v) {
  if (v == 1 || v == 2) gHiddenFlag = 1;
  else if (v == 3) gHiddenFlag = 0;
  return gHiddenFlag ? 2 : 3;
}
