/** @file dispflags.cpp Display flags. */
#include "graphics/dispflags.h"

namespace {
int gShowTxte = 1;  // shown until the options say otherwise
}  // namespace

int GetShowTxte() { return gShowTxte; }
void SetShowTxte(int on) { gShowTxte = on ? 1 : 0; }
