// Golden pictures of the views tests: where they live and a window's picture in their form. A missing
// golden file is written by the test on its first run (delete it to refresh) and compared from then on.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/wndslots.h"

/** tests/data/views/<name> under ZORV_TEST_DATA. */
inline std::wstring ViewGoldenPath(const std::wstring& name) {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  std::wstring s = d ? d : L"";
  if (!s.empty() && s.back() != L'\\' && s.back() != L'/') s += L'\\';
  return s + L"views\\" + name;
}

/** The window's picture as a binary PPM (top row first, red, green, blue). */
inline std::vector<unsigned char> WindowPpm(int w) {
  EditWin* e = GetEditWin(w);
  char head[40];
  int n = snprintf(head, sizeof head, "P6\n%d %d\n255\n", e->clientW, e->clientH);
  std::vector<unsigned char> out(head, head + n);
  for (int y = 0; y < e->clientH; y++)
    for (int x = 0; x < e->clientW; x++) {
      uint32_t p = e->pixBuf[(e->clientH - 1 - y) * e->clientW + x];
      out.push_back((unsigned char)(p >> 16));
      out.push_back((unsigned char)(p >> 8));
      out.push_back((unsigned char)p);
    }
  return out;
}
