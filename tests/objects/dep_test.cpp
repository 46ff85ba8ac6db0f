// Depots and depot tracks: the store, the depot-track fan-outs, the installation references and the chunk.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "network/lin.h"
#include "network/lincondtxt.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/dep.h"
#include "objects/info.h"
#include "objects/tp.h"
#include "platform/chunkstream.h"
#include "platform/file_fixture.h"

namespace {

// Checks the depot store through its own calls: tracks are created on raster cells, then looked
// up, stepped through, renumbered, renamed, deleted and listed. The fixture empties the raster,
// depot and signal stores around a test, and its New helper puts tracks in row 5 of level 0, so x
// alone tells cells apart. Some tests watch the effect on other modules, either through recording
// hooks that append to gCalls or through the real Tp conditions and signal installations. The
// derived file fixture saves and loads the store in a temporary folder and also writes chunks by
// hand, to reach an older layout and counts beyond the limits.
const uint16_t kVersion = 0x3862;
const CellCode kDepGl = 136;  // a depot-track symbol, variant 0 (directions 8 and 4)

// What the depot-track fan-outs told the module rows, in order.
std::vector<std::string> gCalls;

// The text form is what the expected lists spell out: "wei del 1:5" is depot 1, track 5, and track
// 0 stands for the whole depot.
void RecDel(const char* who, int dep, int track) {
  gCalls.push_back(std::string(who) + " del " + std::to_string(dep) + ":" + std::to_string(track));
}
// Old and new track number are joined by ">", so "tp ren 1:2>5" is track 2 of depot 1 becoming 5.
void RecRenum(const char* who, int dep, int o, int n) {
  gCalls.push_back(std::string(who) + " ren " + std::to_string(dep) + ":" + std::to_string(o) + ">" +
                   std::to_string(n));
}

class DepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    DepClear();
    SigClear();
    gCalls.clear();
  }
  void TearDown() override {
    // Goes before the clears: a test may have installed a local array of rows, which has gone out
    // of scope by now, and nothing below should work through it.
    ModSetProcs(nullptr);
    DepClear();
    SigClear();
    NetzClear();
  }
  // Puts the symbol on the cell first, because creation depends on it: with code 0 the result is
  // 2. The name is copied into 40 units, so a test name may have at most 39 characters. The result
  // is the code of NewDepGl, 0 for a new track and 1 for a moved one.
  static int New(int x, int track, const wchar_t* name, CellCode code = kDepGl) {
    SetNetz(x, 5, 0, code);
    wchar_t buf[40];
    wcscpy(buf, name);
    return NewDepGl(x, 5, 0, track, buf);
  }
  // Works on a copy because FindDepByName edits its text, cutting leading blanks and a ":track"
  // ending. Track 0 asks for the depot alone; another number must also exist in it. The result is
  // the depot number, 0 if nothing matches, or a negative code for a text that cannot be a name.
  static int ByName(const wchar_t* text, int track = 0) {
    wchar_t buf[40];
    wcscpy(buf, text);
    return FindDepByName(buf, track);
  }
  // A refused lookup gives "?", which differs from an empty name. The sign of the track picks the
  // form: 5 gives "Lindenhof: 5", -5 gives "Lindenhof:5", and 0 the bare name.
  static std::wstring Name(int dep, int track) {
    wchar_t n[40] = L"", s[8] = L"";
    if (GetDepName(dep, track, n, s)) return L"?";
    return n;
  }
  static std::wstring Short(int dep) {
    wchar_t s[8] = L"";
    GetDepName(dep, 0, nullptr, s);
    return s;
  }
  // Rewrites the track's lists, keeping its names and number.
  static int SetLists(int dep, int track, std::vector<uint32_t> cond, std::vector<int32_t> leave,
                      std::vector<int32_t> arrive, uint32_t flags = 0) {
    wchar_t n[40], s[8];
    // SetDepGlDat takes names and lists together, so the present names are read and handed back
    // unchanged. Giving the track as both old and new number keeps it. Direction becomes 8 and
    // exit speed 0 on each call, and flags not passed in are reset to 0.
    GetDepName(dep, 0, n, s);
    return SetDepGlDat(dep, n, s, track, track, 8, (int)cond.size(), cond.data(), (int)leave.size(), leave.data(),
                       (int)arrive.size(), arrive.data(), 0, flags);
  }
  // EnumDepGl walks the tracks of all depots, leaving the current depot number in state and
  // returning the track, with 0 at the end. The walk therefore has to run through the other depots
  // too, and state picks out the wanted ones.
  static std::vector<int> Tracks(int dep) {
    std::vector<int> out;
    int state = 0;
    for (int t = EnumDepGl(&state); t; t = EnumDepGl(&state))
      if (state == dep) out.push_back(t);
    return out;
  }
};

