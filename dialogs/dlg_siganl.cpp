/**
 * @file dlg_siganl.cpp Signal installation dialogs: the installation list (97), the search by name (98)
 * and the properties of one installation (95; 96 adds the weekly switching schedule editor).
 */
#include "dialogs/dlg_siganl.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dialogs/dlg_info.h"
#include "dialogs/dlg_sigelem.h"
#include "dialogs/optdlg.h"
#include "dialogs/sigaliste.h"
#include "dialogs/tpshift.h"
#include "graphics/farben.h"
#include "network/sigtxt.h"
#include "network/timetab.h"
#include "network/wei.h"
#include "network/dep.h"
#include "platform/cursors.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "sim/uhr.h"
#include "views/statusbar.h"

namespace {

const UINT kDlgKey = WM_USER + 2;  // keys the keyboard filter forwards to the running dialog
const int kHelpList = 41101, kHelpFind = 41102, kHelpNoSched = 41107, kHelpSched = 41108;
const int kNameCap = SIG_NAME_MAX + 1;
const int kListMax = 1000;  // a given list longer than any element's two lists together is cut here
const int kRowCols = 80;
// The columns of a row (see SigAnlRowText) under their headings, in two rows: the name, the element and
// depot-track counts, the switches, current value / maximum / threshold, the schedule and the info mark.
const DlgColHeading kHeadings[] = {
    {190, 0, 20, 0},  {191, 23, 27, 0}, {192, 28, 32, 0}, {193, 33, 37, 0}, {194, 38, 43, 0},
    {195, 44, 47, 0}, {197, 47, 48, 0}, {196, 48, 51, 0}, {199, 51, 52, 0}, {198, 52, 55, 0},
    // "(s)" stands under the schedule's last columns, clear of the threshold's heading beside it.
    {200, 57, 62, 0}, {201, 60, 62, 0}, {202, 64, 68, 32}, {203, 64, 68, 32},
};
// The duration field holds the longest property line a paste brings (9 characters), not only the five
// digits it is typed with: cut to five, a pasted "  36000" would become 360 seconds and pass the check.
const int kDurCap = 10;

//--- State of the list, kept while the program runs

uint32_t gCur = 0;  // the installation the list stands on
int gCurRow = 0;
int gMode = 0;  // 0 all, 1 the given list, 2 only those no signal element names
std::vector<int32_t> gGiven;
uint32_t gGivenElem = 0;
int gMemMax = 1, gMemThr = 1;     // remembered maximum and threshold
wchar_t gName[kNameCap + 1] = L"";  // the name of the search and the properties dialog
SigAnlStoreFn gStore = nullptr;

/** Copies at most cap - 1 characters and ends the copy. */
void CopyN(wchar_t* to, const wchar_t* from, int cap) {
  int i = 0;
  for (; i < cap - 1 && from[i]; i++) to[i] = from[i];
  to[i] = 0;
}

int Store(uint32_t nr, const SigAnlData* d, uint32_t* outNr) {
  return gStore ? gStore(nr, d, outNr) : SetSigAnl(nr, d, outNr);
}

/** "%s: \"%s\"" of a text and a name, as the name messages show it. */
void NameText(wchar_t* out, int cap, TextId text, const wchar_t* name) {
  swprintf(out, (size_t)cap, L"%ls: \"%ls\"", GetText(text), name);
}

/** The description of the installation into desc (LONG_TEXT_MAX characters); never reads past either end. */
int FetchDesc(const SigAnlData& d, wchar_t* desc) {
  int n = d.desc && d.descLen > 0 ? d.descLen : 0;
  if (n > LONG_TEXT_MAX - 1) n = LONG_TEXT_MAX - 1;
  int i = 0;
  for (; i < n && d.desc[i]; i++) desc[i] = d.desc[i];
  desc[i] = 0;
  return i ? i + 1 : 0;
}

/** The length a changed description is stored with: characters plus 1, 0 when nothing above a blank. */
int DescLenOf(const wchar_t* text) {
  bool any = false;
  for (const wchar_t* p = text; *p; p++)
    if (*p > 32) any = true;
  return any ? (int)wcslen(text) + 1 : 0;
}


/** Whether no signal element names the installation (depot tracks and switches are not counted). */
bool Unnamed(uint32_t nr) {
  int t10 = 0;
  return CountSigAnlUsers(nr, &t10, 1) + t10 == 0;
}

int DepTracksOf(uint32_t nr) {
  int n = 0, dep = 0;
  for (int track = EnumDepGl(&dep); track != 0; track = EnumDepGl(&dep))
    if (IsDepGlSigAnl(dep, track, nr)) n++;
  return n;
}

int ListCount() {
  if (gMode == 1) return (int)gGiven.size();
  return GetSigAnlCount();
}

//--- Dialog 97

void TakeSelection(HWND hwnd) {
  const LRESULT sel = NuSendDlgItemMessage(hwnd, 590, LB_GETCURSEL, 0, 0);
  if (sel == LB_ERR || sel < 0) {
    gCurRow = 0;
    gCur = 0;
    return;
  }
  gCurRow = (int)sel;
  const LRESULT data = NuSendDlgItemMessage(hwnd, 590, LB_GETITEMDATA, (WPARAM)sel, 0);
  gCur = data == LB_ERR ? 0 : (uint32_t)data;
}

/** Type-ahead: the next row (cyclically) whose installation name starts with the letter. */
void SelectByLetter(HWND hwnd, wchar_t ch) {
  const int rows = (int)NuSendDlgItemMessage(hwnd, 590, LB_GETCOUNT, 0, 0);
  int start = (int)NuSendDlgItemMessage(hwnd, 590, LB_GETCURSEL, 0, 0);
  if (rows <= 0) return;
  if (start < 0) start = 0;
  const wchar_t want = (wchar_t)towupper(ch);
  for (int k = 1; k < rows; k++) {
    const int row = (start + k) % rows;
    const LRESULT data = NuSendDlgItemMessage(hwnd, 590, LB_GETITEMDATA, (WPARAM)row, 0);
    wchar_t name[kNameCap + 1] = L"";
    if (data == LB_ERR || !data || !GetSigAnlName((uint32_t)data, name)) continue;
    const wchar_t* p = name;
    while (IsBlankCh(*p)) p++;
    if ((wchar_t)towupper(*p) != want) continue;
    if (NuSendDlgItemMessage(hwnd, 590, LB_SETCURSEL, (WPARAM)row, 0) == LB_ERR) {
      NuSendDlgItemMessage(hwnd, 590, LB_SETCURSEL, 0, 0);
      gCur = 0;
      gCurRow = 0;
      return;
    }
    gCurRow = row;
    gCur = (uint32_t)data;
    return;
  }
}

/** Edits the current installation's description (F7); stored at once when it changed. */
void EditCurDesc() {
  SigAnlData d{};
  if (!gCur || !GetSigAnl((int32_t)gCur, &d)) return;
  std::unique_ptr<wchar_t[]> text(new (std::nothrow) wchar_t[LONG_TEXT_MAX]);
  if (!text) {
    ErrorBox(1945, 8005);
    return;
  }
  const int len = FetchDesc(d, text.get());
  if (!EditLongText(len, text.get(), 2)) return;
  if (!GetSigAnl((int32_t)gCur, &d)) return;  // the editor gave the installation up meanwhile
  std::wstring name = d.name ? d.name : L"";
  std::vector<uint8_t> sched(d.sched && d.schedLen > 0 ? d.sched : nullptr,
                             d.sched && d.schedLen > 0 ? d.sched + d.schedLen : nullptr);
  d.name = name.c_str();
  d.sched = sched.empty() ? nullptr : sched.data();
  d.descLen = DescLenOf(text.get());
  if (d.descLen == 0) text[0] = 0;
  d.desc = d.descLen ? text.get() : nullptr;
  if (Store(gCur, &d, nullptr) != 0) ErrorBox(1945, 8005);
}

}  // namespace

