/**
 * @file bench_block.h The block the block benchmarks work on: 1,000 x 1,000 cells of one level, rows of
 * track with a switch every 50 cells and a signal every 200 on every second row, and objects spread over
 * it: lines named by stops, switches with their records, signal elements, stops and info texts.
 */
#pragma once
#include <cwchar>

#include "bench/bench_layout.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "objects/hst.h"
#include "objects/info.h"

namespace bench {

const int SIDE = 1000;            // cells of the box in x and y
const int BX = 1000, BY = 1000;  // the box's low corner

/** The code built at column c of row r of the block. */
inline CellCode BlockCodeAt(int c, int r) {
  if (r % 2) return CC_EMPTY;
  return c % 100 == 20 ? (CellCode)264 : CodeAt(c, 0);
}

/** The raster and the modules the block holds records of; false when one fails. */
inline bool InitBlockModules() {
  return !NetzInit() && LinInit() && !ModInit(MOD_SIG) && !ModInit(MOD_WEI) && !ModInit(MOD_HST) &&
         !ModInit(MOD_INFO);
}

/** An empty layout, then the block. */
inline void BuildBlockLayout() {
  ModClearAll();
  AddLin(L"S1", 0, 0);
  AddLin(L"S2", 0, 0);
  const uint32_t cond[] = {1, GetLinId(0), 0};
  int weiNr = 0;
  for (int r = 0; r < SIDE; r += 2)
    for (int c = 0; c < SIDE; c++) {
      const int x = BX + c, y = BY + r;
      const CellCode code = BlockCodeAt(c, r);  // a stop every 100 cells
      SetNetz(x, y, 0, code);
      if (code == 0x0188) NewSigElem(x, y, 0, 3, code);
      if (code == 0x0036) AddWei(x, y, 0, 0, 1, 16, 2, 32, ++weiNr, 2, 0);
      if (code == 264) SetHst(x, y, 0, 0, nullptr, 3, cond, 7, 7, 40000, 0x11, 0, 0x3FF);
      if (c % 250 == 3) {
        SetInfo(x, y + 1, 0, 5);
        PutInfoText(x, y + 1, 0, L"Info!");
      }
    }
}

/**
 * What differs from the block built with its low corner moved by (dx, dy): its cells and the records of
 * its switches, signal elements, stops and info texts. 0 when all of it is there.
 */
inline long long BlockWrong(int dx, int dy) {
  long long wrong = 0;
  for (int r = 0; r < SIDE; r++)
    for (int c = 0; c < SIDE; c++) {
      const int x = BX + c + dx, y = BY + r + dy;
      const CellCode want = BlockCodeAt(c, r);
      wrong += GetNetz(x, y, 0) != want;
      if (want == 0x0188) wrong += FindSigElemAt(x, y, 0) == nullptr;
      if (want == 0x0036) wrong += FindWeiAt(x, y, 0, 0) == nullptr;
      if (want == 264) wrong += GetHst(x, y, 0, nullptr) < 0;
      if (r % 2 == 0 && c % 250 == 3) {
        wchar_t text[8] = {};
        wrong += GetInfoText(x, y + 1, 0, 8, text) != 0 || wcscmp(text, L"Info") != 0;  // cut to its record
      }
    }
  return wrong;
}

/** Cells of the block's own box, moved by (dx, dy), that still hold something outside the moved block. */
inline long long BlockLeftBehind(int dx, int dy) {
  long long left = 0;
  for (int y = BY; y < BY + SIDE; y++)
    for (int x = BX; x < BX + SIDE; x++) {
      const bool inTarget = x >= BX + dx && x < BX + dx + SIDE && y >= BY + dy && y < BY + dy + SIDE;
      if (!inTarget) left += GetNetz(x, y, 0) != CC_EMPTY;
    }
  return left;
}

}  // namespace bench
