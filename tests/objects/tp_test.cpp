// Tp points: the store, holding and releasing trains, the clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "network/lin.h"
#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "network/netz.h"
#include "objects/tp.h"
#include "objects/tpint.h"
#include "platform/chunkstream.h"
#include "platform/file_fixture.h"
#include "platform/trace.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "support/test_util.h"

namespace {

const unsigned char kAt8[] = {127, 8, 0, 254, 255, 0};  // every day at 08:00:00

// Reads the whole state first, so fields other than the four set here keep their values. It moves
// the clock without a tick: a test that wants moments or resets to take effect calls TpClockTick
// itself afterwards.
void Clock(int day, int h, int m, int s) {
  UhrState u;
  GetUhrState(&u);
  u.weekday = uint8_t(day);
  u.hour = uint8_t(h);
  u.minute = uint8_t(m);
  u.second = uint8_t(s);
  SetUhrState(&u);
}

// The struct starts zeroed, so a test sets just the fields it is about. With dirs 0xFF the
// position shares a direction bit with the default dirs 1 of Arrive, without which CheckTpForZug
// answers 1 and holds nothing.
TpDat Dat(const wchar_t* name, int maxA = 0, uint32_t flags = 0) {
  TpDat d{};
  d.maxA = maxA;
  d.dirs = 0xFF;
  d.flags = flags;
  d.name = name;
  return d;
}

// The Tp store and the clock are global, so the fixture empties the one and saves and restores the
// other around each test. A test starts on day 1 at 07:00:00, one hour before the moment of kAt8.
class TpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetUhrState(&saved_);
    TpClear();
    Clock(1, 7, 0, 0);
  }
  void TearDown() override {
    TpClear();
    SetUhrState(&saved_);
  }
  // Puts y at 100 and z at 0 throughout, so x alone tells the cells of a test apart. Equal names
  // put several cells into one Tp; the result is the code of SetTpDat, 0 when stored.
  int Put(int x, const wchar_t* name, int maxA = 0, uint32_t flags = 0) {
    TpDat d = Dat(name, maxA, flags);
    return SetTpDat(x, 100, 0, &d);
  }
  // A train with line lin arriving at the cell; query: only ask.
  int Arrive(int x, uint32_t lin, int query = 0, uint32_t* moment = nullptr, uint32_t dirs = 1) {
    // The line also serves as the train number. Callers pass a line above 0, because a zug.line of
    // 0 is how the tests recognise a position that holds no train.
    uint32_t number = lin, a = 0, b = 0, kind = 1, cat = 1, fzg = 0, len = 32, count = 1;
    // The values are handed over as pointers to locals of this function, so they are valid for the
    // length of the call alone.
    LinCondVals v{&lin, &number, &a, &b, &kind, &cat, &fzg, &len, &count};
    TpZugIn in{dirs, &v};
    return CheckTpForZug(x, 100, 0, moment, query, &in, nullptr, nullptr);
  }
  // The record is used without a null check, so x must be a stored position. Order 0 means that no
  // train waits there, 1 is the next to leave.
  int Order(int x) { return GetTpPosRec(x, 100, 0)->order; }
  UhrState saved_;
};

TEST_F(TpTest, StoreJoinsByNameAndRefusesANinth) {
  for (int i = 0; i < 8; i++) EXPECT_EQ(Put(10 + i, L"East"), 0);
  EXPECT_EQ(GetTpAnz(), 1);
  // Names match without regard to case: L"east" counts as a ninth position of East and is refused
  // with 15. If case mattered it would found a second Tp and return 0.
  EXPECT_EQ(Put(30, L"east"), 15);
  EXPECT_EQ(Put(30, L"West"), 0);
  EXPECT_EQ(GetTpAnz(), 2);
  int x, y, z, o;
  // The position index counts from 0, so index 7 is the eighth cell, x = 10 + 7 = 17. Index 8 is
  // past the end and gives 3, an unknown Tp number gives 1.
  EXPECT_EQ(GetTpPos(GetTpNr(10, 100, 0), 7, &x, &y, &z, &o), 0);
  EXPECT_EQ(x, 17);
  EXPECT_EQ(GetTpPos(GetTpNr(10, 100, 0), 8, &x, &y, &z, &o), 3);
  EXPECT_EQ(GetTpPos(999, 0, &x, &y, &z, &o), 1);
}

// A file may name a Tp with what is no valid name token: its positions still form that one Tp.
TEST_F(TpTest, PositionsOfALoadedNameThatIsNoTokenStayTogether) {
  ASSERT_EQ(Put(10, L"A"), 0);
  // SetTp takes a ready store record, as opposed to the TpDat that SetTpDat checks, which is how a
  // name with a blank gets in here.
  tpint::TpStore s{};
  s.dirs = 0xFF;
  s.name = L"A B";
  for (uint32_t& a : s.listA) a = 0xFFFFFFFFu;
  ASSERT_EQ(SetTp(20, 100, 0, s, nullptr), 0);
  ASSERT_EQ(SetTp(21, 100, 0, s, nullptr), 0);
  EXPECT_EQ(GetTpAnz(), 2);
  EXPECT_EQ(GetTpNr(20, 100, 0), GetTpNr(21, 100, 0));
  EXPECT_NE(GetTpNr(20, 100, 0), GetTpNr(10, 100, 0));
}

