/** @file block_fixture.h What the block tests share: a main window of their own, the message boxes recorded, no progress box. */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "files/netfile_fix.h"
#include "network/modules.h"
#include "platform/msgbox.h"
#include "ui/infobox.h"
#include "shell/startup.h"
#include "ui/wndslots.h"

/** The numbers of the message boxes a block test showed. */
inline std::vector<int> gBoxes;
inline int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gBoxes.push_back(helpId - 50000);
  return MSG_OK;
}

class BlockFixture : public ::testing::Test {
 protected:
  // No progress box opens (three are open, the most that nest): closing one under the test display
  // waits for the focus to come back to a main window that is never shown.
  static void SetUpTestSuite() {
    while (InfoBoxLevel() < INFOBOX_MAX_LEVELS - 1 && InfoBoxOpen(L"", L"block tests", 0, 0) >= 0) {
    }
  }
  static void TearDownTestSuite() {
    while (InfoBoxLevel() >= 0) InfoBoxClose();
  }
  void SetUp() override {
    saved_ = hMainWnd;
    hMainWnd = NuCreateWindowEx(0, L"STATIC", L"main", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hMainWnd, nullptr);
    gBoxes.clear();
    SetMsgBoxHooks(RecordBox, nullptr);
    NewLayout();
  }
  void TearDown() override {
    InstallLayerHooks();
    ModSetProcs(nullptr);
    NuDestroyWindow(hMainWnd);
    hMainWnd = saved_;
    NewLayout();
  }
  HWND saved_ = nullptr;
};
