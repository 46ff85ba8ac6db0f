// Vehicle sets: the loaded-set list, reading sets from the vehicle library and set-directory files,
// the load report, enumeration and the translation of old vehicle ids.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/fzg.h"
#include "graphics/gzg.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/text.h"
#include "support/test_util.h"
#include "fzg_fix.h"

namespace {

// The number of blocks allocated and not yet freed. Tests take it before and after an operation,
// and a difference means a leak or a free too many.
int32_t LiveBlocks() {
  int32_t blocks = 0;
  MemStatus(nullptr, nullptr, nullptr, nullptr, &blocks, nullptr);
  return blocks;
}

// Builds a record that maps old ids to new ones: the entry number is the position in `ids`. Zero
// stands where SetRecord writes the set flags.
std::vector<uint8_t> TranslationRecord(uint32_t key, const std::vector<uint32_t>& ids) {
  ByteOut o;
  o.u16(key), o.u16((uint32_t)ids.size()), o.u32(0);
  for (uint32_t id : ids) o.u32(id);
  return o.b;
}

std::vector<FzgReport> gReports;
std::vector<std::wstring> gReportFiles;
// What RecordReport returns to the loader. LoadReportsOncePerFile sets it to 1 to silence later
// reports.
int gReportAnswer = 0;
int RecordReport(const FzgReport* r) {
  gReports.push_back(*r);
  gReportFiles.push_back(r->fileLine);
  return gReportAnswer;
}

std::wstring gSetFiles[4];
// Stands in for the lookup of set-directory files. File numbers count from 1, and an empty entry
// of gSetFiles means that there is no such file, answered with 1 and an empty buffer.
int TestSetFile(int f, wchar_t* buf) {
  buf[0] = 0;
  if (f < 1 || f > 4 || gSetFiles[f - 1].empty()) return 1;
  wcscpy(buf, gSetFiles[f - 1].c_str());
  return 0;
}

// Points the program and layout directories at a scratch folder, so the library and set files that
// a test writes are the ones read. The hooks, report state and paths are global and are put back
// after each test.
class Fzg : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDirPath(DIR_PROGRAM, savedProg_, FILE_PATH_MAX);
    GetDirPath(DIR_LAYOUTS, savedLay_, FILE_PATH_MAX);
    dir_ = ProgramDir() + L"fzgtest\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    SetDirPath(DIR_PROGRAM, dir_.c_str());
    SetDirPath(DIR_LAYOUTS, dir_.c_str());
    for (auto& s : gSetFiles) s.clear();
    SetFzgSetFileHook(TestSetFile);
    SetFzgReportHook(RecordReport);
    ResetFzgReports();
    gReports.clear();
    gReportFiles.clear();
    gReportAnswer = 0;
    blocks_ = LiveBlocks();
  }
  void TearDown() override {
    // Sets still loaded own memory, so they must go before the block count is compared with the
    // one from SetUp.
    FreeAllFzgSaetze();
    EXPECT_EQ(LiveBlocks(), blocks_);
    // RemoveDirectoryW removes only an empty folder, so the files go first.
    for (const auto& n : FolderNames(dir_)) DeleteFileW((dir_ + n).c_str());
    RemoveDirectoryW(dir_.c_str());
    SetDirPath(DIR_PROGRAM, savedProg_);
    SetDirPath(DIR_LAYOUTS, savedLay_);
    SetFzgSetFileHook(nullptr);
    SetFzgReportHook(nullptr);
    ResetFzgReports();
  }
  void Lib(const std::vector<uint8_t>& bytes) { WriteFileBytes(dir_ + L"zorv.fzg", bytes); }
  void SetFile(int f, const std::wstring& name, const std::vector<uint8_t>& bytes) {
    gSetFiles[f - 1] = name;
    WriteFileBytes(dir_ + name, bytes);
  }

  std::wstring dir_;
  wchar_t savedProg_[FILE_PATH_MAX] = L"", savedLay_[FILE_PATH_MAX] = L"";
  int32_t blocks_ = 0;
};

