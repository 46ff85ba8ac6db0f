/** @file soundp.cpp Sound points: the store, the audibility of cells, the chunk, the text section and the hooks. */
#include "objects/soundp.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "network/cellhash.h"
#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "objects/sound.h"
#include "objects/symclass.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numscan.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/str.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "network/stretchpos.h"

namespace {

const uint32_t kTag = ChunkTag('S', 'N', 'D', 'P');
const uint16_t kFirstVersion = 0x3841;  // older files have no sound points
const TextId TEXT_SECTION = 3900;
// Length limit in characters of the section's opening, record and end lines; condition lines are
// read separately with kCondTextMax.
const int kLineMax = 250;
// A condition line holds the longest list's text: one cut at 4000 characters could not be pasted back.
const int kCondTextMax = COND_LINE_MAX - 1;
// Either flag means the point has a condition part: a word count and words in the chunk, an extra
// text line in the section. Writer and reader both decide by these bits, so flags and list must
// agree or the stream gets out of step.
const uint32_t kCondFlags = SPF_LIN_SELECT | SPF_LIN_EXEMPT;

// Owns every stored point and, through it, the point's condition list. The order matters: new
// points go in at the head, and saving walks the list backwards to undo that.
CellHash<SoundPRec> gStore;  // newest first
SoundViewFn gView = nullptr;

SoundPRec* Find(int x, int y, int z) { return gStore.Find(x, y, z); }
void Insert(SoundPRec* r) { gStore.LinkAfter(r, nullptr); }
void Unlink(SoundPRec* r) { gStore.Unlink(r); }

// Does not unlink, so the record must already be out of the store. The store also gets this
// function as its callback for records it discards.
void FreeRec(SoundPRec* r) {
  if (r->cond) MemFree(r->cond);
  MemFree(r);
}

/** Unlinks and frees the point and marks the layout modified. */
void FreeSoundP(SoundPRec* r) {
  Unlink(r);
  FreeRec(r);
  SetModified();
}

// Zero is refused because GetSoundP answers 0 for a cell without a point. Starting and ending the
// second sound exclude each other, and a repeat needs the first sound: 0x00C and 0x002 fail, 0x003
// passes. Only SetSoundP asks this; CreateSoundP takes the flag word as given.
bool FlagsValid(uint32_t f) {
  return f != 0 && (f & (SPF_SECOND | SPF_SECOND_END)) != (SPF_SECOND | SPF_SECOND_END) &&
         !((f & SPF_FIRST_REPEAT) && !(f & SPF_FIRST));
}

// Takes 64-bit values so that a shifted position can be tested before it is narrowed to the
// record's 32-bit fields.
bool OnRaster(int64_t x, int64_t y, int64_t z) {
  return x >= 0 && x <= NETZ_XY_MAX && y >= 0 && y <= NETZ_XY_MAX && z >= NETZ_Z_MIN && z <= NETZ_Z_MAX;
}

/** Takes the points in the box out and puts each back where move says; a point that cannot go is freed. */
template <class Map>
void Remap(int x1, int y1, int z1, int x2, int y2, int z2, Map move) {
  gStore.ReinsertBox(x1, y1, z1, x2, y2, z2,
                     [&](SoundPRec* r) {
                       // Set for each point handled, since it either moves or is freed.
                       SetModified();
                       int64_t x = r->x, y = r->y, z = r->z;
                       // The raster test must come before Find, whose arguments are narrowed to
                       // int. A target cell that already holds a point also refuses the newcomer,
                       // so the point found there stays and the moved one is freed.
                       if (!move(&x, &y, &z) || !OnRaster(x, y, z) || Find((int)x, (int)y, (int)z)) return false;
                       r->x = (int32_t)x;
                       r->y = (int32_t)y;
                       r->z = (int32_t)z;
                       return true;
                     },
                     FreeRec);
}

}  // namespace

//--- Protocol steps

int SoundInit() {
  SoundSlotsInit();
  return 0;
}

void SoundExit() {
  // The devices are closed inside this call, so it comes before the catalogue and range lists are
  // freed.
  SoundPClear();
  FreeSkf();
  FreeSoundRanges();
}

// Leaves the layout's modified mark alone, unlike FreeSoundP, because loading also starts with it.
void SoundPClear() {
  CloseAllSoundDevices();
  gStore.Clear(FreeRec);
}

