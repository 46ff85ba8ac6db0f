/**
 * @file wiring.cpp How the program is wired: the table of every hook setter of the layers below the
 * application, with what start-up installs through it, or why its default is what the program must do.
 *
 * A lower layer reaches a higher one only through such a hook. `InstallLayerHooks` runs the table's
 * start-up rows top to bottom; every setter notes what its last call did (platform/hookwire.h), so the
 * running program and the tests can see that no start-up row was left at its default. A new setter is one
 * more row; a test fails while a declared setter has none.
 */
#include "shell/wiring.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "dialogs/depliste.h"
#include "dialogs/dlg_allginfo.h"
#include "dialogs/dlg_depgl.h"
#include "dialogs/dlg_dwx.h"
#include "dialogs/dlg_exportopt.h"
#include "dialogs/dlg_hgr.h"
#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_lfst.h"
#include "dialogs/dlg_netz.h"
#include "dialogs/dlg_opt.h"
#include "dialogs/dlg_pos.h"
#include "dialogs/dlg_prell.h"
#include "dialogs/dlg_replace.h"
#include "dialogs/dlg_rp.h"
#include "dialogs/dlg_siganl.h"
#include "dialogs/dlg_sigelem.h"
#include "dialogs/dlg_soundp.h"
#include "dialogs/dlg_status.h"
#include "dialogs/dlg_titel.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/dlg_wei.h"
#include "dialogs/fzgreport.h"
#include "dialogs/linask.h"
#include "dialogs/weckzeit.h"
#include "files/addf.h"
#include "files/areatool.h"
#include "files/datafiles.h"
#include "files/filecmd.h"
#include "files/filedlg.h"
#include "files/genl.h"
#include "files/inifile.h"
#include "files/netfile.h"
#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "graphics/fzg.h"
#include "graphics/fzgzoom.h"
#include "graphics/grafik.h"
#include "graphics/symfile.h"
#include "graphics/sympic.h"
#include "network/lin.h"
#include "network/lincond.h"
#include "network/listout.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/sigtxt.h"
#include "network/stretchpos.h"
#include "network/wei.h"
#include "network/dep.h"
#include "network/depref.h"
#include "objects/dwx.h"
#include "objects/info.h"
#include "objects/log.h"
#include "objects/sound.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/clipbrd.h"
#include "platform/cursors.h"
#include "platform/help.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/dlgitems.h"
#include "shell/editwnd.h"
#include "shell/hotkeys.h"
#include "shell/menus.h"
#include "shell/pump.h"
#include "shell/startup.h"
#include "shell/statwnd.h"
#include "shell/stepask.h"
#include "shell/uhrwnd.h"
#include "ui/wndslots.h"
#include "network/dispflags.h"
#include "network/eventpost.h"
#include "network/edflags.h"
#include "sim/event.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "sim/zugres.h"
#include "sim/zugfile.h"
#include "sim/zugstep.h"
#include "sim/zugturn.h"
#include "viewer/viewer.h"
#include "views/anim.h"
#include "views/blockmark.h"
#include "views/celltile.h"
#include "views/compose.h"
#include "views/dlgpaint.h"
#include "views/elemvar.h"
#include "views/eventlamp.h"
#include "views/palette.h"
#include "views/place.h"
#include "views/pixmap.h"
#include "views/plancell.h"
#include "views/posmark.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/statusbar.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

//--- What the hooks call that no module offers as it stands

/** The dialogs' fonts: 0 texts and buttons, 1 fixed-pitch edit fields, 2 other edit fields. */
HFONT DlgFont(int which) {
  // Every number other than 0 and 1 gets the font of the other edit fields, so no value of `which`
  // is left without an answer.
  switch (which) {
    case 0: return GetHFontFixDlg();
    case 1: return GetHFontFixE();
    default: return GetHFontVarE();
  }
}

/** What the captions show of the modules: the layout's name, the log file and the followed train. */
void TitleSource(WndTitleState* st) {
  st->layoutPath = GetCurNetFileName();
  st->logFile = GetLogFileName();
  // Static because followText still points into it after the return. The next call overwrites it,
  // so a caller that wants to keep the text must copy it.
  static wchar_t follow[256];
  ZugInfoLine(follow, 256);
  // An empty line is passed on as a null pointer, so "nobody is followed" needs a single test at
  // the reader.
  st->followText = follow[0] ? follow : nullptr;
}

