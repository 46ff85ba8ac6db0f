/** @file str.cpp String and character helpers. */
#include "platform/str.h"

#include <windows.h>

wchar_t ChUpper(wchar_t ch) {
  wchar_t s[2] = {ch, 0};
  CharUpperBuffW(s, 1);
  return s[0];
}

wchar_t ChLower(wchar_t ch) {
  wchar_t s[2] = {ch, 0};
  CharLowerBuffW(s, 1);
  return s[0];
}

char ChUpperA(char ch) {
  char s[2] = {ch, 0};
  CharUpperBuffA(s, 1);
  return s[0];
}

int IsChUpper(wchar_t ch) { return IsCharUpperW(ch) ? 1 : 0; }
