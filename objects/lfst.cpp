/** @file lfst.cpp Slow-speed spots: the store, the train query, the form replacement, the chunk and the line hooks. */
#include "objects/lfst.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "network/cellhash.h"
#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/listout.h"
#include "network/netz.h"
#include "objects/info.h"
#include "objects/oldfile.h"
#include "objects/symclass.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numscan.h"
#include "platform/text.h"
#include "platform/str.h"
#include "network/dispflags.h"
#include "network/edflags.h"

namespace {

// One slow-speed spot. CreateLfstAfter makes it and links it into the store. When LFSTF_SINGLE is
// set, all 30 values hold the same number, so readers may take tab[0][0] alone and the chunk
// stores just that one.
struct LfstRec {
  LfstRec* next;
  LfstRec* nextBucket;
  int32_t x, y, z;
  uint32_t flags;
  // The first index picks the table, the second is the train category less one, so category 3 of
  // table B is tab[1][2].
  int32_t tab[3][LFST_CATS];  // A, B, C
  // Line condition list. It is filled only when a flag of kCondFlags is set, because the chunk
  // writes it only then.
  std::vector<uint32_t> cond;
  // Bit mask of directions, bit n for direction n. It must fit in 16 bits, the width the chunk
  // gives it.
  uint32_t dirs;
  int32_t form;
};

const uint32_t kTag = ChunkTag('L', 'F', 'S', 'T');
// Either flag gives the condition list a meaning. The chunk and the block text both test this mask
// to decide whether a list follows a record, so writer and reader must use the same one.
const uint32_t kCondFlags = LFSTF_SELECT | LFSTF_EXEMPT;

// Owns the spots. Find looks them up by cell, while the walks over head and next see them in list
// order, which is also the order they are saved in.
CellHash<LfstRec> gStore;

void FreeRec(LfstRec* r) { delete r; }

// Unlinks before freeing, because unlinking still needs the record, and marks the layout as
// modified.
void Remove(LfstRec* r) {
  gStore.Unlink(r);
  FreeRec(r);
  SetModified();
}

// False also when the code is no slow-speed symbol at all, so callers need no separate symbol
// test.
bool InRange(uint32_t code, int32_t form) {
  int lo, hi;
  return IsLfstSym(code, &lo, &hi) && form >= lo && form <= hi;
}

}  // namespace

//--- Protocol steps

int LfstInit() {
  LfstClear();
  return 0;
}

void LfstExit() { LfstClear(); }

void LfstClear() {
  gStore.Clear(FreeRec);
}

//--- Store

int GetLfstCount() { return gStore.count; }

int IsLfstSym(uint32_t code, int* lo, int* hi) {
  const uint32_t plain = code & ~0x4000u;
  if (!IsKindSym(code, 176, 183)) return 0;
  int l = 0, h = 17;
  if (plain > 6143) h = 3;
  else if (plain >= 4096) l = 4;
  if (lo) *lo = l;
  if (hi) *hi = h;
  return 1;
}

int HasLfst(int x, int y, int z) { return gStore.Find(x, y, z) ? 1 : 0; }

// Returns the flags, or -1 without a spot. Every output may be null, so a caller can ask for
// condLen first and then pass a buffer. The whole list is copied with no limit given, so cond must
// have room for condLen words. first gets the value of table A for category 1.
int GetLfst(int x, int y, int z, int* condLen, uint32_t* cond, int32_t* first, uint32_t* dirs) {
  const LfstRec* r = gStore.Find(x, y, z);
  if (!r) return -1;
  if (condLen) *condLen = (int)r->cond.size();
  if (cond && !r->cond.empty()) memcpy(cond, r->cond.data(), r->cond.size() * sizeof(uint32_t));
  if (first) *first = r->tab[0][0];
  if (dirs) *dirs = r->dirs;
  return (int)r->flags;
}

