// The main window: its size, the status-field rectangles, the spin bars, clicks and tooltips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/farben.h"
#include "network/edflags.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "shell/command.h"
#include "shell/pump.h"
#include "shell/startup.h"
#include "ui/wndslots.h"
#include "views/statusbar.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

std::vector<int> gRan;
void Record(int id) { gRan.push_back(id); }

/** Enters Record for every field command and puts the former handlers back. */
class RecordCommands {
 public:
  RecordCommands() {
    // Backwards, so that a command on two fields gets its own handler back, not Record.
    for (int f = STATUS_FIELDS - 1; f >= 0; f--)
      if (FieldCommand(f)) saved_[f] = SetCommandHandler(FieldCommand(f), Record);
    gRan.clear();
  }
  ~RecordCommands() {
    for (int f = 0; f < STATUS_FIELDS; f++)
      if (FieldCommand(f)) SetCommandHandler(FieldCommand(f), saved_[f]);
  }

 private:
  CommandFn saved_[STATUS_FIELDS] = {};
};

void Click(UINT msg, int x, int y) { NuSendMessage(hMainWnd, msg, 0, MAKELPARAM(x, y)); }

TEST(MainWindow, IsAnUnsizableStripEightHundredWide) {
  HWND h = TestMainWindow();
  ASSERT_NE(h, nullptr);
  RECT r, c;
  GetWindowRect(h, &r);
  GetClientRect(h, &c);
  EXPECT_EQ(r.right - r.left, 800);
  EXPECT_EQ(c.bottom, 80);
  LONG style = GetWindowLongW(h, GWL_STYLE);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_EQ(GetMenu(h), nullptr);
}

