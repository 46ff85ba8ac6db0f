// What a new user meets in the first hour, in the started program: a main signal placed from the palette on a
// loop lets the train through its free block, the event list gets the events whose reaction is Log, and a log
// file's first and last lines read as words. Read back from the screen, the window texts and the log folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "platform/text.h"
#include "sim/zugstep.h"
#include "smoke/smoke_eventlist.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "views/paltab.h"

namespace {

//--- A main signal on a loop

// A loop of plain track, clockwise: east along the top row, south down the right side, west along the bottom,
// north up the left side. The signal stands on the top row, facing the train.
const int kLeft = 1, kTop = 4, kRight = 24, kBottom = 9, kSigX = 10;
const int kLoopCells = 2 * (kRight - kLeft) + 2 * (kBottom - kTop);
const int kMainSignalRow = 24, kMainSignalCommand = 614;

void LoopLayout() {
  for (int x = kLeft + 1; x < kRight; x++) SetNetz(x, kTop, 0, 0x0000), SetNetz(x, kBottom, 0, 0x0000);
  for (int y = kTop + 1; y < kBottom; y++) SetNetz(kLeft, y, 0, 0x0001), SetNetz(kRight, y, 0, 0x0001);
  SetNetz(kRight, kTop, 0, 0x0008);
  SetNetz(kRight, kBottom, 0, 0x0009);
  SetNetz(kLeft, kBottom, 0, 0x000A);
  SetNetz(kLeft, kTop, 0, 0x000B);
  AddTrain(1, 1, kSigX - 4, kTop, 0, 1, 0, 0x0000, 0x18701);
}

/** The slot of the main-signal row whose symbol faces a train running east on west-east track; -1 none. */
int EastSignalSlot() {
  const PaletteRow* row = BuiltinPaletteRow(0, kMainSignalRow);
  if (!row) return -1;
  const int east = DirIndex(1, 0);
  for (int k = 0; k < PAL_KEYS; k++) {
    const uint32_t c = row->codes[k];
    if (c == CC_EMPTY || c >= 0x3200 || SigElemType((CellCode)c) != 1) continue;
    int flag = 0, behaviour = 0;
    const int leave = LookupStep(east, c, 1, &flag, &behaviour);
    if ((behaviour == SB_SIGNAL_FACING || behaviour == SB_SIGNAL) && (leave == east || leave == STEP_KEEP)) return k;
  }
  return -1;
}

TEST(FirstHourSignalsAndLogs, ANewMainSignalOnALoopLetsTheTrainThroughItsFreeBlock) {
  const int slot = EastSignalSlot();
  ASSERT_GE(slot, 0) << "no main signal facing east in the palette";
  // New signal elements join the current installation, as on a first start.
  const std::wstring dir = ProgramDir() + L"r7_loop\\";
  const std::string options = "[ZORV_387]\r\nEdit_SigA=E\r\n";
  WriteFileBytes(FreshFolderWithOptions(dir), std::vector<unsigned char>(options.begin(), options.end()));
  SaveLayout(dir, L"loop.nt3", LoopLayout);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r7_loop\\", L"loop.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());

  KeyPresses(p.edit, VK_RIGHT, kSigX), KeyPresses(p.edit, VK_DOWN, kTop);
  p.Command(p.main, kMainSignalCommand);
  HWND ask = PlaceAskingBox(p, slot);
  ASSERT_NE(ask, nullptr) << "no question for the new installation";
  ASSERT_TRUE(CaptionEndsWith(ask, L"506")) << Narrow(Caption(ask));
  ASSERT_TRUE(Press(ask, IDYES));

  // Followed (378: train 1 of line 1), the caption gives the distance run; the clock runs (384).
  p.Command(p.main, 378);
  p.Command(p.main, 384);
  double run = 0;
  // The first pass: through the signal and round most of the loop.
  const bool passed = WaitFor([&] { return (run = CellsRun(p.edit)) > 4 + kLoopCells / 2; }, 2 * kWaitMs);
  WriteReviewPicture(GetAncestor(p.edit, GA_ROOT), L"r7_loop_first_pass.bmp");
  ASSERT_TRUE(passed) << "the train stands at its new signal after " << run << " cells";

