// The train dialogs: composition operations on a small vehicle set, the field check of the train dialog
// against real lines and depots, storing an edited train, the separation dialog, and the edit dialog for
// real under Xvfb.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dlg_zug.h"
#include "dialogs/zugcompose.h"
#include "dialogs/zugtrenn.h"
#include "dlg_fix.h"
#include "graphics/farben.h"
#include "graphics/fzg.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/dep.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "platform/weektime.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "sim/zugdep.h"
#include "ui/dialog.h"
#include "views/celltile.h"

namespace {

using namespace dlgfix;

const uint32_t kSet = 0x00F00010;  // low word not 0: a coded text would end at a 0 word
const CellCode kDepGl = 136;
const uint32_t kPh8 = 0x40000008;  // placeholder of 8 units
enum { HEAD = 0, COACH = 1, FRONT_ONLY = 2, REAR_ONLY = 3, LONG_ONE = 4 };

/** A loaded set: head (0x10), coach, one that must lead (flag 2), one that must end (flag 4), one of 256 units. */
class ZugSet : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    set_.reset(static_cast<FzgSetRec*>(calloc(1, sizeof(FzgSetRec))));
    set_->id = kSet;
    const int lens[5] = {40, 20, 32, 32, 256};
    const uint32_t flags[5] = {0x10, 0, 2, 4, 0};
    for (int i = 0; i < 5; i++) {
      FzgRec& f = set_->fzg[set_->count++];
      f.length = lens[i];
      f.index = (uint8_t)i;
      f.flags = flags[i];
    }
    InsertFzgSatz(set_.get(), 1);
    saved_ = *GetWorkComposition();
    savedDlg_ = *GetDlgComposition();
    savedSel_ = GetSelFzg(&savedTurn_);
    GetWorkComposition()->count = 0;
  }
  void TearDown() override {
    SetFzgSatzList(set_->next);
    ResetFzgSatzCache();
    *GetWorkComposition() = saved_;
    *GetDlgComposition() = savedDlg_;
    SetSelFzg(savedSel_, savedTurn_);
    SetZugDlgCreate(nullptr);
    SetZugTrennenSeparate(nullptr);
    OptDlgTest::TearDown();
  }
  static uint32_t Id(int k) { return kSet + (uint32_t)k; }
  static int Append(int k, int turn = 0) {
    SetSelFzg(Id(k), turn);
    return ComposeAppend();
  }
  struct Free {
    void operator()(FzgSetRec* p) { free(p); }
  };
  std::unique_ptr<FzgSetRec, Free> set_;
  Composition saved_{}, savedDlg_{};
  uint32_t savedSel_ = 0;
  int savedTurn_ = 0;
};

TEST_F(ZugSet, AppendRefusals) {
  struct Case {
    std::vector<std::pair<int, int>> before;  // (vehicle, turned)
    int vehicle, turned, want;
  } cases[] = {
      {{}, FRONT_ONLY, 0, 0},                       // leading is allowed
      {{{COACH, 0}}, FRONT_ONLY, 0, 2},             // flag 2 behind a vehicle
      {{{COACH, 0}}, FRONT_ONLY, 1, 0},             // unless turned round
      {{{COACH, 0}}, REAR_ONLY, 1, 2},              // flag 4 turned round leads
      {{{REAR_ONLY, 0}}, COACH, 0, 1},              // flag 4 last: nothing may follow
      {{{REAR_ONLY, 1}}, COACH, 0, 0},
      {{{FRONT_ONLY, 1}}, COACH, 0, 1},             // flag 2 turned round ends the train
      {{{HEAD, 0}, {COACH, 1}}, REAR_ONLY, 0, 0},
  };
  for (const Case& c : cases) {
    GetWorkComposition()->count = 0;
    for (auto& b : c.before) ASSERT_EQ(Append(b.first, b.second), 0);
    EXPECT_EQ(Append(c.vehicle, c.turned), c.want) << c.vehicle << " turned " << c.turned;
  }
  // The 201st vehicle, and a vehicle that makes the train longer than 200 cells.
  Composition& w = *GetWorkComposition();
  w.count = 0;
  SetSelFzg(kPh8, 0);
  for (int i = 0; i < COMPOSE_MAX; i++) ASSERT_EQ(ComposeAppend(), 0) << i;
  EXPECT_EQ(ComposeAppend(), 3);
  EXPECT_EQ(w.count, COMPOSE_MAX);
  w.count = 0;
  for (int i = 0; i < 25; i++) ASSERT_EQ(Append(LONG_ONE), 0);
  EXPECT_EQ(FzgLenCells(w.pairs, w.count), 200);
  EXPECT_EQ(Append(COACH), 4);
  EXPECT_EQ(w.count, 25);
}

TEST_F(ZugSet, ReverseAllTurnsEveryVehicle) {
  for (int k : {HEAD, COACH, LONG_ONE}) ASSERT_EQ(Append(k), 0);
  ASSERT_EQ(ComposeReverseAll(), 0);
  const Composition& w = *GetWorkComposition();
  const uint32_t want[3] = {Id(LONG_ONE), Id(COACH), Id(HEAD)};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(w.pairs[2 * i], want[i]);
    EXPECT_TRUE(w.pairs[2 * i + 1] & 0x8000) << i;
  }
  EXPECT_EQ(w.pairs[1], 0x8000u);
  EXPECT_EQ(w.pairs[5], 0x8010u);
  GetWorkComposition()->count = 0;
  EXPECT_EQ(ComposeReverseAll(), 1);
}

