/** @file sigaliste.cpp The list of what belongs to a signal installation, or of all signal elements (dialog 99). */
#include "dialogs/sigaliste.h"

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/optdlg.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/info.h"
#include "platform/cursors.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "views/preview.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

// Packs text rows into one wide-character buffer, shows them in list 590 of dialog 99 and acts on
// the way the dialog ended. `ShowSigaElemente` loops over this: it estimates the row count, has
// `BuildSigaRows` fill the buffer and runs the dialog. A filter button starts another pass, a
// picked row leads to its cell. Each listed object's id is packed into its own row, so the pick is
// read back from the row text and no second table has to match the list. The dialog procedure
// shares the selected row and the list's descriptor item with the rest through `gSel` and
// `gListItem`.
const int kHelp = 41103;
const int kFallback = 5000;
const int kNameCols = 20;
const int kInfoCol = 60;  // where the info marker ends a row
const wchar_t kHilite = 2, kIcon = 5, kInfoMark = 4;

int gSel = 0;                       // the row selected at the last opening
// Points into the descriptor of the current pass, so `WM_INITDIALOG` sets it anew for each dialog
// before any row is drawn.
const uint8_t* gListItem = nullptr;  // list 590 of the running dialog

/** Packs rows into the caller's buffer; a row needs SIGA_ROW_CHARS and the list's closing 0 one more. */
struct Rows {
  wchar_t* buf;
  int size;
  int used = 0;
  int count = 0;
  // `Put` does not check the space itself, so this has to be asked before each row.
  bool Room() const { return size - used >= SIGA_ROW_CHARS + 1; }
  // The text is cut to 108 characters, which with the height word and the 0 makes the 110 of
  // SIGA_ROW_CHARS.
  void Put(int height, std::wstring text) {
    if (text.size() > (size_t)SIGA_ROW_CHARS - 2) text.resize((size_t)SIGA_ROW_CHARS - 2);
    buf[used++] = (wchar_t)height;
    for (wchar_t c : text) buf[used++] = c;
    buf[used++] = 0;
    // The closing 0 is written without advancing `used`: the list is ended after every row, and
    // the next row overwrites the mark.
    buf[used] = 0;
    count++;
  }
};

std::wstring IdCode(uint32_t id) {
  wchar_t w[4];
  PutSigaRowId(w, id);
  return std::wstring(w, 4);
}

/**
 * The symbol icon of the cell. Its words keep bit 15 set so that none is 0 inside the packed list (a 0
 * ends a row there); the drawing turns them back into code, variant and 1.
 */
std::wstring IconCode(uint32_t code, int variant) {
  // The code is split into its low 15 bits, the next 15 and the top 2. Code 0x12345678 gives the
  // words 0xD678 and 0xA468, and 0x8000 as the last one.
  std::wstring s(1, kIcon);
  s += (wchar_t)(0x8000 | (code & 0x7FFF));
  s += (wchar_t)(0x8000 | (code >> 15 & 0x7FFF));
  s += (wchar_t)(0x8000 | (variant & 0x7FFF));
  s += (wchar_t)(0x8000 | (code >> 30));
  return s;
}

/** The icon words of a stored row back to what the drawing reads. */
void ExpandIcon(wchar_t* code5) {
  // The code is put together before any word is overwritten, as word 4 ends up as 1. The results
  // may be 0, so this may run only on a copy of the row, not on the packed list.
  const uint32_t code = (uint32_t)(code5[1] & 0x7FFF) | (uint32_t)(code5[2] & 0x7FFF) << 15 |
                        (uint32_t)(code5[4] & 3) << 30;
  const wchar_t variant = (wchar_t)(code5[3] & 0x7FFF);
  code5[1] = (wchar_t)(code & 0xFFFF);
  code5[2] = (wchar_t)(code >> 16);
  code5[3] = variant;
  code5[4] = 1;
}

/**
 * The symbol at the cell, as the switch list reads it: under a train the code it covers, not its marker, and
 * without the flag of a reserved way (which the code a train covers carries too).
 */
uint32_t CellSym(int x, int y, int z) {
  const uint32_t c = (uint32_t)GetCellCode(x, y, z);
  return c < CC_FLAG_LIMIT ? c & ~(uint32_t)CC_FLAG : c;
}

// At least 2, so the height word that opens a row cannot be mistaken for the 0 that ends the list.
int RowHeight(uint32_t code, int variant) { return std::abs(GetSymIconHeight(code, variant, 1)) + 2; }

