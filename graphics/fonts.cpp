/** @file fonts.cpp The eight font settings, their twelve handles and the screen information. */
#include "graphics/fonts.h"

#include <cwchar>

#include "platform/nu.h"
#include "platform/winver.h"
#include "ui/wndslots.h"

namespace {

enum FontSlot { F_GSYM0, F_GSYMZ, F_FIXE, F_VARE, F_FIXS, F_VARS, F_VAR0, F_FIXDLG, F_COUNT };
enum FaceKind { FACE_FIXED, FACE_VARIABLE };

/** Height value of the defaults that stands for 8 points on the screen. */
const int32_t kHeight8pt = INT32_MIN;

struct FontDefault {
  int32_t width, height, weight;
  uint32_t charSet, pitchAndFamily, italic;
  FaceKind face;
};
const FontDefault kDefaults[F_COUNT] = {
    {7, -14, 100, 0, 49, 0, FACE_FIXED},           // F_GSYM0
    {0, kHeight8pt, 700, 0, 32, 0, FACE_VARIABLE},  // F_GSYMZ
    {0, -12, 500, 0, 1, 0, FACE_FIXED},             // F_FIXE
    {0, kHeight8pt, 100, 0, 32, 0, FACE_VARIABLE},  // F_VARE
    {0, -12, 500, 0, 1, 0, FACE_FIXED},             // F_FIXS
    {0, kHeight8pt, 700, 0, 32, 0, FACE_VARIABLE},  // F_VARS
    {0, kHeight8pt, 400, 0, 32, 0, FACE_VARIABLE},  // F_VAR0
    {0, kHeight8pt, 100, 0, 32, 0, FACE_VARIABLE},  // F_FIXDLG
};

// The default faces are kept scrambled (each character XOR kScramble) and built when a default is
// applied: a fixed-pitch face, and a proportional one for each of the wide and the ANSI mode.
const wchar_t kScramble = 0x5A;
const wchar_t kFixedFace[] = {0x19, 0x35, 0x2f, 0x28, 0x33, 0x3f, 0x28, 0x7a, 0x14, 0x3f, 0x2d, 0};
const wchar_t kVarFaceWide[] = {0x0e, 0x3b, 0x32, 0x35, 0x37, 0x3b, 0};
const wchar_t kVarFaceAnsi[] = {0x17, 0x09, 0x7a, 0x09, 0x3b, 0x34, 0x29, 0x7a, 0x09, 0x3f, 0x28, 0x33, 0x3c, 0};

/** Size multiples of the symbol font's handles. */
const int kGSymMultiples[] = {1, 2, 4, 6, 8};
const int kGSymHandles = 5;

FontRec gFonts[F_COUNT];
HFONT gGSym0[kGSymHandles];     // FontGSym0 at each multiple
HFONT gHandle[F_COUNT];         // the other settings' one handle (index F_GSYM0 unused)

void Unscramble(const wchar_t* s, wchar_t* out) {
  int n = 0;
  for (; s[n] && n < FONT_FACE_CAP - 1; n++) out[n] = s[n] ^ kScramble;
  out[n] = 0;
}

/** -8 x the screen's vertical pixels per inch / 72, to the nearest whole number. */
int32_t Height8pt() {
  HDC dc = NuGetDC(hMainWnd);
  int dpi = dc ? NuGetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) NuReleaseDC(hMainWnd, dc);
  if (dpi <= 0) dpi = 96;
  return -((8 * dpi + 36) / 72);
}

void ApplyDefaults(FontSlot s) {
  const FontDefault& d = kDefaults[s];
  FontRec& f = gFonts[s];
  f.width = d.width;
  f.height = d.height == kHeight8pt ? Height8pt() : d.height;
  f.weight = d.weight;
  f.charSet = d.charSet;
  f.pitchAndFamily = d.pitchAndFamily;
  f.italic = d.italic;
  const wchar_t* face = d.face == FACE_FIXED ? kFixedFace : UnicodeMode ? kVarFaceWide : kVarFaceAnsi;
  Unscramble(face, f.face);
}

/** The font of a setting at size multiple k; null (and no system call) for a face too long to pass. */
HFONT MakeFont(const FontRec& f, int k, bool faceFits) {
  if (!faceFits) return nullptr;
  return NuCreateFont(f.height * k, f.width * k, 0, 0, f.weight, f.italic, FALSE, FALSE, f.charSet,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, f.pitchAndFamily, f.face);
}

/** Runs fn while the GUI thread holds lock A of every edit window: no render thread draws meanwhile. */
template <class Fn>
void WithAllLocksA(Fn fn) {
  int held[EDIT_SLOTS];
  int n = 0;
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = GetEditWin(w);
    if (e && e->hwnd) {
      NuEnterLock(&e->lockA);
      held[n++] = w;
    }
  }
  fn();
  while (n > 0) NuLeaveLock(&GetEditWin(held[--n])->lockA);
}

