// The started program runs a layout: a train below ground passes a graphic track symbol, climbs its
// graphic ramp into view and runs to the end of the track; a signal's installation is occupied by its
// schedule for a minute, and the signal (a level crossing) closes, blinking, and opens again. All of it is
// read back from the pixels the edit window shows on the screen.
#include <gtest/gtest.h>

#include <array>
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
#include "ui/classes.h"
#include "ui/wndslots.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugstep.h"
#include "smoke/smoke_layout.h"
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

/** Writes the layout "run.nt3" and its graphic-symbol set into dir (made the layouts folder for the save). */
void BuildRunLayout(const std::wstring& dir) {
  SaveLayout(dir, L"run.nt3", [&] {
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
    ASSERT_EQ(AddLin(L"1", 0, 0), 0);
    ZugRec* t = AllocZug(2, 2, 3, kRow, -1);
    ASSERT_NE(t, nullptr);
    t->homeLine = t->curLine = (uint32_t)FindLinByName(L"1");
    t->number = 1;
    t->flags = 0;  // running, not in a depot
    t->maxSpeed = 60000, t->speed = 30000, t->accel = 40, t->brake = 50, t->dwellMin = t->dwellMax = 10;
    t->category = t->homeCategory = 1, t->kind = t->homeKind = 1, t->trackSystems = 1;
    t->dirX = 1;
    ZugCell* c = ZugCells(t);
    for (int i = 0; i <= 2; i++) c[i].x = (uint32_t)(3 - i), c[i].y = kRow, c[i].z = -1;
    c[0].saved = c[1].saved = kRailWE;
    for (int i = 0; i < 2; i++) t->vehicles[i] = ZugFzg{0x18701, 0, 32};
    t->length = 64;
    CalcZugSteps(t);
    CalcZugTarget(t);
    ASSERT_EQ(InsertZug(t), 0);
    SetZugCount(1);

    // The clock stands shortly before noon at speed 12.
    UhrState u;
    GetUhrState(&u);
    u.weekday = 1, u.hour = 11, u.minute = 59, u.second = 40, u.hundredths = 0, u.speed = 12;
    SetUhrState(&u);
  });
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

TEST(SmokeRun, ATrainPassesAGraphicSymbolUpARampAndASignalChangesItsPicture) {
  const std::wstring dir = ProgramDir() + L"smoke_run\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  for (const std::wstring& n : FolderNames(dir)) DeleteFileW((dir + n).c_str());
  struct Folder {  // emptied and removed after the program has ended (destroyed after `closing`)
    const std::wstring& dir;
    ~Folder() {
      for (const std::wstring& n : FolderNames(dir)) DeleteFileW((dir + n).c_str());
      RemoveDirectoryW(dir.c_str());
    }
  } folder{dir};
  BuildRunLayout(dir);
  ASSERT_FALSE(HasFatalFailure());

  // Held at first (STOP), so that the pictures before anything moves can be read.
  const std::wstring cmd = L"\"" + ProgramDir() + L"zorvsim.exe\" run.nt3 /STOP /Z=N1 /I=\"" + dir + L"run.ini\"";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::wstring line = cmd;
  ASSERT_TRUE(CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi));
  struct End {
    PROCESS_INFORMATION& pi;
    ~End() {
      if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
        if (HWND main = VisibleOf(pi.dwProcessId, ZORV_CLASS_STATUS)) PostMessageW(main, WM_CLOSE, 0, 0);
        // The event-log question (298) goes on with its button 120, the save question (299) is answered No,
        // the closing message OK, until it ends.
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
  } closing{pi};

  HWND main = nullptr, edit = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    // The start's notes (a new options file, a machine without a mouse) take OK.
    if (HWND box = VisibleOf(pi.dwProcessId, L"#32770")) PostMessageW(box, WM_COMMAND, IDOK, 0);
    main = VisibleOf(pi.dwProcessId, ZORV_CLASS_STATUS);
    edit = VisibleOf(pi.dwProcessId, ZORV_CLASS_EDIT);
    return main && edit;
  })) << "no edit window";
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

}  // namespace
