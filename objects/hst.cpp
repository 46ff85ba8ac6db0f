/** @file hst.cpp Stops: records in a list and a 256-bucket hash on x, the decision towards a train, chunk "HSTP". */
#include "objects/hst.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "objects/symclass.h"
#include "platform/chunkstream.h"
#include "platform/numtime.h"
#include "platform/str.h"
#include "sim/dispflags.h"
#include "sim/edflags.h"

namespace {

const uint32_t kTag = ChunkTag('H', 'S', 'T', 'P');
const int kBuckets = 256;

struct HstRec {
  HstRec* next = nullptr;        // module list, newest first
  HstRec* bucketNext = nullptr;  // chain of its hash bucket
  int32_t x = 0, y = 0, z = 0;
  uint32_t catMask = 0;
  uint32_t flags = 0;
  uint8_t dirs = 0;
  int32_t form = 0;
  int32_t speed = 0;
  uint32_t sigElem = 0;
  std::vector<uint32_t> cond;    // line condition (list kind 1), empty: none
  std::vector<uint16_t> choice;  // pairs value, weight
};

HstRec* gList = nullptr;
int gCount = 0;
HstRec* gBucket[kBuckets] = {};
HstRec* gRowCursor = nullptr;  // the line-rows hook's last find
int gRowBox[6] = {};

inline HstRec*& Bucket(int x) { return gBucket[x & (kBuckets - 1)]; }

bool HasCond(const HstRec* r) { return (r->flags & (HSTF_SELECT | HSTF_EXEMPT)) != 0; }

HstRec* FindHstAtPos(int x, int y, int z) {
  for (HstRec* r = Bucket(x); r; r = r->bucketNext)
    if (r->x == x && r->y == y && r->z == z) return r;
  return nullptr;
}

void LinkHst(HstRec* r) {
  r->next = gList;
  gList = r;
  r->bucketNext = Bucket(r->x);
  Bucket(r->x) = r;
  gCount++;
}

void UnlinkHst(HstRec* r) {
  for (HstRec** p = &gList; *p; p = &(*p)->next)
    if (*p == r) {
      *p = r->next;
      break;
    }
  for (HstRec** p = &Bucket(r->x); *p; p = &(*p)->bucketNext)
    if (*p == r) {
      *p = r->bucketNext;
      break;
    }
  if (gRowCursor == r) gRowCursor = nullptr;
  gCount--;
}

void DelHstRec(HstRec* r) {
  UnlinkHst(r);
  delete r;
  SetModified();
}

/** A stop built from all its fields; null when a list is over its limit or memory is short. */
HstRec* MakeHst(int x, int y, int z, int choiceCount, const uint16_t* choice, int condLen, const uint32_t* cond,
                int form, uint32_t sigElem, int32_t speed, uint32_t dirs, uint32_t flags, uint32_t catMask) {
  if (choiceCount < 0 || choiceCount > HST_CHOICE_MAX || condLen < 0 || condLen > HST_COND_MAX) return nullptr;
  HstRec* r = new (std::nothrow) HstRec;
  if (!r) return nullptr;
  r->x = x, r->y = y, r->z = z;
  r->catMask = catMask;
  r->flags = flags;
  r->dirs = (uint8_t)dirs;
  r->form = form;
  r->speed = speed;
  r->sigElem = sigElem;
  try {
    // A list is kept only where its flag says the stop has one, as the chunk stores it.
    if ((flags & (HSTF_SELECT | HSTF_EXEMPT)) && condLen > 0 && cond) r->cond.assign(cond, cond + condLen);
    if ((flags & HSTF_CHOICE) && choiceCount > 0 && choice) r->choice.assign(choice, choice + 2 * choiceCount);
  } catch (...) {
    delete r;
    return nullptr;
  }
  return r;
}

/** 0, or 1 at HST_MAX stops, a list over its limit or short memory (nothing kept). */
int CreateHst(int x, int y, int z, int choiceCount, const uint16_t* choice, int condLen, const uint32_t* cond,
              int form, uint32_t sigElem, int32_t speed, uint32_t dirs, uint32_t flags, uint32_t catMask) {
  if (gCount >= HST_MAX) return 1;
  HstRec* r = MakeHst(x, y, z, choiceCount, choice, condLen, cond, form, sigElem, speed, dirs, flags, catMask);
  if (!r) return 1;
  LinkHst(r);
  return 0;
}

// The partner of a direction bit: the opposite direction.
uint32_t PartnerDir(uint32_t b) { return (b & 0x55) ? b << 1 : b >> 1; }

// Form pairs of the replace command without the exact flag: (first, second).
void FormPair(int f, int* a, int* b) {
  *a = *b = f;
  if (f == 0 || f == 1) *a = 0, *b = 1;
  else if (f >= 2 && f <= 5) *a = f + 8, *b = f;
  else if (f >= 10 && f <= 13) *a = f, *b = f - 8;
}

bool InBox(const HstRec* r, const int* b) { return InBox3D(r->x, r->y, r->z, b[0], b[1], b[2], b[3], b[4], b[5]); }

}  // namespace

