// The system-call layer against real windows, in both modes.
#include <gtest/gtest.h>

#include <process.h>
#include <string>

#include "platform/charconv.h"
#include "platform/nu.h"
#include "platform/winver.h"
#include "support/test_util.h"

namespace {

// Runs the Nu calls on real windows, files and threads, with ModeScope choosing the ANSI (0) or
// Unicode (1) form for a test or a block of it. The tests check where the ANSI form refuses or
// cuts its input and that text survives the conversion both ways. A message box blocks its caller,
// so a second thread finds it, reads it and closes it; the search for a thread's top window also
// runs on a new thread. Those threads report through a struct on the test's stack, which the test
// reads after waiting for them.
HWND MakeStatic(const wchar_t* title) {
  return NuCreateWindowEx(0, L"STATIC", title, WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, GetModuleHandleW(nullptr),
                          nullptr);
}

TEST(NuWindows, AnsiTitleLimitIs259Characters) {
  ModeScope ansi(0);
  // With its terminator the longer title needs 261 characters, the shorter one 260, which is the
  // most that passes.
  std::wstring t259(259, L'a'), t260(260, L'a');
  HWND ok = MakeStatic(t259.c_str());
  ASSERT_NE(ok, nullptr);
  wchar_t back[400];
  EXPECT_EQ(NuGetWindowText(ok, back, 400), 259);
  EXPECT_EQ(std::wstring(back), t259);
  NuDestroyWindow(ok);
  EXPECT_EQ(MakeStatic(t260.c_str()), nullptr);
  // A class atom is refused in ANSI mode: it cannot be converted to a name.
  EXPECT_EQ(NuCreateWindowEx(0, MAKEINTRESOURCEW(0x8002), L"x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

TEST(NuWindows, NonAsciiTextSurvivesTheAnsiRoundTrip) {
  for (int mode : {0, 1}) {
    ModeScope m(mode);
    HWND w = MakeStatic(L"");
    ASSERT_NE(w, nullptr);
    // These letters exist in code page 1252 and in UTF-8, so the ANSI pass can carry them there
    // without loss.
    const wchar_t* text = L"Z\u00fcrich Stra\u00dfe, caf\u00e9 \u00c0";
    EXPECT_TRUE(NuSetWindowText(w, text));
    wchar_t back[64];
    NuGetWindowText(w, back, 64);
    EXPECT_STREQ(back, text) << "mode " << mode;
    NuDestroyWindow(w);
  }
}

// The code of the last WM_CHAR that CharProc received. The test clears it before each dispatch, so
// a value from the earlier pass cannot satisfy the check.
wchar_t gCharSeen = 0;
LRESULT CALLBACK CharProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR) gCharSeen = (wchar_t)wp;
  return DefWindowProcW(w, msg, wp, lp);
}

// A typed character outside the ANSI code page reaches a window of the program whole through the loop's
// get and dispatch in Unicode mode.
TEST(NuMessages, TheLoopKeepsCharactersOutsideTheCodePage) {
  if (GetACP() == CP_UTF8) GTEST_SKIP() << "every character fits the code page";
  ModeScope uni(1);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = CharProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"NuCharTest";
  // Registered through the wide call, so the window procedure is given UTF-16 units and not code
  // page bytes.
  RegisterClassW(&wc);
  HWND w = CreateWindowW(L"NuCharTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(w, nullptr);
  const wchar_t ch = 0x4E2D;
  ASSERT_TRUE(PostMessageW(w, WM_CHAR, ch, 0));
  MSG m;
  // The filter on window and message keeps unrelated messages out. The answer must be above 0,
  // since GetMessage gives 0 for WM_QUIT and -1 for an error.
  ASSERT_GT(NuGetMessage(&m, w, WM_CHAR, WM_CHAR), 0);
  gCharSeen = 0;
  NuDispatchMessage(&m);
  EXPECT_EQ(gCharSeen, ch);
  ASSERT_TRUE(PostMessageW(w, WM_CHAR, ch, 0));
  // The same character again by the peeking route; PM_REMOVE takes the message off the queue as a
  // get would.
  ASSERT_TRUE(NuPeekMessage(&m, w, WM_CHAR, WM_CHAR, PM_REMOVE));
  gCharSeen = 0;
  NuDispatchMessage(&m);
  EXPECT_EQ(gCharSeen, ch);
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  DestroyWindow(w);
  UnregisterClassW(L"NuCharTest", wc.hInstance);
}

TEST(NuMessages, AnsiGetTextEdges) {
  ModeScope ansi(0);
  HWND w = MakeStatic(L"hello");
  ASSERT_NE(w, nullptr);
  wchar_t buf[8] = {L'#', L'#', 0};
  EXPECT_EQ(NuSendMessage(w, WM_GETTEXT, 0, (LPARAM)buf), 0);
  EXPECT_EQ(buf[0], L'#');  // untouched
  // A size of 3 has room for two characters and the terminator; the answer counts only the two.
  EXPECT_EQ(NuSendMessage(w, WM_GETTEXT, 3, (LPARAM)buf), 2);
  EXPECT_STREQ(buf, L"he");
  EXPECT_EQ(NuSendMessage(w, WM_SETTEXT, 0, 0), 0);  // a null text sends nothing
  // The window still has its first title, so the null text above did not clear it.
  NuGetWindowText(w, buf, 8);
  EXPECT_STREQ(buf, L"hello");
  NuDestroyWindow(w);
}

TEST(NuMessages, ListTextsInAnsiMode) {
  ModeScope ansi(0);
  HWND lb = NuCreateWindowEx(0, L"LISTBOX", L"", WS_POPUP | LBS_HASSTRINGS, 0, 0, 100, 100, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(lb, nullptr);
  // The answer is the index of the new entry: 0 here and 1 for the next.
  EXPECT_EQ(NuSendMessage(lb, LB_ADDSTRING, 0, (LPARAM)L"K\u00f6ln"), 0);
  EXPECT_EQ(NuSendMessage(lb, LB_ADDSTRING, 0, 0), 1);  // null is sent as an empty text
  EXPECT_EQ(NuSendMessage(lb, LB_GETCOUNT, 0, 0), 2);
  // A start index of -1 searches the whole list from its top. A hit at 0 shows that the stored
  // text and the searched text were converted alike.
  EXPECT_EQ(NuSendMessage(lb, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"K\u00f6ln"), 0);
  wchar_t buf[32] = L"unchanged";
  // In ANSI mode this message is answered with 0 and the buffer stays as it was; the system itself
  // would answer 4, the length of the entry.
  EXPECT_EQ(NuSendMessage(lb, LB_GETTEXT, 0, (LPARAM)buf), 0);
  EXPECT_STREQ(buf, L"unchanged");
  NuDestroyWindow(lb);
}

// Reads the longest static text of the first message box titled caption, then closes it.
struct BoxProbe {
  // Set before the thread starts and only read by it. The text goes the other way and is read once
  // the thread has been waited for.
  const wchar_t* caption;
  std::wstring text;
};

// A message box can hold more than one static, for instance one for an icon, so the longest text
// is taken as the message. Returning TRUE keeps the enumeration going through all the children.
BOOL CALLBACK LongestStatic(HWND child, LPARAM lp) {
  wchar_t cls[32];
  GetClassNameW(child, cls, 32);
  if (lstrcmpiW(cls, L"Static") == 0) {
    wchar_t buf[2048];
    int n = GetWindowTextW(child, buf, 2048);
    auto* best = reinterpret_cast<std::wstring*>(lp);
    // Strictly longer, so an empty static replaces nothing and the first of two equal lengths
    // stays.
    if (n > (int)best->size()) best->assign(buf, n);
  }
  return TRUE;
}

unsigned __stdcall ProbeBox(void* arg) {
  auto* p = static_cast<BoxProbe*>(arg);
  HWND box = nullptr;
  // #32770 is the system's window class for dialogs, message boxes included. If none with this
  // caption turns up in time, the thread ends with 1 and the text stays empty.
  if (!WaitFor([&] { return (box = FindWindowW(L"#32770", p->caption)) != nullptr; })) return 1;
  WaitAnswering(box);
  EnumChildWindows(box, LongestStatic, (LPARAM)&p->text);
  // The command the OK button would send. It is posted, so this thread does not wait for the box
  // to handle it.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return 0;
}

TEST(NuBoxes, AnsiMessageBoxTextIsCutAt519) {
  ModeScope ansi(0);
  std::wstring text(600, L'x');
  for (int i = 0; i < 600; i += 50) text[i] = L'\n';  // lines, so the static shows all of it
  BoxProbe probe{L"NuBoxProbe", L""};
  // Started before the box is shown, since NuMessageBox does not return until this thread has
  // closed it.
  HANDLE t = (HANDLE)_beginthreadex(nullptr, 0, ProbeBox, &probe, 0, nullptr);
  int r = NuMessageBox(nullptr, text.c_str(), probe.caption, MB_OK);
  // The thread writes into probe, which lives on this stack, so it has to end before the text is
  // read.
  WaitForSingleObject(t, 2 * kWaitMs);
  CloseHandle(t);
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(probe.text.size(), 519u);
  EXPECT_EQ(probe.text, text.substr(0, 519));
}

TEST(NuLocale, AnsiBufferLimitAndAnswers) {
  wchar_t big[1001];
  {
    ModeScope ansi(0);
    // Cleared first, so that the 122 (ERROR_INSUFFICIENT_BUFFER) below can only come from the
    // refused call.
    SetLastError(0);
    EXPECT_EQ(NuGetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, big, 1001), 0);
    EXPECT_EQ(NuGetLastError(), 122u);
    wchar_t sep[8];
    // The answer counts the one-character separator and its terminator. A stated size of 1000 is
    // still taken where 1001 was refused.
    EXPECT_EQ(NuGetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 1000), 2);
    wchar_t wide[8];
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, wide, 8);
    EXPECT_STREQ(sep, wide);
  }
  ModeScope uni(1);
  // The size refused above is accepted here, so the limit belongs to the ANSI form alone.
  EXPECT_GT(NuGetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, big, 1001), 0);
}

