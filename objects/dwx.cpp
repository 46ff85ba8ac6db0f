/** @file dwx.cpp Dwx points: the store by name and cell, the train query, the chunk and the hooks. */
#include "objects/dwx.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "network/cellhash.h"
#include "network/condtxt.h"
#include "network/listout.h"
#include "network/lin16.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "objects/info.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numscan.h"
#include "platform/hookwire.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace {

struct DwxRec {
  DwxRec* next;        // name order
  DwxRec* nextBucket;  // bucket x & 15
  int32_t x, y, z;
  uint32_t mask;
  int32_t value;
  wchar_t name[DWX_NAME_MAX + 1];
  std::vector<uint32_t> items;  // the line condition (list kind 3)
};

const uint32_t kTag = ChunkTag('D', 'W', 'X', 'P');
const int kNameCmp = SCMP_NOCASE | SCMP_SKIPBLANKS;

CellHash<DwxRec> gStore;
void NoLabels() {}
void (*gLabelHook)() = NoLabels;

DwxRec* FindByName(const wchar_t* name) {
  wchar_t tok[DWX_NAME_MAX + 1];
  if (!name || ParseToken(name, tok, nullptr, nullptr, DWX_NAME_MAX)) return nullptr;
  for (DwxRec* r = gStore.head; r; r = r->next)
    if (StrCmpEx(r->name, tok, kNameCmp) == 0) return r;
  return nullptr;
}

// The record after which r belongs in name order, null for the head.
DwxRec* NamePredecessor(const DwxRec* r) {
  // Points come in name order from the file: most of them belong behind the last.
  if (gStore.tail && StrCmpEx(gStore.tail->name, r->name, kNameCmp) <= 0) return gStore.tail;
  DwxRec* after = nullptr;
  for (DwxRec* p = gStore.head; p && StrCmpEx(p->name, r->name, kNameCmp) <= 0; p = p->next) after = p;
  return after;
}

void FreeRec(DwxRec* r) { delete r; }

void Remove(DwxRec* r) {
  gStore.Unlink(r);
  FreeRec(r);
}

// Replaces the items of r; false when memory runs out (r keeps its list).
bool PutItems(DwxRec* r, const uint32_t* items, int count) {
  try {
    std::vector<uint32_t> v(items, items + count);
    r->items.swap(v);
    return true;
  } catch (...) {
    return false;
  }
}

// Edits the items of every point in place with fn (list, length) giving the new length.
template <class Fn>
void EditAll(Fn fn) {
  for (DwxRec* r = gStore.head; r; r = r->next) {
    if (r->items.empty()) continue;
    int n = fn(r->items.data(), (int)r->items.size());
    if (n >= 0 && n <= (int)r->items.size()) r->items.resize((size_t)n);
  }
}

}  // namespace

//--- Protocol steps

int DwxInit() {
  DwxClear();
  return 0;
}

void DwxExit() { DwxClear(); }

void DwxClear() {
  gStore.Clear(FreeRec);
}

void SetDwxLabelHook(void (*fn)()) { HookNoteSet(__func__, fn != nullptr); gLabelHook = fn ? fn : NoLabels; }

//--- Store

int GetDwxAnz() { return gStore.count; }

int IsDwxSym(uint32_t code, int* lo, int* hi) {
  const uint32_t plain = code & ~0x4000u;
  if (!IsKindSym(code, 200, 207)) return 0;
  if (lo) *lo = 0;
  if (hi) *hi = plain >= 6144 && plain <= 8191 ? 0 : 1;
  return 1;
}

int IsDwxFree(int x, int y, int z) { return gStore.Find(x, y, z) ? 0 : 1; }

int DwxCreate(int x, int y, int z, int32_t value, uint32_t mask, const wchar_t* name) {
  DwxRec* old = gStore.Find(x, y, z);
  if (!old && gStore.count >= DWX_MAX) return 10;
  DwxRec* r = new (std::nothrow) DwxRec{};
  if (!r) return 11;
  r->x = x, r->y = y, r->z = z;
  r->value = value;
  r->mask = mask & 0xFFFF;
  int n = 0;
  for (; name && name[n] && n < DWX_NAME_MAX; n++) r->name[n] = name[n];
  r->name[n] = 0;
  StrTrimLeft(r->name);
  if (old) Remove(old);
  gStore.LinkAfter(r, NamePredecessor(r));
  return 0;
}

