/** @file weiroute.cpp Switches: the branch each type gives a train, the look-ahead, the question and the minute step. */
#include "network/uhrstate.h"
#include "network/lincond.h"
#include "network/linupk.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/weiint.h"
#include "platform/hookwire.h"
#include "platform/numtime.h"
#include "network/edflags.h"
#include "network/eventpost.h"

using namespace weiint;

namespace {

// Picks the branch a train takes at a switch and turns it into an exit side. WeiRoute and DkwRoute
// find the record and let WeiChooseRoute decide, which may step a counter, draw anew or ask the
// user. WeiQueryExit and DkwQueryExit look ahead through WeiPreviewRoute, which leaves counter and
// draw alone but can store a line-condition decision for the later choice. Inside, branches are
// numbers 1 to 3, with 4 for no open branch and 5 for a user stop, until MapChoice or MapPreview
// translates them.
int AskClosed(const WeiAskInfo*) { return 0; }  // no window layer: the question counts as closed
WeiAskFn gAsk = AskClosed;
WeiFreeAheadFn gFreeAhead = nullptr;

uint32_t BranchSide(const WeiRec* r, int branch) {
  return branch == 1 ? r->Ri1 : branch == 2 ? r->Ri2 : branch == 3 ? r->Ri3 : 0;
}

int Counting(WeiRec* r, bool advance) {
  WeiTyp11* d = WeiT11(r);
  int c1 = d->count[0], c2 = d->count[1], c3 = d->count[2], k = d->counter;
  // The counter falls from the sum of the counts to 1, and the branches take their shares from the
  // top. With counts 2, 1, 1 it gives branch 1 at 4 and 3, branch 2 at 2 and branch 3 at 1, then
  // starts again at 4.
  int b = c2 + c3 < k ? 1 : k > c3 ? 2 : 3;
  if (advance && --d->counter <= 0) d->counter = c1 + c2 + c3;
  return b;
}

int Weighted(WeiRec* r, bool advance) {
  WeiTyp12* d = WeiT12(r);
  int w1 = d->weight[0], w2 = d->weight[1], w3 = d->weight[2];
  // The stored draw decides and the next one is made only afterwards, so a preview names the
  // branch the next choice takes. With weights 50, 30, 20 a draw of 49 gives branch 1, 50 to 79
  // branch 2 and 80 branch 3.
  int b = d->draw < w1 ? 1 : d->draw < w1 + w2 ? 2 : 3;
  if (advance) {
    int sum = w1 + w2 + w3;
    d->draw = sum > 0 ? RandomN(32768) % sum : 0;
  }
  return b;
}

uint32_t Selection(const WeiRec* r, const WeiTrain* t) {
  // Four words per branch: category masks for kind 1, kind 2 and other kinds, then the state bits,
  // which are tried before the categories.
  const uint32_t* w = WeiT14(r)->w;
  uint32_t s = w[3] | w[7] | w[11];
  uint32_t b = 0;
  if (t->state & 0x400) {
    if ((t->state & 0x8000) && (s & 1)) b = 1;
    else if (!(t->state & 0x8000) && (s & 4)) b = 4;
  } else if (t->state & 0x1) {
    if ((t->state & 0x8000) && (s & 2)) b = 2;
    else if (!(t->state & 0x8000) && (s & 8)) b = 8;
  }
  if (b) {
    for (int br = 3; br >= 1; br--)
      if (w[(br - 1) * 4 + 3] & b) return (uint32_t)br;
  }
  // A category the mask's bits cannot hold (0, or above 32 from a damaged train record) selects by no mask
  // rather than by a shift out of range; 1..32 is the bit 1 << (category - 1) as for every other category.
  if (t->category >= 1 && t->category <= 32) {
    uint32_t bit = 1u << (t->category - 1);
    int m = t->kind == 1 ? 0 : t->kind == 2 ? 1 : 2;
    for (int br = 3; br >= 1; br--)
      if (w[(br - 1) * 4 + m] & bit) return (uint32_t)br;
  }
  int n = r->Ri3 ? 3 : 2;
  // No mask matched, so each call draws afresh; the flag warns a look-ahead that the later choice
  // can differ.
  return WEI_MAY_CHANGE | (uint32_t)(RandomN(n) + 1);
}

int Signal(const WeiRec* r) {
  const WeiTyp15* d = WeiT15(r);
  bool cand[3];
  for (int i = 0; i < 3; i++)
    cand[i] = (i < 2 || r->Ri3) && SigCondEval(d->cond[i].len, d->cond[i].tok) == 3;
  int n = cand[0] + cand[1] + cand[2];
  if (n == 0) return 4;
  if (n == 1) return cand[0] ? 1 : cand[1] ? 2 : 3;
  static const uint32_t kBits[6] = {1, 2, 4, 16, 32, 64};
  // With all three open, only bits 1, 2, 4 rank the branches; with two open, 16, 32, 64 are tried
  // after them. Option 32 with branches 2 and 3 open stops at i = 4 and gives 4 % 3 + 1 = 2.
  for (int i = 0; i < (n == 3 ? 3 : 6); i++)
    if ((d->option & kBits[i]) && cand[i % 3]) return i % 3 + 1;
  int pick = RandomN(n);
  for (int i = 0; i < 3; i++)
    if (cand[i] && pick-- == 0) return i + 1;
  return 1;
}

int LineCond(WeiRec* r, const WeiTrain* t, int mode) {
  WeiTypLin* h = WeiTLin(r);
  // Copied before mode 0 clears the stored bits, so a binding decision still holds for this choice
  // and the next one is judged afresh.
  uint32_t w = h->decision;
  if (mode == 0) {
    h->decision &= ~0xEE00u;
  } else if (mode == 2 && (w & 0x0E00)) {
    // Bits 0x0E00 hold the provisional decision of mode 1. Four places up they become the binding
    // 0x4000, 0x8000 or 0x2000 for branch 1, 2 or 3, so 0x0400 turns into 0x4000.
    h->decision <<= 4;
    w <<= 4;
  }
  if (w & 0x4000) return 1;
  if (w & 0x8000) return 2;
  if (w & 0x2000) return 3;
  int b = 0;
  const uint32_t* words = WeiLinWords(r);
  int at[6], pos = 0;
  for (int i = 0; i < 6; i++) at[i] = pos, pos += h->len[i];
  if (t->state & 0x1) {
    for (int i = 0; i < 3 && !b; i++)
      if (h->len[3 + i] > 0 && DepGlListHas(words + at[3 + i], h->len[3 + i], t->destDepot, t->destTrack)) b = i + 1;
  }
  for (int i = 0; i < 3 && !b; i++)
    if (h->len[i] > 0 && FindLinCond(words + at[i], h->len[i], t->lin, nullptr, t->fzgFlags, t->length, t->count,
                                     t->state, t->stateB, t->category, t->kind, t->number))
      b = i + 1;
  // No list matched: types 21, 22, 23 fall back to branch 1, 2, 3, which also keeps b - 1 inside
  // kDecided.
  if (!b) b = r->typ - 20;
  static const uint32_t kDecided[3] = {0x4000, 0x8000, 0x2000};
  if (mode == 2) h->decision = kDecided[b - 1];
  if (mode == 1) h->decision = kDecided[b - 1] >> 4;
  return b;
}

WeiRec* FacingPart(int x, int y, int z, uint32_t dir) {
  // A train heading dir comes in at the opposite side, and only a part whose Ri0 lies there has it
  // facing the branches.
  uint32_t entry = WeiOpposite(dir);
  for (int p = 1; p <= 4; p++)
    if (WeiRec* r = FindWeiAt(x, y, z, p))
      if (r->Ri0 == entry) return r;
  return nullptr;
}

uint32_t MapChoice(const WeiRec* r, int c, uint32_t* limit, bool multi) {
  if (limit) *limit = 0;
  if (c == 4) return WEI_MAY_CHANGE;
  if (c == 5) return WEI_USER_STOP;
  if (c < 1 || c > 3 || (multi && c == 3)) return 0;
  // The limits lie in pairs per branch, facing then trailing: branch 2 reads limit[2] here and
  // limit[3] in GetWeiTrailLimit.
  if (limit) *limit = r->limit[(c - 1) * 2];
  return BranchSide(r, c);
}

uint32_t MapPreview(const WeiRec* r, uint32_t res, bool multi) {
  uint32_t f = res & WEI_MAY_CHANGE;
  uint32_t c = res & ~WEI_MAY_CHANGE;
  if (c >= 1 && c <= 3) return (multi && c == 3) ? f : BranchSide(r, (int)c) | f;
  if (c == 4) return WEI_MAY_CHANGE;
  return f;
}

}  // namespace

