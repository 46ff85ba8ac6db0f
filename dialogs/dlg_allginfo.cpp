/** @file dlg_allginfo.cpp The general layout information dialog (24). */
#include "dialogs/dlg_allginfo.h"

#include <cwchar>
#include <vector>

#include "dialogs/dlg_info.h"
#include "dialogs/optdlg.h"
#include "platform/clipbrd.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"

namespace {
// Edits the three general texts in a dialog and stores them after OK. `EditAllgInfo` fills the
// buffers and runs the dialog, whose procedure keeps the count of characters left and hands the
// two buttons to `CopyAll` and `PasteAll`. These two exchange the fields with the clipboard and
// never touch the stored texts.
AllgInfoLenFn gLenHook = nullptr;
DlgDesc* gDesc = nullptr;

const int kLine0 = 140, kLine1 = 141, kText = 142, kCharsLeft = 193, kCopy = 104, kPaste = 105;
const int kLineCap = 81;
// Includes the 0: 20001 characters. Copy and paste use one buffer of this size for the short lines
// too.
const int kTextCap = ALLG_TEXT_MAX + 1;

void CopyAll(HWND hwnd) {
  std::vector<wchar_t> buf(kTextCap);
  NuGetDlgItemText(hwnd, kLine0, buf.data(), kLineCap);
  // Each step runs only while `rc` is 0, so a failure at any point ends in `ClearCopy` and no
  // partial copy is offered.
  int rc = StartCopy(1);
  if (!rc) rc = PutCopyLine(buf.data());
  if (!rc) {
    NuGetDlgItemText(hwnd, kLine1, buf.data(), kLineCap);
    rc = PutCopyLine(buf.data());
  }
  if (!rc) {
    NuGetDlgItemText(hwnd, kText, buf.data(), kTextCap);
    rc = PutCopyLine(buf.data());
  }
  if (rc) {
    ClearCopy(1);
    return;
  }
  if (EndCopy() == 0) EnableWindow(GetDlgItem(hwnd, kPaste), TRUE);
}

void PasteAll(HWND hwnd) {
  static const int kPlain = 1;
  if (StartPaste(&kPlain, 1) > 0) {
    std::vector<wchar_t> buf(kTextCap);
    int rc = GetPasteLine(kLineCap, buf.data());
    if (rc == 0 || rc == 1) {  // a cut line counts as read
      NuSetDlgItemText(hwnd, kLine0, buf.data());
      rc = GetPasteLine(kLineCap, buf.data());
      // A text of one line brings nothing for the other two fields: they keep what they hold rather than
      // being emptied by a paste that never named them.
      if (rc == 0 || rc == 1) {
        NuSetDlgItemText(hwnd, kLine1, buf.data());
        ReadPasteText(buf.data(), kTextCap);
        // The reader ends every line with CR LF; the field keeps the breaks between lines only.
        size_t n = wcslen(buf.data());
        // Only the last break goes: "ab", CR, LF has n = 4, and the 0 at index 2 leaves "ab".
        if (n >= 2 && buf[n - 2] == L'\r' && buf[n - 1] == L'\n') buf[n - 2] = 0;
        NuSetDlgItemText(hwnd, kText, buf.data());
      }
    }
    EndPaste();
  }
  // Also runs when nothing was pasted; the count is simply worked out again.
  ShowCharsLeft(hwnd, gDesc, kText, kCharsLeft);
}
}  // namespace

void SetAllgInfoLenHook(AllgInfoLenFn fn) { HookNoteSet(__func__, fn != nullptr); gLenHook = fn; }

INT_PTR CALLBACK DlgF_EditAllgInfo(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      gDesc = reinterpret_cast<DlgDesc*>(lp);
      int r = DlgInit(hwnd, gDesc);
      ShowCharsLeft(hwnd, gDesc, kText, kCharsLeft);
      return r;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kCopy && HIWORD(wp) == BN_CLICKED) {
        CopyAll(hwnd);
        return TRUE;
      }
      if (LOWORD(wp) == kPaste && HIWORD(wp) == BN_CLICKED) {
        PasteAll(hwnd);
        return TRUE;
      }
      // Goes on to `DlgF_Einfach` afterwards, unlike the two buttons, which are finished here.
      if (LOWORD(wp) == kText && HIWORD(wp) == EN_CHANGE) ShowCharsLeft(hwnd, gDesc, kText, kCharsLeft);
      break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void EditAllgInfo() {
  wchar_t line0[kLineCap] = {}, line1[kLineCap] = {};
  std::vector<wchar_t> text(kTextCap, 0);
  // A nonzero result means the slot could not be read, and its field starts empty.
  if (GetAllgInfo(0, line0)) line0[0] = 0;
  if (GetAllgInfo(1, line1)) line1[0] = 0;
  if (GetAllgInfo(2, text.data())) text[0] = 0;
  OptDesc d;
  d.Caption(18400, 41007, -1);
  d.Static(190, 18401);
  d.Edit(kLine0, line0, kLineCap);
  d.Static(191, 18402);
  d.Edit(kLine1, line1, kLineCap);
  d.Static(192, 18403);
  d.StaticStr(kCharsLeft, nullptr);
  d.Edit(kText, text.data(), kTextCap, DLG_EDIT_FIXED);
  d.OkHelpCancel();
  d.TextOn(kCopy, 2211);
  d.TextOn(kPaste, 2210);
  int r = RunOptDialog(nullptr, 24, DlgF_EditAllgInfo, d.get());
  gDesc = nullptr;
  if (r != 2) return;
  // Comes before the question about slot 1: a No there still leaves slots 0 and 2 stored and the
  // layout modified.
  SetModified();
  SetAllgInfo(0, line0);
  SetAllgInfo(2, text.data());
  // The length counts the closing 0, so an empty text reports 1.
  if (gLenHook) gLenHook((uint32_t)wcslen(text.data()) + 1);
  // Slot 1 is read again because `line1` now holds the edited text. If both are equal, nothing is
  // asked or stored.
  wchar_t stored[kLineCap];
  if (GetAllgInfo(1, stored)) stored[0] = 0;
  if (wcscmp(line1, stored) == 0) return;
  if (wcscmp(stored, GetText(11062)) != 0 && AskBox(318, GetText(18404), 0) != MSG_YES) return;
  SetAllgInfo(1, line1);
}
