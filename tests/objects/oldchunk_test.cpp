// Dwx points, Tp points and depots in the chunk forms of older layout files: read, saved in the newest form
// and read again; damaged counts refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/netz.h"
#include "network/netz_io.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/tp.h"
#include "objects/tpint.h"
#include "sim/zug.h"

namespace {

const uint16_t kNewest = 0x3862;

// A position in the form of file version fv.
void Xyz(ByteBuilder& b, uint16_t fv, int x, int y) {
  if (fv >= 0x3862) {
    b.Pos(x, y, 0);
  } else if (fv >= 0x3840) {
    b.U16(x).U16(y).U8(0);
  } else if (fv >= 0x3835) {
    b.U32(x).U32(y);
    if (fv >= 0x383C) b.U32(0);  // z
  } else {
    b.U16(x).U16(y);
  }
}

// n single bytes of a name, filled with 0.
void Ansi(ByteBuilder& b, const char* s, int n) {
  for (int i = 0; i < n; i++) b.U8(i < (int)strlen(s) ? (unsigned char)s[i] : 0);
}

void Words16(ByteBuilder& b, const std::vector<uint16_t>& w) {
  for (uint16_t v : w) b.U16(v);
}

// Line 5 as one entry of the two-word 16-bit form, and the same in the first u32 form.
const std::vector<uint16_t> kLine5 = {5, 0};
std::vector<uint32_t> Line5First32() {
  uint32_t out[LINCOND_MAX];
  int n = ConvertLinCond(kLine5.data(), 2, out);
  return std::vector<uint32_t>(out, out + (n > 0 ? n : 0));
}

//--- Dwx points

struct OldDwx {
  int x;
  uint16_t mask;
  uint32_t value;
  const char* name;
  std::vector<uint16_t> cond;
};

Bytes OldDwxp(uint16_t fv, const std::vector<OldDwx>& recs, uint32_t count = ~0u) {
  ByteBuilder b;
  b.U16(0x574C).U32(count == ~0u ? (uint32_t)recs.size() : count);
  for (const OldDwx& r : recs) {
    Xyz(b, fv, r.x, 5);
    b.U16(r.mask);
    if (fv >= 0x3808) b.U32(r.value);
    b.U16((unsigned)r.cond.size());
    Ansi(b, r.name, 16);
    Words16(b, r.cond);
  }
  return b.b;
}

struct DwxSnap {
  std::wstring name;
  int32_t value;
  uint32_t mask;
  std::vector<uint32_t> items;
  bool operator==(const DwxSnap& o) const {
    return name == o.name && value == o.value && mask == o.mask && items == o.items;
  }
};

DwxSnap DwxAt(int x) {
  DwxSnap s{};
  const uint32_t* items = nullptr;
  int n = 0;
  wchar_t name[DWX_NAME_MAX + 1] = {};
  if (GetDwx(x, 5, 0, &items, &n, &s.mask, name)) return s;
  s.name = name;
  s.value = GetDwxVal(x, 5, 0);
  s.items.assign(items, items + n);
  return s;
}

class OldDwxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    DwxClear();
  }
  void TearDown() override { DwxClear(); }
};

TEST_F(OldDwxTest, EveryVersionGroupLoadsAndSavesNewest) {
  const struct {
    uint16_t fv;
    int32_t value;  // as read: not stored before 0x3808
  } cases[] = {{0x375B, 0}, {0x3807, 0}, {0x3808, 9}, {0x3834, 9}};
  for (const auto& c : cases) {
    DwxClear();
    Bytes in = OldDwxp(c.fv, {{2, 0x0C, 9, "   b", kLine5}, {4, 0x03, 9, "A", {}}});
    ASSERT_EQ(ReadWith(in, [&] { return LoadDwx(c.fv, 0); }), 0) << std::hex << c.fv;
    ASSERT_EQ(GetDwxAnz(), 2);
    DwxSnap b = DwxAt(2), a = DwxAt(4);
    EXPECT_EQ(b.name, L"b");  // single bytes, leading blanks dropped
    EXPECT_EQ(a.name, L"A");
    EXPECT_EQ(b.value, c.value);
    EXPECT_EQ(b.mask, 0x0Cu);
    EXPECT_EQ(LinCondHasLin(b.items.data(), (int)b.items.size(), 5), 1);
    EXPECT_EQ(LinCondCheck(b.items.data(), (int)b.items.size(), kNewest), 0);
    EXPECT_TRUE(a.items.empty());
    Bytes saved = WriteWith([] { return SaveDwx(); });
    DwxClear();
    ASSERT_EQ(ReadWith(saved, [] { return LoadDwx(kNewest, 0); }), 0);
    EXPECT_TRUE(DwxAt(2) == b);
    EXPECT_TRUE(DwxAt(4) == a);
  }
}

