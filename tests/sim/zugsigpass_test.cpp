// A main signal as the editor places it, joined to its new installation (its condition names the installation
// and its first list requests it): a train runs through the free block, and it is the train itself that
// occupies the installation, at the moment its head enters the signal's cell.
#include <gtest/gtest.h>

#include "network/sig.h"
#include "sim/zugact.h"
#include "sim/zugwalk_fix.h"

namespace {

using namespace walkfix;

TEST_F(WalkTest, AJoinedMainSignalIsOccupiedByTheTrainEnteringItsCell) {
  ASSERT_EQ(SigInit(), 0);
  SigClear();
  const int kSigX = 10, kY = 5;
  const CellCode kMainStopE = (CellCode)(56 * 8 + DirIndex(1, 0));  // the palette's picture: stop, facing east
  Lay(2, kY, 0, 1, 0, 20, 0x0000);
  SetNetz(kSigX, kY, 0, kMainStopE);
  const uint32_t anl = NewSigAnl(0, 1);
  ASSERT_NE(anl, 0u);
  ASSERT_EQ(NewSigElem(kSigX, kY, 0, 0, kMainStopE), 0);
  SigElemData d{};
  ASSERT_EQ(GetSigElemData(kSigX, kY, 0, &d), 1);
  const int32_t request = (int32_t)anl;
  const uint32_t token = anl;
  d.name = L"H2";
  d.listA = &request, d.listACount = 1;
  d.tokens = &token, d.tokenCount = 1;
  ASSERT_EQ(SetSigElemData(kSigX, kY, 0, &d), 0);
  EXPECT_EQ(SigCodeAspect(GetNetz(kSigX, kY, 0)), 3) << "a free block shows proceed";

  ZugRec* t = Place(1, 2, kSigX - 4, kY, 0, 1, 0);
  CalcZugCellData(t);
  const SigAnlRec* a = FindSigAnl(anl);
  while (HeadX(t) < kSigX - 1) {
    StepCell(t);
    ASSERT_EQ(a->count, 0) << "occupied with the head at " << HeadX(t);
  }
  StepCell(t);
  ASSERT_EQ(HeadX(t), kSigX) << "the train stands before its free signal";
  EXPECT_EQ(a->count, 1);
  EXPECT_EQ(a->state, SIG_OCCUPIED);
  while (HeadX(t) < kSigX + 4) StepCell(t);
  EXPECT_FALSE(InBucket(t));
  EXPECT_EQ(SigCodeAspect(GetNetz(kSigX, kY, 0)), 2) << "behind the train the signal shows stop";
  EXPECT_EQ(a->count, 1) << "nothing releases the block";
  FreeAllZug();
  SigClear();
}

}  // namespace
