// The colour settings: the named-slot table, dialog 152 on the screen (its list, buttons and
// swatches, what OK, Cancel and "all defaults" store), and the colour chooser.
#include <gtest/gtest.h>
#include <process.h>

#include <set>

#include "dialogs/dlg_farben.h"
#include "dlg_fix.h"
#include "files/colours.h"
#include "graphics/farbdata.h"
#include "graphics/farben.h"
#include "platform/blocks.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "support/boxprobe.h"

namespace {

using namespace dlgfix;

// Checks the colour table for consistency, then works the colour dialog and the colour chooser as
// real windows. A dialog test sets some slots, puts its actions in gWndScript and calls
// CmdColours; the script gets the open dialog, selects entries, presses buttons and notes what it
// sees, and the test compares slots and notes once the call has returned. The chooser holds up the
// test thread while it is open, so a second thread presses its button. The slots and the run flag
// outlive a single test, so the fixtures put them back.
TEST(FarbNamed, TableMatchesTheSlotsWithNames) {
  std::set<int> named;
  for (const FarbName& n : kFarbNamed) {
    EXPECT_TRUE(n.slot >= 0 && n.slot < FARB_COUNT) << n.slot;
    // The second member of insert's result is false when the slot is already in the set, so two
    // entries for one slot fail here.
    EXPECT_TRUE(named.insert(n.slot).second) << "slot twice: " << n.slot;
    EXPECT_TRUE(n.textId >= 11510 && n.textId <= 11647) << n.textId;
  }
  EXPECT_EQ(named.size(), 177u);
  // The slots without a name: 51 of them, the chooser's custom colours among them.
  std::set<int> unnamed;
  // Both ends are included: add(1, 7) gives 7 slots, add(50, 50) gives one. The ranges come to
  // 7+4+13+2+4+1+1+16+3 = 51, which with the 177 named slots must give FARB_COUNT exactly.
  auto add = [&](int a, int b) {
    for (int s = a; s <= b; s++) unnamed.insert(s);
  };
  add(1, 7), add(12, 15), add(19, 31), add(37, 38), add(42, 45), add(50, 50), add(72, 72);
  add(134, 149), add(205, 207);
  EXPECT_EQ(unnamed.size(), 51u);
  for (int s : unnamed) EXPECT_EQ(named.count(s), 0u) << s;
  EXPECT_EQ(named.size() + unnamed.size(), (size_t)FARB_COUNT);
  // From entry 108 on: groups of three, a name of its own and the two shared shade texts.
  for (int i = 108; i < FARBEN_NAMED; i += 3) {
    // The loop reads i, i + 1 and i + 2, so the entries from 108 on must be a multiple of three:
    // 177 - 108 = 69, or 23 groups.
    EXPECT_NE(kFarbNamed[i].textId, 11516) << i;
    EXPECT_NE(kFarbNamed[i].textId, 11517) << i;
    EXPECT_EQ(kFarbNamed[i + 1].textId, 11516) << i;
    EXPECT_EQ(kFarbNamed[i + 2].textId, 11517) << i;
  }
  for (int i = 0; i < 108; i++) EXPECT_TRUE(kFarbNamed[i].textId != 11516 && kFarbNamed[i].textId != 11517) << i;
  // Every name is in the language file.
  for (const FarbName& n : kFarbNamed) EXPECT_GT(GetTextLen(n.textId), 1) << n.textId;
}

// --- Dialog 152 on the screen

class Colours : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    // Starting from the defaults, the slots that differ from them are just those a test sets
    // itself.
    SetDefColours();
    SetOptDlgRunner(WndRunner);
  }
  void TearDown() override {
    SetDefColours();
    OptDlgTest::TearDown();
  }
  // Takes a snapshot in which the index is the slot number, so comparing two of them also shows a
  // change in a slot the test did not expect to move.
  static std::vector<uint32_t> All() {
    std::vector<uint32_t> v;
    for (int s = 0; s < FARB_COUNT; s++) v.push_back(GetFarbe(s));
    return v;
  }
  /** The list entry of a slot. */
  static int EntryOf(int slot) {
    for (int i = 0; i < FARBEN_NAMED; i++)
      if (kFarbNamed[i].slot == slot) return i;
    // An unnamed slot gives -1; AllDefaultsResetsTheNamedSlotsOnly uses this to tell the two
    // groups apart.
    return -1;
  }
  // LB_SETCURSEL does not make the list box notify its parent, so the LBN_SELCHANGE that a user's
  // click would cause is sent by hand. Without it the dialog would not learn of the new entry.
  static void Select(HWND dlg, int entry) {
    SendDlgItemMessageW(dlg, 590, LB_SETCURSEL, entry, 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_SELCHANGE), (LPARAM)GetDlgItem(dlg, 590));
  }
  // Sent, not posted: the dialog has handled the click when this returns, so a script can read the
  // buttons' state on its next line.
  static void Click(HWND dlg, int id) {
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id));
  }
  static bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }
};

