// Trains in the layout file (chunk "ZUGD"), the vehicle check after a load, and the block text section "ZUG_A".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/lin.h"
#include "network/modules.h"
#include "network/netz_io.h"
#include "network/dep.h"
#include "platform/clipbrd.h"
#include "platform/mem.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "sim/zugdep.h"
#include "sim/zugfile.h"
#include "sim/zugstep.h"
#include "zugfile_fix.h"
#include "zugwalk_fix.h"

using zugfix::ExpectSame;

namespace {

int32_t LiveBlocks() {
  int32_t bytes = 0, blocks = 0;
  MemStatus(nullptr, nullptr, nullptr, &bytes, &blocks, nullptr);
  return blocks;
}

// A vehicle library of two vehicles: 0x1230 (64 long, type flags 0x19) and 0x80000125 (a user set, 32 long).
uint32_t LibLen(uint32_t id) {
  if (id == 0x1230) return 64;
  if (id == 0x80000125) return 32;
  return (id & 0x40000000u) ? id & 0x3FFFFFFFu : 0;
}
uint32_t LibFlags(uint32_t id) {
  if (id == 0x1230) return 0x19;
  if (id == 0x80000125) return 0;
  return (id & 0x40000000u) ? 4096 : 0xFFFFFFFFu;
}
int gLoads = 0;
int LibLoad(uint32_t, int) {
  gLoads++;
  return 1;
}

class ZugFile : public walkfix::WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    AddLin(L"S1", 0, 0);
    AddLin(L"B7", 0, 0);
    s1_ = (uint32_t)FindLinByName(L"S1");
    bus_ = (uint32_t)FindLinByName(L"B7");
    static const FzgLibHooks kLib = {LibLen, LibFlags, LibLoad};
    SetFzgLibHooks(&kLib);
    SetNetDamaged(0);
    gLoads = 0;
  }
  void TearDown() override {
    SetFzgLibHooks(nullptr);
    SetNetDamaged(0);
    ClearCopy(0);
    DepClear();
    WalkTest::TearDown();
  }

  /** A train of two cells and two vehicles (0x1230 reversed, then the user vehicle), linked; flags after linking. */
  ZugRec* Train(uint32_t number, uint32_t flags, uint32_t queue = 0) {
    ZugRec* t = AllocZug(2, 2, 0, 0, 0);
    EXPECT_NE(t, nullptr);
    t->homeLine = s1_;
    t->curLine = bus_;
    t->number = number;
    t->splitPos = 1;
    t->homeDepot = 3, t->homeTrack = 2;
    t->destDepot = 4, t->destTrack = 1;
    t->tripTime[1] = MakeWeekTime(127, 8, 30, 0), t->tripDepot[1] = 4, t->tripTrack[1] = 0x8001;
    t->depTime[5] = MakeWeekTime(3, 23, 59, 0), t->depDepot[5] = 3, t->depTrack[5] = 2;
    t->maxSpeed = 80000, t->speed = 40000, t->placeLimit = 60000, t->signalLimit = 50000, t->signalLimit2 = 70000;
    t->stepCountdown = 123, t->tickDecrement = 7, t->accel = 50, t->brake = 60;
    t->dwellMin = 10, t->dwellMax = 40;
    t->tpTime = 77;
    t->category = 3, t->homeCategory = 2, t->kind = 2, t->homeKind = 1, t->attrs = 4, t->trackSystems = 3;
    t->reservedAhead = 5;
    t->subPos = 12, t->length = 96;
    t->dirX = 1, t->dirY = -1, t->dirZ = 0;
    t->maxWait = 600, t->waited = 42;
    t->pointSoundTicks = 30, t->runSoundDue = 0;
    ZugCell* c = ZugCells(t);
    c[0] = ZugCell{30001, 40000, 0, nullptr, 0x1005, 0};
    c[1] = ZugCell{30000, 40001, -1, nullptr, 0x1001, 0};
    c[2] = ZugCell{29999, 40002, -2, nullptr, CC_EMPTY, 0};
    t->vehicles[0] = ZugFzg{0x1230, 0x10000 | 0x19, 64};  // as the check leaves a vehicle of type 0x19
    t->vehicles[1] = ZugFzg{0x80000125, 0, 32};
    t->flags = flags;
    t->queueTime = queue;
    CalcZugSteps(t);
    EXPECT_EQ(InsertZug(t), 0);
    SetZugCount(GetZugCount() + 1);
    return t;
  }

  void SetNote(ZugRec* t, const std::wstring& text) {
    t->noteLen = (uint32_t)text.size() + 1;
    t->note = static_cast<wchar_t*>(MemAlloc((int32_t)(t->noteLen * sizeof(wchar_t))));
    wmemcpy(t->note, text.c_str(), t->noteLen);
  }

  /** The chunk SaveZug writes, as bytes. */
  static Bytes Saved() { return zugfix::SavedZugs(); }
  static int Load(const Bytes& b) { return zugfix::LoadZugs(b, NV_CURRENT_FOR_TEST); }

  static int Linked() {
    int n = 0;
    for (ZugRec* t = GetZugList(); t; t = t->next) n++;
    return n;
  }

  static const uint16_t NV_CURRENT_FOR_TEST = 0x3862;
  uint32_t s1_ = 0, bus_ = 0;
};

