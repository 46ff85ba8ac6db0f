// The attribute list of a graphic-set symbol in the started program's graphic editor at 2:1, where the list is not
// edited: a focus lost by a button that disables itself goes on to the next control, and the list's buttons stay
// disabled.
#include <gtest/gtest.h>

#include <windows.h>

#include "files/datafiles.h"
#include "network/netz.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const CellCode kSetSymbol = 0x3200 + 7;  // symbol 7 of the first graphic-symbol set

/** The control of the program's thread that has the keyboard focus; 0 when none has. */
HWND FocusOf(HWND dlg) {
  GUITHREADINFO gi = {};
  gi.cbSize = sizeof gi;
  return GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &gi) ? gi.hwndFocus : nullptr;
}

/** The real mouse's left button clicked at a point of the dialog's client area. */
void ClickAt(HWND dlg, int x, int y) {
  MouseTo(dlg, x, y);
  LeftButton(true);
  LeftButton(false);
}

/** The middle of a control, in its dialog's client coordinates. */
POINT Middle(HWND dlg, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dlg, id), &r);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool AnyAttributeButtonUsable(HWND dlg) {
  for (int id = 130; id <= 137; id++)
    if (IsWindowEnabled(GetDlgItem(dlg, id))) return true;
  return false;
}

}  // namespace

// A user paints a pixel of a graphic-set symbol in the editor at 2:1 and clicks Undo until it disables itself; the
// dialog repaints. The attribute buttons stay disabled, and Space goes to the control after Undo, not to "Add": no
// attribute entry is made.
TEST(GraphicEditorAttributes, StayDisabledAtZoomTwoWhenUndoDisablesItself) {
  const std::wstring dir = Folder(L"grafed_attributes\\");
  SaveLayout(dir, L"attr.nt3", [] {
    SetGrSymFile(1, L"mine.uz1");  // no such file yet: the load notes it
    SetNetz(0, 0, 0, kSetSymbol);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"grafed_attributes\\", L"attr.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  p.Command(p.edit, 347);  // View > Cells 2:1
  ASSERT_TRUE(WaitFor([&] { return Caption(p.edit).find(L"2:1") != std::wstring::npos; })) << "no zoom 2";
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(497, 0), 0);  // Edit > Cell graphic at the cursor
  HWND dlg = DialogWith(pid, 282);
  ASSERT_NE(dlg, nullptr) << "the graphic editor does not open";
  ASSERT_NE(GetDlgItem(dlg, 130), nullptr) << "not the layout symbols' editor";
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_TRUE(Foreground(dlg));
  EXPECT_FALSE(AnyAttributeButtonUsable(dlg)) << "usable at zoom 2 from the start";

  // One grid pixel painted in the symbol view, then undone by the real mouse.
  RECT v = {};
  GetWindowRect(GetDlgItem(dlg, 282), &v);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&v), 2);
  const int gx = 56, gy = 30;
  ClickAt(dlg, v.left + 2 + 2 * (gx + 128), v.top + 2 + 2 * (832 - (gy + 64) - 640));
  HWND undo = GetDlgItem(dlg, 123);
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(undo) != FALSE; })) << "the paint left no undo step";
  const POINT u = Middle(dlg, 123);
  ClickAt(dlg, u.x, u.y);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(undo); })) << "Undo does not disable itself";

  // The dialog repaints (as when a window passes over it): the lost focus goes to an enabled control.
  InvalidateRect(dlg, nullptr, TRUE);
  ASSERT_TRUE(WaitFor([&] { return FocusOf(dlg) != nullptr; })) << "the focus stays lost";
  HeldStill(dlg, 300);
  WriteScreenPicture(L"grafed_attributes_zoom2.bmp");
  HWND focus = FocusOf(dlg);
  EXPECT_TRUE(IsWindowEnabled(focus));
  EXPECT_EQ(GetDlgCtrlID(focus), 124) << "not the control after Undo";
  EXPECT_FALSE(AnyAttributeButtonUsable(dlg)) << "an attribute button became usable at zoom 2";

  // Space: Redo (the control after Undo) takes it and Undo is usable again; no entry dialog comes.
  ASSERT_TRUE(Foreground(dlg));
  Key(VK_SPACE);
  HWND entry = nullptr;
  WaitFor([&] {
    entry = FindWindowOf(pid, L"#32770", 0, true);
    if (entry == dlg || (entry && !GetDlgItem(entry, 610))) entry = nullptr;
    return entry || IsWindowEnabled(undo);
  });
  EXPECT_EQ(entry, nullptr) << "Space opened the attribute entry dialog";
  if (entry) Press(entry, IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(undo)) << "Space did not reach the control after Undo";
  EXPECT_FALSE(AnyAttributeButtonUsable(dlg));
  ASSERT_TRUE(Press(dlg, 8)) << "the editor does not close";
}
