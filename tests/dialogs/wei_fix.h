// What the switch dialog tests share: the option dialogs' fixture with empty switch, Rp point, depot,
// installation and line stores, emptied again at the end.
#pragma once
#include "dlg_fix.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"

namespace dlgfix {

class WeiStoresTest : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    WeiInit();
    ASSERT_EQ(LinInit(), 1);
    Empty();
  }
  void TearDown() override {
    Empty();
    NetzClear();
    OptDlgTest::TearDown();
  }
  static void Empty() {
    WeiClear();
    RpClear();
    DepClear();
    SigClear();
    LinClear();
  }
};

}  // namespace dlgfix
