// The letters of train kinds and categories, taken from the language texts.
#include <gtest/gtest.h>

#include "sim/zug.h"

namespace {

TEST(ZugChars, KindAndCategoryLetters) {
  EXPECT_EQ(ZugArtChar(0), L'*');
  EXPECT_EQ(ZugArtChar(1), L'P');
  EXPECT_EQ(ZugArtChar(3), L'S');
  EXPECT_EQ(ZugArtChar(4), L'?');
  EXPECT_EQ(ZugKatChar(0), L'*');
  EXPECT_EQ(ZugKatChar(1), L'A');
  EXPECT_EQ(ZugKatChar(10), L'J');
  EXPECT_EQ(ZugKatChar(11), L'?');
}

}  // namespace
