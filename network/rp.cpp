/** @file rp.cpp Rp points: the store, the train query with its question, the chunk and the hooks. */
#include "network/rp.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <new>

#include "network/cellhash.h"
#include "network/condtxt.h"
#include "network/lin16.h"
#include "network/lincond.h"
#include "network/listout.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "network/wei.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numscan.h"
#include "platform/hookwire.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "network/dispflags.h"
#include "network/edflags.h"

namespace {

const uint32_t kTag = ChunkTag('R', 'N', 'G', 'P');

// Owns the points, found by cell through Find and walked from head through next. The list order is
// also the order in which SaveRp writes and ExportRp and RpReport list them.
CellHash<RpRec> gStore;
// The point IterRp answered last, from which its next step goes on. FreeRec resets it, so it never
// points to a deleted record.
RpRec* gIter = nullptr;  // IterRp
// Stands in while no hook is installed, so that RpAsk can call gAsk without a null test.
int AskClosed(const RpAskInfo*) { return 0; }
RpAskFn gAsk = AskClosed;

// Both line lists lie at the front of the words, so this is the length of one run covering them
// and also the offset of the first pair list.
int LineWords(const RpRec* r) { return r->len[0] + r->len[1]; }
// Where list i (0 L1, 1 L2, 2 D1, 3 D2) starts in the words.
int ListAt(const RpRec* r, int i) {
  // The lists lie end to end without gaps, so a start is the sum of the lengths before it: with
  // lengths 5, 3, 2, 4 list 2 starts at word 8 and list 0 at word 0.
  int at = 0;
  for (int k = 0; k < i; k++) at += r->len[k];
  return at;
}

// Only deletes the record. It must be out of the store already, as DelRpAt sees to with Unlink, or
// be handed over by the store itself in Clear and DelBox.
void FreeRec(RpRec* r) {
  if (r == gIter) gIter = nullptr;
  delete r;
}

// A new point at the list's tail with the defaults; null when full or out of memory.
RpRec* CreateRp(int x, int y, int z, int type, uint32_t dirs, int kind) {
  // The same bound as the reader's, so a chunk never holds more points than LoadRp accepts.
  if (gStore.count >= RP_MAX) return nullptr;
  RpRec* r = new (std::nothrow) RpRec{};
  if (!r) return nullptr;
  r->x = x, r->y = y, r->z = z;
  r->type = type;
  r->dirs = dirs;
  r->kind = kind;
  r->time1 = 30, r->time2 = 15, r->time3 = 15;
  gStore.LinkAfter(r, gStore.tail);
  return r;
}

// The lists and values of SetRpData without the checks; the point goes to the tail. False when memory ran
// out (then it keeps its lists and values).
struct RpValues {
  uint32_t flags, action;
  int32_t count, time1, time2, time3, wait;
};
bool SetRpDat(RpRec* r, const int* lens, const uint32_t* words, const RpValues& v) {
  bool ok = true;
  // The point is taken out and linked again at the tail, on failure too, so it stays in the store.
  // A loop over the list that calls this must fetch next beforehand, as CopyRpLin does.
  gStore.Unlink(r);
  try {
    const int n = lens[0] + lens[1] + lens[2] + lens[3];
    // The copy is the one step that can throw, and it is made before the record changes. After a
    // failure the old words, lengths and values still fit together.
    std::vector<uint32_t> w(words, words + n);
    r->words.swap(w);
    for (int i = 0; i < 4; i++) r->len[i] = lens[i];
    r->flags = v.flags, r->action = v.action, r->count = v.count;
    r->time1 = v.time1, r->time2 = v.time2, r->time3 = v.time3, r->wait = v.wait;
  } catch (...) {
    ok = false;
  }
  gStore.LinkAfter(r, gStore.tail);
  return ok;
}

// Edits list i (0..3) in place with fn (list, length) giving its new length; the lists behind it close up.
template <class Fn>
void EditList(RpRec* r, int i, Fn fn) {
  // The edit can only shorten a list. With lengths 4, 3, 0, 2 and a result of 1 for list 0, words
  // 1 to 3 are erased and list 1 then starts at word 1.
  if (r->len[i] < 1) return;
  const int at = ListAt(r, i);
  uint32_t* w = r->words.data() + at;
  const int n = fn(w, r->len[i]);
  // A negative result or one that is not shorter leaves the words' layout and the length as they
  // are.
  if (n < 0 || n >= r->len[i]) return;
  r->words.erase(r->words.begin() + at + n, r->words.begin() + at + r->len[i]);
  r->len[i] = n;
}

// lo and hi are read only after IsRpSym answered 1, which is when it has filled them.
bool InKindRange(uint32_t code, int kind) {
  int lo, hi;
  return IsRpSym(code, &lo, &hi) && kind >= lo && kind <= hi;
}

// The automatic decision; consumes the one-shot flags.
uint32_t Decide(RpRec* p, const RpZug* t, uint32_t* lin, uint32_t* number, int32_t* count, int32_t* time2,
                int32_t* time3, int32_t* time1, int32_t* wait) {
  // The flags are copied first and both cleared at once: they work for one decision only. With
  // both set, skip wins and force is used up with it.
  const uint32_t f = p->flags;
  p->flags &= ~(RPF_SKIP | RPF_FORCE);
  if (f & RPF_SKIP) return 0;
  *lin = t->lin, *number = 0;
  *count = p->count, *time2 = p->time2, *time3 = p->time3, *time1 = p->time1, *wait = p->wait;
  // Bit 0 is added so that a hit is non-zero even for a point whose action is 0; the answer 0
  // means that the point does not act.
  const uint32_t acts = p->action | 1;
  if (f & RPF_FORCE) return acts;
  const uint32_t* w = p->words.data();
  // The order of the tests is the precedence: D1 excludes, D2 accepts, then L1 excludes and L2
  // accepts, and the type decides last. The depot lists count only for a train with state bit 0
  // set.
  if (t->state & 0x1) {
    const uint32_t* d1 = w + ListAt(p, 2);
    if (DepGlListHas(d1, p->len[2], t->destDepot, t->destTrack) == 1) return 0;
    if (DepGlListHas(d1 + p->len[2], p->len[3], t->destDepot, t->destTrack) == 1) return acts;
  }
  // The lists are matched with copies: the point never changes the train itself.
  uint32_t cLin = t->lin, cNumber = t->number, cA = t->state, cB = t->stateB, cKind = t->kind, cCat = t->category;
  LinCondVals v{};
  v.lin = &cLin, v.number = &cNumber, v.stateA = &cA, v.stateB = &cB, v.kind = &cKind, v.category = &cCat;
  v.fzgFlags = &t->fzgFlags, v.length = &t->length, v.count = &t->count;
  if (EvalLinCond(w, p->len[0], &v) == 1) return 0;
  // The copies are filled again because evaluating L1 may have changed them. v holds their
  // addresses and so needs no new setup.
  cLin = t->lin, cNumber = t->number, cA = t->state, cB = t->stateB, cKind = t->kind, cCat = t->category;
  if (EvalLinCond(w + p->len[0], p->len[1], &v) == 1) {
    *lin = cLin ? cLin : t->homeLine;
    *number = cNumber;
    return acts;
  }
  // With no list deciding, a point of type RP_ALL acts on the train, while RP_SELECTED acts only
  // on trains that D2 or L2 names.
  return p->type == RP_ALL ? acts : 0;
}

// The question to a train under manual control; r is the automatic decision.
uint32_t RpAsk(const RpZug* t, uint32_t d, uint32_t r, const RpRec* p) {
  const uint32_t a = p->action;
  // Action bit 0x40 cannot be carried out on a train whose count is below 2 or that has bit 0x4 in
  // stateB.
  const bool blocked = (a & 0x40) && (t->count < 2 || (t->stateB & 0x4));
  RpAskInfo info{};
  info.x = p->x, info.y = p->y, info.z = p->z;
  info.dir = d;
  // A train on the cell hides the symbol behind its marker; GetCellCode gives the symbol under it.
  info.code = GetCellCode(p->x, p->y, p->z);
  info.kind = p->kind;
  // Bit 0x80 enables the action only when 0x40 is absent: action 0x80 is offered, 0x40 is offered
  // unless blocked, and 0xC0 while blocked is not.
  info.actEnabled = ((a & 0x40) && !blocked) || ((a & 0x80) && !(a & 0x40));
  info.actText = (a & 0x80) && !(a & 0x40) ? 15524 : 15523;
  // The preselected answer mirrors the automatic decision: r = 0 gives RP_ASK_NONE, r = 0x81 gives
  // RP_ASK_ACT, and r = 0x41 while blocked gives RP_ASK_LIGHT.
  info.focus = r == 0 ? RP_ASK_NONE : ((r & 0xC0) && !blocked) ? RP_ASK_ACT : RP_ASK_LIGHT;
  // The answer replaces the automatic decision; a value not listed here keeps r. Stopping changes
  // the run mode before RP_USER_STOP goes back to the caller.
  switch (gAsk(&info)) {
    case RP_ASK_NONE: return 0;
    case RP_ASK_LIGHT: return blocked ? a : (a & 0x200) | 0x101;
    case RP_ASK_ACT: return a;
    case RP_ASK_STOP: SetRunMode(1); return RP_USER_STOP;
    default: return r;
  }
}

}  // namespace

