// The block-text sections of depots, Tp points and stops, their block hooks and the Tp and stop lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/sigtxt.h"
#include "network/dep.h"
#include "objects/hst.h"
#include "objects/tp.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/file_fixture.h"

namespace {

const CellCode kDepGl = 136;

class BlockTxt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    DepClear();
    TpClear();
    HstClear();
    SigClear();
  }
  void TearDown() override {
    EndPaste();
    DepClear();
    TpClear();
    HstClear();
    SigClear();
    NetzClear();
  }
  // The section that export writes, pasted back through import after clear; import's result.
  template <class E, class C, class I>
  static int RoundTrip(E exportFn, C clearFn, I importFn, std::wstring* copied = nullptr) {
    ClearCopy(0);
    EXPECT_EQ(exportFn(), 0);
    std::wstring text = GetCopyText();
    if (copied) *copied = text;
    clearFn();
    EXPECT_EQ(SetPasteText(text.c_str()), 0);
    int rc = importFn();
    EndPaste();
    return rc;
  }
  static int Paste(const wchar_t* text, int (*importFn)(int, int, int)) {
    EXPECT_EQ(SetPasteText(text), 0);
    int rc = importFn(0, 0, 0);
    EndPaste();
    return rc;
  }
  static int NewDep(int x, int track, const wchar_t* name) {
    SetNetz(x, 5, 0, kDepGl);
    wchar_t buf[40];
    wcscpy(buf, name);
    return NewDepGl(x, 5, 0, track, buf);
  }
  static int DepNr(const wchar_t* name) {
    wchar_t buf[40];
    wcscpy(buf, name);
    return FindDepByName(buf, 0);
  }
};

//--- Depots

TEST_F(BlockTxt, DepotTracksWithTheLongestListsComeBackWhole) {
  // 100 installations with names of the longest form: the lists and the condition are as long as they get.
  std::vector<int32_t> leave, arrive;
  std::wstring condText;
  for (int i = 0; i < DEP_LIST_MAX; i++) {
    wchar_t name[SIG_NAME_MAX + 1];
    swprintf(name, SIG_NAME_MAX + 1, L"Installation_long_%02d", i);
    SigAnlData d{};
    d.name = name;
    d.max = d.threshold = 1;
    uint32_t nr = 0;
    ASSERT_EQ(SetSigAnl(0, &d, &nr), 0);
    leave.push_back(int32_t(nr));
    arrive.push_back(-int32_t(nr));
    if (i) condText += L"|";
    condText += name;
  }
  std::vector<uint32_t> cond(DEP_COND_MAX);
  int condLen = ParseSigCond(condText.c_str(), cond.data());
  ASSERT_EQ(condLen, 2 * DEP_LIST_MAX - 1);
  ASSERT_EQ(NewDep(1, 3, L"Lindenhof"), 0);
  ASSERT_EQ(NewDep(2, 4, L"Lindenhof"), 0);
  int dep = DepNr(L"Lindenhof");
  wchar_t n[40], s[8];
  GetDepName(dep, 0, n, s);
  ASSERT_EQ(SetDepGlDat(dep, n, s, 3, 3, 8, condLen, cond.data(), DEP_LIST_MAX, leave.data(), DEP_LIST_MAX,
                        arrive.data(), 25000, DGF_KEEP_LIN | DGF_BOUND),
            0);

  std::wstring copied;
  EXPECT_EQ(RoundTrip([] { return ExportDep(0, 0, -4, 10, 10, 0); }, DepClear,
                      [] { return ImportDep(0, 10, 0); }, &copied),
            0);
  EXPECT_EQ(copied.find(L"DEP_A\r\n1,5,0,3,8,25000,4002,199,100,100,1,\"Lindenhof\",\"Lind\"\r\n"), 0u);
  EXPECT_EQ(GetDepAnz(nullptr), 1);
  int x, y, z, dir, cl, ll, al, speed;
  uint32_t flags, c2[DEP_COND_MAX];
  int32_t l2[DEP_LIST_MAX], a2[DEP_LIST_MAX];
  ASSERT_EQ(GetDepGlDat(DepNr(L"Lind"), 3, &x, &y, &z, &dir, &cl, c2, &ll, l2, &al, a2, &speed, &flags), 0);
  EXPECT_EQ(y, 15);
  EXPECT_EQ(dir, 8);
  EXPECT_EQ(speed, 25000);
  EXPECT_EQ(flags, DGF_KEEP_LIN | DGF_BOUND);
  ASSERT_EQ(cl, condLen);
  EXPECT_EQ(0, memcmp(c2, cond.data(), sizeof(uint32_t) * size_t(condLen)));
  ASSERT_EQ(ll, DEP_LIST_MAX);
  ASSERT_EQ(al, DEP_LIST_MAX);
  EXPECT_EQ(std::vector<int32_t>(l2, l2 + ll), leave);
  EXPECT_EQ(std::vector<int32_t>(a2, a2 + al), arrive);
  EXPECT_EQ(GetDepGlDat(DepNr(L"Lind"), 4, &x, &y, nullptr, nullptr, &cl, nullptr, &ll, nullptr, &al, nullptr,
                        nullptr, nullptr),
            0);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(cl + ll + al, 0);
}

