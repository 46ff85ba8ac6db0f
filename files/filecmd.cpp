/** @file filecmd.cpp The file-menu commands: new, open, save with numbered backups, save as, autosave, exports. */
#include "files/filecmd.h"

#include <atomic>
#include <climits>
#include <cwchar>

#include "dialogs/dlg_netz.h"
#include "dialogs/dlg_opt.h"
#include "dialogs/eventdlg.h"
#include "files/addf.h"
#include "files/datafiles.h"
#include "files/exportopt.h"
#include "files/filedlg.h"
#include "files/genl.h"
#include "files/inifile.h"
#include "files/listexport.h"
#include "files/netfile.h"
#include "files/pixexport.h"
#include "graphics/farben.h"
#include "graphics/grafik.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/sig.h"
#include "platform/cursors.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/hookwire.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "ui/dialog.h"
#include "ui/infobox.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "objects/log.h"
#include "sim/event.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "views/blockmark.h"
#include "viewer/viewer.h"
#include "views/anim.h"
#include "views/poshist.h"
#include "views/redraw.h"

namespace {

const uint32_t TEXT_UNNAMED = 11060;

FileCmdHooks gHooks = {};
int gBackupCount = 10;
std::atomic<int> gAutoSaveCountdown{0};

// A save, its questions or its messages are open: the autosave must not start another one inside them.
int gSaveDepth = 0;
struct SaveGuard {
  SaveGuard() { gSaveDepth++; }
  ~SaveGuard() { gSaveDepth--; }
};

// The layout file the autosave wrote last (empty: none since this layout came): its numbered backups already hold
// the layout as the user left it, so a later autosave writes over it in place instead of turning them over again.
wchar_t gAutoWritten[FILE_PATH_MAX] = L"";
// The autosave's questions (the password first) were refused: it asks them no more for this layout, and saves
// nothing, until the user saves it or another layout comes.
int gAutoRefused = 0;
// The data file a save of this layout last noted as skipped (empty: none), and whether the save under way is an
// autosave: an autosave does not note the same file again, since its box, at every interval, would halt the
// running simulation each time over what the user has been told.
wchar_t gSkipNoted[FILE_PATH_MAX] = L"";
bool gAutosaving = false;

/** The user saved the layout: the file is the user's again, the questions answered. */
void UserSaved() {
  gAutoWritten[0] = 0;
  gAutoRefused = 0;
}

// The filter each file dialog showed last.
int gOpenFilter = 1, gSaveFilter = 1, gLangFilter = 1, gHelpFilter = 1, gListFilter = 1, gPixFilter = 1;
// The extension of the picture exported last; empty: "pcx".
wchar_t gPixExt[FILE_PATH_MAX] = L"";

void SuspendWorkers(int mode) {
  if (gHooks.suspendWorkers) gHooks.suspendWorkers(mode);
}

/** text, then the name in double quotes. */
void NameText(wchar_t* out, int cap, uint32_t textId, const wchar_t* name) {
  swprintf(out, cap, L"%ls%ls\"", GetText(textId), name ? name : L"");
}

/** Question msg whether to replace the file name; 1 yes. */
bool AskReplace(MsgNo msg, const wchar_t* name) {
  wchar_t text[FILE_PATH_MAX + 300];
  swprintf(text, sizeof text / sizeof text[0], L"%ls%ls%ls", GetText(11022), name, GetText(11023));
  return AskBox(msg, text, 0) == MSG_YES;
}

/**
 * Question 254 before Save as puts the layout's data files into a folder that holds other files under their names
 * (first: the first of them); 1 yes, replace them.
 */
bool AskReplaceDataFiles(const wchar_t* first) {
  wchar_t text[FILE_PATH_MAX + 800];
  swprintf(text, sizeof text / sizeof text[0], L"%ls: \"%ls\"\n\r%ls", GetText(11153), first, GetText(11154));
  return AskBox(254, text, 0) == MSG_YES;
}

/** The error box of an export's result 1..5 from the export's own messages (write, disk full, create, close, complete). */
void ShowExportResult(int rc, const MsgNo (&msgs)[5]) {
  static const uint32_t kTexts[5] = {11109, 11110, 11108, 11105, 11106};
  if (rc >= 1 && rc <= 5) ErrorBox(msgs[rc - 1], kTexts[rc - 1]);
}

//--- The messages of a load

struct ResultRow {
  int result;
  MsgNo msg;
  uint32_t text;
  int kind;  // 1 error, 2 note
};

const ResultRow kResults[] = {
    {1, 105, 11103, 1}, {2, 106, 11102, 1}, {3, 103, 11104, 1}, {4, 107, 11111, 1},  {5, 108, 11112, 1},
    {6, 104, 11132, 2}, {11, 148, 11102, 1}, {12, 149, 11105, 1}, {15, 109, 11131, 1},
    {17, 185, 11102, 1}, {18, 186, 11102, 1},
    // The old layout's tunnels could not be converted (out of memory). The data files' failure (16) shows the
    // loaders' own message instead.
    {14, 199, 11116, 1},
    // The password bytes between the chunks.
    {181, 177, 11100, 1}, {182, 117, 11101, 1}, {183, 118, 11113, 1},
};

/** A chunk's step base with the messages of its codes 3 and 4 (msg 0: none). */
struct ChunkRow {
  int base;
  MsgNo msg3, msg4;
  uint32_t text4;
};

const ChunkRow kChunks[] = {
    {20, 112, 0, 0},       {30, 115, 116, 8005},  {40, 121, 122, 11114}, {50, 126, 165, 8005},
    {60, 129, 150, 8005},  {70, 132, 155, 11115}, {80, 135, 160, 8005},  {90, 138, 172, 8005},
    {100, 141, 170, 8005}, {110, 144, 171, 8005}, {120, 147, 198, 8005}, {130, 153, 154, 8005},
    {140, 158, 159, 8005}, {150, 168, 169, 8005}, {160, 163, 164, 8005}, {170, 173, 174, 8005},
    {190, 179, 180, 8005}, {200, 181, 182, 8005}, {210, 183, 184, 8005}, {220, 178, 0, 0},
};

void ShowLoadResult(int result) {
  MsgNo msg;
  uint32_t text;
  switch (LoadResultMessage(result, &msg, &text)) {
    case 1: ErrorBox(msg, text); break;
    case 2: NoteBox(msg, text); break;
    default: break;
  }
}

/** The layouts folder, kept to be put back. */
struct Folder {
  wchar_t path[FILE_PATH_MAX];
  Folder() {
    if (GetDirPath(DIR_LAYOUTS, path, FILE_PATH_MAX)) path[0] = 0;
  }
  void Restore() const {
    if (path[0]) SetDirPath(DIR_LAYOUTS, path);
  }
};

//--- Numbered backups

/** The name of backup i of base: "%s.%03u.%s"; false when it does not fit. */
bool BackupName(const wchar_t* base, int i, wchar_t* out) {
  int n = swprintf(out, FILE_PATH_MAX, L"%ls.%03u.%ls", base, (unsigned)i, L"nt2");
  return n > 0 && n < FILE_PATH_MAX;
}

/**
 * Shifts the backups of name up by one and makes the layout file itself the newest backup: 0 done,
 * 1 the user declined to save after the layout file could not be renamed. *moved: the layout file is
 * now the newest backup.
 */
int ShiftBackups(const wchar_t* name, int count, bool* moved) {
  wchar_t base[FILE_PATH_MAX], from[FILE_PATH_MAX], to[FILE_PATH_MAX];
  wcscpy(base, name);
  PathCutExt(base);
  if (BackupName(base, count - 1, to) && FileDelete(to, DIR_LAYOUTS) == 2) ErrorBox(231, 11133);
  for (int i = count - 1; i >= 1; i--)
    if (BackupName(base, i - 1, from) && BackupName(base, i, to)) FileRename(from, to, DIR_LAYOUTS);
  if (!BackupName(base, 0, to) || FileRename(name, to, DIR_LAYOUTS) != 0)
    return MsgDialog(GetText(11135), GetText(11134), 232, MSG_QUESTION | 2 | MSG_NO_NUMBER) == MSG_YES ? 0 : 1;
  *moved = true;
  return 0;
}

/** Puts the newest backup back in the place of name, which a failed save left without its file; 0 done. */
int UnshiftLayoutFile(const wchar_t* name) {
  wchar_t base[FILE_PATH_MAX], from[FILE_PATH_MAX];
  wcscpy(base, name);
  PathCutExt(base);
  return BackupName(base, 0, from) ? FileRename(from, name, DIR_LAYOUTS) : 1;
}

/**
 * The save with backups: the new file is complete beside the layout before any backup moves, so a
 * failing save (write error, full disk, a data file that cannot be read) leaves every copy as it was.
 */
int SaveWithBackups(const wchar_t* name, int count) {
  wchar_t target[FILE_PATH_MAX], temp[FILE_PATH_MAX];
  if (BuildFilePath(DIR_LAYOUTS, name, target, FILE_PATH_MAX)) return SaveNetFile(DIR_LAYOUTS);
  const int fd = FileCreateTemp(target, temp);
  if (fd < 0) {
    ErrorBox(242, 11108);
    return 1;
  }
  NuClose(fd);
  const int wasModified = IsModified();
  if (SaveNetFileTo(DIR_LAYOUTS, temp, DIR_NONE)) {
    FileDelete(temp, DIR_NONE);
    return 1;
  }
  // Nothing to keep when the layout file is gone (its first save under this name, or deleted meanwhile).
  bool moved = false;
  int rc = count >= 1 && FileExists(name, DIR_LAYOUTS) ? ShiftBackups(name, count, &moved) : 0;
  bool keepTemp = false;
  if (!rc && FileReplace(temp, target)) {
    ErrorBox(242, 11108);
    rc = 1;
    // The layout file went to the newest backup: it comes back under its name. Should that fail too, the
    // finished save stays beside it rather than leave the layout only in a backup.
    if (moved && UnshiftLayoutFile(name)) keepTemp = true;
  }
  if (rc) {
    if (!keepTemp) FileDelete(temp, DIR_NONE);
    if (wasModified) SetModified();  // not saved after all
  }
  return rc;
}

//--- The event-log question (template 3)

const int ASK_EVENTS_DLG = 3;

#pragma pack(push, 1)
struct EventAskDesc {
  DlgCaptionItem caption;
  DlgTextIdItem text;
  DlgTextIdItem goOn;
  DlgTextIdItem show;
  DlgByteItem help, cancel, end;
};
#pragma pack(pop)

/** 120 go on, 121 show the event log, else cancel. */
int AskEvents() {
  wchar_t caption[MSG_TITLE_CAP];
  swprintf(caption, MSG_TITLE_CAP, L"%ls %ls%d", GetText(8010), GetText(8040), 298);
  EventAskDesc d = {};
  d.caption.type = DLG_CAPTION_STR;
  d.caption.text = caption;
  d.caption.help = 50298;
  d.caption.focus = -1;
  d.text = {DLG_STATIC_ID, 0, 190, 11241};
  d.goOn = {DLG_TEXT_ON, 0, 120, 11242};
  d.show = {DLG_TEXT_ON, 0, 121, 11243};
  d.help.type = DLG_HELP;
  d.cancel.type = DLG_CANCEL;
  d.end.type = DLG_END;
  HWND owner = DlgOwnerWnd(1);
  return RunDialog(owner ? owner : NuGetDesktopWindow(), ASK_EVENTS_DLG, DlgF_Einfach, reinterpret_cast<DlgDesc*>(&d));
}

}  // namespace

