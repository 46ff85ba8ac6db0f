/**
 * @file startup.cpp Start-up and shut-down of both programs: the program entry, the window
 * classes, the start-up sequence, the module start and exit in their fixed orders, the start
 * error box and the closing message.
 *
 * A module that joins the program adds its start and exit steps to the two tables below, at
 * its place in the fixed orders.
 */
#include "shell/startup.h"

#include <cwchar>
#include <ctime>
#include <initializer_list>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/dlg_allginfo.h"
#include "dialogs/dlg_exportopt.h"
#include "dialogs/dlg_hgr.h"
#include "dialogs/dlg_netz.h"
#include "dialogs/dlg_opt.h"
#include "dialogs/dlg_pos.h"
#include "dialogs/dlg_replace.h"
#include "dialogs/dlg_status.h"
#include "dialogs/dlg_titel.h"
#include "dialogs/fzgreport.h"
#include "dialogs/linask.h"
#include "dialogs/depliste.h"
#include "dialogs/weckzeit.h"
#include "files/areatool.h"
#include "files/colours.h"
#include "files/addf.h"
#include "files/filecmd.h"
#include "files/filedlg.h"
#include "files/datafiles.h"
#include "files/genl.h"
#include "files/inifile.h"
#include "files/netfile.h"
#include "files/netpw.h"
#include "network/dispflags.h"
#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "files/datafiles.h"
#include "graphics/fzg.h"
#include "graphics/fzgzoom.h"
#include "graphics/grafik.h"
#include "graphics/symfile.h"
#include "graphics/sympic.h"
#include "network/lin.h"
#include "network/lincond.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/sigtxt.h"
#include "network/wei.h"
#include "network/dep.h"
#include "network/depref.h"
#include "objects/dwx.h"
#include "objects/lfst.h"
#include "objects/log.h"
#include "objects/sound.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/chartab.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/cursors.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/nulock.h"
#include "platform/text.h"
#include "platform/winver.h"
#include "ui/classes.h"
#include "shell/cmdline.h"
#include "shell/closegate.h"
#include "shell/demo.h"
#include "shell/command.h"
#include "ui/dialog.h"
#include "shell/editwnd.h"
#include "shell/hotkeys.h"
#include "ui/infobox.h"
#include "shell/menus.h"
#include "shell/msgloop.h"
#include "shell/pump.h"
#include "shell/statwnd.h"
#include "shell/stepask.h"
#include "shell/uhrwnd.h"
#include "network/edflags.h"
#include "shell/wiring.h"
#include "ui/wndslots.h"
#include "sim/event.h"
#include "sim/uhr.h"
#include "sim/zugstep.h"
#include "sim/zug.h"
#include "sim/zugfile.h"
#include "views/anim.h"
#include "views/blockmark.h"
#include "views/compose.h"
#include "views/dcdraw.h"
#include "views/eventlamp.h"
#include "sim/zugadmin.h"
#include "sim/zugturn.h"
#include "views/palette.h"
#include "views/place.h"
#include "views/pixcolor.h"
#include "views/pixmap.h"
#include "views/plancell.h"
#include "views/redraw.h"
#include "views/posmark.h"
#include "views/viewnav.h"
#include "views/render.h"
#include "views/statusbar.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"
#include "viewer/viewer.h"

