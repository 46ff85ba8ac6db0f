// Signals in the block text ("SIGANL_A", "SIGELEM_A"), the block hooks, the reports and the editor services.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "network/lin.h"
#include "network/netz.h"
#include "network/netz_io.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "platform/clipbrd.h"
#include "platform/text.h"
#include "support/test_util.h"

namespace {

const CellCode kMain = 0x01B8;     // type 1
const CellCode kDistant = 0x01A8;  // type 2

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> out;
  size_t at = 0;
  for (size_t e; (e = text.find(L"\r\n", at)) != std::wstring::npos; at = e + 2) out.push_back(text.substr(at, e - at));
  if (at < text.size()) out.push_back(text.substr(at));
  return out;
}

class SigBlk : public ::testing::Test {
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
  static uint32_t Anl(const wchar_t* name, const std::vector<uint8_t>& sched = {}) {
    SigAnlData d{};
    d.name = name;
    d.max = d.threshold = 1;
    d.schedFlags = 1, d.hold = 30;
    d.schedLen = int32_t(sched.size());
    d.sched = sched.empty() ? nullptr : sched.data();
    uint32_t nr = 0;
    EXPECT_EQ(SetSigAnl(0, &d, &nr), 0);
    return nr;
  }
  // An element of the code at the cell, its condition naming the installation, linked (0 none).
  static SigElemRec* Elem(int x, int y, CellCode code, uint32_t anl, uint32_t link) {
    SetNetz(x, y, 0, code);
    EXPECT_EQ(NewSigElem(x, y, 0, 3, code), 0);
    SigElemRec* e = FindSigElemAt(x, y, 0);
    SigElemData d{};
    d.name = e->name;
    d.type = e->type;
    d.tokenCount = anl ? 1 : 0;
    d.tokens = &anl;
    d.link = link;
    EXPECT_EQ(SetSigElemData(x, y, 0, &d), 0);
    return FindSigElemAt(x, y, 0);
  }
  static std::wstring Copy(int x1, int y1, int x2, int y2) {
    ClearCopy(0);
    EXPECT_EQ(ExportSigAnl(x1, y1, -4, x2, y2, 0), 0);
    EXPECT_EQ(ExportSigElem(x1, y1, -4, x2, y2, 0), 0);
    return GetCopyText();
  }
  // An element at (1, 1) naming the installation is copied and pasted into an emptied layout: whether both
  // imports succeeded and the installation came back, its data in *out.
  static bool CopiedIntoEmptyLayout(uint32_t anl, SigAnlData* out) {
    wchar_t name[SIG_NAME_MAX + 1] = L"";
    GetSigAnlName(anl, name);
    const std::wstring kept = name;
    Elem(1, 1, kMain, anl, 0);
    std::wstring text = Copy(0, 0, 5, 5);
    SigClear();
    SetNetz(1, 1, 0, kMain);
    return Paste(text, 0, 0) == std::make_pair(0, 0) && GetSigAnl(FindSigName(kept.c_str()), out) != 0;
  }
  // Pastes both sections; the results of the two imports.
  static std::pair<int, int> Paste(const std::wstring& text, int dx, int dy) {
    EXPECT_EQ(SetPasteText(text.c_str()), 0);
    int a = ImportSigAnl();
    int b = ImportSigElem(dx, dy, 0);
    EndPaste();
    return {a, b};
  }
};

TEST_F(SigBlk, PasteIntoTheSameLayoutKeepsTheInstallationAndLinksByNumber) {
  uint32_t s1 = Anl(L"S1");
  SigElemRec* main = Elem(1, 1, kMain, s1, 0);
  uint32_t mainNr = main->nr;
  Elem(2, 1, kDistant, 0, mainNr);
  std::wstring text = Copy(0, 0, 5, 5);
  EXPECT_EQ(Lines(text)[1], L"\"S1\",0,1,1,0");

  SetNetz(1, 11, 0, kMain);  // the cells, as the block text brings them
  SetNetz(2, 11, 0, kDistant);
  EXPECT_EQ(Paste(text, 0, 10), std::make_pair(4, 0));
  EXPECT_EQ(GetSigAnlCount(), 1);
  SigElemRec* m2 = FindSigElemAt(1, 11, 0);
  SigElemRec* d2 = FindSigElemAt(2, 11, 0);
  ASSERT_TRUE(m2 && d2);
  EXPECT_NE(std::wstring(m2->name), std::wstring(FindSigElem(mainNr)->name));  // a fresh default name
  ASSERT_EQ(m2->tokenCount, 1);
  EXPECT_EQ(m2->tokens[0], s1);
  EXPECT_EQ(d2->link, m2->nr);  // the pasted main signal, not the original
  EXPECT_EQ(GetSigElemAnlAt(1, 11, 0), s1);
}

