/** @file strings.cpp Layout texts: runs of text cells kept as one record per run. */
#include "objects/strings.h"

#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <utility>
#include <vector>

#include "network/cellhash.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numscan.h"
#include "platform/mem.h"
#include "platform/str.h"
#include "platform/text.h"
#include "network/stretchpos.h"

namespace {

struct StringRec {
  StringRec* next;        // list in (y, x, descending z) order
  StringRec* nextBucket;  // bucket y & 255, same order
  int32_t x, y, z;        // the first cell
  int32_t n;              // characters, at least 1
  int32_t cap;            // characters the allocation holds (a text written cell by cell grows in place)
  uint32_t style[3];
  wchar_t ch[1];
};

const uint32_t kTag = ChunkTag('Z', 'K', 'T', 'N');

// A text runs over several cells of its row, so its bucket is keyed by the row alone.
struct RowKey {
  static uint32_t Of(int, int y, int) { return (uint32_t)y; }
};
CellHash<StringRec, 256, RowKey, CellPosOrder> gStore;

inline int LastX(const StringRec* r) { return r->x + (r->n - 1) / 4; }

void Insert(StringRec* r) { gStore.LinkAfter(r, gStore.OrderedSpot(r, nullptr)); }
void Unlink(StringRec* r) { gStore.Unlink(r); }

void Drop(StringRec* r) {
  Unlink(r);
  MemFree(r);
}

StringRec* Find(int x, int y, int z) {
  return gStore.FindIf(x, y, z, [=](const StringRec* r) {
    return r->y == y && r->z == z && x >= r->x && x <= LastX(r);
  });
}

StringRec* NewRec(int x, int y, int z, int32_t n, int32_t cap, const uint32_t* style) {
  if (n < 1 || n > STRING_CHARS_MAX) return nullptr;
  if (cap < n) cap = n;
  if (cap > STRING_CHARS_MAX) cap = STRING_CHARS_MAX;
  auto* r = static_cast<StringRec*>(MemAlloc(int32_t(offsetof(StringRec, ch)) + cap * int32_t(sizeof(wchar_t))));
  if (!r) return nullptr;
  r->next = r->nextBucket = nullptr;
  r->x = x;
  r->y = y;
  r->z = z;
  r->n = n;
  r->cap = cap;
  for (int i = 0; i < 3; i++) r->style[i] = style[i];
  return r;
}

void SetStyle(StringRec* r, const StringCell* c) {
  r->style[0] = c->style1;
  r->style[1] = c->style2;
  r->style[2] = c->style3;
}

// Replaces old by r in list and buckets.
void Replace(StringRec* old, StringRec* r) {
  Drop(old);
  Insert(r);
}

// The cell i of r as it is exchanged.
StringCell CellOf(const StringRec* r, int i) {
  StringCell c{};
  int o = 4 * i;
  for (int k = 0; k < 4; k++) c.ch[k] = o + k < r->n ? r->ch[o + k] : 0;
  c.ch[4] = 0;
  c.count = r->n - o < 4 ? r->n - o : 4;
  c.flags = (o == 0 ? SCELL_FIRST : 0) | (r->n - o <= 4 ? SCELL_LAST : 0);
  c.style1 = r->style[0];
  c.style2 = r->style[1];
  c.style3 = r->style[2];
  return c;
}

int Removal(const StringCell* c, int k) {
  if (k == 0) return 1;
  // Only the space counts as blank here, not every character 1..32 as elsewhere: the texts draw
  // 24..31 as arrow glyphs (the demo's own text holds 0x1E), so a cell of them is text a user sees,
  // and writing it must not remove the cell. The other control characters are kept as typed.
  for (int i = 0; i < k; i++)
    if (c->ch[i] != L' ') return 0;
  return c->style2 == STRING_STYLE_DEFAULT && c->style3 == STRING_NO_FRAME;
}

int RemoveCell(int x, int y, int z) {
  StringRec* t = Find(x, y, z);
  if (!t) return SSET_NONE;
  int o = 4 * (x - t->x), n = t->n;
  if (n <= 4) {
    Drop(t);
  } else if (o + 4 >= n) {
    t->n = o;  // the last cell goes: the record keeps its place
  } else if (o == 0) {
    wmemmove(t->ch, t->ch + 4, size_t(n - 4));
    t->n = n - 4;
    Unlink(t);
    t->x++;
    Insert(t);
  } else {
    StringRec* right = NewRec(x + 1, y, z, n - o - 4, 0, t->style);
    if (!right) return SSET_NOMEM;
    wmemcpy(right->ch, t->ch + o + 4, size_t(n - o - 4));
    t->n = o;
    Insert(right);
  }
  return SSET_REMOVED;
}

// A cell written where no text is: joined with a left text whose last cell is full and with a right
// text when the cell is full.
int WriteNew(int x, int y, int z, const StringCell* c, int k) {
  StringRec* l = x >= 1 ? Find(x - 1, y, z) : nullptr;
  if (l && l->n % 4) l = nullptr;
  StringRec* r = x < NETZ_XY_MAX && k == 4 ? Find(x + 1, y, z) : nullptr;
  const uint32_t style[3] = {c->style1, c->style2, c->style3};
  int32_t ln = l ? l->n : 0, rn = r ? r->n : 0, n = ln + k + rn;
  if (l && !r && l->cap >= n) {  // extending in place: a text typed or loaded cell by cell
    wmemcpy(l->ch + ln, c->ch, size_t(k));
    l->n = n;
    SetStyle(l, c);
    return SSET_CREATED;
  }
  // A text that grows at its end gets room for more cells, so that writing it cell by cell stays linear.
  StringRec* t = NewRec(l ? l->x : x, y, z, n, l && !r ? n + n / 2 + 4 : n, style);
  if (!t && l && !r) t = NewRec(l->x, y, z, n, n, style);
  if (!t) return SSET_NOMEM;
  if (l) wmemcpy(t->ch, l->ch, size_t(ln));
  wmemcpy(t->ch + ln, c->ch, size_t(k));
  if (r) wmemcpy(t->ch + ln + k, r->ch, size_t(rn));
  if (l) Drop(l);
  if (r) Drop(r);
  Insert(t);
  return SSET_CREATED;
}

// A cell written into text t at offset o.
int WriteInto(StringRec* t, int x, int y, int z, const StringCell* c, int k, int o) {
  int32_t n = t->n, len = k == 4 && o + k < n ? n : o + k;
  if (len <= t->cap) {
    // Same room: the characters change in place. A full last cell may then meet a text on its right.
    wmemcpy(t->ch + o, c->ch, size_t(k));
    t->n = len;
    SetStyle(t, c);
    if (len != n && k == 4 && x < NETZ_XY_MAX) {
      if (StringRec* r = Find(x + 1, y, z)) {
        StringRec* j = NewRec(t->x, y, z, len + r->n, 0, t->style);
        if (!j) return SSET_NOMEM;  // the two stay apart
        wmemcpy(j->ch, t->ch, size_t(len));
        wmemcpy(j->ch + len, r->ch, size_t(r->n));
        Drop(r);
        Replace(t, j);
      }
    }
    return SSET_CHANGED;
  }
  StringRec* r = k == 4 && x < NETZ_XY_MAX ? Find(x + 1, y, z) : nullptr;
  const uint32_t style[3] = {c->style1, c->style2, c->style3};
  StringRec* j = NewRec(t->x, y, z, len + (r ? r->n : 0), 0, style);
  int rc = SSET_CHANGED;
  if (!j && r) {
    rc = SSET_NOMEM;  // the joined text cannot be held: the two stay apart
    r = nullptr;
    j = NewRec(t->x, y, z, len, 0, style);
  }
  if (!j) return SSET_NOMEM;
  wmemcpy(j->ch, t->ch, size_t(o));
  wmemcpy(j->ch + o, c->ch, size_t(k));
  if (r) {
    wmemcpy(j->ch + len, r->ch, size_t(r->n));
    Drop(r);
  }
  Replace(t, j);
  return rc;
}

// Whether the text has a cell inside the box.
bool Touches(const StringRec* r, int x1, int y1, int z1, int x2, int y2, int z2) {
  return r->y >= y1 && r->y <= y2 && r->z >= z1 && r->z <= z2 && r->x <= x2 && LastX(r) >= x1;
}

// Takes every text with a cell inside the box out of list and buckets; they are chained by next.
StringRec* TakeTouching(int x1, int y1, int z1, int x2, int y2, int z2) {
  StringRec* taken = nullptr;
  StringRec** tail = &taken;
  for (StringRec* r = gStore.head; r;) {
    StringRec* nx = r->next;
    if (Touches(r, x1, y1, z1, x2, y2, z2)) {
      Unlink(r);
      r->next = nullptr;
      *tail = r;
      tail = &r->next;
    }
    r = nx;
  }
  return taken;
}

// Writes the cells of every taken text again where place (cell index, text, &x, &y, &z) puts them (false:
// dropped) and frees the texts; 1 when a cell ran out of memory, else 0.
template <class Place>
int Rewrite(StringRec* taken, Place place) {
  int result = 0;
  while (taken) {
    StringRec* r = taken;
    taken = r->next;
    for (int i = 0; i <= (r->n - 1) / 4; i++) {
      int x = r->x + i, y = r->y, z = r->z;
      if (!place(i, r, &x, &y, &z)) continue;
      StringCell c = CellOf(r, i);
      if (SetStringCell(x, y, z, &c) == SSET_NOMEM) result = 1;
    }
    MemFree(r);
  }
  return result;
}

// The first hit of text on level z from (x, y) on: 1 and its cell.
int FindStringTextOnLevel(int x, int y, int z, int flags, int minLen, const wchar_t* text, int* hx, int* hy) {
  for (StringRec* r = gStore.head; r; r = r->next) {
    if (r->z != z || r->y < y || (r->y == y && LastX(r) < x)) continue;
    int start = 0;
    if (r->y == y && r->x <= x) {
      start = 4 * (x - r->x);
      if ((flags & SSTR_WORD) && start > 0 && r->ch[start] > 32 && r->ch[start - 1] > 32)
        while (start < r->n && r->ch[start] > 32 && r->n - start >= minLen) start++;
    }
    int hit = StrStr2(r->ch + start, text, r->n - start, flags, minLen);
    if (hit >= 0) {
      *hx = r->x + (start + hit) / 4;
      *hy = r->y;
      return 1;
    }
  }
  return 0;
}

}  // namespace

