/** @file fzgsatz.cpp Choosing vehicle sets to load and unloading the ones no train uses. */
#include "dialogs/fzgsatz.h"

#include <cwchar>
#include <cwctype>
#include <cstring>

#include "dialogs/optdlg.h"
#include "dialogs/zugcompose.h"
#include "graphics/farben.h"
#include "graphics/fzg.h"
#include "graphics/fzgzoom.h"
#include "graphics/grafik.h"
#include "platform/chunkstream.h"
#include "platform/cursors.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "ui/infobox.h"
#include "sim/zugopt.h"
#include "views/preview.h"
#include "views/statusbar.h"

namespace {

const UINT kDlgKey = WM_USER + 2;  // keys the keyboard filter forwards to the running dialog
const int E = FZG_SATZ_ENTRY;

// One button of the chooser 110: its label, the mask that selects its sets in EnumFzgBib, and the
// text put in brackets in the caption of the list that follows.
struct Source {
  int button;
  uint16_t text;
  uint32_t mask;
  uint16_t sourceText;
};
// FzgSatzWahl finds the row with kSources[pick - 120], so the buttons must stay in ascending order
// without gaps.
const Source kSources[18] = {
    {120, 19488, 0x1, 19520},     {121, 19489, 0x2, 19521},     {122, 19490, 0x4, 19522},
    {123, 19511, 0x8, 19523},     {124, 19497, 0x20, 19530},    {125, 19498, 0x10, 19531},
    {126, 19491, 0x80, 19524},    {127, 19492, 0x200, 19525},   {128, 19493, 0x100, 19526},
    {129, 19494, 0x40, 19527},    {130, 19495, 0x400, 19528},   {131, 19496, 0x800, 19529},
    {132, 19507, 0x20000, 19536}, {133, 19502, 0x2000, 19534},  {134, 19506, 0x10000, 19537},
    {135, 19503, 0x4000, 19535},  {136, 19513, 0x36FFF, 19532}, {137, 19499, 0x8000, 19533},
};
// The search mask is the union of the masks of buttons 120 to 135. The user mask 0x8000 is not
// part of it, because those sets are read from the numbered files 1 to 100 in passes of their own.
const uint32_t kSearchMask = 0x36FFF, kUserMask = 0x8000;

// A starting hint for AddFzgSatzEntry, which saves comparing from the top when names arrive nearly
// sorted.
int gAddPos = 0;          // entry index of the last insertion
int gSource = 0;          // remembered source button, 0 none
// Mask of the source chosen last; a different one makes FzgSatzWahl build its list anew.
uint32_t gSourceMask = 0;

// The list of the running set dialog.
wchar_t* gList = nullptr;
int gEntries = 0;
// Row selected in the set list. It stays valid after the dialog has ended, and the callers read it
// then to learn which set was meant.
int gListPos = 0;
uint32_t gSelSet = 0;
// Both preview settings are written by the two dialog procedures at the start of every message, so
// shared code sees the values of the dialog that is running.
int gPreviewScale = 2;
int gPreviewHidden = 1;

/** The name field of an entry as a terminated text. */
void EntryName(const wchar_t* e, wchar_t out[33]) {
  // The field is padded with blanks and has no terminator of its own, hence the added zero.
  memcpy(out, e + 4, 32 * sizeof(wchar_t));
  out[32] = 0;
}

// Writes words 0 to 44: the id in 1 and 2, the name in 4 to 35, the number in 37 to 43. nameLen
// includes the terminator, so 33 allows 32 characters; shorter names are filled up with blanks.
void WriteEntry(wchar_t* e, uint32_t setId, int nameLen, const wchar_t* name) {
  e[0] = 2;
  e[1] = (wchar_t)(setId & 0xFFFF);
  e[2] = (wchar_t)(setId >> 16);
  e[3] = 0;
  int i = 0;
  const int n = nameLen - 1 < 32 ? nameLen - 1 : 32;
  for (; i < n && name && name[i]; i++) e[4 + i] = name[i];
  for (; i < 32; i++) e[4 + i] = L' ';
  e[36] = 2;
  wchar_t num[16];
  // The number is the id without its lowest four bits, in seven characters either way. For a set
  // without the user flag, id 0x4D20 gives 0x4D2, shown as two blanks and "01234".
  if (setId & FZG_USER_SET) swprintf(num, 16, L" (%04d)", (int)((setId & 0x7FFFFFFF) >> 4));
  else swprintf(num, 16, L"  %05d", (int)(setId >> 4));
  for (int k = 0; k < 7; k++) e[37 + k] = num[k] ? num[k] : L' ';
  e[44] = 0;
}

// Recognises a range of set numbers such as "#100-200". A text like "#5" without a second number
// is no range and is searched for as it stands.
bool IsRangeText(const wchar_t* t, int* a, int* b) {
  if (!t || t[0] != L'#') return false;
  // %i also takes prefixed numbers: "#0x10-0x20" means 16 to 32, and a leading 0 means octal.
  if (swscanf(t, L"#%i-%i", a, b) != 2) return false;
  // A reversed range shrinks to its start: "#20-10" becomes 20 to 20.
  if (*b < *a) *b = *a;
  return true;
}

// Bit 0x08 works the other way round from the other two: when it is set, upper and lower case are
// told apart.
int StrFlags(int options) {
  return ((options & 0x08) ? 0 : SSTR_NOCASE) | ((options & 0x10) ? SSTR_FOLD : 0) | ((options & 0x20) ? SSTR_WORD : 0);
}

// A missing or empty pattern is no match. VehiclesMatch relies on this, as it tries three texts
// even when fewer were given.
bool Contains(const wchar_t* text, const wchar_t* pat, int flags) {
  if (!text || !pat || !*pat) return false;
  return StrStr2(text, pat, (int)wcslen(text), flags, (int)wcslen(pat)) >= 0;
}

/** Vehicle texts or zoom picture names of the set hold one of the texts. */
bool VehiclesMatch(uint32_t setId, const wchar_t* const* texts, int flags, bool z2, bool z4) {
  // A set that is not loaded is loaded just for the comparison and unloaded at the end, so the
  // search leaves the loaded sets as it found them. One that cannot be loaded counts as no match.
  const bool wasLoaded = IsFzgSatzLoaded(setId) != 0;
  if (!wasLoaded) {
    if (LoadFzgSatz(setId, 0) != 0) return false;
    if (z2) LoadFzgZoom(2, setId, 0);
    if (z4) LoadFzgZoom(4, setId, 0);
  }
  bool hit = false;
  int count = 0;
  uint32_t next = 0;
  wchar_t name[33];
  if (GetFzgSatzInfo(setId, &count, &next, name)) {
    for (int i = 0; i < count && !hit; i++) {
      const uint32_t id = GetFzgIdByIndex(setId, i);
      // Starts as null pointers, so texts that do not get filled in are passed over by Contains.
      const wchar_t* vt[5] = {};
      if (!id) continue;
      GetFzgTexte(id, vt);
      for (int t = 0; t < 3 && !hit; t++) {
        for (int k = 0; k < 5 && !hit; k++) hit = Contains(vt[k], texts[t], flags);
        if (!hit && z2) hit = Contains(GetFzgZoomInfo(id, 2), texts[t], flags);
        if (!hit && z4) hit = Contains(GetFzgZoomInfo(id, 4), texts[t], flags);
      }
    }
  }
  if (!wasLoaded) UnloadFzgSatz(setId, 0);
  return hit;
}

/** The language text is used as a format: only when it holds exactly one "%d" (and "%%"), else it could read past the arguments. */
bool OneIntFormat(const wchar_t* f) {
  // "%d sets, 100%%" passes. "%5d", "%s" or a lone % at the end fails, and the caller then prints
  // the text with the number after it.
  int ints = 0;
  for (const wchar_t* p = f; *p; p++) {
    if (*p != L'%') continue;
    if (p[1] == L'%') {
      p++;
    } else if (p[1] == L'd') {
      ints++;
      p++;
    } else {
      return false;
    }
  }
  return ints == 1;
}

void Busy(bool on) { SetCursorMode(on ? CUR_BUSY_BEGIN : CUR_BUSY_END); }

void Preview(HWND hwnd) {
  // Without entries gSelSet does not belong to the list, so nothing is drawn.
  if (gEntries > 0) DrawFzgSatzPreview(hwnd, gSelSet, gPreviewScale, gPreviewHidden);
}

// Keeps gListPos and gSelSet in step with the list box; the preview reads the one, the code after
// the dialog the other.
void SelectRow(HWND hwnd) {
  const int s = (int)NuSendDlgItemMessage(hwnd, 590, LB_GETCURSEL, 0, 0);
  if (s < 0 || s >= gEntries) return;
  gListPos = s;
  gSelSet = FzgSatzEntryId(gList, s);
  Preview(hwnd);
}

/**
 * Where the preview of frame 280 draws at a scale: the vehicles facing left from the frame's left edge,
 * those facing right, and the zoom letter (x pixels of the dialog's client area; left edges and ends).
 */
struct PreviewColumns {
  int left0, left1, right0, right1, letter0, letter1;
};
// With the frame at x = 10 and scale 2, the left-facing vehicles take 10 to 138, the right-facing
// ones 146 to 274 and the letter 282 to 290. DrawFzgSatzPreview uses the same columns, so headings
// and pictures stay aligned.
PreviewColumns PreviewColumnsOf(const RECT& f, int scale) {
  return {f.left, f.left + scale * 64, f.left + scale * 64 + 8, f.left + scale * 128 + 8, f.left + scale * 128 + 16,
          f.left + scale * 128 + 24};
}

/** The headings 191..193 over the preview's columns. */
void PlacePreviewHeadings(HWND dlg, int scale) {
  RECT f;
  // A result other than 0 means there is no usable rectangle; the headings then stay where the
  // template has them.
  if (GetCtlRect(dlg, 280, &f)) return;
  const PreviewColumns c = PreviewColumnsOf(f, scale);
  PlaceHeading(dlg, 191, c.left0, c.left1);
  PlaceHeading(dlg, 192, c.right0, c.right1);
  PlaceHeading(dlg, 193, c.letter0, c.letter1);
}

/** What both set dialogs share; 0 when the message is not theirs. */
bool SetListMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, INT_PTR* result) {
  // result is set just for the messages handled here. On false the caller goes on with its own
  // handling and then DlgF_Einfach.
  switch (msg) {
    case WM_INITDIALOG: {
      Busy(true);
      *result = DlgF_Einfach(hwnd, msg, wp, lp);
      PlacePreviewHeadings(hwnd, gPreviewScale);
      HWND list = GetDlgItem(hwnd, 590);
      if (list) {
        for (int i = 0; i < gEntries; i++) NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)L"");
        // The list may have shrunk since the position was stored, after loading or unloading a
        // set, so the position is brought back into range. An empty list ends at 0.
        if (gListPos >= gEntries) gListPos = gEntries - 1;
        if (gListPos < 0) gListPos = 0;
        if (gEntries > 0) {
          NuSendMessage(list, LB_SETCURSEL, (WPARAM)gListPos, 0);
          gSelSet = FzgSatzEntryId(gList, gListPos);
        }
      }
      Busy(false);
      return true;
    }
    case WM_COMMAND:
      if (LOWORD(wp) != 590) return false;
      if (HIWORD(wp) == LBN_SELCHANGE) SelectRow(hwnd);
      else if (HIWORD(wp) == LBN_DBLCLK) {
        // The selection is taken over before the dialog ends, because the caller acts on gListPos
        // once it gets 590.
        SelectRow(hwnd);
        EndDialog(hwnd, 590);
      }
      *result = TRUE;
      return true;
    case WM_PAINT:
      *result = DlgF_Einfach(hwnd, msg, wp, lp);
      Preview(hwnd);
      return true;
    case WM_CHARTOITEM: {
      HWND list = GetDlgItem(hwnd, 590);
      if ((HWND)lp != list || gEntries <= 0) return false;
      // Type-ahead over the set names.
      const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
      const int row = NextRowByLetter(gEntries, sel, (wchar_t)LOWORD(wp), [](int r) {
        // Leading blanks are skipped, since FillFzgSatzListKind may have blanked the first two
        // letters of a name. A wholly blank name gives 0.
        const wchar_t* e = gList + r * E + 4;
        int i = 0;
        while (i < 32 && e[i] == L' ') i++;
        return i < 32 ? e[i] : L'\0';
      });
      if (row >= 0) {
        NuSendMessage(list, LB_SETCURSEL, (WPARAM)row, 0);
        // LB_SETCURSEL does not notify the dialog, so position and preview are updated here.
        SelectRow(hwnd);
      }
      *result = -2;
      return true;
    }
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!m || m->CtlID != 590) return false;
      m->itemHeight = 16;
      *result = TRUE;
      return true;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (!d || d->CtlID != 590) return false;
      const int w = d->rcItem.right - d->rcItem.left - 8;
      DrawCodedRow(d, (int)d->itemID < gEntries ? gList + d->itemID * E : nullptr, 4, w >= 8 ? w / 8 : 0, w);
      *result = TRUE;
      return true;
    }
  }
  return false;
}

