/**
 * @file log.cpp Log points in position order with their chunk, section, block and line hooks, the log
 * options, and the log file.
 */
#include "objects/log.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "network/condtxt.h"
#include "network/lin16.h"
#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "network/listout.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "network/cellhash.h"
#include "objects/info.h"
#include "platform/charconv.h"
#include "platform/clipbrd.h"
#include "platform/numscan.h"
#include "platform/mem.h"
#include "platform/str.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "network/stretchpos.h"

namespace {

const uint32_t kTag = ChunkTag('L', 'O', 'G', 'P');
const uint32_t kCondFlags = LOGF_SELECT | LOGF_EXEMPT;
// The store owns its records. The list through `next` gives the order that `NextLogPunkt`, the
// chunk, the section and the list export follow, while lookups by cell go through `Find`. Position
// is part of the key, so x, y and z of a linked record are changed only by way of `Remap`.
CellHash<LogRec, 32, CellKeyX, CellPosOrder> gStore;  // in position order

// Until `SetLogOpt` is called, point and event lines are on and no encoding bit is set.
uint32_t gOpt = LOGO_POINTS | LOGO_EVENTS;
uint32_t gSep = L',';
uint32_t gComment = L';';

// Position order: y, then x, then descending z.
inline bool Before(int x, int y, int z, const LogRec* r) {
  // Strict: a record at the very same cell is not "before" itself, which lets `NextLogPunkt` step
  // past the point it stands on. On one cell column the higher z comes first, so z = 2 precedes z
  // = 1.
  return y < r->y || (y == r->y && (x < r->x || (x == r->x && z > r->z)));
}

// Frees the record with its condition list but does not unlink it. `FreeLog` unlinks first; the
// store's own walks take this function as their callback.
void FreeRec(LogRec* r) {
  delete[] r->cond;
  delete r;
}

// Removes leading characters 1..32 and cuts the name to its room.
void TrimName(wchar_t* name) {
  // The loop also stops at the final 0, so a name of nothing but blanks becomes empty.
  size_t k = 0;
  while (name[k] >= 1 && name[k] <= 32) k++;
  // Source and target overlap, hence memmove; the + 1 carries the final 0 along.
  if (k) memmove(name, name + k, (wcslen(name + k) + 1) * sizeof(wchar_t));
}

}  // namespace

//--- Store

LogRec* FindLog(int x, int y, int z) { return gStore.Find(x, y, z); }

// Does not look for a point already at the cell: `SetLogPunkt` and `ImportLog` free the old one
// before they call. Nothing is linked until every allocation has succeeded, so a return of 1
// leaves the store as it was.
int CreateLog(const LogRec* t) {
  // Readers such as `GetLogPunkt` copy a list into buffers of LINCOND_MAX words, so no longer one
  // may get into the store.
  if (!t || t->condLen > LINCOND_MAX) return 1;
  LogRec* r = new (std::nothrow) LogRec(*t);
  if (!r) return 1;
  // The struct copy has taken over the caller's pointer. It must go before anything can free the
  // record, or `FreeRec` would delete words that the record does not own.
  r->cond = nullptr;
  r->condLen = 0;
  // A list is kept only where a flag gives it a meaning, so that the chunk stores every list it holds.
  if (t->condLen >= 1 && t->cond && (t->flags & kCondFlags)) {
    r->cond = new (std::nothrow) uint32_t[(size_t)t->condLen];
    if (!r->cond) {
      delete r;
      return 1;
    }
    memcpy(r->cond, t->cond, (size_t)t->condLen * sizeof(uint32_t));
    r->condLen = t->condLen;
  }
  // The template may fill its last character, and `TrimName` relies on a final 0.
  r->name[LOG_NAME_MAX] = 0;
  TrimName(r->name);
  gStore.LinkAfter(r, gStore.OrderedSpot(r, nullptr));
  return 0;
}

void FreeLog(LogRec* r) {
  if (!r) return;
  // The links live in the record itself, so it leaves the store before its memory is freed.
  gStore.Unlink(r);
  FreeRec(r);
}