int StringInit() {
  gStore = {};
  return 0;
}

void StringClear() {
  gStore.Clear([](StringRec* r) { MemFree(r); });
}

void StringExit() { StringClear(); }

int SetStringCell(int x, int y, int z, const StringCell* cell) {
  if (x < 0 || x > NETZ_XY_MAX || y < 0 || y > NETZ_XY_MAX || z < NETZ_Z_MIN || z > NETZ_Z_MAX) return SSET_RANGE;
  if (!cell) return SSET_RANGE;
  int k = 0;
  while (k < 4 && cell->ch[k]) k++;
  if (Removal(cell, k)) return RemoveCell(x, y, z);
  StringRec* t = Find(x, y, z);
  if (!t) return WriteNew(x, y, z, cell, k);
  return WriteInto(t, x, y, z, cell, k, 4 * (x - t->x));
}

int GetStringCell(int x, int y, int z, StringCell* cell) {
  StringRec* r = Find(x, y, z);
  if (!r || !cell) return 1;
  *cell = CellOf(r, x - r->x);
  return 0;
}

int FindStringAt(int x, int y, int z, int* offset) {
  StringRec* r = Find(x, y, z);
  if (!r) return 0;
  if (offset) *offset = 4 * (x - r->x);
  return 1;
}

int IsStringAt(int x, int y, int z) { return Find(x, y, z) ? 1 : 0; }

