// The signal name order: the quick answers of the name compare agree with the locale compare.
#include <gtest/gtest.h>

#include <string>

#include "network/sigint.h"
#include "platform/str.h"

namespace {

// A null pointer gives an empty string, and units from 128 up become '?', so distinct names can
// look alike in a failure message.
std::string Narrow(const wchar_t* w) {
  std::string s;
  for (; w && *w; w++) s += *w < 128 ? char(*w) : '?';
  return s;
}

// Only the direction of a compare counts: -7 and -1 both become -1.
int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

TEST(SigNameCmp, AgreesWithTheLocaleCompare) {
  const std::wstring longName(120, L'A');
  // Differs from longName only in its 121st character, after the whole common prefix.
  const std::wstring longDigits = longName + L"1";
  // Literals are split after a hex escape because \x would otherwise take the following digit as
  // part of the code.
  const wchar_t* const names[] = {
      L"", L"  ", L"S1", L"S10", L"S2", L"s2", L"S12", L"S1234", L"S1299", L"S_000012_03", L"A1", L"a1", L"B",
      L"1", L"10", L"9", L"  S1", L"S1 ", L"S-1", L"S1-", L"ch1", L"ci1", L"c1", L"aa1", L"z1", L"\x00C4" L"1",
      L"\x00C4" L"2", L"A\x00C4" L"1", L"\x0661", L"S\x0661", L"x\x200B" L"1", L"x1", L"\x200B", L"S", L"s",
      longName.c_str(), longDigits.c_str(),
  };
  // Pairs run in both orders and against themselves, so swapped arguments and equality are covered
  // too.
  for (const wchar_t* a : names)
    for (const wchar_t* b : names) {
      SCOPED_TRACE("\"" + Narrow(a) + "\" against \"" + Narrow(b) + "\"");
      EXPECT_EQ(Sign(sigint::SigNameCmp(a, b)), Sign(StrCmpEx(a, b, SCMP_NOCASE | SCMP_SKIPBLANKS)));
    }
}

}  // namespace
