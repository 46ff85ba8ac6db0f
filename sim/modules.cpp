/** @file modules.cpp Element-module protocol: the module table and the fan-outs over it. */
#include "network/modules.h"
#include "platform/chunkstream.h"
#include "platform/hookwire.h"
#include "sim/event.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "sim/zugfile.h"
#include "sim/zugstat.h"

#include "network/lin.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/info.h"
#include "objects/lfst.h"
#include "objects/log.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/strings.h"
#include "objects/tp.h"

namespace {

// What is fixed about each module, in the order of ModId.
const ModInfo kInfo[MOD_COUNT] = {
    // name     chunk tag                     old tag section     fatal start error
    {"NETZ",   ChunkTag('N', 'E', 'T', 'Z'),  0x504E, nullptr,    0, 1},  // MOD_NETZ
    {"LIN",    ChunkTag('L', 'I', 'N', 'D'),  0x494C, "LIN_A",    2, 12},  // MOD_LIN
    {"SIG",    ChunkTag('S', 'I', 'G', 'S'),  0,      "SIGANL_A", 2, 0},  // MOD_SIG
    {"WEI",    ChunkTag('W', 'E', 'I', 'N'),  0,      "WEI_A",    4, 0},  // MOD_WEI
    {"DEP",    ChunkTag('D', 'E', 'P', 'O'),  0,      "DEP_A",    4, 0},  // MOD_DEP
    {"TP",     ChunkTag('T', 'K', 'T', 'P'),  0,      "TP_A",     4, 0},  // MOD_TP
    {"DWX",    ChunkTag('D', 'W', 'X', 'P'),  0x574C, "DWX_A",    4, 0},  // MOD_DWX
    {"HST",    ChunkTag('H', 'S', 'T', 'P'),  0,      "HST_A",    2, 0},  // MOD_HST
    {"INFO",   ChunkTag('I', 'N', 'F', 'O'),  0x4649, "INFO_A",   2, 0},  // MOD_INFO
    {"LFST",   ChunkTag('L', 'F', 'S', 'T'),  0,      "LFST_A",   2, 0},  // MOD_LFST
    {"LOG",    ChunkTag('L', 'O', 'G', 'P'),  0,      "LOG_A",    2, 0},  // MOD_LOG
    {"PRELL",  ChunkTag('P', 'R', 'L', 'B'),  0,      "PRELL_A",  2, 0},  // MOD_PRELL
    {"RP",     ChunkTag('R', 'N', 'G', 'P'),  0,      "RP_A",     4, 0},  // MOD_RP
    {"STRING", ChunkTag('Z', 'K', 'T', 'N'),  0,      "STRING_A", 2, 0},  // MOD_STRING
    {"SOUNDP", ChunkTag('S', 'N', 'D', 'P'),  0,      "SOUNDP_A", 2, 0},  // MOD_SOUNDP
    {"ZUG",    ChunkTag('Z', 'U', 'G', 'D'),  0,      "ZUG_A",    2, 0},  // MOD_ZUG
    {"EVENT",  0,                             0,      nullptr,    0, 0},  // MOD_EVENT
};

// Each module fills its row by name when it lands; a module whose functions differ from the uniform
// signatures adds its adapter here, next to its row.

int LoadNetzRow(uint16_t fv, int) { return LoadNetz(fv); }

ModProcs NetzRow() {
  ModProcs p{};
  p.init = NetzInit;  // 0 or 6; start-up reports start error 1
  p.exit = NetzFree;
  p.clear = NetzClear;
  p.save = SaveNetz;
  p.check = CheckNetzCells;
  p.load = LoadNetzRow;
  // The block text carries the cells itself; the raster has no section and no block or line hooks.
  return p;
}

int LinInitRow() { return LinInit() ? 0 : 12; }  // 1 ready, 0 out of memory
int LoadLinRow(uint16_t fv, int) { return LoadLin(fv); }
int ImportLinRow(int, int, int) { return ImportLin(); }  // line names carry no position

ModProcs LinRow() {
  ModProcs p{};
  p.init = LinInitRow;
  p.exit = LinExit;
  p.clear = LinClear;
  p.save = SaveLin;
  p.check = CheckLinRecords;
  p.load = LoadLinRow;
  p.exportBox = ExportLin;
  p.import = ImportLinRow;
  // The line table owns the line fan-outs and has no line or block hooks of its own.
  return p;
}

int ImportSigAnlRow(int, int, int) { return ImportSigAnl(); }  // installations carry no position
int MoveSigRow(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  MoveSigBlock(x1, y1, z1, x2, y2, z2, dx, dy, dz);
  return 0;
}
int StretchSigRow(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  StretchSigBlock(x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen);
  return 0;
}
int DelSigRow(int x1, int y1, int z1, int x2, int y2, int z2) {
  DelSigBlock(x1, y1, z1, x2, y2, z2);
  return 0;
}

ModProcs SigRow() {
  ModProcs p{};
  p.init = SigInit;
  p.exit = SigExit;
  p.clear = SigClear;
  p.save = SaveSig;
  p.check = CheckSigRecords;
  p.load = LoadSig;
  p.exportBox = ExportSigAnl;
  p.import = ImportSigAnlRow;
  p.exportBox2 = ExportSigElem;
  p.import2 = ImportSigElem;
  p.moveBlock = MoveSigRow;
  p.stretchBlock = StretchSigRow;
  p.delBlock = DelSigRow;
  p.findNextByLin = FindNextSigByLin;
  p.countLinRefs = CountSigLinRefs;
  p.copyLin = CopySigLin;
  p.delLins = DelSigLins;
  p.delDepGl = DelSigDepGl;
  p.renumDepGl = RenumSigDepGl;
  return p;
}

int LoadDepRow(uint16_t fv, int) { return LoadDep(fv); }

ModProcs DepRow() {
  ModProcs p{};
  p.init = DepInit;
  p.exit = DepExit;
  p.clear = DepClear;
  p.save = SaveDep;
  p.check = CheckDepRecords;
  p.load = LoadDepRow;
  p.exportBox = ExportDep;
  p.import = ImportDep;
  // The block deletion asks TestDepInBlock itself, since depot tracks are never deleted with a block.
  p.moveBlock = MoveDepBlock;
  p.stretchBlock = StretchDepBlock;
  // The depot module owns the depot-track fan-outs and has no line hooks.
  return p;
}

int LoadTpRow(uint16_t fv, int trace) { return LoadTp(fv, trace); }

ModProcs TpRow() {
  ModProcs p{};
  p.init = TpInit;
  p.exit = TpExit;
  p.clear = TpClear;
  p.save = SaveTp;
  p.check = CheckTpRecords;
  p.load = LoadTpRow;
  p.exportBox = ExportTp;
  p.import = ImportTp;
  p.moveBlock = MoveTpBlock;
  p.stretchBlock = StretchTpBlock;
  p.delBlock = DelTpBlock;
  p.findNextByLin = FindNextTpByLin;
  p.countLinRefs = CountTpLinRefs;
  p.copyLin = CopyTpLin;
  p.delLins = DelTpLins;
  p.delDepGl = DelTpDepGl;
  p.delSigElem = ClearTpSigRef;
  p.renumDepGl = RenumTpDepGl;
  return p;
}

// The trains' block steps report nothing.
int MoveZugRow(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  MoveZugBlock(x1, y1, z1, x2, y2, z2, dx, dy, dz);
  return 0;
}
int StretchZugRow(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  StretchZugBlock(x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen);
  return 0;
}

// A format error of the train section ends a paste as a read error does: the paste knows one fatal code.
int ImportZugRow(int dx, int dy, int dz) {
  int rc = ImportZug(dx, dy, dz);
  return rc == 3 ? 2 : rc;
}

// The trains follow the line table's order; the empty hook keeps its call after every change of names or order.
void ZugLinsChanged(int reordered) {
  if (reordered) SortZugList();
  ZugNopHook();
}

int StandingZugRow(int x, int y, int z, uint32_t* line, uint32_t* number, uint32_t* dwell) {
  for (const ZugRec* t = GetZugList(); t; t = t->next) {
    if ((t->flags & ZF_IN_DEPOT) || !(t->flags & ZF_STANDING)) continue;
    const ZugCell& c = ZugCells(t)[0];
    if ((int)c.x != x || (int)c.y != y || c.z != z) continue;
    *line = t->curLine;
    *number = t->number;
    if (dwell) *dwell = DwellQueueTime(t);
    return 1;
  }
  return 0;
}

ModProcs ZugRow() {
  ModProcs p = {};
  p.init = ZugInit;
  p.exit = ZugExit;
  p.clear = ZugClear;
  p.save = SaveZug;
  p.check = CheckZugRecords;
  p.load = LoadZug;
  p.exportBox = ExportZug;
  p.import = ImportZugRow;
  p.moveBlock = MoveZugRow;
  p.stretchBlock = StretchZugRow;
  // The block commands ask TestZugBlock themselves (with or without trains in depot).
  p.renumDepGl = RenumberZugDepotTrack;
  p.countLinTrains = CountLinZug;
  p.countLinTrainsBox = CountLinZugBox;
  p.linsChanged = ZugLinsChanged;
  p.standingTrainAt = StandingZugRow;
  return p;
}

// The event list lives only in memory: a new layout, a load and the exit empty it; its entries follow blocks.
ModProcs EventRow() {
  ModProcs p{};
  p.exit = ClearEventList;
  p.clear = ClearEventList;
  p.moveBlock = MoveEventBlock;
  p.stretchBlock = StretchEventBlock;
  p.delBlock = DelEventBlock;
  return p;
}

int InfoInitRow() { return InfoInit() ? 0 : 1; }  // always ready
int LoadInfoRow(uint16_t fv, int) { return LoadInfo(fv); }

ModProcs InfoRow() {
  ModProcs p{};
  p.init = InfoInitRow;
  p.exit = InfoExit;
  p.clear = InfoClear;
  p.save = SaveInfo;
  p.check = CheckInfoRecords;
  p.load = LoadInfoRow;
  p.exportBox = ExportInfo;
  p.import = ImportInfo;
  p.moveBlock = MoveInfoBlock;
  p.stretchBlock = StretchInfoBlock;
  p.delBlock = DelInfoBlock;
  p.testBlock = TestInfoBlock;
  p.extent = InfoExtent;
  return p;
}

int LoadStringRow(uint16_t fv, int) { return LoadStrings(fv); }
// The module answers its extent with the maxima in reverse order.
int StringExtentRow(int* minX, int* minY, int* minZ, int* maxX, int* maxY, int* maxZ) {
  return GetStringExtent(minX, minY, minZ, maxZ, maxY, maxX);
}

ModProcs StringRow() {
  ModProcs p{};
  p.init = StringInit;
  p.exit = StringExit;
  p.clear = StringClear;
  p.save = SaveStrings;
  p.check = CheckStringRecords;
  p.load = LoadStringRow;
  p.exportBox = ExportStrings;
  p.import = ImportStrings;
  p.moveBlock = MoveStringBlock;
  p.stretchBlock = StretchStringBlock;
  p.delBlock = DelStringBlock;
  p.testBlock = TestStringBlock;
  p.extent = StringExtentRow;
  return p;
}

int WeiInitRow() {
  WeiInit();
  return 0;
}

int MoveWeiRow(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  MoveWeiBlock(x1, y1, z1, x2, y2, z2, dx, dy, dz);
  return 0;
}
int StretchWeiRow(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  StretchWeiBlock(x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen);
  return 0;
}
int DelWeiRow(int x1, int y1, int z1, int x2, int y2, int z2) {
  DelWeiBlock(x1, y1, z1, x2, y2, z2);
  return 0;
}

ModProcs WeiRow() {
  ModProcs p{};
  p.init = WeiInitRow;
  p.exit = WeiExit;
  p.clear = WeiClear;
  p.save = SaveWei;
  p.check = CheckWeiRecords;
  p.load = LoadWei;
  p.exportBox = ExportWei;
  p.import = ImportWei;
  p.moveBlock = MoveWeiRow;
  p.stretchBlock = StretchWeiRow;
  p.delBlock = DelWeiRow;
  p.findNextByLin = FindNextWeiByLin;
  p.countLinRefs = CountWeiLinRefs;
  p.copyLin = CopyWeiLin;
  p.delLins = DelWeiLins;
  p.delDepGl = DelWeiDepGl;
  p.renumDepGl = RenumWeiDepGl;
  return p;
}

int LoadHstRow(uint16_t fv, int) { return LoadHst(fv); }

ModProcs HstRow() {
  ModProcs p{};
  p.init = HstInit;
  p.exit = HstExit;
  p.clear = HstClear;
  p.save = SaveHst;
  p.check = CheckHstRecords;
  p.load = LoadHstRow;
  p.exportBox = ExportHst;
  p.import = ImportHst;
  p.moveBlock = MoveHstBlock;
  p.stretchBlock = StretchHstBlock;
  p.delBlock = DelHstBlock;
  // Stops have no depot-track hooks.
  p.findNextByLin = FindNextHstByLin;
  p.countLinRefs = CountHstLinRefs;
  p.copyLin = CopyHstLin;
  p.delLins = DelHstLins;
  p.delSigElem = ClearHstSigRef;
  return p;
}

int LoadPrellRow(uint16_t fv, int) { return LoadPrell(fv); }

ModProcs PrellRow() {
  ModProcs p{};
  p.init = PrellInit;
  p.exit = PrellExit;
  p.clear = PrellClear;
  p.save = SavePrell;
  p.check = CheckPrellRecords;
  p.load = LoadPrellRow;
  p.exportBox = ExportPrell;
  p.import = ImportPrell;
  p.moveBlock = MovePrellBlock;
  p.stretchBlock = StretchPrellBlock;
  p.delBlock = DelPrellBlock;
  // Buffer stops have no line or depot-track hooks.
  return p;
}

ModProcs DwxRow() {
  ModProcs p{};
  p.init = DwxInit;
  p.exit = DwxExit;
  p.clear = DwxClear;
  p.save = SaveDwx;
  p.check = CheckDwxRecords;
  p.load = LoadDwx;
  p.exportBox = ExportDwx;
  p.import = ImportDwx;
  p.moveBlock = MoveDwxBlock;
  p.stretchBlock = StretchDwxBlock;
  p.delBlock = DelDwxBlock;
  p.findNextByLin = FindNextDwxByLin;
  p.countLinRefs = CountDwxLinRefs;
  p.copyLin = CopyDwxLin;
  p.delLins = DelDwxLins;
  p.delDepGl = DelDwxDepGl;
  p.renumDepGl = RenumDwxDepGl;
  return p;
}

int LoadLfstRow(uint16_t fv, int) { return LoadLfst(fv); }

ModProcs LfstRow() {
  ModProcs p{};
  p.init = LfstInit;
  p.exit = LfstExit;
  p.clear = LfstClear;
  p.save = SaveLfst;
  p.check = CheckLfstRecords;
  p.load = LoadLfstRow;
  p.exportBox = ExportLfst;
  p.import = ImportLfst;
  p.moveBlock = MoveLfstBlock;
  p.stretchBlock = StretchLfstBlock;
  p.delBlock = DelLfstBlock;
  p.findNextByLin = FindNextLfstByLin;
  p.countLinRefs = CountLfstLinRefs;
  p.copyLin = CopyLfstLin;
  p.delLins = DelLfstLins;
  return p;
}

int LoadLogRow(uint16_t fv, int) { return LoadLog(fv); }
// The module answers its extent with the maxima in reverse order.
int LogExtentRow(int* minX, int* minY, int* minZ, int* maxX, int* maxY, int* maxZ) {
  return GetLogExtent(minX, minY, minZ, maxZ, maxY, maxX);
}

ModProcs LogRow() {
  ModProcs p{};
  p.init = LogInit;
  p.exit = LogExit;
  p.clear = LogClear;
  p.save = SaveLog;
  p.check = CheckLogRecords;
  p.load = LoadLogRow;
  p.exportBox = ExportLog;
  p.import = ImportLog;
  p.moveBlock = MoveLogBlock;
  p.stretchBlock = StretchLogBlock;
  p.delBlock = DelLogBlock;
  p.testBlock = TestLogBlock;
  p.extent = LogExtentRow;
  p.findNextByLin = FindNextLogByLin;
  p.countLinRefs = CountLogLinRefs;
  p.copyLin = CopyLogLin;
  p.delLins = DelLogLins;
  return p;
}

// The Rp module answers a found row with 2, every other module with 1, which is what the line-rows walk
// counts: taken as it stands, no Rp point would ever be found.
int FindNextRpRow(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z) {
  return FindNextRpByLin(lin, x1, y1, z1, x2, y2, z2, name, x, y, z) == 2 ? 1 : 0;
}

ModProcs RpRow() {
  ModProcs p{};
  p.init = RpInit;
  p.exit = RpExit;
  p.clear = RpClear;
  p.save = SaveRp;
  p.check = CheckRpRecords;
  p.load = LoadRp;
  p.exportBox = ExportRp;
  p.import = ImportRp;
  p.moveBlock = MoveRpBlock;
  p.stretchBlock = StretchRpBlock;
  p.delBlock = DelRpBlock;
  p.findNextByLin = FindNextRpRow;
  p.countLinRefs = CountRpLinRefs;
  p.copyLin = CopyRpLin;
  p.delLins = DelRpLins;
  p.delDepGl = DelRpDepGl;
  p.renumDepGl = RenumRpDepGl;
  return p;
}

int LoadSoundPRow(uint16_t fv, int) { return LoadSoundP(fv); }

ModProcs SoundPRow() {
  ModProcs p{};
  p.init = SoundInit;
  p.exit = SoundExit;
  p.clear = SoundPClear;
  p.save = SaveSoundP;
  p.check = CheckSoundPRecords;
  p.load = LoadSoundPRow;
  p.exportBox = ExportSoundP;
  p.import = ImportSoundP;
  p.moveBlock = MoveSoundPBlock;
  p.stretchBlock = StretchSoundPBlock;
  p.delBlock = DelSoundPBlock;
  p.findNextByLin = FindNextSoundPByLin;
  p.countLinRefs = CountSoundPLinRefs;
  p.copyLin = CopySoundPLin;
  p.delLins = DelSoundPLins;
  return p;
}

const ModProcs kBuiltIn[MOD_COUNT] = {
    NetzRow(),  // MOD_NETZ
    LinRow(),   // MOD_LIN
    SigRow(),   // MOD_SIG
    WeiRow(),   // MOD_WEI
    DepRow(),   // MOD_DEP
    TpRow(),    // MOD_TP
    DwxRow(),   // MOD_DWX
    HstRow(),   // MOD_HST
    InfoRow(),  // MOD_INFO
    LfstRow(),  // MOD_LFST
    LogRow(),   // MOD_LOG
    PrellRow(), // MOD_PRELL
    RpRow(),    // MOD_RP
    StringRow(),  // MOD_STRING
    SoundPRow(),  // MOD_SOUNDP
    ZugRow(),   // MOD_ZUG
    EventRow(), // MOD_EVENT
};

const ModProcs* gProcs = kBuiltIn;

// The fixed orders of the fan-outs; never sort.

// New-layout command.
const ModId kClearOrder[] = {MOD_NETZ, MOD_ZUG,    MOD_WEI,  MOD_RP,  MOD_DEP,   MOD_TP,
                             MOD_DWX,  MOD_SIG,    MOD_STRING, MOD_HST, MOD_LFST, MOD_LIN,
                             MOD_LOG,  MOD_PRELL,  MOD_INFO, MOD_SOUNDP, MOD_EVENT};
// Layout load (depots and sound points clear at the start of their own load).
const ModId kLoadClearOrder[] = {MOD_NETZ, MOD_ZUG, MOD_INFO, MOD_EVENT,  MOD_TP,  MOD_DWX,  MOD_WEI,  MOD_RP,
                                 MOD_SIG,  MOD_STRING, MOD_HST, MOD_LFST, MOD_LIN, MOD_PRELL, MOD_LOG};

// Sections of the block text.
struct Section {
  const char* name;  // start line
  ModId mod;
  bool second;       // the module's second section
  int fatal;         // import result that aborts the paste
};
const Section kSections[] = {
    {"LIN_A", MOD_LIN, false, 2},       {"SIGANL_A", MOD_SIG, false, 2}, {"DEP_A", MOD_DEP, false, 4},
    {"WEI_A", MOD_WEI, false, 4},       {"RP_A", MOD_RP, false, 4},      {"TP_A", MOD_TP, false, 4},
    {"DWX_A", MOD_DWX, false, 4},       {"SIGELEM_A", MOD_SIG, true, 2}, {"HST_A", MOD_HST, false, 2},
    {"LFST_A", MOD_LFST, false, 2},     {"INFO_A", MOD_INFO, false, 2},  {"LOG_A", MOD_LOG, false, 2},
    {"PRELL_A", MOD_PRELL, false, 2},   {"SOUNDP_A", MOD_SOUNDP, false, 2}, {"STRING_A", MOD_STRING, false, 2},
    {"ZUG_A", MOD_ZUG, false, 2},
};
const int kSectionCount = sizeof kSections / sizeof kSections[0];
static_assert(sizeof kSections / sizeof kSections[0] == 16, "the block text has 16 sections");

// Block steps.
const ModId kMoveOrder[] = {MOD_ZUG,  MOD_WEI,  MOD_RP,  MOD_DEP,   MOD_TP,     MOD_DWX,    MOD_SIG,  MOD_HST,
                            MOD_LFST, MOD_INFO, MOD_LOG, MOD_PRELL, MOD_SOUNDP, MOD_STRING, MOD_EVENT};
const ModId kStretchOrder[] = {MOD_WEI,  MOD_RP,  MOD_DEP,   MOD_TP,     MOD_DWX,   MOD_SIG, MOD_HST,   MOD_LFST,
                               MOD_INFO, MOD_LOG, MOD_PRELL, MOD_SOUNDP, MOD_EVENT, MOD_ZUG, MOD_STRING};
const ModId kDelOrder[] = {MOD_WEI,  MOD_RP,  MOD_TP,    MOD_DWX,    MOD_SIG,    MOD_HST,  MOD_LFST,
                           MOD_INFO, MOD_LOG, MOD_PRELL, MOD_SOUNDP, MOD_STRING, MOD_EVENT};

// Line references.
const ModId kLinCountOrder[] = {MOD_TP, MOD_WEI, MOD_RP, MOD_HST, MOD_LFST, MOD_SIG, MOD_DWX, MOD_SOUNDP, MOD_LOG};
const ModId kLinCopyOrder[] = {MOD_WEI, MOD_RP, MOD_TP, MOD_DWX, MOD_HST, MOD_SOUNDP, MOD_SIG, MOD_LFST, MOD_LOG};
const ModId kLinRowsOrder[] = {MOD_TP, MOD_DWX, MOD_HST, MOD_LFST, MOD_WEI, MOD_RP, MOD_SIG, MOD_SOUNDP, MOD_LOG};

// Depot tracks.
const ModId kDepGlDelOrder[] = {MOD_WEI, MOD_RP, MOD_TP, MOD_DWX, MOD_SIG};
const ModId kDepGlRenumOrder[] = {MOD_WEI, MOD_RP, MOD_TP, MOD_DWX, MOD_SIG, MOD_ZUG};
const ModId kSigElemDelOrder[] = {MOD_HST, MOD_TP};

// Modules whose records widen the layout extent.
const ModId kExtentOrder[] = {MOD_STRING, MOD_INFO, MOD_LOG};

inline const ModProcs& P(int id) { return gProcs[id]; }
inline bool ValidId(int id) { return id >= 0 && id < MOD_COUNT; }

// Where the line-row search stands: the module in kLinRowsOrder and the box of the starting call.
struct LinRowsCursor {
  int pos = -1;  // -1: no search started
  int lin = 0;
  int box[6] = {};
} gRows;

}  // namespace