/** The fields of the one-train chunk, in the order of the file; a damage case changes one of them. */
struct ChunkFields {
  uint32_t index = 0, cells = 2, vehicles = 2, split = 1, noteLen = 3, dirX = 1, vehicleIndex = 0, vehicleLen = 64;
};

Bytes OneTrainChunk(uint32_t s1, uint32_t bus, const ChunkFields& f) {
  ByteBuilder b;
  b.Tag("ZUGD").U32(1).U32(f.index).U32(s1).U32(bus).U32(9).U32(f.cells).U32(f.split).U32(f.vehicles);
  b.U32(3).U32(2);               // home depot and track
  b.U32(ZF_TO_DEPOT | ZF_RESERVED | ZF_DWELL);  // followed (0x100) left out
  b.U32(4).U32(1);               // destination, with flag 1
  for (int i = 0; i < 6; i++) {
    b.U32(i == 1 ? MakeWeekTime(127, 8, 30, 0) : 0).U32(i == 1 ? 4 : 0).U32(i == 1 ? 0x8001 : 0);
    b.U32(i == 5 ? MakeWeekTime(3, 23, 59, 0) : 0).U32(i == 5 ? 3 : 0).U32(i == 5 ? 2 : 0);
  }
  b.U32(80000).U32(40000).U32(50000).U32(60000).U32(50000).U32(70000);  // target: the lowest limit
  b.U32(123).U32(7).U32(50).U32(60);
  b.U32(10).U32(40).U32(17).U32(77);  // dwell range, 17 s left in the dwell queue, Tp time
  b.U32(3).U32(2).U32(2).U32(1).U32(4).U32(3);
  b.U32(5);                          // reserved ahead, with flag 0x10
  b.U32(12).U32(96).U32(f.dirX).U32((uint32_t)-1).U32(0);
  b.U32(f.noteLen);
  for (wchar_t ch : std::wstring(L"ab")) b.U16(ch);
  b.U16(0);
  b.U32(600).U32(42);  // waited: dwelling and a longest wait
  b.U32(30).U32(1);    // point-sound ticks, running sound due
  b.Pos(30001, 40000, 0).U16(1).Pos(30000, 40001, -1).U16(1).Pos(29999, 40002, -2).U16(0xFFFF);
  for (uint32_t i = 0; i < f.cells - 2 && f.cells > 2 && f.cells <= 200; i++) b.Pos(1, 1, 0).U16(0xFFFF);
  b.U32(0x123).U32(f.vehicleIndex).U16(0).U32(0x10000).U32(f.vehicleLen);
  b.U32(0x80000012).U32(5).U16(0).U32(0).U32(32);
  return b.b;
}

TEST_F(ZugFile, OneTrainChunkHasEveryFieldInOrder) {
  ZugRec* t = Train(9, ZF_TO_DEPOT | ZF_RESERVED | ZF_DWELL | ZF_FOLLOWED, 17);
  SetNote(t, L"ab");
  CalcZugTarget(t);
  EXPECT_EQ(Saved(), OneTrainChunk(s1_, bus_, ChunkFields{}));
}

TEST_F(ZugFile, TrainsInEveryStateLoadAsSaved) {
  struct State {
    const char* what;
    uint32_t flags, queue;
  };
  const State kStates[] = {
      {"dwelling, 17 s left", ZF_DWELL, 17},
      {"timed wait", ZF_TIMED_WAIT, 300},
      {"sound wait", ZF_SOUND_WAIT, 5},
      {"parked for coupling", ZF_COUPLE_WAIT, 30},
      {"reserved ahead", ZF_RESERVED, 0},
      {"to depot, blocked", ZF_TO_DEPOT | ZF_BLOCKED, 0},
      {"in depot", ZF_IN_DEPOT, 0},
      {"halted while dwelling", ZF_HALTED | ZF_DWELL, 25},
  };
  uint32_t n = 0;
  for (const State& s : kStates) Train(++n, s.flags, s.queue);
  SetNote(Train(++n, 0), L"a note");
  ZugRec* ph = Train(++n, 0);
  ph->vehicles[1] = ZugFzg{0x40000000u | 40, 0x1000, 40};  // a placeholder of its own length
  ph->length = 104;
  Train(++n, ZF_DWELL, 17);  // a second train in the queue: the times are absolute in the file
  for (ZugRec* t = GetZugList(); t; t = t->next) CalcZugTarget(t);
  const Bytes b = Saved();
  // The trains in hand stay for the comparison; the loaded ones are taken from the list.
  ZugRec* before = GetZugList();
  const int count = GetZugCount();
  std::vector<uint32_t> queued;
  for (ZugRec* t = before; t; t = t->next) queued.push_back(zugfix::QueuedSeconds(t));
  SetZugList(nullptr);
  FreeAllZug();
  ASSERT_EQ(Load(b), 0);
  EXPECT_EQ(GetZugCount(), count);
  EXPECT_EQ(UpdFzgEig(0x3862), 2);  // the placeholder stands in again
  ZugRec* after = GetZugList();
  size_t i = 0;
  for (ZugRec *a = before, *l = after; a; a = a->next, l = l ? l->next : nullptr, i++) {
    std::string what = i < sizeof kStates / sizeof kStates[0] ? kStates[i].what : "train " + std::to_string(i + 1);
    ExpectSame(a, l, what.c_str());
    if (l) {
      EXPECT_EQ(zugfix::QueuedSeconds(l), queued[i]) << what;
    }
  }
  EXPECT_EQ(ZugCells(GetZugList())[0].saved, 1u);  // a code is saved there: the stamping reads it again
  // The halted and the parked train keep their absolute seconds outside the queues.
  int found;
  EXPECT_EQ(FindZugPos(s1_, 8, &found)->queueTime, 25u);
  EXPECT_EQ(FindZugPos(s1_, 4, &found)->queueTime, 30u);
  // Free the trains that were kept aside.
  while (before) {
    ZugRec* nx = before->next;
    FreeZugRec(before);
    before = nx;
  }
}

