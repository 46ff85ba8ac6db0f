// OK in a property dialog that changes nothing leaves the layout unmarked, over every dialog that stores on OK:
// each element is made by its own dialog, confirmed again as it opens, then changed in one field.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <vector>

#include "dialogs/dlg_depgl.h"
#include "dialogs/dlg_dwx.h"
#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_info.h"
#include "dialogs/dlg_lfst.h"
#include "dialogs/dlg_pos.h"
#include "dialogs/dlg_prell.h"
#include "dialogs/dlg_rp.h"
#include "dialogs/dlg_siganl.h"
#include "dialogs/dlg_sigelem.h"
#include "dialogs/dlg_soundp.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/dlg_weilin.h"
#include "dialogs/dlg_weityp.h"
#include "network/edflags.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/info.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "views/posmark.h"
#include "wei_fix.h"

namespace {

using namespace dlgfix;

// Called once per showing, with n counted from 0. The result is how the showing ends: 2 confirms,
// 1 leaves, and another number such as 123 presses that control.
typedef std::function<int(int n, DlgDesc* d)> Script;

const uint32_t N = 1, S = 2, W = 4, E = 8;
// The directions in which a switch has track, one bit each; a 0 fills the unused fourth place.
const uint32_t kTwo[4] = {W, E, N, 0}, kThree[4] = {W, E, N, S};

void Put(DlgDesc* d, int control, const wchar_t* text) {
  wchar_t* b = EditBuf(d, control);
  // ASSERT leaves only Put, so a missing control is reported by number and nothing is copied,
  // while the calling script goes on. The copy has no length check: the text must fit the field.
  ASSERT_NE(b, nullptr) << control;
  wcscpy(b, text);
}
/** A script that fills the first showing and confirms it. */
Script Fill(std::function<void(DlgDesc*)> fill) {
  // Captures fill by value, because the script is stored and runs long after Fill has returned.
  return [fill](int n, DlgDesc* d) {
    if (n > 0) return 1;  // shown again: a check failed
    fill(d);
    return 2;
  };
}
// Turns "not found" into 0, with which EditSigAnl makes a new installation. The name is looked up
// at each opening, so the same call first creates the element and later finds it.
int Anl(const wchar_t* name) {
  const int nr = FindSigName(name);
  return nr > 0 ? nr : 0;
}

// Empties the object stores before and after the test, so that the first opening of a dialog
// creates its element instead of finding one left by another test.
class UnchangedOk : public WeiStoresTest {
 protected:
  void SetUp() override {
    WeiStoresTest::SetUp();
    Clear();
    slot_.Take();
    storeSigA_ = GetStoreSigA();
    SetStoreSigA(0);
    // Kept for TearDown, since the signal element dialog can change it.
    memo_ = GetSigElemFlagMemo();
    // Installations A and B must exist beforehand: the signal element, the depot track and the
    // signal-controlled switch refer to them by name.
    for (const wchar_t* name : {L"A", L"B"}) {
      SigAnlData d{};
      d.name = name;
      d.max = 5, d.threshold = 1;
      ASSERT_EQ(SetSigAnl(0, &d, nullptr), 0);
    }
  }
  void TearDown() override {
    SetSigElemFlagMemo(memo_);
    SetStoreSigA(storeSigA_);
    slot_.Restore();
    Clear();
    // Comes after the stores are emptied, so that no mark from this test or its clearing is left.
    ClearModified();
    WeiStoresTest::TearDown();
  }
  static void Clear() {
    TpClear();
    DwxClear();
    InfoClear();
    HstClear();
    LfstClear();
    SoundPClear();
    PrellClear();
  }
  ActiveSlot slot_;
  int storeSigA_ = 0;
  uint32_t memo_ = 0;
};

// Each dialog goes through three rounds: one makes the element, one confirms it as it opens, and
// one changes a single field. Only the first and the last may mark the layout.
TEST_F(UnchangedOk, LeavesTheLayoutUnmarkedAndAChangeMarksIt) {
  struct Case {
    const char* what;
    std::function<int()> open;
    Script make;                             // the dialog making the element
    int same;                                // its result for an OK without a change
    std::function<void(DlgDesc*)> change;  // one field changed
  } cases[] = {
      {"signal installation", [] { return (int)EditSigAnl((uint32_t)Anl(L"ANL1")); },
       Fill([](DlgDesc* d) { Put(d, 170, L"ANL1"), Put(d, 171, L"5"), Put(d, 172, L"2"), Put(d, 173, L"1"); }), -1,
       [](DlgDesc* d) { Put(d, 171, L"7"); }},
      {"signal installation with a schedule", [] { return (int)EditSigAnl((uint32_t)Anl(L"ANL2")); },
       [](int n, DlgDesc* d) {
         // Put returns nothing, so the comma lets one statement fill the name and return 123. That
         // closes the first showing, and the schedule's fields are filled on the second; a third
         // would mean a refusal.
         if (n == 0) return Put(d, 170, L"ANL2"), 123;  // the schedule on
         if (n > 1) return 1;
         Put(d, 140 + 6, L"10,40");
         Put(d, 164, L"90");
         return 2;
       },
       -1, [](DlgDesc* d) { Put(d, 140 + 7, L"20"); }},
      {"signal element", [] { return EditSigElem(3, 4, 0, 55 * 8); },
       Fill([](DlgDesc* d) {
         Put(d, 140, L"Main1"), Put(d, 141, L"A"), Put(d, 142, L"A+,B"), Put(d, 143, L"B"), Put(d, 147, L"30");
         Put(d, 170, L"12");
       }),
       0, [](DlgDesc* d) { Put(d, 140, L"Main2"); }},
      {"Tp point", [] { return EditTp(5, 10, 0, 152); }, Fill([](DlgDesc* d) { Put(d, 142 + 6, L"10,40"); }), 2,
       [](DlgDesc* d) { Put(d, 142 + 7, L"20"); }},
      {"Dwx point", [] { return EditDwx(7, 10, 0, 204); }, Fill([](DlgDesc* d) { Put(d, 140, L"DW1"); }), 2,
       [](DlgDesc* d) { Put(d, 140, L"DW2"); }},
      {"Rp point", [] { return EditRp(4, 9, 0, 192); }, Fill([](DlgDesc* d) { Tick(d, 471, true); }), 0,
       [](DlgDesc* d) { Tick(d, 471, false); }},
      {"depot track", [] { return EditDepGl(10, 5, 0, 136); },
       Fill([](DlgDesc* d) { Put(d, 140, L"Remise"), Put(d, 141, L"Rm"), Put(d, 142, L"40"), Put(d, 144, L"A"); }), 1,
       [](DlgDesc* d) { Put(d, 142, L"50"); }},
      {"info text", [] { return EditInfoAtPos(3, 6, 0, 1); }, Fill([](DlgDesc* d) { Put(d, 140, L"Platform 2"); }), 0,
       [](DlgDesc* d) { Put(d, 140, L"Platform 3"); }},
      {"stop", [] { return EditHst(3, 7, 0, 264); }, Fill([](DlgDesc* d) { Put(d, 141, L"30"); }), 1,
       [](DlgDesc* d) { Put(d, 141, L"45"); }},
      {"slow-speed spot", [] { return EditLfst(3, 8, 0, 176); }, Fill([](DlgDesc* d) { Put(d, 140, L"30"); }), 1,
       [](DlgDesc* d) { Put(d, 140, L"40"); }},
      {"sound point", [] { return EditSoundP(3, 9, 0, 128); }, Fill([](DlgDesc*) {}), 1,
       [](DlgDesc* d) { Choose(d, 406, 409, 406); }},
      {"counting switch", [] { return EditWeiTyp11(20, 5, 0, kTwo, 11, 0); },
       Fill([](DlgDesc* d) { Put(d, 140, L"2"), Put(d, 141, L"3"); }), 0, [](DlgDesc* d) { Put(d, 140, L"4"); }},
      {"weighted switch", [] { return EditWeiTyp12(21, 5, 0, kTwo, 12, 0); },
       Fill([](DlgDesc* d) { Put(d, 140, L"2"); }), 0, [](DlgDesc* d) { Put(d, 140, L"3"); }},
      {"selection switch", [] { return EditWeiTyp14(22, 5, 0, kTwo, 13, 0); }, Fill([](DlgDesc*) {}), 0,
       [](DlgDesc* d) { Tick(d, 416, !Checked(d, 416)); }},
      {"signal-controlled switch", [] { return EditWeiTyp15(23, 5, 0, kTwo, 14, 0); },
       Fill([](DlgDesc* d) { Put(d, 140, L"A"), Put(d, 141, L"B"); }), 0, [](DlgDesc* d) { Put(d, 141, L"A"); }},
      {"line-condition switch", [] { return EditWeiLinCond(24, 5, 0, 0, kThree, 15, 72, 0); },
       Fill([](DlgDesc* d) { Put(d, 140, L"L2"); }), 0, [](DlgDesc* d) { Choose(d, 400, 402, 402); }},
      {"position mark", [] { return EditPosMark(9); },
       Fill([](DlgDesc* d) { Put(d, 142, L"Gate"), Put(d, 140, L"7"), Put(d, 141, L"30"); }), 2,
       [](DlgDesc* d) { Put(d, 141, L"45"); }},
      {"buffer stop", [] { return EditPrell(3, 10, 0, 168); }, Fill([](DlgDesc* d) { Put(d, 140, L"4"); }), 1,
       [](DlgDesc* d) { Put(d, 140, L"5"); }},
  };
  int mx = 0, my = 0, mz = 0;
  wchar_t markName[POSMARK_NAME_MAX + 1] = L"";
  uint32_t markAlarm = 0;
  // Position marks are not among the stores that Clear empties, so mark 9 is saved here and put
  // back by hand at the end.
  ASSERT_EQ(GetPosMark(9, &mx, &my, &mz, markName, &markAlarm), 0);
  // A blank mark, so that entering Gate, 7 and 30 is a real change and marks the layout as making
  // the other elements does.
  ASSERT_EQ(SetPosMark(9, 1, 1, 0, L"", 0), 0);
  // The line-condition switch names line L2, which has to exist when its dialog is confirmed.
  ASSERT_EQ(AddLin(L"L2", 0, 0), 0);
  // Track for the cases that open on a cell: x 20 to 23 for the first four switches, then the
  // line-condition switch, the signal element and the depot track, these three with the same code
  // that their openers pass.
  for (int x = 20; x <= 23; x++) SetNetz(x, 5, 0, (CellCode)48);
  SetNetz(24, 5, 0, (CellCode)72);
  SetNetz(3, 4, 0, (CellCode)(55 * 8));
  SetNetz(10, 5, 0, (CellCode)136);
  for (const Case& c : cases) {
    gOpened.clear();
    gBoxes.clear();
    gDescScript = c.make;
    const int made = c.open();
    EXPECT_TRUE(gBoxes.empty()) << c.what;
    // Without this check an element that was never made could pass the next round for the wrong
    // reason.
    EXPECT_TRUE(IsModified()) << c.what << ": not made";
    ClearModified();
    gOpened.clear();
    // Confirms without touching a field, so anything marked now comes from the dialog's own
    // reading and storing.
    gDescScript = Fill([](DlgDesc*) {});
    const int same = c.open();
    // A negative entry stands for "the same result as when it was made", used where the result is
    // not fixed in advance, as for the signal installations.
    EXPECT_EQ(same, c.same < 0 ? made : c.same) << c.what;
    // A second showing would mean that the dialog refused the values it had itself displayed.
    EXPECT_EQ(gOpened.size(), 1u) << c.what;
    EXPECT_FALSE(IsModified()) << c.what;
    gOpened.clear();
    gDescScript = Fill(c.change);
    c.open();
    EXPECT_TRUE(gBoxes.empty()) << c.what;
    // The counterpart of the round before: a dialog that never marked the layout would pass that
    // one and fail here.
    EXPECT_TRUE(IsModified()) << c.what << ": the change left unmarked";
    ClearModified();
  }
  SetPosMark(9, mx, my, mz, markName, markAlarm);
}

}  // namespace