int CompactSigAnlList(int32_t* list, int count) {
  if (!list || count < 1) return 0;
  int kept = 0;
  for (int i = 0; i < count; i++) {
    const int32_t v = list[i];
    if (v < 1 || (uint32_t)v > SIG_NR_MAX) continue;
    if (std::find(list, list + kept, v) != list + kept) continue;
    list[kept++] = v;
  }
  if (kept < count) list[kept] = 0;
  return kept;
}

uint32_t GetSigAnlListCur() { return gCur; }
void SetSigAnlListCur(uint32_t nr) { gCur = nr; }
void GetSigAnlRemembered(int* max, int* threshold) {
  if (max) *max = gMemMax;
  if (threshold) *threshold = gMemThr;
}
void SetSigAnlRemembered(int max, int threshold) {
  gMemMax = max;
  gMemThr = threshold;
}
void SigAnlNewValues(int32_t* max, int32_t* threshold) {
  if (!GetStoreSigA()) return;
  *max = gMemMax;
  *threshold = gMemThr;
}
SigAnlStoreFn SetSigAnlStoreHook(SigAnlStoreFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  SigAnlStoreFn old = gStore;
  gStore = fn;
  return old;
}

int SigAnlListRows(uint32_t* out, int cap) {
  int n = 0;
  if (gMode == 1 && gGiven.empty()) return 0;
  SigAnlData d{};
  uint32_t nr = 0;
  for (int s = GetSigAnl(-1, &d, &nr); s; s = GetSigAnl(-2, &d, &nr)) {
    if (gMode == 1 && std::find(gGiven.begin(), gGiven.end(), (int32_t)nr) == gGiven.end()) continue;
    if (gMode == 2 && !Unnamed(nr)) continue;
    if (out && n < cap) out[n] = nr;
    n++;
  }
  return n;
}

