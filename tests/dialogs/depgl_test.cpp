// The depot track dialog, the depot list rows and the pick offer of a refused depot reference, through the
// dialogs' scripted seam.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/depliste.h"
#include "dialogs/dlg_depgl.h"
#include "dialogs/zugtab.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/dep.h"
#include "network/depref.h"
#include "platform/text.h"
#include "platform/weektime.h"
#include "sim/zug.h"
#include "sim/zugopt.h"
#include "wei_fix.h"

namespace {

using namespace dlgfix;

const uint32_t kDepCode = 136;  // a depot track symbol, directions a = 8, b = 4

int gAnswer = MSG_YES;
// A box that asks something gets gAnswer, and a plain notice gets MSG_OK, so a refusal can be
// acknowledged while gAnswer stands at No.
int AnswerBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int question) {
  gBoxes.push_back(helpId - 50000);
  return question ? gAnswer : MSG_OK;
}

// Fixture for the depot dialogs, with helpers that build depots and trains in row y = 5 and signal
// installations. The trains are freed before the base class does its own teardown, and the pick
// hook that one test sets is taken out again.
class DepDlg : public WeiStoresTest {
 protected:
  void SetUp() override {
    WeiStoresTest::SetUp();
    SetMsgBoxHooks(AnswerBox, nullptr);
    gAnswer = MSG_YES;
    slot_.Take();
    FreeAllZug();
  }
  void TearDown() override {
    FreeAllZug();
    slot_.Restore();
    SetDepRefPickHook(nullptr);
    WeiStoresTest::TearDown();
  }
  // Puts the track symbol into the raster and then makes the record that belongs to it. A second
  // call with the same name and another number adds a track to that depot, which is how Lind gets
  // tracks 1 and 2.
  static void Depot(int x, int track, const wchar_t* name) {
    SetNetz(x, 5, 0, kDepCode);
    wchar_t buf[40];
    wcscpy(buf, name);
    ASSERT_EQ(NewDepGl(x, 5, 0, track, buf), 0);
  }
  static int DepNr(const wchar_t* name) {
    wchar_t buf[40];
    wcscpy(buf, name);
    return FindDepByName(buf, 0);
  }
  // Reads just the exit value of a track, in thousandths of what the dialog shows, so a typed 600
  // comes back as 600000. The start value -1 remains if the call writes nothing.
  static int ExitValue(int dep, int track) {
    int v = -1;
    GetDepGlDat(dep, track, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, &v, nullptr);
    return v;
  }
  /** A one-cell train with its head at (x, 5, 0), the flags set after it is linked. */
  ZugRec* Train(int x, uint32_t flags) {
    ZugRec* t = AllocZug(1, 1, x, 5, 0);
    EXPECT_NE(t, nullptr);
    // The counter belongs to the fixture, so trains made in one test get different numbers.
    t->number = ++number_;
    t->flags = 0;
    ZugCell* c = ZugCells(t);
    c[0].x = (uint32_t)x, c[0].saved = 1;
    c[1].x = (uint32_t)(x - 1);
    EXPECT_EQ(InsertZug(t), 0);
    SetZugCount(GetZugCount() + 1);
    t->flags = flags;
    return t;
  }
  /** Two signal installations, "Ausfahrt" and "Block2". */
  static void Installations(uint32_t* a, uint32_t* b) {
    // With 0 as its first argument SetSigAnl makes a new installation and gives the id through the
    // last one. The struct serves twice, with just the name changed.
    SigAnlData s{};
    s.name = L"Ausfahrt", s.max = s.threshold = 1;
    ASSERT_EQ(SetSigAnl(0, &s, a), 0);
    s.name = L"Block2";
    ASSERT_EQ(SetSigAnl(0, &s, b), 0);
  }
  uint32_t number_ = 0;
  /** Answers the openings in turn: fields typed, then the result; openings past the list are cancelled. */
  struct Step {
    std::vector<std::pair<int, std::wstring>> fields;
    int result;
  };
  static void Script(std::vector<Step> steps) {
    // The steps are captured by value because the script runs after this function has returned.
    gDescScript = [steps](int n, DlgDesc* d) {
      // Result 1 is Cancel. It ends a dialog that comes back after a refusal; repeating the last
      // step would bring the same refusal again and again.
      if (n >= (int)steps.size()) return 1;
      for (const auto& f : steps[(size_t)n].fields) wcscpy(EditBuf(d, f.first), f.second.c_str());
      return steps[(size_t)n].result;
    };
  }
  ActiveSlot slot_;
};

