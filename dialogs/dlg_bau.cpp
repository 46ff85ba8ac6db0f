/** @file dlg_bau.cpp The area tools' remembered parameters and the scatter dialogs. */
#include "dialogs/dlg_bau.h"

#include <cwchar>

#include "dialogs/optdlg.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"

namespace {

int gLineX = 32768, gLineY = 32768;  // a new layout's end point

}  // namespace

int GetBauLinieParam(int* y) {
  if (y) *y = gLineY;
  return gLineX;
}

void SetBauLinieParam(int x, int y) {
  gLineX = x;
  gLineY = y;
}

namespace {
// Line width, type, continue flag, counts A..E, area choice, patch count, width, height, region.
int gBau[BAU_PARAM_COUNT] = {1, 2, 1, 10, 10, 10, 10, 10, 1, 10, 20, 20, 0, 0, 65535, 65535};
}  // namespace

int GetBauParam(int* type, int* cont, int* a, int* b, int* c, int* d, int* e, int* area, int* patches,
                int* patchW, int* patchH, int* x1, int* y1, int* x2, int* y2) {
  int* outs[BAU_PARAM_COUNT - 1] = {type, cont, a, b, c, d, e, area, patches, patchW, patchH, x1, y1, x2, y2};
  for (int i = 0; i < BAU_PARAM_COUNT - 1; i++)
    if (outs[i]) *outs[i] = gBau[i + 1];
  return gBau[0];
}

int SetBauParam(int width, int type, int cont, int a, int b, int c, int d, int e, int area, int patches,
                int patchW, int patchH, int x1, int y1, int x2, int y2) {
  const int v[BAU_PARAM_COUNT] = {width, type, cont, a, b, c, d, e, area, patches, patchW, patchH, x1, y1, x2, y2};
  static const int kMin[12] = {1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 15, 15};
  static const int kMax[12] = {9, 25, 1, 64, 64, 64, 64, 64, 10, 5000, 30, 30};
  for (int i = 0; i < 12; i++) {
    if (v[i] < kMin[i] || v[i] > kMax[i]) return 1 | (i + 1) << 8;
    gBau[i] = v[i];
  }
  if (x1 < 0 || y1 < 0 || x2 > 65536 || y2 > 65536 || x1 >= x2 || y1 >= y2) return 1 | 13 << 8;
  for (int i = 12; i < BAU_PARAM_COUNT; i++) gBau[i] = v[i];
  return 0;
}

void GetBauParams(int v[BAU_PARAM_COUNT]) {
  for (int i = 0; i < BAU_PARAM_COUNT; i++) v[i] = gBau[i];
}

int SetBauParams(const int v[BAU_PARAM_COUNT]) {
  return SetBauParam(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14],
                     v[15]);
}

//--- Scatter dialogs

namespace {

const int kCountEdit = 140, kSizeEdit = 145;  // 140..144 counts A..E, 145 and 146 the patch size

/** Reads an edit as "%u" does, the number alone; false when it holds none. Negative input reads as a huge value. */
bool ReadUnsigned(const wchar_t* text, unsigned* v) { return ReadFieldUnsigned(text, v); }

/** The first failed check of dialog 82's fields: the message and its text, the field to focus; 0 when all hold. */
int CheckBauParam(wchar_t (*buf)[4], unsigned* v, int* textId, int* focus) {
  for (int i = 0; i < 7; i++)
    if (!ReadUnsigned(buf[i], &v[i])) {
      if (i < 5) {
        v[i] = 0;  // an unreadable count is no symbol of that kind
        continue;
      }
      *textId = 8006, *focus = kCountEdit + i;
      return 921;
    }
  for (int i = 0; i < 5; i++)
    if (v[i] > 64) {
      *textId = 20013, *focus = kCountEdit + i;
      return 922;
    }
  if (!(v[0] | v[1] | v[2] | v[3] | v[4])) {
    *textId = 20014, *focus = kCountEdit;
    return 923;
  }
  for (int i = 0; i < 2; i++)
    if (v[5 + i] < 15 || v[5 + i] > 30) {
      *textId = 20015 + i, *focus = kSizeEdit + i;
      return 924 + i;
    }
  return 0;
}

}  // namespace

int EditBauParam(HWND parent) {
  int p[BAU_PARAM_COUNT];
  GetBauParams(p);
  wchar_t buf[7][4];
  for (int i = 0; i < 7; i++) swprintf(buf[i], 4, L"%2d", p[i < 5 ? BP_A + i : BP_PATCH_W + i - 5]);
  OptDesc d;
  d.Caption(20200, 41205, kCountEdit);
  d.Static(190, 20201);
  for (int i = 0; i < 5; i++) {
    d.Static(191 + i, (uint16_t)(20202 + i));
    d.EditSpin(kCountEdit + i, buf[i], 3, 0, 64);
  }
  d.Static(196, 20209);
  for (int i = 0; i < 2; i++) {
    d.Static(197 + i, (uint16_t)(20207 + i));
    d.EditSpin(kSizeEdit + i, buf[5 + i], 3, 15, 30);
  }
  d.OkHelpCancel();
  for (;;) {
    if (RunOptDialog(parent, 82, DlgF_Einfach, d.get()) != 2) return 1;
    unsigned v[7];
    int textId = 0, focus = 0;
    if (int msg = CheckBauParam(buf, v, &textId, &focus)) {
      ErrorBox(msg, textId);
      d.SetFocus(focus);
      continue;
    }
    for (int i = 0; i < 5; i++) p[BP_A + i] = (int)v[i];
    p[BP_PATCH_W] = (int)v[5], p[BP_PATCH_H] = (int)v[6];
    SetBauParams(p);
    return 0;
  }
}

void UpdBauFlaecheCtl(HWND dlg) {
  const bool count = !NuIsDlgButtonChecked(dlg, 400), region = NuIsDlgButtonChecked(dlg, 409) != 0;
  // The spin bars (edit + 150) go with their fields.
  NuEnableWindow(NuGetDlgItem(dlg, 140), count);
  NuEnableWindow(NuGetDlgItem(dlg, 290), count);
  for (int id = 141; id <= 144; id++) {
    NuEnableWindow(NuGetDlgItem(dlg, id), region);
    NuEnableWindow(NuGetDlgItem(dlg, id + 150), region);
  }
}

INT_PTR CALLBACK DlgF_BauFlaeche(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED && LOWORD(wp) == 120) {
    EditBauParam(hwnd);
    return TRUE;
  }
  INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
  const int id = LOWORD(wp);
  if (msg == WM_INITDIALOG || (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED && id >= 400 && id <= 409))
    UpdBauFlaecheCtl(hwnd);
  return r;
}