TEST_F(DepTest, NewTrackShortNamesAndMoves) {
  EXPECT_EQ(New(1, 3, L"Lindenhof"), 0);
  int lh = ByName(L"Lindenhof");
  EXPECT_EQ(lh, 1);
  EXPECT_EQ(Short(lh), L"Lind");
  int dir = -1;
  // Starts at a value other than the expected 0, as dir does, so the checks below prove that the
  // call wrote both.
  uint32_t flags = 9;
  ASSERT_EQ(GetDepGlDat(lh, 3, nullptr, nullptr, nullptr, &dir, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, &flags),
            0);
  EXPECT_EQ(dir, 0);
  EXPECT_EQ(flags, 0u);
  // A second Lindenau takes Lin0, with Lin0..Lin9 taken the next gets Li0.
  EXPECT_EQ(New(2, 1, L"Lindenau"), 0);
  EXPECT_EQ(Short(ByName(L"Lindenau")), L"Lin0");
  // Nine more names beginning with "Lind", on cells 3 to 11, use up Lin1 to Lin9. The next such
  // name finds the whole row taken and has to shorten the stem.
  for (int i = 1; i <= 9; i++) EXPECT_EQ(New(2 + i, 1, (L"Lindena" + std::to_wstring(i) + L"x").c_str()), 0);
  EXPECT_EQ(New(20, 1, L"Lindenzzz"), 0);
  EXPECT_EQ(Short(ByName(L"Lindenzzz")), L"Li0");
  // Codes of the creation.
  EXPECT_EQ(New(21, 1, L"Other", 0), 2);
  EXPECT_EQ(New(22, 1, L""), 5);
  EXPECT_EQ(New(22, 1, L"Bad\x01name"), 6);
  // 17 characters, one more than a depot name may have.
  EXPECT_EQ(New(22, 1, L"Seventeen_chars_x"), 7);
  EXPECT_EQ(New(22, 0, L"Lindenhof"), 9);
  // Cell 1 still holds Lindenhof:3, and a cell carries one depot track, so a different track
  // number is refused there. The same number at another cell is a move instead.
  EXPECT_EQ(New(1, 4, L"Lindenhof"), 4);
  // The same depot and track at another cell moves the track; the direction follows the new symbol.
  SetDepGlDir(lh, 3, 8);
  EXPECT_EQ(New(30, 3, L"Lindenhof", 137), 1);
  int x = 0;
  GetDepGlDat(lh, 3, &x, nullptr, nullptr, &dir, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(dir, 2);
  // The move must also release the old cell, or a lookup there would still find the depot.
  EXPECT_EQ(FindDepAtPos(1, 5, 0, nullptr), 0);
}

TEST_F(DepTest, WithEveryDepotNumberTakenOnlyANewDepotIsRefused) {
  DepotGleisRec g{};
  g.track = 1;
  // Added from the last name on: each goes to the front of the name order without a walk.
  for (int i = DEP_MAX; i >= 1; i--) {
    wchar_t name[8];
    // The zero padding makes name order equal number order, so counting down puts each new name in
    // front of those already stored. The numbers are given directly through AddDepGl, with no
    // search for a free one.
    swprintf(name, 8, L"D%04d", i);
    g.x = i;
    ASSERT_EQ(AddDepGl(i, name, L"", g), 0);
  }
  ASSERT_EQ(GetDepAnz(nullptr), DEP_MAX);
  // Depot 7 exists, so this needs no new depot number and succeeds even in a full store. "Fresh"
  // below needs one and gets 3.
  EXPECT_EQ(New(5000, 2, L"D0007"), 0);
  EXPECT_EQ(Tracks(7), (std::vector<int>{1, 2}));
  EXPECT_EQ(New(5001, 1, L"Fresh"), 3);
  EXPECT_EQ(GetDepAnz(nullptr), DEP_MAX);
}

TEST_F(DepTest, NamesLookupsAndSteps) {
  ASSERT_EQ(New(1, 5, L"Lindenhof"), 0);
  ASSERT_EQ(New(2, 7, L"Lindenhof"), 0);
  ASSERT_EQ(New(3, 2, L"Zoo"), 0);
  int lh = ByName(L"lindenhof");
  wchar_t text[] = L"  lind:5";
  EXPECT_EQ(FindDepByName(text, 5), lh);
  EXPECT_STREQ(text, L"lind");
  // The depot exists but has no track 6, so the result is the same 0 as for an unknown name.
  EXPECT_EQ(ByName(L"Lind", 6), 0);
  EXPECT_EQ(ByName(L""), -1);
  EXPECT_EQ(ByName(L"a\x01"), -2);
  EXPECT_EQ(ByName(L"Seventeen_chars_x"), -3);
  EXPECT_EQ(Name(lh, 5), L"Lindenhof: 5");
  EXPECT_EQ(Name(lh, -5), L"Lindenhof:5");
  EXPECT_EQ(Name(lh, 0), L"Lindenhof");
  // Code 1 is a depot or track number out of range, code 2 a valid track number that this depot
  // does not have.
  EXPECT_EQ(GetDepName(lh, 100, nullptr, nullptr), 1);
  EXPECT_EQ(GetDepName(0, 1, nullptr, nullptr), 1);
  EXPECT_EQ(GetDepName(lh, 6, nullptr, nullptr), 2);
  EXPECT_EQ(GetDepFirstGl(lh), 5);
  // The tracks form a ring in name and track order: Lindenhof:5, Lindenhof:7, Zoo:2. From
  // Lindenhof:5, seven steps back are two full rounds and one step, so -7 ends on Zoo:2 just as -1
  // does. An unknown name lands on the first entry, a name without a track counts from the depot's
  // first track, and the output carries the full name even if the short one was given.
  struct Step {
    const wchar_t* from;
    int n;
    const wchar_t* want;
  } steps[] = {
      {L"Lind:7", 1, L"Zoo:2"},      {L"Zoo:2", 1, L"Lindenhof:5"}, {L"Nowhere:1", 1, L"Lindenhof:5"},
      {L"Lind:5", 0, L"Lindenhof:5"}, {L"Lind:5", -1, L"Zoo:2"},      {L"Lind:5", -7, L"Zoo:2"},
      {L"Lind", 1, L"Lindenhof:7"},
  };
  for (const Step& s : steps) {
    wchar_t in[40], out[40];
    wcscpy(in, s.from);
    EXPECT_EQ(StepDepName(in, out, s.n), 0) << s.from;
    EXPECT_STREQ(out, s.want) << s.from << " " << s.n;
  }
  int tracks = 0;
  EXPECT_EQ(GetDepAnz(&tracks), 2);
  EXPECT_EQ(tracks, 3);
  EXPECT_EQ(FreeDepNr(), 3);
}

TEST_F(DepTest, DepotList) {
  TempFolder t;
  auto list = [&](int infoTexts) {
    EXPECT_EQ(FileOpenWrite(L"list.txt", FW_ANSI, DIR_DATA), 0);
    EXPECT_EQ(ListDep(L';', infoTexts), 0);
    EXPECT_EQ(FileCloseWrite(), 0);
    Bytes b = t.Get(L"list.txt");
    return std::string(b.begin(), b.end());
  };
  const std::string head =
      "Depot:track;Short;x;y;z;Exit speed;Signal installations;Trains homed;Standing;Departures;Trips\r\n"
      "(Signal installations: ---- none, -xx- named by the track; departures and trips of the whole week)\r\n";
  const std::string rule = "\r\n" + std::string(60, '-') + "\r\n";
  EXPECT_EQ(list(0), "\r\nDepots\r\n Depots: 0 depot tracks: 0\r\n" + head + rule);

  ASSERT_EQ(New(1, 5, L"Lindenhof"), 0);
  ASSERT_EQ(New(2, 7, L"Lindenhof"), 0);
  int lh = ByName(L"Lindenhof");
  wchar_t n[40], s[8];
  GetDepName(lh, 0, n, s);
  uint32_t cond[] = {3};
  // Gives track 7 a condition of one installation and an exit speed of 25000, which its row must
  // show as "-xx-" and 25. Track 5 keeps neither and shows dashes.
  ASSERT_EQ(SetDepGlDat(lh, n, s, 7, 7, 8, 1, cond, 0, nullptr, 0, nullptr, 25000, 0), 0);
  InfoInit();
  // The info lies on cell 2. Its text is expected as a line of its own between the two rows, and
  // only when the list is asked for info texts.
  ASSERT_EQ(SetInfo(2, 5, 0, 8), 0);
  ASSERT_EQ(PutInfoText(2, 5, 0, L"Shed"), 0);
  const std::string rows[] = {
      "       Lindenhof: 5;Lind;    1;    5;+0;---;                ----;     0;      0;      0;      0\r\n",
      "       Lindenhof: 7;Lind;    2;    5;+0; 25;                -xx-;     0;      0;      0;      0\r\n",
  };
  const std::string top = "\r\nDepots\r\n Depots: 1 depot tracks: 2\r\n" + head;
  EXPECT_EQ(list(0), top + rows[0] + rows[1] + rule);
  EXPECT_EQ(list(1), top + rows[0] + "Info text: Shed\r\n" + rows[1] + rule);
  // The fixture does not clear the info store, so the test does it itself.
  InfoClear();
}

TEST_F(DepTest, DeleteAndRenumberReachEveryModule) {
  ModProcs rows[MOD_COUNT];
  // Starts from a copy of the present rows, so that only the hooks replaced below change and the
  // other entries stay as they were.
  for (int i = 0; i < MOD_COUNT; i++) rows[i] = *ModGetProcs(i);
  // The hooks are lambdas without captures, which is why they record through the file-wide gCalls
  // and not through a member of the fixture.
  rows[MOD_WEI].delDepGl = [](int d, int t) { RecDel("wei", d, t); };
  rows[MOD_WEI].renumDepGl = [](int d, int o, int n) { RecRenum("wei", d, o, n); };
  rows[MOD_TP].delDepGl = [](int d, int t) { RecDel("tp", d, t); };
  rows[MOD_TP].renumDepGl = [](int d, int o, int n) { RecRenum("tp", d, o, n); };
  rows[MOD_SIG].delDepGl = [](int d, int t) { RecDel("sig", d, t); };
  rows[MOD_SIG].renumDepGl = [](int d, int o, int n) { RecRenum("sig", d, o, n); };
  rows[MOD_ZUG].renumDepGl = [](int d, int o, int n) { RecRenum("zug", d, o, n); };
  ModSetProcs(rows);
  ASSERT_EQ(New(1, 1, L"Depot"), 0);
  ASSERT_EQ(New(2, 2, L"Depot"), 0);
  ASSERT_EQ(New(3, 7, L"Depot"), 0);
  int d = ByName(L"Depot");
  // Renumbering 2 to 5 keeps the order and tells switches, Tp, signals and trains in that order.
  EXPECT_EQ(SetDepGlDat(d, L"Depot", L"", 2, 5, 4, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0), 0);
  EXPECT_EQ(Tracks(d), (std::vector<int>{1, 5, 7}));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"wei ren 1:2>5", "tp ren 1:2>5", "sig ren 1:2>5", "zug ren 1:2>5"}));
  // Track 7 already exists, so the renumbering is refused with 9 and track 5 stays, as the
  // deletion below relies on.
  EXPECT_EQ(SetDepGlDat(d, L"Depot", L"", 5, 7, 4, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0), 9);
  gCalls.clear();
  EXPECT_EQ(DelDepGl(d, 5), 0);
  // The second deletion finds no track and tells no module: the expected list holds one round for
  // 1:5.
  EXPECT_EQ(DelDepGl(d, 5), 1);
  EXPECT_EQ(DelDepGl(d, 1), 0);
  EXPECT_EQ(DelDepGl(d, 7), 0);  // the last track takes the depot with it: every track (0)
  EXPECT_EQ(GetDepAnz(nullptr), 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"wei del 1:5", "tp del 1:5", "sig del 1:5", "wei del 1:1", "tp del 1:1",
                                               "sig del 1:1", "wei del 1:0", "tp del 1:0", "sig del 1:0"}));
}