TEST_F(ZugFile, TimetableSecondsAndEmptyEntriesAreClearedOnLoad) {
  ZugRec* t = Train(1, 0);
  t->tripTime[1] = MakeWeekTime(127, 8, 30, 15);
  t->depTime[5] = MakeWeekTime(3, 23, 59, 59);
  t->depTime[0] = MakeWeekTime(127, 6, 0, 0), t->depTrack[0] = 2;  // no depot: an empty entry
  const Bytes b = Saved();
  FreeAllZug();
  ASSERT_EQ(Load(b), 0);
  ZugRec* l = GetZugList();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->tripTime[1], MakeWeekTime(127, 8, 30, 0));
  EXPECT_EQ(l->depTime[5], MakeWeekTime(3, 23, 59, 0));
  EXPECT_EQ(l->depTime[0], 0u);
  EXPECT_EQ(l->depTrack[0], 0u);
}

// The save's record check refuses exactly the trains the reader refuses: cells that are no walk of neighbours,
// except behind the head of a train in its depot, which the reader puts on the head.
TEST_F(ZugFile, TheSavesCheckRefusesWhatTheReaderRefuses) {
  const struct {
    const char* what;
    uint32_t flags;
    int entry, dx, dy;  // the entry moved off its place
    int want;
  } cases[] = {
      {"neighbours", 0, 0, 0, 0, 0},
      {"a gap behind the head", 0, 1, -2, 0, 3},
      {"the step behind the tail off", ZF_DWELL, 2, 0, 2, 3},
      {"waiting to leave its depot", ZF_DEPARTING, 2, 1, 5, 3},
      {"in its depot", ZF_IN_DEPOT, 2, 1, 5, 0},
  };
  for (const auto& k : cases) {
    FreeAllZug();
    ZugRec* t = Train(1, k.flags);
    ZugCells(t)[k.entry].x += (uint32_t)k.dx;
    ZugCells(t)[k.entry].y += (uint32_t)k.dy;
    int rec = -1;
    EXPECT_EQ(CheckZugRecords(&rec), k.want) << k.what;
    const Bytes b = Saved();
    EXPECT_EQ(Load(b), k.want) << k.what;
  }
}

