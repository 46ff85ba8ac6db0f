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

namespace {

using namespace dlgfix;

TEST(ReadPasteText, LinesEachFollowedByALineBreak) {
  struct Case {
    const wchar_t* paste;
    int size;
    const wchar_t* text;
    int result;
  } kCases[] = {
      {L"line", 100, L"line\r\n", 5},
      {L"", 100, L"", 1},
      {L"a\r\nbc", 100, L"a\r\nbc\r\n", 4},
      {L"abcdef", 4, L"abc", 4},             // a line cut at the end ends the text
      {L"ab\r\ncdef", 7, L"ab\r\ncd", 5},    // the second line cut to the room left
      {L"abc", 5, L"abc", 4},                // no room for the line break
  };
  for (const Case& c : kCases) {
    SetPasteText(c.paste);
    std::vector<wchar_t> buf(c.size, L'#');
    EXPECT_EQ(ReadPasteText(buf.data(), c.size), c.result) << c.paste;
    EXPECT_STREQ(buf.data(), c.text) << c.paste;
    EndPaste();
  }
  wchar_t one[1];
  EXPECT_EQ(ReadPasteText(nullptr, 10), -1);
  EXPECT_EQ(ReadPasteText(one, 0), -1);
}

class LongText : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    InfoClear();
    LogClear();
  }
  void TearDown() override {
    InfoClear();
    LogClear();
    OptDlgTest::TearDown();
  }
  /** OK with the text typed into edit 140 (null: left as it is). */
  void TypeAndOk(const wchar_t* typed) {
    std::wstring t = typed ? typed : L"";
    bool type = typed != nullptr;
    gDescScript = [t, type](int, DlgDesc* d) {
      if (type) wcscpy(EditBuf(d, 140), t.c_str());
      return 2;
    };
  }
};

TEST_F(LongText, ChangedOnlyWhenTheTextDiffers) {
  const std::wstring full(10000, L'x');
  struct Case {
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
  EXPECT_EQ(EditLongText(20000, buf.data(), 3), 0);  // shown cut, left whole when unchanged
  EXPECT_EQ(wcslen(buf.data()), 19999u);
  TypeAndOk(L"new");
  EXPECT_EQ(EditLongText(20000, buf.data(), 3), 1);
  EXPECT_STREQ(buf.data(), L"new");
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
  EXPECT_EQ(gOpened[1].focus, 2);
  EXPECT_EQ(GetInfoLen(3, 4, 0), 0);

  // A 12000-character text opens cut and stays whole when confirmed unchanged.
  const std::wstring big(12000, L'z');
  ASSERT_EQ(SetInfo(1, 1, 0, 12001), 0);
  ASSERT_EQ(PutInfoText(1, 1, 0, big.c_str()), 0);
  TypeAndOk(nullptr);
  EXPECT_EQ(EditInfoAtPos(1, 1, 0, 1), 0);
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
  ASSERT_EQ(SetNetz(5, 6, 0, 48), 1);
  uint32_t flagsSeen = 0, dirsSeen = 0;
  gDescScript = [&](int, DlgDesc* d) {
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
  int condLen = -1;
  wchar_t name[LOG_NAME_MAX + 1] = {};
  uint32_t cond[1500];
  EXPECT_EQ(GetLogPunkt(5, 6, 0, &condLen, cond, &dirs, name), 15u);
  EXPECT_EQ(dirs, 0x1Cu);
  EXPECT_EQ(condLen, 0);
  EXPECT_STREQ(name, L"P1");
  NetzClear();
}

TEST_F(LogPoint, ChecksInOrderWithTheirFocus) {
  // Each opening breaks one rule less; the last one passes.
  gDescScript = [](int n, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), n == 0 ? L"a$b" : L"Name");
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
  EXPECT_EQ(GetLogPunkt(0, 0, 0, nullptr, nullptr, &dirs, nullptr), LOGF_LEAVE | LOGF_INACTIVE);
  EXPECT_EQ(dirs, 8u);
}

TEST_F(LogPoint, UnchangedStoresNothingAndAnEmptyNameDeletes) {
  wchar_t name[] = L"Gate";
  ASSERT_EQ(SetLogPunkt(2, 2, 0, 0, nullptr, 0x11, name, LOGF_ENTER), 0);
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

}  // namespace