TEST(MainWindow, FieldRectangles) {
  TestMainWindow();
  struct Case {
    int field, x, y, w, h;
  } cases[] = {
      {0, 192, 0, 356, 64}, {3, 0, 0, 0, 0},    {4, 552, 8, 16, 16},  {7, 552, 48, 16, 16},
      {16, 780, 0, 15, 16}, {25, 0, 40, 168, 16}, {39, 168, 4, 12, 12}, {41, 112, 24, 48, 16},
      {43, 780, 16, 15, 16},
  };
  for (const Case& c : cases) {
    int y = -9, w = -9, h = -9;
    EXPECT_EQ(GetStatusField(c.field, &y, &w, &h), c.x) << "field " << c.field;
    EXPECT_EQ(y, c.y) << "field " << c.field;
    EXPECT_EQ(w, c.w) << "field " << c.field;
    EXPECT_EQ(h, c.h) << "field " << c.field;
  }
  EXPECT_EQ(GetStatusField(44, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(GetStatusField(-1, nullptr, nullptr, nullptr), -1);
}

TEST(MainWindow, FullWidthScalesOnlyFromAClientOf816) {
  HWND h = TestMainWindow();
  RECT r, c;
  GetWindowRect(h, &r);
  GetClientRect(h, &c);
  int frame = (r.right - r.left) - c.right;
  FullWidthOpt = 1;
  for (int client : {1000, 815}) {
    MoveWindow(h, r.left, r.top, client + frame, r.bottom - r.top, TRUE);
    int expect = client >= 816 ? (600 * client - 16) / 800 + 8 : 600;
    EXPECT_EQ(GetStatusField(29, nullptr, nullptr, nullptr), expect) << "client " << client;
    // However the strip was placed (tiling or the options of the last session), the spin bars and the
    // fields' tooltips follow its width.
    PumpMessages(20);
    RECT bar;
    GetWindowRect(hSpinBar[0], &bar);
    MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.left, GetStatusField(4, nullptr, nullptr, nullptr)) << "client " << client;
    TTTOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V1_SIZE;
    ti.hwnd = hMainWnd;
    ti.uId = 29;
    ASSERT_TRUE(SendMessageW(hTipWnd, TTM_GETTOOLINFOW, 0, (LPARAM)&ti));
    EXPECT_EQ(ti.rect.left, expect) << "client " << client;
  }
  EXPECT_EQ(GetStatusField(29, nullptr, nullptr, nullptr), 600);
  FullWidthOpt = 0;
  MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

TEST(MainWindow, SpinBarsCoverTwoFieldsEach) {
  TestMainWindow();
  struct Case {
    int bar;
    RECT r;
  } cases[] = {{0, {552, 8, 568, 40}}, {1, {552, 48, 584, 64}}, {2, {168, 4, 180, 28}}};
  for (const Case& c : cases) {
    ASSERT_NE(hSpinBar[c.bar], nullptr);
    RECT r = ClientRectOf(hSpinBar[c.bar]);
    EXPECT_EQ(r.left, c.r.left) << "bar " << c.bar;
    EXPECT_EQ(r.top, c.r.top) << "bar " << c.bar;
    EXPECT_EQ(r.right, c.r.right) << "bar " << c.bar;
    EXPECT_EQ(r.bottom, c.r.bottom) << "bar " << c.bar;
  }
}

TEST(MainWindow, ClicksRunTheFieldCommand) {
  TestMainWindow();
  RecordCommands rec;
  // Each field that goes to the dispatcher, clicked on its last pixel column and row.
  for (int f = 0; f < STATUS_FIELDS; f++) {
    int cmd = FieldCommand(f);
    if (!cmd || (cmd >= 592 && cmd <= 604 && !(cmd >= 593 && cmd <= 598))) continue;
    int y, w, h;
    int x = GetStatusField(f, &y, &w, &h);
    gRan.clear();
    Click(WM_LBUTTONDOWN, x + w - 1, y + h - 1);
    EXPECT_TRUE(gRan.empty()) << "a press runs nothing, field " << f;
    Click(WM_LBUTTONUP, x + w - 1, y + h - 1);
    ASSERT_EQ(gRan.size(), 1u) << "field " << f;
    EXPECT_EQ(gRan[0], cmd) << "field " << f;
  }
  // Between fields 8 and 9, and just right of field 43: nothing.
  gRan.clear();
  Click(WM_LBUTTONUP, 699, 4);
  Click(WM_LBUTTONUP, 795, 20);
  Click(WM_RBUTTONUP, 690, 4);
  EXPECT_TRUE(gRan.empty());
  // The palette selectors are handled by the strip itself.
  Click(WM_LBUTTONUP, 610, 10);
  EXPECT_TRUE(gRan.empty());
}

TEST(MainWindow, PaletteFieldStartsTheCursorModeAndTheRightButtonEndsIt) {
  TestMainWindow();
  KeepCursorMode(0);
  Click(WM_LBUTTONUP, 200, 10);
  EXPECT_EQ(IsCursorModeOn(), 1);
  Click(WM_LBUTTONUP, 560, 60);  // 596 is a palette command: the mode stays
  EXPECT_EQ(IsCursorModeOn(), 1);
  Click(WM_RBUTTONDOWN, 200, 10);
  EXPECT_EQ(IsCursorModeOn(), 0);
  Click(WM_LBUTTONUP, 200, 10);
  Click(WM_LBUTTONUP, 690, 4);  // 534 ends it
  EXPECT_EQ(IsCursorModeOn(), 0);
}

TEST(MainWindow, TooltipTexts) {
  TestMainWindow();
  wchar_t buf[200];
  EXPECT_EQ(FieldTipText(22, buf, 200), 0);
  EXPECT_EQ(std::wstring(buf), L"Cursor position: go to a position");
  EXPECT_EQ(FieldTipText(3, buf, 200), -1);   // no command
  EXPECT_EQ(FieldTipText(44, buf, 200), -1);  // no field
  EXPECT_EQ(FieldTipText(22, buf, 9), -2);  // the capacity is at least 10
  int len = (int)wcslen(GetText(1442));
  if (len >= 10) {
    EXPECT_EQ(FieldTipText(22, buf, len), -2);
    EXPECT_EQ(FieldTipText(22, buf, len + 1), 0);
  }
}

/** Asks the main window for a tool's text as the tooltip control does. */
std::wstring AskTip(UINT_PTR id, bool isWindow, bool wide) {
  if (wide) {
    NMTTDISPINFOW n = {};
    n.hdr.hwndFrom = hTipWnd;
    n.hdr.idFrom = id;
    n.hdr.code = TTN_GETDISPINFOW;
    n.uFlags = isWindow ? TTF_IDISHWND : 0;
    SendMessageW(hMainWnd, WM_NOTIFY, 0, (LPARAM)&n);
    return n.lpszText ? n.lpszText : L"";
  }
  NMTTDISPINFOA n = {};
  n.hdr.hwndFrom = hTipWnd;
  n.hdr.idFrom = id;
  n.hdr.code = TTN_GETDISPINFOA;
  n.uFlags = isWindow ? TTF_IDISHWND : 0;
  SendMessageW(hMainWnd, WM_NOTIFY, 0, (LPARAM)&n);
  std::string a = n.lpszText ? n.lpszText : "";
  return std::wstring(a.begin(), a.end());
}

TEST(MainWindow, TooltipRequestsInBothModes) {
  TestMainWindow();
  EXPECT_EQ(AskTip(23, false, true), GetText(1443));
  EXPECT_EQ(AskTip(3, false, true), L"!");
  EXPECT_EQ(AskTip(23, false, false), L"?");  // the ANSI request in Unicode mode
  {
    ModeScope ansi(0);
    EXPECT_EQ(AskTip(23, false, false), GetText(1443));  // an English text is plain ASCII
    EXPECT_EQ(AskTip(23, false, true), L"?");
  }
}

// The pointer is shared by every test program on the display, so the field is asked for a point.
TEST(MainWindow, SpinBarToolNamesTheFieldUnderThePointer) {
  TestMainWindow();
  struct Case {
    int bar, x, y, field;
  } cases[] = {{0, 560, 12, 4}, {0, 560, 30, 5}, {1, 556, 52, 7}, {1, 572, 52, 6}, {2, 170, 6, 39}, {2, 170, 20, 40}};
  for (const Case& c : cases)
    EXPECT_EQ(SpinToolFieldAt(hSpinBar[c.bar], POINT{c.x, c.y}), c.field) << "bar " << c.bar << " at " << c.x << "," << c.y;
  EXPECT_EQ(SpinToolFieldAt(hMainWnd, POINT{560, 12}), -1);
}

TEST(MainWindow, EveryFieldHasATool) {
  TestMainWindow();
  ASSERT_NE(hTipWnd, nullptr);
  EXPECT_EQ(SetupFieldTips(), 0);
  TTTOOLINFOW ti = {};
  ti.cbSize = TTTOOLINFOW_V1_SIZE;
  ti.hwnd = hMainWnd;
  ti.uId = 41;
  ASSERT_TRUE(SendMessageW(hTipWnd, TTM_GETTOOLINFOW, 0, (LPARAM)&ti));
  EXPECT_EQ(ti.rect.left, 112);
  EXPECT_EQ(ti.rect.top, 24);
  EXPECT_EQ(ti.rect.right, 159);
  EXPECT_EQ(ti.rect.bottom, 39);
  ti.uId = reinterpret_cast<UINT_PTR>(hSpinBar[2]);
  ti.uFlags = TTF_IDISHWND;
  EXPECT_TRUE(SendMessageW(hTipWnd, TTM_GETTOOLINFOW, 0, (LPARAM)&ti));
}

/** 1 when (x, y) lies in one of the fields. */
bool InFields(int x, int y, const std::vector<int>& fields) {
  for (int f : fields) {
    int fy, fw, fh;
    int fx = GetStatusField(f, &fy, &fw, &fh);
    if (x >= fx && x < fx + fw && y >= fy && y < fy + fh) return true;
  }
  return false;
}

TEST(MainWindow, CursorAndIndicatorFieldsPaintOnlyTheirRectangles) {
  TestMainWindow();
  CloseAllEditWindows();
  RECT r;
  GetClientRect(hMainWnd, &r);
  const COLORREF kSentinel = RGB(255, 0, 255);
  HDC dc = GetDC(hMainWnd);
  HBRUSH b = CreateSolidBrush(kSentinel);
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(hMainWnd, dc);
  ShowCursorPos(0);
  ShowIndicators(0);
  std::vector<int> fields = {23, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 35, 36, 37, 38, 42, 43};
  const std::vector<int> spinBars = {4, 5, 6, 7, 39, 40};  // child windows, which may show through
  RECT size;
  std::vector<COLORREF> px = CaptureClient(hMainWnd, &size);
  int w = size.right, h = size.bottom;
  int outside = 0, uncovered = 0, ink = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      COLORREF c = px[y * w + x];
      bool in = InFields(x, y, fields);
      if (!in && c != kSentinel && !InFields(x, y, spinBars)) outside++;
      if (in && c == kSentinel) uncovered++;
      if (in && c != GetFarbeTN(32)) ink++;
    }
  EXPECT_EQ(outside, 0) << "pixels drawn outside the cursor and indicator fields";
  EXPECT_EQ(uncovered, 0) << "field pixels left unpainted";
  EXPECT_GT(ink, 100) << "the cursor text and the letters show";
}

TEST(MainWindow, PaintedStripStaysInsideTheFields) {
  TestMainWindow();
  CloseAllEditWindows();
  InvalidateRect(hMainWnd, nullptr, TRUE);
  UpdateWindow(hMainWnd);
  PumpMessages(50);
  RECT size;
  std::vector<COLORREF> px = CaptureClient(hMainWnd, &size);
  int w = size.right, h = size.bottom;
  std::vector<int> all;
  for (int f = 0; f < STATUS_FIELDS; f++) all.push_back(f);
  int outside = 0, ink = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      if (px[y * w + x] == GetFarbeTN(32)) continue;
      ink++;
      if (!InFields(x, y, all)) outside++;
    }
  EXPECT_EQ(outside, 0) << "everything but the background lies in a field";
  EXPECT_GT(ink, 200) << "labels, clock, cursor field and indicators show";
  // The cursor field without an edit window.
  int fy, fw, fh;
  int fx = GetStatusField(23, &fy, &fw, &fh);
  int cursorInk = 0;
  for (int y = fy; y < fy + fh; y++)
    for (int x = fx; x < fx + fw; x++) cursorInk += px[y * w + x] != GetFarbeTN(32);
  EXPECT_GT(cursorInk, 20);
}

