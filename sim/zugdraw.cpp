/** @file zugdraw.cpp Vehicle pieces per cell, train labels and the follow options. */
#include "sim/zugdraw.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "network/lin.h"
#include "objects/tp.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "network/dispflags.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugsnap.h"
#include "sim/zugstep.h"

namespace {

uint32_t gFollowOpt = 0;
// Taken during static initialisation, so the thread that runs it counts as the GUI thread; calls
// from another thread are answered from the bound snapshot.
const DWORD gOwner = GetCurrentThreadId();

// Train flags read here only.
enum : uint32_t {
  ZF_SIDE_OPPOSITE = 0x40000,
  ZF_SIDE_SAME = 0x200000,
  ZF_START_FLAG = 0x8000,
};
const uint32_t FZ_PLACEHOLDER = 0x1000;
const uint32_t FZ_REVERSED = 0x8000;
const uint32_t DIR_VERTICAL = 0x01 | 0x02;  // N, S
const uint32_t DIR_WEST_SIDE = 0x64;        // W, NW, SW
const uint32_t DIR_EAST_SIDE = 0x98;        // E, SE, NE
const int kSecondsText = 17180;

bool OnOwner() { return GetCurrentThreadId() == gOwner; }

/** Direction bit from entry `from` to entry `to`; fallback when the cells are not neighbours. */
uint32_t DirBetween(const ZugCell& from, const ZugCell& to, uint32_t fallback) {
  uint32_t d = DirBit((int)to.x - (int)from.x, (int)to.y - (int)from.y);
  return d ? d : fallback;
}

/** Where the switch of drawing direction lies in a cell and the two directions. */
struct Split {
  // In 1/32 cell from the cell's front edge. Only the first vehicle piece is cut here.
  int c;
  uint32_t d1, d2;
  bool switched;     // later pieces take d2
  bool wholeD2;      // the first piece too
};

/**
 * The switch point decided at the start of a cell: r the units of the current item still to draw,
 * last/beginsHere/beganEarlier about the current vehicle.
 */
Split Decide(uint32_t here, uint32_t behind, int k, int r, bool last, bool beginsHere, bool beganEarlier) {
  // Without a bend, c stays 32 and both directions are equal, so the whole cell is drawn one way.
  Split s{32, here, here, false, false};
  bool outOfVertical = false;
  if (here & DIR_VERTICAL) {
    if (behind != here) s = Split{0, here, behind, true, false};
  } else if (behind != here) {
    outOfVertical = (behind & DIR_VERTICAL) != 0;
    s = Split{outOfVertical ? 0 : 16, here, behind, true, false};
  }
  // A bend between two directions that are not vertical is settled here, at the middle of the
  // cell. Only bends into or out of a vertical direction have c at 0 and go on to be placed by the
  // vehicle lengths.
  if (s.c != 0) return s;
  // The item ends inside the cell, so the direction changes at its end: with r = 20, units 0 to 19
  // take d1 and the rest d2. If the item is the empty stretch, every vehicle piece lies behind c
  // and takes d2.
  if (r < 32) {
    s.c = r;
  } else if (outOfVertical && k == 0) {
    s.c = 32, s.wholeD2 = true;
  } else if (r == 32) {
    // The item ends exactly at the cell's rear edge. The last vehicle keeps d1 throughout, one
    // that fills the cell alone takes d2 throughout, and one reaching in from the cell ahead is
    // cut at the middle.
    if (last || outOfVertical) s.c = 32, s.switched = false;
    else if (beginsHere) s.c = 32, s.wholeD2 = true;
    else s.c = 16;
  } else {
    // The item runs on into the next cell. One that started in an earlier cell is cut at the
    // middle; one starting here is drawn wholly in d2.
    if (beganEarlier || outOfVertical) s.c = 16;
    else s.c = 32, s.wholeD2 = true;
  }
  return s;
}

// The buffer must already hold a 0-terminated text and have room for LABEL_TEXT_MAX + 1
// characters.
void AppendText(wchar_t* buf, const wchar_t* add) {
  size_t n = wcslen(buf);
  // The record holds LABEL_TEXT_MAX characters: the rest is cut.
  for (; *add && n < (size_t)LABEL_TEXT_MAX; add++) buf[n++] = *add;
  buf[n] = 0;
}

}  // namespace

