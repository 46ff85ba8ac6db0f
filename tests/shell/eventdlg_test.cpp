// The event list dialog and the event-log settings dialogs, driven on real windows: the list filled,
// go to, delete, the reactions applied on OK only, the rows as plain text and the clipboard copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/eventdlg.h"
#include "objects/sound.h"
#include "platform/clipbrd.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "network/edflags.h"
#include "sim/event.h"
#include "sim/uhr.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

/** One step per dialog that comes up, in order; each looks at the dialog and posts what ends it. */
std::vector<std::function<void(HWND)>> gSteps;
// Index of the step for the next new dialog. Tick advances it and Drive returns it, so a test can
// compare it with the steps it expected to run.
size_t gNext = 0;
DWORD gStart = 0;
const wchar_t kSeen[] = L"zorvEventTestSeen";

// Timer callback that runs inside the message loop of whatever dialog is open, which is how a test
// acts while the call that opened the dialog is still blocked.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = GetActiveDlg();
  if (!d) return;
  // The 30 seconds count from the start of the Drive call, not per dialog. Past them each tick
  // cancels the active dialog without running a step, until the driven call can return.
  if (GetTickCount() - gStart > 30000) {  // a step that fails to end its dialog fails the test, not hangs
    EndDialog(d, IDCANCEL);
    return;
  }
  // The timer fires again while a dialog stays up, so a window property marks the ones already
  // served. Without it one dialog would use up the steps of the next, and a list that becomes
  // active again after a nested dialog would take a second step.
  if (GetPropW(d, kSeen)) return;
  SetPropW(d, kSeen, (HANDLE)1);
  // The index moves on before the step's body runs. A dialog with no step left is cancelled so
  // that the driven call still returns.
  if (gNext < gSteps.size()) gSteps[gNext++](d);
  else PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

/** Runs fn with the steps answering the dialogs it opens; the number of dialogs that came up. */
size_t Drive(const std::function<void()>& fn, std::vector<std::function<void(HWND)>> steps) {
  gSteps = std::move(steps);
  gNext = 0;
  gStart = GetTickCount();
  // With no window the system picks the timer id and ignores the 0 passed in, so only the returned
  // value can stop it. Ticks arrive only while fn pumps messages.
  UINT_PTR timer = SetTimer(nullptr, 0, 30, Tick);
  fn();
  KillTimer(nullptr, timer);
  size_t n = gNext;
  gSteps.clear();
  return n;
}

// Posted, not sent: the step returns first, and the dialog handles the press after whatever was
// posted before it.
void Press(HWND d, int id) { PostMessageW(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
// Sent, so the answer is there at once and a change to the list box (control 590) is in place
// before any posted press is handled.
LRESULT ListMsg(HWND d, UINT m, WPARAM w = 0) { return SendMessageW(GetDlgItem(d, 590), m, w, 0); }

class EventDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadShippedTexts();
    TestMainWindow();
    GetUhrState(&clock_);
    ClearEventList();
    ResetEventReactions();
    soundBits_ = SoundOpt(SOUNDOPT_GET_BITS, 0);
  }
  void TearDown() override {
    ClearEventList();
    ResetEventReactions();
    SoundOpt(SOUNDOPT_SET_BITS, soundBits_);
    SetUhrState(&clock_);
    SetRunMode(1);
  }
  // Sets the clock to a day and time. minuteCount carries day, hour and minute but no seconds: day
  // 999 at 23:59 gives 999 * 1440 + 1439 = 1439999. The weekday stays 2 whatever the day, so rows
  // of different days show the same weekday text.
  static void Day(int day, int h, int m, int s) {
    UhrState u;
    GetUhrState(&u);
    u.weekday = 2;
    u.hour = (uint8_t)h, u.minute = (uint8_t)m, u.second = (uint8_t)s;
    u.minuteCount = (uint32_t)(day * 1440 + h * 60 + m);
    SetUhrState(&u);
  }
  UhrState clock_;
  int soundBits_ = 0;
};

TEST_F(EventDlgTest, TheListShowsEveryEntryAndGoesToTheChosenOne) {
  TestEditWnd wnd;
  ASSERT_GE(wnd.slot(), 0);
  ActivateEditWnd(wnd.slot());
  // The entries lie at (10, 20), (20, 21) and (30, 22), so the cursor position tells which row was
  // chosen.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(AddEvent(5, 10 + 10 * i, 20 + i, 0, 0, 0, 0, 0), EVA_STORED);
  ASSERT_EQ(IsEventListNew(), 1);
  LRESULT rows = -1;
  std::wstring caption;
  size_t opened = Drive(ShowEventList, {[&](HWND d) {
                          rows = ListMsg(d, LB_GETCOUNT);
                          wchar_t t[128] = L"";
                          GetWindowTextW(d, t, 128);
                          caption = t;
                          // Row 1 is the second entry, hence the cursor expected at (20, 21) after
                          // OK.
                          ListMsg(d, LB_SETCURSEL, 1);
                          Press(d, IDOK);
                        }});
  EXPECT_EQ(opened, 1u);
  EXPECT_EQ(rows, 3);
  EXPECT_NE(caption.find(L"3"), std::wstring::npos) << "the caption counts the entries";
  EXPECT_EQ(IsEventListNew(), 0) << "shown entries are no longer new";
  const EditView* v = GetEditView(wnd.slot());
  EXPECT_EQ(v->cursorX, 20);
  EXPECT_EQ(v->cursorY, 21);
  EXPECT_EQ(GetEventCount(), 3);
}

