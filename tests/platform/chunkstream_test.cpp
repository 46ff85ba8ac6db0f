// The file stream: the coded form byte for byte, its round trip, damaged files, values and text.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "file_fixture.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/nu.h"
#include "support/test_util.h"

namespace {

/** How Encode hands the bytes over: all in one call, one call per byte, or blocks of random sizes. */
enum Feed { ALL_AT_ONCE, BY_BYTE, IN_BLOCKS };

/** Writes bytes in coded mode and answers the file's bytes. */
Bytes Encode(const TempFolder& t, const Bytes& in, int feed = ALL_AT_ONCE) {
  EXPECT_EQ(FileOpenWrite(L"c.bin", 0, DIR_DATA), 0);
  EXPECT_EQ(FileCodedWrite(), 0);
  if (feed == BY_BYTE) {
    for (unsigned char b : in) EXPECT_EQ(FileWriteByte(b), 0);
  } else if (feed == IN_BLOCKS) {
    std::mt19937 rng((unsigned)in.size());
    for (size_t at = 0; at < in.size();) {
      size_t k = std::min<size_t>(rng() % 7 ? 1 + rng() % 9 : 1 + rng() % 9000, in.size() - at);
      EXPECT_EQ(FileWriteBytes(in.data() + at, (int)k), 0);
      at += k;
    }
  } else {
    EXPECT_EQ(FileWriteBytes(in.data(), (int)in.size()), 0);
  }
  EXPECT_EQ(FileCloseWrite(), 0);
  return t.Get(L"c.bin");
}

/** Reads a coded file to its end; the result code of the last read goes to *last. */
Bytes Decode(const TempFolder& t, const Bytes& file, int* last = nullptr) {
  t.Put(L"d.bin", file);
  Bytes out;
  EXPECT_EQ(FileOpenRead(L"d.bin", 0, DIR_DATA), 0);
  FileCodedRead();
  uint8_t b;
  int r;
  while ((r = FileReadByte(&b)) == 0) out.push_back(b);
  if (last) *last = r;
  FileCloseRead();
  return out;
}

/** The format's own definition, kept apart from the reader: decodes a whole coded byte string. */
bool ReferenceDecode(const Bytes& f, Bytes* out) {
  size_t i = 0;
  while (i < f.size()) {
    unsigned x = f[i++];
    if (x != 0xC5 && x != 0xB5) {
      out->push_back((unsigned char)x);
      continue;
    }
    unsigned count;
    if (x == 0xC5) {
      if (i + 1 > f.size()) return false;
      unsigned n = f[i++];
      if (n == 0) {
        out->push_back(0xC5);
        continue;
      }
      count = n + 1;
    } else {
      if (i + 2 > f.size()) return false;
      unsigned lo = f[i++], hi = f[i++];
      if (!lo && !hi) {
        out->push_back(0xB5);
        continue;
      }
      count = lo + 256 * hi + 1;
    }
    if (i + 2 > f.size()) return false;
    for (unsigned k = 0; k < count; k++) out->insert(out->end(), {f[i], f[i + 1]});
    i += 2;
  }
  return true;
}

Bytes Pairs(unsigned char p, unsigned char q, int times) {
  Bytes b;
  for (int i = 0; i < times; i++) b.insert(b.end(), {p, q});
  return b;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Stream : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(FileInit(), 0); }
  void TearDown() override {
    FileCloseRead();
    FileCloseWrite();
  }
  TempFolder t;
};

