// The info box: nesting, geometry over the current edit window, the abort key, swallowed input,
// the progress text and the file stream's progress hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/fzg.h"
#include "graphics/fzg_fix.h"
#include "graphics/fzgzoom.h"
#include "platform/chunkstream.h"
#include "platform/cursors.h"
#include "platform/file_fixture.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "shell/startup.h"
#include "ui/classes.h"
#include "ui/dialog.h"
#include "ui/infobox.h"
#include "views/statusbar.h"
#include "support/dibcanvas.h"
#include "support/test_util.h"
#include "wnd_setup.h"

namespace {

BOOL CALLBACK CountBoxes(HWND hwnd, LPARAM lp) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64];
  if (pid == GetCurrentProcessId() && GetClassNameW(hwnd, cls, 64) && wcscmp(cls, ZORV_CLASS_INFOBOX) == 0)
    ++*reinterpret_cast<int*>(lp);
  return TRUE;
}

BOOL CALLBACK FindTopBox(HWND hwnd, LPARAM lp) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64];
  if (pid == GetCurrentProcessId() && GetClassNameW(hwnd, cls, 64) && wcscmp(cls, ZORV_CLASS_INFOBOX) == 0) {
    *reinterpret_cast<HWND*>(lp) = hwnd;
    return FALSE;
  }
  return TRUE;
}

WNDPROC g_editProc = nullptr;
int g_focusGot = 0;
LRESULT CALLBACK CountFocus(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SETFOCUS) g_focusGot++;
  return CallWindowProcW(g_editProc, h, m, w, l);
}

/** The info box highest in the Z order. */
HWND TopBox() {
  HWND top = nullptr;
  EnumWindows(FindTopBox, (LPARAM)&top);
  return top;
}

int OpenBoxes() {
  int n = 0;
  EnumWindows(CountBoxes, (LPARAM)&n);
  return n;
}

TEST(InfoBox, NothingOpen) {
  EXPECT_EQ(InfoBoxLevel(), -1);
  EXPECT_EQ(InfoBoxClose(), -1);
  EXPECT_EQ(InfoBoxSetText(L"x"), -1);
  EXPECT_EQ(PollAbortKey(), 0);
}

int InkInProgressField(HWND box, int textLen, int hint) {
  HDC dc = GetDC(box);
  COLORREF ink = DlgColour(8);
  int x0 = textLen * 8 + 48, y0 = hint ? 16 : 24, n = 0;
  for (int y = y0; y < y0 + 14; y++)
    for (int x = x0; x < x0 + 10 * 8; x++)
      if (GetPixel(dc, x, y) == ink) n++;
  ReleaseDC(box, dc);
  return n;
}

/** Presses or releases F12 through the system's input; false when the key state does not follow. */
bool PressF12(bool down) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = VK_F12;
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof in);
  // Short: a lost key (see below) is an answer, not a fault.
  return PumpUntil([down] { return ((GetAsyncKeyState(VK_F12) & 0x8000) != 0) == down; }, 2000);
}

