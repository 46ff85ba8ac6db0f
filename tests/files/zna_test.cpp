// The drawing import with small hand-written ZNA files in a folder of the test's own: the version rules,
// positions, lines, texts, info texts and their files, symbols, the reader's quotes, comments, encodings
// and damaged input, and the line messages answered through the dialog seam.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/dlg_fix.h"
#include "files/netfile_fix.h"
#include "files/zna.h"
#include "network/netz.h"
#include "objects/info.h"
#include "objects/strings.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

using namespace dlgfix;

/** One line message the import showed: the line, the keyword and the message as dialog 160 got them. */
struct Seen {
  std::wstring where, which, text;
};

// Splits every character into two bytes, in the order bigEndian asks for: L"A" gives 00 41
// big-endian and 41 00 little-endian. The mark goes through the same loop, so it comes out as FE
// FF or FF FE to match.
std::wstring Utf16(const std::wstring& w, bool bigEndian, bool mark) {
  std::wstring all = mark ? L"\xFEFF" + w : w;
  std::string b;
  for (wchar_t c : all) {
    const char lo = (char)(c & 0xFF), hi = (char)(c >> 8);
    // The braces matter: they build a string of exactly these two characters, where parentheses
    // would select the constructor taking a count and a fill character.
    b += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  // Where char is signed, a byte from 80 up widens to FFxx here. PutW keeps only the low byte of
  // each character, which undoes that, so the result has to be written through it.
  return std::wstring(b.begin(), b.end());  // bytes carried one per character
}

// Gives each test an empty layout and an import folder of its own, and answers every line message
// with answer_ while recording its texts in seen_. A test writes files with Put or PutW, runs the
// import, then compares Messages() and the cells. Tests that import several times clear seen_ in
// between, because nothing else does.
class ZnaImport : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    NewLayout();
    GetDirPath(DIR_IMPORT, savedDir_, FILE_PATH_MAX);
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    // The process id keeps test processes running at the same time out of each other's folder.
    // Both paths end in a backslash because file names are appended to them directly.
    top_ = std::wstring(tmp) + L"zna_test_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    dir_ = top_ + L"imp\\";
    // The parent comes first, since CreateDirectoryW makes only the last folder of a path.
    CreateDirectoryW(top_.c_str(), nullptr);
    CreateDirectoryW(dir_.c_str(), nullptr);
    ASSERT_EQ(SetDirPath(DIR_IMPORT, dir_.c_str()), 0);
    answer_ = 120;
    // The script reads answer_ when a message arrives, not now, so a test can change the answer
    // between two imports.
    gDescScript = [this](int, DlgDesc* d) {
      seen_.push_back({Str(d, 190), Str(d, 191), Str(d, 192)});
      return answer_;
    };
  }
  void TearDown() override {
    SetDirPath(DIR_IMPORT, savedDir_);
    // RemoveDirectoryW takes only empty folders, so the files go first, then the inner folder,
    // then its parent. A file written several times is listed several times; the later deletes
    // just fail and are ignored.
    for (const std::wstring& f : made_) DeleteFileW(f.c_str());
    RemoveDirectoryW(dir_.c_str());
    RemoveDirectoryW(top_.c_str());
    NewLayout();
    OptDlgTest::TearDown();
  }
  static std::wstring Str(DlgDesc* d, int control) {
    const uint8_t* item = DlgFindItem(d, control);
    // A missing control or a null text becomes an empty string, because a std::wstring must not be
    // built from a null pointer.
    const wchar_t* t = item ? DlgItemAs<DlgTextStrItem>(item).text : nullptr;
    return t ? t : L"";
  }
  /** Writes the bytes (one per character of bytes) as a file of the import folder, or beside it with up. */
  std::wstring Put(const std::wstring& name, const std::string& bytes, bool up = false) {
    const std::wstring path = (up ? top_ : dir_) + name;
    FILE* f = _wfopen(path.c_str(), L"wb");
    // EXPECT_NE records the failure but lets the function run on, so the null check below is still
    // needed.
    EXPECT_NE(f, nullptr);
    if (f) {
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
    made_.push_back(path);
    return path;
  }
  std::wstring PutW(const std::wstring& name, const std::wstring& bytes, bool up = false) {
    std::string b;
    // Only the low byte is kept: each wide character stands for one byte of the file, not for a
    // character to be encoded.
    for (wchar_t c : bytes) b += (char)c;
    return Put(name, b, up);
  }
  // Rewrites the same t.zna on each call. It leaves the layout and seen_ alone, so a second import
  // works on top of the first unless the test resets them.
  int Import(const std::string& text) {
    Put(L"t.zna", text);
    return ImportZna(L"t.zna");
  }
  /** The message texts seen, each found by its number. */
  std::vector<int> Messages() const {
    std::vector<int> ids;
    for (const Seen& s : seen_) {
      int id = 0;
      for (int n = 23000; n <= 23030 && !id; n++)
        if (GetText(n)[0] && s.text.rfind(GetText(n), 0) == 0) id = n;
      if (!id && s.text == GetText(8005)) id = 8005;
      ids.push_back(id);
    }
    return ids;
  }
  static std::wstring Cell(int x, int y, int z) {
    StringCell c{};
    if (GetStringCell(x, y, z, &c)) return L"<none>";
    // The length comes from count, limited to 0 to 4, so no terminating 0 is needed in ch and an
    // odd count cannot read past the four characters.
    return std::wstring(c.ch, (size_t)(c.count < 0 ? 0 : c.count > 4 ? 4 : c.count));
  }
  static std::wstring Info(int x, int y, int z) {
    wchar_t buf[12000] = {};
    if (GetInfoText(x, y, z, 12000, buf)) return L"<none>";
    return buf;
  }
  // The folder set before the test, put back by TearDown.
  wchar_t savedDir_[FILE_PATH_MAX] = {};
  std::wstring top_, dir_;
  std::vector<std::wstring> made_;
  std::vector<Seen> seen_;
  // 120 goes on, 121 goes on without further messages, 2 stops the import.
  int answer_ = 120;
};

