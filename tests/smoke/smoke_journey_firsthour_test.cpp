// What a new user meets in the first hour, in the started program: signal pictures kept through New and
// Open, New's empty window while its scale dialog asks, a paste taken away again by deleting its region, a
// damaged text pasted, the picture of a vehicle replaced on load standing across its track, the switch
// question of manual control, the context menu of a train stopped at once, and the event list of trains that
// cannot go on. Read back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "files/netfile_fix.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/sig.h"
#include "platform/text.h"
#include "sim/zug.h"
#include "sim/zugstep.h"
#include "smoke/smoke_eventlist.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "views/paltab.h"
#include "views/statusbar.h"

namespace {

const COLORREF kCodeDigits = 0xE6E664;  // the colour of the code a missing picture shows in its place


bool Has(const std::vector<COLORREF>& px, COLORREF c) { return std::find(px.begin(), px.end(), c) != px.end(); }

//--- Signals through New and Open

// The palette rows of signal elements: main, distant and combined signals, level crossings, signal markers.
const struct {
  int command;
  int row;
} kSignalRows[] = {{614, 24}, {647, 25}, {648, 26}, {634, 27}, {630, 28}};

/** The palette's ten pictures (status field 0) as each signal row shows them, each row selected by its command. */
std::vector<std::vector<COLORREF>> SignalRows(const Program& p) {
  const RECT f = StatusFieldRect(0);
  std::vector<std::vector<COLORREF>> rows;
  p.Command(p.main, 609);  // the plain track row first, so that each row's picture is a new one
  std::vector<COLORREF> before = Settled(p.main, f.left, f.top, f.right - f.left, f.bottom - f.top);
  for (const auto& r : kSignalRows) {
    p.Command(p.main, r.command);
    rows.push_back(Settled(p.main, f.left, f.top, f.right - f.left, f.bottom - f.top, &before));
    before = rows.back();
  }
  return rows;
}

/** A cell of each code of the signal rows, a row of cells per palette row, three rows apart. */
struct SignalCell {
  int x, y;
  uint32_t code;
};
std::vector<SignalCell> SignalCells() {
  std::vector<SignalCell> cells;
  for (size_t r = 0; r < sizeof kSignalRows / sizeof kSignalRows[0]; r++)
    for (int k = 0; k < PAL_KEYS; k++) {
      const uint32_t code = BuiltinPaletteRow(0, kSignalRows[r].row)->codes[k];
      if (code != 0xC000) cells.push_back({2 + 2 * k, 3 + 3 * (int)r, code});
    }
  return cells;
}

TEST(FirstHour, SignalsKeepTheirPicturesThroughNewAndOpen) {
  SaveLayout(Folder(L"first_hour_signals\\"), L"signals.nt3", [] {
    for (const SignalCell& c : SignalCells()) {
      int lo = 0, hi = 0;
      ASSERT_NE(SigElemType((CellCode)c.code, &lo, &hi), 0) << std::hex << c.code;
      SetNetz(c.x, c.y, 0, (CellCode)c.code);
      ASSERT_EQ(NewSigElem(c.x, c.y, 0, lo, (CellCode)c.code), 0) << std::hex << c.code;
    }
  });
  ASSERT_FALSE(HasFatalFailure());
  // Without a layout at first: nothing has been loaded or made new yet.
  Program p(L"first_hour_signals\\", L"/N /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const std::vector<std::vector<COLORREF>> start = SignalRows(p);
  for (const auto& row : start) ASSERT_FALSE(Has(row, kCodeDigits)) << "a code number in the palette at the start";

  auto layoutShowsPictures = [&](const char* when) {
    for (const SignalCell& c : SignalCells()) {
      // The cell with the two rows its mast reaches into.
      const std::vector<COLORREF> px = Settled(p.edit, 32 * c.x, 16 * (c.y - 2), 32, 48);
      EXPECT_FALSE(Has(px, kCodeDigits)) << when << ": code " << c.code << " shows its number";
      EXPECT_TRUE(Varied(px)) << when << ": code " << c.code << " is not drawn";
    }
  };
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 257, L"signals.nt3");
  ASSERT_TRUE(CaptionNames(p.main, L"signals.nt3", kWaitMs)) << "the layout was not loaded";
  layoutShowsPictures("after Open");
  EXPECT_TRUE(SignalRows(p) == start) << "the palette's signals changed with Open";

  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(p.pi.dwProcessId, p.main, 256, &boxes);  // New; its scale dialog takes OK
  EXPECT_TRUE(SignalRows(p) == start) << "the palette's signals changed with New";
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 257, L"signals.nt3");
  ASSERT_TRUE(CaptionNames(p.main, L"signals.nt3", kWaitMs));
  layoutShowsPictures("after New and Open");
}