TEST(NuLocale, CodePageClass) {
  EXPECT_EQ(CodePageClass(1252), 1);
  EXPECT_EQ(CodePageClass(65001), 2);
  EXPECT_EQ(CodePageClass(12345), 0);
}

TEST(NuLimits, RefusedWithoutCallingTheSystem) {
  ModeScope ansi(0);
  std::wstring longName(260, L'a');
  // Each call reports the refusal with its own failure value: a null stream from the open, -1 from
  // the other two.
  EXPECT_EQ(NuFOpen(longName.c_str(), L"rb"), nullptr);
  EXPECT_EQ(NuAccess(longName.c_str(), 0), -1);
  EXPECT_EQ(NuRemove(longName.c_str()), -1);
  wchar_t out[32];
  EXPECT_EQ(NuGetPrivateProfileString(L"s", L"k", L"d", out, 521, L"x.ini"), 0u);
  // With a default of "d" a missing file would give a length of 1; without any default the call is
  // refused and gives 0.
  EXPECT_EQ(NuGetPrivateProfileString(L"s", L"k", nullptr, out, 32, L"x.ini"), 0u);
  // One action is refused and another, SPI_GETWORKAREA below, is let through, so the outcome
  // depends on the action asked for.
  EXPECT_EQ(NuSystemParametersInfo(SPI_GETBEEP, 0, out, 0), 0);
  RECT work;
  EXPECT_NE(NuSystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0), 0);
  MCI_GENERIC_PARMS gp = {};
  EXPECT_EQ(NuMciSendCommand(1, MCI_CLOSE, 0, (DWORD_PTR)&gp), NU_MCI_REFUSED);
  MCI_OPEN_PARMSW op = {};
  op.lpstrElementName = longName.c_str();
  // The command itself is taken apart here: the element name inside the structure has 260
  // characters, which is over the limit.
  EXPECT_EQ(NuMciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, (DWORD_PTR)&op), NU_MCI_REFUSED);
  EXPECT_EQ(NuCreateFont(10, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, std::wstring(32, L'F').c_str()), nullptr);
}

