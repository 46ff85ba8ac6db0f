// Symbol picture files: the name grammar, bundles and per-symbol folders.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../platform/file_fixture.h"
#include "../support/boxprobe.h"
#include "files/datafiles.h"
#include "graphics/grafik.h"
#include "graphics/symcode.h"
#include "graphics/symfile.h"
#include "graphics/sympic.h"
#include "graphics/symtab.h"
#include "graphics/userbank.h"
#include "gzg_image.h"
#include "platform/files.h"
#include "platform/mem.h"

namespace {

// The five words are written twice, in the index entry and again at the head of the section. In e2
// the high half selects the class and the low half the block.
struct Section {
  uint32_t e0, e1, e2, e3, e4;
  std::vector<uint8_t> image;
};

/** A bundle: header, index (each entry's distance to its own section), end entry, sections. */
std::vector<uint8_t> BuildBundle(const char* magic, int zoom, const std::vector<Section>& secs) {
  static const char kText[] = "test bundle\r\n\x1A";
  // The string's closing zero is left out, so the text takes 14 bytes. With the three magic
  // letters and the zoom digit the index starts at byte 18, a position the bounds test relies on.
  std::vector<uint8_t> o(kText, kText + sizeof kText - 1);
  for (int i = 0; i < 3; ++i) o.push_back((uint8_t)magic[i]);
  o.push_back((uint8_t)('0' + zoom));
  // An index entry is six 32-bit words, 24 bytes; the extra one is the end entry.
  const size_t indexStart = o.size(), indexEnd = indexStart + 24 * (secs.size() + 1);
  size_t at = indexEnd;
  for (size_t i = 0; i < secs.size(); ++i) {
    const Section& s = secs[i];
    for (uint32_t v : {s.e0, s.e1, s.e2, s.e3, s.e4}) PutU32(o, v);
    // The distance counts from the end of the entry, not from the start of the file. With two
    // sections the index ends at 18 + 72 = 90 and the first entry at 42, so its distance is 48.
    PutU32(o, (uint32_t)(at - (indexStart + 24 * (i + 1))));
    // 28 bytes are the section's seven header words: the five from the index, the image size and a
    // zero.
    at += 28 + s.image.size();
  }
  for (int i = 0; i < 6; ++i) PutU32(o, 0xFFFFFFFF);
  // The sections must follow in index order without gaps, because the distances above were
  // computed on that layout.
  for (const Section& s : secs) {
    for (uint32_t v : {s.e0, s.e1, s.e2, s.e3, s.e4, (uint32_t)s.image.size(), 0u}) PutU32(o, v);
    o.insert(o.end(), s.image.begin(), s.image.end());
  }
  return o;
}

// The part grows with the zoom, 32 by 16 at zoom 1 and 64 by 32 at zoom 2, so an image fits the
// zoom it is built for.
std::vector<uint8_t> Image(int zoom = 1, uint32_t seed = 0) {
  GzgSpec s;
  s.zoom = zoom;
  s.parts.push_back(DistinctPart(1, 0, 0, 32 * zoom, 16 * zoom, seed));
  return BuildGzg(s);
}

bool Filled(uint32_t code, int state) {
  // Codes from 14600 up go to GrSymCodeToIndex, as SymCodeToIndex has no slot beyond 14599. A code
  // without a slot counts as not filled. Alternative pictures have slots of their own, which this
  // does not look at.
  const int slot = code >= 14600 ? GrSymCodeToIndex(code) : SymCodeToIndex(code, state);
  return slot >= 0 && SymTab[slot] != nullptr;
}

/** The filled slots with the variants and blocks that have a zoom-1 picture. */
std::set<std::vector<int>> Contents() {
  std::set<std::vector<int>> out;
  for (int slot = 0; slot < SYMTAB_SLOTS; ++slot) {
    // Each entry is {slot, variant, block}, so two ways of loading can be compared as whole sets.
    const SymRec* r = SymTab[slot];
    if (!r) continue;
    for (int v = 0; v < r->variantCount; ++v)
      for (int b = 0; b < SYM_BLOCKS; ++b)
        if (r->variants[v].blocks[b].pic[0][0]) out.insert({slot, v, b});
  }
  return out;
}

/** Program and layout folders of their own, the layout's tables and an empty symbol table. */
class SymFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder paths are global, so they are saved before being replaced and TearDown puts them
    // back.
    GetDirPath(DIR_PROGRAM, savedProg_, FILE_PATH_MAX);
    GetDirPath(DIR_LAYOUTS, savedLayouts_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, tmp_.dir().c_str());
    CreateDirectoryW(tmp_.Path(L"layouts").c_str(), nullptr);
    SetDirPath(DIR_LAYOUTS, tmp_.Path(L"layouts\\").c_str());
    for (const wchar_t* d : {L"zoom1m", L"zoom1f", L"zoom1g", L"zoom2f"})
      CreateDirectoryW(tmp_.Path(d).c_str(), nullptr);
    ClearDataFileTables();
    // Numbers here count from 1 and cover 90 codes each: set 3 starts at 12800 + 2 * 90 = 12980
    // and bank 2 at 55552 + 90 = 55642. Tests that need another set or bank name it themselves.
    SetGrSymFile(3, L"myset.uz1");
    SetUserSymFile(2, L"bank.uzg");
    SetUserElemFile(1, L"el1.uz1");
    SetUserElemFile(60, L"el60.uz1");
    ASSERT_EQ(AllocSymTab(), 0);
  }
  void TearDown() override {
    // A test may have replaced the table on the way; FreeSymTab releases whichever one is current.
    FreeSymTab();
    ClearDataFileTables();
    SetDirPath(DIR_PROGRAM, savedProg_);
    SetDirPath(DIR_LAYOUTS, savedLayouts_);
  }
  void Put(const std::wstring& name, const std::vector<uint8_t>& bytes) { tmp_.Put(name, bytes); }
  // File -1 stands for the program's own bundle, 0 and up for a layout file.
  int Bundle(const std::vector<uint8_t>& b, int zoom, int file, int setFlag = 0, int userElem = 0, int alt = 0) {
    return LoadSymBundle(b.data(), (int32_t)b.size(), zoom, file, setFlag, userElem, alt);
  }

  TempFolder tmp_;
  wchar_t savedProg_[FILE_PATH_MAX], savedLayouts_[FILE_PATH_MAX];
};

