/** @file tptxt.cpp Tp points: the "TP_A" section of the block text, the stretch hook and the Tp list. */
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/netz.h"
#include "network/timetab.h"
#include "objects/info.h"
#include "objects/tpint.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numscan.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/weektime.h"
#include "platform/zeittxt.h"
#include "network/stretchpos.h"

using namespace tpint;

namespace {

const TextId kTextProgress = 9120;
// Longest lines of the section; every reader takes at least what the writer can write: the record line and
// a schedule line of 40 items stay below 200 characters, and a condition of LINCOND_MAX words far below
// kCondLine, so that it is never cut.
const int kLine = 200;
const int kCondLine = 65536;
const int kSchedPerLine = 40;
const int kSchedMax = TP_SCHED_MAX;
const wchar_t kMarker[] = L"__W7QC2P5X_";
const int kMarkerLen = 11;

int PutRecord(const TpRec* t, const TpPosRec& p) {
  wchar_t line[kLine + 1];
  _snwprintf(line, kLine, L"%u,%x,%x,%x,%i,%x,%x,%u,%u,%u,%x,%x,%x,%x,%x,%x,%u", unsigned(t->nr),
             unsigned(t->flags), unsigned(p.x), unsigned(p.y), p.z, unsigned(p.dirs), unsigned(p.form),
             unsigned(t->aCount), unsigned(t->maxA), unsigned(t->sched.size()), t->reset[0], t->reset[1],
             t->reset[2], t->reset[3], t->reset[4], t->reset[5], unsigned(t->speed));
  line[kLine] = 0;
  return PutCopyLine(line);
}

// The schedule bytes as lines of "%02x," items, 40 to a line.
int WriteTpSchedLines(const std::vector<unsigned char>& sched) {
  for (size_t at = 0; at < sched.size(); at += kSchedPerLine) {
    wchar_t line[kLine + 1];
    int n = 0;
    for (size_t i = at; i < sched.size() && i < at + kSchedPerLine; i++)
      n += _snwprintf(line + n, size_t(kLine - n), L"%02x,", unsigned(sched[i]));
    line[n] = 0;
    if (int rc = PutCopyLine(line)) return rc;
  }
  return 0;
}

// Reads len schedule bytes from lines of "%x" items; false when a line is missing or does not parse.
bool ReadTpSchedLines(std::vector<unsigned char>& sched, int len) {
  sched.assign(size_t(len), 0);
  wchar_t line[kLine + 1];
  for (int at = 0; at < len; at += kSchedPerLine) {
    if (GetPasteLine(kLine + 1, line) != 0) return false;
    const wchar_t* p = line;
    for (int i = at; i < len && i < at + kSchedPerLine; i++) {
      unsigned v = 0;
      int used = 0;
      if (swscanf(p, L"%x%n", &v, &used) != 1 || v > 255) return false;
      sched[size_t(i)] = (unsigned char)v;
      p += used;
      if (*p == L',') p++;
    }
  }
  return true;
}

// The pasted Tps still under the marker get "_____COPY_T%05u" with the first free number from their own.
void NameCopies() {
  for (bool again = true; again;) {
    again = false;
    for (TpRec* t : gTps) {
      if (wcsncmp(t->name, kMarker, kMarkerLen) != 0) continue;
      wchar_t name[TP_NAME_MAX + 1];
      unsigned n = unsigned(t->nr) % 100000;
      for (int tries = 0; tries < 100000; tries++, n = (n + 1) % 100000) {
        _snwprintf(name, TP_NAME_MAX, L"_____COPY_T%05u", n);
        name[TP_NAME_MAX] = 0;
        if (FindTpByName(name)) continue;
        RenameTpRec(t, name);
        again = true;  // the list changed: start again at its head
        break;
      }
      if (again) break;
    }
  }
}

}  // namespace

