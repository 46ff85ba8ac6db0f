/**
 * @file optdlg.h What the option dialogs (colours, export and log options) share: how they are run,
 * with a seam for tests, and a builder of their descriptors.
 */
#pragma once
#include <windows.h>

#include <cstring>
#include <cwchar>

#include "ui/dialog.h"

/** Runs a dialog as `RunDialog` does; a test may put a scripted runner in its place. */
typedef int (*OptDlgRunFn)(HWND parent, int templ, DLGPROC proc, DlgDesc* desc);
/** Sets the runner (null: `RunDialog`); returns the former one. */
OptDlgRunFn SetOptDlgRunner(OptDlgRunFn fn);
/** Runs the dialog through the runner. */
int RunOptDialog(HWND parent, int templ, DLGPROC proc, DlgDesc* desc);

//--- Changes to a built descriptor between two showings of its dialog

/** Whether the radio or check box of the control was ticked when the dialog ended. */
inline bool DlgTicked(DlgDesc* desc, int control) {
  const uint8_t* item = DlgFindItem(desc, control);
  return item && (DlgItemAs<DlgButtonItem>(item).flags & DLG_BTN_CHECKED);
}
/** Ticks or clears the radio or check box of the control. */
inline void DlgSetTicked(DlgDesc* desc, int control, bool on) {
  uint8_t* item = DlgFindItem(desc, control);
  if (item && (item[0] == DLG_RADIO || item[0] == DLG_CHECK))
    DlgPutField(item, offsetof(DlgButtonItem, flags), (uint8_t)(on ? DLG_BTN_CHECKED : 0));
}
/** The language text of the control's text item. */
inline void DlgSetTextId(DlgDesc* desc, int control, uint16_t id) {
  uint8_t* item = DlgFindItem(desc, control);
  if (item) DlgPutField(item, offsetof(DlgTextIdItem, textId), id);
}
/** A push button's text item made enabled (DLG_TEXT_ON) or disabled (DLG_TEXT_OFF). */
inline void DlgEnableText(DlgDesc* desc, int control, bool on) {
  uint8_t* item = DlgFindItem(desc, control);
  if (item && (item[0] == DLG_TEXT_ON || item[0] == DLG_TEXT_OFF))
    DlgPutField(item, 0, (uint8_t)(on ? DLG_TEXT_ON : DLG_TEXT_OFF));
}

/**
 * The capacity an edit field needs to show its text whole: cap, or one more than the text's length when the
 * text is longer. A stored value outside the field's range (an older or damaged file) then comes back from
 * the field as it was shown and meets the field's check, instead of coming back cut and passing it.
 */
inline int FieldCapFor(const wchar_t* text, int cap) {
  const int len = text ? (int)wcslen(text) : 0;
  return len >= cap ? len + 1 : cap;
}

/**
 * Whether a field still shows the text it was filled with (leading blanks aside). The field may show its
 * stored value rounded (speeds in whole units of thousandths) or beyond the field's range (an older file, a
 * block text); while the user leaves it so, the stored value stands exactly, unrounded and unchecked: an OK
 * changes only the fields the user changed. The dialog engine gives such a field back as it was filled.
 */
inline bool FieldAsFilled(const wchar_t* text, const wchar_t* filled) {
  if (!text || !filled) return false;
  while (*text == L' ') text++;
  while (*filled == L' ') filled++;
  return wcscmp(text, filled) == 0;
}

