/** @file zugkind.h Train kinds and categories as letters, and as old files gave them. */
#pragma once
#include <cstdint>

/** Category and kind of an old train type value (files before lists were stored as u32). */
void OldKindBits(uint32_t bits, uint32_t* category, uint32_t* kind);
/** The letter of a train kind 1..3 (first character of its language text); '*' for 0, '?' for any other value. */
wchar_t ZugArtChar(uint32_t kind);
/** The letter of a train category 1..10 (first character of its language text); '*' for 0, '?' for any other value. */
wchar_t ZugKatChar(uint32_t category);
