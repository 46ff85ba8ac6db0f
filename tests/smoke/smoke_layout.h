/** @file smoke_layout.h Layouts that the tests of the started programs build in their own process and save. */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "files/genl.h"
#include "files/netfile.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/sig.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "sim/zug.h"
#include "sim/zugstep.h"
#include "views/viewrec.h"

/**
 * Builds a new layout with build() in this process and saves it as name in dir (the layouts folder for the
 * while): the first window looking at the top left corner of level 0, its cursor there. The save answers saved
 * (8 for a layout that names a data file it cannot embed).
 */
template <class Build>
void SaveLayout(const std::wstring& dir, const wchar_t* name, Build build, int saved = 0) {
  wchar_t savedDir[FILE_PATH_MAX];
  GetDirPath(DIR_LAYOUTS, savedDir, FILE_PATH_MAX);
  SetDirPath(DIR_LAYOUTS, dir.c_str());
  MemInit();
  ASSERT_EQ(NetzInit(), 0);
  LinInit();
  ASSERT_EQ(SigInit(), 0);
  ModClearAll();
  NewLayoutDefaults();
  build();
  EditView* v = GetEditView(0);
  v->originX = v->originY = 0, v->cursorX = v->cursorY = 0, v->level = 0;
  SetCurNetFileName(name);
  EXPECT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), saved);
  ModClearAll();
  SetDirPath(DIR_LAYOUTS, savedDir);
}

// Two vehicles of a set no installation has: the load puts the placeholder of their length in their place, after
// its note (624) that the set is not loaded.
const uint32_t kMissingVehicle = 0x7FF01;

/**
 * A train of line 1 (made when missing) on track of the code under, not in a depot: one vehicle a cell, its
 * head at (x, y, z) heading (dx, dy) and its cells laid back from there.
 */
inline void AddTrain(uint32_t number, int cells, int x, int y, int z, int dx, int dy, CellCode under,
                     uint32_t vehicle) {
  if (FindLinByName(L"1") < 1) {
    ASSERT_EQ(AddLin(L"1", 0, 0), 0);
  }
  ZugRec* t = AllocZug(cells, cells, x, y, z);
  ASSERT_NE(t, nullptr);
  t->homeLine = t->curLine = (uint32_t)FindLinByName(L"1");
  t->number = number;
  t->flags = 0;
  t->maxSpeed = 60000, t->accel = 40, t->brake = 50, t->dwellMin = t->dwellMax = 10;
  t->category = t->homeCategory = 1, t->kind = t->homeKind = 1, t->trackSystems = 1;
  t->dirX = dx, t->dirY = dy;
  ZugCell* c = ZugCells(t);
  for (int i = 0; i <= cells; i++) {
    c[i].x = (uint32_t)(x - i * dx), c[i].y = (uint32_t)(y - i * dy), c[i].z = z;
    if (i < cells) c[i].saved = under;
  }
  for (int i = 0; i < cells; i++) t->vehicles[i] = ZugFzg{vehicle, 0, 32};
  t->length = 32u * (uint32_t)cells;
  CalcZugSteps(t);
  CalcZugTarget(t);
  ASSERT_EQ(InsertZug(t), 0);
  SetZugCount(GetZugCount() + 1);
}

/** A two-cell train of missing vehicles standing on a straight track through the raster's top left, across or down. */
inline void PlaceholderTrain(bool down) {
  const CellCode straight = down ? 0x0001 : 0x0000;
  for (int i = 0; i <= 9; i++) SetNetz(down ? 3 : i, down ? i : 3, 0, straight);
  AddTrain(1, 2, down ? 3 : 6, down ? 6 : 3, 0, down ? 0 : 1, down ? 1 : 0, straight, kMissingVehicle);
}
