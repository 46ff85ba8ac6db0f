/** @file sigfile.cpp The signal chunk of the layout file: "SIGS" with the installations, then "SIGE" with the elements. */
#include <climits>
#include <cwchar>
#include <set>
#include <vector>

#include "network/uhrstate.h"
#include "network/esclines.h"
#include "network/lin16.h"
#include "network/lincond.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/sig.h"
#include "network/netver.h"
#include "network/sigint.h"
#include "network/dep.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"
#include "platform/trace.h"

using namespace sigint;

namespace {

const uint32_t kTagSigs = ChunkTag('S', 'I', 'G', 'S');
const uint32_t kTagSige = ChunkTag('S', 'I', 'G', 'E');
const uint16_t kOldTag = 0x4953;  // the letters S I

// Bounds of what a file may claim before anything is allocated for it.
const uint32_t MAX_SCHED_BYTES = 7 * SAZEIT_SLOT;
// A description holds at most 10,000 characters, as the long-text editor and the block text carry it (a final
// 0 may count in the length): no version writes a longer one, so a longer one marks a damaged chunk, and a copy
// of its installation could not carry it whole.
const uint32_t MAX_DESC_CHARS = INFO_TEXT_MAX;

/** Whether a description of n stored characters is longer than an installation holds. */
bool DescTooLong(const wchar_t* desc, uint32_t n) {
  return n > MAX_DESC_CHARS || (desc && wcsnlen(desc, n) > size_t(INFO_TEXT_MAX - 1));
}
const uint32_t MAX_PAIR_WORDS = 4000;

/** Whether the element's condition names an installation that does not exist. */
bool NamesMissingAnl(const SigElemRec& e) {
  for (int i = 0; i < e.tokenCount; i++)
    if (e.tokens[i] >= 1 && e.tokens[i] <= SIG_NR_MAX && !FindSigAnl(e.tokens[i])) return true;
  return false;
}

//--- Writing

int WriteName(const wchar_t* name) {
  for (int i = 0; name[i]; i++)
    if (int rc = FileWriteU16((uint16_t)name[i])) return rc;
  return FileWriteU16(0);
}

int WriteWords(const uint32_t* w, int n) {
  for (int i = 0; i < n; i++)
    if (int rc = FileWriteU32(w[i])) return rc;
  return 0;
}

int WritePending(const SigPending& p, int32_t count) {
  int rc = FileWriteByte(p.hour);
  if (rc || p.hour == 255) return rc;
  if ((rc = FileWriteByte(p.minute)) || (rc = FileWriteByte(p.second)) || (rc = FileWriteByte(p.day))) return rc;
  return FileWriteU32((uint32_t)count);
}

int SaveAnl(const SigAnlRec* a) {
  int rc;
  if ((rc = FileWriteU32(a->nr)) || (rc = WriteName(a->name)) || (rc = FileWriteU32(a->flags)) ||
      (rc = FileWriteU32((uint32_t)a->count)) || (rc = FileWriteU32((uint32_t)a->max)) ||
      (rc = FileWriteU32((uint32_t)a->threshold)))
    return rc;
  if (a->flags & 1) {
    const SigAnlSched* s = a->sched;
    if ((rc = FileWriteU32(s->flags)) || (rc = FileWriteU32(s->length)) || (rc = FileWriteU32(s->hold)) ||
        (rc = FileWriteBytes(s->bytes, (int)s->length)))
      return rc;
  }
  if ((rc = FileWriteU32((uint32_t)a->descLen))) return rc;
  for (int i = 0; i < a->descLen; i++)
    if ((rc = FileWriteU16((uint16_t)a->desc[i]))) return rc;
  return 0;
}

int SaveElem(const SigElemRec* e) {
  int rc;
  if ((rc = FileWriteU32(e->flags)) || (rc = WriteXYZ(e->x, e->y, e->z)) || (rc = FileWriteU32(e->nr)) ||
      (rc = WriteName(e->name)) || (rc = FileWriteU32((uint32_t)e->state)) ||
      (rc = FileWriteU32((uint32_t)e->tokenCount)) || (rc = WriteWords(e->tokens, e->tokenCount)) ||
      (rc = FileWriteU32(0)) || (rc = FileWriteU32(e->link)) || (rc = FileWriteU32((uint32_t)e->value)))
    return rc;
  if ((e->flags & SEF_EXTRA) && (rc = FileWriteU32((uint32_t)e->extraValue))) return rc;
  if ((rc = FileWriteU32((uint32_t)e->listACount)) || (rc = WriteWords((const uint32_t*)e->listA, e->listACount)) ||
      (rc = FileWriteU32((uint32_t)e->listBCount)) || (rc = WriteWords((const uint32_t*)e->listB, e->listBCount)))
    return rc;
  if (e->flags & SEF_DELAYED) {
    if ((rc = FileWriteU32((uint32_t)e->delayA)) || (rc = FileWriteU32((uint32_t)e->delayB)) ||
        (rc = WritePending(e->pendA, e->pendCountA)) || (rc = WritePending(e->pendB, e->pendCountB)))
      return rc;
  }
  if (e->flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE)) {
    if ((rc = FileWriteU32((uint32_t)e->linCondLen)) || (rc = WriteWords(e->linCond, e->linCondLen))) return rc;
  }
  if (e->flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE)) {
    if ((rc = FileWriteU32((uint32_t)e->pairCount)) || (rc = WriteWords(e->pairs, e->pairCount))) return rc;
  }
  return 0;
}

