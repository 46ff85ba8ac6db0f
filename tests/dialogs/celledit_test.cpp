// What a click, a double click and the edit commands open at the cursor, with recorded editors and
// scripted dialogs; the choice lists of the form dialogs; what the symbol and empty-cell dialogs store;
// and the symbol dialog once on the screen.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "dialogs/dlg_cell.h"
#include "dialogs/dlg_wei.h"
#include "dlg_fix.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/info.h"
#include "objects/lfst.h"
#include "objects/log.h"
#include "objects/prell.h"
#include "network/rp.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "dialogs/celledit.h"
#include "views/palette.h"
#include "views/place.h"
#include "views/poshist.h"
#include "views/testwin.h"

namespace {

using namespace dlgfix;

// The fakes and hooks below push a name here as they run, so one comparison with a list checks
// which of them ran, how often and in what order.
std::vector<std::string> gCalls;  // editors and dialogs opened, in order
int gAnswer = MSG_NO;             // the answer of every question box

int AnswerBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  // The number kept is the help id less 50000, so the box with help id 50531 stands in gBoxes as
  // 531, the form that the expectations use.
  gBoxes.push_back(helpId - 50000);
  return gAnswer;
}

// The two switch fakes leave this alone, and Reset does not clear it, so a test that reads it sets
// it to 0 first.
uint32_t gEditedCode = 0;  // the code the last element editor was given
// Each use defines a function that logs the editor's name, keeps the code and returns 0. It fits
// the editors that take three coordinates and a code; the switch editors take more arguments and
// need a settable answer, so they are written out below.
#define FAKE_EDITOR(name)                                   \
  int Fake##name(int, int, int, uint32_t code) {            \
    gCalls.push_back(#name);                                \
    gEditedCode = code;                                     \
    return 0;                                               \
  }
FAKE_EDITOR(EditHst)
FAKE_EDITOR(EditLfst)
FAKE_EDITOR(EditTp)
FAKE_EDITOR(EditDwx)
FAKE_EDITOR(EditPrell)
FAKE_EDITOR(EditSoundP)
FAKE_EDITOR(EditSigElem)
FAKE_EDITOR(EditRp)
FAKE_EDITOR(EditDepGl)
#undef FAKE_EDITOR
int gWeiAnswer = 0;  // what the switch dialogs answer; the answers that tell of a deleted switch delete it
// A simple switch is stored as part 0 and a multi-part one as parts 1 to 4, so trying all five
// numbers removes either kind. The results of DelWei are ignored because some of these parts are
// missing for either kind.
void DelWeiCell(int x, int y, int z) {
  for (int p = 0; p <= 4; p++) DelWei(x, y, z, p);
}
int FakeEditWei(int x, int y, int z, uint32_t, uint32_t, int) {
  gCalls.push_back("EditWei");
  // Answer 3 tells the caller that the switch is gone, so the record is really removed first;
  // otherwise the store would contradict the answer. In the multi-part fake below, answer 1 has
  // this role.
  if (gWeiAnswer == 3) DelWeiCell(x, y, z);
  return gWeiAnswer;
}
int FakeEditWeiMulti(int x, int y, int z, uint32_t, uint32_t) {
  gCalls.push_back("EditWeiMulti");
  if (gWeiAnswer == 1) DelWeiCell(x, y, z);
  return gWeiAnswer;
}
// The initialisers go to the members of PlaceEditors by position, so their order must follow the
// struct. Two editors of the same function type put in the wrong order would still compile and log
// the wrong name.
const PlaceEditors kFakes = {FakeEditHst,   FakeEditLfst,   FakeEditTp,       FakeEditDwx,
                             FakeEditPrell, FakeEditSoundP, FakeEditSigElem,  FakeEditWei,
                             FakeEditWeiMulti, FakeEditRp,  FakeEditDepGl};

struct Grafik {
  int code, state, block, zoom, variant;
};
std::vector<Grafik> gGrafik;
const CellEditHooks kEditFakes = {
    [](int, int, int) { gCalls.push_back("train"); },
    [](int, int, int) { gCalls.push_back("log point"); },
    [](int code, int state, int block, int zoom, int variant) {
      gCalls.push_back("graphic");
      gGrafik.push_back({code, state, block, zoom, variant});
    }};
// The first hook runs for the info-text button 103, the second for button 120 of a user symbol.
// Both just log and return 0, so Templates() lists no dialogs of theirs.
const CellDlgHooks kDlgFakes = {[](int, int, int, int) {
                                  gCalls.push_back("info");
                                  return 0;
                                },
                                []() {
                                  gCalls.push_back("replace");
                                  return 0;
                                }};

const int W = 2;             // the window slot the tests use
const int X = 110, Y = 110;  // the cursor cell

