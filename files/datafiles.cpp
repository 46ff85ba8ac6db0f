/**
 * @file datafiles.cpp The four data-file tables of a layout, their list commands and the loading of
 * the files they name. Names come from layout files and are not trusted: every file is reached through
 * the layouts folder's path builder, and a name that would leave the folder loads nothing.
 */
#include "files/datafiles.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/dlg_datafiles.h"
#include "files/filedlg.h"
#include "graphics/fzg.h"
#include "graphics/userbank.h"
#include "network/netver.h"
#include "network/sig.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "network/edflags.h"
#include "views/anim.h"
#include "views/redraw.h"

namespace {

typedef wchar_t Name[DF_NAME_MAX + 1];

Name gUserSym[DF_USERSYM_COUNT];
Name gUserElem[DF_USERELEM_COUNT];
Name gGrSym[DF_GRSYM_COUNT];
Name gFzgSet[DF_FZGSET_COUNT];

int Get(Name* table, int count, int n, wchar_t* buf) {
  if (n < 1 || n > count) return 1;
  if (buf) wcscpy(buf, table[n - 1]);
  return 0;
}

int Set(Name* table, int count, int n, const wchar_t* name) {
  if (n < 1 || n > count) return 1;
  if (!name) name = L"";
  size_t len = wcsnlen(name, DF_NAME_MAX + 1);
  if (len > (size_t)DF_NAME_MAX) return 1;
  wmemcpy(table[n - 1], name, len);
  table[n - 1][len] = 0;
  return 0;
}

/** Number 1..count of the first entry equal to name ignoring case; -1 none. */
int Find(Name* table, int count, const wchar_t* name) {
  // An empty entry names no file: an empty name finds none rather than the first free entry.
  if (!name || !name[0]) return -1;
  for (int i = 0; i < count; i++)
    if (_wcsicmp(table[i], name) == 0) return i + 1;
  return -1;
}

//--- Loading

DataFileLoaderFn gLoader = nullptr;
DataFileNoteFn gNoteHook = nullptr;
int gNotesOn = 1;  // button 120 of a note switches them off for the rest of the run

int RealLoader(int table, int n, const wchar_t* name) {
  switch (table) {
    case 1: return LoadUserBank(n, name);
    case 2: return LoadUserElemSet(n, name);
    case 3: return LoadGrSymSet(n, name);
    default: return UB_BAD_NUMBER;
  }
}

/** What a loader's own result means here. */
enum Outcome { LOADED, MISSING, DEFECTIVE, NO_MEMORY };

Outcome OutcomeOf(int rc) {
  switch (rc) {
    case UB_MISSING: return MISSING;
    case UB_OUT_OF_MEMORY: return NO_MEMORY;
    // A file of the wrong form for its table, or one the reader could not take, is as unusable as a damaged
    // one: the user is told, rather than finding its symbols missing without a word.
    case UB_BAD_FILE:
    case UB_READER_BUSY:
    case UB_NOT_UZ1: return DEFECTIVE;
    default: return LOADED;  // also a bad number: nothing to report about the file
  }
}

#pragma pack(push, 1)
struct NoteDesc {
  DlgCaptionItem caption;
  DlgTextIdItem text;
  DlgTextStrItem file;
  DlgByteItem ok;
  DlgTextIdItem silence;
  DlgByteItem help, end;
};
#pragma pack(pop)

/** The note on a data file (template 175); 1 when the user asked for no further notes. */
int ShowDataFileNote(MsgNo number, uint32_t textId, const wchar_t* name) {
  const int kNoteTemplate = 175;
  wchar_t title[MSG_TITLE_CAP];
  MsgTitle(GetText(8020), number, 0, title, MSG_TITLE_CAP);
  std::wstring quoted = L"\"" + std::wstring(name) + L"\"";
  NoteDesc d = {};
  d.caption.type = DLG_CAPTION_STR;
  d.caption.text = title;
  d.caption.help = MsgHelpId(number);
  d.caption.focus = -1;
  d.text = {DLG_STATIC_ID, 0, 190, (uint16_t)textId};
  d.file.type = DLG_STATIC_STR;
  d.file.control = 191;
  d.file.text = quoted.c_str();
  d.ok.type = DLG_OK;
  d.silence = {DLG_TEXT_ON, 0, 120, 8106};
  d.help.type = DLG_HELP;
  d.end.type = DLG_END;
  return RunDialog(nullptr, kNoteTemplate, DlgF_Einfach, reinterpret_cast<DlgDesc*>(&d)) == 120 ? 1 : 0;
}

void Note(MsgNo number, uint32_t textId, const wchar_t* name) {
  const int silenced = gNoteHook ? gNoteHook(number, textId, name) : ShowDataFileNote(number, textId, name);
  if (silenced) gNotesOn = 0;
}

/** Table 1..3 with its entry count and first number (banks are loaded by index 0..109). */
struct LoadTable {
  Name* names;
  int count, first;
};
const LoadTable kLoadTables[] = {
    {gUserSym, DF_USERSYM_COUNT, 0},
    {gUserElem, DF_USERELEM_COUNT, 1},
    {gGrSym, DF_GRSYM_COUNT, 1},
};

//--- Files of layouts from before the tables

/** 1 when the layout's name with the extension opens as a text-headed file (up to its 0x1A). */
int OldCompanionOpens(const wchar_t* netName, const wchar_t* ext, wchar_t* name) {
  wcsncpy(name, netName, FILE_PATH_MAX - 1);
  name[FILE_PATH_MAX - 1] = 0;
  PathCutExt(name);
  if (PathAddExt(name, ext) || wcslen(name) > (size_t)DF_NAME_MAX) {
    name[0] = 0;
    return 0;
  }
  if (FileOpenRead(name, FR_SKIP_TO_EOF_MARK, DIR_LAYOUTS)) return 0;
  FileCloseRead();
  return 1;
}

void DeriveOldDataFiles(const wchar_t* netName) {
  if (!netName || !netName[0]) return;
  wchar_t name[FILE_PATH_MAX], ufg[FILE_PATH_MAX];
  if (OldCompanionOpens(netName, L"uzg", name)) SetUserSymFile(1, name);
  // A name file of the vehicle set makes it count, even before the set's own file exists.
  const int uzz = OldCompanionOpens(netName, L"uzz", name);
  const int ufgOpens = OldCompanionOpens(netName, L"ufg", ufg);
  if ((uzz || ufgOpens) && ufg[0]) SetFzgSetFile(1, ufg);
}

//--- The list commands

struct ListKind {
  Name* names;
  int count;
  const wchar_t* ext;  // added to a chosen name without one
  int templ;
  uint32_t caption;
  uint16_t help;
  uint32_t text190;
  int chooser;  // the kind of `ChooseDataFile`
  int width;    // row characters
  struct {
    uint16_t control, text;
  } statics[3];
};

enum ListKindNo { LK_USERSYM, LK_FZGSET, LK_USERELEM, LK_GRSYM };
const uint16_t kUserSymHelp = 42015, kFzgSetHelp = 42017, kUserElemHelp = 42022, kGrSymHelp = 42023;
const ListKind kListKinds[] = {
    {gUserSym, DF_USERSYM_COUNT, L"uzg", 140, 11690, kUserSymHelp, 11691, 0, DATAROW_CHARS, {}},
    {gFzgSet, DF_FZGSET_COUNT, L"nfz", 142, 11720, kFzgSetHelp, 11721, 1, DATAROW_CHARS - 1, {{199, 11731}, {200, 11732}}},
    {gUserElem, DF_USERELEM_COUNT, L"uz1", 141, 11650, kUserElemHelp, 11651, 2, DATAROW_CHARS,
     {{200, 11655}, {201, 11656}, {202, 11657}}},
    {gGrSym, DF_GRSYM_COUNT, L"uzg", 140, 11880, kGrSymHelp, 11881, 3, DATAROW_CHARS, {}},
};

DataListRunFn gRunList = nullptr;

void RowLabel(int kind, int i, wchar_t* label, int cap) {
  if (kind == LK_FZGSET) {
    swprintf(label, cap, L"%2u: ", (unsigned)i);
  } else if (kind == LK_USERELEM) {
    const wchar_t* group = GetText(11655 + i / 20);
    swprintf(label, cap, L"%lc%2u: ", group && group[0] ? group[0] : L' ', (unsigned)(i % 20));
  } else {
    swprintf(label, cap, L"%3d: ", i);
  }
}

void PutRow(int kind, wchar_t* row, int i, const wchar_t* name) {
  wchar_t label[16];
  RowLabel(kind, i, label, 16);
  const int has = name && name[0];
  MakeDataRow(row, kListKinds[kind].width, label, i, has, has ? name : GetText(11730));
}

void Append(std::vector<uint8_t>* d, const void* item, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(item);
  d->insert(d->end(), p, p + size);
}

std::vector<uint8_t> ListDesc(const ListKind& k, wchar_t* rows, size_t units) {
  std::vector<uint8_t> d;
  DlgCaptionItem cap = {};
  cap.type = DLG_CAPTION_ID;
  cap.textId = k.caption;
  cap.help = k.help;
  cap.focus = DATALIST_LIST;
  Append(&d, &cap, sizeof cap);
  DlgTextIdItem t190 = {DLG_STATIC_ID, 0, 190, (uint16_t)k.text190};
  Append(&d, &t190, sizeof t190);
  DlgListItem list = {};
  list.type = DLG_LIST;
  list.control = DATALIST_LIST;
  list.list = rows;
  list.unused = (uint32_t)units;
  list.selection = GetDateiListeRow();
  Append(&d, &list, sizeof list);
  const DlgTextIdItem choose = {DLG_TEXT_ON, 0, DATALIST_CHOOSE, 11722}, remove = {DLG_TEXT_ON, 0, DATALIST_REMOVE, 11723};
  Append(&d, &choose, sizeof choose);
  Append(&d, &remove, sizeof remove);
  for (const auto& s : k.statics) {
    if (!s.control) continue;
    const DlgTextIdItem st = {DLG_STATIC_ID, 0, s.control, s.text};
    Append(&d, &st, sizeof st);
  }
  for (uint8_t type : {DLG_OK, DLG_HELP, DLG_CANCEL, DLG_END}) d.push_back(type);
  return d;
}

/** Equal as table names: letter case and leading blanks do not count. */
bool SameName(const wchar_t* a, const wchar_t* b) {
  while (*a == L' ') a++;
  while (*b == L' ') b++;
  return _wcsicmp(a, b) == 0;
}

/** The table takes the rows' names; only real changes mark the layout modified. */
void ApplyRows(int kind, const wchar_t* rows) {
  const ListKind& k = kListKinds[kind];
  for (int i = 0; i < k.count; i++) {
    const wchar_t* row = rows + (size_t)i * (k.width + 1);
    wchar_t name[DF_NAME_MAX + 1] = L"";
    if (DataRowFlag(row)) ReduceDataFileName(DataRowName(row), k.ext, name);
    if (SameName(name, k.names[i])) continue;
    if (kind == LK_FZGSET && k.names[i][0]) {
      // The sets loaded from the old file go before the entry names another.
      for (uint32_t j = 0; j < 10; j++) UnloadFzgSatz(FZG_USER_SET | (((uint32_t)i * 10 + j) * 16), 1);
    }
    wcscpy(k.names[i], name);
    SetModified();
  }
}

void AfterApply(int kind) {
  const int kRedrawAll = 1 | 2;
  switch (kind) {
    case LK_USERSYM:
      LoadDataFiles(1, 0);
      LoadAnim(1);
      RedrawWindows(kRedrawAll);
      break;
    case LK_USERELEM:
      LoadDataFiles(2, 0);
      SigBlinkReset();
      RedrawWindows(kRedrawAll);
      break;
    case LK_GRSYM:
      LoadDataFiles(3, 0);
      RedrawWindows(kRedrawAll);
      break;
    default:
      break;  // vehicle sets are loaded with the layout's vehicle graphics
  }
}

/** The shared list command: 0 the table took the dialog's rows, 1 cancelled. */
int RunDataList(int kind) {
  const ListKind& k = kListKinds[kind];
  const size_t rowUnits = (size_t)k.width + 1;
  std::vector<wchar_t> rows((size_t)k.count * rowUnits + 1, 0);
  for (int i = 0; i < k.count; i++) PutRow(kind, &rows[(size_t)i * rowUnits], i, k.names[i]);
  for (;;) {
    std::vector<uint8_t> desc = ListDesc(k, rows.data(), rows.size());
    const int r = gRunList ? gRunList(k.templ, desc.data())
                           : RunDialog(nullptr, k.templ, DlgF_DateiListe, desc.data());
    if (r == 2) break;
    if (r != DATALIST_CHOOSE && r != DATALIST_REMOVE) return 1;  // Cancel, or the dialog did not run
    const int sel = GetDateiListeRow();
    if (sel < 0 || sel >= k.count) continue;
    wchar_t chosen[FILE_PATH_MAX] = L"";
    // A choice outside the layouts folder comes back as "*": taken, it would store a wildcard name, so no file.
    if (r == DATALIST_CHOOSE && (ChooseDataFile(chosen, k.chooser) || wcspbrk(chosen, L"*?"))) chosen[0] = 0;
    PutRow(kind, &rows[(size_t)sel * rowUnits], sel, chosen);
  }
  ApplyRows(kind, rows.data());
  AfterApply(kind);
  return 0;
}

}  // namespace

