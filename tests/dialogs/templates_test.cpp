// The dialog templates as the program ships them, opened by the dialogs' own code (or alone, where only the
// template matters) and checked against what that code relies on: radio sets that stay apart, bars the
// engine steps that lie vertical and sit beside their fields, pictures the engine paints that no control
// covers, lists that ask for their keys and get an answer, texts where and as large as the code puts them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/dlg_dwx.h"
#include "dialogs/dlg_info.h"
#include "dialogs/dlg_siganl.h"
#include "dialogs/fzgsatz.h"
#include "dialogs/linliste.h"
#include "dialogs/weiliste.h"
#include "dialogs/zugcmd.h"
#include "dialogs/dlg_sigelem.h"
#include "dialogs/dlg_soundp.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/dlg_weityp.h"
#include "dialogs/zugtab.h"
#include "graphics/grafik.h"
#include "network/condtxt.h"
#include "network/lin.h"
#include "network/lincondtxt.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/wei.h"
#include "objects/log.h"
#include "objects/soundp.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "shell/demo.h"
#include "ui/dialog.h"
#include "dlg_fix.h"
#include "support/test_util.h"

namespace {

using namespace dlgfix;

const int kX = 32773, kY = 32763;  // a stop of the demo; the cells below it are free

std::wstring ClassOf(HWND h) {
  wchar_t cls[64] = {};
  GetClassNameW(h, cls, 64);
  return cls;
}

std::wstring TextOf(HWND h) {
  wchar_t buf[1024] = {};
  GetWindowTextW(h, buf, 1024);
  return buf;
}

std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += c < 128 ? (char)c : '?';
  return s;
}

RECT RectIn(HWND dlg, HWND ctl) {
  RECT r;
  GetWindowRect(ctl, &r);
  MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
  return r;
}

/** The templates of the graphic editor, whose views scroll sideways by bars of their own. */
bool GraphicEditor(int templ) { return templ >= 170 && templ <= 177; }

/** A bar the engine steps (a spin bar or the preview bar) that does not stand upright. */
std::vector<std::string> BarFaults(HWND dlg, int templ) {
  std::vector<std::string> faults;
  if (GraphicEditor(templ)) return faults;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(c);
    if (_wcsicmp(ClassOf(c).c_str(), L"ScrollBar") || !(id == 340 || (id >= 290 && id <= 329))) continue;
    if (!(GetWindowLongW(c, GWL_STYLE) & SBS_VERT))
      faults.push_back("bar " + std::to_string(id) + " lies across: the engine steps it on WM_VSCROLL only");
  }
  return faults;
}

/** The pixels the engine paints an item's picture into, empty for other items. */
bool PictureRect(HWND dlg, const uint8_t* item, RECT* r) {
  int x = 0, y = 0, height = 0, flags = 0;
  if (item[0] == DLG_PREVIEW) {
    const DlgPreviewItem it = DlgItemAs<DlgPreviewItem>(item);
    x = it.x, y = it.y, flags = it.flags;
  } else if (item[0] == DLG_PREVIEW_VAL) {
    const DlgPreviewValItem it = DlgItemAs<DlgPreviewValItem>(item);
    x = it.x, y = it.y, height = it.height, flags = it.flags;
  } else if (item[0] == DLG_PREVIEW_SEL) {
    const DlgPreviewSelItem it = DlgItemAs<DlgPreviewSelItem>(item);
    x = it.x, y = it.y, height = it.height, flags = it.flags;
  } else if (item[0] == DLG_CELL) {
    const DlgCellItem it = DlgItemAs<DlgCellItem>(item);
    *r = {it.x, it.y, it.x, it.y};
    MapDialogRect(dlg, r);
    const int size = (it.flags & DLG_CELL_SMALL) ? 16 : 24;
    r->right = r->left + size, r->bottom = r->top + size;
    return true;
  } else {
    return false;
  }
  *r = {x, y, x, y};
  MapDialogRect(dlg, r);
  const int s = (flags & 4) ? 2 : 1;
  r->right = r->left + 32 * s * ((flags & 1) ? 1 : 3);
  r->bottom = r->top + (height > 0 ? height : 16 * s);  // without a height: the symbol's own cell
  return true;
}