/** The first track or element code below the graphic symbols that the predicate picks; 0xC000 none. */
uint32_t FirstCode(bool (*pick)(uint32_t)) {
  // Counting up from 0 gives the lowest match. No match gives the value of an empty cell, which is
  // what the ASSERT_NE checks against CC_EMPTY look for.
  for (uint32_t c = 0; c < CC_GRAFIK; ++c)
    if (pick(c)) return c;
  return CC_EMPTY;
}
bool IsStop(uint32_t c) { return IsHstSym(c, nullptr, nullptr) != 0; }
// Kind 1 is the switch that EditWei handles, and kinds from 3 up go to EditWeiMulti. Kind 0 is no
// switch, and kind 2 is picked by neither predicate.
bool IsSimpleSwitch(uint32_t c) { return WeiCodeKind((CellCode)c) == 1; }
bool IsMultiSwitch(uint32_t c) { return WeiCodeKind((CellCode)c) >= 3; }
// The second condition leaves out codes that count as a switch too, so that the code found can be
// expected to open EditSigElem.
bool IsSignal(uint32_t c) { return SigElemType((CellCode)c) != 0 && WeiCodeKind((CellCode)c) == 0; }
/** Track the dispatch gives to the plain-cell dialog: no element, no elevated track, no form choices. */
bool IsPlainTrack(uint32_t c) {
  const uint32_t t = c & CC_KIND_MASK;
  // These ranges cover the codes with a choice of forms that FormChoices tries: crossings at 0 to
  // 3, 160 to 167 and 256 to 263, track ends at 24 to 31 and from 496 up. A track end such as 500
  // is left out here because EditTrackForm offers a dialog for it.
  if (t <= 3 || (t >= 24 && t <= 31) || (t >= 160 && t <= 167) || (t >= 256 && t <= 263) || t >= 496) return false;
  if (GetElevClass(c) || IsElevCompanion(c) || IsDepGlSym(c) || WeiCodeKind((CellCode)c) || SigElemType((CellCode)c))
    return false;
  // The seven symbol tests share one signature, so a single loop can ask them in turn; one yes is
  // enough to rule the code out.
  for (int (*is)(uint32_t, int*, int*) : {IsHstSym, IsLfstSym, IsTpSym, IsDwxSym, IsPrellSym, IsSoundPSym, IsRpSym})
    if (is(c, nullptr, nullptr)) return false;
  return true;
}

// Fixture for commands on one cell. SetUp saves the settings that the tested code changes, empties
// the stores, puts the fakes in place and opens a view with its cursor on the cell; TearDown takes
// the fakes out and gives the settings back. ClearModules does not touch the raster, so tests that
// place several codes call NetzClear themselves.
class CellEdit : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    ASSERT_EQ(0, NetzInit());
    kept_.Keep();
    ASSERT_EQ(0, SigInit());
    WeiInit();
    LogInit();
    ClearModules();
    joinOn_ = GetCurSigAnl(&joinAnl_);
    // Automatic joining starts switched off. With it on, a double click on a signal would open
    // dialog 186 first, as the signal test below shows.
    SetCurSigAnl(0, 0);
    // Storing a symbol moves the palette row, and storing an elevated form changes GetBauformTunn,
    // so both are read here and written back in TearDown.
    group_ = GetPaletteRow(&row_, &style_, &variant_);
    form_ = GetBauformTunn();
    SetMsgBoxHooks(AnswerBox, nullptr);
    SetPlaceEditors(&kFakes);
    SetCellEditHooks(&kEditFakes);
    SetCellDlgHooks(&kDlgFakes);
    active_ = GetActiveView();
    OpenCursorView(W, X, Y);
    gCalls.clear(), gGrafik.clear();
    gAnswer = MSG_NO;
    // Comes last, so that IsModified() later tells about the test's own actions and not about this
    // preparation.
    ClearModified();
  }
  void TearDown() override {
    // The pointer is cleared straight after the delete, so that no later step of the teardown
    // finds an array that is gone.
    delete[] GetEditView(W)->history;
    GetEditView(W)->history = nullptr;
    SetActiveView(active_);
    SetPlaceEditors(nullptr);
    SetCellEditHooks(nullptr);
    SetCellDlgHooks(nullptr);
    SetCurSigAnl(joinOn_, joinAnl_);
    SetPaletteRow(group_, row_, style_, variant_);
    SetBauformTunn(form_);
    ClearModules();
    kept_.Restore();
    ClearModified();
    OptDlgTest::TearDown();
  }
  // Runs at both ends of a test: before it for an empty start, and after it so that no record
  // reaches the next test.
  static void ClearModules() {
    HstClear(), LfstClear(), TpClear(), DwxClear(), PrellClear(), SoundPClear(), RpClear(), WeiClear(), SigClear();
    DepClear(), LogClear(), InfoClear();
  }
  // Forgets what was recorded, between two cases of one test. Dropping the script matters because
  // several scripts capture locals of the loop body by reference, and those are gone once the case
  // ends. The raster, the element stores, the modified flag and gAnswer stay as they are.
  void Reset() {
    gCalls.clear(), gBoxes.clear(), gOpened.clear(), gGrafik.clear();
    gDescScript = nullptr;
  }
  static void PutLogPoint() {
    wchar_t name[] = L"Gate";
    ASSERT_EQ(SetLogPunkt(X, Y, 0, 0, nullptr, 0, name, LOGF_ENTER), 0);
  }
  // Reduces the openings to their template numbers, in the order of opening. An empty result shows
  // that no dialog came up.
  std::vector<int> Templates() const {
    std::vector<int> t;
    for (const Opened& o : gOpened) t.push_back(o.templ);
    return t;
  }

  KeptViews kept_;
  int joinOn_ = 0, group_ = 0, row_ = 0, style_ = 1, variant_ = 0, form_ = 0, active_ = -1;
  uint32_t joinAnl_ = 0;
};

