/** @file dlg_string.cpp The layout text dialog. */
#include "dialogs/dlg_string.h"

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_farben.h"
#include "dialogs/optdlg.h"
#include "graphics/farben.h"
#include "platform/clipbrd.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/numscan.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "views/redraw.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

const int kText = 140, kHint = 191, kCopy = 104, kPaste = 105, kLeft = 123, kCharMap = 124;
const int kFirstRadio = 400, kLastRadio = 410, kFirstChoose = 120, kFirstPreview = 280;
const int kCellsMax = 65536;
const uint32_t kColourBits = 0xFFFFFF;

/** The style a new text starts with: the one last confirmed. */
uint32_t gLastStyle[3] = {STRING_STYLE_DEFAULT, STRING_STYLE_DEFAULT, STRING_STYLE_DEFAULT};

/** The running dialog's style words and start (the dialog never opens inside itself). */
struct {
  uint32_t words[3];
  int start;
} gDlg;

int DefaultStore(int x, int y, int z, const StringCell* cell) { return SetStringCell(x, y, z, cell); }
StringStoreFn gStore = DefaultStore;

/** A word that holds a colour: bits 0..23, bit 30 optional, nothing else. */
bool IsColourWord(uint32_t w) { return (w & ~(kColourBits | STRING_STYLE_BIT30)) == 0; }

/** The radio of each group that matches the words. */
void RadiosOf(const uint32_t w[3], int on[3]) {
  auto pick = [](uint32_t word, int first) {
    return word == STRING_STYLE_DEFAULT ? first : (word & STRING_STYLE_BIT30) ? first + 2 : first + 1;
  };
  on[0] = pick(w[0], 400);
  on[1] = pick(w[1], 403);
  if (w[2] == STRING_STYLE_DEFAULT) on[2] = 408;
  else if (w[2] == STRING_NO_FRAME) on[2] = 406;
  else if (w[2] == STRING_FRAME_DEFAULT) on[2] = 407;
  else on[2] = (w[2] & STRING_STYLE_BIT30) ? 410 : 409;
}

/** Pixel order (blue in the low byte) to a system colour and back. */
COLORREF PixelToRgb(uint32_t w) { return RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF); }
uint32_t RgbToPixel(COLORREF c) { return (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c); }

/** The group (0..2) of a style radio 400..410. */
int GroupOfRadio(int id) { return id <= 402 ? 0 : id <= 405 ? 1 : 2; }

/**
 * The words of the groups in the mask (bit g for group g) as the radios make them (on: radio 400 + i
 * ticked). A word that holds no colour first becomes the group's base colour when a colour radio is ticked.
 * The other groups keep their words: a symbolic or class-marked word, which no radio shows, changes only
 * when the user picks a radio of its own group.
 */
template <class On>
void WordsFromRadios(On on, uint32_t w[3], unsigned groups) {
  auto colour = [](uint32_t word, uint32_t base, bool bit30) {
    if (!IsColourWord(word)) word = base & kColourBits;
    return bit30 ? word | STRING_STYLE_BIT30 : word & ~STRING_STYLE_BIT30;
  };
  if (groups & 1) w[0] = on(400) ? STRING_STYLE_DEFAULT : colour(w[0], GetFarbe(105), on(402));
  if (groups & 2) w[1] = on(403) ? STRING_STYLE_DEFAULT : colour(w[1], GetPalColorDib(0), on(405));
  if (!(groups & 4)) return;
  if (on(406)) w[2] = STRING_NO_FRAME;
  else if (on(407)) w[2] = STRING_FRAME_DEFAULT;
  else if (on(408)) w[2] = STRING_STYLE_DEFAULT;
  else w[2] = colour(w[2], GetPalColorDib(0), on(410));
}

/** The groups whose ticked radio is not the one the words show: those the user changed. */
template <class On>
unsigned ChangedGroups(On on, const uint32_t w[3]) {
  int shown[3];
  RadiosOf(w, shown);
  unsigned groups = 0;
  for (int g = 0; g < 3; g++)
    if (!on(shown[g])) groups |= 1u << g;
  return groups;
}

void RepaintPreviews(HWND hwnd) {
  for (int k = 0; k < 3; k++) {
    RECT r;
    if (GetCtlRect(hwnd, kFirstPreview + k, &r) == 0) InvalidateRect(hwnd, &r, FALSE);
  }
}

void ChooseStyleColour(HWND hwnd, int which) {
  uint32_t& w = gDlg.words[which];
  const COLORREF chosen = ChooseColour(hwnd, PixelToRgb(w));
  w = (w & ~kColourBits) | RgbToPixel(chosen);
  RepaintPreviews(hwnd);
}

