// Info texts, log points, layout texts and sound points in the chunk forms of older layout files: read,
// saved in the newest form and read again; damaged lengths refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "network/lin.h"
#include "network/netz.h"
#include "network/netz_io.h"
#include "objects/info.h"
#include "objects/log.h"
#include "objects/soundp.h"
#include "objects/strings.h"

namespace {

const uint16_t kNewest = 0x3862;

// n single bytes of a text, filled with 0.
void Bytes8(ByteBuilder& b, const char* s, int n) {
  for (int i = 0; i < n; i++) b.U8(i < (int)strlen(s) ? (unsigned char)s[i] : 0);
}

/** Saves with the writer, loads the bytes as the newest form, saves again: both saves equal. */
template <class Save, class Load>
void ExpectNewestRoundTrip(Save save, Load load) {
  int rc = -1;
  const Bytes first = WriteWith(save, &rc);
  ASSERT_EQ(rc, 0);
  ASSERT_EQ(ReadWith(first, load), 0);
  EXPECT_EQ(WriteWith(save, &rc), first);
}

class OldText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    InfoInit();
    InfoClear();
    LogInit();
    LogClear();
    StringClear();
    SoundPClear();
  }
  void TearDown() override {
    InfoClear();
    LogClear();
    StringClear();
    SoundPClear();
    NetzClear();
  }
};

std::wstring InfoAt(int x, int y) {
  wchar_t buf[64] = {};
  if (GetInfoText(x, y, 0, 64, buf)) return L"?";
  return buf;
}

TEST_F(OldText, InfoTextsOfSingleBytes) {
  for (uint16_t fv : {0x3600, 0x3760}) {
    ByteBuilder b;
    b.U16(0x4649).U16(2);
    b.U16(5).U16(6).U16(8);
    Bytes8(b, "Bahnhof", 8);
    b.U16(9).U16(6).U16(3);
    Bytes8(b, "ab", 3);
    ASSERT_EQ(ReadWith(b.b, [fv] { return LoadInfo(fv); }), 0) << fv;
    EXPECT_EQ(InfoAt(5, 6), L"Bahnhof");
    EXPECT_EQ(InfoAt(9, 6), L"ab");
    ExpectNewestRoundTrip(SaveInfo, [] { return LoadInfo(kNewest); });
    EXPECT_EQ(InfoAt(5, 6), L"Bahnhof");
  }
  // Wrong tag, a length below 2, longer than 10,000 single bytes, a short text.
  struct Case {
    uint16_t tag, len;
    int bytes, want;
  } const kCases[] = {{0x4650, 8, 8, 3}, {0x4649, 1, 1, 4}, {0x4649, 10002, 10002, 3}, {0x4649, 8, 5, 1}};
  for (const Case& c : kCases) {
    ByteBuilder b;
    b.U16(c.tag).U16(1).U16(5).U16(6).U16(c.len);
    for (int i = 0; i < c.bytes; i++) b.U8('x');
    EXPECT_EQ(ReadWith(b.b, [] { return LoadInfo(0x3760); }), c.want) << c.len;
  }
}

TEST_F(OldText, LogPointsWithSingleByteNames) {
  // Before 0x3754 only an empty chunk.
  ByteBuilder none, one;
  none.U16(0x415A).U16(0);
  one.U16(0x415A).U16(1);
  EXPECT_EQ(ReadWith(none.b, [] { return LoadLog(0x3700); }), 0);
  EXPECT_EQ(ReadWith(one.b, [] { return LoadLog(0x3700); }), 3);
  for (uint16_t fv : {0x3800, 0x3810}) {
    ByteBuilder b;
    b.U16(0x415A).U16(2).U32(0);
    b.U16(4).U16(7);
    if (fv >= 0x380B) b.U16(0x11);
    b.U32(0);
    Bytes8(b, "  Einfahrt Nord", 33);
    b.U16(8).U16(7);
    if (fv >= 0x380B) b.U16(0x80);
    b.U32(0);
    Bytes8(b, "\x01" "Ausfahrt", 33);
    ASSERT_EQ(ReadWith(b.b, [fv] { return LoadLog(fv); }), 0) << fv;
    ASSERT_EQ(GetLogCount(), 2);
    const LogRec* r = FindLog(4, 7, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::wstring(r->name), L"Einfahrt Nord");  // leading blanks dropped
    EXPECT_EQ(r->dirs, fv >= 0x380B ? 0x11u : 255u);
    ASSERT_NE(FindLog(8, 7, 0), nullptr);
    EXPECT_EQ(std::wstring(FindLog(8, 7, 0)->name), L"Ausfahrt");
    ExpectNewestRoundTrip(SaveLog, [] { return LoadLog(kNewest); });
    EXPECT_EQ(GetLogCount(), 2);
  }
  // A name cut short.
  ByteBuilder cut;
  cut.U16(0x415A).U16(1).U32(0).U16(4).U16(7).U32(0);
  Bytes8(cut, "Nord", 20);
  EXPECT_EQ(ReadWith(cut.b, [] { return LoadLog(0x3800); }), 1);
}

std::wstring CellAt(int x, int y) {
  StringCell c{};
  if (GetStringCell(x, y, 0, &c)) return L"-";
  return std::wstring(c.ch);
}

