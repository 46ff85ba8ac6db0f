// The Tp point dialog through the dialogs' scripted seam: a new position, the weekday groups, the
// property paste, the rename questions and the options checks; once on the real dialog.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_tp.h"
#include "dlg_fix.h"
#include "network/timetab.h"
#include "objects/tp.h"
#include "platform/clipbrd.h"
#include "platform/nu.h"
#include "platform/zeittxt.h"
#include "network/edflags.h"
#include "sim/uhr.h"

namespace {

using namespace dlgfix;

const uint32_t kCode = 152;  // a Tp symbol of values 0..18, own direction bit 1, opposite bit 2
typedef std::vector<unsigned char> Bytes;

// Each day's slot starts with a mask byte for that day alone, followed at once by 255, the end of
// the day. For d = 2 the mask is 1 << 2 = 4. The bytes after the 255 stay 0 and are never read by
// Day.
Bytes EmptyWeek() {
  Bytes s((size_t)7 * SAZEIT_SLOT, 0);
  for (int d = 0; d < 7; d++) s[(size_t)d * SAZEIT_SLOT] = (unsigned char)(1 << d), s[(size_t)d * SAZEIT_SLOT + 1] = 255;
  return s;
}
/** The entries of day d (its bytes after the mask up to the day end). */
Bytes Day(const Bytes& slots, int d) {
  // Days count from 1 (Monday) here, while the slots lie from 0, so day 3 starts at 2 *
  // SAZEIT_SLOT.
  const unsigned char* s = &slots[(size_t)(d - 1) * SAZEIT_SLOT];
  Bytes b;
  // Starts at 1 to leave out the mask byte. The loop has no other bound than the 255, so the slot
  // must hold one. What comes back is an hour, its minutes and a closing 254 for each filled row:
  // 6:10 and 6:40 read {6, 10, 40, 254}.
  for (int i = 1; s[i] != 255; i++) b.push_back(s[i]);
  return b;
}
// Fetches only the timetable of a position; every other output of GetTp is passed as null. The
// result code is dropped, so a test that needs to know whether the position exists must ask GetTp
// or GetTpNr itself.
Bytes Slots(int x, int y, int z) {
  Bytes s((size_t)7 * SAZEIT_SLOT);
  GetTp(x, y, z, s.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr);
  return s;
}
/** Rows of one day: hour -> text. */
struct Rows {
  // Zero-filled, so each hour that the list leaves out is an empty row.
  DayRow r[DAY_ROWS] = {};
  Rows(std::initializer_list<std::pair<int, const wchar_t*>> l) {
    // The copy has no length check: the hour must be below DAY_ROWS and the text must fit a DayRow
    // with its closing zero.
    for (auto& p : l) wcscpy(r[p.first], p.second);
  }
};

int gAnswer = MSG_YES;  // the answer to question boxes
// Stands in for the message box. It notes each box in gBoxes by its help id less 50000, so 50818
// is compared as 818. A question gets gAnswer, and a plain message gets OK, so no test waits for a
// user.
int AnswerBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int question) {
  gBoxes.push_back(helpId - 50000);
  return question ? gAnswer : MSG_OK;
}

