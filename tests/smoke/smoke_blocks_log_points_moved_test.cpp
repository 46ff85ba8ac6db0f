// Log points moved with a block in the started program: the list of log points still shows every point, and the
// command to the next log point still reaches each of them. Read back from the list dialog and the cursor field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <utility>
#include <string>
#include <vector>

#include "files/netfile_fix.h"
#include "network/netz.h"
#include "objects/log.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "views/statusbar.h"

namespace {

void PutLog(int x, int y, const wchar_t* name) {
  wchar_t buf[LOG_NAME_MAX + 1];
  wcscpy(buf, name);
  ASSERT_EQ(SetLogPunkt(x, y, 0, 0, nullptr, 255, buf, LOGF_ENTER), 0);
}

// The cursor position as the main window's cursor field shows it, once it holds still.
std::vector<COLORREF> CursorField(const Program& p) {
  const RECT r = StatusFieldRect(23);
  return Settled(p.main, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The cells (x, y) of the log points in a saved layout, in the order of its chunk "LOGP".
std::vector<std::pair<int, int>> LogCells(const std::wstring& path) {
  const std::vector<unsigned char> b = DecodeNetFile(path).body;
  static const char kTag[] = "LOGP";
  size_t i = std::search(b.begin(), b.end(), kTag, kTag + 4) - b.begin();
  std::vector<std::pair<int, int>> cells;
  if (i + 12 > b.size()) return cells;
  const auto u16 = [&](size_t at) { return (int)(b[at] | b[at + 1] << 8); };
  const int count = u16(i + 4);
  i += 12;  // the tag, the count and the reserved word
  for (int k = 0; k < count && i + 15 < b.size(); k++) {
    cells.push_back({u16(i) | (int8_t)b[i + 2] << 16, u16(i + 3) | (int8_t)b[i + 5] << 16});
    i += 7 + 8;  // the position, directions and flags
    while (i + 1 < b.size() && u16(i) != 0) i += 2;
    i += 2;  // the name and its end
  }
  return cells;
}

}  // namespace

// Log points A at (5, 10), B at (1, 1) and C at (1, 5); the block of B and C is moved 20 rows down, past A. The
// list of log points then holds all three rows, and the next-log-point command visits three places in turn.
TEST(LogPointsMoved, ListAndWalkStillReachEveryPoint) {
  const std::wstring dir = Folder(L"r3_logmove\\");
  SaveLayout(dir, L"logs.nt3", [] {
    for (int x = 0; x <= 8; x++) SetNetz(x, 12, 0, 0x0000);
    PutLog(5, 10, L"A");
    PutLog(1, 1, L"B");
    PutLog(1, 5, L"C");
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r3_logmove\\", L"logs.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(Foreground(p.edit));

  // The block from the cursor's corner (0, 0) to (2, 6), as the user marks it with the two corner commands.
  p.Command(p.main, 506);
  KeyPresses(p.edit, VK_RIGHT, 2), KeyPresses(p.edit, VK_DOWN, 6);
  p.Command(p.main, 507);
  // Edit > Move block: 20 rows down.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(319, 0), 0);
  HWND move = DialogWith(pid, 141);
  ASSERT_NE(move, nullptr) << "no move dialog";
  SetDlgItemTextW(move, 140, L"0");
  SetDlgItemTextW(move, 141, L"20");
  SetDlgItemTextW(move, 142, L"+0");
  ASSERT_TRUE(Press(move, IDOK));
  // The move's question, answered Yes, and no box after it.
  HWND ask = DialogWith(pid, IDYES);
  ASSERT_NE(ask, nullptr) << "no question before the move";
  ASSERT_TRUE(Press(ask, IDYES));
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pid, p.main, -1, &boxes);
  for (const std::wstring& c : boxes) ADD_FAILURE() << "a box after the move: " << Narrow(c);

  // Lists > Log points: one row for each point.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(429, 0), 0);
  HWND list = DialogWith(pid, 590);
  ASSERT_NE(list, nullptr) << "no list of log points";
  WriteReviewPicture(list, L"r3_log_list_after_move.bmp");
  EXPECT_EQ(SendMessageW(GetDlgItem(list, 590), LB_GETCOUNT, 0, 0), 3) << "the list lost log points";
  ASSERT_TRUE(Press(list, IDCANCEL));

  // The next-log-point command: three places, then the first again.
  std::vector<std::vector<COLORREF>> seen;
  for (int i = 0; i < 4; i++) {
    const std::vector<COLORREF> before = CursorField(p);
    p.Command(p.main, 331);
    WaitFor([&] { return CursorField(p) != before; }, kWaitMs);
    seen.push_back(CursorField(p));
  }
  WriteScreenPicture(L"r3_log_walk_after_move.bmp");
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
  EXPECT_NE(seen[0], seen[2]) << "the walk goes round two of the three points";
  EXPECT_EQ(seen[3], seen[0]) << "the walk does not come back to its first point";

  // Saved, the points stand where the move put them, in position order.
  FileThroughTheMenu(pid, p.main, 259, L"moved.nt3");
  EXPECT_EQ(LogCells(p.dir + L"moved.nt3"), (std::vector<std::pair<int, int>>{{5, 10}, {1, 21}, {1, 25}}));
}