TEST_F(ZugSet, CheckAndCounts) {
  const uint32_t unloaded = 0x00E00011;
  struct Case {
    std::vector<uint32_t> ids;
    int want;
  } cases[] = {
      {{Id(HEAD), Id(COACH)}, 0},
      {{Id(HEAD), unloaded}, 1},
      {{kPh8, Id(COACH)}, 2},
      {{kPh8, unloaded}, 1},
      {{}, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> pairs;
    for (uint32_t id : c.ids) pairs.push_back(id), pairs.push_back(GetFzgFlags(id));
    EXPECT_EQ(CheckComposition(pairs.data(), (int)c.ids.size()), c.want);
  }
  const uint32_t pairs[6] = {Id(HEAD), 0x10, Id(COACH), 0, Id(LONG_ONE), 0x8010};
  EXPECT_EQ(CountMarkedFzg(pairs, 3), 2);
  EXPECT_EQ(SumComposeLen(pairs, 3), 316u);
  EXPECT_EQ(FzgLenCells(pairs, 3), 10);
}

TEST_F(ZugSet, ListEntryWords) {
  wchar_t e[FZG_ENTRY_WORDS];
  MakeFzgListEntry(Id(COACH), e);
  const uint32_t id = Id(COACH);
  const wchar_t want[FZG_ENTRY_WORDS] = {3, (wchar_t)(id & 0xFFFF), (wchar_t)(id >> 16), 3, 2,
                                         (wchar_t)(id & 0xFFFF), (wchar_t)(id >> 16), 0, L' ', L' ', L' ', L' ',
                                         L'0', 2, L' ', FzgZoomLetter(id), 0};
  EXPECT_EQ(std::wstring(e, FZG_ENTRY_WORDS), std::wstring(want, FZG_ENTRY_WORDS));
  const wchar_t* t = GetText(19099);
  EXPECT_EQ(FzgZoomLetter(id), wcslen(t) >= 4 ? t[0] : L'?');  // zoom 1 only: the first letter
  // A list of the five vehicles: 85 words and two closing 0 words; a buffer too small for the set stays empty.
  std::vector<wchar_t> buf(6 * 21 + 2, 1);
  EXPECT_EQ(BuildFzgList(buf.data(), (int)buf.size(), 0), 5);
  EXPECT_EQ(buf[5 * FZG_ENTRY_WORDS], 0);
  EXPECT_EQ(buf[5 * FZG_ENTRY_WORDS + 1], 0);
  wchar_t small[FZG_LIST_FALLBACK / 4];
  EXPECT_EQ(BuildFzgList(small, FZG_LIST_FALLBACK / 4, 0), 0);
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(small[1], 0);
}

// A vehicle row is drawn as every coded list row: a selected one on the selection's background (palette 250),
// not on its text colour (249), which left it a white bar on the list's light background.
TEST_F(ZugSet, SelectedVehicleRowOnTheSelectionBackground) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = 64, bi.bmiHeader.biHeight = -17;
  bi.bmiHeader.biPlanes = 1, bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bmp, nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  const struct {
    UINT state;
    COLORREF back;
  } kRows[] = {{ODS_SELECTED, GetPalColor(250) & 0xFFFFFF}, {0, DlgColour(18)}};
  for (const auto& r : kRows) {
    DRAWITEMSTRUCT d = {};
    d.CtlType = ODT_LISTBOX, d.CtlID = 590, d.itemID = 0, d.itemAction = ODA_DRAWENTIRE, d.itemState = r.state;
    d.hDC = dc, d.rcItem = {0, 0, 64, 17};
    EXPECT_TRUE(DlgF_EditZugg(nullptr, WM_DRAWITEM, 590, (LPARAM)&d));
    EXPECT_EQ(GetPixel(dc, 60, 8), r.back) << r.state;
  }
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

TEST_F(ZugSet, StripRowsWithLengthsNotWholeCells) {
  // 40 + 20 units: the lower row starts at 60 + 12 and each vehicle is pushed to its own cell boundary.
  const uint32_t pairs[4] = {Id(HEAD), 0x10, Id(COACH), 0};
  int upper[2], lower[2];
  ComposeStripPositions(pairs, 2, upper, lower);
  EXPECT_EQ(upper[0], 0);
  EXPECT_EQ(upper[1], 40);
  EXPECT_EQ(lower[0], 72 - 40 - 24);
  EXPECT_EQ(lower[1], 32 - 20 - 12);
}

//--- The field check

class ZugFields : public ZugSet {
 protected:
  void SetUp() override {
    ZugSet::SetUp();
    saved_ = *GetZugDlgFields();
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    ASSERT_EQ(AddLin(L"S1", 0, 0), 0);
    line_ = (uint32_t)FindLinByName(L"S1");
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    ASSERT_EQ(DepInit(), 0);
    SetNetz(10, 5, 0, kDepGl);
    wchar_t name[8] = L"D";
    ASSERT_EQ(NewDepGl(10, 5, 0, 3, name), 0);
    depot_ = FindDepByName(name, 0);
    ASSERT_GT(depot_, 0);
    SoundTrainFields(L"D:3");
    rec_ = ZugRec{};
    rec_.cellCount = 3;
    rec_.vehicleCount = 3;
    rec_.number = 7;
    rec_.flags = ZF_IN_DEPOT;
  }
  void TearDown() override {
    ZugClear();
    *GetZugDlgFields() = saved_;
    LinClear();
    DepClear();
    NetzClear();
    ZugSet::TearDown();
  }
  /** A train of the line in its depot, with a note when given: its index. */
  int MakeTrain(uint32_t number, int vehicles = 3, const wchar_t* note = nullptr) {
    ZugRec t{};
    t.homeLine = t.curLine = line_;
    t.number = number;
    t.vehicleCount = (uint32_t)vehicles;
    std::vector<uint32_t> pairs;
    for (int i = 0; i < vehicles; i++) pairs.push_back(Id(i == 0 ? HEAD : COACH)), pairs.push_back(i ? 0 : 0x10);
    t.cellCount = (uint32_t)FzgLenCells(pairs.data(), vehicles);
    t.maxSpeed = 30000;
    t.dwellMin = 20, t.dwellMax = 40;
    t.homeKind = t.kind = t.homeCategory = t.category = 1;
    t.trackSystems = 1;
    t.noteLen = note ? (uint32_t)wcslen(note) + 1 : 0;
    EXPECT_EQ(CreateZug(pairs.data(), &t, -1, 0, 0, note), 0);
    return FindZugIndex(line_, number);
  }
  ZugDlgFields saved_{};
  uint32_t line_ = 0;
  int depot_ = 0;
  ZugRec rec_{};
};

TEST_F(ZugFields, ChecksInOrderWithCodesAndFocus) {
  struct Case {
    const char* what;
    int isNew;
    void (*edit)(ZugDlgFields&, ZugRec&);
    int code, box, focus;
  } cases[] = {
      {"no vehicles first", 1, [](ZugDlgFields& f, ZugRec& r) { r.cellCount = 0, wcscpy(f.number, L"x"); }, 1, 401, -1},
      {"number text", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.number, L"x"); }, 4, 402, 140},
      {"number 0", 0, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.number, L"0"); }, 4, 403, 140},
      {"number too large", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.number, L"100000"); }, 4, 402, 140},
      {"empty home depot, new", 1, [](ZugDlgFields& f, ZugRec&) { f.homeDepot[0] = 0; }, 6, 404, 142},
      {"row 2 time", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.tripTime[1], L"99:99"); }, 16, -2, 151},
      {"row 1 departure depot", 1,
       [](ZugDlgFields& f, ZugRec&) { wcscpy(f.depTime[0], L"8:00"), wcscpy(f.depDepot[0], L"Q:1"); }, 11, -2, 146},
      {"max speed text", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.maxSpeed, L"fast"); }, 50, 426, 143},
      {"max speed range", 0, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.maxSpeed, L"600.001"); }, 50, 427, 143},
      {"second limit", 0, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.limit[1], L"700"); }, 52, 428, 181},
      {"acceleration", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.accel, L"0.04"); }, 46, 450, 173},
      {"braking", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.brake, L"3.01"); }, 47, 451, 174},
      {"negative max speed", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.maxSpeed, L"-20"); }, 50, 427, 143},
      {"negative limit", 0, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.limit[2], L"-5"); }, 53, 428, 182},
      {"negative acceleration", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.accel, L"-1"); }, 46, 450, 173},
      {"negative braking", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.brake, L"-0.5"); }, 47, 451, 174},
      {"dwell kind 1", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.dwellMin, L"0"); }, 43, 437, 170},
      {"longest dwell", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.dwellMax, L"961"); }, 44, 439, 171},
      {"dwell order", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.dwellMax, L"10"); }, 43, 440, 170},
      {"split, edited", 0, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.split, L"7"); }, 45, 449, 172},
      // Kinds 2 and 3 and a new train take a value out of range, never a text that is no number.
      {"dwell text, kind 2", 1, [](ZugDlgFields& f, ZugRec&) { f.kindSel = 1, wcscpy(f.dwellMin, L"20s"); }, 43, 437, 170},
      {"longest dwell text, kind 3", 0, [](ZugDlgFields& f, ZugRec&) { f.kindSel = 2, wcscpy(f.dwellMax, L"4O"); }, 44, 439,
       171},
      {"split text, new", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.split, L"2x"); }, 45, 449, 172},
      {"wait 25 h", 1, [](ZugDlgFields& f, ZugRec&) { wcscpy(f.maxWait, L"25:00:00"); }, 48, 436, 169},
  };
  const ZugDlgFields base = *GetZugDlgFields();
  const ZugRec baseRec = rec_;
  for (const Case& c : cases) {
    *GetZugDlgFields() = base;
    ZugRec r = baseRec;
    r.homeLine = line_;
    c.edit(*GetZugDlgFields(), r);
    gBoxes.clear();
    EXPECT_EQ(ZugDlgToRec(&r, c.isNew), c.code) << c.what;
    if (c.box >= 0) EXPECT_EQ(gBoxes, std::vector<int>{c.box}) << c.what;
    else EXPECT_EQ(gBoxes.size(), 1u) << c.what;
    EXPECT_EQ(ZugDlgFocus(c.code, c.isNew), c.focus) << c.what;
  }
  EXPECT_EQ(ZugDlgFocus(2, 1), 141);
  EXPECT_EQ(ZugDlgFocus(2, 0), -1);
  EXPECT_EQ(ZugDlgFocus(3, 0), 141);
  EXPECT_EQ(ZugDlgFocus(51, 1), 143);
  EXPECT_EQ(ZugDlgFocus(33, 0), 168);
  EXPECT_EQ(ZugDlgFocus(99, 0), -1);
}

