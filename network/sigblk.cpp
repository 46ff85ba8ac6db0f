/**
 * @file sigblk.cpp Signals in the block text ("SIGANL_A", "SIGELEM_A"), the block hooks, and the services
 * of the editor and the signal dialogs: state replacement in a box, name stepping, the walk over the
 * elements of one installation.
 */
#include <algorithm>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "network/esclines.h"
#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/sig.h"
#include "network/sigint.h"
#include "network/sigtxt.h"
#include "network/wei.h"
#include "network/dep.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/numscan.h"
#include "platform/weektime.h"
#include "network/stretchpos.h"

using namespace sigint;

namespace {

const int kTextAnlProgress = 14100;
const int kTextElemProgress = 14120;
// Every reader takes at least the longest line its writer can write, so that every valid copy pastes and
// no list comes back cut: installation and element lines stay below 200 characters (two quoted names of
// SIG_NAME_MAX, fourteen values of at most 11); a schedule line of 40 bytes is 119; a condition is at most
// SIG_TOKENS_MAX names or operators; a list SIG_LIST_MAX signed names; a line condition of LINCOND_MAX words
// and a pair list stay far below kListLine.
const int kLine = 256;
const int kSchedPerLine = 40;
const int kCondLine = SIG_TOKENS_MAX * (SIG_NAME_MAX + 3) + 1;
const int kAnlListLine = SIG_LIST_MAX * (SIG_NAME_MAX + 3) + 1;
const int kListLine = 65536;
static_assert(kListLine >= kCondLine && kListLine >= kAnlListLine, "the list line buffer holds every list line");
// Bytes of a schedule taken from a text: as many as a layout holds (seven day slots), so every installation a
// layout keeps is copied whole; a longer length is no copy of ours.
const int32_t kSchedMax = 7 * SAZEIT_SLOT;

bool InBox(const SigElemRec* e, const int* b) { return InBox3D(e->x, e->y, e->z, b[0], b[1], b[2], b[3], b[4], b[5]); }

uint32_t Abs(int32_t v) { return v < 0 ? uint32_t(-(int64_t)v) : uint32_t(v); }

// The next line of the section into buf of max characters; false for a cut line or none.
bool NextLine(wchar_t* buf, int max) { return GetPasteLine(max, buf) == 0; }

// The quoted name at text[*pos] into name (SIG_NAME_MAX + 1); *pos goes behind the closing quote. An empty
// name is read as such; false for a malformed one.
bool ReadName(const wchar_t* text, int* pos, wchar_t* name) {
  const wchar_t* at = text + *pos;
  int i = 0;
  while (at[i] == L' ') i++;
  if (at[i] != L'"') return false;
  // The name as it was written, blanks and signs included: a name of the layout may hold them.
  int n = 0;
  for (i++; at[i] && at[i] != L'"'; i++) {
    if (n >= SIG_NAME_MAX || at[i] < 32) return false;
    name[n++] = at[i];
  }
  if (at[i] != L'"') return false;
  name[n] = 0;
  *pos += i + 1;
  return true;
}

//--- Installations

int ExportAnlLines(const SigAnlRec* a) {
  // The length counts the final 0 that the escaped text carries. No description is cut here: the loader, the
  // editor and the paste keep every one within the 10,000 characters the escaped lines carry.
  const int descLen = a->desc && a->descLen > 0 ? std::min<int>(a->descLen, INFO_TEXT_MAX - 1) + 1 : 0;
  int rc = PutCopyLineF(kLine, L"\"%ls\",%x,%d,%d,%d", a->name, unsigned(a->flags), int(a->max), int(a->threshold), descLen);
  if (!rc && (a->flags & 1) && a->sched) {
    const SigAnlSched* s = a->sched;
    rc = PutCopyLineF(kLine, L"%x,%d,%d", unsigned(s->flags), int(s->length), int(s->hold));
    for (uint32_t i = 0; i < s->length && !rc; i += kSchedPerLine) {
      wchar_t line[kSchedPerLine * 3 + 1];
      int n = 0;
      for (uint32_t k = i; k < s->length && k < i + kSchedPerLine; k++)
        n += swprintf(line + n, 4, L"%02x,", unsigned(s->bytes[k]));
      line[n - 1] = 0;  // the last comma of the line is left out
      rc = PutCopyLine(line);
    }
  }
  if (!rc && descLen > 0) {
    std::vector<wchar_t> d(a->desc, a->desc + descLen - 1);
    d.push_back(0);
    rc = EscapeText(d.data(), descLen);
  }
  return rc;
}

// The schedule bytes of n from the following lines; false for a format or read error.
bool ReadSchedBytes(std::vector<uint8_t>& out, int32_t n) {
  wchar_t line[kLine + 1];
  while ((int32_t)out.size() < n) {
    if (!NextLine(line, kLine + 1)) return false;
    const wchar_t* p = line;
    int onLine = 0;
    while (*p && (int32_t)out.size() < n && onLine < kSchedPerLine) {
      unsigned v;
      int used = 0;
      if (swscanf(p, L"%2x%n", &v, &used) != 1 || used != 2) return false;
      out.push_back(uint8_t(v));
      onLine++;
      p += 2;
      if (*p == L',') p++;
      else if (*p) return false;
    }
    if (onLine == 0) return false;
  }
  return true;
}

//--- Elements

int ExportElemLines(const SigElemRec* e, std::vector<wchar_t>& text) {
  const SigElemRec* l = e->link ? FindSigElem(e->link) : nullptr;
  int rc = PutCopyLineF(kLine, L"\"%ls\",\"%ls\",%x,%x,%i,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x", e->name, l ? l->name : L"",
                  unsigned(e->x), unsigned(e->y), int(e->z), unsigned(e->flags), unsigned(e->state),
                  unsigned(e->delayA), unsigned(e->delayB), unsigned(e->tokenCount), unsigned(e->value),
                  unsigned(e->extraValue), unsigned(e->listACount), unsigned(e->listBCount), unsigned(e->nr),
                  unsigned(e->link));
  if (!rc && e->tokenCount > 0) rc = PutCopyLineFlat(SigCondLine(e->tokens, e->tokenCount).c_str());
  const int32_t* lists[2] = {e->listA, e->listB};
  const int counts[2] = {e->listACount, e->listBCount};
  for (int i = 0; i < 2 && !rc; i++) {
    if (counts[i] < 1) continue;
    rc = PutCopyLineFlat(SigAnlListLine(lists[i], counts[i]).c_str());
  }
  if (!rc && (e->flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE))) {
    text[0] = 0;
    if (e->linCondLen > 0) LinCondToText(text.data(), kListLine, e->linCond, 0, 0, e->linCondLen);
    rc = PutCopyLineFlat(text.data());
  }
  if (!rc && (e->flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE))) {
    text[0] = 0;
    if (e->pairCount > 0) LinNrListToText(text.data(), kListLine, e->pairs, 0, e->pairCount);
    rc = PutCopyLineFlat(text.data());
  }
  return rc;
}

