/** @file depfile.cpp The depots' chunk "DEPO" of the layout file. */
#include <cwchar>
#include <new>

#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "network/depint.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/str.h"

using namespace depint;

namespace {

const uint32_t kTag = ChunkTag('D', 'E', 'P', 'O');

int WriteName(const wchar_t* name) {
  for (int i = 0; name[i]; i++)
    if (int rc = FileWriteU16((uint16_t)name[i])) return rc;
  return FileWriteU16(0);
}

int WriteList(const uint32_t* w, int32_t n) {
  if (n < 0) n = 0;
  if (int rc = FileWriteU32((uint32_t)n)) return rc;
  for (int32_t i = 0; i < n; i++)
    if (int rc = FileWriteU32(w[i])) return rc;
  return 0;
}

int SaveTrack(const DepotGleisRec& g) {
  int rc;
  if ((rc = WriteXYZ(g.x, g.y, g.z)) || (rc = FileWriteU32((uint32_t)g.track)) || (rc = FileWriteU32(g.dir)) ||
      (rc = WriteList(g.cond, g.condLen)) || (rc = WriteList((const uint32_t*)g.leave, g.leaveLen)) ||
      (rc = WriteList((const uint32_t*)g.arrive, g.arriveLen)) || (rc = FileWriteU32((uint32_t)g.exitSpeed)))
    return rc;
  return FileWriteU32(g.flags);
}

// A name of at most max characters (16 at most) up to its 0 unit, leading blanks dropped; 3 when no 0 unit
// ends it in time. A longer name is refused, not cut: no version writes one, and the fields behind it could
// not be found.
int ReadName(wchar_t* out, int max) {
  wchar_t buf[DEP_NAME_MAX + 1];
  int n = 0;
  for (;;) {
    uint16_t u;
    if (int rc = FileReadU16(&u)) return rc;
    if (u == 0) break;
    if (n >= max) return 3;
    buf[n++] = (wchar_t)u;
  }
  buf[n] = 0;
  StrTrimLeft(buf);
  StrCpy(out, buf);
  return 0;
}

int ReadList(uint32_t* w, int32_t* len, uint32_t max) {
  uint32_t n;
  if (int rc = FileReadU32(&n)) return rc;
  if (n > max) return 3;
  for (uint32_t i = 0; i < n; i++)
    if (int rc = FileReadU32(&w[i])) return rc;
  *len = (int32_t)n;
  return 0;
}

int LoadTrack(uint16_t fv, uint32_t depFlags, DepotGleisRec* g, bool* dropped) {
  int rc = ReadXYZ(&g->x, &g->y, &g->z, fv);
  *dropped = rc == 3;  // a position off the raster drops the track, the rest of it is read
  if (rc && rc != 3) return rc;
  uint32_t v;
  if ((rc = FileReadU32(&v))) return rc;
  g->track = (int32_t)(v > (uint32_t)DEP_GL_MAX ? 0 : v);
  if ((rc = FileReadU32(&g->dir))) return rc;
  if (fv < NV_DEP_LISTS) {
    // One installation stands for the condition and both lists.
    if ((rc = FileReadU32(&v))) return rc;
    if (v != 0) {
      g->cond[0] = v;
      g->leave[0] = (int32_t)v;
      g->arrive[0] = -(int32_t)v;
      g->condLen = g->leaveLen = g->arriveLen = 1;
    }
  } else if ((rc = ReadList(g->cond, &g->condLen, DEP_COND_MAX)) ||
             (rc = ReadList((uint32_t*)g->leave, &g->leaveLen, DEP_LIST_MAX)) ||
             (rc = ReadList((uint32_t*)g->arrive, &g->arriveLen, DEP_LIST_MAX))) {
    return rc;
  }
  if ((rc = FileReadU32(&v))) return rc;
  g->exitSpeed = (int32_t)v;
  // An old depot that takes no train in keeps line, kind and category: the depot's own word is asked, before
  // it is joined to a track's, whose flags of that version already say what the track keeps.
  if (fv < NV_DEP_NO_DEPFLAGS && (depFlags & DGF_NO_ENTRY)) depFlags |= DGF_KEEP_LIN | DGF_KEEP_KIND | DGF_KEEP_CAT;
  if (fv >= NV_DEP_TRACK_FLAGS) {
    if ((rc = FileReadU32(&g->flags))) return rc;
    if (fv == NV_DEP_TRACK_FLAGS) g->flags |= depFlags;
  } else {
    g->flags = depFlags;
  }
  return 0;
}

}  // namespace