int WriteChunkHead(uint32_t tag, uint32_t count) {
  int rc = FileWriteU32(tag);
  return rc ? rc : FileWriteU32(count);
}

int ReadChunkHead(uint32_t tag, uint32_t max, uint32_t* count) {
  uint32_t t;
  int rc;
  if ((rc = FileReadU32(&t))) return rc;
  if (t != tag) return 3;
  if ((rc = FileReadU32(count))) return rc;
  return *count > max ? 3 : 0;  // a damaged count is refused before anything is read for it
}

const ModInfo* ModGetInfo(int id) { return ValidId(id) ? &kInfo[id] : nullptr; }
const ModProcs* ModGetProcs(int id) { return ValidId(id) ? &gProcs[id] : nullptr; }

void ModSetProcs(const ModProcs* rows) {
  gProcs = rows ? rows : kBuiltIn;
  gRows = LinRowsCursor();
}

int ModInit(int id) {
  if (!ValidId(id) || !P(id).init) return 0;
  int rc = P(id).init();
  if (rc == 0) return 0;
  return kInfo[id].startErr ? kInfo[id].startErr : rc;
}

void ModExit(int id) {
  if (ValidId(id) && P(id).exit) P(id).exit();
}

void ModClear(int id) {
  if (ValidId(id) && P(id).clear) P(id).clear();
}

