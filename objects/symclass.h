/** @file symclass.h The class of a symbol code, by which the replace commands filter symbols. */
#pragma once
#include <cstdint>

/** 1 for 0x1000..0x17FF, 2 for 0x1C00..0x1FFF, 3 for 0x2000..0x31FF, else 0 (a code with 0x4000 too). */
inline int SymCodeClass(uint32_t code) {
  if (code >= 0x1000 && code <= 0x17FF) return 1;
  if (code >= 0x1C00 && code <= 0x1FFF) return 2;
  if (code >= 0x2000 && code <= 0x31FF) return 3;
  return 0;
}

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
  if (classMask) return (classMask & (1u << SymCodeClass(cellCode))) != 0;
  uint32_t grp = cellCode & ~0x1FFu;
  return grp == g || grp == g2;
}