/** Runs a set dialog (111 or 113) on the list; the ending. */
int RunSetList(int templ, DLGPROC proc, OptDesc& d, wchar_t* list, int entries) {
  // List and count are there for the dialog procedure while it runs. gListPos is deliberately not
  // reset, as it carries the selection back to the caller.
  gList = list;
  gEntries = entries;
  const int r = RunOptDialog(nullptr, templ, proc, d.get());
  gList = nullptr;
  gEntries = 0;
  return r;
}

/** The search dialog 112: 1 OK (the filter maybe changed, changed set), 0 Cancel. */
int RunSearchDialog(bool* changed) {
  wchar_t texts[3][FZG_FILTER_TEXT_MAX + 1];
  const int opt = GetFzgSatzFilter(texts);
  wchar_t edit[3][FZG_FILTER_TEXT_MAX + 1];
  // The dialog edits a copy; the untouched texts are needed afterwards to tell whether anything
  // changed.
  memcpy(edit, texts, sizeof edit);
  OptDesc d;
  d.Caption(19515, 43018, 140);
  d.Static(190, 19514);
  d.Static(191, 19538);
  d.Static(192, 19539);
  d.Static(193, 19516);
  for (int i = 0; i < 3; i++) d.Edit(140 + i, edit[i], FZG_FILTER_TEXT_MAX + 1, DLG_EDIT_TRIM);
  d.Button(DLG_RADIO, 400, 19517, !(opt & 1));
  d.Button(DLG_RADIO, 401, 19518, (opt & 1) != 0);
  // Bits 0x02, 0x04 and 0x80 together choose one of four radio buttons: 0x02 gives 402, none of
  // them 403, 0x04 gives 404, and 0x04 with 0x80 gives 405. The code after the dialog turns the
  // choice back into the same bits.
  const int cmp = (opt & 2) ? 402 : !(opt & 4) ? 403 : (opt & 0x80) ? 405 : 404;
  d.Button(DLG_RADIO, 402, 19470, cmp == 402);
  d.Button(DLG_RADIO, 403, 19471, cmp == 403);
  d.Button(DLG_RADIO, 404, 19472, cmp == 404);
  d.Button(DLG_RADIO, 405, 19477, cmp == 405);
  d.Button(DLG_CHECK, 470, 19473, (opt & 0x40) != 0);
  d.Button(DLG_CHECK, 471, 19474, (opt & 0x08) != 0);
  d.Button(DLG_CHECK, 472, 19475, (opt & 0x10) != 0);
  d.Button(DLG_CHECK, 473, 19476, (opt & 0x20) != 0);
  d.OkHelpCancel();
  if (RunOptDialog(nullptr, 112, DlgF_Einfach, d.get()) != 2) return 0;
  int n = 0;
  if (d.Checked(401)) n |= 1;
  if (d.Checked(402)) n |= 2;
  if (d.Checked(404)) n |= 4;
  if (d.Checked(405)) n |= 4 | 0x80;
  if (d.Checked(470)) n |= 0x40;
  if (d.Checked(471)) n |= 0x08;
  if (d.Checked(472)) n |= 0x10;
  if (d.Checked(473)) n |= 0x20;
  bool diff = n != opt;
  for (int i = 0; i < 3; i++) diff = diff || wcscmp(edit[i], texts[i]) != 0;
  // changed stays untouched when nothing differs, so the caller must set it to false first.
  // FzgSatzWahl then keeps the list it already has.
  if (diff) {
    SetFzgSatzFilter(n, edit[0], edit[1], edit[2]);
    *changed = true;
  }
  return 1;
}

}  // namespace

