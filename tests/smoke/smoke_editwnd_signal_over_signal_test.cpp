// In the started program: a combined or a distant signal placed from the palette over a main signal that has a
// name and a delay, its installation the current one. The question of an overwritten element comes; No keeps
// the main signal whole, Yes puts the new element in its place without error 505, and the installation stays.
// Read back from the boxes, the element dialog and the installation list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/netz.h"
#include "network/sig.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "views/paltab.h"

namespace {

const int kRow = 4;
const CellCode kRailWE = 0x0000;
const int kMainRow = 24;  // the palette rows of main, combined and distant signals, with their commands
struct NewSignal {
  int row, command, type;
  int x;  // the cell of its main signal
  const wchar_t* installation;
} const kNew[] = {{26, 648, 3, 6, L"S1"}, {25, 647, 2, 12, L"S2"}};

/** The slot of a palette row whose signal of the type faces as the main signal code does; -1 none. */
int SlotOf(int row, int type, uint32_t facing) {
  const PaletteRow* r = BuiltinPaletteRow(0, row);
  for (int k = 0; r && k < PAL_KEYS; k++) {
    const uint32_t c = r->codes[k];
    if (c < 0x3200 && SigElemType((CellCode)c) == type && (c & 7) == (facing & 7)) return k;
  }
  return -1;
}

/** A main signal at (x, kRow) named name, delay 77 after a passing train, naming its own installation. */
void MainSignal(int x, uint32_t code, const wchar_t* name, const wchar_t* installation) {
  SetNetz(x, kRow, 0, (CellCode)code);
  SigAnlData a{};
  a.name = installation;
  a.max = a.threshold = 1;
  uint32_t anl = 0;
  ASSERT_EQ(SetSigAnl(0, &a, &anl), 0);
  ASSERT_EQ(NewSigElem(x, kRow, 0, 3, (CellCode)code), 0);
  const int32_t list = (int32_t)anl;
  SigElemData d{};
  d.name = name;
  d.type = 1;
  d.flags = SEF_DELAYED;
  d.delayA = 77;
  d.tokenCount = 1, d.tokens = &anl;
  d.listACount = 1, d.listA = &list;
  ASSERT_EQ(SetSigElemData(x, kRow, 0, &d), 0);
}

/** Edit > Go to the cell (x, kRow, 0). */
bool GoTo(const Program& p, int x) { return GoToCell(p, x, kRow); }

/** What the element dialog of the cell shows: caption, name and delay A; empty when it does not come. */
struct Shown {
  std::wstring caption, name, delay, box;
};
Shown ElementDialog(const Program& p, int x, const wchar_t* picture) {
  Shown s;
  if (!GoTo(p, x)) return s;
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(501, 0), 0);  // the properties of the cell at the cursor
  HWND first = nullptr;
  WaitFor([&] {
    first = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    return first && WaitAnswering(first);
  });
  if (!first) return s;
  // While new elements join automatically, the installation question comes first: "Edit the element".
  if (!GetDlgItem(first, 191)) {
    s.box = Caption(first);
    Press(first, IDOK);
    return s;
  }
  Press(first, 120);
  HWND dlg = DialogWith(p.pi.dwProcessId, 140);
  if (!dlg) return s;
  wchar_t text[64] = L"";
  s.caption = Caption(dlg);
  GetDlgItemTextW(dlg, 140, text, 64);
  s.name = text;
  GetDlgItemTextW(dlg, 170, text, 64);
  s.delay = text;
  WriteReviewPicture(dlg, picture);
  Press(dlg, IDCANCEL);
  return s;
}

std::wstring Trimmed(const std::wstring& s) {
  const size_t a = s.find_first_not_of(L' '), b = s.find_last_not_of(L' ');
  return a == std::wstring::npos ? L"" : s.substr(a, b - a + 1);
}

