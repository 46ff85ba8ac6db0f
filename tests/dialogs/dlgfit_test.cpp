// Every dialog as a user sees it: each text of a static, button, check box or radio fits its control
// (measured with the control's own font under Wine; multi-line statics by their height too) and no
// shown text is a placeholder. Checked over every template of the programs with the shipped texts,
// and over the dialogs the menu commands open with the texts their code puts in. Each dialog is
// written as a picture into build/<arch>/review/ for review.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dlg_about.h"
#include "dialogs/dlg_allginfo.h"
#include "dialogs/dlg_exportopt.h"
#include "dialogs/dlg_farben.h"
#include "dialogs/dlg_font.h"
#include "dialogs/dlg_hgr.h"
#include "dialogs/dlg_hotkey.h"
#include "dialogs/dlg_netz.h"
#include "dialogs/dlg_opt.h"
#include "dialogs/dlg_pos.h"
#include "dialogs/dlg_status.h"
#include "dialogs/dlg_uhr.h"
#include "dialogs/weckzeit.h"
#include "dialogs/depliste.h"
#include "dialogs/dlg_depgl.h"
#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_siganl.h"
#include "dialogs/dlg_zug.h"
#include "dialogs/fzgsatz.h"
#include "dialogs/linliste.h"
#include "dialogs/weiliste.h"
#include "dialogs/zugcmd.h"
#include "dialogs/zugtab.h"
#include "graphics/fonts.h"
#include "graphics/grafik.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netz.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "shell/demo.h"
#include "views/palchoose.h"
#include "views/paltab.h"
#include "dlg_fix.h"
#include "platform/text.h"
#include "support/dibcanvas.h"
#include "support/test_util.h"

namespace {

using namespace dlgfix;

std::string Narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += c < 128 ? (char)c : '?';
  return s;
}

std::wstring ClassOf(HWND h) {
  wchar_t cls[64] = {};
  GetClassNameW(h, cls, 64);
  return cls;
}

/** A text that stands for another: a template's "#n" or "-" left, or a missing language text. */
bool IsPlaceholder(const std::wstring& t) {
  if (t == L"-" || t.rfind(L"?@F", 0) == 0) return true;
  if (t.size() < 2 || t[0] != L'#') return false;
  for (size_t i = 1; i < t.size(); i++)
    if (!iswdigit(t[i])) return false;
  return true;
}

/** Room a button's own drawing takes from its text: the box of check boxes and radios, the frame of the others. */
int ButtonChrome(LONG style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return GetSystemMetrics(SM_CXMENUCHECK) + 4;
    case BS_GROUPBOX: return 14;
    default: return 6;
  }
}

/** What of one control's text does not fit or is a placeholder; empty when all is well. */
std::string ControlFault(HWND ctl) {
  const LONG style = GetWindowLongW(ctl, GWL_STYLE);
  if (!(style & WS_VISIBLE)) return "";
  const std::wstring cls = ClassOf(ctl);
  const bool isStatic = !_wcsicmp(cls.c_str(), L"Static"), isButton = !_wcsicmp(cls.c_str(), L"Button");
  if (!isStatic && !isButton) return "";
  if (isStatic) {
    const LONG type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
      return "";
  } else if ((style & BS_TYPEMASK) == BS_OWNERDRAW) {
    return "";
  }
  wchar_t buf[1024] = {};
  GetWindowTextW(ctl, buf, 1024);
  const std::wstring text = buf;
  if (text.find_first_not_of(L' ') == std::wstring::npos) return "";  // blank: a preview stands beside it
  if (IsPlaceholder(text)) return "placeholder";
  RECT rc;
  GetClientRect(ctl, &rc);
  HDC dc = GetDC(ctl);
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(ctl, WM_GETFONT, 0, 0));
  UINT flags = DT_CALCRECT | DT_EXPANDTABS;
  if (isStatic && (style & SS_NOPREFIX)) flags |= DT_NOPREFIX;
  const bool wraps = isStatic ? (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP && (style & SS_TYPEMASK) != SS_SIMPLE
                              : (style & BS_MULTILINE) != 0;
  const int room = rc.right - (isButton ? ButtonChrome(style) : 0);
  RECT need = {0, 0, room, 0};
  DrawTextW(dc, text.c_str(), -1, &need, flags | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(ctl, dc);
  char why[96] = "";
  if (need.right > room) {
    snprintf(why, sizeof why, "needs %d pixels across, has %d", (int)need.right, room);
  } else if (need.bottom > rc.bottom) {
    snprintf(why, sizeof why, "needs %d pixels down, has %d", (int)need.bottom, (int)rc.bottom);
  }
  return why;
}

/** Every fault of the dialog's controls, one line each, naming the dialog, the control and the text. */
std::vector<std::string> DialogFaults(HWND dlg, int templ) {
  std::vector<std::string> faults;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    std::string why = ControlFault(c);
    if (why.empty()) continue;
    wchar_t buf[256] = {};
    GetWindowTextW(c, buf, 256);
    faults.push_back("dialog " + std::to_string(templ) + ", control " + std::to_string(GetDlgCtrlID(c)) + " \"" +
                     Narrow(buf) + "\": " + why);
  }
  return faults;
}