TEST_F(DepDlg, ValueField) {
  Depot(10, 1, L"Lind");
  const int lind = DepNr(L"Lind");
  struct Case {
    const wchar_t* typed;
    // A stored value of -2 means that the track must keep the 5000 set before each row. Empty text
    // counts as 0, and 600 is the highest value taken. Typed 601, the dialog raises box 311 and
    // opens again with the focus in field 142, where the script cancels it, so the result is 0.
    int result, stored;
    std::vector<int> boxes;
  } kCases[] = {
      {L"0", 1, 0, {}},         {L"600", 1, 600000, {}}, {L"", 1, 0, {}},
      {L"601", 0, -2, {311}},   {L"x", 0, -2, {311}},    {L"6000", 0, -2, {311}},
  };
  for (const Case& c : kCases) {
    SetDepGlDat(lind, L"Lind", L"", 1, 1, 8, 0, nullptr, 0, nullptr, 0, nullptr, 5000, 0);
    gBoxes.clear();
    gOpened.clear();
    Script({{{{142, c.typed}}, 2}});
    EXPECT_EQ(EditDepGl(10, 5, 0, kDepCode), c.result) << c.typed;
    EXPECT_EQ(ExitValue(lind, 1), c.stored == -2 ? 5000 : c.stored) << c.typed;
    EXPECT_EQ(gBoxes, c.boxes) << c.typed;
    if (!c.boxes.empty()) {
      ASSERT_EQ(gOpened.size(), 2u);
      EXPECT_EQ(gOpened[1].focus, 142);
    }
  }
}

// A stored exit beyond 600 units (an older or damaged file, a block text) is shown whole in the real dialog,
// so that OK meets the check instead of storing it cut: 1000 came back as 100 and passed.
TEST_F(DepDlg, StoredExitLongerThanItsFieldIsShownWhole) {
  Depot(10, 1, L"Lind");
  const int lind = DepNr(L"Lind");
  ASSERT_EQ(SetDepGlDat(lind, L"Lind", L"", 1, 1, 8, 0, nullptr, 0, nullptr, 0, nullptr, 1000000, 0), 0);
  SetOptDlgRunner(WndRunner);
  std::vector<std::wstring> shown;
  // The field is read at both openings: OK on the untouched 1000 is refused with box 311, the
  // dialog comes back with the whole number, and Cancel leaves the stored 1000000 alone.
  gWndScript = OkAsOpenedThenCancel(142, &shown);
  EXPECT_EQ(EditDepGl(10, 5, 0, kDepCode), 0);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"1000", L"1000"}));
  EXPECT_EQ(gBoxes, std::vector<int>{311});
  EXPECT_EQ(ExitValue(lind, 1), 1000000);
}

TEST_F(DepDlg, RenumberOntoAUsedTrack) {
  Depot(10, 1, L"Lind");
  Depot(11, 2, L"Lind");
  const int lind = DepNr(L"Lind");
  // Number 2 belongs to the cell at x = 11, so the first try raises box 303 and returns the focus
  // to the name field 140. The second try moves the track to the free number 5.
  Script({{{{140, L"Lind:2"}}, 2}, {{{140, L"Lind:5"}}, 2}});
  EXPECT_EQ(EditDepGl(10, 5, 0, kDepCode), 1);
  EXPECT_EQ(gBoxes, std::vector<int>{303});
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 140);
  int track = 0;
  EXPECT_EQ(FindDepAtPos(10, 5, 0, &track), lind);
  EXPECT_EQ(track, 5);
}