TEST(NuLimits, FaceNameLimitBindsTheAnsiFormOnly) {
  std::wstring face31(31, L'F'), face32(32, L'F');
  struct Case {
    int mode;
    const std::wstring* face;
    bool made;
  } cases[] = {{0, &face31, true}, {0, &face32, false}, {1, &face31, true}, {1, &face32, true}};
  for (const Case& c : cases) {
    ModeScope m(c.mode);
    HFONT f = NuCreateFont(10, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, c.face->c_str());
    EXPECT_EQ(f != nullptr, c.made) << "mode " << c.mode << " face " << c.face->size();
    if (f) NuDeleteObject(f);
  }
}

TEST(NuFiles, AnsiPathsRoundTrip) {
  ModeScope ansi(0);
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  std::wstring name = std::wstring(dir) + L"nu_\u00e9t\u00e9.txt";
  FILE* f = NuFOpen(name.c_str(), L"wb");
  ASSERT_NE(f, nullptr);
  fputs("abc", f);
  // Closed before the search, so that the three bytes are written out and the directory shows the
  // size, and so that the removal below is not blocked.
  NuFClose(f);
  NuFindData fd;
  intptr_t h = NuFindFirst(name.c_str(), &fd);
  ASSERT_NE(h, -1);
  EXPECT_STREQ(fd.name, L"nu_\u00e9t\u00e9.txt");
  EXPECT_EQ(fd.size, 3u);
  NuFindClose(h);
  wchar_t drive[4], folder[MAX_PATH], base[MAX_PATH], ext[MAX_PATH];
  EXPECT_EQ(NuFnSplit(name.c_str(), drive, folder, base, ext),
            NU_FNS_DRIVE | NU_FNS_DIRECTORY | NU_FNS_FILENAME | NU_FNS_EXTENSION);
  EXPECT_STREQ(base, L"nu_\u00e9t\u00e9");
  EXPECT_STREQ(ext, L".txt");
  EXPECT_EQ(NuRemove(name.c_str()), 0);
  EXPECT_EQ(NuAccess(name.c_str(), 0), -1);
}

