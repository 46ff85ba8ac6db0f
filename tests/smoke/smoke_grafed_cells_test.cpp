// The graphic editor on a fresh installation, in the started program: the cell graphic of a plain track and of a
// placed user symbol opened from the edit window, painted and saved; the cells read back from the screen at the
// zooms, then again after a new start.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "files/datafiles.h"
#include "network/netz.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const COLORREF kPlaceholder = 0x00E6E6;  // the glyph and the dot of a user symbol that has no picture
const COLORREF kWhite = 0xFFFFFF;       // the editor's left colour at program start
const uint32_t kUserSym = 0xD900 + 7;   // symbol 7 of the first user bank
const int kSymX = 2, kSymY = 0, kTrackX = 2, kTrackY = 2;
// The cursor stands on the empty top left cell while cells are read (its frame would cover them) and the zoom
// changes (the view keeps the cursor where it is in the window, so the top left cell stays there).
const int kParkX = 0, kParkY = 0;
// Pixels of the edited track cell at 2:1 that may differ from before: the nine painted, and the few marks on the
// bed's middle line that the edited picture keeps as their colour. Rails lost change well over a hundred.
const size_t kMostChanged = 16;

/**
 * A fresh installation: the program and its data files copied into a folder of their own, with none of the
 * folders a program run leaves behind (no "zoom2\", no "zoom2m\"), and an options file of its own.
 */
std::wstring FreshInstallation(const wchar_t* name) {
  const std::wstring from = ProgramDir(), dir = from + name;
  for (const wchar_t* sub : {L"zoom1m\\", L"zoom2m\\", L"zoom4m\\", L"sound\\"}) EmptyFolder(dir + sub);
  // The ballast's random shades and the colour marks off: the pictures are compared pixel for pixel.
  const std::string ini = "[ZORV_387]\r\nSchotter=G\r\nFwH2O=G\r\nFwBus=G\r\n";
  WriteFileBytes(FreshFolderWithOptions(dir), std::vector<unsigned char>(ini.begin(), ini.end()));
  for (const auto& f : FolderBytes(from))
    if (f.first == L"zorvsim.exe" || f.first.compare(0, 5, L"zorv.") == 0) WriteFileBytes(dir + f.first, f.second);
  CreateDirectoryW((dir + L"sound\\").c_str(), nullptr);
  for (const auto& f : FolderBytes(from + L"sound\\")) WriteFileBytes(dir + L"sound\\" + f.first, f.second);
  return dir;
}

/** The installed program started on a layout of its folder; its windows kept above the other tests' windows. */
struct Installed {
  std::wstring dir;
  PROCESS_INFORMATION pi = {};
  HWND main = nullptr, edit = nullptr;
  EndAtScopeExit end{pi};
  Installed(const std::wstring& folder, const wchar_t* layout) : dir(folder) {
    std::wstring cmd = L"\"" + dir + L"zorvsim.exe\" " + layout + L" /Q /STOP /I=\"" + dir + L"zorv.ini\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    EXPECT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi));
    if (!pi.hProcess) return;
    MainAndEditAnsweringNotes(pi.dwProcessId, &main, &edit);  // the user bank has no file yet: a note
    if (!main || !edit) return;
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(GetAncestor(edit, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(WaitFor([&] { return DrawnShare(edit) > 0.001; })) << "the layout is not shown";
  }
  ~Installed() {
    if (pi.hProcess && main) CloseWithoutSaving(pi.dwProcessId, main);
    if (pi.hProcess) AnswerBoxesAndWait(pi);
  }
  bool Ok() const { return main && edit; }
  void Command(HWND to, int id) const {
    DWORD_PTR r;
    SendMessageTimeoutW(to, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, kWaitMs, &r);
  }
  /** Moves the cursor with the arrow keys from the cell it stands on. */
  void CursorTo(int x, int y) {
    if (x != cx) KeyPresses(edit, x > cx ? VK_RIGHT : VK_LEFT, std::abs(x - cx));
    if (y != cy) KeyPresses(edit, y > cy ? VK_DOWN : VK_UP, std::abs(y - cy));
    cx = x, cy = y;
  }
  int cx = 0, cy = 0;  // the layout is saved with the cursor at its top left
  /** View > Cells z:1. */
  void Zoom(int z) const {
    const std::wstring scale = L"Scale " + std::to_wstring(z) + L":1";
    if (Caption(edit).find(scale) != std::wstring::npos) return;
    int w = 0, h = 0;
    const std::vector<COLORREF> before = ClientPixels(edit, &w, &h);
    Command(edit, z == 1 ? 348 : z == 2 ? 347 : 346);
    EXPECT_TRUE(WaitFor([&] { return Caption(edit).find(scale) != std::wstring::npos; })) << "no zoom " << z;
    // The window shows the new zoom once its picture has changed and holds still.
    std::vector<COLORREF> last;
    WaitFor([&] {
      const std::vector<COLORREF> now = ClientPixels(edit, &w, &h);
      const bool done = now != before && now == last;
      last = now;
      return done;
    });
  }
};

/** The pixels of cell (x, y) at zoom z once they hold still (two readings alike) and satisfy ok, rows top first. */
template <class Ok>
std::vector<COLORREF> CellWhen(HWND edit, int x, int y, int z, Ok ok) {
  std::vector<COLORREF> last, now;
  WaitFor([&] {
    const std::vector<uint32_t> px = ScreenRect(edit, x * 32 * z, y * 16 * z, 32 * z, 16 * z);
    now.assign(px.begin(), px.end());
    const bool done = !now.empty() && now == last && ok(now);
    last = now;
    return done;
  });
  return now;
}
std::vector<COLORREF> Cell(HWND edit, int x, int y, int z) {
  return CellWhen(edit, x, y, z, [](const std::vector<COLORREF>&) { return true; });
}

size_t Count(const std::vector<COLORREF>& px, COLORREF c) { return (size_t)std::count(px.begin(), px.end(), c); }

/** The pixels of b that differ from a; of them in colour c. */
size_t Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, size_t* inColour = nullptr) {
  if (inColour) *inColour = 0;
  if (a.size() != b.size()) return a.size() + b.size();
  size_t n = 0;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i] != b[i]) {
      n++;
      if (inColour && b[i] == kWhite) ++*inColour;
    }
  return n;
}

