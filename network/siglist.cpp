/** @file siglist.cpp The installation and element reports of the list export. */
#include <cstdarg>
#include <cwchar>
#include <string>

#include "network/condtxt.h"
#include "network/listout.h"
#include "network/sig.h"
#include "network/sigint.h"
#include "network/timetab.h"
#include "network/dep.h"
#include "platform/chunkstream.h"
#include "platform/str.h"
#include "platform/text.h"

using namespace sigint;

namespace {


// Both values are always handed to the formatter; b stays 0 for a text that needs only one number,
// such as 14025.
std::wstring Formatted(int textId, unsigned a, unsigned b = 0) {
  const unsigned v[2] = {a, b};
  wchar_t buf[LANG_LINE_MAX + 64];
  FormatUnsigned(buf, LANG_LINE_MAX + 64, GetText(textId), v, 2);
  return buf;
}

// Widens to 64 bits before negating, because -INT32_MIN does not fit in an int32_t: -5 gives 5,
// and INT32_MIN gives 2147483648.
uint32_t Abs(int32_t v) { return v < 0 ? uint32_t(-(int64_t)v) : uint32_t(v); }

// Entries are signed, and the sign does not matter here: both 7 and -7 match installation 7.
bool ListHas(const int32_t* list, int n, uint32_t nr) {
  for (int i = 0; i < n; i++)
    if (Abs(list[i]) == nr) return true;
  return false;
}

bool TokensHave(const SigElemRec* e, uint32_t nr) {
  for (int i = 0; i < e->tokenCount; i++)
    if (e->tokens[i] == nr) return true;
  return false;
}

// Writes one line for each depot track tied to the installation, and returns the first nonzero
// result of a write, which also ends the loop. EnumDepGl returns the track and leaves its depot in
// state; a track of 0 ends the enumeration.
int ListDepTracks(const SigAnlRec* a, int info) {
  int state = 0, rc = 0;
  for (int track = EnumDepGl(&state); track && !rc; track = EnumDepGl(&state)) {
    const int dep = state;
    if (!IsDepGlSigAnl(dep, track, a->nr)) continue;
    int x = 0, y = 0, z = 0;
    // A track whose data cannot be fetched is left out without failing the report.
    if (GetDepGlDat(dep, track, &x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr))
      continue;
    wchar_t name[24] = L"", shortName[8] = L"";
    GetDepName(dep, track, name, shortName);
    const wchar_t* n = name;
    while (*n == L' ') n++;
    rc = ListPut(ListFmt(L"\r\n %5i,%5i,%+i   ", x, y, z) + ListFmt(L"%ls %ls", GetText(14050), n));
    if (!rc && info) rc = ListCellText(x, y, z);
  }
  return rc;
}

}  // namespace

// Every call walks the whole element list for its three counts before writing anything, so listing
// all installations costs installations times elements. From then on rc carries the first write
// error, and each later step runs only while it is 0.
int ListSigAnl(const SigAnlRec* a, int info) {
  if (!a) return 0;
  unsigned byTokens = 0, inA = 0, inB = 0;
  for (const SigElemRec* e = FirstSigElem(); e; e = e->next) {
    const SigElemRec* l = e->link ? FindSigElem(e->link) : nullptr;
    // A count of elements: one that names the installation itself and through its linked element too counts
    // once, as in the installation list's user count and the installation's dependents.
    if (TokensHave(e, a->nr) || (l && TokensHave(l, a->nr))) byTokens++;
    const bool la = ListHas(e->listA, e->listACount, a->nr), lb = ListHas(e->listB, e->listBCount, a->nr);
    if (e->type == 10) {
      if (la || lb) inA++;  // a type-10 element has one list in effect
    } else {
      // The flags add 0 or 1 each. An element of type 3 naming the installation in both lists
      // raises inA and inB by one each, while one of type 10 raises inA by one and leaves inB
      // alone.
      inA += la;
      inB += lb;
    }
  }
  int rc = ListPut(ListFmt(L"%ls %ls", GetText(14020), a->name));
  if (!rc) rc = ListPut(ListFmt(L"%ls %3u", GetText(14021), byTokens));
  if (!rc) rc = ListPut(ListFmt(L"%ls %3u", GetText(14022), inA));
  if (!rc) rc = ListPut(ListFmt(L"%ls %3u", GetText(14023), inB));
  if (!rc) rc = ListPut(Formatted(14024, unsigned(a->max), unsigned(a->threshold)));
  if (!rc) rc = ListPut(Formatted(14025, unsigned(a->count)));
  if (!rc) rc = ListPut(GetText(a->state == SIG_FREE ? 14033 : a->state == SIG_OCCUPIED ? 14032 : 14030));
  if (rc) return rc;
  // The schedule is reported only when flag bit 1 is set and a block exists; a block kept with the
  // bit clear is listed like no schedule at all.
  if ((a->flags & 1) && a->sched) {
    const SigAnlSched* s = a->sched;
    rc = ListPut(GetText(14061));
    if (!rc) rc = ListPut(GetText(s->flags & 1 ? 14062 : 14063));
    if (!rc) rc = ListPut(s->hold ? ListFmt(L"%ls %u %ls", GetText(14065), unsigned(s->hold), GetText(14066)) : GetText(14064));
    if (!rc) rc = SaZeitToList(s->bytes);
  } else {
    rc = ListPut(GetText(14060));
  }
  if (!rc && info && a->desc && a->descLen > 0) {
    rc = ListPut(GetText(14069));
    // The description is cut to descLen characters, so it needs no terminating zero of its own.
    if (!rc) rc = ListPut(std::wstring(a->desc, size_t(a->descLen)).c_str());
    if (!rc) rc = FileWriteNL();
  }
  if (!rc) rc = ListDepTracks(a, info);
  return rc ? rc : FileWriteRule();
}

