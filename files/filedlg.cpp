/** @file filedlg.cpp The file dialog wrapper, its hook procedure and the data-file chooser. */
#include "files/filedlg.h"

#include <cwchar>
#include <string>

#include "files/inifile.h"
#include "files/netfile.h"
#include "platform/files.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/wndslots.h"

namespace {

// Texts of the template's labels and of the extra button.
const uint32_t kTextLabelFirst = 11380;  // 11380..11383 in statics 190..193
const uint32_t kTextExtra = 11384;
// Messages after a choice.
const MsgNo kMsgBlank = 210;
const uint32_t kTextBlank = 11144;
const MsgNo kMsgNoFolder = 192;
const uint32_t kTextNoFolder = 11118;
const uint32_t kTextOutside = 11127;

/** Characters of the filter text taken from the language file. */
const int kFilterMax = 250;
/** The dialog's result buffer: a path and its terminator. */
const int kResultCap = FILE_PATH_MAX + 1;

#pragma pack(push, 1)
/** The hook's descriptor, filled anew before each dialog. */
struct FileDlgDesc {
  DlgCaptionItem caption;
  DlgTextIdItem labels[4];
  DlgTextIdItem ok;
  DlgByteItem help, cancel;
  DlgTextIdItem extra;
  DlgListItem folders;
  DlgComboItem types, drives;
  DlgByteItem end;
};
#pragma pack(pop)

/** What the hook works with while a dialog runs; saved and restored around each dialog. */
struct HookState {
  DlgDesc* desc = nullptr;
  FileDlgExtraFn extra = nullptr;
  int explorer = 0;
};
HookState g_hook;

int g_style = 'N';
FileDlgRunFn g_run = NuGetFileName;
FileDlgMissingFn g_missing = FileIsMissing;

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

bool HasWildcard(const wchar_t* s) { return wcspbrk(s, L"*?") != nullptr; }

/** The four parts of a path; missing parts are empty. */
struct PathParts {
  std::wstring drive, folder, name, ext;
};

bool Split(const std::wstring& path, PathParts* p) {
  wchar_t d[FILE_PATH_MAX], f[FILE_PATH_MAX], n[FILE_PATH_MAX], e[FILE_PATH_MAX];
  d[0] = f[0] = n[0] = e[0] = 0;
  if (NuFnSplit(path.c_str(), d, f, n, e) < 0) return false;
  *p = {d, f, n, e};
  return true;
}

/** The folder part of the current directory of a drive ("X:" or empty for the current drive), with '\' at both ends. */
std::wstring DriveCwdFolder(const std::wstring& drive) {
  wchar_t buf[FILE_PATH_MAX];
  wchar_t* got;
  wchar_t letter = drive.size() == 2 && drive[1] == L':' ? ChUpper(drive[0]) : 0;
  if (letter >= L'A' && letter <= L'Z')
    got = NuGetDCwd(letter - L'A' + 1, buf, FILE_PATH_MAX);
  else
    got = NuGetCwd(buf, FILE_PATH_MAX);
  std::wstring cwd = got ? got : L"";
  if (cwd.size() >= 2 && cwd[1] == L':') cwd.erase(0, 2);
  if (cwd.empty() || !IsSep(cwd[0])) cwd.insert(0, 1, L'\\');
  if (!IsSep(cwd.back())) cwd += L'\\';
  return cwd;
}

/** The path of a given name without wildcard: its drive and folder completed from the base folder. */
std::wstring BuildGivenPath(const PathParts& g, const PathParts& base, const wchar_t* defExt) {
  std::wstring drive = g.drive.empty() ? base.drive : g.drive;
  std::wstring folder;
  if (g.folder.empty())
    folder = base.folder;
  else if (IsSep(g.folder[0]))
    folder = g.folder;
  else
    folder = DriveCwdFolder(drive) + g.folder;
  std::wstring path = drive + folder + g.name + g.ext;
  if (g.ext.empty() && !g.name.empty() && defExt && *defExt) {
    if (defExt[0] != L'.') path += L'.';
    path += defExt;
  }
  return path;
}

/** The folder as a path relative to the reference folder: each leading "..\" one level up, the rest below. */
std::wstring ResolveRelative(const std::wstring& ref, std::wstring rel) {
  std::wstring f = ref;
  if (!f.empty() && !IsSep(f.back())) f += L'\\';
  while (rel.size() >= 3 && rel[0] == L'.' && rel[1] == L'.' && IsSep(rel[2])) {
    rel.erase(0, 3);
    if (f.size() > 1) {  // the root stays the root
      f.pop_back();
      size_t p = f.find_last_of(L"\\/");
      f.erase(p == std::wstring::npos ? 0 : p + 1);
    }
  }
  return f + rel;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return StrCmpEx(a.c_str(), b.c_str(), SCMP_NOCASE | SCMP_SKIPBLANKS) == 0;
}

/**
 * What follows a choice (or a built path): the checks, the base folder and the outs. 2 done, 1 the
 * folder is missing or the result does not fit.
 */
int FinishChoice(const std::wstring& path, const std::wstring& ref, int dirId, MsgNo lockMsg, wchar_t* nameOut,
                 int* existsOut) {
  if (path.find(L' ') != std::wstring::npos && OptWarnBlank(0) == 1) NoteBox(kMsgBlank, kTextBlank);
  PathParts p, r;
  if (!Split(path, &p) || !Split(ref, &r)) return 1;
  if (lockMsg && (!SameText(p.drive, r.drive) || !SameText(p.folder, r.folder))) {
    ErrorBox(lockMsg, kTextOutside);
    p = {r.drive, r.folder, L"*", L""};  // a name no caller can open
  }
  if (p.folder.empty() || !IsSep(p.folder[0])) {
    if (p.drive.empty()) p.drive = r.drive;  // relative to the reference folder, on its drive
    p.folder = ResolveRelative(r.folder, p.folder);
  }
  if (p.folder.empty() || !IsSep(p.folder[0])) p.folder.insert(0, 1, L'\\');
  if (!IsSep(p.folder.back())) p.folder += L'\\';
  std::wstring dir = p.drive + p.folder;
  std::wstring file = p.name + p.ext;
  if ((int)dir.size() >= FILE_PATH_MAX || (int)file.size() >= FILE_PATH_MAX) return 1;
  if (g_missing(dir.c_str())) {
    wchar_t text[FILE_PATH_MAX + 400];
    swprintf(text, sizeof text / sizeof text[0], L"%ls: \"%ls\"", GetText(kTextNoFolder), dir.c_str());
    ErrorBoxText(kMsgNoFolder, text);
    return 1;
  }
  if (!lockMsg) SetDirPath(dirId, dir.c_str());
  wcscpy(nameOut, file.c_str());
  if (existsOut) *existsOut = FileExists(nameOut, dirId);
  return 2;
}

/** Fills the hook's descriptor for one dialog. */
void FillDesc(FileDlgDesc* d, uint32_t title, uint32_t okText, int help, bool extra, bool locked) {
  *d = {};
  d->caption.type = DLG_CAPTION_ID;
  d->caption.textId = title;
  d->caption.help = (uint16_t)help;
  d->caption.focus = -1;
  for (int i = 0; i < 4; i++) d->labels[i] = {DLG_STATIC_ID, 0, (uint16_t)(190 + i), (uint16_t)(kTextLabelFirst + i)};
  d->ok = {DLG_TEXT_ON, 0, 1, (uint16_t)okText};
  d->help.type = DLG_HELP;
  d->cancel.type = DLG_CANCEL;
  d->extra = {(uint8_t)(extra ? DLG_TEXT_ON : DLG_TEXT_OFF), 0, FILEDLG_EXTRA_BUTTON, (uint16_t)kTextExtra};
  // The system fills the folder list: the engine only enables or disables it.
  d->folders.type = DLG_LIST;
  d->folders.control = FILEDLG_FOLDER_LIST;
  d->folders.flags = DLG_LIST_OWNFILL | (locked ? DLG_LIST_OFF : 0);
  d->folders.selection = -1;
  d->types.type = DLG_COMBO;
  d->types.control = 1136;
  d->types.selection = -1;
  d->drives.type = DLG_COMBO;
  d->drives.control = 1137;
  d->drives.selection = -1;
  d->end.type = DLG_END;
}

/** The filter pairs of a text ('|' between the parts) in the system's form, ended by two zeros. */
void MakeFilter(uint32_t filter, wchar_t* out) {
  const wchar_t* t = GetText(filter);
  int n = 0;
  for (; t && t[n] && n < kFilterMax; n++) out[n] = t[n] == L'|' ? 0 : t[n];
  out[n] = out[n + 1] = 0;
}

/** Shows the dialog; the chosen path into result, the reference folder into ref. 2 chosen, 1 not. */
int ShowDialog(uint32_t title, uint32_t okText, int help, uint32_t filter, int* index, const wchar_t* defExt,
               const std::wstring& initial, FileDlgExtraFn extra, MsgNo lockMsg, int save, wchar_t* result) {
  FileDlgDesc desc;
  FillDesc(&desc, title, okText, help, extra != nullptr, lockMsg != 0);
  wchar_t filterText[kFilterMax + 2];
  MakeFilter(filter, filterText);
  result[0] = 0;
  if (defExt && *defExt && wcslen(defExt) < 16) swprintf(result, kResultCap, L"*.%ls", defExt);

  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hMainWnd;
  ofn.hInstance = NuGetModuleHandle(nullptr);
  ofn.lpstrFilter = filterText;
  ofn.nFilterIndex = (DWORD)*index;
  ofn.lpstrFile = result;
  ofn.nMaxFile = kResultCap;
  ofn.lpstrInitialDir = initial.empty() ? nullptr : initial.c_str();
  ofn.lpstrTitle = GetText(title);
  ofn.lpstrDefExt = defExt && *defExt ? defExt : nullptr;
  ofn.Flags = OFN_ENABLEHOOK | OFN_SHOWHELP | OFN_NONETWORKBUTTON | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
              OFN_NOCHANGEDIR | OFN_LONGNAMES;
  if (g_style == 'X') {
    ofn.Flags |= OFN_EXPLORER;
  } else {
    ofn.Flags |= OFN_ENABLETEMPLATE;
    ofn.lpTemplateName = MAKEINTRESOURCEW(FILEDLG_TEMPLATE);
  }
  ofn.lpfnHook = DlgF_FileHook;
  ofn.lCustData = (LPARAM)&desc;

  HWND back = CurrentEditWnd();
  if (!back) back = hMainWnd;
  if (DlgEnter() < 0) return 1;  // too many dialogs open
  HookState saved = g_hook;
  g_hook = {reinterpret_cast<DlgDesc*>(&desc), extra, g_style == 'X'};
  BOOL chosen = g_run(&ofn, save);
  g_hook = saved;
  if (back && IsWindow(back)) NuSetActiveWindow(back);
  DlgLeave();
  if (!chosen) return 1;
  *index = (int)ofn.nFilterIndex;
  return 2;
}

int HelpOf(const DlgDesc* desc) { return desc ? reinterpret_cast<const DlgCaptionItem*>(desc)->help : 0; }

}  // namespace