// With no point at the cell, none of the outs is written. With an empty condition `condLen` gets 0
// and `cond` stays untouched; `name` needs room for LOG_NAME_MAX + 1 characters.
uint32_t GetLogPunkt(int x, int y, int z, int* condLen, uint32_t* cond, uint32_t* dirs, wchar_t* name) {
  const LogRec* r = FindLog(x, y, z);
  if (!r) return 0;
  if (condLen) *condLen = r->condLen;
  if (cond && r->condLen > 0) memcpy(cond, r->cond, (size_t)r->condLen * sizeof(uint32_t));
  if (dirs) *dirs = r->dirs;
  if (name) wcscpy(name, r->name);
  return r->flags;
}

int SetLogPunkt(int x, int y, int z, int condLen, const uint32_t* cond, uint32_t dirs, wchar_t* name, uint32_t flags) {
  // The old point is freed before the new one is copied, so `cond` must not point into the record
  // found at this cell. If `CreateLog` then fails, the cell is left without a point, and the
  // layout counts as modified either way.
  if (LogRec* old = FindLog(x, y, z)) FreeLog(old);
  LogRec t{};
  t.x = x, t.y = y, t.z = z;
  t.dirs = dirs;
  t.flags = flags;
  t.condLen = condLen;
  t.cond = const_cast<uint32_t*>(cond);
  if (name) {
    // Trimming comes before the cut, so blanks in front do not use up room: 2 blanks and 32
    // letters keep all 32 letters. The zeroed template supplies the final 0 that wcsncpy leaves
    // out at full length.
    TrimName(name);
    wcsncpy(t.name, name, LOG_NAME_MAX);
  }
  SetModified();
  return CreateLog(&t);
}

int DelLogPunkt(int x, int y, int z) {
  LogRec* r = FindLog(x, y, z);
  if (!r) return 1;
  FreeLog(r);
  SetModified();
  return 0;
}

int GetLogCount() { return gStore.count; }

int CountInactiveLogs() {
  int n = 0;
  for (const LogRec* r = gStore.head; r; r = r->next)
    if (r->flags & LOGF_INACTIVE) n++;
  return n;
}

// The start cell need not hold a point. With points at (4,1,0) and (2,3,0), a start at (4,1,0)
// gives (2,3,0), because y counts before x; from there the answer is 0, or (4,1,0) again with
// `wrap`.
int NextLogPunkt(int* x, int* y, int* z, int wrap) {
  if (!x || !y || !z || !gStore.head) return 0;
  const LogRec* r = gStore.head;
  // A single point skips the search and is returned from any start, even its own cell and without
  // `wrap`.
  if (gStore.count > 1) {
    while (r && !Before(*x, *y, *z, r)) r = r->next;
    if (!r && wrap) r = gStore.head;
    if (!r) return 0;
  }
  *x = r->x;
  *y = r->y;
  *z = r->z;
  return 1;
}

int GetLogExtent(int* minX, int* minY, int* minZ, int* maxZ, int* maxY, int* maxX) {
  if (!gStore.head) return 1;
  // The first point seeds all six limits. The whole list has to be walked for x and z, since it is
  // sorted by y first.
  int a = gStore.head->x, b = gStore.head->y, c = gStore.head->z, d = a, e = b, f = c;
  for (const LogRec* r = gStore.head->next; r; r = r->next) {
    if (r->x < a) a = r->x;
    if (r->x > d) d = r->x;
    if (r->y < b) b = r->y;
    if (r->y > e) e = r->y;
    if (r->z < c) c = r->z;
    if (r->z > f) f = r->z;
  }
  *minX = a, *minY = b, *minZ = c, *maxX = d, *maxY = e, *maxZ = f;
  return 0;
}

//--- Options

int GetLogOpt(uint32_t* bits, uint32_t* sep, uint32_t* comment, int* inactive) {
  if (bits) *bits = gOpt;
  if (sep) *sep = gSep;
  if (comment) *comment = gComment;
  if (inactive) *inactive = CountInactiveLogs();
  return gStore.count;
}

int SetLogOpt(uint32_t bits, uint32_t sep, uint32_t comment) {
  // An encoding alone would log nothing: 0x04 or 0x0C is refused, while 0x05 (ANSI with point
  // lines) passes.
  if ((bits & ~(uint32_t)(LOGO_ANSI | LOGO_UTF16)) == 0) return 1;
  if (sep != 9 && (sep < 32 || sep > 65535)) return 2;
  if (comment < 32 || comment > 65535) return 3;
  // Comes after the checks, so refused options leave a running file alone, and before the
  // assignments, so one file is not written with two separators or encodings.
  StopLogFile();
  gOpt = bits;
  gSep = sep;
  gComment = comment;
  return 0;
}