TEST_F(SymFile, NameGrammarBothWays) {
  // The kind selects the parser's flags: SET, BANK and ELEM are names of layout files, and ELEM
  // and SET each raise one more flag. The same name can thus fail differently, as other-05-00a.gz1
  // does with 28, 27 and 26.
  enum { P = 0, SET = 1, BANK = 2, ELEM = 3 };
  static const struct {
    const wchar_t* name;
    int kind, result;
    uint32_t code;
    int state, block, variant, alt, zoom;
    bool roundTrip;
  } kCases[] = {
      {L"s123-005a.gz1", P, 0, 123, 5, 1, 0, 0, 1, true},
      {L"m02-017-000a.gz1", P, 0, 1041, 0, 1, 0, 1, 1, true},
      {L"049408-03a.gz1", P, 0, 49408, 0, 1, 3, 0, 1, true},
      {L"myset-05-00a.gz2", SET, 0, 12985, 0, 1, 0, 0, 2, true},
      {L"bank-05-07b.gz4", BANK, 0, 55552 + 90 + 5, 0, 2, 7, 0, 4, true},  // found as bank.uzg
      {L"el60-05-00a.gz1", ELEM, 0, 405, 6 * 60 - 192, 1, 0, 0, 1, true},
      {L"el1-17-00a.gz1", ELEM, 0, 441, 6 + 3 + 66, 1, 0, 0, 1, true},
      {L"t300-002c.gz1", P, 0, 0x1000 + 300, 2, 3, 0, 0, 1, false},
      {L"s392-000.gz1", P, 0, 392, 0, 0, 0, 0, 1, false},  // a type-10 signal element takes no block
      {L"S123-005A.GZ1", P, 0, 123, 5, 1, 0, 0, 1, false},  // the folder may give upper case
      {L"s123", P, 30},
      {L"s123-005a.gz3", P, 31},
      {L"myset-90-00a.gz1", SET, 14},
      {L"m02-017-001a.gz1", P, 7},
      {L"s123-005.gz1", P, 40},
      {L"myset-05-00.gz1", SET, 40},
      {L"", P, 1},
      {L"x12-3a.gz1", P, 2},
      {L"myset05a.gz1", SET, 25},
      {L"s.gz1", P, 3},
      {L"m02x017-000a.gz1", P, 4},
      {L"070000-00a.gz1", P, 13},
      {L"s123-99999999a.gz1", P, 6},
      {L"s123-005ax.gz1", P, 20},
      {L"other-05-00a.gz1", SET, 28},
      {L"other-05-00a.gz1", BANK, 27},
      {L"other-05-00a.gz1", ELEM, 26},
      {L"m02-017-000b.gz1", P, 8},
      {L"m01-600-000a.gz1", P, 9},
      {L"m29-000-000a.gz1", P, 10},
      {L"049408-100a.gz1", P, 15},
      {L"s392-000b.gz1", P, 39},
  };
  // Two codes worked out: m02-017 is 2 * 512 + 17 = 1041, and myset-05 is entry 5 of set 3, 12980
  // + 5 = 12985.
  for (const auto& c : kCases) {
    int alt = -1, zoom = -1, variant = -1, block = -1, state = -1;
    uint32_t code = 0;
    const int r = ParseSymGrafikName(c.name, c.kind != P, c.kind == ELEM, &alt, &zoom, &variant, &block, &state, &code,
                                     c.kind == SET);
    EXPECT_EQ(r, c.result) << c.name;
    // The outputs are compared only after a successful parse; rows that expect an error leave the
    // remaining columns at zero.
    if (r || c.result) continue;
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(state, c.state) << c.name;
    EXPECT_EQ(block, c.block) << c.name;
    EXPECT_EQ(variant, c.variant) << c.name;
    EXPECT_EQ(alt, c.alt) << c.name;
    EXPECT_EQ(zoom, c.zoom) << c.name;
    // Some accepted names are not the form the maker writes, such as upper case or a missing block
    // letter, so they are only parsed.
    if (!c.roundTrip) continue;
    wchar_t back[FILE_PATH_MAX];
    // The maker returns 0 for a program name and 1 for one built on a layout file's name.
    EXPECT_EQ(MakeSymGrafikName(code, state, block, alt, zoom, back, variant), c.kind == P ? 0 : 1) << c.name;
    EXPECT_STREQ(back, c.name);
  }
}