int CreateDwxChecked(int x, int y, int z, int32_t value, uint32_t mask, const wchar_t* name) {
  wchar_t tok[DWX_NAME_MAX + 1];
  int rc = ParseToken(name ? name : L"", tok, nullptr, nullptr, DWX_NAME_MAX);
  if (rc == 1) return 2;
  if (rc) return 3;
  const DwxRec* same = FindByName(tok);
  if (same && !(same->x == x && same->y == y && same->z == z)) return 12;
  rc = DwxCreate(x, y, z, value, mask, tok);
  if (rc == 0) gLabelHook();
  return rc;
}

int DelDwx(int x, int y, int z) {
  DwxRec* r = gStore.Find(x, y, z);
  if (!r) return 1;
  Remove(r);
  return 0;
}

int GetDwx(int x, int y, int z, const uint32_t** items, int* count, uint32_t* mask, wchar_t* name) {
  const DwxRec* r = gStore.Find(x, y, z);
  if (!r) return 1;
  if (items) *items = r->items.data();
  if (count) *count = (int)r->items.size();
  if (mask) *mask = r->mask;
  if (name) StrCpy(name, r->name);
  return 0;
}

int DwxSetItems(int x, int y, int z, const uint32_t* items, int count) {
  DwxRec* r = gStore.Find(x, y, z);
  if (!r) return 2;
  if (count < 0 || count > LINCOND_MAX || (count > 0 && !items)) return 1;
  return PutItems(r, items, count) ? 0 : 1;
}

int32_t GetDwxVal(int x, int y, int z) {
  const DwxRec* r = gStore.Find(x, y, z);
  return r ? r->value : 0;
}

int SetDwxVal(int x, int y, int z, int32_t value) {
  DwxRec* r = gStore.Find(x, y, z);
  if (!r) return 1;
  r->value = value;
  return 0;
}

int GetDwxPos(const wchar_t* name, int* x, int* y, int* z) {
  const DwxRec* r = FindByName(name);
  if (!r) return 1;
  *x = r->x, *y = r->y, *z = r->z;
  return 0;
}

int StepDwxName(const wchar_t* name, wchar_t* out, int step) {
  const int count = gStore.count;
  if (count == 0) {
    StrCpy(out, name);
    return 1;
  }
  const DwxRec* t = FindByName(name);
  int at = 0;
  if (t) {
    int i = 0;
    for (const DwxRec* r = gStore.head; r; r = r->next, i++)
      if (r == t) at = i;
    at = (at + (step % count + count) % count) % count;
  }
  const DwxRec* r = gStore.head;
  for (int i = 0; i < at; i++) r = r->next;
  StrCpy(out, r->name);
  return 0;
}

int NewDwxName(wchar_t* out) {
  const unsigned n = (unsigned)gStore.count + 1;
  wchar_t plain[24];
  swprintf(plain, 24, L"DW_%06u", n);
  swprintf(out, DWX_NAME_MAX + 1, L"%16ls", plain);
  if (!FindByName(out)) return 0;
  for (unsigned k = 0; k < 100; k++) {
    swprintf(plain, 24, L"DW_%06u_%02u", n, k);
    swprintf(out, DWX_NAME_MAX + 1, L"%16ls", plain);
    if (!FindByName(out)) return 0;
  }
  out[0] = 0;
  return 1;
}

//--- Simulation

int MatchDwx(int x, int y, int z, uint32_t dir, LinCondVals* vals) {
  const DwxRec* r = gStore.Find(x, y, z);
  if (!r) return 1;
  if (!(dir & r->mask)) return 2;
  return EvalLinCond(r->items.data(), (int)r->items.size(), vals) == 1 ? 0 : 2;
}

