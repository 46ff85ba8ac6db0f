// The general layout information dialog: what OK stores, when question 318 is asked, and the copy and
// paste of the three texts.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dlg_allginfo.h"
#include "dlg_fix.h"
#include "platform/text.h"
#include "network/edflags.h"

namespace {

using namespace dlgfix;

// What AnswerBox returns for the next question; a test sets it before it opens the dialog, and
// SetUp puts it back to yes.
int gAnswer = MSG_YES;
std::vector<int> gAsked;
uint32_t gLen = 0;

// Takes the place of the message box, so no test waits for a user. The help id is 50000 plus the
// question number: 50318 is noted as 318.
int AnswerBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gAsked.push_back(helpId - 50000);
  return gAnswer;
}

class AllgInfo : public OptDlgTest {
 protected:
  // Keeps the three texts found before the test, so that TearDown can put them back, and starts
  // each test with fresh records and a cleared modified mark.
  void SetUp() override {
    OptDlgTest::SetUp();
    for (int s = 0; s < 3; s++) {
      saved_[s].assign(s == 2 ? ALLG_TEXT_MAX + 1 : 81, 0);
      GetAllgInfo(s, &saved_[s][0]);
    }
    gAsked.clear();
    gAnswer = MSG_YES;
    gLen = 0;
    SetMsgBoxHooks(AnswerBox, nullptr);
    SetAllgInfoLenHook([](uint32_t n) { gLen = n; });
    ClearModified();
  }
  void TearDown() override {
    for (int s = 0; s < 3; s++) SetAllgInfo(s, saved_[s].c_str());
    ClearModified();
    OptDlgTest::TearDown();  // puts the program's hooks back
  }
  static std::wstring Slot(int s) {
    std::wstring b(s == 2 ? ALLG_TEXT_MAX + 1 : 81, 0);
    GetAllgInfo(s, &b[0]);
    // Going through c_str() ends the string at the first zero; the padded buffer itself would
    // never equal a short literal.
    return b.c_str();
  }
  /** Sets the three slots. */
  static void Put(const wchar_t* a, const wchar_t* b, const wchar_t* c) {
    SetAllgInfo(0, a);
    SetAllgInfo(1, b);
    SetAllgInfo(2, c);
  }
  std::wstring saved_[3];
};

/** OK after typing the texts given (null: the field as it is). */
void TypeAndOk(const wchar_t* t0, const wchar_t* t1, const wchar_t* t2) {
  // The script runs only later, inside EditAllgInfo, so it captures the pointers by value; the
  // texts must live until then, as literals do. Returning 2 ends the dialog with OK, 1 with
  // Cancel.
  gDescScript = [=](int, DlgDesc* d) {
    const wchar_t* t[3] = {t0, t1, t2};
    for (int i = 0; i < 3; i++)
      if (t[i]) wcscpy(EditBuf(d, 140 + i), t[i]);
    return 2;
  };
}

TEST_F(AllgInfo, OkWithoutChangeStoresAndMarksButAsksNothing) {
  Put(L"Short", L"Someone", L"Long\r\ntext");
  TypeAndOk(nullptr, nullptr, nullptr);
  EditAllgInfo();
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 24);
  EXPECT_TRUE(gAsked.empty());
  EXPECT_EQ(IsModified(), 1);
  EXPECT_EQ(Slot(0), L"Short");
  EXPECT_EQ(Slot(1), L"Someone");
  EXPECT_EQ(Slot(2), L"Long\r\ntext");
  // The length reported counts one more than the text: 4 + 2 for the line break + 4 = 10
  // characters, so 11.
  EXPECT_EQ(gLen, 11u);
}

TEST_F(AllgInfo, CancelChangesNothing) {
  Put(L"Short", L"Someone", L"Long");
  gDescScript = [](int, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), L"other");
    return 1;
  };
  EditAllgInfo();
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(Slot(0), L"Short");
}

TEST_F(AllgInfo, SecondLineAskedUnlessItHoldsItsDefault) {
  struct {
    const wchar_t* stored;  // null: text 11062
    int answer;
    bool asked;
    bool taken;
  } const kCases[] = {
      {nullptr, MSG_NO, false, true},   // a new layout: taken without the question
      {L"Old", MSG_YES, true, true},
      {L"Old", MSG_NO, true, false},
      {L"Old", MSG_CANCEL, true, false},
  };
  for (const auto& c : kCases) {
    Put(L"a", c.stored ? c.stored : GetText(11062), L"b");
    gAsked.clear();
    gAnswer = c.answer;
    TypeAndOk(L"new 0", L"New author", L"new 2");
    EditAllgInfo();
    EXPECT_EQ(gAsked, c.asked ? std::vector<int>{318} : std::vector<int>{}) << c.answer;
    // A row with a null stored text must have taken true, since the other branch would build a
    // string from the null pointer.
    EXPECT_EQ(Slot(1), c.taken ? std::wstring(L"New author") : std::wstring(c.stored)) << c.answer;
    // Slots 0 and 2 are stored whatever the answer.
    EXPECT_EQ(Slot(0), L"new 0");
    EXPECT_EQ(Slot(2), L"new 2");
  }
}

std::wstring ItemText(HWND dlg, int id) {
  std::wstring b(ALLG_TEXT_MAX + 1, 0);
  GetDlgItemTextW(dlg, id, &b[0], (int)b.size());
  return b.c_str();
}
// SendMessageW returns only after the dialog has handled the click, so the fields can be read
// straight afterwards.
void Press(HWND dlg, int id) { SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id)); }

TEST_F(AllgInfo, CopyThenPasteBringsBackAllThreeTexts) {
  SetOptDlgRunner(WndRunner);
  Put(L"", L"", L"");
  const std::wstring kLong = L"first line\r\nsecond line\r\n\r\nafter an empty one";
  std::wstring got[3], left;
  gWndScript = [&](HWND dlg) {
    SetDlgItemTextW(dlg, 140, L"Title");
    SetDlgItemTextW(dlg, 141, L"Author");
    SetDlgItemTextW(dlg, 142, kLong.c_str());
    Press(dlg, 104);
    // Emptied between copy (104) and paste (105), so that what is read back can only come from the
    // paste.
    for (int id = 140; id <= 142; id++) SetDlgItemTextW(dlg, id, L"");
    Press(dlg, 105);
    for (int i = 0; i < 3; i++) got[i] = ItemText(dlg, 140 + i);
    left = ItemText(dlg, 193);
    Press(dlg, IDCANCEL);
  };
  EditAllgInfo();
  EXPECT_EQ(got[0], L"Title");
  EXPECT_EQ(got[1], L"Author");
  EXPECT_EQ(got[2], kLong);
  // Each line break counts as two characters: the long text has 45, so item 193 must show
  // ALLG_TEXT_MAX - 45.
  EXPECT_NE(left.find(std::to_wstring(ALLG_TEXT_MAX - (int)kLong.size())), std::wstring::npos) << left;
}

}  // namespace