// Fixture for the tests that run EditTp or EditTpOptionen. A script in gDescScript gets the
// running number of the showing and the dialog's description, changes the fields and returns the
// dialog's result. In the point and options dialogs 2 is OK and 1 is Cancel; 120 opens the
// options, 104 copies and 105 pastes, after which the point dialog is shown again.
class TpDlg : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    // Set after the base class has done its own set-up, so that AnswerBox is the hook in force
    // during the test.
    SetMsgBoxHooks(AnswerBox, nullptr);
    gAnswer = MSG_YES;
    TpClear();
    defVar_ = GetTpDefVar();
    GetUhrState(&uhr_);
    UhrState u = uhr_;
    // The weekday decides which day group the dialog shows first. Pinned to Monday, the first
    // showing is the group that holds Monday, whatever the clock was left at; the rest of the
    // clock state is kept.
    u.weekday = 1;
    SetUhrState(&u);
    // Comes last, so the layout counts as unmodified when the test body starts, whatever the calls
    // above did to the mark. Tests that read IsModified depend on this.
    ClearModified();
  }
  // Puts back the default value and the clock saved in SetUp, because both live outside the
  // fixture and would carry over into the next test.
  void TearDown() override {
    TpClear();
    ClearCopy(1);
    SetTpDefVar(defVar_);
    SetUhrState(&uhr_);
    ClearModified();
    OptDlgTest::TearDown();
  }
  /** A Tp position named name at (x, 10, 0). */
  static void AddPos(int x, const wchar_t* name, int capacity = 0, int count = 0, uint32_t flags = 0x101,
                     int32_t wait = 0) {
    TpDat d{};
    d.name = name;
    d.form = 2;
    d.dirs = 1;
    d.flags = flags;
    d.maxA = capacity;
    d.aCount = count;
    // The waiting time in milliseconds travels in the field speed; GetTp hands it out again as the
    // wait value, for example 5000.
    d.speed = wait;
    // A fatal assertion in a helper only leaves the helper. The test goes on after a failure here,
    // so later failures may just follow from this one.
    ASSERT_EQ(SetTpDat(x, 10, 0, &d), 0);
  }
  /** The Tp at (x, 10, 0) gets rows on the days of mask. */
  static void SetRows(int x, int mask, const Rows& rows) {
    // Starts from the stored week instead of an empty one, so days outside mask keep their entries
    // when the whole week is written back.
    Bytes s = Slots(x, 10, 0);
    int bad = 0;
    ASSERT_EQ(PackDayTimetable(rows.r, mask, &bad, 1, s.data()), 0);
    ASSERT_EQ(SetTpLinSchedSlots(x, 10, 0, s.data(), nullptr, 0), 0);
  }
  // Reads the boxes 470 to 476 as a day mask, Monday in bit 0. Monday to Friday ticked gives 31,
  // Saturday and Sunday give 96, all seven give 127.
  static int DaysTicked(DlgDesc* d) {
    int m = 0;
    for (int i = 0; i < 7; i++)
      if (Checked(d, 470 + i)) m |= 1 << i;
    return m;
  }
  int defVar_ = 2;
  UhrState uhr_{};
};