int SaveSoundP() {
  int rc;
  if ((rc = FileWriteU32(kTag)) || (rc = FileWriteU32((uint32_t)gStore.count))) return rc;
  // Oldest first: the loader puts each point at the head, so a loaded layout keeps its order and
  // saves to the same bytes.
  std::vector<const SoundPRec*> order;
  order.reserve((size_t)gStore.count);
  for (const SoundPRec* r = gStore.head; r; r = r->next) order.push_back(r);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const SoundPRec* r = *it;
    if ((rc = WriteXYZ(r->x, r->y, r->z)) || (rc = FileWriteU32(r->flags)) || (rc = FileWriteU32(r->dirs)) ||
        (rc = FileWriteU32((uint32_t)r->form)))
      return rc;
    // The reader expects a count exactly when one of these flags is set, so a flagged point with
    // an empty list still writes a 0.
    if (!(r->flags & kCondFlags)) continue;
    if ((rc = FileWriteU32((uint32_t)r->condLen))) return rc;
    for (int i = 0; i < r->condLen; i++)
      if ((rc = FileWriteU32(r->cond[i]))) return rc;
  }
  return 0;
}

namespace {

// Whether a point is written so that the reader takes it back as it is: on the raster, and a list only
// with the flags that write it.
int CheckSoundPSaved(const SoundPRec* r) {
  if (int rc = CheckXYZ(r->x, r->y, r->z)) return rc;
  if (r->condLen < 0 || (r->condLen > 0 && !r->cond)) return 3;
  // A list without its flags would be left out of the chunk and lost, so it is reported as an
  // error.
  if (!(r->flags & kCondFlags)) return r->condLen ? 3 : 0;
  return CheckStoredLinCond(r->cond, (size_t)r->condLen);
}

}  // namespace

int CheckSoundPRecords(int* rec) {
  const int rc = gStore.CheckAll(SOUNDP_MAX, CheckSoundPSaved, rec);
  // The check counts from the newest point, while the chunk starts with the oldest. With 5 points,
  // place 0 becomes 4 and place 1 becomes 3; a place equal to the count or beyond it names no
  // point and stays.
  if (rc && *rec < gStore.count) *rec = gStore.count - 1 - *rec;  // the chunk holds the oldest first
  return rc;
}

int LoadSoundP(uint16_t fv) {
  SoundPClear();
  // The store is already empty here, so a layout from before this version ends up with no points
  // rather than the previous layout's.
  if (fv < kFirstVersion) return 0;
  uint32_t count;
  int rc = ReadChunkHead(kTag, SOUNDP_MAX, &count);
  if (rc) return rc;
  // One buffer serves all points, because CreateSoundP copies the words it is given.
  std::vector<uint32_t> cond(LINCOND_MAX);
  for (uint32_t k = 0; k < count; k++) {
    int x, y, z;
    uint32_t flags, dirs, form, n = 0;
    if ((rc = ReadXYZ(&x, &y, &z, fv))) return rc;
    if ((rc = FileReadU32(&flags)) || (rc = FileReadU32(&dirs)) || (rc = FileReadU32(&form))) return rc;
    if (flags & kCondFlags) {
      if ((rc = FileReadU32(&n))) return rc;
      if (n > (uint32_t)LINCOND_MAX) return 3;  // a damaged count is never used as a size
      for (uint32_t i = 0; i < n; i++)
        if ((rc = FileReadU32(&cond[i]))) return rc;
      int len = (int)n;
      // Older lists are converted in the buffer and may change length; a negative result means the
      // conversion failed.
      if (fv < NV_LINCOND_REPEAT && len > 0 && (len = UpgradeLinCondTimes(cond.data(), len, 0)) < 0) return 4;
      // Checked against the current version, not fv, because the list has been upgraded by now.
      if (LinCondCheck(cond.data(), len, NV_CURRENT)) return 4;
      n = (uint32_t)len;
    }
    // On this and the other error returns, points read earlier stay in the store.
    if (CreateSoundP(x, y, z, (int)n, cond.data(), (int)form, dirs, flags)) return 4;
  }
  return 0;
}

int ExportSoundP(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(TEXT_SECTION));
  int rc = PutCopyLine(L"SOUNDP_A");
  std::vector<wchar_t> text(kCondTextMax + 1);
  for (const SoundPRec* r = gStore.head; r && !rc; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    wchar_t line[96];
    // Everything is hexadecimal except the level, which can be negative: x 26, y 16, z -2, flags
    // 0x81, dirs 3, form 4 gives "1a,10,-2,81,3,4".
    _snwprintf(line, 95, L"%x,%x,%i,%x,%x,%x", (unsigned)r->x, (unsigned)r->y, (int)r->z, (unsigned)r->flags,
               (unsigned)r->dirs, (unsigned)r->form);
    // _snwprintf leaves out the terminator when the text fills the limit.
    line[95] = 0;
    rc = PutCopyLine(line);
    if (!rc && (r->flags & kCondFlags)) {
      // An empty list still produces a line, since the import reads one whenever a condition flag
      // is set.
      text[0] = 0;
      if (r->condLen > 0) LinCondToText(text.data(), kCondTextMax + 1, r->cond, 0, 0, r->condLen);
      rc = PutCopyLineFlat(text.data());
    }
  }
  return rc ? rc : PutCopyLine(L"SOUNDP_E");
}