TEST_F(ZnaImport, AFirstLineOtherThanTheVersionIsToldAndStillDone) {
  EXPECT_EQ(Import("LINEABS 5,5\r\nEND\r\n"), ZNA_DONE);
  EXPECT_EQ(Messages(), std::vector<int>({23003}));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].where, std::wstring(GetText(23101)) + L" 1:");
  EXPECT_EQ(seen_[0].which, std::wstring(GetText(23102)) + L" ZNAFILEVERSION");
  EXPECT_NE(GetNetz(0, 0, 0), CC_EMPTY);  // drawn with the default type
  EXPECT_EQ(GetNetz(6, 6, 0), CC_EMPTY);
}

TEST_F(ZnaImport, TheLevelOfAPositionComesWithVersion3840) {
  const struct {
    const char* version;
    int z;
  } kCases[] = {{"3800", 0}, {"3860", -1}};
  // The versions lie on either side of 3840. With the same ORIGIN 100,200,-1 the symbol lands on
  // level 0 under 3800, where the third number has no effect, and on level -1 under 3860.
  for (const auto& c : kCases) {
    NewLayout();
    seen_.clear();
    const std::string text = std::string("ZNAFILEVERSION ") + c.version + "\r\nORIGIN 100,200,-1\r\nSYMBOL X C801\r\nEND\r\n";
    EXPECT_EQ(Import(text), ZNA_DONE);
    EXPECT_TRUE(seen_.empty()) << c.version;
    EXPECT_EQ(GetNetz(100, 200, c.z), 0xC801) << c.version;
  }
  // From 3840 on the level must be given; two numbers are refused.
  seen_.clear();
  EXPECT_EQ(Import("ZNAFILEVERSION 3860\r\nSETPOSABS 1,2\r\nEND"), ZNA_DONE);
  EXPECT_EQ(Messages(), std::vector<int>({23028}));
}

