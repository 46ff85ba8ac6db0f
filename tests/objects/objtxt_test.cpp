// Dwx points, Rp points, slow-speed spots and buffer stops in the block text, their block hooks and lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "network/lin.h"
#include "network/netz.h"
#include "network/netz_io.h"
#include "network/rp.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "platform/clipbrd.h"
#include "platform/text.h"
#include "support/boxprobe.h"
#include "support/test_util.h"
#include "support/testtexts.h"

namespace {

// Splits at each CRLF and drops the CRLF itself. An empty line between two CRLFs is kept as an
// empty string, but a CRLF at the very end adds no further line, so "a\r\n\r\nb\r\n" gives "a", ""
// and "b".
std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> out;
  size_t at = 0;
  for (size_t e; (e = text.find(L"\r\n", at)) != std::wstring::npos; at = e + 2) out.push_back(text.substr(at, e - at));
  if (at < text.size()) out.push_back(text.substr(at));
  return out;
}

// Counts characters per line without the CRLF; an empty text gives 0.
size_t Longest(const std::wstring& text) {
  size_t n = 0;
  for (const auto& l : Lines(text)) n = std::max(n, l.size());
  return n;
}

// Joins two bytes, low byte first, into one character: 0x41, 0x00 becomes 'A'. A single byte left
// over at the end is ignored.
std::wstring Wide(const Bytes& b) {
  std::wstring s;
  for (size_t i = 0; i + 1 < b.size(); i += 2) s += wchar_t(b[i] | b[i + 1] << 8);
  return s;
}

// Opens with its own CRLF, so after a text that already ends its line an empty line stands before
// the 60 dashes.
const std::wstring kRule = L"\r\n" + std::wstring(60, L'-') + L"\r\n";

// The network, point, depot and line tables are global, and so is the copy text, so the fixture
// empties them before and after each test. Most round trips export the box x 0..9, y 0..9, z
// -4..0, delete that box and import the text again; points placed outside the box show that the
// block functions leave them alone.
class ObjTxt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    DwxClear();
    RpClear();
    LfstClear();
    PrellClear();
    DepClear();
    // LinInit reports success with 1, unlike NetzInit, which reports it with 0.
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    ClearCopy(0);
  }
  void TearDown() override {
    EndPaste();
    ClearCopy(0);
    DwxClear();
    RpClear();
    LfstClear();
    PrellClear();
    DepClear();
    LinClear();
    NetzClear();
  }
  template <class F>
  static std::wstring Copy(F exporter) {
    // Emptied first so that the returned text holds only what this exporter wrote.
    ClearCopy(0);
    EXPECT_EQ(exporter(), 0);
    return GetCopyText();
  }
  template <class F>
  static int Paste(const std::wstring& text, F importer) {
    // Hands back the importer's own result instead of checking it, because several tests expect a
    // code other than 0. The paste text is closed before the return either way.
    EXPECT_EQ(SetPasteText(text.c_str()), 0);
    int rc = importer();
    EndPaste();
    return rc;
  }
  // A line condition of exactly 1500 words naming 40 lines of 12 characters: the longest line a list writes.
  static std::vector<uint32_t> LongCond() {
    // Starts at the number of lines already there, so a second call within one test adds no
    // duplicate names.
    for (int i = int(GetLinCount() & 0xFFFF); i < 40; i++) {
      wchar_t name[16];
      swprintf(name, 16, L"Linie_%06d", i);
      EXPECT_EQ(AddLin(name, 0, 0), 0);
    }
    // Entries of 20 of the 40 lines each, so that no entry names them all.
    std::vector<uint32_t> lc;
    // Each entry takes 22 words: the count 20, 20 line ids and a closing 0. The loop stops after
    // 68 entries, at 1496 words. The step of 2 makes the 20 lines of an entry distinct, every
    // second one of the 40, and the next entry starts one line further on.
    for (int e = 0; lc.size() + 22 <= 1500; e++) {
      lc.push_back(20);
      for (int i = 0; i < 20; i++) lc.push_back(GetLinId((e + i * 2) % 40 + 1));
      lc.push_back(0);
    }
    // A last, shorter entry fills the rest exactly: 1500 - 1496 - 2 = 2 lines, which with the
    // count word and the closing 0 makes the missing 4 words.
    lc.push_back(uint32_t(1500 - lc.size() - 2));
    while (lc.size() < 1499) lc.push_back(GetLinId(int(lc.size() % 40) + 1));
    lc.push_back(0);
    return lc;
  }
  // Loads a language file of the given texts for the life of fn.
  template <class F>
  static void WithTexts(const std::vector<std::pair<const char*, const char*>>& texts, F fn) {
    WithTestTexts(texts, fn);
  }
};