TEST_F(CellEdit, WhatEachClickOpens) {
  const uint32_t track = FirstCode(IsPlainTrack), stop = FirstCode(IsStop);
  ASSERT_NE(track, CC_EMPTY);
  ASSERT_NE(stop, CC_EMPTY);
  // Flags 5 and 6 are the single click without and with Ctrl, 1 and 2 the double click without and
  // with Ctrl; 2 serves the edit command too. A single click without Ctrl asks about a log point
  // first. The Ctrl double click passes over it, so the Yes prepared in that row is not asked for
  // and the stop's editor opens.
  struct Case {
    const char* what;
    // The value 0xBF05 puts a train's marker in the raster without any train record behind it; the
    // train hook is called all the same.
    uint32_t cell;
    bool logPoint;
    int flags, answer;
    std::vector<std::string> calls;
    std::vector<int> boxes, dialogs;
  } cases[] = {
      {"click on plain track", track, false, 5, MSG_NO, {}, {}, {}},
      {"click on a train", 0xBF05, false, 5, MSG_NO, {"train"}, {}, {}},
      {"click on a log point, No", stop, true, 5, MSG_NO, {"EditHst"}, {531}, {}},
      {"click on a log point, Yes", stop, true, 5, MSG_YES, {"log point"}, {531}, {}},
      {"click on a log point, Cancel", stop, true, 5, MSG_CANCEL, {}, {531}, {}},
      {"Ctrl click on a train", 0xBF05, false, 6, MSG_NO, {}, {}, {}},
      {"Ctrl click on a log point", stop, true, 6, MSG_NO, {}, {}, {}},
      {"double click on a stop", stop, false, 1, MSG_NO, {"EditHst"}, {}, {}},
      {"double click on a train", 0xBF05, false, 1, MSG_NO, {"train"}, {}, {}},
      {"double click on plain track", track, false, 1, MSG_NO, {}, {}, {7}},
      {"Ctrl double click on a log point", stop, true, 2, MSG_YES, {"EditHst"}, {}, {}},
      {"edit command on an empty cell", CC_EMPTY, false, 2, MSG_NO, {}, {}, {10}},
  };
  for (const Case& c : cases) {
    Reset();
    // A log point left from the row before would raise question 531 again, and Reset leaves the
    // raster and the log store alone.
    NetzClear();
    LogClear();
    if (c.cell != CC_EMPTY) {
      ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)c.cell), 1);
    }
    if (c.logPoint) PutLogPoint();
    gAnswer = c.answer;
    EditObjAtCursor(c.flags);
    EXPECT_EQ(gCalls, c.calls) << c.what;
    EXPECT_EQ(gBoxes, c.boxes) << c.what;
    EXPECT_EQ(Templates(), c.dialogs) << c.what;
  }
}

// The two ways in treat a reserved switch differently: flags 2 raise box 534 and end, while flags
// 1 open dialog 5, whose button 120 takes the reservation off the code. Neither reaches EditWei
// while CC_FLAG is set.
TEST_F(CellEdit, ReservedSwitchRefusesItsDialogAndOffersTheRelease) {
  const uint32_t sw = FirstCode(IsSimpleSwitch);
  ASSERT_NE(sw, CC_EMPTY);
  const CellCode reserved = (CellCode)(sw | CC_FLAG);
  ASSERT_EQ(SetNetz(X, Y, 0, reserved), 1);
  EditObjAtCursor(2);
  EXPECT_EQ(gBoxes, std::vector<int>{534});
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(GetNetz(X, Y, 0), reserved);

  // The order of the rows counts. The cell is not set again between them, so the two answers that
  // keep the reservation come first, and 120 comes last because it releases the switch for the
  // final step of the test.
  struct Case {
    int answer;
    CellCode after;
    int modified;
  } cases[] = {{2, reserved, 0}, {1, reserved, 0}, {120, (CellCode)sw, 1}};
  for (const Case& c : cases) {
    Reset();
    ClearModified();
    std::wstring message;
    gDescScript = [&](int, DlgDesc* d) {
      const DlgCaptionItem cap = DlgItemAs<DlgCaptionItem>(d);
      EXPECT_EQ(cap.help, 50532);
      message = DlgItemAs<DlgTextStrItem>(DlgFindItem(d, 190)).text;
      return c.answer;
    };
    EditObjAtCursor(1);
    EXPECT_EQ(Templates(), std::vector<int>{5}) << c.answer;
    EXPECT_EQ(message, std::wstring(GetText(2325)) + L" " + GetText(2326)) << c.answer;
    EXPECT_TRUE(gCalls.empty()) << c.answer;
    EXPECT_EQ(GetNetz(X, Y, 0), c.after) << c.answer;
    EXPECT_EQ(IsModified(), c.modified) << c.answer;
  }
  Reset();
  EditObjAtCursor(1);  // released: the switch's own dialog now
  EXPECT_EQ(gCalls, std::vector<std::string>{"EditWei"});
}

TEST_F(CellEdit, ReleasedClickPastALogPointStillKeepsAReservedSwitchShut) {
  const uint32_t sw = FirstCode(IsSimpleSwitch), stop = FirstCode(IsStop);
  ASSERT_NE(sw, CC_EMPTY);
  ASSERT_NE(stop, CC_EMPTY);
  // A click answered "No" at the log point goes on to the element: a reserved switch refuses, a reserved
  // stop opens with its own code.
  struct Case {
    // Traced for the switch: the click raises 531, the answer No passes it on to the element, and
    // the reservation raises 534, so no editor is called. For the stop the same No leads straight
    // to EditHst.
    uint32_t code;
    std::vector<std::string> calls;
    std::vector<int> boxes;
  } cases[] = {{sw, {}, {531, 534}}, {stop, {"EditHst"}, {531}}};
  for (const Case& c : cases) {
    Reset();
    NetzClear();
    LogClear();
    const CellCode reserved = (CellCode)(c.code | CC_FLAG);
    ASSERT_EQ(SetNetz(X, Y, 0, reserved), 1);
    PutLogPoint();
    gAnswer = MSG_NO;
    gEditedCode = 0;
    EditObjAtCursor(5);
    EXPECT_EQ(gCalls, c.calls) << c.code;
    EXPECT_EQ(gBoxes, c.boxes) << c.code;
    EXPECT_TRUE(gOpened.empty()) << c.code;
    if (!c.calls.empty()) {
      // The editor gets the bare code although the raster holds it with CC_FLAG.
      EXPECT_EQ(gEditedCode, c.code);
    }
    EXPECT_EQ(GetNetz(X, Y, 0), reserved) << c.code;
  }
}

