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
 * while): the first window looking at the top left corner of level 0, its cursor there.
 */
template <class Build>
void SaveLayout(const std::wstring& dir, const wchar_t* name, Build build) {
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
  EXPECT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
  ModClearAll();
  SetDirPath(DIR_LAYOUTS, savedDir);
}

// Two vehicles of a set no installation has: the load puts the placeholder of their length in their place, after
// its note (624) that the set is not loaded.
const uint32_t kMissingVehicle = 0x7FF01;

/** A two-cell train of missing vehicles standing on a straight track through the raster's top left, across or down. */
inline void PlaceholderTrain(bool down) {
  const CellCode straight = down ? 0x0001 : 0x0000;
  for (int i = 0; i <= 9; i++) SetNetz(down ? 3 : i, down ? i : 3, 0, straight);
  ASSERT_EQ(AddLin(L"1", 0, 0), 0);
  const int head = 6;
  ZugRec* t = AllocZug(2, 2, down ? 3 : head, down ? head : 3, 0);
  ASSERT_NE(t, nullptr);
  t->homeLine = t->curLine = (uint32_t)FindLinByName(L"1");
  t->number = 1;
  t->flags = 0;  // on the track, not in a depot
  t->maxSpeed = 60000, t->accel = 40, t->brake = 50, t->dwellMin = t->dwellMax = 10;
  t->category = t->homeCategory = 1, t->kind = t->homeKind = 1, t->trackSystems = 1;
  (down ? t->dirY : t->dirX) = 1;
  ZugCell* c = ZugCells(t);
  for (int i = 0; i <= 2; i++) c[i].x = down ? 3 : head - i, c[i].y = down ? head - i : 3, c[i].z = 0;
  c[0].saved = c[1].saved = straight;
  for (int i = 0; i < 2; i++) t->vehicles[i] = ZugFzg{kMissingVehicle, 0, 32};
  t->length = 64;
  CalcZugSteps(t);
  CalcZugTarget(t);
  ASSERT_EQ(InsertZug(t), 0);
  SetZugCount(1);
}