TEST_F(SymFile, MakeNameWithoutDataFileOrZoom) {
  wchar_t name[FILE_PATH_MAX];
  // 13257 is entry 7 of set 6. With no file name to use, the set's number counted from zero, 005,
  // takes its place; the name is still written although the result is 3.
  EXPECT_EQ(MakeSymGrafikName(12800 + 90 * 5 + 7, 0, 2, 0, 1, name, 0), 3);  // set 6 has no name
  EXPECT_STREQ(name, L"005-07-00b.gz1");
  // Zoom 0 leaves the extension off.
  EXPECT_EQ(MakeSymGrafikName(123 | 0x4000, 5, 3, 0, 0, name, 0), 0);  // the flag goes; type 0 is always 'a'
  EXPECT_STREQ(name, L"s123-005a");
  EXPECT_EQ(MakeSymGrafikName(70000, 0, 1, 0, 1, name, 0), 2);
  EXPECT_EQ(MakeSymGrafikName(123, 0, 1, 0, 3, name, 0), 2);
}

TEST_F(SymFile, SymDirIds) {
  // The last two arguments are the zoom and the alternative flag.
  EXPECT_EQ(GetSymDirId(123, 0, 1, 0), 22);
  EXPECT_EQ(GetSymDirId(123, 0, 2, 1), 25);
  EXPECT_EQ(GetSymDirId(49408, 0, 4, 0), 31);
  // With the second argument set the answer is 2 whatever the zoom, even 7. 60000 gives 2 without
  // it, as it lies in the bank codes from 55552 up.
  EXPECT_EQ(GetSymDirId(123, 1, 7, 0), 2);
  EXPECT_EQ(GetSymDirId(60000, 0, 1, 0), 2);
  // 100 is the answer for a code or a zoom that has no folder.
  EXPECT_EQ(GetSymDirId(70000, 0, 1, 0), 100);
  EXPECT_EQ(GetSymDirId(123, 0, 3, 0), 100);
}