// The cell of a signal element that could not be made gets the plain track of its direction, its flag kept.
void PlainTrackAt(int x, int y, int z) {
  CellCode code = GetNetz(x, y, z);
  if (!SigElemType(code & ~CellCode(0x4000))) return;
  static const CellCode kTrack[8] = {1, 1, 0, 0, 2, 2, 3, 3};
  SetNetz(x, y, z, (code & ~CellCode(CC_KIND_MASK)) | kTrack[code & 7]);
}

template <class Fn>
void Remap(const int* box, Fn fn) {
  for (SigElemRec* e = FirstSigElem(); e; e = e->next) {
    if (!InBox(e, box)) continue;
    BucketRemove(e);
    fn(e);
    BucketAdd(e);
  }
}

// At most SIG_NAME_MAX characters into out (SIG_NAME_MAX + 1).
void CopyName(wchar_t* out, const wchar_t* s) {
  wcsncpy(out, s, SIG_NAME_MAX);
  out[SIG_NAME_MAX] = 0;
}

// The record count steps on from the named record (the first when none has the name), wrapping.
template <class R>
int Cycle(R* head, int count, const wchar_t* name, wchar_t* out, int step) {
  if (!head || count < 1) {
    CopyName(out, name ? name : L"");
    return 1;
  }
  int at = 0, i = 0;
  for (R* r = head; r; r = r->next, i++)
    if (name && StrCmpEx(r->name, name, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) {
      at = i;
      break;
    }
  int64_t move = step >= 1 ? step : int64_t(count) + step;
  while (move < 0) move += count;
  int target = int((at + move) % count);
  R* r = head;
  for (int k = 0; k < target && r->next; k++) r = r->next;
  CopyName(out, r->name);
  return 0;
}

bool NamesAnlNr(const SigElemRec* e, uint32_t nr) {
  for (int i = 0; i < e->tokenCount; i++)
    if (e->tokens[i] == nr) return true;
  return false;
}

bool ElemOfAnl(const SigElemRec* e, uint32_t anl) {
  if (anl == 0 || NamesAnlNr(e, anl)) return true;
  for (int i = 0; i < e->listACount; i++)
    if (Abs(e->listA[i]) == anl) return true;
  for (int i = 0; i < e->listBCount; i++)
    if (Abs(e->listB[i]) == anl) return true;
  const SigElemRec* l = e->link ? FindSigElem(e->link) : nullptr;
  return l && NamesAnlNr(l, anl);
}

uint32_t gOfAnlFound = 0;  // NextSigElemOfAnl: the element found last

}  // namespace