// The three channels differ, so a swap of red and blue would show in a comparison.
const COLORREF kOdd = RGB(10, 200, 30);

TEST_F(Colours, CancelAfterEditsChangesNoSlot) {
  SetFarbe(10, RgbToQuad(kOdd));
  const std::vector<uint32_t> before = All();
  // Both start as the opposite of what is expected, so the test also fails if the script never
  // runs.
  bool enabledBefore = false, enabledAfter = true;
  gWndScript = [&](HWND dlg) {
    Select(dlg, EntryOf(10));
    enabledBefore = Enabled(dlg, 121);
    Click(dlg, 121);  // back to the default in the working copy
    enabledAfter = Enabled(dlg, 121);
    Click(dlg, IDCANCEL);
  };
  CmdColours();
  EXPECT_TRUE(enabledBefore);
  EXPECT_FALSE(enabledAfter);
  EXPECT_EQ(All(), before);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 152);
}

TEST_F(Colours, OkStoresTheWorkingCopy) {
  SetFarbe(10, RgbToQuad(kOdd));
  SetFarbe(1, RgbToQuad(kOdd));  // no name: not touched by the dialog
  std::vector<uint32_t> expected = All();
  // The snapshot was taken after both edits, so slot 1 stays at kOdd in it and slot 10 alone is
  // expected to go back to its default.
  expected[10] = DefFarbe(10);
  gWndScript = [&](HWND dlg) {
    Select(dlg, EntryOf(10));
    Click(dlg, 121);
    Click(dlg, IDOK);
  };
  CmdColours();
  EXPECT_EQ(All(), expected);
}

TEST_F(Colours, AllDefaultsResetsTheNamedSlotsOnly) {
  // Must come before the edits below: SetUp has just restored the defaults, so this snapshot is
  // the reference for the named slots.
  const std::vector<uint32_t> defaults = All();
  SetFarbe(0, RgbToQuad(kOdd));
  SetFarbe(10, RgbToQuad(kOdd));
  SetFarbe(197, RgbToQuad(kOdd));
  SetFarbe(1, RgbToQuad(kOdd));
  SetFarbe(134, RgbToQuad(kOdd));
  SetFarbe(205, RgbToQuad(kOdd));
  const std::vector<uint32_t> before = All();
  gWndScript = [](HWND dlg) { Click(dlg, 122); };
  CmdColours();
  const std::vector<uint32_t> after = All();
  for (int s = 0; s < FARB_COUNT; s++) {
    if (EntryOf(s) >= 0)
      EXPECT_EQ(after[s], defaults[s]) << s;
    else
      EXPECT_EQ(after[s], before[s]) << s;
  }
}

TEST_F(Colours, DefaultButtonOnlyWhenTheColourDiffers) {
  SetFarbe(11, RgbToQuad(kOdd));
  std::vector<std::pair<int, bool>> seen;
  gWndScript = [&](HWND dlg) {
    // Slot 11 is visited twice, with unchanged slots between, so the button has to switch on and
    // off again with the selection and cannot keep its first state.
    for (int slot : {0, 11, 73, 11, 197}) {
      Select(dlg, EntryOf(slot));
      seen.push_back({slot, Enabled(dlg, 121)});
    }
    Click(dlg, IDCANCEL);
  };
  CmdColours();
  const std::vector<std::pair<int, bool>> expected = {{0, false}, {11, true}, {73, false}, {11, true}, {197, false}};
  EXPECT_EQ(seen, expected);
}

