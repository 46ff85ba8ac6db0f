// What users met in the started program: a dwell or split position typed with a letter, a paint stroke whose
// pointer left the graphic editor's view over its scroll bar, an arrow key in the About box's ticker, the note of a
// data file the autosave cannot embed, and a train whose way breaks off where the track only looks joined.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "files/addf.h"
#include "files/datafiles.h"
#include "smoke/smoke_eventlist.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const CellCode kWE = 0x0000, kNS = 0x0001;
const uint32_t kVehicle = 0x18701;

/** A control's rectangle in its dialog's client coordinates. */
RECT ControlRect(HWND dlg, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dlg, id), &r);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

// The edit-train dialog of the demo's train made a goods train (its dwell may be out of range, then 1): a dwell of
// "20s" is refused with its message, not taken as 1. The new-train dialog refuses a split position of "2x" (out of
// range alone would give 0).
TEST(R79Fields, ADwellOrSplitWithALetterIsRefused) {
  Folder(L"r79_fields\\");
  Program p(L"r79_fields\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  HWND edit = EditTrain(p, L"1");
  ASSERT_NE(edit, nullptr) << "no edit-train dialog";
  SendMessageW(GetDlgItem(edit, 404), BM_CLICK, 0, 0);  // current kind: goods train
  SetDlgItemTextW(edit, 170, L"20s");
  PostMessageW(edit, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(edit, IDOK));
  HWND box = BoxNumbered(pid, L"437");
  ASSERT_NE(box, nullptr) << "the dwell is taken without a word";
  WriteReviewPicture(GetDesktopWindow(), L"r79_dwell_20s.bmp");
  ASSERT_TRUE(Press(box, IDOK));
  edit = DialogWith(pid, 127);
  ASSERT_NE(edit, nullptr) << "the dialog does not come again";
  ASSERT_TRUE(Press(edit, IDCANCEL));  // the train unchanged; its composition stays for the new train

  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(368, 0), 0);
  HWND neu = DialogWith(pid, 121);
  ASSERT_NE(neu, nullptr) << "no new-train dialog";
  SetDlgItemTextW(neu, 170, L"20");  // the fields keep what was typed last
  SetDlgItemTextW(neu, 172, L"2x");
  PostMessageW(neu, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(neu, IDOK));
  box = BoxNumbered(pid, L"449");
  ASSERT_NE(box, nullptr) << "the split position is taken without a word";
  ASSERT_TRUE(Press(box, IDOK));
  neu = DialogWith(pid, 121);
  ASSERT_NE(neu, nullptr);
  ASSERT_TRUE(Press(neu, IDCANCEL));
}

