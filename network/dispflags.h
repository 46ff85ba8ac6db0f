/** @file dispflags.h Display flags that the options and menu commands set and the drawing, the symbol mapping and the element modules' drawn states read. */
#pragma once
#include <cstdint>

/** On: signal elements of type 10 have a symbol slot (letter K of the options' H string). */
int GetShowSigElemK();
void SetShowSigElemK(int on);
/** On: signal elements are drawn in their own state, not in the substitute display states (key Sige). */
int GetShowSige();
void SetShowSige(int on);
/** On: stops are drawn with their own kind, not with the display states 100 and 101 (key AnzHst). */
int GetShowAnzHst();
void SetShowAnzHst(int on);
/** The same for Rp points (key Rangp). */
int GetShowRangp();
void SetShowRangp(int on);
/** On: Dwx symbols have a symbol slot (key Lwx). */
int GetShowLwx();
void SetShowLwx(int on);
/** The same as AnzHst for slow-speed spots (key Lfst). */
int GetShowLfst();
void SetShowLfst(int on);
/** On: the layout-text pass is drawn in cells views, and symbolic colour 22 shows (key Txte). */
int GetShowTxte();
void SetShowTxte(int on);

/** On: random ballast colours (key Schotter). */
int GetSchotter();
void SetSchotter(int on);
/** On: the first colour-mark switch, symbolic colour 16 (key FwH2O). */
int GetFwH2O();
void SetFwH2O(int on);
/** On: the second colour-mark switch, symbolic colours 12..15 (key FwBus). */
int GetFwBus();
void SetFwBus(int on);

enum : uint32_t {
  ZUGTXTE_STEP = 4096,  // flags value that steps the label contents to the next mode
  TXTE_LINES_MAX = 60,
};
/**
 * Train labels: bits 0, 1 and 5 the contents, bit 3 cells views, bit 4 track-plan views. Flags 4096 steps
 * the contents 0, 1, 2, 3, 32, 33, 34, 35 and back to 0, keeping bits 2..4; lines kept unless 0..60.
 */
void SetZugTxte(uint32_t flags, int lines);
/** The train-label flags; lines (may be null) gets the line count. */
uint32_t GetZugTxte(int* lines);
/** Element labels: flags stored as given; lines kept unless 0..60. */
void SetObjTxte(uint32_t flags, int lines);
/** The element-label flags; lines (may be null) gets the line count. */
uint32_t GetObjTxte(int* lines);
/** Element-label flags of the labelled kinds that ask for new labels when they change. */
enum { OBJTXTE_WEI = 1, OBJTXTE_TP = 4, OBJTXTE_DEP = 16 };
/** Asks the windows that show element labels for a new frame; start-up sets `MarkLabelWnds`. Null: nothing. */
void SetObjLabelHook(void (*fn)());
/** A labelled element changed: when the element-label flags show any of bits, the labels are drawn anew. */
void MarkObjLabels(uint32_t bits);