int SigAnlRowText(uint32_t nr, wchar_t* out, int cap) {
  if (!out || cap < 1) return 0;
  std::wstring row;
  SigAnlData d{};
  if (nr == 0) {
    row = std::wstring(10, L' ') + GetText(22164) + std::wstring(10, L' ');
  } else if (!GetSigAnl((int32_t)nr, &d)) {
    row = L"???";
  } else {
    row += (wchar_t)2;
    row += (wchar_t)(nr & 0xFFFF);
    row += (wchar_t)0;
    row += (wchar_t)0;
    wchar_t t[64];
    swprintf(t, 64, L"%20ls%lc  ", d.name ? d.name : L"", (wint_t)2);
    row += t;
    int t10 = 0;
    const int users = CountSigAnlUsers(nr, &t10, 0);
    if (users || t10) swprintf(t, 64, L" %4u %4u", (unsigned)users, (unsigned)t10);
    else wcscpy(t, L" ---- ----");
    row += t;
    const int deps = DepTracksOf(nr);
    if (deps) swprintf(t, 64, L" %4u", (unsigned)deps);
    else wcscpy(t, L"     ");
    row += t;
    const int weis = CountWeiSigAnlRefs(nr);
    if (weis) swprintf(t, 64, L" %5u", (unsigned)weis);
    else wcscpy(t, L"      ");
    row += t;
    swprintf(t, 64, L" %3u %3u %3u", (unsigned)d.count, (unsigned)d.max, (unsigned)d.threshold);
    row += t;
    if (d.flags & 1) swprintf(t, 64, L"  %5u", (unsigned)d.hold);
    else wcscpy(t, L"       ");
    row += t;
    row += L"  ";
    row += d.desc && d.descLen > 0 ? std::wstring(1, (wchar_t)4) : std::wstring(4, L' ');
    row += L"   ";
  }
  const int n = std::min((int)row.size(), cap - 1);
  std::copy(row.begin(), row.begin() + n, out);
  out[n] = 0;
  return n;
}

int FillSigAnlList(HWND dlg) {
  HWND list = NuGetDlgItem(dlg, 590);
  NuSendMessage(list, LB_RESETCONTENT, 0, 0);
  if (GetSigAnlCount() == 0 || (gMode == 1 && gGiven.empty())) {
    NuSendMessage(list, LB_ADDSTRING, 0, 0);
    return 0;
  }
  SetCursorMode(42);
  int at = -1, rows = 0;
  SigAnlData d{};
  uint32_t nr = 0;
  for (int s = GetSigAnl(-1, &d, &nr); s; s = GetSigAnl(-2, &d, &nr)) {
    if (gMode == 1 && std::find(gGiven.begin(), gGiven.end(), (int32_t)nr) == gGiven.end()) continue;
    if (gMode == 2 && !Unnamed(nr)) continue;
    const LRESULT row = NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)nr);
    if (row < 0) {
      SetCursorMode(43);
      NoteBox(947, 8005);
      return at < 0 ? gCurRow : at;
    }
    if (nr == gCur) at = (int)row;
    rows++;
  }
  SetCursorMode(43);
  if (rows == 0) NuSendMessage(list, LB_ADDSTRING, 0, 0);
  // Without the current installation among the rows (the last row deleted, a list of another mode) the
  // list stays at the row it stood on; the caller clamps it to the last row.
  return at < 0 ? gCurRow : at;
}

void DrawSigAnlRow(const DRAWITEMSTRUCT* d) {
  if (!d || d->itemID == (UINT)-1) return;
  wchar_t row[kRowCols + 20];
  SigAnlRowText((uint32_t)d->itemData, row, kRowCols + 20);
  const int w = CodedRowWidth(d, 0);
  DrawCodedRow(d, row, 0, w >= 8 ? w / 8 : 0, w);
}

