/** @file deplists.h Text checks the object dialogs share: depot-track lists with messages, switch number fields. */
#pragma once
#include <cstdint>

/**
 * `ParseDepGlList` with messages: text (the caller's edit buffer of textCap characters, at most 4000 read;
 * a reference picked for a faulty entry is written back into it) into out
 * (room for DEP_PAIR_LIST_MAX words), checked against the secondLen words of second (may be null). The
 * number of words, -1 for a list over 750 pairs, -2 after a faulty entry or a duplicate.
 */
int ParseDepGlListMsg(wchar_t* text, int textCap, uint32_t* out, const uint32_t* second, int secondLen);

/**
 * Reads a switch number field for the switch at (x, y, z): the number; -1 no text; -2 not a number
 * (message 810); -3 outside 1..WEI_NR_MAX (808); -4 the number of a switch at another cell (809).
 */
int ParseWeiNrField(const wchar_t* text, int x, int y, int z);
