// The background picture dialog: the memory and kilometre texts, the coupled width and height, the
// checks of OK, what marks the layout, the state without a picture and a choice outside the folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dlg_hgr.h"
#include "dlg_fix.h"
#include "files/filedlg.h"
#include "graphics/hgr.h"
#include "platform/files.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "support/test_util.h"

namespace {

using namespace dlgfix;

TEST(HgrTexts, MemoryInMegabytesWithTwoDecimals) {
  const struct {
    int64_t w, h;
    int mode, bits;
    const wchar_t* text;
    wchar_t sep;
  } kCases[] = {
      {400, 300, 1, 24, L"0.46", L'.'},  // 117 K x 4 = 468 KB
      {400, 300, 2, 24, L"0.34", L'.'},
      {400, 300, 3, 24, L"0.23", L'.'},
      {400, 300, 4, 8, L"0,11", L','},   // its own depth: one byte a pixel
      {11264, 1, 4, 4, L"0.01", L'.'},   // 11 K at 4 bits: 5.5 K, to the nearest 6 K
      {70000, 70000, 1, 24, L"18692,02", L','},  // 4.9 billion pixels: past 32 bits
      {70000, 70000, 4, 24, L"14019.01", L'.'},
      {0, 300, 1, 24, L"---", L'.'},
      {400, 300, 4, -1, L"---", L'.'},
  };
  for (const auto& c : kCases) {
    wchar_t buf[40];
    FormatHundredths(HgrMemHundredths(c.w, c.h, c.mode, c.bits), c.sep, buf, 40);
    EXPECT_STREQ(buf, c.text) << c.w << " x " << c.h << " mode " << c.mode;
  }
}

// The text is cells divided by scale with three decimals, and the separator passed in is the
// decimal one: 80 cells at scale 40 read "2,000", meaning two kilometres and not two thousand. No
// thousands mark appears, as 32767.500 shows.
TEST(HgrTexts, KilometresAndProportions) {
  const std::wstring km = GetText(11839);
  const struct {
    int cells, scale;
    wchar_t sep;
    std::wstring text;
  } kCases[] = {
      {80, 40, L',', L"= 2,000 " + km},
      {1, 3, L'.', L"= 0.333 " + km},
      {65535, 2, L'.', L"= 32767.500 " + km},
      {80, 0, L'.', L"---"},  // no scale: nothing divided by it
  };
  for (const auto& c : kCases) {
    wchar_t buf[64];
    HgrKmText(c.cells, c.scale, c.sep, buf, 64);
    EXPECT_EQ(std::wstring(buf), c.text) << c.cells << "/" << c.scale;
  }
  // The result is the first value times the second over the third: 80 * 300 / 400 = 60. Swapping
  // the picture's sides turns a height back into a width, 60 * 400 / 300 = 80. A third argument of
  // 0 gives 0 instead of a division.
  EXPECT_EQ(HgrCoupled(80, 300, 400), 60);
  EXPECT_EQ(HgrCoupled(60, 400, 300), 80);
  EXPECT_EQ(HgrCoupled(80, 300, 0), 0);
}

// The dialog's own fixture: a layouts folder of its own with a 400 x 300 picture, the hooks recording.
int gRedraws = 0;
int gScale = 40;
// Path the faked file dialog hands back; null stands for a cancelled choice. It only points at the
// text, so the string behind it must outlive the command that is run.
const wchar_t* gChoice = nullptr;

// Takes the place of the system file dialog. The copy has no bound, so a path set in gChoice must
// fit the buffer that the caller put into lpstrFile.
BOOL FakeFileRun(OPENFILENAMEW* ofn, int) {
  if (!gChoice) return FALSE;
  wcscpy(ofn->lpstrFile, gChoice);
  return TRUE;
}

std::vector<unsigned char> Bmp(int w, int h) {
  // Rows of a bitmap file are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and
  // takes 16, while 400 needs exactly 1200.
  const int row = (w * 3 + 3) & ~3;
  const uint32_t size = 54 + row * h;
  std::vector<unsigned char> b(size, 0);
  // Writes the value low byte first, the byte order of the bitmap headers, whatever the alignment
  // of the position.
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (unsigned char)(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)w);
  put32(22, (uint32_t)h);
  b[26] = 1, b[28] = 24;
  put32(34, row * h);
  // Only the first colour byte of each pixel is set, to x + y modulo 256, so the picture is not
  // one flat colour and samples at different places can tell whether it is still the same.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) b[54 + y * row + 3 * x] = (unsigned char)(x + y);
  return b;
}

