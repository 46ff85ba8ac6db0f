/** @file netz.cpp Layout raster: sparse tiles of cell codes, the extent, the chunk "NETZ" and positions in files. */
#include "network/netz.h"
#include "network/netzhold.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "network/modules.h"
#include "network/netver.h"
#include "network/netzfault.h"
#include "network/upgcode.h"
#include "platform/chunkstream.h"
#include "platform/hookwire.h"
#include "platform/mem.h"

int NetzTilesChanged = 0;

namespace {


const uint32_t TAG_NETZ = ChunkTag('N', 'E', 'T', 'Z');
const uint16_t TAG_NETZ_OLD = 0x504E;  // the letters N P
const uint32_t SUB_QU32 = ChunkTag('Q', 'U', '3', '2');
const uint32_t SUB_QUAD = ChunkTag('Q', 'U', 'A', 'D');
const uint16_t SUB_QUAD_OLD = 0x5551;  // the letters Q U

const int DIR_SIZE = 4096;          // directory entries
const int BLOCK_SLOTS = 1024;       // tiles side by side in one block
const int LEVELS = 5;               // tile pointers per slot, indexed by -z
const int TILE_CELLS = NETZ_TILE * NETZ_TILE;
const unsigned TILE_INDEX_MAX = 2048u * 2048u - 1;  // 4,194,303
const int EXT_EMPTY = 0x10001;      // min x of an empty extent

const int RUN_EMPTY_MAX = 224;      // cells in one run of empty cells (bytes 32..255)
const int RUN_CODE_MAX = 32;        // cells in one run of another code (bytes 0..31)

const int QUAD_SIDE = 64;           // tile side of the older raster forms
const int QUAD_CELLS = QUAD_SIDE * QUAD_SIDE;
const int FLAT_WIDTH = 2048;        // columns of the flat form
const int FLAT_BLOCK = 16384;       // words per block of the flat form

struct NetzBlock {
  CellCode* tile[BLOCK_SLOTS][LEVELS];
  int tiles;  // non-null pointers above
};

struct TileSlab;

/**
 * A tile directory with its tiles: the raster, or the one a load fills before it takes over. Its tiles
 * come from slabs of its own, so that freeing it all frees whole slabs and touches no tile.
 */
struct NetzStore {
  NetzBlock** dir;
  int tileCount;
  TileSlab* slabs = nullptr;  // every slab of the store
  TileSlab* open = nullptr;   // its slabs with a free slot
};

NetzBlock* gNoDir[DIR_SIZE];  // stands in before init, so that reading needs no extra test
NetzStore gNetz = {gNoDir, 0};

struct Extent {
  int minX, minY, minZ, maxX, maxY, maxZ;
};
const Extent kEmptyExtent = {EXT_EMPTY, 0, 0, -1, -1, -5};
Extent gExt = kEmptyExtent;

ZugCellCodeFn gZugCellHook = nullptr;
ZugCellSetFn gZugCellSetHook = nullptr;
WinLevelFn gWinLevelHook = nullptr;

inline bool InRaster(int x, int y, int z) {
  return (unsigned)x <= (unsigned)NETZ_XY_MAX && (unsigned)y <= (unsigned)NETZ_XY_MAX && z >= NETZ_Z_MIN &&
         z <= NETZ_Z_MAX;
}
inline unsigned TileIndex(int x, int y) { return ((unsigned)y >> 5) * 2048u + ((unsigned)x >> 5); }
inline int CellIndex(int x, int y) { return (y & 31) * NETZ_TILE + (x & 31); }

inline CellCode* FindTile(const NetzStore& s, unsigned t, int z) {
  NetzBlock* b = s.dir[t >> 10];
  return b ? b->tile[t & 1023][-z] : nullptr;
}

// Tiles come from slabs of 64: a large layout then costs a few hundred allocations instead of many
// thousands, which dominated its loading. A slab is given up with its last tile.
const int SLAB_TILES = 64;

struct TileSlot {
  TileSlab* slab;
  TileSlot* nextFree;  // in the slab's list of free slots
  CellCode cells[TILE_CELLS];
};
/** A slab lies in two lists of its store: all its slabs, and those with a free slot. */
struct TileLinks {
  TileSlab* prev;
  TileSlab* next;
};
struct TileSlab {
  TileLinks all;
  TileLinks open;
  TileSlot* free;  // slots given back
  int used;
  int handed;      // slots handed out at least once; the rest have never been used
  TileSlot slot[SLAB_TILES];
};

void LinkSlab(TileSlab*& head, TileLinks TileSlab::*links, TileSlab* s) {
  (s->*links).prev = nullptr;
  (s->*links).next = head;
  if (head) (head->*links).prev = s;
  head = s;
}

void UnlinkSlab(TileSlab*& head, TileLinks TileSlab::*links, TileSlab* s) {
  TileLinks& l = s->*links;
  (l.prev ? (l.prev->*links).next : head) = l.next;
  if (l.next) (l.next->*links).prev = l.prev;
}

// Slabs whose tiles are all free are kept for the next tiles, up to a cap: a load over a layout then
// fills the memory the previous layout left instead of fresh pages, which the system must first map and
// clear. Kept slabs leave the live memory counts, which count tiles in use; exit frees them.
const int POOL_SLABS_MAX = 512;  // 32,768 tiles, about 64 MB: a layout of several million cells twice
TileSlab* gPool = nullptr;       // kept slabs, linked by all.next
int gPoolSlabs = 0;

/** Keeps a slab none of whose tiles is in use for the next tiles, or frees it beyond the cap. */
void PoolSlab(TileSlab* s) {
  if (gPoolSlabs >= POOL_SLABS_MAX) {
    MemFree(s);
    return;
  }
  MemUncount(s);
  s->all.next = gPool;
  gPool = s;
  gPoolSlabs++;
}

/** The cells of a new tile of store st, not initialised; null out of memory. */
CellCode* NewTileCells(NetzStore& st) {
  TileSlab* s = st.open;
  if (!s) {
    if (gPool) {
      s = gPool;
      gPool = s->all.next;
      gPoolSlabs--;
      MemCountAgain(s);
    } else if (!(s = static_cast<TileSlab*>(MemAlloc(sizeof(TileSlab))))) {
      return nullptr;
    }
    s->free = nullptr;
    s->used = s->handed = 0;
    LinkSlab(st.slabs, &TileSlab::all, s);
    LinkSlab(st.open, &TileSlab::open, s);
  }
  TileSlot* t = s->free;
  if (t) s->free = t->nextFree;
  else t = &s->slot[s->handed++];
  t->slab = s;
  if (++s->used == SLAB_TILES) UnlinkSlab(st.open, &TileSlab::open, s);
  return t->cells;
}

/** Gives one tile of store st back. */
void FreeTileCells(NetzStore& st, CellCode* cells) {
  TileSlot* t = reinterpret_cast<TileSlot*>(reinterpret_cast<char*>(cells) - offsetof(TileSlot, cells));
  TileSlab* s = t->slab;
  if (s->used-- == SLAB_TILES) LinkSlab(st.open, &TileSlab::open, s);
  if (s->used == 0) {
    UnlinkSlab(st.open, &TileSlab::open, s);
    UnlinkSlab(st.slabs, &TileSlab::all, s);
    PoolSlab(s);
    return;
  }
  t->nextFree = s->free;
  s->free = t;
}

int gFailNewTiles = 0;  // the tests' stand-in for a memory shortage

/**
 * The tile of index t on level z, made (with its block) when missing; null out of range or memory.
 * A new tile is filled with empty cells unless the caller writes every cell itself (empty false).
 */
CellCode* MakeTile(NetzStore& s, unsigned t, int z, bool empty = true) {
  if (t > TILE_INDEX_MAX || z < NETZ_Z_MIN || z > NETZ_Z_MAX || s.dir == gNoDir) return nullptr;
  NetzBlock*& b = s.dir[t >> 10];
  if (!b) {
    b = static_cast<NetzBlock*>(MemAlloc(sizeof(NetzBlock)));
    if (!b) return nullptr;
    memset(b, 0, sizeof *b);
  }
  CellCode*& tile = b->tile[t & 1023][-z];
  if (tile) return tile;
  tile = gFailNewTiles ? nullptr : NewTileCells(s);
  if (!tile) {
    if (b->tiles == 0) {  // a block made for this tile alone goes again
      MemFree(b);
      b = nullptr;
    }
    return nullptr;
  }
  if (empty) std::fill_n(tile, TILE_CELLS, (CellCode)CC_EMPTY);
  b->tiles++;
  s.tileCount++;
  if (&s == &gNetz) NetzTilesChanged = 1;
  return tile;
}

/** Frees the tile of index t on level z, and its block when that was the block's last tile. */
void DropTile(NetzStore& s, unsigned t, int z) {
  NetzBlock*& b = s.dir[t >> 10];
  CellCode*& tile = b->tile[t & 1023][-z];
  FreeTileCells(s, tile);
  tile = nullptr;
  s.tileCount--;
  if (&s == &gNetz) NetzTilesChanged = 1;
  if (--b->tiles == 0) {
    MemFree(b);
    b = nullptr;
  }
}

/** Frees every tile and block of a store; the directory stays. */
void FreeTiles(NetzStore& s) {
  if (s.dir == gNoDir) return;
  for (int d = 0; d < DIR_SIZE; d++) {
    if (!s.dir[d]) continue;
    MemFree(s.dir[d]);
    s.dir[d] = nullptr;
  }
  while (TileSlab* slab = s.slabs) {
    s.slabs = slab->all.next;
    PoolSlab(slab);
  }
  s.open = nullptr;
  s.tileCount = 0;
}

/** Frees a store's tiles and its directory (not the stand-in); the store is then null. */
void FreeStore(NetzStore& s) {
  if (!s.dir) return;
  FreeTiles(s);
  if (s.dir != gNoDir) MemFree(s.dir);
  s = NetzStore{nullptr, 0};
}

NetzBlock** NewDir() {
  auto dir = static_cast<NetzBlock**>(MemAlloc(DIR_SIZE * sizeof(NetzBlock*)));
  if (dir) memset(dir, 0, DIR_SIZE * sizeof(NetzBlock*));
  return dir;
}

/** Stores a code into a store, making its tile; 0 stored, 4 out of memory. */
int StoreCell(NetzStore& s, int x, int y, int z, CellCode code) {
  CellCode* tile = MakeTile(s, TileIndex(x, y), z);
  if (!tile) return 4;
  tile[CellIndex(x, y)] = code;
  return 0;
}

CellCode CodeUnderZug(int x, int y, int z, CellCode marker) {
  return gZugCellHook ? gZugCellHook(x, y, z, marker) : (CellCode)CC_EMPTY;
}

// ---- writing the chunk ----

inline bool IsZugCode(CellCode c) { return c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST; }

/** The code a cell is saved with: a train marker gives the code under the train. */
inline CellCode FileCode(const CellCode* tile, int i, int x0, int y0, int z) {
  CellCode c = tile[i];
  return IsZugCode(c) ? CodeUnderZug(x0 + (i & 31), y0 + (i >> 5), z, c) : c;
}

/** The first index from j below lim whose cell is not c, eight cells at a time. */
__attribute__((target("sse2"))) int RunEndSse2(const CellCode* tile, int j, int lim, CellCode c) {
  const __m128i v = _mm_set1_epi16((short)c);
  for (; j + 8 <= lim; j += 8) {
    const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile + j));
    const unsigned same = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi16(cells, v));
    if (same != 0xFFFF) return j + (__builtin_ctz(~same) >> 1);
  }
  while (j < lim && tile[j] == c) j++;
  return j;
}