//--- Buffer stops

TEST_F(ObjTxt, BufferStopsRoundTrip) {
  const int kinds[][2] = {{0, 0}, {11, 5}, {7, -1}, {3, 120}};  // kind, wait
  // The stops lie at z 0, -1, -2 and -3, so the box has to reach below ground level to catch them
  // all.
  for (int i = 0; i < 4; i++) ASSERT_EQ(AddPrell(2 + i, 3, -i, kinds[i][0], kinds[i][1]), 0);
  ASSERT_EQ(AddPrell(40, 3, 0, 1, 1), 0);  // outside the box
  std::wstring text = Copy([] { return ExportPrell(0, 0, -4, 9, 9, 0); });
  EXPECT_EQ(Lines(text).front(), L"PRELL_A");
  DelPrellBlock(0, 0, -4, 9, 9, 0);
  EXPECT_EQ(GetPrellCount(), 1);
  EXPECT_EQ(Paste(text, [] { return ImportPrell(0, 0, 0); }), 0);
  EXPECT_EQ(GetPrellCount(), 5);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(GetPrellKind(2 + i, 3, -i), kinds[i][0]);
    EXPECT_EQ(GetPrellWait(2 + i, 3, -i), kinds[i][1]);
  }
  // Pasted once more with an offset, and moved back onto the first cells: one record per cell stays.
  EXPECT_EQ(Paste(text, [] { return ImportPrell(10, 0, 0); }), 0);
  EXPECT_EQ(GetPrellKind(13, 3, -1), 11);
  EXPECT_EQ(Paste(text, [] { return ImportPrell(0, 0, 0); }), 0);
  // The stop outside the box, four at the first cells and four at x 12..15 make 9; the third paste
  // replaced records and added none.
  EXPECT_EQ(GetPrellCount(), 9);
  // Moves only the row pasted with the offset, from y 3 to y 13. The stop at (13, 3, -1) had wait
  // 5, so reading -1 there afterwards means that the record has left the cell.
  MovePrellBlock(12, 3, -4, 15, 3, 0, 0, 10, 0);
  EXPECT_EQ(GetPrellWait(13, 13, -1), 5);
  EXPECT_EQ(GetPrellWait(13, 3, -1), -1);
  // The record line is well formed, but PRELL_X stands where the section should end; this importer
  // answers 2 for that, the Dwx importer 4.
  EXPECT_EQ(Paste(L"PRELL_A\r\n1,2,0,0,0\r\nPRELL_X\r\n", [] { return ImportPrell(0, 0, 0); }), 2);
}

//--- Slow-speed spots

