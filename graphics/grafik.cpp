/**
 * @file grafik.cpp Graphics lifecycle: start and stop, the clear of a new layout, the layout file's
 * graphics block, the sets waiting to be loaded after a layout load, and the loaded zoom level.
 */
#include "graphics/grafik.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "graphics/fonts.h"
#include "graphics/fzg.h"
#include "graphics/fzgzoom.h"
#include "graphics/hgr.h"
#include "graphics/symfile.h"
#include "graphics/sympic.h"
#include "graphics/symtab.h"
#include "graphics/userbank.h"
#include "network/netver.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/nu.h"

namespace {

// The default vehicle sets, loaded in this order at start.
const uint32_t kDefaultSets[] = {40321, 40320, 40310, 40740, 40510, 20020, 20010, 20001, 6256};

// What a block can name: every set number a library key can hold, and the ten sets of each of the
// hundred set-directory files.
const uint32_t kMaxSets = 0x10000 + 100 * 10;
// Background records beyond the first are passed over; a count above this is damage.
const uint32_t kMaxHgrRecords = 0xFFFF;
const int kNameChars = FILE_PATH_MAX;  // a background name: at most this many characters with its 0
const int kUserElemFiles = 60;

int gMaxZoom = 1;
bool gLowColor = false;
int (*gLowColorProbe)() = nullptr;
int (*gTilesMake)() = nullptr;
void (*gTilesFree)() = nullptr;

// The set ids of the last graphics block read, waiting for the load after the file is closed.
uint32_t* gWaiting = nullptr;
uint32_t gWaitingCount = 0;

// The sets of the layout in hand while a load runs (the background keeps its own).
struct Aside {
  bool held = false;
  FzgSetRec* sets = nullptr;
} gAside;

void FreeWaiting() {
  if (gWaiting) MemFree(gWaiting);
  gWaiting = nullptr;
  gWaitingCount = 0;
}

void FreeSetChain(FzgSetRec* s) {
  while (s) {
    FzgSetRec* next = s->next;
    FreeFzgSatz(s, (int)s->count);
    s = next;
  }
}

/** The symbols, user element graphics and vehicle pictures of one zoom (2 or 4). */
void LoadZoomGraphics(int zoom, int progress) {
  LoadSymGrafiken(zoom, -2, progress, 1, 0);
  for (int n = 1; n <= kUserElemFiles; n++) LoadUserElemGrafik(zoom, n);
  LoadFzgZoom(zoom, 0, progress);
}

/** One background record; taken as the background only when first and in range. */
int ReadHgrRecord(bool take) {
  uint32_t v[5];
  for (uint32_t& x : v)
    if (int rc = FileReadU32(&x)) return rc;
  wchar_t name[kNameChars];
  int n = 0;
  for (;; n++) {
    if (n == kNameChars) return 3;  // no end within the longest name a background can have
    uint16_t c;
    if (int rc = FileReadU16(&c)) return rc;
    name[n] = (wchar_t)c;
    if (!c) break;
  }
  const bool inRange = v[1] <= 65535 && v[2] <= 65535 && v[3] >= 1 && v[3] <= 65535 && v[4] >= 1 && v[4] <= 65535;
  if (take && inRange && SetHgrName(name) == 0) SetHgrPos((int)v[1], (int)v[2], (int)v[3], (int)v[4]);
  return 0;
}

}  // namespace

