// The letters of train kinds, categories and track systems, taken from the language texts, and the
// train-table options word.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "sim/zug.h"
#include "sim/zugopt.h"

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

TEST(ZugChars, LettersBackToValues) {
  struct Case {
    wchar_t ch;
    int kind, category;
  } cases[] = {
      {L'G', 2, 7},  // goods train and category G
      {L's', 3, 0},  // kinds ignore case, categories do not
      {L'E', 0, 5},
      {L'a', 0, 0},
      {L'*', 0, 0},
      {L'?', 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZugArtFromChar(c.ch), c.kind) << (int)c.ch;
    EXPECT_EQ(ZugKatFromChar(c.ch), c.category) << (int)c.ch;
  }
}

TEST(ZugChars, TrackSystemNames) {
  struct Case {
    uint32_t bits;
    TextId text;
  } cases[] = {{0, 19700}, {1, 19701}, {3, 19701}, {2, 19702}, {6, 19702}, {4, 19703}, {8, 19700}};
  for (const Case& c : cases) EXPECT_STREQ(GetTrackSysText(c.bits), GetText(c.text)) << c.bits;
}

TEST(ZugTabOpt, OnlyOneLayoutAndSomeLineMatch) {
  const int kept = GetZugTabOpt();
  EXPECT_EQ(SetZugTabOpt(3), 1);   // both layouts
  EXPECT_EQ(SetZugTabOpt(1), 1);   // no line to match
  EXPECT_EQ(SetZugTabOpt(12), 1);  // no layout
  EXPECT_EQ(GetZugTabOpt(), kept);
  EXPECT_EQ(SetZugTabOpt(13), 0);
  EXPECT_EQ(GetZugTabOpt(), 13);
  SetZugTabOpt(kept);
}

TEST(ZugListFlags, OppositeEncodings) {
  const int list = FzgListeOpt(0), hidden = FzgSatzWahlOpt(0);
  EXPECT_EQ(FzgListeOpt(2), 2);
  EXPECT_EQ(FzgListeOpt(7), 2);  // only asks
  EXPECT_EQ(FzgListeOpt(1), 3);
  EXPECT_EQ(FzgSatzWahlOpt(3), 3);
  EXPECT_EQ(FzgSatzWahlOpt(0), 3);
  EXPECT_EQ(FzgSatzWahlOpt(1), 2);
  FzgListeOpt(list);
  FzgSatzWahlOpt(hidden);
}

}  // namespace
