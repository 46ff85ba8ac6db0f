/**
 * @file farben.h The colour table of 228 entries, the base palette of the older picture formats, and
 * the layout's day/night phase.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** Entry i in pixel order (blue in the low byte, class bits on top); entry 0 for i outside 0..227. */
uint32_t GetFarbe(int i);
/** Entry i as a system colour value: red and blue exchanged, top byte cleared (entry 0 for a bad i). */
COLORREF GetFarbeTN(int i);
/**
 * Stores entry i: 0 stored unchanged; 1 i outside 0..227; 2 the value equalled the entry's partner
 * (the first, for entries 18 and 32 then the second), so value XOR 0xFFFFFF was stored instead.
 */
int SetFarbe(int i, uint32_t value);
/**
 * Stores values[i] into every entry i with take[i] (arrays of 228 entries) as one change: each value meets the
 * partner rule of `SetFarbe` against its partners' new values, not the old ones they replace, until no entry
 * equals a partner.
 */
void SetFarben(const uint32_t* values, const bool* take);
/** The default of entry i in pixel order (entry 0's for i outside 0..227). */
uint32_t DefFarbe(int i);

/** The base palette's system colour value (red in the low byte) with class bits; 0 for unused indexes. */
uint32_t GetPalColor(int index);
/** The same in pixel order; values with bit 31 set (the markers of 253..255) come unchanged. */
uint32_t GetPalColorDib(int index);

/** The layout's lighting option bits (kept with the layout's general settings). */
enum TagNachtOpt {
  TN_DAYNIGHT = 1,    // day/night lighting on
  TN_DARK_BELOW = 2,  // levels below ground drawn with the dark lighting
};
int GetTagNachtOpt();
void SetTagNachtOpt(int bits);

/** Phase bits and light flags of the day/night state word. */
enum TagNachtState : uint32_t {
  TNS_DAY = 0,
  TNS_NIGHT = 1,
  TNS_MORNING = 2,
  TNS_EVENING = 4,
  TNS_PHASE = 7,        // the phase bits
  TNL_LIGHTS = 8,       // lights of class 5
  TNL_WINDOWS0 = 16,    // window lights of groups 0, 1, 2
  TNL_WINDOWS1 = 32,
  TNL_WINDOWS2 = 64,
};

/** The day/night phase: state word, minutes into the phase, the phase's length in minutes. */
struct TagNachtRec {
  uint32_t state;
  int32_t minutes;
  int32_t length;
};
void GetTagNacht(TagNachtRec* out);
/**
 * Computes the phase from the clock and the layout's day-phase times; 1 when the lighting changed.
 * Only while the day/night option is on; otherwise 0 and the phase keeps its last values.
 */
int CalcTagNacht();