INT_PTR CALLBACK DlgF_SigAnlListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      DlgInit(hwnd, reinterpret_cast<DlgDesc*>(lp));
      const int w = ListRowWidth(hwnd, 590, 0);
      PlaceListHeadings(hwnd, 590, 0, w / 8, w, kHeadings, sizeof kHeadings / sizeof kHeadings[0]);
      int row = FillSigAnlList(hwnd);
      const int rows = (int)NuSendDlgItemMessage(hwnd, 590, LB_GETCOUNT, 0, 0);
      if (row >= rows) row = rows - 1;
      if (row < 0 || NuSendDlgItemMessage(hwnd, 590, LB_SETCURSEL, (WPARAM)row, 0) == LB_ERR) {
        row = 0;
        NuSendDlgItemMessage(hwnd, 590, LB_SETCURSEL, 0, 0);
      }
      TakeSelection(hwnd);
      return 1;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != 590) break;
      mi->CtlType = ODT_LISTBOX;
      mi->itemHeight = 16;
      return 1;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != 590) break;
      DrawSigAnlRow(di);
      return 1;
    }
    case WM_CHARTOITEM:
      SelectByLetter(hwnd, (wchar_t)LOWORD(wp));
      return -2;
    case WM_COMMAND:
      TakeSelection(hwnd);
      if (LOWORD(wp) == 590 && HIWORD(wp) == LBN_DBLCLK) {
        NuEndDialog(hwnd, 590);
        return 1;
      }
      break;
    case kDlgKey:
      TakeSelection(hwnd);
      if (wp == VK_F4) NuEndDialog(hwnd, 124);
      else if (wp == VK_F7) NuEndDialog(hwnd, 126);
      return 1;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

int RunSigAnlList(int mode, const int32_t* list, uint32_t elem) {
  gMode = mode;
  if (mode == 1) {
    // A copy bounded in length: the caller's list stays as it is.
    gGiven.clear();
    for (int i = 0; list && i < kListMax && list[i]; i++) gGiven.push_back(list[i]);
    gGiven.resize((size_t)CompactSigAnlList(gGiven.data(), (int)gGiven.size()));
    gGivenElem = elem;
  }
  const int count = ListCount();
  wchar_t caption[200];
  if (mode == 1) {
    wchar_t name[SIG_NAME_MAX + 2] = L"";
    GetSigElemName(elem, name);
    swprintf(caption, 200, L"%ls %ls (%ls=%u)", GetText(22161), name, GetText(22162), (unsigned)count);
  } else if (mode == 2) {
    swprintf(caption, 200, L"%ls", GetText(22188));
  } else {
    swprintf(caption, 200, L"%ls (%ls=%u)", GetText(22160), GetText(22162), (unsigned)count);
  }
  OptDesc d;
  d.CaptionStr(caption, kHelpList, -1);
  static const uint16_t kHeads[14] = {22163, 22167, 22168, 22171, 22176, 22172, 22173,
                                      22174, 22175, 22174, 22169, 22170, 22177, 22166};
  for (int i = 0; i < 14; i++) d.Static(190 + i, kHeads[i]);
  d.List(590, DLG_LIST_OWNFILL, 0);
  const bool any = count > 0;
  auto button = [&](int control, uint16_t text, bool on) {
    if (on) d.TextOn(control, text);
    else d.TextOff(control, text);
  };
  button(120, 22180, any);
  button(121, 22181, any);
  button(124, 22182, any);
  d.TextOn(125, mode ? 22185 : 22187);
  d.TextOn(122, 22183);
  button(123, 22184, any);
  d.TextOn(126, 22186);
  d.StdButton(DLG_HELP);
  d.TextOn(8, 8105);
  int r;
  for (;;) {
    r = RunOptDialog(nullptr, 97, DlgF_SigAnlListe, d.get());
    if (r == 590) r = 120;
    if (r == 124) {
      if (gCur) SetSigElemState(-1, (int)gCur, -1, 2);
      continue;
    }
    if (r == 126) {
      EditCurDesc();
      continue;
    }
    break;
  }
  if (r == 2) r = 120;
  if (GetSigAnlCount() == 0) gCur = 0;
  return r;
}

uint32_t SigAnlListCmd(const int32_t* list, uint32_t elem) {
  int mode = list ? 1 : 0;
  for (;;) {
    const int r = RunSigAnlList(mode, list, elem);
    if (gCur ? GetSigAnlState(gCur) == 0 : (r != 122 && r != 125)) {
      // A deleted installation is no current one: the caller gets 0, not a number that names nothing.
      if (gCur && GetSigAnlState(gCur) == 0) gCur = 0;
      break;
    }
    if (r == 1) break;
    switch (r) {
      case 120: ShowSigaElemente((int32_t)gCur); break;
      case 121: EditSigAnl(gCur); break;
      case 122: {
        const uint32_t n = EditSigAnl(0);
        if (n) gCur = n;
        break;
      }
      case 123: {
        const uint32_t next = NextSigAnl(gCur);
        if (DeleteSigAnl(gCur) != 0) {
          ErrorBox(969, 22006);
        } else {
          gCur = next;
        }
        break;
      }
      case 125:
        list = nullptr;
        gGiven.clear();
        mode = mode ? 0 : 2;
        break;
      default: break;
    }
    if (mode == 1 && !list) mode = 0;
  }
  return gCur;
}