int IsLowColorDisplay() {
  HDC dc = NuGetDC(nullptr);
  if (!dc) return 0;
  const bool palette = (NuGetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
  const int bits = NuGetDeviceCaps(dc, BITSPIXEL) * NuGetDeviceCaps(dc, PLANES);
  NuReleaseDC(nullptr, dc);
  return palette || bits < 15 ? 1 : 0;
}

void SetGrafikTileHooks(int (*make)(), void (*free)()) {
  HookNoteSet(__func__, make != nullptr);
  gTilesMake = make;
  gTilesFree = free;
}

void SetLowColorProbe(int (*probe)()) { gLowColorProbe = probe; }

int GrafikInit() {
  gLowColor = (gLowColorProbe ? gLowColorProbe() : IsLowColorDisplay()) != 0;
  SetHgrName(L"");
  if (gTilesMake && gTilesMake()) return GI_FATAL;
  if (AllocSymTab()) {
    FileCloseRead();
    GrafikExit();
    return GI_FATAL;
  }
  // Missing or damaged picture files are reported one by one and leave their symbols without pictures.
  if (LoadSymGrafiken(1, -1, 0, 0, 0)) return GI_FATAL;
  FreeAllFzgSaetze();
  const int sets = LoadDefaultFzgSaetze();
  if (sets == GI_FATAL) return GI_FATAL;
  // A set that failed has shown its own report; a display of too few colours still gets its note.
  return gLowColor ? GI_LOW_COLOR : sets;
}

int LoadDefaultFzgSaetze() {
  // A set that cannot be read is reported by name and the others are still loaded: one damaged set file
  // costs its own vehicles, not those of every set after it.
  int result = GI_OK;
  for (uint32_t number : kDefaultSets) {
    const int rc = LoadFzgSatz(number << 4, 0);
    if (rc == 4) return GI_FATAL;
    if (!rc) continue;
    result = GI_DEFAULT_SET;
    // Without a readable library every further set would fail the same way: its one report is enough.
    if (CheckFzgLibrary() != 0) break;
  }
  // A new layout may come while zoomed pictures are in use: its sets get theirs as a loaded layout's do.
  if (gMaxZoom >= 2) LoadFzgZoom(2, 0, 0);
  if (gMaxZoom >= 4) LoadFzgZoom(4, 0, 0);
  return result;
}

void GrafikExit() {
  GrafikDropAside();
  GrafikClear();
  FreeSymTab();
  if (gTilesFree) gTilesFree();
  FontsExit();
  gMaxZoom = 1;
}

void GrafikClear() {
  SetHgrName(L"");
  FreeHgrStores();
  FreeAllFzgSaetze();
  ResetFzgSatzCache();
  FreeWaiting();
  // The pictures of the layout's own files go with it: a reload that stops early (out of memory) or
  // does not come must not leave them to the next layout.
  FreeUserBank(-1);
  FreeGrSymSet(-1);
  FreeUserElem(-1);
}

int SaveGrafik() {
  uint32_t count = 0;
  for (FzgSetRec* s = GetFzgSatzList(); s; s = s->next) count++;
  int rc = FileWriteU16(GRAFIK_TAG);
  if (!rc) rc = FileWriteU32(count);
  for (FzgSetRec* s = GetFzgSatzList(); s && !rc; s = s->next) rc = FileWriteU32(s->id);
  if (rc) return rc;
  int x, y, w, h;
  const wchar_t* name = GetHgrInfo(&x, &y, &w, &h, nullptr, nullptr, nullptr);
  // The record goes with the name the layout gives, also while its picture file cannot be read, so
  // that saving does not drop the layout's background.
  const bool has = name[0] != 0;
  rc = FileWriteU32(has ? 1 : 0);
  if (!has || rc) return rc;
  const uint32_t v[5] = {0, (uint32_t)x, (uint32_t)y, (uint32_t)w, (uint32_t)h};
  for (uint32_t x32 : v)
    if ((rc = FileWriteU32(x32))) return rc;
  for (const wchar_t* p = name;; p++) {
    if ((rc = FileWriteU16((uint16_t)*p))) return rc;
    if (!*p) break;
  }
  return 0;
}

int LoadGrafik(uint16_t fileVersion) {
  GrafikClear();
  uint16_t tag;
  if (int rc = FileReadU16(&tag)) return rc;
  if (tag != GRAFIK_TAG) return 3;
  const bool wide = fileVersion >= NV_GRAFIK_U32;
  uint32_t count;
  if (wide) {
    if (int rc = FileReadU32(&count)) return rc;
  } else {
    uint16_t c16;
    if (int rc = FileReadU16(&c16)) return rc;
    count = c16;
  }
  if (count > kMaxSets) return 3;
  if (count) {
    gWaiting = (uint32_t*)MemAlloc((int32_t)(count * sizeof(uint32_t)));
    if (!gWaiting) return 4;
  }
  for (uint32_t i = 0; i < count; i++) {
    int rc;
    if (wide) {
      rc = FileReadU32(&gWaiting[i]);
    } else {
      uint16_t id16;
      rc = FileReadU16(&id16);
      gWaiting[i] = id16;
    }
    if (rc) {
      FreeWaiting();
      return rc;
    }
    gWaitingCount = i + 1;
  }
  if (fileVersion < NV_GRAFIK_HGR) return 0;
  uint32_t records;
  if (int rc = FileReadU32(&records)) return rc;
  if (records > kMaxHgrRecords) return 3;
  for (uint32_t i = 0; i < records; i++)
    if (int rc = ReadHgrRecord(i == 0)) return rc;
  return 0;
}

int LoadGrafikFzgSaetze(uint16_t fileVersion) {
  int result = 0;
  // Before 0x3821 the ids named sets of an older library; they are read but not loaded.
  for (uint32_t i = 0; fileVersion >= NV_GRAFIK_U32 && i < gWaitingCount; i++) {
    const int rc = LoadFzgSatz(gWaiting[i], 0);
    if (rc == 4) {
      result = 3;
      break;
    }
    if (rc == 1) result = 1;
    else if (rc == 2 && result == 0) result = 2;
  }
  FreeWaiting();
  return result;
}

const uint32_t* GetGrafikWaiting(int* n) {
  if (n) *n = (int)gWaitingCount;
  return gWaiting;
}

int GetMaxZoom() { return gMaxZoom; }

int SetMaxZoom(int zoom, int progress) {
  if (zoom == gMaxZoom) return 0;
  if (zoom != 1 && zoom != 2 && zoom != 4) return 2;
  if (zoom > gMaxZoom) {
    if (zoom >= 2 && gMaxZoom < 2) LoadZoomGraphics(2, progress);
    if (zoom == 4 && gMaxZoom < 4) LoadZoomGraphics(4, progress);
    gMaxZoom = zoom;
    return 0;
  }
  // The level drops first, so that nothing composes at a zoom whose pictures are going.
  gMaxZoom = zoom;
  if (zoom < 4) {
    FreeSymZoom(4);
    FreeFzgZoomAll4();
  }
  if (zoom < 2) {
    FreeSymZoom(2);
    FreeFzgZoomAll2();
  }
  return 0;
}

void GrafikKeepAside() {
  GrafikDropAside();
  FreeWaiting();
  gAside.sets = GetFzgSatzList();
  SetFzgSatzList(nullptr);
  HgrKeepAside();
  UserGraphicsKeepAside();
  gAside.held = true;
}

void GrafikPutBack() {
  if (!gAside.held) return;
  GrafikClear();
  SetFzgSatzList(gAside.sets);
  HgrPutBack();
  UserGraphicsPutBack();
  gAside = Aside();
}

void GrafikDropAside() {
  if (!gAside.held) return;
  FreeSetChain(gAside.sets);
  HgrDropAside();
  UserGraphicsDropAside();
  gAside = Aside();
}