TEST_F(DepTest, TpConditionsFollowTheirDepotTracks) {
  ASSERT_EQ(DepInit(), 0);
  ASSERT_EQ(LinInit(), 1);
  LinClear();
  ASSERT_EQ(AddLin(L"L1", 0, 0), 0);
  ASSERT_EQ(New(1, 2, L"Lind"), 0);
  ASSERT_EQ(New(2, 3, L"Lind"), 0);
  int d = ByName(L"Lind");
  uint32_t w[64];
  // The text names line L1 and tracks 2 and 3 of Lind, so all of them are created before it is
  // parsed. The result is the length of the condition in words.
  int n = ParseLinCond(L"L1(D1=8:00:Lind:2,D2=9:00:Lind:3)", w, 2, 0, 0, nullptr);
  ASSERT_GT(n, 0);
  TpClear();
  TpDat t{};
  t.dirs = 0xFF;
  t.name = L"T";
  ASSERT_EQ(SetTpDat(50, 5, 0, &t), 0);
  ASSERT_EQ(SetTpLinSched(GetTpNr(50, 5, 0), n, 0, nullptr, w), 0);
  // Reads the condition back out of the Tp store and formats it anew each time, so the checks see
  // what the store holds after a depot change and not the words parsed above.
  auto text = [] {
    uint32_t c[64];
    int len = 0;
    GetTp(50, 5, 0, nullptr, c, &len, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr);
    wchar_t buf[200] = L"";
    FormatLinCond(buf, 200, c, 0, len);
    return std::wstring(buf);
  };
  EXPECT_EQ(text(), L"L1(D1=8:00:Lind:2,D2=9:00:Lind:3)");
  EXPECT_EQ(SetDepGlDat(d, L"Lind", L"", 2, 5, 4, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0), 0);
  EXPECT_EQ(text(), L"L1(D1=8:00:Lind:5,D2=9:00:Lind:3)");
  EXPECT_EQ(DelDepGl(d, 5), 0);
  EXPECT_EQ(text(), L"L1(D1=8:00,D2=9:00:Lind:3)");  // the departure keeps its time, without a depot track
  TpClear();
  LinClear();
}

