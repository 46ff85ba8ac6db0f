/**
 * @file info.cpp Info texts: one free text per cell in position order, their chunk, section and block
 * hooks, and the escaped text lines that carry free texts in the sections of the block text.
 */
#include "objects/info.h"

#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "network/modules.h"
#include "network/netver.h"
#include "network/cellhash.h"
#include "network/netz.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/mem.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/numscan.h"
#include "network/edflags.h"
#include "network/stretchpos.h"

namespace {

//--- Store

struct InfoRec {
  InfoRec* next;        // list in position order
  InfoRec* nextBucket;  // bucket of the cell, same order
  int32_t x, y, z;
  int32_t len;     // characters with the final 0, at least 2
  wchar_t text[1];  // len characters, allocated with the record
};

const uint32_t kTag = ChunkTag('I', 'N', 'F', 'O');
// The record's header and len characters must fit one allocation of an int32 size.
const int32_t kLenMax = (INT32_MAX - int32_t(offsetof(InfoRec, text))) / int32_t(sizeof(wchar_t)) - 1;

CellHash<InfoRec, 256, CellKeyXY, CellPosOrder> gStore;

// Position order: y, then x, then descending z.
inline bool Before(int x, int y, int z, const InfoRec* r) {
  return y < r->y || (y == r->y && (x < r->x || (x == r->x && z > r->z)));
}

void Insert(InfoRec* r) {
  // Texts coming in position order (a paste, a load) go behind the last one without a walk.
  InfoRec* from = gStore.tail && !Before(r->x, r->y, r->z, gStore.tail) ? gStore.tail : nullptr;
  gStore.LinkAfter(r, gStore.OrderedSpot(r, from));
}

void Unlink(InfoRec* r) { gStore.Unlink(r); }

InfoRec* Find(int x, int y, int z) { return gStore.Find(x, y, z); }

InfoRec* NewRec(int x, int y, int z, int32_t len) {
  if (len < 2 || len > kLenMax) return nullptr;
  auto* r = static_cast<InfoRec*>(MemAlloc(int32_t(offsetof(InfoRec, text)) + len * int32_t(sizeof(wchar_t))));
  if (!r) return nullptr;
  r->next = r->nextBucket = nullptr;
  r->x = x;
  r->y = y;
  r->z = z;
  r->len = len;
  return r;
}

// Stores a complete text (len characters, the last taken as the 0) at the cell, replacing what is there.
// 0, or 1 out of memory (the old text stays).
int StoreText(int x, int y, int z, const wchar_t* text, int32_t len) {
  InfoRec* r = NewRec(x, y, z, len);
  if (!r) return 1;
  wmemcpy(r->text, text, size_t(len - 1));
  r->text[len - 1] = 0;
  if (InfoRec* old = Find(x, y, z)) {
    Unlink(old);
    MemFree(old);
  }
  Insert(r);
  SetModified();
  return 0;
}

//--- Block hooks

// Takes every text inside the box out, maps it with move (false: drop it) and puts it back in order.
template <class Map>
void Remap(int x1, int y1, int z1, int x2, int y2, int z2, Map move) {
  gStore.ReinsertBox(x1, y1, z1, x2, y2, z2,
                     [&](InfoRec* r) {
                       SetModified();
                       int x = r->x, y = r->y, z = r->z;
                       if (!move(&x, &y, &z) || x < 0 || x > NETZ_XY_MAX || y < 0 || y > NETZ_XY_MAX || Find(x, y, z))
                         return false;
                       r->x = x;
                       r->y = y;
                       r->z = z;
                       return true;
                     },
                     [](InfoRec* r) { MemFree(r); });
}

}  // namespace

//--- Store

int InfoInit() {
  gStore = {};
  return 1;
}

void InfoClear() {
  gStore.Clear([](InfoRec* r) { MemFree(r); });
}

void InfoExit() { InfoClear(); }

