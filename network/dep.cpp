/** @file dep.cpp Depots and depot tracks: the store, its lookups and changes, and the depot-track fan-outs. */
#include "network/dep.h"

#include <cwchar>
#include <new>
#include <vector>

#include "network/modules.h"
#include "network/netz.h"
#include "network/depint.h"
#include "network/depref.h"
#include "platform/hookwire.h"
#include "platform/str.h"
#include "network/dispflags.h"
#include "network/edflags.h"

namespace depint {

// A Depot pointer is good until the next insert or erase, since both shift the elements. AddDepGl
// stores a depot together with its first track and DelDepGl unlinks it with its last; StepDepName
// relies on this when it indexes a depot's tracks.
std::vector<Depot> gDeps;  // in name order
// There is one cursor for all callers, so two enumerations cannot be interleaved, and deleting the
// current track between calls makes the next one be skipped.
int gEnumDep = 0, gEnumTrack = 0;  // cursor of EnumDepGl (list index, track index)

int NameCmp(const wchar_t* a, const wchar_t* b) { return StrCmpEx(a, b, SCMP_NOCASE | SCMP_SKIPBLANKS); }

Depot* FindDepRec(int nr) {
  if (nr < 1 || nr > DEP_MAX) return nullptr;
  for (Depot& d : gDeps)
    if (d.nr == nr) return &d;
  return nullptr;
}

DepotGleisRec* FindTrack(Depot* d, int track) {
  if (!d || track < 1 || track > DEP_GL_MAX) return nullptr;
  for (DepotGleisRec& g : d->tracks)
    if (g.track == track) return &g;
  return nullptr;
}

// Returns 0 for a usable name, 1 empty, 2 bad character, 3 too long. The write index n never
// passes the read index i, so the name can be shifted left in its own buffer: "  Nord:12" becomes
// "Nord". The text is cut even when an error is returned.
int ParseDepName(wchar_t* text, int longName) {
  int i = 0;
  while (text[i] >= 1 && text[i] <= 32) i++;
  int n = 0, rc = 0;
  for (; text[i] && text[i] != L',' && text[i] != L' ' && text[i] != L':'; i++) {
    if (!IsNameChar(text[i])) rc = 2;
    text[n++] = text[i];
  }
  text[n] = 0;
  // A bad character does not stop the scan, and it takes precedence over a name that is too long
  // as well.
  if (rc) return rc;
  if (n == 0) return 1;
  return n > (longName ? DEP_NAME_MAX : DEP_SHORT_MAX) ? 3 : 0;
}

// Links the depot in before the first one whose name compares greater.
void InsertDep(Depot&& d) {
  // Equal names are passed over too, so a depot goes behind those that compare equal to it.
  size_t i = 0;
  while (i < gDeps.size() && NameCmp(gDeps[i].name, d.name) <= 0) i++;
  gDeps.insert(gDeps.begin() + (std::ptrdiff_t)i, std::move(d));
}

Depot UnlinkDep(Depot* d) {
  // The depot is moved out first because erase shifts the later ones over its slot. Afterwards d
  // no longer points to it, and the caller goes on with the returned value.
  Depot out = std::move(*d);
  gDeps.erase(gDeps.begin() + (d - gDeps.data()));
  return out;
}

// Keeps the tracks ascending by number, which is why GetDepFirstGl can answer with the first
// element. Duplicates are not looked for here.
void InsertTrackSorted(Depot& d, const DepotGleisRec& g) {
  size_t i = 0;
  while (i < d.tracks.size() && d.tracks[i].track <= g.track) i++;
  d.tracks.insert(d.tracks.begin() + (std::ptrdiff_t)i, g);
}

}  // namespace depint

using namespace depint;

namespace {

DepZugHooks gZugHooks = {};

bool ValidName(const wchar_t* name) {
  wchar_t tok[DEP_NAME_MAX + 1];
  return ParseToken(name, tok, nullptr, nullptr, DEP_NAME_MAX) == 0;
}

// The target needs max + 1 units; a null source gives an empty string.
void CopyName(wchar_t* dst, const wchar_t* src, int max) {
  int i = 0;
  for (; src && src[i] && i < max; i++) dst[i] = src[i];
  dst[i] = 0;
}

// The two directions of a depot-track symbol by its variant; the first is the default.
void DirPair(uint32_t code, uint32_t* a, uint32_t* b) {
  // The low two bits of the symbol code choose the row: code 138 ends in binary 10, so it takes
  // row 2 with directions 16 and 32.
  static const uint32_t kPairs[4][2] = {{8, 4}, {2, 1}, {16, 32}, {64, 128}};
  *a = kPairs[code & 3][0];
  *b = kPairs[code & 3][1];
}

}  // namespace