//--- Text sections

int ExportSigAnl(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextAnlProgress));
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  int rc = PutCopyLine(L"SIGANL_A");
  if (rc) return rc;
  if (GetSigAnlCount() > 0) {
    std::vector<uint32_t> nrs;
    std::vector<int> counters;
    try {
      for (const SigAnlRec* a = FirstSigAnl(); a; a = a->next) nrs.push_back(a->nr);
      counters.assign(nrs.size(), 0);
    } catch (const std::bad_alloc&) {
      return 1;
    }
    // The numbers in list order; a sorted copy finds each one's counter.
    std::vector<std::pair<uint32_t, int>> byNr;
    try {
      for (size_t i = 0; i < nrs.size(); i++) byNr.push_back({nrs[i], int(i)});
    } catch (const std::bad_alloc&) {
      return 1;
    }
    std::sort(byNr.begin(), byNr.end());
    auto count = [&](uint32_t n) {
      if (n < 1 || n > SIG_NR_MAX) return;
      auto it = std::lower_bound(byNr.begin(), byNr.end(), std::make_pair(n, -1));
      if (it != byNr.end() && it->first == n) counters[size_t(it->second)]++;
    };
    for (const SigElemRec* e = FirstSigElem(); e; e = e->next) {
      if (!InBox(e, box)) continue;
      for (int i = 0; i < e->tokenCount; i++) count(e->tokens[i]);
      for (int i = 0; i < e->listACount; i++) count(Abs(e->listA[i]));
      for (int i = 0; i < e->listBCount; i++) count(Abs(e->listB[i]));
    }
    CountWeiSigAnlInBlock(nrs.data(), int(nrs.size()), counters.data(), x1, y1, z1, x2, y2, z2);
    size_t i = 0;
    for (const SigAnlRec* a = FirstSigAnl(); a && !rc; a = a->next, i++)
      if ((i < counters.size() && counters[i] > 0) || FindDepSigAnlInBlock(a->nr, x1, y1, z1, x2, y2, z2))
        rc = ExportAnlLines(a);
  }
  return rc ? rc : PutCopyLine(L"SIGANL_E");
}

