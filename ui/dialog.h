/**
 * @file dialog.h The dialog engine: modal dialogs run from resource templates and filled from a packed
 * descriptor list (`DlgDesc`) into which the edited values are written back when the dialog ends.
 */
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstring>

/**
 * A descriptor: items packed byte by byte, each starting with its type byte, multi-byte fields
 * little-endian, pointers the addresses of the caller's data (32 or 64 bits, as the program is
 * built). A type above 22 ends the list. The item structures below give the layout and the sizes;
 * the sizes in their comments are those of the 32-bit build, where a pointer takes four bytes.
 */
typedef uint8_t DlgDesc;

/** Item types. */
enum DlgItemType {
  DLG_CAPTION_ID = 0,    ///< caption from the language file
  DLG_CAPTION_STR = 1,   ///< caption from a ready text
  DLG_STATIC_ID = 2,     ///< static text from the language file
  DLG_STATIC_STR = 3,    ///< static text from a ready text
  DLG_TEXT_ON = 4,       ///< text of a control that is enabled
  DLG_TEXT_OFF = 5,      ///< text of a control that is disabled
  DLG_OK = 6,            ///< button 1, text 8100
  DLG_OK_ALT = 7,        ///< button 1, text 8107
  DLG_OK_ALT_OFF = 8,    ///< button 1, text 8107, disabled
  DLG_CANCEL = 9,        ///< button 2, text 8101
  DLG_CLOSE = 10,        ///< button 8, text 8105
  DLG_YES = 11,          ///< button 6, text 8102
  DLG_NO = 12,           ///< button 7, text 8103
  DLG_HELP = 13,         ///< button 100, text 8104
  DLG_PREVIEW = 14,      ///< single symbol preview
  DLG_PREVIEW_VAL = 15,  ///< symbol preview with a value stepped by bar 340
  DLG_PREVIEW_SEL = 16,  ///< symbol preview choosing one of several entries with bar 340
  DLG_CELL = 17,         ///< cell sample
  DLG_LIST = 18,         ///< list box
  DLG_EDIT = 19,         ///< edit field
  DLG_COMBO = 20,        ///< combo box
  DLG_RADIO = 21,        ///< radio button
  DLG_CHECK = 22,        ///< check box
  DLG_END = 23,          ///< end of the list (any type above 22 ends it)
};

/** Flags of the list box item. */
enum DlgListFlags { DLG_LIST_SORT = 1, DLG_LIST_OWNFILL = 2, DLG_LIST_OFF = 4, DLG_LIST_HEIGHTS = 8, DLG_LIST_INDENT = 16 };
/** Flags of the edit field item. */
enum DlgEditFlags { DLG_EDIT_ESC = 1, DLG_EDIT_OFF = 2, DLG_EDIT_SPIN = 4, DLG_EDIT_TRIM = 8, DLG_EDIT_FIXED = 16 };
/** Flags of the combo box item. */
enum DlgComboFlags { DLG_COMBO_TEXTIDS = 1, DLG_COMBO_VALUES = 2, DLG_COMBO_OFF = 4 };
/** Flags of radio and check boxes. */
enum DlgButtonFlags { DLG_BTN_CHECKED = 1, DLG_BTN_OFF = 2 };
/** Flags of the cell sample: highlighted, framed, the value a track direction mask (else a cell code), small. */
enum DlgCellFlags { DLG_CELL_LIT = 1, DLG_CELL_FRAME = 2, DLG_CELL_MASK = 4, DLG_CELL_SMALL = 8 };



#pragma pack(push, 1)
/** Types 0 and 1 (16 bytes). */
struct DlgCaptionItem {
  uint8_t type;
  uint8_t pad0[3];
  union {
    uint32_t textId;      ///< type 0
    const wchar_t* text;  ///< type 1
  };
  uint16_t help;   ///< help number of the dialog
  uint16_t pad1;
  int32_t focus;   ///< control focused at the start, -1 none
};
/** Types 2, 4, 5 (6 bytes). */
struct DlgTextIdItem {
  uint8_t type;
  uint8_t pad0;
  uint16_t control;
  uint16_t textId;  ///< 0: empty text (type 2)
};
/** Type 3 (8 bytes). */
struct DlgTextStrItem {
  uint8_t type;
  uint8_t pad0;
  uint16_t control;
  const wchar_t* text;  ///< null: empty text
};
/** Types 6..13 and the end item (1 byte). */
struct DlgByteItem {
  uint8_t type;
};
/** Type 14 (20 bytes). */
struct DlgPreviewItem {
  uint8_t type;
  uint8_t pad0;
  uint16_t control;
  uint16_t x, y;  ///< dialog units
  uint32_t code;
  uint32_t second;
  uint8_t flags;
  uint8_t pad1;
  uint16_t descControl;
};
/** Type 15 (24 bytes). */
struct DlgPreviewValItem {
  uint8_t type;
  uint8_t pad0;
  uint16_t control;
  uint16_t x, y;
  uint16_t height;
  uint16_t pad1;
  uint32_t code;
  uint8_t value, lowest, highest, flags;
  uint16_t descControl;
  uint16_t pad2;
};
/** Type 16 (32 bytes). */
struct DlgPreviewSelItem {
  uint8_t type;
  uint8_t pad0;
  uint16_t control;
  uint16_t x, y;
  uint16_t height;
  uint16_t pad1;
  int32_t count;
  int32_t index;
  int32_t page;
  const uint32_t* entries;  ///< low half symbol code, high half second value
  uint8_t flags;
  uint8_t pad2;
  uint16_t descControl;
};
/** Type 17 (16 bytes). */
struct DlgCellItem {
  uint8_t type;
  uint8_t pad0;
  uint16_t x, y;
  uint16_t pad1;
  uint32_t value;
  uint8_t flags;
  uint8_t pad2[3];
};
/** Type 18 (20 bytes). */
struct DlgListItem {
  uint8_t type;
  uint8_t pad0;
  uint16_t control;
  wchar_t* list;    ///< packed entries: [u16 height] text 0, ..., ended by an empty entry
  uint32_t unused;
  uint8_t flags;
  uint8_t pad1[3];
  int32_t selection;
};
/** Type 19 (24 bytes). */
struct DlgEditItem {
  uint8_t type;
  uint8_t pad0;
  uint16_t control;
  wchar_t* buffer;
  int32_t capacity;  ///< characters including the terminator
  uint8_t flags;
  uint8_t pad1[3];
  int32_t lowest, highest;
};
/** Type 20 (28 bytes). */
struct DlgComboItem {
  uint8_t type;
  uint8_t pad0;
  uint16_t control;
  wchar_t* buffer;  ///< may be null
  int32_t capacity;
  uint8_t flags;
  uint8_t pad1[3];
  union {
    const uint32_t* entries;      ///< flag 1: text numbers; flag 2: values
    const wchar_t* const* texts;  ///< neither flag: text pointers
  };
  int32_t count;
  int32_t selection;  ///< -1 none
};
/** Types 21 and 22 (8 bytes). */
struct DlgButtonItem {
  uint8_t type;
  uint8_t pad0;
  uint16_t control;
  uint16_t textId;  ///< 0: six blanks
  uint8_t flags;
  uint8_t pad1;
};
#pragma pack(pop)

