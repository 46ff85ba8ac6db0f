// The graphic editor of a vehicle picture in the started program: opened from the vehicle list at zoom 2, the zoom
// toggle (F11 held while Help is clicked) edits the same picture at zoom 1, and the length static beside the views
// counts its pixels at the zoom now edited, as the size texts do.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

std::wstring ItemText(HWND dlg, int id) {
  wchar_t b[200] = L"";
  GetDlgItemTextW(dlg, id, b, 200);
  return b;
}

/** The first number after " = " in a size text ("Length = 80 (= 18680 mm)"), -1 when there is none. */
int Pixels(const std::wstring& text) {
  const size_t at = text.find(L" = ");
  return at == std::wstring::npos ? -1 : _wtoi(text.c_str() + at + 3);
}

/** A click of the left button at the middle of a dialog's control, as the user's mouse gives it. */
void ClickControl(HWND dlg, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dlg, id), &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

// A user opens the vehicle list, takes the selected vehicle's zoom-2 graphic, holds F11 and clicks Help: the editor
// now edits at zoom 1 (its title says so), and the length reads half the zoom-2 count, with the same millimetres.
TEST(GraphicEditorZoomToggle, LengthTextFollowsTheZoomEdited) {
  Session p(L"r6_grafed\\", L"zorvsim.exe", L"/Q");
  ASSERT_TRUE(p.main && p.edit);
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(377, 0), 0);
  HWND list = DialogWith(p.pi.dwProcessId, 590);
  ASSERT_NE(list, nullptr) << "the vehicle list does not open";
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(list, 122))) << "no zoom-2 graphic for the selected vehicle";
  ASSERT_TRUE(Press(list, 122));
  HWND dlg = DialogWith(p.pi.dwProcessId, 283);
  ASSERT_NE(dlg, nullptr) << "the graphic editor does not open";
  const std::wstring zoom2 = ItemText(dlg, 190), height2 = ItemText(dlg, 191);
  const int length2 = Pixels(zoom2);
  ASSERT_GT(length2, 0) << Narrow(zoom2);
  EXPECT_NE(Caption(dlg).find(L"2 "), std::wstring::npos) << Narrow(Caption(dlg));

  // The programs of other tests show their windows on the same screen: the editor stays on top, and the key and
  // the click are given only while it has the keyboard and nothing covers its Help button.
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RECT help = {};
  GetWindowRect(GetDlgItem(dlg, 100), &help);
  const POINT mid = {(help.left + help.right) / 2, (help.top + help.bottom) / 2};
  bool toggled = false;
  for (int attempt = 0; attempt < 3 && !toggled; attempt++) {
    ASSERT_TRUE(Foreground(dlg));
    if (!WaitFor([&] { return WindowFromPoint(mid) == GetDlgItem(dlg, 100); })) continue;
    Key(VK_F11, true, false);
    if (GetForegroundWindow() == dlg) {
      ClickControl(dlg, 100);
      toggled = WaitFor([&] { return ItemText(dlg, 191) != height2; });
    }
    Key(VK_F11, false, true);
  }
  SetWindowPos(dlg, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(toggled) << "the zoom toggle does not happen";
  const std::wstring zoom1 = ItemText(dlg, 190);
  WriteReviewPicture(dlg, L"r6_grafed_zoom_toggle.bmp");
  EXPECT_EQ(Pixels(zoom1), length2 / 2) << Narrow(zoom2) << " / " << Narrow(zoom1);
  EXPECT_EQ(Pixels(ItemText(dlg, 191)) * 2, Pixels(height2));
  // The millimetres stay: the picture is the same, only counted in larger pixels.
  EXPECT_EQ(zoom1.substr(zoom1.find(L" (")), zoom2.substr(zoom2.find(L" (")));

  ASSERT_TRUE(Press(dlg, 8)) << "the editor does not close";
  list = DialogWith(p.pi.dwProcessId, 590);  // the list comes back after the editor
  if (list) Press(list, 8);
  EXPECT_EQ(p.Close(), 0u);
}

}  // namespace
