// The picture export as a user makes it: File > Export picture at two cells per pixel, in 256 colours with
// trains as track, read back from the file written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const CellCode kWE = 0x0000;  // straight track across: class 97

// Two rows of track with a train standing on the lower one away from its pixel's first cell, and a
// see-through cell over track one level down. The picture shows the ground level alone: the see-through
// cell is empty ground (133) and the train the track under it (97), at two cells per pixel as at one.
TEST(PictureExport, SeeThroughGroundAndTrainsAsTrackAtTwoCellsPerPixel) {
  const std::wstring dir = Folder(L"r31_picture\\");
  SaveLayout(dir, L"pic.nt3", [] {
    for (int x = 0; x < 12; x++) SetNetz(x, 4, 0, kWE), SetNetz(x, 5, 0, kWE);
    SetNetz(6, 0, 0, CC_SEE1);
    SetNetz(6, 0, -1, kWE);
    AddTrain(1, 1, 9, 5, 0, 1, 0, kWE, 0x18701);
    UpdNetzExtent(0, 0, 0, 0);
  });
  ASSERT_FALSE(HasFatalFailure());
  // Picture options: 256 colours with trains as track (2 | 8), two cells per pixel.
  const std::string ini = "[ZORV_387]\r\nP=10\r\nQ=2\r\n";
  WriteFileBytes(dir + L"zorv.ini", std::vector<unsigned char>(ini.begin(), ini.end()));
  {
    Program p(L"r31_picture\\", L"pic.nt3 /Q /STOP");
    ASSERT_TRUE(p.Ok());
    ASSERT_TRUE(CaptionNames(p.main, L"pic.nt3", kWaitMs)) << "the layout is not loaded";
    FileThroughTheMenu(p.pi.dwProcessId, p.main, 262, (dir + L"pic.bmp").c_str());
    ASSERT_FALSE(HasFatalFailure());
    std::vector<unsigned char> bmp;
    EXPECT_TRUE(WaitFor([&] {
      bmp = ReadFileBytes(dir + L"pic.bmp");
      return bmp.size() >= 54 + 1024 + 3 * 8;
    })) << "no picture written";
    ASSERT_EQ(bmp.size(), 54u + 1024 + 3 * 8) << "cells 0..11 x 0..5 at two a pixel: 6 x 3 pixels";
    // Rows bottom-up, 8 bytes each: cells 4..5, then 2..3, then 0..1.
    const std::vector<unsigned char> rows(bmp.begin() + 54 + 1024, bmp.end());
    const std::vector<unsigned char> want = {97,  97,  97,  97,  97,  97,  0, 0,   // the train at 9 is track
                                             133, 133, 133, 133, 133, 133, 0, 0,
                                             133, 133, 133, 133, 133, 133, 0, 0};  // the see-through cell at 6
    EXPECT_EQ(rows, want);
  }
  EmptyFolder(dir);
}

}  // namespace