//--- Protocol steps

int DepInit() {
  DepClear();
  InstallDepLinCondRefs();
  return 0;
}

void DepExit() { DepClear(); }

void DepClear() {
  // Swapping with an empty temporary also gives the memory back, which clear() would not have to
  // do.
  std::vector<Depot>().swap(gDeps);
  gEnumDep = gEnumTrack = 0;
}

// Each track is tested once, with its old cell, so overlapping source and target boxes do not move
// it twice.
int MoveDepBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  for (Depot& d : gDeps)
    for (DepotGleisRec& g : d.tracks)
      if (InBox3D(g.x, g.y, g.z, x1, y1, z1, x2, y2, z2)) {
        g.x += dx;
        g.y += dy;
        g.z += dz;
      }
  return 0;
}

int TestDepInBlock(int x1, int y1, int z1, int x2, int y2, int z2) {
  for (const Depot& d : gDeps)
    for (const DepotGleisRec& g : d.tracks)
      if (InBox3D(g.x, g.y, g.z, x1, y1, z1, x2, y2, z2)) return 1;
  return 0;
}

//--- Lookups

int IsDepGlSym(uint32_t code) {
  // Bit 0x4000 has no influence on the answer: 0x4088 is tested as 0x88, which is 136 and counts
  // as a depot track.
  code &= ~0x4000u;
  if (code >= 0x3200) return 0;
  // The symbols repeat every 0x200 codes below 0x3200: 0x288 also leaves 136 after the mask.
  uint32_t l = code & 0x1FF;
  return l >= 136 && l <= 151 ? 1 : 0;
}

int GetDepAnz(int* tracks) {
  if (tracks) {
    *tracks = 0;
    for (const Depot& d : gDeps) *tracks += (int)d.tracks.size();
  }
  return (int)gDeps.size();
}

int FindDepAtPos(int x, int y, int z, int* track) {
  for (const Depot& d : gDeps)
    for (const DepotGleisRec& g : d.tracks)
      if (g.x == x && g.y == y && g.z == z) {
        if (track) *track = g.track;
        return d.nr;
      }
  return 0;
}

int FindDepByName(wchar_t* text, int track) {
  if (int rc = ParseDepName(text, 1)) return -rc;
  for (Depot& d : gDeps) {
    // An empty short name takes no part in the comparison. With a track given, the search goes on
    // past a matching depot that lacks the track.
    if (NameCmp(d.name, text) != 0 && (d.shortName[0] == 0 || NameCmp(d.shortName, text) != 0)) continue;
    if (track == 0 || FindTrack(&d, track)) return d.nr;
  }
  return 0;
}

int GetDepName(int dep, int track, wchar_t* name, wchar_t* shortName) {
  if (dep < 1 || dep > DEP_MAX || track < -DEP_GL_MAX || track > DEP_GL_MAX) return 1;
  Depot* d = FindDepRec(dep);
  if (!d || (track != 0 && !FindTrack(d, track < 0 ? -track : track))) return 2;
  // The names are at most 16 and 4 characters, so the track always fits beside them.
  if (name) {
    // Positive tracks are padded to two places and negative ones are not: for depot "Nord", 7
    // gives "Nord: 7" and -7 gives "Nord:7".
    if (track > 0)
      swprintf(name, DEP_NAME_MAX + 4, L"%ls%lc%2d", d->name, L':', track);
    else if (track < 0)
      swprintf(name, DEP_NAME_MAX + 4, L"%ls%lc%d", d->name, L':', -track);
    else
      CopyName(name, d->name, DEP_NAME_MAX);
  }
  if (shortName) CopyName(shortName, d->shortName, DEP_SHORT_MAX);
  return 0;
}

int GetDepFirstGl(int dep) {
  Depot* d = FindDepRec(dep);
  return d && !d->tracks.empty() ? d->tracks[0].track : 0;
}

