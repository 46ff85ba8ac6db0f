// The started program runs a layout: a train below ground passes a graphic track symbol, climbs its
// graphic ramp into view and runs to the end of the track; a signal's installation is occupied by its
// schedule for a minute, and the signal (a level crossing) closes, blinking, and opens again. All of it is
// read back from the pixels the edit window shows on the screen. With the demo's train: the switch
// question of manual control, and the context menu of a train stopped at once.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "files/datafiles.h"
#include "files/genl.h"
#include "files/netfile.h"
#include "graphics/gzg_image.h"
#include "graphics/symfile.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/sig.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/text.h"
#include "ui/classes.h"
#include "ui/wndslots.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugstep.h"
#include "support/test_util.h"
#include "views/viewrec.h"

namespace {

// The layout, cells view at zoom 1 with its origin at (0, 0): a cell (x, y) is the client's pixels from
// (32 x, 16 y), 32 x 16 of them.
const int kRow = 8;                                    // the track's row
const uint32_t kStraight = 12801, kRampUp = 12802, kRampTop = 12803;  // graphic-symbol set 1, symbols 1..3
const int kSigX = 3, kSigY = 2;                        // the signal, above the track and clear of it
const CellCode kRailWE = 0x1000;

/** A graphic symbol's picture with its attribute list (direction mask, kind, in, out), as its set file holds it. */
std::vector<uint8_t> SymImage(const std::vector<std::array<uint32_t, 4>>& attrs, uint32_t colour) {
  GzgSpec s;
  s.flags = 0x200 | 0x10;
  for (const auto& a : attrs) s.attrs.push_back({a[0], a[1], a[2] | a[3] << 8});
  GzgPartSpec p{2, 0, 0, 32, 16, std::vector<uint32_t>(32 * 16, colour)};
  for (int x = 0; x < 32; x++) p.pixels[7 * 32 + x] = p.pixels[8 * 32 + x] = 0x202020;  // the rails
  s.parts.push_back(p);
  return BuildGzg(s);
}

/** While alive, a new layout of this process's own that is saved into dir as a layout of the tests. */
class TestLayout {
 public:
  explicit TestLayout(const std::wstring& dir) {
    GetDirPath(DIR_LAYOUTS, savedDir_, FILE_PATH_MAX);
    SetDirPath(DIR_LAYOUTS, dir.c_str());
    MemInit();
    EXPECT_EQ(NetzInit(), 0);
    LinInit();
    EXPECT_EQ(SigInit(), 0);
    ModClearAll();
    NewLayoutDefaults();
    EXPECT_EQ(AddLin(L"1", 0, 0), 0);
  }
  ~TestLayout() {
    ModClearAll();
    SetDirPath(DIR_LAYOUTS, savedDir_);
  }

  /**
   * A running train of line 1 with one vehicle of the shipped library a cell, its head at (x, y, z) and its
   * cells laid back from it against (dx, dy) over track of the code under.
   */
  static void AddTrain(uint32_t number, int cells, int x, int y, int z, int dx, int dy, CellCode under) {
    ZugRec* t = AllocZug(cells, cells, x, y, z);
    ASSERT_NE(t, nullptr);
    t->homeLine = t->curLine = (uint32_t)FindLinByName(L"1");
    t->number = number;
    t->flags = 0;  // running, not in a depot
    t->maxSpeed = 60000, t->speed = 30000, t->accel = 40, t->brake = 50, t->dwellMin = t->dwellMax = 10;
    t->category = t->homeCategory = 1, t->kind = t->homeKind = 1, t->trackSystems = 1;
    t->dirX = dx, t->dirY = dy;
    ZugCell* c = ZugCells(t);
    for (int i = 0; i <= cells; i++) {
      c[i].x = (uint32_t)(x - i * dx), c[i].y = (uint32_t)(y - i * dy), c[i].z = z;
      if (i < cells) c[i].saved = under;
    }
    for (int i = 0; i < cells; i++) t->vehicles[i] = ZugFzg{0x18701, 0, 32};
    t->length = 32u * (uint32_t)cells;
    CalcZugSteps(t);
    CalcZugTarget(t);
    ASSERT_EQ(InsertZug(t), 0);
    SetZugCount(GetZugCount() + 1);
  }

