// The signal chunk: "SIGS" and "SIGE" round trips, damaged and cut files, a condition naming no installation refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/netz.h"
#include "network/sig.h"
#include "platform/chunkstream.h"
#include "platform/file_fixture.h"
#include "platform/mem.h"
#include "platform/trace.h"
#include "support/test_util.h"

namespace {

const uint16_t kVersion = 0x3862;

class SigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    SigClear();
  }
  void TearDown() override {
    SigClear();
    NetzClear();
  }

  /** Writes the chunk to name in the scratch folder; 0 or the error. */
  static int Save(const wchar_t* name) {
    if (FileOpenWrite(name, 0, DIR_DATA)) return -1;
    FileCodedWrite();
    int rc = SaveSig();
    int close = FileCloseWrite();
    return rc ? rc : close;
  }
  static int Load(const wchar_t* name, uint16_t fv = kVersion) {
    if (FileOpenRead(name, 0, DIR_DATA)) return -1;
    FileCodedRead();
    int rc = LoadSig(fv, 0);
    FileCloseRead();
    return rc;
  }

  /** A layout with every part the chunk stores. */
  static void Build() {
    const uint8_t sched[] = {1, 8, 0x80 + 9, 30, 0x40 + 45, 254, 255, 0};
    SigAnlData a{};
    a.name = L"Gate";
    a.max = 4, a.threshold = 2, a.count = 3;
    a.schedFlags = 1, a.schedLen = sizeof sched, a.sched = sched, a.hold = 90;
    a.desc = L"North\r\ngate", a.descLen = 11;
    uint32_t gate = 0, blk = 0, plain = 0;
    ASSERT_EQ(SetSigAnl(0, &a, &gate), 0);
    SigAnlData b{};
    b.name = L"Block", b.max = b.threshold = 1, b.flags = 0x80;
    ASSERT_EQ(SetSigAnl(0, &b, &blk), 0);
    b.name = L"Plain", b.flags = 0;
    ASSERT_EQ(SetSigAnl(0, &b, &plain), 0);

    SetNetz(10, 20, -1, 56 * 8 + 3);  // a main signal
    SetNetz(11, 20, -1, 52 * 8);      // a combined signal
    SetNetz(12, 20, 0, 49 * 8);       // a trigger
    ASSERT_EQ(NewSigElem(10, 20, -1, 4, 56 * 8 + 3), 0);
    ASSERT_EQ(NewSigElem(11, 20, -1, 170, 52 * 8), 0);
    ASSERT_EQ(NewSigElem(12, 20, 0, 2, 49 * 8), 0);
    const uint32_t tokens[] = {gate, SIGT_OR, SIGT_NOT, blk, SIGT_AND, SIGT_NUMBER | 5, SIGT_LT, SIGT_NUMBER | 7};
    const int32_t la[] = {(int32_t)gate, -(int32_t)blk}, lb[] = {(int32_t)plain};
    const uint32_t lc[] = {1, 77, 0}, pairs[] = {3, 2, 4, 0};
    SigElemData d{};
    d.name = L"Main";
    d.type = 1;
    d.flags = SEF_LIN_EXCLUDE | SEF_DEP_SELECT | SEF_DELAYED | SEF_COUNTED | SEF_EXTRA | SEF_SUBSTITUTE;
    d.delayA = 30, d.delayB = 86399;
    d.value = -1, d.extraValue = 40000;
    d.tokenCount = 8, d.tokens = tokens;
    d.listACount = 2, d.listA = la, d.listBCount = 1, d.listB = lb;
    d.linCondLen = 3, d.linCond = lc, d.pairCount = 4, d.pairs = pairs;
    ASSERT_EQ(SetSigElemData(10, 20, -1, &d), 0);
    uint32_t mainNr = FindSigElemAt(10, 20, -1)->nr;
    SigElemData c{};
    c.name = L"Combo", c.type = 3, c.link = mainNr;
    c.tokenCount = 1, c.tokens = &gate;
    ASSERT_EQ(SetSigElemData(11, 20, -1, &c), 0);
    SigElemData t{};
    t.name = L"Trig", t.type = 10, t.listACount = 1, t.listA = lb;
    ASSERT_EQ(SetSigElemData(12, 20, 0, &t), 0);
    // Pending reversals are kept as they stand.
    SigElemRec* m = FindSigElemAt(10, 20, -1);
    m->pendA = SigPending{3, 10, 0, 30};
    m->pendCountA = 2;
    m->pendB = SigPending{255, 255, 255, 255};
  }
};

