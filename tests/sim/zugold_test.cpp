// The train chunk of older layout files: the forms of each version group, the old timetable, cells, kinds
// and vehicle ids, trains on tunnels drawn at ground level, and damaged counts.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "network/upgcode.h"
#include "platform/clipbrd.h"
#include "platform/mem.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "sim/zugfile.h"
#include "zugfile_fix.h"
#include "zugwalk_fix.h"

using namespace walkfix;

namespace {

int32_t LiveBlocks() {
  int32_t bytes = 0, blocks = 0;
  MemStatus(nullptr, nullptr, nullptr, &bytes, &blocks, nullptr);
  return blocks;
}

// A train as an old file stores it; fields a version lacks are left out by the writer.
struct OCell {
  int x, y, z;
  uint16_t saved;  // 0xFFFF nothing saved
};
struct OFzg {
  uint32_t id, flags, length;
};
struct OTrain {
  uint32_t homeLine = 1, curLine = 1, number = 1, split = 0;
  uint32_t homeDepot = 0, homeTrack = 0, destIndex = 0, flags = 0, destDepot = 0, destTrack = 0;
  WeekTime tripTime[6] = {}, depTime[6] = {};
  uint16_t tripDepot[6] = {}, tripTrack[6] = {}, depDepot[6] = {}, depTrack[6] = {};
  uint32_t maxSpeed = 50000, speed = 20000, targetSpeed = 50000, placeLimit = 0, signalLimit = 0, signalLimit2 = 0;
  uint32_t stepCountdown = 5, tickDecrement = 10, accel = 100, brake = 120;
  uint32_t dwellMin = 20, dwellMax = 40, queue = 0;
  int32_t tpTime = -1;
  uint32_t category = 1, homeCategory = 1, kind = 1, homeKind = 1, attrs = 0;
  uint32_t kindA = 1, kindB = 1;  // the old kind words
  uint32_t trackSystems = 1;
  int targetX = 0, targetY = 0;
  uint32_t reservedAhead = 0;
  uint32_t subPos = 0, length = 64;
  int32_t dir[3] = {1, 0, 0};
  std::wstring note;  // ASCII for the single-byte form
  uint32_t maxWait = 0, waited = 0, pointSoundTicks = 0, runSound = 0xFFFFFFFF;
  std::vector<OCell> cells;  // the cells and the entry behind the tail
  std::vector<OFzg> fzg;
  // Damage: the counts and note length stored instead of the true ones (-1: the true ones).
  int64_t cellsStored = -1, fzgStored = -1, noteLenStored = -1;
};

/** A running train of n cells, its head at (x, y) moving east, one vehicle. */
OTrain Running(uint32_t number, int x, int y, int n = 2) {
  OTrain t;
  t.number = number;
  for (int i = 0; i <= n; i++) t.cells.push_back(OCell{x - i, y, 0, uint16_t(i < n ? 1 : 0xFFFF)});
  t.fzg.push_back(OFzg{0x1230, 0, 64});
  return t;
}

void PosOf(ByteBuilder& b, uint16_t v, const OCell& c) {
  if (v >= 0x3862) b.Pos(c.x, c.y, c.z);
  else if (v >= 0x3840) b.U16((unsigned)c.x).U16((unsigned)c.y).U8((unsigned)c.z & 0xFF);
  else if (v >= 0x383C) b.U32((uint32_t)c.x).U32((uint32_t)c.y).U32((uint32_t)c.z);
  else if (v >= 0x3835) b.U32((uint32_t)c.x).U32((uint32_t)c.y);
  else b.U16((unsigned)c.x).U16((unsigned)c.y);
}

// The chunk as the programs of version fv wrote it, field by field from the format's table.
Bytes OldZugChunk(uint16_t fv, const std::vector<OTrain>& trains) {
  ByteBuilder b;
  const bool wide = fv >= 0x3835, counts32 = fv >= 0x383A;
  auto word = [&](uint32_t v, bool w) { w ? b.U32(v) : b.U16(v); };
  auto count = [&](uint32_t v) { counts32 ? b.U32(v) : b.U8(v); };
  if (wide) b.Tag("ZUGD");
  else b.U16(0x555A);
  word((uint32_t)trains.size(), fv >= 0x3807);
  uint32_t index = 0;
  for (const OTrain& t : trains) {
    const uint32_t cells = t.cellsStored >= 0 ? (uint32_t)t.cellsStored : (uint32_t)t.cells.size() - 1;
    const uint32_t fzg = t.fzgStored >= 0 ? (uint32_t)t.fzgStored : (uint32_t)t.fzg.size();
    const bool oldReserve = fv < 0x383C && (t.flags & 0x40);
    word(index++, fv >= 0x3807);
    word(t.homeLine, wide), word(t.curLine, wide), word(t.number, wide);
    count(cells), count(t.split), count(fzg);
    if (wide) b.U32(t.homeDepot).U32(t.homeTrack);
    else b.U16(t.homeDepot);
    if (!counts32) word(t.destIndex, wide);
    word(t.flags, fv >= 0x3750);
    if (counts32 && (t.flags & 1)) b.U32(t.destDepot).U32(t.destTrack);
    if (fv < 0x3504) b.U8(0).U8(0);
    if (wide) {
      for (int i = 0; i < 6; i++) {
        b.U32(t.tripTime[i]).U32(t.tripDepot[i]).U32(t.tripTrack[i]);
        b.U32(t.depTime[i]).U32(t.depDepot[i]).U32(t.depTrack[i]);
      }
    } else {
      auto entry = [&](WeekTime time, uint16_t depot) {
        if (!depot) b.U8(0).U8(255).U16(0);
        else b.U8(time >> 8 & 0xFF).U8(time >> 16 & 0xFF).U16(depot);
      };
      for (int i = 0; i < 3; i++) entry(t.tripTime[i], t.tripDepot[i]), entry(t.depTime[i], t.depDepot[i]);
    }
    if (fv >= 0x3806) {
      b.U32(t.maxSpeed).U32(t.speed).U32(t.targetSpeed).U32(t.placeLimit);
      if (fv >= 0x3836) b.U32(t.signalLimit);
      if (fv >= 0x383E) b.U32(t.signalLimit2);
    } else if (fv >= 0x3750) {
      b.U16(t.maxSpeed / 1000).U16(t.speed / 1000).U16(t.targetSpeed / 1000);
      if (fv >= 0x3805) b.U16(t.placeLimit ? t.placeLimit / 1000 : 10000);
    } else {
      b.U16(t.maxSpeed / 1000).U16(t.speed / 1000);
    }
    if (fv >= 0x3750) {
      b.U32(t.stepCountdown).U32(t.tickDecrement * (fv < 0x3806 ? 1024 : 1)).U32(t.accel).U32(t.brake);
      if (fv < 0x3806) b.U32(0);
    } else {
      b.U16(t.stepCountdown).U8(t.tickDecrement);
    }
    word(t.dwellMin, wide), word(t.dwellMax, wide), word(t.queue, wide);
    if (fv >= 0x3803) b.U32((uint32_t)t.tpTime);
    if (wide) {
      b.U32(t.category).U32(t.homeCategory).U32(t.kind).U32(t.homeKind).U32(t.attrs);
    } else if (fv >= 0x3750) {
      b.U32(t.kindA).U32(t.kindB);
    } else {
      b.U16(t.kindA);
      if (fv >= 0x3509) b.U16(t.kindB);
    }
    if (fv >= 0x3750) {
      if (fv >= 0x3752) b.U32(t.trackSystems);
      if (fv < 0x3752 || oldReserve) b.U32((uint32_t)t.targetX).U32((uint32_t)t.targetY);
      if (fv >= 0x3752 && (t.flags & 0x10)) b.U32(t.reservedAhead);
    } else {
      b.U16((unsigned)t.targetX).U16((unsigned)t.targetY);
    }
    if (fv >= 0x3509) word(t.subPos, wide);
    if (fv >= 0x3750) b.U32(t.length);
    if (fv >= 0x383C) b.U32((uint32_t)t.dir[0]).U32((uint32_t)t.dir[1]).U32((uint32_t)t.dir[2]);
    if (fv >= 0x375B) {
      const uint32_t len = t.note.empty() ? 0 : (uint32_t)t.note.size() + 1;
      b.U32(t.noteLenStored >= 0 ? (uint32_t)t.noteLenStored : len);
      for (uint32_t i = 0; i < len; i++) {
        const unsigned ch = i < t.note.size() ? (unsigned)t.note[i] : 0;
        wide ? b.U16(ch) : b.U8(ch);
      }
    } else {
      b.U32(0);
    }
    if (fv >= 0x383D) {
      b.U32(t.maxWait);
      const bool waits = (t.flags & 0x3000) || ((t.flags & 4) && fv >= 0x3857);
      if (waits && t.maxWait >= 1) b.U32(t.waited);
    }
    if (fv >= 0x3845) b.U32(t.pointSoundTicks).U32(t.runSound);
    if (!wide) b.U8(0);
    for (size_t i = 0; i < t.cells.size(); i++) {
      const OCell& c = t.cells[i];
      const bool last = i + 1 == t.cells.size();
      // Below 0x383C each cell carries a step: the head its direction, the others back from the one before.
      const int sx = i ? t.cells[i - 1].x - c.x : t.dir[0], sy = i ? t.cells[i - 1].y - c.y : t.dir[1];
      if (fv >= 0x3750) {
        PosOf(b, fv >= 0x383C ? fv : 0x3835, c);
        if (fv < 0x383C) b.U32((uint32_t)sx).U32((uint32_t)sy);
        b.U16(c.saved);
      } else if (!last) {
        PosOf(b, fv, c);
        b.U8((unsigned)sx & 0xFF).U8((unsigned)sy & 0xFF).U16(0).U16(c.saved);
      } else {
        b.U8((unsigned)sx & 0xFF).U8((unsigned)sy & 0xFF);
      }
      if (!last) {
        if (fv >= 0x3506 && fv < 0x3862) b.U16(0);
        if (!wide) b.U8(0).U8(0).U8(0).U8(0).U8(0);
      }
    }
    for (const OFzg& f : t.fzg) {
      if (fv < 0x3805) b.U16(f.id);
      else if (fv >= 0x3845) b.U32(((f.id & 0x7FFFFFF0u) >> 4) | (f.id & 0x80000000u)).U32(f.id & 15);
      else b.U32(f.id);
      b.U16(7).U16(0);  // a word of the old list, then its end
      if (fv >= 0x3750) {
        b.U32(f.flags).U32(f.length);
      } else {
        b.U16(f.flags);
        if (fv >= 0x3508) b.U16(f.length / 8);
      }
    }
  }
  return b.b;
}

// Vehicles of the library: old ids, their translations and a current one.
uint32_t LibLen(uint32_t id) {
  switch (id) {
    case 0x1230: return 64;
    case 0x7204: return 40;
    case 0x72020: return 48;
    case 0x72610: return 32;
    case 0x12340: return 56;
    default: return (id & 0x40000000u) ? id & 0x3FFFFFFFu : 0;
  }
}
uint32_t LibFlags(uint32_t id) { return LibLen(id) && !(id & 0x40000000u) ? 0 : 0xFFFFFFFFu; }
int LibLoad(uint32_t, int) { return 0; }
// The library's translations of old ids; 7: it has none.
uint32_t LibMap(uint32_t id) {
  switch (id) {
    case 0x7202: return 0x72020;
    case 0x7261: return 0x72610;
    case 0x1234: return 0x12340;
    default: return 7;
  }
}

class ZugOld : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    static const FzgLibHooks kLib = {LibLen, LibFlags, LibLoad, LibMap};
    SetFzgLibHooks(&kLib);
    SetNetDamaged(0);
    ClearCopy(0);
    // Rail under the trains of the fixtures: rows 10, 20 and 30.
    for (int y : {10, 20, 30}) Lay(1, y, 0, 1, 0, 40, Rail(K_WE));
  }
  void TearDown() override {
    SetFzgLibHooks(nullptr);
    SetNetDamaged(0);
    ClearCopy(0);
    WalkTest::TearDown();
  }

  static int Load(uint16_t fv, const std::vector<OTrain>& trains) {
    return zugfix::LoadZugs(OldZugChunk(fv, trains), fv);
  }

  /** Saves the trains in the newest form and loads them again: every field equal. */
  static void ExpectNewestRoundTrip(const char* what) {
    const Bytes b = zugfix::SavedZugs();
    ZugRec* before = GetZugList();
    const int count = GetZugCount();
    SetZugList(nullptr);
    FreeAllZug();
    ASSERT_EQ(zugfix::LoadZugs(b), 0) << what;
    EXPECT_EQ(GetZugCount(), count) << what;
    ZugRec* l = GetZugList();
    for (ZugRec* a = before; a; a = a->next, l = l ? l->next : nullptr) zugfix::ExpectSame(a, l, what);
    EXPECT_EQ(l, nullptr) << what;
    while (before) {
      ZugRec* nx = before->next;
      FreeZugRec(before);
      before = nx;
    }
  }
};