// The cell ends as a whole switch or as none: a switch its dialog deleted (3, or 1 for the multi-part one), and a
// symbol without a record whose dialog of a new switch was left without one (0), leave an empty cell.
TEST_F(CellEdit, ASwitchItsDialogDeletedLeavesAnEmptyCell) {
  const uint32_t simple = FirstCode(IsSimpleSwitch), multi = FirstCode(IsMultiSwitch);
  ASSERT_NE(simple, CC_EMPTY);
  ASSERT_NE(multi, CC_EMPTY);
  // Each kind of switch is tried with a deleting answer, with one that keeps it, and without a
  // record. Answer 1 shows why the kind matters: it leaves a simple switch in place but means
  // deletion for the multi-part one.
  const struct {
    uint32_t code;
    bool record;  // the switch's record stands at the cell
    int answer;
    bool cleared;
  } kCases[] = {{simple, true, 3, true}, {simple, true, 1, false}, {simple, false, 0, true},
                {multi, true, 1, true},  {multi, true, 2, false},  {multi, false, 0, true}};
  for (const auto& c : kCases) {
    const std::string what = std::to_string(c.code) + " " + std::to_string(c.answer);
    Reset();
    NetzClear();
    WeiClear();
    ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)c.code), 1);
    // Taken from the symbol, so that the record made below agrees with the code in the raster.
    // Part 0 gets all four directions; parts 1 to 4 get the first three and 0 in place of the
    // last.
    uint32_t d[4];
    ASSERT_EQ(WeiCodeDirs((CellCode)c.code, &d[0], &d[1], &d[2], &d[3]), 0);
    const std::vector<int> parts = !c.record ? std::vector<int>{} : c.code == multi ? std::vector<int>{1, 2, 3, 4}
                                                                                     : std::vector<int>{0};
    for (int p : parts) ASSERT_EQ(AddWei(X, Y, 0, 0, d[0], d[1], d[2], p ? 0 : d[3], 1, 1, p), 0) << what;
    // SetNetz and AddWei belong to the preparation, so the mark is wiped before the command runs.
    // A cleared cell must then set it anew, and a kept one must not.
    ClearModified();
    gWeiAnswer = c.answer;
    EditObjAtCursor(2);
    EXPECT_EQ(GetNetz(X, Y, 0), c.cleared ? (CellCode)CC_EMPTY : (CellCode)c.code) << what;
    EXPECT_EQ(IsModified(), c.cleared ? 1 : 0) << what;
  }
  // SetUp does not reset this global, so it goes back to 0 for the tests that follow.
  gWeiAnswer = 0;
}

// A switch symbol whose record is missing (a layout file that dropped it) opens the real dialog of a new switch:
// Cancel takes the symbol away, a type chosen makes the switch whole.
TEST_F(CellEdit, ASwitchSymbolWithoutItsRecordEndsWholeOrEmpty) {
  const uint32_t simple = FirstCode(IsSimpleSwitch);
  ASSERT_NE(simple, CC_EMPTY);
  // Just the simple switch gets its real editor; the other members stay fakes.
  PlaceEditors real = kFakes;
  real.wei = EditWei;
  SetPlaceEditors(&real);
  for (int button : {1, 120}) {  // Cancel in the type chooser; its first type
    Reset();
    NetzClear();
    WeiClear();
    ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)simple), 1);
    gDescScript = [button](int, DlgDesc*) { return button; };
    EditObjAtCursor(2);
    EXPECT_EQ(Templates(), std::vector<int>{30}) << button;
    const WeiRec* r = FindWeiAt(X, Y, 0, -1);
    if (button == 1) {
      EXPECT_EQ(GetNetz(X, Y, 0), (CellCode)CC_EMPTY);
      EXPECT_EQ(r, nullptr);
    } else {
      EXPECT_EQ(GetNetz(X, Y, 0), (CellCode)simple);
      ASSERT_NE(r, nullptr);
      // The first type offered is number 1, and as a simple switch it is stored as part 0.
      EXPECT_EQ(r->typ, 1);
      EXPECT_EQ(r->part, 0);
    }
  }
  SetPlaceEditors(&kFakes);
}

// Under a train the same answers leave the train's marker in the raster and the switch symbol as the code the train
// covers: the train stays drawn and holds its cell with the switch under it, and leaving gives the symbol back.
TEST_F(CellEdit, ASwitchLeftWithoutItsRecordUnderATrainStaysUnderTheTrain) {
  const uint32_t simple = FirstCode(IsSimpleSwitch), multi = FirstCode(IsMultiSwitch);
  // These are the rows of the test without a train that end in an empty cell, less the multi-part
  // switch without a record.
  const struct {
    uint32_t code;
    bool record;
    int answer;
  } kCases[] = {{simple, true, 3}, {simple, false, 0}, {multi, true, 1}};
  for (const auto& c : kCases) {
    const std::string what = std::to_string(c.code) + " " + std::to_string(c.answer);
    Reset();
    NetzClear();
    WeiClear();
    // Placed with CC_FLAG, as on a way reserved for the train, so that the test can tell whether
    // the flag survives in the covered code as well.
    ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)(c.code | CC_FLAG)), 1);
    uint32_t d[4];
    ASSERT_EQ(WeiCodeDirs((CellCode)c.code, &d[0], &d[1], &d[2], &d[3]), 0);
    const std::vector<int> parts = !c.record ? std::vector<int>{} : c.code == multi ? std::vector<int>{1, 2, 3, 4}
                                                                                     : std::vector<int>{0};
    for (int p : parts) ASSERT_EQ(AddWei(X, Y, 0, 0, d[0], d[1], d[2], p ? 0 : d[3], 1, 1, p), 0) << what;
    // A train with its head at the cursor; the second entry of its cells lies one to the left. It
    // is inserted and counted first, and StampZugMarks then writes its marker over the switch.
    ZugRec* t = AllocZug(1, 1, X, Y, 0);
    ASSERT_NE(t, nullptr);
    t->number = 1;
    t->flags = 0;
    ZugCells(t)[0].saved = 1;
    ZugCells(t)[1].x = X - 1;
    ASSERT_EQ(InsertZug(t), 0);
    SetZugCount(1);
    StampZugMarks(1);
    const CellCode marker = GetNetz(X, Y, 0);
    ASSERT_GE(marker, (CellCode)CC_ZUG_FIRST) << what;
    gWeiAnswer = c.answer;
    EditObjAtCursor(2);
    EXPECT_EQ(gCalls.size(), 1u) << what;
    EXPECT_EQ(GetNetz(X, Y, 0), marker) << what;
    EXPECT_EQ(FindZugAtCell(X, Y, 0, nullptr, marker), t) << what;
    // The raster shows the marker, so the code beneath has to be asked for through the train.
    EXPECT_EQ(GetZugCellCode(X, Y, 0, marker), (CellCode)(c.code | CC_FLAG)) << what;
    UnstampZugMarks();  // the train leaves: the cell is the switch symbol again
    EXPECT_EQ(GetNetz(X, Y, 0), (CellCode)(c.code | CC_FLAG)) << what;
    // Frees the train so that the next row can insert its own and set the count to 1 again.
    FreeAllZug();
  }
  gWeiAnswer = 0;
  NetzClear();
}

