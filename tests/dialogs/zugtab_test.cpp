// The train table: week minutes of timetables, the row filters, the export section and the layout switch
// of the real table dialog under Xvfb.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "dialogs/zugtab.h"
#include "dlg_fix.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/dep.h"
#include "platform/chunkstream.h"
#include "platform/file_fixture.h"
#include "platform/mem.h"
#include "platform/charconv.h"
#include "platform/nu.h"
#include "support/testtexts.h"
#include "sim/zug.h"
#include "sim/zugopt.h"

namespace {

using namespace dlgfix;

const CellCode kDepGl = 136;
// Monday is bit 0 and the days follow upward, so the mask 127 used below takes in all seven days.
enum { MON = 1, TUE = 2, WED = 4 };

WeekTime At(unsigned days, unsigned h, unsigned m) { return MakeWeekTime(days, h, m, 0); }

// The table's counts reach their fields through the system-call layer: in ANSI mode the text passes the
// code page, so a character it lacks arrives as the code page gives it back.
TEST(ZugTabCounts, AnsiModeConvertsTheFieldTexts) {
  // The label goes to the code page and back once by hand. What comes out is the text expected in
  // ANSI mode, and if it equals the label the two modes could not be told apart, so the test is
  // skipped.
  const std::wstring label = L"Trains \u4e2d";
  char a[32];
  wchar_t back[32];
  WideToAnsi(label.c_str(), a, sizeof a);
  AnsiToWide(a, back, 32);
  if (label == back) GTEST_SKIP() << "the code page keeps the character";
  WithTestTexts({{"19670", "Trains \xe4\xb8\xad"}, {"19671", "Minutes"}}, [&] {
    for (int mode : {1, 0}) {
      ModeScope m(mode);
      // A bare window with two static children is enough, as the counts are written to children
      // found by their ids 223 and 224.
      HWND dlg = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 200, 60, nullptr, nullptr, nullptr, nullptr);
      for (int id : {223, 224})
        CreateWindowW(L"STATIC", L"", WS_CHILD, 0, 0, 100, 20, dlg, (HMENU)(INT_PTR)id, nullptr, nullptr);
      FillZugTabelle(dlg);
      wchar_t shown[64] = L"";
      GetDlgItemTextW(dlg, 223, shown, 64);
      // A nonzero mode keeps the wide label, mode 0 shows what the code page gave back. The count
      // after it is 0 because no trains are set up here.
      EXPECT_EQ(std::wstring(shown), (mode ? label : std::wstring(back)) + L" 0") << "mode " << mode;
      DestroyWindow(dlg);
    }
  });
}

TEST(ZugWeekMinutes, Table) {
  struct Entry {
    // Selects the array the time goes into: tripTime when true, depTime when false.
    bool trip;
    WeekTime t;
  };
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    uint32_t mask;
    int want;
  };
  // The wanted minutes are those of the out-time that fall on the masked days. Out from Monday
  // 20:00 to Wednesday 02:00 gives 240 on Monday, the full 1440 on Tuesday and 120 on Wednesday. A
  // timetable with no service on the masked days gives -2, a train without any entries -1.
  const Case cases[] = {
      {"Mon 06:00-22:00 on Monday", {{false, At(MON, 6, 0)}, {true, At(MON, 22, 0)}}, MON, 960},
      {"Mon 06:00-22:00 on Tuesday", {{false, At(MON, 6, 0)}, {true, At(MON, 22, 0)}}, TUE, -2},
      {"Mon 06:00-22:00 every day", {{false, At(MON, 6, 0)}, {true, At(MON, 22, 0)}}, 127, 960},
      {"trip at midnight completes Monday", {{false, At(MON, 20, 0)}, {true, At(TUE, 0, 0)}}, MON, 240},
      {"out until Wednesday, Tuesday by look-back", {{false, At(MON, 20, 0)}, {true, At(WED, 2, 0)}}, TUE, 1440},
      {"out until Wednesday, Monday", {{false, At(MON, 20, 0)}, {true, At(WED, 2, 0)}}, MON, 240},
      {"out until Wednesday, Wednesday", {{false, At(MON, 20, 0)}, {true, At(WED, 2, 0)}}, WED, 120},
      {"no entries", {}, 127, -1},
  };
  for (const Case& c : cases) {
    // Departures and trips are counted separately, so the first of each lands in slot 0 and they
    // form a pair. Slots not filled stay zero.
    ZugRec z{};
    int d = 0, t = 0;
    for (const Entry& e : c.entries) {
      if (e.trip) z.tripTime[t++] = e.t;
      else z.depTime[d++] = e.t;
    }
    EXPECT_EQ(ZugWeekMinutes(&z, c.mask), c.want) << c.what;
  }
}