namespace {

HINSTANCE AppInstance = nullptr;
HWND ToolTipWnd = nullptr;
int SecondInstance = 0;
HANDLE InstanceMutex = nullptr;
int StartLang = 0;
wchar_t ProgramFile[CMDLINE_NAME_MAX + 1];
wchar_t OptionsFile[CMDLINE_NAME_MAX + 1];
int TitlePicture = -1;
int FirstWndView = 0;
time_t StartTime = 0;
int EndeF = 1;
int ShutDownBegun = 0;
// Every module has started: only then has the shut-down options to write, a closing message in the
// language file's words and modules to free. A main window closed earlier (the session ends while the
// usage box or a start note is up) ends the program without them.
int ModulesUp = 0;

/** Frees the modules once, whichever of the shut-down and the start-up comes to it first. */
void EndModules() {
  if (!ModulesUp) return;
  ModulesUp = 0;
  FreeModules();
}

const wchar_t* DefaultOptionsName() { return IsViewer ? L"zorvview.ini" : L"zorv.ini"; }

//--- The step log: when the environment names a file (ZORV_STEPLOG), every start-up and shut-down step
//--- appends its name there, so that a run of the program shows its order from outside.

FILE* gStepLog = nullptr;
int gStepLogOpened = 0;

FILE* StepLog() {
  if (!gStepLogOpened) {
    gStepLogOpened = 1;
    const wchar_t* name = _wgetenv(L"ZORV_STEPLOG");
    if (name && name[0]) gStepLog = NuFOpen(name, L"ab");
  }
  return gStepLog;
}

void StepMark(const char* name) {
  if (FILE* f = StepLog()) {
    fprintf(f, "%s\n", name);
    fflush(f);
  }
}

/** A state line: run mode, trains and those out of their depots, the simulated clock, the layout's name. */
void StepState(const char* when) {
  FILE* f = StepLog();
  if (!f) return;
  int trains = 0, out = 0;
  for (ZugRec* t = GetZugList(); t; t = t->next, trains++)
    if (!(t->flags & ZF_IN_DEPOT)) out++;
  UhrState u;
  GetUhrState(&u);
  fprintf(f, "state %s run=%d trains=%d out=%d clock=%d:%02d:%02d:%02d.%02d layout=", when, GetRunMode(), trains, out,
          u.weekday, u.hour, u.minute, u.second, u.hundredths);
  // Names in the log are plain: other characters show as '?'.
  for (const wchar_t* c = GetCurNetFileName(); c && *c; c++) fputc(*c < 128 ? (char)*c : '?', f);
  fputc('\n', f);
  // Every hook the wiring table installs at start-up is still installed once the start is done.
  char unset[1000];
  if (!strcmp(when, "started")) fprintf(f, "state hooks unset=%s\n", UnsetStartHooks(unset, 1000) ? unset : "none");
  fflush(f);
}

void StepLogClose() {
  if (gStepLog) fclose(gStepLog);
  gStepLog = nullptr;
}

//--- Module start, in the fixed order. Each step answers 0 or its start error.

int StartColours() {
  SetDefColours();
  return 0;
}
/** The font settings' defaults and their fonts; the options read later replace them. */
int StartFonts() { return FontsInit(); }
int StartCpu() { return GetCpuClass() < 586 ? SE_CPU : 0; }
int StartClock() {
  StartTime = time(nullptr);
  return 0;
}
int StartMem() {
  MemInit();
  return 0;
}
int StartFile() { return FileInit() ? SE_FILE : 0; }
int StartText() { return TextInit() ? SE_TEXT : 0; }

/** A language file's load result as a start error: 1, 2, 3 give first, first + 1, first + 2; 4 gives 14. */
int LangStartError(int rc, int first) {
  if (rc == 0) return 0;
  if (rc == 4) return SE_TEXT;
  if (rc == 2) return first + 1;
  if (rc == 3) return first + 2;
  return first;  // 1, and every other failure to open it
}
int StartLng() { return LangStartError(LoadTextFile(L"zorv.lng", 1), SE_LNG_MISSING); }
int StartLnv() { return LangStartError(LoadTextFile(L"zorv.lnv", 0), SE_LNV_MISSING); }

/** The six edit-window slots, empty. */
int StartEditSlots() {
  InitEditSlots();
  return 0;
}

int StartHilfe() { return InitHilfe() ? 0 : SE_HELP; }

/**
 * The graphics: only running out of memory stops the start (25). A default vehicle set that cannot be
 * read has shown its report naming it; the program goes on with the other sets. A display of too few
 * colours is noted once the language files are read.
 */
int gGrafikStart = 0;
int StartGrafik() {
  gGrafikStart = GrafikInit();
  return gGrafikStart == GI_FATAL ? 20 + GI_FATAL : 0;
}
int LowColorNote() {
  if (gGrafikStart == GI_LOW_COLOR) NoteBox(96, 1520);
  return 0;
}

/** The pointers: no mouse is no start error, only a note once the language files are read. */
int gCursorStart = 0;
int StartCursor() {
  gCursorStart = InitCursor();
  return 0;
}
/** The event log's reactions at their defaults (log only), before the options may set them. */
int StartEventReactions() {
  ResetEventReactions();
  return 0;
}
int NoMouseNote() {
  if (gCursorStart == 2) NoteBox(99, 1540);
  return 0;
}

/**
 * The hot keys: every entry unset, then the defaults for what stayed unset (the options file's
 * stored bindings are set in between once it is read here).
 */
int StartHotKeys() {
  HotKeyClear();
  ApplyHotKeyDefaults();
  return 0;
}

/** The options file, read before the language files it names are loaded. */
int StartOptions() {
  FileModInit();
  return 0;
}
// The character equivalences load between the two, once the main language their messages speak is in.
int StartOptionLng() {
  LoadOptionLang(1, L"zorv.lng");
  return 0;
}
int StartOptionLnv() {
  LoadOptionLang(0, L"zorv.lnv");
  return 0;
}

/** The character equivalences: a missing or broken file has shown its note and is no start error. */
int StartCharTable() {
  LoadCharTable();
  return 0;
}

/** The layout in hand at start: a new layout's general settings. */
int StartLayoutDefaults() {
  NewLayoutDefaults();
  return 0;
}

int StartClipboard() {
  CopyInit();
  return 0;
}

template <int Id>
int StartMod() {
  return ModInit(Id);
}

/** The sound catalogue: its errors are shown while it is read and never stop the start. */
int StartSkf() {
  // The trains take their running sounds from a catalogue just read.
  if (LoadSkf() == 0) SetAllZugSounds(1);
  return 0;
}

typedef int (*StartStep)();
const StartStep kStartSteps[] = {
    StartColours,
    StartFonts,
    StartCpu,
    StartClock,
    StartMem,
    StartFile,
    StartText,
    StartLng,
    StartLnv,
    StartMod<MOD_NETZ>,
    StartGrafik,
    StartMod<MOD_ZUG>,
    StartMod<MOD_STRING>,
    StartMod<MOD_DEP>,
    StartMod<MOD_WEI>,
    StartMod<MOD_RP>,
    StartMod<MOD_SIG>,
    StartMod<MOD_TP>,
    StartMod<MOD_DWX>,
    StartEditSlots,
    StartHilfe,
    StartCursor,
    StartEventReactions,
    StartHotKeys,
    StartOptions,
    StartOptionLng,
    StartCharTable,
    StartOptionLnv,
    StartLayoutDefaults,
    LowColorNote,
    NoMouseNote,
    StartClipboard,
    StartMod<MOD_HST>,
    StartMod<MOD_LFST>,
    StartMod<MOD_LIN>,
    StartMod<MOD_INFO>,
    StartMod<MOD_LOG>,
    StartMod<MOD_PRELL>,
    AnimInit,
    StartMod<MOD_SOUNDP>,
    StartSkf,
};
// The steps' names for the step log, row by row.
const char* const kStartStepNames[] = {
    "colours", "fonts", "cpu", "start time", "memory", "file", "text", "zorv.lng", "zorv.lnv", "netz", "grafik",
    "zug", "string", "dep", "wei", "rp", "sig", "tp", "dwx", "edit slots", "hilfe", "cursor", "event reactions",
    "hot keys", "options",
    "option main language", "char table", "option second language", "layout defaults", "low colour note", "no mouse note", "copy", "hst", "lfst", "lin", "info",
    "log", "prell", "anim", "soundp", "skf",
};
static_assert(sizeof kStartStepNames / sizeof kStartStepNames[0] == sizeof kStartSteps / sizeof kStartSteps[0],
              "a name for every start step");

//--- Module exit, in the fixed order.

template <int Id>
void ExitMod() {
  ModExit(Id);
}

typedef void (*ExitStep)();
const ExitStep kExitSteps[] = {
    [] { HotKeyExit(); }, ExitMod<MOD_SOUNDP>, ExitMod<MOD_PRELL>, ExitMod<MOD_LOG>, ExitMod<MOD_NETZ>, FileExit,
    GrafikExit,  // the font handles go with the graphics
    ExitMod<MOD_ZUG>,    ExitMod<MOD_STRING>, ExitMod<MOD_DEP>, ExitMod<MOD_WEI>,  ExitMod<MOD_RP>,
    ExitMod<MOD_SIG>,    ExitMod<MOD_TP>,     ExitMod<MOD_DWX>, ExitHilfe,         ExitCursor,
    CopyExit,            ExitMod<MOD_HST>,    ExitMod<MOD_LFST>,
    ExitMod<MOD_LIN>,    ExitMod<MOD_INFO>,   ExitMod<MOD_EVENT>, AnimExit, TextExit,
    MemExit,
};
const char* const kExitStepNames[] = {
    "hot keys", "soundp", "prell", "log", "netz", "file", "grafik", "zug", "string", "dep", "wei", "rp", "sig",
    "tp", "dwx", "hilfe", "cursor", "copy", "hst", "lfst", "lin", "info", "event", "anim", "text", "memory",
};
static_assert(sizeof kExitStepNames / sizeof kExitStepNames[0] == sizeof kExitSteps / sizeof kExitSteps[0],
              "a name for every exit step");

/** Copies src into dst of cap characters, cut to fit. */
void CopyCut(wchar_t* dst, const wchar_t* src, int cap) {
  if (cap < 1) return;
  int n = 0;
  for (; src && src[n] && n < cap - 1; n++) dst[n] = src[n];
  dst[n] = 0;
}

/** Appends src to dst of cap characters, cut to fit. */
void AppendCut(wchar_t* dst, const wchar_t* src, int cap) {
  int n = (int)wcsnlen(dst, cap);
  if (n < cap) CopyCut(dst + n, src, cap - n);
}

/** Caption of the main window until the layout names it: the program name and the second-instance mark. */
void StartCaption(wchar_t* buf, int cap) {
  CopyCut(buf, L"ZORV", cap);
  if (SecondInstance) AppendCut(buf, L"(2)", cap);
}

/** Folder slots 2..6 from the current folder, slot 0 and the program name from the program file, slot 1 and the options name. */
void SetFolders(const wchar_t* cmdProgram, const wchar_t* ini) {
  wchar_t cwd[FILE_PATH_MAX] = L"";
  if (NuGetCwd(cwd, FILE_PATH_MAX)) {
    for (int slot : {3, 4, 5, 6, 2}) SetDirPath(slot, cwd);
  }
  // The program's own file, so that a start through the search path still finds its data files.
  wchar_t prog[FILE_PATH_MAX] = L"";
  wchar_t full[FILE_PATH_MAX] = L"";
  if (!NuGetModuleFileName(prog, FILE_PATH_MAX) || !NuFullPath(full, prog, FILE_PATH_MAX)) {
    if (!NuFullPath(full, cmdProgram, FILE_PATH_MAX)) CopyCut(full, cmdProgram, FILE_PATH_MAX);
  }
  wchar_t drive[FILE_PATH_MAX] = L"", dir[FILE_PATH_MAX] = L"", name[FILE_PATH_MAX] = L"", ext[FILE_PATH_MAX] = L"";
  if (full[0] && NuFnSplit(full, drive, dir, name, ext) >= 0) {
    if (ext[0] != L'.') CopyCut(ext, L".exe", FILE_PATH_MAX);
    wchar_t folder[FILE_PATH_MAX];
    CopyCut(folder, drive, FILE_PATH_MAX);
    AppendCut(folder, dir, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, folder);
    CopyCut(ProgramFile, name, CMDLINE_NAME_MAX + 1);
    AppendCut(ProgramFile, ext, CMDLINE_NAME_MAX + 1);
  }
  wchar_t progFolder[FILE_PATH_MAX], iniFolder[FILE_PATH_MAX];
  if (GetDirPath(DIR_PROGRAM, progFolder, FILE_PATH_MAX)) progFolder[0] = 0;
  SplitOptionsPath(ini, progFolder, DefaultOptionsName(), iniFolder, OptionsFile);
  SetDirPath(DIR_OPTIONS, iniFolder);
  SetIniFileName(OptionsFile);
}

}  // namespace

