// Graphics lifecycle and zoomed vehicle pictures: the default sets at start, the layout's graphics block
// in its versions, the zoom level, and the lookup of zoomed pictures in files and bundles.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/fonts.h"
#include "graphics/fzg.h"
#include "graphics/fzgzoom.h"
#include "graphics/grafik.h"
#include "graphics/hgr.h"
#include "network/netver.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "support/test_util.h"
#include "fzg_fix.h"

namespace {

// MemStatus gives several figures and only the block count is asked for. The fixture takes it at
// the end of SetUp and compares it at the end of TearDown, so a test that leaves a block allocated
// fails there.
int32_t LiveBlocks() {
  int32_t blocks = 0;
  MemStatus(nullptr, nullptr, nullptr, nullptr, &blocks, nullptr);
  return blocks;
}

// RecordReport adds a 0 for each report, so only the size tells anything: the tests check how many
// reports came.
std::vector<uint32_t> gReported;  // set numbers of the reports
int RecordReport(const FzgReport*) {
  gReported.push_back(0);
  return 0;
}

// The name UserSetFile hands out for user set file 2. While it is empty, or for another file
// number, the hook returns 1 and an empty name, as for a file without a name.
std::wstring gUserFile;
int UserSetFile(int f, wchar_t* buf) {
  buf[0] = 0;
  if (f != 2 || gUserFile.empty()) return 1;
  wcscpy(buf, gUserFile.c_str());
  return 0;
}

// A set id is the set number shifted left by 4 bits, and the low four bits of a vehicle id hold
// the index in the set. 40321 is 0x9D81, so the set is 0x9D810 and vehicle 2 in it is 0x9D812.
const uint32_t kSet = 40321u << 4;  // the first default set
const uint32_t kVehicle = kSet | 2;

/** A vehicle of zoom-1 length 8 (geometry 2, 4, 2), index 2. */
Veh Vehicle() {
  Veh v;
  v.index = 2;
  return v;
}

/** How a zoomed image is written. */
struct ImageSpec {
  // The defaults describe an image that loads at zoom 2. A test changes single fields to get the
  // refusal it wants.
  int zoom = 2;
  int version = 901;
  int sub = 5;
  int lengthDelta = 0;        // added to length x zoom
  std::u16string text;        // written FE FF, little-endian
};

/** An FZG image from its magic on, for the vehicle of `Vehicle`. */
std::vector<uint8_t> ImageBody(const ImageSpec& s) {
  ByteOut o;
  const Veh v = Vehicle();
  const uint32_t z = (uint32_t)s.zoom;
  o.u8('F'), o.u8('Z'), o.u8('G'), o.u8('0' + z);
  // The version goes out high byte first: 901 is 0x385, written as 03 85.
  o.u8(s.version >> 8), o.u8(s.version & 0xFF);
  // The two header forms differ in order as well as width. Version 901 has a two-byte subversion
  // and 32-bit flags before the measures; the others have a one-byte subversion here and 16-bit
  // flags after the measures.
  if (s.version == 901) o.u8(s.sub >> 8), o.u8(s.sub & 0xFF), o.u32(v.flags);
  else o.u8(s.sub);
  // At zoom 2 the vehicle of length 8 and geometry 2, 4, 2 gives 16, 4, 8, 4. Only the length
  // takes the delta, so a test can make it disagree with the loaded vehicle.
  o.u16(v.len * z + s.lengthDelta), o.u16(v.h * z), o.u16(v.w * z), o.u16(v.d * z);
  if (s.version != 901) o.u16(v.flags);
  // Without a description a single 0 byte stands here. With one, the two marker bytes come first
  // and a 16-bit 0 ends the text.
  if (s.text.empty()) {
    o.u8(0);
  } else {
    o.u8(0xFE), o.u8(0xFF);
    for (char16_t c : s.text) o.u16(c);
    o.u16(0);
  }
  // The sections are written for a scaled copy, so the picture data fit the zoomed measures. The
  // length delta is not applied here: it falsifies the header alone.
  Veh zv = v;
  zv.len *= z, zv.h *= z, zv.w *= z, zv.d *= z;
  WriteSections(o, zv);
  return o.b;
}

// A file on its own is a readable line closed by 0x1A, then the same image body that a bundle
// section carries.
std::vector<uint8_t> ImageFile(const ImageSpec& s) {
  ByteOut o;
  for (char c : std::string("ZORV vehicle picture\r\n")) o.u8((uint8_t)c);
  o.u8(0x1A);
  o.add(ImageBody(s));
  return o.b;
}

/** A bundle of sections keyed (set number or position, vehicle index), in the order given. */
std::vector<uint8_t> Bundle(int zoom, const std::vector<std::pair<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>>>& secs,
                            bool endMark = true) {
  ByteOut o;
  for (char c : std::string("ZORV bundle\r\n")) o.u8((uint8_t)c);
  o.u8(0x1A), o.u8(0);
  o.u8('F'), o.u8('Z'), o.u8('X'), o.u8('0' + zoom), o.u32(0x03860000);
  // An index entry takes 12 bytes: two key words and an offset. The end mark adds 4 more, and the
  // first section starts right after that.
  const size_t indexEnd = o.b.size() + secs.size() * 12 + (endMark ? 4 : 0);
  size_t at = indexEnd;
  std::vector<std::vector<uint8_t>> bodies;
  for (const auto& s : secs) {
    ByteOut sec;
    // Each section opens with 26 bytes before its image: 16 zero bytes, the 9 characters of the
    // text line and 0x1A. BundleIndexWalk relies on this length when it cuts a bundle.
    for (int i = 0; i < 4; i++) sec.u32(0);
    for (char c : std::string("section\r\n")) sec.u8((uint8_t)c);
    sec.u8(0x1A);
    sec.add(s.second);
    o.u32(s.first.first), o.u32(s.first.second);
    // The offset counts from the byte behind its own field, not from the start of the file. With
    // one section and an end mark the header is 23 bytes, the field ends at 35 and the section
    // starts at 39, so the offset is 4.
    o.u32((uint32_t)(at - (o.b.size() + 4)));
    at += sec.b.size();
    bodies.push_back(sec.b);
  }
  if (endMark) o.u32(0xFFFFFFFF);
  for (const auto& b : bodies) o.add(b);
  return o.b;
}

// Gives each test an empty program folder that also serves as the layouts folder, with the report
// and set file hooks in place. TearDown puts the old folders back, removes the hooks and checks
// that no memory block is left over.
class Grafik : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDirPath(DIR_PROGRAM, savedProg_, FILE_PATH_MAX);
    GetDirPath(DIR_LAYOUTS, savedLay_, FILE_PATH_MAX);
    dir_ = ProgramDir() + L"grafiktest\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    for (const wchar_t* d : {L"zoom2", L"zoom4"}) CreateDirectoryW((dir_ + d).c_str(), nullptr);
    SetDirPath(DIR_PROGRAM, dir_.c_str());
    SetDirPath(DIR_LAYOUTS, dir_.c_str());
    SetFzgReportHook(RecordReport);
    SetFzgSetFileHook(UserSetFile);
    ResetFzgReports();
    gReported.clear();
    gUserFile.clear();
    // Taken last, so that nothing done earlier in SetUp counts as a leak of the test.
    blocks_ = LiveBlocks();
  }
  void TearDown() override {
    // The zoomed pictures and the sets must be released before the blocks are counted, or they
    // would show up as leaks.
    SetMaxZoom(1, 0);
    GrafikClear();
    EXPECT_EQ(LiveBlocks(), blocks_);
    // RemoveDirectoryW removes only empty folders. The two subfolders are therefore emptied and
    // removed first, and the empty name at the end clears the test folder itself, which is removed
    // after the loop.
    for (const wchar_t* d : {L"zoom2\\", L"zoom4\\", L""}) {
      for (const auto& n : FolderNames(dir_ + d)) DeleteFileW((dir_ + d + n).c_str());
      if (*d) RemoveDirectoryW((dir_ + d).c_str());
    }
    RemoveDirectoryW(dir_.c_str());
    SetDirPath(DIR_PROGRAM, savedProg_);
    SetDirPath(DIR_LAYOUTS, savedLay_);
    SetFzgReportHook(nullptr);
    SetFzgSetFileHook(nullptr);
    ResetFzgReports();
  }
  /** A vehicle library holding the sets of these numbers, one vehicle (`Vehicle`) each. */
  void Library(const std::vector<uint32_t>& numbers) {
    std::vector<std::vector<uint8_t>> recs;
    for (uint32_t n : numbers) {
      SetSpec s{n};
      s.vehs = {Vehicle()};
      recs.push_back(SetRecord(s));
    }
    Put(L"zorv.fzg", FzgFileBytes(recs));
  }
  void Put(const std::wstring& name, const std::vector<uint8_t>& b) { WriteFileBytes(dir_ + name, b); }
  void Drop(const std::wstring& name) { DeleteFileW((dir_ + name).c_str()); }

  /** Writes what fn writes into a raw file and gives its bytes. */
  std::vector<uint8_t> Written(int (*fn)()) {
    // The function passed in takes no file argument: it writes to the one file open for writing,
    // so it must run between the open and the close.
    EXPECT_EQ(FileOpenWrite(L"block.bin", 0, DIR_LAYOUTS), 0);
    EXPECT_EQ(fn(), 0);
    EXPECT_EQ(FileCloseWrite(), 0);
    return ReadFileBytes(dir_ + L"block.bin");
  }
  /** Reads a block of a file version from bytes (a byte 0x77 after it shows where reading stopped). */
  int Read(std::vector<uint8_t> b, uint16_t fv, bool* stoppedAtEnd = nullptr) {
    // The extra byte lies behind the block. If the next byte read after LoadGrafik is 0x77, the
    // block was consumed exactly, neither short nor too far. This has to be tested before the file
    // is closed.
    b.push_back(0x77);
    Put(L"block.bin", b);
    EXPECT_EQ(FileOpenRead(L"block.bin", 0, DIR_LAYOUTS), 0);
    int rc = LoadGrafik(fv);
    uint8_t next = 0;
    if (stoppedAtEnd) *stoppedAtEnd = FileReadByte(&next) == 0 && next == 0x77;
    FileCloseRead();
    return rc;
  }

  std::wstring dir_;
  wchar_t savedProg_[FILE_PATH_MAX] = L"", savedLay_[FILE_PATH_MAX] = L"";
  int32_t blocks_ = 0;
};

