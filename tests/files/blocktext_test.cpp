// Block text: the cell coding of a copied box, the checks before a paste, pastes of whole layouts'
// records, and damaged texts that must change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/crlf_lines.h"
#include "files/blockmove.h"
#include "files/blocktext.h"
#include "files/block_fixture.h"
#include "files/netfile_fix.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "platform/clipbrd.h"
#include "platform/msgbox.h"
#include "ui/infobox.h"
#include "shell/startup.h"
#include "ui/wndslots.h"
#include "shell/demo.h"
#include "sim/zugadmin.h"

namespace {


void PutClipText(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboardWaiting(hMainWnd));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
  memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * 2);
  GlobalUnlock(h);
  SetClipboardData(CF_UNICODETEXT, h);
  CloseClipboard();
}

/** The block text of a box, with the clipboard between. */
std::wstring Copied(int x1, int y1, int z1, int x2, int y2, int z2) {
  EXPECT_EQ(CopyBlockToClip(x1, y1, z1, x2, y2, z2), 0);
  return ClipText();
}

int AnswerCreateAll(const wchar_t*) { return LINASK_CREATE_ALL; }

// None of the tests expects a message box, except where noted.
class BlockText : public BlockFixture {
 protected:
  void SetUp() override {
    BlockFixture::SetUp();
    ask_ = SetLinImportAskHook(AnswerCreateAll);
  }
  void TearDown() override {
    if (!boxesSeen_) {
      EXPECT_EQ(gBoxes, std::vector<int>());
    }
    SetLinImportAskHook(ask_);
    ClearCopy(1);
    BlockFixture::TearDown();
  }
  LinImportAskFn ask_ = nullptr;
  bool boxesSeen_ = false;  // a test whose records' own checks may show boxes
};

TEST_F(BlockText, CellLinesCodeRuns) {
  struct Case {
    const char* name;
    std::vector<XYZ> cells;  // set to codes 0x1234, or as given below
    std::vector<CellCode> codes;
    int box[6];
    std::wstring corner, cells1;
  } cases[] = {
      {"one cell", {{10, 20, 0}}, {0x1234}, {10, 20, 0, 10, 20, 0}, L"10,20,0,10,20,0", L"1234"},
      {"empty cells", {}, {}, {7, 5, 0, 5, 5, 0}, L"5,5,0,7,5,0", L"L3"},
      {"a run and one", {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}}, {5, 5, 5, 7}, {1, 1, 0, 4, 1, 0}, L"1,1,0,4,1,0",
       L"K3-5,7"},
      // The empty cells that end level -1 and start level 0 are one run; the flag is dropped.
      {"across levels", {{0, 0, -1}, {1, 0, 0}}, {0x4010, 0x11}, {0, 0, -1, 1, 0, 0}, L"0,0,-1,1,0,0", L"10,L2,11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewLayout();
    for (size_t i = 0; i < c.cells.size(); i++) SetNetz(c.cells[i].x, c.cells[i].y, c.cells[i].z, c.codes[i]);
    std::vector<std::wstring> l = Lines(Copied(c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5]));
    ASSERT_GE(l.size(), 36u);
    EXPECT_EQ(l[0], L"QKZORV_COPY v=3871-0000 dtyp=N");
    EXPECT_EQ(l[1], c.corner);
    EXPECT_EQ(l[2], c.cells1);
    EXPECT_EQ(l[3], L"LIN_A");
    // The sections of an empty box, then the text ends in two line ends.
    EXPECT_EQ(l[l.size() - 3], L"ZUG_E");
    EXPECT_EQ(l[l.size() - 2], L"");
    EXPECT_EQ(l[l.size() - 1], L"");
  }
}

TEST_F(BlockText, LongCellLinesAreCutNearTheirLimit) {
  for (int i = 0; i < 2000; i++) SetNetz(i, 0, 0, (CellCode)(0x100 + i));
  std::vector<std::wstring> l = Lines(Copied(0, 0, 0, 1999, 0, 0));
  size_t entries = 0, i = 2;
  for (; l[i] != L"LIN_A"; i++) {
    EXPECT_NE(l[i].back(), L',');
    entries += (size_t)std::count(l[i].begin(), l[i].end(), L',') + 1;
    if (l[i + 1] != L"LIN_A") {
      EXPECT_GE(l[i].size(), 1959u);
    }
    EXPECT_LE(l[i].size(), 1973u);
  }
  EXPECT_GT(i, 4u);  // several lines
  EXPECT_EQ(entries, 2000u);
  // And back again, elsewhere.
  EXPECT_EQ(PasteBlock(0, 10, -1), 0u);
  for (int x = 0; x < 2000; x++) ASSERT_EQ(GetNetz(x, 10, -1), 0x100 + x);
}