void LoadOptionLang(int main, const wchar_t* def) {
  wchar_t name[FILE_PATH_MAX] = L"";
  wcsncat(name, GetTextFileName(main), FILE_PATH_MAX - 1);
  // Loaded again also when it is the default loaded before the options: they may have set the code page that
  // a file without a byte-order mark is read in.
  if (LoadTextFile(name, main)) SetTextFileName(main, def);
}

//--- Program entry

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
  int code = WV_LATER;
  GetWinVersion(&code, nullptr);
  NuSetMode(code);
  if (code == WV_WIN32S) {
    NuMessageBox(nullptr, GetStartMsg(0, 1), GetStartMsg(0, 0), MB_ICONSTOP);
    return 0;
  }
  NuInit();
  if (!RegisterWndClasses(inst) || !StartUp(inst, show)) return 0;
  int rc = RunMessageLoop();
  ShutDown();  // normally done when the main window was destroyed
  return rc;
}

int RegisterWndClasses(HINSTANCE inst) {
  return RegisterStatusClass(inst) != 0 && RegisterEditClass(inst) != 0 && RegisterInfoBoxClass(inst) != 0 &&
         RegisterUhrClass(inst) != 0;
}

namespace {
/** Flips a display switch kept as get/set. */
void Flip(int (*get)(), void (*set)(int)) { set(get() ? 0 : 1); }
/** Flips bits of the train-label flags, keeping the line count. */
void FlipZugTxte(uint32_t bits) { SetZugTxte(GetZugTxte(nullptr) ^ bits, -1); }
}  // namespace

