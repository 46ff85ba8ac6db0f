/** @file modules.h Element-module protocol: one row of hooks per module, and the fan-outs in their fixed orders. */
#pragma once
#include <cstdint>

/** A chunk tag of four letters as the u32 that is written (the letters then stand in reading order). */
constexpr uint32_t ChunkTag(char a, char b, char c, char d) {
  return (uint32_t)(uint8_t)a | (uint32_t)(uint8_t)b << 8 | (uint32_t)(uint8_t)c << 16 | (uint32_t)(uint8_t)d << 24;
}

/** The modules that take part in the fan-outs; the row order of the module table, never reordered. */
enum ModId {
  MOD_NETZ,    // layout raster
  MOD_LIN,     // lines
  MOD_SIG,     // signal installations and elements
  MOD_WEI,     // switches
  MOD_DEP,     // depots
  MOD_TP,      // Tp points
  MOD_DWX,     // Dwx points
  MOD_HST,     // stops
  MOD_INFO,    // info texts
  MOD_LFST,    // slow-speed spots
  MOD_LOG,     // log points
  MOD_PRELL,   // buffer stops
  MOD_RP,      // Rp points
  MOD_STRING,  // layout texts
  MOD_SOUNDP,  // sound points
  MOD_ZUG,     // trains (hooks of their own in several fan-outs)
  MOD_EVENT,   // event log (clear, exit, block steps)
  MOD_COUNT
};

/** Writes a chunk's tag and count; 0 or the stream error. */
int WriteChunkHead(uint32_t tag, uint32_t count);
/** Reads a chunk's tag and count: 0; the stream error; 3 another tag or a count above max. */
int ReadChunkHead(uint32_t tag, uint32_t max, uint32_t* count);

/** What is fixed about a module: its names, tags, text section and start error. */
struct ModInfo {
  const char* name;    // abbreviation, as in its error texts ("NETZ")
  uint32_t tag;        // chunk tag as the u32 that is written, 0 none
  uint16_t oldTag;     // two-letter tag of files before 0x3835, 0 none
  const char* section; // start line of its text section ("DWX_A"), null none
  int importFatal;     // import result that aborts a paste
  int startErr;        // start error when its init fails, 0: the init's own code
};

/**
 * The hooks of one module. A null hook is skipped by every fan-out. The signatures are uniform;
 * a module whose own function differs (no result, another sense of the result, no trace level)
 * fills its row with a one-line adapter beside the table in modules.cpp.
 */