int SaveDep() {
  int rc;
  if ((rc = FileWriteU32(kTag)) || (rc = FileWriteU32((uint32_t)gDeps.size()))) return rc;
  for (const Depot& d : gDeps) {
    if ((rc = FileWriteU32((uint32_t)d.nr)) || (rc = WriteName(d.name)) || (rc = WriteName(d.shortName)) ||
        (rc = FileWriteU32((uint32_t)d.tracks.size())))
      return rc;
    for (const DepotGleisRec& g : d.tracks)
      if ((rc = SaveTrack(g))) return rc;
  }
  return 0;
}

namespace {

// A track of the file into its depot; a second track of the same number in one depot is dropped (the older
// forms number every track 1), as are tracks the store refuses as invalid. 0, or 4 not stored.
int StoreTrack(int nr, const wchar_t* name, const wchar_t* shortName, const DepotGleisRec& g) {
  Depot* d = FindDepRec(nr);
  if (d && FindTrack(d, g.track)) return 0;
  return AddDepGl(nr, name, shortName, g) ? 4 : 0;
}

// n single bytes in the ANSI code page as a name, leading blanks dropped; 2 when the file ends early.
int ReadAnsiName(int n, wchar_t* out) {
  char a[9] = {};
  if (FileReadBytes(a, n) != n) return 2;
  AnsiToWide(a, out, DEP_NAME_MAX + 1);
  StrTrimLeft(out);
  return 0;
}

// Files before 0x3501: 99 fixed slots, each a position and a 4-character name; slot i is depot i.
int LoadDepSlots(uint16_t fv) {
  for (int i = 1; i <= 99; i++) {
    DepotGleisRec g{};
    wchar_t name[DEP_NAME_MAX + 1];
    int rc = ReadXYZ(&g.x, &g.y, &g.z, fv);
    const bool dropped = rc == 3;
    if (rc && !dropped) return rc;
    if ((rc = ReadAnsiName(4, name))) return rc;
    if (dropped || !name[0]) continue;
    g.track = 1;
    g.dir = 2;
    if ((rc = StoreTrack(i, name, L"", g))) return rc;
  }
  return 0;
}

// Files 0x3501..0x3834: one record per track, each the only track (1) of its depot.
int LoadDepRecord(uint16_t fv) {
  DepotGleisRec g{};
  wchar_t name[DEP_NAME_MAX + 1];
  uint16_t nr, w, dir, n, speed, unused;
  int rc = ReadXYZ(&g.x, &g.y, &g.z, fv);
  const bool dropped = rc == 3;
  if (rc && !dropped) return rc;
  if (fv >= NV_DEP_SIGANL) {
    uint8_t skip[8];
    if (FileReadBytes(skip, 8) != 8) return 2;
  }
  if ((rc = ReadAnsiName(8, name)) || (rc = FileReadU16(&nr))) return rc;
  if (fv < NV_DEP_DIR16) {
    if ((rc = FileReadU16(&w))) return rc;
    dir = w & 0xFF;
  } else if ((rc = FileReadU16(&dir)) || (rc = FileReadU16(&w))) {
    return rc;
  }
  g.track = 1;
  g.dir = dir;
  g.flags = w & 0xFF00;
  if (fv >= NV_DEP_SIGANL) {
    if ((rc = FileReadU16(&n)) || (rc = FileReadU16(&speed)) || (rc = FileReadU16(&unused))) return rc;
    if (n) {
      g.cond[0] = n;
      g.leave[0] = n;
      g.arrive[0] = -(int32_t)n;
      g.condLen = g.leaveLen = g.arriveLen = 1;
    }
    g.exitSpeed = speed == 400 ? 0 : (int32_t)speed * 1000;  // 400 stood for no limit
  }
  // An old track that takes no train in keeps line, kind and category.
  if (g.flags & DGF_NO_ENTRY) g.flags |= DGF_KEEP_LIN | DGF_KEEP_KIND | DGF_KEEP_CAT;
  if (dropped) return 0;
  // Every record of these files is track 1 of its depot: a depot's further records become its lowest free
  // tracks, so that each stays addressable (what the file refers to as track 1 is the first record).
  if (Depot* d = FindDepRec(nr)) {
    while (g.track <= DEP_GL_MAX && FindTrack(d, g.track)) g.track++;
    if (g.track > DEP_GL_MAX) return 0;  // a full depot: the record goes
  }
  return StoreTrack(nr, name, L"", g);
}

// The chunk of files before 0x3835 (u16 tag "BF" and count).
int LoadDepOld(uint16_t fv) {
  uint16_t v;
  int rc;
  if ((rc = FileReadU16(&v))) return rc;
  if (v != 0x4642) return 3;  // "BF"
  if (fv < NV_DEP_DIR16) {
    if ((rc = FileReadU16(&v))) return rc;
    if (v != 99) return 3;
  }
  if ((rc = FileReadU16(&v))) return rc;
  if (v > (fv >= NV_DEP_MAX4000 ? DEP_MAX : 250)) return 3;
  if (fv < NV_DEP_RECORDS) return LoadDepSlots(fv);
  for (uint32_t i = 0; i < v; i++)
    if ((rc = LoadDepRecord(fv))) return rc;
  return 0;
}

// Depots of files without short names get them in list order, each seeing the ones given before it.
void FixDepShortNames() {
  for (Depot& d : gDeps) MakeDepShortName(d.name, d.shortName);
}

}  // namespace