TEST_F(DepTest, RenameAndItsRefusals) {
  ASSERT_EQ(New(1, 1, L"Alpha"), 0);
  ASSERT_EQ(New(2, 1, L"Beta"), 0);
  int a = ByName(L"Alpha");
  // The three refusals differ: 3 for a name that another depot has, 10 for a short name already in
  // use, and 4 for an empty name.
  EXPECT_EQ(SetDepGlDat(a, L"Beta", L"", 1, 1, 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0), 3);
  EXPECT_EQ(SetDepGlDat(a, L"Gamma", L"Beta", 1, 1, 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0), 10);
  EXPECT_EQ(SetDepGlDat(a, L"", L"", 1, 1, 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0), 4);
  // A short name holds at most 4 characters, however long a depot name may be.
  for (const wchar_t* tooLong : {L"Omega", L"Omegaomegaomegao", L"Omegaomegaomegaom"})
    EXPECT_EQ(SetDepGlDat(a, L"Omega", tooLong, 1, 1, 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0), 6) << tooLong;
  // None of the refused calls may have renamed the depot, not even those with a valid new name and
  // a bad short name.
  EXPECT_EQ(Name(a, 0), L"Alpha");
  EXPECT_EQ(SetDepGlDat(a, L"Omega", L"Om", 1, 1, 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0), 0);
  EXPECT_EQ(Name(a, 0), L"Omega");
  EXPECT_EQ(Short(a), L"Om");
  // State 0 starts the walk at the first depot in name order. After Alpha has become Omega, that
  // is Beta.
  int state = 0;
  EnumDepGl(&state);
  EXPECT_EQ(state, ByName(L"Beta"));  // the renamed depot moved behind Beta
}

