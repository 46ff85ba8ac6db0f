// The picture and list export options and the log options through the scripted seam: what each
// dialog shows for the stored options, and what each answer stores.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dlg_exportopt.h"
#include "dlg_fix.h"
#include "files/exportopt.h"
#include "objects/log.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

using namespace dlgfix;

// Keeps the picture and list options found at the start and puts them back at the end, because the
// tests write to storage that outlives the fixture object.
class ExportOpt : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    // The mode is the return value and the scale comes back through the pointer; the list getter
    // pairs its bits and separator the same way.
    pixMode_ = GetPixExportOpt(&pixCells_);
    listBits_ = GetListExportOpt(&listSep_);
  }
  void TearDown() override {
    SetPixExportOpt(pixMode_, pixCells_);
    SetListExportOpt(listBits_, listSep_);
    OptDlgTest::TearDown();
  }
  int pixMode_ = 1, pixCells_ = 1, listBits_ = 0;
  wchar_t listSep_ = L' ';
};

TEST_F(ExportOpt, PictureModeShownAndStoredForEveryValue) {
  // Radio ids run in sequence but the stored values do not: 10 must tick 404, and choosing 401
  // must store 5.
  const struct {
    int value, radio;
  } kModes[] = {{1, 400}, {5, 401}, {2, 402}, {6, 403}, {10, 404}, {14, 405}};
  for (const auto& shown : kModes) {
    // Pairing every shown mode with every chosen one also covers confirming a mode unchanged.
    for (const auto& chosen : kModes) {
      ASSERT_EQ(SetPixExportOpt(shown.value, 4), 0);
      // The script stands in for the user at each opening: it inspects and edits the description,
      // then returns 2 for OK or 1 for cancel. It captures loop variables by reference, so it is
      // set anew in each pass.
      gDescScript = [&](int, DlgDesc* d) {
        EXPECT_EQ(CheckedRadio(d, 400, 405), shown.radio) << shown.value;
        Choose(d, 400, 405, chosen.radio);
        return 2;
      };
      // On OK the command returns the scale, here the 4 stored above, since the script leaves the
      // scale radios alone.
      EXPECT_EQ(CmdPixExportOpt(nullptr), 4);
      EXPECT_EQ(GetPixExportOpt(nullptr), chosen.value) << chosen.radio;
    }
  }
  EXPECT_EQ(gOpened[0].templ, 150);
}

TEST_F(ExportOpt, PictureScaleIsTheHighestPowerOfTwoNotAbove) {
  const struct {
    // A stored 7 lies between 4 and 8, so it ticks 408, and OK then stores 1 << (408 - 406) = 4.
    // Likewise 12 becomes 8.
    int stored, radio;
  } kScales[] = {{1, 406}, {2, 407}, {3, 407}, {4, 408}, {7, 408}, {8, 409}, {12, 409}, {15, 409}, {16, 410}};
  for (const auto& c : kScales) {
    ASSERT_EQ(SetPixExportOpt(2, c.stored), 0);
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_EQ(CheckedRadio(d, 406, 410), c.radio) << c.stored;
      return 2;  // OK as shown: "Q" becomes the power of two
    };
    int q = CmdPixExportOpt(nullptr);
    EXPECT_EQ(q, 1 << (c.radio - 406));
    int cells = 0;
    GetPixExportOpt(&cells);
    EXPECT_EQ(cells, q);
  }
}

TEST_F(ExportOpt, PictureCancelChangesNothing) {
  // 12 is no power of two, so a cancel that still stored the shown scale would turn it into 8 and
  // be noticed.
  ASSERT_EQ(SetPixExportOpt(6, 12), 0);
  gDescScript = [](int, DlgDesc* d) {
    Choose(d, 400, 405, 400);
    Choose(d, 406, 410, 406);
    return 1;
  };
  EXPECT_EQ(CmdPixExportOpt(nullptr), 1);  // the cancel's result, not a scale
  int cells = 0;
  EXPECT_EQ(GetPixExportOpt(&cells), 6);
  EXPECT_EQ(cells, 12);
}