//--- Reading


/** A name of at most 20 characters and its 0; 3 when the first 21 units hold no 0. */
int ReadName(wchar_t* name) {
  for (int i = 0; i <= SIG_NAME_MAX; i++) {
    uint16_t c;
    if (int rc = FileReadU16(&c)) return rc;
    name[i] = (wchar_t)c;
    if (c == 0) return 0;
  }
  return 3;
}

int ReadWords(uint32_t* w, uint32_t n) {
  for (uint32_t i = 0; i < n; i++)
    if (int rc = FileReadU32(&w[i])) return rc;
  return 0;
}

int ReadPending(SigPending* p, int32_t* count) {
  *p = NoPending();
  *count = 0;
  uint8_t hour;
  if (int rc = FileReadByte(&hour)) return rc;
  if (hour == 255) return 0;
  uint8_t m, s, d;
  uint32_t n;
  int rc;
  if ((rc = FileReadByte(&m)) || (rc = FileReadByte(&s)) || (rc = FileReadByte(&d)) || (rc = FileReadU32(&n))) return rc;
  // A moment outside the day or the week is dropped rather than left to fire never or at random.
  if (hour < 24 && m < 60 && s < 60 && d >= 1 && d <= 7) {
    *p = SigPending{d, hour, m, s};
    *count = (int32_t)n;
  }
  return 0;
}

int32_t ClampI(uint32_t v, int32_t lo, int32_t hi) {
  int64_t x = (int32_t)v;
  return x < lo ? lo : x > hi ? hi : (int32_t)x;
}

/** An installation's flags and counts as read; the state follows from count and threshold. */
void PutCounts(SigAnlRec* t, uint32_t flags, uint32_t count, uint32_t max, uint32_t threshold) {
  t->flags = (uint8_t)flags;
  // Counts the store would refuse (a maximum of 0, a threshold or count above it) are brought into range
  // rather than refusing the layout: the installation then works, and its dialog can store it again.
  t->max = ClampI(max, 1, INT32_MAX);
  t->threshold = ClampI(threshold, 1, t->max);
  t->count = ClampI(count, 0, t->max);
  t->state = t->count < t->threshold ? SIG_FREE : SIG_OCCUPIED;
}

/** The rule for the bytes a schedule takes: 0, or 3 none or more than a week's slots. */
int CheckSchedSize(uint32_t size) { return size < 1 || size > MAX_SCHED_BYTES ? 3 : 0; }

/** A schedule's header: flag byte, the bytes it takes, the bytes the file holds, hold seconds. */
struct SchedHead {
  uint32_t flags, size, stored, hold;
};

/**
 * The schedule's bytes, checked before anything uses them: 0; 3 out of bounds, cut or malformed;
 * 4 no memory. Old files store one byte less than the schedule takes: it runs every day and ends with 0.
 */
int ReadSched(const SchedHead& h, SigAnlSched** out) {
  // The switching walk trusts a schedule's form and reads on to its end mark, and no store makes a schedule
  // without bytes (the installation then has none): such a schedule, or one of a broken form, marks a damaged
  // file, refused as the other damaged values are, so the layout in hand stays.
  if (CheckSchedSize(h.size) || h.stored > h.size) return 3;
  SigAnlSched* s = (SigAnlSched*)MemAlloc(sizeof(SigAnlSched));
  uint8_t* bytes = (uint8_t*)MemAlloc((int32_t)h.size);
  if (!s || !bytes) {
    if (s) MemFree(s);
    if (bytes) MemFree(bytes);
    return 4;
  }
  // The hold within the week, as the tick takes it back from the switching moment (the dialog gives 36000 s).
  *s = SigAnlSched{(uint8_t)h.flags, h.size, HoldInWeek(h.hold), 0, bytes};
  bool ok = (uint32_t)FileReadBytes(bytes, (int)h.stored) == h.stored;
  if (ok && h.stored < h.size) {
    if (h.stored > 0) bytes[0] = 127;
    bytes[h.stored] = 0;
  }
  if (!ok || SaZeitCheck(bytes, (int)h.size) < 0) {
    MemFree(bytes);
    MemFree(s);
    return 3;
  }
  *out = s;
  return 0;
}

