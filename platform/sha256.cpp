/** @file sha256.cpp SHA-256 (FIPS 180-4), HMAC-SHA-256 and PBKDF2 (RFC 8018), random bytes. */
#define _CRT_RAND_S  // rand_s: the system's random source, through the run-time library
#include "platform/sha256.h"

#include <cstdlib>
#include <cstring>

namespace {

const uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Keep n within 1 to 31, since shifting a 32-bit value by 32 is undefined; the calls here pass
// constants from 2 to 25.
inline uint32_t Ror(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes one 64-byte block into the eight state words. Bytes are read high byte first whatever the
// host's byte order, so 61 62 63 80 (hex) become the word 0x61626380.
void Compress(uint32_t h[8], const uint8_t block[64]) {
  uint32_t w[64];
  for (int i = 0; i < 16; i++)
    w[i] = (uint32_t)block[4 * i] << 24 | (uint32_t)block[4 * i + 1] << 16 | (uint32_t)block[4 * i + 2] << 8 |
           block[4 * i + 3];
  // Each further word is built from those 16, 15, 7 and 2 places before it, so the schedule has to
  // be filled in ascending order.
  for (int i = 16; i < 64; i++) {
    uint32_t s0 = Ror(w[i - 15], 7) ^ Ror(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = Ror(w[i - 2], 17) ^ Ror(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int i = 0; i < 64; i++) {
    uint32_t t1 = k + (Ror(e, 6) ^ Ror(e, 11) ^ Ror(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    uint32_t t2 = (Ror(a, 2) ^ Ror(a, 13) ^ Ror(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // The order matters: each variable takes its neighbour's old value before that neighbour is
    // overwritten, and e must read d before d receives c.
    k = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
  }
  h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
}

void PutBig(uint8_t* out, const uint32_t* h, int words) {
  for (int i = 0; i < words; i++) {
    out[4 * i] = (uint8_t)(h[i] >> 24);
    out[4 * i + 1] = (uint8_t)(h[i] >> 16);
    out[4 * i + 2] = (uint8_t)(h[i] >> 8);
    out[4 * i + 3] = (uint8_t)h[i];
  }
}

/** HMAC keyed once: the states after the inner and outer pads, reused for every message. */
struct HmacKey {
  Sha256Ctx inner, outer;
};

// A key over 64 bytes is replaced by its 32-byte digest; a shorter one is padded by the zeros that
// block starts with. Each pad fills exactly one block, so both contexts end with nothing buffered
// and can be copied for every message.
void HmacSetKey(HmacKey* k, const void* key, size_t n) {
  uint8_t block[64] = {};
  if (n > 64)
    Sha256(key, n, block);
  else if (n)
    memcpy(block, key, n);
  uint8_t pad[64];
  for (int i = 0; i < 64; i++) pad[i] = block[i] ^ 0x36;
  Sha256Init(&k->inner);
  Sha256Update(&k->inner, pad, 64);
  for (int i = 0; i < 64; i++) pad[i] = block[i] ^ 0x5c;
  Sha256Init(&k->outer);
  Sha256Update(&k->outer, pad, 64);
  memset(block, 0, sizeof block);
  memset(pad, 0, sizeof pad);
}

/** HMAC of a 32-byte message, the one length the iterations use: two compressions each. */
void HmacDigest(const HmacKey& k, const uint8_t msg[SHA256_BYTES], uint8_t out[SHA256_BYTES]) {
  // Working on a copy keeps the key reusable. The message is absorbed before out is written, so
  // msg and out may be the same buffer, as in the PBKDF2 loop.
  Sha256Ctx c = k.inner;
  Sha256Update(&c, msg, SHA256_BYTES);
  Sha256Final(&c, out);
  c = k.outer;
  Sha256Update(&c, out, SHA256_BYTES);
  Sha256Final(&c, out);
}

}  // namespace

void Sha256Init(Sha256Ctx* c) {
  static const uint32_t kStart[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  memcpy(c->h, kStart, sizeof kStart);
  c->length = 0;
  c->used = 0;
}

// Gathers input until a block is full. With 60 bytes held and 10 coming, 4 complete the block, it
// is compressed, and 6 stay buffered. On return used is below 64, so `Sha256Final` has room for
// its marker byte.
void Sha256Update(Sha256Ctx* c, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  c->length += n;
  while (n) {
    size_t take = 64 - (size_t)c->used;
    if (take > n) take = n;
    memcpy(c->block + c->used, p, take);
    c->used += (int)take;
    p += take;
    n -= take;
    if (c->used == 64) {
      Compress(c->h, c->block);
      c->used = 0;
    }
  }
}

void Sha256Final(Sha256Ctx* c, uint8_t out[SHA256_BYTES]) {
  uint64_t bits = c->length * 8;
  c->block[c->used++] = 0x80;
  // The 8-byte length must fit behind the marker. With 55 bytes held the marker makes 56 and one
  // block is enough; with 56 it makes 57, so this block is zero-filled and compressed, and the
  // length goes into another.
  if (c->used > 56) {
    memset(c->block + c->used, 0, 64 - (size_t)c->used);
    Compress(c->h, c->block);
    c->used = 0;
  }
  memset(c->block + c->used, 0, 56 - (size_t)c->used);
  for (int i = 0; i < 8; i++) c->block[56 + i] = (uint8_t)(bits >> (56 - 8 * i));
  Compress(c->h, c->block);
  PutBig(out, c->h, 8);
}

void Sha256(const void* data, size_t n, uint8_t out[SHA256_BYTES]) {
  Sha256Ctx c;
  Sha256Init(&c);
  Sha256Update(&c, data, n);
  Sha256Final(&c, out);
}

void Pbkdf2Sha256(const void* password, size_t passwordLen, const void* salt, size_t saltLen, uint32_t rounds,
                  uint8_t* out, size_t outLen) {
  HmacKey key;
  HmacSetKey(&key, password, passwordLen);
  if (rounds < 1) rounds = 1;
  // Key bytes come in blocks of 32, numbered from 1, each costing the full rounds: an outLen of 40
  // takes 32 bytes from block 1 and 8 from block 2.
  for (uint32_t blockNo = 1; outLen; blockNo++) {
    // U1 = HMAC(salt || blockNo); T = U1 ^ U2 ^ ... ^ Urounds.
    uint8_t be[4] = {(uint8_t)(blockNo >> 24), (uint8_t)(blockNo >> 16), (uint8_t)(blockNo >> 8), (uint8_t)blockNo};
    uint8_t u[SHA256_BYTES], t[SHA256_BYTES];
    Sha256Ctx c = key.inner;
    Sha256Update(&c, salt, saltLen);
    Sha256Update(&c, be, 4);
    Sha256Final(&c, u);
    c = key.outer;
    Sha256Update(&c, u, SHA256_BYTES);
    Sha256Final(&c, u);
    memcpy(t, u, SHA256_BYTES);
    for (uint32_t r = 1; r < rounds; r++) {
      HmacDigest(key, u, u);
      for (int i = 0; i < SHA256_BYTES; i++) t[i] ^= u[i];
    }
    size_t take = outLen < (size_t)SHA256_BYTES ? outLen : (size_t)SHA256_BYTES;
    memcpy(out, t, take);
    out += take;
    outLen -= take;
    memset(u, 0, sizeof u);
    memset(t, 0, sizeof t);
  }
  memset(&key, 0, sizeof key);
}

int SystemRandomBytes(void* buf, size_t n) {
  uint8_t* p = static_cast<uint8_t*>(buf);
  while (n) {
    unsigned v;
    if (rand_s(&v) != 0) return 1;
    // Each draw yields four bytes and the surplus is dropped: n = 6 takes two draws and uses the
    // low two bytes of the second.
    for (int i = 0; i < 4 && n; i++, n--) *p++ = (uint8_t)(v >> (8 * i));
  }
  return 0;
}