// Exactly 20 characters, cut or filled with blanks, so that the columns behind the name line up; a
// null name counts as empty.
std::wstring NameField(const wchar_t* name) {
  std::wstring s = name ? name : L"";
  if (s.size() > (size_t)kNameCols) s.resize((size_t)kNameCols);
  s.append((size_t)kNameCols - s.size(), L' ');
  return s;
}

/** Ends the row with the info marker at its column when an info text lies at the cell. */
void InfoMark(std::wstring* row, int x, int y, int z) {
  // The column counts the code words too. An element row with both delays of up to five digits has
  // 59 characters, so the marker fits behind it; anything longer is cut at 60.
  if (GetInfoLen(x, y, z) <= 0) return;
  if (row->size() < (size_t)kInfoCol) row->append((size_t)kInfoCol - row->size(), L' ');
  row->resize((size_t)kInfoCol);
  *row += kInfoMark;
}

// The filter is the number of the button pressed; 0 lets every element pass.
bool PassesFilter(int filter, int type, int tokens, uint32_t link, int listA, int listB) {
  switch (filter) {
    case 121: return type == 1 || type == 4;
    case 122: return type == 2;
    case 123: return type == 3;
    case 124: return type == 10;
    case 125: return tokens == 0 && link == 0 && type != 10;
    case 126: return listA == 0 && listB == 0;
  }
  return true;
}

std::wstring ElementRow(uint32_t nr, int x, int y, int z, const wchar_t* name, int32_t state, uint32_t flags,
                        int32_t delayA, int32_t delayB, uint32_t link, int tokens, int listA, int listB, int type,
                        int* height) {
  const uint32_t code = CellSym(x, y, z);
  *height = RowHeight(code, state);
  std::wstring row = IdCode(nr) + IconCode(code, state) + L" " + NameField(name) + kHilite + L" ";
  // The separators follow the marks: with nothing set the field reads "-------", with only tokens
  // set "x - - -".
  const bool any = tokens > 0 || listA > 0 || listB > 0 || link != 0;
  const wchar_t sep = any ? L' ' : L'-';
  row += tokens > 0 ? L'x' : L'-';
  row += sep;
  row += listA > 0 ? L'x' : L'-';
  row += sep;
  row += listB > 0 ? L'x' : L'-';
  row += sep;
  row += link ? L'x' : L'-';
  row += L' ';
  const wchar_t* t = GetText(22103);
  // The mark letters come from one language text by index; a missing or shorter text gives a
  // blank, which keeps the columns.
  auto mark = [t](int i) { return t && (int)wcslen(t) > i ? t[i] : L' '; };
  row += (flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE)) ? mark(2) : L' ';
  row += (flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE)) ? mark(3) : L' ';
  row += L' ';
  if (type == 2 || type == 4 || (listA == 0 && listB == 0)) row += L'-';
  else row += (flags & SEF_COUNTED) ? mark(0) : mark(1);
  row += L' ';
  row += (flags & SEF_EXTRA) ? mark(4) : L' ';
  row += L' ';
  if (flags & SEF_DELAYED) {
    wchar_t d[16];
    // A delay of 0 or less becomes six blanks, the width of "%5d ", so that the second delay stays
    // in its column.
    for (int32_t v : {delayA, delayB}) {
      if (v > 0) swprintf(d, 16, L"%5d ", (int)v);
      else wcscpy(d, L"      ");
      row += d;
    }
  }
  InfoMark(&row, x, y, z);
  return row;
}

bool ListNames(const int* lens, const uint32_t (*toks)[WEI_COND_MAX], uint32_t nr) {
  // A length above WEI_COND_MAX is not followed past the end of its list.
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < lens[i] && k < WEI_COND_MAX; k++)
      if (toks[i][k] == nr) return true;
  return false;
}

// Sizes the buffer and decides whether the dialog opens at all. The filter is not considered, so a
// filtered pass gets room for the unfiltered list.
int ExpectedRows(int32_t scope) {
  if (scope == 0) return GetSigElemCount();
  if (scope < 0) return CountSigElemLinks((uint32_t)-scope);
  int t10 = 0;
  const int n = CountSigAnlUsers((uint32_t)scope, &t10, 0);
  return n + t10 + CountWeiSigAnlRefs((uint32_t)scope) + CountDepSigAnl((uint32_t)scope);
}

}  // namespace

// Writes four words and no terminator. Switch 5 has the id 0x80000005 and gives 0x8005, 0x8000 and
// 0x8002 after the code 2.
void PutSigaRowId(wchar_t* at, uint32_t id) {
  at[0] = kHilite;
  at[1] = (wchar_t)(0x8000 | (id & 0x7FFF));
  at[2] = (wchar_t)(0x8000 | (id >> 15 & 0x7FFF));
  at[3] = (wchar_t)(0x8000 | (id >> 30));
}

