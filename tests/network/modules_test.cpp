// Element-module protocol: every fan-out reaches the registered modules in its fixed order.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "network/modules.h"

namespace {

// The hooks are plain static functions without a context argument, so they report through these
// globals. Comparing the whole log as one string checks order, missing modules and repeated calls
// at once. A test that looks at a second call empties the log first.
std::string gLog;     // "NAME.op " per hook call
// Rows and Count do not read this: Rows answers from gRowsLeft, and Count answers 0.
int gResult[MOD_COUNT];  // what every hook of a module answers
int gCountBump[MOD_COUNT];  // what a count hook adds to counter 0
// Counts down with each record handed out, so the remaining number also tells one record of a
// module from the next.
int gRowsLeft[MOD_COUNT];   // records a row hook still finds

// The id must be a valid module, since the info pointer is used unchecked. Each entry ends in a
// space, so every expected string has to end in one too.
void Note(int id, const char* op) {
  gLog += ModGetInfo(id)->name;
  gLog += '.';
  gLog += op;
  gLog += ' ';
}

// One set of hooks per module id, each noting its call.
template <int ID>
struct Hooks {
  // The id is a template argument because a hook is not told which module it was called for. Each
  // id thereby gets its own set of function addresses.
  static int Init() { Note(ID, "init"); return gResult[ID]; }
  static void Exit() { Note(ID, "exit"); }
  static void Clear() { Note(ID, "clear"); }
  static int Save() { Note(ID, "save"); return gResult[ID]; }
  static int Load(uint16_t, int) { Note(ID, "load"); return gResult[ID]; }
  static int Export(int, int, int, int, int, int) { Note(ID, "export"); return gResult[ID]; }
  static int Import(int, int, int) { Note(ID, "import"); return gResult[ID]; }
  static int Export2(int, int, int, int, int, int) { Note(ID, "export2"); return gResult[ID]; }
  static int Import2(int, int, int) { Note(ID, "import2"); return gResult[ID]; }
  static int Move(int, int, int, int, int, int, int, int, int) { Note(ID, "move"); return gResult[ID]; }
  static int Stretch(int, int, int, int, int, int, int, int, int, int) { Note(ID, "stretch"); return gResult[ID]; }
  static int Del(int, int, int, int, int, int) { Note(ID, "del"); return gResult[ID]; }
  static int Test(int, int, int, int, int, int, int, int, int, int, int, int) { Note(ID, "test"); return gResult[ID]; }
  // An x1 of -1 means "go on from the last record" and is logged as "rows+"; any other value is
  // logged as "rows". The x handed out is the id times 100 plus the records left before this one,
  // so two records give id * 100 + 2 and then id * 100 + 1.
  static int Rows(int, int x1, int, int, int, int, int, wchar_t*, int* x, int*, int*) {
    Note(ID, x1 == -1 ? "rows+" : "rows");
    if (gRowsLeft[ID] <= 0) return 0;
    *x = ID * 100 + gRowsLeft[ID]--;
    return 1;
  }
  // Raises the first counter only, whatever lines are asked for. That is enough to imitate a
  // module that refers to a line.
  static int Count(const int*, int, int* counters, int, int, int, int, int, int) {
    Note(ID, "count");
    counters[0] += gCountBump[ID];
    return 0;
  }
  static int Copy(int, int) { Note(ID, "copy"); return gResult[ID]; }
  static void DelLins(int) { Note(ID, "dellin"); }
  static void DelDepGl(int, int) { Note(ID, "deldepgl"); }
  static void RenumDepGl(int, int, int) { Note(ID, "renumdepgl"); }
  // The box depends on the id, so a united box shows which module supplied each side. The outs are
  // written even when the answer says there is no box.
  static int Extent(int* a, int* b, int* c, int* d, int* e, int* f) {
    Note(ID, "extent");
    *a = ID, *b = ID + 1, *c = -1, *d = ID + 10, *e = ID + 11, *f = 0;
    return gResult[ID];
  }
  // The initialiser goes by position and must follow the member order of ModProcs, where the
  // second export and import come last. Export and Export2 have the same signature, so swapping
  // them would still compile.
  static ModProcs Row() {
    return ModProcs{Init, Exit, Clear, Save, Load, Export, Import, Move, Stretch, Del, Test, Rows, Count, Copy,
                    DelLins, DelDepGl, RenumDepGl, Extent, Export2, Import2};
  }
};

// Expands to one row per id. The ids come from an index sequence starting at 0, so row i belongs
// to module i.
template <int... IDS>
struct RowTable {
  ModProcs rows[MOD_COUNT] = {Hooks<IDS>::Row()...};
};
// Exists so that the compiler can deduce the indices from the sequence. The cast is needed because
// Hooks takes an int, and the empty braces let the default initialiser of rows fill the table.
template <std::size_t... I>
RowTable<(int)I...> MakeTable(std::index_sequence<I...>) { return {}; }

// Registers a full table of noting hooks for each test. With all results at 0 every module
// succeeds, so a test sets just the values that it wants to differ.
class ModFanOut : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static, so the table is built once and rows_ stays valid. Tests must therefore not change
    // it; NullHooksAreSkipped copies entries into a table of its own.
    static auto table = MakeTable(std::make_index_sequence<MOD_COUNT>());
    rows_ = table.rows;
    for (int i = 0; i < MOD_COUNT; i++) gResult[i] = 0, gCountBump[i] = 0, gRowsLeft[i] = 0;
    ModSetProcs(rows_);
    gLog.clear();
  }
  // Takes the test's hooks out again, so tests without this fixture, such as FixedFacts, do not
  // meet them.
  void TearDown() override { ModSetProcs(nullptr); }
  ModProcs* rows_;
};

