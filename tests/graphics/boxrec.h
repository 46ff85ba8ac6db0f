// Records the numbers of the message boxes shown while it lives, instead of showing them.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/msgbox.h"

class BoxNumbers {
 public:
  BoxNumbers() {
    Seen().clear();
    SetMsgBoxHooks(Record, nullptr);
  }
  ~BoxNumbers() { SetMsgBoxHooks(nullptr, nullptr); }
  /** The numbers shown, in order. */
  static std::vector<int>& Seen() {
    static std::vector<int> seen;
    return seen;
  }

 private:
  static int Record(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
    Seen().push_back(helpId - 50000);
    return MSG_OK;
  }
};
