/** @file dlg_netz.cpp The layout scale and raster grid dialog. */
#include "dialogs/dlg_netz.h"

#include <cwchar>

#include "dialogs/optdlg.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "sim/zugstat.h"
#include "sim/zugstep.h"
#include "views/redraw.h"
#include "views/tiledraw.h"

namespace {

const uint32_t kSpeedBase = 450000000u;

int ScaleFromSpeedConst() {
  uint32_t k = GetZugSpeedConst();
  return k ? (int)(kSpeedBase / k) : 64;
}

int SetScaleBySpeedConst(int scale) {
  if (scale < 2 || scale > 90) return 1;
  SetZugSpeedConst(kSpeedBase / (uint32_t)scale);
  ZugCalcPeriods();
  return 0;
}

NetParamHooks gHooks = {ScaleFromSpeedConst, SetScaleBySpeedConst, RedrawWindows};

// The seven fields in reading order: control, format, characters, spin range.
struct Field {
  int control;
  const wchar_t* format;
  int chars, lo, hi;
};
const Field kFields[7] = {{140, L"%2d", 2, 2, 90},     {141, L"%5d", 5, 0, 65535}, {142, L"%5d", 5, 0, 65535},
                          {143, L"%3d", 3, 2, 512},    {144, L"%3d", 3, 2, 512},   {145, L"%3d", 3, 2, 512},
                          {146, L"%3d", 3, 2, 512}};

}  // namespace

void SetNetParamHooks(const NetParamHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : NetParamHooks{ScaleFromSpeedConst, SetScaleBySpeedConst, RedrawWindows};
}

void EditNetzParam() {
  RasterGrid g;
  GetRasterGrid(&g);
  const int scale = gHooks.getScale();
  const int values[7] = {scale, g.originX, g.originY, g.majorX, g.majorY, g.minorX, g.minorY};
  // Room for any stored value: a spacing the loader kept beyond 512 (up to 65535) or a scale beyond 90 is shown
  // whole and meets its field's check, instead of coming back cut (1000 as 100) and passing it.
  wchar_t text[7][16];
  for (int i = 0; i < 7; i++) swprintf(text[i], 16, kFields[i].format, values[i]);

  OptDesc d;
  d.Caption(18440, 41009, -1);
  d.Static(190, 18441);
  d.Static(191, 18442);
  auto edit = [&](int i) {
    d.Edit(kFields[i].control, text[i], FieldCapFor(text[i], kFields[i].chars + 1), DLG_EDIT_SPIN | DLG_EDIT_TRIM,
           kFields[i].lo, kFields[i].hi);
  };
  edit(0);
  d.Static(192, 18443);
  d.Static(193, 18444);
  edit(1);
  d.Static(194, 18445);
  edit(2);
  d.Static(195, 18451);
  d.Static(196, 18452);
  d.Static(197, 18446);
  d.Static(198, 18447);
  edit(3);
  d.Static(199, 18448);
  edit(4);
  d.Static(200, 18449);
  d.Static(201, 18447);
  edit(5);
  d.Static(202, 18448);
  edit(6);
  d.Button(DLG_CHECK, 470, 18450, g.shown != 0);
  d.OkHelpCancel();

  const bool wasShown = g.shown != 0;
  int v[7];
  for (;;) {
    if (RunOptDialog(nullptr, 65, DlgF_Einfach, d.get()) != 2) return;
    int bad = -1;
    for (int i = 0; i < 7 && bad < 0; i++)
      if (!ReadFieldInt(text[i], &v[i])) bad = i;
    if (bad >= 0) {
      ErrorBox(338, 8006);
      d.SetFocus(kFields[bad].control);
      continue;
    }
    if (v[0] < 2 || v[0] > 90) {
      ErrorBox(339, 18053);
      d.SetFocus(140);
      continue;
    }
    // A negative origin is refused as well: the spin never offers one and the grid would not take it.
    if (v[1] < 0 || v[1] > 65535 || v[2] < 0 || v[2] > 65535) {
      ErrorBox(336, 18009);
      d.SetFocus(v[1] < 0 || v[1] > 65535 ? 141 : 142);
      continue;
    }
    bad = -1;
    for (int i = 3; i < 7 && bad < 0; i++)
      if (v[i] < 2 || v[i] > 512) bad = i;
    if (bad >= 0) {
      d.SetFocus(kFields[bad].control);
      ErrorBox(337, 18054);
      continue;
    }
    break;
  }

  g.shown = d.Checked(470) ? 1 : 0;
  if (v[0] != scale) {
    SetModified();
    gHooks.setScale(v[0]);
  }
  g.originX = v[1], g.originY = v[2];
  g.majorX = v[3], g.majorY = v[4], g.minorX = v[5], g.minorY = v[6];
  SetRasterGrid(&g);
  if (g.shown || wasShown != (g.shown != 0)) gHooks.redraw(2);
}