// The graphic editor of a track cell: the user presses the left button at the symbol view's right edge, leaves the
// view over its scroll bar, runs down along the bar and comes back into the view lower down with the button still
// held. Two blocks are painted, where the pointer was in the view, and no line along the edge where it never went.
TEST(R79GraphicEditor, AStrokeEndsWhereThePointerLeavesTheViewOverItsScrollBar) {
  SaveLayout(Folder(L"r79_stroke\\"), L"stroke.nt3", [] {
    for (int x = 0; x <= 5; x++) SetNetz(x, 0, 0, kWE);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r79_stroke\\", L"stroke.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(497, 0), 0);  // the cell graphic at the cursor, a track
  HWND dlg = DialogWith(p.pi.dwProcessId, 282);
  ASSERT_NE(dlg, nullptr) << "the graphic editor does not open";
  SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_TRUE(Foreground(dlg));
  const RECT v = ControlRect(dlg, 282), bar = ControlRect(dlg, 292);
  ASSERT_GT(bar.left, v.right - 1) << "the scroll bar is not right of the view";
  const int w = v.right - v.left, h = v.bottom - v.top;
  const auto view = [&] { return ScreenRect(dlg, v.left, v.top, w, h); };
  const auto heldStill = [&](const std::vector<uint32_t>& from) {
    std::vector<uint32_t> last, now;
    WaitFor([&] {
      now = view();
      const bool done = !now.empty() && now == last && now != from;
      last = now;
      return done;
    });
    return now;
  };
  const uint32_t kWhite = 0xFFFFFF;  // the left colour at program start
  const std::vector<uint32_t> before = heldStill({});
  const size_t white0 = CountOf(before, kWhite);
  const int x = v.right - 6, barX = (bar.left + bar.right) / 2;  // the last grid column (the frame takes 2)
  MouseTo(dlg, x, v.top + 40);
  LeftButton(true);
  const std::vector<uint32_t> pressed = heldStill(before);
  const size_t block = CountOf(pressed, kWhite) - white0;
  ASSERT_GT(block, 0u) << "the press at the view's edge paints nothing";
  // Along the bar; each move reaches the program before the next (a key between them keeps the two apart).
  for (int y : {v.top + 60, v.top + 120, v.top + 180}) {
    MouseTo(dlg, barX, y);
    Key(VK_F24);
  }
  MouseTo(dlg, x, v.top + 200);
  const std::vector<uint32_t> back = heldStill(pressed);
  LeftButton(false);
  WriteReviewPicture(dlg, L"r79_stroke_over_the_bar.bmp");
  const size_t painted = CountOf(back, kWhite) - white0;
  EXPECT_EQ(painted, 2 * block) << "painted beyond the two blocks: a line along the edge";
  // Closed without keeping the picture.
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  WaitFor([&] {
    if (!IsWindow(dlg)) return true;
    HWND b = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    if (b && b != dlg && WaitAnswering(b)) Press(b, IDNO);
    return false;
  });
}

// Ctrl+F11 turns the About box into a ticker, which holds the mouse; Down, one of the keys the program hands a dialog
// as a spin step, stops it as every other key does, and the box shows a title picture again.
TEST(R79About, AnArrowKeyStopsTheTicker) {
  Folder(L"r79_about\\");
  Program p(L"r79_about\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(416, 0), 0);
  HWND about = DialogWith(p.pi.dwProcessId, 281);
  ASSERT_NE(about, nullptr) << "no About box";
  ASSERT_TRUE(Foreground(about));
  const RECT pic = ControlRect(about, 281);
  const auto picture = [&] { return ScreenRect(about, pic.left, pic.top, pic.right - pic.left, pic.bottom - pic.top); };
  const std::vector<uint32_t> shown = picture();
  Key(VK_CONTROL, true, false);
  Key(VK_F11);
  Key(VK_CONTROL, false, true);
  ASSERT_TRUE(WaitFor([&] { return CaptureOf(about) == about; })) << "Ctrl+F11 does not start the ticker";
  ASSERT_TRUE(WaitFor([&] { return picture() != shown; })) << "the ticker does not move";
  WriteReviewPicture(GetDesktopWindow(), L"r79_about_ticker.bmp");
  Key(VK_DOWN);
  EXPECT_TRUE(WaitFor([&] { return CaptureOf(about) != about; })) << "Down does not stop the ticker";
  // The box shows a title picture again, one drawn at random as at every showing (not always the first one): it
  // stands still, which the ticker never does.
  std::vector<uint32_t> last = picture();
  DWORD since = GetTickCount();
  EXPECT_TRUE(WaitFor([&] {
    std::vector<uint32_t> now = picture();
    if (now != last) {
      last.swap(now);
      since = GetTickCount();
      return false;
    }
    return GetTickCount() - since >= 1000;
  })) << "the picture does not come back: the ticker goes on";
  WriteReviewPicture(GetDesktopWindow(), L"r79_about_stopped.bmp");
  EXPECT_TRUE(Press(about, IDOK));
}

// A layout that embeds its data files names a user bank that is not on disk, autosaved every 2 real seconds: the
// first autosave says that it skipped the bank (note 247); the later ones write the layout without a box, which
// would halt the running simulation at every interval.
TEST(R79Autosave, TheSkippedBankIsToldOnce) {
  const std::wstring dir = ProgramDir() + L"r79_autosave\\";
  FreshFolderWithOptions(dir);
  const std::string ini = "[ZORV_387]\r\nAutoSpNtDiff=2\r\nAutoSpNtOpt=iu\r\n";
  WriteFileBytes(dir + L"zorv.ini", std::vector<unsigned char>(ini.begin(), ini.end()));
  SaveLayout(
      dir, L"embed.nt3",
      [] {
        for (int x = 1; x <= 10; x++) SetNetz(x, 3, 0, kWE);
        NetEmbedFiles(1);
        SetUserSymFile(1, L"gone.uz1");
      },
      8);
  ASSERT_FALSE(HasFatalFailure());
  HandStarted p(dir, L"embed.nt3 /Q /STOP");
  ASSERT_NE(p.pi.hProcess, nullptr);
  // The load's own notes (the bank not found) take OK; the autosave's note is the one waited for.
  HWND note = BoxAnsweringOthers(p.pi.dwProcessId, [](HWND b) { return CaptionEndsWith(b, L"247"); });
  ASSERT_NE(note, nullptr) << "the autosave does not say it skipped the bank";
  WriteReviewPicture(GetDesktopWindow(), L"r79_autosave_247.bmp");
  ASSERT_TRUE(Press(note, IDOK));
  int saves = 0;
  const std::wstring box = BoxWhileWritten(p.pi.dwProcessId, dir + L"embed.nt3", 3, &saves);
  EXPECT_EQ(Narrow(box), "") << "a box came up at a later autosave";
  EXPECT_GE(saves, 3) << "the autosave does not write the layout again";
}

// A train runs east along a track whose cell (9, 3) holds a north-south piece: drawn beside the others it looks
// joined, but no way leads on into it. The event list holds the one entry (its caption counts it), and Go to puts
// the cursor on that cell, which the entry's help page names as the place to look.
TEST(R79NoWay, TheEventListLeadsToTheCellWhereTheWayBreaksOff) {
  SaveLayout(Folder(L"r79_noway\\"), L"noway.nt3", [] {
    for (int x = 0; x <= 14; x++) SetNetz(x, 3, 0, x == 9 ? kNS : kWE);
    AddTrain(1, 2, 3, 3, 0, 1, 0, kWE, kVehicle);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r79_noway\\", L"noway.nt3 /Q");
  ASSERT_TRUE(p.Ok());
  std::wstring caption;
  HWND list = EventListWith(p, 1, &caption);
  ASSERT_NE(list, nullptr) << "no event list of one entry; last caption " << Narrow(caption);
  WriteReviewPicture(GetDesktopWindow(), L"r79_noway_list.bmp");
  const std::vector<uint32_t> before = ClientNow(p.edit);
  ASSERT_TRUE(Press(list, IDOK));  // Go to
  EXPECT_TRUE(WaitFor([&] { return ClientNow(p.edit) != before; })) << "Go to does not move the cursor";
  HeldStill(p.edit);
  WriteReviewPicture(GetDesktopWindow(), L"r79_noway_goto.bmp");
}
