// A double slip renumbered through one of its parts in the started program: the parts dialog, part a, the type
// chooser's number button, a new number, the same type again. The layout counts as changed, New asks to save it,
// and the layout opened again carries the new number. Read back from captions and boxes.
#include <gtest/gtest.h>

#include <string>

#include "network/netz.h"
#include "network/wei.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const CellCode kNS = 0x0001;        // straight track north to south
const CellCode kDoubleSlip = 0x000C;  // a four-part crossing switch (kind 12)
const int kX = 5, kY = 4;
const wchar_t kFolder[] = L"switch_renumber\\";
const wchar_t kName[] = L"slip.nt3";

bool Changed(HWND main) { return Caption(main).find(L"(changed)") != std::wstring::npos; }

/** The parts dialog of the double slip (known by its number button 124), opened at the cell; 0 when none comes. */
HWND PartsDialog(const Program& p) { return PropertiesAt(p, kX, kY, 124); }

}  // namespace

TEST(SwitchRenumber, ANumberGivenThroughAPartIsAChangeNewAsksToSave) {
  SaveLayout(Folder(kFolder), kName, [] {
    for (int y = 1; y <= 8; y++) SetNetz(kX, y, 0, y == kY ? kDoubleSlip : kNS);
    // The parts as the symbol's geometry gives them (north 1, south 2, south-east 16, north-west 32).
    const uint32_t dirs[4][3] = {{2, 1, 32}, {16, 32, 1}, {1, 2, 16}, {32, 16, 2}};
    for (int k = 1; k <= 4; k++)
      ASSERT_EQ(AddWei(kX, kY, 0, 0, dirs[k - 1][0], dirs[k - 1][1], dirs[k - 1][2], 0, 1, 1, k), 0);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(kFolder, std::wstring(kName) + L" /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_FALSE(Changed(p.main)) << "the layout counts as changed before anything was done";

  HWND parts = PartsDialog(p);
  ASSERT_NE(parts, nullptr) << "no parts dialog";
  ASSERT_NE(Caption(parts).find(L" 1 "), std::wstring::npos) << Narrow(Caption(parts));
  ASSERT_TRUE(Press(parts, 120));  // part a
  HWND chooser = DialogWith(pid, 129);
  ASSERT_NE(chooser, nullptr) << "no type chooser";
  ASSERT_TRUE(Press(chooser, 129));  // number and variant
  HWND number = DialogWith(pid, 340);
  ASSERT_NE(number, nullptr) << "no number dialog";
  SetDlgItemTextW(number, 140, L"77");
  ASSERT_TRUE(Press(number, IDOK));
  chooser = DialogWith(pid, 129);
  ASSERT_NE(chooser, nullptr) << "the type chooser does not come back";
  ASSERT_TRUE(Press(chooser, 120));  // the part's own type again
  parts = DialogWith(pid, 124);
  ASSERT_NE(parts, nullptr) << "the parts dialog does not come back";
  EXPECT_NE(Caption(parts).find(L" 77 "), std::wstring::npos) << Narrow(Caption(parts));
  ASSERT_TRUE(Press(parts, 8));

  EXPECT_TRUE(WaitFor([&] { return Changed(p.main); })) << "the renumbering does not count as a change";
  HeldStill(p.edit);
  WriteScreenPicture(L"switch_renumber_changed.bmp");

  // New asks to save the change: Yes keeps it in the file; the new layout's scale dialog then takes OK.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(256, 0), 0);
  bool asked = false;
  ASSERT_TRUE(WaitFor([&] {
    HWND b = FindWindowOf(pid, L"#32770", 0, true);
    if (!b || !WaitAnswering(b)) return false;
    if (CaptionEndsWith(b, L"299")) {
      asked = true;
      Press(b, IDYES);
      return false;
    }
    if (CaptionEndsWith(b, L"298")) {
      Press(b, 120);
      return false;
    }
    Press(b, IDOK);  // the scale dialog of the new layout
    return true;
  })) << "New does not end";
  EXPECT_TRUE(asked) << "New does not ask to save the renumbered switch";

  FileThroughTheMenu(pid, p.main, 257, kName);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(CaptionNames(p.main, kName, kWaitMs)) << "the layout was not opened again";
  parts = PartsDialog(p);
  ASSERT_NE(parts, nullptr) << "no parts dialog after opening again";
  EXPECT_NE(Caption(parts).find(L" 77 "), std::wstring::npos) << "the number is lost: " << Narrow(Caption(parts));
  HeldStill(parts);
  WriteScreenPicture(L"switch_renumber_opened_again.bmp");
  ASSERT_TRUE(Press(parts, 8));
}
