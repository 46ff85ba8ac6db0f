// The signal installation dialogs through the dialogs' scripted seam: the list and its modes, the
// properties checks, the weekly schedule editor's day groups, copy and paste, and the element list of
// an installation; once on the real schedule dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "dialogs/dlg_siganl.h"
#include "dialogs/dlg_sigelem.h"
#include "dialogs/sigaliste.h"
#include "dlg_fix.h"
#include "ui/dlgitems.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/sigtxt.h"
#include "network/timetab.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/info.h"
#include "platform/clipbrd.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "sim/zug.h"

namespace {

using namespace dlgfix;

// Carries a weekly schedule in either of its two forms: seven expanded day slots of SAZEIT_SLOT
// bytes each, or the merged block that an installation stores. Both are plain bytes, so mind which
// form a call expects.
typedef std::vector<unsigned char> Bytes;

const CellCode kMain = 55 * 8;     // type 1
const CellCode kDist = 53 * 8;     // type 2
const CellCode kTrigger = 49 * 8;  // type 10
const CellCode kDepGl = 136;       // a depot-track symbol
const uint32_t N = 1, S = 2, W = 4, E = 8;

/** Rows of one day: hour -> text. */
struct Rows {
  // Zero-initialised, so an hour that the list leaves out reads as empty text.
  DayRow r[DAY_ROWS] = {};
  Rows(std::initializer_list<std::pair<int, const wchar_t*>> l) {
    // Neither the hour nor the length is checked here: the hour must lie below DAY_ROWS and the
    // text with its terminator must fit a DayRow.
    for (auto& p : l) wcscpy(r[p.first], p.second);
  }
};

/** A schedule of day groups (mask, rows). */
Bytes Sched(std::initializer_list<std::pair<int, Rows>> groups) {
  Bytes slots((size_t)7 * SAZEIT_SLOT, 0);
  // Each day starts as a slot of its own, with its bit in the first byte: Monday (d = 0) gets 1,
  // Saturday (d = 5) gets 32. A day that no group names keeps this empty slot.
  for (int d = 0; d < 7; d++) slots[(size_t)d * SAZEIT_SLOT] = (unsigned char)(1 << d), slots[(size_t)d * SAZEIT_SLOT + 1] = 255;
  // The first number of a group is its day mask with Monday as bit 0: 31 = 1+2+4+8+16 is Monday to
  // Friday, 96 = 32+64 is the weekend, 127 the whole week.
  for (auto& g : groups) {
    int bad = 0;
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and does not
    // compile in a function that returns one.
    EXPECT_EQ(PackDayTimetable(g.second.r, g.first, &bad, 0, slots.data()), 0);
  }
  // Sized for seven separate day slots before the merge, then cut to the length that SaZeitMerge
  // returns, so that out.size() can serve as schedLen.
  Bytes out((size_t)7 * SAZEIT_SLOT);
  out.resize((size_t)SaZeitMerge(slots.data(), out.data()));
  return out;
}

/** The text of one hour row of a day of the installation's stored schedule ("-" without a schedule). */
std::wstring RowOf(uint32_t nr, int day, int hour) {
  SigAnlData d{};
  // The dash keeps "no schedule" apart from "a schedule whose row is empty", which comes back as
  // an empty string. Tests rely on that difference.
  if (!GetSigAnl((int32_t)nr, &d) || d.schedLen < 1) return L"-";
  Bytes slots((size_t)7 * SAZEIT_SLOT);
  SaZeitSplit(d.sched, slots.data());
  static DayRow rows[DAY_ROWS];
  // Days count from 1 here, while masks and the boxes from 470 count from 0. Saturday is day 6 but
  // bit 5 and box 475.
  UnpackDayTimetable(slots.data(), day, rows);
  return rows[hour];
}

int gAnswer = MSG_YES;
// Stands in for the message box and notes its number in gBoxes as the help id less 50000, so help
// id 50969 is expected as 969. A question gets gAnswer, a plain message gets MSG_OK.
int AnswerBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int question) {
  gBoxes.push_back(helpId - 50000);
  return question ? gAnswer : MSG_OK;
}

/** What the properties dialog handed to the store last. */
struct Stored {
  // The -1 defaults below tell "never stored" from a stored length or mode of 0.
  int calls = 0;
  int schedLen = -1, mode = -1;
  uint32_t hold = 0;
} gStored;
// Notes the values and then passes them on to SetSigAnl, so a test can check both the call and the
// resulting installation. Calls that go to SetSigAnl directly, as Anl does, are not counted.
int RecordStore(uint32_t nr, const SigAnlData* d, uint32_t* outNr) {
  gStored.calls++;
  gStored.schedLen = d->schedLen;
  gStored.mode = d->schedFlags;
  gStored.hold = d->hold;
  return SetSigAnl(nr, d, outNr);
}
// Refuses every store without touching the installation or the output number, to drive the
// dialog's error path.
int FailStore(uint32_t, const SigAnlData*, uint32_t*) { return 1; }

bool Off(DlgDesc* desc, int control) {
  const uint8_t* item = DlgFindItem(desc, control);
  // A disabled control is recognised by its item type, the first byte of the item. A control that
  // the template lacks also gives false.
  return item && item[0] == DLG_TEXT_OFF;
}
std::wstring Caption(DlgDesc* desc) {
  const DlgCaptionItem c = DlgItemAs<DlgCaptionItem>(desc);
  // A caption that is not held as a string, or has no text, reads as empty.
  return c.type == DLG_CAPTION_STR && c.text ? c.text : L"";
}
std::vector<uint32_t> ListRows() {
  uint32_t out[50];
  const int n = SigAnlListRows(out, 50);
  // The returned count is capped at the 50 entries of the array, so a larger count cannot lead to
  // reading past its end.
  return std::vector<uint32_t>(out, out + (n < 50 ? n : 50));
}
// Builds the day mask from boxes 470 to 476 in the same bit order that Sched takes: Monday and
// Tuesday ticked give 1+2 = 3.
int Ticked(DlgDesc* desc) {
  int m = 0;
  for (int i = 0; i < 7; i++)
    if (Checked(desc, 470 + i)) m |= 1 << i;
  return m;
}
/** The rows of the list of dialog 99. */
std::vector<std::wstring> ListEntries(DlgDesc* desc) {
  std::vector<std::wstring> out;
  const uint8_t* item = DlgFindItem(desc, 590);
  // The first character of an entry is the row height, not text, so it is skipped. The list ends
  // at the first null entry.
  for (int i = 0; const wchar_t* e = DlgListEntry(item, i); i++) out.push_back(e + 1);
  return out;
}