TEST_F(SigBlk, ABoxHoldingOnlyADepotTrackExportsItsInstallation) {
  Anl(L"S1");
  uint32_t s2 = Anl(L"S2");
  wchar_t name[] = L"Zoo";
  SetNetz(20, 20, 0, 136);
  ASSERT_EQ(NewDepGl(20, 20, 0, 1, name), 0);
  const uint32_t cond[] = {s2};
  ASSERT_EQ(SetDepGlDat(1, L"Zoo", L"ZO", 1, 1, 2, 1, cond, 0, nullptr, 0, nullptr, 0, 0), 0);
  std::wstring text = Copy(19, 19, 21, 21);
  EXPECT_NE(text.find(L"\"S2\""), std::wstring::npos) << text;
  EXPECT_EQ(text.find(L"\"S1\""), std::wstring::npos) << text;
}

TEST_F(SigBlk, LinksFollowTheNumbersOfTheText) {
  uint32_t s1 = Anl(L"S1");
  SetNetz(5, 5, 0, kDistant);
  SetNetz(6, 5, 0, kDistant);
  SetNetz(7, 5, 0, kMain);
  // The first names as its link an element that is not pasted and whose number is gone; the second
  // names "ZZ" by name but number 7 of the text, which the third carries.
  std::wstring text =
      L"SIGANL_A\r\nSIGANL_E\r\nSIGELEM_A\r\n"
      L"\"D1\",\"\",5,5,0,0,3,0,0,0,0,0,0,0,3000,2999\r\n"
      L"\"D2\",\"\",6,5,0,0,3,0,0,0,0,0,0,0,3001,7\r\n"
      L"\"ZZ\",\"\",7,5,0,0,3,0,0,1,0,0,0,0,7,0\r\nS1\r\n"
      L"SIGELEM_E\r\n";
  EXPECT_EQ(Paste(text, 0, 0), std::make_pair(0, 0));
  EXPECT_EQ(FindSigElemAt(5, 5, 0)->link, 0u);
  EXPECT_EQ(FindSigElemAt(6, 5, 0)->link, FindSigElemAt(7, 5, 0)->nr);
  EXPECT_EQ(FindSigElemAt(7, 5, 0)->tokens[0], s1);
}

TEST_F(SigBlk, OnlyDistantKindsKeepALink) {
  uint32_t s1 = Anl(L"INST");
  SigElemRec* target = Elem(1, 1, kMain, s1, 0);
  const uint32_t targetNr = target->nr;
  SigElemData d{};
  d.name = L"TGT";
  d.type = target->type;
  d.tokenCount = 1;
  d.tokens = &s1;
  ASSERT_EQ(SetSigElemData(1, 1, 0, &d), 0);
  SetNetz(5, 5, 0, kMain);
  SetNetz(6, 5, 0, kDistant);
  // Both name the existing element as their link by name; the distant signal by the (hexadecimal) number of
  // the text as well, the main signal by no number.
  wchar_t nr[16];
  swprintf(nr, 16, L"%x", targetNr);
  std::wstring text = L"SIGANL_A\r\nSIGANL_E\r\nSIGELEM_A\r\n\"M\",\"TGT\",5,5,0,0,3,0,0,0,0,0,0,0,3000,0\r\n\"D\",\"TGT\",6,5,0,0,3,0,0,0,0,0,0,0,3001," + std::wstring(nr) +
                      L"\r\nSIGELEM_E\r\n";
  EXPECT_EQ(Paste(text, 0, 0), std::make_pair(0, 0));
  EXPECT_EQ(FindSigElemAt(5, 5, 0)->link, 0u);  // a main signal follows no other element
  EXPECT_EQ(FindSigElemAt(6, 5, 0)->link, targetNr);
}

