/**
 * @file dlg_weityp.h The dialogs of the switch types whose data goes beyond the type number: counter (11),
 * weights (12), selection (14) and signal conditions (15); and what the switch dialogs share.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "network/wei.h"

/**
 * Each edits the switch of the type at (x, y, z, part) to be placed with the directions dirs[4] (entry,
 * branches 1..3; dirs[3] 0 on a two-branch switch) and the number: 0 written, 1 cancelled (the cell's
 * switch as before), 2 the switch could not be created.
 */
int EditWeiTyp11(int x, int y, int z, const uint32_t* dirs, int32_t nr, int part);
int EditWeiTyp12(int x, int y, int z, const uint32_t* dirs, int32_t nr, int part);
int EditWeiTyp14(int x, int y, int z, const uint32_t* dirs, int32_t nr, int part);
int EditWeiTyp15(int x, int y, int z, const uint32_t* dirs, int32_t nr, int part);
/**
 * The category choice of kind group g (1..3) of a selection switch: the three masks of branches 3, 2, 1
 * for the group. 0 OK (masks replaced, bits 10 and up cleared), 1 Cancel (unchanged).
 */
int EditWeiTyp14Sel(int x, int y, int z, uint32_t* k3, uint32_t* k2, uint32_t* k1, int g, const uint32_t* dirs,
                    int32_t nr);

//--- Shared by the switch dialogs

/** The connection pictogram of a switch with branch 1..3 highlighted; 0 (nothing drawn) for a missing branch. */
uint32_t WeiBranchPictogram(const uint32_t* dirs, int branch);
/** The language text used as a format with the number: only one %i, %u or %d is expanded, %% gives %. */
std::wstring WeiNrCaption(int textId, int32_t nr);

/** What a cell held before a switch dialog wrote it: the switch part (with its type data) and an Rp point. */
struct WeiUndo {
  bool had = false;
  WeiRec rec{};
  std::vector<uint8_t> data;  // the fixed type data behind the record
  uint32_t decision = 0;
  int lens[6] = {};
  std::vector<uint32_t> words;  // the six lists of a line-condition switch
  int rpType = 0, rpKind = 0;
  uint32_t rpFlags = 0, rpDirs = 0, rpAction = 0;
  int32_t rpTime1 = 0, rpTime2 = 0, rpTime3 = 0, rpWait = 0, rpCount = 0;
  int rpLens[4] = {};
  std::vector<uint32_t> rpWords;  // L1, L2, D1, D2
};
/** Notes what the cell holds at part. */
void WeiUndoSave(WeiUndo* u, int x, int y, int z, int part);
/** Puts the cell back as noted: 0 done, 1 some of it could not be restored. */
int WeiUndoRestore(const WeiUndo* u, int x, int y, int z, int part);
/** Whether count lists of these lengths, one after another in words, are the noted lists (lens, words) of a note. */
bool WeiUndoSameLists(const int* notedLens, const std::vector<uint32_t>& noted, int count, const int* lens,
                      const uint32_t* words);
