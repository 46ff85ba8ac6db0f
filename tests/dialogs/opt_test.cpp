// The mouse, editing, file, sound and display option dialogs through the scripted seam: what each
// shows for the stored options, what each answer stores, the file options' refusals in order, and
// the trace-level keys of the file options dialog on the real dialog.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_opt.h"
#include "dlg_fix.h"
#include "files/addf.h"
#include "files/filecmd.h"
#include "files/filedlg.h"
#include "files/inifile.h"
#include "objects/sound.h"
#include "platform/charconv.h"
#include "platform/cursors.h"
#include "platform/numtime.h"
#include "platform/trace.h"
#include "shell/hotkeys.h"
#include "shell/pump.h"
#include "network/dispflags.h"
#include "support/test_util.h"

namespace {

using namespace dlgfix;

std::vector<int> gRedraws;

/** Answers the plain "Trace" boxes of this process from a second thread, keeping their texts. */
struct TraceAnswerer {
  // Declared before the thread member: members are initialised in order of declaration, so the
  // list and the stop flag exist before Run can touch them.
  std::vector<std::wstring> texts;
  volatile LONG stop = 0;
  HANDLE thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  // Run works on this object, so the thread is told to stop and waited for before the members go
  // away.
  ~TraceAnswerer() {
    InterlockedExchange(&stop, 1);
    WaitForSingleObject(thread, 2 * kWaitMs);
    CloseHandle(thread);
  }
  // Polls for a box, reads its text and presses OK. It needs its own thread because a message box
  // holds up the thread that opened it until it is answered.
  static DWORD WINAPI Run(void* p) {
    auto* self = static_cast<TraceAnswerer*>(p);
    while (!self->stop) {
      HWND box = FindWindowW(L"#32770", L"Trace");
      DWORD pid = 0;
      if (box) GetWindowThreadProcessId(box, &pid);
      // The title and the general dialog class could match a window of another process. Without a
      // box pid stays 0, which does not match either.
      if (pid == GetCurrentProcessId()) {
        wchar_t text[64] = {};
        WaitAnswering(box);  // its text is set
        // 0xFFFF is the control id of the text in a standard message box.
        GetDlgItemTextW(box, 0xFFFF, text, 64);
        self->texts.push_back(text);  // read by the test only after the box is gone
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        // Without this wait the next turn could find the same box still closing and record its
        // text twice.
        WaitGone(box);
      }
      Sleep(10);
    }
    return 0;
  }
};
void RecordRedraw(int flags) { gRedraws.push_back(flags); }

// The options are process-wide, so each one these tests may change is read in SetUp and written
// back in TearDown. The sound bits, the extraction mode and the trace level are not among them;
// the tests that change those restore them themselves.
class OptDlg : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    gRedraws.clear();
    SetOptRedrawHook(RecordRedraw);
    maus_ = GetMausOpt();
    delay_ = GetScrollDelay();
    style_ = GetCursorStyle();
    sep_ = GetZeitTrennz();
    backups_ = GetBackupCount();
    // An argument of -1 asks for the value without changing it, as with SetFrameRate below.
    recent_ = OptRecentFiles(-1, 0);
    cpA_ = CP_AnsiUni;
    cpU_ = CP_UniAnsi;
    autoBits_ = GetAutoSave(&autoInterval_);
    zug_ = GetZugTxte(&zugLines_);
    obj_ = GetObjTxte(&objLines_);
    rate_ = SetFrameRate(-1);
    schotter_ = GetSchotter();
  }
  void TearDown() override {
    SetMausOpt(maus_);
    SetScrollDelay(delay_);
    SetCursorStyle(style_);
    SetZeitTrennz(sep_);
    SetBackupCount(backups_);
    // The value read packs two things: the top bit is the flag passed as second argument, the rest
    // the first argument. A negative recent_ therefore means that the flag was set, and the mask
    // removes it from the number.
    OptRecentFiles(recent_ & 0x7FFFFFFF, recent_ < 0);
    CP_AnsiUni = cpA_;
    CP_UniAnsi = cpU_;
    SetAutoSave(autoBits_, autoInterval_);
    SetZugTxte(zug_, zugLines_);
    SetObjTxte(obj_, objLines_);
    SetFrameRate(rate_);
    SetSchotter(schotter_);
    SetOptRedrawHook(nullptr);
    OptDlgTest::TearDown();
  }
  int maus_ = 0, delay_ = 0, style_ = 0, backups_ = 0, recent_ = 0, cpA_ = -1, cpU_ = -1, autoBits_ = 0,
      autoInterval_ = 0, zugLines_ = 0, objLines_ = 0, rate_ = 25, schotter_ = 0;
  uint32_t zug_ = 0, obj_ = 0;
  wchar_t sep_ = L':';
};