TEST_F(DepTest, InstallationReferences) {
  ASSERT_EQ(New(1, 1, L"Depot"), 0);
  ASSERT_EQ(New(2, 2, L"Depot"), 0);
  int d = ByName(L"Depot");
  const uint32_t kOr = 0x40000;  // any token above the installation numbers is an operator
  // Track 1 names three installations: 12 and 13 in the condition, with the operator after its
  // operands, then 12 and 14 on leaving and 12 with a minus sign on arriving.
  ASSERT_EQ(SetLists(d, 1, {12, 13, kOr}, {12, 14}, {-12}), 0);
  ASSERT_EQ(SetLists(d, 2, {12}, {12}, {-12}), 0);
  // -2 says that the track names more than one installation. Track 2 names 12 in all three lists,
  // which still counts as one, sign ignored. Track 3 does not exist and gives -1.
  EXPECT_EQ(GetDepGlSigAnl(d, 1), -2);
  EXPECT_EQ(GetDepGlSigAnl(d, 2), 12);
  EXPECT_EQ(GetDepGlSigAnl(d, 3), -1);
  // Counts tracks, not mentions: 12 stands six times in the lists of two tracks.
  EXPECT_EQ(CountDepSigAnl(12), 2);
  EXPECT_EQ(IsDepGlSigAnl(d, 1, 14), 1);
  // Only track 1 on cell 1 names 14. The first box covers x 0 to 1 and finds it, the second starts
  // at x 2 and does not.
  EXPECT_EQ(FindDepSigAnlInBlock(14, 0, 0, 0, 1, 10, 0), 1);
  EXPECT_EQ(FindDepSigAnlInBlock(14, 2, 0, 0, 9, 10, 0), 0);
  // Removing 12 empties the whole condition, although 13 stood in it too. The lists lose only the
  // entries for 12, with either sign, so 14 stays on the leaving side.
  DelDepSigAnl(12);
  int condLen = -1, leaveLen = -1, arriveLen = -1;
  int32_t leave[DEP_LIST_MAX];
  GetDepGlDat(d, 1, nullptr, nullptr, nullptr, nullptr, &condLen, nullptr, &leaveLen, leave, &arriveLen, nullptr,
              nullptr, nullptr);
  EXPECT_EQ(condLen, 0);
  ASSERT_EQ(leaveLen, 1);
  EXPECT_EQ(leave[0], 14);
  EXPECT_EQ(arriveLen, 0);
  ASSERT_EQ(SetLists(d, 2, {13}, {}, {}), 0);
  // SetLists has just set the flags of track 2 to 0, so the flag read below can only come from
  // this call.
  MarkDepSigAnlFlag(13);
  uint32_t flags = 0;
  GetDepGlDat(d, 2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              &flags);
  EXPECT_EQ(flags, DGF_COUNTED);
}

