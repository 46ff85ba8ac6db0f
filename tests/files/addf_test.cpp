// Embedded data files: the entries a save writes, their extraction on load by mode, the notes, and
// entries whose name, size or target must not be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/addf.h"
#include "files/inifile.h"
#include "graphics/gzg_image.h"
#include "graphics/symfile.h"
#include "graphics/symtab.h"
#include "graphics/userbank.h"
#include "platform/msgbox.h"
#include "shell/startup.h"
#include "netfile_fix.h"

namespace {

std::vector<int> gNotes;  // message numbers of the boxes shown

int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gNotes.push_back(helpId - 50000);
  return MSG_OK;
}
int NoLoad(int, int, const wchar_t*) { return 0; }
int NoNote(MsgNo, uint32_t, const wchar_t*) { return 0; }

const uint8_t kStamp[8] = {0xE4, 0x07, 30, 45, 13, 17, 5, 0};  // 2020-05-17 13:45:30

/** One entry as the chunk holds it. */
Bytes Entry(const std::wstring& name, const Bytes& data, uint32_t reserved = 0) {
  Bytes b(8);
  PutU32(b, 0, (uint32_t)data.size());
  PutU32(b, 4, reserved);
  for (wchar_t c : name) b.push_back((uint8_t)c), b.push_back((uint8_t)(c >> 8));
  b.push_back(0), b.push_back(0);
  Append(b, kStamp, kStamp + 8);
  Append(b, data.begin(), data.end());
  return b;
}

/** A whole chunk: the tag, the entries, the end. */
Bytes Chunk(const std::vector<Bytes>& entries) {
  Bytes b(4);
  PutU32(b, 0, ChunkTag('A', 'D', 'D', 'F'));
  for (const Bytes& e : entries) Append(b, e.begin(), e.end());
  b.insert(b.end(), 8, 0);
  return b;
}

class Addf : public ::testing::Test {
 protected:
  void SetUp() override {
    NewLayout();
    gNotes.clear();
    SetMsgBoxHooks(RecordBox, nullptr);
    SetDataFileLoader(NoLoad);
    SetDataFileNoteHook(NoNote);
    OptAddOnList(2);
  }
  void TearDown() override {
    NetEmbedFiles(2);
    OptAddOnList(2);
    SetDataFileLoader(nullptr);
    SetDataFileNoteHook(nullptr);
    InstallLayerHooks();
    ClearDataFileTables();
    NewLayout();
  }

  /** A file in the layouts folder with the fixed time stamp. */
  void PutFile(const std::wstring& name, const Bytes& data) {
    f_.Put(name, data);
    ASSERT_EQ(FileSetDate(name.c_str(), DIR_LAYOUTS, 2020, 5, 17, 13, 45, 30), 0);
  }

  /** Saves as name; the save's result, and the decoded body in *body. */
  int Save(const wchar_t* name, Bytes* body, wchar_t* failed = nullptr) {
    SetCurNetFileName(name);
    const int rc = DoSaveNetFile(DIR_LAYOUTS, failed, nullptr);
    *body = DecodeNetFile(f_.Path(name)).body;
    return rc;
  }

  /** The chunk the save adds with the embed flag set (the body without it is its prefix). */
  Bytes SavedChunk(int* rc = nullptr, wchar_t* failed = nullptr) {
    Bytes plain, embedded;
    NetEmbedFiles(2);
    EXPECT_EQ(Save(L"plain.nt3", &plain), 0);
    NetEmbedFiles(1);
    const int r = Save(L"emb.nt3", &embedded, failed);
    if (rc) *rc = r;
    if (embedded.size() < plain.size()) return Bytes();
    return Bytes(embedded.begin() + (long)plain.size(), embedded.end());
  }

  /** Runs the chunk reader on raw chunk bytes with the embed flag set. */
  int LoadChunk(const Bytes& chunk) {
    f_.Put(L"chunk.bin", chunk);
    NetEmbedFiles(1);
    if (FileOpenRead(f_.Path(L"chunk.bin").c_str(), 0, DIR_AS_GIVEN)) return -1;
    const int rc = LoadAddf();
    FileCloseRead();
    DeleteFileW(f_.Path(L"chunk.bin").c_str());
    return rc;
  }

  LayoutsFolder f_;
};

