// The demo layout a fresh start shows: its cells, codes and records as a golden table, and its train
// leaving the depot and running round the loop.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/fonts.h"
#include "graphics/grafik.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/hst.h"
#include "objects/strings.h"
#include "platform/mem.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "shell/demo.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "support/cell_layout.h"
#include "support/test_util.h"
#include "views/compose.h"
#include "views/render.h"
#include "views/testwin.h"

namespace {

// Builds the demo layout in an emptied network and checks it three ways: against fixed cells and
// records, by running its train, and by redrawing its area at several zooms. The network, lines,
// trains and modules are global tables, so the fixture clears or initialises them before each
// test, and every test builds the layout itself. For the run the train is added after the layout;
// RunDemo then ticks the clock by hand and returns what it saw, from which the test counts laps
// and stops.
class Demo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadShippedTexts());
    MemInit();
    ASSERT_EQ(NetzInit(), 0);
    LinInit();
    ModClearAll();
  }
  void TearDown() override {
    // Replaces the fixed seed that RunDemo sets, also when a test ended early on a failed
    // assertion.
    SetRandomSeed(-1);
    ModClearAll();
  }
};

typedef std::map<std::pair<int, int>, CellCode> Cells;

/** Every filled cell of level 0 in the box round the demo. */
Cells Scan() {
  Cells c;
  // The box reaches three cells past the demo on each side, so a stray cell just outside its edge
  // turns up as a surplus.
  for (int y = DEMO_Y0 - 3; y <= DEMO_Y1 + 3; y++)
    for (int x = DEMO_X0 - 3; x <= DEMO_X1 + 3; x++)
      if (GetNetz(x, y, 0) != CC_EMPTY) c[{x, y}] = GetNetz(x, y, 0);
  return c;
}

