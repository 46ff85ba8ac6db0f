// The general chunk "GENL" in the forms of older layout files: one chunk per group of versions, made by a
// small writer from the forms' field lists, loaded and checked, saved in the newest form and loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "files/genlold_fix.h"
#include "files/netfile_fix.h"
#include "views/viewrec.h"

namespace {

using genlold::Knobs;
using genlold::OldChunk;
using genlold::Enc8;

/** The fields a fixture gives, by version group. */
struct Want {
  uint16_t fv;
  // Either 10 or 12; it decides whether mark 11 must hold the chunk's position or the new
  // layout's.
  int marks;  // marks read
  int startX, startZ, blockX1, blockZ1, blockZ2, lineX;
  int second, hundredths;
  uint32_t minuteCount;
  int alarmHour, alarmDay, alarmRepeat;
  const wchar_t* mark3;
  uint32_t mark3Alarm, mark4Alarm;
  // cursorZ is also the level expected of mark 3, since the fixture writes both as -1.
  int cursorZ, seed, gridX, gridShown;
  uint16_t dayNight0;
  // An empty string means that the version has no such entry; bank2 also tells whether bank 1 is
  // expected.
  const wchar_t *bank2, *fzg1, *fzg2, *elem21, *elem40, *grsym1;
};

// A field that a version lacks is listed with its new-layout value, such as start x 1024, block x
// 32768, line x 100 or seed -1. The versions lie on different sides of the limits tested in
// OldChunk, so a new limit there may need a row here.
const Want kWant[] = {
    // fv    marks start      block            line  s   h   minutes alarm     mark 3            mark 4 curZ seed grid  dn0
    {0x3400, 10, 1024, 0, 32768, 0, 0, 100, 30, 20, 0, 255, 0, 0, L"", 0, 0, 0, -1, 0, 0, 0x0700,
     L"", L"", L"", L"", L"", L""},
    {0x3503, 10, 1024, 0, 32768, 0, 0, 100, 30, 20, 0, 255, 0, 0, L"", 0, 0, 0, -1, 100, 0, 0x0700,
     L"", L"", L"", L"", L"", L""},
    {0x3505, 10, 1024, 0, 32768, 0, 0, 100, 30, 20, 0, 255, 0, 0, L"", 0, 0, 0, -1, 100, 0, 0x0700,
     L"Gr\u00fcn.uzg", L"cars.nfz", L"", L"", L"", L""},
    {0x3750, 10, 40000, 0, 500, 0, 0, 100, 30, 27, 0, 6, 0, 0, L"", 0, 0, 0, -1, 100, 1, 0x0630,
     L"Gr\u00fcn.uzg", L"cars.nfz", L"", L"", L"", L""},
    {0x3802, 12, 40000, 0, 500, 0, 0, 100, 30, 27, 123456, 6, 0, 3, L"S\u00fcd", 0x7F081E00, 0, 0, -1, 100, 1, 0x0630,
     L"Gr\u00fcn.uzg", L"cars.nfz", L"bus.nfz", L"", L"", L""},
    {0x3834, 12, 40000, 0, 500, 0, 0, 1234, 30, 27, 123456, 6, 0, 3, L"S\u00fcd", 0x7F081E00, 0, 0, 4711, 100, 1,
     0x0630, L"Gr\u00fcn.uzg", L"cars.nfz", L"bus.nfz", L"", L"", L""},
    {0x383B, 12, 40000, 0, 500, 0, 0, 1234, 30, 27, 123456, 6, 2, 3, L"S\u00fcd", 0x7F081E00, 0, 0, 4711, 100, 1,
     0x0630, L"Gr\u00fcn.uzg", L"cars.nfz", L"bus.nfz", L"", L"", L""},
    {0x3854, 12, 40000, -2, 500, -1, -3, 1234, 30, 27, 123456, 6, 2, 3, L"S\u00fcd", 0x7F081E00, 65535, -1, 4711, 100,
     1, 0x0630, L"Gr\u00fcn.uzg", L"cars.nfz", L"bus.nfz", L"elem21.uz1", L"elem40.uz1", L"sym1.uzg"},
};

// The buffer starts as "?", so a getter that leaves it untouched fails the comparison instead of
// passing for an empty name. The helpers below do the same.
std::wstring UserSym(int n) {
  wchar_t f[DF_NAME_MAX + 1] = L"?";
  GetUserSymFile(n, f);
  return f;
}
std::wstring UserElem(int n) {
  wchar_t f[DF_NAME_MAX + 1] = L"?";
  GetUserElemFile(n, f);
  return f;
}
std::wstring FzgSet(int n) {
  wchar_t f[DF_NAME_MAX + 1] = L"?";
  GetFzgSetFile(n, f);
  return f;
}
// The result is a copy, so the next call may overwrite the static buffer without changing a string
// already returned.
std::wstring Info(int slot) {
  static wchar_t t[ALLG_LONG_LEN + 1];
  GetAllgInfo(slot, t);
  return t;
}

// Runs both on the old chunk as loaded and on its newest form after a save, so each expected value
// has to survive the conversion too. Values not taken from w are the same for all versions in the
// table.
void ExpectFields(const Want& w) {
  const EditView* e = GetEditView(FileViewIndex());
  EXPECT_EQ(e->cursorX, 30010);
  EXPECT_EQ(e->level, w.cursorZ);
  int x, y, z;
  uint32_t alarm;
  wchar_t name[POSMARK_NAME_MAX + 1];
  GetPosMark(3, &x, &y, &z, name, &alarm);
  EXPECT_EQ(x, 103);
  EXPECT_EQ(z, w.cursorZ);
  EXPECT_EQ(std::wstring(name), w.mark3);
  EXPECT_EQ(alarm, w.mark3Alarm);
  GetPosMark(4, nullptr, nullptr, nullptr, nullptr, &alarm);
  EXPECT_EQ(alarm, w.mark4Alarm);
  GetPosMark(11, &x, nullptr, nullptr, nullptr, nullptr);
  // Mark 11 was written at x 100 + 11 = 111; a chunk of only 10 marks leaves it at the new
  // layout's 32768.
  EXPECT_EQ(x, w.marks == 12 ? 111 : 32768);
  GetStartPos(&x, &y, &z);
  EXPECT_EQ(x, w.startX);
  EXPECT_EQ(z, w.startZ);
  int c[6];
  GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  EXPECT_EQ(c[0], w.blockX1);
  EXPECT_EQ(c[2], w.blockZ1);
  EXPECT_EQ(c[5], w.blockZ2);
  EXPECT_EQ(BlockMode(3), 1);
  EXPECT_EQ(GetBauLinieParam(&y), w.lineX);
  UhrState u;
  GetUhrState(&u);
  EXPECT_EQ(u.speed, 7);
  EXPECT_EQ(u.weekday, 3);
  EXPECT_EQ(u.hour, 13);
  EXPECT_EQ(u.minute, 45);
  EXPECT_EQ(u.second, w.second);
  EXPECT_EQ(u.hundredths, w.hundredths);
  EXPECT_EQ(u.minuteCount, w.minuteCount);
  EXPECT_EQ(u.alarmHour, w.alarmHour);
  // Hour 255 means that no alarm is set, and the minute is then 255 too; otherwise it is the 15
  // that the fixture writes.
  EXPECT_EQ(u.alarmMinute, w.alarmHour == 255 ? 255 : 15);
  EXPECT_EQ(u.alarmDay, w.alarmDay);
  EXPECT_EQ(u.alarmRepeat, w.alarmRepeat);
  EXPECT_EQ(u.weekdayFrozen, 1);
  EXPECT_EQ(u.dayPhaseTimes[0], w.dayNight0);
  EXPECT_EQ(GetTagNachtOpt(), TN_DAYNIGHT | TN_DARK_BELOW);
  EXPECT_EQ(GetHgrShown(), 1);
  EXPECT_EQ(GetRandomSeed(), w.seed);
  EXPECT_EQ(GetNetScale(), 17);
  RasterGrid g;
  GetRasterGrid(&g);
  EXPECT_EQ(g.originX, w.gridX);
  EXPECT_EQ(g.shown, w.gridShown);
  EXPECT_EQ(UserSym(1), w.bank2[0] ? L"bank1.uzg" : L"");
  EXPECT_EQ(UserSym(2), w.bank2);
  // The fixture writes four banks by default, so the fifth slot must stay empty.
  EXPECT_EQ(UserSym(5), L"");
  EXPECT_EQ(FzgSet(1), w.fzg1);
  EXPECT_EQ(FzgSet(2), w.fzg2);
  EXPECT_EQ(UserElem(21), w.elem21);
  EXPECT_EQ(UserElem(40), w.elem40);
  EXPECT_EQ(UserElem(41), L"");  // the 21st name of the group was dropped
  wchar_t sym[DF_NAME_MAX + 1] = L"?";
  GetGrSymFile(1, sym);
  EXPECT_STREQ(sym, w.grsym1);
  EXPECT_EQ(Info(0), L"Title");
  EXPECT_EQ(Info(1), L"Autor \u00e9");
  EXPECT_EQ(Info(2), L"Long \u00e9 text\r\nend");
  EXPECT_EQ(GetAllgInfoLen(), 17u);
}

class GenlOld : public ::testing::Test {
 protected:
  // The layout is shared by all tests of the program, so each one starts from a new layout and
  // leaves one behind.
  void SetUp() override { NewLayout(); }
  void TearDown() override { NewLayout(); }
  static int Load(uint16_t fv, const Bytes& b) {
    return ReadWith(b, [fv] { return LoadGenl(fv); });
  }
};

TEST_F(GenlOld, EveryVersionGroupLoadsAndSavesInTheNewestForm) {
  for (const Want& w : kWant) {
    SCOPED_TRACE(testing::Message() << std::hex << w.fv);
    NewLayout();
    ASSERT_EQ(Load(w.fv, OldChunk(w.fv)), 0);
    ExpectFields(w);
    const Bytes newest = WriteWith(SaveGenl);
    // Clears what the old chunk loaded, so the second check can pass only on values read from the
    // saved chunk.
    NewLayout();
    ASSERT_EQ(Load(NETFILE_VERSION, newest), 0);
    ExpectFields(w);
  }
}

TEST_F(GenlOld, DamagedOrUnusualOldFields) {
  struct Case {
    const char* what;
    uint16_t fv;
    Knobs k;
    int want;
  };
  Knobs badIndex, banks0, banks3, banks5, banks111, weekday0;
  // Mark 5 gets the index word 6, while the marks before it stay in step.
  badIndex.badIndexAt = 5;
  // The same kind of count is judged by version: before 0x3750 none or the usual four load but
  // three are refused, while from 0x3750 five load as well. 111 is one more than the 110 bank
  // slots.
  banks0.banks = 0, banks3.banks = 3, banks5.banks = 5, banks111.banks = 111;
  weekday0.weekday = 0;
  const Case kCases[] = {
      {"mark index out of step", 0x3802, badIndex, 3},
      {"no banks before 0x3750", 0x3505, banks0, 0},
      {"three banks before 0x3750", 0x3700, banks3, 3},
      {"five banks from 0x3750", 0x3750, banks5, 0},
      {"111 banks", 0x3834, banks111, 3},
      {"weekday 0", 0x3400, weekday0, 0},
  };
  // The reset comes before each case, not after it, so the last case's clock is still in hand for
  // the weekday check below. A case added at the end would break that check.
  for (const Case& c : kCases) {
    NewLayout();
    EXPECT_EQ(Load(c.fv, OldChunk(c.fv, c.k)), c.want) << c.what;
  }
  UhrState u;
  GetUhrState(&u);
  EXPECT_EQ(u.weekday, 1);  // the last case: weekday 0 reads as 1

  // A 0x3834 chunk has the 16-bit fields under "GN": read as a later form it is refused at its tag.
  EXPECT_EQ(Load(0x3835, OldChunk(0x3834)), 3);
  // The other way round fails as well: the wide tag starts with "GE", not "GN".
  EXPECT_EQ(Load(0x3834, OldChunk(0x3835)), 3);
  // A flag word other than 0 or 1 before the vehicle-set list.
  Bytes b = OldChunk(0x3505);
  // The name must be encoded as OldChunk encodes it to be found: names before 0x3750 are in the
  // OEM code page.
  const std::string skip = Enc8(L"skip.nfz", true);
  auto at = std::search(b.begin(), b.end(), skip.begin(), skip.end());
  ASSERT_NE(at, b.end());
  // The flag is the 16-bit word just before the name, so two bytes back is its low byte; this
  // turns 1 into 2.
  at[-2] = 2;
  EXPECT_EQ(Load(0x3505, b), 3);
}

TEST_F(GenlOld, LongEightBitTextsAreCutAtTheirSlots) {
  Knobs k;
  k.mark3 = std::wstring(65, L'a');  // 65 bytes without a terminator: reading stops there
  k.mark3Term = false;
  // Text 0 keeps 80 of the 100 characters. Text 1 is checked below because the 20 dropped ones
  // must still be read past for it to start at the right byte. The newest form refuses an overlong
  // text 0 instead.
  k.info0 = std::wstring(100, L'b');
  ASSERT_EQ(Load(0x3802, OldChunk(0x3802, k)), 0);
  wchar_t name[POSMARK_NAME_MAX + 1];
  GetPosMark(3, nullptr, nullptr, nullptr, name, nullptr);
  EXPECT_EQ(std::wstring(name), std::wstring(64, L'a'));
  // An empty name here shows that the reader stopped right after the 65 bytes and took mark 4 from
  // its proper place.
  GetPosMark(4, nullptr, nullptr, nullptr, name, nullptr);
  EXPECT_STREQ(name, L"");
  EXPECT_EQ(Info(0), std::wstring(80, L'b'));
  EXPECT_EQ(Info(1), L"Autor \u00e9");
}

TEST_F(GenlOld, EveryTruncationFails) {
  // One version each for the form without a mark count, the 8-bit form with one, and the wide
  // form.
  for (uint16_t fv : {0x3400, 0x3802, 0x383B}) {
    const Bytes good = OldChunk(fv);
    // Every length is tried within 60 bytes of either end, and every 37th between them, which
    // keeps the number of loads small. The full length is left out, since that one loads.
    for (size_t n = 0; n < good.size(); n += n < 60 || n + 60 > good.size() ? 1 : 37) {
      Bytes b(good.begin(), good.begin() + (long)n);
      EXPECT_NE(Load(fv, b), 0) << std::hex << fv << " " << std::dec << n;
      // Drops whatever fields the cut chunk had set before it failed, so the next length starts
      // clean.
      NewLayout();
    }
  }
}

TEST_F(GenlOld, FileWithTheLowByteBeforeTheMagic) {
  // A 0x3503 file: the general chunk reads; the raster chunk that should follow is missing (base 30 + 1),
  // and the layout in hand stays.
  LayoutsFolder folder;
  SetAllgInfo(0, L"in hand");
  const std::wstring path = folder.Path(L"old.nt3");
  NetBytes nb;
  nb.head = {'x', 0x0D, 0x0A, 0x1A, 0x35, 0x03, 0x51, 0xCB, 0x4E, 0xD4};
  nb.body = OldChunk(0x3503);
  EncodeNetFile(path, nb);
  int tunnels = 5, trains = 5;
  EXPECT_EQ(DoLoadNetFile(L"old.nt3", 0, &tunnels, &trains), 31);
  // The chunk's own text 0 is "Title", so this fails if a field of the rejected file reaches the
  // layout.
  EXPECT_EQ(Info(0), L"in hand");
}

}  // namespace