TEST_F(ZugFields, LenientValuesAndWrittenFields) {
  ZugDlgFields& f = *GetZugDlgFields();
  f.kindSel = 1;  // kind 2: a bad dwell becomes 1 silently
  wcscpy(f.dwellMin, L"0");
  wcscpy(f.dwellMax, L"5");
  wcscpy(f.split, L"7");  // a new train of three vehicles: 0
  wcscpy(f.maxWait, L"nonsense");
  wcscpy(f.tripTime[0], L"8:00");
  f.tripDepot[0][0] = 0;
  wcscpy(f.depTime[0], L"9:30");
  swprintf(f.depDepot[0], 21, L"D:3%lc", GetText(19000)[0]);
  f.check472 = false;
  f.check473 = true;
  f.trackSel = 2;
  rec_.homeLine = line_;
  ASSERT_EQ(ZugDlgToRec(&rec_, 1), 0);
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(rec_.dwellMin, 1);
  EXPECT_EQ(rec_.dwellMax, 5);
  EXPECT_EQ(rec_.splitPos, 0);
  EXPECT_EQ(rec_.maxWait, 0u);
  EXPECT_EQ(rec_.tripDepot[0], depot_);
  EXPECT_EQ(rec_.tripTrack[0], 3);
  EXPECT_EQ(rec_.depDepot[0], depot_);
  EXPECT_EQ(rec_.depTrack[0], 0x8003);
  EXPECT_EQ(rec_.tripTime[0] & 0xFF, 0u);
  EXPECT_EQ(rec_.attrs, 12u);
  EXPECT_EQ(rec_.trackSystems, 4u);
  EXPECT_EQ(rec_.kind, 2u);
  EXPECT_EQ(rec_.curLine, line_);
  EXPECT_EQ(rec_.maxSpeed, 30000u);
}