// A train leaving a depot track at the raster's edge lies virtually behind the track's cell, off the raster,
// until it has run its length: waiting to leave and with its head on the layout it saves and loads as it was,
// and only an entry off the raster that covers something is refused.
TEST_F(ZugFile, ATrainLeavingADepotTrackAtTheRastersEdgeSavesAndLoads) {
  const struct {
    const char* what;
    int x;
    uint32_t dir;  // leaving towards the raster's inside
  } kEdges[] = {{"west edge", 0, 8}, {"east edge", NETZ_XY_MAX, 4}};
  for (const auto& e : kEdges) {
    for (int onLayout = 0; onLayout < 2; onLayout++) {
      SCOPED_TRACE(std::string(e.what) + (onLayout ? ", head on the layout" : ", waiting to leave"));
      FreeAllZug();
      DepClear();
      const int in = e.x ? -1 : 1;
      SetNetz(e.x, 5, 0, walkfix::Rail(136));
      SetNetz(e.x + in, 5, 0, walkfix::Rail(walkfix::K_WE));
      DepotGleisRec g{};
      g.x = e.x, g.y = 5, g.track = 1, g.dir = e.dir;
      ASSERT_EQ(AddDepGl(1, L"Nord", L"N", g), 0);
      ZugRec* t = Train(1, ZF_IN_DEPOT);
      t->trackSystems = 1;  // rail
      ASSERT_EQ(DepartFromDepot(t, 1, 1, 0), 0);
      if (onLayout) {
        ZugCellStep(t);
        ASSERT_EQ(t->flags & ZF_DEPARTING, 0u);
        ASSERT_EQ((int)ZugCells(t)[0].x, e.x + in);
      }
      ASSERT_FALSE(ZugCells(t)[2].x <= (uint32_t)NETZ_XY_MAX);  // the step behind the tail lies off the raster
      int rec = -1;
      EXPECT_EQ(CheckZugRecords(&rec), 0);
      const Bytes b = Saved();
      SetZugList(nullptr);  // the train in hand stays for the comparison
      FreeAllZug();
      EXPECT_EQ(Load(b), 0);
      EXPECT_EQ(UpdFzgEig(0x3862), 0);
      ExpectSame(t, GetZugList(), e.what);
      FreeZugRec(t);
    }
  }
  // An entry off the raster with a code under it cannot be: the save and the reader refuse it.
  ZugRec* t = GetZugList();
  ASSERT_NE(t, nullptr);
  ZugCells(t)[2].saved = 1;
  int rec = -1;
  EXPECT_EQ(CheckZugRecords(&rec), 3);
  const Bytes b = Saved();
  EXPECT_EQ(Load(b), 3);
}

TEST_F(ZugFile, EveryTruncationIsRefusedWithTheCountOfTheTrainsLinked) {
  SetNote(Train(1, ZF_DWELL | ZF_RESERVED, 17), L"note");
  Train(2, ZF_IN_DEPOT);
  Train(3, ZF_TO_DEPOT);
  const Bytes whole = Saved();
  FreeAllZug();
  const int32_t blocks0 = LiveBlocks();
  for (size_t n = 0; n < whole.size(); n++) {
    int rc = Load(Bytes(whole.begin(), whole.begin() + (long)n));
    EXPECT_NE(rc, 0) << n;
    EXPECT_EQ(GetZugCount(), Linked()) << n;
    FreeAllZug();
    EXPECT_EQ(LiveBlocks(), blocks0) << n;
    if (HasFailure()) break;
  }
  EXPECT_EQ(Load(whole), 0);
  EXPECT_EQ(GetZugCount(), 3);
}

TEST_F(ZugFile, DamagedValuesAreRefusedBeforeAnythingIsKept) {
  struct Case {
    const char* what;
    ChunkFields f;
  };
  auto with = [](void (*set)(ChunkFields&)) {
    ChunkFields f;
    set(f);
    return f;
  };
  const Case kCases[] = {
      {"cell count 0", with([](ChunkFields& f) { f.cells = 0; })},
      {"cell count 201", with([](ChunkFields& f) { f.cells = 201; })},
      {"huge vehicle count", with([](ChunkFields& f) { f.vehicles = 0x7FFFFFFF; })},
      {"vehicle count 0", with([](ChunkFields& f) { f.vehicles = 0; })},
      {"split point beyond the vehicles", with([](ChunkFields& f) { f.split = 2; })},
      {"note length 10002", with([](ChunkFields& f) { f.noteLen = 10002; })},
      {"direction 2", with([](ChunkFields& f) { f.dirX = 2; })},
      {"vehicle index 16", with([](ChunkFields& f) { f.vehicleIndex = 16; })},
      {"vehicle length 257", with([](ChunkFields& f) { f.vehicleLen = 257; })},
      {"index 1 for the first train", with([](ChunkFields& f) { f.index = 1; })},
  };
  const int32_t blocks0 = LiveBlocks();
  ASSERT_EQ(Load(OneTrainChunk(s1_, bus_, ChunkFields{})), 0);
  EXPECT_EQ(GetZugCount(), 1);
  for (const Case& c : kCases) {
    EXPECT_EQ(Load(OneTrainChunk(s1_, bus_, c.f)), 3) << c.what;
    EXPECT_EQ(GetZugCount(), 0) << c.what;
    EXPECT_EQ(GetZugList(), nullptr) << c.what;
    EXPECT_EQ(LiveBlocks(), blocks0) << c.what;
  }
  // A huge count with nothing behind it: a stream error, nothing kept.
  ByteBuilder huge;
  huge.Tag("ZUGD").U32(ZUG_FILE_MAX + 1);
  EXPECT_EQ(Load(huge.b), 3);
  ByteBuilder many;
  many.Tag("ZUGD").U32(ZUG_FILE_MAX);
  EXPECT_NE(Load(many.b), 0);
  EXPECT_EQ(GetZugCount(), 0);
}