  /** Saves it as name, the first window on the top left corner of level 0, the clock at the given time and speed. */
  static void Save(const wchar_t* name, int hour, int minute, int second, int speed) {
    EditView* v = GetEditView(0);
    v->originX = v->originY = 0, v->cursorX = v->cursorY = 0, v->level = 0;
    UhrState u;
    GetUhrState(&u);
    u.weekday = 1, u.hour = hour, u.minute = minute, u.second = second, u.hundredths = 0, u.speed = speed;
    SetUhrState(&u);
    SetCurNetFileName(name);
    EXPECT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
  }

 private:
  wchar_t savedDir_[FILE_PATH_MAX];
};

/** Writes the layout "run.nt3" and its graphic-symbol set into dir. */
void BuildRunLayout(const std::wstring& dir) {
  const TestLayout layout(dir);

  // The graphic-symbol set: a straight piece (east and west), a ramp up going east and its upper end.
  ASSERT_EQ(SetGrSymFile(1, L"smokeset.uz1"), 0);
  const struct {
    uint32_t code;
    std::vector<std::array<uint32_t, 4>> attrs;
    uint32_t colour;
  } kSyms[] = {{kStraight, {{1, 0, 3, 3}, {1, 0, 2, 2}}, 0x40A040},
               {kRampUp, {{1, 3, 3, 3}}, 0xA04040},
               {kRampTop, {{1, 2, 3, 3}}, 0x4040A0}};
  for (const auto& s : kSyms) {
    wchar_t name[FILE_PATH_MAX];
    ASSERT_EQ(MakeSymGrafikName(s.code, 0, 1, 0, 1, name, 0), 1);
    const std::vector<uint8_t> image = SymImage(s.attrs, s.colour);
    WriteFileBytes(dir + name, std::vector<unsigned char>(image.begin(), image.end()));
  }

  // Level -1: rails, the straight symbol at x 5, rails, the ramp at x 7; level 0: its top, then rails to x 14.
  for (int x = 2; x <= 4; x++) SetNetz(x, kRow, -1, kRailWE);
  SetNetz(5, kRow, -1, (CellCode)kStraight);
  SetNetz(6, kRow, -1, kRailWE);
  SetNetz(7, kRow, -1, (CellCode)kRampUp);
  SetNetz(7, kRow, 0, (CellCode)kRampTop);
  for (int x = 8; x <= 14; x++) SetNetz(x, kRow, 0, kRailWE);

  // The signal: open while its installation is free; the schedule occupies it every day at 12:00 for 60 s.
  const uint8_t sched[] = {127, 12, 0, 254, 255, 0};
  SigAnlData a{};
  a.name = L"Noon";
  a.max = a.threshold = 1;
  a.schedFlags = 1, a.schedLen = sizeof sched, a.hold = 60, a.sched = sched;
  uint32_t noon = 0;
  ASSERT_EQ(SetSigAnl(0, &a, &noon), 0);
  const CellCode kOpen = 57 * 8;  // a level crossing (type 4), open; closed it blinks
  SetNetz(kSigX, kSigY, 0, kOpen);
  ASSERT_EQ(NewSigElem(kSigX, kSigY, 0, 5, kOpen), 0);
  SigElemData e{};
  e.name = L"X";
  e.type = 4;
  e.tokenCount = 1, e.tokens = &noon;
  ASSERT_EQ(SetSigElemData(kSigX, kSigY, 0, &e), 0);

  // The train: two vehicles of the shipped library, running east at level -1 with its head at x 3.
  TestLayout::AddTrain(1, 2, 3, kRow, -1, 1, 0, kRailWE);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The first window looks at the top left corner of level 0; the clock stands shortly before noon at speed 12.
  TestLayout::Save(L"run.nt3", 11, 59, 40, 12);
}

/**
 * Writes the layout "stand.nt3" into dir: four trains on flat track at level 0, each running onto a piece
 * that leads it nowhere, placed as the palette places it: elevated track going down (with its support in
 * the level below), elevated track met at its upper end, a tunnel portal going down (with its support), and a
 * pier of the scenery's elevated-track row in place of a track cell.
 */
void BuildStandLayout(const std::wstring& dir) {
  const TestLayout layout(dir);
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
    TestLayout::AddTrain(number++, 1, 3, r.y, 0, 1, 0, kWE);
  }
  for (int y = 1; y <= 14; y++) SetNetz(16, y, 0, kNS);
  SetNetz(16, 6, 0, 0x00D0);  // the portal, going down northwards
  SetNetz(16, 6, -1, 0x00B9);
  TestLayout::AddTrain(number, 1, 16, 12, 0, 0, -1, kNS);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  TestLayout::Save(L"stand.nt3", 8, 0, 0, 12);
}