TEST_F(ZnaImport, VersionAndPositionChecks) {
  const struct {
    const char* lines;
    // The expected numbers in the order shown. As the answer is 120, the import goes on after each
    // refusal and one case can collect several. Relative moves are checked by their result: 65535
    // + 1 is past the last column (23008), and level -4 - 1 is refused with 23029.
    std::vector<int> messages;
  } kCases[] = {
      {"ZNAFILEVERSION 3870\r\nZNAFILEVERSION 3870", {23004}},
      {"ZNAFILEVERSION zz", {23005}},
      {"ZNAFILEVERSION 3900", {23006}},
      {"ZNAFILEVERSION 3870\r\nORIGIN 65536,0,0", {23008}},
      {"ZNAFILEVERSION 3870\r\nORIGIN 65535,5,0\r\nSETPOSREL 1,0,0", {23008}},
      {"ZNAFILEVERSION 3870\r\nSETPOSABS 0,-1,0", {23009}},
      {"ZNAFILEVERSION 3870\r\nSETPOSREL 99999999999999999999,0,0\r\nLINEREL 0,-9223372036854775808", {23008, 23009}},
      {"ZNAFILEVERSION 3870\r\nORIGIN 0,0,-4\r\nSETPOSREL 0,0,-1", {23029}},
      {"ZNAFILEVERSION 3870\r\nLINEREL 5", {23007}},
      {"ZNAFILEVERSION 3870\r\nLINEREL 0,0", {23013}},
      {"ZNAFILEVERSION 3870\r\nWIDTH", {23014}},
      {"ZNAFILEVERSION 3870\r\nTEXT", {23017}},
      {"ZNAFILEVERSION 3870\r\nINFOTEXTFILE", {23024}},
      {"ZNAFILEVERSION 3870\r\nSYMBOL Q 5", {23018}},
      {"ZNAFILEVERSION 3870\r\nSYMBOL N 1\r\nSYMBOL R 2\r\nSYMBOL D", {23020, 23022, 23014}},
      {"ZNAFILEVERSION 3870\r\nSYMBOL X C801\r\nSYMBOL X C802", {23023}},
      {"ZNAFILEVERSION 3870\r\nFOO 1\r\n   ", {23010, 23010}},
  };
  for (const auto& c : kCases) {
    NewLayout();
    seen_.clear();
    // END is added to every case, so a refused line changes the messages but never the result
    // code.
    EXPECT_EQ(Import(std::string(c.lines) + "\r\nEND\r\n"), ZNA_DONE) << c.lines;
    EXPECT_EQ(Messages(), c.messages) << c.lines;
  }
}

TEST_F(ZnaImport, UnknownKeywordShowsTheWholeLine) {
  Import("ZNAFILEVERSION 3870\r\n  Foo bar\r\nEND");
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].text, std::wstring(GetText(23010)) + L": \"  Foo bar\"");
  EXPECT_EQ(seen_[0].which, std::wstring(GetText(23102)) + L" ???");
}

TEST_F(ZnaImport, TextFillsCellsCentredOnThePosition) {
  EXPECT_EQ(Import("ZNAFILEVERSION 3870\r\nSETPOSABS 10,5,0\r\nTEXT Hello\r\nSETPOSABS 0,7,0\r\nTEXT abcdefghi\r\nEND"),
            ZNA_DONE);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(Cell(8, 5, 0), L"<none>");
  // Five characters need two cells of four. Half of two is 1, so the text starts at x 10 - 1 = 9
  // and its last letter falls on the position itself.
  EXPECT_EQ(Cell(9, 5, 0), L"Hell");
  EXPECT_EQ(Cell(10, 5, 0), L"o");
  EXPECT_EQ(Cell(11, 5, 0), L"<none>");
  StringCell c{};
  ASSERT_EQ(GetStringCell(9, 5, 0, &c), 0);
  EXPECT_EQ(c.style1, 0x80000001u);
  EXPECT_EQ(c.style3, 0x80000100u);
  // Three cells at x 0 would start left of the raster: moved to 0.
  EXPECT_EQ(Cell(0, 7, 0), L"abcd");
  // Nine characters take three cells, starting at 0 - 1 and moved to 0, so the ninth letter is
  // alone in the cell at x 2.
  EXPECT_EQ(Cell(2, 7, 0), L"i");
}

