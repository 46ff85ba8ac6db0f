/** @file weitxt.cpp Switches: the "WEI_A" section of the block text, the block hooks, the counts and the report. */
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "network/zugkind.h"
#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/listout.h"
#include "network/netver.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/sigtxt.h"
#include "network/wei.h"
#include "network/weiint.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "platform/numscan.h"

using namespace weiint;

namespace {

const int kTextProgress = 15200;
// Longest lines of the section. Every reader takes at least what its writer can write, so that a long list
// never comes back cut: the switch and type lines stay below 200 characters; a condition is at most 200 names
// of SIG_NAME_MAX characters; a line list of 1500 words stays far below kLinLine; a pair list holds at most
// 750 references of 23 characters and their ", ".
const int kLine = 200;
const int kCondLine = WEI_COND_MAX * (SIG_NAME_MAX + 1) + 1;
const int kLinLine = 65536;
const int kPairLine = (LINCOND_MAX / 2) * 25 + 1;
const int kListLine = kLinLine;  // the one buffer of the list lines
static_assert(kListLine >= kCondLine && kListLine >= kPairLine, "the list line buffer holds every list line");
const uint32_t kCountMax = 0xFFFF;   // counts and weights that a switch can keep without overflowing its sums

bool InBox(const WeiRec* r, const int* b) { return InBox3D(r->x, r->y, r->z, b[0], b[1], b[2], b[3], b[4], b[5]); }

//--- Export

int ExportTypeLines(const WeiRec* r, std::vector<wchar_t>& text) {
  int rc = 0;
  switch (r->typ) {
    case 11: {
      const WeiTyp11* d = WeiT11(r);
      return PutCopyLineF(kLine, L"%u,%u,%u,%x,%x,%x,%x,%x,%x", unsigned(d->count[0]), unsigned(d->count[1]),
                    unsigned(d->count[2]), d->resetTime[0], unsigned(d->resetVal[0]), d->resetTime[1],
                    unsigned(d->resetVal[1]), d->resetTime[2], unsigned(d->resetVal[2]));
    }
    case 12: {
      const WeiTyp12* d = WeiT12(r);
      return PutCopyLineF(kLine, L"%u,%u,%u", unsigned(d->weight[0]), unsigned(d->weight[1]), unsigned(d->weight[2]));
    }
    case 14: {
      const uint32_t* w = WeiT14(r)->w;
      return PutCopyLineF(kLine, L"%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,", w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8],
                    w[9], w[10], w[11]);
    }
    case 15: {
      const WeiTyp15* d = WeiT15(r);
      rc = PutCopyLineF(kLine, L"%u,%u,%u,%x", unsigned(d->cond[0].len), unsigned(d->cond[1].len), unsigned(d->cond[2].len),
                  d->option);
      for (int i = 0; i < 3 && !rc; i++) {
        if (d->cond[i].len < 1) continue;
        rc = PutCopyLineFlat(SigCondLine(d->cond[i].tok, d->cond[i].len).c_str());
      }
      return rc;
    }
    case 21: case 22: case 23: {
      const WeiTypLin* h = WeiTLin(r);
      rc = PutCopyLineF(kLine, L"%u,%u,%u,%u,%u,%u", unsigned(h->len[0]), unsigned(h->len[1]), unsigned(h->len[2]),
                  unsigned(h->len[3]), unsigned(h->len[4]), unsigned(h->len[5]));
      const uint32_t* w = WeiLinWords(r);
      for (int i = 0; i < 6 && !rc; w += h->len[i], i++) {
        if (h->len[i] < 1) continue;
        if (i < 3)
          LinCondToText(text.data(), kLinLine, w, 0, 0, h->len[i]);
        else
          LinNrListToText(text.data(), kPairLine, w, 0, h->len[i]);
        rc = PutCopyLineFlat(text.data());
      }
      return rc;
    }
    default: return 0;
  }
}

//--- Import

// Reads the next line of the section; 0, 1 cut (longer than any line the section writes), else no line.
int NextLine(wchar_t* buf, int max) { return GetPasteLine(max, buf); }