TEST_F(ObjTxt, SlowSpeedSpotWithTablesAndConditionRoundTrip) {
  std::vector<uint32_t> cond = LongCond();
  int32_t tab[3][LFST_CATS];
  for (int t = 0; t < 3; t++)
    for (int i = 0; i < LFST_CATS; i++) tab[t][i] = -(t * 10 + i + 1);  // stored as given: the widest numbers
  // The tables go in with the one for kind 3 first and the one for kind 1 last. The check further
  // down relies on this: kind 2, category 3 must give tab[1][2], which is -13.
  ASSERT_EQ(CreateLfst(4, 4, 0, 1500, cond.data(), 9, 0x5, LFSTF_EXEMPT | LFSTF_ALT_SIGN, tab[2], tab[1], tab[0]), 0);
  // With LFSTF_SINGLE one speed is enough: it goes in as the last table, here an array of a single
  // element, and the other two are null.
  const int32_t one[1] = {25000};
  ASSERT_EQ(CreateLfst(5, 4, -1, 0, nullptr, 2, 0x1, LFSTF_SINGLE, nullptr, nullptr, one), 0);
  std::wstring text = Copy([] { return ExportLfst(0, 0, -4, 9, 9, 0); });
  EXPECT_GT(Longest(text), 4001u);  // the condition is never cut
  EXPECT_GT(Lines(text)[2].size(), 250u);  // nor the record line of ten tables
  DelLfstBlock(0, 0, -4, 9, 9, 0);
  ASSERT_EQ(GetLfstCount(), 0);
  EXPECT_EQ(Paste(text, [] { return ImportLfst(0, 0, 0); }), 0);
  ASSERT_EQ(GetLfstCount(), 2);
  // Sized to the full condition beforehand, since GetLfst writes its words into the caller's
  // buffer.
  std::vector<uint32_t> got(1500);
  int len = 0;
  uint32_t dirs = 0;
  // GetLfst returns the flags of the spot and hands out everything else through pointers, which
  // may be null where a value is not wanted.
  EXPECT_EQ(GetLfst(4, 4, 0, &len, got.data(), nullptr, &dirs), int(LFSTF_EXEMPT | LFSTF_ALT_SIGN));
  EXPECT_EQ(len, 1500);
  EXPECT_EQ(got, cond);
  EXPECT_EQ(dirs, 0x5u);
  EXPECT_EQ(GetLfstKind(4, 4, 0, 1), 9);
  LfstZug z{};
  for (uint32_t kind = 1; kind <= 3; kind++)
    for (uint32_t cat = 1; cat <= 10; cat++) {
      z.kind = kind, z.category = cat;
      EXPECT_EQ(CheckLfstForZug(4, 4, 0, 1, &z), tab[kind - 1][cat - 1]) << kind << " " << cat;
    }
  int32_t first = 0;
  EXPECT_EQ(GetLfst(5, 4, -1, nullptr, nullptr, &first, nullptr), int(LFSTF_SINGLE));
  EXPECT_EQ(first, 25000);
  // Shifts both spots by 100 in x. The old cell then answers kind 0, the answer for a cell without
  // a spot.
  MoveLfstBlock(0, 0, -4, 9, 9, 0, 100, 0, 0);
  EXPECT_EQ(GetLfstKind(105, 4, -1, 1), 2);
  EXPECT_EQ(GetLfstKind(5, 4, -1, 1), 0);
}

//--- Dwx points

TEST_F(ObjTxt, DwxPointsWithLongConditionsArePastedUnderCopyNames) {
  std::vector<uint32_t> cond = LongCond();
  ASSERT_EQ(DwxCreate(1, 1, 0, 3, 0x3, L"alpha"), 0);
  ASSERT_EQ(DwxSetItems(1, 1, 0, cond.data(), 1500), 0);
  ASSERT_EQ(DwxCreate(2, 1, -2, -7, 0x10, L"beta"), 0);
  ASSERT_EQ(DwxCreate(50, 50, 0, 0, 1, L"_____COPY_L00006"), 0);  // takes the first number tried
  std::wstring text = Copy([] { return ExportDwx(0, 0, -4, 9, 9, 0); });
  // The section head, two lines for each of the two points (the record and its list) and the
  // section end.
  EXPECT_EQ(Lines(text).size(), 6u);
  // Mask and value are written in hexadecimal, the value as an unsigned 32-bit number: -7 becomes
  // fffffff9 and has to come back as -7.
  EXPECT_EQ(Lines(text)[3], L"2,1,-2,10,fffffff9");
  EXPECT_EQ(Lines(text)[4], L"");  // the empty list keeps its line
  EXPECT_GT(Longest(text), 4001u);
  EXPECT_EQ(Paste(text, [] { return ImportDwx(0, 5, 0); }), 0);
  EXPECT_EQ(GetDwxAnz(), 5);
  wchar_t name[DWX_NAME_MAX + 1];
  const uint32_t* items = nullptr;
  int count = 0;
  uint32_t mask = 0;
  ASSERT_EQ(GetDwx(1, 6, 0, &items, &count, &mask, name), 0);
  EXPECT_EQ(std::vector<uint32_t>(items, items + count), cond);
  EXPECT_EQ(mask, 0x3u);
  EXPECT_EQ(GetDwxVal(1, 6, 0), 3);
  EXPECT_STREQ(name, L"_____COPY_L00007");  // 5 points after the paste: 6 is taken, so 7, then 8
  ASSERT_EQ(GetDwx(2, 6, -2, nullptr, &count, nullptr, name), 0);
  EXPECT_STREQ(name, L"_____COPY_L00008");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GetDwxVal(2, 6, -2), -7);
  // Name order holds after the renaming.
  wchar_t next[DWX_NAME_MAX + 1];
  ASSERT_EQ(StepDwxName(L"_____COPY_L00006", next, 1), 0);
  EXPECT_STREQ(next, L"_____COPY_L00007");

  // The box starts at y 5, so it takes the two pasted points at y 6 and leaves the originals at y
  // 1 and the point at (50, 50).
  DelDwxBlock(0, 5, -4, 9, 9, 0);
  EXPECT_EQ(GetDwxAnz(), 3);
  // A section without its end answers 4 and leaves no temporary name behind.
  EXPECT_EQ(Paste(L"DWX_A\r\n1,1,0,1,0\r\n\r\nDWX_X\r\n", [] { return ImportDwx(0, 7, 0); }), 4);
  // The point was read before the missing end was noticed, and it stays in place despite the error
  // code.
  ASSERT_EQ(GetDwx(1, 8, 0, nullptr, nullptr, nullptr, name), 0);
  EXPECT_EQ(std::wstring(name).substr(0, 11), L"_____COPY_L");
}

