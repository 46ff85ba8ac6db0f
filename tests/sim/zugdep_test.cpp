// Timed departures, the dwell queue held by a signal, and releases from Tp waiting places.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "network/sig.h"
#include "network/dep.h"
#include "objects/hst.h"
#include "objects/log.h"
#include "objects/tp.h"
#include "platform/files.h"
#include "sim/uhr.h"
#include "sim/zugact.h"
#include "sim/zugadmin.h"
#include "sim/zugdep.h"
#include "support/test_util.h"
#include "zugwalk_fix.h"

using namespace walkfix;

namespace {

const CellCode kDepotWE = Rail(136);          // a depot-track cell passable west and east
const CellCode kMainProceedW = 55 * 8 + 2;     // a main signal for trains moving west, showing proceed
const WeekTime kEveryDay = 127u << 24;

class DepTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    DepClear();
    HstClear();
    ASSERT_EQ(SigInit(), 0);
    GetUhrState(&saved_);
  }
  void TearDown() override {
    SetUhrState(&saved_);
    SigClear();
    HstClear();
    DepClear();
    WalkTest::TearDown();
  }
  static void Clock(int day, int h, int m, int s) {
    UhrState u;
    GetUhrState(&u);
    u.weekday = (uint8_t)day, u.hour = (uint8_t)h, u.minute = (uint8_t)m, u.second = (uint8_t)s;
    SetUhrState(&u);
  }
  /**
   * Rail along row 5 from x 0 to 30 and a main signal "Exit" at (25, 8) on installation "Block", which is
   * occupied: the signal shows stop. The installation's and the element's numbers.
   */
  void RedSignal(uint32_t* anl, uint32_t* elem) {
    Lay(0, 5, 0, 1, 0, 30, Rail(K_WE));
    SigAnlData a{};
    a.name = L"Block";
    a.max = a.threshold = 1;
    ASSERT_EQ(SetSigAnl(0, &a, anl), 0);
    SetNetz(25, 8, 0, kMainProceedW);
    ASSERT_EQ(NewSigElem(25, 8, 0, 0, kMainProceedW), 0);
    SigElemData d{};
    d.name = L"Exit";
    d.type = 1;
    d.tokenCount = 1, d.tokens = anl;
    ASSERT_EQ(SetSigElemData(25, 8, 0, &d), 0);
    *elem = FindSigElemAt(25, 8, 0)->nr;
    ForceSigAnl(FindSigAnl(*anl), 1);
  }
  /** Depot 1 "Nord" gets track n at (x, 5), trains leaving east. */
  static void Track(int n, int x) {
    SetNetz(x, 5, 0, kDepotWE);
    DepotGleisRec g{};
    g.x = x, g.y = 5, g.track = n, g.dir = 8, g.exitSpeed = 20000;
    ASSERT_EQ(AddDepGl(1, L"Nord", L"N", g), 0);
  }
  /**
   * A Tp "Halt" at (12, 5) on the line of rail, every direction, one list-A place, releasing at 08:30 daily;
   * the clock runs over 08:30 with no train there, so list A records that moment.
   */
  static void HaltTp(uint32_t flags) {
    Lay(0, 5, 0, 1, 0, 30, Rail(K_WE));
    SetNetz(12, 5, 0, Rail(154));
    TpClear();
    TpDat d{};
    d.name = L"Halt";
    d.dirs = 0xFF;
    d.maxA = 1;
    d.flags = flags;
    ASSERT_EQ(SetTpDat(12, 5, 0, &d), 0);
    const unsigned char at830[] = {127, 8, 30, 254, 255, 0};
    ASSERT_EQ(SetTpLinSched(GetTpNr(12, 5, 0), 0, sizeof at830, at830, nullptr), 0);
    Clock(2, 8, 29, 59);
    CalcTpDueTimes();
    Clock(2, 8, 30, 0);
    TpClockTick();
  }
  /** A log file in a folder of its own, with a log point "Halt" at (12, 5) for the even train events. */
  void StartLog() {
    wchar_t tmp[MAX_PATH], point[] = L"Halt";
    GetDirPath(DIR_LOGS, savedLogs_, FILE_PATH_MAX);
    GetTempPathW(MAX_PATH, tmp);
    logDir_ = std::wstring(tmp) + L"zorvdeplog" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(logDir_.c_str(), nullptr);
    ASSERT_EQ(SetDirPath(DIR_LOGS, logDir_.c_str()), 0);
    LogClear();
    ASSERT_EQ(SetLogPunkt(12, 5, 0, 0, nullptr, 0xFF, point, LOGF_EV_EVEN), 0);
    ASSERT_EQ(SetLogOpt(LOGO_POINTS, L',', L';'), 0);
    StartLogFile();
    ASSERT_EQ(IsLogFileOpen(), 1);
    logName_ = logDir_ + GetLogFileName();
  }
  /** Ends the log and gives its text (UTF-16 with a byte-order mark; the tests read only ASCII in it). */
  std::string StopLog() {
    StopLogFile();
    const std::vector<unsigned char> b = ReadFileBytes(logName_);
    std::string text;
    for (size_t i = 2; i + 1 < b.size(); i += 2) text += b[i + 1] ? '?' : char(b[i]);
    LogClear();
    SetLogOpt(3, L',', L';');
    SetDirPath(DIR_LOGS, savedLogs_);
    DeleteFileW(logName_.c_str());
    RemoveDirectoryW(logDir_.c_str());
    return text;
  }
  static bool InChain(ZugRec* head, const ZugRec* t) {
    for (; head; head = head->stateNext)
      if (head == t) return true;
    return false;
  }
  UhrState saved_;
  wchar_t savedLogs_[FILE_PATH_MAX] = L"";
  std::wstring logDir_, logName_;
};