void InstallIndicatorCommands() {
  // The switches behind the indicator letters; the dispatcher shows the indicators after each.
  struct Row {
    int id;
    void (*run)();
    int redraw;  // `RedrawWindows` flags afterwards
  };
  static const Row kRows[] = {
      {534,
       [] {
         SetAnimSetting(GetAnimSetting() ? 0 : ANIM_ALL);
         RebuildAnim(6, -1, 0, 0, 0);
       },
       4},
      {535, [] {
         RasterGrid g;
         GetRasterGrid(&g);
         g.shown = !g.shown;
         SetRasterGrid(&g);
       }, 2},
      {536, [] {
         SetTagNachtOpt(GetTagNachtOpt() ^ TN_DAYNIGHT);
         CalcTagNacht();
       }, 4},
      {537, [] {
         Flip(GetSimDisplay, SetSimDisplay);
         Flip(GetSigBlink, SetSigBlink);
       }, 2},
      {538, [] { Flip(GetSymCatMode, SetSymCatMode); }, 0},
      {539, [] { BlockMode(2); }, 0},
      {540, [] { Flip(GetShowLwx, SetShowLwx); }, 4},
      {541, [] { Flip(GetShowTxte, SetShowTxte); }, 4},
      {544, [] { SetZugTxte(ZUGTXTE_STEP, -1); }, 4 | 8},
      {545, [] { FlipZugTxte(1); }, 4 | 8},
      {546, [] { FlipZugTxte(2); }, 4 | 8},
      {547, [] { FlipZugTxte(32); }, 4 | 8},
      {548, [] { Flip(GetHgrShown, SetHgrShown); }, 2},
      {549, [] { Flip(GetShowSigElemK, SetShowSigElemK); }, 4},
      {550, [] { Flip(GetInfoMarkersOn, SetInfoMarkersOn); }, 4},
      {551, [] { Flip(GetLogMarkersOn, SetLogMarkersOn); }, 4},
      {552, [] { Flip(GetSchotter, SetSchotter); }, 1 | 4},
      {553, [] { Flip(GetFwH2O, SetFwH2O); }, 4},
      {554, [] { Flip(GetFwBus, SetFwBus); }, 4},
      {555, [] { Flip(GetShowRangp, SetShowRangp); }, 4},
  };
  for (const Row& r : kRows) {
    SetCommandHandler(r.id, [](int id) {
      for (const Row& row : kRows) {
        if (row.id != id) continue;
        row.run();
        if (row.redraw) RedrawWindows(row.redraw);
      }
    });
  }
}

