/** @file dlg_grafed.cpp The graphic editor's dialog: entry points, messages, commands, keys, bars and the symbol attribute list. */
#include "dialogs/dlg_grafed.h"

#include <cwchar>
#include <cwctype>

#include "dialogs/dlg_farben.h"
#include "dialogs/optdlg.h"
#include "graphics/farben.h"
#include "graphics/fzg.h"
#include "graphics/grafedit.h"
#include "graphics/symcode.h"
#include "graphics/symfile.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "views/grafview.h"
#include "views/plancell.h"
#include "views/redraw.h"

namespace {

const UINT kDlgKey = WM_USER + 2;  // a key the keyboard filter hands to the running dialog
// BuildList takes the help topic and the extra controls from the first three numbers. The
// attribute template runs on top of the symbol editor, and the last one is a question asked before
// an editor opens.
const int kTemplFzg = 170, kTemplUser = 171, kTemplLayout = 172, kTemplAttr = 173, kTemplAlt = 177;
const uint16_t kHelpFzg = 43201, kHelpUser = 43202, kHelpLayout = 43203, kHelpAttr = 43205, kHelpAlt = 50597;
// One more than the longest description, for the terminating zero.
const int kDescCap = EDIT_DESC_MAX + 1;
// Bits of symFlags. The two lowest bits of the same word belong to the particle radios 460..462,
// so changes here must leave the other bits alone.
const uint32_t kAttrFlag = 0x10, kCategoryFlag = 8, kClockFlag = 4;

// Set at WM_INITDIALOG and cleared at WM_DESTROY. ItemOf turns a null list into "no item", so the
// helpers below also work while no dialog runs.
DlgDesc* gDesc = nullptr;  // the running editor dialog's list
// The control that had the focus when the last command or mouse action began: one that disables itself then
// (Undo at its last step, Copy after a Shift-click) leaves no focus behind, and the next control is found from it.
HWND gFocusBefore = nullptr;
wchar_t gLengthText[160] = L"";
wchar_t gCaption[8] = L"";
const wchar_t kDash[] = L"---";

// Combo 600/601: the class texts; the symbol dialogs add the symbolic colours.
uint32_t gClassTexts[38];
uint32_t gInOutPics[8];

GrafEditState& G() { return GrafEdit; }
// One pixel of the edited zoom in units of the picture grid. The entry points set halfPixel to 8 /
// zoom, so zoom 1 gives 4, zoom 2 gives 2 and zoom 4 gives 1. The lower bound of 1 matters because
// callers divide by the result and loop by it.
int Step() { return GrafEdit.halfPixel / 2 > 0 ? GrafEdit.halfPixel / 2 : 1; }
// The entry points set kind before they load anything. Many control numbers mean different things
// in the two kinds of dialog, so this test has to come before a number is interpreted.
bool Vehicle() { return GrafEdit.kind != 0; }

// Must run before a list with these combos is built, as the items point at the arrays. The 38
// class texts are 13830..13844 followed by 13850..13872; the vehicle dialog offers only the first
// 15.
void FillClassTexts() {
  for (int i = 0; i < 15; ++i) gClassTexts[i] = 13830 + (uint32_t)i;
  for (int i = 0; i < 23; ++i) gClassTexts[15 + i] = 13850 + (uint32_t)i;
  // A value sets its own bit, that of its partner (the lowest bit flipped) and a tick bit eight
  // places up. Value 2 gives bits 2, 3 and 10 (1036), value 3 gives bits 3, 2 and 11 (2060): the
  // same track, told apart by the tick.
  for (int v = 0; v < 8; ++v) gInOutPics[v] = (1u << v) | (1u << (v ^ 1)) | (1u << (v + 8));
}

uint8_t* ItemOf(DlgDesc* list, int control) { return list ? DlgFindItem(list, control) : nullptr; }

// Keeps the list item and the control on the same entry. CB_SETCURSEL sends no CBN_SELCHANGE, so
// calling this from a selection handler does not start that handler again.
void SetComboSel(DlgDesc* list, HWND window, int control, int sel) {
  if (uint8_t* item = ItemOf(list, control)) DlgPutField(item, offsetof(DlgComboItem, selection), (int32_t)sel);
  if (window) NuSendDlgItemMessage(window, control, CB_SETCURSEL, (WPARAM)sel, 0);
}

// A null window or a control that the running template lacks is passed over, so callers need not
// know which of the templates is open.
void Enable(HWND window, int id, bool on) {
  HWND h = window ? NuGetDlgItem(window, id) : nullptr;
  if (h) NuEnableWindow(h, on);
}

void SetText(HWND window, int id, const wchar_t* text) {
  HWND h = window ? NuGetDlgItem(window, id) : nullptr;
  if (h) NuSetWindowText(h, text);
}

void RedrawView(HWND window, int view) { EditRedrawView(window, view); }

// Paints at once through a DC of its own instead of waiting for WM_PAINT, in the same order as the
// WM_PAINT handler: the views first, then the attribute list.
void RedrawAll(HWND window) {
  if (!window) return;
  HDC dc = NuGetDC(window);
  if (!dc) return;
  DrawGrafEdit(window, dc);
  DrawSymAttrList(window, dc, gDesc);
  NuReleaseDC(window, dc);
}

void Modified(HWND window) { EditModified(window, 1); }

// The high word tells what is in the queue now; the low word would tell only what has arrived
// since the last query.
bool InputWaiting() { return HIWORD(NuGetQueueStatus(QS_ALLINPUT)) != 0; }

// Only a direct child of the dialog is remembered. When the focus is elsewhere or nowhere the
// former value stays, which is what DrawSymAttrList needs to find the next control.
void NoteFocus(HWND window) {
  HWND f = window ? NuGetFocus() : nullptr;
  if (f && GetParent(f) == window) gFocusBefore = f;
}

/** The focus is in one of the dialog's edit fields 140 .. 189 (keys then stay with the field). */
bool FocusInEdit(HWND window) {
  HWND f = NuGetFocus();
  if (!f || GetParent(f) != window) return false;
  const int id = GetDlgCtrlID(f);
  return id >= 140 && id <= 189;
}

int Checked(HWND window, int id) { return NuIsDlgButtonChecked(window, id) == BST_CHECKED; }

//--- Building the list

void AddCombo(OptDesc& d, int control, const uint32_t* entries, int count, int sel, uint8_t flags) {
  // The item stores the pointer to the entries and not their values, so callers pass file-level or
  // static arrays that outlive the dialog. Fields not set here stay zero.
  DlgComboItem c = {};
  c.type = DLG_COMBO;
  c.control = (uint16_t)control;
  c.flags = flags;
  c.entries = entries;
  c.count = count;
  c.selection = sel;
  d.Add(c);
}

// Turns the editing state into the dialog's items: a common head, then the vehicle or the symbol
// part, then the common tail. As every radio and check box is read from the state, a dialog opened
// again by EditorLoop shows what the user had set.
void BuildList(OptDesc& d, int templ) {
  const GrafEditState& g = G();
  const uint16_t help = templ == kTemplFzg ? kHelpFzg : templ == kTemplUser ? kHelpUser : kHelpLayout;
  d.CaptionStr(gCaption, help, -1);
  if (templ == kTemplFzg) d.StaticStr(190, gLengthText);
  d.Static(194, 13743);
  d.Static(195, 13721);
  for (int i = 0; i < 4; ++i) d.Button(DLG_RADIO, 400 + i, (uint16_t)(13722 + i), g.previewMode == i);
  d.Static(196, 13728);
  d.Static(200, 13742);
  for (int id : {201, 202, 203}) d.StaticStr(id, kDash);
  if (templ == kTemplFzg) {
    d.Static(199, 13800);
    for (int i = 0; i < 3; ++i) d.Button(DLG_RADIO, 450 + i, (uint16_t)(13801 + i), g.doorMode == i);
    d.Button(DLG_CHECK, 470, 13810, g.reversedEnds != 0);
    d.Button(DLG_CHECK, 471, 13811, g.reversed != 0);
  } else {
    // Planes 1 and 2 both take parts of plane number 3: each radio has a name of its own.
    static const uint16_t kPlaneTexts[6] = {13711, 13712, 13709, 13713, 13714, 13715};
    d.Static(204, 13710);
    for (int i = 0; i < 6; ++i) d.Button(DLG_RADIO, 450 + i, kPlaneTexts[i], g.curPlane == i);
    d.Static(205, 13716);
    // Bit 2 is tested before bit 1, so flags with both set show radio 461. Command writes the bits
    // back the other way round, and ReloadSym repeats this choice; the three must agree.
    const int particle = g.symFlags & 2 ? 461 : g.symFlags & 1 ? 462 : 460;
    for (int i = 0; i < 3; ++i) d.Button(DLG_RADIO, 460 + i, (uint16_t)(13717 + i), particle == 460 + i);
    d.Static(210, 13770);
    // Without the clock flag radio 465 is shown whatever the style holds. With it, style bit 2
    // decides: Command stores 4 for radio 466 and 6 for radio 467.
    const int clock = !(g.symFlags & kClockFlag) ? 465 : g.clockStyle & 2 ? 467 : 466;
    for (int i = 0; i < 3; ++i) d.Button(DLG_RADIO, 465 + i, (uint16_t)(13771 + i), clock == 465 + i);
    d.Static(211, 13780);
    const int style = g.clockStyle & 16 ? 457 : g.clockStyle & 32 ? 458 : 456;
    for (int i = 0; i < 3; ++i) d.Button(DLG_RADIO, 456 + i, (uint16_t)(13781 + i), style == 456 + i);
    for (int i = 0; i < 3; ++i) d.Static(220 + i, (uint16_t)(13735 + i));
    // The category combos stay visible but are switched off unless the symbol has a code from
    // 12800 up and is edited at zoom 1.
    const bool catOn = g.symZoom == 1 && g.symCode >= 12800;
    const uint8_t flags = (uint8_t)(DLG_COMBO_VALUES | (catOn ? 0 : DLG_COMBO_OFF));
    // Each direction shows as a track through the cell with the ticks on its own side, as the in and out values do.
    AddCombo(d, 602, gInOutPics, 8, g.category[0], flags);
    AddCombo(d, 603, gInOutPics, 8, g.category[1], flags);
    if (templ == kTemplLayout) {
      for (int i = 0; i < 5; ++i) d.Static(230 + i, (uint16_t)(13880 + i));
      for (int i = 0; i < 8; ++i) d.TextOff(130 + i, 13885);
      for (int i = 0; i < 24; ++i) d.StaticStr(240 + i, nullptr);  // filled for graphic-set symbols only
    }
    d.TextOn(126, 13747);
  }
  d.Button(DLG_CHECK, 475, 13765, g.pasteSkip == EDIT_EMPTY);
  // SetEditColorClass checks the selection against the same two counts, so they have to change
  // together.
  const int classes = templ == kTemplFzg ? 15 : 38;
  AddCombo(d, 600, gClassTexts, classes, -1, DLG_COMBO_TEXTIDS);
  AddCombo(d, 601, gClassTexts, classes, -1, DLG_COMBO_TEXTIDS);
  d.Edit(140, G().desc, kDescCap, DLG_EDIT_TRIM);
  d.TextOn(121, 13751);
  d.TextOn(122, 13752);
  d.TextOn(123, 13748);
  d.TextOn(124, 13749);
  d.TextOn(125, 13750);
  d.TextOn(104, 2211);
  d.TextOn(105, 2210);
  d.StdButton(DLG_CLOSE);
  d.StdButton(DLG_HELP);
}

//--- Mouse

/** The block a drag painted last, so that the next move paints the line from it (view 0: none). */
struct Stroke {
  int view, x, y, button;
} gStroke = {0, 0, 0, 0};

void EditMouse(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  GrafEditState& g = G();
  // The casts to short keep the sign. While the mouse is captured the pointer can be left of or
  // above the window, and -1 would otherwise read as 65535.
  const int px = (short)LOWORD(lp), py = (short)HIWORD(lp);
  int button = -1;
  // A press counts as the button that was pressed, even with others held. A move has only the
  // held-button flags, where left goes before right and right before middle.
  if (msg == WM_LBUTTONDOWN) button = 0;
  else if (msg == WM_RBUTTONDOWN) button = 1;
  else if (msg == WM_MBUTTONDOWN) button = 2;
  else if (wp & MK_LBUTTON) button = 0;
  else if (wp & MK_RBUTTON) button = 1;
  else if (wp & MK_MBUTTON) button = 2;
  const bool move = msg == WM_MOUSEMOVE;
  int gx, gy;
  // The results come back with y before x. A return of 0 means that the pointer is over no view,
  // and then neither result is used.
  const int view = HitEditView(window, g.kind, px, EditCurrentZoom(), &gy, &gx, py);
  int offX = 0, offY = 0;
  // A scrolled vehicle view shows a part of the picture, so the scroll offset is added to get
  // picture coordinates: sideways for the side views, downwards for the half views.
  if (g.kind) {
    if (view == EV_SIDE2) offX = g.scroll282;
    if (view == EV_SIDE1) offX = g.scroll283;
    if (view == EV_HALF2) offY = g.scroll284;
    if (view == EV_HALF1) offY = g.scroll285;
  }
  const int s = Step();
  // The stroke is copied and then ended. Each early return below thus leaves no stroke behind, and
  // only the plain painting at the end starts or continues one.
  const Stroke last = gStroke;
  gStroke.view = 0;
  // Moving without a button only shows the coordinates, counted in pixels of the zoom: at zoom 1
  // the step is 4, so grid position 22 shows as 5.
  if (button < 0) {
    if (view >= EV_SIDE2)
      ShowEditCoords(window, (gx + offX) / s, (gy + offY) / s);
    else
      ShowEditCoords(window, 10000, 0);
    return;
  }
  if (!view) return;
  if (view == 280 || view == 281) {
    // The colour chooser only on a press: a drag passing over a swatch must not open a modal box.
    if (move) return;
    // References, so that the choice below lands directly in the state of the swatch that was
    // pressed.
    uint32_t& cls = view == 280 ? g.leftClass : g.rightClass;
    uint32_t& rgb = view == 280 ? g.leftRgb : g.rightRgb;
    if (cls >> 24 == 0x80) cls = 0;
    // The state keeps red in bits 16..23, the chooser in the low byte, hence the swap on the way
    // in and out: 0xFF8000 goes in as 0x0080FF. After a cancel the chooser returns the colour it
    // was given, so rgb stays as it was.
    const COLORREF c = ChooseColour(window, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    rgb = (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
    RedrawView(window, view);
    return;
  }
  // The mouse message carries flags for Ctrl and Shift but none for Alt, which is why Alt is asked
  // from the keyboard state. With several held, Ctrl wins over Shift and Shift over Alt.
  const bool ctrl = (wp & MK_CONTROL) != 0, shift = (wp & MK_SHIFT) != 0, alt = NuGetKeyState(VK_MENU) < 0;
  const int x = gx + offX, y = gy + offY;
  if (ctrl) {
    // Ctrl gets a second position, hit-tested with 4 in place of the current zoom, next to the one
    // in the pixels being edited.
    int fx, fy;
    HitEditView(window, g.kind, px, 4, &fy, &fx, py);
    EditPointerAction(window, view, x, y, fx + offX, fy + offY, button, EK_CTRL);
    return;
  }
  if (shift) {
    EditPointerAction(window, view, x, y, x, y, button, EK_SHIFT);
    return;
  }
  if (alt) {
    if (!move) EditPointerAction(window, view, x, y, x, y, button, EK_ALT);
    return;
  }
  // A line is drawn only when the previous block was painted in the same view with the same
  // button. Otherwise the block under the pointer is painted alone, so that no line crosses from
  // one view to another.
  if (move && last.view == view && last.button == button)
    EditPaintStroke(window, view, last.x, last.y, x, y, button);
  else
    EditPointerAction(window, view, x, y, x, y, button, 0);
  gStroke = {view, x, y, button};
}

//--- Commands

void ReloadFzg(HWND window) {
  GrafEditState& g = G();
  const uint32_t id = g.fzgId;
  const int z = g.fzgZoom;
  // Tries the current zoom, then zoom 2 if that was 4, and zoom 1 last. The id and zoom were
  // copied first so that each attempt starts from the same request, whatever a load does to the
  // state.
  if (LoadEditFzg(window, id, z) != 0 && (z < 4 || LoadEditFzg(window, id, 2) != 0)) LoadEditFzg(window, id, 1);
  NuCheckRadioButton(window, 450, 452, 450 + (g.doorMode >= 0 && g.doorMode <= 2 ? g.doorMode : 2));
  NuCheckDlgButton(window, 470, g.reversedEnds ? BST_CHECKED : BST_UNCHECKED);
  NuCheckDlgButton(window, 471, g.reversed ? BST_CHECKED : BST_UNCHECKED);
  InitFzgEditBars(window, 1);
  SetEditTitle(window);
}

// The radios are set by hand after the load, since the flags may now differ and the dialog's list
// is not applied again while it runs. The choices are those of BuildList.
void ReloadSym(HWND window) {
  GrafEditState& g = G();
  LoadEditSym(window, g.symCode, g.symState, g.alternative, g.symZoom, g.symVariant, g.symBlock);
  InitSymEditBars(window, g.curPlane, 0);
  NuCheckRadioButton(window, 460, 462, g.symFlags & 2 ? 461 : g.symFlags & 1 ? 462 : 460);
  NuCheckRadioButton(window, 465, 467, !(g.symFlags & kClockFlag) ? 465 : g.clockStyle & 2 ? 467 : 466);
  NuCheckRadioButton(window, 456, 458, g.clockStyle & 16 ? 457 : g.clockStyle & 32 ? 458 : 456);
  DrawSymAttrList(window, nullptr, gDesc);
}

// The description goes into its field before the modified flag is cleared: setting the text can
// raise EN_CHANGE, and a flag set on the way must not survive the reload.
void Reload(HWND window) {
  if (Vehicle()) ReloadFzg(window); else ReloadSym(window);
  SetText(window, 140, G().desc);
  EditModified(window, 2);
  SetEditSizeTexts(window);
  RedrawAll(window);
}

/** Writes the symbol picture and reloads it; the cells views then show the new picture. */
int SaveSym(uint32_t code, int state, int block, int zoom, int variant) {
  const int rc = SaveEditSym(code, state, block, zoom, variant);
  if (rc == 0) RedrawWindows(4);
  return rc;
}

/** The description field's text becomes the picture's description; trimmed as the dialog's read-back trims it. */
void TakeDescription(HWND window, bool trim) {
  // At most EDIT_DESC_MAX characters are read, so the copy fits. Save does not trim, which keeps
  // the field and the stored text equal; otherwise the next EN_CHANGE would find a difference the
  // user had not typed.
  HWND e = NuGetDlgItem(window, 140);
  if (!e) return;
  wchar_t text[kDescCap] = L"";
  NuGetWindowText(e, text, kDescCap);
  if (trim) StrTrimLeft(text);
  wcscpy(G().desc, text);
}

void Save(HWND window) {
  GrafEditState& g = G();
  TakeDescription(window, false);
  // A result other than 0 leaves the modified flag set, so closing the dialog after a failed save
  // still brings up the save question.
  const int rc = Vehicle() ? SaveEditFzg(g.fzgId, g.fzgZoom) : SaveSym(g.symCode, g.symState, g.symBlock, g.symZoom, g.symVariant);
  if (rc == 0) EditModified(window, 2);
}

void Paste(HWND window) {
  GrafEditState& g = G();
  // A negative selStart means that no target is selected. The picture on the clipboard is tried
  // first and the text only if that fails; the skip setting of check box 475 goes to the text form
  // alone.
  if (g.selStart < 0) return;
  const int top = Vehicle() ? g.selY1 : g.selY2;
  if (PasteEditDib(window, g.selStart, g.selX1, top) == 0 || PasteEditText(window, g.selStart, g.selX1, g.pasteSkip, top) == 0)
    RedrawView(window, g.selStart);
}

/** Symbol flags changed by a radio: redraw, bars, texts and the modified flag when anything changed. */
void SymChanged(HWND window, uint32_t oldFlags, uint32_t oldStyle, int oldW) {
  const GrafEditState& g = G();
  // Clicking the radio that is already chosen ends here and does not mark the picture modified.
  // The clock's height needs no test, because Command sets it together with the width.
  if (g.symFlags == oldFlags && g.clockStyle == oldStyle && g.clockW == oldW) return;
  RedrawView(window, EV_SIDE2);
  InitSymEditBars(window, g.curPlane, 1);
  SetEditSizeTexts(window);
  Modified(window);
}

/** The length text of static 190: the length in pixels of the zoom being edited, and in millimetres. */
void MakeLengthText() {
  const GrafEditState& g = G();
  const wchar_t* label = GetText(13753);
  // For a length of 96 this shows 24 pixels at zoom 1 and 48 at zoom 2, and 96 * 467 / 4 = 11208
  // mm at both. The product is formed before the division, so only the final result is rounded
  // down.
  swprintf(gLengthText, 160, L"%ls = %d (= %d mm)", label ? label : L"", g.length / Step(), g.length * 467 / 4);
}

void ToggleZoom(HWND window) {
  GrafEditState& g = G();
  if (g.fzgZoom != 1 && g.fzgZoom != 2) return;
  // Swaps 1 and 2. halfPixel has to follow at once, as Step and everything counted in pixels comes
  // from it. A later save goes to the new zoom, because the save calls read fzgZoom when they run.
  g.fzgZoom = 3 - g.fzgZoom;
  g.halfPixel = 8 / g.fzgZoom;
  SetEditTitle(window);
  // The same grid is now counted in pixels of the other zoom: the length too, not only the sizes.
  MakeLengthText();
  SetText(window, 190, gLengthText);
  RedrawAll(window);
  SetEditSizeTexts(window);
}

INT_PTR Command(HWND window, int id, int code, HWND ctl) {
  GrafEditState& g = G();
  const bool clicked = code == BN_CLICKED;
  switch (id) {
    case 1:
    case 2:
    case 8:
      // No question is asked here. The dialog just ends, and EditorLoop then looks at the modified
      // flag and asks about saving.
      NuEndDialog(window, id);
      return 1;
    case 100:
      if (Vehicle() && NuGetKeyState(VK_F11) < 0) {
        ToggleZoom(window);
        return 1;
      }
      return DlgF_Einfach(window, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)ctl);
    case 104:
      CopyEditBlock();
      return 1;
    case 105:
      Paste(window);
      return 1;
    case 121:
      Save(window);
      return 1;
    case 122:
      Reload(window);
      return 1;
    case 123:
      EditUndo(window);
      return 1;
    case 124:
      EditRedo(window);
      return 1;
    case 125:
      if (g.selStart >= 0) {
        // Result 0 means changed, result 2 only that the view needs painting again; any other
        // result leaves both the flag and the view alone.
        const int rc = MirrorEditBlock(window);
        if (rc == 0) Modified(window);
        if (rc == 0 || rc == 2) RedrawView(window, g.selStart);
      }
      return 1;
    case 126:
      if (!Vehicle() && FitEditPlanes(window)) {
        Modified(window);
        RedrawView(window, EV_SIDE2);
        SetEditSizeTexts(window);
      }
      return 1;
    case 140:
      if (code == EN_CHANGE) {
        // The buffer holds one character more than a description may have. A text that is too long
        // therefore compares as different instead of being cut to an equal one.
        wchar_t text[kDescCap + 1] = L"";
        if (ctl) NuGetWindowText(ctl, text, kDescCap + 1);
        // Comparing with the stored text keeps a change made by the program, as in Reload, from
        // counting as an edit.
        if (wcscmp(text, g.desc) != 0) Modified(window);
        DlgF_Einfach(window, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)ctl);
      }
      return 0;
    case 475:
      if (clicked) g.pasteSkip = Checked(window, 475) ? EDIT_EMPTY : EDIT_NOPAINT;
      return 1;
    case 600:
    case 601:
      if (code == CBN_SELCHANGE) SetEditColorClass(window, gDesc, id);
      return 1;
    case 602:
    case 603:
      if (code == CBN_SELCHANGE && !Vehicle()) SetEditCategory(window, gDesc, id);
      return 1;
    default:
      break;
  }
  // Button 130 + n belongs to entry n. EditSymAttrEntry returns 0 only for a real change, so a
  // cancelled or unchanged entry paints nothing.
  if (id >= 130 && id <= 137) {
    // The list is edited at zoom 1 only, where its buttons are usable; a command that reaches here otherwise
    // (a key on a button that had the focus) is refused: only the zoom-1 picture keeps the list when saved.
    if (!Vehicle() && g.symZoom == 1 && EditSymAttrEntry(window, id - 130) == 0)
      DrawSymAttrList(window, nullptr, gDesc), RedrawAll(window);
    return 1;
  }
  // The remaining controls are radios and check boxes. Other notifications from them, such as
  // focus changes, must not act as a choice.
  if (!clicked) return 0;
  if (id >= 400 && id <= 403) {
    g.previewMode = id - 400;
    RedrawAll(window);
    return 1;
  }
  if (Vehicle()) {
    if (id >= 450 && id <= 452) {
      // The door mode, like the preview mode above, selects what is shown and does not set the
      // modified flag; the two check boxes below do.
      g.doorMode = id - 450;
      SetEditTitle(window);
      RedrawAll(window);
      SetEditSizeTexts(window);
    } else if (id == 470) {
      SetFzgReversedEnds(g.fzgId, Checked(window, 470));
      RedrawView(window, EV_REV1);
      RedrawView(window, EV_REV2);
      SetEditSizeTexts(window);
      Modified(window);
    } else if (id == 471) {
      SetFzgReversed(g.fzgId, Checked(window, 471));
      // The scrollable length depends on this setting: GrafScrollOffset counts twice the length
      // for the side views of a reversed vehicle. The bars are therefore set up again before the
      // views are drawn.
      InitFzgEditBars(window, 1);
      for (int v = EV_SIDE2; v <= EV_HALF1; ++v) RedrawView(window, v);
      SetEditSizeTexts(window);
      Modified(window);
    }
    return 1;
  }
  const uint32_t oldFlags = g.symFlags, oldStyle = g.clockStyle;
  const int oldW = g.clockW;
  if (id >= 450 && id <= 455) {
    // Changing the plane only moves the bars and the view to another rectangle, so the picture
    // does not become modified.
    if (id - 450 != g.curPlane) {
      g.curPlane = id - 450;
      RedrawView(window, EV_SIDE2);
      InitSymEditBars(window, g.curPlane, 1);
      SetEditSizeTexts(window);
    }
  } else if (id >= 460 && id <= 462) {
    // Both bits are cleared before one is set, since they exclude each other: flags 0x11 with
    // radio 461 become 0x12.
    g.symFlags = (g.symFlags & ~3u) | (id == 461 ? 2u : id == 462 ? 1u : 0u);
    SymChanged(window, oldFlags, oldStyle, oldW);
  } else if (id >= 465 && id <= 467) {
    if (id == 465) {
      g.symFlags &= ~kClockFlag;
      // Only the bits of radios 466 and 467 are cleared. Bits 16 and 32 keep the choice of
      // 456..458 for when the clock is switched on again.
      g.clockStyle &= ~6u;
    } else {
      g.symFlags |= kClockFlag;
      g.clockStyle = (g.clockStyle & ~6u) | (id == 467 ? 6u : 4u);
      // A clock switched on for the first time may have no size yet; it gets the smallest one.
      // Width and height are kept equal.
      if (g.clockW < 12) g.clockW = g.clockH = 12;
    }
    SymChanged(window, oldFlags, oldStyle, oldW);
  } else if (id >= 456 && id <= 458) {
    if (g.symFlags & kClockFlag) {
      g.clockStyle = (g.clockStyle & ~48u) | (id == 457 ? 16u : id == 458 ? 32u : 0u);
      SymChanged(window, oldFlags, oldStyle, oldW);
    }
  }
  return 1;
}

// Returns 1 when the key was used and 0 when it should go on to the focused control. An edit field
// keeps its own copy and paste keys, so the test for it comes first. With Insert, Ctrl wins over
// Shift.
INT_PTR Key(HWND window, WPARAM key) {
  if (FocusInEdit(window)) return 0;
  const bool ctrl = NuGetKeyState(VK_CONTROL) < 0, shift = NuGetKeyState(VK_SHIFT) < 0;
  int cmd = 0;
  if (key == VK_INSERT && ctrl) cmd = 104;
  else if (key == VK_INSERT && shift) cmd = 105;
  else if (key == 'C' && ctrl) cmd = 104;
  else if (key == 'V' && ctrl) cmd = 105;
  if (!cmd) return 0;
  Command(window, cmd, BN_CLICKED, nullptr);
  return 1;
}

}  // namespace