TEST_F(BlockTxt, DepotsResolveByNameAndClashesAreSkippedWhole) {
  ASSERT_EQ(NewDep(1, 1, L"Alpha"), 0);  // depot 1
  ASSERT_EQ(NewDep(2, 1, L"Beta"), 0);   // depot 2
  // An unknown name takes a free number though the line names depot 1; a clash on Beta:1 is skipped with its
  // condition line, and the next track is still read.
  const wchar_t* text =
      L"DEP_A\r\n"
      L"a,5,0,2,4,0,0,0,0,0,1,\"Gamma\",\"Gam\"\r\n"
      L"b,5,0,1,4,0,0,1,0,0,2,\"Beta\",\"Beta\"\r\n"
      L"Whatever|Else\r\n"
      L"c,5,0,7,4,0,0,0,0,0,2,\"beta\",\"\"\r\n"
      L"DEP_E";
  EXPECT_EQ(Paste(text, ImportDep), 2);
  int gamma = DepNr(L"Gamma");
  EXPECT_EQ(gamma, 3);
  int track = 0;
  EXPECT_EQ(FindDepAtPos(10, 5, 0, &track), gamma);
  EXPECT_EQ(track, 2);
  EXPECT_EQ(FindDepAtPos(11, 5, 0, nullptr), 0);
  EXPECT_EQ(FindDepAtPos(12, 5, 0, &track), 2);
  EXPECT_EQ(track, 7);
  // Format errors: a short name without its quote, a missing end line, a missing list line.
  const wchar_t* const bad[] = {
      L"DEP_A\r\n13,5,0,1,4,0,0,0,0,0,1,\"Delta\",\"Del\r\nDEP_E",
      L"DEP_A\r\n13,5,0,1,4,0,0,0,0,0,1,\"Delta\",\"Del\"\r\nWEI_A",
      L"DEP_A\r\n13,5,0,1,4,0,0,0,1,0,1,\"Delta\",\"Del\"",
      L"DEP_A\r\n13,5,0,1,4,0,0,0,0,0,1,\"Delta_is_far_too_long\",\"Del\"\r\nDEP_E",
  };
  for (const wchar_t* b : bad) EXPECT_EQ(Paste(b, ImportDep), 4) << b;
}