TEST_F(ZugFields, EditedTrainLimitsAndNumberClash) {
  MakeTrain(7);
  MakeTrain(8);
  ZugDlgFields& f = *GetZugDlgFields();
  for (int i = 0; i < 3; i++) wcscpy(f.limit[i], L"40");
  rec_.homeLine = line_;
  ZugRec r = rec_;
  ASSERT_EQ(ZugDlgToRec(&r, 0), 0);  // in its depot: the typed limits are dropped
  EXPECT_EQ(r.placeLimit + r.signalLimit + r.signalLimit2 + r.targetSpeed, 0u);
  r = rec_;
  r.flags = 0;
  r.maxSpeed = 30000;
  ASSERT_EQ(ZugDlgToRec(&r, 0), 0);
  EXPECT_EQ(r.signalLimit2, 40000u);
  wcscpy(f.number, L"8");
  r = rec_;
  EXPECT_EQ(ZugDlgToRec(&r, 0), 4);
  EXPECT_EQ(gBoxes.back(), 400);
}

//--- Storing an edited train

int gFailCreates = 0;
int FailingCreate(const uint32_t* pairs, const ZugRec* t, int x, int y, int z, const wchar_t* note) {
  if (gFailCreates > 0) {
    gFailCreates--;
    return 2;
  }
  return CreateZug(pairs, t, x, y, z, note);
}

TEST_F(ZugFields, FailedRebuildPutsTheOldTrainBack) {
  const int index = MakeTrain(7, 3);
  ASSERT_GE(index, 0);
  ZugCreateFn was = SetZugDlgCreate(FailingCreate);
  gFailCreates = 1;
  // The edit dialog asks for the composition dialog, which takes a head and a coach; then OK stores.
  int editRuns = 0;
  gDescScript = [&](int, DlgDesc*) -> int {
    if (gOpened.back().templ == 107) {
      GetWorkComposition()->count = 0;
      SetSelFzg(Id(HEAD), 0);
      EXPECT_EQ(ComposeAppend(), 0);
      SetSelFzg(Id(COACH), 0);
      EXPECT_EQ(ComposeAppend(), 0);
      return 2;
    }
    return editRuns++ == 0 ? 120 : 2;
  };
  gBoxes.clear();
  EXPECT_EQ(EditZug(index), 0);
  SetZugDlgCreate(was);
  EXPECT_EQ(gBoxes, std::vector<int>{471});
  const int again = FindZugIndex(line_, 7);
  ASSERT_GE(again, 0);
  uint32_t pairs[2 * COMPOSE_MAX];
  ZugRec r{};
  ASSERT_EQ(GetZugDat(again, nullptr, nullptr, nullptr, nullptr, pairs, &r, COMPOSE_MAX, 1), 1);
  EXPECT_EQ(r.vehicleCount, 3u);  // the old composition, not the two new vehicles
  EXPECT_EQ(pairs[0], Id(HEAD));
}

//--- Separation

std::vector<int> gPositions;
int gSepResult = 0;
int FakeSeparate(uint32_t, uint32_t, int position, int, int, int, int) {
  gPositions.push_back(position);
  return gSepResult;
}

TEST_F(ZugSet, SeparationPositions) {
  ZugSeparateFn was = SetZugTrennenSeparate(FakeSeparate);
  ZugRec r{};
  r.vehicleCount = 3;
  struct Case {
    const wchar_t* typed;
    int sepResult;
    std::vector<int> boxes, positions;
    int result;
  } cases[] = {
      {L"-2", 0, {}, {-2}, 0},   {L"2", 0, {}, {2}, 0},    {L"1", 0, {}, {1}, 0},  {L"3", 0, {481}, {}, 1},
      {L"-3", 0, {481}, {}, 1},  {L"x", 0, {481}, {}, 1},  {L"0", 15, {484}, {0}, 1}, {L"1", 12, {482}, {1}, 1},
      {L"1", 17, {485}, {1}, 1}, {L"1", 20, {486}, {1}, 1},
  };
  for (const Case& c : cases) {
    gBoxes.clear();
    gPositions.clear();
    gSepResult = c.sepResult;
    int n = 0;
    gDescScript = [&](int, DlgDesc* d) -> int {
      if (n++ > 0) return 1;  // the reopened dialog is cancelled
      wcscpy(EditBuf(d, 140), c.typed);
      return 2;
    };
    EXPECT_EQ(ZugTrennenDlg(&r), c.result) << c.sepResult;
    EXPECT_EQ(gBoxes, c.boxes);
    EXPECT_EQ(gPositions, c.positions);
  }
  r.attrs = 4;  // never split: no dialog
  gOpened.clear();
  gBoxes.clear();
  EXPECT_EQ(ZugTrennenDlg(&r), 1);
  EXPECT_TRUE(gOpened.empty());
  EXPECT_EQ(gBoxes, std::vector<int>{480});
  SetZugTrennenSeparate(was);
}

TEST_F(ZugSet, SeparationShowsStoredPositionWhole) {
  ZugRec r{};
  r.vehicleCount = 3;
  for (int32_t stored : {-199, 70000, 2}) {
    r.splitPos = stored;
    std::wstring shown;
    gDescScript = [&](int, DlgDesc* d) -> int {
      shown = EditBuf(d, 140);
      return 1;
    };
    EXPECT_EQ(ZugTrennenDlg(&r), 1);
    EXPECT_EQ(shown, std::to_wstring(stored));
  }
}

