/** @file filedlg.cpp The file dialog wrapper. Until it is built it keeps its option. */
#include "files/filedlg.h"

namespace {
wchar_t gStyle = L'N';
}

wchar_t GetFileDlgStyle() { return gStyle; }
int SetFileDlgStyle(wchar_t style) {
  if (style != L'X' && style != L'N') return 1;
  gStyle = style;
  return 0;
}