// A track the store will not take (its number outside 1..99, an empty name) is reported as not
// stored, never passed over as pasted; the tracks beside it still come in.
TEST_F(BlockTxt, DepotTrackTheStoreRefusesIsReported) {
  struct Case {
    const wchar_t* line;
    int result;
  } cases[] = {
      {L"a,5,0,0,4,0,0,0,0,0,1,\"Gamma\",\"Gam\"", 1},
      {L"a,5,0,100,4,0,0,0,0,0,1,\"Gamma\",\"Gam\"", 1},
      {L"a,5,0,2,4,0,0,0,0,0,1,\"\",\"\"", 1},
      {L"a,5,0,2,4,0,0,0,0,0,1,\"Gamma\",\"Gam\"", 0},
  };
  for (const Case& c : cases) {
    DepClear();
    const std::wstring text =
        std::wstring(L"DEP_A\r\n") + c.line + L"\r\nb,5,0,3,4,0,0,0,0,0,1,\"Delta\",\"Del\"\r\nDEP_E";
    EXPECT_EQ(Paste(text.c_str(), ImportDep), c.result) << c.line;
    EXPECT_EQ(FindDepAtPos(10, 5, 0, nullptr) != 0, c.result == 0) << c.line;
    EXPECT_NE(FindDepAtPos(11, 5, 0, nullptr), 0) << c.line;
  }
}

TEST_F(BlockTxt, DepotBlockHooks) {
  ASSERT_EQ(NewDep(1, 1, L"Alpha"), 0);
  EXPECT_EQ(TestDepInBlock(0, 0, -4, 1, 5, 0), 1);
  EXPECT_EQ(TestDepInBlock(2, 0, -4, 9, 9, 0), 0);
  EXPECT_EQ(MoveDepBlock(0, 0, -4, 1, 5, 0, 4, 1, -1), 0);
  EXPECT_EQ(FindDepAtPos(5, 6, -1, nullptr), 1);
  // Stretched by 2 in x from the box corner 1.
  EXPECT_EQ(StretchDepBlock(1, 0, -4, 9, 9, 0, 2, 1, 1, 1), 0);
  EXPECT_EQ(FindDepAtPos(9, 6, -1, nullptr), 1);
}

//--- Tp points

TEST_F(BlockTxt, TwoPositionsOfOneTpBecomeOneCopy) {
  const unsigned char sched[] = {127, 8, 0, 254, 255, 0};
  TpDat d{};
  d.maxA = 5;
  d.dirs = 0x3;
  d.flags = TPF_SPEED;
  d.speed = 40000;
  d.reset[0] = 0x7F030000;
  d.name = L"East";
  ASSERT_EQ(SetTpDat(20, 30, 0, &d), 0);
  d.form = 4;
  d.dirs = 0x30;
  ASSERT_EQ(SetTpDat(21, 30, -1, &d), 0);
  const uint32_t cond[] = {1, 0, LCF_KIND_MASK, 5};
  int nr = GetTpNr(20, 30, 0);
  ASSERT_EQ(SetTpLinSched(nr, 4, sizeof sched, sched, cond), 0);
  std::wstring copied;
  EXPECT_EQ(RoundTrip([] { return ExportTp(0, 0, -4, 100, 100, 0); }, TpClear,
                      [] { return ImportTp(0, 1, 0); }, &copied),
            0);
  // Cells in the order z, y, x: the lower level first.
  EXPECT_EQ(copied.find(L"TP_A\r\n1,10,15,1e,-1,30,4,0,5,6,7f030000,0,0,0,0,0,40000\r\n7f,08,00,fe,ff,00,\r\n"), 0u);
  EXPECT_EQ(GetTpAnz(), 1);
  wchar_t name[TP_NAME_MAX + 1];
  int posM1 = 0, condLen = 0, maxA = 0;
  int32_t speed = 0;
  uint32_t dirs = 0, got[8];
  EXPECT_EQ(GetTp(21, 31, -1, nullptr, got, &condLen, &posM1, nullptr, nullptr, &speed, nullptr, &maxA, nullptr,
                  &dirs, nullptr, name),
            int(TPF_SPEED));
  EXPECT_STREQ(name, L"_____COPY_T00001");
  EXPECT_EQ(posM1, 1);
  EXPECT_EQ(speed, 40000);
  EXPECT_EQ(maxA, 5);
  EXPECT_EQ(dirs, 0x30u);
  ASSERT_EQ(condLen, 4);
  EXPECT_EQ(got[3], 5u);
  EXPECT_EQ(GetTpPosVal(20, 31, 0), 0);
  EXPECT_EQ(GetTpNr(20, 31, 0), GetTpNr(21, 31, -1));

  // Pasted once more beside it: a second copy under the next free name.
  ASSERT_EQ(SetPasteText(copied.c_str()), 0);
  EXPECT_EQ(ImportTp(0, 2, 0), 0);
  EndPaste();
  EXPECT_EQ(GetTpAnz(), 2);
  GetTp(20, 32, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, name);
  EXPECT_STREQ(name, L"_____COPY_T00002");
}

