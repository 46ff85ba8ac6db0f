/**
 * @file eventdlg.cpp The event list dialog (owner-drawn rows placed under their column headers, go to,
 * delete, clear, help per kind, copy as plain text) and the settings dialogs of the event log.
 */
#include "dialogs/eventdlg.h"

#include <cstddef>
#include <cstring>
#include <cwchar>

#include "graphics/farben.h"
#include "network/lin.h"
#include "objects/sound.h"
#include "platform/clipbrd.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "sim/event.h"
#include "views/statusbar.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

// Shows the event log as a list of owner-drawn rows and edits how events are handled. MakeRow
// turns one log entry into column strings, which DrawRow paints and EventRowText joins into text
// for CopyEventList. ShowEventList describes the dialog in a packed structure, runs it with
// DlgF_Disp and acts on the result, reopening after a deletion while entries remain. The chosen
// row travels through that structure and gSelection. The settings dialogs are built as a run of
// bytes, and their checked buttons are read back from the same bytes and stored only when the
// dialog ends with 2.
const int kList = 590;
const int kRowHeight = 16;
/** The key the keyboard filter forwards to the active dialog (wParam the virtual key). */
const UINT kDlgKey = WM_USER + 2;
/** Help of the list dialog itself; the kinds' help topics follow from 45500 + kind. */
const uint16_t kListHelp = 45001;
const int kKindHelpBase = 45500;
/** The owner's event sound: option letter 'T' of the sound options. */
const int kSoundBit = EVENT_SOUND_BIT;

/** The row of entry index split into its columns, as the list draws them and the clipboard writes them. */
struct Row {
  wchar_t day[8];
  wchar_t weekday[16];
  wchar_t time[16];
  wchar_t line[16];
  wchar_t line2[16];
  wchar_t train[16];
  wchar_t event[EVENT_TEXT_MAX];
};

// A line without a name shows as twelve dashes, so out needs room for at least 13 characters.
void LineColumn(uint32_t id, wchar_t* out) {
  if (GetLinName(id, out, 1) != 0) wcscpy(out, L"------------");
}

// Returns false and leaves r unwritten when the index has no entry; otherwise every column gets a
// string, with placeholders for missing values.
bool MakeRow(int index, Row* r) {
  const EventRec* e = GetEvent(index);
  if (!e) return false;
  // Days count from the first entry of the log: with a first entry on day 40, one on day 43 shows
  // "  3". The unsigned difference turns an earlier day into a huge number, which the check below
  // shows as question marks.
  uint32_t days = e->day - GetEvent(0)->day;
  if (days > 999)
    wcscpy(r->day, L"???");
  else
    swprintf(r->day, 8, L"%3u", days);
  const wchar_t* wd = GetText(17020 + e->weekday);
  // _snwprintf writes no terminator when the text fills the count, hence the explicit zero in the
  // last place. A missing text gives an empty column.
  _snwprintf(r->weekday, 15, L"%ls", wd ? wd : L"");
  r->weekday[15] = 0;
  // Seconds appear only when they are not zero, so 7:05:00 is shown as " 7:05".
  if (e->second)
    swprintf(r->time, 16, L"%2d:%02d:%02d", e->hour, e->minute, e->second);
  else
    swprintf(r->time, 16, L"%2d:%02d", e->hour, e->minute);
  LineColumn(e->lineId, r->line);
  LineColumn(e->lineId2, r->line2);
  // Number 0 means no train. The trailing space of the dashes stands where the period would be, so
  // both forms have the six characters DrawRow passes for this column.
  if (e->trainNumber)
    swprintf(r->train, 16, L"%5d.", (int)e->trainNumber);
  else
    wcscpy(r->train, L"----- ");
  FormatEventText((int)e->kind, (int)e->x, (int)e->y, e->z, e->hour, e->minute, e->second, (int32_t)e->ref, r->event,
                  nullptr);
  return true;
}

//--- The list dialog

/** The left edge of a header control in the list's client coordinates. */
int ColumnX(HWND dlg, int header) {
  // Rows take their column positions from the header controls, so moving a header in the template
  // moves its column too. The window rectangle is in screen coordinates and is mapped into the
  // list's client area; a missing header gives 0.
  HWND h = NuGetDlgItem(dlg, header);
  if (!h) return 0;
  RECT r;
  NuGetWindowRect(h, &r);
  POINT p = {r.left, r.top};
  MapWindowPoints(nullptr, NuGetDlgItem(dlg, kList), &p, 1);
  return p.x;
}

