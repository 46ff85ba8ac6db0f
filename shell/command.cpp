/** @file command.cpp The command dispatcher's table, its built-in rows and the special cursor mode. */
#include "shell/command.h"

#include "dialogs/dlg_about.h"
#include "dialogs/dlg_allginfo.h"
#include "dialogs/dlg_exportopt.h"
#include "dialogs/dlg_farben.h"
#include "dialogs/dlg_font.h"
#include "dialogs/dlg_hgr.h"
#include "dialogs/dlg_hotkey.h"
#include "dialogs/dlg_info.h"
#include "dialogs/dlg_netz.h"
#include "dialogs/dlg_opt.h"
#include "dialogs/dlg_pos.h"
#include "dialogs/dlg_siganl.h"
#include "dialogs/sigaliste.h"
#include "dialogs/dlg_replace.h"
#include "dialogs/dlg_status.h"
#include "dialogs/dlg_suche.h"
#include "dialogs/dlg_string.h"
#include "dialogs/dlg_uhr.h"
#include "dialogs/dlg_zug.h"
#include "dialogs/weckzeit.h"
#include "dialogs/zugcmd.h"
#include "dialogs/fzgsatz.h"
#include "dialogs/zugtab.h"
#include "dialogs/eventdlg.h"
#include "dialogs/tpliste.h"
#include "dialogs/weiliste.h"
#include "dialogs/linliste.h"
#include "dialogs/depliste.h"
#include "files/areacmd.h"
#include "files/areatool.h"
#include "files/bereichcmd.h"
#include "files/blocktext.h"
#include "files/datafiles.h"
#include "files/exportopt.h"
#include "files/filecmd.h"
#include "files/netpw.h"
#include "files/zna.h"
#include "network/netz.h"
#include "objects/log.h"
#include "objects/sound.h"
#include "platform/cursors.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "shell/closegate.h"
#include "shell/editwnd.h"
#include "shell/menus.h"
#include "shell/pump.h"
#include "shell/statwnd.h"
#include "shell/uhrwnd.h"
#include "shell/viewcmd.h"
#include "ui/wndslots.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "views/blockmark.h"
#include "dialogs/celledit.h"
#include "views/palchoose.h"
#include "views/palette.h"
#include "views/poshist.h"
#include "views/statusbar.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {
// One entry per 16-bit command id; the modules that own the commands fill it.
CommandFn gTable[65536];
// 1 from `StartCursorMode` until `KeepCursorMode` meets a command that is not on the keep list,
// else 0.
int gCursorMode = 0;

/** Commands that leave the special cursor mode on (besides the palette range 592..656). */
bool KeepsCursorMode(int id) {
  // The kept ids are those for looking around: palette, level, zoom, cursor and page moves, the
  // start position, frame rate and clock speed. A command missing here ends the mode before its
  // handler runs.
  if (id >= 592 && id <= 656) return true;
  if (id == 341 || id == 342 || id == 336 || id == 337) return true;
  return (id >= 562 && id <= 574) || (id >= 578 && id <= 581);
}

/** The active edit window's view, null when none is active. */
EditView* ActiveView(int* w) {
  *w = GetActiveEditWnd();
  // w is written even when the answer is null, so a caller may use it only together with a view
  // that is not null.
  return GetEditView(*w);
}

// The ids form three runs, one for each view mode, and the place in the run gives the scale.
// 344..348 read theirs from a table because 8, 6, 4, 2, 1 is no row of powers. The other two runs
// shift: 351 gives mode 2 with 1 << 2 = 4, and 361 gives mode 3 with 1 << 8 = 256.
void ViewModeCmd(int w, EditView*, int id) {
  if (id <= 348) {
    static const int kZoom1[] = {8, 6, 4, 2, 1};
    SetViewMode(w, 1, kZoom1[id - 344]);
  } else if (id <= 352) {
    SetViewMode(w, 2, 1 << (id - 349));
  } else {
    SetViewMode(w, 3, 1 << (id - 353));
  }
}

