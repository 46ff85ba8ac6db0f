/** @file numtime.h Locale numbers, times of day, random numbers and bit counting. */
#pragma once

/** The user locale's decimal separator ('.' when the system does not answer). */
wchar_t GetDecimalSep();
/** Writes value / 100 with two fraction digits and the decimal separator ("12,05"); buf holds 16 characters. Returns the length. */
int FormatCenti(wchar_t* buf, int value);
/** Reads a number with up to two fraction digits as hundredths; -1 when nothing valid is there. */
int ParseCenti(const wchar_t* text);
/** Writes value / 1000 with three fraction digits and the decimal separator; buf holds 16 characters. Returns the length. */
int FormatMilli(wchar_t* buf, int value);
/** Reads a number with up to three fraction digits as thousandths; -1 when nothing valid is there. */
int ParseMilli(const wchar_t* text);
/** `ParseMilli` of a dialog field that must hold the number alone (blanks around it): -1 for text after it. */
int ParseMilliField(const wchar_t* text);
/** 1 when the text starts (after blanks) with a minus and a number: the readers' -1 is then a value, and a
 *  negative value is out of range rather than no number. */
int FixedIsNegative(const wchar_t* text);

/** The time separator setting: the character between hours, minutes and seconds, 0 for none. */
wchar_t GetZeitTrennz();
/** Sets the time separator (0 = none). */
void SetZeitTrennz(wchar_t sep);
/** Writes seconds since midnight as a time text with the time separator; buf holds 24 characters. Returns the length. */
int TimeToStr(wchar_t* buf, int seconds);
/** Reads a time text as seconds since midnight; used (may be null) gets the characters consumed. 0 when nothing valid is there. */
int StrToTime(const wchar_t* text, int* used);
/**
 * Reads a time of hours, minutes and seconds (any one pointer may be null; without hours two numbers
 * are minutes and seconds). Returns the characters consumed, 0 when no time is there; parts not read are 0.
 */
int ParseTimeParts(const wchar_t* text, int* hours, int* minutes, int* seconds);

/** The seeded generator of drawings: n < 1 sets its state to -n and answers -1, else a number 0..n-1. */
int RandLcg(int n);
/** The program's random number 0..n-1 (0 for n < 1), repeatable after `SetRandomSeed` with a seed. */
int RandomN(int n);
/** Fixes the random sequence of `RandomN` to seed (0 or above), or -1: none, seeded from the time of day. */
void SetRandomSeed(int seed);
/** The fixed random seed, -1 when none. */
int GetRandomSeed();

/** Number of 1 bits of the value taken as an unsigned 32-bit number. */
int BitCount(unsigned value);
