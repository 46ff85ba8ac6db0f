/** @file tp.cpp Tp points: the store, its lookups and changes. */
#include "objects/tp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "network/uhrstate.h"
#include "network/cellhash.h"
#include "network/linupk.h"
#include "network/netver.h"
#include "network/netz.h"
#include "objects/symclass.h"
#include "objects/tpint.h"
#include "platform/str.h"
#include "network/dispflags.h"

namespace tpint {

// The list owns its records. New ones go in by name, but a renamed Tp that is not first keeps its
// place, so the list may be out of name order and the lookups scan it from the front instead of
// bisecting it.
std::vector<TpRec*> gTps;

// Index is written on a hit and left alone on a miss, so callers must test the returned pointer
// before they use it.
TpRec* FindTpAtPos(int x, int y, int z, int* index) {
  for (TpRec* t : gTps)
    for (int i = 0; i < t->count; i++)
      if (t->pos[i].x == x && t->pos[i].y == y && t->pos[i].z == z) {
        if (index) *index = i;
        return t;
      }
  return nullptr;
}

// The name is first cut to its token by ParseToken; a null name or a failed parse finds nothing.
TpRec* FindTpByName(const wchar_t* name) {
  wchar_t tok[TP_NAME_MAX + 1];
  if (!name || ParseToken(name, tok, nullptr, nullptr, TP_NAME_MAX)) return nullptr;
  for (TpRec* t : gTps)
    if (StrCmpEx(t->name, tok, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) return t;
  return nullptr;
}

TpRec* FindTpByNr(int nr) {
  for (TpRec* t : gTps)
    if (t->nr == nr) return t;
  return nullptr;
}

// Closes the gap a waiting position leaves: with orders 1, 2, 3 and order 2 leaving, 3 becomes 2.
// An order below 1 holds no place in the queue, so nothing moves.
void CloseTpOrder(TpRec* t, int order) {
  if (order < 1) return;
  for (int i = 0; i < t->count; i++)
    if (t->pos[i].order > order) t->pos[i].order--;
}

// Weekday 1..7 becomes bit 0..6 of the day mask, so weekday 3 gives 4. The range test keeps the
// shift count from going negative; outside the range, or without a schedule, the result and *toB
// are 0.
WeekTime NextDue(const TpRec* t, int* toB) {
  UhrState u;
  GetUhrState(&u);
  *toB = 0;
  if (t->sched.empty() || u.weekday < 1 || u.weekday > 7) return 0;
  return SaZeitNext(t->sched.data(), 1 << (u.weekday - 1), u.hour, u.minute, u.second, 0, toB);
}

void RenameTpRec(TpRec* t, const wchar_t* name) {
  StrCpy(t->name, name);
  // A renamed Tp keeps its place, the first of the list goes to its name position.
  if (!gTps.empty() && gTps[0] == t) {
    // This drops the pointer, not the record. Taking it out first also keeps t from being compared
    // with its own name in the search below.
    gTps.erase(gTps.begin());
    size_t i = 0;
    while (i < gTps.size() && StrCmpEx(gTps[i]->name, t->name, SCMP_NOCASE | SCMP_SKIPBLANKS) <= 0) i++;
    gTps.insert(gTps.begin() + (long)i, t);
  }
}

void MarkTpLabels() { MarkObjLabels(OBJTXTE_TP); }

}  // namespace tpint

using namespace tpint;

namespace {

void FreeTp(TpRec* t) { delete t; }

// Takes the pointer out of the list without freeing the record; DelTpPos does that next.
void Unlink(TpRec* t) {
  for (size_t i = 0; i < gTps.size(); i++)
    if (gTps[i] == t) {
      gTps.erase(gTps.begin() + (long)i);
      return;
    }
}

// Before the first Tp whose name compares greater.
void InsertByName(TpRec* t) {
  size_t i = 0;
  while (i < gTps.size() && StrCmpEx(gTps[i]->name, t->name, SCMP_NOCASE | SCMP_SKIPBLANKS) <= 0) i++;
  gTps.insert(gTps.begin() + (long)i, t);
}

// Reset times: every day when no day is set; hour 24 with minute 0 becomes hour 0. 0, or 6 for a bad time.
int NormResetTimes(WeekTime* r) {
  for (int i = 0; i < 6; i++) {
    if (!r[i]) continue;
    // A time is packed as day mask, hour, minute and second, one byte each from the top; an entry
    // of 0 is unused. 0x00180000 (no day, 24:00:00) becomes 0x7F000000, every day at 0:00:00.
    // Entries ahead of a bad one have already been rewritten when 6 is returned.
    uint32_t d = r[i] >> 24, h = (r[i] >> 16) & 0xFF, m = (r[i] >> 8) & 0xFF, s = r[i] & 0xFF;
    if ((d & 127) == 0) d = 127;
    if (h == 24 && m == 0) h = 0;
    // Midnight's second is still checked: 24:00:60 is no time either.
    if (h >= 24 || m >= 60 || s >= 60) return 6;
    r[i] = d << 24 | h << 16 | m << 8 | s;
  }
  return 0;
}

// Fills tok with the name to store and answers 0 or the code of the first check that fails. It
// also normalises d->reset in place, so callers must copy the reset times after this call, not
// before.
int CheckDat(TpDat* d, wchar_t* tok) {
  int rc = ParseToken(d->name ? d->name : L"", tok, nullptr, nullptr, TP_NAME_MAX);
  if (rc == 1) return 2;
  if (rc) return 3;
  if (d->maxA < 0 || d->maxA > TP_A_MAX) return 7;
  if (d->aCount < 0 || d->aCount > d->maxA) return 5;
  if (NormResetTimes(d->reset)) return 6;
  // The speed is checked when its flag is set, and 0 passes even then; without the flag any value
  // is kept.
  if ((d->flags & TPF_SPEED) && d->speed != 0 && (d->speed < 1 || d->speed > TP_SPEED_MAX)) return 8;
  return 0;
}

// Leaves the cell and the order alone, because SetTp works out the order differently in each of
// its cases.
void SetPosData(TpPosRec& p, const TpStore& s) {
  p.dirs = s.dirs;
  p.form = s.form;
  p.sigElem = s.sigElem;
  p.zug = s.zug;
  p.arrival = s.arrival;
}

// These values belong to the whole Tp, so storing one position changes them for all its positions.
// Number, name, condition and schedule stay untouched.
void SetTpData(TpRec* t, const TpStore& s) {
  t->flags = s.flags;
  t->speed = s.speed;
  t->aCount = s.aCount;
  t->maxA = s.maxA;
  memcpy(t->listA, s.listA, sizeof t->listA);
  memcpy(t->reset, s.reset, sizeof t->reset);
}

}  // namespace

// Three outcomes: the named Tp already holds this cell and is updated, it exists elsewhere and
// gains a position, or a new Tp is made. The answers 15, 10 and 11 are given before anything in
// the store changes. s.name must not be null.
int SetTp(int x, int y, int z, const TpStore& s, int* outNr) {
  wchar_t name[TP_NAME_MAX + 1];
  int n = 0;
  while (n < TP_NAME_MAX && s.name[n]) {
    name[n] = s.name[n];
    n++;
  }
  name[n] = 0;
  StrTrimLeft(name);
  // The Tp of exactly this name: a name read from a file need not be a valid token, and the token read from
  // it ("A" of "A B") would name another Tp or none.
  TpRec* t = nullptr;
  for (TpRec* q : gTps)
    if (StrCmpEx(q->name, name, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) {
      t = q;
      break;
    }
  int idx = -1;
  TpRec* p = FindTpAtPos(x, y, z, &idx);
  // A full Tp can still be stored again at one of its own cells, since that takes no new slot.
  if (t && t->count >= TP_POS_MAX && p != t) return 15;
  if (t && p == t) {
    // Stored again at one of its own cells: updated in place, keeping number, condition and schedule, also
    // for a single position (a new record would lose them for a caller that sets no condition afterwards).
    SetTpData(t, s);
    SetPosData(t->pos[idx], s);
    t->pos[idx].order = s.order < 0 ? -s.order : s.order;
    if (outNr) *outNr = t->nr;
    return 0;
  }
  if ((int)gTps.size() >= TP_MAX) return 10;
  // Counts the positions of the Tp that hold a line; a position joining the queue gets the next
  // order after them.
  int w = 0;
  TpRec* rec = nullptr;
  if (t) {
    for (int i = 0; i < t->count; i++)
      if (t->pos[i].zug.line) w++;
  } else {
    rec = new (std::nothrow) TpRec;
    if (!rec) return 11;
    try {
      rec->sched.assign({0, 255, 0});
    } catch (...) {
      delete rec;
      return 11;
    }
  }
  // The cell may belong to one Tp at a time. Here p is never t, so even if p loses its last
  // position and is freed, t and the count w remain valid.
  if (p) DelTpPos(x, y, z);
  TpPosRec* pos;
  if (t) {
    // The slot may still hold values of a position deleted earlier, as DelTpPos shifts and counts
    // down without wiping, so it is reset before use.
    pos = &t->pos[t->count++];
    *pos = TpPosRec{};
    // A positive order joins the end of the queue: with two waiting, order 5 becomes 3. A negative
    // one is taken literally, -3 giving 3, and 0 stays 0.
    pos->order = s.order < 1 ? -s.order : w + 1;
  } else {
    t = rec;
    t->nr = NextTpNr();
    StrCpy(t->name, name);
    InsertByName(t);
    t->count = 1;
    pos = &t->pos[0];
    // In a new Tp the queue is empty, so any positive order becomes 1; a negative one again gives
    // its magnitude.
    pos->order = s.order < 0 ? -s.order : (s.order == 0 ? 0 : 1);
  }
  pos->x = x;
  pos->y = y;
  pos->z = z;
  SetPosData(*pos, s);
  SetTpData(t, s);
  if (outNr) *outNr = t->nr;
  return 0;
}

//--- Protocol steps

int TpInit() {
  TpClear();
  return 0;
}

void TpExit() { TpClear(); }

void TpClear() {
  for (TpRec* t : gTps) FreeTp(t);
  gTps.clear();
}

int MoveTpBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  for (TpRec* t : gTps)
    for (int i = 0; i < t->count; i++) {
      TpPosRec& p = t->pos[i];
      // Each position is tested on its own, so a Tp that lies partly in the box is moved only in
      // part.
      if (InBox3D(p.x, p.y, p.z, x1, y1, z1, x2, y2, z2)) {
        p.x += dx;
        p.y += dy;
        p.z += dz;
      }
    }
  return 0;
}

int DelTpBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  // The positions inside the box, deleted cell by cell with y outermost, then x, then z: the order decides
  // how the waiting orders of the remaining positions close up.
  struct Cell {
    int y, x, z;
    bool operator<(const Cell& o) const {
      return y != o.y ? y < o.y : x != o.x ? x < o.x : z < o.z;
    }
  };
  // The cells are gathered first because DelTpPos shifts positions and frees whole Tps, which
  // would upset a loop running over the list.
  std::vector<Cell> cells;
  for (const TpRec* t : gTps)
    for (int i = 0; i < t->count; i++)
      if (InBox3D(t->pos[i].x, t->pos[i].y, t->pos[i].z, x1, y1, z1, x2, y2, z2))
        cells.push_back({t->pos[i].y, t->pos[i].x, t->pos[i].z});
  std::sort(cells.begin(), cells.end());
  for (const Cell& c : cells) DelTpPos(c.x, c.y, c.z);
  return 0;
}

