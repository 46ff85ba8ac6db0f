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

const COLORREF kPlaceholder = 0x00E6E6;  // the glyph and the dot of a user symbol that has no picture
const CellCode kUserSym = 0xD900;        // symbol 0 of the first user bank
const uint32_t kSymColour = 0x3060C0;    // its picture: the whole cell in one colour

/** The zoom-1 picture file of a user symbol, as the graphic editor writes one: the whole cell in kSymColour. */
std::vector<unsigned char> SymPicture() {
  GzgSpec s;
  s.parts.push_back(GzgPartSpec{2, 0, 0, 32, 16, std::vector<uint32_t>(32 * 16, kSymColour)});
  const std::vector<uint8_t> b = BuildGzg(s);
  return std::vector<unsigned char>(b.begin(), b.end());
}

/** The pixels of the edit window in the symbol's colour and in the placeholder's, once the window holds still. */
void SymbolPixels(HWND edit, size_t* symbol, size_t* placeholder) {
  const std::vector<uint32_t> px = HeldStill(edit);
  *symbol = (size_t)std::count(px.begin(), px.end(), kSymColour);
  *placeholder = (size_t)std::count(px.begin(), px.end(), kPlaceholder);
}

/** Options, File options: the dialog once it takes input, or 0. */
HWND FileOptions(const Program& p) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(391, 0), 0);
  return DialogWith(p.pi.dwProcessId, 472);
}

void EmptyFolders(const std::vector<std::wstring>& dirs) {
  for (const std::wstring& d : dirs) EmptyFolder(d);
}

// A user symbol painted for a bank named in the layout's data files (the bank's own file was never written), the
// data files embedded: Save as into a folder, Save as from there into another, Save there, all without a note; the
// file opened in a folder of its own, where no picture lies beside it, brings the symbol's picture along.
TEST(EmbeddedDataFiles, AUserSymbolGoesAlongThroughSaveAsAndSave) {
  const std::wstring dir = Folder(L"r67_symbol\\");
  const std::wstring a = dir + L"a\\", b = dir + L"b\\", elsewhere = dir + L"elsewhere\\";
  for (const std::wstring& d : {a, b, elsewhere}) CreateDirectoryW(d.c_str(), nullptr);
  SaveLayout(dir, L"mine.nt3", [&] {
    SetUserSymFile(1, L"mine.uz1");
    wchar_t name[FILE_PATH_MAX];
    ASSERT_EQ(MakeSymGrafikName(kUserSym, 0, 1, 0, 1, name, 0), 1);
    WriteFileBytes(dir + name, SymPicture());
    for (int x = 1; x <= 3; x++) SetNetz(x, 1, 0, kUserSym);
  });
  ASSERT_FALSE(HasFatalFailure());
  {
    Program p(L"r67_symbol\\", L"mine.nt3 /Q /STOP");
    ASSERT_TRUE(p.Ok());
    ASSERT_TRUE(CaptionNames(p.main, L"mine.nt3", kWaitMs)) << "the layout is not loaded";
    size_t shown = 0, placeholder = 0;
    SymbolPixels(p.edit, &shown, &placeholder);
    ASSERT_EQ(shown, 3u * 32 * 16) << "the user symbol does not show its picture";
    EXPECT_EQ(placeholder, 0u);

    HWND opts = FileOptions(p);
    ASSERT_NE(opts, nullptr) << "no file options dialog";
    if (SendDlgItemMessageW(opts, 472, BM_GETCHECK, 0, 0) != BST_CHECKED) SendDlgItemMessageW(opts, 472, BM_CLICK, 0, 0);
    ASSERT_TRUE(Press(opts, IDOK));

    FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, (a + L"mine.nt3").c_str());
    ASSERT_FALSE(HasFatalFailure());
    FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, (b + L"mine.nt3").c_str());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(CaptionNames(p.main, L"mine.nt3", kWaitMs));
    std::vector<std::wstring> boxes;
    CommandAnsweringBoxes(p.pi.dwProcessId, p.main, 258, &boxes);  // File, Save (F2)
    for (const std::wstring& c : boxes) ADD_FAILURE() << "a box at Save: " << Narrow(c);
    EXPECT_FALSE(ReadFileBytes(b + L"mine.000.nt2").empty()) << "Save did not save";

    WriteFileBytes(elsewhere + L"mine.nt3", ReadFileBytes(b + L"mine.nt3"));
    FileThroughTheMenu(p.pi.dwProcessId, p.main, 257, (elsewhere + L"mine.nt3").c_str());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WaitFor([&] {
      SymbolPixels(p.edit, &shown, &placeholder);
      return shown == 3u * 32 * 16 && placeholder == 0;
    })) << "opened elsewhere, the user symbol shows " << shown << " pixels of its picture and " << placeholder
        << " of the placeholder";
    WriteScreenPicture(L"r67_symbol_opened_elsewhere.bmp");
  }
  EmptyFolders({a, b, elsewhere, dir});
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

// The viewer started beside the program is a second instance: it writes no options file at its end, and says so
// (note 211), since the option changes made in it are lost.
TEST(EmbeddedDataFiles, ASecondInstanceSaysAtItsEndThatItKeepsNoOptions) {
  Folder(L"r67_first\\");
  Program first(L"r67_first\\", L"/Q /STOP");
  ASSERT_TRUE(first.Ok());
  Session view(L"r67_second\\", L"zorvview.exe", L"/N /Q");
  ASSERT_NE(view.main, nullptr);
  ASSERT_NE(Caption(view.main).find(L"(2)"), std::wstring::npos) << Narrow(Caption(view.main));
  const std::vector<unsigned char> options = ReadFileBytes(view.ini);
  std::vector<std::wstring> captions;
  CommandAnsweringBoxes(view.pi.dwProcessId, view.main, 0, &captions);
  AnswerBoxesAndWait(view.pi);
  EXPECT_TRUE(std::any_of(captions.begin(), captions.end(), [](const std::wstring& c) {
    return c.size() >= 3 && c.compare(c.size() - 3, 3, L"211") == 0;
  })) << "no note 211 at the second instance's end";
  EXPECT_EQ(ReadFileBytes(view.ini), options) << "the second instance wrote the options file";
  EmptyFolder(view.dir);
}

}  // namespace
