// Reading whole files, and what the source scans of the tests share: the sources and their code alone.
#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

/** The whole file, empty when it cannot be read. */
inline std::string ReadWholeFile(const std::wstring& path) {
  std::string s;
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return s;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

/** The sources (*.cpp, *.h, *.inc) of the folders below root (with trailing backslash): ("folder/name", text). */
template <class Folders>
std::vector<std::pair<std::string, std::string>> ReadSources(const std::wstring& root, const Folders& folders) {
  std::vector<std::pair<std::string, std::string>> sources;
  for (const wchar_t* folder : folders) {
    for (const wchar_t* ext : {L"*.cpp", L"*.h", L"*.inc"}) {
      std::wstring dir = root + folder + L"\\";
      WIN32_FIND_DATAW fd;
      HANDLE h = FindFirstFileW((dir + ext).c_str(), &fd);
      if (h == INVALID_HANDLE_VALUE) continue;
      do {
        std::wstring name = std::wstring(folder) + L"/" + fd.cFileName;
        sources.push_back({std::string(name.begin(), name.end()), ReadWholeFile(dir + fd.cFileName)});
      } while (FindNextFileW(h, &fd));
      FindClose(h);
    }
  }
  return sources;
}

/** Source text with comments and string and character literals blanked out (lengths kept). */
inline std::string CodeOnly(const std::string& s) {
  std::string o = s;
  size_t i = 0, n = s.size();
  while (i < n) {
    if (s[i] == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') o[i++] = ' ';
    } else if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
      o[i++] = ' ';
      o[i++] = ' ';
      while (i < n && !(s[i] == '*' && i + 1 < n && s[i + 1] == '/')) o[i++] = ' ';
      for (int k = 0; k < 2 && i < n; k++) o[i++] = ' ';
    } else if (s[i] == '"' || s[i] == '\'') {
      char q = s[i++];
      while (i < n && s[i] != q && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < n) o[i++] = ' ';
        o[i++] = ' ';
      }
      i++;
    } else {
      i++;
    }
  }
  return o;
}

/** The heads of the help page texts in a folder: book lines ("= title") and page lines ("@ number title"). */
inline std::vector<std::string> HelpTextHeads(const std::wstring& dir) {
  std::vector<std::string> heads;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*.txt").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return heads;
  do {
    std::string text = ReadWholeFile(dir + fd.cFileName);
    for (size_t p = 0, e; p < text.size(); p = e + 1) {
      e = text.find('\n', p);
      if (e == std::string::npos) e = text.size();
      if (text[p] == '@' || text[p] == '=') heads.push_back(text.substr(p, e - p));
    }
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return heads;
}
