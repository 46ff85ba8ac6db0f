/** @file fzgreport.cpp The report of a vehicle set that could not be loaded, run by the dialog engine on template 176. */
#include "dialogs/fzgreport.h"

#include "platform/nu.h"
#include "ui/dialog.h"

namespace {

/** Template: the text in 190, the file in 191, the details in 192; OK, Help, 120 no further reports. */
const int kFzgReportTemplate = 176;

#pragma pack(push, 1)
struct FzgReportDesc {
  DlgCaptionItem caption;
  DlgTextIdItem text;
  DlgTextStrItem file;
  DlgTextStrItem detail;
  DlgByteItem end;
};
#pragma pack(pop)

}  // namespace

int ShowFzgReport(const FzgReport* r) {
  FzgReportDesc d = {};
  d.caption.type = DLG_CAPTION_STR;
  d.caption.text = r->caption;
  d.caption.help = (uint16_t)r->help;
  d.caption.focus = -1;
  d.text.type = DLG_STATIC_ID;
  d.text.control = 190;
  d.text.textId = (uint16_t)r->textId;
  d.file.type = DLG_STATIC_STR;
  d.file.control = 191;
  d.file.text = r->fileLine;
  d.detail.type = DLG_STATIC_STR;
  d.detail.control = 192;
  d.detail.text = r->detail;
  d.end.type = DLG_END;
  HWND owner = DlgOwnerWnd(1);
  if (!owner) owner = NuGetDesktopWindow();
  return RunDialog(owner, kFzgReportTemplate, DlgF_Einfach, reinterpret_cast<DlgDesc*>(&d)) == 120 ? 1 : 0;
}