TEST_F(TpTest, RestoringASinglePositionKeepsNumberAndSchedule) {
  ASSERT_EQ(Put(10, L"A"), 0);
  ASSERT_EQ(Put(11, L"B"), 0);
  int nr = GetTpNr(11, 100, 0);
  // The schedule is attached to the Tp number, not to a cell, so it survives below only if the
  // number does.
  ASSERT_EQ(SetTpLinSched(nr, 0, sizeof kAt8, kAt8, nullptr), 0);
  // A loses its single position and goes away, yet B must not move into the freed number.
  DelTpPos(10, 100, 0);
  // B has just this one cell, so storing it anew must update the Tp in place. Removing it first
  // would drop the Tp with its number and schedule. MaxA goes from 0 to 5 because a Tp with MaxA 0
  // records no moment.
  ASSERT_EQ(Put(11, L"B", 5), 0);
  EXPECT_EQ(GetTpNr(11, 100, 0), nr);
  // The kept schedule still releases to list A.
  Clock(1, 8, 0, 0);
  // No train waits at B, so the moment at 08:00:00 goes into list A instead of releasing one.
  TpClockTick();
  int aCount = 0, maxA = 0;
  GetTpListA(11, 100, 0, nullptr, &aCount, &maxA);
  EXPECT_EQ(aCount, 1);
  EXPECT_EQ(maxA, 5);
}

TEST_F(TpTest, DataChecks) {
  // A reset time holds day, hour, minute and second in one byte each from the top: 0x00173C00 is
  // hour 0x17 = 23 and minute 0x3C = 60, hence code 6. The stored column is compared only in rows
  // with rc 0.
  struct Case {
    int maxA, aCount;
    WeekTime reset;
    uint32_t flags;
    int32_t speed;
    const wchar_t* name;
    int rc;
    WeekTime stored;
  } cases[] = {
      {0, 0, 0, 0, 0, L"", 2, 0},
      {0, 0, 0, 0, 0, L"ABCDEFGHIJKLMNOPQ", 3, 0},
      {61, 0, 0, 0, 0, L"T", 7, 0},
      {3, 4, 0, 0, 0, L"T", 5, 0},
      {0, 0, 0x00173C00, 0, 0, L"T", 6, 0},            // 23:60:00
      {0, 0, 0x00180000, 0, 0, L"T", 0, 0x7F000000},   // 24:00:00 every day
      {0, 0, 0, TPF_SPEED, 600001, L"T", 8, 0},
      {0, 0, 0, TPF_SPEED, 0, L"T", 0, 0},
  };
  for (const Case& c : cases) {
    // Without this, the Tp T stored by an accepted row would still be there for the next one.
    TpClear();
    TpDat d = Dat(c.name, c.maxA);
    d.aCount = c.aCount;
    d.reset[0] = c.reset;
    d.flags = c.flags;
    d.speed = c.speed;
    EXPECT_EQ(SetTpDat(10, 100, 0, &d), c.rc) << c.maxA << " " << c.reset;
    if (c.rc == 0) {
      // SetTpDat writes the normalised time back into the caller's struct, so it is read from d
      // and not from the store.
      EXPECT_EQ(d.reset[0], c.stored);
    }
  }
}

TEST_F(TpTest, NumbersAndNames) {
  const wchar_t* names[] = {L"T1", L"T2", L"T3", L"T4", L"T5"};
  for (int i = 0; i < 5; i++) Put(10 + i, names[i]);
  // T3 and T4 have one position each, so deleting it removes the Tp and frees its number.
  DelTpPos(12, 100, 0);
  DelTpPos(13, 100, 0);  // numbers 1, 2 and 5 remain
  // The answer is a free number but not the lowest: 3 is free too. Once 4 is taken below, the
  // answer becomes 6.
  EXPECT_EQ(NextTpNr(), 4);
  wchar_t name[TP_NAME_MAX + 1];
  EXPECT_EQ(MakeTpName(name), 0);
  // Names are padded on the left to 16 characters: 8 blanks and the 8 of TP_00004.
  EXPECT_STREQ(name, L"        TP_00004");
  Put(20, L"TP_00006");  // takes number 4
  EXPECT_EQ(NextTpNr(), 6);
  EXPECT_EQ(MakeTpName(name), 0);
  // The name made from number 6 is in use already, by the Tp that has number 4, so a suffix _00
  // makes it unique: 5 blanks plus 11 characters.
  EXPECT_STREQ(name, L"     TP_00006_00");
  DelTpPos(11, 100, 0);
  // T3 comes back as the newest Tp at another cell, so the steps below show that the list goes by
  // name and not by the order of storing.
  Put(21, L"T3");
  // List order T1, T3, T5, TP_00006: steps are cyclic both ways.
  EXPECT_EQ(StepTpName(L"T3", name, 1), 0);
  EXPECT_STREQ(name, L"T5");
  EXPECT_EQ(StepTpName(L"T1", name, -1), 0);
  EXPECT_STREQ(name, L"TP_00006");
  // A name that is not in the list gives the first entry, here even with a step of 2.
  EXPECT_EQ(StepTpName(L"nope", name, 2), 0);
  EXPECT_STREQ(name, L"T1");
}