TEST_F(ZugSet, HandQuestionStartsOnTheFollowedPart) {
  std::vector<int> focus;
  int answer = 120;
  gDescScript = [&](int, DlgDesc* d) -> int {
    focus.push_back(DlgItemAs<DlgCaptionItem>(d).focus);
    return answer;
  };
  EXPECT_EQ(AskZugHandTrennen(5, 5, 9, Id(HEAD), Id(COACH)), 5u);
  answer = 121;
  EXPECT_EQ(AskZugHandTrennen(9, 5, 9, Id(HEAD), Id(COACH)), 9u);
  answer = 122;
  EXPECT_EQ(AskZugHandTrennen(9, 5, 9, Id(HEAD), Id(COACH)), 0u);
  answer = 1;
  EXPECT_EQ(AskZugHandTrennen(9, 5, 9, Id(HEAD), Id(COACH)), 9u);
  EXPECT_EQ(focus, (std::vector<int>{120, 121, 121, 121}));
}

//--- A vehicle whose id has a low word of 0

/** The first vehicle of user set 0: id 0x80000000, whose low word is 0. */
class UserSetZero : public OptDlgTest {
 protected:
  static const uint32_t kId = 0x80000000u;
  void SetUp() override {
    OptDlgTest::SetUp();
    set_ = static_cast<FzgSetRec*>(calloc(1, sizeof(FzgSetRec)));
    set_->id = kId;
    FzgRec& f = set_->fzg[set_->count++];
    f.length = 40, f.index = 0, f.flags = 0x10;
    InsertFzgSatz(set_, 1);
    ASSERT_EQ(InitTileDCs(), 0);  // the cell tiles the vehicle pictures are drawn through
    savedSel_ = GetSelFzg(&savedTurn_);
    savedWork_ = *GetWorkComposition();
    GetWorkComposition()->count = 0;
  }
  void TearDown() override {
    SetFzgSatzList(set_->next);
    ResetFzgSatzCache();
    free(set_);
    FreeTileDCs();
    SetSelFzg(savedSel_, savedTurn_);
    *GetWorkComposition() = savedWork_;
    OptDlgTest::TearDown();
  }
  FzgSetRec* set_ = nullptr;
  uint32_t savedSel_ = 0;
  int savedTurn_ = 0;
  Composition savedWork_{};
};

// Its row in the composition dialog's list goes on past the vehicle to its count of uses, as every other row does.
TEST_F(UserSetZero, CompositionListRowShowsItsUses) {
  SetOptDlgRunner(WndRunner);
  int countInk = -1, w = 0;
  gWndScript = [&](HWND dlg) {
    std::unique_ptr<DibCanvas> c;
    w = DrawListItemInto(dlg, 590, 0, 17, &c);
    // From 4 pixels in: the vehicle pair in 17 columns, then " %4u" and the zoom letter.
    countInk = InkBesides(*c, 4 + 8 * 17, 4 + 8 * 24, 17, DlgColour(18));
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
  };
  EXPECT_EQ(ComposeZug(), 0);
  ASSERT_GT(w, 8 * 24);
  EXPECT_GT(countInk, 0) << "the count of uses and the zoom letter are drawn";
}

// The manual-control question after a split shows the vehicle of each part in its frame.
TEST_F(UserSetZero, HandSplitQuestionShowsTheVehicle) {
  SetOptDlgRunner(WndRunner);
  int ink = -1;
  gWndScript = [&](HWND dlg) {
    RECT f{};
    GetWindowRect(GetDlgItem(dlg, 288), &f);
    // The first text at the frame's top-left: the vehicle facing left in its first 64 pixels (inside the
    // frame's line), read from the screen once the dialog is on top there and painted.
    const POINT corners[2] = {{f.left, f.top}, {f.left + 63, f.top + 15}};
    const bool seen = WaitFor([&] {
      SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
      RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      PumpMessages(30);
      for (POINT p : corners)
        if (GetAncestor(WindowFromPoint(p), GA_ROOT) != dlg) return false;
      return true;
    }, 10000);
    if (seen) {
      const COLORREF bg = GetFarbeTN(9) & 0xFFFFFF;
      HDC screen = GetDC(nullptr);
      ink = 0;
      for (int y = f.top + 2; y < f.top + 14; y++)
        for (int x = f.left + 2; x < f.left + 62; x++) ink += (GetPixel(screen, x, y) & 0xFFFFFF) != bg;
      ReleaseDC(nullptr, screen);
    }
    SetWindowPos(dlg, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(122, BN_CLICKED), 0);
  };
  EXPECT_EQ(AskZugHandTrennen(5, 5, 9, kId, kId), 0u);
  ASSERT_GE(ink, 0) << "the dialog never stood on top to be read";
  EXPECT_GT(ink, 0) << "the vehicle is drawn, not a row of blanks";
}

//--- The edit dialog for real