TEST_F(ZugFile, OlderFormsWithoutTrainsAndCutShort) {
  ByteBuilder none, some, old;
  none.Tag("ZUGD").U32(0);
  some.Tag("ZUGD").U32(1);
  old.U16(0x555A).U16(0);
  EXPECT_EQ(ReadWith(none.b, [] { return LoadZug(0x3850, 0); }), 0);
  EXPECT_NE(ReadWith(some.b, [] { return LoadZug(0x3850, 0); }), 0);  // a train announced, none there
  EXPECT_EQ(GetZugCount(), 0);
  EXPECT_EQ(ReadWith(old.b, [] { return LoadZug(0x3600, 0); }), 0);
  old.b[0] = 0x5B;
  EXPECT_EQ(ReadWith(old.b, [] { return LoadZug(0x3600, 0); }), 3);  // another tag
}

TEST_F(ZugFile, VehicleCheckMakesPlaceholdersAndMarksImpossibleLengths) {
  struct Case {
    const char* what;
    uint32_t id, length;
    int result;
    uint32_t flags;  // the vehicle's flags after the check (it starts reversed, with type bits 2 and 4)
    int damaged;
  };
  const Case kCases[] = {
      {"set loaded, same length", 0x1230, 64, 0, 0x0001 | 0x18, 0},  // type flag 1: no direction, not reversed
      {"set loaded, other length", 0x1230, 40, 2, 0x1000 | 0x0001 | 0x18, 0},
      {"set missing", 0x5550, 48, 2, 0x1000 | 0x8006, 0},
      {"set missing, length 0", 0x5550, 0, 1, 0x8006, 1},
      {"set loaded, length 300", 0x1230, 300, 1, 0x8006, 1},
      {"user set loaded", 0x80000125, 32, 0, 0x8000, 0},
  };
  for (const Case& c : kCases) {
    FreeAllZug();
    SetNetDamaged(0);
    ZugRec* t = Train(1, ZF_IN_DEPOT);
    t->vehicleCount = 1;
    t->vehicles[0] = ZugFzg{c.id, 0x8006, c.length};
    gLoads = 0;
    EXPECT_EQ(UpdFzgEig(0x3862), c.result) << c.what;
    EXPECT_EQ(t->vehicles[0].flags, c.flags) << c.what;
    EXPECT_EQ(t->vehicles[0].length, c.length) << c.what;  // a placeholder keeps the stored length
    EXPECT_EQ(IsNetDamaged(), c.damaged) << c.what;
    EXPECT_EQ(gLoads, c.id == 0x5550 ? 1 : 0) << c.what;  // a missing set is asked for once
  }
}

//--- The block text section

class ZugText : public ZugFile {
 protected:
  void SetUp() override {
    ZugFile::SetUp();
    DepClear();
    wchar_t name[20];
    SetNetz(100, 100, 0, 136);
    wcscpy(name, L"Lindenhof");
    dep_ = NewDepGl(100, 100, 0, 2, name);
    SetNetz(110, 100, 0, 136);
    wcscpy(name, L"Lindenhof");
    NewDepGl(110, 100, 0, 3, name);
    SetNetz(120, 100, 0, 136);
    wcscpy(name, L"Zoo");
    NewDepGl(120, 100, 0, 1, name);
    dep_ = FindDepAtPos(100, 100, 0, nullptr);
    zoo_ = FindDepAtPos(120, 100, 0, nullptr);
    ClearCopy(0);
  }

  /** A train in depot on Lindenhof track 2 with a full timetable and a note. */
  ZugRec* DepotTrain(uint32_t number) {
    ZugRec* t = Train(number, ZF_IN_DEPOT);
    t->homeDepot = (uint16_t)dep_, t->homeTrack = 2;
    t->depTime[5] = MakeWeekTime(3, 23, 59, 0), t->depDepot[5] = (uint16_t)dep_, t->depTrack[5] = 0x8003;
    t->tripTime[1] = MakeWeekTime(127, 8, 30, 0), t->tripDepot[1] = (uint16_t)zoo_, t->tripTrack[1] = 1;
    t->speed = 0, t->signalLimit = t->signalLimit2 = 0, t->waited = 0, t->dirX = t->dirY = 0, t->subPos = 0;
    t->tickDecrement = 10, t->tpTime = -1, t->stepCountdown = 1, t->runSoundDue = -1, t->pointSoundTicks = 0;
    t->vehicles[1] = ZugFzg{0x1230, 0x19, 64};
    t->length = 128;
    ZugCell* c = ZugCells(t);
    for (int i = 0; i <= 2; i++) c[i] = ZugCell{100, 100, 0, nullptr, CC_EMPTY, 0};
    CalcZugTarget(t);
    return t;
  }

  /** Pastes a text as the section, without its start line. */
  static int Paste(const std::wstring& body, int dx = 0, int dy = 0) {
    std::wstring text = L"ZUG_A\r\n" + body + L"ZUG_E";
    EXPECT_EQ(SetPasteText(text.c_str()), 0);
    int rc = ImportZug(dx, dy, 0);
    EndPaste();
    return rc;
  }

  int dep_ = 0, zoo_ = 0;
};

