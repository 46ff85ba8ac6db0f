// Folder slots, path building and the file operations around the stream, on a scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "file_fixture.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "support/test_util.h"

namespace {

/** Keeps folders 0..6 as they were before the test. */
class SlotScope {
 public:
  SlotScope() {
    // Ids 0 to 6 are the slots that SetDirPath can change. The zoom and sound ids are built from
    // folder 0, so they need no saving of their own.
    for (int i = 0; i < 7; i++) GetDirPath(i, saved_[i], FILE_PATH_MAX);
  }
  ~SlotScope() {
    // An empty slot is restored as well: SetDirPath accepts an empty string and adds no backslash
    // to it.
    for (int i = 0; i < 7; i++) SetDirPath(i, saved_[i]);
  }

 private:
  wchar_t saved_[7][FILE_PATH_MAX];
};

// Packs the outcome of GetDirPath into one string for comparison: the path on success, otherwise
// "!" and the code, followed by "e" if the buffer was left empty. An unknown id thus gives "!1e".
std::wstring Dir(int id, int cap = FILE_PATH_MAX, int* r = nullptr) {
  wchar_t buf[FILE_PATH_MAX + 10];
  // The mark makes an untouched buffer differ from an emptied one, so the "e" proves that the
  // failing call wrote the terminator.
  buf[0] = L'#';
  int code = GetDirPath(id, buf, cap);
  if (r) *r = code;
  return code == 0 ? std::wstring(buf) : std::wstring(L"!") + std::to_wstring(code) + (buf[0] ? L"" : L"e");
}

TEST(DirSlots, EveryDirIdResolvesAsTheTableSays) {
  SlotScope keep;
  const wchar_t* folders[7] = {L"C:\\prog\\", L"C:\\opt\\", L"D:\\layouts\\", L"E:\\pics\\",
                               L"F:\\data\\", L"G:\\logs\\", L"H:\\zna\\"};
  for (int i = 0; i < 7; i++) ASSERT_EQ(SetDirPath(i, folders[i]), 0);
  for (int i = 0; i < 7; i++) EXPECT_EQ(Dir(i), folders[i]);
  const wchar_t* zoom[12] = {L"zoom1", L"zoom1m", L"zoom1f", L"zoom1g", L"zoom2", L"zoom2m",
                             L"zoom2f", L"zoom2g", L"zoom4", L"zoom4m", L"zoom4f", L"zoom4g"};
  // Ids 20 to 31 follow the order of this table, each a subfolder of folder 0; id 22, for example,
  // is C:\prog\zoom1f\.
  for (int i = 0; i < 12; i++) EXPECT_EQ(Dir(20 + i), std::wstring(L"C:\\prog\\") + zoom[i] + L"\\");
  EXPECT_EQ(Dir(40), L"C:\\prog\\sound\\");
  EXPECT_EQ(Dir(100), L"");
  // These are the neighbours of the valid ids: -1 and 7 around 0..6, 19 and 32 around 20..31, 39
  // and 41 around 40, 99 and 101 around 100.
  for (int bad : {-1, 7, 19, 32, 39, 41, 99, 101}) EXPECT_EQ(Dir(bad), L"!1e") << bad;
  // Capacity: the text and its terminator must fit; otherwise 2 and an empty buffer.
  EXPECT_EQ(Dir(0, 8), L"!2e");
  EXPECT_EQ(Dir(0, 9), L"C:\\prog\\");
  EXPECT_EQ(Dir(22, 15), L"!2e");
  // A capacity of 1 is answered with code 1 rather than 2, but the buffer is still emptied.
  EXPECT_EQ(Dir(0, 1), L"!1e");
  EXPECT_EQ(GetDirPath(0, nullptr, 10), 1);

  EXPECT_EQ(SetDirPath(7, L"x"), 1);
  EXPECT_EQ(SetDirPath(2, nullptr), 1);
  EXPECT_EQ(SetDirPath(2, std::wstring(260, L'a').c_str()), 2);
  EXPECT_EQ(SetDirPath(2, std::wstring(259, L'a').c_str()), 2);  // no room for the backslash
  EXPECT_EQ(SetDirPath(2, L"D:\\plain"), 0);
  EXPECT_EQ(Dir(2), L"D:\\plain\\");
  EXPECT_EQ(SetDirPath(3, L""), 0);
  EXPECT_EQ(Dir(3), L"");
}

TEST(DirSlots, NamesStayInsideTheirFolder) {
  SlotScope keep;
  SetDirPath(4, L"C:\\data\\");
  wchar_t out[FILE_PATH_MAX];
  // Dots are fine as part of a longer name, and a forward slash is accepted and kept as it was
  // given.
  for (const wchar_t* ok : {L"a.txt", L"sub\\a.txt", L".hidden", L"a..b.txt", L"x.\\y", L"sub/a"}) {
    EXPECT_EQ(BuildFilePath(4, ok, out, FILE_PATH_MAX), 0) << ok;
    EXPECT_EQ(std::wstring(out), std::wstring(L"C:\\data\\") + ok);
  }
  // Refused are parts made of two or more dots, also with a space behind them, any colon, and a
  // leading slash or backslash. Windows drops trailing dots and spaces from names, so ".. " must
  // count like "..". Even a\.. is refused, although it would lead no further than the folder
  // itself.
  for (const wchar_t* bad : {L"..\\a", L"sub\\..\\..\\b", L"..", L"a\\..", L"C:\\x", L"C:x", L"\\x", L"/x",
                             L"\\\\server\\share\\x", L"a.txt:stream", L"...\\x", L".. \\x", L"sub/../../x"}) {
    EXPECT_EQ(BuildFilePath(4, bad, out, FILE_PATH_MAX), 3) << bad;
  }
  // Without a folder the name is a path of its own and passes unchanged.
  EXPECT_EQ(BuildFilePath(100, L"C:\\a\\..\\b.txt", out, FILE_PATH_MAX), 0);
  EXPECT_STREQ(out, L"C:\\a\\..\\b.txt");
  EXPECT_EQ(BuildFilePath(4, L"", out, FILE_PATH_MAX), 1);
  EXPECT_EQ(BuildFilePath(4, nullptr, out, FILE_PATH_MAX), 1);
  EXPECT_EQ(BuildFilePath(8, L"a", out, FILE_PATH_MAX), 1);
  // 8 + 251 = 259 characters fit; one more does not.
  EXPECT_EQ(BuildFilePath(4, std::wstring(251, L'n').c_str(), out, FILE_PATH_MAX), 0);
  EXPECT_EQ(BuildFilePath(4, std::wstring(252, L'n').c_str(), out, FILE_PATH_MAX), 2);
  // 8 characters of folder, 3 of name and the terminator make exactly 12.
  EXPECT_EQ(BuildFilePath(4, L"abc", out, 12), 0);
  EXPECT_EQ(BuildFilePath(4, L"abc", out, 11), 2);
}

// The scratch folder is a member, so it exists and DIR_DATA points to it before SetUp calls
// FileInit, and it goes away only after the test body has ended.
class Files : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(FileInit(), 0); }
  TempFolder t;
};