TEST_F(ZugOld, EveryVersionGroupLoadsAndLoadsAgainFromTheNewestForm) {
  // One version of each group of forms, oldest first.
  const uint16_t kVersions[] = {0x3400, 0x3503, 0x3506, 0x3509, 0x3750, 0x3752, 0x375B, 0x3805,
                                0x3806, 0x3807, 0x3834, 0x3835, 0x3836, 0x383A, 0x383C, 0x383E,
                                0x3840, 0x3845, 0x3851, 0x3857, 0x3861};
  for (uint16_t fv : kVersions) {
    char what[16];
    snprintf(what, sizeof what, "%x", fv);
    SCOPED_TRACE(what);
    OTrain a = Running(1, 20, 10, 3);
    a.flags = ZF_DWELL;
    a.queue = 17;
    a.homeDepot = 2;
    a.homeTrack = a.homeDepot ? 1 : 0;
    a.tripTime[0] = MakeWeekTime(127, 8, 30, 0), a.tripDepot[0] = 2, a.tripTrack[0] = 1;
    a.depTime[2] = MakeWeekTime(127, 17, 5, 0), a.depDepot[2] = 2, a.depTrack[2] = 1;
    a.maxWait = 600, a.waited = 12;
    if (fv >= 0x375B) a.note = L"old note";
    OTrain b = Running(2, 30, 20);
    b.flags = ZF_TO_DEPOT | ZF_STANDING;
    b.destIndex = 1, b.destDepot = 2, b.destTrack = 1;
    b.tripTime[0] = MakeWeekTime(127, 9, 0, 0), b.tripDepot[0] = 2, b.tripTrack[0] = 1;
    b.kindA = b.kindB = 0x10;  // category 8
    b.category = b.homeCategory = 8;
    OTrain c = Running(3, 10, 30);
    c.flags = ZF_IN_DEPOT;
    c.speed = 0;
    for (OCell& cell : c.cells) cell = OCell{10, 30, 0, 0xFFFF};
    // The oldest file's covered codes would go back into the raster: its own test shows that.
    if (fv == 0x3400)
      for (OTrain* o : {&a, &b})
        for (OCell& cell : o->cells) cell.saved = 0xFFFF;
    const int rc = Load(fv, {a, b, c});
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(GetZugCount(), 3);
    const ZugRec* t = GetZugList();
    EXPECT_EQ(t->number, 1u);
    EXPECT_EQ(ZugCells(t)[0].x, 20u);
    EXPECT_EQ(ZugCells(t)[3].x, 17u);  // the entry behind the tail
    EXPECT_EQ(t->dirX, 1);
    EXPECT_EQ(t->tripTime[0], MakeWeekTime(127, 8, 30, 0));
    EXPECT_EQ(t->depDepot[2], 2);
    EXPECT_EQ(zugfix::QueuedSeconds(t), 17u);
    EXPECT_EQ(t->maxWait, fv >= 0x383D ? 600u : 0u);
    EXPECT_EQ(t->waited, fv >= 0x3857 ? 12u : 0u);
    EXPECT_EQ(t->noteLen, fv >= 0x375B ? 9u : 0u);
    if (t->note) {
      // Room for one character behind the note, as the dialogs' write-back of a note of the same length and
      // a split's copy of it take.
      EXPECT_GE(GlobalSize(t->note), (t->noteLen + 1) * sizeof(wchar_t));
    }
    EXPECT_EQ(t->speed, fv >= 0x3750 ? 20000u : 0u);  // the oldest files: a dwelling train stands
    // Older files knew one platform side.
    EXPECT_EQ(t->flags & 0x300000, fv < 0x3862 ? 0x300000u : 0u);
    const ZugRec* s = t->next;
    EXPECT_EQ(s->destDepot, 2);
    EXPECT_EQ(s->destTrack, 1);
    EXPECT_EQ(s->category, 8u);
    EXPECT_EQ(s->kind, 1u);
    ExpectNewestRoundTrip(what);
    FreeAllZug();
  }
}

