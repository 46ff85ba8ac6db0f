// The signal chunk of older layout files: installations with their own elements, the old cell codes, the
// forms of the element part, and the repair of old signal cells after a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/netz.h"
#include "network/sig.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "netz_io.h"

namespace {

// An element as an old installation carries it (fields a version does not store are left out).
struct OElem {
  int x, y;
  uint32_t flags = 0;  // as stored: 0x80 is the old "no request" bit
  uint32_t state = 0;
  uint32_t delay = 0;
  int hour = 255, minute = 0, second = 0;
  int32_t count = 0;
  std::vector<uint32_t> lin;    // u16 values before 0x3835
  std::vector<uint32_t> pairs;  // u16 values before 0x3835
};

struct OAnl {
  uint32_t nr;
  uint32_t flags = 0, count = 0, max = 1, threshold = 1;
  uint32_t schedFlags = 0, hold = 0;  // hold in minutes before 0x3750
  Bytes sched;                         // the bytes stored
  std::vector<OElem> elems;
};

// The chunk as programs before 0x3836 wrote it, from the field table of each version.
Bytes OldSigChunk(uint16_t fv, const std::vector<OAnl>& anls) {
  ByteBuilder b;
  const bool wide = fv >= 0x3758;
  auto field = [&](uint32_t v) { wide ? b.U32(v) : b.U8(v); };
  b.U16(0x4953).U16(0);
  fv >= 0x380A ? b.U32((uint32_t)anls.size()) : b.U16((unsigned)anls.size());
  for (const OAnl& a : anls) {
    fv >= 0x380A ? b.U32(a.nr) : b.U16(a.nr);
    const unsigned n = (unsigned)a.elems.size();
    if (fv >= 0x380A) b.U32(n);
    else if (wide) b.U16(n).U16(0).U16(0).U16(0);
    else b.U8(n).U8(0).U8(0).U8(0);
    b.U8(0);
    field(a.flags), field(a.count), field(a.max), field(a.threshold);
    if (!wide) b.U16(0);
    if (a.flags & 1) {
      field(a.schedFlags);
      fv >= 0x3835 ? b.U32((uint32_t)a.sched.size()) : b.U16((unsigned)a.sched.size());
      if (fv >= 0x3750) b.U32(a.hold);
      else b.U16(a.hold).U16(0);
    }
    for (const OElem& e : a.elems) {
      if (fv < 0x3505) b.U8(e.flags);
      else if (fv < 0x3758) b.U16(e.flags & 0x80 ? 0x8000 : 0);
      else if (fv < 0x3804) b.U8(e.flags);
      else b.U32(e.flags);
      if (fv < 0x3804) b.U16((unsigned)e.x).U16((unsigned)e.y);
      else b.U32((uint32_t)e.x).U32((uint32_t)e.y);
      if (fv >= 0x380A) b.U32(e.state);
      if (fv >= 0x380A && (e.flags & 0x10)) {
        b.U32(e.delay).U8((unsigned)e.hour);
        if (e.hour != 255) b.U8((unsigned)e.minute).U8((unsigned)e.second).U32((uint32_t)e.count);
      }
      if (fv >= 0x3804) {
        for (int k = 0; k < 2; k++) {
          const std::vector<uint32_t>& w = k ? e.pairs : e.lin;
          if (!(e.flags & (k ? 0xC : 0x3))) continue;
          b.U32((uint32_t)w.size());
          for (uint32_t v : w) fv < 0x3835 ? b.U16(v) : b.U32(v);
        }
      }
    }
    b.Raw(a.sched);
  }
  return b.b;
}

class SigOldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    // The cells under trains are read and written through the train module, as the program wires them:
    // another test may have left the raster's hooks set to its own stand-ins or to none.
    NetzSetZugCellHook(GetZugCellCode);
    NetzSetZugCellSetHook(SetZugCellCode);
    NetzClear();
    SigClear();
    FreeAllZug();
  }
  void TearDown() override {
    FreeAllZug();
    SigClear();
    NetzClear();
  }

  static int LoadOld(uint16_t fv, const std::vector<OAnl>& anls) {
    return ReadWith(OldSigChunk(fv, anls), [fv] { return LoadSig(fv, 0); });
  }

  // Every record with its arrays, in list order, as text.
  static std::wstring Snapshot() {
    std::wstring out;
    wchar_t buf[200];
    for (const SigAnlRec* a = FirstSigAnl(); a; a = a->next) {
      swprintf(buf, 200, L"A%u %ls f%u c%d m%d t%d s%u|", a->nr, a->name, a->flags, a->count, a->max, a->threshold,
               a->state);
      out += buf;
      if (a->sched) {
        swprintf(buf, 200, L"S%u h%u:", a->sched->flags, a->sched->hold);
        out += buf;
        for (uint32_t i = 0; i < a->sched->length; i++) out += std::to_wstring(a->sched->bytes[i]) + L",";
      }
    }
    for (const SigElemRec* e = FirstSigElem(); e; e = e->next) {
      swprintf(buf, 200, L"\nE%u %ls %d,%d,%d f%x s%d t%d d%d/%d p%d:%d:%d:%d/%d p%d:%d:%d:%d/%d|", e->nr, e->name, e->x,
               e->y, e->z, e->flags, e->state, e->type, e->delayA, e->delayB, e->pendA.day, e->pendA.hour,
               e->pendA.minute, e->pendA.second, e->pendCountA, e->pendB.day, e->pendB.hour, e->pendB.minute,
               e->pendB.second, e->pendCountB);
      out += buf;
      auto list = [&](const char* tag, const void* p, int n) {
        out += std::wstring(tag, tag + strlen(tag));
        for (int i = 0; i < n; i++) out += std::to_wstring(((const int32_t*)p)[i]) + L",";
      };
      list("T", e->tokens, e->tokenCount);
      list("A", e->listA, e->listACount);
      list("B", e->listB, e->listBCount);
      list("L", e->linCond, e->linCondLen);
      list("P", e->pairs, e->pairCount);
    }
    return out;
  }

  // Saves in the newest form and loads that again: the records come back equal.
  static void ExpectNewestRoundTrip(const char* what) {
    const std::wstring before = Snapshot();
    int rc = -1;
    Bytes saved = WriteWith([] { return SaveSig(); }, &rc);
    ASSERT_EQ(rc, 0) << what;
    ASSERT_EQ(ReadWith(saved, [] { return LoadSig(0x3862, 0); }), 0) << what;
    EXPECT_EQ(Snapshot(), before) << what;
  }

  // A train standing on one cell, the code there saved under it.
  static ZugRec* TrainAt(int x, int y) {
    ZugRec* t = AllocZug(1, 1, x, y, 0);
    EXPECT_NE(t, nullptr);
    t->flags = 0;  // running, not in its depot
    ZugCells(t)[0].x = (uint32_t)x;
    ZugCells(t)[0].saved = 1;  // something lies under it: the stamp reads what
    ZugCells(t)[1].x = (uint32_t)(x - 1);
    EXPECT_EQ(InsertZug(t), 0);
    SetZugCount(GetZugCount() + 1);
    StampZugMarks(1);
    return t;
  }
};