TEST_F(SigBlk, ElementThatCannotBeMade) {
  SetNetz(3, 3, 0, 5);                   // a plain track: no element, the cell stays
  SetNetz(4, 3, 0, kMain | 0x4000 | 4);  // flagged signal: becomes plain track 2, the flag kept
  std::wstring text =
      L"SIGANL_A\r\nSIGANL_E\r\nSIGELEM_A\r\n"
      L"\"A\",\"\",3,3,0,0,3,0,0,0,0,0,0,0,10,0\r\n"
      L"\"B\",\"\",4,3,0,0,3,0,0,0,0,0,0,0,11,0\r\n"
      L"SIGELEM_E\r\n";
  EXPECT_EQ(Paste(text, 0, 0).second, 4);
  EXPECT_EQ(GetSigElemCount(), 0);
  EXPECT_EQ(GetNetz(3, 3, 0), 5u);
  EXPECT_EQ(GetNetz(4, 3, 0), CellCode(0x4000 | 2));
}

// An installation line with an empty name is a damaged text: the paste is refused, and no nameless
// installation (which no condition could name) is left behind.
TEST_F(SigBlk, InstallationWithoutNameIsAFormatError) {
  const std::wstring text = L"SIGANL_A\r\n\"\",0,1,1,0\r\nSIGANL_E\r\nSIGELEM_A\r\nSIGELEM_E\r\n";
  EXPECT_EQ(Paste(text, 0, 0).first, 2);
  EXPECT_EQ(GetSigAnlCount(), 0);
}

// The longest lines of every kind come back whole, and a 41-byte schedule takes two lines.
TEST_F(SigBlk, LongestLinesRoundTrip) {
  std::vector<uint8_t> sched = {127, 8};
  for (int m = 0; m < 36; m++) sched.push_back(uint8_t(m));
  sched.insert(sched.end(), {254, 255, 0});
  ASSERT_EQ(sched.size(), 41u);
  // Names of full length; a list of 100 installations.
  std::vector<uint32_t> anls;
  for (int i = 0; i < SIG_LIST_MAX; i++) {
    wchar_t name[SIG_NAME_MAX + 1];
    swprintf(name, SIG_NAME_MAX + 1, L"Installation_%07d", i);
    anls.push_back(Anl(name, i == 0 ? sched : std::vector<uint8_t>{}));
  }
  SetNetz(1, 1, 0, kMain);
  SetNetz(2, 1, 0, kDistant);
  ASSERT_EQ(NewSigElem(1, 1, 0, 3, kMain), 0);
  ASSERT_EQ(NewSigElem(2, 1, 0, 3, kDistant), 0);
  std::vector<uint32_t> tokens;
  tokens.push_back(SIGT_NOT);  // "!a|b|...": 200 tokens that parse
  for (int i = 0; i < SIG_TOKENS_MAX - 1; i++) tokens.push_back(i % 2 ? SIGT_OR : anls[size_t(i / 2)]);
  std::vector<int32_t> list;
  for (uint32_t a : anls) list.push_back(int32_t(a));
  const wchar_t* longName1 = L"Main_signal_00000001";
  const wchar_t* longName2 = L"Distant_signal_00002";
  SigElemData d{};
  d.name = longName1, d.type = 1, d.flags = SEF_EXTRA, d.value = -1, d.extraValue = 0x7FFFFFFF;
  d.tokenCount = SIG_TOKENS_MAX, d.tokens = tokens.data();
  d.listACount = SIG_LIST_MAX, d.listA = list.data();
  ASSERT_EQ(SetSigElemData(1, 1, 0, &d), 0);
  SigElemData d2{};
  d2.name = longName2, d2.type = 2, d2.link = FindSigElemAt(1, 1, 0)->nr;
  ASSERT_EQ(SetSigElemData(2, 1, 0, &d2), 0);

  std::wstring text = Copy(0, 0, 5, 5);
  std::vector<std::wstring> lines = Lines(text);
  EXPECT_EQ(lines[1].substr(0, 23), L"\"Installation_0000000\",");
  EXPECT_EQ(lines[2], L"1,41,30");
  EXPECT_EQ(lines[3].size(), 119u);
  EXPECT_EQ(lines[4], L"00");

  // Into an empty layout: every installation made anew, every list whole.
  SigClear();
  SetNetz(1, 21, 0, kMain);
  SetNetz(2, 21, 0, kDistant);
  EXPECT_EQ(Paste(text, 0, 20), std::make_pair(0, 0));
  EXPECT_EQ(GetSigAnlCount(), SIG_LIST_MAX);
  SigAnlData a{};
  ASSERT_NE(GetSigAnl(FindSigName(L"Installation_0000000"), &a), 0);
  ASSERT_EQ(a.schedLen, 41);
  EXPECT_EQ(std::vector<uint8_t>(a.sched, a.sched + 41), sched);
  const SigElemRec* m = FindSigElemAt(1, 21, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->tokenCount, SIG_TOKENS_MAX);
  EXPECT_EQ(m->listACount, SIG_LIST_MAX);
  EXPECT_EQ(m->value, -1);
  EXPECT_EQ(m->extraValue, 0x7FFFFFFF);
  EXPECT_EQ(FindSigElemAt(2, 21, 0)->link, m->nr);
}