TEST_F(DepDlg, EmptiedNameDeletesAFreeTrack) {
  Depot(10, 1, L"Lind");
  Depot(11, 2, L"Lind");
  Script({{{{140, L""}}, 2}});
  EXPECT_EQ(EditDepGl(10, 5, 0, kDepCode), 1);
  EXPECT_EQ(FindDepAtPos(10, 5, 0, nullptr), 0);
  EXPECT_GT(DepNr(L"Lind"), 0);  // its other track stays
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(DepDlg, InfoTextButtonEndsTheDialogWithNothingStored) {
  Depot(10, 1, L"Lind");
  const int lind = DepNr(L"Lind");
  Script({{{{142, L"80"}}, 103}});  // a value typed, then the info-text button
  EXPECT_EQ(EditDepGl(10, 5, 0, kDepCode), 0);
  ASSERT_GE(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 63);
  for (size_t i = 1; i < gOpened.size(); i++) EXPECT_NE(gOpened[i].templ, 63) << "the track dialog came back";
  EXPECT_NE(ExitValue(lind, 1), 80000);
}

TEST_F(DepDlg, EmptiedNameKeepsATrackInUse) {
  enum Use { STANDING, HOME, TIMETABLE, ON_THE_WAY };
  const struct {
    Use use;
    int box;
  } kCases[] = {{STANDING, 324}, {HOME, 325}, {TIMETABLE, 326}, {ON_THE_WAY, 335}};
  for (const auto& c : kCases) {
    FreeAllZug();
    DepClear();
    Depot(10, 1, L"Lind");
    const uint16_t lind = (uint16_t)DepNr(L"Lind");
    // For the first use the train stands on the depot cell itself. For the other three it is out
    // at x = 30 and tied to the track by its home, a timetable entry or its destination. Each use
    // has its own box, and the dialog then comes back at the name field.
    ZugRec* t = Train(c.use == STANDING ? 10 : 30, c.use == STANDING ? ZF_IN_DEPOT : 0);
    if (c.use == HOME) t->homeDepot = lind, t->homeTrack = 1;
    if (c.use == TIMETABLE) t->depTime[0] = MakeWeekTime(127, 8, 0, 0), t->depDepot[0] = lind, t->depTrack[0] = 1;
    if (c.use == ON_THE_WAY) t->flags = ZF_TO_DEPOT, t->destDepot = lind, t->destTrack = 1;
    gBoxes.clear();
    gOpened.clear();
    Script({{{{140, L""}}, 2}});
    EXPECT_EQ(EditDepGl(10, 5, 0, kDepCode), 0) << c.box;
    EXPECT_EQ(gBoxes, std::vector<int>{c.box});
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[1].focus, 140);
    EXPECT_EQ(FindDepAtPos(10, 5, 0, nullptr), lind) << c.box;
  }
}

TEST_F(DepDlg, TrainTableButtonsFollowTheCounts) {
  Depot(10, 1, L"Lind");
  Depot(11, 2, L"Lind");
  const uint16_t lind = (uint16_t)DepNr(L"Lind");
  ZugRec* t = Train(30, 0);
  t->homeDepot = lind, t->homeTrack = 2;
  struct Seen {
    int type120, type121;
    std::wstring home, homeDepot;
  };
  std::vector<Seen> seen;
  gDescScript = [&](int, DlgDesc* d) {
    auto text = [d](int c) {
      // The first byte of an item is its type. A control that is missing or of another type gives
      // a question mark, so the comparison fails instead of the bytes being read as the wrong
      // struct.
      const uint8_t* item = DlgFindItem(d, c);
      const wchar_t* s = item && item[0] == DLG_STATIC_STR ? DlgItemAs<DlgTextStrItem>(item).text : nullptr;
      return std::wstring(s ? s : L"?");
    };
    seen.push_back({DlgFindItem(d, 120)[0], DlgFindItem(d, 121)[0], text(196), text(197)});
    return 1;
  };
  EXPECT_EQ(EditDepGl(10, 5, 0, kDepCode), 0);  // track 1: nothing of its own, its depot has a home train
  EXPECT_EQ(EditDepGl(11, 5, 0, kDepCode), 0);
  // This symbol stands in the raster without a depot record, which makes it a new track for the
  // dialog.
  SetNetz(12, 5, 0, kDepCode);
  EXPECT_EQ(EditDepGl(12, 5, 0, kDepCode), 0);  // a new track counts nothing
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type120, DLG_TEXT_OFF);
  EXPECT_EQ(seen[0].type121, DLG_TEXT_ON);
  EXPECT_EQ(seen[0].home, L"    0");
  EXPECT_EQ(seen[0].homeDepot, L"    1");
  EXPECT_EQ(seen[1].type120, DLG_TEXT_ON);
  EXPECT_EQ(seen[1].home, L"    1");
  EXPECT_EQ(seen[2].type120, DLG_TEXT_OFF);
  EXPECT_EQ(seen[2].type121, DLG_TEXT_OFF);
}

