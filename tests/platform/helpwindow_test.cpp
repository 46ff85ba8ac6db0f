// The compiled help file beside the programs, opened as the program opens it: a dialog's help number
// shows its page in the help control's window, whose contents list the books and pages of the texts.
// The window's picture is kept beside the tests (help_42018.bmp) for review.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <htmlhelp.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/help.h"
#include "platform/nu.h"
#include "srcscan.h"
#include "support/test_util.h"
#include "textfix.h"

namespace {

HWND gLastHelpWnd = nullptr;

/** The help control's own call, remembering the window it gave. */
HWND Passing(HWND hwnd, const wchar_t* file, UINT command, DWORD_PTR data) {
  HWND h = NuHtmlHelp(hwnd, file, command, data);
  if (command == HH_DISPLAY_TOPIC) gLastHelpWnd = h;
  return h;
}

/** Visible top-level windows of this process other than skip; with their classes. */
struct OthersCtx {
  HWND skip;
  std::vector<std::wstring> found;
};
BOOL CALLBACK CollectOther(HWND w, LPARAM lp) {
  OthersCtx* c = (OthersCtx*)lp;
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (w != c->skip && pid == GetCurrentProcessId() && IsWindowVisible(w)) {
    wchar_t cls[64] = L"", title[128] = L"";
    GetClassNameW(w, cls, 64);
    GetWindowTextW(w, title, 128);
    c->found.push_back(std::wstring(cls) + L" \"" + title + L"\"");
  }
  return TRUE;
}
std::vector<std::wstring> OtherWindows(HWND skip) {
  OthersCtx ctx = {skip, {}};
  EnumWindows(CollectOther, (LPARAM)&ctx);
  return ctx.found;
}

/** Writes the window's picture on the screen as a 24-bit BMP file; false when it could not. */
bool SaveWindowPicture(HWND hwnd, const std::wstring& path) {
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return false;
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr), mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  DWORD stride = ((DWORD)w * 3 + 3) & ~3u, size = stride * h;
  BITMAPFILEHEADER fh = {0x4D42, (DWORD)(sizeof fh + sizeof bi.bmiHeader + size), 0, 0,
                         (DWORD)(sizeof fh + sizeof bi.bmiHeader)};
  std::vector<unsigned char> file((unsigned char*)&fh, (unsigned char*)&fh + sizeof fh);
  file.insert(file.end(), (unsigned char*)&bi.bmiHeader, (unsigned char*)&bi.bmiHeader + sizeof bi.bmiHeader);
  file.insert(file.end(), (unsigned char*)bits, (unsigned char*)bits + size);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  WriteFileBytes(path, file);
  return true;
}

/** The first child window of a class, or null. */
struct ChildCtx {
  const wchar_t* cls;
  HWND found;
};
BOOL CALLBACK MatchChild(HWND w, LPARAM lp) {
  ChildCtx* c = (ChildCtx*)lp;
  wchar_t name[64] = L"";
  GetClassNameW(w, name, 64);
  if (wcscmp(name, c->cls) != 0) return TRUE;
  c->found = w;
  return FALSE;
}
HWND FindChild(HWND parent, const wchar_t* cls) {
  ChildCtx ctx = {cls, nullptr};
  EnumChildWindows(parent, MatchChild, (LPARAM)&ctx);
  return ctx.found;
}

class HelpWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    chm_ = ProgramDir() + L"zorv.chm";
    if (GetFileAttributesW(chm_.c_str()) == INVALID_FILE_ATTRIBUTES)
      GTEST_SKIP() << "zorv.chm was not built beside the tests (no help compiler): nothing to open";
    wchar_t dir[FILE_PATH_MAX];
    if (GetDirPath(DIR_PROGRAM, dir, FILE_PATH_MAX)) dir[0] = 0;
    savedDir_ = dir;
    SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
    old_ = SetHtmlHelpFn(Passing);
  }
  void TearDown() override {
    if (!old_) return;
    ShowHilfe(6);
    PumpMessages(200);
    SetHtmlHelpFn(old_);
    SetDirPath(DIR_PROGRAM, savedDir_.c_str());
  }
  std::wstring chm_, savedDir_;
  HtmlHelpFn old_ = nullptr;
};

TEST_F(HelpWindow, DialogHelpOpensItsPage) {
  gLastHelpWnd = nullptr;
  // The layout password dialog's help number, as its Help button asks for it.
  ASSERT_EQ(ShowHilfe(42018), 1) << "the help control gave no window";
  HWND w = gLastHelpWnd;
  ASSERT_TRUE(w && IsWindow(w));
  // The page is drawn and the contents read from the file.
  PumpUntil([w] {
    HWND tree = FindChild(w, WC_TREEVIEWW);
    return IsWindowVisible(w) && tree && SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 0;
  });
  EXPECT_TRUE(IsWindowVisible(w));
  wchar_t title[128] = L"";
  GetWindowTextW(w, title, 128);
  EXPECT_STREQ(title, L"ZORV Help");
  // No error box beside the help window.
  std::vector<std::wstring> others = OtherWindows(w);
  std::string list;
  for (const std::wstring& o : others) list += "\n  " + std::string(o.begin(), o.end());
  EXPECT_TRUE(others.empty()) << "windows beside the help window:" << list;
  // The contents the control read from the file: a book for each page text, an entry for each page.
  HWND tree = FindChild(w, WC_TREEVIEWW);
  std::wstring texts = FixtureCopy::DataDir();
  EXPECT_TRUE(tree) << "the help window shows no contents";
  if (tree && !texts.empty()) {
    size_t heads = HelpTextHeads(texts + L"..\\..\\help\\pages\\").size();
    EXPECT_GT(heads, 100u);
    EXPECT_EQ((size_t)SendMessageW(tree, TVM_GETCOUNT, 0, 0), heads);
  }
  EXPECT_TRUE(SaveWindowPicture(w, ProgramDir() + L"help_42018.bmp"));
  ShowHilfe(6);
  PumpUntil([w] { return !(IsWindow(w) && IsWindowVisible(w)); });
  EXPECT_FALSE(IsWindow(w) && IsWindowVisible(w)) << "closing every help window left it open";
}

}  // namespace