TEST_F(OldText, LayoutTextsOfSingleBytesPlacedCellByCell) {
  for (uint16_t fv : {0x3600, 0x3760}) {
    ByteBuilder b;
    b.U16(0x4B5A);
    fv >= 0x3752 ? b.U32(1) : b.U16(1);
    b.U16(0);
    b.U16(10).U16(3);
    fv >= 0x3752 ? b.U32(10) : b.U16(10);
    b.U16(0);
    Bytes8(b, "Marktplatz", 10);
    ASSERT_EQ(ReadWith(b.b, [fv] { return LoadStrings(fv); }), 0) << fv;
    EXPECT_EQ(CellAt(10, 3), L"Mark");
    EXPECT_EQ(CellAt(11, 3), L"tpla");
    EXPECT_EQ(CellAt(12, 3), L"tz");
    StringCell c{};
    ASSERT_EQ(GetStringCell(10, 3, 0, &c), 0);
    EXPECT_EQ(c.style1, STRING_STYLE_DEFAULT);
    EXPECT_EQ(c.style3, STRING_NO_FRAME);
    ExpectNewestRoundTrip(SaveStrings, [] { return LoadStrings(kNewest); });
    EXPECT_EQ(CellAt(11, 3), L"tpla");
  }
}

TEST_F(OldText, TheOldestFilesKeptTextsInTheRaster) {
  SetNetz(3, 4, 0, 0xF005);
  SetNetz(9, 4, 0, 0xF005);
  SetNetz(6, 8, 0, 0xF001);
  SetNetz(7, 8, 0, 0x1000);
  UpdNetzExtent(0, 0, 0, 0);  // as the raster's load leaves it
  ByteBuilder b;
  b.U16(0x4B5A).U16(6);
  for (int i = 0; i < 6; i++) {
    b.U8(0).U8(i == 5 ? 'W' : 0);
    if (i == 5) b.U8('e').U8('s').U8('t');
  }
  ASSERT_EQ(ReadWith(b.b, [] { return LoadStrings(0x3500); }), 0);
  EXPECT_EQ(CellAt(3, 4), L"West");              // the first cell of table number 5
  EXPECT_EQ(CellAt(9, 4), L"\x00DC  5");         // the second keeps its mark
  EXPECT_EQ(CellAt(6, 8), L"\x00DC  1");         // no characters in the table
  EXPECT_EQ(GetNetz(3, 4, 0), (CellCode)CC_EMPTY);  // the raster cells are emptied
  EXPECT_EQ(GetNetz(6, 8, 0), (CellCode)CC_EMPTY);
  EXPECT_EQ(GetNetz(7, 8, 0), (CellCode)0x1000);
  ExpectNewestRoundTrip(SaveStrings, [] { return LoadStrings(kNewest); });
  // A table longer than the 4000 entries the form knows.
  ByteBuilder many;
  many.U16(0x4B5A).U16(4001);
  EXPECT_EQ(ReadWith(many.b, [] { return LoadStrings(0x3500); }), 3);
}

// Neighbouring raster cells become one run of text; a short table entry placed into the run after the
// entry of a cell behind it keeps that cell, and a short entry at the run's end stays short.
TEST_F(OldText, AShortRasterEntryKeepsTheCellsBehindIt) {
  SetNetz(3, 4, 0, 0xF002);
  SetNetz(4, 4, 0, 0xF001);
  SetNetz(5, 4, 0, 0xF000);
  UpdNetzExtent(0, 0, 0, 0);
  ByteBuilder b;
  b.U16(0x4B5A).U16(3);
  b.U8(0).U8(0);                                // entry 0: no characters, the mark stays
  b.U8(0).U8('A').U8('B').U8(0).U8(0);          // entry 1, the middle cell
  b.U8(0).U8('C').U8(0).U8(0).U8(0);            // entry 2, the first cell, placed last
  ASSERT_EQ(ReadWith(b.b, [] { return LoadStrings(0x3500); }), 0);
  EXPECT_EQ(CellAt(3, 4), L"C   ");  // filled with blanks, which show the same
  EXPECT_EQ(CellAt(4, 4), L"AB  ");
  EXPECT_EQ(CellAt(5, 4), L"\x00DC  0");
  // Alone, a short entry keeps its length.
  NetzClear();
  StringClear();
  SetNetz(8, 6, 0, 0xF000);
  UpdNetzExtent(0, 0, 0, 0);
  ByteBuilder one;
  one.U16(0x4B5A).U16(1).U8(0).U8('X').U8('y').U8(0).U8(0);
  ASSERT_EQ(ReadWith(one.b, [] { return LoadStrings(0x3500); }), 0);
  EXPECT_EQ(CellAt(8, 6), L"Xy");
}

TEST_F(OldText, SoundPointsOfTheFirstForm) {
  ByteBuilder b;
  b.Tag("SNDP").U32(1);
  b.U16(12).U16(13).U8(0);  // the position of 0x3845
  b.U32(0).U32(0x11).U32(3);
  ASSERT_EQ(ReadWith(b.b, [] { return LoadSoundP(0x3845); }), 0);
  EXPECT_EQ(GetSoundPCount(), 1);
  EXPECT_EQ(GetSoundPKind(12, 13, 0), 3);
  ExpectNewestRoundTrip(SaveSoundP, [] { return LoadSoundP(kNewest); });
  EXPECT_EQ(GetSoundPCount(), 1);
  // Files before the chunk have none: nothing is read.
  EXPECT_EQ(ReadWith(Bytes(), [] { return LoadSoundP(0x3800); }), 0);
  EXPECT_EQ(GetSoundPCount(), 0);
}

}  // namespace