int SetFont(FontSlot s, int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily,
            int charSet, int weight) {
  FontRec& f = gFonts[s];
  bool faceFits = true;
  if (set) {
    f.height = height;
    f.width = width;
    f.weight = weight;
    f.charSet = (uint32_t)charSet;
    f.pitchAndFamily = (uint32_t)pitchAndFamily;
    f.italic = (uint32_t)italic;
    size_t n = face ? wcsnlen(face, FONT_FACE_CAP) : 0;
    faceFits = n < (size_t)FONT_FACE_CAP;
    if (!faceFits) n = FONT_FACE_CAP - 1;
    wmemcpy(f.face, face ? face : L"", n);
    f.face[n] = 0;
  } else {
    ApplyDefaults(s);
  }
  int failed = 0;
  WithAllLocksA([&] {
    if (s == F_GSYM0) {
      for (int i = 0; i < kGSymHandles; i++) {
        if (gGSym0[i]) NuDeleteObject(gGSym0[i]);
        gGSym0[i] = MakeFont(f, kGSymMultiples[i], faceFits);
        if (!gGSym0[i]) failed = 1;
      }
    } else {
      if (gHandle[s]) NuDeleteObject(gHandle[s]);
      gHandle[s] = MakeFont(f, 1, faceFits);
      if (!gHandle[s]) failed = 1;
    }
  });
  return failed;
}

void GetFont(FontSlot s, int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily,
             int* charSet) {
  // Any out may be null, so that a caller after one value needs no dummies for the others.
  const FontRec& f = gFonts[s];
  if (height) *height = f.height;
  if (width) *width = f.width;
  if (weight) *weight = f.weight;
  if (face) wcscpy(face, f.face);
  if (italic) *italic = (int)f.italic;
  if (pitchAndFamily) *pitchAndFamily = (int)f.pitchAndFamily;
  if (charSet) *charSet = (int)f.charSet;
}

}  // namespace

#define ZORV_FONT_SETTING(Name, Slot)                                                                           \
  int SetFont##Name(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily,         \
                    int charSet, int weight) {                                                                   \
    return SetFont(Slot, set, height, width, face, italic, pitchAndFamily, charSet, weight);                     \
  }                                                                                                              \
  void GetFont##Name(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily,      \
                     int* charSet) {                                                                             \
    GetFont(Slot, height, width, weight, face, italic, pitchAndFamily, charSet);                                 \
  }

ZORV_FONT_SETTING(GSym0, F_GSYM0)
ZORV_FONT_SETTING(GSymZ, F_GSYMZ)
ZORV_FONT_SETTING(FixE, F_FIXE)
ZORV_FONT_SETTING(VarE, F_VARE)
ZORV_FONT_SETTING(FixS, F_FIXS)
ZORV_FONT_SETTING(VarS, F_VARS)
ZORV_FONT_SETTING(Var0, F_VAR0)
ZORV_FONT_SETTING(FixDlg, F_FIXDLG)
#undef ZORV_FONT_SETTING

HFONT GetHFontGSym0(int k) {
  for (int i = 0; i < kGSymHandles; i++)
    if (kGSymMultiples[i] == k) return gGSym0[i];
  return nullptr;
}
HFONT GetHFontGSymZ() { return gHandle[F_GSYMZ]; }
HFONT GetHFontFixE() { return gHandle[F_FIXE]; }
HFONT GetHFontVarE() { return gHandle[F_VARE]; }
HFONT GetHFontFixS() { return gHandle[F_FIXS]; }
HFONT GetHFontVarS() { return gHandle[F_VARS]; }
HFONT GetHFontVar0() { return gHandle[F_VAR0]; }
HFONT GetHFontFixDlg() { return gHandle[F_FIXDLG]; }

int FontsInit() {
  for (int s = 0; s < F_COUNT; s++) SetFont((FontSlot)s, 0, 0, 0, nullptr, 0, 0, 0, 0);
  return 0;
}

void FontsExit() {
  // Under every window's lock A: a render thread still drawing a label must not meet a deleted font.
  WithAllLocksA([] {
    for (HFONT& h : gGSym0) {
      if (h) NuDeleteObject(h);
      h = nullptr;
    }
    for (HFONT& h : gHandle) {
      if (h) NuDeleteObject(h);
      h = nullptr;
    }
  });
}

int GetScreenInfo(int* monitors, int* width, int* height) {
  int v = GetWinVersion(nullptr, nullptr);
  int major = v >> 16, minor = v & 0xFFFF;
  bool virtualScreen = major > 4 || (major == 4 && minor >= 10);
  if (monitors) *monitors = virtualScreen ? NuGetSystemMetrics(SM_CMONITORS) : 1;
  if (width) *width = NuGetSystemMetrics(virtualScreen ? SM_CXVIRTUALSCREEN : SM_CXSCREEN);
  if (height) *height = NuGetSystemMetrics(virtualScreen ? SM_CYVIRTUALSCREEN : SM_CYSCREEN);
  HDC dc = NuGetDC(nullptr);
  if (!dc) return 0;
  int bits = NuGetDeviceCaps(dc, BITSPIXEL) * NuGetDeviceCaps(dc, PLANES);
  NuReleaseDC(nullptr, dc);
  return bits;
}
