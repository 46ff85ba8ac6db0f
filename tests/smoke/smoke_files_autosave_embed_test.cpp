// The autosave in the started program of a layout that embeds its data files: the note of a data file it cannot
// embed comes once.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "files/addf.h"
#include "files/datafiles.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const CellCode kWE = 0x0000;

}  // namespace

// A layout that embeds its data files names a user bank that is not on disk, autosaved every 2 real seconds: the
// first autosave says that it skipped the bank (note 247); the later ones write the layout without a box, which
// would halt the running simulation at every interval.
TEST(AutosaveEmbedding, TheSkippedBankIsToldOnce) {
  const std::wstring dir = ProgramDir() + L"r79_autosave\\";
  FreshFolderWithOptions(dir);
  const std::string ini = "[ZORV_387]\r\nAutoSpNtDiff=2\r\nAutoSpNtOpt=iu\r\n";
  WriteFileBytes(dir + L"zorv.ini", std::vector<unsigned char>(ini.begin(), ini.end()));
  SaveLayout(
      dir, L"embed.nt3",
      [] {
        for (int x = 1; x <= 10; x++) SetNetz(x, 3, 0, kWE);
        NetEmbedFiles(1);
        SetUserSymFile(1, L"gone.uz1");
      },
      8);
  ASSERT_FALSE(HasFatalFailure());
  HandStarted p(dir, L"embed.nt3 /Q /STOP");
  ASSERT_NE(p.pi.hProcess, nullptr);
  // The load's own notes (the bank not found) take OK; the autosave's note is the one waited for.
  HWND note = BoxAnsweringOthers(p.pi.dwProcessId, [](HWND b) { return CaptionEndsWith(b, L"247"); });
  ASSERT_NE(note, nullptr) << "the autosave does not say it skipped the bank";
  WriteReviewPicture(GetDesktopWindow(), L"r79_autosave_247.bmp");
  ASSERT_TRUE(Press(note, IDOK));
  int saves = 0;
  const std::wstring box = BoxWhileWritten(p.pi.dwProcessId, dir + L"embed.nt3", 3, &saves);
  EXPECT_EQ(Narrow(box), "") << "a box came up at a later autosave";
  EXPECT_GE(saves, 3) << "the autosave does not write the layout again";
}
