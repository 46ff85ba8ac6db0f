/** @file dispflags.cpp Display flags. */
#include "network/dispflags.h"

#include "platform/hookwire.h"

namespace {
// Until the options file is read the flags hold the options' defaults.
int gShowSigElemK = 1;
int gShowSige = 0;
int gShowAnzHst = 0;
int gShowRangp = 0;
int gShowLwx = 1;
int gShowLfst = 0;
int gShowTxte = 1;
// Bits 3 and 4: both kinds of view are on, with contents mode 0.
uint32_t gZugTxte = 24;
int gZugTxteLines = 0;
// Bits 6 and 7; no OBJTXTE_ bit is set, so MarkObjLabels does nothing for those kinds until the
// flags change.
uint32_t gObjTxte = 192;
int gObjTxteLines = 0;
int gSchotter = 1;
int gFwH2O = 1;
int gFwBus = 1;
void (*gObjLabelHook)() = nullptr;

// A count outside 0..60 leaves the slot as it was, so a caller can change the flags alone by
// passing -1. The cast keeps the comparison signed, as the enum's base type is unsigned.
void StoreLines(int* slot, int lines) {
  if (lines >= 0 && lines <= (int)TXTE_LINES_MAX) *slot = lines;
}

/** The label contents (bits 0, 1 and 5) after mode m. */
uint32_t NextZugTxteMode(uint32_t m) {
  switch (m) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 32;
    case 32: return 33;
    case 33: return 34;
    case 34: return 35;
    default: return 0;  // 35 wraps round
  }
}
}  // namespace

int GetShowSigElemK() { return gShowSigElemK; }
// Like the other on/off setters here, stores any nonzero value as 1.
void SetShowSigElemK(int on) { gShowSigElemK = on ? 1 : 0; }
int GetShowSige() { return gShowSige; }
void SetShowSige(int on) { gShowSige = on ? 1 : 0; }
int GetShowAnzHst() { return gShowAnzHst; }
void SetShowAnzHst(int on) { gShowAnzHst = on ? 1 : 0; }
int GetShowRangp() { return gShowRangp; }
void SetShowRangp(int on) { gShowRangp = on ? 1 : 0; }
int GetShowLwx() { return gShowLwx; }
void SetShowLwx(int on) { gShowLwx = on ? 1 : 0; }
int GetShowLfst() { return gShowLfst; }
void SetShowLfst(int on) { gShowLfst = on ? 1 : 0; }
int GetSchotter() { return gSchotter; }
void SetSchotter(int on) { gSchotter = on ? 1 : 0; }
int GetFwH2O() { return gFwH2O; }
void SetFwH2O(int on) { gFwH2O = on ? 1 : 0; }
int GetFwBus() { return gFwBus; }
void SetFwBus(int on) { gFwBus = on ? 1 : 0; }
int GetShowTxte() { return gShowTxte; }
void SetShowTxte(int on) { gShowTxte = on ? 1 : 0; }

void SetZugTxte(uint32_t flags, int lines) {
  StoreLines(&gZugTxteLines, lines);
  // The whole value is compared, not a bit. Mask 0x23 takes out the contents and 0x1C keeps bits 2
  // to 4: 24 steps to 25, and 59 (24 + 35) goes back to 24. Higher bits are lost in a step.
  if (flags == ZUGTXTE_STEP)
    gZugTxte = (gZugTxte & 0x1C) | NextZugTxteMode(gZugTxte & 0x23);
  else
    gZugTxte = flags;
}

uint32_t GetZugTxte(int* lines) {
  if (lines) *lines = gZugTxteLines;
  return gZugTxte;
}

void SetObjTxte(uint32_t flags, int lines) {
  StoreLines(&gObjTxteLines, lines);
  gObjTxte = flags;
}

uint32_t GetObjTxte(int* lines) {
  if (lines) *lines = gObjTxteLines;
  return gObjTxte;
}

void SetObjLabelHook(void (*fn)()) { HookNoteSet(__func__, fn != nullptr); gObjLabelHook = fn; }

void MarkObjLabels(uint32_t bits) {
  // One shared bit is enough to call the hook.
  if ((gObjTxte & bits) && gObjLabelHook) gObjLabelHook();
}
