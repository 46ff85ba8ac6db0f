/** @file dlgpaint.cpp The dialog engine's previews, cell samples and track rows as the views draw them. */
#include "views/dlgpaint.h"

#include <algorithm>

#include "graphics/farben.h"
#include "graphics/symfile.h"
#include "platform/blocks.h"
#include "platform/nu.h"
#include "ui/dialog.h"
#include "views/celltile.h"
#include "views/pixcolor.h"
#include "views/plancell.h"
#include "views/preview.h"

namespace {

/** A point in dialog units as pixels of the dialog's client area. */
POINT DlgUnitsToPixels(HWND hwnd, int x, int y) {
  RECT r = {x, y, x, y};
  MapDialogRect(hwnd, &r);
  return POINT{r.left, r.top};
}

}  // namespace

void PaintDlgItem(HWND hwnd, HDC dc, const uint8_t* item) {
  const int type = item[0];
  if (type == DLG_CELL) {
    const DlgCellItem it = DlgItemAs<DlgCellItem>(item);
    const POINT pt = DlgUnitsToPixels(hwnd, it.x, it.y);
    const bool small = (it.flags & DLG_CELL_SMALL) != 0;
    const int w = small ? PSEUDO_WND_FIRST : PSEUDO_WND_FIRST + 1, size = small ? 16 : 24;
    const uint32_t line = GetPalColorDib((it.flags & DLG_CELL_LIT) ? 250 : 0), bg = PIX_TRANSPARENT;
    if (it.flags & DLG_CELL_MASK) {
      if (it.value) DrawTrackCell(dc, w, pt.x, pt.y, it.value, PLAN_NO_DOT, line, bg, 0, 0, 0);
    } else if (it.value != 0xC000) {
      // An element code shows its kind in the plain variant.
      const uint32_t code = it.value < 0x3200 ? it.value % 512 + 4096 : it.value;
      DrawPlanCell(dc, w, pt.x, pt.y, (CellCode)code, 0, line, bg, 0, 0, 0);
    }
    if (it.flags & DLG_CELL_FRAME) {
      RECT r = {pt.x - 1, pt.y - 1, pt.x + size + 1, pt.y + size + 1};
      HBRUSH b = NuCreateSolidBrush(GetPalColor(8) & 0xFFFFFF);
      NuFrameRect(dc, &r, b);
      NuDeleteObject(b);
    }
    return;
  }
  int x, y, height = 0, flags, descControl, state;
  uint32_t code;
  if (type == DLG_PREVIEW) {
    const DlgPreviewItem it = DlgItemAs<DlgPreviewItem>(item);
    x = it.x, y = it.y, code = it.code, state = (int)it.second, flags = it.flags, descControl = it.descControl;
  } else if (type == DLG_PREVIEW_VAL) {
    const DlgPreviewValItem it = DlgItemAs<DlgPreviewValItem>(item);
    x = it.x, y = it.y, height = it.height, code = it.code, state = it.value, flags = it.flags;
    descControl = it.descControl;
  } else if (type == DLG_PREVIEW_SEL) {
    const DlgPreviewSelItem it = DlgItemAs<DlgPreviewSelItem>(item);
    x = it.x, y = it.y, height = it.height, flags = it.flags, descControl = it.descControl;
    if (!it.entries || it.count < 1) return;
    const uint32_t e = it.entries[std::max(0, std::min((int)it.index, (int)it.count - 1))];
    code = e & 0xFFFF, state = (int)(e >> 16);
  } else {
    return;
  }
  const POINT pt = DlgUnitsToPixels(hwnd, x, y);
  const int s = (flags & 4) ? 2 : 1, width = 32 * s * ((flags & 1) ? 1 : 3);
  int cellTop = pt.y, iconH = 0;
  if (height > 0) {
    // The box holds as many of the symbol's rows as fit, from its bottom up: the row below the cell when the
    // symbol reaches there, the cell, the rows above. What the symbol leaves above is the plain colour.
    const int row = 16 * s, below = GetSymIconHeight(code, state, s) < 0 && height >= 2 * row ? 1 : 0;
    cellTop = pt.y + std::max(0, height - row * (1 + below));
    iconH = 16 * (height / row - below + 1);  // the icon counts one row more than it draws
    RECT r = {pt.x, pt.y, pt.x + width, cellTop};
    HBRUSH b = NuCreateSolidBrush(GetPalColor(127) & 0xFFFFFF);
    NuFillRect(dc, &r, b);
    NuDeleteObject(b);
  }
  DrawSymIcon(dc, pt.x, cellTop, iconH, code, state, s, (flags & 1) ? 0 : 1);
  if ((flags & 2) && descControl >= 190 && descControl <= 279) {
    wchar_t name[MAX_PATH + 1] = {};
    MakeSymGrafikName(code, state, 0, 0, 1, name, 0);
    HWND ctl = NuGetDlgItem(hwnd, descControl);
    if (ctl) NuSetWindowText(ctl, name);
  }
}

void DrawDlgTrackCell(HDC dc, int x, int y, uint32_t mask, COLORREF fg, COLORREF bg) {
  DrawTrackCell(dc, PSEUDO_WND_FIRST, x, y, mask, PLAN_NO_DOT, RgbToQuad(fg), RgbToQuad(bg), 0, 0, 0);
}