//--- Protocol steps

int RpInit() {
  RpClear();
  return 0;
}

// Unlike DelRpAt this does not mark the layout as modified, so LoadRp and the start can use it.
void RpClear() {
  gStore.Clear(FreeRec);
  gIter = nullptr;
}

void RpExit() { RpClear(); }

// Null brings AskClosed back instead of being stored. The previous hook is returned, so a caller
// can put it back later.
RpAskFn SetRpAskHook(RpAskFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  RpAskFn old = gAsk;
  gAsk = fn ? fn : AskClosed;
  return old;
}

//--- Store

int GetRpAnz() { return gStore.count; }

// Null when the cell has no point. The pointer ends with the point: DelRpAt frees the record, and
// SetRp puts a new one in its place.
RpRec* FindRp(int x, int y, int z) { return gStore.Find(x, y, z); }

int IsRpSym(uint32_t code, int* lo, int* hi) {
  // The flag 0x4000 is taken off only for the range test below, so a flagged symbol gets the same
  // kinds as the plain one.
  const uint32_t plain = code & ~0x4000u;
  if (!IsKindSym(code, 192, 199)) return 0;
  if (lo) *lo = 0;
  // Symbols 0x1800..0x1FFF know kind 0 only, the others kinds 0 to 3. The outs may be null and
  // stay unwritten when the code is no symbol of a point.
  if (hi) *hi = plain >= 6144 && plain <= 8191 ? 0 : 3;
  return 1;
}

