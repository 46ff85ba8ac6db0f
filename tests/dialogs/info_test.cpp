// The long-text editor (a cell's info text, descriptions) and the log point dialog, through the
// dialogs' scripted seam: what is stored, what is kept, and which check stops OK with which focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dlg_info.h"
#include "dlg_fix.h"
#include "network/netz.h"
#include "objects/info.h"
#include "objects/log.h"
#include "platform/clipbrd.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "views/viewrec.h"

namespace {

using namespace dlgfix;

// Six rows and two refused calls pin down both outputs of ReadPasteText: the text it lays into the
// buffer and the count it returns. The count separates an empty paste (1) from unusable arguments
// (-1).
TEST(ReadPasteText, LinesEachFollowedByALineBreak) {
  struct Case {
    const wchar_t* paste;
    // The room counts characters with the closing 0, so 4 leaves three for text. "abc" in 5 fits
    // with its 0, but a line break would need two more places, 6 in all, and is left out whole.
    int size;
    const wchar_t* text;
    // Counts the line characters stored plus one for the 0, but not the line breaks: "a" and "bc"
    // give 3 + 1 = 4, though the buffer then holds "a\r\nbc\r\n".
    int result;
  } kCases[] = {
      {L"line", 100, L"line\r\n", 5},
      {L"", 100, L"\r\n", 1},             // a text that is only its 0 is one empty line
      {nullptr, 100, L"", 1},              // no paste buffer
      {L"a\r\nbc", 100, L"a\r\nbc\r\n", 4},
      {L"abcdef", 4, L"abc", 4},             // a line cut at the end ends the text
      {L"ab\r\ncdef", 7, L"ab\r\ncd", 5},    // the second line cut to the room left
      {L"abc", 5, L"abc", 4},                // no room for the line break
  };
  for (const Case& c : kCases) {
    if (c.paste)
      SetPasteText(c.paste);
    else
      EndPaste();
    // The filling is not 0, so the comparison below holds only if ReadPasteText writes the end
    // itself, also when there is no paste buffer and nothing is copied.
    std::vector<wchar_t> buf(c.size, L'#');
    const std::wstring what = c.paste ? c.paste : L"(none)";
    EXPECT_EQ(ReadPasteText(buf.data(), c.size), c.result) << what;
    EXPECT_STREQ(buf.data(), c.text) << what;
    EndPaste();
  }
  wchar_t one[1];
  EXPECT_EQ(ReadPasteText(nullptr, 10), -1);
  EXPECT_EQ(ReadPasteText(one, 0), -1);
}

// Shared by the log point tests further down, which is why it empties the log store as well as the
// info store. Both are global and would otherwise carry entries from one test to the next.
class LongText : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    InfoClear();
    LogClear();
  }
  // Undoes SetUp in reverse: the stores are emptied first, then the base fixture is taken down.
  void TearDown() override {
    InfoClear();
    LogClear();
    OptDlgTest::TearDown();
  }
  /** OK with the text typed into edit 140 (null: left as it is). */
  void TypeAndOk(const wchar_t* typed) {
    // The script runs only when a later call opens the dialog, after this method has returned. It
    // therefore captures its own copy of the text and not the pointer.
    std::wstring t = typed ? typed : L"";
    // Keeps "nothing typed" apart from "everything deleted", since t is empty in both cases.
    bool type = typed != nullptr;
    // A script's result closes the dialog: 2 confirms, 1 cancels. Its first argument numbers the
    // openings from 0.
    gDescScript = [t, type](int, DlgDesc* d) {
      if (type) wcscpy(EditBuf(d, 140), t.c_str());
      return 2;
    };
  }
};