TEST_F(ZugOld, A3834FileHasTheOldTagIdsAndTimetable) {
  OTrain t = Running(7, 20, 10);
  t.homeLine = 3, t.curLine = 4;
  t.homeDepot = 5;
  t.tripTime[0] = MakeWeekTime(127, 6, 15, 0), t.tripDepot[0] = 5;
  t.depTime[1] = MakeWeekTime(127, 23, 59, 0), t.depDepot[1] = 9;
  t.kindA = 0x4000 | 0x200 | 0x4;  // current: category 1, kind 2, attribute 4, departures from the depot itself
  t.kindB = 0x1;
  t.fzg = {OFzg{0x9004, 0x8000, 64}, OFzg{0x12345, 0, 32}};
  t.length = 96;
  Bytes bytes = OldZugChunk(0x3834, {t});
  EXPECT_EQ(bytes[0], 0x5A);  // "ZU"
  EXPECT_EQ(bytes[1], 0x55);
  ASSERT_EQ(zugfix::LoadZugs(bytes, 0x3834), 0);
  const ZugRec* z = GetZugList();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->homeLine, 3u);
  EXPECT_EQ(z->curLine, 4u);
  EXPECT_EQ(z->homeDepot, 5);
  EXPECT_EQ(z->homeTrack, 1);  // one track then
  EXPECT_EQ(z->tripTime[0], MakeWeekTime(127, 6, 15, 0));
  EXPECT_EQ(z->tripDepot[0], 5);
  EXPECT_EQ(z->tripTrack[0], 1);
  EXPECT_EQ(z->depTime[1], MakeWeekTime(127, 23, 59, 0));
  EXPECT_EQ(z->depTrack[1], 0x8001);  // from the depot itself
  // Hour 255: empty entries, and no more than three.
  EXPECT_EQ(z->depTime[0], 0u);
  EXPECT_EQ(z->depDepot[0], 0);
  EXPECT_EQ(z->depTrack[0], 0);
  for (int i = 3; i < 6; i++) EXPECT_EQ(z->tripDepot[i] | z->depDepot[i], 0) << i;
  EXPECT_EQ(z->category, 1u);
  EXPECT_EQ(z->kind, 2u);
  EXPECT_EQ(z->homeCategory, 1u);
  EXPECT_EQ(z->attrs, 4u);
  EXPECT_EQ(z->vehicles[0].id, 0x9004u);
  EXPECT_EQ(z->vehicles[1].id, 0x12345u);
  ExpectNewestRoundTrip("0x3834");
}

