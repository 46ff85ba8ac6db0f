// The generated vehicle library: the shipped files are the generator's output, the nine default sets load
// at start without a report, are listed with their names, carry every picture their flags promise at zoom
// 1, 2 and 4, and the demo train finds its vehicles.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/fonts.h"
#include "graphics/fzg.h"
#include "graphics/fzgzoom.h"
#include "graphics/grafik.h"
#include "graphics/symcodetab.h"
#include "graphics/symtab.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "support/test_util.h"
#include "tools/fzggen/fzggen.h"

namespace {

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
std::string Narrow(const std::wstring& s) {
  std::string n;
  for (wchar_t c : s) n.push_back(c < 128 ? (char)c : '?');
  return n;
}

TEST(FzgGen, ShippedFilesAreTheGeneratorsOutput) {
  const wchar_t* data = _wgetenv(L"ZORV_TEST_DATA");
  ASSERT_NE(data, nullptr) << "ZORV_TEST_DATA is not set";
  const std::wstring dir = std::wstring(data) + L"\\..\\..\\data\\";
  const std::vector<FzgGenFile> made = GenerateFzgFiles();
  ASSERT_EQ(made.size(), 3u);
  for (const FzgGenFile& f : made) EXPECT_TRUE(ReadFileBytes(dir + Wide(f.name)) == f.bytes) << f.name;
  const std::vector<unsigned char> lnv = ReadFileBytes(dir + L"zorv.lnv");
  EXPECT_TRUE(MergeFzgTexts(lnv) == lnv) << "the vehicle texts of data/zorv.lnv are not the generator's";
}

TEST(FzgGen, TextMergeKeepsOtherTextsAndReplacesItsOwn) {
  const std::string before =
      "\xEF\xBB\xBF; head\r\n; more\r\n40001\r\nother\r\n95536\r\nold set name\r\n96535\r\ngone\r\n99999\r\nlast\r\n.\r\n";
  const std::vector<unsigned char> out = MergeFzgTexts(std::vector<unsigned char>(before.begin(), before.end()));
  const std::string s(out.begin(), out.end());
  EXPECT_EQ(s.rfind("\xEF\xBB\xBF; head\r\n; more\r\n40001\r\n", 0), 0u) << s;
  EXPECT_NE(s.find("40001\r\nother\r\n"), std::string::npos);
  EXPECT_NE(s.find("99999\r\nlast\r\n.\r\n"), std::string::npos);
  EXPECT_EQ(s.find("old set name"), std::string::npos);
  EXPECT_EQ(s.find("gone"), std::string::npos);
  EXPECT_NE(s.find("95536\r\nDemo train\r\n"), std::string::npos);
  EXPECT_TRUE(MergeFzgTexts(out) == out);  // a second run changes nothing
}

//--- The library as the program loads it

std::vector<std::wstring> gBoxes;
int RecordBox(HWND, const wchar_t* text, const wchar_t*, uint16_t, int) {
  gBoxes.push_back(text);
  return MSG_OK;
}
int gReports = 0;
int RecordReport(const FzgReport*) {
  gReports++;
  return 0;
}

/** The name as the program shows it: 32 columns filled with blanks. */
std::wstring Padded(const std::wstring& name) {
  std::wstring p = name.substr(0, 32);
  p.resize(32, L' ');
  return p;
}

class ShippedVehicles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gBoxes.clear();
    gReports = 0;
    SetMsgBoxHooks(RecordBox, nullptr);
    SetFzgReportHook(RecordReport);
    ResetFzgReports();
    GetDirPath(DIR_PROGRAM, saved_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
    init_ = GrafikInit();
  }
  static void TearDownTestSuite() {
    SetMaxZoom(1, 0);
    GrafikExit();
    FontsInit();  // the exit took the font handles
    SetDirPath(DIR_PROGRAM, saved_);
    SetFzgReportHook(nullptr);
    SetMsgBoxHooks(nullptr, nullptr);
  }
  static int init_;
  static wchar_t saved_[FILE_PATH_MAX];
};
int ShippedVehicles::init_ = -1;
wchar_t ShippedVehicles::saved_[FILE_PATH_MAX];

TEST_F(ShippedVehicles, DefaultSetsLoadAtStartWithoutAReport) {
  EXPECT_EQ(init_, IsLowColorDisplay() ? GI_LOW_COLOR : GI_OK);
  EXPECT_EQ(gReports, 0);
  for (const auto& b : gBoxes) ADD_FAILURE() << Narrow(b);
  std::vector<uint32_t> loaded, made;
  for (FzgSetRec* s = GetFzgSatzList(); s; s = s->next) loaded.push_back(s->id);
  for (const FzgGenSet& s : FzgGenSets()) made.push_back(s.number << 4);
  EXPECT_EQ(loaded, made);  // the nine default sets, in ascending order
  for (uint32_t n : {40321u, 40320u, 40310u, 40740u, 40510u, 20020u, 20010u, 20001u, 6256u})
    EXPECT_TRUE(IsFzgSatzLoaded(n << 4)) << n;
}