TEST_F(OldDwxTest, OlderFilesHaveNoChunkAndDamageIsRefused) {
  ASSERT_EQ(DwxCreate(1, 5, 0, 0, 1, L"keep"), 0);
  EXPECT_EQ(ReadWith(Bytes(), [] { return LoadDwx(0x3700, 0); }), 0);  // nothing read, nothing cleared
  EXPECT_EQ(GetDwxAnz(), 1);
  Bytes wrongTag = OldDwxp(0x3810, {});
  wrongTag[0] = 'X';
  Bytes shortName = OldDwxp(0x3810, {{2, 1, 0, "abc", {}}});
  shortName.resize(shortName.size() - 4);
  std::vector<uint16_t> tooLong(3001, 5);
  const struct {
    const char* what;
    Bytes in;
    int rc;
  } cases[] = {
      {"count beyond 10000", OldDwxp(0x3810, {}, 10001), 3},
      {"wrong tag", wrongTag, 3},
      {"name cut short", shortName, 2},
      {"list longer than any line condition", OldDwxp(0x3810, {{2, 1, 0, "x", tooLong}}), 3},
      {"list that does not convert", OldDwxp(0x3810, {{2, 1, 0, "x", {5, 0x8000}}}), 4},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWith(c.in, [] { return LoadDwx(0x3810, 0); }), c.rc) << c.what;
}

//--- Depots

struct OldDepRec {
  int x;
  const char* name;
  uint16_t nr, dir, flags, sigAnl, speed;
};

Bytes OldDepo(uint16_t fv, const std::vector<OldDepRec>& recs, int count = -1, uint16_t marker = 99) {
  ByteBuilder b;
  b.U16(0x4642);
  if (fv < 0x3507) b.U16(marker);
  b.U16(count < 0 ? (unsigned)recs.size() : (unsigned)count);
  for (const OldDepRec& r : recs) {
    Xyz(b, fv, r.x, 5);
    if (fv >= 0x3505) Ansi(b, "skipped!", 8);
    Ansi(b, r.name, 8);
    b.U16(r.nr);
    if (fv < 0x3507) b.U16(r.dir | r.flags);
    else b.U16(r.dir).U16(r.flags);
    if (fv >= 0x3505) b.U16(r.sigAnl).U16(r.speed).U16(0);
  }
  return b.b;
}

struct DepSnap {
  std::wstring name, shortName;
  int x = -1, dir = 0, condLen = 0, leaveLen = 0, arriveLen = 0, exitSpeed = 0;
  uint32_t cond[DEP_COND_MAX] = {}, flags = 0;
  int32_t leave[DEP_LIST_MAX] = {}, arrive[DEP_LIST_MAX] = {};
};

DepSnap DepAt(int dep, int track = 1) {
  DepSnap s;
  wchar_t name[24] = {}, shortName[8] = {};
  if (GetDepName(dep, 0, name, shortName)) return s;
  s.name = name;
  s.shortName = shortName;
  GetDepGlDat(dep, track, &s.x, nullptr, nullptr, &s.dir, &s.condLen, s.cond, &s.leaveLen, s.leave, &s.arriveLen,
              s.arrive, &s.exitSpeed, &s.flags);
  return s;
}

class OldDepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    DepClear();
  }
  void TearDown() override { DepClear(); }
  // Saved in the newest form and read again, every depot is the same.
  static void ExpectNewestRoundTrip(const std::vector<int>& deps) {
    std::vector<DepSnap> before;
    for (int d : deps) before.push_back(DepAt(d));
    Bytes saved = WriteWith([] { return SaveDep(); });
    DepClear();
    ASSERT_EQ(ReadWith(saved, [] { return LoadDep(kNewest); }), 0);
    for (size_t i = 0; i < deps.size(); i++) {
      DepSnap a = DepAt(deps[i]);
      EXPECT_EQ(a.name, before[i].name);
      EXPECT_EQ(a.shortName, before[i].shortName);
      EXPECT_EQ(a.x, before[i].x);
      EXPECT_EQ(a.flags, before[i].flags);
      EXPECT_EQ(a.exitSpeed, before[i].exitSpeed);
      EXPECT_EQ(a.condLen, before[i].condLen);
    }
  }
};