// Gives each test an empty layout, a Monday clock and the recording store hook. The clock, the
// remembered value pair and the StoreSigA setting are globals, so SetUp saves them and TearDown
// puts them back. The static helpers below place installations and the things that refer to them.
class SigAnlDlg : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    SetMsgBoxHooks(AnswerBox, nullptr);
    gAnswer = MSG_YES;
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    WeiClear();
    SigClear();
    DepClear();
    // Must come before Weekday, which builds the new clock state from this saved copy.
    GetUhrState(&uhr_);
    // The schedule editor opens on the group holding the current weekday, so a fixed Monday keeps
    // the expected masks independent of the clock found at the start.
    Weekday(1);
    GetSigAnlRemembered(&memMax_, &memThr_);
    storeSigA_ = GetStoreSigA();
    SetSigAnlListCur(0);
    gStored = Stored{};
    SetSigAnlStoreHook(RecordStore);
    // Comes last, so that nothing done during the set-up counts as a change of the layout.
    ClearModified();
  }
  void TearDown() override {
    SetSigAnlStoreHook(nullptr);
    SetSigAnlRemembered(memMax_, memThr_);
    SetStoreSigA(storeSigA_);
    SetSigAnlListCur(0);
    WeiClear();
    SigClear();
    DepClear();
    NetzClear();
    ClearCopy(1);
    SetUhrState(&uhr_);
    ClearModified();
    OptDlgTest::TearDown();
  }
  void Weekday(int d) {
    // Starts from the saved state rather than the running one, so repeated calls change nothing
    // but the weekday.
    UhrState u = uhr_;
    u.weekday = (uint8_t)d;
    SetUhrState(&u);
  }
  // Creates an installation directly in the store, past the dialog and its hook, and returns its
  // number. An empty schedule is passed as null with length 0. The name and schedule pointers
  // refer to the caller's data, which may be a temporary that lives just until the call ends.
  static uint32_t Anl(const wchar_t* name, const Bytes& sched = {}, int max = 5, int thr = 2, uint32_t hold = 0) {
    SigAnlData d{};
    d.name = name;
    d.max = max, d.threshold = thr;
    d.schedFlags = 2, d.hold = hold;
    d.schedLen = (int32_t)sched.size();
    d.sched = sched.empty() ? nullptr : sched.data();
    uint32_t nr = 0;
    EXPECT_EQ(SetSigAnl(0, &d, &nr), 0);
    return nr;
  }
  /** An element at the cell naming the installation in its condition, or linked to element link. */
  static uint32_t Elem(int x, int y, CellCode code, uint32_t anl, uint32_t link = 0) {
    // The symbol is laid in the cell first, then the element is created on it with the same code.
    SetNetz(x, y, 0, code);
    EXPECT_EQ(NewSigElem(x, y, 0, 0, code), 0);
    SigElemRec* e = FindSigElemAt(x, y, 0);
    SigElemData d{};
    // Name and type are read back from the new record, so that the call below changes the
    // condition and the link and leaves these as they were created.
    d.name = e->name;
    d.type = e->type;
    // Installation 0 means no condition at all, rather than a condition with the token 0.
    d.tokenCount = anl ? 1 : 0;
    d.tokens = &anl;
    d.link = link;
    EXPECT_EQ(SetSigElemData(x, y, 0, &d), 0);
    // The record is looked up again instead of read through e, so the result does not depend on
    // the record staying in place during the update.
    return FindSigElemAt(x, y, 0)->nr;
  }
  /** A depot track whose leave list names the installation. */
  static void DepTrack(int x, uint32_t anl) {
    // Depot tracks lie in row 5 and the type-15 switches in row 7, clear of the elements that the
    // tests put in rows 1 and 2.
    SetNetz(x, 5, 0, kDepGl);
    wchar_t name[40] = L"Remise";
    ASSERT_EQ(NewDepGl(x, 5, 0, 3, name), 0);
    int dep = 0;
    // Takes the track found from depot 0 onward, which is the new one as long as a test places a
    // single depot track.
    const int track = EnumDepGl(&dep);
    wchar_t n[40], s[8];
    GetDepName(dep, 0, n, s);
    // The leave list names an installation by its negated number: installation 3 is entered as -3.
    const int32_t leave = -(int32_t)anl;
    ASSERT_EQ(SetDepGlDat(dep, n, s, track, track, 8, 0, nullptr, 1, &leave, 0, nullptr, 0, 0), 0);
  }
  /** A type-15 switch (part 0, or a part of a double crossing switch) naming the installation. */
  static void Switch15(int x, int nr, int part, uint32_t anl) {
    SetNetz(x, 7, 0, 48);
    ASSERT_EQ(AddWei(x, 7, 0, 0, W, E, N, 0, nr, 15, part), 0);
    // Three token lists are passed, of which the first holds the installation and the other two
    // are empty.
    const int lens[3] = {1, 0, 0};
    const uint32_t* toks[3] = {&anl, nullptr, nullptr};
    ASSERT_EQ(SetWeiTyp15Dat(x, 7, 0, part, lens, toks, 0), 0);
  }
  UhrState uhr_{};
  int memMax_ = 1, memThr_ = 1, storeSigA_ = 0;
};

//--- Installation list

TEST_F(SigAnlDlg, GivenListIsCompacted) {
  // Zeros, negative numbers, numbers above 0x3FFFF and repeats drop out, and the rest keep their
  // order. In the first case 0, 0x40000 and the second 5 go, which leaves 5 and 7.
  struct Case {
    std::vector<int32_t> in, out;
  } cases[] = {
      {{0, 5, 0x40000, 5, 7}, {5, 7}},
      {{-3, 1, 1, 0x3FFFF}, {1, 0x3FFFF}},
      {{0, 0}, {}},
  };
  for (auto& c : cases) {
    std::vector<int32_t> l = c.in;
    // The list is compacted in place. Just the first n entries count afterwards, whatever stands
    // behind them.
    const int n = CompactSigAnlList(l.data(), (int)l.size());
    EXPECT_EQ(std::vector<int32_t>(l.begin(), l.begin() + n), c.out);
  }
}

TEST_F(SigAnlDlg, ModesInTurnWithTheDepotOnlyInstallation) {
  const uint32_t used = Anl(L"USED"), depOnly = Anl(L"DEPONLY"), spare = Anl(L"SPARE");
  const uint32_t elem = Elem(1, 1, kMain, used);
  DepTrack(4, depOnly);
  // No length is passed with the list, so the final 0 ends it. The out-of-range number and the
  // repeat must vanish, which leaves one row and the "=1)" in the caption.
  const int32_t given[] = {(int32_t)used, 0x40000, (int32_t)used, 0};
  std::vector<std::vector<uint32_t>> rows;
  std::vector<std::wstring> captions;
  gDescScript = [&](int n, DlgDesc* desc) {
    rows.push_back(ListRows());
    captions.push_back(Caption(desc));
    // Button 125 moves to the next mode and the list opens again. Three presses give four
    // openings: the given list, all installations, the unused ones, and then all again rather than
    // the given list.
    return n < 3 ? 125 : 1;
  };
  SigAnlListCmd(given, elem);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<uint32_t>{used}));
  EXPECT_EQ(captions[0].rfind(GetText(22161), 0), 0u);
  EXPECT_NE(captions[0].find(L"=1)"), std::wstring::npos);
  EXPECT_EQ(rows[1].size(), 3u);
  EXPECT_EQ(captions[1].rfind(GetText(22160), 0), 0u);
  EXPECT_EQ(rows[2], (std::vector<uint32_t>{depOnly, spare}));  // name order; the depot track does not count here
  EXPECT_EQ(captions[2], GetText(22188));
  EXPECT_EQ(rows[3].size(), 3u);
}

