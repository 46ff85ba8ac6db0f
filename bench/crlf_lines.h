/** @file crlf_lines.h The lines of a text separated by CR LF, as the clipboard's block texts are: split and joined. */
#pragma once
#include <string>
#include <vector>

/** The lines of text; a text without CR LF is one line. */
inline std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> out;
  size_t at = 0;
  for (;;) {
    size_t e = text.find(L"\r\n", at);
    out.push_back(text.substr(at, e == std::wstring::npos ? e : e - at));
    if (e == std::wstring::npos) return out;
    at = e + 2;
  }
}

/** The lines joined with CR LF, none behind the last. */
inline std::wstring Join(const std::vector<std::wstring>& lines) {
  std::wstring t;
  for (size_t i = 0; i < lines.size(); i++) t += (i ? L"\r\n" : L"") + lines[i];
  return t;
}
