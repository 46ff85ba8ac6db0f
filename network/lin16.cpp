/** @file lin16.cpp Reading and converting the 16-bit lists of switches and Rp points of older files. */
#include "network/lin16.h"

#include <cstring>
#include <vector>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/netver.h"
#include "platform/chunkstream.h"

namespace {

int Put(Lin16Lists* l, uint16_t v) {
  if (l->n >= LIN16_WORDS_MAX) return 3;
  l->w[l->n++] = v;
  return 0;
}

int ReadPut(Lin16Lists* l, uint16_t* v = nullptr) {
  uint16_t x;
  if (int rc = FileReadU16(&x)) return rc;
  if (v) *v = x;
  return Put(l, x);
}

int OldestSize(uint16_t a) { return 1 + (a & 0x8000 ? 2 : 0) + (a & 0x4000 ? 1 : 0); }

// The depot number an oldest-form pair entry gives: its first word as the two-word form would have it.
uint16_t PairDepot(uint16_t a) { return a & 0x33FF; }

// Grows the oldest line entries and puts the pairs behind them.
int Rebuild(Lin16Lists* l, std::vector<uint16_t>& line, const std::vector<uint16_t>& pairs) {
  const int lineWords = (int)line.size();
  line.resize(2 * line.size() + 2);
  int n = lineWords > 0 ? UpgradeLinCond16(line.data(), lineWords) : 0;
  if (n < 0 || n + (int)pairs.size() > (int)(sizeof l->w / sizeof l->w[0])) return 3;
  memcpy(l->w, line.data(), (size_t)n * sizeof(uint16_t));
  if (!pairs.empty()) memcpy(l->w + n, pairs.data(), pairs.size() * sizeof(uint16_t));
  l->n = n + (int)pairs.size();
  return 0;
}

}  // namespace

void Lin16Clear(Lin16Lists* l) {
  memset(l->e, 0, sizeof l->e);
  memset(l->p, 0, sizeof l->p);
  l->n = 0;
}

int ReadLin16Oldest(Lin16Lists* l) {
  uint16_t a;
  int rc = ReadPut(l, &a);
  for (int k = 1; k < OldestSize(a) && !rc; k++) rc = ReadPut(l);
  return rc;
}

int ReadLin16Entry(Lin16Lists* l, uint16_t keep) {
  uint16_t b;
  int rc;
  if ((rc = ReadPut(l)) || (rc = FileReadU16(&b))) return rc;
  b &= keep;
  if ((rc = Put(l, b))) return rc;
  const int more = (b & 0x8000 ? 2 : 0) + (b & 0x4000 ? 1 : 0);
  for (int k = 0; k < more && !rc; k++) rc = ReadPut(l);
  return rc;
}

int ReadLin16Pair(Lin16Lists* l) {
  int rc = ReadPut(l);
  return rc ? rc : ReadPut(l);
}

int Lin16SortOldest(Lin16Lists* l, int lineList) {
  std::vector<uint16_t> line, dep1, dep2;
  for (int i = 0; i < l->n;) {
    const uint16_t a = l->w[i];
    const int size = OldestSize(a);
    if (i + size > l->n) return 3;
    if (a & 0x2000) {
      dep1.push_back(PairDepot(a) & ~0x3000), dep1.push_back(0);
    } else if (a & 0x1000) {
      dep2.push_back(PairDepot(a) & ~0x3000), dep2.push_back(0);
    } else {
      line.insert(line.end(), l->w + i, l->w + i + size);
      l->e[lineList]++;
    }
    i += size;
  }
  l->p[0] = (int)dep1.size() / 2, l->p[1] = (int)dep2.size() / 2;
  dep1.insert(dep1.end(), dep2.begin(), dep2.end());
  return Rebuild(l, line, dep1);
}

