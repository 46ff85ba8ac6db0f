// Trains through the chunk "ZUGD" for the tests: the bytes a save writes, a load of bytes, and the comparison
// of a train with its loaded copy field by field.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "network/netz_io.h"
#include "sim/zug.h"
#include "sim/zugfile.h"

namespace zugfix {

/** The chunk SaveZug writes, as bytes. */
inline Bytes SavedZugs() {
  int rc = -1;
  Bytes b = WriteWith(SaveZug, &rc);
  EXPECT_EQ(rc, 0);
  return b;
}

/** LoadZug over the bytes as a file of that version. */
inline int LoadZugs(const Bytes& b, uint16_t fv = 0x3862) {
  return ReadWith(b, [fv] { return LoadZug(fv, 0); });
}

/** The seconds a train still waits in whichever queue holds it. */
inline uint32_t QueuedSeconds(const ZugRec* t) { return DwellQueueTime(t) + TimedQueueTime(t) + SoundQueueTime(t); }

/** What the file carries of a train, field by field. */
inline void ExpectSame(const ZugRec* a, const ZugRec* b, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->homeLine, b->homeLine);
  EXPECT_EQ(a->curLine, b->curLine);
  EXPECT_EQ(a->number, b->number);
  EXPECT_EQ(a->cellCount, b->cellCount);
  EXPECT_EQ(a->splitPos, b->splitPos);
  EXPECT_EQ(a->vehicleCount, b->vehicleCount);
  EXPECT_EQ(a->homeDepot, b->homeDepot);
  EXPECT_EQ(a->homeTrack, b->homeTrack);
  EXPECT_EQ(a->flags & ~0x300u, b->flags);
  if (a->flags & ZF_TO_DEPOT) {
    EXPECT_EQ(a->destDepot, b->destDepot);
    EXPECT_EQ(a->destTrack, b->destTrack);
  }
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(a->tripTime[i], b->tripTime[i]);
    EXPECT_EQ(a->tripDepot[i], b->tripDepot[i]);
    EXPECT_EQ(a->tripTrack[i], b->tripTrack[i]);
    EXPECT_EQ(a->depTime[i], b->depTime[i]);
    EXPECT_EQ(a->depDepot[i], b->depDepot[i]);
    EXPECT_EQ(a->depTrack[i], b->depTrack[i]);
  }
  EXPECT_EQ(a->maxSpeed, b->maxSpeed);
  EXPECT_EQ(a->speed, b->speed);
  EXPECT_EQ(a->targetSpeed, b->targetSpeed);
  EXPECT_EQ(a->placeLimit, b->placeLimit);
  EXPECT_EQ(a->signalLimit, b->signalLimit);
  EXPECT_EQ(a->signalLimit2, b->signalLimit2);
  EXPECT_EQ(a->stepCountdown, b->stepCountdown);
  EXPECT_EQ(a->tickDecrement, b->tickDecrement);
  EXPECT_EQ(a->accel, b->accel);
  EXPECT_EQ(a->brake, b->brake);
  EXPECT_EQ(a->accelStep, b->accelStep);
  EXPECT_EQ(a->brakeStep, b->brakeStep);
  EXPECT_EQ(a->dwellMin, b->dwellMin);
  EXPECT_EQ(a->dwellMax, b->dwellMax);
  EXPECT_EQ(a->tpTime, b->tpTime);
  EXPECT_EQ(a->category, b->category);
  EXPECT_EQ(a->homeCategory, b->homeCategory);
  EXPECT_EQ(a->kind, b->kind);
  EXPECT_EQ(a->homeKind, b->homeKind);
  EXPECT_EQ(a->attrs, b->attrs);
  EXPECT_EQ(a->trackSystems, b->trackSystems);
  if (a->flags & ZF_RESERVED) {
    EXPECT_EQ(a->reservedAhead, b->reservedAhead);
  }
  EXPECT_EQ(a->subPos, b->subPos);
  EXPECT_EQ(a->length, b->length);
  EXPECT_EQ(a->dirX, b->dirX);
  EXPECT_EQ(a->dirY, b->dirY);
  EXPECT_EQ(a->dirZ, b->dirZ);
  EXPECT_EQ(a->noteLen, b->noteLen);
  if (a->noteLen && b->note) {
    EXPECT_EQ(std::wstring(a->note), std::wstring(b->note));
  }
  EXPECT_EQ(a->maxWait, b->maxWait);
  EXPECT_EQ(a->pointSoundTicks, b->pointSoundTicks);
  EXPECT_EQ(a->runSoundDue, b->runSoundDue);
  const ZugCell* ca = ZugCells(a);
  const ZugCell* cb = ZugCells(b);
  for (uint32_t i = 0; i <= a->cellCount && i <= b->cellCount; i++) {
    // A train in its depot stands on its first cell with all of them.
    const ZugCell& want = (a->flags & ZF_IN_DEPOT) ? ca[0] : ca[i];
    EXPECT_EQ(want.x, cb[i].x) << i;
    EXPECT_EQ(want.y, cb[i].y) << i;
    EXPECT_EQ(want.z, cb[i].z) << i;
    EXPECT_EQ(ca[i].saved == CC_EMPTY, cb[i].saved == CC_EMPTY) << i;
  }
  for (uint32_t i = 0; i < a->vehicleCount && i < b->vehicleCount; i++) {
    EXPECT_EQ(a->vehicles[i].id, b->vehicles[i].id) << i;
    EXPECT_EQ(a->vehicles[i].flags, b->vehicles[i].flags) << i;
    EXPECT_EQ(a->vehicles[i].length, b->vehicles[i].length) << i;
  }
}

}  // namespace zugfix
