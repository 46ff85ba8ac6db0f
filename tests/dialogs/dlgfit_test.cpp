// Every dialog as a user sees it: each text of a static, button, check box or radio fits its control
// (measured with the control's own font under Wine; multi-line statics by their height too) and no
// shown text is a placeholder. Checked over every template of the programs with the shipped texts,
// and over the dialogs the menu commands open with the texts their code puts in. Each dialog is
// written as a picture into build/<arch>/review/ for review.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dlg_about.h"
#include "dialogs/dlg_allginfo.h"
#include "dialogs/dlg_dwx.h"
#include "dialogs/dlg_exportopt.h"
#include "dialogs/dlg_farben.h"
#include "dialogs/dlg_font.h"
#include "dialogs/dlg_hgr.h"
#include "dialogs/dlg_hotkey.h"
#include "dialogs/dlg_netz.h"
#include "dialogs/dlg_opt.h"
#include "dialogs/dlg_pos.h"
#include "dialogs/dlg_replace.h"
#include "dialogs/dlg_status.h"
#include "dialogs/dlg_uhr.h"
#include "dialogs/weckzeit.h"
#include "dialogs/depliste.h"
#include "dialogs/dlg_depgl.h"
#include "dialogs/dlg_sigelem.h"
#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_lfst.h"
#include "dialogs/dlg_prell.h"
#include "dialogs/dlg_soundp.h"
#include "dialogs/dlg_info.h"
#include "dialogs/dlg_siganl.h"
#include "dialogs/dlg_suche.h"
#include "network/dep.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/dlg_wei.h"
#include "dialogs/dlg_weilin.h"
#include "dialogs/dlg_weityp.h"
#include "dialogs/dlg_zug.h"
#include "dialogs/fzgsatz.h"
#include "dialogs/linliste.h"
#include "dialogs/sigaliste.h"
#include "dialogs/weiliste.h"
#include "dialogs/zugcmd.h"
#include "dialogs/zugtab.h"
#include "files/areacmd.h"
#include "files/filecmd.h"
#include "files/filedlg.h"
#include "files/zna.h"
#include "dialogs/dlg_grafed.h"
#include "graphics/fonts.h"
#include "graphics/fzg.h"
#include "graphics/grafedit.h"
#include "graphics/grafik.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "shell/demo.h"
#include "ui/dlgitems.h"
#include "views/dlgpaint.h"
#include "views/palchoose.h"
#include "views/palette.h"
#include "views/paltab.h"
#include "views/preview.h"
#include "views/statusbar.h"
#include "dlg_fix.h"
#include "platform/text.h"
#include "support/contrast.h"
#include "support/dibcanvas.h"
#include "support/inkruns.h"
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
    // A push button's text keeps clear of its frame by the width of a blank on either side.
    default: return 16;
  }
}

bool IsClass(HWND h, const wchar_t* cls) { return !_wcsicmp(ClassOf(h).c_str(), cls); }

/** A static or button that shows a text (not a frame, picture or owner-drawn control), and is visible. */
bool ShowsText(HWND ctl) {
  const LONG style = GetWindowLongW(ctl, GWL_STYLE);
  if (!(style & WS_VISIBLE)) return false;
  if (IsClass(ctl, L"Static")) {
    const LONG type = style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
  }
  return IsClass(ctl, L"Button") && (style & BS_TYPEMASK) != BS_OWNERDRAW;
}

std::wstring TextOf(HWND ctl) {
  wchar_t buf[1024] = {};
  GetWindowTextW(ctl, buf, 1024);
  return buf;
}

/** Width and height the text takes in the control's font, wrapped at room pixels when wrap is set. */
SIZE TextExtent(HWND ctl, const std::wstring& text, int room, bool wrap, bool noPrefix) {
  HDC dc = GetDC(ctl);
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(ctl, WM_GETFONT, 0, 0));
  RECT need = {0, 0, room, 0};
  DrawTextW(dc, text.c_str(), -1, &need,
            DT_CALCRECT | DT_EXPANDTABS | (noPrefix ? DT_NOPREFIX : 0) | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(ctl, dc);
  return {need.right, need.bottom};
}

/** A static that shortens its text with an ellipsis (a path, say) to one line of its width. */
bool Shortens(HWND ctl) { return IsClass(ctl, L"Static") && (GetWindowLongW(ctl, GWL_STYLE) & SS_ELLIPSISMASK); }

bool Wraps(HWND ctl) {
  const LONG style = GetWindowLongW(ctl, GWL_STYLE);
  if (Shortens(ctl)) return false;
  if (IsClass(ctl, L"Static")) return (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP && (style & SS_TYPEMASK) != SS_SIMPLE;
  return (style & BS_MULTILINE) != 0;
}

/** Each entry of a drop-down list must show whole in the box's closed field, beside its arrow. */
std::string ComboFault(HWND ctl) {
  const LONG style = GetWindowLongW(ctl, GWL_STYLE);
  if (!(style & WS_VISIBLE) || (style & 3) != CBS_DROPDOWNLIST) return "";
  if ((style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) && !(style & CBS_HASSTRINGS)) return "";
  RECT rc;
  GetClientRect(ctl, &rc);
  const int room = rc.right - GetSystemMetrics(SM_CXVSCROLL) - 6;
  const int n = (int)SendMessageW(ctl, CB_GETCOUNT, 0, 0);
  for (int i = 0; i < n; i++) {
    const int len = (int)SendMessageW(ctl, CB_GETLBTEXTLEN, i, 0);
    if (len <= 0 || len >= 1024) continue;
    wchar_t buf[1024] = {};
    SendMessageW(ctl, CB_GETLBTEXT, i, (LPARAM)buf);
    const SIZE need = TextExtent(ctl, buf, room, false, true);
    if (need.cx > room)
      return "entry \"" + Narrow(buf) + "\" needs " + std::to_string(need.cx) + " pixels across, has " +
             std::to_string(room);
  }
  return "";
}

/** What of one control's text does not fit or is a placeholder; empty when all is well. */
std::string ControlFault(HWND ctl) {
  if (IsClass(ctl, L"ComboBox")) return ComboFault(ctl);
  if (!ShowsText(ctl)) return "";
  const LONG style = GetWindowLongW(ctl, GWL_STYLE);
  const bool isButton = IsClass(ctl, L"Button");
  const std::wstring text = TextOf(ctl);
  if (text.find_first_not_of(L' ') == std::wstring::npos) return "";  // blank: a preview stands beside it
  if (IsPlaceholder(text)) return "placeholder";
  RECT rc;
  GetClientRect(ctl, &rc);
  const int room = rc.right - (isButton ? ButtonChrome(style) : 0);
  const SIZE need = TextExtent(ctl, text, room, Wraps(ctl), !isButton && (style & SS_NOPREFIX));
  char why[96] = "";
  if (need.cx > room && !Shortens(ctl)) {
    snprintf(why, sizeof why, "needs %d pixels across, has %d", (int)need.cx, room);
  } else if (need.cy > rc.bottom) {
    snprintf(why, sizeof why, "needs %d pixels down, has %d", (int)need.cy, (int)rc.bottom);
  }
  return why;
}

/** Where in the dialog's client area the control's text stands (its drawn extent, as aligned). */
RECT TextRect(HWND dlg, HWND ctl) {
  const LONG style = GetWindowLongW(ctl, GWL_STYLE);
  const bool isButton = IsClass(ctl, L"Button");
  RECT rc;
  GetClientRect(ctl, &rc);
  const int chrome = isButton ? ButtonChrome(style) : 0;
  SIZE need = TextExtent(ctl, TextOf(ctl), rc.right - chrome, Wraps(ctl), !isButton && (style & SS_NOPREFIX));
  need.cx = std::min<LONG>(need.cx, rc.right - chrome), need.cy = std::min<LONG>(need.cy, rc.bottom);
  int x = 0, y = 0;
  const LONG type = style & (isButton ? BS_TYPEMASK : SS_TYPEMASK);
  if (isButton && type == BS_GROUPBOX) {
    x = 8;
  } else if (isButton && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) {
    x = chrome, y = (rc.bottom - need.cy) / 2;  // the text beside the box
  } else if (isButton) {
    x = (rc.right - need.cx) / 2, y = (rc.bottom - need.cy) / 2;
  } else if (type == SS_CENTER) {
    x = (rc.right - need.cx) / 2;
  } else if (type == SS_RIGHT) {
    x = rc.right - need.cx;
  }
  RECT r = {x, y, x + need.cx, y + need.cy};
  MapWindowPoints(ctl, dlg, (POINT*)&r, 2);
  return r;
}

bool IsPushButton(HWND c) {
  const LONG type = GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK;
  return IsClass(c, L"Button") && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW);
}

