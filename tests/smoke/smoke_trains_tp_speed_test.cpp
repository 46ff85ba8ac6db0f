// A Tp point whose condition sets a maximum speed, typed into its dialog in the started program: the train it holds
// takes that speed, as the followed train's caption and its train dialog show.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

#include "objects/tp.h"
#include "platform/text.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const int kTpX = 12, kRow = 4;

/** A row of track running east with a Tp position on it, and train 1 of line 1 close before it, heading there. */
void TrainBeforeATp() {
  for (int x = 2; x <= 30; x++) SetNetz(x, kRow, 0, 0x0000);
  SetNetz(kTpX, kRow, 0, 154);  // a Tp symbol on west-east track
  TpDat d{};
  d.name = L"T1";
  d.form = 2;
  d.dirs = 0x0C;  // both ways along the row
  ASSERT_EQ(SetTpDat(kTpX, kRow, 0, &d), 0);
  AddTrain(1, 2, kTpX - 2, kRow, 0, 1, 0, 0x0000, 0x18701);
}

/** The value of "name=" in the followed train's caption, up to the next blank. */
std::wstring CaptionValue(HWND edit, int name) {
  const std::wstring key = std::wstring(L" ") + GetText(name) + L"=", c = Caption(edit);
  const size_t at = c.find(key);
  if (at == std::wstring::npos) return L"";
  const size_t from = at + key.size();
  return c.substr(from, c.find(L' ', from) - from);
}

}  // namespace

TEST(TpAction, TheHeldTrainTakesTheMaximumSpeedOfTheCondition) {
  SaveLayout(Folder(L"r61_tp\\"), L"tp.nt3", TrainBeforeATp);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r61_tp\\", L"tp.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;

  // Edit, Go to the Tp's cell; its properties; the condition typed as a user types it.
  HWND tp = PropertiesAt(p, kTpX, kRow, 403);
  ASSERT_NE(tp, nullptr) << "no Tp dialog";
  SetDlgItemTextW(tp, 141, L"1(V=25)");
  ASSERT_TRUE(Press(tp, IDOK)) << "the Tp dialog did not take the condition; shown: "
                               << Narrow(ChildTexts(FindWindowOf(pid, L"#32770", 0, true)));

  // Trains, Follow train 1; then the simulation runs until the Tp holds the train.
  ASSERT_TRUE(FollowTrain(p, L"1")) << "train 1 is not followed";
  p.Command(p.main, 384);  // Simulation, Start/Stop
  const std::wstring held = GetText(16010);
  ASSERT_TRUE(WaitFor([&] { return Caption(p.edit).find(held) != std::wstring::npos; }, 4 * kWaitMs))
      << "the Tp does not hold the train: " << Narrow(Caption(p.edit));
  EXPECT_EQ(CaptionValue(p.edit, 16005), L"25") << Narrow(Caption(p.edit));
  p.Command(p.main, 384);
  WriteScreenPicture(L"r61_tp_held.bmp");

  // Trains, Edit train 1: its maximum speed field.
  HWND train = EditTrain(p, L"1");
  ASSERT_NE(train, nullptr) << "no train dialog";
  wchar_t vmax[32] = L"";
  GetDlgItemTextW(train, 143, vmax, 32);
  EXPECT_EQ(_wtof(vmax), 25.0) << "maximum speed shown: " << Narrow(vmax);
  EXPECT_TRUE(Press(train, IDCANCEL));
}