TEST_F(TpDlg, NewPositionOpensWithItsDefaults) {
  wchar_t expectName[TP_NAME_MAX + 1];
  // Asked before the dialog opens, while position 5 is still free, so it is the same name the
  // dialog will offer.
  ASSERT_EQ(MakeTpName(expectName), 0);
  wchar_t three[25];
  // Mask 127 is every day, so this is the text of 3:00:00 daily, the first reset time a new Tp is
  // expected to have.
  ASSERT_EQ(TimeMaskText(MakeWeekTime(127, 3, 0, 0), three, 25, 0), 0);
  SetTpDefVar(4);
  gDescScript = [&](int n, DlgDesc* d) {
    if (n == 0) {
      EXPECT_STREQ(EditBuf(d, 140), expectName);
      EXPECT_EQ(CheckedRadio(d, 403, 407), 403);
      EXPECT_EQ(CheckedRadio(d, 400, 402), 400);
      EXPECT_EQ(DaysTicked(d), 127);  // one group of seven days
      // The values 0 to 18 of the symbol make 19 entries. The upper 16 bits of an entry hold its
      // value, so the selected one must carry the 4 set as default above.
      const DlgPreviewSelItem bar = DlgItemAs<DlgPreviewSelItem>(DlgFindItem(d, 340));
      EXPECT_EQ(bar.count, 19);
      EXPECT_EQ((int)(bar.entries[bar.index] >> 16), 4);
      return 120;
    }
    // The second showing is the options dialog, template 43, where 142 and 143 are the first two
    // reset times. In the point dialog the same numbers belong to hour rows, so a script must know
    // which dialog it is serving.
    if (n == 1) {
      EXPECT_STREQ(EditBuf(d, 142), three);
      EXPECT_STREQ(EditBuf(d, 143), L"");
      return 1;
    }
    // The row of hour h is field 142 + h, so this fills hour 6 with 6:10 and 6:40.
    wcscpy(EditBuf(d, 142 + 6), L"10,40");
    return 2;
  };
  EXPECT_EQ(EditTp(5, 10, 0, kCode), 2);
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[1].templ, 43);
  wchar_t name[TP_NAME_MAX + 1];
  WeekTime reset[6];
  uint32_t flags = 0;
  ASSERT_GE(GetTp(5, 10, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, reset, nullptr, nullptr,
                  nullptr, &flags, name),
            0);
  // The offered name may start with blanks, which the stored name no longer has, so they are
  // skipped before comparing.
  const wchar_t* trimmed = expectName;
  while (*trimmed == L' ') trimmed++;
  EXPECT_STREQ(name, trimmed);
  EXPECT_EQ(flags, 0x101u);
  EXPECT_EQ(reset[0], MakeWeekTime(127, 3, 0, 0));
  EXPECT_EQ(GetTpPosVal(5, 10, 0), 4);
  const Bytes s = Slots(5, 10, 0);
  // All seven days formed one group in the dialog, so the one typed row must reach each of them.
  for (int d = 1; d <= 7; d++) EXPECT_EQ(Day(s, d), (Bytes{6, 10, 40, 254})) << d;
  EXPECT_TRUE(IsModified());
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(TpDlg, WeekdayBoxesRegroupTheShownRows) {
  struct Case {
    const char* what;
    std::vector<int> tick, clear;
    Bytes monToSat, sun;
  } kCases[] = {
      // All boxes cleared: the position is stored, the rows reach no day.
      {"none", {}, {470, 471, 472, 473, 474}, {6, 10, 254}, {}},
      // Saturday joins Monday..Friday: the rows go to six days.
      {"saturday", {475}, {}, {6, 10, 254, 7, 20, 254}, {}},
  };
  for (const Case& c : kCases) {
    TpClear();
    AddPos(5, L"T1");
    // Rows on Monday to Friday only (mask 31) split the week in two groups: these five days, and
    // the empty Saturday and Sunday.
    SetRows(5, 31, Rows({{6, L"10"}}));
    gOpened.clear();
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_EQ(DaysTicked(d), 31) << c.what;
      for (int t : c.tick) Tick(d, t, true);
      for (int t : c.clear) Tick(d, t, false);
      wcscpy(EditBuf(d, 142 + 7), L"20");
      return 2;
    };
    EXPECT_EQ(EditTp(5, 10, 0, kCode), 2) << c.what;
    const Bytes s = Slots(5, 10, 0);
    // With all boxes cleared the typed 7:20 reaches no day, but Monday to Friday keep their stored
    // 6:10. With Saturday ticked, days 1 to 6 carry both rows and Sunday stays empty.
    for (int d = 1; d <= 5; d++) EXPECT_EQ(Day(s, d), (c.what[0] == 'n' ? Bytes{6, 10, 254} : c.monToSat)) << c.what;
    EXPECT_EQ(Day(s, 6), c.what[0] == 'n' ? Bytes{} : c.monToSat) << c.what;
    EXPECT_EQ(Day(s, 7), c.sun) << c.what;
  }
}

TEST_F(TpDlg, DayKeysShowTheDaysGroup) {
  struct Case {
    int key;
    int secondShows;  // the day group of the second showing
    const wchar_t* row6;
  } kCases[] = {
      {134, 31, L"55"},  // F5, Thursday is shown: nothing happens, the typed row stays
      {136, 96, L""},    // F7, Saturday: the rows go to Monday..Friday, Saturday's group is shown
  };
  for (const Case& c : kCases) {
    TpClear();
    AddPos(5, L"T1");
    SetRows(5, 31, Rows({{6, L"10"}}));
    gOpened.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n == 0) {
        // Typed over the stored 10 and left unconfirmed, to show whether a day key keeps the row
        // on screen or moves on to another group.
        wcscpy(EditBuf(d, 142 + 6), L"55");
        return c.key;
      }
      EXPECT_EQ(DaysTicked(d), c.secondShows) << c.key;
      EXPECT_STREQ(EditBuf(d, 142 + 6), c.row6) << c.key;
      return 1;
    };
    EXPECT_EQ(EditTp(5, 10, 0, kCode), 1) << c.key;
    EXPECT_EQ(gOpened.size(), 2u);
    // After F7 the 55 belongs to the Monday to Friday rows inside the dialog, yet Cancel must
    // leave the layout with 6:10.
    EXPECT_EQ(Day(Slots(5, 10, 0), 1), (Bytes{6, 10, 254})) << "cancel stores nothing";
  }
}