// k runs from 0 to cellCount, the last entry being the one behind the tail, which has no successor
// to take a direction from.
CellCode ZugDrawEntry(const ZugRec* t, int k, ZugDrawInfo* out) {
  memset(out, 0, sizeof *out);
  const ZugCell* c = ZugCells(t);
  const int n = (int)t->vehicleCount;
  const ZugFzg* veh = t->vehicles;
  const int subPos = t->subPos > 0 ? t->subPos : 0;

  // The walk from the head: the empty stretch in front of the head (item -1), then the vehicles.
  int v = -1, used = 32 * k;
  auto itemLen = [&](int i) { return i < 0 ? subPos : (int)veh[i].length; };
  // With subPos 8, lengths 40 and 32 and k = 1, used falls from 32 to 24 within vehicle 0. The
  // cell then shows its units 24 to 39 at position 0 and units 0 to 15 of vehicle 1 at position
  // 16.
  while (v < n && used >= itemLen(v)) {
    used -= itemLen(v);
    v++;
  }

  uint32_t trainDir = DirBit(t->dirX, t->dirY);
  uint32_t here = k == 0 ? trainDir : DirBetween(c[k], c[k - 1], trainDir);
  uint32_t behind = k >= (int)t->cellCount ? here : DirBetween(c[k + 1], c[k], here);

  Split s{32, here, here, false, false};
  int pos = 0, count = 0;
  bool first = true;  // the first vehicle piece of the cell is still to come
  while (pos < 32 && v < n) {
    if (used >= itemLen(v)) {
      v++, used = 0;
      continue;
    }
    int r = itemLen(v) - used;
    // Decided once per cell: an item that gets here has at least one unit left, so pos leaves 0 in
    // the same pass.
    if (pos == 0) s = Decide(here, behind, k, r, v == n - 1, used == 0, used > 0);
    if (v < 0) {  // the empty stretch only moves the position
      pos += r, used += r;
      continue;
    }
    int len = r < 32 - pos ? r : 32 - pos;
    uint32_t dir;
    // Cutting at c leaves the rest of the vehicle for the next pass, which draws it in d2 as a
    // second piece with the same code. A first piece that ends before c clears first as well, so
    // its successor already takes d2.
    if (first && pos < s.c) {
      if (len > s.c - pos) len = s.c - pos;
      dir = s.wholeD2 ? s.d2 : s.d1;
    } else {
      dir = (s.switched || s.wholeD2) ? s.d2 : s.d1;
    }
    first = false;
    if (count < ZUG_DRAW_PIECES) {  // the arrays hold eight: a ninth piece is not drawn
      const ZugFzg& f = veh[v];
      // A placeholder is passed on by its length instead of its id: length 40 gives 0x40000028.
      out->codes[count] = (f.flags & FZ_PLACEHOLDER) ? (f.length | 0x40000000u) : f.id;
      out->pos[count] = ZugPiecePos{used, used + len - 1, pos};
      out->flags[count] = f.flags;
      // The direction bits fill the low byte, which leaves bit 15 free to mark a reversed vehicle.
      out->dirs[count] = dir | (f.flags & FZ_REVERSED ? 0x8000u : 0u);
      count++;
    }
    pos += len, used += len;
  }
  out->count = count;
  out->codes[count] = 0;
  out->flagA = (t->flags & ZF_HALTED) ? 0 : 1;
  uint32_t d0 = count ? out->dirs[0] : 0;
  // The first piece's direction decides. On a vertical direction, or with no piece at all, neither
  // mask matches and the flag is 0.
  out->flagB = (t->flags & ZF_SIDE_KNOWN) && (((t->flags & ZF_SIDE_OPPOSITE) && (d0 & DIR_WEST_SIDE)) ||
                                              ((t->flags & ZF_SIDE_SAME) && (d0 & DIR_EAST_SIDE)))
                   ? 1
                   : 0;
  return (CellCode)c[k].saved;
}