//--- Bars

int GrafScrollOffset(int bar, int code, int pos, int offset, int viewSize) {
  // Offsets are in grid units and two screen pixels show one unit, hence the halved view size.
  // Example for a side view: length 96, not reversed, size 101 gives v = 50 and max = 47. Page
  // down from 40 gives 56, is cut to 47, and at step 4 ends as 44.
  const GrafEditState& g = G();
  const int s = Step();
  int o = offset;
  if (Vehicle()) {
    const int L = g.length;
    const int total = bar <= 293 ? (g.reversed ? 2 * L : L) : (g.reversed ? L : L / 2);
    const int v = viewSize / 2, max = total - v + 1;
    switch (code) {
      case SB_LINEUP: o -= s; if (o < 1) o = 0; break;
      case SB_LINEDOWN: o += s; if (o > max) o = max; break;
      case SB_PAGEUP: o -= 16; if (o < 1) o = 0; break;
      case SB_PAGEDOWN: o += 16; if (o > max) o = max; break;
      case SB_THUMBTRACK: o = pos; break;
      case SB_TOP: o = 0; break;
      case SB_BOTTOM: o = max; break;
      default: return offset;
    }
  } else {
    // 832 is the height from -64 to 768 in which GrafSpin keeps the planes. A view of 404 pixels
    // shows 200 units, so the bottom is at 632, and page down from 500 stops there.
    const int v = (viewSize - 4) / 2;
    switch (code) {
      case SB_LINEUP: if (o > 0) o -= s; break;
      case SB_LINEDOWN: if (832 - v >= o) o += s; break;
      case SB_PAGEUP: o -= v; if (o < 0) o = 0; break;
      case SB_PAGEDOWN: o += v; if (o > 832 - v) o = 832 - v; break;
      case SB_THUMBTRACK: o = pos; break;
      case SB_TOP: o = 0; break;
      case SB_BOTTOM: o = 832 - v; break;
      default: return offset;
    }
  }
  if (o < 0) o = 0;  // a view that fits has no room to scroll
  // Rounded down to a whole pixel of the zoom, so that the view begins at a pixel's edge also
  // after a thumb drag.
  return o - o % s;
}

