/** @file bereich.cpp The region-variant setting. */
#include "dialogs/bereich.h"

namespace {
// SetBereichVar's reset repeats these start values, so change both together.
int gVarFrom = 0, gVarTo = 1, gVarFlags = 1;
}

int GetBereichVar(int* from, int* to) {
  if (from) *from = gVarFrom;
  if (to) *to = gVarTo;
  return gVarFlags;
}

// A reset request outranks a bad index: (20, 0, -1) returns 0, while (20, 0, 1) returns 1.
int SetBereichVar(int from, int to, int flags) {
  bool bad = from < 0 || from > 13 || to < 0 || to > 13;
  if (flags == -1 || flags == -2 || bad) {
    gVarFrom = 0, gVarTo = 1, gVarFlags = 1;
    return bad && flags != -1 && flags != -2 ? 1 : 0;
  }
  // The order of the two is not checked: 9, 2 is stored as given.
  gVarFrom = from, gVarTo = to, gVarFlags = flags;
  return 0;
}