int WeiChooseRoute(WeiRec* r, const WeiTrain* t) {
  int c;
  switch (r->typ) {
    case 1:
      if (!(t->state & 0x200)) {
        PostEvent(8, r->x, r->y, r->z, t->homeLine, t->lin, t->number, 0);
        return 1;
      }
      c = 1;
      break;
    case 2: case 3: case 4: return r->typ - 1;
    case 11: c = Counting(r, true); break;
    case 12: c = Weighted(r, true); break;
    case 14: c = (int)(Selection(r, t) & ~WEI_MAY_CHANGE); break;
    case 15:
      c = Signal(r);
      if (c == 4) return 4;
      break;
    case 21: case 22: case 23: c = LineCond(r, t, 0); break;
    default: return 0;
  }
  // Counter and draw have already moved on by now, whatever branch the user picks.
  return (t->state & 0x200) ? WeiAskUser(r, c) : c;
}

uint32_t WeiPreviewRoute(WeiRec* r, const WeiTrain* t, int mode) {
  switch (r->typ) {
    case 1: case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 11: return (uint32_t)Counting(r, false);
    case 12: return (uint32_t)Weighted(r, false);
    case 14: return Selection(r, t);
    case 15: return (uint32_t)Signal(r) | WEI_MAY_CHANGE;
    // The cases name every type the store takes, so what is left are the line-condition types. A record of
    // any other type carries no condition lists to read (and no branch typ - 20): it gives 0, no branch,
    // as its choice in WeiChooseRoute does.
    default: return WeiIsLinTyp(r->typ) ? (uint32_t)LineCond(r, t, mode) : 0;
  }
}