// A schedule's hold counts within the week, as the load takes it: a pasted hold of a week or more is kept as
// what it would be after saving and loading (a whole week is no hold), not a value the dialog refuses.
TEST_F(SigBlk, PastedHoldCountsWithinTheWeek) {
  std::vector<uint8_t> sched = {127, 8};
  for (int m = 0; m < 36; m++) sched.push_back(uint8_t(m));
  sched.insert(sched.end(), {254, 255, 0});
  Elem(1, 1, kMain, Anl(L"H", sched), 0);
  std::vector<std::wstring> lines = Lines(Copy(0, 0, 5, 5));
  ASSERT_EQ(lines[2], L"1,41,30");
  const struct {
    const wchar_t* hold;
    uint32_t kept;
  } kCases[] = {{L"604800", 0}, {L"604890", 90}, {L"1209630", 30}, {L"604799", 604799}};
  for (const auto& c : kCases) {
    lines[2] = std::wstring(L"1,41,") + c.hold;
    std::wstring text;
    for (const std::wstring& l : lines) text += l + L"\r\n";
    SigClear();
    SetNetz(1, 1, 0, kMain);
    EXPECT_EQ(Paste(text, 0, 0), std::make_pair(0, 0)) << c.hold;
    SigAnlData a{};
    ASSERT_NE(GetSigAnl(FindSigName(L"H"), &a), 0) << c.hold;
    EXPECT_EQ(a.hold, c.kept) << c.hold;
  }
}

// A schedule longer than 64 KB (every second of 18 hours) that a layout holds is copied whole.
TEST_F(SigBlk, LongScheduleIsCopiedWhole) {
  std::vector<uint8_t> sched = {1};
  for (int h = 0; h < 18; h++) {
    sched.push_back(uint8_t(h));
    for (int m = 0; m < 60; m++) {
      sched.push_back(uint8_t(m));
      for (int s = 0; s < 60; s++) sched.push_back(uint8_t(0x80 + s));
    }
    sched.push_back(254);
  }
  sched.insert(sched.end(), {255, 0});
  ASSERT_GT(sched.size(), 0x10000u);
  SigAnlData a{};
  ASSERT_TRUE(CopiedIntoEmptyLayout(Anl(L"Busy", sched), &a));
  ASSERT_EQ(a.schedLen, int32_t(sched.size()));
  EXPECT_EQ(std::vector<uint8_t>(a.sched, a.sched + a.schedLen), sched);
}

TEST_F(SigBlk, DescriptionRoundTripsWhole) {
  SigAnlData d{};
  d.name = L"Gate";
  d.max = d.threshold = 1;
  d.desc = L"North\\gate", d.descLen = 10;
  ASSERT_EQ(SetSigAnl(0, &d), 0);
  SigAnlData a{};
  ASSERT_TRUE(CopiedIntoEmptyLayout(uint32_t(FindSigName(L"Gate")), &a));
  EXPECT_EQ(std::wstring(a.desc, size_t(a.descLen)), L"North\\gate");
}

