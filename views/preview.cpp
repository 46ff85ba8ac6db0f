/**
 * @file preview.cpp Symbol and vehicle previews. Until the previews are built these draw nothing: a
 * symbol is one cell high and no vehicle is known.
 */
#include "views/preview.h"

void DrawSymTile(HDC dc, int x, int y, uint32_t code, int p1, int p2, int dy, int markerFlags, uint32_t codeAbove,
                 int p1Above, int p2Above, int w) {
  (void)dc, (void)x, (void)y, (void)code, (void)p1, (void)p2, (void)dy, (void)markerFlags, (void)codeAbove;
  (void)p1Above, (void)p2Above, (void)w;
}

void DrawSymIcon(HDC dc, int x, int y, int heightPx, uint32_t code, int p, int s, int sides) {
  (void)dc, (void)x, (void)y, (void)heightPx, (void)code, (void)p, (void)s, (void)sides;
}

int GetSymIconHeight(uint32_t code, int p, int s) {
  (void)code, (void)p;
  return 16 * s;
}

int DrawFzgIcon(HDC dc, int x, int y, int cells, int s, uint32_t id, int flags) {
  (void)dc, (void)x, (void)y, (void)cells, (void)s, (void)id, (void)flags;
  return 0;
}