//--- Layout file

int SaveDwx() {
  int rc;
  if ((rc = WriteChunkHead(kTag, (uint32_t)gStore.count))) return rc;
  for (const DwxRec* r = gStore.head; r; r = r->next) {
    if ((rc = WriteXYZ(r->x, r->y, r->z)) || (rc = FileWriteU16((uint16_t)r->mask)) ||
        (rc = FileWriteU32((uint32_t)r->value)) || (rc = FileWriteU32((uint32_t)r->items.size())))
      return rc;
    for (int i = 0; r->name[i]; i++)
      if ((rc = FileWriteU16((uint16_t)r->name[i]))) return rc;
    if ((rc = FileWriteU16(0))) return rc;
    for (uint32_t w : r->items)
      if ((rc = FileWriteU32(w))) return rc;
  }
  return 0;
}

namespace {

// The header of the chunk in the file's form: the tag and the count.
int ReadDwxHead(uint16_t fv, uint32_t* count) {
  if (fv >= NV_U32_TAGS) return ReadChunkHead(kTag, DWX_MAX, count);
  uint16_t tag;
  int rc;
  if ((rc = FileReadU16(&tag))) return rc;
  if (tag != 0x574C) return 3;  // "LW"
  if ((rc = FileReadU32(count))) return rc;
  return *count > (uint32_t)DWX_MAX ? 3 : 0;
}

// A name up to its 0 unit (3 when none ends it within 17 units), or the 16 single bytes of older files.
int ReadDwxName(uint16_t fv, wchar_t* name) {
  if (fv < NV_U32_TAGS) {
    char a[DWX_NAME_MAX + 1] = {};
    if (FileReadBytes(a, DWX_NAME_MAX) != DWX_NAME_MAX) return 2;
    AnsiToWide(a, name, DWX_NAME_MAX + 1);
    StrTrimLeft(name);
    return 0;
  }
  for (int i = 0;; i++) {
    uint16_t u;
    if (int rc = FileReadU16(&u)) return rc;
    if (u == 0) {
      name[i] = 0;
      return 0;
    }
    if (i >= DWX_NAME_MAX) return 3;
    name[i] = (wchar_t)u;
  }
}

// Whether a point is written so that the reader takes it back as it is: its rules and the file's widths.
int CheckDwxSaved(const DwxRec* r) {
  if (int rc = CheckXYZ(r->x, r->y, r->z)) return rc;
  if (r->mask > 0xFFFF || wcsnlen(r->name, DWX_NAME_MAX + 1) > DWX_NAME_MAX) return 3;
  return CheckStoredLinCond(r->items.data(), r->items.size());
}

}  // namespace

int CheckDwxRecords(int* rec) { return gStore.CheckAll(DWX_MAX, CheckDwxSaved, rec); }

int LoadDwx(uint16_t fv, int trace) {
  if (fv < NV_DWX_CHUNK) return 0;  // Dwx points were Tp records then: the Tp chunk makes them
  TraceAt(trace, 1, L"LoadDwx fv=%xh", (unsigned)fv);
  DwxClear();
  uint32_t count;
  int rc = ReadDwxHead(fv, &count);
  if (rc) return rc;
  TraceAt(trace, 1, L"anzahl=%d", (int)count);
  static uint32_t items[LINCOND_MAX];
  for (uint32_t k = 0; k < count; k++) {
    int x, y, z;
    uint16_t mask, n16 = 0;
    uint32_t value = 0, n = 0;
    if ((rc = ReadXYZ(&x, &y, &z, fv)) || (rc = FileReadU16(&mask))) return rc;
    if (fv >= NV_DWX_VALUE && (rc = FileReadU32(&value))) return rc;
    if (fv >= NV_U32_TAGS) {
      if ((rc = FileReadU32(&n))) return rc;
      if (n > (uint32_t)LINCOND_MAX) return 3;  // refused before reading past the list
    } else if ((rc = FileReadU16(&n16))) {
      return rc;
    }
    wchar_t name[DWX_NAME_MAX + 1];
    if ((rc = ReadDwxName(fv, name))) return rc;
    int len = (int)n;
    if (fv < NV_U32_TAGS) {
      if ((rc = ReadLinCond16(n16, 0, items, &len))) return rc;
    } else {
      for (uint32_t i = 0; i < n; i++)
        if ((rc = FileReadU32(&items[i]))) return rc;
    }
    len = UpgradeFileLinCond(fv, items, len);
    if (len < 0) return 4;
    if ((rc = CheckStoredLinCond(items, (size_t)len))) return rc;
    TraceAt(trace, 2, L"n=\"%16ls\" x=%5d y=%5d z=%2d b=%d", name, x, y, z, (int)value);
    if (DwxCreate(x, y, z, (int32_t)value, mask, name) || DwxSetItems(x, y, z, items, len)) return 4;
  }
  return 0;
}