TEST_F(ZugText, SectionRoundTripKeepsANoteOf10001Characters) {
  ZugRec* t = DepotTrain(5);
  std::wstring note(10000, L'n');
  note[0] = L'\\', note[1] = L'\n', note[9999] = L'"';
  SetNote(t, note);
  ASSERT_EQ(ExportZug(0, 0, -4, 200, 200, 0), 0);
  const std::wstring text = GetCopyText();
  EXPECT_EQ(text.find(L"ZUG_A\r\n\"S1\",\"B7\",5,2,2,1,2,10001,"), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find(L"\r\no1:7f081e00,f,1,\"Zoo\"\r\nx5:3173b00,d,3,\"Lindenhof\"\r\n64,64,0\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"\r\n-1-00291-00,0019,64,\"\"\r\n"), std::wstring::npos);
  // The pasted train is the same train: remove it and paste it again.
  ZugRec* kept = GetZugList();
  SetZugList(nullptr);
  SetZugCount(0);
  FreeAllZug();
  ASSERT_EQ(SetPasteText(text.c_str()), 0);
  EXPECT_EQ(ImportZug(0, 0, 0), 0);
  EndPaste();
  ASSERT_EQ(GetZugCount(), 1);
  ExpectSame(kept, GetZugList(), "pasted");
  EXPECT_EQ(GetZugList()->flags, (uint32_t)ZF_IN_DEPOT);
  FreeZugRec(kept);
}

// A library whose set 0x2230 comes in when asked; every other unknown set fails to load.
bool gSet2230 = false;
int gZoomLoads = 0;
uint32_t LenAfterLoad(uint32_t id) { return (id & ~15u) == 0x2230 ? (gSet2230 ? 64 : 0) : LibLen(id); }
int LoadOnly2230(uint32_t id, int) {
  if ((id & ~15u) != 0x2230) return 1;
  gSet2230 = true;
  return 0;
}

TEST_F(ZugText, ASetLoadedByThePasteGetsItsZoomedPictures) {
  static const FzgLibHooks kLib = {LenAfterLoad, LibFlags, LoadOnly2230, nullptr, [] { gZoomLoads++; }};
  SetFzgLibHooks(&kLib);
  gSet2230 = false;
  const struct {
    int number;
    const wchar_t* vehicle;
    int zoomLoads;
  } kCases[] = {
      {11, L"-1-00547-00", 1},  // set 0x2230 is loaded for it
      {12, L"-1-00547-01", 0},  // now it is there
      {13, L"-1-00291-00", 0},  // 0x1230 was there from the start
      {14, L"-1-00999-00", 0},  // a set that cannot be loaded: a placeholder
  };
  for (const auto& c : kCases) {
    gZoomLoads = 0;
    const std::wstring body = L"\"S1\",\"S1\"," + std::to_wstring(c.number) + L",2,1,0,2,0,0,0,0,1,1,1,1,1\r\n" +
                              L"\"Lindenhof\",2,80000,0,0,0,0,50,60,10,40,0,0,0,0,0\r\n64,64,0\r\n" + c.vehicle +
                              L",0000,64,\"\"\r\n";
    EXPECT_EQ(Paste(body), 0) << c.number;
    EXPECT_EQ(gZoomLoads, c.zoomLoads) << c.number;
  }
  EXPECT_EQ(GetZugCount(), 4);
}