// The type data read from the text, set on the created switch (created) or only consumed. Result bits as
// ImportWei; -1 a format error, -2 a list line is missing (the import ends).
int ImportTypeLines(const WeiRec* r, bool created, std::vector<wchar_t>& text) {
  wchar_t line[kLine + 1];
  unsigned v[12] = {};
  const int want = r->typ == 11 ? 9 : r->typ == 12 ? 3 : r->typ == 14 ? 12 : r->typ == 15 ? 4 : 6;
  if (r->typ <= 4) return 0;
  if (NextLine(line, kLine + 1) != 0) return -1;
  int got;
  switch (r->typ) {
    case 11:
      got = ScanRecordNumbers(line, L"%u,%u,%u,%x,%x,%x,%x,%x,%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                              &v[7], &v[8]);
      break;
    case 12: got = ScanRecordNumbers(line, L"%u,%u,%u", &v[0], &v[1], &v[2]); break;
    case 14:
      got = ScanRecordNumbers(line, L"%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,%x,", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                              &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]);
      break;
    case 15: got = ScanRecordNumbers(line, L"%u,%u,%u,%x", &v[0], &v[1], &v[2], &v[3]); break;
    default: got = ScanRecordNumbers(line, L"%u,%u,%u,%u,%u,%u", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]); break;
  }
  if (got != want) return -1;
  if (r->typ == 15 && v[3] > 0xFF) return -1;  // the file keeps the option in one byte
  const int x = r->x, y = r->y, z = r->z, part = r->part;
  switch (r->typ) {
    case 11:
      if (!created) return 0;
      // The counter runs up to the sum of the counts and the file keeps it in 16 bits.
      if (v[0] > kCountMax || v[1] > kCountMax || v[2] > kCountMax || v[0] + v[1] + v[2] > 0xFFFF ||
          v[4] > 0xFFFF || v[6] > 0xFFFF || v[8] > 0xFFFF)
        return 2;
      {
        // Cycle position 0; the reset values given so that the stored ones come out as they were written. A
        // value outside the cycle starts the cycle anew, as the load takes it, and is reported.
        int sum = int(v[0] + v[1] + v[2]), mended = 0;
        for (int i = 4; i <= 8; i += 2) {
          const unsigned kept = v[i - 1] ? CycleResetValue(sum, v[i]) : v[i];
          if (kept != v[i]) v[i] = kept, mended = 2;
        }
        const int rc = SetWeiTyp11Dat(x, y, z, part, int(v[0]), int(v[1]), int(v[2]), 0, v[3], v[5], v[7], sum - int(v[4]),
                            sum - int(v[6]), sum - int(v[8]));
        return rc ? 2 : mended;
      }
    case 12:
      if (!created) return 0;
      if (v[0] > kCountMax || v[1] > kCountMax || v[2] > kCountMax) return 2;
      return SetWeiTyp12Dat(x, y, z, part, int(v[0]), int(v[1]), int(v[2])) ? 2 : 0;
    case 14:
      if (!created) return 0;
      return SetWeiTyp14Dat(x, y, z, part, v) ? 2 : 0;
    case 15: {
      static uint32_t toks[3][SIG_TOKENS_MAX];
      int lens[3] = {0, 0, 0}, result = 0;
      for (int i = 0; i < 3; i++) {
        if (v[i] < 1) continue;
        int lr = NextLine(text.data(), kCondLine);
        if (lr != 0 && lr != 1) return -2;
        if (!created) continue;
        int n = lr == 0 ? ParseSigCondLine(text.data(), toks[i]) : -1;
        if (n < 0 || n > WEI_COND_MAX) {
          result = 2;  // the condition stays empty
          n = 0;
        }
        lens[i] = n;
      }
      if (!created) return 0;
      const uint32_t* const t[3] = {toks[0], toks[1], toks[2]};
      return SetWeiTyp15Dat(x, y, z, part, lens, t, v[3]) ? 2 : result;
    }
    default: {
      static uint32_t lists[6][LINCOND_MAX];
      int lens[6] = {}, result = 0;
      for (int i = 0; i < 6; i++) {
        if (v[i] < 1) continue;
        int lr = NextLine(text.data(), i < 3 ? kLinLine : kPairLine);
        if (lr != 0 && lr != 1) return -2;
        if (!created) continue;
        int n = lr != 0 ? -1 : i < 3 ? ParseLinCondQuiet(text.data(), 1, lists[i]) : ParseDepGlListQuiet(text.data(), lists[i]);
        // A list the layout file would refuse stays empty, as one that does not parse.
        if (n < 0 || n > LINCOND_MAX || (i < 3 && LinCondCheck(lists[i], n, NV_CURRENT))) {
          result = 2;
          n = 0;
        }
        lens[i] = n;
      }
      if (!created) return 0;
      const uint32_t* const l[6] = {lists[0], lists[1], lists[2], lists[3], lists[4], lists[5]};
      return SetWeiLinLists(x, y, z, part, l, lens) ? 2 : result;
    }
  }
}