TEST_F(Addf, FlagClearEndsAfterTrailerAndReadsNothingMore) {
  PutFile(L"bank.uzg", {1, 2, 3});
  SetUserSymFile(1, L"bank.uzg");
  Bytes body;
  ASSERT_EQ(Save(L"a.nt3", &body), 0);
  ASSERT_GE(body.size(), 16u);
  EXPECT_EQ(Bytes(body.end() - 16, body.end()), Bytes(16));
  // Bytes after the trailer of a layout without the flag are never read.
  NetBytes nb = DecodeNetFile(f_.Path(L"a.nt3"));
  const Bytes after = Chunk({Entry(L"x.dat", {9})});
  Append(nb.body, after.begin(), after.end());
  EncodeNetFile(f_.Path(L"b.nt3"), nb);
  EXPECT_EQ(DoLoadNetFile(L"b.nt3", 0, nullptr, nullptr), 0);
  EXPECT_FALSE(FileExists(L"x.dat", DIR_LAYOUTS));
}

TEST_F(Addf, OneEntryGoldenBytesAndMissingCompanionsPassedOver) {
  PutFile(L"bank.uzg", {1, 2, 3});
  SetUserSymFile(1, L"bank.uzg");
  int rc = -1;
  EXPECT_EQ(SavedChunk(&rc), Chunk({Entry(L"bank.uzg", {1, 2, 3})}));
  EXPECT_EQ(rc, 0);  // uz2, uz4, znm and the pictures are missing: no note
}

TEST_F(Addf, MissingTableFileGivesEightAndItsName) {
  PutFile(L"bank.uzg", {1});
  SetUserSymFile(1, L"bank.uzg");
  SetGrSymFile(2, L"gone.uzg");
  wchar_t failed[FILE_PATH_MAX] = L"?";
  int rc = -1;
  EXPECT_EQ(SavedChunk(&rc, failed), Chunk({Entry(L"bank.uzg", {1})}));
  EXPECT_EQ(rc, 8);
  EXPECT_STREQ(failed, L"gone.uzg");
}

// A "uz1" bank is the bundle of its symbol pictures: one the graphic editor filled has only the single picture files,
// which the save carries without a note, as the load takes the bank from them. A bank with nothing of it is skipped.
TEST_F(Addf, AUz1BankWithoutItsBundleIsCarriedByItsPictures) {
  const bool ownTable = !SymTab;
  if (ownTable) {
    ASSERT_EQ(AllocSymTab(), 0);
  }
  SetUserSymFile(1, L"mine.uz1");
  wchar_t pic[FILE_PATH_MAX];
  ASSERT_EQ(MakeSymGrafikName(0xD900, 0, 1, 0, 1, pic, 0), 1);
  GzgSpec g;
  g.parts.push_back(GzgPartSpec{2, 0, 0, 32, 16, std::vector<uint32_t>(32 * 16, 0x3060C0)});
  const std::vector<uint8_t> image = BuildGzg(g);
  const Bytes picture(image.begin(), image.end());
  PutFile(pic, picture);
  ASSERT_EQ(LoadUserBank(0, L"mine.uz1"), UB_OK);
  int rc = -1;
  wchar_t failed[FILE_PATH_MAX] = L"?";
  EXPECT_EQ(SavedChunk(&rc, failed), Chunk({Entry(pic, picture)}));
  EXPECT_EQ(rc, 0);
  EXPECT_STREQ(failed, L"");
  SetUserSymFile(2, L"none.uz1");
  EXPECT_EQ(SavedChunk(&rc, failed), Chunk({Entry(pic, picture)}));
  EXPECT_EQ(rc, 8);
  EXPECT_STREQ(failed, L"none.uz1");
  FreeUserBank(-1);
  if (ownTable) FreeSymTab();
}