// Set ids keep their low four bits free for the vehicle index: kSetA | 3 is vehicle 3 of the set.
// Files store the id shifted right by four, here 0x123.
const uint32_t kSetA = 0x1230, kSetB = 0x1240, kSetC = 0x1250;

TEST_F(Fzg, GeometryFlagsAndSlotAliasing) {
  Veh plain;
  plain.index = 3, plain.len = 12, plain.h = 3, plain.w = 5, plain.d = 2;
  plain.flags |= 1u << 0 | 1u << 6 | 1u << 7 | 1u << 13 | 1u << 15;
  plain.marks = {{2, 9, 4}};
  Veh full;
  full.index = 7;
  full.flags |= kEndRev | kRev | kDoors1 | kDoors2;
  SetSpec s{kSetA >> 4};
  s.vehs = {plain, full};
  Lib(FzgFileBytes({SetRecord(s)}));
  ASSERT_EQ(ReadFzgSatz(kSetA, 0), 0);

  FzgRec* f = FindFzg(kSetA | 3);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->length, 12);
  EXPECT_EQ(f->geom[0].height, 3);
  EXPECT_EQ(f->geom[0].width, 5);
  EXPECT_EQ(f->geom[0].depth, 2);
  // The record's flag bits are not those of the file: 0xA2C1 in the file (bits 0, 6, 7, 9, 13 and
  // 15) becomes 0x20039 in memory.
  EXPECT_EQ(f->flags, 8u | 1u | 32u | 0x20000u | 16u);
  EXPECT_EQ(f->markStart[0], 2);
  EXPECT_EQ(f->markKind[0], 9);
  // Unused markers are filled with ones, since 0 would be a valid start.
  EXPECT_EQ(f->markStart[1], 0xFFFF);
  EXPECT_EQ(f->markKind[2], 0xFF);
  EXPECT_EQ(GetFzgLen(kSetA | 3), 12u);
  EXPECT_EQ(f->textNr[0], 100u);
  // Without the optional pictures every such slot is its stand-in.
  uint32_t* const* sl = f->pics[0].slot;
  const int standIn[16] = {0, 1, 2, 3, 4, 5, 3, 5, 0, 1, 2, 4, 0, 0, 1, 1};
  for (int i = 0; i < 16; i++) EXPECT_EQ(sl[i], sl[standIn[i]]) << i;
  // The pictures follow one another in memory: slot 0 takes 12 columns by 3 rows, so slot 1 begins
  // 36 pixels later.
  EXPECT_EQ(sl[1], sl[0] + 12 * 3);
  // Front halves arrive column by column and are kept as L / 2 rows of w pixels.
  for (int p = 0; p < 5 * 6; p++) EXPECT_EQ(sl[2][p], Px(2, p)) << p;
  for (int p = 0; p < 5 * 2; p++) EXPECT_EQ(sl[5][p], Px(5, p)) << p;

  FzgRec* g = FindFzg(kSetA | 7);
  ASSERT_NE(g, nullptr);
  // With all optional flags set no slot is an alias. Px puts the slot number into the upper bits,
  // so a picture read into the wrong slot is noticed even where the sizes agree.
  for (int s2 = 0; s2 < 16; s2++) {
    int cols, rows;
    SlotDims(full, s2, &cols, &rows);
    for (int p = 0; p < cols * rows; p++) ASSERT_EQ(g->pics[0].slot[s2][p], Px(s2, p)) << s2 << " " << p;
  }
  // The second argument is the position in the set, not the vehicle index: position 1 holds
  // vehicle 7, and position 2 is past the end.
  EXPECT_EQ(GetFzgIdByIndex(kSetA, 1), kSetA | 7);
  EXPECT_EQ(GetFzgIdByIndex(kSetA, 2), 0u);
  EXPECT_EQ(FindFzg(kSetA | 4), nullptr);
}