// No buffer sizes are passed in, so cond must have room for DEP_COND_MAX entries and leave and
// arrive for DEP_LIST_MAX each, unless the caller has asked for the lengths first.
int GetDepGlDat(int dep, int track, int* x, int* y, int* z, int* dir, int* condLen, uint32_t* cond, int* leaveLen,
                int32_t* leave, int* arriveLen, int32_t* arrive, int* exitSpeed, uint32_t* flags) {
  const DepotGleisRec* g = FindTrack(FindDepRec(dep), track);
  if (!g) return 1;
  if (x) *x = g->x;
  if (y) *y = g->y;
  if (z) *z = g->z;
  if (dir) *dir = (int)g->dir;
  if (condLen) *condLen = g->condLen;
  if (cond) for (int i = 0; i < g->condLen; i++) cond[i] = g->cond[i];
  if (leaveLen) *leaveLen = g->leaveLen;
  if (leave) for (int i = 0; i < g->leaveLen; i++) leave[i] = g->leave[i];
  if (arriveLen) *arriveLen = g->arriveLen;
  if (arrive) for (int i = 0; i < g->arriveLen; i++) arrive[i] = g->arrive[i];
  if (exitSpeed) *exitSpeed = g->exitSpeed;
  if (flags) *flags = g->flags;
  return 0;
}

int DepGlExists(uint32_t dep, uint32_t track) {
  // The upper limits are tested while the numbers are unsigned, so a huge value cannot turn
  // negative in the cast; 0 is refused by the two finders.
  return dep <= DEP_MAX && track <= DEP_GL_MAX && FindTrack(FindDepRec((int)dep), (int)track) ? 1 : 0;
}

// The value in *state matters only as zero or not; the position itself is in gEnumDep and
// gEnumTrack. At the end *state keeps the last depot's number, and further calls return 0 until it
// is reset.
int EnumDepGl(int* state) {
  if (*state == 0) {
    gEnumDep = 0;
    gEnumTrack = 0;
  } else {
    gEnumTrack++;
  }
  while (gEnumDep >= 0 && gEnumDep < (int)gDeps.size()) {
    const Depot& d = gDeps[(size_t)gEnumDep];
    if (gEnumTrack < (int)d.tracks.size()) {
      *state = d.nr;
      return d.tracks[(size_t)gEnumTrack].track;
    }
    gEnumDep++;
    gEnumTrack = 0;
  }
  return 0;
}

int StepDepName(wchar_t* text, wchar_t* out, int n) {
  if (gDeps.empty()) {
    StrCpy(out, text);
    return 1;
  }
  // The name ends at a ':' after it and its blanks; the track follows it.
  int i = 0;
  while (IsBlankCh(text[i])) i++;
  while (text[i] && IsNameChar(text[i]) && text[i] != L':') i++;
  int nameEnd = i;
  while (IsBlankCh(text[i])) i++;
  int track = 0;
  if (text[i] == L':') {
    text[i] = 0;
    unsigned v = 0;
    // The scan skips blanks, so the padded "Nord: 7" from GetDepName is read back. A number
    // outside 1..99 counts as no track, and stepping then starts at the depot's first one.
    if (swscanf(text + i + 1, L"%u", &v) == 1 && v >= 1 && v <= DEP_GL_MAX) track = (int)v;
  }
  text[nameEnd] = 0;
  size_t di = 0, ti = 0;
  int nr = FindDepByName(text, track);
  // The two searches below need no end test, because FindDepByName has just found this depot with
  // this track. An unknown name skips the stepping and yields the first track of the first depot.
  if (nr > 0) {
    while (gDeps[di].nr != nr) di++;
    if (track)
      while (gDeps[di].tracks[ti].track != track) ti++;
    int total = 0;
    GetDepAnz(&total);
    // Backwards is forwards round the whole ring; the step stays below the track count.
    long steps = n >= 1 ? n : (long)total + n;
    // With 5 tracks, n = -2 gives 3 steps forward; n = -7 gives -2, which the correction also
    // turns into 3; n = 0 gives 5 and so 0 steps.
    if (total > 0) {
      steps %= total;
      if (steps < 0) steps += total;
    }
    for (long s = 0; s < steps; s++) {
      if (++ti >= gDeps[di].tracks.size()) {
        ti = 0;
        if (++di >= gDeps.size()) di = 0;
      }
    }
  }
  const Depot& d = gDeps[di];
  swprintf(out, DEP_NAME_MAX + 4, L"%ls%lc%u", d.name, L':', (unsigned)d.tracks[ti].track);
  return 0;
}

