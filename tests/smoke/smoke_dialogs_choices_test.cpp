// Choices a user makes in dialogs of the started program with the mouse and the keys: the four choices of the
// variant change held together and applied to the layout, the form of a cell stepped with its bar and stored by OK,
// and a letter typed in the train table that leaves the row picked for Edit.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

bool Ticked(HWND dlg, int id) { return SendDlgItemMessageW(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
int ListRow(HWND dlg) { return (int)SendDlgItemMessageW(dlg, 590, LB_GETCURSEL, 0, 0); }

/** The screen rectangle of control id of dlg. */
RECT ScreenRect(HWND dlg, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dlg, id), &r);
  return r;
}

/** A real left click at the screen point (x, y), once the mouse stands there. */
void ClickScreen(int x, int y) {
  MouseTo(GetDesktopWindow(), x, y);
  WaitFor([&] {
    POINT at;
    return GetCursorPos(&at) && at.x == x && at.y == y;
  });
  LeftButton(true);
  LeftButton(false);
}

/** A real left click in the middle of control id of dlg. */
void ClickControl(HWND dlg, int id) {
  const RECT r = ScreenRect(dlg, id);
  ClickScreen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

/** The pixels of the screen rectangle r. */
std::vector<uint32_t> ScreenPixels(const RECT& r) {
  return ScreenRect(GetDesktopWindow(), r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

// The variant change over the marked demo: find the loop's variant, a new one, only cells without the pair bit, the
// new cells with it. Each click leaves the other groups' choices ticked, and OK rewrites the straight track of the
// loop while the corners, which carry the pair bit, stay.
TEST(DialogChoices, VariantChangeHoldsAllFourChoicesAndAppliesThem) {
  Folder(L"choices_variant\\");
  Program p(L"choices_variant\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  EXPECT_EQ(CellCopied(p, 32773, 32768), 0x0001u) << "the demo's loop is not where it was";
  MarkBox(p, 32760, 32755, 32778, 32780);  // the whole demo
  ASSERT_FALSE(HasFatalFailure());
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(316, 0), 0);
  HWND dlg = DialogWith(pid, 433);
  ASSERT_NE(dlg, nullptr) << "no variant change dialog";
  ASSERT_TRUE(Foreground(dlg));
  // Find index 4 (the plain variant), new index 5, "only without", "new with".
  const int clicks[] = {404, 419, 428, 432};
  for (int id : clicks) {
    ClickControl(dlg, id);
    ASSERT_TRUE(WaitFor([&] { return Ticked(dlg, id); })) << "radio " << id << " does not take the click";
  }
  HeldStill(dlg, 300);
  WriteScreenPicture(L"choices_variant.bmp");
  for (int id : clicks) EXPECT_TRUE(Ticked(dlg, id)) << "radio " << id << " was unticked by a later click";
  ClickControl(dlg, IDOK);
  ASSERT_TRUE(WaitGone(dlg)) << "OK does not end the dialog";
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pid, p.main, -1, &boxes);
  for (const std::wstring& c : boxes) ADD_FAILURE() << "a box after the change: " << Narrow(c);
  EXPECT_EQ(CellCopied(p, 32773, 32768), 0x0601u) << "a straight track of the loop";
  EXPECT_EQ(CellCopied(p, 32768, 32759), 0x0600u) << "the loop's top";
  EXPECT_EQ(CellCopied(p, 32765, 32759), 0x021Fu) << "a corner with the pair bit";
}

// An elevated track and a plain straight track (whose dialog offers its end and crossing forms): the form bar beside
// the preview steps to the next form with a click on its lower arrow and with the arrow keys, the preview shows it,
// and OK stores it.
TEST(DialogChoices, FormBarStepsTheCellsFormAndOkStoresIt) {
  const std::wstring dir = Folder(L"choices_form\\");
  SaveLayout(dir, L"forms.nt3", [] {
    SetNetz(2, 2, 0, 0x00D8);
    SetNetz(5, 2, 0, 0x0001);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"choices_form\\", L"forms.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(CaptionNames(p.main, L"forms.nt3", kWaitMs)) << "the layout is not loaded";
  const struct Case {
    int x;
    const wchar_t* picture;
    unsigned before, after;
  } cases[] = {{2, L"choices_form_elevated.bmp", 0x00D8, 0x00E0}, {5, L"choices_form_track.bmp", 0x0001, 0x00A0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    HWND dlg = PropertiesAt(p, c.x, 2, 340);
    ASSERT_NE(dlg, nullptr) << "no form dialog";
    ASSERT_TRUE(Foreground(dlg));
    HWND bar = GetDlgItem(dlg, 340);
    ASSERT_EQ(GetScrollPos(bar, SB_CTL), 0) << "the cell's own form is not the first";
    // The preview lies left of the bar, over the bar's height.
    const RECT b = ScreenRect(dlg, 340);
    RECT client = {};
    GetClientRect(dlg, &client);
    MapWindowPoints(dlg, nullptr, (POINT*)&client, 2);
    const RECT preview = {client.left, b.top, b.left, b.bottom};
    const std::vector<uint32_t> shown = ScreenPixels(preview);
    ClickScreen((b.left + b.right) / 2, b.bottom - 3);
    EXPECT_TRUE(WaitFor([&] { return GetScrollPos(bar, SB_CTL) == 1; })) << "the bar does not step";
    EXPECT_TRUE(WaitFor([&] { return ScreenPixels(preview) != shown; })) << "the preview does not change";
    // The keys step it too, once it has the focus.
    Key(VK_DOWN);
    EXPECT_TRUE(WaitFor([&] { return GetScrollPos(bar, SB_CTL) == 2; })) << "Down does not step the bar";
    Key(VK_UP);
    EXPECT_TRUE(WaitFor([&] { return GetScrollPos(bar, SB_CTL) == 1; })) << "Up does not step the bar";
    HeldStill(dlg, 300);
    WriteScreenPicture(c.picture);
    ClickControl(dlg, IDOK);
    ASSERT_TRUE(WaitGone(dlg)) << "OK does not end the dialog";
    EXPECT_EQ(CellCopied(p, c.x, 2), c.after) << "stored form, was " << c.before;
  }
}

// Six trains in the train table: the user walks down to the fourth, types a letter and goes one row on; the row
// picked is the fifth, and Edit opens train 5.
TEST(DialogChoices, LetterInTheTrainTableKeepsTheRowAndEditOpensThePickedTrain) {
  const std::wstring dir = Folder(L"choices_table\\");
  SaveLayout(dir, L"six.nt3", [] {
    for (int i = 0; i < 6; i++) {
      for (int x = 1; x <= 8; x++) SetNetz(x, 3 + 2 * i, 0, 0x0000);
      AddTrain((uint32_t)(i + 1), 1, 4, 3 + 2 * i, 0, 1, 0, 0x0000, 0x18701);
    }
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"choices_table\\", L"six.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(CaptionNames(p.main, L"six.nt3", kWaitMs)) << "the layout is not loaded";
  const DWORD pid = p.pi.dwProcessId;
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(374, 0), 0);
  HWND filter = DialogWith(pid, 402);
  ASSERT_NE(filter, nullptr) << "no filter dialog";
  ASSERT_TRUE(Press(filter, IDOK));
  HWND table = DialogWith(pid, 124);
  ASSERT_NE(table, nullptr) << "no train table";
  ASSERT_EQ(SendDlgItemMessageW(table, 590, LB_GETCOUNT, 0, 0), 6);
  ASSERT_TRUE(Foreground(table));
  const RECT list = ScreenRect(table, 590);
  ClickScreen((list.left + list.right) / 2, list.top + 6);  // the first row
  ASSERT_TRUE(WaitFor([&] { return ListRow(table) == 0; })) << "the list takes no click";
  for (int i = 0; i < 3; i++) Key(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return ListRow(table) == 3; })) << "the arrow keys do not walk the list";
  Key('K');
  // One row on after the letter: once that shows, the letter has been taken too.
  Key(VK_DOWN);
  EXPECT_TRUE(WaitFor([&] { return ListRow(table) == 4 || ListRow(table) == 1; }));
  HeldStill(table, 300);
  WriteScreenPicture(L"choices_table.bmp");
  EXPECT_EQ(ListRow(table), 4) << "the letter moved the selection";
  ClickControl(table, 121);
  ASSERT_TRUE(WaitGone(table)) << "Edit does not end the table";
  HWND train = DialogWith(pid, 127);
  ASSERT_NE(train, nullptr) << "no train dialog";
  wchar_t number[16] = L"";
  GetDlgItemTextW(train, 140, number, 16);
  EXPECT_STREQ(number, L"5") << "Edit opened another train than the one picked";
  ASSERT_TRUE(Press(train, IDCANCEL));
  table = DialogWith(pid, 124);
  ASSERT_NE(table, nullptr) << "the table does not come back";
  ASSERT_TRUE(Press(table, 8));
}
