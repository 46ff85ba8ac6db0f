// Faults a review found, met in the started program: a layout whose load shows a note opened while six windows
// draw, and New's scale dialog while the simulation runs flat out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "smoke/smoke_layout.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** The program in a folder of its own made afresh (options given), kept on top; ended keeping nothing. */
struct Program : Session {
  Program(const wchar_t* folder, const std::wstring& args) : Session(folder, L"zorvsim.exe", args, true) {
    for (HWND w : {main, edit ? GetAncestor(edit, GA_ROOT) : nullptr})
      if (w) SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ~Program() {
    if (pi.hProcess && main) CloseWithoutSaving(pi.dwProcessId, main);
    if (pi.hProcess) AnswerBoxesAndWait(pi);
    EmptyFolder(dir);
  }
};

/** Folder name of the program folder made afresh with options of its own (the lines given besides its section). */
void OptionsFolder(const wchar_t* name, const std::string& lines = "") {
  const std::wstring ini = FreshFolderWithOptions(ProgramDir() + name);
  const std::string text = "[ZORV_387]\r\n" + lines;
  WriteFileBytes(ini, std::vector<unsigned char>(text.begin(), text.end()));
}

/** The shown edit windows of process pid. */
std::vector<HWND> EditWindows(DWORD pid) {
  struct Found {
    DWORD pid;
    std::vector<HWND> windows;
  } f{pid, {}};
  EnumWindows(
      [](HWND w, LPARAM lp) {
        auto* f = reinterpret_cast<Found*>(lp);
        DWORD owner = 0;
        wchar_t cls[64];
        GetWindowThreadProcessId(w, &owner);
        if (owner == f->pid && IsWindowVisible(w) && GetClassNameW(w, cls, 64) && wcscmp(cls, ZORV_CLASS_EDIT) == 0)
          f->windows.push_back(w);
        return TRUE;
      },
      (LPARAM)&f);
  return f.windows;
}

TEST(Review, ALoadThatShowsANoteWhileSixWindowsDraw) {
  OptionsFolder(L"review_load\\");
  SaveLayout(ProgramDir() + L"review_load\\", L"missing.nt3", [] { PlaceholderTrain(false); });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"review_load\\", L"/Q");  // the demo, running
  ASSERT_TRUE(p.main && p.edit);
  for (int i = 0; i < 5; i++) p.Command(p.main, 400);
  ASSERT_TRUE(WaitFor([&] { return EditWindows(p.pi.dwProcessId).size() == 6; })) << "not six windows";
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(257, 0), 0);
  HWND open = FileDialogOf(p.pi.dwProcessId);
  ASSERT_NE(open, nullptr) << "no file dialog";
  ASSERT_TRUE(TypeFileName(open, L"missing.nt3"));
  // The note that the vehicle set is not there comes in the middle of the load; the pump runs under it.
  HWND note = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    note = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    return note && CaptionEndsWith(note, L"624") && WaitAnswering(note);
  })) << "no note in the load";
  EXPECT_TRUE(WaitAnswering(p.main)) << "the program does not answer under the note";
  WriteReviewPicture(note, L"review_load_note.bmp");
  ASSERT_TRUE(Press(note, IDOK));
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(p.pi.dwProcessId, p.main, -1, &boxes);
  ASSERT_TRUE(CaptionNames(p.main, L"missing.nt3", kWaitMs)) << "the layout was not loaded";
  // Every window draws the loaded layout; the last one opened, in front, looks at its train in cells at 1:1,
  // whose stand-ins show in their colours (green from the side, blue or red from an end).
  const std::vector<HWND> edits = EditWindows(p.pi.dwProcessId);
  for (HWND w : edits) EXPECT_TRUE(WaitAnswering(w));
  const HWND front = GetForegroundWindow();
  ASSERT_NE(std::find(edits.begin(), edits.end(), front), edits.end()) << "no edit window in front";
  p.Command(front, 348);
  const bool shown = WaitFor([&] {
    const Shot s = Take(front);
    for (COLORREF c : s.px)
      if (c == 0x00FF00 || c == 0x0000FF || c == 0xFF0000) return true;
    return false;
  });
  EXPECT_TRUE(shown) << "the loaded train is not drawn";
  WriteReviewPicture(GetDesktopWindow(), L"review_load_after.bmp");
}

TEST(Review, NewAtFullSpeedShowsAPlainWindowWhileItsScaleDialogAsks) {
  // Continuous pacing: from speed 2 on, the message loop steps the simulation flat out, as at speed 20. (New
  // brings the speed back to 15; with this pacing it still runs flat out under the scale dialog.)
  OptionsFolder(L"review_new\\", "ViaTimer=V\r\n");
  Program p(L"review_new\\", L"/Q");  // the demo, running
  ASSERT_TRUE(p.main && p.edit);
  for (int i = 0; i < 19; i++) p.Command(p.main, 580);  // up to speed 20
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  NewShowsAnEmptyWindowWhileItsScaleDialogAsks(p, L"review_new_scale.bmp");
}

}  // namespace