/** As RunEndSse2 for processors without it, two cells at a time. */
int RunEndPairs(const CellCode* tile, int j, int lim, CellCode c) {
  const uint32_t pair = c * 0x10001u;
  for (; j + 2 <= lim; j += 2) {
    uint32_t w;
    memcpy(&w, tile + j, 4);
    if (w != pair) break;
  }
  if (j < lim && tile[j] == c) j++;
  return j;
}

bool HasSse2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse2");
}
const bool gSse2 = HasSse2();

inline int RunEnd(const CellCode* tile, int j, int lim, CellCode c) {
  return gSse2 ? RunEndSse2(tile, j, lim, c) : RunEndPairs(tile, j, lim, c);
}

/**
 * One tile: its top-left cell, then its cells row by row as runs, gathered and written in one go.
 * A run of empty cells is one byte (n + 31, n up to 224), a run of another code is n - 1 and the code.
 */
int WriteTile(const CellCode* tile, int x0, int y0, int z) {
  int rc = WriteXYZ(x0, y0, z);
  if (rc) return rc;
  uint8_t out[TILE_CELLS * 3];  // one run per cell at the most
  int k = 0;
  for (int i = 0; i < TILE_CELLS;) {
    const CellCode c = FileCode(tile, i, x0, y0, z);
    const int lim = std::min(TILE_CELLS, i + (c == CC_EMPTY ? RUN_EMPTY_MAX : RUN_CODE_MAX));
    int j = RunEnd(tile, i + 1, lim, c);
    // A train hides the code under it; where that code continues the run, so does the run.
    while (j < lim && IsZugCode(tile[j]) && FileCode(tile, j, x0, y0, z) == c) j = RunEnd(tile, j + 1, lim, c);
    const int n = j - i;
    if (c == CC_EMPTY) {
      out[k++] = (uint8_t)(n + 31);
    } else {
      out[k++] = (uint8_t)(n - 1);
      out[k++] = (uint8_t)(c & 255);
      out[k++] = (uint8_t)(c >> 8);
    }
    i = j;
  }
  return FileWriteBytes(out, k);
}