// Old-code table 1 (files before 0x380A): each row through a cell of its own, in each class.
TEST_F(SigOldTest, OldCodesOfTable1) {
  struct Case {
    CellCode code, want;
    int state;
    bool release, request;
  } cases[] = {
      {304, 394, 6, true, false},          {305, 392, 6, true, false},
      {306, 396, 6, true, false},          {307, 398, 6, true, false},
      {288, 392, 0, false, false},         {295, 399, 0, false, false},
      {296, 392, 3, false, true},          {303, 399, 3, false, true},
      {312, 440, 42, false, false},        {0x1000 | 327, 0x1000 | 455, 42, false, false},
      {328, 440, 0, false, false},         {0x1C00 | 335, 0x1C00 | 447, 6, false, false},
      {0x1000 | 344, 0x1000 | 440, 12, false, false}, {344, 456, 0, false, false},
      {360, 440, 6, false, false},         {376, 440, 9, false, false},
      {0x1000 | 392, 0x1000 | 440, 15, false, false}, {392, 456, 4, false, false},
      {0x1000 | 408, 0x1000 | 440, 18, false, false}, {0x1C00 | 408, 0x1C00 | 456, 2, false, false},
      {0x1000 | 424, 0x1000 | 440, 21, false, false}, {424, 456, 6, false, false},
      {0x4000 | 0x1000 | 360, 0x4000 | 0x1000 | 440, 6, false, false},  // the flag is kept
      {308, 308, 0, false, false},         // no old signal code: left as it is
  };
  const int n = (int)(sizeof cases / sizeof cases[0]);
  for (int pass = 0; pass < 2; pass++) {
    SCOPED_TRACE(pass ? "under a train" : "plain cells");
    NetzClear();
    FreeAllZug();
    OAnl a{7};
    for (int i = 0; i < n; i++) {
      SetNetz(10 + i, 5, 0, cases[i].code);
      a.elems.push_back(OElem{10 + i, 5});
    }
    ZugRec* t = pass ? TrainAt(10, 5) : nullptr;
    ASSERT_EQ(LoadOld(0x3760, {a}), 0);
    for (int i = 0; i < n; i++) {
      const Case& c = cases[i];
      CellCode code = GetNetz(10 + i, 5, 0);
      if (t && i == 0) {
        EXPECT_NE(code, c.want);  // the marker stays; the code under the train changes
        code = (CellCode)ZugCells(t)[0].saved;
      }
      EXPECT_EQ(code, c.want) << i;
      const SigElemRec* e = FindSigElemAt(10 + i, 5, 0);
      ASSERT_NE(e, nullptr) << i;
      EXPECT_EQ(e->state, c.state) << i;
      EXPECT_EQ(e->flags, 0u) << i;
      EXPECT_EQ(e->type, SigElemType(c.want & ~0x4000)) << i;
      if (e->type == 10) {
        ASSERT_EQ(e->listACount, 1) << i;
        EXPECT_EQ(e->listA[0], c.request ? 7 : -7) << i;
      }
      EXPECT_EQ(e->listBCount, c.release ? 1 : 0) << i;
      if (c.release) {
        EXPECT_EQ(e->listB[0], -7) << i;
      }
      if (e->type == 1 || e->type == 4) {
        ASSERT_EQ(e->tokenCount, 1) << i;
        EXPECT_EQ(e->tokens[0], 7u) << i;
      }
    }
    EXPECT_EQ(FindSigAnl(7)->depCount, 15);  // the elements of types 1 and 4 follow it
  }
}