/** What of the dialog its code relies on, by its descriptor: spin bars, uncovered pictures, one-line texts. */
std::vector<std::string> CodeFaults(HWND dlg, DlgDesc* desc) {
  std::vector<std::string> faults;
  for (uint8_t* item = desc; item; item = DlgNextItem(item)) {
    RECT pic, both;
    if (PictureRect(dlg, item, &pic)) {
      for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
        if (!_wcsicmp(ClassOf(c).c_str(), L"Button") && (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) continue;
        const RECT r = RectIn(dlg, c);
        if (IntersectRect(&both, &r, &pic))
          faults.push_back("control " + std::to_string(GetDlgCtrlID(c)) + " lies over the picture at " +
                           std::to_string(pic.left) + "," + std::to_string(pic.top));
      }
    }
    if (item[0] != DLG_EDIT || !(DlgItemAs<DlgEditItem>(item).flags & DLG_EDIT_SPIN)) continue;
    const int field = DlgItemAs<DlgEditItem>(item).control;
    if (!GetDlgItem(dlg, field)) continue;  // a descriptor shared by templates holds fields this one has not
    HWND bar = GetDlgItem(dlg, field + 150);
    if (!bar || _wcsicmp(ClassOf(bar).c_str(), L"ScrollBar"))
      faults.push_back("spin field " + std::to_string(field) + " has no bar " + std::to_string(field + 150));
  }
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (_wcsicmp(ClassOf(c).c_str(), L"Edit") || (GetWindowLongW(c, GWL_STYLE) & ES_MULTILINE)) continue;
    for (wchar_t ch : TextOf(c))
      if (ch < 32) {
        faults.push_back("one-line field " + std::to_string(GetDlgCtrlID(c)) + " holds control characters");
        break;
      }
  }
  return faults;
}

/** A list that asks for its keys and gets the answer 0 for them, which selects its first row. */
std::vector<std::string> KeyFaults(HWND dlg) {
  std::vector<std::string> faults;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (_wcsicmp(ClassOf(c).c_str(), L"ListBox") || !(GetWindowLongW(c, GWL_STYLE) & LBS_WANTKEYBOARDINPUT)) continue;
    SendMessageW(c, LB_SETCURSEL, (WPARAM)-1, 0);
    // A key the list moves by itself and a letter no row starts with: nothing may pick a row.
    const struct {
      UINT msg;
      WPARAM key;
      const char* name;
    } kKeys[] = {{WM_VKEYTOITEM, VK_DOWN, "WM_VKEYTOITEM"}, {WM_CHARTOITEM, L'~', "WM_CHARTOITEM"}};
    for (const auto& k : kKeys) {
      const LRESULT r = SendMessageW(dlg, k.msg, MAKEWPARAM(k.key, 0), (LPARAM)c);
      if (r >= 0) faults.push_back("list " + std::to_string(GetDlgCtrlID(c)) + ": " + k.name + " answered " + std::to_string(r));
    }
  }
  return faults;
}

/** A radio set of the dialog's code: its first and last radio. */
struct RadioSet {
  int first, last;
};
/** A static the code gives a text: it shows that text whole, on the row of the control beside it (0: anywhere). */
struct TextPlace {
  int control, beside;
};