// The ids in list order. The tests compare them directly, so they check the order of the list as
// well as its content.
std::vector<uint32_t> LoadedIds() {
  std::vector<uint32_t> ids;
  for (FzgSetRec* s = GetFzgSatzList(); s; s = s->next) ids.push_back(s->id);
  return ids;
}

// The ids that LoadGrafik has read from a layout and LoadGrafikFzgSaetze has not yet handled. A
// null list counts as empty.
std::vector<uint32_t> Waiting() {
  int n = 0;
  const uint32_t* w = GetGrafikWaiting(&n);
  return w ? std::vector<uint32_t>(w, w + n) : std::vector<uint32_t>();
}

TEST_F(Grafik, AMissingDefaultSetIsReportedAndTheOthersLoad) {
  // With the full library GrafikInit returns GI_LOW_COLOR instead of GI_OK on a display of few
  // colours, so the expected code is taken from the machine the test runs on.
  const int display = IsLowColorDisplay() ? GI_LOW_COLOR : GI_OK;
  Library({40321, 40320, 40740, 40510, 20020, 20010, 20001, 6256});  // 40310 missing
  EXPECT_EQ(GrafikInit(), GI_DEFAULT_SET);
  // The library names its sets in another order; the loaded list is sorted by ascending id.
  EXPECT_EQ(LoadedIds(), std::vector<uint32_t>({6256u << 4, 20001u << 4, 20010u << 4, 20020u << 4, 40320u << 4,
                                                40321u << 4, 40510u << 4, 40740u << 4}));
  EXPECT_EQ(gReported.size(), 1u);
  GrafikExit();
  FontsInit();  // the exit took the font handles

  Library({40321, 40320, 40310, 40740, 40510, 20020, 20010, 20001, 6256});
  EXPECT_EQ(GrafikInit(), display);
  EXPECT_EQ(LoadedIds().size(), 9u);
  // The reports were not cleared since the first start, so a count still at 1 means that the
  // second start reported nothing.
  EXPECT_EQ(gReported.size(), 1u);
  GrafikExit();
  FontsInit();
  EXPECT_TRUE(LoadedIds().empty());
}