// A folder answer too long for the caller's buffer is refused in both modes, never cut to some other path.
TEST(NuFiles, APathAnswerThatDoesNotFitIsRefused) {
  for (int mode : {0, 1}) {
    ModeScope m(mode);
    wchar_t cwd[MAX_PATH], buf[MAX_PATH];
    ASSERT_NE(NuGetCwd(cwd, MAX_PATH), nullptr) << "mode " << mode;
    const int len = (int)wcslen(cwd);
    ASSERT_GT(len, 3);
    // The length leaves out the terminator, so a buffer of len is exactly one character short.
    EXPECT_EQ(NuGetCwd(buf, len), nullptr) << "mode " << mode;
    EXPECT_EQ(NuGetDCwd(0, buf, len), nullptr) << "mode " << mode;
    EXPECT_EQ(NuFullPath(buf, L"zorv_x.nt3", len + 5), nullptr) << "mode " << mode;
    ASSERT_NE(NuFullPath(buf, L"zorv_x.nt3", MAX_PATH), nullptr) << "mode " << mode;
    // The folder, one backslash and the ten characters of the file name: len + 11. With the
    // terminator that needs len + 12, so the len + 5 above was too small.
    EXPECT_EQ((int)wcslen(buf), len + 11) << "mode " << mode;
  }
}

TEST(NuFiles, SplitAnswersThePartsFound) {
  const int D = NU_FNS_DRIVE, F = NU_FNS_DIRECTORY, N = NU_FNS_FILENAME, E = NU_FNS_EXTENSION, W = NU_FNS_WILDCARDS;
  struct Case {
    const wchar_t* path;
    int flags;
  } cases[] = {
      {L"C:\\data\\net.nt3", D | F | N | E}, {L"net.nt3", N | E}, {L"data\\net", F | N},
      {L"C:", D},  {L"C:\\data\\", D | F}, {L"*.nt3", W | N | E}, {L"a?c", W | N}, {L"", 0},
  };
  for (int mode : {0, 1}) {
    ModeScope m(mode);
    for (const Case& c : cases)
      EXPECT_EQ(NuFnSplit(c.path, nullptr, nullptr, nullptr, nullptr), c.flags) << "mode " << mode << " " << c.path;
    wchar_t ext[MAX_PATH] = L"x";
    // Each output may be null on its own; the flags still tell of all the parts found.
    EXPECT_EQ(NuFnSplit(L"C:\\a\\b.txt", nullptr, nullptr, nullptr, ext), D | F | N | E);
    EXPECT_STREQ(ext, L".txt");
    // A path that is too long gives -1, which stays distinct from the 0 of an empty path.
    EXPECT_EQ(NuFnSplit(std::wstring(260, L'a').c_str(), nullptr, nullptr, nullptr, nullptr), -1);
  }
}

TEST(NuKeyboard, KeysAndCharacters) {
  // Starts at -1, so the 0 expected for an unshifted letter must have been written by the call.
  int mods = -1;
  EXPECT_EQ(NuCharToKey(L'a', &mods), (UINT)'A');
  EXPECT_EQ(mods, 0);
  EXPECT_EQ(NuCharToKey(L'A', &mods), (UINT)'A');
  EXPECT_EQ(mods, 2);  // Shift
  EXPECT_EQ(NuKeyToChar('A'), L'A');
  wchar_t buf[4] = L"zz";
  EXPECT_EQ(NuKeyToText('A', nullptr, 4), 0);
  EXPECT_EQ(NuKeyToText('A', buf, 0), 0);
}

struct TopProbe {
  HWND made;
  HWND found;
};

