// The trains' display switched off in the started program: a save keeps the track under every train, and the
// window shows that track where the train stands. Read back from the files and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "files/netfile_fix.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** The demo running in a folder of its own, its edit window above the others; closed keeping nothing. */
struct Program : Session {
  explicit Program(const wchar_t* folder) : Session(folder, L"zorvsim.exe", L"/Q") {
    if (edit) SetWindowPos(edit, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ~Program() {
    if (pi.hProcess && main) CloseWithoutSaving(pi.dwProcessId, main);
    if (pi.hProcess) AnswerBoxesAndWait(pi);
    EmptyFolder(dir);
  }
};

/** The records of a layout file: its decoded body from the raster on (the general chunk holds the session). */
std::vector<unsigned char> Records(const std::wstring& path) {
  const std::vector<unsigned char> body = DecodeNetFile(path).body;
  static const char kNext[] = "NETZ";
  return std::vector<unsigned char>(std::search(body.begin(), body.end(), kNext, kNext + 4), body.end());
}

/**
 * Ctrl+D as the user presses it in the edit window (the trains' display on or off), Ctrl held until the window
 * shows a picture other than was: the program reads Ctrl as held when it takes the key. The picture shown then.
 */
std::vector<uint32_t> CtrlD(HWND edit, const std::vector<uint32_t>& was) {
  std::vector<uint32_t> now;
  if (!Foreground(edit)) return now;
  Key(VK_CONTROL, true, false);
  Key('D');
  WaitFor([&] { return (now = StillPicture(edit)) != was; });
  Key(VK_CONTROL, false, true);
  return now;
}

/** The most common colour of a picture: the background. */
uint32_t Background(const std::vector<uint32_t>& px) {
  std::map<uint32_t, size_t> n;
  for (uint32_t c : px) n[c]++;
  return std::max_element(n.begin(), n.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
}

}  // namespace

// The user's report: with the display off every save lost the track under the train, and the window showed
// nothing there either.
TEST(TrackUnderTrains, TheDisplayOffKeepsTheTrackInTheFileAndOnTheScreen) {
  Program p(L"track_under_trains\\");
  ASSERT_TRUE(p.main && p.edit);
  const DWORD pid = p.pi.dwProcessId;
  // The demo's train out on its loop, then the simulation stopped and the train followed no more.
  ASSERT_TRUE(FollowOutOfTheDepot(pid, p.main, p.edit)) << "the train does not leave its depot";
  p.Command(p.main, 384);  // stop
  p.Command(p.main, 378);  // follow no more
  RECT rc;
  GetClientRect(p.edit, &rc);
  const std::vector<uint32_t> shown = StillPicture(p.edit);
  WriteReviewPixels(shown, rc.right, rc.bottom, L"track_under_trains_on.bmp");
  FileThroughTheMenu(pid, p.main, 259, L"a.nt3");

  const std::vector<uint32_t> hidden = CtrlD(p.edit, shown);
  ASSERT_TRUE(hidden != shown && hidden.size() == shown.size()) << "Ctrl+D changed nothing shown";
  WriteReviewPixels(hidden, rc.right, rc.bottom, L"track_under_trains_off.bmp");
  // Where the train was drawn the window shows its track now: of the pixels that changed, many are drawn
  // ones (the rails), not the empty background.
  const uint32_t bg = Background(hidden);
  int changed = 0, track = 0;
  for (size_t i = 0; i < hidden.size(); i++) {
    if (hidden[i] == shown[i]) continue;
    changed++;
    track += hidden[i] != bg;
  }
  EXPECT_GT(changed, 0);
  EXPECT_GE(track, 20) << "the train's cells are drawn empty: " << track << " of " << changed << " changed pixels";

  FileThroughTheMenu(pid, p.main, 259, L"b.nt3");
  const std::vector<unsigned char> a = Records(p.dir + L"a.nt3");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(Records(p.dir + L"b.nt3") == a) << "the save with the display off differs";

  // The display on again and b.nt3 opened: saved once more, every record is as at the start.
  EXPECT_TRUE(CtrlD(p.edit, hidden) == shown) << "the trains are not drawn again";
  // Open: the event log's question, when the log holds entries, goes on (120); no other box may come.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(257, 0), 0);
  HWND open = FileDialogOf(pid);
  ASSERT_NE(open, nullptr) << "no file dialog";
  ASSERT_TRUE(TypeFileName(open, L"b.nt3"));
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pid, p.main, -1, &boxes);
  for (const std::wstring& c : boxes)
    if (c.size() < 3 || c.compare(c.size() - 3, 3, L"298") != 0) ADD_FAILURE() << "a box: " << std::string(c.begin(), c.end());
  ASSERT_TRUE(CaptionNames(p.main, L"b.nt3", kWaitMs));
  FileThroughTheMenu(pid, p.main, 259, L"c.nt3");
  EXPECT_TRUE(Records(p.dir + L"c.nt3") == a) << "the layout opened again lost something";
}