TEST_F(OldDepTest, SlotsOfTheOldestFiles) {
  ByteBuilder b;
  b.U16(0x4642).U16(99).U16(0);
  for (int i = 1; i <= 99; i++) {
    Xyz(b, 0x3400, i, 5);
    Ansi(b, i == 1 ? "Nord" : i == 3 ? "  Zo" : "", 4);
  }
  ASSERT_EQ(ReadWith(b.b, [] { return LoadDep(0x3400); }), 0);
  EXPECT_EQ(GetDepAnz(nullptr), 2);
  DepSnap n = DepAt(1), z = DepAt(3);
  EXPECT_EQ(n.name, L"Nord");
  EXPECT_EQ(n.shortName, L"Nord");
  EXPECT_EQ(z.name, L"Zo");
  EXPECT_EQ(z.x, 3);
  EXPECT_EQ(z.dir, 2);
  EXPECT_EQ(z.condLen, 0);
  ExpectNewestRoundTrip({1, 3});
}

TEST_F(OldDepTest, TrackRecordsOfEachVersionGroup) {
  const std::vector<OldDepRec> recs = {
      {1, "Lindenhof", 4, 8, 0x8000, 7, 400},  // takes no train in; installation 7; no exit speed
      {2, "Linden", 5, 4, 0x0100, 0, 30},
      {3, "Other", 4, 1, 0, 0, 0},  // depot 4 again: its track 1 is taken, the record becomes track 2
      {6, "Other", 4, 2, 0, 0, 0},  // and track 3
  };
  for (uint16_t fv : {0x3502, 0x3506, 0x3600, 0x3834}) {
    DepClear();
    ASSERT_EQ(ReadWith(OldDepo(fv, recs), [fv] { return LoadDep(fv); }), 0) << std::hex << fv;
    int tracks = 0;
    EXPECT_EQ(GetDepAnz(&tracks), 2);
    EXPECT_EQ(tracks, 4);
    DepSnap a = DepAt(4), b = DepAt(5), a2 = DepAt(4, 2), a3 = DepAt(4, 3);
    EXPECT_EQ(a2.x, 3);
    EXPECT_EQ(a2.dir, 1);
    EXPECT_EQ(a3.x, 6);
    EXPECT_EQ(a3.dir, 2);
    EXPECT_EQ(a2.name, L"Lindenho");  // the depot keeps the name of its first record
    EXPECT_EQ(a.name, L"Lindenho");  // 8 single bytes, without the 8 skipped ones before 0x3505
    EXPECT_EQ(b.shortName, L"Lind");  // derived in name order: "Linden" first, then "Lindenho"
    EXPECT_EQ(a.shortName, L"Lin0");
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.dir, 8);
    EXPECT_EQ(a.flags, DGF_NO_ENTRY | DGF_KEEP_LIN | DGF_KEEP_KIND | DGF_KEEP_CAT);
    EXPECT_EQ(b.flags, 0x0100u);
    if (fv >= 0x3505) {
      EXPECT_EQ(a.condLen, 1);
      EXPECT_EQ(a.cond[0], 7u);
      EXPECT_EQ(a.leave[0], 7);
      EXPECT_EQ(a.arriveLen, 1);
      EXPECT_EQ(a.arrive[0], -7);
      EXPECT_EQ(a.exitSpeed, 0);
      EXPECT_EQ(b.condLen, 0);
      EXPECT_EQ(b.exitSpeed, 30000);
    } else {
      EXPECT_EQ(a.condLen, 0);
      EXPECT_EQ(b.exitSpeed, 0);
    }
    ExpectNewestRoundTrip({4, 5});
  }
}

TEST_F(OldDepTest, DamagedHeadsRefused) {
  Bytes wrongTag = OldDepo(0x3600, {});
  wrongTag[1] = 'X';
  const struct {
    const char* what;
    uint16_t fv;
    Bytes in;
  } cases[] = {
      {"wrong tag", 0x3600, wrongTag},
      {"marker other than 99", 0x3502, OldDepo(0x3502, {}, 0, 98)},
      {"more than 250 depots", 0x3600, OldDepo(0x3600, {}, 251)},
      {"more than 4000 depots", 0x3806, OldDepo(0x3806, {}, 4001)},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWith(c.in, [&] { return LoadDep(c.fv); }), 3) << c.what;
}

