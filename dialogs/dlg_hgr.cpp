/** @file dlg_hgr.cpp The background picture dialog (180). */
#include "dialogs/dlg_hgr.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "dialogs/optdlg.h"
#include "graphics/hgr.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "views/redraw.h"

namespace {
HgrDlgHooks gHooks = {};

const int kChoose = 120, kRemove = 121, kKeep = 470, kShow = 471;
const int kX = 141, kY = 142, kW = 143, kH = 144, kWKm = 199, kHKm = 201;
const int kRadio = 400;
const int kNumCap = 6;  // five digits

// Kept while the program runs.
int gKeepProportions = 0;
int gFilterIndex = 1;
// The picture's pixel size for the proportion arithmetic, and which edit is being typed in.
int gPixW = 0, gPixH = 0;
int gEditing = 0;  // kW or kH while that field has the focus with keep-proportions on

int Scale() { return gHooks.scale ? gHooks.scale() : 0; }

/** The field as an integer: 0 and *v, or 1 when it is not a number. A sign is read, so that a
 *  negative position is told as out of range, not as no number. */
int ReadInt(const wchar_t* s, int* v) {
  while (*s == L' ') s++;
  if (!*s) return 1;
  const bool neg = *s == L'-';
  if (neg) s++;
  long long n = 0;
  int digits = 0;
  for (; *s >= L'0' && *s <= L'9'; s++, digits++)
    if (n < 10000000) n = n * 10 + (*s - L'0');
  while (*s == L' ') s++;
  if (*s || !digits) return 1;
  *v = neg ? -(int)n : (int)n;
  return 0;
}

int ReadField(HWND hwnd, int id, int* v) {
  wchar_t buf[16];
  NuGetDlgItemText(hwnd, id, buf, 16);
  return ReadInt(buf, v);
}

void ShowKm(HWND hwnd, int edit, int stat) {
  int cells;
  if (ReadField(hwnd, edit, &cells) || cells < 0) return;
  wchar_t text[64];
  HgrKmText(cells, Scale(), GetDecimalSep(), text, 64);
  NuSetDlgItemText(hwnd, stat, text);
}

/** A change of the width or height: the other side follows while it is typed in with keep-proportions on. */
void EditChanged(HWND hwnd, int edit) {
  const bool width = edit == kW;
  int v;
  if (gEditing == edit && gKeepProportions && (width ? gPixW : gPixH) >= 1 && !ReadField(hwnd, edit, &v)) {
    int other = width ? HgrCoupled(v, gPixH, gPixW) : HgrCoupled(v, gPixW, gPixH);
    SetDlgItemInt(hwnd, width ? kH : kW, (UINT)other, FALSE);
  }
  ShowKm(hwnd, edit, width ? kWKm : kHKm);
}
}  // namespace

void SetHgrDlgHooks(const HgrDlgHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : HgrDlgHooks{};
}

int64_t HgrMemHundredths(int64_t w, int64_t h, int mode, int bits) {
  if (w < 1 || h < 1 || bits < 0) return -1;
  const int64_t k = w * h / 1024;  // kilopixels: w x h alone may pass 32 bits
  static const int kBytes[] = {4, 3, 2};
  // A depth below 8 bits gives part bytes: they go to the nearest whole one, as the megabytes do.
  const int64_t kb = mode >= 1 && mode <= 3 ? k * kBytes[mode - 1] : (k * bits + 4) / 8;
  return (kb * 100 + 512) / 1024;
}

void FormatHundredths(int64_t hundredths, wchar_t sep, wchar_t* buf, int cap) {
  if (hundredths < 0) {
    swprintf(buf, cap, L"---");
    return;
  }
  swprintf(buf, cap, L"%lld%lc%02d", (long long)(hundredths / 100), (wint_t)sep, (int)(hundredths % 100));
}

void HgrKmText(int cells, int scale, wchar_t sep, wchar_t* buf, int cap) {
  if (scale < 1) {
    swprintf(buf, cap, L"---");
    return;
  }
  int64_t milli = (int64_t)cells * 1000 / scale;
  swprintf(buf, cap, L"= %lld%lc%03d %ls", (long long)(milli / 1000), (wint_t)sep, (int)(milli % 1000),
           GetText(11839));
}

int HgrCoupled(int value, int num, int den) { return den < 1 ? 0 : (int)((int64_t)value * num / den); }