// The table that the track's buttons open lists the trains of every line that use the depot (track).
TEST_F(DepDlg, TrainTableButtonsListTheDepotsTrains) {
  // The options and the filter of the train table outlive a test, so the options are kept here and
  // both are set again at the end.
  const int savedOpt = GetZugTabOpt();
  ASSERT_EQ(SetZugTabOpt(1 | 4), 0);
  ASSERT_EQ(AddLin(L"S1", 0, 0), 0);
  Depot(10, 1, L"Lind");
  Depot(11, 2, L"Lind");
  const uint16_t lind = (uint16_t)DepNr(L"Lind");
  Train(30, 0);  // no business with the depot
  ZugRec* t = Train(31, 0);
  t->homeLine = t->curLine = (uint32_t)FindLinByName(L"S1");
  t->homeDepot = lind, t->homeTrack = 2;
  for (int button : {120, 121}) {
    gOpened.clear();
    Script({{{}, button}});
    EXPECT_EQ(EditDepGl(11, 5, 0, kDepCode), 0);
    ASSERT_EQ(gOpened.size(), 2u) << button;
    EXPECT_EQ(gOpened[1].templ, 109) << button;
    EXPECT_STREQ(GetZugTabPattern(), L"           *") << button;
    int minutes = 0;
    // The search from 0 passes over the first train and gives 1, and from 2 on it finds none, so
    // just the train with home track 2 is listed.
    EXPECT_EQ(NextZugTabRow(0, &minutes), 1) << button;
    EXPECT_EQ(NextZugTabRow(2, &minutes), -1) << button;
  }
  SetZugTabFilter(L"*", 0, 0, 127, 0);
  SetZugTabOpt(savedOpt);
}

TEST_F(DepDlg, ExistingDepotNameAsksFirst) {
  for (int answer : {MSG_NO, MSG_YES}) {
    DepClear();
    Depot(10, 1, L"Lind");
    SetNetz(12, 5, 0, kDepCode);
    gAnswer = answer;
    gBoxes.clear();
    gOpened.clear();
    Script({{{{140, L"Lind"}}, 2}});
    EXPECT_EQ(EditDepGl(12, 5, 0, kDepCode), answer == MSG_YES ? 1 : 0);
    EXPECT_EQ(gBoxes, std::vector<int>{316});
    EXPECT_EQ(FindDepAtPos(12, 5, 0, nullptr), answer == MSG_YES ? DepNr(L"Lind") : 0);
  }
}