uint32_t WeiRoute(const WeiTrain* t, int x, int y, int z, uint32_t* limit) {
  WeiRec* r = FindWeiAt(x, y, z, 0);
  if (!r) {
    if (limit) *limit = 0;
    return 0;
  }
  return MapChoice(r, WeiChooseRoute(r, t), limit, false);
}

uint32_t DkwRoute(const WeiTrain* t, int x, int y, int z, uint32_t* limit, uint32_t dir) {
  WeiRec* r = FacingPart(x, y, z, dir);
  if (!r) {
    if (limit) *limit = 0;
    return 0;
  }
  return MapChoice(r, WeiChooseRoute(r, t), limit, true);
}

uint32_t GetWeiTrailLimit(int x, int y, int z, uint32_t dir) {
  WeiRec* r = FindWeiAt(x, y, z, 0);
  if (!r) return 0;
  uint32_t side = WeiOpposite(dir);
  for (int b = 1; b <= 3; b++)
    if (BranchSide(r, b) && BranchSide(r, b) == side) return r->limit[(b - 1) * 2 + 1];
  return 0;
}

uint32_t WeiQueryExit(const WeiTrain* t, int x, int y, int z, int mode) {
  WeiRec* r = FindWeiAt(x, y, z, 0);
  return r ? MapPreview(r, WeiPreviewRoute(r, t, mode), false) : 0;
}

uint32_t DkwQueryExit(const WeiTrain* t, int x, int y, int z, int mode, uint32_t dir) {
  WeiRec* r = FacingPart(x, y, z, dir);
  return r ? MapPreview(r, WeiPreviewRoute(r, t, mode), true) : 0;
}

int ResetWeiDecision(int x, int y, int z) {
  int found = 0;
  gStore.ForEachAt(x, y, z, [&](WeiRec* r) {
    found = 1;
    if (WeiIsLinTyp(r->typ)) WeiTLin(r)->decision &= ~0xEE00u;
  });
  return found ? 0 : 1;
}

void WeiMinuteTick() {
  WeekTime now = UhrWeekTime();
  uint32_t day = now & 0x7F000000u, time = now & 0xFFFFFFu;
  for (WeiRec* r = gStore.head; r; r = r->next) {
    if (r->typ != 11) continue;
    WeiTyp11* d = WeiT11(r);
    for (int i = 0; i < 3; i++) {
      uint32_t t = d->resetTime[i];
      // A slot fires when it shares a day bit with now and its time is equal, so a minute without
      // a tick loses its reset; 0 leaves the slot off.
      if (!t || !(t & day) || (t & 0xFFFFFFu) != time) continue;
      if (gFreeAhead) gFreeAhead(r->x, r->y, r->z);
      d->counter = d->resetVal[i];
    }
  }
}

void SetWeiFreeAheadHook(WeiFreeAheadFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  gFreeAhead = fn;
}

WeiAskFn SetWeiAskHook(WeiAskFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  WeiAskFn old = gAsk;
  // Falls back to AskClosed because WeiAskUser calls gAsk without a null test.
  gAsk = fn ? fn : AskClosed;
  return old;
}

int WeiAskUser(WeiRec* r, int preselected) {
  WeiAskInfo info{r->x, r->y, r->z, r->Ri0, r->Ri1, r->Ri2, r->Ri3, GetCellCode(r->x, r->y, r->z), r->pos,
                  preselected};
  switch (gAsk(&info)) {
    case WEI_ASK_B1: return 1;
    case WEI_ASK_B2: return 2;
    case WEI_ASK_B3: return r->Ri3 ? 3 : preselected;
    case WEI_ASK_STOP: SetRunMode(1); return 5;
    default: return preselected;
  }
}