int GrafSpin(HWND window, int bar, int code) {
  GrafEditState& g = G();
  const int s = Step(), h = 2 * s;
  // Applies one scroll code to a value. The line codes move only while their condition holds;
  // SB_TOP and SB_BOTTOM set the two ends. It reports whether the value changed: with step 4 a
  // height of 52 goes up to 56, and the next press reports no change.
  auto step = [code](int* v, int back, bool backOk, int fwd, bool fwdOk, int top, int bottom) {
    const int old = *v;
    switch (code) {
      case SB_LINEUP: if (backOk) *v += back; break;
      case SB_LINEDOWN: if (fwdOk) *v += fwd; break;
      case SB_TOP: *v = top; break;
      case SB_BOTTOM: *v = bottom; break;
      default: break;
    }
    return *v != old;
  };
  bool changed = false;
  if (Vehicle()) {
    switch (bar) {
      case 296: changed = step(&g.height, s, g.height < 56, -s, g.height > 8, 56, 8); break;
      case 297:
        // Width moves by two pixels at a time and is cut to its range of 16..64 instead of being
        // refused: at step 4, 60 goes up to 64 and 20 goes down to 16.
        if (code == SB_LINEUP) {
          const int old = g.width;
          g.width = g.width < 64 - h ? g.width + h : 64;
          changed = g.width != old;
        } else if (code == SB_LINEDOWN) {
          const int old = g.width;
          g.width = g.width >= 16 + h ? g.width - h : 16;
          changed = g.width != old;
        } else {
          // The arrows are dealt with above, so both are barred here and only the two end codes
          // take effect.
          changed = step(&g.width, 0, false, 0, false, 64, 16);
        }
        break;
      case 298: changed = step(&g.depth, s, g.depth < 56, -s, g.depth > 8, 56, 8); break;
      default: return 0;
    }
    // An arrow at the end of its range changes nothing: the picture is not marked modified.
    if (!changed) return 0;
    if (window) {
      if (HWND b = NuGetDlgItem(window, bar)) NuSetScrollPos(b, SB_CTL, bar == 296 ? g.height : bar == 297 ? g.width : g.depth, TRUE);
      SetEditSizeTexts(window);
      if (bar == 296) {
        RedrawView(window, EV_SIDE1), RedrawView(window, EV_SIDE2);
      } else {
        // The width shows in all six of these views, the depth in all but the two half views. The
        // height, handled above, shows in the side views.
        for (int v : {EV_HALF2, EV_END2, EV_REV1, EV_HALF1, EV_END1, EV_REV2})
          if (bar == 297 || (v != EV_HALF2 && v != EV_HALF1)) RedrawView(window, v);
      }
    }
    Modified(window);
    return 1;
  }
  // The plane's rectangle as x, y, width and height; a plane number out of range falls back to
  // plane 0. The conditions below keep x from -128 and y from -64. With step 4, an x of -124 may
  // still go to -128 and then stops.
  int32_t* r = g.plane[g.curPlane >= 0 && g.curPlane < EDIT_PLANES ? g.curPlane : 0];
  int* value = nullptr;
  switch (bar) {
    case 295: value = &r[0]; changed = step(value, -s, r[0] >= s - 128, s, r[0] + r[2] < 252, -128, 252 - r[2]); break;
    case 296: value = &r[1]; changed = step(value, s, r[1] + r[3] < 764, -s, r[1] > -64, 764 - r[3], -64); break;
    case 297: value = &r[2]; changed = step(value, -s, r[2] > 4, s, r[2] + r[0] < 256, 4, 256 - r[0]); break;
    case 298: value = &r[3]; changed = step(value, s, r[3] + r[1] < 768, -s, r[3] > 4, 768 - r[1], 4); break;
    // The particle bars move by 4 at every zoom, unlike the plane and clock bars, which move by
    // one pixel of the zoom.
    case 299:
      value = &g.particleX;
      changed = step(value, -4, g.particleX >= -124, 4, g.particleX + g.particleLen < 252, -128, 252 - g.particleLen);
      break;
    case 300: value = &g.particleY; changed = step(value, 4, g.particleY + 20 < 764, -4, g.particleY >= -60, 744, -64); break;
    case 301:
      value = &g.particleLen;
      changed = step(value, -4, g.particleLen >= 8, 4, g.particleX + g.particleLen < 252, 4, 252 - g.particleX);
      break;
    case 302: {
      value = &g.clockCx;
      // The clock is stored by its centre, so its limits are half its size away from the edges:
      // with width 12 the leftmost centre is 6 - 128 = -122.
      const int w2 = g.clockW / 2;
      changed = step(value, -s, g.clockCx >= w2 + s - 128, s, g.clockCx + w2 < 256 - s, w2 - 128, 256 - w2 - s);
      // The plane follows from the centre: 2 while it lies in 0..127, otherwise 3. It has to be
      // set again with every move.
      g.clockPlane = g.clockCx < 0 || g.clockCx >= 128 ? 3 : 2;
      break;
    }
    case 303: {
      value = &g.clockCy;
      const int h2 = g.clockH / 2;
      changed = step(value, s, g.clockCy + h2 < 768 - s, -s, g.clockCy - h2 >= s - 64, 768 - h2 - s, h2 - 64);
      break;
    }
    case 304: {
      value = &g.clockW;
      const int cx = g.clockCx;
      // The size grows on both sides of a fixed centre. With step 4 and the centre at 64 the
      // search ends at 376, whose edges are at -124 and 252. It ends because Step is at least 1.
      auto fits = [&](int size) { return cx - size / 2 > s - 128 && cx + size / 2 < 256 - s; };
      // The end is the largest size the forward arrow reaches, so the clock stays inside the view.
      int largest = 12;
      while (fits(largest)) largest += s;
      changed = step(value, -s, g.clockW >= 12 - s, s, fits(g.clockW), 12, largest);
      g.clockH = g.clockW;
      break;
    }
    default:
      return 0;
  }
  // As for the vehicle bars: a press that changes no value does not mark the picture modified.
  if (!changed) return 0;
  if (window)
    if (HWND b = NuGetDlgItem(window, bar)) NuSetScrollPos(b, SB_CTL, *value, TRUE);
  Modified(window);
  // With more input waiting, the particle and clock bars leave out the texts and the drawing, so a
  // held arrow does not lag behind. The value, the thumb and the modified flag are already up to
  // date.
  if (bar >= 299 && InputWaiting()) return 1;
  if (window) {
    SetEditSizeTexts(window);
    RedrawView(window, EV_SIDE2);
  }
  return 1;
}

