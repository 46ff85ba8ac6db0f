/**
 * @file zugopt.h Train attribute letters typed into dialogs and line conditions, and the options of the train
 * table and the vehicle-set choosers (options keys H, FzgSuch*, FzgListOpt, FzgVeraltOpt).
 */
#pragma once
#include <cstdint>

/** The kind 1..3 whose letter equals ch ignoring case (tried from 1 upwards); 0 when none. */
int ZugArtFromChar(wchar_t ch);
/** The category 1..10 whose letter equals ch exactly (case counts); 0 when none. */
int ZugKatFromChar(wchar_t ch);
/** The name of a train's track systems: the first of bits 1, 2, 4 that is set, else the "none" text. */
const wchar_t* GetTrackSysText(uint32_t trackSystems);

/** The train-table options word (default 5). */
int GetZugTabOpt();
/** 0 stored (low 8 bits); 1 refused unless exactly one of bits 0, 1 and at least one of bits 2, 3 is set. */
int SetZugTabOpt(int value);
/** Longest text of the vehicle-set search filter. */
const int FZG_FILTER_TEXT_MAX = 32;
/** The search options word; texts (may be null) get the three filter texts (33 characters each). */
int GetFzgSatzFilter(wchar_t texts[3][FZG_FILTER_TEXT_MAX + 1]);
/** Stores the word, empties the texts and copies each given one (cut to 32 characters). */
void SetFzgSatzFilter(int bits, const wchar_t* t1, const wchar_t* t2, const wchar_t* t3);
/** The vehicle-list flag: 1 or 3 set it, 2 clears it, other values read; 3 set, 2 clear. */
int FzgListeOpt(int v);
/** The include-hidden flag: 1 or 2 set it, 3 clears it, other values read; 2 set, 3 clear. */
int FzgSatzWahlOpt(int v);