/** Two lines, a depot with tracks 3 and 4, and trains made to order. */
class ZugTab : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    // The option outlives a single test, so its value is kept here and put back in TearDown.
    savedOpt_ = GetZugTabOpt();
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    // Success is 1 here, while NetzInit and DepInit report it as 0.
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    ASSERT_EQ(AddLin(L"S1", 0, 0), 0);
    ASSERT_EQ(AddLin(L"U2", 0, 0), 0);
    s1_ = (uint32_t)FindLinByName(L"S1");
    u2_ = (uint32_t)FindLinByName(L"U2");
    ASSERT_EQ(DepInit(), 0);
    SetNetz(10, 5, 0, kDepGl);
    SetNetz(11, 5, 0, kDepGl);
    wchar_t name[8] = L"Hof";
    ASSERT_EQ(NewDepGl(10, 5, 0, 3, name), 0);
    // The buffer is filled anew before each call, so nothing depends on whether a call changes the
    // text in it.
    wcscpy(name, L"Hof");
    ASSERT_EQ(NewDepGl(11, 5, 0, 4, name), 0);
    wcscpy(name, L"Hof");
    dep_ = FindDepByName(name, 0);
    // The index must be above 0, because a depot of 0 in SetZugTabFilter means no depot filter.
    ASSERT_GT(dep_, 0);
    FreeAllZug();
  }
  void TearDown() override {
    // Things are taken down in the reverse order of SetUp: trains, depots, lines, then the net.
    // The filter is opened wide again in between, so no test leaves its own behind.
    FreeAllZug();
    SetZugTabOpt(savedOpt_);
    SetZugTabFilter(L"*", 0, 0, 127, 0);
    DepClear();
    LinClear();
    NetzClear();
    OptDlgTest::TearDown();
  }
  ZugRec* Train(uint32_t home, uint32_t cur, uint32_t number, int x = 50, int y = 50) {
    ZugRec* t = AllocZug(1, 1, x, y, 0);
    EXPECT_NE(t, nullptr);
    t->homeLine = home;
    t->curLine = cur;
    t->number = number;
    t->flags = 0;
    // The low part repeats the length: 0x40000020 is 0x40000000 | 32. The vehicle filter test
    // addresses a placeholder of length 40 by the same scheme.
    t->vehicles[0].id = 0x40000020;
    t->vehicles[0].length = 32;
    EXPECT_EQ(InsertZug(t), 0);
    SetZugCount(GetZugCount() + 1);
    return t;
  }
  // Collects the rows the current filter and options let through. The values are positions among
  // all trains, not among the shown ones, so hidden trains leave gaps. Each search resumes one
  // past the last hit and a negative result ends it.
  std::vector<int> Rows() {
    std::vector<int> rows;
    int m = 0;
    for (int i = NextZugTabRow(0, &m); i >= 0; i = NextZugTabRow(i + 1, &m)) rows.push_back(i);
    return rows;
  }
  int savedOpt_ = 5;
  uint32_t s1_ = 0, u2_ = 0;
  int dep_ = 0;
};

TEST_F(ZugTab, LineFilterHomeOnly) {
  Train(s1_, s1_, 1);
  Train(u2_, s1_, 2);  // only its current line is S1
  SetZugTabFilter(L"S1", 0, 0, 127, 0);
  // Bit 4 compares the home line and bit 8 the current line; with both set, a match on either is
  // enough. The second train has S1 only as its current line, so it appears once bit 8 is on.
  ASSERT_EQ(SetZugTabOpt(1 | 4), 0);
  EXPECT_EQ(Rows(), std::vector<int>({0}));
  ASSERT_EQ(SetZugTabOpt(1 | 8), 0);
  EXPECT_EQ(Rows(), std::vector<int>({0, 1}));
  ASSERT_EQ(SetZugTabOpt(1 | 4 | 8), 0);
  EXPECT_EQ(Rows(), std::vector<int>({0, 1}));
  // The pattern is kept padded with spaces on the left, not as it was passed in.
  EXPECT_STREQ(GetZugTabPattern(), L"          S1");
}

TEST_F(ZugTab, VehicleFilterTakesPlaceholdersByTheirLength) {
  ASSERT_EQ(SetZugTabOpt(1 | 4), 0);
  ZugRec* real = Train(s1_, s1_, 1);
  real->vehicles[0] = ZugFzg{0x1230, 0, 64};
  ZugRec* ph = Train(s1_, s1_, 2);
  ph->vehicles[0] = ZugFzg{0x2345, 0x1000, 40};  // a vehicle of a set not loaded keeps its old id
  const struct {
    uint32_t vehicle;
    std::vector<int> rows;
  } kCases[] = {{0x1230, {0}}, {0x40000000u | 40, {1}}, {0x2345, {}}, {0, {0, 1}}};
  // The placeholder is found by 0x40000000 | 40, built from its length, and not by the id 0x2345
  // it still carries. A vehicle of 0 turns this filter off, so both rows come back.
  for (const auto& c : kCases) {
    SetZugTabFilter(nullptr, 0, 0, 127, c.vehicle);
    EXPECT_EQ(Rows(), c.rows) << std::hex << c.vehicle;
  }
}

