/** @file sha256.h SHA-256, its HMAC and PBKDF2 key stretching, and random bytes from the system. */
#pragma once
#include <cstddef>
#include <cstdint>

/** Bytes of a SHA-256 digest. */
const int SHA256_BYTES = 32;

/** A running SHA-256 computation. */
struct Sha256Ctx {
  uint32_t h[8];
  uint64_t length;  ///< bytes taken so far
  uint8_t block[64];
  int used;         ///< bytes of block filled
};

/** Starts a digest. */
void Sha256Init(Sha256Ctx* c);
/** Adds n bytes. */
void Sha256Update(Sha256Ctx* c, const void* data, size_t n);
/** Ends the digest into out; the context must be started again before further use. */
void Sha256Final(Sha256Ctx* c, uint8_t out[SHA256_BYTES]);
/** The digest of n bytes. */
void Sha256(const void* data, size_t n, uint8_t out[SHA256_BYTES]);

/**
 * PBKDF2 with HMAC-SHA-256: rounds (1 or more) iterations over the password and salt, outLen bytes
 * of key into out. Slow on purpose: the rounds make each guess of a password cost as much.
 */
void Pbkdf2Sha256(const void* password, size_t passwordLen, const void* salt, size_t saltLen, uint32_t rounds,
                  uint8_t* out, size_t outLen);

/** Fills buf with n bytes from the system's random source; 0 done, 1 the source failed (buf then unusable). */
int SystemRandomBytes(void* buf, size_t n);