int Lin16GrowOldest(Lin16Lists* l) {
  const int lineEntries = l->e[0] + l->e[1] + l->e[2];
  const int pairCount = l->p[0] + l->p[1] + l->p[2];
  std::vector<uint16_t> line, pairs;
  int entry = 0, i = 0;
  for (; i < l->n; entry++) {
    const uint16_t a = l->w[i];
    const int size = OldestSize(a);
    if (i + size > l->n) return 3;
    if (entry < lineEntries) {
      line.insert(line.end(), l->w + i, l->w + i + size);
    } else {
      pairs.push_back(PairDepot(a)), pairs.push_back(0);
    }
    i += size;
  }
  if (entry != lineEntries + pairCount) return 3;
  return Rebuild(l, line, pairs);
}

int Lin16Convert(const Lin16Lists* l, uint32_t* words, int32_t* len) {
  const int pairWords = 2 * (l->p[0] + l->p[1] + l->p[2]);
  const int lineWords16 = l->n - pairWords;
  if (lineWords16 < 0) return 3;
  // Each list is converted by itself: every one may hold what a line condition holds.
  int at16 = 0, at = 0;
  for (int k = 0; k < 3; k++) {
    const int start16 = at16;
    for (int j = 0; j < l->e[k]; j++) {
      if (at16 + 2 > lineWords16) return 3;  // more entries counted than the words hold
      at16 = LinCond16EntryEnd(l->w, at16);
    }
    if (at16 > lineWords16) return 3;
    int conv = at16 > start16 ? ConvertLinCond(l->w + start16, at16 - start16, words + at) : 0;
    if (conv < 0) return 3;
    len[k] = conv;
    at += conv;
  }
  if (at16 != lineWords16) return 3;  // words no entry count accounts for
  const int conv = at;
  if (DepGlListFrom16(l->w + lineWords16, pairWords, words + conv) != pairWords) return 3;
  for (int k = 0; k < 3; k++) {
    len[3 + k] = 2 * l->p[k];
    if (len[3 + k] > LINCOND_MAX) return 3;
  }
  return 0;
}

int UpgradeListTimes(uint32_t* words, int32_t* len, int nLists, unsigned addNumber) {
  int lineWords = 0, pairWords = 0;
  for (int i = 0; i < nLists; i++) lineWords += len[i], pairWords += len[nLists + i];
  std::vector<uint32_t> grown, one(LINCOND_MAX);
  int at = 0;
  for (int i = 0; i < nLists; i++) {
    if (len[i] < 0 || len[i] > LINCOND_MAX) return 4;
    memcpy(one.data(), words + at, (size_t)len[i] * sizeof(uint32_t));
    at += len[i];
    // An empty list too: with the number part it becomes an entry for any line that hands the number over.
    int n = UpgradeLinCondTimes(one.data(), len[i], addNumber >> i & 1);
    if (n < 0) return 4;
    grown.insert(grown.end(), one.begin(), one.begin() + n);
    len[i] = n;
  }
  grown.insert(grown.end(), words + lineWords, words + lineWords + pairWords);
  memcpy(words, grown.data(), grown.size() * sizeof(uint32_t));
  return 0;
}

int ReadLinCond16(uint32_t n, int oldest, uint32_t* out, int* len) {
  // Every 16-bit entry grows in the u32 form, so a longer list never fits one line condition.
  if (n > 2u * LINCOND_MAX) return 3;
  std::vector<uint16_t> w(2 * (size_t)n + 2);  // room for the oldest entries grown
  for (uint32_t i = 0; i < n; i++)
    if (int rc = FileReadU16(&w[i])) return rc;
  int count = (int)n;
  if (oldest && count > 0 && (count = UpgradeLinCond16(w.data(), count)) < 0) return 4;
  int k = count > 0 ? ConvertLinCond(w.data(), count, out) : 0;
  if (k < 0) return 4;
  *len = k;
  return 0;
}

int UpgradeFileLinCond(uint16_t fv, uint32_t* list, int len) {
  if (len <= 0) return len;
  if (fv < NV_LINCOND_REPEAT) return UpgradeLinCondTimes(list, len, 0);
  if (fv == NV_LINCOND_REPEAT) return UpgradeLinCondOld(list, len);
  return len;
}
