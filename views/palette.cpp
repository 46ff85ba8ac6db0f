/** @file palette.cpp The symbol palette. Until it is built, row 0 of style 1 is selected and nothing is drawn. */
#include "views/palette.h"

void PaletteCmd(int) {}
void SelectPaletteKey(int) {}
int GetPaletteRow(int* row, int* style, int* variant) {
  if (row) *row = 0;
  if (style) *style = 1;
  if (variant) *variant = 0;
  return 0;
}
int SetPaletteRow(int, int, int, int) { return 0; }
void DrawPaletteBar(HDC) {}
