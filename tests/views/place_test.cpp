// The classifiers of elevated symbols, the support symbol that belongs under each, the cursor advance
// after placing, the two cell stores, and placing palette symbols at the cursor with scripted editors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dlg_depgl.h"
#include "dialogs/dlg_dwx.h"
#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_lfst.h"
#include "dialogs/dlg_prell.h"
#include "dialogs/dlg_rp.h"
#include "dialogs/dlg_sigelem.h"
#include "dialogs/dlg_soundp.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/dlg_wei.h"
#include "dialogs/optdlg.h"
#include "graphics/gzg.h"
#include "graphics/symcodetab.h"
#include "graphics/symtab.h"
#include "network/netz.h"
#include "network/netzfault.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/msgbox.h"
#include "shell/startup.h"
#include "sim/zug.h"
#include "network/edflags.h"
#include "views/fakesym.h"
#include "views/palette.h"
#include "views/place.h"
#include "views/poshist.h"
#include "views/testwin.h"

namespace {

const uint32_t kGr = 0x3200;  // first graphic symbol code

struct Entry {
  uint8_t dirs, kind, out, in;
};
struct GrSym {
  uint32_t code;
  std::vector<Entry> entries;
  bool hasList = true;
  int cat0 = -1, cat1 = -1;  // placement categories of scheme 0 and 1; -1 none
};

/** Every graphic slot emptied for the test's time, then the given symbols put in. */
class GraphicSyms {
 public:
  explicit GraphicSyms(const std::vector<GrSym>& syms) {
    for (int s = 0; s < kSlots; ++s) kept_.push_back(SymTab[SYM_GRSET_FIRST + s]), SymTab[SYM_GRSET_FIRST + s] = nullptr;
    recs_.resize(syms.size());
    vars_.resize(syms.size());
    for (size_t i = 0; i < syms.size(); ++i) {
      SymVariant& v = vars_[i];
      v.blockCount = 1;
      SymBlock& b = v.blocks[0];
      b.flags = syms[i].hasList ? SYMF_ATTRS : 0;
      if (syms[i].cat0 >= 0) b.flags |= SYMF_CATEGORY, b.category[0] = (uint8_t)syms[i].cat0, b.category[1] = (uint8_t)syms[i].cat1;
      b.attrCount = (uint8_t)syms[i].entries.size();
      for (size_t e = 0; e < syms[i].entries.size(); ++e) {
        const Entry& en = syms[i].entries[e];
        b.attrDirs[e] = en.dirs, b.attrKind[e] = en.kind, b.attrOut[e] = en.out, b.attrIn[e] = en.in;
      }
      recs_[i].variantCount = 1;
      recs_[i].variants = &v;
      SymTab[SYM_GRSET_FIRST + (syms[i].code - kGr)] = &recs_[i];
    }
  }
  ~GraphicSyms() {
    for (int s = 0; s < kSlots; ++s) SymTab[SYM_GRSET_FIRST + s] = kept_[s];
  }

 private:
  static const int kSlots = 1800;
  std::vector<SymRec*> kept_;
  std::vector<SymRec> recs_;
  std::vector<SymVariant> vars_;
};

// The elevated symbol of every graphic case: set 1 (codes 0x325A..0x32B3), two entries of kinds 2 and 1.
const uint32_t kOwn = kGr + 95;
const std::vector<Entry> kOwnEntries = {{1, 2, 3, 5}, {2, 0x81, 2, 6}};
// Kind-3 entries that meet both: the same values for kind 2, swapped and bit 0 flipped for kind 1.
const std::vector<Entry> kFits = {{1, 3, 3, 5}, {2, 0x83, 7, 3}};
const std::vector<Entry> kFitsPlusOne = {{1, 3, 3, 5}, {2, 0x83, 7, 3}, {4, 3, 1, 1}};

TEST(ElevClassifiers, ByCode) {
  SymTabHeld held;
  ASSERT_TRUE(held.ok());
  GraphicSyms syms({{kGr + 1, {{1, 1, 0, 0}}},
                    {kGr + 2, {{1, 0x82, 0, 0}}},
                    {kGr + 3, {{1, 3, 0, 0}}},
                    {kGr + 4, {{1, 1, 0, 0}}, false}});
  struct Case {
    uint32_t code;
    int elev, companion;
  } cases[] = {
      {0x00D8, 1, 0}, {0x40FF, 1, 0}, {0x1ED8, 1, 0}, {0x00D0, 2, 0}, {0x00D2, 2, 0}, {0x00D3, 0, 0},
      {0x00D7, 0, 0}, {0x00B8, 0, 1}, {0x40BF, 0, 1}, {0x00C0, 0, 0}, {0x7908, 0, 0}, {0xC100, 0, 0},
      {kGr + 1, 3, 0}, {kGr + 2, 3, 0}, {kGr + 3, 0, 2}, {kGr + 4, 0, 0}, {0x4000 | (kGr + 1), 3, 0},
      {kGr + 5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetElevClass(c.code), c.elev) << std::hex << c.code;
    EXPECT_EQ(IsElevCompanion(c.code), c.companion) << std::hex << c.code;
  }
}

TEST(ElevCompanionCode, TrackKeepsItsVariant) {
  struct Case {
    uint32_t code, support;
  } cases[] = {
      {0x00DA, 0x00BB},  // 218: kind 184 + (2 XOR 1)
      {0x02DB, 0x02BA},  // the style's variant bits stay
      {0x40D8, 0x00B9},  // the cell's flag does not go below
      {0x00D1, 0x00B9},  // elevated track ends: 185
      {0x1E00 | 0xD0, 0x1E00 | 0xB9},
      {0x0001, 0xC000},
      {0xC000, 0xC000},
  };
  for (const Case& c : cases) EXPECT_EQ(ElevCompanionCode(c.code), c.support) << std::hex << c.code;
}

TEST(ElevCompanionCode, GraphicCandidates) {
  SymTabHeld held;
  ASSERT_TRUE(held.ok());
  struct Case {
    const char* what;
    std::vector<GrSym> others;
    std::vector<Entry> own;
    uint32_t support;
  } cases[] = {
      {"an equal match in the own set wins over earlier and later ones",
       {{kGr + 10, kFits}, {kGr + 100, kFits}, {kGr + 120, kFits}, {kGr + 400, kFits}}, kOwnEntries, kGr + 100},
      {"else the last equal match",
       {{kGr + 10, kFits}, {kGr + 400, kFits}, {kGr + 500, kFitsPlusOne}}, kOwnEntries, kGr + 400},
      {"else the last match with another count",
       {{kGr + 10, kFitsPlusOne}, {kGr + 20, kFitsPlusOne}}, kOwnEntries, kGr + 20},
      {"bit 7 of the kind must agree",
       {{kGr + 10, {{1, 3, 3, 5}, {2, 3, 7, 3}}}}, kOwnEntries, 0xC000},
      {"kind 2 needs the same values",
       {{kGr + 10, {{1, 3, 5, 3}, {2, 0x83, 7, 3}}}}, kOwnEntries, 0xC000},
      {"a candidate without a list never matches",
       {{kGr + 10, kFits, false}}, kOwnEntries, 0xC000},
      {"two straight entries of one line: a built-in support, second in value",
       {}, {{2, 1, 4, 4}, {2, 2, 5, 5}}, 7168 | 184 | 5},
      {"the same with a first entry of kind 2: its own in value",
       {}, {{4, 2, 5, 5}, {4, 1, 4, 4}}, 8192 | 184 | 5},
      {"direction mask 1", {}, {{1, 1, 2, 2}, {1, 1, 3, 3}}, 4096 | 184 | 3},
      {"another mask adds nothing", {}, {{8, 1, 2, 2}, {8, 1, 3, 3}}, 184 | 3},
      {"a first entry with bit 7 gets none", {}, {{2, 0x81, 4, 4}, {2, 1, 5, 5}}, 0xC000},
      {"in values that are no direction get none", {}, {{2, 1, 0xFE, 0xFE}, {2, 1, 0xFF, 0xFF}}, 0xC000},
      {"a matching candidate wins over the built-in support",
       {{kGr + 10, {{2, 3, 4, 4}, {2, 3, 5, 5}}}}, {{2, 1, 4, 4}, {2, 1, 5, 5}}, kGr + 10},
  };
  for (const Case& c : cases) {
    std::vector<GrSym> syms = c.others;
    syms.push_back({kOwn, c.own});
    GraphicSyms held2(syms);
    EXPECT_EQ(GetElevClass(kOwn), 3) << c.what;
    EXPECT_EQ(ElevCompanionCode(kOwn), c.support) << c.what;
  }
}

/** Sets the placement scheme for the test's time. */
class SchemeHeld {
 public:
  explicit SchemeHeld(int scheme) : kept_(GetSymCatMode()) { SetSymCatMode(scheme); }
  ~SchemeHeld() { SetSymCatMode(kept_); }

