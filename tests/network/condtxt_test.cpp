// Depot-track pair lists as text: runs joined, exact buffer sizes with the cut mark, the flat clipboard line.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "network/condtxt.h"
#include "network/netz.h"
#include "network/sig.h"
#include "objects/dep.h"
#include "platform/text.h"

namespace {

const CellCode kDepGl = 136;

class CondTxt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    DepClear();
    int x = 10;
    for (int t : {1, 2, 3, 5}) New(x++, t, L"Lind");
    New(x++, 1, L"Nord");
    lind_ = ByName(L"Lind");
    nord_ = ByName(L"Nord");
    ASSERT_GT(lind_, 0);
    ASSERT_GT(nord_, 0);
  }
  void TearDown() override {
    DepClear();
    NetzClear();
  }
  static void New(int x, int track, const wchar_t* name) {
    SetNetz(x, 5, 0, kDepGl);
    wchar_t buf[40];
    wcscpy(buf, name);
    NewDepGl(x, 5, 0, track, buf);
  }
  static int ByName(const wchar_t* text) {
    wchar_t buf[40];
    wcscpy(buf, text);
    return FindDepByName(buf, 0);
  }
  uint32_t lind_ = 0, nord_ = 0;
};

TEST_F(CondTxt, PairListsJoinedAndCut) {
  std::vector<uint32_t> pairs = {lind_, 1, lind_, 2, lind_, 3, nord_, 0, lind_, 5};
  wchar_t buf[64];
  EXPECT_EQ(LinNrListToText(buf, 64, pairs.data(), 1, int(pairs.size())), 0);
  EXPECT_STREQ(buf, L"Lind:1-3, Nord, Lind:5");
  EXPECT_EQ(LinNrListToText(buf, 64, pairs.data(), 0, int(pairs.size())), 0);
  EXPECT_STREQ(buf, L"Lind:1, Lind:2, Lind:3, Nord, Lind:5");

  // Exactly the text and its terminator fit; one less cuts after a whole reference, with the cut mark.
  const std::wstring full = L"Lind:1-3, Nord, Lind:5", mark = GetText(21024);
  std::vector<wchar_t> g(40, L'#');
  EXPECT_EQ(LinNrListToText(g.data(), int(full.size() + 1), pairs.data(), 1, int(pairs.size())), 0);
  EXPECT_EQ(std::wstring(g.data()), full);
  EXPECT_EQ(g[full.size() + 1], L'#');
  std::fill(g.begin(), g.end(), L'#');
  int size = int(full.size());
  EXPECT_EQ(LinNrListToText(g.data(), size, pairs.data(), 1, int(pairs.size())), 1);
  EXPECT_EQ(std::wstring(g.data()), L"Lind:1-3, Nord" + mark);
  for (int i = size; i < 40; i++) EXPECT_EQ(g[size_t(i)], L'#');
  EXPECT_EQ(LinNrListToText(buf, 64, pairs.data(), 1, 0), 0);
  EXPECT_STREQ(buf, L"");
}

TEST_F(CondTxt, LayoutOption) {
  int old = LinCondTextOpt(0);
  EXPECT_EQ(LinCondTextOpt(1), 1);
  EXPECT_EQ(LinCondTextOpt(0), 1);
  EXPECT_EQ(LinCondTextOpt(3), 0);
  EXPECT_EQ(LinCondTextOpt(0), 0);
  LinCondTextOpt(old ? 1 : 2);
}

}  // namespace
