// Layout files as a user hands them over: Save as into another folder with the data files embedded, and Open there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/addf.h"
#include "files/datafiles.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const COLORREF kPlaceholder = 0x00E6E6;  // the glyph and the dot of a user symbol that has no picture
const CellCode kUserSym = 0xD900;        // symbol 0 of the first user bank

/** A user bank of the older single-tile form: every symbol a block of colour 15 over the whole cell. */
std::vector<unsigned char> TileBank() {
  const std::string head = "bank\r\n\x1A";
  std::vector<unsigned char> b(head.begin(), head.end());
  for (unsigned char c : {144, 0, 0, 0}) b.push_back(c);  // the magic of single tiles, a zero word
  b.insert(b.end(), 36 * 4 * 16 * 4, 0xFF);  // 36 even symbols of four quarters, 16 rows of four bit planes
  return b;
}

// A layout whose user symbols lie beside it, embedding on, is saved as into a folder of its own, to be handed over:
// no note says a data file was left out, and opened there the copy brings its bank along and shows as the original.
TEST(LayoutHandOver, SaveAsIntoAnotherFolderWithEmbeddingOnOpensThereWithItsUserSymbols) {
  const std::wstring there = ProgramDir() + L"r5_handover\\there\\";
  EmptyFolder(there);  // left by an earlier run that failed
  const std::wstring dir = Folder(L"r5_handover\\");
  CreateDirectoryW(there.c_str(), nullptr);
  const std::vector<unsigned char> bank = TileBank();
  WriteFileBytes(dir + L"bank.uzg", bank);
  SaveLayout(dir, L"mine.nt3", [] {
    SetUserSymFile(1, L"bank.uzg");
    NetEmbedFiles(1);
    for (int x = 1; x <= 3; x++) SetNetz(x, 1, 0, kUserSym);
  });
  NetEmbedFiles(2);
  ASSERT_FALSE(HasFatalFailure());
  {
    Program p(L"r5_handover\\", L"mine.nt3 /Q /STOP");
    ASSERT_TRUE(p.Ok());
    ASSERT_TRUE(CaptionNames(p.main, L"mine.nt3", kWaitMs)) << "the layout is not loaded";
    int w = 0, h = 0;
    ClientPixels(p.edit, &w, &h);
    const std::vector<COLORREF> before = Settled(p.edit, 0, 0, w, h);
    EXPECT_EQ(std::count(before.begin(), before.end(), kPlaceholder), 0) << "the user symbols show no pictures";
    WriteScreenPicture(L"r5_handover_before.bmp");

    FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, (there + L"copy.nt3").c_str());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(CaptionNames(p.main, L"copy.nt3", kWaitMs)) << "the caption does not name the copy";
    // Save as puts the layout's data files beside it in its new folder; the copy is then handed over alone.
    EXPECT_EQ(ReadFileBytes(there + L"bank.uzg"), bank) << "Save as did not put the bank beside the copy";
    DeleteFileW((there + L"bank.uzg").c_str());

    FileThroughTheMenu(p.pi.dwProcessId, p.main, 257, (there + L"copy.nt3").c_str());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ReadFileBytes(there + L"bank.uzg"), bank) << "the open did not bring the bank along";
    std::vector<COLORREF> after;
    EXPECT_TRUE(WaitFor([&] {
      const std::vector<uint32_t> px = ScreenRect(p.edit, 0, 0, w, h);
      after.assign(px.begin(), px.end());
      return after == before;
    })) << "opened in its new folder, the copy does not show as the original";
    WriteScreenPicture(L"r5_handover_after.bmp");
  }
  EmptyFolder(there);
  EmptyFolder(dir);
}

}  // namespace