TEST_F(SigAnlDlg, EmptyLayoutShowsOneRowAndNewStillWorks) {
  wchar_t row[120];
  SigAnlRowText(0, row, 120);
  EXPECT_EQ(std::wstring(row), std::wstring(10, L' ') + GetText(22164) + std::wstring(10, L' '));
  std::vector<int> offAtFirst;
  gDescScript = [&](int n, DlgDesc* desc) {
    if (n == 0) {
      // These buttons need an installation to act on and are off while there is none. Button 122,
      // which makes a new one, must stay usable.
      for (int c : {120, 121, 123, 124}) offAtFirst.push_back(Off(desc, c));
      EXPECT_FALSE(Off(desc, 122));
      return 122;
    }
    if (n == 1) {
      EXPECT_EQ(gOpened[1].templ, 95);
      // In the scripts, returning 2 confirms a dialog and returning 1 leaves it. The tests on real
      // windows send control ids instead, where 1 is the OK button.
      return 2;
    }
    EXPECT_FALSE(Off(desc, 120));
    return 1;
  };
  const uint32_t cur = SigAnlListCmd(nullptr, 0);
  EXPECT_EQ(offAtFirst, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(GetSigAnlCount(), 1);
  EXPECT_NE(cur, 0u);
  EXPECT_EQ(GetSigAnlState(cur), SIG_FREE);
}

TEST_F(SigAnlDlg, DeleteKeepsAUsedInstallationCurrent) {
  // The name prefixes fix the row order, so that C_LAST is the row after B_SPARE and becomes
  // current once B_SPARE is deleted.
  const uint32_t used = Anl(L"A_USED"), spare = Anl(L"B_SPARE"), last = Anl(L"C_LAST");
  Elem(1, 1, kMain, used);
  SetSigAnlListCur(used);
  gDescScript = [&](int n, DlgDesc*) {
    if (n == 0) return 123;
    if (n == 1) {
      // The refused deletion brings up box 969 and leaves the current installation where it was.
      // The unused one then goes without any box, which is why gBoxes ends with a single entry.
      EXPECT_EQ(GetSigAnlListCur(), used);
      SetSigAnlListCur(spare);
      return 123;
    }
    return 1;
  };
  EXPECT_EQ(SigAnlListCmd(nullptr, 0), last);
  EXPECT_EQ(gBoxes, (std::vector<int>{969}));
  EXPECT_NE(GetSigAnlState(used), 0);
  EXPECT_EQ(GetSigAnlState(spare), 0);
}

TEST_F(SigAnlDlg, RowShowsCountsValuesAndDescriptionMark) {
  const uint32_t a = Anl(L"ROW", Sched({{127, Rows{{7, L"15"}}}}), 9, 3, 120);
  Elem(1, 1, kMain, a);
  Elem(2, 1, kTrigger, a);
  wchar_t row[120];
  // The text follows four leading characters, so a shorter result would make the reads below
  // meaningless.
  ASSERT_GT(SigAnlRowText(a, row, 120), 4);
  EXPECT_EQ(row[0], 2);
  EXPECT_EQ(row[1], (wchar_t)(a & 0xFFFF));  // the number's low word and two 0 words
  EXPECT_EQ(row[2], 0);
  EXPECT_EQ(row[3], 0);
  // The name is right-aligned in 20 columns, 17 blanks and ROW. The ordinary element and the type
  // 10 trigger are counted apart, one each in five columns. Count 0, maximum 9 and threshold 3
  // take four columns each, and the hold of 120 takes seven.
  const std::wstring want = std::wstring(17, L' ') + L"ROW\x02" + L"  " + L"    1    1" + std::wstring(5 + 6, L' ') +
                           L"   0   9   3" + L"    120" + std::wstring(9, L' ');
  EXPECT_EQ(std::wstring(row + 4), want);
  // A number without an installation still gives a printable row instead of an error.
  SigAnlRowText(12345, row, 120);
  EXPECT_STREQ(row, L"???");
}

//--- Search and properties

TEST_F(SigAnlDlg, FindNamesOfElementsAreNotFound) {
  const uint32_t a = Anl(L"FINDME");
  const uint32_t e = Elem(1, 1, kMain, a);
  wchar_t elemName[SIG_NAME_MAX + 2];
  GetSigElemName(e, elemName);
  gDescScript = [&](int n, DlgDesc* desc) {
    if (n == 0) {
      // An element's name is no installation name: box 943 appears and the search opens again with
      // the typed text kept. The second try also shows that case does not matter, since "findme"
      // finds FINDME.
      wcscpy(EditBuf(desc, 140), elemName);
      return 2;
    }
    if (n == 1) {
      EXPECT_STREQ(EditBuf(desc, 140), elemName);
      wcscpy(EditBuf(desc, 140), L"findme");
      return 2;
    }
    EXPECT_EQ(gOpened[2].templ, 95);
    EXPECT_STREQ(EditBuf(desc, 170), L"FINDME");
    return 1;
  };
  FindSigAnlCmd();
  EXPECT_EQ(gBoxes, (std::vector<int>{943}));
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[0].templ, 98);
}

TEST_F(SigAnlDlg, ValueChecks) {
  // Each case breaks one rule: a threshold of 0, a current count above the maximum or below 0,
  // text or nothing where a number belongs, a maximum of 501, a threshold above the maximum. The
  // expected focus is the field to correct, 171 for the maximum, 172 for the threshold, 173 for
  // the count.
  struct Case {
    const wchar_t *max, *thr, *cur;
    int box, focus;
  } cases[] = {
      {L"5", L"0", L"0", 964, 172}, {L"5", L"2", L"6", 966, 173}, {L"x", L"1", L"0", 960, 171},
      {L"501", L"1", L"0", 963, 171}, {L"3", L"4", L"0", 965, 172}, {L"3", L"", L"0", 961, 172},
      {L"5", L"2", L"-1", 966, 173},
  };
  const uint32_t a = Anl(L"VALUES");
  for (const Case& c : cases) {
    // Both lists grow through the whole test, so each case clears them to see its own openings and
    // boxes.
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&](int n, DlgDesc* desc) {
      // The second opening shows that the input was refused. Leaving there makes EditSigAnl return
      // 0.
      if (n > 0) return 1;
      wcscpy(EditBuf(desc, 171), c.max);
      wcscpy(EditBuf(desc, 172), c.thr);
      wcscpy(EditBuf(desc, 173), c.cur);
      return 2;
    };
    EXPECT_EQ(EditSigAnl(a), 0u) << c.box;
    EXPECT_EQ(gBoxes, (std::vector<int>{c.box}));
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[1].focus, c.focus) << c.box;
  }
  // The installation itself was made past the hook, so the count must be 0: no refused input got
  // as far as the store.
  EXPECT_EQ(gStored.calls, 0);
}