void DelTpDepGl(int dep, int track) {
  if (dep == 0) return;
  for (TpRec* t : gTps)
    if (!t->cond.empty()) {
      int n = LinCondDelDepGl(t->cond.data(), (int)t->cond.size(), (uint32_t)dep, (uint32_t)track);
      // The call answers the new length of the condition; a negative answer leaves the vector as
      // it is.
      if (n >= 0 && n < (int)t->cond.size()) t->cond.resize((size_t)n);
    }
}

// LinCondRenDepGl is given the new track before the old one, the reverse of the parameter order
// here.
void RenumTpDepGl(int dep, int oldTrack, int newTrack) {
  for (TpRec* t : gTps)
    if (!t->cond.empty())
      LinCondRenDepGl(t->cond.data(), (int)t->cond.size(), (uint32_t)dep, (uint32_t)newTrack, (uint32_t)oldTrack);
}

//--- Line hooks

namespace {
size_t gLinCursor = 0;  // index behind the last find of FindNextTpByLin
// The box of the running search, kept for the calls that continue it.
int gLinBox[6] = {};

bool TpInBox(const TpRec* t, const int* b) {
  for (int i = 0; i < t->count; i++)
    if (InBox3D(t->pos[i].x, t->pos[i].y, t->pos[i].z, b[0], b[1], b[2], b[3], b[4], b[5])) return true;
  return false;
}

bool NamesLin(const TpRec* t, int lin) {
  return !t->cond.empty() && LinCondHasLin(t->cond.data(), (int)t->cond.size(), (uint32_t)lin) == 1;
}
}  // namespace