//--- Tp points

struct OldTpPos {
  int x;
  uint32_t dirs, form, line, order;
};

struct OldTp {
  uint32_t flags;
  const char* name;
  uint32_t speed;
  std::vector<uint16_t> cond16;
  std::vector<uint32_t> cond32;
  Bytes sched;
  uint16_t aCount, maxA;
  std::vector<uint32_t> resets;  // u16 forms before 0x3835
  std::vector<uint32_t> listA;
  std::vector<OldTpPos> pos;
};

// The chunk as the program of version fv wrote it, from the steps of its reader.
Bytes OldTktp(uint16_t fv, const std::vector<OldTp>& recs) {
  ByteBuilder b;
  const bool u32 = fv >= 0x3835;
  auto word = [&](uint32_t v, bool wide) { wide ? (void)b.U32(v) : (void)b.U16(v); };
  if (u32) b.Tag("TKTP");
  else b.U16(0x5045);
  word((uint32_t)recs.size(), fv >= 0x375B);
  for (const OldTp& r : recs) {
    const bool dwx = fv < 0x375B && (r.flags & 2);
    const OldTpPos& p0 = r.pos[0];
    if (fv < 0x3852) Xyz(b, fv, p0.x, 5);
    if (fv < 0x375B) b.U16(0);
    word(fv < 0x3504 ? r.flags | p0.dirs << 8 : r.flags, fv >= 0x3838);
    if (fv < 0x3852) {
      if (fv >= 0x3504) b.U16(p0.dirs);
      if (fv >= 0x3808) b.U32(p0.form);
    }
    word(u32 ? (uint32_t)r.cond32.size() : (uint32_t)r.cond16.size(), u32);
    if (fv >= 0x3835) {
      for (const char* c = r.name; *c; c++) b.U16((unsigned char)*c);
      b.U16(0);
    } else if (fv >= 0x3505) {
      Ansi(b, r.name, 16);
    }
    if (!dwx && fv >= 0x375A && (r.flags & 0x10)) word(u32 ? r.speed : r.speed / 1000, u32);
    if (!dwx || fv < 0x3504) word((uint32_t)r.sched.size(), u32);
    if (!dwx && fv >= 0x3504) {
      if (fv < 0x3852) {
        word(p0.line, u32);
        if (fv >= 0x3845) b.U32(0);
        if (fv >= 0x3846) b.U32(0).U32(0);
        b.U16(p0.order);
      }
      b.U16((unsigned)r.pos.size() - (fv < 0x3852 ? 1 : 0));
      if (fv >= 0x3755) {
        b.U16(r.aCount).U16((unsigned)r.resets.size());
        for (uint32_t t : r.resets) word(t, u32);
        b.U16(r.maxA);
      } else {
        b.U16(65535).U16(r.aCount).U16(r.resets.empty() ? 0xFF00 : r.resets[0]).U16(r.maxA).U16(0);
      }
      if (fv >= 0x3802)
        for (uint32_t a : r.listA) b.U32(a);
      for (size_t i = fv < 0x3852 ? 1 : 0; i < r.pos.size(); i++) {
        const OldTpPos& p = r.pos[i];
        Xyz(b, fv, p.x, 5);
        word(p.dirs, fv >= 0x3852);
        if (fv >= 0x3808) b.U32(p.form);
        word(p.line, u32);
        if (fv >= 0x3845) b.U32(0);
        if (fv >= 0x3846) b.U32(0).U32(0);
        if (fv >= 0x3856) b.U32(0).U32(0);
        if (fv >= 0x3862) b.U32(0).U32(0).U32(0);
        if (fv >= 0x3852) b.U32(0);
        word(p.order, fv >= 0x3852);
        if (fv >= 0x3853) b.U32(0);
      }
    }
    if (u32) {
      for (uint32_t w : r.cond32) b.U32(w);
    } else {
      Words16(b, r.cond16);
    }
    if (!dwx || fv < 0x3504) b.Raw(r.sched);
  }
  return b.b;
}