TEST_F(LongText, ChangedOnlyWhenTheTextDiffers) {
  // With its 0 this makes 10001 characters, the most the editor shows without cutting.
  const std::wstring full(10000, L'x');
  struct Case {
    // The length of the present text with its 0, so 5 for "abcd". It is not the room in the
    // buffer: 0 with "new" typed still stores three characters.
    int len;
    std::wstring given;
    const wchar_t* typed;  // null: confirmed unchanged
    int changed;
    std::wstring after;
  } kCases[] = {
      {0, L"", nullptr, 0, L""},           {0, L"", L"new", 1, L"new"},
      {1, L"", nullptr, 0, L""},           {1, L"", L"a", 1, L"a"},
      {10001, full, nullptr, 0, full},     {10001, full, L"", 1, L""},
      {5, L"abcd", L"abcd", 0, L"abcd"},   {5, L"abcd", L"abce", 1, L"abce"},
  };
  for (const Case& c : kCases) {
    // EditLongText is told no buffer size and may write back a text longer than the one given, so
    // the caller must have room for the longest text the editor can return.
    std::vector<wchar_t> buf(LONG_TEXT_MAX + 10, 0);
    wcscpy(buf.data(), c.given.c_str());
    TypeAndOk(c.typed);
    EXPECT_EQ(EditLongText(c.len, buf.data(), 1), c.changed) << c.len;
    EXPECT_EQ(std::wstring(buf.data()), c.after) << c.len;
  }
  // Cancel leaves the caller's text.
  wchar_t text[LONG_TEXT_MAX] = L"keep";
  gDescScript = [](int, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), L"gone");
    return 1;
  };
  EXPECT_EQ(EditLongText(5, text, 2), 0);
  EXPECT_STREQ(text, L"keep");
}

TEST_F(LongText, LengthAboveTheEditorsRoomIsCut) {
  // A caller naming more than 10001 characters: nothing past them is read or written.
  std::vector<wchar_t> buf(20000, L'y');
  buf[19999] = 0;
  TypeAndOk(nullptr);
  // The comparison has to be made with the text as shown. Measured against all 19999 characters,
  // the cut alone would count as a change and shorten the caller's text.
  EXPECT_EQ(EditLongText(20000, buf.data(), 3), 0);  // shown cut, left whole when unchanged
  EXPECT_EQ(wcslen(buf.data()), 19999u);
  TypeAndOk(L"new");
  EXPECT_EQ(EditLongText(20000, buf.data(), 3), 1);
  EXPECT_STREQ(buf.data(), L"new");
  // "new" takes places 0 to 2 and its 0 place 3, so place 4 is the first that must keep its old
  // content.
  EXPECT_EQ(buf[4], L'y');  // written no further than the new text
}

TEST_F(LongText, InfoTextStoredDeletedAndKeptWhole) {
  TypeAndOk(L"hello\r\nworld");
  EXPECT_EQ(EditInfoAtPos(3, 4, 0, 1), 1);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 51);
  EXPECT_EQ(gOpened[0].focus, 140);
  wchar_t got[64];
  ASSERT_EQ(GetInfoText(3, 4, 0, 64, got), 0);
  EXPECT_STREQ(got, L"hello\r\nworld");

  // An empty text deletes; the focus on Cancel when asked.
  TypeAndOk(L"");
  EXPECT_EQ(EditInfoAtPos(3, 4, 0, 0), 1);
  // Control 2 is the Cancel button here. It has nothing to do with the script result 2, which
  // confirms.
  EXPECT_EQ(gOpened[1].focus, 2);
  EXPECT_EQ(GetInfoLen(3, 4, 0), 0);

  // A 12000-character text opens cut and stays whole when confirmed unchanged.
  const std::wstring big(12000, L'z');
  // The entry is made first, with its length including the 0, and then filled: 12000 characters
  // need 12001.
  ASSERT_EQ(SetInfo(1, 1, 0, 12001), 0);
  ASSERT_EQ(PutInfoText(1, 1, 0, big.c_str()), 0);
  TypeAndOk(nullptr);
  EXPECT_EQ(EditInfoAtPos(1, 1, 0, 1), 0);
  // Had the cut text been stored, the length would now be 10001.
  EXPECT_EQ(GetInfoLen(1, 1, 0), 12001);
  // Changed, it is stored as typed.
  TypeAndOk(L"short");
  EXPECT_EQ(EditInfoAtPos(1, 1, 0, 1), 1);
  EXPECT_EQ(GetInfoLen(1, 1, 0), 6);
  EXPECT_TRUE(gBoxes.empty());
}

// --- Log points

class LogPoint : public LongText {};