// Both ways of making an installation: the properties dialog, and a new name typed into a condition.
TEST_F(SigAnlDlg, NewInstallationTakesTheRememberedPairOnlyWithStoreSigA) {
  // The hook answers the question whether to create the installation with 1, so no box interrupts
  // the name lookup. Both hooks are outside the fixture's care and are put back at the end of the
  // test.
  const SigAnlCreateAskFn oldAsk = SetSigAnlCreateAskHook([](const wchar_t*) { return 1; });
  const SigAnlNewValuesFn oldValues = SetSigAnlNewValuesHook(SigAnlNewValues);
  SetSigAnlRemembered(7, 4);
  for (int on : {1, 0}) {
    SCOPED_TRACE(on);
    SetStoreSigA(on);
    std::wstring max, thr;
    gDescScript = [&](int, DlgDesc* desc) {
      max = EditBuf(desc, 171), thr = EditBuf(desc, 172);
      return 1;
    };
    EXPECT_EQ(EditSigAnl(0), 0u);
    // The fields show numbers right-aligned in three columns, hence the blanks. With the setting
    // off, the pair is 1 and 1, not the remembered 7 and 4.
    EXPECT_EQ(max, on ? L"  7" : L"  1");
    EXPECT_EQ(thr, on ? L"  4" : L"  1");
    EXPECT_EQ(GetSigAnlCount(), 0);

    wchar_t name[SIG_NAME_MAX + 1];
    // The name ends at the operator character, so "Neu&Alt" creates an installation called "Neu".
    const int32_t nr = ResolveSigAnlName(L"Neu&Alt", name, nullptr, 1);
    ASSERT_GT(nr, 0);
    SigAnlData d{};
    ASSERT_TRUE(GetSigAnl(nr, &d));
    EXPECT_EQ(std::wstring(d.name), L"Neu");
    EXPECT_EQ(d.max, on ? 7 : 1);
    EXPECT_EQ(d.threshold, on ? 4 : 1);
    EXPECT_EQ(d.count, 0);
    // The next round expects a count of 0 after its cancelled dialog, so this installation has to
    // go first.
    ASSERT_EQ(DeleteSigAnl((uint32_t)nr), 0);
  }
  SetSigAnlNewValuesHook(oldValues);
  SetSigAnlCreateAskHook(oldAsk);
}

TEST_F(SigAnlDlg, FailedStoreOfANewInstallationLeavesNoneBehind) {
  SetSigAnlStoreHook(FailStore);
  // After the failed store the dialog opens once more, and the script leaves it there.
  gDescScript = [&](int n, DlgDesc*) { return n == 0 ? 2 : 1; };
  EXPECT_EQ(EditSigAnl(0), 0u);
  EXPECT_EQ(gBoxes, (std::vector<int>{952}));
  EXPECT_EQ(GetSigAnlCount(), 0);
}

TEST_F(SigAnlDlg, LongDescriptionIsFetchedWithinItsCapacity) {
  std::wstring longText(20000, L'd');
  SigAnlData d{};
  d.name = L"LONGDESC";
  d.max = d.threshold = 1;
  d.desc = longText.c_str();
  d.descLen = (int32_t)longText.size();
  uint32_t nr = 0;
  ASSERT_EQ(SetSigAnl(0, &d, &nr), 0);
  // The editor gets at most its capacity; an unedited description is stored back whole.
  int shownLen = -1;
  gDescScript = [&](int n, DlgDesc* desc) {
    // Button 103 opens the description editor as the second dialog. It is left unchanged, and the
    // properties that follow are confirmed.
    if (n == 0) return 103;
    if (n == 1) {
      shownLen = (int)wcslen(EditBuf(desc, 140));
      return 1;
    }
    return 2;
  };
  EXPECT_EQ(EditSigAnl(nr), nr);
  SigAnlData after{};
  ASSERT_NE(GetSigAnl((int32_t)nr, &after), 0);
  // Storing the shown part back would cut the description from 20000 to 10000 characters. The full
  // length proves that the original text was kept.
  EXPECT_EQ(after.descLen, 20000);
  EXPECT_EQ(shownLen, 10000);
}

//--- Schedule editor

TEST_F(SigAnlDlg, GroupsShowTodaysFirst) {
  const uint32_t a = Anl(L"WEEK", Sched({{31, Rows{{7, L"15"}}}, {96, Rows{{9, L"30"}}}}));
  Weekday(6);
  std::vector<int> masks;
  std::vector<std::wstring> row7, row9;
  gDescScript = [&](int n, DlgDesc* desc) {
    masks.push_back(Ticked(desc));
    // The hour fields have the ids 140 + hour, so 147 is hour 7 and 149 is hour 9. The duration
    // field 164 follows after hour 23.
    row7.push_back(EditBuf(desc, 147));
    row9.push_back(EditBuf(desc, 149));
    // Button 124 steps to the next group and wraps round: with two groups, the second press is
    // back at the weekend.
    return n < 2 ? 124 : 1;
  };
  EXPECT_EQ(EditSigAnl(a), 0u);
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[0].templ, 96);
  EXPECT_EQ(masks, (std::vector<int>{96, 31, 96}));
  EXPECT_EQ(row9[0], L"30");
  EXPECT_EQ(row7[1], L"15");
}

TEST_F(SigAnlDlg, WeekdayBoxesRegroup) {
  const Bytes week = Sched({{31, Rows{{7, L"15"}}}, {96, Rows{{9, L"30"}}}});
  struct Case {
    const char* what;
    int untick, tick, button;
    std::vector<int> masks;  // ticked boxes at the openings after the first
  } cases[] = {
      {"Saturday joins, Sunday keeps its group", -1, 5, 124, {64}},
      {"the lowest day taken out stays reachable", 0, -1, 125, {1}},
      {"the group after Tuesday to Friday is the weekend's", 0, -1, 124, {96}},
      {"F2 reaches Monday alone", 0, -1, 131, {1}},
  };
  for (const Case& c : cases) {
    const uint32_t a = Anl(L"REGROUP", week);
    gOpened.clear();
    std::vector<int> masks;
    gDescScript = [&](int n, DlgDesc* desc) {
      if (n == 0) {
        if (c.untick >= 0) Tick(desc, 470 + c.untick, false);
        if (c.tick >= 0) Tick(desc, 470 + c.tick, true);
        return c.button;
      }
      masks.push_back(Ticked(desc));
      return 1;
    };
    EditSigAnl(a);
    EXPECT_EQ(masks, c.masks) << c.what;
    DeleteSigAnl(a);
  }
}

TEST_F(SigAnlDlg, FridayClearedStoresMondayToThursdayOnly) {
  const uint32_t a = Anl(L"FRIDAY", Sched({{31, Rows{{7, L"15"}}}, {96, Rows{{9, L"30"}}}}));
  gDescScript = [&](int, DlgDesc* desc) {
    wcscpy(EditBuf(desc, 148), L"45");
    // Box 474 is Friday. The edited rows go to the days still ticked, so Friday keeps its old row
    // for hour 7 and gets nothing for hour 8, and the weekend group stays untouched.
    Tick(desc, 474, false);
    return 2;
  };
  EXPECT_EQ(EditSigAnl(a), a);
  for (int day = 1; day <= 4; day++) EXPECT_EQ(RowOf(a, day, 8), L"45") << day;
  EXPECT_EQ(RowOf(a, 5, 8), L"");
  EXPECT_EQ(RowOf(a, 5, 7), L"15");
  EXPECT_EQ(RowOf(a, 6, 9), L"30");
}

