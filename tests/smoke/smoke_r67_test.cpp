// Layouts that carry their data files, in the started program: a user symbol goes along through Save as into other
// folders and Save there; the extraction option chosen in the file options dialog is what a load does with a file
// on disk; a second copy of the program says at its end that it keeps no options. Read back from the screen and disk.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/addf.h"
#include "files/datafiles.h"
#include "graphics/gzg_image.h"
#include "graphics/hgr.h"
#include "graphics/symfile.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** Options, File options: the dialog once it takes input, or 0. */
HWND FileOptions(const Program& p) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(391, 0), 0);
  return DialogWith(p.pi.dwProcessId, 472);
}

/** A background picture of two pixels in one colour. */
std::vector<unsigned char> Picture(uint32_t colour) {
  BmpSpec s;
  s.width = 2, s.pixels = {colour, colour};
  return MakeBmp(s);
}

// The radio of the file options dialog that reads "only the files that are missing" keeps an older file on disk when
// a layout that embeds a newer one is opened; the one that replaces files puts the embedded copy in its place.
TEST(EmbeddedDataFiles, TheExtractionChosenInTheDialogIsWhatTheLoadDoes) {
  const std::wstring dir = Folder(L"r67_extract\\");
  const std::vector<unsigned char> embedded = Picture(0xFF0000), older = Picture(0x0000FF);
  SaveLayout(dir, L"bg.nt3", [&] {
    WriteFileBytes(dir + L"bg.bmp", embedded);
    SetHgrName(L"bg.bmp");
    NetEmbedFiles(1);
  });
  NetEmbedFiles(2);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r67_extract\\", L"/N /Q /STOP");
  ASSERT_TRUE(p.Ok());
  for (const bool onlyMissing : {true, false}) {
    SCOPED_TRACE(onlyMissing ? "only the missing files" : "every file");
    WriteFileBytes(dir + L"bg.bmp", older);
    HWND opts = FileOptions(p);
    ASSERT_NE(opts, nullptr) << "no file options dialog";
    std::wstring label;
    for (int id : {410, 411}) {
      wchar_t t[200] = L"";
      GetDlgItemTextW(opts, id, t, 200);
      if ((wcsstr(t, L"missing") != nullptr) != onlyMissing) continue;
      label = t;
      SendDlgItemMessageW(opts, id, BM_CLICK, 0, 0);
    }
    ASSERT_FALSE(label.empty()) << "no radio says so";
    ASSERT_TRUE(Press(opts, IDOK));
    FileThroughTheMenu(p.pi.dwProcessId, p.main, 257, (dir + L"bg.nt3").c_str());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ReadFileBytes(dir + L"bg.bmp"), onlyMissing ? older : embedded) << "chosen: " << Narrow(label);
  }
}

}  // namespace