/**
 * The visible controls that lie over the text of ctl: a text control (label, check box, radio) by its own
 * text, any other control by its whole window; a group box only frames the controls in it.
 */
std::vector<HWND> Covering(HWND dlg, HWND ctl) {
  std::vector<HWND> over;
  const RECT t = TextRect(dlg, ctl);
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c == ctl || !(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
    if (IsClass(c, L"Button") && (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) continue;
    RECT r, both;
    if (ShowsText(c) && !IsPushButton(c)) {
      if (TextOf(c).find_first_not_of(L' ') == std::wstring::npos) continue;
      r = TextRect(dlg, c);
    } else {
      GetWindowRect(c, &r);
      MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
    }
    if (IntersectRect(&both, &r, &t)) over.push_back(c);
  }
  return over;
}

//--- Texts a dialog paints itself (counts, panels, legends): recorded by patching the program's calls of the
// text functions, so that the texts of one full repaint can be checked like the controls' texts.

struct PaintedText {
  HWND wnd;
  RECT rect;  // client coordinates of wnd
  std::wstring text;
};
std::vector<PaintedText> gPainted;
decltype(&TextOutW) gTextOut = nullptr;
decltype(&ExtTextOutW) gExtTextOut = nullptr;

void RecordText(HDC dc, int x, int y, const wchar_t* s, int n) {
  HWND wnd = WindowFromDC(dc);
  if (!wnd || !s || n <= 0) return;
  SIZE sz = {};
  GetTextExtentPoint32W(dc, s, n, &sz);
  TEXTMETRICW tm = {};
  GetTextMetricsW(dc, &tm);
  const UINT align = GetTextAlign(dc);
  POINT p = {x, y};
  if ((align & TA_CENTER) == TA_CENTER) p.x -= sz.cx / 2;
  else if (align & TA_RIGHT) p.x -= sz.cx;
  if ((align & TA_BASELINE) == TA_BASELINE) p.y -= tm.tmAscent;
  else if (align & TA_BOTTOM) p.y -= sz.cy;
  POINT q = {p.x + sz.cx, p.y + sz.cy};
  LPtoDP(dc, &p, 1), LPtoDP(dc, &q, 1);
  std::wstring text(s, (size_t)n);
  if (text.find_first_not_of(L' ') == std::wstring::npos) return;
  // What a text is painted over at the same place stands no more.
  for (size_t i = gPainted.size(); i-- > 0;)
    if (gPainted[i].wnd == wnd && gPainted[i].rect.left == p.x && gPainted[i].rect.top == p.y)
      gPainted.erase(gPainted.begin() + (ptrdiff_t)i);
  gPainted.push_back({wnd, {p.x, p.y, q.x, q.y}, text});
}
BOOL WINAPI RecordTextOut(HDC dc, int x, int y, LPCWSTR s, int n) {
  RecordText(dc, x, y, s, n);
  return gTextOut(dc, x, y, s, n);
}
BOOL WINAPI RecordExtTextOut(HDC dc, int x, int y, UINT opts, const RECT* r, LPCWSTR s, UINT n, const INT* dx) {
  if (!(opts & ETO_GLYPH_INDEX)) RecordText(dc, x, y, s, (int)n);
  return gExtTextOut(dc, x, y, opts, r, s, n, dx);
}

/** The program's import slot of a function of a system library, null when it imports none. */
void** ImportSlot(const char* dll, void* fn) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; imp++) {
    if (_stricmp(reinterpret_cast<const char*>(base + imp->Name), dll)) continue;
    for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk); t->u1.Function; t++)
      if (reinterpret_cast<void*>(t->u1.Function) == fn) return reinterpret_cast<void**>(&t->u1.Function);
  }
  return nullptr;
}

void* SwapImport(const char* dll, void* fn, void* with) {
  void** slot = ImportSlot(dll, fn);
  if (!slot) return nullptr;
  DWORD old = 0;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
  void* was = *slot;
  *slot = with;
  VirtualProtect(slot, sizeof *slot, old, &old);
  return was;
}

/** Records the painted texts while it lives. */
struct PaintRecorder {
  PaintRecorder() {
    HMODULE gdi = GetModuleHandleW(L"gdi32.dll");
    gTextOut = reinterpret_cast<decltype(&TextOutW)>(GetProcAddress(gdi, "TextOutW"));
    gExtTextOut = reinterpret_cast<decltype(&ExtTextOutW)>(GetProcAddress(gdi, "ExtTextOutW"));
    patched = SwapImport("gdi32.dll", (void*)gTextOut, (void*)RecordTextOut) != nullptr;
    patched = SwapImport("gdi32.dll", (void*)gExtTextOut, (void*)RecordExtTextOut) != nullptr && patched;
    gPainted.clear();
  }
  ~PaintRecorder() {
    SwapImport("gdi32.dll", (void*)RecordTextOut, (void*)gTextOut);
    SwapImport("gdi32.dll", (void*)RecordExtTextOut, (void*)gExtTextOut);
    gPainted.clear();
  }
  bool patched = false;
};

bool IsFrame(HWND c) {
  const LONG type = GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK;
  return IsClass(c, L"Static") && (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME ||
                                   type == SS_ETCHEDFRAME || type == SS_BLACKRECT || type == SS_GRAYRECT ||
                                   type == SS_WHITERECT);
}

/**
 * The texts the dialog painted itself in its last full repaint: each inside the dialog, clear of the
 * controls (inside a frame's border when it stands in a frame) and of the other painted texts.
 */