// The two clears differ in more than order: the one before a load leaves out DEP and SOUNDP.
TEST_F(ModFanOut, ClearOrders) {
  ModClearAll();
  EXPECT_EQ(gLog,
            "NETZ.clear ZUG.clear WEI.clear RP.clear DEP.clear TP.clear DWX.clear SIG.clear STRING.clear HST.clear "
            "LFST.clear LIN.clear LOG.clear PRELL.clear INFO.clear SOUNDP.clear EVENT.clear ");
  gLog.clear();
  ModClearForLoad();
  EXPECT_EQ(gLog,
            "NETZ.clear ZUG.clear INFO.clear EVENT.clear TP.clear DWX.clear WEI.clear RP.clear SIG.clear "
            "STRING.clear HST.clear LFST.clear LIN.clear PRELL.clear LOG.clear ");
}

TEST_F(ModFanOut, BlockOrders) {
  gResult[MOD_STRING] = 7;  // only the layout texts' answer comes back
  // A second non-zero answer, from a module that runs before STRING. If the first failure or the
  // first answer were returned, the calls below would give 5 and not 7.
  gResult[MOD_WEI] = 5;
  EXPECT_EQ(ModMoveBlock(0, 0, 0, 1, 1, 0, 1, 1, 0), 7);
  EXPECT_EQ(gLog,
            "ZUG.move WEI.move RP.move DEP.move TP.move DWX.move SIG.move HST.move LFST.move INFO.move LOG.move "
            "PRELL.move SOUNDP.move STRING.move EVENT.move ");
  gLog.clear();
  // ZUG runs first in a move but next to last in a stretch, and STRING changes places with EVENT.
  // The order is thus fixed per operation and not shared between them.
  EXPECT_EQ(ModStretchBlock(0, 0, 0, 1, 1, 0, 2, 1, 1, 1), 7);
  EXPECT_EQ(gLog,
            "WEI.stretch RP.stretch DEP.stretch TP.stretch DWX.stretch SIG.stretch HST.stretch LFST.stretch "
            "INFO.stretch LOG.stretch PRELL.stretch SOUNDP.stretch EVENT.stretch ZUG.stretch STRING.stretch ");
  gLog.clear();
  // ZUG and DEP take no part in a block delete.
  EXPECT_EQ(ModDelBlock(0, 0, 0, 1, 1, 0), 7);
  EXPECT_EQ(gLog,
            "WEI.del RP.del TP.del DWX.del SIG.del HST.del LFST.del INFO.del LOG.del PRELL.del SOUNDP.del "
            "STRING.del EVENT.del ");
  gLog.clear();
  gResult[MOD_LOG] = 2;
  // The test goes to the one module named and hands back its answer, here 2, although STRING is
  // still set to 7.
  EXPECT_EQ(ModTestBlock(MOD_LOG, 0, 0, 0, 1, 1, 0, 5, 5, 0, 6, 6, 0), 2);
  EXPECT_EQ(gLog, "LOG.test ");
}