uint32_t SigaRowId(const wchar_t* row) {
  if (!row || row[0] != kHilite) return 0;
  // Checking stops at the first word without bit 15. A terminator is such a word, so a short row
  // is not read past its end.
  for (int i = 1; i <= 3; i++)
    if (!(row[i] & 0x8000)) return 0;
  return (uint32_t)(row[1] & 0x7FFF) | (uint32_t)(row[2] & 0x7FFF) << 15 | (uint32_t)(row[3] & 3) << 30;
}

int BuildSigaRows(int32_t scope, int filter, wchar_t* buf, int size, int* elems, int* elems10) {
  int n = 0, n10 = 0;
  if (elems) *elems = 0;
  if (elems10) *elems10 = 0;
  if (!buf || size < 2) return 0;
  buf[0] = 0;
  Rows rows{buf, size};
  const uint32_t anl = scope > 0 ? (uint32_t)scope : 0;
  const uint32_t linkedTo = scope < 0 ? (uint32_t)-scope : 0;
  // x = -1 starts the walk; the calls then carry their place on in x, y and z.
  int x = -1, y = 0, z = 0;
  wchar_t name[SIG_NAME_MAX + 2];
  int32_t state = 0, delayA = 0, delayB = 0, tokens = 0, listA = 0, listB = 0;
  uint32_t flags = 0, link = 0;
  for (uint32_t nr; (nr = NextSigElemOfAnl(anl, &x, &y, &z, name, &state, &flags, &delayA, &delayB, &link, &tokens,
                                           &listA, &listB)) != 0;) {
    const int type = GetSigElemTypeNr(nr);
    // A negative scope leaves `anl` at 0, so the choice of the linked elements is made here and
    // not by the walk.
    if (linkedTo && !((type == 2 || type == 3) && link == linkedTo)) continue;
    if (!PassesFilter(filter, type, tokens, link, listA, listB)) continue;
    if (!rows.Room()) {
      NoteBox(945, 8005);
      break;
    }
    int height = 16;
    std::wstring row = ElementRow(nr, x, y, z, name, state, flags, delayA, delayB, link, tokens, listA, listB, type,
                                  &height);
    rows.Put(height, row);
    if (type == 10) n10++;
    else n++;
  }
  // The filters test properties of signal elements, so depot tracks and switches are added only to
  // the unfiltered list of an installation.
  if (anl && !filter) {
    bool full = false;
    int dep = 0;
    for (int track = EnumDepGl(&dep); track != 0 && !full; track = EnumDepGl(&dep)) {
      if (!IsDepGlSigAnl(dep, track, anl)) continue;
      if (!rows.Room()) {
        NoteBox(946, 8005);
        full = true;
        break;
      }
      int tx = 0, ty = 0, tz = 0;
      GetDepGlDat(dep, track, &tx, &ty, &tz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr);
      const uint32_t code = CellSym(tx, ty, tz);
      wchar_t ref[64] = L"", shortRef[64] = L"";
      GetDepName(dep, track, ref, shortRef);
      // 0x4000 in the upper half is SIGA_ID_DEPGL: depot 3, track 2 gives 0x40020003.
      // `ShowSigaElemente` takes the id apart again.
      const uint32_t id = (uint32_t)(dep & 0xFFFF) | (uint32_t)((track & 0xFF) | 0x4000) << 16;
      std::wstring row = IdCode(id) + IconCode(code, 0) + L" " + NameField(ref) + kHilite + L" ";
      InfoMark(&row, tx, ty, tz);
      rows.Put(RowHeight(code, 0), row);
    }
    // wx = -1 starts the walk over the switches. Each call overwrites it with a position, so the
    // loop step sets it to -2 to ask for the next one.
    int wx = -1, wy = 0, wz = 0, part = 0;
    int32_t wnr = 0;
    std::vector<uint32_t> toks((size_t)3 * WEI_COND_MAX);
    // One block seen as three lists of WEI_COND_MAX numbers, the shape that `GetWeiTyp15Dat` fills
    // and `ListNames` searches.
    auto* lists = reinterpret_cast<uint32_t(*)[WEI_COND_MAX]>(toks.data());
    // Not after a full buffer: message 946 said the list is cut, 948 would only say it again.
    for (int typ = EnumWei(&wx, &wy, &wz, nullptr, nullptr, nullptr, nullptr, &wnr, &part); typ != 0 && !full;
         wx = -2, typ = EnumWei(&wx, &wy, &wz, nullptr, nullptr, nullptr, nullptr, &wnr, &part)) {
      if (typ != 15) continue;
      int lens[3] = {};
      uint32_t option = 0;
      const int sx = wx, sy = wy, sz = wz;
      if (GetWeiTyp15Dat(sx, sy, sz, part, lens, lists, &option) != 0 || !ListNames(lens, lists, anl)) continue;
      if (!rows.Room()) {
        NoteBox(948, 8005);
        break;
      }
      const uint32_t code = CellSym(sx, sy, sz);
      wchar_t num[16];
      swprintf(num, 16, L" %6u", (unsigned)wnr);
      std::wstring row = IdCode((uint32_t)wnr | SIGA_ID_WEI) + IconCode(code, 0) + num;
      // Parts 1 to 4 show as a to d, so part 2 of switch 17 reads "17b"; other parts leave a blank
      // to keep the width.
      row += part >= 1 && part <= 4 ? (wchar_t)(L'a' + part - 1) : L' ';
      row += kHilite;
      row += L' ';
      InfoMark(&row, sx, sy, sz);
      rows.Put(RowHeight(code, 0), row);
    }
  }
  if (elems) *elems = n;
  if (elems10) *elems10 = n10;
  // Includes the depot and switch rows, which neither `elems` nor `elems10` counts.
  return rows.count;
}

