/**
 * @file genl.cpp The general chunk "GENL": everything of a layout that belongs to no element module,
 * collected from its owners when saving and handed back to them when loading; the new-layout defaults.
 *
 * Every value read from a file is checked before it reaches its owner: positions and levels must lie
 * in the raster, the scale must be a usable divisor, names and texts must fit their slots.
 */
#include "files/genl.h"

#include <cwchar>

#include "dialogs/dlg_bau.h"
#include "files/addf.h"
#include "files/datafiles.h"
#include "files/filecmd.h"
#include "files/inifile.h"
#include "files/netfile.h"
#include "files/netpw.h"
#include "graphics/farben.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "sim/zugstat.h"
#include "sim/zugstep.h"
#include "views/blockmark.h"
#include "views/posmark.h"
#include "views/viewrec.h"
#include "viewer/viewer.h"

namespace {


const uint32_t TAG_GENL = ChunkTag('G', 'E', 'N', 'L');
const uint16_t TAG_GN = 0x4E47;  // the bytes "GN": the tag before NV_U32_TAGS
const uint32_t OLD_MARKS = 10;   // marks of the files before NV_GENL_MARKS
const uint32_t OLD_BANKS = 4;    // user-symbol banks of the files before NV_GENL_SECONDS, when any
const uint32_t EVERY_DAY = 127;  // weekday mask of an old mark alarm

// Flags of field 15.
enum GenlFlags : uint32_t {
  GF_BLOCK_SHOWN = 1,
  GF_DAYNIGHT = 2,
  GF_PASSWORD = 4,
  GF_FROZEN = 8,
  GF_HGR_SHOWN = 16,
  GF_SEED = 32,
  GF_DARK_BELOW = 64,
  GF_EMBED = 128,
};

const uint32_t SPEED_BASE = 450000000u;  // speed constant = this / cells per kilometre
const uint32_t ALLG2_CAP = ALLG_LONG_LEN + 1;  // characters of info text 2 with its terminator
const int USERELEM_GROUP = 20;                 // entries per group of user element graphics
const uint16_t DAYNIGHT_DEFAULT[4] = {0x0700, 0x1100, 0x121E, 0x051E};  // file order

// The settings kept here (the others live with their owners).
struct GenlState {
  int startX = 32768, startY = 32768, startZ = 0;
  int scale = 64;
  uint32_t speedConst = SPEED_BASE / 64;
  uint32_t allgInfoLen = 1;
} gGenl;

// The view of the active edit window (window 0 when none is active): scroll origin, size in cells
// and cursor (its level is the window's level).
struct ViewRec {
  int scrollX, scrollY;
  int width, height;  // cells across and down
  int cursorX, cursorY, cursorZ;
};

void GetActiveView(ViewRec* v) {
  const EditView* e = GetEditView(FileViewIndex());
  *v = {e->originX, e->originY, e->cellsX, e->cellsY, e->cursorX, e->cursorY, e->level};
}

// The scroll bars follow the origin when the view navigation draws them.
void SetView(EditView* e, const ViewRec& v) {
  e->originX = v.scrollX, e->originY = v.scrollY;
  e->cursorX = v.cursorX, e->cursorY = v.cursorY, e->level = v.cursorZ;
}

// Info texts 0 and 1 are stored with each character shifted by an amount that grows with its place.
inline uint16_t InfoShift(int i) { return (uint16_t)(i * 37 + 17); }

wchar_t gInfoBuf[ALLG2_CAP];  // info text 2 in transit (the GUI thread is the only caller)

bool InRaster(int x, int y, int z) {
  return x >= 0 && x <= NETZ_XY_MAX && y >= 0 && y <= NETZ_XY_MAX && z >= NETZ_Z_MIN && z <= NETZ_Z_MAX;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

/**
 * A position of the general chunk: a value outside the raster is brought to its nearest cell. These are
 * places to look at (marks, the start, the block, the cursor), none of the layout's data: a file that holds
 * one out of place still loads, as every other record of it is good.
 */
void IntoRaster(int* x, int* y, int* z) {
  *x = Clamp(*x, 0, NETZ_XY_MAX);
  *y = Clamp(*y, 0, NETZ_XY_MAX);
  *z = Clamp(*z, NETZ_Z_MIN, NETZ_Z_MAX);
}

/** `ReadXYZ`, with a triple outside the raster brought into it. */
int ReadPlace(int* x, int* y, int* z, uint16_t fv) {
  const int rc = ReadXYZ(x, y, z, fv);
  if (rc && rc != 3) return rc;
  IntoRaster(x, y, z);
  return 0;
}

//--- Writing

int WriteName(const wchar_t* s) {
  int rc;
  for (; *s; s++)
    if ((rc = FileWriteU16((uint16_t)*s))) return rc;
  return FileWriteU16(0);
}

/** A table list: the count, then each name with its reserved word. */
int WriteTable(int (*get)(int, wchar_t*), int first, int count) {
  wchar_t name[DF_NAME_MAX + 1];
  int rc = FileWriteU32((uint32_t)count);
  for (int n = first; !rc && n < first + count; n++) {
    if (get(n, name)) name[0] = 0;
    if (!(rc = WriteName(name))) rc = FileWriteU32(0);
  }
  return rc;
}

/** Info text 0 or 1, shifted character by character, the terminator included. */
int WriteScrambled(int slot) {
  wchar_t text[ALLG_SHORT_LEN + 1];
  if (GetAllgInfo(slot, text)) text[0] = 0;
  text[ALLG_SHORT_LEN] = 0;
  int rc = 0;
  for (int i = 0;; i++) {
    if ((rc = FileWriteU16((uint16_t)(text[i] + InfoShift(i))))) return rc;
    if (!text[i]) return 0;
  }
}

int WriteInfo2() {
  wmemset(gInfoBuf, 0, ALLG2_CAP);
  uint32_t len = 1;
  if (GetAllgInfo(2, gInfoBuf) == 0) {
    gInfoBuf[ALLG_LONG_LEN] = 0;
    uint32_t textLen = (uint32_t)wcslen(gInfoBuf) + 1;
    len = gGenl.allgInfoLen;
    if (len < textLen) len = textLen;
    if (len > ALLG2_CAP) len = ALLG2_CAP;
  } else {
    gInfoBuf[0] = 0;
  }
  int rc = FileWriteU32(len);
  for (uint32_t i = 0; !rc && i < len; i++) rc = FileWriteU16((uint16_t)gInfoBuf[i]);
  return rc;
}

//--- Reading

int ReadU8(uint8_t* v) { return FileReadByte(v); }

/** A field that is a u32 from NV_U32_TAGS on and a u16 before. */
int ReadWordFv(uint32_t* v, uint16_t fv) {
  if (fv >= NV_U32_TAGS) return FileReadU32(v);
  uint16_t w;
  int rc = FileReadU16(&w);
  if (!rc) *v = w;
  return rc;
}

/** 8-bit text of a file to UTF-16, cut at cap characters: OEM code page when oem is set, else ANSI. */
void Text8ToWide(const char* a, wchar_t* w, int cap, bool oem) {
  w[0] = 0;
  if (oem) OemToWide(a, w, cap);
  else AnsiToWide(a, w, cap);
}

/**
 * A table name: UTF-16 up to its 0, which must come within DF_NAME_MAX + 1 characters; 0, 1, 2 or 3. A table
 * entry holds up to DF_NAME_MAX characters and is written whole, so the reader takes that many back: one fewer
 * would refuse a layout this program saved.
 */
int ReadName(wchar_t* out) {
  for (int i = 0;; i++) {
    uint16_t c;
    int rc = FileReadU16(&c);
    if (rc) return rc;
    if (i > DF_NAME_MAX) return 3;
    out[i] = (wchar_t)c;
    if (!c) return 0;
  }
}

/** An 8-bit table name with the same limit, converted into out (may be null: read and dropped). */
int ReadName8(wchar_t* out, bool oem) {
  char a[DF_NAME_MAX + 1];
  for (int i = 0;; i++) {
    uint8_t c;
    int rc = FileReadByte(&c);
    if (rc) return rc;
    if (i > DF_NAME_MAX) return 3;
    a[i] = (char)c;
    if (!c) break;
  }
  if (out) Text8ToWide(a, out, DF_NAME_MAX + 1, oem);
  return 0;
}

/** A table name in the form of version fv, with its reserved word from NV_GENL_NAME_RESERVED on. */
int ReadTableName(wchar_t* out, uint16_t fv) {
  if (fv < NV_U32_TAGS) return ReadName8(out, fv < NV_GENL_SECONDS);
  int rc = ReadName(out);
  uint32_t reserved;
  if (!rc && fv >= NV_GENL_NAME_RESERVED) rc = FileReadU32(&reserved);
  return rc;
}

/** A count; above max it is refused. */
int ReadCount(uint32_t* count, uint32_t max) {
  int rc = FileReadU32(count);
  if (rc) return rc;
  return *count > max ? 3 : 0;
}

/** A list of names; the first keep of them go to set(first..), the rest are read and dropped. */
int ReadTable(uint32_t count, int (*set)(int, const wchar_t*), int first, int keep, uint16_t fv) {
  wchar_t name[DF_NAME_MAX + 1];
  for (uint32_t i = 0; i < count; i++) {
    int rc = ReadTableName(name, fv);
    if (rc) return rc;
    if (set && (int)i < keep) set(first + (int)i, name);
  }
  return 0;
}

// More names than a 16-bit count could give (the older forms' counts) is no list this chunk holds:
// without a bound a damaged count would have the reader go through billions of empty names.
const uint32_t NAME_LIST_MAX = 0xFFFF;

/** The four data-file tables, from NV_GENL_TABLES on (the caller has cleared them). */
int ReadTables(uint16_t fv) {
  int rc;
  uint32_t count;
  if ((rc = ReadWordFv(&count, fv))) return rc;
  // The first banks came four at a time, or none.
  if (fv >= NV_GENL_SECONDS ? count > DF_USERSYM_COUNT : (count != 0 && count != OLD_BANKS)) return 3;
  if ((rc = ReadTable(count, SetUserSymFile, 1, DF_USERSYM_COUNT, fv))) return rc;
  if (fv >= NV_GENL_ELEM_LISTS) {
    for (int list = 0; list < 5; list++) {  // three groups of user element graphics, two dropped lists
      if ((rc = ReadCount(&count, NAME_LIST_MAX))) return rc;
      bool kept = list < 3;
      if ((rc = ReadTable(count, kept ? SetUserElemFile : nullptr, 1 + list * USERELEM_GROUP, USERELEM_GROUP, fv)))
        return rc;
    }
  }
  if (fv >= NV_GENL_GRSYM &&
      ((rc = ReadCount(&count, NAME_LIST_MAX)) || (rc = ReadTable(count, SetGrSymFile, 1, DF_GRSYM_COUNT, fv))))
    return rc;
  if (fv >= NV_GENL_FZGSETS) {
    if ((rc = ReadWordFv(&count, fv))) return rc;
    if (count > DF_FZGSET_COUNT) return 3;
    return ReadTable(count, SetFzgSetFile, 1, DF_FZGSET_COUNT, fv);
  }
  // One vehicle set behind a flag word: two names, of which the second is the set's file.
  uint16_t one;
  if ((rc = FileReadU16(&one))) return rc;
  if (one > 1) return 3;
  if (one == 1) {
    wchar_t name[DF_NAME_MAX + 1];
    const bool oem = fv < NV_GENL_SECONDS;
    if ((rc = ReadName8(nullptr, oem)) || (rc = ReadName8(name, oem))) return rc;
    SetFzgSetFile(1, name);
  }
  return 0;
}

/**
 * Info text 0 or 1: unshifted up to the character that unshifts to 0. UTF-16 longer than the slot is 3;
 * the 8-bit text of an older file is cut at the slot, as its conversion may change its length anyway.
 */
int ReadScrambled(int slot, uint16_t fv) {
  wchar_t text[ALLG_SHORT_LEN + 1];
  if (fv < NV_U32_TAGS) {
    char a[2 * ALLG_SHORT_LEN + 1];  // room for double-byte characters; the rest is read and dropped
    int n = 0;
    for (int i = 0;; i++) {
      uint8_t c;
      int rc = FileReadByte(&c);
      if (rc) return rc;
      c = (uint8_t)(c - InfoShift(i));
      if (!c) break;
      if (n < (int)sizeof a - 1) a[n++] = (char)c;
    }
    a[n] = 0;
    Text8ToWide(a, text, ALLG_SHORT_LEN + 1, fv < NV_GENL_MINUTES);
    SetAllgInfo(slot, text);
    return 0;
  }
  for (int i = 0;; i++) {
    uint16_t c;
    int rc = FileReadU16(&c);
    if (rc) return rc;
    c = (uint16_t)(c - InfoShift(i));
    if (!c) {
      text[i] = 0;
      break;
    }
    if (i >= ALLG_SHORT_LEN) return 3;
    text[i] = (wchar_t)c;
  }
  SetAllgInfo(slot, text);
  return 0;
}

char gInfo8[ALLG2_CAP + 1];  // info text 2 of an older file in transit

int ReadInfo2(uint16_t fv) {
  uint32_t count;
  int rc = ReadWordFv(&count, fv);
  if (rc) return rc;
  if (count < 1) {
    SetAllgInfo(2, GetText(11061));
    gGenl.allgInfoLen = (uint32_t)GetTextLen(11061);
    return 0;
  }
  if (count > ALLG2_CAP) return 3;
  if (fv < NV_U32_TAGS) {
    if (FileReadBytes(gInfo8, (int)count) != (int)count) return 2;  // fewer bytes than counted
    gInfo8[count] = 0;
    Text8ToWide(gInfo8, gInfoBuf, ALLG2_CAP, fv < NV_GENL_MINUTES);
  } else {
    for (uint32_t i = 0; i < count; i++) {
      uint16_t c;
      if (FileReadU16(&c)) return 2;  // fewer characters than counted
      gInfoBuf[i] = (wchar_t)c;
    }
    gInfoBuf[count < ALLG2_CAP ? count : ALLG2_CAP - 1] = 0;
  }
  SetAllgInfo(2, gInfoBuf);
  gGenl.allgInfoLen = count;
  return 0;
}

/** The scroll origin, clamped so that the view does not pass cell 65535. */
int ClampScroll(uint32_t v, int size) {
  uint32_t limit = 0x10000u - (uint32_t)(size > 0 ? size : 1);
  return (int)(v >= limit ? limit : v);
}

/**
 * The one rule for the view a layout file carries, on loading and on saving alike: a cursor at or
 * beyond the right or lower edge is centred, then the view is kept from passing cell 65535. Applied
 * twice it changes nothing, so a saved view loads back as it was saved.
 */
void ClampView(ViewRec& v) {
  auto axis = [](int scroll, int size, int cursor) {
    int64_t s = scroll < 0 ? 0 : scroll;
    if (s + size <= cursor) s = cursor - size / 2 > 0 ? cursor - size / 2 : 0;
    return ClampScroll((uint32_t)(s > 0xFFFFFFFFLL ? 0xFFFFFFFFLL : s), size);
  };
  v.scrollX = axis(v.scrollX, v.width, v.cursorX);
  v.scrollY = axis(v.scrollY, v.height, v.cursorY);
}

/** A position mark read, handed to the marks once the whole chunk up to the clock is known good. */
struct MarkRec {
  int x, y, z;
  uint32_t alarm;
  wchar_t name[POSMARK_NAME_MAX + 1];
};
MarkRec gMarkBuf[POSMARK_COUNT];  // the GUI thread is the only caller

/** Mark number index in the form of version fv: its index word, position, alarm and name as that form has them. */
int ReadMark(MarkRec* m, uint32_t index, uint16_t fv) {
  int rc;
  if (fv >= NV_GENL_MARKS && fv < NV_U32_TAGS) {
    uint16_t at;
    if ((rc = FileReadU16(&at))) return rc;
    if (at != index) return 3;
  }
  if ((rc = ReadPlace(&m->x, &m->y, &m->z, fv))) return rc;
  m->alarm = 0;
  m->name[0] = 0;
  if (fv < NV_GENL_MARKS) return 0;
  if (fv < NV_GENL_MARK_ALARM32) {
    // Hour and minute, every day; the hour 255 is no alarm.
    uint16_t a;
    if ((rc = FileReadU16(&a))) return rc;
    m->alarm = (a >> 8) == 255 ? 0 : EVERY_DAY << 24 | (uint32_t)a << 8;
  } else {
    if ((rc = FileReadU32(&m->alarm))) return rc;
    if (fv == NV_GENL_MARK_ALARM32 && m->alarm == 65535) m->alarm = 0;
  }
  if (fv < NV_U32_TAGS) {
    // Up to its 0 or 65 bytes; converted, it is cut at the slot.
    char a[POSMARK_NAME_MAX + 2];
    int n = 0;
    for (; n <= POSMARK_NAME_MAX; n++) {
      uint8_t c;
      if ((rc = FileReadByte(&c))) return rc;
      a[n] = (char)c;
      if (!c) break;
    }
    a[n < POSMARK_NAME_MAX + 1 ? n : POSMARK_NAME_MAX + 1] = 0;
    Text8ToWide(a, m->name, POSMARK_NAME_MAX + 1, false);
    return 0;
  }
  // Up to its 0 or 65 characters, as the 8-bit forms; the slot keeps 64.
  for (int k = 0; k <= POSMARK_NAME_MAX; k++) {
    uint16_t c;
    if ((rc = FileReadU16(&c))) return rc;
    if (!c) break;
    if (k < POSMARK_NAME_MAX) m->name[k] = (wchar_t)c, m->name[k + 1] = 0;
  }
  return 0;
}

/** Clock, minute count and alarm in the form of version fv into u (speed included), checked. */
int ReadClock(UhrState* u, uint16_t fv) {
  int rc;
  uint8_t speed, weekday, hour, minute, second;
  uint32_t hundredths10, minuteCount = 0, repeat = 0;
  if ((rc = ReadU8(&speed)) || (rc = ReadU8(&weekday)) || (rc = ReadU8(&hour)) || (rc = ReadU8(&minute))) return rc;
  if (fv >= NV_GENL_SECONDS) {
    if ((rc = ReadU8(&second)) || (rc = ReadWordFv(&hundredths10, fv))) return rc;
  } else {
    uint16_t tenths;  // tenths of seconds
    if ((rc = FileReadU16(&tenths))) return rc;
    if (tenths >= 600) return 3;
    second = (uint8_t)(tenths / 10);
    hundredths10 = (uint32_t)(tenths % 10) * 100;
  }
  if (fv >= NV_GENL_MINUTES && (rc = FileReadU32(&minuteCount))) return rc;
  uint8_t aMin = 255, aHour = 255, aDay = 0;  // before NV_GENL_BLOCK: off
  if (fv >= NV_GENL_BLOCK) {
    if (fv >= NV_U32_TAGS) {
      if ((rc = ReadU8(&aMin)) || (rc = ReadU8(&aHour)) || (rc = ReadU8(&aDay))) return rc;
    } else {
      uint16_t a;
      if ((rc = FileReadU16(&a))) return rc;
      aHour = (uint8_t)(a >> 8), aMin = (uint8_t)a;
    }
    if (fv >= NV_GENL_ALARM_COUNT && (rc = FileReadU32(&repeat))) return rc;
    uint16_t zero;
    if (fv < NV_U32_TAGS && ((rc = FileReadU16(&zero)) || (rc = zero ? 3 : 0))) return rc;
  }
  if ((int32_t)repeat < 0 || hundredths10 >= 1000) return 3;
  u->weekday = (weekday == 0 || weekday >= 8) ? 1 : weekday;
  u->hour = hour, u->minute = minute, u->second = second;
  u->hundredths = (uint8_t)(hundredths10 / 10);
  u->minuteCount = minuteCount;
  u->alarmMinute = aMin, u->alarmHour = aHour, u->alarmDay = aDay, u->alarmRepeat = (int32_t)repeat;
  // A level outside 1..20 is brought to the nearest level rather than ignored: the level of the layout in
  // hand would stay otherwise, and the file would not read back as it loaded.
  u->speed = speed < 1 ? 1 : speed > 20 ? 20 : speed;
  return UhrStateValid(u) ? 0 : 3;
}

}  // namespace

//--- Settings

void GetStartPos(int* x, int* y, int* z) {
  if (x) *x = gGenl.startX;
  if (y) *y = gGenl.startY;
  if (z) *z = gGenl.startZ;
}

int SetStartPos(int x, int y, int z) {
  if (!InRaster(x, y, z)) return 1;
  gGenl.startX = x, gGenl.startY = y, gGenl.startZ = z;
  return 0;
}

int GetNetScale() { return gGenl.scale; }

int SetNetScale(int cellsPerKm) {
  if (cellsPerKm < NET_SCALE_MIN || cellsPerKm > NET_SCALE_MAX) return 1;
  gGenl.scale = cellsPerKm;
  gGenl.speedConst = SPEED_BASE / (uint32_t)cellsPerKm;
  SetZugSpeedConst(gGenl.speedConst);
  ZugCalcPeriods();  // running trains keep their speed in the new scale
  return 0;
}

uint32_t GetSpeedConst() { return gGenl.speedConst; }

uint32_t GetAllgInfoLen() { return gGenl.allgInfoLen; }
void SetAllgInfoLen(uint32_t len) { gGenl.allgInfoLen = len; }

//--- The chunk

int SaveGenl() {
  int rc;
  ViewRec view;
  GetActiveView(&view);
  ClampView(view);
  if ((rc = FileWriteU32(TAG_GENL)) || (rc = FileWriteU32((uint32_t)view.scrollX)) ||
      (rc = FileWriteU32((uint32_t)view.scrollY)) || (rc = WriteXYZ(view.cursorX, view.cursorY, view.cursorZ)))
    return rc;

  if ((rc = FileWriteU32(POSMARK_COUNT))) return rc;
  for (int i = 0; i < POSMARK_COUNT; i++) {
    int x, y, z;
    uint32_t alarm;
    wchar_t name[POSMARK_NAME_MAX + 1];
    GetPosMark(i, &x, &y, &z, name, &alarm);
    if ((rc = WriteXYZ(x, y, z)) || (rc = FileWriteU32(alarm)) || (rc = WriteName(name))) return rc;
  }
  if ((rc = WriteXYZ(gGenl.startX, gGenl.startY, gGenl.startZ))) return rc;

  int b[6];
  GetBlockCorners(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  const int order[6] = {0, 1, 3, 4, 2, 5};  // x1, y1, x2, y2, z1, z2
  for (int i : order)
    if ((rc = FileWriteU32((uint32_t)b[i]))) return rc;
  int lineY, lineX = GetBauLinieParam(&lineY);
  if ((rc = FileWriteU32((uint32_t)lineX)) || (rc = FileWriteU32((uint32_t)lineY))) return rc;

  UhrState uhr;
  GetUhrState(&uhr);
  if ((rc = FileWriteByte((uint8_t)uhr.speed)) || (rc = FileWriteByte(uhr.weekday)) ||
      (rc = FileWriteByte(uhr.hour)) || (rc = FileWriteByte(uhr.minute)) || (rc = FileWriteByte(uhr.second)) ||
      (rc = FileWriteU32((uint32_t)uhr.hundredths * 10)) || (rc = FileWriteU32(uhr.minuteCount)) ||
      (rc = FileWriteByte(uhr.alarmMinute)) || (rc = FileWriteByte(uhr.alarmHour)) ||
      (rc = FileWriteByte(uhr.alarmDay)) || (rc = FileWriteU32((uint32_t)uhr.alarmRepeat)))
    return rc;

  // An empty layout has no extent; readers skip these values.
  int e[6] = {0, 0, 0, 0, 0, 0};
  if (GetLayoutExtent(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], 1)) e[0] = e[1] = e[2] = e[3] = e[4] = e[5] = 0;
  if ((rc = WriteXYZ(e[0], e[1], e[2])) || (rc = WriteXYZ(e[3], e[4], e[5]))) return rc;

  int seed = GetRandomSeed();
  uint32_t flags = 0;
  if (BlockMode(3) == 1) flags |= GF_BLOCK_SHOWN;
  if (GetTagNachtOpt() & TN_DAYNIGHT) flags |= GF_DAYNIGHT;
  if (GetNetPwFlag()) flags |= GF_PASSWORD;
  if (uhr.weekdayFrozen) flags |= GF_FROZEN;
  if (GetHgrShown()) flags |= GF_HGR_SHOWN;
  if (seed >= 0) flags |= GF_SEED;
  if (GetTagNachtOpt() & TN_DARK_BELOW) flags |= GF_DARK_BELOW;
  if (NetEmbedFiles(0)) flags |= GF_EMBED;
  if ((rc = FileWriteU32(flags))) return rc;
  if ((flags & GF_SEED) && (rc = FileWriteU32((uint32_t)seed))) return rc;
  if ((rc = FileWriteU32((uint32_t)gGenl.scale))) return rc;

  RasterGrid g;
  GetRasterGrid(&g);
  if ((rc = FileWriteU32((uint32_t)g.originX)) || (rc = FileWriteU32((uint32_t)g.originY)) ||
      (rc = FileWriteU32((uint32_t)g.majorX)) || (rc = FileWriteU32((uint32_t)g.majorY)) ||
      (rc = FileWriteU32((uint32_t)g.minorX)) || (rc = FileWriteU32((uint32_t)g.minorY)) ||
      (rc = FileWriteByte(g.shown ? 'G' : 'g')))
    return rc;
  for (uint16_t t : uhr.dayPhaseTimes)
    if ((rc = FileWriteU16(t))) return rc;

  if ((rc = WriteTable(GetUserSymFile, 1, DF_USERSYM_COUNT)) ||
      (rc = WriteTable(GetUserElemFile, 1, USERELEM_GROUP)) ||
      (rc = WriteTable(GetUserElemFile, 1 + USERELEM_GROUP, USERELEM_GROUP)) ||
      (rc = WriteTable(GetUserElemFile, 1 + 2 * USERELEM_GROUP, USERELEM_GROUP)) || (rc = FileWriteU32(0)) ||
      (rc = FileWriteU32(0)) || (rc = WriteTable(GetGrSymFile, 1, DF_GRSYM_COUNT)) ||
      (rc = WriteTable(GetFzgSetFile, 1, DF_FZGSET_COUNT)))
    return rc;

  if ((rc = WriteScrambled(0)) || (rc = WriteScrambled(1))) return rc;
  return WriteInfo2();
}

namespace {
const RasterGrid kNewGrid = {0, 0, 64, 64, 16, 16, 0};  // the raster grid of a new layout
}  // namespace

int LoadGenl(uint16_t fv) {
  const bool wide = fv >= NV_U32_TAGS;  // u32 fields and UTF-16 texts (u16 fields and 8-bit texts before)
  int rc;
  uint32_t sx, sy;
  if (wide) {
    uint32_t tag;
    if ((rc = FileReadU32(&tag))) return rc;
    if (tag != TAG_GENL) return 3;
  } else {
    uint16_t tag;
    if ((rc = FileReadU16(&tag))) return rc;
    if (tag != TAG_GN) return 3;
  }
  if ((rc = ReadWordFv(&sx, fv)) || (rc = ReadWordFv(&sy, fv))) return rc;
  ViewRec view;
  GetActiveView(&view);
  int cx, cy, cz;
  if ((rc = ReadPlace(&cx, &cy, &cz, fv))) return rc;
  view.scrollX = ClampScroll(sx, view.width);
  view.scrollY = ClampScroll(sy, view.height);
  view.cursorX = cx, view.cursorY = cy, view.cursorZ = cz;
  ClampView(view);

  uint32_t marks = OLD_MARKS;  // before NV_GENL_MARKS: ten marks without alarm or name
  if (fv >= NV_GENL_MARKS && (rc = ReadCount(&marks, POSMARK_COUNT))) return rc;
  for (uint32_t i = 0; i < marks; i++)
    if ((rc = ReadMark(&gMarkBuf[i], i, fv))) return rc;

  int x = 1024, y = 1024, z = 0;  // before NV_GENL_START
  if (fv >= NV_GENL_START) {
    if ((rc = ReadPlace(&x, &y, &z, fv))) return rc;
  }

  uint32_t b[6] = {32768, 32768, 32768, 32768, 0, 0};  // x1, y1, x2, y2, z1, z2; before NV_GENL_BLOCK
  if (fv >= NV_GENL_BLOCK) {
    for (int i = 0; i < 4; i++)
      if ((rc = ReadWordFv(&b[i], fv))) return rc;
    if (fv >= NV_QUAD_U32 && (rc = FileReadU32(&b[4]))) return rc;
  }
  b[5] = b[4];
  if (fv >= NV_GENL_Z2 && (rc = FileReadU32(&b[5]))) return rc;
  int corners[6] = {(int)b[0], (int)b[1], (int)b[4], (int)b[2], (int)b[3], (int)b[5]};
  IntoRaster(&corners[0], &corners[1], &corners[2]);
  IntoRaster(&corners[3], &corners[4], &corners[5]);
  b[0] = (uint32_t)corners[0], b[1] = (uint32_t)corners[1], b[4] = (uint32_t)corners[2];
  b[2] = (uint32_t)corners[3], b[3] = (uint32_t)corners[4], b[5] = (uint32_t)corners[5];

  uint32_t lx, ly;
  if (fv >= NV_GENL_LINE_END) {
    if ((rc = ReadWordFv(&lx, fv)) || (rc = ReadWordFv(&ly, fv))) return rc;
  } else {
    // Before NV_GENL_LINE_END the line-drawing command kept its end point in mark 0.
    int mx, my;
    if (marks > 0) mx = gMarkBuf[0].x, my = gMarkBuf[0].y;
    else GetPosMark(0, &mx, &my, nullptr, nullptr, nullptr);
    lx = (uint32_t)mx, ly = (uint32_t)my;
  }
  // -1 and -2 are the line command's own marks; any other value outside the raster comes to its edge.
  auto linePart = [](uint32_t v) {
    const int32_t s = (int32_t)v;
    return s == -1 || s == -2 ? v : (uint32_t)Clamp(s, 0, NETZ_XY_MAX);
  };
  lx = linePart(lx), ly = linePart(ly);

  UhrState uhr;
  GetUhrState(&uhr);
  if ((rc = ReadClock(&uhr, fv))) return rc;
  const uint8_t speed = (uint8_t)uhr.speed;

  // The layout extent: written for other readers, not needed here, so not checked either.
  for (int corner = 0; corner < 2; corner++) {
    int ex, ey, ez;
    rc = ReadXYZ(&ex, &ey, &ez, fv);
    if (rc && rc != 3) return rc;
  }
  uint32_t dropped;
  if (!wide) {
    for (int i = 0; i < 2; i++)
      if ((rc = ReadWordFv(&dropped, fv))) return rc;
  } else if (fv < NV_QUAD_U32 && (rc = FileReadU32(&dropped))) {
    return rc;
  }

  uint32_t flags, seed = 0, scale;
  if ((rc = ReadWordFv(&flags, fv))) return rc;
  const bool hasSeed = fv >= NV_GENL_SEED && (flags & GF_SEED);
  if (hasSeed && (rc = FileReadU32(&seed))) return rc;
  if ((rc = ReadWordFv(&scale, fv))) return rc;
  // The scale divides the speed constant: a file's 0 or any value the scale dialog cannot give is brought to
  // the nearest one it can.
  if ((int32_t)scale < NET_SCALE_MIN) scale = NET_SCALE_MIN;
  if ((int32_t)scale > NET_SCALE_MAX) scale = NET_SCALE_MAX;

  // A file before NV_GENL_GRID carries no grid: it has a new layout's, so that what loads does not depend
  // on the layout that was in hand.
  RasterGrid g = kNewGrid;
  if (fv >= NV_GENL_GRID) {
    uint32_t gv[6];
    for (uint32_t& v : gv)
      if ((rc = ReadWordFv(&v, fv))) return rc;
    uint8_t shown = 'g';  // hidden until the letter came
    if (fv >= NV_GENL_START) {
      if ((rc = ReadU8(&shown))) return rc;
      if (shown != 'G' && shown != 'g') return 3;
    }
    // Origins and spacings outside what the grid can draw come to the nearest it can (a spacing of 0 to 1).
    auto origin = [](uint32_t v) { return Clamp((int32_t)v, -NETZ_XY_MAX, NETZ_XY_MAX); };
    auto spacing = [](uint32_t v) { return Clamp((int32_t)v, 1, NETZ_XY_MAX); };
    g = {origin(gv[0]), origin(gv[1]), spacing(gv[2]), spacing(gv[3]), spacing(gv[4]), spacing(gv[5]), shown == 'G'};
  }
  uint16_t dn[4];
  for (int i = 0; i < 4; i++) dn[i] = DAYNIGHT_DEFAULT[i];  // before NV_GENL_DAYNIGHT a new layout's, as the grid
  if (fv >= NV_GENL_DAYNIGHT)
    for (uint16_t& t : dn)
      if ((rc = FileReadU16(&t))) return rc;

  // The grid's own setter is its check: tried, then the grid in hand put back until all is known good.
  RasterGrid keptGrid;
  GetRasterGrid(&keptGrid);
  if (SetRasterGrid(&g)) return 3;
  SetRasterGrid(&keptGrid);

  // Everything up to here is known good: hand it to its owners.
  SetView(GetEditView(FileViewIndex()), view);
  for (uint32_t i = 0; i < marks; i++) {
    const MarkRec& m = gMarkBuf[i];
    SetPosMark((int)i, m.x, m.y, m.z, m.name, m.alarm);
  }
  SetStartPos(x, y, z);
  SetBlock((int)b[0], (int)b[1], (int)b[4], (int)b[2], (int)b[3], (int)b[5], 0);
  SetBauLinieParam((int32_t)lx, (int32_t)ly);
  SetRasterGrid(&g);
  SetNetScale((int)scale);
  uhr.weekdayFrozen = (flags & GF_FROZEN) ? 1 : 0;
  for (int i = 0; i < 4; i++) uhr.dayPhaseTimes[i] = dn[i];
  SetUhrState(&uhr);
  SetUhrSpeed(speed);  // through the setter: the pacing restarts with the new level
  BlockMode((flags & GF_BLOCK_SHOWN) ? 6 : 0);
  SetTagNachtOpt(((flags & GF_DAYNIGHT) ? TN_DAYNIGHT : 0) | ((flags & GF_DARK_BELOW) ? TN_DARK_BELOW : 0));
  SetNetPwFlag((flags & GF_PASSWORD) ? 1 : 0);
  SetHgrShown((flags & GF_HGR_SHOWN) ? 1 : 0);
  NetEmbedFiles((flags & GF_EMBED) ? 1 : 2);
  SetRandomSeed(hasSeed && (int32_t)seed >= 1 ? (int)seed : -1);

  ClearDataFileTables();
  if (fv >= NV_GENL_TABLES && (rc = ReadTables(fv))) return rc;

  if ((rc = ReadScrambled(0, fv)) || (rc = ReadScrambled(1, fv))) return rc;
  return ReadInfo2(fv);
}

void NewLayoutDefaults() {
  if (!IsViewer) {  // the viewer never saves
    int interval = 0;
    GetAutoSave(&interval);
    SetAutoSaveCountdown(interval);
    ForgetAutoSaves();
  }
  for (int w = 0; w < VIEW_SLOTS; w++) {
    EditView* e = GetEditView(w);
    SetView(e, ViewRec{32768 - e->cellsX / 2, 32768 - e->cellsY / 2, e->cellsX, e->cellsY, 32768, 32768, 0});
  }

  for (int i = 0; i < POSMARK_COUNT; i++) SetPosMark(i, 32768, 32768, 0, L"", 0);
  SetStartPos(32768, 32768, 0);
  SetBlock(32768, 32768, 0, 32768, 32768, 0, 0);
  SetBauLinieParam(32768, 32768);
  SetUhrSpeed(-3);

  UhrState uhr;
  GetUhrState(&uhr);
  uhr.weekday = 1;
  uhr.hour = uhr.minute = uhr.second = uhr.hundredths = 0;
  uhr.minuteCount = 0;
  uhr.alarmMinute = 255, uhr.alarmHour = 255, uhr.alarmDay = 0, uhr.alarmRepeat = 0;
  uhr.weekdayFrozen = 0;
  for (int i = 0; i < 4; i++) uhr.dayPhaseTimes[i] = DAYNIGHT_DEFAULT[i];
  SetUhrState(&uhr);

  SetNetScale(64);
  RasterGrid g = kNewGrid;
  SetRasterGrid(&g);
  SetHgrShown(0);
  BlockMode(0);
  NetEmbedFiles(2);
  SetRandomSeed(-1);
  SetTagNachtOpt(0);
  CalcTagNacht();

  ClearModified();
  SetLoadedNetVer(0);
  SetRunMode(2);
  SetNetFileUnnamed();
  RefreshWndTitles(-1);

  SetAllgInfo(0, GetText(11061));
  SetAllgInfo(2, GetText(11061));
  gGenl.allgInfoLen = (uint32_t)GetTextLen(11061);
  SetAllgInfo(1, GetText(11062));

  SetNetPwFlag(0);
  ClearNetPwForm();
  if (!IsViewer) ClearNetPwEntered();  // the viewer never asks for one
  ClearDataFileTables();
}