//--- Block hooks

//--- Report

int Put(const std::wstring& s) { return FileWriteStr(s.c_str()); }

std::wstring Formatted(int textId, unsigned a, unsigned b = 0, unsigned c = 0) {
  const unsigned v[3] = {a, b, c};
  wchar_t buf[LANG_LINE_MAX + 64];
  FormatUnsigned(buf, LANG_LINE_MAX + 64, GetText(textId), v, 3);
  return buf;
}

int ReportCounts(int total) {
  int c[WEIC_COUNT] = {};
  CountWei(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11]);
  struct Row {
    int text;
    unsigned value;
  };
  const Row rows[] = {
      {15000, unsigned(total)},          {15001, unsigned(c[WEIC_T1])},    {15002, unsigned(c[WEIC_T2_4])},
      {15003, unsigned(c[WEIC_T21_23])}, {15004, unsigned(c[WEIC_T11])},   {15005, unsigned(c[WEIC_T12])},
      {15006, unsigned(c[WEIC_T14])},    {15007, unsigned(c[WEIC_T15])},
  };
  int rc = 0;
  for (const Row& r : rows)
    if ((rc = Put(Formatted(r.text, r.value)))) return rc;
  if ((rc = FileWriteRule()) || (rc = Put(GetText(15010)))) return rc;
  const Row kinds[] = {
      {15011, unsigned(c[WEIC_SINGLE2])}, {15012, unsigned(c[WEIC_SINGLE3])}, {15013, unsigned(c[WEIC_MULTI5])},
      {15014, unsigned(c[WEIC_MULTI3])},  {15015, unsigned(c[WEIC_MULTI4])},
      {15016, unsigned(c[WEIC_SINGLE2] + c[WEIC_SINGLE3] + c[WEIC_MULTI3] + c[WEIC_MULTI4])},
  };
  for (const Row& r : kinds)
    if ((rc = Put(Formatted(r.text, r.value)))) return rc;
  return FileWriteRule();
}

int ReportCounting(const WeiRec* r) {
  const WeiTyp11* d = WeiT11(r);
  const bool three = r->Ri3 != 0;
  // A two-branch switch leaves its third count out of every sum.
  const int sum = d->count[0] + d->count[1] + (three ? d->count[2] : 0);
  int rc = Put(three ? Formatted(15086, unsigned(d->count[0]), unsigned(d->count[1]), unsigned(d->count[2]))
                     : Formatted(15085, unsigned(d->count[0]), unsigned(d->count[1])));
  if (rc) return rc;
  // Signed: a counter above the sum must not show as a wrapped number.
  std::wstring line = ListFmt(L"%ls %d, ", GetText(15087), sum - d->counter);
  bool any = false;
  for (int i = 0; i < 3; i++) {
    if (d->resetTime[i] == 0) continue;
    wchar_t when[61] = L"";
    TimeMaskText(d->resetTime[i], when, 60, TMT_EVERY_DAY);
    if (!any) line += GetText(15089);
    line += ListFmt(L" %ls %ls %ls %d,", GetText(15090), when, GetText(15091), sum - int(d->resetVal[i]));
    any = true;
  }
  if (any)
    line.pop_back();
  else
    line += GetText(15088);
  if ((rc = Put(line))) return rc;
  return FileWriteNL();
}