int ImportSoundP(int dx, int dy, int dz) {
  FileProgressText(GetText(TEXT_SECTION));
  wchar_t line[kLineMax + 1];
  int rc = GetPasteLine(kLineMax + 1, line);
  if (rc != 0 && rc != 1) return 2;
  std::vector<wchar_t> text(kCondTextMax + 1);
  std::vector<uint32_t> cond(LINCOND_MAX);
  int result = 0;
  for (;;) {
    if (GetPasteLine(kLineMax + 1, line) > 1) return 2;
    unsigned ux = 0, uy = 0, flags = 0, dirs = 0, form = 0;
    int z = 0;
    // The end mark and a damaged line both leave the loop here; the comparison after the loop
    // tells them apart.
    if (ScanRecordNumbers(line, L"%x,%x,%i,%x,%x,%x", &ux, &uy, &z, &flags, &dirs, &form) != 6) break;
    int len = 0;
    bool whole = true;
    if (flags & kCondFlags) {
      // Read before the position is tested: if the point were skipped first, its condition line
      // would be taken for the next record.
      const int got = GetPasteLine(kCondTextMax + 1, text.data());
      if (got > 1) return 2;
      len = got == 0 ? ParseLinCondQuiet(text.data(), LCK_PLAIN, cond.data()) : 0;
      // A condition that does not come whole (longer than its line, or cut short by the copy, which marks the
      // cut) must not leave the point sounding for every train: the point is not pasted, and the paste warns
      // of it. Only an empty condition is no condition.
      whole = len >= 1 || (got == 0 && !text[0]);
      if (len < 1) {
        len = 0;
        flags &= ~kCondFlags;
      }
    }
    // Added in 64 bits so that a large number cannot wrap back onto the raster: ffffffff with dx 1
    // gives 4294967296, not 0.
    int64_t x = (int64_t)ux + dx, y = (int64_t)uy + dy, nz = (int64_t)z + dz;
    if (!CellInPasteBox(x, y, nz)) {
      result = 1;
      continue;
    }
    // CreateSoundP does not look for a point on the cell, so the old one has to go first. It goes
    // even when the pasted point is then refused.
    if (SoundPRec* old = Find((int)x, (int)y, (int)nz)) FreeSoundP(old);
    if (!whole || CreateSoundP((int)x, (int)y, (int)nz, len, cond.data(), (int)form, dirs, flags)) {
      result = 1;
      ClrNetz((int)x, (int)y, (int)nz);  // the pasted symbol goes with its point
    }
  }
  return wcscmp(line, L"SOUNDP_E") == 0 ? result : 2;
}

int MoveSoundPBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  Remap(x1, y1, z1, x2, y2, z2, [&](int64_t* x, int64_t* y, int64_t* z) {
    *x += dx;
    *y += dy;
    *z += dz;
    return true;
  });
  return 0;
}

int StretchSoundPBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  Remap(x1, y1, z1, x2, y2, z2, [&](int64_t* x, int64_t* y, int64_t* z) {
    int nx = (int)*x, ny = (int)*y;
    // The results come back through ny and nx, y before x, and the level is left unchanged.
    StretchCellPos(x1, y1, (int)*x, &ny, &nx, yDen, yNum, xDen, xNum, (int)*z, (int)*y);
    *x = nx;
    *y = ny;
    return true;
  });
  return 0;
}

int DelSoundPBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  // Refusing every position makes Remap free each point in the box.
  Remap(x1, y1, z1, x2, y2, z2, [](int64_t*, int64_t*, int64_t*) { return false; });
  return 0;
}

int FindNextSoundPByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y,
                        int* z) {
  if (lin == 0) return 0;
  const SoundPRec* r = gStore.NextNaming(x1, y1, z1, x2, y2, z2, [lin](const SoundPRec* p) {
    return p->condLen >= 1 && LinCondHasLin(p->cond, p->condLen, (uint32_t)lin);
  });
  if (!r) return 0;
  if (name) name[0] = 0;
  gStore.CellOut(r, x, y, z);
  return 1;
}