//--- Protocol steps

int HstInit() {
  HstClear();
  return 0;
}

void HstExit() { HstClear(); }

void HstClear() {
  while (gList) {
    HstRec* r = gList;
    gList = r->next;
    delete r;
  }
  gCount = 0;
  memset(gBucket, 0, sizeof gBucket);
  gRowCursor = nullptr;
}

int SaveHst() {
  int rc;
  if ((rc = FileWriteU32(kTag)) || (rc = FileWriteU32((uint32_t)gCount))) return rc;
  for (const HstRec* r = gList; r; r = r->next) {
    if ((rc = WriteXYZ(r->x, r->y, r->z)) || (rc = FileWriteU32(r->catMask)) || (rc = FileWriteU32(r->flags)) ||
        (rc = FileWriteU16(r->dirs)))
      return rc;
    if ((r->flags & HSTF_SPEED) && (rc = FileWriteU32((uint32_t)r->speed))) return rc;
    if ((rc = FileWriteU32(r->sigElem)) || (rc = FileWriteU16(0))) return rc;  // the unused name
    if (HasCond(r)) {
      if ((rc = FileWriteU32((uint32_t)r->cond.size()))) return rc;
      for (uint32_t w : r->cond)
        if ((rc = FileWriteU32(w))) return rc;
    }
    if (r->flags & HSTF_CHOICE) {
      if ((rc = FileWriteU32((uint32_t)(r->choice.size() / 2)))) return rc;
      for (uint16_t u : r->choice)
        if ((rc = FileWriteU16(u))) return rc;
    }
    if ((rc = FileWriteU32((uint32_t)r->form))) return rc;
  }
  return 0;
}

int LoadHst(uint16_t fv) {
  HstClear();
  // The older forms join with the conversion of old layout files.
  if (fv < NV_CURRENT) return 3;
  uint32_t count;
  int rc = ReadChunkHead(kTag, HST_MAX, &count);
  if (rc) return rc;
  // Read whole, then linked from the last: the list comes back in the order it was saved in.
  std::vector<HstRec*> read;
  auto drop = [&read](int code) {
    for (HstRec* r : read) delete r;
    return code;
  };
  std::vector<uint32_t> cond;
  std::vector<uint16_t> choice;
  for (uint32_t k = 0; k < count; k++) {
    int x, y, z;
    uint32_t mask, flags, speed = 0, sigElem, condLen = 0, choiceCount = 0, form;
    uint16_t dirs, unit;
    if ((rc = ReadXYZ(&x, &y, &z, fv)) || (rc = FileReadU32(&mask)) || (rc = FileReadU32(&flags)) ||
        (rc = FileReadU16(&dirs)))
      return drop(rc);
    if ((flags & HSTF_SPEED) && (rc = FileReadU32(&speed))) return drop(rc);
    if ((rc = FileReadU32(&sigElem))) return drop(rc);
    do {  // a name that is not used: skipped up to its 0 unit
      if ((rc = FileReadU16(&unit))) return drop(rc);
    } while (unit);
    cond.clear();
    if (flags & (HSTF_SELECT | HSTF_EXEMPT)) {
      if ((rc = FileReadU32(&condLen))) return drop(rc);
      if (condLen > (uint32_t)HST_COND_MAX) return drop(3);
      cond.resize(condLen);
      for (uint32_t& w : cond)
        if ((rc = FileReadU32(&w))) return drop(rc);
      if (LinCondCheck(cond.data(), (int)condLen, fv)) return drop(4);
    }
    choice.clear();
    if (flags & HSTF_CHOICE) {
      if ((rc = FileReadU32(&choiceCount))) return drop(rc);
      if (choiceCount > (uint32_t)HST_CHOICE_MAX) return drop(3);
      choice.resize(2 * choiceCount);
      for (uint16_t& u : choice)
        if ((rc = FileReadU16(&u))) return drop(rc);
    }
    if ((rc = FileReadU32(&form))) return drop(rc);
    HstRec* r = MakeHst(x, y, z, (int)choiceCount, choice.data(), (int)condLen, cond.data(), (int)form, sigElem,
                        (int32_t)speed, dirs & 0xFF, flags, mask);
    if (!r) return drop(4);
    try {
      read.push_back(r);
    } catch (...) {
      delete r;
      return drop(4);
    }
  }
  for (size_t i = read.size(); i-- > 0;) LinkHst(read[i]);
  return 0;
}

int FindNextHstByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y,
                     int* z) {
  if (name) name[0] = 0;  // stops have no name: the row shows the cell
  if (lin == 0) return 0;
  HstRec* r;
  if (x1 == -1) {
    r = gRowCursor ? gRowCursor->next : nullptr;
  } else {
    const int box[6] = {x1, y1, z1, x2, y2, z2};
    memcpy(gRowBox, box, sizeof gRowBox);
    r = gList;
  }
  for (; r; r = r->next) {
    if (!HasCond(r) || !InBox(r, gRowBox) ||
        !LinCondHasLin(r->cond.data(), (int)r->cond.size(), (uint32_t)lin))
      continue;
    gRowCursor = r;
    if (x) *x = r->x;
    if (y) *y = r->y;
    if (z) *z = r->z;
    return 1;
  }
  gRowCursor = nullptr;
  return 0;
}

int CountHstLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counters) return -1;
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  for (const HstRec* r = gList; r; r = r->next) {
    if (!HasCond(r) || !InBox(r, box)) continue;
    for (int i = 0; i < n; i++)
      if (LinCondHasLin(r->cond.data(), (int)r->cond.size(), (uint32_t)lins[i])) counters[i]++;
  }
  return 0;
}

int CopyHstLin(int srcLin, int newLin) {
  static uint32_t buf[LINCOND_MAX];
  int result = 0;
  for (HstRec* r = gList; r; r = r->next) {
    if (!HasCond(r) || r->cond.empty()) continue;
    int len = (int)r->cond.size(), newLen = len;
    int rc = LinCondCopyLin(r->cond.data(), len, buf, &newLen, (uint32_t)newLin, (uint32_t)srcLin);
    if (rc != 0 && rc != -1) result = 1;
    if (rc == -1 || newLen <= len) continue;
    try {
      r->cond.assign(buf, buf + newLen);
    } catch (...) {
      result = 1;  // the old list stays as it was
    }
  }
  return result;
}

void DelHstLins(int lin) {
  for (HstRec* r = gList; r; r = r->next) {
    if (!HasCond(r) || r->cond.empty()) continue;
    int n = LinCondDelLin(r->cond.data(), (int)r->cond.size(), (uint32_t)lin, 0);
    if (n < 0 || n > (int)r->cond.size()) continue;
    r->cond.resize((size_t)n);
    if (n == 0) {
      std::vector<uint32_t>().swap(r->cond);
      r->flags &= ~(HSTF_SELECT | HSTF_EXEMPT);
    }
  }
}

//--- Queries

int GetHstAnz(int* limit) {
  if (limit) *limit = HST_MAX;
  return gCount;
}

int GetHst(int x, int y, int z, const HstOut* out) {
  const HstRec* r = FindHstAtPos(x, y, z);
  if (!r) return -1;
  if (out) {
    int n = (int)r->choice.size() / 2;
    if (out->choiceCount) *out->choiceCount = n;
    if (out->choice && n) memcpy(out->choice, r->choice.data(), r->choice.size() * sizeof(uint16_t));
    if (out->condLen) *out->condLen = (int)r->cond.size();
    if (out->cond && !r->cond.empty()) memcpy(out->cond, r->cond.data(), r->cond.size() * sizeof(uint32_t));
    if (out->sigElem) *out->sigElem = r->sigElem;
    if (out->speed) *out->speed = r->speed;
    if (out->dirs) *out->dirs = r->dirs;
    if (out->flags) *out->flags = r->flags;
  }
  return (int)r->catMask;
}

int GetHstKind(int x, int y, int z, int mode) {
  const HstRec* r = FindHstAtPos(x, y, z);
  if (!r) return 2;
  if (mode == 0 && (r->flags & HSTF_SIGN) && !GetShowAnzHst()) return HstFormHasSign(r->form) ? 101 : 100;
  return r->form;
}

int SetHstKind(int x, int y, int z, int form) {
  HstRec* r = FindHstAtPos(x, y, z);
  if (!r) return 1;
  r->form = form;
  return 0;
}

int IsHstSym(uint32_t code, int* lo, int* hi) {
  uint32_t c = code & ~0x4000u;
  if (code > 0x7907 || c >= 0x3200 || (code & 0x1FF) < 264 || (code & 0x1FF) > 271) return 0;
  bool narrow = c >= 6144 && c <= 8191;
  if (lo) *lo = narrow ? 2 : 0;
  if (hi) *hi = narrow ? 2 : 16;
  return 1;
}

int HstFormHasSign(int form) { return (form >= 1 && form <= 9) || (form >= 14 && form <= 16) || form == 101; }

//--- Changes