//--- Protocol steps

int LogInit() { return 0; }

void LogExit() { LogClear(); }

// `LoadLog` starts here too, so reading a layout ends a log file that is being written.
void LogClear() {
  StopLogFile();
  gStore.Clear(FreeRec);
}

//--- Layout file

int SaveLog() {
  int rc = WriteChunkHead(kTag, (uint32_t)gStore.count);
  // Reserved word: `LoadLog` answers 3 to any value but 0.
  if (!rc) rc = FileWriteU32(0);
  for (const LogRec* r = gStore.head; r && !rc; r = r->next) {
    if ((rc = WriteXYZ(r->x, r->y, r->z)) || (rc = FileWriteU32(r->dirs)) || (rc = FileWriteU32(r->flags))) break;
    // The name goes out as 16-bit units closed by a 0, without a length; the reader looks for that
    // 0.
    for (const wchar_t* c = r->name; *c && !rc; c++) rc = FileWriteU16((uint16_t)*c);
    if (!rc) rc = FileWriteU16(0);
    // Length and list are written only with a condition flag, and then even for an empty list.
    // `LoadLog` decides by the same flags whether to read them, so both tests must stay alike or
    // every later record is read out of step.
    if (rc || !(r->flags & kCondFlags)) continue;
    rc = FileWriteU32((uint32_t)r->condLen);
    for (int i = 0; i < r->condLen && !rc; i++) rc = FileWriteU32(r->cond[i]);
  }
  return rc;
}

namespace {

const uint16_t kOldTag = 0x415A;       // "ZA", files before u32 tags
const uint16_t kVerOldPoints = 0x3754;  // older files hold no log point
const uint16_t kVerDirs16 = 0x380B;     // the direction mask stored (was every direction)
const int kOldNameBytes = 33;

/** The chunk's tag and count in the form of the version: 0, 3 another tag, or the stream error. */
int ReadLogHead(uint16_t fv, uint32_t* count) {
  // Tag and count are 32 bits wide here; older files have 16 bits for each, the tag being
  // `kOldTag`.
  if (fv >= NV_U32_TAGS) return ReadChunkHead(kTag, UINT32_MAX, count);
  uint16_t tag, n;
  int rc;
  if ((rc = FileReadU16(&tag))) return rc;
  if (tag != kOldTag) return 3;
  if ((rc = FileReadU16(&n))) return rc;
  *count = n;
  return 0;
}

/** The name of older files: 33 single bytes, without the blanks and control characters in front. */
int ReadOldLogName(wchar_t* name) {
  // One byte more than is read, so the text ends in a 0 even when the file fills all 33 bytes.
  char a[kOldNameBytes + 1] = {};
  if (FileReadBytes(a, kOldNameBytes) != kOldNameBytes) return 1;
  wchar_t w[kOldNameBytes + 1];
  AnsiToWide(a, w, kOldNameBytes + 1);
  const wchar_t* p = w;
  while (*p >= 1 && *p <= 32) p++;
  // Up to 33 characters may be left after the blanks, one more than a name holds; the copy stops
  // at 32 and the next line closes it.
  wcsncpy(name, p, LOG_NAME_MAX);
  name[LOG_NAME_MAX] = 0;
  return 0;
}

}  // namespace

namespace {

// Whether a point is written so that the reader takes it back as it is: its rules, and a list only with
// the flags that write it.
int CheckLogSaved(const LogRec* r) {
  if (int rc = CheckXYZ(r->x, r->y, r->z)) return rc;
  if (wcsnlen(r->name, LOG_NAME_MAX + 1) > LOG_NAME_MAX) return 3;
  if (r->condLen < 0 || (r->condLen > 0 && !r->cond)) return 3;
  // `SaveLog` would silently drop a list without a condition flag, so such a record counts as
  // damaged. `CreateLog` and `DelLogLins` keep to the rule.
  if (!(r->flags & kCondFlags)) return r->condLen ? 3 : 0;
  return CheckStoredLinCond(r->cond, (size_t)r->condLen);
}

}  // namespace

int CheckLogRecords(int* rec) { return gStore.CheckAll(INT32_MAX, CheckLogSaved, rec); }