std::vector<std::string> PaintedFaults(HWND dlg, int templ) {
  std::vector<std::string> faults;
  std::vector<const PaintedText*> mine;
  for (const PaintedText& t : gPainted)
    if (t.wnd == dlg) mine.push_back(&t);
  RECT client;
  GetClientRect(dlg, &client);
  for (size_t i = 0; i < mine.size(); i++) {
    const PaintedText& t = *mine[i];
    const std::string where = "dialog " + std::to_string(templ) + ", painted text \"" + Narrow(t.text) + "\": ";
    RECT both;
    if (!IntersectRect(&both, &t.rect, &client) || !EqualRect(&both, &t.rect)) faults.push_back(where + "outside the dialog");
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (!(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
      if (IsClass(c, L"Button") && (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) continue;
      RECT r;
      GetWindowRect(c, &r);
      MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
      if (!IntersectRect(&both, &r, &t.rect)) continue;
      if (IsFrame(c)) {
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        if (IntersectRect(&both, &inner, &t.rect) && EqualRect(&both, &t.rect)) continue;
        faults.push_back(where + "crosses the frame of control " + std::to_string(GetDlgCtrlID(c)) + " (text " +
                         std::to_string(t.rect.top) + ".." + std::to_string(t.rect.bottom) + ", frame " +
                         std::to_string(r.top) + ".." + std::to_string(r.bottom) + ")");
      } else {
        faults.push_back(where + "covered by control " + std::to_string(GetDlgCtrlID(c)) + " \"" + Narrow(TextOf(c)) + "\"");
      }
    }
    for (size_t k = i + 1; k < mine.size(); k++)
      if (IntersectRect(&both, &t.rect, &mine[k]->rect))
        faults.push_back(where + "overlaps painted text \"" + Narrow(mine[k]->text) + "\"");
  }
  return faults;
}

uint32_t Rgb(COLORREF c) { return (uint32_t)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); }

/**
 * The edit fields as they draw themselves (into a bitmap, whatever covers the screen), so that a user tells the
 * fields that take input from the others: an enabled field is the system's window colour (its most common
 * colour) and writes in the window text colour its dialog gives it (the pixels of a small glyph such as ","
 * never reach that colour under font smoothing); a disabled one has the system's look of a disabled field, the
 * face colour, and its text stands out from it as much as the system's own grey text on a window.
 */
std::vector<std::string> FieldColourFaults(HWND dlg, int templ) {
  std::vector<std::string> faults;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsClass(c, L"Edit") || !IsWindowVisible(c)) continue;
    RECT r;
    GetClientRect(c, &r);
    if (r.right < 3 || r.bottom < 3) continue;
    const bool enabled = IsWindowEnabled(c);
    const bool text = TextOf(c).find_first_not_of(L' ') != std::wstring::npos;
    // A selected text shows in the selection's colours: read the field without it.
    DWORD from = 0, to = 0;
    SendMessageW(c, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    SendMessageW(c, EM_SETSEL, (WPARAM)-1, 0);
    DibCanvas cv(r.right, r.bottom, 0);
    SendMessageW(c, WM_PRINTCLIENT, (WPARAM)cv.dc(), PRF_CLIENT | PRF_ERASEBKGND);
    SendMessageW(c, EM_SETSEL, from, to);
    const std::vector<uint32_t> px = cv.Rect(1, 1, r.right - 2, r.bottom - 2);
    std::map<uint32_t, int> count;
    for (uint32_t p : px) count[p & 0xFFFFFF]++;
    uint32_t back = count.begin()->first;
    for (const auto& [colour, n] : count)
      if (n > count[back]) back = colour;
    const std::string where = "dialog " + std::to_string(templ) + ", " + (enabled ? "enabled" : "disabled") +
                              " field " + std::to_string(GetDlgCtrlID(c)) + " \"" + Narrow(TextOf(c)) + "\": ";
    const uint32_t want = Rgb(GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    char why[96];
    if (back != want) {
      snprintf(why, sizeof why, "background %06X, not the system's %s colour %06X", (unsigned)back,
               enabled ? "window" : "face", (unsigned)want);
      faults.push_back(where + why);
    }
    if (enabled) {
      HDC probe = CreateCompatibleDC(nullptr);
      SendMessageW(dlg, WM_CTLCOLOREDIT, (WPARAM)probe, (LPARAM)c);
      const uint32_t ink = Rgb(GetTextColor(probe)), wantInk = Rgb(GetSysColor(COLOR_WINDOWTEXT));
      DeleteDC(probe);
      if (ink != wantInk) {
        snprintf(why, sizeof why, "text colour %06X, not the system's window text colour %06X", (unsigned)ink,
                 (unsigned)wantInk);
        faults.push_back(where + why);
      }
    } else if (const double best = TextContrast(px); text && best < ReadableContrast()) {
      snprintf(why, sizeof why, "text stands out from its background only %.2f:1", best);
      faults.push_back(where + why);
    }
  }
  return faults;
}

/**
 * A static whose sentence goes on in the static below it (it ends in a small letter or a comma, the next
 * starts with a small letter at the same left edge): the two read as one sentence only when no more than
 * the statics' own line spacing (up to about half a line) stands between its last line and the next.
 */
std::string SentenceGap(HWND dlg, HWND ctl) {
  if (!IsClass(ctl, L"Static") || !ShowsText(ctl)) return "";
  const std::wstring text = TextOf(ctl);
  if (text.empty() || !(iswlower(text.back()) || text.back() == L',') || std::count(text.begin(), text.end(), L' ') < 2)
    return "";  // a label of a word or two, not a sentence
  const RECT t = TextRect(dlg, ctl);
  HWND below = nullptr;  // the nearest text under it at the same left edge
  RECT b = {};
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c == ctl || !IsClass(c, L"Static") || !ShowsText(c) || TextOf(c).empty()) continue;
    const RECT n = TextRect(dlg, c);
    if (n.left != t.left || n.top < t.bottom || (below && n.top >= b.top)) continue;
    below = c, b = n;
  }
  if (!below || !iswlower(TextOf(below)[0]) || b.top <= t.bottom + 7) return "";
  return "its sentence goes on " + std::to_string(b.top - t.bottom) + " pixels below it in control " +
         std::to_string(GetDlgCtrlID(below)) + " \"" + Narrow(TextOf(below)) + "\"";
}

/** Every fault of the dialog's controls, one line each, naming the dialog, the control and the text. */
std::vector<std::string> DialogFaults(HWND dlg, int templ) {
  std::vector<std::string> faults;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const std::string where =
        "dialog " + std::to_string(templ) + ", control " + std::to_string(GetDlgCtrlID(c)) + " \"" + Narrow(TextOf(c)) + "\": ";
    std::string why = ControlFault(c);
    if (!why.empty()) faults.push_back(where + why);
    if (!ShowsText(c) || TextOf(c).find_first_not_of(L' ') == std::wstring::npos) continue;
    for (HWND o : Covering(dlg, c))
      faults.push_back(where + "covered by control " + std::to_string(GetDlgCtrlID(o)) + " \"" + Narrow(TextOf(o)) + "\"");
    why = SentenceGap(dlg, c);
    if (!why.empty()) faults.push_back(where + why);
  }
  return faults;
}

//--- The previews of the value bars the engine paints into a dialog, recorded as they are painted, so that a
// control over one, which would paint over part of it, shows as a fault; and every picture the engine paints
// (previews, pictograms) with the extent it draws, so that two pictures over each other show as a fault.

struct PaintedPicture {
  HWND wnd;
  RECT rect;            // client coordinates of wnd
  const uint8_t* item;  // the descriptor item painted
  bool box;             // a value bar's box, which no control may cover
};
std::vector<PaintedPicture> gPictures;

void Record(HWND hwnd, const RECT& r, const uint8_t* item, bool box) {
  for (size_t i = gPictures.size(); i-- > 0;)
    if (gPictures[i].wnd == hwnd && gPictures[i].item == item && gPictures[i].box == box)
      gPictures.erase(gPictures.begin() + (ptrdiff_t)i);
  gPictures.push_back({hwnd, r, item, box});
}

