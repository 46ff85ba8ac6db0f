/** @file tpint.h Inside the Tp module: the Tp list shared by its source files. */
#pragma once
#include <vector>

#include "objects/tp.h"

namespace tpint {

/** One Tp, with room for all its positions. */
struct TpRec {
  int nr = 0;
  uint32_t flags = 0;
  int32_t speed = 0;
  std::vector<uint32_t> cond;        // line condition (list kind 2), empty: none
  wchar_t name[TP_NAME_MAX + 1] = {};
  std::vector<unsigned char> sched;  // SaZeit bytes with the final 0
  WeekTime due = 0;                  // next switching moment, 0 none
  int dueB = 0;                      // 1 when it switches to B
  int count = 0;                     // positions
  int aCount = 0, maxA = 0;
  WeekTime reset[6] = {};
  uint32_t listA[TP_A_MAX] = {};     // second of the day, 0x10000000 for B; unused -1
  TpPosRec pos[TP_POS_MAX] = {};
};

/** What `SetTp` stores. order: see `SetTp`. */
struct TpStore {
  int order;
  TpZugWords zug;
  uint32_t arrival;
  WeekTime reset[6];
  uint32_t listA[TP_A_MAX];
  int maxA, aCount;
  uint32_t sigElem;
  int32_t speed;
  int32_t form;
  uint32_t dirs;
  const wchar_t* name;
  uint32_t flags;
};

extern std::vector<TpRec*> gTps;  // in name order

TpRec* FindTpAtPos(int x, int y, int z, int* index);
/** The Tp with the name (ignore case, leading blanks), null when none or not a valid name. */
TpRec* FindTpByName(const wchar_t* name);
TpRec* FindTpByNr(int nr);
/** The orders above order move up by one. */
void CloseTpOrder(TpRec* t, int order);
/** Gives the Tp the name; it keeps its place in the list unless it is the first (then: its name position). */
void RenameTpRec(TpRec* t, const wchar_t* name);
/** The schedule's next switching moment after now, 0 none. */
WeekTime NextDue(const TpRec* t, int* toB);
/** A Tp's shown data or its list A changed: the Tp labels are drawn anew when they are shown. */
void MarkTpLabels();

}  // namespace tpint

/**
 * Stores a position at the cell under s.name: joins the Tp of that name, updates in place, or makes a new
 * Tp. Order: joined: -o when o is below 1, else the end of the queue; new: -o when negative, 0 for 0, else 1.
 * 0; 10 store full; 11 out of memory; 15 the named Tp has all its positions.
 */
int SetTp(int x, int y, int z, const tpint::TpStore& s, int* outNr);