// Does not check n; the caller must pass the index of an existing entry.
uint32_t FzgSatzEntryId(const wchar_t* buffer, int n) {
  const wchar_t* e = buffer + n * E;
  return (uint32_t)(uint16_t)e[1] | (uint32_t)(uint16_t)e[2] << 16;
}

// used and size count words, not entries. Inserts the set in name order and returns the new used,
// or -1 when the entry and the two end words do not fit; the buffer is then unchanged.
int AddFzgSatzEntry(wchar_t* buffer, int size, int used, uint32_t setId, int nameLen, const wchar_t* name) {
  if (!buffer || used < 0 || used + E + 2 >= size) return -1;
  wchar_t fresh[E];
  WriteEntry(fresh, setId, nameLen, name);
  wchar_t newName[33], other[33];
  EntryName(fresh, newName);
  const int count = used / E;
  const auto sortsAfter = [&](int k) {  // entry k sorts before or equal to the new one
    EntryName(buffer + k * E, other);
    // Case and blanks do not count for the order, so a name with a blanked prefix sorts by the
    // rest.
    const int c = StrCmpEx(other, newName, SCMP_NOCASE | SCMP_SKIPBLANKS);
    return c == 0 || c == -1;
  };
  int k = 0;
  // Starting at the hint is right because the list is sorted: if that entry does not come after
  // the new one, neither do those before it. Equal names are passed as well, so a new entry lands
  // behind its equals.
  if (gAddPos > 0 && gAddPos < count && sortsAfter(gAddPos)) k = gAddPos;
  while (k < count && sortsAfter(k)) k++;
  memmove(buffer + (k + 1) * E, buffer + k * E, (size_t)(count - k) * E * sizeof(wchar_t));
  memcpy(buffer + k * E, fresh, sizeof fresh);
  gAddPos = k;
  buffer[used + E] = 0;
  buffer[used + E + 1] = 0;
  return used + E;
}

