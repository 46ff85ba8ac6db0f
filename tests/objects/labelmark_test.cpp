// Changes of labelled elements (switch numbers, depot tracks, Tp points) ask the windows for new labels,
// and only while the element-label flags show that kind.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>

#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/tp.h"
#include "network/dispflags.h"
#include "sim/uhr.h"

namespace {

int gMarks = 0;
void CountMark() { gMarks++; }

class LabelMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    WeiInit();
    WeiClear();
    DepClear();
    TpClear();
    SigClear();
    flags_ = GetObjTxte(&lines_);
    GetUhrState(&clock_);
    SetObjLabelHook(CountMark);
    gMarks = 0;
  }
  void TearDown() override {
    SetObjLabelHook(nullptr);
    SetObjTxte(flags_, lines_);
    SetUhrState(&clock_);
    WeiClear();
    DepClear();
    TpClear();
    SigClear();
    NetzClear();
  }
  /** Marks that one change asks for while the element-label flags are shown. */
  static int MarksBy(uint32_t shown, const std::function<void()>& change) {
    SetObjTxte(shown, -1);
    gMarks = 0;
    change();
    return gMarks;
  }

  uint32_t flags_ = 0;
  int lines_ = 0;
  UhrState clock_;
};

TEST_F(LabelMarks, EachKindMarksOnlyWhileItsLabelsAreShown) {
  // A switch, a depot track and a Tp point with A count 1 and a reset every day at 03:00.
  SetNetz(5, 5, 0, 48);
  ASSERT_EQ(AddWei(5, 5, 0, 0, 4, 8, 1, 0, 1, 2, 0), 0);
  SetNetz(7, 5, 0, 136);
  wchar_t name[] = L"Hof";
  ASSERT_EQ(NewDepGl(7, 5, 0, 3, name), 0);
  const int dep = FindDepByName(name, 0);
  ASSERT_GT(dep, 0);
  TpDat tp{};
  tp.maxA = 5;
  tp.aCount = 1;
  tp.dirs = 3;
  tp.reset[0] = 0x7F030000;
  tp.name = L"East";
  ASSERT_EQ(SetTpDat(9, 5, 0, &tp), 0);

  int nr = 1;
  const struct {
    const char* what;
    uint32_t bit;
    std::function<void()> change;
  } kCases[] = {
      {"switch number", OBJTXTE_WEI, [&] { EXPECT_EQ(SetWeiNr(5, 5, 0, ++nr), 0); }},
      {"depot track", OBJTXTE_DEP,
       [&] {
         wchar_t n[] = L"Hof", s[] = L"";
         EXPECT_EQ(SetDepGlDat(dep, n, s, 3, 3, 8, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0), 0);
       }},
      {"Tp data", OBJTXTE_TP, [&] { EXPECT_EQ(SetTpDat(9, 5, 0, &tp), 0); }},
      {"Tp list A reset", OBJTXTE_TP,
       [&] {
         UhrState u = clock_;
         u.weekday = 2, u.hour = 3, u.minute = 0, u.second = 0;
         SetUhrState(&u);
         EXPECT_EQ(SetTpDat(9, 5, 0, &tp), 0);  // list A holds one entry again
         gMarks = 0;
         TpClockTick();
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MarksBy(0x40 | c.bit, c.change), 1);
    EXPECT_EQ(MarksBy(0x80 | c.bit, c.change), 1);  // track-plan labels count as well
    EXPECT_EQ(MarksBy(0x77F3F & ~c.bit, c.change), 0) << "labels of other kinds only";
  }
  // A refused number changes nothing and asks for nothing.
  EXPECT_EQ(MarksBy(0x41, [] { EXPECT_EQ(SetWeiNr(5, 5, 0, 0), 2); }), 0);
}

}  // namespace