struct ModProcs {
  int (*init)();                           // 0 ready, else failed
  void (*exit)();                          // frees everything, the fixed tables too
  void (*clear)();                         // empties the module for a new layout
  int (*save)();                           // its chunk; 0 or the first stream error
  int (*load)(uint16_t fv, int trace);     // its chunk; 0, 1 short, 2 read error, 3 tag or value, 4 store
  int (*exportBox)(int x1, int y1, int z1, int x2, int y2, int z2);  // its text section; 0 or the line error
  int (*import)(int dx, int dy, int dz);   // its text section; 0, the fatal code, or a warning
  int (*moveBlock)(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
  int (*stretchBlock)(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
  int (*delBlock)(int x1, int y1, int z1, int x2, int y2, int z2);
  int (*testBlock)(int sx1, int sy1, int sz1, int sx2, int sy2, int sz2,  // 2 out of the target, 1 inside, 0 none
                   int tx1, int ty1, int tz1, int tx2, int ty2, int tz2);
  int (*findNextByLin)(int lin, int x1, int y1, int z1, int x2, int y2, int z2,  // x1 = -1 continues
                       wchar_t* name, int* x, int* y, int* z);
  int (*countLinRefs)(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
  int (*copyLin)(int srcLin, int newLin);  // 0, 1 some record could not be grown
  void (*delLins)(int lin);
  void (*delDepGl)(int dep, int track);
  void (*renumDepGl)(int dep, int oldTrack, int newTrack);
  int (*extent)(int* minX, int* minY, int* minZ, int* maxX, int* maxY, int* maxZ);  // 0 and a box, else nothing
  // The second text section of the signal module ("SIGELEM_A"); null elsewhere.
  int (*exportBox2)(int x1, int y1, int z1, int x2, int y2, int z2);
  int (*import2)(int dx, int dy, int dz);
  // Runs the loader's checks over every record in memory: 0, or the code the loader would answer (3 or 4)
  // with *rec the failing record's place in the chunk (from 0; a count above the loader's limit: the limit). Null: nothing to check.
  int (*check)(int* rec);
  void (*delSigElem)(uint32_t nr);  // a signal element was deleted: the references to it go
};

/** What is fixed about module id; null for an id outside the table. */
const ModInfo* ModGetInfo(int id);
/** The hooks of module id as now registered; null for an id outside the table. */
const ModProcs* ModGetProcs(int id);
/** Replaces the whole table of hooks (MOD_COUNT rows), null restores the built-in one; for tests. */
void ModSetProcs(const ModProcs* rows);

/** Runs one module's init; 0, or its start error (the init's own code when the table names none). */
int ModInit(int id);
/** Runs one module's exit. */
void ModExit(int id);
/** Runs one module's clear. */
void ModClear(int id);
/** Writes one module's chunk; 0 or the stream error. */
int ModSave(int id);
/**
 * Reads one module's chunk; 0, or the module's positive code (the layout file adds its row's step
 * base). A result of 0 or below is success (the trains answer minus the trains they adjusted).
 */
int ModLoad(int id, uint16_t fv, int trace);

/**
 * Runs one module's record check (see ModProcs::check): 0, or the code the reader would answer with the
 * failing record's place in *rec. Linear in the records.
 */
int ModCheck(int id, int* rec);

/**
 * Sets the clear of the layout's graphics (vehicle sets and background), which the two clears below run
 * at its place; set at start-up (the graphics sit above this layer). Null: nothing.
 */
void ModSetGraphicsClearHook(void (*fn)());
/** Clears every module in the order of the new-layout command. */
void ModClearAll();
/** Clears the modules that a layout load clears, in the loader's order (depots and sound points clear in their own load). */
void ModClearForLoad();

/** Number of text sections of the block text. */
int ModSectionCount();
/** The start line of text section i ("LIN_A"), null outside. */
const char* ModSectionName(int i);
/** The import result of section i that aborts a paste. */
int ModSectionFatal(int i);
/** Exports text section i over the box; 0 (also for a module not present) or the module's error. */
int ModExportSection(int i, int x1, int y1, int z1, int x2, int y2, int z2);
/** Imports text section i moved by the offset; 0 or the module's code. */
int ModImportSection(int i, int dx, int dy, int dz);
/** Exports every text section in order; the first non-zero result ends it. */
int ModExportAll(int x1, int y1, int z1, int x2, int y2, int z2);

/** Move steps in the block-move order; the layout texts' result. */
int ModMoveBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
/** Stretch steps in the block-stretch order; the layout texts' result. */
int ModStretchBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
/** Delete steps in the block-delete order; the layout texts' result. */
int ModDelBlock(int x1, int y1, int z1, int x2, int y2, int z2);
/** One module's test-block hook (layout texts, info texts, log points); 0 when it has none. */
int ModTestBlock(int id, int sx1, int sy1, int sz1, int sx2, int sy2, int sz2, int tx1, int ty1, int tz1, int tx2,
                 int ty2, int tz2);

/**
 * Count hooks in their order, adding to counters[i] for each record in the box naming line lins[i];
 * with stopAtFirst (n must be 1) it ends once the counter is above 0. 0, or -1 for n < 1, a missing
 * array, or stopAtFirst with n other than 1.
 */
int ModCountLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2,
                    int stopAtFirst);
/** Copy hooks in their order, every one even after a failure; 0, or 10 when a copy was incomplete. */
int ModCopyLin(int srcLin, int newLin);
/** Delete hooks in their order. */
void ModDelLins(int lin);
/**
 * Row hooks in the line-list order: 1 and the next record in the box whose conditions name the line,
 * 0 at the end; x1 = -1 continues after the last one found, any other x1 starts with the first module.
 */
int ModFindNextByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z);

/** A depot track was deleted (track 0: every track of the depot); hooks in their order. */
void ModDelDepGl(int dep, int track);
/** A depot track was renumbered; hooks in their order, the trains last. */
void ModRenumDepGl(int dep, int oldTrack, int newTrack);
/** A signal element was deleted: stops, then Tp points drop their references to it. */
void ModDelSigElem(uint32_t nr);

/** Unites the extents of layout texts, info texts and log points (in that order) into the box; 1 when any had one. */
int ModObjectExtent(int* minX, int* minY, int* minZ, int* maxX, int* maxY, int* maxZ);
