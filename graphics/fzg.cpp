/** @file fzg.cpp Vehicle sets. Until the vehicle library is built, no set is loaded and none can be. */
#include "graphics/fzg.h"

uint32_t GetFzgLen(uint32_t id) { return (id & 0x40000000u) ? (id & ~0x40000000u) : 0; }

uint32_t GetFzgFlags(uint32_t id) { return (id & 0x40000000u) ? 4096 : 0xFFFFFFFFu; }

int LoadFzgSatz(uint32_t id, int) { return (id & 0x80000000u) ? 2 : 1; }