int ImportSigAnl() {
  FileProgressText(GetText(kTextAnlProgress));
  wchar_t line[kLine + 1];
  if (!NextLine(line, kLine + 1)) return 2;
  static wchar_t desc[INFO_TEXT_MAX];
  int result = 0;
  for (;;) {
    if (!NextLine(line, kLine + 1)) return 2;
    if (line[0] != L'"') break;
    wchar_t name[SIG_NAME_MAX + 1];
    int pos = 0;
    // An empty name is a damaged record: made, it would be an installation no condition could name.
    if (!ReadName(line, &pos, name) || !name[0]) return 2;
    unsigned flags, max, threshold, descLen;
    // A number its field cannot hold (flags of a byte, counts of an int) is no copy of ours: a damaged record.
    if (ScanRecordNumbers(line + pos, L",%x,%u,%u,%u", &flags, &max, &threshold, &descLen) != 4 || flags > 0xFF ||
        max > 0x7FFFFFFF || threshold > 0x7FFFFFFF)
      return 2;
    unsigned schedFlags = 0, schedLen = 0, hold = 0;
    std::vector<uint8_t> sched;
    if (flags & 1) {
      if (!NextLine(line, kLine + 1) || ScanRecordNumbers(line, L"%x,%u,%u", &schedFlags, &schedLen, &hold) != 3 ||
          schedFlags > 0xFF)
        return 2;
      if (schedLen > unsigned(kSchedMax) || !ReadSchedBytes(sched, int32_t(schedLen))) return 2;
    }
    const bool exists = FindSigName(name) != 0;
    uint32_t nr = 0;
    if (exists) {
      result |= 4;  // the pasted elements use the installation of that name
    } else if ((nr = NewSigAnl(0, 0)) == 0) {
      result |= 8;
    }
    int descChars = 0;
    if (descLen > 0) {
      int rc = UnescapeText(desc, int(descLen));
      if (rc == 2) return 2;
      if (rc) {
        result |= 16;
      } else {
        descChars = int(wcslen(desc));  // without the final 0
      }
    }
    if (!nr) continue;
    SigAnlData d{};
    d.name = name;
    d.flags = uint8_t(flags);
    d.max = int32_t(max);
    d.threshold = int32_t(threshold);
    d.count = 0;
    d.schedFlags = uint8_t(schedFlags);
    d.schedLen = int32_t(sched.size());
    d.hold = hold;
    d.sched = sched.empty() ? nullptr : sched.data();
    d.descLen = descChars;
    d.desc = descChars ? desc : nullptr;
    if (SetSigAnl(nr, &d) != 0) {
      DeleteSigAnl(nr);  // no nameless leftover of a refused installation
      result |= 16;
    }
  }
  return wcscmp(line, L"SIGANL_E") == 0 ? result : 2;
}

int ExportSigElem(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextElemProgress));
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  std::vector<wchar_t> text(kListLine);
  int rc = PutCopyLine(L"SIGELEM_A");
  for (const SigElemRec* e = FirstSigElem(); e && !rc; e = e->next)
    if (InBox(e, box)) rc = ExportElemLines(e, text);
  return rc ? rc : PutCopyLine(L"SIGELEM_E");
}