TEST_F(LogPoint, NewPointOnATrackTakesItsDirections) {
  NetzInit();
  // The track must exist before the dialog opens, because the directions offered for a new point
  // are read from it. The fixture does not clear the network, so the test does so at its end.
  ASSERT_EQ(SetNetz(5, 6, 0, 48), 1);
  uint32_t flagsSeen = 0, dirsSeen = 0;
  gDescScript = [&](int, DlgDesc* d) {
    // Gathers the ticks as bits, control 471 + k in bit k. All four kinds ticked give 15;
    // directions 480, 481 and 482 give bits 2 to 4, which is 0x1C.
    for (int k = 0; k < 4; k++)
      if (Checked(d, 471 + k)) flagsSeen |= 1u << k;
    for (int k = 0; k < 8; k++)
      if (Checked(d, 478 + k)) dirsSeen |= 1u << k;
    wcscpy(EditBuf(d, 140), L"  P1");
    return 2;
  };
  EditLogPunkt(5, 6, 0);
  EXPECT_EQ(flagsSeen, 15u);
  EXPECT_EQ(dirsSeen, 0x1Cu);
  uint32_t dirs = 0;
  // Starts at -1 so that the 0 expected below must come from GetLogPunkt.
  int condLen = -1;
  wchar_t name[LOG_NAME_MAX + 1] = {};
  uint32_t cond[1500];
  EXPECT_EQ(GetLogPunkt(5, 6, 0, &condLen, cond, &dirs, name), 15u);
  EXPECT_EQ(dirs, 0x1Cu);
  EXPECT_EQ(condLen, 0);
  EXPECT_STREQ(name, L"P1");
  NetzClear();
}

// The first opening breaks all three rules, yet only the name is reported. The checks run name,
// directions, kinds, and stop at the first failure, whose control gets the focus when the dialog
// opens again.
TEST_F(LogPoint, ChecksInOrderWithTheirFocus) {
  // Each opening breaks one rule less; the last one passes.
  gDescScript = [](int n, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), n == 0 ? L"a$b" : L"Name");
    // Only k = 3 is ticked, from the third opening on, which gives the direction bits 1 << 3 = 8
    // checked at the end.
    for (int k = 0; k < 8; k++) Tick(d, 478 + k, n >= 2 && k == 3);
    for (int k = 0; k < 4; k++) Tick(d, 471 + k, n >= 3 && k == 1);
    Tick(d, 470, n >= 3);
    return 2;
  };
  EditLogPunkt(0, 0, 0);
  ASSERT_EQ(gOpened.size(), 4u);
  EXPECT_EQ(gOpened[0].templ, 52);
  EXPECT_EQ(gOpened[0].focus, -1);
  EXPECT_EQ(gOpened[1].focus, 140);
  EXPECT_EQ(gOpened[2].focus, 475);
  EXPECT_EQ(gOpened[3].focus, 470);
  EXPECT_EQ(gBoxes, (std::vector<int>{362, 360, 365}));
  uint32_t dirs = 0;
  // Control 472 stores LOGF_LEAVE and 470 stores LOGF_INACTIVE. Outputs the caller does not want
  // may be null.
  EXPECT_EQ(GetLogPunkt(0, 0, 0, nullptr, nullptr, &dirs, nullptr), LOGF_LEAVE | LOGF_INACTIVE);
  EXPECT_EQ(dirs, 8u);
}