/** A train's head entered a cell: its speckled vehicles animate there (animation under trains on). */
void ZugEntersCell(int x, int y, int z) {
  // The option is read at each call, so switching it takes effect from the next cell a train
  // enters, without installing the hook again.
  if (GetAnimSetting() & ANIM_UNDER_ZUG) TriggerAnimCell(-1, 0, 0, x, y, z);
}
/** A train's tail left a cell. */
void ZugLeavesCell(int x, int y, int z) {
  // With the option off no train cell travels here, and a symbol's own animation at the cell must stay.
  if (GetAnimSetting() & ANIM_UNDER_ZUG) DelAnimCell(x, y, z);
}

/** The palette bar's key of a command: -1 without a hot-key entry, text 2099 when the entry has no key. */
int PaletteKeyText(int cmd, wchar_t* buf, int cap) {
  int m1 = 0, k1 = 0;
  // A command without an entry is told apart from an entry without a key: the first returns -1 and
  // leaves buf untouched, the second returns 0 with text 2099 in it.
  if (GetHotKey(FindHotKeyCmd(cmd), &m1, &k1, nullptr, nullptr) < 0) return -1;
  if (k1 <= 0) {
    // The text goes in as an argument, not as the format, so a percent sign in it is copied and
    // not interpreted.
    swprintf(buf, cap, L"%ls", GetText(2099));
    return 0;
  }
  // Any result of HotKeyText other than 0 is turned into -1, so callers see just two outcomes: 0
  // with a text in buf, or -1.
  return HotKeyText(m1, k1, buf, 0, cap) == 0 ? 0 : -1;
}

/** Whether a typed name that no installation has yet becomes a new installation: the question box. */
int AskSigAnlCreate(const wchar_t* name) {
  wchar_t text[256];
  // At most 255 characters are written, and a text that fills them gets no terminator from this
  // call; the next line supplies it. A long name is therefore cut, and the question after it may
  // be lost, but the buffer is not overrun.
  _snwprintf(text, 255, L"%ls: \"%ls\", %ls", GetText(22003), name ? name : L"", GetText(22023));
  text[255] = 0;
  // Only an explicit yes creates the installation. Every other result of the box counts as no.
  return MsgDialog(text, GetText(8020), 958, 7) == MSG_YES ? 1 : 0;
}

/** What a sound source needs of edit window w: shown, mode, level, origin and size in cells. */
int SoundViewOf(int w, SoundView* out) {
  EditWin* e = GetEditWin(w);
  // For a slot without a window or view, out is left unwritten, so the caller may read it only
  // after a result of 1.
  if (!e || !e->hwnd || !e->view) return 0;
  const EditView& v = *e->view;
  *out = SoundView{e->showState != 2, v.viewMode, v.level, v.originX, v.originY, v.cellsX, v.cellsY};
  return 1;
}

/** A log-file error may come from a simulation step: it is shown through the step-question function. */
int LogErrorBox(MsgNo number, const wchar_t* text) {
  // RunStepQuestion takes a plain function pointer, which a lambda with captures cannot become.
  // Both arguments therefore travel through this record. It may live on the stack, because the
  // call returns the answer of the box and so ends only after the box has closed.
  struct Box {
    MsgNo number;
    const wchar_t* text;
  } box = {number, text};
  return RunStepQuestion([](void* c) { return ErrorBoxText(((Box*)c)->number, ((Box*)c)->text); }, &box);
}

/**
 * After the simulation started or stopped: a follow view held by user input follows again; the alarm
 * field (STOP while the simulation stands) and the clock show it.
 */
void OnRunModeChanged(int running) {
  // Only a start turns state 2 back into 1; a stop leaves the follow state as it is, and a start
  // in any other state does not touch it.
  if (running && GetFollowState() == 2) SetFollowState(1);
  PaintWeckzeit(nullptr);
  // The clock has to be redrawn on a stop as well as on a start: from speed 15 on, FormatUhrText
  // shows seconds only while the simulation stands, so the text changes although the time does
  // not.
  PaintUhrAll(nullptr);
}

