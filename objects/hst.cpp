/** @file hst.cpp Stops: records in a list and a 256-bucket hash on x, the decision towards a train, chunk "HSTP". */
#include "objects/hst.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/cellhash.h"
#include "network/netz.h"
#include "objects/info.h"
#include "objects/oldfile.h"
#include "objects/symclass.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numtime.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/numscan.h"
#include "network/dispflags.h"
#include "network/edflags.h"
#include "network/stretchpos.h"

namespace {

// Keeps the stops of the layout and decides whether a train passing a cell has to stop there. The
// records live in gStore, which serves as both a list, newest first, and a hash by cell; the
// loader, the editing calls, the block commands and the list output work on it. The flags of a
// record govern its optional parts: the condition, the choice list and the speed are saved,
// loaded, copied as text and applied to trains according to their flag, so flags and lists have to
// change together. SetHst and ImportHst replace a stop that already stands at the cell.
const uint32_t kTag = ChunkTag('H', 'S', 'T', 'P');

// Owned by gStore once linked. Until then the code that built the record must free it, as LoadHst
// does for everything read before an error.
struct HstRec {
  HstRec* next = nullptr;        // module list, newest first
  HstRec* nextBucket = nullptr;  // chain of its hash bucket
  int32_t x = 0, y = 0, z = 0;
  // Bit category - 1 admits a train category: category 3 is tested with 1 << 2 = 4.
  uint32_t catMask = 0;
  uint32_t flags = 0;
  uint8_t dirs = 0;
  int32_t form = 0;
  // Counts only with HSTF_SPEED set. It is held in thousandths of the listed unit, so 40000 is
  // listed as 40.
  int32_t speed = 0;
  // 0 means no reference; ClearHstSigRef puts it back to that.
  uint32_t sigElem = 0;
  std::vector<uint32_t> cond;    // line condition (list kind 1), empty: none
  std::vector<uint16_t> choice;  // pairs value, weight
};

// Stops lined up in a column (a stop every so many cells along the rows) would share a bucket keyed by x.
CellHash<HstRec, 256, CellKeyXY> gStore;  // newest first

// Asks the flags, not the list: a flagged stop can still have an empty condition, so code that
// edits the words also tests cond.empty().
bool HasCond(const HstRec* r) { return (r->flags & (HSTF_SELECT | HSTF_EXEMPT)) != 0; }

HstRec* FindHstAtPos(int x, int y, int z) { return gStore.Find(x, y, z); }
// A null predecessor links at the head, which is what keeps the list newest first.
void LinkHst(HstRec* r) { gStore.LinkAfter(r, nullptr); }
void UnlinkHst(HstRec* r) { gStore.Unlink(r); }

// Unlinks before freeing, as the list and the bucket chain still point at the record. It marks the
// layout modified, which HstClear does not do.
void DelHstRec(HstRec* r) {
  UnlinkHst(r);
  delete r;
  SetModified();
}

/** A stop built from all its fields; null when a list is over its limit or memory is short. */
HstRec* MakeHst(int x, int y, int z, int choiceCount, const uint16_t* choice, int condLen, const uint32_t* cond,
                int form, uint32_t sigElem, int32_t speed, uint32_t dirs, uint32_t flags, uint32_t catMask) {
  // Both counts are checked before anything is allocated or copied. choiceCount counts pairs, so
  // choice must supply twice as many values: 3 pairs are 6 values.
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
    // The list copies can throw when memory is short. The half-built record is freed here, so
    // callers see null and have nothing to clean up.
    delete r;
    return nullptr;
  }
  return r;
}

/** 0, or 1 at HST_MAX stops, a list over its limit or short memory (nothing kept). */
int CreateHst(int x, int y, int z, int choiceCount, const uint16_t* choice, int condLen, const uint32_t* cond,
              int form, uint32_t sigElem, int32_t speed, uint32_t dirs, uint32_t flags, uint32_t catMask) {
  // Does not look for a stop already at the cell; the caller has to remove that one first, as
  // ImportHst does.
  if (gStore.count >= HST_MAX) return 1;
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
  // Forms 0 and 1 are a pair, and 2..5 pair with 10..13, the higher number first: 3 and 11 both
  // give (11, 3). Any other form, such as 7, is paired with itself.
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
  gStore.Clear([](HstRec* r) { delete r; });
}