void RecordPicture(HWND hwnd, HDC dc, const uint8_t* item) {
  PaintDlgItem(hwnd, dc, item);
  int x = 0, y = 0, height = 0, flags = 0, state = 0;
  uint32_t code = 0xC000;
  if (item[0] == DLG_CELL) {
    // A pictogram is one square of 16 pixels (small) or 24, whatever it shows.
    const DlgCellItem it = DlgItemAs<DlgCellItem>(item);
    RECT r = {it.x, it.y, it.x, it.y};
    MapDialogRect(hwnd, &r);
    const int size = (it.flags & DLG_CELL_SMALL) ? 16 : 24;
    r.right = r.left + size, r.bottom = r.top + size;
    if ((it.flags & DLG_CELL_MASK) ? it.value != 0 : it.value != 0xC000) Record(hwnd, r, item, false);
    return;
  }
  if (item[0] == DLG_PREVIEW_SEL) {
    const DlgPreviewSelItem it = DlgItemAs<DlgPreviewSelItem>(item);
    x = it.x, y = it.y, height = it.height, flags = it.flags;
    if (!it.entries || it.count < 1) return;
    const uint32_t e = it.entries[std::max(0, std::min((int)it.index, (int)it.count - 1))];
    code = e & 0xFFFF, state = (int)(e >> 16);
  } else if (item[0] == DLG_PREVIEW_VAL) {
    const DlgPreviewValItem it = DlgItemAs<DlgPreviewValItem>(item);
    x = it.x, y = it.y, height = it.height, flags = it.flags, code = it.code, state = it.value;
  } else if (item[0] == DLG_PREVIEW) {
    const DlgPreviewItem it = DlgItemAs<DlgPreviewItem>(item);
    x = it.x, y = it.y, flags = it.flags, code = it.code, state = (int)it.second;
  } else {
    return;
  }
  RECT r = {x, y, x, y};
  MapDialogRect(hwnd, &r);
  const int s = (flags & 4) ? 2 : 1;
  r.right = r.left + 32 * s * ((flags & 1) ? 1 : 3);
  if (height > 0) {
    // A value bar's preview fills the box its item gives: one cell (three with the sides) wide, its height tall.
    r.bottom = r.top + height;
    Record(hwnd, r, item, true);
    Record(hwnd, r, item, false);
    return;
  }
  // Without a height the symbol stands on its cell with all its rows above (and the row below, when it
  // reaches there).
  const int h = GetSymIconHeight(code, state, s);
  const int bottom = r.top + 16 * s + (h < 0 ? 16 * s : 0);
  r.top = bottom - std::abs(h), r.bottom = bottom;
  if (h != 0) Record(hwnd, r, item, false);
}

/** Records the engine's pictures while it lives. */
struct PictureRecorder {
  PictureRecorder() {
    static const DlgPaintHooks k = {RecordPicture, DrawCodedText, DrawDlgTrackCell};
    DlgSetPaintHooks(&k);
    gPictures.clear();
  }
  ~PictureRecorder() {
    static const DlgPaintHooks k = {PaintDlgItem, DrawCodedText, DrawDlgTrackCell};
    DlgSetPaintHooks(&k);
    gPictures.clear();
  }
};

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + ".." + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

/** The pictures painted into the dialog that a visible control (not a group box) or another picture lies over. */
std::vector<std::string> PictureFaults(HWND dlg, int templ) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < gPictures.size(); i++) {
    const PaintedPicture& p = gPictures[i];
    if (p.wnd != dlg) continue;
    if (!p.box) {
      for (size_t j = i + 1; j < gPictures.size(); j++) {
        const PaintedPicture& q = gPictures[j];
        RECT both;
        if (q.wnd == dlg && !q.box && q.item != p.item && IntersectRect(&both, &p.rect, &q.rect))
          faults.push_back("dialog " + std::to_string(templ) + ": the pictures at " + RectText(p.rect) + " and " +
                           RectText(q.rect) + " lie over each other");
      }
      continue;
    }
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (!(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) continue;
      if (IsClass(c, L"Button") && (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) continue;
      RECT r, both;
      GetWindowRect(c, &r);
      MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
      if (IntersectRect(&both, &r, &p.rect))
        faults.push_back("dialog " + std::to_string(templ) + ", picture at " + RectText(p.rect) + ": control " +
                         std::to_string(GetDlgCtrlID(c)) + " \"" + Narrow(TextOf(c)) + "\" lies over it");
    }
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
/**
 * Buttons pressed on the showings of a template, in turn, to reach its other states and the dialogs its
 * buttons open: a button that leaves the dialog up gives a state checked as the first one; one that ends
 * it leaves the next button to the next showing. Showings without a button left are cancelled.
 */
std::map<int, std::vector<int>> gPresses;

std::wstring PictureName(int templ, int state) {
  return L"dialog_" + std::to_wstring(templ) + (state ? L"_" + std::to_wstring(state) : L"") + L".bmp";
}

/** Checks and pictures the dialog once it is up and in each state its buttons give, then cancels it. */
void CheckShownDialog(HWND dlg) {
  const int templ = gOpened.back().templ;
  for (int state = 0;; state++) {
    gShown++;
    for (const std::string& f : DialogFaults(dlg, templ)) gFaults->push_back(f);
    gPainted.erase(std::remove_if(gPainted.begin(), gPainted.end(), [dlg](const PaintedText& t) { return t.wnd == dlg; }),
                   gPainted.end());
    gPictures.erase(std::remove_if(gPictures.begin(), gPictures.end(), [dlg](const PaintedPicture& p) { return p.wnd == dlg; }),
                    gPictures.end());
    WriteReviewPicture(dlg, PictureName(templ, state));  // repaints it whole
    for (const std::string& f : PaintedFaults(dlg, templ)) gFaults->push_back(f);
    for (const std::string& f : PictureFaults(dlg, templ)) gFaults->push_back(f);
    for (const std::string& f : FieldColourFaults(dlg, templ)) gFaults->push_back(f);
    std::vector<int>& presses = gPresses[templ];
    if (presses.empty()) break;
    const int button = presses.front();
    presses.erase(presses.begin());
    HWND b = GetDlgItem(dlg, button);
    if (!b || !IsWindowVisible(b) || !IsWindowEnabled(b)) {  // a user could not press it
      gFaults->push_back("dialog " + std::to_string(templ) + ": button " + std::to_string(button) + " cannot be pressed");
      break;
    }
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)b);
    if (!IsWindowVisible(dlg)) return;  // the button ended the dialog
  }
  EndDialog(dlg, 2);
}

