/** @file prell.cpp Buffer stops: records in a list and a 16-bucket hash on x, chunk "PRLB". */
#include "objects/prell.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "network/cellhash.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "objects/oldfile.h"
#include "objects/symclass.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numscan.h"
#include "platform/str.h"
#include "platform/text.h"
#include "network/edflags.h"

namespace {

// Keeps a wait and a kind for buffer-stop cells in gStore, which the load, edit, clipboard and
// block functions share. AddPrell links a new record without searching the cell; SetPrell,
// ImportPrell and PrellRepairCells look first, so they add no second record to a cell. Old layouts
// take kinds from the raster, which must therefore be filled before LoadPrell runs. The store
// links the records, while this code allocates and frees them.
const uint32_t kTag = ChunkTag('P', 'R', 'L', 'B');
const TextId kTextProgress = 3700;
const int kLine = 99;  // a record line stays below 60 characters

struct PrellRec {
  PrellRec* next;        // module list, newest first
  PrellRec* nextBucket;  // chain of its hash bucket
  // x picks the hash bucket, so changing it in a linked record would leave the record in the wrong
  // chain; moves and stretches go through gStore.
  int32_t x, y, z;
  int32_t wait;          // -1 only from old files
  // Kinds form groups of four: 0..3 fit every buffer-stop symbol, 4..7 and 8..11 just the symbol
  // ranges tested in IsPrellSym.
  int32_t kind;
};

CellHash<PrellRec> gStore;  // newest first

PrellRec* FindPrell(int x, int y, int z) { return gStore.Find(x, y, z); }
void Unlink(PrellRec* r) { gStore.Unlink(r); }

}  // namespace

//--- Protocol steps

int PrellInit() {
  PrellClear();
  return 0;
}

void PrellExit() { PrellClear(); }

void PrellClear() {
  gStore.Clear([](PrellRec* r) { delete r; });
}

int SavePrell() {
  int rc;
  if ((rc = FileWriteU32(kTag)) || (rc = FileWriteU32((uint32_t)gStore.count))) return rc;
  for (const PrellRec* r = gStore.head; r; r = r->next)
    if ((rc = WriteXYZ(r->x, r->y, r->z)) || (rc = FileWriteU32((uint32_t)r->wait)) ||
        (rc = FileWriteU32((uint32_t)r->kind)))
      return rc;
  return 0;
}

namespace {

/**
 * The kind an old file's buffer stop takes from its cell: the code at (x, y) on level 0, when it is a
 * buffer-stop code below 0x3908, gives 4 in 0x1000..0x17FF, else 0; any other code gives -1.
 */
int GetOldPrellKind(int x, int y) {
  const CellCode c = GetNetz(x, y, 0);
  if (c >= 0x3908 || (c & 0x1FF) < 168 || (c & 0x1FF) > 175) return -1;
  // 0x10A8 has 168 in its low nine bits and lies in this range, so it gives 4; 0x18A8 gives 0.
  return c >= 0x1000 && c <= 0x17FF ? 4 : 0;
}

}  // namespace

int CheckPrellRecords(int* rec) {
  return gStore.CheckAll(PRELL_MAX, [](const PrellRec* r) { return CheckXYZ(r->x, r->y, r->z); }, rec);
}