int ImportSigElem(int dx, int dy, int dz) {
  // The dependents are rebuilt and the new elements evaluated once at the end, not after every element.
  struct Batch {
    Batch() { gBatch = 1; }
    ~Batch() { gBatch = 0; }
  } batch;
  bool stale = false;
  for (SigElemRec* e = FirstSigElem(); e; e = e->next) {
    e->pasteKey = e->pasteLinkKey = 0;
    if (e->link && !FindSigElem(e->link)) stale = true;
  }
  // Fresh elements take free numbers: with no link to a free number now, none can name them (the
  // elements made here link by name to elements that exist, and none of those is deleted on the way).
  if (!stale) gBatch = BATCH_NO_STALE_LINKS;
  FileProgressText(GetText(kTextElemProgress));
  wchar_t line[kLine + 1];
  if (!NextLine(line, kLine + 1)) return 2;
  std::vector<wchar_t> text(kListLine);
  static uint32_t tokens[SIG_TOKENS_MAX];
  static int32_t lists[2][SIG_LIST_MAX];
  static uint32_t linCond[LINCOND_MAX], pairs[LINCOND_MAX];
  std::vector<SigElemRec*> made;
  int result = 0;
  for (;;) {
    if (!NextLine(line, kLine + 1)) return 2;
    if (line[0] != L'"') break;
    wchar_t name[SIG_NAME_MAX + 1], linkName[SIG_NAME_MAX + 1];
    int pos = 0;
    if (!ReadName(line, &pos, name)) return 2;
    if (line[pos] != L',') return 2;
    pos++;
    if (!ReadName(line, &pos, linkName)) return 2;
    unsigned ux, uy, flags, state, delayA, delayB, nTok, value, extra, nA, nB, nr, linkNr;
    int z;
    if (ScanRecordNumbers(line + pos, L",%x,%x,%i,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x", &ux, &uy, &z, &flags, &state,
                          &delayA, &delayB, &nTok, &value, &extra, &nA, &nB, &nr, &linkNr) != 14)
      return 2;
    const int32_t byName = FindSigName(linkName);
    const uint32_t linkByName = byName < 0 ? uint32_t(-byName) : 0;
    const int64_t x = int64_t(ux) + dx, y = int64_t(uy) + dy, nz = int64_t(z) + dz;
    const bool onRaster = ux <= NETZ_XY_MAX && uy <= NETZ_XY_MAX && CellInPasteBox(x, y, nz);
    SigElemRec* e = nullptr;
    if (onRaster) {
      const CellCode code = GetNetz(int(x), int(y), int(nz));
      int lo = 0, hi = 0;
      const int type = SigElemType(code, &lo, &hi);
      // One element per table and cell: a cell that has one already takes no second.
      if (type && !FindSigElemIn(type == 10, int(x), int(y), int(nz))) {
        // A state the symbol has no picture for (a text from elsewhere) starts at the first one.
        const int32_t st = int32_t(state) < lo || int32_t(state) > hi ? lo : int32_t(state);
        if (NewSigElem(int(x), int(y), int(nz), st, code) == 0) e = FindSigElemIn(type == 10, int(x), int(y), int(nz));
      }
    }
    // The lines of the element are read even when it was not made, so none is taken for the next element.
    // They are parsed only for an element that was made: the parse shows a message for each fault, and
    // for an element that is not made (bit 4 tells that) these would speak of lists the paste drops.
    int nt = 0, na = 0, nb = 0, nlc = 0, np = 0;
    // Each list line is read into kListLine, so that no list we write comes back cut (bounds above).
    if (nTok > 0) {
      if (!NextLine(text.data(), kListLine)) return 2;
      nt = e ? ParseSigCondLine(text.data(), tokens) : 0;
    }
    const unsigned counts[2] = {nA, nB};
    int* outs[2] = {&na, &nb};
    for (int i = 0; i < 2; i++) {
      if (counts[i] < 1) continue;
      if (!NextLine(text.data(), kListLine)) return 2;
      *outs[i] = e ? ParseSigAnlListLine(text.data(), lists[i]) : 0;
    }
    if (flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE)) {
      if (!NextLine(text.data(), kListLine)) return 2;
      if (e) nlc = ParseLinCondQuiet(text.data(), 1, linCond);
    }
    if (flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE)) {
      if (!NextLine(text.data(), kListLine)) return 2;
      if (e) np = ParseDepGlListQuiet(text.data(), pairs);
    }
    if (!e) {
      result |= 4;
      if (onRaster && !FindSigElemAt(int(x), int(y), int(nz))) PlainTrackAt(int(x), int(y), int(nz));
      continue;
    }
    uint32_t fl = flags;
    if (nlc < 1 || nlc > LINCOND_MAX) nlc = 0, fl &= ~uint32_t(SEF_LIN_SELECT);
    if (np < 1 || np > LINCOND_MAX) np = 0, fl &= ~uint32_t(SEF_DEP_SELECT);
    wchar_t fresh[SIG_NAME_MAX + 2];
    MakeSigElemName(fresh, e->type);
    SigElemData d{};
    d.name = fresh;
    d.flags = fl;
    d.type = e->type;
    d.delayA = int32_t(delayA);
    d.delayB = int32_t(delayB);
    d.value = int32_t(value);
    d.extraValue = int32_t(extra);
    d.linCondLen = nlc;
    d.linCond = linCond;
    d.pairCount = np;
    d.pairs = pairs;
    d.tokenCount = std::max(nt, 0);
    d.tokens = tokens;
    d.link = linkByName;
    d.listACount = std::max(na, 0);
    d.listA = lists[0];
    d.listBCount = std::max(nb, 0);
    d.listB = lists[1];
    d.pasteKey = int32_t(nr);
    d.pasteLinkKey = int32_t(linkNr);
    const int ex = e->x, ey = e->y, ez = e->z;
    if (SetSigElemData(ex, ey, ez, &d) != 0) {
      DeleteSigElem(ex, ey, ez);
      result |= 4;
      continue;
    }
    // The paste link key keeps the link by name until the links are settled; only the types that
    // follow a linked element keep one at all.
    e->link = linkByName;
    CheckLink(e);
    made.push_back(e);
  }
  if (wcscmp(line, L"SIGELEM_E") != 0) return 2;
  for (SigElemRec* e : made) {
    if (!e->pasteLinkKey) continue;
    const SigElemRec* target = nullptr;
    for (const SigElemRec* o = FirstSigElem(); o && !target; o = o->next)
      if (o->pasteKey && o->pasteKey == e->pasteLinkKey) target = o;
    if (target)
      e->link = target->nr;
    else if (e->link != uint32_t(e->pasteLinkKey))
      e->link = 0;
    CheckLink(e);
  }
  RebuildDeps();
  for (SigElemRec* e : made) EvalSigElem(e);
  SigBlinkReset();
  return result;
}