// A call with a box starts the search, and calls with x1 = -1 continue it, one Tp per call, until
// 0 is returned. The cursor is a list index shared by all callers, so inserting or deleting Tps
// between calls, or starting a second search, can skip or repeat entries.
int FindNextTpByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z) {
  if (x1 != -1) {
    const int box[6] = {x1, y1, z1, x2, y2, z2};
    std::copy(box, box + 6, gLinBox);
    gLinCursor = 0;
  }
  if (lin == 0) return 0;
  for (; gLinCursor < gTps.size(); gLinCursor++) {
    const TpRec* t = gTps[gLinCursor];
    if (!NamesLin(t, lin) || !TpInBox(t, gLinBox)) continue;
    gLinCursor++;
    if (name) StrCpy(name, t->name);
    // The place given is the first position of the Tp, which may lie outside the box when another
    // position is the one inside.
    if (x) *x = t->pos[0].x;
    if (y) *y = t->pos[0].y;
    if (z) *z = t->pos[0].z;
    return 1;
  }
  return 0;
}

// Adds to the counters without clearing them, so the caller sets their start values. A Tp counts
// once per entry of lins, however many of its positions lie in the box.
int CountTpLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counters) return -1;
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  for (const TpRec* t : gTps) {
    if (t->cond.empty() || !TpInBox(t, box)) continue;
    for (int i = 0; i < n; i++)
      if (NamesLin(t, lins[i])) counters[i]++;
  }
  return 0;
}

