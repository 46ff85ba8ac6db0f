// Copy and paste buffers: header line, line ends, and the line reader.
#include <gtest/gtest.h>

#include <string>

#include "platform/clipbrd.h"

namespace {

TEST(CopyBuffer, HeaderAndLineEnds) {
  ASSERT_EQ(StartCopy(8), 0);
  EXPECT_EQ(PutCopyLine(L"one"), 0);
  EXPECT_EQ(PutCopyLine(L"two"), 0);
  EXPECT_EQ(std::wstring(GetCopyText()), L"QKZORV_COPY v=3871-0000 dtyp=N\r\none\r\ntwo");
  EXPECT_EQ(StartCopy(1), 0);
  EXPECT_EQ(std::wstring(GetCopyText()), L"");
  EXPECT_EQ(StartCopy(10), -1);
  std::wstring big(20000, L'z');  // grows past the first allocation
  EXPECT_EQ(PutCopyLine(big.c_str()), 0);
  EXPECT_EQ(PutCopyLine(L""), 0);
  EXPECT_EQ(std::wstring(GetCopyText()), big + L"\r\n");
  ClearCopy(0);
}

TEST(PasteBuffer, Lines) {
  wchar_t buf[16];
  EXPECT_EQ(GetPasteLine(0, buf), 5);
  EXPECT_EQ(GetPasteLine(16, nullptr), 5);
  ASSERT_EQ(SetPasteText(L"abcdefghijkl\r\nx\ny\rz\r\n"), 0);
  EXPECT_EQ(GetPasteLine(10, buf), 1);
  EXPECT_STREQ(buf, L"abcdefghi");
  EXPECT_EQ(GetPasteLine(16, buf), 0);
  EXPECT_STREQ(buf, L"x\ny");  // a lone LF does not end a line
  EXPECT_EQ(GetPasteLine(16, buf), 0);
  EXPECT_STREQ(buf, L"z");
  EXPECT_EQ(GetPasteLine(16, buf), 3);  // no empty line behind the final CR LF
  EXPECT_STREQ(buf, L"");
  EXPECT_EQ(EndPaste(), 3);
  ASSERT_EQ(SetPasteText(L"a\r\nb"), 0);
  EXPECT_EQ(EndPaste(), 0);
  EXPECT_EQ(GetPasteLine(16, buf), 3);
}

}  // namespace