TEST_F(DepTest, TwoDeparturesInOneMinuteTheFirstEntryWins) {
  Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
  Track(1, 6);
  Track(2, 9);
  ZugRec* t = Place(1, 2, 6, 5, 0, 1, 0, 0, ZF_IN_DEPOT);
  t->depTime[0] = t->depTime[1] = kEveryDay | 8u << 16;
  t->depDepot[0] = t->depDepot[1] = 1;
  t->depTrack[0] = 2 | 0x8000;  // the start flag rides on the track word
  t->depTrack[1] = 1;
  // A running train with a departure due now is not in its depot: event 15.
  ZugRec* away = Place(2, 1, 15, 5, 0, 1, 0);
  away->depTime[3] = kEveryDay | 8u << 16;
  away->depDepot[3] = 1;
  away->depTrack[3] = 1;
  Clock(3, 8, 0, 0);
  DepotDepartures();
  EXPECT_EQ(HeadX(t), 9);
  EXPECT_EQ(ZugCells(t)[1].x, 8u);  // lies virtually behind the track's cell
  EXPECT_EQ(ZugCells(t)[0].saved, (uint32_t)CC_EMPTY);
  EXPECT_EQ(t->flags & (ZF_IN_DEPOT | ZF_DEPARTING | ZF_DEPART_START | 0x8000u),
            ZF_DEPARTING | ZF_DEPART_START | 0x8000u);
  EXPECT_FALSE(InChain(GetDepotList(), t));
  EXPECT_TRUE(InChain(GetZugBucket(t->bucket), t));
  EXPECT_EQ(t->placeLimit, 20000u);
  EXPECT_EQ(t->dirX, 1);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].kind, 15);
  EXPECT_EQ(Events()[0].t, away);
  // Its first cell step stamps the track's cell and runs.
  ZugCellStep(t);
  EXPECT_EQ(GetNetz(9, 5, 0), t->marker);
  EXPECT_TRUE(InChain(GetRunList(), t));
}

