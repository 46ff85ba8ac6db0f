/** @file dlg_farben.cpp The colour settings dialog and the colour chooser. */
#include "dialogs/dlg_farben.h"

#include <cwchar>

#include "dialogs/optdlg.h"
#include "graphics/farbdata.h"
#include "graphics/farben.h"
#include "platform/blocks.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "views/dcdraw.h"
#include "views/redraw.h"

namespace {

// The slots in the order of the dialog's list. From slot 108 on they come in threes: a slot with its
// own name and two shades that share the texts 11516 and 11517.
const FarbName kNamedList[] = {
    {0, 11510}, {10, 11522}, {11, 11523}, {73, 11524}, {16, 11525}, {17, 11526},
    {18, 11527}, {8, 11533}, {9, 11534}, {32, 11560}, {33, 11561}, {34, 11562},
    {35, 11563}, {36, 11564}, {39, 11567}, {101, 11570}, {102, 11571}, {103, 11572},
    {104, 11573}, {40, 11568}, {41, 11569}, {126, 11559}, {125, 11558}, {47, 11575},
    {55, 11574}, {58, 11576}, {59, 11577}, {152, 11520}, {60, 11580}, {61, 11581},
    {62, 11582}, {63, 11583}, {64, 11584}, {184, 11586}, {65, 11585}, {153, 11521},
    {46, 11578}, {54, 11579}, {132, 11530}, {178, 11531}, {48, 11587}, {56, 11588},
    {66, 11594}, {69, 11595}, {67, 11596}, {70, 11597}, {68, 11598}, {71, 11599},
    {185, 11528}, {186, 11529}, {49, 11589}, {57, 11593}, {150, 11627}, {151, 11628},
    {158, 11629}, {222, 11630}, {90, 11600}, {91, 11601}, {92, 11602}, {93, 11603},
    {94, 11604}, {95, 11605}, {96, 11606}, {133, 11556}, {179, 11557}, {97, 11607},
    {98, 11608}, {99, 11609}, {100, 11610}, {107, 11611}, {51, 11590}, {52, 11591},
    {53, 11592}, {131, 11535}, {177, 11532}, {74, 11540}, {75, 11541}, {76, 11542},
    {77, 11543}, {78, 11544}, {79, 11545}, {80, 11546}, {81, 11547}, {82, 11548},
    {83, 11549}, {84, 11550}, {110, 11612}, {111, 11613}, {112, 11614}, {113, 11615},
    {114, 11616}, {115, 11617}, {116, 11618}, {117, 11619}, {118, 11620}, {119, 11621},
    {120, 11622}, {121, 11623}, {122, 11624}, {123, 11625}, {124, 11626}, {85, 11551},
    {86, 11552}, {87, 11553}, {88, 11554}, {89, 11555}, {106, 11536}, {105, 11537},
    {108, 11538}, {109, 11516}, {223, 11517}, {129, 11514}, {130, 11516}, {226, 11517},
    {156, 11515}, {157, 11516}, {227, 11517}, {127, 11512}, {128, 11516}, {224, 11517},
    {154, 11513}, {155, 11516}, {225, 11517}, {159, 11641}, {160, 11516}, {212, 11517},
    {161, 11631}, {162, 11516}, {217, 11517}, {163, 11632}, {164, 11516}, {218, 11517},
    {165, 11633}, {166, 11516}, {219, 11517}, {167, 11634}, {168, 11516}, {220, 11517},
    {208, 11635}, {209, 11516}, {221, 11517}, {169, 11636}, {170, 11516}, {210, 11517},
    {171, 11637}, {172, 11516}, {211, 11517}, {193, 11638}, {194, 11516}, {202, 11517},
    {173, 11639}, {174, 11516}, {214, 11517}, {175, 11640}, {176, 11516}, {213, 11517},
    {180, 11518}, {181, 11516}, {216, 11517}, {182, 11519}, {183, 11516}, {215, 11517},
    {189, 11642}, {190, 11516}, {200, 11517}, {187, 11643}, {188, 11516}, {199, 11517},
    {191, 11644}, {192, 11516}, {201, 11517}, {195, 11645}, {196, 11516}, {203, 11517},
    {197, 11647}, {198, 11516}, {204, 11517},
};
static_assert(sizeof kNamedList / sizeof kNamedList[0] == FARBEN_NAMED, "named colour slots");

// Controls of dialog 152.
const int kList = 590;
const int kChoose = 120, kDefault = 121, kAllDefaults = 122;
const int kSwatchNow = 280, kSwatchDef = 281;  // the working colour, the default colour
const int kValuesNow = 200, kValuesDef = 201;  // their "R,G,B" texts
const uint16_t kHelp = 42013;

// The working copy (red-low, one per list entry) and the list entry remembered across openings.
COLORREF gWork[FARBEN_NAMED];
int gRemembered = 0;

int Selected(HWND hwnd) {
  LRESULT sel = NuSendDlgItemMessage(hwnd, kList, LB_GETCURSEL, 0, 0);
  return sel >= 0 && sel < FARBEN_NAMED ? (int)sel : -1;
}

/** Button 121 only when the entry's working colour is not its default; the swatches show the entry. */
void ShowEntry(HWND hwnd) {
  int i = Selected(hwnd);
  COLORREF def = i < 0 ? 0 : DefFarbeRgb(kNamedList[i].slot);
  NuEnableWindow(NuGetDlgItem(hwnd, kDefault), i >= 0 && gWork[i] != def);
  const struct {
    int values;
    COLORREF c;
  } kShown[] = {{kValuesNow, i < 0 ? 0 : gWork[i]}, {kValuesDef, def}};
  for (const auto& s : kShown) {
    wchar_t buf[128] = L"";
    if (i >= 0)
      swprintf(buf, 128, L"%ls %u,%u,%u", GetText(11502), (unsigned)GetRValue(s.c), (unsigned)GetGValue(s.c),
               (unsigned)GetBValue(s.c));
    NuSetDlgItemText(hwnd, s.values, buf);
  }
  NuInvalidateRect(NuGetDlgItem(hwnd, kSwatchNow), nullptr, TRUE);
  NuInvalidateRect(NuGetDlgItem(hwnd, kSwatchDef), nullptr, TRUE);
}

/** Buttons 120 and 121 on the selected entry. */
void EditEntry(HWND hwnd, int button) {
  int i = Selected(hwnd);
  if (i < 0) return;
  gWork[i] = button == kChoose ? ChooseColour(hwnd, gWork[i]) : DefFarbeRgb(kNamedList[i].slot);
  ShowEntry(hwnd);
}

/** A swatch: the control's rectangle inset by 3 pixels in the colour; the rest in the dialog's face. */
void DrawSwatch(const DRAWITEMSTRUCT* d) {
  HWND dlg = GetParent(d->hwndItem);
  int i = Selected(dlg);
  RECT r = d->rcItem;
  FillRect(d->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (i < 0) return;
  COLORREF c = d->CtlID == kSwatchNow ? gWork[i] : DefFarbeRgb(kNamedList[i].slot);
  FillRectColor(d->hDC, r.left + 3, r.top + 3, r.right - 4, r.bottom - 4, c);
}

bool InCtl(HWND hwnd, int control, LPARAM lp) {
  RECT r;
  POINT p = {(short)LOWORD(lp), (short)HIWORD(lp)};
  return GetCtlRect(hwnd, control, &r) == 0 && PtInRect(&r, p);
}

/** Every named slot := colour of its entry, as one change. */
template <class Colour>
void StoreNamed(Colour colour) {
  uint32_t values[FARB_COUNT] = {};
  bool take[FARB_COUNT] = {};
  for (int i = 0; i < FARBEN_NAMED; i++) values[kNamedList[i].slot] = colour(i), take[kNamedList[i].slot] = true;
  SetFarben(values, take);
}

}  // namespace

const FarbName (&kFarbNamed)[FARBEN_NAMED] = kNamedList;

COLORREF DefFarbeRgb(int slot) {
  if (slot < 0 || slot >= FARB_COUNT) return 0;
  const uint32_t v = DefFarbe(slot);  // pixel order: blue low
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

void CmdColours() {
  for (int i = 0; i < FARBEN_NAMED; i++) gWork[i] = GetFarbeTN(kNamedList[i].slot);
  OptDesc d;
  d.Caption(11500, kHelp, kList);
  const struct {
    int control;
    uint16_t textId;
  } kStatics[] = {{190, 11505}, {191, 11506}, {192, 11507}, {kValuesNow, 0}, {kValuesDef, 0}},
    kButtons[] = {{kChoose, 11508}, {kDefault, 11509}, {kAllDefaults, 11501}};
  for (const auto& t : kStatics) d.Static(t.control, t.textId);
  d.List(kList, DLG_LIST_OWNFILL, gRemembered);
  for (const auto& b : kButtons) d.TextOn(b.control, b.textId);
  d.OkHelpCancel();
  int rc = RunOptDialog(nullptr, FARBEN_DLG, DlgF_SetFarben, d.get());
  if (rc == 1) return;
  if (rc == kAllDefaults)
    StoreNamed([](int i) { return DefFarbe(kNamedList[i].slot); });
  else
    StoreNamed([](int i) { return RgbToQuad(gWork[i]); });
  RedrawWindows(3);
}

INT_PTR CALLBACK DlgF_SetFarben(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      DlgDesc* desc = reinterpret_cast<DlgDesc*>(lp);
      int focusSet = DlgInit(hwnd, desc);
      for (const FarbName& n : kNamedList) {
        LRESULT r = NuSendDlgItemMessage(hwnd, kList, LB_ADDSTRING, 0, (LPARAM)GetText(n.textId));
        if (r == LB_ERR || r == LB_ERRSPACE) {
          NoteBox(290, 11117);
          break;
        }
      }
      int sel = 0;
      if (const uint8_t* item = DlgFindItem(desc, kList)) sel = DlgItemAs<DlgListItem>(item).selection;
      if (sel < 0 || sel >= FARBEN_NAMED) sel = 0;
      NuSendDlgItemMessage(hwnd, kList, LB_SETCURSEL, (WPARAM)sel, 0);
      ShowEntry(hwnd);
      return focusSet;
    }
    case WM_DESTROY: {
      // The entry is remembered however the dialog ends, Cancel too: the engine gives a cancelled dialog's
      // values back to no one, but where the user stood in the list is no edited value.
      const int sel = Selected(hwnd);
      gRemembered = sel < 0 ? 0 : sel;
      break;
    }
    case WM_DRAWITEM:
      if (wp == kSwatchNow || wp == kSwatchDef) {
        DrawSwatch(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      if (InCtl(hwnd, kSwatchNow, lp)) EditEntry(hwnd, kChoose);
      return TRUE;
    case WM_LBUTTONDBLCLK:
      if (InCtl(hwnd, kSwatchDef, lp)) EditEntry(hwnd, kDefault);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == kList && HIWORD(wp) == LBN_SELCHANGE) {
        ShowEntry(hwnd);
        return TRUE;
      }
      if (LOWORD(wp) == kList && HIWORD(wp) == LBN_DBLCLK) {
        EditEntry(hwnd, kChoose);
        return TRUE;
      }
      if ((LOWORD(wp) == kChoose || LOWORD(wp) == kDefault) && HIWORD(wp) == BN_CLICKED) {
        EditEntry(hwnd, LOWORD(wp));
        return TRUE;
      }
      break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

COLORREF ChooseColour(HWND owner, COLORREF colour) {
  COLORREF custom[16];
  for (int i = 0; i < 16; i++) custom[i] = GetFarbeTN(FARBEN_CUSTOM_FIRST + i);
  CHOOSECOLORW cc = {};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = colour & 0xFFFFFF;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_SHOWHELP;
  // The shared dialog brushes must exist while the chooser is open; at ten levels it is not opened.
  if (DlgEnter() < 0) return colour;
  int ran = SwapRunFlag(0);
  BOOL chosen = NuChooseColor(&cc);
  SwapRunFlag(ran);
  DlgLeave();
  if (!chosen) return colour;
  for (int i = 0; i < 16; i++) SetFarbe(FARBEN_CUSTOM_FIRST + i, RgbToQuad(custom[i]));
  return cc.rgbResult & 0xFFFFFF;
}