void InstallCommands() {
  InstallFileCommands(IsViewer);
  InstallMenuCommands();
  SetCommandHandler(384, [](int) { SetRunMode(0); });
  SetCommandHandler(556, [](int) { SoundOpt(SOUNDOPT_FLIP_ON, 0); });
  SetCommandHandler(399, [](int) { SaveIniNow(); });
  InstallIndicatorCommands();
}

int StartUp(HINSTANCE inst, int) {
  AppInstance = inst;
  StepMark("hooks");
  InstallLayerHooks();
  InstallCommands();
  // The mutex lives as long as the program runs: its existence marks every later start a second instance.
  StepMark("mutex");
  InstanceMutex = NuCreateMutex(FALSE, ZORV_MUTEX_NAME);
  SecondInstance = (InstanceMutex && NuGetLastError() == ERROR_ALREADY_EXISTS) ? 1 : 0;
  StepMark("common controls");
  SetIniSecondInstance(SecondInstance);
  NuInitCommonControls();
  StepMark("main window");
  wchar_t caption[32];
  StartCaption(caption, 32);
  if (!CreateStatusWindow(inst, caption)) return 0;
  // The pixel flag by the system; bitmaps stay on the memory-bitmap road until an option allows more.
  InitDevCaps(0);
  StepMark("language");
  StartLang = LangFromLangId(NuGetUserDefaultLangID());
  StepMark("key filter");
  if (InstallKeyFilter()) return 0;
  StepMark("workers");
  if (StartWorkers()) return 0;
  StepMark("tooltip");
  ToolTipWnd = NuCreateWindowEx(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, inst, nullptr);
  // The strip was sized before its tips had a window; a later resize registers them again.
  SetupFieldTips();

  wchar_t program[CMDLINE_NAME_MAX + 1], layout[CMDLINE_NAME_MAX + 1], ini[CMDLINE_NAME_MAX + 1];
  int view = 0;
  StepMark("command line");
  int flags = ParseCommandLine(program, layout, ini, &view, &TitlePicture);
  if (flags & CL_ERROR) return 0;
  FirstWndView = (flags & CL_VIEW) ? view : 0;
  StepMark("folders");
  SetFolders(program, (flags & CL_INI) ? ini : nullptr);

  StepMark("modules");
  int err = InitModules();
  if (err) {
    ShowStartError(err);
    return 0;
  }
  ModulesUp = 1;
  if (ShutDownBegun) {  // the main window was closed while a start note was up
    EndModules();
    return 0;
  }
  // The rest of the start-up is work like a command's: a close while its load or title screen asks waits for it.
  WorkScope work;
  // From here on every module stands: the pump may step the simulation.
  SetPumpOpen(1);
  StepMark("show main window");
  NuShowWindow(hMainWnd, SW_SHOWNORMAL);
  NuUpdateWindow(hMainWnd);
  if (!(flags & CL_NODEMO)) {
    StepMark("demo layout");
    BuildDemoLayout();
    StepMark("demo train");
    BuildDemoTrain();
    ClearModified();
  }
  if (flags & CL_FILE) {
    StepMark("open layout");
    wchar_t cwd[FILE_PATH_MAX];
    if (NuGetCwd(cwd, FILE_PATH_MAX)) SetDirPath(DIR_LAYOUTS, cwd);
    CmdOpen(layout);  // shows its own messages
    // The loaded trains point into the new tiles.
    NetzTilesChanged = 0;
    StampZugMarks(0);
  }
  if (flags & CL_STOP) {
    StepMark("stop");
    SetRunMode(1);
  }
  StepMark("edit window");
  CreateEditWnd(FirstWndView);
  if (!(flags & CL_NOTITLE)) {
    StepMark("title screen");
    if (ShowTitleScreen(TitlePicture)) {
      // Quit chosen there: no worker may step the simulation while the modules are freed.
      SetPumpOpen(0);
      StopWorkers();
      EndModules();
      return 0;
    }
    // A layout opened there: the loaded trains point into the new tiles, as after a menu command.
    if (NetzTilesChanged) {
      StampZugMarks(0);
      NetzTilesChanged = 0;
    }
  }
  StepState("started");
  return 1;
}

