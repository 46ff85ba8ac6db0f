// In the started program: a main signal placed from the palette, whose new installation the user agrees to,
// lets the train before it pass; and the autosave of a layout with a password asks for it once and keeps the
// user's older numbered backups. Read back from the screen and the layouts folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "files/netpw.h"
#include "network/netz.h"
#include "network/sig.h"
#include "sim/zugstep.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "views/paltab.h"

namespace {


/** A fresh folder of the program folder with an options file holding lines. */
std::wstring OptionsFolder(const wchar_t* name, const std::string& lines = "") {
  const std::wstring dir = ProgramDir() + name;
  const std::wstring ini = FreshFolderWithOptions(dir);
  const std::string text = "[ZORV_387]\r\n" + lines;
  WriteFileBytes(ini, std::vector<unsigned char>(text.begin(), text.end()));
  return dir;
}

/** A block of cells of the cells view at zoom 1 (32 x 16 pixels a cell) as the screen shows it now. */
std::vector<uint32_t> CellPixels(HWND edit, int x, int y, int w, int h) {
  return ScreenRect(edit, 32 * x, 16 * y, 32 * w, 16 * h);
}

bool VariedPixels(const std::vector<uint32_t>& px) {
  return std::any_of(px.begin(), px.end(), [&](uint32_t v) { return v != px[0]; });
}

/** A part of the edit window once it holds still with something drawn in it (two readings alike). */
std::vector<uint32_t> SettledCells(HWND edit, int x, int y, int w, int h) {
  std::vector<uint32_t> last, now;
  WaitFor([&] {
    now = CellPixels(edit, x, y, w, h);
    const bool done = !now.empty() && now == last && VariedPixels(now);
    last = now;
    return done;
  });
  return now;
}

//--- A main signal placed from the palette

const int kRow = 4, kSigX = 8, kEndX = 20;
const int kMainSignalRow = 24, kMainSignalCommand = 614;  // the palette row of main signals and its command
const CellCode kRailWE = 0x0000;

/**
 * The slot of the main-signal row whose symbol stands on west-east track facing a train running east, showing
 * stop as the palette draws it: the picture the fault left standing. -1 when the row has none.
 */
int FacingStopSlot() {
  const PaletteRow* row = BuiltinPaletteRow(0, kMainSignalRow);
  if (!row) return -1;
  const int east = DirIndex(1, 0);
  for (int k = 0; k < PAL_KEYS; k++) {
    const uint32_t c = row->codes[k];
    if (c == CC_EMPTY || c >= 0x3200 || SigElemType((CellCode)c) != 1 || SigCodeAspect((CellCode)c) != 2) continue;
    int flag = 0, behaviour = 0;
    const int leave = LookupStep(east, c, 1, &flag, &behaviour);
    if (behaviour == SB_SIGNAL_FACING && (leave == east || leave == STEP_KEEP)) return k;
  }
  return -1;
}

// The main signal placed before a standing train joins the installation made for it (question 506): the
// installation is free, so the signal shows proceed and the train runs past it to the end of the track.
TEST(SignalPlaced, TheTrainPassesANewMainSignal) {
  const int slot = FacingStopSlot();
  ASSERT_GE(slot, 0) << "no main signal facing east with a stop picture in the palette";
  // New signal elements join the current installation (the options' automatic joining on).
  SaveLayout(OptionsFolder(L"signal_placed\\", "Edit_SigA=E\r\n"), L"placed.nt3", [] {
    for (int x = 1; x <= kEndX; x++) SetNetz(x, kRow, 0, kRailWE);
    AddTrain(1, 1, 4, kRow, 0, 1, 0, kRailWE, 0x18701);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"signal_placed\\", L"placed.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());

  const std::vector<uint32_t> end = SettledCells(p.edit, kEndX - 3, kRow - 1, 4, 2);
  const std::vector<uint32_t> track = SettledCells(p.edit, kSigX, kRow - 2, 1, 3);
  KeyPresses(p.edit, VK_RIGHT, kSigX), KeyPresses(p.edit, VK_DOWN, kRow);
  p.Command(p.main, kMainSignalCommand);
  HWND ask = PlaceAskingBox(p, slot);
  ASSERT_NE(ask, nullptr) << "no question for the new installation";
  const std::wstring caption = Caption(ask);
  ASSERT_TRUE(CaptionEndsWith(ask, L"506")) << "another box: " << std::string(caption.begin(), caption.end());
  WriteReviewPicture(ask, L"signal_placed_506.bmp");
  ASSERT_TRUE(Press(ask, IDYES));
  EXPECT_TRUE(WaitFor([&] { return CellPixels(p.edit, kSigX, kRow - 2, 1, 3) != track; })) << "no signal drawn";
  WriteReviewPicture(GetAncestor(p.edit, GA_ROOT), L"signal_placed_before_run.bmp");

  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(384, 0), 0);  // run
  std::wstring box;
  const bool arrived = WaitFor([&] {
    if (HWND b = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true)) {
      box = Caption(b);
      return true;
    }
    return CellPixels(p.edit, kEndX - 3, kRow - 1, 4, 2) != end;
  });
  WriteReviewPicture(GetAncestor(p.edit, GA_ROOT), L"signal_placed_after_run.bmp");
  EXPECT_EQ(std::string(box.begin(), box.end()), "") << "a box came up";
  EXPECT_TRUE(arrived) << "the train never passed the new signal";
}

//--- The autosave of a layout with a password

const wchar_t kPassword[] = L"ABCD1234";
const int kBackups = 10;

std::wstring BackupName(int i) {
  wchar_t n[32];
  swprintf(n, 32, L"pw.%03d.nt2", i);
  return n;
}

// A layout with a password, autosaved every 2 real seconds whether changed or not: the first autosave asks for
// the password, the later ones do not, and the ten backups the user had keep all but the oldest, the layout as
// loaded becoming the newest.
TEST(AutosaveWithPassword, AsksOnceAndKeepsTheOlderBackups) {
  const std::wstring dir = OptionsFolder(L"autosave_pw\\", "AutoSpNtDiff=2\r\nAutoSpNtOpt=iu\r\nBackup=10\r\n");
  SaveLayout(dir, L"pw.nt3", [] {
    for (int x = 1; x <= 10; x++) SetNetz(x, 3, 0, kRailWE);
    SetNetPwText(kPassword);
  });
  ASSERT_FALSE(HasFatalFailure());
  std::map<std::wstring, std::vector<unsigned char>> before;
  before[L"pw.nt3"] = ReadFileBytes(dir + L"pw.nt3");
  for (int i = 0; i < kBackups; i++) {
    const std::string mark = "backup " + std::to_string(i);
    before[BackupName(i)] = std::vector<unsigned char>(mark.begin(), mark.end());
    WriteFileBytes(dir + BackupName(i), before[BackupName(i)]);
  }

  // Started by hand: the start's notes take OK, but the password question must wait for its answer.
  HandStarted p(dir, L"pw.nt3 /Q /STOP");
  ASSERT_NE(p.pi.hProcess, nullptr);
  HWND pw = BoxAnsweringOthers(p.pi.dwProcessId, [](HWND b) { return GetDlgItem(b, 140) != nullptr; });
  ASSERT_NE(pw, nullptr) << "the autosave did not ask for the password";
  WriteReviewPicture(pw, L"autosave_password.bmp");
  SetWindowTextW(GetDlgItem(pw, 140), kPassword);
  ASSERT_TRUE(Press(pw, IDOK));

  // Three more autosaves write the layout again; none may ask anything.
  int saves = 0;
  const std::wstring box = BoxWhileWritten(p.pi.dwProcessId, dir + L"pw.nt3", 3, &saves);
  EXPECT_EQ(std::string(box.begin(), box.end()), "") << "a box came up at a later autosave";
  EXPECT_GE(saves, 3) << "the autosave does not write the layout again";

  const auto files = FolderBytes(dir);
  EXPECT_EQ(files.count(BackupName(kBackups)), 0u) << "more backups than the count";
  ASSERT_TRUE(files.count(BackupName(0)));
  EXPECT_TRUE(files.at(BackupName(0)) == before.at(L"pw.nt3")) << "the layout as loaded is not the newest backup";
  for (int i = 1; i < kBackups; i++) {
    ASSERT_TRUE(files.count(BackupName(i))) << "backup " << i << " is gone";
    EXPECT_TRUE(files.at(BackupName(i)) == before.at(BackupName(i - 1))) << "backup " << i << " is not the old " << i - 1;
  }
}

}  // namespace
