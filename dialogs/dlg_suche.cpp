/** @file dlg_suche.cpp Finding layout texts and elements. Until the search dialogs are built, nothing is found. */
#include "dialogs/dlg_suche.h"

void SucheText(int) {}

#include <cwchar>

#include "platform/str.h"

namespace {
const int kTextMax = 32;
wchar_t gHist[SUCH_HIST_MAX][kTextMax + 1];
unsigned gElemOpt = 1;
unsigned gTextOpt = 1;
}  // namespace

const wchar_t* GetSuchText(int n) { return n >= 0 && n < SUCH_HIST_MAX ? gHist[n] : nullptr; }

void AddSuchText(const wchar_t* text) {
  if (!text) {
    for (auto& e : gHist) e[0] = 0;
    return;
  }
  for (int i = 0; i < 33 && *text >= 1 && *text <= 32; i++) text++;
  if (!*text) return;
  int k = SUCH_HIST_MAX - 1;  // no equal entry: the last one drops out
  for (int i = 0; i < SUCH_HIST_MAX; i++) {
    if (gHist[i][0] && StrCmpEx(gHist[i], text, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) {
      k = i;
      break;
    }
  }
  for (int i = k; i > 0; i--) wcscpy(gHist[i], gHist[i - 1]);
  wcsncpy(gHist[0], text, kTextMax);
  gHist[0][kTextMax] = 0;
}

unsigned GetSuchElemOpt() { return gElemOpt; }
void SetSuchElemOpt(unsigned word) { gElemOpt = word; }
unsigned GetSuchTextOpt() { return gTextOpt; }
void SetSuchTextOpt(unsigned bits) { gTextOpt = bits; }
