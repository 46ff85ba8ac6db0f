/**
 * @file bench_block.h The block the block benchmarks work on: 1,000 x 1,000 cells of one level, rows of
 * track with a switch every 50 cells and a signal every 200 on every second row, and objects spread over
 * it: lines named by stops, switches with their records, signal elements, stops and info texts.
 */
#pragma once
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
      CellCode code = CodeAt(c, 0);
      if (c % 100 == 20) code = 264;  // a stop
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

}  // namespace bench