// Writes the stops in list order. The speed, the condition and the choice list are written just
// for stops with the matching flag, and LoadHst decides by the same flags what to read, so a
// change of layout here needs the same change there.
int SaveHst() {
  int rc;
  if ((rc = FileWriteU32(kTag)) || (rc = FileWriteU32((uint32_t)gStore.count))) return rc;
  for (const HstRec* r = gStore.head; r; r = r->next) {
    if ((rc = WriteXYZ(r->x, r->y, r->z)) || (rc = FileWriteU32(r->catMask)) || (rc = FileWriteU32(r->flags)) ||
        (rc = FileWriteU16(r->dirs)))
      return rc;
    if ((r->flags & HSTF_SPEED) && (rc = FileWriteU32((uint32_t)r->speed))) return rc;
    if ((rc = FileWriteU32(r->sigElem)) || (rc = FileWriteU16(0))) return rc;  // the unused name
    if (HasCond(r)) {
      // A flagged stop with an empty condition still writes its count of 0, because the reader
      // expects a count whenever the flag is set.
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

namespace {

// The one word of the files before 0x3835 (w) as category mask and flags.
void FromOldWord(uint32_t w, uint32_t* mask, uint32_t* flags) {
  // Each row is an old bit and the mask bit it becomes. The word 0x07 sets 1, 4 and 16, so the
  // mask is 21: categories 1, 3 and 5.
  static const uint32_t kMask[][2] = {{0x01, 1}, {0x02, 4}, {0x04, 16}, {0x08, 32}, {0x10, 128}};
  static const uint32_t kFlags[][2] = {{0x20, HSTF_OTHER}, {0x100, HSTF_CHOICE}, {0x200, HSTF_CLASS1},
                                       {0x400, HSTF_HELD | HSTF_DEPOT}, {0x800, HSTF_SPEED}};
  *mask = *flags = 0;
  for (const auto& m : kMask)
    if (w & m[0]) *mask |= m[1];
  for (const auto& f : kFlags)
    if (w & f[0]) *flags |= f[1];
  // The two senses of a condition exclude each other; when both old bits are set, HSTF_SELECT
  // wins.
  if (w & 0x40) *flags |= HSTF_SELECT;
  else if (w & 0x80) *flags |= HSTF_EXEMPT;
}

// The word of the oldest files, from the low byte of their only word.
uint32_t OldestWord(uint8_t b) {
  // The result is fed to FromOldWord. Byte 6 gives 63, which sets all five category bits and
  // HSTF_OTHER; a byte not listed gives 1, which is category 1 alone.
  switch (b) {
    case 2: return 7;
    case 3: return 15;
    case 4: return 31;
    case 5: return 3;
    case 6: return 63;
    default: return 1;
  }
}

/** A condition of n words in the file's form into cond (the current form); its length, 3 damaged, 4 not convertible. */
int ReadHstCond(uint16_t fv, uint32_t n, std::vector<uint32_t>* cond, int* len) {
  int rc;
  // Refused before any memory is sized by a count that comes from the file.
  if (n > (uint32_t)HST_COND_MAX) return 3;
  if (fv >= NV_U32_TAGS) {
    cond->resize(n);
    for (uint32_t& w : *cond)
      if ((rc = FileReadU32(&w))) return rc;
    *len = (int)n;
  } else {
    // Twice the words: the oldest form grows when it gains its flags words.
    std::vector<uint16_t> w16(2 * n + 2);
    for (uint32_t i = 0; i < n; i++)
      if ((rc = FileReadU16(&w16[i]))) return rc;
    int n16 = (int)n;
    // The upgrades build on each other: first the 16-bit form gains its flags words, then it is
    // converted to 32-bit words, then the repeat upgrade runs on those. The check at the end
    // judges the current form, so it has to come last.
    if (fv < NV_LINCOND16_FLAGS && n16 > 0 && (n16 = UpgradeLinCond16(w16.data(), n16)) < 0) return 4;
    // The conversion writes through a bare pointer, so the vector gets its full room first and is
    // cut to the real length at the end.
    cond->resize(LINCOND_MAX);
    *len = n16 > 0 ? ConvertLinCond(w16.data(), n16, cond->data()) : 0;
    if (*len < 0) return 4;
  }
  if (*len > 0 && fv < NV_LINCOND_REPEAT) {
    cond->resize(LINCOND_MAX);
    if ((*len = UpgradeLinCondTimes(cond->data(), *len, 0)) < 0) return 4;
  }
  cond->resize((size_t)*len);
  return LinCondCheck(cond->data(), *len, NV_CURRENT) ? 4 : 0;
}

// Whether a stop is written so that the reader takes it back as it is: its rules and the file's widths.
int CheckHstSaved(const HstRec* r) {
  if (int rc = CheckXYZ(r->x, r->y, r->z)) return rc;
  // The codes match what LoadHst would answer for the same stop: 4 for a bad condition, 3 for a
  // choice list over the limit.
  if (HasCond(r) && CheckStoredLinCond(r->cond.data(), r->cond.size(), HST_COND_MAX)) return 4;
  if ((r->flags & HSTF_CHOICE) && (r->choice.size() % 2 || r->choice.size() / 2 > (size_t)HST_CHOICE_MAX)) return 3;
  return 0;
}

}  // namespace

int CheckHstRecords(int* rec) { return gStore.CheckAll(HST_MAX, CheckHstSaved, rec); }

// Empties the store first and links the new stops only after the whole chunk has been read, so any
// error leaves no stops at all. Returns 0 or the error code; 3 stands for a count over its limit,
// 4 for a stop that could not be converted or built.
int LoadHst(uint16_t fv) {
  HstClear();
  uint32_t count;
  int rc = ReadObjChunkHead(fv, kTag, 0x5348 /* "HS" */, NV_HST_FLAGS, HST_MAX, &count);
  if (rc) return rc;
  // Read whole, then linked from the last: the list comes back in the order it was saved in.
  std::vector<HstRec*> read;
  // Frees everything read so far and hands the code through, so that each error exit is a single
  // return.
  auto drop = [&read](int code) {
    for (HstRec* r : read) delete r;
    return code;
  };
  std::vector<uint32_t> cond;
  std::vector<uint16_t> choice;
  for (uint32_t k = 0; k < count; k++) {
    int x, y, z;
    uint32_t mask, flags, speed = 0, sigElem = 0, condLen = 0, choiceCount = 0, dirs = 0;
    int32_t form;
    uint16_t u16;
    if ((rc = ReadXYZ(&x, &y, &z, fv))) return drop(rc);
    if (fv >= NV_U32_TAGS) {
      if ((rc = FileReadU32(&mask)) || (rc = FileReadU32(&flags))) return drop(rc);
    } else {
      if ((rc = FileReadU16(&u16))) return drop(rc);
      uint32_t w = u16;
      // The oldest files pack two things in one word: the directions in the high byte and a
      // category code in the low byte. 0x1003 gives dirs 0x10 and code 3, which OldestWord turns
      // into 15.
      if (fv < NV_HST_FLAGS) {
        dirs = u16 >> 8;
        w = OldestWord((uint8_t)u16);
      }
      FromOldWord(w, &mask, &flags);
    }
    if (fv >= NV_HST_FLAGS) {
      if ((rc = FileReadU16(&u16))) return drop(rc);
      dirs = u16 & 0xFF;
    }
    if (flags & HSTF_SPEED) {
      if (fv >= NV_U32_TAGS) {
        if ((rc = FileReadU32(&speed))) return drop(rc);
      } else {
        if ((rc = FileReadU16(&u16))) return drop(rc);
        // Older files hold the speed in whole units: 40 becomes 40000.
        speed = u16 * 1000u;
      }
    }
    if (fv >= NV_HST_SIGELEM) {
      if ((rc = FileReadU32(&sigElem))) return drop(rc);
      do {  // a name that is not used: skipped up to its 0 unit
        if ((rc = FileReadU16(&u16))) return drop(rc);
      } while (u16);
    }
    cond.clear();
    int len = 0;
    if (flags & (HSTF_SELECT | HSTF_EXEMPT)) {
      if ((rc = FileReadU32(&condLen)) || (rc = ReadHstCond(fv, condLen, &cond, &len))) return drop(rc);
    }
    choice.clear();
    if (flags & HSTF_CHOICE) {
      if ((rc = FileReadU32(&choiceCount))) return drop(rc);
      if (choiceCount > (uint32_t)HST_CHOICE_MAX) return drop(3);
      choice.resize(2 * choiceCount);
      for (uint16_t& u : choice)
        if ((rc = FileReadU16(&u))) return drop(rc);
    }
    if (fv >= NV_OBJ_FORMS) {
      uint32_t f;
      if ((rc = FileReadU32(&f))) return drop(rc);
      form = (int32_t)f;
      // Forms from 1 up move by one in these files: a stored 1 becomes 2, while 0 stays 0.
      if (fv < NV_HST_FORM1 && form >= 1) form++;
      int lo, hi;
      // Reads the symbol at the cell, so the cells must already be loaded. A form outside the
      // range of its symbol falls back to the lowest one allowed; a cell without a stop symbol
      // leaves the form alone.
      if (fv < NV_HST_FORM_KEPT && IsHstSym(GetCellCode(x, y, z), &lo, &hi) && (form < lo || form > hi)) form = lo;
    } else {
      // These files store no form, so it is taken from the old symbol, which is rewritten on the
      // way. Passing 0 for create keeps ConvHstCell from making a second stop for this record.
      form = ConvHstCell(x, y, 0);
      if (form < 0) continue;  // no stop symbol at the cell: the stop is not kept
    }
    HstRec* r = MakeHst(x, y, z, (int)choiceCount, choice.data(), len, cond.data(), form, sigElem, (int32_t)speed,
                        dirs, flags, mask);
    // Also reached when an upgraded condition has grown past HST_COND_MAX, since MakeHst applies
    // that limit again.
    if (!r) return drop(4);
    try {
      read.push_back(r);
    } catch (...) {
      // The record is not in read yet, so drop would not free it.
      delete r;
      return drop(4);
    }
  }
  // Each link goes to the head, so for A, B, C in the file C is linked first and A last, and the
  // list reads A, B, C again.
  for (size_t i = read.size(); i-- > 0;) LinkHst(read[i]);
  return 0;
}

//--- Old layouts

int ConvHstCell(int x, int y, int create) {
  // Returns the form of the converted stop, -1 when the cell is no old stop symbol, -2 when the
  // old cell cannot be read, and -3 when the stop could not be created.
  OldCell c;
  if (ReadOldCell(x, y, &c)) return -2;
  const uint32_t l = c.code & 0x1FF, plain = c.code & ~0x4000u;
  // Only element codes: a graphic symbol whose low bits look alike is no stop.
  if (l < 88 || l > 119 || c.code >= 0x7908 || plain >= 0x3200) return -1;
  // The old codes 88..119 are four groups of eight directions. For l = 107, k is 19 >> 3 = 2 and
  // the direction is 107 & 7 = 3, so the new low part is 264 + 3 = 267 and the direction bit is 1
  // << 3 = 8.
  const int k = (int)(l - 88) >> 3;
  static const int kClass1[4] = {7, 2, 6, 8}, kOther[4] = {11, 10, 2, 12};
  const int form = plain >= 0x1C00 && plain <= 0x1FFF ? 2 : plain >= 0x1000 && plain <= 0x17FF ? kClass1[k] : kOther[k];
  // The symbol group and the 0x4000 bit are carried over. The cell is rewritten before the stop is
  // made, so it stays converted even when -3 is returned.
  WriteOldCell(x, y, c, (CellCode)((plain & 0xFE00) | (l & 7) | 264 | (c.code & 0x4000)));
  if (create && SetHst(x, y, 0, 0, nullptr, 0, nullptr, form, 0, 0, 1u << (l & 7), 0, 1)) return -3;
  return form;
}

int ConvHstCells() {
  int converted = 0;
  const bool done = WalkGroundCells([&converted](int x, int y) {
    const int rc = ConvHstCell(x, y, 1);
    if (rc >= 0) converted++;
    // Only a stop that could not be created ends the walk, and the total is then -1. Cells that
    // are no stop or cannot be read are passed over.
    return rc != -3;
  });
  return done ? converted : -1;
}

int FindNextHstByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y,
                     int* z) {
  if (name) name[0] = 0;  // stops have no name: the row shows the cell
  if (lin == 0) return 0;
  const HstRec* r = gStore.NextNaming(x1, y1, z1, x2, y2, z2, [lin](const HstRec* p) {
    // The flags are asked first, so a stop without a condition is never reported for a line.
    return HasCond(p) && LinCondHasLin(p->cond.data(), (int)p->cond.size(), (uint32_t)lin);
  });
  if (!r) return 0;
  gStore.CellOut(r, x, y, z);
  return 1;
}

// Adds to the counters without clearing them, so the caller sets their start values and can sum
// over several calls. A stop adds at most 1 per entry of lins, however often its condition names
// the line.
int CountHstLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counters) return -1;
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  for (const HstRec* r = gStore.head; r; r = r->next) {
    if (!HasCond(r) || !InBox(r, box)) continue;
    for (int i = 0; i < n; i++)
      if (LinCondHasLin(r->cond.data(), (int)r->cond.size(), (uint32_t)lins[i])) counters[i]++;
  }
  return 0;
}

