/** @file sympic.h Queries on the symbol pictures of a slot, and freeing the pictures of a zoom. */
#pragma once
#include <cstdint>

/**
 * The block's name at zoom 2, zoom 4 or (any other zoom) zoom 1; null when the slot is empty, the
 * variant does not exist, or block is outside 0..4 or above the variant's block count (0 = block 1).
 */
const wchar_t* GetSymText(uint32_t code, int state, int block, int alternative, int zoom, int variant);
/** The slot's variant count; 0 when it is empty or the code has no slot. */
int GetSymVariantCount(uint32_t code);
/** For codes from 14600 up: the variant's block count when at least 2; else 0. */
int GetSymBlockCount(uint32_t code, int variant);
/** The flag word of the first block of variant 0; 0 when none. */
uint32_t GetSymFlags(uint32_t code);
/** The placement category of scheme 0 or (scheme nonzero) 1 of a code from 12800 up; -1 when it has none. */
int GetSymCategory(uint32_t code, int scheme);
/** The extra colour of a code from 12800 up that has one; else the transparent pixel 0x80000001. */
uint32_t GetSymExtraColor(uint32_t code);
/**
 * For a graphic-set code (12800..14599) that carries track: the out direction of the first attribute
 * whose direction mask shares a bit with mask and whose in value is in, its kind in *kind (may be
 * null); -1 when there is none or that entry has no out direction.
 */
int FindSymAttr(uint32_t code, int mask, int in, int* kind);
/**
 * The attribute list of the first block of the code's slot read without a state: the in and out values
 * (0xFF none) of up to 8 entries into in[8] and out[8]; the entry count, 0 when the block has no list.
 */
int GetSymAttrs(uint32_t code, uint8_t* in, uint8_t* out);
/**
 * As `GetSymAttrs`, every field of the entries: direction masks, kind bytes (bit 7 included), out and in
 * values, each array of 8 or null; the entry count, -1 when the block has no attribute list.
 */
int GetSymAttrEntries(uint32_t code, uint8_t* dirs, uint8_t* kind, uint8_t* out, uint8_t* in);
/** Frees the zoom-2 (which & 2) and zoom-4 (which & 4) pictures of every symbol; part counts stay. */
void FreeSymZoom(int which);