int ParseCommandLine(wchar_t* program, wchar_t* layout, wchar_t* ini, int* view, int* titlePic) {
  CmdLineArgs a;
  int flags = ParseCmdLine(NuGetCommandLine(), &a);
  if (a.lang >= 0) StartLang = a.lang;
  if (program) CopyCut(program, a.program, CMDLINE_NAME_MAX + 1);
  if (layout) CopyCut(layout, a.layout, CMDLINE_NAME_MAX + 1);
  if (ini) CopyCut(ini, a.ini, CMDLINE_NAME_MAX + 1);
  if (view) *view = a.view;
  if (titlePic) *titlePic = a.titlePic;
  if (flags & CL_ERROR) NuMessageBox(nullptr, GetStartMsg(StartLang, 8), GetStartMsg(StartLang, 7), MB_ICONSTOP);
  return flags;
}

int InitModules() {
  for (size_t i = 0; i < sizeof kStartSteps / sizeof kStartSteps[0]; i++) {
    StepMark(kStartStepNames[i]);
    int err = kStartSteps[i]();
    if (err) return err;
  }
  return 0;
}

void FreeModules() {
  for (size_t i = 0; i < sizeof kExitSteps / sizeof kExitSteps[0]; i++) {
    StepMark(kExitStepNames[i]);
    kExitSteps[i]();
  }
}

