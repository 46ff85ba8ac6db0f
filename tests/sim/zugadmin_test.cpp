// Train administration: creating, deleting, the commands on single trains and whole lines, lookups,
// the dialog copy in and out, and following.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "network/lin.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "objects/sound.h"
#include "objects/soundp.h"
#include "sim/zugadmin.h"
#include "sim/zugdraw.h"
#include "sim/zugstep.h"
#include "zugwalk_fix.h"

namespace {

using walkfix::Rail;

class ZugAdminTest : public walkfix::WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    ASSERT_EQ(AddLin(L"A", 0, 0), 0);
    ASSERT_EQ(AddLin(L"B", 0, 0), 0);
    lineA_ = GetLinId(0);
    lineB_ = GetLinId(1);
    oldHooks_ = SetZugFollowHooks(nullptr);
  }
  void TearDown() override {
    EndFollowZug();
    SetZugFollowHooks(&oldHooks_);
    WalkTest::TearDown();
  }

  /** A train of the line in its depot, made through `CreateZug`. */
  ZugRec* InDepot(uint32_t line, uint32_t number, int vehicles = 1) {
    ZugRec tmpl = {};
    tmpl.homeLine = tmpl.curLine = line;
    tmpl.number = number;
    tmpl.cellCount = 1;
    tmpl.vehicleCount = (uint32_t)vehicles;
    tmpl.trackSystems = 1;
    std::vector<uint32_t> pairs;
    for (int i = 0; i < vehicles; i++) pairs.insert(pairs.end(), {0x40000000u | 16, 0});
    EXPECT_EQ(CreateZug(pairs.data(), &tmpl, 5, 5, 0, nullptr), 0);
    int found = 0;
    return FindZugPos(line, number, &found);
  }

  /** A running train of the line on a rail row along x, head at (x, 10) going east. */
  ZugRec* Running(uint32_t line, uint32_t number, int x, int cells = 2) {
    Lay(x - cells - 2, 10, 0, 1, 0, cells + 12, Rail(walkfix::K_WE));
    ZugRec* t = Place(0x7000 + number, cells, x, 10, 0, 1, 0);
    // Re-linked under its real name (Place links under line 1).
    UnlinkZugSorted(t);
    t->homeLine = t->curLine = line;
    t->number = number;
    EXPECT_EQ(LinkZugSorted(t), 0);
    return t;
  }

  static std::vector<uint32_t> Numbers() {
    std::vector<uint32_t> v;
    for (ZugRec* t = GetZugList(); t; t = t->next) v.push_back(t->number);
    return v;
  }

  static bool InChain(ZugRec* head, const ZugRec* t) {
    for (; head; head = head->stateNext)
      if (head == t) return true;
    return false;
  }
  static bool InAnyBucket(const ZugRec* t) {
    for (int b = 0; b < ZUG_BUCKETS; b++)
      if (InChain(GetZugBucket(b), t)) return true;
    return false;
  }

  uint32_t lineA_ = 0, lineB_ = 0;
  ZugFollowHooks oldHooks_ = {};
};

TEST_F(ZugAdminTest, CreateRefusesDuplicatesAndBadTemplates) {
  ZugRec* t = InDepot(lineA_, 7, 3);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->flags, uint32_t(ZF_IN_DEPOT));
  EXPECT_EQ(t->length, 48u);
  EXPECT_EQ(GetZugCount(), 1);
  EXPECT_TRUE(InChain(GetDepotList(), t));
  ZugRec tmpl = *t;
  uint32_t pair[2] = {0x40000000u | 16, 0};
  tmpl.vehicleCount = 1;
  EXPECT_EQ(CreateZug(pair, &tmpl, 1, 1, 0, nullptr), 1);
  tmpl.number = 0;
  EXPECT_EQ(CreateZug(pair, &tmpl, 1, 1, 0, nullptr), 3);
  tmpl.number = 8;
  tmpl.cellCount = 0;
  EXPECT_EQ(CreateZug(pair, &tmpl, 1, 1, 0, nullptr), 3);
  EXPECT_EQ(GetZugCount(), 1);
}