int CopyTpLin(int srcLin, int newLin) {
  int result = 0;
  // The results are ORed so that a nonzero answer from one Tp is kept while the rest are still
  // processed.
  for (TpRec* t : gTps) result |= CopyLinInList(t->cond, srcLin, newLin);
  return result;
}

void DelTpLins(int lin) {
  for (TpRec* t : gTps) {
    if (t->cond.empty()) continue;
    const int n = LinCondDelLin(t->cond.data(), (int)t->cond.size(), (uint32_t)lin, 0);
    if (n >= 0 && n <= (int)t->cond.size()) t->cond.resize((size_t)n);
    // Resizing to 0 keeps the memory; swapping with an empty vector gives it back.
    if (t->cond.empty()) std::vector<uint32_t>().swap(t->cond);
  }
}

//--- Lookups

int GetTpAnz() { return (int)gTps.size(); }

int GetTpNr(int x, int y, int z) {
  TpRec* t = FindTpAtPos(x, y, z, nullptr);
  return t ? t->nr : -1;
}

// The 2 returned for a cell without a Tp is also a possible form, so this answer cannot tell
// whether a Tp is there.
int GetTpPosVal(int x, int y, int z) {
  int i;
  TpRec* t = FindTpAtPos(x, y, z, &i);
  return t ? t->pos[i].form : 2;
}

int IsTpSym(uint32_t code, int* lo, int* hi) {
  uint32_t c = code & ~0x4000u;
  // Bit 0x4000 is ignored for the group, and the low nine bits must be 152..159. Code 0x0098
  // allows forms 0..18, while 0x1898 and 0x5898 both fall in 6144..8191 and allow 0..2. On 0 the
  // limits are not written.
  if (code >= 0x7908 || c >= 0x3200 || (code & 0x1FF) < 152 || (code & 0x1FF) > 159) return 0;
  if (lo) *lo = 0;
  if (hi) *hi = (c >= 6144 && c <= 8191) ? 2 : 18;
  return 1;
}

int TpFormHasSign(int form) { return (form >= 1 && form <= 9) || (form >= 15 && form <= 18); }