TEST_F(TpTest, TrainsWaitInArrivalOrderAndLeaveTheQueueClosed) {
  for (int i = 0; i < 3; i++) ASSERT_EQ(Put(10 + i, L"Q"), 0);
  // The cells are entered in the order 12, 10, 11, so an order taken from the cell or from the
  // position index would fail the checks below.
  EXPECT_EQ(Arrive(12, 5), 2);
  EXPECT_EQ(Arrive(10, 6), 2);
  EXPECT_EQ(Arrive(11, 7), 2);
  EXPECT_EQ(Order(12), 1);
  EXPECT_EQ(Order(10), 2);
  EXPECT_EQ(Order(11), 3);
  EXPECT_EQ(ReleaseTpPos(12, 100, 0), 0);
  // The position exists but its train has just left, which gives -2; a cell without a Tp gives -1.
  EXPECT_EQ(ReleaseTpPos(12, 100, 0), -2);
  EXPECT_EQ(ReleaseTpPos(50, 100, 0), -1);
  // The release of order 1 moves the others up by one: 10 goes from 2 to 1 and 11 from 3 to 2,
  // leaving no gap.
  EXPECT_EQ(Order(10), 1);
  EXPECT_EQ(Order(11), 2);
  // Deleting the waiting position with order 1 moves the other up again.
  EXPECT_EQ(DelTpPos(10, 100, 0), 0);
  EXPECT_EQ(Order(11), 1);
}

TEST_F(TpTest, AWaitingPositionStoredUnderAnotherNameJoinsTheEndOfThatQueue) {
  for (int i = 0; i < 3; i++) ASSERT_EQ(Put(10 + i, L"Q"), 0);
  ASSERT_EQ(Put(20, L"S"), 0);
  // The queues now stand at 10, 11, 12 with orders 1, 2, 3 in Q, and 20 with order 1 in S.
  Arrive(10, 5);
  Arrive(11, 6);
  Arrive(12, 7);
  Arrive(20, 8);
  // Order 2 renamed to a new Tp: it is that Tp's next train; Q closes its queue.
  ASSERT_EQ(Put(11, L"R"), 0);
  EXPECT_EQ(Order(11), 1);
  EXPECT_EQ(Order(10), 1);
  EXPECT_EQ(Order(12), 2);
  // Q's order 1 moved to S, where a train waits already: it goes behind it.
  ASSERT_EQ(Put(10, L"S"), 0);
  EXPECT_EQ(Order(10), 2);
  EXPECT_EQ(Order(20), 1);
  EXPECT_EQ(Order(12), 1);
  // Stored again under its own Tp's name, a position keeps its order.
  ASSERT_EQ(Put(10, L"S", 3), 0);
  EXPECT_EQ(Order(10), 2);
  EXPECT_EQ(GetTpPosRec(10, 100, 0)->zug.line, 5u);
}

TEST_F(TpTest, DirectionQueryAndFlagCodes) {
  ASSERT_EQ(Put(10, L"Q", 0, TPF_TURN | TPF_MARK), 0);
  EXPECT_EQ(Arrive(10, 5, 0, nullptr, 0), 1);  // no shared direction
  // A query gives the plain code 2 of a hold, without the extra 128 that the flags add to the real
  // arrival below (2 + 128 = 130).
  EXPECT_EQ(Arrive(10, 5, 1), 2);              // query: nothing changes
  EXPECT_EQ(GetTpPosRec(10, 100, 0)->zug.line, 0u);
  EXPECT_EQ(Arrive(10, 5), 130);
  // The flags change the result of a release as well: a Tp without them returns 0 for the same
  // call.
  EXPECT_EQ(ReleaseTpPos(10, 100, 0), 3);
}

TEST_F(TpTest, VanishedTrainsFreeTheirPlacesAtTheMoment) {
  // MaxA is 2 because the moment has to be recorded at the end, which a MaxA of 0 would prevent.
  for (int i = 0; i < 3; i++) ASSERT_EQ(Put(10 + i, L"Q", 2), 0);
  ASSERT_EQ(SetTpLinSched(GetTpNr(10, 100, 0), 0, sizeof kAt8, kAt8, nullptr), 0);
  // The trains are known to the Tp alone; no train record is made for them, so they count as
  // vanished when the moment comes.
  for (int i = 0; i < 3; i++) Arrive(10 + i, 5 + i);
  // One second before the moment the tick must leave the queue as it is.
  Clock(1, 7, 59, 59);
  TpClockTick();
  EXPECT_EQ(Order(10), 1);
  Clock(1, 8, 0, 0);
  TpClockTick();
  // No train stood at any position: every place is freed and, no train having left, the moment is recorded.
  for (int i = 0; i < 3; i++) EXPECT_EQ(Order(10 + i), 0);
  // Starts at -1, so a count that was never written cannot pass for a result.
  int aCount = -1;
  GetTpListA(10, 100, 0, nullptr, &aCount, nullptr);
  EXPECT_EQ(aCount, 1);
}