INT_PTR CALLBACK DlgF_SigaElemente(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      DlgDesc* desc = reinterpret_cast<DlgDesc*>(lp);
      DlgInit(hwnd, desc);
      gListItem = DlgFindItem(desc, 590);
      const int rows = (int)NuSendDlgItemMessage(hwnd, 590, LB_GETCOUNT, 0, 0);
      // The list may be shorter than at the last opening: with row 7 remembered and 5 rows now,
      // row 4 is selected.
      int sel = gSel < rows ? gSel : rows - 1;
      if (sel < 0 || NuSendDlgItemMessage(hwnd, 590, LB_SETCURSEL, (WPARAM)sel, 0) == LB_ERR)
        NuSendDlgItemMessage(hwnd, 590, LB_SETCURSEL, 0, 0);
      return 1;
    }
    case WM_MEASUREITEM:
      return 1;  // the rows carry their heights
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != 590 || !gListItem) break;
      const wchar_t* e = reinterpret_cast<const wchar_t*>(di->itemData);
      wchar_t row[SIGA_ROW_CHARS + 8] = {};
      DRAWITEMSTRUCT copy = *di;
      if (e && di->itemID != (UINT)-1) {
        int n = 0;
        // The first word is the height and is copied whatever its value; from the second word on a
        // 0 ends the row.
        for (; n < SIGA_ROW_CHARS && (n == 0 || e[n]); n++) row[n] = e[n];
        // Word 0 is the height and words 1 to 4 hold the id, so the icon code stands at 5.
        if (SigaRowId(row + 1) && row[5] == kIcon) ExpandIcon(row + 5);
        // Only the copied structure points at the expanded row; the list's own item data stays
        // packed for the next painting.
        copy.itemData = (ULONG_PTR)row;
      }
      DrawListRow(&copy, gListItem);
      return 1;
    }
    case WM_CHARTOITEM:
      if (gListItem) DlgListSelChar(hwnd, gListItem, LOWORD(wp));
      {
        const LRESULT sel = NuSendDlgItemMessage(hwnd, 590, LB_GETCURSEL, 0, 0);
        if (sel != LB_ERR) gSel = (int)sel;
      }
      // Tells the list box that the key has been dealt with, so it does no search of its own.
      return -2;
    case WM_COMMAND: {
      // Done for every command, so the selection is also kept when a button is about to end the
      // dialog.
      const LRESULT sel = NuSendDlgItemMessage(hwnd, 590, LB_GETCURSEL, 0, 0);
      if (sel != LB_ERR) gSel = (int)sel;
      if (LOWORD(wp) == 590 && HIWORD(wp) == LBN_DBLCLK) {
        NuEndDialog(hwnd, 590);
        return 1;
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void ShowSigaElemente(int32_t v) {
  int32_t scope = v;
  int filter = 0;
  // Used when the large buffer cannot be allocated; it holds at least 45 rows of full length, and
  // `BuildSigaRows` reports when the list is cut.
  static wchar_t fallback[kFallback];
  for (;;) {
    SetCursorMode(42);
    const int expected = ExpectedRows(scope);
    if (expected < 1) {
      SetCursorMode(43);
      return;
    }
    std::vector<wchar_t> big;
    wchar_t* buf = fallback;
    int size = kFallback;
    try {
      // The 2 extra characters let the last expected row pass `Room`, which asks for 111 free.
      big.assign((size_t)expected * SIGA_ROW_CHARS + 2, 0);
      buf = big.data();
      size = (int)big.size();
    } catch (...) {
    }
    int elems = 0, elems10 = 0;
    const int count = BuildSigaRows(scope, filter, buf, size, &elems, &elems10);
    // Reached when the filter leaves nothing. The one row shown instead carries no id, and its go
    // to button is built switched off.
    if (count == 0) {
      std::wstring row = std::wstring(10, L' ') + GetText(22099) + std::wstring(10, L' ');
      Rows one{buf, size};
      one.Put(16, row);
    }
    SetCursorMode(43);
    wchar_t counts[120], caption[120], name[SIG_NAME_MAX + 2] = L"";
    swprintf(counts, 120, L"%ls %u   %ls %u", GetText(22112), (unsigned)elems, GetText(22113), (unsigned)elems10);
    if (scope > 0) {
      GetSigAnlName((uint32_t)scope, name);
      swprintf(caption, 120, L"%ls %ls", GetText(22100), name);
    } else if (scope < 0) {
      GetSigElemName((uint32_t)-scope, name);
      swprintf(caption, 120, L"%ls %ls", GetText(22102), name);
    } else {
      swprintf(caption, 120, L"%ls", GetText(22101));
    }
    OptDesc d;
    d.CaptionStr(caption, kHelp, -1);
    static const uint16_t kHeads[10] = {22110, 22111, 22104, 22105, 22106, 22107, 22130, 22131, 22132, 22133};
    for (int i = 0; i < 10; i++) d.Static(190 + i, kHeads[i]);
    DlgListItem l = {};
    l.type = DLG_LIST;
    l.control = 590;
    // The descriptor only points at the buffer, which must therefore live until the picked entry
    // has been read below.
    l.list = buf;
    l.flags = DLG_LIST_HEIGHTS;
    l.selection = gSel;
    d.Put(l);
    d.StaticStr(200, counts);
    for (int i = 0; i < 6; i++) d.Static(201 + i, (uint16_t)(22114 + i));
    d.StdButton(count ? DLG_OK_ALT : DLG_OK_ALT_OFF);
    d.StdButton(DLG_HELP);
    d.StdButton(DLG_CANCEL);
    d.TextOn(120, 22090);
    d.Static(207, 22091);
    for (int i = 0; i < 6; i++) d.TextOn(121 + i, (uint16_t)(22092 + i));
    const int view = GetActiveView();
    int r = RunOptDialog(nullptr, 99, DlgF_SigaElemente, d.get());
    // A double click counts as the go to button, whose result is 2.
    if (r == 590) r = 2;
    const int sel = d.Selection(590);
    const wchar_t* entry = count && sel >= 0 ? DlgListEntry(DlgFindItem(d.get(), 590), sel) : nullptr;
    const uint32_t id = entry ? SigaRowId(entry + 1) : 0;
    // A filter holds for one pass, while the scope stays: button 122 in the list of installation 7
    // shows its type-2 elements, and 121 after that starts again from all its elements.
    filter = 0;
    if (r >= 120 && r <= 126) {
      if (r == 120) scope = 0;
      else filter = r;
      if (scope < 0) scope = 0;  // the linked elements are the first pass's only
      continue;
    }
    if (r != 2 || !id) return;
    // Closing the dialog may have left no window active: the one active when the list opened is meant then.
    const int w = GetActiveView() >= 0 ? GetActiveView() : view;
    if (w < 0) return;
    int x = 0, y = 0, z = 0;
    bool found;
    if (id & SIGA_ID_WEI) {
      found = GetWeiPos((int32_t)(id & ~SIGA_ID_WEI), &x, &y, &z) == 1;
    } else if (id & SIGA_ID_DEPGL) {
      // The row holds only the low 8 bits of the track; the signed cast brings a negative number
      // back, 0xFE becoming -2.
      const int track = (int8_t)(uint8_t)(id >> 16 & 0xFF);
      found = GetDepGlDat((int)(id & 0xFFFF), track, &x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr) == 0;
    } else {
      found = GetSigElemPos(id, &x, &y, &z) == 0;
    }
    // When the object's position can no longer be found, the view stays where it is.
    if (found) GotoPos(w, x, y, z);
    return;
  }
}