TEST_F(SymFile, BundleEndsAndBounds) {
  const std::vector<uint8_t> empty = BuildBundle("GZX", 1, {});
  EXPECT_EQ(Bundle(empty, 1, -1), 0);
  EXPECT_TRUE(Contents().empty());

  const std::vector<uint8_t> two = BuildBundle("GZX", 1, {{0xC100, 0, 0, 0, 1, Image()}, {0xC101, 0, 0, 0, 1, Image()}});
  // The bounds are checked entry by entry, so the first picture is already in the table when the
  // second one fails.
  std::vector<uint8_t> cut(two.begin(), two.end() - 5);  // the second image runs past the end
  EXPECT_EQ(Bundle(cut, 1, -1), 9);
  EXPECT_TRUE(Filled(0xC100, 0));
  EXPECT_FALSE(Filled(0xC101, 0));
  std::vector<uint8_t> distant = two;
  // The distance is the last word of the 24-byte entry, and its top byte is byte 23, counted from
  // the index start at 18.
  distant[18 + 23] = 0x7F;  // top byte of the first entry's distance: far beyond the end
  EXPECT_EQ(Bundle(distant, 1, -1), 9);
  // 22 bytes hold the header and just four bytes of the first entry, so the index itself is cut
  // short.
  std::vector<uint8_t> shortIndex(two.begin(), two.begin() + 22);
  EXPECT_EQ(Bundle(shortIndex, 1, -1), 9);

  // Program bundles carry GZX and layout bundles UZX. A wrong magic or zoom digit gives 4, while
  // arguments that make no sense give -1 before the content matters.
  EXPECT_EQ(Bundle(two, 1, 0), 4);   // a program bundle read as a layout's
  EXPECT_EQ(Bundle(two, 2, -1), 4);  // zoom digit 1 read as zoom 2
  // Element graphics belong to a layout file, so the element flag does not go with file -1.
  EXPECT_EQ(Bundle(two, 1, -1, 0, 1), -1);
  EXPECT_EQ(Bundle(two, 3, -1), -1);
  EXPECT_EQ(LoadSymBundle(nullptr, 10, 1, -1, 0, 0, 0), -1);
}

int32_t LiveBlocks() {
  int32_t n = 0;
  MemStatus(nullptr, nullptr, nullptr, nullptr, &n, nullptr);
  return n;
}

TEST_F(SymFile, BundleCodeClassHalf) {
  // High half 3 adds 7168 and, the stop being no signal element, the block from the low half is dropped.
  const auto b = BuildBundle("GZX", 1, {{264, 0, 0x00030003, 0, 0, Image()}, {265, 0, 0x00050000, 0, 1, Image()},
                                         {266, 0, 0x00000007, 0, 1, Image()}});
  // Entries with an unusable class or block are passed over without making the load fail.
  EXPECT_EQ(Bundle(b, 1, -1), 0);
  EXPECT_TRUE(Filled(264 + 7168, 0));
  EXPECT_FALSE(Filled(264, 0));
  EXPECT_FALSE(Filled(265, 0));  // high half 5: skipped
  EXPECT_FALSE(Filled(265 + 8192, 0));
  EXPECT_FALSE(Filled(266, 0));  // block 7: skipped
}

TEST_F(SymFile, BundleWorkBuffersFreedOnEveryReturn) {
  const auto empty = BuildBundle("GZX", 1, {});
  const auto one = BuildBundle("GZX", 1, {{0xC100, 0, 0, 0, 1, Image()}});
  const std::vector<uint8_t> cut(one.begin(), one.end() - 1);
  // Neither bundle gets a picture into the table, one being empty and the other cut inside its
  // only image. The block count must therefore come back to exactly this value; a kept picture
  // would raise it.
  const int32_t before = LiveBlocks();
  EXPECT_EQ(Bundle(empty, 1, -1), 0);
  EXPECT_EQ(Bundle(cut, 1, -1), 9);
  EXPECT_EQ(LiveBlocks(), before);
}

