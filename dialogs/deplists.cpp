/** @file deplists.cpp Text checks the object dialogs share. */
#include "dialogs/deplists.h"

#include <cwchar>
#include <cstdlib>

#include "network/wei.h"
#include "network/depref.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"

int ParseDepGlListMsg(wchar_t* text, int textCap, uint32_t* out, const uint32_t* second, int secondLen) {
  return ParseDepGlList(text, textCap, out, second, 0, secondLen);
}

int ParseWeiNrField(const wchar_t* text, int x, int y, int z) {
  if (!text) return -1;
  // Read as "%i" does (blanks, sign, 0x and 0 prefixes), but wide, so that a long row of digits is out
  // of range rather than wrapped; and whole: text after the number makes it no number, so that a typing
  // slip never names another switch.
  wchar_t* end = nullptr;
  const long long nr = wcstoll(text, &end, 0);
  if (!text[0] || end == text || !StrRestBlank(end)) {
    ErrorBox(810, 8006);
    return -2;
  }
  if (nr < 1 || nr > WEI_NR_MAX) {
    ErrorBox(808, 21002);
    return -3;
  }
  int wx = 0, wy = 0, wz = 0;
  if (!GetWeiPos(int32_t(nr), &wx, &wy, &wz) || (wx == x && wy == y && wz == z)) return int(nr);
  wchar_t msg[160];
  swprintf(msg, 160, L"%ls %i,%i,%i", GetText(21020), wx, wy, wz);
  ErrorBoxText(809, msg);
  return -4;
}