  // The train occupied the installation as it passed and nothing releases it: on its next lap the signal holds
  // it, its head in the cell before the signal (as the help of question 506 says). It is given ten times as
  // long as it took for the cells before the signal to run past.
  const DWORD from = GetTickCount();
  ASSERT_TRUE(WaitFor([&] { return (run = CellsRun(p.edit)) >= kLoopCells + 2.5; }, 2 * kWaitMs)) << run;
  const DWORD lap = GetTickCount() - from;
  WaitFor([&] { return CellsRun(p.edit) > kLoopCells + 4.5; }, 10 * lap);
  WriteReviewPicture(GetAncestor(p.edit, GA_ROOT), L"r7_loop_second_lap.bmp");
  EXPECT_LT(CellsRun(p.edit), kLoopCells + 4.5) << "the signal did not hold the train on its next lap";
}

//--- Events with the reaction Log in the event list

const int kSwitchX = 18;

/** A type-10 element on the top row facing the train, its first list requesting (+) or releasing the block. */
void BlockElement(int x, uint32_t anl, bool request) {
  const CellCode code = (CellCode)(49 * 8 + DirIndex(1, 0));
  SetNetz(x, kTop, 0, code);
  ASSERT_EQ(NewSigElem(x, kTop, 0, 0, code), 0);
  SigElemData d{};
  wchar_t name[8];
  swprintf(name, 8, L"T%d", x);
  d.name = name;
  d.type = 10;
  const int32_t entry = request ? (int32_t)anl : -(int32_t)anl;
  d.listACount = 1, d.listA = &entry;
  ASSERT_EQ(SetSigElemData(x, kTop, 0, &d), 0);
}

/**
 * The loop with a block of one unit that a passing train requests twice and releases twice (a request beyond
 * the maximum and a release below 0 are what the installation logs), and a switch of type 1 the train meets at
 * its points, its first branch straight on along the loop.
 */
void EventLayout() {
  LoopLayout();
  SigAnlData a{};
  a.name = L"Block";
  a.max = a.threshold = 1;
  uint32_t anl = 0;
  ASSERT_EQ(SetSigAnl(0, &a, &anl), 0);
  BlockElement(kSigX, anl, true);
  BlockElement(kSigX + 2, anl, true);
  BlockElement(kSigX + 4, anl, false);
  BlockElement(kSigX + 6, anl, false);
  const CellCode sw = 0x1000 | 48;  // points facing a train running east, the branch leaving south-east
  SetNetz(kSwitchX, kTop, 0, sw);
  uint32_t d[4] = {};
  ASSERT_EQ(WeiCodeDirs(sw, &d[0], &d[1], &d[2], &d[3]), 0);
  if (d[1] != DirBit(1, 0)) std::swap(d[1], d[2]);
  ASSERT_EQ(AddWei(kSwitchX, kTop, 0, 1, d[0], d[1], d[2], d[3], NewWeiNr(), 1, 0), 0);
}