int LoadPrell(uint16_t fv) {
  PrellClear();
  struct Row {
    int x, y, z;
    uint32_t wait, kind;
  };
  // The whole chunk is read into rows before a record is added, so a stream error leaves the
  // module empty, not half filled.
  std::vector<Row> rows;
  if (fv >= NV_PRELL_CHUNK) {
    uint32_t count;
    // With NV_PRELL_CHUNK as the first version of the u32 count, the shorter count forms never
    // apply in this branch. A count above PRELL_MAX is refused here, which bounds the resize
    // below.
    int rc = ReadObjChunkHead(fv, kTag, 0x4250 /* "PB" */, NV_PRELL_CHUNK, PRELL_MAX, &count);
    if (rc) return rc;
    try {
      rows.resize(count);
    } catch (...) {
      return 4;
    }
    for (Row& w : rows) {
      if ((rc = ReadXYZ(&w.x, &w.y, &w.z, fv))) return rc;
      if (fv >= NV_U32_TAGS) {
        if ((rc = FileReadU32(&w.wait))) return rc;
      } else {
        uint16_t wait;
        if ((rc = FileReadU16(&wait))) return rc;
        w.wait = (uint32_t)(int32_t)(int16_t)wait;  // the -1 of old files stays -1
      }
      if (fv >= NV_PRELL_KIND) {
        if ((rc = FileReadU32(&w.kind))) return rc;
        // In these versions a stop on a cell in 0x1000..0x17FF moves up one group of four: kind 2
        // on cell 0x10A8 becomes 6.
        if (fv < NV_U32_TAGS && GetOldPrellKind(w.x, w.y) == 4) w.kind += 4;
      } else {
        // A cell that holds no buffer stop gives no kind: the record keeps the first one.
        const int k = GetOldPrellKind(w.x, w.y);
        w.kind = k < 0 ? 0 : (uint32_t)k;
      }
    }
  }
  // Added from the last, so that the list comes back in the order it was saved in.
  for (size_t i = rows.size(); i-- > 0;)
    if (AddPrell(rows[i].x, rows[i].y, rows[i].z, (int)rows[i].kind, (int)rows[i].wait)) return 4;
  return fv < NV_PRELL_CELLS ? PrellRepairCells() : 0;
}

int PrellRepairCells() {
  bool full = false;
  WalkGroundCells([&full](int x, int y) {
    const int k = GetOldPrellKind(x, y);
    // A cell that already has a record keeps its wait and kind, so a second run adds no
    // duplicates. The first failed add ends the walk.
    if ((k == 0 || k == 4) && !FindPrell(x, y, 0) && AddPrell(x, y, 0, k, 0)) full = true;
    return !full;
  });
  return full ? 4 : 0;
}

//--- Store

int GetPrellCount() { return gStore.count; }

int AddPrell(int x, int y, int z, int kind, int wait) {
  if (gStore.count >= PRELL_MAX) return 1;
  PrellRec* r = new (std::nothrow) PrellRec{nullptr, nullptr, x, y, z, wait, kind};
  if (!r) return 1;
  gStore.LinkAfter(r, nullptr);
  return 0;
}

int SetPrell(int x, int y, int z, int kind, int wait) {
  // Replaced in place: a full store cannot lose the record that was there.
  if (PrellRec* r = FindPrell(x, y, z)) {
    Unlink(r);
    r->kind = kind;
    r->wait = wait;
    // Relinking at the head makes the edited record the newest, which also changes its place in
    // the saved chunk.
    gStore.LinkAfter(r, nullptr);
    SetModified();
    return 0;
  }
  int rc = AddPrell(x, y, z, kind, wait);
  if (rc == 0) SetModified();
  return rc;
}

int DelPrell(int x, int y, int z) {
  PrellRec* r = FindPrell(x, y, z);
  if (!r) return 1;
  Unlink(r);
  delete r;
  SetModified();
  return 0;
}

int HasPrell(int x, int y, int z) { return FindPrell(x, y, z) ? 1 : 0; }

int GetPrellWait(int x, int y, int z) {
  const PrellRec* r = FindPrell(x, y, z);
  return r ? r->wait : -1;
}

int GetPrellKind(int x, int y, int z) {
  const PrellRec* r = FindPrell(x, y, z);
  return r ? r->kind : 0;
}

int SetPrellKind(int x, int y, int z, int kind) {
  PrellRec* r = FindPrell(x, y, z);
  if (!r) return 1;
  r->kind = kind;
  return 0;
}

int IsPrellSym(uint32_t code, int* lo, int* hi) {
  // The range tests ignore the 0x4000 flag: 0x50A8 counts as 0x10A8 and gives 0..11, while 0x18A8
  // gives 0..7 and 0x00A8 gives 0..3. On answer 0, lo and hi stay unwritten.
  uint32_t c = code & ~0x4000u;
  if (code >= 0x7908 || c >= 0x3200 || (code & 0x1FF) < 168 || (code & 0x1FF) > 175) return 0;
  if (lo) *lo = 0;
  if (hi) *hi = (c >= 0x1000 && c <= 0x17FF) ? 11 : (c >= 0x1800 && c <= 0x1FFF) ? 7 : 3;
  return 1;
}