int GetUserSymFile(int n, wchar_t* buf) { return Get(gUserSym, DF_USERSYM_COUNT, n, buf); }
int SetUserSymFile(int n, const wchar_t* name) { return Set(gUserSym, DF_USERSYM_COUNT, n, name); }
int GetUserElemFile(int n, wchar_t* buf) { return Get(gUserElem, DF_USERELEM_COUNT, n, buf); }
int SetUserElemFile(int n, const wchar_t* name) { return Set(gUserElem, DF_USERELEM_COUNT, n, name); }
int GetGrSymFile(int n, wchar_t* buf) { return Get(gGrSym, DF_GRSYM_COUNT, n, buf); }
int SetGrSymFile(int n, const wchar_t* name) { return Set(gGrSym, DF_GRSYM_COUNT, n, name); }
int GetFzgSetFile(int n, wchar_t* buf) { return Get(gFzgSet, DF_FZGSET_COUNT, n, buf); }
int SetFzgSetFile(int n, const wchar_t* name) { return Set(gFzgSet, DF_FZGSET_COUNT, n, name); }

int FindUserSymFile(const wchar_t* name) {
  int n = Find(gUserSym, DF_USERSYM_COUNT, name);
  return n > 0 ? n - 1 : -1;
}
int FindUserElemFile(const wchar_t* name) { return Find(gUserElem, DF_USERELEM_COUNT, name); }
int FindGrSymFile(const wchar_t* name) { return Find(gGrSym, DF_GRSYM_COUNT, name); }
int FindFzgSetFile(const wchar_t* name) { return Find(gFzgSet, DF_FZGSET_COUNT, name); }