// With joining off the double click goes straight to the element. With it on, dialog 186 asks
// first: 120 opens the element and keeps the installation, 3 sets the current installation to 0
// without opening an editor, and 1 changes nothing.
TEST_F(CellEdit, SignalElementAsksAboutTheCurrentInstallation) {
  const uint32_t sig = FirstCode(IsSignal);
  ASSERT_NE(sig, CC_EMPTY);
  ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)sig), 1);
  EditObjAtCursor(1);  // automatic joining off: straight to the element
  EXPECT_EQ(gCalls, std::vector<std::string>{"EditSigElem"});
  EXPECT_TRUE(gOpened.empty());

  const uint32_t anl = NewSigAnl(0, 1);
  ASSERT_NE(anl, 0u);
  struct Case {
    int answer;
    std::vector<std::string> calls;
    uint32_t current;
  } cases[] = {{3, {}, 0}, {120, {"EditSigElem"}, anl}, {1, {}, anl}};
  for (const Case& c : cases) {
    Reset();
    // Set for each row, since answer 3 leaves the current installation at 0. Joining itself stays
    // on after all three answers.
    SetCurSigAnl(1, anl);
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_EQ(DlgItemAs<DlgCaptionItem>(d).textId, 2332u);
      EXPECT_EQ(DlgItemAs<DlgCaptionItem>(d).help, 50503);
      return c.answer;
    };
    EditObjAtCursor(1);
    EXPECT_EQ(Templates(), std::vector<int>{186}) << c.answer;
    EXPECT_EQ(gCalls, c.calls) << c.answer;
    // The start value 99 is expected by none of the rows, so a call that wrote nothing would be
    // noticed.
    uint32_t cur = 99;
    EXPECT_EQ(GetCurSigAnl(&cur), 1) << c.answer;
    EXPECT_EQ(cur, c.current) << c.answer;
  }
}

// Under a train the code it covers carries its reservation flag; the element's own dialog opens all the
// same, with the code as the element has it.
TEST_F(CellEdit, UnderATrainOnItsReservedWayTheElementsDialogOpens) {
  const uint32_t sig = FirstCode(IsSignal);
  ASSERT_NE(sig, CC_EMPTY);
  // One code has an editor of its own; the other is a graphic symbol, which opens dialog 6
  // instead. Flags 2 refuse a reserved switch in the open, but here the flag on the covered code
  // must not stop the dialog.
  struct Case {
    uint32_t covered;
    std::vector<std::string> calls;
    std::vector<int> dialogs;
  } cases[] = {{sig, {"EditSigElem"}, {}}, {CC_GRAFIK + 7, {}, {6}}};
  for (const Case& c : cases) {
    Reset();
    NetzClear();
    ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)(c.covered | CC_FLAG)), 1);
    ZugRec* t = AllocZug(1, 1, X, Y, 0);
    ASSERT_NE(t, nullptr);
    t->number = 1;
    t->flags = 0;  // out of its depot
    ZugCells(t)[0].saved = 1;  // the stamp takes what lies under it
    ZugCells(t)[1].x = X - 1;
    ASSERT_EQ(InsertZug(t), 0);
    SetZugCount(1);
    StampZugMarks(1);
    ASSERT_GE(GetNetz(X, Y, 0), (uint32_t)CC_ZUG_FIRST);
    ASSERT_EQ(GetZugCellCode(X, Y, 0, (CellCode)GetNetz(X, Y, 0)), c.covered | CC_FLAG);
    gEditedCode = 0;
    EditObjAtCursor(2);
    EXPECT_EQ(gCalls, c.calls) << c.covered;
    EXPECT_EQ(Templates(), c.dialogs) << c.covered;
    if (!c.calls.empty()) {
      EXPECT_EQ(gEditedCode, c.covered);
    }
    FreeAllZug();
  }
  NetzClear();
}

/** The choices a form dialog offers for a cell code, and the one preselected. */
struct Offer {
  std::vector<uint32_t> codes;
  // Stays -1 when the dialog did not open, which the ASSERT_GE in FormChoices catches before the
  // index is used.
  int index = -1;
};
Offer Offered(DlgDesc* d) {
  Offer o;
  const DlgPreviewSelItem p = DlgItemAs<DlgPreviewSelItem>(DlgFindItem(d, 340));
  o.codes.assign(p.entries, p.entries + p.count);
  o.index = p.index;
  return o;
}