//--- The installs of the rows that fill a record

void WireOptApp() {
  // As in the other records filled this way, functions are matched to fields by position alone.
  // Two functions of the same type in swapped places still compile and wire the wrong one, so a
  // new field in the record needs its function at the same place here. The record is static, which
  // keeps its address valid after this function returns.
  static const OptAppHooks k = {GetIniOnExit, SetIniOnExit,  GetFileDlgStyle, SetFileDlgStyle, OptWarnBlank,
                                OptAddOnList, NetEmbedFiles, OptRecentFiles,  GetBackupCount,  SetBackupCount,
                                GetAutoSave,  SetAutoSave,   SetFrameRate,    GetHotKey,       SetHotKey,
                                HotKeyText,   KeyName};
  SetOptAppHooks(&k);
}

// The lambda is needed only to fit the types: the hook hands over its bits unsigned, FindSymAttr
// takes them as int. The other arguments pass through unchanged.
void WireStepSym() {
  SetStepSymHook(
      [](uint32_t code, uint32_t bits, int dir, int* value) { return FindSymAttr(code, (int)bits, dir, value); });
}

void WireLog() {
  // The error entry is LogErrorBox and not the plain error box, since a box opened in the middle
  // of a step must hold the simulation and disable the windows until it is answered.
  static const LogHooks k = {[] { SetWndTitles(-1); }, GetCurNetFileName, LogErrorBox, FollowDistance};
  SetLogHooks(&k);
}

void WireSig() {
  // Clearing the record first makes every field that is not assigned below null instead of
  // undefined.
  SigHooks sig = {};
  sig.redraw = RedrawAt;
  sig.anima = GetAnimSetting;
  // Blink and transition pictures: which aspects the loaded signal picture can show.
  sig.partMask = [](CellCode code, int state) { return (int)GetSymPartMask(code, state); };
  // A level crossing rings where it can be heard, with the signal sounds on.
  sig.bell = [](int x, int y, int z, int slot) { PostCellSound(x, y, z, slot, SOUNDOPT_SIGNAL); };
  SetSigHooks(&sig);
}

void WireZugFollow() {
  // The second entry answers whether a slot has an open window. It checks the slot's record before
  // the handle, so a slot number for which GetEditWin gives null counts as not open.
  static const ZugFollowHooks k = {
      GetActiveEditWnd, [](int w) { return GetEditWin(w) && GetEditWin(w)->hwnd ? 1 : 0; }, EditWinLevel, GotoPos,
      SetFollowWnd, SetWndTitles};
  SetZugFollowHooks(&k);
}

void WireStatus() {
  // PaintUhrAll and PaintWeckzeit go in unwrapped, so the status strip can pass its own device
  // context. OnRunModeChanged calls the same two with null.
  static const StatusHooks k = {PaintUhrAll, PaintWeckzeit, PaintFrameRate, PaintEventLamp, GetHgrShown};
  SetStatusHooks(&k);
}

void WirePosMarkAlarm() {
  static const PosMarkAlarmHooks k = {[] { ActivateEditWnd(-4); }, [] { VerwaltePosCmd(); }};
  SetPosMarkAlarmHooks(&k);
}

void WireRedrawBodies() {
  // No setter is called by name here: each of the three modules puts in its own drawing. One table
  // row, `SetRedrawBodies`, stands for all three calls, so they belong together.
  InstallPixMapBodies();
  InstallPlanBodies();
  InstallCellBodies();
}

void WireStatusFile() {
  static const StatusFileHooks k = {GetCurNetFileName, GetLoadedNetVer, GetNetScale, NetFileUnnamedFlag};
  SetStatusFileHooks(&k);
}

void WireHgrDlg() {
  // The background dialog can only read the layout scale through its record; changing it goes
  // through the record that WireNetParam fills.
  static const HgrDlgHooks k = {FileDialog, GetNetScale, RedrawWindows};
  SetHgrDlgHooks(&k);
}