// The assertion keeps wcscpy from a null buffer when the dialog has no such field, but it leaves
// just this function; the calling script goes on. The text must fit the field's buffer, as its
// length is not checked.
void SetEdit(DlgDesc* d, int control, const wchar_t* text) {
  wchar_t* b = EditBuf(d, control);
  ASSERT_NE(b, nullptr) << control;
  wcscpy(b, text);
}

TEST_F(OptDlg, FileOptionsRefusedInOrderWithTheirFieldFocused) {
  const struct {
    int edit;             // the field given a bad value (0: the autosave radios)
    const wchar_t* text;
    int box, focus;
  } kCases[] = {
      {140, L"1001", 319, 140}, {141, L"33", 329, 141},    {142, L"65001", 358, 142},
      {143, L"65001", 359, 143}, {144, L"24:00:00", 357, 144},
  };
  // A known count, so that the check after each refusal shows that the backup number was not
  // stored.
  ASSERT_EQ(SetBackupCount(7), 0);
  for (const auto& c : kCases) {
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n > 0) return 1;  // shown again: cancel
      SetEdit(d, c.edit, c.text);
      // The time field counts only while autosave runs by interval; with radio 400 the same
      // 24:00:00 is accepted, as the next test shows.
      if (c.edit == 144) Choose(d, 400, 402, 401);
      // A field after the bad one is bad as well: only the first is reported.
      if (c.edit < 143) SetEdit(d, 143, L"65001");
      return 2;
    };
    // This dialog returns 1 when cancelled and 0 when stored, unlike the mouse, display, editor
    // and sound dialogs, which return 2 for OK.
    EXPECT_EQ(EditDateiOpt(nullptr), 1) << c.box;
    ASSERT_EQ(gOpened.size(), 2u) << c.box;
    EXPECT_EQ(gOpened[0].templ, 183);
    EXPECT_EQ(gOpened[1].focus, c.focus);
    EXPECT_EQ(gBoxes, std::vector<int>{c.box});
    EXPECT_EQ(GetBackupCount(), 7);
  }
}

// Radios 400, 401 and 402 stand for autosave modes 0, 1 and 2. An empty code page field is stored
// as -1, and 01:00:00 as 3600 seconds.
TEST_F(OptDlg, FileOptionsStored) {
  SetZeitTrennz(L':');
  ASSERT_EQ(SetAutoSave(1, 600), 0);
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(CheckedRadio(d, 400, 402), 401);
    wchar_t ten[24];
    // The expected text is made by the same formatter, so that the check does not depend on how
    // times are written.
    TimeToStr(ten, 600);
    EXPECT_EQ(std::wstring(EditBuf(d, 144)), ten);
    SetEdit(d, 140, L"12");
    SetEdit(d, 141, L"5");
    SetEdit(d, 142, L"1252");
    SetEdit(d, 143, L"");
    SetEdit(d, 144, L"01:00:00");
    Choose(d, 400, 402, 402);
    Choose(d, 403, 404, 403);
    return 2;
  };
  EXPECT_EQ(EditDateiOpt(nullptr), 0);
  EXPECT_EQ(GetBackupCount(), 12);
  // The low byte holds the number of recent files; the flag in the top bit is masked away.
  EXPECT_EQ(OptRecentFiles(-1, 0) & 0xFF, 5);
  EXPECT_EQ(CP_AnsiUni, 1252);
  EXPECT_EQ(CP_UniAnsi, -1);
  int interval = 0;
  EXPECT_EQ(GetAutoSave(&interval), 2);
  EXPECT_EQ(interval, 3600);

  // Autosave off stores interval 0, whatever the field holds.
  gDescScript = [](int, DlgDesc* d) {
    Choose(d, 400, 402, 400);
    SetEdit(d, 144, L"24:00:00");
    return 2;
  };
  EXPECT_EQ(EditDateiOpt(nullptr), 0);
  GetAutoSave(&interval);
  EXPECT_EQ(interval, 0);
  EXPECT_TRUE(gBoxes.empty());
}