/**
 * Opens Edit > Cell graphic at the cursor, paints the grid pixels (x, y) of the symbol view with the left button,
 * with fit the planes fitted to their pixels, saves and closes the editor. The editor's view starts scrolled so that the symbol's cell shows.
 */
void PaintAndSave(const Installed& p, const std::vector<std::pair<int, int>>& pixels, bool fit) {
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(497, 0), 0);
  HWND dlg = DialogWith(p.pi.dwProcessId, 282);
  ASSERT_NE(dlg, nullptr) << "the graphic editor does not open";
  const std::wstring unchanged = Caption(dlg);
  const RECT v = ControlRect(dlg, 282);
  for (const auto& g : pixels) {
    const int sx = v.left + 2 + 2 * (g.first + 128), sy = v.top + 2 + 2 * (832 - (g.second + 64) - 640);
    const LPARAM at = MAKELPARAM(sx, sy);
    DWORD_PTR r;
    SendMessageTimeoutW(dlg, WM_LBUTTONDOWN, MK_LBUTTON, at, SMTO_NORMAL, kWaitMs, &r);
    SendMessageTimeoutW(dlg, WM_LBUTTONUP, 0, at, SMTO_NORMAL, kWaitMs, &r);
  }
  if (fit) SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(126, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 126));  // Fit planes
  ASSERT_NE(Caption(dlg), unchanged) << "the caption does not say the picture was changed";
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(121, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 121));
  // Saved: the caption is the unchanged one again. A failure shows its message box instead.
  HWND box = nullptr;
  WaitFor([&] {
    Found f{p.pi.dwProcessId, L"#32770", true, nullptr, 0};
    EnumWindows(FindTop, (LPARAM)&f);
    box = f.hwnd && f.hwnd != dlg && !GetDlgItem(f.hwnd, 282) ? f.hwnd : nullptr;
    return box || Caption(dlg) == unchanged;
  });
  if (box) {
    const std::wstring c = Caption(box);
    ADD_FAILURE() << "the save shows a box: " << std::string(c.begin(), c.end());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitGone(box);
  }
  ASSERT_TRUE(Press(dlg, 8)) << "the editor does not close";
}

/** A 24-bit BMP of the client area of a window, as the screen shows it. */
void SaveShot(HWND hwnd, const std::wstring& path) {
  int w = 0, h = 0;
  const std::vector<COLORREF> px = ClientPixels(hwnd, &w, &h);
  if (px.empty()) return;
  const int stride = (w * 3 + 3) & ~3;
  std::vector<unsigned char> b(54 + (size_t)stride * h, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (unsigned char)(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, (uint32_t)b.size()), put32(10, 54), put32(14, 40), put32(18, (uint32_t)w), put32(22, (uint32_t)h);
  b[26] = 1, b[28] = 24;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const COLORREF c = px[(size_t)(h - 1 - y) * w + x];
      unsigned char* d = &b[54 + (size_t)y * stride + 3 * x];
      d[0] = (unsigned char)c, d[1] = (unsigned char)(c >> 8), d[2] = (unsigned char)(c >> 16);
    }
  WriteFileBytes(path, b);
}

