/** @file zugsound.cpp Train sounds: start, arrival, pre-departure, sound points and the repeating running sound. */
#include "sim/zugsound.h"

#include "network/lincond.h"
#include "objects/sound.h"
#include "objects/soundp.h"
#include "platform/nu.h"
#include "sim/zug.h"
#include "sim/zugstep.h"

namespace {

/** Drawing on, sound on, and the option bits for all trains or the followed one. */
bool SoundsOn() {
  return GetSimDisplay() && SoundOpt(SOUNDOPT_GET_ON, 0) &&
         (SoundOpt(SOUNDOPT_GET_BITS, 0) & (SOUNDOPT_ALL_ZUG | SOUNDOPT_FOLLOWED));
}

int Post(const ZugRec* t, int32_t s) {
  // A negative s means there is no sound to play, which is why ZugSoundTick can pass runSound
  // unchecked.
  if (s < 0 || !ZugMaySound(t)) return 0;
  int a = ZugAudible(t);
  if (!a) return 0;
  return PostSoundRequest(s, a == 2 ? SNDREQ_DISTANT : 0);
}

}  // namespace

int ZugMaySound(const ZugRec* t) {
  if (!SoundsOn()) return 0;
  if (SoundOpt(SOUNDOPT_GET_BITS, 0) & SOUNDOPT_ALL_ZUG) return 1;
  return (t == GetFollowZug() || (t->flags & (ZF_FOLLOWED | ZF_MANUAL))) ? 1 : 0;
}

int ZugAudible(const ZugRec* t) {
  if (!GetSimDisplay()) return 0;
  const ZugCell& h = ZugCells(t)[0];
  return IsCellAudible((int)h.x, (int)h.y, h.z);
}

int RequestZugSound(const ZugRec* t, int32_t s) { return Post(t, s); }

// The difference is taken unsigned and read as signed, so the test survives the tick counter's
// wrap: now 5 and due -10 give 15, which is due. It holds while both lie less than 2^31 ms apart.
int ZugSoundDue(uint32_t now, int32_t due) { return (int32_t)(now - (uint32_t)due) >= 0 ? 1 : 0; }

void ZugSoundPoint(ZugRec* t, int x, int y, int z) {
  if (!SoundsOn()) return;
  int condLen = 0;
  const uint32_t* cond = nullptr;
  uint32_t dirs = 0;
  uint32_t f = GetSoundP(x, y, z, &condLen, &cond, &dirs);
  if (!f || !(DirBit(t->dirX, t->dirY) & dirs)) return;
  // Bit 0x100 skips trains that match the condition, bit 0x80 those that don't.
  if (f & 0x180) {
    int m = FindLinCond(cond, condLen, t->curLine, nullptr, t->vehicles[0].flags, t->length, t->vehicleCount, t->flags,
                        t->attrs, t->category, t->kind, t->number);
    if ((m && (f & 0x100)) || (!m && (f & 0x80))) return;
  }
  if ((f & 1) && t->pointSound >= 0) {
    Post(t, t->pointSound);
    int len = GetSoundLen(t->pointSound);
    // Bit 2 plays the sound once more after it ends: 2500 ms become 250 ticks, which ZugSoundTick
    // counts down in 25 calls.
    if ((f & 2) && len > 0) t->pointSoundTicks = len * 100 / 1000;
  }
  if ((f & 0x14) && t->runSound >= 0) {
    Post(t, t->runSound);
    int len = GetSoundLen(t->runSound);
    // The repeat is scheduled even if Post found the train inaudible, so it can be heard later; -1
    // means no repeat.
    if (f & 4) t->runSoundDue = len < 1 ? -1 : (int32_t)(NuGetTickCount() + (uint32_t)len);
    else if (f & 0x10) t->runSoundDue = -1;
  }
  // Bit 8 only ends the repetition, and yields to bits 4 and 0x10.
  if ((f & 8) && !(f & 0x14)) t->runSoundDue = -1;
}

void ZugSoundTick() {
  if (!SoundsOn()) return;
  uint32_t now = NuGetTickCount();
  for (ZugRec* t = GetRunList(); t; t = t->stateNext) {
    if (t->pointSoundTicks > 0) {
      t->pointSoundTicks -= 10;
      if (t->pointSoundTicks <= 0 && t->pointSound >= 0) Post(t, t->pointSound);
    }
    if (t->runSoundDue != -1 && ZugSoundDue(now, t->runSoundDue)) {
      int len = t->runSound >= 0 ? GetSoundLen(t->runSound) : 0;
      // Counting from now rather than from the old due time keeps a late call from causing a burst
      // of catch-up sounds.
      if (len > 0) t->runSoundDue = (int32_t)(now + (uint32_t)len);
      Post(t, t->runSound);
    }
  }
}