// Everything the chunk carries of every Tp, in list order.
std::vector<std::vector<uint32_t>> TpSnapshot() {
  std::vector<std::vector<uint32_t>> out;
  for (const tpint::TpRec* t : tpint::gTps) {
    std::vector<uint32_t> w = {t->flags, (uint32_t)t->speed, (uint32_t)t->count, (uint32_t)t->aCount,
                               (uint32_t)t->maxA};
    for (const wchar_t* c = t->name; *c; c++) w.push_back(*c);
    w.insert(w.end(), t->reset, t->reset + 6);
    w.insert(w.end(), t->listA, t->listA + TP_A_MAX);
    w.insert(w.end(), t->cond.begin(), t->cond.end());
    w.insert(w.end(), t->sched.begin(), t->sched.end());
    for (int i = 0; i < t->count; i++) {
      const TpPosRec& p = t->pos[i];
      const uint32_t* z = &p.zug.line;
      w.insert(w.end(), {(uint32_t)p.x, (uint32_t)p.y, p.dirs, (uint32_t)p.form, p.arrival, (uint32_t)p.order});
      w.insert(w.end(), z, z + 9);
    }
    out.push_back(w);
  }
  return out;
}

class OldTpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    TpClear();
    DwxClear();
  }
  void TearDown() override {
    TpClear();
    DwxClear();
    NetzClear();
  }
  static int Load(uint16_t fv, const std::vector<OldTp>& recs) {
    return ReadWith(OldTktp(fv, recs), [fv] { return LoadTp(fv); });
  }
  static void ExpectNewestRoundTrip(const char* what) {
    auto before = TpSnapshot();
    Bytes saved = WriteWith([] { return SaveTp(); });
    TpClear();
    ASSERT_EQ(ReadWith(saved, [] { return LoadTp(kNewest); }), 0) << what;
    EXPECT_EQ(TpSnapshot(), before) << what;
  }
  static const tpint::TpRec* Tp(int x) { return tpint::FindTpAtPos(x, 5, 0, nullptr); }
};

// The oldest files: names made at load, directions in the flags, forms and symbols from the cells, Dwx
// points among the records, one reset time at 03:00, schedules without their final 0.
TEST_F(OldTpTest, OldestRecordsAndDwxPoints) {
  SetNetz(2, 5, 0, 129);  // an old Tp symbol, group 1 facing direction 1
  SetNetz(3, 5, 0, 120);
  SetNetz(4, 5, 0, 0);    // no old Tp symbol: the record's position goes, and with it the record
  const std::vector<OldTp> recs = {
      {0x0001, "", 0, {5}, {}, {9, 8, 0, 254, 255}, 0, 0, {}, {}, {{2, 0x08, 0, 0, 0}}},
      {0x0002, "", 0, {6}, {}, {0}, 0, 0, {}, {}, {{3, 0x04, 0, 0, 0}}},
      {0x0001, "", 0, {}, {}, {1, 255}, 0, 0, {}, {}, {{4, 0x08, 0, 0, 0}}},
  };
  ASSERT_EQ(Load(0x3400, recs), 0);
  ASSERT_EQ(GetTpAnz(), 1);
  const tpint::TpRec* t = Tp(2);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->name, L"TP_00001");
  EXPECT_EQ(t->flags, 0x0001u);
  EXPECT_EQ(t->pos[0].dirs, 0x08u);
  EXPECT_EQ(t->pos[0].form, 10);
  EXPECT_EQ(GetNetz(2, 5, 0), 153);
  EXPECT_EQ(t->reset[0], 0x7F030000u);
  EXPECT_EQ(t->pos[0].order, 0);  // no train stands there
  EXPECT_EQ(t->sched, (std::vector<unsigned char>{127, 8, 0, 254, 255, 0}));
  EXPECT_EQ(LinCondHasLin(t->cond.data(), (int)t->cond.size(), 5), 1);
  ASSERT_EQ(GetDwxAnz(), 1);
  const uint32_t* items = nullptr;
  int n = 0;
  uint32_t mask = 0;
  wchar_t name[DWX_NAME_MAX + 1] = {};
  ASSERT_EQ(GetDwx(3, 5, 0, &items, &n, &mask, name), 0);
  EXPECT_STREQ(name, L"DW_00001");
  EXPECT_EQ(mask, 0x04u);
  EXPECT_EQ(LinCondHasLin(items, n, 6), 1);
  ExpectNewestRoundTrip("0x3400");
}