void FileCmdSuspendWorkers(int mode) { SuspendWorkers(mode); }

//--- Commands

int IsNetUnnamed() {
  const wchar_t* name = GetCurNetFileName();
  const wchar_t* p = name;
  while (*p == L' ') p++;
  // Told by the flag, not only by the text: after another language file is loaded the text differs, and a
  // save would write a file named after the old language's word.
  return !*p || NetFileUnnamedFlag() || StrCmpEx(name, GetText(TEXT_UNNAMED), SCMP_NOCASE | SCMP_SKIPBLANKS) == 0;
}

namespace {

/** `AskSaveChanges`; keepOnNo leaves a declined layout marked as modified. */
int AskSave(bool keepOnNo) {
  SaveGuard guard;
  if (GetEventCount() >= 1) {
    int rc = AskEvents();
    if (rc == 121) {
      ShowEventList();
      return 0;
    }
    if (rc != 120) return 0;
  }
  if (!IsModified()) return 1;
  if (IsViewer) {
    // The viewer stores no layout, so there is nothing to save and nothing to lose.
    ClearModified();
    return 1;
  }
  wchar_t text[FILE_PATH_MAX + 300];
  swprintf(text, sizeof text / sizeof text[0], L"%ls\n\r(\"%ls\")", GetText(11240), GetCurNetFileName());
  switch (AskBox(299, text, 0)) {
    case MSG_YES:
      if (CmdSave()) return 0;
      ClearModified();
      return 1;
    case MSG_NO:
      if (!keepOnNo) ClearModified();
      return 1;
    default: return 0;
  }
}

}  // namespace

