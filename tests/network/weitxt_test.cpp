// Switches in the block text ("WEI_A"), the block hooks, the counts and the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "network/lin.h"
#include "network/netz.h"
#include "network/netz_io.h"
#include "network/sig.h"
#include "network/sigtxt.h"
#include "network/wei.h"
#include "network/dep.h"
#include "platform/clipbrd.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "sim/zug.h"
#include "support/boxprobe.h"
#include "support/test_util.h"

namespace {

const uint32_t N = 1, S = 2, W = 4, E = 8;  // direction bits 0..3

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> out;
  size_t at = 0;
  for (size_t e; (e = text.find(L"\r\n", at)) != std::wstring::npos; at = e + 2) out.push_back(text.substr(at, e - at));
  if (at < text.size()) out.push_back(text.substr(at));
  return out;
}

class WeiTxt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    WeiClear();
    SigClear();
    DepClear();
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    ClearCopy(0);
  }
  void TearDown() override {
    EndPaste();
    ClearCopy(0);
    WeiClear();
    SigClear();
    DepClear();
    LinClear();
    NetzClear();
  }
  static std::wstring Copy(int x1, int y1, int z1, int x2, int y2, int z2) {
    ClearCopy(0);
    EXPECT_EQ(ExportWei(x1, y1, z1, x2, y2, z2), 0);
    return GetCopyText();
  }
  static int Paste(const std::wstring& text, int dx, int dy, int dz) {
    EXPECT_EQ(SetPasteText(text.c_str()), 0);
    int rc = ImportWei(dx, dy, dz);
    EndPaste();
    return rc;
  }
  static uint32_t Anl(const std::wstring& name) {
    SigAnlData d{};
    d.name = name.c_str();
    d.max = d.threshold = 1;
    uint32_t nr = 0;
    EXPECT_EQ(SetSigAnl(0, &d, &nr), 0);
    return nr;
  }
  static WeiRec* At(int x, int y, int z, int part = 0) { return FindWeiAt(x, y, z, part); }
  static void FourParts(int x, int y, int nr) {
    SetNetz(x, y, 0, 16);  // a multi-part symbol of class 3
    for (int p = 1; p <= 4; p++) ASSERT_EQ(AddWei(x, y, 0, 0, N, S, W, E, nr, p == 1 ? 2 : 3, p), 0);
  }
  // The type data behind a record as bytes.
  static std::vector<uint8_t> Data(const WeiRec* r) {
    size_t n = r->typ == 11 ? sizeof(WeiTyp11) : r->typ == 12 ? sizeof(WeiTyp12) : r->typ == 14 ? sizeof(WeiTyp14)
               : r->typ == 15 ? sizeof(WeiTyp15) : 0;
    if (WeiIsLinTyp(r->typ)) {
      n = sizeof(WeiTypLin);
      for (int i = 0; i < 6; i++) n += WeiTLin(r)->len[i] * sizeof(uint32_t);
    }
    const uint8_t* d = (const uint8_t*)WeiData(r);
    return std::vector<uint8_t>(d, d + n);
  }
};

TEST_F(WeiTxt, PastedMultiPartSwitchTakesOneLowestNumber) {
  SetNetz(1, 1, 0, 48);
  SetNetz(2, 1, 0, 72);
  ASSERT_EQ(AddWei(1, 1, 0, 0, W, E, N, 0, 1, 1, 0), 0);
  ASSERT_EQ(AddWei(2, 1, 0, 0, W, E, N, S, 3, 1, 0), 0);
  FourParts(10, 10, 7);
  int c[WEIC_COUNT] = {};
  EXPECT_EQ(CountWei(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11]), 6);
  EXPECT_EQ(std::vector<int>(c, c + WEIC_COUNT), (std::vector<int>{2, 4, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0}));

  std::wstring text = Copy(10, 10, 0, 10, 10, 0);
  SetNetz(10, 15, 0, 16);  // the pasted cell, as the block text brings it
  EXPECT_EQ(Paste(text, 0, 5, 0), 0);
  std::vector<int> parts;
  for (const WeiRec* r = FirstWei(); r; r = r->next)
    if (r->Nr == 2) {
      EXPECT_EQ(r->x * 100 + r->y, 1015);
      parts.push_back(r->part);
    }
  EXPECT_EQ(parts, (std::vector<int>{1, 2, 3, 4}));  // together, in part order
  EXPECT_EQ(CountWei(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &c[10],
                     nullptr), 10);
  EXPECT_EQ(c[10], 2);
}