CellCode GetZugDrawRec(int x, int y, int z, ZugDrawInfo* out, CellCode hint) {
  memset(out, 0, sizeof *out);
  out->flagA = 1;
  // This test must come before the lookup: only the owner thread goes on to the live train
  // records.
  if (!OnOwner()) return ZugSnapDrawBound(x, y, z, out);
  if (!GetSimDisplay()) return GetZugCellCode(x, y, z, hint);
  int k = 0;
  ZugRec* t = FindZugAtCell(x, y, z, &k, hint);
  if (!t) return CC_EMPTY;
  return ZugDrawEntry(t, k, out);
}

CellCode GetZugDrawInfo(int x, int y, int z, int* flagB, int* flagA, ZugPiecePos* pieces, uint32_t* vehicleFlags,
                        uint32_t* directionWords, uint32_t* vehicleCodes, CellCode hint) {
  ZugDrawInfo d;
  CellCode code = GetZugDrawRec(x, y, z, &d, hint);
  if (flagB) *flagB = d.flagB;
  if (flagA) *flagA = d.flagA;
  for (int i = 0; i < d.count; i++) {
    if (pieces) pieces[i] = d.pos[i];
    if (vehicleFlags) vehicleFlags[i] = d.flags[i];
    if (directionWords) directionWords[i] = d.dirs[i];
  }
  // Copying count + 1 entries includes the closing 0, so the caller's array gets its end mark even
  // when there is no piece.
  if (vehicleCodes) memcpy(vehicleCodes, d.codes, sizeof(uint32_t) * (d.count + 1));
  return code;
}

//--- Labels

int ZugLabelOf(const ZugRec* t, LabelRec* label) {
  memset(label, 0, sizeof *label);
  // Set before the first return, so that each early exit leaves a valid "no label" record.
  label->xOffset = LABEL_NONE;
  uint32_t bits = GetZugTxte(nullptr);
  if (!(bits & (1 | 2 | 0x20)) || (t->flags & (ZF_IN_DEPOT | ZF_DEPARTING))) return 0;
  const ZugCell* c = ZugCells(t);
  if (c[0].saved == CC_EMPTY) return 0;

  wchar_t* text = label->text;
  wchar_t part[40];
  // Line name and number join as "S1/23."; either part can also stand alone.
  if (bits & 1) {
    wchar_t name[16] = L"";
    GetLinName(t->curLine, name, 0);
    AppendText(text, name);
    if (bits & 2) AppendText(text, L"/");
  }
  if (bits & 2) {
    swprintf(part, 40, L"%d.", (int)t->number);
    AppendText(text, part);
  }
  if (bits & 0x20) {
    const wchar_t* blank = (bits & 3) ? L" " : L"";
    // Tested before the queue flags, so a standing train shows its departure time and not a
    // countdown. Without a departure time the dashes remain.
    if (t->flags & ZF_STANDING) {
      WeekTime dep = GetTpDepTime((int)c[0].x, (int)c[0].y, c[0].z, nullptr);
      wchar_t when[25] = L"---";
      if (dep) {
        UhrState u;
        GetUhrState(&u);
        // Weekday 3 gives bit 0x04. A departure mask naming further days differs from it and keeps
        // its weekdays in the text.
        uint32_t today = (u.weekday >= 1 && u.weekday <= 7) ? 1u << (u.weekday - 1) : 0;
        if (((dep >> 24) & 0x7F) == today) dep &= 0xFFFFFF;  // today's time needs no weekday
        if (TimeMaskText(dep, when, 25, 0)) wcscpy(when, L"---");
      }
      AppendText(text, blank);
      AppendText(text, when);
    } else if (t->flags & (ZF_DWELL | ZF_SOUND_WAIT | ZF_TIMED_WAIT)) {
      uint32_t left = (t->flags & ZF_DWELL)         ? DwellQueueTime(t)
                      : (t->flags & ZF_SOUND_WAIT) ? SoundQueueTime(t)
                                                   : TimedQueueTime(t);
      // Only the first character of the text serves as the unit, with "s" when the text is absent
      // or empty.
      const wchar_t* unit = GetText(kSecondsText);
      swprintf(part, 40, L"%d%lc", (int)left, (wint_t)(unit && *unit ? *unit : L's'));
      AppendText(text, blank);
      AppendText(text, part);
    }
  }

  struct Colours {
    int32_t text, fill, frame;
  };
  static const Colours kToDepotStart = {154, 155, 225}, kToDepot = {127, 128, 224}, kPlain = {108, 109, 223},
                       kDepartStart = {156, 157, 227}, kDepart = {129, 130, 226};
  // ZF_TO_DEPOT takes precedence over ZF_DEPART_START. ZF_START_FLAG only picks the variant within
  // either state and has no effect on the plain colours.
  const Colours& col = (t->flags & ZF_TO_DEPOT)
                           ? ((t->flags & ZF_START_FLAG) ? kToDepotStart : kToDepot)
                           : !(t->flags & ZF_DEPART_START) ? kPlain
                           : (t->flags & ZF_START_FLAG)    ? kDepartStart
                                                           : kDepart;
  label->textColour = col.text, label->fillColour = col.fill, label->frameColour = col.frame;

  int dx = (int)c[0].x - (int)c[1].x, dy = (int)c[0].y - (int)c[1].y;
  int sp = t->subPos;
  // The label moves with the train's front through the head cell, heading taken from the first two
  // entries: at subPos 10 it is 10 going west and 18 going east. Vertically the shift is half of
  // that, 5 down going north and 5 up going south.
  label->xOffset = dx < 0 ? sp : dx > 0 ? 28 - sp : 16;
  label->yOffset = dy < 0 ? sp / 2 : dy > 0 ? -(sp / 2) : 0;
  return 1;
}

