// The trains' display switched off in the started program: a save keeps the track under every train, and the
// window shows that track where the train stands. Read back from the files and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "files/netfile_fix.h"
#include "platform/text.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** The demo running in a folder of its own, its windows above the others; closed keeping nothing. */
struct Program : Session {
  explicit Program(const wchar_t* folder) : Session(folder, L"zorvsim.exe", L"/Q") {
    if (!main || !edit) return;
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(GetAncestor(edit, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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

/** The distance the followed train has run, as the edit window's caption gives it; 0 when none is followed. */
double Distance(HWND edit) {
  const std::wstring key = std::wstring(GetText(16008)) + L"=", c = Caption(edit);
  const size_t at = c.find(key);
  return at == std::wstring::npos ? 0 : _wtof(c.substr(at + key.size()).c_str());
}

/** Ctrl+D as the user presses it in the edit window: the trains' display on or off. */
void CtrlD(HWND edit) {
  HWND top = GetAncestor(edit, GA_ROOT);
  ASSERT_TRUE(WaitFor([&] {
    if (GetForegroundWindow() == top) return true;
    SetForegroundWindow(top);
    return false;
  }, 10000)) << "the edit window does not come to the front";
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event('D', 0, 0, 0);
  keybd_event('D', 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
}

/** The client picture once it holds still (two readings alike). */
std::vector<COLORREF> Still(HWND hwnd, int* w, int* h) {
  std::vector<COLORREF> last, now;
  WaitFor([&] {
    now = ClientPixels(hwnd, w, h);
    const bool same = !now.empty() && now == last;
    last = now;
    return same;
  });
  return now;
}

/** The most common colour of a picture: the background. */
COLORREF Background(const std::vector<COLORREF>& px) {
  std::map<COLORREF, size_t> n;
  for (COLORREF c : px) n[c]++;
  return std::max_element(n.begin(), n.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
}

}  // namespace

// The user's report: with the display off every save lost the track under the train, and the window showed
// nothing there either.
TEST(TrackUnderTrains, TheDisplayOffKeepsTheTrackInTheFileAndOnTheScreen) {
  Program p(L"track_under_trains\\");
  ASSERT_TRUE(p.main && p.edit);
  const DWORD pid = p.pi.dwProcessId;
  // The demo's train out on its loop (followed until it has left its depot), then the simulation stopped.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(378, 0), 0);
  ASSERT_TRUE(WaitFor([&] {
    if (HWND box = FindWindowOf(pid, L"#32770", 0, true)) PostMessageW(box, WM_COMMAND, IDOK, 0);
    return Distance(p.edit) >= 0.0625;
  }, 2 * kWaitMs)) << "the train does not leave its depot";
  p.Command(p.main, 384);  // stop
  p.Command(p.main, 378);  // follow no more
  int w = 0, h = 0;
  const std::vector<COLORREF> shown = Still(p.edit, &w, &h);
  WriteReviewPicture(GetAncestor(p.edit, GA_ROOT), L"track_under_trains_on.bmp");
  FileThroughTheMenu(pid, p.main, 259, L"a.nt3");

  CtrlD(p.edit);
  int w2 = 0, h2 = 0;
  std::vector<COLORREF> hidden;
  ASSERT_TRUE(WaitFor([&] { return (hidden = Still(p.edit, &w2, &h2)) != shown; })) << "Ctrl+D changed nothing shown";
  ASSERT_EQ(w2, w);
  WriteReviewPicture(GetAncestor(p.edit, GA_ROOT), L"track_under_trains_off.bmp");
  // Where the train was drawn the window shows its track now: of the pixels that changed, many are drawn
  // ones (the rails), not the empty background.
  const COLORREF bg = Background(hidden);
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
  CtrlD(p.edit);
  // Open: the event log's question, when the log holds entries, goes on (120); no other box may come.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(257, 0), 0);
  HWND open = FileDialogOf(pid);
  ASSERT_NE(open, nullptr) << "no file dialog";
  ASSERT_TRUE(TypeFileName(open, L"b.nt3"));
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pid, p.main, -1, &boxes);
  for (const std::wstring& c : boxes)
    if (c.size() < 3 || c.compare(c.size() - 3, 3, L"298") != 0)
      ADD_FAILURE() << "a box: " << std::string(c.begin(), c.end());
  ASSERT_TRUE(CaptionNames(p.main, L"b.nt3", kWaitMs));
  FileThroughTheMenu(pid, p.main, 259, L"c.nt3");
  EXPECT_TRUE(Records(p.dir + L"c.nt3") == a) << "the layout opened again lost something";
}