namespace {

// What an old chunk lacks is a new layout's, not what the layout in hand had: a file loads the same over any.
TEST_F(GenlOld, FieldsAnOldChunkLacksAreANewLayouts) {
  // 0x3400 lacks both the grid and the day phase times; 0x3508 has the grid but is one version
  // short of the times, which came with 0x3509.
  for (uint16_t fv : {0x3400, 0x3508}) {
    SCOPED_TRACE(testing::Message() << std::hex << fv);
    NewLayout();
    RasterGrid fresh;
    GetRasterGrid(&fresh);
    UhrState u;
    GetUhrState(&u);
    // Read before the changes below, since u is reused and would no longer hold the new layout's
    // value.
    const uint16_t freshDn = u.dayPhaseTimes[0];
    // These values differ from both the new layout's and the fixture's, so a grid left over from
    // the layout in hand cannot pass for either.
    RasterGrid g = {5, 6, 7, 8, 1, 2, 1};
    SetRasterGrid(&g);
    u.dayPhaseTimes[0] = 0x0101;
    SetUhrState(&u);
    ASSERT_EQ(Load(fv, OldChunk(fv)), 0);
    GetRasterGrid(&g);
    GetUhrState(&u);
    if (fv < 0x3501) {  // the grid came with 0x3501
      EXPECT_EQ(std::vector<int>({g.originX, g.originY, g.majorX, g.shown}),
                std::vector<int>({fresh.originX, fresh.originY, fresh.majorX, fresh.shown}));
    }
    EXPECT_EQ(u.dayPhaseTimes[0], freshDn);
  }
}

}  // namespace