int GetRpKind(int x, int y, int z, int raw) {
  const RpRec* r = gStore.Find(x, y, z);
  if (!r) return 0;
  // A marker point, while their display is off, answers 100 or 101 by the low bit of its kind:
  // kind 3 gives 101. A caller that needs the stored kind passes raw.
  if (!raw && (r->flags & RPF_MARKER) && !GetShowRangp()) return 100 + (r->kind & 1);
  return r->kind;
}

int SetRpKind(int x, int y, int z, int kind) {
  RpRec* r = gStore.Find(x, y, z);
  if (!r) return 1;
  r->kind = kind;
  return 0;
}

int IterRp(int* x, int* y, int* z, uint32_t* flags, uint32_t* dirs) {
  RpRec* r;
  // The walk is steered by *x: -1 starts at the head, -2 goes on behind the last answer, and any
  // other value looks up that cell. As a step overwrites *x with the position found, the caller
  // sets -2 again before the next one.
  if (*x == -1) r = gStore.head;
  else if (*x == -2) r = gIter ? gIter->next : nullptr;
  else r = gStore.Find(*x, *y, *z);
  if (!r) return 0;
  if (*x < 0) *x = r->x, *y = r->y, *z = r->z;
  if (flags) *flags = r->flags;
  if (dirs) *dirs = r->dirs;
  // Set after a lookup too, so a walk can go on from a given cell. If that point is deleted during
  // the walk the next step ends it, and if its lists are set it moves to the tail and the points
  // it passed over are missed.
  gIter = r;
  return r->type;
}

int DelRpAt(int x, int y, int z) {
  RpRec* r = gStore.Find(x, y, z);
  if (!r) return 0;
  gStore.Unlink(r);
  FreeRec(r);
  SetModified();
  return 1;
}

int CheckRpRec(int type, const int* lens, const uint32_t* words) {
  if (type != RP_SELECTED && type != RP_ALL) return 3;
  // Null lengths ask about the type alone, which LoadRp and ImportRp use before they have lists to
  // check.
  if (!lens) return 0;
  for (int i = 0; i < 4; i++)
    if (lens[i] < 0 || lens[i] > LINCOND_MAX) return 3;
  // The lengths were checked above, since the second list is found through the first one's. Only
  // the line lists have their content checked; for the pair lists the length is the whole test.
  if (LinCondCheck(words, lens[0], NV_CURRENT) || LinCondCheck(words + lens[0], lens[1], NV_CURRENT)) return 3;
  return 0;
}

int SetRp(int x, int y, int z, int kind, uint32_t dirs, int type) {
  // Deleting first keeps one point per cell and makes room, so a point can be replaced even when
  // the store is full.
  DelRpAt(x, y, z);
  if (!CreateRp(x, y, z, type, dirs, kind)) return 1;
  SetModified();
  return 0;
}

int SetRpData(int x, int y, int z, const uint32_t* words, uint32_t flags, int32_t time1, int32_t time3, int32_t time2,
              int32_t wait, int32_t count, uint32_t action, int d2, int d1, int l2, int l1) {
  RpRec* r = gStore.Find(x, y, z);
  if (!r) return 2;
  if (r->type != RP_SELECTED && r->type != RP_ALL) return 3;
  // The parameters name the lists backwards, but the words must lie in the order L1, L2, D1, D2.
  // Answers are 2 for no point, 3 for a wrong type and 1 for bad lengths, absent words or no
  // memory.
  const int lens[4] = {l1, l2, d1, d2};
  for (int n : lens)
    if (n < 0 || n > LINCOND_MAX) return 1;
  // Null words are accepted only when all four lists are empty.
  if (!words && lens[0] + lens[1] + lens[2] + lens[3] > 0) return 1;
  if (!SetRpDat(r, lens, words, RpValues{flags, action, count, time1, time2, time3, wait})) return 1;
  SetModified();
  return 0;
}

int GetRpData(int x, int y, int z, int32_t* time1, int32_t* time3, int32_t* time2, int32_t* wait, int32_t* count,
              uint32_t* action, const uint32_t** list, int which) {
  const RpRec* r = gStore.Find(x, y, z);
  if (!r) return 0;
  if (time1) *time1 = r->time1;
  if (time3) *time3 = r->time3;
  if (time2) *time2 = r->time2;
  if (wait) *wait = r->wait;
  if (count) *count = r->count;
  if (action) *action = r->action;
  // An unknown list name still fills the values and then answers 0, so a caller can ask for the
  // values alone. 0 therefore stands for no point, no such list or an empty list.
  const int i = which == RP_L1 ? 0 : which == RP_L2 ? 1 : which == RP_D1 ? 2 : which == RP_D2 ? 3 : -1;
  if (i < 0) return 0;
  // Points into the record's own words and is good only until the lists are changed or the point
  // is deleted.
  if (list) *list = r->words.data() + ListAt(r, i);
  return r->len[i];
}