// Type decides which parts appear: type 2 gets only its linked element, type 3 gets both the
// conditions and the linked element, and the others get only the line and depot-track conditions.
// A null element writes nothing and counts as success.
int ListSigElem(const SigElemRec* e, int info) {
  if (!e) return 0;
  int rc = ListPut(ListFmt(L"%ls %ls\r\n", GetText(14080), e->name));
  if (!rc) rc = ListPut(ListFmt(L"%ls %5i,%5i,%+i\r\n", GetText(14081), e->x, e->y, e->z));
  if (rc) return rc;
  // The fallback for any type without a case below, such as 0. The same text stands in further
  // down for a linked element that is not found.
  int typeText = 14091;
  switch (e->type) {
    case 1: typeText = 14094; break;
    case 2: typeText = 14095; break;
    case 3: typeText = 14096; break;
    case 4: typeText = 14093; break;
    case 10: typeText = 14092; break;
    default: break;
  }
  std::wstring t = GetText(TextId(typeText));
  if (e->flags & SEF_EXTRA) t += GetText(14097);
  if ((rc = ListPut(t + L"\r\n"))) return rc;
  if (e->listACount > 0 || e->listBCount > 0) {
    // The counted flag wins when the restricted flag is set as well.
    int id = e->flags & SEF_COUNTED ? 14087 : e->flags & SEF_RESTRICTED ? 14089 : 14088;
    if ((rc = ListPut(std::wstring(GetText(TextId(id))) + L"\r\n"))) return rc;
  }
  if (e->flags & SEF_DELAYED) {
    rc = ListPut(ListFmt(L"%ls %d %ls %d %ls\r\n", GetText(14084), int(e->delayA), GetText(14085), int(e->delayB),
                 GetText(14085)));
    if (rc) return rc;
  }
  if (e->type != 2) {
    if (e->linCondLen < 1) {
      // Which flag matters depends on the list: an empty one is described by the exclude flag, a
      // filled one by the select flag. The depot-track pairs below follow the same pattern.
      rc = ListPut(GetText(e->flags & SEF_LIN_EXCLUDE ? 14073 : 14072));
    } else {
      rc = ListPut(GetText(e->flags & SEF_LIN_SELECT ? 14070 : 14071));
      if (!rc) rc = WriteLinCondText(e->linCond, e->linCondLen);
    }
    if (rc) return rc;
    if (e->pairCount < 1) {
      rc = ListPut(GetText(e->flags & SEF_DEP_EXCLUDE ? 14077 : 14076));
    } else {
      rc = ListPut(GetText(e->flags & SEF_DEP_SELECT ? 14074 : 14075));
      if (!rc) rc = WriteDepGlListText(e->pairs, e->pairCount);
    }
    if (rc) return rc;
  }
  if (e->type == 2 || e->type == 3) {
    const SigElemRec* l = e->link ? FindSigElem(e->link) : nullptr;
    if ((rc = ListPut(ListFmt(L"%ls %ls\r\n", GetText(14086), l ? l->name : GetText(14091))))) return rc;
  }
  if (info && (rc = ListCellText(e->x, e->y, e->z))) return rc;
  return FileWriteRule();
}

// Writes the count and a rule, then the installations in list order, stopping at the first failed
// write and returning its code. What was written before the failure stays in the output.
int ListSigAnls(int info) {
  int rc = ListPut(ListFmt(L"%ls %u\r\n", GetText(14000), unsigned(GetSigAnlCount())));
  if (!rc) rc = FileWriteRule();
  for (const SigAnlRec* a = FirstSigAnl(); a && !rc; a = a->next) rc = ListSigAnl(a, info);
  return rc;
}

int ListSigElems(int info) {
  int rc = ListPut(ListFmt(L"%ls %u\r\n", GetText(14001), unsigned(GetSigElemCount())));
  if (!rc) rc = FileWriteRule();
  for (const SigElemRec* e = FirstSigElem(); e && !rc; e = e->next) rc = ListSigElem(e, info);
  return rc;
}
