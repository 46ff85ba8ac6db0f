// Whole layout files as programs of older versions wrote them: every chunk in the form of its version, the
// general chunk with every field set, a raster with track and a ground-level tunnel, two lines, the other
// modules empty. Used by the old-file tests and as seeds of the layout-file fuzz.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/genlold_fix.h"
#include "files/netfile_fix.h"

namespace oldnet {

/** The versions written: one of each group of forms, oldest first. */
const uint16_t kVersions[] = {0x3400, 0x3508, 0x3750, 0x3801, 0x3835, 0x383B, 0x3844, 0x3853};

/** A chunk head: the u32 tag and count from 0x3835, else the u16 tag and a count of the given width. */
inline void Head(ByteBuilder& b, uint16_t fv, const char* tag, uint16_t tag16, bool count32, uint32_t count = 0) {
  if (fv >= 0x3835) {
    b.Tag(tag).U32(count);
    return;
  }
  b.U16(tag16);
  count32 ? b.U32(count) : b.U16(count);
}

/** A position in the form of version fv. */
inline void Xyz(ByteBuilder& b, uint16_t fv, int x, int y, int z) {
  if (fv >= 0x3862) b.Pos(x, y, z);
  else if (fv >= 0x3840) b.U16(x).U16(y).U8(z & 0xFF);
  else if (fv >= 0x3835) {
    b.U32(x).U32(y);
    if (fv >= 0x383C) b.U32((uint32_t)z);
  } else {
    b.U16(x).U16(y);
  }
}

/**
 * The raster: a straight track and a tunnel of five cells on the ground level from (10, 5) eastwards;
 * farCorner adds a cell at (65535, 65535), so that the extent is the whole raster.
 */
inline void Raster(ByteBuilder& b, uint16_t fv, bool farCorner = false) {
  // Portal facing E, straight, ramp end met from the W (the rail codes of these versions).
  const uint16_t row[] = {0x10DB, 0x1000, 0x1000, 0x1000, 0x10DA};
  if (farCorner && fv >= 0x3500 && fv < 0x3835) {
    // The "QUAD" form of these versions: two 64 x 64 tiles, one in each corner.
    b.U16(0x504E).U32(0).U8(255).U16(0x5551).U16(64).U16(64).U16(2);
    b.U16(0).U16(0);
    b.U16(0x8000 | 255).U16(0x8000 | 63).U16(0x8000 | 9);  // to (10, 5)
    for (uint16_t c : row) b.U16(c);
    int i = 5 * 64 + 15;
    for (; i + 256 <= 64 * 64; i += 256) b.U16(0x8000 | 255);
    if (i < 64 * 64) b.U16(0x8000 | (64 * 64 - i - 1));
    b.U16(65472).U16(65472);
    for (i = 0; i + 256 <= 64 * 64 - 1; i += 256) b.U16(0x8000 | 255);
    b.U16(0x8000 | (64 * 64 - 1 - i - 1)).U16(0x1000);
    return;
  }
  if (fv < 0x3835) {
    // The flat form: 2048 columns; a skip word jumps over empty cells.
    ByteBuilder w;
    for (int k = 0; k < 5 * 8; k++) w.U16(0x8000 | 255);  // rows 0..4, 256 cells a word
    w.U16(0x8000 | 9);  // to (10, 5)
    for (uint16_t c : row) w.U16(c);
    w.U16(0x1000).U16(0x1001);
    b.U16(0x504E).U32((uint32_t)(w.b.size() / 2)).U8(1).Raw(w.b);
    return;
  }
  b.Tag("NETZ");
  if (fv < 0x3853) {
    // The "QUAD" form: 64 x 64 tiles of cell words with skip words.
    if (fv < 0x383C) b.U32(0).U8(255).U16(0x5551);  // the word count, the tile form's marker, "QU"
    else b.Tag("QUAD");
    if (fv >= 0x383D) b.U32(64).U32(64).U32(5);
    else b.U16(64).U16(64);
    if (fv == 0x383C) b.U16(5);
    b.U32(1);
    Xyz(b, fv, 0, 0, 0);
    int i = 0;
    auto skip = [&](int n) {
      while (n > 0) {
        const int k = n > 256 ? 256 : n;
        b.U16(0x8000 | (k - 1));
        n -= k, i += k;
      }
    };
    skip(5 * 64 + 10);
    for (uint16_t c : row) b.U16(c), i++;
    b.U16(0x1000).U16(0x1001), i += 2;
    skip(64 * 64 - i);
    return;
  }
  // "QU32": 32 x 32 tiles of byte runs.
  b.Tag("QU32").U32(32).U32(32).U32(5).U32(1);
  Xyz(b, fv, 0, 0, 0);
  auto empty = [&](int n) {
    while (n > 0) {
      const int k = n > 224 ? 224 : n;
      b.U8(k + 31);
      n -= k;
    }
  };
  empty(5 * 32 + 10);
  for (uint16_t c : row) b.U8(0).U16(c);
  b.U8(0).U16(0x1000).U8(0).U16(0x1001);
  empty(32 * 32 - (5 * 32 + 17));
}

inline void Lines(ByteBuilder& b, uint16_t fv) {
  const char* names[] = {"S1", "B7"};
  if (fv >= 0x3835) {
    b.Tag("LIND").U32(2);
    for (int i = 0; i < 2; i++) {
      for (const char* c = names[i]; *c; c++) b.U16((unsigned char)*c);
      b.U16(0).U32(10 + i);
      if (fv >= 0x3839) b.U32(0);  // no description
    }
    return;
  }
  b.U16(0x494C).U16(2);
  for (int i = 0; i < 2; i++) {
    const int width = fv >= 0x3505 ? 12 : 6;
    if (fv >= 0x3505) b.U32(0);
    std::string n = names[i];
    // The oldest names stand right-aligned in their six bytes, the later ones left-aligned.
    n = fv >= 0x3505 ? n + std::string((size_t)width - n.size(), ' ') : std::string((size_t)width - n.size(), ' ') + n;
    for (char c : n) b.U8((unsigned char)c);
    b.U16(10 + i);
  }
}

/** The decoded body of a layout file of version fv. */
inline Bytes OldBody(uint16_t fv, bool farCorner = false) {
  ByteBuilder b;
  b.Raw(genlold::OldChunk(fv));
  Raster(b, fv, farCorner);
  Head(b, fv, "ZUGD", 0x555A, fv >= 0x3807);
  Head(b, fv, "WEIN", 0x4557, fv >= 0x375A);
  if (fv >= 0x375A) Head(b, fv, "RNGP", 0x5052, true);
  if (fv >= 0x3835) {
    b.Tag("DEPO").U32(0);
  } else {
    b.U16(0x4642);
    if (fv < 0x3507) b.U16(99);
    b.U16(0);
    if (fv < 0x3501)
      for (int i = 0; i < 99 * 8; i++) b.U8(0);  // 99 empty slots
  }
  Head(b, fv, "TKTP", 0x5045, fv >= 0x375B);
  if (fv >= 0x375B) Head(b, fv, "DWXP", 0x574C, true);
  if (fv >= 0x3836) {
    b.Tag("SIGS").U32(0).Tag("SIGE").U32(0);
  } else {
    b.U16(0x4953).U16(0);
    fv >= 0x380A ? b.U32(0) : b.U16(0);
  }
  Head(b, fv, "ZKTN", 0x4B5A, fv >= 0x3752);
  if (fv >= 0x3509 && fv < 0x3835) b.U16(0);  // a word the texts of these versions begin with
  Head(b, fv, "HSTP", 0x5348, fv >= 0x3757);
  Head(b, fv, "LFST", 0x464C, fv >= 0x3801);
  Lines(b, fv);
  b.U16(0x475A);
  fv >= 0x3821 ? b.U32(0) : b.U16(0);
  if (fv >= 0x3839) b.U32(0);  // no background records
  b.U16(0x414D).U16(0);       // "MA"
  Head(b, fv, "LOGP", 0x415A, false);
  if (fv >= 0x3754) b.U32(0);  // the reserved word
  if (fv >= 0x3756) Head(b, fv, "PRLB", 0x4250, true);
  Head(b, fv, "INFO", 0x4649, false);
  if (fv >= 0x3841) b.Tag("SNDP").U32(0);
  for (int i = 0; i < 16; i++) b.U8(0);
  return b.b;
}

/** The whole file: preamble, version and magic (the low byte last), the body coded from 0x3500 on. */
inline Bytes OldFile(uint16_t fv, bool farCorner = false) {
  const std::wstring path = ScratchPath(L"old.nt3");
  if (FileOpenWrite(path.c_str(), 0, DIR_AS_GIVEN)) return Bytes();
  const uint8_t head[] = {'Z', 'O', 'R', 'V', 0x0D, 0x0A, 0x1A, (uint8_t)(fv >> 8), 0x51, 0xCB, 0x4E, 0xD4};
  FileWriteBytes(head, sizeof head);
  if (fv >= 0x3500) {
    FileWriteByte((uint8_t)fv);
    FileCodedWrite();
  }
  const Bytes body = OldBody(fv, farCorner);
  FileWriteBytes(body.data(), (int)body.size());
  FileCloseWrite();
  Bytes file = ReadFileBytes(path);
  DeleteFileW(path.c_str());
  return file;
}

}  // namespace oldnet