TEST_F(SigBlk, BlockHooksMoveAndDeleteElementsOnly) {
  uint32_t s1 = Anl(L"S1");
  Elem(1, 1, kMain, s1, 0);
  Elem(9, 9, kMain, s1, 0);
  MoveSigBlock(0, 0, -4, 5, 5, 0, 100, 2, -1);
  EXPECT_TRUE(FindSigElemAt(101, 3, -1));
  EXPECT_FALSE(FindSigElemAt(1, 1, 0));
  // A distant signal outside the box follows the main signal inside it: it loses the link with it.
  const SigElemRec* distant = Elem(30, 3, kDistant, 0, FindSigElemAt(101, 3, -1)->nr);
  ASSERT_NE(distant->link, 0u);
  DelSigBlock(100, 0, -4, 200, 10, 0);
  EXPECT_EQ(GetSigElemCount(), 2);
  EXPECT_EQ(GetSigAnlCount(), 1);
  EXPECT_EQ(FindSigAnl(s1)->depCount, 1);
  EXPECT_EQ(distant->link, 0u);
}

TEST_F(SigBlk, NameCyclesWrap) {
  Anl(L"A");
  Anl(L"B");
  Anl(L"C");
  wchar_t out[SIG_NAME_MAX + 1];
  EXPECT_EQ(CycleSigAnlName(L"A", out, -1), 0);
  EXPECT_STREQ(out, L"C");
  EXPECT_EQ(CycleSigAnlName(L"B", out, 5), 0);
  EXPECT_STREQ(out, L"A");
  EXPECT_EQ(CycleSigElemName(L"X", out, 1), 1);
  EXPECT_STREQ(out, L"X");
}

TEST_F(SigBlk, RelativeStateReplacementKeepsTheGroupOrder) {
  SetNetz(1, 1, 0, kMain);
  ASSERT_EQ(NewSigElem(1, 1, 0, 5, kMain), 0);
  // Groups 3..5 and 9..11 of type 1 are both proceed or both stop groups here: the offset is kept.
  ASSERT_EQ(SigAspect(1, 5) & 3, SigAspect(1, 9) & 3);
  EXPECT_EQ(SetSigElemStatesInBox(0, 0, -4, 5, 5, 0, 1, 0, 0xFF, kMain, 0, 9, 4), 1);
  EXPECT_EQ(FindSigElemAt(1, 1, 0)->state, 11);
  EXPECT_EQ(SetSigElemStatesInBox(0, 0, -4, 5, 5, 0, 7, 0, 0xFF, kMain, 0, 9, 4), -1);
  EXPECT_EQ(SetSigElemStatesInBox(0, 0, -4, 5, 5, 0, 1, 1, 0xFF, 0x3908, 0, 9, 4), -1);
}

// From a proceed group to a stop group the two phase variants trade places, so each element keeps its
// phase part; the plain variant stays plain and in the chosen group, never one group further on.
TEST_F(SigBlk, RelativeStateReplacementAcrossAspectsStaysInTheChosenGroup) {
  ASSERT_EQ(SigAspect(1, 3), 2);  // group 1: proceed
  ASSERT_EQ(SigAspect(1, 6), 1);  // group 2: stop
  const struct {
    int32_t from, to;
  } cases[] = {{3, 6}, {4, 8}, {5, 7}};
  for (int i = 0; i < 3; i++) {
    SetNetz(1 + i, 1, 0, kMain);
    ASSERT_EQ(NewSigElem(1 + i, 1, 0, cases[i].from, kMain), 0);
  }
  // The cursor element shows variant 3 and variant 6 is chosen for the whole group.
  EXPECT_EQ(SetSigElemStatesInBox(0, 0, -4, 5, 5, 0, 1, 0, 0xFF, kMain, 0, 6, 3), 3);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(FindSigElemAt(1 + i, 1, 0)->state, cases[i].to) << "from state " << cases[i].from;
  for (int i = 0; i < 3; i++) EXPECT_EQ(SigAspect(1, FindSigElemAt(1 + i, 1, 0)->state) & 12, SigAspect(1, cases[i].from) & 12);
}

TEST_F(SigBlk, WalkOverTheElementsOfOneInstallation) {
  uint32_t s1 = Anl(L"S1"), s2 = Anl(L"S2");
  SigElemRec* m = Elem(1, 1, kMain, s1, 0);
  Elem(2, 1, kDistant, 0, m->nr);
  Elem(3, 1, kMain, s2, 0);
  std::vector<int> xs;
  int x = -1, y, z;
  while (NextSigElemOfAnl(s1, &x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr))
    xs.push_back(x);
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<int>{1, 2}));
}