int GetStringCount() { return gStore.count; }

int GetStringExtent(int* minX, int* minY, int* minZ, int* maxZ, int* maxY, int* maxX) {
  if (!gStore.head) return 1;
  int a = gStore.head->x, c = gStore.head->z, d = LastX(gStore.head), f = gStore.head->z, e = gStore.head->y;
  for (StringRec* r = gStore.head->next; r; r = r->next) {
    if (r->x < a) a = r->x;
    if (LastX(r) > d) d = LastX(r);
    if (r->z < c) c = r->z;
    if (r->z > f) f = r->z;
    e = r->y;  // the list rises in y
  }
  *minX = a;
  *minY = gStore.head->y;
  *minZ = c;
  *maxZ = f;
  *maxY = e;
  *maxX = d;
  return 0;
}

int FindNextStringText(int x, int y, int z, int flags, int minLen, const wchar_t* text, int* outZ, int* outY,
                       int* outX) {
  if (!text || !*text) return 1;
  if (minLen < 1) minLen = int(wcslen(text));
  int found = 0, bx = 0, by = 0, bz = 0;
  auto consider = [&](int fx, int fy, int fz) {
    // The smallest (y, x) wins; between equal hits the higher level.
    if (!found || fy < by || (fy == by && (fx < bx || (fx == bx && fz > bz)))) {
      found = 1;
      bx = fx;
      by = fy;
      bz = fz;
    }
  };
  int hx, hy;
  for (int lz = z; lz >= NETZ_Z_MIN; lz--)
    if (FindStringTextOnLevel(x, y, lz, flags, minLen, text, &hx, &hy)) consider(hx, hy, lz);
  for (int lz = NETZ_Z_MAX; lz >= NETZ_Z_MIN; lz--)
    if (FindStringTextOnLevel(x + 1, y, lz, flags, minLen, text, &hx, &hy)) consider(hx, hy, lz);
  if (!found) return 1;
  if (outZ) *outZ = bz;
  if (outY) *outY = by;
  if (outX) *outX = bx;
  return 0;
}