TEST_F(Demo, LayoutCellsCodesAndRecords) {
  ASSERT_EQ(BuildDemoLayout(), 0);
  Cells want;
  // The straight track goes in first, 28 cells in the two columns and 12 in the two rows, because
  // the entries of kOwn overwrite some of it.
  for (int y = 32761; y <= 32774; y++) want[{32764, y}] = want[{32773, y}] = 0x0001;
  for (int x = 32766; x <= 32771; x++) want[{x, 32759}] = want[{x, 32776}] = 0x0000;
  const struct {
    int x, y;
    CellCode code;
  } kOwn[] = {
      // corners
      {32765, 32759, 0x021F}, {32764, 32760, 0x021B}, {32772, 32759, 0x021C}, {32773, 32760, 0x0218},
      {32764, 32775, 0x021A}, {32765, 32776, 0x021E}, {32773, 32775, 0x0219}, {32772, 32776, 0x021D},
      // stops and the cells after the first
      {32773, 32763, 0x0108}, {32767, 32759, 0x010A}, {32770, 32776, 0x010B}, {32764, 32771, 0x0109},
      {32773, 32764, 0x00A0}, {32773, 32765, 0x00A0},
      // siding
      {32763, 32767, 0x021B}, {32763, 32768, 0x0001}, {32763, 32769, 0x0089}, {32763, 32770, 0x0089},
      {32763, 32771, 0x0089}, {32763, 32772, 0x021A},
      // switches
      {32764, 32766, 0x0036}, {32764, 32773, 0x0035},
      // scenery
      {32768, 32764, 0xC80A}, {32771, 32772, 0xC80C}, {32772, 32772, 0xC810}, {32769, 32766, 0xC816},
      {32767, 32773, 0xD304}, {32770, 32767, 0xD200},
  };
  // Of the 28 entries 8 replace straight track (four stops, the two cells after the first, two
  // switches) and 20 are new, so 40 + 20 = 60 cells are wanted.
  for (const auto& k : kOwn) want[{k.x, k.y}] = k.code;
  const Cells got = Scan();
  // Equal sizes together with every wanted cell being found mean that there is no extra cell
  // either; the loop alone would not notice one.
  EXPECT_EQ(got.size(), want.size());
  for (const auto& w : want) {
    auto g = got.find(w.first);
    EXPECT_TRUE(g != got.end() && g->second == w.second)
        << w.first.first << "," << w.first.second << " wants " << std::hex << w.second;
  }
  // Scan reads level 0 alone, so the levels below are checked separately.
  for (int z = -4; z < 0; z++)
    for (int y = DEMO_Y0 - 3; y <= DEMO_Y1 + 3; y++)
      for (int x = DEMO_X0 - 3; x <= DEMO_X1 + 3; x++) EXPECT_EQ(GetNetz(x, y, z), CC_EMPTY);

  // Stops: form, directions, category mask; no flags, speed or lists.
  const struct {
    int x, y, form;
    uint32_t dirs, cats;
  } kStops[] = {{32773, 32763, 2, 1, 255}, {32767, 32759, 11, 4, 1}, {32770, 32776, 12, 8, 1023}, {32764, 32771, 13, 2, 1}};
  int limit = 0;
  EXPECT_EQ(GetHstAnz(&limit), 4);
  for (const auto& s : kStops) {
    // The start values differ from the expected ones, so a GetHst that left an output unwritten
    // would fail the checks below.
    int choices = -1, condLen = -1;
    uint32_t dirs = 0, flags = 99;
    HstOut out = {&choices, nullptr, &condLen, nullptr, nullptr, nullptr, &dirs, &flags};
    EXPECT_EQ(GetHst(s.x, s.y, 0, &out), (int)s.cats) << s.x << "," << s.y;
    EXPECT_EQ(GetHstKind(s.x, s.y, 0, 1), s.form);
    EXPECT_EQ(dirs, s.dirs);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(choices, 0);
    EXPECT_EQ(condLen, 0);
  }

  // The depot and its track 1.
  int track = 0;
  const int dep = FindDepAtPos(DEMO_DEPGL_X, DEMO_DEPGL_Y, 0, &track);
  ASSERT_GT(dep, 0);
  EXPECT_EQ(track, 1);
  wchar_t name[40], shortName[10];
  ASSERT_EQ(GetDepName(dep, 0, name, shortName), 0);
  EXPECT_STREQ(name, GetText(1380));
  EXPECT_STREQ(shortName, GetText(1381));
  int x, y, z, dir, condLen, leaveLen, arriveLen, exitSpeed;
  uint32_t flags;
  ASSERT_EQ(GetDepGlDat(dep, 1, &x, &y, &z, &dir, &condLen, nullptr, &leaveLen, nullptr, &arriveLen, nullptr,
                        &exitSpeed, &flags),
            0);
  EXPECT_EQ(x, DEMO_DEPGL_X);
  EXPECT_EQ(y, DEMO_DEPGL_Y);
  EXPECT_EQ(z, 0);
  EXPECT_EQ(dir, 2);
  EXPECT_EQ(exitSpeed, 30000);
  EXPECT_EQ(flags, 1u);
  EXPECT_EQ(condLen + leaveLen + arriveLen, 0);
  // The variable carries the enumeration's position from call to call and has to start at 0.
  int state = 0, tracks = 0;
  while (EnumDepGl(&state)) tracks++;
  EXPECT_EQ(tracks, 1);

  // The switches: cell, directions, number, type, state; switch 1 sends trains for the demo track to branch 2.
  const struct {
    int x, y;
    uint32_t ri[4];
    int32_t nr;
    int typ;
  } kWei[] = {{32764, 32766, {1, 2, 0x40, 0}, 1, 21}, {32764, 32773, {2, 1, 0x20, 0}, 2, 1}};
  EXPECT_EQ(GetWeiCount(), 2);
  for (const auto& w : kWei) {
    int wx = w.x, wy = w.y, wz = 0, part = 0;
    uint32_t ri[4];
    int32_t nr = 0;
    EXPECT_EQ(EnumWei(&wx, &wy, &wz, &ri[0], &ri[1], &ri[2], &ri[3], &nr, &part), w.typ) << w.nr;
    for (int i = 0; i < 4; i++) EXPECT_EQ(ri[i], w.ri[i]) << w.nr << " side " << i;
    EXPECT_EQ(nr, w.nr);
    EXPECT_EQ(part, 0);
    EXPECT_EQ(GetWeiState(w.x, w.y, 0), 0u);
  }
  // Only list 5 is filled. Its one entry takes two numbers, the depot and the track, which is why
  // the length is 2.
  for (int which = 1; which <= 6; which++) {
    const uint32_t* list = nullptr;
    const int n = GetWeiLinList(32764, 32766, 0, 0, which, &list);
    if (which != 5) {
      EXPECT_EQ(n, 0) << which;
      continue;
    }
    ASSERT_EQ(n, 2);
    EXPECT_EQ(list[0], (uint32_t)dep);
    EXPECT_EQ(list[1], 1u);
  }

  // The text cell.
  EXPECT_EQ(GetStringCount(), 1);
  // The text is a record of its own: its cell (32768, 32775) is not among the cell codes wanted
  // above.
  StringCell cell;
  ASSERT_EQ(GetStringCell(32768, 32775, 0, &cell), 0);
  EXPECT_EQ(cell.count, 3);
  // The string is built from the count, so the comparison does not depend on a terminator in the
  // record.
  EXPECT_EQ(std::wstring(cell.ch, 3), std::wstring(L"1 \x1E"));

  // The extent covers the layout.
  int x1, y1, z1, x2, y2, z2;
  ASSERT_EQ(GetLayoutExtent(&x1, &y1, &z1, &x2, &y2, &z2, 0), 0);
  EXPECT_EQ(x1, DEMO_X0);
  EXPECT_EQ(y1, DEMO_Y0);
  EXPECT_EQ(x2, DEMO_X1);
  EXPECT_EQ(y2, DEMO_Y1);
  EXPECT_EQ(z1, 0);
  EXPECT_EQ(z2, 0);
}

