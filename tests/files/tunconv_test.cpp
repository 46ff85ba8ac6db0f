// The conversion of old layouts: tunnels on the ground level rebuilt below ground, failures listed on the clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/netfile_fix.h"
#include "files/tunconv.h"
#include "platform/clipbrd.h"
#include "platform/nu.h"
#include "ui/infobox.h"
#include "ui/wndslots.h"

namespace {

// Rail codes: a portal facing E (kind 219, direction 3), the ramp's upper end met from the W (kind 218),
// straight track, and the supports that belong under the two.
const CellCode kPortal = 0x10DB, kFarEnd = 0x10DA, kStraight = 0x1000;
const CellCode kDown = 0x10BA, kUp = 0x10BB, kBlock = 0x1001;

/** A tunnel of len cells on the ground level from (10, y) eastwards. */
void Tunnel(int y, int len) {
  SetNetz(10, y, 0, kPortal);
  for (int i = 1; i < len - 1; i++) SetNetz(10 + i, y, 0, kStraight);
  SetNetz(10 + len - 1, y, 0, kFarEnd);
}

/** The codes of a row from x 10 on at level z. */
std::vector<CellCode> Row(int y, int z, int len) {
  std::vector<CellCode> r;
  for (int i = 0; i < len; i++) r.push_back(GetNetz(10 + i, y, z));
  return r;
}

const CellCode E = CC_EMPTY;

class TunConv : public ::testing::Test {
 protected:
  void SetUp() override {
    NewLayout();
    saved_ = hMainWnd;
    hMainWnd = NuCreateWindowEx(0, L"STATIC", L"main", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hMainWnd, nullptr);
    StartCopy(1);
    PutCopyLine(L"kept");
    ASSERT_EQ(EndCopy(), 0);
  }
  void TearDown() override {
    ClearCopy(1);
    NuDestroyWindow(hMainWnd);
    hMainWnd = saved_;
    NewLayout();
  }
  static std::vector<std::wstring> ClipLines() {
    std::vector<std::wstring> out;
    if (StartPaste(nullptr, 0) != 1) return out;
    wchar_t buf[100];
    while (GetPasteLine(100, buf) == 0) out.push_back(buf);
    EndPaste();
    return out;
  }
  static int Convert() {
    UpdNetzExtent(0, 65535, 65535, 0);  // as the raster's reader leaves it
    int n = ConvertOldTunnels();
    InfoBoxClose();
    return n;
  }
  HWND saved_ = nullptr;
};

TEST_F(TunConv, NoPortalConvertsNothing) {
  EXPECT_EQ(Convert(), 0);  // an empty raster
  // Portals facing N, W, NW and NE start nothing.
  int y = 20;
  for (CellCode portal : {0x10D8, 0x10DA, 0x10DD, 0x10DF}) {
    Tunnel(y, 5);
    SetNetz(10, y, 0, portal);
    y += 2;
  }
  EXPECT_EQ(Convert(), 0);
  for (int r = 20; r < y; r += 2) EXPECT_EQ(Row(r, -1, 5), std::vector<CellCode>(5, E)) << r;
  EXPECT_EQ(ClipLines(), std::vector<std::wstring>{L"kept"});
}

TEST_F(TunConv, ShortTunnelTakesLevelMinusOne) {
  Tunnel(5, 5);
  EXPECT_EQ(Convert(), 0);
  EXPECT_EQ(Row(5, -1, 5), (std::vector<CellCode>{kDown, kStraight, kStraight, kStraight, kUp}));
  EXPECT_EQ(Row(5, 0, 5), (std::vector<CellCode>{kPortal, kStraight, kStraight, kStraight, kFarEnd}));
  EXPECT_EQ(Row(5, -2, 5), std::vector<CellCode>(5, E));
  EXPECT_EQ(ClipLines(), std::vector<std::wstring>{L"kept"});
}

TEST_F(TunConv, BlockedMiddleGoesDeeper) {
  Tunnel(5, 9);
  SetNetz(14, 5, -1, kBlock);
  EXPECT_EQ(Convert(), 0);
  EXPECT_EQ(Row(5, -1, 9), (std::vector<CellCode>{kDown, kPortal, E, E, kBlock, E, E, kFarEnd, kUp}));
  EXPECT_EQ(Row(5, -2, 9),
            (std::vector<CellCode>{E, kDown, kStraight, kStraight, kStraight, kStraight, kStraight, kUp, E}));
}

TEST_F(TunConv, FailuresAreListedOnTheClipboard) {
  // Blocked in the middle down to level -4: no depth; listed at the near end with the level it reached.
  Tunnel(5, 13);
  for (int z = -1; z >= -4; z--) SetNetz(16, 5, z, kBlock);
  // Blocked at the far end's level -1 cell: fails at once.
  Tunnel(7, 5);
  SetNetz(14, 7, -1, kBlock);
  EXPECT_EQ(Convert(), 2);
  EXPECT_EQ(ClipLines(), (std::vector<std::wstring>{L"10,7,-1", L"13,5,-4"}));  // shorter tunnels first
  EXPECT_EQ(Row(5, -4, 13)[0], E);  // nothing built
}

}  // namespace

namespace {

TEST_F(TunConv, TheGroundLevelFarEndTakesThePortalsFlag) {
  Tunnel(5, 5);
  SetNetz(10, 5, 0, kPortal | CC_FLAG);
  EXPECT_EQ(Convert(), 0);
  EXPECT_EQ(Row(5, 0, 5), (std::vector<CellCode>{kPortal | CC_FLAG, kStraight, kStraight, kStraight,
                                                 kFarEnd | CC_FLAG}));
  EXPECT_EQ(Row(5, -1, 5)[0], kDown);
}

}  // namespace