// Without a readable library every default set fails alike: one report for the library, not one per set.
TEST_F(Grafik, AMissingOrDamagedLibraryIsReportedOnce) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;  // empty: no library file
  } kCases[] = {
      {"no library", {}},
      {"not a library", {'Z', 'O', 'R', 'V', 0x1A, 'X', 'Y', 'Z'}},
  };
  for (const auto& c : kCases) {
    Drop(L"zorv.fzg");
    if (!c.bytes.empty()) Put(L"zorv.fzg", c.bytes);
    // Only the recorded list is cleared, not the report state of the program, so the second case
    // also shows that a report for the first does not silence the next one.
    gReported.clear();
    EXPECT_EQ(LoadDefaultFzgSaetze(), GI_DEFAULT_SET) << c.what;
    EXPECT_EQ(gReported.size(), 1u) << c.what;
    EXPECT_NE(CheckFzgLibrary(), 0) << c.what;
  }
  Library({40321});
  EXPECT_EQ(CheckFzgLibrary(), 0);
}

// A display of too few colours is told at start also when a default set failed (that set's report was shown).
TEST_F(Grafik, LowColourIsToldAlsoAfterAFailedDefaultSet) {
  // The probe replaces the question to the real display, so the result is the same on any machine.
  // It is taken out again at the end of the test.
  SetLowColorProbe([] { return 1; });
  const struct {
    const char* what;
    std::vector<uint32_t> sets;
  } kCases[] = {
      {"all sets", {40321, 40320, 40310, 40740, 40510, 20020, 20010, 20001, 6256}},
      {"40310 missing", {40321, 40320, 40740, 40510, 20020, 20010, 20001, 6256}},
  };
  for (const auto& c : kCases) {
    Library(c.sets);
    EXPECT_EQ(GrafikInit(), GI_LOW_COLOR) << c.what;
    // Both cases return the same code, so the number of loaded sets, 9 or 8, is what shows whether
    // a default set failed.
    EXPECT_EQ(LoadedIds().size(), c.sets.size()) << c.what;
    GrafikExit();
    FontsInit();  // the exit took the font handles
  }
  SetLowColorProbe(nullptr);
}