// Replaces the whole store. After an error the points read before it stay in the store.
int LoadLog(uint16_t fv) {
  LogClear();
  uint32_t count, reserved;
  int rc = ReadLogHead(fv, &count);
  if (rc) return rc;
  // These files have only the head, with no reserved word after it, so nothing more may be read.
  if (fv < kVerOldPoints) return count ? 3 : 0;
  if ((rc = FileReadU32(&reserved))) return rc;
  if (reserved != 0) return 3;
  // One buffer serves every point because `CreateLog` copies the words. Being static, it rules out
  // two loads running at once.
  static uint32_t cond[LINCOND_MAX];
  for (uint32_t k = 0; k < count; k++) {
    LogRec t{};
    if ((rc = ReadXYZ(&t.x, &t.y, &t.z, fv))) return rc;
    if (fv >= NV_U32_TAGS) {
      rc = FileReadU32(&t.dirs);
    } else if (fv >= kVerDirs16) {
      uint16_t d = 0;
      rc = FileReadU16(&d);
      t.dirs = d;
    } else {
      t.dirs = 255;
    }
    if (rc || (rc = FileReadU32(&t.flags))) return rc;
    if (fv < NV_U32_TAGS) {
      if ((rc = ReadOldLogName(t.name))) return rc;
    } else {
      // 32 characters and their 0 fill `t.name[0]` to `t.name[32]`; the index test stands before
      // the store, so nothing is written behind the array.
      for (int i = 0;; i++) {
        uint16_t c;
        if ((rc = FileReadU16(&c))) return rc;
        if (i == LOG_NAME_MAX + 1) return 3;  // a 34th character: no name ends in its room
        t.name[i] = c;
        if (!c) break;
      }
    }
    if (t.flags & kCondFlags) {
      uint32_t n;
      if ((rc = FileReadU32(&n))) return rc;
      if (n > (uint32_t)LINCOND_MAX) return 3;  // refused before reading past the list
      for (uint32_t i = 0; i < n; i++)
        if ((rc = FileReadU32(&cond[i]))) return rc;
      // Older files keep the list in the form of their version: brought over as every module does.
      const int len = UpgradeFileLinCond(fv, cond, (int)n);
      if (len < 0) return 4;
      // Checked after the upgrade, since the rules are those of the current form.
      if ((rc = CheckStoredLinCond(cond, (size_t)len))) return rc;
      t.condLen = (int32_t)len;
      t.cond = cond;
    }
    if (CreateLog(&t)) return 4;
  }
  return 0;
}

//--- Block text

namespace {

const TextId kTextProgress = 6100;
const int kLine = 200;

}  // namespace

int ExportLog(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextProgress));
  int rc = PutCopyLine(L"LOG_A");
  std::vector<wchar_t> text;
  for (const LogRec* r = gStore.head; r && !rc; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    // x, y, directions and flags are hexadecimal, z is signed decimal: a point at (26, 10, -1)
    // starts with "1a,a,-1". `ImportLog` scans the same formats.
    rc = PutCopyLine(ListFmt(L"%x,%x,%d,%x,%x,\"%ls\"", (unsigned)r->x, (unsigned)r->y, (int)r->z, (unsigned)r->dirs,
                             (unsigned)r->flags, r->name)
                         .c_str());
    // The condition line follows whenever a condition flag is set, even if it is empty, because
    // `ImportLog` takes the next line as the condition on the same flags.
    if (!rc && (r->flags & kCondFlags)) {
      // The whole list: a line cut at a fixed length would paste back another condition.
      text.assign(COND_LINE_MAX, 0);
      if (r->condLen > 0) LinCondToText(text.data(), COND_LINE_MAX, r->cond, 0, 0, r->condLen);
      rc = PutCopyLineFlat(text.data());
    }
  }
  return rc ? rc : PutCopyLine(L"LOG_E");
}