TEST_F(SymFile, FailingImageKeepsTheOnesBefore) {
  std::vector<uint8_t> bad = Image();
  // The two sizes are equal, so this changes byte 15 of the image.
  bad[bad.size() - Image().size() + 15] = 'X';  // "GZG" spoiled
  const auto b = BuildBundle("GZX", 1, {{0xC100, 0, 0, 0, 1, Image()}, {0xC101, 0, 0, 0, 1, bad},
                                         {0xC102, 0, 0, 0, 1, Image()}});
  // The watcher has to be running before the load, which is what raises the box.
  BoxWatcher boxes;
  EXPECT_EQ(Bundle(b, 1, -1), 4);
  ASSERT_TRUE(WaitFor([&] { return !boxes.Seen().empty(); }));
  EXPECT_NE(boxes.Seen()[0].title.find(L"621"), std::wstring::npos);
  // The box names the symbol by its decimal code padded to six digits: 0xC101 is 49409.
  EXPECT_NE(boxes.Seen()[0].text.find(L"049409"), std::wstring::npos);
  EXPECT_TRUE(Filled(0xC100, 0));
  EXPECT_FALSE(Filled(0xC101, 0));
  // This image is sound, but loading stops at the damaged one before it.
  EXPECT_FALSE(Filled(0xC102, 0));
}

/** Whether the symbol's variant (0 for layout codes, else the state's) has a zoom-1 picture in a block. */
bool HasPicture(uint32_t code, int state) {
  const int slot = code >= 14600 ? GrSymCodeToIndex(code) : SymCodeToIndex(code, state);
  const SymRec* r = slot >= 0 ? SymTab[slot] : nullptr;
  // Codes from 12800 up have no state variants here, so variant 0 is used. The variant is checked
  // against the record's count before it is used as an index.
  const int v = code >= 12800 ? 0 : GetSymVariant(code, state, nullptr);
  if (!r || v < 0 || v >= r->variantCount) return false;
  for (int b = 0; b < SYM_BLOCKS; ++b)
    if (r->variants[v].blocks[b].pic[0][0]) return true;
  return false;
}

// The hooks are plain function pointers that cannot capture anything, so the recorders write to
// globals.
std::vector<int> gNoteBoxes;
int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  // The help id is 50000 plus the note number, so note 621 arrives as 50621. Returning MSG_OK
  // answers the box at once and the load goes on.
  gNoteBoxes.push_back(helpId - 50000);
  return MSG_OK;
}
std::vector<int> gDataNotes;
int RecordDataNote(MsgNo number, uint32_t, const wchar_t*) {
  gDataNotes.push_back(number);
  return 0;
}

// A damaged picture stops its own bundle and a damaged per-symbol file fails alone: the set, bank or element
// file keeps every picture that loaded, each damaged one gets note 621. A file of which nothing loads is
// defective (note 282), not missing (287).
TEST_F(SymFile, DamagedPictureLosesOnlyItselfAndTheRestOfItsBundle) {
  std::vector<uint8_t> bad = Image();
  bad[15] = 'X';  // "GZG" spoiled
  // The fixture names only bank 2. SetUserSymFile counts from 1 while LoadUserBank counts from 0,
  // so 4 here and 3 below are the same bank, starting at 55552 + 270.
  SetUserSymFile(4, L"bank4.uz1");
  SetMsgBoxHooks(RecordBox, nullptr);
  SetDataFileNoteHook(RecordDataNote);
  const struct {
    const wchar_t* stem;
    int (*load)();
    uint32_t (*code)(uint32_t index);
    int state;
  } kFiles[] = {
      {L"myset", [] { return LoadGrSymSet(3, L"myset.uz1"); }, [](uint32_t i) { return 12980 + i; }, 0},
      {L"bank4", [] { return LoadUserBank(3, L"bank4.uz1"); }, [](uint32_t i) { return 55552 + 270 + i; }, 0},
      {L"el1", [] { return LoadUserElemSet(1, L"el1.uz1"); }, [](uint32_t i) { return 440 + i; }, 72},
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(f.stem)));
    const std::wstring layout = L"layouts\\" + std::wstring(f.stem);
    // Entry 6 is a good image placed after the damaged 5, to show that it is lost with the rest of
    // the bundle.
    Put(layout + L".uz1", BuildBundle("UZX", 1, {{4, 0, 0, 0, 1, Image()}, {5, 0, 0, 0, 1, bad},
                                                 {6, 0, 0, 0, 1, Image()}}));
    Put(layout + L"-07-00a.gz1", Image());
    Put(layout + L"-08-00a.gz1", bad);
    gNoteBoxes.clear();
    EXPECT_EQ(f.load(), 0);
    // One note is for entry 5 of the bundle, the other for the separate file 08. Entry 6 gets
    // none, as it was never tried.
    EXPECT_EQ(gNoteBoxes, (std::vector<int>{621, 621}));
    const bool kept[5] = {true, false, false, true, false};  // index 4..8
    for (uint32_t i = 4; i <= 8; ++i) EXPECT_EQ(HasPicture(f.code(i), f.state), kept[i - 4]) << i;
    // Nothing of it loads: the file is there, but defective.
    Put(layout + L".uz1", BuildBundle("UZX", 1, {{4, 0, 0, 0, 1, bad}, {6, 0, 0, 0, 1, Image()}}));
    // File 07 would still load and make the result a success, so it has to go. What remains is a
    // bundle that fails at its first entry and the damaged file 08.
    DeleteFileW(tmp_.Path(layout + L"-07-00a.gz1").c_str());
    EXPECT_EQ(f.load(), UB_BAD_FILE);
    // Entries 4 and 7 were filled by the load before, so this also checks that a failed reload
    // leaves no old pictures behind.
    for (uint32_t i = 4; i <= 8; ++i) EXPECT_FALSE(HasPicture(f.code(i), f.state)) << i;
  }
  // Through the layout's data files: the defective set is named defective, not missing.
  gDataNotes.clear();
  // The loop left the defective myset.uz1 in place. LoadDataFiles still returns 0; the defect
  // shows only in the recorded note.
  EXPECT_EQ(LoadDataFiles(3, 1), 0);
  EXPECT_EQ(gDataNotes, std::vector<int>{282});
  // One good picture ahead of the damaged one is enough for the file to count as loaded, so no
  // data-file note is expected.
  Put(L"layouts\\myset.uz1", BuildBundle("UZX", 1, {{4, 0, 0, 0, 1, Image()}, {5, 0, 0, 0, 1, bad}}));
  gDataNotes.clear();
  EXPECT_EQ(LoadDataFiles(3, 1), 0);
  EXPECT_TRUE(gDataNotes.empty());
  EXPECT_TRUE(HasPicture(12984, 0));
  // The hooks outlast the fixture, so they are removed here or later tests would go on recording.
  SetDataFileNoteHook(nullptr);
  SetMsgBoxHooks(nullptr, nullptr);
}