TEST_F(BlockText, PasteLandsBelowTheTargetLevelOrOutside) {
  for (int z = -2; z <= 0; z++) SetNetz(100, 100, z, (CellCode)(0x300 - z));
  Copied(100, 100, -2, 100, 100, 0);
  EXPECT_EQ(PasteBlock(200, 100, -3), (uint32_t)PASTE_OUTSIDE);
  EXPECT_EQ(PasteBlock(65535, 65535, 0), 0u);
  EXPECT_EQ(PasteBlock(200, 100, -2), 0u);
  for (int z = -2; z <= 0; z++) EXPECT_EQ(GetNetz(200, 100, z - 2), 0x300 - z);
  int b[6];
  GetBlockCorners(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  EXPECT_EQ(std::vector<int>(b, b + 6), (std::vector<int>{200, 100, -4, 200, 100, -2}));
  EXPECT_TRUE(IsModified());
}

TEST_F(BlockText, TargetMustBeEmpty) {
  SetNetz(1, 1, 0, 0x222);
  Copied(1, 1, 0, 1, 1, 0);
  EXPECT_EQ(TestBoxEmpty(0, 0, -4, 100, 100, 0), 1);
  SetInfo(50, 50, 0, 3);
  PutInfoText(50, 50, 0, L"ab");
  SetNetz(60, 60, -1, CC_SEE1);
  EXPECT_EQ(TestBoxEmpty(50, 50, 0, 50, 50, 0), 2);
  const uint32_t before = GetNetz(50, 50, 0);
  EXPECT_EQ(PasteBlock(50, 50, 0), (uint32_t)PASTE_NOT_EMPTY);
  EXPECT_EQ(GetNetz(50, 50, 0), before);
  EXPECT_EQ(PasteBlock(60, 60, -1), (uint32_t)PASTE_NOT_EMPTY);
  EXPECT_EQ(PasteBlock(70, 70, 0), 0u);
  EXPECT_EQ(GetNetz(70, 70, 0), 0x222);
}

TEST_F(BlockText, OneCellPasteRefusesLargerBlocks) {
  LayoutsFolder folder;
  SetNetz(1, 1, 0, 0x222);
  SetNetz(2, 1, 0, 0x223);
  SetBlock(5, 6, 0, 7, 8, -1, 0);
  Copied(1, 1, 0, 2, 1, 0);
  ClearModified();
  const Bytes before = LayoutBytes(folder);
  EXPECT_EQ(PasteOneCell(10, 10, 0), (uint32_t)PASTE_NOT_ONE);
  EXPECT_EQ(LayoutBytes(folder), before);
  Copied(1, 1, 0, 1, 1, 0);
  EXPECT_EQ(PasteOneCell(10, 10, 0), 0u);
  EXPECT_EQ(GetNetz(10, 10, 0), 0x222);
  int b[6];
  GetBlockCorners(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  EXPECT_EQ(std::vector<int>(b, b + 6), (std::vector<int>{5, 6, 0, 7, 8, -1}));
}

// A paste at the cursor draws the frame round the pasted cell; the mark goes back to the block it had, and the
// frame must follow it there, so that what the screen shows framed is what Delete, Copy or Move take.
std::vector<std::pair<int, int>> gFrameCells;  // (x, y) of each frame redraw, with the mark's state * 100000 in y
void RecordFrame(int x, int y, int, int) { gFrameCells.push_back({x, y + 100000 * (BlockMode(3) == 1)}); }

TEST_F(BlockText, OneCellPasteRedrawsTheFrameOfTheBlockItKeeps) {
  SetNetz(1, 1, 0, 0x222);
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "mark shown" : "mark hidden");
    DeleteBlock(10, 10, 0, 10, 10, 0);
    SetBlock(5, 6, 0, 7, 8, 0, 0);
    BlockMode(shown ? 1 : 0);
    Copied(1, 1, 0, 1, 1, 0);
    gFrameCells.clear();
    const BlockRedrawFn kept = SetBlockRedrawFn(RecordFrame);
    const uint32_t rc = PasteOneCell(10, 10, 0);
    SetBlockRedrawFn(kept);
    ASSERT_EQ(rc, 0u);
    EXPECT_EQ(BlockMode(3) == 1, shown);
    const auto seen = [&](int x, int y, bool drawn) {
      return std::find(gFrameCells.begin(), gFrameCells.end(), std::make_pair(x, y + 100000 * drawn)) != gFrameCells.end();
    };
    // A shown frame round the pasted cell is taken down; the kept block's frame is drawn (and taken down again
    // when the mark was hidden).
    EXPECT_EQ(seen(10, 10, false), shown);
    EXPECT_TRUE(seen(6, 6, true));
    EXPECT_EQ(seen(6, 6, false), !shown);
  }
}

// The box of the rich layout's objects, and where the tests paste it.
const int kRich[6] = {30000, 31000, -4, 30802, 31002, 0};
const int kDx = 10000, kDy = 10000;

std::wstring CopiedRich(int dx, int dy) {
  return Copied(kRich[0] + dx, kRich[1] + dy, kRich[2], kRich[3] + dx, kRich[4] + dy, kRich[5]);
}

/** The rich layout, without its trains when asked. */
void BuildRich(bool trains = true) {
  BuildRichLayout();
  if (!trains) DelZug(0, 0, 1);
}

std::wstring Join(const std::vector<std::wstring>& lines) {
  std::wstring t;
  for (size_t i = 0; i < lines.size(); i++) t += (i ? L"\r\n" : L"") + lines[i];
  return t;
}