TEST_F(Grafik, BlockRoundTrips) {
  Library({100, 200, 300});
  struct Case {
    const char* what;
    std::vector<uint32_t> sets;
    const wchar_t* hgr;  // null: no background
  };
  const Case kCases[] = {
      {"no sets, no background", {}, nullptr},
      {"one set", {200}, nullptr},
      {"several sets and a background", {300, 100, 200}, L"bg\\pictures.bmp"},
      {"no sets, a background", {}, L"b.bmp"},
  };
  for (const Case& c : kCases) {
    GrafikClear();
    for (uint32_t n : c.sets) ASSERT_EQ(LoadFzgSatz(n << 4, 0), 0) << c.what;
    if (c.hgr) {
      SetHgrName(c.hgr);
      // 65535 is the highest value the block may carry for x and for the scale;
      // BlockVersionsAndBounds shows that 65536 is refused.
      SetHgrPos(65535, 7, 65535, 3);
    }
    const std::vector<uint32_t> before = LoadedIds();
    std::vector<uint8_t> bytes = Written(SaveGrafik);
    ASSERT_GE(bytes.size(), 10u) << c.what;
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x475A) << c.what;
    // The fixed 10 bytes are the 16-bit tag and two 32-bit counts. Each set adds 4; a background
    // adds five 32-bit words and its name with the closing 0. Three sets and the 15-character name
    // give 10 + 12 + 20 + 32 = 74.
    EXPECT_EQ(bytes.size(), 10 + 4 * before.size() + (c.hgr ? 20 + 2 * (wcslen(c.hgr) + 1) : 0)) << c.what;

    bool atEnd = false;
    // Nothing is cleared before reading: the sets loaded above are still there, and LoadGrafik
    // itself has to drop them, as the empty list two lines on shows.
    ASSERT_EQ(Read(bytes, NV_CURRENT, &atEnd), 0) << c.what;
    EXPECT_TRUE(atEnd) << c.what;
    EXPECT_TRUE(LoadedIds().empty()) << c.what << ": the sets wait until the file is closed";
    EXPECT_EQ(Waiting(), before) << c.what;
    // The second step of loading, done once Read has closed the layout file: it loads the waiting
    // ids and empties the waiting list.
    EXPECT_EQ(LoadGrafikFzgSaetze(NV_CURRENT), 0) << c.what;
    EXPECT_EQ(LoadedIds(), before) << c.what;
    EXPECT_TRUE(Waiting().empty()) << c.what;
    int x = -1, y = -1, w = -1, h = -1;
    EXPECT_STREQ(GetHgrInfo(&x, &y, &w, &h, nullptr, nullptr, nullptr), c.hgr ? c.hgr : L"") << c.what;
    if (c.hgr) {
      EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({65535, 7, 65535, 3})) << c.what;
    }
    EXPECT_EQ(Written(SaveGrafik), bytes) << c.what << ": saves to the same bytes";
  }
}