// The state is kept per window in `scrollBarsShown`. It is flipped first, so the flag and the bars
// shown get the same value.
void ScrollBarsCmd(int w, EditView*, int) {
  EditWin* e = GetEditWin(w);
  e->scrollBarsShown = !e->scrollBarsShown;
  NuShowScrollBar(e->hwnd, SB_BOTH, e->scrollBarsShown);
}

// 563..566 move by a step, 567..570 page with 0 as the second argument and 571..574 page with 1.
// Both page runs share one table through the remainder: 572 gives (572 - 567) % 4 = 1, which is
// `PageRight` with 1. The order of both tables must follow the order of the ids.
void CursorCmd(int w, EditView*, int id) {
  static int (*const kStep[])(int) = {CursorLeft, CursorRight, CursorUp, CursorDown};
  static void (*const kPage[])(int, int) = {PageLeft, PageRight, PageUp, PageDown};
  if (id <= 566)
    kStep[id - 563](w);
  else
    kPage[(id - 567) % 4](w, id >= 571 ? 1 : 0);
}

// Moves one corner of the block to the cursor and leaves the other where it was. The six numbers
// are two corners of x, y and level, so 506 writes places 0..2 and 507 places 3..5. `SetBlock`
// takes both corners at once, which is why the present ones are read first.
void BlockCornerCmd(int, EditView* v, int id) {
  int c[6];
  GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  int* corner = id == 506 ? c : c + 3;
  corner[0] = v->cursorX;
  corner[1] = v->cursorY;
  corner[2] = v->level;
  SetBlock(c[0], c[1], c[2], c[3], c[4], c[5], 1);
}

// Uses the same layout of six numbers as `BlockCornerCmd`: 512 goes to the first corner, 513 to
// the second.
void GotoCornerCmd(int w, EditView*, int id) {
  int c[6];
  GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  const int* corner = id == 512 ? c : c + 3;
  GotoPos(w, corner[0], corner[1], corner[2]);
}

// The states do not follow the order of the ids: 529 sets 2, 530 sets 0 and 531 sets 1. The click
// sounds only when the call returns more than 0.
void SigElemCmd(int, EditView* v, int id) {
  static const int kState[] = {2, 0, 1};
  if (SetSigElemAtCursor(v->cursorX, v->cursorY, v->level, kState[id - 529]) > 0) PlayClick();
}

void InfoTextCmd(int, EditView* v, int) { EditInfoAtPos(v->cursorX, v->cursorY, v->level, 1); }

void LogPunktCmd(int, EditView* v, int) { EditLogPunkt(v->cursorX, v->cursorY, v->level); }

/** The train holding the window's cursor cell: true with its home line, number and flags. */
bool CursorZug(const EditView* v, uint32_t* line, uint32_t* number, uint32_t* flags) {
  // `ZugAtCell` takes its outputs as flags, number, line, the reverse of this function's order,
  // and answers 0 when it finds a train. Callers read the three values only after true.
  return ZugAtCell(v->cursorX, v->cursorY, v->level, flags, number, line, CC_EMPTY) == 0;
}

/**
 * 502: a halted train goes on, and so does one stopped by 503 (halting it ends that stop, resuming lets it
 * run); any other is halted.
 */
void HaltOrGoCmd(int, EditView* v, int) {
  uint32_t line, number, flags;
  if (!CursorZug(v, &line, &number, &flags)) return;
  if (flags & ZF_COUPLE_WAIT) HaltZug(line, number);
  // flags is still the copy read before `HaltZug`, so a train that came with ZF_COUPLE_WAIT is
  // halted above and resumed here in one command. Reading the flags afresh in between could change
  // which branch is taken.
  if (flags & (ZF_HALTED | ZF_COUPLE_WAIT)) ResumeZug(line, number);
  else HaltZug(line, number);
}

/** 503: the train stops at once. */
void StopNowCmd(int, EditView* v, int) {
  uint32_t line, number, flags;
  if (CursorZug(v, &line, &number, &flags)) StopZugManual(line, number);
}