TEST_F(Stream, CodedGoldenBytes) {
  struct Case {
    const char* what;
    Bytes in, out;
  } cases[] = {
      {"escapes", {0xC5, 0xB5}, {0xC5, 0x00, 0xB5, 0x00, 0x00}},
      {"six zeros", Bytes(6, 0), {0xC5, 0x02, 0x00, 0x00}},
      {"seven zeros", Bytes(7, 0), {0xC5, 0x02, 0x00, 0x00, 0x00}},
      {"three equal stay literal", Bytes(3, 9), Bytes(3, 9)},
      {"two pairs", {1, 2, 1, 2}, {0xC5, 0x01, 0x01, 0x02}},
      {"no repeat", {1, 2, 1, 3}, {1, 2, 1, 3}},
      {"300 pairs", Pairs(7, 8, 300), {0xB5, 0x2B, 0x01, 7, 8}},
      {"longest run", Pairs(7, 8, 65501), {0xB5, 0xDC, 0xFF, 7, 8}},
      {"run ends at its limit", Pairs(7, 8, 65600), {0xB5, 0xDC, 0xFF, 7, 8, 0xC5, 98, 7, 8}},
      {"escape bytes inside a run are not escaped", Pairs(0xC5, 0xB5, 3), {0xC5, 0x02, 0xC5, 0xB5}},
      {"run then an escape byte after it", Cat(Pairs(4, 5, 2), {4, 0xB5}),
       {0xC5, 0x01, 4, 5, 4, 0xB5, 0, 0}},
      {"two bytes only", {0x41, 0x42}, {0x41, 0x42}},
      {"one byte only", {0xC5}, {0xC5, 0x00}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(t, c.in), c.out) << c.what;
    EXPECT_EQ(Encode(t, c.in, BY_BYTE), c.out) << c.what << " (byte by byte)";
    EXPECT_EQ(Encode(t, c.in, IN_BLOCKS), c.out) << c.what << " (in blocks)";
    EXPECT_EQ(Decode(t, c.out), c.in) << c.what;
  }
}

TEST_F(Stream, CodedAtTheBufferEdges) {
  // Plain bytes that fill the 16 KB buffer up to k bytes before its end, then a run token of 5 bytes.
  for (int k : {0, 1, 2, 3, 4, 5}) {
    Bytes lead(FILE_BUF_SIZE - k);
    for (size_t i = 0; i < lead.size(); i++) lead[i] = (unsigned char)(i % 97 + 1);  // no escapes, no repeats
    Bytes in = Cat(lead, Pairs(0xAA, 0xBB, 300));
    Bytes want = Cat(lead, {0xB5, 0x2B, 0x01, 0xAA, 0xBB});
    EXPECT_EQ(Encode(t, in), want) << "k=" << k;
    EXPECT_EQ(Decode(t, want), in) << "k=" << k;
    // The same through the block reader, which reads past the token in one call.
    t.Put(L"d.bin", want);
    ASSERT_EQ(FileOpenRead(L"d.bin", 0, DIR_DATA), 0);
    FileCodedRead();
    Bytes got(in.size() + 10);
    EXPECT_EQ(FileReadBytes(got.data(), (int)got.size()), (int)in.size());
    got.resize(in.size());
    EXPECT_EQ(got, in);
    EXPECT_EQ(FileCloseRead(), 0);
  }
  // A run longer than a whole buffer, decoded across many refills.
  Bytes big = Pairs(1, 0, 3 * FILE_BUF_SIZE);
  Bytes enc = Encode(t, big);
  EXPECT_EQ(enc, Bytes({0xB5, 0xFF, 0xBF, 1, 0}));
  EXPECT_EQ(Decode(t, enc), big);
}