TEST_F(ZugOld, BeforeTheWideFormsCellsComeFromStepsAndTheOldestFilesKeepTheirCodes) {
  OTrain t = Running(1, 20, 10, 2);
  t.dir[0] = 1;
  t.cells[2] = OCell{19, 11, 0, 0xFFFF};  // behind the tail: one step back and one down
  t.cells[0].saved = 0xFFFF;
  t.split = 1;
  t.fzg.push_back(OFzg{0x1230, 0, 64});
  // An old code that stands for a drawn cell, with the high bits the oldest form carried.
  uint16_t old = 1;
  while (old < 0x3FFF && (UpgOldCode(old, 0x3400) > 14599 || UpgOldCode(old, 0x3400) == 0)) old++;
  const CellCode want = (CellCode)UpgOldCode(old, 0x3400);
  ASSERT_LE(want, 14599);
  t.cells[1].saved = uint16_t(0x4000 | old);
  ASSERT_EQ(Load(0x3400, {t}), 0);
  const ZugRec* z = GetZugList();
  ASSERT_NE(z, nullptr);
  const ZugCell* c = ZugCells(z);
  EXPECT_EQ(c[1].x, 19u);
  EXPECT_EQ(c[2].x, 19u);
  EXPECT_EQ(c[2].y, 11u);
  EXPECT_EQ(c[2].saved, (uint32_t)CC_EMPTY);
  EXPECT_EQ(c[1].saved, 1u);
  EXPECT_EQ(GetNetz(19, 10, 0), want);  // back into the raster
  EXPECT_EQ(z->vehicles[0].length, 0u);  // no lengths yet: the check takes them from the library
  EXPECT_EQ(z->splitPos, 0);
}

