/**
 * @file palette.h The symbol palette: ten symbols at a time for the digit keys, in rows of five groups
 * (track, special, line, user and graphic symbols), changed by a style and a variant flag; its state,
 * codes, commands and the palette bar in status fields 0..2. One palette for all windows, not a layout's.
 */
#pragma once
#include <windows.h>

#include <cstdint>

struct PaletteRow;

enum : int {
  PAL_GROUPS = 5,
  PAL_TITLE_CAP = 640,  // characters of a title buffer, the terminator included
};

/** The cell code of slot k (0..9) of group g and row r (-1: the current ones); 0xC000 for a bad slot, group or row. */
uint32_t PaletteCode(int g, int r, int k);
/** As `PaletteCode` computed with another style mask (exactly one style bit) and the current variant. */
uint32_t PaletteCodeAs(int g, int r, int k, uint32_t style);
/** The number of rows of group g, 0 for another g. */
int PaletteRowCount(int g);
/** The row that group g would show (each group keeps its own); -1 for another g. */
int PaletteGroupRow(int g);
/** The ten codes of the current row into out[0..9]. */
void GetPaletteCodes(uint32_t* out);
/** The current built-in row; null in groups 3 and 4. */
const PaletteRow* CurPaletteRow();
/** The current group; its row, the style mask and the variant flag into the outs (each may be null). */
int GetPaletteRow(int* row, int* style, int* variant);
/**
 * Makes group g current with row r (-1: the group's current row), style mask and variant flag; in groups 0
 * and 1 the row steps back to one that allows the style (row 0 when none does). 0 set; 1 g outside 0..4;
 * 2 r outside the group's rows; 3 a style mask that is not exactly one of the styles 1..23.
 */
int SetPaletteRow(int g, int r, int style, int variant);
/** Moves the current row by d (1 or -1) with wrap-around; in groups 0 and 1 on to a row that allows the style. */
void StepPaletteRow(int d);
/** The palette commands 592..656; the palette bar is repainted after each. */
void PaletteCmd(int id);
/** Selects slot k (0..9, else nothing) for mouse placing and repaints the old and the new slot. */
void SelectPaletteSlot(int k);
/** The slot that mouse placing uses. */
int GetPaletteSlot();
/** Paints status fields 0..2 (dc 0: the main window's context, fetched and released). */
void DrawPaletteBar(HDC dc);
/** Paints slot k of field 0 (dc as `DrawPaletteBar`). */
void DrawPaletteSlot(HDC dc, int k);
/** The title of row r of group g into text (PAL_TITLE_CAP characters); bar 1 for the palette bar's form. */
void PaletteTitle(wchar_t* text, int g, int r, int bar, int variant);
/** The preview option (options key F). */
int GetPalPreview();
/** 0 set; 1 v is not 0 or 1. */
int SetPalPreview(int v);
/** The form in which elevated track is placed, -3..4 (options key BauformTunn). */
int GetBauformTunn();
/** 0 set; 1 f outside -3..4. */
int SetBauformTunn(int f);
/** The variant an element symbol is previewed in: its dialog's last one when in the code's range, else the range's minimum; 0 for other codes. */
int KindDefaultVariant(uint32_t code);
/** max << 16 | min of an element symbol's variant range; 0 for other codes. */
uint32_t KindVariantRange(uint32_t code);

/** The value of options key N ("group,row,style mask in hex,S or k") into buf: 0, or 1 when cap is too small. */
int FormatPaletteOpt(wchar_t* buf, int cap);
/** Reads a value of options key N and sets the palette from it: 0, or 1 malformed (nothing set). */
int ParsePaletteOpt(const wchar_t* value);

/**
 * What the palette bar needs of the layers above: the text of a command's hot key (-1 when the command
 * has no hot-key entry), and the layout's user-symbol and graphic-symbol file names (0 and the name,
 * else 1). Without hooks no key is shown and no file is named.
 */
struct PaletteHooks {
  int (*cmdKeyText)(int cmd, wchar_t* buf, int cap);
  int (*userSymFile)(int n, wchar_t* buf);  // n 1..110, buf of 260 characters
  int (*grSymFile)(int n, wchar_t* buf);    // n 1..20
};
/** Sets the hooks (copied); null clears them. */
void SetPaletteHooks(const PaletteHooks* hooks);
/** The file of user-symbol bank n (g 3, n 1..110) or graphic-symbol set n (g 4, n 1..20) into buf (260
 * characters): 0 and the name, else 1 and an empty text (no file, no hook). */
int PaletteSymFile(int g, int n, wchar_t* buf);