int AskSaveChanges() { return AskSave(false); }

int AskSaveAtSessionEnd() { return AskSave(true); }

void PutNewLayout() {
  PosHistClear();
  EndFollowZug();
  NewLayoutDefaults();
  // The modules clear in their one fixed order; the flag, the trains' hook and the animation touch none of them.
  SetNetDamaged(0);
  ModClearAll();  // the old raster's tile memory stays kept for the next load (exit frees it)
  // The clear took every vehicle set; a new layout starts with the default sets, as the program's start does.
  LoadDefaultFzgSaetze();
  ZugNopHook();
  ResetAnim();
  for (int table = 1; table <= 3; table++) LoadDataFiles(table, 1);
  CalcTagNacht();
  RedrawWindows(3);
}

void CmdNew() {
  if (!AskSaveChanges()) return;
  // The log file's closing lines name the layout it was written for and its simulated time: they are
  // written before the new layout's defaults replace both.
  StopLogFile();
  PutNewLayout();
  EditNetzParam();
}

void CmdOpen(const wchar_t* name) {
  const int trace = TraceLevel(-1);
  const Folder before;
  wchar_t chosen[FILE_PATH_MAX];
  if (FileDialog(11200, 11201, 42001, 11203, &gOpenFilter, L"nt3", chosen, nullptr, name, DIR_LAYOUTS, DateiOptButton, 0,
                 0) != 2)
    return;
  if (!FileExists(chosen, DIR_LAYOUTS)) {
    wchar_t text[FILE_PATH_MAX + 300];
    NameText(text, sizeof text / sizeof text[0], 11107, chosen);
    ErrorBoxText(101, text);
    before.Restore();  // the layout in hand lives in the old folder: its next save must go there
    return;
  }
  // The save question comes once the file is chosen, so that cancelling the choice asks nothing. It saves into the
  // folder of the layout in hand, not the one just chosen.
  const Folder picked;
  before.Restore();
  if (!AskSaveChanges()) return;
  picked.Restore();

  SetCursorMode(42);
  const int wasRunning = SwapRunFlag(0);
  SuspendWorkers(0);
  ClearEditWnds();
  if (trace > 0) Trace(nullptr);
  int tunnels = 0, trains = 0;
  const int rc = DoLoadNetFile(chosen, trace, &tunnels, &trains);
  const bool loaded = rc == 0 || rc == 6;
  // A failed load leaves the layout in hand as it was, its name, modified and damaged flags included:
  // a layout the user did not save must not be dropped without the question.
  if (!loaded) before.Restore();
  else ClearModified();
  SetCursorMode(43);
  if (rc != 0) InfoBoxClose();
  ClearEditWnds();
  SuspendWorkers(1);
  if (loaded && !IsViewer) {
    int interval = 0;
    GetAutoSave(&interval);
    SetAutoSaveCountdown(interval);
  }
  if (tunnels > 0 || trains > 0) {
    SetRunMode(1);
    wchar_t text[600];
    swprintf(text, 600, L"%ls %i  %ls %i\n\r%ls", GetText(11147), tunnels, GetText(11148), trains, GetText(11149));
    NoteBoxText(296, text);
  } else if (wasRunning) {
    SetRunMode(2);
  }
  ShowLoadResult(rc);
  SigBlinkReset();
  if (CalcTagNacht() && rc <= 0) RedrawWindows(4);
  if (rc > 0) RedrawWindows(3);
}