int FileDialog(uint32_t title, uint32_t okText, int help, uint32_t filter, int* filterIndex, const wchar_t* defExt,
               wchar_t* nameOut, int* existsOut, const wchar_t* given, int dirId, FileDlgExtraFn extra, MsgNo lockMsg,
               int save) {
  if (!nameOut || !filterIndex) return 1;
  if (*filterIndex < 1) *filterIndex = 1;
  wchar_t baseBuf[FILE_PATH_MAX];
  if (GetDirPath(dirId, baseBuf, FILE_PATH_MAX)) baseBuf[0] = 0;
  std::wstring base = baseBuf;
  PathParts b;
  if (!Split(base, &b)) return 1;

  std::wstring path, ref;
  if (given && *given && !HasWildcard(given)) {
    PathParts g;
    if (!Split(given, &g)) return 1;
    path = BuildGivenPath(g, b, defExt);
    if ((int)path.size() >= FILE_PATH_MAX) return 1;
    ref = base;
  } else {
    std::wstring initial = base;
    if (given && *given) {
      PathParts g;
      if (!Split(given, &g)) return 1;
      // A pattern without drive and folder opens in the base folder, the reference of any lock.
      if (!g.drive.empty() || !g.folder.empty()) initial = g.drive + g.folder;
    }
    if (initial.size() > 3 && IsSep(initial.back())) initial.pop_back();
    ref = initial;
    if (!ref.empty() && !IsSep(ref.back())) ref += L'\\';
    wchar_t result[kResultCap];
    if (ShowDialog(title, okText, help, filter, filterIndex, defExt, initial, extra, lockMsg, save, result) != 2)
      return 1;
    path = result;
  }
  return FinishChoice(path, ref, dirId, lockMsg, nameOut, existsOut);
}

