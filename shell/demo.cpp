/**
 * @file demo.cpp The demo layout and its train: a loop of track with four stops round the raster's
 * centre, a depot siding on its west side joined by two switches, some scenery and a text cell; one
 * short train that leaves the depot at start and runs round the loop.
 */
#include "shell/demo.h"

#include <cstdint>

#include "network/lin.h"
#include "network/netz.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/hst.h"
#include "objects/strings.h"
#include "platform/text.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"

namespace {

struct DemoCell {
  int x, y;
  CellCode code;
};

// Corners of the loop, two diagonal cells each.
const DemoCell kCorners[] = {
    {32765, 32759, 0x021F}, {32764, 32760, 0x021B}, {32772, 32759, 0x021C}, {32773, 32760, 0x0218},
    {32764, 32775, 0x021A}, {32765, 32776, 0x021E}, {32773, 32775, 0x0219}, {32772, 32776, 0x021D},
};

struct DemoStop {
  int x, y;
  CellCode code;
  int form;
  uint32_t dirs;     // the direction the loop runs there
  uint32_t catMask;  // categories of kind 1 that stop
};
const DemoStop kStops[] = {
    {32773, 32763, 0x0108, 2, 1, 255},
    {32767, 32759, 0x010A, 11, 4, 1},
    {32770, 32776, 0x010B, 12, 8, 1023},
    {32764, 32771, 0x0109, 13, 2, 1},
};

// The siding west of the loop: a diagonal up to switch 1, three depot cells, a diagonal down to switch 2.
const DemoCell kSiding[] = {
    {32763, 32767, 0x021B}, {32763, 32768, 0x0001}, {32763, 32769, 0x0089},
    {32763, 32770, 0x0089}, {32763, 32771, 0x0089}, {32763, 32772, 0x021A},
};

const DemoCell kScenery[] = {
    {32768, 32764, 0xC80A}, {32771, 32772, 0xC80C}, {32772, 32772, 0xC810},
    {32769, 32766, 0xC816}, {32767, 32773, 0xD304}, {32770, 32767, 0xD200},
};

const int kTextX = 32768, kTextY = 32775;

// The depot track: trains leave it southwards, towards switch 2.
const int32_t kDepGlExitSpeed = 30000;
const uint32_t kDepGlDir = 2, kDepGlFlags = 1;

int LayCells(const DemoCell* cells, int n) {
  for (int i = 0; i < n; i++)
    if (!SetNetz(cells[i].x, cells[i].y, 0, cells[i].code)) return 1;
  return 0;
}

/** A language text cut to cap - 1 characters: the depot's names have fixed limits. */
void TextCut(wchar_t* dst, TextId id, int cap) {
  const wchar_t* src = GetText(id);
  int n = 0;
  for (; src[n] && n < cap - 1; n++) dst[n] = src[n];
  dst[n] = 0;
}

/** The demo depot's number, 0 when there is none. */
int DemoDepot() { return FindDepAtPos(DEMO_DEPGL_X, DEMO_DEPGL_Y, 0, nullptr); }

}  // namespace

