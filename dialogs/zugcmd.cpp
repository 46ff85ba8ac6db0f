/** @file zugcmd.cpp The train menu's small commands and their descriptor dialogs 100..104. */
#include "dialogs/zugcmd.h"

#include <cwchar>
#include <set>

#include "dialogs/dlg_zug.h"
#include "dialogs/fzgliste.h"
#include "dialogs/optdlg.h"
#include "dialogs/zugtab.h"
#include "network/lin.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "sim/zugadmin.h"
#include "sim/zugdraw.h"
#include "sim/zugopt.h"

namespace {

const void* ZugIdentity(int index) { return ZugAtIndex(index); }

const ZugCmdHooks kReal = {StartZug,       SendZugHome,  DelZug,        FindZugIndex,    LastZugNr,
                           ZugIdentity,    EditZug,      FollowZug,     EndFollowZug,    GetFollowMode,
                           GetFollowZugId, FzgListe,     ZugTabelle};
ZugCmdHooks gHooks = kReal;

// The line and number fields are the train dialog's own, so a train named in one dialog is the one the
// next shows.
wchar_t* const gLin = GetZugDlgFields()->line;
wchar_t* const gNr = GetZugDlgFields()->number;
// Each command's check box keeps its state between calls.
bool gStartFlag = false;
bool gHomeFlag = true;
bool gForceFlag = false;
// The follow command's own fields: they show the followed train, which need not be the last one typed.
wchar_t gFollowLin[ZUG_LIN_BUF] = L"";
wchar_t gFollowNr[ZUG_NR_BUF] = L"";

const uint8_t kSpin = DLG_EDIT_SPIN | DLG_EDIT_TRIM;
const int kEveryWeekday = 0x7F;

/** The line field and its spin over the line names. */
void LineField(OptDesc* d, wchar_t* buf) { d->Edit(140, buf, ZUG_LIN_BUF, kSpin, SPIN_LINE, SPIN_LINE); }
/** The number field with its spin range. */
void NumberField(OptDesc* d, wchar_t* buf, int lowest) { d->Edit(141, buf, ZUG_NR_BUF, kSpin, lowest, 99999); }

/** The shared fields as one line and a number where 0 stands for every train of it, with their labels. */
void LineNumberFields(OptDesc* d) {
  d->Static(190, 19020);
  LineField(d, gLin);
  d->Static(191, 19021);
  d->Static(192, 19022);
  NumberField(d, gNr, 0);
}

/** The shared fields as a line pattern and a number where 0 stands for all, with their labels. */
void PatternFields(OptDesc* d) {
  d->Static(190, 19020);
  d->Static(191, 19161);
  LineField(d, gLin);
  d->Static(192, 19021);
  d->Static(193, 19162);
  NumberField(d, gNr, 0);
}

/** The line the field names, 0 after its message (the line is not offered for creation). */
uint32_t ResolveLine(const wchar_t* buf) {
  const int id = FindLinByName(buf);
  if (id >= 1) return (uint32_t)id;
  LinNameError(id, buf, 0);
  return 0;
}

/** A train number 0..99999 that the field holds alone; false for anything else (message 19045 names the range). */
bool ReadNumber(const wchar_t* buf, int* n) { return ReadFieldInt(buf, n) && *n >= 0 && *n <= 99999; }

/** The line field holds the lone wildcard "*": every line. */
bool IsAllLines(const wchar_t* buf) {
  uint32_t id = 1;
  const int used = ParseLinName(buf, &id);
  if (used <= 0 || id != 0) return false;
  for (const wchar_t* p = buf + used; *p; p++)
    if (*p != L' ') return false;
  return true;
}

int Run(int templ, OptDesc* d) { return RunOptDialog(nullptr, templ, DlgF_Einfach, d->get()); }

}  // namespace

wchar_t* ZugDlgLinBuf() { return gLin; }
wchar_t* ZugDlgNrBuf() { return gNr; }

void SetZugCmdHooks(const ZugCmdHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : kReal;
}