int ExportTp(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextProgress));
  int rc = PutCopyLine(L"TP_A");
  // The positions inside the box in cell order, z, then y, then x.
  struct Hit {
    int z, y, x;
    const TpRec* t;
    int i;
  };
  std::vector<Hit> hits;
  for (const TpRec* t : gTps)
    for (int i = 0; i < t->count; i++) {
      const TpPosRec& p = t->pos[i];
      if (InBox3D(p.x, p.y, p.z, x1, y1, z1, x2, y2, z2)) hits.push_back({p.z, p.y, p.x, t, i});
    }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return a.z != b.z ? a.z < b.z : a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::vector<wchar_t> text(kCondLine);
  for (const Hit& h : hits) {
    if (rc) return rc;
    rc = PutRecord(h.t, h.t->pos[h.i]);
    if (!rc) rc = WriteTpSchedLines(h.t->sched);
    if (!rc) {
      text[0] = 0;
      if (!h.t->cond.empty()) LinCondToText(text.data(), kCondLine, h.t->cond.data(), 0, 0, int(h.t->cond.size()));
      rc = PutCopyLineFlat(text.data());
    }
  }
  return rc ? rc : PutCopyLine(L"TP_E");
}

static int ImportTpRecords(int dx, int dy, int dz) {
  wchar_t line[kLine + 1];
  int rc = GetPasteLine(kLine + 1, line);
  if (rc != 0 && rc != 1) return 4;
  std::vector<wchar_t> text(kCondLine);
  std::vector<uint32_t> cond(LINCOND_MAX);
  std::vector<unsigned char> sched;
  int result = 0;
  for (;;) {
    if (GetPasteLine(kLine + 1, line) > 1) return 4;
    unsigned nr = 0, flags = 0, ux = 0, uy = 0, dirs = 0, form = 0, aCount = 0, maxA = 0, schedLen = 0, speed = 0;
    unsigned reset[6] = {};
    int z = 0;
    if (ScanRecordNumbers(line, L"%u,%x,%x,%x,%i,%x,%x,%u,%u,%u,%x,%x,%x,%x,%x,%x,%u", &nr, &flags, &ux, &uy, &z, &dirs,
                          &form, &aCount, &maxA, &schedLen, &reset[0], &reset[1], &reset[2], &reset[3], &reset[4],
                          &reset[5], &speed) != 17)
      break;
    if (schedLen > unsigned(kSchedMax)) return 4;  // longer than any schedule: no copy of ours

    long long x = (long long)ux + dx, y = (long long)uy + dy, nz = (long long)z + dz;
    bool stored = false;
    if (CellInPasteBox(x, y, nz)) {
      wchar_t name[TP_NAME_MAX + 1];
      _snwprintf(name, TP_NAME_MAX, L"%ls%05u", kMarker, nr % 100000);
      name[TP_NAME_MAX] = 0;
      TpDat d{};
      d.sigElem = 0;
      d.speed = int32_t(speed);
      for (int i = 0; i < 6; i++) d.reset[i] = reset[i];
      d.maxA = maxA > unsigned(TP_A_MAX) ? TP_A_MAX + 1 : int(maxA);
      d.aCount = 0;  // list A's moments are not copied, so none are counted
      d.form = int(form);
      d.dirs = dirs;
      d.flags = flags;
      d.name = name;
      stored = SetTpDat(int(x), int(y), int(nz), &d) == 0;
      if (!stored) ClrNetz(int(x), int(y), int(nz));
    }
    if (!stored) result |= 1;
    // The record's lines are read whether or not the position was stored.
    if (!ReadTpSchedLines(sched, int(schedLen))) return 4;
    if (GetPasteLine(kCondLine, text.data()) > 1) return 4;
    if (!stored) continue;
    int len = ParseLinCondQuiet(text.data(), LCK_TP, cond.data());
    // A condition that does not read is left out, and said so as one that could not be stored.
    if (len < 0 && !IsBlankStr(text.data())) result |= 2;
    if (len < 1) len = 0;
    int tpNr = GetTpNr(int(x), int(y), int(nz));
    // A schedule the layout file would refuse is not taken (the store says so).
    if (tpNr < 1 || SetTpLinSched(tpNr, len, int(schedLen), sched.data(), len > 0 ? cond.data() : nullptr))
      result |= 2;
  }
  return wcscmp(line, L"TP_E") == 0 ? result : 4;
}