/** Packs descriptor items one after the other; the list is ended with every item added. */
class OptDesc {
 public:
  OptDesc() { buf_[0] = DLG_END; }
  DlgDesc* get() { return buf_; }
  /** The caption from the language file with the dialog's help topic and the control focused first. */
  void Caption(uint32_t textId, uint16_t help, int focus) {
    DlgCaptionItem c = CaptionItem(DLG_CAPTION_ID, help, focus);
    c.textId = textId;
    Put(c);
  }
  /** A ready caption text (kept by the caller while the dialog runs). */
  void CaptionStr(const wchar_t* text, uint16_t help, int focus) {
    DlgCaptionItem c = CaptionItem(DLG_CAPTION_STR, help, focus);
    c.text = text;
    Put(c);
  }
  void Static(int control, uint16_t textId) { Put(DlgTextIdItem{DLG_STATIC_ID, 0, (uint16_t)control, textId}); }
  void StaticStr(int control, const wchar_t* text) { Put(DlgTextStrItem{DLG_STATIC_STR, 0, (uint16_t)control, text}); }
  /** The text of a control that is enabled (a push button's). */
  void TextOn(int control, uint16_t textId) { Put(DlgTextIdItem{DLG_TEXT_ON, 0, (uint16_t)control, textId}); }
  /** The text of a control that is disabled. */
  void TextOff(int control, uint16_t textId) { Put(DlgTextIdItem{DLG_TEXT_OFF, 0, (uint16_t)control, textId}); }
  /** A list box without packed entries (flags as `DlgListFlags`) and its selected row. */
  void List(int control, uint8_t flags, int selection) {
    DlgListItem l = {};
    l.type = DLG_LIST;
    l.control = (uint16_t)control;
    l.flags = flags;
    l.selection = selection;
    Put(l);
  }
  /** The selected row of the list as the dialog wrote it back (-1 without the list). */
  int Selection(int control) {
    const uint8_t* item = DlgFindItem(buf_, control);
    return item && item[0] == DLG_LIST ? DlgItemAs<DlgListItem>(item).selection : -1;
  }
  /** A radio or check box (type DLG_RADIO or DLG_CHECK). */
  void Button(int type, int control, uint16_t textId, bool checked) {
    Put(DlgButtonItem{(uint8_t)type, 0, (uint16_t)control, textId, (uint8_t)(checked ? DLG_BTN_CHECKED : 0), 0});
  }
  /** An edit field; flags as `DlgEditFlags`, with a spin its range (or lo = hi, a `DlgSpinKind`). */
  void Edit(int control, wchar_t* buffer, int capacity, uint8_t flags = 0, int lo = 0, int hi = 0) {
    DlgEditItem e = {};
    e.type = DLG_EDIT;
    e.control = (uint16_t)control;
    e.buffer = buffer;
    e.capacity = capacity;
    e.flags = flags;
    e.lowest = lo;
    e.highest = hi;
    Put(e);
  }
  /** An edit field stepped within lowest..highest by the arrow keys and its spin bar (control + 150). */
  void EditSpin(int control, wchar_t* buffer, int capacity, int lowest, int highest) {
    DlgEditItem e = {};
    e.type = DLG_EDIT;
    e.control = (uint16_t)control;
    e.buffer = buffer;
    e.capacity = capacity;
    e.flags = DLG_EDIT_SPIN;
    e.lowest = lowest;
    e.highest = highest;
    Put(e);
  }
  /** A one-cell symbol preview painted at x, y (dialog units), in a state (variant) of the symbol. */
  void Preview(int control, int x, int y, uint32_t code, uint32_t state = 0) {
    DlgPreviewItem p = {};
    p.type = DLG_PREVIEW;
    p.control = (uint16_t)control;
    p.x = (uint16_t)x, p.y = (uint16_t)y;
    p.code = code;
    p.second = state;
    p.flags = 1;
    Put(p);
  }
  /** Lets the preview of the control write its symbol's picture file name into the static nameControl. */
  void PreviewName(int control, int nameControl) {
    uint8_t* item = DlgFindItem(buf_, control);
    if (!item) return;
    size_t flags, desc;
    if (item[0] == DLG_PREVIEW) flags = offsetof(DlgPreviewItem, flags), desc = offsetof(DlgPreviewItem, descControl);
    else if (item[0] == DLG_PREVIEW_SEL) flags = offsetof(DlgPreviewSelItem, flags), desc = offsetof(DlgPreviewSelItem, descControl);
    else return;
    DlgPutField(item, flags, (uint8_t)(item[flags] | 2));
    DlgPutField(item, desc, (uint16_t)nameControl);
  }
  /** One standard button (DLG_OK .. DLG_HELP). */
  void StdButton(int type) { Put((uint8_t)type); }
  /** A combo box with an edit field (buffer, capacity) and a drop list of ready texts; selection -1 none. */
  void Combo(int control, wchar_t* buffer, int capacity, const wchar_t* const* texts, int count, int selection) {
    DlgComboItem c = {};
    c.type = DLG_COMBO;
    c.control = (uint16_t)control;
    c.buffer = buffer;
    c.capacity = capacity;
    c.texts = texts;
    c.count = count;
    c.selection = selection;
    Put(c);
  }
  /** A symbol preview choosing one of count entries with bar 340 (page step page); the index chosen is read back. */
  void PreviewSel(int control, int x, int y, int height, const uint32_t* entries, int count, int index, int page) {
    DlgPreviewSelItem p = {};
    p.type = DLG_PREVIEW_SEL;
    p.control = (uint16_t)control;
    p.x = (uint16_t)x, p.y = (uint16_t)y;
    p.height = (uint16_t)height;
    p.count = count;
    p.index = index;
    p.page = page;
    p.entries = entries;
    p.flags = 1;
    Put(p);
  }
  /** The entry index of a choosing preview as the dialog wrote it back (-1 without the item). */
  int PreviewIndex(int control) {
    const uint8_t* item = DlgFindItem(buf_, control);
    return item && item[0] == DLG_PREVIEW_SEL ? DlgItemAs<DlgPreviewSelItem>(item).index : -1;
  }
  /** OK, Help and Cancel. */
  void OkHelpCancel() {
    static const uint8_t kButtons[] = {DLG_OK, DLG_HELP, DLG_CANCEL};
    for (uint8_t t : kButtons) Put(t);
  }
  /** Whether the radio or check box of the control was ticked when the dialog ended. */
  bool Checked(int control) { return DlgTicked(buf_, control); }
  void SetFocus(int control) { DlgPutField(buf_, offsetof(DlgCaptionItem, focus), (int32_t)control); }
  /** A cell sample at dialog position (x, y) showing the value. */
  void Cell(int x, int y, uint32_t value, uint8_t flags = 0) {
    DlgCellItem c = {};
    c.type = DLG_CELL;
    c.x = (uint16_t)x;
    c.y = (uint16_t)y;
    c.value = value;
    c.flags = flags;
    Put(c);
  }
  /** The symbol's value bar (control 340) at (x, y): values lowest..highest of the code, value chosen. */
  void ValueBar(int x, int y, int height, uint32_t code, int value, int lowest, int highest) {
    DlgPreviewValItem v = {};
    v.type = DLG_PREVIEW_VAL;
    v.control = 340;
    v.x = (uint16_t)x;
    v.y = (uint16_t)y;
    v.height = (uint16_t)height;
    v.code = code;
    v.value = (uint8_t)value, v.lowest = (uint8_t)lowest, v.highest = (uint8_t)highest;
    v.flags = 1;
    Put(v);
  }
  /** Any other item, packed as it is. */
  template <class Item>
  void Add(const Item& item) {
    Put(item);
  }
  /** Flags and range of the last edit field of the control (`DlgEditFlags`). */
  void EditFlags(int control, uint8_t flags, int lowest, int highest) {
    uint8_t* item = DlgFindItem(buf_, control);
    if (!item || item[0] != DLG_EDIT) return;
    DlgPutField(item, offsetof(DlgEditItem, flags), flags);
    DlgPutField(item, offsetof(DlgEditItem, lowest), (int32_t)lowest);
    DlgPutField(item, offsetof(DlgEditItem, highest), (int32_t)highest);
  }

  /** A caption item of the type with its help topic and first focus. */
  static DlgCaptionItem CaptionItem(uint8_t type, uint16_t help, int focus) {
    DlgCaptionItem c = {};
    c.type = type;
    c.help = help;
    c.focus = focus;
    return c;
  }
  /** Any item as it is laid out (the element dialogs build their previews and captions this way). */
  template <class Item>
  void Put(const Item& item) {
    if (used_ + sizeof item + 1 > sizeof buf_) return;  // the dialogs' items fit with room to spare
    memcpy(buf_ + used_, &item, sizeof item);
    used_ += sizeof item;
    buf_[used_] = DLG_END;
  }

 private:
  uint8_t buf_[2048];  // the largest, the Tp point dialog's, has 24 hour rows
  size_t used_ = 0;
};