//--- Line and depot-track hooks

int FindNextDwxByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y,
                     int* z) {
  if (lin == 0) return 0;
  const DwxRec* r = gStore.NextNaming(x1, y1, z1, x2, y2, z2, [lin](const DwxRec* p) {
    return LinCondHasLin(p->items.data(), (int)p->items.size(), (uint32_t)lin) == 1;
  });
  if (!r) return 0;
  if (name) StrCpy(name, r->name);
  gStore.CellOut(r, x, y, z);
  return 1;
}

int CountDwxLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counters) return -1;
  for (const DwxRec* r = gStore.head; r; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    for (int i = 0; i < n; i++)
      if (LinCondHasLin(r->items.data(), (int)r->items.size(), (uint32_t)lins[i])) counters[i]++;
  }
  return 0;
}

int CopyDwxLin(int srcLin, int newLin) {
  int result = 0;
  for (DwxRec* r = gStore.head; r; r = r->next) result |= CopyLinInList(r->items, srcLin, newLin);
  return result;
}

void DelDwxLins(int lin) {
  // An entry whose only action was the change to the deleted line goes with it: left bare, it would catch
  // every train of its lines before the entries behind it.
  EditAll([lin](uint32_t* w, int n) { return LinCondDelLin(w, n, (uint32_t)lin, 1); });
}

void DelDwxDepGl(int dep, int track) {
  EditAll([dep, track](uint32_t* w, int n) { return LinCondDelDepGl(w, n, (uint32_t)dep, (uint32_t)track); });
}

void RenumDwxDepGl(int dep, int oldTrack, int newTrack) {
  EditAll([=](uint32_t* w, int n) {
    LinCondRenDepGl(w, n, (uint32_t)dep, (uint32_t)newTrack, (uint32_t)oldTrack);
    return n;
  });
}

//--- Block text

namespace {

const TextId kTextProgress = 9620;
const int kLine = 120;  // the record line stays below 60 characters
const wchar_t kTempPrefix[] = L"__W7QC3P6X_";
const int kTempPrefixLen = 11;

// Gives every pasted point (temporary name) the first free "_____COPY_L" name from the count + 1 on.
void NamePastedPoints() {
  unsigned next = (unsigned)gStore.count + 1;
  for (DwxRec* r = gStore.head; r;) {
    if (wcsncmp(r->name, kTempPrefix, kTempPrefixLen) != 0) {
      r = r->next;
      continue;
    }
    wchar_t name[DWX_NAME_MAX + 1];
    bool found = false;
    for (int tries = 0; tries < 100000 && !found; tries++, next++) {
      if (next > 99999) next = 0;
      swprintf(name, DWX_NAME_MAX + 1, L"_____COPY_L%05u", next);
      found = FindByName(name) == nullptr;
    }
    if (!found) return;  // every number taken: the rest keep their temporary names
    gStore.Unlink(r);
    StrCpy(r->name, name);
    gStore.LinkAfter(r, NamePredecessor(r));
    r = gStore.head;  // the order changed: start again from the head
  }
}

}  // namespace

