/** @file dlg_titel.cpp The title screen (139). */
#include "dialogs/dlg_titel.h"

#include "dialogs/optdlg.h"
#include "graphics/titel.h"
#include "platform/hookwire.h"
#include "platform/nu.h"
#include "ui/dlgitems.h"

namespace {
TitleHooks gHooks = {};
// Buttons 120 to 124 double as the dialog results that ShowTitleScreen switches on, so both uses
// must change together.
const int kRecent = 120, kOpen = 121, kGoOn = 122, kHelp = 123, kQuit = 124, kPicture = 281;
const int kRecentEntry = 272;  // the newest recent file

/** Moves the dialog to the middle of the work area (its size only: the work area's origin is not added). */
void CentreInWorkArea(HWND hwnd) {
  RECT work, r;
  if (!NuSystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0) || !GetWindowRect(hwnd, &r)) return;
  // Half of the space left over: a work area 1920 wide and a dialog 600 wide give x = 660.
  const int x = ((work.right - work.left) - (r.right - r.left)) / 2;
  const int y = ((work.bottom - work.top) - (r.bottom - r.top)) / 2;
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

void SetTitleHooks(const TitleHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  // The struct is copied, so the caller's own need not outlive the call.
  gHooks = hooks ? *hooks : TitleHooks{};
}

INT_PTR CALLBACK DlgF_StartBild(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      CentreInWorkArea(hwnd);
      return DlgInit(hwnd, reinterpret_cast<DlgDesc*>(lp));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      // A nonzero result means no rectangle and skips the drawing; the height is passed before the
      // width. EndPaint must still run, or the window stays invalid and WM_PAINT keeps coming.
      if (!GetCtlRect(hwnd, kPicture, &r)) DrawTitelBild(dc, r.left, r.top, r.bottom - r.top, r.right - r.left);
      EndPaint(hwnd, &ps);
      return TRUE;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

int ShowTitleScreen(int n) {
  wchar_t recent[260] = {};
  const bool hasRecent = gHooks.recentFile && gHooks.recentFile(recent, kRecentEntry) == 0 && recent[0];
  // Drops whatever a failed hook left in the buffer, since control 192 is given this text either
  // way.
  if (!hasRecent) recent[0] = 0;
  // Loaded before the dialog runs because its WM_PAINT draws the picture, and freed only once the
  // dialog has ended.
  LoadTitelBild(n);
  OptDesc d;
  d.Caption(11900, 42024, -1);
  d.Static(190, 11901);
  d.Static(191, 11902);
  if (hasRecent) {
    d.TextOn(kRecent, 11910);
  } else {
    d.TextOff(kRecent, 11910);
  }
  d.StaticStr(192, recent);
  d.TextOn(kOpen, 11911);
  d.TextOn(kGoOn, 11912);
  d.TextOn(kHelp, 11914);
  d.TextOn(kQuit, 11915);
  d.StdButton(DLG_HELP);
  const int r = RunOptDialog(nullptr, 139, DlgF_StartBild, d.get());
  FreeTitelBild();
  // The choice is carried out after the dialog has closed. Going on, or any result without a case,
  // does nothing and returns 0.
  switch (r) {
    case kRecent:
      if (hasRecent && gHooks.open) gHooks.open(recent);
      break;
    case kOpen:
      if (gHooks.open) gHooks.open(nullptr);
      break;
    case kHelp:
      DlgShowHelp(40056);  // ShowHilfe unless a test listens
      break;
    case kQuit:
      return 1;
  }
  return 0;
}