TEST_F(SigAnlDlg, NextGroupWithAllDaysStays) {
  const uint32_t a = Anl(L"ALLDAYS", Sched({{127, Rows{{3, L"5"}}}}));
  std::vector<int> masks;
  gDescScript = [&](int n, DlgDesc* desc) {
    masks.push_back(Ticked(desc));
    EXPECT_STREQ(EditBuf(desc, 143), L"5");
    // Next and then previous are pressed. With a single group both must come back to it with its
    // rows filled, not to an empty group.
    return n < 2 ? (n == 0 ? 124 : 125) : 1;
  };
  EditSigAnl(a);
  EXPECT_EQ(masks, (std::vector<int>{127, 127, 127}));
}

TEST_F(SigAnlDlg, ScheduleFieldChecks) {
  struct Case {
    const wchar_t *row7, *duration;
    int box, focus;
  } cases[] = {
      {L"75", L"0", 862, 147},
      {L"5", L"36001", 972, 164},
      {L"5", L"abc", 971, 164},
      {L"5?", L"0", 865, 147},
  };
  const uint32_t a = Anl(L"CHECKS", Sched({{127, Rows{{3, L"5"}}}}));
  for (const Case& c : cases) {
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&](int n, DlgDesc* desc) {
      if (n > 0) return 1;
      wcscpy(EditBuf(desc, 147), c.row7);
      wcscpy(EditBuf(desc, 164), c.duration);
      return 2;
    };
    EXPECT_EQ(EditSigAnl(a), 0u);
    EXPECT_EQ(gBoxes, (std::vector<int>{c.box}));
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[1].focus, c.focus) << c.box;
  }
  EXPECT_EQ(gStored.calls, 0);
  EXPECT_EQ(RowOf(a, 1, 7), L"");
}

TEST_F(SigAnlDlg, ScheduleOnAndOff) {
  const uint32_t a = Anl(L"ONOFF", Sched({{127, Rows{{3, L"5"}}}}), 5, 2, 60);
  // Button 123 switches the schedule off, so the next dialog is the plain properties one, template
  // 95, and its OK stores length 0 while the mode stays 2.
  gDescScript = [&](int n, DlgDesc*) { return n == 0 ? 123 : 2; };
  EXPECT_EQ(EditSigAnl(a), a);
  EXPECT_EQ(gOpened[1].templ, 95);
  EXPECT_EQ(gStored.schedLen, 0);
  EXPECT_EQ(gStored.mode, 2);
  EXPECT_EQ(RowOf(a, 1, 3), L"-");
  // Switched on again the editor starts from empty rows, and empty rows store no schedule.
  gOpened.clear();
  gDescScript = [&](int n, DlgDesc* desc) {
    if (n == 0) return 123;
    EXPECT_EQ(Ticked(desc), 127);
    EXPECT_STREQ(EditBuf(desc, 143), L"");
    return 2;
  };
  EXPECT_EQ(EditSigAnl(a), a);
  EXPECT_EQ(gOpened[1].templ, 96);
  EXPECT_EQ(gStored.schedLen, 0);
}

TEST_F(SigAnlDlg, ModeAndDurationAreStored) {
  const uint32_t a = Anl(L"MODE", Sched({{127, Rows{{3, L"5"}}}}));
  gDescScript = [&](int, DlgDesc* desc) {
    EXPECT_TRUE(Checked(desc, 400));
    // Radio 400 stands for mode 2, which Anl stores, and 401 for mode 1.
    Choose(desc, 400, 401, 401);
    wcscpy(EditBuf(desc, 164), L"90");
    return 2;
  };
  EXPECT_EQ(EditSigAnl(a), a);
  SigAnlData d{};
  ASSERT_NE(GetSigAnl((int32_t)a, &d), 0);
  EXPECT_EQ(d.schedFlags, 1);
  EXPECT_EQ(d.hold, 90u);
}

// A mode byte from a file or a pasted block shows the mode its bit 0 runs, and an OK that leaves the radios alone
// stores the byte back unchanged; a radio changed stores 1 or 2.
TEST_F(SigAnlDlg, TheModeShownIsTheBitTheScheduleRunsBy) {
  const Bytes week = Sched({{127, Rows{{3, L"5"}}}});
  struct Case {
    uint8_t stored;
    int chosen;  // 0: the radios as they opened
    bool request;
    // The last two cases change the radio, which replaces the whole byte: 3 with radio 400 becomes
    // 2, and 0 with radio 401 becomes 1. The first four leave it alone and expect the byte back,
    // including 3 and 0, which no radio stores.
    uint8_t after;
  } const cases[] = {{3, 0, true, 3}, {0, 0, false, 0}, {1, 0, true, 1}, {2, 0, false, 2},
                     {3, 400, true, 2}, {0, 401, false, 1}};
  for (const Case& c : cases) {
    SigAnlData in{};
    in.name = L"BYTE";
    in.max = 5, in.threshold = 2;
    in.schedFlags = c.stored;
    in.schedLen = (int32_t)week.size();
    in.sched = week.data();
    uint32_t a = 0;
    ASSERT_EQ(SetSigAnl(0, &in, &a), 0);
    // Creating the installation must not count, so that IsModified below reflects the dialog's OK
    // alone.
    ClearModified();
    // Starts as the opposite of what is expected, so the check fails if the script never runs.
    bool requestShown = !c.request;
    gDescScript = [&](int, DlgDesc* desc) {
      requestShown = Checked(desc, 401) && !Checked(desc, 400);
      if (c.chosen) Choose(desc, 400, 401, c.chosen);
      return 2;
    };
    EXPECT_EQ(EditSigAnl(a), a);
    EXPECT_EQ(requestShown, c.request) << (int)c.stored;
    SigAnlData d{};
    ASSERT_NE(GetSigAnl((int32_t)a, &d), 0);
    EXPECT_EQ(d.schedFlags, c.after) << (int)c.stored << " " << c.chosen;
    EXPECT_EQ(IsModified() != 0, c.after != c.stored) << (int)c.stored << " " << c.chosen;
    DeleteSigAnl(a);
  }
}