TEST_F(WeiTxt, EmptySecondConditionWritesAndReadsTwoLines) {
  uint32_t a = Anl(L"A"), b = Anl(L"B");
  SetNetz(5, 5, 0, 72);
  ASSERT_EQ(AddWei(5, 5, 0, 0, W, E, N, S, 1, 15, 0), 0);
  const uint32_t c1[] = {a}, c3[] = {a, SIGT_OR, b};
  const int lens[3] = {1, 0, 3};
  const uint32_t* toks[3] = {c1, nullptr, c3};
  ASSERT_EQ(SetWeiTyp15Dat(5, 5, 0, 0, lens, toks, 2), 0);
  At(5, 5, 0)->limit[3] = 40000;
  std::wstring text = Copy(0, 0, -4, 9, 9, 0);
  EXPECT_EQ(Lines(text), (std::vector<std::wstring>{L"WEI_A", L"5,5,0,0,15,4,8,1,2,0,0,0,0,40000,0,0", L"1,0,3,2",
                                                    L"A", L"A|B", L"WEI_E"}));
  SetNetz(6, 5, 0, 72);  // the pasted cell, as the block text brings it
  EXPECT_EQ(Paste(text, 1, 0, 0), 0);
  ASSERT_TRUE(At(6, 5, 0));
  EXPECT_EQ(At(6, 5, 0)->Nr, 2);
  EXPECT_EQ(At(6, 5, 0)->limit[3], 40000u);
  EXPECT_EQ(Data(At(6, 5, 0)), Data(At(5, 5, 0)));
}

TEST_F(WeiTxt, FormatErrorsAndWarnings) {
  static const struct {
    const wchar_t* text;
    int want;
  } kCases[] = {
      {L"WEI_A\r\nWEI_E", 0},
      {L"WEI_A\r\nWEI_X", 4},
      {L"WEI_A", 4},
      {L"WEI_A\r\n1,1,0,0,11,4,8,1,0,0,0,0,0,0,0,0\r\nWEI_E", 4},               // the type-11 line is missing
      {L"WEI_A\r\n1,1,0,5,1,4,8,1,0,0,0,0,0,0,0,0\r\nWEI_E", 4},                // part 5
      {L"WEI_A\r\n1,1,0,0,14,4,8,1,0,0,0,0,0,0,0,0\r\n1,2,3\r\nWEI_E", 4},      // 3 of 12 words
      {L"WEI_A\r\n1,1,0,0,12,4,8,1,0,0,0,0,0,0,0,0\r\n1,0,0\r\nWEI_E", 2},      // weights refused
      {L"WEI_A\r\n1,1,0,0,9,4,8,1,0,0,0,0,0,0,0,0\r\nWEI_E", 1},                // no such type
      {L"WEI_A\r\n1,1,0,0,15,4,8,1,0,0,0,0,0,0,0,0\r\n1,0,0,0", 2},            // its condition line is missing
      {L"WEI_A\r\n1,1,0,0,15,4,8,1,0,0,0,0,0,0,0,0\r\n0,0,0,100\r\nWEI_E", 4},  // an option beyond its byte
  };
  for (const auto& c : kCases) {
    SetNetz(1, 1, 0, 72);
    EXPECT_EQ(Paste(c.text, 0, 0, 0), c.want) << c.text;
    WeiClear();
  }
}