/**
 * 504 follow, 505 follow with manual control: a train at the cursor that is not followed is followed in
 * this window; otherwise the command steps the follow mode (504: follow only, or end when it already is;
 * 505: manual control when only following, else end).
 */
void FollowCursorCmd(int w, EditView* v, int id) {
  uint32_t line, number, flags;
  const bool manual = id == 505;
  // `CursorZug` must stand first, because it fills the flags that the second test reads.
  if (CursorZug(v, &line, &number, &flags) && !(flags & ZF_FOLLOWED)) {
    FollowZug(line, number, manual ? 1 : 0, 1, w);
    return;
  }
  // Reached with no train at the cursor, or with one that is followed already. In mode 1, 504 ends
  // the following and 505 goes on to mode 2. In mode 2, 504 goes back to mode 1 and 505 ends it.
  const int mode = GetFollowMode();
  if (manual) {
    if (mode == 1) SetFollowMode(2);
    else EndFollowZug();
  } else if (mode == 1) {
    EndFollowZug();
  } else {
    SetFollowMode(1);
  }
}

void StringCmd(int, EditView* v, int) { EditStringAt(v->cursorX, v->cursorY, v->level); }

/** A command on the active edit window's view. */
typedef void (*WndCommandFn)(int w, EditView* v, int id);

// A run of command ids, both ends included, with one action. A row sets either fn or onActive; {}
// in the place of fn makes it null, and that is how `RunRow` knows to look for the active view. A
// row with neither would call a null pointer.
struct Row {
  int first, last;
  CommandFn fn;
  WndCommandFn onActive;  // instead of fn: nothing happens without an active edit window
};