TEST_F(TpTest, ListARecordsConsumesAndResets) {
  TpDat d = Dat(L"A", 1);
  d.reset[0] = 0x01090000;  // day 1 at 09:00:00
  ASSERT_EQ(SetTpDat(10, 100, 0, &d), 0);
  // The same schedule runs on a second Tp with MaxA 0, to show that the limit decides whether a
  // moment is kept.
  TpDat zero = Dat(L"Z", 0);
  ASSERT_EQ(SetTpDat(20, 100, 0, &zero), 0);
  ASSERT_EQ(SetTpLinSched(GetTpNr(10, 100, 0), 0, sizeof kAt8, kAt8, nullptr), 0);
  ASSERT_EQ(SetTpLinSched(GetTpNr(20, 100, 0), 0, sizeof kAt8, kAt8, nullptr), 0);
  Clock(1, 8, 0, 0);
  TpClockTick();
  int aCount = 0;
  uint32_t listA[TP_A_MAX];
  GetTpListA(10, 100, 0, listA, &aCount, nullptr);
  ASSERT_EQ(aCount, 1);
  // The low 28 bits are compared with the seconds since midnight, 8 * 3600 = 28800; the upper four
  // bits are left out of the check.
  EXPECT_EQ(listA[0] & 0xFFFFFFF, 8u * 3600);
  GetTpListA(20, 100, 0, nullptr, &aCount, nullptr);
  EXPECT_EQ(aCount, 0);  // MaxA 0 records nothing
  // The reset on another day leaves the list, on day 1 it empties it.
  Clock(2, 9, 0, 0);
  TpClockTick();
  GetTpListA(10, 100, 0, nullptr, &aCount, nullptr);
  EXPECT_EQ(aCount, 1);
  uint32_t moment = 0;
  // The recorded moment is used up by this arrival, so the result is 16 + 3 + 32 = 51 and not the
  // 2 of a hold. The train passes on at once, which is why the position holds no line afterwards.
  EXPECT_EQ(Arrive(10, 5, 0, &moment), 16 + 3 + 32);
  EXPECT_EQ(moment, 8u * 3600);
  EXPECT_EQ(GetTpPosRec(10, 100, 0)->zug.line, 0u);
  Clock(2, 8, 0, 0);
  // The clock has gone back from 09:00 to 08:00 on day 2, so the due times are worked out again
  // before the tick. The moment is then met once more, which gives the reset on day 1 an entry to
  // remove.
  CalcTpDueTimes();
  TpClockTick();
  Clock(1, 9, 0, 0);
  TpClockTick();
  GetTpListA(10, 100, 0, nullptr, &aCount, nullptr);
  EXPECT_EQ(aCount, 0);
}

TEST_F(TpTest, DepartureTimeAcrossMidnightAndWeekEnd) {
  const unsigned char at1[] = {127, 1, 0, 254, 255, 0};  // every day at 01:00:00
  ASSERT_EQ(Put(10, L"D"), 0);
  ASSERT_EQ(SetTpLinSched(GetTpNr(10, 100, 0), 0, sizeof at1, at1, nullptr), 0);
  Arrive(10, 5);
  // At 23:00 on day 7 the next 01:00 lies in the following week, so the day wraps round to day 1.
  Clock(7, 23, 0, 0);
  int src = -1;
  EXPECT_EQ(GetTpDepTime(10, 100, 0, &src), MakeWeekTime(1, 1, 0, 0));
  EXPECT_EQ(src, 0);
  Clock(3, 23, 0, 0);
  // The day byte of a WeekTime is a bit, 1 << (day - 1). The night after day 3 leads to day 4, so
  // the expected value is 1 << 3 = 8. In the same way 0x7F stands for all seven days.
  EXPECT_EQ(GetTpDepTime(10, 100, 0, &src), MakeWeekTime(8, 1, 0, 0));
}

TEST_F(TpTest, DepartureTimeFromATimedTripOfTheStandingTrain) {
  ASSERT_EQ(Put(10, L"D"), 0);
  ASSERT_EQ(SetTpLinSched(GetTpNr(10, 100, 0), 0, sizeof kAt8, kAt8, nullptr), 0);
  Arrive(10, 5);
  int src = -1;
  EXPECT_EQ(GetTpDepTime(10, 100, 0, &src), MakeWeekTime(1, 8, 0, 0));
  // Source 0 means that the time comes from the Tp's own schedule, 1 below that it comes from a
  // trip of the train.
  EXPECT_EQ(src, 0);
  // The waiting train stands on the cell with a timed trip before the switching moment.
  FreeAllZug();
  ZugRec* zr = AllocZug(1, 1, 10, 100, 0);
  ASSERT_NE(zr, nullptr);
  zr->flags = ZF_STANDING;
  // The same line that Arrive gave to the waiting train, so the record on the cell agrees with the
  // one the Tp holds.
  zr->homeLine = zr->curLine = 5;
  zr->number = 1;
  ZugCells(zr)[0].saved = 1;
  // The times are not in index order: 07:40 is in entry 4 and 07:30 in entry 2. The expected 07:30
  // is the earliest time, so neither the first nor the last entry found may simply be taken.
  zr->tripTime[4] = MakeWeekTime(1, 7, 40, 0);
  zr->tripTime[2] = MakeWeekTime(1, 7, 30, 0);
  zr->tripTime[3] = MakeWeekTime(1, 9, 0, 0);  // after the moment: not taken
  ASSERT_EQ(InsertZug(zr), 0);
  SetZugCount(1);
  EXPECT_EQ(GetTpDepTime(10, 100, 0, &src), MakeWeekTime(1, 7, 30, 0));
  EXPECT_EQ(src, 1);
  zr->flags = 0;  // running: its trips do not count
  EXPECT_EQ(GetTpDepTime(10, 100, 0, &src), MakeWeekTime(1, 8, 0, 0));
  EXPECT_EQ(src, 0);
  // The fixture does not free trains, so they are removed here before another test runs.
  FreeAllZug();
}