int SetRpKindInBlock(int x1, int y1, int z1, int x2, int y2, int z2, int oldKind, int newKind, int keep,
                     uint32_t dirMask, uint32_t code, uint32_t classMask) {
  uint32_t base = 0, partner = 0;
  // A class mask replaces the comparison by code altogether; code is then neither checked nor
  // used.
  if (!classMask) {
    if (code > 14599) return -1;
    base = code & ~0x1FFu;
    // Most symbol groups come in pairs that differ in bit 0x200, and both are taken: code 0x2045
    // gives base 0x2000 and partner 0x2200. Groups 0x1000..0x1BFF and those from 0x3000 stand
    // alone, so there the partner equals the base.
    partner = (base >= 4096 && base <= 7167) || base >= 12288 ? base : base ^ 0x200;
  }
  int changed = 0;
  for (RpRec* r = gStore.head; r; r = r->next) {
    // Without keep, both kinds of an even and odd pair match: oldKind 2 takes points of kind 2 and
    // 3. With keep only the exact kind does.
    if (r->kind != oldKind && (keep || r->kind != (oldKind ^ 1))) continue;
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    const uint32_t c = GetCellCode(r->x, r->y, r->z);
    // The low three bits of the symbol code select the bit in the mask: a code ending in 5 needs
    // 0x20.
    if (!(dirMask & (1u << (c & 7)))) continue;
    const uint32_t b = c & ~0x1FFu;
    if (classMask ? !(classMask & (1u << GetCodeKlasse((CellCode)c))) : (b != base && b != partner)) continue;
    // Without keep the low bit of the point's kind survives: newKind 2 turns kind 1 into 3 and
    // kind 0 into 2.
    const int k = keep ? newKind : (r->kind & 1) ? newKind | 1 : newKind & ~1;
    // Old and new kind must both fit the symbol. A point on symbol 0x1800..0x1FFF, which has kind
    // 0 only, is passed over when the new kind is 2.
    if (!InKindRange(c, r->kind) || !InKindRange(c, k)) continue;
    r->kind = k;
    changed++;
  }
  return changed;
}

//--- Simulation

uint32_t RpEval(const RpZug* t, int x, int y, uint32_t dir, int z, uint32_t* lin, uint32_t* number, int32_t* count,
                int32_t* time2, int32_t* time3, int32_t* time1, int32_t* wait) {
  RpRec* p = gStore.Find(x, y, z);
  // A train coming from a direction the point does not serve leaves the one-shot flags untouched,
  // as Decide is not reached.
  if (!p || !(dir & p->dirs)) return 0;
  // Decide runs for a train under manual control as well: it uses up the one-shot flags, and its
  // result sets the preselected answer of the question.
  const uint32_t r = Decide(p, t, lin, number, count, time2, time3, time1, wait);
  return (t->state & 0x200) ? RpAsk(t, dir, r, p) : r;
}

//--- Layout file

int SaveRp() {
  int rc;
  if ((rc = WriteChunkHead(kTag, (uint32_t)gStore.count))) return rc;
  for (const RpRec* r = gStore.head; r; r = r->next) {
    if ((rc = WriteXYZ(r->x, r->y, r->z)) || (rc = FileWriteByte((uint8_t)r->type)) ||
        (rc = FileWriteU16((uint16_t)r->dirs)) || (rc = FileWriteU32((uint32_t)r->kind)))
      return rc;
    // LoadRp reads these eleven values by index, so the order is part of the file form: four
    // lengths, flags, action, count, times 1 to 3, wait.
    const uint32_t v[] = {(uint32_t)r->len[0], (uint32_t)r->len[1], (uint32_t)r->len[2], (uint32_t)r->len[3],
                          r->flags, r->action, (uint32_t)r->count, (uint32_t)r->time1, (uint32_t)r->time2,
                          (uint32_t)r->time3, (uint32_t)r->wait};
    for (uint32_t w : v)
      if ((rc = FileWriteU32(w))) return rc;
    // The words carry no count of their own; the reader takes the sum of the four lengths, which
    // CheckRpSaved compares with the size beforehand.
    for (uint32_t w : r->words)
      if ((rc = FileWriteU32(w))) return rc;
  }
  return 0;
}