TEST_F(DepTest, SignalDeletionRefusedWhileADepotTrackNamesTheInstallation) {
  SigAnlData a{};
  a.name = L"Gate";
  a.max = a.threshold = 1;
  uint32_t nr = 0;
  ASSERT_EQ(SetSigAnl(0, &a, &nr), 0);
  ASSERT_EQ(New(1, 1, L"Depot"), 0);
  ASSERT_EQ(SetLists(ByName(L"Depot"), 1, {}, {(int32_t)nr}, {}), 0);
  // The leaving list alone is enough to hold the installation. Once that list is emptied, the same
  // call succeeds.
  EXPECT_EQ(DeleteSigAnl(nr), 2);
  ASSERT_EQ(SetLists(ByName(L"Depot"), 1, {}, {}, {}), 0);
  EXPECT_EQ(DeleteSigAnl(nr), 0);
}

class DepFileTest : public DepTest {
 protected:
  TempFolder tmp_;
  // Coding is switched on after opening and before the first write, and Load has to do the same
  // when reading. The file is closed even if saving failed; the save error is then reported ahead
  // of the close result. -1 means the file did not open.
  static int Save(const wchar_t* name) {
    if (FileOpenWrite(name, 0, DIR_DATA)) return -1;
    FileCodedWrite();
    int rc = SaveDep();
    int close = FileCloseWrite();
    return rc ? rc : close;
  }
  // The version decides which layout LoadDep expects, so a file written by hand in an older form
  // needs its own version passed here.
  static int Load(const wchar_t* name, uint16_t fv = kVersion) {
    if (FileOpenRead(name, 0, DIR_DATA)) return -1;
    FileCodedRead();
    int rc = LoadDep(fv);
    FileCloseRead();
    return rc;
  }
  // Writes a chunk by hand: tag, count, one depot with the given name units and track count and lengths.
  static void WriteDamaged(const wchar_t* file, uint32_t count, int nameUnits, uint32_t tracks, uint32_t condLen) {
    ASSERT_EQ(FileOpenWrite(file, 0, DIR_DATA), 0);
    FileCodedWrite();
    FileWriteU32(0x4F504544);
    FileWriteU32(count);
    FileWriteU32(1);
    for (int i = 0; i < nameUnits; i++) FileWriteU16('a');
    FileWriteU16(0);
    FileWriteU16(0);
    FileWriteU32(tracks);
    WriteXYZ(1, 5, 0);
    FileWriteU32(1);
    FileWriteU32(8);
    // Only the length is written, without any words after it. A length of 201 must therefore be
    // refused on the number alone.
    FileWriteU32(condLen);
    for (uint32_t i = 0; i < 4; i++) FileWriteU32(0);  // leave, arrive, exit speed, flags
    ASSERT_EQ(FileCloseWrite(), 0);
  }
};

