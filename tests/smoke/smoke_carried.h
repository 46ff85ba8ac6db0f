/**
 * @file smoke_carried.h Layouts that carry their data files, as the tests of the started program open them: a user
 * bank of one picture, the layouts that name and carry it, the edit window's picture of its symbols, and the locks
 * on the safety copies a load takes of the layout in hand.
 */
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/addf.h"
#include "files/datafiles.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

inline const COLORREF kPlaceholder = 0x00E6E6;  // the glyph and the dot of a user symbol that has no picture
inline const CellCode kUserSym = 0xD900;        // symbol 0 of the first user bank

/** A user bank of the older single-tile form: every symbol one block over the whole cell, of the fill's bit planes. */
inline std::vector<unsigned char> TileBank(unsigned char fill) {
  const std::string head = "bank\r\n\x1A";
  std::vector<unsigned char> b(head.begin(), head.end());
  for (unsigned char c : {144, 0, 0, 0}) b.push_back(c);  // the magic of single tiles, a zero word
  b.insert(b.end(), 36 * 4 * 16 * 4, fill);  // 36 even symbols of four quarters, 16 rows of four bit planes
  return b;
}

/**
 * Saves name in dir: three cells of the first user bank's first symbol, the bank bank.uzg named and carried. A failing
 * one also has a train whose vehicles have no length and no set: its open stops at note 624 (the set is missing) once
 * the carried files are out, and then fails (109).
 */
inline void CarryingLayout(const std::wstring& dir, const wchar_t* name, bool failing) {
  SaveLayout(dir, name, [failing] {
    SetUserSymFile(1, L"bank.uzg");
    NetEmbedFiles(1);
    for (int x = 1; x <= 3; x++) SetNetz(x, 1, 0, kUserSym);
    if (!failing) return;
    PlaceholderTrain(false);
    for (ZugRec* t = GetZugList(); t; t = t->next)
      for (uint32_t i = 0; i < t->vehicleCount; i++) t->vehicles[i].length = 0;
  });
  NetEmbedFiles(2);
}

/** The edit window's picture once it holds still, with every user symbol drawn from its bank. */
inline std::vector<COLORREF> Picture(const Program& p) {
  int w = 0, h = 0;
  ClientPixels(p.edit, &w, &h);
  const std::vector<COLORREF> px = Settled(p.edit, 0, 0, w, h);
  EXPECT_EQ(std::count(px.begin(), px.end(), kPlaceholder), 0) << "a user symbol shows no picture";
  return px;
}

/** Whether the edit window comes to show the picture. */
inline bool Shows(const Program& p, const std::vector<COLORREF>& picture) {
  int w = 0, h = 0;
  ClientPixels(p.edit, &w, &h);
  return WaitFor([&] {
    const std::vector<uint32_t> px = ScreenRect(p.edit, 0, 0, w, h);
    return std::vector<COLORREF>(px.begin(), px.end()) == picture;
  });
}

/** Answers the box numbered number with button, once it shows; false when it does not. */
inline bool Answer(const Program& p, const wchar_t* number, int button, const wchar_t* picture = nullptr) {
  HWND box = BoxNumbered(p.pi.dwProcessId, number);
  if (!box) return false;
  if (picture) WriteScreenPicture(picture);
  return Press(box, button);
}

/** A safety copy in the temporary folder, opened so that no one else can read it while the lock lives. */
struct Locked {
  std::wstring path;
  HANDLE file;
};

/** Locks the safety copies of the temporary folder written since the time given. */
inline std::vector<Locked> LockSafetyCopies(const FILETIME& since) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::vector<Locked> locks;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((std::wstring(temp) + L"~zw*.tmp").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return locks;
  do {
    if (CompareFileTime(&fd.ftLastWriteTime, &since) < 0) continue;
    const std::wstring path = std::wstring(temp) + fd.cFileName;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) locks.push_back({path, f});
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return locks;
}

/** The folder name made afresh with the bank, mine.nt3 that carries it, and next.nt3, whose open fails (624, then 109). */
inline void FolderWithAFailingOpen(const wchar_t* name) {
  const std::wstring dir = Folder(name);
  WriteFileBytes(dir + L"bank.uzg", TileBank(0xFF));
  CarryingLayout(dir, L"next.nt3", true);
  CarryingLayout(dir, L"mine.nt3", false);
}

/**
 * Opens next.nt3 until its note 624, then locks the safety copies the open took of the layout in hand, so that no one
 * else can read them: the note (0 after a failure), the locks in locks.
 */
inline HWND OpenNextLockingTheCopy(const Program& p, std::vector<Locked>* locks) {
  FILETIME since;
  GetSystemTimeAsFileTime(&since);
  ULARGE_INTEGER t{{since.dwLowDateTime, since.dwHighDateTime}};
  t.QuadPart -= 20000000;  // two seconds back: file times may be coarser
  since = {t.LowPart, t.HighPart};
  HWND note = OpenUntilNote(p, L"next.nt3", L"624");
  if (note) *locks = LockSafetyCopies(since);
  return note;
}