TEST_F(TpTest, SignalElementReferencesCleared) {
  TpDat d = Dat(L"S");
  d.sigElem = 44;
  ASSERT_EQ(SetTpDat(10, 100, 0, &d), 0);
  // A different element number must leave the reference alone; only the matching call sets it to
  // 0.
  ClearTpSigRef(43);
  EXPECT_EQ(GetTpPosRec(10, 100, 0)->sigElem, 44u);
  ClearTpSigRef(44);
  EXPECT_EQ(GetTpPosRec(10, 100, 0)->sigElem, 0u);
}

TEST_F(TpTest, GetTpGivesTheTpAndItsPosition) {
  TpDat d = Dat(L"G", 4, TPF_SPEED | TPF_TURN);
  d.speed = 40000;
  d.sigElem = 7;
  d.aCount = 2;
  d.reset[2] = 0x7F061E00;
  ASSERT_EQ(SetTpDat(10, 100, 0, &d), 0);
  // Direction bits and signal element belong to the single position: cell 11 later reports 0x0C
  // and 9 while cell 10 keeps element 7. Speed, reset times and list A are read back as data of
  // the Tp.
  d.dirs = 0x0C;
  d.sigElem = 9;
  ASSERT_EQ(SetTpDat(11, 100, 0, &d), 0);
  // One slot for each day of the week. The filler 0xEE matches none of the values expected below,
  // so a slot that GetTp skipped would show.
  std::vector<unsigned char> slots(7 * SAZEIT_SLOT, 0xEE);
  uint32_t cond[4] = {};
  int condLen = -1, posM1 = -1, nr = -1, maxA = -1, aCount = -1;
  uint32_t sig = 0, dirs = 0, flags = 0;
  int32_t speed = 0;
  WeekTime reset[6] = {};
  wchar_t name[TP_NAME_MAX + 1] = L"";
  EXPECT_EQ(GetTp(11, 100, 0, slots.data(), cond, &condLen, &posM1, &nr, &sig, &speed, reset, &maxA, &aCount, &dirs,
                  &flags, name),
            int(TPF_SPEED | TPF_TURN));
  EXPECT_EQ(condLen, 0);
  EXPECT_EQ(posM1, 1);
  EXPECT_EQ(nr, GetTpNr(10, 100, 0));
  EXPECT_EQ(sig, 9u);
  EXPECT_EQ(speed, 40000);
  EXPECT_EQ(reset[2], 0x7F061E00u);
  EXPECT_EQ(maxA, 4);
  EXPECT_EQ(aCount, 2);
  EXPECT_EQ(dirs, 0x0Cu);
  EXPECT_EQ(flags, TPF_SPEED | TPF_TURN);
  EXPECT_STREQ(name, L"G");
  // A Tp without switching moments: every day's slot is empty.
  for (int day = 1; day <= 7; day++) {
    const unsigned char* slot = slots.data() + (day - 1) * SAZEIT_SLOT;
    // The first byte of a slot is the bit of its day, 1 for day 1 up to 64 for day 7.
    EXPECT_EQ(slot[0], 1 << (day - 1));
    EXPECT_EQ(slot[1], 255);
    EXPECT_EQ(slot[2], 0);
  }
  const uint32_t lineS1[] = {1, 1, 0};  // line 1 at every time
  // The condition length counts 32-bit words including the closing 0, hence 3 for lineS1 and
  // condLen 3 below.
  ASSERT_EQ(SetTpLinSched(nr, 3, sizeof kAt8, kAt8, lineS1), 0);
  // Outputs the caller does not want may be null, also when the Tp is found.
  EXPECT_EQ(GetTp(10, 100, 0, slots.data(), nullptr, &condLen, nullptr, nullptr, &sig, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr, nullptr),
            int(TPF_SPEED | TPF_TURN));
  EXPECT_EQ(condLen, 3);
  EXPECT_EQ(sig, 7u);
  // Slots are indexed by day - 1, so day 4 starts at 3 * SAZEIT_SLOT. Its second byte now holds
  // the hour, where an empty slot has 255.
  EXPECT_EQ(slots[SAZEIT_SLOT * 3 + 1], 8);  // day 4 at hour 8
  EXPECT_EQ(GetTp(12, 100, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr),
            -1);
}