// One run through three nested boxes (closing a box costs time under a display without a window
// manager, so the cases share the boxes).
TEST(InfoBox, ThreeNestedBoxes) {
  LoadShippedTexts();
  TestEditWnd edit;
  ASSERT_NE(edit.get(), nullptr);
  ASSERT_EQ(GetActiveEditWnd(), edit.slot());
  ASSERT_EQ(CurrentEditWnd(), edit.get());
  RECT er;
  GetWindowRect(edit.get(), &er);

  // Width and place: centred over the current edit window, owned by it.
  ASSERT_EQ(InfoBoxOpen(L"0123456789", L"First", 20, 0), 0);
  RECT r;
  GetWindowRect(InfoBoxWnd(0), &r);
  EXPECT_EQ(r.right - r.left, 328);  // (10 + 20 + 11) x 8
  EXPECT_EQ(r.bottom - r.top, INFOBOX_HEIGHT);
  EXPECT_EQ(r.left, std::max(0L, er.left + ((er.right - er.left) - 328) / 2));
  EXPECT_EQ(r.top, er.top + ((er.bottom - er.top) - 96) / 2);
  EXPECT_EQ(GetWindow(InfoBoxWnd(0), GW_OWNER), edit.get());

  // F12 counts only while the topmost box shows the abort hint. (The first injected key of a
  // process may get lost under Wine: one press and release before the cases.)
  PressF12(true);
  PressF12(false);
  bool keyHeld = PressF12(true);
  EXPECT_EQ(PollAbortKey(), 0);
  PressF12(false);

  // With the hint the box is at least as wide as the hint text and 64 pixels.
  ASSERT_EQ(InfoBoxOpen(L"ab", L"Second", 0, 1), 1);
  GetWindowRect(InfoBoxWnd(1), &r);
  int hint = (int)wcslen(GetText(8060)) * 8 + 64;
  EXPECT_EQ(r.right - r.left, hint > 13 * 8 ? hint : 13 * 8);
  // Another program on the display taking the focus makes Wine read the key state back from X,
  // which drops the injected key: a poll counts only when the key is still down after it (it
  // cannot come back down by itself), and the press is tried again otherwise.
  for (int tries = 0; keyHeld && tries < 5; tries++) {
    if (!PressF12(true)) continue;
    int poll = PollAbortKey();
    if (!(GetAsyncKeyState(VK_F12) & 0x8000)) continue;
    EXPECT_EQ(poll, 1);
    break;
  }
  PressF12(false);
  EXPECT_EQ(PollAbortKey(), 0);

  // The third box comes on top with the focus (checked before any message is taken: programs run
  // beside the tests may move the display's focus meanwhile); a fourth is refused and changes nothing.
  ASSERT_EQ(InfoBoxOpen(L"Loading", L"Third", 10, 0), 2);
  HWND third = InfoBoxWnd(2);
  EXPECT_EQ(TopBox(), third);
  bool foreground = OursInForeground();
  if (foreground) {
    EXPECT_EQ(GetActiveWindow(), third);
    EXPECT_EQ(GetFocus(), third);
  }
  EXPECT_EQ(InfoBoxOpen(L"fourth", L"Four", 10, 0), -1);
  EXPECT_EQ(TopBox(), third);
  EXPECT_EQ(OpenBoxes(), 3);
  EXPECT_EQ(InfoBoxLevel(), 2);

  // Clicks and keys do nothing.
  UINT msgs[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN, WM_COMMAND};
  for (UINT m : msgs) EXPECT_EQ(SendMessageW(third, m, VK_ESCAPE, 0), 0) << "message " << m;
  SendMessageW(third, WM_SYSKEYDOWN, VK_F4, 1 << 29);  // Alt+F4
  PumpMessages(30);
  EXPECT_TRUE(IsWindow(third));
  EXPECT_EQ(InfoBoxLevel(), 2);

  // The progress text is drawn straight into the box; a shorter one clears the field.
  EXPECT_EQ(InkInProgressField(third, 7, 0), 0);
  EXPECT_EQ(InfoBoxSetText(L"12345"), 0);
  EXPECT_GT(InkInProgressField(third, 7, 0), 0);
  EXPECT_EQ(InfoBoxSetText(L""), 0);
  EXPECT_EQ(InkInProgressField(third, 7, 0), 0);

  // The file stream shows its progress in the topmost box and closes it with the reader.
  ASSERT_EQ(FileInit(), 0);
  std::wstring name = ProgramDir() + L"zorv.lng";
  ASSERT_EQ(FileOpenRead(name.c_str(), FR_PROGRESS, DIR_NONE), 0);
  uint8_t b;
  EXPECT_EQ(FileReadByte(&b), 0);
  EXPECT_EQ(FileCloseRead(), 0);
  FileExit();
  EXPECT_EQ(InfoBoxLevel(), 1);
  EXPECT_FALSE(IsWindow(third));

  EXPECT_EQ(InfoBoxClose(), 0);
  // The focus goes back to the current edit window, or the main window when none is current (the
  // display may have activated the main window meanwhile). The window is told so while the last box
  // closes, or holds the focus already.
  HWND want = CurrentEditWnd() ? CurrentEditWnd() : hMainWnd;
  g_editProc = (WNDPROC)SetWindowLongPtrW(want, GWLP_WNDPROC, (LONG_PTR)CountFocus);
  g_focusGot = 0;
  EXPECT_EQ(InfoBoxClose(), 0);
  bool focused = g_focusGot > 0 || GetFocus() == want;
  SetWindowLongPtrW(want, GWLP_WNDPROC, (LONG_PTR)g_editProc);
  EXPECT_TRUE(focused);
  EXPECT_EQ(InfoBoxLevel(), -1);
  EXPECT_EQ(OpenBoxes(), 0);
  EXPECT_EQ(InfoBoxClose(), -1);
  if (!keyHeld) std::printf("note: injected keys are not reported as held here; F12 case not checked\n");
}

// The box stands for a long operation: the pointer over it is the busy one while the operation runs.
TEST(InfoBox, PointerOverTheBoxIsThatOfTheMoment) {
  ASSERT_EQ(InitCursor(), 0);
  const HCURSOR arrow = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  const HCURSOR busy = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(3));
  SetCursorStyle(CUR_STYLE_OWN);
  SetCursorMode(CUR_NORMAL);
  ASSERT_EQ(InfoBoxOpen(L"Loading", L"Busy", 10, 0), 0);
  HWND box = InfoBoxWnd(0);
  SetCursorMode(CUR_BUSY_BEGIN);
  SetCursor(arrow);  // as another window would have left it
  SendMessageW(box, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCursor(), busy);
  SetCursorMode(CUR_BUSY_END);
  SendMessageW(box, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(InfoBoxClose(), 0);
  ExitCursor();
}