// ---- reading the chunk ----

const int XYZ_BYTES = 7;  // a position in the newest form

/** A position in the newest form: x and y as 24 bits (u16, then the high byte), sign-extended; z a signed byte. */
void XyzFromBytes(const uint8_t* b, int* x, int* y, int* z) {
  *x = (int32_t)((uint32_t)(b[2] << 16 | b[1] << 8 | b[0]) << 8) >> 8;  // -1 is written as FF FF FF
  *y = (int32_t)((uint32_t)(b[5] << 16 | b[4] << 8 | b[3]) << 8) >> 8;
  *z = (int8_t)b[6];
}

/** A tile position read from a file: x, y multiples of the tile side inside the raster. */
int ReadTilePos(int* x, int* y, int* z, int side, uint16_t fv) {
  const uint8_t* p;
  int rc;
  if (fv >= NV_XYZ_HIGH && FileReadPlain(&p, XYZ_BYTES) == XYZ_BYTES) {
    // Plain in the reader's buffer: taken from there, as a large raster has thousands of tiles.
    XyzFromBytes(p, x, y, z);
    FilePlainTaken(XYZ_BYTES);
  } else if ((rc = ReadXYZ(x, y, z, fv))) {
    return rc;
  }
  if (!InRaster(*x, *y, *z) || *x % side || *y % side) return 3;
  return 0;
}

/** Widens an extent by cells x1..x2, y1..y2 of level z. */
void GrowExtent(Extent& e, int x1, int y1, int x2, int y2, int z) {
  if (e.minX == EXT_EMPTY) {
    e = {x1, y1, z, x2, y2, z};
    return;
  }
  e.minX = std::min(e.minX, x1), e.maxX = std::max(e.maxX, x2);
  e.minY = std::min(e.minY, y1), e.maxY = std::max(e.maxY, y2);
  e.minZ = std::min(e.minZ, z), e.maxZ = std::max(e.maxZ, z);
}

