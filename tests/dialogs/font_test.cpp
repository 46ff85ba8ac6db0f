// The font choice: a setting handed to the chooser and the chooser's answer stored back, a
// cancelled chooser, reset all, and the system's chooser really opened and closed under Xvfb.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "dialogs/dlg_font.h"
#include "dlg_fix.h"
#include "graphics/fonts.h"
#include "support/test_util.h"

namespace {

using namespace dlgfix;

// Runs the font dialog with scripted answers and compares the stored font before and after.
// CmdFontAuswahl opens the dialog, gDescScript answers each opening with a button number, and a
// font button leads to the chooser and then to a second opening. FakeChooser takes the place of
// the system's chooser: it records what it was given and replies from gAnswer and gAnswerOk, which
// a test sets beforehand. The last test takes the fake out and lets a second thread cancel the
// real window.
struct SavedFont {
  int height = 0, width = 0, weight = 0, italic = 0, pitch = 0, charSet = 0;
  wchar_t face[FONT_FACE_CAP] = L"";
};

// Copying the structure copies just the pointer to the font, so the font itself is kept separately
// in gSeenFont.
CHOOSEFONTW gSeen;
LOGFONTW gSeenFont;
int gChooserCalls = 0;
LOGFONTW gAnswer;
// SetUp does not reset this, so a test that reaches the fake must set it first.
BOOL gAnswerOk = TRUE;

BOOL FakeChooser(CHOOSEFONTW* cf) {
  gChooserCalls++;
  gSeen = *cf;
  // Has to be copied before the answer is written, since both use the same LOGFONTW.
  gSeenFont = *cf->lpLogFont;
  if (gAnswerOk) *cf->lpLogFont = gAnswer;
  return gAnswerOk;
}

class FontDlg : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    GetFontFixS(&fixS_.height, &fixS_.width, &fixS_.weight, fixS_.face, &fixS_.italic, &fixS_.pitch, &fixS_.charSet);
    gChooserCalls = 0;
    SetFontChooser(FakeChooser);
  }
  void TearDown() override {
    SetFontChooser(nullptr);
    // The setter takes the weight last, while the getter returns it third; keep this in mind when
    // copying the argument list.
    SetFontFixS(1, fixS_.height, fixS_.width, fixS_.face, fixS_.italic, fixS_.pitch, fixS_.charSet, fixS_.weight);
    OptDlgTest::TearDown();
  }
  SavedFont fixS_;
};

TEST_F(FontDlg, SettingGoesToTheChooserAndTheAnswerBack) {
  ASSERT_EQ(SetFontFixS(1, -12, 0, L"Courier New", 0, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, 400), 0);
  gAnswer = LOGFONTW{};
  gAnswer.lfHeight = -15;
  gAnswer.lfWeight = 700;
  gAnswer.lfItalic = 1;
  gAnswer.lfCharSet = DEFAULT_CHARSET;
  gAnswer.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  wcscpy(gAnswer.lfFaceName, L"Lucida Console");
  gAnswerOk = TRUE;
  // n counts the openings from 0: the first answer presses a font button, the second closes the
  // dialog that comes back after the chooser.
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) {
      const uint8_t* s = DlgFindItem(d, 193);
      EXPECT_NE(s, nullptr);
      if (s) {
        // With start position 0, rfind can match at the very beginning only, so this tests for a
        // prefix.
        EXPECT_EQ(std::wstring(DlgItemAs<DlgTextStrItem>(s).text).rfind(L"Courier New ABCD ", 0), 0u);
      }
      return 123;  // FontFixS
    }
    return 1;  // Close: the engine answers as for Cancel
  };
  CmdFontAuswahl();
  ASSERT_EQ(gChooserCalls, 1);
  EXPECT_EQ(std::wstring(gSeenFont.lfFaceName), L"Courier New");
  EXPECT_EQ(gSeenFont.lfHeight, -12);
  EXPECT_EQ(gSeenFont.lfWeight, 400);
  EXPECT_EQ(gSeenFont.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
  EXPECT_TRUE(gSeen.Flags & CF_FIXEDPITCHONLY);
  // The size limits below count only when this flag is set.
  EXPECT_TRUE(gSeen.Flags & CF_LIMITSIZE);
  EXPECT_EQ(gSeen.nSizeMin, 4);
  EXPECT_EQ(gSeen.nSizeMax, 14);
  EXPECT_EQ(gSeen.lCustData, 41011);
  EXPECT_EQ(gSeen.lpfnHook, DlgF_FontHook);

  SavedFont now;
  GetFontFixS(&now.height, &now.width, &now.weight, now.face, &now.italic, &now.pitch, &now.charSet);
  EXPECT_EQ(std::wstring(now.face), L"Lucida Console");
  EXPECT_EQ(now.height, -15);
  EXPECT_EQ(now.weight, 700);
  EXPECT_EQ(now.italic, 1);
  // One opening before the chooser and one after it; the first has no earlier button to focus,
  // hence -1.
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 155);
  EXPECT_EQ(gOpened[0].focus, -1);
  EXPECT_EQ(gOpened[1].focus, 123);  // back on the button that was chosen
}