TEST(MainWindow, SecondActivationKeepsTheLastEditWindow) {
  TestMainWindow();
  ASSERT_EQ(CreateEditWnd(0), 0);
  int w = FindEditSlot(GetEditWin(0)->hwnd);
  ASSERT_EQ(w, 0);
  NuSetActiveWindow(GetEditWin(0)->hwnd);
  EXPECT_EQ(GetActiveEditWnd(), 0);
  NuSetActiveWindow(hMainWnd);
  EXPECT_EQ(GetActiveEditWnd(), -1);
  EXPECT_EQ(GetLastEditWnd(), 0);
  // Activated once more, as after a message box: the fallback stays.
  SendMessageW(hMainWnd, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetLastEditWnd(), 0);
  // Spin bar 3 acts on the last-active window and hands the focus back to it.
  GetEditWin(0)->view->level = -2;
  SendMessageW(hMainWnd, WM_VSCROLL, SB_LINEUP, (LPARAM)hSpinBar[2]);
  EXPECT_EQ(GetEditWin(0)->view->level, -1);
  EXPECT_EQ(GetActiveEditWnd(), 0);
  CloseAllEditWindows();
}

}  // namespace

namespace {

// Commands 578 and 579 change the rate through `SetFrameRate`: the field shows the new rate at once.
TEST(MainWindow, FrameRateFieldIsRepaintedWhenTheRateChanges) {
  TestMainWindow();
  const int before = SetFrameRate(-1);
  int y, w, h;
  const int x = GetStatusField(41, &y, &w, &h);
  const COLORREF kSentinel = RGB(255, 0, 255);
  auto sentinel = [&] {
    HDC dc = GetDC(hMainWnd);
    RECT r = {x, y, x + w, y + h};
    HBRUSH b = CreateSolidBrush(kSentinel);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(hMainWnd, dc);
  };
  auto painted = [&] {
    RECT size;
    std::vector<COLORREF> px = CaptureClient(hMainWnd, &size);
    int n = 0;
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++) n += px[j * size.right + i] != kSentinel;
    return n;
  };
  sentinel();
  SetFrameRate(-1);
  SetFrameRate(before);  // no change
  EXPECT_EQ(painted(), 0) << "a rate that stays is not painted";
  for (int value : {-4, -3}) {
    sentinel();
    SetFrameRate(value == -4 && before == 60 ? -3 : value);
    EXPECT_EQ(painted(), w * h) << value;
  }
  SetFrameRate(before);
}

