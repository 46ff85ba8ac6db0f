// Turning, splitting and coupling of trains on a small raster.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/mem.h"
#include "sim/zugturn.h"
#include "tests/sim/zugwalk_fix.h"

using namespace walkfix;

namespace {

class ZugTurnTest : public WalkTest {};

TEST_F(ZugTurnTest, TurnFreesTheTailCellAndPlacesTheHeadAtTheEdge) {
  Lay(0, 5, 0, 1, 0, 12, Rail(K_WE));
  // Two cells plus the tail in the cell behind: length 60 at sub-position 8 covers three.
  ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0, 60);
  t->subPos = 8;
  ZugCell* c = ZugCells(t);
  c[2].cellPtr = GetNetzPtr(3, 5, 0);
  c[2].saved = *c[2].cellPtr;
  *c[2].cellPtr = t->marker;

  ASSERT_EQ(TurnZug(t, 1, 0), 0);
  EXPECT_EQ(GetNetz(3, 5, 0), Rail(K_WE));
  EXPECT_EQ(GetNetz(4, 5, 0), t->marker);
  EXPECT_EQ(GetNetz(5, 5, 0), t->marker);
  EXPECT_EQ(HeadX(t), 4);
  EXPECT_EQ(int(c[1].x), 5);
  EXPECT_EQ(int(c[2].x), 6);
  EXPECT_EQ(c[2].saved, uint32_t(CC_EMPTY));
  EXPECT_EQ(c[0].saved, uint32_t(Rail(K_WE)));
  EXPECT_EQ(t->dirX, -1);
  EXPECT_EQ(t->dirY, 0);
  EXPECT_EQ(t->subPos, 4);  // 60 = one cell and 28/32: the head stands 4 in from the old tail end
  EXPECT_TRUE(t->flags & ZF_REVERSED);

  // Turning back restores the original cells and direction.
  ASSERT_EQ(TurnZug(t, 0, 0), 0);
  EXPECT_EQ(HeadX(t), 5);
  EXPECT_EQ(t->dirX, 1);
  EXPECT_FALSE(t->flags & ZF_REVERSED);
}

TEST_F(ZugTurnTest, TurnWithACellMissingIsRefused) {
  Lay(0, 5, 0, 1, 0, 12, Rail(K_WE));
  ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0);
  ZugCells(t)[1].saved = CC_EMPTY;
  EXPECT_EQ(TurnZug(t, 1, 0), 1);
  EXPECT_EQ(t->dirX, 1);
  ZugCells(t)[1].saved = Rail(K_WE);
}

TEST_F(ZugTurnTest, ThreeVehiclesTurnWithAndWithoutTheirOrder) {
  const uint32_t R = 0x8000, K = 2;
  struct Case {
    const char* name;
    int keepOrder;
    uint32_t in[3];
    uint32_t outIds[3];
    uint32_t outFlags[3];
  } cases[] = {
      {"reversed order", 0, {0, R, 0}, {3, 2, 1}, {R, 0, R}},
      {"reversed, bit 1 keeps", 0, {K, 0, K | R}, {3, 2, 1}, {K | R, R, K}},
      {"order kept", 1, {0, R, 0}, {1, 2, 3}, {0, R, 0}},
      {"order kept, bit 1 toggles", 1, {K, 0, K | R}, {1, 2, 3}, {K | R, 0, K}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ZugRec* t = AllocZug(1, 3, 5, 5, 0);
    ASSERT_NE(t, nullptr);
    t->flags = 0;
    t->trackSystems = 1;
    t->dirX = 1;
    ZugCells(t)[0].saved = Rail(K_WE);
    ZugCells(t)[1].x = 4;
    for (uint32_t i = 0; i < 3; i++) t->vehicles[i] = ZugFzg{i + 1, k.in[i], 10};
    t->length = 30;
    ASSERT_EQ(TurnZug(t, 1, k.keepOrder), 0);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(t->vehicles[i].id, k.outIds[i]) << i;
      EXPECT_EQ(t->vehicles[i].flags, k.outFlags[i]) << i;
    }
    FreeZugRec(t);
  }
}

}  // namespace

