/**
 * @file dlg_status.h The status report (menu 417, dialog 64): the layout's counts, the simulation, the
 * computer and the program's files as a list of lines, shown owner-drawn and copied as plain text.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** Characters of the report buffer: every line and the closing empty line fit inside it. */
const int STATUS_TEXT_CAP = 4140;

/** What the report needs from the layout-file layer above the dialogs; start-up sets it. */
struct StatusFileHooks {
  const wchar_t* (*netName)();  // the current layout file name
  uint32_t (*netVer)();         // the file version last loaded or saved, 0 for a new layout
  int (*scale)();               // cells per kilometre
  int (*unnamed)();             // 1 while the layout has never been saved (its name is then the "unnamed" word)
};
/** Replaces the hooks (null: no name, version 0, scale 0; without `unnamed` a layout without a name is unnamed). */
void SetStatusFileHooks(const StatusFileHooks* hooks);

/** Everything the report shows, gathered once; `FormatStatusText` turns it into lines. */
struct StatusFacts {
  wchar_t netName[260];
  int unnamed;             // never saved: no file to date
  int dateOk;              // the layout file's time stamp could be read
  wchar_t date[52], clock[48];
  uint32_t netVer;
  wchar_t info0[81];       // general information slot 0, empty when unreadable
  uint32_t minutes;        // the clock's simulated minutes
  int infoChars, infoCount;
  int wei, rp, tp, dwx, sigAnl, sigElem, hst, lfst, depTracks, deps, strings;
  int linMax, linCount;
  int logs, prells, soundPs;
  int trains;
  uint32_t states[8];      // halted, in depot, stopped manually, timed wait, dwelling, standing, sound wait, polling
  int empty;               // the raster has no tile
  int minX, maxX, minY, maxY, minZ, maxZ;
  int scale;
  int winCode, winMajor, winMinor;
  wchar_t servicePack[64];
  uint32_t memTotalPhys, memAvailPhys, memTotalVirt, memAvailVirt, memLoad;
  int32_t liveBlocks, liveBytes;
  int tiles, tileKB;
  int colourDepth, monitors, screenW, screenH;
  wchar_t langMain[260], langSecond[260], helpFile[260];
};

/** Reads every count, name and figure of the report from the modules. */
void GatherStatusFacts(StatusFacts* f);
/**
 * Writes the report lines of the facts into buf (cap characters): each line ends with a 0, an empty
 * line ends the list. A line that does not fit is cut to the room left and ends the list. The lines written.
 */
int FormatStatusText(const StatusFacts& f, wchar_t* buf, int cap);
/** The report of the layout in hand into buf (STATUS_TEXT_CAP characters). */
void BuildStatusText(wchar_t* buf);
/** The system's name by a `GetWinVersion` code ("95" .. "++8"); an empty text for code 0 and unknown codes. */
const wchar_t* WinVersionName(int code);

/** Dialog procedure of dialog 64: owner-drawn rows, 104 copies the report as plain text. */
INT_PTR CALLBACK DlgF_StatusInfo(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Menu 417: builds the report and shows it. */
void ShowStatusInfo();