int LoadAnl(uint16_t fv, int trace) {
  SigAnlRec t{};
  uint32_t nr, flags, count, max, threshold;
  int rc;
  if ((rc = FileReadU32(&nr))) return rc;
  if (nr < 1 || nr > SIG_NR_MAX) return 3;
  t.nr = nr;
  if ((rc = ReadName(t.name))) return rc;
  if (fv < NV_SIG_NO_PAD) {
    uint8_t pad;
    if ((rc = FileReadByte(&pad))) return rc;
  }
  if ((rc = FileReadU32(&flags)) || (rc = FileReadU32(&count)) || (rc = FileReadU32(&max)) ||
      (rc = FileReadU32(&threshold)))
    return rc;
  PutCounts(&t, flags, count, max, threshold);
  TraceAt(trace, 2, L"n=\"%20ls\" SaNr=%6u", t.name, nr);
  if (t.flags & 1) {
    uint32_t sf, len, hold;
    if ((rc = FileReadU32(&sf)) || (rc = FileReadU32(&len)) || (rc = FileReadU32(&hold))) return rc;
    if ((rc = ReadSched(SchedHead{sf, len, len, hold}, &t.sched))) return rc;
  }
  SigAnlRec* a = MakeAnl(t);  // takes the schedule block over, or frees it
  if (!a) return 4;
  uint32_t n;
  if ((rc = FileReadU32(&n))) return rc;
  if (DescTooLong(nullptr, n)) return 3;
  if (n > 0) {
    a->desc = (wchar_t*)MemAlloc((int32_t)(n * sizeof(wchar_t)));
    if (!a->desc) return 4;
    for (uint32_t i = 0; i < n; i++) {
      uint16_t c;
      if (FileReadU16(&c)) return 1;
      a->desc[i] = (wchar_t)c;
    }
    a->descLen = (int32_t)n;
    if (DescTooLong(a->desc, n)) return 3;
  }
  return 0;
}

/** What one element of the file holds; the arrays sized for the bounds. */
struct ElemBuf {
  uint32_t tokens[SIG_TOKENS_MAX];
  int32_t listA[SIG_LIST_MAX], listB[SIG_LIST_MAX];
  uint32_t linCond[LINCOND_MAX];
  uint32_t pairs[MAX_PAIR_WORDS];
};

int LoadElem(uint16_t fv, int trace, ElemBuf* b, SigElemRec** last, XYZ* prev) {
  SigElemRec t{};
  uint32_t v;
  int rc;
  if ((rc = FileReadU32(&t.flags)) || (rc = ReadXYZ(&t.x, &t.y, &t.z, fv)) || (rc = FileReadU32(&t.nr)) ||
      (rc = ReadName(t.name)) || (rc = FileReadU32(&v)))
    return rc;
  t.state = (int32_t)v;
  t.type = SigElemType(GetCellCode(t.x, t.y, t.z));
  if ((rc = FileReadU32(&v))) return rc;
  if (v > SIG_TOKENS_MAX) return 3;
  t.tokenCount = (int32_t)v;
  if ((rc = ReadWords(b->tokens, v))) return rc;
  t.tokens = b->tokens;
  if (fv >= NV_SIG_RESERVED && (rc = FileReadU32(&v))) return rc;
  if ((rc = FileReadU32(&t.link)) || (rc = FileReadU32(&v))) return rc;
  t.value = (int32_t)v;
  if (fv >= NV_SIG_EXTRA && (t.flags & SEF_EXTRA)) {
    if ((rc = FileReadU32(&v))) return rc;
    t.extraValue = (int32_t)v;
  }
  for (int k = 0; k < 2; k++) {
    int32_t* list = k ? b->listB : b->listA;
    if ((rc = FileReadU32(&v))) return rc;
    if (v > SIG_LIST_MAX) return 3;
    if ((rc = ReadWords((uint32_t*)list, v))) return rc;
    (k ? t.listBCount : t.listACount) = (int32_t)v;
    (k ? t.listB : t.listA) = list;
  }
  t.pendA = t.pendB = NoPending();
  if (t.flags & SEF_DELAYED) {
    if ((rc = FileReadU32(&v))) return rc;
    t.delayA = t.delayB = ClampI(v, 0, SIG_DELAY_MAX);
    if (fv >= NV_SIG_DELAY_B) {
      if ((rc = FileReadU32(&v))) return rc;
      t.delayB = ClampI(v, 0, SIG_DELAY_MAX);
    }
    if ((rc = ReadPending(&t.pendA, &t.pendCountA))) return rc;
    if (fv >= NV_SIG_DELAY_B) {
      if ((rc = ReadPending(&t.pendB, &t.pendCountB))) return rc;
    } else {
      t.pendB = t.pendA;
      t.pendCountB = -t.pendCountA;
    }
  }
  t.blink = t.timer = -1;
  if (t.flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE)) {
    if ((rc = FileReadU32(&v))) return rc;
    if (v > LINCOND_MAX) return 3;  // longer than any line condition: damaged, and never used as a size
    if ((rc = ReadWords(b->linCond, v))) return rc;
    int len = (int)v;
    if (fv < NV_LINCOND_REPEAT && len > 0) {
      len = UpgradeLinCondTimes(b->linCond, len, 0);
      if (len < 0) return 4;
    }
    if (LinCondCheck(b->linCond, len, NV_CURRENT)) return 3;
    t.linCond = b->linCond;
    t.linCondLen = len;
  }
  if (t.flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE)) {
    if ((rc = FileReadU32(&v))) return rc;
    if (v > MAX_PAIR_WORDS) return 3;
    if ((rc = ReadWords(b->pairs, v))) return rc;
    t.pairs = b->pairs;
    t.pairCount = (int32_t)v;
  }
  TraceAt(trace, 2, L"n=\"%20ls\" nr=%6u x=%5d y=%5d z=%2d", t.name, t.nr, t.x, t.y, t.z);
  // A condition naming no installation cannot be evaluated, and dropping it would change what the signal
  // shows without a word: the file is damaged. This program never writes one (an installation that an
  // element names cannot be deleted, and the save refuses such a record), so refusing keeps its own files
  // loadable; the answer is the one for damaged data rather than the rebuild's failure, whose message would
  // speak of memory.
  if (NamesMissingAnl(t)) return 3;
  if (t.x == prev->x && t.y == prev->y && t.z == prev->z) return 0;  // a second element on one cell is dropped
  SigElemRec* e = MakeElem(t, *last, 0);
  if (!e) return 4;
  *last = e;
  *prev = XYZ{t.x, t.y, t.z};
  return 0;
}