// Adds to the counters without resetting them, so the caller sets their start values. A point
// counts once per entry of lins, however often its list names that line.
int CountSoundPLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counters) return -1;
  for (const SoundPRec* r = gStore.head; r; r = r->next) {
    if (r->condLen < 1 || !InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    for (int i = 0; i < n; i++)
      if (LinCondHasLin(r->cond, r->condLen, (uint32_t)lins[i])) counters[i]++;
  }
  return 0;
}

void DelSoundPLins(int lin) {
  for (SoundPRec* r = gStore.head; r; r = r->next) {
    if (r->condLen < 1) continue;
    // Shortens the list in its own memory; an unchanged length means the line was not in it. The
    // block is not shrunk, so condLen alone tells how many words are in use.
    int len = LinCondDelLin(r->cond, r->condLen, (uint32_t)lin, 0);
    if (len == r->condLen) continue;
    r->condLen = len > 0 ? len : 0;
    // The point itself survives losing its last line, but its condition flags must go with the
    // list.
    if (r->condLen == 0) {
      MemFree(r->cond);
      r->cond = nullptr;
      r->flags &= ~kCondFlags;
    }
    SetModified();
  }
}

int CopySoundPLin(int srcLin, int newLin) {
  std::vector<uint32_t> buf(LINCOND_MAX);
  int result = 0;
  for (SoundPRec* r = gStore.head; r; r = r->next) {
    if (r->condLen < 1) continue;
    int len = r->condLen;
    // The longer list is built in buf, so the point's own words stay intact until memory for them
    // is found. A result of -1 skips the point without counting as a failure.
    int rc = LinCondCopyLin(r->cond, r->condLen, buf.data(), &len, (uint32_t)newLin, (uint32_t)srcLin);
    if (rc != 0 && rc != -1) result = 1;
    if (rc == -1 || len <= r->condLen) continue;
    // The record takes the new pointer and length only after success; otherwise it keeps both and
    // the remaining points are still tried.
    uint32_t* grown = static_cast<uint32_t*>(MemReAlloc(r->cond, len * (int32_t)sizeof(uint32_t)));
    if (!grown) {
      result = 1;
      continue;
    }
    memcpy(grown, buf.data(), (size_t)len * sizeof(uint32_t));
    r->cond = grown;
    r->condLen = len;
    SetModified();
  }
  return result;
}

//--- Queries and edits

const SoundPRec* FindSoundP(int x, int y, int z) { return Find(x, y, z); }

uint32_t GetSoundP(int x, int y, int z, int* condLen, const uint32_t** cond, uint32_t* dirs) {
  const SoundPRec* r = Find(x, y, z);
  if (condLen) *condLen = r ? r->condLen : 0;
  if (cond) *cond = r && r->condLen > 0 ? r->cond : nullptr;
  if (dirs) *dirs = r ? r->dirs : 0;
  return r ? r->flags : 0;
}

// 0 is also a valid form, so a caller who must know whether a point exists should use FindSoundP.
int GetSoundPKind(int x, int y, int z) {
  const SoundPRec* r = Find(x, y, z);
  return r ? r->form : 0;
}

int SetSoundPKind(int x, int y, int z, int form) {
  SoundPRec* r = Find(x, y, z);
  if (!r) return 1;
  r->form = form;
  return 0;
}

int GetSoundPCount() { return gStore.count; }

int IsSoundPSym(uint32_t code, int* lo, int* hi) {
  // Bit 0x4000 is ignored for the group tests, and the low nine bits must be 128 to 135. 0x1C80
  // and 0x5C80 both pass with forms 0 to 5, while 0x2080 passes with forms 0 to 13.
  uint32_t c = code & ~0x4000u;
  if (code >= 0x7908 || c >= 0x3200 || (code & 0x1FF) < 128 || (code & 0x1FF) > 135) return 0;
  if (lo) *lo = 0;
  if (hi) *hi = c >= 7168 && c <= 8191 ? 5 : 13;
  return 1;
}

/** A new record, not yet in the store; null when memory runs out or the list is too long. */
SoundPRec* MakeSoundP(int x, int y, int z, int condLen, const uint32_t* cond, int form, uint32_t dirs, uint32_t flags) {
  if (condLen > LINCOND_MAX) return nullptr;
  SoundPRec* r = static_cast<SoundPRec*>(MemAlloc(sizeof(SoundPRec)));
  if (!r) return nullptr;
  // Zeroing leaves the list null with length 0 when none is given, which FreeRec and the length
  // tests rely on.
  memset(r, 0, sizeof *r);
  if (condLen >= 1 && cond) {
    r->cond = static_cast<uint32_t*>(MemAlloc(condLen * (int32_t)sizeof(uint32_t)));
    if (!r->cond) {
      MemFree(r);
      return nullptr;
    }
    memcpy(r->cond, cond, (size_t)condLen * sizeof(uint32_t));
    r->condLen = condLen;
  }
  r->x = x;
  r->y = y;
  r->z = z;
  r->flags = flags;
  r->dirs = dirs;
  r->form = form;
  return r;
}