/** An item's structure read from its bytes (items sit at any byte address). */
template <class T>
T DlgItemAs(const uint8_t* p) {
  T t;
  memcpy(&t, p, sizeof t);
  return t;
}
/** One field of an item written at its offset. */
template <class V>
void DlgPutField(uint8_t* p, size_t offset, V v) {
  memcpy(p + offset, &v, sizeof v);
}

/** Maximum nesting depth of descriptor dialogs. */
const int DLG_MAX_LEVELS = 10;

/** Size in bytes of an item of the type; 1 for the end item (any type above 22). */
int DlgItemSize(int type);
/** The item after this one, null after the end item (or for a null item). */
uint8_t* DlgNextItem(uint8_t* item);
/** The first item of a control-carrying type (2..5, 14..16, 18..22) with that control, else null. */
uint8_t* DlgFindItem(DlgDesc* desc, int control);

/** The result of a dialog from the control that ended it: 2 OK, 1 Cancel, 3 Yes, 4 No, or passed through. */
int DlgMapResult(INT_PTR ending);

/**
 * Runs the template (a resource number) modally with the procedure and the descriptor.
 * Owner: parent, else the current edit window, else the main window. Results as `DlgMapResult`;
 * 1 without template, procedure or owner, or at ten nested dialogs. An ending of 590 or 591 (a list
 * ended it) makes the edit windows swallow the next click and ignore drags until then; any other
 * ending clears both.
 */
int RunDialog(HWND parent, int templ, DLGPROC proc, DlgDesc* desc);
/** The engine's dialog procedure. */
INT_PTR CALLBACK DlgF_Einfach(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Fills the controls from the descriptor; 0 when it set the focus itself, 1 when the system is to. */
int DlgInit(HWND hwnd, DlgDesc* desc);
/**
 * Reads the controls' values into the items and the caller's buffers. For a running descriptor
 * dialog the values are held until the dialog ends and written only when it did not end as Cancel.
 */
void DlgReadBack(HWND hwnd, DlgDesc* desc);
/** Colours and brush for the WM_CTLCOLOR messages; null for default handling. */
HBRUSH DlgCtlColor(HDC dc, UINT msg, HWND ctl);

/** Enters one nesting level (also around system dialogs); the level 0..9, -1 when ten are in use. */
int DlgEnter();
/** Leaves the innermost nesting level; -1 when none was entered, else 0. */
int DlgLeave();
/** The window of the innermost running descriptor dialog, 0 when none. */
HWND GetActiveDlg();
/** 1 while a dialog of the engine runs. */
int IsModal();
/** Current nesting level: -1 none, else 0..9. */
int DlgLevel();

/**
 * The owner of a dialog or box: with fromDialog the innermost running descriptor dialog first; then
 * the current edit window, then the main window; null when none of them exists.
 */
HWND DlgOwnerWnd(int fromDialog);

/** The help topic name of a help number ("html\%05i.html"); the length written. */
int DlgHelpTopic(int help, wchar_t* buf, int cap);
/** The help of a help number: `ShowHilfe` unless a handler replaces it. */
int DlgShowHelp(int help);
/** Replaces the help action of button 100 and F1 (null: `ShowHilfe`); returns the former. */
typedef int (*DlgHelpFn)(int help);
DlgHelpFn DlgSetHelpHandler(DlgHelpFn fn);

/** Colour of a colour-table entry through the day/night transform. */
typedef COLORREF (*DlgColourFn)(int entry);
/** Dialog fonts: 0 FontFixDlg (texts, buttons), 1 FontFixE (fixed-pitch edit fields), 2 FontVarE. */
typedef HFONT (*DlgFontFn)(int which);
/** Sets where dialog colours and fonts come from (null: system colours and the templates' own font). */
void DlgSetLook(DlgColourFn colour, DlgFontFn font);
/** The colour of a colour-table entry as the dialogs and the info box use it. */
COLORREF DlgColour(int entry);

/** Numbered message boxes (`ErrorBox`, `NoteBox`, `AskBox`) run on the engine from now on. */
void DlgInstallMsgBox();