int GetLfstTab(int x, int y, int z, int32_t tab[3][LFST_CATS]) {
  const LfstRec* r = gStore.Find(x, y, z);
  if (!r) return 1;
  for (int k = 0; k < 3; k++)
    for (int c = 0; c < LFST_CATS; c++) tab[k][c] = (r->flags & LFSTF_SINGLE) ? r->tab[0][0] : r->tab[k][c];
  return 0;
}

int GetLfstKind(int x, int y, int z, int trueForm) {
  const LfstRec* r = gStore.Find(x, y, z);
  if (!r) return 0;
  // With the alternative sign only the lowest bit of the form survives: form 5 is reported as 101,
  // form 4 as 100. trueForm, or the display switch read by GetShowLfst, brings back the real form.
  if ((r->flags & LFSTF_ALT_SIGN) && !trueForm && !GetShowLfst()) return 100 + (r->form & 1);
  return r->form;
}

int SetLfstKind(int x, int y, int z, int form) {
  LfstRec* r = gStore.Find(x, y, z);
  if (!r) return 1;
  r->form = form;
  return 0;
}

namespace {

// CreateLfst linking the record after `after` (null: at the head); the loader keeps the file's order.
int CreateLfstAfter(LfstRec* after, int x, int y, int z, int condLen, const uint32_t* cond, int32_t form,
                    uint32_t dirs, uint32_t flags, const int32_t* tabC, const int32_t* tabB, const int32_t* tabA) {
  // The file keeps 16 bits of directions: a spot with more is not made, so that every spot saves.
  if (gStore.count >= LFST_MAX || condLen > LINCOND_MAX || dirs > 0xFFFF) return 1;
  const bool single = (flags & LFSTF_SINGLE) != 0;
  // Table A is needed in any case. With LFSTF_SINGLE only its first value is read, so B and C may
  // then be null.
  if (!tabA || (!single && (!tabB || !tabC))) return 1;
  LfstRec* r = new (std::nothrow) LfstRec{};
  if (!r) return 1;
  // A list is kept only where a flag gives it a meaning, so that the chunk stores every list it holds.
  if (condLen > 0 && cond && (flags & kCondFlags)) {
    // assign can throw when memory runs out. The record is not linked yet, so deleting it here is
    // enough and the store stays as it was.
    try {
      r->cond.assign(cond, cond + condLen);
    } catch (...) {
      delete r;
      return 1;
    }
  }
  r->x = x, r->y = y, r->z = z;
  r->form = form;
  r->dirs = dirs;
  const int32_t* given[3] = {tabA, tabB, tabC};
  // The flag LFSTF_SINGLE is derived from the values and not just taken over: three full tables
  // that all hold 40000 get the flag, and tables with one differing value lose it. Saving and the
  // train query rely on this.
  bool same = true;
  for (int t = 0; t < 3; t++)
    for (int i = 0; i < LFST_CATS; i++) {
      r->tab[t][i] = single ? tabA[0] : given[t][i];
      same = same && r->tab[t][i] == tabA[0];
    }
  r->flags = same ? flags | LFSTF_SINGLE : flags & ~LFSTF_SINGLE;
  gStore.LinkAfter(r, after);
  return 0;
}

// Whether a spot is written so that the reader takes it back as it is: its rules, the file's widths, and
// the flags that choose what is written (one value for all, a list only with its flag).
int CheckLfstSaved(const LfstRec* r) {
  // Checked in the order position, directions, values, list; the first failure gives the code.
  if (int rc = CheckXYZ(r->x, r->y, r->z)) return rc;
  if (r->dirs > 0xFFFF) return 3;
  // Only tab[0][0] is written for a single-value spot, so a differing value elsewhere would be
  // lost in the file.
  if (r->flags & LFSTF_SINGLE)
    for (int t = 0; t < 3; t++)
      for (int i = 0; i < LFST_CATS; i++)
        if (r->tab[t][i] != r->tab[0][0]) return 3;
  // Without a condition flag the list is not written, so a list that is still there counts as an
  // error.
  if (!(r->flags & kCondFlags)) return r->cond.empty() ? 0 : 3;
  return CheckStoredLinCond(r->cond.data(), r->cond.size());
}

}  // namespace