class HgrDlg : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    // The folder in use must be read before it is pointed at the test's own one below, or TearDown
    // would put the test folder back.
    GetDirPath(DIR_LAYOUTS, savedDir_, FILE_PATH_MAX);
    dir_ = ProgramDir() + L"hgr102\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    WriteFileBytes(dir_ + L"pic.bmp", Bmp(400, 300));
    SetDirPath(DIR_LAYOUTS, dir_.c_str());
    GetHgrInfo(&x_, &y_, &w_, &h_, nullptr, nullptr, nullptr);
    savedName_ = GetHgrInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    savedShown_ = GetHgrShown();
    savedMode_ = GetHgrMode();
    // Static, because the dialog is given the address and uses it after SetUp has returned. The
    // real FileDialog stays in the path, with only its run step replaced below, and just the
    // redraw calls with flags equal to 2 are counted.
    static const HgrDlgHooks kHooks = {FileDialog, [] { return gScale; }, [](int flags) { gRedraws += flags == 2; }};
    SetHgrDlgHooks(&kHooks);
    SetFileDlgSeams(FakeFileRun, nullptr);
    SetFileDlgStyle('N');
    gRedraws = 0;
    gScale = 40;
    gChoice = nullptr;
    // Comes last, so that a mark found later stems from the test and not from this preparation.
    ClearModified();
  }
  void TearDown() override {
    // Loading with an empty name lets go of the test picture before the saved settings return and
    // before its file is deleted.
    SetHgrName(L"");
    LoadHgrBitmap();
    SetHgrName(savedName_.c_str());
    SetHgrPos(x_, y_, w_, h_);
    SetHgrShown(savedShown_);
    SetHgrMode(savedMode_);
    SetFileDlgSeams(nullptr, nullptr);
    SetDirPath(DIR_LAYOUTS, savedDir_);
    DeleteFileW((dir_ + L"pic.bmp").c_str());
    // Removes the folder only when it is empty, so a test that writes further files there has to
    // delete them itself.
    RemoveDirectoryW(dir_.c_str());
    ClearModified();
    OptDlgTest::TearDown();
  }
  /** The 400 x 300 picture over 40 x 30 cells at (10, 20), not shown. */
  void Picture() {
    // The name has to be set before the load at the end. A failed assertion here leaves only this
    // helper, and the calling test runs on.
    ASSERT_EQ(SetHgrName(L"pic.bmp"), 0);
    ASSERT_EQ(SetHgrPos(10, 20, 40, 30), 0);
    SetHgrShown(0);
    ASSERT_EQ(LoadHgrBitmap(), 0);
  }
  // Gives "?" for a control that is absent or of another type, so that it differs from a text that
  // is merely empty.
  static std::wstring StaticText(DlgDesc* d, int control) {
    const uint8_t* item = DlgFindItem(d, control);
    if (!item || item[0] != DLG_STATIC_STR) return L"?";
    const wchar_t* t = DlgItemAs<DlgTextStrItem>(item).text;
    return t ? t : L"";
  }
  static uint8_t ItemType(DlgDesc* d, int control) {
    const uint8_t* item = DlgFindItem(d, control);
    return item ? item[0] : 0xFF;
  }
  static uint8_t ButtonFlags(DlgDesc* d, int control) {
    const uint8_t* item = DlgFindItem(d, control);
    return item ? DlgItemAs<DlgButtonItem>(item).flags : 0xFF;
  }

  wchar_t savedDir_[FILE_PATH_MAX] = {};
  std::wstring dir_, savedName_;
  int x_ = 0, y_ = 0, w_ = 1, h_ = 1, savedShown_ = 0, savedMode_ = 1;
};