TEST_F(SymFile, FolderPassesOverOtherZoomsAndAlternatives) {
  Put(L"zoom1f\\s123-005a.gz1", Image());
  Put(L"zoom1f\\m02-017-000a.gz1", Image());  // an alternative picture in the wrong folder
  Put(L"zoom1f\\readme.gz1", Image());
  Put(L"zoom2f\\s124-005a.gz1", Image());     // a zoom-1 name in the zoom-2 folder
  Put(L"zoom2f\\s125-005a.gz2", Image(1));     // zoom-1 image under a zoom-2 name: fails
  // The alternative picture and readme.gz1 are passed over without an error, because neither is a
  // name that belongs in this folder.
  EXPECT_EQ(LoadSymGrafikDir(1, 1, 0, -1, 0, 0), 0);
  EXPECT_TRUE(Filled(123, 5));
  EXPECT_EQ(SymTab[SymCodeToIndexAlt(1041)], nullptr);
  {
    BoxWatcher boxes;
    // s124 is passed over for its zoom, whereas s125 has the right name and fails on its content,
    // which gives -3.
    EXPECT_EQ(LoadSymGrafikDir(2, 1, 0, -1, 0, 0), -3);
    ASSERT_TRUE(WaitFor([&] { return !boxes.Seen().empty(); }));
  }
  EXPECT_FALSE(Filled(124, 5));
  // -2 means that no fitting file was found: zoom1m exists but is still empty.
  EXPECT_EQ(LoadSymGrafikDir(1, 0, 1, -1, 0, 0), -2);
  Put(L"zoom1m\\m02-017-000a.gz1", Image());
  EXPECT_EQ(LoadSymGrafikDir(1, 0, 1, -1, 0, 0), 0);
  EXPECT_NE(SymTab[SymCodeToIndexAlt(1041)], nullptr);
  EXPECT_EQ(LoadSymGrafikDir(1, 1, 0, 0, 0, 0), -1);
}

