// Number and weekday fields of the dialogs take what they hold whole: a number with text after it is no
// number and gets the field's message, as letters alone do; blanks around a number are fine.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/dlg_netz.h"
#include "dialogs/dlg_pos.h"
#include "dialogs/dlg_uhr.h"
#include "dialogs/dlg_zug.h"
#include "dialogs/weckzeit.h"
#include "dialogs/zugcmd.h"
#include "dialogs/zugtab.h"
#include "dlg_fix.h"
#include "network/edflags.h"
#include "network/lin.h"
#include "sim/uhr.h"
#include "sim/zug.h"

namespace {

using namespace dlgfix;

/** One field of a dialog typed in: what the dialog then shows. */
using Typed = std::function<void(const wchar_t* text)>;

/**
 * The command's dialog, answered OK once with the field holding the text (and the other fields as given),
 * every later opening (the dialog shown again after a refusal) cancelled.
 */
Typed Field(void (*command)(), int control, std::vector<std::pair<int, const wchar_t*>> others = {}) {
  return [=](const wchar_t* text) {
    gDescScript = [=](int n, DlgDesc* d) {
      if (n > 0) return 1;
      for (const auto& o : others) wcscpy(EditBuf(d, o.first), o.second);
      wcscpy(EditBuf(d, control), text);
      return 2;
    };
    command();
  };
}

class NumberFields : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    slot_.Take();
    GetUhrState(&clock_);
    running_ = SwapRunFlag(0);
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    ASSERT_EQ(AddLin(L"S1", 0, 0), 0);
    fields_ = *GetZugDlgFields();
  }
  void TearDown() override {
    *GetZugDlgFields() = fields_;
    LinClear();
    SetUhrState(&clock_);
    SwapRunFlag(running_);
    slot_.Restore();
    OptDlgTest::TearDown();
  }

  /** The edit-train check of an edited train of line S1 whose field is typed in (the others hold sound values). */
  static Typed TrainField(wchar_t* (*field)(ZugDlgFields&)) {
    return [field](const wchar_t* text) {
      wcscpy(field(SoundTrainFields(L"")), text);
      ZugRec r{};
      r.homeLine = r.curLine = (uint32_t)FindLinByName(L"S1");
      r.number = 7;
      r.cellCount = r.vehicleCount = 3;
      r.flags = ZF_IN_DEPOT;
      ZugDlgToRec(&r, 0);
    };
  }

  ActiveSlot slot_;
  UhrState clock_{};
  int running_ = 0;
  ZugDlgFields fields_{};
};

// Wrapped as plain functions for `Field`.
void TrainTable() { CmdZugTabelle(0); }
void FollowTrain() { CmdFollowZug(0); }

TEST_F(NumberFields, TextAfterANumberIsNoNumber) {
  const struct {
    const char* what;
    Typed type;
    const wchar_t* text;
    int box;  // the message shown, 0 for none
  } kCases[] = {
      {"go to x", Field(GotoPosCmd, 140, {{141, L"5"}, {142, L"0"}}), L"1x2", 371},
      {"go to x, letters", Field(GotoPosCmd, 140, {{141, L"5"}, {142, L"0"}}), L"x", 371},
      {"go to z", Field(GotoPosCmd, 142, {{140, L"5"}, {141, L"5"}}), L"-1-", 371},
      {"go to, blanks around", Field(GotoPosCmd, 140, {{141, L"5"}, {142, L"0"}}), L" 12 ", 0},
      {"layout scale", Field(EditNetzParam, 140), L"6x4", 338},
      {"grid spacing", Field(EditNetzParam, 145), L"16px", 338},
      {"clock speed", Field(EditUhrSpeed, 140), L"1x", 331},
      {"clock hour", Field(EditUhrzeit, 140, {{141, L"0"}, {142, L"0"}, {143, L""}}), L"1x", 341},
      {"clock minute", Field(EditUhrzeit, 141, {{140, L"8"}, {142, L"0"}}), L"3o", 343},
      {"clock weekday", Field(EditUhrzeit, 143, {{140, L"8"}, {141, L"0"}, {142, L"0"}}), L"Xyz", 819},
      {"alarm hour", Field(EditWeckzeit, 140, {{141, L"30"}}), L"7h", 341},
      {"train table weekday", Field(TrainTable, 142), L"Xyz", 819},
      {"train table, every day", Field(TrainTable, 142), L" ", 0},
      {"follow, number", Field(FollowTrain, 141, {{140, L"S1"}}), L"1x", 452},
      {"train number", TrainField([](ZugDlgFields& f) { return f.number; }), L"7a", 402},
      {"maximum speed", TrainField([](ZugDlgFields& f) { return f.maxSpeed; }), L"60.00abc0", 426},
      {"maximum speed, letters", TrainField([](ZugDlgFields& f) { return f.maxSpeed; }), L"fast", 426},
      {"maximum speed, blanks around", TrainField([](ZugDlgFields& f) { return f.maxSpeed; }), L" 60.5 ", 0},
      {"shortest dwell", TrainField([](ZugDlgFields& f) { return f.dwellMin; }), L"20s", 437},
  };
  for (const auto& c : kCases) {
    gBoxes.clear();
    gOpened.clear();
    c.type(c.text);
    EXPECT_EQ(gBoxes.empty() ? 0 : gBoxes[0], c.box) << c.what;
  }
}

}  // namespace