TEST_F(Fzg, RecordValidation) {
  Veh v;
  Veh atEnd = v;  // marker starting at the vehicle's length
  // The default length is 8, so starts 0 to 7 are valid and start 8 is refused with 30. The marker
  // below starts in range but ends at 4 + 5 = 9, which gives 33.
  atEnd.marks = {{8, 5, 1}};
  Veh past = v;  // marker one pixel past the end
  past.marks = {{4, 5, 5}};
  Veh three = v;
  three.index = 3;
  const struct {
    const char* what;
    bool lib;
    uint32_t flags;
    int stringsDelta;
    std::vector<Veh> vehs;
    int rc;
  } kCases[] = {
      {"one string short", false, 1, -1, {v}, 24},
      {"one string more", false, 1, 1, {v}, 24},
      {"marker start = length", true, 1, 0, {atEnd}, 30},
      {"marker past the end", true, 1, 0, {past}, 33},
      {"index twice", true, 1, 0, {three, three}, 35},
      {"flag 0x8000 in the library", true, 0x8001, 0, {v}, 22},
      {"flag 0x8000 in a set-directory file", false, 0x8001, 0, {v}, 0},
      {"set flags 0", true, 0, 0, {v}, 21},
  };
  for (const auto& c : kCases) {
    SetSpec s{c.lib ? kSetA >> 4 : 4000u};
    s.lib = c.lib, s.flags = c.flags, s.stringsDelta = c.stringsDelta, s.vehs = c.vehs;
    const uint32_t id = c.lib ? kSetA : FZG_USER_SET;
    if (c.lib) Lib(FzgFileBytes({SetRecord(s)}));
    else SetFile(1, L"a.nfz", FzgFileBytes({SetRecord(s)}));
    const int32_t before = LiveBlocks();
    EXPECT_EQ(ReadFzgSatz(id, 0), c.rc) << c.what;
    if (c.rc == 0) {
      ASSERT_NE(FindFzgSatz(id), nullptr);
      // The file's 0x8001 arrives as 1: bit 0x8000 is accepted from a set-directory file but not
      // kept.
      EXPECT_EQ(FindFzgSatz(id)->flags, 1u) << c.what;
      const wchar_t* t[5];
      EXPECT_EQ(GetFzgTexte(id, t), 0);
      EXPECT_STREQ(t[0], L"Text");
      // The loaded set has to be released here, or the block count and the empty list checked
      // below would fail for the good case.
      UnloadFzgSatz(id, 0);
    }
    EXPECT_EQ(LiveBlocks(), before) << c.what;
    EXPECT_EQ(GetFzgSatzList(), nullptr) << c.what;
  }
}

TEST_F(Fzg, AlreadyLoadedIsNoFailure) {
  Lib(FzgFileBytes({SetRecord(SetSpec{kSetA >> 4})}));
  ASSERT_EQ(ReadFzgSatz(kSetA, 0), 0);
  EXPECT_EQ(ReadFzgSatz(kSetA, 0), 11);
  // ReadFzgSatz answers 11 for a set already in the list. LoadFzgSatz counts that as success, and
  // it also takes the id of a vehicle in the set.
  EXPECT_EQ(LoadFzgSatz(kSetA | 5, 0), 0);
  EXPECT_TRUE(gReports.empty());
}