TEST_F(TpTest, ReplaceForms) {
  ASSERT_EQ(NetzInit(), 0);
  NetzClear();
  // x: cell code, form. 0x0098: a Tp symbol of group 0 (its partner group 0x200), direction bit 0;
  // 0x1C99: a compact one (forms 0..2, class 2), direction bit 1; 0x0298 in the partner group.
  struct Pos {
    int x;
    CellCode code;
    int form;
  } pos[] = {{10, 0x0098, 0}, {11, 0x0098, 1}, {12, 0x0298, 10}, {13, 0x1C99, 0}, {14, 0x1C99, 1}, {15, 0x0098, 7}};
  // The count is the expected return value, and forms lists what the six cells of pos hold
  // afterwards, in the same order. In the fourth row, form 0 would become 10, which the compact
  // symbol does not take, so cell 13 stays and just cell 14 goes from 1 to 2: count 1.
  struct Case {
    int exact;
    uint32_t dirs, code, classMask;
    int from, to;
    int count;
    int forms[6];
  } cases[] = {
      {1, 0xFF, 0x0098, 0, 0, 1, 1, {1, 1, 10, 0, 1, 7}},        // exact: only form 0 of the group
      {0, 0xFF, 0x0098, 0, 0, 2, 2, {10, 2, 10, 0, 1, 7}},       // pairs (0, 1) to (10, 2)
      {0, 0xFF, 0x0098, 0, 2, 0, 1, {0, 1, 0, 0, 1, 7}},         // (10, 2) to (0, 1): the partner group too
      {0, 0x02, 0, 1u << 2, 0, 2, 1, {0, 1, 10, 0, 2, 7}},       // the compact symbol takes 2 but not 10
      {1, 0x02, 0, 1u << 2, 1, 2, 1, {0, 1, 10, 0, 2, 7}},       // class 2, direction bit 1: form 1 to 2
      {1, 0x01, 0, 1u << 2, 0, 1, 0, {0, 1, 10, 0, 1, 7}},       // wrong direction
      {1, 0xFF, 0x0098, 0, 7, 15, 1, {0, 1, 10, 0, 1, 15}},      // a form without a pair
      {1, 0xFF, 0x3908, 0, 0, 1, -1, {0, 1, 10, 0, 1, 7}},       // no symbol code
  };
  for (const Case& c : cases) {
    // Store and cells are built anew for each row, since a row that succeeds changes forms the
    // next one starts from.
    TpClear();
    for (const Pos& p : pos) {
      // The replacement selects positions by the symbol code of their cell, so the net needs the
      // code as well as the Tp its form.
      SetNetz(p.x, 100, 0, p.code);
      TpDat d = Dat(L"R");
      d.form = p.form;
      ASSERT_EQ(SetTpDat(p.x, 100, 0, &d), 0);
    }
    // The box runs from (0, 0, -4) to (100, 200, 0) and takes in all six cells.
    EXPECT_EQ(ReplaceTpForms(0, 0, -4, 100, 200, 0, c.exact, c.dirs, c.code, c.classMask, c.from, c.to), c.count)
        << c.from << ">" << c.to;
    for (int i = 0; i < 6; i++) EXPECT_EQ(GetTpPosVal(pos[i].x, 100, 0), c.forms[i]) << c.from << ">" << c.to << " " << i;
  }
  // Outside the box nothing changes.
  EXPECT_EQ(ReplaceTpForms(0, 0, -4, 9, 200, 0, 1, 0xFF, 0x0098, 0, 0, 1), 0);
  // The fixture clears Tps but not the net, so the symbols are removed here.
  NetzClear();
}

TEST_F(TpTest, ConditionReleasesOneSecondAfterItsWindow) {
  ASSERT_EQ(LinInit(), 1);
  LinClear();
  ASSERT_EQ(AddLin(L"L1", 0, 0), 0);
  uint32_t l1 = uint32_t(FindLinByName(L"L1"));
  uint32_t w[64];
  int n = ParseLinCond(L"L1(T=8:00-9:00)", w, 2, 0, 0, nullptr);
  ASSERT_GT(n, 0);
  ASSERT_EQ(Put(10, L"W"), 0);
  // The schedule length is 0, so there is no switching moment and the condition alone can let the
  // train go.
  ASSERT_EQ(SetTpLinSched(GetTpNr(10, 100, 0), n, 0, nullptr, w), 0);
  Clock(1, 8, 30, 0);
  EXPECT_EQ(Arrive(10, l1), 2);
  // Cell 11 has no Tp, so the train is not stopped and the result is 0.
  EXPECT_EQ(Arrive(11, l1), 0);
  int left = 0;
  // Steps through the seconds of the day from 08:59:58 (32398) to 09:00:03 (32403), with one tick
  // each, and ends at the first tick after which the position is free. If that never happens, left
  // stays 0 and the check fails.
  for (int t = 8 * 3600 + 59 * 60 + 58; t <= 9 * 3600 + 3 && !left; t++) {
    Clock(1, t / 3600, t / 60 % 60, t % 60);
    TpClockTick();
    if (GetTpPosRec(10, 100, 0)->order == 0) left = t;
  }
  EXPECT_EQ(left, 9 * 3600) << "the window holds up to 8:59:59; the train leaves at once after it";
  EXPECT_EQ(GetTpPosRec(10, 100, 0)->zug.line, 0u);
  // The line table is global and outside the fixture's care, so L1 is taken out again.
  LinClear();
}

class TpFileTest : public TpTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    TpTest::SetUp();
  }
  // Files saved under DIR_DATA are read back as raw bytes through this folder, as RoundTrip does
  // to compare two of them.
  TempFolder tmp_;
  // Coding is switched on after opening and before SaveTp; Load has to do the same on its side or
  // the data would not match. The file is closed even when SaveTp fails, and the error of SaveTp
  // then takes precedence over that of closing.
  static int Save(const wchar_t* name) {
    if (FileOpenWrite(name, 0, DIR_DATA)) return -1;
    FileCodedWrite();
    int rc = SaveTp();
    int close = FileCloseWrite();
    return rc ? rc : close;
  }
  static int Load(const wchar_t* name) {
    if (FileOpenRead(name, 0, DIR_DATA)) return -1;
    FileCodedRead();
    int rc = LoadTp(0x3862);
    FileCloseRead();
    return rc;
  }
};

