// In the started program, on a layout whose file lost two switch records (a record of no known type is dropped by the
// load, its symbol stays): a switch symbol without its record is either made whole or taken away, by the paste of a
// block and by the switch dialog's Cancel; the paste of the Tp dialog with plain text on the clipboard says what the
// clipboard holds; and a signal placed over one of its own type, while new elements join automatically and no
// installation is current, asks nothing and makes no installation. Read back from block copies, boxes and lists.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "objects/tp.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "views/paltab.h"

namespace {

const int kRow = 4;
const CellCode kRailWE = 0x0000;
const int kTpX = 2, kSwitchX = 6, kCrossingX = 10, kSignalX = 14;  // along the row
const CellCode kTpCode = 152, kSwitchCode = 48, kCrossingCode = 12;
const int kMainRow = 24;  // the palette row of main signals
const uint8_t kNoType = 9;                       // a switch type the program does not know

/** The first type-1 signal of the main signals' palette row; 0xC000 none. */
uint32_t MainSignalCode() {
  const PaletteRow* r = BuiltinPaletteRow(0, kMainRow);
  for (int k = 0; r && k < PAL_KEYS; k++)
    if (r->codes[k] < 0x3200 && SigElemType((CellCode)r->codes[k]) == 1) return r->codes[k];
  return CC_EMPTY;
}

/** The palette slot of that code in its row; -1 none. */
int MainSignalSlot(uint32_t code) {
  const PaletteRow* r = BuiltinPaletteRow(0, kMainRow);
  for (int k = 0; r && k < PAL_KEYS; k++)
    if (r->codes[k] == code) return k;
  return -1;
}

/** A switch of the code at (x, kRow) with the parts given, type 1. */
void Switch(int x, CellCode code, int32_t nr, std::vector<int> parts) {
  uint32_t d[4];
  ASSERT_EQ(WeiCodeDirs(code, &d[0], &d[1], &d[2], &d[3]), 0);
  SetNetz(x, kRow, 0, code);
  for (int p : parts) ASSERT_EQ(AddWei(x, kRow, 0, 0, d[0], d[1], d[2], 0, nr, 1, p), 0);
}

/**
 * The layout: a row of track with a Tp point, a single switch (number 1), a crossing switch of four parts (number 2)
 * and a main signal of installation "ANL"; saved, then the records of switch 1 and of part 1 of switch 2 given a
 * type of their own in the file, so that the load drops them and keeps their symbols.
 */
void BuildLayout(const std::wstring& dir, uint32_t signal) {
  SaveLayout(dir, L"r77.nt3", [&] {
    for (int x = 1; x <= 18; x++) SetNetz(x, kRow, 0, kRailWE);
    SetNetz(kTpX, kRow, 0, kTpCode);
    TpDat t{};
    t.name = L"TPONE";
    t.form = 2;
    t.dirs = 1;
    t.flags = 0x101;
    ASSERT_EQ(SetTpDat(kTpX, kRow, 0, &t), 0);
    Switch(kSwitchX, kSwitchCode, 1, {0});
    Switch(kCrossingX, kCrossingCode, 2, {1, 2, 3, 4});
    SetNetz(kSignalX, kRow, 0, (CellCode)signal);
    SigAnlData a{};
    a.name = L"ANL";
    a.max = a.threshold = 1;
    uint32_t anl = 0;
    ASSERT_EQ(SetSigAnl(0, &a, &anl), 0);
    ASSERT_EQ(NewSigElem(kSignalX, kRow, 0, 3, (CellCode)signal), 0);
    const int32_t list = (int32_t)anl;
    SigElemData d{};
    d.name = L"MAINSIG";
    d.type = 1;
    d.tokenCount = 1, d.tokens = &anl;
    d.listACount = 1, d.listA = &list;
    ASSERT_EQ(SetSigElemData(kSignalX, kRow, 0, &d), 0);
  });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const std::wstring path = dir + L"r77.nt3";
  NetBytes nb = DecodeNetFile(path);
  static const char kTag[] = "WEIN";
  const auto at = std::search(nb.body.begin(), nb.body.end(), kTag, kTag + 4);
  ASSERT_NE(at, nb.body.end());
  // Records of two-branch type-1 switches: position (7 bytes), number, type, four directions, position, part and
  // four limits, 42 bytes each; switch 1 first, then the parts of switch 2.
  const size_t first = (size_t)(at - nb.body.begin()) + 8, size = 42;
  ASSERT_EQ(GetU32(nb.body, 4 + first - 8), 5u) << "five switch records";
  ASSERT_EQ(GetU32(nb.body, first + 7), 1u);
  ASSERT_EQ(GetU32(nb.body, first + size + 7), 2u);
  ASSERT_EQ(nb.body[first + size + 24], 1) << "part 1 of switch 2";
  nb.body[first + 11] = kNoType;
  nb.body[first + size + 11] = kNoType;
  EncodeNetFile(path, nb);
}

/** A question box 506 of the program, shown or still on its way (a box shows once its queue is idle); 0 none. */
struct Question {
  DWORD pid;
  HWND hwnd;
};
BOOL CALLBACK FindQuestion506(HWND hwnd, LPARAM lp) {
  auto* q = reinterpret_cast<Question*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == q->pid && CaptionEndsWith(hwnd, L"506")) {
    q->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

struct LostSwitchRecords : ::testing::Test {
  void SetUp() override {
    signal_ = MainSignalCode();
    ASSERT_NE(signal_, (uint32_t)CC_EMPTY);
    // New signal elements join the current installation; there is none after the load.
    const std::wstring dir = ProgramDir() + L"r77\\";
    const std::wstring ini = FreshFolderWithOptions(dir);
    const std::string options = "[ZORV_387]\r\nEdit_SigA=E\r\n";
    WriteFileBytes(ini, std::vector<unsigned char>(options.begin(), options.end()));
    BuildLayout(dir, signal_);
  }
  uint32_t signal_ = CC_EMPTY;
};

TEST_F(LostSwitchRecords, ASwitchSymbolWithoutItsRecordIsMadeWholeOrTakenAway) {
  Program p(L"r77\\", L"r77.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_EQ(CellCopied(p, kSwitchX, kRow), kSwitchCode) << "the load keeps the symbol of the dropped record";
  ASSERT_EQ(CellCopied(p, kCrossingX, kRow), kCrossingCode);

  // The crossing switch, parts 2..4 without their part 1, copied and pasted below: no part can be made there, and
  // the pasted cell shows no switch.
  MarkBox(p, kCrossingX, kRow, kCrossingX, kRow);
  p.Command(p.main, 322);
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(323, 0), 0);
  HWND paste = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    paste = FindWindowOf(pid, L"#32770", 0, true);
    return paste && GetDlgItem(paste, 140) && WaitAnswering(paste);
  })) << "no paste dialog";
  SetDlgItemTextW(paste, 140, std::to_wstring(kCrossingX).c_str());
  SetDlgItemTextW(paste, 141, std::to_wstring(kRow + 4).c_str());
  PostMessageW(paste, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitGone(paste));
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pid, p.main, -1, &boxes);
  ASSERT_TRUE(GoToCell(p, kCrossingX, kRow + 4));
  HeldStill(p.edit);
  WriteScreenPicture(L"r77_pasted_crossing.bmp");
  EXPECT_EQ(CellCopied(p, kCrossingX, kRow + 4), (unsigned)CC_EMPTY) << "a switch symbol pasted without its record";

  // The single switch's cell: its dialog is that of a new switch; Cancel takes the symbol away.
  ASSERT_TRUE(GoToCell(p, kSwitchX, kRow));
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(501, 0), 0);
  HWND chooser = DialogWith(pid, 128);
  ASSERT_NE(chooser, nullptr) << "no switch type chooser";
  WriteReviewPicture(chooser, L"r77_switch_chooser.bmp");
  ASSERT_TRUE(Press(chooser, IDCANCEL));
  HeldStill(p.edit);
  WriteScreenPicture(L"r77_switch_cancelled.bmp");
  EXPECT_EQ(CellCopied(p, kSwitchX, kRow), (unsigned)CC_EMPTY) << "Cancel left the switch symbol without a record";
}

