// The generated symbol pictures: the shipped bundles are the generator's output, load without a message
// and hold every picture that a track symbol of the palette can ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/symfile.h"
#include "graphics/symtab.h"
#include "network/wei.h"
#include "objects/prell.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "support/test_util.h"
#include "tools/symgen/draw.h"
#include "tools/symgen/symgen.h"
#include "views/paltab.h"

namespace {

std::vector<std::wstring> gBoxes;
int RecordBox(HWND, const wchar_t* text, const wchar_t*, uint16_t, int) {
  gBoxes.push_back(text);
  return MSG_OK;
}

std::wstring ShippedDataDir() {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  return d ? std::wstring(d) + L"\\..\\..\\data\\" : std::wstring();
}

TEST(SymGen, ShippedBundlesAreTheGeneratorsOutput) {
  const std::wstring dir = ShippedDataDir();
  ASSERT_FALSE(dir.empty()) << "ZORV_TEST_DATA is not set";
  const std::vector<SymGenFile> made = GenerateSymBundles();
  ASSERT_EQ(made.size(), 9u);
  // Written to a folder of its own and read back, as the generator's command does.
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring out = std::wstring(tmp) + L"zorv_symgen\\";
  CreateDirectoryW(out.c_str(), nullptr);
  for (const SymGenFile& f : made) {
    const std::wstring name(f.name.begin(), f.name.end());
    WriteFileBytes(out + name, f.bytes);
    EXPECT_TRUE(ReadFileBytes(out + name) == ReadFileBytes(dir + name)) << f.name;
    DeleteFileW((out + name).c_str());
  }
  RemoveDirectoryW(out.c_str());
}

TEST(SymGen, ImageCarriesThePartsAsPlaced) {
  // One part of plane 2 at (3, -2), 2 x 3 pixels; the file holds its rows from the bottom up.
  symgen::Part p{2, 3, -2, 2, 3, {1, 2, 3, 4, 5, 6}};
  const std::vector<unsigned char> img = GzgImage({p}, 2);
  const std::vector<unsigned char> head = {0x1A, 'G', 'Z', 'G', '2', 0x03, 0x84, 0, 7, 0, 2, 0, 0, 1, 0, 0,
                                           2, 0, 3, 0, 0xFE, 0xFF, 2, 0, 3, 0};
  ASSERT_GE(img.size(), head.size() + 4);
  EXPECT_TRUE(std::vector<unsigned char>(img.begin(), img.begin() + (long)head.size()) == head);
  ASSERT_EQ(AllocSymTab(), 0);
  std::vector<uint8_t> w1(SYM_WORK_BYTES), w2(SYM_WORK_BYTES);
  EXPECT_EQ(DecodeSymGrafik(49152 + 6, 0, 1, w1.data(), w2.data(), 0, (int32_t)img.size(), img.data(), 2, 0), 0);
  const SymPartPos& pos = SymTab[GrSymCodeToIndex(49152 + 6)]->variants[0].blocks[0].pos[0][1];
  EXPECT_EQ(pos.x, 3);
  EXPECT_EQ(pos.y, -2);
  EXPECT_EQ(pos.plane, 2);
  FreeSymTab();
}

TEST(SymGen, CanvasSpillGoesToTheNeighboursPlanes) {
  symgen::Canvas c(1);
  c.Put(2, 5, -1, symgen::Rgb(0x102030));  // below the cell
  c.Put(2, 5, 0, symgen::Rgb(0x405060));
  c.Put(2, 6, 16, symgen::Rgb(0x708090));  // above it
  c.Put(2, 6, 16, symgen::kShade);
  c.Spill(2, 1, 3);
  const std::vector<symgen::Part> parts = c.Parts();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].plane, 1);
  EXPECT_EQ(parts[0].y, 16);
  EXPECT_EQ(parts[0].pixels[0], 0x708090u - 0x463223u);  // darkened by the shade
  EXPECT_EQ(parts[1].plane, 2);
  EXPECT_EQ(parts[1].y, 0);
  EXPECT_EQ(parts[2].plane, 3);
  EXPECT_EQ(parts[2].y, -1);
}

//--- What the program loads