// Old-code table 2 and the state shift of main signals (files 0x380A..0x3835), delays of that form.
TEST_F(SigOldTest, OldCodesOfTable2AndStates) {
  SetNetz(1, 5, 0, 288);
  SetNetz(2, 5, 0, 296);
  SetNetz(3, 5, 0, 440);
  SetNetz(4, 5, 0, 440);
  SetNetz(5, 5, 0, 448);
  SetNetz(6, 5, 0, 456);
  OAnl a{70000};
  a.elems = {{1, 5, 0, 1}, {2, 5, 0, 1}, {3, 5, 0, 10}, {4, 5, 0x80, 30}, {5, 5, 0x10, 40}, {6, 5, 0, 5}};
  OElem& d = a.elems[4];
  d.delay = 30, d.hour = 10, d.count = 4;
  ASSERT_EQ(LoadOld(0x3810, {a}), 0);
  struct Want {
    CellCode code;
    int state, listA;
  } want[] = {{392, 1, -70000}, {392, 4, 70000}, {440, 10, 70000}, {440, 48, 0}, {448, 28, 70000}, {456, 5, 0}};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(GetNetz(1 + i, 5, 0), want[i].code) << i;
    const SigElemRec* e = FindSigElemAt(1 + i, 5, 0);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->state, want[i].state) << i;
    EXPECT_EQ(e->listACount ? e->listA[0] : 0, want[i].listA) << i;
  }
  const SigElemRec* e = FindSigElemAt(5, 5, 0);
  UhrState u{};
  GetUhrState(&u);
  const int today = u.weekday >= 1 && u.weekday <= 7 ? u.weekday : 1;
  EXPECT_EQ(e->pendA.day, u.hour < 10 ? today : today % 7 + 1);
  EXPECT_EQ(e->pendA.hour, 10);
  EXPECT_EQ(e->pendCountA, 4);
  EXPECT_EQ(e->delayA, 30);
  EXPECT_EQ(e->flags, 0x10u);
  EXPECT_EQ(e->pendB.hour, 255);  // list B is empty: nothing to reverse there
  ExpectNewestRoundTrip("0x3810");
}