namespace {

// Whether a track is written so that the reader takes it back as it is: on the raster, a number it keeps,
// and lists within the lengths it reads.
int CheckTrackSaved(const DepotGleisRec& g) {
  if (int rc = CheckXYZ(g.x, g.y, g.z)) return rc;
  if (g.track < 0 || g.track > DEP_GL_MAX || g.condLen > DEP_COND_MAX || g.leaveLen > DEP_LIST_MAX ||
      g.arriveLen > DEP_LIST_MAX)
    return 3;
  return 0;
}

int CheckDepotSaved(const Depot& d) {
  if (wcsnlen(d.name, DEP_NAME_MAX + 1) > DEP_NAME_MAX || wcsnlen(d.shortName, DEP_SHORT_MAX + 1) > DEP_SHORT_MAX ||
      d.tracks.size() > (size_t)DEP_GL_MAX)
    return 3;
  for (const DepotGleisRec& g : d.tracks)
    if (int rc = CheckTrackSaved(g)) return rc;
  return 0;
}

}  // namespace

int CheckDepRecords(int* rec) {
  if (gDeps.size() > (size_t)DEP_MAX) return *rec = DEP_MAX, 3;
  for (size_t i = 0; i < gDeps.size(); i++)
    if (int rc = CheckDepotSaved(gDeps[i])) return *rec = (int)i, rc;
  return 0;
}

int LoadDep(uint16_t fv) {
  DepClear();
  if (fv < NV_U32_TAGS) {
    int rc = LoadDepOld(fv);
    if (!rc) FixDepShortNames();
    return rc;
  }
  uint32_t count;
  int rc = ReadChunkHead(kTag, DEP_MAX, &count);
  if (rc) return rc;
  DepotGleisRec* g = new (std::nothrow) DepotGleisRec;
  if (!g) return 4;
  for (uint32_t i = 0; i < count && !rc; i++) {
    uint32_t nr, tracks, depFlags = 0;
    wchar_t name[DEP_NAME_MAX + 1], shortName[DEP_SHORT_MAX + 1];
    if ((rc = FileReadU32(&nr)) || (rc = ReadName(name, DEP_NAME_MAX)) ||
        (rc = ReadName(shortName, DEP_SHORT_MAX)) || (rc = FileReadU32(&tracks)))
      break;
    if (tracks > (uint32_t)DEP_GL_MAX) {  // more tracks than numbers 1..99: a damaged count
      rc = 3;
      break;
    }
    if (fv < NV_DEP_NO_DEPFLAGS && (rc = FileReadU32(&depFlags))) break;
    for (uint32_t t = 0; t < tracks && !rc; t++) {
      *g = DepotGleisRec{};
      bool dropped = false;
      if ((rc = LoadTrack(fv, depFlags, g, &dropped))) break;
      if (!dropped) rc = StoreTrack((int)nr, name, shortName, *g);
    }
  }
  delete g;
  return rc;
}