TEST_F(ZugOld, OldVehicleIdsAreMappedOnceAndTranslated) {
  struct Case {
    uint16_t fv;
    uint32_t id, wantId, wantLen;
  } kCases[] = {
      {0x3504, 0x7204, 0x72020, 48},  // by the table to 0x7202 (not on to 0x7261), then translated
      {0x3504, 0x7202, 0x72610, 32},
      {0x3504, 0x1230, 0x1230, 64},   // neither in the table nor translated: it keeps its id
      {0x3506, 0x7204, 0x7204, 40},   // from 0x3505 the table is not used
      {0x3506, 0x1234, 0x12340, 56},  // unknown: the library translates it, with its length
      {0x3810, 0x1234, 0x12340, 56},
      {0x3821, 0x1234, 0x1234, 56},  // from 0x3821 no translation: a placeholder of its stored length
  };
  for (const Case& k : kCases) {
    OTrain t = Running(1, 20, 10);
    t.fzg[0] = OFzg{k.id, 0, 56};
    ASSERT_EQ(Load(k.fv, {t}), 0) << std::hex << k.fv << " " << k.id;
    const int rc = UpdFzgEig(k.fv);
    const ZugFzg& f = GetZugList()->vehicles[0];
    EXPECT_EQ(f.id, k.wantId) << std::hex << k.fv << " " << k.id;
    EXPECT_EQ(f.length, k.wantLen) << std::hex << k.fv << " " << k.id;
    EXPECT_EQ(rc, k.fv == 0x3821 ? 2 : 0) << std::hex << k.fv << " " << k.id;
    EXPECT_EQ(IsNetDamaged(), 0);
  }
  // The oldest files: a vehicle the library does not know has no length, and the layout is damaged.
  OTrain t = Running(1, 20, 10);
  t.fzg[0] = OFzg{0x5555, 0, 0};
  ASSERT_EQ(Load(0x3504, {t}), 0);
  EXPECT_EQ(UpdFzgEig(0x3504), 1);
  EXPECT_EQ(IsNetDamaged(), 1);
}