TEST_F(ModFanOut, LineOrders) {
  int lin = 3, counter = 0;
  // The last argument is 0, so the walk does not stop at a first hit and every counting module is
  // asked.
  EXPECT_EQ(ModCountLinRefs(&lin, 1, &counter, 0, 0, -4, 65535, 65535, 0, 0), 0);
  EXPECT_EQ(gLog,
            "TP.count WEI.count RP.count HST.count LFST.count SIG.count DWX.count SOUNDP.count LOG.count ");
  gLog.clear();
  gResult[MOD_RP] = 1;  // a failed copy does not stop the others
  // The answer is the function's own code 10, not the 1 that RP returned.
  EXPECT_EQ(ModCopyLin(3, 4), 10);
  EXPECT_EQ(gLog, "WEI.copy RP.copy TP.copy DWX.copy HST.copy SOUNDP.copy SIG.copy LFST.copy LOG.copy ");
  gLog.clear();
  ModDelLins(3);
  EXPECT_EQ(gLog,
            "WEI.dellin RP.dellin TP.dellin DWX.dellin HST.dellin SOUNDP.dellin SIG.dellin LFST.dellin LOG.dellin ");
  gLog.clear();
  gResult[MOD_RP] = 0;
  // With RP succeeding again the answer is 0, which shows that the 10 above came from the failed
  // copy.
  EXPECT_EQ(ModCopyLin(3, 4), 0);
}

TEST_F(ModFanOut, CountRefusalsAndEarlyStop) {
  int lins[2] = {1, 2}, counters[2] = {0, 0};
  // No lines, a null line list and a null counter array are each refused with -1. The empty log
  // afterwards shows that the refusal comes before any hook is called.
  EXPECT_EQ(ModCountLinRefs(lins, 0, counters, 0, 0, 0, 1, 1, 0, 0), -1);
  EXPECT_EQ(ModCountLinRefs(nullptr, 1, counters, 0, 0, 0, 1, 1, 0, 0), -1);
  EXPECT_EQ(ModCountLinRefs(lins, 1, nullptr, 0, 0, 0, 1, 1, 0, 0), -1);
  EXPECT_EQ(ModCountLinRefs(lins, 2, counters, 0, 0, 0, 1, 1, 0, 1), -1);  // stop-at-first needs one line
  EXPECT_EQ(gLog, "");
  gCountBump[MOD_RP] = 1;
  // TP and WEI add nothing and RP raises the counter to 1, so HST and those after it are not
  // asked. The answer is still 0; the hit is reported in the counter alone.
  EXPECT_EQ(ModCountLinRefs(lins, 1, counters, 0, 0, 0, 1, 1, 0, 1), 0);
  EXPECT_EQ(gLog, "TP.count WEI.count RP.count ");
  EXPECT_EQ(counters[0], 1);
}

// The search keeps its place between calls. An x1 other than -1 starts at the first module, and -1
// goes on with the module that answered last. When that one has no more records, the next modules
// are asked in turn with a fresh start.
TEST_F(ModFanOut, LineRowsWalkTheModulesWithACursor) {
  gRowsLeft[MOD_DWX] = 2;
  gRowsLeft[MOD_LOG] = 1;
  wchar_t name[32];
  int x = 0, y = 0, z = 0;
  EXPECT_EQ(ModFindNextByLin(5, 0, 0, 0, 9, 9, 0, name, &x, &y, &z), 1);
  EXPECT_EQ(x, MOD_DWX * 100 + 2);
  EXPECT_EQ(gLog, "TP.rows DWX.rows ");
  gLog.clear();
  EXPECT_EQ(ModFindNextByLin(5, -1, 0, 0, 9, 9, 0, name, &x, &y, &z), 1);
  EXPECT_EQ(x, MOD_DWX * 100 + 1);
  EXPECT_EQ(ModFindNextByLin(5, -1, 0, 0, 9, 9, 0, name, &x, &y, &z), 1);
  EXPECT_EQ(x, MOD_LOG * 100 + 1);
  // The second DWX.rows+ is the call that finds DWX used up. The modules after it get plain
  // "rows", since none of them has been asked in this search yet.
  EXPECT_EQ(gLog, "DWX.rows+ DWX.rows+ HST.rows LFST.rows WEI.rows RP.rows SIG.rows SOUNDP.rows LOG.rows ");
  gLog.clear();
  EXPECT_EQ(ModFindNextByLin(5, -1, 0, 0, 9, 9, 0, name, &x, &y, &z), 0);
  // The search stays on LOG, the last module, and does not wrap round to TP.
  EXPECT_EQ(gLog, "LOG.rows+ ");
  EXPECT_EQ(ModFindNextByLin(5, -1, 0, 0, 9, 9, 0, name, &x, &y, &z), 0);  // stays at the end
  // A new start begins with the first module again; line 0 finds nothing.
  gLog.clear();
  EXPECT_EQ(ModFindNextByLin(0, 0, 0, 0, 9, 9, 0, name, &x, &y, &z), 0);
  EXPECT_EQ(gLog, "");
  gRowsLeft[MOD_TP] = 1;
  EXPECT_EQ(ModFindNextByLin(5, 0, 0, 0, 9, 9, 0, name, &x, &y, &z), 1);
  EXPECT_EQ(x, MOD_TP * 100 + 1);
}