// The rows whose actions exist; the other commands are entered by their owners.
const Row kRows[] = {
    {266, 266, [](int) {
       // The order matters: while other work is under way, `CloseMustWait` remembers the window
       // and the question about saving is not asked yet. The command itself runs as one piece of
       // work, so only work beyond that holds the close back.
       if (hMainWnd && !CloseMustWait(hMainWnd) && AskSaveChanges()) NuDestroyWindow(hMainWnd);
     }},
    {304, 304, [](int) { ChoosePaletteRow(); }},
    {330, 330, {}, [](int, EditView*, int) { CentreOnNextInfo(); }},
    {331, 331, {}, [](int, EditView*, int) { CentreOnNextLog(); }},
    {336, 336, {}, [](int w, EditView*, int) { ZoomIn(w); }},
    {337, 337, {}, [](int w, EditView*, int) { ZoomOut(w); }},
    {308, 308, {}, StringCmd},
    {309, 309, {}, InfoTextCmd},
    {310, 310, {}, LogPunktCmd},
    {311, 311, [](int) { VerwaltePosCmd(); }},
    {312, 312, [](int) { GotoPosCmd(); }},
    {582, 582, [](int) { GotoPosCmd(); }},
    {318, 318, [](int) { ReplaceAtCursorCmd(); }},
    {319, 320, [](int id) { (id == 319 ? MoveBereichCmd : StretchBereichCmd)(BlockMode(3) == 1 ? 1 : 0); }},
    {321, 321, [](int) { CutBereichCmd(); }},
    {322, 322, [](int) { CopyBereichCmd(); }},
    {323, 323, [](int) { PasteBereichCmd(0); }},
    {324, 324, [](int) { DeleteBereichCmd(); }},
    {325, 325, [](int) { SucheText(1); }},
    {326, 326, [](int) { SucheElement(1); }},
    {327, 327, [](int) { SucheWeiter(); }},
    {313, 313, {}, [](int, EditView*, int) { HistBack(); }},
    {314, 314, {}, [](int, EditView*, int) { HistForward(); }},
    {315, 315, [](int) { BauStreckeCmd(); }},
    {316, 316, [](int) { ChangeVarBereichCmd(); }},
    {317, 317, [](int) { BauFlaecheCmd(); }},
    {338, 338, [](int) { ToggleSymbolsShown(); }},
    {339, 339, {}, ScrollBarsCmd},
    {341, 341, {}, [](int w, EditView*, int) { LevelUp(w); }},
    {342, 342, {}, [](int w, EditView*, int) { LevelDown(w); }},
    {344, 361, {}, ViewModeCmd},
    {368, 368, [](int) { CmdNewZug(); }},
    {369, 369, [](int) { CmdStartZug(); }},
    {370, 370, [](int) { CmdZugHeim(); }},
    {371, 371, [](int) { CmdDelZug(); }},
    {372, 372, [](int) { CmdEditZug(); }},
    {373, 373, [](int) { CmdFollowZug(0); }},
    {374, 374, [](int) { CmdZugTabelle(0); }},
    {375, 375, [](int) { CmdFzgSatzWahl(); }},
    {376, 376, [](int) { CmdFzgSatzDel(); }},
    {377, 377, [](int) { CmdFzgListe(); }},
    {378, 378, [](int) { CmdFollowToggle(); }},
    {385, 385, [](int) { EditUhrSpeed(); }},
    {386, 386, [](int) { EditUhrzeit(); }},
    {387, 387, [](int) { EditWeckzeit(); }},
    {388, 388, [](int) { EditNetzParam(); }},
    {433, 433, [](int) { EditTagNacht(); }},
    {394, 394, [](int) { CmdPixExportOpt(nullptr); }},
    {395, 395, [](int) { CmdListExportOpt(nullptr); }},
    {396, 396, [](int) { CmdLogOpt(); }},
    {340, 340, [](int) { EditAnzeigeOpt(); }},
    {390, 390, [](int) { EditEditorOpt(); }},
    {391, 391, [](int) { EditDateiOpt(nullptr); }},
    {392, 392, [](int) { CmdFontAuswahl(); }},
    {393, 393, [](int) { EditMausOpt(); }},
    {397, 397, [](int) { EditSoundOpt(); }},
    {398, 398, [](int) { CmdHotKeys(); }},
    {400, 400, [](int) {
       // The menu greys the command once all six windows are open; its key still comes here, and is told.
       if (CreateEditWnd(0) == 2) NoteBox(97, 1560);
     }},
    {401, 401, [](int) {
       // The close goes through the window's own WM_CLOSE instead of destroying it here. With no
       // active window the pointer is null and nothing happens.
       if (EditWin* e = GetEditWin(GetActiveEditWnd())) NuSendMessage(e->hwnd, WM_CLOSE, 0, 0);
     }},
    {402, 402, [](int) { ActivateEditWnd(-2); }},
    {403, 403, [](int) { ActivateEditWnd(-3); }},
    {404, 404, [](int) { ArrangeWindows(0, 1); }},
    {405, 405, [](int) {
       // Flipped before the arranging, so that whatever runs from there already sees the new
       // value.
       FullWidthOpt = !FullWidthOpt;
       ArrangeWindows(1, 1);
     }},
    {406, 406, [](int) { UhrWndCtl(4, nullptr, nullptr, nullptr, nullptr); }},
    {408, 412, [](int id) { ActivateEditWnd(id - 409); }},
    {414, 415, [](int id) { ActivateEditWnd(id - 410); }},
    {418, 418, [](int) { ShowHilfe(40056); }},
    {419, 419, [](int) { ShowHilfe(40050); }},
    {420, 420, [](int) { ShowHilfe(1); }},
    {429, 429, [](int) { LogPunktListeCmd(); }},
    {305, 305, [](int) { LinListeCmd(); }},
    {422, 422, [](int) { LinListeCmd(); }},
    {421, 421, [](int) { DepotListeCmd(1); }},
    {423, 423, [](int) { CmdTpListe(); }},
    {424, 424, [](int) { CmdDwxListe(); }},
    {425, 425, [](int) { SigAnlListCmd(nullptr, 0); }},
    {426, 426, [](int) { ShowSigaElemente(0); }},
    {328, 328, [](int) { FindSigAnlCmd(); }},
    {430, 430, [](int) { ShowEventList(); }},
    {432, 432, [](int) { CmdColours(); }},
    {448, 448, EventDlgA},
    {449, 449, EventDlgB},
    {450, 450, EventDlgC},
    {451, 451, EventDlgD},
    {480, 483, [](int id) {
       // The order must follow the ids 480..483; 482, for instance, takes place 2,
       // `CmdUserElemFiles`.
       static int (*const kList[])() = {CmdUserSymFiles, CmdFzgSetFiles, CmdUserElemFiles, CmdGrSymFiles};
       kList[id - 480]();
     }},
    {496, 496, [](int) { EditObjAtCursor(2); }},
    {497, 497, [](int) { EditCellGraphic(); }},
    {498, 498, {}, StringCmd},
    {499, 499, {}, InfoTextCmd},
    {500, 500, {}, LogPunktCmd},
    {501, 501, [](int) { EditObjAtCursor(1); }},
    {502, 502, {}, HaltOrGoCmd},
    {503, 503, {}, StopNowCmd},
    {504, 505, {}, FollowCursorCmd},
    {506, 507, {}, BlockCornerCmd},
    {508, 508, {}, [](int, EditView* v, int) { CopyMarkedBlock(v->cursorX, v->cursorY, v->level); }},
    {509, 509, [](int) { PasteBereichCmd(1); }},
    {510, 511, {}, [](int, EditView* v, int id) {
       StepCellVariant(v->cursorX, v->cursorY, v->level, id == 510 ? 1 : -1);
     }},
    {512, 513, {}, GotoCornerCmd},
    {528, 528, [](int) { IsLogFileOpen() ? StopLogFile() : StartLogFile(); }},
    {529, 531, {}, SigElemCmd},
    {562, 562, {}, [](int w, EditView*, int) { GotoStartPos(w); }},
    {563, 574, {}, CursorCmd},
    {576, 577, {}, [](int, EditView*, int id) { EditObjAtCursor(id - 575); }},
    {578, 579, [](int id) { SetFrameRate(id == 578 ? -4 : -3); }},
    {580, 581, [](int id) { SetUhrSpeed(id == 580 ? -1 : -2); }},
    {307, 307, [](int) { EditAllgInfo(); }},
    {416, 416, [](int) { CmdAbout(); }},
    {417, 417, [](int) { ShowStatusInfo(); }},
    {389, 389, [](int) { CmdBackground(); }},
    {329, 329, [](int) { GotoWeiNr(); }},
    {427, 427, [](int) { WeiListeCmd(); }},
    {428, 428, [](int) { RpListeCmd(); }},
};

