/**
 * @file userbank.cpp User-symbol banks, graphic-symbol sets and user element graphics. Until their
 * readers land every file counts as missing, so a layout naming them still loads.
 */
#include "graphics/userbank.h"

int LoadUserBank(int n, const wchar_t* name) {
  (void)name;
  return n < 0 || n > 109 ? UB_BAD_NUMBER : UB_MISSING;
}

int LoadGrSymSet(int n, const wchar_t* name) {
  (void)name;
  return n < 1 || n > 20 ? UB_BAD_NUMBER : UB_MISSING;
}

int LoadUserElemSet(int n, const wchar_t* name) {
  (void)name;
  return n < 1 || n > 60 ? UB_BAD_NUMBER : UB_MISSING;
}

void FreeUserBank(int n) { (void)n; }

int FreeGrSymSet(int n) { return n == -1 || (n >= 1 && n <= 20) ? 0 : 1; }

int FreeUserElem(int n) { return n == -1 || (n >= 1 && n <= 60) ? 0 : 2; }
