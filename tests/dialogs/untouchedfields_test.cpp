// OK on a dialog the user did not touch gives back every stored value exactly, on the real dialogs and the
// dialog engine: values that a field shows cut, rounded or past its range, a folder at full length, the style
// words no radio shows, flags two radios stand for, and the layout password that cannot be shown.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

#include "dialogs/dlg_exportopt.h"
#include "dialogs/dlg_lfst.h"
#include "dialogs/dlg_string.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/eventdlg.h"
#include "files/netpw.h"
#include "network/edflags.h"
#include "objects/lfst.h"
#include "objects/strings.h"
#include "objects/tp.h"
#include "platform/files.h"
#include "sim/event.h"
#include "wei_fix.h"

namespace {

using namespace dlgfix;

HWND gPressed = nullptr;
int gPresses = 0;
int gShowControl = 0;
std::wstring gShown;

/**
 * Presses OK in each real dialog as soon as it is up, touching nothing; a dialog shown again after a refusal
 * is cancelled, so that a refusal ends the run and shows in the recorded boxes.
 */
void CALLBACK PressOkAsOpened(HWND, UINT, UINT_PTR, DWORD) {
  HWND dlg = GetActiveDlg();
  if (!dlg || dlg == gPressed) return;
  gPressed = dlg;
  const int button = gPresses++ == 0 ? IDOK : IDCANCEL;
  if (gShowControl) {
    wchar_t t[300] = L"";
    GetDlgItemTextW(dlg, gShowControl, t, 300);
    gShown = t;
  }
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dlg, button));
}

class UntouchedFields : public WeiStoresTest {
 protected:
  void SetUp() override {
    WeiStoresTest::SetUp();
    LfstClear();
    StringClear();
    slot_.Take();
    GetDirPath(DIR_LOGS, logs_, FILE_PATH_MAX);
    flags_ = GetEventFlags();
  }
  void TearDown() override {
    SetEventFlags(flags_);
    SetDirPath(DIR_LOGS, logs_);
    ClearNetPwForm();
    SetNetPwFlag(0);
    ClearNetPwEntered();
    slot_.Restore();
    StringClear();
    LfstClear();
    ClearModified();
    WeiStoresTest::TearDown();
  }
  /** Runs the opening on the real dialogs with every one pressed OK as it opened. */
  static void RunUntouched(const std::function<void()>& open) {
    SetOptDlgRunner(nullptr);
    gPressed = nullptr;
    gPresses = 0;
    gShown.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, PressOkAsOpened);
    open();
    KillTimer(nullptr, timer);
    SetOptDlgRunner(DescRunner);
  }
  ActiveSlot slot_;
  wchar_t logs_[FILE_PATH_MAX] = L"";
  int flags_ = 0;
};

/** The Tp options as they come in and go out of the options dialog. */
struct TpOpt {
  uint32_t flags = 0x101 | TPF_SPEED, sigElem = 0;
  int aCount = 2, capacity = 5;
  int32_t wait = 0;
  WeekTime reset[6] = {0x7F030000};
  bool operator==(const TpOpt& o) const {
    return flags == o.flags && sigElem == o.sigElem && aCount == o.aCount && capacity == o.capacity &&
           wait == o.wait && memcmp(reset, o.reset, sizeof reset) == 0;
  }
};

/** A slow-speed spot made by its dialog, then given one speed (thousandths) for all 30 entries. */
void SpotWithSpeed(int32_t speed) {
  gDescScript = [](int n, DlgDesc* d) {
    if (n > 0) return 1;
    wcscpy(EditBuf(d, 140), L"30");
    return 2;
  };
  EditLfst(3, 8, 0, 176);
  int len = 0;
  uint32_t dirs = 0;
  const int flags = GetLfst(3, 8, 0, &len, nullptr, nullptr, &dirs);
  ASSERT_GE(flags, 0);
  int32_t tab[LFST_CATS];
  for (int32_t& v : tab) v = speed;
  ASSERT_EQ(SetLfst(3, 8, 0, 0, nullptr, GetLfstKind(3, 8, 0, 1), dirs, (uint32_t)flags & ~LFSTF_SINGLE, tab, tab, tab),
            0);
}