namespace {

/**
 * Saves the named layout under its name with the numbered backups: 0 saved, 1 not saved, 3 refused at the
 * questions before the save. An autosave turns the backups over only when the layout file is not its own.
 */
int SaveUnderName(bool autosave) {
  SaveGuard guard;
  if (CheckNetSave()) return 3;
  const wchar_t* name = GetCurNetFileName();
  const int count = gBackupCount;
  if (count >= 1) {
    if (wcslen(name) + 4 >= 261) {
      NoteBox(230, 11126);
    } else {
      const bool own = autosave && StrCmpEx(gAutoWritten, name, SCMP_NOCASE) == 0;
      return SaveWithBackups(name, own ? 0 : count);
    }
  }
  return SaveNetFile(DIR_LAYOUTS);
}

}  // namespace

int CmdSave() {
  if (IsNetUnnamed()) return CmdSaveAs();
  const int rc = SaveUnderName(false) ? 1 : 0;
  if (!rc) UserSaved();
  return rc;
}

int CmdSaveAs() {
  SaveGuard guard;
  if (CheckNetSave()) return 1;
  // The data files to embed lie beside the layout in hand, in the folder it came from; the dialog may
  // move the layouts folder elsewhere.
  const Folder before;
  wchar_t chosen[FILE_PATH_MAX];
  int exists = 0;
  if (FileDialog(11220, 11021, 42002, 11223, &gSaveFilter, L"nt3", chosen, &exists, nullptr, DIR_LAYOUTS, DateiOptButton,
                 0, 1) != 2)
    return 1;
  if (exists && !AskReplace(253, chosen)) {
    before.Restore();  // not saved there: a later Save must not write into the folder only looked at
    return 1;
  }
  const Folder picked;
  const bool moved = _wcsicmp(before.path, picked.path) != 0;
  // A layout that carries its data files puts them beside it in its new folder (below). Files of other contents under
  // their names there stay with extraction mode 2, as opening it there would keep them: the layout would go on showing
  // its own files and carry those from its next save on. So they are replaced only when the user agrees; else the
  // layout is not saved there.
  bool replaceThere = OptAddOnList(0) == 1;
  if (moved && !replaceThere && NetEmbedFiles(0)) {
    wchar_t first[FILE_PATH_MAX];
    before.Restore();
    if (FindAddfConflicts(DIR_LAYOUTS, picked.path, first) > 0) {
      if (!AskReplaceDataFiles(first)) return 1;
      replaceThere = true;
    }
    picked.Restore();
  }
  SetCurNetFileName(chosen);
  RefreshWndTitles(-1);
  wchar_t path[FILE_PATH_MAX];
  const bool built = BuildFilePath(DIR_LAYOUTS, chosen, path, FILE_PATH_MAX) == 0;
  if (gHooks.addRecentFile && built) gHooks.addRecentFile(path);
  int rc;
  if (built) {
    // Written to its full path in the chosen folder, while the layouts folder names the old one for the
    // data files the save embeds.
    before.Restore();
    rc = SaveNetFileTo(DIR_LAYOUTS, path, DIR_NONE);
    // A layout that carries its data files keeps them beside it in its new folder, as opening it there would
    // put them: later saves, the autosave and the graphic editor work in that folder.
    if (rc == 0 && moved) CopyAddfFiles(DIR_LAYOUTS, picked.path, replaceThere);
    picked.Restore();
  } else {
    rc = SaveNetFile(DIR_LAYOUTS);
  }
  if (rc == 0) {
    UserSaved();
    return 0;
  }
  SetNetFileUnnamed();
  RefreshWndTitles(-1);
  return 1;
}

