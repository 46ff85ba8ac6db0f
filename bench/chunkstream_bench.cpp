/**
 * @file chunkstream_bench.cpp Speed of the coded mode against a plain buffered copy of the same bytes.
 *
 * Writes 64 MB through the stream in coded mode and reads it back, for two kinds of data: cell-like
 * data (long runs of equal pairs between short stretches of varied bytes) and random bytes (no runs, the
 * worst case). The plain copy writes and reads the same bytes in 16 KB blocks through the run-time file
 * calls. Each figure is the best of three rounds; the stream gets the data in 4 KB blocks, and once more
 * one byte per call for comparison. Usage: chunkstream_bench [folder]
 */
#include <windows.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_check.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/nu.h"

namespace {

const int kSize = 64 << 20;
const int kChunk = 4096;  // the size of the blocks the caller hands to the stream

double Now() {
  LARGE_INTEGER c, f;
  QueryPerformanceCounter(&c);
  QueryPerformanceFrequency(&f);
  return (double)c.QuadPart / (double)f.QuadPart;
}

uint32_t gRng = 12345;
uint32_t Rand() {
  gRng = gRng * 1664525u + 1013904223u;
  return gRng >> 8;
}

std::vector<uint8_t> CellLike() {
  std::vector<uint8_t> v;
  v.reserve(kSize);
  while ((int)v.size() < kSize) {
    int run = 50 + Rand() % 2000;  // empty cells: the same pair again and again
    uint8_t p = Rand() % 8 ? 0x00 : 0xC0, q = Rand() % 8 ? 0xC0 : (uint8_t)Rand();
    for (int i = 0; i < run && (int)v.size() < kSize; i++) v.push_back(p), v.push_back(q);
    int lit = 4 + Rand() % 60;  // a few placed cells and record values
    for (int i = 0; i < lit && (int)v.size() < kSize; i++) v.push_back((uint8_t)Rand());
  }
  v.resize(kSize);
  return v;
}

std::vector<uint8_t> RandomBytes() {
  std::vector<uint8_t> v(kSize);
  for (auto& b : v) b = (uint8_t)Rand();
  return v;
}

double Mbs(double seconds) { return (kSize / 1048576.0) / seconds; }

struct Figures {
  double plainWrite = 0, plainRead = 0, codedWrite = 0, codedRead = 0;
  long codedSize = 0;
};

bool PlainWrite(const std::wstring& path, const std::vector<uint8_t>& data, double* secs) {
  double t0 = Now();
  int fd = NuOpen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  for (int at = 0; at < kSize; at += FILE_BUF_SIZE)
    if (NuWrite(fd, data.data() + at, FILE_BUF_SIZE) != FILE_BUF_SIZE) return false;
  NuClose(fd);
  *secs = Now() - t0;
  return true;
}

bool PlainRead(const std::wstring& path, std::vector<uint8_t>& out, double* secs) {
  double t0 = Now();
  int fd = NuOpen(path.c_str(), _O_RDONLY | _O_BINARY, 0);
  if (fd < 0) return false;
  int at = 0, n;
  while ((n = NuRead(fd, out.data() + at, FILE_BUF_SIZE)) > 0) at += n;
  NuClose(fd);
  *secs = Now() - t0;
  return at == kSize;
}

bool CodedWrite(const std::vector<uint8_t>& data, double* secs) {
  double t0 = Now();
  if (FileOpenWrite(L"bench_coded.bin", 0, DIR_DATA) || FileCodedWrite()) return false;
  for (int at = 0; at < kSize; at += kChunk)
    if (FileWriteBytes(data.data() + at, kChunk)) return false;
  if (FileCloseWrite()) return false;
  *secs = Now() - t0;
  return true;
}

bool CodedRead(std::vector<uint8_t>& out, double* secs) {
  double t0 = Now();
  if (FileOpenRead(L"bench_coded.bin", 0, DIR_DATA)) return false;
  FileCodedRead();
  for (int at = 0; at < kSize; at += kChunk)
    if (FileReadBytes(out.data() + at, kChunk) != kChunk) return false;
  uint8_t extra;
  bool atEnd = FileReadByte(&extra) == 1;
  FileCloseRead();
  *secs = Now() - t0;
  return atEnd;
}

/** The same through one call per byte, as the chunk writers and loaders use the stream (no target). */
bool CodedPerByte(const std::vector<uint8_t>& data, double* wsecs, double* rsecs) {
  double t0 = Now();
  if (FileOpenWrite(L"bench_coded.bin", 0, DIR_DATA) || FileCodedWrite()) return false;
  for (int at = 0; at < kSize; at++)
    if (FileWriteByte(data[at])) return false;
  if (FileCloseWrite()) return false;
  *wsecs = Now() - t0;
  t0 = Now();
  if (FileOpenRead(L"bench_coded.bin", 0, DIR_DATA)) return false;
  FileCodedRead();
  bool same = true;
  uint8_t b;
  for (int at = 0; at < kSize; at++)
    if (FileReadByte(&b) || b != data[at]) same = false;
  FileCloseRead();
  *rsecs = Now() - t0;
  return same;
}

bool Fail(const char* what, const char* why) {
  printf("%s data: ", what);
  bench::Invalid(why);
  return false;
}

bool Measure(const char* what, const std::vector<uint8_t>& data, bool runs, const std::wstring& dir) {
  std::vector<uint8_t> back(kSize);
  const std::wstring plain = dir + L"bench_plain.bin";
  double best[4] = {1e9, 1e9, 1e9, 1e9};
  for (int round = 0; round < 3; round++) {
    double s;
    if (!PlainWrite(plain, data, &s)) return Fail(what, "the plain write failed");
    best[0] = s < best[0] ? s : best[0];
    if (!PlainRead(plain, back, &s) || back != data) return Fail(what, "the plain copy reads back different bytes");
    best[1] = s < best[1] ? s : best[1];
    if (!CodedWrite(data, &s)) return Fail(what, "the coded write failed");
    best[2] = s < best[2] ? s : best[2];
    memset(back.data(), 0, kSize);
    if (!CodedRead(back, &s) || back != data) return Fail(what, "the coded file reads back different bytes");
    best[3] = s < best[3] ? s : best[3];
  }
  long coded = FileGetSize(L"bench_coded.bin", DIR_DATA);
  double pw, pr;
  if (!CodedPerByte(data, &pw, &pr)) return Fail(what, "the coded file written byte by byte reads back different bytes");
  // Data of long runs not coded to at most half its size was not run-length coded.
  if (coded <= 0 || (runs && coded * 2 > kSize)) return Fail(what, "the runs were not coded");
  printf("%s data, 64 MB, coded file %.1f MB (%.1f%%)\n", what, coded / 1048576.0, 100.0 * coded / kSize);
  printf("  plain copy:  write %8.1f MB/s   read %8.1f MB/s\n", Mbs(best[0]), Mbs(best[1]));
  printf("  coded mode:  write %8.1f MB/s   read %8.1f MB/s\n", Mbs(best[2]), Mbs(best[3]));
  printf("  coded/plain: write %8.2f        read %8.2f        (target 0.33 or more)\n", best[0] / best[2],
         best[1] / best[3]);
  printf("  coded, one call per byte: write %.1f MB/s, read %.1f MB/s (one round)\n", Mbs(pw), Mbs(pr));
  FileDelete(L"bench_coded.bin", DIR_DATA);
  FileDelete(L"bench_plain.bin", DIR_DATA);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::wstring dir;
  if (argc > 1) {
    wchar_t w[FILE_PATH_MAX];
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, w, FILE_PATH_MAX);
    dir = w;
    if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
  } else {
    wchar_t t[MAX_PATH];
    GetTempPathW(MAX_PATH, t);
    dir = t;
  }
  SetDirPath(DIR_DATA, dir.c_str());
  if (FileInit()) return 1;
  bool ok = Measure("cell-like", CellLike(), true, dir) && Measure("random", RandomBytes(), false, dir);
  FileExit();
  return ok ? 0 : 1;
}