TEST_F(ZugTab, DepotFilterThroughTimetable) {
  ASSERT_EQ(SetZugTabOpt(1 | 4), 0);
  Train(s1_, s1_, 1);  // nothing to do with the depot
  ZugRec* t = Train(s1_, s1_, 2);
  // Slot 2 is used with the slots before it left empty, so the filter has to look past unused trip
  // slots to find this depot.
  t->tripTime[2] = At(MON, 10, 0);
  t->tripDepot[2] = (uint16_t)dep_;
  t->tripTrack[2] = 0x8000 | 4;  // starts there
  t->depTime[0] = At(MON, 8, 0);
  t->depDepot[0] = (uint16_t)dep_;
  t->depTrack[0] = 3;
  ZugRec* h = Train(s1_, s1_, 3);
  h->homeDepot = (uint16_t)dep_;
  h->homeTrack = 3;
  // Track 4 occurs only in the trip, stored as 0x8000 | 4, so the match has to leave out the start
  // flag.
  SetZugTabFilter(nullptr, (uint32_t)dep_, 4, 127, 0);
  EXPECT_EQ(Rows(), std::vector<int>({1}));
  // Track 3 is met in two ways: by the departure of the second train and by the home track of the
  // third.
  SetZugTabFilter(nullptr, (uint32_t)dep_, 3, 127, 0);
  EXPECT_EQ(Rows(), std::vector<int>({1, 2}));
  // Track 0 stands for any track of the depot.
  SetZugTabFilter(nullptr, (uint32_t)dep_, 0, 127, 0);
  EXPECT_EQ(Rows(), std::vector<int>({1, 2}));
  // A weekday without service hides the timetabled train only.
  SetZugTabFilter(nullptr, (uint32_t)dep_, 0, TUE, 0);
  // The third train has no timetable entries, so the weekday mask does not drop it.
  EXPECT_EQ(Rows(), std::vector<int>({2}));
}

TEST_F(ZugTab, Export) {
  TempFolder tmp;
  ZugRec* t = Train(s1_, u2_, 7);
  t->homeDepot = (uint16_t)dep_;
  t->homeTrack = 3;
  t->trackSystems = 1;
  // The list shows this value divided by 1000, as 80.
  t->maxSpeed = 80000;
  t->speed = 0;
  t->depTime[0] = At(MON, 6, 5);
  t->depDepot[0] = (uint16_t)dep_;
  t->depTrack[0] = 0x8000 | 3;
  t->tripTime[0] = At(MON, 22, 0);
  t->tripDepot[0] = (uint16_t)dep_;
  t->tripTrack[0] = 4;
  const wchar_t note[] = L"Shuttle";
  t->note = static_cast<wchar_t*>(MemAlloc((int32_t)sizeof note));
  memcpy(t->note, note, sizeof note);
  // The length counts characters including the closing zero, 8 for this note.
  t->noteLen = (uint32_t)(sizeof note / sizeof note[0]);
  // Writes the section alone into a file and returns its bytes. The file is opened as ANSI so that
  // they compare with plain strings, and it must be closed before it is read back.
  auto run = [&](int withNotes) {
    EXPECT_EQ(FileOpenWrite(L"list.txt", FW_ANSI, DIR_DATA), 0);
    EXPECT_EQ(ExportZugTabelle(L';', withNotes), 0);
    EXPECT_EQ(FileCloseWrite(), 0);
    Bytes b = tmp.Get(L"list.txt");
    return std::string(b.begin(), b.end());
  };
  std::string empties;
  // Each timetable line has six columns; one is filled by this train and these five stay empty.
  for (int i = 0; i < 5; i++) empties += "           ---; ----:--;";
  const std::string head =
      "\r\nTrains: 1\r\n"
      "        Line    No.  Cur. line        Home depot Tracks Kind   State  Vmax  V\r\n"
      "Departures (day, time, depot) / trips (day, time, depot)\r\n";
  // The start flag of a timetable track is not shown; the trip line starts under the first departure.
  const std::string train =
      "          S1;    7.;          U2;             Hof: 3;Railway; **;**; R ;  80;   0; "
      "      Mon:06:05; Hof: 3;" + empties + "\r\n" + std::string(81, ' ') +
      "      Mon:22:00; Hof: 4;" + empties + "\r\n";
  const std::string rule = "\r\n" + std::string(60, '-') + "\r\n";
  EXPECT_EQ(run(0), head + train + rule);
  EXPECT_EQ(run(1), head + train + "Note: Shuttle\r\n" + rule);
}