int ModSave(int id) {
  if (!ValidId(id) || !P(id).save) return 0;
  return P(id).save();
}

int ModLoad(int id, uint16_t fv, int trace) {
  if (!ValidId(id) || !P(id).load) return 0;
  return P(id).load(fv, trace);
}

int ModCheck(int id, int* rec) {
  if (!ValidId(id) || !P(id).check) return 0;
  int at = -1;
  const int rc = P(id).check(&at);
  if (rc && rec) *rec = at;
  return rc;
}

namespace {
void NoGraphicsClear() {}
void (*gGraphicsClear)() = NoGraphicsClear;
}  // namespace

void ModSetGraphicsClearHook(void (*fn)()) {
  HookNoteSet(__func__, fn != nullptr);
  gGraphicsClear = fn ? fn : NoGraphicsClear;
}

void ModClearAll() {
  for (ModId id : kClearOrder) {
    ModClear(id);
    if (id == MOD_LIN) gGraphicsClear();  // the layout's graphics clear between lines and log points
  }
}

void ModClearForLoad() {
  for (ModId id : kLoadClearOrder) ModClear(id);
  gGraphicsClear();
}

int ModSectionCount() { return kSectionCount; }

const char* ModSectionName(int i) { return i >= 0 && i < kSectionCount ? kSections[i].name : nullptr; }