void FindSigAnlCmd() {
  OptDesc d;
  d.Caption(22260, kHelpFind, -1);
  d.Static(190, 22262);
  d.Edit(140, gName, kNameCap, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_SIG_ANL, SPIN_SIG_ANL);
  d.OkHelpCancel();
  for (;;) {
    if (RunOptDialog(nullptr, 98, DlgF_Einfach, d.get()) != 2) return;
    const int32_t nr = FindSigName(gName);
    if (nr < 1) {
      wchar_t text[200];
      NameText(text, 200, 22003, gName);
      ErrorBoxText(943, text);
      d.SetFocus(140);
      continue;
    }
    EditSigAnl((uint32_t)nr);
    return;
  }
}

//--- The properties dialog with its schedule editor

namespace {

int LowestDay(int mask) {
  for (int i = 0; i < 7; i++)
    if (mask & (1 << i)) return i + 1;
  return 0;
}

/** The working state of one `EditSigAnl` call. */
struct AnlWork {
  uint32_t nr = 0;
  uint8_t flags = 0;
  wchar_t maxT[8] = L"", thrT[8] = L"", curT[8] = L"", durT[kDurCap] = L"";
  wchar_t counts[4][8] = {};
  std::vector<wchar_t> desc;
  int descLen = 0;
  bool descEdited = false;  // an unedited description is stored as the record holds it, whatever its length
  std::vector<unsigned char> slots;  // seven single-day schedules
  std::vector<unsigned char> merged;
  int groups[7] = {};  // each group filed under its lowest day
  int cur = 0;         // the days of the shown group
  DayRow rows[DAY_ROWS];
  bool rowsLoaded = false;
  bool schedOn = false;
  int mode = 2;
  int focus = -1;
  uint32_t storedHold = 0;  // the hold the installation has, which may lie past what typing takes
};

/** The groups anew from the slots, the clock's weekday's group shown. */
void FormGroups(AnlWork* w) {
  UhrState u{};
  GetUhrState(&u);
  const int day = u.weekday >= 1 && u.weekday <= 7 ? u.weekday : 1;
  const int at = FindDayGroup(w->slots.data(), w->groups, day);
  w->cur = at >= 0 ? w->groups[at] : 127;
  w->rowsLoaded = false;
}

/** The days ticked became the shown group: the days taken out stay together, the days put in leave their groups. */
void Regroup(AnlWork* w, int ticked) {
  if (ticked == w->cur) return;
  const int removed = w->cur & ~ticked;
  int kept[8], n = 0;
  for (int m : w->groups) {
    if (m == w->cur) continue;
    m &= ~ticked;
    if (m) kept[n++] = m;
  }
  if (removed) kept[n++] = removed;
  if (ticked) kept[n++] = ticked;
  for (int& m : w->groups) m = 0;
  for (int i = 0; i < n; i++) w->groups[LowestDay(kept[i]) - 1] = kept[i];
  w->cur = ticked;
}

bool Pack(AnlWork* w) {
  int bad = 0;
  if (PackDayTimetable(w->rows, w->cur, &bad, 0, w->slots.data()) == 0) return true;
  w->focus = 140 + (bad >= 0 && bad < DAY_ROWS ? bad : 0);
  return false;
}

/** The next (step 1) or previous (-1) group in the order of their lowest days. */
void StepGroup(AnlWork* w, int step) {
  if (w->cur == 127) return;
  int i = w->cur ? LowestDay(w->cur) - 1 : (step > 0 ? 6 : 0);
  for (int k = 0; k < 7; k++) {
    i = (i + step + 7) % 7;
    if (w->groups[i]) {
      w->cur = w->groups[i];
      break;
    }
  }
  w->rowsLoaded = false;
}

void BuildAnlDesc(OptDesc* d, AnlWork* w) {
  d->Caption(22200, kHelpNoSched, -1);
  d->Static(220, 22221);
  d->Edit(170, gName, kNameCap, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_SIG_ANL, SPIN_SIG_ANL);
  for (int i = 0; i < 5; i++) d->Static(221 + i, (uint16_t)(22222 + i));
  for (int i = 0; i < 4; i++) d->StaticStr(226 + i, w->counts[i]);
  d->Static(230, 22231);
  d->EditSpin(171, w->maxT, 4, 1, 500);
  d->Static(231, 22232);
  d->Static(232, 22233);
  d->EditSpin(172, w->thrT, 4, 1, 500);
  d->Static(233, 22234);
  d->Static(234, 22235);
  d->EditSpin(173, w->curT, 4, 0, 500);
  d->TextOn(122, 22227);
  d->TextOn(123, 22228);
  // The schedule editor's controls; dialog 95 has none of them.
  d->Static(190, 22201);
  for (int h = 0; h < DAY_ROWS; h++) d->Static(191 + h, (uint16_t)(18100 + h));
  for (int h = 0; h < DAY_ROWS; h++) d->EditSpin(140 + h, w->rows[h], DAY_ROW_CAP, 0, 59);
  for (int i = 0; i < 7; i++) d->Button(DLG_CHECK, 470 + i, (uint16_t)(17021 + i), false);
  d->TextOn(124, 22210);
  d->TextOn(125, 22211);
  d->Static(215, 22202);
  d->Button(DLG_RADIO, 400, 22203, false);
  d->Button(DLG_RADIO, 401, 22204, false);
  for (int i = 0; i < 4; i++) d->Static(216 + i, (uint16_t)(22205 + i));
  d->EditSpin(164, w->durT, kDurCap, 0, 36000);
  d->TextOn(120, 22209);
  d->TextOn(103, 2201);
  d->OkHelpCancel();
  d->TextOn(104, 2211);
  d->TextOn(105, 2210);
}

/** Opens the working state from installation n (0 or unknown: a new one). */
bool LoadAnl(AnlWork* w, uint32_t n) {
  try {
    w->slots.assign((size_t)7 * SAZEIT_SLOT, 0);
    w->merged.assign((size_t)7 * SAZEIT_SLOT, 0);
    w->desc.assign(LONG_TEXT_MAX, 0);
  } catch (...) {
    return false;
  }
  SigAnlData d{};
  static const unsigned char kEmpty[3] = {127, 255, 0};
  int cnt[4] = {};
  int max = 1, thr = 1, count = 0;
  const unsigned char* sched = kEmpty;
  if (n && GetSigAnl((int32_t)n, &d)) {
    w->nr = n;
    w->flags = d.flags;
    CopyN(gName, d.name ? d.name : L"", kNameCap);
    max = d.max, thr = d.threshold, count = d.count;
    gMemMax = max, gMemThr = thr;
    cnt[0] = CountSigAnlUsers(n, &cnt[1], 0);
    cnt[2] = CountDepSigAnl(n);
    cnt[3] = CountWeiSigAnlRefs(n);
    w->descLen = FetchDesc(d, w->desc.data());
    if (d.schedLen >= 1 && d.sched) {
      w->schedOn = true;
      w->mode = d.schedFlags;  // the byte as stored: an OK that leaves the radios alone stores it back
      swprintf(w->durT, kDurCap, L"%5d", (int)d.hold);
      w->storedHold = d.hold;
      // A stored schedule is checked against its own length before it is split.
      if (SaZeitCheck(d.sched, d.schedLen) > 0) sched = d.sched;
    }
  } else {
    w->nr = 0;
    MakeSigElemName(gName, -1);
    SigAnlNewValues(&max, &thr);
  }
  if (!w->schedOn) {
    w->mode = 2;
    swprintf(w->durT, kDurCap, L"%5d", 0);
  }
  swprintf(w->maxT, 8, L"%3d", max);
  swprintf(w->thrT, 8, L"%3d", thr);
  swprintf(w->curT, 8, L"%3d", count);
  for (int i = 0; i < 4; i++) swprintf(w->counts[i], 8, L"%3d", cnt[i]);
  SaZeitSplit(sched, w->slots.data());
  FormGroups(w);
  return true;
}

/** Whether d holds what installation nr already has, so that storing it would change nothing. */
bool SameAsStored(uint32_t nr, const SigAnlData& d) {
  SigAnlData o{};
  if (!GetSigAnl((int32_t)nr, &o)) return false;
  const bool sched = o.schedLen > 0 && o.sched, newSched = d.schedLen > 0 && d.sched;
  if (wcscmp(o.name ? o.name : L"", d.name ? d.name : L"") != 0 || (o.flags & ~1u) != (d.flags & ~1u) ||
      o.count != d.count || o.max != d.max || o.threshold != d.threshold || sched != newSched)
    return false;
  if (sched && (o.schedFlags != d.schedFlags || o.hold != d.hold || o.schedLen != d.schedLen ||
                memcmp(o.sched, d.sched, (size_t)o.schedLen) != 0))
    return false;
  const int oLen = o.desc ? o.descLen : 0, dLen = d.desc ? d.descLen : 0;
  return oLen == dLen && (oLen == 0 || memcmp(o.desc, d.desc, sizeof(wchar_t) * (size_t)oLen) == 0);
}

/** The OK steps; true when stored (or nothing to store). */
bool ConfirmAnl(AnlWork* w) {
  wchar_t clean[kNameCap + 1];
  const int32_t found = ResolveSigAnlName(gName, clean, nullptr, 0);
  if (found == 0) {
    w->focus = 170;
    return false;
  }
  if (found > 0 && (uint32_t)found != w->nr) {
    wchar_t text[200];
    NameText(text, 200, 22005, clean);
    ErrorBoxText(942, text);
    w->focus = 170;
    return false;
  }
  int max = 0, thr = 0, cur = 0;
  if (!ReadFieldIntAuto(w->maxT, &max)) return ErrorBox(960, 8006), w->focus = 171, false;
  if (!ReadFieldIntAuto(w->thrT, &thr)) return ErrorBox(961, 8006), w->focus = 172, false;
  if (!ReadFieldIntAuto(w->curT, &cur)) return ErrorBox(962, 8006), w->focus = 173, false;
  if (max < 1 || max > 500) return ErrorBox(963, 22012), w->focus = 171, false;
  if (thr < 1 || thr > 500) return ErrorBox(964, 22013), w->focus = 172, false;
  if (thr > max) return ErrorBox(965, 22014), w->focus = 172, false;
  // Below 0 too, as message 966 says: the store refuses that as well, but has no message of its own for it.
  if (cur < 0 || cur > max) return ErrorBox(966, 22015), w->focus = 173, false;
  int schedLen = 0, dur = 0, mode = 2;
  if (w->schedOn) {
    mode = w->mode;
    if (!ReadFieldIntAuto(w->durT, &dur)) return ErrorBox(971, 8006), w->focus = 164, false;
    // A hold the installation already has is kept as it stands: a file or a pasted block brings up to a week, and
    // refusing it here would refuse every other change until it was typed anew.
    const bool kept = dur > 0 && (uint32_t)dur == w->storedHold;
    if (dur != 0 && !kept && (dur < 1 || dur > 36000)) return ErrorBox(972, 22016), w->focus = 164, false;
    if (!Pack(w)) return false;
    schedLen = SaZeitMerge(w->slots.data(), w->merged.data());
    if (schedLen <= 3) schedLen = 0;
  }
  bool fresh = false;
  if (w->nr == 0) {
    w->nr = NewSigAnl(0, 0);
    if (!w->nr) {
      ErrorBox(953, 22008);
      w->focus = 170;
      return false;
    }
    fresh = true;
  }
  SigAnlData d{};
  d.name = clean;
  d.flags = w->flags;
  d.count = cur < 0 ? 0 : cur;
  d.max = max;
  d.threshold = thr;
  d.schedFlags = (uint8_t)mode;
  d.schedLen = schedLen;
  d.hold = schedLen ? (uint32_t)dur : 0;
  d.sched = schedLen ? w->merged.data() : nullptr;
  d.descLen = w->descLen;
  d.desc = w->descLen ? w->desc.data() : nullptr;
  std::wstring kept;
  SigAnlData old{};
  if (!w->descEdited && !fresh && GetSigAnl((int32_t)w->nr, &old)) {
    kept.assign(old.desc && old.descLen > 0 ? old.desc : L"", old.desc && old.descLen > 0 ? (size_t)old.descLen : 0);
    d.descLen = (int32_t)kept.size();
    d.desc = kept.empty() ? nullptr : kept.data();
  }
  // The store marks the layout changed whatever it writes: an OK that changed nothing leaves it unmarked.
  const int rc = !fresh && SameAsStored(w->nr, d) ? 0 : Store(w->nr, &d, nullptr);
  if (rc == 0) {
    gMemMax = max, gMemThr = thr;
    CopyN(gName, clean, kNameCap);
    return true;
  }
  if (fresh) {
    // The installation made for this store goes again, so Cancel afterwards leaves none behind.
    DeleteSigAnl(w->nr);
    w->nr = 0;
  }
  if (rc == 1) {
    ErrorBox(952, 8005);
    w->focus = -1;
  } else {
    w->focus = rc >= 2 && rc <= 4 ? 170 : 171;
  }
  return false;
}

}  // namespace