// The pasted line holds the flags in hex, count, capacity, six reset times in hex, the wait in
// milliseconds and a quoted text. A reset time packs day mask, hour, minute and second into one
// byte each: 7f030000 is every day at 3:00:00. Bad values are dealt with field by field: capacity
// 70 is refused and 10 stays, while the count 3 beside it is taken. Monday 24:00 becomes Monday
// 0:00, minute 60 drops the time, and an empty day mask becomes all seven days.
TEST_F(TpDlg, PastedPropertiesAreNormalised) {
  const WeekTime kOld = MakeWeekTime(127, 3, 0, 0);
  struct Case {
    const wchar_t* prop;
    int capacity, count;
    WeekTime reset0;
    uint32_t waitFlag;
    int32_t wait;
  } kCases[] = {
      {L"101,3,70,7f030000,0,0,0,0,0,5000,\"\"", 10, 3, kOld, 0x10, 5000},  // capacity 70 kept old
      {L"101,3,-1,7f030000,0,0,0,0,0,5000,\"\"", 10, 3, kOld, 0x10, 5000},  // negative capacity kept old
      {L"101,12,10,7f030000,0,0,0,0,0,5000,\"\"", 10, 2, kOld, 0x10, 5000}, // count above the capacity
      {L"101,-1,10,7f030000,0,0,0,0,0,5000,\"\"", 10, 2, kOld, 0x10, 5000}, // negative count
      {L"101,2,10,1180000,0,0,0,0,0,5000,\"\"", 10, 2, MakeWeekTime(1, 0, 0, 0), 0x10, 5000},  // Monday 24:00
      {L"101,2,10,7f0a3c00,0,0,0,0,0,5000,\"\"", 10, 2, 0, 0x10, 5000},                     // minute 60
      {L"101,2,10,0a0500,0,0,0,0,0,5000,\"\"", 10, 2, MakeWeekTime(127, 10, 5, 0), 0x10, 5000},  // no days
      {L"101,2,10,7f030000,0,0,0,0,0,-1,\"\"", 10, 2, kOld, 0, 0},  // wait -1 clears the flag
      {L"", 10, 2, kOld, 0x10, 5000},                               // an empty line changes nothing
  };
  for (const Case& c : kCases) {
    TpClear();
    AddPos(5, L"T1", 10, 2, 0x111, 5000);
    Bytes week = EmptyWeek();
    ASSERT_EQ(CopyObjProps(PROPS_TP, L"T1", L"", c.prop, week.data()), 0);
    WeekTime r[6] = {kOld};
    // AddPos cannot set reset times, so this call gives the Tp kOld as its first one. Without it,
    // a paste that keeps the old time could not be told from one that clears it.
    ASSERT_EQ(RenameTpMsg(5, 10, 0, 0, 5000, r, 10, 2, 2, 1, 0x111, L"T1"), 0);
    gOpened.clear();
    gDescScript = [&](int n, DlgDesc*) { return n == 0 ? 105 : 2; };
    EXPECT_EQ(EditTp(5, 10, 0, kCode), 2) << c.prop;
    // No case expects -9, so an output that GetTp leaves unwritten shows up as a failure.
    int capacity = -9, count = -9;
    int32_t wait = -9;
    WeekTime reset[6];
    uint32_t flags = 0;
    ASSERT_GE(GetTp(5, 10, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &wait, reset, &capacity, &count,
                    nullptr, &flags, nullptr),
              0);
    EXPECT_EQ(capacity, c.capacity) << c.prop;
    EXPECT_EQ(count, c.count) << c.prop;
    EXPECT_EQ(reset[0], c.reset0) << c.prop;
    EXPECT_EQ(flags & 0x10, c.waitFlag) << c.prop;
    EXPECT_EQ(wait, c.wait) << c.prop;
    EXPECT_EQ(flags & 0x101, 0x101u) << c.prop;
    EXPECT_TRUE(gBoxes.empty()) << c.prop;
    // A box left over from one case would otherwise fail every case after it.
    gBoxes.clear();
  }
}