INT_PTR CALLBACK TemplateProc(HWND h, UINT m, WPARAM, LPARAM) {
  if (m == WM_INITDIALOG) {
    DlgInit(h, nullptr);  // the "#n" texts from the language file, as every dialog gets them
    return TRUE;
  }
  return FALSE;
}

BOOL CALLBACK CollectDialog(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) {
  if (IS_INTRESOURCE(name)) ((std::vector<int>*)out)->push_back((int)(ULONG_PTR)name);
  return TRUE;
}

class DialogFit : public OptDlgTest {};

TEST_F(DialogFit, EveryTemplateWithTheShippedTexts) {
  std::vector<int> templates;
  EnumResourceNamesW(nullptr, RT_DIALOG, CollectDialog, (LONG_PTR)&templates);
  ASSERT_GT(templates.size(), 100u);
  std::vector<std::string> faults;
  for (int t : templates) {
    HWND dlg = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(t), main_, TemplateProc, 0);
    if (!dlg) {
      faults.push_back("dialog " + std::to_string(t) + ": the template does not open");
      continue;
    }
    // Only the texts the template carries are known here; "-" is filled in by the dialog's code.
    for (const std::string& f : DialogFaults(dlg, t))
      if (f.find("\"-\": placeholder") == std::string::npos) faults.push_back(f);
    WriteReviewPicture(dlg, L"template_" + std::to_wstring(t) + L".bmp");
    DestroyWindow(dlg);
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

void CheckShownDialog(HWND dlg);

/** A dialog run by the engine itself (not through the option dialogs' runner): found once it is up. */
int gModalTempl = 0;
void CALLBACK FindModal(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dlg = GetActiveDlg();
  if (!dlg || !IsWindowVisible(dlg)) return;
  KillTimer(nullptr, id);
  gOpened.push_back({gModalTempl, 0});
  CheckShownDialog(dlg);
}
void RunModal(int templ, void (*command)()) {
  gModalTempl = templ;
  const UINT_PTR t = SetTimer(nullptr, 0, 50, FindModal);
  command();
  KillTimer(nullptr, t);
}

// The dialogs of the menu commands, opened by their own code with its texts and ended with Cancel.
struct Command {
  const char* name;
  void (*run)();
};
const Command kCommands[] = {
    {"CmdAbout", CmdAbout},
    {"EditAllgInfo", EditAllgInfo},
    {"CmdLogOpt", CmdLogOpt},
    {"CmdColours", CmdColours},
    {"CmdFontAuswahl", CmdFontAuswahl},
    {"CmdBackground", CmdBackground},
    {"CmdHotKeys", CmdHotKeys},
    {"EditNetzParam", EditNetzParam},
    {"EditMausOpt", [] { EditMausOpt(); }},
    {"EditEditorOpt", [] { EditEditorOpt(); }},
    {"EditDateiOpt", [] { EditDateiOpt(nullptr); }},
    {"EditSoundOpt", [] { EditSoundOpt(); }},
    {"EditAnzeigeOpt", [] { EditAnzeigeOpt(); }},
    {"GotoPosCmd", GotoPosCmd},
    {"ShowStatusInfo", ShowStatusInfo},
    {"EditUhrSpeed", EditUhrSpeed},
    {"EditUhrzeit", EditUhrzeit},
    {"EditTagNacht", EditTagNacht},
    {"EditWeckzeit", EditWeckzeit},
};

/** Faults found in the dialogs opened so far, and how many came up. */
std::vector<std::string>* gFaults = nullptr;
int gShown = 0;
/** Dialogs ended the first time by a button that opens another dialog, to reach that one too. */
std::map<int, int> gPressFirst;
std::set<int> gPressed;

/** Checks and pictures the dialog once it is up, then cancels it (or presses its button, once). */
void CheckShownDialog(HWND dlg) {
  const int templ = gOpened.back().templ;
  gShown++;
  for (const std::string& f : DialogFaults(dlg, templ)) gFaults->push_back(f);
  WriteReviewPicture(dlg, L"dialog_" + std::to_wstring(templ) + L".bmp");
  auto press = gPressFirst.find(templ);
  if (press != gPressFirst.end() && gPressed.insert(templ).second) {
    EndDialog(dlg, press->second);
    return;
  }
  EndDialog(dlg, 2);
}

/**
 * A dialog that the engine runs without the runner is checked and cancelled once it has been up for a
 * while, named by its caption; without this the test would wait for a user.
 */
HWND gWaiting = nullptr;
int gWaitTicks = 0;
void CALLBACK EndUnrunDialog(HWND, UINT, UINT_PTR, DWORD) {
  HWND dlg = GetActiveDlg();
  if (!dlg || !IsWindowVisible(dlg) || dlg != gWaiting) {
    gWaiting = dlg, gWaitTicks = 0;
    return;
  }
  if (++gWaitTicks < 20) return;
  wchar_t caption[128] = {};
  GetWindowTextW(dlg, caption, 128);
  for (const std::string& f : DialogFaults(dlg, 0)) gFaults->push_back(f + " (\"" + Narrow(caption) + "\")");
  gShown++;
  gWaiting = nullptr;
  EndDialog(dlg, 2);
}

void RunCommands(const Command* commands, size_t count) {
  std::vector<std::string> faults;
  gFaults = &faults;
  gPressed.clear();
  SetOptDlgRunner(WndRunner);
  gWndScript = CheckShownDialog;
  ActiveSlot slot;
  slot.Take();  // the position dialogs ask for an edit window
  const UINT_PTR watch = SetTimer(nullptr, 0, 100, EndUnrunDialog);
  for (size_t i = 0; i < count; i++) {
    const int shown = gShown;
    commands[i].run();
    EXPECT_GT(gShown, shown) << commands[i].name << " showed no dialog";
  }
  KillTimer(nullptr, watch);
  slot.Restore();
  gFaults = nullptr;
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST_F(DialogFit, DialogsOfTheMenuCommandsWithTheirTexts) { RunCommands(kCommands, sizeof kCommands / sizeof kCommands[0]); }

// The dialogs of lines, depots, stops and trains, over the demo layout with its train.
const int kStopX = 32773, kStopY = 32763;
const Command kLayoutCommands[] = {
    {"LinListeCmd", LinListeCmd},
    {"DepotListeCmd", [] { DepotListeCmd(0); }},
    {"CmdZugTabelle", [] { CmdZugTabelle(0); }},
    {"ZugTabelle", [] { ZugTabelle(L"1", 0, 0, 0, 0); }},
    {"CmdFzgListe", CmdFzgListe},
    {"CmdFzgSatzWahl", [] { CmdFzgSatzWahl(); }},
    {"CmdNewZug", CmdNewZug},
    {"CmdEditZug", CmdEditZug},
    {"WeiListeCmd", WeiListeCmd},
    {"EditHst", [] { EditHst(kStopX, kStopY, 0, GetNetz(kStopX, kStopY, 0)); }},
    {"ChoosePaletteRow", [] { RunModal(13, ChoosePaletteRow); }},
    {"VerwaltePosCmd", [] { VerwaltePosCmd(); }},
    {"FindSigAnlCmd", FindSigAnlCmd},
    {"GotoWeiNr", GotoWeiNr},
    {"CmdFzgSatzDel", CmdFzgSatzDel},
    {"CmdStartZug", CmdStartZug},
    {"CmdZugHeim", CmdZugHeim},
    {"CmdDelZug", CmdDelZug},
    {"EditDepGl", [] { EditDepGl(DEMO_DEPGL_X, DEMO_DEPGL_Y, 0, GetNetz(DEMO_DEPGL_X, DEMO_DEPGL_Y, 0)); }},
};

class DemoDialogs : public DialogFit {
 protected:
  void SetUp() override {
    DialogFit::SetUp();
    GetDirPath(DIR_PROGRAM, savedDir_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, ProgramDir().c_str());  // the shipped vehicle library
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
    gPressFirst.clear();
    ModClearAll();
    if (grafik_) GrafikExit();
    FontsInit();  // the exit took the font handles
    SetDirPath(DIR_PROGRAM, savedDir_);
    DialogFit::TearDown();
  }
  wchar_t savedDir_[FILE_PATH_MAX] = {};
  bool grafik_ = false;
};

TEST_F(DemoDialogs, EveryTextFits) {
  gPressFirst = {{16, 123}};  // the lines list opens the new-line dialog
  RunCommands(kLayoutCommands, sizeof kLayoutCommands / sizeof kLayoutCommands[0]);
}

/** The first row of the dialog's list 590 drawn by the dialog into a canvas of the list's width. */
struct DrawnRow {
  RECT item = {};
  std::vector<uint32_t> px;  // row pixels, 0xRRGGBB
  int w = 0, h = 0;
  uint32_t At(int x, int y) const { return px[(size_t)y * w + x]; }
};
DrawnRow DrawFirstRow(HWND dlg) {
  DrawnRow row;
  HWND list = GetDlgItem(dlg, 590);
  SendMessageW(list, LB_GETITEMRECT, 0, (LPARAM)&row.item);
  row.w = row.item.right, row.h = row.item.bottom - row.item.top;
  if (row.w <= 0 || row.h <= 0) return row;
  DibCanvas cv(row.w, row.h, 0x000000);
  DRAWITEMSTRUCT d = {};
  d.CtlType = ODT_LISTBOX, d.CtlID = 590, d.itemID = 0, d.itemAction = ODA_DRAWENTIRE;
  d.hwndItem = list, d.hDC = cv.dc();
  d.rcItem = {0, 0, row.w, row.h};
  d.itemData = (ULONG_PTR)SendMessageW(list, LB_GETITEMDATA, 0, 0);
  SendMessageW(dlg, WM_DRAWITEM, 590, (LPARAM)&d);
  for (int y = 0; y < row.h; y++)
    for (int x = 0; x < row.w; x++) row.px.push_back(cv.At(x, y));
  return row;
}

/** Left and right edge of a control in the client coordinates of the dialog's list. */
std::pair<int, int> SpanInList(HWND dlg, int control) {
  RECT r;
  GetWindowRect(GetDlgItem(dlg, control), &r);
  MapWindowPoints(nullptr, GetDlgItem(dlg, 590), (POINT*)&r, 2);
  return {(int)r.left, (int)r.right};
}

TEST_F(DemoDialogs, TrainTableVehiclesColumnShowsTheTrain) {
  SetOptDlgRunner(WndRunner);
  int colours = -1;
  gWndScript = [&](HWND dlg) {
    DrawnRow row = DrawFirstRow(dlg);
    const int x0 = SpanInList(dlg, 199).first - 16;  // where the row lays its vehicles
    ASSERT_TRUE(row.w > x0 + 32 && row.h >= 16);
    std::set<uint32_t> seen;
    for (int y = 0; y < 16; y++)
      for (int x = x0; x < x0 + 32; x++) seen.insert(row.At(x, y));
    colours = (int)seen.size();
    EndDialog(dlg, 2);
  };
  ZugTabelle(L"1", 0, 0, 0, 0);
  // The locomotive's picture, not an empty cell of one colour.
  EXPECT_GT(colours, 3);
}

TEST_F(DemoDialogs, DepotListHeadingsStandOverTheirValues) {
  SetOptDlgRunner(WndRunner);
  std::vector<std::pair<int, int>> runs, headings;
  gWndScript = [&](HWND dlg) {
    DrawnRow row = DrawFirstRow(dlg);
    ASSERT_GT(row.w, 0);
    // Runs of text across the row's middle lines, apart where four blank columns follow each other.
    const uint32_t bg = row.At(row.w - 2, row.h / 2);
    int start = -1, last = -10;
    for (int x = 0; x < row.w; x++) {
      bool ink = false;
      for (int y = 2; y < row.h - 2 && !ink; y++) ink = row.At(x, y) != bg;
      if (!ink) continue;
      if (x - last > 4) {
        if (start >= 0) runs.push_back({start, last});
        start = x;
      }
      last = x;
    }
    if (start >= 0) runs.push_back({start, last});
    for (int c = 192; c <= 200; c++) headings.push_back(SpanInList(dlg, c));
    EndDialog(dlg, 2);
  };
  ActiveSlot slot;
  slot.Take();  // the list opens over an edit window
  DepotListeCmd(0);
  slot.Restore();
  // The demo's one track: name, short name, then track, value, installation and the six counts.
  ASSERT_EQ(runs.size(), 11u);
  for (size_t i = 0; i < headings.size(); i++) {
    const std::pair<int, int> v = runs[i + 2], h = headings[i];
    EXPECT_TRUE(v.first >= h.first - 2 && v.second <= h.second + 2)
        << "heading " << 192 + i << " spans " << h.first << ".." << h.second << ", its value " << v.first << ".."
        << v.second;
  }
}

/** The dialog of a command that the engine runs itself, given to the script once it is up. */
void RunModalScript(void (*command)(), const std::function<void(HWND)>& script) {
  static std::function<void(HWND)> sScript;
  sScript = script;
  const UINT_PTR t = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = GetActiveDlg();
    if (!dlg || !IsWindowVisible(dlg)) return;
    KillTimer(nullptr, id);
    sScript(dlg);
  });
  command();
  KillTimer(nullptr, t);
}