TEST_F(ZnaImport, SymbolWithAWrongNumberPlacesNothingWhateverTheAnswer) {
  // Going on and stopping must both leave the cell empty: the refused number may not fall back to
  // some default symbol.
  for (int answer : {120, 2}) {
    NewLayout();
    seen_.clear();
    answer_ = answer;
    EXPECT_EQ(Import("ZNAFILEVERSION 3870\r\nSYMBOL I 5\r\nEND\r\n"), ZNA_DONE);
    EXPECT_EQ(Messages(), std::vector<int>({23021}));
    EXPECT_EQ(GetNetz(0, 0, 0), CC_EMPTY);
  }
  seen_.clear();
  answer_ = 120;
  Import("ZNAFILEVERSION 3870\r\nSYMBOL I 0\r\nSETPOSABS 1,0,0\r\nSYMBOL R 1\r\nSETPOSABS 2,0,0\r\nSYMBOL D 51201\r\nEND");
  EXPECT_TRUE(seen_.empty());
  EXPECT_GE(GetNetz(0, 0, 0), 0xCB00);
  EXPECT_LE(GetNetz(0, 0, 0), 0xCB6D);
  EXPECT_GE(GetNetz(1, 0, 0), 0xD200);
  EXPECT_LE(GetNetz(1, 0, 0), 0xD259);
  // 51201 is C801 in decimal: D takes the code as a decimal number, X as a hexadecimal one.
  EXPECT_EQ(GetNetz(2, 0, 0), 51201);
}

TEST_F(ZnaImport, SymbolsThatNeedARecordAreRefused) {
  // 1C000 does not fit 16 bits. It has to be refused as it stands, not cut down to C000 and
  // placed.
  EXPECT_EQ(Import("ZNAFILEVERSION 3870\r\nSYMBOL X BF00\r\nSYMBOL X 1C000\r\nSYMBOL D -1\r\nEND"), ZNA_DONE);
  EXPECT_EQ(Messages(), std::vector<int>({23030, 23030, 23030}));
  EXPECT_EQ(GetNetz(0, 0, 0), CC_EMPTY);
}

TEST_F(ZnaImport, WidthAndLineModeChecksKeepOrDefault) {
  // Width 2 stays after the refused 10: the line is two cells wide.
  EXPECT_EQ(Import("ZNAFILEVERSION 3870\r\nLINEMODE T0\r\nWIDTH 2\r\nWIDTH 10\r\nORIGIN 10,10,0\r\nLINEREL 6,0\r\nEND"),
            ZNA_DONE);
  EXPECT_EQ(Messages(), std::vector<int>({23015}));
  int filled = 0;
  // Counts across the line at x 13, well inside its run from 10 to 16. The range of rows is wide,
  // so the test does not depend on which side of y 10 the second row lies.
  for (int y = 5; y <= 15; y++) filled += GetNetz(13, y, 0) != CC_EMPTY;
  EXPECT_EQ(filled, 2);

  NewLayout();
  seen_.clear();
  Import("ZNAFILEVERSION 3870\r\nLINEMODE t1\r\nORIGIN 10,10,0\r\nLINEREL 4,0\r\nEND");
  EXPECT_EQ(Messages(), std::vector<int>({23016}));
  EXPECT_EQ(GetNetz(12, 10, 0), 0x1000);  // type 1: T0

  const struct {
    const wchar_t* code;
    int type;
  } kCodes[] = {{L"T0", 1}, {L"T1", 2}, {L"R3", 8}, {L"N0", 9}, {L"M3", 16}, {L"P0", 17}, {L"W1", 18},
                {L"DE", 19}, {L"W0", 20}, {L"B0", 21}, {L"B3", 24}, {L"P1", 25}, {L"t1", 0}, {L"T", 0}, {L"X9", 0}};
  // Codes are case-sensitive and need their digit: t1, a bare T and the unknown X9 all give 0.
  for (const auto& c : kCodes) EXPECT_EQ(ZnaLineType(c.code), c.type) << c.code;
}