 private:
  int kept_;
};

TEST(GetPlaceDir, ByTablesAndScheme) {
  SymTabHeld held;
  ASSERT_TRUE(held.ok());
  GraphicSyms syms({{kGr + 7, {}, true, 6, 5}, {kGr + 8, {}, true, 9, 9}});
  struct Case {
    int scheme;
    uint32_t code;
    int dir;
  } cases[] = {
      {0, 0x89, 1},   {1, 0x89, 0},   // A
      {0, 0xC107, 0}, {1, 0xC107, 2}, // B, in scheme 1 first found in "left"
      {0, 0x09, 0},   {1, 0x09, 2},
      {0, 0xC103, 0}, {1, 0xC103, 1},
      {0, 0x02, 4},   {1, 0x02, 5},   // C
      {0, 0x03, 7},   {1, 0x03, 6},   // D
      {0, 0x19, 6},   {1, 0x19, 0},   // E; scheme 1 finds it in "up" first
      {0, 0x0B, 3},   {1, 0x0B, 1},   // the scheme-1 lists count in scheme 1 only
      {1, 0x18, 5},   {1, 0x1F, 6},   {1, 0x1B, 7},  {0, 0x1B, 1},
      {0, 0x00, 3},   {1, 0x00, 2},   // in no table
      {0, 0xC202, 1}, {0, 0xC444, 1}, // 0xC1xx..0xC4xx by the low 8 bits
      {0, 0xC502, 3},                 // beyond that range unchanged
      {0, 0x1E89, 1}, {1, 0x0E02, 5}, // track codes by the low 9 bits
      {0, kGr + 7, 6}, {1, kGr + 7, 5}, // the symbol's own category
      {0, kGr + 8, 3}, {0, kGr + 9, 3}, // a category that is no direction, no symbol at all
  };
  for (const Case& c : cases) {
    SchemeHeld scheme(c.scheme);
    EXPECT_EQ(GetPlaceDir(c.code), c.dir) << std::hex << c.code << " scheme " << c.scheme;
  }
}

struct Box {
  int minX, minY, minZ, maxX, maxY, maxZ;
};
Box Extent() {
  Box b = {-9, -9, -9, -9, -9, -9};
  GetLayoutExtent(&b.minX, &b.minY, &b.minZ, &b.maxX, &b.maxY, &b.maxZ, 0);
  return b;
}
void ExpectBox(const Box& b, int minX, int minY, int minZ, int maxX, int maxY, int maxZ) {
  EXPECT_EQ(b.minX, minX);
  EXPECT_EQ(b.minY, minY);
  EXPECT_EQ(b.minZ, minZ);
  EXPECT_EQ(b.maxX, maxX);
  EXPECT_EQ(b.maxY, maxY);
  EXPECT_EQ(b.maxZ, maxZ);
}

class CellSym : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, NetzInit());
    NetzClear();
    UpdNetzExtent(0, 0, 0, 0);
    ClearModified();
  }
  void TearDown() override {
    NetzClear();
    UpdNetzExtent(0, 0, 0, 0);
    ClearModified();
  }
};

TEST_F(CellSym, SetStoresAndGrowsTheExtent) {
  EXPECT_EQ(SetCellSym(100, 200, 0, 0, 0x0089), 1);
  EXPECT_EQ(SetCellSym(140, 180, -2, 0, 0x3201), 1);
  EXPECT_EQ(GetNetz(100, 200, 0), 0x0089);
  EXPECT_EQ(GetNetz(140, 180, -2), 0x3201);
  EXPECT_EQ(IsModified(), 1);
  ExpectBox(Extent(), 100, 180, -2, 140, 200, 0);
}

TEST_F(CellSym, SetOfTheEmptyCodeDoesNothing) {
  EXPECT_EQ(SetCellSym(100, 200, 0, 1, 0xC000), 1);
  EXPECT_EQ(NetzIsEmpty(), 1);
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(SetCellSym(70000, 0, 0, 0, 0x0089), 0);  // outside the raster: refused, nothing marked
  EXPECT_EQ(IsModified(), 0);
}