/** Whether the box shows the pixels of the canvas's w x h at (x, y) of its client area (the screen's, read back). */
bool BoxShows(HWND box, int x, int y, const DibCanvas& want, int w, int h) {
  HDC dc = GetDC(box);
  bool same = true;
  for (int r = 0; r < h && same; r++)
    for (int c = 0; c < w && same; c++) {
      const COLORREF p = GetPixel(dc, x + c, y + r);
      same = (uint32_t)(GetRValue(p) << 16 | GetGValue(p) << 8 | GetBValue(p)) == want.At(c, r);
    }
  ReleaseDC(box, dc);
  return same;
}

// The box texts are coded texts: a highlighted run's codes take no room and show nothing, so the fixed text
// and the progress text "ab", run "cd" read as "abcd" in colour 8 on 9, not as the codes' raw characters.
TEST(InfoBox, TextsDrawnAsCodedTexts) {
  LoadShippedTexts();
  TestEditWnd edit;
  const wchar_t kCoded[] = L"ab\x0002\x0001\x0001\x0001" L"cd\x0002";
  const COLORREF boxBg = DlgColour(0);  // what the texts' cells leave of the box
  DibCanvas want(32, 16, (uint32_t)GetRValue(boxBg) << 16 | GetGValue(boxBg) << 8 | GetBValue(boxBg));
  DrawCodedText(want.dc(), 0, 0, L"abcd", DlgColour(8), DlgColour(8), DlgColour(9), 4, 0, 16);
  ASSERT_EQ(InfoBoxOpen(kCoded, L"Coded", 6, 0), 0);
  HWND box = InfoBoxWnd(0);
  InfoBoxSetText(kCoded);
  const int progressX = 8 * (int)wcslen(kCoded) + 48;
  // Bounded waits: another program's window may cover the box for a moment.
  const bool fixed = PumpUntil([&] {
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return BoxShows(box, 16, 24, want, 32, 16);
  }, 10000);
  const bool progress = PumpUntil([&] {
    InfoBoxSetText(kCoded);
    return BoxShows(box, progressX, 24, want, 32, 16);
  }, 10000);
  InfoBoxClose();
  EXPECT_TRUE(fixed) << "the fixed text";
  EXPECT_TRUE(progress) << "the progress text";
}

// Ink of the topmost box's progress text, in the three columns of "50%" behind the vehicle pictures' fixed text,
// at each report of a picture that failed.
std::vector<int> gPercentInk;
int MeasurePercentAtReport(HWND, const wchar_t*, const wchar_t*, uint16_t, int) {
  HWND box = InfoBoxWnd(InfoBoxLevel());
  int n = 0;
  if (HDC dc = box ? GetDC(box) : nullptr) {
    const int x0 = 8 * (int)wcslen(GetText(5601)) + 48;
    for (int y = 24; y < 38; y++)
      for (int x = x0; x < x0 + 3 * 8; x++) n += GetPixel(dc, x, y) == DlgColour(8);
    ReleaseDC(box, dc);
  }
  gPercentInk.push_back(n);
  return MSG_OK;
}

// Loading the zoom-2 pictures of two vehicle sets shows the share done after the first: the report of the second
// set's picture comes over a box that shows its percentage.
TEST(InfoBox, VehiclePicturesShowTheirPercentage) {
  LoadShippedTexts();
  TestEditWnd edit;
  TempFolder tmp;
  wchar_t savedProg[FILE_PATH_MAX];
  GetDirPath(DIR_PROGRAM, savedProg, FILE_PATH_MAX);
  SetDirPath(DIR_PROGRAM, tmp.dir().c_str());
  CreateDirectoryW(tmp.Path(L"zoom2").c_str(), nullptr);
  std::vector<std::vector<uint8_t>> recs;
  for (uint32_t set : {40321u, 40320u}) {
    SetSpec s{set};
    s.vehs = {Veh{}};
    recs.push_back(SetRecord(s));
    // A picture of another zoom: reported.
    tmp.Put(L"zoom2\\" + std::to_wstring(set) + L"-00.fz2", {'x', 0x1A, 'F', 'Z', 'G', '4'});
  }
  tmp.Put(L"zorv.fzg", FzgFileBytes(recs));
  ASSERT_EQ(LoadFzgSatz(40321u << 4, 0), 0);
  ASSERT_EQ(LoadFzgSatz(40320u << 4, 0), 0);
  gPercentInk.clear();
  SetMsgBoxHooks(MeasurePercentAtReport, nullptr);
  const int rc = LoadFzgZoom(2, 0, 1);
  InstallLayerHooks();  // the program's own boxes again
  FreeAllFzgSaetze();
  SetDirPath(DIR_PROGRAM, savedProg);
  EXPECT_EQ(rc, 1);
  ASSERT_EQ(gPercentInk.size(), 2u);
  EXPECT_EQ(gPercentInk[0], 0);  // nothing done yet
  EXPECT_GT(gPercentInk[1], 0) << "no percentage after the first set";
  EXPECT_EQ(InfoBoxLevel(), -1);
}

}  // namespace