// Points are stored as they are read, so those in front of a format error stay in the layout.
int ImportLog(int dx, int dy, int dz) {
  FileProgressText(GetText(kTextProgress));
  wchar_t line[kLine + 1];
  int rc = GetPasteLine(kLine + 1, line);
  if (rc != 0 && rc != 1) return 2;
  std::vector<wchar_t> text(COND_LINE_MAX);
  std::vector<uint32_t> cond(LINCOND_MAX);
  int result = 0;
  for (;;) {
    if (GetPasteLine(kLine + 1, line) != 0) return 2;
    unsigned ux = 0, uy = 0, dirs = 0, flags = 0;
    int z = 0;
    // The first line without five numbers ends the records; the return statement then tells the
    // proper "LOG_E" from a damaged line.
    if (ScanRecordNumbers(line, L"%x,%x,%d,%x,%x", &ux, &uy, &z, &dirs, &flags) != 5) break;
    const wchar_t* q1 = wcschr(line, L'"');
    const wchar_t* q2 = q1 ? wcschr(q1 + 1, L'"') : nullptr;
    if (!q2 || q2 - q1 - 1 < 1 || q2 - q1 - 1 > LOG_NAME_MAX) return 2;
    LogRec t{};
    wcsncpy(t.name, q1 + 1, (size_t)(q2 - q1 - 1));
    if (flags & kCondFlags) {
      if (GetPasteLine(COND_LINE_MAX, text.data()) != 0) return 2;
      const int len = ParseLinCondQuiet(text.data(), LCK_PLAIN, cond.data());
      if (len > LINCOND_MAX) return 2;
      // Without a usable condition the point is still pasted, but as one without a condition: both
      // flags go, so that no flag stands without a list.
      if (len < 1) {
        flags &= ~kCondFlags;
      } else {
        t.condLen = len;
        t.cond = cond.data();
      }
    }
    // Added in 64 bits so that a huge number cannot wrap into the valid range: ffffffff with an
    // offset of 1 gives 4294967296 and not 0.
    const int64_t x = (int64_t)ux + dx, y = (int64_t)uy + dy, nz = (int64_t)z + dz;
    // Tested only now, after the condition line has been consumed, so skipping the point leaves
    // the reader at the next record.
    if (!CellInPasteBox(x, y, nz)) {
      result = 1;
      continue;
    }
    t.x = (int)x, t.y = (int)y, t.z = (int)nz;
    t.dirs = dirs;
    t.flags = flags;
    // One point per cell: a pasted point replaces the one there.
    if (LogRec* old = FindLog(t.x, t.y, t.z)) FreeLog(old);
    if (CreateLog(&t)) result = 1;
    SetModified();
  }
  return wcscmp(line, L"LOG_E") == 0 ? result : 2;
}

//--- Block hooks

namespace {

// Applies map to every point inside the box and puts it back in position order, into the list as into its
// bucket: the walk to the next log point follows the list, and a moved point left at its old place in the
// list would hide the points it passed from that walk.
template <class Map>
void Remap(int x1, int y1, int z1, int x2, int y2, int z2, Map map) {
  gStore.ReinsertBox(x1, y1, z1, x2, y2, z2,
                     [&](LogRec* r) {
                       map(r);
                       SetModified();
                       return true;
                     },
                     FreeRec);
}

}  // namespace

int MoveLogBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  Remap(x1, y1, z1, x2, y2, z2, [=](LogRec* r) {
    r->x += dx;
    r->y += dy;
    r->z += dz;
  });
  return 0;
}

int StretchLogBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  Remap(x1, y1, z1, x2, y2, z2, [=](LogRec* r) {
    int nx = r->x, ny = r->y;
    // The helper takes y before x and each denominator before its numerator, unlike this
    // function's own parameters. Its results go to nx and ny, which keeps the record's old
    // position readable during the call.
    StretchCellPos(x1, y1, r->x, &ny, &nx, yDen, yNum, xDen, xNum, r->z, r->y);
    r->x = nx;
    r->y = ny;
  });
  return 0;
}

int DelLogBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  for (LogRec* r = gStore.head; r;) {
    // Fetched first, because `FreeLog` may delete the record the walk stands on.
    LogRec* n = r->next;
    if (InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) {
      FreeLog(r);
      SetModified();
    }
    r = n;
  }
  return 0;
}

int TestLogBlock(int sx1, int sy1, int sz1, int sx2, int sy2, int sz2, int tx1, int ty1, int tz1, int tx2, int ty2,
                 int tz2) {
  int inside = 0;
  for (const LogRec* r = gStore.head; r; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, sx1, sy1, sz1, sx2, sy2, sz2)) continue;
    // One point outside decides the answer whatever came before it, so the walk can stop here; 1
    // needs the full walk.
    if (!InBox3D(r->x, r->y, r->z, tx1, ty1, tz1, tx2, ty2, tz2)) return 2;
    inside = 1;
  }
  return inside;
}