TEST_F(FontDlg, CancelledChooserChangesNothing) {
  ASSERT_EQ(SetFontFixS(1, -12, 0, L"Courier New", 0, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, 400), 0);
  gAnswerOk = FALSE;
  gDescScript = [](int n, DlgDesc*) { return n == 0 ? 122 : 1; };
  CmdFontAuswahl();
  EXPECT_EQ(gChooserCalls, 1);
  EXPECT_FALSE(gSeen.Flags & CF_FIXEDPITCHONLY);  // FontVarS offers every screen font
  wchar_t face[FONT_FACE_CAP];
  // Null is passed for the values that are not wanted.
  GetFontFixS(nullptr, nullptr, nullptr, face, nullptr, nullptr, nullptr);
  EXPECT_EQ(std::wstring(face), L"Courier New");
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 122);
}

TEST_F(FontDlg, ResetAllGivesTheDefaults) {
  ASSERT_EQ(SetFontFixS(0, 0, 0, L"", 0, 0, 0, 0), 0);
  wchar_t def[FONT_FACE_CAP];
  // The default face is read back, so the test does not depend on a particular font name.
  GetFontFixS(nullptr, nullptr, nullptr, def, nullptr, nullptr, nullptr);
  // Moves the setting away from the default, so that the reset has something to undo.
  ASSERT_EQ(SetFontFixS(1, -20, 0, L"Arial", 0, 0, 0, 400), 0);
  gDescScript = [](int n, DlgDesc*) { return n == 0 ? 128 : 1; };
  CmdFontAuswahl();
  wchar_t face[FONT_FACE_CAP];
  GetFontFixS(nullptr, nullptr, nullptr, face, nullptr, nullptr, nullptr);
  EXPECT_EQ(std::wstring(face), def);
  EXPECT_EQ(gChooserCalls, 0);
}

/** For EnumWindows: the first visible dialog window of this process into *(HWND*)lp. */
BOOL CALLBACK FindDialog(HWND h, LPARAM lp) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  // The class name looked for has 6 characters; a longer one cut off at 15 still cannot compare
  // equal.
  wchar_t cls[16];
  if (pid != GetCurrentProcessId() || !IsWindowVisible(h) || !GetClassNameW(h, cls, 16) || lstrcmpW(cls, L"#32770"))
    return TRUE;
  *reinterpret_cast<HWND*>(lp) = h;
  // FALSE ends the enumeration, so the first match is kept.
  return FALSE;
}

/** Cancels the first dialog window of this process that appears, from a second thread. */
DWORD WINAPI CancelChooser(void* found) {
  HWND box = nullptr;
  // The result of EnumWindows is dropped on purpose: it is FALSE when the callback stops early,
  // which is just the case of a window found. The handle is tested instead.
  if (WaitFor([&] { return EnumWindows(FindDialog, (LPARAM)&box), box != nullptr; })) {
    *static_cast<int*>(found) = 1;
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  }
  return 0;
}

TEST_F(FontDlg, SystemChooserOpensAndCancels) {
  SetFontChooser(nullptr);
  ASSERT_EQ(SetFontFixS(1, -12, 0, L"Courier New", 0, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, 400), 0);
  gDescScript = [](int n, DlgDesc*) { return n == 0 ? 125 : 1; };
  int found = 0;
  // Started before the command, which blocks while the chooser is open. The thread writes to found
  // on this stack, so it is waited for below.
  HANDLE t = CreateThread(nullptr, 0, CancelChooser, &found, 0, nullptr);
  CmdFontAuswahl();
  WaitForSingleObject(t, 2 * kWaitMs);
  CloseHandle(t);
  EXPECT_EQ(found, 1);
  wchar_t face[FONT_FACE_CAP];
  GetFontFixS(nullptr, nullptr, nullptr, face, nullptr, nullptr, nullptr);
  EXPECT_EQ(std::wstring(face), L"Courier New");
  EXPECT_EQ(gOpened.size(), 2u);
}

}  // namespace