void CopyStringText(HWND hwnd) {
  wchar_t text[STRING_EDIT_MAX];
  NuGetDlgItemText(hwnd, kText, text, STRING_EDIT_MAX);
  if (StartCopy(7) != 0 || PutCopyLine(text) != 0 ||
      PutCopyLineF(40, L"%x,%x,%x", gDlg.words[0], gDlg.words[1], gDlg.words[2]) != 0) {
    ClearCopy(1);
    return;
  }
  if (EndCopy() != 0) ClearCopy(1);
  EnableWindow(GetDlgItem(hwnd, kPaste), TRUE);
}

void PasteStringText(HWND hwnd) {
  static const int kTypes[] = {7, 1};
  const int type = StartPaste(kTypes, 2);
  if (type != 7 && type != 1) {
    EndPaste();
    return;
  }
  wchar_t line[STRING_EDIT_MAX];
  int rc = GetPasteLine(STRING_EDIT_MAX, line);
  if (rc == 0 || rc == 1) {
    NuSetDlgItemText(hwnd, kText, line);
    wchar_t style[64];
    if (GetPasteLine(64, style) == 0 && ParseStringStyleLine(style, gDlg.words)) RepaintPreviews(hwnd);
  }
  EndPaste();
  SetStringStyleRadios(hwnd, gDlg.words[0], gDlg.words[1], gDlg.words[2]);
}

/** The hint line of the escapes, from the escape text's letters. */
std::wstring HintLine() {
  const wchar_t* e = GetText(8300);
  wchar_t c[10];
  for (int k = 0; k < 10; k++) c[k] = L' ';
  for (int k = 0; k < 10 && e && e[k]; k++) c[k] = e[k];
  wchar_t hint[400];
  swprintf(hint, 400,
           L"%ls %ls %lc%lc %lc%lc %lc%lc %lc%lc %lc%lc %lc%lc %lc%lc %lc%lc  '%lc': %lc%lc  %ls %lc%lc%ls",
           GetText(18503), GetText(18504), c[0], c[1], c[0], c[2], c[0], c[3], c[0], c[4], c[0], c[7], c[0], c[5],
           c[0], c[6], c[0], c[8], c[0], c[0], c[0], GetText(18505), c[0], c[9], GetText(18506));
  return hint;
}

/** The cells of the row between lo and hi as they are now (count -1: no text there). */
std::vector<StringCell> TakeRow(int lo, int hi, int y, int z) {
  std::vector<StringCell> cells((size_t)(hi - lo + 1));
  for (int x = lo; x <= hi; x++) {
    StringCell& c = cells[(size_t)(x - lo)];
    if (GetStringCell(x, y, z, &c) != 0) c = StringCell{}, c.count = -1;
  }
  return cells;
}

void StoreCell(int x, int y, int z, const StringCell& c) {
  gStore(x, y, z, &c);
  SetModified();
  RedrawAt(x, y, z, 1);
}

/** Puts the row back as taken: emptied first, so that no text is joined to another on the way. */
void PutRowBack(int lo, int y, int z, const std::vector<StringCell>& cells) {
  const StringCell empty{};
  for (size_t i = 0; i < cells.size(); i++) StoreCell(lo + (int)i, y, z, empty);
  for (size_t i = 0; i < cells.size(); i++)
    if (cells[i].count >= 0) StoreCell(lo + (int)i, y, z, cells[i]);
}

/**
 * Writes the text from start, four characters a cell (an empty text: one empty cell). 0, or 1 when a
 * cell could not be stored: then the row is as it was.
 */
int WriteText(int start, int y, int z, const std::wstring& text, const uint32_t words[3]) {
  const int len = (int)text.size(), cells = len ? (len + 3) / 4 : 1;
  // The texts the writing may join or split, left and right of the written cells.
  int lo = start, hi = start + cells - 1;
  while (lo > 0 && IsStringAt(lo - 1, y, z)) lo--;
  while (hi < kCellsMax - 1 && IsStringAt(hi + 1, y, z)) hi++;
  const std::vector<StringCell> before = TakeRow(lo, hi, y, z);
  for (int i = 0; i < cells; i++) {
    StringCell c{};
    const int n = len - 4 * i < 4 ? len - 4 * i : 4;
    if (n > 0) wmemcpy(c.ch, text.c_str() + 4 * i, (size_t)n);
    c.count = n > 0 ? n : 0;
    c.style1 = words[0], c.style2 = words[1], c.style3 = words[2];
    const int rc = gStore(start + i, y, z, &c);
    SetModified();
    RedrawAt(start + i, y, z, 1);
    if (rc == SSET_NOMEM) {
      PutRowBack(lo, y, z, before);
      return 1;
    }
  }
  return 0;
}