// Bit 1 is the border radio and bit 8 the box 470. The level lies in bits 16 and 32: 16 alone is
// 406, both are 405, and without 16 it is 404 whatever 32 says.
TEST_F(OptDlg, MouseRadiosToBitsAndBack) {
  const struct {
    int bits, border, level;
  } kShown[] = {{0, 400, 404}, {1, 401, 404}, {16, 400, 406}, {48, 400, 405}, {32, 400, 404}, {8 | 16 | 1, 401, 406}};
  for (const auto& c : kShown) {
    SetMausOpt(c.bits);
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_EQ(CheckedRadio(d, 400, 401), c.border) << c.bits;
      EXPECT_EQ(CheckedRadio(d, 404, 406), c.level) << c.bits;
      EXPECT_EQ(Checked(d, 470), (c.bits & 8) != 0);
      return 1;
    };
    EditMausOpt();
  }
  const struct {
    int border, level, bits;
  } kChosen[] = {{400, 404, 0}, {401, 405, 1 | 48}, {400, 406, 16}, {401, 404, 1}};
  for (const auto& c : kChosen) {
    // Starts at 104. Choosing 400 and 404 clears 32 and leaves 72 (8 and 64); choosing 401 and 405
    // gives 1 + 48 + 72 = 121.
    SetMausOpt(8 | 64 | 32);  // bits the dialog does not show stay
    gDescScript = [&](int, DlgDesc* d) {
      Choose(d, 400, 401, c.border);
      Choose(d, 404, 406, c.level);
      SetEdit(d, 143, L"9");  // out of range: the default
      return 2;
    };
    EXPECT_EQ(EditMausOpt(), 2);
    EXPECT_EQ(GetMausOpt(), c.bits | 8 | 64) << c.border << " " << c.level;
    EXPECT_EQ(GetScrollDelay(), 55);
  }
}

// The low bit alone selects the first radio, the high bit the second and both the third. With
// neither bit the second is shown too, so OK on that state stores the high bit.
TEST_F(OptDlg, LabelRadiosToBitsAndBack) {
  // Train labels: radios 410..412 over bits 8 and 16; element labels: 420..422 over 64 and 128.
  const struct {
    int first, low, high;
  } kGroups[] = {{410, 8, 16}, {420, 64, 128}};
  for (const auto& g : kGroups) {
    const struct {
      int bits, radio;
    } kShown[] = {{0, g.first + 1}, {g.low, g.first}, {g.high, g.first + 1}, {g.low | g.high, g.first + 2}};
    for (const auto& s : kShown) {
      for (int chosen = g.first; chosen <= g.first + 2; chosen++) {
        // Only the group under test gets the varying bits. Bit 1 here, 0x100 for the elements and
        // the line counts 2 and 3 lie outside the radios and must survive OK.
        SetZugTxte(g.first == 410 ? (uint32_t)s.bits | 1 : 1, 2);
        SetObjTxte(g.first == 420 ? (uint32_t)s.bits | 0x100 : 0x100, 3);
        gDescScript = [&](int, DlgDesc* d) {
          EXPECT_EQ(CheckedRadio(d, g.first, g.first + 2), s.radio) << s.bits;
          Choose(d, g.first, g.first + 2, chosen);
          return 2;
        };
        EXPECT_EQ(EditAnzeigeOpt(), 2);
        // For the elements, choosing 422 gives 64 | 128 = 192, and with the kept 0x100 the stored
        // value is 448.
        const int want = chosen == g.first ? g.low : chosen == g.first + 1 ? g.high : g.low | g.high;
        int lines = 0;
        if (g.first == 410) {
          EXPECT_EQ(GetZugTxte(&lines), (uint32_t)want | 1) << chosen;
          EXPECT_EQ(lines, 2);
        } else {
          EXPECT_EQ(GetObjTxte(&lines), (uint32_t)want | 0x100) << chosen;
          EXPECT_EQ(lines, 3);
        }
      }
    }
  }
}