int CopyHstLin(int srcLin, int newLin) {
  static uint32_t buf[LINCOND_MAX];
  int result = 0;
  for (HstRec* r = gStore.head; r; r = r->next) {
    if (!HasCond(r) || r->cond.empty()) continue;
    int len = (int)r->cond.size(), newLen = len;
    // The longer list is built in the shared static buffer, not in the record, so the stop keeps
    // its old words if the assignment fails. Code -1 leaves the stop as it is and does not count
    // as a failure.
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
  for (HstRec* r = gStore.head; r; r = r->next) {
    if (!HasCond(r) || r->cond.empty()) continue;
    int n = LinCondDelLin(r->cond.data(), (int)r->cond.size(), (uint32_t)lin, 0);
    if (n < 0 || n > (int)r->cond.size()) continue;
    r->cond.resize((size_t)n);
    // With its last entry gone the stop loses both condition flags too, so HasCond turns false and
    // CheckHstForZug no longer asks for the line. The swap also gives back the memory, which
    // resize would keep.
    if (n == 0) {
      std::vector<uint32_t>().swap(r->cond);
      r->flags &= ~(HSTF_SELECT | HSTF_EXEMPT);
    }
  }
}

//--- Queries

int GetHstAnz(int* limit) {
  if (limit) *limit = HST_MAX;
  return gStore.count;
}

int HasHst(int x, int y, int z) { return FindHstAtPos(x, y, z) ? 1 : 0; }

// Returns the category mask, or -1 without a stop, and fills just the outputs that are given. The
// choice and cond buffers must have room for the whole lists; choice needs two values for each
// pair counted in choiceCount.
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
  // Mode 0 can answer with 100 or 101 in place of the stored form, for a stop with HSTF_SIGN while
  // GetShowAnzHst gives 0. 101 is used for forms that HstFormHasSign accepts.
  if (mode == 0 && (r->flags & HSTF_SIGN) && !GetShowAnzHst()) return HstFormHasSign(r->form) ? 101 : 100;
  return r->form;
}