//--- Chunk

int SaveStrings() {
  int rc = FileWriteU32(kTag);
  if (!rc) rc = FileWriteU32(uint32_t(gStore.count));
  for (StringRec* r = gStore.head; r && !rc; r = r->next) {
    rc = WriteXYZ(r->x, r->y, r->z);
    if (!rc) rc = FileWriteU32(uint32_t(r->n));
    if (!rc) rc = FileWriteU32(0);
    for (int i = 0; i < 3 && !rc; i++) rc = FileWriteU32(r->style[i]);
    if (!rc) rc = FileWriteBytes(r->ch, r->n * int32_t(sizeof(wchar_t)));
  }
  return rc;
}

namespace {

const uint16_t kOldTag = 0x4B5A;         // "ZK", files before u32 tags
// The text table of the oldest files: a larger count is refused rather than read in part, since the entries
// left over would be taken for the next chunk.
const uint32_t kOldTableMax = 4000;

/** Up to four single bytes of older files (OEM before 0x3752) as the characters of one cell. */
void OldCellText(const char* bytes, int k, uint16_t fv, StringCell* c) {
  char a[5] = {};
  for (int j = 0; j < k; j++) a[j] = bytes[j];
  wchar_t w[5] = {};
  if (fv < NV_CODES_3752) OemToWide(a, w, 5);
  else AnsiToWide(a, w, 5);
  for (int j = 0; j < 5; j++) c->ch[j] = j < 4 ? w[j] : 0;
}

StringCell DefaultCell() {
  StringCell c{};
  c.style1 = c.style2 = STRING_STYLE_DEFAULT;
  c.style3 = STRING_NO_FRAME;
  return c;
}

/** From 0x3509 to the u32 form: single-byte texts placed cell by cell with the default style. */
int LoadByteStrings(uint16_t fv, uint32_t count) {
  uint16_t skip;
  int rc = FileReadU16(&skip);
  for (uint32_t i = 0; i < count && !rc; i++) {
    int x, y, z;
    uint32_t n = 0;
    if ((rc = ReadXYZ(&x, &y, &z, fv))) return rc;
    if (fv >= NV_CODES_3752) {
      rc = FileReadU32(&n);
    } else {
      uint16_t v = 0;
      rc = FileReadU16(&v);
      n = v;
    }
    if (rc || (rc = FileReadU16(&skip))) return rc;
    if (n == 0) continue;  // an empty text places nothing
    if (n > uint32_t(STRING_CHARS_MAX) || uint32_t(x) + (n - 1) / 4 > uint32_t(NETZ_XY_MAX)) return 3;
    for (uint32_t o = 0; o < n; o += 4) {
      const int k = n - o < 4 ? int(n - o) : 4;
      char bytes[4];
      if (FileReadBytes(bytes, k) != k) return 1;
      StringCell c = DefaultCell();
      OldCellText(bytes, k, fv, &c);
      if (SetStringCell(x + int(o / 4), y, z, &c) == SSET_NOMEM) return 4;
    }
  }
  return rc;
}

/**
 * The oldest files kept texts in the raster: each cell of code 0xF000 and above becomes a text cell holding
 * the mark 0xDC and the code's table number; the chunk's table then gives the characters of the first cell
 * of each number.
 */
int LoadRasterStrings(uint16_t fv, uint32_t count) {
  if (count > kOldTableMax) return 3;
  struct Walk {
    std::vector<std::pair<int, int>> first;  // by table number
    int row;
  } w{std::vector<std::pair<int, int>>(0x1000, {-1, -1}), -1};
  const int walked = NetzWalkCells(
      0,
      [](int x, int y, CellCode code, void* p) {
        Walk& w = *static_cast<Walk*>(p);
        if (y != w.row) {
          w.row = y;
          wchar_t progress[32];
          swprintf(progress, 32, L"Text-y %d", y);
          FileProgressText(progress);
        }
        if (code < 0xF000) return 0;
        ClrNetz(x, y, 0);
        const unsigned nr = code & 0xFFF;
        StringCell c = DefaultCell();
        swprintf(c.ch, 5, L"\x00DC%3x", nr);
        if (SetStringCell(x, y, 0, &c) == SSET_NOMEM) return 4;
        if (w.first[nr].first < 0) w.first[nr] = {x, y};
        return 0;
      },
      &w);
  if (walked) return walked;
  std::vector<std::pair<int, int>>& first = w.first;
  for (uint32_t i = 0; i < count; i++) {
    uint8_t b[4] = {};
    int rc = FileReadByte(&b[0]);
    if (!rc) rc = FileReadByte(&b[0]);
    for (int j = 1; j < 4 && !rc && b[0]; j++) rc = FileReadByte(&b[j]);
    if (rc) return rc;
    if (!b[0] || first[i].first < 0) continue;
    StringCell c = DefaultCell();
    OldCellText(reinterpret_cast<const char*>(b), 4, fv, &c);
    // Neighbouring raster cells make one run of text, and a short cell would end the run there and drop
    // the cells behind it (whose own entries may already be placed). Each raster cell stood alone, so
    // inside a run the entry is filled with blanks, which show the same.
    StringCell here{};
    if (GetStringCell(first[i].first, first[i].second, 0, &here) == 0 && !(here.flags & SCELL_LAST))
      for (int j = 0, end = 0; j < 4; j++) {
        if (!c.ch[j]) end = 1;
        if (end) c.ch[j] = L' ';
      }
    if (SetStringCell(first[i].first, first[i].second, 0, &c) == SSET_NOMEM) return 4;
  }
  return 0;
}

// The rule for a text's length from its first cell: 0, or 3 when it is empty, too long, or would reach
// past the last cell of its row.
int CheckStringLen(int x, uint32_t n) {
  return n < 1 || n > uint32_t(STRING_CHARS_MAX) || uint32_t(x) + (n - 1) / 4 > uint32_t(NETZ_XY_MAX) ? 3 : 0;
}

int CheckStringSaved(const StringRec* r) {
  if (int rc = CheckXYZ(r->x, r->y, r->z)) return rc;
  return r->n < 0 ? 3 : CheckStringLen(r->x, uint32_t(r->n));
}

}  // namespace