int GetInfoAnz(int* total) {
  if (total) {
    int sum = 0;
    for (InfoRec* r = gStore.head; r; r = r->next) sum += r->len;
    *total = sum;
  }
  return gStore.count;
}

int SetInfo(int x, int y, int z, int n) {
  InfoRec* old = Find(x, y, z);
  if (n < 2) {
    if (!old) return 0;
    Unlink(old);
    MemFree(old);
    SetModified();
    return 0;
  }
  InfoRec* r = NewRec(x, y, z, n);
  if (!r) return 1;
  wmemset(r->text, 0, size_t(n));  // what is saved before the text arrives is defined
  if (old) {
    Unlink(old);
    MemFree(old);
  }
  Insert(r);
  SetModified();
  return 0;
}

int PutInfoText(int x, int y, int z, const wchar_t* text) {
  InfoRec* r = Find(x, y, z);
  if (!r) return 1;
  if (!text || IsBlankStr(text)) {
    Unlink(r);
    MemFree(r);
    SetModified();
    return 0;
  }
  int32_t i = 0;
  for (; i < r->len - 1 && text[i]; i++) r->text[i] = text[i];
  // A shorter text leaves no stale characters behind its 0: the chunk writes the whole length.
  wmemset(r->text + i, 0, size_t(r->len - i));
  return 0;
}

int GetInfoText(int x, int y, int z, int n, wchar_t* buf) {
  InfoRec* r = Find(x, y, z);
  if (!r || !buf || n < 1) return 1;
  int k = n < r->len ? n : r->len;
  wmemcpy(buf, r->text, size_t(k));
  buf[k - 1] = 0;  // a cut text still ends
  return 0;
}

int GetInfoLen(int x, int y, int z) {
  InfoRec* r = Find(x, y, z);
  return r ? r->len : 0;
}

int InfoFindNext(int* x, int* y, int* z, int wrap) {
  if (!x || !y || !z || !gStore.head) return 0;
  InfoRec* r = gStore.head;
  while (r && !Before(*x, *y, *z, r)) r = r->next;
  if (!r && (wrap || gStore.count == 1)) r = gStore.head;
  if (!r) return 0;
  *x = r->x;
  *y = r->y;
  *z = r->z;
  return 1;
}

int InfoSearchText(int* x, int* y, int* z, int flags, const wchar_t* pattern) {
  if (!pattern || !*pattern) return 0;
  int patLen = int(wcslen(pattern));
  for (;;) {
    if (!InfoFindNext(x, y, z, 0)) return 0;
    InfoRec* r = Find(*x, *y, *z);
    if (r && StrStr2(r->text, pattern, r->len - 1, flags, patLen) >= 0) return 1;
    wchar_t buf[16];
    _snwprintf(buf, 15, L"%u", unsigned(*y));
    buf[15] = 0;
    FileProgressText(buf);
    if (FilePollAbort() || gStore.count < 2) return 0;
  }
}

int WriteInfoToList(int x, int y, int z) {
  InfoRec* r = Find(x, y, z);
  if (!r) return 0;
  int rc = FileWriteStr(GetText(3820));
  if (!rc) rc = FileWriteStr(r->text);
  if (!rc) rc = FileWriteNL();
  return rc;
}

int InfoExtent(int* minX, int* minY, int* minZ, int* maxX, int* maxY, int* maxZ) {
  if (!gStore.head) return 1;
  int a = gStore.head->x, b = gStore.head->y, c = gStore.head->z, d = a, e = b, f = c;
  for (InfoRec* r = gStore.head->next; r; r = r->next) {
    if (r->x < a) a = r->x;
    if (r->x > d) d = r->x;
    if (r->z < c) c = r->z;
    if (r->z > f) f = r->z;
    e = r->y;  // the list rises in y
  }
  *minX = a;
  *minY = b;
  *minZ = c;
  *maxX = d;
  *maxY = e;
  *maxZ = f;
  return 0;
}

