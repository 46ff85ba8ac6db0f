// Graphic editor pictures written and loaded back: symbol planes, vehicle views, file starts, limits,
// messages and a failed save that leaves the old file.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../platform/file_fixture.h"
#include "boxrec.h"
#include "fzg_fix.h"
#include "graphics/fzg.h"
#include "graphics/grafedit.h"
#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/symfile.h"
#include "graphics/symtab.h"
#include "graphics/userbank.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tools/symgen/symgen.h"

namespace {

const uint32_t kCode = 0xC100;  // a special symbol: per-symbol files in "zoomNg\"
const uint32_t kSet = 0x1230, kVeh = kSet;

class EditWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadShippedTexts());
    GetDirPath(DIR_PROGRAM, savedProg_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, tmp_.dir().c_str());
    for (const wchar_t* d : {L"zoom1", L"zoom2", L"zoom4", L"zoom1g", L"zoom2g", L"zoom4g"})
      CreateDirectoryW(tmp_.Path(d).c_str(), nullptr);
    ASSERT_EQ(AllocSymTab(), 0);
    ResetGrafEditState();
  }
  void TearDown() override {
    FreeEditUndo(nullptr);
    FreeEditBuffer();
    ResetGrafEditState();
    FreeAllFzgSaetze();
    FreeSymTab();
    SetDirPath(DIR_PROGRAM, savedProg_);
  }

  /** A symbol editor at a zoom: plane p gets rectangle r and distinct pixels in s x s blocks. */
  static void SymEditor(int zoom) {
    ASSERT_EQ(AllocEditBuffer(0), 0);
    GrafEdit.symZoom = zoom;
    GrafEdit.halfPixel = 8 / zoom;
  }
  static void FillPlane(int p, int x, int y, int w, int h, uint32_t seed) {
    const int s = 4 / (8 / GrafEdit.halfPixel);
    GrafEdit.curPlane = p;
    int32_t* r = GrafEdit.plane[p];
    r[0] = x, r[1] = y, r[2] = w, r[3] = h;
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) {
        const int bx = (xx - x) / s, by = (yy - y) / s;
        *GetEditPixelPtr(EV_SIDE2, xx, yy, 0) = (bx + by) % 5 == 0 ? EDIT_EMPTY : seed + (uint32_t)(by * 64 + bx);
      }
    GrafEdit.curPlane = 0;
  }
  static std::vector<uint32_t> SymSnapshot() {
    std::vector<uint32_t> v;
    for (int p = 0; p < EDIT_PLANES; ++p) {
      for (int k = 0; k < 4; ++k) v.push_back((uint32_t)GrafEdit.plane[p][k]);
      for (int y = -64; y < 768; ++y)
        for (int x = -128; x < 256; ++x) v.push_back(GetEditPlanePixel(p, x, y));
    }
    return v;
  }
  /** The symbol's per-symbol file at a zoom, below the program folder. */
  std::wstring SymFile(int zoom) {
    wchar_t name[FILE_PATH_MAX];
    EXPECT_EQ(MakeSymGrafikName(kCode, 0, 1, 0, zoom, name, 0), 0);
    return tmp_.Path(std::wstring(L"zoom") + (wchar_t)(L'0' + zoom) + L"g\\" + name);
  }
  static const SymBlock& Block() { return SymTab[GrSymCodeToIndex(kCode)]->variants[0].blocks[0]; }

  /** Loads one library vehicle of the geometry and flags into the loaded sets. */
  void LoadVehicle(uint32_t len, uint32_t flags) {
    Veh v;
    v.len = len, v.h = 3, v.w = 5, v.d = 3, v.flags = 0x200 | flags;
    SetSpec s{kSet >> 4};
    s.vehs = {v};
    tmp_.Put(L"zorv.fzg", FzgFileBytes({SetRecord(s)}));
    ASSERT_EQ(ReadFzgSatz(kSet, 0), 0);
  }
  static std::vector<uint32_t> VehSnapshot() {
    std::vector<uint32_t> v = {(uint32_t)GrafEdit.length, (uint32_t)GrafEdit.height, (uint32_t)GrafEdit.width,
                               (uint32_t)GrafEdit.depth, (uint32_t)GrafEdit.reversed,
                               (uint32_t)GrafEdit.reversedEnds, (uint32_t)GrafEdit.doorMode};
    for (int view = EV_SIDE2; view <= EV_REV2; ++view)
      for (int door = 0; door < (view <= EV_SIDE1 ? 2 : 1); ++door) {
        int x0, x1, y0, y1;
        GetEditViewExtent(1, view, &x0, &x1, &y0, &y1);
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) v.push_back(GetEditPixel(view, x, y, door));
      }
    return v;
  }

  TempFolder tmp_;
  wchar_t savedProg_[FILE_PATH_MAX];
  BoxNumbers boxes_;
};