// The track of a train that has started but not yet stepped out is placed on another cell: the train leaves
// from there, in the track's direction (turned when the new symbol lies across the old one), and runs on.
TEST_F(DepTest, ATrainDepartingFromAMovedTrackLeavesFromItsNewCell) {
  struct Case {
    const char* what;
    int x, y;
    CellCode symbol;
    int dx, dy;
  } const cases[] = {
      {"along the line", 14, 5, kDepotWE, 1, 0},
      {"across it, onto a line going south", 20, 8, Rail(137), 0, 1},  // variant 1: south first
  };
  for (const Case& c : cases) {
    NetzClear();
    DepClear();
    FreeAllZug();
    Lay(0, 5, 0, 1, 0, 30, Rail(K_WE));
    Lay(c.x, c.y + 1, 0, 0, 1, 10, Rail(K_NS));
    Track(1, 6);
    ZugRec* t = Place(1, 2, 6, 5, 0, 1, 0, 0, ZF_IN_DEPOT);
    ZugRec* stays = Place(2, 1, 6, 6, 0, 1, 0, 0, ZF_IN_DEPOT);  // in a depot on another cell
    ASSERT_EQ(DepartFromDepot(t, 1, 1, 0), 0);
    SetNetz(c.x, c.y, 0, c.symbol);
    wchar_t name[] = L"Nord";
    const DepZugHooks hooks = {CountDepotUse, MoveZugDepotPos};
    SetDepZugHooks(&hooks);
    const int moved = NewDepGl(c.x, c.y, 0, 1, name);
    SetDepZugHooks(nullptr);
    ASSERT_EQ(moved, 1) << c.what;
    EXPECT_EQ(HeadX(t), c.x) << c.what;
    EXPECT_EQ(HeadY(t), c.y) << c.what;
    EXPECT_EQ(ZugCells(t)[1].x, (uint32_t)(c.x - c.dx)) << c.what;  // still virtually behind the track's cell
    EXPECT_EQ(ZugCells(t)[1].y, (uint32_t)(c.y - c.dy)) << c.what;
    EXPECT_EQ(HeadY(stays), 6) << c.what;
    // Its first cell step stamps the track's new cell, not the old one, and it runs on from there.
    ZugCellStep(t);
    EXPECT_EQ(GetNetz(c.x, c.y, 0), t->marker) << c.what;
    EXPECT_EQ(GetNetz(6, 5, 0), kDepotWE) << c.what;
    EXPECT_FALSE(t->flags & ZF_DEPARTING) << c.what;
    const int fx = HeadX(t), fy = HeadY(t);
    for (int i = 0; i < 3; i++) StepCell(t);
    EXPECT_EQ(HeadX(t), fx + 3 * c.dx) << c.what;
    EXPECT_EQ(HeadY(t), fy + 3 * c.dy) << c.what;
    EXPECT_EQ(GetNetz(HeadX(t), HeadY(t), 0), t->marker) << c.what;
  }
}

// A train that has started from a track but not yet stepped out stands on it: the track is not deleted under it.
TEST_F(DepTest, ATrackATrainIsLeavingIsNotDeleted) {
  Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
  Track(1, 6);
  ZugRec* t = Place(1, 2, 6, 5, 0, 1, 0, 0, ZF_IN_DEPOT);
  ASSERT_EQ(DepartFromDepot(t, 1, 1, 0), 0);
  const DepZugHooks hooks = {CountDepotUse, MoveZugDepotPos};
  SetDepZugHooks(&hooks);
  const int deleted = DelDepGl(1, 1);
  SetDepZugHooks(nullptr);
  EXPECT_EQ(deleted, 2);
  EXPECT_NE(FindDepAtPos(6, 5, 0, nullptr), 0);
  uint32_t standing = 0;
  CountDepotUse(1, 1, 6, 5, 0, 127, &standing, nullptr, nullptr, nullptr);
  EXPECT_EQ(standing, 1u);
  ZugCellStep(t);  // once it is out, the track is free
  CountDepotUse(1, 1, 6, 5, 0, 127, &standing, nullptr, nullptr, nullptr);
  EXPECT_EQ(standing, 0u);
}

TEST_F(DepTest, DepartureRefusedOnATrackOfAnotherSystem) {
  Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
  Track(1, 6);
  ZugRec* t = Place(1, 1, 6, 5, 0, 1, 0, 0, ZF_IN_DEPOT);
  t->trackSystems = 4;  // a bus
  EXPECT_EQ(DepartFromDepot(t, 1, 1, 0), 1);
  EXPECT_TRUE(t->flags & ZF_IN_DEPOT);
  EXPECT_TRUE(InChain(GetDepotList(), t));
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].kind, 6);
  EXPECT_EQ(Events()[0].x, 6);
  // The start command tells the track's refusal from a missing train, and from standing on no depot track.
  EXPECT_EQ(StartZug(1, 1, 0), 5);
  EXPECT_EQ(StartZug(1, 0, 0), 6);  // the whole line: every train that stayed was refused by its track
  EXPECT_TRUE(t->flags & ZF_IN_DEPOT);
  ZugRec* off = Place(2, 1, 12, 5, 0, 1, 0, 0, ZF_IN_DEPOT);  // no depot track under it
  EXPECT_EQ(DepartFromDepot(off, -1, 0, 0), 2);
  EXPECT_EQ(StartZug(1, 2, 0), 2);
  EXPECT_TRUE(off->flags & ZF_IN_DEPOT);
  EXPECT_EQ(StartZug(1, 0, 0), 4);  // two reasons: only that some did not start
  // The systems a depot track serves, as its dialog names them: by the style of its symbol.
  const uint32_t kind = kDepotWE & 0x1FFu;
  struct {
    uint32_t code, systems;
  } const kTracks[] = {{kDepotWE, 1}, {kind, 5}, {0x1C00 | kind, 2}, {0x2000 | kind, 4}};
  for (const auto& c : kTracks) EXPECT_EQ(DepotTrackSystems(c.code), c.systems) << std::hex << c.code;
}