int CheckLfstRecords(int* rec) { return gStore.CheckAll(LFST_MAX, CheckLfstSaved, rec); }

int CreateLfst(int x, int y, int z, int condLen, const uint32_t* cond, int32_t form, uint32_t dirs, uint32_t flags,
               const int32_t* tabC, const int32_t* tabB, const int32_t* tabA) {
  return CreateLfstAfter(nullptr, x, y, z, condLen, cond, form, dirs, flags, tabC, tabB, tabA);
}

// The old spot is removed before the new one is made, so after a result of 1 the cell has no spot.
int SetLfst(int x, int y, int z, int condLen, const uint32_t* cond, int32_t form, uint32_t dirs, uint32_t flags,
            const int32_t* tabC, const int32_t* tabB, const int32_t* tabA) {
  if (LfstRec* old = gStore.Find(x, y, z)) Remove(old);
  int rc = CreateLfst(x, y, z, condLen, cond, form, dirs, flags, tabC, tabB, tabA);
  if (rc == 0) SetModified();
  return rc;
}

int DelLfst(int x, int y, int z) {
  LfstRec* r = gStore.Find(x, y, z);
  if (!r) return 1;
  Remove(r);
  return 0;
}

// Returns the number of changed spots, or -1 for a code above 0x3907 when no class mask is given.
// With classMask 0 the symbol group of code and its mirror group choose the cells; otherwise the
// class mask does.
int ReplaceLfstForms(int x1, int y1, int z1, int x2, int y2, int z2, int exact, uint32_t dirMask, uint32_t code,
                     uint32_t classMask, int32_t fromForm, int32_t toForm) {
  uint32_t g1 = 0, g2 = 0;
  if (classMask == 0) {
    if (code > 0x3907) return -1;
    g1 = code & ~0x1FFu;
    g2 = SymMirrorGroup(g1);
  }
  int32_t from[2], to[2];
  int pairs = 1;
  if (exact) {
    from[0] = fromForm, to[0] = toForm;
  } else {
    // Without exact, the even and odd forms of a pair are replaced together and keep their lowest
    // bit: from 4 to 6 turns 4 into 6 and 5 into 7.
    from[0] = fromForm & ~1, to[0] = toForm & ~1;
    from[1] = fromForm | 1, to[1] = toForm | 1;
    pairs = 2;
  }
  int changed = 0;
  for (LfstRec* r = gStore.head; r; r = r->next) {
    // k is the index of the matching source form and then selects the target in to[]; k equal to
    // pairs means that none matched.
    int k = 0;
    while (k < pairs && r->form != from[k]) k++;
    if (k == pairs || !InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    const uint32_t cell = GetCellCode(r->x, r->y, r->z);
    // Both the present and the new form must be in the range of the cell's own symbol, so a
    // replacement cannot give a symbol a form it does not have. A spot that already has the target
    // form is not counted.
    if (!SymReplaceMatch(cell, dirMask, classMask, g1, g2) || !InRange(cell, r->form) || !InRange(cell, to[k]) || r->form == to[k]) continue;
    r->form = to[k];
    changed++;
  }
  return changed;
}

//--- Simulation

int32_t CheckLfstForZug(int x, int y, int z, uint32_t dir, const LfstZug* t) {
  const LfstRec* r = gStore.Find(x, y, z);
  if (!r) return -1;
  if (!(dir & r->dirs)) return -2;
  // Without line data or with number 0 the conditions are not examined and the spot applies.
  // Otherwise LFSTF_EXEMPT rules out trains that match the list and LFSTF_SELECT those that do
  // not.
  if (t->lin && t->number && (r->flags & kCondFlags)) {
    const int match = FindLinCond(r->cond.data(), (int)r->cond.size(), t->lin, nullptr, t->fzgFlags, t->length,
                                  t->count, t->state, t->stateB, t->category, t->kind, t->number);
    if ((match == 1 && (r->flags & LFSTF_EXEMPT)) || (match != 1 && (r->flags & LFSTF_SELECT))) return -3;
  }
  // A category outside 1..10 would index past the tables: it reads as category 1.
  const int cat = t->category >= 1 && t->category <= LFST_CATS ? (int)t->category - 1 : 0;
  // The state comes before the kind, and two bits must be set together: with LFSTF_C_DEPART a
  // state of 0x8400 takes table C, while 0x0400 alone goes on to the choice by kind.
  const uint32_t s = t->state;
  if (((r->flags & LFSTF_C_DEPART) && (s & 0x0400) && (s & 0x8000)) ||
      ((r->flags & LFSTF_C_DEPOT) && (s & 0x0001) && (s & 0x8000)))
    return r->tab[2][cat];
  if (r->flags & LFSTF_SINGLE) return r->tab[0][0];
  if (t->kind == 2) return r->tab[1][cat];
  if (t->kind == 3) return r->tab[2][cat];
  return r->tab[0][cat];
}

//--- Layout file

int SaveLfst() {
  int rc;
  if ((rc = WriteChunkHead(kTag, (uint32_t)gStore.count))) return rc;
  for (const LfstRec* r = gStore.head; r; r = r->next) {
    if ((rc = WriteXYZ(r->x, r->y, r->z)) || (rc = FileWriteU32(r->flags))) return rc;
    const int values = (r->flags & LFSTF_SINGLE) ? 1 : 3 * LFST_CATS;
    // The tables go out one after the other, A, B, C: i = 13 is tab[1][3], category 4 of table B.
    for (int i = 0; i < values; i++)
      if ((rc = FileWriteU32((uint32_t)r->tab[i / LFST_CATS][i % LFST_CATS]))) return rc;
    if ((rc = FileWriteU16((uint16_t)r->dirs)) || (rc = FileWriteU32((uint32_t)r->form))) return rc;
    if (!(r->flags & kCondFlags)) continue;
    if ((rc = FileWriteU32((uint32_t)r->cond.size()))) return rc;
    for (uint32_t w : r->cond)
      if ((rc = FileWriteU32(w))) return rc;
  }
  return 0;
}

namespace {

/**
 * The values, flags and direction mask of a spot in the forms before 0x3835: seven values (A1 = A2,
 * A3 = A4, A5, A6 = A7, A8..A10, all of B, all of C), u16 in whole units before 0x3806; up to 0x3752 a
 * non-zero first word is the single value of a spot that stores nothing else.
 */
int ReadLfst16(uint16_t fv, uint32_t* v, uint32_t* flags, uint32_t* dirs) {
  int rc;
  uint32_t seven[7], scale = fv < NV_LFST_U32 ? 1000 : 1;
  *dirs = 0;
  // These versions have no direction word, so dirs stays 0 and LoadLfst takes the direction from
  // the cell. A first word of 40 gives 40000 in all 30 values; a first word of 0 means that the
  // seven values follow.
  if (fv < NV_LFST_DIRS) {
    uint16_t w;
    if ((rc = FileReadU16(&w))) return rc;
    if (w) {
      for (int i = 0; i < 3 * LFST_CATS; i++) v[i] = w * 1000u;
      *flags = LFSTF_SINGLE;
      return 0;
    }
  }
  for (uint32_t& s : seven) {
    if (fv < NV_LFST_U32) {
      uint16_t u;
      if ((rc = FileReadU16(&u))) return rc;
      s = u;
    } else if ((rc = FileReadU32(&s))) {
      return rc;
    }
    s *= scale;
  }
  // Maps each category to one of the first five stored values, so categories 8, 9 and 10 all take
  // seven[4]. seven[5] fills table B and seven[6] table C.
  static const int kFromSeven[LFST_CATS] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 4};
  for (int i = 0; i < LFST_CATS; i++) {
    v[i] = seven[kFromSeven[i]];
    v[LFST_CATS + i] = seven[5];
    v[2 * LFST_CATS + i] = seven[6];
  }
  uint16_t f, d = 0;
  if ((rc = FileReadU16(&f))) return rc;
  if (fv >= NV_LFST_DIRS && (rc = FileReadU16(&d))) return rc;
  *flags = f & LFSTF_C_DEPART ? f | LFSTF_C_DEPOT : f;  // one bit stood for both states
  *dirs = d;
  return 0;
}

}  // namespace

