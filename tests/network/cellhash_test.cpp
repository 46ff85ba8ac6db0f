// The shared store of records by cell: several records a cell, the list-only linking, the swap of a record
// and the block move's bucket order.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "network/cellhash.h"

namespace {

struct Rec {
  Rec* next;
  Rec* nextBucket;
  int x, y, z;
  int tag;
};

using Store = CellHash<Rec, 16>;

// Each bucket's chain as tags, bucket by bucket.
std::vector<std::vector<int>> Chains(const Store& s) {
  std::vector<std::vector<int>> out;
  for (Rec* b : s.bucket) {
    out.emplace_back();
    for (Rec* r = b; r; r = r->nextBucket) out.back().push_back(r->tag);
  }
  return out;
}

std::vector<int> ListTags(const Store& s) {
  std::vector<int> out;
  for (Rec* r = s.head; r; r = r->next) out.push_back(r->tag);
  return out;
}

// Records appended to the list in the order given.
void Fill(Store& s, std::deque<Rec>& recs, const std::vector<std::vector<int>>& cells) {
  for (const auto& c : cells) {
    recs.push_back(Rec{nullptr, nullptr, c[0], c[1], c[2], (int)recs.size()});
    s.LinkAfter(&recs.back(), s.tail);
  }
}

TEST(CellHashTest, SeveralRecordsAtOneCellAreFoundApartFromTheirBucketNeighbours) {
  Store s;
  std::deque<Rec> recs;
  // x 3 and x 19 share a bucket; three parts at (3, 7, 0).
  Fill(s, recs, {{3, 7, 0}, {19, 7, 0}, {3, 7, 0}, {3, 8, 0}, {3, 7, 0}});
  const Rec* second = s.FindIf(3, 7, 0, [](const Rec* r) { return r->x == 3 && r->y == 7 && r->tag == 2; });
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->tag, 2);
  EXPECT_EQ(s.Find(3, 7, 0)->tag, 4);  // the newest
  std::vector<int> at;
  s.ForEachAt(3, 7, 0, [&](Rec* r) { at.push_back(r->tag); });
  EXPECT_EQ(at, (std::vector<int>{4, 2, 0}));
  int all = 0;
  s.ForEach([&](Rec*) { all++; });
  EXPECT_EQ(all, 5);
  EXPECT_EQ(s.Find(19, 8, 0), nullptr);
}

TEST(CellHashTest, ListOnlyLinkingAndReplaceKeepTailCursorAndBuckets) {
  Store s;
  std::deque<Rec> recs;
  Fill(s, recs, {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}});
  Rec* last = &recs[2];
  // Taken out of the list alone, the last record gives back its predecessor, which becomes the tail; its
  // bucket keeps it, as a module that re-sorts its list wants.
  EXPECT_EQ(s.ListUnlink(last), &recs[1]);
  EXPECT_EQ(s.tail, &recs[1]);
  EXPECT_EQ(s.Find(3, 1, 0), last);
  s.ListLinkAfter(last, nullptr);
  EXPECT_EQ(ListTags(s), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(s.tail, &recs[1]);

  // A record swapped for a fresh copy (a grown record) stands where the old one stood everywhere.
  ASSERT_EQ(s.NextNaming(0, 0, 0, 9, 9, 0, [](const Rec* r) { return r->tag == 1; }), &recs[1]);
  Rec copy = recs[1];
  copy.tag = 11;
  s.Replace(&recs[1], &copy);
  EXPECT_EQ(ListTags(s), (std::vector<int>{2, 0, 11}));
  EXPECT_EQ(s.tail, &copy);
  EXPECT_EQ(s.linCursor, &copy);
  EXPECT_EQ(s.Find(2, 1, 0), &copy);
  s.Unlink(&copy);
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(s.tail, &recs[0]);
  EXPECT_EQ(s.linCursor, nullptr);
  EXPECT_EQ(s.Find(2, 1, 0), nullptr);
}

// The line-rows walk: -1 goes on after the last find and stays at the end, but with no walk started it
// starts at the head, as after the store was emptied.
TEST(CellHashTest, LineRowsWalkFromMinusOneBeforeAnyWalkStartsAtTheHead) {
  Store s;
  std::deque<Rec> recs;
  Fill(s, recs, {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}});
  auto even = [](const Rec* r) { return r->tag % 2 == 0; };
  auto next = [&](int x1) { return s.NextNaming(x1, 0, 0, 9, 9, 0, even); };
  EXPECT_EQ(next(-1), &recs[0]);
  EXPECT_EQ(next(-1), &recs[2]);
  EXPECT_EQ(next(-1), nullptr);
  EXPECT_EQ(next(-1), nullptr);  // stays at the end
  EXPECT_EQ(next(0), &recs[0]);
  s.Clear([](Rec*) {});
  Fill(s, recs, {{4, 1, 0}, {5, 1, 0}});
  EXPECT_EQ(next(-1), &recs[4]);
}

// The block move sifts newest-first buckets at once: they must end as moving the records out and back one
// by one in list order leaves them, records that land on occupied cells and stay in their bucket included.
TEST(CellHashTest, BlockMoveLeavesTheBucketsAsMovingOneByOne) {
  const std::vector<std::vector<int>> cells = {{5, 5, 0},  {21, 5, 0}, {6, 5, 0},  {5, 5, 0}, {37, 6, 0},
                                               {10, 5, 0}, {22, 5, 0}, {6, 9, 1},  {11, 5, 0}, {5, 6, 0}};
  struct Move {
    int box[6], dx, dy, dz;
  };
  const Move moves[] = {
      {{5, 5, 0, 6, 6, 0}, 16, 0, 0},   // onto the cells of 21 and 22: same buckets, behind no one
      {{5, 5, 0, 11, 9, 1}, 1, 0, 0},   // 5 onto 6, 10 onto 11: records overtake records of the box
      {{0, 0, 0, 40, 9, 1}, 0, 0, 0},   // everything, nowhere
      {{30, 0, 0, 40, 9, 0}, -32, 0, 0},
      {{50, 0, 0, 60, 9, 0}, 1, 0, 0},  // nothing inside
  };
  for (const Move& m : moves) {
    Store sifted, oneByOne;
    std::deque<Rec> a, b;
    Fill(sifted, a, cells);
    Fill(oneByOne, b, cells);
    const int* x = m.box;
    sifted.MoveBox(x[0], x[1], x[2], x[3], x[4], x[5], m.dx, m.dy, m.dz);
    for (Rec* r = oneByOne.head; r; r = r->next) {
      if (!InBox3D(r->x, r->y, r->z, x[0], x[1], x[2], x[3], x[4], x[5])) continue;
      oneByOne.BucketRemove(r);
      r->x += m.dx, r->y += m.dy, r->z += m.dz;
      oneByOne.BucketAdd(r);
    }
    EXPECT_EQ(Chains(sifted), Chains(oneByOne)) << "box starting at x " << x[0] << ", dx " << m.dx;
    EXPECT_EQ(ListTags(sifted), ListTags(oneByOne));
    for (size_t i = 0; i < a.size(); i++) EXPECT_EQ(a[i].x, b[i].x);
  }
}

}  // namespace
