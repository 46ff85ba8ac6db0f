/** @file zugtrenn.cpp The separation dialog (template 122) and the question which part stays followed (121). */
#include "dialogs/zugtrenn.h"

#include <cwchar>
#include <cwctype>

#include "dialogs/optdlg.h"
#include "dialogs/zugcompose.h"
#include "graphics/farben.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "views/statusbar.h"

namespace {

// Asks where a train is to be separated, and after a separation which of the two parts stays
// followed. ZugTrennenDlg checks the entered position and passes it to the function in gSeparate,
// reopening its dialog with a message until the separation succeeds or the user cancels.
// AskZugHandTrennen encodes both parts' vehicles into shared buffers before its dialog runs,
// because the dialog procedure draws from them on each paint.
const int kHelpTrennen = 43016, kHelpHand = 43017;

int SeparateViaAdmin(uint32_t line, uint32_t number, int position, int turnWait, int parkWait, int rearWait,
                     int frontWait) {
  return SeparateZug(line, number, position, turnWait, parkWait, rearWait, frontWait);
}
// Every separation goes through this pointer, which is never null: SetZugTrennenSeparate puts the
// default back when given null.
ZugSeparateFn gSeparate = SeparateViaAdmin;

wchar_t gPos[ZUG_SPLIT_TEXT];
wchar_t gInfo[3][160];
wchar_t gCodedA[5], gCodedB[5];

/**
 * A language text used as a format for signed numbers: only integer conversions (flags, width) and "%%"
 * are expanded, every one as a signed number; any other '%' stands, so the text cannot misuse arguments.
 */
void FormatSigned(wchar_t* buf, int cap, const wchar_t* fmt, const int* values, int n) {
  if (cap < 1) return;
  int used = 0, next = 0;
  // Drops what exceeds cap - 1 characters, which leaves room for the final 0.
  auto put = [&](wchar_t c) {
    if (used < cap - 1) buf[used++] = c;
  };
  for (const wchar_t* p = fmt ? fmt : L""; *p; p++) {
    if (*p != L'%') {
      put(*p);
      continue;
    }
    if (p[1] == L'%') {
      put(L'%');
      p++;
      continue;
    }
    const wchar_t* q = p + 1;
    // At most "%", two flags, two width digits, "d" and the final 0, seven of the eight places.
    wchar_t spec[8] = L"%";
    int k = 1;
    while ((*q == L'-' || *q == L'+' || *q == L' ' || *q == L'0') && k < 3) spec[k++] = *q++;
    for (int d = 0; d < 2 && iswdigit(*q); d++) spec[k++] = *q++;
    if (*q == L'l') q++;
    // With no value left the "%" is written as it stands, and the characters behind it follow as
    // plain text.
    if ((*q == L'd' || *q == L'i' || *q == L'u') && next < n) {
      spec[k++] = L'd';
      spec[k] = 0;
      wchar_t num[40];
      swprintf(num, 40, spec, values[next++]);
      for (const wchar_t* s = num; *s; s++) put(*s);
      p = q;
    } else {
      put(L'%');
    }
  }
  buf[used] = 0;
}

}  // namespace

void ZugSplitPosText(int32_t splitPos, wchar_t out[ZUG_SPLIT_TEXT]) {
  swprintf(out, ZUG_SPLIT_TEXT, L"%d", (int)splitPos);
}

// Returns the previous function so that a caller can restore it later.
ZugSeparateFn SetZugTrennenSeparate(ZugSeparateFn fn) {
  ZugSeparateFn was = gSeparate;
  gSeparate = fn ? fn : SeparateViaAdmin;
  return was;
}

