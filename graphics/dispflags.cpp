/** @file dispflags.cpp Display flags. */
#include "graphics/dispflags.h"

namespace {
int gShowTxte = 1;  // shown until the options say otherwise
int gShowRangp = 0;
int gShowLfst = 0;
}  // namespace

int GetShowTxte() { return gShowTxte; }
void SetShowTxte(int on) { gShowTxte = on ? 1 : 0; }
int GetShowRangp() { return gShowRangp; }
void SetShowRangp(int on) { gShowRangp = on ? 1 : 0; }
int GetShowLfst() { return gShowLfst; }
void SetShowLfst(int on) { gShowLfst = on ? 1 : 0; }