void WireTitle() {
  static const TitleHooks k = {GetRecentFile, CmdOpen};
  SetTitleHooks(&k);
}

void WireIniApp() {
  // UhrWndCtl is handed over as it is, so its op numbers are part of this interface: renumbering
  // them in uhrwnd.cpp changes what the options file code asks for.
  static const IniAppHooks k = {SetFrameRate,
                                GetEndeF,
                                SetEndeF,
                                SetAutoSaveCountdown,
                                AddRecentFile,
                                GetRecentEntry,
                                SetRecentFileCount,
                                [] { ApplyHotKeyDefaults(); },
                                [](int zoom) {
                                  // One entry serves as getter and setter. 0 only asks; any other
                                  // value is set first. The answer is read back afterwards, so the
                                  // caller gets the zoom in force, which need not be the one it
                                  // passed.
                                  if (zoom) SetMaxZoom(zoom, 0);
                                  return GetMaxZoom();
                                },
                                UhrWndCtl,
                                HotKeyClear,
                                GetHotKey,
                                SetHotKey,
                                FormatHotKeyOpt,
                                ParseHotKeyOpt};
  SetIniAppHooks(&k);
}

void WireFileCmd() {
  static const FileCmdHooks k = {SuspendWorkers, AddRecentFile, [] {
                                   // Slots 0 to 5 are the edit windows. The loop passes each of
                                   // them to SetPopupTexts without testing whether its window is
                                   // open.
                                   for (int slot = 0; slot < 6; slot++) SetPopupTexts(slot);
                                 }};
  SetFileCmdHooks(&k);
}

void WireFzgLib() {
  static const FzgLibHooks k = {GetFzgLen, GetFzgFlags, LoadFzgSatz, MapOldFzgId, [] { LoadFzgZoomChosen(0); }};
  SetFzgLibHooks(&k);
}

void WireZugSetFiles() {
  static const ZugSetFileHooks k = {GetFzgSetFile, FindFzgSetFile};
  SetZugSetFileHooks(&k);
}

void WireSymFiles() {
  // Three getters come first, then the three finders in the same order: graphic symbols, user
  // symbols, user elements. A further file kind needs its place in both halves.
  static const SymFileTableHooks k = {GetGrSymFile,  GetUserSymFile,  GetUserElemFile,
                                      FindGrSymFile, FindUserSymFile, FindUserElemFile};
  SetSymFileTableHooks(&k);
}

/** The clock tick's steps of the layers above the simulation. */
void WireUhr() {
  UhrHooks h;
  // The hooks are reset and read back before any field is changed. A field that is not assigned
  // below therefore keeps what GetUhrHooks reports after the reset, and running this function
  // again starts from the same state instead of from the earlier installation.
  SetUhrHooks(nullptr);
  GetUhrHooks(&h);
  // PaintUhrFields and not PaintUhrAll: the tick passes bits, and only the fields whose bits are
  // set are drawn.
  h.paint = PaintUhrFields;
  h.weckAlarm = WeckAlarm;
  h.paintWeckzeit = [] { PaintWeckzeit(nullptr); };
  h.tpClockTick = TpClockTick;
  h.sigSaZeitTick = SigSaZeitTick;
  h.sigTimerTick = SigTimerTick;
  h.calcTagNacht = CalcTagNacht;
  h.redrawWindows = RedrawWindows;
  h.weiSaZeitTick = WeiMinuteTick;
  // The mask is turned into a plain 1 or 0, so the clock needs no knowledge of the animation bits.
  h.clockSymsShown = [] { return GetAnimSetting() & ANIM_CLOCKS ? 1 : 0; };
  h.redrawClockSyms = RedrawClockSyms;
  h.posMarkAlarmTick = PosMarkAlarmTick;
  // `&` binds tighter than `?:`, so this tests the bit of value 2 alone: a setting of 3 or 2 gives
  // 1, a setting of 1 gives 0.
  h.autoSaveSimTime = [] { return GetAutoSave(nullptr) & 2 ? 1 : 0; };
  h.autoSaveTick = [] { AutoSaveSecond(1); };
  SetUhrHooks(&h);
}