namespace {

class ZugSplitTest : public WalkTest {
 protected:
  static bool IsMarkerCode(CellCode c) { return c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST; }

  /**
   * Every cell of row y from x0 to x1 either holds the marker of a train that holds it there, exactly once,
   * or its rail code back; every stamped entry's cell carries its train's marker; no reservation is left.
   */
  static void CheckRow(int y, int x0, int x1) {
    for (int x = x0; x <= x1; x++) {
      CellCode code = GetNetz(x, y, 0);
      if (!IsMarkerCode(code)) {
        EXPECT_EQ(code, Rail(K_WE)) << "x " << x;
        continue;
      }
      int holders = 0;
      for (ZugRec* t = GetZugList(); t; t = t->next) {
        const ZugCell* c = ZugCells(t);
        for (uint32_t i = 0; i <= t->cellCount; i++)
          if (c[i].saved != CC_EMPTY && int(c[i].x) == x && int(c[i].y) == y) {
            holders++;
            EXPECT_EQ(code, t->marker) << "x " << x;
            EXPECT_EQ(c[i].saved, uint32_t(Rail(K_WE))) << "x " << x;
          }
      }
      EXPECT_EQ(holders, 1) << "x " << x;
    }
  }

  static ZugRec* Find(uint32_t number) {
    for (ZugRec* t = GetZugList(); t; t = t->next)
      if (t->number == number) return t;
    return nullptr;
  }
};

TEST_F(ZugSplitTest, CountFromTheTailGivesFourAndOne) {
  Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
  ZugRec* t = Place(1, 5, 8, 5, 0, 1, 0, 0, 0, 5);
  for (uint32_t v = 0; v < 5; v++) t->vehicles[v].id = v + 1;
  ASSERT_EQ(GetZugCount(), 1);

  ASSERT_EQ(SplitZug(t, 0x40, 0, 0, 0, 0, 0, 0, -1, 0), 0);
  EXPECT_EQ(GetZugCount(), 2);
  ZugRec* front = Find(1);
  ZugRec* rear = Find(99999);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(rear, nullptr);
  EXPECT_EQ(front->vehicleCount, 4u);
  EXPECT_EQ(rear->vehicleCount, 1u);
  EXPECT_EQ(rear->vehicles[0].id, 5u);
  EXPECT_EQ(front->length, 128u);
  EXPECT_EQ(HeadX(front), 9);  // the front moved into the cell ahead
  EXPECT_EQ(HeadX(rear), 5);
  EXPECT_EQ(front->dirX, 1);
  EXPECT_EQ(rear->dirX, 1);
  EXPECT_EQ(GetNetz(4, 5, 0), Rail(K_WE));  // the old tail cell is free again
  CheckRow(5, 0, 15);
}

TEST_F(ZugSplitTest, RefusedSplitsChangeNothing) {
  // A rail code that is a buffer stop for a train moving east.
  int buffer = -1;
  for (int k = 0; k < 0x400 && buffer < 0; k++) {
    int b = 0;
    LookupStep(3, Rail(k), 1, nullptr, &b);
    if (b == SB_BUFFER) buffer = k;
  }
  ASSERT_GE(buffer, 0);
  const struct {
    const char* name;
    CellCode ahead;
    int splitPos, count, result;
  } cases[] = {
      {"buffer stop ahead", Rail(buffer), 0, 2, 2},
      {"split point 0", Rail(K_WE), 0, 0, 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    FreeAllZug();
    SetZugCount(0);
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    SetNetz(9, 5, 0, k.ahead);
    ZugRec* t = Place(1, 5, 8, 5, 0, 1, 0, 0, 0, 5);
    t->splitPos = k.splitPos;
    EXPECT_EQ(SplitZug(t, 0x40, 0, 0, 0, 0, 0, 0, k.count, 0), k.result);
    EXPECT_EQ(GetZugCount(), 1);
    EXPECT_EQ(GetZugList(), t);
    EXPECT_EQ(t->vehicleCount, 5u);
    EXPECT_EQ(HeadX(t), 8);
    EXPECT_EQ(GetNetz(9, 5, 0), k.ahead);
    for (int x = 4; x <= 8; x++) EXPECT_EQ(GetNetz(x, 5, 0), t->marker) << x;
  }
}

TEST_F(ZugSplitTest, NoteKeptByTheOldNumberAndCopied) {
  Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
  int32_t bytes0 = 0, blocks0 = 0;
  MemStatus(nullptr, nullptr, nullptr, &bytes0, &blocks0, nullptr);
  ZugRec* t = Place(7, 4, 8, 5, 0, 1, 0, 0, 0, 4);
  static const wchar_t kNote[] = L"Ab";
  t->note = static_cast<wchar_t*>(MemAlloc(sizeof kNote));
  memcpy(t->note, kNote, sizeof kNote);
  t->noteLen = 2;
  const wchar_t* kept = t->note;
  // 0x08: the front takes the new number, the rear keeps 7 and the note.
  ASSERT_EQ(SplitZug(t, 0x48, 0, 0, 0, 0, 0, 0, 2, 0), 0);
  ZugRec* rear = Find(7);
  ZugRec* front = Find(99999);
  ASSERT_NE(rear, nullptr);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(rear->note, kept);
  ASSERT_NE(front->note, nullptr);
  EXPECT_NE(front->note, kept);
  EXPECT_EQ(std::wstring(front->note), L"Ab");
  EXPECT_EQ(front->noteLen, 2u);
  CheckRow(5, 0, 15);
  FreeAllZug();
  int32_t bytes1 = 0, blocks1 = 0;
  MemStatus(nullptr, nullptr, nullptr, &bytes1, &blocks1, nullptr);
  EXPECT_EQ(bytes1, bytes0);
  EXPECT_EQ(blocks1, blocks0);
}

}  // namespace

namespace {

class ZugTurnActionTest : public WalkTest {
 protected:
  static bool InList(ZugRec* head, const ZugRec* t) {
    for (; head; head = head->stateNext)
      if (head == t) return true;
    return false;
  }
};

TEST_F(ZugTurnActionTest, TurnParkAndUnsplittableTrains) {
  const struct {
    const char* name;
    uint32_t action;
    int vehicles, result;
    bool turned, parked;
  } cases[] = {
      {"turn", 0x00, 2, 9, true, false},
      {"park", 0x80, 2, 10, false, true},
      {"turn, then park", 0x180, 2, 10, true, true},
      {"one vehicle: turned instead", 0x40, 1, 12, true, false},
      {"one vehicle: left alone", 0x60, 1, 11, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    FreeAllZug();
    SetZugCount(0);
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    ZugRec* t = Place(1, 2, 8, 5, 0, 1, 0, 0, 0, k.vehicles);
    EXPECT_EQ(SplitZug(t, k.action, 0, 0, 0, 0, 0, 0, 0, 0), k.result);
    EXPECT_EQ(GetZugCount(), 1);
    EXPECT_EQ(t->dirX, k.turned ? -1 : 1);
    EXPECT_EQ(HeadX(t), k.turned ? 7 : 8);
    EXPECT_EQ((t->flags & ZF_COUPLE_WAIT) != 0, k.parked);
    EXPECT_EQ(InList(GetRunList(), t), !k.parked);
    EXPECT_EQ(GetNetz(7, 5, 0), t->marker);
    EXPECT_EQ(GetNetz(8, 5, 0), t->marker);
  }
}

}  // namespace
