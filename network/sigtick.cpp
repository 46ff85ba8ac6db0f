/** @file sigtick.cpp Signal ticks: switching schedules, delayed reversals, transition timers and blinking. */
#include "network/sig.h"

#include "network/uhrstate.h"
#include "network/sigint.h"

using namespace sigint;

namespace {

// The weekday sits one-hot in bits 24 to 30: a top byte of 0x04 gives day 3. Without a day bit the
// answer is 1, so the result stays within 1..7.
int DayOfBit(WeekTime t) {
  unsigned bits = t >> 24 & 0x7F;
  for (int d = 1; d <= 7; d++)
    if (bits & (1u << (d - 1))) return d;
  return 1;
}

/** Reverses what a passing train did to the installations of the list: n units each. */
void Reverse(const int32_t* list, int count, int32_t n) {
  for (int i = 0; i < count; i++) {
    int32_t v = list[i];
    SigAnlRec* a = FindSigAnl((uint32_t)(v < 0 ? -v : v));
    if (!a) continue;
    if (v > 0) ReleaseSigAnl(a, n);
    else RequestSigAnl(a, n);
  }
}

/** The pending count when the pending moment has the clock's time of day (the day is not compared), else 0. */
int32_t TakeDue(SigPending* p, int32_t* count, const UhrState& u) {
  // Hour 255 marks an empty slot. The match is exact to the second, so a moment that gets no tick
  // stays pending until that time of day returns.
  if (p->hour == 255 || p->hour != u.hour || p->minute != u.minute || p->second != u.second) return 0;
  int32_t n = *count;
  *p = NoPending();
  *count = 0;
  return n;
}

}  // namespace

namespace sigint {

void SetPending(SigPending* p, int delay) {
  UhrState u;
  GetUhrState(&u);
  int d = 1, h = 0, m = 0, s = 0;
  AddWeekTime(u.weekday, u.hour, u.minute, u.second, delay, &d, &h, &m, &s);
  *p = SigPending{(uint8_t)d, (uint8_t)h, (uint8_t)m, (uint8_t)s};
}

}  // namespace sigint

void SigSaZeitTick() {
  WeekTime now = NowWeekTime();
  for (SigAnlRec* a = gSched; a; a = a->nextSched) {
    SigAnlSched* s = a->sched;
    if (!s) continue;
    // A next of 0 means no switching moment is waiting.
    bool at = s->next != 0 && s->next == now;
    if (at) s->next = SchedNext(s);
    bool back = false;
    // With a hold, the schedule is also asked about the moment hold seconds ago, to undo the
    // switching then. The remainder suffices because the schedule repeats weekly: a week plus 30
    // seconds looks back 30 seconds.
    if (s->hold > 0) {
      int d = 1, h = 0, m = 0, sec = 0;
      AddWeekTime(DayOfBit(now), now >> 16 & 0xFF, now >> 8 & 0xFF, now & 0xFF, -(int)(s->hold % WEEK_SECONDS), &d, &h,
                  &m, &sec);
      back = SaZeitState(s->bytes, 1 << (d - 1), h, m, sec) != 0;
    }
    int dir = 0;
    // Flag bit 0 set requests at the moment and releases after the hold; clear does the opposite.
    // When both fall on the same second they cancel out and nothing is called.
    if (at && !back) dir = (s->flags & 1) ? 1 : -1;
    else if (back && !at) dir = (s->flags & 1) ? -1 : 1;
    if (dir > 0) RequestSigAnl(a, 1);
    else if (dir < 0) ReleaseSigAnl(a, 1);
  }
  UhrState u;
  GetUhrState(&u);
  for (SigElemRec* e = gDelay; e; e = e->nextDelay) {
    int32_t na = TakeDue(&e->pendA, &e->pendCountA, u);
    int32_t nb = TakeDue(&e->pendB, &e->pendCountB, u);
    if (na > 0) Reverse(e->listA, e->listACount, na);
    if (nb > 0) Reverse(e->listB, e->listBCount, nb);
  }
}

void SigTimerTick() {
  if (!gBlinkOn) return;
  for (SigElemRec* e = gTimed; e;) {
    // Read before TimerStop, so the walk does not depend on the link of a stopped element.
    SigElemRec* next = e->nextTimed;
    e->timer--;
    if (e->timer == 10) {
      RedrawSigElem(e);
    } else if (e->timer < 1) {
      TimerStop(e);
      RedrawSigElem(e);
    }
    e = next;
  }
}

void SigBlinkTick() {
  if (!gBlinkOn) return;
  // A count runs from 9 down to 0 and is then reloaded, ten ticks in all. Redraws come at 5 and at
  // the reload, thus every five ticks; -1 means no blinking.
  gCells[0].ForEach([](SigElemRec* e) {
    if (e->blink == -1) return;
    bool toggle = false, cycle = false;
    if (e->blink > 0) {
      toggle = e->blink == 5;
      e->blink--;
    } else {
      e->blink = 9;
      toggle = cycle = true;
    }
    if (!toggle) return;
    RedrawSigElem(e);
    // A level-crossing element at stop rings once per cycle.
    if (cycle && e->type == 4 && e->state < 16 && SigCodeAspect(GetCellCode(e->x, e->y, e->z)) == 2)
      Ring(e, e->state < 8 ? 10 : 11);
  });
}

void SigBlinkReset() {
  if (!BlinkActive()) return;
  gCells[0].ForEach([](SigElemRec* e) {
    TimerStop(e);
    // Every blinking element restarts at 9, which keeps them all in step.
    e->blink = (gHooks.partMask(GetCellCode(e->x, e->y, e->z), e->state) & 8) ? 9 : -1;
  });
}

int GetSigBlink() { return gBlinkOn; }

void SetSigBlink(int on) {
  gBlinkOn = on ? 1 : 0;
  if (on) SigBlinkReset();
}

int SigBlinkCounting() { return gBlinkOn && gHooks.anima() != 0; }

// SigSaZeitTick tests next for equality only, so a moment the clock has jumped past would not fire
// until next is computed anew.
void SigSaZeitRecalc() {
  for (SigAnlRec* a = gSched; a; a = a->nextSched)
    if (a->sched) a->sched->next = SchedNext(a->sched);
}

void RedrawSigElem(const SigElemRec* e) {
  if (!gBlinkOn || !e || e->type < 1 || e->type > 4) return;
  // Signal pictures reach up to two cells above their own cell.
  gHooks.redraw(e->x, e->y, e->z, 3);
  // The guards keep the row from going negative: at y = 1 only rows 1 and 0 are redrawn.
  if (e->y >= 1) gHooks.redraw(e->x, e->y - 1, e->z, 1);
  if (e->y >= 2) gHooks.redraw(e->x, e->y - 2, e->z, 1);
}
