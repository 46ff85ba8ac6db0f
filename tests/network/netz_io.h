// Byte strings in and out of the stream for the raster tests: scratch files by full path (DirId 100).
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chunkstream.h"
#include "support/test_util.h"

typedef std::vector<unsigned char> Bytes;

const int DIR_AS_GIVEN = 100;  // the name is a full path

/** A scratch file name of this test process. */
inline std::wstring ScratchPath(const wchar_t* name) {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  return std::wstring(base) + L"zorvnet" + std::to_wstring(GetCurrentProcessId()) + L"_" + name;
}

/** Runs a writer (in raw mode, so the bytes are the values themselves) and answers the file's bytes. */
template <class F>
Bytes WriteWith(F writer, int* rc = nullptr) {
  std::wstring path = ScratchPath(L"w.bin");
  if (FileOpenWrite(path.c_str(), 0, DIR_AS_GIVEN) != 0) return Bytes();
  int r = writer();
  if (rc) *rc = r;
  FileCloseWrite();
  Bytes out = ReadFileBytes(path);
  DeleteFileW(path.c_str());
  return out;
}

/** Puts the bytes into a file, runs a reader over it (raw mode) and answers the reader's result. */
template <class F>
int ReadWith(const Bytes& bytes, F reader) {
  std::wstring path = ScratchPath(L"r.bin");
  WriteFileBytes(path, bytes);
  if (FileOpenRead(path.c_str(), 0, DIR_AS_GIVEN) != 0) return -100;
  int r = reader();
  FileCloseRead();
  DeleteFileW(path.c_str());
  return r;
}

/** Little-endian values of a hand-made byte string. */
struct ByteBuilder {
  Bytes b;
  ByteBuilder& U8(unsigned v) { b.push_back((unsigned char)v); return *this; }
  ByteBuilder& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8 & 0xFF); }
  ByteBuilder& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  ByteBuilder& Tag(const char* s) { return U8(s[0]).U8(s[1]).U8(s[2]).U8(s[3]); }
  /** A position in the newest form. */
  ByteBuilder& Pos(int x, int y, int z) { return U16(x & 0xFFFF).U8(x >> 16 & 0xFF).U16(y & 0xFFFF).U8(y >> 16 & 0xFF).U8(z & 0xFF); }
  ByteBuilder& Raw(const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); return *this; }
};