TEST_F(ShippedVehicles, EverySetIsListedWithItsNameAndTexts) {
  const std::vector<FzgGenSet> sets = FzgGenSets();
  // The whole library through the text search's mask, one set after the other.
  std::vector<std::pair<uint32_t, std::wstring>> listed;
  uint32_t id = 0, next = 0;
  wchar_t name[33];
  for (int guard = 0; guard < 100; guard++) {
    ASSERT_EQ(EnumFzgBib(&id, name, 0x36FFF, 1, &next, 0), 0) << std::hex << id;
    listed.push_back({id, name});
    if (!next) break;
    id = next;
  }
  ASSERT_EQ(listed.size(), sets.size());
  for (size_t k = 0; k < sets.size(); k++) {
    const FzgGenSet& s = sets[k];
    EXPECT_EQ(listed[k].first, s.number << 4);
    EXPECT_EQ(listed[k].second, Padded(s.name)) << Narrow(s.name);
    // Under its own source, and the sources are among those the selection offers.
    EXPECT_NE(s.kinds & 0x36FFF, 0u);
    EXPECT_EQ(s.kinds & (FZGS_OLDEST | FZGS_HIDDEN), 0u);
    uint32_t own = s.number << 4;
    EXPECT_EQ(EnumFzgBib(&own, name, s.kinds, 0, &next, 0), 0);
    EXPECT_EQ(own, s.number << 4);
    int count = 0;
    uint32_t after = 0;
    ASSERT_EQ(GetFzgSatzInfo(s.number << 4, &count, &after, name), 1);
    EXPECT_EQ(std::wstring(name), Padded(s.name));
    EXPECT_EQ(count, (int)s.vehicles.size());
    for (const FzgGenVehicle& v : s.vehicles) {
      const wchar_t* texts[5];
      ASSERT_EQ(GetFzgTexte(v.id, texts), 0);
      for (int t = 0; t < 5; t++) {
        ASSERT_NE(texts[t], nullptr);
        EXPECT_EQ(std::wstring(texts[t]), v.texts[t]) << std::hex << v.id << " text " << t;
      }
    }
  }
  // A mask of no kind the library uses lists nothing.
  id = 0;
  EXPECT_EQ(EnumFzgBib(&id, name, 0x20000, 1, &next, 0), 4);
}

/** Pictures of every zoom of the symbols (parts that hold one). */
int SymPictures(int zi) {
  int n = 0;
  for (int s = 0; s < SYMTAB_SLOTS; s++) {
    const SymRec* r = SymTab ? SymTab[s] : nullptr;
    for (int v = 0; r && v < r->variantCount; v++)
      for (const SymBlock& b : r->variants[v].blocks)
        for (const auto& part : b.pic) n += part[zi] != nullptr;
  }
  return n;
}

// Each source of the vehicle-set selection, by the kind mask it asks for, finds the sets of its own kind only.
TEST_F(ShippedVehicles, EachKindOfTheSetSelectionFindsItsOwnSets) {
  const struct {
    uint32_t mask;
    const char* kind;
    std::vector<uint32_t> sets;
  } kKinds[] = {
      {0x1, "steam locomotives", {}},
      {0x2, "diesel locomotives", {40320}},
      {0x4, "electric locomotives", {6256, 40321}},
      {0x8, "railcars", {40510}},
      {0x10, "electric multiple units", {40510}},
      {0x20, "diesel multiple units", {}},
      {0x40, "trams", {20020}},
      {0x80, "passenger coaches", {6256, 40310}},
      {0x100, "special wagons", {}},
      {0x200, "goods wagons", {40740}},
      {0x2000, "buses", {20001, 20010}},
      {0x4000, "lorries", {}},
  };
  for (const auto& k : kKinds) {
    std::vector<uint32_t> found;
    uint32_t id = 0, next = 0;
    for (int guard = 0; guard < 100 && EnumFzgBib(&id, nullptr, k.mask, 1, &next, 0) == 0; guard++) {
      found.push_back(id >> 4);
      if (!(id = next)) break;
    }
    EXPECT_EQ(found, k.sets) << k.kind;
  }
}