TEST_F(DepFileTest, RoundTrip) {
  ASSERT_EQ(New(1, 1, L"Lindenhof"), 0);
  ASSERT_EQ(New(2, 9, L"Lindenhof"), 0);
  ASSERT_EQ(New(3, 4, L"Zoo"), 0);
  int lh = ByName(L"Lindenhof");
  ASSERT_EQ(SetLists(lh, 9, {3, 0x40000, 4}, {3, -4}, {-3}, DGF_OWN_DEST | DGF_KEEP_LIN), 0);
  ASSERT_EQ(Save(L"dep.bin"), 0);
  DepClear();
  ASSERT_EQ(Load(L"dep.bin"), 0);
  EXPECT_EQ(GetDepAnz(nullptr), 2);
  // lh was looked up before the store was cleared, so this also shows that depot numbers survive
  // the file.
  EXPECT_EQ(Short(lh), L"Lind");
  EXPECT_EQ(Tracks(lh), (std::vector<int>{1, 9}));
  int condLen = 0, leaveLen = 0, arriveLen = 0, x = 0;
  uint32_t cond[DEP_COND_MAX], flags = 0;
  GetDepGlDat(lh, 9, &x, nullptr, nullptr, nullptr, &condLen, cond, &leaveLen, nullptr, &arriveLen, nullptr, nullptr,
              &flags);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(condLen, 3);
  EXPECT_EQ(cond[1], 0x40000u);
  EXPECT_EQ(leaveLen, 2);
  EXPECT_EQ(arriveLen, 1);
  EXPECT_EQ(flags, DGF_OWN_DEST | DGF_KEEP_LIN);
  // Saved again, the same bytes.
  ASSERT_EQ(Save(L"dep2.bin"), 0);
  // Comparing whole files also covers the fields that the checks above do not read.
  EXPECT_EQ(tmp_.Get(L"dep.bin"), tmp_.Get(L"dep2.bin"));
}