TEST_F(Grafik, BlockVersionsAndBounds) {
  Library({100, 200});
  // The literal is split because b is a hexadecimal digit: in one piece the escape would run on
  // into the name and give another character.
  const std::wstring name = L"  \x01" L"bg.bmp";
  // Writes one background record: a zero word, the position, the two scales and the name with a
  // 16-bit 0 at its end.
  auto record = [&](ByteOut& o, uint32_t x, uint32_t y, uint32_t s1, uint32_t s2, const std::wstring& n) {
    o.u32(0), o.u32(x), o.u32(y), o.u32(s1), o.u32(s2);
    for (wchar_t c : n) o.u16(c);
    o.u16(0);
  };
  struct Case {
    const char* what;
    uint16_t fv;
    std::vector<uint8_t> bytes;
    int rc;
    bool atEnd;
    std::vector<uint32_t> waiting, loaded;
    const wchar_t* hgr;
  };
  std::vector<Case> cases;
  {
    ByteOut o;  // u16 count and ids: read, never loaded
    // The ids have only 16 bits in this version: 100 shifted by 4 is 1600 and still fits.
    o.u16(0x475A), o.u16(2), o.u16(100 << 4), o.u16(200 << 4);
    cases.push_back({"0x3820", 0x3820, o.b, 0, true, {100 << 4, 200 << 4}, {}, L""});
  }
  {
    ByteOut o;  // u32 counts, no background records yet
    o.u16(0x475A), o.u32(1), o.u32(200 << 4);
    cases.push_back({"0x3838", 0x3838, o.b, 0, true, {200 << 4}, {200 << 4}, L""});
  }
  {
    ByteOut o;
    o.u16(0x475A), o.u32(0), o.u32(0);
    cases.push_back({"0x3839, no background record", 0x3839, o.b, 0, true, {}, {}, L""});
  }
  {
    ByteOut o;  // the first record is taken, with its leading blanks and control characters removed
    o.u16(0x475A), o.u32(0), o.u32(2);
    record(o, 3, 4, 5, 6, name);
    record(o, 9, 9, 9, 9, L"second.bmp");
    cases.push_back({"two records", NV_CURRENT, o.b, 0, true, {}, {}, L"bg.bmp"});
  }
  // The values just outside the allowed range of 1 to 65535 at either end.
  for (uint32_t bad : {0u, 65536u}) {
    ByteOut o;  // out of range: passed over without a message, the next record is not taken either
    o.u16(0x475A), o.u32(0), o.u32(2);
    record(o, 3, 4, bad, 6, name);
    record(o, 9, 9, 9, 9, L"second.bmp");
    cases.push_back({"a scale out of range", NV_CURRENT, o.b, 0, true, {}, {}, L""});
  }
  {
    ByteOut o;
    o.u16(0x475A), o.u32(0), o.u32(1);
    record(o, 65536, 4, 5, 6, name);
    cases.push_back({"x out of range", NV_CURRENT, o.b, 0, true, {}, {}, L""});
  }
  {
    ByteOut o;
    o.u16(0x475B), o.u32(0), o.u32(0);
    cases.push_back({"wrong tag", NV_CURRENT, o.b, 3, false, {}, {}, L""});
  }
  {
    ByteOut o;  // more sets than any library and set-directory files can name
    // 66537 sets are announced and no id follows. Result 3 instead of the 1 for a file that ends
    // early shows that the count is checked before any id is read.
    o.u16(0x475A), o.u32(0x10000 + 1001);
    cases.push_back({"set count too large", NV_CURRENT, o.b, 3, false, {}, {}, L""});
  }
  {
    ByteOut o;
    o.u16(0x475A), o.u32(0), o.u32(1);
    record(o, 3, 4, 5, 6, std::wstring(300, L'a'));
    cases.push_back({"name without an end", NV_CURRENT, o.b, 3, false, {}, {}, L""});
  }
  {
    ByteOut o;
    // Three ids are announced and one is there. The read fails with 1, and the id already read
    // must not stay in the waiting list.
    o.u16(0x475A), o.u32(3), o.u32(100 << 4);
    cases.push_back({"ids cut off", NV_CURRENT, o.b, 1, false, {}, {}, L""});
  }
  for (const Case& c : cases) {
    // An old name is set before each block, so the cases that expect an empty name prove that
    // reading replaces it even when no record is taken.
    SetHgrName(L"old.bmp");
    bool atEnd = false;
    EXPECT_EQ(Read(c.bytes, c.fv, &atEnd), c.rc) << c.what;
    EXPECT_EQ(Waiting(), c.waiting) << c.what;
    if (c.rc == 0) {
      EXPECT_EQ(atEnd, c.atEnd) << c.what;
      EXPECT_STREQ(GetHgrInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), c.hgr) << c.what;
    }
    // Also called after a failed read, where it must find nothing to load and return 0.
    EXPECT_EQ(LoadGrafikFzgSaetze(c.fv), 0) << c.what;
    EXPECT_EQ(LoadedIds(), c.loaded) << c.what;
  }
}

TEST_F(Grafik, WaitingSetsThatFailAreReported) {
  Library({100});
  ByteOut o;
  // One set that the library has, one that it lacks, and a user set that cannot be loaded; the
  // last word is the number of background records.
  o.u16(0x475A), o.u32(3), o.u32(100 << 4), o.u32(555 << 4), o.u32(FZG_USER_SET | 7 << 4), o.u32(0);
  ASSERT_EQ(Read(o.b, NV_CURRENT), 0);
  // Both kinds of set fail here, and the library set decides the result: 1 goes before 2. The set
  // that can be loaded is loaded all the same.
  EXPECT_EQ(LoadGrafikFzgSaetze(NV_CURRENT), 1);  // a library set failed
  EXPECT_EQ(LoadedIds(), std::vector<uint32_t>({100 << 4}));
  ByteOut u;
  u.u16(0x475A), u.u32(1), u.u32(FZG_USER_SET | 7 << 4), u.u32(0);
  ASSERT_EQ(Read(u.b, NV_CURRENT), 0);
  EXPECT_EQ(LoadGrafikFzgSaetze(NV_CURRENT), 2);  // only a user set failed
}