// Three answers in turn: a new frame rate is stored without a redraw, toggling box 480 redraws
// once with flags 3, and the same toggle cancelled does neither.
TEST_F(OptDlg, OnlyADisplayChangeRedraws) {
  // Differs from the present rate in any case, so that the first answer is a real change.
  const int other = rate_ == 30 ? 31 : 30;
  gDescScript = [&](int, DlgDesc* d) {
    SetEdit(d, 140, std::to_wstring(other).c_str());
    return 2;
  };
  EXPECT_EQ(EditAnzeigeOpt(), 2);
  EXPECT_EQ(SetFrameRate(-1), other);
  EXPECT_TRUE(gRedraws.empty());

  gDescScript = [&](int, DlgDesc* d) {
    SetEdit(d, 140, L"61");  // out of range: the rate stays
    Tick(d, 480, !Checked(d, 480));
    return 2;
  };
  EXPECT_EQ(EditAnzeigeOpt(), 2);
  EXPECT_EQ(SetFrameRate(-1), other);
  EXPECT_EQ(GetSchotter(), schotter_ ? 0 : 1);
  EXPECT_EQ(gRedraws, std::vector<int>{3});

  gRedraws.clear();
  gDescScript = [](int, DlgDesc* d) {
    Tick(d, 480, !Checked(d, 480));
    return 1;  // cancelled: nothing
  };
  EditAnzeigeOpt();
  EXPECT_EQ(GetSchotter(), schotter_ ? 0 : 1);
  EXPECT_TRUE(gRedraws.empty());
}

TEST_F(OptDlg, SoundBoxesAndRadiosToBitsAndBack) {
  // Kept here and put back at the end, since the fixture does not save the sound options.
  const int on = SoundOpt(SOUNDOPT_GET_ON, 0), bits = SoundOpt(SOUNDOPT_GET_BITS, 0);
  // Shown: 400 for bit 4 (also with bit 64), 401 for bit 64 alone, else 402.
  const struct {
    int bits, radio;
  } kShown[] = {{0, 402}, {4, 400}, {64, 401}, {4 | 64, 400}, {1 | 2 | 8 | 16 | 32, 402}};
  for (const auto& c : kShown) {
    SoundOpt(SOUNDOPT_SET_BITS, c.bits);
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_EQ(CheckedRadio(d, 400, 402), c.radio) << c.bits;
      // The boxes do not follow the order of the bits: 472 is bit 32, while 473 to 475 are 2, 8
      // and 16.
      const int kBoxBits[] = {1, 32, 2, 8, 16};  // boxes 471..475
      for (int k = 0; k < 5; k++) EXPECT_EQ(Checked(d, 471 + k), (c.bits & kBoxBits[k]) != 0) << c.bits;
      return 1;
    };
    EXPECT_EQ(EditSoundOpt(), 1);
  }
  // From bits 4 | 1, unticking 471 drops 1, ticking 472 adds 32 and radio 401 replaces 4 by 64,
  // which leaves 96. Box 470 is the on switch, stored apart from the bits.
  SoundOpt(SOUNDOPT_SET_BITS, 4 | 1);
  SoundOpt(SOUNDOPT_SET_ON, 0);
  gDescScript = [](int, DlgDesc* d) {
    Tick(d, 470, true);
    Tick(d, 471, false);
    Tick(d, 472, true);
    Choose(d, 400, 402, 401);
    return 2;
  };
  EXPECT_EQ(EditSoundOpt(), 2);
  EXPECT_EQ(SoundOpt(SOUNDOPT_GET_ON, 0), 1);
  EXPECT_EQ(SoundOpt(SOUNDOPT_GET_BITS, 0), 32 | 64);
  SoundOpt(SOUNDOPT_SET_BITS, bits);
  SoundOpt(SOUNDOPT_SET_ON, on);
}