TEST_F(Stream, CodedRandomRoundTrip) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 6; round++) {
    Bytes in;
    while (in.size() < 150000) {
      switch (rng() % 7) {
        case 6: {  // raster-like triples (count, code, code): a b a without b, and now and then a real pair
          static const unsigned char abc[4] = {0x1F, 0, 0x3F, 0xC5};
          for (int i = rng() % 300; i > 0; i--) {
            in.push_back(abc[rng() % 4]);
            in.push_back(rng() % 5 ? 0 : abc[rng() % 4]);
            in.push_back(rng() % 5 ? 0 : abc[rng() % 4]);
          }
          break;
        }
        case 5: {  // a small alphabet with both escapes: pairs start, break and start again
          static const unsigned char abc[4] = {0, 1, 0xC5, 0xB5};
          for (int i = rng() % 400; i > 0; i--) in.push_back(abc[rng() % 4]);
          break;
        }
        case 0: in.push_back((unsigned char)rng()); break;
        case 1: in.push_back(rng() % 2 ? 0xC5 : 0xB5); break;
        case 2: {
          Bytes p = Pairs((unsigned char)(rng() % 3 ? 0 : rng()), (unsigned char)(rng() % 3 ? 0xC5 : rng()), rng() % 400);
          in.insert(in.end(), p.begin(), p.end());
          break;
        }
        case 3: in.insert(in.end(), rng() % 9, (unsigned char)(rng() % 4)); break;
        default: for (int i = rng() % 50; i > 0; i--) in.push_back((unsigned char)rng()); break;
      }
    }
    Bytes enc = Encode(t, in, round % 3);
    EXPECT_EQ(enc, Encode(t, in, (round + 1) % 3)) << "round " << round;
    Bytes ref;
    ASSERT_TRUE(ReferenceDecode(enc, &ref));
    EXPECT_EQ(ref, in) << "round " << round;
    EXPECT_EQ(Decode(t, enc), in) << "round " << round;
    // Reading in odd-sized blocks gives the same bytes.
    t.Put(L"d.bin", enc);
    ASSERT_EQ(FileOpenRead(L"d.bin", 0, DIR_DATA), 0);
    FileCodedRead();
    Bytes got(in.size());
    size_t at = 0;
    while (at < got.size()) {
      int want = (int)std::min<size_t>(1 + rng() % 5000, got.size() - at);
      int n = FileReadBytes(got.data() + at, want);
      ASSERT_EQ(n, want);
      at += n;
    }
    uint8_t extra;
    EXPECT_EQ(FileReadByte(&extra), 1);
    EXPECT_EQ(got, in);
    FileCloseRead();
  }
}

TEST_F(Stream, TruncatedCodedFileFailsCleanly) {
  const Bytes cut[] = {{0xC5}, {0xC5, 3}, {0xC5, 3, 1}, {0xB5}, {0xB5, 0}, {0xB5, 1, 0, 7}, {9, 0xB5, 0x10}};
  for (const Bytes& f : cut) {
    int last = -1;
    Bytes got = Decode(t, f, &last);
    EXPECT_EQ(last, 2) << "size " << f.size();
    EXPECT_LE(got.size(), 1u);
    EXPECT_EQ(FileCloseRead(), 3);  // the damaged file closed the reader
  }
  // A clean end between tokens is the ordinary end of file.
  int last = -1;
  EXPECT_EQ(Decode(t, {0xC5, 1, 1, 2}, &last), Bytes({1, 2, 1, 2}));
  EXPECT_EQ(last, 1);
}

TEST_F(Stream, ValuesAndReadPastEnd) {
  ASSERT_EQ(FileOpenWrite(L"v.bin", 0, DIR_DATA), 0);
  EXPECT_EQ(FileWriteU16(0x1234), 0);
  EXPECT_EQ(FileWriteU32(0xA1B2C3D4u), 0);
  EXPECT_EQ(FileWriteByte(0x7F), 0);
  EXPECT_EQ(FileCloseWrite(), 0);
  EXPECT_EQ(t.Get(L"v.bin"), Bytes({0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0x7F}));

  ASSERT_EQ(FileOpenRead(L"v.bin", 0, DIR_DATA), 0);
  uint16_t u16;
  uint32_t u32;
  EXPECT_EQ(FileReadU16(&u16), 0);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(FileReadU32(&u32), 0);
  EXPECT_EQ(u32, 0xA1B2C3D4u);
  EXPECT_EQ(FileReadU32(&u32), 1);  // one byte left: the end, and no half value
  EXPECT_EQ(u32, 0u);
  EXPECT_EQ(FileCloseRead(), 0);
  EXPECT_EQ(FileCloseRead(), 3);
}