// Save as into another folder puts the files the layout embeds beside it there, as opening it there would, with their
// time stamps; a file of that name there is replaced only when asked, and the files there of other contents are told
// apart from those that hold the same bytes. Files it does not embed stay behind.
TEST_F(Addf, CopiedFilesGoAsTheExtractionWritesThem) {
  PutFile(L"bank.uzg", {1, 2, 3});
  PutFile(L"bank.uz2", {4});
  PutFile(L"bg.bmp", {5, 5});
  PutFile(L"other.dat", {6});
  SetUserSymFile(1, L"bank.uzg");
  SetHgrName(L"bg.bmp");
  LayoutsFolder to(DIR_IMPORT);  // any folder but the layouts folder
  const std::wstring dir = to.Path(L"");
  CopyAddfFiles(DIR_LAYOUTS, dir.c_str(), 1);
  EXPECT_TRUE(to.Names().empty()) << "copied without the embed flag";
  NetEmbedFiles(1);
  to.Put(L"bg.bmp", {9});  // a file of that name already there
  to.Put(L"bank.uz2", {4});  // and one of the same bytes
  wchar_t first[FILE_PATH_MAX];
  EXPECT_EQ(FindAddfConflicts(DIR_LAYOUTS, dir.c_str(), first), 1);
  EXPECT_STREQ(first, L"bg.bmp");
  CopyAddfFiles(DIR_LAYOUTS, dir.c_str(), 0);
  EXPECT_EQ(to.Names(), std::vector<std::wstring>({L"bank.uz2", L"bank.uzg", L"bg.bmp"}));
  EXPECT_EQ(to.Get(L"bank.uzg"), (Bytes{1, 2, 3}));
  EXPECT_EQ(to.Get(L"bg.bmp"), (Bytes{9}));  // kept: only the missing ones
  int y, mo, d, h, mi, sec;
  ASSERT_EQ(FileGetDate(to.Path(L"bank.uzg").c_str(), DIR_NONE, &y, &mo, &d, &h, &mi, &sec), 0);
  EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, sec}), std::vector<int>({2020, 5, 17, 13, 45, 30}));
  CopyAddfFiles(DIR_LAYOUTS, dir.c_str(), 1);
  EXPECT_EQ(to.Get(L"bg.bmp"), (Bytes{5, 5}));  // replaced: every one
  EXPECT_EQ(FindAddfConflicts(DIR_LAYOUTS, dir.c_str(), first), 0);
  // A file that cannot be written there is noted as the extraction notes it, and the others still go.
  SetFileAttributesW(to.Path(L"bank.uzg").c_str(), FILE_ATTRIBUTE_READONLY);
  DeleteFileW(to.Path(L"bg.bmp").c_str());
  CopyAddfFiles(DIR_LAYOUTS, dir.c_str(), 1);
  EXPECT_EQ(gNotes, std::vector<int>({223}));
  EXPECT_EQ(to.Get(L"bg.bmp"), (Bytes{5, 5}));
  SetHgrName(L"");
}

TEST_F(Addf, UfgSetEmbedsItsUzzAndNfzSetDoesNot) {
  PutFile(L"a.ufg", {1});
  PutFile(L"a.uzz", {2});
  PutFile(L"b.nfz", {3});
  PutFile(L"b.uzz", {4});
  SetFzgSetFile(1, L"a.ufg");
  SetFzgSetFile(2, L"b.nfz");
  EXPECT_EQ(SavedChunk(), Chunk({Entry(L"a.ufg", {1}), Entry(L"a.uzz", {2}), Entry(L"b.nfz", {3})}));
}

TEST_F(Addf, LoadedAndSavedAgainKeepsEntriesAndStamps) {
  PutFile(L"bank.uzg", {1, 2, 3});
  PutFile(L"bank.uz2", {4, 5});
  PutFile(L"gr.uzg", {6});
  SetUserSymFile(1, L"bank.uzg");
  SetGrSymFile(1, L"gr.uzg");
  const Bytes chunk = SavedChunk();
  ASSERT_EQ(chunk, Chunk({Entry(L"bank.uzg", {1, 2, 3}), Entry(L"bank.uz2", {4, 5}), Entry(L"gr.uzg", {6})}));
  for (const wchar_t* n : {L"bank.uzg", L"bank.uz2", L"gr.uzg"}) DeleteFileW(f_.Path(n).c_str());
  NewLayout();
  ASSERT_EQ(DoLoadNetFile(L"emb.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(f_.Get(L"bank.uz2"), (Bytes{4, 5}));
  int y, mo, d, h, mi, s;
  ASSERT_EQ(FileGetDate(L"bank.uzg", DIR_LAYOUTS, &y, &mo, &d, &h, &mi, &s), 0);
  EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s}), std::vector<int>({2020, 5, 17, 13, 45, 30}));
  EXPECT_EQ(NetEmbedFiles(0), 1);
  EXPECT_EQ(SavedChunk(), chunk);
}

TEST_F(Addf, ModeTwoWritesOnceModeOneOverwrites) {
  const Bytes chunk = Chunk({Entry(L"m.dat", {7, 7})});
  ASSERT_EQ(LoadChunk(chunk), 0);
  EXPECT_EQ(f_.Get(L"m.dat"), (Bytes{7, 7}));
  f_.Put(L"m.dat", {1});
  ASSERT_EQ(LoadChunk(chunk), 0);
  EXPECT_EQ(f_.Get(L"m.dat"), (Bytes{1}));
  OptAddOnList(1);
  ASSERT_EQ(LoadChunk(chunk), 0);
  EXPECT_EQ(f_.Get(L"m.dat"), (Bytes{7, 7}));
  EXPECT_TRUE(gNotes.empty());
}

TEST_F(Addf, BadChunksFail) {
  EXPECT_EQ(LoadChunk(Chunk({Entry(L"r.dat", {1}, 1)})), 3);  // reserved word not 0
  Bytes bad = Chunk({});
  PutU32(bad, 0, ChunkTag('A', 'D', 'D', 'X'));
  EXPECT_EQ(LoadChunk(bad), 3);
  EXPECT_EQ(LoadChunk(Chunk({Entry(std::wstring(259, L'n'), {1})})), 3);  // no 0 within 259 characters
  EXPECT_EQ(LoadChunk(Chunk({Entry(std::wstring(258, L'n'), {1})})), 0);
  EXPECT_FALSE(FileExists(L"r.dat", DIR_LAYOUTS));
}