TEST_F(ZnaImport, QuotesCommentsAndLineNumbers) {
  // Counted are the comment line (1), the version (2), TEXT (3) and WIDTH (4). The semicolon
  // inside the quotes belongs to the text, while the one after them starts a comment.
  EXPECT_EQ(Import("; a comment line\r\nZNAFILEVERSION 3870 ; the version\r\n\r\n\r\n"
                   "TEXT \"a;b\";c\r\n\n\r\nWIDTH 10\r\nEND\r\n"),
            ZNA_DONE);
  EXPECT_EQ(Cell(0, 0, 0), L"a;b");
  ASSERT_EQ(Messages(), std::vector<int>({23015}));
  EXPECT_EQ(seen_[0].where, std::wstring(GetText(23101)) + L" 4:");  // empty lines are not counted
}

TEST_F(ZnaImport, EndOfFileBeforeEnd) {
  const struct {
    const char* text;
    int result;
    std::vector<int> boxes;
  } kCases[] = {
      {"ZNAFILEVERSION 3870\r\nEND", ZNA_DONE, {}},  // a last line without a line break counts
      {"ZNAFILEVERSION 3870\r\n", ZNA_NO_END, {700}},
      {"", ZNA_NO_END, {700}},
  };
  for (const auto& c : kCases) {
    gBoxes.clear();
    EXPECT_EQ(Import(c.text), c.result) << c.text;
    EXPECT_EQ(gBoxes, c.boxes) << c.text;
  }
  gBoxes.clear();
  // Called directly, because Import would write a file first.
  EXPECT_EQ(ImportZna(L"missing.zna"), ZNA_NO_FILE);
  EXPECT_EQ(gBoxes, std::vector<int>({700}));
}