TEST_F(UntouchedFields, OkGivesBackTheStoredValues) {
  TpOpt tp;
  int32_t spot[3][LFST_CATS] = {};
  StringCell cell{};
  std::wstring folder;
  // A class-marked colour (bit 29), which no radio shows: the radios show it as a colour.
  const uint32_t marked = 0x20000010;
  struct Case {
    const char* what;
    int control;          // a field whose text is recorded as the dialog opens (0: none)
    const wchar_t* shows;  // what it shows
    std::function<void()> store, open, check;
  } cases[] = {
      {"Tp wait past the field's range", 148, L"1500", [&] { tp = TpOpt(), tp.wait = 1500000; },
       [&] {
         TpOpt t = tp;
         EXPECT_EQ(EditTpOptionen(&t.flags, &t.aCount, &t.capacity, &t.sigElem, &t.wait, t.reset), 0);
         EXPECT_TRUE(t == tp) << "wait " << t.wait << ", flags " << t.flags;
       },
       [] {}},
      {"Tp wait in thousandths", 148, L"12", [&] { tp = TpOpt(), tp.wait = 12500; },
       [&] {
         TpOpt t = tp;
         EXPECT_EQ(EditTpOptionen(&t.flags, &t.aCount, &t.capacity, &t.sigElem, &t.wait, t.reset), 0);
         EXPECT_TRUE(t == tp) << "wait " << t.wait;
       },
       [] {}},
      {"slow-speed spot of 12,500", 140, L"12",
       [&] {
         SpotWithSpeed(12500);
         GetLfstTab(3, 8, 0, spot);
       },
       [] { EditLfst(3, 8, 0, 176); },
       [&] {
         int32_t now[3][LFST_CATS] = {};
         GetLfstTab(3, 8, 0, now);
         EXPECT_EQ(memcmp(now, spot, sizeof now), 0) << now[0][0];
       }},
      {"slow-speed spot below 0", 140, L"0",
       [&] {
         SpotWithSpeed(-500);
         GetLfstTab(3, 8, 0, spot);
       },
       [] { EditLfst(3, 8, 0, 176); },
       [&] {
         int32_t now[3][LFST_CATS] = {};
         GetLfstTab(3, 8, 0, now);
         EXPECT_EQ(memcmp(now, spot, sizeof now), 0) << now[0][0];
       }},
      {"log folder at full length", 0, nullptr,
       [&] {
         // 258 typed characters and the backslash the store adds: the longest folder the dialog stores.
         std::wstring typed = L"C:\\" + std::wstring(255, L'f');
         ASSERT_EQ(SetDirPath(DIR_LOGS, typed.c_str()), 0);
         wchar_t f[FILE_PATH_MAX] = L"";
         ASSERT_EQ(GetDirPath(DIR_LOGS, f, FILE_PATH_MAX), 0);
         folder = f;
         ASSERT_EQ(folder.size(), 259u);
       },
       [] { CmdLogOpt(); },
       [&] {
         wchar_t f[FILE_PATH_MAX] = L"";
         GetDirPath(DIR_LOGS, f, FILE_PATH_MAX);
         EXPECT_EQ(std::wstring(f), folder);
       }},
      {"layout text in a class-marked colour", 0, nullptr,
       [&] {
         StringCell c{};
         wcscpy(c.ch, L"Gate");
         c.count = 4;
         c.style1 = marked, c.style2 = marked | STRING_STYLE_BIT30, c.style3 = marked;
         ASSERT_LE(SetStringCell(1, 1, 0, &c), SSET_CREATED);
         ASSERT_EQ(GetStringCell(1, 1, 0, &cell), 0);
       },
       [] { EditStringAt(1, 1, 0); },
       [&] {
         StringCell c{};
         ASSERT_EQ(GetStringCell(1, 1, 0, &c), 0);
         EXPECT_EQ(c.style1, cell.style1);
         EXPECT_EQ(c.style2, cell.style2);
         EXPECT_EQ(c.style3, cell.style3);
       }},
      {"event stop flags 3", 0, nullptr, [] { ASSERT_EQ(SetEventFlags(3), 0); }, [] { EventDlgA(0); },
       [] { EXPECT_EQ(GetEventFlags(), 3); }},
      {"event stop flags 7", 0, nullptr, [] { ASSERT_EQ(SetEventFlags(7), 0); }, [] { EventDlgA(0); },
       [] { EXPECT_EQ(GetEventFlags(), 7); }},
      {"layout password", 0, nullptr, [] { SetNetPwText(L"TRACK2DEPOT9"); }, [] { CmdNetPassword(); },
       [] {
         EXPECT_EQ(GetNetPwFlag(), 1);
         EXPECT_EQ(NetPwMatches(L"TRACK2DEPOT9"), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.store();
    ClearModified();
    gBoxes.clear();
    gShowControl = c.control;
    RunUntouched(c.open);
    EXPECT_EQ(gPresses, 1) << "shown again after a refusal";
    EXPECT_TRUE(gBoxes.empty()) << gBoxes.size() << " boxes, the first " << (gBoxes.empty() ? 0 : gBoxes[0]);
    if (c.shows) {
      EXPECT_EQ(gShown, c.shows);
    }
    c.check();
    EXPECT_FALSE(IsModified());
  }
  gShowControl = 0;
}

}  // namespace