TEST_F(SigAnlDlg, CopyPastedBack) {
  const uint32_t from = Anl(L"FROM", Sched({{31, Rows{{7, L"15"}}}, {96, Rows{{9, L"30,40"}}}}), 5, 2, 45);
  const uint32_t to = Anl(L"TO", Sched({{127, Rows{{1, L"1"}}}}));
  // Button 104 copies and the dialog is then left without OK, so copying must not depend on
  // storing. Button 105 pastes in the second dialog.
  gDescScript = [&](int n, DlgDesc*) { return n == 0 ? 104 : 1; };
  EditSigAnl(from);
  gOpened.clear();
  std::vector<int> masks;
  gDescScript = [&](int n, DlgDesc* desc) {
    if (n == 0) return 105;
    masks.push_back(Ticked(desc));
    EXPECT_EQ(std::wstring(EditBuf(desc, 164)), L"   45");
    return 2;
  };
  EXPECT_EQ(EditSigAnl(to), to);
  EXPECT_EQ(masks, (std::vector<int>{31}));
  SigAnlData a{}, b{};
  GetSigAnl((int32_t)from, &a);
  GetSigAnl((int32_t)to, &b);
  // Both groups must arrive, although just the Monday group was on screen when the paste was
  // confirmed.
  ASSERT_EQ(a.schedLen, b.schedLen);
  EXPECT_EQ(Bytes(a.sched, a.sched + a.schedLen), Bytes(b.sched, b.sched + b.schedLen));
  EXPECT_EQ(b.hold, 45u);
}

// A pasted duration longer than the field's five digits is taken whole: cut to five it would be another
// number that the check passes.
TEST_F(SigAnlDlg, PastedDurationIsTakenWhole) {
  struct Case {
    const wchar_t* line;
    int box;        // 0: stored
    uint32_t hold;  // what is stored
  } cases[] = {{L"   100000", 972, 0}, {L"  36000", 0, 36000}};
  const Bytes week = Sched({{127, Rows{{3, L"5"}}}});
  Bytes slots((size_t)7 * SAZEIT_SLOT);
  SaZeitSplit(week.data(), slots.data());
  for (const Case& c : cases) {
    const uint32_t a = Anl(L"PASTED", week, 5, 2, 45);
    ASSERT_EQ(CopyObjProps(PROPS_SIGANL, L"X", L"", c.line, slots.data()), 0);
    gOpened.clear();
    gBoxes.clear();
    std::wstring shown;
    gDescScript = [&](int n, DlgDesc* desc) {
      if (n == 0) return 105;
      if (n == 1) shown = EditBuf(desc, 164);
      // A third opening comes up when the OK was refused, and the script leaves it.
      return n == 1 ? 2 : 1;
    };
    EditSigAnl(a);
    EXPECT_EQ(shown, c.line);
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{}) << c.line;
    SigAnlData d{};
    ASSERT_NE(GetSigAnl((int32_t)a, &d), 0);
    EXPECT_EQ(d.hold, c.box ? 45u : c.hold) << c.line;
    DeleteSigAnl(a);
  }
}

// A hold the installation has beyond what typing takes (a file or a pasted block brings up to a week) opens as it is
// and stays with an OK for another change; typed, a value past 36000 is still refused and changes nothing.
TEST_F(SigAnlDlg, AStoredHoldPastTheTypedRangeIsKept) {
  struct Case {
    uint32_t stored;
    const wchar_t* typed;  // null: the field as it opened
    int box;               // 0: stored
    uint32_t hold;         // what the installation holds afterwards
  } cases[] = {{40000, nullptr, 0, 40000}, {604799, nullptr, 0, 604799}, {40000, L"40001", 972, 40000},
               {40000, L"36000", 0, 36000}, {36000, nullptr, 0, 36000}};
  const Bytes week = Sched({{127, Rows{{3, L"5"}}}});
  for (const Case& c : cases) {
    const uint32_t a = Anl(L"LONG", week, 5, 2, c.stored);
    gOpened.clear();
    gBoxes.clear();
    std::wstring shown;
    gDescScript = [&](int n, DlgDesc* desc) {
      if (n > 0) return 1;
      shown = EditBuf(desc, 164);
      // Another value changes along with the hold. Afterwards the maximum shows whether the OK
      // went through as a whole, 7, or was refused as a whole, 5.
      wcscpy(EditBuf(desc, 171), L"7");
      if (c.typed) wcscpy(EditBuf(desc, 164), c.typed);
      return 2;
    };
    EditSigAnl(a);
    EXPECT_EQ(_wtoi(shown.c_str()), (int)c.stored);
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{}) << c.stored;
    SigAnlData d{};
    ASSERT_NE(GetSigAnl((int32_t)a, &d), 0);
    EXPECT_EQ(d.hold, c.hold) << c.stored;
    EXPECT_EQ(d.max, c.box ? 5 : 7) << c.stored;
    DeleteSigAnl(a);
  }
  // The real dialog shows it whole, and its OK keeps it.
  const uint32_t a = Anl(L"REAL", week, 5, 2, 604799);
  SetOptDlgRunner(WndRunner);
  gBoxes.clear();
  wchar_t shown[16] = L"";
  int opening = 0;
  gWndScript = [&](HWND dlg) {
    // Cancelling a second opening ends the test with a failed check instead of confirming a
    // refused dialog over and over.
    const int button = opening++ ? IDCANCEL : IDOK;  // opened again: the OK was refused
    if (button == IDOK) GetDlgItemTextW(dlg, 164, shown, 16);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dlg, button));
  };
  EXPECT_EQ(EditSigAnl(a), a);
  EXPECT_STREQ(shown, L"604799");
  EXPECT_TRUE(gBoxes.empty());
  SigAnlData d{};
  ASSERT_NE(GetSigAnl((int32_t)a, &d), 0);
  EXPECT_EQ(d.hold, 604799u);
}

TEST_F(SigAnlDlg, RealScheduleDialogDayKeyAndConfirm) {
  // Mask 3 is Monday and Tuesday, mask 124 = 4+8+16+32+64 is Wednesday to Sunday.
  const uint32_t a = Anl(L"REAL", Sched({{3, Rows{{2, L"1"}}}, {124, Rows{{3, L"2"}}}}));
  SetOptDlgRunner(WndRunner);
  int opening = 0;
  bool wednesdayShown = false, mondayShown = true;
  gWndScript = [&](HWND dlg) {
    if (opening++ == 0) {
      NuSetDlgItemText(dlg, 145, L"10");
      // Posted rather than sent, so the key is handled after the script has returned, from the
      // dialog's own message loop.
      PostMessageW(dlg, WM_USER + 2, VK_F4, 0);
      return;
    }
    wednesdayShown = IsDlgButtonChecked(dlg, 472) == BST_CHECKED;
    mondayShown = IsDlgButtonChecked(dlg, 470) == BST_CHECKED;
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  EXPECT_EQ(EditSigAnl(a), a);
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 96);
  EXPECT_TRUE(wednesdayShown);
  EXPECT_FALSE(mondayShown);
  // The entry was made in the first group and the OK came in the second, so switching groups must
  // carry the edit along, for both days of the first group and none of the second.
  EXPECT_EQ(RowOf(a, 1, 5), L"10");
  EXPECT_EQ(RowOf(a, 2, 5), L"10");
  EXPECT_EQ(RowOf(a, 3, 5), L"");
  EXPECT_EQ(RowOf(a, 3, 3), L"2");
}

//--- Element list