TEST_F(DepTest, HeldAtAStopByARedSignalIsCheckedEveryTenSeconds) {
  uint32_t anl = 0, elem = 0;
  RedSignal(&anl, &elem);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(SetHst(20, 5, 0, 0, nullptr, 0, nullptr, 0, elem, -1, 0xFF, HSTF_CLASS1, 0x3FFu), 0);

  ZugRec* t = Place(1, 2, 20, 5, 0, 1, 0);
  t->maxWait = 30;
  StartDwell(t, 5, 0);
  std::vector<int> checks, events;
  for (int s = 1; s <= 60; s++) {
    uint32_t before = DwellQueueTime(t);
    DwellQueueTick();
    if (before == 0) checks.push_back(s);
    for (const Ev& e : Events()) events.push_back(e.kind * 1000 + s);
    Events().clear();
  }
  EXPECT_EQ(checks, (std::vector<int>{6, 16, 26, 36, 46, 56}));
  EXPECT_EQ(events, (std::vector<int>{17036}));  // once, when the wait reaches the longest wait
  EXPECT_TRUE(t->flags & ZF_DWELL);
  ForceSigAnl(FindSigAnl(anl), 0);
  int s = 0;
  while ((t->flags & ZF_DWELL) && s < 20) {
    DwellQueueTick();
    s++;
  }
  EXPECT_EQ(s, 6);  // the next check, ten seconds after the last one
  EXPECT_TRUE(InChain(GetRunList(), t));
  EXPECT_EQ(t->waited, 0u);
}

// A stop whose category mask has bit 31 (from a file or a block text) is a stop all the same: its signal holds
// the train dwelling there.
TEST_F(DepTest, AStopWhoseMaskHasBit31HoldsByItsSignal) {
  uint32_t anl = 0, elem = 0;
  RedSignal(&anl, &elem);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(SetHst(20, 5, 0, 0, nullptr, 0, nullptr, 0, elem, -1, 0xFF, HSTF_CLASS1, 0x800003FFu), 0);
  ZugRec* t = Place(1, 2, 20, 5, 0, 1, 0);
  StartDwell(t, 5, 0);
  for (int s = 1; s <= 6; s++) DwellQueueTick();  // the first check
  EXPECT_TRUE(t->flags & ZF_DWELL) << "the train left the stop past its signal at stop";
}

TEST_F(DepTest, TpReleaseTwentySecondsAfterArrivalDwellsTheRest) {
  Lay(0, 5, 0, 1, 0, 30, Rail(K_WE));
  ZugRec* t = Place(1, 2, 12, 5, 0, 1, 0);
  t->dwellMin = t->dwellMax = 60;
  UnlinkRunList(t);
  t->flags |= ZF_STANDING;
  PushStandList(t);
  Clock(2, 8, 0, 20);
  const uint32_t arrival = 2u << 24 | 8u << 16;
  EXPECT_EQ(ReleaseStandingZug(11, 5, 0, 0, arrival, 0, 1), 1);  // nobody stands there
  EXPECT_EQ(ReleaseStandingZug(12, 5, 0, 0, arrival, 0, 1), 0);
  EXPECT_EQ(DwellQueueTime(t), 40u);
  EXPECT_EQ(t->flags & (ZF_STANDING | ZF_DWELL | ZF_TURN_AT_STOP), ZF_DWELL | ZF_TURN_AT_STOP);
  EXPECT_FALSE(InChain(GetStandList(), t));
}

TEST_F(DepTest, LeavingTheDwellAtATpLogsTheRecordedMomentAsItsTimeOfDay) {
  HaltTp(0);
  StartLog();
  Clock(2, 9, 10, 0);
  ZugRec* t = Place(1, 1, 12, 5, 0, 1, 0);
  t->dwellMin = t->dwellMax = 5;
  EXPECT_EQ(ZugTpCheck(t), 0);
  EXPECT_EQ(t->tpTime, 8 * 3600 + 30 * 60);
  ASSERT_TRUE(t->flags & ZF_DWELL);
  for (int s = 0; s < 100 && (t->flags & ZF_DWELL); s++) DwellQueueTick();
  EXPECT_FALSE(t->flags & ZF_DWELL);
  const std::string text = StopLog();
  EXPECT_NE(text.find(",08:30:00,"), std::string::npos) << text;
  TpClear();
}