//--- Block hooks

void MoveSigBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  Remap(box, [&](SigElemRec* e) {
    e->x += dx;
    e->y += dy;
    e->z += dz;
  });
}

void StretchSigBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  Remap(box, [&](SigElemRec* e) {
    int nx = e->x, ny = e->y;
    StretchCellPos(x1, y1, e->x, &ny, &nx, yDen, yNum, xDen, xNum, e->z, e->y);
    e->x = nx;
    e->y = ny;
  });
}

void DelSigBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  bool any = false;
  for (SigElemRec* e = FirstSigElem(); e;) {
    SigElemRec* next = e->next;
    if (InBox(e, box)) {
      // Freed as a single deletion frees it, its references with it: stops, Tp positions and linked elements
      // outside the box would otherwise keep its number and follow whatever element gets the number next.
      FreeElemQuiet(e);
      any = true;
    }
    e = next;
  }
  if (any) RebuildDeps();
}

//--- Editor and dialog services

int SetSigElemStatesInBox(int x1, int y1, int z1, int x2, int y2, int z2, int type, int absolute, uint32_t dirMask,
                          CellCode code, uint32_t classMask, int32_t newState, int32_t oldState) {
  CellCode v = 0, vm = 0;
  if (!classMask) {
    if (code > 0x3907) return -1;
    v = code & ~CellCode(0x1FF);
    const bool mirrored = v <= 0x0FFF || (v >= 0x1C00 && v <= 0x2FFF);
    vm = mirrored ? v ^ 0x200 : v;
  }
  int32_t from = oldState, to = oldState, base = newState, step = 1;
  if (!absolute) {
    if (type == 1 || type == 2 || type == 3 || type == 10) step = 3;
    else if (type == 4) step = 2;
    else return -1;
    // A negative state rounds down to a group below 0, which no element is in and none can take: nothing
    // changes. Said here because the division below rounds towards 0 and would make -1 group 0.
    if (oldState < 0 || newState < 0) return 0;
    from = oldState / step * step;
    to = from + step - 1;
    base = newState / step * step;
  }
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  int changed = 0;
  for (SigElemRec* e = FirstSigElem(); e; e = e->next) {
    if (e->type != type || e->state < from || e->state > to || !InBox(e, box)) continue;
    // The symbol really there: under a train the code the train keeps, so a train standing on the
    // element does not leave it out of the replacement.
    const CellCode c = GetCellCode(e->x, e->y, e->z);
    if (!(dirMask & (1u << (c & 7)))) continue;
    if (classMask) {
      if (!(classMask & (1u << GetCodeKlasse(c)))) continue;
    } else {
      const CellCode cv = c & ~CellCode(0x1FF);
      if (cv != v && cv != vm) continue;
    }
    int32_t ns = newState;
    if (!absolute) {
      if (type == 4 || type == 10) {
        ns = e->state - from + base;
      } else {
        // Between a stop and a proceed group the two phase variants trade places (1 <-> 2); the plain
        // variant 0 stays 0, where base + 3 - 0 would land in the next group with another aspect.
        const int both = SigAspect(type, e->state) | SigAspect(type, base);
        ns = (both & 1) && (both & 2) ? base + (3 - (e->state - from)) % 3 : e->state - from + base;
      }
    }
    int lo = 0, hi = 0;
    SigElemType(c, &lo, &hi);
    if (e->state < lo || e->state > hi || ns < lo || ns > hi || ns == e->state) continue;
    e->state = ns;
    changed++;
  }
  return changed;
}