TEST_F(BlockText, RecordsComeAlongMoved) {
  BuildRich(false);
  const std::wstring text = CopiedRich(0, 0);
  // Every record of the moved box, found where the block put it.
  auto check = [](int dx, int dy, bool depot) {
    EXPECT_TRUE(FindWeiAt(30200 + dx, 31000 + dy, 0, 0));
    EXPECT_TRUE(FindWeiAt(30202 + dx, 31000 + dy, -1, 0));
    EXPECT_TRUE(FindSigElemIn(0, 30100 + dx, 31000 + dy, 0));
    EXPECT_GE(GetHst(30550 + dx, 31000 + dy, 0, nullptr), 0);
    if (depot) {
      EXPECT_GT(FindDepAtPos(30301 + dx, 31000 + dy, -1, nullptr), 0);
    }
    StringCell cell;
    EXPECT_EQ(GetStringCell(30010 + dx, 31000 + dy, 0, &cell), 0);
  };
  const std::vector<std::wstring> lines = Lines(text);
  // Into a new layout, elsewhere; then that copy back into another new layout where the block came from.
  NewLayout();
  LoadFzgSatz(kRichFzg, 0);
  PutClipText(text);
  EXPECT_EQ(PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0), 0u);
  check(kDx, kDy, true);
  const std::wstring moved = CopiedRich(kDx, kDy);
  NewLayout();
  LoadFzgSatz(kRichFzg, 0);
  PutClipText(moved);
  EXPECT_EQ(PasteBlock(kRich[0], kRich[1], 0), 0u);
  check(0, 0, true);
  std::vector<std::wstring> back = Lines(CopiedRich(0, 0));
  ASSERT_GE(back.size(), 3u);
  EXPECT_EQ(back[2], lines[2]);  // the cells
  // And beside the original in the same layout.
  BuildRich(false);
  PutClipText(text);
  const uint32_t rc = PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0);
  EXPECT_EQ(rc & ~(PASTE_WARNED | 3u << 16 | 3u << 2 | 3u << 14), 0u) << std::hex << rc;
  check(0, 0, true);
  check(kDx, kDy, false);  // the depot's tracks exist already: a clash, reported by bit 17
  for (int z = kRich[2]; z <= kRich[5]; z++)
    for (int y = kRich[1]; y <= kRich[4]; y++)
      for (int x = kRich[0]; x <= kRich[3]; x++) ASSERT_EQ(GetCellCode(x + kDx, y + kDy, z), GetCellCode(x, y, z));
}

namespace {

/** A signal element as the names of its installations say it: condition, lists and the other fields. */
std::wstring ElemByNames(int x, int y, int z) {
  SigElemData d{};
  if (!GetSigElemData(x, y, z, &d)) return L"none";
  auto name = [](uint32_t nr) {
    wchar_t n[SIG_NAME_MAX + 1] = L"?";
    SigAnlData a{};
    if (GetSigAnl((int32_t)nr, &a) && a.name) wcscpy(n, a.name);
    return std::wstring(n);
  };
  std::wstring t = L"cond:";
  for (int i = 0; i < d.tokenCount; i++)
    t += d.tokens[i] > SIG_NR_MAX ? L"<" + std::to_wstring(d.tokens[i] - SIGT_OR) + L">" : L"[" + name(d.tokens[i]) + L"]";
  const int32_t* lists[2] = {d.listA, d.listB};
  const int counts[2] = {d.listACount, d.listBCount};
  for (int k = 0; k < 2; k++) {
    t += L" list:";
    for (int i = 0; i < counts[k]; i++) t += name((uint32_t)std::abs(lists[k][i])) + (lists[k][i] > 0 ? L"+," : L",");
  }
  // The rich layout's pair names a depot it does not have: that list is not read back.
  t += L" flags:" + std::to_wstring(d.flags & ~(uint32_t)SEF_DEP_SELECT) + L" delays:" + std::to_wstring(d.delayA) + L"/" +
       std::to_wstring(d.delayB) + L" values:" + std::to_wstring(d.value) + L"/" + std::to_wstring(d.extraValue);
  return t;
}

std::wstring AnlName(uint32_t nr) {
  SigAnlData a{};
  return GetSigAnl((int32_t)nr, &a) && a.name ? a.name : L"?";
}

/** The switch's and the depot track's conditions and lists there, by installation names. */
std::wstring OthersByNames(int dx, int dy) {
  std::wstring t = L"switch:";
  int lens[3] = {};
  static uint32_t toks[3][WEI_COND_MAX];
  uint32_t option = 0;
  GetWeiTyp15Dat(30201 + dx, 31000 + dy, 0, 0, lens, toks, &option);
  for (int i = 0; i < lens[0]; i++) t += toks[0][i] > SIG_NR_MAX ? L"op " : AnlName(toks[0][i]) + L" ";
  int track = 0;
  const int dep = FindDepAtPos(30301 + dx, 31000 + dy, -1, &track);
  int condLen = 0, leaveLen = 0, arriveLen = 0, speed = 0, x, y, z, dir;
  static uint32_t cond[DEP_COND_MAX];
  static int32_t leave[DEP_LIST_MAX], arrive[DEP_LIST_MAX];
  uint32_t flags = 0;
  if (dep <= 0 || GetDepGlDat(dep, track, &x, &y, &z, &dir, &condLen, cond, &leaveLen, leave, &arriveLen, arrive,
                              &speed, &flags))
    return t + L"no depot track";
  t += L" depot:";
  for (int i = 0; i < condLen; i++) t += cond[i] > SIG_NR_MAX ? L"op " : AnlName(cond[i]) + L" ";
  for (int i = 0; i < leaveLen; i++) t += AnlName((uint32_t)std::abs(leave[i])) + (leave[i] > 0 ? L"+ " : L" ");
  for (int i = 0; i < arriveLen; i++) t += AnlName((uint32_t)std::abs(arrive[i])) + (arrive[i] > 0 ? L"+ " : L" ");
  return t;
}

}  // namespace