/** The "QU32" form: 32 x 32 tiles of byte runs; the extent of what it stores grows in ext. */
int ReadQu32(NetzStore& s, uint16_t fv, Extent& ext) {
  uint32_t sub, w, h, levels, count;
  int rc;
  if ((rc = FileReadU32(&sub)) || (rc = FileReadU32(&w)) || (rc = FileReadU32(&h)) || (rc = FileReadU32(&levels)))
    return rc;
  if (sub != SUB_QU32 || w != NETZ_TILE || h != NETZ_TILE || levels != LEVELS) return 3;
  if ((rc = FileReadU32(&count))) return rc;
  if (count > (TILE_INDEX_MAX + 1) * LEVELS) return 3;  // more tiles than the raster holds
  for (uint32_t k = 0; k < count; k++) {
    int x0, y0, z;
    if ((rc = ReadTilePos(&x0, &y0, &z, NETZ_TILE, fv))) return rc;
    // The tile is made at the first cell that is not empty. A new tile is written whole, empty runs
    // included; a tile the chunk names twice (a damaged file) takes only the codes of the later copy.
    CellCode* tile = nullptr;
    bool whole = false;
    // The tile's rows and columns with a code, added to the extent once the tile is read.
    int rowLo = NETZ_TILE, rowHi = -1;
    uint32_t cols = 0;
    // One run of r (its first byte) and code: the cells it covers, or minus the error.
    auto put = [&](int i, uint8_t r, uint16_t code) -> int {
      const int n = r >= 32 ? r - 31 : r + 1;
      if (n > TILE_CELLS - i) return -3;  // a run never carries into the next tile
      // Train markers live only in memory (a file holds the code under the train): one in a file would
      // stand for a train that is not there, and the cell would be lost on the next save.
      if (code >= CC_ZUG_FIRST && code <= CC_ZUG_LAST) return -3;
      if (code != CC_EMPTY && !tile) {
        const int before = s.tileCount;
        if (!(tile = MakeTile(s, TileIndex(x0, y0), z, false))) return -4;
        whole = s.tileCount != before;
        if (whole) std::fill_n(tile, i, (CellCode)CC_EMPTY);
      }
      if (tile && (whole || code != CC_EMPTY)) std::fill_n(tile + i, n, (CellCode)code);
      if (code != CC_EMPTY) {
        // A run of at most 32 cells lies in one row or ends in the next.
        const int r1 = i >> 5, r2 = (i + n - 1) >> 5;
        rowLo = std::min(rowLo, r1), rowHi = std::max(rowHi, r2);
        cols |= r1 == r2 ? (2u << ((i + n - 1) & 31)) - (1u << (i & 31)) : ~0u;
      }
      return n;
    };
    for (int i = 0; i < TILE_CELLS;) {
      // The runs that stand plain in the reader's buffer are parsed there; a run cut by the buffer's end,
      // behind an escape or inside a coded run of the stream is read through the stream's calls.
      const uint8_t* p;
      const int avail = FileReadPlain(&p, 96);
      int used = 0;
      while (i < TILE_CELLS && used < avail) {
        const uint8_t r = p[used];
        if (r < 32 && used + 3 > avail) break;
        const uint16_t code = r >= 32 ? (uint16_t)CC_EMPTY : (uint16_t)(p[used + 1] | p[used + 2] << 8);
        const int n = put(i, r, code);
        if (n < 0) {
          FilePlainTaken(used);
          return -n;
        }
        i += n;
        used += r >= 32 ? 1 : 3;
      }
      FilePlainTaken(used);
      if (used > 0 || i >= TILE_CELLS) continue;
      uint8_t r;
      uint16_t code = CC_EMPTY;
      if ((rc = FileReadByte(&r))) return rc;
      if (r < 32 && (rc = FileReadU16(&code))) return rc;
      const int n = put(i, r, code);
      if (n < 0) return -n;
      i += n;
    }
    if (cols)
      GrowExtent(ext, x0 + __builtin_ctz(cols), y0 + rowLo, x0 + 31 - __builtin_clz(cols), y0 + rowHi, z);
  }
  return 0;
}

/** The "QUAD" form: 64 x 64 tiles of old cell words with skip words. */
int ReadQuad(NetzStore& s, uint16_t fv) {
  int rc;
  if (fv >= NV_QUAD_U32) {
    uint32_t sub;
    if ((rc = FileReadU32(&sub))) return rc;
    if (sub != SUB_QUAD) return 3;
  } else {
    uint16_t sub;
    if ((rc = FileReadU16(&sub))) return rc;
    if (sub != SUB_QUAD_OLD) return 3;
  }
  uint32_t w, h, levels = LEVELS, count;
  if (fv >= NV_QUAD_SIZE32) {
    if ((rc = FileReadU32(&w)) || (rc = FileReadU32(&h))) return rc;
  } else {
    uint16_t w16, h16;
    if ((rc = FileReadU16(&w16)) || (rc = FileReadU16(&h16))) return rc;
    w = w16, h = h16;
  }
  if (w != QUAD_SIDE || h != QUAD_SIDE) return 3;
  if (fv == NV_QUAD_U32) {
    uint16_t l16;
    if ((rc = FileReadU16(&l16))) return rc;
    levels = l16;
  } else if (fv > NV_QUAD_U32) {
    if ((rc = FileReadU32(&levels))) return rc;
  }
  if (levels != LEVELS) return 3;
  if (fv >= NV_U32_TAGS) {
    if ((rc = FileReadU32(&count))) return rc;
  } else {
    uint16_t c16;
    if ((rc = FileReadU16(&c16))) return rc;
    count = c16;
  }
  const uint32_t maxQuads = (65536 / QUAD_SIDE) * (65536 / QUAD_SIDE) * LEVELS;
  if (count > maxQuads) return 3;
  for (uint32_t k = 0; k < count; k++) {
    int x0, y0, z;
    if ((rc = ReadTilePos(&x0, &y0, &z, QUAD_SIDE, fv))) return rc;
    for (int i = 0; i < QUAD_CELLS;) {
      uint16_t word;
      if ((rc = UpgCellCode(&word, fv))) return rc;
      if ((word & 0xF000) == 0x8000) {  // skip word: carries into the next rows, never out of the tile
        int n = (word & 0xFF) + 1;
        if (n > QUAD_CELLS - i) return 3;
        i += n;
        continue;
      }
      if (word >= CC_ZUG_FIRST && word <= CC_ZUG_LAST) return 3;  // no train stands in a file
      if (word != CC_EMPTY && (rc = StoreCell(s, x0 + (i & (QUAD_SIDE - 1)), y0 + i / QUAD_SIDE, z, word)))
        return rc;
      i++;
    }
  }
  return 0;
}

