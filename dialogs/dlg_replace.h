/**
 * @file dlg_replace.h The replace choosers of menu command 318: another variant of a layout element's
 * symbol (dialog 12), or another graphic or special symbol in place of a cell's code (dialog 11).
 */
#pragma once
#include <cstdint>

/**
 * The element chooser at the cursor cell: 2 no active edit window, 1 the cell holds no signal element,
 * stop, Tp point, slow-speed spot, Rp point, sound point or buffer stop, 0 otherwise.
 */
int WaehleElementIEB();
/** The symbol chooser at the cursor cell: 2 no active edit window, 1 the cell holds no special or graphic symbol, 0 otherwise. */
int WaehleElementIEE();
/** Menu command 318: the element chooser, else the symbol chooser. */
void ReplaceAtCursorCmd();

/** Bits of the element chooser's class mask by code class (`GetCodeKlasse` 0..3). */
enum : uint32_t { IEB_CLASS0 = 1, IEB_CLASS1 = 2, IEB_CLASS2 = 4, IEB_CLASS3 = 8 };
/** What the element chooser remembers for its next use. */
struct IebChoice {
  uint32_t code;     // R: the symbol last chosen, 0 none
  int variant;       // V
  uint32_t dirMask;  // 255 all directions, else the bit of R's direction
  int exact;         // only elements of the cursor element's own variant
  uint32_t classMask;
};
IebChoice GetIebChoice();
/** The symbol chooser's remembered entry (variant << 16 | code; 0xC000 until the first use). */
uint32_t GetIeeChoice();
/** Forgets both choosers' choices (a new program's state). */
void ResetReplaceChoices();

/** The code replacement of the symbol chooser (`ReplaceCodes` of the area tools, a layer above): box, find, repl, flags. */
typedef int (*ReplaceCodesFn)(int x1, int y1, int z1, int x2, int y2, int z2, uint32_t find, uint32_t repl, int flags);
/** Sets it (null: nothing is replaced); start-up sets the area tools' function. Returns the former one. */
ReplaceCodesFn SetReplaceCodesHook(ReplaceCodesFn fn);