// A switch the layout file would drop, renumber or misread is not made. Its symbol goes with it, so that no cell
// shows a switch without its record; the symbol of a switch that was made stays, and so does a cell outside the
// pasted box.
TEST_F(WeiTxt, RecordsTheFileWouldNotKeepAreNotMade) {
  const int kBox[6] = {0, 0, -4, 2, 2, 0};  // the pasted block: (3, 3) lies outside it
  static const struct {
    const char* name;
    const wchar_t* lines;  // between "WEI_A" and "WEI_E"
    CellCode cell;         // at (1, 1, 0) and (3, 3, 0)
    int want, count;
    CellCode after;        // at (1, 1, 0); (3, 3, 0) keeps its symbol
  } kCases[] = {
      {"on a cell without a switch", L"1,1,0,0,1,4,8,1,0,0,0,0,0,0,0,0", 0x0000, 1, 0, 0x0000},
      {"two on one cell", L"1,1,0,0,1,4,8,1,0,0,0,0,0,0,0,0\r\n1,1,0,0,2,4,8,1,0,0,0,0,0,0,0,0", 72, 1, 1, 72},
      {"a part 2 without its part 1", L"1,1,0,2,2,1,2,4,8,0,0,0,0,0,0,0", 16, 1, 0, CC_EMPTY},
      {"parts 2..4 behind a part 1 of no known type",
       L"1,1,0,1,9,1,2,4,8,0,0,0,0,0,0,0\r\n1,1,0,2,1,1,2,4,8,0,0,0,0,0,0,0\r\n"
       L"1,1,0,3,1,1,2,4,8,0,0,0,0,0,0,0\r\n1,1,0,4,1,1,2,4,8,0,0,0,0,0,0,0",
       12, 1, 0, CC_EMPTY},
      {"no known type", L"1,1,0,0,9,4,8,1,0,0,0,0,0,0,0,0", 72, 1, 0, CC_EMPTY},
      {"a direction word above 16 bits", L"1,1,0,0,1,10004,8,1,0,0,0,0,0,0,0,0", 72, 1, 0, CC_EMPTY},
      {"a fourth direction above 16 bits", L"1,1,0,0,1,4,8,1,10000,0,0,0,0,0,0,0", 72, 1, 0, CC_EMPTY},
      {"outside the pasted box", L"3,3,0,0,9,4,8,1,0,0,0,0,0,0,0,0", 72, 1, 0, 72},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WeiClear();
    NetzClear();
    SetNetz(1, 1, 0, c.cell);
    SetNetz(3, 3, 0, c.cell);
    SetPasteBox(kBox);
    EXPECT_EQ(Paste(std::wstring(L"WEI_A\r\n") + c.lines + L"\r\nWEI_E", 0, 0, 0), c.want);
    SetPasteBox(nullptr);
    EXPECT_EQ(GetWeiCount(), c.count);
    EXPECT_EQ(GetNetz(1, 1, 0), c.after);
    EXPECT_EQ(GetNetz(3, 3, 0), c.cell);
    for (const WeiRec* r = FirstWei(); r; r = r->next) EXPECT_LE(r->Ri0 | r->Ri1 | r->Ri2 | r->Ri3, 0xFFFFu);
  }
}