TEST_F(LogPoint, UnchangedStoresNothingAndAnEmptyNameDeletes) {
  wchar_t name[] = L"Gate";
  ASSERT_EQ(SetLogPunkt(2, 2, 0, 0, nullptr, 0x11, name, LOGF_ENTER), 0);
  // The record's address is kept to show later that confirming an equal name did not store the
  // point anew.
  LogRec* before = FindLog(2, 2, 0);
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_STREQ(EditBuf(d, 140), L"Gate");
    EXPECT_TRUE(Checked(d, 471));
    EXPECT_FALSE(Checked(d, 472));
    EXPECT_TRUE(Checked(d, 478) && Checked(d, 482));
    wcscpy(EditBuf(d, 140), L" gate");  // case and leading blanks do not count
    return 2;
  };
  EditLogPunkt(2, 2, 0);
  EXPECT_EQ(FindLog(2, 2, 0), before);  // not replaced
  wchar_t got[LOG_NAME_MAX + 1];
  // The address alone would not show a name overwritten in place, so the spelling is checked too:
  // still "Gate", not "gate".
  GetLogPunkt(2, 2, 0, nullptr, nullptr, nullptr, got);
  EXPECT_STREQ(got, L"Gate");

  gDescScript = [](int, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), L"   ");
    return 2;
  };
  EditLogPunkt(2, 2, 0);
  EXPECT_EQ(FindLog(2, 2, 0), nullptr);

  // Cancel keeps everything as it was.
  ASSERT_EQ(SetLogPunkt(2, 2, 0, 0, nullptr, 0x11, name, LOGF_ENTER), 0);
  gDescScript = [](int, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), L"");
    return 1;
  };
  EditLogPunkt(2, 2, 0);
  EXPECT_NE(FindLog(2, 2, 0), nullptr);
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(LogPoint, NameOfOnlyBadCharactersIsRefusedNotDeleted) {
  // The name reader passes over characters that cannot start a name: "$$" reads as no name at all.
  wchar_t name[] = L"Gate";
  ASSERT_EQ(SetLogPunkt(2, 2, 0, 0, nullptr, 0x11, name, LOGF_ENTER), 0);
  gDescScript = [](int n, DlgDesc* d) {
    // The refused name brings the dialog up again. Without this cancel the script would confirm
    // the same bad name at every opening and the call would not return.
    if (n > 0) return 1;
    wcscpy(EditBuf(d, 140), L" $$");
    return 2;
  };
  EditLogPunkt(2, 2, 0);
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 140);
  EXPECT_EQ(gBoxes, (std::vector<int>{362}));
  EXPECT_NE(FindLog(2, 2, 0), nullptr);
}

// --- The log point list

/** A view slot without a window as the active one; put back at the end. */
class LogList : public LongText {
 protected:
  // The view slot is taken once the base is set up and given back before the base is taken down.
  void SetUp() override {
    LongText::SetUp();
    slot_.Take();
  }
  void TearDown() override {
    slot_.Restore();
    LongText::TearDown();
  }
  static void Add(int x, int y, const wchar_t* name, uint32_t flags) {
    std::wstring n = name;
    // 0xFF sets all eight directions. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(SetLogPunkt(x, y, 0, 0, nullptr, 0xFF, n.data(), flags), 0);
  }
  static const int kSlot = ActiveSlot::kSlot;
  ActiveSlot slot_;
};

// Numbers follow the position, by y and then x: (3,1), (9,1), (7,2). The mark columns are enter,
// leave, odd and even, with X for a set kind, + for a set kind of an inactive point and - for one
// not set.
TEST_F(LogList, RowsCarryNumberNameAndMarks) {
  Add(7, 2, L"Zeta", LOGF_ENTER | LOGF_EV_EVEN);
  Add(3, 1, L"alpha", LOGF_ENTER | LOGF_LEAVE | LOGF_EV_ODD | LOGF_EV_EVEN | LOGF_INACTIVE);
  Add(9, 1, L"Mid", LOGF_LEAVE);
  // Exactly the room needed: three rows and two more characters for the empty row. One character
  // less is refused with -1 below.
  std::vector<wchar_t> buf(3 * LOG_ROW_CHARS + 2, L'#');
  ASSERT_EQ(BuildLogRows(buf.data(), (int)buf.size()), 3);
  struct Row {
    int number;
    const wchar_t* name;
    const wchar_t* marks;
  } kRows[] = {{1, L"alpha", L" +  +  +  +"}, {2, L"Mid", L" -  X  -  -"}, {3, L"Zeta", L" X  -  -  X"}};
  const wchar_t* p = buf.data();
  for (const Row& r : kRows) {
    ASSERT_EQ(wcslen(p), (size_t)LOG_ROW_CHARS - 1) << r.name;
    EXPECT_EQ(LogRowNumber(p), r.number);
    // Four code words come before the name, which is padded with blanks to 32 characters; the mark
    // at 36 parts it from the kinds.
    std::wstring name(p + 4, 32);
    EXPECT_EQ(name, r.name + std::wstring(32 - wcslen(r.name), L' '));
    EXPECT_EQ(p[36], L'\2');
    EXPECT_STREQ(p + 37, r.marks);
    p += LOG_ROW_CHARS;
  }
  EXPECT_EQ(*p, 0);  // the empty row ends the list
  EXPECT_EQ(BuildLogRows(buf.data(), 3 * LOG_ROW_CHARS + 1), -1);
  EXPECT_EQ(BuildLogRows(nullptr, 1000), -1);
  // Numbers beyond one data word, and no data word 0.
  for (int n : {1, 0x7FFF, 0x8000, 65536, 200000}) {
    // The number is split into its low 15 bits and the rest, each raised by 1 because a 0 would
    // end the row early. 0x8000 gives the words 1 and 2, and 200000 gives 3393 and 7.
    const wchar_t row[] = {2, (wchar_t)(1 + (n & 0x7FFF)), (wchar_t)(1 + (n >> 15)), 1, L'a', 0};
    EXPECT_EQ(LogRowNumber(row), n);
  }
  EXPECT_EQ(LogRowNumber(L"plain"), 0);
}