TEST_F(Addf, HostileNamesWriteNothingOutsideTheFolder) {
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring outside = std::wstring(tmp) + L"zorv_addf_x";
  DeleteFileW(outside.c_str());
  const std::wstring names[] = {L"..\\zorv_addf_x", L"../zorv_addf_x", L"c:\\zorv_addf_x", L"\\zorv_addf_x",
                                L"a:b", outside, L"sub\\..\\..\\zorv_addf_x"};
  for (const std::wstring& n : names) {
    gNotes.clear();
    EXPECT_EQ(LoadChunk(Chunk({Entry(n, {6, 6}), Entry(L"good.dat", {5})})), 0) << n.c_str();
    EXPECT_EQ(gNotes, std::vector<int>({223})) << n.c_str();
    EXPECT_EQ(f_.Names(), std::vector<std::wstring>({L"good.dat"})) << n.c_str();
    EXPECT_TRUE(ReadFileBytes(outside).empty()) << n.c_str();
    EXPECT_TRUE(ReadFileBytes(L"c:\\zorv_addf_x").empty()) << n.c_str();
    DeleteFileW(f_.Path(L"good.dat").c_str());
  }
}

TEST_F(Addf, OversizedEntryIsReadPastAndNoted) {
  // The coded stream makes the bound's worth of zeros small in the file.
  const std::wstring path = f_.Path(L"big.bin");
  ASSERT_EQ(FileOpenWrite(path.c_str(), 0, DIR_AS_GIVEN), 0);
  ASSERT_EQ(FileCodedWrite(), 0);
  Bytes head = Chunk({});
  head.resize(4);
  Bytes e = Entry(L"big.dat", {});
  PutU32(e, 0, ADDF_ENTRY_MAX + 1);
  Append(head, e.begin(), e.end());
  FileWriteBytes(head.data(), (int)head.size());
  const Bytes zeros(1 << 16);
  for (uint32_t left = ADDF_ENTRY_MAX + 1; left;) {
    const uint32_t part = left < zeros.size() ? left : (uint32_t)zeros.size();
    ASSERT_EQ(FileWriteBytes(zeros.data(), (int)part), 0);
    left -= part;
  }
  const Bytes rest = Chunk({Entry(L"next.dat", {3})});
  FileWriteBytes(rest.data() + 4, (int)rest.size() - 4);
  ASSERT_EQ(FileCloseWrite(), 0);
  NetEmbedFiles(1);
  ASSERT_EQ(FileOpenRead(path.c_str(), 0, DIR_AS_GIVEN), 0);
  FileCodedRead();
  EXPECT_EQ(LoadAddf(), 0);
  FileCloseRead();
  EXPECT_EQ(gNotes, std::vector<int>({223}));
  EXPECT_FALSE(FileExists(L"big.dat", DIR_LAYOUTS));
  EXPECT_EQ(f_.Get(L"next.dat"), (Bytes{3}));
}

TEST_F(Addf, WriteProtectedTargetKeepsItsFileAndNextIsExtracted) {
  OptAddOnList(1);
  f_.Put(L"p.dat", {1, 1});
  SetFileAttributesW(f_.Path(L"p.dat").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(LoadChunk(Chunk({Entry(L"p.dat", {2}), Entry(L"q.dat", {3})})), 0);
  EXPECT_EQ(gNotes, std::vector<int>({223}));
  EXPECT_EQ(f_.Get(L"p.dat"), (Bytes{1, 1}));
  EXPECT_EQ(f_.Get(L"q.dat"), (Bytes{3}));
}

TEST_F(Addf, NameWithoutItsZeroFailsTheLoadAndKeepsTheLayout) {
  PutFile(L"bank.uzg", {1});
  SetUserSymFile(1, L"bank.uzg");
  SavedChunk();
  NetBytes nb = DecodeNetFile(f_.Path(L"emb.nt3"));
  Bytes plain = DecodeNetFile(f_.Path(L"plain.nt3")).body;
  nb.body.resize(plain.size());
  const Bytes bad = Chunk({Entry(std::wstring(300, L'n'), {1})});
  Append(nb.body, bad.begin(), bad.end());
  EncodeNetFile(f_.Path(L"bad.nt3"), nb);
  SetCurNetFileName(L"kept.nt3");
  EXPECT_EQ(DoLoadNetFile(L"bad.nt3", 0, nullptr, nullptr), 223);
  EXPECT_STREQ(GetCurNetFileName(), L"kept.nt3");
}

}  // namespace