/** The flat form: one level, 2048 columns, words in blocks of 16,384. */
int ReadFlat(NetzStore& s, uint16_t fv, uint32_t wordCount, uint8_t blocks) {
  // The block count must be the one that holds the word count; anything else is damage.
  if (blocks == 0 ? wordCount != 0
                  : (wordCount <= (uint32_t)(blocks - 1) * FLAT_BLOCK || wordCount > (uint32_t)blocks * FLAT_BLOCK))
    return 3;
  uint32_t words = blocks ? (uint32_t)(blocks - 1) * FLAT_BLOCK + (wordCount % FLAT_BLOCK ? wordCount % FLAT_BLOCK
                                                                                         : FLAT_BLOCK)
                          : 0;
  int x = 0, y = 0, rc;
  for (uint32_t k = 0; k < words; k++) {
    uint16_t word;
    if ((rc = UpgCellCode(&word, fv))) return rc;
    int adv = 1;
    if ((word & 0xF000) == 0x8000) {
      adv = (word & 0xFF) + 1;
    } else if (word != CC_EMPTY) {
      if (y > NETZ_XY_MAX) return 3;  // past the last row of the raster
      if (word >= CC_ZUG_FIRST && word <= CC_ZUG_LAST) return 3;  // no train stands in a file
      if ((rc = StoreCell(s, x, y, 0, word))) return rc;
    }
    x += adv;
    y += x / FLAT_WIDTH;
    x %= FLAT_WIDTH;
  }
  return 0;
}

/** The chunk in the form of file version fv, into store s; *known tells whether ext is its extent. */
int ReadNetzChunk(NetzStore& s, uint16_t fv, Extent& ext, bool* known) {
  *known = false;
  int rc;
  if (fv >= NV_U32_TAGS) {
    uint32_t tag;
    if ((rc = FileReadU32(&tag))) return rc;
    if (tag != TAG_NETZ) return 3;
  } else {
    uint16_t tag;
    if ((rc = FileReadU16(&tag))) return rc;
    if (tag != TAG_NETZ_OLD) return 3;
  }
  if (fv >= NV_QU32) {
    *known = true;
    return ReadQu32(s, fv, ext);
  }
  if (fv >= NV_QUAD_U32) return ReadQuad(s, fv);
  uint32_t wordCount;
  uint8_t mark;
  if ((rc = FileReadU32(&wordCount)) || (rc = FileReadByte(&mark))) return rc;
  if (mark == 255) return fv >= NV_CODED ? ReadQuad(s, fv) : 3;
  if (fv >= NV_U32_TAGS) return 3;  // these versions always use the tile form
  return ReadFlat(s, fv, wordCount, mark);
}

/** Widens the x and y bounds by the cells of a tile that are not empty. */
void ScanTileInto(Extent& e, const CellCode* tile, int x0, int y0) {
  // Each row is searched from the left for its first used cell and from the right for its last; a
  // row of track is done in two steps, an empty row in sixteen pair tests.
  const uint32_t emptyPair = CC_EMPTY * 0x10001u;
  int minC = NETZ_TILE, maxC = -1, minR = -1, maxR = -1;
  for (int r = 0; r < NETZ_TILE; r++) {
    const CellCode* row = tile + r * NETZ_TILE;
    int c = 0;
    for (; c < NETZ_TILE; c += 2) {
      uint32_t w;
      memcpy(&w, row + c, 4);
      if (w != emptyPair) break;
    }
    if (c == NETZ_TILE) continue;
    if (row[c] == CC_EMPTY) c++;
    int last = NETZ_TILE - 1;
    while (row[last] == CC_EMPTY) last--;
    if (minR < 0) minR = r;
    maxR = r;
    minC = std::min(minC, c);
    maxC = std::max(maxC, last);
  }
  if (minR < 0) return;
  if (e.minX == EXT_EMPTY) {
    e.minX = x0 + minC, e.maxX = x0 + maxC;
    e.minY = y0 + minR, e.maxY = y0 + maxR;
    return;
  }
  e.minX = std::min(e.minX, x0 + minC);
  e.maxX = std::max(e.maxX, x0 + maxC);
  e.minY = std::min(e.minY, y0 + minR);
  e.maxY = std::max(e.maxY, y0 + maxR);
}

}  // namespace

// ---- lifecycle ----

int NetzInit() {
  if (gNetz.dir != gNoDir) {
    NetzClear();
    return 0;
  }
  NetzBlock** dir = NewDir();
  if (!dir) return 6;
  gNetz.dir = dir;
  gNetz.tileCount = 0;
  gExt = kEmptyExtent;
  return 0;
}

void NetzReleasePool() {
  while (gPool) {
    TileSlab* s = gPool;
    gPool = s->all.next;
    MemCountAgain(s);
    MemFree(s);
  }
  gPoolSlabs = 0;
}

void NetzFree() {
  NetzDropAside();
  NetzClear();
  NetzReleasePool();
  if (gNetz.dir != gNoDir) MemFree(gNetz.dir);
  gNetz.dir = gNoDir;
}