void WireWeiFreeAhead() {
  // The cell is passed twice, as both corners of the block, so the block that is worked on is this
  // single cell.
  SetWeiFreeAheadHook([](int x, int y, int z) { ZugFreeAheadInBlock(x, y, z, x, y, z, 1); });
}

void WireDepZug() {
  static const DepZugHooks k = {CountDepotUse, MoveZugDepotPos};
  SetDepZugHooks(&k);
}

void WireNetParam() {
  static const NetParamHooks k = {GetNetScale, SetNetScale, RedrawWindows};
  SetNetParamHooks(&k);
}

void WirePosList() {
  static const PosListHooks k = {GetStartPos, SetStartPos, SetMenuHelpId};
  SetPosListHooks(&k);
}

void WireHilfe() {
  // The lambda reads hMainWnd at each call. Storing the handle itself would freeze the value it
  // had at installation and miss a main window created later.
  static const HilfeHooks k = {[] { return hMainWnd; }, GetMenuHelpId};
  SetHilfeHooks(&k);
}

void WireCursor() {
  // The last entry repaints the palette without a device context of the caller, so whoever uses
  // the cursor hooks needs none at hand.
  static const CursorHooks k = {IsModal, CurrentEditWnd, BlockPixelRect, [] { DrawPaletteBar(nullptr); }};
  SetCursorHooks(&k);
}

void WirePalette() {
  // PaletteKeyText from above supplies the key texts, including its -1 for a command without a
  // hot-key entry. The two file functions are the ones WireSymFiles installs as well, so both
  // places name the same symbol files.
  static const PaletteHooks k = {PaletteKeyText, GetUserSymFile, GetGrSymFile};
  SetPaletteHooks(&k);
}

void WireDlgPaint() {
  static const DlgPaintHooks k = {PaintDlgItem, DrawCodedText, DrawDlgTrackCell};
  DlgSetPaintHooks(&k);
}

void WirePlaceEditors() {
  // The dialogs stand in the order of the fields of PlaceEditors. A switch has two of them,
  // EditWei and EditWeiMulti, next to each other.
  static const PlaceEditors k = {EditHst, EditLfst, EditTp, EditDwx,      EditPrell, EditSoundP,
                                 EditSigElem, EditWei, EditWeiMulti, EditRp, EditDepGl};
  SetPlaceEditors(&k);
}

void WireElemVars() {
  // The order here is that of ElemVarHooks and differs from the one in WirePlaceEditors: Tp, Rp
  // and Dwx follow Hst, and Lfst comes after them. Lines must not be copied from one record to the
  // other without checking the field order.
  static const ElemVarHooks k = {GetHstDlgVar,   GetTpDefVar,     GetRpDefVar,  GetDwxDefVar,    GetLfstDlgVar,
                                 GetPrellDlgVar, GetSoundPDlgVar, GetWeiDefVar, GetSigElemDefVar};
  SetElemVarHooks(&k);
}

//--- The table