int SetHst(int x, int y, int z, int choiceCount, const uint16_t* choice, int condLen, const uint32_t* cond, int form,
           uint32_t sigElem, int32_t speed, uint32_t dirs, uint32_t flags, uint32_t catMask) {
  // Built before the old stop goes, so that a refusal leaves the cell as it was.
  HstRec* old = FindHstAtPos(x, y, z);
  if (!old && gCount >= HST_MAX) return 1;
  HstRec* r = MakeHst(x, y, z, choiceCount, choice, condLen, cond, form, sigElem, speed, dirs, flags, catMask);
  if (!r) return 1;
  if (old) DelHstRec(old);
  LinkHst(r);
  SetModified();
  return 0;
}

int DelHst(int x, int y, int z) {
  HstRec* r = FindHstAtPos(x, y, z);
  if (!r) return 1;
  DelHstRec(r);
  return 0;
}

void ClearHstSigRef(uint32_t n) {
  for (HstRec* r = gList; r; r = r->next)
    if (r->sigElem == n) r->sigElem = 0;
}

int ReplaceHstForms(int x1, int y1, int z1, int x2, int y2, int z2, int exact, uint32_t dirMask, uint32_t code,
                    uint32_t classMask, int from, int to) {
  uint32_t g = 0, g2 = 0;
  if (!classMask) {
    if (code > 0x3907) return -1;
    g = code & ~0x1FFu;
    g2 = SymMirrorGroup(g);
  }
  int fa = from, fb = from, ta = to, tb = to;
  if (!exact) {
    FormPair(from, &fa, &fb);
    FormPair(to, &ta, &tb);
  }
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  int changed = 0;
  for (HstRec* r = gList; r; r = r->next) {
    if ((r->form != fa && r->form != fb) || !InBox(r, box)) continue;
    uint32_t cell = GetCellCode(r->x, r->y, r->z);
    if (!SymReplaceMatch(cell, dirMask, classMask, g, g2)) continue;
    int nf = exact ? to : (r->form == fa ? ta : tb);
    int lo, hi;
    if (!IsHstSym(cell, &lo, &hi) || r->form < lo || r->form > hi || nf < lo || nf > hi || nf == r->form) continue;
    r->form = nf;
    changed++;
  }
  return changed;
}

//--- Simulation

int CheckHstForZug(int x, int y, int z, uint32_t* sideBits, int32_t* speed, uint32_t fzgFlags, uint32_t length,
                   uint32_t count, uint32_t stateA, uint32_t stateB, uint32_t kind, uint32_t category,
                   uint32_t number, uint32_t lin, uint32_t dirs) {
  const HstRec* r = FindHstAtPos(x, y, z);
  if (!r || !(r->dirs & dirs)) return 0;
  uint32_t k = kind, served = r->flags & (HSTF_HELD | HSTF_DEPOT);
  if (stateA & 0x0001) {  // bound for a depot
    if (stateA & 0x8000) k = 3;
    else if (served == HSTF_HELD) return 0;
  } else if (stateA & 0x0400) {  // held
    if (stateA & 0x8000) k = 3;
    else if (served == HSTF_DEPOT) return 0;
  } else if (served) {
    return 0;
  }
  if (k == 1) {
    if (category < 1 || category > 32 || !(r->catMask & (1u << (category - 1)))) return 0;
  } else if (!(r->flags & HSTF_OTHER)) {
    return 0;
  }
  if (HasCond(r)) {
    int m = FindLinCond(r->cond.data(), (int)r->cond.size(), lin, nullptr, fzgFlags, length, count, stateA, stateB,
                        category, k, number);
    if (!m && (r->flags & HSTF_SELECT)) return 0;
    if (m && (r->flags & HSTF_EXEMPT)) return 0;
  }
  if (speed) *speed = (r->flags & HSTF_SPEED) ? r->speed : -1;
  if (sideBits) {
    *sideBits = 0;
    if (!(r->flags & HSTF_NO_SIDE)) {
      uint32_t b = 1u << (GetCellCode(x, y, z) & 7);
      if (dirs & b) *sideBits |= 0x200000;
      if (dirs & PartnerDir(b)) *sideBits |= 0x40000;
    }
  }
  if (!(r->flags & HSTF_CHOICE)) return -1;
  // Weighted choice; a list whose weights are all 0 draws nothing and the train stops.
  int n = (int)r->choice.size() / 2, w = 0;
  for (int i = 0; i < n; i++) w += r->choice[2 * i + 1];
  if (w == 0) return -1;
  int d = RandomN(w);
  for (int i = 0; i < n; i++) {
    d -= r->choice[2 * i + 1];
    if (d < 0) return r->choice[2 * i];
  }
  return -1;
}