TEST_F(Fzg, EveryTruncationFailsAndLeavesNothing) {
  Veh v;
  v.flags |= kRev | kDoors1;
  v.marks = {{1, 4, 2}};
  SetSpec s{4001};
  s.lib = false;
  s.vehs = {v};
  const std::vector<uint8_t> whole = FzgFileBytes({SetRecord(s)});
  const uint32_t id = FZG_USER_SET | 1 << 4;
  // Tries each length from 0 to one byte short, so the cut falls into every field in turn,
  // including the optional picture sections. The whole file is read last to show that only the
  // cuts caused the failures.
  for (size_t n = 0; n < whole.size(); n++) {
    SetFile(1, L"t.nfz", std::vector<uint8_t>(whole.begin(), whole.begin() + n));
    const int32_t before = LiveBlocks();
    EXPECT_NE(ReadFzgSatz(id, 0), 0) << n;
    EXPECT_EQ(LiveBlocks(), before) << n;
    EXPECT_EQ(GetFzgSatzList(), nullptr) << n;
  }
  SetFile(1, L"t.nfz", whole);
  EXPECT_EQ(ReadFzgSatz(id, 0), 0);
}

TEST_F(Fzg, PackedSectionLongerThanTheFileIsRefused) {
  SetSpec s{kSetA >> 4};
  std::vector<uint8_t> rec = SetRecord(s);
  // The first section's word count sits after the vehicle's fixed fields and its five text numbers.
  const size_t at = 2 + 2 + 4 + 4 + 1 + 8 + 4 + 4 + 1 + 20;
  // The count becomes 0x3FFFFFFF, low byte first. Multiplied by four bytes it is 0xFFFFFFFC, which
  // is -4 as a signed 32-bit number, so a size check made after such a multiplication would let it
  // pass.
  rec[at] = 0xFF, rec[at + 1] = 0xFF, rec[at + 2] = 0xFF, rec[at + 3] = 0x3F;
  Lib(FzgFileBytes({rec}));
  EXPECT_EQ(ReadFzgSatz(kSetA, 0), FZP_COUNT_LONG);
}

// A section that fails after the first ones were read leaves the picture block empty: the reader frees the
// pixels once, and the vehicle's own free must not reach that memory again, whoever holds it by then.
TEST_F(Fzg, FailedLaterSectionLeavesNoFreedPixelsBehind) {
  const Veh v;
  ByteOut o;
  WriteSections(o, v);
  for (int cut : {4, 40}) {  // inside the last section, inside an earlier one
    SCOPED_TRACE(cut);
    std::vector<uint8_t> bytes(o.b.begin(), o.b.end() - cut);
    // The set is built by hand so that the picture reader and FreeFzgSatz can be called one after
    // the other. Zeroing it makes every slot pointer null before the read.
    auto* set = (FzgSetRec*)MemAlloc((int32_t)sizeof(FzgSetRec));
    ASSERT_NE(set, nullptr);
    memset(set, 0, sizeof *set);
    set->id = kSetA, set->count = 1;
    FzgPics& pics = set->fzg[0].pics[0];
    FzgBytes in{bytes.data(), 0, (int32_t)bytes.size()};
    const int32_t before = LiveBlocks();
    EXPECT_NE(ReadFzgPictures(902, 0, &pics, nullptr, 0, 0, 0, 0, (int)v.d, (int)v.w, (int)v.h, (int)v.len, 1, &in),
              0);
    for (int s = 0; s < 16; s++) EXPECT_EQ(pics.slot[s], nullptr) << s;
    EXPECT_EQ(LiveBlocks(), before);
    // The heap may hand the freed pixels out again at once: to this block, which must survive the free.
    const int32_t pixels = 4 * (int32_t)(2 * v.len * v.h + 2 * v.w * (v.len / 2) + 2 * v.w * v.d);
    void* next = MemAlloc(pixels);
    ASSERT_NE(next, nullptr);
    FreeFzgSatz(set, 1);
    EXPECT_EQ(MemFree(next), 0);
    // `before` included the set record itself, which FreeFzgSatz releases too, hence one block
    // fewer.
    EXPECT_EQ(LiveBlocks(), before - 1);
  }
}