//--- Older forms (before NV_SIG_SPLIT): each installation carries its own elements

/** An element embedded in an installation, kept until every installation is read and numbers are given. */
struct OldElem {
  SigElemRec t;
  std::vector<uint32_t> tokens, linCond, pairs;
  std::vector<int32_t> listA, listB;
};

/** What the old reader carries from one installation to the next. */
struct OldCtx {
  uint16_t fv;
  int trace;
  XYZ prev;                  // the cell of the element kept last
  std::set<uint64_t> cells;  // cells that already have an element
  std::vector<OldElem> elems;
};

uint64_t CellKey(int x, int y, int z) { return (uint64_t)(uint32_t)x << 32 | (uint64_t)(uint32_t)y << 8 | (uint8_t)z; }

int ReadU8(uint32_t* v) {
  uint8_t b = 0;
  int rc = FileReadByte(&b);
  *v = b;
  return rc;
}

int ReadU16(uint32_t* v) {
  uint16_t w = 0;
  int rc = FileReadU16(&w);
  *v = w;
  return rc;
}

/** Four small counts added together (u8 or u16 each). */
int ReadSum4(int (*read)(uint32_t*), uint32_t* sum) {
  *sum = 0;
  for (int i = 0; i < 4; i++) {
    uint32_t v;
    if (int rc = read(&v)) return rc;
    *sum += v;
  }
  return 0;
}

int ReadU16s(std::vector<uint16_t>* w, uint32_t n) {
  w->resize(n);
  for (uint32_t i = 0; i < n; i++)
    if (int rc = FileReadU16(&(*w)[i])) return rc;
  return 0;
}

bool IsMarker(CellCode c) { return c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST; }

/** The code of the cell as the layout has it: under a train the code saved there (CC_EMPTY none). */
CellCode CodeAt(int x, int y, int z, CellCode* raw) {
  *raw = GetNetz(x, y, z);
  return IsMarker(*raw) ? NetzCodeUnderZug(x, y, z, *raw) : *raw;
}

/** Stores a code where CodeAt found it: under the train when one stands there. */
void PutCode(int x, int y, int z, CellCode raw, CellCode code) {
  if (IsMarker(raw)) NetzSetCodeUnderZug(x, y, z, code, raw);
  else SetNetz(x, y, z, code);
}

/** One row of the old-code table of files before NV_SIG_U32: class 1 has its own shift and state. */
struct OldCodeRow {
  int from, to;
  int add1, add;        // shift of the low bits: class 1, the others
  int state1, state2, state;  // state: class 1, class 2, the others
  bool request;
};
const OldCodeRow kOldCodes[] = {
    {288, 295, 104, 104, 0, 0, 0, false},   {296, 303, 96, 96, 3, 3, 3, true},
    {312, 327, 128, 128, 42, 42, 42, false}, {328, 343, 112, 112, 0, 6, 0, false},
    {344, 359, 96, 112, 12, 0, 0, false},   {360, 375, 80, 80, 6, 6, 6, false},
    {376, 391, 64, 64, 9, 9, 9, false},     {392, 407, 48, 64, 15, 4, 4, false},
    {408, 423, 32, 48, 18, 2, 2, false},    {424, 439, 16, 32, 21, 6, 6, false},
};

/**
 * Brings the old signal code of an element's cell to the current codes. Before NV_SIG_U32 the code gives
 * the state (and may mark a release); from it the state is read and a trigger may add 3. request is set
 * where the old code asked for the installation.
 */