int GetTp(int x, int y, int z, unsigned char* slots, uint32_t* cond, int* condLen, int* posCountM1, int* nr,
          uint32_t* sigElem, int32_t* speed, WeekTime* reset, int* maxA, int* aCount, uint32_t* dirs, uint32_t* flags,
          wchar_t* name) {
  int i;
  const TpRec* t = FindTpAtPos(x, y, z, &i);
  if (!t) return -1;
  if (slots) {
    static const unsigned char kNone[] = {127, 255, 0};
    SaZeitSplit(t->sched.empty() ? kNone : t->sched.data(), slots);
  }
  // The condition is copied whole and no buffer size is passed, so cond must have room for the
  // longest one. With an empty condition it is not written, and condLen tells so.
  if (cond && !t->cond.empty()) memcpy(cond, t->cond.data(), t->cond.size() * sizeof(uint32_t));
  if (condLen) *condLen = (int)t->cond.size();
  if (posCountM1) *posCountM1 = t->count - 1;
  if (nr) *nr = t->nr;
  if (sigElem) *sigElem = t->pos[i].sigElem;
  if (speed) *speed = t->speed;
  if (reset) memcpy(reset, t->reset, sizeof t->reset);
  if (maxA) *maxA = t->maxA;
  if (aCount) *aCount = t->aCount;
  if (dirs) *dirs = t->pos[i].dirs;
  if (flags) *flags = t->flags;
  if (name) StrCpy(name, t->name);
  return (int)t->flags;
}

int GetTpPos(int nr, int index, int* x, int* y, int* z, int* order) {
  TpRec* t = FindTpByNr(nr);
  if (!t) return 1;
  if (index < 0 || index >= t->count) return 3;
  const TpPosRec& p = t->pos[index];
  if (x) *x = p.x;
  if (y) *y = p.y;
  if (z) *z = p.z;
  if (order) *order = p.order;
  return 0;
}

int GetTpPosByName(const wchar_t* name, int* x, int* y, int* z) {
  TpRec* t = FindTpByName(name);
  if (!t) return 1;
  return GetTpPos(t->nr, 0, x, y, z, nullptr);
}

// The pointer leads into the record itself. A later DelTpPos may shift another position into that
// slot or free the record, so it must not be kept across changes.
const TpPosRec* GetTpPosRec(int x, int y, int z) {
  int i;
  TpRec* t = FindTpAtPos(x, y, z, &i);
  return t ? &t->pos[i] : nullptr;
}

int GetTpListA(int x, int y, int z, uint32_t* listA, int* aCount, int* maxA) {
  TpRec* t = FindTpAtPos(x, y, z, nullptr);
  if (!t) return -1;
  if (listA) memcpy(listA, t->listA, sizeof t->listA);
  if (aCount) *aCount = t->aCount;
  if (maxA) *maxA = t->maxA;
  return (int)t->flags;
}

int NextTpNr() {
  int n = (int)gTps.size();
  if (n >= TP_MAX) return 0;
  // The search starts behind the count and wraps from TP_MAX to 1. With numbers 1, 2, 4 in use it
  // tries 4, then takes 5. It ends because fewer than TP_MAX records cannot occupy every number.
  for (int nr = n + 1;; nr = nr >= TP_MAX ? 1 : nr + 1)
    if (!FindTpByNr(nr)) return nr;
}

int MakeTpName(wchar_t* out) {
  out[0] = 0;
  int nr = NextTpNr();
  if (nr == 0) return 1;
  char buf[32];
  wchar_t w[32];
  snprintf(buf, sizeof buf, "        TP_%05u", (unsigned)nr);
  for (int i = 0;; i++)
    if (!(w[i] = (wchar_t)(unsigned char)buf[i])) break;
  // The number is free, but its name may have been given to another Tp, so suffixes 00 to 99 are
  // tried next. If all are taken the answer is 1 and out stays empty.
  if (!FindTpByName(w)) return StrCpy(out, w), 0;
  for (int k = 0; k < 100; k++) {
    snprintf(buf, sizeof buf, "     TP_%05u_%02u", (unsigned)nr, (unsigned)k);
    for (int i = 0;; i++)
      if (!(w[i] = (wchar_t)(unsigned char)buf[i])) break;
    if (!FindTpByName(w)) return StrCpy(out, w), 0;
  }
  return 1;
}