UINT_PTR CALLBACK DlgF_FileHook(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      // The ANSI and the wide structure agree in their layout: the custom data is found either way.
      const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lp);
      if (!ofn) return 0;
      g_hook.desc = reinterpret_cast<DlgDesc*>(ofn->lCustData);
      g_hook.explorer = (ofn->Flags & OFN_EXPLORER) ? 1 : 0;
      if (!g_hook.explorer) DlgInit(hwnd, g_hook.desc);
      return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return (UINT_PTR)DlgCtlColor((HDC)wp, msg, (HWND)lp);
    case WM_COMMAND:
      if (g_hook.explorer || HIWORD(wp) != BN_CLICKED) return 0;
      if (LOWORD(wp) == 100) {
        DlgShowHelp(HelpOf(g_hook.desc));
        return 1;
      }
      if (LOWORD(wp) == FILEDLG_EXTRA_BUTTON) {
        if (g_hook.extra) g_hook.extra(hwnd);
        return 1;
      }
      return 0;
    case WM_NOTIFY: {
      // The explorer style's hook is a child of the dialog; its help button arrives as a notification.
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (!g_hook.explorer || !hdr || hdr->code != (UINT)CDN_HELP) return 0;
      DlgShowHelp(HelpOf(g_hook.desc));
      return 1;
    }
  }
  return 0;
}