TEST_F(CellEdit, FormChoices) {
  // For 219 the remainder by 8 is 3, so the five forms step by 8 from 216 + 3 to 248 + 3; for 232
  // it is 0, which adds the end forms 208 to 210. The track end 26 is 24 + 2 and is joined by 496
  // + 2 and 504 + 2. Rows from one set, such as 0 and 163, get the same list in the same order,
  // and just the preselection moves.
  struct Case {
    uint32_t code;
    int templ;
    std::vector<uint32_t> offered;
  } cases[] = {
      // elevated track, class 1: low bits not 0 give the five forms only
      {0x1000 + 219, 8, {0x1000 + 219, 0x1000 + 227, 0x1000 + 235, 0x1000 + 243, 0x1000 + 251}},
      {0x1000 + 232, 8, {0x1000 + 216, 0x1000 + 224, 0x1000 + 232, 0x1000 + 240, 0x1000 + 248, 0x1000 + 208,
                         0x1000 + 209, 0x1000 + 210}},
      // class 2 (an end form) offers all eight
      {0x1000 + 209, 8, {0x1000 + 216, 0x1000 + 224, 0x1000 + 232, 0x1000 + 240, 0x1000 + 248, 0x1000 + 208,
                         0x1000 + 209, 0x1000 + 210}},
      // track ends
      {0x1000 + 26, 9, {0x1000 + 26, 0x1000 + 498, 0x1000 + 506}},
      {0x1000 + 500, 9, {0x1000 + 28, 0x1000 + 500, 0x1000 + 508}},
      // crossings: four, or eight from base low bits 1
      {0x1000 + 0, 9, {0x1000 + 0, 0x1000 + 162, 0x1000 + 163, 0x1000 + 256}},
      {0x1000 + 163, 9, {0x1000 + 0, 0x1000 + 162, 0x1000 + 163, 0x1000 + 256}},
      {0x1000 + 258, 9, {0x1000 + 2, 0x1000 + 164, 0x1000 + 165, 0x1000 + 258}},
      {0x1000 + 167, 9, {0x1000 + 3, 0x1000 + 166, 0x1000 + 167, 0x1000 + 259}},
      {0x1000 + 261, 9, {0x1000 + 1, 0x1000 + 160, 0x1000 + 161, 0x1000 + 257, 0x1000 + 260, 0x1000 + 261,
                         0x1000 + 262, 0x1000 + 263}},
  };
  for (const Case& c : cases) {
    Reset();
    NetzClear();
    ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)c.code), 1);
    Offer seen;
    gDescScript = [&](int, DlgDesc* d) {
      seen = Offered(d);
      return 1;
    };
    if (c.templ == 8) {
      EditElevForm(X, Y, 0);
    } else {
      // The result 1 says that the code has forms to offer, even though the script cancels the
      // dialog; 0 says that it has none.
      EXPECT_EQ(EditTrackForm(X, Y, 0), 1) << c.code;
    }
    EXPECT_EQ(Templates(), std::vector<int>{c.templ}) << c.code;
    EXPECT_EQ(seen.codes, c.offered) << c.code;
    ASSERT_GE(seen.index, 0);
    EXPECT_EQ(seen.codes[seen.index], c.code) << c.code;
    EXPECT_EQ(GetNetz(X, Y, 0), c.code) << "cancel keeps the cell";
  }
  Reset();
  ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)(0x1000 + 40)), 1);
  EXPECT_EQ(EditTrackForm(X, Y, 0), 0);  // no form to choose
  EXPECT_TRUE(gOpened.empty());
}

TEST_F(CellEdit, FormStoredKeepsTheReservation) {
  // The script's choice 6 counts from 0 in the list for 232: 216, 224, 232, 240, 248, 208, 209. So
  // 209 is stored, and the cell's CC_FLAG must be on the result as well.
  ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)(0x1000 + 232 + CC_FLAG)), 1);
  gDescScript = [](int, DlgDesc* d) {
    DlgPutField(DlgFindItem(d, 340), offsetof(DlgPreviewSelItem, index), (int32_t)6);  // end form 209
    return 2;
  };
  EditElevForm(X, Y, 0);
  EXPECT_EQ(GetNetz(X, Y, 0), 0x1000 + 209 + CC_FLAG);
  EXPECT_EQ(GetBauformTunn(), -2);
  EXPECT_EQ(IsModified(), 1);

  Reset();
  ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)(0x1000 + 26 + CC_FLAG)), 1);
  // Choice 2 is made, but button 103 leaves the dialog and drops it: the cell keeps 26 and the
  // info hook runs once. The second round makes the same choice with OK, result 2, and 506 is
  // stored.
  gDescScript = [](int, DlgDesc* d) {
    DlgPutField(DlgFindItem(d, 340), offsetof(DlgPreviewSelItem, index), (int32_t)2);
    return 103;  // the info text instead: nothing stored
  };
  EXPECT_EQ(EditTrackForm(X, Y, 0), 1);
  EXPECT_EQ(GetNetz(X, Y, 0), 0x1000 + 26 + CC_FLAG);
  EXPECT_EQ(gCalls, std::vector<std::string>{"info"});
  gDescScript = [](int, DlgDesc* d) {
    DlgPutField(DlgFindItem(d, 340), offsetof(DlgPreviewSelItem, index), (int32_t)2);
    return 2;
  };
  EXPECT_EQ(EditTrackForm(X, Y, 0), 1);
  EXPECT_EQ(GetNetz(X, Y, 0), 0x1000 + 506 + CC_FLAG);
}

