// The generated symbol pictures: the shipped bundles are the generator's output, load without a message
// and hold every picture that a track symbol of the palette can ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/symcodetab.h"
#include "graphics/symfile.h"
#include "graphics/sympic.h"
#include "graphics/symtab.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/upgcode.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "network/dispflags.h"
#include "support/test_util.h"
#include "tools/symgen/draw.h"
#include "tools/symgen/elements.h"
#include "tools/symgen/scenery.h"
#include "tools/symgen/symgen.h"
#include "files/areatool.h"
#include "files/datafiles.h"
#include "graphics/grafik.h"
#include "views/celltile.h"
#include "views/compose.h"
#include "views/paltab.h"
#include "views/pixcolor.h"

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

// One case per bundle, so that the pieces of a sharded run share the drawing.
class ShippedBundle : public ::testing::TestWithParam<int> {};

TEST_P(ShippedBundle, IsTheGeneratorsOutput) {
  const std::wstring dir = ShippedDataDir();
  ASSERT_FALSE(dir.empty()) << "ZORV_TEST_DATA is not set";
  const SymGenFile f = GenerateSymBundle(GetParam());
  ASSERT_FALSE(f.name.empty());
  // Written to a folder of its own and read back, as the generator's command does.
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring out = std::wstring(tmp) + L"zorv_symgen" + std::to_wstring(GetParam()) + L"\\";
  CreateDirectoryW(out.c_str(), nullptr);
  const std::wstring name(f.name.begin(), f.name.end());
  WriteFileBytes(out + name, f.bytes);
  EXPECT_TRUE(ReadFileBytes(out + name) == ReadFileBytes(dir + name)) << f.name;
  DeleteFileW((out + name).c_str());
  RemoveDirectoryW(out.c_str());
}
INSTANTIATE_TEST_SUITE_P(SymGen, ShippedBundle, ::testing::Range(0, kSymBundleCount));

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

TEST(SymGen, ElementPicturesAreStoredUnderTheFirstStateOfTheirVariant) {
  // The loader accepts an element picture of any other state and stores nothing.
  const std::vector<symgen::SymEntry> entries = symgen::ElementEntries();
  ASSERT_FALSE(entries.empty());
  for (const symgen::SymEntry& e : entries) {
    int norm = -1;
    EXPECT_EQ(GetSymVariant(e.code, e.state, &norm), e.variant) << std::hex << e.code << std::dec << " state " << e.state;
    EXPECT_EQ(norm, e.state) << std::hex << e.code << std::dec << " state " << e.state;
  }
}