// A new track named after an existing depot, by its name or short name, alone or with a number the depot does
// not use: question 316, and Yes adds a track. The depot's other tracks, the trains standing on them and its
// name stay as they were; named alone, the track takes the lowest free number.
TEST_F(DepDlg, NewTrackJoinsTheNamedDepotAsATrackOfItsOwn) {
  // Tracks 1 and 3 are taken at the start, so a name without a number, or with number 0, gets 2.
  // The last row shows that upper and lower case do not matter.
  const struct {
    const wchar_t* typed;
    int track;
  } kCases[] = {{L"Lindenhof", 2}, {L"Lind", 2}, {L"Lindenhof:0", 2}, {L"Lind:5", 5}, {L"lindenhof:6", 6}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
    FreeAllZug();
    DepClear();
    Depot(10, 1, L"Lindenhof");
    Depot(11, 3, L"Lindenhof");
    const int lind = DepNr(L"Lindenhof");
    ZugRec* standing = Train(10, ZF_IN_DEPOT);
    SetNetz(12, 5, 0, kDepCode);
    gBoxes.clear();
    gOpened.clear();
    Script({{{{140, c.typed}}, 2}});
    EXPECT_EQ(EditDepGl(12, 5, 0, kDepCode), 1);
    EXPECT_EQ(gBoxes, std::vector<int>{316});
    int track = 0;
    EXPECT_EQ(FindDepAtPos(12, 5, 0, &track), lind);
    EXPECT_EQ(track, c.track);
    EXPECT_EQ(FindDepAtPos(10, 5, 0, &track), lind);
    EXPECT_EQ(track, 1);
    EXPECT_EQ(ZugCells(standing)[0].x, 10u);
    // The helper gave a name alone, so the short name Lind was formed when the depot was made.
    // Joining by either name must leave both unchanged.
    wchar_t name[24] = L"", shortName[8] = L"";
    ASSERT_EQ(GetDepName(lind, 0, name, shortName), 0);
    EXPECT_STREQ(name, L"Lindenhof");
    EXPECT_STREQ(shortName, L"Lind");
  }
  // A depot with all 99 tracks takes no further one: the dialog says so and comes back.
  FreeAllZug();
  DepClear();
  Depot(10, 1, L"Lindenhof");
  // Tracks 2 to 99 lie at x = 102 to 199, clear of the cell at x = 13 where the new track is
  // tried. Yes to question 316 then leads to box 367, since no number is left.
  for (int t = 2; t <= 99; t++) {
    SetNetz(100 + t, 5, 0, kDepCode);
    wchar_t buf[16] = L"Lindenhof";
    ASSERT_EQ(NewDepGl(100 + t, 5, 0, t, buf), 0) << t;
  }
  SetNetz(13, 5, 0, kDepCode);
  gBoxes.clear();
  gOpened.clear();
  Script({{{{140, L"Lindenhof"}}, 2}});
  EXPECT_EQ(EditDepGl(13, 5, 0, kDepCode), 0);
  EXPECT_EQ(gBoxes, (std::vector<int>{316, 367}));
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 140);
  EXPECT_EQ(FindDepAtPos(13, 5, 0, nullptr), 0);
  EXPECT_EQ(FindDepAtPos(10, 5, 0, nullptr), DepNr(L"Lindenhof"));
}

TEST_F(DepDlg, RefusedNewTrackLeavesNothingOnCancel) {
  // Bahn serves as this depot's short name as well, which is why the same text in field 141 raises
  // box 305 below.
  Depot(10, 1, L"Bahn");
  SetNetz(13, 5, 0, kDepCode);
  // The short name belongs to another depot: the new track is refused, the dialog comes back.
  Script({{{{140, L"Neu:3"}, {141, L"Bahn"}, {142, L"80"}}, 2}});
  EXPECT_EQ(EditDepGl(13, 5, 0, kDepCode), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{305});
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 141);
  EXPECT_EQ(FindDepAtPos(13, 5, 0, nullptr), 0);
  EXPECT_EQ(DepNr(L"Neu"), 0);

  // Corrected on the second showing: every typed field is stored.
  gBoxes.clear();
  gOpened.clear();
  // The second step types just the short name. Neu:3 and 80 are still in their fields from the
  // first showing, and 80 is stored as 80000.
  Script({{{{140, L"Neu:3"}, {141, L"Bahn"}, {142, L"80"}}, 2}, {{{141, L"NX"}}, 2}});
  EXPECT_EQ(EditDepGl(13, 5, 0, kDepCode), 1);
  const int neu = DepNr(L"Neu");
  ASSERT_GT(neu, 0);
  wchar_t name[24], shortName[8];
  ASSERT_EQ(GetDepName(neu, 0, name, shortName), 0);
  EXPECT_STREQ(shortName, L"NX");
  EXPECT_EQ(ExitValue(neu, 3), 80000);
}