TEST_F(CellEdit, EmptyCellChoicesAndInfoLoop) {
  // Radio button 400 stands for the empty cell, 401 for CC_SEE2 and 402 for CC_SEE1. First row:
  // the dialog opens with 400 checked, 402 is chosen and 103 pressed, it opens again with 402
  // still checked, and OK stores CC_SEE1.
  struct Case {
    CellCode cell;
    int checked, chosen;
    CellCode after;
  } cases[] = {
      {CC_EMPTY, 400, 402, CC_SEE1}, {CC_SEE1, 402, 401, CC_SEE2}, {CC_SEE2, 401, 400, CC_EMPTY}};
  for (const Case& c : cases) {
    Reset();
    NetzClear();
    if (c.cell != CC_EMPTY) {
      ASSERT_EQ(SetNetz(X, Y, 0, c.cell), 1);
    }
    std::vector<int> checked;
    gDescScript = [&](int n, DlgDesc* d) {
      // Read before Choose, so the list holds what each opening showed by itself. Its second value
      // proves that a choice outlives the detour through the info text.
      checked.push_back(CheckedRadio(d, 400, 402));
      if (n == 0) Choose(d, 400, 402, c.chosen);
      return n == 0 ? 103 : 2;  // the info text first, then OK
    };
    EXPECT_EQ(EditEmptyCell(X, Y, 0), 1);
    EXPECT_EQ(checked, (std::vector<int>{c.checked, c.chosen})) << c.cell;
    EXPECT_EQ(gCalls, std::vector<std::string>{"info"});
    EXPECT_EQ(GetNetz(X, Y, 0), c.after) << c.cell;
  }
  Reset();
  // The last row left the cell empty, so finding CC_EMPTY at the end shows that cancelling dropped
  // the choice 401.
  gDescScript = [](int, DlgDesc* d) {
    Choose(d, 400, 402, 401);
    return 1;
  };
  EXPECT_EQ(EditEmptyCell(X, Y, 0), 1);
  EXPECT_EQ(GetNetz(X, Y, 0), CC_EMPTY);
}

TEST_F(CellEdit, SymbolCellShowsSetAndIndexAndStoresTheChosenCode) {
  // Sets hold 90 symbols, so set and index are quotient and remainder of the offset: 3 * 90 + 17 =
  // 287 shows as 3 and 17.
  const CellCode code = (CellCode)(CC_GRAFIK + 3 * 90 + 17);
  struct Case {
    CellCode cell;
    // A reserved cell has its set field switched off, yet a code put into the preview is stored
    // and takes the reservation along.
    bool locked;
  } cases[] = {{code, false}, {(CellCode)(code | CC_FLAG), true}};
  for (const Case& c : cases) {
    Reset();
    ASSERT_EQ(SetNetz(X, Y, 0, c.cell), 1);
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_EQ(DlgItemAs<DlgCaptionItem>(d).textId, 2381u);
      EXPECT_EQ(DlgItemAs<DlgCaptionItem>(d).help, 46034);
      EXPECT_STREQ(EditBuf(d, CELLDLG_SET), L"3");
      EXPECT_STREQ(EditBuf(d, CELLDLG_INDEX), L"17");
      const DlgEditItem e = DlgItemAs<DlgEditItem>(DlgFindItem(d, CELLDLG_SET));
      EXPECT_EQ((e.flags & DLG_EDIT_OFF) != 0, c.locked);
      EXPECT_EQ(e.highest, 19);
      uint8_t* p = DlgFindItem(d, CELLDLG_PREVIEW);
      EXPECT_EQ(DlgItemAs<DlgPreviewItem>(p).code, (uint32_t)code);
      DlgPutField(p, offsetof(DlgPreviewItem, code), (uint32_t)(CC_GRAFIK + 5 * 90 + 1));  // as the fields set it
      return 2;
    };
    EditSymCell(X, Y, 0);
    EXPECT_EQ(GetNetz(X, Y, 0), (CC_GRAFIK + 5 * 90 + 1) | (c.locked ? CC_FLAG : 0));
    int row = -1, style = 0, variant = -1;
    EXPECT_EQ(GetPaletteRow(&row, &style, &variant), 4);
    // The palette follows the stored symbol, with 18 to a row: 5 * 90 + 1 = 451 gives row 25,
    // since 25 * 18 = 450, and the remainder 1 is the variant.
    EXPECT_EQ(row, (5 * 90 + 1) / 18);
    EXPECT_EQ(variant, 1);
  }
  // The empty preview (a field out of range) stores nothing.
  Reset();
  ASSERT_EQ(SetNetz(X, Y, 0, code), 1);
  ClearModified();
  gDescScript = [](int, DlgDesc* d) {
    DlgPutField(DlgFindItem(d, CELLDLG_PREVIEW), offsetof(DlgPreviewItem, code), (uint32_t)CC_EMPTY);
    return 2;
  };
  EditSymCell(X, Y, 0);
  EXPECT_EQ(GetNetz(X, Y, 0), code);
  EXPECT_EQ(IsModified(), 0);
  // A user symbol: its own caption and range; button 120 opens the replace chooser.
  Reset();
  // User symbols count from CC_USER_FIRST in sets of 90 as well, with 109 as the highest set
  // instead of 19.
  ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)(CC_USER_FIRST + 109 * 90 + 5)), 1);
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(DlgItemAs<DlgCaptionItem>(d).textId, 2380u);
    EXPECT_STREQ(EditBuf(d, CELLDLG_SET), L"109");
    EXPECT_EQ(DlgItemAs<DlgEditItem>(DlgFindItem(d, CELLDLG_SET)).highest, 109);
    return 120;
  };
  EditSymCell(X, Y, 0);
  EXPECT_EQ(gCalls, std::vector<std::string>{"replace"});
}

TEST_F(CellEdit, PlainCellCaptionByCode) {
  // Just the upper bits of this code are used. Masking with ~0x1FF clears the low nine bits, and
  // each of the four track rows adds its own value there.
  const uint32_t track = FirstCode(IsPlainTrack);
  ASSERT_NE(track, CC_EMPTY);
  struct Case {
    uint32_t code;
    uint32_t caption;
    int help;
    uint32_t preview;
  } cases[] = {
      {0xC105, 2401, 46037, CC_EMPTY},
      {(track & ~0x1FFu) + 40, 2405, 46039, (track & ~0x1FFu) + 40},
      {(track & ~0x1FFu) + 280, 2406, 46039, (track & ~0x1FFu) + 280},
      {(track & ~0x1FFu) + 290, 2407, 46039, (track & ~0x1FFu) + 290},
      {(track & ~0x1FFu) + 185, 2402, 46041, (track & ~0x1FFu) + 185},
  };
  for (const Case& c : cases) {
    Reset();
    NetzClear();
    ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)c.code), 1);
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_EQ(DlgItemAs<DlgCaptionItem>(d).textId, c.caption) << c.code;
      EXPECT_EQ(DlgItemAs<DlgCaptionItem>(d).help, c.help) << c.code;
      EXPECT_EQ(DlgItemAs<DlgPreviewItem>(DlgFindItem(d, CELLDLG_PREVIEW)).code, c.preview) << c.code;
      EXPECT_EQ(DlgItemAs<DlgTextIdItem>(DlgFindItem(d, 103)).textId, 2201);
      return 103;
    };
    EditPlainCell(X, Y, 0, c.code);
    EXPECT_EQ(Templates(), std::vector<int>{7}) << c.code;
    EXPECT_EQ(gCalls, std::vector<std::string>{"info"}) << c.code;
  }
}