TEST_F(Grafik, FileNames) {
  wchar_t name[FILE_PATH_MAX];
  EXPECT_EQ(MakeFzgGrafikName(kVehicle, name, 2), 0);
  EXPECT_STREQ(name, L"40321-02.fz2");
  // The set number is filled up to five digits and the index to two: 0x1230 shifted back by 4 is
  // 0x123, or 291.
  EXPECT_EQ(MakeFzgGrafikName(0x1230 | 15, name, 4), 0);
  EXPECT_STREQ(name, L"00291-15.fz4");
  EXPECT_EQ(MakeFzgGrafikName(kVehicle, name, 3), 2);
  const uint32_t user = FZG_USER_SET | 13u << 4 | 5;  // file 2, position 3
  EXPECT_EQ(MakeFzgGrafikName(user, name, 4), 2);    // its file has no name
  gUserFile = L"my.sets.nfz";
  // Result 1 marks the name of a user set. Only the last extension of the set file is dropped, so
  // the dot inside "my.sets" stays; the position in the file and the index follow.
  EXPECT_EQ(MakeFzgGrafikName(user, name, 4), 1);
  EXPECT_STREQ(name, L"my.sets-03-05.fz4");
  EXPECT_EQ(MakeFzgGrafikName(user, name, 1), 1);
  EXPECT_STREQ(name, L"my.sets-03-05.fz1");
}

TEST_F(Grafik, ZoomLookupOrderFileFzzBundle) {
  Library({40321});
  ASSERT_EQ(LoadFzgSatz(kSet, 0), 0);
  FzgRec* f = FindFzg(kVehicle);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(LoadFzgZoomOne(kVehicle, 2), FZZ_NO_FILE);
  EXPECT_EQ(LoadFzgZoomOne(kVehicle, 3), 1);
  EXPECT_EQ(LoadFzgZoomOne(kSet | 3, 2), 1);  // no such vehicle

  // Each source gets its own description, so the text from GetFzgZoomInfo tells which file the
  // pictures came from.
  auto withText = [](const char16_t* t, int zoom = 2) {
    ImageSpec s;
    s.zoom = zoom;
    s.text = t;
    return s;
  };
  // The first section has the same vehicle index under another set number, so the index walk must
  // compare both key words.
  Put(L"zorv.fz2", Bundle(2, {{{40320, 2}, ImageBody(withText(u"other"))},
                              {{40321, 2}, ImageBody(withText(u"bundle"))}}));
  ASSERT_EQ(LoadFzgZoomOne(kVehicle, 2), 0);
  EXPECT_STREQ(GetFzgZoomInfo(kVehicle, 2), L"bundle");
  EXPECT_EQ(f->flags & FZGF_BUNDLE2, FZGF_BUNDLE2);
  // The entries of geom and pics are by zoom: 0 for zoom 1, 1 for zoom 2, 2 for zoom 4. The
  // measures 2, 4, 2 are doubled here.
  EXPECT_EQ(f->geom[1].height, 4);
  EXPECT_EQ(f->geom[1].width, 8);
  EXPECT_EQ(f->geom[1].depth, 4);
  for (int p = 0; p < 16 * 4; p++) ASSERT_EQ(f->pics[1].slot[0][p], Px(0, p)) << p;

  // The bundle stays in place from here on, so each new file has to win over it. Loading from a
  // file also takes back the bundle flag.
  Put(L"zoom2\\40321-02.fzz", ImageFile(withText(u"fzz")));
  ASSERT_EQ(LoadFzgZoomOne(kVehicle, 2), 0);
  EXPECT_STREQ(GetFzgZoomInfo(kVehicle, 2), L"fzz");
  EXPECT_EQ(f->flags & FZGF_BUNDLE2, 0u);

  Put(L"zoom2\\40321-02.fz2", ImageFile(withText(u"file")));
  ASSERT_EQ(LoadFzgZoomOne(kVehicle, 2), 0);
  EXPECT_STREQ(GetFzgZoomInfo(kVehicle, 2), L"file");

  // Zoom 4 knows no ".fzz"; its bundle flag is its own.
  Put(L"zoom4\\40321-02.fzz", ImageFile(withText(u"fzz", 4)));
  Put(L"zorv.fz4", Bundle(4, {{{40321, 2}, ImageBody(withText(u"bundle4", 4))}}));
  ASSERT_EQ(LoadFzgZoomOne(kVehicle, 4), 0);
  EXPECT_STREQ(GetFzgZoomInfo(kVehicle, 4), L"bundle4");
  EXPECT_EQ(f->flags & (FZGF_BUNDLE2 | FZGF_BUNDLE4), FZGF_BUNDLE4);
  Put(L"zoom4\\40321-02.fz4", ImageFile(withText(u"file4", 4)));
  ASSERT_EQ(LoadFzgZoomOne(kVehicle, 4), 0);
  EXPECT_EQ(f->flags & FZGF_BUNDLE4, 0u);
  EXPECT_EQ(f->geom[2].width, 16);

  // Frees the zoom 4 pictures and measures alone; zoom 2 keeps its description.
  FreeFzgZoomAll4();
  EXPECT_EQ(f->pics[2].slot[0], nullptr);
  EXPECT_EQ(f->geom[2].width, 0);
  EXPECT_STREQ(GetFzgZoomInfo(kVehicle, 2), L"file");
}

