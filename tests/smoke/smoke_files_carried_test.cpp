// A layout that carries its data files, as a user meets it in a failed open and in Save as: what it carries is what it
// shows; and an open that fails and cannot give the layout in hand back says truly whether a copy of it was kept.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/addf.h"
#include "files/datafiles.h"
#include "smoke/smoke_carried.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

// Extraction mode 1: an open of another layout of the folder writes its own bank over the one the layout in hand
// shows, then fails. The layout given back shows its bank, the folder holds it again, and a save carries it.
TEST(CarriedDataFiles, AFailedOpenLeavesTheBankTheLayoutShows) {
  const std::wstring dir = Folder(L"r78_failedopen\\");
  const std::string ini = "[ZORV_387]\r\nDateiAddOnL=a\r\n";
  WriteFileBytes(dir + L"zorv.ini", std::vector<unsigned char>(ini.begin(), ini.end()));
  const std::vector<unsigned char> mine = TileBank(0xFF), theirs = TileBank(0x0F);
  WriteFileBytes(dir + L"bank.uzg", theirs);
  CarryingLayout(dir, L"next.nt3", true);
  WriteFileBytes(dir + L"bank.uzg", mine);
  CarryingLayout(dir, L"mine.nt3", false);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r78_failedopen\\", L"mine.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(CaptionNames(p.main, L"mine.nt3", kWaitMs)) << "the layout is not loaded";
  const std::vector<COLORREF> before = Picture(p);

  HWND note = OpenUntilNote(p, L"next.nt3", L"624");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(ReadFileBytes(dir + L"bank.uzg"), theirs) << "the open has not put its own bank out";
  ASSERT_TRUE(Press(note, IDOK));
  ASSERT_TRUE(Answer(p, L"109", IDOK)) << "the open did not fail";
  EXPECT_TRUE(CaptionNames(p.main, L"mine.nt3", kWaitMs)) << "the layout in hand is not given back";
  EXPECT_EQ(ReadFileBytes(dir + L"bank.uzg"), mine) << "the failed open left its own bank in the folder";
  EXPECT_TRUE(Shows(p, before)) << "the layout given back does not show as it did";
  WriteScreenPicture(L"r78_failed_open_given_back.bmp");

  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(p.pi.dwProcessId, p.main, 258, &boxes);
  EXPECT_TRUE(boxes.empty()) << "the save showed a box";
  EXPECT_EQ(EmbeddedFile(dir + L"mine.nt3", L"bank.uzg"), mine) << "the save carries another bank than it shows";
}

// Extraction mode 2 ("only the missing"): Save as into a folder that holds another bank.uzg asks first. No keeps that
// bank and saves nothing there; Yes puts the layout's own bank there, and the copy carries and shows it.
TEST(CarriedDataFiles, SaveAsIntoAFolderWithAnotherBankAsks) {
  const std::wstring dir = Folder(L"r78_saveas\\"), there = dir + L"there\\";
  CreateDirectoryW(there.c_str(), nullptr);
  const std::vector<unsigned char> mine = TileBank(0xFF), theirs = TileBank(0x0F);
  WriteFileBytes(dir + L"bank.uzg", mine);
  CarryingLayout(dir, L"mine.nt3", false);
  WriteFileBytes(there + L"bank.uzg", theirs);
  ASSERT_FALSE(HasFatalFailure());
  {
    Program p(L"r78_saveas\\", L"mine.nt3 /Q /STOP");
    ASSERT_TRUE(p.Ok());
    ASSERT_TRUE(CaptionNames(p.main, L"mine.nt3", kWaitMs)) << "the layout is not loaded";
    const std::vector<COLORREF> before = Picture(p);
    const std::wstring copy = there + L"copy.nt3";
    for (int button : {IDNO, IDYES}) {
      PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(259, 0), 0);
      HWND save = FileDialogOf(p.pi.dwProcessId);
      ASSERT_NE(save, nullptr) << "no file dialog";
      ASSERT_TRUE(TypeFileName(save, copy.c_str()));
      ASSERT_TRUE(Answer(p, L"254", button, button == IDNO ? L"r78_saveas_question.bmp" : nullptr))
          << "Save as did not ask about the other bank";
      // The rest of Save as, no box in it; the files are read only once it is done, not while it writes them.
      std::vector<std::wstring> boxes;
      CommandAnsweringBoxes(p.pi.dwProcessId, p.main, -1, &boxes);
      for (const std::wstring& c : boxes) ADD_FAILURE() << "a box: " << Narrow(c);
      if (button == IDNO) {
        EXPECT_EQ(ReadFileBytes(there + L"bank.uzg"), theirs) << "No replaced the other bank";
        EXPECT_EQ(GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES) << "No saved the layout there";
        EXPECT_NE(Caption(p.main).find(L"mine.nt3"), std::wstring::npos);
      }
    }
    EXPECT_EQ(ReadFileBytes(there + L"bank.uzg"), mine) << "Yes did not put the layout's bank there";
    EXPECT_NE(Caption(p.main).find(L"copy.nt3"), std::wstring::npos) << "Yes did not save the layout there";
    EXPECT_EQ(EmbeddedFile(copy, L"bank.uzg"), mine);
    EXPECT_TRUE(Shows(p, before));
    WriteScreenPicture(L"r78_saveas_replaced.bmp");
  }
  EmptyFolder(there);
}

// An open fails while the safety copy of the layout in hand cannot be read (another program holds it): the layout
// cannot be given back, nor its copy made whole to be opened later, so the message names no copy, and a new layout
// takes the place of the one in hand.
TEST(CarriedDataFiles, AFailedOpenThatCannotKeepTheLayoutSaysSo) {
  FolderWithAFailingOpen(L"r78_nocopy\\");
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r78_nocopy\\", L"mine.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(CaptionNames(p.main, L"mine.nt3", kWaitMs)) << "the layout is not loaded";
  std::vector<Locked> locks;
  HWND note = OpenNextLockingTheCopy(p, &locks);
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(locks.empty()) << "no safety copy in the temporary folder";
  ASSERT_TRUE(Press(note, IDOK));
  EXPECT_TRUE(Answer(p, L"166", IDOK, L"r78_no_copy.bmp")) << "no message that no copy was kept";
  EXPECT_TRUE(Answer(p, L"109", IDOK)) << "the open did not fail";
  EXPECT_TRUE(WaitFor([&] { return Caption(p.main).find(L"mine.nt3") == std::wstring::npos; }))
      << "the layout in hand is still named";
  for (const Locked& l : locks) {
    CloseHandle(l.file);
    DeleteFileW(l.path.c_str());  // the copy the program could not delete while it was locked
  }
}

}  // namespace