// The cells must be loaded before this runs, since old records take their form, and records
// without directions their mask, from the cell's symbol.
int LoadLfst(uint16_t fv) {
  LfstClear();
  uint32_t count;
  int rc = ReadObjChunkHead(fv, kTag, 0x464C /* "LF" */, NV_LFST_COUNT32, LFST_MAX, &count);
  if (rc) return rc;
  // In the versions 0x3863 and 0x3864, and in those before 0x3862, the flags follow the values, so
  // all 30 values are read there even for a single-value spot.
  const bool flagsFirst = fv == 0x3862 || fv >= 0x3865;
  static uint32_t cond[LINCOND_MAX];
  for (uint32_t k = 0; k < count; k++) {
    int x, y, z;
    uint32_t flags = 0, v[3 * LFST_CATS], dirs = 0;
    if ((rc = ReadXYZ(&x, &y, &z, fv))) return rc;
    if (fv < NV_U32_TAGS) {
      if ((rc = ReadLfst16(fv, v, &flags, &dirs))) return rc;
    } else {
      if (flagsFirst && (rc = FileReadU32(&flags))) return rc;
      const int values = flagsFirst && (flags & LFSTF_SINGLE) ? 1 : 3 * LFST_CATS;
      for (int i = 0; i < values; i++)
        if ((rc = FileReadU32(&v[i]))) return rc;
      // Fills up the tables from the one stored value, so that the code below sees 30 values in
      // every case.
      for (int i = values; i < 3 * LFST_CATS; i++) v[i] = v[0];
      if (!flagsFirst && (rc = FileReadU32(&flags))) return rc;
      uint16_t d;
      if ((rc = FileReadU16(&d))) return rc;
      dirs = d;
    }
    int32_t form;
    if (fv >= NV_OBJ_FORMS) {
      uint32_t f;
      if ((rc = FileReadU32(&f))) return rc;
      form = (int32_t)f;
    } else {
      form = ConvLfstCell(x, y, 0);  // negative: no slow-speed symbol there, the spot is not kept
    }
    uint32_t n = 0;
    if (flags & kCondFlags) {
      if ((rc = FileReadU32(&n))) return rc;
      if (n > (uint32_t)LINCOND_MAX) return 3;  // refused before reading past the list
      for (uint32_t i = 0; i < n; i++)
        if ((rc = FileReadU32(&cond[i]))) return rc;
    }
    // Skipped only now, after the list has been read, so that the stream stands at the start of
    // the next record.
    if (form < 0) continue;
    int len = (int)n;
    if (len > 0 && fv < NV_LINCOND_REPEAT) len = UpgradeLinCondTimes(cond, len, 0);
    if (len < 0) return 4;
    if ((rc = CheckStoredLinCond(cond, (size_t)len))) return rc;
    // A spot without directions gets the one of its symbol, from the low three bits of the cell
    // code: a code ending in 178 gives bit 2, mask 4.
    uint32_t mask = dirs ? dirs : 1u << (GetCellCode(x, y, z) & 7);
    // v holds A, B and C in a row, ten values each, while the create call takes them as C, B, A;
    // hence the offsets 20, 10 and 0.
    const int32_t* t = reinterpret_cast<const int32_t*>(v);
    if (CreateLfstAfter(gStore.tail, x, y, z, len, cond, form, mask, flags, t + 2 * LFST_CATS, t + LFST_CATS, t))
      return 4;
  }
  return 0;
}