TEST_F(EventDlgTest, DeletingReopensUntilTheLastEntryIsGone) {
  ASSERT_EQ(AddEvent(5, 1, 1, 0, 0, 0, 0, 0), EVA_STORED);
  ASSERT_EQ(AddEvent(6, 2, 2, 0, 0, 0, 0, 0), EVA_STORED);
  std::vector<LRESULT> counts;
  // Serves both dialogs: the list comes up as a new window after the first deletion, so it carries
  // no seen mark and takes the second step.
  auto del = [&](HWND d) {
    counts.push_back(ListMsg(d, LB_GETCOUNT));
    PostMessageW(d, WM_USER + 2, VK_DELETE, 0);  // the Delete key as the keyboard filter forwards it
  };
  size_t opened = Drive(ShowEventList, {del, del});
  EXPECT_EQ(opened, 2u) << "the list closes for good with its last entry";
  EXPECT_EQ(counts, (std::vector<LRESULT>{2, 1}));
  EXPECT_EQ(GetEventCount(), 0);
}

TEST_F(EventDlgTest, ClearEmptiesTheListAndAnEmptyListOnlySaysSo) {
  ASSERT_EQ(AddEvent(5, 1, 1, 0, 0, 0, 0, 0), EVA_STORED);
  EXPECT_EQ(Drive(ShowEventList, {[](HWND d) { Press(d, 122); }}), 1u);
  EXPECT_EQ(GetEventCount(), 0);
  // The note box of the empty list is a dialog of the engine as well: the step closes it.
  std::wstring text;
  Drive(ShowEventList, {[&](HWND d) {
          wchar_t t[256] = L"";
          GetDlgItemTextW(d, 190, t, 256);
          text = t;
          Press(d, IDOK);
        }});
  EXPECT_NE(text.find(GetText(4000)), std::wstring::npos);
}

TEST_F(EventDlgTest, ReactionsApplyOnOkAndNotOnCancel) {
  // Dialog 132: row 0 is kind 6, row 5 kind 5; radios 400 + 3 row + reaction.
  struct Case {
    int ending;
    int want6, want5;
  } cases[] = {{IDCANCEL, EVR_LOG, EVR_LOG}, {IDOK, EVR_STOP, EVR_IGNORE}};
  for (const Case& c : cases) {
    // Each case starts from the defaults, so the result of one ending can't pass for that of the
    // other.
    ResetEventReactions();
    Drive([] { EventDlgB(0); }, {[&](HWND d) {
            // 402 = 400 + 3 * 0 + 2 is reaction 2 of kind 6, and 415 = 400 + 3 * 5 + 0 is reaction
            // 0 of kind 5. The clicks are posted ahead of the ending button, so they take effect
            // first.
            PostMessageW(GetDlgItem(d, 402), BM_CLICK, 0, 0);
            PostMessageW(GetDlgItem(d, 415), BM_CLICK, 0, 0);
            Press(d, c.ending);
          }});
    EXPECT_EQ(GetEventReaction(6), c.want6) << c.ending;
    EXPECT_EQ(GetEventReaction(5), c.want5) << c.ending;
    EXPECT_EQ(GetEventReaction(7), EVR_LOG) << "untouched rows keep theirs";
  }
}

TEST_F(EventDlgTest, FlagsDialogSetsTheStopFlagsAndTheEventSound) {
  SoundOpt(SOUNDOPT_SET_BITS, SOUNDOPT_CLICK);
  bool shownNeither = false;
  Drive([] { EventDlgA(0); }, {[&](HWND d) {
          // Read before the posted clicks are handled, so this is the state the dialog opened
          // with.
          shownNeither = IsDlgButtonChecked(d, 402) == BST_CHECKED;
          PostMessageW(GetDlgItem(d, 401), BM_CLICK, 0, 0);
          PostMessageW(GetDlgItem(d, 470), BM_CLICK, 0, 0);
          PostMessageW(GetDlgItem(d, 471), BM_CLICK, 0, 0);
          Press(d, IDOK);
        }});
  EXPECT_TRUE(shownNeither);
  EXPECT_EQ(GetEventFlags(), EVF_STOP_REACTION | EVF_STOP_FULL);
  // The click bit set at the start must survive: the dialog adds the event sound to the other
  // sound options.
  EXPECT_EQ(SoundOpt(SOUNDOPT_GET_BITS, 0), SOUNDOPT_CLICK | EVENT_SOUND_BIT);
}