TEST_F(Files, ExistsSizeAndTooLongPaths) {
  t.Put(L"five.bin", {1, 2, 3, 4, 5});
  EXPECT_EQ(FileExists(L"five.bin", DIR_DATA), 1);
  EXPECT_EQ(FileExists(L"none.bin", DIR_DATA), 0);
  EXPECT_EQ(FileGetSize(L"five.bin", DIR_DATA), 5);
  EXPECT_EQ(FileGetSize(L"none.bin", DIR_DATA), -1);
  EXPECT_EQ(FileGetSize(t.Path(L"five.bin").c_str(), DIR_NONE), 5);
  // A path of 260 characters or more is a failure, never a size.
  EXPECT_EQ(FileGetSize(std::wstring(300, L'x').c_str(), DIR_DATA), -1);
  EXPECT_EQ(FileGetSize(std::wstring(300, L'x').c_str(), DIR_NONE), -1);
  // A name that leads out of the folder is reported just like a missing file.
  EXPECT_EQ(FileGetSize(L"..\\five.bin", DIR_DATA), -1);
}

TEST_F(Files, DeleteAndRename) {
  t.Put(L"a.txt", {'a'});
  t.Put(L"b.txt", {'b'});
  EXPECT_EQ(FileRename(L"a.txt", L"c.txt", DIR_DATA), 0);
  EXPECT_EQ(t.Get(L"c.txt"), Bytes({'a'}));
  EXPECT_EQ(FileRename(L"a.txt", L"d.txt", DIR_DATA), 2);  // gone
  EXPECT_EQ(FileRename(L"c.txt", L"b.txt", DIR_DATA), 1);  // the system refuses to overwrite
  // Code 1 covers both a refused name and a target that exists, while 2 means that the source is
  // missing or read-only.
  EXPECT_EQ(FileRename(L"c.txt", L"..\\c.txt", DIR_DATA), 1);
  SetFileAttributesW(t.Path(L"c.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  // Windows itself would rename a read-only file, so this 2 is a rule of FileRename.
  EXPECT_EQ(FileRename(L"c.txt", L"e.txt", DIR_DATA), 2);
  EXPECT_EQ(FileDelete(L"c.txt", DIR_DATA), 2);
  SetFileAttributesW(t.Path(L"c.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(FileDelete(L"c.txt", DIR_DATA), 0);
  // A missing file gives 1 here, unlike the read-only one above, which gave 2.
  EXPECT_EQ(FileDelete(L"c.txt", DIR_DATA), 1);
  EXPECT_EQ(FileDelete(L"..\\b.txt", DIR_DATA), 1);
  EXPECT_EQ(FileDelete(t.Path(L"b.txt").c_str(), 77), 0);  // no such folder: the name as given
  EXPECT_TRUE(t.Names().empty());
}

TEST_F(Files, CopyReplacesOnlyWithACompleteCopy) {
  Bytes big(40000);
  // Because 13 is odd, the bytes run through all 256 values before they repeat, so data shifted by
  // a few bytes would not compare equal.
  for (size_t i = 0; i < big.size(); i++) big[i] = (unsigned char)(i * 13);
  t.Put(L"src.bin", big);
  t.Put(L"dst.bin", {'o', 'l', 'd'});
  EXPECT_EQ(FileCopy(t.Path(L"src.bin").c_str(), t.Path(L"new.bin").c_str()), 0);
  EXPECT_EQ(t.Get(L"new.bin"), big);
  EXPECT_EQ(FileCopy(t.Path(L"none.bin").c_str(), t.Path(L"x.bin").c_str()), 1);
  EXPECT_EQ(FileCopy(t.Path(L"src.bin").c_str(), t.Path(L"nofolder\\x.bin").c_str()), 2);
  // The handle shares reading only, so the target can be neither written nor replaced while it is
  // open. The copy must fail with 2 and leave the old content.
  HANDLE h = CreateFileW(t.Path(L"dst.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(FileCopy(t.Path(L"src.bin").c_str(), t.Path(L"dst.bin").c_str()), 2);
  CloseHandle(h);
  EXPECT_EQ(t.Get(L"dst.bin"), Bytes({'o', 'l', 'd'}));
  EXPECT_EQ(FileCopy(t.Path(L"src.bin").c_str(), t.Path(L"dst.bin").c_str()), 0);
  EXPECT_EQ(t.Get(L"dst.bin"), big);
  EXPECT_EQ(t.Names().size(), 3u);  // src, new, dst: no temporary file left
}

TEST_F(Files, DateAndTime) {
  t.Put(L"d.txt", {'d'});
  ASSERT_EQ(FileSetDate(L"d.txt", DIR_DATA, 2004, 3, 15, 10, 20, 31), 0);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  ASSERT_EQ(FileGetDate(L"d.txt", DIR_DATA, &y, &mo, &d, &h, &mi, &s), 0);
  EXPECT_EQ(y, 2004);
  EXPECT_EQ(mo, 3);
  EXPECT_EQ(d, 15);
  EXPECT_EQ(h, 10);
  EXPECT_EQ(mi, 20);
  EXPECT_EQ(s, 30);  // two-second steps
  EXPECT_EQ(FileGetDate(L"none.txt", DIR_DATA, &y, &mo, &d, &h, &mi, &s), -1);
  // FileGetDate tells a path that is too long (1) from a missing file (-1); FileSetDate answers -1
  // to both.
  EXPECT_EQ(FileGetDate(std::wstring(300, L'x').c_str(), DIR_DATA, &y, &mo, &d, &h, &mi, &s), 1);
  // Every output pointer may be null at once; the result still says that the file was found.
  EXPECT_EQ(FileGetDate(L"d.txt", DIR_DATA, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(FileSetDate(L"d.txt", DIR_DATA, 2004, 13, 1, 0, 0, 0), -1);
  // DOS file dates begin with 1980, so the year before is out of range.
  EXPECT_EQ(FileSetDate(L"d.txt", DIR_DATA, 1979, 1, 1, 0, 0, 0), -1);
  EXPECT_EQ(FileSetDate(L"none.txt", DIR_DATA, 2004, 1, 1, 0, 0, 0), -1);
  EXPECT_EQ(FileSetDate(std::wstring(300, L'x').c_str(), DIR_DATA, 2004, 1, 1, 0, 0, 0), -1);
}

TEST_F(Files, ByteOrderMarks) {
  // Both UTF-16 byte orders and the UTF-8 mark count. Two of the three UTF-8 bytes are not enough,
  // and an empty file has no mark.
  struct {
    Bytes b;
    int has;
  } cases[] = {{{0xFF, 0xFE, 'a', 0}, 1}, {{0xFE, 0xFF}, 1}, {{0xEF, 0xBB, 0xBF}, 1},
               {{0xEF, 0xBB, 'x'}, 0},    {{'a', 'b', 'c'}, 0}, {{}, 0}};
  for (auto& c : cases) {
    t.Put(L"m.txt", c.b);
    EXPECT_EQ(FileHasBom(L"m.txt", DIR_DATA), c.has) << c.b.size();
  }
  EXPECT_EQ(FileHasBom(L"none.txt", DIR_DATA), 0);
}

TEST_F(Files, ToAnsiRewritesAndNeverLosesTheOriginal) {
  // The expected bytes hold only for page 1252, where 0xFC is the u with two dots and 0x80 the
  // euro sign.
  CP_AnsiUni = CP_UniAnsi = 1252;
  const Bytes ansi = {'Z', 0xFC, 'r', 'i', 'c', 'h', ' ', 0x80, '\r', '\n'};
  // The euro sign U+20AC is stored as AC 20 here and as E2 82 AC in the UTF-8 text below; both
  // must end up as the single byte 0x80.
  const Bytes le = {0xFF, 0xFE, 'Z', 0, 0xFC, 0, 'r', 0, 'i', 0, 'c', 0, 'h', 0, ' ', 0, 0xAC, 0x20, '\r', 0, '\n', 0};
  const Bytes u8 = {0xEF, 0xBB, 0xBF, 'Z', 0xC3, 0xBC, 'r', 'i', 'c', 'h', ' ', 0xE2, 0x82, 0xAC, '\r', '\n'};
  for (const Bytes& src : {le, u8}) {
    t.Put(L"o.ini", src);
    EXPECT_EQ(FileToAnsi(L"o.ini", DIR_DATA), 0);
    EXPECT_EQ(t.Get(L"o.ini"), ansi);
  }
  EXPECT_EQ(FileToAnsi(L"o.ini", DIR_DATA), 1);  // no mark any more
  // A mark with no text behind it gives the same 1 as a file without a mark.
  t.Put(L"s.ini", {0xFF, 0xFE});
  EXPECT_EQ(FileToAnsi(L"s.ini", DIR_DATA), 1);
  EXPECT_EQ(FileToAnsi(L"none.ini", DIR_DATA), 1);

  // Damaged text: nothing is written, the file stays.
  const Bytes odd = {0xFF, 0xFE, 'a', 0, 'b'};
  // Three bytes follow the mark, so the last UTF-16 unit has only its first half.
  t.Put(L"odd.ini", odd);
  EXPECT_EQ(FileToAnsi(L"odd.ini", DIR_DATA), 3);
  EXPECT_EQ(t.Get(L"odd.ini"), odd);
  // The new file cannot take the old one's place: the old one stays whole.
  t.Put(L"lock.ini", le);
  // Reading and writing are shared but deleting is not. The file can be opened and read, yet no
  // other file can be moved over it.
  HANDLE h = CreateFileW(t.Path(L"lock.ini").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(FileToAnsi(L"lock.ini", DIR_DATA), 6);
  CloseHandle(h);
  EXPECT_EQ(t.Get(L"lock.ini"), le);
  std::vector<std::wstring> names = t.Names();
  // A folder search promises no order, so the names are sorted before they are compared. The exact
  // list also shows that no temporary file remained.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::wstring>({L"lock.ini", L"o.ini", L"odd.ini", L"s.ini"}));
  // Page 1252 must not stay set after this test.
  CP_AnsiUni = CP_UniAnsi = -1;
}

// Walks the list up to its null link. A set is used because the order of entries is not fixed; an
// entry with an empty name would be collected too and break the comparison.
std::set<std::wstring> Listed(DirListEntry* list) {
  std::set<std::wstring> s;
  for (DirListEntry* e = list; e; e = e->next) s.insert(e->name);
  return s;
}

// A file whose full path fits is written whole and replaced, even in a folder so long that the usual
// temporary name beside it would not fit, down to a one-character name in a folder of 258 characters.
TEST_F(Files, WritesInFoldersOfAnyLengthThatFit) {
  for (int folderLen : {200, 249, 255, 257, 258}) {
    // The filler makes up what the scratch path and the closing backslash leave open: with a
    // scratch path of 60 characters and a length of 258 it is 197 letters.
    const std::wstring sub = t.dir() + std::wstring((size_t)folderLen - t.dir().size() - 1, L'd') + L"\\";
    ASSERT_EQ((int)sub.size(), folderLen);
    ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr)) << folderLen;
    ASSERT_EQ(SetDirPath(DIR_DATA, sub.c_str()), 0);
    std::set<std::wstring> names;
    // The third name fills the path to exactly 259 characters: 59 letters in a folder of 200, one
    // letter in a folder of 258.
    for (std::wstring name : {std::wstring(L"A"), std::wstring(L"~1"), std::wstring(259 - folderLen, L'n')}) {
      // Only the two-character name in the folder of 258 is left out, as it would make 260.
      if ((int)(folderLen + name.size()) > 259) continue;
      names.insert(name);
      const std::string where = std::to_string(folderLen) + " + " + std::to_string(name.size());
      for (unsigned char first : {1, 2}) {  // created, then replaced
        ASSERT_EQ(FileOpenWrite(name.c_str(), FW_ANSI, DIR_DATA), 0) << where;
        EXPECT_EQ(FileWriteBytes(Bytes{first, 7, 8}.data(), 3), 0) << where;
        EXPECT_EQ(FileCloseWrite(), 0) << where;
        EXPECT_EQ(ReadFileBytes(sub + name), Bytes({first, 7, 8})) << where;
      }
    }
    std::vector<std::wstring> left = FolderNames(sub);
    EXPECT_EQ(std::set<std::wstring>(left.begin(), left.end()), names) << folderLen << ": no temporary file left";
    SetDirPath(DIR_DATA, t.dir().c_str());
  }
}

TEST_F(Files, ListingWithNonAsciiNames) {
  int32_t bytes0, blocks0, bytes, blocks;
  // Bytes and blocks are compared with these values at the end, so a list that is not freed
  // completely, or memory kept by a failed DirList, is noticed.
  MemStatus(nullptr, nullptr, nullptr, &bytes0, &blocks0, nullptr);
  // An empty folder yields one entry with an empty name, because null is the answer to a failure.
  // This entry has to be freed as well.
  DirListEntry* empty = DirList(DIR_DATA, nullptr, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->next, nullptr);
  EXPECT_STREQ(empty->name, L"");
  DirListFree(empty);

  t.Put(L"Gr\u00fc\u00dfe.nfz", {1});
  t.Put(L"\u65e5\u672c.nfz", {1});
  t.Put(L"plain.nfz", {1});
  t.Put(L"other.txt", {1});
  // The folder matches the extension but must not be listed among the files.
  CreateDirectoryW(t.Path(L"folder.nfz").c_str(), nullptr);
  DirListEntry* l = DirList(DIR_DATA, nullptr, L"nfz");
  EXPECT_EQ(Listed(l), std::set<std::wstring>({L"Gr\u00fc\u00dfe.nfz", L"\u65e5\u672c.nfz", L"plain.nfz"}));
  DirListFree(l);
  l = DirList(DIR_DATA, L"p*", nullptr);
  EXPECT_EQ(Listed(l), std::set<std::wstring>({L"plain.nfz"}));
  DirListFree(l);
  {
    ModeScope ansi(0);  // names the page can hold come through the ANSI calls unchanged
    // Pattern and extension apply together. G* also keeps out the Japanese name, which an ANSI
    // page may be unable to hold.
    l = DirList(DIR_DATA, L"G*", L"nfz");
    EXPECT_EQ(Listed(l), std::set<std::wstring>({L"Gr\u00fc\u00dfe.nfz"}));
    DirListFree(l);
  }
  // A pattern that leads out of the folder, one that is too long and an unknown folder id all give
  // null.
  EXPECT_EQ(DirList(DIR_DATA, L"..\\*", nullptr), nullptr);
  EXPECT_EQ(DirList(DIR_DATA, std::wstring(300, L'x').c_str(), nullptr), nullptr);
  EXPECT_EQ(DirList(55, nullptr, nullptr), nullptr);
  MemStatus(nullptr, nullptr, nullptr, &bytes, &blocks, nullptr);
  EXPECT_EQ(blocks, blocks0);
  EXPECT_EQ(bytes, bytes0);
}

TEST(PathExt, Table) {
  struct {
    const wchar_t* path;
    const wchar_t* cut;
    const wchar_t* ext;  // null: none
    const wchar_t* added;
  } cases[] = {
      {L"C:\\dir\\name.txt", L"C:\\dir\\name", L"txt", L"C:\\dir\\name.txt"},
      {L"C:\\dir\\name", L"C:\\dir\\name", nullptr, L"C:\\dir\\name.ext"},
      {L"C:\\dir.d\\name", L"C:\\dir.d\\name", nullptr, L"C:\\dir.d\\name.ext"},
      {L".profile", L".profile", nullptr, L".profile.ext"},
      {L"C:\\d\\.profile", L"C:\\d\\.profile", nullptr, L"C:\\d\\.profile.ext"},
      {L"a.b.c", L"a.b", L"c", L"a.b.c"},
      {L"name.", L"name", L"", L"name."},
  };
  // Only a dot in the last part of the path counts, and not as its first character. A bare dot at
  // the end is an empty extension, so PathAddExt leaves "name." alone.
  for (auto& c : cases) {
    wchar_t buf[FILE_PATH_MAX];
    wcscpy(buf, c.path);
    PathCutExt(buf);
    EXPECT_STREQ(buf, c.cut) << c.path;
    wchar_t ext[FILE_PATH_MAX];
    // The buffer is empty both for no extension and for an empty one; only the return code tells
    // them apart.
    EXPECT_EQ(PathGetExt(c.path, ext, FILE_PATH_MAX), c.ext ? 0 : 1) << c.path;
    EXPECT_STREQ(ext, c.ext ? c.ext : L"") << c.path;
    wcscpy(buf, c.path);
    EXPECT_EQ(PathAddExt(buf, L"ext"), 0);
    EXPECT_STREQ(buf, c.added) << c.path;
    wcscpy(buf, c.path);
    PathAddExt(buf, L".ext");
    EXPECT_STREQ(buf, c.added) << c.path << " (extension given with its dot)";
  }
  wchar_t fits[9] = L"abcd";
  // Four letters, ".txt" and the terminator take exactly 9 places.
  EXPECT_EQ(PathAddExt(fits, L"txt", 9), 0);
  EXPECT_STREQ(fits, L"abcd.txt");
  wchar_t tight[9] = L"abcde";
  // One letter more would need 10 places, so the call fails and leaves the path as it was.
  EXPECT_EQ(PathAddExt(tight, L"txt", 9), 1);
  EXPECT_STREQ(tight, L"abcde");
}

}  // namespace