namespace {

void Scroll(HWND window, HWND bar, int code, int pos) {
  GrafEditState& g = G();
  const int id = bar ? GetDlgCtrlID(bar) : 0;
  // The kind is tested together with the number, because 295 scrolls a half view of a vehicle but
  // moves a plane of a symbol. A missing bar gives 0, which matches nothing and returns below.
  if (Vehicle() ? (id >= 296 && id <= 298) : (id >= 295 && id <= 304)) {
    GrafSpin(window, id, code);
    return;
  }
  int* offset = nullptr;
  int view = 0, size = 0;
  RECT r;
  if (Vehicle()) {
    if (id < 292 || id > 295) return;
    // Each bar's number is ten above that of its view: 292 scrolls view 282 and 295 scrolls view
    // 285.
    view = id - 10;
    offset = id == 292 ? &g.scroll282 : id == 293 ? &g.scroll283 : id == 294 ? &g.scroll284 : &g.scroll285;
    // A nonzero result means there is no rectangle for the view, and without its size no range can
    // be worked out.
    if (GetCtlRect(window, view, &r)) return;
    size = id <= 293 ? r.right - r.left : r.bottom - r.top;
  } else {
    if (id != 292) return;
    view = EV_SIDE2;
    offset = &g.symScrollY;
    if (GetCtlRect(window, view, &r)) return;
    size = r.bottom - r.top;
  }
  const int o = GrafScrollOffset(id, code, pos, *offset, size);
  if (o == *offset) return;
  *offset = o;
  NuSetScrollPos(bar, SB_CTL, o, TRUE);
  RedrawView(window, view);
}

}  // namespace