int BuildDemoLayout() {
  // 1: the loop's straight runs.
  for (int y = 32761; y <= 32774; y++) {
    if (!SetNetz(32764, y, 0, 0x0001) || !SetNetz(32773, y, 0, 0x0001)) return 1;
  }
  for (int x = 32766; x <= 32771; x++) {
    if (!SetNetz(x, 32759, 0, 0x0000) || !SetNetz(x, 32776, 0, 0x0000)) return 1;
  }
  // 2: its corners.
  if (LayCells(kCorners, sizeof kCorners / sizeof kCorners[0])) return 2;
  // 3: the stops, each stopping trains of kind 1 in the direction the loop runs.
  for (const DemoStop& s : kStops) {
    if (!SetNetz(s.x, s.y, 0, s.code)) return 3;
    if (SetHst(s.x, s.y, 0, 0, nullptr, 0, nullptr, s.form, 0, 0, s.dirs, 0, s.catMask)) return 3;
  }
  if (!SetNetz(32773, 32764, 0, 0x00A0) || !SetNetz(32773, 32765, 0, 0x00A0)) return 3;
  // 4: the depot siding and its track 1.
  if (LayCells(kSiding, sizeof kSiding / sizeof kSiding[0])) return 4;
  wchar_t name[DEP_NAME_MAX + 1], shortName[DEP_SHORT_MAX + 1];
  TextCut(name, 1380, DEP_NAME_MAX + 1);
  TextCut(shortName, 1381, DEP_SHORT_MAX + 1);
  if (NewDepGl(DEMO_DEPGL_X, DEMO_DEPGL_Y, 0, 1, name) > 1) return 4;
  const int dep = DemoDepot();
  if (dep <= 0) return 4;
  TextCut(name, 1380, DEP_NAME_MAX + 1);
  if (SetDepGlDat(dep, name, shortName, 1, 1, kDepGlDir, 0, nullptr, 0, nullptr, 0, nullptr, kDepGlExitSpeed,
                  kDepGlFlags))
    return 4;
  // 5: switch 1 sends trains bound for the demo track into the siding, switch 2 joins the siding.
  if (!SetNetz(32764, 32766, 0, 0x0036) || AddWei(32764, 32766, 0, 0, 1, 2, 0x40, 0, 1, 21, 0)) return 5;
  const uint32_t pair[2] = {(uint32_t)dep, 1};
  const uint32_t* lists[6] = {nullptr, nullptr, nullptr, nullptr, pair, nullptr};  // branch 2's pair list
  const int lens[6] = {0, 0, 0, 0, 2, 0};
  if (SetWeiLinLists(32764, 32766, 0, 0, lists, lens)) return 5;
  if (!SetNetz(32764, 32773, 0, 0x0035) || AddWei(32764, 32773, 0, 0, 2, 1, 0x20, 0, 2, 1, 0)) return 5;
  // 6: scenery.
  if (LayCells(kScenery, sizeof kScenery / sizeof kScenery[0])) return 6;
  // 7: the text cell, a line sign.
  StringCell cell = {};
  cell.ch[0] = L'1';
  cell.ch[1] = L' ';
  cell.ch[2] = 0x1E;
  cell.style1 = cell.style2 = cell.style3 = STRING_STYLE_DEFAULT;
  int rc = SetStringCell(kTextX, kTextY, 0, &cell);
  if (rc != SSET_CREATED && rc != SSET_CHANGED) return 7;
  // 8
  UpdNetzExtent(0, 0, 0, 0);
  return 0;
}

int BuildDemoTrain() {
  int rc = AddLin(L"1", 0, 0);
  if (rc != 0 && rc != 2) return 1;
  const int line = FindLinByName(L"1");
  if (line <= 0) return 1;
  const int dep = DemoDepot();
  if (dep <= 0) return 2;
  // One locomotive and two coaches of the demo set, three cells long.
  const uint32_t pairs[] = {0x18700, 0x11, 0x18701, 1, 0x18701, 1};
  ZugRec tmpl = {};
  tmpl.homeLine = tmpl.curLine = (uint32_t)line;
  tmpl.number = 1;
  tmpl.cellCount = 3;
  tmpl.vehicleCount = 3;
  tmpl.homeDepot = (uint16_t)dep;
  tmpl.homeTrack = 1;
  tmpl.trackSystems = 1;  // rail
  tmpl.category = tmpl.homeCategory = tmpl.kind = tmpl.homeKind = 1;
  tmpl.maxSpeed = tmpl.targetSpeed = 60000;
  tmpl.accel = tmpl.brake = 100;
  tmpl.dwellMin = 10;
  tmpl.dwellMax = 25;
  if (CreateZug(pairs, &tmpl, -1, 0, 0, nullptr)) return 3;
  StartZug((uint32_t)line, 1, 0);
  return 0;
}