int StepTpName(const wchar_t* name, wchar_t* out, int n) {
  int count = (int)gTps.size();
  if (count == 0) {
    StrCpy(out, name);
    return 1;
  }
  TpRec* t = FindTpByName(name);
  int at = 0;
  if (t) {
    for (int i = 0; i < count; i++)
      if (gTps[i] == t) at = i;
    // Brings the step into 0..count-1 for either sign: with 5 Tps, 7 gives 2 and -7 gives 5 - 2 =
    // 3. An unknown name skips this and yields the first Tp.
    int step = n > 0 ? n % count : (count + n % count) % count;
    at = (at + step) % count;
  }
  StrCpy(out, gTps[at]->name);
  return 0;
}

//--- Changes

int SetTpDat(int x, int y, int z, TpDat* d) {
  wchar_t tok[TP_NAME_MAX + 1];
  if (int rc = CheckDat(d, tok)) return rc;
  TpStore s{};
  int idx;
  TpRec* old = FindTpAtPos(x, y, z, &idx);
  if (old) {
    // SetTp overwrites these values, so what the cell already holds is carried over.
    s.zug = old->pos[idx].zug;
    s.arrival = old->pos[idx].arrival;
    // As it is (positive): a position that moves to another Tp joins the end of that queue.
    s.order = old->pos[idx].order;
    memcpy(s.listA, old->listA, sizeof s.listA);
  } else {
    for (uint32_t& a : s.listA) a = 0xFFFFFFFFu;
  }
  memcpy(s.reset, d->reset, sizeof s.reset);
  s.maxA = d->maxA;
  s.aCount = d->aCount;
  s.sigElem = d->sigElem;
  s.speed = d->speed;
  s.form = d->form;
  s.dirs = d->dirs;
  s.flags = d->flags;
  s.name = tok;
  const int rc = SetTp(x, y, z, s, nullptr);
  if (rc == 0) MarkTpLabels();
  return rc;
}

int SetTpAll(int x, int y, int z, TpDat* d) {
  wchar_t tok[TP_NAME_MAX + 1];
  if (int rc = CheckDat(d, tok)) return rc;
  int idx;
  TpRec* t = FindTpAtPos(x, y, z, &idx);
  if (!t) return 21;
  // The Tp is renamed with all its positions, where SetTpDat would move just this position to the
  // Tp of the other name. A name held by another Tp is therefore refused.
  TpRec* other = FindTpByName(tok);
  if (other && other != t) return 25;
  t->flags = d->flags;
  t->speed = d->speed;
  t->aCount = d->aCount;
  t->maxA = d->maxA;
  memcpy(t->reset, d->reset, sizeof t->reset);
  t->pos[idx].dirs = d->dirs;
  t->pos[idx].form = d->form;
  t->pos[idx].sigElem = d->sigElem;
  RenameTpRec(t, tok);
  MarkTpLabels();
  return 0;
}

int DelTpPos(int x, int y, int z) {
  int idx;
  TpRec* t = FindTpAtPos(x, y, z, &idx);
  if (!t) return 1;
  if (t->count > 1) {
    // Only a position with a line holds a place in the queue. Its order must be read before the
    // shift below overwrites the slot.
    if (t->pos[idx].zug.line) CloseTpOrder(t, t->pos[idx].order);
    for (int i = idx; i + 1 < t->count; i++) t->pos[i] = t->pos[i + 1];
    t->count--;
    return 0;
  }
  // The last position takes the Tp with it, including condition, schedule and number; pointers to
  // the record are invalid afterwards.
  Unlink(t);
  FreeTp(t);
  return 0;
}

int SetTpPosVal(int x, int y, int z, int form) {
  int idx;
  TpRec* t = FindTpAtPos(x, y, z, &idx);
  if (!t) return 1;
  t->pos[idx].form = form;
  return 0;
}

int CheckTpSched(const unsigned char* sched, int len) {
  if (len == 0) return 0;
  if (len < 0 || len > TP_SCHED_MAX) return 3;
  return sched && SaZeitCheck(sched, len) >= 0 ? 0 : 4;
}