TEST_F(SigAnlDlg, RowIdsDecodeBack) {
  // The values include some with empty low bits, such as 0x8000 and 0x10000, where a plain split
  // into bytes or words would produce a 0.
  const uint32_t ids[] = {1, 5, 0x8000, 0x10000, 0x3FFFF, SIGA_ID_DEPGL | (uint32_t)(0x4000 | 3) << 16 | 17,
                          SIGA_ID_DEPGL | (uint32_t)(0x4000 | 0xFB) << 16 | 4000, SIGA_ID_WEI | 0x3FFFF,
                          SIGA_ID_WEI | 1};
  for (uint32_t id : ids) {
    wchar_t w[5] = {};
    PutSigaRowId(w, id);
    // The id stands inside a zero-terminated row text, where a 0 among its four characters would
    // cut the row short.
    for (int i = 0; i < 4; i++) EXPECT_NE(w[i], 0) << std::hex << id;
    EXPECT_EQ(SigaRowId(w), id) << std::hex << id;
  }
}

TEST_F(SigAnlDlg, ElementListScopesAndFilters) {
  const uint32_t a = Anl(L"SCOPE"), other = Anl(L"OTHER");
  const uint32_t main = Elem(1, 1, kMain, a), trig = Elem(2, 1, kTrigger, a);
  const uint32_t dist = Elem(3, 1, kDist, other, 0);
  DepTrack(4, a);
  Switch15(6, 9, 0, a);
  std::vector<int> rowCount;
  std::vector<std::vector<uint32_t>> ids;
  gDescScript = [&](int n, DlgDesc* desc) {
    std::vector<uint32_t> v;
    for (auto& e : ListEntries(desc)) v.push_back(SigaRowId(e.c_str()));
    ids.push_back(v);
    // One button for each opening: 124 narrows to type 10, 120 widens to the elements of the whole
    // layout, 122 narrows to type 2, and 1 leaves. The table covers exactly these four openings.
    static const int kNext[] = {124, 120, 122, 1};
    return kNext[n];
  };
  ShowSigaElemente((int32_t)a);
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids[0].size(), 4u);                          // two elements, the depot track, the switch
  EXPECT_EQ(ids[1], (std::vector<uint32_t>{trig}));      // type 10 only, no depot or switch rows
  EXPECT_EQ(ids[2].size(), 3u);                          // all elements of the layout
  EXPECT_EQ(ids[3], (std::vector<uint32_t>{dist}));      // then type 2 of the whole layout
  EXPECT_NE(std::find(ids[0].begin(), ids[0].end(), main), ids[0].end());
  EXPECT_NE(std::find(ids[0].begin(), ids[0].end(), SIGA_ID_WEI | 9), ids[0].end());
}

TEST_F(SigAnlDlg, DoubleCrossingPartAndUnusedInstallation) {
  const uint32_t a = Anl(L"DKW"), unused = Anl(L"UNUSED");
  Switch15(6, 12, 2, a);
  std::vector<wchar_t> buf(2000);
  int elems = -1, elems10 = -1;
  ASSERT_EQ(BuildSigaRows((int32_t)a, 0, buf.data(), (int)buf.size(), &elems, &elems10), 1);
  // The switch gives a row but counts as no element, so both element counts stay 0 while the row
  // count is 1.
  EXPECT_EQ(elems + elems10, 0);
  const std::wstring row(buf.data() + 1);
  EXPECT_EQ(SigaRowId(row.c_str()), SIGA_ID_WEI | 12);
  // Part 2 of a double crossing switch is shown by the letter b after its number.
  EXPECT_NE(row.find(L"     12b\x02"), std::wstring::npos);
  ShowSigaElemente((int32_t)unused);
  // An installation that nothing refers to opens no dialog at all.
  EXPECT_TRUE(gOpened.empty());
}

TEST_F(SigAnlDlg, ElementRowMarksAndInfoMarker) {
  const uint32_t a = Anl(L"MARKS");
  const uint32_t named = Elem(1, 1, kMain, a), bare = Elem(2, 1, kTrigger, 0);
  ASSERT_EQ(SetInfo(2, 1, 0, 5), 0);
  ASSERT_EQ(PutInfoText(2, 1, 0, L"note"), 0);
  std::vector<wchar_t> buf(2000);
  // Installation 0 asks for the elements of the whole layout, which includes the one without a
  // condition.
  ASSERT_EQ(BuildSigaRows(0, 0, buf.data(), (int)buf.size(), nullptr, nullptr), 2);
  std::map<uint32_t, std::wstring> rows;
  // The rows lie one behind the other, each ended by a 0, and an empty row ends the buffer. Keying
  // them by id makes the checks independent of the row order.
  for (const wchar_t* p = buf.data(); *p; p += wcslen(p) + 1) rows[SigaRowId(p + 1)] = p + 1;
  // Cleared before the assertions, so that a failing one cannot leave the note behind for other
  // tests.
  InfoClear();
  ASSERT_EQ(rows.size(), 2u);
  // After the id (4), the icon (5), a blank, the name (20), the run's end and a blank: the marks.
  EXPECT_EQ(rows[named].substr(32, 8), L"x - - - ");
  EXPECT_EQ(rows[named].size(), 47u);
  EXPECT_EQ(rows[bare].substr(32, 8), L"------- ");
  EXPECT_EQ(rows[bare].size(), 61u);
  // The cell with the note ends its row with character 4, the info marker.
  EXPECT_EQ(rows[bare][60], 4);
}

// A train standing on the element, the depot track or the switch of a row (on its reserved way) leaves the
// row as it is without it: the icon and the height are those of the symbol it covers, not of its marker.
TEST_F(SigAnlDlg, RowsUnderATrainShowTheSymbolItCovers) {
  const uint32_t a = Anl(L"UNDER");
  Elem(1, 1, kMain, a);
  DepTrack(4, a);
  Switch15(6, 9, 0, a);
  auto build = [&] {
    std::vector<wchar_t> buf(2000);
    EXPECT_EQ(BuildSigaRows((int32_t)a, 0, buf.data(), (int)buf.size(), nullptr, nullptr), 3);
    std::vector<std::wstring> rows;
    for (const wchar_t* p = buf.data(); *p; p += wcslen(p) + 1) rows.push_back(p);  // with the height
    return rows;
  };
  const std::vector<std::wstring> clear = build();
  const int cells[3][2] = {{1, 1}, {4, 5}, {6, 7}};
  uint32_t number = 1;
  for (const auto& c : cells) {
    // The cell is flagged as a reserved way before the train is put on it, and the flag must not
    // show in the row either.
    SetNetz(c[0], c[1], 0, (CellCode)(GetNetz(c[0], c[1], 0) | CC_FLAG));
    ZugRec* t = AllocZug(1, 1, c[0], c[1], 0);
    ASSERT_NE(t, nullptr);
    t->number = number++;
    t->flags = 0;
    ZugCells(t)[0].saved = 1;
    ZugCells(t)[1].x = (uint32_t)(c[0] - 1);
    ASSERT_EQ(InsertZug(t), 0);
  }
  SetZugCount(3);
  StampZugMarks(1);
  // Makes sure that the train markers really cover the symbols. Without this the comparison could
  // pass with nothing hidden.
  for (const auto& c : cells) ASSERT_GE(GetNetz(c[0], c[1], 0), (CellCode)CC_ZUG_FIRST);
  const std::vector<std::wstring> under = build();
  // The trains go before the comparison, so a mismatch does not leave them in the global train
  // list.
  FreeAllZug();
  SetZugCount(0);
  ASSERT_EQ(under.size(), clear.size());
  for (size_t i = 0; i < clear.size(); i++) EXPECT_EQ(under[i], clear[i]) << "row " << i;
}