TEST_F(Stream, OpenAndCloseCodes) {
  t.Put(L"a.txt", {'x'});
  ASSERT_EQ(FileOpenRead(L"a.txt", 0, DIR_DATA), 0);
  EXPECT_EQ(FileOpenRead(L"a.txt", 0, DIR_DATA), 3);
  EXPECT_EQ(FileCloseRead(), 0);
  EXPECT_EQ(FileOpenRead(L"", 0, DIR_DATA), 1);
  EXPECT_EQ(FileOpenRead(L"missing.txt", 0, DIR_DATA), 1);
  EXPECT_EQ(FileOpenRead(std::wstring(300, L'n').c_str(), 0, DIR_DATA), 1);
  // A name from a file or the user cannot leave its folder.
  EXPECT_EQ(FileOpenRead(L"..\\a.txt", 0, DIR_DATA), 1);
  EXPECT_EQ(FileOpenWrite(L"sub\\..\\..\\x.txt", 0, DIR_DATA), 1);
  EXPECT_EQ(FileOpenRead(t.Path(L"a.txt").c_str(), 0, DIR_DATA), 1);
  // The name used as given reaches the same file.
  ASSERT_EQ(FileOpenRead(t.Path(L"a.txt").c_str(), 0, DIR_NONE), 0);
  EXPECT_EQ(FileCloseRead(), 0);

  ASSERT_EQ(FileOpenWrite(L"w.txt", 0, DIR_DATA), 0);
  EXPECT_EQ(FileOpenWrite(L"w2.txt", 0, DIR_DATA), 3);
  EXPECT_EQ(FileCloseWrite(), 0);
  EXPECT_EQ(FileCloseWrite(), 3);
  EXPECT_EQ(FileWriteByte(1), 1);
  uint8_t b;
  EXPECT_EQ(FileReadByte(&b), 2);
}