TEST_F(ZugTab, LayoutSwitchKeepsPosition) {
  ASSERT_EQ(SetZugTabOpt(1 | 4), 0);
  Train(s1_, s1_, 1);
  Train(s1_, s1_, 2);
  ZugRec* t = Train(s1_, s1_, 3);
  t->depTime[0] = At(MON, 6, 0);
  t->tripTime[0] = At(MON, 22, 0);
  std::vector<int> seen;
  // The script runs while ZugTabelle has the dialog open, so it only collects values in seen,
  // which are compared after the return.
  gWndScript = [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, 590);
    seen.push_back((int)SendMessageW(list, LB_GETCOUNT, 0, 0));
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    // Command 120 switches the layout: the low two option bits go from 1 to 2 here and back to 1
    // at the second call.
    SendMessageW(dlg, WM_COMMAND, 120, 0);
    seen.push_back(GetZugTabOpt() & 3);
    seen.push_back((int)SendMessageW(list, LB_GETCURSEL, 0, 0));
    seen.push_back((GetWindowLongW(GetDlgItem(dlg, 211), GWL_STYLE) & WS_VISIBLE) ? 1 : 0);
    // Tuesday hides the Monday train: the last row was selected, the shorter list selects its new last.
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    // The filter is changed behind the open dialog and shows in the list after the next layout
    // switch, which leaves 2 of the 3 rows.
    SetZugTabFilter(L"*", 0, 0, TUE, 0);
    SendMessageW(dlg, WM_COMMAND, 120, 0);
    seen.push_back((int)SendMessageW(list, LB_GETCOUNT, 0, 0));
    seen.push_back((int)SendMessageW(list, LB_GETCURSEL, 0, 0));
    seen.push_back(GetZugTabOpt() & 3);
    wchar_t total[80];
    GetDlgItemTextW(dlg, 223, total, 80);
    seen.push_back(wcsstr(total, L" 2") != nullptr);
    SendMessageW(dlg, WM_COMMAND, 8, 0);
  };
  SetOptDlgRunner(WndRunner);
  ZugTabelle(L"*", 0, 0, 127, 0);
  // In order: 3 rows, layout 2, row 1 still selected, control 211 visible; then 2 rows, the
  // selection moved from 2 to 1, layout 1, and a total that contains 2.
  EXPECT_EQ(seen, std::vector<int>({3, 2, 1, 1, 2, 1, 1, 1}));
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 109);
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(ZugTab, FilterDialog) {
  ASSERT_EQ(SetZugTabOpt(1 | 4), 0);
  std::wstring pattern, caption;
  int radio = 0;
  // Call 0 is the filter dialog, where the script reads the presets and makes its entries; the
  // next call is the table, whose caption tells which filter came out of them.
  gDescScript = [&](int n, DlgDesc* desc) {
    if (n == 0) {
      pattern = EditBuf(desc, 140);
      radio = CheckedRadio(desc, 400, 402);
      wcscpy(EditBuf(desc, 141), L"Hof: 4");
      // The chosen button sets option bits 4 and 8: 400 goes with bit 4 alone, 401 with bit 8
      // alone and 402 with both, hence 12 below.
      Choose(desc, 400, 402, 402);
      return 2;
    }
    caption = DlgItemAs<DlgCaptionItem>(desc).text;
    return 1;
  };
  CmdZugTabelle(u2_);
  EXPECT_EQ(pattern, L"U2");
  EXPECT_EQ(radio, 400);
  EXPECT_EQ(GetZugTabOpt() & 12, 12);
  EXPECT_NE(caption.find(L"U2"), std::wstring::npos) << caption;
  EXPECT_NE(caption.find(L": Hof"), std::wstring::npos) << caption;
  EXPECT_NE(caption.find(L": 4 "), std::wstring::npos) << caption;
  // A track outside 1..99 and an unknown depot give no depot filter.
  gOpened.clear();
  gDescScript = [&](int n, DlgDesc* desc) {
    if (n == 0) {
      wcscpy(EditBuf(desc, 141), L"Nowhere:120");
      Choose(desc, 400, 402, 401);
      return 2;
    }
    caption = DlgItemAs<DlgCaptionItem>(desc).text;
    return 1;
  };
  CmdZugTabelle(0);
  EXPECT_EQ(GetZugTabOpt() & 12, 8);
  EXPECT_NE(caption.find(L": ?  "), std::wstring::npos) << caption;
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 108);
  EXPECT_EQ(gOpened[1].templ, 109);
}

}  // namespace