// An installation whose name holds a blank is named in a condition and a list: both come back whole,
// with no message box and nothing asked.
TEST_F(BlockText, SignalConditionsAndListsComeBackWhole) {
  BuildRichLayout();
  DelZug(0, 0, 1);
  // The depot track's lists by the installations' numbers in this layout (the fixture assumes 1 and 2).
  const uint32_t gate = (uint32_t)FindSigName(L"Gate"), blk = (uint32_t)FindSigName(L"Block 2");
  ASSERT_TRUE(gate && blk);
  const uint32_t cond[] = {gate, SIGT_AND, SIGT_NOT, blk};
  const int32_t leave[] = {(int32_t)gate, -(int32_t)blk}, arrive[] = {-(int32_t)gate};
  ASSERT_EQ(SetDepGlDat(1, L"Lindenhof", L"LH", 12, 12, 2, 4, cond, 2, leave, 1, arrive, 25000,
                        DGF_COUNTED | DGF_KEEP_KIND | DGF_BOUND),
            0);
  const std::wstring source = ElemByNames(30100, 31000, 0);
  ASSERT_NE(source.find(L"[Block 2]"), std::wstring::npos) << source;
  ASSERT_NE(source.find(L"Block 2+"), std::wstring::npos) << source;
  const std::wstring others = OthersByNames(0, 0);
  ASSERT_NE(others.find(L"Block 2"), std::wstring::npos) << others;
  ASSERT_NE(others.find(L"switch:Block 2 "), std::wstring::npos) << others;
  const std::wstring text = CopiedRich(0, 0);
  NewLayout();
  LoadFzgSatz(kRichFzg, 0);
  PutClipText(text);
  EXPECT_EQ(PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0), 0u);
  EXPECT_EQ(ElemByNames(30100 + kDx, 31000 + kDy, 0), source);
  EXPECT_EQ(OthersByNames(kDx, kDy), others);
  // And beside the original, where the installations of those names are taken.
  BuildRichLayout();
  DelZug(0, 0, 1);
  PutClipText(text);
  PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0);
  EXPECT_EQ(ElemByNames(30100 + kDx, 31000 + kDy, 0), source);
}

// A switch's line condition and depot-track pairs naming records inside the box come back naming the
// pasted records.
TEST_F(BlockText, SwitchListsComeBackWhole) {
  BuildRich(false);
  int track = 0;
  const int dep = FindDepAtPos(30300, 31000, 0, &track);
  ASSERT_GT(dep, 0);
  const uint32_t lc[] = {1, GetLinId(2), 0}, pairs[] = {(uint32_t)dep, (uint32_t)track};
  const uint32_t* lists[6] = {lc, nullptr, nullptr, pairs, nullptr, nullptr};
  const int ll[6] = {3, 0, 0, 2, 0, 0};
  ASSERT_EQ(SetWeiLinLists(30202, 31000, -1, 0, lists, ll), 0);
  auto lists36 = [](int dx, int dy) {
    std::vector<std::vector<uint32_t>> out;
    for (int which = 1; which <= 6; which++) {
      const uint32_t* l = nullptr;
      const int n = GetWeiLinList(30202 + dx, 31000 + dy, -1, 0, which, &l);
      out.emplace_back(l, l + std::max(n, 0));
    }
    return out;
  };
  auto depTrack = [](int dx, int dy) {
    int t = 0;
    const int d = FindDepAtPos(30300 + dx, 31000 + dy, 0, &t);
    return std::make_pair(d, t);
  };
  const auto before = lists36(0, 0);
  ASSERT_EQ(before[3], (std::vector<uint32_t>{(uint32_t)dep, (uint32_t)track}));
  const std::wstring text = CopiedRich(0, 0);
  NewLayout();
  LoadFzgSatz(kRichFzg, 0);
  PutClipText(text);
  EXPECT_EQ(PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0), 0u);
  const auto after = lists36(kDx, kDy);
  const auto pasted = depTrack(kDx, kDy);
  auto lineName = [](const std::vector<uint32_t>& l) {
    wchar_t n[64] = L"";
    if (l.size() == 3) GetLinName(l[1], n, 0);
    return std::wstring(n);
  };
  ASSERT_EQ(after[0].size(), before[0].size());
  EXPECT_EQ(lineName(after[0]), lineName(before[0]));
  EXPECT_NE(lineName(before[0]), L"");
  EXPECT_EQ(after[3], (std::vector<uint32_t>{(uint32_t)pasted.first, (uint32_t)pasted.second}));
}