namespace {

/** What a point must hold to be written and read back as it is: the reader's rules and the file's widths. */
int CheckRpSaved(const RpRec* r) {
  if (int rc = CheckXYZ(r->x, r->y, r->z)) return rc;
  // The reader keeps the low 8 bits of the stored directions.
  if (r->dirs > 0xFF) return 3;
  int total = 0;
  // Negative lengths count as 0 here, so that one cannot cancel out another list's length;
  // CheckRpRec then refuses them.
  for (int n : r->len) total += n < 0 ? 0 : n;
  if ((size_t)total != r->words.size()) return 3;
  return CheckRpRec(r->type, r->len, r->words.data());
}

// The lists of a point as files 0x375A..0x3834 kept them (16-bit words), converted; the values with them.
int ReadRp16(Lin16Lists* l, uint32_t* words, int* lens, uint32_t* v) {
  uint16_t w[10];
  int rc;
  for (uint16_t& x : w)
    if ((rc = FileReadU16(&x))) return rc;
  // e1, e2, p1, p2, dropped, action, count, time 1, time 2 and 3, wait; a dropped word follows.
  Lin16Clear(l);
  l->e[0] = w[0], l->e[1] = w[1], l->p[0] = w[2], l->p[1] = w[3];
  const int16_t count = (int16_t)w[6];
  // The count is widened through a signed 16-bit value, so 0xFFFF becomes -1 and not 65535; its
  // sign matters. These files have no flags and a single word for times 2 and 3.
  v[4] = 0, v[5] = w[5], v[6] = (uint32_t)(int32_t)count, v[7] = w[7], v[8] = w[8], v[9] = w[8], v[10] = w[9];
  uint16_t dropped;
  if ((rc = FileReadU16(&dropped))) return rc;
  for (int i = 0; i < l->e[0] + l->e[1]; i++)
    if ((rc = ReadLin16Entry(l, 0xC000))) return rc;
  for (int i = 0; i < l->p[0] + l->p[1]; i++)
    if ((rc = ReadLin16Pair(l))) return rc;
  int32_t len6[6];
  static uint32_t conv[6 * LINCOND_MAX];
  if (Lin16Convert(l, conv, len6)) return 4;  // read whole, but not convertible
  // Three line lists and three pair lists come back; a point has two of each.
  const int lines = len6[0] + len6[1] + len6[2];
  lens[0] = len6[0], lens[1] = len6[1], lens[2] = len6[3], lens[3] = len6[4];
  for (int i = 0; i < lens[0] + lens[1]; i++) words[i] = conv[i];
  for (int i = 0; i < lens[2] + lens[3]; i++) words[lens[0] + lens[1] + i] = conv[lines + i];
  return 0;
}

}  // namespace

int CheckRpRecords(int* rec) { return gStore.CheckAll(RP_MAX, CheckRpSaved, rec); }

int LoadRp(uint16_t fv, int trace) {
  if (fv < NV_RP_CHUNK) return 0;  // the points came with the switch chunk and stay
  if (trace >= 1) {
    wchar_t t[40];
    swprintf(t, 40, L"LoadRp fv=%xh", (unsigned)fv);
    Trace(t);
  }
  // This must stay behind the version test above, or it would throw away the points that came with
  // the switch chunk. When a later read fails, the points loaded up to then remain in the store.
  RpClear();
  uint32_t n;
  int rc;
  if (fv >= NV_U32_TAGS) {
    rc = ReadChunkHead(kTag, RP_MAX, &n);
    if (rc) return rc;
  } else {
    uint16_t tag;
    if ((rc = FileReadU16(&tag))) return rc;
    if (tag != 0x5052) return 3;  // "RP"
    if ((rc = FileReadU32(&n))) return rc;
    if (n > (uint32_t)RP_MAX) return 3;
  }
  if (trace >= 1) {
    wchar_t t[40];
    swprintf(t, 40, L"anzahl=%xh", (unsigned)n);
    Trace(t);
  }
  // Room for four lists of full length, static to keep it off the stack; each point overwrites it
  // and SetRpDat copies from it.
  static uint32_t words[4 * LINCOND_MAX];
  Lin16Lists* l16 = fv < NV_U32_TAGS ? new (std::nothrow) Lin16Lists : nullptr;
  if (fv < NV_U32_TAGS && !l16) return 4;
  // Frees the old-form lists on every way out of the loop below; for newer files the pointer is
  // null and deleting it does nothing.
  struct Free {
    Lin16Lists* p;
    ~Free() { delete p; }
  } freeL16{l16};
  for (uint32_t k = 0; k < n; k++) {
    int x, y, z;
    uint8_t type;
    uint16_t dirs = 0, w;
    uint32_t kind = 0, v[11];
    if ((rc = ReadXYZ(&x, &y, &z, fv))) return rc;
    if (fv < NV_WEI_NR_U32 && (rc = FileReadU16(&w))) return rc;
    if ((rc = FileReadByte(&type))) return rc;
    if (fv >= NV_RP_DIRS) {
      if ((rc = FileReadU16(&dirs))) return rc;
    } else {
      for (int i = 0; i < 3; i++)
        if ((rc = FileReadU16(&w))) return rc;
      // Older files lack the directions, so the symbol on the cell supplies one: a code ending in
      // 3 gives 0x08. The raster must therefore be loaded before this chunk.
      dirs = (uint16_t)(1u << (GetCellCode(x, y, z) & 7));
    }
    if (fv >= NV_WEI_POS && (rc = FileReadU32(&kind))) return rc;
    if (trace >= 2) {
      wchar_t t[80];
      swprintf(t, 80, L"x=%5d y=%5d z=%2d t=%2d b=%d", x, y, z, (int)type, (int)kind);
      Trace(t);
    }
    int lens[4];
    if (fv < NV_U32_TAGS) {
      if ((rc = ReadRp16(l16, words, lens, v))) return rc;
    } else {
      const bool hasTime3 = fv >= NV_RP_TIME3;
      for (int i = 0; i < 11; i++) {
        // Files without a third time take over the second, which index 8 has just read; nothing is
        // read for index 9.
        if (i == 9 && !hasTime3) {
          v[9] = v[8];
          continue;
        }
        if ((rc = FileReadU32(&v[i]))) return rc;
      }
      for (int i = 0; i < 4; i++) {
        if (v[i] > (uint32_t)LINCOND_MAX) return 3;  // refused before reading past the lists
        lens[i] = (int)v[i];
      }
      const int total = lens[0] + lens[1] + lens[2] + lens[3];
      for (int i = 0; i < total; i++)
        if ((rc = FileReadU32(&words[i]))) return rc;
    }
    // Kept from the file's rule rather than stored as it comes: no version writes a type other than 31 or 32
    // (the save refuses one), so such a byte marks a damaged chunk, and the point could not be set or saved.
    if ((rc = CheckRpRec(type, nullptr, nullptr))) return rc;
    // Once any list word was read, both line lists grow to the current time-window form (list 2 with the
    // number part when the point splits trains, an empty one included); the pairs move behind them.
    if (fv < NV_LINCOND_REPEAT && lens[0] + lens[1] + lens[2] + lens[3] > 0) {
      int32_t len4[4] = {lens[0], lens[1], lens[2], lens[3]};
      if (UpgradeListTimes(words, len4, 2, v[5] & 0x40 ? 2u : 0u)) return 4;
      for (int i = 0; i < 4; i++) lens[i] = len4[i];
    }
    // LinCondCheck is asked by the current version's rules, so this has to follow the upgrade of
    // the lists.
    if ((rc = CheckRpRec(type, lens, words))) return rc;
    RpRec* r = CreateRp(x, y, z, type, dirs & 0xFF, (int)kind);
    if (!r) return 4;
    const RpValues val{v[4], v[5], (int32_t)v[6], (int32_t)v[7], (int32_t)v[8], (int32_t)v[9], (int32_t)v[10]};
    if (!SetRpDat(r, lens, words, val)) return 4;
  }
  return 0;
}