TEST_F(HgrDlg, WithoutPictureRemoveAndBoxesAreOffAndTextsDashed) {
  SetHgrName(L"");
  LoadHgrBitmap();
  std::wstring size, mem[4];
  uint8_t remove = 0, keep = 0, show = 0;
  // The script runs at each showing of the dialog, and its result is the button pressed: 1 leaves,
  // 2 is OK, 120 chooses a file and 121 removes the picture. Note that 1 and 2 are the reverse of
  // the Windows IDOK and IDCANCEL. Values are copied out here and checked after the command.
  gDescScript = [&](int, DlgDesc* d) {
    size = StaticText(d, 193);
    for (int m = 0; m < 4; m++) mem[m] = StaticText(d, 210 + m);
    remove = ItemType(d, 121);
    keep = ButtonFlags(d, 470);
    show = ButtonFlags(d, 471);
    return 1;
  };
  CmdBackground();
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 180);
  EXPECT_EQ(size, L"---");
  for (auto& m : mem) EXPECT_EQ(m, L"---");
  // The remove button is switched off through its item type, whereas the two boxes carry a flag
  // for it.
  EXPECT_EQ(remove, DLG_TEXT_OFF);
  EXPECT_TRUE(keep & DLG_BTN_OFF);
  EXPECT_TRUE(show & DLG_BTN_OFF);
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(gRedraws, 0);
}

TEST_F(HgrDlg, PictureSizeAndMemoryShown) {
  Picture();
  std::wstring size, mem0;
  uint8_t remove = 0, show = 0;
  gDescScript = [&](int, DlgDesc* d) {
    size = StaticText(d, 193);
    mem0 = StaticText(d, 210);
    remove = ItemType(d, 121);
    show = ButtonFlags(d, 471);
    return 1;
  };
  CmdBackground();
  EXPECT_EQ(size, std::wstring(L"400 x 300 ") + GetText(11832));
  wchar_t want[40];
  // Built with the same functions that the table test pins to fixed texts, and with the separator
  // in force, so the check holds for either decimal sign.
  FormatHundredths(HgrMemHundredths(400, 300, 1, 24), GetDecimalSep(), want, 40);
  EXPECT_EQ(mem0, want);
  EXPECT_EQ(remove, DLG_TEXT_ON);
  EXPECT_FALSE(show & DLG_BTN_OFF);
}

// Each case spoils one field and leaves the others valid. Box 291 answers a place that is no
// number (empty, "-" or "x1"), 292 a place out of range (-1 or 65536), and 293 a bad size (0, -3
// or 70000).
TEST_F(HgrDlg, OkChecksTheFieldsWithTheirFocus) {
  Picture();
  const struct {
    int field;
    const wchar_t* value;
    int box;
  } kCases[] = {
      {143, L"0", 293}, {144, L"70000", 293}, {141, L"x1", 291}, {142, L"65536", 292}, {141, L"", 291},
      {141, L"-1", 292}, {142, L"-20", 292}, {144, L"-3", 293}, {141, L"-", 291},
  };
  for (const auto& c : kCases) {
    gOpened.clear();
    gBoxes.clear();
    // The first showing enters the value and presses OK; the second, which only a refusal brings,
    // leaves the dialog.
    gDescScript = [&](int n, DlgDesc* d) {
      if (n == 0) {
        wcscpy(EditBuf(d, c.field), c.value);
        return 2;
      }
      return 1;
    };
    CmdBackground();
    ASSERT_EQ(gOpened.size(), 2u) << c.value;
    EXPECT_EQ(gBoxes, std::vector<int>{c.box}) << c.value;
    EXPECT_EQ(gOpened[1].focus, c.field) << c.value;  // the dialog stays, on the field that failed
  }
  int w = 0;
  GetHgrInfo(nullptr, nullptr, &w, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(w, 40);  // nothing taken
  EXPECT_EQ(IsModified(), 0);
}

// Covers an untouched OK and a tick of the shown box. Despite the name, a new place, size and mode
// mark the layout as well, as the next test expects. Nothing clears the mark after Picture(), so
// the setters it calls must not set it.
TEST_F(HgrDlg, OnlyTheShownFlagMarksTheLayoutAndRedraws) {
  Picture();
  gDescScript = [](int, DlgDesc*) { return 2; };  // OK without a change
  CmdBackground();
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(gRedraws, 0);
  gDescScript = [](int, DlgDesc* d) {
    Tick(d, 471, true);
    return 2;
  };
  CmdBackground();
  EXPECT_EQ(IsModified(), 1);
  EXPECT_EQ(gRedraws, 1);
  EXPECT_EQ(GetHgrShown(), 1);
}

TEST_F(HgrDlg, PlaceSizeAndModeTakenOnOk) {
  Picture();
  gDescScript = [](int, DlgDesc* d) {
    wcscpy(EditBuf(d, 141), L"5");
    wcscpy(EditBuf(d, 142), L"6");
    wcscpy(EditBuf(d, 143), L"80");
    wcscpy(EditBuf(d, 144), L"60");
    // Picks 402 within the group 400 to 403; being the third radio, it gives mode 3.
    Choose(d, 400, 403, 402);
    return 2;
  };
  CmdBackground();
  int x, y, w, h;
  GetHgrInfo(&x, &y, &w, &h, nullptr, nullptr, nullptr);
  // The outer parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{5, 6, 80, 60}));
  EXPECT_EQ(GetHgrMode(), 3);
  EXPECT_EQ(IsModified(), 1);
}

TEST_F(HgrDlg, RemoveClearsTheNameAndTheShownFlag) {
  Picture();
  SetHgrShown(1);
  // The script never presses OK: removal takes effect by its button alone.
  gDescScript = [](int, DlgDesc*) { return 121; };
  CmdBackground();
  EXPECT_STREQ(GetHgrInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), L"");
  EXPECT_EQ(GetHgrShown(), 0);
  EXPECT_EQ(IsModified(), 1);
  EXPECT_EQ(gRedraws, 1);
}