int SetHstKind(int x, int y, int z, int form) {
  HstRec* r = FindHstAtPos(x, y, z);
  if (!r) return 1;
  // Stored without a range check; IsHstSym gives the forms that the symbol at the cell allows.
  r->form = form;
  return 0;
}

int IsHstSym(uint32_t code, int* lo, int* hi) {
  uint32_t c = code & ~0x4000u;
  // The low nine bits must be 264..271, one for each of eight directions, and bit 0x4000 is
  // ignored in the group tests. 0x190A has the low part 266 and lies in 6144..8191, so it is a
  // stop symbol that allows form 2 alone.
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
  // At the limit a stop can still be replaced, since the count does not grow.
  if (!old && gStore.count >= HST_MAX) return 1;
  HstRec* r = MakeHst(x, y, z, choiceCount, choice, condLen, cond, form, sigElem, speed, dirs, flags, catMask);
  if (!r) return 1;
  // The old stop goes before the new one is linked, so a search by cell never has two to choose
  // from.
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
  for (HstRec* r = gStore.head; r; r = r->next)
    if (r->sigElem == n) r->sigElem = 0;
}

int ReplaceHstForms(int x1, int y1, int z1, int x2, int y2, int z2, int exact, uint32_t dirMask, uint32_t code,
                    uint32_t classMask, int from, int to) {
  uint32_t g = 0, g2 = 0;
  // With a class mask the code is ignored. Without one, the low nine bits of the code are cut off,
  // and cells of that symbol group or its mirror group are the candidates.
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
  for (HstRec* r = gStore.head; r; r = r->next) {
    if ((r->form != fa && r->form != fb) || !InBox(r, box)) continue;
    uint32_t cell = GetCellCode(r->x, r->y, r->z);
    if (!SymReplaceMatch(cell, dirMask, classMask, g, g2)) continue;
    // Without exact, the members of a pair keep their roles: from 0 to 3 means pairs (0, 1) and
    // (11, 3), so form 0 becomes 11 and form 1 becomes 3.
    int nf = exact ? to : (r->form == fa ? ta : tb);
    int lo, hi;
    // Both the old and the new form must be allowed for the symbol. A cell that permits form 2
    // alone is therefore never changed, and a stop that already has the new form is not counted.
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
  // Returns 0 when the train does not stop here, -1 for a plain stop, and otherwise the value
  // drawn from the choice list. The outputs are written only once every test has passed.
  if (!r || !(r->dirs & dirs)) return 0;
  uint32_t k = kind, served = r->flags & (HSTF_HELD | HSTF_DEPOT);
  // A depot-bound train is turned away by a stop marked for held trains alone, and a held train by
  // one marked for depot trains alone. A train in neither state is turned away by either mark.
  // With bit 0x8000 these marks are not asked, but k becomes 3, so the stop needs HSTF_OTHER.
  if (stateA & 0x0001) {  // bound for a depot
    if (stateA & 0x8000) k = 3;
    else if (served == HSTF_HELD) return 0;
  } else if (stateA & 0x0400) {  // held
    if (stateA & 0x8000) k = 3;
    else if (served == HSTF_DEPOT) return 0;
  } else if (served) {
    return 0;
  }
  // Only kind 1 goes by category. The range test keeps the shift within the 32 bits of the mask.
  if (k == 1) {
    if (category < 1 || category > 32 || !(r->catMask & (1u << (category - 1)))) return 0;
  } else if (!(r->flags & HSTF_OTHER)) {
    return 0;
  }
  // The same match is read in two senses: HSTF_SELECT needs one for the train to stop, while under
  // HSTF_EXEMPT a match lets it pass.
  if (HasCond(r)) {
    int m = FindLinCond(r->cond.data(), (int)r->cond.size(), lin, nullptr, fzgFlags, length, count, stateA, stateB,
                        category, k, number);
    if (!m && (r->flags & HSTF_SELECT)) return 0;
    if (m && (r->flags & HSTF_EXEMPT)) return 0;
  }
  // -1 tells the caller that the stop sets no speed, which keeps it apart from a stored 0.
  if (speed) *speed = (r->flags & HSTF_SPEED) ? r->speed : -1;
  if (sideBits) {
    *sideBits = 0;
    if (!(r->flags & HSTF_NO_SIDE)) {
      // The low three bits of the symbol give its direction. With direction 2, b is 4 and its
      // partner 8: a train in direction bit 4 gets 0x200000, one in bit 8 gets 0x40000.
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
  // With weights 1 and 3, w is 4. A draw of 0 falls to -1 at the first pair and takes it; a draw
  // of 2 leaves 1, then falls to -2 and takes the second. A pair of weight 0 is never taken, as it
  // does not lower d.
  int d = RandomN(w);
  for (int i = 0; i < n; i++) {
    d -= r->choice[2 * i + 1];
    if (d < 0) return r->choice[2 * i];
  }
  return -1;
}

//--- Text section of the block text

namespace {

const TextId kTextSection = 3300;
// Longest lines of the section; every reader takes at least what the writer can write: the record and
// choice lines stay below 120 characters, and a condition of HST_COND_MAX words far below kCondLine, so
// that it is never cut.
const int kLine = 120;
const int kCondLine = 65536;

int PutFmt(const wchar_t* fmt, unsigned a, unsigned b) {
  wchar_t line[kLine + 1];
  FormatNumbers(line, kLine, fmt, a, b);
  line[kLine] = 0;
  return PutCopyLine(line);
}

// The stops inside the box get new cells through move (which answers false to delete the stop instead).
template <class F>
void Remap(int x1, int y1, int z1, int x2, int y2, int z2, F move) {
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  // The hits are collected before any is touched, because a refused stop is freed and the walk
  // would then need its next pointer.
  std::vector<HstRec*> hits;
  for (HstRec* r = gStore.head; r; r = r->next)
    if (InBox(r, box)) hits.push_back(r);
  for (HstRec* r : hits)
    if (!move(r)) DelHstRec(r);
}

// Takes the stop out of its bucket, gives it the cell and puts it in the bucket of its new cell.
void Rehash(HstRec* r, int x, int y, int z) {
  // The bucket follows from the cell, so the record has to leave it before x and y change. Its
  // place in the list stays the same.
  gStore.BucketRemove(r);
  r->x = x, r->y = y, r->z = z;
  gStore.BucketAdd(r);
}

}  // namespace

int ExportHst(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextSection));
  int rc = PutCopyLine(L"HST_A");
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  std::vector<wchar_t> text(kCondLine);
  for (const HstRec* r = gStore.head; r && !rc; r = r->next) {
    if (!InBox(r, box)) continue;
    wchar_t line[kLine + 1];
    // The eight numbers are what ImportHst scans for; a record with fewer would end its loop.
    // sigElem is not among them, so a pasted stop starts without that reference.
    FormatNumbers(line, kLine, L"%x,%x,%i,%x,%x,%x,%x,%x", unsigned(r->x), unsigned(r->y), r->z, r->catMask, r->flags,
                  unsigned(r->dirs), unsigned(r->speed), unsigned(r->form));
    line[kLine] = 0;
    rc = PutCopyLine(line);
    if (!rc && HasCond(r)) {
      // An empty condition still puts out an empty line, as the reader takes one line for the
      // condition whenever its flag is set.
      text[0] = 0;
      if (!r->cond.empty()) LinCondToText(text.data(), kCondLine, r->cond.data(), 0, 0, int(r->cond.size()));
      rc = PutCopyLineFlat(text.data());
    }
    if (!rc && (r->flags & HSTF_CHOICE)) {
      size_t n = r->choice.size() / 2;
      rc = PutFmt(L"%x", unsigned(n), 0);
      for (size_t i = 0; i < n && !rc; i++) rc = PutFmt(L"%x,%x", r->choice[2 * i], r->choice[2 * i + 1]);
    }
  }
  return rc ? rc : PutCopyLine(L"HST_E");
}

// Returns 0, 1 when some stop was not made, or 2 for a format error. Stops made before a format
// error stay.
int ImportHst(int dx, int dy, int dz) {
  FileProgressText(GetText(kTextSection));
  wchar_t line[kLine + 1];
  int rc = GetPasteLine(kLine + 1, line);
  if (rc != 0 && rc != 1) return 2;
  std::vector<wchar_t> text(kCondLine);
  std::vector<uint32_t> cond(LINCOND_MAX);
  uint16_t choice[2 * HST_CHOICE_MAX];
  int result = 0;
  for (;;) {
    if (GetPasteLine(kLine + 1, line) > 1) return 2;
    unsigned ux = 0, uy = 0, mask = 0, flags = 0, dirs = 0, speed = 0, form = 0;
    int z = 0;
    static const wchar_t kRecord[] = L"%x,%x,%i,%x,%x,%x,%x,%x";
    // Any line that is not eight numbers ends the loop; the last return then accepts it only if it
    // is the end mark.
    if (ScanNumbers(line, kRecord, &ux, &uy, &z, &mask, &flags, &dirs, &speed, &form) != 8) break;
    // No copy writes a value its field cannot hold (a stop keeps 8 direction bits): a damaged record.
    if (!NumbersFit(line, kRecord) || dirs > 0xFF) return 2;
    int len = 0;
    if (flags & (HSTF_SELECT | HSTF_EXEMPT)) {
      if (GetPasteLine(kCondLine, text.data()) > 1) return 2;
      len = ParseLinCondQuiet(text.data(), LCK_PLAIN, cond.data());
      if (len < 1) {
        len = 0;
        flags &= ~(HSTF_SELECT | HSTF_EXEMPT);  // a condition that does not read is dropped with its sense
      }
    }
    unsigned n = 0;
    if (flags & HSTF_CHOICE) {
      // More pairs than a stop holds is no copy of ours: a format error.
      if (GetPasteLine(kLine + 1, line) != 0 || ScanNumbers(line, L"%x", &n) != 1 || n > unsigned(HST_CHOICE_MAX)) return 2;
      for (unsigned i = 0; i < n; i++) {
        unsigned v = 0, w = 0;
        if (GetPasteLine(kLine + 1, line) != 0 || ScanNumbers(line, L"%x,%x", &v, &w) != 2 || v > 0xFFFF || w > 0xFFFF)
          return 2;
        choice[2 * i] = uint16_t(v);
        choice[2 * i + 1] = uint16_t(w);
      }
    }
    // Added in 64 bits so that the box test sees the true cell: x 10 with offset -15 is -5, not a
    // huge unsigned number.
    long long x = (long long)ux + dx, y = (long long)uy + dy, nz = (long long)z + dz;
    // Tested only after all lines of the stop have been read, so that skipping it leaves the next
    // record as the next line.
    if (!CellInPasteBox(x, y, nz)) {
      result = 1;
      continue;
    }
    if (HstRec* old = FindHstAtPos(int(x), int(y), int(nz))) DelHstRec(old);  // one stop per cell
    if (CreateHst(int(x), int(y), int(nz), int(n), choice, len, cond.data(), int(form), 0, int32_t(speed), dirs, flags,
                  mask)) {
      result = 1;
      // A cell whose stop could not be made is emptied, so that no stop symbol is left without its
      // record.
      ClrNetz(int(x), int(y), int(nz));
    }
  }
  return wcscmp(line, L"HST_E") == 0 ? result : 2;
}

int MoveHstBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  Remap(x1, y1, z1, x2, y2, z2, [&](HstRec* r) {
    Rehash(r, r->x + dx, r->y + dy, r->z + dz);
    return true;
  });
  return 0;
}

int StretchHstBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  Remap(x1, y1, z1, x2, y2, z2, [&](HstRec* r) {
    int nx = r->x, ny = r->y;
    // The outputs and the ratios go in with y before x, and each denominator before its numerator.
    // z is not stretched.
    StretchCellPos(x1, y1, r->x, &ny, &nx, yDen, yNum, xDen, xNum, r->z, r->y);
    Rehash(r, nx, ny, r->z);
    return true;
  });
  return 0;
}

int DelHstBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  // Answering false for every hit makes Remap delete it.
  Remap(x1, y1, z1, x2, y2, z2, [](HstRec*) { return false; });
  return 0;
}

//--- Stop list

void CountHstFlags(int* c1, int* c2, int* c3, int* c4, int* c5) {
  *c1 = *c2 = *c3 = *c4 = *c5 = 0;
  for (const HstRec* r = gStore.head; r; r = r->next) {
    // A stop with both class flags counts as class 2 alone, the same precedence as in
    // ListHstEntry, so the two counts never overlap.
    if (r->flags & HSTF_CLASS2) ++*c2;
    else if (r->flags & HSTF_CLASS1) ++*c1;
    if (r->flags & HSTF_SPEED) ++*c3;
    if (r->flags & HSTF_CHOICE) ++*c4;
    if (r->flags & HSTF_SIGN) ++*c5;
  }
}

