/** @file viewnav.h View navigation: the cursor, paging, scrolling and the level of each edit window. */
#pragma once

int GotoPos(int w, int x, int y, int z);
void SetCursorXY(int w, int x, int y);
void StepCursor(int w, int dx, int dy);
void CursorLeft(int w);
void CursorRight(int w);
void CursorUp(int w);
void CursorDown(int w);
void PageLeft(int w, int grid);
void PageRight(int w, int grid);
void PageUp(int w, int grid);
void PageDown(int w, int grid);
int ScrollSubCell(int w, int dx, int dy);
int LevelUp(int w);
int LevelDown(int w);