TEST_F(BlockText, DamagedTextsChangeNothing) {
  LayoutsFolder folder;
  BuildRich();
  const std::vector<std::wstring> good = Lines(CopiedRich(0, 0));
  auto at = [&](const wchar_t* line) { return (size_t)(std::find(good.begin(), good.end(), line) - good.begin()); };
  const size_t lin = at(L"LIN_A"), hst = at(L"HST_A"), zug = at(L"ZUG_A");
  ASSERT_LT(zug, good.size());
  ASSERT_GT(lin, 2u);
  std::vector<std::wstring> cut = good, bad = good, marker = good, run = good, section = good, train = good;
  cut.erase(cut.begin() + 3, cut.begin() + (long)lin);
  cut[2] = cut[2].substr(0, cut[2].find(L','));
  bad[2] = L"12zz," + bad[2];
  marker[2] = L"bf01," + marker[2];
  run[2] = L"Kffffff-10," + run[2];
  section[hst + 1] = L"x";
  train[zug + 1] = L"x";
  // A record with a number its field cannot hold: more digits than 32 bits (the scan would give its largest
  // value), a value past the int range, or past the narrower field the record keeps it in. The field is the
  // comma-separated one of the line that lies `below` lines under the section's start line.
  auto field = [&](const wchar_t* section, size_t below, int field, const wchar_t* value) {
    std::vector<std::wstring> l = good;
    const size_t i = at(section) + below;
    EXPECT_LT(i, l.size()) << section;
    if (i >= l.size()) return l;
    std::wstring& r = l[i];
    size_t from = 0;
    for (int k = 0; k < field; k++) from = r.find(L',', from) + 1;
    r.replace(from, r.find(L',', from) == std::wstring::npos ? std::wstring::npos : r.find(L',', from) - from, value);
    return l;
  };
  const wchar_t* past32 = L"fffffffff";  // nine hexadecimal digits
  const wchar_t* pastInt = L"99999999999";
  struct Case {
    const char* name;
    std::vector<std::wstring> lines;
  } cases[] = {{"cut cell lines", cut}, {"bad entry", bad}, {"train marker", marker}, {"run too long", run},
               {"fatal section", section}, {"fatal train section", train},
               {"line text length", field(L"LIN_A", 2, 1, pastInt)},
               {"installation flags past a byte", field(L"SIGANL_A", 2, 1, L"100")},
               {"installation limit past the int range", field(L"SIGANL_A", 2, 2, L"4294967295")},
               {"installation threshold past 32 bits", field(L"SIGANL_A", 2, 3, pastInt)},
               {"installation schedule flags past a byte", field(L"SIGANL_A", 3, 0, L"100")},
               {"depot track past the int range", field(L"DEP_A", 1, 3, pastInt)},
               {"depot track flags past 32 bits", field(L"DEP_A", 2, 6, past32)},
               {"switch type past 32 bits", field(L"WEI_A", 1, 4, pastInt)},
               {"switch branch past 32 bits", field(L"WEI_A", 1, 5, past32)},
               {"switch type data past 32 bits", field(L"WEI_A", 2, 0, pastInt)},
               {"Rp directions past a byte", field(L"RP_A", 1, 4, L"100")},
               {"Rp kind past 32 bits", field(L"RP_A", 1, 5, past32)},
               {"Rp time past 32 bits", field(L"RP_A", 2, 6, pastInt)},
               {"Tp position past 32 bits", field(L"TP_A", 1, 2, past32)},
               {"Dwx value past 32 bits", field(L"DWX_A", 1, 4, past32)},
               {"signal element value past 32 bits", field(L"SIGELEM_A", 1, 10, past32)},
               {"stop form past 32 bits", field(L"HST_A", 1, 7, L"fffffffffff")},
               {"stop speed past 32 bits", field(L"HST_A", 1, 6, L"100000000")},
               {"stop level past the int range", field(L"HST_A", 1, 2, pastInt)},
               {"stop directions past a byte", field(L"HST_A", 1, 5, L"100")},
               {"slow-speed spot flags past 32 bits", field(L"LFST_A", 1, 3, past32)},
               {"slow-speed spot table past 32 bits", field(L"LFST_A", 1, 6, past32)},
               {"info text level past the int range", field(L"INFO_A", 1, 2, pastInt)},
               {"log point directions past 32 bits", field(L"LOG_A", 1, 3, past32)},
               {"buffer stop wait past 32 bits", field(L"PRELL_A", 1, 3, past32)},
               {"sound point form past 32 bits", field(L"SOUNDP_A", 1, 5, past32)},
               {"layout text style past 32 bits", field(L"STRING_A", 1, 3, past32)},
               {"train attributes past 32 bits", field(L"ZUG_A", 1, 10, past32)},
               {"train speed past the int range", field(L"ZUG_A", 2, 2, pastInt)},
               {"train dwell past 16 bits", field(L"ZUG_A", 2, 10, L"65536")},
               {"train departure time past 32 bits", field(L"ZUG_A", 3, 0, L"x0:fffffffff")},
               {"train cell past 32 bits", field(L"ZUG_A", 4, 0, past32)},
               {"vehicle index past 4 bits", field(L"ZUG_A", 7, 0, L"-1-00291-16")},
               {"vehicle set past its id", field(L"ZUG_A", 7, 0, L"-1-134217728-00")},
               {"vehicle flags past 32 bits", field(L"ZUG_A", 7, 1, past32)}};
  for (const Case& c : cases) {
    for (int modified = 0; modified < 2; modified++) {
      SCOPED_TRACE(testing::Message() << c.name << (modified ? " modified" : ""));
      BuildRich();
      const Bytes before = LayoutBytes(folder);
      modified ? SetModified() : ClearModified();
      PutClipText(Join(c.lines));
      EXPECT_EQ(PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0), (uint32_t)PASTE_BAD_DATA);
      EXPECT_EQ(IsModified(), modified);
      EXPECT_EQ(LayoutBytes(folder), before);
    }
  }
}