int CheckStringRecords(int* rec) { return gStore.CheckAll(INT32_MAX, CheckStringSaved, rec); }

int LoadStrings(uint16_t fv) {
  StringClear();
  uint32_t tag = 0, count = 0;
  int rc;
  if (fv < NV_U32_TAGS) {
    uint16_t t16 = 0, n = 0;
    if ((rc = FileReadU16(&t16))) return rc;
    if (t16 != kOldTag) return 3;
    if (fv >= NV_CODES_3752) {
      rc = FileReadU32(&count);
    } else {
      rc = FileReadU16(&n);
      count = n;
    }
    if (rc) return rc;
    return fv >= NV_USER72 ? LoadByteStrings(fv, count) : LoadRasterStrings(fv, count);
  }
  rc = FileReadU32(&tag);
  if (rc) return rc;
  if (tag != kTag) return 3;
  rc = FileReadU32(&count);
  if (rc) return rc;
  for (uint32_t i = 0; i < count; i++) {
    int x, y, z;
    uint32_t n = 0, reserved = 0;
    StringCell c{};
    c.style3 = STRING_NO_FRAME;
    rc = ReadXYZ(&x, &y, &z, fv);
    if (!rc) rc = FileReadU32(&n);
    if (!rc) rc = FileReadU32(&reserved);
    if (!rc) rc = FileReadU32(&c.style1);
    if (!rc) rc = FileReadU32(&c.style2);
    if (!rc && fv >= NV_XYZ_HIGH) rc = FileReadU32(&c.style3);  // the frame came with this version
    if (rc) return rc;
    // The length is checked before use: the text may not reach past the last cell of its row.
    if ((rc = CheckStringLen(x, n))) return rc;
    for (uint32_t o = 0; o < n; o += 4) {
      int k = n - o < 4 ? int(n - o) : 4;
      uint16_t v[4] = {0, 0, 0, 0};
      if (FileReadBytes(v, k * 2) != k * 2) return 1;
      for (int j = 0; j < 4; j++) c.ch[j] = wchar_t(v[j]);
      c.ch[4] = 0;
      if (SetStringCell(x + int(o / 4), y, z, &c) == SSET_NOMEM) return 4;
    }
  }
  return 0;
}

