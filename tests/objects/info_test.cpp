// Escaped text lines: free texts of the block-text sections written to the copy buffer and read back.
#include <gtest/gtest.h>

#include <string>

#include "objects/info.h"
#include "platform/clipbrd.h"

namespace {

// The copy buffer's lines.
std::wstring Copied() { return GetCopyText(); }

TEST(EscapeText, ControlCharactersAndTheFinalZero) {
  ClearCopy(0);
  EXPECT_EQ(EscapeText(L"A\t", 3), 0);
  EXPECT_EQ(Copied(), L"A\\0009\\0000");
  ClearCopy(0);
  // The last character is written as the 0 whatever the text holds there.
  EXPECT_EQ(EscapeText(L"a\\b\x2028\x2029xyz", 6), 0);
  EXPECT_EQ(Copied(), L"a\\005cb\\2028\\2029\\0000");
  ClearCopy(0);
  EXPECT_EQ(EscapeText(L"", 0), 5);
  EXPECT_EQ(EscapeText(nullptr, 3), 5);
  EXPECT_EQ(EscapeText(L"x", INFO_TEXT_MAX + 1), 5);
  EXPECT_EQ(Copied(), L"");
}

TEST(EscapeText, LinesBreakAtTwoHundred) {
  ClearCopy(0);
  std::wstring t(199, L'x');
  t += L'\\';
  t += L"tail";
  EXPECT_EQ(EscapeText(t.c_str(), int(t.size()) + 1), 0);
  std::wstring c = Copied();
  size_t crlf = c.find(L"\r\n");
  ASSERT_NE(crlf, std::wstring::npos);
  EXPECT_EQ(crlf, 204u);  // 199 characters and one escape
  EXPECT_EQ(c.substr(crlf + 2), L"tail\\0000");
}

TEST(UnescapeText, RoundTripAndFormatErrors) {
  std::wstring t;
  for (int i = 0; i < 3000; i++) t += wchar_t(i % 7 == 0 ? L'\\' : i % 11 == 0 ? L'\n' : L'a' + i % 26);
  ClearCopy(0);
  ASSERT_EQ(EscapeText(t.c_str(), int(t.size()) + 1), 0);
  ASSERT_EQ(SetPasteText(GetCopyText()), 0);
  std::wstring back(t.size() + 1, L'#');
  ASSERT_EQ(UnescapeText(&back[0], int(back.size())), 0);
  EXPECT_EQ(back.c_str(), t);
  EXPECT_EQ(GetPasteLine(10, &back[0]), 3);  // every line was taken

  static const struct {
    const wchar_t* pasted;
    int n;
    int want;
  } kCases[] = {
      {L"ab\\0041\\0000", 4, 0},  {L"ab\\00g1x", 4, 2},       {L"ab\\00", 4, 2},
      {L"ab\\00\r\n41\\0000", 4, 2},  // an escape never spans lines
      {L"ab", 4, 2},               {L"ab\r\n\r\ncd", 4, 0},     {L"abc", 0, 2},
      {L"abc", INFO_TEXT_MAX + 1, 2},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(SetPasteText(c.pasted), 0);
    wchar_t out[8];
    EXPECT_EQ(UnescapeText(out, c.n), c.want) << c.pasted;  // a bad n is refused before out is touched
    if (c.want == 0) {
      EXPECT_EQ(out[c.n - 1], 0);
    }
    EndPaste();
  }
}

}  // namespace