// Finds the row again from the id, since the table holds this one function for all the ids of the
// rows. The first matching row wins, so a later row that overlaps it would not be reached.
void RunRow(int id) {
  for (const Row& r : kRows) {
    if (id < r.first || id > r.last) continue;
    int w;
    if (r.fn) r.fn(id);
    else if (EditView* v = ActiveView(&w)) r.onActive(w, v, id);
    return;
  }
}
}  // namespace

// Puts fn in the id's place and returns what stood there, so that a caller can restore or chain
// it. Null comes back both for an empty place and for an id outside 0..65535, so it does not tell
// whether fn was stored. A null fn empties the place, and `DoMenuCommand` then tries its own
// ranges for that id.
CommandFn SetCommandHandler(int id, CommandFn fn) {
  if (id < 0 || id > 65535) return nullptr;
  CommandFn old = gTable[id];
  gTable[id] = fn;
  return old;
}

// Fills one place for each id in a row's range; the row 344..361 takes 18. Handlers already stored
// for these ids are replaced, so a module that wants to take one over must register after this
// call.
void InstallMenuCommands() {
  for (const Row& r : kRows)
    for (int id = r.first; id <= r.last; id++) SetCommandHandler(id, RunRow);
}

// Only save, save-as and the password depend on viewer; the other handlers are the same for both.
// No id here occurs in `kRows`, so this and `InstallMenuCommands` may run in either order.
void InstallFileCommands(int viewer) {
  // The viewer stores no layout: save, save-as and the password only say so.
  if (viewer) {
    SetCommandHandler(258, [](int) { ViewerCmdSave(); });
    SetCommandHandler(259, [](int) { ViewerCmdSaveAs(); });
    SetCommandHandler(265, [](int) { ViewerCmdNetPassword(); });
  } else {
    SetCommandHandler(258, [](int) { CmdSave(); });
    SetCommandHandler(259, [](int) { CmdSaveAs(); });
    SetCommandHandler(265, [](int) { CmdNetPassword(); });
  }
  SetCommandHandler(256, [](int) { CmdNew(); });
  SetCommandHandler(257, [](int) { CmdOpen(nullptr); });
  SetCommandHandler(260, [](int) { CmdImportZna(); });
  SetCommandHandler(261, [](int) { CmdExportLists(); });
  SetCommandHandler(262, [](int) { CmdExportPicture(); });
  SetCommandHandler(464, [](int) { CmdLanguageFile(1); });
  SetCommandHandler(465, [](int) { CmdLanguageFile(0); });
  SetCommandHandler(466, [](int) { CmdHelpFile(); });
}