//--- Old layouts

int ConvLfstCell(int x, int y, int create) {
  OldCell c;
  if (ReadOldCell(x, y, &c)) return -2;
  const uint32_t l = c.code & 0x1FF, plain = c.code & ~0x4000u;
  // Only element codes: a graphic symbol whose low bits look alike is no slow-speed spot.
  if (c.code > 0x7907 || plain >= 0x3200) return -1;
  if (create ? l < 184 || l > 191 : l < 176 || l > 183) return -1;
  // Symbol 186 in a code below 0x1C00 gives form 6; from 0x1C00 on it gives 2. Symbols up to 183
  // give 4 or 0.
  int form = l > 183 ? 6 : 4;
  if (plain >= 0x1C00) form -= 4;
  // Keeps the group and the low three bits and moves the symbol into 176..183, so 186 becomes 178.
  // A symbol already in that range keeps its code.
  const CellCode code = (CellCode)((c.code & ~0x1FFu) | (176 + (l & 7)));
  WriteOldCell(x, y, c, code);
  if (!create) return form;
  static const int32_t kZero[LFST_CATS] = {};
  if (SetLfst(x, y, 0, 0, nullptr, form, 1u << (code & 7), 0, kZero, kZero, kZero)) return -3;
  return form;
}

int ReplLafa() {
  int converted = 0;
  // Cells that hold no such symbol are passed over. Only a spot that could not be stored (-3)
  // stops the walk, and the result is then -1 instead of the count.
  const bool done = WalkGroundCells([&converted](int x, int y) {
    const int rc = ConvLfstCell(x, y, 1);
    if (rc >= 0) converted++;
    return rc != -3;
  });
  return done ? converted : -1;
}