bool HasAllZooms(int slot, int variant) {
  if (slot < 0 || !SymTab[slot]) return false;
  const SymRec* r = SymTab[slot];
  if (variant < 0 || variant >= r->variantCount) return false;
  const SymBlock& b = r->variants[variant].blocks[0];
  for (int z = 0; z < SYM_ZOOMS; z++)
    if (b.partCount[z] < 1 || !b.pic[0][z]) return false;
  return true;
}

/** The code a palette key gives in a style (1..23), elevated track in a form (-3..4). */
uint32_t StyledCode(uint32_t raw, int style, int form) {
  const int kind = (int)(raw & 0x1FF);
  if (kind >= 472 && kind <= 495 && style >= 15 && style <= 22) style -= 14;
  uint32_t c = raw;
  if (kind >= 216 && kind <= 255) {
    const int f = form < 0 && (raw & 7) ? 0 : form;
    c = (raw & ~0x1FFu) | (uint32_t)(f >= 0 ? 216 + 8 * f + (int)(raw & 7) : 207 - f);
  }
  if (style >= 2 && style <= 12) c += 512u * (uint32_t)(style - 1);
  if (style >= 13) c += 7168u + 512u * (uint32_t)(style - 13);
  return c;
}

class ShippedSymbols : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gBoxes.clear();
    SetMsgBoxHooks(RecordBox, nullptr);
    GetDirPath(DIR_PROGRAM, saved_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
    ASSERT_EQ(AllocSymTab(), 0);
    for (int zoom : {1, 2, 4}) EXPECT_EQ(LoadSymGrafiken(zoom, -1, 0, 0, 0), 0);
  }
  static void TearDownTestSuite() {
    FreeSymTab();
    SetDirPath(DIR_PROGRAM, saved_);
    SetMsgBoxHooks(nullptr, nullptr);
  }
  static wchar_t saved_[FILE_PATH_MAX];
};
wchar_t ShippedSymbols::saved_[FILE_PATH_MAX];

TEST_F(ShippedSymbols, LoadWithoutAMessage) {
  for (const auto& b : gBoxes) ADD_FAILURE() << std::string(b.begin(), b.end());
}

TEST_F(ShippedSymbols, EveryTrackCodeOfThePaletteHasItsPictures) {
  // Rows of track symbols: plain track, switches, crossings, route marks, track ends, elevated track, supports.
  static const int kTrackRows[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 31, 32, 33};
  int checked = 0;
  for (int r = 0; r < PAL_ROWS_TRACK; r++) {
    const PaletteRow* row = BuiltinPaletteRow(0, r);
    bool track = false;
    for (int t : kTrackRows) track |= t == r;
    for (int k = 0; k < PAL_KEYS; k++) {
      const uint32_t raw = row->codes[k];
      if (raw >= 0x3200) continue;  // special symbols of the track rows: no style, no track bed
      const bool elevated = (raw & 0x1FF) >= 216 && (raw & 0x1FF) <= 255;
      for (int style = 1; style <= 23; style++) {
        if (!(row->styleMask >> (style - 1) & 1)) continue;
        for (int form = elevated ? -3 : 0; form <= (elevated ? 4 : 0); form++) {
          const uint32_t code = StyledCode(raw, style, form);
          // Every element's track bed, for every row: the base plane draws it under the symbol.
          EXPECT_TRUE(HasAllZooms(SymCodeToIndexAlt(code), (int)(code >> 9))) << "bed of " << std::hex << code;
          if (!track) continue;
          int lo = 0, hi = 0;
          if (!WeiCodeKind((CellCode)code, &lo, &hi)) IsPrellSym(code, &lo, &hi);
          for (int state = lo; state <= hi; state++) {
            const int slot = SymCodeToIndex(code, state);
            if (slot >= 0) {
              EXPECT_TRUE(HasAllZooms(slot, GetSymVariant(code, state, nullptr)))
                  << std::hex << code << std::dec << " state " << state;
            }
            const uint32_t over = GetOverlayCode(code, state);
            if (over == 0xC000) continue;
            const int os = over >= 14600 ? GrSymCodeToIndex(over) : SymCodeToIndex(over, 0);
            EXPECT_TRUE(HasAllZooms(os, over >= 14600 ? 0 : GetSymVariant(over, 0, nullptr)))
                << "overlay " << std::hex << over << " of " << code << std::dec << " state " << state;
            checked++;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