// A condition line that does not read leaves the pasted Tp without a condition and says so (bit 2); an empty
// line is a Tp without one.
TEST_F(BlockTxt, TpConditionThatDoesNotReadIsReported) {
  struct Case {
    const wchar_t* cond;
    int result;
  } cases[] = {{L"\"unclosed", 2}, {L"", 0}};
  for (const Case& c : cases) {
    TpClear();
    const std::wstring text = std::wstring(L"TP_A\r\n4,0,6,5,0,1,0,0,1,3,0,0,0,0,0,0,0\r\n00,ff,00,\r\n") + c.cond +
                              L"\r\nTP_E";
    EXPECT_EQ(Paste(text.c_str(), ImportTp), c.result) << c.cond;
    int condLen = -1;
    EXPECT_EQ(GetTp(6, 5, 0, nullptr, nullptr, &condLen, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr),
              0)
        << c.cond;
    EXPECT_EQ(condLen, 0) << c.cond;
  }
}

TEST_F(BlockTxt, TpPasteErrors) {
  // A position that cannot be stored (MaxA above 60) still has its lines consumed; the next one is read.
  const wchar_t* text =
      L"TP_A\r\n"
      L"4,0,5,5,0,1,0,0,61,3,0,0,0,0,0,0,0\r\n00,ff,00,\r\n\r\n"
      L"4,0,6,5,0,1,0,0,1,3,0,0,0,0,0,0,0\r\n00,ff,00,\r\n\r\n"
      L"TP_E";
  EXPECT_EQ(Paste(text, ImportTp), 1);
  EXPECT_EQ(GetTpNr(5, 5, 0), -1);
  EXPECT_GT(GetTpNr(6, 5, 0), 0);
  const wchar_t* const bad[] = {
      L"TP_A\r\n4,0,7,5,0,1,0,0,1,3,0,0,0,0,0,0,0\r\n00,zz\r\n\r\nTP_E",  // a schedule line that does not read
      L"TP_A\r\n4,0,7,5,0,1,0,0,1,3,0,0,0,0,0,0,0\r\n00,ff,00,",         // no condition line
      L"TP_A\r\nRP_A",                                                    // no end line
  };
  for (const wchar_t* b : bad) EXPECT_EQ(Paste(b, ImportTp), 4) << b;
  // A failed paste leaves no Tp under the paste's own marker name.
  wchar_t name[TP_NAME_MAX + 1] = L"";
  GetTp(7, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, name);
  EXPECT_EQ(std::wstring(name).find(L"_____COPY_T"), 0u);
}

