/** @file statusbar.cpp The status-field table of the main window's strip. */
#include "views/statusbar.h"

#include <windows.h>

#include <cstdint>

#include "graphics/farben.h"
#include "platform/nu.h"
#include "shell/wndslots.h"

namespace {
struct FieldRect {
  int16_t x, y, w, h;
};

// Laid out for the 800-pixel strip; painting and hit tests use the same table.
const FieldRect kFields[STATUS_FIELDS] = {
    {192, 0, 356, 64}, {192, 64, 356, 16}, {548, 64, 48, 16}, {0, 0, 0, 0},       // 0..3 palette
    {552, 8, 16, 16},  {552, 24, 16, 16},  {568, 48, 16, 16}, {552, 48, 16, 16},  // 4..7 spin bars
    {684, 0, 15, 16},  {700, 0, 15, 16},   {716, 0, 15, 16},  {732, 0, 15, 16},   // 8..11
    {748, 0, 15, 16},  {684, 16, 15, 16},  {700, 16, 15, 16}, {716, 16, 15, 16},  // 12..15
    {780, 0, 15, 16},  {684, 32, 15, 16},  {700, 32, 15, 16}, {716, 32, 15, 16},  // 16..19
    {732, 32, 15, 16}, {748, 32, 15, 16},  {0, 8, 56, 16},    {56, 8, 112, 16},   // 20..23
    {0, 24, 96, 16},   {0, 40, 168, 16},   {0, 56, 56, 16},   {64, 56, 112, 16},  // 24..27
    {720, 56, 24, 16}, {600, 8, 32, 16},   {600, 32, 32, 16}, {600, 56, 32, 16},  // 28..31
    {640, 8, 32, 16},  {640, 32, 32, 16},  {640, 56, 32, 16}, {732, 16, 15, 16},  // 32..35
    {748, 16, 15, 16}, {764, 0, 15, 16},   {764, 32, 15, 16}, {168, 4, 12, 12},   // 36..39
    {168, 16, 12, 12}, {112, 24, 48, 16},  {764, 16, 15, 16}, {780, 16, 15, 16},  // 40..43
};
}  // namespace

int GetStatusField(int n, int* y, int* w, int* h) {
  if (n < 0 || n >= STATUS_FIELDS) return -1;
  const FieldRect& f = kFields[n];
  if (y) *y = f.y;
  if (w) *w = f.w;
  if (h) *h = f.h;
  int x = f.x;
  RECT r;
  if (FullWidthOpt && hMainWnd && NuGetClientRect(hMainWnd, &r) && r.right >= 816) x = (x * r.right - 16) / 800 + 8;
  return x;
}

// Until the status fields are painted by their module, the strip is its background colour.
void PaintStatusBar() {
  if (!hMainWnd) return;
  PAINTSTRUCT ps;
  HDC dc = NuBeginPaint(hMainWnd, &ps);
  if (dc) {
    RECT r;
    NuGetClientRect(hMainWnd, &r);
    HBRUSH b = NuCreateSolidBrush(GetFarbeTN(32));
    NuFillRect(dc, &r, b);
    NuDeleteObject(b);
  }
  NuEndPaint(hMainWnd, &ps);
}

void ShowCursorPos(int) {}
void ShowIndicators(int) {}