void StartErrorText(int code, int lang, wchar_t* caption, wchar_t* text, int cap) {
  swprintf(caption, cap, GetStartMsg(lang, 4), (unsigned)code);
  const wchar_t* file = nullptr;
  int entry = 9;
  switch (code) {
    case SE_LNG_MISSING: entry = 10, file = L"zorv.lng"; break;
    case SE_LNV_MISSING: entry = 10, file = L"zorv.lnv"; break;
    case SE_LNG_READ: case SE_LNG_FORMAT: entry = 11, file = L"zorv.lng"; break;
    case SE_LNV_READ: case SE_LNV_FORMAT: entry = 11, file = L"zorv.lnv"; break;
    case 24: entry = 11, file = L"zorv.fzg"; break;
    case SE_CPU: entry = 12; break;
  }
  CopyCut(text, GetStartMsg(lang, entry), cap);
  if (file) {
    AppendCut(text, L" ", cap);
    AppendCut(text, file, cap);
  }
  AppendCut(text, GetStartMsg(lang, 6), cap);
}

int ShowStartError(int code) {
  wchar_t caption[600], text[600];
  StartErrorText(code, StartLang, caption, text, 600);
  NuMessageBox(nullptr, text, caption, MB_ICONSTOP);
  FreeModules();
  return 1;
}

void ShutDown() {
  if (ShutDownBegun) return;
  ShutDownBegun = 1;
  StepState("closing");
  // A second instance writes nothing, and says so (note 211): the option changes made in it are not kept.
  if (ModulesUp && GetIniOnExit()) SaveIniNow();
  // No worker may step the simulation once the shut-down has begun.
  SetPumpOpen(0);
  StepMark("suspend workers");
  SuspendWorkers(0);
  StepMark("clock window");
  int x, y, h, w;
  UhrWndCtl(2, &x, &y, &h, &w);  // closed, its open state kept for the next start
  // The help windows close through the help control while the windows that own them still stand: destroyed
  // with their owner they would stay in the control's list, and its closing works on them afterwards.
  StepMark("help windows");
  ShowHilfe(6);
  StepMark("edit windows");
  for (int i = 0; i < 6; i++) CloseEditWnd(i);
  StepMark("tooltip");
  if (ToolTipWnd) NuDestroyWindow(ToolTipWnd);
  ToolTipWnd = nullptr;
  StepMark("key filter");
  RemoveKeyFilter();
  StepMark("stop workers");
  StopWorkers();
  // The options are written and the windows are gone: a start while the closing message waits for its OK is a
  // first instance, whose options are kept.
  if (InstanceMutex) NuCloseHandle(InstanceMutex);
  InstanceMutex = nullptr;
  StepMark("closing message");
  if (ModulesUp) ShowClosingMessage();
  StepMark("free modules");
  hMainDC = nullptr;  // the window's own DC goes with it: nothing paints the strip from here on
  EndModules();
  StepMark("nu exit");
  NuExit();
  hMainWnd = nullptr;
  StepMark("quit");
  StepLogClose();
  NuPostQuitMessage(0);
}