TEST_F(Fzg, ListOrderCacheAndUnload) {
  EXPECT_EQ(FindFzgSatz(1), nullptr);
  // Ids with bit 0x40000000 are answered without a loaded set: the length comes from the id
  // itself, 0x12 = 18. For an unknown ordinary id the flags are all ones and the length is 0.
  EXPECT_EQ(GetFzgLen(0x40000012), 18u);
  EXPECT_EQ(GetFzgFlags(0x40000012), 4096u);
  EXPECT_EQ(GetFzgFlags(0x12), 0xFFFFFFFFu);
  EXPECT_EQ(GetFzgLen(0x12), 0u);
  Lib(FzgFileBytes({SetRecord(SetSpec{kSetA >> 4}), SetRecord(SetSpec{kSetB >> 4}), SetRecord(SetSpec{kSetC >> 4})}));
  // Read in the order C, A, B on purpose: the list must still come out ascending, as the `next`
  // ids below show.
  ASSERT_EQ(ReadFzgSatz(kSetC, 0), 0);
  ASSERT_EQ(ReadFzgSatz(kSetA, 0), 0);
  ASSERT_EQ(ReadFzgSatz(kSetB, 0), 0);
  int count = 0;
  uint32_t next = 0;
  wchar_t name[33];
  ASSERT_EQ(GetFzgSatzInfo(kSetA, &count, &next, name), 1);
  EXPECT_EQ(next, kSetB);
  EXPECT_EQ(wcslen(name), 32u);
  ASSERT_EQ(GetFzgSatzInfo(kSetB, &count, &next, name), 1);
  EXPECT_EQ(next, kSetC);
  EXPECT_EQ(UnloadFzgSatz(kSetB, 1), 0);
  EXPECT_EQ(FindFzgSatz(kSetB), nullptr);
  EXPECT_EQ(UnloadFzgSatz(kSetB, 1), 1);
  // A set read at the head is first even with the largest id.
  Lib(FzgFileBytes({SetRecord(SetSpec{0x999})}));
  ASSERT_EQ(ReadFzgSatz(0x9990, 1), 0);
  EXPECT_EQ(GetFirstFzgSatz(), 0x9990u);
  int sets = 0;
  // The new set, A and C. Overwriting the library file does not affect sets already loaded.
  EXPECT_EQ(CountFzgSaetze(&sets, nullptr, nullptr), 3);
  EXPECT_EQ(sets, 3);
  // The cache answered kSetA before; after an unload it must not.
  EXPECT_NE(FindFzgSatz(kSetA), nullptr);
  EXPECT_EQ(UnloadFzgSatz(kSetA, 0), 0);
  EXPECT_EQ(FindFzgSatz(kSetA), nullptr);
  EXPECT_EQ(FindFzg(kSetA), nullptr);
}

TEST_F(Fzg, LoadReportsOncePerFile) {
  SetSpec bad{4000};
  bad.lib = false, bad.stringsDelta = -1;
  SetSpec bad2 = bad;
  bad2.key = 4001;
  SetFile(1, L"a.nfz", FzgFileBytes({SetRecord(bad), SetRecord(bad2)}));
  EXPECT_EQ(LoadFzgSatz(FZG_USER_SET | 3, 0), 2);
  // The second set of the same file fails as well and returns the same 2, but adds no report.
  EXPECT_EQ(LoadFzgSatz(FZG_USER_SET | 1 << 4, 0), 2);
  ASSERT_EQ(gReports.size(), 1u);
  EXPECT_EQ(gReports[0].textId, 5502u);
  EXPECT_EQ(gReports[0].help, 50623);
  EXPECT_EQ(gReportFiles[0], L"00: \"a.nfz\"");
  // The library is reported every time; the answer 120 silences every later report.
  EXPECT_EQ(LoadFzgSatz(kSetA, 0), 1);
  // The answer takes effect after the report that returns it: the next failure is still reported,
  // the one after it is not. With the set file's report and the first library report that makes
  // three.
  gReportAnswer = 1;
  EXPECT_EQ(LoadFzgSatz(kSetA, 0), 1);
  EXPECT_EQ(LoadFzgSatz(kSetA, 0), 1);
  ASSERT_EQ(gReports.size(), 3u);
  EXPECT_EQ(gReports[1].textId, 5503u);
  EXPECT_EQ(gReportFiles[1], L"");
}