TEST_F(ExportOpt, ListBoxesAndTheirBits) {
  const struct {
    // Box order is not bit order: 475 carries 0x100 while 476 carries 0x20, so a bit cannot be
    // computed from its box id.
    int box, bit;
  } kTable[] = {{470, 0x1},   {471, 0x2},   {472, 0x4},    {473, 0x8},    {474, 0x10},
                {475, 0x100}, {476, 0x20},  {477, 0x40},   {478, 0x80},   {479, 0x200},
                {480, 0x800}, {481, 0x1000}, {482, 0x8000}, {483, 0x400}};
  // A box added to the dialog without a row here would escape the loops below, so the table size
  // is tied to the box count.
  ASSERT_EQ(sizeof kTable / sizeof kTable[0], (size_t)LISTEXP_BOXES);
  for (const auto& c : kTable) {
    // Shown: only the box of the one stored bit is ticked.
    SetListExportOpt(c.bit, L';');
    gDescScript = [&](int, DlgDesc* d) {
      for (const auto& o : kTable) EXPECT_EQ(Checked(d, o.box), o.box == c.box) << c.box << " " << o.box;
      EXPECT_EQ(std::wstring(EditBuf(d, 141)), L";");
      // Stored: every other box ticked gives every other bit.
      for (const auto& o : kTable) Tick(d, o.box, o.box != c.box);
      return 2;
    };
    CmdListExportOpt(nullptr);
    // 0x9FFF is the sum of all the bits in the table. The gaps, 0x2000 and 0x4000, belong to the
    // encoding radios, which stay at 400 here. For box 475 the result is 0x9EFF.
    EXPECT_EQ(GetListExportOpt(nullptr), 0x9FFF & ~c.bit) << c.box;
  }
}

TEST_F(ExportOpt, ListEncodingRadios) {
  const struct {
    int stored, radio;
  } kShown[] = {{0x1, 400}, {0x1 | 0x2000, 401}, {0x1 | 0x6000, 401}, {0x1 | 0x14000, 402}, {0x1 | 0x10000, 403}};
  for (const auto& c : kShown) {
    SetListExportOpt(c.stored, L' ');
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_EQ(CheckedRadio(d, 400, 403), c.radio) << c.stored;
      return 1;
    };
    CmdListExportOpt(nullptr);
  }
  const int kBit[] = {0, 0x2000, 0x4000, 0x10000};
  for (int r = 400; r <= 403; r++) {
    // One box bit has to be set, because OK with no box ticked is refused and the dialog would
    // open again.
    SetListExportOpt(0x2, L' ');
    gDescScript = [&](int, DlgDesc* d) {
      Choose(d, 400, 403, r);
      return 2;
    };
    CmdListExportOpt(nullptr);
    EXPECT_EQ(GetListExportOpt(nullptr), 0x2 | kBit[r - 400]);
  }
}

TEST_F(ExportOpt, ListWithNothingTickedAsksAgain) {
  SetListExportOpt(0x3 | 0x2000, L',');
  gDescScript = [](int n, DlgDesc* d) {
    // n counts the openings from 0. The first answer is refused; the second must be a cancel, as
    // another OK with nothing ticked would be refused again.
    if (n == 0) {
      for (int b = 470; b <= 483; b++) Tick(d, b, false);
      Choose(d, 400, 403, 403);
      return 2;
    }
    // Opened again with the state entered, the focus on the first box.
    for (int b = 470; b <= 483; b++) EXPECT_FALSE(Checked(d, b));
    // 403 is what was entered at the first opening; the stored 0x2000 would have shown 401.
    EXPECT_EQ(CheckedRadio(d, 400, 403), 403);
    return 1;
  };
  CmdListExportOpt(nullptr);
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 151);
  EXPECT_EQ(gOpened[1].focus, 470);
  EXPECT_EQ(gBoxes, std::vector<int>({251}));
  wchar_t sep = 0;
  // The refused OK must not have stored anything on its way to the second opening.
  EXPECT_EQ(GetListExportOpt(&sep), 0x3 | 0x2000);
  EXPECT_EQ(sep, L',');
}

