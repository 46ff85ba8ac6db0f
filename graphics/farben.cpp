/** @file farben.cpp The colour table, the base palette and the day/night phase. */
#include "graphics/farben.h"

#include "graphics/farbdata.h"
#include "sim/uhr.h"

namespace {

uint32_t gFarbe[FARB_COUNT];
int gTagNachtOpt = 0;
TagNachtRec gTagNacht = {TNS_DAY, 0, 0};

/** Bytes 0 and 2 exchanged: pixel order to system order and back. */
uint32_t SwapRB(uint32_t v) { return (v & 0xFF00FF00u) | ((v & 0xFF) << 16) | ((v >> 16) & 0xFF); }

uint32_t TripleRgb(int t) { return kPalTriple[t][0] | kPalTriple[t][1] << 8 | (uint32_t)kPalTriple[t][2] << 16; }

/** Minutes since midnight of a day-phase time (hour in the high byte, minute in the low). */
int PhaseMinutes(uint16_t t) { return (t >> 8) * 60 + (t & 0xFF); }

/** now in [from, to), the interval running over midnight when to lies before from. */
bool InPhase(int now, int from, int to) { return from <= to ? now >= from && now < to : now >= from || now < to; }

int Wrap(int minutes) { return minutes < 0 ? minutes + 1440 : minutes; }

uint32_t LightFlags(uint32_t phase, int m, int len) {
  switch (phase) {
    case TNS_NIGHT: {
      uint32_t f = TNL_WINDOWS0 | TNL_LIGHTS;
      if (m < 5 * len / 12 || m > 11 * len / 12) {
        f |= TNL_WINDOWS1;
        if (m < len / 3) f |= TNL_WINDOWS2;
      }
      return f;
    }
    case TNS_MORNING:
      return (m < 5 * len / 12 ? TNL_WINDOWS0 | TNL_WINDOWS1 | TNL_WINDOWS2 : 0) | (m < 3 * len / 4 ? TNL_LIGHTS : 0);
    case TNS_EVENING:
      return (m >= 7 * len / 12 ? TNL_WINDOWS0 | TNL_WINDOWS1 | TNL_WINDOWS2 : 0) | (m >= len / 4 ? TNL_LIGHTS : 0);
    default:
      return 0;
  }
}

}  // namespace

uint32_t GetFarbe(int i) { return gFarbe[i >= 0 && i < FARB_COUNT ? i : 0]; }

COLORREF GetFarbeTN(int i) { return SwapRB(GetFarbe(i)) & 0xFFFFFF; }

int SetFarbe(int i, uint32_t value) {
  if (i < 0 || i >= FARB_COUNT) return 1;
  for (int16_t partner : kFarbPartner[i]) {
    if (partner >= 0 && gFarbe[partner] == value) {
      gFarbe[i] = value ^ 0xFFFFFF;
      return 2;
    }
  }
  gFarbe[i] = value;
  return 0;
}

void SetFarben(const uint32_t* values, const bool* take) {
  // Stored one by one, a value could meet its partner's old value (all black at start) and be stored inverted,
  // and a pair taking each other's colours (black text on white after white on black) would swap them back:
  // the new values go in first, then each is checked against the others. An entry not taken keeps its value
  // as the one it wants, so that it too is checked against a partner's new value.
  uint32_t want[FARB_COUNT];
  for (int i = 0; i < FARB_COUNT; i++) gFarbe[i] = want[i] = take[i] ? values[i] : gFarbe[i];
  // From the last entry back: of two equal new values the later entry is the one inverted, as one by one.
  // One pass is not enough: an entry inverted against one partner can come to equal another (entries 16, 18
  // and 47 given one colour: 47 inverted against 18, then 18 against 16, left 47 equal to 18), so the passes
  // run until one changes nothing. The partner groups are small trees: a few passes settle them.
  for (int pass = 0; pass < FARB_COUNT; pass++) {
    bool changed = false;
    for (int i = FARB_COUNT - 1; i >= 0; i--) {
      const uint32_t before = gFarbe[i];
      SetFarbe(i, want[i]);
      changed = changed || gFarbe[i] != before;
    }
    if (!changed) break;
  }
}