//--- The procedure

DlgDesc* GrafEditDesc() { return gDesc; }

INT_PTR CALLBACK DlgF_EditZoom2Fzg(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  GrafEditState& g = G();
  switch (msg) {
    case WM_INITDIALOG: {
      // Set before DlgInit, because filling the controls can send notifications back to this
      // procedure, and their handlers look items up in this list.
      gDesc = reinterpret_cast<DlgDesc*>(lp);
      gFocusBefore = nullptr;
      InstallGrafViewHooks();
      ResetEditCoords();
      gStroke.view = 0;
      // The engine first: its text items enable 104 and 125, which the selection test below decides.
      const INT_PTR r = DlgInit(window, gDesc);
      if (Vehicle())
        InitFzgEditBars(window, 0);
      else
        InitSymEditBars(window, g.curPlane, 0);
      // Copy and mirror need a selection that starts and ends in the same view.
      const bool valid = g.selStart >= 0 && g.selStart == g.selEnd;
      Enable(window, 104, valid);
      Enable(window, 125, valid);
      FreeEditUndo(window);
      SetEditTitle(window);
      SetEditSizeTexts(window);
      // The colours' texts and classes from the start, not only once the swatches are painted.
      DrawEditSwatch(window, nullptr, 0);
      DrawEditSwatch(window, nullptr, 1);
      DrawSymAttrList(window, nullptr, gDesc);
      return r;
    }
    case WM_DESTROY:
      FreeEditUndo(window);
      // Close and Escape end the editor as a Cancel, after which the dialog engine writes nothing back: the
      // description is taken here, so that Yes to the save question saves the text the user typed.
      TakeDescription(window, true);
      // The controls still exist at WM_DESTROY, since a parent gets it before its children are
      // destroyed. The list pointer is cleared only after this read-back.
      if (gDesc) DlgReadBack(window, gDesc);
      SetGrafEditHooks(nullptr);
      gDesc = nullptr;
      gFocusBefore = nullptr;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      DrawGrafEdit(window, dc);
      DrawSymAttrList(window, dc, gDesc);
      EndPaint(window, &ps);
      return 1;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      // Only combos drawn from values get the 16 by 16 row. The first byte of an item is its type
      // and must be checked before the item is read as a combo.
      if (!mi || mi->CtlID < 600 || mi->CtlID > 639) return 0;
      const uint8_t* item = ItemOf(gDesc, (int)mi->CtlID);
      if (!item || item[0] != DLG_COMBO || !(DlgItemAs<DlgComboItem>(item).flags & DLG_COMBO_VALUES)) return 0;
      mi->itemWidth = 16, mi->itemHeight = 16;
      return 1;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (Vehicle() || !di || di->CtlID < 600 || di->CtlID > 639) return 0;
      const uint8_t* item = ItemOf(gDesc, (int)di->CtlID);
      if (!item || item[0] != DLG_COMBO) return 0;
      DrawTrackRow(di, item);
      return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // These messages are an exception among dialog messages: the brush is returned directly and
      // not through DWLP_MSGRESULT.
      return (INT_PTR)DlgCtlColor((HDC)wp, msg, (HWND)lp);
    case WM_COMMAND:
      NoteFocus(window);
      return Command(window, LOWORD(wp), HIWORD(wp), (HWND)lp);
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scroll(window, (HWND)lp, LOWORD(wp), (short)HIWORD(wp));
      return 0;
    case WM_MOUSEMOVE:
      NoteFocus(window);
      EditMouse(window, msg, wp, lp);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      NoteFocus(window);
      EditMouse(window, msg, wp, lp);
      // A stroke holds the mouse until its button goes up: a pointer that leaves the view over a scroll bar or
      // out of the dialog is still seen, and the stroke ends there instead of joining where the pointer returns.
      if (gStroke.view && GetCapture() != window) NuSetCapture(window);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      gStroke.view = 0;
      // The flags of a button-up message name the buttons still held, so the capture is kept until
      // the last one is released.
      if (!(wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == window) NuReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      gStroke.view = 0;  // a box or another program took the mouse: the next move starts afresh
      return 0;
    case kDlgKey: {
      const INT_PTR r = Key(window, wp);
      // A dialog procedure's return value only says that the message was handled. The sender gets
      // its answer from DWLP_MSGRESULT, so the result is stored there as well.
      SetWindowLongPtrW(window, DWLP_MSGRESULT, r);
      return r;
    }
    default:
      return DlgF_Einfach(window, msg, wp, lp);
  }
}

//--- Colour class and categories

void SetEditColorClass(HWND window, DlgDesc* list, int combo) {
  if (combo != 600 && combo != 601) return;
  const int index = window ? (int)NuSendDlgItemMessage(window, combo, CB_GETCURSEL, 0, 0) : -1;
  const int count = Vehicle() ? 15 : 38;
  // Without a valid selection only the list item is reset; the colour class in use stays.
  if (index < 0 || index >= count) {
    if (uint8_t* item = ItemOf(list, combo)) DlgPutField(item, offsetof(DlgComboItem, selection), (int32_t)-1);
    return;
  }
  if (uint8_t* item = ItemOf(list, combo)) DlgPutField(item, offsetof(DlgComboItem, selection), (int32_t)index);
  (combo == 600 ? G().leftClass : G().rightClass) = EditColorClass(index);
  RedrawView(window, combo == 600 ? 280 : 281);
}

void SetEditCategory(HWND window, DlgDesc* list, int combo) {
  if (combo != 602 && combo != 603) return;
  GrafEditState& g = G();
  const int index = window ? (int)NuSendDlgItemMessage(window, combo, CB_GETCURSEL, 0, 0) : -1;
  if (index >= 0 && index <= 7) {
    if (combo == 602) {
      // Choosing the same entry again is no change and must not set the modified flag.
      if (g.category[0] == index) return;
      g.category[0] = index;
      // An empty second value is filled with the partner of the first, 4 with 5 and 5 with 4. A
      // second value the user has set is kept, and the second combo never fills the first.
      if (g.category[1] == -1) {
        g.category[1] = index ^ 1;
        SetComboSel(list, window, 603, g.category[1]);
      }
    } else {
      if (g.category[1] == index) return;
      g.category[1] = index;
    }
    g.symFlags |= kCategoryFlag;
  } else {
    g.category[combo - 602] = -1;
    g.symFlags &= ~kCategoryFlag;
  }
  Modified(window);
}

//--- Attribute list

namespace {

// Maps the direction combo's entry to the stored mask; DirIndex is the inverse. Entry 3 is entries
// 1 and 2 together: 1 | 4 = 5.
const int kDirMask[5] = {0, 1, 4, 5, 2};

int DirIndex(int mask) {
  // The pair must be tested before its single bits, or a mask of 5 would come out as entry 1.
  if ((mask & 1) && (mask & 4)) return 3;
  if (mask & 1) return 1;
  if (mask & 4) return 2;
  if (mask & 2) return 4;
  return 0;
}

bool Forbidden(int in, int out) {
  // For each in value, the two out values refused with it. The table is symmetric: 0 refuses 4,
  // and 4 refuses 0. A change to one row needs the matching change in the other.
  static const int kBad[8][2] = {{4, 6}, {5, 7}, {4, 7}, {5, 6}, {0, 2}, {1, 3}, {0, 3}, {1, 2}};
  return in >= 0 && in < 8 && (out == kBad[in][0] || out == kBad[in][1]);
}

}  // namespace

int EditSymAttrEntry(HWND window, int n) {
  GrafEditState& g = G();
  // The result is 0 only when the list changed; a bad number, a cancel and an unchanged entry all
  // give -1. An n at or past the end starts from a blank entry and so adds one.
  if (n < 0 || n > 7) return -1;
  int dir = 0, in = 0, out = 0, kindIndex = 0, bit7 = 0;
  if (n < g.attrCount && (g.symFlags & kAttrFlag)) {
    dir = DirIndex(g.attrDirs[n]);
    in = dir ? g.attrIn[n] & 7 : 0;
    out = dir ? g.attrOut[n] & 7 : 0;
    // The low seven bits hold the kind and bit 7 the check box: 130 is kind 2 with the box ticked.
    // A kind outside 1..3 shows as entry 0.
    const int k = g.attrKind[n] & 127;
    kindIndex = k >= 1 && k <= 3 ? k : 0;
    bit7 = (g.attrKind[n] & 128) != 0;
  }
  static const uint32_t kDirTexts[5] = {13520, 13521, 13522, 13523, 13524};
  static const uint32_t kKindTexts[4] = {13540, 13541, 13542, 13543};
  FillClassTexts();
  OptDesc d;
  d.Caption(13500, kHelpAttr, 610);
  d.Static(190, 13501);
  for (int i = 0; i < 8; ++i) d.Static(200 + i, (uint16_t)(13510 + i));
  AddCombo(d, 610, kDirTexts, 5, dir, DLG_COMBO_TEXTIDS);
  AddCombo(d, 611, gInOutPics, 8, in, DLG_COMBO_VALUES);
  AddCombo(d, 612, gInOutPics, 8, out, DLG_COMBO_VALUES);
  AddCombo(d, 613, kKindTexts, 4, kindIndex, DLG_COMBO_TEXTIDS);
  d.Button(DLG_CHECK, 470, 13518, bit7 != 0);
  d.OkHelpCancel();
  auto sel = [&d](int control) {
    const uint8_t* item = DlgFindItem(d.get(), control);
    return item ? DlgItemAs<DlgComboItem>(item).selection : -1;
  };
  int mask, kind;
  // A refused combination shows its error and runs the same list again, so the user corrects the
  // choices instead of starting anew.
  for (;;) {
    if (RunOptDialog(window, kTemplAttr, DlgF_Einfach, d.get()) != MSG_OK) return -1;
    const int di = sel(610);
    mask = di >= 1 && di <= 4 ? kDirMask[di] : 0;
    in = sel(611), out = sel(612);
    if (out < 0) out = in;
    const int ki = sel(613);
    kind = (ki >= 1 && ki <= 3 ? ki : 0) | (d.Checked(470) ? 128 : 0);
    // An entry without a direction or without an in value is removed, so it needs no checks.
    if (in < 0) mask = 0;
    if (mask == 0) break;
    // An out value that is the partner of the in value is refused, such as 4 with 5.
    if (out == (in ^ 1)) {
      ErrorBox(587, 13010);
      continue;
    }
    if (Forbidden(in, out)) {
      ErrorBox(588, 13011);
      continue;
    }
    // Two entries clash when they share a direction bit and have the same in value. A mask of 5
    // clashes with 1 and with 4, while 1 and 4 may stand side by side.
    bool dup = false;
    for (int j = 0; j < g.attrCount && j < 8; ++j)
      if (j != n && (g.attrDirs[j] & mask) && g.attrIn[j] == in) dup = true;
    if (dup) {
      ErrorBox(589, 13012);
      continue;
    }
    break;
  }
  // A removed entry compares as the empty entry it becomes, so removing an empty one is no change.
  if (mask == 0) in = out = -1, kind = 0;
  if (g.attrDirs[n] == mask && g.attrKind[n] == kind && g.attrIn[n] == in && g.attrOut[n] == out) return -1;
  g.attrDirs[n] = mask, g.attrKind[n] = kind, g.attrOut[n] = out, g.attrIn[n] = in;
  for (int i = 0; i < 7; ++i) {
    if (g.attrDirs[i] != 0) continue;
    // Move the rest forward until a used entry fills this place (or none is left).
    int j = i + 1;
    while (j < 8 && g.attrDirs[j] == 0) ++j;
    if (j == 8) break;
    // Closes the gap by moving everything behind it forward. With directions 1, 0, 4 the gap at
    // place 1 has a shift of 1 and the list becomes 1, 4. Copying upwards reads each place before
    // it is overwritten, and the freed tail is emptied.
    const int shift = j - i;
    for (int k = i; k < 8; ++k) {
      if (k + shift < 8) {
        g.attrDirs[k] = g.attrDirs[k + shift], g.attrKind[k] = g.attrKind[k + shift];
        g.attrIn[k] = g.attrIn[k + shift], g.attrOut[k] = g.attrOut[k + shift];
      } else {
        g.attrDirs[k] = 0, g.attrKind[k] = 0, g.attrIn[k] = -1, g.attrOut[k] = -1;
      }
    }
  }
  // Unused places get one fixed form, the same that a removal produces above. The comparison with
  // the stored entry relies on it.
  for (int k = 0; k < 8; ++k)
    if (g.attrDirs[k] == 0) g.attrKind[k] = 0, g.attrIn[k] = g.attrOut[k] = -1;
  // After the gaps are closed the used entries stand at the front, so the first empty place gives
  // the count. The flag has to follow it, because reading and drawing ignore the list without the
  // flag.
  int count = 0;
  while (count < 8 && g.attrDirs[count] != 0) ++count;
  g.attrCount = count;
  if (count >= 1) g.symFlags |= kAttrFlag; else g.symFlags &= ~kAttrFlag;
  Modified(window);
  return 0;
}

void DrawSymAttrList(HWND window, HDC dc, DlgDesc* list) {
  (void)list;
  const GrafEditState& g = G();
  // Only graphic-set symbols have this list, and only one template has its controls. With a null
  // dc the texts and buttons are updated and the cells are not painted.
  if (!window || !g.grSymbol || g.kind || !NuGetDlgItem(window, 240)) return;
  const bool zoom1 = g.symZoom == 1;
  // Everything is reset first, so rows of removed entries do not linger. An entry owns three
  // statics from 240 + 3 * i: direction, kind and the mark for bit 7.
  for (int i = 0; i < 24; ++i) SetText(window, 240 + i, GetText(13920));
  for (int i = 0; i < 8; ++i) {
    SetText(window, 130 + i, GetText(13885));
    Enable(window, 130 + i, false);
  }
  const int count = g.symFlags & kAttrFlag ? (g.attrCount < 8 ? g.attrCount : 8) : 0;
  for (int i = 0; i < count; ++i) {
    const int dir = DirIndex(g.attrDirs[i]);
    SetText(window, 240 + 3 * i, GetText((TextId)(13920 + dir)));
    if (dir) {
      SetText(window, 130 + i, GetText(13886));
      Enable(window, 130 + i, zoom1);
    }
    if (g.attrKind[i] & 128) SetText(window, 242 + 3 * i, GetText(13939));
    const int k = g.attrKind[i] & 127;
    SetText(window, 241 + 3 * i, GetText((TextId)(13940 + (k >= 1 && k <= 3 ? k : 0))));
  }
  // The first free place gets a usable button too, which is how an entry is added. With all eight
  // in use there is none.
  if (count < 8) Enable(window, 130 + count, zoom1);
  // A dialog whose focus sits on a disabled control (Undo that disabled itself, Copy after a Shift-click) takes
  // no keys. At zoom 1 the first free entry's button takes such a focus; at the other zooms, where the list is
  // not edited, the next control that takes the focus does, and the buttons stay disabled.
  HWND f = NuGetFocus();
  if (!f || !IsWindowEnabled(f)) {
    HWND from = f && GetParent(f) == window ? f : nullptr;
    if (!from && gFocusBefore && GetParent(gFocusBefore) == window) from = gFocusBefore;
    HWND to = count < 8 && zoom1 ? NuGetDlgItem(window, 130 + count) : NuGetNextDlgTabItem(window, from, FALSE);
    if (to && IsWindowEnabled(to)) NuSetFocus(to);
  }
  if (!dc) return;
  for (int i = 0; i < 8; ++i) {
    RECT r;
    if (GetCtlRect(window, 240 + 3 * i, &r)) continue;
    const bool used = i < count && g.attrDirs[i] != 0;
    for (int k = 0; k < 2; ++k) {
      const int v = k == 0 ? g.attrIn[i] : g.attrOut[i];
      // The same bit pattern as in gInOutPics, so a cell looks like the row chosen in the combo.
      // An unused place draws with no bits, which wipes a former track.
      const uint32_t bits = used && v >= 0 ? (1u << v) | (1u << (v ^ 1)) | (1u << (v + 8)) : 0;
      DrawTrackCell(dc, 6, r.right + (k ? 32 : 8), r.top, bits, PLAN_NO_DOT, GetFarbe(8), GetFarbe(0), 0, 0, 0);
    }
  }
}

//--- Entry points

namespace {

int RunEditor(int templ) {
  // The texts must be filled before BuildList hands out pointers to them. A new list is built for
  // each run, so it reflects the state left by the run before.
  FillClassTexts();
  OptDesc d;
  BuildList(d, templ);
  return RunOptDialog(nullptr, templ, DlgF_EditZoom2Fzg, d.get());
}

/** Runs the editor until it is left unchanged, saved, or the user gives the changes up. */
template <class SaveFn>
void EditorLoop(int templ, MsgNo question, SaveFn save) {
  for (;;) {
    const int r = RunEditor(templ);
    // A negative result ends the loop even with changes pending; otherwise a dialog that cannot
    // open would bring the question up again and again.
    if (!EditModified(nullptr, 0) || r < 0) break;
    const int answer = AskBox(question, GetText(13005), 0);
    if (answer == MSG_YES) {
      // Only a successful save leaves the loop. After a failed one, as after Cancel, the editor
      // opens again with the changes still in the buffer; No leaves without saving.
      if (save() == 0) break;
      continue;
    }
    if (answer == MSG_CANCEL) continue;
    break;
  }
}

}  // namespace

void EditFzgGrafik(uint32_t vehicleId, int zoom) {
  GrafEditState& g = G();
  if (!FindFzg(vehicleId) || (zoom != 1 && zoom != 2 && zoom != 4)) return;
  if (AllocEditBuffer(1)) return;
  g.kind = 1, g.alternative = 0, g.grSymbol = 0;
  g.fzgId = vehicleId;
  // A request for zoom 2 keeps zoom 1 if the editor was last at zoom 1, so the choice made with
  // ToggleZoom lasts for the next vehicle.
  if (!(zoom == 2 && g.fzgZoom == 1)) g.fzgZoom = zoom;
  g.halfPixel = 8 / g.fzgZoom;
  const int z = g.fzgZoom;
  auto desc = [&g](TextId id) {
    const wchar_t* t = GetText(id);
    wcsncpy(g.desc, t ? t : L"", EDIT_DESC_MAX);
    // wcsncpy writes no terminator when the text fills the whole length, so it is set here.
    g.desc[EDIT_DESC_MAX] = 0;
  };
  if (z == 1) {
    LoadEditFzg(nullptr, vehicleId, 1);
  } else if (z == 2) {
    // When the wanted zoom is missing a smaller one is loaded, and the description is then
    // replaced by text 13001 for zoom 1 or 13002 for zoom 2. This has to follow the load.
    if (LoadEditFzg(nullptr, vehicleId, 2) != 0) LoadEditFzg(nullptr, vehicleId, 1), desc(13001);
  } else if (LoadEditFzg(nullptr, vehicleId, 4) != 0) {
    if (LoadEditFzg(nullptr, vehicleId, 2) != 0)
      LoadEditFzg(nullptr, vehicleId, 1), desc(13001);
    else
      desc(13002);
  }
  EditModified(nullptr, 2);
  MakeLengthText();
  // The zoom is read when saving, not captured before, because ToggleZoom may have changed it in
  // the dialog.
  EditorLoop(kTemplFzg, 595, [&] { return SaveEditFzg(vehicleId, g.fzgZoom); });
  EditModified(nullptr, 2);
  FreeEditUndo(nullptr);
  FreeEditBuffer();
}

void EditSymGrafik(int code, int state, int block, int zoom, int variant) {
  GrafEditState& g = G();
  if (zoom != 1 && zoom != 2 && zoom != 4) return;
  g.kind = 0, g.alternative = 0, g.grSymbol = 0;
  const bool layout = code <= 0x7907;
  // Bit 0x4000 is left out of the comparison. Only layout codes below 12800 can have an
  // alternative picture, and it depends on the low nine bits of the code.
  if (layout && (code & ~0x4000) < 12800) {
    const int k = code & 0x1FF;
    // For these numbers the user picks which of the two pictures to edit; leaving the box any
    // other way ends the command before anything is allocated. The ranges in the branch below
    // always take the alternative.
    if ((k >= 168 && k <= 175) || (k >= 216 && k <= 255)) {
      OptDesc d;
      d.Caption(13900, kHelpAlt, -1);
      d.TextOn(120, 13901);
      d.TextOn(121, 13902);
      d.StdButton(DLG_HELP);
      d.StdButton(DLG_CANCEL);
      const int r = RunOptDialog(nullptr, kTemplAlt, DlgF_Einfach, d.get());
      if (r == 120) g.alternative = 1;
      else if (r == 121) g.alternative = 0;
      else return;
    } else if (k <= 95 || (k >= 272 && k <= 303) || (k >= 472 && k <= 495)) {
      g.alternative = 1;
    }
    // The alternative pictures of 216..255 repeat every eight numbers, so only the low three bits
    // are kept: 229 becomes 216 | 5 = 221.
    if (g.alternative && k >= 216 && k <= 255) code = (code & ~0x1FF) | 216 | (k & 7);
  }
  wchar_t name[MAX_PATH];
  // Checked before the buffer is allocated, so this exit has nothing to free.
  if (MakeSymGrafikName((uint32_t)code, state, block, g.alternative, zoom, name, variant) == 3) {
    ErrorBox(590, 13008);
    return;
  }
  if (AllocEditBuffer(0)) return;
  g.kind = 0;
  g.symZoom = zoom;
  g.halfPixel = 8 / zoom;
  if (layout) {
    code &= ~0x4000;
    if (!g.alternative) {
      if (code >= 12800) {
        state = 0;
        // This switches on the attribute list: DrawSymAttrList does nothing while grSymbol is 0.
        g.grSymbol = 1;
      } else {
        const int k = code & 0x1FF, c = GetSymKlasse((uint32_t)code);
        int norm = state;
        GetSymVariant((uint32_t)code, state, &norm);
        // Codes of classes 0..3 are reduced to one code per class: number 5 of class 1 becomes
        // 0x1005. The class and variant calls above need the code as it was passed in, so they
        // come first.
        code = c == 0 ? k : c == 1 ? (k | 0x1000) : c == 2 ? (k | 0x1C00) : c == 3 ? (k | 0x2000) : code;
        state = norm;
      }
    }
  }
  // Stored after the code and state are reduced, so that Save and Reload inside the dialog address
  // the same picture as the save after the question.
  g.symCode = (uint32_t)code, g.symState = state, g.symBlock = block, g.symVariant = variant;
  LoadEditSym(nullptr, (uint32_t)code, state, g.alternative, zoom, variant, block);
  EditModified(nullptr, 2);
  const int templ = layout ? kTemplLayout : kTemplUser;
  EditorLoop(templ, 593, [&] { return SaveSym((uint32_t)code, state, block, g.symZoom, variant); });
  EditModified(nullptr, 2);
  FreeEditUndo(nullptr);
  FreeEditBuffer();
  RedrawWindows(5);
}