TEST_F(CellSym, ClearOnAnEmptyRasterDoesNothing) {
  ClearCellSym(100, 200, 0, 1);
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(NetzIsEmpty(), 1);
}

TEST_F(CellSym, ClearingABorderCellShrinksTheExtent) {
  SetCellSym(100, 200, 0, 0, 0x0001);
  SetCellSym(110, 205, 0, 0, 0x0001);
  SetCellSym(105, 202, 0, 0, 0x0001);
  SetCellSym(2000, 202, -3, 0, 0x0001);  // alone in its tile and on the lowest level
  ClearModified();
  ClearCellSym(105, 202, 0, 0);  // inside: the extent stays
  EXPECT_EQ(GetNetz(105, 202, 0), 0xC000);
  EXPECT_EQ(IsModified(), 1);
  ExpectBox(Extent(), 100, 200, -3, 2000, 205, 0);
  ClearCellSym(2000, 202, -3, 0);
  ExpectBox(Extent(), 100, 200, 0, 110, 205, 0);
  ClearCellSym(110, 205, 0, 1);
  ExpectBox(Extent(), 100, 200, 0, 100, 200, 0);
}

//--- Placing at the cursor

std::vector<int> gBoxes;              // message numbers shown, in order
int gAnswer = MSG_YES;                // what every question is answered
std::vector<std::string> gCalls;      // editors asked, in order
int gEdAnswer = -1;                   // what every editor answers; -1: the element dialog's own answer

int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int question) {
  gBoxes.push_back(helpId - 50000);
  return question ? gAnswer : MSG_OK;
}

// The switch and Rp point dialogs open windows: the switch gets type 1, its parts are closed as made, the Rp
// point takes the offered values.
int AnswerElemDlg(HWND, int templ, DLGPROC, DlgDesc*) {
  return templ == 30 ? 120 : templ == 32 ? 8 : templ == 39 ? 2 : 1;
}

// The Tp and Dwx point dialogs open windows: their OK with the offered values is stood in for here.
int StoreTp(int x, int y, int z, uint32_t code) {
  if (GetTpPosRec(x, y, z)) return 2;
  wchar_t name[TP_NAME_MAX + 1];
  if (!IsTpSym(code, nullptr, nullptr) || MakeTpName(name)) return 1;
  TpDat d{};
  d.name = name;
  d.form = KindDefaultVariant(code);
  d.dirs = 1u << (code & 7);
  return SetTpDat(x, y, z, &d) == 0 ? 2 : 1;
}
int StoreDwx(int x, int y, int z, uint32_t code) {
  if (!IsDwxFree(x, y, z)) return 2;
  wchar_t name[DWX_NAME_MAX + 1];
  if (!IsDwxSym(code, nullptr, nullptr) || NewDwxName(name)) return 1;
  return DwxCreate(x, y, z, KindDefaultVariant(code), 1u << (code & 7), name) == 0 ? 2 : 1;
}

// The stop, slow-speed, buffer-stop and sound-point dialogs open windows too: their OK with the offered
// values is stood in for the same way.
int StoreHst(int x, int y, int z, uint32_t code) {
  if (GetHst(x, y, z, nullptr) >= 0) return 1;
  if (!IsHstSym(code, nullptr, nullptr)) return 0;
  return SetHst(x, y, z, 0, nullptr, 0, nullptr, KindDefaultVariant(code), 0, 0, 1u << (code & 7), 0, 1) <= 0 ? 1 : 0;
}
int StoreLfst(int x, int y, int z, uint32_t code) {
  if (GetLfst(x, y, z, nullptr, nullptr, nullptr, nullptr) >= 0) return 1;
  if (!IsLfstSym(code, nullptr, nullptr)) return 0;
  const int32_t speeds[LFST_CATS] = {};
  return SetLfst(x, y, z, 0, nullptr, KindDefaultVariant(code), 1u << (code & 7), LFSTF_SINGLE, nullptr, nullptr,
                 speeds) == 0 ? 1 : 0;
}
int StorePrell(int x, int y, int z, uint32_t code) {
  if (GetPrellWait(x, y, z) >= 0) return 1;
  if (!IsPrellSym(code, nullptr, nullptr)) return 0;
  return SetPrell(x, y, z, KindDefaultVariant(code), 0) == 0 ? 1 : 0;
}
int StoreSoundP(int x, int y, int z, uint32_t code) {
  if (FindSoundP(x, y, z)) return 1;
  if (!IsSoundPSym(code, nullptr, nullptr)) return 0;
  return SetSoundP(x, y, z, 0, nullptr, KindDefaultVariant(code), 1u << (code & 7), SPF_FIRST) == 0 ? 1 : 0;
}
// The signal element dialogs likewise: a new element in the remembered variant of its type.
int StoreSigElem(int x, int y, int z, uint32_t code) {
  int lo = 0, hi = 0;
  if (code >= CC_GRAFIK || !SigElemType((CellCode)code, &lo, &hi)) return 1;
  if (FindSigElemAt(x, y, z)) return 0;
  int v = GetSigElemDefVar(code);
  v = v < lo ? lo : v > hi ? hi : v;
  return NewSigElem(x, y, z, v, (CellCode)code) == 0 ? 0 : 1;
}

#define FAKE_EDITOR_AS(name, fn)                                     \
  int Fake##name(int x, int y, int z, uint32_t c) {                  \
    gCalls.push_back(#name);                                         \
    return gEdAnswer >= 0 ? gEdAnswer : fn(x, y, z, c);              \
  }
#define FAKE_EDITOR(name) FAKE_EDITOR_AS(name, name)
FAKE_EDITOR_AS(EditHst, StoreHst)
FAKE_EDITOR_AS(EditLfst, StoreLfst)
FAKE_EDITOR_AS(EditTp, StoreTp)
FAKE_EDITOR_AS(EditDwx, StoreDwx)
FAKE_EDITOR_AS(EditPrell, StorePrell)
FAKE_EDITOR_AS(EditSoundP, StoreSoundP)
FAKE_EDITOR_AS(EditSigElem, StoreSigElem)
FAKE_EDITOR(EditRp)
FAKE_EDITOR(EditDepGl)
#undef FAKE_EDITOR
#undef FAKE_EDITOR_AS
int FakeEditWei(int x, int y, int z, uint32_t c, uint32_t old, int part) {
  gCalls.push_back("EditWei");
  return gEdAnswer >= 0 ? gEdAnswer : EditWei(x, y, z, c, old, part);
}
int FakeEditWeiMulti(int x, int y, int z, uint32_t c, uint32_t old) {
  gCalls.push_back("EditWeiMulti");
  return gEdAnswer >= 0 ? gEdAnswer : EditWeiMulti(x, y, z, c, old);
}
const PlaceEditors kFakes = {FakeEditHst,    FakeEditLfst,        FakeEditTp,     FakeEditDwx,
                             FakeEditPrell,  FakeEditSoundP,      FakeEditSigElem, FakeEditWei,
                             FakeEditWeiMulti, FakeEditRp,        FakeEditDepGl};