int ReportLists(const WeiRec* r) {
  const WeiTypLin* h = WeiTLin(r);
  const uint32_t* w = WeiLinWords(r);
  const uint32_t* at[6];
  for (int i = 0, off = 0; i < 6; off += h->len[i], i++) at[i] = w + off;
  const int n = r->Ri3 ? 3 : 2;
  static const int kLinLabels[3] = {15042, 15043, 15044}, kPairLabels[3] = {15046, 15047, 15048};
  int rc = 0;
  for (int pass = 0; pass < 2; pass++)
    for (int i = 0; i < n; i++) {
      int k = pass * 3 + i;
      if ((rc = Put(GetText(pass ? kPairLabels[i] : kLinLabels[i])))) return rc;
      if (h->len[k] < 1)
        rc = Put(GetText(15045));
      else
        rc = pass ? WriteDepGlListText(at[k], h->len[k]) : WriteLinCondText(at[k], h->len[k]);
      if (rc) return rc;
    }
  return 0;
}

}  // namespace

//--- Text section

int ExportWei(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextProgress));
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  std::vector<wchar_t> text(kListLine);
  int rc = PutCopyLine(L"WEI_A");
  for (WeiRec* r = gStore.head; r && !rc; r = r->next) {
    if (!InBox(r, box)) continue;
    // The switch number stays behind: the paste gives every switch a new one.
    rc = PutCopyLineF(kLine, L"%x,%x,%i,%i,%u,%x,%x,%x,%x,%x,%i,%i,%i,%i,%i,%i", unsigned(r->x), unsigned(r->y), int(r->z),
                int(r->part), unsigned(r->typ), r->Ri0, r->Ri1, r->Ri2, r->Ri3, r->pos, int(r->limit[0]),
                int(r->limit[1]), int(r->limit[2]), int(r->limit[3]), int(r->limit[4]), int(r->limit[5]));
    if (!rc) rc = ExportTypeLines(r, text);
  }
  return rc ? rc : PutCopyLine(L"WEI_E");
}

