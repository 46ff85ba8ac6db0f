/** @file lincondchk.cpp Conflicts between line-condition entries: two entries that would select the same trains. */
#include "network/lincondchk.h"

#include <cwchar>

#include "network/weekwin.h"
#include "network/lin.h"
#include "network/lincond.h"
#include "platform/text.h"

namespace {

/** Whether the selection parts present in both entries can hold for one train. */
bool PartsOverlap(const uint32_t* e1, const LinCondParts& p1, const uint32_t* e2, const LinCondParts& p2) {
  if (p1.chance >= 0 && p2.chance >= 0) return false;  // two chances never conflict
  // Both offsets point at a count word with the windows behind it; entries whose windows share no
  // moment cannot select the same train.
  if (p1.times >= 0 && p2.times >= 0 &&
      !ListsOverlap(e1 + p1.times + 1, int(e1[p1.times]), e2 + p2.times + 1, int(e2[p2.times]), nullptr, nullptr,
                    nullptr, nullptr))
    return false;
  if (p1.values >= 0 && p2.values >= 0 && LinCondValListsOverlap(e1 + p1.values, e2 + p2.values) == 0) return false;
  const int LinCondParts::*masks[] = {&LinCondParts::kindMask, &LinCondParts::catMask, &LinCondParts::stateMask};
  // A mask separates two entries only when no bit is common: 0x3 and 0x6 share 0x2 and stay in
  // conflict, 0x3 and 0x4 share nothing.
  for (auto m : masks)
    if (p1.*m >= 0 && p2.*m >= 0 && (e1[p1.*m] & e2[p2.*m]) == 0) return false;
  if (p1.countCmp >= 0 && p2.countCmp >= 0 && !LinCondCountCmpsOverlap(e1 + p1.countCmp, e2 + p2.countCmp))
    return false;
  if (p1.lenCmp >= 0 && p2.lenCmp >= 0 && !LinCondLengthCmpsOverlap(e1 + p1.lenCmp, e2 + p2.lenCmp)) return false;
  // A part that only one entry has separates nothing, so entries without a part in common end up
  // here as overlapping.
  return true;
}

}  // namespace

int CheckLinCondConflictsEx(const uint32_t* list1, int len1, const uint32_t* list2, int len2, TextMsg* msg,
                            int* at2) {
  if (!list1 || !list2 || len1 < 1 || len2 < 1) return 0;
  wchar_t text[200], n1[LIN_NAME_MAX + 1], n2[LIN_NAME_MAX + 1];
  LinCondParts p1, p2;
  for (int i1 = 0, s1; i1 < len1; i1 += s1) {
    const uint32_t* e1 = list1 + i1;
    s1 = LinCondLayout(e1, len1 - i1, NV_CURRENT, 1, &p1);
    if (s1 < 0) return 0;  // a damaged rest selects nothing
    for (int k1 = 0; k1 < p1.n; k1++) {
      uint32_t l1 = e1[1 + k1];
      for (int i2 = 0, s2; i2 < len2; i2 += s2) {
        const uint32_t* e2 = list2 + i2;
        s2 = LinCondLayout(e2, len2 - i2, NV_CURRENT, 1, &p2);
        // Damage in list 2 ends just this inner scan: the next line of e1 is still compared with
        // the readable entries before the damage.
        if (s2 < 0) break;
        for (int k2 = 0; k2 < p2.n; k2++) {
          uint32_t l2 = e2[1 + k2];
          if (l1 != l2 && l1 != 0) continue;
          if (at2) *at2 = i2;
          // An entry without a selection part takes every train of its line, so it collides with
          // the other entry whatever that one selects.
          if (!(p1.flags & LINCOND_SEL_BITS) || !(p2.flags & LINCOND_SEL_BITS)) {
            int no = l1 ? 853 : 869;
            GetLinName(l1 ? l1 : l2, n1, 0);
            _snwprintf(text, 200, L"%ls \"%ls\"", GetText(l1 ? 21017 : 21019), n1);
            // _snwprintf writes no terminator when the text fills the buffer.
            text[199] = 0;
            ReportTextMsg(msg, no, -1, text);
            return -2;
          }
          if (PartsOverlap(e1, p1, e2, p2)) {
            GetLinName(l1, n1, 0);
            GetLinName(l2, n2, 0);
            _snwprintf(text, 200, L"%ls \"%ls\" + \"%ls\"", GetText(21018), n1, n2);
            text[199] = 0;
            ReportTextMsg(msg, 854, -1, text);
            return -3;
          }
        }
      }
    }
  }
  if (at2) *at2 = -1;
  return 0;
}

int CheckLinCondConflicts(const uint32_t* list1, int len1, const uint32_t* list2, int len2) {
  return CheckLinCondConflictsEx(list1, len1, list2, len2, nullptr, nullptr);
}