/** The index of the first line of l at or after from that starts with start; l.size() when none. */
size_t LineAt(const std::vector<std::wstring>& l, const std::wstring& start, size_t from = 0) {
  for (size_t i = from; i < l.size(); i++)
    if (l[i].compare(0, start.size(), start) == 0) return i;
  return l.size();
}

int NoNote(MsgNo, uint32_t, const wchar_t*) { return 0; }

/** Whether the layout in hand saves, and the saved file loads again (warnings allowed; its data files are
 * not there, so their notes are passed over). */
bool SavesAndLoads() {
  const DataFileNoteFn notes = SetDataFileNoteHook(NoNote);
  const std::wstring keep = GetCurNetFileName();
  SetCurNetFileName(L"pasted.nt3");
  const int saved = DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr);
  const int loaded = saved ? -1 : DoLoadNetFile(L"pasted.nt3", 0, nullptr, nullptr);
  SetCurNetFileName(keep.c_str());
  SetDataFileNoteHook(notes);
  return saved == 0 && (loaded == 0 || loaded == 6);
}

// A condition or list of a pasted signal, switch or depot track that does not read shows the message the
// dialogs show for it and stays empty; the rest of the record and the paste go on.
TEST_F(BlockText, UnreadableConditionsAndListsAreToldAndLeftEmpty) {
  boxesSeen_ = true;
  BuildRichLayout();
  DelZug(0, 0, 1);
  std::vector<std::wstring> lines = Lines(CopiedRich(0, 0));
  // The line below the record's first line that starts with record.
  auto edit = [&](const wchar_t* record, size_t below, const wchar_t* to) {
    const size_t i = LineAt(lines, record) + below;
    ASSERT_LT(i, lines.size()) << std::string(record, record + wcslen(record));
    lines[i] = to;
  };
  edit(L"\"H1\",", 1, L"Gate&(!\"Block 2\"");  // its condition; 940: unbalanced
  edit(L"\"H1\",", 3, L"Gate,Gate+");            // its list B; 951: both signs
  edit(L"75f9,7918,0,0,15,", 2, L"Gate|");         // the switch's condition; 967: not well formed
  edit(L"765d,7918,-1,12,", 2, L"Gate+;\"Block 2\"");  // the depot track's leave list; 956: no separator
  ASSERT_FALSE(HasFailure());
  NewLayout();
  LoadFzgSatz(kRichFzg, 0);
  PutClipText(Join(lines));
  gBoxes.clear();
  EXPECT_NE(PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0), (uint32_t)PASTE_BAD_DATA);
  std::vector<int> boxes = gBoxes;
  std::sort(boxes.begin(), boxes.end());
  EXPECT_EQ(boxes, (std::vector<int>{940, 951, 956, 967}));
  EXPECT_EQ(ElemByNames(30100 + kDx, 31000 + kDy, 0).substr(0, 26), L"cond: list:Gate+, list: fl");
  EXPECT_EQ(OthersByNames(kDx, kDy), L"switch: depot:Gate op op Block 2 Gate ");
}

// Records the layout file would refuse or change are not made: the paste warns, stays in its box, and
// the layout it leaves saves and loads.
TEST_F(BlockText, RecordsTheFileRefusesAreNotPasted) {
  LayoutsFolder folder;
  PutBackground(folder, L"plan.bmp");
  BuildRich();
  const std::vector<std::wstring> good = Lines(CopiedRich(0, 0));
  // Beside the original the depot tracks and the trains' depot clash: those warnings come with every case.
  BuildRich();
  PutClipText(Join(good));
  const uint32_t always = PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0);
  ASSERT_NE(always & PASTE_WARNED, 0u);
  auto edit = [&](const std::wstring& start, const std::wstring& by) {
    std::vector<std::wstring> l = good;
    const size_t i = LineAt(l, start);
    EXPECT_LT(i, l.size()) << start;
    if (i < l.size()) l[i] = by;
    return l;
  };
  // A schedule that ends in its 0 but not in its form: the walk over its moments would leave it.
  std::vector<std::wstring> sched = edit(L"1,410,76c0,", L"1,410,76c0,7918,0,11,4,0,3,3,7f030000,0,0,0,0,0,40000");
  sched[LineAt(sched, L"1,410,76c0,") + 1] = L"7f,08,00,";
  // A slow-speed spot whose directions need 17 bits.
  std::wstring spot = good[LineAt(good, L"77ec,7918,0,")];
  const size_t dirsAt = spot.find(L",a,1,");
  EXPECT_LT(dirsAt, spot.size());
  if (dirsAt < spot.size()) spot.replace(dirsAt, 5, L",a,10000,");
  // An info text aimed 90 cells left of the box, where another one stands.
  const std::vector<std::wstring> info = edit(L"7531,7919,-1,", L"74d6,7919,-1,d");
  struct Case {
    const char* name;
    std::vector<std::wstring> lines;
    uint32_t bit;
  } cases[] = {
      {"Tp schedule out of form", sched, 1u << 3},
      {"Rp type 33", edit(L"7789,7918,0,32,", L"7789,7918,0,33,1,0"), 1u << 10},
      {"switch direction above 16 bits", edit(L"75f9,7918,0,0,15,", L"75f9,7918,0,0,15,10004,8,80,0,0,0,0,0,0,0,0"), 1u},
      {"two switches on one cell", edit(L"75fb,7918,0,2,", L"75fb,7918,0,0,1,1,10,2,20,1,0,0,0,0,0,0"), 1u},
      {"a part without its part 1", edit(L"75fb,7918,0,1,", L"75fb,7918,0,2,3,2,20,1,10,1,0,0,0,0,0,0"), 1u},
      {"info text outside the box", info, 1u << 20},
      {"spot direction above 16 bits", edit(L"77ec,7918,0,", spot), 1u << 5},
      {"counting switch whose cycle needs 17 bits", edit(L"2,1,1,4081e00,", L"65535,1,1,4081e00,2,0,4,0,4"), 2u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildRich();
    SetInfo(39910, 41001, -1, 4);
    PutInfoText(39910, 41001, -1, L"old");
    PutClipText(Join(c.lines));
    EXPECT_EQ(PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0), always | c.bit) << std::hex << always;
    wchar_t text[8] = L"";
    EXPECT_EQ(GetInfoText(39910, 41001, -1, 8, text), 0);
    EXPECT_STREQ(text, L"old");
    for (const WeiRec* r = FirstWei(); r; r = r->next) {
      EXPECT_LE(r->Ri0 | r->Ri1 | r->Ri2 | r->Ri3, 0xFFFFu);
      if (r->part >= 2) {
        EXPECT_TRUE(FindWeiAt(r->x, r->y, r->z, r->part - 1)) << r->x << "," << r->y;
      }
    }
    EXPECT_TRUE(SavesAndLoads());
  }
}