TEST_F(HgrDlg, ChoiceInsideTheFolderLoadsOutsideItIsRefused) {
  SetHgrName(L"");
  LoadHgrBitmap();
  std::wstring outside = L"Z:\\elsewhere\\pic.bmp";
  gChoice = outside.c_str();
  gDescScript = [](int n, DlgDesc*) { return n == 0 ? 120 : 1; };
  CmdBackground();
  EXPECT_EQ(gBoxes, std::vector<int>{188});
  EXPECT_STREQ(GetHgrInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), L"");
  EXPECT_EQ(IsModified(), 0);

  // Both lists gather across commands, so they are emptied before the second half counts anew.
  gBoxes.clear();
  gOpened.clear();
  std::wstring inside = dir_ + L"pic.bmp";
  gChoice = inside.c_str();
  std::wstring shownName, shownSize;
  // The chosen file is loaded at once and the dialog shown again with its name and size. Leaving
  // with 1 does not undo it, which is why the layout is marked at the end.
  gDescScript = [&](int n, DlgDesc* d) {
    if (n == 0) return 120;
    shownName = StaticText(d, 191);
    shownSize = StaticText(d, 193);
    return 1;
  };
  CmdBackground();
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(shownName, L"pic.bmp");
  EXPECT_EQ(shownSize, std::wstring(L"400 x 300 ") + GetText(11832));
  EXPECT_EQ(IsModified(), 1);
}