//--- Line and depot-track hooks

int FindNextRpByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y,
                    int* z) {
  if (lin == 0) return 0;
  // One test over the joined line lists is enough. The pair lists are left out because their words
  // name depots and tracks, not lines.
  const RpRec* r = gStore.NextNaming(x1, y1, z1, x2, y2, z2, [lin](const RpRec* p) {
    return LinCondHasLin(p->words.data(), LineWords(p), (uint32_t)lin) == 1;
  });
  if (!r) return 0;
  if (name) name[0] = 0;  // points have no name
  gStore.CellOut(r, x, y, z);
  return 2;
}

int CountRpLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counters) return -1;
  for (const RpRec* r = gStore.head; r; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    // A point counts once per line however often its two lists name it. The counters are added to,
    // not cleared, so the caller sets their start values.
    for (int i = 0; i < n; i++)
      if (LinCondHasLin(r->words.data(), LineWords(r), (uint32_t)lins[i])) counters[i]++;
  }
  return 0;
}

int CopyRpLin(int srcLin, int newLin) {
  int result = 0;
  // A point whose lists grew is rebuilt as every change of its lists is, which puts it at the tail; the walk
  // ends with the last point there was, so it meets no point twice.
  RpRec* const last = gStore.tail;
  for (RpRec *r = gStore.head, *next = nullptr; r; r = next) {
    // Taken before SetRpDat can move r. With points A, B, C and A growing, the list becomes B, C,
    // A; the walk goes on with B and stops after C.
    next = r == last ? nullptr : r->next;
    // A point that already names the new line is skipped, so copying twice adds nothing.
    if (LinCondHasLin(r->words.data(), LineWords(r), (uint32_t)newLin)) continue;
    std::vector<uint32_t> lists[2];
    bool grew = false;
    try {
      for (int i = 0; i < 2; i++) {
        const int at = ListAt(r, i);
        lists[i].assign(r->words.begin() + at, r->words.begin() + at + r->len[i]);
        result |= CopyLinInList(lists[i], srcLin, newLin);
        grew |= (int)lists[i].size() > r->len[i];
      }
    } catch (...) {
      // Out of memory leaves this point's lists as they were; the walk goes on and the result
      // reports it.
      result = 1;
      continue;
    }
    if (!grew) continue;
    std::vector<uint32_t> words;
    try {
      words = lists[0];
      words.insert(words.end(), lists[1].begin(), lists[1].end());
      words.insert(words.end(), r->words.begin() + LineWords(r), r->words.end());  // the pairs, unchanged
    } catch (...) {
      result = 1;
      continue;
    }
    const int lens[4] = {(int)lists[0].size(), (int)lists[1].size(), r->len[2], r->len[3]};
    const RpValues v{r->flags, r->action, r->count, r->time1, r->time2, r->time3, r->wait};
    if (!SetRpDat(r, lens, words.data(), v)) result = 1;
  }
  return result;
}