// With "Signal installation set", "Signal installation released" and "Switch met" set to Log in their dialog,
// each of them reaches the event list as the train passes.
TEST(FirstHourSignalsAndLogs, EventsWhoseReactionIsLogReachTheList) {
  SaveLayout(Folder(L"r7_events\\"), L"events.nt3", EventLayout);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r7_events\\", L"events.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());

  // The reactions of the first group (449): kinds 1 and 2 are its rows 6 and 7, kind 8 its row 9; the second
  // radio of a row is Log.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(449, 0), 0);
  HWND dlg = DialogWith(p.pi.dwProcessId, 400);
  ASSERT_NE(dlg, nullptr) << "no reactions dialog";
  for (int row : {6, 7, 9}) SendMessageW(GetDlgItem(dlg, 401 + 3 * row), BM_CLICK, 0, 0);
  ASSERT_TRUE(Press(dlg, IDOK));

  p.Command(p.main, 384);  // run
  std::wstring caption;
  HWND list = EventListWith(p, 3, &caption);
  ASSERT_NE(list, nullptr) << "the event list reads \"" << Narrow(caption) << "\"";
  ASSERT_TRUE(Press(list, IDCANCEL));
  // Its rows as the list's copy gives them: each kind's text once.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(430, 0), 0);
  list = DialogWith(p.pi.dwProcessId, 590);
  ASSERT_NE(list, nullptr);
  OpenClipboardWaiting(nullptr);
  EmptyClipboard();
  CloseClipboard();
  PostMessageW(list, WM_COMMAND, MAKEWPARAM(104, BN_CLICKED), (LPARAM)GetDlgItem(list, 104));
  std::wstring rows;
  ASSERT_TRUE(WaitFor([&] { return !(rows = ClipboardText()).empty(); })) << "nothing copied";
  for (int kind : {1, 2, 8}) EXPECT_NE(rows.find(GetText(4500 + kind)), std::wstring::npos) << "no event " << kind << " in\n" << Narrow(rows);
  Press(list, IDCANCEL);
}

//--- A log file's first and last lines

/** The lines of a text file the program wrote: UTF-16 or UTF-8 with their marks, else the code page's text. */
std::vector<std::wstring> TextLines(const std::wstring& path) {
  const std::vector<unsigned char> b = ReadFileBytes(path);
  std::wstring text;
  if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    for (size_t i = 2; i + 1 < b.size(); i += 2) text += (wchar_t)(b[i] | b[i + 1] << 8);
  } else {
    const bool utf8 = b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
    const size_t from = utf8 ? 3 : 0;
    if (b.size() > from) {
      const int n = MultiByteToWideChar(utf8 ? CP_UTF8 : CP_ACP, 0, (const char*)b.data() + from, (int)(b.size() - from),
                                        nullptr, 0);
      text.resize((size_t)n);
      MultiByteToWideChar(utf8 ? CP_UTF8 : CP_ACP, 0, (const char*)b.data() + from, (int)(b.size() - from), &text[0], n);
    }
  }
  std::vector<std::wstring> lines;
  size_t at = 0;
  for (size_t end; (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2) lines.push_back(text.substr(at, end - at));
  return lines;
}

// A log file started on a loaded layout and closed by File > New: its heading names the program in words, and
// its closing lines name the layout it was written for, not the new unnamed one.
TEST(FirstHourSignalsAndLogs, ALogFileNamesTheProgramAndTheLayoutItWasWrittenFor) {
  SaveLayout(Folder(L"r7_log\\"), L"logged.nt3", LoopLayout);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r7_log\\", L"logged.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const std::wstring log = p.dir + L"zorv_00.log";
  p.Command(p.main, 528);  // start a log file
  ASSERT_TRUE(WaitFor([&] { return TextLines(log).size() >= 6; })) << "no log file written";
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(p.pi.dwProcessId, p.main, 256, &boxes);  // File > New (its scale dialog takes OK)
  std::vector<std::wstring> lines;
  ASSERT_TRUE(WaitFor([&] { return (lines = TextLines(log)).size() >= 8; })) << "the log file was not closed";

  const std::wstring heading = std::wstring(L";") + GetText(6121) + L" " + GetText(800) + L" (" + GetText(804) +
                               L") " + GetText(805);
  EXPECT_EQ(Narrow(lines[1]), Narrow(heading));
  for (const std::wstring& l : lines) EXPECT_EQ(l.find(L"?@"), std::wstring::npos) << "a missing text: " << Narrow(l);
  const std::wstring& last = lines.back();
  EXPECT_EQ(last.rfind(std::wstring(L";") + GetText(6124) + L" ", 0), 0u) << Narrow(last);
  EXPECT_NE(last.find(L"logged.nt3"), std::wstring::npos) << "the closing line names another layout: " << Narrow(last);
}

}  // namespace
