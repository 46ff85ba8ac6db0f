// Layout file commands met in the started program: a layout whose load shows a note opened while six windows
// draw, New's scale dialog while the simulation runs flat out, and a copied train of stand-in vehicles pasted back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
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

struct EditWindowsFound {
  DWORD pid;
  std::vector<HWND> windows;
};

// A named callback: the 32-bit build's window enumeration takes a stdcall function, which a lambda is not.
BOOL CALLBACK CollectEditWindow(HWND w, LPARAM lp) {
  auto* f = reinterpret_cast<EditWindowsFound*>(lp);
  DWORD owner = 0;
  wchar_t cls[64];
  GetWindowThreadProcessId(w, &owner);
  if (owner == f->pid && IsWindowVisible(w) && GetClassNameW(w, cls, 64) && wcscmp(cls, ZORV_CLASS_EDIT) == 0)
    f->windows.push_back(w);
  return TRUE;
}

/** The shown edit windows of process pid. */
std::vector<HWND> EditWindows(DWORD pid) {
  EditWindowsFound f{pid, {}};
  EnumWindows(CollectEditWindow, (LPARAM)&f);
  return f.windows;
}

TEST(LoadNewAndPaste, ALoadThatShowsANoteWhileSixWindowsDraw) {
  OptionsFolder(L"review_load\\");
  SaveLayout(ProgramDir() + L"review_load\\", L"missing.nt3", [] { PlaceholderTrain(false); });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"review_load\\", L"/Q");  // the demo, running
  ASSERT_TRUE(p.main && p.edit);
  for (int i = 0; i < 5; i++) p.Command(p.main, 400);
  ASSERT_TRUE(WaitFor([&] { return EditWindows(p.pi.dwProcessId).size() == 6; })) << "not six windows";
  // The note that the vehicle set is not there comes in the middle of the load; the pump runs under it.
  HWND note = OpenUntilNote(p, L"missing.nt3", L"624");
  ASSERT_NE(note, nullptr);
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

TEST(LoadNewAndPaste, NewAtFullSpeedShowsAPlainWindowWhileItsScaleDialogAsks) {
  // Continuous pacing: from speed 2 on, the message loop steps the simulation flat out, as at speed 20. (New
  // brings the speed back to 15; with this pacing it still runs flat out under the scale dialog.)
  OptionsFolder(L"review_new\\", "ViaTimer=V\r\n");
  Program p(L"review_new\\", L"/Q");  // the demo, running
  ASSERT_TRUE(p.main && p.edit);
  for (int i = 0; i < 19; i++) p.Command(p.main, 580);  // up to speed 20
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  NewShowsAnEmptyWindowWhileItsScaleDialogAsks(p, L"review_new_scale.bmp");
}

//--- A copied train of stand-in vehicles pasted back