void DrawRow(HWND dlg, const DRAWITEMSTRUCT* di) {
  HDC dc = di->hDC;
  RECT rc = di->rcItem;
  // DrawFocusRect works by XOR: drawing it again on the same rectangle removes it, so a pure focus
  // change needs no repaint. A negative item number stands for an empty list, which has only the
  // focus frame to show.
  if (di->itemAction == ODA_FOCUS || (int)di->itemID < 0) {
    DrawFocusRect(dc, &rc);
    return;
  }
  Row r;
  if (!MakeRow((int)di->itemData, &r)) return;
  bool sel = (di->itemState & ODS_SELECTED) != 0;
  // The mask clears the top byte, which in a COLORREF selects palette handling instead of being
  // part of the colour.
  COLORREF bg = sel ? (COLORREF)(GetPalColor(250) & 0xFFFFFF) : GetFarbeTN(18);
  COLORREF main = sel ? (COLORREF)(GetPalColor(249) & 0xFFFFFF) : GetFarbeTN(16);
  COLORREF lines = sel ? main : GetFarbeTN(17);
  HBRUSH b = NuCreateSolidBrush(bg);
  NuFillRect(dc, &rc, b);
  NuDeleteObject(b);
  NuSetBkMode(dc, TRANSPARENT);
  NuSetTextAlign(dc, TA_LEFT | TA_TOP);
  int y = rc.top + 1;
  NuSetTextColor(dc, main);
  DrawNarrowText(dc, ColumnX(dlg, 190) + 2, y, r.day, 3);
  NuTextOut(dc, ColumnX(dlg, 191) - 24, y, r.weekday, (int)wcslen(r.weekday));
  DrawNarrowText(dc, ColumnX(dlg, 191), y, r.time, 8);
  NuTextOut(dc, ColumnX(dlg, 195) - 40, y, r.event, (int)wcslen(r.event));
  NuSetTextColor(dc, lines);
  NuTextOut(dc, ColumnX(dlg, 192) - 4, y, r.line, (int)wcslen(r.line));
  NuTextOut(dc, ColumnX(dlg, 193) - 4, y, r.line2, (int)wcslen(r.line2));
  DrawNarrowText(dc, ColumnX(dlg, 194), y, r.train, 6);
  // The background fill above has wiped any earlier frame, so a full repaint of the focused row
  // has to draw it again.
  if (di->itemState & ODS_FOCUS) DrawFocusRect(dc, &rc);
}

void FillRows(HWND dlg, DlgDesc* desc) {
  HWND list = NuGetDlgItem(dlg, kList);
  if (!list) return;
  int n = GetEventCount();
  // The entry index is passed where a string pointer would normally go. A list box that is
  // owner-drawn and keeps no strings stores it as item data, and DrawRow reads it back from
  // itemData.
  for (int i = 0; i < n; ++i) NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)i);
  int sel = 0;
  if (uint8_t* item = desc ? DlgFindItem(desc, kList) : nullptr) {
    DlgListItem it;
    memcpy(&it, item, sizeof it);
    // The remembered row may lie beyond the end after a deletion: with 4 entries left and row 4
    // remembered, row 3 is chosen. A negative value keeps the first row.
    if (it.selection >= 0) sel = it.selection < n ? it.selection : n - 1;
  }
  NuSendMessage(list, LB_SETCURSEL, (WPARAM)sel, 0);
}

// Without a selection the first entry counts; without an entry the kind is 0.
int SelectedKind(HWND dlg) {
  LRESULT sel = NuSendMessage(NuGetDlgItem(dlg, kList), LB_GETCURSEL, 0, 0);
  const EventRec* e = GetEvent(sel < 0 ? 0 : (int)sel);
  return e ? (int)e->kind : 0;
}

#pragma pack(push, 1)
// Packed so that the items follow each other without gaps, the same form Put builds for the
// settings dialogs. The end byte has to stay last, and the size of texts has to match the table in
// ShowEventList.
struct ListDesc {
  DlgCaptionItem caption;
  DlgListItem list;
  DlgTextIdItem texts[15];
  DlgByteItem ok, cancel, help, end;
};
#pragma pack(pop)

