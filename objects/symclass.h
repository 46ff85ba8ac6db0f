/** @file symclass.h The class of a symbol code, by which the replace commands filter symbols. */
#pragma once
#include <cstdint>

#include "network/netz.h"

/**
 * Without a class mask, a replace command takes the symbols of the given code's variant group g and of
 * its mirrored partner: g ^ 0x200 for groups below 0x1000, in 0x1C00..0x1FFF or 0x2000..0x2FFF, else g.
 */
inline uint32_t SymMirrorGroup(uint32_t group) {
  if (group < 0x1000 || (group >= 0x1C00 && group <= 0x1FFF) || (group >= 0x2000 && group <= 0x2FFF))
    return group ^ 0x200;
  return group;
}

/** Whether the symbol at a cell takes part in a replace: its direction in dirMask and its class or group. */
inline bool SymReplaceMatch(uint32_t cellCode, uint32_t dirMask, uint32_t classMask, uint32_t g, uint32_t g2) {
  if (!(dirMask & (1u << (cellCode & 7)))) return false;
  if (classMask) return (classMask & (1u << GetCodeKlasse(cellCode))) != 0;
  uint32_t grp = cellCode & ~0x1FFu;
  return grp == g || grp == g2;
}