// Lists the sets of one source that are not loaded yet, and returns their number or -1. The user
// mask reads files 1 to 100, skipping those without a name; other masks read file 0 alone.
int FillFzgSatzListKind(wchar_t* buffer, int size, uint32_t mask, int includeHidden, int* aborted) {
  if (aborted) *aborted = 0;
  if (!buffer || size < 2) return -1;
  buffer[0] = buffer[1] = 0;
  int used = 0, examined = 0;
  gAddPos = 0;
  const bool box = InfoBoxOpen(GetText(19302), GetText(19301), 4, 1) >= 0;
  bool stop = false;
  for (int file = mask == kUserMask ? 1 : 0; file <= (mask == kUserMask ? 100 : 0) && !stop; file++) {
    if (file > 0) {
      wchar_t fname[260];
      if (GetFzgSetFileName(file, fname) != 0) continue;
    }
    uint32_t id = 0;
    for (;;) {
      wchar_t name[33] = L"";
      uint32_t next = 0;
      const int r = EnumFzgBib(&id, name, mask, includeHidden, &next, file);
      if (r >= 1 && r <= 3) ErrorBox(493, 19072);
      if (r != 0 || id == 0) break;
      // An abort keeps the entries found so far. The flag tells FzgSatzWahl that the list is
      // incomplete and has to be built again next time.
      if (PollAbortKey()) {
        if (aborted) *aborted = 1;
        stop = true;
        break;
      }
      examined++;
      if (box) {
        wchar_t p[16];
        swprintf(p, 16, L"%4i", examined);
        InfoBoxSetText(p);
      }
      if (!IsFzgSatzLoaded(id)) {
        // For this source a two-letter prefix followed by a blank is blanked out, so "AB Name" is
        // sorted and found by typing under N.
        if ((mask & 0x1) && name[0] && name[1] && name[2] == L' ') name[0] = name[1] = L' ';
        const int u = AddFzgSatzEntry(buffer, size, used, id, 33, name);
        if (u < 0) {
          if (box) InfoBoxClose();
          NoteBox(479, 8005);
          return used / E > 0 ? used / E : -1;
        }
        used = u;
      }
      // The next id must be greater than the current one; otherwise the loop could go round for
      // ever.
      if (!next || next <= id) break;
      id = next;
    }
  }
  if (box) InfoBoxClose();
  if (used == 0) {
    NoteBox(490, 19300);
    return -1;
  }
  return used / E;
}