TEST_F(ZugFields, EditDialogInDepotAndRunning) {
  const int index = MakeTrain(7, 3);
  ASSERT_GE(index, 0);
  SetOptDlgRunner(WndRunner);
  struct Seen {
    bool b120, b124, b127, b128, b130;
    std::wstring number, line;
  } seen{};
  gWndScript = [&](HWND dlg) {
    auto on = [&](int id) { return GetDlgItem(dlg, id) && IsWindowEnabled(GetDlgItem(dlg, id)) != 0; };
    seen.b120 = on(120), seen.b124 = on(124), seen.b127 = on(127), seen.b128 = on(128), seen.b130 = on(130);
    wchar_t buf[40];
    GetDlgItemTextW(dlg, 140, buf, 40);
    seen.number = buf;
    GetDlgItemTextW(dlg, 141, buf, 40);
    seen.line = buf;
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
  };
  EXPECT_EQ(EditZug(index), 0);
  ASSERT_FALSE(gOpened.empty());
  EXPECT_EQ(gOpened.back().templ, 106);
  EXPECT_TRUE(seen.b120);
  EXPECT_FALSE(seen.b124);
  EXPECT_FALSE(seen.b127);
  EXPECT_TRUE(seen.b130);
  EXPECT_EQ(seen.number, L"7");
  EXPECT_EQ(seen.line, L"S1");
  // Shown as running (the flags alone): the composition button is off, turning is on.
  ZugRec* t = ZugAtIndex(index);
  ASSERT_NE(t, nullptr);
  const uint32_t flags = t->flags;
  t->flags = 0;
  seen = Seen{};
  EXPECT_EQ(EditZug(index), 0);
  t->flags = flags;
  EXPECT_FALSE(seen.b120);
  EXPECT_TRUE(seen.b124);
}

// F5..F8 press buttons 127..130 only while they are enabled: in its depot a train is neither separated nor
// stopped by a key (127 and 128 are off there), while F8 opens its vehicle list (130 is on).
TEST_F(ZugFields, FunctionKeysPressOnlyEnabledButtons) {
  const int index = MakeTrain(7, 3);
  ASSERT_GE(index, 0);
  SetOptDlgRunner(WndRunner);
  int openings = 0;
  gWndScript = [&](HWND dlg) {
    if (openings++ == 0) {
      // F8 comes as a later message, which an already ended dialog never takes.
      for (WPARAM vk : {VK_F5, VK_F6}) SendMessageW(dlg, WM_USER + 2, vk, 0);
      PostMessageW(dlg, WM_USER + 2, VK_F8, 0);
      return;
    }
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
  };
  EXPECT_EQ(EditZug(index), 0);
  std::vector<int> templates;
  for (const Opened& o : gOpened) templates.push_back(o.templ);
  EXPECT_EQ(templates, (std::vector<int>{106, 114, 106}));
}

}  // namespace

namespace {

using namespace dlgfix;

std::vector<int> gAsked;
int gAskAnswer = MSG_YES;
int AnswerQuestions(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int question) {
  gBoxes.push_back(helpId - 50000);
  return question ? gAskAnswer : MSG_OK;
}

TEST_F(ZugFields, NewTrainFromTheCompositionDialog) {
  SetMsgBoxHooks(AnswerQuestions, nullptr);
  gAskAnswer = MSG_YES;
  MakeTrain(1);
  ZugDlgFields& f = *GetZugDlgFields();
  f.homeDepot[0] = 0;
  GetDlgComposition()->count = 0;
  // A working composition holding a vehicle no longer loaded is emptied when the dialog opens.
  Composition& w = *GetWorkComposition();
  w.count = 1;
  w.pairs[0] = 0x00E00011, w.pairs[1] = 0;
  std::wstring depotShown, numberShown;
  std::vector<int> templs;
  gDescScript = [&](int n, DlgDesc* d) -> int {
    templs.push_back(gOpened.back().templ);
    if (gOpened.back().templ == 107) {
      EXPECT_EQ(GetWorkComposition()->count, 0);
      SetSelFzg(Id(COACH), 0);
      return 2;  // OK on an empty composition: 467 appends the coach, 468 (no head) is answered Yes
    }
    if (n == 0) {
      depotShown = EditBuf(d, 142);
      numberShown = EditBuf(d, 140);
      wcscpy(EditBuf(d, 140), L"1");  // taken: 412
      return 121;
    }
    if (n == 2) return 2;
    wcscpy(EditBuf(d, 140), L"9");
    return 2;
  };
  CmdNewZug();
  EXPECT_EQ(depotShown, L"D:3");
  EXPECT_EQ(numberShown, L"2");  // the first free number of the line
  EXPECT_EQ(templs, (std::vector<int>{105, 107, 105, 105}));
  EXPECT_EQ(gBoxes, (std::vector<int>{467, 468, 412}));
  const int index = FindZugIndex(line_, 9);
  ASSERT_GE(index, 0);
  uint32_t pairs[2 * COMPOSE_MAX];
  ZugRec r{};
  ASSERT_EQ(GetZugDat(index, nullptr, nullptr, nullptr, nullptr, pairs, &r, COMPOSE_MAX, 1), 1);
  EXPECT_EQ(r.vehicleCount, 1u);
  EXPECT_EQ(pairs[0], Id(COACH));
  EXPECT_EQ(r.homeDepot, depot_);
  EXPECT_EQ(r.homeTrack, 3);
}

// Only OK and button 120 remember the new-train dialog's choices: after the composition the dialog shows them as
// the user left them, and a Cancel then gives the remembered ones back. OK remembers them even when its check
// fails and the dialog it reopens is cancelled.
TEST_F(ZugFields, NewTrainChoicesRememberedByOkOnly) {
  GetDlgComposition()->count = 0;  // OK is refused: no vehicles
  std::vector<std::pair<int, bool>> shown;  // home kind radio and check 473 at each opening of the dialog
  gDescScript = [&](int, DlgDesc* d) -> int {
    if (gOpened.back().templ != 105) return 1;  // the composition dialog, cancelled
    shown.emplace_back(CheckedRadio(d, 400, 402), Checked(d, 473));
    switch (shown.size()) {
      case 1:
        Choose(d, 400, 402, 402), Tick(d, 473, true);
        return 121;
      case 3:
        Choose(d, 400, 402, 401);
        return 2;
      default: return 1;
    }
  };
  CmdNewZug();  // chosen, composition, shown again, cancelled
  CmdNewZug();  // chosen, OK refused, cancelled
  CmdNewZug();
  const std::vector<std::pair<int, bool>> want = {{400, false}, {402, true}, {400, false}, {401, false}, {401, false}};
  EXPECT_EQ(shown, want);
  EXPECT_EQ(gBoxes, std::vector<int>{401});
}

// Cancel in the edit dialog leaves the choices that New train offers as they were; OK stores the edited train's.
TEST_F(ZugFields, EditCancelKeepsTheChoicesNewTrainOffers) {
  const int index = MakeTrain(7);
  ASSERT_GE(index, 0);
  ZugRec* t = ZugAtIndex(index);
  t->homeKind = 3, t->kind = 2, t->homeCategory = 4, t->category = 7, t->trackSystems = 4, t->attrs = 8 | 4;
  ZugDlgFields& f = *GetZugDlgFields();
  f.homeKindSel = 1, f.kindSel = 0, f.homeCatSel = 9, f.catSel = 1, f.trackSel = 1;
  f.check472 = true, f.check473 = false;
  std::vector<std::vector<int>> shown;  // the radios and checks New train offers
  int button = 1;
  gDescScript = [&](int, DlgDesc* d) -> int {
    if (gOpened.back().templ != 105) return button;
    shown.push_back({CheckedRadio(d, 400, 402), CheckedRadio(d, 403, 405), CheckedRadio(d, 406, 415),
                     CheckedRadio(d, 416, 425), CheckedRadio(d, 426, 428), Checked(d, 472), Checked(d, 473)});
    return 1;
  };
  EXPECT_EQ(EditZug(index), 0);
  CmdNewZug();
  button = 2;
  EXPECT_EQ(EditZug(index), 0);
  CmdNewZug();
  const std::vector<std::vector<int>> want = {{401, 403, 415, 417, 427, 1, 0}, {402, 404, 409, 422, 428, 0, 1}};
  EXPECT_EQ(shown, want);
}

// Turn on a train still on its depot track (started, waiting to set off) cannot turn it: a message says so, where
// nothing at all happened before. A train in the layout turns without one.
TEST_F(ZugFields, TurningATrainOnItsDepotTrackIsExplained) {
  SetMsgBoxHooks(AnswerQuestions, nullptr);
  const int index = MakeTrain(7);
  ASSERT_GE(index, 0);
  ZugRec* t = ZugAtIndex(index);
  t->homeDepot = (uint16_t)depot_;
  t->homeTrack = 3;
  ASSERT_EQ(DepartFromDepot(t, 0, 0, 0), 0);  // started from its home depot track
  ASSERT_TRUE(t->flags & ZF_DEPARTING);
  gDescScript = [](int, DlgDesc*) { return 124; };
  gBoxes.clear();
  EXPECT_EQ(EditZug(FindZugIndex(line_, 7)), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{477});
  EXPECT_TRUE(t->flags & ZF_DEPARTING);
}

// Delete answered No keeps the train, which was stored with its new number: the walk over the line's trains
// is told the number changed, so it starts again instead of passing over a train.
TEST_F(ZugFields, DeleteAnsweredNoStillReportsTheChangedNumber) {
  SetMsgBoxHooks(AnswerQuestions, nullptr);
  gAskAnswer = MSG_NO;
  const int index = MakeTrain(7);
  ASSERT_GE(index, 0);
  ZugRec* t = ZugAtIndex(index);
  t->homeDepot = (uint16_t)depot_;
  t->homeTrack = 3;
  ASSERT_EQ(DepartFromDepot(t, 0, 0, 0), 0);  // out of its depot: Delete asks first
  gDescScript = [](int, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), L"9");
    return 123;
  };
  gBoxes.clear();
  EXPECT_EQ(EditZug(FindZugIndex(line_, 7)), 2);
  EXPECT_EQ(gBoxes, std::vector<int>{473});
  EXPECT_GE(FindZugIndex(line_, 9), 0);
}

