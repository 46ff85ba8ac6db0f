// What users saw in the started program: new edit windows opened one after another (Ctrl+F3, Window > New window)
// each stand at a place of their own instead of all over each other, and a seventh is refused with a note.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

struct EditWindows {
  DWORD pid;
  std::vector<HWND> found;
};
// A named callback: the 32-bit build needs the system's calling convention, which a lambda does not have.
BOOL CALLBACK AddEditWindow(HWND hwnd, LPARAM lp) {
  auto* e = reinterpret_cast<EditWindows*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64] = L"";
  GetClassNameW(hwnd, cls, 64);
  if (pid == e->pid && IsWindowVisible(hwnd) && std::wstring(cls) == L"QK_ZORVW32_3871_Edit") e->found.push_back(hwnd);
  return TRUE;
}
std::vector<HWND> EditWindowsOf(DWORD pid) {
  EditWindows e{pid, {}};
  EnumWindows(AddEditWindow, (LPARAM)&e);
  return e.found;
}

TEST(NewWindows, FiveNewWindowsStandEachAtItsOwnPlace) {
  Folder(L"r68_windows\\");
  Program p(L"r68_windows\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  for (int n = 2; n <= 6; n++) {
    // The command of Ctrl+F3 (Window > New window), as its menu item sends it: under Wine a Ctrl held from the
    // test is dropped once a new window takes the focus, and F3 alone opens a layout.
    PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(400, 0), 0);
    const bool opened = WaitFor([&] { return (int)EditWindowsOf(p.pi.dwProcessId).size() == n; });
    if (!opened) WriteReviewPicture(GetDesktopWindow(), L"r68_no_window.bmp");
    ASSERT_TRUE(opened) << "window " << n;
  }
  const std::vector<HWND> wins = EditWindowsOf(p.pi.dwProcessId);
  std::vector<RECT> at;
  for (HWND w : wins) {
    RECT r;
    GetWindowRect(w, &r);
    at.push_back(r);
  }
  for (size_t i = 0; i < at.size(); i++)
    for (size_t j = i + 1; j < at.size(); j++)
      EXPECT_FALSE(at[i].left == at[j].left && at[i].top == at[j].top)
          << "two windows at " << at[i].left << "," << at[i].top;
  WriteReviewPicture(GetDesktopWindow(), L"r68_six_windows.bmp");
  WriteReviewPicture(p.main, L"r68_strip.bmp");
  // A seventh (Ctrl+F3 once more, whose menu item is greyed now): the program says why none opens.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(400, 0), 0);
  HWND note = BoxNumbered(p.pi.dwProcessId, L"97");
  ASSERT_NE(note, nullptr) << "a seventh window is refused without a word";
  WriteReviewPicture(GetDesktopWindow(), L"r68_seventh_window.bmp");
  EXPECT_TRUE(Press(note, IDOK));
  EXPECT_EQ(EditWindowsOf(p.pi.dwProcessId).size(), 6u);
}

}  // namespace
