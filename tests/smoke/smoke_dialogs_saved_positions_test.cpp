// What a user met in the saved positions (F5): after a button the list showed again on row 0, and the next Edit...
// wrote the name typed over mark 0.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const int kList = 590;

/** The saved positions as F5 opens them or as they show again after a button; 0 when they do not come. */
HWND Positions(const Program& p) { return DialogWith(p.pi.dwProcessId, 127); }

int Row(HWND list) { return (int)SendMessageW(GetDlgItem(list, kList), LB_GETCURSEL, 0, 0); }

/** Edit... on the selected row: the mark dialog's caption and name, cancelled or with name typed in and OK. */
std::wstring EditRow(const Program& p, HWND list, std::wstring* name, const wchar_t* typed = nullptr) {
  if (!Press(list, 122)) return L"";
  HWND mark = DialogWith(p.pi.dwProcessId, 194);
  if (!mark) return L"";
  const std::wstring caption = Caption(mark);
  wchar_t t[80] = L"";
  GetDlgItemTextW(mark, 142, t, 80);
  *name = t;
  if (typed) SetDlgItemTextW(mark, 142, typed);
  return Press(mark, typed ? IDOK : IDCANCEL) ? caption : L"";
}

}  // namespace

// The cursor moved off the marks, F5, row 1 picked with the arrow key, Set to cursor: the list shows again on row 1, and
// Edit... there names mark 1. Down and Up take the selection with the mark, Insert and Edit keep it, and the next F5
// opens on it.
TEST(SavedPositions, TheListShowsAgainOnTheRowActedOn) {
  Folder(L"r83_positions\\");
  Program p(L"r83_positions\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(GoToCell(p, 32770, 32769));  // a new layout's marks stand where its cursor starts
  ASSERT_TRUE(Foreground(p.edit));
  Key(VK_F5);
  HWND list = Positions(p);
  ASSERT_NE(list, nullptr) << "F5 opens no saved positions";
  ASSERT_TRUE(Foreground(list));
  Key(VK_HOME);
  Key(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return Row(list) == 1; })) << "the arrow key does not pick row 1";
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(list, 121)));
  ASSERT_TRUE(Press(list, 121));

  list = Positions(p);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Row(list), 1) << "after Set to cursor";
  WriteReviewPicture(GetDesktopWindow(), L"r83_positions_after_set.bmp");
  std::wstring name;
  std::wstring caption = EditRow(p, list, &name, L"Bahnhof");
  ASSERT_FALSE(caption.empty()) << "no mark dialog";
  EXPECT_EQ(caption.back(), L'1') << "Edit... opens another mark";

  // Each button, then the row the list shows again on and the mark Edit... opens there with its name.
  struct Step {
    int button;
    int row;
    const wchar_t* name;
  };
  static const Step kSteps[] = {{0, 1, L"Bahnhof"}, {126, 2, L"Bahnhof"}, {125, 1, L"Bahnhof"}, {127, 1, L""}};
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.button);
    list = Positions(p);
    ASSERT_NE(list, nullptr);
    if (s.button) {
      ASSERT_TRUE(Press(list, s.button));
      list = Positions(p);
      ASSERT_NE(list, nullptr);
    }
    EXPECT_EQ(Row(list), s.row);
    caption = EditRow(p, list, &name);
    ASSERT_FALSE(caption.empty());
    EXPECT_EQ(caption.back(), L'0' + s.row);
    EXPECT_EQ(name, s.name);
  }
  list = Positions(p);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(Press(list, 8));

  ASSERT_TRUE(Foreground(p.edit));
  Key(VK_F5);
  list = Positions(p);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Row(list), 1) << "the next F5";
  ASSERT_TRUE(Foreground(list));
  Key(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return Row(list) == 2; }));
  caption = EditRow(p, list, &name);
  ASSERT_FALSE(caption.empty());
  EXPECT_EQ(caption.back(), L'2');
  EXPECT_EQ(name, L"Bahnhof");
  list = Positions(p);
  ASSERT_NE(list, nullptr);
  WriteReviewPicture(GetDesktopWindow(), L"r83_positions_next_f5.bmp");
  ASSERT_TRUE(Press(list, 8));
}
