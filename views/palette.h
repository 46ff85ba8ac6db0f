/** @file palette.h The symbol palette. */
#pragma once
#include <windows.h>

void PaletteCmd(int id);
void SelectPaletteKey(int slot);
int GetPaletteRow(int* row, int* style, int* variant);
int SetPaletteRow(int group, int row, int style, int variant);
void DrawPaletteBar(HDC dc);