// The result adds up bits: 1 for a point that was not made, 2 for a list that was not taken. Moved
// by NETZ_XY_MAX - 2, "listed" lands at NETZ_XY_MAX - 1 and only "bare" falls off, giving 1; moved
// by NETZ_XY_MAX both fall off, and the list of "listed" makes it 3.
TEST_F(ObjTxt, ADwxPointNotMadeAlsoReportsTheListItCouldNotTake) {
  ASSERT_EQ(AddLin(L"Ring", 0, 0), 0);
  const uint32_t cond[] = {1, GetLinId(int(GetLinCount() & 0xFFFF) - 1), 0};  // an entry for the new line
  ASSERT_EQ(DwxCreate(1, 1, 0, 0, 1, L"listed"), 0);
  ASSERT_EQ(DwxSetItems(1, 1, 0, cond, 3), 0);
  ASSERT_EQ(DwxCreate(2, 3, 0, 0, 1, L"bare"), 0);
  const std::wstring text = Copy([] { return ExportDwx(0, 0, -4, 9, 9, 0); });
  const struct {
    int dy, result;  // the offset leaves one or both points off the raster
  } kCases[] = {{NETZ_XY_MAX - 2, 1}, {NETZ_XY_MAX, 3}};
  for (const auto& c : kCases) {
    EXPECT_EQ(Paste(text, [&] { return ImportDwx(0, c.dy, 0); }), c.result) << c.dy;
    EXPECT_EQ(GetDwxAnz(), c.result == 1 ? 3 : 2) << c.dy;
    // Removes what the first case pasted, so that the second one starts from the two original
    // points again.
    DelDwxBlock(0, NETZ_XY_MAX - 9, -4, 9, NETZ_XY_MAX, 0);
  }
}

//--- Rp points

class RpTxt : public ObjTxt {
 protected:
  // An Rp point with all four lists and count -2 at (3, 3, -1).
  void RichPoint(std::vector<uint32_t>* words) {
    std::vector<uint32_t> cond = LongCond();
    std::vector<uint32_t> pairs;
    for (int t = 1; t <= 6; t += 2) {
      SetNetz(100 + t, 20, 0, 136);
      wchar_t dep[] = L"Werk";
      ASSERT_EQ(NewDepGl(100 + t, 20, 0, t, dep), 0);
    }
    // The depot number is looked up from the cell of track 1, because the lists name a track as a
    // pair of depot number and track number.
    int track = 0, nr = FindDepAtPos(101, 20, 0, &track);
    ASSERT_GT(nr, 0);
    for (uint32_t t : {1u, 3u, 5u}) pairs.push_back(uint32_t(nr)), pairs.push_back(t);
    const uint32_t l2[] = {1, GetLinId(2), 0};
    *words = cond;
    // All four lists lie one behind the other in a single array, 1500 + 3 + 6 + 2 = 1511 words,
    // and only the lengths tell them apart.
    words->insert(words->end(), l2, l2 + 3);
    words->insert(words->end(), pairs.begin(), pairs.end());
    words->insert(words->end(), pairs.begin(), pairs.begin() + 2);
    ASSERT_EQ(SetRp(3, 3, -1, 2, 0x12, RP_ALL), 0);
    // Two argument orders are easy to get wrong here: the times go in as time1, time3, time2 (40,
    // 12, 11), and the four list lengths go in last list first (2, 6, 3, 1500).
    ASSERT_EQ(SetRpData(3, 3, -1, words->data(), RPF_MARKER, 40, 12, 11, 7, -2, 0x40, 2, 6, 3, 1500), 0);
  }
};

