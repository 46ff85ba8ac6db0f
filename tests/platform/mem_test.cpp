// Counted memory: the counters follow what is handed out and taken back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "platform/mem.h"

namespace {

void Counters(int32_t* bytes, int32_t* blocks) { MemStatus(nullptr, nullptr, nullptr, bytes, blocks, nullptr); }

TEST(Mem, CountsReturnToTheStart) {
  int32_t bytes0, blocks0, bytes, blocks;
  Counters(&bytes0, &blocks0);
  EXPECT_EQ(MemAlloc(0), nullptr);
  EXPECT_EQ(MemAlloc(-5), nullptr);
  Counters(&bytes, &blocks);
  EXPECT_EQ(blocks, blocks0);
  EXPECT_EQ(bytes, bytes0);

  void* p[10];
  for (int i = 0; i < 10; i++) p[i] = MemAlloc(100 + 37 * i);
  Counters(&bytes, &blocks);
  EXPECT_EQ(blocks, blocks0 + 10);
  EXPECT_GE(bytes, bytes0 + 10 * 100);
  memset(p[3], 0x5A, 100);
  p[3] = MemReAlloc(p[3], 5000);
  ASSERT_NE(p[3], nullptr);
  for (int i = 0; i < 100; i++) ASSERT_EQ(static_cast<unsigned char*>(p[3])[i], 0x5A);
  EXPECT_EQ(MemReAlloc(p[3], 0), nullptr);  // refused: the block stays valid
  for (int i = 9; i >= 0; i--) EXPECT_EQ(MemFree(p[i]), 0);
  Counters(&bytes, &blocks);
  EXPECT_EQ(blocks, blocks0);
  EXPECT_EQ(bytes, bytes0);
}

TEST(Mem, KeptBlocksLeaveTheCountsUntilUsedAgain) {
  int32_t bytes0, blocks0, bytes, blocks;
  Counters(&bytes0, &blocks0);
  void* p = MemAlloc(3000);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MemUncount(p), 0);
  Counters(&bytes, &blocks);
  EXPECT_EQ(blocks, blocks0);
  EXPECT_EQ(bytes, bytes0);
  EXPECT_EQ(MemCountAgain(p), 0);
  Counters(&bytes, &blocks);
  EXPECT_EQ(blocks, blocks0 + 1);
  EXPECT_GE(bytes, bytes0 + 3000);
  int local;
  EXPECT_EQ(MemUncount(nullptr), 1);
  EXPECT_EQ(MemUncount(&local), 2);
  EXPECT_EQ(MemCountAgain(&local), 2);
  EXPECT_EQ(MemFree(p), 0);
  Counters(&bytes, &blocks);
  EXPECT_EQ(blocks, blocks0);
  EXPECT_EQ(bytes, bytes0);
}

TEST(Mem, FreeCodes) {
  EXPECT_EQ(MemFree(nullptr), 1);
  int local;
  EXPECT_EQ(MemFree(&local), 2);
  void* s = MemAllocShared(64);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(MemFreeShared(s), 0);
  EXPECT_GT(MemStatus(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
}

TEST(Mem, StatusOfLargeMachinesIsCappedNotWrapped) {
  // Sizes beyond 32 bits (a 64-bit process, or a machine of more than 4 GB) show as the largest value.
  MEMORYSTATUSEX ex = {};
  ex.dwLength = sizeof ex;
  ASSERT_TRUE(GlobalMemoryStatusEx(&ex));
  auto cap = [](DWORDLONG v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : (uint32_t)v; };
  uint32_t availPhys, totalVirtual, availVirtual;
  uint32_t total = MemStatus(&availPhys, &totalVirtual, &availVirtual, nullptr, nullptr, nullptr);
  if (sizeof(void*) == 8) {
    EXPECT_EQ(total, cap(ex.ullTotalPhys));
    EXPECT_EQ(totalVirtual, cap(ex.ullTotalVirtual));
  } else {  // a 32-bit process may be told less than there is
    EXPECT_LE(total, cap(ex.ullTotalPhys));
    EXPECT_GT(total, 0u);
  }
  // The free amounts move between the two calls; only their range is checked.
  EXPECT_LE(availPhys, total);
  EXPECT_GT(availVirtual, 0u);
}

}  // namespace