TEST_F(TpDlg, RenameAsksForTheScope) {
  struct Case {
    const wchar_t* typed;
    int scopeAnswer;  // dialog 45's answer, 0 when it must not be asked
    const wchar_t* nameAt20;  // the name of the Tp of the second position afterwards
    const wchar_t* nameAt5;
  } kCases[] = {
      {L"T2", 121, L"T1", L"T2"},  // this position only: it leaves for a new Tp
      {L"T2", 120, L"T2", L"T2"},  // the whole Tp
      {L"t1", 0, L"t1", L"t1"},    // letter case only: the whole Tp, without asking
  };
  for (const Case& c : kCases) {
    TpClear();
    AddPos(5, L"T1");
    AddPos(20, L"T1");
    AddPos(30, L"T1");
    gOpened.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n == 0) {
        wcscpy(EditBuf(d, 140), c.typed);
        return 2;
      }
      // Here the script serves dialog 45, where 121 limits the new name to this position and 120
      // gives it to the whole Tp.
      return c.scopeAnswer;
    };
    EXPECT_EQ(EditTp(5, 10, 0, kCode), 2) << c.typed;
    ASSERT_EQ(gOpened.size(), c.scopeAnswer ? 2u : 1u) << c.typed;
    if (c.scopeAnswer) {
      EXPECT_EQ(gOpened[1].templ, 45);
    }
    // Emptied for each case: the result of GetTp is not checked, so a position that has vanished
    // must not pass with an old name.
    wchar_t name[TP_NAME_MAX + 1] = L"";
    GetTp(20, 10, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, name);
    EXPECT_STREQ(name, c.nameAt20) << c.typed;
    GetTp(5, 10, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, name);
    EXPECT_STREQ(name, c.nameAt5) << c.typed;
    EXPECT_TRUE(gBoxes.empty()) << c.typed;
  }
}

TEST_F(TpDlg, CancelledScopeQuestionShowsTheDialogAgain) {
  AddPos(5, L"T1");
  AddPos(20, L"T1");
  gDescScript = [&](int n, DlgDesc* d) {
    if (n == 0) {
      wcscpy(EditBuf(d, 140), L"T2");
      return 2;
    }
    // In dialog 45 the result 2 means Cancel, while the same 2 is OK in the point dialog.
    if (n == 1) return 2;  // dialog 45: Cancel
    EXPECT_STREQ(EditBuf(d, 140), L"T2") << "the typed name is kept";
    return 1;
  };
  EXPECT_EQ(EditTp(5, 10, 0, kCode), 1);
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[1].templ, 45);
  EXPECT_EQ(gOpened[2].templ, 42);
  wchar_t name[TP_NAME_MAX + 1] = L"";
  for (int x : {5, 20}) {
    GetTp(x, 10, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, name);
    EXPECT_STREQ(name, L"T1") << x;
  }
  EXPECT_FALSE(IsModified());
}

// Flags with bit 31 (a file, a block text) read negative where they are handed out as an int: the position is
// there all the same, and an OK that changes nothing stores nothing.
TEST_F(TpDlg, UntouchedOkOfFlagsWithBit31LeavesTheLayoutUnmarked) {
  AddPos(5, L"NEG", 0, 0, 0x80000101u);
  // If OK were refused, the dialog would show again and get Cancel. One entry in gOpened therefore
  // proves that the first OK ended it.
  gDescScript = [&](int n, DlgDesc*) { return n == 0 ? 2 : 1; };
  EXPECT_EQ(EditTp(5, 10, 0, kCode), 2);
  EXPECT_EQ(gOpened.size(), 1u);
  uint32_t flags = 0;
  GetTp(5, 10, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        &flags, nullptr);
  EXPECT_EQ(flags, 0x80000101u);
  EXPECT_FALSE(IsModified());
}