TEST_F(ModFanOut, RowSearchStartedWithContinueStartsAtTheHead) {
  ModSetProcs(rows_);  // forgets any earlier search
  gRowsLeft[MOD_TP] = 1;
  wchar_t name[32];
  int x = 0, y = 0, z = 0;
  // With no search under way, -1 begins at the first module but is still passed on as -1, so TP
  // logs "rows+" and not "rows".
  EXPECT_EQ(ModFindNextByLin(5, -1, 0, 0, 9, 9, 0, name, &x, &y, &z), 1);
  EXPECT_EQ(gLog, "TP.rows+ ");
}

TEST_F(ModFanOut, DepotTrackOrders) {
  ModDelDepGl(1, 2);
  EXPECT_EQ(gLog, "WEI.deldepgl RP.deldepgl TP.deldepgl DWX.deldepgl SIG.deldepgl ");
  gLog.clear();
  // ZUG takes part in the renumbering, as the last one, but not in the delete above.
  ModRenumDepGl(1, 2, 3);
  EXPECT_EQ(gLog, "WEI.renumdepgl RP.renumdepgl TP.renumdepgl DWX.renumdepgl SIG.renumdepgl ZUG.renumdepgl ");
}

TEST_F(ModFanOut, SectionsInBlockTextOrder) {
  EXPECT_EQ(ModExportAll(0, 0, 0, 5, 5, 0), 0);
  EXPECT_EQ(gLog,
            "LIN.export SIG.export DEP.export WEI.export RP.export TP.export DWX.export SIG.export2 HST.export "
            "LFST.export INFO.export LOG.export PRELL.export SOUNDP.export STRING.export ZUG.export ");
  // SIG fills two sections, number 1 through its export hook and number 7 through export2. That
  // makes 16 sections from 15 modules.
  ASSERT_EQ(ModSectionCount(), 16);
  static const struct { int i; const char* name; int fatal; } kCases[] = {
      {0, "LIN_A", 2}, {1, "SIGANL_A", 2}, {2, "DEP_A", 4}, {6, "DWX_A", 4}, {7, "SIGELEM_A", 2}, {15, "ZUG_A", 2},
  };
  for (const auto& c : kCases) {
    EXPECT_STREQ(ModSectionName(c.i), c.name);
    EXPECT_EQ(ModSectionFatal(c.i), c.fatal);
  }
  // Valid sections run from 0 to 15; the first number past the end gives null and not an error.
  EXPECT_EQ(ModSectionName(16), nullptr);
  gLog.clear();
  // Section 7 is the second SIG section, so it must reach import2 and not import.
  EXPECT_EQ(ModImportSection(7, 1, 1, 0), 0);
  EXPECT_EQ(gLog, "SIG.import2 ");
  // The first failing export ends the copy.
  gLog.clear();
  gResult[MOD_RP] = 9;
  // The failing hook's own code comes back unchanged, and TP, the next in order, is not called.
  EXPECT_EQ(ModExportAll(0, 0, 0, 5, 5, 0), 9);
  EXPECT_EQ(gLog, "LIN.export SIG.export DEP.export WEI.export RP.export ");
}

TEST_F(ModFanOut, LoadPassesTheCodeAndInitTheStartError) {
  gResult[MOD_WEI] = 3;
  EXPECT_EQ(ModLoad(MOD_WEI, 0x3862, 0), 3);  // the layout file adds its row's step base
  gResult[MOD_ZUG] = -4;  // the trains answer minus the trains they adjusted: success
  EXPECT_EQ(ModLoad(MOD_ZUG, 0x3862, 0), -4);
  gResult[MOD_DWX] = 0;
  EXPECT_EQ(ModLoad(MOD_DWX, 0x3862, 2), 0);
  gResult[MOD_NETZ] = 6;
  // A failed init is reported by the start error of the module and not by the hook's answer: NETZ
  // turns 6 into 1, and LIN turns 1 into 12.
  EXPECT_EQ(ModInit(MOD_NETZ), 1);
  gResult[MOD_LIN] = 1;
  EXPECT_EQ(ModInit(MOD_LIN), 12);
  gResult[MOD_SIG] = 77;  // no start error of its own: the init's code
  EXPECT_EQ(ModInit(MOD_SIG), 77);
  gResult[MOD_TP] = 4;
  // A save passes the hook's answer through, as a load does.
  EXPECT_EQ(ModSave(MOD_TP), 4);
  EXPECT_EQ(gLog, "WEI.load ZUG.load DWX.load NETZ.init LIN.init SIG.init TP.save ");
}

