/** @file dlg_wei.cpp The switch dialogs. Until the dialog is built, only its remembered variant for new elements is kept here. */
#include "dialogs/dlg_wei.h"

#include "network/wei.h"

namespace {
int gDefVar = 0;
}

int GetWeiDefVar() { return gDefVar; }
int SetWeiDefVar(int v) { return v < 0 || v > 2 ? 1 : (gDefVar = v, 0); }

// Until the dialogs are built a new switch is of type 1 in the default variant, keeping the number of the
// switch it replaces.
namespace {
int DefaultVariant(int lo, int hi) {
  const int v = GetWeiDefVar();
  return v < lo ? lo : v > hi ? hi : v;
}

/** Deletes the switch records of the cell with the parts from..to; whether there were any. */
bool DelParts(int x, int y, int z, int from, int to) {
  bool any = false;
  for (int p = from; p <= to; ++p) any |= DelWei(x, y, z, p) == 1;
  return any;
}
}  // namespace

int EditWei(int x, int y, int z, uint32_t newCode, uint32_t oldCode, int part) {
  int lo = 0, hi = 0;
  uint32_t d[4];
  if (!WeiCodeKind((CellCode)newCode, &lo, &hi) || WeiCodeDirs((CellCode)newCode, &d[0], &d[1], &d[2], &d[3]))
    return 0;
  const WeiRec* r = FindWeiAt(x, y, z, part);
  if (r && newCode == oldCode) return 2;
  if (part != 0) return r ? 2 : 0;
  const int typ = r && r->typ <= 4 ? r->typ : 1;
  int32_t nr = GetWeiNr(x, y, z);
  if (!nr) nr = NewWeiNr();
  if (!nr) return r ? 1 : 0;
  const bool had = DelParts(x, y, z, 0, 4);
  if (AddWei(x, y, z, DefaultVariant(lo, hi), d[0], d[1], d[2], d[3], nr, typ, 0)) return had ? 3 : 0;
  return 2;
}

int EditWeiMulti(int x, int y, int z, uint32_t newCode, uint32_t oldCode) {
  int lo = 0, hi = 0;
  uint32_t d[4];
  const int kind = WeiCodeKind((CellCode)newCode, &lo, &hi);
  if (kind < 3 || WeiCodeDirs((CellCode)newCode, &d[0], &d[1], &d[2], &d[3])) return 0;
  // Each part's entry and two branches, by kind (four parts for the crossing switch).
  struct Part {
    int entry, b1, b2;
  };
  static const Part kKind3[] = {{2, 0, 3}, {3, 1, 2}}, kKind4[] = {{2, 0, 1}, {3, 1, 0}, {0, 2, 3}, {1, 3, 2}},
                    kKind5[] = {{0, 1, 2}, {1, 0, 3}};
  const Part* parts = kind == 4 ? kKind4 : kind == 5 ? kKind5 : kKind3;
  const int count = kind == 4 ? 4 : 2;
  int32_t nr = GetWeiNr(x, y, z);
  // Another symbol, or a single switch there: its parts are made anew.
  bool changed = false;
  if ((newCode & CC_KIND_MASK) != (oldCode & CC_KIND_MASK) || FindWeiAt(x, y, z, 0)) changed = DelParts(x, y, z, 0, 4);
  if (!nr) nr = NewWeiNr();
  if (!nr) return changed ? 1 : 0;
  const int var = DefaultVariant(lo, hi);
  for (int k = 1; k <= count; ++k) {
    if (FindWeiAt(x, y, z, k)) continue;
    const Part& p = parts[k - 1];
    if (AddWei(x, y, z, var, d[p.entry], d[p.b1], d[p.b2], 0, nr, 1, k)) {
      DelParts(x, y, z, 0, 4);
      return 1;
    }
  }
  return 2;
}