TEST_F(DepTest, ATrainTurningAsItLeavesATpIsLoggedAtTheTp) {
  // The Tp turns the trains it lets go; without a pre-departure sound they turn the moment they leave, which
  // puts the head at the far end of a longer train: the departure still belongs to the Tp's cell.
  HaltTp(TPF_MARK);
  Track(1, 3);
  StartLog();
  Clock(2, 9, 10, 0);
  ZugRec* a = Place(1, 2, 12, 5, 0, 1, 0);
  a->dwellMin = a->dwellMax = 5;
  EXPECT_EQ(ZugTpCheck(a), 0);
  ASSERT_TRUE(a->flags & ZF_DWELL);
  a->flags |= ZF_TURN_AT_STOP;  // as a moment of the Tp's B list gives it
  for (int s = 0; s < 100 && (a->flags & ZF_DWELL); s++) DwellQueueTick();
  EXPECT_EQ(HeadX(a), 11);  // turned as it left the dwell

  // List A is used up: the next train waits at the Tp until a timed trip sends it away.
  FreeAllZug();
  Lay(0, 5, 0, 1, 0, 30, Rail(K_WE));
  SetNetz(12, 5, 0, Rail(154));
  Clock(2, 9, 20, 0);
  ZugRec* b = Place(2, 2, 12, 5, 0, 1, 0);
  EXPECT_EQ(ZugTpCheck(b), 0);
  ASSERT_TRUE(b->flags & ZF_STANDING);
  b->tripTime[0] = kEveryDay | 9u << 16 | 21u << 8;
  b->tripDepot[0] = 1;
  b->tripTrack[0] = 1;
  Clock(2, 9, 21, 0);
  TimedZugStarts();
  EXPECT_EQ(HeadX(b), 11);
  EXPECT_FALSE(b->flags & ZF_STANDING);

  const std::string text = StopLog();
  EXPECT_NE(text.find(",08:30:00,"), std::string::npos) << text;  // a's departure with its recorded moment
  size_t lines = 0;
  for (size_t at = text.find("Halt"); at != std::string::npos; at = text.find("Halt", at + 1)) lines++;
  EXPECT_EQ(lines, 2u) << text;  // and b's departure after its trip released it
  TpClear();
}

TEST_F(DepTest, ATimedTripReleasesAStandingTrainAtOnce) {
  Lay(0, 5, 0, 1, 0, 30, Rail(K_WE));
  Track(1, 3);
  ZugRec* t = Place(1, 2, 12, 5, 0, 1, 0);
  UnlinkRunList(t);
  t->flags |= ZF_STANDING | ZF_DEPART_START;
  PushStandList(t);
  t->tripTime[2] = kEveryDay | 9u << 16 | 30u << 8;
  t->tripDepot[2] = 1;
  t->tripTrack[2] = 1;
  Clock(5, 9, 30, 0);
  TimedZugStarts();
  EXPECT_EQ(t->flags & (ZF_STANDING | ZF_TO_DEPOT | ZF_DEPART_START), ZF_TO_DEPOT);
  EXPECT_EQ(ZugDestWord(t), 1u << 16 | 1u);
  EXPECT_TRUE(InChain(GetRunList(), t));
  // Already heading for a depot: the next trip due only raises event 14.
  TimedZugStarts();
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].kind, 14);
  EXPECT_EQ(CancelZugDest(t), 0);
  EXPECT_EQ(CancelZugDest(t), 1);
  EXPECT_EQ(ZugDestWord(t), 0u);
}

TEST_F(DepTest, DelayQueuesReleaseOneSecondAfterTheDelay) {
  Lay(0, 5, 0, 1, 0, 30, Rail(K_WE));
  const struct { uint32_t delay; int after; } kCases[] = {{0, 1}, {1, 2}, {30, 31}};
  for (const auto& c : kCases) {
    FreeAllZug();
    Lay(0, 5, 0, 1, 0, 30, Rail(K_WE));
    ZugRec* t = Place(1, 1, 12, 5, 0, 1, 0);
    UnlinkRunList(t);
    t->flags |= ZF_TIMED_WAIT;
    t->queueTime = c.delay;
    QueueTimed(t);
    int s = 0;
    while ((t->flags & ZF_TIMED_WAIT) && s < 100) {
      TimedQueueTick();
      s++;
    }
    EXPECT_EQ(s, c.after) << c.delay;
    EXPECT_TRUE(InChain(GetRunList(), t));
  }
}

}  // namespace