/** The client pixels of a window from the screen, a rectangle in client coordinates; empty when it cannot be read. */
std::vector<uint32_t> ScreenPixels(HWND hwnd, int left, int top, int width, int height) {
  POINT o = {left, top};
  if (!ClientToScreen(hwnd, &o)) return {};
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, width, height, screen, o.x, o.y, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width, bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1, bi.bmiHeader.biBitCount = 32, bi.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> px((size_t)width * height);
  if (!GetDIBits(mem, bmp, 0, (UINT)height, px.data(), &bi, DIB_RGB_COLORS)) px.clear();
  for (uint32_t& p : px) p &= 0xFFFFFF;
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return px;
}

std::wstring CaptionOf(HWND hwnd) {
  wchar_t buf[256] = L"";
  GetWindowTextW(hwnd, buf, 256);
  return buf;
}

/** A block of cells with the rows above them that pictures reach into: its pixels now. */
struct Cells {
  int x, y, w, h;
  std::vector<uint32_t> Read(HWND hwnd) const { return ScreenPixels(hwnd, 32 * x, 16 * y, 32 * w, 16 * h); }
};

bool Varied(const std::vector<uint32_t>& px) {
  for (uint32_t p : px)
    if (p != px[0]) return true;
  return false;
}

struct Top {
  DWORD pid;
  const wchar_t* cls;
  HWND hwnd;
};
BOOL CALLBACK FindVisible(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<Top*>(lp);
  wchar_t cls[64];
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == f->pid && IsWindowVisible(hwnd) && GetClassNameW(hwnd, cls, 64) && wcscmp(cls, f->cls) == 0) {
    f->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}
HWND VisibleOf(DWORD pid, const wchar_t* cls) {
  Top f{pid, cls, nullptr};
  EnumWindows(FindVisible, (LPARAM)&f);
  return f.hwnd;
}

/**
 * zorvsim started in dir with args, with its options file there, while alive: ended when the test is done,
 * as a user closing it would (the event-log question goes on with its button 120, the save question is
 * answered No, the closing message OK).
 */
struct Sim {
  PROCESS_INFORMATION pi = {};
  HWND main = nullptr, edit = nullptr;

  Sim(const std::wstring& dir, const std::wstring& args) {
    std::wstring line = L"\"" + ProgramDir() + L"zorvsim.exe\" " + args + L" /I=\"" + dir + L"zorv.ini\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    EXPECT_TRUE(CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi));
  }
  ~Sim() {
    if (!pi.hProcess) return;
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
      if (HWND m = VisibleOf(pi.dwProcessId, ZORV_CLASS_STATUS)) PostMessageW(m, WM_CLOSE, 0, 0);
      WaitFor([&] {
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) return true;
        if (HWND box = VisibleOf(pi.dwProcessId, L"#32770")) {
          const std::wstring c = CaptionOf(box);
          const int answer = c.find(L"298") != std::wstring::npos   ? 120
                             : c.find(L"299") != std::wstring::npos ? IDNO
                                                                    : IDOK;
          PostMessageW(box, WM_COMMAND, answer, 0);
          WaitGone(box);
        }
        return false;
      });
      if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }

  /** Waits for the main and the edit window (the start's notes, a new options file or no mouse, take OK). */
  bool Windows() {
    return pi.hProcess && WaitFor([&] {
      if (HWND box = VisibleOf(pi.dwProcessId, L"#32770")) PostMessageW(box, WM_COMMAND, IDOK, 0);
      main = VisibleOf(pi.dwProcessId, ZORV_CLASS_STATUS);
      edit = VisibleOf(pi.dwProcessId, ZORV_CLASS_EDIT);
      return main && edit;
    });
  }

  /** A visible dialog of the program that has the control id, waiting up to ms; 0 when none shows. */
  HWND DialogWith(int id, DWORD ms = kWaitMs) const {
    HWND box = nullptr;
    WaitFor([&] {
      box = VisibleOf(pi.dwProcessId, L"#32770");
      return box && GetDlgItem(box, id);
    }, ms);
    return box && GetDlgItem(box, id) ? box : nullptr;
  }

  void Command(int id) const { PostMessageW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};