// A user with a fresh installation places a user symbol of a bank that has no pictures yet beside a plain track,
// and paints both cell graphics in a cells window at 2:1. The track keeps its rails with the new pixels on its
// ballast, its picture saved into the "zoom2m\" folder the save made; the user symbol shows what was painted at
// every zoom in place of its code; both stay so after a new start.
TEST(GraphicEditor, CellGraphicsPaintedOnAFreshInstallationShowAtTheZoomsAndStay) {
  const std::wstring dir = FreshInstallation(L"grafed_fresh\\");
  SaveLayout(dir, L"grafed.nt3", [] {
    SetUserSymFile(1, L"mine.uz1");
    SetNetz(kSymX, kSymY, 0, (CellCode)kUserSym);
    for (int x = 0; x <= 5; x++) SetNetz(x, kTrackY, 0, 0x0000);  // straight track across
  });
  ASSERT_FALSE(HasFatalFailure());
  std::vector<COLORREF> track[5];
  {
    Installed p(dir, L"grafed.nt3");
    ASSERT_TRUE(p.Ok());
    p.CursorTo(kParkX, kParkY);
    for (int z : {1, 4, 2}) {
      p.Zoom(z);
      track[z] = Cell(p.edit, kTrackX, kTrackY, z);
      const std::vector<COLORREF> s = Cell(p.edit, kSymX, kSymY, z);
      EXPECT_GT(Count(s, kPlaceholder), 0u) << "no placeholder at zoom " << z;
      EXPECT_EQ(Count(s, kWhite), 0u);
      EXPECT_EQ(Count(track[z], kWhite), 0u);
    }

    // The track's cell graphic: three by three pixels of the zoom being edited, on the bed's middle line.
    p.CursorTo(kTrackX, kTrackY);
    std::vector<std::pair<int, int>> spot;
    for (int x = 56; x <= 60; x += 2)
      for (int y = 30; y <= 34; y += 2) spot.push_back({x, y});
    PaintAndSave(p, spot, false);
    if (HasFatalFailure()) return;
    p.CursorTo(kParkX, kParkY);
    EXPECT_FALSE(FolderBytes(dir + L"zoom2m\\").empty()) << "no picture file in zoom2m";
    size_t white = 0;
    // Read once the cell is drawn whole: with the programs of other tests on the same screen a reading may
    // come while the window is still being redrawn; lost rails never settle within the bound.
    const auto nineWhite = [&](const std::vector<COLORREF>& px) {
      return Differing(track[2], px, &white) <= kMostChanged && white == 9;
    };
    const std::vector<COLORREF> edited = CellWhen(p.edit, kTrackX, kTrackY, 2, nineWhite);
    EXPECT_LE(Differing(track[2], edited, &white), kMostChanged) << "more than the painted pixels changed: the rails are gone";
    EXPECT_EQ(white, 9u);

    // The user symbol's: a block of zoom-1 pixels, every other pixel of the zoom being edited.
    p.CursorTo(kSymX, kSymY);
    std::vector<std::pair<int, int>> block;
    for (int x = 32; x < 96; x += 4)
      for (int y = 16; y < 48; y += 4) block.push_back({x, y});
    PaintAndSave(p, block, true);
    if (HasFatalFailure()) return;
    p.CursorTo(kParkX, kParkY);
    for (int z : {2, 1, 4}) {
      p.Zoom(z);
      const size_t want = z == 4 ? 512 : 128;
      const std::vector<COLORREF> s =
          CellWhen(p.edit, kSymX, kSymY, z, [&](const std::vector<COLORREF>& px) { return Count(px, kWhite) == want; });
      EXPECT_EQ(Count(s, kPlaceholder), 0u) << "the placeholder stays at zoom " << z;
      EXPECT_EQ(Count(s, kWhite), want) << "the painted block is missing at zoom " << z;
      SaveShot(p.edit, ProgramDir() + L"grafed_after_save_" + std::to_wstring(z) + L".bmp");
      // Only the zoom edited has the track's new pixels: zooms 1 and 4 keep the installation's pictures.
      if (z != 2) {
        EXPECT_EQ(Differing(track[z], Cell(p.edit, kTrackX, kTrackY, z)), 0u) << z;
      }
    }
  }
  // A new start loads the saved pictures.
  {
    Installed p(dir, L"grafed.nt3");
    ASSERT_TRUE(p.Ok());
    p.CursorTo(kParkX, kParkY);
    p.Zoom(2);
    size_t white = 0;
    const std::vector<COLORREF> t = CellWhen(p.edit, kTrackX, kTrackY, 2, [&](const std::vector<COLORREF>& px) {
      return Differing(track[2], px, &white) <= kMostChanged && white == 9;
    });
    EXPECT_LE(Differing(track[2], t, &white), kMostChanged) << "the track's picture after a new start";
    EXPECT_EQ(white, 9u);
    const std::vector<COLORREF> s =
        CellWhen(p.edit, kSymX, kSymY, 2, [](const std::vector<COLORREF>& px) { return Count(px, kWhite) == 128; });
    EXPECT_EQ(Count(s, kPlaceholder), 0u);
    EXPECT_EQ(Count(s, kWhite), 128u);
    SaveShot(p.edit, ProgramDir() + L"grafed_after_restart.bmp");
  }
  for (const wchar_t* sub : {L"zoom1m\\", L"zoom2m\\", L"zoom4m\\", L"sound\\"}) EmptyFolder(dir + sub);
  EmptyFolder(dir);
}

}  // namespace
