/**
 * @file dlgpaint.h What the dialog engine's painted items show, drawn by the views: symbol previews, cell
 * samples and the track pictures of track combo rows. Start-up hands them to the engine (`DlgSetPaintHooks`).
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** One preview (item types 14..16) or cell sample (17) of a dialog into dc at its place. */
void PaintDlgItem(HWND hwnd, HDC dc, const uint8_t* item);
/** A track direction mask as a 16-pixel track-plan picture at (x, y) in the colours given. */
void DrawDlgTrackCell(HDC dc, int x, int y, uint32_t mask, COLORREF fg, COLORREF bg);