/** Texts a running dialog sets into its controls, checked as they come. */
LRESULT CALLBACK CheckSetText(int code, WPARAM wp, LPARAM lp) {
  const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
  if (code == HC_ACTION && gFaults && m->message == WM_SETTEXT) {
    HWND dlg = GetParent(m->hwnd);
    if (dlg && IsClass(dlg, L"#32770") && IsWindowVisible(dlg)) {
      const std::string why = ControlFault(m->hwnd);
      if (!why.empty()) {
        wchar_t caption[128] = {};
        GetWindowTextW(dlg, caption, 128);
        gFaults->push_back("dialog \"" + Narrow(caption) + "\", control " + std::to_string(GetDlgCtrlID(m->hwnd)) +
                           " set to \"" + Narrow(TextOf(m->hwnd)) + "\": " + why);
      }
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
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
  HHOOK setText = SetWindowsHookExW(WH_CALLWNDPROCRET, CheckSetText, nullptr, GetCurrentThreadId());
  PaintRecorder painted;
  EXPECT_TRUE(painted.patched) << "the text functions could not be watched";
  PictureRecorder pictures;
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
  UnhookWindowsHookEx(setText);
  slot.Restore();
  gFaults = nullptr;
  std::set<std::string> seen;
  for (const std::string& f : faults)
    if (seen.insert(f).second) ADD_FAILURE() << f;
}

TEST_F(DialogFit, DialogsOfTheMenuCommandsWithTheirTexts) { RunCommands(kCommands, sizeof kCommands / sizeof kCommands[0]); }

// The dialogs of lines, depots, stops and trains, over the demo layout with its train.
const int kStopX = 32773, kStopY = 32763;
const int kWeiX = 32764, kWeiY = 32766;  // the demo's switch 1, by line conditions

/** A signal installation for the lists to show, made once. */
uint32_t DemoSigAnl() {
  static const wchar_t kName[] = L"Demo";
  const int found = FindSigName(kName);
  if (found > 0) return (uint32_t)found;
  static const wchar_t kDesc[] = L"The demo's installation";
  SigAnlData d{};
  d.name = kName;
  d.max = 5, d.threshold = 3, d.count = 2;
  d.desc = kDesc, d.descLen = (int32_t)(sizeof kDesc / sizeof kDesc[0]);  // its info mark shows in the list
  uint32_t nr = 0;
  return SetSigAnl(0, &d, &nr) == 0 ? nr : 0;
}

/** The demo's installation, named by a depot track of a depot of its own (numbered after the demo's). */
void DemoSigAnlOfADepotTrack() {
  const uint32_t n = DemoSigAnl();
  const int dep = DEP_MAX;
  if (n == 0 || IsDepGlSigAnl(dep, 1, n)) return;
  DepotGleisRec g{};
  g.track = 1;
  g.leaveLen = 1;
  g.leave[0] = (int32_t)n;
  AddDepGl(dep, L"Yard", L"Yd", g);
}

wchar_t gChosen[FILE_PATH_MAX];

/** The replace choosers over the cell at (x, y), opened from the active slot as menu command 318 does. */
void ReplaceAt(int x, int y) {
  EditView& v = *GetEditView(ActiveSlot::kSlot);
  v.cursorX = x, v.cursorY = y, v.level = 0;
  ReplaceAtCursorCmd();
  v.cursorX = v.cursorY = 1;
}
const int kGrafikX = 32700, kGrafikY = 32700;  // an empty cell of the demo, given a graphic symbol

void EditDemoWei() {
  const uint32_t code = GetNetz(kWeiX, kWeiY, 0);
  EditWei(kWeiX, kWeiY, 0, code, code, 0);
}
const Command kLayoutCommands[] = {
    {"LinListeCmd", LinListeCmd},
    {"DepotListeCmd", [] { DepotListeCmd(0); }},
    {"CmdZugTabelle", [] { CmdZugTabelle(0); }},
    {"ZugTabelle", [] { ZugTabelle(L"1", 0, 0, 0, 0); }},
    {"CmdFzgListe", CmdFzgListe},
    {"CmdNewZug", CmdNewZug},
    {"CmdEditZug", CmdEditZug},
    {"WeiListeCmd", WeiListeCmd},
    {"EditHst", [] { EditHst(kStopX, kStopY, 0, GetNetz(kStopX, kStopY, 0)); }},
    {"EditTp", [] { EditTp(kStopX, kStopY, 0, 152); }},  // a new Tp point of values 0..18
    {"EditSigElem", [] { EditSigElem(kStopX, kStopY, 0, 0x1C4); }},  // a new main signal
    {"EditLogPunkt", [] { EditLogPunkt(kStopX, kStopY, 0); }},  // a new log point
    {"EditLfst", [] { EditLfst(kStopX, kStopY + 8, 0, 176); }},    // a new slow-speed spot, both forms
    {"EditPrell", [] { EditPrell(kStopX, kStopY + 8, 0, 168); }},  // a new buffer stop
    {"EditSoundP", [] { EditSoundP(kStopX, kStopY + 8, 0, 128); }},  // a new sound point
    {"EditDwx", [] { EditDwx(kStopX, kStopY + 8, 0, 204); }},      // a new Dwx point with its notation lists
    // The drawing import's line message with its longest text and an unknown line of a full 256 characters.
    {"ZnaLineError", [] { ZnaLineError(12, 13, GetText(23030)); }},
    {"ZnaLineError", [] {
       std::wstring line = std::wstring(GetText(23010)) + L": \"";
       while (line.size() < 256) line += L"LINEABZ 5,5 ";
       ZnaLineError(9999, 0, (line + L"\"").c_str());
     }},
    {"ChoosePaletteRow", [] { RunModal(13, ChoosePaletteRow); }},
    {"VerwaltePosCmd", [] { VerwaltePosCmd(); }},
    {"FindSigAnlCmd", FindSigAnlCmd},
    {"GotoWeiNr", GotoWeiNr},
    {"CmdFzgSatzDel", CmdFzgSatzDel},
    {"CmdFzgSatzWahl", [] { CmdFzgSatzWahl(); }},  // the set unloaded just before is offered again
    {"CmdStartZug", CmdStartZug},
    {"CmdZugHeim", CmdZugHeim},
    {"CmdDelZug", CmdDelZug},
    {"EditDepGl", [] { EditDepGl(DEMO_DEPGL_X, DEMO_DEPGL_Y, 0, GetNetz(DEMO_DEPGL_X, DEMO_DEPGL_Y, 0)); }},
    {"EditInfoAtPos", [] { EditInfoAtPos(kStopX, kStopY, 0, 0); }},
    {"CmdLanguageFile main", [] { RunModal(153, [] { CmdLanguageFile(1); }); }},
    {"CmdLanguageFile second", [] { RunModal(153, [] { CmdLanguageFile(0); }); }},
    {"ChooseDataFile", [] { RunModal(153, [] { ChooseDataFile(gChosen, 2); }); }},  // the longest file type
    {"SigAnlListCmd", [] { DemoSigAnl(), SigAnlListCmd(nullptr, 0); }},
    {"EditSigAnl", [] { EditSigAnl(0); }},
    {"ShowSigaElemente", [] { DemoSigAnlOfADepotTrack(), ShowSigaElemente((int32_t)DemoSigAnl()); }},  // dialog 99
    {"BauFlaecheCmd", BauFlaecheCmd},
    {"WaehleElementIEB", [] { ReplaceAt(kStopX, kStopY); }},  // the stop's variant chooser, dialog 12
    {"WaehleElementIEE", [] {                                // the symbol chooser, dialog 11
       SetNetz(kGrafikX, kGrafikY, 0, 0x3200);
       ReplaceAt(kGrafikX, kGrafikY);
       SetNetz(kGrafikX, kGrafikY, 0, 0xC000);
     }},
    // The switch type chooser, once for each type that has a dialog of its own.
    {"EditWei", EditDemoWei},
    {"EditWei", EditDemoWei},
    {"EditWei", EditDemoWei},
    {"EditWei", EditDemoWei},
    {"EditWei", EditDemoWei},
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
    gPresses.clear();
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
  gPresses = {
      {16, {123}},                      // the lines list opens the new-line dialog
      {105, {121}},                     // a new train's composition
      {107, {122, 121}},                // a vehicle appended, then turned
      {103, {1}},                       // the train chosen for editing
      {106, {129, 130}},                // its note and vehicles
      {95, {123}},                      // a new installation's schedule switched on
      {30, {124, 125, 126, 127, 128}},  // each switch type with a dialog of its own
      {81, {409, 120}},                 // the own region, then the scatter parameters
      {113, {120}},                     // the first set unloaded (the buses)
      {110, {124}},                     // the bus sets not loaded
      {109, {120, 120}},                // the train table in its timetable layout, then back
      {23, {121}},                      // the slow-speed spot's table
  };
  RunCommands(kLayoutCommands, sizeof kLayoutCommands / sizeof kLayoutCommands[0]);
}

// The graphic editor on a shipped vehicle and on a user and a layout symbol, with its colours at their
// widest texts ("RGB 255, 255, 255").
const Command kGrafEdCommands[] = {
    {"EditFzgGrafik", [] { EditFzgGrafik(GetFzgIdByIndex(GetFzgSatzList()->id, 0), 2); }},
    {"EditSymGrafik user", [] { EditSymGrafik(0xC100, 0, 1, 2, 0); }},
    {"EditSymGrafik layout", [] { EditSymGrafik(264, 0, 1, 2, 0); }},
};

TEST_F(DemoDialogs, GraphicEditorTextsFit) {
  ASSERT_NE(GetFzgSatzList(), nullptr);
  GrafEdit.leftClass = GrafEdit.rightClass = 0;
  GrafEdit.leftRgb = GrafEdit.rightRgb = 0xFFFFFF;
  RunCommands(kGrafEdCommands, sizeof kGrafEdCommands / sizeof kGrafEdCommands[0]);
  ResetGrafEditState();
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

std::vector<std::pair<int, int>> InkRuns(const DrawnRow& row, uint32_t bg, int x0 = 0, int x1 = -1) {
  return ::InkRuns(row.px, row.w, row.h, bg, x0, x1);
}

/**
 * The band of the dialog's client area (x0, y0, w, h) as the screen shows it, the dialog on top; empty
 * when another window keeps covering it (the programs of other tests show theirs on the same screen).
 */
DrawnRow ScreenBand(HWND dlg, int x0, int y0, int w, int h) {
  DrawnRow band;
  POINT o = {x0, y0};
  ClientToScreen(dlg, &o);
  const bool seen = WaitFor([&] {
    SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(30);
    for (POINT p : {POINT{o.x, o.y}, POINT{o.x + w - 1, o.y}, POINT{o.x, o.y + h - 1}, POINT{o.x + w - 1, o.y + h - 1}})
      if (GetAncestor(WindowFromPoint(p), GA_ROOT) != dlg) return false;
    return true;
  }, 10000);
  if (seen) {
    band.w = w, band.h = h;
    HDC screen = GetDC(nullptr);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) band.px.push_back(Rgb(GetPixel(screen, o.x + x, o.y + y)));
    ReleaseDC(nullptr, screen);
  }
  SetWindowPos(dlg, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return band;
}

/** A heading and the runs of its values (first .. last) in the runs of a drawn row. */
struct Heading {
  int control, first, last;
};
struct HeadingCase {
  const char* name;
  void (*open)();
  bool preview;  // the values are the vehicles of preview 280 (their first row), else row 0 of list 590
  size_t runs;   // how many runs the row shows
  std::vector<Heading> headings;
};

/** Left and right edge of a control in the client coordinates of the dialog. */
std::pair<int, int> SpanInDialog(HWND dlg, int control) {
  RECT r;
  GetWindowRect(GetDlgItem(dlg, control), &r);
  MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
  return {(int)r.left, (int)r.right};
}

/** Opens the case's dialog and checks its headings against the runs of its first row. */
void CheckHeadings(const HeadingCase& c, const wchar_t* face) {
  std::vector<std::pair<int, int>> runs;
  std::map<int, std::pair<int, int>> spans;
  std::vector<std::string> overlaps;
  gWndScript = [&](HWND dlg) {
    int dx = 0;  // from the row's coordinates to the dialog's
    if (c.preview) {
      RECT f;
      GetWindowRect(GetDlgItem(dlg, 280), &f);
      MapWindowPoints(nullptr, dlg, (POINT*)&f, 2);
      const int scale = 1, green = scale * 128 + 8;  // the part the preview fills, its right edge blank
      // The screen may show the preview a moment after the dialog comes on top (a busy machine): read it
      // again until its row shows the runs expected, or the time is up, and judge the last reading.
      bool uncovered = false;
      WaitFor([&] {
        DrawnRow band = ScreenBand(dlg, f.left + 1, f.top + 1, green, 16 * scale);
        if (band.w == 0) return false;
        uncovered = true;
        runs = InkRuns(band, band.At(green - 2, band.h / 2), 0, green - 4);
        return runs.size() == c.runs;
      }, 30000);
      if (!uncovered) ADD_FAILURE() << "the preview stays covered by another window";
      dx = f.left + 1;
    } else {
      DrawnRow row = DrawFirstRow(dlg);
      if (row.w > 0) runs = InkRuns(row, row.At(row.w - 2, row.h / 2));
      POINT o = {0, 0};
      MapWindowPoints(GetDlgItem(dlg, 590), dlg, &o, 1);
      dx = o.x;
    }
    for (auto& r : runs) r.first += dx, r.second += dx;
    for (const Heading& h : c.headings) spans[h.control] = SpanInDialog(dlg, h.control);
    // A heading paints its whole window: it must leave every other heading's text whole.
    for (HWND a = GetWindow(dlg, GW_CHILD); a; a = GetWindow(a, GW_HWNDNEXT)) {
      if (!IsClass(a, L"Static") || !ShowsText(a) || TextOf(a).find_first_not_of(L' ') == std::wstring::npos) continue;
      RECT wa;
      GetWindowRect(a, &wa);
      MapWindowPoints(nullptr, dlg, (POINT*)&wa, 2);
      for (const Heading& h : c.headings) {
        HWND b = GetDlgItem(dlg, h.control);
        if (b == a || !b || !ShowsText(b) || TextOf(b).find_first_not_of(L' ') == std::wstring::npos) continue;
        const RECT tb = TextRect(dlg, b);
        RECT both;
        if (IntersectRect(&both, &wa, &tb))
          overlaps.push_back("heading " + std::to_string(h.control) + " \"" + Narrow(TextOf(b)) + "\" (text " +
                             std::to_string(tb.left) + ".." + std::to_string(tb.right) + ") lies under control " +
                             std::to_string(GetDlgCtrlID(a)) + " \"" + Narrow(TextOf(a)) + "\" (" +
                             std::to_string(wa.left) + ".." + std::to_string(wa.right) + ")");
      }
    }
    EndDialog(dlg, 2);
  };
  ActiveSlot slot;
  slot.Take();  // the lists open over an edit window
  c.open();
  slot.Restore();
  const std::string name = std::string(c.name) + " (" + (*face ? Narrow(face) : "shipped face") + ")";
  std::string seen;
  for (const auto& r : runs) seen += " " + std::to_string(r.first) + ".." + std::to_string(r.second);
  for (const std::string& o : overlaps) ADD_FAILURE() << name << ": " << o;
  ASSERT_EQ(runs.size(), c.runs) << name << ": runs of drawn pixels" << seen;
  for (const Heading& h : c.headings) {
    const std::pair<int, int> span = spans[h.control];
    const std::string where = name + ": heading " + std::to_string(h.control) + " spans " + std::to_string(span.first) +
                              ".." + std::to_string(span.second);
    for (int i = 0; i < (int)runs.size(); i++) {
      const std::string value = std::to_string(runs[i].first) + ".." + std::to_string(runs[i].second);
      if (i >= h.first && i <= h.last) {
        EXPECT_TRUE(runs[i].first >= span.first - 2 && runs[i].second < span.second + 2) << where << ", its value " << value;
      } else {
        // A heading wider than its column may reach over a neighbour's edge, not over a whole value.
        EXPECT_FALSE(runs[i].first >= span.first && runs[i].second < span.second) << where << ", over the value " << value;
      }
    }
  }
}


// Each heading stands over its values and over no other: the rows' runs of drawn pixels, in the
// coordinates of the headings, each inside its heading's span (2 pixels of slack) and not inside another's.
TEST_F(DemoDialogs, HeadingsStandOverTheirValues) {
  static const HeadingCase kCases[] = {
      // The demo's one depot track: name, short name, track, value, installation, the day's four counts
      // under their day, the week's two.
      {"depot list", [] { DepotListeCmd(0); }, false, 11,
       {{190, 0, 0}, {191, 1, 1}, {192, 2, 2}, {193, 3, 3}, {194, 4, 4}, {195, 5, 5}, {196, 6, 6}, {197, 7, 7},
        {198, 8, 8}, {199, 9, 9}, {200, 10, 10}, {201, 5, 8}}},
      // Switch 1: its number, its symbol, its type letter.
      {"switch list", WeiListeCmd, false, 3, {{190, 0, 0}, {223, 1, 1}, {224, 2, 2}}},
      // The installation: name, the two element counts, the depot tracks that name it, value / maximum /
      // threshold, the info mark.
      {"signal installation list", [] { DemoSigAnlOfADepotTrack(), SigAnlListCmd(nullptr, 0); }, false, 8,
       {{190, 0, 0}, {191, 1, 1}, {192, 2, 2}, {193, 3, 3}, {195, 4, 4}, {196, 5, 5}, {198, 6, 6}, {202, 7, 7},
        {203, 7, 7}}},
      // The first vehicle of the selected set, facing left and facing right.
      {"unloading vehicle sets", CmdFzgSatzDel, true, 2, {{191, 0, 0}, {192, 1, 1}}},
  };
  SetOptDlgRunner(WndRunner);
  // The rows' font as shipped, whatever face the system gives for it, and a fixed face that draws its
  // narrow characters (the dashes of "-----") far apart in their cells.
  for (const wchar_t* face : {L"", L"DejaVu Sans Mono"}) {
    if (*face) SetFontFixS(1, -12, 0, face, 0, FIXED_PITCH, 0, 500);
    for (const HeadingCase& c : kCases) CheckHeadings(c, face);
  }
  FontsInit();
}

std::function<void(HWND)> gModalScript;

// A named callback, not a lambda: the 32-bit timer procedure is stdcall.
void CALLBACK ModalScriptTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dlg = GetActiveDlg();
  if (!dlg || !IsWindowVisible(dlg)) return;
  KillTimer(nullptr, id);
  gModalScript(dlg);
}

/** The dialog of a command that the engine runs itself, given to the script once it is up. */
void RunModalScript(void (*command)(), const std::function<void(HWND)>& script) {
  gModalScript = script;
  const UINT_PTR t = SetTimer(nullptr, 0, 50, ModalScriptTimer);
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

// A list entry is named by what it is: a colour not by its own slot number, a track or landscape row of the
// palette (groups 0 and 2) not by a serial number, and every row's title fits the chooser's title line.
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
      if (g == 2) group2++;
      // A track or landscape row is named by what it holds, not by a serial number ("Switches 5").
      if ((g == 0 || g == 2) && TrailingNumber(text) >= 0) faults.push_back(where + "a serial number, not what the row holds");
    }
    EndDialog(dlg, 2);
  });
  EXPECT_EQ(group2, BuiltinPaletteRowCount(2));
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

