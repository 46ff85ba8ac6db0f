// What users met in the started program: OK in a signal installation's dialog with nothing changed marked the
// layout changed, and New asked to save it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

bool Changed(HWND main) { return Caption(main).find(L"(changed)") != std::wstring::npos; }

/**
 * Signals > Installations, then button (122 new, 121 the properties of the first row): the properties dialog, which
 * the caller ends; back in the list afterwards, the list is closed.
 */
HWND InstallationDialog(const Program& p, int button) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(425, 0), 0);
  HWND list = DialogWith(p.pi.dwProcessId, 590);
  EXPECT_NE(list, nullptr) << "no installation list";
  if (!list) return nullptr;
  SendDlgItemMessageW(list, 590, LB_SETCURSEL, 0, 0);
  if (!Press(list, button)) return nullptr;
  return DialogWith(p.pi.dwProcessId, 171);
}
void CloseList(const Program& p) {
  HWND list = DialogWith(p.pi.dwProcessId, 590);
  ASSERT_NE(list, nullptr) << "the list did not come back";
  ASSERT_TRUE(Press(list, IDCANCEL));
}

/** File > New: true when it asks nothing about saving (the event log's question goes on), its scale dialog taking OK. */
bool NewAsksNothing(const Program& p) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(256, 0), 0);
  bool asked = false;
  EXPECT_TRUE(WaitFor([&] {
    HWND b = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    if (!b || !WaitAnswering(b)) return false;
    if (CaptionEndsWith(b, L"298")) return !Press(b, 120);
    if (CaptionEndsWith(b, L"299")) {
      asked = true;
      Press(b, IDCANCEL);
      return true;
    }
    return Press(b, IDOK);  // the scale dialog of the new layout
  })) << "New did not end";
  return !asked;
}

}  // namespace

// An installation made on the demo and saved: its dialog confirmed as it opens leaves the caption without
// "(changed)" and New asks nothing; opened again, a changed maximum marks the layout.
TEST(SignalInstallationOk, OkWithoutAChangeLeavesTheLayoutUnchanged) {
  Folder(L"r84_siganl\\");
  Program p(L"r84_siganl\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  HWND props = InstallationDialog(p, 122);
  ASSERT_NE(props, nullptr) << "no dialog for a new installation";
  ASSERT_TRUE(Press(props, IDOK));
  CloseList(p);
  ASSERT_TRUE(WaitFor([&] { return Changed(p.main); })) << "the new installation left the layout unmarked";
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, L"anl.nt3");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitFor([&] { return !Changed(p.main); })) << "still changed after saving";

  props = InstallationDialog(p, 121);
  ASSERT_NE(props, nullptr) << "no properties dialog";
  WriteScreenPicture(L"r84_siganl_props.bmp");
  ASSERT_TRUE(Press(props, IDOK));
  CloseList(p);
  Sleep(300);  // the caption follows the flag at once; a late mark would show by now
  EXPECT_FALSE(Changed(p.main)) << Narrow(Caption(p.main));
  WriteScreenPicture(L"r84_siganl_unchanged.bmp");
  EXPECT_TRUE(NewAsksNothing(p)) << "New asked to save an unchanged layout";

  p.Command(p.main, 384);  // stopped, so that the opened layout stands as it was saved
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 257, L"anl.nt3");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(CaptionNames(p.main, L"anl.nt3", kWaitMs));
  ASSERT_FALSE(Changed(p.main)) << "changed by the open";
  props = InstallationDialog(p, 121);
  ASSERT_NE(props, nullptr) << "no properties dialog after the open";
  SetDlgItemTextW(props, 171, L"7");
  ASSERT_TRUE(Press(props, IDOK));
  CloseList(p);
  EXPECT_TRUE(WaitFor([&] { return Changed(p.main); })) << "a changed maximum left the layout unmarked";
  WriteScreenPicture(L"r84_siganl_changed.bmp");
  EXPECT_FALSE(NewAsksNothing(p)) << "New did not ask to save the changed layout";
}