TEST_F(ExportOpt, ListSeparatorBelowBlankIsStoredAsBlank) {
  // The empty text counts as below blank too, since its first character is the terminating zero.
  const wchar_t* kTyped[] = {L"\x01", L"", L"\t", L";"};
  const wchar_t kStored[] = {L' ', L' ', L' ', L';'};
  for (int i = 0; i < 4; i++) {
    // Starting from a comma proves that a blank found afterwards was written by this answer.
    SetListExportOpt(0x1, L',');
    gDescScript = [&](int, DlgDesc* d) {
      wcscpy(EditBuf(d, 141), kTyped[i]);
      return 2;
    };
    CmdListExportOpt(nullptr);
    wchar_t sep = 0;
    GetListExportOpt(&sep);
    EXPECT_EQ(sep, kStored[i]) << i;
  }
}

// --- Log options

class LogOpt : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    GetLogOpt(&bits_, &sep_, &comment_, nullptr);
    GetDirPath(DIR_LOGS, logs_, FILE_PATH_MAX);
    GetDirPath(DIR_LAYOUTS, layouts_, FILE_PATH_MAX);
    // A known layouts folder is needed because an empty log folder falls back to it.
    SetDirPath(DIR_LAYOUTS, L"C:\\layouts\\");
  }
  void TearDown() override {
    SetLogOpt(bits_, sep_, comment_);
    SetDirPath(DIR_LOGS, logs_);
    SetDirPath(DIR_LAYOUTS, layouts_);
    // The hook is cleared, not restored, so no later test calls into one installed here.
    SetLogOptKeyHook(nullptr);
    OptDlgTest::TearDown();
  }
  static std::wstring Folder() {
    wchar_t buf[FILE_PATH_MAX];
    GetDirPath(DIR_LOGS, buf, FILE_PATH_MAX);
    return buf;
  }
  uint32_t bits_ = 0, sep_ = 0, comment_ = 0;
  wchar_t logs_[FILE_PATH_MAX], layouts_[FILE_PATH_MAX];
};

TEST_F(LogOpt, StartValuesFromTheLogOptions) {
  // Separator 9, the tab, has its own radio 405, and the edit field then offers a comma. With
  // UTF16 and ANSI both set, UTF16 wins and 401 is ticked; with no format bit it is 400.
  const struct {
    uint32_t bits, sep, comment;
    bool b470, b471, b472;
    int sepRadio;
    const wchar_t *sepText, *commentText;
    int formRadio;
  } kCases[] = {
      {LOGO_POINTS | LOGO_FOLLOW | LOGO_ANSI, 9, '#', true, false, true, 405, L",", L"#", 402},
      {LOGO_EVENTS | LOGO_UTF8, ';', ';', false, true, false, 404, L";", L";", 403},
      {LOGO_POINTS | LOGO_UTF16 | LOGO_ANSI, ' ', '*', true, false, false, 404, L" ", L"*", 401},
      {LOGO_EVENTS, ',', '!', false, true, false, 404, L",", L"!", 400},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(SetLogOpt(c.bits, c.sep, c.comment), 0);
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_EQ(Checked(d, 470), c.b470);
      EXPECT_EQ(Checked(d, 471), c.b471);
      EXPECT_EQ(Checked(d, 472), c.b472);
      EXPECT_EQ(CheckedRadio(d, 404, 405), c.sepRadio);
      EXPECT_EQ(std::wstring(EditBuf(d, 141)), c.sepText);
      EXPECT_EQ(std::wstring(EditBuf(d, 142)), c.commentText);
      EXPECT_EQ(CheckedRadio(d, 400, 403), c.formRadio) << c.bits;
      return 1;
    };
    CmdLogOpt();
    uint32_t bits = 0;
    GetLogOpt(&bits, nullptr, nullptr, nullptr);
    EXPECT_EQ(bits, c.bits);  // cancelled: unchanged
  }
  EXPECT_EQ(gOpened[0].templ, 157);
}

