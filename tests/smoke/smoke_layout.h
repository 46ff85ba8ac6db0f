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