TEST_F(BlockTxt, WholeRasterBoxExportsAndDeletesAtOnce) {
  TpDat d{};
  d.dirs = 1;
  d.name = L"Far";
  ASSERT_EQ(SetTpDat(65535, 65535, -4, &d), 0);
  ASSERT_EQ(SetTpDat(0, 0, 0, &d), 0);
  d.name = L"Near";
  ASSERT_EQ(SetTpDat(300, 200, -2, &d), 0);
  ClearCopy(0);
  EXPECT_EQ(ExportTp(0, 0, -4, 65535, 65535, 0), 0);
  std::wstring text = GetCopyText();
  // Three records of three lines each (record, schedule, condition) between the start and end lines.
  size_t lines = 0;
  for (size_t at = 0; (at = text.find(L"\r\n", at)) != std::wstring::npos; at += 2) lines++;
  EXPECT_GE(lines, 10u);
  EXPECT_LE(lines, 11u);
  EXPECT_NE(text.find(L"TP_E"), std::wstring::npos);
  // Stretched to twice the height from the box's corner.
  EXPECT_EQ(StretchTpBlock(100, 100, -2, 1000, 1000, -2, 1, 1, 2, 1), 0);
  int nearNr = GetTpNr(300, 300, -2);
  EXPECT_GT(nearNr, 0);
  EXPECT_EQ(GetTpNr(300, 200, -2), -1);
  EXPECT_EQ(DelTpBlock(0, 0, -4, 65535, 65535, 0), 0);
  EXPECT_EQ(GetTpAnz(), 0);
}

//--- Stops

TEST_F(BlockTxt, StopsWithConditionAndChoiceComeBack) {
  const uint32_t cond[] = {1, 0, LCF_KIND_MASK, 5};
  const uint16_t choice[] = {5, 30, 10, 70};
  ASSERT_EQ(SetHst(10, 20, 0, 2, choice, 4, cond, 3, 9, 50000, 0x11,
                   HSTF_SELECT | HSTF_CHOICE | HSTF_SPEED | HSTF_CLASS1, 0x15),
            0);
  ASSERT_EQ(SetHst(11, 20, -1, 0, nullptr, 0, nullptr, 1, 0, 0, 1, 0, 1), 0);
  EXPECT_EQ(RoundTrip([] { return ExportHst(0, 0, -4, 50, 50, 0); }, HstClear,
                      [] { return ImportHst(5, 0, 0); }),
            0);
  EXPECT_EQ(GetHstAnz(nullptr), 2);
  int n = 0, condLen = 0;
  uint16_t pairs[2 * HST_CHOICE_MAX];
  uint32_t w[HST_COND_MAX], sig = 1, dirs = 0, flags = 0;
  int32_t speed = 0;
  HstOut out{&n, pairs, &condLen, w, &sig, &speed, &dirs, &flags};
  EXPECT_EQ(GetHst(15, 20, 0, &out), 0x15);
  EXPECT_EQ(flags, HSTF_SELECT | HSTF_CHOICE | HSTF_SPEED | HSTF_CLASS1);
  EXPECT_EQ(sig, 0u);  // the signal element does not travel
  EXPECT_EQ(speed, 50000);
  EXPECT_EQ(dirs, 0x11u);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(std::vector<uint16_t>(pairs, pairs + 4), std::vector<uint16_t>(choice, choice + 4));
  ASSERT_EQ(condLen, 4);
  EXPECT_EQ(w[3], 5u);
  EXPECT_EQ(GetHstKind(15, 20, 0, 1), 3);
  EXPECT_EQ(GetHstKind(16, 20, -1, 1), 1);
}

TEST_F(BlockTxt, StopPasteFaults) {
  // A condition that does not read clears both condition flags; the stop stays.
  EXPECT_EQ(Paste(L"HST_A\r\n1,2,0,1,80,1,0,0\r\n?? nothing ??\r\nHST_E", ImportHst), 0);
  uint32_t flags = 0;
  HstOut out{};
  out.flags = &flags;
  EXPECT_EQ(GetHst(1, 2, 0, &out), 1);
  EXPECT_EQ(flags, 0u);
  // More than 50 choices, a missing pair and a missing end line are format errors.
  std::wstring many = L"HST_A\r\n1,3,0,1,20,1,0,0\r\n33\r\n";
  for (int i = 0; i < 51; i++) many += L"1,1\r\n";
  many += L"HST_E";
  EXPECT_EQ(Paste(many.c_str(), ImportHst), 2);
  EXPECT_EQ(Paste(L"HST_A\r\n1,3,0,1,20,1,0,0\r\n2\r\n1,1\r\nHST_E", ImportHst), 2);
  EXPECT_EQ(Paste(L"HST_A\r\n1,3,0,1,0,1,0,0\r\nLFST_A", ImportHst), 2);
}