/** The lines of a block text's section NAME (between NAME_A and NAME_E). */
std::vector<std::wstring> SectionLines(const std::wstring& text, const std::wstring& name) {
  std::vector<std::wstring> lines;
  size_t at = text.find(name + L"_A\r\n");
  if (at == std::wstring::npos) return lines;
  for (at = text.find(L"\r\n", at) + 2; at < text.size();) {
    const size_t end = text.find(L"\r\n", at);
    const std::wstring line = text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    if (line == name + L"_E" || end == std::wstring::npos) break;
    lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

/** The set number of a library vehicle line ("-1-set-index,flags,length,..."); -1 for any other line. */
long long LibrarySet(const std::wstring& line) {
  if (line.compare(0, 3, L"-1-") != 0) return -1;
  return wcstoll(line.c_str() + 3, nullptr, 10);
}

// A train whose vehicle names a set this program does not have comes as stand-ins of their lengths; copied with
// its block, the text the program writes for it pastes back, the train with it.
TEST(LoadNewAndPaste, ACopiedTrainOfStandInVehiclesPastesBack) {
  OptionsFolder(L"review_standin\\");
  Program p(L"review_standin\\", L"/Q /STOP");  // the demo, standing still
  ASSERT_TRUE(p.main && p.edit);
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, L"before.nt3");
  MarkTheDemo(p);
  p.Command(p.main, 322);  // copy
  std::wstring text = ClipboardText();
  const std::vector<std::wstring> deps = SectionLines(text, L"DEP"), zug = SectionLines(text, L"ZUG");
  ASSERT_FALSE(deps.empty()) << Narrow(text);
  ASSERT_GE(zug.size(), 4u) << Narrow(text);
  // Pasted beside the demo the train would meet the demo's own: its depot's name with the same track (so the
  // track stays out and the train falls back to the demo's depot, outside the block) and the same line and
  // number (so it is left out). The copy names a depot and a train number the demo does not have.
  const size_t nameAt = deps[0].find(L",\"");
  ASSERT_NE(nameAt, std::wstring::npos) << Narrow(deps[0]);
  const std::wstring names = deps[0].substr(nameAt + 1), depName = names.substr(0, names.find(L"\",") + 1);
  for (size_t at; (at = text.find(names)) != std::wstring::npos;) text.replace(at, names.size(), L"\"Sidings\",\"Sdg\"");
  for (size_t at; (at = text.find(depName + L",")) != std::wstring::npos;) text.replace(at, depName.size(), L"\"Sidings\"");
  size_t number = text.find(zug[0]);
  for (int i = 0; i < 2; i++) number = text.find(L',', number) + 1;  // the third field: the train's number
  text.replace(number, text.find(L',', number) - number, L"7");
  // Its vehicles name a set the program does not have.
  int vehicles = 0;
  for (const std::wstring& line : SectionLines(text, L"ZUG"))
    if (LibrarySet(line) >= 0) {
      std::wstring changed = line;
      changed.replace(3, changed.find(L'-', 3) - 3, L"04711");
      text.replace(text.find(line), line.size(), changed);
      vehicles++;
    }
  ASSERT_GT(vehicles, 0) << "no library vehicle in the copy: " << Narrow(text);
  ASSERT_TRUE(PutClipboardText(text));

  std::vector<std::wstring> boxes = PasteBesideTheDemo(p);
  // Each vehicle's set is missing: a note for each (624), and no refusal of the text (564).
  for (const std::wstring& c : boxes)
    EXPECT_EQ(c.find(L"564"), std::wstring::npos) << "the first paste was refused: " << Narrow(c);
  // The block mark frames the pasted block: copied, it holds the train, its vehicles stand-ins.
  p.Command(p.main, 322);
  const std::wstring copied = ClipboardText();
  const std::vector<std::wstring> trains = SectionLines(copied, L"ZUG");
  int standIns = 0;
  for (const std::wstring& line : trains) standIns += LibrarySet(line) > 0x3FFFFFF;  // the stand-in bit in the set
  ASSERT_EQ(standIns, vehicles) << "the pasted block holds no train of stand-ins: " << Narrow(copied);

  // Into the demo as it was, beside it as before: the program's own text pastes, the train with it.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(257, 0), 0);  // open, the paste not kept
  HWND open = FileDialogOf(p.pi.dwProcessId);
  ASSERT_NE(open, nullptr) << "no file dialog";
  ASSERT_TRUE(TypeFileName(open, L"before.nt3"));
  HWND ask = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (ask = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true)) && WaitAnswering(ask); }));
  ASSERT_TRUE(CaptionEndsWith(ask, L"299")) << Narrow(Caption(ask));
  ASSERT_TRUE(Press(ask, IDNO));
  ASSERT_TRUE(WaitFor([&] {
    const std::wstring c = Caption(p.main);
    return c.find(L"before.nt3") != std::wstring::npos && c.find(L"(changed)") == std::wstring::npos;
  })) << "the demo as it was is not loaded";
  boxes = PasteBesideTheDemo(p);
  for (const std::wstring& c : boxes) ADD_FAILURE() << "the copy of the pasted block shows a box: " << Narrow(c);
  ASSERT_TRUE(WaitFor([&] { return Caption(p.main).find(L"(changed)") != std::wstring::npos; })) << "nothing pasted";
  p.Command(p.main, 322);
  EXPECT_EQ(SectionLines(ClipboardText(), L"ZUG"), trains) << "the second paste did not bring the train";
  WriteReviewPicture(GetDesktopWindow(), L"review_standin_paste.bmp");
}

}  // namespace