TEST_F(RpTxt, PointWithAllListsRoundTrip) {
  std::vector<uint32_t> words;
  RichPoint(&words);
  std::wstring text = Copy([] { return ExportRp(0, 0, -4, 9, 9, 0); });
  std::vector<std::wstring> lines = Lines(text);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], L"3,3,-1,32,12,2");
  // The line starts with the list lengths in list order. The count -2 appears as fffffffe, and 11,
  // 12, 7 are time2, time3 and the wait.
  EXPECT_EQ(lines[2], L"1500,3,6,2,40,fffffffe,40,11,12,7,1");
  EXPECT_GT(Longest(text), 4001u);
  DelRpBlock(0, 0, -4, 9, 9, 0);
  ASSERT_EQ(GetRpAnz(), 0);
  EXPECT_EQ(Paste(text, [] { return ImportRp(0, 0, 0); }), 0);
  const RpRec* r = FindRp(3, 3, -1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->count, -2);
  EXPECT_EQ(r->type, RP_ALL);
  EXPECT_EQ(r->dirs, 0x12u);
  EXPECT_EQ(r->kind, 2);
  EXPECT_EQ(r->flags, RPF_MARKER);
  EXPECT_EQ(r->action, 0x40u);
  EXPECT_EQ(std::vector<int>({r->time1, r->time2, r->time3, r->wait}), std::vector<int>({40, 11, 12, 7}));
  EXPECT_EQ(std::vector<int>(r->len, r->len + 4), std::vector<int>({1500, 3, 6, 2}));
  EXPECT_EQ(r->words, words);
  MoveRpBlock(0, 0, -4, 9, 9, 0, 1, 1, 1);
  EXPECT_TRUE(FindRp(4, 4, 0));
  EXPECT_FALSE(FindRp(3, 3, -1));
}

// A refused point's lines are read all the same: the second point's value line would otherwise parse as a
// point at (0, 0) and empty that cell, outside the pasted box.
TEST_F(RpTxt, RefusedPointsConsumeTheirLines) {
  std::vector<uint32_t> words;
  RichPoint(&words);
  ASSERT_EQ(SetRp(5, 3, 0, 0, 0x1, RP_SELECTED), 0);
  std::wstring text = Copy([] { return ExportRp(0, 0, -4, 9, 9, 0); });
  RpClear();
  // Fills the table to its limit on distinct cells far from the paste, for example i = 205 at
  // (1005, 1001), so that every pasted point must be refused.
  for (int i = 0; GetRpAnz() < RP_MAX; i++) ASSERT_EQ(SetRp(1000 + i % 200, 1000 + i / 200, 0, 0, 1, RP_ALL), 0);
  // The cells the paste brings, and the cells its value lines would name.
  const int dx = 10, dy = 10;
  SetNetz(3 + dx, 3 + dy, -1, 192);
  SetNetz(5 + dx, 3 + dy, 0, 192);
  SetNetz(dx, dy, 0, 48);  // where the second point's value line would put a point
  EXPECT_EQ(Paste(text, [=] { return ImportRp(dx, dy, 0); }), 1);
  EXPECT_EQ(GetRpAnz(), RP_MAX);
  EXPECT_EQ(GetNetz(3 + dx, 3 + dy, -1), CC_EMPTY);  // the refused points' own cells are emptied
  EXPECT_EQ(GetNetz(5 + dx, 3 + dy, 0), CC_EMPTY);
  EXPECT_EQ(GetNetz(dx, dy, 0), 48u);
  EXPECT_FALSE(FindRp(dx, dy, 0));
}

//--- Lists