TEST_F(ZugText, FormatErrorsEndTheSectionWith3) {
  const wchar_t* kLine2 = L"\"Lindenhof\",2,80000,0,0,0,0,50,60,10,40,0,0,0,0,0\r\n64,64,0\r\n0-00012-05,0000,32,\"\"\r\n";
  struct Case {
    const char* what;
    std::wstring body;
  } kCases[] = {
      {"201 vehicles", L"\"S1\",\"S1\",1,1,201,0,2,0,0,0,0,1,1,1,1,1\r\n" + std::wstring(kLine2)},
      {"13 numbers", L"\"S1\",\"S1\",1,1,1,0,2,0,0,0,0,1,1,1,1\r\n" + std::wstring(kLine2)},
      {"number 0", L"\"S1\",\"S1\",0,1,1,0,2,0,0,0,0,1,1,1,1,1\r\n" + std::wstring(kLine2)},
      {"note of 10002", L"\"S1\",\"S1\",1,1,1,0,2,10002,0,0,0,1,1,1,1,1\r\n" + std::wstring(kLine2)},
      {"a bad line name", L"\"S 1!\",\"S1\",1,1,1,0,2,0,0,0,0,1,1,1,1,1\r\n" + std::wstring(kLine2)},
      {"line 2 short", L"\"S1\",\"S1\",1,1,1,0,2,0,0,0,0,1,1,1,1,1\r\n\"Lindenhof\",2,3\r\n"},
      {"a bad cell line", L"\"S1\",\"S1\",1,1,1,0,2,0,0,0,0,1,1,1,1,1\r\n\"\",2,1,0,0,0,0,50,60,10,40,0,0,0,0,0\r\nzz\r\n"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Paste(c.body), 3) << c.what;
  EXPECT_EQ(GetZugCount(), 0);
  // The block paste stops at the train section's format error as at a read error.
  std::wstring text = L"ZUG_A\r\n" + kCases[0].body + L"ZUG_E";
  ASSERT_EQ(SetPasteText(text.c_str()), 0);
  EXPECT_EQ(ModImportSection(15, 0, 0, 0), ModSectionFatal(15));
  EndPaste();
  // Cut off before its end: a read error.
  ASSERT_EQ(SetPasteText(L"ZUG_A\r\n\"S1\",\"S1\",1,1,1,0,2,0,0,0,0,1,1,1,1,1\r\n"), 0);
  EXPECT_EQ(ImportZug(0, 0, 0), 2);
  EndPaste();
}

// A train that cannot be read as it stands costs only itself: the trains after it in the block still come.
TEST_F(ZugText, ADamagedTrainCostsOnlyItself) {
  auto train = [](const wchar_t* names, int number, std::wstring vehicles) {
    return std::wstring(names) + L"," + std::to_wstring(number) + L",1,2,0,2,0,0,0,0,1,1,1,1,1\r\n" +
           L"\"Zoo\",1,80000,0,0,0,0,50,60,10,40,0,0,0,0,0\r\n78,64,0\r\n" + vehicles;
  };
  const std::wstring plain = L"-1-00291-00,0000,64,\"\"\r\n-1-00291-00,0000,64,\"\"\r\n";
  const std::wstring body = train(L"Nowhere,\"S1\"", 1, plain) +   // unquoted, no such line: skipped
                            train(L"\"S1\",S 1", 2, plain) +       // two names in one field: skipped
                            train(L"S1,\"B7\"", 3, plain) +        // unquoted, the line exists
                            train(L"\"S1\",\"S1\"", 4,
                                  L"-1-00291-00,0000,0,\"\"\r\n-1-00291-00,0000,300,\"\"\r\n") +
                            train(L"\"S1\",\"S1\"", 5, plain);
  EXPECT_EQ(Paste(body), 1);
  int found = 0;
  EXPECT_EQ(GetZugCount(), 3);
  for (uint32_t skipped : {1u, 2u}) {
    FindZugPos(s1_, skipped, &found);
    EXPECT_EQ(found, 0) << skipped;
  }
  ZugRec* t = FindZugPos(s1_, 3, &found);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(t->curLine, bus_);
  // Vehicles of impossible lengths: placeholders of the nearest possible one.
  t = FindZugPos(s1_, 4, &found);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(t->vehicles[0].id, 0x40000000u | 1);
  EXPECT_EQ(t->vehicles[1].id, 0x40000000u | 256);
  EXPECT_EQ(t->vehicles[1].flags, 0x1000u);
  EXPECT_EQ(t->length, 257u);
  FindZugPos(s1_, 5, &found);
  EXPECT_EQ(found, 1);
}

TEST_F(ZugText, ValuesOutsideTheirRangesAreClamped) {
  ASSERT_EQ(Paste(L"\"S1\",\"B7\",7,3,2,5,3,0,4,1,8,0,11,12,0,4\r\n"
                  L"\"Lindenhof\",2,0,5000,700000,-3,600001,4,301,0,0,90000,5,2,-2,1\r\n"
                  L"64,64,0\r\n"
                  L"-1-00291-00,0000,64,\"\"\r\n-1-00291-00,0000,64,\"\"\r\n"),
            0);
  ZugRec* t = GetZugList();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->splitPos, 0);
  EXPECT_EQ(t->destDepot, 0);  // flag 1 with a track that does not exist
  EXPECT_EQ(t->trackSystems, 1u);
  EXPECT_EQ(t->homeCategory, 1u);
  EXPECT_EQ(t->category, 1u);  // outside: the home category
  EXPECT_EQ(t->homeKind, 1u);
  EXPECT_EQ(t->kind, 1u);
  EXPECT_EQ(t->maxSpeed, 1u);
  EXPECT_EQ(t->placeLimit, 0u);
  EXPECT_EQ(t->signalLimit, 0u);
  EXPECT_EQ(t->accel, 0u);
  EXPECT_EQ(t->brake, 0u);
  EXPECT_EQ(t->dwellMin, 1);
  EXPECT_EQ(t->dwellMax, 960);
  EXPECT_EQ(t->maxWait, 0u);
  EXPECT_EQ(t->flags, (uint32_t)ZF_IN_DEPOT);
  EXPECT_EQ(t->length, 128u);
}