// text3 comes before text2 in the parameters; the array below puts them back in order. A set is
// listed when one of the texts or ranges fits, not all of them.
int FillFzgSatzListSearch(wchar_t* buffer, int size, const wchar_t* text1, int includeHidden, int* aborted,
                          int options, const wchar_t* text3, const wchar_t* text2) {
  if (aborted) *aborted = 0;
  if (!buffer || size < 2) return -1;
  buffer[0] = buffer[1] = 0;
  const int maxZoom = GetMaxZoom();
  // Zoom picture names are searched when both the option and the available zoom allow it.
  const bool z2 = maxZoom >= 2 && (options & 0x04), z4 = maxZoom >= 4 && (options & 0x80);
  const wchar_t* in[3] = {text1, text2, text3};
  const wchar_t* texts[3] = {nullptr, nullptr, nullptr};
  int lo[3], hi[3], ranges = 0, searches = 0;
  long members = 0;
  for (const wchar_t* t : in) {
    int a = 0, b = 0;
    if (IsRangeText(t, &a, &b)) {
      lo[ranges] = a, hi[ranges] = b;
      // Counts the set numbers the ranges cover, "#100-199" adding 100, so that a search by number
      // alone can stop early.
      members += (long)b - a + 1;
      ranges++;
    } else if (t && *t) {
      texts[searches++] = t;
    }
  }
  if (!searches && !ranges) {
    NoteBox(488, 19310);
    return -1;
  }
  const int flags = StrFlags(options);
  int used = 0, examined = 0, found = 0;
  long membersFound = 0;
  gAddPos = 0;
  const bool box = InfoBoxOpen(GetText(19312), GetText(19301), 9, 1) >= 0;
  bool stop = false;
  const int lastPass = (options & 0x40) ? 100 : 0;
  for (int pass = 0; pass <= lastPass && !stop; pass++) {
    if (pass > 0) {
      wchar_t fname[260];
      if (GetFzgSetFileName(pass, fname) != 0) continue;
    }
    uint32_t id = 0;
    for (;;) {
      wchar_t name[33] = L"";
      uint32_t next = 0;
      const int r = EnumFzgBib(&id, name, pass ? kUserMask : kSearchMask, includeHidden, &next, pass);
      // These results end the pass quietly. Others stop the whole search with an error and return
      // 0, which drops the entries found so far.
      if (r == 4 || (r == 5 && pass > 0)) break;
      if (r != 0) {
        ErrorBox(494, 19072);
        if (box) InfoBoxClose();
        return 0;
      }
      if (id == 0) break;
      if (PollAbortKey()) {
        if (aborted) *aborted = 1;
        FileCloseRead();
        stop = true;
        break;
      }
      examined++;
      if (!((options & 0x01) && IsFzgSatzLoaded(id))) {
        bool hit = false;
        if (pass == 0) {
          // Ranges are compared with the number shown in the list, the id without its lowest four
          // bits, and in pass 0 only.
          const int number = (int)(id >> 4);
          for (int k = 0; k < ranges && !hit; k++) hit = number >= lo[k] && number <= hi[k];
          if (hit) membersFound++;
        }
        for (int k = 0; k < searches && !hit; k++) hit = Contains(name, texts[k], flags);
        // Comes last because it may have to load the set; a hit by number or name spares that.
        // Option 0x02 limits the search to set names.
        if (!hit && searches && !(options & 0x02)) hit = VehiclesMatch(id, texts, flags, z2, z4);
        if (hit) {
          const int u = AddFzgSatzEntry(buffer, size, used, id, 33, name);
          if (u < 0) {
            if (box) InfoBoxClose();
            FileCloseRead();
            NoteBox(497, 19069);
            return used / E > 0 ? used / E : -1;
          }
          used = u;
          found++;
        }
      }
      if (box) {
        wchar_t p[24];
        swprintf(p, 24, L"%4i/%4i", examined, found);
        InfoBoxSetText(p);
      }
      // With ranges alone, pass 0 can end once as many sets were found as the ranges cover.
      // Overlapping ranges count shared numbers twice, so the total is not reached and the pass
      // runs to its end.
      if (pass == 0 && !searches && membersFound >= members) break;
      if (!next || next <= id) break;
      id = next;
    }
  }
  if (box) InfoBoxClose();
  if (used == 0) {
    NoteBox(488, 19310);
    return -1;
  }
  return used / E;
}