void NetzClear() {
  if (gNetz.tileCount) NetzTilesChanged = 1;
  FreeTiles(gNetz);
  gExt = kEmptyExtent;
}

namespace {
NetzStore gAside = {nullptr, 0};  // the raster kept aside while a load runs
Extent gAsideExt = kEmptyExtent;
}  // namespace

int NetzKeepAside() {
  if (gAside.dir || gNetz.dir == gNoDir) return 4;
  NetzBlock** dir = NewDir();
  if (!dir) return 4;
  gAside = gNetz;
  gAsideExt = gExt;
  gNetz = {dir, 0};
  gExt = kEmptyExtent;
  if (gAside.tileCount) NetzTilesChanged = 1;
  return 0;
}

int NetzPutBack() {
  if (!gAside.dir) return 1;
  FreeStore(gNetz);
  gNetz = gAside;
  gExt = gAsideExt;
  gAside = {nullptr, 0};
  NetzTilesChanged = 1;
  return 0;
}

void NetzDropAside() { FreeStore(gAside); }

// ---- cells ----

CellCode GetNetz(int x, int y, int z) {
  if (!InRaster(x, y, z)) return CC_EMPTY;
  unsigned t = TileIndex(x, y);
  NetzBlock* b = gNetz.dir[t >> 10];
  if (!b) return CC_EMPTY;
  const CellCode* tile = b->tile[t & 1023][-z];
  return tile ? tile[CellIndex(x, y)] : (CellCode)CC_EMPTY;
}

CellCode GetNetzChecked(int x, int y, int z) { return GetNetz(x, y, z); }

void NetzFailNewTiles(int on) { gFailNewTiles = on ? 1 : 0; }

int SetNetz(int x, int y, int z, CellCode code) {
  if (code == CC_EMPTY) return 1;
  if (!InRaster(x, y, z)) return 0;
  return StoreCell(gNetz, x, y, z, code) == 0 ? 1 : 0;
}

namespace {
int gHoldTiles = 0;
}  // namespace

void NetzHoldTiles(int hold, int x1, int y1, int z1, int x2, int y2, int z2) {
  gHoldTiles = hold;
  if (hold) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (z1 > z2) std::swap(z1, z2);
  x1 = std::max(x1, 0), y1 = std::max(y1, 0), z1 = std::max(z1, NETZ_Z_MIN);
  x2 = std::min(x2, NETZ_XY_MAX), y2 = std::min(y2, NETZ_XY_MAX), z2 = std::min(z2, NETZ_Z_MAX);
  for (int z = z1; z <= z2; z++)
    for (int ty = y1 >> 5; ty <= y2 >> 5; ty++)
      for (int tx = x1 >> 5; tx <= x2 >> 5; tx++) {
        const unsigned t = (unsigned)ty * 2048u + (unsigned)tx;
        const CellCode* tile = FindTile(gNetz, t, z);
        if (tile && std::all_of(tile, tile + TILE_CELLS, [](CellCode c) { return c == CC_EMPTY; }))
          DropTile(gNetz, t, z);
      }
}

int NetzEnsureTile(int x, int y, int z) {
  if (!InRaster(x, y, z)) return 0;
  return MakeTile(gNetz, TileIndex(x, y), z) ? 1 : 0;
}

namespace {
bool gPasteBoxSet = false;
int gPasteBox[6];
}  // namespace

void SetPasteBox(const int* box) {
  gPasteBoxSet = box != nullptr;
  if (box) memcpy(gPasteBox, box, sizeof gPasteBox);
}

bool CellInPasteBox(int64_t x, int64_t y, int64_t z) {
  if (x < 0 || x > NETZ_XY_MAX || y < 0 || y > NETZ_XY_MAX || z < NETZ_Z_MIN || z > NETZ_Z_MAX) return false;
  return !gPasteBoxSet || (x >= gPasteBox[0] && x <= gPasteBox[3] && y >= gPasteBox[1] && y <= gPasteBox[4] &&
                           z >= gPasteBox[2] && z <= gPasteBox[5]);
}

int ClrNetz(int x, int y, int z) {
  if (!InRaster(x, y, z)) return -1;
  unsigned t = TileIndex(x, y);
  CellCode* tile = FindTile(gNetz, t, z);
  if (!tile) return -2;
  int i = CellIndex(x, y);
  if (tile[i] == CC_EMPTY) return -3;
  tile[i] = CC_EMPTY;
  if (gHoldTiles) return 1;
  // Look on from the cleared cell, wrapping: clearing a run of cells then finds the next one at once.
  for (int k = 1; k < TILE_CELLS; k++)
    if (tile[(i + k) & (TILE_CELLS - 1)] != CC_EMPTY) return 1;
  DropTile(gNetz, t, z);
  return 0;
}

int NetzViewLevel(int w, int x, int y, int z) {
  if (w < 0 || w > 5) return -5;
  int level = gWinLevelHook ? gWinLevelHook(w) : 0;
  if (z > level) return -5;
  for (int zz = level; zz > z; zz--) {
    CellCode c = GetNetz(x, y, zz);
    if (c != CC_SEE1 && c != CC_SEE2) return -5;
  }
  return level;
}

CellCode NetzScanCell(int* x, int y, int z) {
  int cx = *x;
  const CellCode* tile = InRaster(cx, y, z) ? FindTile(gNetz, TileIndex(cx, y), z) : nullptr;
  if (!tile) {
    *x = (cx | 31) + 1;
    return CC_EMPTY;
  }
  *x = cx + 1;
  return tile[CellIndex(cx, y)];
}