/** The stored note of train 7 of the fixture's line, empty without one. */
std::wstring NoteOf(uint32_t line) {
  const ZugRec* t = ZugAtIndex(FindZugIndex(line, 7));
  return t && t->note && t->noteLen >= 1 ? std::wstring(t->note) : std::wstring();
}

// The note button hands the note to the long-text editor whole: the editor counts the final 0 in the
// length it is given, so a length without it lost the note's last character.
TEST_F(ZugFields, NoteButtonEditsTheWholeNote) {
  const struct {
    const wchar_t *note, *typed, *stored;
  } kCases[] = {
      {L"Shuttle", L"Fast Shuttle", L"Fast Shuttle"},
      {L"X", L"X", L"X"},         // one character, confirmed as shown
      {L"Shuttle", L"  ", L""},   // only blanks: the note is dropped
      {nullptr, L"New", L"New"},  // no note yet
  };
  for (const auto& c : kCases) {
    const int index = MakeTrain(7, 3, c.note);
    ASSERT_GE(index, 0);
    std::wstring shown = L"?";
    int editRuns = 0;
    gDescScript = [&](int, DlgDesc* d) -> int {
      if (gOpened.back().templ == 51) {
        shown = EditBuf(d, 140);
        wcscpy(EditBuf(d, 140), c.typed);
        return 2;
      }
      return editRuns++ == 0 ? 129 : 2;  // the note, then OK
    };
    gBoxes.clear();
    EXPECT_EQ(EditZug(index), 0);
    EXPECT_EQ(shown, c.note ? c.note : L"") << "opened";
    EXPECT_EQ(NoteOf(line_), c.stored) << (c.note ? c.note : L"(none)");
    EXPECT_TRUE(gBoxes.empty());
    ZugClear();
  }
}