//--- New while its scale dialog asks

TEST(FirstHour, NewShowsTheEmptyLayoutWhileItsScaleDialogAsks) {
  Folder(L"first_hour_new\\");
  Program p(L"first_hour_new\\", L"/Q /STOP");  // the demo, standing still
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  NewShowsAnEmptyWindowWhileItsScaleDialogAsks(p);
}

//--- A paste taken away again

TEST(FirstHour, APasteDeletedAgainLeavesTheLayoutAsItWas) {
  Folder(L"first_hour_paste\\");
  Program p(L"first_hour_paste\\", L"/Q /STOP");  // the demo, standing still
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  MarkTheDemo(p);
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, L"before.nt3");
  p.Command(p.main, 322);  // copy
  // Its notes (the depot track and the train it has already) take OK.
  PasteBesideTheDemo(p);
  ASSERT_TRUE(WaitFor([&] { return Caption(p.main).find(L"(changed)") != std::wstring::npos; })) << "nothing pasted";
  // Delete the region it covered (the block mark now frames it), answering the question Yes.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(324, 0), 0);
  HWND ask = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (ask = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true)) && WaitAnswering(ask); }));
  PostMessageW(ask, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(WaitGone(ask));
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(p.pi.dwProcessId, p.main, -1, &boxes);
  EXPECT_TRUE(boxes.empty()) << "the delete was refused";
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, L"after.nt3");
  // Every record and cell as before the paste (the general chunk holds the block mark, which now frames
  // the empty region).
  const std::vector<unsigned char> was = AfterGeneralChunk(p.dir + L"before.nt3");
  EXPECT_FALSE(was.empty());
  EXPECT_TRUE(AfterGeneralChunk(p.dir + L"after.nt3") == was) << "something of the paste stays";
}

//--- A damaged text pasted

// A copied block whose depot track record holds a number its field cannot hold (flags of nine hexadecimal
// digits) is a damaged text: the paste is refused with its message and the layout keeps what it had.
TEST(FirstHour, ADamagedPastedTextIsRefusedAndChangesNothing) {
  Folder(L"first_hour_damaged\\");
  Program p(L"first_hour_damaged\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  MarkTheDemo(p);
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, L"before.nt3");
  p.Command(p.main, 322);  // copy
  std::wstring text = ClipboardText();
  const size_t record = text.find(L"DEP_A\r\n");
  ASSERT_NE(record, std::wstring::npos) << "no depot section copied";
  size_t field = record + 7;
  for (int i = 0; i < 6; i++) field = text.find(L',', field) + 1;  // the track's flags, the seventh field
  text.replace(field, text.find(L',', field) - field, L"fffffffff");
  ASSERT_TRUE(PutClipboardText(text));
  const std::vector<std::wstring> boxes = PasteBesideTheDemo(p);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].size() > 3 && boxes[0].compare(boxes[0].size() - 3, 3, L"564") == 0)
      << "not the damaged text's message: " << std::string(boxes[0].begin(), boxes[0].end());
  EXPECT_EQ(Caption(p.main).find(L"(changed)"), std::wstring::npos);
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, L"after.nt3");
  const std::vector<unsigned char> was = AfterGeneralChunk(p.dir + L"before.nt3");
  EXPECT_FALSE(was.empty());
  EXPECT_TRUE(AfterGeneralChunk(p.dir + L"after.nt3") == was) << "the refused paste left something";
}

//--- A vehicle replaced on load

/** Lowest and highest coordinate (x when across, y when down) of the pixels of a colour, within a band. */
struct Span {
  int lo = 1 << 30, hi = -1;
  void Add(int v) { lo = std::min(lo, v), hi = std::max(hi, v); }
  bool Any() const { return hi >= 0; }
  double Mid() const { return (lo + hi) / 2.0; }
};

