/** @file stepask.cpp The step-question function and the switch question that runs through it. */
#include "shell/stepask.h"

#include <windows.h>

#include <vector>

#include "platform/help.h"
#include "platform/nu.h"
#include "shell/dialog.h"
#include "shell/pump.h"
#include "views/follow.h"

namespace {

const int kWeiAskTemplate = 120;
const int kWeiAskHelp = 50641;

int gDepth = 0;  // step questions open (a question may ask another)

BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM lp) {
  if (NuIsWindowEnabled(hwnd)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  return TRUE;
}

#pragma pack(push, 1)
struct WeiAskDesc {
  DlgCaptionItem caption;
  DlgTextIdItem branch[3];
  DlgByteItem help;
  DlgTextIdItem follow[3];
  DlgCellItem cells[3];
  DlgPreviewItem preview;
  DlgCellItem cell;
  DlgByteItem end;
};
#pragma pack(pop)

struct WeiAskCall {
  WeiAskDesc* desc;
};

int RunWeiAsk(void* ctx) {
  HWND owner = DlgOwnerWnd(1);
  if (!owner) owner = NuGetDesktopWindow();
  return RunDialog(owner, kWeiAskTemplate, DlgF_Einfach, reinterpret_cast<DlgDesc*>(static_cast<WeiAskCall*>(ctx)->desc));
}

}  // namespace

int RunStepQuestion(int (*ask)(void* ctx), void* ctx) {
  if (gDepth > 0) return ask(ctx);  // the windows are held already
  gDepth++;
  const int pumpWasOpen = IsPumpOpen();
  SetPumpOpen(0);
  std::vector<HWND> held;
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&held));
  for (HWND w : held) NuEnableWindow(w, FALSE);
  int rc = ask(ctx);
  for (HWND w : held)
    if (IsWindow(w)) NuEnableWindow(w, TRUE);
  SetPumpOpen(pumpWasOpen);
  gDepth--;
  return rc;
}

int AskWeiStep(const WeiAskInfo* info) {
  WeiAskDesc d = {};
  d.caption.type = DLG_CAPTION_ID;
  d.caption.textId = 15020;
  d.caption.help = kWeiAskHelp;
  d.caption.focus = 119 + (info->preselected >= 1 && info->preselected <= 3 ? info->preselected : 1);
  for (int i = 0; i < 3; i++) {
    d.branch[i].type = i == 2 && !info->Ri3 ? DLG_TEXT_OFF : DLG_TEXT_ON;
    d.branch[i].control = (uint16_t)(120 + i);
    d.branch[i].textId = (uint16_t)(15031 + i);
    d.follow[i].type = DLG_TEXT_ON;
    d.follow[i].control = (uint16_t)(123 + i);
    d.follow[i].textId = (uint16_t)(15028 + i);
  }
  d.help.type = DLG_HELP;
  const uint32_t all = info->Ri0 | info->Ri1 | info->Ri2 | info->Ri3;
  const uint32_t sides[3] = {info->Ri1, info->Ri2, info->Ri3};
  for (int i = 0; i < 3; i++) {
    d.cells[i].type = DLG_CELL;
    d.cells[i].x = (uint16_t)(10 + 30 * i), d.cells[i].y = 56;
    d.cells[i].value = sides[i] ? sides[i] << 8 | all : 0;
  }
  d.preview.type = DLG_PREVIEW;
  d.preview.control = 200;
  d.preview.x = 10, d.preview.y = 10;
  d.preview.code = info->code;
  d.preview.second = info->pos;
  d.cell.type = DLG_CELL;
  d.cell.x = 60, d.cell.y = 10;
  d.cell.value = info->code;
  d.end.type = DLG_END;
  WeiAskCall call{&d};
  int rc = RunStepQuestion(RunWeiAsk, &call);
  if (rc == WEI_ASK_UNFOLLOW) EndFollowZug();
  return rc >= WEI_ASK_B1 && rc <= WEI_ASK_STOP ? rc : 0;
}