// Walks the loaded sets in their own order, without sorting, and lists those with no use. Returns
// the number of entries, or -1 when there are none.
int FillFzgSatzDelList(wchar_t* buffer, int size) {
  if (!buffer || size < 2) return -1;
  int used = 0;
  buffer[0] = buffer[1] = 0;
  for (uint32_t set = GetFirstFzgSatz(); set;) {
    int count = 0;
    uint32_t next = 0;
    wchar_t name[33];
    if (!GetFzgSatzInfo(set, &count, &next, name)) break;
    if (CountFzgSatzInUse(set, 0) == 0) {
      if (used + E + 2 >= size) {
        NoteBox(478, 8005);
        break;
      }
      WriteEntry(buffer + used, set, 33, name);
      used += E;
      buffer[used] = buffer[used + 1] = 0;
    }
    set = next;
  }
  return used ? used / E : -1;
}

// Draws up to 16 vehicles of the set in frame 280, once facing left and once facing right. A set
// that is not loaded is loaded for the drawing and unloaded afterwards; id 0 or a failed load
// leaves the frame as it was.
void DrawFzgSatzPreview(HWND dlg, uint32_t setId, int scale, int includeHidden) {
  RECT f;
  if (!dlg || GetCtlRect(dlg, 280, &f)) return;
  if (scale != 2) scale = 1;
  const bool wasLoaded = IsFzgSatzLoaded(setId) != 0;
  if (!wasLoaded) {
    if (!setId || LoadFzgSatz(setId, 0) != 0) return;
    LoadFzgZoomChosen(setId);
  }
  HDC dc = GetDC(dlg);
  if (dc) {
    RECT left = f;
    // Clears the two picture columns; the letter column is overwritten by the opaque text below.
    left.right = f.left + scale * 128 + 8;
    HBRUSH b = CreateSolidBrush((COLORREF)(GetPalColor(127) & 0xFFFFFF));
    FillRect(dc, &left, b);
    DeleteObject(b);
    int count = 0;
    uint32_t next = 0;
    wchar_t name[33];
    GetFzgSatzInfo(setId, &count, &next, name);
    if (count > 16) count = 16;
    const int step = (f.bottom - f.top) / 16;
    const bool zoomed = GetMaxZoom() >= 2;
    const PreviewColumns c = PreviewColumnsOf(f, scale);
    // Runs through 16 rows even for a smaller set, so that blanks erase the letters of the set
    // shown before.
    for (int i = 0; i < 16; i++) {
      const int y = f.top + i * step;
      wchar_t letter[2] = {L' ', 0};
      if (i < count) {
        const uint32_t id = GetFzgIdByIndex(setId, i);
        const uint32_t fl = GetFzgFlags(id);
        // Vehicles with flag 0x200 appear only when includeHidden is set; a skipped vehicle leaves
        // its row empty.
        if (id && fl != 4096 && fl != 0xFFFFFFFFu && (includeHidden || !(fl & 0x200))) {
          DrawFzgIcon(dc, c.left0, y, 2, scale, id, 8);
          DrawFzgIcon(dc, c.right0, y, 2, scale, id, 4);
          if (zoomed) letter[0] = FzgZoomLetter(id);
        }
      }
      SetTextColor(dc, GetFarbeTN(54));
      SetBkColor(dc, GetFarbeTN(0));
      SetBkMode(dc, OPAQUE);
      NuTextOut(dc, c.letter0, y, letter, 1);
    }
    ReleaseDC(dlg, dc);
  }
  if (!wasLoaded) UnloadFzgSatz(setId, 0);
}