TEST_F(ZugOld, TrainsOnTunnelsAtGroundLevelArePlacedOrListed) {
  // A portal at (20, 10): the tunnel runs west at level -1. At (30, 20) a portal with nothing below.
  SetNetz(20, 10, 0, Rail(216));
  Lay(16, 10, -1, 1, 0, 4, Rail(K_WE));
  SetNetz(30, 20, 0, Rail(216));
  OTrain in = Running(1, 20, 10, 3);
  OTrain lost = Running(2, 30, 20, 2);
  OTrain depot = Running(3, 35, 30, 2);
  depot.flags = ZF_IN_DEPOT;
  EXPECT_EQ(Load(0x3836, {in, lost, depot}), -1);
  EXPECT_EQ(GetZugCount(), 3);
  const ZugCell* c = ZugCells(GetZugList());
  EXPECT_EQ(c[0].z, 0);
  for (int i = 1; i <= 2; i++) {
    EXPECT_EQ(c[i].z, -1) << i;
    EXPECT_EQ(c[i].x, uint32_t(20 - i)) << i;
  }
  EXPECT_EQ(c[3].z, 0);  // the train does not reach into the entry behind it: left as stored
  EXPECT_EQ(std::wstring(GetCopyText()), L"30,20,0");  // only the train that cannot be placed
  // From the form with levels on, the tunnels are stored as they are.
  ClearCopy(0);
  EXPECT_EQ(Load(0x383C, {in, lost}), 0);
  EXPECT_EQ(ZugCells(GetZugList())[1].z, 0);
}