/** The text from (x, y, z) on as it is read for editing: its characters, its last cell, its style. */
struct ReadText {
  std::wstring text;
  int lastX = -1;
};

ReadText ReadFrom(int x, int y, int z, uint32_t words[3]) {
  ReadText r;
  for (int cx = x; cx < kCellsMax; cx++) {
    StringCell c;
    if (GetStringCell(cx, y, z, &c) != 0) break;
    const int n = c.count < 0 ? 0 : c.count > 4 ? 4 : c.count;
    for (int i = 0; i < n && c.ch[i]; i++) r.text += c.ch[i];
    r.lastX = cx;
    words[0] = c.style1, words[1] = c.style2, words[2] = c.style3;
    if (n < 4 || r.text.size() > 96) break;
  }
  return r;
}

}  // namespace

StringStoreFn SetStringStoreHook(StringStoreFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  StringStoreFn old = gStore;
  gStore = fn ? fn : DefaultStore;
  return old;
}

int ParseStringStyleLine(const wchar_t* line, uint32_t words[3]) {
  if (!line || !words) return 0;
  unsigned w[3] = {};
  // A number past 32 bits is refused, as in every pasted record: read plainly it would be a colour never named.
  if (ScanRecordNumbers(line, L"%x,%x,%x", &w[0], &w[1], &w[2]) != 3) return 0;
  for (int k = 0; k < 3; k++) words[k] = w[k];
  return 1;
}

COLORREF StringPreviewColour(int which, uint32_t word) {
  if (word == STRING_STYLE_DEFAULT) return GetFarbeTN(which == 0 ? 105 : 0);
  return PixelToRgb(word);
}