/** A control's top and bottom edge in the dialog's client coordinates. */
std::pair<int, int> RowOf(HWND dlg, int control) {
  RECT r;
  GetWindowRect(GetDlgItem(dlg, control), &r);
  MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
  return {(int)r.top, (int)r.bottom};
}

/** The colour most pixels of a band have: its background. */
uint32_t Background(const DrawnRow& band) {
  std::map<uint32_t, int> n;
  for (uint32_t c : band.px) n[c]++;
  uint32_t best = 0;
  for (const auto& e : n)
    if (e.second > n[best]) best = e.first;
  return best;
}

/** First and last row of a band that its pictures fill (most of the row not bg; text never does), -1 none. */
std::pair<int, int> FilledRows(const DrawnRow& band, uint32_t bg) {
  int first = -1, last = -1;
  for (int y = 0; y < band.h; y++) {
    int n = 0;
    for (int x = 0; x < band.w; x++) n += band.At(x, y) != bg;
    if (5 * n < 4 * band.w) continue;
    if (first < 0) first = y;
    last = y;
  }
  return {first, last};
}

// The connection pictograms of the switch type dialogs stand beside the rows of radios they name: read off
// the screen in the pictograms' column, each set shows one pictogram per row, its middle within the row.
TEST_F(DemoDialogs, BranchPictogramsStandBesideTheirRadios) {
  uint32_t d[4];
  ASSERT_EQ(WeiCodeDirs((CellCode)72, &d[0], &d[1], &d[2], &d[3]), 0);  // a three-branch switch
  ASSERT_NE(d[3], 0u);
  struct Case {
    const char* name;
    std::function<void()> open;
    int column;                           // x of the pictograms, dialog units
    std::vector<std::vector<int>> sets;  // the radios of branches 1..3, per set of pictograms
  };
  const Case kCases[] = {
      // Kind groups (rows 401..403 of the first column) and the state rows (415 is "none").
      {"selection", [&] { EditWeiTyp14(5, 5, 0, d, 1, 0); }, 44, {{401, 402, 403}, {416, 417, 418}}},
      {"line conditions", [&] { EditWeiLinCond(5, 5, 0, 0, d, 1, 72, 0); }, 92, {{400, 401, 402}}},
  };
  SetOptDlgRunner(WndRunner);
  for (const Case& c : kCases) {
    std::vector<std::string> faults;
    int bands = 0;
    gWndScript = [&](HWND dlg) {
      RECT col = {c.column, 0, c.column, 0}, client;
      MapDialogRect(dlg, &col);
      col.right = col.left + 16;  // the pictograms are small
      GetClientRect(dlg, &client);
      const uint32_t bg = Background(ScreenBand(dlg, 0, 1, client.right, 1));  // above every control
      for (const std::vector<int>& set : c.sets) {
        // From a row above the set (where a pictogram one row high would stand) to just below it.
        const std::pair<int, int> first = RowOf(dlg, set.front()), last = RowOf(dlg, set.back());
        const int top = first.first - 24, bottom = last.second + 8;
        DrawnRow band = ScreenBand(dlg, col.left, top, col.right - col.left, bottom - top);
        if (band.w == 0) continue;
        bands++;
        std::pair<int, int> block = FilledRows(band, bg);
        block.first += top, block.second += top;
        // The pictograms, one as tall as a row, stand from the first row's top to the last row's bottom.
        if (block.first < first.first - 3 || block.first > first.first + 3 || block.second < last.second - 4 ||
            block.second > last.second + 3)
          faults.push_back("radios " + std::to_string(set.front()) + ".." + std::to_string(set.back()) + " at " +
                           std::to_string(first.first) + ".." + std::to_string(last.second) + ", their pictograms at " +
                           std::to_string(block.first) + ".." + std::to_string(block.second));
      }
      EndDialog(dlg, 2);
    };
    c.open();
    EXPECT_EQ(bands, (int)c.sets.size()) << c.name << ": the dialog stays covered by another window";
    for (const std::string& f : faults) ADD_FAILURE() << c.name << ": " << f;
  }
}