TEST_F(LostSwitchRecords, ThePasteOfTheTpDialogSaysWhatTheClipboardHolds) {
  Program p(L"r77\\", L"r77.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  HWND tp = PropertiesAt(p, kTpX, kRow, 470);
  ASSERT_NE(tp, nullptr) << "no Tp dialog";
  ASSERT_TRUE(PutClipboardText(L"Some words\r\nof a plain text"));
  ASSERT_TRUE(Press(tp, 105));
  HWND note = BoxNumbered(pid, L"616");
  ASSERT_NE(note, nullptr) << "the paste said nothing";
  WriteScreenPicture(L"r77_tp_paste_616.bmp");
  ASSERT_TRUE(Press(note, IDOK));
  tp = DialogWith(pid, 470);
  ASSERT_NE(tp, nullptr) << "the Tp dialog does not show again";
  wchar_t name[32] = L"";
  GetDlgItemTextW(tp, 140, name, 32);
  EXPECT_EQ(Narrow(name), "TPONE");
  Press(tp, IDCANCEL);
}

TEST_F(LostSwitchRecords, ASignalOverOneOfItsTypeAsksNothingAndMakesNoInstallation) {
  Program p(L"r77\\", L"r77.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  const int slot = MainSignalSlot(signal_);
  ASSERT_GE(slot, 0);
  const int rowCommand = BuiltinPaletteRow(0, kMainRow)->command;
  ASSERT_NE(rowCommand, 0);
  ASSERT_TRUE(GoToCell(p, kSignalX, kRow));
  p.Command(p.main, rowCommand);
  // The key, then the installation list: the list comes after whatever the key brought up.
  PostMessageW(p.edit, WM_KEYDOWN, '0' + slot, 0);
  PostMessageW(p.edit, WM_KEYUP, '0' + slot, 0xC0000000);
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(425, 0), 0);
  HWND list = DialogWith(pid, 590);
  ASSERT_NE(list, nullptr) << "no installation list";
  Question q{pid, nullptr};
  EnumWindows(FindQuestion506, (LPARAM)&q);
  WriteScreenPicture(L"r77_signal_over_signal.bmp");
  EXPECT_EQ(q.hwnd, nullptr) << "question 506 for an element that is kept";
  EXPECT_EQ(Narrow(Caption(list)), "Signal installations (count=1)");
  Press(list, IDCANCEL);
  if (q.hwnd) {
    WaitAnswering(q.hwnd);
    Press(q.hwnd, IDYES);  // as a user would: a second installation, which the list then counts
    list = DialogOf(pid, p.main, 425);
    ASSERT_NE(list, nullptr);
    ADD_FAILURE() << "after Yes: " << Narrow(Caption(list));
    Press(list, IDCANCEL);
  }

  // The same key on plain track makes a new element, which would join: the question comes.
  ASSERT_TRUE(GoToCell(p, kSignalX + 2, kRow));
  HWND ask = PlaceAskingBox(p, slot);
  ASSERT_NE(ask, nullptr) << "no question for a new element";
  EXPECT_TRUE(CaptionEndsWith(ask, L"506")) << Narrow(Caption(ask));
  WriteReviewPicture(ask, L"r77_signal_question_506.bmp");
  Press(ask, IDNO);
}

}  // namespace