// The load writes its version and count from trace level 1, each record from 2 and each position from 3.
TEST_F(TpFileTest, TraceLinesByLevel) {
  ASSERT_EQ(Put(10, L"Q", 3, TPF_SPEED), 0);
  ASSERT_EQ(Put(11, L"Q", 3, TPF_SPEED), 0);
  ASSERT_EQ(Save(L"tp.bin"), 0);
  const std::wstring record = L"n=\"               Q\" s=  10h g=2 LL=0 MaxA=3 A=0";
  const std::wstring position = L"G=1 x=   11 y=  100 z= 0 nPos=0 SigNr=0";
  for (int level = 0; level <= 3; level++) {
    Trace(nullptr);
    ASSERT_EQ(FileOpenRead(L"tp.bin", 0, DIR_DATA), 0);
    FileCodedRead();
    EXPECT_EQ(LoadTp(0x3862, level), 0);
    FileCloseRead();
    const std::vector<unsigned char> raw = ReadFileBytes(ProgramDir() + TRACE_FILE_NAME);
    std::wstring text;
    // The trace file is UTF-16 with the low byte first. Reading starts at 2 to step over the byte
    // order mark, and an odd last byte is ignored.
    for (size_t i = 2; i + 1 < raw.size(); i += 2) text += (wchar_t)(raw[i] | raw[i + 1] << 8);
    // The line end is part of the search, so a line that carries more text after the expected part
    // does not match.
    const auto has = [&](const std::wstring& line) { return text.find(line + L"\r\n") != std::wstring::npos; };
    EXPECT_EQ(has(L"LoadTp fv=3862h") && has(L"anzahl=1"), level >= 1) << level;
    EXPECT_EQ(has(record), level >= 2) << level << std::string(text.begin(), text.end());
    EXPECT_EQ(has(position), level >= 3) << level;
  }
}

TEST_F(TpFileTest, RoundTrip) {
  ASSERT_EQ(Put(10, L"Q", 3, TPF_SPEED), 0);
  ASSERT_EQ(Put(11, L"Q", 3, TPF_SPEED), 0);
  ASSERT_EQ(Put(12, L"R"), 0);
  ASSERT_EQ(SetTpLinSched(GetTpNr(10, 100, 0), 0, sizeof kAt8, kAt8, nullptr), 0);
  Arrive(11, 9);
  ASSERT_EQ(Save(L"tp.bin"), 0);
  // Empties the store, so that what is found afterwards can come from the file alone.
  TpClear();
  ASSERT_EQ(Load(L"tp.bin"), 0);
  EXPECT_EQ(GetTpAnz(), 2);
  EXPECT_EQ(GetTpNr(10, 100, 0), GetTpNr(11, 100, 0));
  EXPECT_EQ(GetTpPosRec(11, 100, 0)->order, 1);
  EXPECT_EQ(GetTpPosRec(11, 100, 0)->zug.line, 9u);
  ASSERT_EQ(Save(L"tp2.bin"), 0);
  // Saving the loaded store must give the same bytes, which also covers fields that no check above
  // looks at.
  EXPECT_EQ(tmp_.Get(L"tp.bin"), tmp_.Get(L"tp2.bin"));
}

// A chunk of one Tp written by hand with the given count, name units, reset-time count, MaxA and A count.
void WriteDamaged(uint32_t count, int nameUnits, uint16_t resets, uint16_t maxA, uint16_t aCount) {
  // A failed ASSERT leaves this helper but not the calling test, which then goes on to its own
  // checks.
  ASSERT_EQ(FileOpenWrite(L"bad.bin", 0, DIR_DATA), 0);
  FileCodedWrite();
  FileWriteU32(0x50544B54);
  FileWriteU32(count);
  FileWriteU32(0);  // flags
  FileWriteU32(0);  // condition length
  for (int i = 0; i < nameUnits; i++) FileWriteU16('a');
  // The end of the name counts towards its 17 units: 16 characters and this 0 still fit, while
  // with 17 characters the 0 comes too late.
  FileWriteU16(0);
  FileWriteU32(0);  // schedule length
  FileWriteU16(1);
  // The entry count stands ahead of the reset times, MaxA and the entries themselves, so all three
  // follow in this fixed order.
  FileWriteU16(aCount);
  FileWriteU16(resets);
  for (int i = 0; i < resets; i++) FileWriteU32(0);
  FileWriteU16(maxA);
  for (int i = 0; i < aCount; i++) FileWriteU32(0);
  WriteXYZ(10, 100, 0);
  for (int i = 0; i < 14; i++) FileWriteU32(0);
  ASSERT_EQ(FileCloseWrite(), 0);
}