/** The 32 x 16 pixels of a symbol's own cell as the previews draw it at scale 1. */
std::vector<uint32_t> SymbolCell(uint32_t code, int state) {
  DibCanvas cv(32, 16, 0x000000);
  DrawSymIcon(cv.dc(), 0, 0, 0, code, state, 1, 0);
  return cv.Rect(0, 0, 32, 16);
}

// The element search shows each key's symbol as the palette does, in its kind's preview variant: a switch
// with the default variant 2 is drawn in variant 2, read back off the screen, not in variant 0.
TEST_F(DemoDialogs, SearchPreviewsShowTheKeysInTheirPreviewVariant) {
  const int savedVar = GetWeiDefVar();
  int savedRow = 0, savedStyle = 0, savedVariant = 0;
  const int savedGroup = GetPaletteRow(&savedRow, &savedStyle, &savedVariant);
  ASSERT_EQ(SetWeiDefVar(2), 0);
  ASSERT_EQ(SetPaletteRow(0, 9, 1, 0), 0);  // switches on keys 1..4 and 6..9
  const int key = 1;
  const uint32_t code = PaletteCode(-1, -1, key);
  ASSERT_EQ(KindDefaultVariant(code), 2);
  const std::vector<uint32_t> want = SymbolCell(code, 2), plain = SymbolCell(code, 0);
  ASSERT_NE(want, plain) << "variants 0 and 2 of the switch look alike";
  std::vector<uint32_t> seen;
  SetOptDlgRunner(WndRunner);
  gWndScript = [&](HWND dlg) {
    RECT at = {12 + 28 * key, 34, 0, 0};  // where the dialog puts the preview of the key
    MapDialogRect(dlg, &at);
    seen = ScreenBand(dlg, at.left, at.top, 32, 16).px;
    EndDialog(dlg, 2);
  };
  ActiveSlot slot;
  slot.Take();
  SucheElement(1);
  slot.Restore();
  SetWeiDefVar(savedVar);
  SetPaletteRow(savedGroup, savedRow, savedStyle, savedVariant);
  ASSERT_FALSE(seen.empty()) << "the dialog stays covered by another window";
  EXPECT_EQ(seen, want) << (seen == plain ? "drawn in variant 0" : "drawn otherwise");
}