/** An empty folder of the program folder for one test, emptied and removed again when the test is done. */
struct Folder {
  std::wstring dir;
  explicit Folder(const wchar_t* name) : dir(ProgramDir() + name + L"\\") {
    CreateDirectoryW(dir.c_str(), nullptr);
    Empty();
  }
  ~Folder() {
    Empty();
    RemoveDirectoryW(dir.c_str());
  }
  void Empty() const {
    for (const std::wstring& n : FolderNames(dir)) DeleteFileW((dir + n).c_str());
  }
};

TEST(SmokeRun, ATrainPassesAGraphicSymbolUpARampAndASignalChangesItsPicture) {
  const Folder folder(L"smoke_run");  // destroyed after the program has ended
  const std::wstring& dir = folder.dir;
  BuildRunLayout(dir);
  ASSERT_FALSE(HasFatalFailure());

  // Held at first (STOP), so that the pictures before anything moves can be read.
  Sim sim(dir, L"run.nt3 /STOP /Z=N1");
  ASSERT_TRUE(sim.Windows()) << "no edit window";
  const HWND main = sim.main, edit = sim.edit;
  const PROCESS_INFORMATION& pi = sim.pi;
  RECT rc;
  GetClientRect(edit, &rc);
  ASSERT_GE(rc.right, 32 * 15);
  ASSERT_GE(rc.bottom, 16 * (kRow + 1));
  SetForegroundWindow(edit);
  // The pixels are read from the screen, which the other tests' windows share: none may cover these.
  SetWindowPos(GetAncestor(edit, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  const Cells signal{kSigX, kSigY - 2, 1, 3};  // the signal with the two rows its mast reaches into
  const Cells end{12, kRow - 2, 3, 3};           // the last cells of the track, where the train stops
  std::vector<uint32_t> open, empty;
  ASSERT_TRUE(WaitFor([&] {
    open = signal.Read(edit);
    empty = end.Read(edit);
    return Varied(open) && Varied(empty) && open == signal.Read(edit) && empty == end.Read(edit);
  })) << "the layout is not drawn";

  PostMessageW(main, WM_COMMAND, MAKEWPARAM(384, 0), 0);  // run
  bool arrived = false, closed = false, back = false;
  std::wstring box;
  WaitFor([&] {
    if (HWND b = VisibleOf(pi.dwProcessId, L"#32770")) {
      box = CaptionOf(b);
      return true;
    }
    if (!arrived) arrived = end.Read(edit) != empty;
    const std::vector<uint32_t> now = signal.Read(edit);
    if (!closed) closed = !now.empty() && now != open;
    else if (!back) back = now == open;
    return arrived && back;
  }, 2 * kWaitMs);
  EXPECT_EQ(box, L"") << "a message box came up";
  EXPECT_TRUE(arrived) << "the train never came up the ramp to the end of the track";
  EXPECT_TRUE(closed) << "the signal never showed another picture";
  EXPECT_TRUE(back) << "the signal did not open again";
}


/** A control's rectangle in its dialog's client coordinates. */
RECT ControlRect(HWND dlg, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dlg, id), &r);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Following the demo's train with manual control, the question at its facing switch shows the switch and a
// picture of each branch (the switch's track with a tick at that branch's end), none for a third branch it
// has not; the choice is taken.
TEST(SmokeRun, SwitchQuestionShowsTheSwitchAndEachBranch) {
  const Folder folder(L"smoke_ask");
  Sim sim(folder.dir, L"/Q");
  ASSERT_TRUE(sim.Windows()) << "no edit window";
  sim.Command(373);  // Trains, Follow train
  HWND follow = sim.DialogWith(401);
  ASSERT_NE(follow, nullptr) << "no follow dialog";
  ASSERT_TRUE(WaitAnswering(follow));
  SendMessageW(GetDlgItem(follow, 401), BM_CLICK, 0, 0);  // follow and drive by hand
  PostMessageW(follow, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitGone(follow));
  for (int i = 0; i < 5; i++) sim.Command(580);  // the clock's top speed: the switch comes soon

  HWND ask = sim.DialogWith(125, 2 * kWaitMs);
  ASSERT_NE(ask, nullptr) << "the train never asked at its switch";
  EXPECT_EQ(CaptionOf(ask), std::wstring(GetText(15020)));
  ASSERT_TRUE(WaitAnswering(ask));
  SetWindowPos(ask, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The pictures lie where the template leaves room for them, in dialog units: the switch three cells wide
  // at (10, 10), the branches 24 pixels square at (10, 56), (40, 56) and (70, 56). Button 120 is 62 x 14 units.
  const RECT b = ControlRect(ask, 120);
  const double ux = (b.right - b.left) / 62.0, uy = (b.bottom - b.top) / 14.0;
  const auto inside = [&](int x, int y, int w, int h) {  // two pixels in from each side
    return ScreenPixels(ask, int(x * ux + 0.5) + 2, int(y * uy + 0.5) + 2, w - 4, h - 4);
  };
  std::vector<uint32_t> sw, branch[3];
  WaitFor([&] {
    sw = inside(10, 10, 96, 16);
    for (int i = 0; i < 3; i++) branch[i] = inside(10 + 30 * i, 56, 24, 24);
    return Varied(sw) && Varied(branch[0]) && Varied(branch[1]);
  }, 10000);
  WriteReviewPicture(ask, L"switch_question.bmp");
  EXPECT_TRUE(Varied(sw)) << "no picture of the switch";
  EXPECT_TRUE(Varied(branch[0])) << "no picture of branch 1";
  EXPECT_TRUE(Varied(branch[1])) << "no picture of branch 2";
  EXPECT_NE(branch[0], branch[1]) << "the two branches show the same picture";
  EXPECT_FALSE(Varied(branch[2])) << "a picture of a third branch the switch has not";
  // Branch 2, and no more questions: following ends.
  PostMessageW(ask, WM_COMMAND, MAKEWPARAM(121, BN_CLICKED), 0);
  ASSERT_TRUE(WaitGone(ask)) << "the choice was not taken";
  sim.Command(373);
  if ((follow = sim.DialogWith(120))) PostMessageW(follow, WM_COMMAND, MAKEWPARAM(120, BN_CLICKED), 0);
}

// After "Stop train now" the context menu offers what it offers for a halted train, "Continue train", and
// choosing it lets the train run on.
TEST(SmokeRun, AStoppedTrainGoesOnFromTheContextMenu) {
  const Folder folder(L"smoke_stop");
  Sim sim(folder.dir, L"/Q");
  ASSERT_TRUE(sim.Windows()) << "no edit window";
  const DWORD pid = sim.pi.dwProcessId;
  SetWindowPos(GetAncestor(sim.edit, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetCursorPos(0, 0);  // the mouse off every menu

  // Following the demo's train (378: train 1 of line 1, without its dialog), the window's caption gives the
  // distance it has run.
  const std::wstring key = std::wstring(GetText(16008)) + L"=";
  const auto distance = [&] {
    const std::wstring c = CaptionOf(sim.edit);
    const size_t at = c.find(key);
    return at == std::wstring::npos ? std::wstring() : c.substr(at + key.size());
  };
  sim.Command(378);
  ASSERT_TRUE(WaitFor([&] {
    if (HWND box = VisibleOf(pid, L"#32770")) PostMessageW(box, WM_COMMAND, IDOK, 0);  // still in its depot
    return !distance().empty();
  })) << "the train is not followed";
  const auto runs = [&] {
    const std::wstring from = distance();
    return WaitFor([&] { return distance() != from; });
  };
  // Wholly out of its depot (only then can it be stopped at once): a few cells on.
  EXPECT_TRUE(WaitFor([&] { return _wtof(distance().c_str()) >= 0.1; })) << "the train does not leave its depot";

  // The context menu at the cursor as the menu key opens it, its picture once it is drawn: mostly the
  // menu colour, with its texts, and the same twice.
  RECT r = {};
  const auto rgb = [](int index) {
    const COLORREF c = GetSysColor(index);
    return (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
  };
  const uint32_t menuColour = rgb(COLOR_MENU), textColour = rgb(COLOR_MENUTEXT);
  const auto menu = [&](std::vector<uint32_t>* px) {
    // Following it anew puts the cursor on its head (378 ends following, then follows again).
    sim.Command(378);
    sim.Command(378);
    PostMessageW(sim.edit, WM_CONTEXTMENU, (WPARAM)sim.edit, (LPARAM)-1);
    HWND m = nullptr;
    if (!WaitFor([&] { return (m = VisibleOf(pid, L"#32768")) != nullptr; })) return m;
    GetClientRect(m, &r);
    WaitFor([&] {
      *px = ScreenPixels(m, 0, 0, r.right, r.bottom);
      size_t plain = 0, text = 0;
      for (uint32_t p : *px) plain += p == menuColour, text += p == textColour;
      return plain > px->size() / 2 && text > 0 && *px == ScreenPixels(m, 0, 0, r.right, r.bottom);
    });
    return m;
  };
  const auto close = [](HWND m) {
    PostMessageW(m, WM_KEYDOWN, VK_ESCAPE, 0);
    return WaitGone(m);
  };
  std::vector<uint32_t> running, halted, stopped;
  HWND m = menu(&running);
  ASSERT_NE(m, nullptr) << "no context menu";
  ASSERT_TRUE(close(m));
  sim.Command(502);  // Halt train
  ASSERT_NE(m = menu(&halted), nullptr);
  ASSERT_TRUE(close(m));
  sim.Command(502);  // Continue train
  ASSERT_TRUE(runs()) << "the halted train does not go on";
  sim.Command(503);  // Stop train now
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
  POINT p = {r.right / 2, (top + bottom) / 2};
  ClientToScreen(m, &p);
  const std::wstring standing = distance();
  // The mouse onto the row, which lights up, and a click.
  const auto row = [&] { return ScreenPixels(m, 0, top, r.right, bottom - top + 1); };
  const std::vector<uint32_t> unlit = row();
  INPUT in[3] = {};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dx = p.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in[0].mi.dy = p.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, in, sizeof(INPUT));
  ASSERT_TRUE(WaitFor([&] { return row() != unlit; })) << "the row does not light up under the mouse";
  SendInput(2, in + 1, sizeof(INPUT));
  ASSERT_TRUE(WaitGone(m)) << "the menu did not take the click";
  EXPECT_TRUE(WaitFor([&] { return distance() != standing; })) << "the stopped train does not go on";
}


// Trains running onto pieces that lead them nowhere (elevated track and a tunnel portal on flat track, a pier
// in place of a track cell) stand there for good, and the event list tells each one's place and why.
TEST(SmokeRun, TrainsThatCannotGoOnAreInTheEventList) {
  const Folder folder(L"smoke_stand");
  BuildStandLayout(folder.dir);
  ASSERT_FALSE(HasFatalFailure());
  Sim sim(folder.dir, L"stand.nt3 /STOP");
  ASSERT_TRUE(sim.Windows()) << "no edit window";
  SetWindowPos(GetAncestor(sim.edit, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  sim.Command(384);  // run
  // The event list (command 430) names its entries in its caption; an empty list is a note instead.
  wchar_t want[64];
  swprintf(want, 64, GetText(4200), 4u);
  std::wstring caption;
  HWND list = nullptr;
  WaitFor([&] {
    sim.Command(430);
    HWND box = nullptr;
    WaitFor([&] { return (box = VisibleOf(sim.pi.dwProcessId, L"#32770")) != nullptr; });
    if (!box) return false;
    WaitAnswering(box);
    caption = CaptionOf(box);
    if (caption == want) {
      list = box;
      return true;
    }
    PostMessageW(box, WM_COMMAND, GetDlgItem(box, 590) ? IDCANCEL : IDOK, 0);
    WaitGone(box);
    return false;
  });
  ASSERT_NE(list, nullptr) << "the event list reads \"" << std::string(caption.begin(), caption.end()) << "\"";
  WriteReviewPicture(list, L"event_list_stand.bmp");
  PostMessageW(list, WM_COMMAND, IDCANCEL, 0);
  WaitGone(list);
}

}  // namespace