// A new thread owns no window, so the first search must find nothing. The child made later must
// not be the answer, only the popup that holds it.
unsigned __stdcall MakeAndFindTop(void* p) {
  auto* t = static_cast<TopProbe*>(p);
  EXPECT_EQ(FindThreadTopWindow(GetCurrentThreadId()), nullptr);
  t->made = MakeStatic(L"top");
  NuShowWindow(t->made, SW_SHOWNOACTIVATE);
  NuCreateWindowEx(0, L"STATIC", L"child", WS_CHILD, 0, 0, 5, 5, t->made, nullptr, nullptr, nullptr);
  t->found = FindThreadTopWindow(GetCurrentThreadId());
  // Done here because a window can only be destroyed by the thread that created it.
  NuDestroyWindow(t->made);
  return 0;
}

TEST(NuWindows, FindThreadTopWindow) {
  TopProbe t{nullptr, nullptr};  // a thread of its own, so no other window interferes
  HANDLE h = (HANDLE)_beginthreadex(nullptr, 0, MakeAndFindTop, &t, 0, nullptr);
  WaitForSingleObject(h, 10000);
  CloseHandle(h);
  // The window is gone by now; only the two handle values are compared.
  ASSERT_NE(t.made, nullptr);
  EXPECT_EQ(t.found, t.made);
}

TEST(WinVersion, Classification) {
  // The codes rise with the system: 0 to 3 for the platforms before NT, from 4 for NT. Version 6.2
  // gives 10, while 6.3 and 10.0 share 11.
  struct {
    unsigned platform, major, minor;
    int code;
  } cases[] = {
      {VER_PLATFORM_WIN32s, 3, 1, 0},       {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1},
      {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2}, {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3},
      {VER_PLATFORM_WIN32_NT, 4, 0, 4},     {VER_PLATFORM_WIN32_NT, 5, 0, 5},
      {VER_PLATFORM_WIN32_NT, 5, 1, 6},     {VER_PLATFORM_WIN32_NT, 5, 2, 7},
      {VER_PLATFORM_WIN32_NT, 6, 0, 8},     {VER_PLATFORM_WIN32_NT, 6, 2, 10},
      {VER_PLATFORM_WIN32_NT, 6, 3, 11},    {VER_PLATFORM_WIN32_NT, 10, 0, 11},
  };
  for (auto& c : cases) EXPECT_EQ(ClassifyWinVersion(c.platform, c.major, c.minor), c.code) << c.major << "." << c.minor;
  int code = -1;
  EXPECT_NE(GetWinVersion(&code, nullptr), 0);
  EXPECT_GE(code, 4);  // an NT system: the wide calls
}

TEST(CharConv, AnsiAndUtf8) {
  char a[8];
  // The count includes the terminator, so an empty text gives 1, and the cut one below gives 8 for
  // seven letters.
  EXPECT_EQ(WideToAnsi(L"", a, sizeof a), 1);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(WideToAnsi(L"abcdefghij", a, sizeof a), 8);  // cut to fit, terminated
  EXPECT_STREQ(a, "abcdefg");
  wchar_t w[4];
  EXPECT_EQ(AnsiToWide("abcdef", w, 4), 4);
  EXPECT_STREQ(w, L"abc");
  const wchar_t* clef = L"\U0001D11E!";  // outside the basic plane: a surrogate pair
  // A null buffer only measures: four bytes for the clef, one for the exclamation mark and one for
  // the terminator.
  EXPECT_EQ(WideToUtf8(clef, nullptr, 0), 6);
  char u[8];
  EXPECT_EQ(WideToUtf8(clef, u, 8), 6);
  // Unlike WideToAnsi this refuses a short buffer and does not cut. The text from the call before
  // must survive in u, as it is read next.
  EXPECT_EQ(WideToUtf8(clef, u, 5), 0);  // does not fit
  wchar_t back[8];
  // Two units of the surrogate pair, the exclamation mark and the terminator.
  EXPECT_EQ(Utf8ToWide(u, back, 8), 4);
  EXPECT_STREQ(back, clef);
  EXPECT_EQ(Utf8TrailCount(0x41), 0);
  // A continuation byte starts no sequence and counts 0; the lead bytes C3, E2 and F0 are followed
  // by 1, 2 and 3 bytes.
  EXPECT_EQ(Utf8TrailCount(0x80), 0);
  EXPECT_EQ(Utf8TrailCount(0xC3), 1);
  EXPECT_EQ(Utf8TrailCount(0xE2), 2);
  EXPECT_EQ(Utf8TrailCount(0xF0), 3);
  EXPECT_EQ(Utf8TrailCount(0xF8), 2);
}

}  // namespace
