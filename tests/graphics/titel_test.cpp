// The title picture: choosing a picture, decoding both formats into the pixel array, refusing damaged
// files without leaving memory behind, the shipped file, and drawing centred.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/farben.h"
#include "graphics/titel.h"
#include "platform/blocks.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/numtime.h"
#include "support/test_util.h"
#include "tools/titlegen/titlegen.h"

namespace {

using Bytes = std::vector<unsigned char>;

int32_t LiveBlocks() {
  int32_t blocks = 0;
  MemStatus(nullptr, nullptr, nullptr, nullptr, &blocks, nullptr);
  return blocks;
}

void Put16(Bytes* b, uint32_t v) {
  b->push_back((unsigned char)v);
  b->push_back((unsigned char)(v >> 8));
}
void Put32(Bytes* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

/** A title file of the given format whose pictures are the given byte strings (head and pixels). */
Bytes TitelFile(char format, const std::vector<Bytes>& pictures) {
  Bytes b = {'t', 'e', 's', 't', 0x1A, 'T', 0xC2, 'D', (unsigned char)format};
  if (format == '8')
    Put16(&b, (uint32_t)pictures.size());
  else
    Put32(&b, (uint32_t)pictures.size());
  const size_t table = b.size();
  for (size_t i = 0; i < pictures.size(); ++i) Put32(&b, 0);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const uint32_t d = (uint32_t)(b.size() - (table + 4 * (i + 1)));
    for (int k = 0; k < 4; ++k) b[table + 4 * i + k] = (unsigned char)(d >> (8 * k));
    b.insert(b.end(), pictures[i].begin(), pictures[i].end());
  }
  return b;
}

Bytes PalPicture(int w, int h, int bg, const Bytes& runs) {
  Bytes p;
  Put16(&p, (uint32_t)w);
  Put16(&p, (uint32_t)h);
  p.push_back((unsigned char)bg);
  p.push_back(0);
  p.insert(p.end(), runs.begin(), runs.end());
  return p;
}

Bytes PixPicture(int w, int h, uint32_t bgSys, const std::vector<uint32_t>& words) {
  Bytes p;
  Put16(&p, (uint32_t)w);
  Put16(&p, (uint32_t)h);
  Put32(&p, bgSys);
  for (uint32_t v : words) Put32(&p, v);
  return p;
}

uint32_t Pal(int i) { return GetPalColor(i) & 0xFFFFFF; }

/** Decodes and hands back the pixels (bottom row first); the picture's number in *pick. */
std::vector<uint32_t> Decode(const Bytes& file, int which, int* pick, int* w = nullptr) {
  TitelPixels t;
  *pick = DecodeTitelBild(file.data(), (int32_t)file.size(), which, &t);
  std::vector<uint32_t> out;
  if (*pick >= 0) out.assign(t.pixels, t.pixels + (size_t)t.width * (size_t)t.height);
  if (w) *w = t.width;
  FreeTitelPixels(&t);
  return out;
}

TEST(Titel, ChoiceOfThePicture) {
  static const struct { int which; uint32_t count; int want; } kCases[] = {
      {-1, 1, 0},  // RandomN (0) gives 0
      {4, 5, 0},   // the last one only by -2
      {-2, 5, 4}, {3, 5, 3}, {0, 5, 0}, {7, 5, 0}, {-9, 5, 0}, {-2, 1, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(TitelChoice(c.which, c.count), c.want) << c.which << " of " << c.count;
  SetRandomSeed(4711);
  std::vector<int> seen(5);
  for (int i = 0; i < 200; ++i) {
    const int p = TitelChoice(-1, 5);
    ASSERT_GE(p, 0);
    ASSERT_LE(p, 3);
    seen[(size_t)p]++;
  }
  SetRandomSeed(-1);
  for (int p = 0; p < 4; ++p) EXPECT_GT(seen[(size_t)p], 0) << p;
  EXPECT_EQ(LoadTitelBild(-3), TITEL_BAD_ARGS);
}

TEST(Titel, PaletteRuns) {
  // Bottom row: 0xC5 6 is ten pixels of index 5, then 0x41 two of index 1. Top row: a background run of
  // three (index 7) only advances, then 0xC3 5 paints nine pixels of index 3.
  const Bytes file = TitelFile('8', {PalPicture(12, 2, 7, {0xC5, 6, 0x41, 0x87, 0xC3, 5})});
  int pick;
  const std::vector<uint32_t> px = Decode(file, 0, &pick);
  ASSERT_EQ(pick, 0);
  ASSERT_EQ(px.size(), 24u);
  for (int x = 0; x < 12; ++x) {
    EXPECT_EQ(px[(size_t)x], Pal(x < 10 ? 5 : 1)) << x;
    EXPECT_EQ(px[(size_t)(12 + x)], Pal(x < 3 ? 7 : 3)) << x;
  }
}

TEST(Titel, PaletteRunIsClippedToItsRow) {
  // Fifteen pixels of index 2 in a row of 8: the row is filled, the rest dropped, and the next row
  // starts with the next byte (index 4); the top row's overlong run stays inside the picture.
  const Bytes file = TitelFile('8', {PalPicture(8, 2, 0, {0xC2, 11, 0xC4, 200})});
  int pick;
  const std::vector<uint32_t> px = Decode(file, 0, &pick);
  ASSERT_EQ(pick, 0);
  ASSERT_EQ(px.size(), 16u);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(px[(size_t)x], Pal(2)) << x;
    EXPECT_EQ(px[(size_t)(8 + x)], Pal(4)) << x;
  }
}

// Two pictures in the per-pixel run coding: literal pixel values, a pattern run, a transparent run.
Bytes TwoColourPictures() {
  return TitelFile('9', {PixPicture(3, 2, 0x0000FF, {0x112233, 0xC0000101, 0xAA0000, 0x00BB00}),
                         PixPicture(2, 3, 0x00FF00, {0xC0010002, 0x123456, 0x654321})});
}

TEST(Titel, PixelRunsOfTwoPictures) {
  const Bytes file = TwoColourPictures();
  int pick, w;
  std::vector<uint32_t> px = Decode(file, 0, &pick, &w);
  ASSERT_EQ(pick, 0);
  EXPECT_EQ(w, 3);
  // Pixel values come with red and blue exchanged; the pattern run goes on into the next row.
  EXPECT_EQ(px, (std::vector<uint32_t>{0x332211, 0x0000AA, 0x00BB00, 0x0000AA, 0x00BB00, 0x0000AA}));
  px = Decode(file, -2, &pick, &w);
  ASSERT_EQ(pick, 1);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(px, (std::vector<uint32_t>{0x010000, 0x010000, 0x010000, 0x010000, 0x563412, 0x214365}));
  Decode(file, 1, &pick);  // not below N - 1: picture 0
  EXPECT_EQ(pick, 0);
}

TEST(Titel, DamagedFilesAreRefusedWithNothingLeft) {
  const Bytes good8 = TitelFile('8', {PalPicture(12, 2, 7, {0xC5, 6, 0x41, 0x87, 0xC3, 5})});
  const Bytes good9 = TwoColourPictures();
  Bytes countBeyond = good9;  // a count the table cannot hold
  countBeyond[9] = 200;
  Bytes distancePast = good9;  // the second picture's distance points past the end
  distancePast[17] = 0x7F;
  Bytes foreign = good8;
  foreign[6] = 0xC3;
  Bytes format7 = good8;
  format7[8] = '7';
  Bytes zeroCount = good8;
  zeroCount[9] = 0;
  Bytes wide = good8;  // width 5000
  wide[15] = 0x88, wide[16] = 0x13;
  Bytes notZero = good8;  // the byte after the background index
  notZero[20] = 1;
  Bytes noHeader = good8;
  noHeader[4] = '!';
  const struct {
    const char* what;
    const Bytes* file;
  } kCases[] = {
      {"count beyond the table", &countBeyond}, {"distance past the end", &distancePast},
      {"magic", &foreign}, {"format", &format7}, {"count 0", &zeroCount}, {"width", &wide},
      {"background byte", &notZero}, {"no header end", &noHeader},
  };
  const int32_t before = LiveBlocks();
  int pick;
  for (const auto& c : kCases) {
    EXPECT_TRUE(Decode(*c.file, 0, &pick).empty()) << c.what;
    EXPECT_EQ(pick, TITEL_BAD_FILE) << c.what;
  }
  // Every cut of both files.
  for (const Bytes* good : {&good8, &good9})
    for (size_t n = 1; n < good->size(); ++n) {
      const Bytes cut(good->begin(), good->begin() + (long)n);
      Decode(cut, -2, &pick);
      EXPECT_EQ(pick, TITEL_BAD_FILE) << "cut at " << n;
    }
  EXPECT_EQ(LiveBlocks(), before);
}

//--- The shipped file and the bitmap

std::wstring ShippedDataDir() {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  return d ? std::wstring(d) + L"\\..\\..\\data\\" : std::wstring();
}

TEST(Titel, ShippedFileIsTheGeneratorsOutputAndDecodes) {
  const std::wstring dir = ShippedDataDir();
  ASSERT_FALSE(dir.empty()) << "ZORV_TEST_DATA is not set";
  const std::vector<TitlePicture> drawn = DrawTitlePictures();
  const Bytes made = TitleFileBytes(drawn);
  const Bytes shipped = ReadFileBytes(dir + L"zorv.tbd");
  EXPECT_TRUE(made == shipped) << "run scripts/gen-data";
  ASSERT_GE(drawn.size(), 3u);
  const int32_t before = LiveBlocks();
  for (size_t i = 0; i < drawn.size(); ++i) {
    const int which = i + 1 == drawn.size() ? -2 : (int)i;
    TitelPixels t;
    ASSERT_EQ(DecodeTitelBild(shipped.data(), (int32_t)shipped.size(), which, &t), (int)i);
    const TitlePicture& d = drawn[i];
    ASSERT_EQ(t.width, d.width);
    ASSERT_EQ(t.height, d.height);
    EXPECT_EQ(t.background, QuadToRgb(d.background));
    int wrong = 0;
    for (int y = 0; y < d.height; ++y)  // the drawing's rows run from the top, the decoded ones from the bottom
      for (int x = 0; x < d.width; ++x)
        wrong += t.pixels[(size_t)(d.height - 1 - y) * (size_t)d.width + (size_t)x] !=
                 QuadToRgb(d.pixels[(size_t)y * (size_t)d.width + (size_t)x]);
    EXPECT_EQ(wrong, 0) << "picture " << i;
    FreeTitelPixels(&t);
  }
  EXPECT_EQ(LiveBlocks(), before);
  // And the program loads one from its folder.
  wchar_t saved[FILE_PATH_MAX];
  GetDirPath(DIR_PROGRAM, saved, FILE_PATH_MAX);
  SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
  const int pick = LoadTitelBild(-1);
  EXPECT_GE(pick, 0);
  EXPECT_LE(pick, (int)drawn.size() - 2);
  EXPECT_EQ(FreeTitelBild(), 0);
  SetDirPath(DIR_PROGRAM, saved);
}

/** A 64 x 48 top-down 32-bit target filled with black; pixels read as 0x00RRGGBB. */
class Target {
 public:
  Target() {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kW;
    bi.bmiHeader.biHeight = -kH;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bm_);
  }
  ~Target() {
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  void Clear() {
    GdiFlush();
    for (int i = 0; i < kW * kH; ++i) bits_[i] = 0;
  }
  uint32_t At(int x, int y) {
    GdiFlush();
    return bits_[y * kW + x] & 0xFFFFFF;
  }
  static const int kW = 64, kH = 48;

 private:
  HDC dc_;
  HBITMAP bm_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

TEST(Titel, DrawnCentredInALargerTargetOnly) {
  wchar_t tmp[MAX_PATH], saved[FILE_PATH_MAX];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring dir = std::wstring(tmp) + L"zorv_titel\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  GetDirPath(DIR_PROGRAM, saved, FILE_PATH_MAX);
  SetDirPath(DIR_PROGRAM, dir.c_str());
  DeleteFileW((dir + L"zorv.tbd").c_str());
  EXPECT_EQ(LoadTitelBild(0), TITEL_NO_FILE);
  // 4 x 2 pixels: the top row red then green, the bottom row blue (pixel values, blue in the low byte).
  WriteFileBytes(dir + L"zorv.tbd", TitelFile('9', {PixPicture(4, 2, 0xFFFFFF, {0xC0000002, 0x0000FF,
                                                                                  0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00})}));
  ASSERT_EQ(LoadTitelBild(0), 0);
  Target t;
  const struct { int x, y, th, tw, left, top; } kCases[] = {
      {2, 3, 12, 20, 2 + 8, 3 + 5},  // larger: moved by half the difference
      {2, 3, 1, 2, 2, 3},            // smaller: at (x, y), not moved
      {5, 1, 2, 9, 5 + 2, 1},        // wider only
  };
  for (const auto& c : kCases) {
    t.Clear();
    ASSERT_EQ(DrawTitelBild(t.dc(), c.x, c.y, c.th, c.tw), 0);
    EXPECT_EQ(t.At(c.left, c.top), 0xFF0000u) << c.left;
    EXPECT_EQ(t.At(c.left + 3, c.top), 0x00FF00u) << c.left;
    EXPECT_EQ(t.At(c.left + 3, c.top + 1), 0x0000FFu) << c.left;
    EXPECT_EQ(t.At(c.left - 1, c.top), 0u) << c.left;
    EXPECT_EQ(t.At(c.left, c.top - 1), 0u) << c.left;
  }
  EXPECT_EQ(DrawTitelBild(nullptr, 0, 0, 0, 0), -1);
  EXPECT_EQ(FreeTitelBild(), 0);
  EXPECT_EQ(FreeTitelBild(), -1);
  EXPECT_EQ(DrawTitelBild(t.dc(), 0, 0, 0, 0), -2);
  DeleteFileW((dir + L"zorv.tbd").c_str());
  RemoveDirectoryW(dir.c_str());
  SetDirPath(DIR_PROGRAM, saved);
}

}  // namespace