std::vector<std::string> RadioFaults(HWND dlg, const std::vector<RadioSet>& sets) {
  std::vector<std::string> faults;
  std::vector<int> clicked;
  for (const RadioSet& s : sets) {
    for (int r = s.first; r <= s.last; r++) {
      const bool group = (GetWindowLongW(GetDlgItem(dlg, r), GWL_STYLE) & WS_GROUP) != 0;
      if (group != (r == s.first))
        faults.push_back("radio " + std::to_string(r) + (group ? " starts a group inside its set" : " does not start its set"));
    }
    int r = s.last;
    while (r > s.first && !IsWindowEnabled(GetDlgItem(dlg, r))) r--;
    SendMessageW(GetDlgItem(dlg, r), BM_CLICK, 0, 0);
    clicked.push_back(r);
  }
  for (int r : clicked)
    if (SendMessageW(GetDlgItem(dlg, r), BM_GETCHECK, 0, 0) != BST_CHECKED)
      faults.push_back("radio " + std::to_string(r) + " clicked, then unticked by a click in another set");
  return faults;
}

std::vector<std::string> TextFaults(HWND dlg, const std::vector<TextPlace>& texts) {
  std::vector<std::string> faults;
  for (const TextPlace& t : texts) {
    HWND ctl = GetDlgItem(dlg, t.control);
    const std::string where = "static " + std::to_string(t.control) + ": ";
    if (!ctl) {
      faults.push_back(where + "missing");
      continue;
    }
    RECT rc;
    GetClientRect(ctl, &rc);
    HDC dc = GetDC(ctl);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(ctl, WM_GETFONT, 0, 0));
    RECT need = {0, 0, rc.right, 0};
    DrawTextW(dc, TextOf(ctl).c_str(), -1, &need, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(ctl, dc);
    if (need.right > rc.right || need.bottom > rc.bottom)
      faults.push_back(where + "\"" + Narrow(TextOf(ctl)) + "\" does not fit");
    if (t.beside) {
      const RECT me = RectIn(dlg, ctl), row = RectIn(dlg, GetDlgItem(dlg, t.beside));
      const int mid = (me.top + me.bottom) / 2;
      if (mid < row.top || mid > row.bottom) faults.push_back(where + "not on the row of " + std::to_string(t.beside));
    }
  }
  return faults;
}

/** One dialog: opened by its code (open) or alone, and what of it the table checks. */
struct Row {
  int templ;
  void (*open)();  // null: the template alone, run by the engine
  std::vector<RadioSet> sets;
  std::vector<TextPlace> texts;
  bool keyBar;              // bar 340 is a tab stop, so that the keyboard reaches it
  std::vector<int> stepped;  // spin fields that their bar steps
};

const Row* gRow = nullptr;
std::vector<std::string>* gFaults = nullptr;
int gChecked = 0;

void CheckDialog(HWND dlg, int templ, DlgDesc* desc) {
  const Row& row = *gRow;
  if (templ != row.templ) return;
  gChecked++;
  std::vector<std::string> f = BarFaults(dlg, templ);
  auto add = [&f](const std::vector<std::string>& more) { f.insert(f.end(), more.begin(), more.end()); };
  add(KeyFaults(dlg));
  if (row.open) add(CodeFaults(dlg, desc));
  add(TextFaults(dlg, row.texts));
  SetForegroundWindow(dlg);  // the engine steps by a bar only in the active dialog
  SetActiveWindow(dlg);
  HWND bar = GetDlgItem(dlg, 340);
  if (row.keyBar && !(GetWindowLongW(bar, GWL_STYLE) & WS_TABSTOP))
    f.push_back("bar 340 is no tab stop: the keyboard never reaches it");
  if (row.keyBar && row.open) {
    // Reached, the bar steps the preview with the arrow keys.
    SetFocus(bar);
    const int before = GetScrollPos(bar, SB_CTL);
    SendMessageW(bar, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(bar, WM_KEYUP, VK_DOWN, 0);
    if (GetScrollPos(bar, SB_CTL) == before) f.push_back("bar 340 does not step with the Down key");
  }
  for (int field : row.stepped) {
    HWND bar = GetDlgItem(dlg, field + 150);
    if (!bar) continue;  // told above
    SetDlgItemTextW(dlg, field, L"");
    SendMessageW(dlg, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), (LPARAM)bar);
    if (TextOf(GetDlgItem(dlg, field)).empty()) f.push_back("bar " + std::to_string(field + 150) + " does not step its field");
  }
  add(RadioFaults(dlg, row.sets));  // last: the clicks change what the dialog holds
  for (const std::string& s : f) gFaults->push_back("dialog " + std::to_string(templ) + ": " + s);
}