const int W = 2;             // the window slot the tests use
const int X = 110, Y = 110;  // the cursor cell

/** Each element kind: its symbols, and whether its record stands at a cell. */
struct ElemKind {
  const char* name;
  bool (*sym)(uint32_t code);
  bool (*has)(int x, int y, int z);
};
const ElemKind kKinds[] = {
    {"stop", [](uint32_t c) { return IsHstSym(c, nullptr, nullptr) == 1; },
     [](int x, int y, int z) { return GetHst(x, y, z, nullptr) >= 0; }},
    {"slow-speed spot", [](uint32_t c) { return IsLfstSym(c, nullptr, nullptr) == 1; },
     [](int x, int y, int z) { return GetLfst(x, y, z, nullptr, nullptr, nullptr, nullptr) >= 0; }},
    {"Tp point", [](uint32_t c) { return IsTpSym(c, nullptr, nullptr) == 1; },
     [](int x, int y, int z) { return GetTpPosRec(x, y, z) != nullptr; }},
    {"Dwx point", [](uint32_t c) { return IsDwxSym(c, nullptr, nullptr) == 1; },
     [](int x, int y, int z) { return IsDwxFree(x, y, z) == 0; }},
    {"buffer stop", [](uint32_t c) { return IsPrellSym(c, nullptr, nullptr) == 1; },
     [](int x, int y, int z) { return GetPrellWait(x, y, z) >= 0; }},
    {"sound point", [](uint32_t c) { return IsSoundPSym(c, nullptr, nullptr) == 1; },
     [](int x, int y, int z) { return FindSoundP(x, y, z) != nullptr; }},
    {"Rp point", [](uint32_t c) { return IsRpSym(c, nullptr, nullptr) == 1; },
     [](int x, int y, int z) { return FindRp(x, y, z) != nullptr; }},
    {"switch", [](uint32_t c) { return c < 0x3200 && WeiCodeKind((CellCode)c) == 1; },
     [](int x, int y, int z) { return FindWeiAt(x, y, z, 0) != nullptr; }},
    {"double slip", [](uint32_t c) { return c < 0x3200 && WeiCodeKind((CellCode)c) == 4; },
     [](int x, int y, int z) { return FindWeiAt(x, y, z, 1) && FindWeiAt(x, y, z, 4); }},
    {"signal element", [](uint32_t c) { return c < 0x3200 && SigElemType((CellCode)c) != 0; },
     [](int x, int y, int z) { return FindSigElemAt(x, y, z) != nullptr; }},
};

bool IsPlainTrack(uint32_t c) {
  if (c >= 0x3200 || GetElevClass(c) || IsElevCompanion(c) || IsDepGlSym(c)) return false;
  for (const ElemKind& k : kKinds)
    if (k.sym(c)) return false;
  return true;
}
bool IsElevated(uint32_t c) { return c < 0x3200 && GetElevClass(c) == 1; }

/** Where the cursor goes from (X, Y) after placing a code of direction d. */
void Advanced(int d, int* x, int* y) {
  static const int kDx[8] = {0, 0, -1, 1, 1, -1, -1, 1}, kDy[8] = {-1, 1, 0, 0, 1, -1, 1, -1};
  *x = X + kDx[d], *y = Y + kDy[d];
}

class Placing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, NetzInit());
    kept_.Keep();
    ASSERT_EQ(0, SigInit());
    WeiInit();
    ClearModules();
    group_ = GetPaletteRow(&row_, &style_, &variant_);
    confirm_ = ConfirmMode(0);
    ConfirmMode(2);
    scheme_ = GetSymCatMode();
    SetSymCatMode(0);
    joinOn_ = GetCurSigAnl(&joinAnl_);
    SetCurSigAnl(0, 0);
    SetMsgBoxHooks(RecordBox, nullptr);
    SetPlaceEditors(&kFakes);
    SetOptDlgRunner(AnswerElemDlg);
    active_ = GetActiveView();
    OpenCursorView(W, X, Y);
    gBoxes.clear(), gCalls.clear();
    gAnswer = MSG_YES, gEdAnswer = -1;
    ClearModified();
  }
  void TearDown() override {
    NetzFailNewTiles(0);
    delete[] GetEditView(W)->history;
    GetEditView(W)->history = nullptr;
    SetActiveView(active_);
    SetPlaceEditors(nullptr);
    SetOptDlgRunner(nullptr);
    InstallLayerHooks();
    SetCurSigAnl(joinOn_, joinAnl_);
    SetSymCatMode(scheme_);
    ConfirmMode(confirm_);
    SetPaletteRow(group_, row_, style_, variant_);
    ClearModules();
    kept_.Restore();
    ClearModified();
  }
  static void ClearModules() {
    HstClear(), LfstClear(), TpClear(), DwxClear(), PrellClear(), SoundPClear(), RpClear(), WeiClear(), SigClear();
    DepClear();
  }

  /** Makes current a palette row whose slot holds a code the predicate picks; its key, 0 when none. */
  static int KeyFor(bool (*pick)(uint32_t), uint32_t* code) {
    for (int g = 0; g < 2; ++g)
      for (int r = 0; SetPaletteRow(g, r, 1, 0) != 2; ++r)
        for (int k = 1; k < 10; ++k) {
          const uint32_t c = PaletteCode(-1, -1, k);
          if (c != CC_EMPTY && pick(c)) {
            *code = c;
            return '0' + k;
          }
        }
    return 0;
  }
  /** Makes current a palette row whose slot 0 is empty. */
  static void EmptySlotRow() {
    uint32_t c;
    ASSERT_NE(KeyFor([](uint32_t) { return true; }, &c), 0);
    ASSERT_EQ(PaletteCode(-1, -1, 0), CC_EMPTY);
  }
  static EditView& V() { return *GetEditView(W); }
  static void ExpectCursor(int x, int y, const std::string& what) {
    EXPECT_EQ(V().cursorX, x) << what;
    EXPECT_EQ(V().cursorY, y) << what;
  }
  void ResetCursor() {
    V().cursorX = X, V().cursorY = Y;
    gBoxes.clear(), gCalls.clear();
  }

  KeptViews kept_;
  int group_ = 0, row_ = 0, style_ = 1, variant_ = 0, confirm_ = 1, scheme_ = 0, active_ = -1, joinOn_ = 0;
  uint32_t joinAnl_ = 0;
};