TEST_F(ZugText, PlacementOnTheCellTheHomeTrackOrNowhere) {
  const std::wstring line1 = L"\"S1\",\"S1\",%d,1,1,0,2,0,0,0,0,1,1,1,1,1\r\n";
  auto train = [&](int number, const wchar_t* depot, int track, const wchar_t* cell) {
    wchar_t l1[100], l2[120];
    swprintf(l1, 100, line1.c_str(), number);
    swprintf(l2, 120, L"\"%ls\",%d,80000,0,0,0,0,50,60,10,40,0,0,0,0,0\r\n", depot, track);
    return std::wstring(l1) + l2 + cell + L"\r\n-1-00291-00,0000,64,\"\"\r\n";
  };
  // On a depot track moved by the offset; else on the home track; else, without one, skipped.
  EXPECT_EQ(Paste(train(1, L"Zoo", 1, L"6e,64,0"), 10, 0), 0);
  EXPECT_EQ(Paste(train(2, L"Lindenhof", 3, L"5,5,0")), 0);
  EXPECT_EQ(Paste(train(3, L"Lindenhof", 9, L"5,5,0")), 0);  // no track 9: the depot's first
  EXPECT_EQ(Paste(train(4, L"", 0, L"5,5,0")), 1);
  EXPECT_EQ(Paste(train(5, L"Nowhere", 1, L"5,5,0")), 1);
  EXPECT_EQ(Paste(train(1, L"Zoo", 1, L"78,64,0")), 1);  // the number exists
  // A train out on the layout brings a line for each cell and the one behind it; only the first counts.
  const std::wstring running = L"\"S1\",\"S1\",6,1,1,0,0,0,0,0,0,1,1,1,1,1\r\n"
                               L"\"Zoo\",1,80000,0,0,0,0,50,60,10,40,0,0,0,0,0\r\n"
                               L"5,5,0\r\n4,5,0\r\n-1-00291-00,0000,64,\"\"\r\n";
  EXPECT_EQ(Paste(running), 0);
  EXPECT_EQ(Paste(L"\"S1\",\"S1\",7,1,1,0,0,0,0,0,0,1,1,1,1,1\r\n"
                  L"\"Zoo\",1,80000,0,0,0,0,50,60,10,40,0,0,0,0,0\r\n5,5,0\r\n-1-00291-00,0000,64,\"\"\r\n"),
            3);  // one cell line short: the vehicle line is no cell
  ASSERT_EQ(GetZugCount(), 4);
  int found;
  const struct {
    uint32_t number, x;
    uint16_t depot, track;
  } kWant[] = {{1, 120, (uint16_t)zoo_, 1}, {2, 110, (uint16_t)dep_, 3}, {3, 100, (uint16_t)dep_, 2},
               {6, 120, (uint16_t)zoo_, 1}};
  for (const auto& w : kWant) {
    ZugRec* t = FindZugPos(s1_, w.number, &found);
    ASSERT_EQ(found, 1) << w.number;
    EXPECT_EQ(ZugCells(t)[0].x, w.x) << w.number;
    EXPECT_EQ(ZugCells(t)[1].x, w.x) << w.number;
    EXPECT_EQ(t->homeDepot, w.depot) << w.number;
    EXPECT_EQ(t->homeTrack, w.track) << w.number;
  }
}

TEST_F(ZugText, VehiclesOfMissingSetsBecomePlaceholdersOfTheirLength) {
  ASSERT_EQ(Paste(L"\"S1\",\"S1\",1,2,3,0,2,0,0,0,0,1,1,1,1,1\r\n"
                  L"\"Zoo\",1,80000,0,0,0,0,50,60,10,40,0,0,0,0,0\r\n78,64,0\r\n"
                  L"-1-00291-00,0019,64,\"\"\r\n"      // loaded, same length
                  L"-1-00555-00,0000,48,\"\"\r\n"      // missing set
                  L"01-00008-05,8000,40,\"\"\r\n"),    // user set 18 (bank 2, set 8), index 5: 32 long
            0);
  ZugRec* t = GetZugList();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->vehicles[0].id, 0x1230u);
  EXPECT_EQ(t->vehicles[1].id, 0x40000000u | 48);
  EXPECT_EQ(t->vehicles[1].flags, 0x1000u);
  EXPECT_EQ(t->vehicles[2].id, 0x40000000u | 40);
  EXPECT_EQ(t->vehicles[2].flags, 0x9000u);
  EXPECT_EQ(t->length, 64u + 48 + 40);
  EXPECT_EQ(gLoads, 1);
  // Copied, the stand-ins paste back as they were: the block the program wrote is no damaged text.
  ClearCopy(0);
  ASSERT_EQ(ExportZug(0, 0, -4, 200, 200, 0), 0);
  const std::wstring text = GetCopyText();
  ZugRec* kept = GetZugList();
  SetZugList(nullptr);
  SetZugCount(0);
  FreeAllZug();
  ASSERT_EQ(SetPasteText(text.c_str()), 0);
  EXPECT_EQ(ImportZug(0, 0, 0), 0) << text;
  EndPaste();
  ASSERT_EQ(GetZugCount(), 1);
  ExpectSame(kept, GetZugList(), "pasted again");
  FreeZugRec(kept);
}

}  // namespace