// Each row of the palette chooser holds its pictures whole: drawn with room above and below it, a row
// draws nothing outside its own height (that would lie over its neighbours, or be cut off at the list's top
// for the first row) and something in the top rows of its tallest picture.
TEST_F(DemoDialogs, PaletteChooserRowsHoldTheirPictures) {
  std::vector<std::string> faults;
  int rows = 0;
  RunModalScript(ChoosePaletteRow, [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, PALCHOOSE_LIST);
    rows = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    RECT lr;
    GetClientRect(list, &lr);
    const int margin = 64;
    const uint32_t sentinel = 0xFF00FF;
    for (int i = 0; i < rows; i++) {
      const int h = (int)SendMessageW(list, LB_GETITEMHEIGHT, i, 0);
      const wchar_t* e = reinterpret_cast<const wchar_t*>(SendMessageW(list, LB_GETITEMDATA, i, 0));
      if (!e || h <= 0) continue;
      DibCanvas cv(lr.right, h + 2 * margin, sentinel);
      DRAWITEMSTRUCT d = {};
      d.CtlType = ODT_LISTBOX, d.CtlID = PALCHOOSE_LIST, d.itemID = (UINT)i, d.itemAction = ODA_DRAWENTIRE;
      d.hwndItem = list, d.hDC = cv.dc();
      d.rcItem = {0, margin, lr.right, margin + h};
      d.itemData = (ULONG_PTR)e;
      SendMessageW(dlg, WM_DRAWITEM, PALCHOOSE_LIST, (LPARAM)&d);
      int above = 0, below = 0;
      for (int x = 0; x < lr.right; x++) {
        for (int y = 0; y < margin; y++) above += cv.At(x, y) != sentinel;
        for (int y = margin + h; y < h + 2 * margin; y++) below += cv.At(x, y) != sentinel;
      }
      const std::string where = "group " + std::to_string(e[3]) + " row " + std::to_string(e[2]) + " (height " +
                                std::to_string(h) + "): ";
      if (above) faults.push_back(where + std::to_string(above) + " pixels drawn above the row");
      if (below) faults.push_back(where + std::to_string(below) + " pixels drawn below the row");
      if (h != e[0]) faults.push_back(where + "the list gives it another height than its entry, " + std::to_string(e[0]));
    }
    EndDialog(dlg, 2);
  });
  ASSERT_GT(rows, 10);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The signal element dialog's variant preview shows the signal in its box, mast and all: the row above its
// cell, read off the screen, holds more than the box's plain colour.
TEST_F(DemoDialogs, SignalVariantPreviewShowsTheWholeSignal) {
  const uint32_t code = 0x1C4;  // a main signal: its mast a row above its cell, its foot a row below
  ASSERT_EQ(GetSymIconHeight(code, 0, 1), -48);
  std::set<uint32_t> colours;
  bool seen = false;
  SetOptDlgRunner(WndRunner);
  gWndScript = [&](HWND dlg) {
    RECT at = {70, 20, 0, 0};  // the preview's place: one cell wide, three rows high
    MapDialogRect(dlg, &at);
    const DrawnRow band = ScreenBand(dlg, at.left, at.top, 32, 48);
    seen = band.w > 0;
    for (int y = 0; seen && y < 16; y++)
      for (int x = 0; x < 32; x++) colours.insert(band.At(x, y));
    EndDialog(dlg, 2);
  };
  EditSigElem(kStopX, kStopY, 0, code);
  ASSERT_TRUE(seen) << "the dialog stays covered by another window";
  EXPECT_GT(colours.size(), 2u) << "the row above the signal's cell shows nothing of it";
}

}  // namespace

// The vehicle count of the train and composition dialogs shows two numbers, "vehicles/head vehicles": its label
// names both, so that the second number says what it counts.
TEST_F(DemoDialogs, VehicleCountLabelNamesBothNumbers) {
  std::map<int, std::wstring> labels;  // template: the count's label
  SetOptDlgRunner(WndRunner);
  gWndScript = [&](HWND dlg) {
    const bool compose = GetDlgItem(dlg, 288) && GetDlgItem(dlg, 590);
    const int templ = compose ? 107 : 105;
    if (labels.count(templ)) {  // the train dialog again after its composition
      EndDialog(dlg, 2);
      return;
    }
    labels[templ] = TextOf(GetDlgItem(dlg, compose ? 192 : 235));
    if (compose) {
      EndDialog(dlg, 2);
    } else {
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(121, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 121));
    }
  };
  CmdNewZug();
  ASSERT_EQ(labels.size(), 2u);
  for (const auto& [templ, label] : labels) {
    const size_t slash = label.find(L'/');
    EXPECT_TRUE(slash != std::wstring::npos && label.find_first_not_of(L" /:", slash) != std::wstring::npos)
        << "dialog " << templ << ": \"" << Narrow(label) << "\" names one number of two";
  }
}