TEST_F(Placing, EachElementGetsItsRecordAndLosesItWithTheSymbol) {
  int found = 0;
  for (const ElemKind& k : kKinds) {
    uint32_t code = 0;
    const int key = KeyFor(k.sym, &code);
    if (!key) continue;
    found++;
    ResetCursor();
    PlaceFromPalette(key, 1);
    const uint32_t placed = GetNetz(X, Y, 0);
    if (code < CC_GRAFIK && SigElemType((CellCode)code)) {
      // A signal element shows the aspect its condition gives, in the palette symbol's type and direction.
      EXPECT_EQ(SigElemType((CellCode)placed), SigElemType((CellCode)code)) << k.name;
      EXPECT_EQ(placed & 7, code & 7) << k.name;
    } else {
      EXPECT_EQ(placed, code) << k.name;
    }
    EXPECT_TRUE(k.has(X, Y, 0)) << k.name;
    EXPECT_EQ(gCalls.size(), 1u) << k.name;
    EXPECT_TRUE(gBoxes.empty()) << k.name;
    int ax, ay;
    Advanced(GetPlaceDir(code), &ax, &ay);
    ExpectCursor(ax, ay, k.name);

    Advanced(GetPlaceDir(placed), &ax, &ay);
    ResetCursor();
    EmptySlotRow();
    PlaceFromPalette('0', 1);
    EXPECT_EQ(GetNetz(X, Y, 0), CC_EMPTY) << k.name;
    EXPECT_FALSE(k.has(X, Y, 0)) << k.name;
    EXPECT_TRUE(gCalls.empty()) << k.name;
    ExpectCursor(ax, ay, std::string(k.name) + ": key 0 advances in the old code's direction");
  }
  EXPECT_GE(found, 8) << "the palette offers too few element kinds to test";
}

TEST_F(Placing, ARefusedStoreLeavesCellAndRecordsAsBefore) {
  for (const ElemKind& k : kKinds) {
    uint32_t code = 0;
    const int key = KeyFor(k.sym, &code);
    if (!key) continue;
    ResetCursor();
    NetzFailNewTiles(1);  // the cell's tile cannot be made
    PlaceFromPalette(key, 1);
    NetzFailNewTiles(0);
    EXPECT_EQ(GetNetz(X, Y, 0), CC_EMPTY) << k.name;
    EXPECT_FALSE(k.has(X, Y, 0)) << k.name << ": the new record is taken back";
    EXPECT_EQ(gBoxes, std::vector<int>{509}) << k.name;
    ExpectCursor(X, Y, k.name);
  }
  // Into an existing tile the store goes through even then, and the old stop goes only with it.
  uint32_t track = 0, stop = 0;
  const int trackKey = KeyFor(IsPlainTrack, &track);
  ASSERT_NE(KeyFor(kKinds[0].sym, &stop), 0);
  ASSERT_NE(trackKey, 0);
  ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)stop), 1);
  ASSERT_EQ(SetHst(X, Y, 0, 0, nullptr, 0, nullptr, 0, 0, 0, 1, 0, 1), 0);
  KeyFor(IsPlainTrack, &track);
  ResetCursor();
  NetzFailNewTiles(1);
  PlaceFromPalette(trackKey, 0);
  NetzFailNewTiles(0);
  EXPECT_EQ(GetNetz(X, Y, 0), track);
  EXPECT_LT(GetHst(X, Y, 0, nullptr), 0);
}

TEST_F(Placing, ZeroOnAnEmptyCellAdvancesByTheScheme) {
  struct Case {
    int scheme, x;
  } cases[] = {{0, X + 1}, {1, X - 1}};
  EmptySlotRow();
  for (const Case& c : cases) {
    SetSymCatMode(c.scheme);
    ResetCursor();
    PlaceFromPalette('0', 1);
    ExpectCursor(c.x, Y, "scheme " + std::to_string(c.scheme));
    EXPECT_TRUE(NetzIsEmpty());
    EXPECT_EQ(IsModified(), 0);
  }
  ResetCursor();
  PlaceFromPalette('0', 0);  // without advance the cursor stays
  PlaceFromPalette('a', 1);  // not a digit: nothing at all
  ExpectCursor(X, Y, "no advance");
}

TEST_F(Placing, ReservedCellsAndTrainsRefuseBeforeAnyDialog) {
  uint32_t stop = 0;
  const int key = KeyFor(kKinds[0].sym, &stop);
  ASSERT_NE(key, 0);
  struct Case {
    const char* what;
    CellCode cell;
    std::vector<int> boxes;
  } cases[] = {
      {"a reserved track cell", 0x4001, {502}},
      {"a reserved stop", (CellCode)(stop | 0x4000), {502}},
      {"a train marker: only the click", 0xBF05, {}},
  };
  for (const Case& c : cases) {
    ResetCursor();
    ASSERT_EQ(SetNetz(X, Y, 0, c.cell), 1);
    ClearModified();
    PlaceFromPalette(key, 1);
    EXPECT_EQ(GetNetz(X, Y, 0), c.cell) << c.what;
    EXPECT_EQ(gBoxes, c.boxes) << c.what;
    EXPECT_TRUE(gCalls.empty()) << c.what;
    EXPECT_FALSE(kKinds[0].has(X, Y, 0)) << c.what;
    EXPECT_EQ(IsModified(), 0) << c.what;
    ExpectCursor(X, Y, c.what);
  }
}