TEST_F(TpDlg, CopyThenPasteBringsTheTypedFieldsBack) {
  gDescScript = [&](int n, DlgDesc* d) {
    switch (n) {
      case 0:
        wcscpy(EditBuf(d, 140), L"COPIED");
        wcscpy(EditBuf(d, 142 + 8), L"15,45");
        return 104;
      case 1:
        EXPECT_STREQ(EditBuf(d, 142 + 8), L"15,45") << "the copy keeps the typed row";
        // Both fields are changed after the copy, so the values found in the third showing can
        // only come from the paste.
        wcscpy(EditBuf(d, 140), L"CHANGED");
        wcscpy(EditBuf(d, 142 + 8), L"");
        return 105;
      default:
        EXPECT_STREQ(EditBuf(d, 140), L"COPIED");
        EXPECT_STREQ(EditBuf(d, 142 + 8), L"15,45");
        return 1;
    }
  };
  EXPECT_EQ(EditTp(5, 10, 0, kCode), 1);
  EXPECT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(GetTpNr(5, 10, 0), -1) << "copy and paste store nothing";
  EXPECT_FALSE(IsModified());
}

TEST_F(TpDlg, JoiningAFullTpKeepsTheDialogOpen) {
  // Fills the Tp to its limit of TP_POS_MAX positions, so that position 5 would be one too many.
  for (int i = 0; i < TP_POS_MAX; i++) AddPos(100 + i, L"FULL");
  gDescScript = [&](int n, DlgDesc* d) {
    if (n == 0) {
      wcscpy(EditBuf(d, 140), L"FULL");
      return 2;
    }
    return 1;
  };
  EXPECT_EQ(EditTp(5, 10, 0, kCode), 1);
  // The order matters: the boxes appear one after the other, with Yes from SetUp answering any
  // that asks. After 818 the dialog returns with the focus on the name, and nothing is stored.
  EXPECT_EQ(gBoxes, (std::vector<int>{889, 890, 818}));
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 140);
  EXPECT_EQ(GetTpNr(5, 10, 0), -1);
}

// Each row breaks one rule: a capacity that is too large, negative or no number (878), a count
// above the capacity or negative (877), a wait out of range (786). Exactly one box is expected,
// and the second showing must put the focus on the field named in the row.
TEST_F(TpDlg, OptionsChecks) {
  struct Case {
    const wchar_t *count, *capacity, *t1, *t2, *wait;
    int box, focus;
  } kCases[] = {
      {L"0", L"61", L"", L"", L"", 878, 141},
      {L"0", L"-1", L"", L"", L"", 878, 141},
      {L"0", L"x", L"", L"", L"", 878, 141},
      {L"5", L"3", L"", L"", L"", 877, 140},
      {L"-1", L"3", L"", L"", L"", 877, 140},
      {L"0", L"3", L"", L"", L"601", 786, 148},
      {L"0", L"3", L"", L"", L"-2", 786, 148},
  };
  for (const Case& c : kCases) {
    gBoxes.clear();
    gOpened.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n > 0) return 1;
      wcscpy(EditBuf(d, 140), c.count);
      wcscpy(EditBuf(d, 141), c.capacity);
      wcscpy(EditBuf(d, 148), c.wait);
      return 2;
    };
    uint32_t flags = 0x101, sig = 0;
    int count = 0, cap = 0;
    int32_t wait = 0;
    WeekTime reset[6] = {};
    EXPECT_EQ(EditTpOptionen(&flags, &count, &cap, &sig, &wait, reset), 1) << c.capacity;
    EXPECT_EQ(gBoxes, std::vector<int>{c.box}) << c.count << " " << c.capacity;
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[1].focus, c.focus) << c.count << " " << c.capacity;
  }
}