TEST_F(LogList, PickedPointMovesTheCursorAndALonePointIsListedOnce) {
  Add(12, 5, L"One", LOGF_ENTER);
  std::wstring caption;
  int rows = 0;
  gDescScript = [&](int, DlgDesc* d) {
    caption = DlgItemAs<DlgCaptionItem>(d).text;
    // Rows lie one behind the other, each closed by its 0, and an empty row ends the list.
    for (const wchar_t* e = DlgItemAs<DlgListItem>(DlgFindItem(d, 590)).list; *e; e += wcslen(e) + 1) rows++;
    return 2;
  };
  LogPunktListeCmd();
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 158);
  EXPECT_EQ(rows, 1);
  // The caption counts all points first and the inactive ones second; adding the inactive "beta"
  // and "Alpha" later makes it 3 and 1.
  EXPECT_EQ(caption, std::wstring(GetText(18900)) + L" 1 " + GetText(18907) + L" 0 " + GetText(18908));
  EXPECT_EQ(GetEditView(kSlot)->cursorX, 12);
  EXPECT_EQ(GetEditView(kSlot)->cursorY, 5);

  // Rows sorted by name; the picked row's point is found by its number in position order.
  Add(2, 9, L"beta", LOGF_ENTER | LOGF_INACTIVE);
  Add(30, 0, L"Alpha", LOGF_ENTER);
  gDescScript = [&](int, DlgDesc* d) {
    uint8_t* list = DlgFindItem(d, 590);
    caption = DlgItemAs<DlgCaptionItem>(d).text;
    EXPECT_EQ(std::wstring(DlgListEntry(list, 0) + 4, 5), L"Alpha");
    EXPECT_EQ(std::wstring(DlgListEntry(list, 1) + 4, 4), L"beta");
    // Row 1 by name is "beta", which is number 3 by position, after Alpha (30,0) and One (12,5).
    // Using the row as a position index would jump to One instead.
    DlgPutField(list, offsetof(DlgListItem, selection), (int32_t)1);
    return 2;
  };
  LogPunktListeCmd();
  EXPECT_EQ(caption, std::wstring(GetText(18900)) + L" 3 " + GetText(18907) + L" 1 " + GetText(18908));
  EXPECT_EQ(GetEditView(kSlot)->cursorX, 2);
  EXPECT_EQ(GetEditView(kSlot)->cursorY, 9);
  // Cancel moves nothing; without an active window nothing opens.
  gDescScript = [](int, DlgDesc*) { return 1; };
  LogPunktListeCmd();
  EXPECT_EQ(GetEditView(kSlot)->cursorX, 2);
  SetActiveView(-1);
  LogPunktListeCmd();
  // Two picks and one cancel make three openings; the call without an active view adds none.
  EXPECT_EQ(gOpened.size(), 3u);
  EXPECT_TRUE(gBoxes.empty());
}

// --- Dialogs 51, 52 and 158 on the screen

std::wstring ItemText(HWND dlg, int id) {
  wchar_t buf[400];
  GetDlgItemTextW(dlg, id, buf, 400);
  return buf;
}
// Sent, not posted, so the dialog has handled the click when this returns. A press that closes the
// dialog must be a script's last step.
void Press(HWND dlg, int id) { SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id)); }
bool Ticked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