TEST_F(Placing, TheOverwriteWarningAsksOnce) {
  uint32_t stop = 0;
  ASSERT_NE(KeyFor(kKinds[0].sym, &stop), 0);
  EmptySlotRow();
  ConfirmMode(1);
  struct Case {
    int answer;
    bool replaced;
  } cases[] = {{MSG_NO, false}, {MSG_CANCEL, false}, {MSG_YES, true}};
  for (const Case& c : cases) {
    ResetCursor();
    ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)stop), 1);
    ASSERT_EQ(SetHst(X, Y, 0, 0, nullptr, 0, nullptr, 0, 0, 0, 1, 0, 1), 0);
    ClearModified();
    gAnswer = c.answer;
    PlaceFromPalette('0', 1);
    EXPECT_EQ(gBoxes, std::vector<int>{525}) << c.answer;
    EXPECT_EQ(GetNetz(X, Y, 0), c.replaced ? CC_EMPTY : stop) << c.answer;
    EXPECT_EQ(GetHst(X, Y, 0, nullptr) >= 0, !c.replaced) << c.answer;
    EXPECT_EQ(IsModified(), c.replaced ? 1 : 0) << c.answer;
  }
  // A stop replacing a stop is no overwrite.
  const int key = KeyFor(kKinds[0].sym, &stop);
  ResetCursor();
  ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)stop), 1);
  PlaceFromPalette(key, 0);
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(Placing, TheSameCodeAgainRunsTheEditorAndStoresNothing) {
  uint32_t stop = 0;
  const int key = KeyFor(kKinds[0].sym, &stop);
  ASSERT_NE(key, 0);
  ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)stop), 1);
  ASSERT_EQ(SetHst(X, Y, 0, 0, nullptr, 0, nullptr, 0, 0, 0, 1, 0, 3), 0);
  ClearModified();
  PlaceFromPalette(key, 0);
  EXPECT_EQ(gCalls, std::vector<std::string>{"EditHst"});
  EXPECT_EQ(GetNetz(X, Y, 0), stop);
  EXPECT_EQ(GetHst(X, Y, 0, nullptr), 3);  // the record as it was
  EXPECT_EQ(IsModified(), 0);
}

TEST_F(Placing, TheEditorsAnswerDecides) {
  struct Case {
    int kind;       // index into kKinds
    int answer;
    bool placed;
  } cases[] = {
      {0, 0, false}, {0, 1, true},  // stop: 0 stops
      {2, 1, false}, {2, 2, true},  // Tp point: 1 stops
      {3, 1, false}, {3, 2, true},  // Dwx point: 1 stops
      {6, 1, false}, {6, 2, false}, {6, 0, true},  // Rp point: placed only on 0
      {7, 0, false}, {7, 1, false}, {7, 2, true},  // switch
      {9, 1, false}, {9, 0, true},  // signal element without automatic joining
  };
  for (const Case& c : cases) {
    uint32_t code = 0;
    const int key = KeyFor(kKinds[c.kind].sym, &code);
    if (!key) continue;
    ResetCursor();
    NetzClear();
    gEdAnswer = c.answer;
    PlaceFromPalette(key, 0);
    EXPECT_EQ(GetNetz(X, Y, 0), c.placed ? code : CC_EMPTY) << kKinds[c.kind].name << " answer " << c.answer;
    EXPECT_EQ(gCalls.size(), 1u) << kKinds[c.kind].name;
  }
}

TEST_F(Placing, ASwitchEditorThatRemovedTheSwitchEmptiesTheCell) {
  struct Case {
    bool multi;
    int answer;
  } cases[] = {{false, 3}, {true, 1}};
  for (const Case& c : cases) {
    uint32_t code = 0;
    const int k = KeyFor(c.multi ? kKinds[8].sym : kKinds[7].sym, &code);
    ASSERT_NE(k, 0) << c.multi;
    ResetCursor();
    ASSERT_EQ(SetNetz(X, Y, 0, 0x0001), 1);
    gEdAnswer = c.answer;
    PlaceFromPalette(k, 1);
    EXPECT_EQ(GetNetz(X, Y, 0), CC_EMPTY) << c.multi;
    int ax, ay;
    Advanced(GetPlaceDir(0x0001), &ax, &ay);
    ExpectCursor(ax, ay, "advance by the old code");
  }
}

// With editing under trains allowed, a key replaces what the train covers and leaves the train's marker in the
// cell: the element under it is asked about and loses its record, the train's reservation flag stays.
TEST_F(Placing, UnderATrainTheCoveredCodeIsReplacedAndTheMarkerStays) {
  uint32_t stop = 0, track = 0, sw = 0;
  ASSERT_NE(KeyFor(kKinds[0].sym, &stop), 0);
  const int swKey = KeyFor(kKinds[7].sym, &sw);
  ASSERT_NE(swKey, 0);
  const int trackKey = KeyFor(IsPlainTrack, &track);
  ASSERT_NE(trackKey, 0);
  const int underOn = GetPlaceUnderZug();
  SetPlaceUnderZug(1);
  ConfirmMode(1);
  struct Case {
    const char* what;
    int key;      // 0: the empty slot
    int edAnswer;
    uint32_t covered, after;  // without the train's flag
    std::vector<int> boxes;
    bool stopAfter;
  } const cases[] = {
      {"track over the stop", trackKey, -1, stop, track, {525}, false},
      {"a switch editor that removed the switch", swKey, 3, track, track, {}, false},
      {"the empty slot: only the click", 0, -1, stop, stop, {}, true},
  };
  for (const Case& c : cases) {
    NetzClear();
    HstClear();
    ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)(c.covered | CC_FLAG)), 1);
    if (c.covered == stop) {
      ASSERT_EQ(SetHst(X, Y, 0, 0, nullptr, 0, nullptr, 0, 0, 0, 1, 0, 1), 0);
    }
    ZugRec* t = AllocZug(1, 1, X, Y, 0);
    ASSERT_NE(t, nullptr);
    t->number = 1;
    t->flags = 0;
    ZugCells(t)[0].saved = 1;
    ZugCells(t)[1].x = X - 1;
    ASSERT_EQ(InsertZug(t), 0);
    SetZugCount(1);
    StampZugMarks(1);
    const CellCode marker = GetNetz(X, Y, 0);
    ASSERT_GE(marker, (CellCode)CC_ZUG_FIRST) << c.what;
    if (c.key == 0) EmptySlotRow();
    uint32_t picked = 0;
    if (c.key != 0) KeyFor(c.key == trackKey ? IsPlainTrack : kKinds[7].sym, &picked);
    ResetCursor();
    gEdAnswer = c.edAnswer;
    PlaceFromPalette(c.key ? c.key : '0', 0);
    EXPECT_EQ(GetNetz(X, Y, 0), marker) << c.what;
    EXPECT_EQ(GetZugCellCode(X, Y, 0, marker), (CellCode)(c.after | CC_FLAG)) << c.what;
    EXPECT_EQ(gBoxes, c.boxes) << c.what;
    EXPECT_EQ(GetHst(X, Y, 0, nullptr) >= 0, c.stopAfter) << c.what;
    FreeAllZug();
    SetZugCount(0);
  }
  SetPlaceUnderZug(underOn);
  NetzClear();
}

