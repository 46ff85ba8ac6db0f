// The quick number-line reader and writer give exactly what swscanf and _snwprintf give, for the lines
// they do themselves and for those they hand on.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/numscan.h"

namespace {

struct Case {
  const wchar_t* format;
  const wchar_t* line;
};

std::string Narrow(const wchar_t* w) {
  std::string s;
  for (; *w; w++) s += *w < 128 ? char(*w) : '?';
  return s;
}

// Four fields are enough for every format of the table.
const Case kCases[] = {
    // The plain written forms.
    {L"%x,%x,%i,%x", L"3e8,7d0,0,188"},
    {L"%x,%x,%i,%x", L"ffffffff,0,-4,FfA"},
    {L"%x,%x,%i,%x", L"3e8,7d0,-2147483647,1"},
    {L"%u,%u,%u,%x", L"0,123456789,7,abcdef12"},
    {L"%d,%d,%d,%d", L"-1,0,999999999,-999999999"},
    {L",%x,%u,%u,%u", L",1f,2,3,4"},
    {L"%x,%x,", L"1,2,"},
    {L"%x,%x,", L"1,2"},      // the trailing comma missing
    {L"%x,%i", L"5,7 trailing"},  // the rest of the line after the last field
    {L"%x,%i", L"5,7,8"},
    {L"%x", L"12g"},
    // Forms only swscanf reads; the values must come back the same.
    {L"%x,%x", L"0x1f,2"},
    {L"%x,%x", L"0X1f,2"},
    {L"%x,%x", L" 1f,2"},
    {L"%x,%x", L"1f, 2"},
    {L"%x,%x", L"-1,2"},
    {L"%x,%x", L"+1,2"},
    {L"%x,%x", L"123456789,2"},  // nine digits
    {L"%i,%i", L"010,0x10"},     // octal and hexadecimal
    {L"%i,%i", L"08,1"},
    {L"%i,%i", L"-010,1"},
    {L"%i,%i", L"2147483647,-2147483648"},
    {L"%i,%i", L"99999999999,1"},
    {L"%u,%u", L"-1,4294967295"},
    {L"%u,%u", L"1234567890,1"},
    {L"%d,%d", L"+5,-0"},
    // Lines refused, whole or in part.
    {L"%x,%x,%i,%x", L""},
    {L"%x,%x,%i,%x", L"1,2,3"},
    {L"%x,%x,%i,%x", L"1,2,,4"},
    {L"%x,%x,%i,%x", L"1;2;3;4"},
    {L"%x,%x,%i,%x", L"g,1,2,3"},
    {L"%x,%x,%i,%x", L"1,2,-,4"},
    {L"%x,%x,%i,%x", L"WEI_E"},
    {L",%x,%u,%u,%u", L"1f,2,3,4"},
    {L"%x,%x", L"1\x0661,2"},  // a digit of another script
    // Formats it does not read itself.
    {L"%2x%n", L"1f,"},
    {L"%x %x", L"1 2"},
};

TEST(ScanNumbers, SameAsSwscanfForEveryLine) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Narrow(c.format) + " on \"" + Narrow(c.line) + "\"");
    unsigned want[5] = {0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD}, got[5] = {0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD};
    const int wantN = swscanf(c.line, c.format, &want[0], &want[1], &want[2], &want[3], &want[4]);
    const int gotN = ScanNumbers(c.line, c.format, &got[0], &got[1], &got[2], &got[3], &got[4]);
    EXPECT_EQ(gotN, wantN);
    for (int i = 0; i < 5; i++) EXPECT_EQ(got[i], want[i]) << "field " << i;
  }
}

TEST(ScanNumbers, PlainLinesReadWithoutSwscanf) {
  // The values of a plain line, checked against what the writers mean by them.
  unsigned x, y, f;
  int z, n;
  ASSERT_EQ(ScanNumbers(L"3e8,7d0,-4,ff,12", L"%x,%x,%i,%x,%d", &x, &y, &z, &f, &n), 5);
  EXPECT_EQ(x, 1000u);
  EXPECT_EQ(y, 2000u);
  EXPECT_EQ(z, -4);
  EXPECT_EQ(f, 255u);
  EXPECT_EQ(n, 12);
}