TEST_F(Grafik, ZoomImageFailuresKeepTheEarlierPictures) {
  Library({40321});
  ASSERT_EQ(LoadFzgSatz(kSet, 0), 0);
  FzgRec* f = FindFzg(kVehicle);
  ImageSpec good;
  good.text = u"good";
  Put(L"zoom2\\40321-02.fz2", ImageFile(good));
  ASSERT_EQ(LoadFzgZoomOne(kVehicle, 2), 0);
  // The pointer is kept to compare later: an image that fails must leave the very same pictures in
  // place, not an equal copy.
  const uint32_t* pics = f->pics[1].slot[0];

  struct Case {
    const char* what;
    ImageSpec spec;
    int zoom;  // the zoom loaded
    int rc;
  };
  auto spec = [](int zoom, int version, int sub, int lengthDelta, const char16_t* t) {
    ImageSpec s;
    s.zoom = zoom, s.version = version, s.sub = sub, s.lengthDelta = lengthDelta, s.text = t;
    return s;
  };
  const Case kCases[] = {
      {"length differs", spec(2, 901, 5, 1, u""), 2, FZZ_LENGTH},
      {"zoom digit differs", spec(4, 901, 5, 0, u""), 2, FZZ_ZOOM},
      {"version 899 at zoom 4", spec(4, 899, 3, 0, u""), 4, FZZ_ZOOM},
      {"version 900", spec(2, 900, 5, 0, u""), 2, FZZ_VERSION_900},
      {"version 898", spec(2, 898, 5, 0, u""), 2, FZZ_VERSION_LOW},
      {"version 902", spec(2, 902, 5, 0, u""), 2, FZZ_VERSION_HIGH},
      {"subversion 4", spec(2, 901, 4, 0, u""), 2, FZZ_SUB_BAD},
      {"subversion 6", spec(2, 901, 6, 0, u""), 2, FZZ_SUB_HIGH},
      {"899 subversion 1", spec(2, 899, 1, 0, u""), 2, FZZ_SUB_LOW},
      {"description of 121 characters", spec(2, 901, 5, 0, std::u16string(121, u'x').c_str()), 2, FZZ_TEXT_LONG},
  };
  for (const Case& c : kCases) {
    // The file name follows the zoom that is asked for, while the digit inside the image comes
    // from the case, so the two can disagree.
    Put(c.zoom == 2 ? L"zoom2\\40321-02.fz2" : L"zoom4\\40321-02.fz4", ImageFile(c.spec));
    EXPECT_EQ(LoadFzgZoomOne(kVehicle, c.zoom), c.rc) << c.what;
    EXPECT_EQ(f->pics[1].slot[0], pics) << c.what;
    EXPECT_STREQ(GetFzgZoomInfo(kVehicle, 2), L"good") << c.what;
    EXPECT_EQ(f->geom[1].width, 8) << c.what;
  }
  // A description of 120 characters is the longest.
  Put(L"zoom2\\40321-02.fz2", ImageFile(spec(2, 901, 5, 0, std::u16string(120, u'y').c_str())));
  EXPECT_EQ(LoadFzgZoomOne(kVehicle, 2), 0);
  EXPECT_EQ(wcslen(GetFzgZoomInfo(kVehicle, 2)), 120u);
  // A cut-off image: its last section names more words than are left.
  std::vector<uint8_t> cut = ImageFile(good);
  // Three bytes less leave the header whole, so the error comes only from the sections. The
  // measures must still be the earlier ones.
  cut.resize(cut.size() - 3);
  Put(L"zoom2\\40321-02.fz2", cut);
  EXPECT_EQ(LoadFzgZoomOne(kVehicle, 2), FZP_COUNT_LONG);
  EXPECT_EQ(f->geom[1].height, 4);
}