TEST_F(DemoDialogs, PaletteChooserFirstRowWholeAndMovedByItsKeys) {
  int lastInk = -1, afterDown = -1, afterPageDown = -1, rows = 0;
  RunModalScript(ChoosePaletteRow, [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, 590);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    DrawnRow row = DrawFirstRow(dlg);
    const uint32_t bg = row.At(row.w - 2, 0);
    for (int x = 0; x < row.w; x++)
      for (int y = 0; y < row.h; y++)
        if (row.At(x, y) != bg) lastInk = x;
    rows = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    SetFocus(list);
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    afterDown = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
    SendMessageW(list, WM_KEYDOWN, VK_NEXT, 0);
    afterPageDown = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
    EndDialog(dlg, 2);
  });
  ASSERT_GT(rows, 10);
  // Ten symbols of 32 pixels with a blank column before each follow the row's letter.
  EXPECT_GT(lastInk, 8 + 8 + 9 * 40);
  EXPECT_EQ(afterDown, 1);
  EXPECT_GT(afterPageDown, 1);
}


/** The number a name ends in, -1 when it ends in none. */
int TrailingNumber(const std::wstring& t) {
  size_t i = t.size();
  while (i > 0 && iswdigit(t[i - 1])) i--;
  if (i == t.size() || i == 0 || t[i - 1] != L' ') return -1;
  return _wtoi(t.c_str() + i);
}