TEST_F(LongText, InfoDialogShowsTheCharactersLeft) {
  SetOptDlgRunner(WndRunner);
  ASSERT_EQ(SetInfo(4, 4, 0, 4), 0);
  ASSERT_EQ(PutInfoText(4, 4, 0, L"abc"), 0);
  std::wstring shown, left, leftAfter;
  gWndScript = [&](HWND dlg) {
    shown = ItemText(dlg, 140);
    left = ItemText(dlg, 191);
    SendDlgItemMessageW(dlg, 140, EM_SETSEL, 3, 3);
    // The caret stands behind "abc". Replacing the empty selection changes the text as typing
    // does, so the count of characters left goes from 10000 - 3 = 9997 to 10000 - 6 = 9994.
    SendDlgItemMessageW(dlg, 140, EM_REPLACESEL, TRUE, (LPARAM)L"def");  // as typed
    leftAfter = ItemText(dlg, 191);
    Press(dlg, IDOK);
  };
  EXPECT_EQ(EditInfoAtPos(4, 4, 0, 1), 1);
  EXPECT_EQ(shown, L"abc");
  EXPECT_NE(left.find(L" 9997 "), std::wstring::npos) << left;
  EXPECT_NE(leftAfter.find(L" 9994 "), std::wstring::npos) << leftAfter;
  wchar_t got[16];
  ASSERT_EQ(GetInfoText(4, 4, 0, 16, got), 0);
  EXPECT_STREQ(got, L"abcdef");
}

TEST_F(LogPoint, LogDialogShowsThePointAndStoresTheTicks) {
  SetOptDlgRunner(WndRunner);
  wchar_t name[] = L"Gate";
  ASSERT_EQ(SetLogPunkt(2, 2, 0, 0, nullptr, 0x11, name, LOGF_ENTER | LOGF_EV_EVEN), 0);
  std::wstring shown, infoButton;
  bool kinds[4] = {}, dirs[8] = {};
  gWndScript = [&](HWND dlg) {
    shown = ItemText(dlg, 140);
    infoButton = ItemText(dlg, 103);
    // The ticks are read before the clicks below change them.
    for (int k = 0; k < 4; k++) kinds[k] = Ticked(dlg, 471 + k);
    for (int k = 0; k < 8; k++) dirs[k] = Ticked(dlg, 478 + k);
    SendDlgItemMessageW(dlg, 472, BM_CLICK, 0, 0);
    // Each click turns a tick over: 472 was off and adds LOGF_LEAVE, while 478 was on and drops
    // bit 0, so the directions go from 0x11 to 0x10.
    SendDlgItemMessageW(dlg, 478, BM_CLICK, 0, 0);
    SetDlgItemTextW(dlg, 140, L"Gate2");
    Press(dlg, IDOK);
  };
  EditLogPunkt(2, 2, 0);
  EXPECT_EQ(shown, L"Gate");
  EXPECT_EQ(infoButton, GetText(2201));
  EXPECT_TRUE(kinds[0] && !kinds[1] && !kinds[2] && kinds[3]);
  EXPECT_TRUE(dirs[0] && dirs[4] && !dirs[1]);
  uint32_t d = 0;
  wchar_t got[LOG_NAME_MAX + 1];
  EXPECT_EQ(GetLogPunkt(2, 2, 0, nullptr, nullptr, &d, got), LOGF_ENTER | LOGF_LEAVE | LOGF_EV_EVEN);
  EXPECT_EQ(d, 0x10u);
  EXPECT_STREQ(got, L"Gate2");
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(LogList, DoubleClickedRowJumps) {
  SetOptDlgRunner(WndRunner);
  Add(12, 5, L"One", LOGF_ENTER);
  Add(3, 8, L"Two", LOGF_ENTER);
  int rows = 0;
  std::wstring head;
  gWndScript = [&](HWND dlg) {
    rows = (int)SendDlgItemMessageW(dlg, 590, LB_GETCOUNT, 0, 0);
    head = ItemText(dlg, 191);
    // LB_SETCURSEL sends the dialog no notification, so the double click is reported by hand on
    // the next line. That alone must close the dialog and jump to "Two" at (3,8), as OK is not
    // pressed.
    SendDlgItemMessageW(dlg, 590, LB_SETCURSEL, 1, 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_DBLCLK), (LPARAM)GetDlgItem(dlg, 590));
  };
  LogPunktListeCmd();
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(head, std::wstring(GetText(18903)).substr(0, 3));
  EXPECT_EQ(GetEditView(kSlot)->cursorX, 3);
  EXPECT_EQ(GetEditView(kSlot)->cursorY, 8);
}

}  // namespace