int ModSectionFatal(int i) { return i >= 0 && i < kSectionCount ? kSections[i].fatal : 0; }

int ModExportSection(int i, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (i < 0 || i >= kSectionCount) return 0;
  const ModProcs& p = P(kSections[i].mod);
  auto hook = kSections[i].second ? p.exportBox2 : p.exportBox;
  return hook ? hook(x1, y1, z1, x2, y2, z2) : 0;
}

int ModImportSection(int i, int dx, int dy, int dz) {
  if (i < 0 || i >= kSectionCount) return 0;
  const ModProcs& p = P(kSections[i].mod);
  auto hook = kSections[i].second ? p.import2 : p.import;
  return hook ? hook(dx, dy, dz) : 0;
}

int ModExportAll(int x1, int y1, int z1, int x2, int y2, int z2) {
  for (int i = 0; i < kSectionCount; i++) {
    int rc = ModExportSection(i, x1, y1, z1, x2, y2, z2);
    if (rc) return rc;
  }
  return 0;
}

int ModMoveBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  int result = 0;
  for (ModId id : kMoveOrder) {
    if (!P(id).moveBlock) continue;
    int rc = P(id).moveBlock(x1, y1, z1, x2, y2, z2, dx, dy, dz);
    if (id == MOD_STRING) result = rc;  // only the layout texts report
  }
  return result;
}

int ModStretchBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  int result = 0;
  for (ModId id : kStretchOrder) {
    if (!P(id).stretchBlock) continue;
    int rc = P(id).stretchBlock(x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen);
    if (id == MOD_STRING) result = rc;
  }
  return result;
}

int ModDelBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  int result = 0;
  for (ModId id : kDelOrder) {
    if (!P(id).delBlock) continue;
    int rc = P(id).delBlock(x1, y1, z1, x2, y2, z2);
    if (id == MOD_STRING) result = rc;
  }
  return result;
}

int ModTestBlock(int id, int sx1, int sy1, int sz1, int sx2, int sy2, int sz2, int tx1, int ty1, int tz1, int tx2,
                 int ty2, int tz2) {
  if (!ValidId(id) || !P(id).testBlock) return 0;
  return P(id).testBlock(sx1, sy1, sz1, sx2, sy2, sz2, tx1, ty1, tz1, tx2, ty2, tz2);
}

int ModCountLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2,
                    int stopAtFirst) {
  if (n < 1 || !lins || !counters || (stopAtFirst && n != 1)) return -1;
  for (ModId id : kLinCountOrder) {
    if (!P(id).countLinRefs) continue;
    P(id).countLinRefs(lins, n, counters, x1, y1, z1, x2, y2, z2);
    if (stopAtFirst && counters[0] > 0) return 0;
  }
  return 0;
}

