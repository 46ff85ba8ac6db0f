/**
 * @file grafview.h The graphic editor's dialog drawn from the editor's working state: the magnified
 * views with their marks, the colour swatches, the size, pointer and selection texts, the caption, the
 * mapping between dialog points and grid pixels, and the scroll and spin bars.
 *
 * Every grid pixel shows as 2 x 2 screen pixels; all drawing goes straight into the dialog's device
 * context (none buffered), so a changed pixel costs only its own square.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** The whole dialog: view labels, both swatches and every view. */
void DrawGrafEdit(HWND window, HDC dc);
/** The visible pixels of a vehicle view, then the selection frame. */
void DrawFzgEditView(HWND window, HDC dc, int view);
/** The visible pixels of the symbol view, then the selection frame. */
void DrawSymEditView(HWND window, HDC dc, int view);
/** One grid pixel with its marks. */
void DrawEditPixel(HWND window, HDC dc, int view, int y, int x);
/** Hides (show 0) or shows the selection frame and writes the selection texts 201 and 202. */
void DrawEditSelection(HWND window, HDC dc, int show, int zoom);
/** Swatch of the left (which 0) or right (1) colour, its RGB text and its class combo. */
void DrawEditSwatch(HWND window, HDC dc, int which);
/** Static 203: the pointer's position; x = 10000 when it is outside every view. */
void ShowEditCoords(HWND window, int x, int y);
/** Forgets the last pointer text so the next call writes (a dialog that opens anew). */
void ResetEditCoords();
void SetEditSizeTexts(HWND window);
void SetEditTitle(HWND window);
/** The control 280 .. 289 under the dialog point (x, y), or 0; the grid position of a view in outX, outY. */
int HitEditView(HWND window, int kind, int x, int zoom, int* outY, int* outX, int y);
/** The top-left screen pixel of grid pixel (x, y) of a view; nonzero when it is visible. */
int EditPixelToScreen(HWND window, int view, int x, int* screenY, int* screenX, int y);
void InitFzgEditBars(HWND window, int redraw);
void InitSymEditBars(HWND window, int plane, int redraw);

/** The combo index (0 .. 37) of a colour's class part, and the colour its swatch shows (pixel order). */
int EditSwatchIndex(uint32_t rgb, uint32_t cls, uint32_t* shown);
/** The zoom being edited (the vehicle or the symbol zoom). */
int EditCurrentZoom();
/** Hooks of the working model that draw into a dialog window. */
void InstallGrafViewHooks();