void CmdExportLists() {
  wchar_t chosen[FILE_PATH_MAX];
  int exists = 0;
  if (FileDialog(11260, 11021, 42003, 11263, &gListFilter, L"dat", chosen, &exists, nullptr, DIR_DATA, CmdListExportOpt,
                 0, 1) != 2)
    return;
  if (exists && !AskReplace(201, chosen)) return;
  SetCursorMode(42);
  const int rc = ExportLists(chosen);  // closes its own progress box
  SetCursorMode(43);
  static const MsgNo kMsgs[5] = {204, 205, 202, 208, 209};
  ShowExportResult(rc, kMsgs);
}

void CmdExportPicture() {
  if (NetzIsEmpty()) return;
  if (!gPixExt[0]) wcscpy(gPixExt, L"pcx");
  const int block = BlockMode(3) == 1 ? 1 : 0;
  wchar_t chosen[FILE_PATH_MAX];
  int exists = 0;
  if (FileDialog(block ? 11281 : 11280, 11021, 42004, 11283, &gPixFilter, gPixExt, chosen, &exists, nullptr,
                 DIR_PICTURES, [](HWND dlg) { CmdPixExportOpt(dlg); }, 0, 1) != 2)
    return;
  if (exists && !AskReplace(221, chosen)) return;
  SetCursorMode(42);
  if (block) BlockMode(4);  // the frame must not show in the picture
  const wchar_t* dot = wcsrchr(chosen, L'.');
  wcscpy(gPixExt, dot ? dot + 1 : L"");
  const int rc = StrCmpEx(gPixExt, L"bmp", SCMP_NOCASE) == 0 ? ExportBmp(chosen, block) : ExportPcx(chosen, block);
  if (block) BlockMode(5);
  SetCursorMode(43);
  static const MsgNo kMsgs[5] = {224, 225, 222, 228, 229};
  ShowExportResult(rc, kMsgs);
}

