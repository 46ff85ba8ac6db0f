// Condition text services: line conditions with the layout option and note 867, depot-track pair lists as
// text with runs joined and exact buffer sizes, the list-export writers, the quiet depot-track list reader.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "network/condtxt.h"
#include "network/lin.h"
#include "network/lincondtxt.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/dep.h"
#include "network/depref.h"
#include "platform/chunkstream.h"
#include "platform/file_fixture.h"
#include "platform/text.h"
#include "support/boxprobe.h"

namespace {

const CellCode kDepGl = 136;

class CondTxt : public ::testing::Test {
 protected:
  void SetUp() override {
    // Refused references show as plain boxes here, whatever an earlier test installed.
    savedPick_ = SetDepRefPickHook(nullptr);
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    DepClear();
    int x = 10;
    for (int t : {1, 2, 3, 5}) New(x++, t, L"Lind");
    New(x++, 1, L"Nord");
    lind_ = ByName(L"Lind");
    nord_ = ByName(L"Nord");
    ASSERT_GT(lind_, 0);
    ASSERT_GT(nord_, 0);
  }
  void TearDown() override {
    LinClear();
    DepClear();
    NetzClear();
    SetDepRefPickHook(savedPick_);
  }
  DepRefPickFn savedPick_ = nullptr;
  static void New(int x, int track, const wchar_t* name) {
    SetNetz(x, 5, 0, kDepGl);
    wchar_t buf[40];
    wcscpy(buf, name);
    NewDepGl(x, 5, 0, track, buf);
  }
  static int ByName(const wchar_t* text) {
    wchar_t buf[40];
    wcscpy(buf, text);
    return FindDepByName(buf, 0);
  }
  uint32_t lind_ = 0, nord_ = 0;
};

TEST_F(CondTxt, PairListsJoinedAndCut) {
  std::vector<uint32_t> pairs = {lind_, 1, lind_, 2, lind_, 3, nord_, 0, lind_, 5};
  wchar_t buf[64];
  EXPECT_EQ(LinNrListToText(buf, 64, pairs.data(), 1, int(pairs.size())), 0);
  EXPECT_STREQ(buf, L"Lind:1-3, Nord, Lind:5");
  EXPECT_EQ(LinNrListToText(buf, 64, pairs.data(), 0, int(pairs.size())), 0);
  EXPECT_STREQ(buf, L"Lind:1, Lind:2, Lind:3, Nord, Lind:5");

  // Exactly the text and its terminator fit; one less cuts after a whole reference, with the cut mark.
  const std::wstring full = L"Lind:1-3, Nord, Lind:5", mark = GetText(21024);
  std::vector<wchar_t> g(40, L'#');
  EXPECT_EQ(LinNrListToText(g.data(), int(full.size() + 1), pairs.data(), 1, int(pairs.size())), 0);
  EXPECT_EQ(std::wstring(g.data()), full);
  EXPECT_EQ(g[full.size() + 1], L'#');
  std::fill(g.begin(), g.end(), L'#');
  int size = int(full.size());
  EXPECT_EQ(LinNrListToText(g.data(), size, pairs.data(), 1, int(pairs.size())), 1);
  EXPECT_EQ(std::wstring(g.data()), L"Lind:1-3, Nord" + mark);
  for (int i = size; i < 40; i++) EXPECT_EQ(g[size_t(i)], L'#');
  EXPECT_EQ(LinNrListToText(buf, 64, pairs.data(), 1, 0), 0);
  EXPECT_STREQ(buf, L"");
}

// A pair naming no depot track (the track or depot gone, a track word no reference gives) is written "?", so
// that reading the text back keeps the pairs behind it. A run goes on over a track the depot lacks (Lind has
// tracks 1, 2, 3 and 5): read back, such a range is refused with the message naming the track.
TEST_F(CondTxt, PairsNamingNoDepotTrack) {
  const uint32_t L = lind_, N = nord_;
  const std::vector<uint32_t> pairs = {L, 2, L, 3, L, 4, 999, 0, L, 0x8002, N, 1};
  wchar_t buf[80];
  EXPECT_EQ(LinNrListToText(buf, 80, pairs.data(), 1, int(pairs.size())), 0);
  EXPECT_STREQ(buf, L"Lind:2-4, ?, ?, Nord:1");
  EXPECT_EQ(LinNrListToText(buf, 80, pairs.data(), 0, int(pairs.size())), 0);
  EXPECT_STREQ(buf, L"Lind:2, Lind:3, ?, ?, ?, Nord:1");
  uint32_t w[DEP_PAIR_LIST_MAX];
  const int n = ParseDepGlListQuiet(buf, w);
  EXPECT_EQ(std::vector<uint32_t>(w, w + (n > 0 ? n : 0)), (std::vector<uint32_t>{L, 2, L, 3, N, 1}));
  // The gap inside a run, and a run that starts at the missing track.
  const struct {
    std::vector<uint32_t> pairs;
    const wchar_t* text;
  } kRuns[] = {{{L, 3, L, 4, L, 5}, L"Lind:3-5"}, {{L, 4, L, 5}, L"?, Lind:5"}};
  for (const auto& r : kRuns) {
    EXPECT_EQ(LinNrListToText(buf, 80, r.pairs.data(), 1, int(r.pairs.size())), 0);
    EXPECT_STREQ(buf, r.text);
  }
  wchar_t run[] = L"Lind:3-5";
  uint32_t track = 0, range = 0;
  EXPECT_EQ(WaehleDepGl(run, 64 | 32, 825, 0, &track, &range), -1);  // not taken as tracks 3 and 5
}

TEST_F(CondTxt, LayoutOption) {
  int old = LinCondTextOpt(0);
  EXPECT_EQ(LinCondTextOpt(1), 1);
  EXPECT_EQ(LinCondTextOpt(0), 1);
  EXPECT_EQ(LinCondTextOpt(3), 0);
  EXPECT_EQ(LinCondTextOpt(0), 0);
  LinCondTextOpt(old ? 1 : 2);
}

// A list of two entries, each naming its own line.
std::vector<uint32_t> TwoEntries() {
  EXPECT_EQ(LinInit(), 1);
  LinClear();
  EXPECT_EQ(AddLin(L"L1", 0, 0), 0);
  EXPECT_EQ(AddLin(L"L2", 0, 0), 0);
  uint32_t w[64];
  int n = ParseLinCond(L"L1(T=8:00-9:00), L2", w, 1, 0, 0, nullptr);
  EXPECT_GT(n, 0);
  return std::vector<uint32_t>(w, w + (n > 0 ? n : 0));
}

TEST_F(CondTxt, LineConditionTextWithLayoutAndNote) {
  std::vector<uint32_t> list = TwoEntries();
  const int n = int(list.size());
  wchar_t compact[200], broken[200];
  ASSERT_EQ(FormatLinCond(compact, 200, list.data(), 0, n), 0);
  ASSERT_EQ(FormatLinCond(broken, 200, list.data(), 1, n), 0);
  ASSERT_STRNE(compact, broken);
  const int need = int(wcslen(compact)) + 1;
  struct Case {
    int lineBreaks, size, note, rc, boxes;
  } cases[] = {
      {0, 200, 1, 0, 0},   // fits: no note
      {1, 200, 1, 0, 0},   // the broken layout
      {0, need, 1, 0, 0},  // exactly the text and its terminator
      {0, need - 1, 1, 1, 1},
      {0, need - 1, 0, 1, 0},  // not told without the note flag
  };
  for (const Case& c : cases) {
    std::vector<wchar_t> buf(size_t(c.size) + 8, L'#');
    std::vector<BoxSeen> seen;
    int rc;
    {
      BoxWatcher w(IDOK);
      rc = LinCondToText(buf.data(), c.size, list.data(), c.lineBreaks, c.note, n);
      seen = w.Seen();
    }
    EXPECT_EQ(rc, c.rc) << c.size;
    ASSERT_EQ(int(seen.size()), c.boxes) << c.size;
    if (c.boxes) {
      EXPECT_NE(seen[0].title.find(L"867"), std::wstring::npos);
      EXPECT_EQ(seen[0].text, GetText(21023));
    }
    if (c.rc == 0) {
      EXPECT_STREQ(buf.data(), c.lineBreaks ? broken : compact);
    }
    for (size_t i = size_t(c.size); i < buf.size(); i++) EXPECT_EQ(buf[i], L'#') << c.size;
  }
  // The dialogs take the layout from the option.
  int old = LinCondTextOpt(0);
  wchar_t buf[200];
  LinCondToText(buf, 200, list.data(), LinCondTextOpt(1), 1, n);
  EXPECT_STREQ(buf, broken);
  LinCondToText(buf, 200, list.data(), LinCondTextOpt(2), 1, n);
  EXPECT_STREQ(buf, compact);
  LinCondTextOpt(old ? 1 : 2);
}

TEST_F(CondTxt, ListExportWriters) {
  std::vector<uint32_t> list = TwoEntries();
  std::vector<uint32_t> pairs = {lind_, 1, lind_, 2, lind_, 3, nord_, 0};
  wchar_t compact[200];
  ASSERT_EQ(FormatLinCond(compact, 200, list.data(), 0, int(list.size())), 0);
  TempFolder t;
  ASSERT_EQ(FileOpenWrite(L"list.txt", FW_ANSI, DIR_DATA), 0);
  int old = LinCondTextOpt(0);
  LinCondTextOpt(1);  // the export is compact whatever the dialogs show
  EXPECT_EQ(WriteLinCondText(list.data(), int(list.size())), 0);
  LinCondTextOpt(old ? 1 : 2);
  EXPECT_EQ(WriteDepGlListText(pairs.data(), int(pairs.size())), 0);
  EXPECT_EQ(WriteDepGlListText(pairs.data(), 0), 0);
  ASSERT_EQ(FileCloseWrite(), 0);
  Bytes b = t.Get(L"list.txt");
  std::string want;
  for (const wchar_t* p = compact; *p; p++) want += char(*p);
  want += "\r\nLind:1-3, Nord\r\n\r\n";
  EXPECT_EQ(std::string(b.begin(), b.end()), want);
}

TEST_F(CondTxt, QuietDepotTrackListReader) {
  const uint32_t L = lind_, N = nord_;
  struct Case {
    const wchar_t* text;
    std::vector<uint32_t> words;
  } cases[] = {
      {L"Lind:1-3, Nord", {L, 1, L, 2, L, 3, N, 0}},
      {L" Lind:2! ,Nord:1 ", {L, 2, N, 1}},                 // the mark is read and ignored
      {L"Lind:1,", {L, 1}},                                  // a trailing comma ends the list
      {L"Lind:5-3, Nord:1", {N, 1}},                         // a faulty range is dropped
      {L"Lind:4, Nord", {N, 0}},                             // a missing track too
      {L"Lind:3, Lind", {L, 3, L, 0}},                       // duplicates are not looked for
      {L"Abcdefghijklmnopqrstuvwxyz0123:1, Nord", {N, 0}},  // an overlong entry is skipped to its comma
      {L"Lind:1 Nord", {L, 1}},                              // no comma: the list ends
      {L"Nord:1, Lind: 3, Nord", {N, 1, L, 3, N, 0}},        // a track padded as the depot chooser writes it
      {L"", {}},
  };
  for (const Case& c : cases) {
    uint32_t w[DEP_PAIR_LIST_MAX];
    std::vector<BoxSeen> seen;
    int n;
    {
      BoxWatcher bw(IDOK);
      n = ParseDepGlListQuiet(c.text, w);
      seen = bw.Seen();
    }
    EXPECT_TRUE(seen.empty()) << c.text;
    ASSERT_GE(n, 0) << c.text;
    EXPECT_EQ(std::vector<uint32_t>(w, w + n), c.words) << c.text;
  }
}

TEST_F(CondTxt, DepotTrackListWithMessages) {
  struct Case {
    const wchar_t* text;
    std::vector<uint32_t> second;
    int rc, msg;
  } cases[] = {
      {L"Lind:1-3, Nord", {}, 8, 0},
      {L"Lind:3, Lind", {}, -2, 832},        // track 0 meets track 3
      {L"Lind:2!, Lind:2", {}, -2, 832},
      {L"Nord:1", {nord_, 0}, -2, 773},      // named in the second list
      {L"Lind:5-3", {}, -2, 308},
  };
  for (const Case& c : cases) {
    wchar_t text[64];
    wcscpy(text, c.text);
    uint32_t w[DEP_PAIR_LIST_MAX];
    std::vector<BoxSeen> seen;
    int n;
    {
      BoxWatcher bw(IDOK);
      n = ParseDepGlList(text, 64, w, c.second.data(), 0, int(c.second.size()));
      seen = bw.Seen();
    }
    EXPECT_EQ(n, c.rc) << c.text;
    if (c.msg) {
      ASSERT_EQ(seen.size(), 1u) << c.text;
      EXPECT_NE(seen[0].title.find(std::to_wstring(c.msg)), std::wstring::npos) << c.text;
    } else {
      EXPECT_TRUE(seen.empty()) << c.text;
    }
  }
}

TEST_F(CondTxt, DepotTrackListOf750Pairs) {
  // Eight depots of 99 tracks: 752 tracks named by ranges, two more than a list holds.
  std::wstring text;
  for (int d = 1; d <= 8; d++) {
    wchar_t name[8];
    swprintf(name, 8, L"D%d", d);
    for (int t = 1; t <= 99; t++) {
      DepotGleisRec g{};
      g.x = t;
      g.y = 20 + d;
      g.track = t;
      ASSERT_EQ(AddDepGl(100 + d, name, name, g), 0);
    }
    text += std::wstring(d > 1 ? L", " : L"") + name + (d < 8 ? L":1-99" : L":1-59");
  }
  uint32_t w[DEP_PAIR_LIST_MAX];
  EXPECT_EQ(ParseDepGlListQuiet(text.c_str(), w), DEP_PAIR_LIST_MAX);
  EXPECT_EQ(w[DEP_PAIR_LIST_MAX - 2], 108u);
  EXPECT_EQ(w[DEP_PAIR_LIST_MAX - 1], 57u);
  std::vector<BoxSeen> seen;
  {
    BoxWatcher bw(IDOK);
    EXPECT_EQ(ParseDepGlList(&text[0], int(text.size()) + 1, w, nullptr, 0, 0), -1);
    seen = bw.Seen();
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].title.find(L"824"), std::wstring::npos);
}

}  // namespace