//--- Section

int ExportStrings(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(3520));
  int rc = PutCopyLine(L"STRING_A");
  for (StringRec* r = gStore.head; r && !rc; r = r->next) {
    if (!Touches(r, x1, y1, z1, x2, y2, z2)) continue;
    for (int i = 0; i <= (r->n - 1) / 4 && !rc; i++) {
      int x = r->x + i;
      if (x < x1 || x > x2) continue;
      wchar_t line[128];
      int len = _snwprintf(line, 100, L"%x,%x,%d,%x,%x,%x", unsigned(x), unsigned(r->y), int(r->z),
                           unsigned(r->style[0]), unsigned(r->style[1]), unsigned(r->style[2]));
      for (int k = 0; k < 4; k++) {
        int o = 4 * i + k;
        wchar_t ch = o < r->n ? r->ch[o] : 0;
        if (ch < 33 || ch == L',' || ch == L'\\')
          len += _snwprintf(line + len, 8, L",\\%d", int(ch));
        else
          len += _snwprintf(line + len, 4, L",%lc", ch);
      }
      line[len] = 0;
      rc = PutCopyLine(line);
    }
  }
  return rc ? rc : PutCopyLine(L"STRING_E");
}

int ImportStrings(int dx, int dy, int dz) {
  FileProgressText(GetText(3520));
  const int kLineMax = 100;
  wchar_t line[kLineMax + 1];
  int rc = GetPasteLine(kLineMax + 1, line);
  if (rc != 0 && rc != 1) return 2;
  int result = 0;
  for (;;) {
    if (GetPasteLine(kLineMax + 1, line) != 0) return 2;
    unsigned ux, uy, s1, s2, s3;
    int z;
    if (ScanRecordNumbers(line, L"%x,%x,%d,%x,%x,%x", &ux, &uy, &z, &s1, &s2, &s3) != 6) break;
    const wchar_t* p = line;
    for (int commas = 0; commas < 6; p++) {
      if (!*p) return 2;  // the line ends before the characters
      if (*p == L',') commas++;
    }
    StringCell c{};
    for (int k = 0; k < 4; k++) {
      if (*p == L'\\') {
        p++;
        if (*p < L'0' || *p > L'9') return 2;
        int v = 0;
        while (*p >= L'0' && *p <= L'9') {
          v = v * 10 + (*p++ - L'0');
          if (v > 0xFFFF) return 2;
        }
        while (*p && *p != L',') p++;
        c.ch[k] = wchar_t(v);
      } else {
        if (!*p) return 2;
        c.ch[k] = *p++;
      }
      if (*p == L',') p++;
    }
    c.style1 = s1;
    c.style2 = s2;
    c.style3 = s3;
    int64_t x = int64_t(ux) + dx, y = int64_t(uy) + dy, nz = int64_t(z) + dz;
    if (!CellInPasteBox(x, y, nz)) continue;  // off the raster or outside the pasted box: nothing to write
    if (SetStringCell(int(x), int(y), int(nz), &c) == SSET_NOMEM) result = 1;
  }
  return wcscmp(line, L"STRING_E") == 0 ? result : 2;
}