// Files before 0x3506: number 0 takes a free number; a number read twice moves the earlier installation,
// and the references read so far follow it.
TEST_F(SigOldTest, RepeatedNumbersRenumbered) {
  SetNetz(1, 5, 0, 360);
  SetNetz(2, 5, 0, 360);
  SetNetz(3, 5, 0, 288);
  OAnl first{5}, unnumbered{0}, again{5};
  first.elems = {{1, 5}, {3, 5}};
  first.max = 2;
  again.elems = {{2, 5}};
  again.max = 3;
  // A hold of 2 minutes and a schedule one byte short, as these files stored them.
  unnumbered.flags = 1, unnumbered.hold = 2, unnumbered.sched = {1, 8, 30, 254, 255};
  ASSERT_EQ(LoadOld(0x3500, {first, unnumbered, again}), 0);
  ASSERT_EQ(GetSigAnlCount(), 3);
  const SigAnlRec* now5 = FindSigAnl(5);
  ASSERT_NE(now5, nullptr);
  EXPECT_EQ(now5->max, 3);
  uint32_t moved = 0;
  for (const SigAnlRec* a = FirstSigAnl(); a; a = a->next) {
    if (a->max == 2) moved = a->nr;
    // Unnamed installations are named after their own numbers.
    EXPECT_EQ(wcstoul(a->name + 1, nullptr, 10), a->nr) << a->name;
  }
  ASSERT_NE(moved, 0u);
  ASSERT_NE(moved, 5u);
  const SigElemRec* e1 = FindSigElemAt(1, 5, 0);
  EXPECT_EQ(e1->tokens[0], moved);
  EXPECT_EQ((uint32_t)e1->listA[0], moved);
  EXPECT_EQ((uint32_t)-FindSigElemAt(3, 5, 0)->listA[0], moved);
  EXPECT_EQ(FindSigElemAt(2, 5, 0)->tokens[0], 5u);
  EXPECT_EQ(FindSigAnl(moved)->depCount, 1);
  EXPECT_EQ(now5->depCount, 1);
  // Elements got numbers and default names of their type.
  for (const SigElemRec* e = FirstSigElem(); e; e = e->next) {
    EXPECT_NE(e->nr, 0u);
    EXPECT_EQ(FindSigName(e->name), -(int32_t)e->nr);
  }
  const SigAnlRec* s = nullptr;
  for (const SigAnlRec* a = FirstSigAnl(); a; a = a->next)
    if (a->sched) s = a;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sched->hold, 120u);
  EXPECT_EQ(s->sched->length, 6u);
  EXPECT_EQ(s->sched->bytes[0], 127);
  EXPECT_EQ(s->sched->bytes[5], 0);
  ExpectNewestRoundTrip("0x3500");
  // From 0x3506 on a number 0 is refused, and one read twice cannot be made.
  EXPECT_EQ(LoadOld(0x3506, {unnumbered}), 3);
  first.elems.clear(), again.elems.clear();
  EXPECT_EQ(LoadOld(0x3506, {first, again}), 4);
}