int SetTpLinSched(int nr, int condLen, int schedLen, const unsigned char* sched, const uint32_t* cond) {
  TpRec* t = FindTpByNr(nr);
  if (!t) return 1;
  // A condition or schedule the layout file would refuse is not stored: the layout could no longer be
  // saved and loaded whole. It answers 1, the failure every caller knows (each takes any answer but 0 as
  // "not stored", and the Tp is unchanged as after a failed copy).
  if (condLen < 0 || condLen > LINCOND_MAX || (condLen > 0 && (!cond || LinCondCheck(cond, condLen, NV_CURRENT))) ||
      CheckTpSched(sched, schedLen))
    return 1;
  // Both copies are built before either is swapped in, so running out of memory leaves the Tp with
  // its old condition and schedule.
  std::vector<uint32_t> c;
  std::vector<unsigned char> s;
  try {
    if (condLen > 0 && cond) c.assign(cond, cond + condLen);
    if (schedLen > 0 && sched) s.assign(sched, sched + schedLen);
  } catch (...) {
    return 1;
  }
  t->cond.swap(c);
  t->sched.swap(s);
  // Must follow the swap, as NextDue reads the schedule from the record.
  t->due = NextDue(t, &t->dueB);
  return 0;
}

int SetTpLinSchedSlots(int x, int y, int z, unsigned char* slots, const uint32_t* cond, int condLen) {
  TpRec* t = FindTpAtPos(x, y, z, nullptr);
  if (!t) return 2;
  std::vector<unsigned char> buf;
  try {
    buf.resize((size_t)7 * SAZEIT_SLOT);
  } catch (...) {
    return 1;
  }
  int len = SaZeitMerge(slots, buf.data());
  return SetTpLinSched(t->nr, condLen, len, buf.data(), cond) ? 1 : 0;
}

namespace {

// Without the exact flag a form stands for its pair (the same symbol with and without its sign).
void FormPair(int f, int* a, int* b) {
  // The form without the sign comes first: 10 and 2 both give a = 10, b = 2, while an unlisted
  // form such as 7 gives 7 for both.
  static const int kPairs[][2] = {{0, 1}, {10, 2}, {11, 3}, {12, 4}, {13, 5}};
  for (const auto& p : kPairs)
    if (f == p[0] || f == p[1]) {
      *a = p[0];
      *b = p[1];
      return;
    }
  *a = *b = f;
}

}  // namespace

int ReplaceTpForms(int x1, int y1, int z1, int x2, int y2, int z2, int exact, uint32_t dirMask, uint32_t code,
                   uint32_t classMask, int from, int to) {
  uint32_t g = 0, g2 = 0;
  if (!classMask) {
    if (code > 0x3907) return -1;
    g = code & ~0x1FFu;
    g2 = SymMirrorGroup(g);
  }
  int fa = from, fb = from, ta = to, tb = to;
  if (!exact) {
    FormPair(from, &fa, &fb);
    FormPair(to, &ta, &tb);
  }
  int changed = 0;
  for (TpRec* t : gTps)
    for (int i = 0; i < t->count; i++) {
      TpPosRec& p = t->pos[i];
      if ((p.form != fa && p.form != fb) || !InBox3D(p.x, p.y, p.z, x1, y1, z1, x2, y2, z2)) continue;
      uint32_t c = GetCellCode(p.x, p.y, p.z);
      if (!SymReplaceMatch(c, dirMask, classMask, g, g2)) continue;
      // Keeps the sign state within a pair: replacing 0 by 11 without the exact flag turns 0 into
      // 11 and 1 into 3.
      int nf = exact ? to : (p.form == fa ? ta : tb);
      int lo, hi;
      // Old and new form must both suit the symbol at the cell; where forms end at 2, a change
      // from 0 to 11 is skipped and not counted.
      if (!IsTpSym(c, &lo, &hi) || p.form < lo || p.form > hi || nf < lo || nf > hi) continue;
      if (nf != p.form) {
        p.form = nf;
        changed++;
      }
    }
  return changed;
}

void ClearTpSigRef(uint32_t n) {
  for (TpRec* t : gTps)
    for (int i = 0; i < t->count; i++)
      if (t->pos[i].sigElem == n) t->pos[i].sigElem = 0;
}