int ExportDwx(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextProgress));
  int rc = PutCopyLine(L"DWX_A");
  std::vector<wchar_t> text(COND_LINE_MAX);
  for (const DwxRec* r = gStore.head; r && !rc; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    rc = PutCopyLine(ListFmt(L"%x,%x,%i,%x,%x", (unsigned)r->x, (unsigned)r->y, (int)r->z, (unsigned)r->mask,
                             (unsigned)r->value).c_str());
    text[0] = 0;
    if (!r->items.empty()) LinCondToText(text.data(), COND_LINE_MAX, r->items.data(), 0, 0, (int)r->items.size());
    if (!rc) rc = PutCopyLineFlat(text.data());
  }
  return rc ? rc : PutCopyLine(L"DWX_E");
}

int ImportDwx(int dx, int dy, int dz) {
  FileProgressText(GetText(kTextProgress));
  wchar_t line[kLine + 1];
  int rc = GetPasteLine(kLine + 1, line);
  if (rc != 0 && rc != 1) return 4;
  std::vector<wchar_t> text(COND_LINE_MAX);
  std::vector<uint32_t> items(LINCOND_MAX);
  int result = 0;
  for (unsigned n = 0;; n++) {
    if (GetPasteLine(kLine + 1, line) != 0) {
      result = 4;
      break;
    }
    unsigned ux = 0, uy = 0, mask = 0, value = 0;
    int z = 0;
    if (ScanRecordNumbers(line, L"%x,%x,%i,%x,%x", &ux, &uy, &z, &mask, &value) != 5) {
      if (wcscmp(line, L"DWX_E") != 0) result = 4;
      break;
    }
    const int64_t x = (int64_t)ux + dx, y = (int64_t)uy + dy, nz = (int64_t)z + dz;
    wchar_t name[DWX_NAME_MAX + 1];
    swprintf(name, DWX_NAME_MAX + 1, L"%ls%05u", kTempPrefix, n % 100000);
    bool created = CellInPasteBox(x, y, nz) && CreateDwxChecked((int)x, (int)y, (int)nz, (int32_t)value, mask, name) == 0;
    if (!created) {
      if (CellInPasteBox(x, y, nz)) ClrNetz((int)x, (int)y, (int)nz);
      result |= 1;
    }
    // The condition line is read for a point that was not made too, so it is never taken for a record.
    if (GetPasteLine(COND_LINE_MAX, text.data()) != 0) {
      result = 4;
      break;
    }
    // A point not made cannot take its list either, which is reported too; the store is not asked, as an
    // older point may still stand at the cell.
    int len = ParseLinCondQuiet(text.data(), LCK_DWX, items.data());
    if (len < 0) result |= 2;
    else if (len > 0 && (!created || DwxSetItems((int)x, (int)y, (int)nz, items.data(), len))) result |= 2;
  }
  // Also after a damaged section, so that no point keeps a temporary name.
  NamePastedPoints();
  return result;
}

//--- Block hooks

int MoveDwxBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  gStore.MoveBox(x1, y1, z1, x2, y2, z2, dx, dy, dz);
  return 0;
}

int StretchDwxBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  gStore.StretchBox(x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen);
  return 0;
}

int DelDwxBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  gStore.DelBox(x1, y1, z1, x2, y2, z2, FreeRec);
  return 0;
}

//--- List

int ListDwx(int info) {
  int rc = ListPut(ListCounted(9600, (unsigned)gStore.count));
  if (!rc) rc = FileWriteRule();
  for (const DwxRec* r = gStore.head; r && !rc; r = r->next) {
    rc = ListPutText(9520);
    if (!rc) rc = ListPut(r->name);
    if (!rc) rc = ListPut(ListFmt(L"%ls %5i,%5i,%+i\r\n", GetText(9521), r->x, r->y, r->z));
    if (!rc && info) rc = WriteInfoToList(r->x, r->y, r->z);
    if (!rc) rc = ListPutText(9523);
    if (!rc) rc = r->items.empty() ? ListPutText(9524) : WriteLinCondText(r->items.data(), (int)r->items.size());
    if (!rc) rc = FileWriteRule();
  }
  return rc;
}
