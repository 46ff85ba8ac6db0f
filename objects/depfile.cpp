/** @file depfile.cpp The depots' chunk "DEPO" of the layout file. */
#include <new>

#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "objects/depint.h"
#include "platform/chunkstream.h"
#include "platform/str.h"

using namespace depint;

namespace {

// Writes the depots with their tracks as one chunk and reads them back. SaveDep writes the current
// form only, while LoadDep follows the file version fv for the fields that changed. Saving and
// loading must keep the same field order, as nothing but the counts marks where a record ends.
// Read errors travel up as return codes: 3 for content that does not fit, 4 when memory or adding
// a track fails.
const uint32_t kTag = ChunkTag('D', 'E', 'P', 'O');

int WriteName(const wchar_t* name) {
  for (int i = 0; name[i]; i++)
    if (int rc = FileWriteU16((uint16_t)name[i])) return rc;
  return FileWriteU16(0);
}

// The count goes first, as ReadList expects it; a negative length is written as an empty list.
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
// ends it in time.
int ReadName(wchar_t* out, int max) {
  wchar_t buf[DEP_NAME_MAX + 1];
  int n = 0;
  for (;;) {
    uint16_t u;
    if (int rc = FileReadU16(&u)) return rc;
    if (u == 0) break;
    // Tested after the end mark, so a name of exactly max units passes and its closing 0 is the
    // unit after them. This also keeps buf in bounds as long as max is at most DEP_NAME_MAX.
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
  // Refused before the first entry is read, so w never takes more than max words.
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
  // The unsigned comparison also catches a stored negative number: -1 reads as 0xFFFFFFFF and
  // becomes 0.
  g->track = (int32_t)(v > (uint32_t)DEP_GL_MAX ? 0 : v);
  if ((rc = FileReadU32(&g->dir))) return rc;
  if (fv < NV_DEP_LISTS) {
    // One installation stands for the condition and both lists.
    if ((rc = FileReadU32(&v))) return rc;
    if (v != 0) {
      // Installation 7 gives condition 7, leave 7 and arrive -7; a 0 leaves all three lists empty.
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
  if (fv >= NV_DEP_TRACK_FLAGS) {
    if ((rc = FileReadU32(&g->flags))) return rc;
    // Just this version carries flags on both the track and the depot, so they are merged; older
    // files have the depot's alone.
    if (fv == NV_DEP_TRACK_FLAGS) g->flags |= depFlags;
  } else {
    g->flags = depFlags;
  }
  // An old track that takes no train in keeps line, kind and category.
  if (fv < NV_DEP_NO_DEPFLAGS && (g->flags & DGF_NO_ENTRY))
    g->flags |= DGF_KEEP_LIN | DGF_KEEP_KIND | DGF_KEEP_CAT;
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

int LoadDep(uint16_t fv) {
  // Emptied before any check, so a failed load does not leave the previous depots standing; those
  // read before the failure stay.
  DepClear();
  // The older forms join with the conversion of old layout files.
  if (fv < NV_U32_TAGS) return 3;
  uint32_t count;
  int rc = ReadChunkHead(kTag, DEP_MAX, &count);
  if (rc) return rc;
  // One record serves all tracks and is reset for each. Errors inside the loop leave by break, not
  // return, so that the delete below is reached.
  DepotGleisRec* g = new (std::nothrow) DepotGleisRec;
  if (!g) return 4;
  for (uint32_t i = 0; i < count && !rc; i++) {
    uint32_t nr, tracks, depFlags = 0;
    wchar_t name[DEP_NAME_MAX + 1], shortName[DEP_SHORT_MAX + 1];
    if ((rc = FileReadU32(&nr)) || (rc = ReadName(name, DEP_NAME_MAX)) ||
        (rc = ReadName(shortName, DEP_SHORT_MAX)) || (rc = FileReadU32(&tracks)))
      break;
    if (tracks > (uint32_t)DEP_GL_MAX) {
      rc = 3;
      break;
    }
    if (fv < NV_DEP_NO_DEPFLAGS && (rc = FileReadU32(&depFlags))) break;
    for (uint32_t t = 0; t < tracks && !rc; t++) {
      *g = DepotGleisRec{};
      bool dropped = false;
      if ((rc = LoadTrack(fv, depFlags, g, &dropped))) break;
      // Depots come into being through their tracks here: one without tracks, or with all of them
      // dropped, is not added.
      if (!dropped && AddDepGl((int)nr, name, shortName, *g)) rc = 4;
    }
  }
  delete g;
  return rc;
}