TEST_F(ObjTxt, ListsAgainstATestLanguageFile) {
  ASSERT_EQ(DwxCreate(12, 34, -1, 0, 1, L"Nord"), 0);
  ASSERT_EQ(SetRp(7, 8, 0, 0, 1, RP_SELECTED), 0);
  // Both points have four empty lists, so this word only provides a valid address.
  const uint32_t none = 0;
  ASSERT_EQ(SetRpData(7, 8, 0, &none, 0, 30, 15, 14, 5, -3, 0x40, 0, 0, 0, 0), 0);
  ASSERT_EQ(SetRp(9, 8, 0, 0, 1, RP_ALL), 0);
  ASSERT_EQ(SetRpData(9, 8, 0, &none, 0, 45, 15, 15, 0, 0, 0x80, 0, 0, 0, 0), 0);
  // Stored in thousandths of the printed unit: 40000 is listed as 40 kmh.
  const int32_t speed[1] = {40000};
  ASSERT_EQ(CreateLfst(1, 2, 0, 0, nullptr, 0, 1, LFSTF_SINGLE | LFSTF_ALT_SIGN, nullptr, nullptr, speed), 0);
  // In these texts #n becomes a line end, #1 one blank and %u a number. Keeping them this short
  // lets the whole listing be compared as one string.
  WithTexts({{"7400", "LF#n"}, {"7401", "n%u#n"}, {"7402", "s%u#n"}, {"7403", "z%u#n"}, {"7404", "t%u#n"},
             {"7407", "a%u#n"}, {"7440", "Spot#1"}, {"7441", "at"}, {"7442", "#1(alt)"}, {"7447", "all#n"},
             {"7451", "free#n"}, {"7452", "v:"}, {"7453", "tables#n"}, {"7454", "#1kmh#n"}, {"9520", "D#1"},
             {"9521", "#1at"}, {"9523", "C:"}, {"9524", "-#n"}, {"9600", "Dwx %u#n"}, {"15640", "R"},
             {"15641", "L1:"}, {"15642", "L2:"}, {"15645", "-#n"}, {"15646", "D1:"}, {"15648", "D2:"},
             {"15650", "split %u"}, {"15651", "#1front#n"}, {"15652", "#1rear#n"}, {"15653", "timed#n"},
             {"15654", "other#n"}, {"15657", "sel#n"}, {"15658", "all#n"}, {"15660", "w"}, {"15661", "t23"},
             {"15662", "t1"}, {"15663", "s#n"}, {"15680", "Rp %u#n"}},
            [] {
              // Starts at -1 so that the 0 checked after the first listing must have come from
              // that listing.
              int rc = -1;
              EXPECT_EQ(Wide(WriteWith([] { return ListDwx(0); }, &rc)),
                        L"Dwx 1\r\n" + kRule + L"D Nord at    12,   34,-1\r\nC:-\r\n" + kRule);
              EXPECT_EQ(rc, 0);
              // The action decides which times are listed: the point with 0x40 shows time2 and
              // time3 (14/ 15), the one with 0x80 shows time1 (45). The count -3 is listed as
              // "split 3" with the sign turned into "rear". Coordinates are padded to five places
              // and z carries its sign, even for 0.
              EXPECT_EQ(Wide(WriteWith([] { return RpReport(0); }, &rc)),
                        L"Rp 2\r\n" + kRule + L"R     7,    8,+0\r\nsplit 3 rear\r\nsel\r\nw   5 s\r\nt23  14/ 15 s\r\n" +
                            L"L1:-\r\nL2:-\r\nD1:-\r\nD2:-\r\n" + kRule + L"R     9,    8,+0\r\ntimed\r\nall\r\n" +
                            L"w   0 s\r\nt1  45 s\r\nL1:-\r\nL2:-\r\nD1:-\r\nD2:-\r\n" + kRule);
              EXPECT_EQ(rc, 0);
              EXPECT_EQ(Wide(WriteWith([] { return ListLfst(0); }, &rc)),
                        L"LF\r\nn1\r\ns1\r\nz0\r\nt0\r\na1\r\n" + kRule +
                            L"Spot at     1,    2,+0 (alt)\r\nall\r\nv: 40 kmh\r\n" + kRule);
              EXPECT_EQ(rc, 0);
            });
}

}  // namespace