//--- Block hooks

int MoveStringBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  FileProgressText(GetText(3520));
  StringRec* taken = TakeTouching(x1, y1, z1, x2, y2, z2);
  return Rewrite(taken, [&](int, const StringRec*, int* x, int* y, int* z) {
    if (InBox3D(*x, *y, *z, x1, y1, z1, x2, y2, z2)) {
      *x += dx;
      *y += dy;
      *z += dz;
    }
    return true;
  });
}

int StretchStringBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  StringRec* taken = TakeTouching(x1, y1, z1, x2, y2, z2);
  int mx = 0, my = 0;
  const StringRec* mapped = nullptr;
  return Rewrite(taken, [&](int i, const StringRec* r, int* x, int* y, int*) {
    if (mapped != r) {
      // The whole text follows its middle cell.
      int half = ((r->n - 1) / 4) / 2;
      int nx = r->x + half, ny = r->y;
      StretchCellPos(x1, y1, r->x + half, &ny, &nx, yDen, yNum, xDen, xNum, r->z, r->y);
      mx = nx - half;
      my = ny;
      mapped = r;
    }
    *x = mx + i;  // the level stays
    *y = my;
    return true;
  });
}

int DelStringBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  StringRec* taken = TakeTouching(x1, y1, z1, x2, y2, z2);
  return Rewrite(taken, [&](int, const StringRec*, int* x, int* y, int* z) {
    return !InBox3D(*x, *y, *z, x1, y1, z1, x2, y2, z2);
  });
}

int TestStringBlock(int sx1, int sy1, int sz1, int sx2, int sy2, int sz2, int tx1, int ty1, int tz1, int tx2,
                    int ty2, int tz2) {
  int inside = 0;
  for (StringRec* r = gStore.head; r; r = r->next) {
    if (!Touches(r, sx1, sy1, sz1, sx2, sy2, sz2)) continue;
    for (int x = r->x; x <= LastX(r); x++) {
      if (!InBox3D(x, r->y, r->z, sx1, sy1, sz1, sx2, sy2, sz2)) continue;
      if (!InBox3D(x, r->y, r->z, tx1, ty1, tz1, tx2, ty2, tz2)) return 2;
      inside = 1;
    }
  }
  return inside;
}