/** The dialogs running, innermost last: each with its template, its own procedure and its descriptor. */
struct Running {
  HWND wnd;
  int templ;
  DLGPROC proc;
  DlgDesc* desc;
};
std::vector<Running> gRunning;

Running& RunningOf(HWND h) {
  for (Running& r : gRunning)
    if (r.wnd == h) return r;
  return gRunning.back();  // still being created
}

INT_PTR CALLBACK RowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Running& run = RunningOf(h);
  if (m == WM_INITDIALOG) {
    run.wnd = h;
    const INT_PTR r = run.proc(h, m, w, l);
    PostMessageW(h, WM_APP, 0, 0);
    return r;
  }
  if (m == WM_APP) {
    CheckDialog(h, run.templ, run.desc);
    EndDialog(h, 2);
    return TRUE;
  }
  return run.proc(h, m, w, l);
}

int RowRunner(HWND parent, int templ, DLGPROC proc, DlgDesc* desc) {
  gRunning.push_back({nullptr, templ, proc, desc});
  const int r = RunDialog(parent, templ, RowProc, desc);
  gRunning.pop_back();
  return r;
}

uint32_t gDirs[4];
uint32_t gK[3];

/**
 * Stores an element with a line condition at a free cell and opens its dialog there, under the broken layout
 * of the multi-line fields and with a condition long enough for it to break.
 */
void WithCondition(int (*store)(int n, const uint32_t* w), void (*open)(), int (*remove)(int, int, int)) {
  const int old = LinCondTextOpt(0);
  LinCondTextOpt(1);
  AddLin(L"L1", 0, 0), AddLin(L"L2", 0, 0);
  uint32_t w[64];
  const int n = ParseLinCond(L"L1(T=8:00-9:00), L2", w, 1, 0, 0, nullptr);
  EXPECT_GT(n, 0);
  EXPECT_EQ(store(n, w), 0);
  open();
  remove(kX, kY + 8, 0);
  LinCondTextOpt(old ? 1 : 2);
}

class DialogTemplates : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    GetDirPath(DIR_PROGRAM, savedDir_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
    MemInit();
    ASSERT_EQ(NetzInit(), 0);
    LinInit();
    ModClearAll();
    const int grafik = GrafikInit();
    ASSERT_TRUE(grafik == GI_OK || grafik == GI_LOW_COLOR) << grafik;
    grafik_ = true;
    ASSERT_EQ(BuildDemoLayout(), 0);
    ASSERT_EQ(BuildDemoTrain(), 0);
  }
  void TearDown() override {
    ModClearAll();
    if (grafik_) GrafikExit();
    SetDirPath(DIR_PROGRAM, savedDir_);
    OptDlgTest::TearDown();
  }
  wchar_t savedDir_[FILE_PATH_MAX] = {};
  bool grafik_ = false;
};

INT_PTR CALLBACK PlainProc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

BOOL CALLBACK CollectDialog(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) {
  if (IS_INTRESOURCE(name)) ((std::vector<int>*)out)->push_back((int)(ULONG_PTR)name);
  return TRUE;
}