TEST_F(Colours, SwatchesShowTheColoursByTheirPixels) {
  SetFarbe(10, RgbToQuad(kOdd));
  const COLORREF def = DefFarbeRgb(10);
  ASSERT_NE(def, kOdd);
  COLORREF now = 0, dflt = 0, inset = 0;
  std::wstring values, defValues;
  int listCount = 0;
  gWndScript = [&](HWND dlg) {
    listCount = (int)SendDlgItemMessageW(dlg, 590, LB_GETCOUNT, 0, 0);
    Select(dlg, EntryOf(10));
    ShowWindow(dlg, SW_SHOWNORMAL);  // the script runs before the dialog manager shows it
    // RDW_UPDATENOW paints before the call returns; the pixels read below would otherwise be those
    // of a dialog not yet drawn.
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT a, b;
    GetCtlRect(dlg, 280, &a);
    GetCtlRect(dlg, 281, &b);
    HDC dc = GetDC(dlg);
    // The middle of the control lies well clear of the margin that the inset sample tests.
    now = GetPixel(dc, (a.left + a.right) / 2, (a.top + a.bottom) / 2);
    dflt = GetPixel(dc, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
    inset = GetPixel(dc, a.left + 1, a.top + 1);  // the 3-pixel margin keeps the dialog's face
    ReleaseDC(dlg, dc);
    wchar_t buf[128];
    GetDlgItemTextW(dlg, 200, buf, 128), values = buf;
    GetDlgItemTextW(dlg, 201, buf, 128), defValues = buf;
    Click(dlg, IDCANCEL);
  };
  CmdColours();
  EXPECT_EQ(listCount, FARBEN_NAMED);
  EXPECT_EQ(now, kOdd);
  EXPECT_EQ(dflt, def);
  EXPECT_NE(inset, kOdd);
  EXPECT_EQ(values, std::wstring(GetText(11502)) + L" 10,200,30");
  wchar_t expect[64];
  swprintf(expect, 64, L"%ls %u,%u,%u", GetText(11502), GetRValue(def), GetGValue(def), GetBValue(def));
  EXPECT_EQ(defValues, expect);
}

// The list entry is remembered for the next opening however the dialog ends.
TEST_F(Colours, SelectionRememberedAfterOkAndCancel) {
  // In the second round the dialog opens with entry 0, left by the first round's last script, so
  // finding 42 again shows that this round's ending stored it too.
  for (int ending : {IDOK, IDCANCEL}) {
    int first = -1, second = -1;
    gWndScript = [&](HWND dlg) {
      first = (int)SendDlgItemMessageW(dlg, 590, LB_GETCURSEL, 0, 0);
      Select(dlg, 42);
      Click(dlg, ending);
    };
    CmdColours();
    gWndScript = [&](HWND dlg) {
      second = (int)SendDlgItemMessageW(dlg, 590, LB_GETCURSEL, 0, 0);
      Select(dlg, 0);
      Click(dlg, IDOK);
    };
    CmdColours();
    // The first opening shows whatever entry was remembered earlier, so no more than a valid
    // selection can be asked for.
    EXPECT_GE(first, 0) << ending;
    EXPECT_EQ(second, 42) << ending;
  }
}

// --- The colour chooser

struct ChooserSeen {
  bool found = false;
  HWND owner = nullptr;
  int running = -1;  // the run flag while the chooser was open
  // The button to press, set before the thread starts. The other fields are filled in by the
  // thread and may be read once Run has returned.
  int answer = IDCANCEL;
};

// Runs on the second thread. If no box turns up it leaves found at false, which the tests check
// before they trust the other fields.
unsigned __stdcall AnswerChooser(void* arg) {
  auto* seen = static_cast<ChooserSeen*>(arg);
  HWND box = BoxWatcher::WaitBox();
  if (!box) return 0;
  seen->found = true;
  seen->owner = GetWindow(box, GW_OWNER);
  // Read before the button is posted, while the chooser is certain to be still open.
  seen->running = GetRunMode();
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(seen->answer, BN_CLICKED), (LPARAM)GetDlgItem(box, seen->answer));
  return 0;
}

class Chooser : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    // Gives the 16 slots different values, such as RGB(10, 254, 7) for i = 1, so that a changed
    // order shows as well as a changed colour.
    for (int i = 0; i < 16; i++) SetFarbe(FARBEN_CUSTOM_FIRST + i, RgbToQuad(RGB(i * 10, 255 - i, 7 * i)));
    for (int i = 0; i < 16; i++) custom_[i] = GetFarbe(FARBEN_CUSTOM_FIRST + i);
    // SwapRunFlag hands back the old flag, which TearDown needs to restore it.
    ran_ = SwapRunFlag(1);
  }
  void TearDown() override {
    SwapRunFlag(ran_);
    SetDefColours();
    OptDlgTest::TearDown();
  }
  // The thread has to be started first, because ChooseColour does not return until the box is
  // answered.
  COLORREF Run(ChooserSeen* seen, COLORREF start) {
    HANDLE t = (HANDLE)_beginthreadex(nullptr, 0, AnswerChooser, seen, 0, nullptr);
    COLORREF c = ChooseColour(main_, start);
    // Waits for the thread before returning, as it writes through seen, which lives on the
    // caller's stack.
    WaitForSingleObject(t, 2 * kWaitMs);
    CloseHandle(t);
    return c;
  }
  void ExpectCustomKept() {
    for (int i = 0; i < 16; i++) EXPECT_EQ(GetFarbe(FARBEN_CUSTOM_FIRST + i), custom_[i]) << i;
  }
  uint32_t custom_[16];
  int ran_ = 0;
};

TEST_F(Chooser, CancelledGivesTheColourBackAndKeepsTheCustomColours) {
  ChooserSeen seen;
  const int level = DlgLevel();
  EXPECT_EQ(Run(&seen, kOdd), kOdd);
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.owner, main_);
  EXPECT_EQ(seen.running, 0);  // the simulation held while it was open
  EXPECT_EQ(GetRunMode(), 1);  // and runs again
  EXPECT_EQ(DlgLevel(), level);
  ExpectCustomKept();
}

TEST_F(Chooser, ChosenKeepsTheCustomColoursInTheirSlots) {
  ChooserSeen seen;
  seen.answer = IDOK;
  const COLORREF start = RGB(0, 0, 168);  // a colour of the chooser's basic set
  EXPECT_EQ(Run(&seen, start), start);
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(GetRunMode(), 1);
  ExpectCustomKept();  // stored back as the chooser left them: the same values, no red-blue swap
}

}  // namespace
