// Display flags: the train-label mode cycle and the line bounds of the label settings.
#include <gtest/gtest.h>

#include "network/dispflags.h"

namespace {

class DispFlags : public ::testing::Test {
 protected:
  void SetUp() override {
    zug_ = GetZugTxte(&zugLines_);
    obj_ = GetObjTxte(&objLines_);
  }
  void TearDown() override {
    SetZugTxte(zug_, zugLines_);
    SetObjTxte(obj_, objLines_);
  }
  uint32_t zug_ = 0, obj_ = 0;
  int zugLines_ = 0, objLines_ = 0;
};

TEST_F(DispFlags, ZugTxteStepsTheContentsAndKeepsTheViewBits) {
  static const struct {
    uint32_t stored, next;
  } kCycle[] = {
      {4 + 3, 4 + 32}, {35, 0},       {0, 1},   {1, 2},   {2, 3},
      {32, 33},        {33, 34},      {34, 35}, {8 + 16 + 1, 8 + 16 + 2},
      {0x40 | 2, 3},   // bits above 5 are no part of the label settings
  };
  for (const auto& c : kCycle) {
    SetZugTxte(c.stored, 7);
    SetZugTxte(ZUGTXTE_STEP, 70);  // out of range: the line count stays
    int lines = -1;
    EXPECT_EQ(GetZugTxte(&lines), c.next) << c.stored;
    EXPECT_EQ(lines, 7);
  }
}

TEST_F(DispFlags, LineCountsOnlyWithinBounds) {
  static const struct {
    int lines, kept;
  } kCases[] = {{0, 0}, {60, 60}, {61, 60}, {-1, 60}, {12, 12}};
  for (const auto& c : kCases) {
    SetObjTxte(0x77F3F, c.lines);
    SetZugTxte(9, c.lines);
    int zl = -1, ol = -1;
    EXPECT_EQ(GetObjTxte(&ol), 0x77F3Fu);
    EXPECT_EQ(GetZugTxte(&zl), 9u);
    EXPECT_EQ(ol, c.kept) << c.lines;
    EXPECT_EQ(zl, c.kept) << c.lines;
  }
}

}  // namespace