//--- Line hooks

int FindNextLfstByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y,
                     int* z) {
  if (lin == 0) return 0;
  const LfstRec* r = gStore.NextNaming(x1, y1, z1, x2, y2, z2, [lin](const LfstRec* p) {
    return LinCondHasLin(p->cond.data(), (int)p->cond.size(), (uint32_t)lin) == 1;
  });
  if (!r) return 0;
  // Spots have no name of their own, so the caller gets an empty one.
  if (name) name[0] = 0;
  gStore.CellOut(r, x, y, z);
  return 1;
}

// Adds to counters without clearing them first, so the caller sets their start values. One spot
// adds at most 1 per entry of lins, however often its list names that line.
int CountLfstLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counters) return -1;
  for (const LfstRec* r = gStore.head; r; r = r->next) {
    if (r->cond.empty() || !InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    for (int i = 0; i < n; i++)
      if (LinCondHasLin(r->cond.data(), (int)r->cond.size(), (uint32_t)lins[i])) counters[i]++;
  }
  return 0;
}

int CopyLfstLin(int srcLin, int newLin) {
  int result = 0;
  for (LfstRec* r = gStore.head; r; r = r->next) result |= CopyLinInList(r->cond, srcLin, newLin);
  return result;
}

// A spot whose list becomes empty loses both condition flags as well. It then applies to every
// train, as CheckLfstForZug examines conditions only when a flag is set.
void DelLfstLins(int lin) {
  for (LfstRec* r = gStore.head; r; r = r->next) {
    if (r->cond.empty()) continue;
    int n = LinCondDelLin(r->cond.data(), (int)r->cond.size(), (uint32_t)lin, 0);
    // Shrinks the list only when the returned length is plausible, so a negative result leaves it
    // at its old length.
    if (n >= 0 && n <= (int)r->cond.size()) r->cond.resize((size_t)n);
    if (r->cond.empty()) {
      // Swapping with an empty vector gives the memory back, which resize alone does not do.
      std::vector<uint32_t>().swap(r->cond);
      r->flags &= ~kCondFlags;
    }
  }
}

