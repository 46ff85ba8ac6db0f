// Fixture files of the text tests, copied beside the test program (the program folder the loaders read).
#pragma once
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_util.h"

/** Copies tests/data/platform/<name> beside the program for the life of the object. */
class FixtureCopy {
 public:
  explicit FixtureCopy(const wchar_t* name) : target_(ProgramDir() + name) {
    std::wstring src = DataDir() + L"platform\\" + name;
    ok_ = CopyFileW(src.c_str(), target_.c_str(), FALSE) != 0;
  }
  ~FixtureCopy() { DeleteFileW(target_.c_str()); }
  bool ok() const { return ok_; }

  /** tests/data/ with a trailing backslash. */
  static std::wstring DataDir() {
    const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
    std::wstring s = d ? d : L"";
    if (!s.empty() && s.back() != L'\\' && s.back() != L'/') s += L'\\';
    return s;
  }

 private:
  std::wstring target_;
  bool ok_ = false;
};