void ClearDataFileTables() {
  for (Name& n : gUserSym) n[0] = 0;
  for (Name& n : gUserElem) n[0] = 0;
  for (Name& n : gGrSym) n[0] = 0;
  for (Name& n : gFzgSet) n[0] = 0;
}

void ReduceDataFileName(const wchar_t* text, const wchar_t* defExt, wchar_t* out) {
  std::wstring s = text ? text : L"";
  for (wchar_t& c : s)
    if (c == L'\\' || c == L'/' || c == L':') c = L' ';
  s.erase(0, std::min(s.size(), s.find_first_not_of(L' ')));
  s = s.substr(0, s.find_first_of(L",;"));
  s.erase(s.find_last_not_of(L' ') + 1);
  if (!s.empty() && s.find(L'.') == std::wstring::npos && defExt) {
    if (s.size() > 251) s.resize(251);
    s += L'.';
    s += defExt;
  }
  if (s.size() > (size_t)DF_NAME_MAX) s.resize(DF_NAME_MAX);
  wcscpy(out, s.c_str());
}

int LoadDataFiles(int table, int notes) {
  if (table < 1 || table > 3) return 0;
  const LoadTable& t = kLoadTables[table - 1];
  for (int i = 0; i < t.count; i++) {
    Name name;
    wcscpy(name, t.names[i]);
    // A name that leaves the layouts folder is loaded as no name and counts as missing.
    wchar_t path[FILE_PATH_MAX];
    const bool refused = name[0] && BuildFilePath(DIR_LAYOUTS, name, path, FILE_PATH_MAX) != 0;
    int rc = (gLoader ? gLoader : RealLoader)(table, t.first + i, refused ? L"" : name);
    if (refused) rc = UB_MISSING;
    switch (OutcomeOf(rc)) {
      case NO_MEMORY:
        ErrorBox(281, 8005);
        return 1;
      case MISSING:
        if (notes && name[0] && gNotesOn) Note(287, 11125, name);
        break;
      case DEFECTIVE:
        if (gNotesOn) Note(282, 11123, name);
        break;
      default:
        break;
    }
  }
  return 0;
}

int LoadNetDataFiles(const wchar_t* netName, uint16_t fileVersion) {
  if (fileVersion < NV_GENL_TABLES) DeriveOldDataFiles(netName);
  for (int table = 1; table <= 3; table++) {
    const int rc = LoadDataFiles(table, 1);
    if (rc) return rc;
  }
  return 0;
}

DataFileLoaderFn SetDataFileLoader(DataFileLoaderFn fn) { return std::exchange(gLoader, fn); }

DataFileNoteFn SetDataFileNoteHook(DataFileNoteFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  return std::exchange(gNoteHook, fn);
}

int GetDataFileNotes() { return gNotesOn; }
void SetDataFileNotes(int on) { gNotesOn = on ? 1 : 0; }

DataListRunFn SetDataListRunner(DataListRunFn fn) { return std::exchange(gRunList, fn); }

int CmdUserSymFiles() { return RunDataList(LK_USERSYM); }
int CmdFzgSetFiles() { return RunDataList(LK_FZGSET); }
int CmdUserElemFiles() { return RunDataList(LK_USERELEM); }
int CmdGrSymFiles() { return RunDataList(LK_GRSYM); }
