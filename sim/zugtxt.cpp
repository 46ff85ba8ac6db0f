/** @file zugtxt.cpp Trains: the section "ZUG_A".."ZUG_E" of the block text. */
#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "network/lin.h"
#include "network/dep.h"
#include "objects/info.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/numscan.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/str.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "sim/zugfile.h"
#include "sim/zugstat.h"
#include "sim/zugstep.h"

namespace {

const TextId kTextProgress = 16100;
const int kLine = 520;        // longest line of the section
const int kSetNameMax = 259;  // a vehicle-set file name
const int64_t kSetNumberMax = 0x3FFFFFF;  // a vehicle id keeps its set number in bits 4..29, below its flags
// A stand-in's id carries its stand-in bit (bit 30) where a set number would go, and the writer puts it out
// as it stands: a library line may name a set up to that bit, so that a block the program wrote pastes back.
const int64_t kLibSetNumberMax = 0x7FFFFFF;
const int kDepNameMax = 20;   // a depot name token
const uint32_t kNotCopied = ZF_RESERVED | ZF_FOLLOWED | ZF_MANUAL;
const uint32_t kPlaceholderFlag = 0x1000;

ZugSetFileHooks gSetFiles = {};
bool gSetLoaded = false;  // the import loaded a vehicle set: its zoomed pictures are wanted

/** The name of vehicle-set file n, empty when it has none. */
void SetFileName(int n, wchar_t* buf) {
  buf[0] = 0;
  if (!gSetFiles.getFzgSetFile || gSetFiles.getFzgSetFile(n, buf) != 0) buf[0] = 0;
  buf[kSetNameMax] = 0;
}

/** A depot's name (no track), empty when the depot does not exist. */
void DepName(int dep, wchar_t* name) {
  wchar_t shortName[8];
  if (dep < 1 || GetDepName(dep, 0, name, shortName) != 0) name[0] = 0;
}

int PutTrain(const ZugRec* t) {
  wchar_t home[16], cur[16], dep[kDepNameMax + 8];
  GetLinName(t->homeLine, home, 0);
  GetLinName(t->curLine, cur, 0);
  const int noteLen = t->note ? (int)t->noteLen : 0;  // the count of note lines that follow
  int rc = PutCopyLineF(kLine, L"\"%ls\",\"%ls\",%d,%d,%d,%d,%x,%d,%d,%d,%x,%x,%d,%d,%d,%d", home, cur, (int)t->number,
                (int)t->cellCount, (int)t->vehicleCount, (int)t->splitPos, (unsigned)(t->flags & ~kNotCopied),
                noteLen, (int)t->destDepot, (int)t->destTrack, (unsigned)t->attrs, (unsigned)t->trackSystems,
                (int)t->homeCategory, (int)t->category, (int)t->homeKind, (int)t->kind);
  DepName(t->homeDepot, dep);
  if (!rc)
    rc = PutCopyLineF(kLine, L"\"%ls\",%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", dep, (int)t->homeTrack, (int)t->maxSpeed,
              (int)t->speed, (int)t->placeLimit, (int)t->signalLimit, (int)t->signalLimit2, (int)t->accel,
              (int)t->brake, (int)t->dwellMin, (int)t->dwellMax, (int)t->maxWait, (int)t->waited, t->dirX, t->dirY,
              t->dirZ);
  for (int i = 0; i < 6 && !rc; i++) {
    DepName(t->depDepot[i], dep);
    if (t->depTime[i] && dep[0])
      rc = PutCopyLineF(kLine, L"x%d:%x,%ls,%d,\"%ls\"", i, (unsigned)t->depTime[i], (t->depTrack[i] & 0x8000) ? L"d" : L"f",
                t->depTrack[i] & 0x7FFF, dep);
    DepName(t->tripDepot[i], dep);
    if (!rc && t->tripTime[i] && dep[0])
      rc = PutCopyLineF(kLine, L"o%d:%x,%ls,%d,\"%ls\"", i, (unsigned)t->tripTime[i], (t->tripTrack[i] & 0x8000) ? L"d" : L"f",
                t->tripTrack[i] & 0x7FFF, dep);
  }
  const ZugCell* c = ZugCells(t);
  const uint32_t cellLines = (t->flags & ZF_IN_DEPOT) ? 1 : t->cellCount + 1;
  for (uint32_t i = 0; i < cellLines && !rc; i++) rc = PutCopyLineF(kLine, L"%x,%x,%x", (unsigned)c[i].x, (unsigned)c[i].y, (unsigned)c[i].z);
  for (uint32_t i = 0; i < t->vehicleCount && !rc; i++) {
    const ZugFzg& f = t->vehicles[i];
    wchar_t name[kSetNameMax + 1] = L"";
    int bankLess1 = -1, set = (int)(f.id >> 4);
    if (f.id & 0x80000000u) {
      const int s = (int)((f.id & 0x7FFFFFFFu) >> 4);
      const int bank = s / 10 + 1;
      bankLess1 = bank - 1;
      set = s - bankLess1 * 10;
      SetFileName(bank, name);
    }
    rc = PutCopyLineF(kLine, L"%02d-%05d-%02d,%04x,%d,\"%ls\"", bankLess1, set, (int)(f.id & 15), (unsigned)f.flags, (int)f.length,
              name);
  }
  if (!rc && noteLen > 0) rc = EscapeText(t->note, noteLen);
  return rc;
}

/** The quoted text at *p (at most max characters) into out, *p moved past it; false without both quotes. */
bool TakeQuoted(const wchar_t*& p, wchar_t* out, int max) {
  if (*p != L'"') return false;
  const wchar_t* q = wcschr(p + 1, L'"');
  if (!q || q - (p + 1) > max) return false;
  wmemcpy(out, p + 1, (size_t)(q - (p + 1)));
  out[q - (p + 1)] = 0;
  p = q + 1;
  return true;
}

/**
 * The name field at p, quoted or not, up to the comma behind it into out (at most max characters, quotes kept);
 * p moved past the comma. false when no comma ends the field, or it is longer.
 */
bool TakeNameField(const wchar_t*& p, wchar_t* out, int max) {
  const wchar_t* e = *p == L'"' ? wcschr(p + 1, L'"') : wcschr(p, L',');
  if (!e) return false;
  if (*p == L'"') e++;
  if (*e != L',' || e - p > max) return false;
  wmemcpy(out, p, (size_t)(e - p));
  out[e - p] = 0;
  p = e + 1;
  return true;
}

/** The line named by a whole name field: its id; 0 none; -2 a name the line table rejects; -1 unreadable. */
int NameFieldLin(const wchar_t* field) {
  wchar_t tok[LIN_NAME_MAX + 1];
  int end = 0;
  if (ParseToken(field, tok, &end, nullptr, LIN_NAME_MAX) == 0) {
    if (field[end] == L'"') end++;
    if (field[end]) return -1;  // more than one name in the field
  }
  return FindLinByName(field);
}

/** A depot of that name with that track, else its first track; 0 when no depot has the name. */
int FindDepTrack(const wchar_t* name, int track, int* outTrack) {
  wchar_t a[kDepNameMax + 8], b[kDepNameMax + 8];
  wcscpy(a, name);
  wcscpy(b, name);
  int dep = track >= 1 ? FindDepByName(a, track) : 0;
  if (dep > 0) {
    *outTrack = track;
    return dep;
  }
  dep = FindDepByName(b, 0);
  if (dep <= 0) return 0;
  *outTrack = GetDepFirstGl(dep);
  return *outTrack > 0 ? dep : 0;
}

/** The next line: 0 read; 2 no line or a read failure; 3 a line longer than any the export writes. */
int NextLine(wchar_t* line) {
  int r = GetPasteLine(kLine + 1, line);
  if (r == 0) return 0;
  return r == 1 ? 3 : 2;
}

int ReadTimetableLine(const wchar_t* line, ZugRec* t) {
  int i = 0, track = 0, end1 = 0, end2 = 0;
  unsigned time = 0;
  if (ScanRecordNumbers(line + 1, L"%d:%x,%n", &i, &time, &end1) < 2 || end1 == 0) return 3;
  const wchar_t* p = line + 1 + end1;
  const wchar_t letter = *p;
  if (!letter || p[1] != L',' || ScanRecordNumbers(p + 2, L"%d,%n", &track, &end2) < 1 || end2 == 0) return 3;
  p += 2 + end2;
  wchar_t name[kDepNameMax + 1];
  if (i < 0 || i > 5 || (letter != L'd' && letter != L'f') || !TakeQuoted(p, name, kDepNameMax)) return 0;
  int gl = 0;
  const int dep = FindDepTrack(name, track, &gl);
  if (dep <= 0) return 0;  // an entry whose depot is not in this layout is left out
  const uint16_t tr = (uint16_t)((gl & 0x7FFF) | (letter == L'd' ? 0x8000 : 0));
  if (line[0] == L'x') {
    t->depTime[i] = time, t->depDepot[i] = (uint16_t)dep, t->depTrack[i] = tr;
  } else {
    t->tripTime[i] = time, t->tripDepot[i] = (uint16_t)dep, t->tripTrack[i] = tr;
  }
  return 0;
}

int ReadVehicleLine(const wchar_t* line, uint32_t* pair, uint32_t* length) {
  int bankLess1 = 0, set = 0, index = 0, len = 0, end = 0;
  unsigned flags = 0;
  if (ScanRecordNumbers(line, L"%d-%d-%d,%x,%d,%n", &bankLess1, &set, &index, &flags, &len, &end) < 5) return 3;
  // The id holds the index in 4 bits and the set number below its flag bits: more is no copy of ours.
  if (set < 0 || bankLess1 < -1 || index < 0 || index > 15) return 3;
  // No vehicle is longer than 8 cells or of no length: the train keeps a placeholder of the nearest length.
  if (len < 1 || len > 256) {
    len = len < 1 ? 1 : 256;
    flags |= kPlaceholderFlag;
  }
  uint32_t id;
  if (bankLess1 != -1) {
    wchar_t name[kSetNameMax + 1] = L"";
    const wchar_t* p = line + end;
    int bank = bankLess1 + 1;
    if (end > 0 && TakeQuoted(p, name, kSetNameMax) && name[0] && gSetFiles.findFzgSetFile) {
      const int n = gSetFiles.findFzgSetFile(name);
      if (n >= 1) bank = n;
    }
    if ((int64_t)set + (int64_t)(bank - 1) * 10 > kSetNumberMax) return 3;
    id = (((uint32_t)set + (uint32_t)(bank - 1) * 10) << 4 | (uint32_t)(index & 15) | 0x80000000u) & ~0x40000000u;
  } else {
    if (set > kLibSetNumberMax) return 3;
    id = (uint32_t)set << 4 | (uint32_t)(index & 15);
  }
  if (!(id & 0x40000000u) && ZugFzgLen(id) == 0 && ZugLoadFzgSatz(id) == 0) gSetLoaded = true;
  uint32_t have = ZugFzgLen(id);
  if (have == 0 && (id & 0x40000000u)) have = id & 0x3FFFFFFFu;
  if (have != (uint32_t)len || (flags & kPlaceholderFlag)) {
    id = 0x40000000u | (uint32_t)len;
    flags |= kPlaceholderFlag;
  }
  pair[0] = id;
  pair[1] = flags;
  *length = (uint32_t)len;
  return 0;
}

/** A new train in its depot at (x, y, z) from the fields read, with the lengths the text gives its vehicles:
 * 0, 1 the number exists, 2 no memory, 3 a count out of range. */
int AddPastedZug(ZugRec& tpl, const uint32_t* pairs, const uint32_t* lengths, const wchar_t* note, int x, int y,
                 int z) {
  tpl.pointSound = tpl.runSound = tpl.startSound = tpl.preDepartSound = tpl.arrivalSound = -1;
  int rc = CreateZug(pairs, &tpl, x, y, z, tpl.noteLen > 0 ? note : nullptr);
  if (rc) return rc;
  int found = 0;
  ZugRec* t = FindZugPos(tpl.homeLine, tpl.number, &found);
  if (!found || !t) return 0;
  for (uint32_t i = 0; i < t->vehicleCount; i++) t->vehicles[i].length = lengths[i];
  t->length = CalcZugLen(t);
  CalcZugTarget(t);
  ZugCellsChanged();
  return 0;
}

/** Clamps of the first line's values; false for a value the text may not hold. */
bool FitLine1(ZugRec* t, int number, int cells, int vehicles, int split, int noteLen) {
  if (number < 1 || number > 99999 || cells < 1 || cells > ZUG_CELLS_MAX || vehicles < 1 || vehicles > ZUG_FZG_MAX)
    return false;
  if (noteLen < 0 || noteLen > (int)ZUG_NOTE_MAX) return false;
  t->number = (uint32_t)number;
  t->cellCount = (uint32_t)cells;
  t->vehicleCount = (uint32_t)vehicles;
  t->splitPos = split < 0 || split >= vehicles ? 0 : split;
  t->noteLen = (uint32_t)noteLen;
  if (t->flags & ZF_TO_DEPOT) {
    if (GetDepGlDat(t->destDepot, t->destTrack, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr) != 0) {
      t->destDepot = t->destTrack = 0;
      t->flags &= ~(ZF_TO_DEPOT | 0x8000u);
    }
  } else {
    t->destDepot = t->destTrack = 0;
  }
  if (t->trackSystems == 0) t->trackSystems = 1;
  if (t->homeCategory < 1 || t->homeCategory > 10) t->homeCategory = 1;
  if (t->category < 1 || t->category > 10) t->category = t->homeCategory;
  if (t->homeKind < 1 || t->homeKind > 3) t->homeKind = 1;
  if (t->kind < 1 || t->kind > 3) t->kind = t->homeKind;
  return true;
}

/** The line's names and numbers into the template; 0, 3 format, or -1 when the train is to be skipped. */
int ReadLine1(const wchar_t* line, ZugRec* t) {
  const wchar_t* p = line;
  static wchar_t names[2][kLine + 1];
  int skip = 0;
  uint32_t ids[2] = {};
  for (int k = 0; k < 2; k++) {
    if (!TakeNameField(p, names[k], kLine)) return 3;
    if (wcscmp(names[k], L"*") == 0 || wcscmp(names[k], L"\"*\"") == 0) continue;  // a train of no line
    const int id = NameFieldLin(names[k]);
    if (id == -2) return 3;  // the line table rejects the name
    if (id <= 0) skip = 1;   // no such line here, or a name that cannot be read
    else ids[k] = (uint32_t)id;
  }
  int number, cells, vehicles, split, noteLen, destDepot, destTrack, homeCat, cat, homeKind, kind;
  unsigned flags, attrs, systems;
  if (ScanRecordNumbers(p, L"%d,%d,%d,%d,%x,%d,%d,%d,%x,%x,%d,%d,%d,%d", &number, &cells, &vehicles, &split, &flags,
                        &noteLen, &destDepot, &destTrack, &attrs, &systems, &homeCat, &cat, &homeKind, &kind) != 14)
    return 3;
  t->homeLine = ids[0];
  t->curLine = ids[1];
  t->flags = flags & ~kNotCopied;
  t->destDepot = (uint16_t)destDepot;
  t->destTrack = (uint16_t)destTrack;
  if (destDepot < 0 || destDepot > 0xFFFF || destTrack < 0 || destTrack > 0xFFFF) t->destDepot = t->destTrack = 0xFFFF;
  t->attrs = attrs;
  t->trackSystems = systems;
  t->homeCategory = (uint32_t)homeCat, t->category = (uint32_t)cat;
  t->homeKind = (uint32_t)homeKind, t->kind = (uint32_t)kind;
  if (!FitLine1(t, number, cells, vehicles, split, noteLen)) return 3;
  return skip ? -1 : 0;
}

int ReadLine2(const wchar_t* line, ZugRec* t) {
  const wchar_t* p = line;
  wchar_t dep[kDepNameMax + 1];
  if (!TakeQuoted(p, dep, kDepNameMax) || *p++ != L',') return 3;
  int v[15];
  if (ScanRecordNumbers(p, L"%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                        &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14]) != 15)
    return 3;
  if (v[9] > 0xFFFF) return 3;  // the longest dwell is kept in 16 bits
  int track = 0, depot = dep[0] ? FindDepTrack(dep, v[0], &track) : 0;
  t->homeDepot = (uint16_t)(depot > 0 ? depot : 0);
  t->homeTrack = (uint16_t)(depot > 0 ? track : 0);
  auto speed = [](int s, uint32_t outside) { return s >= 1 && s <= 600000 ? (uint32_t)s : outside; };
  auto setting = [](int s) { return s >= 5 && s <= 300 ? (uint32_t)s : 0u; };
  auto dir = [](int d) { return d >= -1 && d <= 1 ? d : 0; };
  t->maxSpeed = speed(v[1], 1);
  t->speed = (uint32_t)v[2];
  t->placeLimit = speed(v[3], 0);
  t->signalLimit = speed(v[4], 0);
  t->signalLimit2 = speed(v[5], 0);
  t->accel = setting(v[6]);
  t->brake = setting(v[7]);
  const int dwellMin = v[8] >= 1 && v[8] <= 960 ? v[8] : 1;
  const int dwellMax = v[9] < dwellMin ? 960 : v[9];
  t->dwellMin = (uint16_t)dwellMin;
  t->dwellMax = (uint16_t)dwellMax;
  t->maxWait = v[10] >= 0 && v[10] <= 86400 ? (uint32_t)v[10] : 0;
  t->waited = v[11] >= 0 && (uint32_t)v[11] < t->maxWait ? (uint32_t)v[11] : t->maxWait;
  t->dirX = dir(v[12]), t->dirY = dir(v[13]), t->dirZ = dir(v[14]);
  return 0;
}

/** Reads one train whose first line is in line; 0 created or skipped (*skipped set), else the section's code. */
int ImportOne(wchar_t* line, int dx, int dy, int dz, int* skipped) {
  static ZugRec tpl;
  tpl = ZugRec{};
  int rc = ReadLine1(line, &tpl);
  if (rc > 0) return rc;
  bool skip = rc < 0;
  if ((rc = NextLine(line)) || (rc = ReadLine2(line, &tpl))) return rc;
  if ((rc = NextLine(line))) return rc;
  while (line[0] == L'x' || line[0] == L'o') {
    if ((rc = ReadTimetableLine(line, &tpl)) || (rc = NextLine(line))) return rc;
  }
  const uint32_t cellLines = (tpl.flags & ZF_IN_DEPOT) ? 1 : tpl.cellCount + 1;
  long long pos[3] = {};
  for (uint32_t i = 0; i < cellLines; i++) {
    if (i > 0 && (rc = NextLine(line))) return rc;
    unsigned v[3];
    if (ScanRecordNumbers(line, L"%x,%x,%x", &v[0], &v[1], &v[2]) != 3) return 3;
    if (i == 0) pos[0] = (long long)v[0] + dx, pos[1] = (long long)v[1] + dy, pos[2] = (long long)(int32_t)v[2] + dz;
  }
  static uint32_t pairs[2 * ZUG_FZG_MAX], lengths[ZUG_FZG_MAX];
  for (uint32_t i = 0; i < tpl.vehicleCount; i++) {
    if ((rc = NextLine(line)) || (rc = ReadVehicleLine(line, &pairs[2 * i], &lengths[i]))) return rc;
  }
  static wchar_t note[ZUG_NOTE_MAX];
  if (tpl.noteLen > 0 && UnescapeText(note, (int)tpl.noteLen) != 0) return 2;
  int x = 0, y = 0, z = 0, track = 0;
  const bool onRaster = pos[0] >= 0 && pos[0] <= 65535 && pos[1] >= 0 && pos[1] <= 65535 && pos[2] >= -128 && pos[2] <= 0;
  if (onRaster && FindDepAtPos((int)pos[0], (int)pos[1], (int)pos[2], &track) > 0) {
    x = (int)pos[0], y = (int)pos[1], z = (int)pos[2];
  } else if (tpl.homeDepot == 0 ||
             GetDepGlDat(tpl.homeDepot, tpl.homeTrack, &x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr) != 0) {
    skip = true;  // neither the cell nor a home depot track to stand on
  }
  if (!skip && AddPastedZug(tpl, pairs, lengths, note, x, y, z) != 0) skip = true;
  *skipped = skip ? 1 : 0;
  return 0;
}

}  // namespace

void SetZugSetFileHooks(const ZugSetFileHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gSetFiles = hooks ? *hooks : ZugSetFileHooks{};
}

int ExportZug(int x1, int y1, int z1, int x2, int y2, int z2) {
  FileProgressText(GetText(kTextProgress));
  int rc = PutCopyLine(L"ZUG_A");
  for (const ZugRec* t = GetZugList(); t && !rc; t = t->next)
    if (ZugInBox(t, x1, y1, z1, x2, y2, z2, 1, nullptr, nullptr, nullptr) == 1) rc = PutTrain(t);
  return rc ? rc : PutCopyLine(L"ZUG_E");
}

int ImportZug(int dx, int dy, int dz) {
  FileProgressText(GetText(kTextProgress));
  static wchar_t line[kLine + 1];
  int r = GetPasteLine(kLine + 1, line);  // the header, not checked
  if (r != 0 && r != 1) return 2;
  int result = 0;
  gSetLoaded = false;
  for (;;) {
    int rc = NextLine(line);
    if (rc) return rc;
    if (wcscmp(line, L"ZUG_E") == 0) {
      if (gSetLoaded) ZugLoadFzgZoomed();
      return result;
    }
    int skipped = 0;
    if ((rc = ImportOne(line, dx, dy, dz, &skipped))) return rc;
    if (skipped) result = 1;
  }
}