INT_PTR CALLBACK DlgF_EditSaZeiten(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kDlgKey) {
    if (wp >= VK_F2 && wp <= VK_F8) NuEndDialog(hwnd, (INT_PTR)(131 + (wp - VK_F2)));
    return TRUE;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

uint32_t EditSigAnl(uint32_t n) {
  std::unique_ptr<AnlWork> w(new (std::nothrow) AnlWork);
  std::unique_ptr<OptDesc> d(new (std::nothrow) OptDesc);
  if (!w || !d || !LoadAnl(w.get(), n)) {
    ErrorBox(944, 8005);
    return 0;
  }
  BuildAnlDesc(d.get(), w.get());
  for (;;) {
    const int total = _wtoi(w->counts[0]) + _wtoi(w->counts[1]) + _wtoi(w->counts[2]) + _wtoi(w->counts[3]);
    DlgEnableText(d->get(), 122, w->nr && total >= 1);
    DlgSetTextId(d->get(), 103, w->descLen ? 2200 : 2201);
    if (w->schedOn && !w->rowsLoaded && w->cur) {
      UnpackDayTimetable(w->slots.data(), LowestDay(w->cur), w->rows);
      w->rowsLoaded = true;
    }
    // The radios show bit 0 of the mode byte, the bit the schedule tick switches by (set: request): files and
    // pasted blocks bring any byte, and a byte such as 3 shown as release would be stored as 2 by an OK that
    // changed nothing, and the schedule would then release.
    DlgSetTicked(d->get(), 400, !(w->mode & 1));
    DlgSetTicked(d->get(), 401, (w->mode & 1) != 0);
    for (int i = 0; i < 7; i++) DlgSetTicked(d->get(), 470 + i, (w->cur & (1 << i)) != 0);
    const bool shown96 = w->schedOn;
    uint8_t* cap = d->get();
    DlgPutField(cap, offsetof(DlgCaptionItem, help), (uint16_t)(shown96 ? kHelpSched : kHelpNoSched));
    d->SetFocus(w->focus);
    w->focus = -1;
    const int r = shown96 ? RunOptDialog(nullptr, 96, DlgF_EditSaZeiten, d->get())
                          : RunOptDialog(nullptr, 95, DlgF_Einfach, d->get());
    if (shown96) {
      int ticked = 0;
      for (int i = 0; i < 7; i++)
        if (DlgTicked(d->get(), 470 + i)) ticked |= 1 << i;
      Regroup(w.get(), ticked);
      const int shown = DlgTicked(d->get(), 400) ? 2 : 1;
      if ((shown & 1) != (w->mode & 1)) w->mode = shown;  // only a mode the user changed becomes 1 or 2
    }
    switch (r) {
      case 2:
        if (ConfirmAnl(w.get())) return w->nr;
        break;
      case 103: {
        if (EditLongText(w->descLen, w->desc.data(), 2)) {
          w->descEdited = true;
          w->descLen = DescLenOf(w->desc.data());
          if (!w->descLen) w->desc[0] = 0;
        }
        break;
      }
      case 122:
        if (w->nr) ShowSigaElemente((int32_t)w->nr);
        return w->nr;
      case 123:
        w->schedOn = !w->schedOn;
        w->rowsLoaded = false;
        break;
      case 104: {
        if (shown96 && !Pack(w.get())) break;
        CopyObjProps(PROPS_SIGANL, gName, L"", w->durT, w->slots.data());
        break;
      }
      case 105: {
        wchar_t prop[kDurCap];
        prop[0] = 0xFFFF;  // tells whether the paste brought a property line
        if (PasteObjProps(PROPS_SIGANL, nullptr, 0, kDurCap, prop, w->slots.data(), 0, nullptr) != 0) break;
        if (prop[0] != 0xFFFF) CopyN(w->durT, prop, kDurCap);
        FormGroups(w.get());
        break;
      }
      case 120:
        if (!shown96 || !Pack(w.get())) break;
        if (ShiftDayTimes(w->rows, 0) == 0) Pack(w.get());
        break;
      case 124:
      case 125:
        if (!shown96 || !Pack(w.get())) break;
        StepGroup(w.get(), r == 124 ? 1 : -1);
        break;
      default:
        if (r >= 131 && r <= 137) {
          const int bit = 1 << (r - 131);
          if (!shown96 || (w->cur & bit) || !Pack(w.get())) break;
          for (int m : w->groups)
            if (m & bit) w->cur = m;
          w->rowsLoaded = false;
          break;
        }
        return 0;
    }
  }
}