TEST_F(SigAnlDlg, GoToPutsTheCursorOnTheDepotTrack) {
  const uint32_t a = Anl(L"GOTO");
  Elem(1, 1, kMain, a);
  DepTrack(4, a);
  ActiveSlot slot;
  slot.Take();
  gDescScript = [&](int, DlgDesc* desc) {
    // The row is found by the depot bit in its id, not by position, so the test does not depend on
    // how the list is sorted.
    const uint8_t* item = DlgFindItem(desc, 590);
    for (int i = 0; const wchar_t* e = DlgListEntry(item, i); i++)
      if (SigaRowId(e + 1) & SIGA_ID_DEPGL) DlgPutField(DlgFindItem(desc, 590), offsetof(DlgListItem, selection), i);
    return 2;
  };
  ShowSigaElemente((int32_t)a);
  // The view is copied before Restore gives the slot back, and the copy is checked afterwards.
  const EditView v = *GetEditView(ActiveSlot::kSlot);
  slot.Restore();
  EXPECT_EQ(v.cursorX, 4);
  EXPECT_EQ(v.cursorY, 5);
}

}  // namespace

namespace {

using namespace dlgfix;

TEST_F(SigAnlDlg, RealListFillsTypesAheadAndTogglesWithF4) {
  const uint32_t a = Anl(L"ALPHA", {}, 3, 3), b = Anl(L"BRAVO", {}, 3, 3), c = Anl(L"BERTA", {}, 3, 3);
  SetOptDlgRunner(WndRunner);
  SetSigAnlListCur(b);
  int opening = 0, rows = -1;
  uint32_t firstSel = 0, afterB = 0, afterB2 = 0;
  gWndScript = [&](HWND dlg) {
    if (opening++ == 0) {
      rows = (int)SendDlgItemMessageW(dlg, 590, LB_GETCOUNT, 0, 0);
      firstSel = GetSigAnlListCur();
      SendMessageW(dlg, WM_CHARTOITEM, MAKEWPARAM('b', 0), (LPARAM)GetDlgItem(dlg, 590));
      afterB = GetSigAnlListCur();
      SendMessageW(dlg, WM_CHARTOITEM, MAKEWPARAM('b', 0), (LPARAM)GetDlgItem(dlg, 590));
      afterB2 = GetSigAnlListCur();
      // F4 is handled after the script returns and makes the list open a second time, which is why
      // two openings are expected.
      PostMessageW(dlg, WM_USER + 2, VK_F4, 0);
      return;
    }
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  };
  EXPECT_EQ(SigAnlListCmd(nullptr, 0), b);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(firstSel, b);
  EXPECT_EQ(afterB, c);  // rows in name order ALPHA, BERTA, BRAVO: from BRAVO the search wraps to BERTA
  EXPECT_EQ(afterB2, b);
  EXPECT_EQ(opening, 2);
  EXPECT_EQ(GetSigAnlState(b), SIG_OCCUPIED);  // F4 switched it to its maximum
  EXPECT_EQ(GetSigAnlState(a), SIG_FREE);
}

// Deleting the last row leaves no current installation: the list stands on the row where it stood,
// clamped to the new last row, not back at the top.
TEST_F(SigAnlDlg, RealListAfterDeletingTheLastRowStandsOnTheNewLast) {
  // Deleting CHARLIE removes row 2 of 0 to 2. The position is clamped to row 1, which is BRAVO.
  Anl(L"ALPHA");
  const uint32_t b = Anl(L"BRAVO"), c = Anl(L"CHARLIE");
  SetOptDlgRunner(WndRunner);
  SetSigAnlListCur(c);
  int opening = 0;
  uint32_t shown = 0;
  LRESULT row = -1;
  gWndScript = [&](HWND dlg) {
    if (opening++ == 0) {
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(123, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 123));
      return;
    }
    shown = GetSigAnlListCur();
    row = SendDlgItemMessageW(dlg, 590, LB_GETCURSEL, 0, 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  };
  SigAnlListCmd(nullptr, 0);
  EXPECT_EQ(GetSigAnlState(c), 0);
  EXPECT_EQ(opening, 2);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(shown, b);
}

// The two lists leave every notification of list 590 but the double click to the dialog engine, as the switch
// list does.
TEST_F(SigAnlDlg, RealListsHandOnListNotificationsButTheDoubleClick) {
  const uint32_t a = Anl(L"NOTES");
  Elem(3, 2, kMain, a);
  SetOptDlgRunner(WndRunner);
  ActiveSlot slot;
  slot.Take();
  std::vector<INT_PTR> answers;
  auto notify = [&](HWND dlg, DLGPROC proc) {
    HWND list = GetDlgItem(dlg, 590);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    for (int code : {LBN_SELCHANGE, LBN_SETFOCUS, LBN_KILLFOCUS, LBN_SELCANCEL})
      answers.push_back(proc(dlg, WM_COMMAND, MAKEWPARAM(590, code), (LPARAM)list));
    return list;
  };
  gWndScript = [&](HWND dlg) {
    notify(dlg, DlgF_SigAnlListe);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  };
  SigAnlListCmd(nullptr, 0);
  gWndScript = [&](HWND dlg) {
    HWND list = notify(dlg, DlgF_SigaElemente);
    // Four notifications from each of the two lists give the eight answers checked below. The
    // double click is sent separately, as it closes the element list and moves the cursor.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_DBLCLK), (LPARAM)list);
  };
  ShowSigaElemente((int32_t)a);
  const EditView v = *GetEditView(ActiveSlot::kSlot);
  slot.Restore();
  EXPECT_EQ(answers, std::vector<INT_PTR>(8, 0));  // the engine's answer to a list's notification
  EXPECT_EQ(v.cursorX, 3);                         // the double click went to the element of the row
  EXPECT_EQ(v.cursorY, 2);
}

TEST_F(SigAnlDlg, RealElementListGoesToTheElement) {
  const uint32_t a = Anl(L"REALLIST");
  Elem(3, 2, kMain, a);
  Switch15(6, 9, 1, a);
  SetOptDlgRunner(WndRunner);
  ActiveSlot slot;
  slot.Take();
  int rows = -1;
  gWndScript = [&](HWND dlg) {
    rows = (int)SendDlgItemMessageW(dlg, 590, LB_GETCOUNT, 0, 0);
    SendDlgItemMessageW(dlg, 590, LB_SETCURSEL, 0, 0);
    // Forces the list to paint now, so its rows are really drawn before the button closes the
    // dialog.
    UpdateWindow(dlg);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  ShowSigaElemente((int32_t)a);
  const EditView v = *GetEditView(ActiveSlot::kSlot);
  slot.Restore();
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(v.cursorX, 3);
  EXPECT_EQ(v.cursorY, 2);
}

}  // namespace