void CmdStartZug() {
  OptDesc d;
  d.Caption(19140, 43002, -1);
  LineNumberFields(&d);
  d.Button(DLG_CHECK, 470, 19023, gStartFlag);
  d.OkHelpCancel();
  for (;;) {
    if (Run(100, &d) != 2) return;
    gStartFlag = d.Checked(470);
    d.SetFocus(140);
    const uint32_t line = ResolveLine(gLin);
    if (!line) continue;
    d.SetFocus(141);
    int n = 0;
    if (!ReadNumber(gNr, &n)) {
      ErrorBox(422, 19045);
      continue;
    }
    switch (gHooks.startZug(line, (uint32_t)n, gStartFlag)) {
      case 1: ErrorBox(423, 19048); continue;
      case 2: ErrorBox(424, 19050); continue;
      case 3: ErrorBox(425, 19051); continue;
      case 4: NoteBox(430, 19052); return;
      case 5: ErrorBox(469, 19085); continue;
      case 6: ErrorBox(474, 19094); return;  // the others of the line have started
      default: return;
    }
  }
}

void CmdZugHeim() {
  OptDesc d;
  d.Caption(19160, 43003, -1);
  PatternFields(&d);
  d.Button(DLG_CHECK, 470, 19023, gHomeFlag);
  d.Static(194, 19163);
  d.Static(195, 19164);
  d.OkHelpCancel();
  for (;;) {
    if (Run(101, &d) != 2) return;
    gHomeFlag = d.Checked(470);
    int n = 0;
    if (!ReadNumber(gNr, &n)) {
      d.SetFocus(141);
      ErrorBox(431, 19045);
      continue;
    }
    bool seen[6] = {};
    wchar_t name[ZUG_LIN_BUF];
    for (int i = 0;; i++) {
      const uint32_t id = GetLinId(i);
      if (!id) break;
      GetLinName(id, name, 0);
      if (LinNameMatch(gLin, name) != 0) continue;
      const int rc = gHooks.sendZugHome(id, (uint32_t)n, gHomeFlag);
      if (rc >= 0 && rc <= 5) seen[rc] = true;
    }
    d.SetFocus(140);
    // The most serious refusal is reported; a send that happened alongside it is not.
    if (seen[2]) ErrorBox(433, 19053);
    else if (seen[3]) NoteBox(434, 19054);
    else if (seen[4]) ErrorBox(435, 19055);
    else if (seen[5]) ErrorBox(470, 19051);
    else if (!seen[0]) ErrorBox(432, 19048);
    else return;
  }
}

void CmdDelZug() {
  OptDesc d;
  d.Caption(19180, 43004, -1);
  PatternFields(&d);
  d.Button(DLG_CHECK, 470, 19183, gForceFlag);
  d.Static(194, 19184);
  d.OkHelpCancel();
  for (;;) {
    if (Run(102, &d) != 2) return;
    gForceFlag = d.Checked(470);
    d.SetFocus(140);
    const bool allLines = IsAllLines(gLin);
    uint32_t line = 0;
    if (!allLines && !(line = ResolveLine(gLin))) continue;
    int n = 0;
    // Every train of every line needs no number, one line does; a number out of range names no train at all
    // and is never taken for every number.
    const bool scans = ReadFieldInt(gNr, &n);
    if (!scans && allLines) {
      n = 0;
    } else if (!ReadNumber(gNr, &n)) {
      d.SetFocus(141);
      ErrorBox(442, 19045);
      continue;
    }
    const bool allNumbers = n == 0;
    if (allLines || allNumbers) {
      wchar_t lineName[ZUG_LIN_BUF], number[16];
      GetLinName(line, lineName, 0);
      swprintf(number, 16, L"%d", n);
      wchar_t text[600];
      swprintf(text, 600, L"%ls\n(%ls \"%ls\", %ls \"%ls\")", GetText(19191), GetText(19192),
               allLines ? GetText(19194) : lineName, GetText(19193), allNumbers ? GetText(19194) : number);
      if (AskBox(446, text, 0) != MSG_YES) continue;
    }
    switch (gHooks.delZug(line, (uint32_t)n, gForceFlag)) {
      case 0: return;
      case 1: ErrorBox(443, 19048); continue;
      default:
        if (!allLines && !allNumbers && !gForceFlag) {
          ErrorBox(444, 19064);
          continue;
        }
        NoteBox(445, 19065);
        return;
    }
  }
}