TEST(FirstHour, AVehicleReplacedOnLoadStandsAcrossItsTrack) {
  // The placeholder's colours: green for a side view, blue or red for an end view; the rails of the track.
  const COLORREF kGreen = 0x00FF00, kBlue = 0x0000FF, kRed = 0xFF0000, kRail = 0xB8B8C4;
  for (bool down : {false, true}) {
    SCOPED_TRACE(down ? "vertical track" : "horizontal track");
    const wchar_t* folder = down ? L"first_hour_down\\" : L"first_hour_across\\";
    SaveLayout(Folder(folder), L"placeholder.nt3", [&] { PlaceholderTrain(down); });
    ASSERT_FALSE(HasFatalFailure());
    Program p(folder, L"placeholder.nt3 /Q /STOP");
    ASSERT_TRUE(p.Ok());
    const struct {
      int command, zoom;
    } kZooms[] = {{348, 1}, {346, 4}};  // View > Cells 1:1 and 4:1
    for (const auto& z : kZooms) {
      SCOPED_TRACE(z.zoom);
      p.Command(p.edit, z.command);
      Span body, rails;
      Shot s;
      WaitFor([&] {
        s = Take(p.edit);
        body = Span();
        for (int y = 0; y < s.h; y++)
          for (int x = 0; x < s.w; x++) {
            const COLORREF c = s.At(x, y);
            if (c == kGreen || c == kBlue || c == kRed) body.Add(down ? x : y);
          }
        // The side placeholder spans its two cells; the end one its eight columns (at zoom 4, 32 of them).
        return body.Any() && body.hi - body.lo + 1 >= 7 * z.zoom;
      });
      ASSERT_TRUE(body.Any()) << "no placeholder shows";
      // The rails of the track's first cell, which no vehicle covers.
      const int cell0 = 0, across = down ? 16 * z.zoom : 32 * z.zoom;
      for (int a = 0; a < across; a++)
        for (int b = 0; b < (down ? 32 : 16) * z.zoom; b++) {
          const int x = down ? 3 * 32 * z.zoom + b : cell0 + a, y = down ? cell0 + a : 3 * 16 * z.zoom + b;
          if (s.At(x, y) == kRail) rails.Add(down ? x : y);
        }
      ASSERT_TRUE(rails.Any()) << "no rails found";
      EXPECT_NEAR(body.Mid(), rails.Mid(), z.zoom)
          << "placeholder from " << body.lo << " to " << body.hi << ", rails from " << rails.lo << " to " << rails.hi;
    }
  }
}

//--- The demo's train under manual control, stopped at once, and trains that cannot go on

