/**
 * @file weilin.cpp The switches' line hooks and depot-track hooks (line-condition switches, types 21..23)
 * and the installation hooks (signal-controlled switches, type 15).
 */
#include <cstring>
#include <cwchar>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/wei.h"
#include "network/weiint.h"
#include "platform/str.h"

using namespace weiint;

namespace {

bool InBox(const WeiRec* r, const int* b) { return InBox3D(r->x, r->y, r->z, b[0], b[1], b[2], b[3], b[4], b[5]); }

// Also the word offset at which the depot-track pairs begin, since the six lists lie back to back
// in one array.
int LineWords(const WeiRec* r) {
  const WeiTypLin* h = WeiTLin(r);
  return h->len[0] + h->len[1] + h->len[2];
}

// Edits list i (0..5) in place with fn giving its new length; the lists behind it move down to close the gap.
template <class Fn>
void EditList(WeiRec* r, int i, Fn fn) {
  WeiTypLin* h = WeiTLin(r);
  uint32_t* w = WeiLinWords(r);
  int at = 0, total = LinWordCount(r);
  for (int k = 0; k < i; k++) at += h->len[k];
  // An empty list returns before fn is called, so the callbacks need not handle a length of 0.
  if (h->len[i] < 1) return;
  int n = fn(w + at, h->len[i]);
  // A result below 0 or above the old length is discarded: the stored lengths stay, and no words
  // are moved.
  if (n < 0 || n > h->len[i]) return;
  int end = at + h->len[i];
  // With lengths 3, 2, 4, 0, 0, 0 and list 1 cut to one word, at is 3 and end is 5, so the four
  // words from index 5 move to index 4. The length is stored only afterwards, because end and
  // total rest on the old one. The record stays where it is, so callers can go on walking the list
  // from it.
  memmove(w + at + n, w + end, (size_t)(total - end) * sizeof(uint32_t));
  h->len[i] = n;
}

// Whether a condition names the installation.
bool CondNames(const WeiCond& c, uint32_t nr) {
  for (int i = 0; i < c.len; i++)
    if (c.tok[i] == nr) return true;
  return false;
}

// Without a third branch direction the third condition is ignored by the deletion and both counts,
// whatever it holds.
int CondCount(const WeiRec* r) { return r->Ri3 ? 3 : 2; }

}  // namespace

int FindNextWeiByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z) {
  if (lin == 0) return 0;
  const WeiRec* r = gStore.NextNaming(x1, y1, z1, x2, y2, z2, [=](const WeiRec* q) {
    // Only the line words are searched; a depot-track word behind them could equal the line by
    // chance.
    return WeiIsLinTyp(q->typ) && LinCondHasLin(WeiLinWords(q), LineWords(q), (uint32_t)lin);
  });
  if (!r) return 0;
  // A caller that passes name must provide room for 21 wide characters, the terminator included.
  if (name) swprintf(name, 21, L"%d", r->Nr);
  gStore.CellOut(r, x, y, z);
  return 1;
}

// Adds to the counters without clearing them, so the caller sets their start values. A switch
// counts once per entry of lins, even when several of its lists name that line.
int CountWeiLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counters) return -1;
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  for (WeiRec* r = gStore.head; r; r = r->next) {
    if (!WeiIsLinTyp(r->typ) || !InBox(r, box)) continue;
    for (int i = 0; i < n; i++)
      if (LinCondHasLin(WeiLinWords(r), LineWords(r), (uint32_t)lins[i])) counters[i]++;
  }
  return 0;
}

int CopyWeiLin(int srcLin, int newLin) {
  // The static buffers are shared by all calls, so two calls must not overlap.
  static uint32_t bufs[3][LINCOND_MAX];
  static uint32_t all[6 * LINCOND_MAX];
  int result = 0;
  for (WeiRec* r = gStore.head; r; r = r->next) {
    if (!WeiIsLinTyp(r->typ)) continue;
    WeiTypLin* h = WeiTLin(r);
    const uint32_t* w = WeiLinWords(r);
    int lens[3] = {0, 0, 0}, at = 0, grown = 0;
    for (int i = 0; i < 3; i++) {
      lens[i] = h->len[i];
      if (h->len[i] > 0) {
        int rc = LinCondCopyLin(w + at, h->len[i], bufs[i], &lens[i], (uint32_t)newLin, (uint32_t)srcLin);
        if (rc != 0 && rc != -1) result = 1;  // -1 (no new line given) copies nothing, and fails nothing
        if (rc == -1 || lens[i] < h->len[i]) {  // a plain copy: the list stays
          memcpy(bufs[i], w + at, (size_t)h->len[i] * sizeof(uint32_t));
          lens[i] = h->len[i];
        }
      }
      at += h->len[i];
      grown += lens[i] - h->len[i];
    }
    // Only a record that gained words is rebuilt. If lengths 4, 2, 0 become 7, 2, 0, grown is 3,
    // and the pairs are read from word 6 but placed at word 9.
    if (grown <= 0) continue;
    int out = 0;
    for (int i = 0; i < 3; i++) {
      memcpy(all + out, bufs[i], (size_t)lens[i] * sizeof(uint32_t));
      out += lens[i];
    }
    int pairs = h->len[3] + h->len[4] + h->len[5];
    memcpy(all + out, w + at, (size_t)pairs * sizeof(uint32_t));
    // The record may be replaced here, so h and w are not to be used afterwards, and the walk must
    // continue from the returned one. A failure is reported in the result, but the remaining
    // switches are still processed.
    if (WeiRec* n = SetWeiDat(r, h->decision, lens[0], lens[1], lens[2], h->len[3], h->len[4], h->len[5], all))
      r = n;  // the grown record stands where r stood
    else
      result = 1;
  }
  return result;
}