//--- Chunk

int SaveInfo() {
  int rc = FileWriteU32(kTag);
  if (!rc) rc = FileWriteU32(uint32_t(gStore.count));
  for (InfoRec* r = gStore.head; r && !rc; r = r->next) {
    rc = WriteXYZ(r->x, r->y, r->z);
    if (!rc) rc = FileWriteU32(uint32_t(r->len));
    if (!rc) rc = FileWriteBytes(r->text, r->len * int32_t(sizeof(wchar_t)));
  }
  return rc;
}

namespace {

const uint16_t kOldTag = 0x4649;      // "IF", files before u32 tags
const uint32_t kOldLenMax = 10001;    // single-byte texts of older files: 10,000 characters and the 0

/** The text of a record in the newest form, length characters with the 0: 0, or 1 a short read. */
int ReadWideText(uint32_t len, std::wstring* text) {
  // Memory grows with the characters really read, never with the length the file claims.
  text->clear();
  wchar_t part[2048];
  for (uint32_t left = len; left > 0;) {
    int want = left < 2048 ? int(left) : 2048;
    int got = FileReadBytes(part, want * int(sizeof(wchar_t)));
    if (got != want * int(sizeof(wchar_t))) return 1;
    text->append(part, size_t(want));
    left -= uint32_t(want);
  }
  return 0;
}

/** A single-byte text of older files (OEM before 0x3752, else ANSI), converted: 0, 1 a short read, 3 too long. */
int ReadByteText(uint32_t len, uint16_t fv, std::wstring* text) {
  if (len > kOldLenMax) return 3;
  std::vector<char> a(len + 1, 0);
  if (FileReadBytes(a.data(), int32_t(len)) != int32_t(len)) return 1;
  a[len - 1] = 0;
  std::vector<wchar_t> w(len + 1);
  const int cap = int(len) + 1;
  const int n = fv < NV_CODES_3752 ? OemToWide(a.data(), w.data(), cap) : AnsiToWide(a.data(), w.data(), cap);
  text->assign(w.data(), n > 0 ? size_t(n) : 1);
  if (n <= 0) (*text)[0] = 0;
  return 0;
}

// The rule for a text's stored length (characters with the final 0): 0, or 4 as the reader answers.
int CheckInfoLen(uint32_t len) { return len < 2 || len > uint32_t(kLenMax) ? 4 : 0; }

int CheckInfoSaved(const InfoRec* r) {
  if (int rc = CheckXYZ(r->x, r->y, r->z)) return rc;
  return r->len < 0 ? 4 : CheckInfoLen(uint32_t(r->len));
}

}  // namespace

int CheckInfoRecords(int* rec) { return gStore.CheckAll(INT32_MAX, CheckInfoSaved, rec); }

int LoadInfo(uint16_t fv) {
  InfoClear();
  const bool wide = fv >= NV_U32_TAGS;
  uint32_t count = 0;
  int rc;
  if (wide) {
    uint32_t tag = 0;
    if ((rc = FileReadU32(&tag))) return rc;
    if (tag != kTag) return 3;
    if ((rc = FileReadU32(&count))) return rc;
  } else {
    uint16_t tag = 0, n = 0;
    if ((rc = FileReadU16(&tag))) return rc;
    if (tag != kOldTag) return 3;
    if ((rc = FileReadU16(&n))) return rc;
    count = n;
  }
  std::wstring text;
  for (uint32_t i = 0; i < count; i++) {
    int x, y, z;
    uint32_t len = 0;
    rc = ReadXYZ(&x, &y, &z, fv);
    if (rc) return rc;
    if (wide) {
      rc = FileReadU32(&len);
    } else {
      uint16_t n = 0;
      rc = FileReadU16(&n);
      len = n;
    }
    if (rc) return rc;
    if ((rc = CheckInfoLen(len))) return rc;
    if ((rc = wide ? ReadWideText(len, &text) : ReadByteText(len, fv, &text))) return rc;
    // A single-byte text may become shorter in UTF-16; the record holds what it became.
    const int32_t have = int32_t(text.size()) < 2 ? 2 : int32_t(text.size());
    InfoRec* r = NewRec(x, y, z, have);
    if (!r) return 4;
    wmemset(r->text, 0, size_t(have));
    wmemcpy(r->text, text.data(), text.size() - 1);
    r->text[have - 1] = 0;
    if (InfoRec* old = Find(x, y, z)) {
      Unlink(old);
      MemFree(old);
    }
    Insert(r);
  }
  return 0;
}