// The settings are renewed before SetListMessage, which already needs the scale in WM_INITDIALOG
// to place the headings.
INT_PTR CALLBACK DlgF_FzgSatzWahl(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  gPreviewScale = 2;
  gPreviewHidden = FzgSatzWahlOpt(0) == 2;
  INT_PTR r = 0;
  if (SetListMessage(hwnd, msg, wp, lp, &r)) return r;
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

INT_PTR CALLBACK DlgF_FzgSatzDel(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  gPreviewScale = 1;
  gPreviewHidden = 1;
  INT_PTR r = 0;
  if (SetListMessage(hwnd, msg, wp, lp, &r)) return r;
  // The Delete key does the same as button 120 and unloads the selected set.
  if (msg == kDlgKey && wp == VK_DELETE) {
    EndDialog(hwnd, 120);
    return TRUE;
  }
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED && (LOWORD(wp) == 120 || LOWORD(wp) == 121)) {
    EndDialog(hwnd, LOWORD(wp));
    return TRUE;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

// The outer loop shows the chooser, the inner one the list of the chosen source, which stays open
// for loading several sets. Leaving the list leads back to the chooser, and leaving the chooser
// ends the function. Returns 1 if at least one set was loaded, else 0.
int FzgSatzWahl(wchar_t* buffer, int size) {
  int result = 0;
  // The buffer is filled again just when this is set. Coming back to the same source shows the old
  // list, from which the loaded sets have already been removed.
  bool rebuild = true;
  int entries = 0;
  bool anyFile = false;
  for (int f = 1; f <= 100 && !anyFile; f++) {
    wchar_t fname[260];
    anyFile = GetFzgSetFileName(f, fname) == 0;
  }
  for (;;) {
    // Chooser.
    int focus = gSource ? gSource : -1;
    // Button 137 is disabled without a user file and cannot take the focus, so it goes to the
    // first button.
    if (focus == 137 && !anyFile) focus = 120;
    const bool hidden = FzgSatzWahlOpt(0) == 2;
    OptDesc c;
    c.Caption(19480, 43012, focus);
    static const uint16_t kLabels[9] = {19481, 19482, 19483, 19484, 19485, 19486, 19512, 19504, 19505};
    for (int i = 0; i < 9; i++) c.Static(190 + i, kLabels[i]);
    for (const Source& s : kSources) {
      if (s.button == 137 && !anyFile) c.TextOff(s.button, s.text);
      else c.TextOn(s.button, s.text);
    }
    c.Button(DLG_CHECK, 470, 19478, hidden);
    c.StdButton(DLG_HELP);
    c.StdButton(DLG_CANCEL);
    const int pick = RunOptDialog(nullptr, 110, DlgF_Einfach, c.get());
    if (pick < 120 || pick > 137) return result;
    if (c.Checked(470) != hidden) {
      FzgSatzWahlOpt(c.Checked(470) ? 1 : 3);
      rebuild = true;
    }
    const Source& src = kSources[pick - 120];
    if (src.mask != gSourceMask) rebuild = true;
    gSourceMask = src.mask;
    gSource = pick;
    wchar_t caption[200];
    swprintf(caption, 200, L"%ls (%ls)", GetText(19500), GetText(src.sourceText));
    wchar_t texts[3][FZG_FILTER_TEXT_MAX + 1];
    if (pick == 136) {
      bool changed = false;
      // Cancelling the search, or leaving its three texts empty, leads back to the chooser.
      if (!RunSearchDialog(&changed)) continue;
      if (changed) rebuild = true;
      GetFzgSatzFilter(texts);
      if (!texts[0][0] && !texts[1][0] && !texts[2][0]) continue;
    }
    for (;;) {
      if (rebuild) {
        int aborted = 0;
        Busy(true);
        if (pick == 136) {
          const int opt = GetFzgSatzFilter(texts);
          entries = FillFzgSatzListSearch(buffer, size, texts[0], FzgSatzWahlOpt(0) == 2, &aborted, opt, texts[2],
                                          texts[1]);
        } else {
          entries = FillFzgSatzListKind(buffer, size, src.mask, FzgSatzWahlOpt(0) == 2, &aborted);
        }
        Busy(false);
        // An aborted list is shown, but it is built anew on the next round.
        rebuild = aborted != 0;
        if (entries < 1) {
          rebuild = true;
          break;
        }
        gListPos = 0;
      }
      OptDesc d;
      d.CaptionStr(caption, 43010, 590);
      wchar_t count[120];
      const wchar_t* fmt = GetText(19487);
      if (OneIntFormat(fmt)) swprintf(count, 120, fmt, entries);
      else swprintf(count, 120, L"%ls %d", fmt, entries);
      d.StaticStr(190, count);
      d.Static(191, 19096);
      d.Static(192, 19097);
      d.Static(193, 19098);
      d.OkHelpCancel();
      const int r = RunSetList(111, DlgF_FzgSatzWahl, d, buffer, entries);
      if (r != 2 && r != 590) break;
      if (gListPos < 0 || gListPos >= entries) break;
      const uint32_t set = FzgSatzEntryId(buffer, gListPos);
      // After a failed load the list is built again rather than trimmed, and the dialog opens once
      // more.
      if (LoadFzgSatz(set, 0) != 0) {
        rebuild = true;
        continue;
      }
      LoadFzgZoomChosen(set);
      result = 1;
      if (entries <= 1) {
        rebuild = true;
        break;
      }
      // Removes the loaded set in place, which saves reading the files again. The next entry moves
      // under the selection; if the last of 5 was taken, the position goes from 4 to 3.
      memmove(buffer + gListPos * E, buffer + (gListPos + 1) * E, (size_t)(entries - gListPos - 1) * E * sizeof(wchar_t));
      entries--;
      buffer[entries * E] = buffer[entries * E + 1] = 0;
      if (gListPos >= entries) gListPos = entries - 1;
    }
  }
}

int CmdFzgSatzWahl() {
  const int size = 500000;
  wchar_t* buf = static_cast<wchar_t*>(MemAlloc((int32_t)(size * sizeof(wchar_t))));
  if (buf) {
    const int r = FzgSatzWahl(buf, size);
    MemFree(buf);
    return r;
  }
  // A small static buffer takes over when there is no memory; a list that does not fit is cut
  // short with a note.
  static wchar_t own[4000];
  return FzgSatzWahl(own, 4000);
}

// Shows the unused sets until the user cancels, unloads them all or none is left. The list is
// refilled after each unloading.
void CmdFzgSatzDel() {
  int sets = 0, inUse = 0;
  CountFzgSaetze(&sets, &inUse, nullptr);
  if (sets <= 0) {
    NoteBox(496, 19070);
    return;
  }
  // Reserves 53 words for each unused set and 2 for the end mark. With every set in use the size
  // is 2, which FillFzgSatzDelList still accepts before it reports an empty list.
  int size = (sets - inUse) * 53 + 2;
  wchar_t* buf = static_cast<wchar_t*>(MemAlloc((int32_t)((size_t)size * sizeof(wchar_t))));
  static wchar_t own[8000];
  if (!buf) buf = own, size = 8000;
  bool deleted = false;
  gListPos = 0;
  for (;;) {
    const int entries = FillFzgSatzDelList(buf, size);
    if (entries < 1) {
      // The note that nothing can be unloaded appears just when this call has unloaded nothing;
      // after the last set has gone, the dialog simply stays closed.
      if (!deleted) NoteBox(495, 19073);
      break;
    }
    OptDesc d;
    d.Caption(19100, 43011, 590);
    d.Static(190, 19101);
    d.Static(191, 19096);
    d.Static(192, 19097);
    d.Static(193, 19098);
    d.TextOn(120, 19102);
    d.TextOn(121, 19103);
    d.StdButton(DLG_HELP);
    d.StdButton(DLG_CANCEL);
    const int r = RunSetList(113, DlgF_FzgSatzDel, d, buf, entries);
    if (r == 1) break;
    if (r == 120 || r == 590) {
      if (gListPos >= 0 && gListPos < entries) {
        // gListPos is kept, so the following set is selected next time and repeated deleting works
        // down the list.
        UnloadFzgSatz(FzgSatzEntryId(buf, gListPos), 0);
        deleted = true;
      }
      continue;
    }
    if (r == 121) {
      for (int i = 0; i < entries; i++) UnloadFzgSatz(FzgSatzEntryId(buf, i), 0);
      break;
    }
  }
  if (buf != own) MemFree(buf);
}
