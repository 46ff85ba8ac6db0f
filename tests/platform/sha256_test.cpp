// SHA-256 and PBKDF2-HMAC-SHA-256 against published vectors; the system's random bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sha256.h"

namespace {

// The high half of each byte comes first and the letters are lower case, because the result is
// compared as text with the expected digests. n bytes give 2n digits.
std::string Hex(const uint8_t* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; i++) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

TEST(Sha256, KnownDigests) {
  struct Case {
    std::string msg;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    uint8_t d[SHA256_BYTES];
    Sha256(c.msg.data(), c.msg.size(), d);
    EXPECT_EQ(Hex(d, sizeof d), c.digest) << c.msg.size() << " bytes";
    // Fed in uneven pieces, the digest is the same.
    Sha256Ctx ctx;
    Sha256Init(&ctx);
    // The step runs 1, 4, 13, 40, 24, 73 and so on, between 1 and 97, so pieces fall short of a
    // 64-byte block, cross its end and exceed it. min() trims the last piece: the 56-byte message
    // is fed as 1, 4, 13 and 38. For the empty message the loop does not run, and Final directly
    // follows Init.
    for (size_t at = 0, step = 1; at < c.msg.size(); at += step, step = step * 3 % 97 + 1)
      Sha256Update(&ctx, c.msg.data() + at, std::min(step, c.msg.size() - at));
    Sha256Final(&ctx, d);
    EXPECT_EQ(Hex(d, sizeof d), c.digest) << c.msg.size() << " bytes in pieces";
  }
}

TEST(Pbkdf2Sha256, KnownKeys) {
  struct Case {
    std::string password, salt;
    uint32_t rounds;
    size_t len;
    const char* key;
  } cases[] = {
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000, 64,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
      {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
      // a key longer than the hash block is hashed first; a key length that ends inside block 2
      {std::string(100, 'k'), "salt", 2, 40, "2c1357648009149f57e4d5544c3435bbca87a6b231300fa3abb2a89b50f56ec3eb3e22ce8267e0fe"},
  };
  for (const Case& c : cases) {
    // Sized for the longest case, two full 32-byte outputs. Only the first c.len bytes are
    // compared, as the 40-byte key leaves the rest unset.
    uint8_t key[64];
    Pbkdf2Sha256(c.password.data(), c.password.size(), c.salt.data(), c.salt.size(), c.rounds, key, c.len);
    EXPECT_EQ(Hex(key, c.len), c.key) << c.password << " " << c.rounds;
  }
}

TEST(SystemRandomBytes, FillsAndDiffers) {
  // Both buffers start as zeros, so a call that reported success without writing would leave them
  // equal and fail the comparison. The odd size of 37 catches a filler that works in whole words.
  // Two equal random fills are too unlikely to matter.
  uint8_t a[37] = {}, b[37] = {};
  ASSERT_EQ(SystemRandomBytes(a, sizeof a), 0);
  ASSERT_EQ(SystemRandomBytes(b, sizeof b), 0);
  EXPECT_NE(memcmp(a, b, sizeof a), 0);
}

}  // namespace