int CycleSigAnlName(const wchar_t* name, wchar_t* out, int step) {
  return Cycle(FirstSigAnl(), GetSigAnlCount(), name, out, step);
}

int CycleSigElemName(const wchar_t* name, wchar_t* out, int step) {
  return Cycle(FirstSigElem(), GetSigElemCount(), name, out, step);
}

uint32_t NextSigElemOfAnl(uint32_t anl, int* x, int* y, int* z, wchar_t* name, int32_t* state, uint32_t* flags,
                          int32_t* delayA, int32_t* delayB, uint32_t* link, int32_t* tokenCount, int32_t* listACount,
                          int32_t* listBCount) {
  SigElemRec* e = FirstSigElem();
  if (x && *x != -1) {
    SigElemRec* last = gOfAnlFound ? FindSigElem(gOfAnlFound) : nullptr;
    e = last ? last->next : nullptr;
  }
  for (; e; e = e->next) {
    if (!ElemOfAnl(e, anl)) continue;
    gOfAnlFound = e->nr;
    CellOut(e, x, y, z);
    if (name) CopyName(name, e->name);
    if (state) *state = e->state;
    if (flags) *flags = e->flags;
    if (delayA) *delayA = e->delayA;
    if (delayB) *delayB = e->delayB;
    if (link) *link = e->link;
    if (tokenCount) *tokenCount = e->tokenCount;
    if (listACount) *listACount = e->listACount;
    if (listBCount) *listBCount = e->listBCount;
    return e->nr;
  }
  gOfAnlFound = 0;
  return 0;
}

uint32_t GetSigElemAnlAt(int x, int y, int z) {
  const SigElemRec* e = FindSigElemAt(x, y, z);
  return e ? SoleAnl(e) : 0;
}