/** The head cell of train 1 of line "1" at every simulated tick while it moves, for minutes of a seeded run. */
struct DemoRun {
  std::vector<std::pair<int, int>> heads;  // each new head cell, in order
  bool leftDepot = false, enteredDepot = false;
  int dwells = 0;
};

// Starts from a fixed seed, weekday and time, so the run does not hang on the real hour or on
// earlier random draws. The caller's clock state and hooks are read before they are changed and
// put back after the last tick.
DemoRun RunDemo(int seed, int minutes) {
  DemoRun r;
  UhrState saved;
  GetUhrState(&saved);
  UhrHooks savedHooks;
  GetUhrHooks(&savedHooks);
  SetUhrHooks(nullptr);
  UhrState u = saved;
  u.weekday = 1, u.hour = 8, u.minute = 0, u.second = 0, u.hundredths = 0;
  u.pacingMode = 0;
  SetUhrState(&u);
  SetRandomSeed(seed);
  const int line = FindLinByName(L"1");
  const int i = FindZugIndex((uint32_t)line, 1);
  ZugRec* t = ZugAtIndex(i);
  if (!t) return r;
  // Holds the flags of the previous tick; starting from the current ones keeps a state that
  // already exists from counting as a change.
  uint32_t was = t->flags;
  // A tick counts as a hundredth of a second, so 8 minutes make 8 * 60 * 100 = 48000 ticks.
  for (int tick = 0; tick < minutes * 60 * 100; tick++) {
    UhrTick();
    const uint32_t f = t->flags;
    // No head is recorded while the train is in the depot or still departing, so the list begins
    // with the first cell after that.
    if (!(f & (ZF_IN_DEPOT | ZF_DEPARTING))) {
      r.leftDepot = true;
      std::pair<int, int> h((int)ZugCells(t)[0].x, (int)ZugCells(t)[0].y);
      // The head stays in a cell for many ticks, so only a change is stored; the same cell may
      // come again on a later lap.
      if (r.heads.empty() || r.heads.back() != h) r.heads.push_back(h);
    }
    // The train starts in the depot, so the flag means a return only once the train has been seen
    // outside.
    if (r.leftDepot && (f & ZF_IN_DEPOT)) r.enteredDepot = true;
    // Counts the moment the flag appears, so a stop lasting many ticks counts once.
    if ((f & ZF_DWELL) && !(was & ZF_DWELL)) r.dwells++;
    was = f;
  }
  SetUhrHooks(&savedHooks);
  SetUhrState(&saved);
  return r;
}