// A timed departure or trip on several single days is longer than the 26 characters its field once held:
// shown empty, the next OK deleted the entry. Opened in the real dialog and confirmed as shown, both stay.
TEST_F(ZugFields, EditDialogKeepsTimesOfManySingleDays) {
  const int index = MakeTrain(7, 3);
  ASSERT_GE(index, 0);
  const WeekTime dep = MakeWeekTime(1 | 2 | 8 | 16 | 64, 12, 30, 0), trip = MakeWeekTime(1 | 2 | 8 | 32 | 64, 6, 5, 0);
  ZugRec* t = ZugAtIndex(index);
  ASSERT_NE(t, nullptr);
  t->depTime[0] = dep, t->depDepot[0] = (uint16_t)depot_, t->depTrack[0] = 3;
  t->tripTime[2] = trip, t->tripDepot[2] = (uint16_t)depot_, t->tripTrack[2] = 3;
  SetOptDlgRunner(WndRunner);
  static std::wstring shownDep, shownTrip;
  shownDep.clear(), shownTrip.clear();
  gWndScript = [](HWND dlg) {
    wchar_t buf[128] = L"";
    GetDlgItemTextW(dlg, 145, buf, 128);
    shownDep = buf;
    GetDlgItemTextW(dlg, 147 + 4 * 2, buf, 128);
    shownTrip = buf;
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  EXPECT_EQ(EditZug(index), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{});
  wchar_t expect[64] = L"";
  ASSERT_EQ(TimeMaskText(dep, expect, 64, 0), 0);
  EXPECT_EQ(shownDep, expect) << "the dialog shows the whole time";
  ASSERT_EQ(TimeMaskText(trip, expect, 64, 0), 0);
  EXPECT_EQ(shownTrip, expect) << "the dialog shows the whole time";
  const ZugRec* after = ZugAtIndex(FindZugIndex(line_, 7));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->depTime[0], dep) << shownDep;
  EXPECT_EQ(after->depDepot[0], (uint16_t)depot_);
  EXPECT_EQ(after->tripTime[2], trip) << shownTrip;
  EXPECT_EQ(after->tripDepot[2], (uint16_t)depot_);
}

// Dwell times past their fields of four (an older file, a block text) are shown whole and stay as they are when the
// user leaves them: a train of kind 2, which takes a dwell out of range as 1, kept 1 for 12345 on an untouched OK.
TEST_F(ZugFields, UntouchedDwellTimesStayAsStored) {
  const int index = MakeTrain(7, 3);
  ASSERT_GE(index, 0);
  ZugRec* t = ZugAtIndex(index);
  ASSERT_NE(t, nullptr);
  t->kind = t->homeKind = 2;
  t->dwellMin = 12345, t->dwellMax = 20000;
  SetOptDlgRunner(WndRunner);
  static std::wstring shown;
  shown.clear();
  gWndScript = [](HWND dlg) {
    wchar_t buf[32] = L"";
    GetDlgItemTextW(dlg, 170, buf, 32);
    shown = buf;
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  EXPECT_EQ(EditZug(index), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{});
  EXPECT_EQ(shown, L"12345");
  const ZugRec* after = ZugAtIndex(FindZugIndex(line_, 7));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->dwellMin, 12345);
  EXPECT_EQ(after->dwellMax, 20000);
}

// The dialogs' own start buttons say why a train did not leave, as the start command does.
TEST_F(ZugFields, StartButtonsTellADepotTrackOfAnotherSystem) {
  SetMsgBoxHooks(AnswerQuestions, nullptr);
  Composition& c = *GetDlgComposition();
  c.count = 1;
  c.pairs[0] = Id(HEAD), c.pairs[1] = 0x10;
  GetZugDlgFields()->trackSel = 1;  // a tram on a depot track of another system
  gDescScript = [](int n, DlgDesc*) { return n == 0 ? 120 : 1; };  // create and start
  gBoxes.clear();
  CmdNewZug();
  EXPECT_EQ(gBoxes, std::vector<int>{469});
  const int index = FindZugIndex(line_, 0);  // the line's only train
  ASSERT_GE(index, 0);
  EXPECT_TRUE(ZugAtIndex(index)->flags & ZF_IN_DEPOT);

  gDescScript = [](int, DlgDesc*) { return 122; };  // start, from the edit dialog
  gBoxes.clear();
  EXPECT_EQ(EditZug(index), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{469});
  EXPECT_TRUE(ZugAtIndex(index)->flags & ZF_IN_DEPOT);
}

}  // namespace

namespace {

using namespace dlgfix;

/** Pairs of visible controls of the dialog whose rectangles overlap (group frames and the strip frame aside). */
std::vector<std::string> Overlaps(HWND dlg) {
  struct Ctl {
    int id;
    RECT r;
  };
  std::vector<Ctl> ctls;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    RECT r;
    GetWindowRect(c, &r);
    ctls.push_back({GetDlgCtrlID(c), r});
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < ctls.size(); i++)
    for (size_t j = i + 1; j < ctls.size(); j++) {
      RECT x;
      if (IntersectRect(&x, &ctls[i].r, &ctls[j].r))
        out.push_back(std::to_string(ctls[i].id) + "/" + std::to_string(ctls[j].id));
    }
  return out;
}

TEST_F(ZugFields, TrainDialogControlsDoNotOverlap) {
  const int index = MakeTrain(7, 3);
  ASSERT_GE(index, 0);
  SetOptDlgRunner(WndRunner);
  std::vector<std::string> seen;
  gWndScript = [&](HWND dlg) {
    seen = Overlaps(dlg);
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
  };
  EditZug(index);
  EXPECT_TRUE(seen.empty()) << ::testing::PrintToString(seen);
  seen = {"not run"};
  CmdNewZug();
  EXPECT_TRUE(seen.empty()) << ::testing::PrintToString(seen);
  for (int templ : {107, 121, 122}) {
    seen = {"not run"};
    OptDesc d;
    d.Caption(19440, 0, -1);
    RunOptDialog(nullptr, templ, DlgF_Einfach, d.get());
    EXPECT_TRUE(seen.empty()) << templ << ::testing::PrintToString(seen);
  }
}

}  // namespace