void ConvertOldCell(uint16_t fv, int x, int y, int z, int32_t* state, uint32_t* flags, bool* request) {
  if (fv < NV_SIG_U32) *state = 0;
  CellCode raw;
  const CellCode code = CodeAt(x, y, z, &raw);
  if (code >= CC_FLAG_LIMIT) return;  // empty, a train with nothing under it, or no element symbol
  const int low = code & CC_KIND_MASK;
  int to = low;
  if (fv >= NV_SIG_U32) {
    if (low >= 288 && low <= 295) {
      to = low + 104;
    } else if (low >= 296 && low <= 303) {
      to = low + 96;
      *state += 3;
      *request = true;
    }
  } else if (low >= 304 && low <= 307) {
    static const int kRelease[] = {394, 392, 396, 398};
    to = kRelease[low - 304];
    *state = 6;
    *flags |= SEF_OLD_RELEASE;
  } else {
    const int plain = code & ~CC_FLAG;
    const int cls = plain >= 0x1000 && plain <= 0x17FF ? 1 : plain >= 0x1C00 && plain <= 0x1FFF ? 2 : 0;
    for (const OldCodeRow& r : kOldCodes) {
      if (low < r.from || low > r.to) continue;
      to = low + (cls == 1 ? r.add1 : r.add);
      *state = cls == 1 ? r.state1 : cls == 2 ? r.state2 : r.state;
      *request = r.request;
      break;
    }
  }
  if (to != low) PutCode(x, y, z, raw, (CellCode)((code & ~CC_KIND_MASK) | to));
}

/** The weekday of a pending moment that old files kept as a time of day: today when still ahead, else tomorrow. */
uint8_t PendingDay(int hour, int minute, int second) {
  UhrState u{};
  GetUhrState(&u);
  const int today = u.weekday >= 1 && u.weekday <= 7 ? u.weekday : 1;
  const bool ahead = hour * 3600 + minute * 60 + second > u.hour * 3600 + u.minute * 60 + u.second;
  return (uint8_t)(ahead ? today : today % 7 + 1);
}

/** The delay and the one pending moment of an embedded element (files from NV_SIG_U32). */
int ReadOldDelay(SigElemRec* t) {
  uint32_t v, hour, minute, second, count;
  int rc;
  if ((rc = FileReadU32(&v)) || (rc = ReadU8(&hour))) return rc;
  t->delayA = t->delayB = ClampI(v, 0, SIG_DELAY_MAX);
  if (hour == 255) return 0;
  if ((rc = ReadU8(&minute)) || (rc = ReadU8(&second)) || (rc = FileReadU32(&count))) return rc;
  if (hour >= 24 || minute >= 60 || second >= 60) return 0;  // a moment outside the day is dropped
  t->pendA = SigPending{PendingDay((int)hour, (int)minute, (int)second), (uint8_t)hour, (uint8_t)minute, (uint8_t)second};
  t->pendB = t->pendA;
  const int32_t n = (int32_t)count;
  if (n > 0) t->pendCountA = n;
  else t->pendCountB = n == INT32_MIN ? INT32_MAX : -n;
  return 0;
}

/** The line condition of an embedded element: u16 words before NV_U32_TAGS, then brought to the current form. */
int ReadOldLinCond(uint16_t fv, std::vector<uint32_t>* out) {
  uint32_t n;
  int rc;
  if ((rc = FileReadU32(&n))) return rc;
  out->assign(LINCOND_MAX, 0);
  int len;
  if (fv < NV_U32_TAGS) {
    if (n > (uint32_t)LIN16_WORDS_MAX) return 3;
    std::vector<uint16_t> w;
    if ((rc = ReadU16s(&w, n))) return rc;
    len = ConvertLinCond(w.data(), (int)n, out->data());
    if (len < 0) return 4;
  } else {
    if (n > (uint32_t)LINCOND_MAX) return 3;
    if ((rc = ReadWords(out->data(), n))) return rc;
    len = (int)n;
  }
  if (len > 0 && (len = UpgradeLinCondTimes(out->data(), len, 0)) < 0) return 4;
  if (LinCondCheck(out->data(), len, NV_CURRENT)) return 3;
  out->resize((size_t)len);
  return 0;
}

/** The depot-track pairs of an embedded element: u16 values before NV_U32_TAGS (any track). */
int ReadOldPairs(uint16_t fv, std::vector<uint32_t>* out) {
  uint32_t n;
  int rc;
  if ((rc = FileReadU32(&n))) return rc;
  if (n > MAX_PAIR_WORDS) return 3;
  out->assign(n, 0);
  if (fv >= NV_U32_TAGS) return ReadWords(out->data(), n);
  std::vector<uint16_t> w;
  if ((rc = ReadU16s(&w, n))) return rc;
  int words = DepGlListFrom16(w.data(), (int)n, out->data());
  out->resize(words < 0 ? 0 : (size_t)words);
  return 0;
}