TEST_F(SymFile, ProgramAndLayoutInLoadOrder) {
  Put(L"zorv.fx1", BuildBundle("GZX", 1, {{0xC100, 0, 0, 0, 1, Image()}}));
  Put(L"zoom1g\\049408-03a.gz1", Image());
  Put(L"layouts\\myset.uz2", BuildBundle("UZX", 2, {{4, 0, 0, 0, 1, Image(2)}}));
  Put(L"layouts\\myset-05-00a.gz2", Image(2));
  Put(L"layouts\\myset-extra-06-00a.gz2", Image(2));  // set 4's, whose name begins alike
  // Set 4 must be registered under the longer name, so that its file has an owner and is not
  // simply unknown when set 3 is loaded.
  SetGrSymFile(4, L"myset-extra.uz1");
  EXPECT_EQ(LoadSymGrafiken(1, -1, 0, 0, 0), 0);
  EXPECT_TRUE(Filled(0xC100, 0));
  // The only picture is variant 3, and the count runs from variant 0, hence 4.
  EXPECT_EQ(GetSymVariantCount(49408), 4);
  // The file number counts from 0 here, so 2 is set 3. Entry 4 comes from the bundle and entry 5
  // from the separate file.
  EXPECT_EQ(LoadSymGrafiken(2, 2, 0, 1, 0), 0);
  EXPECT_TRUE(Filled(12980 + 4, 0));
  EXPECT_TRUE(Filled(12985, 0));
  // Entry 6 must turn up neither in set 3, by matching the start of the name, nor in set 4 at
  // 12800 + 270 + 6, since only set 3 was asked for.
  EXPECT_FALSE(Filled(12986, 0));
  EXPECT_FALSE(Filled(12800 + 270 + 6, 0));
  EXPECT_EQ(LoadSymGrafiken(2, 4, 0, 1, 0), 5);  // set 5 has no name
  EXPECT_EQ(LoadSymGrafiken(1, 1, 0, 0, 0), 5);  // bank 2 has no files
}

/** Blocks holding a picture of zoom index zi (0, 1, 2 for zoom 1, 2, 4). */
int PicsAt(int zi) {
  int n = 0;
  for (int slot = 0; slot < SYMTAB_SLOTS; ++slot) {
    const SymRec* r = SymTab[slot];
    if (!r) continue;
    // Parts are counted one by one. The images used here have a single part, so the sum equals the
    // number of pictures.
    for (int v = 0; v < r->variantCount; ++v)
      for (int b = 0; b < SYM_BLOCKS; ++b)
        for (int p = 0; p < SYM_PARTS; ++p) n += r->variants[v].blocks[b].pic[p][zi] != nullptr;
  }
  return n;
}

// Sets and element graphics loaded by the data-file loaders follow the loaded zoom level both ways, and a
// set loaded while zoom 2 is up arrives with its zoom-2 pictures.
TEST_F(SymFile, LoadedSetsFollowTheZoomLevel) {
  // The zoom level is global, so the test starts from a known one.
  ASSERT_EQ(SetMaxZoom(1, 0), 0);
  for (int z : {1, 2, 4})
    Put(L"layouts\\myset.uz" + std::to_wstring(z), BuildBundle("UZX", z, {{4, 0, 0, 0, 1, Image(z)}}));
  ASSERT_EQ(LoadGrSymSet(3, L"myset.uz1"), 0);
  EXPECT_EQ(PicsAt(0), 1);
  // The zoom-2 file is there already, but only the levels in use are loaded.
  EXPECT_EQ(PicsAt(1), 0);
  EXPECT_EQ(SetMaxZoom(2, 0), 0);
  EXPECT_EQ(PicsAt(1), 1);
  EXPECT_EQ(PicsAt(2), 0);
  EXPECT_EQ(SetMaxZoom(4, 0), 0);
  EXPECT_EQ(PicsAt(2), 1);
  // Going down frees the zoom-2 and zoom-4 pictures and must leave the zoom-1 picture alone.
  EXPECT_EQ(SetMaxZoom(1, 0), 0);
  EXPECT_EQ(PicsAt(0), 1);
  EXPECT_EQ(PicsAt(1) + PicsAt(2), 0);
  EXPECT_EQ(SetMaxZoom(2, 0), 0);
  for (int z : {1, 2}) Put(L"layouts\\el1.uz" + std::to_wstring(z), BuildBundle("UZX", z, {{5, 0, 0, 0, 1, Image(z)}}));
  ASSERT_EQ(LoadUserElemSet(1, L"el1.uz1"), 0);
  // One picture is the set's, the other the element's, and with zoom 2 up both have it at zoom 2
  // as well.
  EXPECT_EQ(PicsAt(0), 2);
  EXPECT_EQ(PicsAt(1), 2);
  EXPECT_EQ(PicsAt(2), 0);
  // Puts the global level back for the tests that follow.
  EXPECT_EQ(SetMaxZoom(1, 0), 0);
}

