/** @file weiint.h What the switch module's source files share; not for other modules. */
#pragma once
#include "network/cellhash.h"
#include "network/wei.h"

namespace weiint {

const int HASH_SIZE = 256;

/**
 * The list by (number, part), number 0 first, linked by the module itself (LinkAfter, LinkSorted, Unlink);
 * the buckets by x & 255, newest first; the line-rows walk serves FindNextWeiByLin.
 */
extern CellHash<WeiRec, HASH_SIZE> gStore;
extern WeiRec* gEnumCursor;        // EnumWei

/** Bytes of a record of the type with that many list words; -1 for a type not one of the eleven. */
int32_t RecSize(int typ, int words);
/** L1 + L2 + L3 + D1 + D2 + D3 of a type 21..23 record. */
int LinWordCount(const WeiRec* r);
/** Takes the record out of the list (not its bucket); its predecessor, null at the head. */
WeiRec* Unlink(WeiRec* r);
/** Inserts into the list after the record (null: at the head). */
void LinkAfter(WeiRec* r, WeiRec* after);
/** Inserts into the list by (number, part); number 0 at the head. */
void LinkSorted(WeiRec* r);
/** After numbers were changed in place in the list: the remembered lowest free number is walked anew. */
void ForgetFreeNr();
/**
 * The counter a counting switch's reset sets, kept in its cycle 1..sum: any other value (0 would leave a
 * two-branch switch without a branch) starts the cycle anew. A sum below 1 leaves the value as it is.
 */
inline uint32_t CycleResetValue(int sum, uint32_t v) { return sum < 1 || (v >= 1 && v <= (uint32_t)sum) ? v : (uint32_t)sum; }

}  // namespace weiint