// A paste refused by a late section takes everything back, also what an earlier section did outside the
// box or before a line went missing, and the memory it took: the layout saves to the same bytes.
TEST_F(BlockText, RefusedPasteTakesEverythingBack) {
  LayoutsFolder folder;
  BuildRich();
  const std::vector<std::wstring> good = Lines(CopiedRich(0, 0));
  std::vector<std::wstring> info = good, rp = good;
  info[LineAt(info, L"7531,7919,-1,")] = L"74d6,7919,-1,d";
  info[LineAt(info, L"ZUG_A") + 1] = L"x";
  rp.erase(rp.begin() + (long)LineAt(rp, L"7789,7918,0,32,") + 1);  // the parameter line of the last Rp point
  struct Case {
    const char* name;
    std::vector<std::wstring> lines;
    bool newLayout;
  } cases[] = {
      {"info text outside, trains damaged", info, false},
      {"Rp line missing", rp, false},
      {"into a new layout", info, true},
  };
  for (const Case& c : cases) {
    for (int modified = 0; modified < 2; modified++) {
      SCOPED_TRACE(testing::Message() << c.name << (modified ? " modified" : ""));
      if (c.newLayout) {
        NewLayout();
        LoadFzgSatz(kRichFzg, 0);
      } else {
        BuildRich();
      }
      SetInfo(39910, 41001, -1, 4);
      PutInfoText(39910, 41001, -1, L"old");
      modified ? SetModified() : ClearModified();
      const Bytes before = LayoutBytes(folder);
      modified ? SetModified() : ClearModified();
      PutClipText(Join(c.lines));
      int32_t bytes0 = 0, blocks0 = 0, bytes1 = 0, blocks1 = 0;
      MemStatus(nullptr, nullptr, nullptr, &bytes0, &blocks0, nullptr);
      EXPECT_EQ(PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0), (uint32_t)PASTE_BAD_DATA);
      MemStatus(nullptr, nullptr, nullptr, &bytes1, &blocks1, nullptr);
      EXPECT_EQ(blocks1, blocks0);
      EXPECT_EQ(bytes1, bytes0);
      EXPECT_EQ(IsModified(), modified);
      EXPECT_FALSE(FindRp(kDx + 0x7789, kDy + 0x7918, 0));
      EXPECT_EQ(LayoutBytes(folder), before);
    }
  }
}

// Every section's import answers the code of the case in its turn; the others answer 0.
int gWarnSection = -1, gWarnCode = 0, gImportCalls = 0;
int FakeImport(int, int, int) { return gImportCalls++ == gWarnSection ? gWarnCode : 0; }

