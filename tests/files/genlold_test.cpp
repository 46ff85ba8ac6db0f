// The general chunk "GENL" in the forms of older layout files: one chunk per group of versions, made by a
// small writer from the forms' field lists, loaded and checked, saved in the newest form and loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "files/netfile_fix.h"
#include "views/viewrec.h"

namespace {

/** What a fixture varies beyond its version. */
struct Knobs {
  int banks = 4;              // user-symbol banks
  uint8_t weekday = 3;
  int badIndexAt = -1;        // a mark whose index word is wrong
  std::wstring mark3 = L"S\u00fcd";
  bool mark3Term = true;      // the 8-bit name's terminator
  std::wstring info0 = L"Title";
};

/** 8-bit text in the OEM or the ANSI code page. */
std::string Enc8(const std::wstring& w, bool oem) {
  char buf[1024];
  if (!WideCharToMultiByte(oem ? CP_OEMCP : CP_ACP, 0, w.c_str(), -1, buf, sizeof buf, nullptr, nullptr)) return "";
  return buf;
}

uint16_t Shift(size_t i) { return (uint16_t)(i * 37 + 17); }

/** The chunk as a program of version fv wrote it. */
Bytes OldChunk(uint16_t fv, const Knobs& k = Knobs()) {
  const bool wide = fv >= 0x3835;
  ByteBuilder b;
  auto word = [&](uint32_t v) { wide ? b.U32(v) : b.U16(v); };
  auto pos = [&](int x, int y, int z) {
    if (fv >= 0x3840) {
      b.U16(x).U16(y).U8(z & 0xFF);
    } else if (wide) {
      b.U32(x).U32(y);
      if (fv >= 0x383C) b.U32((uint32_t)z);
    } else {
      b.U16(x).U16(y);
    }
  };
  auto text = [&](const std::wstring& s, bool oem, bool term) {
    if (wide) {
      for (wchar_t c : s) b.U16(c);
    } else {
      for (char c : Enc8(s, oem)) b.U8((unsigned char)c);
    }
    if (term) wide ? b.U16(0) : b.U8(0);
  };
  auto name = [&](const std::wstring& s) { text(s, fv < 0x3750, true); };
  auto scrambled = [&](const std::wstring& s) {
    if (wide) {
      for (size_t i = 0; i <= s.size(); i++) b.U16((uint16_t)((i < s.size() ? s[i] : 0) + Shift(i)));
      return;
    }
    std::string a = Enc8(s, fv < 0x3752);
    for (size_t i = 0; i <= a.size(); i++) b.U8((uint8_t)((i < a.size() ? (uint8_t)a[i] : 0) + Shift(i)));
  };

  if (wide) b.Tag("GENL");
  else b.U16(0x4E47);
  word(30000), word(31000);
  pos(30010, 31010, -1);
  const int marks = fv >= 0x3802 ? 12 : 10;
  if (fv >= 0x3802) b.U32(marks);
  for (int i = 0; i < marks; i++) {
    if (fv >= 0x3802 && !wide) b.U16(i == k.badIndexAt ? i + 1 : i);
    pos(100 + i, 200 + i, i == 3 ? -1 : 0);
    if (fv < 0x3802) continue;
    if (fv < 0x383B) b.U16(i == 3 ? 0x081E : 0xFF00);  // 08:30 every day; none
    else b.U32(i == 3 ? 0x7F081E00u : i == 4 ? 65535 : 0);
    text(i == 3 ? k.mark3 : L"", false, i != 3 || k.mark3Term);
  }
  if (fv >= 0x3506) pos(40000, 41000, -2);
  if (fv >= 0x3508) {
    word(500), word(600), word(400), word(700);
    if (fv >= 0x383C) b.U32((uint32_t)-1);
  }
  if (fv >= 0x3845) b.U32((uint32_t)-3);
  if (fv >= 0x3808) word(1234), word(2345);
  b.U8(7).U8(k.weekday).U8(13).U8(45);
  if (fv >= 0x3750) b.U8(30), word(270);
  else b.U16(302);  // tenths of seconds
  if (fv >= 0x3752) b.U32(123456);
  if (fv >= 0x3508) {
    if (wide) b.U8(15).U8(6).U8(2);
    else b.U16(6 << 8 | 15);
    if (fv >= 0x3801) b.U32(3);
    if (!wide) b.U16(0);
  }
  pos(0, 0, 0), pos(10, 10, 0);  // the extent
  if (!wide) b.U16(0).U16(0);
  else if (fv < 0x383C) b.U32(0);
  word(1 | 2 | 8 | 16 | 32 | 64);
  if (fv >= 0x3830) b.U32(4711);
  word(17);
  if (fv >= 0x3501) {
    for (uint32_t v : {100, 200, 32, 48, 8, 12}) word(v);
    if (fv >= 0x3506) b.U8('G');
  }
  if (fv >= 0x3509) b.U16(0x0630).U16(0x1000).U16(0x1300).U16(0x0400);
  if (fv >= 0x3505) {
    word((uint32_t)k.banks);
    for (int i = 1; i <= k.banks; i++) name(i == 2 ? L"Gr\u00fcn.uzg" : L"bank" + std::to_wstring(i) + L".uzg");
    if (fv >= 0x3847) {
      const int counts[5] = {2, 25, 0, 1, 0};
      for (int l = 0; l < 5; l++) {
        b.U32((uint32_t)counts[l]);
        for (int i = 0; i < counts[l]; i++) name(L"elem" + std::to_wstring(1 + l * 20 + i) + L".uz1");
      }
    }
    if (fv >= 0x3854) b.U32(1), name(L"sym1.uzg");
    if (fv >= 0x3755) word(2), name(L"cars.nfz"), name(L"bus.nfz");
    else b.U16(1), name(L"skip.nfz"), name(L"cars.nfz");
  }
  scrambled(k.info0);
  scrambled(L"Autor \u00e9");
  const std::wstring info2 = L"Long \u00e9 text\r\nend";
  word((uint32_t)info2.size() + 1);
  if (wide) {
    for (wchar_t c : info2) b.U16(c);
    b.U16(0);
  } else {
    for (char c : Enc8(info2, fv < 0x3752)) b.U8((unsigned char)c);
    b.U8(0);
  }
  return b.b;
}

/** The fields a fixture gives, by version group. */
struct Want {
  uint16_t fv;
  int marks;  // marks read
  int startX, startZ, blockX1, blockZ1, blockZ2, lineX;
  int second, hundredths;
  uint32_t minuteCount;
  int alarmHour, alarmDay, alarmRepeat;
  const wchar_t* mark3;
  uint32_t mark3Alarm, mark4Alarm;
  int cursorZ, seed, gridX, gridShown;
  uint16_t dayNight0;
  const wchar_t *bank2, *fzg1, *fzg2, *elem21, *elem40, *grsym1;
};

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
std::wstring Info(int slot) {
  static wchar_t t[ALLG_LONG_LEN + 1];
  GetAllgInfo(slot, t);
  return t;
}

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
  badIndex.badIndexAt = 5;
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
  for (const Case& c : kCases) {
    NewLayout();
    EXPECT_EQ(Load(c.fv, OldChunk(c.fv, c.k)), c.want) << c.what;
  }
  UhrState u;
  GetUhrState(&u);
  EXPECT_EQ(u.weekday, 1);  // the last case: weekday 0 reads as 1

