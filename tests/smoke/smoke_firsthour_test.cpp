// What a new user meets in the first hour, in the started program: signal pictures kept through New and
// Open, New's empty window while its scale dialog asks, a paste taken away again by deleting its region, and
// the picture of a vehicle replaced on load standing across its track. Read back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "files/netfile_fix.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/sig.h"
#include "sim/zug.h"
#include "sim/zugstep.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "views/paltab.h"
#include "views/statusbar.h"

namespace {

const COLORREF kCodeDigits = 0xE6E664;  // the colour of the code a missing picture shows in its place

/**
 * The program started with args in a folder of its own (made afresh before the test builds its layouts in
 * it), its windows kept above the other tests' windows, whose pixels share the screen; it ends as a user who
 * keeps nothing closes it, and its folder goes with it.
 */
struct Program : Session {
  Program(const wchar_t* folder, const std::wstring& args) : Session(folder, L"zorvsim.exe", args, true) {
    if (!main || !edit) return;
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(GetAncestor(edit, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ~Program() {
    if (pi.hProcess && main) CloseWithoutSaving(pi.dwProcessId, main);
    if (pi.hProcess) AnswerBoxesAndWait(pi);
    EmptyFolder(dir);
  }
  bool Ok() const { return main && edit; }
};

/** The folder of a test's program, made afresh with an options file of its own. */
std::wstring Folder(const wchar_t* name) {
  const std::wstring dir = ProgramDir() + name;
  FreshFolderWithOptions(dir);
  return dir;
}

/** Pixels of a window's client rectangle from the screen, row by row (0x00RRGGBB). */
struct Shot {
  int w = 0, h = 0;
  std::vector<COLORREF> px;
  COLORREF At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? px[(size_t)y * w + x] : 0xFFFFFFFF; }
};
Shot Take(HWND hwnd) {
  Shot s;
  s.px = ClientPixels(hwnd, &s.w, &s.h);
  return s;
}

bool Varied(const std::vector<COLORREF>& px) {
  return std::any_of(px.begin(), px.end(), [&](COLORREF v) { return v != px[0]; });
}

/**
 * Waits for a part of a window to show a picture that holds still (two readings alike), something drawn
 * in it, and when given other than other.
 */
std::vector<COLORREF> Settled(HWND hwnd, int x, int y, int w, int h, const std::vector<COLORREF>* other = nullptr) {
  std::vector<COLORREF> last, now;
  WaitFor([&] {
    const std::vector<uint32_t> px = ScreenRect(hwnd, x, y, w, h);
    now.assign(px.begin(), px.end());
    const bool done = !now.empty() && now == last && Varied(now) && (!other || now != *other);
    last = now;
    return done;
  });
  return now;
}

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

/** The box round every pixel of the shot that differs from its most common one; empty when none does. */
RECT DrawnBox(const Shot& s) {
  std::map<COLORREF, size_t> counts;
  COLORREF back = 0;
  size_t most = 0;
  for (COLORREF c : s.px)
    if (++counts[c] > most) most = counts[c], back = c;
  RECT r = {s.w, s.h, -1, -1};
  for (int y = 0; y < s.h; y++)
    for (int x = 0; x < s.w; x++)
      if (s.At(x, y) != back) r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x), std::max<LONG>(r.bottom, y)};
  return r;
}

TEST(FirstHour, NewShowsTheEmptyLayoutWhileItsScaleDialogAsks) {
  Folder(L"first_hour_new\\");
  Program p(L"first_hour_new\\", L"/Q /STOP");  // the demo, standing still
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(256, 0), 0);
  HWND scale = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    scale = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    if (!scale || !WaitAnswering(scale)) return false;
    if (Caption(scale).find(L"298") == std::wstring::npos) return true;
    PostMessageW(scale, WM_COMMAND, 120, 0);  // the event log's question goes on
    WaitGone(scale);
    return false;
  })) << "no scale dialog";
  // Out of the way of the pixels read: the window under it shows the new, empty layout now, while it asks.
  SetWindowPos(scale, nullptr, 4000, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT box = {};
  const bool empty = WaitFor([&] {
    box = DrawnBox(Take(p.edit));
    return box.right - box.left < 40 && box.bottom - box.top < 24;  // the cursor frame at most
  });
  EXPECT_TRUE(empty) << "the old layout still shows: drawn from " << box.left << "," << box.top << " to " << box.right
                     << "," << box.bottom;
  PostMessageW(scale, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitGone(scale));
}

//--- A paste taken away again

/** The body of a layout file after its general chunk (which holds the view, the cursor and the block mark). */
std::vector<unsigned char> AfterGeneralChunk(const std::wstring& path) {
  const std::vector<unsigned char> body = DecodeNetFile(path).body;
  static const char kNext[] = "NETZ";
  const auto at = std::search(body.begin(), body.end(), kNext, kNext + 4);
  return std::vector<unsigned char>(at, body.end());
}