TEST_F(ZnaImport, StopEndsTheImportAndQuietSilencesTheRest) {
  answer_ = 2;  // cancel: stop
  // Stopping at WIDTH still returns ZNA_DONE although END is never reached; only the missing
  // symbol shows that the rest was skipped.
  EXPECT_EQ(Import("ZNAFILEVERSION 3870\r\nWIDTH 0\r\nSYMBOL X C801\r\nEND\r\n"), ZNA_DONE);
  EXPECT_EQ(seen_.size(), 1u);
  EXPECT_EQ(GetNetz(0, 0, 0), CC_EMPTY);

  seen_.clear();
  answer_ = 121;  // go on without messages
  EXPECT_EQ(Import("ZNAFILEVERSION 3870\r\nWIDTH 0\r\nWIDTH 0\r\nFOO\r\nSYMBOL X C801\r\nEND\r\n"), ZNA_DONE);
  // Three lines are wrong but only the first is shown. The symbol after them is still placed, so
  // 121 silences the messages without ending the import.
  EXPECT_EQ(seen_.size(), 1u);
  EXPECT_EQ(GetNetz(0, 0, 0), 0xC801);

  // The next import asks again.
  seen_.clear();
  answer_ = 120;
  Import("ZNAFILEVERSION 3870\r\nWIDTH 0\r\nEND\r\n");
  EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(ZnaImport, InfoTexts) {
  // The literal is split before the e because a hexadecimal escape takes every hex digit that
  // follows, and e is one.
  PutW(L"be.txt", Utf16(L"Gr\x00FC\x00DF" L"e\r\nzwei", true, true));
  // Written without a byte order mark, so the encoding has to be recognised from the content.
  PutW(L"le.txt", Utf16(L"Hallo Welt, lang genug", false, false));
  Put(L"ansi.txt", "caf\xE9");
  EXPECT_EQ(Import("ZNAFILEVERSION 3870\r\nINFOTEXT eins zwei\r\nSETPOSABS 1,0,0\r\nINFOTEXTFILE be.txt\r\n"
                   "SETPOSABS 2,0,0\r\nINFOTEXTFILE le.txt\r\nSETPOSABS 3,0,0\r\nINFOTEXTFILE \"ansi.txt\"\r\nEND"),
            ZNA_DONE);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(Info(0, 0, 0), L"eins zwei");
  EXPECT_EQ(Info(1, 0, 0), L"Gr\x00FC\x00DF" L"e\r\nzwei");
  // Five letters, the line break's two characters and four letters make 11, plus the 0 gives 12.
  // The file itself has 24 bytes with its mark.
  EXPECT_EQ(GetInfoLen(1, 0, 0), 12);  // the characters and the 0, not the bytes
  EXPECT_EQ(Info(2, 0, 0), L"Hallo Welt, lang genug");
  EXPECT_EQ(Info(3, 0, 0), L"caf\x00E9");

  // An empty quoted text removes the info text.
  seen_.clear();
  // No NewLayout before this import: the text set above must still be at 0,0,0, or there would be
  // nothing to remove.
  Import("ZNAFILEVERSION 3870\r\nINFOTEXT \"\"\r\nEND");
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(Info(0, 0, 0), L"<none>");

  // A long file is cut at 10000 bytes, and said so.
  Put(L"long.txt", std::string(12000, 'a'));
  seen_.clear();
  Import("ZNAFILEVERSION 3870\r\nINFOTEXTFILE long.txt\r\nEND");
  EXPECT_EQ(Messages(), std::vector<int>({23027}));
  // 10000 characters of one byte each, plus the 0.
  EXPECT_EQ(GetInfoLen(0, 0, 0), 10001);
}

TEST_F(ZnaImport, InfoTextFilesOutsideTheFolderAreRefused) {
  const std::wstring outside = Put(L"x", "secret", true);
  // A file of the same name inside the folder shows up an import that merely strips the path and
  // reads what is left; Info would then return its text.
  Put(L"x", "inside");
  // The parent folder, the root of the drive, a path relative to a drive, and a detour that leads
  // back out to the same file as the first.
  for (const char* name : {"..\\x", "\\x", "c:x", "imp\\..\\..\\x"}) {
    NewLayout();
    seen_.clear();
    Import(std::string("ZNAFILEVERSION 3870\r\nINFOTEXTFILE ") + name + "\r\nEND");
    EXPECT_EQ(Messages(), std::vector<int>({23026})) << name;
    EXPECT_EQ(Info(0, 0, 0), L"<none>") << name;
  }
  FILE* f = _wfopen(outside.c_str(), L"rb");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  // At most 15 of the 16 zeroed bytes are filled, so buf stays terminated for the comparison,
  // which shows the outer file was left unchanged.
  fread(buf, 1, 15, f);
  fclose(f);
  EXPECT_STREQ(buf, "secret");
}

TEST_F(ZnaImport, TheFileInEveryEncoding) {
  const std::wstring text = L"ZNAFILEVERSION 3870\r\nTEXT \x00C4rger\r\nSETPOSABS 5,0,0\r\nSYMBOL X C801\r\nEND\r\n";
  std::string utf8 = "\xEF\xBB\xBF";
  // Only the umlaut needs two bytes in UTF-8; all other characters here are ASCII and stay one
  // byte.
  for (wchar_t c : text) utf8 += c == 0xC4 ? std::string("\xC3\x84") : std::string(1, (char)c);
  std::string ansi;
  for (wchar_t c : text) ansi += (char)c;
  const struct {
    const char* name;
    std::wstring bytes;
  } kFiles[] = {{"UTF-16 LE", Utf16(text, false, true)},
                {"UTF-16 BE", Utf16(text, true, true)},
                {"UTF-8", std::wstring(utf8.begin(), utf8.end())},
                {"ANSI", std::wstring(ansi.begin(), ansi.end())}};
  for (const auto& f : kFiles) {
    NewLayout();
    seen_.clear();
    std::wstring b;
    // The cast through unsigned char takes the widened bytes back to 00 to FF, whichever way the
    // table entry was built.
    for (wchar_t c : f.bytes) b += (wchar_t)(unsigned char)c;
    PutW(L"enc.zna", b);
    EXPECT_EQ(ImportZna(L"enc.zna"), ZNA_DONE) << f.name;
    EXPECT_TRUE(seen_.empty()) << f.name;
    EXPECT_EQ(Cell(0, 0, 0) + Cell(1, 0, 0), L"\x00C4rger") << f.name;  // cells from 0 - 1 moved to 0
    EXPECT_EQ(GetNetz(5, 0, 0), 0xC801) << f.name;
  }
}

TEST_F(ZnaImport, DamagedInputNeverCrashes) {
  EXPECT_EQ(Import("ZNAFILEVERSION 3870\r\nTEXT " + std::string(300, 'x') + "\r\nEND\r\n"), ZNA_DONE);
  EXPECT_EQ(Messages(), std::vector<int>({23002}));

  std::string junk;
  unsigned v = 12345;
  for (int i = 0; i < 5000; i++) {
    // Unsigned arithmetic wraps by definition and the start value is fixed, so the junk is the
    // same on every run. The byte is taken from bit 16 up because the low bits of such a generator
    // repeat after short periods.
    v = v * 1103515245u + 12345u;
    junk += (char)(v >> 16);
  }
  answer_ = 121;
  // The length is given because the literal contains a 0 byte. This input is a big-endian mark
  // followed by half a character.
  for (const std::string& bytes : {junk, std::string("\xFF\xFE") + junk, std::string("\xFE\xFF\x00", 3)}) {
    seen_.clear();
    gBoxes.clear();
    const int rc = Import(bytes);
    // Junk may or may not hold a valid END, so both results are accepted. With 121 as the answer,
    // more than one message would mean the silencing failed.
    EXPECT_TRUE(rc == ZNA_DONE || rc == ZNA_NO_END) << rc;
    EXPECT_LE(seen_.size(), 1u);
  }
}

// Dialog 160 as the program shows it: the line and keyword statics, and button 121 silencing the rest.
TEST_F(ZnaImport, LineMessageDialogForReal) {
  SetOptDlgRunner(WndRunner);
  wchar_t where[80] = {}, which[80] = {}, text[300] = {}, quiet[80] = {};
  int shown = 0;
  gWndScript = [&](HWND h) {
    // The texts are copied from the first dialog only, but every dialog is answered, so an
    // unexpected second one fails the count below instead of waiting for input.
    if (shown++ == 0) {
      GetDlgItemTextW(h, 190, where, 80);
      GetDlgItemTextW(h, 191, which, 80);
      GetDlgItemTextW(h, 192, text, 300);
      GetDlgItemTextW(h, 121, quiet, 80);
    }
    // Sends what a click on button 121 would send to its parent: the control's id, the
    // notification code and the button's handle.
    SendMessageW(h, WM_COMMAND, MAKEWPARAM(121, BN_CLICKED), (LPARAM)GetDlgItem(h, 121));
  };
  EXPECT_EQ(Import("ZNAFILEVERSION 3870\r\nWIDTH 0\r\nWIDTH 0\r\nEND"), ZNA_DONE);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(std::wstring(where), std::wstring(GetText(23101)) + L" 2:");
  EXPECT_EQ(std::wstring(which), std::wstring(GetText(23102)) + L" WIDTH");
  EXPECT_EQ(std::wstring(text), GetText(23015));
  EXPECT_EQ(std::wstring(quiet), GetText(23104));
}

}  // namespace