// A chosen picture that cannot be read is refused with its note and leaves the background as it was: kept,
// its name went into the saved layout, which then refused it at every open.
TEST_F(HgrDlg, ChosenPictureThatFailsLeavesTheBackgroundInHand) {
  std::vector<unsigned char> rle = Bmp(4, 4);
  // Byte 30 starts the compression field; the builder leaves it 0, meaning uncompressed.
  rle[30] = 1;  // compressed
  WriteFileBytes(dir_ + L"rle.bmp", rle);
  WriteFileBytes(dir_ + L"short.bmp", std::vector<unsigned char>(20, 'B'));
  const struct {
    const wchar_t* file;
    bool inHand;  // the 400 x 300 picture loaded before
    int box;
  } kCases[] = {
      {L"rle.bmp", true, 627}, {L"short.bmp", true, 626}, {L"rle.bmp", false, 627},
  };
  for (const auto& c : kCases) {
    SetHgrName(L"");
    LoadHgrBitmap();
    if (c.inHand) Picture();
    // Has to follow Picture(), which switches the shown flag off.
    SetHgrShown(c.inHand);
    // Sampled under two cells of its rectangle: a freed picture samples as transparent.
    const uint32_t corner = PixBgSample(10, 20), last = PixBgSample(49, 49);
    ClearModified();
    const std::wstring chosen = dir_ + c.file;
    gChoice = chosen.c_str();
    gBoxes.clear();
    gOpened.clear();
    // A start value that no case expects, so a dialog that fails to come back is noticed.
    std::wstring shownName = L"not shown";
    gDescScript = [&](int n, DlgDesc* d) {
      if (n == 0) return 120;
      shownName = StaticText(d, 191);
      return 1;
    };
    CmdBackground();
    EXPECT_EQ(gBoxes, std::vector<int>{c.box}) << c.file;
    const std::wstring name = c.inHand ? L"pic.bmp" : L"";
    EXPECT_EQ(shownName, name) << c.file;
    int x = -1, pw = -1, ph = -1;
    EXPECT_EQ(GetHgrInfo(&x, nullptr, nullptr, nullptr, &pw, &ph, nullptr), name) << c.file;
    if (c.inHand) {
      EXPECT_EQ(x, 10) << c.file;
      EXPECT_EQ(pw, 400) << c.file;
      // Makes sure that the sample taken beforehand came from a real picture; otherwise two
      // transparent samples would agree and prove nothing.
      EXPECT_NE(corner, 0x80010000u);
      EXPECT_EQ(PixBgSample(10, 20), corner) << c.file << ": the picture itself stays";
      // The last cell of the rectangle: 10 + 40 - 1 and 20 + 30 - 1 are both 49.
      EXPECT_EQ(PixBgSample(49, 49), last) << c.file;
    }
    EXPECT_EQ(IsModified(), 0) << c.file;
  }
  // Needed for the folder to be empty when TearDown removes it.
  DeleteFileW((dir_ + L"rle.bmp").c_str());
  DeleteFileW((dir_ + L"short.bmp").c_str());
}

std::wstring ItemText(HWND dlg, int id) {
  wchar_t buf[100];
  GetDlgItemTextW(dlg, id, buf, 100);
  return buf;
}

TEST_F(HgrDlg, WidthAndHeightFollowEachOtherWithKeepProportions) {
  Picture();
  SetOptDlgRunner(WndRunner);
  std::wstring h1, w2, km, free1;
  gWndScript = [&](HWND dlg) {
    ShowWindow(dlg, SW_SHOW);
    // Without keep-proportions the other side stays.
    SetFocus(GetDlgItem(dlg, 143));
    SetDlgItemTextW(dlg, 143, L"50");
    free1 = ItemText(dlg, 144);
    CheckDlgButton(dlg, 470, BST_CHECKED);
    // CheckDlgButton changes the tick without notifying the dialog, so the click message is sent
    // by hand.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(470, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 470));
    // Field 143 already has the focus, and setting it there again would send no focus message; the
    // detour over 141 makes the dialog see it enter.
    SetFocus(GetDlgItem(dlg, 141));
    SetFocus(GetDlgItem(dlg, 143));
    // The height follows the picture's sides, not the rectangle typed so far: 80 * 300 / 400 = 60,
    // while 50 x 30 would have led to 48.
    SetDlgItemTextW(dlg, 143, L"80");
    h1 = ItemText(dlg, 144);
    // Read before the height is typed, since that changes the width to 40 and with it the
    // kilometre text.
    km = ItemText(dlg, 199);
    SetFocus(GetDlgItem(dlg, 144));
    SetDlgItemTextW(dlg, 144, L"30");
    w2 = ItemText(dlg, 143);
    SendMessageW(dlg, WM_COMMAND, 8, 0);
  };
  CmdBackground();
  EXPECT_EQ(free1, L"30");
  EXPECT_EQ(h1, L"60");
  EXPECT_EQ(w2, L"40");
  wchar_t want[64];
  HgrKmText(80, 40, GetDecimalSep(), want, 64);
  EXPECT_EQ(km, want);
  EXPECT_EQ(IsModified(), 0);  // closed: nothing taken
}

}  // namespace