TEST(SymGen, ElementLampsLightAtNight) {
  // Every element picture carries a light pixel (class 5), at zoom 1 in every state, at 2 and 4 in one.
  uint32_t lastCode = 0xFFFFFFFF;
  for (const symgen::SymEntry& e : symgen::ElementEntries()) {
    for (int zoom : {1, 2, 4}) {
      if (zoom > 1 && e.code == lastCode) continue;
      symgen::Canvas c(zoom);
      e.draw(&c, e.code, e.state);
      bool light = false;
      for (int plane = 1; plane <= symgen::kPlaneCount && !light; plane++)
        for (int y = c.Bottom(); y < c.Top() && !light; y++)
          for (int x = 0; x < c.Width() && !light; x++) light = (c.Get(plane, x, y) >> 28) == 5;
      EXPECT_TRUE(light) << std::hex << e.code << std::dec << " state " << e.state << " zoom " << zoom;
    }
    lastCode = e.code;
  }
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

/**
 * The states an element module can report for a code, by the modules' own ranges; signal elements of
 * types 1..3 without the states of a layout's user element graphics (72, 66, 54 on), whose pictures come
 * with the layout. False for codes that are no element of these kinds.
 */
bool ModuleStates(uint32_t code, int* lo, int* hi) {
  *lo = *hi = 0;
  if (const int type = SigElemType((CellCode)code, lo, hi)) {
    if (type == 1) *hi = std::min(*hi, 71);
    if (type == 2) *hi = std::min(*hi, 65);
    if (type == 3) *hi = std::min(*hi, 53);
    return true;
  }
  return IsHstSym(code, lo, hi) || IsTpSym(code, lo, hi) || IsRpSym(code, lo, hi) || IsDwxSym(code, lo, hi) ||
         IsLfstSym(code, lo, hi) || IsSoundPSym(code, lo, hi) || IsDepGlSym(code);
}

TEST_F(ShippedSymbols, EveryElementCodeOfThePaletteHasItsPictures) {
  // The rows of group 0 that place elements: stops, Tp points, signal elements, level crossings, depot
  // tracks, slow-speed spots, Rp and Dwx points, sound points.
  static const int kElementRows[] = {18, 19, 24, 25, 26, 27, 28, 29, 30, 34, 35, 36, 37};
  const int savedK = GetShowSigElemK(), savedLwx = GetShowLwx();
  SetShowSigElemK(1), SetShowLwx(1);  // type-10 and Dwx symbols have a slot only with these on
  int checked = 0;
  for (int r : kElementRows) {
    const PaletteRow* row = BuiltinPaletteRow(0, r);
    for (int k = 0; k < PAL_KEYS; k++) {
      const uint32_t raw = row->codes[k];
      if (raw >= 0x3200) continue;
      for (int style = 1; style <= 23; style++) {
        if (!(row->styleMask >> (style - 1) & 1)) continue;
        const uint32_t code = StyledCode(raw, style, 0);
        int lo = 0, hi = 0;
        ASSERT_TRUE(ModuleStates(code, &lo, &hi)) << "row " << r << " code " << std::hex << code;
        for (int state = lo; state <= hi; state++) {
          int norm = -1;
          const int slot = SymCodeToIndex(code, state), variant = GetSymVariant(code, state, &norm);
          EXPECT_TRUE(HasAllZooms(slot, variant)) << std::hex << code << std::dec << " state " << state;
          // A state that shares its variant shows the picture of the group's first state.
          EXPECT_EQ(SymCodeToIndex(code, norm), slot);
          EXPECT_EQ(GetSymVariant(code, norm, nullptr), variant) << std::hex << code << std::dec << " state " << state;
          // A closed level crossing (its code in the stop group) blinks: its picture has a block 4.
          if (SigElemType((CellCode)code) == 4 && SigCodeAspect((CellCode)code) == 2) {
            EXPECT_EQ(GetSymPartMask(code, state), 9u) << std::hex << code << std::dec << " state " << state;
          }
          const uint32_t over = GetOverlayCode(code, state);
          if (over != 0xC000) {
            const int os = over >= 14600 ? GrSymCodeToIndex(over) : SymCodeToIndex(over, 0);
            EXPECT_TRUE(HasAllZooms(os, over >= 14600 ? 0 : GetSymVariant(over, 0, nullptr)))
                << "overlay " << std::hex << over << " of " << code << std::dec << " state " << state;
          }
          checked++;
        }
      }
    }
  }
  SetShowSigElemK(savedK), SetShowLwx(savedLwx);
  EXPECT_GT(checked, 10000);
}


//--- No placeholder for what a user can place or a module can draw

/** A picture asked for: code, element state, block, and where the code comes from. */
struct Asked {
  uint32_t code;
  int state, block;
  const char* from;
};

/**
 * Every (code, state) a module draws for a code: states by the modules' ranges, blocks of blinking
 * elements, and for a signal element the codes of its type's other groups, to which the signal module
 * moves the cell's code as its aspect changes.
 */
void AddDrawnStates(uint32_t code, const char* from, std::vector<Asked>* out, bool otherGroups = true) {
  const int type = code < 0x3200 ? SigElemType((CellCode)code) : 0;
  if (type && otherGroups)
    for (int g = 49; g <= 58; g++) {
      const uint32_t other = (code & ~0x1F8u) | (uint32_t)(8 * g);
      if (other != code && SigElemType((CellCode)other) == type) AddDrawnStates(other, "signal aspect", out, false);
    }
  int lo = 0, hi = 0;
  if (code < 0x3200 && (ModuleStates(code, &lo, &hi) || WeiCodeKind((CellCode)code, &lo, &hi) || IsPrellSym(code, &lo, &hi))) {
    const bool sig = SigElemType((CellCode)code) != 0;
    for (int state = lo; state <= hi; state++) {
      out->push_back({code, state, 1, from});
      if (sig) out->push_back({code, state, 4, from});  // the other blink phase
      const uint32_t over = GetOverlayCode(code, state);
      if (over != 0xC000) out->push_back({over, 0, 1, "overlay"});
    }
    return;
  }
  out->push_back({code, 0, 1, from});
}

/** The codes of the scatter categories A..E. */
const struct {
  uint32_t first, last;
} kScatterRanges[] = {{0xD100, 0xD165}, {0xD200, 0xD259}, {0xD300, 0xD3A1}, {0xD400, 0xD491}, {0xD500, 0xD5B9},
                      {0xD600, 0xD62F}, {0xCB00, 0xCB6D}, {0xCC00, 0xCC45}, {0xC800, 0xC88F}};

std::vector<Asked> EverythingPlaceable() {
  std::vector<Asked> out;
  for (int r = 0; r < PAL_ROWS_TRACK; r++) {
    const PaletteRow* row = BuiltinPaletteRow(0, r);
    for (uint32_t raw : row->codes) {
      if (raw == 0xC000) continue;
      if (raw >= 0x3200) {
        out.push_back({raw, 0, 1, "group 0"}), out.push_back({raw ^ 1, 0, 1, "group 0"});
        continue;
      }
      const bool elevated = (raw & 0x1FF) >= 216 && (raw & 0x1FF) <= 255;
      for (int style = 1; style <= 23; style++)
        if (row->styleMask >> (style - 1) & 1)
          for (int form = elevated ? -3 : 0; form <= (elevated ? 4 : 0); form++)
            AddDrawnStates(StyledCode(raw, style, form), "group 0", &out);
    }
  }
  for (int r = 0; r < PAL_ROWS_SPECIAL; r++)
    for (uint32_t raw : BuiltinPaletteRow(1, r)->codes)
      if (raw != 0xC000)
        for (uint32_t add : {0u, 256u, 512u, 768u}) out.push_back({raw + add, 0, 1, "group 1"});
  for (int r = 0; r < PAL_ROWS_LINE; r++)
    for (uint32_t raw : BuiltinPaletteRow(2, r)->codes)
      if (raw != 0xC000) out.push_back({raw, 0, 1, "group 2"}), out.push_back({raw ^ 1, 0, 1, "group 2"});
  for (int type = 1; type <= 25; type++)
    for (int dir = 0; dir < 16; dir++)
      if (const uint32_t code = LinePieceCode(type, dir)) AddDrawnStates(code, "line tool", &out);
  for (const auto& s : kScatterRanges)
    for (uint32_t code = s.first; code <= s.last; code++) out.push_back({code, 0, 1, "scatter"});
  for (uint32_t code : {0x0001u, 0x1001u, 0x2001u, 0x1C01u, 0xC820u}) out.push_back({code, 0, 1, "status strip"});
  for (uint32_t code : {0xC003u, 0xC004u, 0xC005u, 0xC006u}) out.push_back({code, 0, 1, "marker"});
  for (uint32_t code : {0xC001u, 0xC002u}) out.push_back({code, 0, 1, "empty-cell dialog"});
  // The special symbols that the cells of old layouts become when they are loaded.
  std::set<uint32_t> upgraded;
  for (uint16_t fv : {0x3400, 0x3505, 0x3750, 0x3752, 0x3835, 0x3839, 0x383F, 0x3845, 0x3852})
    for (uint32_t old = 0; old <= 0xFFFF; old++) {
      const uint32_t code = UpgOldCode((uint16_t)old, fv);
      if (code >= 0xC000 && code < 0xD900) upgraded.insert(code);
    }
  for (uint32_t code : upgraded) out.push_back({code, 0, 1, "old layout"});
  return out;
}

/** Every picture asked for by `EverythingPlaceable` (and every alternative slot) that draws the placeholder. */
std::set<std::string> Placeholders() {
  const bool ownTiles = !GetSymScratch();  // the composition's tiles and scratch buffer
  if (ownTiles) {
    EXPECT_EQ(InitTileDCs(), 0);
  }
  const int savedK = GetShowSigElemK(), savedLwx = GetShowLwx();
  SetShowSigElemK(1), SetShowLwx(1);  // type-10 and Dwx symbols are drawn only with these on
  const std::vector<Asked> asked = EverythingPlaceable();
  std::set<std::string> missing;
  for (const Asked& a : asked)
    for (int s : {1, 2, 4}) {
      ResetMissingSymCount();
      DrawSymPlane(a.code, a.state, a.block, 0, 0, 2, 0, 100, 100, 0, s, nullptr);
      // An element's track bed, which the base plane draws under it (base mode: a negative scale).
      if (a.code < 12800) DrawSymPlane(a.code, 0, 0, 0, 0, 2, 0, 100, 100, 0, -s, nullptr);
      if (!GetMissingSymCount()) continue;
      char line[96];
      std::snprintf(line, sizeof line, "%s %05u (%04X) state %d block %d", a.from, (unsigned)a.code, (unsigned)a.code,
                    a.state, a.block);
      missing.insert(line);
    }
  SetShowSigElemK(savedK), SetShowLwx(savedLwx);
  if (ownTiles) FreeTileDCs();
  EXPECT_GT(asked.size(), 20000u);
  // Every slot of the alternative pictures, the kinds that no palette row offers included.
  for (int slot = SYM_ALT_FIRST; slot < SYM_ELEM_FIRST; slot++)
    if (!SymTab[slot]) missing.insert("alternative slot " + std::to_string(slot));
  return missing;
}

std::string Listed(const std::set<std::string>& missing) {
  std::string list;
  for (const std::string& m : missing) list += m + "\n";
  return list;
}

TEST_F(ShippedSymbols, NothingPlaceableOrDrawnFallsBackToThePlaceholder) {
  const std::set<std::string> missing = Placeholders();
  EXPECT_TRUE(missing.empty()) << missing.size() << " pictures fall back to the placeholder:\n" << Listed(missing);
}

// A new layout and a loaded one empty the layout's own pictures (its user banks, graphic-symbol sets and
// element graphics) as the data-file tables are loaded again: the program's pictures in the same slots
// stay, signals of every kind included. (A suite of its own: the reset must not reach the other tests.)
class ShippedSymbolsAfterNew : public ShippedSymbols {};

TEST_F(ShippedSymbolsAfterNew, KeepTheProgramsPictures) {
  GrafikClear();
  ClearDataFileTables();
  for (int table = 1; table <= 3; table++) LoadDataFiles(table, 0);
  const std::set<std::string> missing = Placeholders();
  EXPECT_TRUE(missing.empty()) << missing.size() << " pictures lost by the new layout:\n" << Listed(missing);
}

TEST(SymGen, AreaLinePiecesJoinTheirNeighbours) {
  // The straight pieces of the area line types (wide track, paving, ground) are laid side by side by the
  // line tool: each covers its cell's ground to the edges it shares with the next piece, at every zoom.
  std::map<uint32_t, const symgen::SymEntry*> byCode;
  const std::vector<symgen::SymEntry> all = AllEntries();
  for (const symgen::SymEntry& e : all)
    if (e.bundle == symgen::BUNDLE_SPECIAL && e.variant == 0 && e.block == 1) byCode.emplace(e.code, &e);
  for (int type : {9, 10, 11, 12, 17, 18}) {
    for (int dir : {LD_STRAIGHT_X, LD_STRAIGHT_Y}) {
      const uint32_t code = LinePieceCode(type, dir);
      ASSERT_TRUE(byCode.count(code)) << "type " << type << " code " << std::hex << code;
      for (int zoom : {1, 2, 4}) {
        symgen::Canvas c(zoom, byCode[code]->rows);
        byCode[code]->draw(&c, code, 0);
        const int w = 32 * zoom, h = 16 * zoom;
        // Along x the left and right columns at mid height, along y the bottom and top rows at the middle.
        const int xs[2] = {dir == LD_STRAIGHT_X ? 0 : w / 2, dir == LD_STRAIGHT_X ? w - 1 : w / 2};
        const int ys[2] = {dir == LD_STRAIGHT_X ? h / 2 : 0, dir == LD_STRAIGHT_X ? h / 2 : h - 1};
        for (int i = 0; i < 2; i++)
          EXPECT_NE(c.Get(3, xs[i], ys[i]), symgen::kClear)
              << "type " << type << " dir " << dir << " code " << std::hex << code << std::dec << " zoom " << zoom;
      }
    }
  }
}

//--- Special symbols and animation definitions

TEST(SymGen, ShippedAnimDefinitionsAreTheGeneratorsOutput) {
  const std::wstring dir = ShippedDataDir();
  ASSERT_FALSE(dir.empty()) << "ZORV_TEST_DATA is not set";
  const std::string made = symgen::AnimDefinitions();
  EXPECT_TRUE(ReadFileBytes(dir + L"zorv.znm") == std::vector<uint8_t>(made.begin(), made.end()));
}

int SpecialSlot(uint32_t code) { return GrSymCodeToIndex(code); }

TEST_F(ShippedSymbols, EverySpecialSymbolOfThePaletteHasItsPictures) {
  // Every code of the special rows in the four style groups (styles 1-2, 3-4, 5-6, 7-8), and the markers.
  std::set<uint32_t> codes = {0xC003, 0xC004, 0xC005, 0xC007};
  for (int r = 0; r < PAL_ROWS_SPECIAL; r++)
    for (uint32_t raw : BuiltinPaletteRow(1, r)->codes)
      if (raw != 0xC000)
        for (uint32_t add : {0u, 256u, 512u, 768u}) codes.insert(raw + add);
  EXPECT_EQ(codes.size(), 4u + 34 * 4);  // 34 distinct codes in the rows
  for (uint32_t code : codes) EXPECT_TRUE(HasAllZooms(SpecialSlot(code), 0)) << std::hex << code;
}

TEST_F(ShippedSymbols, SpecialSymbolsCarryTheirPlumesAndClocks) {
  // Chimneys have a particle area (flag 1); the station and the clocks a clock record (flag 4) whose
  // width the loader derives for the larger zooms, digital or with hands by the style.
  const struct {
    uint32_t code;
    uint32_t flags;
    uint32_t digital;
  } kCases[] = {{0xC140, 1, 0}, {0xC241, 1, 0}, {0xC105, 4, 0}, {0xC342, 4, 1}, {0xC443, 4, 0}};
  for (const auto& k : kCases) {
    const int slot = SpecialSlot(k.code);
    ASSERT_TRUE(HasAllZooms(slot, 0)) << std::hex << k.code;
    const SymBlock& b = SymTab[slot]->variants[0].blocks[0];
    EXPECT_EQ(b.flags & 7, k.flags) << std::hex << k.code;
    if (k.flags & 1) {
      EXPECT_GT(b.particleLen, 0) << std::hex << k.code;
      // The plume starts inside the cell: the composition draws it into the cell's own tile only.
      EXPECT_TRUE(b.particleY >= 0 && b.particleY < 16) << std::hex << k.code;
    }
    if (k.flags & 4) {
      EXPECT_EQ(b.clockStyle & 1, k.digital) << std::hex << k.code;
      for (int z = 0; z < SYM_ZOOMS; z++) EXPECT_GT(b.clockGeom[z][2], 0) << std::hex << k.code << " zoom " << z;
    }
  }
}

TEST_F(ShippedSymbols, GlyphSymbolHoldsFourGlyphsPerBlock) {
  // Characters 24..27 in block 2, 28..31 in the first block: one part, 8 pixels (times the zoom) per glyph.
  const int slot = SpecialSlot(0xC007);
  ASSERT_TRUE(HasAllZooms(slot, 0));
  const SymVariant& v = SymTab[slot]->variants[0];
  ASSERT_EQ(v.blockCount, 2);
  const int zooms[SYM_ZOOMS] = {1, 2, 4};
  for (int block : {0, 1})
    for (int z = 0; z < SYM_ZOOMS; z++) {
      const SymBlock& b = v.blocks[block];
      ASSERT_EQ(b.partCount[z], 1);
      const SymPartPos& pos = b.pos[0][z];
      EXPECT_EQ(pos.width, 32 * zooms[z]);
      EXPECT_EQ(pos.height, 8 * zooms[z]);
      std::vector<PixColor> px((size_t)pos.width * pos.height);
      UnpackPixels(px.data(), (int)px.size(), b.pic[0][z]);
      for (int g = 0; g < 4; g++) {
        int ink = 0;
        for (int y = 0; y < pos.height; y++)
          for (int x = 8 * zooms[z] * g; x < 8 * zooms[z] * (g + 1); x++) ink += px[(size_t)y * pos.width + x] == 0x80000104u;
        EXPECT_GE(ink, 10 * zooms[z] * zooms[z]) << "block " << block << " glyph " << g << " zoom " << zooms[z];
      }
    }
}

/** The sound numbers the shipped catalogue holds (its "nr=" lines). */
std::set<int> CatalogueSounds() {
  const std::vector<uint8_t> b = ReadFileBytes(ShippedDataDir() + L"sound\\zorv.skf");
  std::istringstream in(std::string(b.begin(), b.end()));
  std::set<int> nrs;
  std::string line;
  while (std::getline(in, line)) {
    int n = 0;
    if (std::sscanf(line.c_str(), "nr=%d,", &n) == 1 && n > 0) nrs.insert(n);
  }
  return nrs;
}

TEST_F(ShippedSymbols, AnimDefinitionsFollowTheFormatAndShowLoadedPhases) {
  // Read as the animation module reads zorv.znm: definition lines, then st step lines, then END; every
  // phase a loaded variant of its symbol, every sound one the catalogue holds.
  const std::set<int> sounds = CatalogueSounds();
  ASSERT_TRUE(sounds.count(11));
  const std::vector<uint8_t> bytes = ReadFileBytes(ShippedDataDir() + L"zorv.znm");
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  int definitions = 0, lineNo = 0;
  bool ended = false;
  while (!ended && std::getline(in, line)) {
    lineNo++;
    std::string packed;
    for (char ch : line)
      if ((unsigned char)ch > 32) packed += ch;
    if (packed.empty() || packed[0] == ';') continue;
    if (packed == "END") {
      ended = true;
      break;
    }
    int xd, b, yd, h, st, sym;
    char letter = 0;
    const int n = std::sscanf(packed.c_str(), "xd=%d,b=%d,yd=%d,h=%d,st=%d,sym=%d%c", &xd, &b, &yd, &h, &st, &sym, &letter);
    ASSERT_EQ(n, 6) << "line " << lineNo;
    EXPECT_TRUE(b >= 1 && h >= 1 && st >= 1 && xd >= -1 && xd + b < 3 && yd >= -1 && yd + h < 13) << "line " << lineNo;
    ASSERT_TRUE(sym >= 0xC000 && sym <= 0xFFFF) << "line " << lineNo;
    for (int i = 0; i < st; i++) {
      ASSERT_TRUE((bool)std::getline(in, line)) << "steps of line " << lineNo;
      lineNo++;
      int phase, lo, hi, sound;
      ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%d,%d", &phase, &lo, &hi, &sound), 4) << "line " << lineNo;
      EXPECT_TRUE(phase >= 0 && phase <= 99 && lo >= 1 && hi >= lo) << "line " << lineNo;
      EXPECT_TRUE(sound == -1 || sounds.count(sound)) << "line " << lineNo;
      EXPECT_TRUE(HasAllZooms(SpecialSlot((uint32_t)sym), phase)) << std::hex << sym << std::dec << " phase " << phase;
    }
    definitions++;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(definitions, (int)symgen::AnimatedSymbols().size());
}

TEST(SymGen, BuildingsLightTheirWindowsInGroups) {
  // The houses of every style group carry window lights (class 6) of more than one group, and the tower lamps.
  for (uint32_t code : {0xC100u, 0xC202u, 0xC303u, 0xC404u}) {
    for (const symgen::SymEntry& e : symgen::SceneryEntries()) {
      if (e.code != code) continue;
      symgen::Canvas c(1, e.rows);
      e.draw(&c, e.code, e.state);
      std::set<int> groups;
      for (int plane = 1; plane <= symgen::kPlaneCount; plane++)
        for (int y = c.Bottom(); y < c.Top(); y++)
          for (int x = 0; x < c.Width(); x++) {
            const uint32_t v = c.Get(plane, x, y);
            if ((v >> 28) == 6) groups.insert((int)(v >> 24 & 3));
          }
      EXPECT_GE(groups.size(), 2u) << std::hex << code;
    }
  }
}

}  // namespace