void PaintStringColours(HWND hwnd, HDC dc) {
  for (int k = 0; k < 3; k++) {
    RECT r;
    if (GetCtlRect(hwnd, kFirstPreview + k, &r) != 0) continue;
    r.left += 1, r.right -= 1, r.top += 2, r.bottom -= 2;
    if (r.right <= r.left || r.bottom <= r.top) continue;
    HBRUSH b = CreateSolidBrush(StringPreviewColour(k, gDlg.words[k]));
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
}

void SetStringStyleRadios(HWND hwnd, uint32_t w1, uint32_t w2, uint32_t w3) {
  const uint32_t w[3] = {w1, w2, w3};
  int on[3];
  RadiosOf(w, on);
  CheckRadioButton(hwnd, 400, 402, on[0]);
  CheckRadioButton(hwnd, 403, 405, on[1]);
  CheckRadioButton(hwnd, 406, 410, on[2]);
  EnableWindow(GetDlgItem(hwnd, 120), w1 != STRING_STYLE_DEFAULT);
  EnableWindow(GetDlgItem(hwnd, 121), w2 != STRING_STYLE_DEFAULT);
  EnableWindow(GetDlgItem(hwnd, 122), on[2] >= 409);
}

INT_PTR CALLBACK DlgF_EditText(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      SetStringStyleRadios(hwnd, gDlg.words[0], gDlg.words[1], gDlg.words[2]);
      EnableWindow(GetDlgItem(hwnd, kLeft), gDlg.start > 0);
      return r;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintStringColours(hwnd, dc);
      EndPaint(hwnd, &ps);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (HIWORD(wp) != BN_CLICKED) break;
      if (id >= kFirstRadio && id <= kLastRadio) {
        WordsFromRadios([hwnd](int r) { return IsDlgButtonChecked(hwnd, r) == BST_CHECKED; }, gDlg.words,
                        1u << GroupOfRadio(id));
        SetStringStyleRadios(hwnd, gDlg.words[0], gDlg.words[1], gDlg.words[2]);
        RepaintPreviews(hwnd);
        return TRUE;
      }
      if (id >= kFirstChoose && id < kFirstChoose + 3) {
        ChooseStyleColour(hwnd, id - kFirstChoose);
        return TRUE;
      }
      if (id == kCharMap) {
        LaunchCharMap();
        return TRUE;
      }
      if (id == kCopy) {
        CopyStringText(hwnd);
        return TRUE;
      }
      if (id == kPaste) {
        PasteStringText(hwnd);
        return TRUE;
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void EditStringAt(int x, int y, int z) {
  const int w = GetActiveView();
  if (w < 0) return;
  uint32_t words[3] = {gLastStyle[0], gLastStyle[1], gLastStyle[2]};
  const ReadText old = ReadFrom(x, y, z, words);
  const uint32_t oldWords[3] = {words[0], words[1], words[2]};
  const std::wstring hint = HintLine();
  wchar_t buf[STRING_EDIT_MAX] = {};
  wcsncpy(buf, old.text.c_str(), STRING_EDIT_MAX - 1);
  int start = x;
  for (;;) {
    OptDesc d;
    d.Caption(18500, 41012, kText);
    d.Static(190, 18501);
    d.Edit(kText, buf, STRING_EDIT_MAX, DLG_EDIT_ESC);
    d.StaticStr(kHint, hint.c_str());
    static const uint16_t kGroupText[3] = {18510, 18515, 18520};
    static const int kGroupFirst[4] = {400, 403, 406, 411};
    int on[3];
    RadiosOf(words, on);
    for (int g = 0; g < 3; g++) {
      d.Static(192 + g, kGroupText[g]);
      for (int r = kGroupFirst[g]; r < kGroupFirst[g + 1]; r++)
        d.Button(DLG_RADIO, r, (uint16_t)(kGroupText[g] + 1 + r - kGroupFirst[g]), r == on[g]);
      d.TextOn(kFirstChoose + g, (uint16_t)(kGroupText[g] + 1 + kGroupFirst[g + 1] - kGroupFirst[g]));
    }
    d.TextOn(kLeft, 18527);
    d.OkHelpCancel();
    d.TextOn(kCharMap, 18528);
    d.TextOn(kCopy, 2211);
    d.TextOn(kPaste, 2210);
    gDlg.start = start;
    for (int k = 0; k < 3; k++) gDlg.words[k] = words[k];
    const int r = RunOptDialog(nullptr, 19, DlgF_EditText, d.get());
    for (int k = 0; k < 3; k++) words[k] = gDlg.words[k];
    // A group whose radio was left other than its word shows decides its word by the radio; the colours stay
    // as chosen, and the groups the user did not change keep their words exactly.
    const auto ticked = [&d](int id) { return d.Checked(id); };
    WordsFromRadios(ticked, words, ChangedGroups(ticked, words));
    if (r == kLeft) {
      if (start > 0) start--;
      continue;
    }
    if (r != 2) return;
    for (int k = 0; k < 3; k++) gLastStyle[k] = words[k];
    const std::wstring text(buf);
    if (start == x && text == old.text && words[0] == oldWords[0] && words[1] == oldWords[1] &&
        words[2] == oldWords[2])
      return;
    // The whole text must fit left of x 65536 before any cell is written.
    const int cells = text.empty() ? 1 : ((int)text.size() + 3) / 4;
    if (start + cells > kCellsMax) {
      ErrorBox(364, 18050);
      continue;
    }
    if (WriteText(start, y, z, text, words) != 0) {
      ErrorBox(361, 8005);
      continue;
    }
    const StringCell empty{};
    for (int cx = start + cells; cx <= old.lastX; cx++) StoreCell(cx, y, z, empty);
    if (start != x) GotoPos(w, start, y, z);
    RedrawWindows(4);
    return;
  }
}

// --- The character map

namespace {

HANDLE gCharMap = nullptr;  // the process started last, while it is remembered
DWORD gCharMapThread = 0;

}  // namespace

int CharMapPath(wchar_t* buf, int size) {
  static const wchar_t kName[] = L"\\charmap.exe";
  if (!buf || size < 1) return 1;
  const DWORD n = NuGetSystemDirectory(buf, size);
  if (n == 0 || (int)(n + wcslen(kName)) >= size) {
    buf[0] = 0;
    return 1;
  }
  wcscat(buf, kName);
  return 0;
}

int LaunchCharMap() {
  if (gCharMap) {
    DWORD code = 0;
    if (!GetExitCodeProcess(gCharMap, &code) || code != STILL_ACTIVE) {
      CloseHandle(gCharMap);
      gCharMap = nullptr;
      gCharMapThread = 0;
    }
  }
  if (gCharMap) {
    // Its visible top window: the first window of the thread may be its hidden input-method window.
    HWND wnd = FindThreadTopWindow(gCharMapThread);
    if (wnd) {
      ShowWindow(wnd, SW_RESTORE);
      BringWindowToTop(wnd);
      SetForegroundWindow(wnd);
    }
    // Still running without a window: it is starting, and a second one would only be in the way.
    return 0;
  }
  // By its full path in the system folder: never a program of that name found elsewhere on the path.
  wchar_t path[MAX_PATH + 16];
  if (CharMapPath(path, MAX_PATH + 16) != 0) return 1;
  std::wstring cmd = L"\"" + std::wstring(path) + L"\"";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi = {};
  if (!NuCreateProcess(&cmd[0], NORMAL_PRIORITY_CLASS, &si, &pi)) return 1;
  CloseHandle(pi.hThread);
  gCharMap = pi.hProcess;
  gCharMapThread = pi.dwThreadId;
  return 0;
}