TEST_F(TpFileTest, DamagedCountsRefused) {
  struct Case {
    uint32_t count;
    int nameUnits;
    uint16_t resets, maxA, aCount;
  } cases[] = {
      {20001, 1, 6, 0, 0},  // too many Tps
      {1, 17, 6, 0, 0},     // a name without its end in 17 units
      {1, 1, 7, 0, 0},      // seven reset times
      {1, 1, 6, 61, 0},     // list A too long
      {1, 1, 6, 2, 3},      // more entries than MaxA
  };
  for (const Case& c : cases) {
    WriteDamaged(c.count, c.nameUnits, c.resets, c.maxA, c.aCount);
    EXPECT_EQ(Load(L"bad.bin"), 3) << c.count << " " << c.nameUnits << " " << c.resets << " " << c.maxA;
  }
  // The counterpart at the limits: 16 characters, six reset times and a list A filled exactly to
  // MaxA load without error.
  WriteDamaged(1, 16, 6, 2, 2);
  EXPECT_EQ(Load(L"bad.bin"), 0);
  EXPECT_EQ(GetTpAnz(), 1);
}

}  // namespace

namespace {

TEST_F(TpTest, LineHooks) {
  ASSERT_EQ(Put(10, L"A"), 0);
  ASSERT_EQ(Put(60, L"A"), 0);  // a second position of A
  ASSERT_EQ(Put(30, L"B"), 0);
  ASSERT_EQ(Put(50, L"C"), 0);  // no condition
  const uint32_t a[] = {2, 7, 9, 0}, b[] = {1, 7, 0};
  ASSERT_EQ(SetTpLinSched(GetTpNr(10, 100, 0), 4, sizeof kAt8, kAt8, a), 0);
  ASSERT_EQ(SetTpLinSched(GetTpNr(30, 100, 0), 3, sizeof kAt8, kAt8, b), 0);
  const int lins[] = {7, 9};
  int all[2] = {}, right[2] = {};
  EXPECT_EQ(CountTpLinRefs(lins, 2, all, 0, 0, -4, 100, 200, 0), 0);
  EXPECT_EQ(CountTpLinRefs(lins, 2, right, 55, 0, -4, 100, 200, 0), 0);  // only A's second position
  EXPECT_EQ(std::vector<int>(all, all + 2), (std::vector<int>{2, 1}));
  EXPECT_EQ(std::vector<int>(right, right + 2), (std::vector<int>{1, 1}));

  // Name order, each Tp once, reported at its first position.
  std::vector<std::pair<std::wstring, int>> found;
  wchar_t name[TP_NAME_MAX + 1];
  int x, y, z;
  // The call with a real box starts a search; an x of -1 continues it from state kept between
  // calls, so the box arguments are then plain zeros. Starting another search in between would
  // lose the place.
  for (int r = FindNextTpByLin(7, 0, 0, -4, 100, 200, 0, name, &x, &y, &z); r == 1;
       r = FindNextTpByLin(7, -1, 0, 0, 0, 0, 0, name, &x, &y, &z))
    found.emplace_back(name, x);
  EXPECT_EQ(found, (std::vector<std::pair<std::wstring, int>>{{L"A", 10}, {L"B", 30}}));
  // With the box starting at x = 55, A is found through its second position at 60. B at 30 lies
  // outside, so the continued search below ends with 0.
  EXPECT_EQ(FindNextTpByLin(7, 55, 0, -4, 100, 200, 0, name, &x, &y, &z), 1);
  EXPECT_STREQ(name, L"A");
  EXPECT_EQ(FindNextTpByLin(7, -1, 0, 0, 0, 0, 0, name, &x, &y, &z), 0);
  EXPECT_EQ(FindNextTpByLin(0, 0, 0, -4, 100, 200, 0, name, &x, &y, &z), 0);

  EXPECT_EQ(CopyTpLin(9, 12), 0);
  const int l12[] = {12};
  int c12[1] = {};
  CountTpLinRefs(l12, 1, c12, 0, 0, -4, 100, 200, 0);
  EXPECT_EQ(c12[0], 1);

  DelTpLins(7);
  int len = -1;
  GetTp(30, 100, 0, nullptr, nullptr, &len, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr);
  EXPECT_EQ(len, 0) << "B named line 7 alone: its condition is gone";
  int left[2] = {};
  CountTpLinRefs(lins, 2, left, 0, 0, -4, 100, 200, 0);
  EXPECT_EQ(std::vector<int>(left, left + 2), (std::vector<int>{0, 1}));
}

// Hour 24 with minute 0 is midnight of the same day, whatever its second; any other time past 23:59:59 is bad.
TEST_F(TpTest, ResetTimeHour24) {
  const struct {
    WeekTime reset;
    int rc;
    WeekTime stored;
  } cases[] = {
      {0x0218001E, 0, 0x0200001E},  // day 2 at 24:00:30: 00:00:30
      {0x0018003C, 6, 0},           // 24:00:60
      {0x00180100, 6, 0},           // 24:01:00
  };
  for (const auto& c : cases) {
    TpClear();
    TpDat d = Dat(L"T");
    // In the first row the hour byte 0x18 = 24 becomes 0, while the day bit 2 and the second 0x1E
    // = 30 stay as given.
    d.reset[0] = c.reset;
    EXPECT_EQ(SetTpDat(10, 100, 0, &d), c.rc) << std::hex << c.reset;
    if (c.rc == 0) {
      EXPECT_EQ(d.reset[0], c.stored) << std::hex << c.reset;
    }
  }
}

}  // namespace