TEST_F(CellEdit, GraphicEditorOpensOnTheCellsPicture) {
  const uint32_t stop = FirstCode(IsStop);
  // An info text gives picture 0xC003 on an empty cell, a log point added to it changes that to
  // 0xC004, and a point with flag 16 gives 0xC005 even over a stop's own symbol. A reserved stop
  // is passed without CC_FLAG.
  struct Case {
    uint32_t cell;
    int info, log;  // 0 none; log 1 a plain point, 2 one with flag 16
    int code;       // -1: the editor does not open
  } cases[] = {
      {CC_EMPTY, 0, 0, -1},
      {CC_EMPTY, 1, 0, 0xC003},
      {CC_EMPTY, 1, 1, 0xC004},
      {stop, 0, 2, 0xC005},
      {stop | CC_FLAG, 0, 0, (int)stop},
      {CC_GRAFIK + 7, 0, 0, CC_GRAFIK + 7},
  };
  for (const Case& c : cases) {
    Reset();
    NetzClear();
    LogClear();
    InfoClear();
    if (c.cell != CC_EMPTY) {
      ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)c.cell), 1);
    }
    if (c.info) {
      ASSERT_EQ(SetInfo(X, Y, 0, 5), 0);
      ASSERT_EQ(PutInfoText(X, Y, 0, L"note"), 0);
    }
    if (c.log) {
      wchar_t name[] = L"P";
      ASSERT_EQ(SetLogPunkt(X, Y, 0, 0, nullptr, 0, name, c.log == 2 ? 16 : LOGF_ENTER), 0);
    }
    EditCellGraphic();
    if (c.code < 0) {
      EXPECT_TRUE(gGrafik.empty());
      continue;
    }
    ASSERT_EQ(gGrafik.size(), 1u) << c.code;
    EXPECT_EQ(gGrafik[0].code, c.code);
    EXPECT_EQ(gGrafik[0].zoom, 1);
  }
}

// Dialog 6 on the screen: the index field steers preview and names; 90 is out of range.
TEST_F(CellEdit, SymbolDialogOnTheScreen) {
  SetOptDlgRunner(WndRunner);
  const CellCode code = (CellCode)(CC_GRAFIK + 2 * 90 + 4);
  ASSERT_EQ(SetNetz(X, Y, 0, code), 1);
  // Each step changes one field and the other keeps its value. Starting at 2 and 4, index 12 gives
  // 2 * 90 + 12, and set 19 then gives 19 * 90 + 12 = 1722. Index 73 gives 1783, the last offset
  // accepted. The list ends on a bad index so that the OK after it meets an empty preview.
  struct Step {
    int control;
    const wchar_t* text;
    uint32_t preview;
  } steps[] = {
      {CELLDLG_INDEX, L"90", CC_EMPTY},
      {CELLDLG_INDEX, L"12", CC_GRAFIK + 2 * 90 + 12},
      {CELLDLG_SET, L"20", CC_EMPTY},
      {CELLDLG_SET, L"19", CC_GRAFIK + 19 * 90 + 12},
      {CELLDLG_INDEX, L"74", CC_EMPTY},  // past the last graphic symbol the dialog edits
      {CELLDLG_INDEX, L"73", 0x38F7},
      {CELLDLG_INDEX, L"90", CC_EMPTY},
  };
  std::vector<uint32_t> previews;
  std::vector<std::wstring> names;
  gWndScript = [&](HWND dlg) {
    DlgDesc* desc = reinterpret_cast<DlgDesc*>(GetWindowLongPtrW(dlg, DWLP_USER));
    for (const Step& s : steps) {
      SetDlgItemTextW(dlg, s.control, s.text);
      // Read straight after the text was set: the dialog has reacted to the change by the time
      // SetDlgItemTextW returns.
      previews.push_back(DlgItemAs<DlgPreviewItem>(DlgFindItem(desc, CELLDLG_PREVIEW)).code);
      wchar_t file[300] = L"", picture[300] = L"";
      GetDlgItemTextW(dlg, CELLDLG_FILE, file, 300);
      GetDlgItemTextW(dlg, CELLDLG_PICTURE, picture, 300);
      names.push_back(std::wstring(file) + L"|" + picture);
    }
    // In a real window OK is control 1, whereas a scripted dialog reports OK as result 2 and
    // Cancel as 1.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  EditSymCell(X, Y, 0);
  ASSERT_EQ(previews.size(), std::size(steps));
  const std::wstring bad = std::wstring(GetText(2384)) + L"|" + GetText(2384);
  for (size_t i = 0; i < previews.size(); ++i) {
    EXPECT_EQ(previews[i], steps[i].preview) << i;
    // An empty preview goes with text 2384 in both name fields. For a good code the names
    // themselves are not compared, just that they differ from this pair.
    if (steps[i].preview == CC_EMPTY) {
      EXPECT_EQ(names[i], bad) << i;
    } else {
      EXPECT_NE(names[i], bad) << i;
    }
  }
  EXPECT_EQ(GetNetz(X, Y, 0), code);  // OK with the out-of-range index stores nothing
  EXPECT_EQ(IsModified(), 0);
}

}  // namespace