int ModCopyLin(int srcLin, int newLin) {
  int result = 0;
  for (ModId id : kLinCopyOrder) {
    if (P(id).copyLin && P(id).copyLin(srcLin, newLin) != 0) result = 10;  // the others are still asked
  }
  return result;
}

void ModDelLins(int lin) {
  for (ModId id : kLinCopyOrder)  // the same order as the copy
    if (P(id).delLins) P(id).delLins(lin);
}

int ModFindNextByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y,
                     int* z) {
  const int nOrder = sizeof kLinRowsOrder / sizeof kLinRowsOrder[0];
  bool cont = (x1 == -1 && gRows.pos >= 0);
  if (!cont) {
    // A fresh search (also a continuation that has nothing to continue): start with the first module.
    gRows.pos = 0;
    gRows.lin = lin;
    const int box[6] = {x1, y1, z1, x2, y2, z2};
    for (int i = 0; i < 6; i++) gRows.box[i] = box[i];
    if (lin == 0) gRows.pos = nOrder;  // line 0 finds nothing
  }
  const int* b = gRows.box;
  for (; gRows.pos < nOrder; gRows.pos++, cont = false) {
    const ModProcs& p = P(kLinRowsOrder[gRows.pos]);
    if (!p.findNextByLin) continue;
    // Within a module the continuation goes on after its last find; a module reached anew starts at its head.
    int sx = cont ? -1 : b[0];
    if (p.findNextByLin(gRows.lin, sx, b[1], b[2], b[3], b[4], b[5], name, x, y, z) == 1) return 1;
  }
  return 0;
}