TEST_F(Placing, DepotTracksGiveWayOnlyToDepotTracks) {
  uint32_t track = 0, depGl = 0;
  const int depKey = KeyFor([](uint32_t c) { return IsDepGlSym(c) == 1; }, &depGl);
  if (!depKey) GTEST_SKIP() << "no depot track in the palette";
  const int trackKey = KeyFor(IsPlainTrack, &track);
  ASSERT_NE(trackKey, 0);
  // Without a depot at the cell a depot-track symbol is plain drawing.
  ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)depGl), 1);
  PlaceFromPalette(trackKey, 0);
  EXPECT_EQ(GetNetz(X, Y, 0), track);
  EXPECT_TRUE(gBoxes.empty());
  // With one, only another depot-track symbol goes, and only when its dialog agrees.
  wchar_t name[] = L"Hof";
  ASSERT_EQ(SetNetz(X, Y, 0, (CellCode)depGl), 1);
  NewDepGl(X, Y, 0, 1, name);
  ASSERT_NE(FindDepAtPos(X, Y, 0, nullptr), 0);
  ResetCursor();
  PlaceFromPalette(trackKey, 0);
  EXPECT_EQ(gBoxes, std::vector<int>{501});
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(GetNetz(X, Y, 0), depGl);
  KeyFor([](uint32_t c) { return IsDepGlSym(c) == 1; }, &depGl);
  ResetCursor();
  gEdAnswer = 0;  // the track dialog cancelled
  PlaceFromPalette(depKey, 1);
  EXPECT_EQ(gCalls, std::vector<std::string>{"EditDepGl"});
  EXPECT_TRUE(gBoxes.empty());
  ExpectCursor(X, Y, "a cancelled track dialog");
  EXPECT_NE(FindDepAtPos(X, Y, 0, nullptr), 0);
}

TEST_F(Placing, ElevatedTrackGetsItsSupportBelow) {
  uint32_t elev = 0;
  const int key = KeyFor(IsElevated, &elev);
  ASSERT_NE(key, 0);
  const uint32_t support = ElevCompanionCode(elev);
  ASSERT_NE(support, CC_EMPTY);
  const CellCode otherSupport = (CellCode)((support & ~7u) | ((support & 7) ^ 2));
  struct Case {
    const char* what;
    int z;
    CellCode below;  // 0: none put
    CellCode after;
  } cases[] = {
      {"an empty cell below", 0, 0, (CellCode)support},
      {"another support below", 0, otherSupport, (CellCode)support},
      {"a reserved support keeps its flag", -1, (CellCode)(otherSupport | 0x4000), (CellCode)(support | 0x4000)},
      {"plain track below stays", 0, 0x0001, 0x0001},
  };
  for (const Case& c : cases) {
    NetzClear();
    ResetCursor();
    V().level = c.z;
    if (c.below) {
      ASSERT_EQ(SetNetz(X, Y, c.z - 1, c.below), 1);
    }
    PlaceFromPalette(key, 0);
    EXPECT_EQ(GetNetz(X, Y, c.z), elev) << c.what;
    EXPECT_EQ(GetNetz(X, Y, c.z - 1), c.after) << c.what;
  }
  // At the lowest level there is no level below.
  NetzClear();
  V().level = -4;
  PlaceFromPalette(key, 0);
  EXPECT_EQ(GetNetz(X, Y, -4), elev);
  int tiles = 0;
  NetzTileInfo(&tiles, nullptr, nullptr, nullptr);
  EXPECT_EQ(tiles, 1);
  // Key 0 on the elevated track takes the support below with it.
  NetzClear();
  V().level = 0;
  PlaceFromPalette(key, 0);
  ASSERT_EQ(GetNetz(X, Y, -1), support);
  EmptySlotRow();
  PlaceFromPalette('0', 0);
  EXPECT_EQ(GetNetz(X, Y, 0), CC_EMPTY);
  EXPECT_EQ(GetNetz(X, Y, -1), CC_EMPTY);
}