int ChooseDataFile(wchar_t* nameOut, int kind) {
  static const struct {
    const wchar_t* ext;
    uint32_t filter;
  } kKinds[] = {
      {L"uz1", 11662},  // user-symbol bank
      {L"nfz", 11663},  // vehicle set
      {L"uz1", 11664},  // user element graphics
      {L"uz1", 11665},  // graphic-symbol set
  };
  static int s_filterIndex = 1;
  if (!nameOut || kind < 0 || kind >= (int)(sizeof kKinds / sizeof kKinds[0])) return 1;
  wchar_t name[FILE_PATH_MAX];
  const int kChooseHelp = 42016;
  if (FileDialog(11660, 11661, kChooseHelp, kKinds[kind].filter, &s_filterIndex, kKinds[kind].ext, name, nullptr,
                 nullptr, DIR_LAYOUTS, nullptr, 189, 0) != 2)
    return 1;
  wcscpy(nameOut, name);
  return 0;
}

int GetFileDlgStyle() { return g_style; }

int SetFileDlgStyle(int c) {
  if (c != 'N' && c != 'X') return 1;
  g_style = c;
  return 0;
}

void SetFileDlgSeams(FileDlgRunFn run, FileDlgMissingFn missing) {
  g_run = run ? run : NuGetFileName;
  g_missing = missing ? missing : FileIsMissing;
}