/** The flags of an embedded element: only the restricted bit before NV_SIG_EMB_LISTS. */
int ReadOldElemFlags(uint16_t fv, uint32_t* flags) {
  uint32_t v;
  int rc;
  if (fv >= NV_SIG_EMB_LISTS) {
    rc = FileReadU32(&v);
    *flags = v & 0xFF;
  } else if (fv >= NV_SIG_FLAGS16 && fv < NV_SIG_FIELDS_U32) {
    rc = ReadU16(&v);
    *flags = v & 0x8000 ? SEF_RESTRICTED : 0;
  } else {
    rc = ReadU8(&v);
    *flags = v & SEF_RESTRICTED;
  }
  return rc;
}

/**
 * One element embedded in installation anl. Only the first element of a run on one cell is kept; a cell
 * that already has an element keeps it, so no cell is converted twice.
 */
int ReadOldElem(OldCtx& c, uint32_t anl, bool counted) {
  const uint16_t fv = c.fv;
  OldElem o{};
  SigElemRec& t = o.t;
  int rc;
  if ((rc = ReadOldElemFlags(fv, &t.flags))) return rc;
  if ((rc = ReadXYZ(&t.x, &t.y, &t.z, fv < NV_SIG_EMB_LISTS ? fv : (uint16_t)NV_U32_TAGS))) return rc;
  const bool fresh = !(t.x == c.prev.x && t.y == c.prev.y && t.z == c.prev.z) && !c.cells.count(CellKey(t.x, t.y, t.z));
  bool request = false;
  if (fv >= NV_SIG_U32) {
    uint32_t v;
    if ((rc = FileReadU32(&v))) return rc;
    t.state = (int32_t)v;
  }
  if (fresh) ConvertOldCell(fv, t.x, t.y, t.z, &t.state, &t.flags, &request);
  t.pendA = t.pendB = NoPending();
  if (fv >= NV_SIG_U32 && (t.flags & SEF_DELAYED) && (rc = ReadOldDelay(&t))) return rc;
  if (fv >= NV_SIG_EMB_LISTS) {
    if ((t.flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE)) && (rc = ReadOldLinCond(fv, &o.linCond))) return rc;
    if ((t.flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE)) && (rc = ReadOldPairs(fv, &o.pairs))) return rc;
  }
  if (!fresh) return 0;
  if (counted) t.flags |= SEF_COUNTED;
  t.type = SigElemType(GetCellCode(t.x, t.y, t.z));
  const int32_t n = (int32_t)anl;
  if (t.type == 1 || t.type == 4) o.tokens.push_back(anl);
  if (t.type == 10) o.listA.push_back(request ? n : -n);
  else if (t.type == 1 && !(t.flags & SEF_RESTRICTED)) o.listA.push_back(n);
  if (t.flags & SEF_OLD_RELEASE) o.listB.push_back(-n);
  if (fv >= NV_SIG_U32 && t.type == 1) t.state = t.state < 24 ? t.state : t.state <= 35 ? t.state + 18 : t.state - 12;
  t.flags &= ~(uint32_t)(SEF_OLD_RELEASE | SEF_RESTRICTED);
  t.blink = t.timer = -1;
  c.prev = XYZ{t.x, t.y, t.z};
  c.cells.insert(CellKey(t.x, t.y, t.z));
  c.elems.push_back(std::move(o));
  return 0;
}

/**
 * An earlier installation of the same number moves to the next free number, and so do the references of
 * the elements read so far; the number is then free for the installation being read.
 */
int MoveRepeatedAnl(OldCtx& c, SigAnlRec* a) {
  const uint32_t from = a->nr, to = NextFreeSigNr();
  if (!to || RenumberAnl(a, to)) return 4;
  const int32_t f = (int32_t)from, n = (int32_t)to;
  for (OldElem& o : c.elems) {
    for (uint32_t& k : o.tokens)
      if (k == from) k = to;
    for (std::vector<int32_t>* l : {&o.listA, &o.listB})
      for (int32_t& k : *l) k = k == f ? n : k == -f ? -n : k;
  }
  return 0;
}

/** The number of an old installation: u16 before NV_SIG_U32, given at load before NV_SIG_NR_REQUIRED. */
int ReadOldAnlNr(OldCtx& c, uint32_t* nr) {
  int rc;
  if (c.fv >= NV_SIG_U32) {
    if ((rc = FileReadU32(nr))) return rc;
    return *nr >= 1 && *nr <= SIG_NR_MAX ? 0 : 3;
  }
  if ((rc = ReadU16(nr))) return rc;
  if (*nr == 0) {
    if (c.fv >= NV_SIG_NR_REQUIRED) return 3;
    *nr = NextFreeSigNr();
    return *nr ? 0 : 4;
  }
  SigAnlRec* twice = c.fv < NV_SIG_NR_REQUIRED ? FindSigAnl(*nr) : nullptr;
  return twice ? MoveRepeatedAnl(c, twice) : 0;
}