INT_PTR CALLBACK DlgF_ZugTrennen(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The strip is painted after the standard handler, which would otherwise draw over it.
  if (msg == WM_PAINT) {
    DlgF_Einfach(hwnd, msg, wp, lp);
    DrawZugStrip(hwnd);
    return TRUE;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

// Returns 0 once the train is separated, and 1 for a null record, a refused train or a cancelled
// dialog.
int ZugTrennenDlg(const ZugRec* r) {
  if (!r) return 1;
  if (r->attrs & 4) {
    ErrorBox(480, 19078);
    return 1;
  }
  // Bounded so that the range and the messages below cannot overflow.
  const int n = r->vehicleCount > (uint32_t)ZUG_FZG_MAX ? ZUG_FZG_MAX : (int)r->vehicleCount;
  ZugSplitPosText(r->splitPos, gPos);
  int v = n - 1;
  FormatSigned(gInfo[0], 160, GetText(19562), &v, 1);
  v = r->splitPos;
  FormatSigned(gInfo[1], 160, GetText(19563), &v, 1);
  v = n - 1;
  FormatSigned(gInfo[2], 160, GetText(19564), &v, 1);
  for (;;) {
    OptDesc d;
    d.Caption(19560, kHelpTrennen, -1);
    d.Static(190, 19561);
    // A train of n vehicles has n - 1 places to separate, counted with either sign: 5 vehicles
    // allow -4 to 4.
    d.Edit(140, gPos, ZUG_SPLIT_TEXT, DLG_EDIT_SPIN | DLG_EDIT_TRIM, 1 - n, n - 1);
    for (int i = 0; i < 3; i++) d.StaticStr(191 + i, gInfo[i]);
    d.Static(194, 19565);
    d.Static(195, 19566);
    d.Static(196, 19567);
    d.OkHelpCancel();
    if (RunOptDialog(nullptr, 122, DlgF_ZugTrennen, d.get()) != 2) return 1;
    int pos = 0;
    if (!ReadFieldIntAuto(gPos, &pos) || pos <= -n || pos >= n) {
      const int range[2] = {1 - n, n - 1};
      wchar_t text[300];
      FormatSigned(text, 300, GetText(19077), range, 2);
      ErrorBoxText(481, text);
      continue;
    }
    // An entered 0 stands for the position stored with the train.
    if (pos == 0) pos = r->splitPos;
    // Failures show their message and return to the dialog, where gPos still holds the entered
    // text.
    switch (gSeparate(r->homeLine, r->number, pos, 0, 30, 15, 15)) {
      case 0: return 0;
      case 12: ErrorBox(482, 19079); break;
      case 13: ErrorBox(483, 8005); break;
      case 15: ErrorBox(484, 19080); break;
      case 17: ErrorBox(485, 19081); break;
      default: ErrorBox(486, 19076); break;
    }
  }
}

INT_PTR CALLBACK DlgF_ZugHandStrgTrennen(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    DlgF_Einfach(hwnd, msg, wp, lp);
    RECT f;
    HDC dc = GetDC(hwnd);
    if (dc && GetCtlRect(hwnd, 288, &f) == 0) {
      const COLORREF fg = GetFarbeTN(8), bg = GetFarbeTN(9);
      DrawCodedText(dc, f.left, f.top, gCodedA, fg, fg, bg, 17, 0, 16);
      DrawCodedText(dc, f.left, f.bottom - 16, gCodedB, fg, fg, bg, 17, 0, 16);
    }
    if (dc) ReleaseDC(hwnd, dc);
    return TRUE;
  }
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    const int id = LOWORD(wp);
    // Clicks on other buttons are swallowed, so just these can reach the standard handler.
    if (id == 120 || id == 121 || id == 122 || id == 2 || id == 100) return DlgF_Einfach(hwnd, msg, wp, lp);
    return TRUE;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

uint32_t AskZugHandTrennen(uint32_t followedNumber, uint32_t numberA, uint32_t numberB, uint32_t vehicleA,
                           uint32_t vehicleB) {
  const uint32_t ids[2] = {vehicleA, vehicleB};
  wchar_t* texts[2] = {gCodedA, gCodedB};
  for (int i = 0; i < 2; i++) {
    // The 32-bit id is split into two characters between marks of value 3: 0x00012345 becomes 3,
    // 0x2345, 0x0001, 3.
    texts[i][0] = 3;
    texts[i][1] = (wchar_t)(ids[i] & 0xFFFF);
    texts[i][2] = (wchar_t)(ids[i] >> 16);
    texts[i][3] = 3;
    texts[i][4] = 0;
  }
  OptDesc d;
  // The preset button is the part that is followed now.
  d.Caption(19580, kHelpHand, followedNumber == numberA ? 120 : 121);
  d.TextOn(120, 19581);
  d.TextOn(121, 19582);
  d.TextOn(122, 19583);
  d.Static(190, 19584);
  d.Static(191, 19585);
  d.StdButton(DLG_HELP);
  switch (RunOptDialog(nullptr, 121, DlgF_ZugHandStrgTrennen, d.get())) {
    case 120: return numberA;
    case 121: return numberB;
    case 122: return 0;
  }
  // Leaving the dialog any other way keeps the present train followed, whereas button 122 returns
  // 0 for neither.
  return followedNumber;
}