// Version groups: each form loads, saves in the newest form and loads again with equal records.
TEST_F(SigOldTest, VersionGroupsRoundTrip) {
  uint32_t lin32[LINCOND_MAX];
  const uint16_t lin16[] = {7, 0};
  const int lin32Len = ConvertLinCond(lin16, 2, lin32);
  ASSERT_GT(lin32Len, 0);
  struct Group {
    uint16_t fv;
    uint32_t hold;  // as stored
    uint32_t wantHold;
  } groups[] = {{0x3400, 3, 180}, {0x3505, 1, 60}, {0x3700, 2, 120}, {0x3757, 5, 5}, {0x3760, 5, 5},
                {0x3805, 9, 9},   {0x3809, 9, 9},  {0x380A, 9, 9},   {0x3834, 9, 9},  {0x3835, 9, 9}};
  for (const Group& g : groups) {
    SCOPED_TRACE(std::to_string(g.fv));
    SigClear();
    NetzClear();
    SetNetz(1, 5, 0, g.fv < 0x380A ? 360 : 440);
    SetNetz(2, 5, 0, 296);
    SetNetz(3, 5, 0, g.fv < 0x380A ? 392 : 456);
    OAnl a{g.fv >= 0x3506 ? 12u : 0u};
    a.flags = 3, a.count = 1, a.max = 4, a.threshold = 2, a.schedFlags = 1, a.hold = g.hold;
    a.sched = g.fv >= 0x3835 ? Bytes{127, 8, 30, 254, 255, 0} : Bytes{1, 8, 30, 254, 255};
    OElem main{1, 5, 0x80 | 0x1 | 0x4, 20};
    if (g.fv >= 0x3835) main.lin.assign(lin32, lin32 + lin32Len), main.pairs = {3, 2};
    else main.lin = {7, 0}, main.pairs = {3, 9};
    OElem dup{1, 5};  // a second element on the same cell is dropped
    a.elems = {main, dup, OElem{2, 5, 0, 2}, OElem{3, 5}};
    ASSERT_EQ(LoadOld(g.fv, {a}), 0);
    ASSERT_EQ(GetSigAnlCount(), 1);
    ASSERT_EQ(GetSigElemCount(), 3);
    const SigAnlRec* r = FirstSigAnl();
    EXPECT_EQ(r->flags, 1);  // bit 1 marked the counted elements and is gone
    EXPECT_EQ(r->state, SIG_FREE);
    EXPECT_EQ(r->sched->hold, g.wantHold);
    EXPECT_EQ(r->sched->length, 6u);
    EXPECT_EQ(r->sched->bytes[0], 127);
    const SigElemRec* m = FindSigElemAt(1, 5, 0);
    EXPECT_EQ(m->flags & SEF_COUNTED, (uint32_t)SEF_COUNTED);
    EXPECT_EQ(m->listACount, 0);  // the old "no request" bit
    if (g.fv >= 0x3804) {
      EXPECT_EQ(m->flags & 0xFF, 0x5u);
      EXPECT_EQ(LinCondHasLin(m->linCond, m->linCondLen, 7), 1);
      ASSERT_EQ(m->pairCount, 2);
      EXPECT_EQ(m->pairs[0], 3u);
      EXPECT_EQ(m->pairs[1], g.fv >= 0x3835 ? 2u : 0u);
    } else {
      EXPECT_EQ(m->flags, (uint32_t)SEF_COUNTED);
    }
    EXPECT_EQ(m->state, g.fv < 0x380A ? 6 : 20);
    EXPECT_EQ(FindSigElemAt(2, 5, 0)->listA[0], (int32_t)r->nr);
    EXPECT_EQ(FindSigElemAt(3, 5, 0)->type, 4);
    ExpectNewestRoundTrip("group");
  }
}

// The element part "SIGE" in the forms from 0x3836: delay B, the dropped byte, the extra value, the
// reserved word and line conditions before their repetition word.
TEST_F(SigOldTest, ElementPartForms) {
  uint32_t lin[LINCOND_MAX];
  const uint16_t lin16[] = {7, 0};
  const int linLen = ConvertLinCond(lin16, 2, lin);
  for (uint16_t fv : {0x3837, 0x383A, 0x383D, 0x3852, 0x3855, 0x3856}) {
    SCOPED_TRACE(std::to_string(fv));
    SigClear();
    NetzClear();
    SetNetz(4, 6, 0, 440);
    // The list in the form of the file: before 0x3856 without the repetition words.
    uint32_t words[LINCOND_MAX];
    std::copy(lin, lin + linLen, words);
    const int n = fv >= 0x3856 ? UpgradeLinCondTimes(words, linLen, 0) : linLen;
    ASSERT_GT(n, 0);
    ByteBuilder b;
    b.Tag("SIGS").U32(1).U32(9).U16('G').U16(0);
    if (fv < 0x383B) b.U8(0);
    b.U32(0).U32(0).U32(1).U32(1).U32(0);  // flags, count, maximum, threshold, no description
    b.Tag("SIGE").U32(1);
    b.U32(0x1 | 0x10 | 0x400);
    if (fv >= 0x3840) b.U16(4).U16(6).U8(0);
    else if (fv >= 0x383C) b.U32(4).U32(6).U32(0);
    else b.U32(4).U32(6);
    b.U32(20).U16('M').U16(0).U32(3).U32(1).U32(9);  // number, name, state, one token
    if (fv >= 0x3853) b.U32(0);
    b.U32(0).U32(0);  // link, value
    if (fv >= 0x383E) b.U32(77);
    b.U32(1).U32(9).U32(1).U32((uint32_t)-9);
    b.U32(30);
    if (fv >= 0x3838) b.U32(40);
    b.U8(10).U8(0).U8(0).U8(2).U32((uint32_t)-2);
    if (fv >= 0x3838) b.U8(255);
    b.U32((uint32_t)n);
    for (int i = 0; i < n; i++) b.U32(words[i]);
    ASSERT_EQ(ReadWith(b.b, [fv] { return LoadSig(fv, 0); }), 0);
    const SigElemRec* e = FindSigElemAt(4, 6, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->extraValue, fv >= 0x383E ? 77 : 0);
    EXPECT_EQ(e->delayA, 30);
    EXPECT_EQ(e->delayB, fv >= 0x3838 ? 40 : 30);
    EXPECT_EQ(e->pendCountA, -2);
    if (fv < 0x3838) {
      EXPECT_EQ(e->pendB.hour, 10);
      EXPECT_EQ(e->pendB.day, 2);
      EXPECT_EQ(e->pendCountB, 2);
    } else {
      EXPECT_EQ(e->pendB.hour, 255);
    }
    EXPECT_EQ(LinCondHasLin(e->linCond, e->linCondLen, 7), 1);
    ExpectNewestRoundTrip("SIGE");
  }
}