//--- Section

int ExportInfo(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(3800));
  int rc = PutCopyLine(L"INFO_A");
  for (InfoRec* r = gStore.head; r && !rc; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    wchar_t line[64];
    FormatNumbers(line, 63, L"%x,%x,%d,%x", unsigned(r->x), unsigned(r->y), int(r->z), unsigned(r->len));
    line[63] = 0;
    rc = PutCopyLine(line);
    if (!rc) rc = EscapeLines(r->text, r->len);
  }
  return rc ? rc : PutCopyLine(L"INFO_E");
}

int ImportInfo(int dx, int dy, int dz) {
  FileProgressText(GetText(3800));
  const int kLineMax = 200;
  wchar_t line[kLineMax + 1];
  int rc = GetPasteLine(kLineMax + 1, line);
  if (rc != 0 && rc != 1) return 2;
  int result = 0;
  std::wstring text;
  for (;;) {
    if (GetPasteLine(kLineMax + 1, line) != 0) return 2;
    unsigned ux = 0, uy = 0, un = 0;
    int z = 0;
    if (ScanRecordNumbers(line, L"%x,%x,%i,%x", &ux, &uy, &z, &un) != 4) break;
    // The length comes from the clipboard: checked before use, and memory follows what is read.
    if (un < 1 || un > unsigned(kLenMax)) return 2;
    text.clear();
    if (UnescapeLines(int32_t(un), [&](wchar_t c) {
          text.push_back(c);
          return true;
        }))
      return 2;
    int64_t x = int64_t(ux) + dx, y = int64_t(uy) + dy, nz = int64_t(z) + dz;
    if (un < 2 || IsBlankStr(text.c_str())) continue;  // nothing to keep
    if (!CellInPasteBox(x, y, nz) || StoreText(int(x), int(y), int(nz), text.data(), int32_t(un))) {
      result = 1;
    }
  }
  return wcscmp(line, L"INFO_E") == 0 ? result : 2;
}

//--- Block hooks

int MoveInfoBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  Remap(x1, y1, z1, x2, y2, z2, [&](int* x, int* y, int* z) {
    *x += dx;
    *y += dy;
    *z += dz;
    return *z >= NETZ_Z_MIN && *z <= NETZ_Z_MAX;
  });
  return 0;
}

int StretchInfoBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  Remap(x1, y1, z1, x2, y2, z2, [&](int* x, int* y, int* z) {
    int nx = *x, ny = *y;
    StretchCellPos(x1, y1, *x, &ny, &nx, yDen, yNum, xDen, xNum, *z, *y);
    *x = nx;
    *y = ny;
    return true;
  });
  return 0;
}

int DelInfoBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  Remap(x1, y1, z1, x2, y2, z2, [](int*, int*, int*) { return false; });
  return 0;
}

int TestInfoBlock(int sx1, int sy1, int sz1, int sx2, int sy2, int sz2, int tx1, int ty1, int tz1, int tx2, int ty2,
                  int tz2) {
  int inside = 0;
  for (InfoRec* r = gStore.head; r; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, sx1, sy1, sz1, sx2, sy2, sz2)) continue;
    if (!InBox3D(r->x, r->y, r->z, tx1, ty1, tz1, tx2, ty2, tz2)) return 2;
    inside = 1;
  }
  return inside;
}