TEST_F(DepFileTest, AnOldDepotThatTakesNoTrainInKeepsItsTrains) {
  // Files of 0x3836 carry a depot flag word and one per track, joined at load. The depot's own word decides
  // whether its tracks keep line, kind and category; a track's own 0x8000 already says what it keeps.
  const uint32_t kNoEntry = DGF_NO_ENTRY, kKeep = DGF_KEEP_LIN | DGF_KEEP_KIND | DGF_KEEP_CAT;
  // A depot word with no-entry gives its track that flag and all three keep flags. The same flag
  // on the track alone adds nothing, and two zero words stay zero.
  const struct {
    uint32_t depot, track, want;
  } kCases[] = {{kNoEntry, 0, kNoEntry | kKeep}, {0, kNoEntry, kNoEntry}, {0, 0, 0}};
  for (const auto& c : kCases) {
    DepClear();
    ASSERT_EQ(FileOpenWrite(L"old.bin", 0, DIR_DATA), 0);
    FileCodedWrite();
    FileWriteU32(0x4F504544);
    FileWriteU32(1);
    FileWriteU32(1);
    for (wchar_t ch : std::wstring(L"Hof")) FileWriteU16(ch);
    FileWriteU16(0);
    FileWriteU16(0);  // no short name
    FileWriteU32(1);  // one track
    FileWriteU32(c.depot);
    FileWriteU32(1), FileWriteU32(5);  // its position (x, y) in this version's form
    FileWriteU32(1);                    // track 1
    FileWriteU32(8);                    // direction
    FileWriteU32(0);                    // no installation
    FileWriteU32(0);                    // exit speed
    FileWriteU32(c.track);
    ASSERT_EQ(FileCloseWrite(), 0);
    // Under the default version the same bytes would be read in the current layout, which has no
    // depot flag word and three list lengths instead of one installation number.
    ASSERT_EQ(Load(L"old.bin", 0x3836), 0) << c.depot << " " << c.track;
    uint32_t flags = 0;
    ASSERT_EQ(GetDepGlDat(ByName(L"Hof"), 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, &flags),
              0);
    EXPECT_EQ(flags, c.want) << c.depot << " " << c.track;
  }
}

TEST_F(DepFileTest, DamagedCountsRefused) {
  // Each case breaks a single field and leaves the others valid, so a result of 3 can be traced to
  // that field.
  struct Case {
    uint32_t count;
    int nameUnits;
    uint32_t tracks, condLen;
  } cases[] = {
      {4001, 1, 1, 0},  // too many depots
      {1, 17, 1, 0},    // a name without its end in 17 units
      {1, 1, 100, 0},   // too many tracks
      {1, 1, 1, 201},   // a condition too long
  };
  for (const Case& c : cases) {
    WriteDamaged(L"bad.bin", c.count, c.nameUnits, c.tracks, c.condLen);
    EXPECT_EQ(Load(L"bad.bin"), 3) << c.count << " " << c.nameUnits << " " << c.tracks << " " << c.condLen;
  }
  // The counterpart: the same writer with 16 name units, the longest name allowed, must load. This
  // shows that the refusals above come from the changed field and not from the hand-written
  // layout.
  WriteDamaged(L"good.bin", 1, 16, 1, 0);
  EXPECT_EQ(Load(L"good.bin"), 0);
  EXPECT_EQ(GetDepAnz(nullptr), 1);
}

// The symbols run from 136 to 151, and the cases test both ends and their neighbours. Adding
// 0x4000 changes no answer: 0x1000 with 140 counts with or without it, 0x3200 and 0x8000 with 140
// do not. The last case lies above 16 bits; cut down to 16 it would become plain 140, inside the
// range, so the full width must be tested.
TEST(DepGlSym, KindsAndFlag) {
  static const struct {
    uint32_t code;
    int is;
  } kCases[] = {
      {136, 1}, {151, 1}, {135, 0}, {152, 0}, {0x1000 | 140, 1}, {0x4000 | 0x1000 | 140, 1},
      {0x3200 | 140, 0}, {0x7200 | 140, 0}, {0x8000 | 140, 0}, {0xC000 | 140, 0}, {0x10000 | 140, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(IsDepGlSym(c.code), c.is) << std::hex << c.code;
}

}  // namespace
