/** @file dcdraw.h Device-context drawing routines shared by dialogs, the status strip and the render passes. */
#pragma once
#include <windows.h>

#include <cstdint>

/**
 * From now on `PutPixel`, `InvertPixel` and `FillRectColor` on dc write straight into bits, the 32-bit top-down
 * rows (blue low) of the DIB section selected into dc, width x height: a drawing of thousands of single pixels
 * then costs no call of the system each. The caller flushes GDI before it reads or blits them; dc null ends it.
 */
void SetDirectPixels(HDC dc, uint32_t* bits, int width, int height);
/** Sets the pixel: SetPixelV, or a 1 x 1 `FillRectColor` on systems where SetPixelV is not used. */
void PutPixel(HDC dc, int x, int y, uint32_t colour);
/** Sets the pixel to the bitwise complement of its present colour. */
void InvertPixel(HDC dc, int x, int y);
/** `PutPixel` at every step-th pixel from the smaller to the larger end (step 1 solid, 2 dotted). */
void DotLineV(HDC dc, int x, int y1, int y2, uint32_t colour, int step);
void DotLineH(HDC dc, int x1, int y, int x2, uint32_t colour, int step);
/** A Bresenham line from (x1, y1) to (x2, y2): its first point and then every step-th point. */
void DrawLine(HDC dc, int x1, int y1, int x2, int y2, uint32_t colour, int step);
/** One-pixel frame / fill of the inclusive rectangle in the colour's low 24 bits; nothing without a brush. */
void FrameRectColor(HDC dc, int left, int top, int right, int bottom, uint32_t colour);
void FillRectColor(HDC dc, int left, int top, int right, int bottom, uint32_t colour);
/**
 * Scrolls the inclusive rectangle of a window by (dx, dy), invalidating what is uncovered, then shows the
 * mouse pointer again; nothing when dx = dy = 0 or the rectangle is empty.
 */
void ScrollWinRect(HWND hwnd, int left, int top, int right, int bottom, int dx, int dy);

/**
 * Sets the device flags: bitmaps go straight to a device context when allow is set and the main device
 * context reports that raster capability; SetPixelV is used except on system version 6.0.
 */
void InitDevCaps(int allow);
/** The same with the system version given (major << 16 | minor). */
void InitDevCapsFor(int allow, int winVersion);
/** 1 when device-independent bitmaps may go straight to a device context. */
int GetDibToDev();
/** The allow value of the last `InitDevCaps` (options key "Gfx_Eig"). */
int GetDevCapsAllow();
/** The main window's device context (its own, kept by its class); null without a main window. */
HDC GetMainDC();