/** Sends a key to a window as its press and release; done when this returns. */
void Key(HWND to, int vk, int times) {
  DWORD_PTR r;
  for (int i = 0; i < times; i++) {
    SendMessageTimeoutW(to, WM_KEYDOWN, (WPARAM)vk, 0, SMTO_NORMAL, kWaitMs, &r);
    SendMessageTimeoutW(to, WM_KEYUP, (WPARAM)vk, 0xC0000000, SMTO_NORMAL, kWaitMs, &r);
  }
}

TEST(FirstHour, APasteDeletedAgainLeavesTheLayoutAsItWas) {
  Folder(L"first_hour_paste\\");
  Program p(L"first_hour_paste\\", L"/Q /STOP");  // the demo, standing still
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  // The whole demo marked: the cursor from the layout's centre to its corners, each taken as a corner.
  Key(p.edit, VK_LEFT, 5), Key(p.edit, VK_UP, 9);
  p.Command(p.main, 506);
  Key(p.edit, VK_RIGHT, 10), Key(p.edit, VK_DOWN, 17);
  p.Command(p.main, 507);
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, L"before.nt3");
  p.Command(p.main, 322);  // copy
  // Paste beside it, through the paste dialog; its notes (the depot track and the train it has already) take OK.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(323, 0), 0);
  HWND dlg = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    dlg = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true);
    return dlg && GetDlgItem(dlg, 140) && WaitAnswering(dlg);
  })) << "no paste dialog";
  SetDlgItemTextW(dlg, 140, L"32780");
  SetDlgItemTextW(dlg, 141, L"32759");
  PostMessageW(dlg, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitGone(dlg));
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(p.pi.dwProcessId, p.main, -1, &boxes);
  ASSERT_TRUE(WaitFor([&] { return Caption(p.main).find(L"(changed)") != std::wstring::npos; })) << "nothing pasted";
  // Delete the region it covered (the block mark now frames it), answering the question Yes.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(324, 0), 0);
  HWND ask = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (ask = FindWindowOf(p.pi.dwProcessId, L"#32770", 0, true)) && WaitAnswering(ask); }));
  PostMessageW(ask, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(WaitGone(ask));
  boxes.clear();
  CommandAnsweringBoxes(p.pi.dwProcessId, p.main, -1, &boxes);
  EXPECT_TRUE(boxes.empty()) << "the delete was refused";
  FileThroughTheMenu(p.pi.dwProcessId, p.main, 259, L"after.nt3");
  // Every record and cell as before the paste (the general chunk holds the block mark, which now frames
  // the empty region).
  const std::vector<unsigned char> was = AfterGeneralChunk(p.dir + L"before.nt3");
  EXPECT_FALSE(was.empty());
  EXPECT_TRUE(AfterGeneralChunk(p.dir + L"after.nt3") == was) << "something of the paste stays";
}

//--- A vehicle replaced on load

// Two vehicles of a set no installation has: the load puts the placeholder of their length in their place.
const uint32_t kMissingVehicle = 0x7FF01;

/** A two-cell train standing on a straight track through the raster's top left, across or down the view. */
void PlaceholderTrain(bool down) {
  const CellCode straight = down ? 0x0001 : 0x0000;
  for (int i = 0; i <= 9; i++) SetNetz(down ? 3 : i, down ? i : 3, 0, straight);
  ASSERT_EQ(AddLin(L"1", 0, 0), 0);
  const int head = 6;
  ZugRec* t = AllocZug(2, 2, down ? 3 : head, down ? head : 3, 0);
  ASSERT_NE(t, nullptr);
  t->homeLine = t->curLine = (uint32_t)FindLinByName(L"1");
  t->number = 1;
  t->flags = 0;  // on the track, not in a depot
  t->maxSpeed = 60000, t->accel = 40, t->brake = 50, t->dwellMin = t->dwellMax = 10;
  t->category = t->homeCategory = 1, t->kind = t->homeKind = 1, t->trackSystems = 1;
  (down ? t->dirY : t->dirX) = 1;
  ZugCell* c = ZugCells(t);
  for (int i = 0; i <= 2; i++) c[i].x = down ? 3 : head - i, c[i].y = down ? head - i : 3, c[i].z = 0;
  c[0].saved = c[1].saved = straight;
  for (int i = 0; i < 2; i++) t->vehicles[i] = ZugFzg{kMissingVehicle, 0, 32};
  t->length = 64;
  CalcZugSteps(t);
  CalcZugTarget(t);
  ASSERT_EQ(InsertZug(t), 0);
  SetZugCount(1);
}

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

}  // namespace