void CmdLanguageFile(int main) {
  wchar_t chosen[FILE_PATH_MAX];
  if (FileDialog(main ? 11420 : 11430, 11421, main ? 42020 : 42021, main ? 11422 : 11432, &gLangFilter,
                 main ? L"lng" : L"lnv", chosen, nullptr, nullptr, DIR_PROGRAM, nullptr, 190, 0) != 2)
    return;
  switch (LoadTextFile(chosen, main)) {
    case 0:
      RefreshWndTitles(-1);
      if (gHooks.refreshMenus) gHooks.refreshMenus();
      RedrawWindows(3);
      break;
    case 1:
    case 2: ErrorBox(193, 11136); break;
    case 3: ErrorBox(194, 11137); break;
    default: ErrorBox(195, 8005); break;
  }
}

void CmdHelpFile() {
  wchar_t chosen[FILE_PATH_MAX];
  int exists = 0;
  if (FileDialog(11460, 11461, 42006, 11462, &gHelpFilter, L"chm", chosen, &exists, nullptr, DIR_PROGRAM, nullptr, 191,
                 0) != 2)
    return;
  if (exists && SetHilfeName(chosen) == 0) {
    ShowHilfe(6);  // the help windows close; the next request opens the new file
  } else {
    NoteBox(197, 11138);
  }
}

int ViewerCmdSave() {
  NoteBox(233, 8008);
  return 0;
}
int ViewerCmdSaveAs() { return ViewerCmdSave(); }

int GetBackupCount() { return gBackupCount; }
int SetBackupCount(int n) {
  if (n < 0 || n > 1000) return 1;
  gBackupCount = n;
  return 0;
}

//--- Autosave

int GetAutoSaveCountdown() { return gAutoSaveCountdown.load(); }
void SetAutoSaveCountdown(int seconds) { gAutoSaveCountdown.store(seconds); }

void AutoSaveSecond(int simulated) {
  if (IsViewer) return;  // no autosave, so no seconds to count
  if (((GetAutoSave(nullptr) & 2) != 0) != (simulated != 0)) return;
  int v = gAutoSaveCountdown.load();
  while (v > INT_MIN && !gAutoSaveCountdown.compare_exchange_weak(v, v - 1)) {
  }
}

int AutoSaveStep() {
  int interval = 0;
  const int opts = GetAutoSave(&interval);
  if (interval == 0 || IsViewer) return 1;
  // A save or its question is open: try again at a later step, never inside it.
  if (gSaveDepth > 0) return 1;
  SetAutoSaveCountdown(interval);
  if ((opts & 1) && !IsModified()) return 1;
  if (IsNetUnnamed() || gAutoRefused) return 1;
  struct Autosaving {
    Autosaving() { gAutosaving = true; }
    ~Autosaving() { gAutosaving = false; }
  } autosaving;
  switch (SaveUnderName(true)) {
    case 0:
      wcsncpy(gAutoWritten, GetCurNetFileName(), FILE_PATH_MAX - 1);
      gAutoWritten[FILE_PATH_MAX - 1] = 0;
      return 0;
    case 3: gAutoRefused = 1; return 2;
    default: return 2;
  }
}

void ForgetAutoSaves() {
  UserSaved();
  gSkipNoted[0] = 0;
}

bool NoteSkippedFile(const wchar_t* name) {
  const bool told = gAutosaving && StrCmpEx(gSkipNoted, name, SCMP_NOCASE) == 0;
  wcsncpy(gSkipNoted, name, FILE_PATH_MAX - 1);
  gSkipNoted[FILE_PATH_MAX - 1] = 0;
  return !told;
}

int LoadResultMessage(int result, MsgNo* msg, uint32_t* text) {
  MsgNo m = 0;
  uint32_t t = 0;
  int kind = 0;
  for (const ResultRow& r : kResults)
    if (r.result == result) m = r.msg, t = r.text, kind = r.kind;
  if (!kind && result >= 20) {
    for (const ChunkRow& c : kChunks) {
      if (result < c.base + 1 || result > c.base + 4) continue;
      switch (result - c.base) {
        case 1: m = 110, t = 11100; break;
        case 2: m = 111, t = 11101; break;
        case 3: m = c.msg3, t = 11113; break;
        default: m = c.msg4, t = c.text4; break;
      }
      kind = m ? 1 : 0;
    }
  }
  if (msg) *msg = m;
  if (text) *text = t;
  return kind;
}

void SetFileCmdHooks(const FileCmdHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : FileCmdHooks{};
}