//--- Block text

namespace {

const TextId kTextProgress = 7300;
// The record line: six fields and ten groups of three hexadecimal numbers, at most 335 characters.
const int kLine = 400;

}  // namespace

int ExportLfst(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextProgress));
  int rc = PutCopyLine(L"LFST_A");
  std::vector<wchar_t> text(COND_LINE_MAX);
  for (const LfstRec* r = gStore.head; r && !rc; r = r->next) {
    if (!InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) continue;
    std::wstring line = ListFmt(L"%x,%x,%i,%x,%x,%x", (unsigned)r->x, (unsigned)r->y, (int)r->z, (unsigned)r->flags,
                                (unsigned)r->dirs, (unsigned)r->form);
    // Here the values are grouped by category as A, B, C, unlike in the chunk. All 30 are written
    // even for a single-value spot.
    for (int i = 0; i < LFST_CATS; i++)
      line += ListFmt(L" %x,%x,%x", (unsigned)r->tab[0][i], (unsigned)r->tab[1][i], (unsigned)r->tab[2][i]);
    rc = PutCopyLine(line.c_str());
    if (!rc && (r->flags & kCondFlags)) {
      // With a condition flag but no list an empty line is still written, because ImportLfst reads
      // a second line whenever such a flag is set.
      text[0] = 0;
      if (!r->cond.empty()) LinCondToText(text.data(), COND_LINE_MAX, r->cond.data(), 0, 0, (int)r->cond.size());
      rc = PutCopyLineFlat(text.data());
    }
  }
  return rc ? rc : PutCopyLine(L"LFST_E");
}

int ImportLfst(int dx, int dy, int dz) {
  FileProgressText(GetText(kTextProgress));
  wchar_t line[kLine + 1];
  int rc = GetPasteLine(kLine + 1, line);
  if (rc != 0 && rc != 1) return 2;
  std::vector<wchar_t> text(COND_LINE_MAX);
  std::vector<uint32_t> cond(LINCOND_MAX);
  int result = 0;
  for (;;) {
    if (GetPasteLine(kLine + 1, line) != 0) return 2;
    unsigned ux = 0, uy = 0, flags = 0, dirs = 0, form = 0;
    int z = 0, used = 0;
    // The first line without six leading numbers ends the loop; the test after it demands that
    // this is the end mark, otherwise the result is 2. used is the offset where the value groups
    // begin.
    if (ScanRecordNumbers(line, L"%x,%x,%i,%x,%x,%x%n", &ux, &uy, &z, &flags, &dirs, &form, &used) != 6) break;
    int32_t tab[3][LFST_CATS];
    const wchar_t* at = line + used;
    for (int i = 0; i < LFST_CATS; i++) {
      // Each group is found by the blank before it, so a line with fewer than ten groups is a
      // format error.
      at = wcschr(at, L' ');
      unsigned a, b, c;
      if (!at || ScanRecordNumbers(++at, L"%x,%x,%x", &a, &b, &c) != 3) return 2;
      tab[0][i] = (int32_t)a, tab[1][i] = (int32_t)b, tab[2][i] = (int32_t)c;
    }
    int len = 0;
    if (flags & kCondFlags) {
      if (GetPasteLine(COND_LINE_MAX, text.data()) != 0) return 2;
      len = ParseLinCondQuiet(text.data(), LCK_PLAIN, cond.data());
      // A condition text that yields no list does not reject the spot: it is pasted without
      // condition flags and so without a limit to certain lines.
      if (len < 1) {
        len = 0;
        flags &= ~kCondFlags;
      }
    }
    // Added in 64 bits so that a large number cannot wrap back into the layout: FFFFFFFF with dx 1
    // gives 4294967296 and not 0. The condition line has been read by now, so skipping the record
    // keeps the lines in step.
    const int64_t x = (int64_t)ux + dx, y = (int64_t)uy + dy, nz = (int64_t)z + dz;
    if (!CellInPasteBox(x, y, nz)) {
      result = 1;
      continue;
    }
    // One spot per cell: a pasted spot replaces the one there.
    if (LfstRec* old = gStore.Find((int)x, (int)y, (int)nz)) Remove(old);
    if (CreateLfst((int)x, (int)y, (int)nz, len, cond.data(), (int32_t)form, dirs, flags, tab[2], tab[1], tab[0])) {
      ClrNetz((int)x, (int)y, (int)nz);  // the pasted symbol goes with its spot
      result = 1;
    }
  }
  return wcscmp(line, L"LFST_E") == 0 ? result : 2;
}