int GetZugLabel(int x, int y, int z, LabelRec* label) {
  memset(label, 0, sizeof *label);
  label->xOffset = LABEL_NONE;
  if (!OnOwner()) return ZugSnapLabelBound(x, y, z, label);
  if (!(GetZugTxte(nullptr) & (1 | 2 | 0x20)) || x < 0 || x > 65535 || y < 0 || y > 65535) return 0;
  CellCode code = GetNetzChecked(x, y, z);
  if (code < CC_ZUG_FIRST || code > CC_ZUG_LAST) return 0;
  // Trains in one chain share a marker code, so the code alone does not identify the train. Only a
  // head at exactly this cell counts; a cell under the rest of a train has no label.
  for (const ZugRec* t = GetMarkerChain(code - CC_ZUG_FIRST); t; t = t->markerNext) {
    const ZugCell& h = ZugCells(t)[0];
    if ((t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) || h.saved == CC_EMPTY) continue;
    if ((int)h.x == x && (int)h.y == y && h.z == z) return ZugLabelOf(t, label);
  }
  return 0;
}

uint32_t ZugLabelStamp() {
  uint32_t bits = GetZugTxte(nullptr);
  uint32_t stamp = bits;
  // Without the time part the clock stays out, and the stamp is steady while the settings are.
  if (bits & 0x20) {  // waiting times and departure times read from the clock
    UhrState u;
    GetUhrState(&u);
    // The shift keeps the clock clear of the low eight bits: 12:34:56 contributes 0x0C223800.
    stamp ^= ((uint32_t)u.weekday << 24 | (uint32_t)u.hour << 16 | (uint32_t)u.minute << 8 | u.second) << 8;
  }
  return stamp;
}

uint32_t GetFollowOpt() { return gFollowOpt; }
// Bits outside the three options are dropped, so 0xF is stored as 7.
void SetFollowOpt(uint32_t bits) { gFollowOpt = bits & (FOLLOW_INFO | FOLLOW_SMOOTH | FOLLOW_KEEP_LEVEL); }