// Files 0x3504..0x3851: position 0 apart from the others, forms raised by 1 before 0x3822, u16 reset times,
// waiting orders put in sequence after the load.
TEST_F(OldTpTest, PositionsFormsResetsAndOrders) {
  const std::vector<uint32_t> cond32 = Line5First32();
  ASSERT_FALSE(cond32.empty());
  const Bytes sched = {1, 8, 0, 254, 255};
  const struct {
    uint16_t fv;
    int form0, form1;     // as read from stored forms 1 and 0
    uint32_t reset0;      // from the stored 0x0830
    bool listA;           // entries stored
  } cases[] = {
      {0x3504, -1, -1, 0x7F083000, false},  // forms from the cells; no name stored
      {0x3600, -1, -1, 0x7F083000, false},
      {0x3760, -1, -1, 0x7F083000, false},
      {0x3810, 2, 0, 0x7F083000, true},
      {0x3822, 1, 0, 0x7F083000, true},
      {0x3835, 1, 0, 0x0830, true},  // u32 reset times
      {0x3850, 1, 0, 0x0830, true},
      {0x3855, 1, 0, 0x0830, true},  // every position whole
  };
  for (const auto& c : cases) {
    TpClear();
    NetzClear();
    SetNetz(2, 5, 0, 0x1000 | 144);  // forms 8 and 0 when taken from the cells
    SetNetz(4, 5, 0, 0x1000 | 159);
    OldTp r{0x0010, "  Nord", 30000, kLine5, cond32, sched, 1, 5, {0x0830, 0xFF00}, {3600}, {}};
    if (c.fv < 0x375A) r.cond16 = {5};  // the oldest entry form
    if (c.fv >= 0x3835) {
      r.sched = {127, 8, 0, 254, 255, 0};  // stored whole from then on
      r.resets = {0x0830, 0};              // and the reset times as they are
    }
    // Position 0 waits second but no position waits first: after the load it waits first.
    r.pos = {{2, 0x08, 1, 7, 2}, {4, 0x04, 0, 8, 0}};
    const uint16_t fv = c.fv;
    ASSERT_EQ(Load(fv, {r}), 0) << std::hex << fv;
    const tpint::TpRec* t = Tp(2);
    ASSERT_NE(t, nullptr) << std::hex << fv;
    EXPECT_STREQ(t->name, fv >= 0x3505 ? L"Nord" : L"TP_00001");
    ASSERT_EQ(t->count, 2);
    EXPECT_EQ(Tp(4), t);
    EXPECT_EQ(t->pos[0].form, c.form0 >= 0 ? c.form0 : 8) << std::hex << fv;
    EXPECT_EQ(t->pos[1].form, c.form1 >= 0 ? c.form1 : 0) << std::hex << fv;
    EXPECT_EQ(t->pos[0].dirs, 0x08u);
    EXPECT_EQ(t->pos[0].zug.line, 7u);
    EXPECT_EQ(t->pos[1].zug.line, 8u);
    EXPECT_EQ(t->pos[0].order, 1);
    EXPECT_EQ(t->pos[1].order, 0);
    EXPECT_EQ(t->speed, fv >= 0x375A ? 30000 : 0);
    EXPECT_EQ(t->reset[0], c.reset0);
    EXPECT_EQ(t->reset[1], 0u);
    EXPECT_EQ(t->maxA, 5);
    EXPECT_EQ(t->listA[0], c.listA ? 3600u : 0xFFFFFFFFu);
    EXPECT_EQ(t->sched, (std::vector<unsigned char>{127, 8, 0, 254, 255, 0}));
    EXPECT_EQ(LinCondHasLin(t->cond.data(), (int)t->cond.size(), 5), 1);
    EXPECT_EQ(LinCondCheck(t->cond.data(), (int)t->cond.size(), kNewest), 0);
    ExpectNewestRoundTrip("old positions");
  }
}