// 3661 seconds is 1:01:01, so its text must hold separators. After OK the same call writes no
// colon, and StrToTime must still read the new text back as 3661.
TEST_F(OptDlg, UntickedSeparatorChangesTimeTextsAtOnce) {
  SetZeitTrennz(L':');
  wchar_t t[24];
  TimeToStr(t, 3661);
  ASSERT_NE(wcschr(t, L':'), nullptr);
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_TRUE(Checked(d, 477));
    Tick(d, 477, false);
    return 2;
  };
  EXPECT_EQ(EditEditorOpt(), 2);
  EXPECT_EQ(gOpened[0].templ, 71);
  TimeToStr(t, 3661);
  EXPECT_EQ(wcschr(t, L':'), nullptr);
  EXPECT_EQ(StrToTime(t, nullptr), 3661);
}

// The two radios of the embedded data files, chosen by what their labels say on the real dialog: "only the files that
// are missing" keeps the files on disk (extraction mode 2), the other replaces them (mode 1).
TEST_F(OptDlg, TheExtractionRadioSaysWhatItsModeDoes) {
  const int kept = OptAddOnList(0);
  SetOptDlgRunner(WndRunner);
  // Both modes are reached, and the third pass goes back from mode 1 to 2, so a choice that merely
  // stayed as it was cannot pass throughout.
  for (const bool onlyMissing : {true, false, true}) {
    std::wstring label;
    gWndScript = [&](HWND dlg) {
      for (int id : {410, 411}) {
        wchar_t t[200] = L"";
        GetDlgItemTextW(dlg, id, t, 200);
        // Skips the radio whose label does not fit the wish: when replacing is wanted, the one
        // that speaks of missing files is passed over.
        if ((wcsstr(t, L"missing") != nullptr) != onlyMissing) continue;
        label = t;
        SendMessageW(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
      }
      // Posted rather than sent, so that the script does not wait for the dialog to close.
      PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(EditDateiOpt(nullptr), 0);
    EXPECT_EQ(OptAddOnList(0), onlyMissing ? 2 : 1) << std::string(label.begin(), label.end());
  }
  OptAddOnList(kept);
}

// Ctrl with F2, F3 and F4 sets levels 1, 2 and 3, and with F5 level 0. F3 without Ctrl follows a
// level of 0, so a wrong reaction to it would show as 2.
TEST_F(OptDlg, CtrlF2ToF5SetTheTraceLevelWithTheDialogOpen) {
  const int level = TraceLevel(-1);
  SetOptDlgRunner(WndRunner);
  struct Step {
    WPARAM key;
    bool ctrl;
    int level;  // after the key
  } kSteps[] = {{VK_F3, true, 2}, {VK_F5, true, 0}, {VK_F3, false, 0}, {VK_F4, true, 3}, {VK_F2, true, 1}};
  std::vector<int> levels;
  bool stayedOpen = true;
  // Must be running before the dialog opens: a level change brings up a box, and the key message
  // sent below does not return until that box is answered.
  TraceAnswerer boxes;
  gWndScript = [&](HWND dlg) {
    for (const Step& s : kSteps) {
      BYTE keys[256];
      GetKeyboardState(keys);
      // The high bit marks a key as held down in the keyboard state, which is how the dialog can
      // see Ctrl with a message that carries just the key.
      keys[VK_CONTROL] = s.ctrl ? 0x80 : 0;
      SetKeyboardState(keys);
      SendMessageW(dlg, WM_DLG_KEY, s.key, 0);
      levels.push_back(TraceLevel(-1));
      stayedOpen = stayedOpen && IsWindow(dlg);
    }
    BYTE keys[256];
    // Lets go of Ctrl, so that the faked state does not reach later tests.
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
  };
  // A known start, so that the first key, to level 2, is a visible change.
  TraceLevel(0);
  EditDateiOpt(nullptr);
  TraceLevel(level);
  EXPECT_EQ(levels, (std::vector<int>{2, 0, 0, 3, 1}));
  EXPECT_TRUE(stayedOpen);
  // Four texts for five keys: F3 without Ctrl brings up no box.
  EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{L"Trace_Level=2", L"Trace_Level=0", L"Trace_Level=3", L"Trace_Level=1"}));
}

}  // namespace