TEST(SignalOverSignal, TheOldElementOrTheNewOneStandsWhole) {
  const PaletteRow* mains = BuiltinPaletteRow(0, kMainRow);
  ASSERT_NE(mains, nullptr);
  uint32_t mainCode = CC_EMPTY;
  for (int k = 0; k < PAL_KEYS && mainCode == CC_EMPTY; k++)
    if (mains->codes[k] < 0x3200 && SigElemType((CellCode)mains->codes[k]) == 1) mainCode = mains->codes[k];
  ASSERT_NE(mainCode, (uint32_t)CC_EMPTY);

  // New signal elements join the current installation; the overwrite question is on.
  const std::wstring dir = ProgramDir() + L"signal_over_signal\\";
  const std::wstring ini = FreshFolderWithOptions(dir);
  const std::string options = "[ZORV_387]\r\nEdit_SigA=E\r\nWarnUeb=J\r\n";
  WriteFileBytes(ini, std::vector<unsigned char>(options.begin(), options.end()));
  SaveLayout(dir, L"signals.nt3", [&] {
    for (int x = 1; x <= 16; x++) SetNetz(x, kRow, 0, kRailWE);
    MainSignal(kNew[0].x, mainCode, L"SIGTWO", kNew[0].installation);
    MainSignal(kNew[1].x, mainCode, L"SIGTHREE", kNew[1].installation);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"signal_over_signal\\", L"signals.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());

  for (const NewSignal& n : kNew) {
    const std::string what = "type " + std::to_string(n.type);
    const int slot = SlotOf(n.row, n.type, mainCode);
    ASSERT_GE(slot, 0) << what;
    // The main signal's installation made the current one, as the user does through the cell's question: Yes
    // to stop joining the current one (another cell's), then Yes to join the element's.
    bool joined = false;
    for (int i = 0; i < 2 && !joined; i++) {
      ASSERT_TRUE(GoTo(p, n.x)) << what;
      PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(501, 0), 0);
      HWND current = DialogWith(p.pi.dwProcessId, 191);
      ASSERT_NE(current, nullptr) << what;
      joined = ChildTexts(current).find(n.installation) != std::wstring::npos;
      ASSERT_TRUE(Press(current, IDYES)) << what;
    }
    ASSERT_TRUE(joined) << what << ": the element's installation was never offered";

    p.Command(p.main, n.command);
    HWND ask = PlaceAskingBox(p, slot);
    ASSERT_NE(ask, nullptr) << what << ": no question before the element is replaced";
    EXPECT_TRUE(CaptionEndsWith(ask, L"528")) << what << ": " << Narrow(Caption(ask));
    WriteReviewPicture(ask, L"signal_over_signal_528.bmp");
    ASSERT_TRUE(Press(ask, IDNO)) << what;
    const Shown kept = ElementDialog(p, n.x, L"signal_over_signal_kept.bmp");
    EXPECT_EQ(Narrow(kept.box), "") << what;
    EXPECT_EQ(Narrow(kept.caption), "Signal element, type 1") << what;
    EXPECT_EQ(Narrow(kept.name), n.x == kNew[0].x ? "SIGTWO" : "SIGTHREE") << what;
    EXPECT_EQ(Narrow(Trimmed(kept.delay)), "77") << what;

    ASSERT_TRUE(GoTo(p, n.x)) << what;
    ask = PlaceAskingBox(p, slot);
    ASSERT_NE(ask, nullptr) << what;
    EXPECT_TRUE(CaptionEndsWith(ask, L"528")) << what << ": " << Narrow(Caption(ask));
    ASSERT_TRUE(Press(ask, IDYES)) << what;
    const Shown made = ElementDialog(p, n.x, L"signal_over_signal_new.bmp");
    EXPECT_EQ(Narrow(made.box), "") << what << ": a box instead of the element";
    EXPECT_EQ(Narrow(made.caption), "Signal element, type " + std::to_string(n.type)) << what;
    EXPECT_NE(Narrow(made.name), "") << what;
    EXPECT_EQ(made.name.find(L"SIG"), std::wstring::npos) << what << ": a fresh element has its own name";
  }

  // Both installations stay: the list counts two.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(425, 0), 0);
  HWND list = DialogWith(p.pi.dwProcessId, 590);
  ASSERT_NE(list, nullptr);
  WriteReviewPicture(list, L"signal_over_signal_installations.bmp");
  EXPECT_EQ(Narrow(Caption(list)), "Signal installations (count=2)");
  Press(list, IDCANCEL);
}

}  // namespace