// Damaged older chunks are refused: cut anywhere, or a line condition that cannot be converted.
TEST_F(SigOldTest, DamagedOldChunks) {
  SetNetz(1, 5, 0, 360);
  OAnl a{4};
  a.flags = 1, a.sched = {1, 8, 30, 254, 255};
  OElem e{1, 5, 0x1};
  e.lin = {7, 0x8000};  // a time window without its words
  a.elems = {e};
  EXPECT_EQ(LoadOld(0x3805, {a}), 4);
  a.elems[0].lin = {7, 0};
  a.sched = {1, 8, 30, 255, 254};  // malformed schedule
  EXPECT_EQ(LoadOld(0x3805, {a}), 3);
  a.sched = {1, 8, 30, 254, 255};
  const Bytes whole = OldSigChunk(0x3805, {a});
  for (size_t n = 0; n < whole.size(); n++) {
    NetzClear();
    SetNetz(1, 5, 0, 360);
    EXPECT_NE(ReadWith(Bytes(whole.begin(), whole.begin() + long(n)), [] { return LoadSig(0x3805, 0); }), 0) << n;
  }
  NetzClear();
  SetNetz(1, 5, 0, 360);
  EXPECT_EQ(ReadWith(whole, [] { return LoadSig(0x3805, 0); }), 0);
}

// The repair of old signal cells that no element stands on.
TEST_F(SigOldTest, RepairCells) {
  struct Case {
    CellCode code, want;
  } cases[] = {
      {288, 1}, {289, 1}, {290, 0}, {293, 2}, {292, 2}, {294, 3}, {295, 3},
      {304, 0}, {305, 1}, {306, 2}, {307, 3}, {439, 3}, {400, 1},
      {287, 287}, {440, 440},                                    // outside the old kinds
      {0x1000 | 300, 0x1000 | 2}, {0x4000 | 288, 0x4000 | 1},    // the other bits kept
      {0xD900 | 288, 0xD900 | 288},                              // a user symbol
  };
  const int n = (int)(sizeof cases / sizeof cases[0]);
  for (int i = 0; i < n; i++) SetNetz(10 + i, 7, 0, cases[i].code);
  SetNetz(5, 7, -1, 288);  // another level
  SetNetz(6, 7, 0, 440);   // an element's cell keeps its code
  SetNetz(7, 7, 0, 288);
  ASSERT_EQ(NewSigElem(7, 7, 0, 0, 392), 0);
  SetNetz(40, 7, 0, 296);  // under a train
  ZugRec* t = TrainAt(40, 7);
  UpdNetzExtent(0, 0, 65535, 65535);  // the extent as a load leaves it
  int changed = 0;
  for (const Case& c : cases) changed += c.code != c.want;
  EXPECT_EQ(SigRepairCells(), changed + 1);
  for (int i = 0; i < n; i++) EXPECT_EQ(GetNetz(10 + i, 7, 0), cases[i].want) << i;
  EXPECT_EQ(GetNetz(5, 7, -1), 288);
  EXPECT_EQ(GetNetz(7, 7, 0), 288);
  EXPECT_EQ(ZugCells(t)[0].saved, 1u);
  EXPECT_EQ(SigRepairCells(), 0);  // nothing left to repair
}

}  // namespace