// Files before 0x3841 kept no number of a waiting train (the oldest not even the train): the train standing
// with its first cell on the position gives them.
TEST_F(OldTpTest, WaitingTrainsFromTheStandingTrains) {
  FreeAllZug();
  ZugRec* zr = AllocZug(1, 1, 2, 5, 0);
  ASSERT_NE(zr, nullptr);
  zr->flags = ZF_STANDING;
  zr->homeLine = 3;
  zr->curLine = 9;
  zr->number = 42;
  ASSERT_EQ(InsertZug(zr), 0);
  SetZugCount(1);
  SetNetz(2, 5, 0, 120);
  SetNetz(4, 5, 0, 120);
  const struct {
    uint16_t fv;
    uint32_t line2, number2, number4;  // the positions at x = 2 (train) and x = 4 (none)
  } cases[] = {
      {0x3400, 9, 42, 0},  // the train's current line, waiting first
      {0x3810, 7, 42, 0},
      {0x3840, 7, 42, 0},  // its remaining dwell is 0: its number
      {0x3841, 7, 0, 0},   // from here the stored number counts
  };
  for (const auto& c : cases) {
    TpClear();
    OldTp r{0, "W", 0, {}, {}, {}, 0, 0, {}, {}, {{2, 1, 0, 7, 1}}};
    if (c.fv >= 0x3504) r.pos.push_back({4, 1, 0, 8, 2});
    if (c.fv >= 0x3835) r.sched = {0};
    ASSERT_EQ(Load(c.fv, {r}), 0) << std::hex << c.fv;
    const tpint::TpRec* t = Tp(2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pos[0].zug.line, c.line2) << std::hex << c.fv;
    EXPECT_EQ(t->pos[0].zug.number, c.number2) << std::hex << c.fv;
    EXPECT_EQ(t->pos[0].order, 1) << std::hex << c.fv;
    if (t->count > 1) {
      EXPECT_EQ(t->pos[1].zug.number, c.number4) << std::hex << c.fv;
    }
  }
  FreeAllZug();
}

TEST_F(OldTpTest, DamagedCountsRefused) {
  auto rec = [](uint16_t aCount, uint16_t maxA, std::vector<uint32_t> resets, int positions) {
    OldTp r{0, "T", 0, {}, {}, {}, aCount, maxA, resets, {}, {}};
    for (int i = 0; i < positions; i++) r.pos.push_back({2 + i, 1, 1, 0, 0});
    return r;
  };
  const struct {
    const char* what;
    uint16_t fv;
    OldTp r;
  } cases[] = {
      {"four reset times before 0x3835", 0x3800, rec(0, 0, {0, 0, 0, 0}, 1)},
      {"seven reset times", 0x3835, rec(0, 0, {0, 0, 0, 0, 0, 0, 0}, 1)},
      {"nine positions", 0x3810, rec(0, 0, {}, 9)},
      {"MaxA above 60", 0x3810, rec(0, 61, {}, 1)},
      {"A count above MaxA", 0x3700, rec(3, 2, {}, 1)},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.fv, {c.r}), 3) << c.what;
  Bytes wrongTag = OldTktp(0x3810, {});
  wrongTag[0] = 'X';
  EXPECT_EQ(ReadWith(wrongTag, [] { return LoadTp(0x3810); }), 3);
}

TEST(ConvTpCell, OldSymbolsBecomeFormsAndCurrentCodes) {
  ASSERT_EQ(NetzInit(), 0);
  NetzClear();
  const struct {
    CellCode code;
    int form;
    CellCode after;
  } cases[] = {
      {120, 11, 152},                       // group 0
      {129, 10, 153},                       // group 1, direction 1
      {0x4000 | 138, 2, 0x4000 | 154},      // group 2 keeps the flag
      {0x0200 | 147, 12, 0x0200 | 155},     // group 3
      {0x1000 | 144, 8, 0x1000 | 152},      // the class 0x1000..0x17FF
      {0x1000 | 120, 7, 0x1000 | 152},
      {0x1000 | 136, 6, 0x1000 | 152},
      {0x1000 | 159, 0, 0x1000 | 159},      // group 4
      {0x1C00 | 128, 2, 0x1C00 | 152},      // the compact group: 2 for group 1, else 0
      {0x1C00 | 120, 0, 0x1C00 | 152},
      {119, -1, 119},                       // below the old Tp kinds
      {160, -1, 160},
      {0x7A00 | 120, -1, 0x7A00 | 120},     // beyond the element codes
  };
  for (const auto& c : cases) {
    SetNetz(7, 5, 0, c.code);
    EXPECT_EQ(ConvTpCell(7, 5), c.form) << c.code;
    EXPECT_EQ(GetNetz(7, 5, 0), c.after) << c.code;
  }
  NetzClear();
}

}  // namespace