int ImportWei(int dx, int dy, int dz) {
  FileProgressText(GetText(kTextProgress));
  wchar_t line[kLine + 1];
  int rc = NextLine(line, kLine + 1);
  if (rc != 0 && rc != 1) return 4;
  std::vector<wchar_t> text(kListLine);
  int result = 0;
  // The part made last: its cell, part and number, which the further parts of its switch share.
  int64_t madeX = -1, madeY = -1, madeZ = 0;
  int madePart = -1;
  int32_t madeNr = 0;
  for (;;) {
    if (NextLine(line, kLine + 1) != 0) return 4;
    unsigned ux, uy, typ, ri0, ri1, ri2, ri3, pos;
    int z, part, lim[6];
    if (ScanRecordNumbers(line, L"%x,%x,%i,%i,%u,%x,%x,%x,%x,%x,%i,%i,%i,%i,%i,%i", &ux, &uy, &z, &part, &typ, &ri0,
                          &ri1, &ri2, &ri3, &pos, &lim[0], &lim[1], &lim[2], &lim[3], &lim[4], &lim[5]) < 16)
      break;
    if (part < 0 || part > 4) return 4;
    const int64_t x = int64_t(ux) + dx, y = int64_t(uy) + dy, nz = int64_t(z) + dz;
    WeiRec t{};
    t.typ = int(typ), t.part = part, t.pos = pos;
    t.Ri0 = ri0, t.Ri1 = ri1, t.Ri2 = ri2, t.Ri3 = ri3;
    for (int i = 0; i < 6; i++) t.limit[i] = uint32_t(lim[i]);
    // A switch is made only where the layout file keeps it as it was: values the file takes back, on a
    // switch symbol of the pasted cells, one switch a cell. A later part joins the part made last at the same
    // cell, also past a part missing between them (or one not made), as the load keeps such a switch; a part
    // without its part 1 is not made, for its switch could never change the position it shows.
    const bool follows = part >= 2 && x == madeX && y == madeY && nz == madeZ && madePart >= 1 && madePart < part;
    bool placeable = CheckWeiRec(&t) == 0 && CellInPasteBox(x, y, nz);
    if (placeable) {
      t.x = int(x), t.y = int(y), t.z = int(nz);
      placeable = WeiCodeKind(GetCellCode(t.x, t.y, t.z)) != 0 &&
                  (part >= 2 ? follows : FindWeiAt(t.x, t.y, t.z, -1) == nullptr);
    }
    // Parts 2..4 take the number of their part 1; anything else the lowest free number.
    const int32_t nr = !placeable ? 0 : follows ? madeNr : NewWeiNr();
    t.Nr = nr;
    const bool created = nr != 0 && DoCreateWei(nullptr, &t, nullptr) == 0;
    if (created) madeX = x, madeY = y, madeZ = nz, madePart = part, madeNr = nr;
    if (!created) {
      // Its symbol goes with it, whatever kept it from being made: a switch symbol without a record would stop
      // trains and be missing from every list. A cell where a switch was made keeps its symbol, and so does a
      // cell outside the pasted box.
      if (CellInPasteBox(x, y, nz) && WeiCodeKind(GetCellCode(int(x), int(y), int(nz))) != 0 &&
          !FindWeiAt(int(x), int(y), int(nz), -1))
        ClrNetz(int(x), int(y), int(nz));
      result |= 1;
    }
    // An unknown type has no type lines.
    if (RecSize(t.typ, 0) < 0) continue;
    // The type lines are read even for a switch that was not made, so they are never taken for the next
    // switch line.
    int tr = ImportTypeLines(&t, created, text);
    if (tr == -1) return 4;
    if (tr == -2) return result | 2;
    result |= tr;
  }
  return wcscmp(line, L"WEI_E") == 0 ? result : 4;
}

//--- Block hooks

void MoveWeiBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  gStore.MoveBox(x1, y1, z1, x2, y2, z2, dx, dy, dz);
}

void StretchWeiBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  gStore.StretchBox(x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen);
}

void DelWeiBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  for (WeiRec* r = gStore.head; r;) {
    WeiRec* next = r->next;
    if (InBox(r, box)) FreeWei(r);
    r = next;
  }
}

//--- Counts and report

namespace {
/**
 * Whether a multi-part switch is counted at its part r: once each, at its part 2, or at its lowest part when a
 * layout kept it without its part 2 (the list shows its other parts, and the counts must agree with it).
 */
bool CountsMultiAt(const WeiRec* r) {
  if (r->part == 2) return true;
  if (FindWeiAt(r->x, r->y, r->z, 2)) return false;
  for (int p = 1; p < r->part; p++)
    if (FindWeiAt(r->x, r->y, r->z, p)) return false;
  return true;
}
}  // namespace

int CountWei(int* t1, int* t2to4, int* t11, int* t12, int* t14, int* t15, int* t21to23, int* single2, int* single3,
             int* multi4, int* multi3, int* multi5) {
  int c[WEIC_COUNT] = {}, total = 0;
  for (const WeiRec* r = gStore.head; r; r = r->next) {
    total++;
    switch (r->typ) {
      case 1: c[WEIC_T1]++; break;
      case 2: case 3: case 4: c[WEIC_T2_4]++; break;
      case 11: c[WEIC_T11]++; break;
      case 12: c[WEIC_T12]++; break;
      case 14: c[WEIC_T14]++; break;
      case 15: c[WEIC_T15]++; break;
      case 21: case 22: case 23: c[WEIC_T21_23]++; break;
      default: break;
    }
    if (r->part == 0) {
      c[r->Ri3 ? WEIC_SINGLE3 : WEIC_SINGLE2]++;
    } else if (CountsMultiAt(r)) {
      // The symbol really there: a train standing on the switch keeps it under its marker.
      switch (WeiCodeKind(GetCellCode(r->x, r->y, r->z))) {
        case 4: c[WEIC_MULTI4]++; break;
        case 3: c[WEIC_MULTI3]++; break;
        case 5: c[WEIC_MULTI5]++; break;
        default: break;
      }
    }
  }
  int* out[WEIC_COUNT] = {t1, t2to4, t11, t12, t14, t15, t21to23, single2, single3, multi4, multi3, multi5};
  for (int i = 0; i < WEIC_COUNT; i++)
    if (out[i]) *out[i] = c[i];
  return total;
}