// A multi-part switch lacking a middle part, or with one that cannot be made (its direction beyond 16 bits), is
// pasted with its other parts under one number, as the load keeps it: the next load finds nothing to repair.
TEST_F(WeiTxt, APastedSwitchLackingAMiddlePartKeepsItsLaterParts) {
  static const struct {
    const char* name;
    std::vector<int> parts;  // a negative part: its line cannot be made
    int want;
  } kCases[] = {{"part 2 missing", {1, 3}, 0}, {"parts 2 and 3 missing", {1, 4}, 0}, {"part 2 not made", {1, -2, 3, 4}, 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WeiClear();
    NetzClear();
    SetNetz(1, 1, 0, 48);
    ASSERT_EQ(AddWei(1, 1, 0, 0, W, E, N, 0, 1, 1, 0), 0);
    SetNetz(3, 3, 0, 12);  // a multi-part symbol of four parts
    std::wstring text = L"WEI_A\r\n";
    std::vector<int> made;
    for (int part : c.parts) {
      text += L"3,3,0," + std::to_wstring(part < 0 ? -part : part) + (part < 0 ? L",2,10001" : L",2,1") +
              L",2,4,8,0,0,0,0,0,0,0\r\n";
      if (part > 0) made.push_back(part);
    }
    EXPECT_EQ(Paste(text + L"WEI_E", 0, 0, 0), c.want);
    EXPECT_EQ(GetWeiCount(), int(made.size()) + 1);
    for (int part : made) {
      ASSERT_NE(At(3, 3, 0, part), nullptr) << part;
      EXPECT_EQ(At(3, 3, 0, part)->Nr, 2) << part;
    }
    EXPECT_EQ(WeiRepairAndSort(0), 0);
    EXPECT_EQ(GetWeiNr(3, 3, 0), 2);
  }
}

// A reset value outside the counting cycle (0 would leave a two-branch switch without a branch) starts the cycle
// anew, as the load takes it, and the paste reports a value it could not set.
TEST_F(WeiTxt, PastedResetValueOutsideTheCycleStartsTheCycle) {
  SetNetz(1, 1, 0, 48);
  EXPECT_EQ(Paste(L"WEI_A\r\n1,1,0,0,11,4,8,1,0,0,0,0,0,0,0,0\r\n1,1,0,7f080000,0,7f090000,9,7f0a0000,1\r\nWEI_E",
                  0, 0, 0),
            2);
  ASSERT_NE(At(1, 1, 0), nullptr);
  const WeiTyp11* d = WeiT11(At(1, 1, 0));
  EXPECT_EQ(std::vector<int>(d->resetVal, d->resetVal + 3), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(d->resetTime[1], 0x7F090000u);
}

// Switches of every type behind a switch that cannot be made: each is read from its own lines.
TEST_F(WeiTxt, SwitchThatCannotBeMadeLeavesTheOthersIntact) {
  uint32_t a = Anl(L"A"), b = Anl(L"B");
  ASSERT_EQ(AddLin(L"L1", 0, 0), 0);
  ASSERT_EQ(AddLin(L"L2", 0, 0), 0);
  wchar_t dep[] = L"Hof";
  SetNetz(30, 5, 0, 136);
  ASSERT_EQ(NewDepGl(30, 5, 0, 2, dep), 0);
  // Sources in a row at y 5; the one at x 65535 leaves the raster when pasted one cell to the right.
  const int xs[] = {65535, 1, 2, 3, 4, 5, 6, 7};
  const int typs[] = {15, 1, 2, 11, 12, 14, 15, 21};
  for (int i = 0; i < 8; i++) {
    SetNetz(xs[i], 5, 0, 72);
    ASSERT_EQ(AddWei(xs[i], 5, 0, 0, W, E, N, S, i + 1, typs[i], 0), 0);
  }
  ASSERT_EQ(SetWeiTyp11Dat(3, 5, 0, 0, 2, 1, 3, 0, 0x7F061E00, 0, 0, 4, 0, 0), 0);
  ASSERT_EQ(SetWeiTyp12Dat(4, 5, 0, 0, 5, 0, 7), 0);
  const uint32_t sel[12] = {3, 0, 0, 1, 0, 0x200, 0, 8, 0, 0, 1, 0};
  ASSERT_EQ(SetWeiTyp14Dat(5, 5, 0, 0, sel), 0);
  const uint32_t ca[] = {a}, cb[] = {SIGT_NOT, b};
  const int lens[3] = {1, 2, 0};
  const uint32_t* toks[3] = {ca, cb, nullptr};
  ASSERT_EQ(SetWeiTyp15Dat(65535, 5, 0, 0, lens, toks, 1), 0);
  ASSERT_EQ(SetWeiTyp15Dat(6, 5, 0, 0, lens, toks, 4), 0);
  const uint32_t l1[] = {1, GetLinId(1), 0}, l3[] = {2, GetLinId(1), GetLinId(2), 0}, p2[] = {1, 2};
  const uint32_t* lists[6] = {l1, nullptr, l3, nullptr, p2, nullptr};
  const int ll[6] = {3, 0, 4, 0, 2, 0};
  ASSERT_EQ(SetWeiLinLists(7, 5, 0, 0, lists, ll), 0);
  std::wstring text = Copy(0, 5, 0, 65535, 5, 0);
  ASSERT_EQ(Lines(text)[1].substr(0, 7), L"ffff,5,");

  SetNetz(100, 100, 0, 0x1234);  // outside the pasted box
  for (int i = 1; i < 8; i++) SetNetz(xs[i] + 1, 15, 0, 72);  // the pasted cells, as the block text brings them
  EXPECT_EQ(Paste(text, 1, 10, 0), 1);
  EXPECT_EQ(GetNetz(100, 100, 0), 0x1234);
  EXPECT_EQ(GetWeiCount(), 15);
  for (int i = 1; i < 8; i++) {
    WeiRec* pasted = At(xs[i] + 1, 15, 0);
    ASSERT_TRUE(pasted) << typs[i];
    EXPECT_EQ(pasted->typ, typs[i]);
    std::vector<uint8_t> got = Data(pasted), want = Data(At(xs[i], 5, 0));
    if (typs[i] == 12) got.resize(12), want.resize(12);  // the pending draw is drawn anew
    EXPECT_EQ(got, want) << typs[i];
  }
}

// With every number taken the last switch cannot be made: its cell is emptied, its type lines are passed over.
TEST_F(WeiTxt, NoFreeNumber) {
  WeiRec t{};
  t.typ = 1;
  WeiRec* last = nullptr;
  for (int32_t nr = 1; nr <= WEI_NR_MAX - 1; nr++) {
    t.Nr = nr, t.x = nr % 60000, t.y = 1000 + nr / 60000;
    ASSERT_EQ(DoCreateWei(last, &t, &last), 0);
  }
  const wchar_t* text =
      L"WEI_A\r\n"
      L"a,5,0,0,12,4,8,1,0,0,0,0,0,0,0,0\r\n1,2,0\r\n"
      L"b,5,0,0,14,4,8,1,0,0,0,0,0,0,0,0\r\n1,2,3,4,5,6,7,8,9,a,b,c,\r\n"
      L"WEI_E";
  SetNetz(10, 5, 0, 72);
  SetNetz(11, 5, 0, 72);
  SetNetz(12, 5, 0, 72);
  EXPECT_EQ(Paste(text, 0, 0, 0), 1);
  ASSERT_TRUE(At(10, 5, 0));
  EXPECT_EQ(At(10, 5, 0)->Nr, WEI_NR_MAX);
  EXPECT_FALSE(At(11, 5, 0));
  EXPECT_EQ(GetNetz(10, 5, 0), 72);
  EXPECT_EQ(GetNetz(11, 5, 0), CC_EMPTY);
  EXPECT_EQ(GetNetz(12, 5, 0), 72);
}

// The longest conditions and lists come back whole; the section never cuts them.
TEST_F(WeiTxt, LongestListsRoundTrip) {
  std::vector<uint32_t> cond{SIGT_NOT};
  for (int i = 0; i < 100; i++) {
    wchar_t name[32];
    swprintf(name, 32, L"Installation_%07d", i);  // 20 characters
    if (i) cond.push_back(SIGT_OR);
    cond.push_back(Anl(name));
  }
  ASSERT_EQ(cond.size(), 200u);
  std::vector<uint32_t> lins;
  for (int i = 0; i < 40; i++) {
    wchar_t name[16];
    swprintf(name, 16, L"Linie_%06d", i);  // 12 characters
    ASSERT_EQ(AddLin(name, 0, 0), 0);
  }
  std::vector<uint32_t> lc;
  while (lc.size() + 42 <= 1500) {
    lc.push_back(40);
    for (int i = 0; i < 40; i++) lc.push_back(GetLinId(i + 1));
    lc.push_back(0);
  }
  lc.push_back(int(1500 - lc.size() - 2));
  while (lc.size() < 1499) lc.push_back(GetLinId(int(lc.size() % 40) + 1));
  lc.push_back(0);
  ASSERT_EQ(lc.size(), 1500u);
  // 750 different tracks, none following another, so the writer joins no run: 8 depots of 94 tracks.
  std::vector<uint32_t> pairs;
  for (int d = 0; d < 8; d++) {
    wchar_t dep[16];
    swprintf(dep, 16, L"Werkstatt%d", d + 1);
    for (int t = 1; t <= 94; t++) {
      SetNetz(100 + t, 20 + d, 0, 136);
      ASSERT_EQ(NewDepGl(100 + t, 20 + d, 0, t, dep), 0);
    }
    int track = 0, nr = FindDepAtPos(101, 20 + d, 0, &track);
    ASSERT_GT(nr, 0);
    for (int first : {1, 2})
      for (int t = first; t <= 94 && pairs.size() < 1500; t += 2) pairs.push_back(uint32_t(nr)), pairs.push_back(uint32_t(t));
  }
  ASSERT_EQ(pairs.size(), 1500u);

  SetNetz(1, 1, 0, 72);
  ASSERT_EQ(AddWei(1, 1, 0, 0, W, E, N, S, 1, 15, 0), 0);
  const int lens[3] = {200, 200, 200};
  const uint32_t* toks[3] = {cond.data(), cond.data(), cond.data()};
  ASSERT_EQ(SetWeiTyp15Dat(1, 1, 0, 0, lens, toks, 0), 0);
  SetNetz(2, 1, 0, 72);
  ASSERT_EQ(AddWei(2, 1, 0, 0, W, E, N, S, 2, 23, 0), 0);
  const uint32_t* lists[6] = {lc.data(), lc.data(), lc.data(), pairs.data(), pairs.data(), pairs.data()};
  const int ll[6] = {1500, 1500, 1500, 1500, 1500, 1500};
  ASSERT_EQ(SetWeiLinLists(2, 1, 0, 0, lists, ll), 0);

  std::wstring text = Copy(0, 0, 0, 9, 9, 0);
  size_t longest = 0;
  for (const auto& l : Lines(text)) longest = std::max(longest, l.size());
  EXPECT_GT(longest, 4001u);
  SetNetz(1, 4, 0, 72);
  SetNetz(2, 4, 0, 72);
  EXPECT_EQ(Paste(text, 0, 3, 0), 0);
  ASSERT_TRUE(At(1, 4, 0) && At(2, 4, 0));
  EXPECT_EQ(Data(At(1, 4, 0)), Data(At(1, 1, 0)));
  EXPECT_EQ(Data(At(2, 4, 0)), Data(At(2, 1, 0)));
}

TEST_F(WeiTxt, BlockHooksKeepTheListOrder) {
  for (int i = 0; i < 4; i++) {
    SetNetz(10 + i, 10, 0, 48);
    ASSERT_EQ(AddWei(10 + i, 10, 0, 0, W, E, N, 0, 4 - i, 1, 0), 0);
  }
  MoveWeiBlock(11, 10, 0, 12, 10, 0, 100, 1, -1);
  std::vector<int> order;
  for (const WeiRec* r = FirstWei(); r; r = r->next) order.push_back(r->x * 1000 + r->y * 10 - r->z);
  EXPECT_EQ(order, (std::vector<int>{13100, 112111, 111111, 10100}));
  EXPECT_TRUE(At(111, 11, -1) && At(112, 11, -1) && !At(11, 10, 0));
  DelWeiBlock(100, 0, -4, 200, 20, 0);
  EXPECT_EQ(GetWeiCount(), 2);
  EXPECT_EQ(FirstWei()->Nr, 1);
  EXPECT_FALSE(At(111, 11, -1));
}

// A moved multi-part switch and the switches of its old and new buckets are found as before the move:
// the parts at a cell answer newest first, the records left behind keep their places.
TEST_F(WeiTxt, MovedSwitchesAreFoundPartByPart) {
  for (int p = 1; p <= 4; p++) ASSERT_EQ(AddWei(20, 10, 0, 0, W, E, N, 0, 5, 2, p), 0);
  ASSERT_EQ(AddWei(20 + 256, 10, 0, 0, W, E, N, 0, 6, 2, 0), 0);  // the same bucket, outside the box
  ASSERT_EQ(AddWei(21, 10, 0, 0, W, E, N, 0, 7, 2, 0), 0);
  ASSERT_EQ(AddWei(20 + 512 + 3, 12, 0, 0, W, E, N, 0, 8, 2, 0), 0);  // in the bucket the switch moves to
  MoveWeiBlock(20, 10, 0, 21, 10, 0, 3, 2, 0);
  ASSERT_NE(FindWeiAt(23, 12, 0, -1), nullptr);
  EXPECT_EQ(FindWeiAt(23, 12, 0, -1)->part, 4);  // the last part put back answers first
  for (int p = 1; p <= 4; p++) EXPECT_TRUE(FindWeiAt(23, 12, 0, p)) << p;
  EXPECT_FALSE(FindWeiAt(20, 10, 0, -1));
  EXPECT_TRUE(FindWeiAt(24, 12, 0, 0) && FindWeiAt(276, 10, 0, 0) && FindWeiAt(535, 12, 0, 0));
  int inBuckets = 0;
  for (int x = 0; x < 600; x++)
    for (int y = 9; y <= 13; y++)
      for (int p = 0; p <= 4; p++) inBuckets += FindWeiAt(x, y, 0, p) != nullptr;
  EXPECT_EQ(inBuckets, GetWeiCount());
}

// The report of a counting switch with two branches, against the texts of a small language file.
TEST_F(WeiTxt, ReportOfATwoBranchCountingSwitch) {
  const char* texts[][2] = {
      {"15040", "T:"}, {"15041", "W"},         {"15049", "#1@"}, {"15061", "count#n"}, {"15080", "F:"},
      {"15081", "2#n"}, {"15085", "C %u/%u#n"}, {"15086", "C %u/%u/%u#n"}, {"15087", "passed"},
      {"15088", "none"}, {"15089", "R"},        {"15090", "at"}, {"15091", "->"}, {"17028", "daily"},
  };
  std::string lng = "\xEF\xBB\xBF";
  for (auto& t : texts) lng += std::string(t[0]) + "\r\n" + t[1] + "\r\n";
  lng += ".\r\n";
  std::wstring path = ProgramDir() + L"t_weirep.lng";
  WriteFileBytes(path, std::vector<unsigned char>(lng.begin(), lng.end()));
  TextExit();  // fresh tables: a reload would compare the two files
  ASSERT_EQ(TextInit(), 0);
  {
    BoxWatcher w;
    ASSERT_EQ(LoadTextFile(L"t_weirep.lng", 1), 0);
    EXPECT_TRUE(w.Seen().empty());
  }

  SetNetz(12, 34, -1, 48);
  ASSERT_EQ(AddWei(12, 34, -1, 0, W, E, N, 0, 4, 11, 0), 0);
  // Count 3 is left over from a third branch; the sums leave it out.
  ASSERT_EQ(SetWeiTyp11Dat(12, 34, -1, 0, 3, 2, 4, 6, 0x7F061E00, 0, 0, 5, 0, 0), 0);
  wchar_t when[61] = L"";
  TimeMaskText(0x7F061E00, when, 60, TMT_EVERY_DAY);
  int rc = -1;
  Bytes b = WriteWith([] { return WeiReportItem(FindWeiAt(12, 34, -1, 0), 0); }, &rc);
  std::wstring got;
  for (size_t i = 0; i + 1 < b.size(); i += 2) got += wchar_t(b[i] | b[i + 1] << 8);
  LoadShippedTexts();
  DeleteFileW(path.c_str());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(got, std::wstring(L"W4  @    12,   34,-1\r\nF:2\r\nT:count\r\nC 3/2\r\npassed 2, R at ") + when +
                     L" -> 1\r\n\r\n" + std::wstring(60, L'-') + L"\r\n");
}

TEST_F(WeiTxt, SelectionTextAndReportHead) {
  EXPECT_EQ(WeiSelText(0, 0, 0, 0), std::wstring(GetText(15120)));
  std::wstring want{ZugArtChar(1), ZugKatChar(1), L',', ZugArtChar(1), ZugKatChar(2), L',', ZugArtChar(3),
                    ZugKatChar(3), L','};
  std::wstring last = GetText(15124);
  want += last.substr(0, last.size() - 1) + L"\r\n";
  EXPECT_EQ(WeiSelText(3, 0, 4, 8), want);

  SetNetz(3, 3, 0, 72);
  ASSERT_EQ(AddWei(3, 3, 0, 0, W, E, N, S, 9, 14, 0), 0);
  int rc = -1;
  Bytes b = WriteWith([] { return WeiReport(1); }, &rc);
  std::wstring got;
  for (size_t i = 0; i + 1 < b.size(); i += 2) got += wchar_t(b[i] | b[i + 1] << 8);
  EXPECT_EQ(rc, 0);
  unsigned one = 1;
  wchar_t head[300];
  FormatUnsigned(head, 300, GetText(15000), &one, 1);
  EXPECT_EQ(got.substr(0, wcslen(head)), head);
  EXPECT_NE(got.find(GetText(15102)), std::wstring::npos);  // a third branch
}

CellCode MultiUnderTrain(int, int, int, CellCode marker) { return marker == 0xBF02 ? 16 : CC_EMPTY; }

// A train standing on a multi-part switch hides its symbol in the raster; the count still finds its class.
TEST_F(WeiTxt, MultiPartCountedUnderATrain) {
  FourParts(10, 10, 7);
  NetzSetZugCellHook(MultiUnderTrain);
  SetNetz(10, 10, 0, 0xBF02);
  int multi3 = 0;
  const int total = CountWei(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &multi3, nullptr);
  NetzSetZugCellHook(nullptr);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(multi3, 1);
}

}  // namespace
