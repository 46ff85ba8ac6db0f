/**
 * @file hgr.cpp The background picture. The layout names it and places it; until its loader is built no
 * picture is ever loaded: every sample is transparent and no rectangle is shown.
 */
#include "graphics/hgr.h"

#include <cwchar>

namespace {

const int kNameMax = 259;  // characters without the terminator

struct HgrRec {
  wchar_t name[kNameMax + 1];
  int x, y, w, h;
  int pictureWidth, pictureHeight, bits;
} gHgr = {L"", 0, 0, 0, 0, -1, -1, -1};

}  // namespace

int SetHgrName(const wchar_t* name) {
  if (!name || wcsnlen(name, kNameMax + 1) > kNameMax) return 1;
  while (*name >= 1 && *name <= 32) name++;
  wcscpy(gHgr.name, name);
  if (!gHgr.name[0]) {
    gHgr.x = gHgr.y = 0;
    gHgr.w = gHgr.h = 1;
    gHgr.bits = -1;
  }
  return 0;
}

int SetHgrPos(int x, int y, int w, int h) {
  if (x < 0 || x > 65535 || y < 0 || y > 65535 || w < 1 || h < 1) return 1;
  gHgr.x = x, gHgr.y = y, gHgr.w = w, gHgr.h = h;
  return 0;
}

const wchar_t* GetHgrInfo(int* x, int* y, int* w, int* h, int* pictureWidth, int* pictureHeight, int* bits) {
  const bool none = !gHgr.name[0];
  if (x) *x = gHgr.x;
  if (y) *y = gHgr.y;
  if (w) *w = gHgr.w;
  if (h) *h = gHgr.h;
  if (pictureWidth) *pictureWidth = none ? -1 : gHgr.pictureWidth;
  if (pictureHeight) *pictureHeight = none ? -1 : gHgr.pictureHeight;
  if (bits) *bits = none ? -1 : gHgr.bits;
  return gHgr.name;
}

uint32_t PixBgSample(int, int) { return 0x80010000u; }

int GetHgrShownRect(int*, int*, int*, int*) { return 0; }

void TileBgSample(int, int, int) {}

void PlanTileBgSample(int, int, int) {}
