/** @file depref.h Typed depot-track references: a depot name, optionally ':' and a track or a track range, and a mark. */
#pragma once
#include <cstdint>

/** Flags of `WaehleDepGl`. */
enum DepRefFlag {
  DRF_NAME_REQUIRED = 1,  // an empty name is an error
  DRF_OFFER_PICK = 2,     // errors offer the depot list through the pick hook (none set: a plain message)
  DRF_UNKNOWN_OK = 4,     // a name of no depot gives 0 with the track as typed
  DRF_KEEP_ZERO = 8,      // a depot without a track keeps track 0 (else its first track)
  DRF_MARK = 16,          // the mark character is kept (else read and ignored)
  DRF_SILENT = 32,        // errors give -1 without a message
  DRF_RANGE = 64,         // a track range "from-to" is accepted
};
/** The mark bit of the track word. */
const uint32_t DEP_REF_MARK = 0x8000;

/**
 * Reads the reference in text (its first 22 characters): the depot number, 0 for no depot (an empty name, or
 * an unknown one with DRF_UNKNOWN_OK), or -1 after an error (message badMsg for a bad character, emptyMsg for
 * an empty name with DRF_NAME_REQUIRED, else 301, 302, 308 or 309). track gets the track (0 none) with
 * DEP_REF_MARK when marked, rangeEnd (may be null) the end of a range or 0.
 */
int WaehleDepGl(wchar_t* text, int flags, int badMsg, int emptyMsg, uint32_t* track, uint32_t* rangeEnd);
/**
 * Shows a refused reference (message number and text) with the offer to pick a track; a picked one is written
 * into the caller's text.
 */
typedef void (*DepRefPickFn)(int number, const wchar_t* message, wchar_t* text);
/** Sets the dialog of DRF_OFFER_PICK (null: a plain message); returns the former one. */
DepRefPickFn SetDepRefPickHook(DepRefPickFn fn);
/** Words of a depot-track pair list. */
const int DEP_PAIR_LIST_MAX = 1500;

/**
 * Reads a list of references separated by "," (text of at most 4000 characters in a buffer of textCap
 * characters, into which the text as read goes back after a faulty entry; ranges give a pair per
 * track, a depot without a track keeps track 0) into out (room for DEP_PAIR_LIST_MAX words) as pairs
 * (depot, track word). With messages a faulty entry (-2), a depot track named twice in the list or in the
 * second list (-2) or a list over 750 pairs (-1) is reported; silent, faulty entries are dropped and the list
 * is cut at 750 pairs. The number of words written, an empty entry ending the list.
 */
int ParseDepGlList(wchar_t* text, int textCap, uint32_t* out, const uint32_t* second, int silent, int secondLen);
/** Lets line conditions name and resolve depot tracks through this module. */
void InstallDepLinCondRefs();