TEST_F(LogOpt, AnswersStored) {
  SetDirPath(DIR_LOGS, L"C:\\old\\");
  ASSERT_EQ(SetLogOpt(LOGO_POINTS, ',', '#'), 0);
  gDescScript = [](int, DlgDesc* d) {
    Tick(d, 470, false), Tick(d, 471, true), Tick(d, 472, true);
    Choose(d, 404, 405, 405);
    wcscpy(EditBuf(d, 142), L"%");
    Choose(d, 400, 403, 403);
    // The literal is split because D is a hex digit and would otherwise join the \x01 escape. The
    // leading blanks and control character are dropped, and a closing backslash is added.
    wcscpy(EditBuf(d, 140), L"  \x01" L"D:\\logs");
    return 2;
  };
  CmdLogOpt();
  uint32_t bits = 0, sep = 0, comment = 0;
  GetLogOpt(&bits, &sep, &comment, nullptr);
  EXPECT_EQ(bits, (uint32_t)(LOGO_EVENTS | LOGO_FOLLOW | LOGO_UTF8));
  // Radio 405 decides: the tab is stored although the edit field still holds the comma.
  EXPECT_EQ(sep, 9u);
  EXPECT_EQ(comment, (uint32_t)'%');
  EXPECT_EQ(Folder(), L"D:\\logs\\");
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(LogOpt, RefusalsAskAgainWithTheirFocus) {
  // Each case spoils one answer of an otherwise valid dialog. The separator case must first switch
  // to 404, because the stored tab ticks 405.
  const struct {
    const char* what;
    std::function<void(DlgDesc*)> spoil;
    int msg, focus;
  } kCases[] = {
      {"no bit", [](DlgDesc* d) { for (int b = 470; b <= 472; b++) Tick(d, b, false); }, 255, 470},
      {"empty separator", [](DlgDesc* d) { Choose(d, 404, 405, 404), EditBuf(d, 141)[0] = 0; }, 256, 141},
      {"empty comment", [](DlgDesc* d) { EditBuf(d, 142)[0] = 0; }, 257, 142},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(SetLogOpt(LOGO_POINTS | LOGO_ANSI, 9, '#'), 0);
    SetDirPath(DIR_LOGS, L"C:\\kept\\");
    // Both logs grow across openings, so they are emptied for the counts and indexes below to
    // refer to this case alone.
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n == 0) c.spoil(d);
      return n == 0 ? 2 : 1;
    };
    CmdLogOpt();
    ASSERT_EQ(gOpened.size(), 2u) << c.what;
    EXPECT_EQ(gOpened[1].focus, c.focus) << c.what;
    EXPECT_EQ(gBoxes, std::vector<int>({c.msg})) << c.what;
    uint32_t bits = 0, sep = 0;
    GetLogOpt(&bits, &sep, nullptr, nullptr);
    EXPECT_EQ(bits, (uint32_t)(LOGO_POINTS | LOGO_ANSI)) << c.what;
    EXPECT_EQ(sep, 9u) << c.what;
    EXPECT_EQ(Folder(), L"C:\\kept\\") << c.what;
  }
}

TEST_F(LogOpt, EmptyFolderGivesTheLayoutsFolder) {
  ASSERT_EQ(SetLogOpt(LOGO_POINTS, ',', '#'), 0);
  SetDirPath(DIR_LOGS, L"C:\\old\\");
  gDescScript = [](int, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), L"   ");
    return 2;
  };
  CmdLogOpt();
  // The script would give the same blank answer at every opening, so a single message shows that
  // the folder is replaced and not asked for again.
  EXPECT_EQ(gBoxes, std::vector<int>({258}));
  EXPECT_EQ(Folder(), L"C:\\layouts\\");
}

TEST_F(LogOpt, KeyOfTheLogCommandShown) {
  std::wstring shown;
  gDescScript = [&](int, DlgDesc* d) {
    const uint8_t* item = DlgFindItem(d, 192);
    EXPECT_TRUE(item && item[0] == DLG_STATIC_STR);
    // If the item is missing, shown keeps its old text and the comparison fails without reading
    // through a null pointer.
    if (item) shown = DlgItemAs<DlgTextStrItem>(item).text;
    return 1;
  };
  SetLogOptKeyHook(nullptr);
  CmdLogOpt();
  EXPECT_EQ(shown, std::wstring(GetText(11703)) + L" >?<");
  // Static, so that the hook's lambda can write to it without a capture.
  static int asked = 0;
  SetLogOptKeyHook([](int cmd, wchar_t* buf, int cap) {
    asked = cmd;
    wcsncpy(buf, L"Ctrl+L", cap);
    return 0;
  });
  CmdLogOpt();
  EXPECT_EQ(asked, 528);
  EXPECT_EQ(shown, std::wstring(GetText(11703)) + L" >Ctrl+L<");
}

}  // namespace