TEST_F(DialogTemplates, HoldWhatTheirCodeReliesOn) {
  std::vector<std::string> faults;
  // Every template: the bars the engine steps stand upright.
  std::vector<int> templates;
  EnumResourceNamesW(nullptr, RT_DIALOG, CollectDialog, (LONG_PTR)&templates);
  ASSERT_GT(templates.size(), 100u);
  for (int t : templates) {
    HWND dlg = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(t), main_, PlainProc, 0);
    if (!dlg) continue;  // the fit test tells a template that does not open
    for (const std::string& f : BarFaults(dlg, t)) faults.push_back("dialog " + std::to_string(t) + ": " + f);
    DestroyWindow(dlg);
  }
  ASSERT_EQ(WeiCodeDirs((CellCode)72, &gDirs[0], &gDirs[1], &gDirs[2], &gDirs[3]), 0);  // three branches
  const std::vector<RadioSet> kCategories = {{400, 403}, {404, 407}, {408, 411}, {412, 415}, {416, 419},
                                             {420, 423}, {424, 427}, {428, 431}, {432, 435}, {436, 439}};
  const Row kRows[] = {
      // The drawing tools: the line type; the area choice; the variants to find and to set, and the two flags.
      {80, nullptr, {{400, 424}}, {}, false, {}},
      {81, nullptr, {{400, 409}}, {}, false, {}},
      {88, nullptr, {{400, 413}, {414, 427}, {428, 430}, {431, 433}}, {}, false, {}},
      // The categories of one kind group: the branch rows labelled beside their radios, the two sentences whole.
      {37, [] { EditWeiTyp14Sel(kX, kY + 8, 0, &gK[2], &gK[1], &gK[0], 1, gDirs, 1); }, kCategories,
       {{204, 403}, {207, 423}, {208, 0}, {209, 0}, {210, 0}}, false, {}},
      // The sound point: three radio sets, its kind's preview clear of the fields, its condition on one line.
      {181, [] {
         WithCondition([](int n, const uint32_t* w) { return SetSoundP(kX, kY + 8, 0, n, w, 0, 1, SPF_FIRST | SPF_LIN_SELECT); },
                       [] { EditSoundP(kX, kY + 8, 0, 128); }, DelSoundP);
       },
       {{403, 405}, {406, 409}, {400, 402}}, {}, false, {}},
      // The log point: its condition on one line, stepped by the mouse too.
      {52, [] {
         WithCondition([](int n, const uint32_t* w) {
           wchar_t name[] = L"Log";
           return SetLogPunkt(kX, kY + 8, 0, n, w, 0xFF, name, LOGF_ENTER | LOGF_SELECT);
         }, [] { EditLogPunkt(kX, kY + 8, 0); }, DelLogPunkt);
       },
       {}, {}, false, {143}},
      // The lists that ask for their keys: the train table, and lists with a letter search of their own.
      {109, [] { ZugTabelle(L"*", 0, 0, 0, 0); }, {}, {}, false, {}},
      {16, LinListeCmd, {}, {}, false, {}},
      {47, WeiListeCmd, {}, {}, false, {}},
      {97, [] { SigAnlListCmd(nullptr, 0); }, {}, {}, false, {}},
      {113, CmdFzgSatzDel, {}, {}, false, {}},
      {114, CmdFzgListe, {}, {}, false, {}},
      // The variant choosers the keyboard steps.
      {11, nullptr, {}, {}, true, {}},
      {12, nullptr, {}, {}, true, {}},
      {41, [] { EditDwx(kX, kY + 8, 0, 204); }, {}, {}, true, {}},
      {42, [] { EditTp(kX, kY + 8, 0, 152); }, {}, {}, true, {}},
      {90, nullptr, {}, {}, true, {}},
      {91, [] { EditSigElem(kX, kY + 8, 0, 0x1C4); }, {}, {}, true, {}},
      {92, nullptr, {}, {}, true, {}},
      {93, nullptr, {}, {}, true, {}},
      {94, nullptr, {}, {}, true, {}},
  };
  gFaults = &faults;
  SetOptDlgRunner(RowRunner);
  static uint8_t alone[] = {DLG_CAPTION_ID, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, DLG_END};
  ActiveSlot slot;
  slot.Take();  // the list commands ask for an edit window
  for (const Row& r : kRows) {
    gRow = &r;
    gChecked = 0;
    if (r.open) {
      r.open();
    } else {
      RowRunner(main_, r.templ, DlgF_Einfach, alone);
    }
    EXPECT_EQ(gChecked, 1) << "dialog " << r.templ << " was not shown once";
  }
  slot.Restore();
  gFaults = nullptr;
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