TEST_F(ZugOld, TheOldReservationFormReleasesTheCellsBeyondItsTarget) {
  // Reserved ahead of the head at (20, 10): five cells, of which the old target (23, 10) covers three.
  for (int x = 21; x <= 25; x++) SetNetz(x, 10, 0, (CellCode)(Rail(K_WE) | CC_FLAG));
  OTrain t = Running(1, 20, 10);
  t.flags = 0x40 | ZF_RESERVED;
  t.reservedAhead = 5;
  t.targetX = 23, t.targetY = 10;
  ASSERT_EQ(Load(0x3800, {t}), 0);
  const ZugRec* z = GetZugList();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->flags & (0x40u | ZF_RESERVED), 0u);
  EXPECT_EQ(z->reservedAhead, 0u);
  EXPECT_EQ(ZugCells(z)[0].x, 20u);  // the head is back in its place
  for (int x = 21; x <= 25; x++) EXPECT_EQ(GetNetz(x, 10, 0) & CC_FLAG, x <= 23 ? CC_FLAG : 0) << x;
}

TEST_F(ZugOld, DamagedCountsAreRefusedBeforeAnythingIsKept) {
  struct Case {
    const char* what;
    uint16_t fv;
    int64_t cells, fzg, noteLen;
  } kCases[] = {
      {"cell count 0", 0x3836, 0, -1, -1},
      {"cell count 201", 0x3836, 201, -1, -1},
      {"vehicle count 201", 0x3836, -1, 201, -1},
      {"vehicle count 0", 0x3600, -1, 0, -1},
      {"note of 10002", 0x3836, -1, -1, 10002},
      {"note of 10002 bytes", 0x3800, -1, -1, 10002},
      {"cell count 201, u32", 0x3845, 201, -1, -1},
  };
  const int32_t blocks0 = LiveBlocks();
  for (const Case& k : kCases) {
    OTrain good = Running(1, 20, 10);
    OTrain bad = Running(2, 30, 20);
    bad.note = L"n";
    bad.cellsStored = k.cells, bad.fzgStored = k.fzg, bad.noteLenStored = k.noteLen;
    EXPECT_EQ(Load(k.fv, {good, bad}), 3) << k.what;
    EXPECT_EQ(GetZugCount(), 1) << k.what;  // the first train is whole and linked
    FreeAllZug();
    EXPECT_EQ(LiveBlocks(), blocks0) << k.what;
  }
  // Every truncation of an old chunk: refused, the count equal to the trains linked.
  OTrain a = Running(1, 20, 10), b = Running(2, 30, 20);
  a.note = L"text";
  const Bytes whole = OldZugChunk(0x3800, {a, b});
  for (size_t n = 0; n < whole.size(); n++) {
    const int rc = zugfix::LoadZugs(Bytes(whole.begin(), whole.begin() + (long)n), 0x3800);
    EXPECT_NE(rc, 0) << n;
    int linked = 0;
    for (ZugRec* t = GetZugList(); t; t = t->next) linked++;
    EXPECT_EQ(GetZugCount(), linked) << n;
    FreeAllZug();
    EXPECT_EQ(LiveBlocks(), blocks0) << n;
    if (HasFailure()) break;
  }
}

}  // namespace