TEST_F(Fzg, EnumerationSkipsHiddenSets) {
  SetSpec a{kSetA >> 4}, b{kSetB >> 4}, c{kSetC >> 4};
  b.flags = 1 | FZGS_HIDDEN;
  c.flags = 2;
  Lib(FzgFileBytes({SetRecord(a), SetRecord(b), SetRecord(c)}));
  uint32_t id = 0, next = 0;
  wchar_t name[33];
  EXPECT_EQ(EnumFzgBib(&id, name, 4, 1, &next, 0), 4);
  id = 0;
  ASSERT_EQ(EnumFzgBib(&id, name, 3, 0, &next, 0), 0);
  EXPECT_EQ(id, kSetA);
  // `next` may name a hidden set. Asking for it then moves on to the next listed one, so callers
  // must read `id` back after each call.
  EXPECT_EQ(next, kSetB);
  id = next;
  ASSERT_EQ(EnumFzgBib(&id, name, 3, 0, &next, 0), 0);
  EXPECT_EQ(id, kSetC);
  EXPECT_EQ(next, 0u);
  id = kSetB;
  ASSERT_EQ(EnumFzgBib(&id, name, 3, 1, &next, 0), 0);
  EXPECT_EQ(id, kSetB);
  // A set-directory file gives user ids and the set's own name.
  SetSpec u{4002};
  u.lib = false;
  SetFile(2, L"b.nfz", FzgFileBytes({SetRecord(u)}));
  id = 0;
  ASSERT_EQ(EnumFzgBib(&id, name, 1, 0, &next, 2), 0);
  // The set number is 12: 10 for the second file plus 2 for key 4002, where file 1 with key 4000
  // starts at 0.
  EXPECT_EQ(id, FZG_USER_SET | 12u << 4);
  EXPECT_EQ(std::wstring(name), std::wstring(L"Set name") + std::wstring(24, L' '));
  EXPECT_EQ(EnumFzgBib(&id, name, 1, 0, &next, 101), 1);
  EXPECT_EQ(EnumFzgBib(&id, name, 1, 0, &next, 3), 5);
}

TEST_F(Fzg, OldIdsTranslate) {
  EXPECT_EQ(MapOldFzgId(FZG_USER_SET | 0x25), FZG_USER_SET | 0x25);
  // Results 5 to 7 are failure codes, not ids. With no library file present the answer is 7.
  EXPECT_EQ(MapOldFzgId(0x3), 7u);
  EXPECT_EQ(MapOldFzgId(0x12345), 7u);
  Lib(FzgFileBytes({TranslationRecord(5, {0x12300, 0x12301, 0x45607}), SetRecord(SetSpec{kSetA >> 4})}));
  // 0x52 is entry 2 of record 5, the third id. Entry 3 is past the end and gives 6, and a record
  // that is not there gives 5.
  EXPECT_EQ(MapOldFzgId(0x52), 0x45607u);
  EXPECT_EQ(MapOldFzgId(0x53), 6u);
  EXPECT_EQ(MapOldFzgId(0x62), 5u);
  EXPECT_EQ(MapOldFzgId(0x1232), 6u);  // a set record, no translation
}

TEST(FzgPadTab, MovesTheTextAfterATabToTheRightEdge) {
  wchar_t f[33];
  // The field is 32 wide: 4 letters, the tab, 2 digits and 25 blanks. Tab and trailing blanks
  // become the 26 blanks in the middle, so the width stays the same.
  std::wstring in = std::wstring(L"Name\t12") + std::wstring(25, L' ');
  wcscpy(f, in.c_str());
  PadTabW(f);
  EXPECT_EQ(std::wstring(f), std::wstring(L"Name") + std::wstring(26, L' ') + L"12");
}

}  // namespace