// The cell must hold no point yet, as this is not tested here. The list is copied and stays the
// caller's.
int CreateSoundP(int x, int y, int z, int condLen, const uint32_t* cond, int form, uint32_t dirs, uint32_t flags) {
  if (gStore.count >= SOUNDP_MAX) return 1;
  SoundPRec* r = MakeSoundP(x, y, z, condLen, cond, form, dirs, flags);
  if (!r) return 1;
  Insert(r);
  return 0;
}

int SetSoundP(int x, int y, int z, int condLen, const uint32_t* cond, int form, uint32_t dirs, uint32_t flags) {
  if (!FlagsValid(flags)) return 2;
  SoundPRec* old = Find(x, y, z);
  // A full store still accepts a replacement, because the count does not grow.
  if (!old && gStore.count >= SOUNDP_MAX) return 1;
  // The new record is made before the old one goes: when memory runs out the point stays as it was.
  SoundPRec* r = MakeSoundP(x, y, z, condLen, cond, form, dirs, flags);
  if (!r) return 1;
  // Removed before the insert, so the cell never has two records. The replacement becomes the
  // newest point, whatever the old one's place was.
  if (old) FreeSoundP(old);
  Insert(r);
  SetModified();
  return 0;
}

int DelSoundP(int x, int y, int z) {
  SoundPRec* r = Find(x, y, z);
  if (!r) return 1;
  FreeSoundP(r);
  return 0;
}


int ReplaceSoundPForms(int x1, int y1, int z1, int x2, int y2, int z2, int exact, uint32_t dirMask, uint32_t code,
                       uint32_t classMask, int from, int to) {
  uint32_t g = 0, g2 = 0;
  // Without a class mask the code picks one symbol group and its mirror group; clearing the low
  // nine bits turns 0x1C85 into 0x1C00.
  if (!classMask) {
    if (code > 0x3907) return -1;
    g = code & ~0x1FFu;
    g2 = SymMirrorGroup(g);
  }
  // Form pairs: exactly from -> to, or both members of the even/odd pair.
  int pairs[2][2] = {{from, to}, {from, to}};
  int nPairs = 1;
  // With from 4 and to 7, the pairs become 4 to 6 and 5 to 7, so each form keeps its even or odd
  // side.
  if (!exact) {
    pairs[0][0] = from & ~1;
    pairs[0][1] = to & ~1;
    pairs[1][0] = from | 1;
    pairs[1][1] = to | 1;
    nPairs = 2;
  }
  int changed = 0;
  for (SoundPRec* r = gStore.head; r; r = r->next) {
    int p = 0;
    while (p < nPairs && r->form != pairs[p][0]) p++;
    if (p == nPairs || !InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    uint32_t c = GetCellCode(r->x, r->y, r->z);
    if (!SymReplaceMatch(c, dirMask, classMask, g, g2)) continue;
    int lo = 0, hi = -1, nf = pairs[p][1];
    // Both the old and the new form must suit the symbol on the cell: where forms end at 5, a
    // change from 5 to 7 is skipped.
    if (!IsSoundPSym(c, &lo, &hi) || r->form < lo || r->form > hi || nf < lo || nf > hi) continue;
    if (r->form == nf) continue;
    r->form = nf;
    changed++;
  }
  return changed;
}

//--- Audibility

void SetSoundViewHook(SoundViewFn fn) { HookNoteSet(__func__, fn != nullptr); gView = fn; }

int IsCellAudible(int x, int y, int z) {
  if (!gView) return 0;
  int answer = 0;
  // A direct hit returns at once, while a near one is only remembered, since a later window may
  // still show the cell.
  for (int w = 0; w < 6; w++) {
    SoundView v{};
    if (!gView(w, &v) || !v.shown || v.mode != 1 || v.level != z) continue;
    if (x >= v.ox && x <= v.ox + v.w && y >= v.oy && y <= v.oy + v.h) return 1;
    // Near means within half a view beyond each edge. For ox 100 and w 40, x from 100 to 140 is
    // inside and 80 to 160 is near, ends included.
    if (x >= v.ox - v.w / 2 && x <= v.ox + v.w + v.w / 2 && y >= v.oy - v.h / 2 && y <= v.oy + v.h + v.h / 2)
      answer = 2;
  }
  return answer;
}