int NetzWalkCells(int z, NetzCellFn fn, void* ctx) {
  if (z < NETZ_Z_MIN || z > NETZ_Z_MAX) return 0;
  const int kRowTiles = 2048;  // tiles side by side in a row of the raster: two blocks
  uint16_t cols[kRowTiles];
  for (int ty = 0; ty < kRowTiles; ty++) {
    int n = 0;
    for (int half = 0; half < 2; half++) {
      const NetzBlock* b = gNetz.dir[ty * 2 + half];
      if (!b || !b->tiles) continue;
      for (int i = 0; i < BLOCK_SLOTS; i++)
        if (b->tile[i][-z]) cols[n++] = (uint16_t)(half * BLOCK_SLOTS + i);
    }
    for (int r = 0; r < NETZ_TILE && n; r++) {
      const int y = ty * NETZ_TILE + r;
      for (int k = 0; k < n; k++) {
        for (int x = cols[k] * NETZ_TILE, end = x + NETZ_TILE; x < end; x++) {
          const CellCode* tile = FindTile(gNetz, TileIndex(x, y), z);  // fn may have emptied it
          if (!tile) break;
          const CellCode code = tile[CellIndex(x, y)];
          if (code == CC_EMPTY) continue;
          if (const int rc = fn(x, y, code, ctx)) return rc;
        }
      }
    }
  }
  return 0;
}

CellCode* GetNetzPtr(int x, int y, int z) {
  if (!InRaster(x, y, z)) return nullptr;
  CellCode* tile = FindTile(gNetz, TileIndex(x, y), z);
  return tile ? tile + CellIndex(x, y) : nullptr;
}

int NetzIsEmpty() { return gNetz.tileCount == 0 ? 1 : 0; }

void NetzTileInfo(int* tiles, int* kilobytes, int* width, int* height) {
  if (tiles) *tiles = gNetz.tileCount;
  if (kilobytes) *kilobytes = gNetz.tileCount * 2;
  if (width) *width = NETZ_TILE;
  if (height) *height = NETZ_TILE;
}

CellCode GetCellCode(int x, int y, int z) {
  CellCode c = GetNetz(x, y, z);
  if (c < CC_FLAG_LIMIT) return c & ~CC_FLAG;
  if (IsZugCode(c)) return CodeUnderZug(x, y, z, c);
  return c;
}

int GetCodeKlasse(uint32_t code) {
  if (code >= 0x1000 && code <= 0x17FF) return 1;
  if (code >= 0x1C00 && code <= 0x1FFF) return 2;
  if (code >= 0x2000 && code <= 0x31FF) return 3;
  return 0;
}

void NetzSetZugCellHook(ZugCellCodeFn fn) { HookNoteSet(__func__, fn != nullptr); gZugCellHook = fn; }
void NetzSetZugCellSetHook(ZugCellSetFn fn) { HookNoteSet(__func__, fn != nullptr); gZugCellSetHook = fn; }

CellCode NetzCodeUnderZug(int x, int y, int z, CellCode marker) { return CodeUnderZug(x, y, z, marker); }

void NetzSetCodeUnderZug(int x, int y, int z, CellCode code, CellCode marker) {
  if (gZugCellSetHook) gZugCellSetHook(x, y, z, code, marker);
}
void NetzSetWinLevelHook(WinLevelFn fn) { HookNoteSet(__func__, fn != nullptr); gWinLevelHook = fn; }

// ---- extent ----

int GetLayoutExtent(int* minX, int* minY, int* minZ, int* maxX, int* maxY, int* maxZ, int withObjects) {
  Extent u = {0x10000, 0x10000, 1, -1, -1, -5};  // empty: every bound beyond the raster
  bool any = gExt.minX != EXT_EMPTY;
  if (any) u = gExt;
  if (withObjects && ModObjectExtent(&u.minX, &u.minY, &u.minZ, &u.maxX, &u.maxY, &u.maxZ)) any = true;
  if (!any) return 1;
  *minX = u.minX, *minY = u.minY, *minZ = u.minZ;
  *maxX = u.maxX, *maxY = u.maxY, *maxZ = u.maxZ;
  return 0;
}

int UpdNetzExtent(int mode, int x, int y, int z) {
  if (mode == NETZ_EXT_GROW) {
    if (!InRaster(x, y, z)) return 2;
    if (gExt.minX == EXT_EMPTY) {
      gExt = {x, y, z, x, y, z};
      return 0;
    }
    gExt.minX = std::min(gExt.minX, x), gExt.maxX = std::max(gExt.maxX, x);
    gExt.minY = std::min(gExt.minY, y), gExt.maxY = std::max(gExt.maxY, y);
    gExt.minZ = std::min(gExt.minZ, z), gExt.maxZ = std::max(gExt.maxZ, z);
    return 0;
  }
  Extent e = kEmptyExtent;
  e.minZ = 1;
  bool anyTile = false;
  for (int d = 0; d < DIR_SIZE; d++) {
    const NetzBlock* b = gNetz.dir[d];
    if (!b) continue;
    for (int slot = 0; slot < BLOCK_SLOTS; slot++) {
      for (int l = 0; l < LEVELS; l++) {
        const CellCode* tile = b->tile[slot][l];
        if (!tile) continue;
        anyTile = true;
        e.minZ = std::min(e.minZ, -l);
        e.maxZ = std::max(e.maxZ, -l);
        unsigned t = (unsigned)d * BLOCK_SLOTS + slot;
        int x0 = (int)(t & 2047) * NETZ_TILE, y0 = (int)(t >> 11) * NETZ_TILE;
        bool inside = e.minX != EXT_EMPTY && x0 >= e.minX && x0 + 31 <= e.maxX && y0 >= e.minY && y0 + 31 <= e.maxY;
        if (!inside) ScanTileInto(e, tile, x0, y0);
      }
    }
  }
  if (!anyTile) {
    gExt = kEmptyExtent;
    return 1;
  }
  gExt = e;
  return 0;
}