void ModDelDepGl(int dep, int track) {
  for (ModId id : kDepGlDelOrder)
    if (P(id).delDepGl) P(id).delDepGl(dep, track);
}

void ModDelSigElem(uint32_t nr) {
  for (ModId id : kSigElemDelOrder)
    if (P(id).delSigElem) P(id).delSigElem(nr);
}

void ModCountLinTrains(uint32_t lin, uint32_t* homed, uint32_t* homedInDepot, uint32_t* foreignOnLine,
                       uint32_t* homedElsewhere) {
  uint32_t* out[] = {homed, homedInDepot, foreignOnLine, homedElsewhere};
  for (uint32_t* o : out)
    if (o) *o = 0;
  if (P(MOD_ZUG).countLinTrains) P(MOD_ZUG).countLinTrains(lin, homed, homedInDepot, foreignOnLine, homedElsewhere);
}

int ModCountLinTrainsBox(const int* lins, int n, int* counts, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counts) return -1;
  if (!P(MOD_ZUG).countLinTrainsBox) return 0;
  return P(MOD_ZUG).countLinTrainsBox(lins, n, counts, x1, y1, z1, x2, y2, z2);
}

void ModLinsChanged(int reordered) {
  if (P(MOD_ZUG).linsChanged) P(MOD_ZUG).linsChanged(reordered);
}

int ModStandingTrainAt(int x, int y, int z, uint32_t* line, uint32_t* number, uint32_t* dwell) {
  *line = *number = 0;
  if (dwell) *dwell = 0;
  return P(MOD_ZUG).standingTrainAt ? P(MOD_ZUG).standingTrainAt(x, y, z, line, number, dwell) : 0;
}

void ModRenumDepGl(int dep, int oldTrack, int newTrack) {
  for (ModId id : kDepGlRenumOrder)
    if (P(id).renumDepGl) P(id).renumDepGl(dep, oldTrack, newTrack);
}

int ModObjectExtent(int* minX, int* minY, int* minZ, int* maxX, int* maxY, int* maxZ) {
  int any = 0;
  for (ModId id : kExtentOrder) {
    if (!P(id).extent) continue;
    int a[6];
    if (P(id).extent(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5]) != 0) continue;
    if (a[0] < *minX) *minX = a[0];
    if (a[1] < *minY) *minY = a[1];
    if (a[2] < *minZ) *minZ = a[2];
    if (a[3] > *maxX) *maxX = a[3];
    if (a[4] > *maxY) *maxY = a[4];
    if (a[5] > *maxZ) *maxZ = a[5];
    any = 1;
  }
  return any;
}