int ReadOldAnl(OldCtx& c) {
  const uint16_t fv = c.fv;
  const bool wide = fv >= NV_SIG_FIELDS_U32;
  SigAnlRec t{};
  uint32_t embedded, flags, count, max, threshold, v;
  int rc;
  if ((rc = ReadOldAnlNr(c, &t.nr))) return rc;
  if (fv >= NV_SIG_U32) rc = FileReadU32(&embedded);
  else rc = ReadSum4(wide ? ReadU16 : ReadU8, &embedded);
  if (rc) return rc;
  if (embedded > SIG_NR_MAX) return 3;
  if ((rc = ReadU8(&v))) return rc;  // dropped
  auto field = wide ? FileReadU32 : ReadU8;
  if ((rc = field(&flags)) || (rc = field(&count)) || (rc = field(&max)) || (rc = field(&threshold))) return rc;
  if (!wide && (rc = ReadU16(&v))) return rc;  // dropped
  PutCounts(&t, flags, count, max, threshold);
  TraceAt(c.trace, 2, L"n=\"%20ls\" SaNr=%6u", t.name, t.nr);
  SchedHead h{};
  if (t.flags & 1) {
    if ((rc = field(&h.flags))) return rc;
    if (fv >= NV_SIG_SCHED_EXACT) {
      if ((rc = FileReadU32(&h.stored))) return rc;
      h.size = h.stored;
    } else {
      if ((rc = ReadU16(&h.stored))) return rc;
      h.size = h.stored + 1;
    }
    if (fv >= NV_SIG_HOLD_SECONDS) {
      if ((rc = FileReadU32(&h.hold))) return rc;
    } else {
      if ((rc = ReadU16(&h.hold)) || (rc = ReadU16(&v))) return rc;
      h.hold *= 60;
    }
    if (h.size < 1 || h.size > MAX_SCHED_BYTES) return 3;
  }
  const bool counted = (t.flags & 2) != 0;
  if (counted) {
    t.flags &= ~2;
    MarkDepSigAnlFlag(t.nr);
  }
  for (uint32_t i = 0; i < embedded; i++)
    if ((rc = ReadOldElem(c, t.nr, counted))) return rc;
  if ((t.flags & 1) && (rc = ReadSched(h, &t.sched))) return rc;
  return MakeAnl(t) ? 0 : 4;
}

/** Names and numbers that old files did not store; then the elements are made in name order. */
int NameOldRecords(OldCtx& c) {
  TraceAt(c.trace, 1, L"sys sort");
  const wchar_t letter = SigNameLetter(-1);
  for (SigAnlRec* a = FirstSigAnl(); a; a = a->next)
    if (!a->name[0]) swprintf(a->name, SIG_NAME_MAX + 1, L"%lc%u", letter, (unsigned)a->nr);
  SortAnlsByName();
  TraceAt(c.trace, 1, L"el num");
  for (OldElem& o : c.elems) {
    SigElemRec t = o.t;
    t.nr = NextFreeSigNr();
    if (!t.nr) return 4;
    MakeSigElemName(t.name, t.type);  // of the number NextFreeSigNr gave
    t.tokens = o.tokens.data(), t.tokenCount = (int32_t)o.tokens.size();
    t.listA = o.listA.data(), t.listACount = (int32_t)o.listA.size();
    t.listB = o.listB.data(), t.listBCount = (int32_t)o.listB.size();
    t.linCond = o.linCond.data(), t.linCondLen = (int32_t)o.linCond.size();
    t.pairs = o.pairs.data(), t.pairCount = (int32_t)o.pairs.size();
    if (!MakeElem(t, nullptr, 1)) return 4;
  }
  return 0;
}

/** Files before NV_SIG_SPLIT: the two-letter tag, a dropped word, the count and the installations. */
int LoadOld(uint16_t fv, int trace) {
  uint16_t tag, dropped;
  int rc;
  if ((rc = FileReadU16(&tag))) return rc;
  if (tag != kOldTag) return 3;
  if ((rc = FileReadU16(&dropped))) return rc;
  uint32_t count;
  if (fv >= NV_SIG_U32) rc = FileReadU32(&count);
  else rc = ReadU16(&count);
  if (rc) return rc;
  TraceAt(trace, 1, L"sigsys=%d", (int)count);
  if (count == 0) return 0;
  if (count > SIG_NR_MAX) return 3;
  OldCtx c{fv, trace, XYZ{-1, -1, -1}, {}, {}};
  for (uint32_t i = 0; i < count; i++)
    if ((rc = ReadOldAnl(c))) return rc;
  return NameOldRecords(c);
}

/** After every element is made: links checked, dependents rebuilt. */
// Whether an installation is written so that the reader takes it back: its number, name, schedule and
// description within what the reader accepts.
int CheckAnlSaved(const SigAnlRec* a) {
  if (a->nr < 1 || a->nr > SIG_NR_MAX || wcsnlen(a->name, SIG_NAME_MAX + 1) > SIG_NAME_MAX) return 3;
  if (a->flags & 1) {
    const SigAnlSched* sc = a->sched;
    if (!sc || !sc->bytes || CheckSchedSize(sc->length) || SaZeitCheck(sc->bytes, (int)sc->length) < 0) return 3;
  }
  return a->descLen < 0 || (a->descLen > 0 && DescTooLong(a->desc, (uint32_t)a->descLen)) ? 3 : 0;
}