TEST(NumbersFit, FieldsBeyondTheirRangeAreTold) {
  const struct {
    const wchar_t* format;
    const wchar_t* line;
    int fit;
  } kFits[] = {
      {L"%x,%x,%i,%x", L"ffffffff,0,-2147483648,7fffffff", 1},
      {L"%x,%x,%i,%x", L"1ffffffff,0,0,0", 0},            // nine digits of value
      {L"%x,%x,%i,%x", L"1,0,0,ffffffffffffffffffff", 0},  // past 64 bits as well
      {L"%x,%x,%i,%x", L"00000000ff,0,0,0", 1},            // leading zeros hold no value
      {L"%x,%x,%i,%x", L"0x1f,-1,0,0", 1},
      {L"%x,%x,%i,%x", L"1,2,2147483648,3", 0},
      {L"%x,%x,%i,%x", L"1,2,-2147483649,3", 0},
      {L"%x,%x,%i,%x", L"1,2,0x80000000,3", 0},
      {L"%u,%d", L"4294967296,1", 0},
      {L"%u,%d", L"4294967295,-1", 1},
      {L"%x,%x,%i,%x", L"1,2,x,ffffffffff", 1},  // not read there: the scan's count tells
  };
  for (const auto& c : kFits) {
    EXPECT_EQ(NumbersFit(c.line, c.format), c.fit) << Narrow(c.line);
    // A record line reads as the scan reads it when it fits, and as no record when it does not.
    unsigned a[4] = {}, b[4] = {};
    const int scanned = ScanNumbers(c.line, c.format, &a[0], &a[1], &a[2], &a[3]);
    const int record = ScanRecordNumbers(c.line, c.format, &b[0], &b[1], &b[2], &b[3]);
    EXPECT_EQ(record, c.fit ? scanned : 0) << Narrow(c.line);
    if (c.fit) {
      EXPECT_EQ(std::vector<unsigned>(a, a + 4), std::vector<unsigned>(b, b + 4)) << Narrow(c.line);
    }
  }
}

struct FormatCase {
  const wchar_t* format;
  int cap;
  unsigned v[4];
};

const FormatCase kFormats[] = {
    {L"%x,%x,%i,%x", 256, {0x3e8, 0xffffffff, unsigned(-4), 0}},
    {L"%x,%x,%d,%x", 63, {0, 1, 0x80000000u, 0x7fffffff}},
    {L"%u,%u,%u,%x", 256, {4294967295u, 0, 10, 0xabc}},
    {L"%i;%d %u", 256, {unsigned(-2147483647 - 1), 2147483647, 7}},
    {L"K%x-%x,", 256, {2, 0x188}},
    {L"%x,%x,%x,", 256, {1, 2, 3}},
    {L"no numbers", 256, {}},
    {L"", 256, {}},
    // Cut texts: the length fits exactly, one too long, nothing.
    {L"%x,%x", 5, {0x12, 0x34}},
    {L"%x,%x", 4, {0x12, 0x34}},
    {L"%d", 2, {unsigned(-5)}},
    {L"%d", 1, {unsigned(-5)}},
    {L"%x", 0, {1}},
    // Formats it hands on.
    {L"%5x,%02x", 256, {1, 2}},
    {L"%%%x", 256, {1}},
    {L"%c%x", 256, {L'A', 2}},
    {L"%x%", 256, {1}},
};

TEST(FormatNumbers, SameAsSnwprintfForEveryFormat) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(Narrow(c.format) + " cut at " + std::to_string(c.cap));
    wchar_t want[300], got[300];
    wmemset(want, L'#', 300);
    wmemset(got, L'#', 300);
    const int wantN = _snwprintf(want, size_t(c.cap), c.format, c.v[0], c.v[1], c.v[2], c.v[3]);
    const int gotN = FormatNumbers(got, c.cap, c.format, c.v[0], c.v[1], c.v[2], c.v[3]);
    EXPECT_EQ(gotN, wantN);
    EXPECT_EQ(std::wstring(got, 300), std::wstring(want, 300));
  }
}

}  // namespace