int FreeDepNr() {
  // Indexed directly by depot number, so it relies on every stored number lying in 1..DEP_MAX;
  // slot 0 stays unused.
  std::vector<char> used(DEP_MAX + 1, 0);
  for (const Depot& d : gDeps) used[(size_t)d.nr] = 1;
  for (int i = 1; i <= DEP_MAX; i++)
    if (!used[(size_t)i]) return i;
  return 0;
}

//--- Changes

int AddDepGl(int dep, const wchar_t* name, const wchar_t* shortName, const DepotGleisRec& track) {
  // Answers 0 for a refused record as well, so a caller that must know whether it was stored has
  // to look it up, as NewDepGl does. For a depot that exists, the names passed in are checked but
  // not taken over. The caller must rule out a track number the depot already has.
  if (dep < 1 || dep > DEP_MAX || track.track < 1 || track.track > DEP_GL_MAX || !name || !ValidName(name)) return 0;
  try {
    Depot* d = FindDepRec(dep);
    if (!d) {
      Depot n;
      n.nr = dep;
      CopyName(n.name, name, DEP_NAME_MAX);
      CopyName(n.shortName, shortName, DEP_SHORT_MAX);
      n.tracks.push_back(track);
      InsertDep(std::move(n));
      return 0;
    }
    if (d->tracks.size() >= DEP_GL_MAX) return 1;
    d->tracks.reserve(d->tracks.size() + 1);  // the only step that may fail, before anything changes
    InsertTrackSorted(*d, track);
    return 0;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

void MakeDepShortName(const wchar_t* name, wchar_t* shortName) {
  wchar_t cand[DEP_NAME_MAX + 1];
  CopyName(cand, name, DEP_NAME_MAX);
  StrTrimLeft(cand);
  int len = StrLen(cand);
  // A name that already fits serves as its own short name, without a search for clashes.
  if (len <= DEP_SHORT_MAX) {
    StrCpy(shortName, cand);
    return;
  }
  wchar_t probe[DEP_NAME_MAX + 1];
  cand[DEP_SHORT_MAX] = 0;
  StrCpy(probe, cand);
  // The search normalises its text in place, so it gets a copy. Only 0 means free; a negative
  // result is a parse error and rejects the candidate too.
  if (FindDepByName(probe, 0) == 0) {
    StrCpy(shortName, cand);
    return;
  }
  // The prefix shrinks as the number grows, so four characters are not exceeded. For "Nordbahn"
  // with "Nord" taken, the order is Nor0 to Nor9, No0 to No99, N0 to N999.
  for (int plen = 3; plen >= 1; plen--) {
    cand[plen] = 0;
    unsigned limit = plen == 3 ? 10 : plen == 2 ? 100 : 1000;
    for (unsigned i = 0; i < limit; i++) {
      swprintf(probe, DEP_NAME_MAX + 1, L"%ls%u", cand, i);
      wchar_t tmp[DEP_NAME_MAX + 1];
      StrCpy(tmp, probe);
      if (FindDepByName(tmp, 0) == 0) {
        StrCpy(shortName, probe);
        return;
      }
    }
  }
}

// Returns 0 created, 1 moved, 2 no depot-track symbol in the cell, 3 no depot number left, 4 the
// cell already has a depot track, 5 empty name, 6 bad character, 7 name too long, 8 not stored, 9
// track number out of range. The name is normalised in the caller's buffer.
int NewDepGl(int x, int y, int z, int track, wchar_t* name) {
  CellCode code = GetCellCode(x, y, z);
  if (!IsDepGlSym(code)) return 2;
  if (int rc = ParseDepName(name, 1)) return rc + 4;
  if (track < 1 || track > DEP_GL_MAX) return 9;
  if (FindDepAtPos(x, y, z, nullptr)) return 4;
  wchar_t probe[DEP_NAME_MAX + 1];
  StrCpy(probe, name);
  int nr = FindDepByName(probe, track);
  if (nr > 0) {
    DepotGleisRec* g = FindTrack(FindDepRec(nr), track);
    const int oldX = g->x, oldY = g->y, oldZ = g->z;
    g->x = x;
    g->y = y;
    g->z = z;
    uint32_t a, b;
    DirPair(code, &a, &b);
    // A direction that fits the new symbol is kept: with the pair 8 and 4, a stored 4 stays, while
    // 2 or 0 becomes 8.
    if (!(g->dir & (a | b))) g->dir = a;
    // The trains follow once the track has its new cell and direction: one departing from it leaves that way.
    if (gZugHooks.moveTrains) gZugHooks.moveTrains(oldX, oldY, oldZ, x, y, z);
    SetModified();
    return 1;
  }
  StrCpy(probe, name);
  nr = FindDepByName(probe, 0);
  // Only a new depot needs a free number: a depot that exists takes another track with 4000 depots too.
  if (nr <= 0) {
    // Below the limit at least one number is unused, so FreeDepNr cannot answer 0 here.
    if ((int)gDeps.size() >= DEP_MAX) return 3;
    nr = FreeDepNr();
  }
  DepotGleisRec* g = new (std::nothrow) DepotGleisRec{};
  if (!g) return 8;
  g->x = x;
  g->y = y;
  g->z = z;
  g->track = track;
  int rc = AddDepGl(nr, name, L"", *g);
  delete g;
  if (rc) return 8;
  // AddDepGl also returns 0 for a record it dropped, so only this lookup shows that the depot is
  // there.
  Depot* d = FindDepRec(nr);
  if (!d) return 8;
  // Only a new depot gets a derived short name: one the depot already has may be in use in references.
  if (d->shortName[0] == 0) {
    wchar_t sn[DEP_SHORT_MAX + 1] = L"";
    MakeDepShortName(d->name, sn);
    StrCpy(d->shortName, sn);
  }
  SetModified();
  return 0;
}

// All checks come before the first write, so a nonzero answer leaves the store unchanged. Each
// list pointer must cover its length and may be null only when that is 0.
int SetDepGlDat(int dep, const wchar_t* name, const wchar_t* shortName, int oldTrack, int newTrack, uint32_t dir,
                int condLen, const uint32_t* cond, int leaveLen, const int32_t* leave, int arriveLen,
                const int32_t* arrive, int exitSpeed, uint32_t flags) {
  if (dep < 1 || dep > DEP_MAX) return 1;
  if (oldTrack < 1 || oldTrack > DEP_GL_MAX) return 7;
  if (newTrack < 1 || newTrack > DEP_GL_MAX) return 8;
  if (condLen < 0 || condLen > DEP_COND_MAX) return 11;
  if (leaveLen < 0 || leaveLen > DEP_LIST_MAX) return 12;
  if (arriveLen < 0 || arriveLen > DEP_LIST_MAX) return 13;
  // Room for a text that is cut only by the parse.
  wchar_t nm[64], sn[64];
  CopyName(nm, name, 63);
  CopyName(sn, shortName, 63);
  Depot* d = FindDepRec(dep);
  if (!FindTrack(d, oldTrack)) return 2;
  // Searches with the new track, so a positive r means that a depot of this name already has that
  // number; it counts only when the track is renumbered.
  int r = FindDepByName(nm, newTrack);
  if (r < 0) return 3 - r;  // 4, 5, 6
  int s = FindDepByName(sn, 0);
  if (s == -2) return 5;
  if (s == -3 || (s != -1 && StrLen(sn) > DEP_SHORT_MAX)) return 6;  // the name's limit, not the short one's
  // An empty short name keeps the present one, and one is derived only if the depot has none.
  if (s == -1) {
    if (d->shortName[0])
      StrCpy(sn, d->shortName);
    else
      MakeDepShortName(nm, sn);
  } else if (s > 0 && s != dep) {
    return 10;
  }
  // The comparison is exact, so a change of case alone is also stored as a rename.
  bool rename = wcscmp(nm, d->name) != 0 || wcscmp(sn, d->shortName) != 0;
  bool renum = newTrack != oldTrack;
  if (rename) {
    wchar_t probe[DEP_NAME_MAX + 1];
    StrCpy(probe, nm);
    // Searching without a track also finds a depot of this name that lacks newTrack, which the
    // search for r passes over.
    int byName = FindDepByName(probe, 0);
    if (byName > 0 && byName != dep) return 3;
    StrCpy(probe, sn);
    int byShort = FindDepByName(probe, 0);
    if (byShort > 0 && byShort != dep) return 10;
  }
  if (renum) {
    if (r >= 1) return 9;
    // During a rename the depot is still stored under its old name, so r can miss a clash among
    // its own tracks; this test catches it.
    if (FindTrack(d, newTrack)) return 19;
  }
  if (rename) {
    StrCpy(d->name, nm);
    StrCpy(d->shortName, sn);
    // Unlinking and inserting again restores the name order. Other depots may now occupy the old
    // slot, so d is looked up anew.
    InsertDep(UnlinkDep(d));
    d = FindDepRec(dep);
  }
  DepotGleisRec* g = FindTrack(d, oldTrack);
  for (int i = 0; i < condLen; i++) g->cond[i] = cond[i];
  for (int i = 0; i < leaveLen; i++) g->leave[i] = leave[i];
  for (int i = 0; i < arriveLen; i++) g->arrive[i] = arrive[i];
  g->condLen = condLen;
  g->leaveLen = leaveLen;
  g->arriveLen = arriveLen;
  g->exitSpeed = exitSpeed;
  g->dir = dir;
  g->flags = flags;
  if (renum) {
    g->track = newTrack;
    if (d->tracks.size() > 1) {
      // Erasing shifts later tracks over g, so the record is copied before it is put back at its
      // new place.
      DepotGleisRec* copy = new (std::nothrow) DepotGleisRec(*g);
      if (copy) {
        d->tracks.erase(d->tracks.begin() + (g - d->tracks.data()));
        InsertTrackSorted(*d, *copy);  // capacity is kept, so this does not allocate
        delete copy;
      }
    }
    ModRenumDepGl(dep, oldTrack, newTrack);
  }
  SetModified();
  MarkObjLabels(OBJTXTE_DEP);
  return 0;
}

int SetDepGlDir(int dep, int track, uint32_t dir) {
  if (dep < 1 || dep > DEP_MAX || track < 1 || track > DEP_GL_MAX) return 1;
  DepotGleisRec* g = FindTrack(FindDepRec(dep), track);
  if (!g) return 2;
  g->dir = dir;
  return 0;
}

// The checks run from trains standing on the track to trains on their way to it, and the first
// that applies decides the code. Nothing is changed until all have passed.
int DelDepGl(int dep, int track) {
  Depot* d = FindDepRec(dep);
  DepotGleisRec* g = FindTrack(d, track);
  if (!g) return 1;
  uint32_t standing = 0, departures = 0, trips = 0, toDepot = 0;
  uint32_t homed = DepTrackUse(dep, track, g->x, g->y, g->z, 127, &standing, &departures, &trips, &toDepot);
  if (standing) return 2;
  if (homed) return 3;
  if (departures + trips) return 4;
  if (toDepot) return 5;
  int fanTrack = track;
  if (d->tracks.size() > 1) {
    d->tracks.erase(d->tracks.begin() + (g - d->tracks.data()));
  } else {
    UnlinkDep(d);
    // Track 0 tells ModDelDepGl that the whole depot went with its last track.
    fanTrack = 0;
  }
  ModDelDepGl(dep, fanTrack);
  SetModified();
  return 0;
}

void SetDepZugHooks(const DepZugHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  // The table is copied, so the caller's struct need not outlive the call; null puts back the
  // empty table.
  gZugHooks = hooks ? *hooks : DepZugHooks{};
}

uint32_t DepTrackUse(int depot, int track, int x, int y, int z, int days, uint32_t* standing, uint32_t* departures,
                     uint32_t* trips, uint32_t* toDepot) {
  if (gZugHooks.countUse) return gZugHooks.countUse(depot, track, x, y, z, days, standing, departures, trips, toDepot);
  // Without a hook the counts are zeroed, so DelDepGl finds no use and lets the track go.
  for (uint32_t* out : {standing, departures, trips, toDepot})
    if (out) *out = 0;
  return 0;
}
