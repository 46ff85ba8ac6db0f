// Upkeep of line and depot-track references in line conditions, older list forms, depot-track pair lists.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "network/lincond.h"
#include "network/linupk.h"

namespace {

using Words = std::vector<uint32_t>;

void Add(Words& list, std::initializer_list<uint32_t> lins, uint32_t flags, std::initializer_list<uint32_t> parts) {
  list.push_back(uint32_t(lins.size()));
  list.insert(list.end(), lins);
  list.push_back(flags);
  list.insert(list.end(), parts);
}

Words DelLin(Words l, uint32_t lin, int drop) {
  l.resize(size_t(LinCondDelLin(l.data(), int(l.size()), lin, drop)));
  return l;
}

TEST(LinUpk, DeleteLine) {
  Words l, want;
  Add(l, {5, 7}, LCF_RATE1, {10});         // keeps line 7
  Add(l, {5}, LCF_RATE1, {11});            // goes
  Add(l, {2, 5}, LCF_NEXT_LIN, {5});       // names it and leads to it: goes
  Add(l, {3}, LCF_NEXT_LIN, {5});          // next line only: goes with the flag
  Add(l, {4}, LCF_NEXT_LIN | LCF_RATE1, {5, 12});  // another action: loses the next line only
  Add(l, {5, 6, 5}, 0, {});                // named twice: both go
  Add(l, {8}, LCF_NEXT_LIN, {9});          // untouched
  EXPECT_EQ(LinCondHasLin(l.data(), int(l.size()), 5), 1);
  EXPECT_EQ(LinCondHasLin(l.data(), int(l.size()), 9), 1);  // as next line
  EXPECT_EQ(LinCondHasLin(l.data(), int(l.size()), 11), 0);
  EXPECT_EQ(LinCondHasLin(l.data(), int(l.size()), 0), 0);

  Add(want, {7}, LCF_RATE1, {10});
  Add(want, {4}, LCF_RATE1, {12});
  Add(want, {6}, 0, {});
  Add(want, {8}, LCF_NEXT_LIN, {9});
  Words got = DelLin(l, 5, 1);
  EXPECT_EQ(got, want);
  EXPECT_EQ(LinCondCheck(got.data(), int(got.size()), NV_CURRENT), 0);
  EXPECT_EQ(LinCondHasLin(got.data(), int(got.size()), 5), 0);

  // without the flag the next-line-only entry stays, without its next line
  Words nine, nineWant;
  Add(nine, {1}, LCF_NEXT_LIN, {9});
  Add(nineWant, {1}, 0, {});
  EXPECT_EQ(DelLin(nine, 9, 0), nineWant);
  EXPECT_EQ(DelLin(nine, 9, 1), Words());
  EXPECT_EQ(DelLin(nine, 0, 1), nine);
  EXPECT_EQ(LinCondDelLin(nine.data(), 0, 9, 1), 0);
}

TEST(LinUpk, DepotTracks) {
  const uint32_t t1 = 0x7F080000;
  Words l;
  Add(l, {1}, LCF_TRIPS | LCF_DEPOT, {3, t1, 3, 0x8002, 1, t1, 3, 4, 2, t1, 6, 2, 3, 5, 3, 2});
  Add(l, {2}, LCF_DEPARTURES, {1, 24u << 16, 3, 2, 1});  // a clearing group is not renumbered
  Words ren = l;
  LinCondRenDepGl(ren.data(), int(ren.size()), 3, 9, 2);
  EXPECT_EQ(ren[6], 0x8009u);   // marker kept
  EXPECT_EQ(ren[10], 4u);       // another track
  EXPECT_EQ(ren[14], 2u);       // another depot
  EXPECT_EQ(ren[18], 9u);       // the depot setting's own track
  EXPECT_EQ(ren[25], 2u);       // a clearing group is not renumbered

  Words del = l;
  EXPECT_EQ(LinCondDelDepGl(del.data(), int(del.size()), 3, 2), int(l.size()));
  EXPECT_EQ(del[5], 0u);
  EXPECT_EQ(del[6], 0x8000u);  // depot 0, track 0, marker kept
  EXPECT_EQ(del[9], 3u);       // track 4 stays
  EXPECT_EQ(del[17], 0u);
  EXPECT_EQ(del[18], 0u);
  del = l;
  LinCondDelDepGl(del.data(), int(del.size()), 3, 0);  // every track of depot 3
  EXPECT_EQ(del[9], 0u);
  EXPECT_EQ(del[13], 6u);
  EXPECT_EQ(del[24], 0u);
}

TEST(LinUpk, CopyLine) {
  Words l, want;
  Add(l, {2, 5}, LCF_RATE1, {10});
  Add(l, {7}, 0, {});
  Add(want, {2, 5, 8}, LCF_RATE1, {10});
  Add(want, {7}, 0, {});
  uint32_t target[LINCOND_MAX];
  int n = 0;
  EXPECT_EQ(LinCondCopyLin(l.data(), int(l.size()), target, &n, 8, 5), 0);
  EXPECT_EQ(Words(target, target + n), want);

  // an entry with 40 line ids cannot take another
  Words full;
  full.push_back(40);
  for (uint32_t k = 1; k <= 40; k++) full.push_back(k);
  full.push_back(0);
  EXPECT_EQ(LinCondCopyLin(full.data(), int(full.size()), target, &n, 99, 5), -2);
  EXPECT_EQ(Words(target, target + n), full);
  Words mixed = full;
  Add(mixed, {5}, 0, {});
  EXPECT_EQ(LinCondCopyLin(mixed.data(), int(mixed.size()), target, &n, 99, 5), -3);
  EXPECT_EQ(n, int(mixed.size()) + 1);
  EXPECT_EQ(LinCondCopyLin(l.data(), int(l.size()), target, &n, 0, 5), -1);
  EXPECT_EQ(Words(target, target + n), l);
}

TEST(LinUpk, CopyLineNeverPassesTheEndOfTheList) {
  // Lists of [1, 5, 0] entries near the limit, one with a damaged rest; the target is exactly
  // LINCOND_MAX words, with guard words behind it.
  struct Case {
    const char* what;
    int entries;
    bool damagedRest;
    int want, grown;
  };
  const Case kCases[] = {
      {"full list", 500, false, -2, 0},
      {"three words free", 499, false, -3, 3},
      {"a damaged rest behind", 498, true, -3, 4},
  };
  for (const Case& c : kCases) {
    Words l;
    for (int i = 0; i < c.entries; i++) Add(l, {5}, 0, {});
    if (c.damagedRest) l.insert(l.end(), {9, 5});  // nine ids announced, one present
    Words target(LINCOND_MAX + 64, 0xDEADBEEF);
    int n = -1;
    EXPECT_EQ(LinCondCopyLin(l.data(), int(l.size()), target.data(), &n, 8, 5), c.want) << c.what;
    EXPECT_EQ(n, int(l.size()) + c.grown) << c.what;
    EXPECT_LE(n, LINCOND_MAX) << c.what;
    for (int k = LINCOND_MAX; k < LINCOND_MAX + 64; k++) ASSERT_EQ(target[size_t(k)], 0xDEADBEEF) << c.what;
    if (c.damagedRest) {
      EXPECT_EQ(Words(target.begin() + n - 2, target.begin() + n), Words({9, 5})) << c.what;
    }
  }
}

TEST(LinUpk, DepotTrackPairLists) {
  Words l = {4, 0, 3, 2, 3, 5, 6, 1};
  static const struct {
    uint32_t depot, track;
    int want;
  } kHas[] = {{4, 7, 1}, {4, 0, 1}, {3, 2, 1}, {3, 4, 0}, {3, 0, 1}, {6, 2, 0}, {5, 0, 0}};
  for (const auto& c : kHas) EXPECT_EQ(DepGlListHas(l.data(), int(l.size()), c.depot, c.track), c.want);
  Words d = l;
  d.resize(size_t(DepGlListDel(d.data(), int(d.size()), 3, 2)));
  EXPECT_EQ(d, Words({4, 0, 3, 5, 6, 1}));
  d = l;
  d.resize(size_t(DepGlListDel(d.data(), int(d.size()), 3, 0)));
  EXPECT_EQ(d, Words({4, 0, 6, 1}));
  d = l;
  DepGlListRenum(d.data(), int(d.size()), 3, 8, 5);
  EXPECT_EQ(d, Words({4, 0, 3, 2, 3, 8, 6, 1}));
  EXPECT_EQ(DepGlPairIndex(l.data(), 3), 6);
  EXPECT_EQ(DepGlPairEnd(l.data(), 6), 8);
  const uint16_t old[] = {4, 77, 9, 1, 5};
  uint32_t out[4];
  EXPECT_EQ(DepGlListFrom16(old, 5, out), 4);
  EXPECT_EQ(Words(out, out + 4), Words({4, 0, 9, 0}));
}

TEST(LinUpk, OlderForms) {
  // form 0: line and flags in one word; a window 06:00-06:59 and a next line
  std::vector<uint16_t> f0 = {0x8000 | 3, 0x0600, 0x063B, 0x4000 | 0x0400 | 4, 7, 0x02};
  f0.resize(12);
  int n16 = UpgradeLinCond16(f0.data(), 6);
  ASSERT_EQ(n16, 8);
  EXPECT_EQ(std::vector<uint16_t>(f0.begin(), f0.begin() + 8),
            std::vector<uint16_t>({3, 0x8000, 0x0600, 0x063B, 4, 0x4400, 7, 0x02}));
  EXPECT_EQ(LinCond16EntrySize(f0.data()), 4);
  EXPECT_EQ(LinCond16EntryEnd(f0.data(), 4), 8);

  uint32_t u32[LINCOND_MAX];
  int n32 = ConvertLinCond(f0.data(), n16, u32);
  Words want;
  Add(want, {3}, LCF_TIMES, {1, 0x7F060000, 0x7F070000});
  Add(want, {4}, LCF_NEXT_LIN | LCF_CAT | LCF_KIND, {7, 1, 5});  // old type 2: category 5, kind 1
  ASSERT_EQ(n32, int(want.size()));
  EXPECT_EQ(Words(u32, u32 + n32), want);

  // a whole day, the keyword numbers, joined words, timed groups
  const uint16_t f1[] = {1, 0xA02C, 0x0000, 0x173B, 32767, 0x0820, 9, 0x1234, 0x0005, 0xFFFB, 0xFFFF,
                         2, 0x0010, 0x1800, 7};
  n32 = ConvertLinCond(f1, 15, u32);
  Words want1;
  Add(want1, {1}, 0xA02C, {1, 0x7F000000, 0x7F173B3B, 32767, 1, 0x7F082000, 9, 1, 1, 0x00051234, 0xFFFFFFFB});
  Add(want1, {2}, LCF_TRIPS, {1, 24u << 16, 0, 0, 1});
  EXPECT_EQ(Words(u32, u32 + n32), want1);
  EXPECT_EQ(ConvertLinCond(f1, 14, u32), -2);  // the last entry runs past the end

  // form 2 to the current form: repetition words, the keyword codes, the added number
  Words cur(u32, u32 + n32);
  cur.resize(LINCOND_MAX);
  int nc = UpgradeLinCondTimes(cur.data(), n32, 0);
  Words want2;
  Add(want2, {1}, 0xA02C, {1, 0x7F000000, 0x7F173B3B, 0, 0x40000001, 1, 0x7F082000, 9, 1, 1, 0x00051234, 0xFFFFFFFB});
  Add(want2, {2}, LCF_TRIPS, {1, 24u << 16, 0, 0, 1});
  ASSERT_EQ(nc, int(want2.size()));
  cur.resize(size_t(nc));
  EXPECT_EQ(cur, want2);
  EXPECT_EQ(LinCondCheck(cur.data(), nc, NV_CURRENT), 0);

  Words rp;
  Add(rp, {2}, LCF_NEXT_LIN | LCF_RATE1, {6, 50});
  rp.resize(LINCOND_MAX);
  Words wantRp;
  Add(wantRp, {2}, LCF_NEXT_LIN | LCF_RATE1 | LCF_NUMBER, {6, 0x200003E7, 50});
  nc = UpgradeLinCondTimes(rp.data(), 5, 1);
  ASSERT_EQ(nc, int(wantRp.size()));
  rp.resize(size_t(nc));
  EXPECT_EQ(rp, wantRp);
  Words empty(4);
  EXPECT_EQ(UpgradeLinCondTimes(empty.data(), 0, 1), 4);
  EXPECT_EQ(empty, Words({1, 0, LCF_NUMBER, 0x200003E7}));
  EXPECT_EQ(UpgradeLinCondTimes(empty.data(), 0, 0), 0);
  EXPECT_EQ(UpgradeLinCondTimes(empty.data(), 1201, 0), -2);
  EXPECT_EQ(UpgradeLinCondTimes(nullptr, 3, 0), -2);
  // growing past 1500 words is refused
  Words big;
  while (big.size() + 4 <= 1200) Add(big, {1}, LCF_TIMES, {1, 0x7F010000, 0x7F020000});
  size_t bigLen = big.size();
  big.resize(LINCOND_MAX);
  EXPECT_EQ(UpgradeLinCondTimes(big.data(), int(bigLen), 0), 1200 + 1200 / 6);
  big.assign(1200, 0);
  for (size_t i = 0; i + 10 <= 1200; i += 10) {
    big[i] = 1, big[i + 1] = 1, big[i + 2] = LCF_TIMES, big[i + 3] = 3;
  }
  big.resize(LINCOND_MAX);
  EXPECT_EQ(UpgradeLinCondTimes(big.data(), 1200, 0), -1);

  // files of 0x3856: the keyword codes -2 and -3
  Words f3;
  Add(f3, {1}, LCF_TIMES | LCF_SETTING | LCF_NUMBER, {1, 1, 2, 0, 4, uint32_t(-2)});
  Add(f3, {2}, LCF_NUMBER, {uint32_t(-3)});
  EXPECT_EQ(UpgradeLinCondOld(f3.data(), int(f3.size())), int(f3.size()));
  EXPECT_EQ(f3[8], 0x40000001u);
  EXPECT_EQ(f3[12], 0x2001869Fu);
  EXPECT_EQ(UpgradeLinCondOld(f3.data(), 0), 0);
  EXPECT_EQ(UpgradeLinCondOld(f3.data(), 1501), -2);
}

}  // namespace