INT_PTR CALLBACK DlgF_SetHgrBitmap(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      int r = DlgInit(hwnd, reinterpret_cast<DlgDesc*>(lp));
      ShowKm(hwnd, kW, kWKm);
      ShowKm(hwnd, kH, kHKm);
      gEditing = 0;
      return r;
    }
    case WM_COMMAND: {
      if (IsWindowEnabled(GetDlgItem(hwnd, kKeep))) gKeepProportions = IsDlgButtonChecked(hwnd, kKeep) == BST_CHECKED;
      const int id = LOWORD(wp);
      if (id != kW && id != kH) break;
      switch (HIWORD(wp)) {
        case EN_SETFOCUS:
          if (gKeepProportions) gEditing = id;
          break;
        case EN_KILLFOCUS:
          if (gEditing == id) gEditing = 0;
          break;
        case EN_CHANGE:
          EditChanged(hwnd, id);
          break;
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void CmdBackground() {
  int x = 0, y = 0, w = 1, h = 1, pw = -1, ph = -1, bits = -1;
  GetHgrInfo(&x, &y, &w, &h, &pw, &ph, &bits);
  const int startX = x, startY = y, startW = w, startH = h, startShown = GetHgrShown() ? 1 : 0;
  int shown = startShown;
  bool changed = false;
  int focus = -1;
  wchar_t fx[kNumCap], fy[kNumCap], fw[kNumCap], fh[kNumCap];
  swprintf(fx, kNumCap, L"%d", x);
  swprintf(fy, kNumCap, L"%d", y);
  swprintf(fw, kNumCap, L"%d", w);
  swprintf(fh, kNumCap, L"%d", h);
  for (;;) {
    wchar_t name[FILE_PATH_MAX];
    const wchar_t* n = GetHgrInfo(nullptr, nullptr, nullptr, nullptr, &pw, &ph, &bits);
    swprintf(name, FILE_PATH_MAX, L"%ls", n ? n : L"");
    const bool hasName = name[0] != 0;
    gPixW = pw, gPixH = ph;
    const wchar_t sep = GetDecimalSep();
    wchar_t size[80], mem[4][32];
    const bool known = pw >= 1 && ph >= 1 && bits != -1;
    if (known) {
      swprintf(size, 80, L"%i x %i %ls", pw, ph, GetText(11832));
    } else {
      swprintf(size, 80, L"---");
    }
    for (int m = 0; m < 4; m++) FormatHundredths(known ? HgrMemHundredths(pw, ph, m + 1, bits) : -1, sep, mem[m], 32);

    OptDesc d;
    d.Caption(11820, 42008, focus);
    d.Static(190, 11821);
    d.StaticStr(191, name);
    d.TextOn(kChoose, 11822);
    if (hasName) {
      d.TextOn(kRemove, 11823);
    } else {
      d.TextOff(kRemove, 11823);
    }
    d.Static(192, 11831);
    d.StaticStr(193, size);
    d.Static(208, 11833);
    d.Static(209, 11834);
    const int mode = GetHgrMode();
    for (int m = 0; m < 4; m++) d.Button(DLG_RADIO, kRadio + m, (uint16_t)(11835 + m), mode == m + 1);
    for (int m = 0; m < 4; m++) d.StaticStr(210 + m, mem[m]);
    d.Static(195, 11824);
    d.Static(196, 11825);
    d.EditSpin(kX, fx, kNumCap, 0, 65535);
    d.Static(197, 11826);
    d.EditSpin(kY, fy, kNumCap, 0, 65535);
    d.Static(198, 11827);
    d.EditSpin(kW, fw, kNumCap, 1, 65535);
    d.StaticStr(kWKm, nullptr);
    d.Static(200, 11828);
    d.EditSpin(kH, fh, kNumCap, 1, 65535);
    d.StaticStr(kHKm, nullptr);
    DlgButtonItem keep = {DLG_CHECK, 0, kKeep, 11829, (uint8_t)((gKeepProportions ? DLG_BTN_CHECKED : 0) | (hasName ? 0 : DLG_BTN_OFF)), 0};
    DlgButtonItem show = {DLG_CHECK, 0, kShow, 11830, (uint8_t)((shown ? DLG_BTN_CHECKED : 0) | (hasName ? 0 : DLG_BTN_OFF)), 0};
    d.Add(keep);
    d.Add(show);
    d.StdButton(DLG_OK);
    d.StdButton(DLG_HELP);
    d.StdButton(DLG_CLOSE);
    const int r = RunOptDialog(nullptr, 180, DlgF_SetHgrBitmap, d.get());
    if (r == 1 || r == 8) break;
    if (r == kRemove) {
      SetHgrName(L"");
      SetHgrShown(0);
      LoadHgrBitmap();  // an empty name frees the picture's stores
      changed = true;
      break;
    }
    if (r == kChoose) {
      wchar_t chosen[FILE_PATH_MAX] = {};
      if (gHooks.fileDialog && gHooks.fileDialog(11840, 11841, 42009, 11842, &gFilterIndex, L"bmp", chosen, nullptr,
                                                 nullptr, DIR_LAYOUTS, nullptr, 188, 0) == 2 &&
          chosen[0] && wcscmp(chosen, L"*") != 0) {  // "*": the choice lay outside the folder
        // A picture that fails to load leaves the name and picture in hand: kept, its name would be saved
        // with the layout and refused again at every open.
        if (LoadHgrBitmapAs(chosen) == 0) changed = true;
      }
      continue;
    }
    if (r != 2) continue;
    if (hasName) {
      gKeepProportions = d.Checked(kKeep) ? 1 : 0;
      shown = d.Checked(kShow) ? 1 : 0;
    }
    const wchar_t* fields[4] = {fx, fy, fw, fh};
    int v[4];
    int bad = 0;
    for (int i = 0; i < 4 && !bad; i++)
      if (ReadInt(fields[i], &v[i])) {
        ErrorBox(291, 8006);
        bad = kX + i;
      }
    // Range texts of their own: the shared range text speaks of the grid origin, not of the picture.
    for (int i = 0; i < 2 && !bad; i++)
      if (v[i] < 0 || v[i] > 65535) {
        ErrorBox(292, 18062);
        bad = kX + i;
      }
    for (int i = 2; i < 4 && !bad; i++)
      if (v[i] < 1 || v[i] > 65535) {
        ErrorBox(293, 18063);
        bad = kX + i;
      }
    if (bad) {
      focus = bad;
      continue;
    }
    focus = -1;
    if (v[0] != startX || v[1] != startY || v[2] != startW || v[3] != startH || shown != startShown) changed = true;
    for (int m = 0; m < 4; m++)
      if (d.Checked(kRadio + m)) SetHgrMode(m + 1);
    SetHgrPos(v[0], v[1], v[2], v[3]);
    SetHgrShown(shown);
    if (LoadHgrBitmap() == 0) break;
  }
  if (changed) {
    SetModified();
    if (gHooks.redraw) {
      gHooks.redraw(2);
    } else {
      RedrawWindows(2);
    }
  }
}