TEST_F(ShippedVehicles, EveryVehicleHasEveryPictureItsFlagsPromiseAtEveryZoom) {
  EXPECT_EQ(SymPictures(1), 0);
  EXPECT_EQ(SymPictures(2), 0);
  ASSERT_EQ(SetMaxZoom(4, 0), 0);
  for (const auto& b : gBoxes) ADD_FAILURE() << Narrow(b);
  EXPECT_GT(SymPictures(1), 1000);
  EXPECT_GT(SymPictures(2), 1000);
  // Absent slots are their stand-ins.
  static const int kStandIn[16] = {0, 1, 2, 3, 4, 5, 3, 5, 0, 1, 2, 4, 0, 8, 1, 9};
  const int zooms[3] = {1, 2, 4};
  int checked = 0;
  for (const FzgGenSet& s : FzgGenSets()) {
    for (const FzgGenVehicle& v : s.vehicles) {
      FzgRec* f = FindFzg(v.id);
      ASSERT_NE(f, nullptr) << std::hex << v.id;
      EXPECT_EQ(f->length, v.length);
      EXPECT_EQ((f->flags & 32) != 0, (v.fileFlags & FZV_SAME_ENDS) != 0);
      EXPECT_EQ((f->flags & 16) != 0, (v.fileFlags & FZV_HEAD) != 0) << Narrow(v.texts[0]);
      EXPECT_EQ(f->markKind[0], v.markKind ? v.markKind : 0xFF);
      if (v.markKind) {
        EXPECT_EQ(f->markStart[0] + f->markLen[0], v.markStart + v.markLen);
      }
      EXPECT_EQ(std::wstring(GetFzgZoomInfo(v.id, 2)), v.texts[0]);
      EXPECT_EQ(f->flags & (FZGF_BUNDLE2 | FZGF_BUNDLE4), FZGF_BUNDLE2 | FZGF_BUNDLE4);
      for (int zi = 0; zi < 3; zi++) {
        const int z = zooms[zi];
        EXPECT_EQ(f->geom[zi].height, v.height * z);
        EXPECT_EQ(f->geom[zi].width, v.width * z);
        EXPECT_EQ(f->geom[zi].depth, v.depth * z);
        for (int slot = 0; slot < 16; slot++) {
          const std::vector<uint32_t> want = FzgGenPicture(v.id, z, slot);
          const uint32_t* got = f->pics[zi].slot[slot];
          ASSERT_NE(got, nullptr) << std::hex << v.id << std::dec << " zoom " << z << " slot " << slot;
          if (want.empty()) {
            EXPECT_EQ(got, f->pics[zi].slot[kStandIn[slot]]) << std::hex << v.id << std::dec << " slot " << slot;
            continue;
          }
          // Its own picture, as drawn, and something drawn in it.
          EXPECT_TRUE(memcmp(got, want.data(), want.size() * 4) == 0)
              << std::hex << v.id << std::dec << " zoom " << z << " slot " << slot;
          bool drawn = false;
          for (uint32_t p : want) drawn |= p != 0x80010000u;
          EXPECT_TRUE(drawn) << std::hex << v.id << std::dec << " zoom " << z << " slot " << slot;
          checked++;
        }
      }
    }
  }
  EXPECT_GT(checked, 1000);
  // Back to zoom 1: the symbols and the vehicles drop their zoomed pictures.
  ASSERT_EQ(SetMaxZoom(1, 0), 0);
  EXPECT_EQ(SymPictures(1), 0);
  EXPECT_EQ(SymPictures(2), 0);
  FzgRec* f = FindFzg(0x18700);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->pics[1].slot[0], nullptr);
  EXPECT_EQ(f->geom[2].height, 0);
}

TEST_F(ShippedVehicles, DemoTrainFindsItsVehicles) {
  // The demo composition: one locomotive and two coaches, parked on the demo depot's track of three cells.
  const uint32_t loco = 0x18700, coach = 0x18701;
  ASSERT_NE(FindFzg(loco), nullptr);
  ASSERT_NE(FindFzg(coach), nullptr);
  const uint32_t total = GetFzgLen(loco) + 2 * GetFzgLen(coach);
  EXPECT_GE(GetFzgLen(loco), 8u);
  EXPECT_GE(GetFzgLen(coach), 8u);
  EXPECT_LE(total, 3u * 32u);
  EXPECT_NE(GetFzgFlags(loco), 0xFFFFFFFFu);
  // The locomotive heads the train, the coaches do not: the vehicle list and the composition dialog say so.
  EXPECT_EQ(GetFzgFlags(loco) & 16, 16u);
  EXPECT_EQ(GetFzgFlags(coach) & 16, 0u);
}

}  // namespace