// Runs one command from start to end: leave the cursor mode if need be, make sure of a window for
// some ids, act, then bring the display up to date. A filled table place goes before the
// recent-file and palette ranges. An id that matches nothing still gets the first and last steps.
void DoMenuCommand(int id) {
  KeepCursorMode(id);
  // These three commands ask for an edit window to be activated when none is; it has to happen
  // before the handler looks for one.
  if ((id == 312 || id == 582 || id == 430) && GetActiveEditWnd() < 0) ActivateEditWnd(-4);
  if (id >= 0 && id <= 65535 && gTable[id]) {
    gTable[id](id);
  } else if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST) {
    wchar_t name[RECENT_PATH];
    // `GetRecentFile` answers 0 when it has filled name, so a failed lookup opens nothing.
    if (!GetRecentFile(name, id)) CmdOpen(name);
  } else if (id >= 592 && id <= 656) {
    PaletteCmd(id);
  }
  ShowIndicators(0);
  // One restamp serves however many changes the command made. The flag is cleared afterwards, so
  // the next command does not stamp again without a new change.
  if (NetzTilesChanged) {
    StampZugMarks(0);
    NetzTilesChanged = 0;
  }
  RefreshZugPtrs();
}

// id has two meanings: a window handle when context is set, else a command id. It is an INT_PTR
// because a handle may not fit an int on 64-bit Windows; the narrowing is done only on the command
// path.
void RunCommand(INT_PTR id, int pos, int context) {
  if (context)
    ContextMenu(reinterpret_cast<HWND>(id), pos);
  else
    DoMenuCommand(static_cast<int>(id));
}

// For the main window the answer is 0, and dragArea and keys go unused. For an edit window the
// answer is that of `EditMouse`.
int MouseRoute(UINT msg, int x, int y, int mainWnd, int dragArea, WPARAM keys) {
  if (mainWnd) {
    StatusClick(msg, x, y);
    return 0;
  }
  return EditMouse(msg, x, y, dragArea, keys);
}

// Ends the cursor mode unless id is on the keep list; 0 ends it outright. `DoMenuCommand` calls
// this before the handler, so a handler that calls `StartCursorMode` leaves the mode on.
void KeepCursorMode(int id) {
  if (id != 0 && KeepsCursorMode(id)) return;
  // With the mode off, the cursor is left alone; otherwise each ordinary command would set cursor
  // 40.
  if (!gCursorMode) return;
  gCursorMode = 0;
  SetCursorMode(40);
}

// Cursor 41 stands for the mode, and `KeepCursorMode` sets 40 when it ends. Starting twice needs
// no second end, since the state is a flag and not a count.
void StartCursorMode() {
  gCursorMode = 1;
  SetCursorMode(41);
}

int IsCursorModeOn() { return gCursorMode; }