TEST_F(SigFileTest, RoundTripKeepsEveryPart) {
  TempFolder t;
  Build();
  ASSERT_EQ(Save(L"sig.bin"), 0);
  int32_t bytes0, blocks0, bytes1, blocks1;
  const uint32_t gate = (uint32_t)FindSigName(L"Gate"), mainNr = (uint32_t)-FindSigName(L"Main");
  SigClear();
  MemStatus(nullptr, nullptr, nullptr, &bytes0, &blocks0, nullptr);
  ASSERT_EQ(Load(L"sig.bin"), 0);
  ASSERT_EQ(Save(L"again.bin"), 0);
  EXPECT_EQ(t.Get(L"again.bin"), t.Get(L"sig.bin"));

  EXPECT_EQ(GetSigAnlCount(), 3);
  int t10 = 0;
  EXPECT_EQ(GetSigElemCount(&t10), 3);
  EXPECT_EQ(t10, 1);
  SigAnlData a{};
  uint32_t nr = 0;
  ASSERT_EQ(GetSigAnl(-1, &a, &nr), SIG_FREE);  // "Block": count 0
  EXPECT_STREQ(a.name, L"Block");
  EXPECT_EQ(a.flags, 0x80);
  ASSERT_EQ(GetSigAnl((int32_t)gate, &a), SIG_OCCUPIED);  // count 3 at threshold 2
  EXPECT_EQ(a.count, 3);
  EXPECT_EQ(a.max, 4);
  EXPECT_EQ(a.schedLen, 8);
  EXPECT_EQ(a.hold, 90u);
  EXPECT_EQ(a.sched[3], 30);
  EXPECT_EQ(std::wstring(a.desc, (size_t)a.descLen), L"North\r\ngate");
  EXPECT_NE(FindSigAnl(gate)->sched->next, 0u);

  SigElemData d{};
  ASSERT_EQ(GetSigElemData(10, 20, -1, &d, &nr), 1);
  EXPECT_EQ(nr, mainNr);
  EXPECT_EQ(d.tokenCount, 8);
  EXPECT_EQ(d.tokens[7], SIGT_NUMBER | 7);
  EXPECT_EQ(d.delayB, 86399);
  EXPECT_EQ(d.extraValue, 40000);
  EXPECT_EQ(d.value, -1);
  EXPECT_EQ(d.listA[1], -(int32_t)FindSigName(L"Block"));
  EXPECT_EQ(d.linCondLen, 3);
  EXPECT_EQ(d.pairCount, 4);
  const SigElemRec* m = FindSigElem(mainNr);
  EXPECT_EQ(m->state, 4);
  EXPECT_EQ(m->pendA.second, 30);
  EXPECT_EQ(m->pendCountA, 2);
  EXPECT_EQ(m->pendB.hour, 255);
  EXPECT_EQ(FindSigElemAt(11, 20, -1)->link, mainNr);
  // Dependents are rebuilt: the combined signal follows Gate through its own condition and its link.
  const SigAnlRec* g = FindSigAnl(gate);
  EXPECT_EQ(g->depCount, 2);
  EXPECT_EQ(FindSigAnl((uint32_t)FindSigName(L"Plain"))->depCount, 0);

  // The elements keep their file order; every cut of the file fails and leaves no block behind.
  Bytes whole = t.Get(L"sig.bin");
  for (size_t n = 0; n < whole.size(); n++) {
    t.Put(L"cut.bin", Bytes(whole.begin(), whole.begin() + long(n)));
    EXPECT_NE(Load(L"cut.bin"), 0) << n;
    SigClear();
    MemStatus(nullptr, nullptr, nullptr, &bytes1, &blocks1, nullptr);
    EXPECT_EQ(blocks1, blocks0) << n;
  }
}

// A description holds the 10,000 characters a copy of its installation carries; a longer one (a final 0 may
// stand in the length) is a damaged chunk.
TEST_F(SigFileTest, DescriptionsAsLongAsACopyCarries) {
  TempFolder t;
  const struct {
    std::wstring desc;
    int want;
  } cases[] = {
      {std::wstring(10000, L'a'), 0},
      {std::wstring(10000, L'b') + L'\0', 0},
      {std::wstring(10001, L'c'), 3},
      {std::wstring(10002, L'd'), 3},
  };
  for (const auto& c : cases) {
    SigClear();
    SigAnlData a{};
    a.name = L"Gate";
    a.max = a.threshold = 1;
    a.desc = c.desc.c_str(), a.descLen = (int32_t)c.desc.size();
    ASSERT_EQ(SetSigAnl(0, &a, nullptr), 0);
    ASSERT_EQ(Save(L"desc.bin"), 0);
    SigClear();
    EXPECT_EQ(Load(L"desc.bin"), c.want) << c.desc.size();
    if (c.want) continue;
    ASSERT_EQ(GetSigAnl(-1, &a, nullptr), SIG_FREE);
    EXPECT_EQ(std::wstring(a.desc, (size_t)a.descLen), c.desc);
  }
}

TEST_F(SigFileTest, AConditionNamingNoInstallationIsRefused) {
  TempFolder t;
  Build();
  // A file from elsewhere whose condition names an installation it does not hold.
  FindSigElemAt(11, 20, -1)->tokens[0] = 0x3FFF0;
  ASSERT_EQ(Save(L"dangling.bin"), 0);
  // The save's check refuses such a record, so this program never writes the file it could not load back.
  int rec = -1;
  EXPECT_EQ(CheckSigRecords(&rec), 3);
  EXPECT_GE(rec, GetSigAnlCount());  // an element's place: the elements follow the installations
  SigClear();
  EXPECT_EQ(Load(L"dangling.bin"), 3);
}