void DelWeiLins(int lin) {
  for (WeiRec* r = gStore.head; r; r = r->next) {
    if (!WeiIsLinTyp(r->typ)) continue;
    // EditList works out the offsets afresh on each call, so shortening one list doesn't mislead
    // the edit of the next.
    for (int i = 0; i < 3; i++)
      EditList(r, i, [&](uint32_t* l, int n) { return LinCondDelLin(l, n, (uint32_t)lin, 0); });
  }
}

void DelWeiDepGl(int dep, int track) {
  for (WeiRec* r = gStore.head; r; r = r->next) {
    if (!WeiIsLinTyp(r->typ)) continue;
    for (int i = 3; i < 6; i++)
      EditList(r, i, [&](uint32_t* l, int n) { return DepGlListDel(l, n, (uint32_t)dep, (uint32_t)track); });
  }
}

void RenumWeiDepGl(int dep, int oldTrack, int newTrack) {
  for (WeiRec* r = gStore.head; r; r = r->next) {
    if (!WeiIsLinTyp(r->typ)) continue;
    WeiTypLin* h = WeiTLin(r);
    uint32_t* w = WeiLinWords(r) + LineWords(r);
    for (int i = 3; i < 6; i++) {
      // Renumbering keeps the list's length, so nothing has to move. The callee takes the new
      // track before the old one, the reverse of this function's parameters.
      if (h->len[i] > 0) DepGlListRenum(w, h->len[i], (uint32_t)dep, (uint32_t)newTrack, (uint32_t)oldTrack);
      w += h->len[i];
    }
  }
}

void DelWeiSigAnl(uint32_t nr) {
  for (WeiRec* r = gStore.head; r; r = r->next) {
    if (r->typ != 15) continue;
    WeiTyp15* d = WeiT15(r);
    // One match empties the whole condition, including other installations it names; the switch's
    // other conditions stay.
    for (int i = 0; i < CondCount(r); i++)
      if (CondNames(d->cond[i], nr)) d->cond[i].len = 0;
  }
}

// Counts occurrences, not switches: an installation named in two conditions of one switch adds 2
// here but 1 in CountWeiSigAnlRefs.
int CountWeiSigAnlInBlock(const uint32_t* nrs, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !nrs || !counters) return 0;
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  for (WeiRec* r = gStore.head; r; r = r->next) {
    if (r->typ != 15 || !InBox(r, box)) continue;
    const WeiTyp15* d = WeiT15(r);
    for (int i = 0; i < CondCount(r); i++)
      for (int k = 0; k < d->cond[i].len; k++) {
        uint32_t t = d->cond[i].tok[k];
        // Installations are numbered in the same range 1..0x3FFFF as switches, so the switch bound serves for them;
        // a token above it is a number literal (bit 0x2000000) or an operator (0x1000001 on), no installation.
        if (t < 1 || t > (uint32_t)WEI_NR_MAX) continue;
        for (int j = 0; j < n; j++)
          if (nrs[j] == t) {
            counters[j]++;
            // If nrs holds a number twice, only its first entry is counted.
            break;
          }
      }
  }
  return 0;
}

int CountWeiSigAnlRefs(uint32_t nr) {
  int count = 0;
  for (WeiRec* r = gStore.head; r; r = r->next) {
    if (r->typ != 15) continue;
    const WeiTyp15* d = WeiT15(r);
    for (int i = 0; i < CondCount(r); i++)
      if (CondNames(d->cond[i], nr)) {
        count++;
        // Leaves the condition loop, so a switch counts once however many of its conditions name
        // the installation.
        break;
      }
  }
  return count;
}