int ImportTp(int dx, int dy, int dz) {
  FileProgressText(GetText(kTextProgress));
  int rc = ImportTpRecords(dx, dy, dz);
  NameCopies();  // also after a format error, so that no later paste joins a half-pasted Tp
  return rc;
}

int StretchTpBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  for (TpRec* t : gTps)
    for (int i = 0; i < t->count; i++) {
      TpPosRec& p = t->pos[i];
      if (!InBox3D(p.x, p.y, p.z, x1, y1, z1, x2, y2, z2)) continue;
      int nx = p.x, ny = p.y;
      StretchCellPos(x1, y1, p.x, &ny, &nx, yDen, yNum, xDen, xNum, p.z, p.y);
      p.x = nx;
      p.y = ny;
    }
  return 0;
}

//--- Tp list

namespace {

std::wstring Formatted(TextId id, unsigned a, unsigned b = 0) {
  const unsigned v[2] = {a, b};
  wchar_t buf[LANG_LINE_MAX + 64];
  FormatUnsigned(buf, LANG_LINE_MAX + 64, GetText(id), v, 2);
  return buf;
}

int PutLine(const std::wstring& s) {
  int rc = FileWriteStr(s.c_str());
  return rc ? rc : FileWriteNL();
}

int PutCell(const TpPosRec& p) {
  wchar_t buf[64];
  _snwprintf(buf, 63, L"%5i,%5i,%+i\r\n", p.x, p.y, p.z);
  buf[63] = 0;
  return FileWriteStr(buf);
}

int ListTpEntry(const TpRec* t, int infoTexts) {
  int rc;
  if ((rc = FileWriteStr(GetText(9020))) || (rc = FileWriteStr(t->name))) return rc;
  if ((rc = FileWriteStr(GetText(9021))) || (rc = FileWriteChar(L' ')) || (rc = PutCell(t->pos[0]))) return rc;
  if (infoTexts && (rc = WriteInfoToList(t->pos[0].x, t->pos[0].y, t->pos[0].z))) return rc;
  if (t->count > 1) {
    if ((rc = PutLine(Formatted(9027, unsigned(t->count))))) return rc;
    for (int k = 2; k <= t->count; k++) {
      const TpPosRec& p = t->pos[k - 1];
      if ((rc = PutLine(Formatted(9028, unsigned(k)))) || (rc = PutCell(p))) return rc;
      if (infoTexts && (rc = WriteInfoToList(p.x, p.y, p.z))) return rc;
    }
  }
  if ((rc = PutLine(Formatted(9029, unsigned(t->aCount), unsigned(t->maxA))))) return rc;
  if ((rc = FileWriteStr(GetText(9030)))) return rc;
  bool any = false;
  for (WeekTime r : t->reset) {
    if (!r) continue;
    wchar_t buf[61] = L"";
    TimeMaskText(r, buf, 61, TMT_EVERY_DAY);
    if ((rc = FileWriteChar(L' ')) || (rc = FileWriteStr(buf))) return rc;
    any = true;
  }
  if ((rc = any ? FileWriteNL() : FileWriteStr(GetText(9031)))) return rc;
  if ((rc = FileWriteStr(GetText(9023)))) return rc;
  rc = t->cond.empty() ? FileWriteStr(GetText(9024)) : WriteLinCondText(t->cond.data(), int(t->cond.size()));
  if (rc) return rc;
  // The empty schedule (0, 255, 0) has no switching moments to show either.
  bool moments = t->sched.size() > 2 && t->sched[0] != 0;
  rc = FileWriteStr(GetText(moments ? 9026 : 9025));
  if (!rc && moments) rc = SaZeitToList(t->sched.data());
  return rc ? rc : FileWriteRule();
}

}  // namespace

int ListTp(int infoTexts) {
  int rc = PutLine(Formatted(9000, unsigned(gTps.size())));
  if (!rc) rc = FileWriteRule();
  for (const TpRec* t : gTps)
    if (!rc) rc = ListTpEntry(t, infoTexts);
  return rc;
}