// The save question of the session's end, answered No: the session may end, but until it does the layout
// is still unsaved, and a session end that is cancelled leaves it so.
std::vector<int> gAsked;
int gAnswer = MSG_NO;
int AnswerSaveQuestion(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gAsked.push_back(helpId - 50000);
  return gAnswer;
}

TEST(MainWindow, ACancelledSessionEndKeepsTheLayoutUnsaved) {
  TestMainWindow();
  SetModified();
  gAsked.clear();
  gAnswer = MSG_NO;
  SetMsgBoxHooks(AnswerSaveQuestion, nullptr);
  EXPECT_EQ(NuSendMessage(hMainWnd, WM_QUERYENDSESSION, 0, 0), (LRESULT)TRUE);
  NuSendMessage(hMainWnd, WM_ENDSESSION, FALSE, 0);  // another program said no
  EXPECT_EQ(IsModified(), 1) << "marked as saved";
  // The close asks again; Cancel keeps the program.
  gAnswer = MSG_CANCEL;
  NuSendMessage(hMainWnd, WM_CLOSE, 0, 0);
  InstallLayerHooks();
  EXPECT_EQ(gAsked, std::vector<int>({299, 299}));
  EXPECT_TRUE(IsWindow(hMainWnd));
  ClearModified();
}

}  // namespace