  // A 0x3834 chunk has the 16-bit fields under "GN": read as a later form it is refused at its tag.
  EXPECT_EQ(Load(0x3835, OldChunk(0x3834)), 3);
  EXPECT_EQ(Load(0x3834, OldChunk(0x3835)), 3);
  // A flag word other than 0 or 1 before the vehicle-set list.
  Bytes b = OldChunk(0x3505);
  const std::string skip = Enc8(L"skip.nfz", true);
  auto at = std::search(b.begin(), b.end(), skip.begin(), skip.end());
  ASSERT_NE(at, b.end());
  at[-2] = 2;
  EXPECT_EQ(Load(0x3505, b), 3);
}

TEST_F(GenlOld, LongEightBitTextsAreCutAtTheirSlots) {
  Knobs k;
  k.mark3 = std::wstring(65, L'a');  // 65 bytes without a terminator: reading stops there
  k.mark3Term = false;
  k.info0 = std::wstring(100, L'b');
  ASSERT_EQ(Load(0x3802, OldChunk(0x3802, k)), 0);
  wchar_t name[POSMARK_NAME_MAX + 1];
  GetPosMark(3, nullptr, nullptr, nullptr, name, nullptr);
  EXPECT_EQ(std::wstring(name), std::wstring(64, L'a'));
  GetPosMark(4, nullptr, nullptr, nullptr, name, nullptr);
  EXPECT_STREQ(name, L"");
  EXPECT_EQ(Info(0), std::wstring(80, L'b'));
  EXPECT_EQ(Info(1), L"Autor \u00e9");
}

TEST_F(GenlOld, EveryTruncationFails) {
  for (uint16_t fv : {0x3400, 0x3802, 0x383B}) {
    const Bytes good = OldChunk(fv);
    for (size_t n = 0; n < good.size(); n += n < 60 || n + 60 > good.size() ? 1 : 37) {
      Bytes b(good.begin(), good.begin() + (long)n);
      EXPECT_NE(Load(fv, b), 0) << std::hex << fv << " " << std::dec << n;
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
  EXPECT_EQ(Info(0), L"in hand");
}

}  // namespace