// Works inside the words, so the points keep their places in the list. A point whose line lists
// become empty remains.
void DelRpLins(int lin) {
  for (RpRec* r = gStore.head; r; r = r->next)
    for (int i = 0; i < 2; i++)
      EditList(r, i, [lin](uint32_t* w, int n) { return LinCondDelLin(w, n, (uint32_t)lin, 1); });
}

void DelRpDepGl(int dep, int track) {
  for (RpRec* r = gStore.head; r; r = r->next)
    for (int i = 2; i < 4; i++)
      EditList(r, i, [=](uint32_t* w, int n) { return DepGlListDel(w, n, (uint32_t)dep, (uint32_t)track); });
}

// Pairs are rewritten in place and the lengths stay the same. DepGlListRenum takes the new track
// before the old one, the reverse of this function's order.
void RenumRpDepGl(int dep, int oldTrack, int newTrack) {
  for (RpRec* r = gStore.head; r; r = r->next)
    for (int i = 2; i < 4; i++)
      if (r->len[i] > 0)
        DepGlListRenum(r->words.data() + ListAt(r, i), r->len[i], (uint32_t)dep, (uint32_t)newTrack,
                       (uint32_t)oldTrack);
}

//--- Block text

namespace {

const TextId kTextProgress = 15720;
const int kLine = 200;  // the two value lines stay below 130 characters

}  // namespace

int ExportRp(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextProgress));
  int rc = PutCopyLine(L"RP_A");
  std::vector<wchar_t> text(COND_LINE_MAX);
  for (const RpRec* r = gStore.head; r && !rc; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    rc = PutCopyLine(ListFmt(L"%x,%x,%i,%u,%x,%x", (unsigned)r->x, (unsigned)r->y, (int)r->z, (unsigned)r->type,
                             (unsigned)r->dirs, (unsigned)r->kind).c_str());
    if (!rc)
      rc = PutCopyLine(ListFmt(L"%u,%u,%u,%u,%x,%x,%u,%u,%u,%u,%x", (unsigned)r->len[0], (unsigned)r->len[1],
                               (unsigned)r->len[2], (unsigned)r->len[3], (unsigned)r->action, (unsigned)r->count,
                               (unsigned)r->time1, (unsigned)r->time2, (unsigned)r->time3, (unsigned)r->wait,
                               (unsigned)r->flags).c_str());
    // An empty list writes no line; its length 0 in the value line tells ImportRp not to expect
    // one.
    for (int i = 0; i < 4 && !rc; i++) {
      if (r->len[i] < 1) continue;
      const uint32_t* w = r->words.data() + ListAt(r, i);
      if (i < 2)
        LinCondToText(text.data(), COND_LINE_MAX, w, 0, 0, r->len[i]);
      else
        LinNrListToText(text.data(), COND_LINE_MAX, w, 0, r->len[i]);
      rc = PutCopyLineFlat(text.data());
    }
  }
  return rc ? rc : PutCopyLine(L"RP_E");
}

