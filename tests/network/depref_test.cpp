// Typed depot-track references: names, tracks, ranges, the mark, quiet mode, and a line condition naming a
// depot track read and written through the depot module.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "network/lin.h"
#include "network/lincondtxt.h"
#include "network/netz.h"
#include "network/dep.h"
#include "network/depref.h"
#include "support/boxprobe.h"

namespace {

// SetUp puts this code on a cell with SetNetz before NewDepGl registers a depot track at the same
// coordinates.
const CellCode kDepGl = 136;

// Builds one depot, Lind, with tracks 3, 4, 5, 6 and 8. The table below leans on both the gap at 7
// and on 3 being the lowest track, so changing this list changes the expected results.
class DepRef : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    ASSERT_EQ(DepInit(), 0);
    int x = 10;
    for (int t : {3, 4, 5, 6, 8}) New(x++, t, L"Lind");
    wchar_t n[8] = L"Lind";
    lind_ = FindDepByName(n, 0);
    ASSERT_GT(lind_, 0);
  }
  void TearDown() override {
    LinClear();
    DepClear();
    NetzClear();
  }
  static void New(int x, int track, const wchar_t* name) {
    SetNetz(x, 5, 0, kDepGl);
    wchar_t buf[40];
    wcscpy(buf, name);
    NewDepGl(x, 5, 0, track, buf);
  }
  int lind_ = 0;
};

// Each row gives a typed text and its flags. The first output is the track, the second the end of
// a range: "Lind:3-6" with flag 64 gives 3 and 6, while without that flag "Lind:5-3" is read as
// plain track 5 and no message comes.
TEST_F(DepRef, ReferenceTable) {
  struct Case {
    const wchar_t* text;
    int flags;
    int result;  // 1 stands for the depot
    uint32_t track, range;
    int msg;     // 0: no message
  } cases[] = {
      {L"Lind", 0, 1, 3, 0, 0},
      {L"Lind", 8, 1, 0, 0, 0},
      {L" Lind:0", 8, 1, 0, 0, 0},
      {L"Lind:0", 0, 1, 3, 0, 0},
      {L"Lind:5", 0, 1, 5, 0, 0},
      {L"Lind:5-3", 64, -1, 0, 0, 308},
      {L"Lind:5-5", 64, -1, 0, 0, 308},
      {L"Lind:5-100", 64, -1, 0, 0, 308},
      {L"Lind:5-3", 0, 1, 5, 0, 0},
      {L"Lind:3-6", 64, 1, 3, 6, 0},
      {L"Lind:5-8", 64, -1, 0, 0, 309},  // track 7 is missing
      {L"Lind:7", 0, -1, 0, 0, 309},
      {L"Lind:120", 0, -1, 0, 0, 302},
      {L"Lind:4!", 16, 1, 4 | DEP_REF_MARK, 0, 0},
      {L"Lind:4!", 0, 1, 4, 0, 0},
      {L"!", 16, 0, DEP_REF_MARK, 0, 0},
      {L"", 0, 0, 0, 0, 0},
      {L"", 1, -1, 0, 0, 777},
      {L"Nowhere", 0, -1, 0, 0, 309},
      {L"Nowhere", 32, -1, 0, 0, 0},
      {L"Nowhere:2", 4, 0, 2, 0, 0},
      {L"Li#nd", 0, -1, 0, 0, 778},
      {L"Lind:4                   :9", 0, 1, 4, 0, 0},  // read only up to the 22nd character
      {L"Lind                  5", 0, 1, 3, 0, 0},
  };
  for (const auto& c : cases) {
    wchar_t text[64];
    wcscpy(text, c.text);
    // No row expects 99, so an output that a successful call forgets to set fails the comparison
    // below.
    uint32_t track = 99, range = 99;
    int rc = 0;
    std::vector<BoxSeen> seen;
    {
      BoxWatcher w(IDOK);
      rc = WaehleDepGl(text, c.flags, 778, 777, &track, &range);
      seen = w.Seen();
    }
    // The depot id is known only after SetUp, so 1 in the table is swapped for lind_ here; 0 and
    // -1 are compared as they stand.
    EXPECT_EQ(rc, c.result == 1 ? lind_ : c.result) << c.text;
    if (rc >= 0) {
      EXPECT_EQ(track, c.track) << c.text;
      EXPECT_EQ(range, c.range) << c.text;
    }
    if (c.msg) {
      ASSERT_EQ(seen.size(), 1u) << c.text;
      EXPECT_NE(seen[0].title.find(std::to_wstring(c.msg)), std::wstring::npos) << c.text;
    } else {
      EXPECT_TRUE(seen.empty()) << c.text;
    }
    // The text is handed over in a writable buffer, yet must come back unchanged, after refused
    // references too.
    EXPECT_STREQ(text, c.text);
  }
}

// Text is parsed to words, written as text and parsed again. The words are compared and not the
// two texts, so the writer is free to spell the condition differently from the input.
TEST_F(DepRef, LineConditionWithDepotTrackRoundTrip) {
  ASSERT_EQ(LinInit(), 1);
  LinClear();
  ASSERT_EQ(AddLin(L"L1", 0, 0), 0);
  uint32_t w[1500];
  // A timed departure out of a depot track (kind 3).
  int n = ParseLinCond(L"L1(D1=8:00:Lind:5)", w, 3, 0, 0, nullptr);
  ASSERT_GT(n, 0);
  wchar_t buf[200];
  ASSERT_EQ(FormatLinCond(buf, 200, w, 0, n), 0);
  EXPECT_NE(std::wstring(buf).find(L"Lind:"), std::wstring::npos) << buf;
  uint32_t w2[1500];
  ASSERT_EQ(ParseLinCond(buf, w2, 3, 0, 0, nullptr), n);
  EXPECT_EQ(std::vector<uint32_t>(w, w + n), std::vector<uint32_t>(w2, w2 + n));
}

}  // namespace