// An empty wait and a wait of 0 differ: 0 sets flag 0x10 with 0 ms, while empty clears the flag.
// The field is in seconds, so 12 is stored as 12000.
TEST_F(TpDlg, OptionsStoreTheirFields) {
  struct Case {
    const wchar_t* wait;
    uint32_t flag;
    int32_t ms;
  } kCases[] = {{L"0", 0x10, 0}, {L"", 0, 0}, {L"12", 0x10, 12000}};
  for (const Case& c : kCases) {
    gBoxes.clear();
    gDescScript = [&](int, DlgDesc* d) {
      wcscpy(EditBuf(d, 140), L"2");
      wcscpy(EditBuf(d, 141), L"3");
      wcscpy(EditBuf(d, 142), L"4:00");
      wcscpy(EditBuf(d, 143), L"4:00");
      wcscpy(EditBuf(d, 148), c.wait);
      // Clearing 470 and ticking 475 must together set 0x004 and 0x400. Neither is in the starting
      // 0x111, so both must come from the boxes.
      Tick(d, 470, false);
      Tick(d, 475, true);
      return 2;
    };
    // Starts with 0x10 set and a wait of 7000, so the case with the empty field proves that both
    // are really cleared.
    uint32_t flags = 0x111, sig = 0;
    int count = 0, cap = 0;
    int32_t wait = 7000;
    WeekTime reset[6] = {};
    ASSERT_EQ(EditTpOptionen(&flags, &count, &cap, &sig, &wait, reset), 0) << c.wait;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(cap, 3);
    EXPECT_NE(reset[0], 0u);
    EXPECT_EQ(reset[1], 0u) << "equal to the first";
    EXPECT_EQ(flags & 0x10, c.flag) << c.wait;
    EXPECT_EQ(wait, c.ms) << c.wait;
    EXPECT_EQ(flags & (0x004 | 0x400), 0x404u);
    EXPECT_TRUE(gBoxes.empty());
  }
}

TEST_F(TpDlg, OptionsKeepResetTimesOfManySingleDays) {
  // Single days joined by '+' and a time with seconds: longer than a 25-character field held.
  const WeekTime kTimes[] = {MakeWeekTime(1 | 4 | 16, 12, 30, 45), MakeWeekTime(1 | 4 | 16 | 64, 3, 0, 0),
                             MakeWeekTime(1 | 2 | 8 | 16 | 64, 23, 59, 59)};
  SetOptDlgRunner(WndRunner);
  // Static, so that the script, which captures nothing, can still write to it.
  static std::wstring shown;
  gWndScript = [](HWND dlg) {
    wchar_t t[128] = L"";
    GetDlgItemTextW(dlg, 142, t, 128);
    shown = t;
    // In the real window OK is button 1, and its click makes the dialog end as OK; a description
    // script returns 2 for the same thing.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  for (WeekTime t : kTimes) {
    wchar_t expect[64] = L"";
    ASSERT_EQ(TimeMaskText(t, expect, 64, 0), 0);
    shown.clear();
    uint32_t flags = 0x101, sig = 0;
    int count = 0, cap = 0;
    int32_t wait = 0;
    WeekTime reset[6] = {t};
    // OK reads the text back from the field and parses it, so an unchanged reset[0] shows that
    // nothing was cut on the way in or out.
    ASSERT_EQ(EditTpOptionen(&flags, &count, &cap, &sig, &wait, reset), 0);
    EXPECT_EQ(shown, expect) << "the dialog shows the whole time";
    EXPECT_EQ(reset[0], t) << shown;
  }
}

// Only %s is replaced; %%, %d and %n pass through untouched. The size counts the closing zero:
// with 6, abcd and efgh are cut to the five characters abcde.
TEST(TpDlgText, NamesAreTheOnlyExpansion) {
  wchar_t out[64];
  FormatNames(out, 64, L"Join %s with %s? 100%% %d %n", L"A", L"B");
  EXPECT_STREQ(out, L"Join A with B? 100%% %d %n");
  FormatNames(out, 6, L"%s%s", L"abcd", L"efgh");
  EXPECT_STREQ(out, L"abcde");
}

TEST_F(TpDlg, RealDialogStoresANewPosition) {
  SetOptDlgRunner(WndRunner);
  gWndScript = [](HWND dlg) {
    NuSetDlgItemText(dlg, 140, L"REAL");
    NuSetDlgItemText(dlg, 142 + 8, L"15,45");
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  EXPECT_EQ(EditTp(5, 10, 0, kCode), 2);
  wchar_t name[TP_NAME_MAX + 1] = L"";
  ASSERT_GE(GetTp(5, 10, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, name),
            0);
  EXPECT_STREQ(name, L"REAL");
  // Wednesday stands for the whole week here, as a new position has its seven days in one group.
  // Field 142 + 8 is the row of hour 8.
  EXPECT_EQ(Day(Slots(5, 10, 0), 3), (Bytes{8, 15, 45, 254}));
}

}  // namespace