TEST_F(BlockTxt, StopBlockHooksKeepTheHash) {
  ASSERT_EQ(SetHst(10, 20, 0, 0, nullptr, 0, nullptr, 1, 0, 0, 1, 0, 1), 0);
  ASSERT_EQ(SetHst(40, 20, 0, 0, nullptr, 0, nullptr, 1, 0, 0, 1, 0, 1), 0);
  EXPECT_EQ(MoveHstBlock(0, 0, -4, 20, 30, 0, 300, 1, -1), 0);
  EXPECT_EQ(GetHst(310, 21, -1, nullptr), 1);
  EXPECT_EQ(GetHst(10, 20, 0, nullptr), -1);
  EXPECT_EQ(StretchHstBlock(300, 0, -4, 400, 30, 0, 1, 1, 2, 1), 0);
  EXPECT_EQ(GetHst(310, 42, -1, nullptr), 1);
  EXPECT_EQ(DelHstBlock(0, 0, -4, 1000, 1000, 0), 0);
  EXPECT_EQ(GetHstAnz(nullptr), 0);
}

//--- Lists

class BlockList : public BlockTxt {
 protected:
  std::string List(int (*fn)(int)) {
    EXPECT_EQ(FileOpenWrite(L"list.txt", FW_ANSI, DIR_DATA), 0);
    EXPECT_EQ(fn(0), 0);
    EXPECT_EQ(FileCloseWrite(), 0);
    Bytes b = t_.Get(L"list.txt");
    return std::string(b.begin(), b.end());
  }
  TempFolder t_;
};

const std::string kRule = "\r\n" + std::string(60, '-') + "\r\n";

TEST_F(BlockList, TpList) {
  TpDat d{};
  d.dirs = 1;
  d.maxA = 4;
  d.reset[0] = 0x7F030000;
  d.name = L"East";
  ASSERT_EQ(SetTpDat(20, 30, 0, &d), 0);
  ASSERT_EQ(SetTpDat(21, 30, -1, &d), 0);
  EXPECT_EQ(List(ListTp),
            "Tp points: 1\r\n" + kRule +
                "Tp point East\r\n"
                "Cell    20,   30,+0\r\n"
                "Positions: 2\r\n"
                "Position 2:\r\n"
                "   21,   30,-1\r\n"
                "List A: 0 of at most 4 moments\r\n"
                "Reset times: Daily:3:00\r\n"
                "Line condition: none\r\n"
                "No switching moments\r\n" +
                kRule);
}

TEST_F(BlockList, StopList) {
  const uint16_t choice[] = {5, 30};
  ASSERT_EQ(SetHst(10, 20, 0, 1, choice, 0, nullptr, 3, 0, 50000, 1, HSTF_CHOICE | HSTF_SPEED | HSTF_CLASS2, 1), 0);
  EXPECT_EQ(List(ListHst),
            "List of stops\r\nStops: 1\r\n  Normal stops: 0\r\n  Stop class 1: 0\r\n  Stop class 2: 1\r\n"
            "  With a speed: 1\r\n  With a choice list: 1\r\n  With a substitute sign: 0\r\n" +
                kRule +
                "Stop Cell    10,   20,+0\r\n"
                "No line condition\r\n"
                "Stop class 2\r\n"
                "Speed: 50 km/h\r\n"
                "With a choice list\r\n" +
                kRule);
}

}  // namespace