// S: start-up installs it here. D: the default is what the program must do (why). O: its owner installs and
// removes it around its own use (who).
const HookWire kWiring[] = {
    // platform
    {"SetMsgBoxHooks", 'S', DlgInstallMsgBox, "numbered boxes run on the dialog engine"},
    {"SetTraceBoxRunHook", 'S', [] { SetTraceBoxRunHook(SwapRunFlag); }, "the trace box holds the simulation"},
    {"SetClipOwnerHook", 'S', [] { SetClipOwnerHook([] { return hMainWnd; }); }, "the clipboard's owner window"},
    {"SetHilfeHooks", 'S', WireHilfe, "the help's main window and open menu"},
    {"SetCursorHooks", 'S', WireCursor, "open dialog, edit window, block rectangle, palette repaint"},
    {"FileSetProgressHooks", 'O', nullptr, "the info box, on its first opening; the load and save around copies"},
    {"FileSetProgressTextHook", 'O', nullptr, "the info box, on its first opening"},
    {"FileSetAbortPollHook", 'O', nullptr, "the info box, on its first opening"},
    // model: network
    {"SetLinImportAskHook", 'S', [] { SetLinImportAskHook(AskLinImport); }, "the line import question"},
    {"SetWeiAskHook", 'S', [] { SetWeiAskHook(AskWeiStep); }, "switch questions through the step question"},
    {"SetWeiFreeAheadHook", 'S', WireWeiFreeAhead, "a counting switch's reset frees the reservations on its cell"},
    {"SetRpAskHook", 'S', [] { SetRpAskHook(AskRpStep); }, "Rp questions through the step question"},
    {"SetSigAnlCreateAskHook", 'S', [] { SetSigAnlCreateAskHook(AskSigAnlCreate); }, "new installation question"},
    {"SetSigAnlNewValuesHook", 'S', [] { SetSigAnlNewValuesHook(SigAnlNewValues); },
     "a new installation named in a condition takes the remembered maximum and threshold"},
    {"NetzSetZugCellHook", 'S', [] { NetzSetZugCellHook(GetZugCellCode); }, "the code under a train marker"},
    {"NetzSetZugCellSetHook", 'S', [] { NetzSetZugCellSetHook(SetZugCellCode); }, "writes under a train marker"},
    {"NetzSetWinLevelHook", 'S', [] { NetzSetWinLevelHook(EditWinLevel); }, "the edit windows' levels"},
    {"SetListCellTextHook", 'S', [] { SetListCellTextHook(WriteInfoToList); }, "listed elements' info texts"},
    {"SetEventPostHook", 'S', [] { SetEventPostHook(AddEvent); }, "signal, switch and Tp events go to the event log"},
    {"SetStretchPosHook", 'S', [] { SetStretchPosHook(TransformZugPos); }, "the trains' block transform of a stretch"},
    {"SetSigHooks", 'S', WireSig, "redraw requests, the animation setting, the signal pictures' aspects"},
    {"SetLinCondDepGlTest", 'S', [] { SetLinCondDepGlTest(DepGlExists); }, "depot-track references exist"},
    {"ModSetGraphicsClearHook", 'S', [] { ModSetGraphicsClearHook(GrafikClear); }, "clear-all clears graphics"},
    // model: objects
    {"SetDwxLabelHook", 'S', [] { SetDwxLabelHook(MarkLabelWnds); }, "Dwx changes mark the label windows"},
    {"SetLogHooks", 'S', WireLog, "captions, layout path, error boxes, follow distance"},
    {"SetDepRefPickHook", 'S', [] { SetDepRefPickHook(DepRefPickDlg); }, "the depot-track chooser's list"},
    {"SetDepZugHooks", 'S', WireDepZug, "the trains that use and stand on depot tracks"},
    {"SetSoundWndHook", 'S', [] { SetSoundWndHook([] { return hMainWnd; }); }, "sound requests go to the main window"},
    {"SetSoundViewHook", 'S', [] { SetSoundViewHook(SoundViewOf); }, "what the edit windows show, for audibility"},
    {"SetMciSendHook", 'D', nullptr, "test seam: the Nu layer's MCI call is what plays"},
    {"SetSoundInputHook", 'D', nullptr, "test seam: the system's input-state test is what drops requests"},
    // model: sim
    {"SetModifiedChangedHook", 'S', [] { SetModifiedChangedHook([] { SetWndTitles(0); }); }, "captions follow"},
    {"SetRunModeChangedHook", 'S', [] { SetRunModeChangedHook(OnRunModeChanged); }, "follow and clock on run"},
    {"SetEventIndicatorHook", 'S', [] { SetEventIndicatorHook([] { PaintEventLamp(nullptr); }); }, "event lamp"},
    {"SetZugRedrawHook", 'S', [] { SetZugRedrawHook(RedrawAt); }, "trains file redraw requests"},
    {"SetZugInfoHook", 'S', [] { SetZugInfoHook(AskInfoStep); }, "info texts through the step question"},
    {"SetZugHandTrennenHook", 'S', [] { SetZugHandTrennenHook(AskZugHandStep); }, "split of a followed train"},
    {"SetZugFollowHooks", 'S', WireZugFollow, "the follow view's windows"},
    {"SetZugAnimHooks", 'S', [] { SetZugAnimHooks(ZugEntersCell, ZugLeavesCell); }, "animation under trains"},
    {"SetFzgLibHooks", 'S', WireFzgLib, "the vehicle library"},
    {"SetZugSetFileHooks", 'S', WireZugSetFiles, "the layout's vehicle-set file names"},
    {"SetUhrHooks", 'S', WireUhr, "the clock tick's steps of the higher layers"},
    {"SetZugEventHook", 'D', nullptr, "test seam: the event log is where events go"},
    {"SetStepSymHook", 'S', WireStepSym, "graphic track symbols: their attribute lists are the step table"},
    {"SetZugElevHook", 'S', [] { SetZugElevHook(GetCellElevClass); }, "the elevation class of a cell's symbol"},
    {"SetObjLabelHook", 'S', [] { SetObjLabelHook(MarkLabelWnds); }, "element changes mark the label windows"},
    // presentation: ui
    {"DlgSetLook", 'S', [] { DlgSetLook(GetFarbeTN, DlgFont); }, "the dialogs' colours and fonts"},
    {"DlgSetPaintHooks", 'S', WireDlgPaint, "previews, cell samples, coded and track rows drawn by the views"},
    {"SetWndTitlesHook", 'S', [] { SetWndTitlesHook(SetWndTitles); }, "window titles"},
    // presentation: graphics
    {"SetGrafikTileHooks", 'S', [] { SetGrafikTileHooks(InitTileDCs, FreeTileDCs); }, "the views' cell tiles"},
    {"SetFzgSetFileHook", 'S', [] { SetFzgSetFileHook(GetFzgSetFile); }, "the layout's vehicle-set files"},
    {"SetFzgReportHook", 'S', [] { SetFzgReportHook(ShowFzgReport); }, "the vehicle-set report"},
    {"SetSymFileTableHooks", 'S', WireSymFiles, "the layout's symbol-file names"},
    {"SetGrafEditHooks", 'O', nullptr, "the graphic editor dialog, while it is open"},
    {"SetUzzReportHook", 'D', nullptr, "test seam: the error box is the name file's report"},
    // presentation: views
    {"SetRedrawBodies", 'S', WireRedrawBodies, "the pixel-map, track-plan and cells drawing"},
    {"SetStatusHooks", 'S', WireStatus, "the status strip's painters"},
    {"SetUhrRepaintHook", 'S', [] { SetUhrRepaintHook([] { PaintUhrAll(nullptr); }); }, "the clock displays"},
    {"SetStartPosHook", 'S', [] { SetStartPosHook(GetStartPos); }, "the layout's start position"},
    {"SetPosMarkAlarmHooks", 'S', WirePosMarkAlarm, "a position-mark alarm opens its window and list"},
    {"SetAnimSetFileHook", 'S', [] { SetAnimSetFileHook(GetUserSymFile); }, "the user-symbol set files"},
    {"SetPaletteHooks", 'S', WirePalette, "the palette's key texts and symbol files"},
    {"SetPlaceEditors", 'S', WirePlaceEditors, "placing an element opens its dialog for the record"},
    {"SetElemVarHooks", 'S', WireElemVars, "the variants the element dialogs remember, for palette and placing"},
    {"SetTileBgHook", 'D', nullptr, "test seam: the background module's sampler is what draws"},
    // presentation: dialogs
    {"SetOptAppHooks", 'S', WireOptApp, "the options' file and program settings"},
    {"SetStatusFileHooks", 'S', WireStatusFile, "the status report's layout name, version, scale and unsaved state"},
    {"SetAllgInfoLenHook", 'S', [] { SetAllgInfoLenHook(SetAllgInfoLen); }, "the general information's length"},
    {"SetHgrDlgHooks", 'S', WireHgrDlg, "the background dialog's file dialog, scale and redraw"},
    {"SetTitleHooks", 'S', WireTitle, "the title screen's recent file and open"},
    {"SetNetParamHooks", 'S', WireNetParam, "the layout scale and redraw"},
    {"SetPosListHooks", 'S', WirePosList, "the start position, the menu help number of its context menu"},
    {"SetReplaceCodesHook", 'S', [] { SetReplaceCodesHook(ReplaceCodes); }, "the replace over the block"},
    {"SetLogOptKeyHook", 'S', [] { SetLogOptKeyHook(MenuHotKeyText); }, "hot-key texts"},
    {"SetCellEditHooks", 'D', nullptr, "test seam: the train, log point and graphic dialogs are what opens"},
    {"SetCellDlgHooks", 'D', nullptr, "test seam: the info-text and replace dialogs are what opens"},
    {"SetOptRedrawHook", 'D', nullptr, "test seam: `RedrawWindows` is what redraws"},
    {"SetSigAnlStoreHook", 'D', nullptr, "test seam: `SetSigAnl` is what stores"},
    {"SetSigElemStoreHook", 'D', nullptr, "test seam: `SetSigElemData` is what stores"},
    {"SetStringStoreHook", 'D', nullptr, "test seam: `SetStringCell` is what stores"},
    {"SetUhrSyncHooks", 'D', nullptr, "test seam: the modules' own functions are what the clock dialog calls"},
    {"SetZugCmdHooks", 'D', nullptr, "test seam: the train administration and its dialogs are what runs"},
    // files
    {"SetNetFileRecentHook", 'S', [] { SetNetFileRecentHook(AddRecentFile); }, "a load joins the recent files"},
    {"SetIniAppHooks", 'S', WireIniApp, "what the options file sets of the application"},
    {"SetFileCmdHooks", 'S', WireFileCmd, "worker suspension, recent files, menu texts"},
    {"SetDataFileNoteHook", 'D', nullptr, "test seam: dialog 175 is the note"},
    {"SetNetPwDialogHook", 'D', nullptr, "test seam: the password dialogs themselves"},
    // application: the menus' sources
    {"SetWndTitleSource", 'S', [] { SetWndTitleSource(TitleSource); }, "layout name, log file, followed train"},
    {"SetMenuHotKeySource", 'S', [] { SetMenuHotKeySource(MenuHotKeyText); }, "hot keys in the menu texts"},
};

}  // namespace