void CmdEditZug() {
  OptDesc d;
  d.Caption(19200, 43005, -1);
  LineNumberFields(&d);
  d.OkHelpCancel();
  uint32_t line = 0, last = 0;
  int n = 0;
  for (;;) {
    if (Run(103, &d) != 2) return;
    d.SetFocus(140);
    if (!(line = ResolveLine(gLin))) continue;
    d.SetFocus(141);
    if (!ReadNumber(gNr, &n)) {
      ErrorBox(462, 19045);
      continue;
    }
    if (n != 0) {
      const int index = gHooks.findZugIndex(line, (uint32_t)n);
      if (index < 0) {
        ErrorBox(463, 19048);
        continue;
      }
      gHooks.editZug(index);
      return;
    }
    last = gHooks.lastZugNr(line);
    if (last == 0) {
      ErrorBox(464, 19049);
      continue;
    }
    break;
  }
  // Every train of the line in turn. A changed number re-sorts the list, so the walk starts again at the
  // line's first train; trains already shown are passed over, so no dialog comes up twice.
  std::set<const void*> shown;
  int index = gHooks.findZugIndex(line, 0);
  while (index >= 0) {
    const int end = gHooks.findZugIndex(line, last);
    if (end < 0 || index > end) return;
    const void* train = gHooks.zugAtIndex(index);
    if (shown.count(train)) {
      index++;
      continue;
    }
    shown.insert(train);
    switch (gHooks.editZug(index)) {
      case 3: return;
      case 1: break;  // deleted: the next train moved up into this index
      case 2: index = gHooks.findZugIndex(line, 0); break;
      default: index++; break;
    }
  }
}

void CmdFollowZug(int skipDialog) {
  uint32_t number = 0;
  const uint32_t followed = gHooks.getFollowZugId(&number);
  OptDesc d;
  d.Caption(19220, 43006, -1);
  d.Static(190, 19020);
  d.Static(191, 19224);
  if (followed) {
    if (skipDialog) return;
    GetLinName(followed, gFollowLin, 0);
    swprintf(gFollowNr, ZUG_NR_BUF, L"%u", (unsigned)number);
    d.TextOn(120, 19221);
  } else {
    d.TextOff(120, 19221);
    if (!gFollowLin[0] || !gFollowNr[0]) {
      wcscpy(gFollowLin, gLin);
      wcscpy(gFollowNr, gNr);
    }
  }
  LineField(&d, gFollowLin);
  NumberField(&d, gFollowNr, 1);
  const bool manual = gHooks.getFollowMode() == 2;
  d.Button(DLG_RADIO, 400, 19228, !manual);
  d.Button(DLG_RADIO, 401, 19229, manual);
  const uint32_t opt = GetFollowOpt();
  d.Button(DLG_CHECK, 470, 19225, (opt & 1) != 0);
  d.Button(DLG_CHECK, 471, 19226, (opt & 2) != 0);
  d.Button(DLG_CHECK, 472, 19227, (opt & 4) != 0);
  d.OkHelpCancel();
  bool show = !skipDialog;
  for (;; show = true) {
    if (show) {
      const int rc = Run(104, &d);
      if (rc != 2 && rc != 120) return;
      SetFollowOpt((GetFollowOpt() & ~7u) | (d.Checked(470) ? 1 : 0) | (d.Checked(471) ? 2 : 0) |
                   (d.Checked(472) ? 4 : 0));
      if (rc == 120) {
        gHooks.endFollowZug();
        return;
      }
    }
    d.SetFocus(140);
    const uint32_t line = ResolveLine(gFollowLin);
    if (!line) continue;
    d.SetFocus(141);
    int n = 0;
    // The number alone, within the range that message 19046 names; 0 has a message of its own below.
    if (!ReadFieldInt(gFollowNr, &n) || n < 0 || n > 99999) {
      ErrorBox(452, 19046);
      continue;
    }
    if (n == 0) {
      ErrorBox(453, 19047);
      continue;
    }
    if (gHooks.findZugIndex(line, (uint32_t)n) < 0) {
      ErrorBox(454, 19048);
      continue;
    }
    if (gHooks.followZug(line, (uint32_t)n, d.Checked(401) ? 1 : 0, 1, -1) != 0) NoteBox(455, 19066);
    return;
  }
}

void CmdFollowToggle() {
  if (gHooks.getFollowMode() == 0) CmdFollowZug(1);
  else gHooks.endFollowZug();
}

void CmdFzgListe() {
  for (;;) {
    const uint32_t vehicle = gHooks.fzgListe(FzgListeOpt(0) == 3 ? 1 : 0);
    if (!vehicle) return;
    gHooks.zugTabelle(L"*", 0, 0, kEveryWeekday, vehicle);
  }
}