/** Held between the openings of the list, so the row chosen last is chosen again. */
int gSelection = -1;

//--- The settings dialogs

/** A reactions dialog: the kinds of its rows. */
struct Group {
  int templ;
  uint32_t caption;
  uint16_t help;
  // Only the first count places of kinds are used; the rest are zero and must not be read as
  // kinds.
  int count;
  int kinds[11];
};
// Each kind from 1 to 29 stands in exactly one group, and the order within a group is the order of
// its rows. A group with more than 11 kinds would also need a larger kinds array and a larger
// kSettingsBytes.
const Group kGroups[] = {
    {EVDLG_GROUP_A, 4220, 45002, 11, {6, 11, 7, 4, 3, 5, 1, 2, 12, 8, 9}},
    {EVDLG_GROUP_B, 4240, 45003, 11, {16, 18, 19, 20, 25, 21, 22, 23, 24, 28, 29}},
    {EVDLG_GROUP_C, 4241, 45005, 7, {10, 14, 15, 13, 26, 27, 17}},
};

// Returns the position just behind the copied item, so calls can be chained; the caller's buffer
// must have room.
template <class Item>
uint8_t* Put(uint8_t* p, const Item& item) {
  memcpy(p, &item, sizeof item);
  return p + sizeof item;
}

uint8_t* PutCaption(uint8_t* p, uint32_t text, uint16_t help) {
  DlgCaptionItem c = {};
  c.type = DLG_CAPTION_ID;
  c.textId = text;
  c.help = help;
  c.focus = -1;
  return Put(p, c);
}

uint8_t* PutButton(uint8_t* p, int type, int control, int text, bool on) {
  return Put(p, DlgButtonItem{(uint8_t)type, 0, (uint16_t)control, (uint16_t)text, (uint8_t)(on ? DLG_BTN_CHECKED : 0), 0});
}

// These four single bytes are the 4 in kSettingsBytes. They must be written last, since DLG_END
// closes the description.
uint8_t* PutStdButtons(uint8_t* p) {
  *p++ = DLG_OK;
  *p++ = DLG_HELP;
  *p++ = DLG_CANCEL;
  *p++ = DLG_END;
  return p;
}

// Tells the state of a button from its flags byte in the description; a control that is not there
// counts as unchecked.
bool Checked(DlgDesc* desc, int control) {
  uint8_t* item = DlgFindItem(desc, control);
  return item && (item[offsetof(DlgButtonItem, flags)] & DLG_BTN_CHECKED);
}

/** Room for the largest settings dialog: caption, 15 texts, 33 radios, three buttons and the end. */
const size_t kSettingsBytes = sizeof(DlgCaptionItem) + 15 * sizeof(DlgTextIdItem) + 33 * sizeof(DlgButtonItem) + 4;

// Radio controls are numbered 400 + 3 * row + reaction, so row 2 with reaction 1 is control 407.
// The same formula is used for building and for reading back, and both must change together.
void RunReactions(const Group& g) {
  uint8_t desc[kSettingsBytes];
  uint8_t* p = PutCaption(desc, g.caption, g.help);
  for (int i = 0; i < 4; ++i) p = Put(p, DlgTextIdItem{DLG_STATIC_ID, 0, (uint16_t)(190 + i), (uint16_t)(4221 + i)});
  for (int row = 0; row < g.count; ++row) {
    int kind = g.kinds[row];
    p = Put(p, DlgTextIdItem{DLG_STATIC_ID, 0, (uint16_t)(194 + row), (uint16_t)(4600 + kind)});
    for (int r = 0; r < 3; ++r)
      p = PutButton(p, DLG_RADIO, 400 + 3 * row + r, 4225 + r, GetEventReaction(kind) == r);
  }
  PutStdButtons(p);
  if (RunDialog(DlgOwnerWnd(1), g.templ, DlgF_Einfach, desc) != 2) return;
  // A row with no checked radio keeps its stored reaction, because the setter is called only for a
  // checked one.
  for (int row = 0; row < g.count; ++row)
    for (int r = 0; r < 3; ++r)
      if (Checked(desc, 400 + 3 * row + r)) SetEventReaction(g.kinds[row], r);
}