TEST_F(BlockText, SectionResultsBecomeWarningBitsOrEndThePaste) {
  const uint32_t F = 0xFFFFFFFF;  // fatal: the paste ends with 3 and takes its cell away again
  struct Case {
    int section, code;
    uint32_t bits;
  } cases[] = {
      {0, 1, 1u << 18}, {0, 3, 1u << 19}, {0, 2, F},        {1, 4, 0},         {1, 12, 1u << 8},  {1, 16, 1u << 9},
      {1, 2, F},        {2, 1, 1u << 16}, {2, 2, 1u << 17}, {2, 4, F},         {3, 3, 3},         {3, 5, F},
      {4, 2, 1u << 11}, {5, 1, 1u << 2},  {6, 2, 1u << 15}, {7, 4, 1u << 7},   {7, 2, F},         {8, 1, 1u << 4},
      {8, 3, 1u << 4},  {9, 1, 1u << 5},  {10, 1, 1u << 20}, {11, 1, 1u << 12}, {12, 1, 1u << 13}, {13, 1, 1u << 21},
      {14, 1, 1u << 6}, {15, 1, 1u << 22}, {15, 2, F},
  };
  ModProcs rows[MOD_COUNT];
  for (int i = 0; i < MOD_COUNT; i++) {
    rows[i] = *ModGetProcs(i);
    if (rows[i].import) rows[i].import = FakeImport;
    if (rows[i].import2) rows[i].import2 = FakeImport;
  }
  ModSetProcs(rows);
  SetNetz(1, 1, 0, 0x222);
  Copied(1, 1, 0, 1, 1, 0);
  int x = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "section " << c.section << " code " << c.code);
    gWarnSection = c.section, gWarnCode = c.code, gImportCalls = 0;
    const bool fatal = c.bits == F;
    EXPECT_EQ(PasteBlock(x, 10, 0), fatal ? (uint32_t)PASTE_BAD_DATA : c.bits ? c.bits | PASTE_WARNED : 0u);
    EXPECT_EQ(gImportCalls, fatal ? c.section + 1 : 16);
    EXPECT_EQ(GetNetz(x, 10, 0), fatal ? CC_EMPTY : 0x222);
    x++;
  }
}

}  // namespace

// A running train with a note and a train of no line in its depot come along, each onto the pasted depot
// track (a running train is put into its home depot).
TEST_F(BlockText, RunningAndDepotTrainsComeAlong) {
  BuildRich(true);
  auto trains = [](int dx, int dy) {
    std::vector<std::wstring> out;
    for (ZugRec* t = GetZugList(); t; t = t->next) {
      const ZugCell* c = ZugCells(t);
      std::wstring note = t->note && t->noteLen ? std::wstring(t->note, wcsnlen(t->note, t->noteLen)) : L"";
      const bool onDepot = FindDepAtPos((int)c[0].x, (int)c[0].y, c[0].z, nullptr) > 0;
      out.push_back(std::to_wstring(t->number) + L" cells " + std::to_wstring(t->cellCount) + L" in box " +
                    std::to_wstring(c[0].x >= (uint32_t)(kRich[0] + dx) && c[0].x <= (uint32_t)(kRich[3] + dx)) +
                    L" vehicles " +
                    std::to_wstring(t->vehicleCount) + L" line " + std::to_wstring(t->homeLine != 0) + L" note " +
                    note + (onDepot ? L" on a depot track" : L""));
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  std::vector<std::wstring> before = trains(0, 0);
  ASSERT_EQ(before.size(), 2u);
  const std::wstring text = CopiedRich(0, 0);
  NewLayout();
  LoadFzgSatz(kRichFzg, 0);
  PutClipText(text);
  EXPECT_EQ(PasteBlock(kRich[0] + kDx, kRich[1] + kDy, 0), 0u);
  std::vector<std::wstring> after = trains(kDx, kDy);
  for (std::wstring& t : before) {
    if (t.find(L"on a depot track") == std::wstring::npos) t += L" on a depot track";
  }
  EXPECT_EQ(after, before);
}

// A block copy writes the code under each train, whether the trains are drawn or not.
TEST_F(BlockText, TheCopyHasTheTrackUnderTrainsWithTheTrainsNotDrawn) {
  BuildRich(true);
  const std::wstring plain = CopiedRich(0, 0);
  StampZugMarks(1);  // the trains stand on the raster as in a running layout
  EXPECT_EQ(CopiedRich(0, 0), plain);
  SetSimDisplay(0);
  const std::wstring hidden = CopiedRich(0, 0);
  SetSimDisplay(1);
  UnstampZugMarks();
  EXPECT_EQ(hidden, plain);
}

// A box a train crosses, copied and pasted beside: the paste holds the track under the train and no train mark (the
// train is no part of the block), and the train keeps its marks, each over the code it saved.
TEST_F(BlockText, ABoxATrainCrossesPastesItsTrackWithoutTheTrain) {
  ASSERT_EQ(BuildDemoLayout(), 0);
  const int cells[4][2] = {{32764, 32764}, {32764, 32763}, {32764, 32762}, {32764, 32761}};
  const ZugRec* t = PlaceTrain(0, cells, 4);
  ASSERT_NE(t, nullptr);
  const int x1 = DEMO_X0, y1 = 32763, x2 = DEMO_X1, y2 = DEMO_Y1, dx = 20;  // the train's head and one cell inside
  Copied(x1, y1, 0, x2, y2, 0);
  EXPECT_EQ(PasteBlock(x1 + dx, y1, 0), PASTE_WARNED | 1u << 17);  // the depot track's copy clashes with it
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) EXPECT_EQ(GetNetz(x + dx, y, 0), GetCellCode(x, y, 0)) << x << "," << y;
  EXPECT_EQ(GetZugCount(), 1);
  for (int i = 0; i <= 3; i++) {
    const ZugCell& e = ZugCells(t)[i];
    EXPECT_EQ(GetNetz(cells[i][0], cells[i][1], 0), t->marker) << "entry " << i;
    EXPECT_EQ(std::make_pair((int)e.x, (CellCode)e.saved), std::make_pair(cells[i][0], (CellCode)0x0001)) << "entry " << i;
  }
}