// Following the demo's train with manual control, the question at its facing switch shows the switch and a
// picture of each branch (the switch's track with a tick at that branch's end), none for a third branch it
// has not; the choice is taken.
TEST(FirstHour, SwitchQuestionShowsTheSwitchAndEachBranch) {
  Folder(L"first_hour_ask\\");
  Program p(L"first_hour_ask\\", L"/Q");  // the demo, its train running
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(FollowOutOfTheDepot(p)) << "the train does not leave its depot";
  HWND follow = FollowDialogDrivenByHand(p);
  ASSERT_NE(follow, nullptr) << "no follow dialog";
  ASSERT_TRUE(Press(follow, IDOK));

  HWND ask = DialogWith(pid, 125, 2 * kWaitMs);
  ASSERT_NE(ask, nullptr) << "the train never asked at its switch";
  EXPECT_EQ(Caption(ask), std::wstring(GetText(15020)));
  SetWindowPos(ask, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The pictures lie where the template leaves room for them, in dialog units: the switch three cells wide
  // at (10, 10), the branches 24 pixels square at (10, 56), (40, 56) and (70, 56). Button 120 is 62 x 14 units.
  const RECT b = ControlRect(ask, 120);
  const double ux = (b.right - b.left) / 62.0, uy = (b.bottom - b.top) / 14.0;
  const auto inside = [&](int x, int y, int w, int h) {  // two pixels in from each side
    const std::vector<uint32_t> px = ScreenRect(ask, int(x * ux + 0.5) + 2, int(y * uy + 0.5) + 2, w - 4, h - 4);
    return std::vector<COLORREF>(px.begin(), px.end());
  };
  std::vector<COLORREF> sw, branch[3];
  WaitFor([&] {
    sw = inside(10, 10, 96, 16);
    for (int i = 0; i < 3; i++) branch[i] = inside(10 + 30 * i, 56, 24, 24);
    return Varied(sw) && Varied(branch[0]) && Varied(branch[1]);
  });
  WriteReviewPicture(ask, L"switch_question.bmp");
  EXPECT_TRUE(Varied(sw)) << "no picture of the switch";
  EXPECT_TRUE(Varied(branch[0])) << "no picture of branch 1";
  EXPECT_TRUE(Varied(branch[1])) << "no picture of branch 2";
  EXPECT_NE(branch[0], branch[1]) << "the two branches show the same picture";
  EXPECT_FALSE(Varied(branch[2])) << "a picture of a third branch the switch has not";
  // End following: no more questions.
  ASSERT_TRUE(Press(ask, 123)) << "the choice was not taken";
}

// After "Stop train now" the context menu offers what it offers for a halted train, "Continue train", and
// choosing it lets the train run on.
TEST(FirstHour, AStoppedTrainGoesOnFromTheContextMenu) {
  Folder(L"first_hour_stop\\");
  Program p(L"first_hour_stop\\", L"/Q");  // the demo, its train running
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  SetCursorPos(0, 0);  // the mouse off every menu

  // Followed, the window's caption gives the distance it has run; wholly out of its depot it can be stopped at once.
  ASSERT_TRUE(FollowOutOfTheDepot(p.pi.dwProcessId, p.main, p.edit)) << "the train does not leave its depot";
  const auto distance = [&] { return Distance(p.edit); };
  const auto runs = [&] {
    const std::wstring from = distance();
    return WaitFor([&] { return distance() != from; });
  };

  // The context menu at the cursor as the menu key opens it, its picture once it is drawn: mostly the menu
  // colour, with its texts down to its last row, and the same before and after the menu's thread has answered a
  // message. (A busy machine may show a menu drawn down to the middle of a row for as long as two reads take: read
  // then, it would differ from the same menu read whole. The thread answers once it has drawn what it was drawing,
  // and waiting for messages puts that on the screen.)
  RECT r = {};
  const auto rgb = [](int index) {
    const COLORREF c = GetSysColor(index);
    return (COLORREF)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
  };
  const COLORREF menuColour = rgb(COLOR_MENU), textColour = rgb(COLOR_MENUTEXT);
  const auto menu = [&](std::vector<uint32_t>* px) {
    // Following it anew puts the cursor on its head (378 ends following, then follows again).
    p.Command(p.main, 378);
    p.Command(p.main, 378);
    PostMessageW(p.edit, WM_CONTEXTMENU, (WPARAM)p.edit, (LPARAM)-1);
    HWND m = FindWindowOf(pid, L"#32768", kWaitMs, true);
    if (!m) return m;
    GetClientRect(m, &r);
    const auto answered = [&] {
      DWORD_PTR res;
      SendMessageTimeoutW(m, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &res);
    };
    WaitFor([&] {
      answered();
      *px = ScreenRect(m, 0, 0, r.right, r.bottom);
      const size_t plain = std::count(px->begin(), px->end(), menuColour);
      // The last row's text: the band above the frame, as high as a row of the menu font.
      const int band = GetSystemMetrics(SM_CYMENU);
      const auto last = px->begin() + (ptrdiff_t)std::max(0, (int)r.bottom - band - 2) * r.right;
      if (plain <= px->size() / 2 || r.bottom <= band || !Has(std::vector<COLORREF>(last, px->end()), textColour))
        return false;
      answered();
      return *px == ScreenRect(m, 0, 0, r.right, r.bottom);
    });
    return m;
  };
  const auto close = [](HWND m) {
    PostMessageW(m, WM_KEYDOWN, VK_ESCAPE, 0);
    return WaitGone(m);
  };
  // The commands act on the train at the cursor, which a running train leaves: the clock is stopped (Alt+S, which
  // runs it again too) while they are given.
  const auto clock = [&] { p.Command(p.main, 384); };
  std::vector<uint32_t> running, halted, stopped;
  clock();
  HWND m = menu(&running);
  ASSERT_NE(m, nullptr) << "no context menu";
  ASSERT_TRUE(close(m));
  p.Command(p.main, 502);  // Halt train
  ASSERT_NE(m = menu(&halted), nullptr);
  ASSERT_TRUE(close(m));
  p.Command(p.main, 502);  // Continue train
  clock();
  ASSERT_TRUE(runs()) << "the halted train does not go on";
  clock();
  // "Stop train now" acts on the train at the cursor: the cursor is put on its head again and the command given
  // only once the menu there reads as the running train's, since on a busy machine following anew may place the
  // cursor a moment after the command that asked for it.
  bool onTrain = false;
  for (int i = 0; i < 20 && !onTrain; i++) {
    std::vector<uint32_t> again;
    ASSERT_NE(m = menu(&again), nullptr);
    onTrain = again == running;
    ASSERT_TRUE(close(m));
  }
  ASSERT_TRUE(onTrain) << "the cursor does not come back onto the train";
  p.Command(p.main, 503);  // Stop train now
  clock();
  ASSERT_NE(m = menu(&stopped), nullptr);
  ASSERT_EQ(running.size(), halted.size());
  EXPECT_NE(running, halted) << "Halt and Continue read alike";
  EXPECT_EQ(stopped, halted) << "the stopped train's menu is not the halted train's";
  WriteReviewPicture(m, L"context_menu_stopped.bmp");

  // The row that differs between a running and a halted train is the one to choose.
  int top = -1, bottom = -1;
  for (int y = 0; y < r.bottom; y++)
    for (int x = 0; x < r.right; x++)
      if (running[(size_t)y * r.right + x] != halted[(size_t)y * r.right + x]) {
        if (top < 0) top = y;
        bottom = y;
      }
  ASSERT_GE(top, 0);
  POINT at = {r.right / 2, (top + bottom) / 2};
  ClientToScreen(m, &at);
  const std::wstring standing = distance();
  // The mouse onto the row, which lights up, and a click.
  const auto row = [&] { return ScreenRect(m, 0, top, r.right, bottom - top + 1); };
  const std::vector<uint32_t> unlit = row();
  INPUT in[3] = {};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in[0].mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, in, sizeof(INPUT));
  ASSERT_TRUE(WaitFor([&] { return row() != unlit; })) << "the row does not light up under the mouse";
  SendInput(2, in + 1, sizeof(INPUT));
  ASSERT_TRUE(WaitGone(m)) << "the menu did not take the click";
  EXPECT_TRUE(WaitFor([&] { return distance() != standing; })) << "the stopped train does not go on";
}