void RunFlags() {
  int flags = GetEventFlags();
  int sound = SoundOpt(SOUNDOPT_GET_BITS, 0);
  uint8_t desc[kSettingsBytes];
  uint8_t* p = PutCaption(desc, 4260, 45004);
  p = Put(p, DlgTextIdItem{DLG_STATIC_ID, 0, 190, 4261});
  int choice = (flags & EVF_STOP_ALL) ? 0 : (flags & EVF_STOP_REACTION) ? 1 : 2;
  for (int r = 0; r < 3; ++r) p = PutButton(p, DLG_RADIO, 400 + r, 4264 + r, choice == r);
  p = PutButton(p, DLG_CHECK, 470, 4262, (flags & EVF_STOP_FULL) != 0);
  p = PutButton(p, DLG_CHECK, 471, 4263, (sound & kSoundBit) != 0);
  PutStdButtons(p);
  if (RunDialog(DlgOwnerWnd(1), EVDLG_FLAGS, DlgF_Einfach, desc) != 2) return;
  // If both stop bits were stored, choice is 0: leaving the first radio checked keeps both, while
  // picking the second leaves only EVF_STOP_REACTION.
  int v = Checked(desc, 400) ? EVF_STOP_ALL : Checked(desc, 401) ? EVF_STOP_REACTION : 0;
  // Both stop bits (3 or 7, from the options file) show as the first radio; left there, they stay as stored.
  if (Checked(desc, 400 + choice)) v = flags & (EVF_STOP_ALL | EVF_STOP_REACTION);
  if (Checked(desc, 470)) v |= EVF_STOP_FULL;
  SetEventFlags(v);
  // Only the event sound bit changes; the other sound options go back as they were read before the
  // dialog opened.
  SoundOpt(SOUNDOPT_SET_BITS, Checked(desc, 471) ? (sound | kSoundBit) : (sound & ~kSoundBit));
}

// The flags dialog has no entry in kGroups and is handled first; an unknown template does nothing.
void RunSettings(int templ) {
  if (templ == EVDLG_FLAGS) return RunFlags();
  for (const Group& g : kGroups)
    if (g.templ == templ) return RunReactions(g);
}

}  // namespace

int EventRowText(int index, wchar_t* line) {
  Row r;
  if (!MakeRow(index, &r)) return -1;
  // Weekday and time are padded to fixed widths so the columns behind them line up. A negative
  // result means the text was too long; the line is then emptied, whereas a missing index leaves
  // it untouched.
  int n = _snwprintf(line, EVENT_ROW_MAX - 1, L"%ls %3ls %8ls %ls %ls %ls %ls", r.day, r.weekday, r.time, r.line,
                     r.line2, r.train, r.event);
  if (n < 0 || n >= EVENT_ROW_MAX) {
    line[0] = 0;
    return -1;
  }
  return n;
}

int CopyEventList() {
  int n = GetEventCount();
  if (n == 0) return 3;
  int rc = StartCopy(1);
  // The first nonzero result ends the loop and skips the remaining steps, so EndCopy runs only
  // after all rows were accepted.
  for (int i = 0; i < n && rc == 0; ++i) {
    wchar_t line[EVENT_ROW_MAX];
    if (EventRowText(i, line) < 0) rc = 1;
    else rc = PutCopyLine(line);
  }
  if (rc == 0) rc = PutCopyLine(L"");
  if (rc == 0) rc = EndCopy();
  // Only the copy buffer goes: what the user had on the clipboard stays when the copy failed.
  if (rc != 0) ClearCopy(0);
  return rc;
}