// A list entry is named by what it is: a colour not by its own slot number, a landscape row of the
// palette (group 2) not by a serial number, and every row's title fits the chooser's title line.
TEST_F(DialogFit, ColourNamesSayWhatTheColourIsFor) {
  std::vector<std::wstring> names;
  SetOptDlgRunner(WndRunner);
  gWndScript = [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, 590);
    const int n = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
      wchar_t buf[256] = {};
      SendMessageW(list, LB_GETTEXT, i, (LPARAM)buf);
      names.push_back(buf);
    }
    EndDialog(dlg, 2);
  };
  CmdColours();
  ASSERT_EQ(names.size(), (size_t)FARBEN_NAMED);
  for (int i = 0; i < FARBEN_NAMED; i++) {
    EXPECT_FALSE(IsPlaceholder(names[i])) << Narrow(names[i]);
    EXPECT_NE(TrailingNumber(names[i]), kFarbNamed[i].slot) << "slot " << kFarbNamed[i].slot << " \"" << Narrow(names[i]) << "\"";
  }
}

TEST_F(DemoDialogs, PaletteRowTitlesFitAndNameWhatTheRowHolds) {
  static wchar_t list[PALLIST_UNITS];
  const int entries = BuildPaletteList(list, PALLIST_UNITS);
  std::vector<std::string> faults;
  int group2 = 0;
  RunModalScript(ChoosePaletteRow, [&](HWND dlg) {
    HWND box = GetDlgItem(dlg, PALCHOOSE_LIST), title = GetDlgItem(dlg, PALCHOOSE_TITLE);
    ASSERT_EQ((int)SendMessageW(box, LB_GETCOUNT, 0, 0), entries);
    for (int i = 0; i < entries; i++) {
      SendMessageW(box, LB_SETCURSEL, i, 0);
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(PALCHOOSE_LIST, LBN_SELCHANGE), (LPARAM)box);
      wchar_t text[256] = {};
      GetWindowTextW(title, text, 256);
      const int g = list[i * PALLIST_ENTRY + 3], r = list[i * PALLIST_ENTRY + 2];
      const std::string where = "group " + std::to_string(g) + ", row " + std::to_string(r) + " \"" + Narrow(text) + "\": ";
      const std::string why = ControlFault(title);
      if (!text[0]) faults.push_back(where + "no title");
      if (!why.empty()) faults.push_back(where + why);
      if (g == 2) {
        group2++;
        if (TrailingNumber(text) >= 0) faults.push_back(where + "a serial number, not what the row holds");
      }
    }
    EndDialog(dlg, 2);
  });
  EXPECT_EQ(group2, BuiltinPaletteRowCount(2));
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
