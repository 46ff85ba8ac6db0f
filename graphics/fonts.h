/**
 * @file fonts.h The eight font settings, the twelve font handles made from them, and the screen's
 * size and colour depth. Render threads draw with the handles; a setter replaces them only while
 * every edit window's lock A is held.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** Characters of a face name, terminator included. */
const int FONT_FACE_CAP = 32;

/** One font setting as the font dialog and the options file keep it. */
struct FontRec {
  int32_t width;
  int32_t height;  // negative: character height in pixels
  int32_t weight;
  uint32_t charSet;
  uint32_t pitchAndFamily;
  uint32_t italic;
  wchar_t face[FONT_FACE_CAP];
};

/**
 * Each setter: with set non-zero store the values (face copied, cut to 31 characters), else the
 * setting's defaults; then delete the setting's handles and make them anew. A face of 32 characters
 * or more gives no handle (no font is asked of the system). Returns 0, or 1 when a handle could not
 * be made (its getter answers 0 until the next set).
 */
int SetFontGSym0(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily, int charSet,
                 int weight);
int SetFontGSymZ(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily, int charSet,
                 int weight);
int SetFontFixE(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily, int charSet,
                int weight);
int SetFontVarE(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily, int charSet,
                int weight);
int SetFontFixS(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily, int charSet,
                int weight);
int SetFontVarS(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily, int charSet,
                int weight);
int SetFontVar0(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily, int charSet,
                int weight);
int SetFontFixDlg(int set, int height, int width, const wchar_t* face, int italic, int pitchAndFamily, int charSet,
                  int weight);

/** The current values of each setting; face (FONT_FACE_CAP characters) and every other out may be null. */
void GetFontGSym0(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily, int* charSet);
void GetFontGSymZ(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily, int* charSet);
void GetFontFixE(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily, int* charSet);
void GetFontVarE(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily, int* charSet);
void GetFontFixS(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily, int* charSet);
void GetFontVarS(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily, int* charSet);
void GetFontVar0(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily, int* charSet);
void GetFontFixDlg(int* height, int* width, int* weight, wchar_t* face, int* italic, int* pitchAndFamily,
                   int* charSet);

/** The symbol font at size multiple k (1, 2, 4, 6, 8); 0 for any other k. */
HFONT GetHFontGSym0(int k);
HFONT GetHFontGSymZ();
HFONT GetHFontFixE();
HFONT GetHFontVarE();
HFONT GetHFontFixS();
HFONT GetHFontVarS();
HFONT GetHFontVar0();
HFONT GetHFontFixDlg();

/** Every setting to its defaults with its handles (start-up, before the options are read); 0. */
int FontsInit();
/** Deletes all twelve handles (graphics shut-down). */
void FontsExit();

/**
 * Bits per pixel times colour planes of the screen; monitors, width and height (any may be null) of
 * the virtual screen from system version 4.10 on, before that of the primary screen and 1.
 */
int GetScreenInfo(int* monitors, int* width, int* height);