// Whether an element is written so that the reader takes it back: on the raster, and its name and lists
// within what the reader accepts, each list written where its flags say.
int CheckElemSaved(const SigElemRec* e) {
  if (int rc = CheckXYZ(e->x, e->y, e->z)) return rc;
  if (wcsnlen(e->name, SIG_NAME_MAX + 1) > SIG_NAME_MAX) return 3;
  if (e->tokenCount < 0 || e->tokenCount > SIG_TOKENS_MAX || e->listACount < 0 || e->listACount > SIG_LIST_MAX ||
      e->listBCount < 0 || e->listBCount > SIG_LIST_MAX)
    return 3;
  if (NamesMissingAnl(*e)) return 3;
  if ((e->flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE)) &&
      (e->linCondLen < 0 || CheckStoredLinCond(e->linCond, (size_t)e->linCondLen)))
    return 3;
  if ((e->flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE)) && (e->pairCount < 0 || (uint32_t)e->pairCount > MAX_PAIR_WORDS))
    return 3;
  return 0;
}

int FinishLoad() {
  for (SigElemRec* e = FirstSigElem(); e; e = e->next) CheckLink(e);
  return RebuildDeps() ? 4 : 0;
}

}  // namespace

int SaveSig() {
  int rc;
  if ((rc = FileWriteU32(kTagSigs)) || (rc = FileWriteU32((uint32_t)GetSigAnlCount()))) return rc;
  for (const SigAnlRec* a = FirstSigAnl(); a; a = a->next)
    if ((rc = SaveAnl(a))) return rc;
  if ((rc = FileWriteU32(kTagSige)) || (rc = FileWriteU32((uint32_t)GetSigElemCount()))) return rc;
  for (const SigElemRec* e = FirstSigElem(); e; e = e->next)
    if ((rc = SaveElem(e))) return rc;
  return 0;
}

int LoadSig(uint16_t fv, int trace) {
  TraceAt(trace, 1, L"LoadSig fv=%xh", (unsigned)fv);
  SigClear();
  if (fv < NV_SIG_SPLIT) {
    int rc = LoadOld(fv, trace);
    return rc ? rc : FinishLoad();
  }
  uint32_t v;
  int rc;
  if ((rc = FileReadU32(&v))) return rc;
  if (v != kTagSigs) return 3;
  if ((rc = FileReadU32(&v))) return rc;
  if (v > SIG_NR_MAX) return 3;
  TraceAt(trace, 1, L"sigsys=%d", (int)v);
  for (uint32_t i = 0; i < v; i++)
    if ((rc = LoadAnl(fv, trace))) return rc;
  TraceAt(trace, 1, L"SigEl");
  if ((rc = FileReadU32(&v))) return rc;
  if (v != kTagSige) return 3;
  if ((rc = FileReadU32(&v))) return rc;
  if (v > SIG_NR_MAX) return 3;
  TraceAt(trace, 1, L"anzahl=%d", (int)v);
  ElemBuf* b = (ElemBuf*)MemAlloc(sizeof(ElemBuf));
  if (!b) return 4;
  SigElemRec* last = nullptr;
  XYZ prev{-1, -1, -1};
  for (uint32_t i = 0; i < v && !rc; i++) rc = LoadElem(fv, trace, b, &last, &prev);
  MemFree(b);
  return rc ? rc : FinishLoad();
}

int CheckSigRecords(int* rec) {
  if ((uint32_t)GetSigAnlCount() > SIG_NR_MAX) return *rec = (int)SIG_NR_MAX, 3;
  int i = 0;
  for (const SigAnlRec* a = FirstSigAnl(); a; a = a->next, i++)
    if (int rc = CheckAnlSaved(a)) return *rec = i, rc;
  // The elements follow the installations in the chunk.
  if ((uint32_t)GetSigElemCount() > SIG_NR_MAX) return *rec = i + (int)SIG_NR_MAX, 3;
  for (const SigElemRec* e = FirstSigElem(); e; e = e->next, i++)
    if (int rc = CheckElemSaved(e)) return *rec = i, rc;
  return 0;
}

int SigRepairCells() {
  // Old signal kinds 288..439 left where no element stands become plain track of their direction.
  int changed = 0;
  NetzWalkCells(
      0,
      [](int x, int y, CellCode raw, void* n) {
        static const int kPlain[8] = {1, 1, 0, 0, 2, 2, 3, 3};
        const CellCode code = IsMarker(raw) ? NetzCodeUnderZug(x, y, 0, raw) : raw;
        if (code >= CC_FLAG_LIMIT) return 0;
        const int low = code & CC_KIND_MASK;
        if (low < 288 || low > 439 || FindSigElemAt(x, y, 0)) return 0;
        const int to = low >= 304 && low <= 307 ? low - 304 : kPlain[low & 7];
        PutCode(x, y, 0, raw, (CellCode)((code & ~CC_KIND_MASK) | to));
        ++*static_cast<int*>(n);
        return 0;
      },
      &changed);
  return changed;
}