//--- Line hooks

int FindNextLogByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z) {
  if (lin == 0) return 0;
  const LogRec* r = gStore.NextNaming(x1, y1, z1, x2, y2, z2, [lin](const LogRec* p) {
    return p->condLen > 0 && LinCondHasLin(p->cond, p->condLen, (uint32_t)lin) == 1;
  });
  if (!r) return 0;
  if (name) wcscpy(name, r->name);
  gStore.CellOut(r, x, y, z);
  return 1;
}

// Adds to the counters without clearing them, so the caller sets their start values. A point
// counts once for a line, however often its condition names it.
int CountLogLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counters) return -1;
  for (const LogRec* r = gStore.head; r; r = r->next) {
    if (r->condLen < 1 || !InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    for (int i = 0; i < n; i++)
      if (LinCondHasLin(r->cond, r->condLen, (uint32_t)lins[i])) counters[i]++;
  }
  return 0;
}

// A failure at one point is kept in the result while the walk goes on to the others.
int CopyLogLin(int srcLin, int newLin) {
  int result = 0;
  for (LogRec* r = gStore.head; r; r = r->next) {
    if (r->condLen < 1) continue;
    std::vector<uint32_t> list(r->cond, r->cond + r->condLen);
    const int rc = CopyLinInList(list, srcLin, newLin);
    result |= rc;
    // The copied list is stored only if its length has changed; the same length means nothing was
    // added.
    if ((int)list.size() == r->condLen) continue;
    // The new array is obtained before the old one is freed, so when memory runs out the point
    // keeps its former condition.
    uint32_t* grown = new (std::nothrow) uint32_t[list.size()];
    if (!grown) {
      result = 1;
      continue;
    }
    memcpy(grown, list.data(), list.size() * sizeof(uint32_t));
    delete[] r->cond;
    r->cond = grown;
    r->condLen = (int32_t)list.size();
  }
  return result;
}

void DelLogLins(int lin) {
  for (LogRec* r = gStore.head; r; r = r->next) {
    if (r->condLen < 1) continue;
    // Shortens the list in place and gives the new length; the array keeps its size. A result
    // outside 0 to the old length is ignored.
    const int n = LinCondDelLin(r->cond, r->condLen, (uint32_t)lin, 0);
    if (n >= 0 && n <= r->condLen) r->condLen = n;
    // Once the last word is gone, the flags go with the list, so the point becomes one without a
    // condition and `SaveLog` writes no list for it.
    if (r->condLen == 0) {
      delete[] r->cond;
      r->cond = nullptr;
      r->flags &= ~kCondFlags;
    }
  }
}

//--- List

int ListLog(int info) {
  const int inactive = CountInactiveLogs();
  int rc = ListPutText(6400);
  if (!rc) rc = ListPut(ListCounted(6401, (unsigned)gStore.count));
  // Active points are the remainder: with 5 points, 2 of them inactive, the three lines show 5, 3
  // and 2.
  if (!rc) rc = ListPut(ListCounted(6402, (unsigned)(gStore.count - inactive)));
  if (!rc) rc = ListPut(ListCounted(6403, (unsigned)inactive));
  if (!rc) rc = FileWriteRule();
  for (const LogRec* r = gStore.head; r && !rc; r = r->next) {
    rc = ListPut(ListFmt(L"%ls %ls", GetText(6440), r->name));
    if (!rc) rc = FileWriteNL();
    if (!rc) rc = ListPut(ListFmt(L"%ls %5d,%5d,%+d", GetText(6441), r->x, r->y, r->z));
    if (!rc) rc = FileWriteNL();
    if (rc) break;
    // Goes by the list and not by the flags: a point whose condition is empty is listed as having
    // none.
    if (r->condLen > 0) {
      rc = ListPutText(r->flags & LOGF_SELECT ? 6445 : 6446);  // both bits: it selects, as the walk reads it
      if (!rc) rc = WriteLinCondText(r->cond, r->condLen);
    } else {
      rc = ListPutText(6447);
    }
    if (!rc) rc = ListPutText(r->flags & LOGF_INACTIVE ? 6451 : 6450);
    if (!rc && info) rc = WriteInfoToList(r->x, r->y, r->z);
    if (!rc) rc = FileWriteRule();
  }
  return rc;
}