TEST_F(ZugAdminTest, NextFreeAndLastNumber) {
  struct Case {
    std::vector<uint32_t> numbers;
    uint32_t nextFree, last;
  } cases[] = {
      {{}, 1, 0}, {{1, 2, 4}, 3, 4}, {{1, 2, 3}, 4, 3}, {{2}, 1, 2}, {{99999}, 1, 99999},
  };
  for (const Case& c : cases) {
    FreeAllZug();
    for (uint32_t n : c.numbers) InDepot(lineA_, n);
    InDepot(lineB_, 1);
    EXPECT_EQ(NextFreeZugNr(lineA_), c.nextFree) << c.numbers.size();
    EXPECT_EQ(LastZugNr(lineA_), c.last);
  }
}

TEST_F(ZugAdminTest, Lookups) {
  InDepot(lineB_, 3);
  InDepot(lineA_, 5);
  ZugRec* r = Running(lineA_, 9, 20);
  EXPECT_EQ(FindZugIndex(lineA_, 0), 0);
  EXPECT_EQ(FindZugIndex(lineA_, 9), 1);
  EXPECT_EQ(FindZugIndex(lineB_, 3), 2);
  EXPECT_EQ(FindZugIndex(lineA_, 6), -1);
  EXPECT_EQ(ZugIndexAtCell(19, 10, 0), 1);
  EXPECT_EQ(ZugIndexAtCell(5, 5, 0), -1);  // trains in a depot hold no cell
  EXPECT_EQ(CheckZugPlacedNr(lineA_, 9), CheckZugPlaced(r));
  EXPECT_EQ(CheckZugPlacedNr(lineA_, 5), 1);
  EXPECT_EQ(CheckZugPlacedNr(lineA_, 4), 11);
}

TEST_F(ZugAdminTest, DeleteKeepsRunningTrainsUnlessForced) {
  InDepot(lineA_, 1);
  ZugRec* r = Running(lineA_, 2, 20, 2);
  InDepot(lineB_, 1);
  int reserved = 0;
  ASSERT_EQ(ReserveAhead(r, 2, &reserved), 1);
  r->flags |= ZF_RESERVED;
  r->reservedAhead = (uint32_t)reserved;
  ASSERT_TRUE(Reserved(21, 10));
  ClearModified();
  EXPECT_EQ(DelZug(lineA_, 0, 0), 2);
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 1}));
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(GetNetz(20, 10, 0), r->marker);
  EXPECT_EQ(DelZug(lineA_, 0, 1), 2);
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1}));
  // The layout under the deleted train is back.
  EXPECT_EQ(GetNetz(20, 10, 0), Rail(walkfix::K_WE));
  EXPECT_EQ(GetNetz(19, 10, 0), Rail(walkfix::K_WE));
  EXPECT_FALSE(Reserved(21, 10));
  EXPECT_EQ(DelZug(lineA_, 0, 0), 1);
  EXPECT_EQ(DelZug(0, 1, 0), 0);  // line 0: every train with that number
  EXPECT_EQ(GetZugCount(), 0);
  EXPECT_EQ(DelZug(0, 0, 0), 1);
}