TEST_F(DepDlg, ListRows) {
  uint32_t a = 0, b = 0;
  Installations(&a, &b);
  Depot(10, 1, L"Lind");
  Depot(11, 2, L"Lind");
  Depot(12, 1, L"Nord");
  const int lind = DepNr(L"Lind"), nord = DepNr(L"Nord");
  // The operator takes a place in the list like an id, so the count passed with the second
  // condition is 3 and not 2.
  const uint32_t one[] = {a}, two[] = {a, SIGT_OR, b};
  ASSERT_EQ(SetDepGlDat(lind, L"Lind", L"", 2, 2, 8, 1, one, 0, nullptr, 0, nullptr, 250000, 0), 0);
  ASSERT_EQ(SetDepGlDat(nord, L"Nord", L"", 1, 1, 8, 3, two, 0, nullptr, 0, nullptr, 0, 0), 0);
  wchar_t lindShort[8], nordShort[8], name[24];
  GetDepName(lind, 0, name, lindShort);
  GetDepName(nord, 0, name, nordShort);
  auto field = [](std::wstring s, size_t w) {
    s.resize(w, L' ');
    return s;
  };
  auto sig = [](const wchar_t* n) {
    wchar_t b[32];
    swprintf(b, 32, L"%20ls", n);
    return std::wstring(b);
  };
  const std::wstring counts = L"    0    0    0    0    0    0";
  // The second track of Lind leaves name and short name blank. An exit of 0 shows as dashes and
  // 250000 as 250, and two installations give text 17740 instead of a name.
  const std::wstring want[] = {
      field(L"Lind", 16) + L" " + field(lindShort, 4) + L"    1" + L"|" + L"  ---  " + sig(L"-----") + counts,
      field(L"", 16) + L" " + field(L"", 4) + L"    2" + L"|" + L"  250  " + sig(L"Ausfahrt") + counts,
      field(L"Nord", 16) + L" " + field(nordShort, 4) + L"    1" + L"|" + L"  ---  " + sig(GetText(17740)) + counts,
  };
  // Filled with # so that a position the builder skips shows up in the comparison.
  std::vector<wchar_t> buf(3 * DEP_ROW_ROOM + 3 * DEP_ROW_ROOM, L'#');
  ASSERT_EQ(BuildDepotRows(buf.data(), (int)buf.size()), 3);
  const uint32_t refs[3][2] = {{(uint32_t)lind, 1}, {(uint32_t)lind, 2}, {(uint32_t)nord, 1}};
  for (int i = 0; i < 3; i++) {
    const wchar_t* row = buf.data() + i * DEP_ROW_CHARS;
    uint32_t dep = 0, track = 0;
    ASSERT_EQ(DepotRowRef(row, &dep, &track), 0);
    EXPECT_EQ(dep, refs[i][0]);
    EXPECT_EQ(track, refs[i][1]);
    std::wstring shown;
    // The first four characters stay out of the text comparison; the depot and track of a row are
    // checked through DepotRowRef. The character with value 2 is turned into a bar to make it
    // readable.
    for (int k = 4; k < DEP_ROW_CHARS - 1; k++) shown += row[k] == 2 ? L'|' : row[k];
    EXPECT_EQ(shown, want[i]) << i;
    EXPECT_EQ(row[DEP_ROW_CHARS - 1], 0);
  }
  // Each row ends in a 0 of its own, and two more after the last row close the list.
  EXPECT_EQ(buf[3 * DEP_ROW_CHARS], 0);
  EXPECT_EQ(buf[3 * DEP_ROW_CHARS + 1], 0);
  // Too small for one row: only the list's end.
  EXPECT_EQ(BuildDepotRows(buf.data(), DEP_ROW_CHARS + 1), 0);
  EXPECT_EQ(BuildDepotRows(nullptr, 100), -1);
}