TEST_F(Demo, TrainLeavesTheDepotAndRunsRoundTheLoop) {
  // The shipped vehicle library, as the start has it.
  wchar_t savedDir[FILE_PATH_MAX];
  GetDirPath(DIR_PROGRAM, savedDir, FILE_PATH_MAX);
  SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
  SetMsgBoxHooks(SilentBox, nullptr);
  const int grafik = GrafikInit();
  // The destructor restores the directory and message boxes on every way out, including a failed
  // ASSERT, which returns from the test. It must therefore be declared before the first one.
  // FontsInit has to follow GrafikExit.
  struct Undo {
    wchar_t* dir;
    ~Undo() {
      GrafikExit();
      FontsInit();  // the exit took the font handles
      SetDirPath(DIR_PROGRAM, dir);
      DlgInstallMsgBox();
    }
  } undo{savedDir};
  ASSERT_TRUE(grafik == GI_OK || grafik == GI_LOW_COLOR) << grafik;
  ASSERT_EQ(BuildDemoLayout(), 0);
  ASSERT_EQ(BuildDemoTrain(), 0);
  const int line = FindLinByName(L"1");
  ASSERT_GT(line, 0);
  EXPECT_EQ(GetZugCount(), 1);
  ZugRec* t = ZugAtIndex(FindZugIndex((uint32_t)line, 1));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->vehicleCount, 3u);
  EXPECT_EQ(t->vehicles[0].id, 0x18700u);
  EXPECT_EQ(t->vehicles[1].id, 0x18701u);
  EXPECT_EQ(t->vehicles[2].id, 0x18701u);
  EXPECT_EQ(t->length, 24u + 32u + 32u);

  const DemoRun a = RunDemo(4711, 8);
  EXPECT_TRUE(a.leftDepot);
  EXPECT_FALSE(a.enteredDepot);  // not bound for the depot: switch 1 keeps it on the loop
  ASSERT_FALSE(a.heads.empty());
  // The head passes every side of the loop, the corners in the loop's order, and comes round again.
  const std::pair<int, int> kCorners[] = {{32764, 32775}, {32773, 32775}, {32772, 32759}, {32764, 32760}};
  // Counts corners passed; at % 4 is the one expected next, and a corner met out of turn is not
  // counted. After the fourth, at is 4, laps becomes 1 and the first corner is due again.
  size_t at = 0;
  int laps = 0;
  for (const auto& h : a.heads) {
    // Column 32763 is the siding, which the train may use on its way out, so it is forbidden only
    // after the first corner.
    if (at > 0) {
      EXPECT_NE(h.first, 32763) << "back in the siding at " << h.second;
    }
    if (h == kCorners[at % 4]) {
      at++;
      if (at % 4 == 0) laps++;
    }
  }
  EXPECT_GE(laps, 1) << at << " corners passed";
  EXPECT_GE(a.dwells, 4);  // every stop of the lap
}

}  // namespace

namespace {

TEST_F(Demo, FullRedrawOfTheDemoAreaDrawsNoPlaceholder) {
  KeptViews kept;
  kept.Keep();
  ASSERT_EQ(BuildDemoLayout(), 0);
  {
    ShippedPictures pictures;
    ASSERT_TRUE(pictures.ok());
    InstallCellBodies();
    // One of the 3 makes the range inclusive, the other two add an empty cell on each side,
    // matching the origin at DEMO_X0 - 1 and DEMO_Y0 - 1.
    const int cols = DEMO_X1 - DEMO_X0 + 3, rows = DEMO_Y1 - DEMO_Y0 + 3;
    for (int zoom : {1, 2, 4}) {
      SCOPED_TRACE(zoom);
      // The window is opened anew for each zoom because its client area grows with it: a cell is
      // 32 x 16 pixels at zoom 1 and 128 x 64 at zoom 4.
      CloseTestWin(0, *GetEditView(0));
      EditWin* e = OpenTestWin(0, 32 * zoom * cols, 16 * zoom * rows);
      EditView& v = *e->view;
      v.viewMode = 1;
      v.zoom = zoom;
      v.originX = DEMO_X0 - 1, v.originY = DEMO_Y0 - 1;
      v.subX = v.subY = 0;
      v.cellsX = cols, v.cellsY = rows;
      v.level = 0;
      v.symbolsShown = 1;
      // Reset right before the redraw, so the count belongs to this zoom alone.
      ResetMissingSymCount();
      RedrawWinArea(0, 0, 0, e->clientW - 1, e->clientH - 1);
      EXPECT_EQ(GetMissingSymCount(), 0);
      // Something was drawn: the loop's cells differ from the empty corner outside it.
      EXPECT_NE(WinPixel(0, 32 * zoom + 16 * zoom, 16 * zoom * 10 + 8 * zoom), WinPixel(0, 1, 1));
    }
  }
  kept.Restore();
}

}  // namespace
