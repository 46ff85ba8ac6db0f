/**
 * @file weirepair_bench.cpp The multi-part repair that a switch load ends with, on lists of 5,000 and 20,000
 * switches numbered 1..n in order: one list where a single switch lacks its part 1, one where every tenth
 * does. The repair must keep every number, leave the list sorted and find nothing more to do when run again
 * (as the next load of the saved list does); otherwise the figures are refused (INVALID, exit code 1).
 */
#include <cstdio>

#include "bench/bench_check.h"
#include "bench/bench_layout.h"
#include "network/netz.h"
#include "network/wei.h"
#include "platform/mem.h"

namespace {

using namespace bench;

// Switches 1..n on row 9, one to a cell; those that lack part 1 have parts 2 and 3.
bool Build(int n, int every) {
  WeiClear();
  WeiRec* last = nullptr;
  for (int i = 1; i <= n; i++) {
    const bool partial = i % every == 0;
    for (int k = 0; k < (partial ? 2 : 1); k++) {
      WeiRec t{};
      t.x = i, t.y = 9, t.Nr = i, t.typ = 2, t.Ri0 = 1, t.Ri1 = 16;
      t.part = partial ? 2 + k : 0;
      if (DoCreateWei(last, &t, &last)) return false;
    }
  }
  return true;
}

// Every switch keeps its number, in order.
bool Kept(int n) {
  int i = 0;
  const WeiRec* p = nullptr;
  for (const WeiRec* r = FirstWei(); r; p = r, r = r->next) {
    if (r->x != (r->part == 3 ? i : i + 1) || r->Nr != r->x) return false;
    if (r->part != 3) i++;
    if (p && (r->Nr < p->Nr || (r->Nr == p->Nr && r->part < p->part))) return false;
  }
  return i == n;
}

}  // namespace

int main() {
  MemInit();
  if (NetzInit()) {
    printf("init failed\n");
    return 1;
  }
  WeiInit();
  const int sizes[] = {5000, 20000};
  const struct {
    const char* what;
    int every;  // 0: only the switch in the middle lacks its part 1
  } kinds[] = {{"one switch without part 1", 0}, {"every tenth without part 1", 10}};
  for (const auto& k : kinds)
    for (int n : sizes) {
      if (!Build(n, k.every ? k.every : n / 2)) return Invalid("the switches could not be created");
      const double t0 = Now();
      const int changes = WeiRepairAndSort(0);
      const double secs = Now() - t0;
      if (!Kept(n)) return Invalid("the repair changed numbers or left the list unsorted");
      if (WeiRepairAndSort(0) != 0) return Invalid("a second repair still found something to do");
      printf("%-28s %6d switches  %9.1f ms  %d changes\n", k.what, n, secs * 1000.0, changes);
    }
  WeiClear();
  return 0;
}
