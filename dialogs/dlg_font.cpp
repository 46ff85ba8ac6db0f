/** @file dlg_font.cpp The font choice: the eight font settings with their samples, the chooser and reset all. */
#include "dialogs/dlg_font.h"

#include <cwchar>

#include "dialogs/optdlg.h"
#include "graphics/fonts.h"
#include "platform/nu.h"
#include "views/redraw.h"

namespace {

typedef void (*FontGetFn)(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily,
                          int* charSet);
typedef int (*FontSetFn)(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily,
                         int charSet, int weight);

/** One font setting: the button that chooses it, its text, the static showing its sample. */
struct FontSetting {
  int button;
  uint16_t text;
  int sample;
  FontGetFn get;
  FontSetFn set;
  HFONT (*handle)();
  bool fixedOnly;  // the chooser offers fonts of fixed pitch only
};

const FontSetting kSettings[] = {
    {120, 18361, 190, GetFontGSym0, SetFontGSym0, [] { return GetHFontGSym0(1); }, false},
    {121, 18369, 191, GetFontGSymZ, SetFontGSymZ, GetHFontGSymZ, false},
    {122, 18362, 192, GetFontVarS, SetFontVarS, GetHFontVarS, false},
    {123, 18363, 193, GetFontFixS, SetFontFixS, GetHFontFixS, true},
    {124, 18364, 194, GetFontVarE, SetFontVarE, GetHFontVarE, false},
    {125, 18365, 195, GetFontFixE, SetFontFixE, GetHFontFixE, true},
    {126, 18366, 196, GetFontFixDlg, SetFontFixDlg, GetHFontFixDlg, false},
    {127, 18367, 197, GetFontVar0, SetFontVar0, GetHFontVar0, false},
};
const int kResetAll = 128;
const int kFontHelp = 41011;  // the chooser's help topic, handed over as its custom data
const wchar_t kSample[] = L"ABCD \u00C4\u00D6\u00DC\u010C\u0141\u00D8 \u00E4\u00F6\u00FC\u00DF\u010D\u0142\u00F8 "
                          L"\u00E0\u00E9\u00F3 \u0410\u0411\u0412\u0413\u0414\u0415\u0416\u0417 \u03A9\u03C9";

FontChooserFn gChooser = nullptr;

/** The chooser for one setting: 1 when the user confirmed and the setting took the chosen font. */
bool ChooseFor(const FontSetting& s) {
  LOGFONTW lf = {};
  int height = 0, width = 0, weight = 0, italic = 0, pitch = 0, charSet = 0;
  wchar_t face[FONT_FACE_CAP] = L"";
  s.get(&height, &width, &weight, face, &italic, &pitch, &charSet);
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfWeight = weight;
  lf.lfItalic = (BYTE)italic;
  lf.lfCharSet = (BYTE)charSet;
  lf.lfPitchAndFamily = (BYTE)pitch;
  wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);

  CHOOSEFONTW cf = {};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = DlgOwnerWnd(0);
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_NOVERTFONTS | CF_FORCEFONTEXIST | CF_SCRIPTSONLY | CF_INITTOLOGFONTSTRUCT |
             CF_LIMITSIZE | CF_ENABLEHOOK | (s.fixedOnly ? CF_FIXEDPITCHONLY : 0);
  cf.nSizeMin = 4;
  cf.nSizeMax = 14;
  cf.lpfnHook = DlgF_FontHook;
  cf.lCustData = kFontHelp;
  // The chooser runs inside a nesting level, so that the hook finds the dialog brushes.
  if (DlgEnter() < 0) return false;
  const BOOL ok = gChooser ? gChooser(&cf) : NuChooseFont(&cf);
  DlgLeave();
  if (!ok) return false;
  s.set(1, lf.lfHeight, lf.lfWidth, lf.lfFaceName, lf.lfItalic, lf.lfPitchAndFamily, lf.lfCharSet, lf.lfWeight);
  return true;
}

}  // namespace

FontChooserFn SetFontChooser(FontChooserFn fn) {
  FontChooserFn old = gChooser;
  gChooser = fn;
  return old;
}

void CmdFontAuswahl() {
  const int n = (int)(sizeof kSettings / sizeof kSettings[0]);
  int focus = -1;
  for (;;) {
    wchar_t samples[n][FONT_FACE_CAP + sizeof kSample / sizeof kSample[0] + 1];
    OptDesc d;
    d.Caption(18360, 41003, focus);
    for (int i = 0; i < n; i++) {
      wchar_t face[FONT_FACE_CAP] = L"";
      kSettings[i].get(nullptr, nullptr, nullptr, face, nullptr, nullptr, nullptr);
      swprintf(samples[i], sizeof samples[i] / sizeof samples[i][0], L"%ls %ls", face, kSample);
      d.TextOn(kSettings[i].button, kSettings[i].text);
      d.StaticStr(kSettings[i].sample, samples[i]);
    }
    d.TextOn(kResetAll, 18368);
    d.StdButton(DLG_CLOSE);
    d.StdButton(DLG_HELP);
    const int rc = RunOptDialog(nullptr, 155, DlgF_FontAuswahl, d.get());
    if (rc >= 120 && rc <= 127) {
      if (ChooseFor(kSettings[rc - 120])) RedrawWindows(3);
    } else if (rc == kResetAll) {
      for (const FontSetting& s : kSettings) s.set(0, 0, 0, L"", 0, 0, 0, 0);
      RedrawWindows(3);
    } else {
      return;
    }
    focus = rc;
  }
}

INT_PTR CALLBACK DlgF_FontAuswahl(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_INITDIALOG) return DlgF_Einfach(hwnd, msg, wp, lp);
  const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
  for (const FontSetting& s : kSettings) NuSendMessage(NuGetDlgItem(hwnd, s.sample), WM_SETFONT, (WPARAM)s.handle(), TRUE);
  return r;
}

UINT_PTR CALLBACK DlgF_FontHook(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  (void)hwnd;
  if (msg == WM_INITDIALOG) return 1;
  // WM_CTLCOLORMSGBOX .. WM_CTLCOLORSTATIC: the program's dialog colours.
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) return (UINT_PTR)DlgCtlColor((HDC)wp, msg, (HWND)lp);
  return 0;  // WM_DESTROY and everything else: the chooser's own handling
}