// The installation column reads the departure condition, the leave list and the arrive list together, as the
// signal-state command on a depot track does: one installation named anywhere shows its name, two "several".
TEST_F(DepDlg, ListRowsNameTheInstallationOfAllThreeLists) {
  uint32_t a = 0, b = 0;
  Installations(&a, &b);
  Depot(10, 1, L"Lind");
  const int lind = DepNr(L"Lind");
  // The leave and arrive lists are signed, and a negative id is the same installation negated. So
  // A in one list and -A in another still count as one and show its name.
  const int32_t A = (int32_t)a, B = (int32_t)b;
  const std::wstring several = GetText(17740);
  const struct {
    const char* what;
    std::vector<uint32_t> cond;
    std::vector<int32_t> leave, arrive;
    std::wstring shown;
  } kCases[] = {
      {"nothing", {}, {}, {}, L"-----"},
      {"the leave list", {}, {A}, {}, L"Ausfahrt"},
      {"the arrive list, negated", {}, {}, {-B}, L"Block2"},
      {"one in all three", {a}, {A}, {-A}, L"Ausfahrt"},
      {"the condition and the arrive list", {a}, {}, {B}, several},
      {"two in the leave list", {}, {A, -B}, {}, several},
  };
  std::vector<wchar_t> buf(2 * DEP_ROW_ROOM);
  for (const auto& c : kCases) {
    ASSERT_EQ(SetDepGlDat(lind, L"Lind", L"", 1, 1, 8, (int)c.cond.size(), c.cond.data(), (int)c.leave.size(),
                          c.leave.data(), (int)c.arrive.size(), c.arrive.data(), 0, 0),
              0)
        << c.what;
    ASSERT_EQ(BuildDepotRows(buf.data(), (int)buf.size()), 1) << c.what;
    wchar_t want[32];
    swprintf(want, 32, L"%20ls", c.shown.c_str());
    // Column 38 comes after 4 leading characters, 16 for the name, 1 space, 4 for the short name,
    // 5 for the number, 1 separator and 7 for the exit; the installation takes the next 20.
    EXPECT_EQ(std::wstring(buf.data() + 38, 20), want) << c.what;
  }
}

TEST_F(DepDlg, RefusedReferencePicksFromTheList) {
  Depot(10, 1, L"Lind");
  Depot(11, 7, L"Lind");
  SetDepRefPickHook(DepRefPickDlg);
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) return 120;  // dialog 69: to the list
    // The selection counts from 0, so 1 is the second row, track 7 of Lind.
    DlgPutField(DlgFindItem(d, 590), offsetof(DlgListItem, selection), (int32_t)1);
    return 2;
  };
  wchar_t text[32] = L"Lind:9";
  uint32_t track = 0;
  // The result is -1 even after a pick. The choice comes back through the text buffer, which now
  // names the track picked, and neither box 314 nor 313 is raised.
  EXPECT_EQ(WaehleDepGl(text, DRF_OFFER_PICK, 314, 313, &track, nullptr), -1);
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 69);
  EXPECT_EQ(gOpened[1].templ, 68);
  EXPECT_STREQ(text, L"Lind: 7");
  EXPECT_TRUE(gBoxes.empty());

  // Cancelled, the text stays as typed.
  gOpened.clear();
  gDescScript = [](int, DlgDesc*) { return 1; };
  wcscpy(text, L"Lind:9");
  EXPECT_EQ(WaehleDepGl(text, DRF_OFFER_PICK, 314, 313, &track, nullptr), -1);
  EXPECT_EQ(gOpened.size(), 1u);
  EXPECT_STREQ(text, L"Lind:9");
}

TEST_F(DepDlg, RealListPicksARowByLetterAndRealTrackDialogCancels) {
  Depot(10, 1, L"Lind");
  Depot(11, 2, L"Lind");
  Depot(12, 4, L"Nord");
  SetOptDlgRunner(WndRunner);
  int rows = 0;
  gWndScript = [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, 590);
    rows = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    SendMessageW(list, WM_CHAR, L'n', 0);
    // Posted rather than sent, so the button is handled once this script has returned to the
    // message loop.
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  const uint32_t picked = DepotListeCmd(0);
  EXPECT_EQ(rows, 3);
  // The depot number is in the low 16 bits and the track above it. The shift binds tighter than
  // the or, so 4 << 16 = 262144 is combined with the number of Nord.
  EXPECT_EQ(picked, (uint32_t)DepNr(L"Nord") | 4u << 16);

  std::wstring caption;
  gWndScript = [&](HWND dlg) {
    wchar_t t[128] = L"";
    GetWindowTextW(dlg, t, 128);
    caption = t;
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 2));
  };
  EXPECT_EQ(EditDepGl(11, 5, 0, kDepCode), 0);
  EXPECT_NE(caption.find(L"Lind"), std::wstring::npos);
  EXPECT_EQ(FindDepAtPos(11, 5, 0, nullptr), DepNr(L"Lind"));
}

}  // namespace