TEST_F(Placing, SignalElementsJoinTheCurrentInstallation) {
  uint32_t code = 0;
  const int key = KeyFor([](uint32_t c) { return c < 0x3200 && SigElemType((CellCode)c) == 1; }, &code);
  ASSERT_NE(key, 0);
  SetCurSigAnl(1, 0);
  gAnswer = MSG_NO;
  PlaceFromPalette(key, 0);
  EXPECT_EQ(gBoxes, std::vector<int>{506});
  EXPECT_EQ(GetNetz(X, Y, 0), CC_EMPTY);
  EXPECT_EQ(GetSigAnlCount(), 0);

  gBoxes.clear();
  gAnswer = MSG_YES;
  PlaceFromPalette(key, 0);
  EXPECT_EQ(gBoxes, std::vector<int>{506});
  EXPECT_TRUE(gCalls.empty()) << "no dialog while elements join automatically";
  uint32_t anl = 0;
  ASSERT_EQ(GetCurSigAnl(&anl), 1);
  ASSERT_NE(anl, 0u);
  // The new installation is free, so the element shows proceed whatever picture the palette slot has.
  EXPECT_EQ(GetNetz(X, Y, 0) & ~0x1FFu, code & ~0x1FFu);
  EXPECT_EQ(SigElemType(GetNetz(X, Y, 0)), 1);
  EXPECT_EQ(SigCodeAspect(GetNetz(X, Y, 0)), 3) << std::hex << GetNetz(X, Y, 0) << " placed as " << code;
  const SigElemRec* e = FindSigElemAt(X, Y, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_NE(e->name[0], 0);
  ASSERT_EQ(e->listACount, 1);
  EXPECT_EQ(e->listA[0], (int32_t)anl);
  ASSERT_EQ(e->tokenCount, 1);
  EXPECT_EQ(e->tokens[0], anl);

  // The next one asks nothing; the same code again keeps the one element.
  gBoxes.clear();
  PlaceFromPalette(key, 0);
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(GetSigElemCount(), 1);
}

// Joining on without a current installation: a signal of the element's own type placed over it keeps the element
// and joins nothing, so nothing is asked and no installation is made; one of another type asks as a new element does.
TEST_F(Placing, NoInstallationIsMadeForAnElementThatIsKept) {
  uint32_t mainCode = 0, distCode = 0;
  const int mainKey = KeyFor([](uint32_t c) { return c < 0x3200 && SigElemType((CellCode)c) == 1; }, &mainCode);
  ASSERT_NE(mainKey, 0);
  SetCurSigAnl(1, 0);
  PlaceFromPalette(mainKey, 0);  // question 506, answered Yes: the element and its installation
  ASSERT_EQ(gBoxes, std::vector<int>{506});
  ASSERT_EQ(GetSigAnlCount(), 1);
  const SigElemRec* e = FindSigElemAt(X, Y, 0);
  ASSERT_NE(e, nullptr);
  const std::wstring name = e->name;
  SetCurSigAnl(1, 0);

  gBoxes.clear();
  PlaceFromPalette(mainKey, 0);
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(GetSigAnlCount(), 1);
  uint32_t cur = 1;
  EXPECT_EQ(GetCurSigAnl(&cur), 1);
  EXPECT_EQ(cur, 0u);
  ASSERT_NE(FindSigElemAt(X, Y, 0), nullptr);
  EXPECT_EQ(std::wstring(FindSigElemAt(X, Y, 0)->name), name);

  const int distKey = KeyFor([](uint32_t c) { return c < 0x3200 && SigElemType((CellCode)c) == 2; }, &distCode);
  ASSERT_NE(distKey, 0);
  gAnswer = MSG_NO;
  PlaceFromPalette(distKey, 0);
  EXPECT_EQ(gBoxes, std::vector<int>{506});
  EXPECT_EQ(GetSigAnlCount(), 1);
  EXPECT_EQ(std::wstring(FindSigElemAt(X, Y, 0)->name), name);
}

// A joining signal of another type over a main signal that was the current installation's last user: the
// question of an overwritten element first; No keeps the main signal whole, Yes puts the new element in its
// place, joined to the installation, which stays (no error 505, no element naming a deleted installation).
TEST_F(Placing, ASignalOfAnotherTypeReplacesTheElementAndKeepsItsInstallation) {
  using Pick = bool (*)(uint32_t);
  struct Case {
    int type;
    Pick pick;
    int32_t listA;  // what the new element's list A holds, as a multiple of the installation's number
    int tokens;
  } cases[] = {
      {3, [](uint32_t c) { return c < 0x3200 && SigElemType((CellCode)c) == 3; }, 1, 1},
      {2, [](uint32_t c) { return c < 0x3200 && SigElemType((CellCode)c) == 2; }, 0, 0},
      {10, [](uint32_t c) { return c < 0x3200 && SigElemType((CellCode)c) == 10; }, -1, 0},
      {4, [](uint32_t c) { return c < 0x3200 && SigElemType((CellCode)c) == 4; }, 0, 1},
  };
  for (const Case& c : cases) {
    const std::string what = "type " + std::to_string(c.type);
    SigClear();
    NetzClear();
    SetCurSigAnl(1, 0);
    uint32_t mainCode = 0, code = 0;
    const int mainKey = KeyFor([](uint32_t v) { return v < 0x3200 && SigElemType((CellCode)v) == 1; }, &mainCode);
    ASSERT_NE(mainKey, 0);
    ResetCursor();
    PlaceFromPalette(mainKey, 0);  // question 506: a new installation, answered Yes
    uint32_t anl = 0;
    GetCurSigAnl(&anl);
    ASSERT_NE(anl, 0u) << what;
    SigElemData d;
    ASSERT_EQ(GetSigElemData(X, Y, 0, &d), 1) << what;
    d.name = L"SIGTWO";
    d.flags |= SEF_DELAYED;
    d.delayA = d.delayB = 77;
    ASSERT_EQ(SetSigElemData(X, Y, 0, &d), 0) << what;
    const CellCode mainPlaced = GetNetz(X, Y, 0);

    const int key = KeyFor(c.pick, &code);
    ASSERT_NE(key, 0) << what;
    ConfirmMode(1);
    gBoxes.clear();
    gAnswer = MSG_NO;
    PlaceFromPalette(key, 0);
    EXPECT_EQ(gBoxes, std::vector<int>{528}) << what;
    EXPECT_EQ(GetNetz(X, Y, 0), mainPlaced) << what;
    const SigElemRec* e = FindSigElemAt(X, Y, 0);
    ASSERT_NE(e, nullptr) << what;
    EXPECT_EQ(std::wstring(e->name), L"SIGTWO") << what;
    EXPECT_EQ(e->delayA, 77) << what;

    gBoxes.clear();
    gAnswer = MSG_YES;
    PlaceFromPalette(key, 0);
    ConfirmMode(2);
    EXPECT_EQ(gBoxes, std::vector<int>{528}) << what << ": asked once, no error";
    EXPECT_EQ(SigElemType(GetNetz(X, Y, 0)), c.type) << what;
    ASSERT_NE(FindSigAnl(anl), nullptr) << what << ": the installation stays";
    uint32_t cur = 0;
    GetCurSigAnl(&cur);
    EXPECT_EQ(cur, anl) << what;
    e = FindSigElemAt(X, Y, 0);
    ASSERT_NE(e, nullptr) << what;
    EXPECT_EQ(e->type, c.type) << what;
    EXPECT_NE(std::wstring(e->name), L"SIGTWO") << what;
    EXPECT_EQ(e->listACount, c.listA ? 1 : 0) << what;
    if (c.listA && e->listACount) {
      EXPECT_EQ(e->listA[0], c.listA * (int32_t)anl) << what;
    }
    EXPECT_EQ(e->tokenCount, c.tokens) << what;
    EXPECT_EQ(GetSigElemCount(), 1) << what;
  }
}

TEST_F(Placing, MousePlacingPlacesTheSelectedSlotWithoutAdvancing) {
  uint32_t track = 0;
  const int key = KeyFor(IsPlainTrack, &track);
  ASSERT_NE(key, 0);
  const int kept = GetPaletteSlot();
  SelectPaletteSlot(key - '0');
  TakeSwallowedClick();
  PlaceSelectedSlot();
  EXPECT_EQ(GetNetz(X, Y, 0), track);
  ExpectCursor(X, Y, "mouse placing");
  EXPECT_EQ(TakeSwallowedClick(), 1);
  SelectPaletteSlot(kept);
}

}  // namespace