int ImportRp(int dx, int dy, int dz) {
  FileProgressText(GetText(kTextProgress));
  wchar_t line[kLine + 1];
  int rc = GetPasteLine(kLine + 1, line);
  if (rc != 0 && rc != 1) return 4;
  std::vector<wchar_t> text(COND_LINE_MAX);
  std::vector<uint32_t> lists[4];
  for (auto& l : lists) l.resize(LINCOND_MAX);
  std::vector<uint32_t> words;
  int result = 0;
  for (;;) {
    if (GetPasteLine(kLine + 1, line) != 0) return 4;
    unsigned ux = 0, uy = 0, type = 0, dirs = 0, kind = 0;
    int z = 0;
    // A line that is not a position record ends the loop; the return below then accepts only RP_E,
    // and anything else counts as a damaged section.
    if (ScanRecordNumbers(line, L"%x,%x,%i,%u,%x,%x", &ux, &uy, &z, &type, &dirs, &kind) != 6) break;
    // The file keeps the directions in one byte: more is no copy of ours, and the record is damaged.
    if (dirs > 0xFF) return 4;
    // Every line of the point is read and checked before the layout changes: a section cut short leaves
    // no point behind.
    unsigned v[11];
    if (GetPasteLine(kLine + 1, line) != 0 ||
        ScanRecordNumbers(line, L"%u,%u,%u,%u,%x,%x,%u,%u,%u,%u,%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                          &v[7], &v[8], &v[9], &v[10]) != 11)
      return 4;
    int lens[4] = {};
    bool listFailed = false;
    for (int i = 0; i < 4; i++) {
      // The written length only tells whether a list line follows. The length used comes from
      // parsing the text.
      if (v[i] < 1) continue;
      if (GetPasteLine(COND_LINE_MAX, text.data()) != 0) return 4;
      int n = i < 2 ? ParseLinCondQuiet(text.data(), LCK_RP, lists[i].data())
                    : ParseDepGlListQuiet(text.data(), lists[i].data());
      if (n < 0 || n > LINCOND_MAX || (i < 2 && LinCondCheck(lists[i].data(), n, NV_CURRENT))) {
        // A list that cannot be read becomes empty, and reading goes on so that the following
        // lines stay in step. The point is still made, and the result gets bit 2.
        listFailed = true;
        n = 0;
      }
      lens[i] = n;
    }
    // The sums are taken in 64 bits so that a shift cannot wrap round into the raster: ux
    // 0xFFFFFFFF with dx 1 gives 0x100000000, which is refused, and not 0.
    const int64_t x = (int64_t)ux + dx, y = (int64_t)uy + dy, nz = (int64_t)z + dz;
    const bool inBox = CellInPasteBox(x, y, nz);
    // The type must be one the layout file takes back.
    const bool made = inBox && CheckRpRec((int)type, nullptr, nullptr) == 0;
    if (made && gStore.Find((int)x, (int)y, (int)nz)) DelRpAt((int)x, (int)y, (int)nz);  // one point per cell
    const bool created = made && CreateRp((int)x, (int)y, (int)nz, (int)type, dirs, (int)kind) != nullptr;
    if (!created) {
      // Without its point the cell is emptied, so no symbol stays behind alone. Outside the box
      // nothing is touched.
      if (inBox) ClrNetz((int)x, (int)y, (int)nz);
      result |= 1;
      continue;
    }
    words.clear();
    for (int i = 0; i < 4; i++) words.insert(words.end(), lists[i].begin(), lists[i].begin() + lens[i]);
    // The text has action and count before the times and the flags last, unlike the layout file.
    // SetRpData in turn takes time 3 before time 2 and the list lengths from last to first.
    if (SetRpData((int)x, (int)y, (int)nz, words.data(), v[10], (int32_t)v[6], (int32_t)v[8], (int32_t)v[7],
                  (int32_t)v[9], (int32_t)v[5], v[4], lens[3], lens[2], lens[1], lens[0]) ||
        listFailed)
      result |= 2;
  }
  return wcscmp(line, L"RP_E") == 0 ? result : 4;
}

//--- Block hooks

int MoveRpBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  gStore.MoveBox(x1, y1, z1, x2, y2, z2, dx, dy, dz);
  return 0;
}

int StretchRpBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  gStore.StretchBox(x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen);
  return 0;
}

int DelRpBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  // FreeRec is passed so that a running IterRp walk lets go of a point deleted here.
  gStore.DelBox(x1, y1, z1, x2, y2, z2, FreeRec);
  return 0;
}

//--- Report

namespace {

int ReportList(int label, const uint32_t* w, int len, bool pairs) {
  int rc = ListPutText(label);
  if (rc) return rc;
  if (len < 1) return ListPutText(15645);
  return pairs ? WriteDepGlListText(w, len) : WriteLinCondText(w, len);
}

int ReportItem(const RpRec* r, int info) {
  int rc = ListPut(ListFmt(L"%ls %5d,%5d,%+d\r\n", GetText(15640), r->x, r->y, r->z));
  const bool split = (r->action & 0x40) != 0, timed = (r->action & 0x82) != 0;
  if (!rc && split) {
    // Widened before the sign is dropped, as the absolute value of -2147483648 does not fit in 32
    // bits. The sign itself selects one of the two texts that follow.
    rc = ListPut(ListCounted(15650, (unsigned)std::abs((int64_t)r->count)));
    if (!rc) rc = ListPutText(r->count >= 0 ? 15651 : 15652);
  } else if (!rc) {
    rc = ListPutText(timed ? 15653 : 15654);
  }
  if (!rc) rc = ListPutText(r->type == RP_SELECTED ? 15657 : 15658);
  if (!rc) rc = ListPut(ListFmt(L"%ls %3d %ls", GetText(15660), r->wait, GetText(15663)));
  if (!rc && split) rc = ListPut(ListFmt(L"%ls %3d/%3d %ls", GetText(15661), r->time2, r->time3, GetText(15663)));
  // Action 0xC0 is both split and timed: its heading is the split one, yet this line with time 1
  // is written too.
  if (!rc && timed) rc = ListPut(ListFmt(L"%ls %3d %ls", GetText(15662), r->time1, GetText(15663)));
  const uint32_t* w = r->words.data();
  // The labels are in the order of the lists in the words, L1, L2, D1, D2; from index 2 on the
  // list is written as pairs.
  static const int kLabels[4] = {15641, 15642, 15646, 15648};
  for (int i = 0; i < 4 && !rc; i++) rc = ReportList(kLabels[i], w + ListAt(r, i), r->len[i], i >= 2);
  if (!rc && info) rc = ListCellText(r->x, r->y, r->z);
  return rc ? rc : FileWriteRule();
}

}  // namespace

int RpReport(int info) {
  int rc = ListPut(ListCounted(15680, (unsigned)gStore.count));
  if (!rc) rc = FileWriteRule();
  for (const RpRec* r = gStore.head; r && !rc; r = r->next) rc = ReportItem(r, info);
  return rc;
}
