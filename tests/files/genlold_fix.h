// The general chunk "GENL" as programs of older versions wrote it: a small writer from the forms' field lists,
// shared by the old-chunk tests and the old layout files.
#pragma once
#include <windows.h>

#include <string>

#include "network/netz_io.h"

namespace genlold {

/** What a fixture varies beyond its version. */
struct Knobs {
  // Versions below 0x3505 write no bank list, so the count has no effect there.
  int banks = 4;              // user-symbol banks
  uint8_t weekday = 3;
  // Takes effect only from 0x3802 to 0x3834, where an index word precedes each mark; -1 matches no
  // mark.
  int badIndexAt = -1;        // a mark whose index word is wrong
  std::wstring mark3 = L"S\u00fcd";
  bool mark3Term = true;      // the 8-bit name's terminator
  std::wstring info0 = L"Title";
};

/** 8-bit text in the OEM or the ANSI code page. */
inline std::string Enc8(const std::wstring& w, bool oem) {
  char buf[1024];
  // The length -1 converts the terminator too, so buf can be returned as a C string; a failed
  // conversion gives an empty text.
  if (!WideCharToMultiByte(oem ? CP_OEMCP : CP_ACP, 0, w.c_str(), -1, buf, sizeof buf, nullptr, nullptr)) return "";
  return buf;
}

// The shift grows with the position: 17, 54, 91 and so on. 8-bit texts keep only the low byte of
// the sum.
inline uint16_t Shift(size_t i) { return (uint16_t)(i * 37 + 17); }

/** The chunk as a program of version fv wrote it. */
inline Bytes OldChunk(uint16_t fv, const Knobs& k = Knobs()) {
  const bool wide = fv >= 0x3835;
  ByteBuilder b;
  auto word = [&](uint32_t v) { wide ? b.U32(v) : b.U16(v); };
  // A position takes 4 bytes before 0x3835, then 8, then 12 from 0x383C, and 5 from 0x3840, where
  // level -1 becomes 0xFF. Below 0x383C the level is dropped.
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
      // The loop runs one past the text, so the terminator is shifted as well and is not a plain
      // zero in the chunk.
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
    // From 0x383B hour 8 and minute 30 sit one byte higher, under 0x7F. Mark 4 carries 65535 as an
    // edge value: the tests expect it to load as 0 at 0x383B but unchanged at 0x3854.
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
  // 270 must load as 27 hundredths; 302 tenths are 30 seconds and 20 hundredths.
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
  // Bit 32 is set for every version, although the seed follows only from 0x3830.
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
      // The 25 names of the second group run from elem21 to elem45, five past the 20 numbers each
      // group has.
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
  // The count includes the terminator: 16 + 1 = 17. In the 8-bit forms it is right only while each
  // character converts to one byte.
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

}  // namespace genlold