/**
 * Four trains on flat track at level 0, each running onto a piece that leads it nowhere, placed as the palette
 * places it: elevated track going down (with its support in the level below), elevated track met at its upper
 * end, a pier of the scenery's elevated-track row in place of a track cell, and a tunnel portal going down
 * (with its support).
 */
void StandLayout() {
  const CellCode kWE = 0x0000, kNS = 0x0001;
  const struct {
    int y;
    CellCode piece, below;
  } kRows[] = {{2, 0x00DB, 0x00BA}, {6, 0x00DA, 0x00BB}, {10, 0xC514, CC_EMPTY}};
  uint32_t number = 1;
  for (const auto& r : kRows) {
    for (int x = 1; x <= 12; x++) SetNetz(x, r.y, 0, kWE);
    SetNetz(8, r.y, 0, r.piece);
    if (r.below != CC_EMPTY) SetNetz(8, r.y, -1, r.below);
    AddTrain(number++, 1, 3, r.y, 0, 1, 0, kWE, 0x18701);
  }
  for (int y = 1; y <= 14; y++) SetNetz(16, y, 0, kNS);
  SetNetz(16, 6, 0, 0x00D0);  // the portal, going down northwards
  SetNetz(16, 6, -1, 0x00B9);
  AddTrain(number, 1, 16, 12, 0, 0, -1, kNS, 0x18701);
}

// Trains running onto pieces that lead them nowhere stand there for good, and the event list tells each one.
TEST(FirstHour, TrainsThatCannotGoOnAreInTheEventList) {
  SaveLayout(Folder(L"first_hour_stand\\"), L"stand.nt3", StandLayout);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"first_hour_stand\\", L"stand.nt3 /Q");
  ASSERT_TRUE(p.Ok());
  // The event list (command 430) counts its entries in its caption; an empty list is a note instead.
  std::wstring caption;
  HWND list = EventListWith(p, 4, &caption);
  ASSERT_NE(list, nullptr) << "the event list reads \"" << std::string(caption.begin(), caption.end()) << "\"";
  WriteReviewPicture(list, L"event_list_stand.bmp");
  EXPECT_TRUE(Press(list, IDCANCEL));
}

}  // namespace