std::wstring WeiSelText(uint32_t m1, uint32_t m2, uint32_t m3, uint32_t s) {
  if (!m1 && !m2 && !m3 && !s) return GetText(15120);
  std::wstring t;
  const uint32_t masks[3] = {m1, m2, m3};
  for (uint32_t k = 1; k <= 3; k++)
    for (uint32_t c = 1; c <= 10; c++)
      if (masks[k - 1] & (1u << (c - 1))) {
        t += ZugArtChar(k);
        t += ZugKatChar(c);
        t += L',';
      }
  static const struct {
    uint32_t bit;
    int text;
  } kStates[] = {{1, 15121}, {4, 15122}, {2, 15123}, {8, 15124}};
  for (const auto& st : kStates)
    if (s & st.bit) t += GetText(st.text);
  if (!t.empty()) t.pop_back();
  return t + L"\r\n";
}

int WeiReportItem(const WeiRec* r, int info) {
  if (!r) return 0;
  const bool three = r->Ri3 != 0;
  wchar_t letter = r->part >= 1 && r->part <= 4 ? wchar_t(L'a' + r->part - 1) : L' ';
  int rc = Put(ListFmt(L"%ls%i%lc", GetText(15041), int(r->Nr), (wint_t)letter) +
               ListFmt(L"%ls %5i,%5i,%+i\r\n", GetText(15049), r->x, r->y, r->z));
  if (!rc) rc = Put(std::wstring(GetText(15080)) + GetText(r->part ? 15082 : three ? 15084 : 15081));
  if (!rc) rc = Put(std::wstring(GetText(15040)) + GetText(TextId(15050 + r->typ)));
  if (rc) return rc;
  switch (r->typ) {
    case 11: rc = ReportCounting(r); break;
    case 12: {
      const WeiTyp12* d = WeiT12(r);
      rc = Put(three ? Formatted(15094, unsigned(d->weight[0]), unsigned(d->weight[1]), unsigned(d->weight[2]))
                     : Formatted(15093, unsigned(d->weight[0]), unsigned(d->weight[1])));
      break;
    }
    case 14: {
      const uint32_t* w = WeiT14(r)->w;
      for (int b = 0; b < (three ? 3 : 2) && !rc; b++) {
        rc = Put(GetText(TextId(15100 + b)));
        if (!rc) rc = Put(WeiSelText(w[4 * b], w[4 * b + 1], w[4 * b + 2], w[4 * b + 3]));
      }
      break;
    }
    case 15: {
      const WeiTyp15* d = WeiT15(r);
      std::vector<wchar_t> text(kCondLine);
      for (int b = 0; b < (three ? 3 : 2) && !rc; b++) {
        rc = Put(ListFmt(L"%ls %d:\n", GetText(15095), b + 1));
        text[0] = 0;
        if (!rc) SigCondToText(text.data(), kCondLine, d->cond[b].tok, d->cond[b].len);
        if (!rc) rc = Put(text.data());
        if (!rc) rc = FileWriteNL();
      }
      break;
    }
    case 21: case 22: case 23: rc = ReportLists(r); break;
    default: break;
  }
  if (!rc && info) rc = ListCellText(r->x, r->y, r->z);
  return rc ? rc : FileWriteRule();
}

int WeiReport(int info) {
  int rc = ReportCounts(GetWeiCount());
  for (const WeiRec* r = gStore.head; r && !rc; r = r->next) rc = WeiReportItem(r, info);
  return rc;
}
