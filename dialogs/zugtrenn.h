/** @file zugtrenn.h The train separation dialogs: where to split a train, and which part stays followed. */
#pragma once
#include <windows.h>

#include <cstdint>

struct ZugRec;

/**
 * Asks where to split the train of the record (homeLine, number, splitPos, vehicleCount, attrs) and splits
 * it: 0 split, 1 otherwise.
 */
int ZugTrennenDlg(const ZugRec* record);
/**
 * Asks which of the two trains a split produced the follow view and the manual control stay with
 * (vehicleA and vehicleB show them): numberA, numberB, or 0 for none; closed otherwise: followedNumber.
 */
uint32_t AskZugHandTrennen(uint32_t followedNumber, uint32_t numberA, uint32_t numberB, uint32_t vehicleA,
                           uint32_t vehicleB);
INT_PTR CALLBACK DlgF_ZugTrennen(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK DlgF_ZugHandStrgTrennen(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** Characters of the position field, its 0 included: any stored position, even a damaged one, shows whole. */
const int ZUG_SPLIT_TEXT = 12;
/** The position text shown for a stored split position (signed). */
void ZugSplitPosText(int32_t splitPos, wchar_t out[ZUG_SPLIT_TEXT]);
/** How the dialog splits a train (`SeparateZug` unless a test replaces it); returns the former one. */
typedef int (*ZugSeparateFn)(uint32_t line, uint32_t number, int position, int turnWait, int parkWait, int rearWait,
                             int frontWait);
ZugSeparateFn SetZugTrennenSeparate(ZugSeparateFn fn);