// ---- positions in files ----

int WriteXYZ(int x, int y, int z) {
  int rc;
  if ((rc = FileWriteU16((uint16_t)x)) || (rc = FileWriteByte((uint8_t)(x >> 16))) ||
      (rc = FileWriteU16((uint16_t)y)) || (rc = FileWriteByte((uint8_t)(y >> 16))) ||
      (rc = FileWriteByte((uint8_t)z)))
    return rc;
  return 0;
}

int CheckXYZ(int x, int y, int z) {
  if (x == -1 && y == -1) return 0;  // no position
  return InRaster(x, y, z) ? 0 : 3;
}

int ReadXYZ(int* x, int* y, int* z, uint16_t fv) {
  int rc;
  if (fv >= NV_XYZ_HIGH) {
    uint8_t b[XYZ_BYTES];
    for (uint8_t& v : b)
      if ((rc = FileReadByte(&v))) return rc;
    XyzFromBytes(b, x, y, z);
  } else if (fv >= NV_XYZ_U16) {
    uint16_t lx, ly;
    uint8_t bz;
    if ((rc = FileReadU16(&lx)) || (rc = FileReadU16(&ly)) || (rc = FileReadByte(&bz))) return rc;
    *x = lx, *y = ly, *z = (int8_t)bz;
  } else if (fv >= NV_U32_TAGS) {
    uint32_t ux, uy, uz = 0;
    if ((rc = FileReadU32(&ux)) || (rc = FileReadU32(&uy))) return rc;
    if (fv >= NV_QUAD_U32 && (rc = FileReadU32(&uz))) return rc;
    *x = (int32_t)ux, *y = (int32_t)uy, *z = (int32_t)uz;
  } else {
    uint16_t lx, ly;
    if ((rc = FileReadU16(&lx)) || (rc = FileReadU16(&ly))) return rc;
    *x = lx, *y = ly, *z = 0;
  }
  return CheckXYZ(*x, *y, *z);
}

// ---- the chunk ----

/**
 * Calls f(tile, x0, y0, z) for every tile in the order the chunk holds them: level by level from the
 * lowest; within a level by tile index, which runs by y, then by x. The first non-zero result ends it.
 */
template <class F>
int ForEachTileInFileOrder(F f) {
  for (int z = NETZ_Z_MIN; z <= NETZ_Z_MAX; z++) {
    for (int d = 0; d < DIR_SIZE; d++) {
      const NetzBlock* b = gNetz.dir[d];
      if (!b) continue;
      for (int slot = 0; slot < BLOCK_SLOTS; slot++) {
        const CellCode* tile = b->tile[slot][-z];
        if (!tile) continue;
        const unsigned at = (unsigned)d * BLOCK_SLOTS + slot;
        if (int rc = f(tile, (int)(at & 2047) * NETZ_TILE, (int)(at >> 11) * NETZ_TILE, z)) return rc;
      }
    }
  }
  return 0;
}

int SaveNetz() {
  int rc;
  if ((rc = FileWriteU32(TAG_NETZ)) || (rc = FileWriteU32(SUB_QU32)) || (rc = FileWriteU32(NETZ_TILE)) ||
      (rc = FileWriteU32(NETZ_TILE)) || (rc = FileWriteU32(LEVELS)) || (rc = FileWriteU32(gNetz.tileCount)))
    return rc;
  return ForEachTileInFileOrder(WriteTile);
}

static_assert(CC_ZUG_FIRST % 256 == 0 && CC_ZUG_LAST == CC_ZUG_FIRST + 255, "the markers are one high byte");

int CheckNetzCells(int* rec) {
  // Tiles in the order SaveNetz writes them; only a marker cell asks for the code under its train.
  int t = 0;
  return ForEachTileInFileOrder([&](const CellCode* tile, int x0, int y0, int z) {
    // Most tiles hold no train: one branch-free pass (which the compiler vectorizes) finds them.
    unsigned markers = 0;
    for (int i = 0; i < TILE_CELLS; i++) markers |= (unsigned)((tile[i] >> 8) == (CC_ZUG_FIRST >> 8));
    for (int i = 0; markers && i < TILE_CELLS; i++)
      if (IsZugCode(tile[i]) && IsZugCode(FileCode(tile, i, x0, y0, z))) return *rec = t, 3;
    t++;
    return 0;
  });
}

int LoadNetz(uint16_t fv) {
  // Read into a raster of its own: a damaged chunk leaves the present layout as it was.
  NetzStore fresh = {NewDir(), 0};
  if (!fresh.dir) return 4;
  UpgCellCode(nullptr, 0);
  Extent ext = kEmptyExtent;
  bool known;
  int rc = ReadNetzChunk(fresh, fv, ext, &known);
  if (rc) {
    FreeStore(fresh);
    return rc;
  }
  NetzStore old = gNetz;
  gNetz = fresh;
  FreeStore(old);
  NetzTilesChanged = 1;
  // The current form gives the extent as it is read; the older ones are scanned.
  if (known) gExt = ext;
  else UpdNetzExtent(0, 0, NETZ_XY_MAX, NETZ_XY_MAX);
  return 0;
}