namespace {

int PutCounted(TextId id, int value) {
  const unsigned v[1] = {unsigned(value)};
  wchar_t buf[LANG_LINE_MAX + 64];
  FormatUnsigned(buf, LANG_LINE_MAX + 64, GetText(id), v, 1);
  return FileWriteStr(buf);
}

int ListHstEntry(const HstRec* r, int infoTexts) {
  int rc;
  wchar_t buf[LANG_LINE_MAX + 64];
  // One unit is kept back and set to 0 afterwards, because _snwprintf does not end a text that
  // fills its limit.
  _snwprintf(buf, LANG_LINE_MAX + 63, L"%ls %5i,%5i,%+i", GetText(3441), r->x, r->y, r->z);
  buf[LANG_LINE_MAX + 63] = 0;
  if ((rc = FileWriteStr(GetText(3440))) || (rc = FileWriteStr(buf))) return rc;
  if ((r->flags & HSTF_SIGN) && (rc = FileWriteStr(GetText(3442)))) return rc;
  if ((rc = FileWriteNL())) return rc;
  if (HasCond(r)) {
    if ((rc = FileWriteStr(GetText((r->flags & HSTF_SELECT) ? 3445 : 3446))) ||
        (rc = WriteLinCondText(r->cond.data(), int(r->cond.size()))))
      return rc;
  } else if ((rc = FileWriteStr(GetText(3447)))) {
    return rc;
  }
  TextId cls = (r->flags & HSTF_CLASS2) ? 3453 : (r->flags & HSTF_CLASS1) ? 3452 : 3451;
  if ((rc = FileWriteStr(GetText(cls))) || (rc = FileWriteStr(GetText(3454)))) return rc;
  if (r->flags & HSTF_SPEED) {
    _snwprintf(buf, LANG_LINE_MAX + 63, L" %i%ls", int(r->speed / 1000), GetText(3456));
    buf[LANG_LINE_MAX + 63] = 0;
    rc = FileWriteStr(buf);
  } else {
    rc = FileWriteStr(GetText(3455));
  }
  // Tests the result of whichever speed line was written above before going on.
  if (rc || (rc = FileWriteStr(GetText((r->flags & HSTF_CHOICE) ? 3458 : 3457)))) return rc;
  if (infoTexts && (rc = WriteInfoToList(r->x, r->y, r->z))) return rc;
  return FileWriteRule();
}

}  // namespace

int ListHst(int infoTexts) {
  int rc;
  if ((rc = FileWriteStr(GetText(3400))) || (rc = PutCounted(3401, gStore.count))) return rc;
  int c[5];
  CountHstFlags(&c[0], &c[1], &c[2], &c[3], &c[4]);
  // The first row is what remains after both classes: 10 stops with 3 of class 1 and 2 of class 2
  // leave 5.
  const int rows[6][2] = {{3402, gStore.count - c[0] - c[1]}, {3403, c[0]}, {3404, c[1]},
                          {3405, c[2]},                 {3406, c[3]}, {3407, c[4]}};
  for (const auto& row : rows)
    if ((rc = PutCounted(row[0], row[1]))) return rc;
  if ((rc = FileWriteRule())) return rc;
  for (const HstRec* r = gStore.head; r; r = r->next)
    if ((rc = ListHstEntry(r, infoTexts))) return rc;
  return 0;
}