TEST_F(SymFile, UserElemFilesSameCodesEitherWay) {
  for (int n : {1, 60}) {
    const std::wstring stem = L"layouts\\el" + std::to_wstring(n);
    Put(stem + L".uz1", BuildBundle("UZX", 1, {{5, 0, 0, 0, 1, Image()}, {30, 0, 0, 0, 1, Image()}}));
    ASSERT_EQ(LoadUserElemGrafik(1, n), 0) << n;
    const auto viaBundle = Contents();
    EXPECT_EQ(viaBundle.size(), 2u) << n;
    // A fresh table makes sure that what is compared next came from the separate files and is not
    // left over from the bundle.
    FreeSymTab();
    ASSERT_EQ(AllocSymTab(), 0);
    // The bundle must go too, or it would supply the same pictures and hide a wrong code in the
    // separate files.
    DeleteFileW(tmp_.Path(stem + L".uz1").c_str());
    Put(stem + L"-05-00a.gz1", Image());
    Put(stem + L"-30-00a.gz1", Image());
    ASSERT_EQ(LoadUserElemGrafik(1, n), 0) << n;
    EXPECT_EQ(Contents(), viaBundle) << n;
    uint32_t code = 0;
    int alt, zoom, variant, block, state;
    // substr(8) cuts off the eight characters of the layouts folder, as the parser takes a bare
    // file name.
    ASSERT_EQ(ParseSymGrafikName((stem.substr(8) + L"-05-00a.gz1").c_str(), 1, 1, &alt, &zoom, &variant, &block,
                                 &state, &code, 0),
              0);
    EXPECT_TRUE(Filled(code, state)) << n;
    FreeSymTab();
    ASSERT_EQ(AllocSymTab(), 0);
  }
  // The two failures differ: 61 lies beyond the accepted numbers, while 2 is a number for which
  // the fixture set no file name.
  EXPECT_EQ(LoadUserElemGrafik(1, 61), 2);
  EXPECT_EQ(LoadUserElemGrafik(1, 2), 3);
}

}  // namespace

// The class letter of an element symbol's file name follows the code's class, and the name read back lands
// in the slot of the code it was made for; codes 0x1800..0x1BFF are class 0 like the kind alone.
TEST_F(SymFile, ElementNameLetterFollowsTheCodeClass) {
  // The number in the name is the low nine bits of the code: 0x17FF gives t511 and 0x1BFF gives
  // s511.
  static const struct {
    uint32_t code;
    const wchar_t* name;
  } kCases[] = {
      {100, L"s100-000a.gz1"},          {0x0600 + 100, L"s100-000a.gz1"}, {0x1000 + 100, L"t100-000a.gz1"},
      {0x17FF, L"t511-000a.gz1"},       {0x1800 + 100, L"s100-000a.gz1"}, {0x1BFF, L"s511-000a.gz1"},
      {0x1C00 + 100, L"h100-000a.gz1"}, {0x2000 + 100, L"b100-000a.gz1"}, {0x3000 + 100, L"b100-000a.gz1"},
  };
  for (const auto& c : kCases) {
    wchar_t name[FILE_PATH_MAX];
    EXPECT_EQ(MakeSymGrafikName(c.code, 0, 1, 0, 1, name, 0), 0) << c.code;
    EXPECT_STREQ(name, c.name) << c.code;
    int alt, zoom, variant, block, state;
    uint32_t back = 0;
    ASSERT_EQ(ParseSymGrafikName(name, 0, 0, &alt, &zoom, &variant, &block, &state, &back, 0), 0) << c.code;
    // Slots are compared instead of codes, because different codes can share a name: 0x2000 + 100
    // and 0x3000 + 100 both become b100-000a.gz1, so the original code cannot be recovered.
    EXPECT_EQ(SymCodeToIndex(back, 0), SymCodeToIndex(c.code, 0)) << c.code;
  }
}