TEST_F(Grafik, BundleIndexWalk) {
  Library({40321});
  ASSERT_EQ(LoadFzgSatz(kSet, 0), 0);
  ImageSpec s;
  // Keys passing the wanted one without matching: 3, nothing further read.
  Put(L"zorv.fz2", Bundle(2, {{{40321, 1}, ImageBody(s)}, {{40321, 3}, std::vector<uint8_t>(3, 0)}}));
  EXPECT_EQ(LoadFzgZoomOne(kVehicle, 2), FZZ_NO_FILE);
  // An index without its end mark ends with the file.
  std::vector<uint8_t> b = Bundle(2, {{{40320, 1}, ImageBody(s)}}, false);
  // Of the 26 bytes before the image one is left, too few for another key, so the walk meets the
  // end of the file.
  b.resize(b.size() - ImageBody(s).size() - 25);
  Put(L"zorv.fz2", b);
  EXPECT_EQ(LoadFzgZoomOne(kVehicle, 2), FZZ_NO_FILE);
  // A bundle of another zoom, or of another form, is no bundle.
  Put(L"zorv.fz2", Bundle(4, {{{40321, 2}, ImageBody(s)}}));
  EXPECT_EQ(LoadFzgZoomOne(kVehicle, 2), FZZ_NO_FILE);
  // A user vehicle finds its bundle by its file name: "<set file>.fz2", key position x 16 + index.
  gUserFile = L"usr.nfz";
  FzgSetRec* set = FindFzgSatz(kSet);
  // For a user set the first key word is the position in the set file, here 3, not a set number.
  Put(L"usr.fz2", Bundle(2, {{{3, 2}, ImageBody(s)}}));
  const uint32_t saved = set->id;
  // The id is changed in the loaded set itself, so the set cache is reset here and again once the
  // id is restored. The old id must be back before the test ends, as the fixture still has to
  // clear this set.
  set->id = FZG_USER_SET | 13u << 4;  // the library's set standing in for a user set
  ResetFzgSatzCache();
  EXPECT_EQ(ReadFzgZoom(set, set->id | 2, 2), 0);
  // The set holds one vehicle, so it stands at place 0 of the array although its index is 2.
  EXPECT_EQ(set->fzg[0].flags & FZGF_BUNDLE2, FZGF_BUNDLE2);
  gUserFile = L"u.nfz";  // no bundle "u.fz2"
  EXPECT_EQ(ReadFzgZoom(set, set->id | 2, 2), FZZ_NO_FILE);
  set->id = saved;
  ResetFzgSatzCache();
}

TEST_F(Grafik, ZoomLevelLoadsAndFreesThePictures) {
  Library({40321});
  ASSERT_EQ(LoadFzgSatz(kSet, 0), 0);
  ImageSpec s2, s4;
  s4.zoom = 4;
  Put(L"zoom2\\40321-02.fz2", ImageFile(s2));
  Put(L"zoom4\\40321-02.fz4", ImageFile(s4));
  FzgRec* f = FindFzg(kVehicle);
  EXPECT_EQ(GetMaxZoom(), 1);
  EXPECT_EQ(SetMaxZoom(3, 0), 2);
  // Raising the level straight from 1 to 4 loads the pictures of zoom 2 as well as those of zoom
  // 4.
  EXPECT_EQ(SetMaxZoom(4, 0), 0);
  EXPECT_EQ(GetMaxZoom(), 4);
  EXPECT_EQ(f->geom[1].height, 4);
  EXPECT_EQ(f->geom[2].height, 8);
  EXPECT_NE(f->pics[1].slot[0], nullptr);
  EXPECT_NE(f->pics[2].slot[0], nullptr);
  // Going down frees only what lies above the new level: zoom 4 goes, zoom 2 stays.
  EXPECT_EQ(SetMaxZoom(2, 0), 0);
  EXPECT_EQ(f->geom[1].height, 4);
  EXPECT_EQ(f->geom[2].height, 0);
  EXPECT_EQ(f->pics[2].slot[0], nullptr);
  EXPECT_EQ(SetMaxZoom(1, 0), 0);
  EXPECT_EQ(GetMaxZoom(), 1);
  EXPECT_EQ(f->geom[1].height, 0);
  EXPECT_EQ(f->pics[1].slot[0], nullptr);
  EXPECT_EQ(f->geom[0].height, 2);  // zoom 1 stays
  EXPECT_NE(f->pics[0].slot[0], nullptr);
}

}  // namespace