uint32_t DefFarbe(int i) {
  if (i < 0 || i >= FARB_COUNT) i = 0;
  // The edit fields' text and background (entries 10 and 11) are the system's window text on its window
  // colour, as every field that takes input shows them: their palette defaults, white on the dialogs' grey,
  // made a field that takes input look like a disabled one.
  if (i == 10) return SwapRB(GetSysColor(COLOR_WINDOWTEXT)) & 0xFFFFFF;
  if (i == 11) return SwapRB(GetSysColor(COLOR_WINDOW)) & 0xFFFFFF;
  return GetPalColorDib(kFarbDefault[i]);
}

uint32_t GetPalColor(int index) {
  if (index >= 0 && index < PAL_TRIPLES) {
    uint32_t cls = 0;
    if (index >= 64 && index <= 69) cls = 0x40000000;
    if (index == 75 || index == 76) cls = 0x50000000;
    if (index == 77 || index == 78) cls = 0x51000000;
    return TripleRgb(index) | cls;
  }
  // Window-light colours: the palette colours 29..32 in six groups.
  static const struct { int first, offset; uint32_t cls; } kWindowLights[] = {
      {80, 51, 0x60000000}, {85, 56, 0x61000000}, {90, 61, 0x62000000},
      {100, 71, 0x64000000}, {105, 76, 0x65000000}, {110, 81, 0x66000000},
  };
  for (const auto& g : kWindowLights)
    if (index >= g.first && index < g.first + 4) return TripleRgb(index - g.offset) | g.cls;
  if (index >= 128 && index <= 190) return TripleRgb(index - 128) | 0x40000000;
  switch (index) {
    case 126:
    case 127: return GetFarbeTN(131);
    case 249: return GetSysColor(COLOR_HIGHLIGHTTEXT);
    case 250: return GetSysColor(COLOR_HIGHLIGHT);
    case 251: return GetSysColor(COLOR_MENUTEXT);
    case 252: return GetSysColor(COLOR_MENU);
    case 253: return 0x80000100;  // symbolic colour 0
    case 254: return 0x80000000;  // shade
    case 255: return 0x80000001;  // transparent
  }
  return 0;
}

uint32_t GetPalColorDib(int index) {
  uint32_t v = GetPalColor(index);
  return (v & 0x80000000u) ? v : SwapRB(v);
}

int GetTagNachtOpt() { return gTagNachtOpt; }
void SetTagNachtOpt(int bits) { gTagNachtOpt = bits & (TN_DAYNIGHT | TN_DARK_BELOW); }

void GetTagNacht(TagNachtRec* out) {
  if (out) *out = gTagNacht;
}

int CalcTagNacht() {
  if (!(gTagNachtOpt & TN_DAYNIGHT)) return 0;
  UhrState u;
  GetUhrState(&u);
  int now = u.hour * 60 + u.minute;
  int t0 = PhaseMinutes(u.dayPhaseTimes[0]), t1 = PhaseMinutes(u.dayPhaseTimes[1]);
  int t2 = PhaseMinutes(u.dayPhaseTimes[2]), t3 = PhaseMinutes(u.dayPhaseTimes[3]);
  TagNachtRec next = gTagNacht;
  if (InPhase(now, t0, t1)) {
    next.state = TNS_DAY;  // minutes and length stay as they were
  } else if (InPhase(now, t2, t3)) {
    next = {TNS_NIGHT, Wrap(now - t2), Wrap(t3 - t2)};
  } else if (InPhase(now, t3, t0)) {
    next = {TNS_MORNING, Wrap(now - t3), Wrap(t0 - t3)};
  } else {
    next = {TNS_EVENING, Wrap(now - t1), Wrap(t2 - t1)};
  }
  next.state |= LightFlags(next.state, next.minutes, next.length);
  int changed = next.state != gTagNacht.state ||
                ((next.state & (TNS_MORNING | TNS_EVENING)) && next.minutes != gTagNacht.minutes);
  gTagNacht = next;
  return changed ? 1 : 0;
}