TEST_F(SigFileTest, DamagedValuesAreRefused) {
  TempFolder t;
  Build();
  ASSERT_EQ(Save(L"good.bin"), 0);
  struct Case {
    const char* what;
    void (*spoil)();
    int want;
  } cases[] = {
      {"name of 21 characters", [] { wcscpy(FindSigElemAt(12, 20, 0)->name, L"ABCDEFGHIJKLMNOPQRSTU"); }, 3},
      {"201 tokens", [] { FindSigElemAt(11, 20, -1)->tokenCount = 201; }, 3},
      {"101 list entries", [] { FindSigElemAt(12, 20, 0)->listACount = 101; }, 3},
      {"installation number 0", [] { FirstSigAnl()->nr = 0; }, 3},
      {"two elements of one number", [] { FindSigElemAt(12, 20, 0)->nr = FindSigElemAt(11, 20, -1)->nr; }, 4},
      {"a schedule without bytes", [] { FindSigAnl(uint32_t(FindSigName(L"Gate")))->sched->length = 0; }, 3},
      {"an hour 24 in the schedule", [] { FindSigAnl(uint32_t(FindSigName(L"Gate")))->sched->bytes[1] = 24; }, 3},
  };
  for (const Case& c : cases) {
    SigClear();
    ASSERT_EQ(Load(L"good.bin"), 0);
    // Arrays grown so the writer reads within bounds.
    SigElemRec* e11 = FindSigElemAt(11, 20, -1);
    SigElemRec* e12 = FindSigElemAt(12, 20, 0);
    static uint32_t bigTokens[201];
    static int32_t bigList[101];
    for (uint32_t& v : bigTokens) v = SIGT_AND;
    uint32_t* oldTokens = e11->tokens;
    int32_t* oldList = e12->listA;
    e11->tokens = bigTokens;
    e12->listA = bigList;
    uint32_t keepNr = FirstSigAnl()->nr;
    c.spoil();
    int rc = Save(L"bad.bin");
    e11->tokens = oldTokens;
    e12->listA = oldList;
    e11->tokenCount = 1;
    e12->listACount = 1;
    FirstSigAnl()->nr = keepNr;
    ASSERT_EQ(rc, 0) << c.what;
    SigClear();
    EXPECT_EQ(Load(L"bad.bin"), c.want) << c.what;
  }
}

TEST_F(SigFileTest, OlderFormsWithoutInstallations) {
  TempFolder t;
  struct Case {
    uint16_t fv;
    Bytes bytes;
    int want;
  } cases[] = {
      {0x3835, {'S', 'I', 0, 0, 0, 0, 0, 0}, 0},      // u32 count 0
      {0x3809, {'S', 'I', 0, 0, 0, 0}, 0},            // u16 count 0
      {0x3809, {'S', 'I', 0, 0, 1, 0}, 1},            // cut after the count of one installation
      {0x3835, {'S', 'X', 0, 0, 0, 0, 0, 0}, 3},      // wrong tag
      {0x3835, {'S', 'I', 0, 0, 0, 0}, 1},            // cut
  };
  for (const Case& c : cases) {
    ASSERT_EQ(FileOpenWrite(L"old.bin", 0, DIR_DATA), 0);
    FileCodedWrite();
    FileWriteBytes(c.bytes.data(), (int)c.bytes.size());
    ASSERT_EQ(FileCloseWrite(), 0);
    EXPECT_EQ(Load(L"old.bin", c.fv), c.want) << c.fv << " " << c.bytes.size();
    EXPECT_EQ(GetSigAnlCount(), 0);
  }
}

}  // namespace

namespace {

// The trace lines name installations and elements whole, whatever their characters.
TEST_F(SigFileTest, TraceLinesCarryTheWholeNames) {
  TempFolder t;
  Build();
  SigAnlData a{};
  a.name = L"\u0141\u00f3d\u017a";  // outside the 8-bit range
  a.max = a.threshold = 1;
  uint32_t nr = 0;
  ASSERT_EQ(SetSigAnl(0, &a, &nr), 0);
  ASSERT_EQ(Save(L"sig.bin"), 0);
  const int level = TraceLevel(-1);
  TraceLevel(2);
  Trace(nullptr);
  ASSERT_EQ(FileOpenRead(L"sig.bin", 0, DIR_DATA), 0);
  FileCodedRead();
  EXPECT_EQ(LoadSig(kVersion, 2), 0);
  FileCloseRead();
  TraceLevel(level);
  const std::vector<unsigned char> raw = ReadFileBytes(ProgramDir() + TRACE_FILE_NAME);
  std::wstring text;
  for (size_t i = 2; i + 1 < raw.size(); i += 2) text += (wchar_t)(raw[i] | raw[i + 1] << 8);
  EXPECT_NE(text.find(L"n=\"                Gate\""), std::wstring::npos) << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(L"\"                \u0141\u00f3d\u017a\""), std::wstring::npos);
}

}  // namespace