void ClosingMessageText(long long seconds, wchar_t* buf, int cap) {
  buf[0] = 0;
  // A session shorter than that (about 25 minutes) closes without its run time, in the viewer as in the editor.
  if (seconds >= 1504) {
    unsigned v[3] = {(unsigned)(seconds / 3600), (unsigned)(seconds / 60 % 60), (unsigned)(seconds % 60)};
    FormatUnsigned(buf, cap, GetText(1360), v, 3);
  }
  AppendCut(buf, GetText(1361), cap);
}

namespace {
HHOOK ClosingBoxHook = nullptr;

/**
 * Puts the closing message, as it is activated, above every window that is not itself always on top (the box's
 * own style asks for that, but not every system honours it).
 */
LRESULT CALLBACK ClosingBoxOnTop(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE) SetWindowPos((HWND)wp, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return CallNextHookEx(ClosingBoxHook, code, wp, lp);
}
}  // namespace

void ShowClosingMessage() {
  if (!EndeF) return;
  wchar_t text[1000];
  ClosingMessageText((long long)(time(nullptr) - StartTime), text, 1000);
  // No window of the program is left to own the box: it comes to the front and stays there, or it could wait
  // unseen behind other programs' windows while the process runs on.
  ClosingBoxHook = NuSetWindowsHookEx(WH_CBT, ClosingBoxOnTop, nullptr, GetCurrentThreadId());
  NuMessageBox(nullptr, text, GetText(1362), MB_TASKMODAL | MB_OK | MB_SETFOREGROUND | MB_TOPMOST);
  if (ClosingBoxHook) UnhookWindowsHookEx(ClosingBoxHook);
  ClosingBoxHook = nullptr;
}

void SetEndeF(int flag) { EndeF = flag ? 1 : 0; }
int GetEndeF() { return EndeF; }

int CpuClassOf(int architecture, unsigned processorType) {
  if (architecture != PROCESSOR_ARCHITECTURE_INTEL) return 1000;
  if (processorType == 386 || processorType == 486 || processorType == 586) return (int)processorType;
  return 686;
}

int GetCpuClass() {
  SYSTEM_INFO si;
  NuGetSystemInfo(&si);
  return CpuClassOf(si.wProcessorArchitecture, si.dwProcessorType);
}

void SplitOptionsPath(const wchar_t* given, const wchar_t* programFolder, const wchar_t* defName, wchar_t* folder,
                      wchar_t* name) {
  folder[0] = 0;
  CopyCut(name, defName, FILE_PATH_MAX);
  if (!given) return;
  wchar_t full[FILE_PATH_MAX] = L"";
  bool isFull = given[0] && NuFullPath(full, given, FILE_PATH_MAX);
  wchar_t drive[FILE_PATH_MAX] = L"", dir[FILE_PATH_MAX] = L"", base[FILE_PATH_MAX] = L"", ext[FILE_PATH_MAX] = L"";
  if (isFull && NuFnSplit(full, drive, dir, base, ext) >= 0) {
    CopyCut(folder, drive, FILE_PATH_MAX);
    AppendCut(folder, dir, FILE_PATH_MAX);
  } else {
    CopyCut(folder, programFolder, FILE_PATH_MAX);
    if (given[0]) NuFnSplit(given, nullptr, nullptr, base, ext);
  }
  if (base[0] || ext[0]) {
    CopyCut(name, base, FILE_PATH_MAX);
    AppendCut(name, ext, FILE_PATH_MAX);
  }
}

HINSTANCE GetAppInstance() { return AppInstance; }
int IsSecondInstance() { return SecondInstance; }
int GetStartLang() { return StartLang; }
HWND GetToolTipWnd() { return ToolTipWnd; }
const wchar_t* GetProgramFileName() { return ProgramFile; }
const wchar_t* GetOptionsFileName() { return OptionsFile; }
int GetTitlePicture() { return TitlePicture; }
int GetFirstWndView() { return FirstWndView; }
