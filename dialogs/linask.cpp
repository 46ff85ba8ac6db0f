/** @file linask.cpp The question of the line import, run by the dialog engine on template 87. */
#include "dialogs/linask.h"

#include <cwchar>

#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/wndslots.h"

namespace {

/** Template of the question: caption, the text in static 190, buttons 120..123. */
const int kLinAskTemplate = 87;

#pragma pack(push, 1)
struct LinAskDesc {
  DlgCaptionItem caption;
  DlgTextStrItem text;
  DlgByteItem end;
};
#pragma pack(pop)

}  // namespace

int AskLinImport(const wchar_t* name) {
  wchar_t caption[256], text[512];
  _snwprintf(caption, 255, L"%ls", GetText(12120));
  caption[255] = 0;
  _snwprintf(text, 511, L"%ls: %ls", GetText(12125), name ? name : L"");
  text[511] = 0;
  LinAskDesc d = {};
  d.caption.type = DLG_CAPTION_STR;
  d.caption.text = caption;
  d.caption.focus = -1;
  d.text.type = DLG_STATIC_STR;
  d.text.control = 190;
  d.text.text = text;
  d.end.type = DLG_END;
  HWND owner = GetActiveDlg();
  if (!owner) owner = hMainWnd ? hMainWnd : NuGetDesktopWindow();
  int rc = RunDialog(owner, kLinAskTemplate, DlgF_Einfach, reinterpret_cast<DlgDesc*>(&d));
  return rc >= LINASK_CREATE && rc <= LINASK_SKIP_ALL ? rc : LINASK_SKIP_CLOSED;
}