int SetPrellKindsInBox(int x1, int y1, int z1, int x2, int y2, int z2, int absolute, uint32_t dirMask, uint32_t code,
                       uint32_t classMask, int newKind, int oldKind) {
  uint32_t v = 0, v2 = 0;
  if (!classMask) {
    if (code > 0x3907) return -1;
    v = code & ~0x1FFu;
    v2 = SymMirrorGroup(v);
  }
  int changed = 0;
  for (PrellRec* r = gStore.head; r; r = r->next) {
    int nk;
    // Without the absolute flag, just the first and last kind of the old group of four take part,
    // and each keeps its position: with oldKind 1 and newKind 6, kind 0 becomes 4 and 3 becomes 7,
    // while 1 and 2 are skipped.
    if (absolute) {
      if (r->kind != oldKind) continue;
      nk = newKind;
    } else if (r->kind == (oldKind & ~3)) {
      nk = newKind & ~3;
    } else if (r->kind == (oldKind | 3)) {
      nk = newKind | 3;
    } else {
      continue;
    }
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    uint32_t cell = GetCellCode(r->x, r->y, r->z);
    if (!SymReplaceMatch(cell, dirMask, classMask, v, v2)) continue;
    int lo, hi;
    // Both the present and the new kind must fit the symbol: a new kind 4 is skipped where the
    // range is 0..3. Records that would not change are not counted.
    if (!IsPrellSym(cell, &lo, &hi) || r->kind < lo || r->kind > hi || nk < lo || nk > hi || nk == r->kind) continue;
    r->kind = nk;
    changed++;
  }
  return changed;
}

//--- Block text

int ExportPrell(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextProgress));
  int rc = PutCopyLine(L"PRELL_A");
  for (const PrellRec* r = gStore.head; r && !rc; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    wchar_t line[kLine + 1];
    _snwprintf(line, kLine, L"%x,%x,%i,%x,%x", (unsigned)r->x, (unsigned)r->y, (int)r->z, (unsigned)r->wait,
               (unsigned)r->kind);
    line[kLine] = 0;
    rc = PutCopyLine(line);
  }
  return rc ? rc : PutCopyLine(L"PRELL_E");
}

int ImportPrell(int dx, int dy, int dz) {
  FileProgressText(GetText(kTextProgress));
  wchar_t line[kLine + 1];
  int rc = GetPasteLine(kLine + 1, line);
  if (rc != 0 && rc != 1) return 2;
  int result = 0;
  for (;;) {
    if (GetPasteLine(kLine + 1, line) != 0) return 2;
    unsigned ux = 0, uy = 0, wait = 0, kind = 0;
    int z = 0;
    // The first line that does not yield five numbers ends the loop; it must be PRELL_E, or the
    // answer is 2.
    if (ScanRecordNumbers(line, L"%x,%x,%i,%x,%x", &ux, &uy, &z, &wait, &kind) != 5) break;
    // Summed in 64 bits so that the box test sees the true value: ffffffff shifted by 1 is
    // 0x100000000, which 32 bits would wrap to 0.
    const int64_t x = (int64_t)ux + dx, y = (int64_t)uy + dy, nz = (int64_t)z + dz;
    if (!CellInPasteBox(x, y, nz)) {
      result = 1;
      continue;
    }
    // One record per cell: a pasted stop replaces the one there.
    if (PrellRec* old = FindPrell((int)x, (int)y, (int)nz)) {
      Unlink(old);
      delete old;
    }
    if (AddPrell((int)x, (int)y, (int)nz, (int)kind, (int)wait)) {
      ClrNetz((int)x, (int)y, (int)nz);  // the pasted symbol goes with its record
      result = 1;
    }
  }
  return wcscmp(line, L"PRELL_E") == 0 ? result : 2;
}

//--- Block hooks

int MovePrellBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  gStore.MoveBox(x1, y1, z1, x2, y2, z2, dx, dy, dz);
  return 0;
}

int StretchPrellBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  gStore.StretchBox(x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen);
  return 0;
}

int DelPrellBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  // The callback frees each record handed to it and sets the modified mark, so it sets none for a
  // box without stops.
  gStore.DelBox(x1, y1, z1, x2, y2, z2, [](PrellRec* r) {
    delete r;
    SetModified();
  });
  return 0;
}