const HookWire* GetWiring(int* count) {
  // The length is computed from the array, so a new row is counted without a change here. A caller
  // that needs only the rows may pass null for count.
  if (count) *count = (int)(sizeof kWiring / sizeof kWiring[0]);
  return kWiring;
}

// Rows run in table order, so a row that relies on another one has to stand below it. Rows of kind
// D and O carry no install function and are left out: the first keep their default, the second are
// set by their owner when it needs them.
void InstallLayerHooks() {
  // An S row without an install function is passed over silently here; UnsetStartHooks names it
  // afterwards if its setter was not called.
  for (const HookWire& w : kWiring)
    if (w.kind == 'S' && w.install) w.install();
  SetLogProgramText(IsViewer ? 810 : 800);  // a setting, not a hook: the log files' heading
}

// Meant to run after InstallLayerHooks; before it, the start-up rows that nobody has set yet are
// all reported. The result is the number of such rows, 0 when everything is in place, and buf
// receives their names separated by commas.
int UnsetStartHooks(char* buf, int cap) {
  int n = 0, len = 0;
  // With a cap of 0 nothing is written at all, here or in the loop, so buf may then be null and
  // only the number is returned.
  if (cap > 0) buf[0] = 0;
  for (const HookWire& w : kWiring) {
    // Any answer of HookIsSet other than 1 counts as not set. D and O rows are skipped, since
    // staying at the default is right for them.
    if (w.kind != 'S' || HookIsSet(w.setter) == 1) continue;
    // Counted before the space is checked, so the result is right even when buf is too small for
    // all names.
    n++;
    // The 2 reserves room for the comma and the terminator. With cap 32, the names SetSigHooks,
    // SetLogHooks and SetUhrHooks (11 characters each) go like this: 0 + 11 + 2 fits and len
    // becomes 11; 11 + 11 + 2 = 24 fits and len becomes 23; 23 + 11 + 2 = 36 does not, so the
    // third is counted but not listed. A name is never cut, and a shorter one further down may
    // still fit.
    if (len + (int)strlen(w.setter) + 2 < cap) len += snprintf(buf + len, cap - len, "%s%s", len ? "," : "", w.setter);
  }
  return n;
}