TEST_F(ZugAdminTest, CommandCodes) {
  InDepot(lineA_, 1);
  ZugRec* run = Running(lineA_, 2, 20);
  ZugRec* home = Running(lineA_, 3, 40);
  home->homeDepot = 1;
  ZugRec* halted = InDepot(lineB_, 1);
  HaltZug(lineB_, 1);
  struct Case {
    const char* what;
    int got, want;
  } cases[] = {
      {"start: no train", StartZug(lineA_, 9, 0), 1},
      {"start: not in depot", StartZug(lineA_, 2, 0), 2},
      {"start: halted", StartZug(lineB_, 1, 0), 3},
      {"start: a whole line with one running", StartZug(lineA_, 0, 0), 4},
      {"home: in depot", SendZugHome(lineA_, 1, 0), 2},
      {"home: no home depot", SendZugHome(lineA_, 2, 0), 4},
      {"home: halted in its depot", SendZugHome(lineB_, 1, 0), 2},
      {"home: whole line", SendZugHome(lineA_, 0, 0), 0},
      {"home: no train", SendZugHome(lineA_, 9, 0), 1},
      {"cancel: not going home", CancelZugHome(lineA_, 2), 2},
      {"cancel: number 0", CancelZugHome(lineA_, 0), 1},
      {"turn: in depot", TurnZugNow(lineA_, 1), 0},
      {"turn: no train", TurnZugNow(lineA_, 9), 0},
      {"stop: in depot", StopZugManual(lineA_, 1), 2},
      {"stop: no train", StopZugManual(lineA_, 9), 1},
      {"separate: no train", SeparateZug(lineA_, 9, 1, 0, 30, 15, 15), 1},
      {"separate: one vehicle", SeparateZug(lineA_, 2, 0, 0, 30, 15, 15), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  run->flags |= ZF_TO_DEPOT;
  EXPECT_EQ(SendZugHome(lineA_, 2, 0), 3);
  EXPECT_EQ(halted->flags & ZF_HALTED, uint32_t(ZF_HALTED));
}

TEST_F(ZugAdminTest, SeparateChecksBeforeSplitting) {
  ZugRec* t = InDepot(lineA_, 1, 3);
  EXPECT_EQ(SeparateZug(lineA_, 1, 3, 0, 30, 15, 15), 6);
  t->attrs |= 4;
  EXPECT_EQ(SeparateZug(lineA_, 1, 1, 0, 30, 15, 15), 5);
  t->attrs &= ~4u;
  // Whatever the split answers, success is only its 0.
  EXPECT_NE(SeparateZug(lineA_, 1, 1, 0, 30, 15, 15), 0);
}

TEST_F(ZugAdminTest, HaltAndResumeMoveBetweenStructures) {
  ZugRec* run = Running(lineA_, 1, 20);
  ZugRec* dep = InDepot(lineA_, 2);
  // A train placed on its depot track, polling for the exit (not on the layout).
  ZugRec* leaving = InDepot(lineA_, 3);
  UnlinkDepotList(leaving);
  leaving->flags = ZF_DEPARTING | ZF_DEPART_START;
  AddZugBucket(leaving);
  for (uint32_t n : {1u, 2u, 3u}) HaltZug(lineA_, n);
  EXPECT_FALSE(InChain(GetRunList(), run));
  EXPECT_FALSE(InChain(GetDepotList(), dep));
  EXPECT_FALSE(InAnyBucket(leaving));
  EXPECT_EQ(leaving->flags & ZF_DEPARTING, uint32_t(ZF_DEPARTING));
  for (ZugRec* t : {run, dep, leaving}) EXPECT_TRUE(t->flags & ZF_HALTED);
  // A departure that reaches a halted train does not make it poll.
  AddZugBucket(leaving);
  EXPECT_FALSE(InAnyBucket(leaving));
  // A halted train is not stopped for coupling, only its halt ends; then it waits in no structure.
  EXPECT_EQ(StopZugManual(lineA_, 1), 0);
  EXPECT_EQ(run->flags & (ZF_HALTED | ZF_COUPLE_WAIT), uint32_t(ZF_COUPLE_WAIT));
  EXPECT_EQ(StopZugManual(lineA_, 1), 2);
  // Halting a train waiting to be coupled only ends that wait; resuming then runs it.
  HaltZug(lineA_, 1);
  EXPECT_EQ(run->flags & (ZF_HALTED | ZF_COUPLE_WAIT), uint32_t(ZF_HALTED));
  for (uint32_t n : {1u, 2u, 3u}) ResumeZug(lineA_, n);
  EXPECT_TRUE(InChain(GetRunList(), run));
  EXPECT_TRUE(InChain(GetDepotList(), dep));
  EXPECT_TRUE(InAnyBucket(leaving));
  for (ZugRec* t : {run, dep, leaving}) EXPECT_FALSE(t->flags & ZF_HALTED);
  // Deleting every train leaves no structure pointing at freed memory.
  EXPECT_EQ(DelZug(lineA_, 0, 1), 2);
  EXPECT_EQ(GetRunList(), nullptr);
  EXPECT_EQ(GetDepotList(), nullptr);
  EXPECT_FALSE(InAnyBucket(leaving));
}

// A train stopped for coupling or halted while it dwells is in no structure afterwards, whatever ending its
// wait did with it.
TEST_F(ZugAdminTest, StopAndHaltEndAWait) {
  ZugRec* a = Running(lineA_, 1, 20);
  ZugRec* b = Running(lineA_, 2, 40);
  for (ZugRec* t : {a, b}) {
    UnlinkRunList(t);
    t->flags |= ZF_DWELL;
    t->queueTime = 30;
    QueueDwell(t);
  }
  EXPECT_EQ(StopZugManual(lineA_, 1), 0);
  HaltZug(lineA_, 2);
  for (ZugRec* t : {a, b}) {
    EXPECT_FALSE(InChain(GetZugQueue(0), t));
    EXPECT_FALSE(InChain(GetZugQueue(1), t));
    EXPECT_FALSE(InChain(GetRunList(), t));
    EXPECT_FALSE(t->flags & ZF_DWELL);
  }
  EXPECT_TRUE(a->flags & ZF_COUPLE_WAIT);
  EXPECT_TRUE(b->flags & ZF_HALTED);
  ResumeZug(lineA_, 2);
  EXPECT_TRUE(InChain(GetRunList(), b));
}

// A halt or a stop for coupling during the pre-departure sound ends that wait as its end does: the turn the train
// owes at the end of its stop is made then, and no flag of the wait stays behind to turn it after a later stop.
TEST_F(ZugAdminTest, HaltOrStopInTheSoundWaitMakesTheOwedTurn) {
  ASSERT_EQ(AddSound(9876, 5000, L"go.wav", L""), 0);
  const struct {
    bool couple, owed;
  } kCases[] = {{false, true}, {true, true}, {false, false}};
  uint32_t n = 0;
  for (const auto& c : kCases) {
    ++n;
    ZugRec* t = Running(lineA_, n, 20 * (int)n);
    t->preDepartSound = 9876;
    UnlinkRunList(t);
    t->flags |= ZF_SIDE_KNOWN | (c.owed ? ZF_TURN_AT_STOP : 0u);
    QueueSoundWait(t);
    ASSERT_TRUE(t->flags & ZF_SOUND_WAIT);
    if (c.couple) EXPECT_EQ(StopZugManual(lineA_, n), 0);
    else HaltZug(lineA_, n);
    EXPECT_EQ(t->flags & (ZF_SOUND_WAIT | ZF_TURN_AT_STOP | ZF_SIDE_KNOWN), 0u) << n;
    EXPECT_EQ(t->dirX, c.owed ? -1 : 1) << n;
    EXPECT_FALSE(InChain(GetZugQueue(1), t)) << n;
    EXPECT_FALSE(InChain(GetRunList(), t)) << n;
  }
  SoundExit();
  SoundInit();
}

TEST_F(ZugAdminTest, GetZugDatGivesTheCompositionTailFirst) {
  ZugRec* t = InDepot(lineA_, 1, 3);
  t->vehicles[0] = ZugFzg{0x111, 0x8000, 16};
  t->vehicles[1] = ZugFzg{0x112, 1, 16};
  t->vehicles[2] = ZugFzg{0x113, 0x1000, 20};
  uint32_t pairs[6] = {};
  ZugRec rec = {};
  int x = 0, y = 0, z = 1;
  ASSERT_EQ(GetZugDat(0, &x, &y, &z, nullptr, pairs, &rec, 3, 0), 1);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(rec.number, 1u);
  EXPECT_EQ(rec.next, nullptr);
  const uint32_t tail[6] = {0x40000000u | 20, 0x9000, 0x112, 1, 0x111, 0};
  for (int i = 0; i < 6; i++) EXPECT_EQ(pairs[i], tail[i]) << i;
  t->vehicles[0].flags |= 0x10;
  ASSERT_EQ(GetZugDat(0, nullptr, nullptr, nullptr, nullptr, pairs, nullptr, 2, 0), 1);
  EXPECT_EQ(pairs[0], 0x111u);
  EXPECT_EQ(pairs[1], 0x8010u);
  EXPECT_EQ(GetZugDat(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(GetZugDat(-1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
}

// SetZugDat: the note alone keeps the reservation; a new number or identity re-sorts the list; the live
// train's structural fields survive whatever the record holds.
TEST_F(ZugAdminTest, SetZugDatNoteNumberIdentity) {
  InDepot(lineA_, 4);
  ZugRec* t = Running(lineA_, 2, 20);
  InDepot(lineB_, 1);
  int reserved = 0;
  ASSERT_EQ(ReserveAhead(t, 3, &reserved), 1);
  ASSERT_GT(reserved, 0);
  t->flags |= ZF_RESERVED;
  t->reservedAhead = (uint32_t)reserved;
  const uint16_t marker = t->marker;
  const uint32_t flags = t->flags;

  struct Case {
    const char* what;
    uint32_t line, number;
    const wchar_t* note;
    bool keepsReservation;
    std::vector<uint32_t> order;
  } cases[] = {
      {"note only", lineA_, 2, L"first note", true, {2, 4, 1}},
      {"longer note", lineA_, 2, L"a note longer than the first", true, {2, 4, 1}},
      {"number", lineA_, 6, L"short", false, {4, 6, 1}},
      {"identity", lineB_, 2, nullptr, false, {4, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int index = FindZugIndex(t->homeLine, t->number);
    ZugRec rec = {};
    ASSERT_EQ(GetZugDat(index, nullptr, nullptr, nullptr, nullptr, nullptr, &rec, 0, 1), 1);
    rec.homeLine = c.line;
    rec.number = c.number;
    rec.noteLen = c.note ? (uint32_t)wcslen(c.note) : 0;
    rec.attrs = 8;  // after a release: runs on sight, so the look-ahead is not renewed
    if (c.keepsReservation) rec.attrs = t->attrs;
    // Garbage in the structural fields must not reach the train.
    rec.flags = 0xFFFF;
    rec.marker = 0;
    rec.bucket = 7;
    rec.cellCount = 99;
    rec.queueTime = 1234;
    ASSERT_EQ(SetZugDat(index, &rec, c.note), 0);
    EXPECT_EQ(Numbers(), c.order);
    EXPECT_EQ(t->marker, marker);
    EXPECT_EQ(t->cellCount, 2u);
    EXPECT_EQ(t->queueTime, 0u);
    EXPECT_EQ(t->homeLine, c.line);
    EXPECT_EQ(t->flags & ~uint32_t(ZF_RESERVED), flags & ~uint32_t(ZF_RESERVED));
    EXPECT_EQ((t->flags & ZF_RESERVED) != 0, c.keepsReservation);
    EXPECT_EQ(Reserved(21, 10), c.keepsReservation);
    if (c.note) EXPECT_EQ(std::wstring(t->note), std::wstring(c.note));
    else EXPECT_EQ(t->note, nullptr);
    EXPECT_EQ(FindZugAtCell(20, 10, 0, nullptr, t->marker), t);
  }
  // A number of another train of the line is refused and nothing changes.
  ZugRec rec = {};
  int index = FindZugIndex(lineB_, 2);
  GetZugDat(index, nullptr, nullptr, nullptr, nullptr, nullptr, &rec, 0, 1);
  rec.number = 1;
  EXPECT_EQ(SetZugDat(index, &rec, nullptr), 3);
  rec.number = 0;
  EXPECT_EQ(SetZugDat(index, &rec, nullptr), 3);
  EXPECT_EQ(t->number, 2u);
  EXPECT_EQ(SetZugDat(7, &rec, nullptr), 1);
}

struct FakeWin {
  static int active, level, gotoX, gotoZ, follow, titles;
};
int FakeWin::active, FakeWin::level, FakeWin::gotoX, FakeWin::gotoZ, FakeWin::follow, FakeWin::titles;

TEST_F(ZugAdminTest, FollowAndEndFollow) {
  // Without an active edit window there is nothing to follow in.
  EXPECT_EQ(FollowZug(lineA_, 1, 0, 1, -1), 3);
  ZugFollowHooks h = {
      [] { return FakeWin::active; }, [](int w) { return w == 2 ? 1 : 0; }, [](int) { return FakeWin::level; },
      [](int, int x, int, int z) {
        FakeWin::gotoX = x;
        FakeWin::gotoZ = z;
        return 0;
      },
      [](int w) { FakeWin::follow = w; }, [](int which) { FakeWin::titles = which; }};
  SetZugFollowHooks(&h);
  FakeWin::active = 2;
  FakeWin::level = -3;
  FakeWin::follow = FakeWin::titles = -9;
  ZugRec* t = Running(lineA_, 1, 20);
  InDepot(lineA_, 2);
  EXPECT_EQ(FollowZug(lineA_, 1, 0, 1, 0), 3);  // window 0 is not open
  EXPECT_EQ(FollowZug(lineA_, 9, 0, 1, -1), 1);
  EXPECT_EQ(FollowZug(lineA_, 1, 1, 1, -1), 0);
  EXPECT_EQ(GetFollowMode(), 2);
  EXPECT_EQ(FakeWin::follow, 2);
  EXPECT_EQ(FakeWin::gotoX, 20);
  EXPECT_EQ(FakeWin::gotoZ, 0);
  uint32_t number = 0;
  EXPECT_EQ(GetFollowZugId(&number), lineA_);
  EXPECT_EQ(number, 1u);
  SetFollowMode(1);
  EXPECT_EQ(GetFollowMode(), 1);
  EXPECT_EQ(FollowDistance(), 0);
  wchar_t line[256];
  ZugInfoLine(line, 256);
  EXPECT_NE(wcsstr(line, L"A/1."), nullptr) << line;
  // Following keeps the window's level when asked to.
  SetFollowOpt(4);
  EXPECT_EQ(FollowZug(lineA_, 2, 0, 0, 2), 2);  // in its depot
  EXPECT_EQ(FakeWin::gotoZ, -3);
  EXPECT_EQ(t->flags & (ZF_FOLLOWED | ZF_MANUAL), 0u);
  SetFollowOpt(0);
  // Deleting the followed train ends following and refreshes the window's caption.
  EXPECT_EQ(DelZug(lineA_, 2, 0), 0);
  EXPECT_EQ(GetFollowMode(), 0);
  EXPECT_EQ(GetFollowZug(), nullptr);
  EXPECT_EQ(FakeWin::follow, -1);
  EXPECT_EQ(FakeWin::titles, 3);
  EXPECT_EQ(FollowDistance(), -1);
  ZugInfoLine(line, 256);
  EXPECT_EQ(line[0], 0);
}

TEST(ZugStatusChars, LettersOfTheFlags) {
  struct Case {
    uint32_t flags;
    TextId first;
    int firstIndex;
    TextId second;  // 0: a blank
    int secondIndex;
    int colour1;
  } cases[] = {
      {0, 19011, 0, 0, 0, 58},           {0x10 | 0x100, 19011, 0, 0, 0, 58},
      {ZF_IN_DEPOT, 19012, 0, 0, 0, 60}, {ZF_HALTED | ZF_IN_DEPOT, 19015, 0, 19012, 0, 64},
      {ZF_TO_DEPOT, 19011, 0, 19010, 0, 58}, {ZF_TO_DEPOT | 0x8000, 19011, 0, 19010, 1, 58},
      {ZF_DEPARTING | ZF_DEPART_START, 19018, 0, 19010, 2, 63}, {ZF_DWELL | ZF_STANDING, 19017, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    wchar_t l1 = 0, l2 = 0;
    int c1 = 0;
    GetZugStatusChars(c.flags, &l1, &c1, &l2, nullptr);
    EXPECT_EQ(l1, GetText(c.first)[c.firstIndex]) << std::hex << c.flags;
    EXPECT_EQ(l2, c.second ? GetText(c.second)[c.secondIndex] : L' ') << std::hex << c.flags;
    EXPECT_EQ(c1, c.colour1) << std::hex << c.flags;
  }
}

}  // namespace