//--- Block hooks

int MoveLfstBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  gStore.MoveBox(x1, y1, z1, x2, y2, z2, dx, dy, dz);
  return 0;
}

int StretchLfstBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  gStore.StretchBox(x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen);
  return 0;
}

int DelLfstBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  // The layout is marked as modified per deleted spot, so a box without spots does not mark it.
  gStore.DelBox(x1, y1, z1, x2, y2, z2, [](LfstRec* r) {
    FreeRec(r);
    SetModified();
  });
  return 0;
}

//--- List

int ListLfst(int info) {
  // single, zero and tables exclude each other and add up to the number of spots; alt is counted
  // independently of them.
  unsigned single = 0, zero = 0, tables = 0, alt = 0;
  for (const LfstRec* r = gStore.head; r; r = r->next) {
    if (!(r->flags & LFSTF_SINGLE)) tables++;
    else if (r->tab[0][0]) single++;
    else zero++;
    if (r->flags & LFSTF_ALT_SIGN) alt++;
  }
  int rc = ListPutText(7400);
  if (!rc) rc = ListPut(ListCounted(7401, (unsigned)gStore.count));
  if (!rc) rc = ListPut(ListCounted(7402, single));
  if (!rc) rc = ListPut(ListCounted(7403, zero));
  if (!rc) rc = ListPut(ListCounted(7404, tables));
  if (!rc) rc = ListPut(ListCounted(7407, alt));
  if (!rc) rc = FileWriteRule();
  for (const LfstRec* r = gStore.head; r && !rc; r = r->next) {
    rc = ListPutText(7440);
    if (!rc) rc = ListPut(ListFmt(L"%ls %5i,%5i,%+i", GetText(7441), r->x, r->y, r->z));
    if (!rc && (r->flags & LFSTF_ALT_SIGN)) rc = ListPutText(7442);
    if (!rc) rc = FileWriteNL();
    if (rc) break;
    if (!r->cond.empty()) {
      // Reached only with a list, and a list implies a condition flag; when LFSTF_SELECT is not
      // set, the spot exempts the trains listed.
      rc = ListPutText(r->flags & LFSTF_SELECT ? 7445 : 7446);
      if (!rc) rc = WriteLinCondText(r->cond.data(), (int)r->cond.size());
    } else {
      rc = ListPutText(7447);
    }
    if (rc) break;
    if ((r->flags & LFSTF_SINGLE) && r->tab[0][0] == 0) {
      rc = ListPutText(7451);
    } else {
      rc = ListPutText(7452);
      if (!rc)
        rc = r->flags & LFSTF_SINGLE ? ListPut(ListFmt(L" %i%ls", r->tab[0][0] / 1000, GetText(7454)))
                                     : ListPutText(7453);
    }
    if (!rc && info) rc = WriteInfoToList(r->x, r->y, r->z);
    if (!rc) rc = FileWriteRule();
  }
  return rc;
}
