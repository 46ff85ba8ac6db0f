/** @file stepask.cpp The step-question function and the switch question that runs through it. */
#include "shell/stepask.h"

#include <windows.h>

#include <vector>

#include "dialogs/dlg_info.h"
#include "dialogs/zugtrenn.h"
#include "platform/help.h"
#include "platform/nu.h"
#include "ui/dialog.h"
#include "shell/followview.h"
#include "shell/pump.h"
#include "sim/zugadmin.h"
#include "views/frame.h"

namespace {

const int kAskTemplate = 120;
const int kWeiAskHelp = 50641;
const int kRpAskHelp = 50642;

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

struct RpAskDesc {
  DlgCaptionItem caption;
  DlgTextIdItem answer[3];
  DlgByteItem help;
  DlgTextIdItem follow[3];
  DlgCellItem cells[2];
  DlgPreviewItem preview;
  DlgByteItem end;
};
#pragma pack(pop)

// The switch and the Rp question share the template: ctx is the descriptor.
int RunAskTemplate(void* ctx) {
  HWND owner = DlgOwnerWnd(1);
  if (!owner) owner = NuGetDesktopWindow();
  return RunDialog(owner, kAskTemplate, DlgF_Einfach, static_cast<DlgDesc*>(ctx));
}

// Buttons 123..125 end following, follow plainly and stop the simulation: the same texts for every question.
void FollowButtons(DlgTextIdItem* follow, int firstText) {
  for (int i = 0; i < 3; i++) {
    follow[i].type = DLG_TEXT_ON;
    follow[i].control = (uint16_t)(123 + i);
    follow[i].textId = (uint16_t)(firstText + i);
  }
}

/**
 * A question about the followed train at the cell (x, y, z) on the template: the following window shows the cell
 * while it asks, and buttons 123 (end following) and 124 (plain following, no manual control) act here.
 */
int AskAtCell(void* desc, int x, int y, int z) {
  const FollowAskPlace place = FollowWndToQuestion(x, y, z);
  const int rc = RunStepQuestion(RunAskTemplate, desc);
  FollowWndAfterQuestion(place, x, y);
  if (rc == 123) EndFollowZug();
  if (rc == 124) SetFollowMode(1);
  return rc;
}

}  // namespace

int RunStepQuestion(int (*ask)(void* ctx), void* ctx) {
  // Steps publish what the frames draw over the pixels, and none runs while it asks: what this step did so far
  // and the place a question moved a window to are published now, or the frames would draw the old texts,
  // labels and cursor all the while.
  PublishFrameSnapsNow();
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
  }
  FollowButtons(d.follow, 15028);
  d.help.type = DLG_HELP;
  const uint32_t all = info->Ri0 | info->Ri1 | info->Ri2 | info->Ri3;
  const uint32_t sides[3] = {info->Ri1, info->Ri2, info->Ri3};
  // Each branch as the switch's track with a tick at the end of that branch.
  for (int i = 0; i < 3; i++) {
    d.cells[i].type = DLG_CELL;
    d.cells[i].x = (uint16_t)(10 + 30 * i), d.cells[i].y = 56;
    d.cells[i].value = sides[i] ? sides[i] << 8 | all : 0;
    d.cells[i].flags = DLG_CELL_MASK;
  }
  d.preview.type = DLG_PREVIEW;
  d.preview.control = 200;
  d.preview.x = 10, d.preview.y = 10;
  d.preview.code = info->code;
  d.preview.second = info->pos;
  // Right of the preview, which is three cells wide.
  d.cell.type = DLG_CELL;
  d.cell.x = 80, d.cell.y = 10;
  d.cell.value = info->code;
  d.end.type = DLG_END;
  const int rc = AskAtCell(&d, info->x, info->y, info->z);
  return rc >= WEI_ASK_B1 && rc <= WEI_ASK_STOP ? rc : 0;
}

int AskRpStep(const RpAskInfo* info) {
  RpAskDesc d = {};
  d.caption.type = DLG_CAPTION_ID;
  d.caption.textId = 15520;
  d.caption.help = kRpAskHelp;
  d.caption.focus = (uint16_t)(info->focus >= RP_ASK_NONE && info->focus <= RP_ASK_ACT ? info->focus : RP_ASK_LIGHT);
  const int texts[3] = {15521, 15522, info->actText};
  for (int i = 0; i < 3; i++) {
    d.answer[i].type = i == 2 && !info->actEnabled ? DLG_TEXT_OFF : DLG_TEXT_ON;
    d.answer[i].control = (uint16_t)(RP_ASK_NONE + i);
    d.answer[i].textId = (uint16_t)texts[i];
  }
  d.help.type = DLG_HELP;
  FollowButtons(d.follow, 15528);
  // The way the train takes through the cell, and the same with the way back.
  const uint32_t way = info->dir << 8 | info->dir | WeiOpposite(info->dir);
  for (int i = 0; i < 2; i++) {
    d.cells[i].type = DLG_CELL;
    d.cells[i].x = (uint16_t)(10 + 30 * i), d.cells[i].y = 56;
    d.cells[i].value = i ? way | WeiOpposite(info->dir) << 8 : way;
    d.cells[i].flags = DLG_CELL_MASK;
  }
  d.preview.type = DLG_PREVIEW;
  d.preview.control = 200;
  d.preview.x = 10, d.preview.y = 10;
  d.preview.code = info->code;
  d.preview.second = (uint32_t)info->kind;
  d.end.type = DLG_END;
  const int rc = AskAtCell(&d, info->x, info->y, info->z);
  return rc >= RP_ASK_NONE && rc <= RP_ASK_STOP ? rc : 0;
}

namespace {
struct InfoAt {
  int x, y, z;
};
int AskInfo(void* ctx) {
  auto* p = static_cast<InfoAt*>(ctx);
  return EditInfoAtPos(p->x, p->y, p->z, 0);
}
}  // namespace

void AskInfoStep(int x, int y, int z) {
  InfoAt at{x, y, z};
  RunStepQuestion(AskInfo, &at);
}

namespace {
struct HandAsk {
  uint32_t followed, numberA, numberB, vehicleA, vehicleB;
};
int AskHand(void* ctx) {
  auto* p = static_cast<HandAsk*>(ctx);
  return (int)AskZugHandTrennen(p->followed, p->numberA, p->numberB, p->vehicleA, p->vehicleB);
}
}  // namespace

uint32_t AskZugHandStep(uint32_t followed, uint32_t numberA, uint32_t numberB, uint32_t vehicleA, uint32_t vehicleB) {
  HandAsk a{followed, numberA, numberB, vehicleA, vehicleB};
  return (uint32_t)RunStepQuestion(AskHand, &a);
}
