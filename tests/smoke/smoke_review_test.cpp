// Faults a review found, met in the started program: a copied train of stand-in vehicles pasted back, a layout
// whose load shows a note opened while six windows draw, and New's scale dialog while the simulation runs flat out.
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

bool EndsWith(const std::wstring& s, const wchar_t* end) {
  const std::wstring e = end;
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

/** File > New as a user who keeps nothing: the event log's question goes on, the save question gets No, the
 * scale dialog and any note take OK. */
void NewKeepingNothing(const Session& s) {
  PostMessageW(s.main, WM_COMMAND, MAKEWPARAM(256, 0), 0);
  HWND box = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    box = FindWindowOf(s.pi.dwProcessId, L"#32770", 0, true);
    if (!box || !WaitAnswering(box)) return false;
    if (CaptionEndsWith(box, L"298")) return !Press(box, 120);
    if (CaptionEndsWith(box, L"299")) return !Press(box, IDNO);
    return true;
  })) << "New shows no scale dialog";
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(s.pi.dwProcessId, s.main, -1, &boxes);
  // The paste goes to the cursor of the active edit window, which the closed boxes may have left inactive: the
  // user clicks into it first.
  const HWND edit = GetAncestor(s.edit, GA_ROOT);
  SetForegroundWindow(edit);
  EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == edit; })) << "the edit window is not active";
}

/** The lines of the train section of a block text. */
std::vector<std::wstring> TrainLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  const size_t a = text.find(L"ZUG_A\r\n"), e = text.find(L"ZUG_E", a == std::wstring::npos ? 0 : a);
  if (a == std::wstring::npos || e == std::wstring::npos) return lines;
  for (size_t at = a + 7; at < e;) {
    const size_t end = text.find(L"\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A vehicle line: "bank-set-index,flags,length,"name"" (the train's two leading lines begin with a quote).
bool IsVehicleLine(const std::wstring& l) { return !l.empty() && l[0] != L'"' && l.back() == L'"'; }

TEST(Review, ACopiedTrainOfStandInsPastesBack) {
  OptionsFolder(L"review_standin\\");
  Program p(L"review_standin\\", L"/Q /STOP");  // the demo, standing still
  ASSERT_TRUE(p.main && p.edit);
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  MarkTheDemo(p);
  p.Command(p.main, 322);  // copy
  // The demo train's vehicles name a set that no installation has: pasted, they become stand-ins.
  const std::wstring copied = ClipboardText();
  std::wstring text = copied.substr(0, copied.find(L"ZUG_A\r\n") + 7);
  int vehicles = 0;
  for (const std::wstring& l : TrainLines(copied)) {
    const bool vehicle = IsVehicleLine(l);
    vehicles += vehicle;
    text += (vehicle ? L"-1-99999-00" + l.substr(l.find(L',')) : l) + L"\r\n";
  }
  ASSERT_GT(vehicles, 0) << "no train copied";
  text += copied.substr(copied.find(L"ZUG_E"));
  ASSERT_TRUE(PutClipboardText(text));
  NewKeepingNothing(p);
  for (const std::wstring& c : PasteBesideTheDemo(p)) EXPECT_FALSE(EndsWith(c, L"564")) << "the edited text refused";
  // The block mark frames what was pasted: the program copies it, with its stand-ins, and pastes that back.
  p.Command(p.main, 322);
  const std::wstring standIns = ClipboardText();
  int written = 0;
  for (const std::wstring& l : TrainLines(standIns)) written += IsVehicleLine(l);
  ASSERT_EQ(written, vehicles) << "the pasted train was not copied";
  NewKeepingNothing(p);
  for (const std::wstring& c : PasteBesideTheDemo(p))
    EXPECT_FALSE(EndsWith(c, L"564")) << "the program's own copy is refused as a damaged text";
  ASSERT_TRUE(WaitFor([&] { return Caption(p.main).find(L"(changed)") != std::wstring::npos; })) << "nothing pasted";
  p.Command(p.main, 322);
  EXPECT_EQ(TrainLines(ClipboardText()), TrainLines(standIns)) << "the train did not come back as it was copied";
  WriteReviewPicture(GetDesktopWindow(), L"review_standin_pasted.bmp");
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