TEST_F(ModFanOut, NullHooksAreSkipped) {
  // RP has all its hooks, SIG has one and the other modules have none. Each call below must skip
  // the gaps, and a missing hook counts as success.
  ModProcs sparse[MOD_COUNT] = {};
  sparse[MOD_RP] = rows_[MOD_RP];
  sparse[MOD_SIG].delDepGl = rows_[MOD_SIG].delDepGl;
  ModSetProcs(sparse);
  ModDelDepGl(1, 0);
  ModClearAll();
  EXPECT_EQ(ModMoveBlock(0, 0, 0, 1, 1, 0, 1, 0, 0), 0);
  EXPECT_EQ(ModInit(MOD_HST), 0);
  EXPECT_EQ(ModLoad(MOD_HST, 0x3862, 0), 0);
  // Section 4 belongs to RP, the one module here with an export hook.
  EXPECT_EQ(ModExportSection(4, 0, 0, 0, 1, 1, 0), 0);
  EXPECT_EQ(gLog, "RP.deldepgl SIG.deldepgl RP.clear RP.move RP.export ");
}

TEST_F(ModFanOut, ObjectExtentUnitesTextsInfosAndLogPoints) {
  gResult[MOD_INFO] = 1;  // no info texts
  // The start values form an inside-out box with minima above maxima, so the first real box
  // replaces them.
  int a = 0x10000, b = 0x10000, c = 1, d = -1, e = -1, f = -5;
  // STRING and LOG supply boxes, while INFO answers 1 and is left out of the union.
  EXPECT_EQ(ModObjectExtent(&a, &b, &c, &d, &e, &f), 1);
  EXPECT_EQ(gLog, "STRING.extent INFO.extent LOG.extent ");
  EXPECT_EQ(a, MOD_LOG);  // the smaller of the two boxes' minima
  EXPECT_EQ(d, MOD_STRING + 10);
}

TEST(ModTable, FixedFacts) {
  // Needs no fixture, because these facts belong to the module table and not to the registered
  // hooks.
  static const struct { int id; const char* tag; uint16_t oldTag; const char* section; } kCases[] = {
      {MOD_NETZ, "NETZ", 0x504E, nullptr},   {MOD_LIN, "LIND", 0x494C, "LIN_A"},
      {MOD_WEI, "WEIN", 0, "WEI_A"},        {MOD_DWX, "DWXP", 0x574C, "DWX_A"},
      {MOD_INFO, "INFO", 0x4649, "INFO_A"}, {MOD_STRING, "ZKTN", 0, "STRING_A"},
      {MOD_SOUNDP, "SNDP", 0, "SOUNDP_A"}, {MOD_ZUG, "ZUGD", 0, "ZUG_A"},
  };
  for (const auto& c : kCases) {
    const ModInfo* m = ModGetInfo(c.id);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->tag, ChunkTag(c.tag[0], c.tag[1], c.tag[2], c.tag[3])) << c.tag;
    EXPECT_EQ(m->oldTag, c.oldTag) << c.tag;
    if (c.section) {
      EXPECT_STREQ(m->section, c.section);
    } else {
      EXPECT_EQ(m->section, nullptr);
    }
  }
  // The first letter goes into the lowest byte, so a tag written as a little-endian number reads
  // in letter order in the file.
  EXPECT_EQ(ChunkTag('N', 'E', 'T', 'Z'), 0x5A54454Eu);  // bytes 4E 45 54 5A
  // An id out of range on either side gives null, so a caller can test the pointer without
  // checking the id first.
  EXPECT_EQ(ModGetInfo(MOD_COUNT), nullptr);
  EXPECT_EQ(ModGetProcs(-1), nullptr);
  // The raster's own row is present from the start.
  EXPECT_NE(ModGetProcs(MOD_NETZ)->load, nullptr);
}

}  // namespace