TEST_F(EventDlgTest, TheListsButtonsOpenTheSettingsDialogs) {
  ASSERT_EQ(AddEvent(5, 1, 1, 0, 0, 0, 0, 0), EVA_STORED);
  std::vector<std::wstring> captions;
  HWND list = nullptr;
  const int buttons[] = {123, 124, 125, 126};
  // Each settings dialog is cancelled; then the list's next button is pressed, or the list closed.
  auto settings = [&](HWND d) {
    wchar_t t[128] = L"";
    GetWindowTextW(d, t, 128);
    captions.push_back(t);
    Press(d, IDCANCEL);
    // The cancel is queued first, so the list gets its next button once the settings dialog is
    // ending. After the first caption the size is 1, which presses 124; after the fourth the list
    // itself is cancelled.
    Press(list, captions.size() < 4 ? buttons[captions.size()] : IDCANCEL);
  };
  Drive(ShowEventList, {[&](HWND d) {
                          list = d;
                          Press(d, buttons[0]);
                        },
                        settings, settings, settings, settings});
  EXPECT_EQ(captions, (std::vector<std::wstring>{GetText(4260), GetText(4220), GetText(4241), GetText(4240)}));
}

TEST_F(EventDlgTest, RowsAsPlainText) {
  Day(0, 8, 5, 0);
  ASSERT_EQ(AddEvent(5, 1, 1, 0, 0, 0, 0, 0), EVA_STORED);
  Day(999, 23, 59, 7);
  ASSERT_EQ(AddEvent(5, 2, 1, 0, 0, 0, 42, 0), EVA_STORED);
  Day(1000, 0, 0, 0);
  ASSERT_EQ(AddEvent(5, 3, 1, 0, 0, 0, 0, 0), EVA_STORED);
  const std::wstring wd = GetText(17022), dash = L"------------", ev = GetText(4505);
  // Pads on the left to w characters; a longer text stays whole.
  auto pad = [](std::wstring s, size_t w) { return std::wstring(s.size() < w ? w - s.size() : 0, L' ') + s; };
  const std::wstring want[] = {
      L"  0 " + pad(wd, 3) + L"     8:05 " + dash + L" " + dash + L" -----  " + ev,
      L"999 " + pad(wd, 3) + L" 23:59:07 " + dash + L" " + dash + L"    42. " + ev,
      L"??? " + pad(wd, 3) + L"     0:00 " + dash + L" " + dash + L" -----  " + ev,
  };
  for (int i = 0; i < 3; ++i) {
    wchar_t line[EVENT_ROW_MAX];
    // The return value is the row's length without the terminator; an index past the last entry
    // gives -1.
    EXPECT_EQ(EventRowText(i, line), (int)want[i].size());
    EXPECT_EQ(std::wstring(line), want[i]) << i;
  }
  wchar_t line[EVENT_ROW_MAX];
  EXPECT_EQ(EventRowText(3, line), -1);
}

// Answers a marker text when the clipboard can't be opened, so a failed open isn't mistaken for
// empty contents.
std::wstring ClipboardText() {
  std::wstring s;
  if (!OpenClipboardWaiting(hMainWnd)) return L"(not opened)";
  // The handle stays the clipboard's: it is locked and copied before the close, and not freed
  // here.
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (const wchar_t* p = (const wchar_t*)GlobalLock(h)) s = p;
    GlobalUnlock(h);
  }
  CloseClipboard();
  return s;
}

void PutClipboard(const wchar_t* text) {
  ASSERT_TRUE(OpenClipboardWaiting(hMainWnd));
  EmptyClipboard();
  size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
  // The clipboard takes movable memory only, and owns the block once SetClipboardData succeeds, so
  // it isn't freed here.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes);
  memcpy(GlobalLock(g), text, bytes);
  GlobalUnlock(g);
  SetClipboardData(CF_UNICODETEXT, g);
  CloseClipboard();
}

TEST_F(EventDlgTest, CopyPutsTheRowsOnTheClipboardAndAFailureLeavesItAlone) {
  EXPECT_EQ(CopyEventList(), 3) << "an empty list copies nothing";
  ASSERT_EQ(AddEvent(5, 1, 1, 0, 0, 0, 0, 0), EVA_STORED);
  ASSERT_EQ(AddEvent(6, 1, 1, 0, 0, 0, 0, 0), EVA_STORED);
  wchar_t a[EVENT_ROW_MAX], b[EVENT_ROW_MAX];
  EventRowText(0, a);
  EventRowText(1, b);
  ASSERT_EQ(CopyEventList(), 0);
  // Each row ends in a line break, the last one included.
  EXPECT_EQ(ClipboardText(), std::wstring(a) + L"\r\n" + b + L"\r\n");

  // Another program holds the clipboard: the copy fails and what the user had stays.
  PutClipboard(L"the user's own text");
  // A window of this same thread is enough to play the other program, because the clipboard
  // refuses to open while a different window holds it.
  HWND other = CreateWindowW(L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboardWaiting(other));
  int rc = 0;
  // The clipboard's refusal is reported in a box: a step closes it.
  Drive([&] { rc = CopyEventList(); }, {[](HWND d) { Press(d, IDOK); }});
  // Must come before ClipboardText, which has to open the clipboard itself.
  CloseClipboard();
  DestroyWindow(other);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(ClipboardText(), L"the user's own text");
  EXPECT_STREQ(GetCopyText(), L"") << "the copy buffer is discarded";
}

}  // namespace