// The reports against the texts of a small language file.
TEST_F(SigBlk, Reports) {
  const char* texts[][2] = {
      {"14000", "ANLS"}, {"14020", "I"}, {"14021", "#nT"}, {"14022", " A"}, {"14023", " B"},
      {"14024", "#nM%u/%u#n"}, {"14025", "C%u "}, {"14033", "free#n"}, {"14060", "none#n"},
      {"14072", "all#n"}, {"14076", "every#n"}, {"14080", "E"}, {"14081", "@"}, {"14094", "main"},
  };
  std::string lng = "\xEF\xBB\xBF";
  for (auto& t : texts) lng += std::string(t[0]) + "\r\n" + t[1] + "\r\n";
  lng += ".\r\n";
  std::wstring path = ProgramDir() + L"t_sigrep.lng";
  WriteFileBytes(path, std::vector<unsigned char>(lng.begin(), lng.end()));
  TextExit();
  ASSERT_EQ(TextInit(), 0);
  ASSERT_EQ(LoadTextFile(L"t_sigrep.lng", 1), 0);

  uint32_t s1 = Anl(L"S1");
  SetNetz(12, 34, -1, kMain);
  ASSERT_EQ(NewSigElem(12, 34, -1, 3, kMain), 0);
  SigElemData d{};
  d.name = L"M1", d.type = 1, d.tokenCount = 1, d.tokens = &s1;
  ASSERT_EQ(SetSigElemData(12, 34, -1, &d), 0);
  // A distant signal naming S1 itself and through the main signal it follows: one more element, counted once.
  Elem(20, 34, kDistant, s1, FindSigElemAt(12, 34, -1)->nr);
  int rc1 = -1, rc2 = -1;
  Bytes b1 = WriteWith([] { return ListSigAnls(0); }, &rc1);
  Bytes b2 = WriteWith([] { return ListSigElem(FindSigElemAt(12, 34, -1), 0); }, &rc2);
  auto wide = [](const Bytes& b) {
    std::wstring s;
    for (size_t i = 0; i + 1 < b.size(); i += 2) s += wchar_t(b[i] | b[i + 1] << 8);
    return s;
  };
  LoadShippedTexts();
  DeleteFileW(path.c_str());
  const std::wstring rule = L"\r\n" + std::wstring(60, L'-') + L"\r\n";
  EXPECT_EQ(rc1, 0);
  EXPECT_EQ(wide(b1), L"ANLS 1\r\n" + rule + L"I S1\r\nT   2 A   0 B   0\r\nM1/1\r\nC0 free\r\nnone\r\n" + rule);
  EXPECT_EQ(rc2, 0);
  EXPECT_EQ(wide(b2), L"E M1\r\n@    12,   34,-1\r\nmain\r\nall\r\nevery\r\n" + rule);
}

CellCode MainUnderTrain(int, int, int, CellCode marker) { return marker == 0xBF01 ? kMain : CC_EMPTY; }

// A train standing on an element's cell hides its symbol in the raster; the replacement still finds it.
TEST_F(SigBlk, StateReplacementReachesAnElementUnderATrain) {
  SetNetz(1, 1, 0, kMain);
  SetNetz(2, 1, 0, kMain);
  ASSERT_EQ(NewSigElem(1, 1, 0, 5, kMain), 0);
  ASSERT_EQ(NewSigElem(2, 1, 0, 5, kMain), 0);
  NetzSetZugCellHook(MainUnderTrain);
  SetNetz(2, 1, 0, 0xBF01);
  EXPECT_EQ(SetSigElemStatesInBox(0, 0, -4, 5, 5, 0, 1, 1, 0xFF, kMain, 0, 8, 5), 2);
  NetzSetZugCellHook(nullptr);
  EXPECT_EQ(FindSigElemAt(1, 1, 0)->state, 8);
  EXPECT_EQ(FindSigElemAt(2, 1, 0)->state, 8);
  EXPECT_EQ(GetNetz(2, 1, 0), 0xBF01);  // the train's marker stays
}

}  // namespace