INT_PTR CALLBACK DlgF_Disp(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      // The common initialisation runs before the rows are added, and its result is passed on
      // because it tells Windows whether to set the default focus.
      INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      FillRows(hwnd, reinterpret_cast<DlgDesc*>(lp));
      return r;
    }
    case WM_MEASUREITEM: {
      // For a list with fixed row height Windows sends this message before WM_INITDIALOG, so the
      // answer must not depend on anything set up there.
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != (UINT)kList) break;
      mi->itemHeight = kRowHeight;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != (UINT)kList) break;
      DrawRow(hwnd, di);
      return TRUE;
    }
    case kDlgKey:
      if (wp == VK_DELETE) {
        // Ends with the result that ShowEventList treats as deleting the selected entry.
        NuEndDialog(hwnd, 121);
        return TRUE;
      }
      break;
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(wp);
      if (id == kList) {
        // A double click ends the dialog with the list's own number, which ShowEventList handles
        // like result 2: it goes to the event.
        if (code == LBN_DBLCLK) NuEndDialog(hwnd, kList);
        return TRUE;
      }
      if (code != BN_CLICKED) break;
      switch (id) {
        case 123: RunSettings(EVDLG_FLAGS); return TRUE;
        case 124: RunSettings(EVDLG_GROUP_A); return TRUE;
        case 125: RunSettings(EVDLG_GROUP_C); return TRUE;
        case 126: RunSettings(EVDLG_GROUP_B); return TRUE;
        case 104: CopyEventList(); return TRUE;
        case 99:
        // The topic depends on the selected row: kind 6 opens 45506.
        case 120: ShowHilfe(kKindHelpBase + SelectedKind(hwnd)); return TRUE;
        default: break;
      }
      break;
    }
    default: break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void ShowEventList() {
  if (GetEventCount() == 0) {
    NoteBox(605, 4000);
    return;
  }
  for (;;) {
    MarkEventListSeen();
    // Counted anew on each pass, so the caption is right after a deletion.
    unsigned count = (unsigned)GetEventCount();
    wchar_t caption[128];
    FormatUnsigned(caption, 128, GetText(4200), &count, 1);
    ListDesc d = {};
    d.caption.type = DLG_CAPTION_STR;
    d.caption.text = caption;
    d.caption.help = kListHelp;
    d.caption.focus = kList;
    d.list.type = DLG_LIST;
    d.list.control = kList;
    d.list.flags = DLG_LIST_OWNFILL;
    d.list.selection = gSelection;
    static const uint16_t kTexts[][2] = {{190, 4210}, {191, 4211}, {192, 4212}, {193, 4213}, {194, 4214},
                                         {195, 4215}, {196, 4205}, {120, 4202}, {121, 4203}, {122, 4204},
                                         {104, 2211}, {123, 4206}, {124, 4207}, {125, 4208}, {126, 4209}};
    for (int i = 0; i < 15; ++i) {
      // Control numbers below 190 are the buttons; from 190 on they are the column headers and
      // other fixed texts.
      uint8_t type = kTexts[i][0] < 190 ? DLG_TEXT_ON : DLG_STATIC_ID;
      d.texts[i] = DlgTextIdItem{type, 0, kTexts[i][0], kTexts[i][1]};
    }
    d.ok.type = DLG_OK_ALT;
    d.cancel.type = DLG_CANCEL;
    d.help.type = DLG_HELP;
    d.end.type = DLG_END;
    // The window to go to is the one active when the list opened: closing the dialog may hand the
    // activation to the main window before the choice is acted on.
    const int view = GetActiveView();
    int rc = RunDialog(nullptr, EVDLG_LIST, DlgF_Disp, reinterpret_cast<DlgDesc*>(&d));
    int sel = d.list.selection < 0 ? 0 : d.list.selection;
    // Result 1 leaves the remembered row as it was; any other result stores the current one.
    if (rc != 1) gSelection = sel;
    if (rc == 2 || rc == kList) {
      int w = GetActiveView() >= 0 ? GetActiveView() : view;
      if (const EventRec* e = GetEvent(sel))
        if (w >= 0) GotoPos(w, (int)e->x, (int)e->y, e->z);
    } else if (rc == 121) {
      // gSelection already holds this position, so the reopened list selects the entry that moved
      // up into it. When no entry is left the dialog stays closed.
      DelEvent(sel, 1);
      if (GetEventCount() > 0) continue;
    } else if (rc == 122) {
      ClearEventList();
    }
    return;
  }
}

// The letters follow the template numbers 131 to 134, not the group names: B opens group A, C
// opens group C and D opens group B.
void EventDlgA(int) { RunSettings(EVDLG_FLAGS); }
void EventDlgB(int) { RunSettings(EVDLG_GROUP_A); }
void EventDlgC(int) { RunSettings(EVDLG_GROUP_C); }
void EventDlgD(int) { RunSettings(EVDLG_GROUP_B); }