/** Pixels coded by the packed words of one section. */
int SectionPixels(const uint8_t* p, uint32_t words) {
  int n = 0;
  for (uint32_t i = 0; i < words; ++i) {
    uint32_t w;
    memcpy(&w, p + 4 * i, 4);
    if (w >> 24 != 0xC0) {
      ++n;
      continue;
    }
    const int repeat = (int)(w & 0xFF) + 2, len = w & 0x50000 ? 1 : (int)((w >> 8) & 0xFF) + 1;
    if (!(w & 0x50000)) i += len;
    n += repeat * len;
  }
  return n;
}

/** The pixel counts of the sections of a vehicle file from offset at on. */
std::vector<int> SectionSizes(const std::vector<uint8_t>& b, size_t at) {
  std::vector<int> out;
  while (at + 4 <= b.size()) {
    uint32_t n;
    memcpy(&n, &b[at], 4);
    out.push_back(SectionPixels(&b[at + 4], n));
    at += 4 + 4 * (size_t)n;
  }
  return out;
}

TEST_F(EditWrite, SymbolPlanesRoundTripAtEveryZoom) {
  for (int zoom : {1, 2, 4}) {
    SymEditor(zoom);
    FillPlane(0, -8, -8, 24, 16, 0x100000);
    FillPlane(3, 0, 0, 128, 64, 0x200000);
    FillPlane(5, 16, 100, 8, 12, 0x300000);
    wcscpy(GrafEdit.desc, L"Round trip");
    ASSERT_EQ(SaveEditSym(kCode, 0, 1, zoom, 0), 0) << zoom;
    const std::vector<uint32_t> want = SymSnapshot();
    ClearEditBuffer();
    GrafEdit.desc[0] = 0;
    ASSERT_EQ(LoadEditSym(nullptr, kCode, 0, 0, zoom, 0, 1), 0) << zoom;
    EXPECT_TRUE(SymSnapshot() == want) << zoom;
    EXPECT_STREQ(GrafEdit.desc, L"Round trip");
    if (zoom == 2) {  // no zoom-4 picture yet: the zoom-2 one stands in, and says so
      ASSERT_EQ(LoadEditSym(nullptr, kCode, 0, 0, 4, 0, 1), 0);
      EXPECT_TRUE(SymSnapshot() == want);
      EXPECT_STREQ(GrafEdit.desc, GetText(13002));
    }
    FreeEditBuffer();
  }
  EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(EditWrite, SubversionFollowsThePlaneHeight) {
  SymEditor(1);
  FillPlane(5, 0, 0, 4, 400, 0x10);  // 100 zoom-1 rows
  EXPECT_EQ(GetGzgSubVersion(1), 7);
  GrafEdit.plane[5][3] = 384;        // 96 rows
  EXPECT_EQ(GetGzgSubVersion(1), 5);
  ASSERT_EQ(SaveEditSym(kCode, 0, 1, 1, 0), 0);
  const Bytes b = ReadFileBytes(SymFile(1));
  ASSERT_FALSE(b.empty());
  const size_t at = std::find(b.begin(), b.end(), 0x1A) - b.begin() + 1;
  const uint8_t head[8] = {'G', 'Z', 'G', '1', 0x03, 0x84, 0x00, 0x05};
  ASSERT_LE(at + 8, b.size());
  EXPECT_EQ(memcmp(&b[at], head, 8), 0);
}

TEST_F(EditWrite, PlaneCountLimitsShowTheirMessages) {
  SymEditor(2);
  EXPECT_EQ(SaveEditSym(kCode, 0, 1, 2, 0), 1);
  for (int p = 0; p < 5; ++p) FillPlane(p, 0, 0, 8, 8, 0x1000 * (uint32_t)(p + 1));
  EXPECT_EQ(SaveEditSym(kCode, 0, 1, 2, 0), 1);
  EXPECT_EQ(boxes_.Seen(), (std::vector<int>{591, 592}));
  EXPECT_TRUE(ReadFileBytes(SymFile(2)).empty());
  EXPECT_EQ(tmp_.Names().size(), 6u);  // the folders only: no file, no temporary file
}

TEST_F(EditWrite, CategoryBFollowsAAtZoomOne) {
  SymEditor(1);
  FillPlane(0, 0, 0, 8, 8, 0x40);
  GrafEdit.category[0] = 4;
  GrafEdit.category[1] = -1;
  ASSERT_EQ(SaveEditSym(kCode, 0, 1, 1, 0), 0);
  EXPECT_EQ(GrafEdit.category[1], 5);
  EXPECT_EQ(Block().category[0], 4);
  EXPECT_EQ(Block().category[1], 5);
}

TEST_F(EditWrite, FailedCloseLeavesTheOldFile) {
  SymEditor(2);
  FillPlane(0, 0, 0, 8, 8, 0x40);
  ASSERT_EQ(SaveEditSym(kCode, 0, 1, 2, 0), 0);
  const std::wstring path = SymFile(2);
  const Bytes before = ReadFileBytes(path);
  ASSERT_FALSE(before.empty());
  FillPlane(0, 0, 0, 8, 8, 0x80);
  // Held open without sharing: the new file cannot take the old one's place when it is closed.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SaveEditSym(kCode, 0, 1, 2, 0), 1);
  CloseHandle(h);
  EXPECT_EQ(boxes_.Seen(), std::vector<int>{594});
  EXPECT_TRUE(ReadFileBytes(path) == before);
  EXPECT_EQ(FolderNames(tmp_.Path(L"zoom2g\\")).size(), 1u);
}

TEST_F(EditWrite, SavesMakeTheZoomFoldersAFreshInstallationLacks) {
  for (const std::wstring& d : tmp_.Names()) RemoveDirectoryW(tmp_.Path(d).c_str());
  LoadVehicle(12, 0);
  // A special symbol, a track's alternative picture and a vehicle, each into a folder of its own.
  static const struct {
    uint32_t code;
    int alternative;
    const wchar_t* folder;
  } kSymbols[] = {{kCode, 0, L"zoom2g"}, {0x0002, 1, L"zoom2m"}};
  for (const auto& c : kSymbols) {
    SymEditor(2);
    GrafEdit.alternative = c.alternative;
    FillPlane(0, 0, 0, 8, 8, 0x40);
    EXPECT_EQ(SaveEditSym(c.code, 0, 1, 2, 0), 0) << std::hex << c.code;
    EXPECT_EQ(FolderNames(tmp_.Path(std::wstring(c.folder) + L"\\")).size(), 1u);
    FreeEditBuffer();
  }
  ResetGrafEditState();
  ASSERT_EQ(AllocEditBuffer(1), 0);
  GrafEdit.halfPixel = 4;
  ASSERT_EQ(LoadEditFzg(nullptr, kVeh, 1), 0);
  EXPECT_EQ(SaveEditFzg(kVeh, 2), 0);
  EXPECT_FALSE(tmp_.Get(L"zoom2\\00291-00.fz2").empty());
  EXPECT_TRUE(boxes_.Seen().empty());
  std::vector<std::wstring> names = tmp_.Names();
  std::sort(names.begin(), names.end());
  // The symbols had no zoom-1 picture: theirs is written too.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"zoom1g", L"zoom1m", L"zoom2", L"zoom2g", L"zoom2m", L"zorv.fzg"}));

  // A program folder that cannot hold a new folder: each save reports its failure.
  SetDirPath(DIR_PROGRAM, tmp_.Path(L"gone\\deeper\\").c_str());
  EXPECT_EQ(SaveEditFzg(kVeh, 2), 1);
  FreeEditBuffer();
  SymEditor(2);
  FillPlane(0, 0, 0, 8, 8, 0x40);
  EXPECT_EQ(SaveEditSym(kCode, 0, 1, 2, 0), 1);
  EXPECT_EQ(boxes_.Seen(), (std::vector<int>{596, 594}));
}

/** What plane number 2 of a block shows at a zoom-2 pixel: its parts laid over one another in drawing order. */
uint32_t DrawnPlaneTwo(const SymBlock& b, int x, int y) {
  uint32_t v = EDIT_EMPTY;
  for (int k = 0; k < 4 && b.pic[k][1]; ++k) {
    const SymPartPos& p = b.pos[k][1];
    if (p.plane != 2 || x < p.x || x >= p.x + p.width || y < p.y || y >= p.y + p.height) continue;
    std::vector<uint32_t> px((size_t)(p.width * p.height));
    EXPECT_EQ(UnpackPixelsBounded(px.data(), (int)px.size(), b.pic[k][1], (int)px.size()), 0);
    const uint32_t c = px[(size_t)((p.height - 1 - (y - p.y)) * p.width + (x - p.x))];  // rows stored top first
    if (c != EDIT_EMPTY) v = c;
  }
  return v;
}

TEST_F(EditWrite, TrackBedKeepsItsRailsDrawnOverItsBallastThroughEditAndSave) {
  // A straight track's bed at zoom 2 as the shipped pictures hold it: the ballast, then the rails over it,
  // both of plane number 2.
  const uint32_t kBallast = 0x807060, kRail = 0x303030, kTrack = 0x0002;
  symgen::Part ballast{2, 0, 8, 64, 16, std::vector<uint32_t>(64 * 16, kBallast)};
  symgen::Part rails{2, 0, 14, 64, 4, std::vector<uint32_t>(64 * 4, EDIT_EMPTY)};
  for (int x = 0; x < 64; ++x) rails.pixels[(size_t)x] = rails.pixels[(size_t)(3 * 64 + x)] = kRail;
  rails.pixels[(size_t)(64 + 32)] = 0x8000010C;  // a class mark between the rails, drawn as nothing over the ballast
  const std::vector<unsigned char> image = GzgImage({ballast, rails}, 2);
  std::vector<uint8_t> w1(0x138000), w2(0x138000);
  ASSERT_EQ(LoadSymGrafikData(kTrack, 0, 1, w1.data(), w2.data(), 1, (int32_t)image.size(), image.data(), 2, 0), 0);
  const SymBlock& bed = SymTab[SymCodeToIndexAlt(kTrack)]->variants[0].blocks[0];
  ASSERT_EQ(DrawnPlaneTwo(bed, 10, 14), kRail);

  SymEditor(2);
  GrafEdit.alternative = 1;
  ASSERT_EQ(LoadEditSym(nullptr, kTrack, 0, 1, 2, 0, 1), 0);
  EXPECT_EQ(GetEditPlanePixel(0, 20, 28), kRail);     // grid units: zoom-2 pixels times 2
  EXPECT_EQ(GetEditPlanePixel(0, 20, 20), kBallast);
  EXPECT_EQ(GetEditPlanePixel(0, 64, 30), kBallast);  // what the layout shows there
  EXPECT_EQ(GetEditPlanePixel(2, 20, 28), EDIT_EMPTY);  // not in the planes of plane number 3
  const int32_t want[4] = {0, 16, 128, 32};
  EXPECT_TRUE(std::equal(want, want + 4, GrafEdit.plane[0]));
  *GetEditPixelPtr(EV_SIDE2, 40, 20, 0) = 0xFF0000;  // a new pixel on the ballast
  ASSERT_EQ(SaveEditSym(kTrack, 0, 1, 2, 0), 0);
  EXPECT_EQ(DrawnPlaneTwo(bed, 10, 14), kRail);
  EXPECT_EQ(DrawnPlaneTwo(bed, 10, 17), kRail);
  EXPECT_EQ(DrawnPlaneTwo(bed, 10, 10), kBallast);
  EXPECT_EQ(DrawnPlaneTwo(bed, 20, 10), 0xFF0000u);
  EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(EditWrite, UserSymbolPaintedAtZoomTwoIsDrawnAndLoadedAgainFromItsBank) {
  static const SymFileTableHooks kBank = {
      nullptr, [](int n, wchar_t* buf) { return n == 1 ? (wcscpy(buf, L"mine.uz1"), 0) : 1; }, nullptr, nullptr,
      [](const wchar_t* name) { return _wcsicmp(name, L"mine.uz1") == 0 ? 0 : -1; }, nullptr};
  SetSymFileTableHooks(&kBank);
  wchar_t savedLayouts[FILE_PATH_MAX];
  GetDirPath(DIR_LAYOUTS, savedLayouts, FILE_PATH_MAX);
  SetDirPath(DIR_LAYOUTS, tmp_.dir().c_str());
  const uint32_t kUser = 0xD900 + 7;
  SymEditor(2);
  FillPlane(0, 0, 0, 64, 32, 0x500000);
  ASSERT_EQ(SaveEditSym(kUser, 0, 0, 2, 0), 0);
  // Drawing takes a symbol with a zoom-1 picture only: the save gave it one beside the zoom-2 picture.
  const SymBlock* b = &SymTab[GrSymCodeToIndex(kUser)]->variants[0].blocks[0];
  EXPECT_GE(b->partCount[0], 1);
  EXPECT_NE(b->pic[0][0], nullptr);
  ASSERT_NE(b->pic[0][1], nullptr);
  EXPECT_EQ(b->pos[0][1].width, 32);
  EXPECT_EQ(b->pos[0][0].width, 16);
  // The next start loads the bank from its zoom-1 files.
  FreeSymTab();
  ASSERT_EQ(AllocSymTab(), 0);
  EXPECT_EQ(LoadUserBank(0, L"mine.uz1"), 0);
  b = SymTab[GrSymCodeToIndex(kUser)] ? &SymTab[GrSymCodeToIndex(kUser)]->variants[0].blocks[0] : nullptr;
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->pic[0][0], nullptr);
  // A symbol that has its zoom-1 picture keeps it when its zoom-2 picture is saved.
  const Bytes one = tmp_.Get(L"mine-07-00a.gz1");
  ASSERT_FALSE(one.empty());
  FillPlane(0, 0, 0, 64, 32, 0x600000);
  ASSERT_EQ(SaveEditSym(kUser, 0, 0, 2, 0), 0);
  EXPECT_TRUE(tmp_.Get(L"mine-07-00a.gz1") == one);
  EXPECT_TRUE(boxes_.Seen().empty());
  SetDirPath(DIR_LAYOUTS, savedLayouts);
  SetSymFileTableHooks(nullptr);
}

TEST_F(EditWrite, VehiclesRoundTripAtZoomOneAndTwo) {
  static const struct {
    uint32_t len, flags;
    int zoom;
  } kCases[] = {
      {12, kEndRev | kRev | kDoors1 | kDoors2, 1},
      {12, kEndRev | kRev | kDoors1 | kDoors2, 2},
      {12, kDoors2, 2},
      {11, kEndRev | kDoors1, 1},
      {11, kDoors1, 2},
  };
  for (const auto& c : kCases) {
    LoadVehicle(c.len, c.flags);
    ASSERT_EQ(AllocEditBuffer(1), 0);
    GrafEdit.halfPixel = 8 / c.zoom;
    // The zoom-1 picture of the library, edited (expanded) at the case's zoom.
    ASSERT_EQ(LoadEditFzg(nullptr, kVeh, 1), 0);
    const std::vector<uint32_t> want = VehSnapshot();
    EXPECT_EQ(GrafEdit.reversed, (c.flags & kRev) != 0);
    EXPECT_EQ(GrafEdit.doorMode, 0);
    ASSERT_EQ(SaveEditFzg(kVeh, c.zoom), 0) << c.len << " zoom " << c.zoom;
    ClearEditBuffer();
    GrafEdit.reversed = GrafEdit.reversedEnds = 0;
    GrafEdit.doorMode = 2;
    ASSERT_EQ(LoadEditFzg(nullptr, kVeh, c.zoom), 0);
    EXPECT_TRUE(VehSnapshot() == want) << c.len << " zoom " << c.zoom;
    if (c.zoom == 1) {
      EXPECT_STREQ(GrafEdit.desc, GetText(13001));  // read from the editor's own file
    }

    wchar_t name[FILE_PATH_MAX];
    swprintf(name, FILE_PATH_MAX, L"zoom%d\\00291-00.fz%d", c.zoom, c.zoom);
    const Bytes b = tmp_.Get(name);
    size_t at = 0;
    if (c.zoom == 2) {
      const std::string head = "ZORV picture file, zoom 2, vehicle picture\r\n  Written by ZORV network simulator\r\n\x1A"
                               "FZG2";
      ASSERT_GT(b.size(), head.size());
      EXPECT_EQ(std::string(b.begin(), b.begin() + head.size()), head);
      at = head.size();
    }
    const uint8_t version[4] = {0x03, 0x85, 0x00, 0x05};
    EXPECT_EQ(memcmp(&b[at], version, 4), 0);
    // Magic, version, flags, four sizes, the UTF-16 mark and the empty description.
    const std::vector<int> sizes = SectionSizes(b, at + 4 + 4 + 8 + 4);
    ASSERT_GE(sizes.size(), 6u);
    const int len = (int)c.len * c.zoom, w = 5 * c.zoom;
    EXPECT_EQ(sizes[0], len * 3 * c.zoom);
    EXPECT_EQ(sizes[2], w * (len / 2)) << "front half of length " << c.len;  // 5 per column at zoom 1, 11 at zoom 2
    FreeEditBuffer();
    FreeAllFzgSaetze();
    for (const auto& n : FolderNames(tmp_.Path(L"zoom1\\"))) DeleteFileW(tmp_.Path(L"zoom1\\" + n).c_str());
  }
  EXPECT_TRUE(boxes_.Seen().empty());
}

// A vehicle of odd length with reversed pictures: its zoom-1 file opened in an editor at zoom 2 or 4 fills the
// views as at zoom 1; the second halves of the end views keep their first row.
TEST_F(EditWrite, ZoomOneFileOpenedAtEveryZoomGivesTheSameViews) {
  LoadVehicle(11, kEndRev | kRev);
  ASSERT_EQ(AllocEditBuffer(1), 0);
  GrafEdit.halfPixel = 8;
  ASSERT_EQ(LoadEditFzg(nullptr, kVeh, 1), 0);
  ASSERT_EQ(SaveEditFzg(kVeh, 1), 0);
  ClearEditBuffer();
  ASSERT_EQ(ReadEditFz1(nullptr, kVeh), 0);
  const std::vector<uint32_t> want = VehSnapshot();
  const int second = 11 / 2 * 4;  // the first grid row of the second half
  ASSERT_NE(GetEditPixel(EV_HALF2, 0, second, 0), EDIT_EMPTY);
  for (int zoom : {2, 4}) {
    GrafEdit.halfPixel = 8 / zoom;
    ClearEditBuffer();
    ASSERT_EQ(ReadEditFz1(nullptr, kVeh), 0) << zoom;
    EXPECT_TRUE(VehSnapshot() == want) << "zoom " << zoom;
    EXPECT_EQ(GetEditPixel(EV_HALF2, 0, second + 3, 0), GetEditPixel(EV_HALF2, 0, second, 0)) << zoom;
    EXPECT_EQ(GrafEdit.halfPixel, 8 / zoom);
  }
}

TEST_F(EditWrite, ZoomOneFileOfAnotherLengthGivesWayToThePictureInMemory) {
  LoadVehicle(12, kRev);
  ASSERT_EQ(AllocEditBuffer(1), 0);
  GrafEdit.halfPixel = 8;
  ASSERT_EQ(LoadEditFzg(nullptr, kVeh, 1), 0);
  ASSERT_EQ(SaveEditFzg(kVeh, 1), 0);
  FreeAllFzgSaetze();
  LoadVehicle(13, kRev);
  EXPECT_EQ(ReadEditFz1(nullptr, kVeh), 4);
  ASSERT_EQ(LoadEditFzg(nullptr, kVeh, 1), 0);
  EXPECT_EQ(GrafEdit.length, 52);
  EXPECT_STREQ(GrafEdit.desc, L"");
}

TEST_F(EditWrite, ReversedPicturesCopyAndEmptyTheSecondHalves) {
  LoadVehicle(12, 0);
  ASSERT_EQ(AllocEditBuffer(1), 0);
  GrafEdit.halfPixel = 8;
  ASSERT_EQ(LoadEditFzg(nullptr, kVeh, 1), 0);
  ASSERT_EQ(GrafEdit.reversed, 0);
  const uint32_t side = GetEditPixel(EV_SIDE1, 5, 50, 0), end = GetEditPixel(EV_HALF2, 3, 21, 0);
  ASSERT_NE(side, EDIT_EMPTY);
  ASSERT_EQ(SetFzgReversed(kVeh, 1), 0);
  EXPECT_EQ(GetEditPixel(EV_SIDE1, 48 + 5, 50, 0), side);  // length 48 grid pixels
  EXPECT_EQ(GetEditPixel(EV_HALF2, 3, 24 + 21, 0), end);   // half the length: 24
  EXPECT_EQ(GetEditPixel(EV_SIDE1, 96, 50, 0), EDIT_EMPTY);
  ASSERT_EQ(SetFzgReversed(kVeh, 0), 0);
  ASSERT_EQ(SetFzgReversed(kVeh, 1), 0);  // on again: copied anew from the first half
  GetEditPixelPtr(EV_SIDE1, 48 + 5, 50, 0)[0] = 7;
  ASSERT_EQ(SetFzgReversed(kVeh, 0), 0);
  GrafEdit.reversed = 1;
  EXPECT_EQ(GetEditPixel(EV_SIDE1, 48 + 5, 50, 0), EDIT_EMPTY);
  EXPECT_EQ(GetEditPixel(EV_HALF2, 3, 24 + 21, 0), EDIT_EMPTY);
  EXPECT_EQ(SetFzgReversed(kVeh + 1, 1), 1);  // not loaded
}

}  // namespace