TEST_F(Stream, WriterKeepsTheOldFileUntilTheNewOneIsComplete) {
  t.Put(L"keep.txt", {'o', 'l', 'd'});
  ASSERT_EQ(FileOpenWrite(L"keep.txt", 0, DIR_DATA), 0);
  EXPECT_EQ(FileWriteBytes("new content", 11), 0);
  EXPECT_EQ(t.Get(L"keep.txt"), Bytes({'o', 'l', 'd'}));  // nothing replaced while writing
  // Someone holds the old file open without sharing: the new one cannot take its place.
  HANDLE h = CreateFileW(t.Path(L"keep.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(FileCloseWrite(), 1);
  CloseHandle(h);
  EXPECT_EQ(t.Get(L"keep.txt"), Bytes({'o', 'l', 'd'}));
  EXPECT_EQ(t.Names().size(), 1u);  // no temporary file left behind

  for (int mode : {1, 0}) {
    ModeScope m(mode);
    ASSERT_EQ(FileOpenWrite(L"keep.txt", 0, DIR_DATA), 0);
    EXPECT_EQ(FileWriteBytes(mode ? "new" : "NEW", 3), 0);
    EXPECT_EQ(FileCloseWrite(), 0);
    EXPECT_EQ(t.Get(L"keep.txt"), mode ? Bytes({'n', 'e', 'w'}) : Bytes({'N', 'E', 'W'}));
    EXPECT_EQ(t.Names().size(), 1u);
  }

  // A write-protected file is refused at open and stays as it was.
  SetFileAttributesW(t.Path(L"keep.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(FileOpenWrite(L"keep.txt", 0, DIR_DATA), 1);
  SetFileAttributesW(t.Path(L"keep.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A writer on a new file of its own: each open makes another file, written in place, kept at a good
// close and gone after a dropped write; the file beside which the names are made stays untouched.
TEST_F(Stream, WriterOnANewFileOfItsOwn) {
  t.Put(L"base", {'b'});
  const std::wstring beside = t.Path(L"base");
  wchar_t first[FILE_PATH_MAX], second[FILE_PATH_MAX];
  ASSERT_EQ(FileOpenWriteNew(beside.c_str(), 0, first), 0);
  EXPECT_EQ(FileOpenWriteNew(beside.c_str(), 0, second), 3);  // one writer at a time
  EXPECT_EQ(FileWriteBytes("copy", 4), 0);
  EXPECT_EQ(FileCloseWrite(), 0);
  ASSERT_EQ(FileOpenWriteNew(beside.c_str(), 0, second), 0);
  EXPECT_NE(wcscmp(first, second), 0);
  EXPECT_EQ(FileWriteBytes("dropped", 7), 0);
  EXPECT_EQ(FileAbortWrite(), 0);
  EXPECT_EQ(NuAccess(second, 0), -1);
  EXPECT_EQ(t.Get(L"base"), Bytes({'b'}));
  ASSERT_EQ(t.Names().size(), 2u);
  FILE* f = _wfopen(first, L"rb");
  ASSERT_NE(f, nullptr);
  char got[8] = {};
  EXPECT_EQ(fread(got, 1, sizeof got, f), 4u);
  fclose(f);
  EXPECT_STREQ(got, "copy");
}

int gShown = 0, gClosed = 0;
long gLastBytes = 0;
void CountShow(long bytes) {
  gShown++;
  gLastBytes = bytes;
}
void CountClose() { gClosed++; }

TEST_F(Stream, ProgressHooks) {
  t.Put(L"p.bin", Bytes(40000, 1));
  FileSetProgressHooks(CountShow, CountClose);
  gShown = gClosed = 0;
  ASSERT_EQ(FileOpenRead(L"p.bin", FR_PROGRESS, DIR_DATA), 0);
  Bytes buf(40000);
  EXPECT_EQ(FileReadBytes(buf.data(), 40000), 40000);
  EXPECT_EQ(gShown, 3);
  EXPECT_EQ(gLastBytes, 3L * FILE_BUF_SIZE);
  EXPECT_EQ(FileCloseRead(), 0);
  EXPECT_EQ(gClosed, 1);
  // Without the flag the reader shows nothing; a failed open with it closes the box.
  gShown = gClosed = 0;
  ASSERT_EQ(FileOpenRead(L"p.bin", 0, DIR_DATA), 0);
  FileReadBytes(buf.data(), 40000);
  FileCloseRead();
  EXPECT_EQ(gShown + gClosed, 0);
  EXPECT_EQ(FileOpenRead(L"nothing.bin", FR_PROGRESS, DIR_DATA), 1);
  EXPECT_EQ(gClosed, 1);
  // The writer reports every buffer it writes and closes the box at close.
  gShown = gClosed = 0;
  ASSERT_EQ(FileOpenWrite(L"q.bin", 0, DIR_DATA), 0);
  FileWriteBytes(buf.data(), 40000);
  EXPECT_EQ(gShown, 2);
  EXPECT_EQ(FileCloseWrite(), 0);
  EXPECT_EQ(gShown, 3);
  EXPECT_EQ(gLastBytes, 40000);
  EXPECT_EQ(gClosed, 1);
  FileSetProgressHooks(nullptr, nullptr);
}

TEST_F(Stream, SkipMovesFromTheLogicalPosition) {
  Bytes data(40000);
  for (size_t i = 0; i < data.size(); i++) data[i] = (unsigned char)(i * 7);
  t.Put(L"s.bin", data);
  ASSERT_EQ(FileOpenRead(L"s.bin", 0, DIR_DATA), 0);
  uint8_t b;
  FileReadByte(&b);
  EXPECT_EQ(FileSkip(20000), 0);  // from 1 to 20001, past the end of the first buffer
  FileReadByte(&b);
  EXPECT_EQ(b, data[20001]);
  EXPECT_EQ(FileSkip(-10002), 0);
  FileReadByte(&b);
  EXPECT_EQ(b, data[10000]);
  EXPECT_EQ(FileSkip(-20000), 2);  // before the start: the reader closes
  EXPECT_EQ(FileSkip(1), 3);
}

TEST_F(Stream, CodedSkipDropsDecodedBytesAndThePendingRun) {
  // 01 00 then zeros: the coder makes a run of the zero pairs, which the skip must take from.
  Bytes data = {'x', 0x01, 0x00, 0, 0, 0, 0, 0, 0, 'A', 'B', 'C'};
  ASSERT_EQ(FileOpenWrite(L"c.bin", 0, DIR_DATA), 0);
  ASSERT_EQ(FileCodedWrite(), 0);
  FileWriteBytes(data.data(), (int)data.size());
  ASSERT_EQ(FileCloseWrite(), 0);
  ASSERT_LT(t.Get(L"c.bin").size(), data.size());  // a run was written
  for (int at = 0; at <= 9; at++) {
    ASSERT_EQ(FileOpenRead(L"c.bin", 0, DIR_DATA), 0);
    FileCodedRead();
    for (int k = 0; k < at; k++) {
      uint8_t b;
      ASSERT_EQ(FileReadByte(&b), 0);
    }
    EXPECT_EQ(FileSkip(9 - at), 0) << at;
    uint8_t abc[3] = {};
    EXPECT_EQ(FileReadBytes(abc, 3), 3) << at;
    EXPECT_EQ(Bytes(abc, abc + 3), Bytes({'A', 'B', 'C'})) << at;
    FileCloseRead();
  }
  // Past the end: the reader closes.
  ASSERT_EQ(FileOpenRead(L"c.bin", 0, DIR_DATA), 0);
  FileCodedRead();
  EXPECT_EQ(FileSkip(13), 2);
  EXPECT_EQ(FileSkip(1), 3);
}


/** Reads characters to the end of the file; *last gets the final result code. */
std::wstring ReadAllChars(int* last = nullptr) {
  std::wstring s;
  wchar_t c;
  int r;
  while ((r = FileReadChar(&c)) == 0) s += c;
  if (last) *last = r;
  return s;
}

TEST_F(Stream, TextRoundTripInEveryEncoding) {
  // CR, LF and both pairs become CR LF; U+1D11E is a surrogate pair.
  const std::wstring text = L"Z\u00fcrich \u20ac5\rB\nC\r\nD\n\rE \u65e5\u672c \U0001D11E end";
  const std::wstring want = L"Z\u00fcrich \u20ac5\r\nB\r\nC\r\nD\r\nE \u65e5\u672c \U0001D11E end";
  const std::wstring ansiText = L"Z\u00fcrich \u20ac5\r\nok";  // what the Western page can hold
  struct Case {
    int enc;
    unsigned setEnc;  // for reading without a mark: the value FileSetReadEnc takes, 0 none
    Bytes mark;
  } cases[] = {
      {FW_UTF16LE, 0xFFFE, {0xFF, 0xFE}},
      {FW_UTF16BE, 0xFEFF, {0xFE, 0xFF}},
      {FW_UTF8, 0, {0xEF, 0xBB, 0xBF}},
      {FW_ANSI, 1, {}},
  };
  CP_AnsiUni = CP_UniAnsi = 1252;
  for (const Case& c : cases) {
    const std::wstring& in = c.enc == FW_ANSI ? ansiText : text;
    const std::wstring& out = c.enc == FW_ANSI ? ansiText : want;
    for (bool bom : {true, false}) {
      for (bool coded : {false, true}) {
        ASSERT_EQ(FileOpenWrite(L"t.txt", c.enc | (bom ? FW_BOM : 0), DIR_DATA), 0);
        if (coded) FileCodedWrite();
        EXPECT_EQ(FileWriteStr(in.c_str()), 0);
        ASSERT_EQ(FileCloseWrite(), 0);
        Bytes file = t.Get(L"t.txt");
        if (!coded && !c.mark.empty()) {
          ASSERT_GE(file.size(), c.mark.size());
          EXPECT_EQ(Bytes(file.begin(), file.begin() + c.mark.size()) == c.mark, bom) << c.enc;
        }
        bool marked = bom && !c.mark.empty();
        if (!marked && c.setEnc == 0) continue;  // UTF-8 is only recognised by its mark
        if (coded && c.enc == FW_UTF8) continue;  // nor can it be chosen after the mark was read
        ASSERT_EQ(FileOpenRead(L"t.txt", marked && !coded ? FR_NEED_BOM : 0, DIR_DATA), 0);
        if (coded) {
          FileCodedRead();
          uint8_t skip;
          for (size_t i = 0; marked && i < c.mark.size(); i++) FileReadByte(&skip);
        }
        if (!marked || coded) FileSetReadEnc(c.setEnc);
        int last = 0;
        EXPECT_EQ(ReadAllChars(&last), out) << "enc " << c.enc << " bom " << bom << " coded " << coded;
        EXPECT_EQ(last, 1);
        FileCloseRead();
      }
    }
  }
  // The exact bytes of a character outside the basic plane in UTF-8.
  ASSERT_EQ(FileOpenWrite(L"u.txt", FW_UTF8, DIR_DATA), 0);
  FileWriteStr(L"\U0001D11E\u00e9");
  FileCloseWrite();
  EXPECT_EQ(t.Get(L"u.txt"), Bytes({0xF0, 0x9D, 0x84, 0x9E, 0xC3, 0xA9}));
  CP_AnsiUni = CP_UniAnsi = -1;
}

TEST_F(Stream, AnsiWritesEveryByteOfADoubleByteCharacter) {
  if (!IsValidCodePage(932)) GTEST_SKIP() << "no Shift-JIS page";
  CP_AnsiUni = CP_UniAnsi = 932;
  ASSERT_EQ(FileOpenWrite(L"j.txt", FW_ANSI, DIR_DATA), 0);
  EXPECT_EQ(FileWriteStr(L"\u65e5\u672ca"), 0);
  EXPECT_EQ(FileCloseWrite(), 0);
  EXPECT_EQ(t.Get(L"j.txt"), Bytes({0x93, 0xFA, 0x96, 0x7B, 'a'}));
  ASSERT_EQ(FileOpenRead(L"j.txt", 0, DIR_DATA), 0);
  EXPECT_EQ(ReadAllChars(), L"\u65e5\u672ca");
  FileCloseRead();
  t.Put(L"k.txt", {'a', 0x93});  // a lead byte without its trail byte
  ASSERT_EQ(FileOpenRead(L"k.txt", 0, DIR_DATA), 0);
  int last;
  EXPECT_EQ(ReadAllChars(&last), L"a");
  EXPECT_EQ(last, 2);
  CP_AnsiUni = CP_UniAnsi = -1;
}

TEST_F(Stream, MarksAndSkippedCharacters) {
  // U+FFFE turns the byte order round; U+FFFF, U+2028 and U+2029 are dropped.
  t.Put(L"m.txt", {0xFF, 0xFE, 'A', 0, 0xFF, 0xFF, 0x28, 0x20, 0xFE, 0xFF, 0, 'B', 0x20, 0x29, 0xFE, 0xFF, 0, 'C'});
  ASSERT_EQ(FileOpenRead(L"m.txt", FR_NEED_BOM, DIR_DATA), 0);
  EXPECT_EQ(ReadAllChars(), L"ABC");
  FileCloseRead();
  // No mark when one is required: 2, and the reader is closed again.
  t.Put(L"n.txt", {'a', 'b', 'c'});
  EXPECT_EQ(FileOpenRead(L"n.txt", FR_NEED_BOM, DIR_DATA), 2);
  EXPECT_EQ(FileCloseRead(), 3);
  t.Put(L"n8.txt", {0xEF, 0xBB, 'x'});
  EXPECT_EQ(FileOpenRead(L"n8.txt", FR_NEED_BOM, DIR_DATA), 2);
  // Skipping a header up to character 26, in the encoding the mark chose.
  t.Put(L"h.txt", {0xFF, 0xFE, 'h', 0, 26, 0, 'b', 0});
  ASSERT_EQ(FileOpenRead(L"h.txt", FR_NEED_BOM | FR_SKIP_TO_EOF_MARK, DIR_DATA), 0);
  EXPECT_EQ(ReadAllChars(), L"b");
  FileCloseRead();
  EXPECT_EQ(FileOpenRead(L"n.txt", FR_SKIP_TO_EOF_MARK, DIR_DATA), 2);
  EXPECT_EQ(FileCloseRead(), 3);
}

TEST_F(Stream, DamagedTextIsAnError) {
  const Bytes bad[] = {
      {0xEF, 0xBB, 0xBF, 'A', 0xC3, 0x28},  // a continuation byte missing
      {0xEF, 0xBB, 0xBF, 'A', 0xE6, 0x97},  // cut off by the end
      {0xEF, 0xBB, 0xBF, 'A', 0x9D},        // a continuation byte as the first
      {0xFF, 0xFE, 'A', 0, 'B'},            // half a UTF-16 character
  };
  for (const Bytes& f : bad) {
    t.Put(L"b.txt", f);
    ASSERT_EQ(FileOpenRead(L"b.txt", FR_NEED_BOM, DIR_DATA), 0);
    int last = 0;
    EXPECT_EQ(ReadAllChars(&last), L"A");
    EXPECT_EQ(last, 2);
    EXPECT_EQ(FileCloseRead(), 3);
  }
  // A value no character has is read as U+FFFD, not as an error (an encoded surrogate here).
  t.Put(L"s.txt", {0xEF, 0xBB, 0xBF, 0xED, 0xA0, 0x80, 'z'});
  ASSERT_EQ(FileOpenRead(L"s.txt", FR_NEED_BOM, DIR_DATA), 0);
  EXPECT_EQ(ReadAllChars(), L"\ufffdz");
  FileCloseRead();
  // A lone half of a pair cannot be written as UTF-8; ANSI shows it as '?'.
  ASSERT_EQ(FileOpenWrite(L"l.txt", FW_UTF8, DIR_DATA), 0);
  EXPECT_EQ(FileWriteChar(0xDC00), 1);
  EXPECT_EQ(FileWriteChar(0xD800), 0);
  EXPECT_EQ(FileWriteChar(L'x'), 1);  // the waiting first half had no second half
  FileSetWriteEnc(FW_ANSI);
  EXPECT_EQ(FileWriteChar(0xDC00), 0);
  EXPECT_EQ(FileCloseWrite(), 0);
  EXPECT_EQ(t.Get(L"l.txt"), Bytes({'x', '?'}));
}

TEST_F(Stream, Lines) {
  const char* text = "  \r\n\tfirst line  x\r\n\r\nsecond\r\nabcdefgh";
  t.Put(L"l.txt", Bytes(text, text + strlen(text)));
  ASSERT_EQ(FileOpenRead(L"l.txt", 0, DIR_DATA), 0);
  wchar_t buf[64];
  EXPECT_EQ(FileReadLine(buf, 1), 2);
  EXPECT_EQ(FileReadLine(buf, 64), 0);
  EXPECT_STREQ(buf, L"first line  x");
  EXPECT_EQ(FileReadLine(buf, 64), 0);
  EXPECT_STREQ(buf, L"second");
  EXPECT_EQ(FileReadLine(buf, 4), 0);  // stops at capacity - 1 characters
  EXPECT_STREQ(buf, L"abc");
  EXPECT_EQ(FileReadLine(buf, 64), 0);  // the end of the file after some characters
  EXPECT_STREQ(buf, L"defgh");
  EXPECT_EQ(FileReadLine(buf, 64), 1);
  FileCloseRead();

  ASSERT_EQ(FileOpenWrite(L"r.txt", FW_ANSI, DIR_DATA), 0);
  EXPECT_EQ(FileWriteRule(), 0);
  EXPECT_EQ(FileCloseWrite(), 0);
  Bytes rule = {'\r', '\n'};
  rule.insert(rule.end(), 60, '-');
  rule.insert(rule.end(), {'\r', '\n'});
  EXPECT_EQ(t.Get(L"r.txt"), rule);
}

TEST_F(Stream, DefaultEncodingFollowsTheMode) {
  for (int mode : {1, 0}) {
    ModeScope m(mode);
    ASSERT_EQ(FileOpenWrite(L"d\u00e9f.txt", FW_BOM, DIR_DATA), 0);
    FileWriteStr(L"a");
    ASSERT_EQ(FileCloseWrite(), 0);
    ASSERT_EQ(FileOpenRead(L"d\u00e9f.txt", 0, DIR_DATA), 0);
    Bytes got(8);
    got.resize(FileReadBytes(got.data(), 8));
    FileCloseRead();
    EXPECT_EQ(got, mode ? Bytes({0xFF, 0xFE, 'a', 0}) : Bytes({'a'})) << "mode " << mode;
  }
}

}  // namespace
